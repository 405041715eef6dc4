// The catalogue window and the resource dialog driven as a user: search
// modes, the two-price summary line and its question, deleting several rows
// of a list sorted by name, a refused index, the caption's file name and
// "*" with the close question, choosing resources for the position editor,
// and the price copies both ways.
#include <gtest/gtest.h>

#include <algorithm>

#include "costing/cost_fixture.h"
#include "costing/costing_state.h"
#include "forms/kosztorys.h"
#include "forms/kosztorys_poz.h"
#include "forms/material_prop.h"
#include "forms/materials.h"
#include "platform/headless.h"
#include "platform/input.h"

namespace {

class CatalogueWindow : public CostTest {
protected:
    CatalogueWindow() {
        // Five entries whose indexes share leading digits (1, 102, 1021, 2, 210), so searching
        // from the start and searching anywhere give different lists. Entry 1021 has price 0 for
        // the zero-price filter and the red font. Their order here is the catalogue order that
        // breaks ties in the list.
        cost_data().rms_catalogue = {resource('r', 1, "Robotnik", 149, 2350), resource('m', 102, "Żwir"_cp, 60, 4000),
                                     resource('m', 210, "Piasek", 60, 1290), resource('s', 2, "Koparka", 148, 14500),
                                     resource('m', 1021, "Rura PVC", 40, 0)};
        // Starts unchanged, so each test that expects the flag proves the window set it.
        cost_data().rms_catalogue_changed = false;
        // Its file name is what the first tab's caption shows, as in "Katalog [baza.rms]".
        cost_data().rms_catalogue_file = home.file("baza.rms");
    }
    TtMaterials* m() { return tMaterials; }
    TtMaterialProp* p() { return tMaterialProp; }

    // The column of the listed rows, top to bottom.
    std::vector<std::string> column(int col) {
        // Row 0 of the grid is the header, so listed rows start at 1.
        std::vector<std::string> out;
        // When the window flags its list as empty, whatever rows the grid still holds are not
        // counted, so a search that finds nothing gives {}.
        if (m()->empty_list) return out;
        for (int row = 1; row < m()->sag_mats->RowCount(); ++row) out.push_back(m()->sag_mats->Cells(col, row));
        return out;
    }
    // The catalogue window shown modally on a tab, `inside` run in it, then
    // closed by OK.
    void in_window(int tab, const std::function<void()>& inside) {
        // The handler runs once the window is modal. It clicks OK only if `inside` left the window
        // open with no result, so a test that closed the window itself is not clicked a second
        // time.
        ui().on_modal("TtMaterials", [&](TForm&) {
            inside();
            if (m()->Visible() && m()->ModalResult() == mrNone) user::click(m()->b_OK);
        });
        // The tab is set before ShowModal so the window opens on it. Tab 0 is the catalogue; tab 1
        // lists the resources that the estimates use, with kind and index in columns 0 and 1.
        m()->tc_CatCal->SetTabIndex(tab);
        m()->ShowModal();
    }
    void select_rows(int first, int last) {
        user::click_cell(m()->sag_mats, 1, first);
        // A Shift click on the second row extends the selection from the first row, so every row
        // in between is selected too.
        if (last != first) user::click_cell(m()->sag_mats, 1, last, ssShift);
    }
    int row_of(const std::string& index) {
        const std::vector<std::string> ids = column(1);
        // Gives the position in the list plus 1 for the header row. An index that is not listed
        // gives one past the last row.
        return static_cast<int>(std::find(ids.begin(), ids.end(), index) - ids.begin()) + 1;
    }
};

TEST_F(CatalogueWindow, SearchModesFindByIndexOrNameFromTheStartOrAnywhere) {
    struct Case {
        int in;    // 0 Auto, 1 Indeks, 2 Nazwa
        int wide;  // 0 na początku, 1 wszędzie
        std::string text;
        std::vector<std::string> ids;
    };
    const std::vector<Case> cases = {
        // Listed by kind ("Typ"), materials first, then in catalogue order.
        {0, 1, "1", {"102", "210", "1021", "1"}},  // a digit first: the index
        {0, 0, "1", {"102", "1021", "1"}},
        {0, 1, "ar", {"2"}},         // else the name
        {0, 1, "ŻWIR"_cp, {"102"}},  // letter case folded by the code page
        {0, 0, "p", {"210"}},
        {1, 1, "2", {"102", "210", "1021", "2"}},
        {2, 1, "1", {}},
        {2, 1, "rura", {"1021"}},
        {0, 1, "", {"102", "210", "1021", "1", "2"}},
    };
    // All cases run in one session, so each case sets both radio groups and the text again rather
    // than relying on defaults. With an empty text the list is 102, 210, 1021, then 1 (kind r),
    // then 2 (kind s). A filter only removes rows from that order.
    in_window(0, [&] {
        for (const Case& c : cases) {
            user::choose(m()->rg_SearchIn, c.in);
            user::choose(m()->rg_SearchWide, c.wide);
            user::set_text(m()->e_search, c.text);
            // The streamed values name the failing case.
            EXPECT_EQ(column(1), c.ids) << c.in << " " << c.wide << " " << c.text;
            // The count label must match the rows listed, including 0 for the name search on "1".
            EXPECT_EQ(m()->l_Found->Caption(), "Znaleziono: " + std::to_string(c.ids.size()));
        }
    });
}

TEST_F(CatalogueWindow, FiltersAndOrderOfTheCatalogueTab) {
    in_window(0, [&] {
        // A price of 0 in red, others black.
        EXPECT_EQ(m()->sag_mats->effective_font(4, row_of("1021")).Color, clRed);
        EXPECT_NE(m()->sag_mats->effective_font(4, row_of("210")).Color, clRed);
        // The zero-price box shows only entries costing 0. It is clicked again to clear it before
        // the next check.
        user::click(m()->cb_ZeroPrice);
        EXPECT_EQ(column(1), std::vector<std::string>{"1021"});
        user::click(m()->cb_ZeroPrice);
        // Clearing the materials box hides every 'm' entry, which leaves the labour (1) and the
        // equipment (2).
        user::click(m()->cb_ShowM);
        EXPECT_EQ(column(1), (std::vector<std::string>{"1", "2"}));
        user::click(m()->cb_ShowM);
        user::choose(m()->cb_SortBy, 2);
        EXPECT_EQ(column(2), (std::vector<std::string>{"Koparka", "Piasek", "Robotnik", "Rura PVC", "Żwir"_cp}));
        // Sort choice 1 orders indexes by number. As strings they would read 1, 102, 1021, 2, 210.
        user::choose(m()->cb_SortBy, 1);
        EXPECT_EQ(column(1), (std::vector<std::string>{"1", "2", "102", "210", "1021"}));
        // Entry 1 holds 2350 hundredths and is shown with two decimals and the default '.'
        // separator.
        EXPECT_EQ(column(4)[0], "23.50");
    });
}

TEST_F(CatalogueWindow, SeveralRowsOfAListSortedByNameAreDeleted) {
    in_window(0, [&] {
        user::choose(m()->cb_SortBy, 2);
        // In name order, rows 2 and 3 are Piasek (210) and Robotnik (1). In the catalogue they are
        // entries 2 and 0.
        select_rows(2, 3);  // "Piasek" and "Robotnik"
        m()->a_MaterialDelete->Execute();
        EXPECT_EQ(column(2), (std::vector<std::string>{"Koparka", "Rura PVC", "Żwir"_cp}));
        // Declines the save question that closing a changed catalogue asks.
        ui().answer(IDNO);
    });
    std::vector<uint32_t> ids;
    for (const koszt_material& r : cost_data().rms_catalogue) ids.push_back(r.id);
    // The two catalogue entries removed are the ones shown in the selected rows, not the entries
    // at those row numbers. The rest keep their catalogue order.
    EXPECT_EQ(ids, (std::vector<uint32_t>{102, 2, 1021}));
    EXPECT_TRUE(cost_data().rms_catalogue_changed);
}

TEST_F(CatalogueWindow, ANewEntryWithAnIndexTakenIsRefusedAndTheDialogStays) {
    int tries = 0;
    bool stayed = false;
    in_window(0, [&] {
        // First try: index 102 is already in the catalogue, so OK shows a message and the dialog
        // stays open. The handler then changes only the index and tries again.
        ui().on_modal("TtMaterialProp", [&](TForm&) {
            user::set_text(p()->e_Index, "102");
            user::set_text(p()->e_Name, "Kruszywo");
            user::set_text(p()->e_Price, "12.5");
            user::click(p()->b_OK);
            // Counted once, because the handler runs only when the dialog is first shown, and the
            // refusal does not show it again.
            ++tries;
            stayed = p()->Visible() && p()->ModalResult() == mrNone;
            user::set_text(p()->e_Index, "500");
            user::click(p()->b_OK);
        });
        m()->a_MaterialAdd->Execute();
        // Adding an entry marks the catalogue changed, and the caption gets a "*".
        EXPECT_EQ(m()->tc_CatCal->Tab(0).Text, "Katalog [baza.rms]*");
        ui().answer(IDNO);
    });
    EXPECT_EQ(tries, 1);
    EXPECT_TRUE(stayed);
    ASSERT_FALSE(ui().boxes.empty());
    EXPECT_NE(ui().boxes[0].text.find("już istnieje w katalogu"_cp), std::string::npos);
    const koszt_material& added = cost_data().rms_catalogue.back();
    EXPECT_EQ(added.id, 500u);
    EXPECT_EQ(added.name, "Kruszywo");
    // The price 12.5 is stored as 1250 hundredths.
    EXPECT_EQ(added.price, 1250u);
    // Kind and unit were not typed. They are the values the dialog gives a new entry.
    EXPECT_EQ(added.kind, 'm');
    EXPECT_EQ(added.unit, 20);
}

TEST_F(CatalogueWindow, NewGivesAnEmptyNameAChangeAStarAndClosingAsks) {
    std::vector<std::string> captions;
    in_window(0, [&] {
        // A new catalogue has no file name, so the caption shows empty brackets.
        user::choose_menu(m()->mi_CatalogNew);
        captions.push_back(m()->tc_CatCal->Tab(0).Text);
        ui().on_modal("TtMaterialProp", [&](TForm&) {
            user::set_text(p()->e_Index, "7");
            user::set_text(p()->e_Name, "Beton");
            user::click(p()->b_OK);
        });
        m()->a_MaterialAdd->Execute();
        captions.push_back(m()->tc_CatCal->Tab(0).Text);
        ui().answer(IDNO);
    });
    EXPECT_EQ(captions, (std::vector<std::string>{"Katalog []", "Katalog []*"}));
    // The only message is the save question asked on close. Adding the entry asks nothing.
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Czy zapisać zmiany w katalogu RMS?"_cp);
    // Answering No still closes the window.
    EXPECT_FALSE(m()->Visible());
    // The new catalogue holds just the entry added after it was created.
    EXPECT_EQ(cost_data().rms_catalogue.size(), 1u);
}

TEST_F(CatalogueWindow, AFactorNotAbove0CountsAs1InTheDialogsOk) {
    // A factor of 0 must not multiply the price away.
    cost_data().CorM = 0;
    in_window(0, [&] {
        ui().on_modal("TtMaterialProp", [&](TForm&) {
            user::set_text(p()->e_Price, "5");
            user::click(p()->b_OK);
        });
        // Entry 210 is catalogue entry 2.
        user::click_cell(m()->sag_mats, 1, row_of("210"));
        m()->a_MaterialEdit->Execute();
        ui().answer(IDNO);
    });
    // 5 becomes 500 hundredths, the factor being taken as 1.
    EXPECT_EQ(cost_data().rms_catalogue[2].price, 500u);
    EXPECT_TRUE(cost_data().rms_catalogue_changed);
}

// A price with a thousands sign, typed (the box turns both signs into the
// system's comma: "1,250,00") or pasted, is 1 250,00 zł; "-5" is refused
// with a message and the dialog stays for the user to mend it; a price
// that is ambiguous ("1,250") is refused the same way.
TEST_F(CatalogueWindow, APriceTypedOrPastedAsAPersonMeansIt) {
    // The system's decimal sign is the comma for this test. The end of the test puts back the '.'
    // the other tests expect.
    decimal_separator = ',';
    struct entry {
        const char* index;
        const char* text;
        bool typed;
    } entries[] = {{"601", "1.250,00", true},
                   {"602", "1,250.00", true},
                   {"603", "1.250,00", false},
                   {"604", "1,250.00", false},
                   {"605", "1 250", false}};
    // Each entry is added in its own window session, so its result is the last catalogue entry.
    for (const entry& e : entries) {
        in_window(0, [&] {
            ui().on_modal("TtMaterialProp", [&](TForm&) {
                user::set_text(p()->e_Index, e.index);
                user::set_text(p()->e_Name, "Kruszywo");
                if (e.typed) {
                    // The box is emptied first so every character of the price goes through the
                    // box's key filter, as typing does.
                    user::set_text(p()->e_Price, "");
                    user::type(p()->e_Price, e.text);
                } else {
                    // Setting the text skips the key filter, as a paste does.
                    user::set_text(p()->e_Price, e.text);
                }
                user::click(p()->b_OK);
            });
            m()->a_MaterialAdd->Execute();
            ui().answer(IDNO);
        });
        EXPECT_EQ(cost_data().rms_catalogue.back().id, StrToInt(e.index)) << e.text;
        // 1 250,00 is 125000 hundredths, however the thousands were written.
        EXPECT_EQ(cost_data().rms_catalogue.back().price, 125000u) << e.text << (e.typed ? " typed" : " pasted");
    }
    // Refused entries must leave the catalogue at this size.
    const std::size_t entries_before = cost_data().rms_catalogue.size();
    for (const char* refused : {"-5", "1,250"}) {
        // Cleared for each refused text, so the count covers only this session.
        ui().boxes.clear();
        bool stayed = false;
        std::string selected;
        in_window(0, [&] {
            ui().on_modal("TtMaterialProp", [&](TForm&) {
                user::set_text(p()->e_Index, "610");
                user::set_text(p()->e_Price, refused);
                user::click(p()->b_OK);
                // After the refusal the dialog is still open with no result.
                stayed = p()->Visible() && p()->ModalResult() == mrNone;
                // The refused text is left selected so the user can type over it.
                selected = p()->e_Price->SelText();
                // Cancel closes the dialog, which was left open by the refusal.
                user::click(p()->b_Cancel);
            });
            m()->a_MaterialAdd->Execute();
            ui().answer(IDNO);  // the entries added before are not saved
        });
        EXPECT_TRUE(stayed) << refused;
        EXPECT_EQ(selected, refused);
        // Exactly two messages: the refusal, then the save question (the earlier entries changed
        // the catalogue).
        ASSERT_EQ(ui().boxes.size(), 2u) << refused;  // the refusal, then the catalogue's save question
        EXPECT_EQ(
            ui().boxes[0].text,
            std::string(refused) == "-5"
                ? "Kwota nie może być ujemna: -5"_cp
                : "Kwota 1,250 jest niejednoznaczna: tysiące wpisz bez znaku między nimi, a grosze dwiema cyframi po przecinku."_cp);
        EXPECT_EQ(cost_data().rms_catalogue.size(), entries_before);
    }
    decimal_separator = '.';
}

class CatalogueWithEstimates : public CatalogueWindow {
protected:
    CatalogueWithEstimates() {
        // After the seed, prices_of(3) gives the price 12.90 in estimate A. The position added
        // below gives 10.00 in estimate B.
        seed();
        // Material 3 priced 12.90 in A; B's position uses it at 10.00.
        koszt_pozycja p = position("Podsypka", "KNR", "2-02", 2);
        // Norm 1.
        p.resources = {resource('m', 3, "Piasek", 60, 1000, 1)};
        cost_data().estimates[1].elements[0].positions.push_back(p);
        // A factor of 1, so typed prices are stored unchanged.
        cost_data().CorM = 1;
        // The catalogue price 15.00 differs from both uses, so copying either way is visible.
        cost_data().rms_catalogue.push_back(resource('m', 3, "Piasek", 60, 1500));
        // The tabs are refreshed, the tree is rebuilt and the totals recalculated, in that order,
        // so the summary tab sees the position just added.
        tKosztorys->tabs_odswiez(0);
        tKosztorys->utworz_drzewo();
        tKosztorys->przelicz();
        // The comma is the decimal sign for every test here. The destructor puts back '.' even
        // when a test stops early.
        decimal_separator = ',';
    }
    ~CatalogueWithEstimates() override { decimal_separator = '.'; }
    std::vector<std::string> shown_norms;
    // Matches kind and index together. Returns -1 when there is no such line, which the callers
    // assert against.
    int summary_row(const std::string& kind, const std::string& index) {
        for (int row = 1; row < m()->sag_mats->RowCount(); ++row)
            if (m()->sag_mats->Cells(0, row) == kind && m()->sag_mats->Cells(1, row) == index) return row;
        return -1;
    }
    // One price per use, walking estimates, elements, positions and resources in order, so
    // estimate A's use comes first.
    std::vector<uint32_t> prices_of(uint32_t id) {
        std::vector<uint32_t> out;
        for (const kosztorys& k : cost_data().estimates)
            for (const koszt_element& e : k.elements)
                for (const koszt_pozycja& q : e.positions)
                    for (const koszt_material& r : q.resources)
                        if (r.id == id) out.push_back(r.price);
        return out;
    }
};

TEST_F(CatalogueWithEstimates, ATwoPriceLineAsksBeforeAllItsUsesTakeTheNewPrice) {
    // No runs first and leaves the prices as they were, so the Yes round starts from the same two
    // prices.
    for (const int answer : {IDNO, IDYES}) {
        bool blue = false;
        std::string shown;
        in_window(1, [&] {
            const int row = summary_row("m", "3");
            ASSERT_GT(row, 0);
            // A line whose uses have different prices shows the lowest and highest, joined by "-".
            EXPECT_EQ(m()->sag_mats->Cells(4, row), "10,00-12,90");
            EXPECT_EQ(m()->sag_mats->Cells(5, row), "14,7500");  // 12.5 x 1.02 + 2 x 1 + ... of both estimates
            ui().on_modal("TtMaterialProp", [&](TForm&) {
                // The blue label marks a price that differs between uses.
                blue = p()->l_Price->Font().Color == clBlue;
                shown = p()->e_Price->Text();
                // Queues the answer to the question OK asks about the different prices.
                ui().answer(answer);
                user::set_text(p()->e_Price, "11");
                user::click(p()->b_OK);
            });
            user::click_cell(m()->sag_mats, 1, row);
            // A double click on the line opens the entry dialog.
            user::double_click(m()->sag_mats);
        });
        EXPECT_TRUE(blue);
        EXPECT_EQ(shown, "12,90");
        ASSERT_FALSE(ui().boxes.empty());
        EXPECT_NE(ui().boxes.back().text.find("różne ceny"_cp), std::string::npos);
        // Yes gives both uses 11.00 (1100). No keeps 12.90 and 10.00, even though 11 was typed.
        const std::vector<uint32_t> expected = answer == IDYES ? std::vector<uint32_t>{1100, 1100}
                                                               : std::vector<uint32_t>{1290, 1000};
        EXPECT_EQ(prices_of(3), expected);
        // Only a repricing marks estimate B modified.
        EXPECT_EQ(cost_data().estimates[1].modified, answer == IDYES);
    }
}

TEST_F(CatalogueWithEstimates, PricesCopiedFromTheCatalogueAndIntoIt) {
    // Robotnik (r, 1) is catalogue entry 0. At 20.00 it differs from the estimates' 23.50.
    cost_data().rms_catalogue[0].price = 2000;
    in_window(0, [&] {
        // Used entries only: the fixture's catalogue entry 210 is not used.
        user::click_cell(m()->sag_mats, 1, row_of("210"));
        // Updates which actions are enabled for the selected row.
        m()->mi_MaterialClick(nullptr);
        EXPECT_FALSE(m()->a_PriceCopyCat2Calc->Enabled());
        user::click_cell(m()->sag_mats, 1, row_of("3"));
        m()->mi_MaterialClick(nullptr);
        EXPECT_TRUE(m()->a_PriceCopyCat2Calc->Enabled());
        // Copies the catalogue price 15.00 into both uses of material 3.
        m()->a_PriceCopyCat2Calc->Execute();
    });
    EXPECT_EQ(prices_of(3), (std::vector<uint32_t>{1500, 1500}));
    EXPECT_TRUE(cost_data().estimates[0].modified);
    // Copying into the estimates leaves the catalogue flag alone.
    EXPECT_FALSE(cost_data().rms_catalogue_changed);

    in_window(1, [&] {
        user::click_cell(m()->sag_mats, 1, summary_row("r", "1"));
        // Copies the estimates' 23.50 back over the catalogue's 20.00, which marks the catalogue
        // changed.
        m()->a_PriceCopyCalc2Cat->Execute();
        EXPECT_EQ(m()->tc_CatCal->Tab(0).Text, "Katalog [baza.rms]*");
        ui().answer(IDNO);
    });
    EXPECT_EQ(cost_data().rms_catalogue[0].price, 2350u);
    EXPECT_TRUE(cost_data().rms_catalogue_changed);
}

TEST_F(CatalogueWithEstimates, InsertKeepsTheWindowOpenWithItsNoteAndChangeClosesIt) {
    // A reference to the position the editor works on. It is checked after the editor closes,
    // since Cancel does not undo changes made through it.
    koszt_pozycja& b = tKosztorysPoz->working();
    bool open_after_insert = false, closed_after_change = false;
    ui().on_modal("TtKosztorysPoz", [&](TForm&) {
        b.resources = {resource('r', 1, "Robotnik", 149, 2350, 0.5)};
        // Rebuilds the editor's resource grid from `b.resources`.
        tKosztorysPoz->MatRefresh();
        // Row 1 is the first resource, Robotnik.
        tKosztorysPoz->sag_Details->SetRow(1);
        ui().on_modal("TtMaterials", [&](TForm&) {
            user::click_cell(m()->sag_mats, 1, row_of("210"));
            // While the editor is inserting, a double click adds the row, shows a note and leaves
            // the window open.
            user::double_click(m()->sag_mats);
            open_after_insert = m()->Visible() && m()->ModalResult() == mrNone;
            // OK right after the double click does not add 210 a second time (the next test checks
            // this).
            user::click(m()->b_OK);
        });
        tKosztorysPoz->a_ItemInsert->Execute();
        // Selects Robotnik again, the resource the change replaces.
        tKosztorysPoz->sag_Details->SetRow(1);
        ui().on_modal("TtMaterials", [&](TForm&) {
            user::click_cell(m()->sag_mats, 1, row_of("102"));
            user::double_click(m()->sag_mats);
            // While the editor is changing a resource, a double click replaces it and closes the
            // window with OK.
            closed_after_change = m()->ModalResult() == mrOk;
        });
        tKosztorysPoz->a_ItemChange->Execute();
        user::click(tKosztorysPoz->b_Cancel);
    });
    tKosztorysPoz->ShowModal();
    EXPECT_TRUE(open_after_insert);
    EXPECT_TRUE(closed_after_change);
    ASSERT_GE(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Pozycja została dodana."_cp);
    ASSERT_EQ(b.resources.size(), 2u);
    EXPECT_EQ(b.resources[0].id, 102u);  // changed, keeping its norm
    EXPECT_DOUBLE_EQ(b.resources[0].norm, 0.5);
    EXPECT_EQ(b.resources[1].id, 210u);  // inserted with norm 0
    // The entry was added at the end with norm 0, since catalogue entries carry no norm.
    EXPECT_DOUBLE_EQ(b.resources[1].norm, 0);
}

// A row chosen in the catalogue that the position editor's "Insert" opened
// and confirmed with OK is inserted, without the note a double click gives;
// OK right after a double click does not take the same row twice, and OK
// over "Change" replaces the selected resource.
TEST_F(CatalogueWithEstimates, OkTakesTheChosenRowOnceForInsertAndForChange) {
    koszt_pozycja& b = tKosztorysPoz->working();
    std::vector<uint32_t> after_ok, after_double_click_and_ok, after_change;
    ui().on_modal("TtKosztorysPoz", [&](TForm&) {
        b.resources = {resource('r', 1, "Robotnik", 149, 2350, 0.5)};
        tKosztorysPoz->MatRefresh();
        ui().on_modal("TtMaterials", [&](TForm&) {
            user::click_cell(m()->sag_mats, 1, row_of("210"));
            // OK with a row selected, and no double click, inserts that row and shows no note.
            user::click(m()->b_OK);
        });
        tKosztorysPoz->a_ItemInsert->Execute();
        for (const koszt_material& r : b.resources) after_ok.push_back(r.id);

        ui().on_modal("TtMaterials", [&](TForm&) {
            user::click_cell(m()->sag_mats, 1, row_of("3"));
            user::double_click(m()->sag_mats);
            // This OK must not insert 3 again after the double click did.
            user::click(m()->b_OK);
        });
        tKosztorysPoz->a_ItemInsert->Execute();
        for (const koszt_material& r : b.resources) after_double_click_and_ok.push_back(r.id);

        // The change replaces row 1 (Robotnik) and leaves the rows inserted after it.
        tKosztorysPoz->sag_Details->SetRow(1);
        ui().on_modal("TtMaterials", [&](TForm&) {
            user::click_cell(m()->sag_mats, 1, row_of("102"));
            user::click(m()->b_OK);
        });
        tKosztorysPoz->a_ItemChange->Execute();
        for (const koszt_material& r : b.resources) after_change.push_back(r.id);
        user::click(tKosztorysPoz->b_Cancel);
    });
    tKosztorysPoz->ShowModal();
    EXPECT_EQ(after_ok, (std::vector<uint32_t>{1, 210}));
    EXPECT_EQ(after_double_click_and_ok, (std::vector<uint32_t>{1, 210, 3}));
    EXPECT_EQ(after_change, (std::vector<uint32_t>{102, 210, 3}));
    // One note of an insert: the double click's (the change then warns of
    // the other unit).
    ASSERT_GE(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Pozycja została dodana."_cp);
    int added_notes = 0;
    // Counts the notes among every message, including the warning that the change raises.
    for (const auto& b : ui().boxes) added_notes += b.text == "Pozycja została dodana."_cp;
    EXPECT_EQ(added_notes, 1);
}

TEST_F(CatalogueWithEstimates, CtrlEditOnTheEstimateTabOverThePositionEditorRepricesEveryUse) {
    koszt_pozycja& b = tKosztorysPoz->working();
    const std::size_t catalogue_size = cost_data().rms_catalogue.size();
    const koszt_material first_entry = cost_data().rms_catalogue[0];
    ui().on_modal("TtKosztorysPoz", [&](TForm&) {
        // The editor's copy of material 3, at 12.90 with norm 2.
        b.resources = {resource('m', 3, "Piasek", 60, 1290, 2)};
        // The catalogue is opened on its summary tab from inside the position editor.
        in_window(1, [&] {
            ui().on_modal("TtMaterialProp", [&](TForm&) {
                // Yes to the question about different prices, so every use takes 20.00.
                ui().answer(IDYES);
                user::set_text(p()->e_Price, "20");
                user::click(p()->b_OK);
            });
            user::click_cell(m()->sag_mats, 1, summary_row("m", "3"));
            // Ctrl is held only while the edit action runs, then released so later input is plain.
            ui().held_keys.push_back(VK_CONTROL);
            m()->a_MaterialEdit->Execute();
            ui().held_keys.clear();
        });
        user::click(tKosztorysPoz->b_Cancel);
    });
    tKosztorysPoz->ShowModal();
    // Both estimates' uses and the editor's working copy take 20.00, and the norm is kept.
    EXPECT_EQ(prices_of(3), (std::vector<uint32_t>{2000, 2000}));
    ASSERT_EQ(b.resources.size(), 1u);
    EXPECT_EQ(b.resources[0].price, 2000u);
    EXPECT_DOUBLE_EQ(b.resources[0].norm, 2);
    // No catalogue entry was replaced by the summary line.
    EXPECT_EQ(cost_data().rms_catalogue.size(), catalogue_size);
    EXPECT_EQ(cost_data().rms_catalogue[0].id, first_entry.id);
    EXPECT_EQ(cost_data().rms_catalogue[0].price, first_entry.price);
    EXPECT_FALSE(cost_data().rms_catalogue_changed);
}

// A resource made in the catalogue while the position editor's "Insert"
// opened it, with its norm typed as 1,01, reaches the position with that
// norm (the resource's norm, not 0,00000); a catalogue entry chosen the
// same way comes with none.
TEST_F(CatalogueWithEstimates, ANewResourcesNormReachesThePosition) {
    std::vector<koszt_material> kept;
    ui().on_modal("TtKosztorysPoz", [&](TForm&) {
        // The position starts with no resources, so the two insertions are resources 0 and 1.
        tKosztorysPoz->working().resources.clear();
        tKosztorysPoz->MatRefresh();
        ui().on_modal("TtMaterials", [&](TForm&) {
            ui().on_modal("TtMaterialProp", [&](TForm&) {
                user::set_text(p()->e_Index, "700");
                user::set_text(p()->e_Name, "Geowłóknina"_cp);
                user::set_text(p()->e_Price, "");
                // Typed into an emptied box, so "3,50" passes the key filter and is stored as 350.
                user::type(p()->e_Price, "3,50");
                user::set_text(p()->e_Norm, "");
                // The norm is typed the same way, with the comma as decimal sign.
                user::type(p()->e_Norm, "1,01");
                user::click(p()->b_OK);
            });
            m()->a_MaterialAdd->Execute();
            user::click_cell(m()->sag_mats, 1, row_of("700"));
            // Inserts the new entry 700 with the norm typed in its dialog.
            user::double_click(m()->sag_mats);
            user::click_cell(m()->sag_mats, 1, row_of("210"));
            // Catalogue entry 210 is inserted with norm 0.
            user::double_click(m()->sag_mats);
            // Declines saving the catalogue, which entry 700 changed.
            ui().answer(IDNO);
            user::click(m()->b_OK);
        });
        tKosztorysPoz->a_ItemInsert->Execute();
        // Column 4 of the editor's grid shows norms with five decimals.
        shown_norms = {tKosztorysPoz->sag_Details->Cells(4, 1), tKosztorysPoz->sag_Details->Cells(4, 2)};
        kept = tKosztorysPoz->working().resources;
        user::click(tKosztorysPoz->b_Cancel);
    });
    tKosztorysPoz->ShowModal();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].id, 700u);
    EXPECT_DOUBLE_EQ(kept[0].norm, 1.01);
    EXPECT_EQ(kept[0].price, 350u);
    EXPECT_EQ(kept[1].id, 210u);
    EXPECT_DOUBLE_EQ(kept[1].norm, 0);
    EXPECT_EQ(shown_norms, (std::vector<std::string>{"1,01000", "0,00000"}));
}

// Money keeps its value on the way: a price pasted with the other decimal
// sign (the box's key filter sees only typed keys), a price above
// 21 474 836,47 through "Cena z katalogu", and a catalogue entry past the
// 32 768th into the estimates.
TEST_F(CatalogueWithEstimates, PastedPricesAndPricesOver21MillionKeepTheirValue) {
    in_window(0, [&] {
        ui().on_modal("TtMaterialProp", [&](TForm&) {
            // A pasted "." decimal is read as a decimal, although the system sign is the comma.
            user::set_text(p()->e_Price, "12.50");
            user::click(p()->b_OK);
        });
        user::click_cell(m()->sag_mats, 1, row_of("210"));
        m()->a_MaterialEdit->Execute();
        ui().answer(IDNO);
    });
    // Entry 210 at 12,50 is stored as 1250.
    EXPECT_EQ(cost_data().rms_catalogue[2].price, 1250u);

    // Piasek (index 3, used by both estimates) at 30 000 000,00 zł, as the
    // 40 000th entry of the catalogue.
    std::vector<koszt_material>& catalogue = cost_data().rms_catalogue;
    koszt_material sand = catalogue.back();
    catalogue.pop_back();
    // Fills the catalogue up to 39 999 entries, so sand is pushed as entry 40 000.
    for (uint32_t id = 10000; catalogue.size() < 39999; ++id) catalogue.push_back(resource('m', id, "M", 60, 100));
    // 3 000 000 000 hundredths fits in 32 unsigned bits but not in 32 signed bits, which stop at 2
    // 147 483 647.
    sand.price = sand.price_min = 3000000000u;
    catalogue.push_back(sand);
    std::string shown;
    in_window(1, [&] {
        ui().on_modal("TtMaterialProp", [&](TForm&) {
            // Fills the box with the catalogue's price. Cancel then leaves the entry unchanged.
            user::click(p()->b_CopyPriceFromCatalogue);
            shown = p()->e_Price->Text();
            user::click(p()->b_Cancel);
        });
        user::click_cell(m()->sag_mats, 1, summary_row("m", "3"));
        m()->a_MaterialEdit->Execute();
        // Copies the catalogue prices into every use in the estimates.
        m()->a_PricesCopyCat2Calc->Execute();
        ui().answer(IDNO);
    });
    // The value comes back whole, with no thousands sign.
    EXPECT_EQ(shown, "30000000,00");
    EXPECT_EQ(prices_of(3), (std::vector<uint32_t>{3000000000u, 3000000000u}));
}

}  // namespace
