// The table's block commands as a user drives them: a block of cells
// selected with the mouse, the popup menu's "Zmień wartość" with the
// new-value dialog, "Interpoluj pomiędzy węzłami", "Spadek", and Ctrl+I on a
// node. Every result is worked out by hand.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "forms/new_value.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/project.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/cp1250.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/panel_values.h"
#include "support/profile_fixture.h"

namespace bulk_test {

// What the user does in the new-value dialog.
struct dialog_input {
    // Tests that drive the node table's block commands the way a user does and check every result
    // against hand-worked numbers. The fixture builds one profile whose values are all kept as
    // entered, shows it in the table, selects a block of cells in one column (grid row is node
    // index plus two), then opens the table's popup menu and picks an item. The new-value dialog
    // is modal, so its handler is registered with on_modal before the pick and runs while Popup is
    // under way. After each command the tests read the nodes of profile 0 and the cell texts. The
    // field holds the radio group's item index, which play chooses only while the group is
    // enabled.
    int how = 0;  // "jak poniżej", "pomnóż przez", "zmień o"
    std::string value;
    std::string compare;  // empty: no condition
    // All three boxes wanted checked by default; with every comparison let through, a compare
    // value limits nothing.
    bool lower = true, equal = true, bigger = true;

    // Only where the present value compares so with `c`.
    dialog_input when(std::string c, bool l, bool e, bool b) const {
        // A copy, so the base made by set_to, times or plus keeps its choice and value while only
        // the condition is added.
        dialog_input out = *this;
        out.compare = std::move(c);
        out.lower = l;
        out.equal = e;
        out.bigger = b;
        return out;
    }
};
// The three builders give radio indexes 0, 1 and 2 and leave the compare text empty, so the change
// applies to every selected cell.
dialog_input set_to(std::string v) { return dialog_input{0, std::move(v), {}}; }
dialog_input times(std::string v) { return dialog_input{1, std::move(v), {}}; }
dialog_input plus(std::string v) { return dialog_input{2, std::move(v), {}}; }

// Fixture for all tests in this file; each starts from the shown main window and an empty profile
// list.
class BulkCommands : public ProgramTest {
protected:
    BulkCommands() {
        keep_entered_values();
        prog->show_main_window();
        panel_choices_as_values();
        // rg_ManuallyValue at 3 matches the stala of 3 that make_profile writes, so entered values
        // stay as typed.
        Form1->rg_ManuallyValueDistance->SetItemIndex(0);
        Form1->rg_ManuallyValue->SetItemIndex(3);
        // Pipe mode 0 shows the stored pipe ordinate as it is; mode 1 shows the axis, half the
        // diameter above it, as the pipe-axis case proves.
        Form1->rg_PipeOrdinateMode->SetItemIndex(0);
        topcje->cb_AlwaysShowBottomPipe->SetChecked(false);
        // Gradient mode 0 shows the slope in percent; 1 shows per mille (0.5 shows as 5.0).
        topcje->cb_GradientMode->SetItemIndex(0);
        // make_profile only appends, and node() always reads profiles[0], so every remake is
        // preceded by a clear.
        model().profiles.clear();
        // Every kind stands in the table, in the order of the kinds.
        for (int k = 0; k < column_kind_count; ++k)
            model().column_order[static_cast<std::size_t>(k)] = static_cast<uint8_t>(k);
        // The identity order gives every column kind a column, so col() finds a position for any
        // kind a test uses.
        Form1->przypisz_kolumny(false);
    }

    // One profile of nodes N0, N1, ... at the chainages, every value kept
    // as entered, pipes of 200 mm, shown in the table.
    static void make_profile(std::initializer_list<double> chainages) {
        odcinek p;
        p.nazwa = "K1";
        p.idp = 1;
        p.networktype = 'k';
        p.rysuj = true;
        // Sets the flow to start at N0; the interpolation then starts from N0's second value, as
        // the two-sided start case shows.
        p.pl2r_wart = true;  // flowing from N0 on, as the program makes a profile
        p.stala = 3;
        uint16_t id = 1;
        for (double c : chainages) {
            wezel w = node_at(id, c);
            w.wez = "N" + std::to_string(id - 1);
            w.fi = value_pair(200);
            p.nodes.push_back(w);
            ++id;
        }
        // Each length is the chainage step to the next node: {0, 20, 50, 100} gives 20, 30 and 50;
        // the last node keeps what node_at gave it.
        for (std::size_t i = 0; i + 1 < p.nodes.size(); ++i) p.nodes[i].dlug = p.nodes[i + 1].odl - p.nodes[i].odl;
        model().profiles.push_back(p);
        Form1->tabs_odswiez(0);
    }
    // A reference into the live node vector: it dangles once the profiles are cleared or nodes are
    // pushed.
    static wezel& node(std::size_t i) { return model().profiles[0].nodes[i]; }
    static int col(column_kind k) { return model().position_of(k); }
    // The table shows the model as it now is.
    static void refresh() { Form1->odswiez_dane(0, true); }

    // The cells of nodes first..last of a column selected (the GUI test
    // selects them with the mouse): the first the current cell.
    static void select(column_kind k, int first, int last) {
        // Focusing first makes the top cell of the block the current cell, whose text the dialog
        // offers; the selection then spans rows first+2 to last+2 of the same column.
        Form1->sg1->FocusCell(col(k), first + 2, true);
        Form1->sg1->SetSelection(TGridRect{col(k), first + 2, col(k), last + 2});
    }
    // The table's popup menu opened over the table, an item picked.
    void pick(const std::string& caption) {
        // The menu acts on the component it was opened over; the side-panel test sets another one.
        Form1->pm_dane->PopupComponent = Form1->sg1;
        // Queues the caption to pick; it is chosen when Popup runs on the next line.
        ui().pick_from_popup(caption);
        Form1->pm_dane->Popup(0, 0);
    }
    // Plays the dialog: the user chooses, types and presses OK.
    static void play(TtNewValue& d, const dialog_input& in) {
        // The radio group is disabled for text columns and is then left as it is.
        if (d.rg_NewValue->Enabled()) user::choose(d.rg_NewValue, in.how);
        user::set_text(d.e_NewValue, in.value);
        // A box is clicked only when enabled and differing, so disabled boxes keep whatever state
        // the last dialog left them in.
        for (auto [box, wanted] : {std::pair{d.cb_CondLowerThan, in.lower}, std::pair{d.cb_CondEqual, in.equal},
                                   std::pair{d.cb_CondBiggerThan, in.bigger}})
            if (box->Enabled() && box->Checked() != wanted) user::click(box);
        // Written every time, so an empty compare clears any condition left from before.
        user::set_text(d.e_CurrentValue, in.compare);
        user::click(d.b_OK);
    }
    // "Zmień wartość" over nodes first..last of a column, the dialog played.
    void change(column_kind k, int first, int last, const dialog_input& in) {
        select(k, first, last);
        // The lambda takes `in` by reference; that is sound only because the dialog runs inside
        // pick below.
        ui().on_modal("TtNewValue", [&](TForm&) { play(*tNewValue, in); });
        pick("Zmień wartość"_cp);
    }
};

// --- "Zmień wartość" ------------------------------------------------------------------

TEST_F(BulkCommands, TheBulkChangeComparesAndChangesWhatTheTableShows) {
    struct Case {
        const char* what;
        column_kind kind;
        // setup runs on a fresh three-node profile and before refresh, so its display settings are
        // in force when the cells are drawn.
        std::function<void()> setup;  // the nodes N0..N2, the display
        dialog_input input;
        std::function<void()> check;
    };
    // Checks both sides of a value pair, since a bulk change acts on each side separately.
    auto pair_near = [](const value_pair& got, double s1, double s2, const char* what, int i) {
        EXPECT_NEAR(got.s1, s1, 1e-9) << what << " N" << i;
        EXPECT_NEAR(got.s2, s2, 1e-9) << what << " N" << i;
    };
    const std::vector<Case> cases = {
        {"depth times 2", column_kind::zag,
         [] {
             // Two-sided depths {10, 12} times 2 give {20, 24}.
             for (int i = 0; i < 3; ++i) node(i).zag = {10, 12};
         },
         times("2"),
         [&] {
             for (int i = 0; i < 3; ++i) pair_near(node(i).zag, 20, 24, "depth", i);
         }},
        {"diameter plus 1", column_kind::fi,
         [] {
             for (int i = 0; i < 3; ++i) node(i).fi = {10, 12};
         },
         plus("1"),
         [&] {
             for (int i = 0; i < 3; ++i) pair_near(node(i).fi, 11, 13, "diameter", i);
         }},
        {"equal to six decimals", column_kind::zag,
         [] {
             // Equality holds to six decimals: 1.5000004 counts as 1.5 and becomes 2, while
             // 1.50001 does not and stays.
             node(0).zag = value_pair(1.5000004);
             node(1).zag = value_pair(1.50001);
             node(2).zag = value_pair(1.5);
         },
         set_to("2").when("1.5", false, true, false),
         [&] {
             pair_near(node(0).zag, 2, 2, "equal", 0);
             pair_near(node(1).zag, 1.50001, 1.50001, "equal", 1);
             pair_near(node(2).zag, 2, 2, "equal", 2);
         }},
        {"lower than", column_kind::zag,
         [] {
             node(0).zag = value_pair(0.8);
             node(1).zag = value_pair(1.0);
             node(2).zag = value_pair(1.2);
         },
         plus("1").when("1.0", true, false, false),
         [&] {
             pair_near(node(0).zag, 1.8, 1.8, "lower", 0);
             pair_near(node(1).zag, 1.0, 1.0, "lower", 1);
             pair_near(node(2).zag, 1.2, 1.2, "lower", 2);
         }},
        {"greater than or equal", column_kind::zag,
         [] {
             node(0).zag = value_pair(0.8);
             node(1).zag = value_pair(1.0);
             node(2).zag = value_pair(1.2);
         },
         times("0").when("1", false, true, true),
         [&] {
             pair_near(node(0).zag, 0.8, 0.8, "greater", 0);
             pair_near(node(1).zag, 0, 0, "greater", 1);
             pair_near(node(2).zag, 0, 0, "greater", 2);
         }},
        // The pipe axis shows 100.10 over a bottom of 100.00 with 200 mm.
        {"pipe at its axis", column_kind::dno,
         [] {
             // N0 and N1 show 100.10 and match the compare; 99.50 typed at the axis stores 99.50 −
             // 0.10 = 99.40. N2 shows 101.10 and stays at 101.
             Form1->rg_PipeOrdinateMode->SetItemIndex(1);
             node(0).dno = value_pair(100);
             node(1).dno = value_pair(100);
             node(2).dno = value_pair(101);
         },
         set_to("99.50").when("100.10", false, true, false),
         [&] {
             pair_near(node(0).dno, 99.4, 99.4, "pipe", 0);
             pair_near(node(1).dno, 99.4, 99.4, "pipe", 1);
             pair_near(node(2).dno, 101, 101, "pipe", 2);
         }},
        // 0.5 % shows as 5.0 per mille.
        {"slope per mille", column_kind::spad,
         [] {
             // 0.5 % shows as 5 ‰, equal to the compare; 4 ‰ typed is stored as 0.4 %.
             topcje->cb_GradientMode->SetItemIndex(1);
             for (int i = 0; i < 3; ++i) node(i).spad = 0.5;
         },
         set_to("4").when("5", false, true, false),
         [&] {
             for (int i = 0; i < 3; ++i) EXPECT_NEAR(node(i).spad, 0.4, 1e-9) << i;
         }},
        // 3.6 m3/h shows as 1.000 dm3/s.
        {"flow in dm3/s", column_kind::flow,
         [] {
             // 3.6 shows as 1.000; plus 1 makes 2.000 shown, stored as 2 × 3.6 = 7.2.
             settings().flow_unit_factor = 1 / 3.6;
             for (int i = 0; i < 3; ++i) node(i).flow = 3.6;
         },
         plus("1"),
         [&] {
             for (int i = 0; i < 3; ++i) EXPECT_NEAR(node(i).flow, 7.2, 1e-9) << i;
         }},
        // N0 shows the 101.00 it takes from elsewhere; the change is entered.
        {"terrain entered", column_kind::ter,
         [] {
             // N0 holds no entered terrain but shows 101 from ter_used; 101 > 99, so 101.5 is
             // written into ter as an entered value.
             node(0).ter = value_pair(0);
             node(0).ter_used = value_pair(101);
             // N1 moves by 0.5 on both sides, {100, 99} to {100.5, 99.5}; N2 at 98 is not bigger
             // than 99 and stays.
             node(1).ter = {100, 99};
             node(1).ter_used = {100, 99};
             node(2).ter = value_pair(98);
             node(2).ter_used = value_pair(98);
         },
         plus("0.5").when("99", false, false, true),
         [&] {
             pair_near(node(0).ter, 101.5, 101.5, "terrain", 0);
             pair_near(node(1).ter, 100.5, 99.5, "terrain", 1);
             pair_near(node(2).ter, 98, 98, "terrain", 2);
         }},
    };
    for (const Case& c : cases) {
        model().profiles.clear();
        make_profile({0, 10, 20});
        // Resets what a previous case's setup may have changed, before the next setup runs.
        Form1->rg_PipeOrdinateMode->SetItemIndex(0);
        topcje->cb_GradientMode->SetItemIndex(0);
        settings().flow_unit_factor = 1;
        c.setup();
        refresh();
        change(c.kind, 0, 2, c.input);
        // Labels only the failures of check; it is set after the command has run.
        SCOPED_TRACE(c.what);
        c.check();
    }
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_TRUE(model().project_modified);
    // The undo list grows by one per case across the remakes of the profile, so each bulk change
    // is exactly one step.
    EXPECT_EQ(model().undo_list.size(), cases.size());  // each bulk change is one undo step
}

TEST_F(BulkCommands, TheScaleIsRoundedTheWayTheSettingSays) {
    for (const bool euro : {true, false}) {
        // 125 × 0.5 = 62.5: with euro rounding the scale becomes 63, without it 62.
        euro_rounding = euro;
        model().profiles.clear();
        make_profile({0, 10});
        node(0).scale = 125;
        node(1).scale = 125;
        refresh();
        change(column_kind::scale, 0, 1, times("0.5"));
        EXPECT_EQ(node(0).scale, euro ? 63 : 62);
        EXPECT_EQ(node(1).scale, euro ? 63 : 62);
    }
    // Restores the global setting for the tests that follow.
    euro_rounding = true;
}

TEST_F(BulkCommands, ATextColumnIsOnlySetAndOnlyWhereItsTextIsEqual) {
    make_profile({0, 10, 20, 30});
    node(0).mat = "PE";
    // Text compares whole and case-sensitive: "pe" and "PE-HD" are not equal to "PE".
    node(1).mat = "pe";
    node(2).mat = "PE-HD";
    node(3).mat = "PE";
    refresh();
    // Only the first three rows: the fourth "PE" stays.
    bool radio_enabled = true, lower_enabled = true, bigger_enabled = true;
    ui().on_modal("TtNewValue", [&](TForm&) {
        TtNewValue& d = *tNewValue;
        radio_enabled = d.rg_NewValue->Enabled();
        lower_enabled = d.cb_CondLowerThan->Enabled();
        bigger_enabled = d.cb_CondBiggerThan->Enabled();
        EXPECT_EQ(d.rg_NewValue->ItemIndex(), 0);
        EXPECT_FALSE(d.cb_CondLowerThan->Checked());
        EXPECT_FALSE(d.cb_CondBiggerThan->Checked());
        // SelLength 2 is the whole of "PE", so typing replaces the offered text.
        EXPECT_EQ(d.e_NewValue->Text(), "PE");  // the top cell's text, all selected
        EXPECT_EQ(d.e_NewValue->SelLength(), 2);
        // The selection covers N0..N2 only, so N3's "PE" is outside it whatever it matches.
        play(d, set_to("PVC").when("PE", false, true, false));
    });
    select(column_kind::mat, 0, 2);
    pick("Zmień wartość"_cp);
    EXPECT_FALSE(radio_enabled);
    EXPECT_FALSE(lower_enabled);
    EXPECT_FALSE(bigger_enabled);
    EXPECT_EQ(node(0).mat, "PVC");
    EXPECT_EQ(node(1).mat, "pe");
    EXPECT_EQ(node(2).mat, "PE-HD");
    EXPECT_EQ(node(3).mat, "PE");

    // "równa" off: a compare value then lets nothing through.
    change(column_kind::mat, 1, 3, set_to("PVC").when("pe", false, false, false));
    EXPECT_EQ(node(1).mat, "pe");
    EXPECT_EQ(node(3).mat, "PE");

    // Back on a numeric column the radio group and the boxes work again,
    // the boxes as they were left.
    for (int i = 0; i < 4; ++i) node(i).zag = value_pair(1);
    refresh();
    ui().on_modal("TtNewValue", [&](TForm&) {
        TtNewValue& d = *tNewValue;
        EXPECT_TRUE(d.rg_NewValue->Enabled());
        EXPECT_TRUE(d.cb_CondLowerThan->Enabled());
        EXPECT_TRUE(d.cb_CondBiggerThan->Enabled());
        // The previous dialog left lower and equal unchecked; play(plus("1")) then checks them
        // again before OK.
        EXPECT_FALSE(d.cb_CondLowerThan->Checked());
        EXPECT_FALSE(d.cb_CondEqual->Checked());
        play(d, plus("1"));
    });
    select(column_kind::zag, 0, 3);
    pick("Zmień wartość"_cp);
    // Every depth 1 plus 1 gives 2; the compare is empty, so no row is filtered.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(node(i).zag, value_pair(2)) << i;
}

TEST_F(BulkCommands, ANewValueThatIsNoNumberChangesNothingAndACompareValueThatIsNoneIsNoCondition) {
    make_profile({0, 10, 20});
    for (int i = 0; i < 3; ++i) node(i).zag = value_pair(1 + i);
    refresh();
    // A value that is no number leaves every depth as it was and raises no message box.
    change(column_kind::zag, 0, 2, set_to("abc"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(node(i).zag, value_pair(1 + i)) << i;
    EXPECT_TRUE(ui().boxes.empty());

    // A compare text that is no number is no condition: all three depths become 7.
    change(column_kind::zag, 0, 2, set_to("7").when("x", false, true, false));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(node(i).zag, value_pair(7)) << i;
    EXPECT_TRUE(ui().boxes.empty());

    // "Anuluj" changes nothing.
    select(column_kind::zag, 0, 2);
    ui().on_modal("TtNewValue", [](TForm&) {
        user::set_text(tNewValue->e_NewValue, "9");
        // Cancel after typing 9 leaves the depths at 7.
        user::click(tNewValue->b_Cancel);
    });
    pick("Zmień wartość"_cp);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(node(i).zag, value_pair(7)) << i;
}

TEST_F(BulkCommands, OneSelectedCellOpensTheDialogForThatCellAlone) {
    make_profile({0, 10, 20});
    node(1).zag = value_pair(1.25);
    refresh();
    struct Case {
        const char* what;
        // Typed into the open cell editor, not yet stored when the command is picked.
        const char* typed;  // typed into the cell before the command ("": nothing)
        const char* offered;
        dialog_input in;
        value_pair depth;
    } cases[] = {
        {"a chosen cell, multiplied", "", "1.25", times("2"), value_pair(2.5)},
        {"a cell being typed in: the typing is stored first", "1.5", "1.50", plus("0.25"), value_pair(1.75)},
    };
    for (const Case& c : cases) {
        select(column_kind::zag, 1, 1);
        // The second case starts from N1 at 2.5 left by the first and overwrites it by typing.
        if (*c.typed) user::type(Form1->sg1, c.typed);
        std::string offered;
        ui().on_modal("TtNewValue", [&](TForm&) {
            offered = tNewValue->e_NewValue->Text();
            play(*tNewValue, c.in);
        });
        pick("Zmień wartość"_cp);
        EXPECT_EQ(offered, c.offered) << c.what;
        EXPECT_EQ(node(1).zag, c.depth) << c.what;
        EXPECT_EQ(node(0).zag, value_pair(0)) << c.what;
        EXPECT_EQ(node(2).zag, value_pair(0)) << c.what;
        // Only N1 changes, and the command leaves the grid out of edit mode.
        EXPECT_FALSE(Form1->sg1->EditorMode()) << c.what << ": no editor opens instead";
    }
}

TEST_F(BulkCommands, BothEditsTakeEitherDecimalSeparatorInANumericColumn) {
    make_profile({0, 10});
    for (const char separator : {'.', ','}) {
        decimal_separator = separator;
        for (int i = 0; i < 2; ++i) node(i).zag = value_pair(1);
        refresh();
        std::string typed_value, typed_compare;
        select(column_kind::zag, 0, 1);
        ui().on_modal("TtNewValue", [&](TForm&) {
            TtNewValue& d = *tNewValue;
            user::choose(d.rg_NewValue, 2);
            user::set_text(d.e_NewValue, "");
            // The other separator is typed, and the edit shows it turned into the set one: "0,5"
            // reads "0.5" under '.'.
            user::type(d.e_NewValue, separator == '.' ? "0,5" : "0.5");
            user::set_text(d.e_CurrentValue, "");
            user::type(d.e_CurrentValue, separator == '.' ? "1,5" : "1.5");
            // All three conditions on let 1 through against 1.5, so each depth becomes 1 + 0.5 =
            // 1.5.
            for (TCheckBox* b : {d.cb_CondLowerThan, d.cb_CondEqual, d.cb_CondBiggerThan})
                if (!b->Checked()) user::click(b);
            typed_value = d.e_NewValue->Text();
            typed_compare = d.e_CurrentValue->Text();
            user::key(VK_RETURN);  // the default button
        });
        pick("Zmień wartość"_cp);
        EXPECT_EQ(typed_value, std::string("0") + separator + "5");
        EXPECT_EQ(typed_compare, std::string("1") + separator + "5");
        EXPECT_EQ(node(0).zag, value_pair(1.5)) << separator;
        EXPECT_EQ(node(1).zag, value_pair(1.5)) << separator;
    }
    // Restored before the text-column part, which then shows separators with '.'.
    decimal_separator = '.';

    // A text column takes both as typed.
    refresh();
    select(column_kind::kom, 0, 1);
    ui().on_modal("TtNewValue", [](TForm&) {
        user::set_text(tNewValue->e_NewValue, "");
        // A text column keeps both separators exactly as typed.
        user::type(tNewValue->e_NewValue, "a,b.c");
        user::set_text(tNewValue->e_CurrentValue, "");
        user::click(tNewValue->b_OK);
    });
    pick("Zmień wartość"_cp);
    EXPECT_EQ(node(0).kom, "a,b.c");
    EXPECT_EQ(node(1).kom, "a,b.c");
}

// --- "Interpoluj pomiędzy węzłami" ----------------------------------------------------

TEST_F(BulkCommands, TerrainIsInterpolatedBetweenTheEndsAndEntered) {
    struct Case {
        const char* what;
        // N0 is set to 100 and N3 to 110 before setup runs, so setup can override them.
        std::function<void()> setup;  // N0..N3 at 0, 20, 50, 100 m
        double n1, n2;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"ends entered", [] {}, 102, 105, [] {}},
        {"two-sided start",
         [] {
             // The start's second side 99 is used: 99 + 11 × 0.2 = 101.2 and 99 + 11 × 0.5 =
             // 104.5.
             node(0).ter = node(0).ter_used = {100, 99};
         },
         101.2, 104.5, [] {}},
        {"an additional ordinate 20 m after N2",
         [] {
             rzedne_npm r;
             r.node_id = node(2).id;
             r.chainage = 50;
             r.distance = 20;
             r.line_code = 0;
             model().profiles[0].ordinates.push_back(r);
         },
         102, 105, [] { EXPECT_NEAR(model().profiles[0].ordinates.at(0).ordinate.s1, 107, 1e-9); }},
        // N3 shows the 110.00 it takes from N2 and N4 (115.00 at 150 m).
        {"an end without an entered value",
         [] {
             // N3 only shows 110, taken from its neighbours; the interpolation uses it and then
             // enters 110 at N3.
             node(3).ter = value_pair(0);
             node(3).ter_used = value_pair(110);
             wezel n4 = node_at(5, 150);
             n4.ter = n4.ter_used = value_pair(115);
             model().profiles[0].nodes.push_back(n4);
         },
         102, 105, [] { EXPECT_EQ(node(3).ter, value_pair(110)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model().profiles.clear();
        make_profile({0, 20, 50, 100});
        node(0).ter = node(0).ter_used = value_pair(100);
        node(3).ter = node(3).ter_used = value_pair(110);
        c.setup();
        refresh();
        select(column_kind::ter, 0, 3);
        pick("Interpoluj pomiędzy węzłami"_cp);
        EXPECT_NEAR(node(1).ter.s1, c.n1, 1e-9);
        EXPECT_NEAR(node(1).ter.s2, c.n1, 1e-9);
        EXPECT_NEAR(node(2).ter.s1, c.n2, 1e-9);
        EXPECT_NEAR(node(2).ter.s2, c.n2, 1e-9);
        // The interpolated value is entered, so the value in use equals it.
        EXPECT_EQ(node(1).ter_used, node(1).ter);
        // Row 3 is N1, shown with two decimals.
        EXPECT_EQ(Form1->sg1->Cells(col(column_kind::ter), 3), fixed_text(2, c.n1));
        EXPECT_NEAR(node(0).ter.s1, 100, 1e-9);
        c.check();
    }
}

TEST_F(BulkCommands, TheLinesAndTheDesignTerrainAreInterpolatedLikeTheTerrain) {
    for (column_kind k : {column_kind::terp, column_kind::lin, column_kind::lin2}) {
        const column_node& held = column_of(k).node;
        model().profiles.clear();
        make_profile({0, 20, 50, 100});
        // column_of gives member pointers to the kind's entered and used pair, so one body covers
        // each line kind.
        node(0).*held.pair = node(0).*held.used = value_pair(100);
        node(3).*held.pair = node(3).*held.used = value_pair(110);
        refresh();
        select(k, 0, 3);
        pick("Interpoluj pomiędzy węzłami"_cp);
        EXPECT_NEAR((node(1).*held.pair).s1, 102, 1e-9) << column_of(k).key;
        EXPECT_NEAR((node(2).*held.pair).s2, 105, 1e-9) << column_of(k).key;
        EXPECT_EQ(node(1).ter, value_pair(0)) << column_of(k).key;  // the terrain is another column
    }
}

TEST_F(BulkCommands, TheCommandsWorkOnTheTablesSelectionWhenPickedOverTheSidePanel) {
    make_profile({0, 20, 50});
    for (int i = 0; i < 3; ++i) node(i).fi = {10, 12};
    refresh();
    select(column_kind::fi, 0, 1);
    dialog_input in;
    in.how = 2;
    in.value = "1";
    ui().on_modal("TtNewValue", [&](TForm&) { play(*tNewValue, in); });
    // Opened over the side panel, the command still acts on the table's selection N0..N1: {10, 12}
    // plus 1 gives {11, 13}, and N2 stays.
    Form1->pm_dane->PopupComponent = Form1->sag_Panel;
    ui().pick_from_popup("Zmień wartość"_cp);
    Form1->pm_dane->Popup(0, 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(node(i).fi.s1, 11, 1e-9) << i;
        EXPECT_NEAR(node(i).fi.s2, 13, 1e-9) << i;
    }
    EXPECT_NEAR(node(2).fi.s1, 10, 1e-9);
    // "Spadek" stands only in the table's own menu.
    select(column_kind::spad, 0, 2);
    ui().pick_from_popup("Spadek");
    // The panel's menu has no "Spadek", so the queued pick fails and Popup throws.
    EXPECT_ANY_THROW(Form1->pm_dane->Popup(0, 0));
}

TEST_F(BulkCommands, ThePipeIsInterpolatedAtTheProfilesReferenceLevel) {
    // N0 100.00 (200 mm), N2 99.00 (300 mm from N1 on), N1 half way.
    for (const int reference : {0, 1}) {
        model().profiles.clear();
        make_profile({0, 50, 100});
        // At mode 1 the axis is interpolated: N0's outgoing axis 100 + 0.10 = 100.10, N2's
        // incoming 99 + 0.15 = 99.15, midway 99.625. N1's first side, on the 200 mm section, is
        // 99.625 − 0.10 = 99.525, its second, on 300 mm, 99.625 − 0.15 = 99.475.
        Form1->rg_PipeOrdinateMode->SetItemIndex(reference);
        node(1).fi = node(2).fi = value_pair(300);
        node(0).dno = value_pair(100);
        // A bump the interpolation replaces: at mode 0 N1 gets (100 + 99) / 2 = 99.5 on both
        // sides.
        node(1).dno = value_pair(90);
        node(2).dno = value_pair(99);
        refresh();
        select(column_kind::dno, 0, 2);
        pick("Interpoluj pomiędzy węzłami"_cp);
        EXPECT_NEAR(node(1).dno.s1, reference == 0 ? 99.5 : 99.525, 1e-9) << reference;
        EXPECT_NEAR(node(1).dno.s2, reference == 0 ? 99.5 : 99.475, 1e-9) << reference;
        EXPECT_NEAR(node(0).dno.s2, 100, 1e-9);
        EXPECT_NEAR(node(2).dno.s1, 99, 1e-9);
    }
}

TEST_F(BulkCommands, ATwoNodeProfileIsNotInterpolated) {
    make_profile({0, 100});
    node(0).ter = node(0).ter_used = value_pair(100);
    node(1).ter = value_pair(0);
    node(1).ter_used = value_pair(104);
    node(0).dno = value_pair(98);
    node(1).dno = value_pair(97);
    refresh();
    // A copy of the whole profile, taken to compare every node afterwards.
    const odcinek before = model().profiles[0];
    for (column_kind k : {column_kind::ter, column_kind::dno}) {
        select(k, 0, 1);
        pick("Interpoluj pomiędzy węzłami"_cp);
    }
    // No inner node exists, so N1's terrain is not entered even though 104 is shown.
    EXPECT_EQ(node(1).ter, value_pair(0));
    EXPECT_EQ(node(1).dno, value_pair(97));
    EXPECT_EQ(model().profiles[0].nodes, before.nodes);
}

// --- "Spadek" ------------------------------------------------------------------------------

TEST_F(BulkCommands, TheSelectedSectionsTakeTheSlopeBetweenTheirEndOrdinates) {
    for (const int sign : {1, -1}) {
        model().profiles.clear();
        model().slope_sign = static_cast<int8_t>(sign);
        make_profile({0, 20, 50});
        // The slope runs from N0's second side 100 to N2's first side 99 over 50 m: 1 / 50 = 2 %,
        // times slope_sign. N1's 95 plays no part.
        node(0).dno = {100.5, 100};
        node(1).dno = value_pair(95);
        node(2).dno = {99, 80};
        node(2).spad = 7;
        refresh();
        select(column_kind::spad, 0, 2);
        pick("Spadek");
        EXPECT_NEAR(node(0).spad, 2.0 * sign, 1e-9);
        EXPECT_NEAR(node(1).spad, 2.0 * sign, 1e-9);
        // The last node starts no section inside the block and keeps its 7.
        EXPECT_EQ(node(2).spad, 7);
        EXPECT_EQ(Form1->sg1->Cells(col(column_kind::spad), 3), fixed_text(2, 2.0 * sign));
    }
    // Restores the global sign for later tests.
    model().slope_sign = 1;
}

TEST_F(BulkCommands, NodesOfOneChainageKeepTheirSlopesWithANote) {
    // All at chainage 0: no length to divide by, so every slope stays at 1.5, a note goes to the
    // status bar and no message box opens.
    make_profile({0, 0, 0});
    node(0).dno = value_pair(100);
    node(2).dno = value_pair(99);
    for (int i = 0; i < 3; ++i) node(i).spad = 1.5;
    refresh();
    select(column_kind::spad, 0, 2);
    pick("Spadek");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(node(i).spad, 1.5) << i;
    EXPECT_EQ(Form1->StatusBar1->Panels(0)->Text(),
              "Węzły końcowe mają ten sam kilometraż; spadek nie został zmieniony."_cp);
    EXPECT_TRUE(ui().boxes.empty());
}

// --- Ctrl+I ----------------------------------------------------------------------------------

TEST_F(BulkCommands, CtrlITogglesTheNodesTerrainInterpolationMark) {
    make_profile({0, 10, 20});
    node(2).wez = "A*B*";
    refresh();
    // Focus must be on the grid for the key to reach it; row 3 is N1.
    Form1->sg1->SetFocus();
    Form1->sg1->FocusCell(col(column_kind::ter), 3, true);
    user::key('I', ssCtrl);
    EXPECT_EQ(node(1).wez, "N1*");
    EXPECT_TRUE(model().project_modified);
    user::key('I', ssCtrl);
    EXPECT_EQ(node(1).wez, "N1");
    Form1->sg1->FocusCell(col(column_kind::ter), 4, true);
    user::key('I', ssCtrl);
    // "A*B*" becomes "AB*": the inner star goes and one trailing star remains, while N0 is
    // untouched.
    EXPECT_EQ(node(2).wez, "AB*");
    EXPECT_EQ(node(0).wez, "N0");
}

}  // namespace bulk_test
