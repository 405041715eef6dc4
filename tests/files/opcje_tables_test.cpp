/*
 * Tests the settings dialog's tables. The first part covers the helpers that check a layer name,
 * turn network letters into names, fill the choosers and renumber rows. The second part covers
 * editing each grid by keys, clicks, menus and the colour and network dialogs. The first fixture
 * fills sag_Layers directly and calls the helpers. The second opens `topcje` at a page, runs the
 * user's actions inside the modal handler and closes with OK, so checks on settings made after
 * `play` see what OK kept.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "files/opcje_tables.h"
#include "files/settings_groups.h"
#include "files/settings_tables.h"
#include "forms/kolory.h"
#include "forms/media.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/drawing_palette.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/cp1250.h"
#include "platform/named_bytes.h"
#include "support/fixture.h"

namespace {

class SettingsTables : public ProgramTest {
protected:
    // The layer table with the base layer and the given names after it.
    void layers(std::initializer_list<const char*> names) {
        // Row 0 of the layer table is its header and row 1 the base layer, so the names go into
        // column 1 from row 2 on. Example: layers({"Rura", "Teren"}) gives 4 rows, with "Rura" on
        // row 2 and "Teren" on row 3.
        TStringAlignGrid& g = *topcje->sag_Layers;
        g.SetRowCount(2 + static_cast<int>(names.size()));
        int r = 2;
        for (const char* n : names) g.SetCell(1, r++, n);
    }
};

// valid_warstwa gives the name only when it equals a name in column 1 exactly. Otherwise it gives
// "0", which the layer chooser below lists first, so a different letter case, a trailing blank or
// an empty name all fall to "0".
TEST_F(SettingsTables, ValidLayerIsANameOfTheLayerTableComparedExactly) {
    layers({"Rura", "Teren"});
    const std::pair<const char*, const char*> cases[] = {
        {"Rura", "Rura"}, {"Teren", "Teren"}, {"rura", "0"}, {"Rura ", "0"}, {"", "0"}, {"Inna", "0"}, {"0", "0"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(valid_warstwa(name), expected) << name;
}

// Each letter counts only with its comma and names the item at its place in cb_NetworkType, as the
// last case spells out: w 0, k 1, d 2, g 3, c 4, m 5, i 6. Names come in the list's order, so
// "d,w," reads as "w,d,". An unknown letter adds nothing.
TEST_F(SettingsTables, NetworkLettersReadAsTheNamesOfTheNetworkList) {
    const TStringList& n = Form1->cb_NetworkType->Items();
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"a", "wszystkie"},
        {"w,d,", n[0] + "," + n[2]},
        {"d,w,", n[0] + "," + n[2]},  // in the list's order
        {"i,", n[6]},
        {"w", ""},  // a letter counts only with its comma
        {"x,", ""},
        {"w,k,d,g,c,m,i,", n[0] + "," + n[1] + "," + n[2] + "," + n[3] + "," + n[4] + "," + n[5] + "," + n[6]},
    };
    for (const auto& [letters, expected] : cases) EXPECT_EQ(media2txt(letters), expected) << letters;
    // Pins item 0 to a known text, so the cases above cannot pass on an empty list.
    EXPECT_EQ(n[0], "wodociąg"_cp);
}

TEST_F(SettingsTables, ChoosersTakeTheLayersAndTheUserBandRowTitles) {
    layers({"Rura", "Teren"});
    // The chooser gets "0" first, then the layer table's names in the table's order.
    zaladuj_warstwy();
    EXPECT_EQ(topcje->cb_warstwy->Items().items(), (std::vector<std::string>{"0", "Rura", "Teren"}));

    auto row = [](const char* key, const char* title) {
        dane_pod_profil d;
        d.key = key;
        d.title = title;
        return d;
    };
    settings().profile_table_rows = {row("user", "Pierwszy"), row("teren", "Teren"), row("user", "Druga"),
                                     row("user", "Trzecia")};
    // Only rows keyed "user" give titles, and not the first of them: "Pierwszy" is left out, while
    // "Druga" and "Trzecia" are listed.
    zaladuj_nazwy_linii();
    EXPECT_EQ(topcje->cb_LineName->Items().items(), (std::vector<std::string>{"Druga", "Trzecia"}));
}

TEST_F(SettingsTables, RenumberingWritesRowNumbersFromTheFirstRow) {
    TStringAlignGrid& g = *topcje->sag_Layers;
    g.SetRowCount(4);
    for (int r = 0; r < 4; ++r) g.SetCell(0, r, "x");
    // Renumbering from row 2 writes each row's own index into column 0, so rows 2 and 3 become "2"
    // and "3" and row 1 keeps its "x".
    przenumeruj_grida(g, 0, 2);
    EXPECT_EQ(g.Cells(0, 1), "x");
    EXPECT_EQ(g.Cells(0, 2), "2");
    EXPECT_EQ(g.Cells(0, 3), "3");
}

}  // namespace

namespace {

using namespace std::string_literals;
// One-character cell texts of the two check marks; a check cell holds one or the other.
const std::string on(1, check_on);
const std::string off(1, check_off);

// The dialog open at a page; `play` acts as the user, then OK closes it.
class SettingsTablesDialog : public ProgramTest {
protected:
    // The page is reached through a member pointer and set directly, not through the tree.
    // Capturing by reference holds because the handler runs inside ShowModal, before play returns.
    // OK always follows the actions.
    void play(TTabSheet* Ttopcje::*page, const std::function<void(Ttopcje&)>& actions) {
        ui().on_modal("Ttopcje", [&](TForm&) {
            Ttopcje& d = *topcje;
            d.PageControl1->SetActivePage(d.*page);
            actions(d);
            user::click(d.b_OK);
        });
        topcje->ShowModal();
    }
    // Types the text into a cell and ends the edit with Enter.
    static void enter(TStringAlignGrid* g, int col, int row, std::string_view text) {
        user::click_cell(g, col, row);
        user::type(g, text);
        user::key(VK_RETURN);
    }
    // Gives the check state of each item in the Media dialog's list, in item order.
    static std::vector<bool> checked_networks() {
        std::vector<bool> out;
        for (int i = 0; i < tMedia->clb_Media->Items().Count(); ++i) out.push_back(tMedia->clb_Media->Checked(i));
        return out;
    }
    // The name and the title are the same and the row is shown; at_nodes and join decide the mark
    // shown in column 8.
    static dane_pod_profil band(const char* key, const char* title, bool at_nodes, bool join) {
        dane_pod_profil d;
        d.key = key;
        d.name = title;
        d.title = title;
        d.shown = true;
        d.at_nodes = at_nodes;
        d.join = join;
        return d;
    }
};

// The line type chooser stands over column 3 only. A click on column 2 leaves it hidden, and the
// arrow into column 3 shows it one pixel below the cell's top. The arrow into column 4 hides it,
// and going back shows it again.
TEST_F(SettingsTablesDialog, TheLineTypeChooserFollowsTheCurrentCellByKeysAsByTheMouse) {
    play(&Ttopcje::ts_Layers, [](Ttopcje& d) {
        TStringAlignGrid* g = d.sag_Layers;
        user::click_cell(g, 2, 1);
        EXPECT_FALSE(d.cb_LineType->Visible());
        user::key(VK_RIGHT);
        ASSERT_TRUE(d.cb_LineType->Visible());
        EXPECT_EQ(d.cb_LineType->Top(), g->Top() + g->CellRect(3, 1).Top + 1);
        user::key(VK_RIGHT);
        EXPECT_FALSE(d.cb_LineType->Visible());
        user::key(VK_LEFT);
        EXPECT_TRUE(d.cb_LineType->Visible());
        EXPECT_EQ(g->Col(), 3);
    });
}

TEST_F(SettingsTablesDialog, LayerRowsTakeColoursThicknessAndGoWhenLeftEmpty) {
    play(&Ttopcje::ts_Layers, [](Ttopcje& d) {
        TStringAlignGrid* g = d.sag_Layers;
        user::click_cell(g, 1, 1);
        user::key(VK_DOWN);  // on the last row: a new row
        ASSERT_EQ(g->RowCount(), 3);
        // A new row starts with its lock, column 5, off.
        EXPECT_EQ(g->Cells(5, 2), off);
        enter(g, 1, 2, "Ru ra#$");  // the blank and "#" are refused
        EXPECT_EQ(g->Cells(1, 2), "Rura$");
        enter(g, 2, 2, "300");  // outside 1..255: the previous text comes back
        EXPECT_EQ(g->Cells(2, 2), "");
        // Characters that are not digits are dropped, and the rest is kept rather than the whole
        // text being refused.
        enter(g, 2, 2, "x25");
        EXPECT_EQ(g->Cells(2, 2), "25");
        user::key(VK_DOWN);
        user::key(VK_DOWN);  // a third row left without name and colour
        ASSERT_EQ(g->RowCount(), 5);
        enter(g, 1, 4, "Bez");  // a name without a colour
        // Row 4 is numbered as soon as it gets a name, while the empty row 3 is still there.
        EXPECT_EQ(g->Cells(0, 4), "4");

        // A dashed line: the thickness is 1 whatever is typed.
        user::click_cell(g, 3, 2);
        ASSERT_TRUE(d.cb_LineType->Visible());
        // Item 1, a dashed type, writes its text into column 3, sets column 4 to "1" and hides the
        // chooser.
        user::choose(d.cb_LineType, 1);
        EXPECT_EQ(g->Cells(3, 2), d.cb_LineType->Items()[1]);
        EXPECT_EQ(g->Cells(4, 2), "1");
        EXPECT_FALSE(d.cb_LineType->Visible());
        enter(g, 4, 2, "3");
        EXPECT_EQ(g->Cells(4, 2), "1");
        enter(g, 4, 1, "3");  // the solid line keeps it
        EXPECT_EQ(g->Cells(4, 1), "3");

        user::focus(d.tv_Config);     // leaving the table
        ASSERT_EQ(g->RowCount(), 4);  // the empty last row went
        // The empty row 3 is the one removed. "Bez" moves up to row 3 and is renumbered; its
        // thickness is filled with "1" and its colour is left empty.
        EXPECT_EQ(g->Rows(3), (std::vector<std::string>{"3", "Bez", "1", "", "", off}));
        EXPECT_EQ(g->Cells(0, 2), "2");
    });
    // After OK, the new layer "Rura$" is one that valid_warstwa accepts.
    EXPECT_EQ(valid_warstwa("Rura$"), "Rura$");
}

TEST_F(SettingsTablesDialog, LayerKeysMenuAndLockKeepTheBaseLayer) {
    play(&Ttopcje::ts_Layers, [](Ttopcje& d) {
        TStringAlignGrid* g = d.sag_Layers;
        g->SetRowCount(3);
        // Row 2 holds a layer "A" with its lock off, under the base layer on row 1.
        g->SetRow(2, {"2", "A", "1", "", "1", off});
        user::click_cell(g, 1, 1);
        user::key(VK_DELETE);  // the base layer stays
        // Insert on the base layer adds no row either.
        user::key(VK_INSERT);
        ASSERT_EQ(g->RowCount(), 3);
        user::click_cell(g, 1, 2);
        user::key(VK_INSERT);  // an empty row before "A"
        ASSERT_EQ(g->RowCount(), 4);
        EXPECT_EQ(g->Rows(2), (std::vector<std::string>{"2", "", "", "", "", off}));
        EXPECT_EQ(g->Rows(3)[1], "A");
        EXPECT_EQ(g->Cells(0, 3), "3");
        user::click_cell(g, 5, 3);  // a click on the lock toggles it
        EXPECT_EQ(g->Cells(5, 3), on);
        user::key(VK_SPACE);
        EXPECT_EQ(g->Cells(5, 3), off);
        user::key(VK_RETURN);
        EXPECT_EQ(g->Cells(5, 3), on);
        user::click_cell(g, 1, 2);
        // Delete on row 2 removes the empty row inserted there, and "A" comes back to row 2 with
        // its lock still on.
        user::key(VK_DELETE);
        ASSERT_EQ(g->RowCount(), 3);
        EXPECT_EQ(g->Rows(2), (std::vector<std::string>{"2", "A", "1", "", "1", on}));
        user::choose_menu(d.pm_Layers->Items()->Items(0));  // "Dodaj"
        EXPECT_EQ(g->RowCount(), 4);
        // "Dodaj" put its row below "A", so "Usuń" on row 2 removes "A" and the empty row moves up
        // to row 2.
        user::choose_menu(d.pm_Layers->Items()->Items(3));  // "Usuń" on row 2
        EXPECT_EQ(g->RowCount(), 3);
        EXPECT_EQ(g->Cells(1, 2), "");
    });
}

TEST_F(SettingsTablesDialog, TextStylesAndCrossingColours) {
    play(&Ttopcje::ts_Fonts, [](Ttopcje& d) {
        TStringAlignGrid* f = d.sag_Fonts;
        f->SetCell(4, 1, "90%");
        enter(f, 4, 1, "8a5");  // the "%" comes off for the edit and back after it
        EXPECT_EQ(f->Cells(4, 1), "85%");
        user::click_cell(f, 3, 2);
        user::key(VK_BACK);
        user::key(VK_RETURN);
        EXPECT_EQ(f->Cells(3, 2), "4");  // the column's default
        f->SetCell(2, 2, "3");
        enter(f, 2, 2, "257");  // outside 1..256: the previous text comes back
        EXPECT_EQ(f->Cells(2, 2), "3");
        // 256 is the top of the range and is kept.
        enter(f, 2, 2, "256");
        EXPECT_EQ(f->Cells(2, 2), "256");

        TStringAlignGrid* c = d.sag_CrossingsFonts;
        c->SetRowCount(2);
        c->SetRow(1, {"gaz", off, "5"});
        user::click_cell(c, 1, 1);  // released over the check cell: toggled
        EXPECT_EQ(c->Cells(1, 1), on);
        user::key(VK_DOWN);
        ASSERT_EQ(c->RowCount(), 3);
        // A new crossing row starts empty, unchecked and with "1" in column 2.
        EXPECT_EQ(c->Rows(2), (std::vector<std::string>{"", off, "1"}));
        user::key(VK_INSERT);
        EXPECT_EQ(c->RowCount(), 4);
        // The two deletes remove the inserted row and the appended one, leaving the header and the
        // "gaz" row.
        user::key(VK_DELETE);
        user::key(VK_DELETE);
        ASSERT_EQ(c->RowCount(), 2);
        user::click_cell(c, 0, 1);
        user::key(VK_DELETE);  // the single row is cleared, not removed
        EXPECT_EQ(c->Rows(1), (std::vector<std::string>{"", off, "1"}));
    });
}

TEST_F(SettingsTablesDialog, BandRowsToggleInsertDeleteAndDrag) {
    // Row 1 "Teren" is joined and not at nodes, and row 2 "Przepływ" is at nodes and not joined.
    // Row 3 "Moja" is a user row that is both at nodes and joined.
    settings().profile_table_rows = {band("teren", "Teren", false, true), band("przeplyw", "Przepływ"_cp, true, false),
                                     band("user", "Moja", true, true)};
    // The table is refilled from the settings before the dialog opens, so the grid shows these
    // three rows.
    RefreshSag_TableContent();
    play(&Ttopcje::ts_Table, [this](Ttopcje& d) {
        TStringAlignGrid* g = d.sag_TableContent;
        auto& rows = settings().profile_table_rows;
        EXPECT_EQ(g->Cells(8, 1), on);
        EXPECT_EQ(g->Cells(8, 3), off);  // at nodes: shown off
        // The join column lies past the table's right edge: the keys reach it.
        auto join_key = [g](int row) {
            user::click_cell(g, 2, row);
            for (int i = 0; i < 6; ++i) user::key(VK_RIGHT);
            // ASSERT inside the lambda returns from the lambda only; six arrows from column 2 must
            // land on column 8.
            ASSERT_EQ(g->Col(), 8);
            user::key(VK_SPACE);
        };
        join_key(2);  // "Łącz" while "Węzeł" is on: the message only
        EXPECT_FALSE(rows[1].join);
        ASSERT_FALSE(ui().boxes.empty());
        EXPECT_EQ(ui().boxes.back().text, "Opcja \"Łącz\" jest nieaktywna gdy została zaznaczona opcja \"Węzeł\""_cp);
        // A click on column 5 clears "at nodes", and after that the same key sets "join".
        user::click_cell(g, 5, 2);
        EXPECT_FALSE(rows[1].at_nodes);
        join_key(2);
        EXPECT_TRUE(rows[1].join);

        user::click_cell(g, 2, 2);
        user::key(VK_INSERT);  // a new row before "Przepływ", never joined
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[1].key, "user");
        EXPECT_FALSE(rows[1].join);
        EXPECT_TRUE(rows[1].shown && rows[1].at_nodes);
        EXPECT_EQ(rows[1].height, 100);
        // The inserted row pushes "Moja" down to row 4, which is renumbered.
        EXPECT_EQ(g->Cells(0, 4), "4");

        user::click_cell(g, 2, 3);
        user::key(VK_DELETE);  // a built-in row is only hidden
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_FALSE(rows[2].shown);
        EXPECT_EQ(g->Cells(1, 3), off);
        // Only the hidden row's cells take the grey colour; row 4 below keeps its own colour.
        EXPECT_EQ(g->cell_colour(2, 3), greyed_row_colour());
        EXPECT_NE(g->cell_colour(2, 4), greyed_row_colour());

        // IDNO is queued before Delete on the user row "Moja", so the question is asked and the
        // row stays. The second Delete, with IDYES, removes it and leaves "Przepływ" last.
        ui().answer(IDNO);
        user::click_cell(g, 2, 4);
        user::key(VK_DELETE);
        EXPECT_EQ(rows.size(), 4u);
        EXPECT_EQ(ui().boxes.back().text, "Czy napewno usunąć: \r\"Moja\"?"_cp);
        EXPECT_EQ(ui().boxes.back().flags, MB_YESNO | MB_ICONQUESTION);
        ui().answer(IDYES);
        user::key(VK_DELETE);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[2].key, "przeplyw");

        enter(g, 7, 1, "300");  // the nearest allowed height
        EXPECT_EQ(rows[0].height, 255);
        // The height cell shows the clamped value with "%" added.
        EXPECT_EQ(g->Cells(7, 1), "255%");

        // MoveRow reorders the settings rows along with the grid, so "Przepływ" is now first and
        // "Teren" second.
        g->MoveRow(3, 1);  // dragging the last row to the top
        EXPECT_EQ(rows[0].key, "przeplyw");
        EXPECT_EQ(rows[1].key, "teren");
        EXPECT_EQ(g->Cells(2, 1), "Przepływ"_cp);
    });
}

TEST_F(SettingsTablesDialog, RulesAndLinesTakeTheirEditsAndQuestions) {
    settings().check_rules.clear();
    RefreshSag_Rules();
    play(&Ttopcje::ts_Warnings, [this](Ttopcje& d) {
        TStringAlignGrid* g = d.sag_Rules;
        auto& rules = settings().check_rules;
        // The empty rule table still shows one row, with its check off and its description cell
        // grey.
        EXPECT_EQ(g->Cells(1, 1), off);
        EXPECT_EQ(g->cell_colour(3, 1), greyed_row_colour());
        enter(g, 3, 1, "Opis");  // an edit on the empty table adds the rule first
        ASSERT_EQ(rules.size(), 1u);
        EXPECT_EQ(rules[0].description, "Opis");
        EXPECT_TRUE(rules[0].enabled);
        // Each of the three bytes of the new rule's colour is checked to lie in 120..254.
        for (int shift : {0, 8, 16}) {
            const int part = (rules[0].color >> shift) & 0xFF;
            EXPECT_TRUE(part >= 120 && part < 255) << part;
        }
        enter(g, 5, 1, "w,");
        EXPECT_EQ(rules[0].media, "w,");
        user::click_cell(g, 5, 1);
        user::key(VK_F2);
        user::key(VK_BACK);
        user::key(VK_BACK);
        user::key(VK_RETURN);  // an emptied network cell means every network
        EXPECT_EQ(rules[0].media, "a");
        EXPECT_EQ(g->cell_hint(5, 1), "wszystkie");
        // Delete asks first: No keeps the rule, Yes removes it, and the grid falls back to its
        // header and the empty row.
        ui().answer(IDNO);
        user::key(VK_DELETE);
        EXPECT_EQ(rules.size(), 1u);
        ui().answer(IDYES);
        user::key(VK_DELETE);
        EXPECT_TRUE(rules.empty());
        EXPECT_EQ(g->RowCount(), 2);
    });

    // reset_line_defs leaves 15 elements on grid rows 1..15, so the down arrow on row 15 appends
    // the 16th element.
    reset_line_defs();
    RefreshSag_Lines();
    play(&Ttopcje::ts_Lines, [this](Ttopcje& d) {
        TStringAlignGrid* g = d.sag_Lines;
        auto& defs = settings().line_defs;
        user::click_cell(g, 2, 15);
        user::key(VK_DOWN);  // on the last row: a new element
        ASSERT_EQ(defs.size(), 16u);
        EXPECT_EQ(defs[15].layer, "0");
        EXPECT_EQ(defs[15].media, "a");
        EXPECT_TRUE(defs[15].draw);
        enter(g, 2, 16, "7");
        EXPECT_EQ(defs[15].color, 7);
        user::click_cell(g, 1, 16);  // released over the draw mark
        EXPECT_FALSE(defs[15].draw);
        // Turning drawing off greys the element's row.
        EXPECT_EQ(g->cell_colour(2, 16), greyed_row_colour());
        user::click_cell(g, 2, 15);
        user::key(VK_DELETE);  // a built-in element is never removed
        EXPECT_EQ(defs.size(), 16u);
        user::click_cell(g, 2, 16);
        // Yes is queued before Delete on the added element, so it goes, and the grid keeps the
        // header and 15 rows.
        ui().answer(IDYES);
        user::key(VK_DELETE);
        EXPECT_EQ(defs.size(), 15u);
        EXPECT_EQ(g->RowCount(), 16);
    });
}

TEST_F(SettingsTablesDialog, PrecisionChooserStoresDecimalsAndDetachesOnArrows) {
    play(&Ttopcje::ts_DataTableColumns, [](Ttopcje& d) {
        TStringAlignGrid* g = d.sag_DataTable;
        // The cell in column 4 of row 3 shows the precision chooser, placed on the page itself
        // rather than in the grid.
        user::click_cell(g, 4, 3);
        ASSERT_TRUE(d.cb_Precision->Visible());
        EXPECT_EQ(d.cb_Precision->Parent(), d.ts_DataTableColumns);
        user::focus(d.cb_Precision);
        user::key(VK_DOWN);  // opens the list on its first item, the table unchanged
        EXPECT_TRUE(d.cb_Precision->DroppedDown);
        const std::string before = g->Cells(4, 3);
        // Moving through the dropped list does not write the cell; only Enter takes item 6, "0.5".
        user::choose(d.cb_Precision, 6);  // moving through the list
        EXPECT_EQ(g->Cells(4, 3), before);
        user::key(VK_RETURN);  // takes the item
        EXPECT_EQ(g->Cells(4, 3), "0.5");
        EXPECT_FALSE(d.cb_Precision->Visible());
    });
    // Grid row 3 stands for column_order[2]. Its value modulo 100 picks the entry of
    // column_kind_decimals, which now holds 1 for the "0.5" taken.
    const auto kind = static_cast<std::size_t>(model().column_order[2] % 100);
    EXPECT_EQ(model().column_kind_decimals[kind], 1);
    // Reopened, the cell shows the stored precision as "0.0", not the text of the item chosen.
    play(&Ttopcje::ts_DataTableColumns, [](Ttopcje& d) { EXPECT_EQ(d.sag_DataTable->Cells(4, 3), "0.0"); });
}

TEST_F(SettingsTablesDialog, ColourAndNetworkChoosersOpenFromTheCells) {
    reset_line_defs();
    RefreshSag_Lines();
    play(&Ttopcje::ts_Lines, [this](Ttopcje& d) {
        TStringAlignGrid* g = d.sag_Lines;
        auto& defs = settings().line_defs;
        // Enter on a colour cell: "Wybierz kolor:" with "Jak Warstwa", the
        // chosen number stored in the element.
        user::click_cell(g, 2, 3);
        ui().on_modal("Ttkolory", [](TForm&) {
            EXPECT_TRUE(tkolory->st_bylayer->Enabled());
            user::set_text(tkolory->se_kolor, "256");
            user::click(tkolory->sb_ok);
        });
        user::key(VK_RETURN);
        EXPECT_EQ(defs[2].color, 256);
        EXPECT_EQ(g->Cells(2, 3), "256");
        // After the colour dialog answers, the cell is out of edit mode.
        EXPECT_FALSE(g->editing());

        // A double click on the network cell: "Media"; Cancel changes nothing.
        defs[2].media = "k,i,";
        RefreshSag_Lines();
        // A click on column 4 and then the right arrow put the current cell on column 5, the
        // network cell, and the double click opens "Media" for it.
        user::click_cell(g, 4, 3);
        user::key(VK_RIGHT);
        ui().on_modal("TtMedia", [](TForm&) {
            // "k,i," shows as items 1 and 6 checked. Toggling item 0 and then cancelling leaves
            // the element as it was.
            EXPECT_EQ(checked_networks(), (std::vector<bool>{false, true, false, false, false, false, true}));
            user::toggle_check(tMedia->clb_Media, 0);
            user::click(tMedia->b_Cancel);
        });
        user::double_click(g);
        EXPECT_EQ(defs[2].media, "k,i,");
        ui().on_modal("TtMedia", [](TForm&) {
            user::toggle_check(tMedia->clb_Media, 0);
            user::click(tMedia->b_OK);
        });
        // Enter on the network cell opens the dialog too. Adding item 0 gives "w,k,i,", with the
        // letters in list order.
        user::key(VK_RETURN);
        EXPECT_EQ(defs[2].media, "w,k,i,");
        EXPECT_EQ(g->cell_hint(5, 3), media2txt("w,k,i,"));
    });
    play(&Ttopcje::ts_Layers, [this](Ttopcje& d) {
        user::click_cell(d.sag_Layers, 2, 1);
        ui().on_modal("Ttkolory", [](TForm&) {
            // On the layer table the colour dialog has no "bylayer" choice, and the test expects
            // the colour grid's cell at column 2, row 7 to give 37.
            EXPECT_FALSE(tkolory->st_bylayer->Enabled());
            user::click_cell(tkolory->sag_Colors, 2, 7);
            user::double_click(tkolory->sag_Colors);
        });
        user::double_click(d.sag_Layers);
        EXPECT_EQ(d.sag_Layers->Cells(2, 1), "37");
    });
}

TEST_F(SettingsTablesDialog, PaintedCells) {
    // One rule, drawn for networks w and d, with colour 0x123456 shown in column 2 and its
    // networks in column 5.
    settings().check_rules = {rule_def{"R", "", "w,d,", static_cast<TColor>(0x123456), true}};
    RefreshSag_Rules();
    play(&Ttopcje::ts_Warnings, [](Ttopcje& d) {
        TStringAlignGrid* g = d.sag_Rules;
        RecordingCanvas canvas;
        g->PaintTo(canvas);
        const TRect c2 = g->CellRect(2, 1), c5 = g->CellRect(5, 1);
        bool swatch = false;
        // The colour swatch is a rectangle in the rule's colour, 3 pixels inside the cell's top
        // and bottom.
        for (const auto& op : canvas.of_kind("rect"))
            swatch = swatch || (op.brush.Color == 0x123456 && op.args[1] == c2.Top + 3 && op.args[3] == c2.Bottom - 3);
        EXPECT_TRUE(swatch);
        std::vector<std::pair<int, TColor>> squares;
        // Each network gets a square 3 pixels below the top of column 5's cell. The square for w
        // sits 2 pixels from the cell's left edge and the one for d 22 pixels, each in its
        // network's palette colour.
        for (const auto& op : canvas.of_kind("fill"))
            if (op.args[1] == c5.Top + 3 && op.args[0] > c5.Left && op.args[0] < c5.Right)
                squares.push_back({op.args[0] - c5.Left, op.brush.Color});
        ASSERT_EQ(squares.size(), 2u);
        EXPECT_EQ(squares[0], (std::pair<int, TColor>{2, drawing_palette_colour(network_colours[0], 0)}));
        EXPECT_EQ(squares[1], (std::pair<int, TColor>{22, drawing_palette_colour(network_colours[2], 0)}));
    });
    play(&Ttopcje::ts_Layers, [](Ttopcje& d) {
        TStringAlignGrid* g = d.sag_Layers;
        g->SetCell(2, 1, "5");
        RecordingCanvas canvas;
        g->PaintTo(canvas);
        const TRect c = g->CellRect(2, 1);
        bool swatch = false;
        // On the layer table, the swatch runs from 10 to 20 pixels past the cell's left edge,
        // outlined in black and filled with palette colour 5.
        for (const auto& op : canvas.of_kind("rect"))
            swatch = swatch || (op.args == std::vector<int>{c.Left + 10, c.Top + 3, c.Left + 20, c.Bottom - 3} &&
                                op.brush.Color == drawing_palette_colour(5, 0) && op.pen.Color == clBlack);
        EXPECT_TRUE(swatch);
        // The lock column's marks are drawn in Wingdings.
        EXPECT_EQ(g->effective_font(5, 1).Name, "Wingdings");
    });
}

}  // namespace
