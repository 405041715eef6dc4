// A value typed into the node table is refused, with a message that names
// the column and the values it takes, when it is not finite or beyond what
// a profile can hold; the cell then shows the node's value again, nothing
// is stored and nothing recorded for undo. A negative depth is stored and
// written in red.
#include <gtest/gtest.h>

#include <string>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/input.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"

namespace {

class TypedValueRanges : public ProgramTest {
protected:
    TypedValueRanges() {
        keep_entered_values();
        prog->show_main_window();
        Form1->rg_PipeOrdinateMode->SetItemIndex(0);  // pipe ordinates at the bottom
        model().profiles.clear();
        const uint16_t p = add_profile("p", 1, {0, 10, 20});
        model().profiles[p].stala = 3;         // every value as entered
        model().profiles[p].pl2r_wart = true;  // as the program makes a profile
        for (wezel& w : model().profiles[p].nodes) {
            w.ter = w.ter_used = value_pair(101);
            w.dno = value_pair(99);
            w.zag = value_pair(2);
            w.dlug = 10;
            w.fi = value_pair(200);
            w.scale = 500;
        }
        // Every kind in the table, where a person types it.
        for (int i = 0; i < column_kind_count; ++i)
            model().column_order[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
        Form1->przypisz_kolumny(false);
        Form1->tabs_odswiez(0);
    }
    static wezel& node(std::size_t i) { return model().profiles[0].nodes[i]; }
    static int col(column_kind k) { return model().position_of(k); }
    static std::string cell(column_kind k, int n) { return Form1->table_text(col(k), n + 2); }
    // The text in the cell's editor (typed or pasted into it), then Enter.
    static void enter(column_kind k, int n, const std::string& text) {
        Form1->sg1->FocusCell(col(k), n + 2, true);
        user::focus(Form1->sg1);
        user::key(VK_F2);
        Form1->sg1->SetEditorText(text);
        user::key(VK_RETURN);
        if (Form1->sg1->editing()) user::key(VK_ESCAPE);
    }
};

TEST_F(TypedValueRanges, AValueBeyondItsColumnsRangeIsRefusedAndTheCellKeepsItsValue) {
    struct Case {
        column_kind kind;
        const char* typed;
        std::string range;  // the accepted values the message names
    };
    const Case cases[] = {
        {column_kind::ter, "1000000.5", "od -1000000 do 1000000 m n.p.m."},
        {column_kind::terp, "-2000000", "od -1000000 do 1000000 m n.p.m."},
        {column_kind::dno, "99999999999999999999", "od -1000000 do 1000000 m n.p.m."},
        {column_kind::lin, "101/1E400", "od -1000000 do 1000000 m n.p.m."},
        {column_kind::zag, "1E400", "od -1000000 do 1000000 m"},
        {column_kind::odl, "-1000001", "od -1000000 do 1000000 m"},
        {column_kind::dlug, "-40", "od 0 do 1000000 m"},
        {column_kind::fi, "300/-1", "od 0 do 100000 mm"},
        {column_kind::szer, "1500", "od 0 do 1000 m"},
        {column_kind::rad, "-5", "od 0 do 1000000 m"},
        {column_kind::kat, "361", "od -360 do 360 °"_cp},
        {column_kind::wsplx, "1E9", "od -100000000 do 100000000"},
        {column_kind::scale, "0.4", "od 1 do 1000000"},
        {column_kind::spad, "-1E400", "dowolna liczba skończona"_cp},
        {column_kind::flow, "1E999", "dowolna liczba skończona"_cp},
    };
    for (const Case& c : cases) {
        const std::string title = model().column_titles[static_cast<std::size_t>(index_of(c.kind))];
        const wezel before = node(1);
        const std::string shown = cell(c.kind, 1);
        const std::size_t steps = model().undo_list.size();
        ui().boxes.clear();
        enter(c.kind, 1, c.typed);
        ASSERT_EQ(ui().boxes.size(), 1u) << title << " " << c.typed;
        const auto& box = ui().boxes[0];
        EXPECT_EQ(box.icon(), static_cast<unsigned>(MB_ICONWARNING)) << title;
        EXPECT_NE(box.text.find("\"" + title + "\""), std::string::npos) << box.text;
        EXPECT_NE(box.text.find(c.typed), std::string::npos) << box.text;
        EXPECT_NE(box.text.find(c.range), std::string::npos) << box.text;
        EXPECT_TRUE(node(1) == before) << title << ": nothing stored";
        EXPECT_EQ(cell(c.kind, 1), shown) << title << ": the cell shows the node's value again";
        EXPECT_EQ(model().undo_list.size(), steps) << title << ": nothing recorded";
    }
}

TEST_F(TypedValueRanges, ValuesAtTheEndsOfTheRangesAreStored) {
    struct Case {
        column_kind kind;
        const char* typed;
        double stored;
        int node = 1;
    };
    // Chainages entered: the chainage typed is kept, the last node's length too.
    Form1->rg_ManuallyValueDistance->SetItemIndex(1);
    const Case cases[] = {
        {column_kind::ter, "-1000000", -1000000},
        {column_kind::dno, "1000000", 1000000},
        {column_kind::odl, "1000000", 1000000},
        {column_kind::dlug, "0", 0, 2},
        {column_kind::fi, "100000", 100000},
        {column_kind::kat, "-360", -360},
        {column_kind::scale, "1", 1},
        {column_kind::spad, "-250", -250},
        {column_kind::wsplx, "5512345.125", 5512345.125},
        {column_kind::zag, "-0.4", -0.4},  // a pipe above the terrain
    };
    for (const Case& c : cases) {
        ui().boxes.clear();
        enter(c.kind, c.node, c.typed);
        EXPECT_TRUE(ui().boxes.empty()) << c.typed;
        EXPECT_EQ(column_value_of(node(static_cast<std::size_t>(c.node)), c.kind).s1, c.stored) << c.typed;
    }
}

TEST_F(TypedValueRanges, ANegativeDepthIsWrittenInRedWhateverTheColourSettings) {
    const int zag = col(column_kind::zag);
    for (const bool colouring : {false, true}) {
        topcje->cb_AutoCalculatedCellColor->SetChecked(colouring);
        Form1->koloruj_kolumny();
        enter(column_kind::zag, 1, "-0.40");
        EXPECT_EQ(node(1).zag, value_pair(-0.4));
        EXPECT_EQ(cell(column_kind::zag, 1), "-0.40");
        EXPECT_EQ(Form1->sg1->effective_font(zag, 3).Color, clRed) << colouring;
        EXPECT_NE(Form1->sg1->effective_font(zag, 2).Color, clRed) << "a depth of 2 m is not marked";
        enter(column_kind::zag, 1, "1.20");
        EXPECT_NE(Form1->sg1->effective_font(zag, 3).Color, clRed) << colouring;
    }
    // A depth the calculation gives: the pipe kept, laid above the terrain.
    model().profiles[0].stala = 0;
    Form1->rg_ManuallyValue->SetItemIndex(0);
    enter(column_kind::dno, 2, "101.25");
    EXPECT_DOUBLE_EQ(node(2).zag.s1, -0.25);
    EXPECT_EQ(Form1->sg1->effective_font(zag, 4).Color, clRed);
    // In the side panel too.
    model().column_order[static_cast<std::size_t>(zag)] = static_cast<uint8_t>(index_of(column_kind::zag) + 100);
    for (int i = zag + 1; i < column_kind_count; ++i) model().column_order[static_cast<std::size_t>(i)] += 100;
    Form1->przypisz_kolumny(false);
    Form1->sg1->FocusCell(0, 4, true);
    Form1->koloruj_panel(4);
    int row = -1;
    for (int r = 1; r < Form1->sag_Panel->RowCount(); ++r)
        if (model().kind_at(static_cast<uint8_t>(Form1->panel_position(r))) == column_kind::zag) row = r;
    ASSERT_GT(row, 0);
    EXPECT_EQ(Form1->sag_Panel->effective_font(2, row).Color, clRed);
}

}  // namespace
