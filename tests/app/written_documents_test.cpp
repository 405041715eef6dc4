// The agreement check of the written documents (the statistics window and
// its bill as copied, the templates' variables, the node table's files, the
// printed estimate) sees the faults of the quantities not yet mended: each
// is told as a known disagreement with the issue that mends it, and would
// fail the check without its entry in the list. And a document that prints
// a quantity otherwise than the bill fails it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/language.h"
#include "forms/kosztorys.h"
#include "forms/opcje.h"
#include "forms/skojarzone.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/columns.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/headless.h"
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
// nothing: 0 m, so the bill has no line of it), and the sheet draws the one
// drain on the route, described once.
TEST_F(WrittenDocuments, AFieldOfOneDrainHasItsBoxAtThatDrain) {
    drainage_field();
    Form1->tb_DrainageTrenchAmount->SetPosition(1);
    contr2var();
    for (int row = 0; row < Form1->sg_FirstSump->RowCount(); ++row)
        ASSERT_NE(Form1->sg_FirstSump->cell_colour(0, row), clGreen);
    expect_outputs_agree("one drain", home.file("exports"));
    EXPECT_FALSE(told("82 (item 9", "")) << all_told();
    const std::string pvc = Format(msg("msg_MatPipe", "Rura %s %g"), {std::string("PVC"), 110.0});
    for (const mat_stat& l : model().project.bill) EXPECT_NE(l.main.name, pvc) << l.main.quantity;
}

// The sewer sample's estimate made with the program in English prices its
// three DN 1000 manholes ("manhole dia. 1000" shown) by the library's
// "studzienka fi 1000", as the estimate made in Polish does: the two
// estimates have the same positions, quantities and values, and the check
// finds nothing between them. The sample's drain falls from S1 (100.20) to
// S5 (97.85) and flows "-->", the way it falls: S3 is a drop manhole (in at
// 99.70 from S2, out at 98.40), no pump station.
TEST_F(WrittenDocuments, AnEnglishEstimatePricesTheManholesAsThePolishOneDoes) {
    open_sample("sewer.hlv");
    ASSERT_TRUE(model().profiles[0].pl2r_wart);
    topcje->cb_Language->SetItemIndex(topcje->cb_Language->Items().IndexOf("english"));
    // The opened project's sheet titles and table rows take the English
    // texts.
    ui().answer(IDYES);
    topcje->cb_LanguageChange(topcje->cb_Language);
    ASSERT_EQ(language_file, language_file_of("english"));
    expect_outputs_agree("sewer.hlv in English", home.file("exports"));
    EXPECT_FALSE(told("82 (item 16", "")) << all_told();
    const auto positions = [this] {
        ui().on_modal("TtWarnings", [](TForm& f) { f.SetModalResult(mrOk); });
        Form1->kosztorysuj();
        std::vector<std::string> out;
        for (const koszt_element& e : cost_data().estimates.back().elements)
            for (const koszt_pozycja& p : e.positions)
                out.push_back(Format("%s %g %d", {p.key, p.ilosc, static_cast<int>(p.values.netto)}));
        return out;
    };
    const std::vector<std::string> english = positions();
    const std::size_t made_in_english = cost_data().estimates.size() - 1;
    language_file = language_file_of("polski");
    const std::vector<std::string> polish = positions();
    EXPECT_EQ(english, polish);
    // The three manholes priced: a quantity and a value above 0.
    double manholes = 0;
    for (const koszt_element& e : cost_data().estimates[made_in_english].elements)
        for (const koszt_pozycja& p : e.positions)
            if (p.key == "studzienka fi 1000") {
                manholes += p.ilosc;
                EXPECT_GT(p.values.netto, 0) << p.key;
            }
    EXPECT_EQ(manholes, 3);
    for (const std::string& p : english) EXPECT_FALSE(p.starts_with("manhole")) << p;
}

// The treatment-plant sample's estimate from the shipped template, which
// has no section for devices and prices the drains' layers nowhere: its
// tank (a record without a name, under its kind's name), its device "epurbloc" and the drains'
// gravel and sand are listed in the printed estimate under their own
// heading with their quantities, the heading counting them, and the
// window's total line gives the same count.
TEST_F(WrittenDocuments, TheTankGravelAndSandMissingFromTheEstimateAreListedInItsPrintout) {
    open_sample("treatment_plant.hlv");
    // (Its water connection starts at no reservoir: no EPANET file.)
    agreement_options options;
    options.refused_networks = {"EPANET"};
    expect_outputs_agree("treatment_plant.hlv", home.file("exports"), options);
    EXPECT_FALSE(told("82 (item 17", "")) << all_told();
    ui().on_modal("TtWarnings", [](TForm& f) { f.SetModalResult(mrOk); });
    Form1->kosztorysuj();
    const kosztorys& k = cost_data().estimates.back();
    std::vector<std::string> left_out;
    for (const left_out_line& line : k.left_out) left_out.push_back(line.name);
    const std::vector<std::string> lines = {object_kind_title("osadnik"), "epurbloc",
                                            msg("msg_Gravel", "żwir gran. 20-40 mm"_cp), msg("msg_Sand", "piasek")};
    for (const std::string& line : lines)
        EXPECT_NE(std::find(left_out.begin(), left_out.end(), line), left_out.end()) << cp1250_to_utf8(line);
    // The printout: the heading with the count, one line each, numbered,
    // with its quantity and unit and why.
    cost_data().print_OnlyActiveTab = true;
    tskojarzone->wypelnij_wzorzec(folders().config_folder + "templates/kosztorys.wzr", false);
    const agreement::printed_estimate doc = agreement::read_printed_estimate(folders().config_folder + "kosztorys.rtf");
    ASSERT_TRUE(doc.read);
    const std::size_t count = unpriced_entries(k).size();
    ASSERT_GE(count, lines.size());
    EXPECT_NE(doc.text.find("Pominięte w kosztorysie lub wycenione na 0 ("_cp + std::to_string(count) + "):"),
              std::string::npos)
        << cp1250_to_utf8(doc.text);
    const std::string text = agreement::with_point(doc.text);
    for (std::size_t i = 0; i < k.left_out.size(); ++i) {
        const left_out_line& line = k.left_out[i];
        const std::string shown = std::to_string(i + 1) + ") " +
                                  (line.name.empty() ? std::string("(wiersz bez nazwy)") : line.name) + " - " +
                                  agreement::printed(2, line.quantity) + " " + koszt_jedn2txt(line.unit) +
                                  " - wiersz zestawienia bez pozycji w szablonie kosztorysu";
        EXPECT_NE(text.find(agreement::with_point(shown)), std::string::npos) << cp1250_to_utf8(shown);
    }
    EXPECT_NE(tKosztorys->l_Sum->Caption().find("; pominięte lub wycenione na 0: "_cp + std::to_string(count)),
              std::string::npos)
        << cp1250_to_utf8(tKosztorys->l_Sum->Caption());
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
