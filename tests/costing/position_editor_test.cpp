// The position editor: the fixed net and gross price, the unit rescale of
// a changed resource, formula norms, the library store with its question
// and its resource keys, a new position from a missing key, and an edit of
// an estimate position whose amounts follow the quantity.
#include <gtest/gtest.h>

#include "costing/cost_fixture.h"
#include "costing/costing_state.h"
#include "forms/kosztorys.h"
#include "forms/kosztorys_poz.h"
#include "platform/headless.h"
#include "platform/ini.h"
#include "platform/input.h"

namespace {

class PositionEditor : public CostTest {
protected:
    PositionEditor() {
        library = home.file("knrw.ini");
        write_file(library,
                   "[K1]\r\nopis=Wykop\r\nkat_nazwa=KNR\r\nkat_nr=2-01\r\nkat_jedn=60\r\n"
                   "1=r¤0,5¤1\r\n2=m¤2*@_ko_par1¤3060\r\n3=s¤0,25¤2\r\n9=m¤1¤7040\r\n"_cp);
        cost_data().library_file = library;
        cost_data().rms_catalogue = {resource('r', 1, "Robotnik", 149, 2500), resource('s', 2, "Koparka", 148, 10000),
                                     resource('m', 3, "Piasek", 60, 1000), resource('m', 7, "Rura", 40, 500)};
        seed();
        w = tKosztorys;
        w->tabs_odswiez(0);
        w->utworz_drzewo();
        w->tv_koszt->FullExpand();
        w->przelicz();
        w->Show();
    }
    ~PositionEditor() override { w->Hide(); }
    std::string library;
    TtKosztorys* w = nullptr;
    TtKosztorysPoz* e() { return tKosztorysPoz; }

    // The tree's position `p` of element `el`, focused, as a double click
    // leaves it.
    void select_position(int el, int p) {
        TTreeNode* n = w->tv_koszt->Items().GetFirstNode();
        for (int i = 0; i < el; ++i) n = n->getNextSibling();
        w->tv_koszt->SetSelected(n->Item(p));
        user::focus(w->tv_koszt);
    }
    void select_library(const std::string& key) {
        w->LoadKnrFile(library);
        for (int i = 0; i < w->lb_knrs->Items().Count(); ++i)
            if (w->library_position(i)->key == key) w->lb_knrs->SetItemIndex(i);
        user::focus(w->lb_knrs);
    }
    // Types a value into the position grid's value cell of a row.
    void type_cell(int row, const std::string& text) {
        user::click_cell(e()->sag_Position, 1, row);
        user::key(VK_RETURN);
        e()->sag_Position->SetEditorText("");
        user::type(e()->sag_Position, text);
        user::key(VK_RETURN);
    }
    std::string cell(int row) { return e()->sag_Position->Cells(1, row); }
    TColor cell_colour(int row) { return e()->sag_Position->effective_font(1, row).Color; }
};

}  // namespace

TEST_F(PositionEditor, AFixedNetOrGrossPriceGivesTheTaxAndTheOtherAmount) {
    cost_data().CalculationMode = 0;
    select_position(0, 0);
    std::vector<std::string> seen;
    std::vector<int64_t> fixed;
    std::vector<TColor> colours;
    std::string computed_net;
    ui().on_modal("TtKosztorysPoz", [&](TForm&) {
        computed_net = cell(6);
        const std::vector<std::pair<int, std::string>> steps = {{6, "100"}, {6, "0"}, {9, "123"}};
        for (const auto& [row, typed] : steps) {
            type_cell(row, typed);
            seen.push_back(cell(6) + " " + cell(8) + " " + cell(9));
            fixed.push_back(e()->working().values.wart_netto);
            colours.push_back(cell_colour(6));
        }
        user::click(e()->b_OK);
    });
    user::double_click(w->tv_koszt);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(cell(7), "23");
    EXPECT_EQ(seen[0], "100.00 23.00 123.00");
    EXPECT_EQ(fixed[0], 10000);
    EXPECT_EQ(colours[0], clNavy);
    EXPECT_EQ(seen[1].substr(0, computed_net.size()), computed_net) << seen[1];
    EXPECT_EQ(fixed[1], 0);
    EXPECT_EQ(colours[1], clBlack);
    EXPECT_EQ(fixed[2], 10000);
    EXPECT_EQ(seen[2], "100.00 23.00 123.00");
    EXPECT_EQ(cost_data().estimates[0].elements[0].positions[0].values.wart_netto, 10000);
    EXPECT_TRUE(cost_data().estimates[0].modified);
}

// A net value typed for 3 m of pipe that no unit price in whole grosze
// gives: 100.00 / 3 = 33.333.. -> 33.33 a metre, and the value kept is
// 3 x 33.33 = 99.99 (tax 23 % 22.9977 -> 23.00, gross 122.99), said at
// once; the position keeps the typed value, the estimate prices 99.99.
// A gross value as well: 150.00 / 1.23 = 121.95 net, 121.95 / 3 =
// 40.65 a metre exactly, so 121.95 is kept and the gross is 121.95 +
// 28.0485 -> 28.05 = 150.00, and nothing is said.
TEST_F(PositionEditor, ATypedValueIsTheQuantityTimesAUnitPriceInWholeGrosze) {
    cost_data().CalculationMode = 0;
    select_position(0, 1);
    std::vector<std::string> seen;
    std::vector<std::size_t> said;
    ui().boxes.clear();
    ui().on_modal("TtKosztorysPoz", [&](TForm&) {
        for (const auto& [row, typed] : std::vector<std::pair<int, std::string>>{{6, "100"}, {9, "150"}}) {
            type_cell(row, typed);
            seen.push_back(cell(6) + " " + cell(8) + " " + cell(9));
            said.push_back(ui().boxes.size());
        }
        type_cell(6, "100");
        user::click(e()->b_OK);
    });
    user::double_click(w->tv_koszt);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "99.99 23.00 122.99");
    EXPECT_EQ(seen[1], "121.95 28.05 150.00");
    EXPECT_EQ(said, (std::vector<std::size_t>{1, 1}));
    ASSERT_FALSE(ui().boxes.empty());
    EXPECT_EQ(ui().boxes[0].text,
              "Wpisanej wartości 100.00 zł nie da się zachować dokładnie: cena jednostkowa jest w "_cp
              "pełnych groszach. Przyjęto cenę jednostkową 33.33 zł, wartość netto 3.00 x 33.33 = "_cp
              "99.99 zł."_cp);
    EXPECT_EQ(cost_data().estimates[0].elements[0].positions[1].values.wart_netto, 10000);
    EXPECT_EQ(values(0, 0, 1).netto, 9999);
}

TEST_F(PositionEditor, TheQuantityChangesTheAmountsAndOkOrCancelDecides) {
    select_position(1, 0);
    const int64_t before = values(0, 1, 0).netto;
    for (const bool ok : {false, true}) {
        int64_t shown = 0;
        ui().on_modal("TtKosztorysPoz", [&](TForm&) {
            type_cell(3, "80");
            shown = e()->working().values.netto;
            user::click(ok ? e()->b_OK : e()->b_Cancel);
        });
        w->a_ItemEdit->Execute();
        EXPECT_NEAR(static_cast<double>(shown), 2.0 * static_cast<double>(before), 1.0);
        EXPECT_EQ(cost_data().estimates[0].elements[1].positions[0].ilosc, ok ? 80 : 40);
        EXPECT_EQ(values(0, 1, 0).netto, ok ? shown : before);
    }
}

// A position of a pipe bought in bars says what its 40 m are made of;
// its edit with the quantity kept keeps that, a new quantity (80) drops it.
TEST_F(PositionEditor, AnotherQuantityDropsWhatTheQuantityWasMadeOf) {
    cost_data().estimates[0].elements[1].positions[0].measure = "4 szt. x 10 m";
    select_position(1, 0);
    for (const char* quantity : {"40", "80"}) {
        ui().on_modal("TtKosztorysPoz", [&](TForm&) {
            type_cell(3, quantity);
            user::click(e()->b_OK);
        });
        w->a_ItemEdit->Execute();
        EXPECT_EQ(cost_data().estimates[0].elements[1].positions[0].measure,
                  std::string(quantity) == "40" ? "4 szt. x 10 m" : "")
            << quantity;
    }
}

TEST_F(PositionEditor, AChangedResourceOfAnotherUnitAsksOrWarns) {
    struct Case {
        uint8_t from, to;
        int answer;
        double norm;
        std::string box;
    };
    const std::vector<Case> cases = {
        {46, 40, IDYES, 0.02, "Przeliczyć"_cp},  // cm to m, Yes: divided by 100
        {46, 40, IDNO, 2, "Przeliczyć"_cp},
        {40, 43, IDYES, 0.002, "Przeliczyć"_cp},  // m to km
        {34, 33, IDYES, 2000, "Przeliczyć"_cp},   // t to kg
        {33, 40, 0, 2, "korektę"_cp},             // kg to m: a warning only
        {20, 200, 0, 2, ""},                      // outside the unit codes: nothing
    };
    for (const Case& c : cases) {
        ui().boxes.clear();
        if (c.answer) ui().answer(c.answer);
        koszt_pozycja& b = e()->working();
        b.resources = {resource('m', 3, "Stara", c.from, 100, 2)};
        e()->MatRefresh();
        e()->sag_Details->SetRow(1);
        e()->MatInsert(resource('m', 7, "Nowa", c.to, 100, 9), false);
        ASSERT_EQ(b.resources.size(), 1u);
        EXPECT_EQ(b.resources[0].name, "Nowa");
        EXPECT_DOUBLE_EQ(b.resources[0].norm, c.norm) << int(c.from) << " " << int(c.to);
        if (c.box.empty()) {
            EXPECT_TRUE(ui().boxes.empty());
        } else {
            ASSERT_EQ(ui().boxes.size(), 1u);
            EXPECT_NE(ui().boxes[0].text.find(c.box), std::string::npos);
        }
    }
    // Inserted, a resource comes with its norm: a catalogue entry's 0 (red),
    // a new resource's as typed in its dialog.
    e()->working().resources.clear();
    e()->MatInsert(resource('m', 7, "Nowa", 40, 100, 0), true);
    e()->MatInsert(resource('m', 8, "Nowsza", 40, 100, 1.01), true);
    EXPECT_EQ(e()->working().resources.at(0).norm, 0);
    EXPECT_EQ(e()->working().resources.at(1).norm, 1.01);
    EXPECT_EQ(e()->sag_Details->effective_font(0, 1).Color, clRed);
    EXPECT_EQ(e()->sag_Details->effective_font(0, 2).Color, clBlack);
}

TEST_F(PositionEditor, ALibraryPositionKeepsItsFormulaAndIsStoredInOrderWithoutStaleKeys) {
    decimal_separator = ',';
    select_library("K1");
    std::string formula_shown;
    TColor formula_colour = clBlack;
    ui().on_modal("TtKosztorysPoz", [&](TForm&) {
        EXPECT_FALSE(e()->editing_estimate);
        EXPECT_EQ(cell(1), "K1");
        ASSERT_EQ(e()->working().resources.size(), 3u);
        formula_shown = e()->sag_Details->Cells(4, 2);
        formula_colour = e()->sag_Details->effective_font(4, 2).Color;
        // The norm of the labour resource edited through the grid; the
        // last resource removed.
        e()->sag_Details->SetCell(4, 1, "1,5");
        type_cell(2, "Wykop mechaniczny");
        e()->sag_Details->SetRow(3);
        e()->a_ItemDelete->Execute();
        user::click(e()->b_OK);
    });
    w->a_ItemEdit->Execute();
    EXPECT_EQ(formula_shown, "2*@_ko_par1");
    EXPECT_EQ(formula_colour, clBlue);
    const IniFile ini(library);
    EXPECT_EQ(ini.ReadSection("K1"),
              (std::vector<std::string>{"opis", "kat_nazwa", "kat_nr", "kat_jedn", "1", "2", "spec", "par1", "kat_tab",
                                        "kat_kol", "kat_wer", "kolor", "pomR", "pomM", "pomS"}));
    EXPECT_EQ(ini.ReadString("K1", "1", ""), "r¤1,50000¤1"_cp);
    EXPECT_EQ(ini.ReadString("K1", "2", ""), "m¤2*@_ko_par1¤3060"_cp);
    EXPECT_FALSE(ini.ValueExists("K1", "3"));
    EXPECT_FALSE(ini.ValueExists("K1", "9"));
    EXPECT_EQ(ini.ReadString("K1", "opis", ""), "Wykop mechaniczny");
    EXPECT_EQ(ini.ReadString("K1", "kolor", ""), "clWhite");
    // Kept its key: the list's entry is updated without a reload.
    EXPECT_EQ(w->library_position(w->lb_knrs->ItemIndex())->opis, "Wykop mechaniczny");
}

TEST_F(PositionEditor, ANewKeyThatExistsAsksAndCancelKeepsTheDialog) {
    IniFile other(library);
    other.WriteString("K9", "opis", "Inny");
    other.UpdateFile();
    select_library("K1");
    int shown = 0;
    std::vector<int> results;
    std::string kept;
    ui().on_modal("TtKosztorysPoz", [&](TForm& f) {
        ++shown;
        type_cell(2, "Zmieniony");
        EXPECT_FALSE(costing().new_library_key);
        type_cell(1, "K9");
        EXPECT_TRUE(costing().new_library_key);
        ui().answer(IDCANCEL);
        user::click(e()->b_OK);
        results.push_back(f.ModalResult());
        kept = cell(2);
        ui().answer(IDNO);
        user::click(e()->b_OK);
        results.push_back(f.ModalResult());
    });
    w->a_ItemEdit->Execute();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(results, (std::vector<int>{mrNone, mrOk}));
    EXPECT_EQ(kept, "Zmieniony");
    ASSERT_EQ(ui().boxes.size(), 2u);
    EXPECT_EQ(ui().boxes[0].text, "Pozycja o nazwie: \"K9\" już istnieje.\rCzy obecną zapisać zamiast istniejącej?"_cp);
    EXPECT_EQ(IniFile(library).ReadString("K9", "opis", ""), "Inny");
    EXPECT_EQ(IniFile(library).ReadString("K1", "opis", ""), "Wykop");
}

TEST_F(PositionEditor, AMissingKeyFromTheWarningsBecomesANewLibraryPosition) {
    e()->passed_key = "Studnia DN1000";
    e()->pColor->Tag = 1;
    user::focus(w->lb_knrs);
    int vat = -1;
    ui().on_modal("TtKosztorysPoz", [&](TForm&) {
        EXPECT_EQ(cell(1), "Studnia DN1000");
        EXPECT_TRUE(e()->ts_Other->TabVisible());
        vat = StrToInt(cell(7));
        type_cell(2, "Studnia betonowa");
        user::click(e()->b_OK);
    });
    w->tv_koszt->SetSelected(nullptr);
    tKosztorysPoz->ShowModal();
    EXPECT_EQ(vat, 23);  // no position selected: the program's rate
    EXPECT_EQ(e()->pColor->Tag, 0);
    const IniFile ini(library);
    EXPECT_EQ(ini.ReadString("Studnia DN1000", "opis", ""), "Studnia betonowa");
    EXPECT_EQ(ini.ReadSection("Studnia DN1000"),
              (std::vector<std::string>{"opis", "spec", "par1", "kat_nr", "kat_jedn", "kat_nazwa", "kat_tab", "kat_kol",
                                        "kat_wer", "kolor", "pomR", "pomM", "pomS"}));
    bool listed = false;
    for (int i = 0; i < w->lb_knrs->Items().Count(); ++i) listed |= w->library_position(i)->key == "Studnia DN1000";
    EXPECT_TRUE(listed);
}

TEST_F(PositionEditor, PowielStoresCopiesUnderTheNextFreeNumber) {
    for (const char* expected : {"K11", "K12"}) {
        select_library("K1");
        std::string key;
        ui().on_modal("TtKosztorysPoz", [&](TForm&) {
            key = cell(1);
            user::click(e()->b_OK);
        });
        w->a_ItemDuplicate->Execute();
        EXPECT_EQ(key, expected);
        EXPECT_TRUE(IniFile(library).SectionExists(expected));
        EXPECT_FALSE(costing().duplicate_request);
    }
    EXPECT_EQ(IniFile(library).ReadString("K1", "1", ""), "r¤0,5¤1"_cp);
}

TEST_F(PositionEditor, AddThenCancelLeavesTheElementAsItWas) {
    select_position(0, 1);
    const std::size_t before = cost_data().estimates[0].elements[0].positions.size();
    ui().on_modal("TtKosztorysPoz", [&](TForm&) { user::click(e()->b_Cancel); });
    w->a_ItemAdd->Execute();
    EXPECT_EQ(cost_data().estimates[0].elements[0].positions.size(), before);
    EXPECT_EQ(w->tv_koszt->Items().GetFirstNode()->Count(), static_cast<int>(before));
}

// Add then Cancel changes nothing a save writes: the estimate is not marked.
TEST_F(PositionEditor, AddThenCancelLeavesTheEstimateUnmarked) {
    select_position(0, 1);
    ui().on_modal("TtKosztorysPoz", [&](TForm&) { user::click(e()->b_Cancel); });
    w->a_ItemAdd->Execute();
    EXPECT_FALSE(cost_data().estimates[0].modified);
    EXPECT_EQ(w->tab_koss->Tabs.Strings(0), "Gmina A");
}

// "Dodaj" after Ctrl+C on a position with its own surcharges (15, 7 and
// 3 %), a free catalogue reference, a parameter value and a code of
// technical conditions (`spec`): the new position takes none of them, so
// resources added to it are not raised by another position's surcharges.
TEST_F(PositionEditor, ANewPositionTakesNothingOfAPositionCopiedBefore) {
    koszt_pozycja& copied = cost_data().estimates[0].elements[0].positions[0];
    copied.pomR = 1500;
    copied.pomM = 700;
    copied.pomS = 300;
    copied.knr_nr = "KNR-W 2-01 0218-03";
    copied.par1_value = 2.5;
    copied.spec = "ST-01";
    select_position(0, 0);
    user::key('C', ssCtrl);
    select_position(1, 0);
    std::string surcharges_shown;
    ui().on_modal("TtKosztorysPoz", [&](TForm&) {
        surcharges_shown = e()->e_rp->Text() + " " + e()->e_mp->Text() + " " + e()->e_sp->Text();
        type_cell(2, "Nowa");
        user::click(e()->b_OK);
    });
    user::key(VK_INSERT);
    const koszt_pozycja& p = cost_data().estimates[0].elements[1].positions.at(0);
    EXPECT_EQ(p.opis, "Nowa");
    EXPECT_EQ(surcharges_shown, "0.00 0.00 0.00");
    EXPECT_EQ(p.pomR, 0);
    EXPECT_EQ(p.pomM, 0);
    EXPECT_EQ(p.pomS, 0);
    EXPECT_EQ(p.knr_nr, "");
    EXPECT_EQ(p.par1_value, 0);
    EXPECT_EQ(p.spec, "");
    EXPECT_TRUE(p.resources.empty());
    // The copy is still there to paste, whole.
    ASSERT_TRUE(costing().paste_available);
    EXPECT_EQ(costing().clipboard.pomR, 1500);
}

// A resource taken out of a position in the editor: the tab shows the mark
// as soon as the editor closes with OK, before any other command.
TEST_F(PositionEditor, AnEditOfAPositionsResourcesMarksItsTabAtOnce) {
    select_position(1, 0);
    ui().on_modal("TtKosztorysPoz", [&](TForm&) {
        user::choose_page(e()->PageControl1, 1);
        e()->sag_Details->SetRow(1);
        user::click(e()->tb_ItemDelete);
        user::click(e()->b_OK);
    });
    EXPECT_EQ(w->tab_koss->Tabs.Strings(0), "Gmina A");
    user::key(VK_RETURN);
    EXPECT_EQ(cost_data().estimates[0].elements[1].positions[0].resources.size(), 1u);
    EXPECT_TRUE(cost_data().estimates[0].modified);
    EXPECT_EQ(w->tab_koss->Tabs.Strings(0), "Gmina A *");
}

// The estimate file keeps no library key of a position: its "Nazwa" is the
// name of the library position it was taken from, found again after the
// file is opened by its catalogue reference and description. A position
// no library position matches has none.
TEST_F(PositionEditor, APositionOpenedFromItsFileShowsItsLibraryName) {
    kosztorysy& c = cost_data();
    w->LoadKnrFile(library);
    koszt_pozycja* taken = nullptr;
    for (int i = 0; i < w->lb_knrs->Items().Count(); ++i)
        if (w->library_position(i)->key == "K1") taken = w->library_position(i);
    ASSERT_NE(taken, nullptr);
    koszt_pozycja from_library = *taken;
    from_library.ilosc = 12;
    koszt_pozycja own = position("Własna"_cp, "KNR", "9-99", 3);
    c.estimates.resize(1);
    c.estimates[0].elements.resize(1);
    c.estimates[0].elements[0].positions = {from_library, own};
    w->tabs_odswiez(0);
    const std::string a = home.file("a.kst");
    ui().choose_file(a);
    w->a_CalcSave->Execute();
    ASSERT_TRUE(FileExists(a));
    // Opened again, as in a new run.
    c.estimates.clear();
    ui().choose_files({a});
    w->a_CalcOpen->Execute();
    ASSERT_EQ(c.estimates.size(), 1u);
    ASSERT_EQ(c.estimates[0].elements.at(0).positions.size(), 2u);
    w->utworz_drzewo();
    w->tv_koszt->FullExpand();
    for (const int p : {0, 1}) {
        SCOPED_TRACE(p);
        select_position(0, p);
        std::string name = "?";
        ui().on_modal("TtKosztorysPoz", [&](TForm&) {
            name = cell(1);
            user::click(e()->b_Cancel);
        });
        w->a_ItemEdit->Execute();
        EXPECT_EQ(name, p == 0 ? "K1" : "");
    }
    EXPECT_FALSE(c.estimates[0].modified);
}
