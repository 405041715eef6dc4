// The estimate window: tab captions, the tree's numbering, the insert from
// the library with its prompt and question, copy and paste, moving a
// position by dragging, deleting, the closing question, the whole-estimate
// commands and the library list.
#include <gtest/gtest.h>

#include "costing/cost_fixture.h"
#include "costing/costing_state.h"
#include "costing/estimate_calc.h"
#include "costing/estimate_edit.h"
#include "forms/dodaj_mat.h"
#include "forms/kosztorys.h"
#include "forms/rys1.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/ini.h"

namespace {

// Fixture for the estimate window's tests. It writes a small position library, points the costing
// state at it, seeds the estimates, calculates them and builds the expanded tree, so each test
// starts from a priced estimate shown on tab 0. The library holds K1 with catalogue fields and one
// resource line, K2 with a parameter named "głębokość", and K3, which is only an alias of K1 and
// is hidden in the list by default.
class EstimateWindow : public CostTest {
protected:
    EstimateWindow() {
        library = home.file("knrw.ini");
        // The ini text uses CR LF line ends, and the `_cp` literals carry the Polish letters in
        // the program's code page.
        write_file(library,
                   "[K1]\r\nopis=Wykop koparką\r\nkat_nazwa=KNR\r\nkat_nr=2-01\r\nkat_tab=218\r\nkat_jedn=60\r\n"_cp
                   "1=r¤0,5¤1\r\n"_cp
                   "[K2]\r\nopis=Zasypka\r\nkat_nazwa=KNNR\r\nkat_nr=1\r\nkat_tab=301\r\npar1=głębokość\r\n"_cp
                   "[K3]\r\nalias=K1\r\n"_cp);
        // This is set before seed() and the calculation, so both run with the library file already
        // in place.
        cost_data().library_file = library;
        // The tests rely on the seeded data: estimate 0 is "Gmina A", with element "Roboty ziemne"
        // holding Wykop and Rura and element "Kanał" holding one keyless position, and estimate 1
        // is "Gmina B".
        seed();
        // As the window always has them: calculated.
        koszt_przelicz();
        w = tKosztorys;
        // Its argument is the tab to select. As TabCaptionsCarryTheirMarksOnce shows, that also
        // becomes the current estimate.
        w->tabs_odswiez(0);
        // Tests that reseed call build_tree again, because the tree is made from the data and is
        // not kept in step with it.
        build_tree();
    }
    // The tree is fully expanded so that every position has a row on screen. The drag tests aim at
    // those rows through DisplayRect.
    void build_tree() {
        w->utworz_drzewo();
        w->tv_koszt->FullExpand();
    }
    std::string library;
    TtKosztorys* w = nullptr;

    // The tree's texts in display order: each element, then its positions, then the next element.
    // For the seed this gives "1. Roboty ziemne.", "1. Wykop", "2. Rura", "2. Kanał.", "3. Kanał".
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (TTreeNode* n = w->tv_koszt->Items().GetFirstNode(); n; n = n->GetNext()) out.push_back(n->Text());
        return out;
    }
    // Finds a node by index. It walks the top-level siblings to the element, then takes the
    // element's child at `position`. A negative position returns the element itself, and both
    // indices must name existing items.
    TTreeNode* node(int element, int position = -1) const {
        TTreeNode* e = w->tv_koszt->Items().GetFirstNode();
        for (int i = 0; i < element; ++i) e = e->getNextSibling();
        return position < 0 ? e : e->Item(position);
    }
    // Setting the selection runs the window's own change handling, which is why selected_item and
    // the description labels follow it.
    void select(int element, int position = -1) { w->tv_koszt->SetSelected(node(element, position)); }
    // Reads from the current estimate, so it follows a tab switch rather than always reading
    // estimate 0.
    const koszt_element& shown_element(int e) const {
        return cost_data().estimates.at(cost_data().current_estimate).elements.at(e);
    }
    // Chooses a library key in the list and answers the quantity prompt.
    void choose(const std::string& key) {
        // Reloads the library on each call, so the list matches the file even after a test
        // rewrites it.
        w->LoadKnrFile(library);
        // Selects the list row whose library position has this key. A key that is hidden, such as
        // the alias K3, or a key that is absent leaves the item index unchanged.
        for (int i = 0; i < w->lb_knrs->Items().Count(); ++i)
            if (w->library_position(i)->key == key) w->lb_knrs->SetItemIndex(i);
    }
    // Queues a handler for the next TtAdd dialog. It enters the texts as typed, with comma
    // decimals, and presses OK. For example, "2,5" comes back as a quantity of 2.5.
    void prompt(const std::string& quantity, const std::string& parameter = "0") {
        ui().on_modal("TtAdd", [=](TForm& f) {
            auto& a = static_cast<TtAdd&>(f);
            a.e_ilosc->SetText(quantity);
            a.e_par1->SetText(parameter);
            a.SetModalResult(mrOk);
        });
    }
};

}  // namespace

// Caption rules. An empty investor gives "Kosztorys" plus the tab's number, a modified estimate
// adds " *", and a negative sign adds the "[-] " prefix. A mark already present in the investor is
// not added again, so "Gmina*" when modified and "[-] Gmina" when negative stay as they are.
TEST_F(EstimateWindow, TabCaptionsCarryTheirMarksOnce) {
    struct Case {
        std::string investor;
        bool modified;
        int sign;
        std::string caption;
    };
    const std::vector<Case> cases = {
        {"", false, 1, "Kosztorys1"},  {"", true, 1, "Kosztorys2 *"},         {"", true, -1, "[-] Kosztorys3 *"},
        {"Gmina*", true, 1, "Gmina*"}, {"[-] Gmina", false, -1, "[-] Gmina"}, {"Gmina", false, 1, "Gmina"},
    };
    kosztorysy& c = cost_data();
    c.estimates.clear();
    for (const Case& k : cases) {
        kosztorys e;
        e.title.inwestor = k.investor;
        e.modified = k.modified;
        e.sign = static_cast<int8_t>(k.sign);
        c.estimates.push_back(e);
    }
    w->tabs_odswiez(2);
    ASSERT_EQ(w->tab_koss->Tabs.Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w->tab_koss->Tabs.Strings(i), cases[static_cast<std::size_t>(i)].caption) << i;
    EXPECT_EQ(c.current_estimate, 2);
    // Past the end: the last tab.
    w->tabs_odswiez(6);
    EXPECT_EQ(w->tab_koss->tab_index(), 5);
    EXPECT_EQ(c.current_estimate, 5);
    // With no estimates at all, one placeholder tab of three spaces stays.
    c.estimates.clear();
    w->tabs_odswiez(0);
    ASSERT_EQ(w->tab_koss->Tabs.Count(), 1);
    EXPECT_EQ(w->tab_koss->Tabs.Strings(0), "   ");
}

// With continuous numbering, positions count through the whole estimate, so Kanał is 3 after Wykop
// 1 and Rura 2. With the option off, a refresh restarts the count in each element, and Kanał
// becomes 1. Element texts end with a dot and position texts do not.
TEST_F(EstimateWindow, PositionsAreNumberedThroughTheEstimateWhenBuiltAndPerElementAfterARefresh) {
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"1. Roboty ziemne.", "1. Wykop", "2. Rura", "2. Kanał."_cp, "3. Kanał"_cp}));
    cost_data().ContinuousPosNumbering = false;
    w->odswiez_drzewo();
    EXPECT_EQ(texts()[4], "1. Kanał"_cp);
    cost_data().ContinuousPosNumbering = true;
    w->odswiez_drzewo();
    EXPECT_EQ(texts()[4], "3. Kanał"_cp);
}

// The description's colour follows the quantity: black for 3, red for 0, blue for a negative
// quantity. A negative quantity also puts "[m]" before "Obmiar:".
TEST_F(EstimateWindow, TheSelectionShowsThePositionsAmountsInTheColourOfItsQuantity) {
    koszt_przelicz();
    select(0, 1);
    EXPECT_EQ(cost_data().selected_item.element, 0);
    EXPECT_EQ(cost_data().selected_item.position, 1);
    EXPECT_TRUE(w->l_Descr->Caption().starts_with("Obmiar: 3.00 ")) << w->l_Descr->Caption();
    EXPECT_NE(w->l_Descr->Caption().find("[KNR]"), std::string::npos) << w->l_Descr->Caption();
    EXPECT_EQ(w->l_Descr->Font().Color, clBlack);
    EXPECT_TRUE(w->l_Sum->Caption().starts_with("Wartość netto z narz.: "_cp));
    cost_data().estimates[0].elements[0].positions[1].ilosc = 0;
    // The handler is called directly because editing the data does not refresh the labels.
    w->tv_kosztChange(w->tv_koszt, nullptr);
    EXPECT_EQ(w->l_Descr->Font().Color, clRed);
    cost_data().estimates[0].elements[0].positions[1].ilosc = -1;
    cost_data().estimates[0].elements[0].positions[1].values.wart_netto = 500;
    w->tv_kosztChange(w->tv_koszt, nullptr);
    EXPECT_EQ(w->l_Descr->Font().Color, clBlue);
    EXPECT_TRUE(w->l_Descr->Caption().starts_with("[m] Obmiar:")) << w->l_Descr->Caption();
    // Selecting an element shows the element's total but leaves selected_item.position at the last
    // position chosen.
    select(1);
    EXPECT_TRUE(w->l_Descr->Caption().starts_with("Wartość elementu netto z narz.: "_cp));
    EXPECT_EQ(cost_data().selected_item.position, 1);
}

// The total line counts what the estimate leaves unpriced: none in the
// seed estimate, whose positions are all priced; a bill line its
// generation left without a position and the position "Rura" with its
// resources at no price make 2.
TEST_F(EstimateWindow, TheTotalLineCountsWhatTheEstimateLeavesUnpriced) {
    // The total line gains its "pominięte" part only when something is left unpriced.
    koszt_przelicz();
    select(0, 1);
    EXPECT_EQ(w->l_Sum->Caption().find("; pominięte"_cp), std::string::npos) << w->l_Sum->Caption();
    kosztorys& k = cost_data().estimates[0];
    // One bill line left without a position: the first of the 2 counted.
    k.left_out = {left_out_line{"piasek", 10.8, 60}};
    // Both price and price_min are cleared on every resource of Rura, making it the second of the
    // 2.
    for (koszt_material& r : k.elements[0].positions[1].resources) r.price = r.price_min = 0;
    koszt_przelicz();
    w->tv_kosztChange(w->tv_koszt, nullptr);
    EXPECT_TRUE(w->l_Sum->Caption().ends_with("; pominięte lub wycenione na 0: 2"_cp)) << w->l_Sum->Caption();
}

// Where an insert lands depends on the selection. On the element's last position the window asks:
// Yes inserts after it (index 2) and No inserts before it (index 1). On an earlier position it
// inserts before that position without asking (index 0). On an element it inserts at the start
// (index 0).
TEST_F(EstimateWindow, InsertFromTheLibraryAsksAtTheLastPositionAndTakesThePromptsNumbers) {
    struct Case {
        int element, position;
        int answer;  // 0: no question
        int expected_index;
    };
    for (const Case& k : {Case{0, 1, IDYES, 2}, Case{0, 1, IDNO, 1}, Case{0, 0, 0, 0}, Case{1, -1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << k.element << "/" << k.position << "/" << k.answer);
        // Each case reseeds and rebuilds, so earlier insertions do not shift the indices.
        seed();
        build_tree();
        choose("K2");
        select(k.element, k.position);
        prompt("2,5", "1,5");
        // An answer is queued only when a question is expected. A zero answer means no question is
        // queued.
        if (k.answer) ui().answer(k.answer);
        w->lb_knrsDblClick(w->lb_knrs);
        const koszt_pozycja& p = shown_element(k.element).positions.at(static_cast<std::size_t>(k.expected_index));
        EXPECT_EQ(p.key, "K2");
        EXPECT_EQ(p.opis, "Zasypka");
        EXPECT_DOUBLE_EQ(p.ilosc, 2.5);
        EXPECT_DOUBLE_EQ(p.par1_value, 1.5);
        EXPECT_EQ(w->tv_koszt->Selected(), node(k.element, k.expected_index));
        // The element's node gained a child too, so the tree was updated together with the data.
        EXPECT_EQ(node(k.element)->Count(), static_cast<int>(shown_element(k.element).positions.size()));
        EXPECT_TRUE(cost_data().estimates[0].modified);
    }
}

// Cancelling the quantity prompt leaves element "Kanał" with its one position, in the data and in
// the tree.
TEST_F(EstimateWindow, ACancelledPromptInsertsNothing) {
    choose("K1");
    select(1);
    ui().on_modal("TtAdd", [](TForm& f) { f.SetModalResult(mrCancel); });
    w->lb_knrsDblClick(w->lb_knrs);
    EXPECT_EQ(shown_element(1).positions.size(), 1u);
    EXPECT_EQ(node(1)->Count(), 1);
}

// K1 has no parameter, so its prompt hides the parameter line. K2's prompt shows it, labelled with
// the library's name for the parameter. Both prompts start with quantity "1".
TEST_F(EstimateWindow, ThePromptShowsTheParameterLineOnlyForAPositionWithOne) {
    for (const auto& [key, shown] : {std::pair{"K1", false}, std::pair{"K2", true}}) {
        choose(key);
        select(1);
        bool parameter = false;
        std::string label, quantity, description;
        int description_width = 0;
        ui().on_modal("TtAdd", [&](TForm& f) {
            auto& a = static_cast<TtAdd&>(f);
            parameter = a.e_par1->Visible() && a.l_Parameter->Visible();
            label = a.l_Parameter->Caption();
            quantity = a.e_ilosc->Text();
            description = a.l_KnrDescription->Caption();
            description_width = a.l_KnrDescription->Width();
        });
        w->lb_knrsDblClick(w->lb_knrs);
        EXPECT_EQ(parameter, shown) << key;
        EXPECT_EQ(quantity, "1");
        // The description wraps across the prompt's width.
        EXPECT_FALSE(description.empty());
        EXPECT_EQ(description_width, 374);
        if (shown) {
            EXPECT_EQ(label, "głębokość"_cp);
        }
    }
}

// Copying a position enables paste. Copying an element then disables it, so the later paste adds
// nothing and the popup's paste item is off.
TEST_F(EstimateWindow, CopyingAnElementLeavesNothingToPaste) {
    select(0, 0);
    w->a_ItemCopy->Execute();
    EXPECT_TRUE(costing().paste_available);
    select(0);
    w->a_ItemCopy->Execute();
    EXPECT_FALSE(costing().paste_available);
    w->a_ItemPaste->Execute();
    EXPECT_EQ(shown_element(0).positions.size(), 2u);
    // The popup's handler is what sets the menu items' enabled state, so it is run before the
    // check.
    w->pm_tvCalcPopupPopup(nullptr);
    EXPECT_FALSE(w->mi_tvItemPaste->Enabled());
}

// The copied "Kanał" has no key, so the paste keeps its two resources. Pasting onto an element
// puts it first, and the tree renumbers it as 1.
TEST_F(EstimateWindow, PasteRebuildsAKeyedPositionAndKeepsAKeylessOnesResources) {
    select(1, 0);  // "Kanał", without key, with its resources
    w->a_ItemCopy->Execute();
    select(0);
    w->a_ItemPaste->Execute();
    ASSERT_EQ(shown_element(0).positions.size(), 3u);
    EXPECT_EQ(shown_element(0).positions[0].opis, "Kanał"_cp);
    EXPECT_EQ(shown_element(0).positions[0].resources.size(), 2u);
    EXPECT_EQ(node(0, 0)->Text(), "1. Kanał"_cp);
}

// The dragged position gets a key and edited values. After the move it still has the price 777 and
// the fixed net value 12345, so a drag moves the record as it is. The clipboard is preset to show
// that a drag neither uses it nor replaces it.
TEST_F(EstimateWindow, ADraggedKeyedPositionKeepsItsEditedRecordAndTheCopyBufferStays) {
    koszt_pozycja& dragged = cost_data().estimates[0].elements[0].positions[0];
    dragged.key = "K1";
    dragged.resources[0].price = 777;
    dragged.values.wart_netto = 12345;
    costing().clipboard = cost_position("bufor", "", "", 1);
    costing().paste_available = true;
    const koszt_pozycja before = dragged;
    select(0, 0);
    // Onto the element "Kanał": first into it.
    const TRect target = node(1)->DisplayRect();
    // The drop lands in the middle of the element row, 4 pixels from the tree's left edge.
    EXPECT_TRUE(user::drag(w->tv_koszt, w->tv_koszt, 4, (target.Top + target.Bottom) / 2));
    ASSERT_EQ(shown_element(1).positions.size(), 2u);
    const koszt_pozycja& moved = shown_element(1).positions[0];
    EXPECT_EQ(moved.key, "K1");
    EXPECT_EQ(moved.resources.size(), before.resources.size());
    EXPECT_EQ(moved.resources[0].price, 777u);
    EXPECT_EQ(moved.values.wart_netto, 12345);
    EXPECT_EQ(shown_element(0).positions.size(), 1u);
    EXPECT_EQ(costing().clipboard.opis, "bufor");
    EXPECT_TRUE(costing().paste_available);
    EXPECT_TRUE(cost_data().estimates[0].modified);
    EXPECT_EQ(w->tv_koszt->Selected(), node(1, 0));
    EXPECT_EQ(node(0)->Count(), 1);
    EXPECT_EQ(node(1)->Count(), 2);
}

// Wykop is dropped on the top edge of Rura, the element's last position. That asks, and Yes puts
// Wykop after Rura.
TEST_F(EstimateWindow, ADropOnTheLastPositionAsksAndOnItselfChangesNothing) {
    select(0, 0);
    TRect target = node(0, 1)->DisplayRect();
    ui().answer(IDYES);
    user::drag(w->tv_koszt, w->tv_koszt, 4, target.Top + 2);
    EXPECT_EQ(shown_element(0).positions[0].opis, "Rura");
    EXPECT_EQ(shown_element(0).positions[1].opis, "Wykop");
    // The mark is cleared so that the next check shows a drop onto itself changes nothing.
    cost_data().estimates[0].modified = false;
    select(0, 1);
    target = node(0, 1)->DisplayRect();
    user::drag(w->tv_koszt, w->tv_koszt, 4, target.Top + 2);
    EXPECT_EQ(shown_element(0).positions[1].opis, "Wykop");
    EXPECT_FALSE(cost_data().estimates[0].modified);
    // An element is not dragged; below the last item nothing takes it.
    select(1);
    // Dragging an element is refused. With a position selected, a point at 16 x 40 = 640 pixels is
    // below every row and is refused too.
    EXPECT_FALSE(user::drag_over(w->tv_koszt, w->tv_koszt, 4, target.Top + 2));
    select(0, 0);
    EXPECT_FALSE(user::drag_over(w->tv_koszt, w->tv_koszt, 4, 16 * 40));
}

// Delete asks first, and No keeps the position. The question quotes the item's tree text. After a
// delete, the preceding item is selected: the emptied element, and after the element's own delete,
// the last position of the element before it.
TEST_F(EstimateWindow, DeleteAsksWithTheItemsTextAndSelectsThePrecedingItem) {
    select(1, 0);
    ui().answer(IDNO);
    w->a_ItemDelete->Execute();
    EXPECT_EQ(shown_element(1).positions.size(), 1u);
    ui().answer(IDYES);
    w->a_ItemDelete->Execute();
    EXPECT_EQ(ui().boxes.back().text, "Czy napewno usunąć: \r\"3. Kanał\"?"_cp);
    EXPECT_TRUE(shown_element(1).positions.empty());
    EXPECT_EQ(w->tv_koszt->Selected(), node(1));
    ui().answer(IDYES);
    w->a_ElemDelete->Execute();
    EXPECT_EQ(cost_data().estimates[0].elements.size(), 1u);
    EXPECT_EQ(w->tv_koszt->Selected(), node(0, 1));
}

// Cut asks before it removes the position. The Yes answer moves Rura into the buffer and out of
// the element.
TEST_F(EstimateWindow, CutMovesAPositionIntoTheBuffer) {
    select(0, 1);
    ui().answer(IDYES);
    w->a_ItemCut->Execute();
    EXPECT_EQ(costing().clipboard.opis, "Rura");
    EXPECT_EQ(shown_element(0).positions.size(), 1u);
}

// A new element always goes at the end, whatever is selected. It is named "ELEMENT", numbered in
// turn and selected.
TEST_F(EstimateWindow, AnElementIsAddedAtTheEnd) {
    select(0, 1);
    w->a_ElemAdd->Execute();
    ASSERT_EQ(cost_data().estimates[0].elements.size(), 3u);
    EXPECT_EQ(cost_data().estimates[0].elements[2].opis, "ELEMENT");
    EXPECT_EQ(node(2)->Text(), "3. ELEMENT.");
    EXPECT_EQ(w->tv_koszt->Selected(), node(2));
}

// Two modified estimates bring one question only. The estimate without a file name gets a save
// dialog and is saved as a.kst, while the one with b.kst is written there without a dialog. Both
// lose their mark.
TEST_F(EstimateWindow, ClosingWithTwoModifiedEstimatesAsksOnceAndWritesBoth) {
    kosztorysy& c = cost_data();
    c.estimates[0].modified = true;
    c.estimates[1].modified = true;
    c.estimates[1].file_name = home.file("b.kst");
    ui().answer(IDYES);
    ui().choose_file(home.file("a.kst"));
    tKosztorys->Show();
    tKosztorys->Close();
    std::size_t questions = 0;
    for (const auto& b : ui().boxes)
        if (b.text == "Istnieją niezapisane kosztorysy.\rZapisać je?"_cp) ++questions;
    EXPECT_EQ(questions, 1u);
    EXPECT_EQ(ui().file_dialogs.size(), 1u);
    EXPECT_TRUE(FileExists(home.file("a.kst")));
    EXPECT_TRUE(FileExists(home.file("b.kst")));
    EXPECT_FALSE(c.estimates[0].modified);
    EXPECT_FALSE(c.estimates[1].modified);
}

// No closes without saving: no dialog, and the mark stays.
TEST_F(EstimateWindow, ClosingAnsweredNoKeepsTheEstimatesModified) {
    cost_data().estimates[0].modified = true;
    ui().answer(IDNO);
    tKosztorys->Show();
    tKosztorys->Close();
    EXPECT_TRUE(cost_data().estimates[0].modified);
    EXPECT_TRUE(ui().file_dialogs.empty());
}

// Closing tab 1 selects the estimate before it. Closing the last one leaves the placeholder tab.
TEST_F(EstimateWindow, ClosingAnEstimateSelectsTheOneBefore) {
    w->tabs_odswiez(1);
    w->tab_koss_Change(w->tab_koss);
    w->a_CalcClose->Execute();
    ASSERT_EQ(cost_data().estimates.size(), 1u);
    EXPECT_EQ(cost_data().current_estimate, 0);
    EXPECT_EQ(w->tab_koss->Tabs.Count(), 1);
    EXPECT_EQ(texts().front(), "1. Roboty ziemne.");
    w->a_CalcClose->Execute();
    EXPECT_TRUE(cost_data().estimates.empty());
    EXPECT_EQ(w->tab_koss->Tabs.Strings(0), "   ");
}

// An estimate whose labour is priced at nothing says so in the warnings
// list: the estimate and how many such positions, the entry leading to its
// tab and the first one's tree item (a position with a fixed net price is
// not priced by its resources and does not count). A price given takes
// the entry away, and so does closing every estimate.
TEST_F(EstimateWindow, LabourPricedAtNothingIsListedWithTheWarnings) {
    // Keeps only the 'z' warnings and joins each warning's title, message and two indices, so that
    // whole entries can be compared.
    auto listed = [] {
        std::vector<std::string> out;
        for (const error_spec& e : model().warnings)
            if (e.kind == 'z') out.push_back(Format("%s | %s | %d | %d", {e.title, e.message, e.first, e.second}));
        return out;
    };
    kosztorysy& c = cost_data();
    // A: "Kanał" (tree item 4: E1, Wykop, Rura, E2, Kanał) and "Wykop"
    // with a fixed net price; B: its only position (item 1).
    c.estimates[0].elements[1].positions[0].resources[0].price = 0;
    c.estimates[0].elements[0].positions[0].resources[0].price = 0;
    c.estimates[0].elements[0].positions[0].values.wart_netto = 10000;
    c.estimates[1].elements[0].positions[0].resources[0].price = 0;
    // The warnings are made during the recalculation, so each price change is followed by
    // przelicz.
    w->przelicz();
    EXPECT_EQ(listed(), (std::vector<std::string>{
                            "robocizna 0,00 zł | Gmina A: robocizna wyceniona na 0,00 zł w pozycjach: 1 | 0 | 4"_cp,
                            "robocizna 0,00 zł | Gmina B: robocizna wyceniona na 0,00 zł w pozycjach: 1 | 1 | 1"_cp}));
    // Pricing B's labour removes its entry and leaves A's.
    c.estimates[1].elements[0].positions[0].resources[0].price = 2350;
    w->przelicz();
    EXPECT_EQ(listed().size(), 1u);
    w->koszt_nowy();
    EXPECT_TRUE(listed().empty());
}

// --- whole estimates ---------------------------------------------------------------------------------

TEST_F(EstimateWindow, ZeroClearsThePricesOnlyWhenAnsweredYes) {
    // Answering No keeps every price.
    koszt_przelicz();
    ui().answer(IDNO);
    w->a_CalcZero->Execute();
    EXPECT_NE(cost_data().estimates[0].totals.netto, 0);
    // A fixed net price is set so that Yes is shown to clear it too. Yes clears values on estimate
    // 0 only; quantity 12.5 and norm 0.337 stay, and estimate 1 keeps its totals.
    cost_data().estimates[0].elements[0].positions[0].values.wart_netto = 1000;
    ui().answer(IDYES);
    w->a_CalcZero->Execute();
    EXPECT_EQ(cost_data().estimates[0].totals.netto, 0);
    EXPECT_DOUBLE_EQ(cost_data().estimates[0].elements[0].positions[0].ilosc, 12.5);
    EXPECT_DOUBLE_EQ(cost_data().estimates[0].elements[0].positions[0].resources[0].norm, 0.337);
    EXPECT_TRUE(cost_data().estimates[0].modified);
    EXPECT_NE(cost_data().estimates[1].totals.netto, 0);
}

// The sign is the estimate's (its file keeps it): each change marks it
// modified.
TEST_F(EstimateWindow, NegativeTwiceIsPositiveAgain) {
    // Each run flips the sign. The tab shows "[-]" and the "*" mark, and a second run brings the
    // sign back to 1 while the estimate stays modified.
    w->a_NegativeValueCalc->Execute();
    EXPECT_EQ(w->tab_koss->Tabs.Strings(0), "[-] Gmina A *");
    // After the menu's handler, the action shows as checked while the sign is negative.
    w->mi_CalcMeasureItem(nullptr);
    EXPECT_TRUE(w->a_NegativeValueCalc->Checked());
    w->a_NegativeValueCalc->Execute();
    EXPECT_EQ(w->tab_koss->Tabs.Strings(0), "Gmina A *");
    EXPECT_EQ(cost_data().estimates[0].sign, 1);
    EXPECT_TRUE(cost_data().estimates[0].modified);
}

// A is positive and B negative. The two alike Wykop positions combine to 10 - 4 = 6, and "Tylko
// B", found only in B, becomes -3. The result is appended as estimate 2, made current, and its
// tree is shown.
TEST_F(EstimateWindow, TheDifferentialSubtractsANegativeEstimate) {
    kosztorysy& c = cost_data();
    c.estimates[0].elements = {cost_element("Roboty", 1)};
    c.estimates[0].elements[0].positions = {cost_position("Wykop", "KNR", "1", 10)};
    c.estimates[1].elements = {cost_element("Roboty", 1)};
    c.estimates[1].elements[0].positions = {cost_position("Wykop", "KNR", "1", 4),
                                            cost_position("Tylko B", "KNR", "2", 3)};
    c.estimates[1].sign = -1;
    w->a_CalcMakeDifferential->Execute();
    ASSERT_EQ(c.estimates.size(), 3u);
    EXPECT_EQ(c.current_estimate, 2);
    const koszt_element& e = c.estimates[2].elements.at(0);
    ASSERT_EQ(e.positions.size(), 2u);
    EXPECT_DOUBLE_EQ(e.positions[0].ilosc, 6);
    EXPECT_DOUBLE_EQ(e.positions[1].ilosc, -3);
    EXPECT_EQ(w->tab_koss->tab_index(), 2);
    EXPECT_EQ(texts().front(), "1. Roboty.");
}

TEST_F(EstimateWindow, PrintingWithoutThePricedTemplateSaysSo) {
    // No priced template exists here, so generuj_wydruk returns false and says so in a message
    // box.
    EXPECT_FALSE(w->generuj_wydruk());
    EXPECT_NE(ui().boxes.back().text.find("Szablon wydruku kosztorysu nie istnieje lub jest pusty:"_cp),
              std::string::npos);
}

// The differential estimate is no file's: it is marked modified, so that
// "Nowy" asks before it drops it.
TEST_F(EstimateWindow, TheDifferentialEstimateIsModifiedAndNewAsksBeforeDroppingIt) {
    // The differential is appended unsaved and marked modified, while the estimates it came from
    // keep their state.
    w->a_CalcMakeDifferential->Execute();
    ASSERT_EQ(cost_data().estimates.size(), 3u);
    EXPECT_TRUE(cost_data().estimates[2].modified);
    EXPECT_FALSE(cost_data().estimates[0].modified);
    // Its title is the first estimate's.
    EXPECT_EQ(w->tab_koss->Tabs.Strings(2), "Gmina A *");
    // Only the differential is modified, so New asks one question. Cancel keeps all three
    // estimates, and No drops them all without saving.
    ui().answer(IDCANCEL);
    w->a_CalcNew->Execute();
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Czy zapisać kosztorys \"Gmina A\"?"_cp);
    EXPECT_EQ(cost_data().estimates.size(), 3u);
    ui().answer(IDNO);
    w->a_CalcNew->Execute();
    EXPECT_TRUE(cost_data().estimates.empty());
}

// Closing the window with an unsaved estimate asks Tak/Nie/Anuluj: Anuluj
// keeps the window open and the estimate as it was; Nie then closes it.
TEST_F(EstimateWindow, ClosingTheWindowWithUnsavedEstimatesCanBeCancelled) {
    // Two modal handlers, one for each showing, each closing the window. The first close is
    // answered Cancel and keeps it open; the second is answered No and closes it. The unsaved
    // estimate keeps its mark and its bytes.
    cost_data().estimates[1].modified = true;
    const kosztorysy before = cost_data();
    int shown = 0;
    for (int i = 0; i < 2; ++i)
        ui().on_modal("TtKosztorys", [&](TForm& f) {
            ++shown;
            user::close(static_cast<TtKosztorys*>(&f));
        });
    ui().answer(IDCANCEL);
    ui().answer(IDNO);
    w->ShowModal();
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(ui().boxes.size(), 2u);
    EXPECT_EQ(ui().boxes[0].text, "Istnieją niezapisane kosztorysy.\rZapisać je?"_cp);
    EXPECT_EQ(ui().boxes[0].buttons(), static_cast<unsigned>(MB_YESNOCANCEL));
    EXPECT_TRUE(ui().file_dialogs.empty());
    ASSERT_EQ(cost_data().estimates.size(), 2u);
    EXPECT_TRUE(cost_data().estimates[1].modified);
    EXPECT_EQ(estimate_save_bytes(cost_data().estimates[1]), estimate_save_bytes(before.estimates[1]));
}

// A file open on a tab is not opened on a second one: the tab that holds
// it is shown, with a note. Another estimate is not saved over it.
TEST_F(EstimateWindow, AFileOpenOnATabIsShownThereAndNotSavedOverFromAnother) {
    // Estimate 0 is saved as a.kst. Opening a.kst from tab 1 then shows tab 0 with a note and
    // opens no third estimate.
    const std::string a = home.file("a.kst");
    ui().choose_file(a);
    w->a_CalcSave->Execute();
    const std::string saved = read_file(a);
    w->tabs_odswiez(1);
    w->tab_koss_Change(w->tab_koss);
    ui().choose_files({a});
    w->a_CalcOpen->Execute();
    ASSERT_EQ(cost_data().estimates.size(), 2u);
    EXPECT_EQ(cost_data().current_estimate, 0);
    EXPECT_EQ(w->tab_koss->tab_index(), 0);
    EXPECT_EQ(ui().boxes.back().text, "Kosztorys " + a + " jest już otwarty na zakładce \"Gmina A\"."_cp);

    w->tabs_odswiez(1);
    w->tab_koss_Change(w->tab_koss);
    cost_data().estimates[1].modified = true;
    ui().choose_file(a);
    // Saving estimate 1 as a.kst is refused. It gets no file name, keeps its mark, and a.kst keeps
    // estimate 0's bytes.
    w->a_CalcSaveAs->Execute();
    EXPECT_EQ(ui().boxes.back().text,
              "Plik " + a + " jest otwarty na zakładce \"Gmina A\".\rKosztorys nie został zapisany."_cp);
    EXPECT_TRUE(cost_data().estimates[1].file_name.empty());
    EXPECT_TRUE(cost_data().estimates[1].modified);
    EXPECT_EQ(read_file(a), saved);
}

// --- the library list ---------------------------------------------------------------------------------

TEST_F(EstimateWindow, TheLibraryListSearchesDescriptionThenReferenceAndHidesAliases) {
    // Three library positions load, and the alias is listed only while "show aliases" is on.
    w->LoadKnrFile(library);
    ASSERT_EQ(cost_data().position_library.size(), 3u);
    EXPECT_EQ(w->lb_knrs->Items().Count(), 2);  // the alias hidden
    w->mi_ShowAliasesClick(nullptr);
    EXPECT_EQ(w->lb_knrs->Items().Count(), 3);
    w->mi_ShowAliasesClick(nullptr);
    // Search ignores case and matches the description first. When the description does not match,
    // it matches the reference text.
    w->e_search->SetText("ZASYP");
    ASSERT_EQ(w->lb_knrs->Items().Count(), 1);
    EXPECT_EQ(w->library_position(0)->key, "K2");
    w->e_search->SetText("0218");  // only in "KNR 2-01 0218-..."
    ASSERT_EQ(w->lb_knrs->Items().Count(), 1);
    EXPECT_EQ(w->library_position(0)->key, "K1");
    // The search is cleared so the list is full again.
    w->e_search->SetText("");
}

TEST_F(EstimateWindow, TwelveLibraryPositionsListInTheTextOrderOfTheirIndices) {
    std::string text;
    // Sections P00 to P11, where "%.2d" pads each index to two digits.
    for (int i = 0; i < 12; ++i) text += Format("[P%.2d]\r\nopis=Pozycja %d\r\n", {i, i});
    write_file(library, text);
    w->LoadKnrFile(library);
    std::vector<std::string> keys;
    for (int i = 0; i < w->lb_knrs->Items().Count(); ++i) keys.push_back(w->lb_knrs->Items().Strings(i));
    // The list holds the indices as strings sorted as text, so "10=" and "11=" come before "2=".
    EXPECT_EQ(keys,
              (std::vector<std::string>{"0=", "1=", "10=", "11=", "2=", "3=", "4=", "5=", "6=", "7=", "8=", "9="}));
}

TEST_F(EstimateWindow, DeletingTheLastLibraryEntrySelectsTheNewLastAndTheOnlyOneEmptiesTheList) {
    w->LoadKnrFile(library);
    // With the list focused, Delete removes a library entry from the ini file, not an estimate
    // position.
    w->SetActiveControl(w->lb_knrs);
    // Index 1 is the last row, because the alias is hidden.
    w->lb_knrs->SetItemIndex(1);
    ui().answer(IDYES);
    w->a_ItemDelete->Execute();
    EXPECT_FALSE(IniFile(library).SectionExists("K2"));
    ASSERT_EQ(w->lb_knrs->Items().Count(), 1);
    EXPECT_EQ(w->lb_knrs->ItemIndex(), 0);
    ui().answer(IDYES);
    w->a_ItemDelete->Execute();
    EXPECT_EQ(w->lb_knrs->Items().Count(), 0);
    EXPECT_EQ(shown_element(0).positions.size(), 2u);  // the estimate untouched
}

// A file that does not exist leaves the library loaded before and its list as they were.
TEST_F(EstimateWindow, AMissingLibraryFileKeepsTheList) {
    w->LoadKnrFile(library);
    w->LoadKnrFile(home.file("brak.ini"));
    EXPECT_EQ(cost_data().position_library.size(), 3u);
    EXPECT_EQ(w->lb_knrs->Items().Count(), 2);
}
