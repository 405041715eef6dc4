// The agreement check of the written documents (the statistics window and
// its bill as copied, the templates' variables, the node table's files, the
// printed estimate) sees the faults of the quantities not yet mended: each
// is told as a known disagreement with the issue that mends it, and would
// fail the check without its entry in the list. And a document that prints
// a quantity otherwise than the bill fails it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/language.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/columns.h"
#include "model/messages.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/agreement_parts.h"
#include "support/drainage_field.h"
#include "support/fixture.h"
#include "support/output_agreement.h"
#include "support/table_typing.h"

namespace {

class WrittenDocuments : public ProgramTest {
protected:
    WrittenDocuments() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        folders().documents_folder = home.file("");
        agreement::known_told_clear();
    }
    void open_sample(const std::string& name) {
        const std::string copy = home.file(name);
        ASSERT_TRUE(CopyFile(std::string(HALVOREN_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_sheets/" + name, copy, false));
        Form1->otworz(copy, false);
        ASSERT_FALSE(model().profiles.empty()) << name;
    }
    // Whether the check told a known disagreement of the issue (its start,
    // "82 (item 7") whose message (UTF-8) holds the text.
    static bool told(const std::string& issue, const std::string& text) {
        for (const agreement::told_disagreement& t : agreement::known_told())
            if (t.issue.rfind(issue, 0) == 0 && t.message.find(text) != std::string::npos) return true;
        return false;
    }
    static std::string all_told() {
        std::string out;
        for (const agreement::told_disagreement& t : agreement::known_told()) out += t.issue + ": " + t.message + "\n";
        return out;
    }
    // The drainage field of support/drainage_field.h (the drain 18 m from
    // RR1 to RZ1; the page 4 drains of 18 m in 2 beds) in the table.
    static void drainage_field() {
        drainage_field_project();
        Form1->tabs_odswiez(0);
        user::choose_tab(Form1->tab_profile, 0);
    }
};

// The drain typed 15 m long in the table, the page at its 18 m: the page
// follows the table (its bar at 15), and the bill's drain pipe is the
// table's 4 drains x 15.00 m x 2 beds = 120.00 m, which the check finds in
// every document (the templates' drain length 15 among them).
TEST_F(WrittenDocuments, TheBillsDrainPipeIsTheTablesDrain) {
    drainage_field();
    type_where_shown(column_kind::dlug, 0, "15");
    ASSERT_EQ(model().profiles[0].nodes[0].dlug, 15);
    EXPECT_EQ(Form1->tb_DrainageTrenchLength->Position(), 15);
    expect_outputs_agree("the drain typed 15 m", home.file("exports"));
    EXPECT_FALSE(told("82 (item 7", "")) << all_told();
    const std::string drain = Format(msg("msg_MatPipe", "Rura %s %g"), {std::string("Drenaż PCV"_cp), 110.0});
    double metres = -1;
    for (const mat_stat& l : model().project.bill)
        if (l.main.name == drain) metres = l.main.quantity;
    EXPECT_DOUBLE_EQ(metres, 120);
}

// 5 drains 1.60 m apart in one bed, the end bar laid but not as a drain,
// no vent, the box marked at the third drain: the distribution pipes run
// 3.20 + 1.60 to the drains before it and 1.60 + 3.20 to those after it,
// and the end bar joins the five ends, 4 x 1.60 = 6.40: 16.00 m of PVC
// 110, in the bill as the scheme draws the box.
TEST_F(WrittenDocuments, TheDistributionPipesRunFromTheMarkedDrain) {
    drainage_field();
    TForm1& f = *Form1;
    f.tb_DrainageTrenchAmount->SetPosition(5);
    f.se_DrainageBedsAmount->SetValue(1);
    f.e_DistanceBetweenPipes->SetText("1.60");
    contr2var();
    ASSERT_EQ(settings().drainage_beds, 1);
    ASSERT_DOUBLE_EQ(settings().distance_between_pipes, 1.6);
    user::click_cell(f.sg_FirstSump, 0, 2);
    ASSERT_EQ(f.sg_FirstSump->cell_colour(0, 2), clGreen);
    expect_outputs_agree("the box at the third of five drains", home.file("exports"));
    EXPECT_FALSE(told("82 (item 9", "")) << all_told();
    const std::string pvc = Format(msg("msg_MatPipe", "Rura %s %g"), {std::string("PVC"), 110.0});
    double metres = -1;
    for (const mat_stat& l : model().project.bill)
        if (l.main.name == pvc) metres = l.main.quantity;
    EXPECT_NEAR(metres, 3.2 + 1.6 + 1.6 + 3.2 + 4 * 1.6, 1e-9);
}

// The page set to one drain, no box marked: the box stands at that drain.
// No distribution pipe (no vent, the end bar joining one drain's end to
// nothing), and the sheet draws the one drain on the route, described
// once.
TEST_F(WrittenDocuments, AFieldOfOneDrainHasItsBoxAtThatDrain) {
    drainage_field();
    Form1->tb_DrainageTrenchAmount->SetPosition(1);
    contr2var();
    for (int row = 0; row < Form1->sg_FirstSump->RowCount(); ++row)
        ASSERT_NE(Form1->sg_FirstSump->cell_colour(0, row), clGreen);
    expect_outputs_agree("one drain", home.file("exports"));
    EXPECT_FALSE(told("82 (item 9", "")) << all_told();
    const std::string pvc = Format(msg("msg_MatPipe", "Rura %s %g"), {std::string("PVC"), 110.0});
    for (const mat_stat& l : model().project.bill)
        if (l.main.name == pvc) EXPECT_EQ(l.main.quantity, 0);
}

// The sewer sample's estimate made with the program in English: its three
// DN 1000 manholes are keyed "manhole dia. 1000", which the library (keyed
// "studzienka fi 1000") does not price; made in Polish the same positions
// have their price.
TEST_F(WrittenDocuments, TheManholesUnpricedInAnEnglishEstimateAreSeen) {
    open_sample("sewer.hlv");
    topcje->cb_Language->SetItemIndex(topcje->cb_Language->Items().IndexOf("english"));
    topcje->cb_LanguageChange(topcje->cb_Language);
    ASSERT_EQ(language_file, language_file_of("english"));
    expect_outputs_agree("sewer.hlv in English", home.file("exports"));
    EXPECT_TRUE(told("82 (item 16",
                     "unit price of manhole dia. 1000: estimate in english 0.00 vs estimate in Polish "
                     "(studzienka fi 1000)"))
        << all_told();
    EXPECT_TRUE(told("82 (item 16", "net total: estimate in english")) << all_told();
}

// The treatment-plant sample's estimate from the shipped template, which
// has no section for devices and prices the drains' layers nowhere: its
// tank (a record without a name), its device "epurbloc" and the drains'
// gravel and sand are neither positions nor named in the printed estimate.
TEST_F(WrittenDocuments, TheTankGravelAndSandMissingFromThePrintedEstimateAreSeen) {
    open_sample("treatment_plant.hlv");
    expect_outputs_agree("treatment_plant.hlv", home.file("exports"));
    for (const std::string& line :
         {std::string("(a line without a name)"), std::string("epurbloc"),
          cp1250_to_utf8(msg("msg_Gravel", "żwir gran. 20-40 mm"_cp)), cp1250_to_utf8(msg("msg_Sand", "piasek"))})
        EXPECT_TRUE(told("82 (item 17", "bill line the cost template prices nowhere: " + line + " in estimate 1"))
            << line << "\n"
            << all_told();
}

// A printed estimate whose template prints the quantities with one decimal
// (a user's copy of the shipped one): each quantity disagrees with the bill
// it came from, and the check fails naming it.
TEST_F(WrittenDocuments, APrintedQuantityRoundedOtherwiseThanTheBillFails) {
    open_sample("sewer.hlv");
    const std::string path = folders().config_folder + "templates/kosztorys.wzr";
    const std::string shipped = read_file(path);
    const std::string variable = "@_ko_position_quantity";
    ASSERT_NE(shipped.find(variable), std::string::npos);
    std::string one_decimal = shipped;
    one_decimal.replace(one_decimal.find(variable), variable.size(), variable + "|1");
    write_file(path, one_decimal);
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        expect_outputs_agree("sewer.hlv, quantities printed with one decimal", home.file("exports"));
    }
    std::string messages;
    for (int i = 0; i < failures.size(); ++i) messages += std::string(failures.GetTestPartResult(i).message()) + "\n";
    // The sewer's 180 m of DN 300: 180.00 in the bill, 180.0 printed.
    EXPECT_NE(messages.find("quantity of Rura  300 in estimate 1: bill 180.00 vs printed estimate 180.0"),
              std::string::npos)
        << messages;
}

}  // namespace
