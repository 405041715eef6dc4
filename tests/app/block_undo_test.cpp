// The block commands of the node table taken back and done again: a bulk
// change ("Zmień wartość") and an interpolation ("Interpoluj pomiędzy
// węzłami") are each one undo step that Ctrl+Z takes back whole, with the
// values computed from them, and Ctrl+Y does again whole; an older edit
// stays where it is. An interpolation leaves the depths current at once.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "forms/new_value.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/project.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"

namespace block_undo_test {

// What the user does in the new-value dialog.
struct dialog_input {
    int how = 0;  // "jak poniżej", "pomnóż przez", "zmień o"
    std::string value;
    std::string compare;  // empty: no condition
    bool lower = true, equal = true, bigger = true;

    dialog_input when(std::string c, bool l, bool e, bool b) const {
        dialog_input out = *this;
        out.compare = std::move(c);
        out.lower = l;
        out.equal = e;
        out.bigger = b;
        return out;
    }
};
dialog_input set_to(std::string v) { return dialog_input{0, std::move(v), {}}; }
dialog_input times(std::string v) { return dialog_input{1, std::move(v), {}}; }
dialog_input plus(std::string v) { return dialog_input{2, std::move(v), {}}; }

// The fields of two node lists that differ, named, for a readable failure.
std::string differences(const node_list& a, const node_list& b) {
    std::ostringstream out;
    if (a.size() != b.size()) return "node counts differ";
    for (std::size_t i = 0; i < a.size(); ++i) {
        const wezel& x = a[i];
        const wezel& y = b[i];
        auto pair = [&](const char* name, const value_pair& p, const value_pair& q) {
            if (!(p == q))
                out << "N" << i << " " << name << " " << p.s1 << "/" << p.s2 << " vs " << q.s1 << "/" << q.s2 << "; ";
        };
        auto number = [&](const char* name, double p, double q) {
            if (p != q) out << "N" << i << " " << name << " " << p << " vs " << q << "; ";
        };
        pair("ter", x.ter, y.ter);
        pair("ter_used", x.ter_used, y.ter_used);
        pair("terp", x.terp, y.terp);
        pair("terp_used", x.terp_used, y.terp_used);
        pair("lin", x.lin, y.lin);
        pair("lin_used", x.lin_used, y.lin_used);
        pair("dno", x.dno, y.dno);
        pair("zag", x.zag, y.zag);
        pair("fi", x.fi, y.fi);
        pair("szer", x.szer, y.szer);
        pair("depth_below_terrain", x.depth_below_terrain, y.depth_below_terrain);
        number("spad", x.spad, y.spad);
        number("dlug", x.dlug, y.dlug);
        number("odl", x.odl, y.odl);
        number("flow", x.flow, y.flow);
        number("sflow", x.sflow, y.sflow);
        number("scale", x.scale, y.scale);
        if (x.terp_filled != y.terp_filled) out << "N" << i << " terp_filled; ";
        if (x.mat != y.mat) out << "N" << i << " mat " << x.mat << " vs " << y.mat << "; ";
        if (x.kom != y.kom) out << "N" << i << " kom " << x.kom << " vs " << y.kom << "; ";
        if (out.str().empty() && !(x == y)) out << "N" << i << " another field; ";
    }
    return out.str();
}

class BlockUndo : public ProgramTest {
protected:
    BlockUndo() {
        prog->show_main_window();
        decimal_separator = '.';
        euro_rounding = true;
        // Every kind stands in the table, in the order of the kinds.
        for (int k = 0; k < column_kind_count; ++k)
            model().column_order[static_cast<std::size_t>(k)] = static_cast<uint8_t>(k);
        Form1->przypisz_kolumny(false);
    }

    // A profile of five nodes 20 m apart (lengths entered): terrain falling
    // from 102.00 by 0.25 m, pipes of 200 mm "PE" from 100.00 falling 0.20
    // m per section (1 %), depths 2.00 to 1.80, a flow of 1.5 at each node,
    // the value `kept` kept; the settings as shipped (interpolations, the
    // design terrain filled in from the terrain). Shown and recalculated.
    static void make_profile(uint8_t kept) {
        model().profiles.clear();
        odcinek p;
        p.nazwa = "K1";
        p.idp = 1;
        p.networktype = 'k';
        p.rysuj = true;
        p.stala = kept;
        p.stala_odleglosci = 0;
        for (int i = 0; i < 5; ++i) {
            wezel w = node_at(static_cast<uint16_t>(i + 1), 20.0 * i);
            w.wez = "S" + std::to_string(i + 1);
            w.dlug = i < 4 ? 20 : 0;
            w.ter = w.ter_used = value_pair(102 - 0.25 * i);
            w.dno = value_pair(100 - 0.2 * i);
            w.zag = value_pair(2 - 0.05 * i);
            w.spad = i < 4 ? 1 : 0;
            w.fi = value_pair(200);
            w.mat = "PE";
            w.flow = 1.5;
            p.nodes.push_back(w);
        }
        model().profiles.push_back(p);
        Form1->tabs_odswiez(0);
        ASSERT_EQ(Form1->rg_ManuallyValue->ItemIndex(), kept);
    }
    static node_list& nodes() { return model().profiles[0].nodes; }
    static wezel& node(std::size_t i) { return nodes()[i]; }
    static int col(column_kind k) { return model().position_of(k); }
    // Every data cell of the table, row by row.
    static std::vector<std::string> cells() {
        std::vector<std::string> out;
        for (int r = 2; r < Form1->sg1->RowCount(); ++r)
            for (int c = 0; c < Form1->sg1->ColCount(); ++c) out.push_back(Form1->sg1->Cells(c, r));
        return out;
    }
    // A comment typed into node 5 through the table's edit road: the older
    // edit that a block's Ctrl+Z must leave.
    static void older_edit() {
        const int c = col(column_kind::kom);
        Form1->sg1->FocusCell(c, 6, true);
        Form1->sg1BeforeEdit(Form1->sg1, c, 6);
        Form1->sg1->SetCell(c, 6, "older");
        Form1->sg1AfterEdit(Form1->sg1, c, 6);
        ASSERT_EQ(node(4).kom, "older");
    }
    static void select(column_kind k, int first, int last) {
        Form1->sg1->FocusCell(col(k), first + 2, true);
        Form1->sg1->SetSelection(TGridRect{col(k), first + 2, col(k), last + 2});
    }
    void pick(const std::string& caption) {
        Form1->pm_dane->PopupComponent = Form1->sg1;
        ui().pick_from_popup(caption);
        Form1->pm_dane->Popup(0, 0);
    }
    void change(column_kind k, int first, int last, const dialog_input& in) {
        select(k, first, last);
        ui().on_modal("TtNewValue", [&](TForm&) {
            TtNewValue& d = *tNewValue;
            if (d.rg_NewValue->Enabled()) user::choose(d.rg_NewValue, in.how);
            user::set_text(d.e_NewValue, in.value);
            for (auto [box, wanted] : {std::pair{d.cb_CondLowerThan, in.lower}, std::pair{d.cb_CondEqual, in.equal},
                                       std::pair{d.cb_CondBiggerThan, in.bigger}})
                if (box->Enabled() && box->Checked() != wanted) user::click(box);
            user::set_text(d.e_CurrentValue, in.compare);
            user::click(d.b_OK);
        });
        pick("Zmień wartość"_cp);
    }

    // What the profile holds and the table shows.
    struct state {
        node_list nodes;
        std::vector<value_pair> ordinates;  // the additional ordinates' values
        std::vector<std::string> cells;
    };
    static state now() {
        state s{nodes(), {}, cells()};
        for (const rzedne_npm& r : model().profiles[0].ordinates) s.ordinates.push_back(r.ordinate);
        return s;
    }
    static void expect_same(const state& got, const state& wanted) {
        EXPECT_EQ(differences(got.nodes, wanted.nodes), "");
        EXPECT_TRUE(got.nodes == wanted.nodes);
        EXPECT_EQ(got.ordinates, wanted.ordinates);
        EXPECT_EQ(got.cells, wanted.cells);
    }

    // The block command has run over `before`: one Ctrl+Z gives it back
    // (every node value, computed ones included, the additional ordinates
    // and every cell), Ctrl+Y the command's result, and the older edit is
    // the next step back.
    static void expect_one_step(const state& before, std::size_t steps_before) {
        const state after = now();
        ASSERT_FALSE(after.nodes == before.nodes) << "the command changed nothing";
        ASSERT_EQ(model().undo_list.size(), steps_before + 1) << "one step for the whole block";

        user::key('Z', ssCtrl);
        expect_same(now(), before);
        EXPECT_EQ(node(4).kom, "older");
        EXPECT_EQ(model().undo_list.size(), steps_before);

        user::key('Y', ssCtrl);
        expect_same(now(), after);

        user::key('Z', ssCtrl);
        expect_same(now(), before);
        user::key('Z', ssCtrl);
        EXPECT_EQ(node(4).kom, "") << "the older edit is the next step";
    }
};

TEST_F(BlockUndo, ABulkChangeIsOneStepTakenBackAndDoneAgainWhole) {
    struct Case {
        const char* what;
        uint8_t kept;  // 0 pipe levels, 1 depths, 2 slopes, 3 all entered
        column_kind kind;
        int first, last;
        dialog_input input;
    };
    const std::vector<Case> cases = {
        // The depths and the filled-in design terrain follow the terrain.
        {"terrain lowered", 0, column_kind::ter, 0, 3, plus("-1")},
        {"terrain where bigger", 0, column_kind::ter, 0, 4, plus("0.5").when("101.6", false, false, true)},
        {"pipe set where equal", 0, column_kind::dno, 0, 3, set_to("99.50").when("99.80", false, true, false)},
        {"depth raised where bigger", 1, column_kind::zag, 0, 4, plus("0.25").when("1.92", false, false, true)},
        {"depth set where lower or equal", 1, column_kind::zag, 1, 4, set_to("3").when("1.85", true, true, false)},
        {"slope doubled", 2, column_kind::spad, 0, 3, times("2")},
        {"diameter set", 0, column_kind::fi, 1, 3, set_to("300")},
        {"flow raised", 0, column_kind::flow, 0, 4, plus("0.5")},
        {"scale set", 0, column_kind::scale, 0, 2, set_to("250")},
        {"design terrain set over the filled one", 0, column_kind::terp, 0, 3, set_to("103")},
        {"material where equal", 0, column_kind::mat, 0, 3, set_to("PVC").when("PE", false, true, false)},
        {"comment", 3, column_kind::kom, 0, 3, set_to("rura")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_profile(c.kept);
        older_edit();
        const state before = now();
        const std::size_t steps = model().undo_list.size();
        change(c.kind, c.first, c.last, c.input);
        expect_one_step(before, steps);
    }
    EXPECT_TRUE(ui().boxes.empty());
}

TEST_F(BlockUndo, ABulkChangeThatChangesNothingLeavesNoStep) {
    make_profile(0);
    older_edit();
    const std::size_t steps = model().undo_list.size();
    change(column_kind::dno, 0, 4, set_to("90").when("80", false, true, false));
    change(column_kind::mat, 0, 4, set_to("PE"));
    EXPECT_EQ(model().undo_list.size(), steps);
    user::key('Z', ssCtrl);
    EXPECT_EQ(node(4).kom, "");
}

TEST_F(BlockUndo, AnInterpolationIsOneStepWithTheOrdinatesItMoved) {
    struct Case {
        const char* what;
        column_kind kind;
        uint8_t kept;
        bool fill;  // the design terrain filled in from the terrain (as shipped)
    };
    const Case cases[] = {
        {"terrain", column_kind::ter, 0, true},
        {"design terrain over a filled one", column_kind::terp, 0, true},
        {"design terrain, the fill off", column_kind::terp, 0, false},
        {"line 1", column_kind::lin, 0, true},
        {"pipe", column_kind::dno, 0, true},
        {"pipe, every value entered", column_kind::dno, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        topcje->cb_TerrainProj->SetChecked(c.fill);
        make_profile(c.kept);
        const column_node& held = column_of(c.kind).node;
        const bool line = c.kind != column_kind::dno;
        // Bumps at S2 to S4 that the interpolation takes away, each given,
        // and an additional ordinate 10 m after S3 on the line. The ends
        // 102.00 and 101.00.
        for (std::size_t i = 1; i < 4; ++i) node(i).*held.pair = value_pair(95 + static_cast<double>(i));
        if (line) {
            node(0).*held.pair = value_pair(102);
            node(4).*held.pair = value_pair(101);
            if (held.filled)
                for (wezel& w : nodes()) w.*held.filled = false;
            rzedne_npm r;
            r.node_id = node(2).id;
            r.chainage = 40;
            r.distance = 10;
            r.line_code = c.kind == column_kind::ter ? 0 : c.kind == column_kind::terp ? 8 : 3;
            r.ordinate = value_pair(90);
            model().profiles[0].ordinates.push_back(r);
        }
        // S2's design terrain filled in from a terrain of 103.00.
        const bool filled_one = c.kind == column_kind::terp && c.fill;
        if (filled_one) {
            node(1).ter = value_pair(103);
            node(1).terp = value_pair(0);
        }
        Form1->tabs_odswiez(0);
        if (filled_one) {
            ASSERT_TRUE(node(1).terp_filled);
        }
        older_edit();
        const state before = now();
        const std::size_t steps = model().undo_list.size();
        select(c.kind, 0, 4);
        pick("Interpoluj pomiędzy węzłami"_cp);
        if (line) {
            // 102.00 to 101.00 over 80 m. The design terrain's line takes
            // no ordinates of its own while it is filled in.
            EXPECT_NEAR((node(1).*held.pair).s1, 101.75, 1e-9);
            EXPECT_NEAR((node(2).*held.pair).s1, 101.5, 1e-9);
            const bool moves = !(c.kind == column_kind::terp && c.fill);
            EXPECT_NEAR(model().profiles[0].ordinates.at(0).ordinate.s1, moves ? 101.375 : 90, 1e-9);
            // Interpolated is given: it no longer follows the terrain.
            EXPECT_FALSE(node(1).terp_filled && c.kind == column_kind::terp);
        } else {
            EXPECT_NEAR(node(2).dno.s1, 99.6, 1e-9);
        }
        expect_one_step(before, steps);
        if (filled_one) {
            EXPECT_TRUE(node(1).terp_filled) << "taken back filled";
        }
    }
}

TEST_F(BlockUndo, TheDepthsAreCurrentRightAfterAnInterpolation) {
    // Pipe levels kept: the depth is the terrain less the pipe level.
    make_profile(0);
    for (std::size_t i = 1; i < 4; ++i) node(i).ter = value_pair(105);
    Form1->tabs_odswiez(0);
    ASSERT_EQ(Form1->sg1->Cells(col(column_kind::zag), 4), "5.40");
    select(column_kind::ter, 0, 4);
    pick("Interpoluj pomiędzy węzłami"_cp);
    // 102.00 to 101.00 over 80 m: S3 at 40 m 101.50 over its pipe at 99.60.
    EXPECT_NEAR(node(2).ter.s1, 101.5, 1e-9);
    EXPECT_NEAR(node(2).zag.s1, 1.9, 1e-9);
    EXPECT_NEAR(node(2).depth_below_terrain.s1, 1.9, 1e-9);
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::zag), 4), "1.90");
    // The design terrain filled in from the terrain follows it.
    EXPECT_NEAR(node(2).terp.s1, 101.5, 1e-9);
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::terp), 4), "101.50");
}

}  // namespace block_undo_test
