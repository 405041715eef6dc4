/*
 * Tests that flows are summed over drawn network profiles and that a branch is joined to the node
 * that receives it. The flows are summed along one profile, gathered from tributaries by outlet
 * name, and then the joining invert and terrain are aligned to the receiving pipe. The Flows
 * fixture resets the model's empty value and three option checkboxes before each test, and builds
 * profiles whose named nodes lie 10 m apart. The direction call sets sum_forward, which
 * przelicz_przeplywy_tylko_suma then reads, so the tests call the two in that order.
 * przelicz_przeplywy runs the whole network in one call. The Connection fixture adds a 300 mm main
 * and a 200 mm branch for the levelling tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/opcje.h"
#include "model/flows.h"
#include "model/recalculation.h"
#include "model/state.h"
#include "platform/exceptions.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"

namespace {

class Flows : public ProgramTest {
protected:
    // The global options form; tests switch its checkboxes to choose which parts of the
    // recalculation run.
    Ttopcje& o = *topcje;

    // Defaults every test starts from: inverts and terrain are not taken from the receiving
    // section, and nodes carrying a manhole object are skipped. Connection and single tests switch
    // these on as needed.
    Flows() {
        model().empty_value = 0;
        o.cb_CalculateInvertsAccordToMainSection->SetChecked(false);
        o.cb_DontCalculateNodeWithManholeObject->SetChecked(true);
        o.cb_CalculateTerrainAccordToMainSection->SetChecked(false);
    }
    static wezel& node(uint16_t p, std::size_t i) { return model().profiles[p].nodes[i]; }
    static odcinek& profile(uint16_t p) { return model().profiles[p]; }
    // A drawn profile of the network with named nodes and their own flows.
    static uint16_t network(const std::string& name, uint16_t id, char type, bool left_to_right,
                            std::vector<std::string> names, std::vector<double> flows) {
        // Node i gets id i+1, chainage 10*i, its name and own flow from the same index of names
        // and flows, and a length of 10. The profile is marked drawn because undrawn profiles take
        // no part in connections.
        const uint16_t p = add_profile(name, id);
        odcinek& r = profile(p);
        r.networktype = type;
        r.pl2r_wart = left_to_right;
        r.rysuj = true;
        for (std::size_t i = 0; i < names.size(); ++i) {
            wezel w = node_at(static_cast<uint16_t>(i + 1), 10.0 * static_cast<double>(i));
            w.wez = names[i];
            w.flow = flows[i];
            w.dlug = 10;
            r.nodes.push_back(w);
        }
        return p;
    }
    // Cumulative flow of each node, in stored node order, whatever the summing direction.
    static std::vector<double> sflows(uint16_t p) {
        std::vector<double> v;
        for (const wezel& w : profile(p).nodes) v.push_back(w.sflow);
        return v;
    }
};

TEST_F(Flows, NetworkLetters) {
    // The letters w, k, d, g, c, m, i map to 0..6 in that order. The capital W and NUL fall to 7,
    // the same as the non-network 'x'.
    const std::pair<char, int> cases[] = {{'w', 0}, {'k', 1}, {'d', 2}, {'g', 3}, {'c', 4},
                                          {'m', 5}, {'i', 6}, {'x', 7}, {'W', 7}, {'\0', 7}};
    for (const auto& [letter, want] : cases) EXPECT_EQ(getflowindex(letter), want) << letter;
}

TEST_F(Flows, CumulativeFlowAlongOneProfile) {
    const struct {
        char type;
        bool left_to_right;
        bool forward;
        std::vector<double> want;
    } cases[] = {
        {'d', true, true, {1, 3, 6}},  // sewers gather in the flow direction
        {'k', true, true, {1, 3, 6}},  {'m', false, false, {6, 5, 3}},
        {'w', true, false, {6, 5, 3}},  // water mains gather from the far end
        {'g', false, true, {1, 3, 6}}, {'c', true, false, {6, 5, 3}},
        {'i', true, false, {6, 5, 3}}, {'x', false, true, {1, 3, 6}},  // not a network type: left to right
        {'x', true, true, {1, 3, 6}},
    };
    // Each profile gets its own id so the profiles stay distinct. Forward summing from flows 1,2,3
    // gives running totals 1,3,6. Backward summing starts at the last node and gives 3,5,6, stored
    // in node order as 6,5,3.
    uint16_t id = 1;
    for (const auto& c : cases) {
        const uint16_t p = network(std::string(1, c.type), id++, c.type, c.left_to_right, {"a", "b", "c"}, {1, 2, 3});
        EXPECT_EQ(przelicz_przeplywy_ustalenie_kierunku_sumowania(p), c.forward) << c.type << c.left_to_right;
        EXPECT_EQ(profile(p).sum_forward, c.forward);
        przelicz_przeplywy_tylko_suma(p);
        EXPECT_EQ(sflows(p), c.want) << c.type << c.left_to_right;
    }
}

TEST_F(Flows, GatheredInflowCountsExceptAtTheOutlet) {
    const uint16_t p = network("d", 1, 'd', true, {"a", "b", "c"}, {1, 2, 3});
    // Flow_in 10 at every node, summed forward: a = 1+10 = 11, b = 11+2+10 = 23, c = 23+3 = 26.
    // The outlet's own flow_in is not added.
    for (std::size_t i = 0; i < 3; ++i) node(p, i).flow_in = 10;
    przelicz_przeplywy_ustalenie_kierunku_sumowania(p);
    przelicz_przeplywy_tylko_suma(p);
    EXPECT_EQ(sflows(p), (std::vector<double>{11, 23, 26}));
    // Flipping the stored flag without asking for the direction again shows that the sum reads
    // sum_forward. Backward: c = 3+10 = 13, b = 13+2+10 = 25, a = 25+1 = 26, and the flow_in of
    // outlet a is left out this time.
    profile(p).sum_forward = false;
    przelicz_przeplywy_tylko_suma(p);
    EXPECT_EQ(sflows(p), (std::vector<double>{26, 25, 13}));

    const uint16_t one = network("one", 2, 'd', true, {"a"}, {4});
    node(one, 0).flow_in = 5;
    // A lone node is not treated as an outlet: 4 + 5 = 9.
    przelicz_przeplywy_tylko_suma(one);
    EXPECT_EQ(node(one, 0).sflow, 9);
    const uint16_t none = add_profile("none", 3);
    // A profile with no nodes sums without error and stays empty.
    przelicz_przeplywy_tylko_suma(none);
    EXPECT_TRUE(profile(none).nodes.empty());
}

TEST_F(Flows, BranchIsAddedOnceWhateverTheTabOrder) {
    // A branch b1 -> b2 -> m2 joins the main m1 -> m2 -> m3 at m2.
    for (bool branch_first : {true, false}) {
        // Both list orders are tried, so the branch must be gathered before the main is summed,
        // whichever of them comes first.
        model().profiles.clear();
        uint16_t main = 0, branch = 0;
        if (branch_first) branch = network("branch", 1, 'd', true, {"b1", "b2", "m2"}, {1, 1, 1});
        main = network("main", 2, 'd', true, {"m1", "m2", "m3"}, {10, 10, 10});
        if (!branch_first) branch = network("branch", 1, 'd', true, {"b1", "b2", "m2"}, {1, 1, 1});
        model().current_profile = branch;
        // The main's results are preset to -1 to prove the main is recomputed even though the
        // branch is the current profile.
        for (wezel& w : profile(main).nodes) w.sflow = -1;  // stale
        EXPECT_TRUE(przelicz_przeplywy());
        EXPECT_EQ(sflows(branch), (std::vector<double>{1, 2, 3})) << branch_first;
        // The main profile is not the current one, yet it shows what it gathered.
        EXPECT_EQ(sflows(main), (std::vector<double>{10, 23, 33})) << branch_first;
        // The branch outlet's total of 3 lands in m2's flow_in: main = 10, 10+10+3 = 23, 23+10 =
        // 33.
        EXPECT_EQ(node(main, 1).flow_in, 3);
        EXPECT_TRUE(profile(main).flows_done);
        EXPECT_TRUE(profile(branch).flows_done);
        // A second summation starts afresh.
        przelicz_przeplywy();
        EXPECT_EQ(sflows(main), (std::vector<double>{10, 23, 33})) << branch_first;
    }
}

TEST_F(Flows, WaterMainsGatherTowardsTheirSupply) {
    // Water: the branch's outlet is its first node (it gathers right to left).
    const uint16_t main = network("main", 1, 'w', true, {"m1", "m2", "m3"}, {1, 1, 1});
    const uint16_t branch = network("branch", 2, 'w', true, {"m2", "b2", "b3"}, {2, 2, 2});
    // Both water profiles sum backward. Branch: b3 = 2, b2 = 4, m2 = 6. The branch's m2 then feeds
    // the main's m2: m3 = 1, m2 = 1+1+6 = 8, m1 = 9.
    przelicz_przeplywy();
    EXPECT_EQ(sflows(branch), (std::vector<double>{6, 4, 2}));
    EXPECT_EQ(sflows(main), (std::vector<double>{9, 8, 1}));
}

TEST_F(Flows, ConnectionsNeedTheSameTypeADrawnProfileAndANamedOutlet) {
    const struct {
        const char* name;
        char branch_type;
        bool drawn;
        const char* outlet;
        double gathered;
    } cases[] = {
        {"connected", 'd', true, "m2", 3},
        {"other network type", 'k', true, "m2", 0},
        {"not drawn", 'd', false, "m2", 0},
        {"case of the name", 'd', true, "M2", 0},
    };
    for (const auto& c : cases) {
        // Each case rebuilds both profiles so that no connection carries over. The main sums
        // forward, so m3 ends at 30 plus whatever m2 gathered.
        model().profiles.clear();
        const uint16_t main = network("main", 1, 'd', true, {"m1", "m2", "m3"}, {10, 10, 10});
        const uint16_t branch = network("branch", 2, c.branch_type, true, {"b1", "b2", c.outlet}, {1, 1, 1});
        profile(branch).rysuj = c.drawn;
        przelicz_przeplywy();
        EXPECT_EQ(node(main, 1).flow_in, c.gathered) << c.name;
        EXPECT_EQ(node(main, 2).sflow, 30 + c.gathered) << c.name;
    }
    // Unnamed outlets never connect, even to unnamed nodes.
    model().profiles.clear();
    // Empty names on both sides are not matched, so m2 gathers nothing.
    const uint16_t main = network("main", 1, 'd', true, {"", "", ""}, {10, 10, 10});
    network("branch", 2, 'd', true, {"b1", "b2", ""}, {1, 1, 1});
    przelicz_przeplywy();
    EXPECT_EQ(node(main, 1).flow_in, 0);
}

TEST_F(Flows, TributariesOfTributaries) {
    // All three profiles are sewers summed forward. The twig's outlet b2 (5, 10) feeds the
    // branch's b2: 1, 1+1+10 = 12, 13. The branch's m2 then gives the main 0, 13, 13. The twig is
    // listed before the branch it feeds.
    const uint16_t main = network("main", 1, 'k', true, {"m1", "m2", "m3"}, {0, 0, 0});
    const uint16_t twig = network("twig", 2, 'k', true, {"t1", "b2"}, {5, 5});
    const uint16_t branch = network("branch", 3, 'k', true, {"b1", "b2", "m2"}, {1, 1, 1});
    przelicz_przeplywy();
    EXPECT_EQ(sflows(twig), (std::vector<double>{5, 10}));
    EXPECT_EQ(sflows(branch), (std::vector<double>{1, 12, 13}));
    EXPECT_EQ(sflows(main), (std::vector<double>{0, 13, 13}));
}

// A rzedna of 1 refers levels to the pipe axis (see the case names below). The main invert at m2
// is 100 and the branch outlet is 99. Invert recalculation is switched on here.
class Connection : public Flows {
protected:
    uint16_t main = 0;
    uint16_t branch = 0;
    // A 300 mm main and a 200 mm branch joining it at m2, both referred to the axis.
    Connection() {
        main = network("main", 1, 'd', true, {"m1", "m2", "m3"}, {1, 1, 1});
        branch = network("branch", 2, 'd', true, {"b1", "b2", "m2"}, {1, 1, 1});
        profile(main).rzedna = 1;
        profile(branch).rzedna = 1;
        for (wezel& w : profile(main).nodes) w.fi = value_pair(300);
        for (wezel& w : profile(branch).nodes) w.fi = value_pair(200);
        node(main, 1).dno = value_pair(100);
        node(branch, 2).dno = value_pair(99);
        o.cb_CalculateInvertsAccordToMainSection->SetChecked(true);
    }
};

// Axis to axis: the main axis is 100 + 0.15 = 100.15, and the branch invert is 100.15 - 0.10 =
// 100.05. With rzedna 0 (bottom) the levels are 100; with 2 (top) the main gives 100.3. The drop
// in the variables (|||0.02) is subtracted, giving 100.03. When s1 and s2 differ, only s2 is set.
// A node whose object reads sump in lower case or capitals is left alone while the option is on,
// but not "Sump".
TEST_F(Connection, BranchOutletContinuesTheMainPipesReferenceLevel) {
    const struct {
        const char* name;
        value_pair outlet_before;
        const char* variables;
        const char* object;
        uint8_t main_reference, branch_reference;
        bool dont_at_sump;
        value_pair want;
    } cases[] = {
        {"axis to axis", {99, 99}, "", "", 1, 1, true, {100.05, 100.05}},
        {"drop at the outlet kept", {99, 98.5}, "", "", 1, 1, true, {99, 100.05}},
        {"extra drop", {99, 99}, "|||0.02", "", 1, 1, true, {100.03, 100.03}},
        {"bottom to bottom", {99, 99}, "", "", 0, 0, true, {100, 100}},
        {"top to bottom", {99, 99}, "", "", 2, 0, true, {100.3, 100.3}},
        {"sump left alone", {99, 99}, "", "sump", 1, 1, true, {99, 99}},
        {"sump in capitals left alone", {99, 99}, "", "SUMP", 1, 1, true, {99, 99}},
        {"sump changed too", {99, 99}, "", "Sump", 1, 1, false, {100.05, 100.05}},
    };
    // All cases share one fixture, so each one resets every input it varies before recalculating.
    for (const auto& c : cases) {
        node(branch, 2).dno = c.outlet_before;
        node(branch, 2).var = c.variables;
        node(branch, 2).obiekt = c.object;
        profile(main).rzedna = c.main_reference;
        profile(branch).rzedna = c.branch_reference;
        o.cb_DontCalculateNodeWithManholeObject->SetChecked(c.dont_at_sump);
        przelicz_przeplywy();
        const value_pair& got = node(branch, 2).dno;
        EXPECT_NEAR(got.s1, c.want.s1, 1e-9) << c.name;
        EXPECT_NEAR(got.s2, c.want.s2, 1e-9) << c.name;
    }
}

TEST_F(Connection, AtATeeTheAxesAreAligned) {
    profile(main).rzedna = 0;
    profile(branch).rzedna = 0;
    // With bottom references on both profiles, a tee on the receiving node still aligns the axes:
    // 100.15 - 0.10 = 100.05.
    node(main, 1).obiekt = "Trójnik"_cp;
    przelicz_przeplywy();
    EXPECT_NEAR(node(branch, 2).dno.s2, 100.05, 1e-9);
}

TEST_F(Connection, WaterBranchTakesTheLevelAtItsFirstNode) {
    model().profiles.clear();
    // A water branch joins at its first node. There s1 is levelled to 100.05, while s2 keeps its
    // own drop of 98.
    main = network("main", 1, 'w', true, {"m1", "m2", "m3"}, {1, 1, 1});
    branch = network("branch", 2, 'w', true, {"m2", "b2", "b3"}, {1, 1, 1});
    for (wezel& w : profile(main).nodes) w.fi = value_pair(300);
    for (wezel& w : profile(branch).nodes) w.fi = value_pair(200);
    profile(main).rzedna = 1;
    profile(branch).rzedna = 1;
    node(main, 1).dno = value_pair(100);
    node(branch, 0).dno = {99, 98};
    przelicz_przeplywy();
    EXPECT_NEAR(node(branch, 0).dno.s1, 100.05, 1e-9);
    EXPECT_EQ(node(branch, 0).dno.s2, 98);  // a drop at the node is kept
}

TEST_F(Connection, TheMainProfileIsNeverChanged) {
    o.cb_CalculateTerrainAccordToMainSection->SetChecked(true);
    // While the branch is the project's main profile its invert and terrain keep their values, yet
    // its flow of 3 still reaches m2. Once the main profile is set back, the outlet is levelled as
    // usual.
    model().project.main_profile = static_cast<int16_t>(branch);
    node(branch, 2).ter = value_pair(55);
    przelicz_przeplywy();
    EXPECT_EQ(node(branch, 2).dno, value_pair(99));
    EXPECT_EQ(node(branch, 2).ter, value_pair(55));
    EXPECT_EQ(node(main, 1).flow_in, 3);  // its flows still count

    model().project.main_profile = static_cast<int16_t>(main);
    przelicz_przeplywy();
    EXPECT_NEAR(node(branch, 2).dno.s2, 100.05, 1e-9);
}

TEST_F(Connection, TerrainOfTheConnectionComesFromTheReceivingNode) {
    // Only terrain is recalculated here. The 103 given to the outlet matches the midpoint of m1's
    // 104 and m3's 102 at 0 and 20 m, with m2 at 10 m. The project terrain 105 is copied as is,
    // and the invert stays 99.
    o.cb_CalculateInvertsAccordToMainSection->SetChecked(false);
    o.cb_CalculateTerrainAccordToMainSection->SetChecked(true);
    o.cb_TerrainProj->SetChecked(false);
    o.cb_InterpolationGroundExists->SetChecked(true);
    node(main, 0).ter = value_pair(104);
    node(main, 2).ter = value_pair(102);
    node(main, 1).terp_used = value_pair(105);
    node(main, 1).terp = value_pair(105);
    EXPECT_FALSE(profile(main).terrain_edited);
    przelicz_przeplywy();
    EXPECT_TRUE(profile(main).terrain_edited);  // the main was recalculated first
    EXPECT_EQ(node(branch, 2).ter, value_pair(103));
    EXPECT_EQ(node(branch, 2).ter_used, value_pair(103));
    EXPECT_EQ(node(branch, 2).terp, value_pair(105));
    EXPECT_EQ(node(branch, 2).terp_used, value_pair(105));
    EXPECT_EQ(node(branch, 2).dno, value_pair(99));
}

TEST_F(Connection, AVariableThatIsNoNumberRaises) {
    // A drop field that is not a number makes the whole recalculation throw EConvertError.
    node(branch, 2).var = "|||abc";
    EXPECT_THROW(przelicz_przeplywy(), EConvertError);
}

}  // namespace
