// The node table and the side panel as a user drives them: what each kind
// shows, the key filter, the commit of a typed value, undo and redo, the
// table's keys and clipboard, and the colours of computed cells.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "forms/opcje.h"
#include "files/project_journal.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/columns.h"
#include "model/objects.h"
#include "model/profiles.h"
#include "model/recalculation.h"
#include "model/records.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "platform/cp1250.h"
#include "platform/input.h"
#include "platform/shown_text.h"
#include "platform/sysutils.h"
#include "support/table_typing.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/sump_edits.h"
#include "support/profile_fixture.h"

namespace {

constexpr TColor auto_colour = 0x00DCFFFF;

class NodeTable : public ProgramTest {
protected:
    NodeTable() {
        keep_entered_values();
        topcje->cb_AutoCalculatedCellColor->SetChecked(true);
        topcje->p_AutoColor->SetColor(auto_colour);
        prog->show_main_window();
        model().profiles.clear();
    }

    // Profile "p" (id 1) with nodes at the chainages, every value kept as
    // entered, shown in the table.
    static void make_profile(std::initializer_list<double> chainages, uint8_t kept = 3) {
        const uint16_t p = add_profile("p", 1, chainages);
        model().profiles[p].stala = kept;
        model().profiles[p].rysuj = true;
        model().profiles[p].pl2r_wart = true;  // as the program makes a profile
        for (wezel& w : model().profiles[p].nodes) w.fi = value_pair(200);
        Form1->tabs_odswiez(0);
    }
    static wezel& node(std::size_t i) { return model().profiles[model().current_profile].nodes[i]; }
    static int col(column_kind k) { return model().position_of(k); }
    static const std::string& cell(column_kind k, int node_index) { return Form1->table_text(col(k), node_index + 2); }
    // Types the text into a cell of the table and ends the edit with Enter.
    static void enter(column_kind k, int node_index, const std::string& text) { type_into_cell(k, node_index, text); }
};

TEST_F(NodeTable, EachKindShowsItsValueWithTheDisplayRules) {
    make_profile({0, 10, 20});
    node(1).fi = {200, 300};
    node(1).dno = value_pair(100);
    node(1).zag = value_pair(2);
    node(1).spad = 0.5;
    node(1).dlug = 10;  // the section the slope is of
    node(1).flow = 3.6;
    // An empty entered terrain shows the terrain in use.
    node(1).ter = value_pair(0);
    node(1).ter_used = value_pair(101.25);
    Form1->odswiez_dane(0, true);
    EXPECT_EQ(cell(column_kind::ter, 1), "101.25");
    node(1).ter = {101.5, 0};
    Form1->odswiez_dane(0, true);
    EXPECT_EQ(cell(column_kind::ter, 1), "101.50/0.00");
    node(1).wez = "S1";
    struct Case {
        const char* what;
        int reference;       // the pipe-ordinate reference of the panel
        bool bottom_always;  // "Zawsze pokazuj rzędną dna rury"
        int slope_mode;      // %, per mille, reciprocal
        int volume, time;    // flow unit
        column_kind kind;
        const char* table;
    };
    const Case cases[] = {
        {"bottom", 0, false, 0, 0, 1, column_kind::dno, "100.00"},
        {"axis", 1, false, 0, 0, 1, column_kind::dno, "100.10/100.15"},
        {"axis, bottom shown", 1, true, 0, 0, 1, column_kind::dno, "100.00"},
        {"slope %", 0, false, 0, 0, 1, column_kind::spad, "0.50"},
        {"slope per mille", 0, false, 1, 0, 1, column_kind::spad, "5.00"},
        {"slope reciprocal", 0, false, 2, 0, 1, column_kind::spad, "200.00"},
        {"flow m3/h", 0, false, 0, 0, 1, column_kind::flow, "3.600"},
        {"flow dm3/s", 0, false, 0, 1, 3, column_kind::flow, "1.000"},
        {"name", 0, false, 0, 0, 1, column_kind::wez, "S1"},
    };
    for (const Case& c : cases) {
        topcje->cb_AlwaysShowBottomPipe->SetChecked(c.bottom_always);
        topcje->cb_DepthAlways2BottomPipe->SetChecked(false);
        topcje->cb_GradientMode->SetItemIndex(c.slope_mode);
        topcje->cb_FlowUnitV->SetItemIndex(c.volume);
        topcje->cb_FlowUnitT->SetItemIndex(c.time);
        settings().flow_unit_factor = c.volume == 1 ? 1000.0 / 3600 : 1;
        Form1->rg_PipeOrdinateMode->SetItemIndex(c.reference);
        Form1->odswiez_dane(0, true);
        EXPECT_EQ(cell(c.kind, 1), c.table) << c.what;
    }
    // The last row shows the section to a node not yet added, as stored.
    EXPECT_EQ(cell(column_kind::fi, 2), "200");
    EXPECT_EQ(cell(column_kind::dlug, 2), "0.00");
    EXPECT_EQ(cell(column_kind::fi, 1), "200/300");
}

// A slope is the section's after the node: the last row, and a node at its
// neighbour's place, have no section and show no slope (the value filled in
// for them stays stored); a length typed ahead in the last row brings it.
TEST_F(NodeTable, NoSlopeShowsWhereNoSectionFollows) {
    make_profile({0, 10, 10, 20});
    // The chainages and lengths as a recalculation leaves them.
    const double chainages[] = {0, 10, 10, 20}, lengths[] = {10, 0, 10, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        node(i).odl = chainages[i];
        node(i).dlug = lengths[i];
        node(i).spad = -2;
    }
    Form1->odswiez_dane(0, true);
    EXPECT_EQ(cell(column_kind::spad, 0), "-2.00");
    EXPECT_EQ(cell(column_kind::dlug, 1), "0.00");  // nodes 2 and 3 stand at 10
    EXPECT_EQ(cell(column_kind::spad, 1), "");
    EXPECT_EQ(cell(column_kind::spad, 2), "-2.00");
    EXPECT_EQ(cell(column_kind::spad, 3), "");
    EXPECT_EQ(node(3).spad, -2);
    node(3).dlug = 15;
    Form1->odswiez_dane(0, true);
    EXPECT_EQ(cell(column_kind::spad, 3), "-2.00");
}

TEST_F(NodeTable, FlowsInThePanelAreShownAndReadInTheUnitTheTableUses) {
    make_profile({0, 10});
    settings().flow_unit_factor = 1000.0 / 3600;  // dm3/s
    node(0).flow = 3.6;
    Form1->odswiez_dane(0, true);
    Form1->odcinek_2_panel(0);
    const int row = col(column_kind::flow) - Form1->sg1->ColCount() + 1;
    EXPECT_EQ(Form1->sag_Panel->Cells(2, row), "1.000");
    // Typing 1 in the panel stores 3.6 m3/h, not 1 divided twice.
    Form1->sg1->SetRow(2);
    Form1->sag_Panel->SetCell(2, row, "1");
    Form1->sg1AfterEdit(Form1->sag_Panel, col(column_kind::flow), row);
    EXPECT_NEAR(node(0).flow, 3.6, 1e-9);
}

// The object is named in the language in use in the side panel as in the
// table ("studzienka", the Polish menu's word, never the stored key
// "sump"), and the name typed back there keeps the object.
TEST_F(NodeTable, ThePanelNamesTheObjectAsTheTableDoes) {
    make_profile({0, 10});
    node(0).obiekt = "sump";
    Form1->przypisz_kolumny(true);
    Form1->sg1->SetRow(2);
    Form1->odcinek_2_panel(0);
    const int row = col(column_kind::obiekt) + Form1->sag_Panel->RowCount() - column_kind_count;
    EXPECT_EQ(Form1->sag_Panel->Cells(2, row), "studzienka");
    Form1->sg1AfterEdit(Form1->sag_Panel, col(column_kind::obiekt), row);
    EXPECT_EQ(node(0).obiekt, "sump");
    Form1->przypisz_kolumny(false);
}

// A value with a fixed count of decimals is rounded by the program's rule
// (halves away from zero, binary noise around a half counting as the half)
// and a value too large for its fixed form is shown with 15 significant
// digits, alike in the table, in the side panel and in a document.
TEST_F(NodeTable, ValuesAreRoundedAlikeInTheTableThePanelAndADocument) {
    make_profile({0, 40});
    euro_rounding = true;
    // A pair and a single number of the first node: each in a table column
    // (terrain, length), in a panel row (line 1, plan x) and as a document
    // variable.
    const column_kind pair_kinds[] = {column_kind::ter, column_kind::lin};
    const column_kind number_kinds[] = {column_kind::dlug, column_kind::wsplx};
    auto texts = [](const column_kind(&kinds)[2], const char* variable) {
        Form1->odswiez_dane(0, false);
        Form1->odcinek_2_panel(0);
        const int row = col(kinds[1]) + Form1->sag_Panel->RowCount() - column_kind_count;
        return std::vector<std::string>{cell(kinds[0], 0), Form1->sag_Panel->Cells(2, row),
                                        tskojarzone->wypelnij_linie(variable, "txt", 0, 0, 0, 0)};
    };
    const double slope = 100 * (100.30 - 100.00) / 40;  // 0.75 with binary noise below it
    ASSERT_LT(slope, 0.75);
    const struct {
        int decimals;
        double x;
        const char* text;
    } cases[] = {
        {1, slope, "0.8"},
        {2, 1e20, "1E20"},
        {2, std::nextafter(1e20, 0.0), "1E20"},
        {2, -1e20, "-1E20"},
        {0, -2.5, "-3"},
        {2, -0.125, "-0.13"},
        {2, -0.005, "-0.01"},
        {2, -0.004, "0.00"},
        {2, 2.675, "2.68"},
        {2, 1.005, "1.01"},
        {3, 123.4565, "123.457"},
        {2, 9999999999999.994, "9999999999999.99"},  // 15 digits: still fixed
        {2, 9999999999999.996, "10000000000000"},    // 16 digits: the general form
        {3, 1234567890123.4567, "1234567890123.46"},
        {2, 1e-20, "0.00"},
        {6, -5e-7, "-0.000001"},
    };
    const auto decimals = model().column_kind_decimals;
    for (const auto& c : cases) {
        const std::vector<std::string> want(3, c.text);
        for (column_kind k : {pair_kinds[0], pair_kinds[1], number_kinds[0], number_kinds[1]})
            model().column_kind_decimals[static_cast<std::size_t>(index_of(k))] = static_cast<uint8_t>(c.decimals);
        Form1->przypisz_kolumny(false);
        wezel& w = node(0);
        w.ter = w.ter_used = w.lin = w.lin_used = value_pair(c.x);
        w.dlug = w.wsplx = c.x;
        EXPECT_EQ(texts(pair_kinds, "@_td_rzedna_terenu"), want) << c.x;
        EXPECT_EQ(texts(number_kinds, "@_td_dlugosc"), want) << c.x;
        EXPECT_EQ(tskojarzone->wypelnij_linie("@_td_linia1 @_td_wspl_x", "txt", 0, 0, 0, 0),
                  std::string(c.text) + " " + c.text)
            << c.x;
    }
    // The slope that the recalculation gives, in the table and a document.
    model().column_kind_decimals = decimals;
    Form1->przypisz_kolumny(false);
    model().profiles[0].stala = 0;
    node(0).dlug = 40;
    node(0).wsplx = 0;  // the length is not taken from the coordinates
    node(0).dno = value_pair(100.30);
    node(1).dno = value_pair(100.00);
    przelicz(0, true, all_columns);
    EXPECT_LT(node(0).spad, 0.75);
    EXPECT_EQ(cell(column_kind::spad, 0), "0.75");
    EXPECT_EQ(tskojarzone->wypelnij_linie("@_td_spadek", "txt", 0, 0, 0, 0), "0.75");
}

TEST_F(NodeTable, AUserFormulaIsShownAsANumberOrAsText) {
    make_profile({0, 10});
    Form1->przypisz_kolumny(true);  // every kind in the panel: the formula column's cell is kept
    struct Case {
        const char* formula;
        const char* shown;
        double stored;
    };
    for (const Case c : {Case{"12+3", "15.00", 15}, Case{"abc", "abc", 0}, Case{"1/0", "", 0}}) {
        settings().calc_column_formula = c.formula;
        node(0).calc1 = -1;
        Form1->odswiez_dane(0, true);
        EXPECT_EQ(Form1->table_text(col(column_kind::user1), 2), c.shown) << c.formula;
        if (c.stored != 0 || std::string(c.formula) == "1/0") {
            EXPECT_EQ(node(0).calc1, c.stored) << c.formula;
        }
    }
}

TEST_F(NodeTable, MovingAColumnMovesItsKindAndItsWidth) {
    make_profile({0, 10});
    Form1->sg1->SetColWidth(0, 90);
    Form1->sg1ColWidthsChanged(Form1->sg1);
    Form1->sg1->MoveColumn(0, 2);
    const auto& order = model().column_order;
    EXPECT_EQ((std::vector<int>{order[0], order[1], order[2], order[3]}), (std::vector<int>{1, 2, 0, 3}));
    EXPECT_EQ(Form1->sg1->ColWidths(2), 90);
    EXPECT_EQ(Form1->sg1->Cells(2, 0), model().column_titles[0]);
}

// A number wider than its column would lose its leading digits (the cell
// is right-aligned and clipped): 2 377.05 m would show as "377.05". The
// column of numbers grows to hold its widest text with the cell's two
// pixels each side; it never narrows, and a narrower width the user drags
// grows back. A column of texts keeps its width.
TEST_F(NodeTable, ANumberWiderThanItsColumnWidensTheColumn) {
    make_profile({0, 2377.05, 3617.05});
    Form1->sg1->SetColWidth(col(column_kind::dlug), 20);
    Form1->sg1->SetColWidth(col(column_kind::kom), 20);
    Form1->sg1ColWidthsChanged(Form1->sg1);
    // 2 377.05 - 0 = 2 377.05 to the second node, 3 617.05 - 2 377.05 =
    // 1 240.00 from there.
    node(0).dlug = 2377.05;
    node(1).dlug = 1240;
    node(0).kom = "a comment far longer than its column";
    Form1->odswiez_dane(0, true);
    ASSERT_EQ(cell(column_kind::dlug, 0), "2377.05");
    ASSERT_EQ(cell(column_kind::dlug, 1), "1240.00");
    const auto room = [](column_kind k, int node_index) {
        const int c = col(k), r = node_index + 2;
        return shown_text_width(Form1->sg1->effective_font(c, r), Form1->sg1->Cells(c, r)) + 4;
    };
    const int length_col = col(column_kind::dlug);
    EXPECT_GE(Form1->sg1->ColWidths(length_col), room(column_kind::dlug, 0));
    EXPECT_GE(Form1->sg1->ColWidths(length_col), room(column_kind::dlug, 1));
    EXPECT_GE(Form1->sg1->ColWidths(col(column_kind::odl)), room(column_kind::odl, 2));
    ASSERT_EQ(cell(column_kind::kom, 0), "a comment far longer than its column");
    EXPECT_EQ(Form1->sg1->ColWidths(col(column_kind::kom)), 20);
    // Dragged narrower than "2377.05" it grows back, and the stored width
    // is the one shown.
    const int fitted = Form1->sg1->ColWidths(length_col);
    Form1->sg1->SetColWidth(length_col, 20);
    Form1->sg1ColWidthsChanged(Form1->sg1);
    EXPECT_EQ(Form1->sg1->ColWidths(length_col), fitted);
    EXPECT_EQ(model().column_widths[static_cast<std::size_t>(index_of(column_kind::dlug))], fitted);
    // A wider column stays as wide.
    Form1->sg1->SetColWidth(length_col, fitted + 40);
    Form1->sg1ColWidthsChanged(Form1->sg1);
    Form1->odswiez_dane(0, true);
    EXPECT_EQ(Form1->sg1->ColWidths(length_col), fitted + 40);
}

TEST_F(NodeTable, TheKeyFilterTakesOneSeparatorPerHalf) {
    make_profile({0, 10});
    struct Case {
        char separator;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {'.', "12,5/13,1", "12.5/13.1"},
        {'.', "12.5.3", "12.53"},
        {'.', "1/2/3", "1/23"},
        {',', "12.5/13.1", "12,5/13,1"},
        // Letters stay in the cell, for the edit's end to refuse: dropped,
        // a typo would become another number.
        {',', "7a-bm", "7a-bm"},
        {'.', "x9", "x9"},
    };
    for (const Case& c : cases) {
        decimal_separator = c.separator;
        Form1->sg1->FocusCell(col(column_kind::ter), 2, true);
        user::focus(Form1->sg1);
        user::key(VK_F2);
        Form1->sg1->SetEditorText("");
        model().separator_allowed = true;
        user::type(Form1->sg1, c.typed);
        EXPECT_EQ(Form1->sg1->EditorText(), c.kept) << c.typed;
        user::key(VK_ESCAPE);
    }
    decimal_separator = '.';
    // A node name takes ten characters, then Backspace and "/" only.
    Form1->sg1->FocusCell(col(column_kind::wez), 2, true);
    user::key(VK_F2);
    Form1->sg1->SetEditorText("");
    user::type(Form1->sg1, "ABCDEFGHIJKL");
    EXPECT_EQ(Form1->sg1->EditorText(), "ABCDEFGHIJ");
    user::key(VK_ESCAPE);
}

TEST_F(NodeTable, ATypedValueIsStoredByItsKindAndAnEmptiedCellTakesTheEmptyValue) {
    make_profile({0, 10, 20});
    topcje->cb_GradientMode->SetItemIndex(1);
    struct Case {
        column_kind kind;
        const char* typed;
        double wezel::*number;
        value_pair wezel::*pair;
        value_pair stored;
    };
    const Case cases[] = {
        {column_kind::ter, "101.5/101.7", nullptr, &wezel::ter, {101.5, 101.7}},
        {column_kind::zag, "2.5", nullptr, &wezel::zag, value_pair(2.5)},
        {column_kind::terp, "101.1", nullptr, &wezel::terp, value_pair(101.1)},
        {column_kind::spad, "5", &wezel::spad, nullptr, value_pair(0.5)},  // per mille
        {column_kind::dlug, "12.25", &wezel::dlug, nullptr, value_pair(12.25)},
        {column_kind::kat, "/7", &wezel::kat, nullptr, value_pair(0)},
        {column_kind::ter, "", nullptr, &wezel::ter, value_pair(0)},
        {column_kind::dlug, "", &wezel::dlug, nullptr, value_pair(0)},
    };
    for (const Case& c : cases) {
        enter(c.kind, 1, c.typed);
        if (c.pair) {
            EXPECT_DOUBLE_EQ((node(1).*c.pair).s1, c.stored.s1) << c.typed;
            EXPECT_DOUBLE_EQ((node(1).*c.pair).s2, c.stored.s2) << c.typed;
        } else {
            EXPECT_DOUBLE_EQ(node(1).*c.number, c.stored.s1) << c.typed;
        }
    }
    enter(column_kind::mat, 1, "PVC");
    enter(column_kind::kom, 1, "uwaga");
    EXPECT_EQ(node(1).mat, "PVC");
    EXPECT_EQ(node(1).kom, "uwaga");
    // An emptied object cell keeps the node's object.
    node(1).obiekt = "sump";
    Form1->odswiez_dane(0, true);
    enter(column_kind::obiekt, 1, "");
    EXPECT_EQ(node(1).obiekt, "sump");
}

TEST_F(NodeTable, ANumberThatDoesNotConvertIsRefusedOnceAndStoresNothing) {
    make_profile({0, 10});
    node(0).dno = value_pair(98.5);
    Form1->odswiez_dane(0, true);
    Form1->sg1->FocusCell(col(column_kind::dno), 2, true);
    Form1->sg1BeforeEdit(Form1->sg1, col(column_kind::dno), 2);
    Form1->sg1->SetCell(col(column_kind::dno), 2, "-");
    Form1->sg1AfterEdit(Form1->sg1, col(column_kind::dno), 2);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Niepoprawny format danych: \r\" - \"");
    EXPECT_DOUBLE_EQ(node(0).dno.s1, 98.5);
    EXPECT_TRUE(model().undo_list.empty());
    EXPECT_EQ(cell(column_kind::dno, 0), "98.50");
}

// A typo in a number cell is refused with the message and the value kept,
// never read as the digits it holds.
TEST_F(NodeTable, TypedTextThatIsNoNumberIsRefusedAndTheValueKept) {
    make_profile({0, 10});
    node(1).ter = node(1).ter_used = value_pair(101.5);
    Form1->odswiez_dane(0, true);
    struct Case {
        const char* typed;
        bool refused;
        value_pair stored;  // the existing terrain after the edit
    };
    const Case cases[] = {
        {"N7", true, value_pair(101.5)},
        {"1X52", true, value_pair(101.5)},
        {"101.7a", true, value_pair(101.5)},
        {"101.5/1O1.7", true, value_pair(101.5)},  // a letter O for a zero
        // Both separators still read: 152,5 = 152.5.
        {"152,5", false, value_pair(152.5)},
        {"102.25/102.75", false, {102.25, 102.75}},
        // A second separator in one half is dropped as it is typed.
        {"1.2.3", false, value_pair(1.23)},
    };
    for (const Case& c : cases) {
        node(1).ter = node(1).ter_used = value_pair(101.5);
        Form1->odswiez_dane(0, true);
        ui().boxes.clear();
        enter(column_kind::ter, 1, c.typed);
        if (c.refused) {
            ASSERT_EQ(ui().boxes.size(), 1u) << c.typed;
            EXPECT_EQ(ui().boxes[0].text, std::string("Niepoprawny format danych: \r\" ") + c.typed + " \"") << c.typed;
            EXPECT_EQ(cell(column_kind::ter, 1), "101.50") << c.typed;
        } else {
            EXPECT_TRUE(ui().boxes.empty()) << c.typed;
        }
        EXPECT_DOUBLE_EQ(node(1).ter.s1, c.stored.s1) << c.typed;
        EXPECT_DOUBLE_EQ(node(1).ter.s2, c.stored.s2) << c.typed;
    }
}

TEST_F(NodeTable, AValueReadBackAsShownKeepsThePipeWhereItIs) {
    make_profile({0, 10, 20});
    node(1).fi = {200, 300};
    node(1).dno = value_pair(99);
    Form1->rg_PipeOrdinateMode->SetItemIndex(1);  // axis
    struct Case {
        bool bottom_shown;
        const char* typed;
        value_pair stored;
    };
    const Case cases[] = {
        {false, "100.10/100.15", {100.0, 100.0}},
        {true, "100.50", {100.5, 100.5}},  // the bottom shown is the bottom stored
    };
    for (const Case& c : cases) {
        topcje->cb_AlwaysShowBottomPipe->SetChecked(c.bottom_shown);
        enter(column_kind::dno, 1, c.typed);
        EXPECT_NEAR(node(1).dno.s1, c.stored.s1, 1e-9) << c.typed;
        EXPECT_NEAR(node(1).dno.s2, c.stored.s2, 1e-9) << c.typed;
    }
    // A cancelled edit and an edit that leaves the shown text keep every decimal.
    node(1).dno = {100.004, 100.004};
    Form1->odswiez_dane(0, true);
    Form1->sg1->FocusCell(col(column_kind::dno), 3, true);
    user::focus(Form1->sg1);
    user::key(VK_F2);
    user::type(Form1->sg1, "7");
    user::key(VK_ESCAPE);
    EXPECT_DOUBLE_EQ(node(1).dno.s1, 100.004);
    user::key(VK_F2);
    user::key(VK_RETURN);
    EXPECT_DOUBLE_EQ(node(1).dno.s1, 100.004);
}

TEST_F(NodeTable, ADiameterChangeKeepsTheShownLevelOfEachRowOfAPaste) {
    make_profile({0, 10, 20, 30});
    Form1->rg_PipeOrdinateMode->SetItemIndex(1);
    topcje->cb_DepthAlways2BottomPipe->SetChecked(true);
    for (std::size_t i = 0; i < 4; ++i) node(i).dno = value_pair(100.0 - static_cast<double>(i));
    node(2).fi = value_pair(300);
    // Two rows pasted: the second row's node keeps its 300 mm, so its pipe stays.
    ui().clipboard = std::string("300\r\n300\r\n");
    Form1->sg1->FocusCell(col(column_kind::fi), 3, true);
    ui().answer(IDYES);  // the cells hold diameters already
    Form1->a_CellPaste->Execute();
    EXPECT_NEAR(node(1).dno.s2, 99.0 - 0.05, 1e-9);  // 200 -> 300 at the axis: the bottom drops 5 cm
    EXPECT_NEAR(node(2).dno.s2, 98.0, 1e-9);
    EXPECT_EQ(model().profiles[0].nodes.size(), 4u);  // a final CR LF appends no node
}

// A pair of pipe ordinates typed at a node stays a pair when the node's
// diameter is typed after it: in a profile that keeps its slopes (as a new
// project's first does), at an inner node and at the last one. Where the
// table shows the pipe's axis, the stored bottom of the pipe that leaves
// the node follows the new diameter, and the status says so.
TEST_F(NodeTable, ATypedDiameterKeepsATypedPairOfPipeOrdinates) {
    make_profile({0, 50, 100}, 2);
    Form1->rg_ManuallyValue->SetItemIndex(2);
    node(0).dlug = node(1).dlug = 50;
    node(0).dno = value_pair(103.00);
    // The pair at node 1 sets the slope of the segment before it: (103.00 -
    // 102.40) / 50 = 1.2 %; its outgoing half drops 0.20 into the next pipe.
    enter(column_kind::dno, 1, "102.40/102.20");
    EXPECT_NEAR(node(0).spad, 1.2, 1e-9);
    // The last node's pair: (102.20 - 101.90) / 50 = 0.6 %, and a sump
    // bottom 0.40 below the pipe that ends there.
    enter(column_kind::dno, 2, "101.90/101.50");
    EXPECT_NEAR(node(1).spad, 0.6, 1e-9);
    // DN 300 from node 1 on, typed at both nodes: the bottom is the
    // reference, so no level moves.
    enter(column_kind::fi, 1, "300");
    enter(column_kind::fi, 2, "300");
    EXPECT_NEAR(node(1).dno.s1, 102.40, 1e-9);
    EXPECT_NEAR(node(1).dno.s2, 102.20, 1e-9);
    EXPECT_NEAR(node(2).dno.s1, 101.90, 1e-9);
    EXPECT_NEAR(node(2).dno.s2, 101.50, 1e-9);
    EXPECT_EQ(cell(column_kind::dno, 1), "102.40/102.20");
    EXPECT_EQ(cell(column_kind::dno, 2), "101.90/101.50");

    // The pipe levels at the axis, entered: DN 300 to 400 at node 1 keeps
    // the axis the outgoing side shows, 102.20 + 0.15 = 102.35, so the
    // bottom there drops by (400 - 300) / 2000 = 0.05 to 102.15; the
    // incoming bottom stays, shown at the node's new axis, 102.40 + 0.20.
    Form1->rg_ManuallyValue->SetItemIndex(0);
    Form1->rg_PipeOrdinateMode->SetItemIndex(1);
    topcje->cb_AlwaysShowBottomPipe->SetChecked(false);
    Form1->odswiez_dane(0, true);
    EXPECT_EQ(cell(column_kind::dno, 1), "102.55/102.35");
    enter(column_kind::fi, 1, "400");
    EXPECT_EQ(cell(column_kind::dno, 1), "102.60/102.35");
    EXPECT_NEAR(node(1).dno.s1, 102.40, 1e-9);
    EXPECT_NEAR(node(1).dno.s2, 102.15, 1e-9);
    EXPECT_EQ(Form1->StatusBar1->Panels(0)->Text(),
              "Po zmianie średnicy w węźle 2 rzędna dna rury zmieniła się z 102.40/102.20 na 102.40/102.15."_cp);
}

// A branch B0 - B1 - M2 (storm drain, summed along its flow) flows into
// the main's M2: M2 gathers B1's sum, 5 + 3 = 8 m3/h. B1 deleted, M2
// gathers B0's 5 at once; a node inserted before B0 sums its own 0 on.
TEST_F(NodeTable, ANodeDeletedOrInsertedOnABranchSumsTheFlowsAgainAtOnce) {
    const uint16_t main = add_profile("K", 1, {0, 40, 80});
    const uint16_t branch = add_profile("B", 2, {0, 30, 60});
    const char* names[2][3] = {{"M1", "M2", "M3"}, {"B0", "B1", "M2"}};
    for (const uint16_t p : {main, branch}) {
        odcinek& pr = model().profiles[p];
        pr.rysuj = true;
        pr.networktype = 'k';
        pr.pl2r_wart = true;
        for (std::size_t i = 0; i < 3; ++i) pr.nodes[i].wez = names[p][i];
    }
    model().profiles[branch].nodes[0].flow = 5;
    model().profiles[branch].nodes[1].flow = 3;
    Form1->tabs_odswiez(branch);
    ASSERT_EQ(model().profiles[main].nodes[1].sflow, 8);
    Form1->usun_wezel(branch, 1, true, 1);
    EXPECT_EQ(model().profiles[main].nodes[1].sflow, 5);
    Form1->sg1->FocusCell(0, 2, true);
    Form1->a_NodeInsert->Execute();
    ASSERT_EQ(model().profiles[branch].nodes.size(), 3u);
    EXPECT_EQ(model().profiles[branch].nodes[0].sflow, 0);
    EXPECT_EQ(model().profiles[branch].nodes[1].sflow, 5);
}

// Every command is a step, taken back in order: an insertion and a
// deletion of nodes too, whatever the columns' order meanwhile.
TEST_F(NodeTable, UndoTakesTheCommandsBackInTheirOrderAfterNodesAndColumnsMoved) {
    make_profile({0, 10, 20});
    enter(column_kind::ter, 1, "101.2");
    enter(column_kind::ter, 1, "101.5");
    enter(column_kind::ter, 1, "101.5");  // the same value records nothing
    ASSERT_EQ(model().undo_list.size(), 2u);
    EXPECT_TRUE(Form1->a_Undo->Enabled());
    // A node inserted before it, and the terrain column moved.
    Form1->sg1->FocusCell(col(column_kind::ter), 2, true);
    Form1->a_NodeInsert->Execute();
    ASSERT_EQ(model().profiles[0].nodes.size(), 4u);
    Form1->sg1->MoveColumn(col(column_kind::ter), 4);
    user::key('Z', ssCtrl);
    ASSERT_EQ(model().profiles[0].nodes.size(), 3u) << "the insertion goes first";
    EXPECT_DOUBLE_EQ(node(1).ter.s1, 101.5);
    user::key('Z', ssCtrl);
    EXPECT_DOUBLE_EQ(node(1).ter.s1, 101.2);
    EXPECT_TRUE(Form1->a_Redo->Enabled());
    user::key('Y', ssCtrl);
    EXPECT_DOUBLE_EQ(node(1).ter.s1, 101.5);
    // A deletion comes back whole, with the value typed into the node.
    enter(column_kind::ter, 0, "90");
    enter(column_kind::ter, 2, "95");
    ui().answer(IDYES);
    Form1->usun_wezel(0, 2, false, 2);
    ASSERT_EQ(model().profiles[0].nodes.size(), 2u);
    user::key('Z', ssCtrl);
    ASSERT_EQ(model().profiles[0].nodes.size(), 3u);
    EXPECT_DOUBLE_EQ(node(2).ter.s1, 95);
    user::key('Z', ssCtrl);
    user::key('Z', ssCtrl);
    EXPECT_DOUBLE_EQ(node(0).ter.s1, 0);
    EXPECT_EQ(model().redo_list.size(), 4u);
}

TEST_F(NodeTable, TheUndoListKeepsTheNewest100AndANewEditKeepsRedo) {
    make_profile({0, 10});
    for (int i = 1; i <= 101; ++i) enter(column_kind::kom, 0, "uwaga " + std::to_string(i));
    EXPECT_EQ(model().undo_list.size(), 100u);
    user::key('Z', ssCtrl);
    EXPECT_EQ(node(0).kom, "uwaga 100");
    enter(column_kind::kom, 1, "x");
    EXPECT_EQ(model().redo_list.size(), 1u);
    // An object typed is a change like any other.
    model().undo_list.clear();
    enter(column_kind::obiekt, 0, "hydrant");
    EXPECT_EQ(model().undo_list.size(), 1u);
    user::key('Z', ssCtrl);
    EXPECT_EQ(node(0).obiekt, "");
}

// Each kind typed into the table (every kind standing there) and undone:
// a value that changed what a save writes is one step, whose undo gives
// back exactly what a save wrote before; a value that changed nothing
// there leaves no step. The kinds a person enters get their value back.
TEST_F(NodeTable, EveryKindIsUndoneToWhatTheProjectWasBefore) {
    // A typed trench width stands with the constant width; the width that
    // grows with the diameter would take the typed one's place.
    topcje->rg_AutoTrenchWidth->SetItemIndex(1);
    make_profile({0, 10, 20});
    for (std::size_t p = 0; p < column_kind_count; ++p) model().column_order[p] = static_cast<uint8_t>(p);
    Form1->przypisz_kolumny(false);
    struct Case {
        column_kind kind;
        const char* typed;
        bool entered = false;  // a value the person gives, which the undo gives back
        value_pair wezel::*pair = nullptr;
        double wezel::*number = nullptr;
        std::string wezel::*text = nullptr;
    };
    using K = column_kind;
    using W = wezel;
    const Case cases[] = {
        {K::ter, "7/8", true, &W::ter},
        {K::terp, "7", true, &W::terp},
        {K::lin, "7", true, &W::lin},
        {K::lin2, "7", true, &W::lin2},
        {K::dno, "7/6", true, &W::dno},
        {K::zag, "7", true, &W::zag},
        {K::fi, "300", true, &W::fi},
        {K::szer, "0.7", true, &W::szer},
        {K::dlug, "7", true, {}, &W::dlug},
        {K::spad, "7", true, {}, &W::spad},
        {K::flow, "7", true, {}, &W::flow},
        {K::wsplx, "7", true, {}, &W::wsplx},
        {K::wsply, "7", true, {}, &W::wsply},
        {K::kat, "7", true, {}, &W::kat},
        {K::odl, "7"},
        {K::rad, "7"},
        {K::sflow, "7"},
        {K::kol, "7"},
        {K::osl, "7"},
        {K::user1, "7"},
        {K::pipe, "7"},
        {K::mat, "PE", true, {}, {}, &W::mat},
        {K::kom, "uwaga", true, {}, {}, &W::kom},
        {K::wez, "S9", true, {}, {}, &W::wez},
        {K::obiekt, "hydrant", true, {}, {}, &W::obiekt},
    };
    // The kind's value in the node, as text to compare.
    auto value = [](const Case& c) {
        const wezel& w = node(1);
        if (c.pair) return Format("%g/%g", {(w.*c.pair).s1, (w.*c.pair).s2});
        if (c.number) return Format("%g", {w.*c.number});
        if (c.text) return w.*c.text;
        return std::string();
    };
    for (const Case& c : cases) {
        model().undo_list.clear();
        model().redo_list.clear();
        const std::string saved_before = saved_project_text();
        const std::string before = value(c);
        enter(c.kind, 1, c.typed);
        const std::string saved_after = saved_project_text();
        const std::string typed = value(c);
        const bool changed = saved_after != saved_before;
        EXPECT_EQ(model().undo_list.size(), changed ? 1u : 0u) << column_of(c.kind).key;
        if (c.entered) {
            EXPECT_TRUE(changed) << column_of(c.kind).key;
            EXPECT_NE(before, typed) << column_of(c.kind).key;
        }
        if (!changed) continue;
        user::key('Z', ssCtrl);
        EXPECT_EQ(saved_project_text(), saved_before) << column_of(c.kind).key;
        if (c.entered) EXPECT_EQ(value(c), before) << column_of(c.kind).key;
        EXPECT_EQ(model().redo_list.size(), 1u) << column_of(c.kind).key;
        user::key('Y', ssCtrl);
        EXPECT_EQ(saved_project_text(), saved_after) << column_of(c.kind).key;
        user::key('Z', ssCtrl);
    }
    // The own scale is whole: a typed 500.6 is 501, undone to none.
    enter(column_kind::scale, 1, "500.6");
    EXPECT_EQ(node(1).scale, 501);
    user::key('Z', ssCtrl);
    EXPECT_EQ(node(1).scale, 0);
}

TEST_F(NodeTable, AnEditedTerrainGoesToTheNamesakesWithANote) {
    make_profile({0, 10});
    node(0).wez = "S1";
    for (int i = 2; i <= 3; ++i) {
        const uint16_t p = add_profile("q" + std::to_string(i), static_cast<uint16_t>(i), {0, 5});
        model().profiles[p].rysuj = i == 2;
        model().profiles[p].nodes[1].wez = "S1";
    }
    Form1->tabs_odswiez(0);
    enter(column_kind::ter, 0, "120.5");
    EXPECT_DOUBLE_EQ(model().profiles[1].nodes[1].ter.s1, 120.5);
    EXPECT_DOUBLE_EQ(model().profiles[2].nodes[1].ter.s1, 0);  // not in the drawing
    EXPECT_EQ(Form1->StatusBar1->Panels(0)->Text(),
              "Węzeł \"S1\" znaleziono w 1 profilach. Zaktualizowano w nich pole \"Teren istn.\"."_cp);
}

TEST_F(NodeTable, RenamingAsksForEachNamesakeAndOffersTheDataOfTheNewName) {
    make_profile({0, 10});
    node(0).wez = "A";
    const uint16_t q = add_profile("q", 2, {0, 5, 9});
    model().profiles[q].nodes[0].wez = "A";
    model().profiles[q].nodes[1].wez = "A";
    model().profiles[q].nodes[1].wsplx = model().profiles[q].nodes[1].wsply = 7;
    node(0).wsplx = node(0).wsply = 7;  // the same plan point: renamed without asking
    model().profiles[q].nodes[2].wez = "B";
    model().profiles[q].nodes[2].ter = value_pair(111);
    model().profiles[q].nodes[2].ter_used = value_pair(111);
    Form1->tabs_odswiez(0);
    ui().answer(IDNO);  // node 0 of q keeps "A"
    enter(column_kind::wez, 0, "B");
    EXPECT_EQ(node(0).wez, "B");
    EXPECT_EQ(model().profiles[q].nodes[0].wez, "A");
    EXPECT_EQ(model().profiles[q].nodes[1].wez, "B");
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text,
              "Węzeł \"A\" istnieje również w profilu \"q\".\rCzy jego nazwę również zmienić na B?"_cp);
    // The data of "B" are offered, named, in the strip over the table; the
    // namesake renamed with the node takes them.
    ASSERT_TRUE(Form1->p_NodeCopyOffer->Visible());
    EXPECT_EQ(Form1->l_NodeCopyOffer->Caption(),
              "Węzeł \"B\" istnieje również w profilu \"q\". Skopiować z niego do tego węzła: Teren istn., "_cp
              "Wspł. X, Wspł. Y? Rzędna rury zostaje własna."_cp);
    user::click(Form1->b_NodeCopy);
    EXPECT_FALSE(Form1->p_NodeCopyOffer->Visible());
    EXPECT_DOUBLE_EQ(model().profiles[q].nodes[1].ter.s1, 111);
    EXPECT_DOUBLE_EQ(model().profiles[q].nodes[1].wsplx, 0);
    EXPECT_DOUBLE_EQ(node(0).ter.s1, 0);
    // One Ctrl+Z takes the names and the copy back.
    user::key('Z', ssCtrl);
    EXPECT_EQ(node(0).wez, "A");
    EXPECT_EQ(model().profiles[q].nodes[1].wez, "A");
    EXPECT_DOUBLE_EQ(model().profiles[q].nodes[1].ter.s1, 0);
    EXPECT_DOUBLE_EQ(model().profiles[q].nodes[1].wsplx, 7);
}

// A branch's end node named after a node of the main sewer: the branch
// keeps its own invert (it may drop into the shared manhole), the other
// data come when the user takes the offer, and the renaming and the copy
// are one undo step, also when values were typed in between.
TEST_F(NodeTable, ABranchNamedAfterAMainSewerNodeKeepsItsInvertUnlessTheUserAsks) {
    // The main sewer: S4 at terrain 101.80, invert 99.53, a manhole.
    const uint16_t main = add_profile("K1", 1, {0, 40});
    odcinek& k1 = model().profiles[main];
    k1.rysuj = true;
    k1.networktype = 'k';
    k1.stala = 0;  // the inverts kept, the slopes follow from them
    k1.nodes[1].wez = "S4";
    k1.nodes[1].ter = k1.nodes[1].ter_used = value_pair(101.8);
    k1.nodes[1].dno = value_pair(99.53);
    k1.nodes[1].obiekt = "sump";
    k1.nodes[1].kom = "studnia";
    k1.nodes[1].wsplx = 100;
    k1.nodes[1].wsply = 200;
    for (wezel& w : k1.nodes) w.fi = value_pair(200);
    // The branch: 30 m, inverts 100.14 and 99.90 typed.
    const uint16_t branch = add_profile("K1.1", 2, {0, 30});
    odcinek& b = model().profiles[branch];
    b.rysuj = true;
    b.networktype = 'k';
    b.stala = 0;  // the inverts kept, the slopes follow from them
    b.nodes[0].dno = value_pair(100.14);
    b.nodes[0].dlug = 30;
    // The branch starts 30 m west of S4: the length the coordinates give
    // once S4's come along is the same 30 m.
    b.nodes[0].wsplx = 70;
    b.nodes[0].wsply = 200;
    b.nodes[1].dno = value_pair(99.90);
    for (wezel& w : b.nodes) w.fi = value_pair(200);
    Form1->tabs_odswiez(branch);
    ASSERT_EQ(model().current_profile, branch);

    enter(column_kind::wez, 1, "S4");
    EXPECT_TRUE(ui().boxes.empty());  // no box stops the typing
    ASSERT_TRUE(Form1->p_NodeCopyOffer->Visible());
    EXPECT_EQ(Form1->l_NodeCopyOffer->Caption(),
              "Węzeł \"S4\" istnieje również w profilu \"K1\". Skopiować z niego do tego węzła: Teren istn., "_cp
              "Obiekt, Komentarz, Wspł. X, Wspł. Y? Rzędna rury zostaje własna."_cp);
    EXPECT_TRUE(Form1->b_NodeCopy->Visible());
    EXPECT_TRUE(Form1->b_NodeCopyWithPipe->Visible());
    // Typing goes on meanwhile: a comment on the first node.
    enter(column_kind::kom, 0, "start");
    EXPECT_EQ(b.nodes[0].kom, "start");
    EXPECT_TRUE(Form1->p_NodeCopyOffer->Visible());

    user::click(Form1->b_NodeCopy);
    const wezel& end = model().profiles[branch].nodes[1];
    EXPECT_DOUBLE_EQ(end.ter.s1, 101.8);
    EXPECT_EQ(end.obiekt, "sump");
    EXPECT_EQ(end.kom, "studnia");
    EXPECT_DOUBLE_EQ(end.wsplx, 100);
    // The branch's invert stays its own: 0.8 % over 30 m, (100.14 - 99.90) / 30 = 0.008.
    EXPECT_DOUBLE_EQ(end.dno.s1, 99.90);
    EXPECT_NEAR(model().profiles[branch].nodes[0].spad, 0.8, 1e-9);

    // One Ctrl+Z takes the copy and the name back together, the comment
    // typed in between stays; the next one takes the comment.
    user::key('Z', ssCtrl);
    EXPECT_EQ(end.wez, "");
    EXPECT_DOUBLE_EQ(end.ter.s1, 0);
    EXPECT_EQ(end.obiekt, "");
    EXPECT_EQ(end.kom, "");
    EXPECT_DOUBLE_EQ(end.wsplx, 0);
    EXPECT_EQ(model().profiles[branch].nodes[0].kom, "start");
    user::key('Z', ssCtrl);
    EXPECT_EQ(model().profiles[branch].nodes[0].kom, "");
    // Done again in the order they were made.
    user::key('Y', ssCtrl);
    user::key('Y', ssCtrl);
    EXPECT_EQ(end.wez, "S4");
    EXPECT_EQ(end.obiekt, "sump");
    EXPECT_DOUBLE_EQ(end.dno.s1, 99.90);

    // Asked for, the pipe ordinate comes too: 99.53, and the slope
    // (100.14 - 99.53) / 30 = 2.0333 %.
    user::key('Z', ssCtrl);
    EXPECT_EQ(end.wez, "");
    enter(column_kind::wez, 1, "S4");
    ASSERT_TRUE(Form1->p_NodeCopyOffer->Visible());
    user::click(Form1->b_NodeCopyWithPipe);
    EXPECT_EQ(end.obiekt, "sump");
    EXPECT_DOUBLE_EQ(end.dno.s1, 99.53);
    EXPECT_NEAR(model().profiles[branch].nodes[0].spad, 61.0 / 30, 1e-9);
    user::key('Z', ssCtrl);
    EXPECT_EQ(end.wez, "");
    EXPECT_DOUBLE_EQ(end.dno.s1, 99.90);

    // An undo ends an offer; "Nie kopiuj" keeps the node's own data.
    enter(column_kind::wez, 1, "S4");
    ASSERT_TRUE(Form1->p_NodeCopyOffer->Visible());
    user::key('Z', ssCtrl);
    EXPECT_FALSE(Form1->p_NodeCopyOffer->Visible());
    enter(column_kind::wez, 1, "S4");
    ASSERT_TRUE(Form1->p_NodeCopyOffer->Visible());
    user::click(Form1->b_NodeCopyNo);
    EXPECT_FALSE(Form1->p_NodeCopyOffer->Visible());
    EXPECT_EQ(end.wez, "S4");
    EXPECT_EQ(end.obiekt, "");
    EXPECT_DOUBLE_EQ(end.dno.s1, 99.90);
}

// In a profile that keeps its depths, a node renamed after a node of
// another profile keeps its pipe ordinate when it takes that node's
// terrain, as the strip promises: the depth follows the new terrain, and
// the strip names the depth among what the copy changes.
TEST_F(NodeTable, ACopyInDepthEntryKeepsThePipeOrdinateAndTheDepthFollows) {
    // Profile W: W9 at terrain 102.70.
    const uint16_t w = add_profile("W", 1, {0, 40});
    odcinek& pw = model().profiles[w];
    pw.rysuj = true;
    pw.networktype = 'k';
    pw.nodes[1].wez = "W9";
    pw.nodes[1].ter = pw.nodes[1].ter_used = value_pair(102.70);
    pw.nodes[1].dno = value_pair(101.00);
    pw.nodes[1].zag = value_pair(1.70);
    for (wezel& n : pw.nodes) n.fi = value_pair(200);
    // Profile H, depths entered: H2 at terrain 104.10, depth 1.70, so its
    // pipe lies at 104.10 - 1.70 = 102.40. The design terrain follows the
    // existing one where none was given.
    const uint16_t h = add_profile("H", 2, {0, 30});
    odcinek& ph = model().profiles[h];
    ph.rysuj = true;
    ph.networktype = 'k';
    ph.stala = 1;
    ph.nodes[0].dlug = 30;
    ph.nodes[0].ter = ph.nodes[0].ter_used = value_pair(104.50);
    ph.nodes[0].zag = value_pair(1.50);
    ph.nodes[1].wez = "H2";
    ph.nodes[1].ter = ph.nodes[1].ter_used = value_pair(104.10);
    ph.nodes[1].zag = value_pair(1.70);
    for (wezel& n : ph.nodes) n.fi = value_pair(200);
    Form1->tabs_odswiez(h);
    ASSERT_EQ(Form1->rg_ManuallyValue->ItemIndex(), 1);
    EXPECT_EQ(cell(column_kind::dno, 1), "102.40");

    enter(column_kind::wez, 1, "W9");
    ASSERT_TRUE(Form1->p_NodeCopyOffer->Visible());
    EXPECT_EQ(Form1->l_NodeCopyOffer->Caption(),
              "Węzeł \"W9\" istnieje również w profilu \"W\". Skopiować z niego do tego węzła: Teren istn., "_cp
              "Zagłębienie, Teren proj.? Rzędna rury zostaje własna."_cp);
    // W9's pipe ordinate is offered apart: 102.70 - 101.00 deep.
    EXPECT_TRUE(Form1->b_NodeCopyWithPipe->Visible());
    user::click(Form1->b_NodeCopy);
    // The terrain of W9; the pipe stays at 102.40, 0.30 below it (102.70 -
    // 102.40).
    const wezel& end = model().profiles[h].nodes[1];
    EXPECT_DOUBLE_EQ(end.ter.s1, 102.70);
    EXPECT_NEAR(end.dno.s1, 102.40, 1e-9);
    EXPECT_NEAR(end.zag.s1, 0.30, 1e-9);
    EXPECT_EQ(cell(column_kind::dno, 1), "102.40");
    EXPECT_EQ(cell(column_kind::zag, 1), "0.30");
}

// A node whose data equal its namesake's but for the pipe ordinate is
// offered that alone.
TEST_F(NodeTable, ANodeThatDiffersFromItsNamesakeOnlyInThePipeIsOfferedThePipe) {
    for (uint16_t id : {uint16_t{1}, uint16_t{2}}) {
        const uint16_t p = add_profile(id == 1 ? "K1" : "K1.1", id, {0, 30});
        odcinek& pr = model().profiles[p];
        pr.rysuj = true;
        pr.networktype = 'k';
        for (wezel& w : pr.nodes) w.fi = value_pair(200);
        pr.nodes[1].dno = value_pair(id == 1 ? 99.53 : 99.90);
        if (id == 1) pr.nodes[1].wez = "S4";
    }
    Form1->tabs_odswiez(1);
    enter(column_kind::wez, 1, "S4");
    ASSERT_TRUE(Form1->p_NodeCopyOffer->Visible());
    EXPECT_EQ(Form1->l_NodeCopyOffer->Caption(),
              "Węzeł \"S4\" istnieje również w profilu \"K1\". Skopiować z niego rzędną rury?"_cp);
    EXPECT_FALSE(Form1->b_NodeCopy->Visible());
    EXPECT_TRUE(Form1->b_NodeCopyWithPipe->Visible());
    user::click(Form1->b_NodeCopyWithPipe);
    EXPECT_DOUBLE_EQ(model().profiles[1].nodes[1].dno.s1, 99.53);
}

// Nodes at one plan point are one node: a rename takes the data at once,
// in the renaming's undo step; the pipe ordinate is still only offered.
TEST_F(NodeTable, ANodeRenamedAtItsNamesakesPlacesTakesItsDataAtOnce) {
    const uint16_t main = add_profile("K1", 1, {0, 40});
    odcinek& k1 = model().profiles[main];
    k1.rysuj = true;
    k1.nodes[1].wez = "S4";
    k1.nodes[1].ter = k1.nodes[1].ter_used = value_pair(101.8);
    k1.nodes[1].wsplx = 100;
    k1.nodes[1].wsply = 200;
    const uint16_t branch = add_profile("K1.1", 2, {0, 30});
    odcinek& b = model().profiles[branch];
    b.rysuj = true;
    b.nodes[1].wsplx = 100;
    b.nodes[1].wsply = 200;
    Form1->tabs_odswiez(branch);
    enter(column_kind::wez, 1, "S4");
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_FALSE(Form1->p_NodeCopyOffer->Visible());  // the pipe ordinates are alike (0)
    EXPECT_DOUBLE_EQ(b.nodes[1].ter.s1, 101.8);
    user::key('Z', ssCtrl);
    EXPECT_EQ(b.nodes[1].wez, "");
    EXPECT_DOUBLE_EQ(b.nodes[1].ter.s1, 0);
}

TEST_F(NodeTable, ShiftArrowsCopyValuesAndDownOnTheLastRowAppends) {
    make_profile({0, 10, 20});
    node(0).ter = {101, 102};
    node(0).flow = 4;
    node(0).wez = "S1";
    Form1->odswiez_dane(0, true);
    Form1->sg1->FocusCell(col(column_kind::ter), 2, true);
    user::focus(Form1->sg1);
    user::key(VK_DOWN, ssShift);
    EXPECT_DOUBLE_EQ(node(1).ter.s2, 102);
    Form1->sg1->FocusCell(col(column_kind::wez), 2, true);
    user::key(VK_DOWN, ssShift | ssAlt);
    EXPECT_DOUBLE_EQ(node(1).flow, 4);
    EXPECT_EQ(node(1).wez, "");
    EXPECT_EQ(node(1).id, 2);
    Form1->sg1->FocusCell(col(column_kind::ter), 4, true);
    user::key(VK_DOWN);
    ASSERT_EQ(model().profiles[0].nodes.size(), 4u);
    EXPECT_EQ(node(3).id, 4);
}

// Shift+Down over the object copies the object, not its name alone: the
// next node gets a manhole (a tank) of its own with the source's sizes; a
// node named as a node elsewhere shares that node's manhole.
TEST_F(NodeTable, ShiftDownOverTheObjectGivesTheNextNodeAnObjectOfItsOwn) {
    make_profile({0, 10, 20, 30});
    for (int i = 0; i < 4; ++i) node(static_cast<std::size_t>(i)).wez = "S" + std::to_string(i + 1);
    node(0).obiekt = "sump";
    node(0).var = "1|2|";
    const mat_studzienka manhole = concrete_manhole("S1");
    add_sump(manhole);
    Form1->odswiez_dane(0, true);
    user::focus(Form1->sg1);
    for (int row = 2; row <= 3; ++row) {
        Form1->sg1->FocusCell(col(column_kind::obiekt), row, true);
        user::key(VK_DOWN, ssShift);
    }
    auto& sumps = model().project.sumps;
    ASSERT_EQ(sumps.size(), 3u);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(node(static_cast<std::size_t>(i)).obiekt, "sump");
        EXPECT_EQ(node(static_cast<std::size_t>(i)).var, "1|2|");
        const int s = znajdz_obiekt(0, i);
        ASSERT_EQ(s, i);  // its own, the copy made for it
        EXPECT_EQ(sumps[static_cast<std::size_t>(s)].diameter, 1000);
        EXPECT_EQ(sumps[static_cast<std::size_t>(s)].main.name, "Studnia betonowa DN 1000");
        EXPECT_EQ(sumps[static_cast<std::size_t>(s)].adds.node_name, node(static_cast<std::size_t>(i)).wez);
        EXPECT_EQ(sumps[static_cast<std::size_t>(s)].connections, link_text(0, i) + link_end);
    }
    EXPECT_EQ(znajdz_obiekt(0, 0), 0);

    // A copy over a node that has a manhole of its own gives it the
    // source's sizes; it makes no new one.
    change_sump(1, [](mat_studzienka& s) { s.diameter = 1200; });
    Form1->sg1->FocusCell(col(column_kind::obiekt), 3, true);
    user::key(VK_DOWN, ssShift);
    ASSERT_EQ(sumps.size(), 3u);
    EXPECT_EQ(sumps[2].diameter, 1200);

    // A node named as a node of another profile shares its manhole.
    const uint16_t other = add_profile("q", 2, {0});
    model().profiles[other].nodes[0].wez = "S4";
    model().profiles[other].nodes[0].obiekt = "sump";
    mat_studzienka shared = manhole;
    shared.adds.node_name = "S4";
    shared.diameter = 1500;
    shared.connections = link_text(other, 0) + link_end;
    add_sump(shared);
    Form1->sg1->FocusCell(col(column_kind::obiekt), 4, true);
    user::key(VK_DOWN, ssShift);
    ASSERT_EQ(sumps.size(), 4u);
    EXPECT_EQ(znajdz_obiekt(0, 3), 3);

    // Shift+Alt+Down copies the whole node but its name: its copy gets a
    // manhole too, named as the automatic naming then names the node ("s"
    // of "sump" and its number).
    Form1->sg1->FocusCell(col(column_kind::ter), 2, true);
    user::key(VK_DOWN, ssShift | ssAlt);
    EXPECT_NE(node(1).wez, "S1");
    EXPECT_EQ(znajdz_obiekt(0, 1), 1);
    EXPECT_EQ(sumps[1].diameter, 1000);
    EXPECT_EQ(sumps[1].adds.node_name, node(1).wez);
    EXPECT_EQ(sumps[1].connections, link_text(0, 1) + link_end);
}

TEST_F(NodeTable, CellsGoToTheClipboardAsTabbedLines) {
    make_profile({0, 10, 20});
    node(0).mat = "PE";
    node(1).mat = "PVC";
    Form1->odswiez_dane(0, true);
    const int m = col(column_kind::mat);
    Form1->sg1->FocusCell(m, 2, true);
    Form1->sg1->SetSelection(TGridRect{m, 2, m + 1, 4});
    Form1->a_CellCopy->Execute();
    // The last row has no material: its line begins with the TAB before its diameter.
    EXPECT_EQ(ui().clipboard.value(), "PE\t200\r\nPVC\t200\r\n\t200");
    // An empty cell at the very end of the block leaves no trailing line.
    Form1->sg1->SetSelection(TGridRect{m, 2, m, 4});
    Form1->a_CellCopy->Execute();
    EXPECT_EQ(ui().clipboard.value(), "PE\r\nPVC");
    // Appended nodes take the largest id plus 1.
    Form1->a_NodeAdd->Execute();
    EXPECT_EQ(node(3).id, 4);
}

TEST_F(NodeTable, ComputedColumnsAndInterpolatedTerrainAreColoured) {
    make_profile({0, 10, 20}, 2);
    topcje->cb_InterpolationGroundExists->SetChecked(true);
    node(0).ter = value_pair(100);
    node(2).ter = value_pair(102);
    Form1->rg_ManuallyValue->SetItemIndex(2);  // slopes entered
    Form1->koloruj_kolumny();
    TStringAlignGrid* g = Form1->sg1;
    EXPECT_EQ(g->col_colour(col(column_kind::dno)), auto_colour);
    EXPECT_EQ(g->cell_colour(col(column_kind::dno), 2), clWhite);
    EXPECT_EQ(g->col_colour(col(column_kind::zag)), auto_colour);
    EXPECT_NE(g->col_colour(col(column_kind::spad)), auto_colour);
    EXPECT_EQ(g->cell_colour(col(column_kind::ter), 3), auto_colour);  // interpolated
    EXPECT_EQ(g->effective_font(col(column_kind::ter), 3).Color, clGray);
    EXPECT_NE(g->cell_colour(col(column_kind::ter), 2), auto_colour);
    Form1->rg_ManuallyValue->SetItemIndex(0);
    EXPECT_EQ(g->col_colour(col(column_kind::spad)), auto_colour);
    EXPECT_NE(g->col_colour(col(column_kind::dno)), auto_colour);
    // Off: nothing coloured.
    topcje->cb_AutoCalculatedCellColor->SetChecked(false);
    Form1->koloruj_kolumny();
    EXPECT_NE(g->col_colour(col(column_kind::spad)), auto_colour);
    EXPECT_NE(g->cell_colour(col(column_kind::ter), 3), auto_colour);
}

TEST_F(NodeTable, AProfileTypedNodeByNodeGetsItsLengthsSlopesAndDepths) {
    model().profiles.clear();
    Form1->tabs_odswiez(0);  // no profile: nothing to type into
    Form1->sg1BeforeEdit(Form1->sg1, 0, 2);
    EXPECT_TRUE(model().profiles.empty());
    kasowanie_profili(true);
    model().profiles[0].pl2r_wart = true;              // as a new project's settings leave it
    user::choose(Form1->rg_ManuallyValueDistance, 1);  // chainages entered
    user::choose(Form1->rg_ManuallyValue, 0);          // pipe ordinates entered
    const struct {
        const char *chainage, *terrain, *pipe, *name;
    } typed[] = {{"0", "102", "100", "S1"},
                 {"25", "101.5", "99.75", "S2"},
                 {"60", "101", "99.4", "S3"},
                 {"100", "100.2", "99", "S4"}};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            Form1->sg1->FocusCell(col(column_kind::odl), i + 1, true);
            user::focus(Form1->sg1);
            user::key(VK_DOWN);  // on the last row: a new node
        }
        enter(column_kind::odl, i, typed[i].chainage);
        enter(column_kind::ter, i, typed[i].terrain);
        enter(column_kind::dno, i, typed[i].pipe);
        enter(column_kind::wez, i, typed[i].name);
    }
    ASSERT_EQ(model().profiles[0].nodes.size(), 4u);
    // Lengths 25, 35 and 40 m; each segment falls 1 %; depths terrain less bottom.
    const char* lengths[] = {"25.00", "35.00", "40.00", "0.00"};
    const char* depths[] = {"2.00", "1.75", "1.60", "1.20"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cell(column_kind::dlug, i), lengths[i]) << i;
        EXPECT_EQ(cell(column_kind::zag, i), depths[i]) << i;
        EXPECT_EQ(cell(column_kind::wez, i), typed[i].name) << i;
        if (i < 3) {
            EXPECT_EQ(cell(column_kind::spad, i), "1.00") << i;
        }
    }
    EXPECT_EQ(Form1->sg1->col_colour(col(column_kind::zag)), auto_colour);
}

TEST_F(NodeTable, NodesAreCopiedAndPastedByTheirKeysAndTheChooserOpensFromTheMenuWithCtrl) {
    make_profile({0, 10, 20});
    node(0).wez = "S1";
    node(0).kom = "uwaga";
    Form1->odswiez_dane(0, true);
    Form1->sg1->FocusCell(col(column_kind::kom), 2, true);
    user::focus(Form1->sg1);
    user::key('C', ssCtrl | ssShift);
    EXPECT_EQ(model().node_buffer.kom, "uwaga");
    Form1->sg1->FocusCell(col(column_kind::kom), 4, true);
    user::key('V', ssCtrl | ssShift);
    EXPECT_EQ(node(2).kom, "uwaga");
    EXPECT_EQ(node(2).id, 3);  // the pasted node keeps its own id
    // From the menu with Ctrl held, and with an empty buffer, the chooser opens.
    bool chooser = false;
    ui().on_modal("Ttcopy", [&](TForm&) { chooser = true; });
    ui().held_keys = {VK_CONTROL};
    Form1->a_NodePaste->Execute();
    EXPECT_TRUE(chooser);
    ui().held_keys.clear();
    chooser = false;
    model().node_buffer.id = 0;
    ui().on_modal("Ttcopy", [&](TForm&) { chooser = true; });
    Form1->a_NodePaste->Execute();
    EXPECT_TRUE(chooser);
}

TEST_F(NodeTable, APasteWritesExactlyItsLinesAndAnUnknownObjectReferencePastesItsKey) {
    make_profile({0, 10});
    struct Case {
        const char* text;
        std::size_t nodes;  // after pasting from the last row down
    };
    // Lines ended by CR LF, by LF as Linux programs end them, or by CR.
    for (const Case c : {Case{"1\r\n2", 3}, Case{"1\r\n2\r\n", 3}, Case{"1\n2\n", 3}, Case{"1\r2", 3}, Case{"5", 2}}) {
        model().profiles[0].nodes.resize(2);
        node(1).kat = 0;  // an angle of 0 counts as empty: nothing to replace
        Form1->odswiez_dane(0, true);
        ui().clipboard = std::string(c.text);
        Form1->sg1->FocusCell(col(column_kind::kat), 3, true);
        Form1->a_CellPaste->Execute();
        EXPECT_EQ(model().profiles[0].nodes.size(), c.nodes) << c.text;
    }
    // The last row took "5" unasked: it held no angle before.
    EXPECT_DOUBLE_EQ(node(1).kat, 5);
    // A sump the project does not hold: the key alone, and no sump appended.
    ui().clipboard = std::string("sump|0|7");
    Form1->sg1->FocusCell(col(column_kind::obiekt), 2, true);
    Form1->a_CellPaste->Execute();
    EXPECT_EQ(node(0).obiekt, "sump");
    EXPECT_TRUE(model().project.sumps.empty());
}

}  // namespace

// Coordinates typed into a profile of typed lengths (B1-B2 30 m, B2-SD6
// 28 m) give a length only to a segment whose two ends have them, and the
// status says which: B1's X alone (1240) changes nothing (it is no 1 240 m
// to B2's empty cells); B1 (1240, 2000) and B2 (1252, 2005) make B1-B2
// hypot(12, 5) = 13 m, SD6 keeps 28 m after it: chainages 0, 13, 41. A node
// inserted between B1 and B2 has no coordinates: B1's 13 m stays, the new
// node's segment is 0 m (typed lengths), so nothing moves.
TEST_F(NodeTable, CoordinatesGiveALengthOnlyBetweenTwoPlacedNodesAndTheStatusSaysWhich) {
    make_profile({0, 30, 58}, 0);
    const char* names[] = {"B1", "B2", "SD6"};
    const double typed[] = {30, 28, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        node(i).wez = names[i];
        node(i).dlug = typed[i];
    }
    Form1->tabs_odswiez(0);
    const auto status = [] { return Form1->StatusBar1->Panels(0)->Text(); };
    const auto lengths = [] {
        std::vector<double> out;
        for (const wezel& w : model().profiles[model().current_profile].nodes) out.push_back(w.dlug);
        return out;
    };
    type_where_shown(column_kind::wsplx, 0, "1240");
    EXPECT_EQ(lengths(), (std::vector<double>{30, 28, 0}));
    EXPECT_EQ(node(2).odl, 58);
    EXPECT_EQ(status(), "Żaden odcinek nie ma współrzędnych na obu końcach: wszystkie długości pozostają wpisane."_cp);
    type_where_shown(column_kind::wsply, 0, "2000");
    type_where_shown(column_kind::wsplx, 1, "1252");
    type_where_shown(column_kind::wsply, 1, "2005");
    EXPECT_EQ(node(0).wsplx, 1240);
    EXPECT_EQ(node(0).wsply, 2000);
    EXPECT_EQ(node(1).wsplx, 1252);
    EXPECT_EQ(node(1).wsply, 2005);
    EXPECT_NEAR(node(0).dlug, 13, 1e-9);
    EXPECT_EQ(node(1).dlug, 28);
    EXPECT_NEAR(node(2).odl, 41, 1e-9);
    EXPECT_EQ(status(),
              "Długości ze współrzędnych: B1-B2; pozostałe odcinki (bez współrzędnych na obu końcach) "_cp
              "zachowują wpisaną długość."_cp);

    Form1->sg1->FocusCell(0, 1 + 2, true);
    Form1->a_NodeInsert->Execute();
    ASSERT_EQ(model().profiles[model().current_profile].nodes.size(), 4u);
    EXPECT_EQ(node(1).wsplx, 0);
    EXPECT_EQ(node(1).wsply, 0);
    EXPECT_NEAR(node(0).dlug, 13, 1e-9);
    EXPECT_EQ(node(1).dlug, 0);
    EXPECT_EQ(node(2).dlug, 28);
    EXPECT_NEAR(node(1).odl, 13, 1e-9);
    EXPECT_NEAR(node(3).odl, 41, 1e-9);
}

// "Kopiuj" of the data of a node of another name that has coordinates:
// X1 (1228, 1995) - X2 - X3 with typed lengths 30 and 28; X2 renamed K
// takes K's coordinates (1240, 2000) from profile q. X1-K is now measured,
// hypot(12, 5) = 13 m; K-X3 keeps its 28 m (X3 has none), and the status
// names the one segment measured.
TEST_F(NodeTable, CopyingANamesakesDataMeasuresOnlyBetweenPlacedNodes) {
    make_profile({0, 30, 58}, 0);
    const char* names[] = {"X1", "X2", "X3"};
    const double typed[] = {30, 28, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        node(i).wez = names[i];
        node(i).dlug = typed[i];
    }
    node(0).wsplx = 1228;
    node(0).wsply = 1995;
    const uint16_t q = add_profile("q", 2, {0, 5});
    model().profiles[q].nodes[0].wez = "K";
    model().profiles[q].nodes[0].wsplx = 1240;
    model().profiles[q].nodes[0].wsply = 2000;
    model().profiles[q].nodes[1].wez = "Q2";
    Form1->tabs_odswiez(0);
    enter(column_kind::wez, 1, "K");
    ASSERT_TRUE(Form1->p_NodeCopyOffer->Visible());
    user::click(Form1->b_NodeCopy);
    EXPECT_EQ(node(1).wsplx, 1240);
    EXPECT_EQ(node(1).wsply, 2000);
    EXPECT_NEAR(node(0).dlug, 13, 1e-9);
    EXPECT_EQ(node(1).dlug, 28);
    EXPECT_NEAR(node(2).odl, 41, 1e-9);
    EXPECT_EQ(Form1->StatusBar1->Panels(0)->Text(),
              "Długości ze współrzędnych: X1-K; pozostałe odcinki (bez współrzędnych na obu końcach) "_cp
              "zachowują wpisaną długość."_cp);
}
