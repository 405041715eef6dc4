// The treatment-plant page, used as a user uses it: the drainage field's
// track bars, spin edits and check boxes with the sketch and the real total
// length and its colour, the sump cells, the sand filter's correction, the
// page's command in "Narzędzia", and the number of beds after a project is
// read.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "costing/bill.h"
#include "files/project_writer.h"
#include "forms/raport.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/columns.h"
#include "model/objects.h"
#include "model/state.h"
#include "model/tanks.h"
#include "model/settings_state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/drainage_field.h"
#include "support/fixture.h"
#include "support/profile_fixture.h"
#include "support/sump_edits.h"
#include "support/table_typing.h"

namespace {

class TreatmentPlant : public ProgramTest {
protected:
    TreatmentPlant() {
        decimal_separator = '.';
        euro_rounding = true;
        Form1->sb_nowy_projektClick(nullptr);
    }

    // The page shown from its command, with the chosen inner page.
    static void show(int inner_page) {
        TForm1& f = *Form1;
        if (!f.a_SewageTreatmentPlant->Checked()) user::choose_menu(menu_item());
        user::choose_page(f.PageControl2, inner_page);
    }
    static TMenuItem* menu_item() {
        TMenuItem* tools = Form1->mi_Tools;
        for (int i = 0; i < tools->Count(); ++i)
            if (tools->Items(i)->Action() == Form1->a_SewageTreatmentPlant) return tools->Items(i);
        return nullptr;
    }
    static std::string real_length() { return Form1->l_DrainageRealLength->Caption(); }
    static TColor length_colour() { return Form1->l_DrainageRealLength->Font().Color; }
    static TColor area_colour() { return Form1->l_SandFilterRealArea->Font().Color; }
    static std::string marks(const TStringAlignGrid* g) {
        std::string s;
        for (int r = 0; r < g->RowCount(); ++r) s += g->cell_colour(0, r) == clGreen ? '1' : '0';
        return s;
    }
};

TEST_F(TreatmentPlant, TheCommandShowsAndHidesThePageFromTheToolsMenu) {
    TForm1& f = *Form1;
    ASSERT_NE(menu_item(), nullptr);
    EXPECT_FALSE(f.ts_SewageTreatment->TabVisible());
    user::choose_menu(menu_item());
    EXPECT_TRUE(f.a_SewageTreatmentPlant->Checked());
    EXPECT_TRUE(f.ts_SewageTreatment->TabVisible());
    EXPECT_EQ(f.PageControl1->ActivePage(), f.ts_SewageTreatment);
    user::choose_menu(menu_item());
    EXPECT_FALSE(f.a_SewageTreatmentPlant->Checked());
    EXPECT_FALSE(f.ts_SewageTreatment->TabVisible());
    EXPECT_EQ(f.PageControl1->ActivePage(), f.ts_Data);
}

// The hand-computed drainage cases: n lines of length L, s apart.
TEST_F(TreatmentPlant, TheDrainageSketchAndRealLengthFollowTheControls) {
    struct Case {
        const char* what;
        int n, length, beds;
        bool end_bar, as_drain;
        int minimum;
        const char* shown;
        int shape_width, shape_height;
        TColor colour;
    };
    const std::vector<Case> cases = {
        // 2 x 1.5 + 3 x 16
        {"end bar as drain", 3, 16, 1, true, true, 51, "51.0", 78, 19, clNavy},
        {"end bar, not as drain", 3, 16, 1, true, false, 48, "48.0", 78, 19, clNavy},
        {"not as drain, minimum above", 3, 16, 1, true, false, 49, "48.0", 78, 19, clRed},
        // Shown: (3 + 48) x 2; the colour test: 3 + 96 = 99.
        {"two beds at the colour limit", 3, 16, 2, true, true, 99, "102.0", 78, 19, clNavy},
        {"two beds above the colour limit", 3, 16, 2, true, true, 100, "102.0", 78, 19, clRed},
        {"a bed of 26 m is red", 3, 26, 1, true, false, 1, "78.0", 128, 19, clRed},
        {"a bed of 25 m is not", 3, 25, 1, true, false, 1, "75.0", 123, 19, clNavy},
        // Without the bar "as drain" counts in the colour test only.
        {"end bar off", 3, 16, 1, false, false, 48, "48.0", 81, 19, clNavy},
        {"one line", 1, 6, 1, true, true, 6, "6.0", 28, 3, clNavy},
        {"six lines", 6, 30, 1, true, true, 1, "187.5", 148, 43, clRed},
    };
    TForm1& f = *Form1;
    show(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.se_DrainageMinLength->SetValue(c.minimum);  // hidden: a setting sets it
        user::set_value(f.se_DrainageBedsAmount, c.beds);
        user::set_position(f.tb_DrainageTrenchAmount, c.n);
        user::set_position(f.tb_DrainageTrenchLength, c.length);
        if (f.cb_IsEndBar->Checked() != c.end_bar) user::click(f.cb_IsEndBar);
        if (c.end_bar && f.cb_DrainageEndBar->Checked() != c.as_drain) user::click(f.cb_DrainageEndBar);
        EXPECT_EQ(f.cb_DrainageEndBar->Enabled(), c.end_bar);
        EXPECT_EQ(real_length(), std::string("Rzeczywista długość całkowita [mb]: "_cp) + c.shown);
        EXPECT_EQ(f.Shape1->Width(), c.shape_width);
        EXPECT_EQ(f.Shape1->Height(), c.shape_height);
        EXPECT_EQ(length_colour(), c.colour);
        EXPECT_EQ(f.l_DrainageDimensions->Caption(), Format("%dx%d m", {c.n, c.length}));
        // The sumps' cells stand at both ends of the bed, as tall as the lines.
        EXPECT_EQ(f.sg_FirstSump->Height(), 8 * c.n);
        EXPECT_EQ(f.sg_LastSump->Height(), 8 * c.n);
        EXPECT_EQ(f.sg_LastSump->Left(), f.Shape1->Left() + f.Shape1->Width() + 1 - (c.end_bar ? 0 : 3));
        EXPECT_EQ(settings().drainage_beds, c.beds);
    }
}

TEST_F(TreatmentPlant, TheEndBarBoxNarrowsTheSketchAndDisablesAsDrain) {
    TForm1& f = *Form1;
    show(0);
    ASSERT_TRUE(f.cb_IsEndBar->Checked());
    user::click(f.cb_DrainageEndBar);
    EXPECT_EQ(real_length(), "Rzeczywista długość całkowita [mb]: 51.0"_cp);
    user::click(f.cb_IsEndBar);
    EXPECT_EQ(f.Shape1->Width(), 81);
    EXPECT_FALSE(f.cb_DrainageEndBar->Enabled());
    // "as drain" still ticked, but without a bar there is nothing to drain.
    EXPECT_EQ(real_length(), "Rzeczywista długość całkowita [mb]: 48.0"_cp);
    user::click(f.cb_IsEndBar);
    EXPECT_EQ(f.Shape1->Width(), 78);
    EXPECT_EQ(real_length(), "Rzeczywista długość całkowita [mb]: 51.0"_cp);
}

TEST_F(TreatmentPlant, TheMinimumLengthSetsTheBedsAtMost120MetresEach) {
    struct Case {
        int minimum, beds_minimum, beds;
    };
    TForm1& f = *Form1;
    f.se_DrainageMinLength->SetVisible(true);  // hidden on the page; a setting sets it
    show(0);
    for (const Case& c : {Case{1, 1, 1}, Case{120, 1, 1}, Case{121, 2, 2}, Case{179, 2, 2}, Case{180, 2, 2},
                          Case{300, 3, 3}, Case{480, 4, 4}}) {
        SCOPED_TRACE(c.minimum);
        user::set_value(f.se_DrainageMinLength, c.minimum);
        EXPECT_EQ(f.se_DrainageBedsAmount->MinValue, c.beds_minimum);
        EXPECT_EQ(f.se_DrainageBedsAmount->Value(), c.beds);
        EXPECT_EQ(settings().drainage_beds, c.beds);
    }
    // 180 / 120 = 1.5 rounds half away from zero here, to even without.
    euro_rounding = false;
    user::set_value(f.se_DrainageMinLength, 121);
    user::set_value(f.se_DrainageMinLength, 300);
    EXPECT_EQ(f.se_DrainageBedsAmount->Value(), 3);  // 2.5 to even is 2, clamped to the minimum 3
}

TEST_F(TreatmentPlant, TheSandFilterCorrectsTheOtherSideOfTheFocusedBar) {
    struct Case {
        const char* what;
        bool rounding;
        int minimum, moved_to, width;
        const char* area;
        TColor colour;
    };
    const std::vector<Case> cases = {
        {"40 / 10", true, 40, 10, 4, "40", clNavy},
        {"50 / 20, half up", true, 50, 20, 3, "60", clNavy},
        {"50 / 20, half to even", false, 50, 20, 2, "40", clRed},
    };
    TForm1& f = *Form1;
    show(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        euro_rounding = c.rounding;
        f.cb_SandFilterAutoCorrect->SetChecked(false);
        f.tb_SandFilterLength->SetPosition(16);
        f.tb_SandFilterWidth->SetPosition(3);
        f.cb_SandFilterAutoCorrect->SetChecked(true);
        user::set_value(f.se_SandFilterMinArea, c.minimum);
        user::focus(f.tb_SandFilterLength);
        user::set_position(f.tb_SandFilterLength, c.moved_to);
        EXPECT_EQ(f.tb_SandFilterWidth->Position(), c.width);
        EXPECT_EQ(f.l_SandFilterRealArea->Caption(),
                  std::string("Rzeczywista powierzchnia całkowita [m2]: "_cp) + c.area);
        EXPECT_EQ(area_colour(), c.colour);
        EXPECT_EQ(f.Shape2->Width(), 6 * c.moved_to + 1);
        EXPECT_EQ(f.Shape2->Height(), 8 * c.width + 4);
        EXPECT_EQ(f.l_SandFilterDimensions->Caption(), IntToStr(c.width) + "m x" + IntToStr(c.moved_to) + "m");
    }
    // The width bar focused corrects the length; the correction counts one bed.
    euro_rounding = true;
    user::set_value(f.se_DrainageBedsAmount, 2);
    user::set_value(f.se_SandFilterMinArea, 36);
    user::focus(f.tb_SandFilterWidth);
    user::set_position(f.tb_SandFilterWidth, 4);
    EXPECT_EQ(f.tb_SandFilterLength->Position(), 9);
    // The filter is one bed of its own: the drainage field keeps its two.
    EXPECT_EQ(settings().drainage_beds, 2);
    // Without "korekta" nothing is corrected or coloured anew.
    user::click(f.cb_SandFilterAutoCorrect);
    user::set_position(f.tb_SandFilterWidth, 1);
    EXPECT_EQ(f.tb_SandFilterLength->Position(), 9);
    EXPECT_EQ(f.l_SandFilterRealArea->Caption(), "Rzeczywista powierzchnia całkowita [m2]: 9"_cp);
}

// Without the correction the filter's area is red under the minimum as the
// drainage field's length is: 3 x 6 = 18 m2 under 20, red; a minimum of 18
// is met, navy; the width moved to 4, 4 x 6 = 24; a minimum of 30 red again.
TEST_F(TreatmentPlant, AnUndersizedFilterIsRedWithoutTheCorrectionToo) {
    TForm1& f = *Form1;
    show(1);
    f.cb_SandFilterAutoCorrect->SetChecked(false);
    user::set_position(f.tb_SandFilterLength, 6);
    user::set_position(f.tb_SandFilterWidth, 3);
    user::set_value(f.se_SandFilterMinArea, 20);
    EXPECT_TRUE(f.l_SandFilterRealArea->Caption().ends_with(": 18")) << f.l_SandFilterRealArea->Caption();
    EXPECT_EQ(area_colour(), clRed);
    user::set_value(f.se_SandFilterMinArea, 18);
    EXPECT_EQ(area_colour(), clNavy);
    user::set_position(f.tb_SandFilterWidth, 4);
    EXPECT_TRUE(f.l_SandFilterRealArea->Caption().ends_with(": 24")) << f.l_SandFilterRealArea->Caption();
    EXPECT_EQ(area_colour(), clNavy);
    user::set_value(f.se_SandFilterMinArea, 30);
    EXPECT_EQ(area_colour(), clRed);
    EXPECT_EQ(f.tb_SandFilterWidth->Position(), 4) << "nothing corrected";
}

TEST_F(TreatmentPlant, TheSumpCellsMarkOneDistributionAndTogglesClosingSumps) {
    TForm1& f = *Form1;
    show(0);
    user::set_position(f.tb_DrainageTrenchAmount, 6);
    user::click_cell(f.sg_FirstSump, 0, 1);
    user::click_cell(f.sg_FirstSump, 0, 3);
    EXPECT_EQ(marks(f.sg_FirstSump), "000100");  // the mark moved
    user::click_cell(f.sg_FirstSump, 0, 3);
    EXPECT_EQ(marks(f.sg_FirstSump), "000100");  // the marked cell stays marked
    user::click_cell(f.sg_LastSump, 0, 0);
    user::click_cell(f.sg_LastSump, 0, 4);
    user::click_cell(f.sg_LastSump, 0, 2);
    user::click_cell(f.sg_LastSump, 0, 2);
    EXPECT_EQ(marks(f.sg_LastSump), "100010");
    // Only marks within the first n lines are closing sumps.
    EXPECT_EQ(ile_koncowych_studz(), 2);
    user::set_position(f.tb_DrainageTrenchAmount, 3);
    EXPECT_EQ(ile_koncowych_studz(), 1);
}

TEST_F(TreatmentPlant, TheSpacingIsTakenWhenTheEditIsLeftAndTheEditsTakeNumbersOnly) {
    TForm1& f = *Form1;
    show(0);
    user::click(f.cb_DrainageEndBar);
    user::focus(f.e_DistanceBetweenPipes);
    user::set_text(f.e_DistanceBetweenPipes, "2.00");
    user::focus(f.e_ElectrLength);
    EXPECT_DOUBLE_EQ(settings().distance_between_pipes, 2.0);
    EXPECT_EQ(real_length(), "Rzeczywista długość całkowita [mb]: 52.0"_cp);
    // Letters are refused; a comma becomes the point.
    user::set_text(f.e_ElectrLength, "");
    user::type(f.e_ElectrLength, "1x,5");
    EXPECT_EQ(f.e_ElectrLength->Text(), "1.5");
    user::set_text(f.e_ElectrLength, "");
    user::focus(f.e_VentLength);
    EXPECT_EQ(f.e_ElectrLength->Text(), "0");
}

// A number the page's fields do not take is refused as the field is left:
// drains 0 m or less apart, a layer or a length under 0. A message says
// what the field takes and the field shows again what it had; the spacing
// the drawing and the bill read stays. A minus typed is not taken at all.
TEST_F(TreatmentPlant, ANumberAFieldOfThePageDoesNotTakeIsRefusedSayingWhatItTakes) {
    TForm1& f = *Form1;
    show(0);
    user::click(f.cb_DrainageEndBar);
    user::focus(f.e_DistanceBetweenPipes);
    user::set_text(f.e_DistanceBetweenPipes, "2.00");
    user::focus(f.e_ElectrLength);
    ASSERT_DOUBLE_EQ(settings().distance_between_pipes, 2.0);
    user::focus(f.e_DistanceBetweenPipes);
    user::set_text(f.e_DistanceBetweenPipes, "");
    user::type(f.e_DistanceBetweenPipes, "-7");
    EXPECT_EQ(f.e_DistanceBetweenPipes->Text(), "7");
    user::set_text(f.e_DistanceBetweenPipes, "2.00");
    user::focus(f.e_ElectrLength);

    struct Case {
        TEdit* field;
        const char* pasted;
        std::string says;  // the message, the text kept after it
    };
    const Case cases[] = {
        {f.e_DistanceBetweenPipes, "-7", "Rozstaw pomiędzy nitkami [m]: wpisz liczbę większą od 0; przywrócono "_cp},
        {f.e_DistanceBetweenPipes, "0", "Rozstaw pomiędzy nitkami [m]: wpisz liczbę większą od 0; przywrócono "_cp},
        {f.e_SandLayerHeight, "-0.4", "Piach [m]: wpisz liczbę 0 lub większą; przywrócono "_cp},
        {f.e_VentLength, "-3", "Długość podziemnego odcinka [m]: wpisz liczbę 0 lub większą; przywrócono "_cp},
        {f.e_ElectrLength, "x",
         "Długość przyłącza elektrycznego do przepompowni [m]: wpisz liczbę 0 lub większą; przywrócono "_cp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        user::focus(c.field);
        const std::string before = c.field->Text();
        const std::size_t boxes = ui().boxes.size();
        user::set_text(c.field, c.pasted);
        user::focus(c.field == f.e_ElectrLength ? f.e_VentLength : f.e_ElectrLength);
        ASSERT_EQ(ui().boxes.size(), boxes + 1);
        EXPECT_EQ(ui().boxes.back().text, c.says + before + ".");
        EXPECT_EQ(c.field->Text(), before);
    }
    // 3 drains of 16 m with the end bar as a drain, 2.00 apart: 48 + 2 x 2.00.
    EXPECT_DOUBLE_EQ(settings().distance_between_pipes, 2.0);
    EXPECT_EQ(real_length(), "Rzeczywista długość całkowita [mb]: 52.0"_cp);
}

// A file written before the page refused such numbers may hold them: a
// spacing of the drains of -7 m, a ventilation of -3 m, a power line of no
// number. The open takes what the page would take typed in their place,
// the defaults (1.50, 0, 0), and one message names the file, each field,
// the file's text and the value taken; the file stays as it is until the
// project is saved. The bill counts the drains' distribution pipes with
// the default: 4 drains with the box at the second, T(2) + T(1) = 3 + 1
// spacings, and 4 - 1 = 3 more for the end bar that is no drain: 7 x 1.50
// = 10.50 m a bed, 21.00 m in the 2 beds (with -7 m: 7 x -7 x 2 = -98 m,
// no line at all, and the drains' trenches dug on a negative spacing).
TEST_F(TreatmentPlant, ANumberOfAFileThePageWouldRefuseTypedGivesWayToItsDefaultSayingSo) {
    prog->show_main_window();
    TForm1& f = *Form1;
    keep_entered_values();
    drainage_field_project();
    const std::string path = home.file("old_plant.hlv");
    write_project_file(path);
    std::string text = read_file(path);
    const auto set_key = [&text](const std::string& key, const std::string& value) {
        const std::size_t at = text.find("\n" + key + "=");
        ASSERT_NE(at, std::string::npos) << key;
        const std::size_t end = text.find('\r', at + 1);
        text.replace(at + 1, end - at - 1, key + "=" + value);
    };
    set_key("rozstaw_drenow", "-7");
    set_key("u_went", "-3");
    set_key("u_przyl_elektr", "abc");
    write_file(path, text);

    f.sb_nowy_projektClick(nullptr);
    const std::size_t boxes = ui().boxes.size();
    f.otworz(path, false);
    ASSERT_EQ(ui().boxes.size(), boxes + 1);
    EXPECT_EQ(cp1250_to_utf8(ui().boxes.back().text),
              cp1250_to_utf8("Plik " + path + " podaje liczby, których program nie przyjmuje:"_cp +
                             "\nRozstaw pomiędzy nitkami [m]: w pliku jest \"-7\", a pole przyjmuje liczbę większą "_cp
                             "od 0; przyjęto 1.50."_cp +
                             "\nDługość podziemnego odcinka [m]: w pliku jest \"-3\", a pole przyjmuje liczbę 0 lub "_cp
                             "większą; przyjęto 0."_cp +
                             "\nDługość przyłącza elektrycznego do przepompowni [m]: w pliku jest \"abc\", a pole "_cp
                             "przyjmuje liczbę 0 lub większą; przyjęto 0."_cp));
    EXPECT_DOUBLE_EQ(settings().distance_between_pipes, 1.5);
    EXPECT_EQ(f.e_DistanceBetweenPipes->Text(), "1.5");
    EXPECT_EQ(f.e_VentLength->Text(), "0");
    EXPECT_EQ(f.e_ElectrLength->Text(), "0");
    EXPECT_EQ(read_file(path), text);
    f.draw_make("in");
    zestawienie_materialow(0);
    double distribution = -1;
    for (const mat_stat& l : model().profiles[0].bill)
        if (l.main.name == "Rura PVC 110") distribution = l.main.quantity;
    EXPECT_NEAR(distribution, 21.0, 1e-9);
}

TEST_F(TreatmentPlant, TheBarKeysCrossToThePartnerBar) {
    TForm1& f = *Form1;
    show(0);
    user::focus(f.tb_DrainageTrenchAmount);
    user::key(VK_RIGHT);
    EXPECT_TRUE(f.tb_DrainageTrenchLength->Focused());
    user::key(VK_DOWN);
    EXPECT_TRUE(f.tb_DrainageTrenchAmount->Focused());
    show(1);
    user::focus(f.tb_SandFilterLength);
    user::key(VK_UP);
    EXPECT_TRUE(f.tb_SandFilterWidth->Focused());
    user::key(VK_LEFT);
    EXPECT_TRUE(f.tb_SandFilterLength->Focused());
}

// The filter's bars, read after the beds, run the correction that counts
// one bed of the filter; the drainage field keeps its own.
TEST_F(TreatmentPlant, AProjectWithTwoBedsAndAFilterReadsBackWithTwoBeds) {
    TForm1& f = *Form1;
    show(0);
    user::click(f.cb_DrainageEndBar);
    user::set_value(f.se_DrainageBedsAmount, 2);
    show(1);
    user::set_value(f.se_SandFilterMinArea, 30);
    user::focus(f.tb_SandFilterLength);
    user::set_position(f.tb_SandFilterLength, 10);
    ASSERT_EQ(f.tb_SandFilterWidth->Position(), 3);
    const std::string path = home.file("plant.hlv");
    write_project_file(path);

    // Another layout, then the file.
    f.sb_nowy_projektClick(nullptr);
    f.se_DrainageBedsAmount->SetValue(1);
    f.tb_SandFilterWidth->SetPosition(5);
    f.tb_SandFilterLength->SetPosition(17);
    f.otworz(path, false);
    EXPECT_EQ(f.se_DrainageBedsAmount->Value(), 2);
    EXPECT_EQ(f.tb_SandFilterWidth->Position(), 3);
    EXPECT_EQ(f.tb_SandFilterLength->Position(), 10);
    EXPECT_EQ(settings().drainage_beds, 2);
    EXPECT_EQ(real_length(), "Rzeczywista długość całkowita [mb]: 102.0"_cp);
}

// Moving a bar of the sand filter leaves the drainage field as its page
// shows it, and the bill takes what the page shows: 4 drains of 18 m in 2
// beds are 4 x 18 x 2 = 144 m; in the trench of 0.50 m the sand is
// 144 x 0.40 x 0.50 = 28.80 m3 and the gravel 144 x 0.30 x 0.50 = 21.60 m3.
TEST_F(TreatmentPlant, TheFilterBarsLeaveTheDrainageBedsThePageShows) {
    prog->show_main_window();
    TForm1& f = *Form1;
    keep_entered_values();
    drainage_field_project();
    show(0);
    EXPECT_EQ(real_length(), "Rzeczywista długość całkowita [mb]: 144.0"_cp);
    show(1);
    user::focus(f.tb_SandFilterLength);
    user::key(VK_RIGHT);
    show(0);
    EXPECT_EQ(f.se_DrainageBedsAmount->Value(), 2);
    EXPECT_EQ(settings().drainage_beds, 2);
    EXPECT_EQ(real_length(), "Rzeczywista długość całkowita [mb]: 144.0"_cp);
    f.draw_make("in");
    zestawienie_materialow(0);
    const std::vector<mat_stat>& bill = model().profiles[0].bill;
    EXPECT_NEAR(bill_quantity(bill, "msg_Sand", "piasek"), 28.80, 1e-9);
    EXPECT_NEAR(bill_quantity(bill, "msg_Gravel", "żwir gran. 20-40 mm"_cp), 21.60, 1e-9);
}

// One drain length: the table's drain segment and the page's length are
// one value. The drain typed 15 m long in the table (the page at 18 m) moves
// the page's bar to 15 within the same step, the page shows 4 drains x 15 m
// x 2 beds = 120.0 m, and the bill has 4 x 15 x 2 = 120 m of drains; one
// Ctrl+Z takes the table and the page back to 18 m. A length the bar cannot
// hold (15.5 m) is the page's figure all the same: 4 x 15.5 x 2 = 124.0 m,
// the bar at the nearest metre.
TEST_F(TreatmentPlant, TheTablesDrainAndThePagesLengthAreOneValueInOneStep) {
    prog->show_main_window();
    TForm1& f = *Form1;
    keep_entered_values();
    drainage_field_project();
    f.tabs_odswiez(0);
    user::choose_tab(f.tab_profile, 0);
    const auto drains = [] {
        Form1->draw_make("in");
        zestawienie_materialow(0);
        const std::string name = Format(msg("msg_MatPipe", "Rura %s %g"), {std::string("Drenaż PCV"_cp), 110.0});
        for (const mat_stat& l : model().profiles[0].bill)
            if (l.main.name == name) return l.main.quantity;
        return -1.0;
    };
    ASSERT_EQ(f.tb_DrainageTrenchLength->Position(), 18);
    show(0);
    user::choose_page(f.PageControl1, f.ts_Data->PageIndex());
    const std::size_t steps = model().undo_list.size();
    type_where_shown(column_kind::dlug, 0, "15");
    ASSERT_DOUBLE_EQ(model().profiles[0].nodes[0].dlug, 15);
    EXPECT_EQ(f.tb_DrainageTrenchLength->Position(), 15);
    EXPECT_EQ(model().undo_list.size(), steps + 1);
    user::choose_page(f.PageControl1, f.ts_SewageTreatment->PageIndex());
    EXPECT_EQ(f.l_DrainageDimensions->Caption(), "4x15 m");
    EXPECT_EQ(real_length(), "Rzeczywista długość całkowita [mb]: 120.0"_cp);
    EXPECT_NEAR(drains(), 120, 1e-9);

    user::choose_page(f.PageControl1, f.ts_Data->PageIndex());
    user::focus(f.sg1);
    user::key('Z', ssCtrl);
    EXPECT_DOUBLE_EQ(model().profiles[0].nodes[0].dlug, 18);
    EXPECT_EQ(f.tb_DrainageTrenchLength->Position(), 18);
    EXPECT_EQ(model().undo_list.size(), steps);

    type_where_shown(column_kind::dlug, 0, "15.5");
    ASSERT_DOUBLE_EQ(model().profiles[0].nodes[0].dlug, 15.5);
    EXPECT_EQ(f.tb_DrainageTrenchLength->Position(), 16);
    // The bar set from the table writes nothing back into it.
    EXPECT_DOUBLE_EQ(model().profiles[0].nodes[0].dlug, 15.5);
    user::choose_page(f.PageControl1, f.ts_SewageTreatment->PageIndex());
    EXPECT_EQ(f.l_DrainageDimensions->Caption(), "4x15.5 m");
    EXPECT_EQ(real_length(), "Rzeczywista długość całkowita [mb]: 124.0"_cp);
    EXPECT_NEAR(drains(), 124, 1e-9);
}

// The layers' heights typed on the page take effect as each field is left,
// each one step, with no settings dialog: sand 0.50 and gravel 0.35 over the
// 4 x 18 x 2 = 144 m of drains in their trench of 0.50 m give 144 x 0.50 x
// 0.50 = 36.00 m3 of sand and 144 x 0.35 x 0.50 = 25.20 m3 of gravel. Ctrl+Z
// takes the gravel back to 0.30 (144 x 0.30 x 0.50 = 21.60), its field too.
TEST_F(TreatmentPlant, TheLayersTakeEffectAsTheirFieldsAreLeftEachOneStep) {
    prog->show_main_window();
    TForm1& f = *Form1;
    keep_entered_values();
    drainage_field_project();
    f.tabs_odswiez(0);
    show(0);
    const auto layers = [] {
        Form1->draw_make("in");
        zestawienie_materialow(0);
        const std::vector<mat_stat>& bill = model().profiles[0].bill;
        return std::pair{bill_quantity(bill, "msg_Sand", "piasek"),
                         bill_quantity(bill, "msg_Gravel", "żwir gran. 20-40 mm"_cp)};
    };
    const std::size_t steps = model().undo_list.size();
    user::focus(f.e_SandLayerHeight);
    user::set_text(f.e_SandLayerHeight, "0.50");
    user::focus(f.e_GravelLayerHeight);
    EXPECT_DOUBLE_EQ(settings().sand_layer_height, 0.5);
    EXPECT_EQ(model().undo_list.size(), steps + 1);
    user::set_text(f.e_GravelLayerHeight, "0.35");
    user::focus(f.e_DistanceBetweenPipes);
    EXPECT_DOUBLE_EQ(settings().gravel_layer_height, 0.35);
    EXPECT_EQ(model().undo_list.size(), steps + 2);
    // Leaving a field unchanged changes nothing.
    user::focus(f.e_ElectrLength);
    EXPECT_EQ(model().undo_list.size(), steps + 2);
    auto [sand, gravel] = layers();
    EXPECT_NEAR(sand, 36.0, 1e-9);
    EXPECT_NEAR(gravel, 25.2, 1e-9);

    user::key('Z', ssCtrl);
    EXPECT_DOUBLE_EQ(settings().gravel_layer_height, 0.3);
    EXPECT_DOUBLE_EQ(settings().sand_layer_height, 0.5);
    EXPECT_EQ(f.e_GravelLayerHeight->Text(), "0.3");
    std::tie(sand, gravel) = layers();
    EXPECT_NEAR(sand, 36.0, 1e-9);
    EXPECT_NEAR(gravel, 21.6, 1e-9);
}

// A tank's run is the tank, not a pipe: its empty slope cell keeps no
// statistics shut. A value a pipe needs and lacks does, and the message
// says which node, which column and what to do.
TEST_F(TreatmentPlant, TheStatisticsOpenOverATanksRunAndNameTheNodeThatKeepsThemShut) {
    prog->show_main_window();
    TForm1& f = *Form1;
    keep_entered_values();
    odcinek& d = drainage_field_project();
    // A house sewer into a septic tank before the distribution box: H1 ->
    // OS1 (the tank's run) -> RR1 -> RZ1.
    d.nodes.insert(d.nodes.begin(), 2, d.nodes[0]);
    const char* names[] = {"H1", "OS1", "RR1", "RZ1"};
    const char* objects[] = {"", "epurbloc", "sl-rr", "sl-rbou"};
    const double inverts[] = {99.0, 98.9, 98.88, 98.79};
    const double lengths[] = {10, 1.8, 18, 0};
    const double chainages[] = {0, 10, 11.8, 29.8};
    for (std::size_t i = 0; i < 4; ++i) {
        wezel& w = d.nodes[i];
        w.id = static_cast<uint16_t>(i + 1);
        w.wez = names[i];
        w.obiekt = objects[i];
        w.dno = value_pair(inverts[i]);
        w.zag = w.depth_below_terrain = value_pair(100 - inverts[i]);
        w.dlug = lengths[i];
        w.odl = chainages[i];
    }
    d.nodes[0].spad = 1;
    d.nodes[1].spad = 0;
    f.tabs_odswiez(0);
    user::choose_tab(f.tab_profile, 0);
    ASSERT_TRUE(tank_run(d.nodes[1]));
    ASSERT_EQ(Trim(f.table_text(model().position_of(column_kind::spad), 3)), "");
    const auto statistics = [this, &f](bool drawn) {
        std::string excavation;
        ui().on_modal("Ttraport", [&excavation](TForm&) {
            excavation = traport->sag_Stat->Cells(2, 0);
            user::click(traport->b_OK);
        });
        ui().boxes.clear();
        if (drawn) f.a_Statistic->Execute();
        else traport->ShowModal();
        return excavation;
    };
    user::choose_page(f.PageControl1, f.ts_Data->PageIndex());
    const std::string opened = statistics(true);
    EXPECT_TRUE(ui().boxes.empty()) << ui().boxes.front().text;
    EXPECT_GT(StrToFloat(opened), 0);

    // RR1's diameter cell emptied: the statistics stay shut and say where.
    const int diameter = model().position_of(column_kind::fi);
    f.sg1->SetCell(diameter, 4, "");
    EXPECT_EQ(statistics(false), "0");
    ASSERT_EQ(ui().boxes.size(), 1u);
    const std::string& text = ui().boxes.front().text;
    const std::string title = model().column_titles[static_cast<std::size_t>(index_of(column_kind::fi))];
    EXPECT_NE(text.find("Węzeł RR1 (profil D): brak wartości w kolumnie ["_cp + title + "]. Wpisz ją w tabeli."_cp),
              std::string::npos)
        << cp1250_to_utf8(text);
    EXPECT_NE(text.find("Narzędzia > Ostrzeżenia i błędy"_cp), std::string::npos) << cp1250_to_utf8(text);
}

// The templates' drain layers are the bill's, in the drain trench's own
// width: 4 x 18 x 2 = 144 m of drains in a trench 0.70 m wide hold 144 x
// 0.70 x 0.30 = 30.24 m3 of gravel and 144 x 0.70 x 0.40 = 40.32 m3 of
// sand under 144 x 0.70 = 100.80 m2 of geotextile. And @_o_osadnik names
// the project's septic tank, here at the first node of another profile.
TEST_F(TreatmentPlant, TheTemplatesDrainLayersAreTheBillsAndTheTankIsNamed) {
    prog->show_main_window();
    keep_entered_values();
    drainage_field_project(0.7);
    EXPECT_EQ(Trim(tskojarzone->wypelnij_linie("@_o_osadnik", "txt", 0, 0, 0, 0)), "");
    const uint16_t t = add_profile("T", 2, {0, 2});
    model().profiles[t].nodes[0].obiekt = "epurbloc";
    model().profiles[t].rysuj = true;
    model().current_profile = 0;
    Form1->draw_make("in");
    zestawienie_materialow(0);
    const auto value = [](const char* name) {
        return tskojarzone->wypelnij_linie(std::string("@_") + name, "txt", 0, 0, 0, 0);
    };
    EXPECT_EQ(value("o_drenaz_objetosc_zwiru"), "30.24");
    EXPECT_EQ(value("o_drenaz_objetosc_piasku"), "40.32");
    EXPECT_EQ(value("o_geowloknina_dlugosc"), "100.80");
    EXPECT_NEAR(bill_quantity(model().project.bill, "msg_Gravel", "żwir gran. 20-40 mm"_cp), 30.24, 1e-9);
    EXPECT_EQ(value("o_osadnik"), "epurbloc");
}

// "piezometer" ticked: the sampling tube belongs to the closing box typed
// by its code, drawn beside it on the profile sheet and billed; a closing
// box from the object library (a sump of the project, its kind closing)
// has none, on the sheet as in the bill. RZ1 lies 100.00 - 98.79 = 1.21 m
// deep: the tube reaches 1.21 - 0.405 = 0.805 m, one piece of 2.00 m.
TEST_F(TreatmentPlant, TheSamplingTubeIsTheCodedClosingBoxsOnly) {
    prog->show_main_window();
    TForm1& f = *Form1;
    keep_entered_values();
    const std::string tube = Format(msg("msg_MatCylLongExtender", "Nadbudowa fi %f m, wys. %f m"), {0.20, 2.00});
    for (const bool library : {false, true}) {
        SCOPED_TRACE(library ? "a closing box from the library" : "a closing box typed sl-rbou");
        odcinek& d = drainage_field_project();
        if (library) {
            for (wezel& w : d.nodes) w.obiekt = "sump";
            mat_studzienka distributing = concrete_sump("RR1", 0, 0, 425, "Studzienka rozdzielcza");
            distributing.kind = 'r';
            mat_studzienka closing = concrete_sump("RZ1", 0, 1, 425, "Studzienka zamykająca"_cp);
            closing.kind = 'z';
            set_sumps({distributing, closing});
        } else {
            clear_sumps();
        }
        f.tabs_odswiez(0);
        show(0);
        f.cb_DrainagePiezometer->SetChecked(true);
        f.tb_PreviewProfile->SetDown(true);
        f.draw_make("in");
        const std::string sheet = read_file(folders().config_folder + "rysunek.dxf");
        // The tube's block, inserted beside the box, is defined only when drawn.
        EXPECT_EQ(sheet.find("\r\nPIEZO\r\n") != std::string::npos, !library);
        zestawienie_materialow(0);
        double pieces = 0;
        for (const mat_stat& l : model().profiles[0].bill)
            if (l.main.name == tube) pieces += l.main.quantity;
        EXPECT_EQ(pieces, library ? 0 : 1) << cp1250_to_utf8(tube);
    }
}

}  // namespace
