// A tank put at a node from the insert menu gives the same profile whatever
// the profile keeps as typed (pipe levels, depths, slopes or all of them;
// lengths or chainages) and whether the nodes have plan coordinates: the
// tank takes the node's place, name and levels, its outlet follows it after
// the tank's own length and its fall, and the nodes after the outlet move
// on by that length and keep what was typed for them.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "costing/bill.h"
#include "editors/object_library.h"
#include "forms/objects.h"
#include "forms/rys1.h"
#include "model/project.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/sysutils.h"
#include "support/fixture.h"

namespace {

struct Case {
    int distance;  // 0 lengths typed, 1 chainages typed
    int kept;      // 0 pipe levels, 1 depths, 2 slopes, 3 all
    bool coordinates;
    bool with_length;  // the library's EPURBLOC 3000 l, else a rainwater tank the library has none of
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << (c.distance ? "chainages" : "lengths") << " typed, kept " << c.kept << (c.coordinates ? ", placed" : "")
        << (c.with_length ? ", septic tank" : ", rainwater tank");
}

class TankInsertion : public ProgramTest {
protected:
    TankInsertion() : ProgramTest(fresh_configuration{}) { prog->show_main_window(); }

    // A sewer of PVC 160: N1 to N4 20 m apart, the terrain 102.00, the
    // inverts 100.00, 99.90, 99.80 and 99.70 (0.5 %, depths 2.00 to 2.30),
    // typed the way the case keeps them; placed, N1 (1000, 5000), N2 20 m
    // east of it, N3 and N4 20 and 40 m north of N2: a right-angle bend at
    // N2, its angle of 90 degrees typed too. The current row shows N2.
    static void sewer(const Case& c, double start = 0) {
        model().profiles.clear();
        odcinek p;
        p.nazwa = "K";
        p.idp = 1;
        p.rysuj = true;
        p.networktype = 'd';
        p.stala = static_cast<uint8_t>(c.kept);
        p.stala_odleglosci = static_cast<uint8_t>(c.distance);
        const double x[] = {1000, 1020, 1020, 1020};
        const double y[] = {5000, 5000, 5020, 5040};
        for (int i = 0; i < 4; ++i) {
            wezel w;
            w.id = static_cast<uint16_t>(i + 1);
            czysty_wezel(w);
            w.wez = "N" + std::to_string(i + 1);
            w.odl = start + 20.0 * i;
            w.dlug = i < 3 ? 20 : 0;
            w.ter = w.ter_used = value_pair(102.0);
            w.dno = value_pair(100.0 - 0.1 * i);
            w.zag = value_pair(2.0 + 0.1 * i);
            w.spad = i < 3 ? 0.5 : 0;
            w.fi = value_pair(160);
            w.mat = "PVC";
            if (i == 1) w.kat = 90;
            if (c.coordinates) {
                w.wsplx = x[i];
                w.wsply = y[i];
            }
            p.nodes.push_back(w);
        }
        model().profiles.push_back(p);
        model().current_profile = 0;
        Form1->tabs_odswiez(0);
        Form1->sg1->SetRow(1 + 2);
    }
    static const node_list& nodes() { return model().profiles[0].nodes; }
    void one_case(const Case& c);
    void first_node_case(const Case& c);

    // The library, opened by the menu item, confirmed with the named object
    // chosen, or with nothing chosen where it has none of the kind.
    void library_confirms(const std::string& name, const std::string& kind = "") {
        ui().on_modal("TtObjects", [name, kind](TForm&) {
            if (!kind.empty()) user::choose(tObjects->lb_Kinds, tObjects->lb_Kinds->Items().IndexOf(kind));
            for (int i = 0; !name.empty() && i < tObjects->lb_Objects->Items().Count(); ++i) {
                const std::string& line = tObjects->lb_Objects->Items()[i];
                const auto entry = static_cast<std::size_t>(StrToInt(line.substr(0, line.find('='))));
                if ((*tObjects->library)[entry].main.name == name) user::choose(tObjects->lb_Objects, i);
            }
            user::click(tObjects->b_OK);
        });
    }
};

// Hand-worked: N2 becomes the tank (its name, N2's 20.00 m and inverts
// 99.90, depth 2.10), its outlet follows it after the tank's length, then
// N3 and N4 after the 20 m each typed for them.
//   Rainwater tank, no sizes: 0 m long, the outlet at 20.00 with N2's
//   99.90; N3 at 40.00, N4 at 60.00.
//   EPURBLOC 3000 l: 2300 mm long, inlet 1250 and outlet 1200 mm over its
//   bottom (a fall of 0.05 m): the outlet at 20 + 2.30 = 22.30, N3 at
//   42.30, N4 at 62.30. Whatever the profile keeps, the outlet lies the
//   tank's fall under its inlet: 99.90 - 0.05 = 99.85 (depth 2.15). Where
//   slopes are kept, each pipe after it falls by its slope from the level
//   before it: N3 at 99.85 - 0.5 % x 20 = 99.75, N4 at 99.65; everywhere
//   else the levels (or depths under the unchanged terrain) typed for N3
//   and N4 stay: 99.80 and 99.70.
// The bill's PVC 160: the three pipes of 20 m, not the tank: 60.00 m.
// Placed, the tank and its outlet stand at N2's point; placed or not, the
// right-angle bend is the tank's, the outlet turning no further.
TEST_F(TankInsertion, TheTankTakesTheNodesPlaceAndTheNodesAfterKeepTheirs) {
    std::vector<Case> cases;
    for (int distance : {0, 1})
        for (int kept : {0, 1, 2, 3})
            for (bool coordinates : {false, true})
                for (bool with_length : {false, true}) cases.push_back({distance, kept, coordinates, with_length});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        one_case(c);
    }
}

void TankInsertion::one_case(const Case& c) {
    sewer(c);
    library_confirms(c.with_length ? "Osadnik gnilny EPURBLOC 3000 l" : "");
    user::choose_menu(static_cast<TMenuItem*>(Form1->FindComponent(c.with_length ? "mi_SepticTank"
                                                                                 : "mi_RainwaterTank")));
    ASSERT_EQ(nodes().size(), 5u);
    const wezel& tank = nodes()[1];
    const wezel& outlet = nodes()[2];
    EXPECT_EQ(tank.wez, "N2");
    EXPECT_EQ(tank.obiekt, c.with_length ? "osadnik" : "deszcz");
    EXPECT_EQ(outlet.wez, "");
    EXPECT_EQ(outlet.obiekt, "");

    const double run = c.with_length ? 2.30 : 0;
    const std::vector<double> chainages = {0, 20, 20 + run, 40 + run, 60 + run};
    const std::vector<double> lengths = {20, run, 20, 20};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(nodes()[i].odl, chainages[i], 1e-9) << "chainage " << i;
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(nodes()[i].dlug, lengths[i], 1e-9) << "length " << i;

    const double fall = c.with_length ? 0.05 : 0;
    const double drop = c.kept == 2 ? fall : 0;
    const std::vector<double> inverts = {100.00, 99.90, 99.90 - fall, 99.80 - drop, 99.70 - drop};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(nodes()[i].dno.s1, inverts[i], 1e-9) << "invert " << i;
        EXPECT_NEAR(nodes()[i].ter_used.s1 - nodes()[i].dno.s1, 102.0 - inverts[i], 1e-9) << "depth " << i;
    }
    EXPECT_NEAR(tank.dno.s2, 99.90, 1e-9);

    if (c.coordinates) {
        EXPECT_EQ(tank.wsplx, 1020);
        EXPECT_EQ(tank.wsply, 5000);
        EXPECT_EQ(outlet.wsplx, 1020);
        EXPECT_EQ(outlet.wsply, 5000);
    }
    EXPECT_NEAR(std::fabs(tank.kat), 90, 1e-9);
    EXPECT_NEAR(outlet.kat, 0, 1e-9);

    zestawienie_materialow(0);
    double pipe = 0;
    for (const mat_stat& l : model().project.bill)
        if (l.adds.type == "r") pipe += l.main.quantity;
    EXPECT_NEAR(pipe, 60, 1e-9);
}

// A tank put at the profile's first node: the sewer as above, its chainages
// starting at 5.00 m, the current row on N1. N1 becomes the tank at its own
// 5.00 m and 100.00 (depth 2.00); its outlet follows after the tank's
// length, then N2, N3 and N4 after the 20 m each typed for them.
//   Rainwater tank, no sizes: the outlet at 5.00 with 100.00; N2 at 25.00,
//   N3 at 45.00, N4 at 65.00.
//   EPURBLOC 3000 l, 2.30 m long, a fall of 1.25 - 1.20 = 0.05 m: the
//   outlet at 5 + 2.30 = 7.30, N2 at 27.30, N3 at 47.30, N4 at 67.30.
//   The outlet at 100.00 - 0.05 = 99.95 whatever is kept; slopes kept,
//   N2 at 99.95 - 0.5 % x 20 = 99.85, N3 at 99.75, N4 at 99.65; everywhere
//   else N2 to N4 keep their 99.90, 99.80, 99.70.
// N1 had no bend: the tank and its outlet none, N2 its 90 degrees.
TEST_F(TankInsertion, ATankAtTheFirstNodeKeepsItsChainageAndLevels) {
    for (int distance : {0, 1})
        for (int kept : {0, 1, 2, 3})
            for (bool with_length : {false, true}) {
                const Case c{distance, kept, false, with_length};
                SCOPED_TRACE(::testing::PrintToString(c));
                first_node_case(c);
            }
}

void TankInsertion::first_node_case(const Case& c) {
    sewer(c, 5);
    Form1->sg1->SetRow(0 + 2);
    library_confirms(c.with_length ? "Osadnik gnilny EPURBLOC 3000 l" : "");
    user::choose_menu(static_cast<TMenuItem*>(Form1->FindComponent(c.with_length ? "mi_SepticTank"
                                                                                 : "mi_RainwaterTank")));
    ASSERT_EQ(nodes().size(), 5u);
    const wezel& tank = nodes()[0];
    EXPECT_EQ(tank.wez, "N1");
    EXPECT_EQ(tank.obiekt, c.with_length ? "osadnik" : "deszcz");
    EXPECT_EQ(nodes()[1].wez, "");
    EXPECT_EQ(nodes()[2].wez, "N2");

    const double run = c.with_length ? 2.30 : 0;
    const std::vector<double> chainages = {5, 5 + run, 25 + run, 45 + run, 65 + run};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(nodes()[i].odl, chainages[i], 1e-9) << "chainage " << i;

    const double fall = c.with_length ? 0.05 : 0;
    const double drop = c.kept == 2 ? fall : 0;
    const std::vector<double> inverts = {100.00, 100.00 - fall, 99.90 - drop, 99.80 - drop, 99.70 - drop};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(nodes()[i].dno.s1, inverts[i], 1e-9) << "invert " << i;
        EXPECT_NEAR(nodes()[i].ter_used.s1 - nodes()[i].dno.s1, 102.0 - inverts[i], 1e-9) << "depth " << i;
    }
    EXPECT_NEAR(tank.dno.s2, 100.00, 1e-9);
    EXPECT_NEAR(tank.kat, 0, 1e-9);
    EXPECT_NEAR(nodes()[1].kat, 0, 1e-9);
    EXPECT_NEAR(std::fabs(nodes()[2].kat), 90, 1e-9);
}

// The library's filter bed put at the first node of the sewer kept by its
// slopes (chainages from 5.00 m, the design terrain 102.00 throughout), and
// the extensions that lift its two round covers to the terrain. The bed is
// 1.10 m high, its inlet 0.80 m over its bottom; cover 1 of 0.60 m has a
// neck of 0.20 m (the tallest) and rings of 0.30 m, at most 2; cover 2 of
// 0.16 m has no neck and no ring height: one extension the whole gap.
// The bed stays at N1's 100.00; the body's top at
// 100.00 - 0.80 + 1.10 - 0.20 = 100.10.
//   Cover 2: 102.00 - 100.10 = 1.90 m, one extension 1.90 m high.
//   Cover 1: its neck's top at 100.30, 1.70 m under the terrain,
//   1.70 / 0.30 = 5.7 -> 6 rings, at most 2.
TEST_F(TankInsertion, AFilterBedAtTheFirstNodeIsLiftedToTheTerrainOverIt) {
    sewer({0, 2, false, true}, 5);
    for (wezel& w : model().profiles[0].nodes) {
        w.terp = w.terp_used = value_pair(102.0);
        w.terp_filled = true;
    }
    Form1->sg1->SetRow(0 + 2);
    library_confirms(
        "Z\xB3o\xBF"
        "e filtracyjne",
        "filtr");
    user::choose_menu(static_cast<TMenuItem*>(Form1->FindComponent("mi_SepticTank")));
    ASSERT_EQ(nodes().size(), 5u);
    EXPECT_EQ(nodes()[0].obiekt, "filtr");
    EXPECT_NEAR(nodes()[0].dno.s2, 100.00, 1e-9);

    zestawienie_materialow(0);
    double tall = -1, rings = -1;
    std::string lines;
    for (const mat_stat& l : model().project.bill) {
        lines += cp1250_to_utf8(l.main.name) + "\n";
        if (l.main.name == "Nadbudowa fi 0.16 m, wys. 1.90 m") tall = l.main.quantity;
        if (l.main.name == "Nadbudowa fi 0.60 m, wys. 0.30 m") rings = l.main.quantity;
    }
    EXPECT_EQ(tall, 1) << lines;
    EXPECT_EQ(rings, 2) << lines;
}

}  // namespace
