// The bill of materials on small hand-built projects: bars cut from
// commercial lengths, pipes, sumps and pump stations, added materials,
// fittings, drainage lines and the project's and network types' bills.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "costing/bill.h"
#include "costing/volumes.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/profiles.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/exceptions.h"
#include "platform/types.h"
#include "platform/stdctrls.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"
#include "support/sheet_defaults.h"
#include "support/sump_edits.h"
#include "widgets/aligrid.h"

namespace bill_test {

// --- bars ----------------------------------------------------------------------------------------

struct bars_case {
    const char* what;
    double length;
    std::vector<std::string> lengths;
    std::vector<std::string> indexes;
    std::vector<std::string> expected;  // "count x length [index]"
};

std::vector<std::string> shown(const std::vector<bar_count>& bars) {
    std::vector<std::string> out;
    for (const bar_count& b : bars)
        out.push_back(std::to_string(b.count) + " x " + std::to_string(b.length) +
                      (b.index.empty() ? "" : " " + b.index));
    return out;
}

TEST(Bars, CutIntoCommercialLengths) {
    const bars_case cases[] = {
        {"13.5 m: two 6 m and one 3 m", 13.5, {"6000", "3000"}, {}, {"2 x 6000", "1 x 3000"}},
        {"any order of the lengths", 13.5, {"3000", "6000"}, {}, {"2 x 6000", "1 x 3000"}},
        {"2.5 m: one 3 m", 2.5, {"6000", "3000"}, {}, {"1 x 3000"}},
        {"12 m: two 6 m", 12, {"6000", "3000"}, {}, {"2 x 6000"}},
        {"13.5 m of 6 m alone: three", 13.5, {"6000"}, {}, {"3 x 6000"}},
        {"1500.5 m: no cap on the length to buy", 1500.5, {"6000", "3000"}, {}, {"250 x 6000", "1 x 3000"}},
        {"a length of 0 is dropped", 13.5, {"6000", "0", "3000"}, {}, {"2 x 6000", "1 x 3000"}},
        {"indexes by the shortest first", 13.5, {"6000", "3000"}, {"A", "B"}, {"2 x 6000 B", "1 x 3000 A"}},
        {"0 dropped with its index", 13.5, {"6000", "0", "3000"}, {"A", "B", "C"}, {"2 x 6000 C", "1 x 3000 B"}},
        {"only 0: by the metre", 13.5, {"0"}, {}, {}},
        // 6 x 12 = 72 m and 3 m over: 72 + 6 = 78 m buys less than 72 + 12 = 84 m.
        {"75 m of 12 and 6 m: six 12 m and one 6 m", 75, {"12000", "6000"}, {}, {"6 x 12000", "1 x 6000"}},
        // 3 x 12 = 36 m and 2 m over: 36 + 6 = 42 m against 36 + 12 = 48 m.
        {"38 m of 12 and 6 m: three 12 m and one 6 m", 38, {"12000", "6000"}, {}, {"3 x 12000", "1 x 6000"}},
    };
    for (const bars_case& c : cases) EXPECT_EQ(shown(bars_for(c.length, c.lengths, c.indexes)), c.expected) << c.what;
}

TEST(Bars, LengthThatIsNoNumberRaises) { EXPECT_THROW(bars_for(10, {"6 m"}, {}), EConvertError); }

// --- the whole bill ------------------------------------------------------------------------------

class Bill : public ProfileTest {
protected:
    // The drawing settings the bill's count of the profile sheet reads.
    Bill() {
        topcje->cb_SplitPipes->SetChecked(true);
        default_drawing_settings(home.file("none.ini"));
    }

    // A profile of nodes at the chainages, PVC 200, pipe 100, terrain 102.
    uint16_t run(std::initializer_list<double> chainages, char type = 'k', const std::string& name = "p") {
        const auto p = add_pipe_profile(name, static_cast<uint16_t>(model().profiles.size() + 1), chainages);
        model().profiles[p].networktype = type;
        return p;
    }
    static wezel& node(uint16_t p, std::size_t i) { return model().profiles[p].nodes[i]; }
    static const std::vector<mat_stat>& bill(uint16_t p) { return model().profiles[p].bill; }
    static const mat_stat* line(const std::vector<mat_stat>& b, const std::string& name) {
        for (const mat_stat& l : b)
            if (l.main.name == name) return &l;
        return nullptr;
    }
    static int lines_named(const std::vector<mat_stat>& b, const std::string& name) {
        int n = 0;
        for (const mat_stat& l : b) n += l.main.name == name;
        return n;
    }
};

TEST_F(Bill, PipesConcentricAndCascade) {
    const auto p = run({0, 10, 25});
    node(p, 1).fi = value_pair(200, 160);
    zestawienie_materialow(0);
    const mat_stat* plain = line(bill(p), "Rura PVC 200");
    ASSERT_NE(plain, nullptr);
    EXPECT_DOUBLE_EQ(plain->main.quantity, 10);
    EXPECT_EQ(plain->main.unit, 40);
    EXPECT_EQ(plain->adds.type, "r");
    const mat_stat* concentric = line(bill(p), "Rura PVC 200/160");
    ASSERT_NE(concentric, nullptr);
    EXPECT_DOUBLE_EQ(concentric->main.quantity, 15);
    // The sand line and the trench's excavation close every profile with
    // nodes, 0 without volumes (no pits, no treatment plant: no lines).
    ASSERT_GE(bill(p).size(), 2u);
    const mat_stat& sand = bill(p)[bill(p).size() - 2];
    EXPECT_EQ(sand.main.name, "Piasek - podsypka i obsypka");
    EXPECT_EQ(sand.adds.type, "x");
    EXPECT_EQ(sand.main.quantity, 0);
    EXPECT_EQ(bill(p).back().main.name, "Wykop liniowy");
    EXPECT_EQ(bill(p).back().adds.type, "x");
    EXPECT_EQ(bill(p).back().main.unit, 60);
    EXPECT_EQ(bill(p).back().main.quantity, 0);
}

TEST_F(Bill, SeriesCutIntoBarsUnlessWholePipesAreAsked) {
    const auto p = run({0, 13.5});
    mat_rura_typosz series;
    series.adds.producer = "Maker";
    series.adds.type = "k";
    series.thickness = {"5.9"};
    series.length = {"6000|3000"};
    series.indexes = {"I3|I6"};
    series.diameter = {"200"};
    model().project.pipe_series.push_back(series);
    node(p, 0).series_index = 0;
    node(p, 0).size_index = 0;
    zestawienie_materialow(0);
    const mat_stat* six = line(bill(p), "Rura PVC, Maker, 200x5.9 mm, l=6 m");
    const mat_stat* three = line(bill(p), "Rura PVC, Maker, 200x5.9 mm, l=3 m");
    ASSERT_NE(six, nullptr);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(six->main.quantity, 2);
    EXPECT_EQ(six->main.unit, 20);
    EXPECT_EQ(six->adds.type, "k");
    EXPECT_EQ(six->adds.index, "I6");
    EXPECT_EQ(three->main.quantity, 1);
    // Mode 11111 while "SplitPipes" is on: the metre line of the material,
    // of the metres bought, 2 x 6 + 3 = 15, the bars kept with it.
    zestawienie_materialow(bill_mode_whole_pipes);
    ASSERT_NE(line(bill(p), "Rura PVC 200"), nullptr);
    EXPECT_DOUBLE_EQ(line(bill(p), "Rura PVC 200")->main.quantity, 15);
    EXPECT_EQ(bars_in_words(line(bill(p), "Rura PVC 200")->bars), "2 szt. x 6 m + 1 szt. x 3 m");
    // "SplitPipes" off, in either mode: the metre line of the pipe laid.
    topcje->cb_SplitPipes->SetChecked(false);
    for (int mode : {bill_mode_whole_pipes, 0}) {
        zestawienie_materialow(mode);
        const mat_stat* whole = line(bill(p), "Rura PVC 200");
        ASSERT_NE(whole, nullptr) << mode;
        EXPECT_DOUBLE_EQ(whole->main.quantity, 13.5);
        EXPECT_EQ(whole->main.unit, 40);
        EXPECT_EQ(line(bill(p), "Rura PVC, Maker, 200x5.9 mm, l=6 m"), nullptr);
    }
}

TEST_F(Bill, SumpsAndWaterMeterSumps) {
    const auto p = run({0, 10, 20, 30, 40});
    for (std::size_t i : {0u, 1u}) {
        node(p, i).obiekt = "rewizyjna";
        node(p, i).kom = "@1.0";
    }
    for (std::size_t i : {2u, 3u}) {
        node(p, i).obiekt = "wodomierzowa";
        node(p, i).kom = "@1.2";
        node(p, i).wez = "W" + std::to_string(i);
    }
    zestawienie_materialow(0);
    int standard = 0;
    for (const mat_stat& l : bill(p)) standard += l.adds.type == "s";
    EXPECT_EQ(standard, 2);  // never merged
    const mat_stat* wm = nullptr;
    for (const mat_stat& l : bill(p))
        if (l.adds.type == "w") wm = &l;
    ASSERT_NE(wm, nullptr);
    EXPECT_EQ(wm->main.quantity, 2);
    EXPECT_EQ(wm->main.id, 1200);
    EXPECT_EQ(wm->adds.node_name, " W2 W3");
    EXPECT_EQ(wm->main.unit, 90);
}

TEST_F(Bill, PumpStationsCountedOncePerName) {
    const auto a = run({0, 10, 20}, 'k', "a");
    const auto b = run({0, 10}, 'k', "b");
    // A pipe rising at a chamber in the flow's direction (the table's):
    // a pump station.
    model().profiles[a].pl2r_wart = model().profiles[b].pl2r_wart = true;
    for (auto [p, i, name] :
         {std::tuple{a, 1u, "P1"}, std::tuple{b, 0u, "P1"}, std::tuple{a, 2u, ""}, std::tuple{b, 1u, ""}}) {
        wezel& w = node(p, i);
        w.obiekt = "rewizyjna";
        w.wez = name;
        w.dno = value_pair(100, 100.5);
    }
    zestawienie_materialow(0);
    // P1 once, the two unnamed ones each.
    EXPECT_EQ(model().project.statistics.pumpstations_count, 3);
    EXPECT_EQ(model().project.counted_nodes.size(), 3u);
    EXPECT_EQ(node(a, 1).marks[wezel::pump_station_mark], 1);
    EXPECT_EQ(node(a, 0).marks[wezel::pump_station_mark], 0);
}

// A chamber lifts the sewage when the pipe leaving it in the flow's
// direction starts higher than the pipe coming in, whichever way the table
// is ordered and however the slopes are signed on the screen: its levels
// 100.00 on side s1 and 100.50 on s2 lift a profile drawn with its flow
// (in at 100.00, out at 100.50) and are a drop on one drawn against it (in
// at 100.50, out at 100.00). A pump-station sump pumps whatever its levels,
// a water-meter sump never does.
TEST_F(Bill, APumpStationLiftsInTheFlowsDirection) {
    struct lift_case {
        const char* what;
        bool with_flow;
        int8_t sign;
        const char* object;
        value_pair levels;
        int stations;
    };
    const lift_case cases[] = {
        {"with the flow, rising s1 -> s2", true, 1, "rewizyjna", value_pair(100, 100.5), 1},
        {"with the flow, slopes shown the other way", true, -1, "rewizyjna", value_pair(100, 100.5), 1},
        {"with the flow, falling s1 -> s2", true, 1, "rewizyjna", value_pair(100.5, 100), 0},
        {"against the flow, rising s1 -> s2: a drop", false, 1, "rewizyjna", value_pair(100, 100.5), 0},
        {"against the flow, falling s1 -> s2: a lift", false, 1, "rewizyjna", value_pair(100.5, 100), 1},
        {"against the flow, a lift, slopes shown the other way", false, -1, "rewizyjna", value_pair(100.5, 100), 1},
        {"a water-meter chamber never", true, 1, "wodomierzowa", value_pair(100, 100.5), 0},
        {"a level chamber: none", true, 1, "rewizyjna", value_pair(100), 0},
    };
    for (const lift_case& c : cases) {
        model().profiles.clear();
        const auto p = run({0, 10, 20}, 'd', "a");
        model().profiles[p].pl2r_wart = c.with_flow;
        model().slope_sign = c.sign;
        wezel& w = node(p, 1);
        w.obiekt = c.object;
        w.wez = "P1";
        w.dno = c.levels;
        zestawienie_materialow(0);
        EXPECT_EQ(model().project.statistics.pumpstations_count, c.stations) << c.what;
        EXPECT_EQ(w.marks[wezel::pump_station_mark], c.stations) << c.what;
    }
    model().slope_sign = 1;
}

TEST_F(Bill, JoinsAndWallPassages) {
    const auto a = run({0, 10}, 'k', "a");
    run({0, 10}, 'k', "b");
    node(a, 0).obiekt = "budynek";
    model().profiles.emplace_back();  // a profile without nodes
    zestawienie_materialow(0);
    EXPECT_EQ(model().project.statistics.wall_passages_count, 1);
    EXPECT_EQ(model().project.statistics.joints_count, 1);
    EXPECT_TRUE(model().profiles.back().bill.empty());
}

// The counts a drawing left: a profile left out of the drawing keeps them,
// as the profile sheet neither draws nor counts it.
void left_out_of_the_drawing(uint16_t p) { model().profiles[p].rysuj = false; }

TEST_F(Bill, AddedMaterialsAndCasings) {
    const auto p = run({0, 10});
    left_out_of_the_drawing(p);
    mat_stat added;
    added.main.name = "Pierścień"_cp;
    added.main.quantity = 2;
    added.main.unit = 20;
    added.adds.node_name = "S1";
    model().profiles[p].added_materials.push_back(added);
    added.main.quantity = 0;
    added.main.name = "Nic";
    model().profiles[p].added_materials.push_back(added);
    oslonowa c;
    c.kind = "Stal";
    c.material = "St";
    c.diameter = 300;
    c.length = -6;
    model().profiles[p].casings.push_back(c);
    // No kind: no blank in front of the material, and the kind letter "i".
    c.kind.clear();
    c.material = "stal";
    c.diameter = 114;
    c.length = 10;
    model().profiles[p].casings.push_back(c);
    // A row of the editor left empty, of no diameter and no length, is no
    // pipe: no line "rura osłonowa 0" of 0 m.
    model().profiles[p].casings.push_back(oslonowa{});
    zestawienie_materialow(0);
    const mat_stat* ring = line(bill(p), "Pierścień"_cp);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->adds.type, "d");
    EXPECT_EQ(ring->adds.node_name, " S1");
    EXPECT_EQ(line(bill(p), "Nic"), nullptr);
    // A steel casing ("Stal") is a casing pipe, not a sump: letter "i".
    const mat_stat* casing = line(bill(p), "rura osłonowa Stal St 300"_cp);
    ASSERT_NE(casing, nullptr);
    EXPECT_EQ(casing->adds.type, "i");
    EXPECT_EQ(casing->main.quantity, 6);
    const mat_stat* plain = line(bill(p), "rura osłonowa stal 114"_cp);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->adds.type, "i");
    EXPECT_EQ(plain->main.quantity, 10);
    EXPECT_EQ(line(bill(p), "rura osłonowa 0"_cp), nullptr);
    EXPECT_EQ(line(bill(p), "rura osłonowa"_cp), nullptr);
}

// A casing pipe's line takes the first letter of its kind, so that a cost
// template takes casings of a kind with the lines of that letter; a kind
// whose letter the bill gives to sumps, water-meter sumps or pump stations
// would make a casing a manhole, and is the casing pipes' own "i". Casings
// of one name are one line, their lengths summed.
TEST_F(Bill, CasingPipesAreBilledAsCasingPipesWhateverTheirKind) {
    const struct {
        const char* kind;
        const char* name;
        const char* letter;
        double quantity;  // the lengths of the casings of the name
    } cases[] = {
        // 16 m and 4 m (laid backwards): 16 + |-4| = 20 m in one line.
        {"stal", "rura osłonowa stal PE 800"_cp, "i", 20},
        {"Stalowa", "rura osłonowa Stalowa PE 800"_cp, "i", 16},
        {"wodociągowa"_cp, "rura osłonowa wodociągowa PE 800"_cp, "i", 16},
        {"przeciskowa", "rura osłonowa przeciskowa PE 800"_cp, "i", 16},
        {"izolacyjna", "rura osłonowa izolacyjna PE 800"_cp, "i", 16},
        {"", "rura osłonowa PE 800"_cp, "i", 16},
        {"rura", "rura osłonowa rura PE 800"_cp, "r", 16},
        {"armatura", "rura osłonowa armatura PE 800"_cp, "a", 16},
    };
    const auto p = run({0, 10});
    for (const auto& c : cases) {
        oslonowa o;
        o.kind = c.kind;
        o.material = "PE";
        o.diameter = 800;
        o.length = 16;
        model().profiles[p].casings.push_back(o);
    }
    oslonowa backwards;
    backwards.kind = "stal";
    backwards.material = "PE";
    backwards.diameter = 800;
    backwards.length = -4;
    model().profiles[p].casings.push_back(backwards);
    zestawienie_materialow(0);
    for (const auto& c : cases) {
        const std::string name = c.name;
        EXPECT_EQ(lines_named(bill(p), name), 1) << c.name;
        const mat_stat* l = line(bill(p), name);
        ASSERT_NE(l, nullptr) << c.name;
        EXPECT_EQ(l->adds.type, c.letter) << c.name;
        EXPECT_EQ(l->main.quantity, c.quantity) << c.name;
        EXPECT_EQ(l->main.unit, 40) << c.name;
        EXPECT_EQ(l->main.id, 0) << c.name;
    }
}

TEST_F(Bill, FittingsLines) {
    const auto a = run({0, 10, 20, 30, 40}, 'w', "a");
    const auto b = run({0, 10}, 'w', "b");
    // Flowing down the table (the panel's "-->"): a transition is named
    // from the node before to the node.
    model().profiles[a].pl2r_wart = true;
    node(a, 1).obiekt = "kolano";
    node(a, 1).kat = -30;
    node(a, 2).mat = "PE";            // a transition: material changes, diameter stays
    node(a, 3).fi = value_pair(160);  // a reducer at node 4 follows
    node(a, 3).mat = "PE";
    node(a, 4).mat = "PE";
    node(a, 4).fi = value_pair(160);
    node(a, 4).obiekt = "trójnik"_cp;
    node(a, 4).wez = "T1";
    node(b, 0).obiekt = "trójnik"_cp;
    node(b, 0).wez = "T1";
    node(b, 0).fi = value_pair(110);
    zestawienie_materialow(0);
    const auto& l = bill(a);
    EXPECT_NE(line(l, "Kolano 200 mm, 30°"_cp), nullptr);
    EXPECT_NE(line(l, "Przejście PVC/PE 200 mm"_cp), nullptr);
    EXPECT_NE(line(l, "Redukcja PE 200/160 mm"), nullptr);
    const mat_stat* tee = line(l, "Trójnik 160 mm / 110 mm"_cp);
    ASSERT_NE(tee, nullptr);
    EXPECT_EQ(tee->adds.type, "a");
    EXPECT_EQ(tee->adds.node_name, " T1");
    // The branch adds no tee of its own.
    for (const mat_stat& m : bill(b)) EXPECT_EQ(m.main.name.rfind("Trójnik"_cp, 0), std::string::npos) << m.main.name;
    // The first node without an object gives nothing.
    EXPECT_EQ(line(l, "Przejście PVC 200 mm"_cp), nullptr);
}

TEST_F(Bill, TeeTakesTheFirstUncountedEndOfItsName) {
    // A tee inside profile a is met by the last node of b and the first of
    // c, all named T2: a takes b's end (the earlier profile), whose segment
    // before it is 110 mm; c's end is left to make a tee of its own, with
    // its own 160 mm and no other end to join.
    const auto a = run({0, 10, 20, 30, 40}, 'w', "a");
    const auto b = run({0, 10}, 'w', "b");
    const auto c = run({0, 10}, 'w', "c");
    node(a, 2).obiekt = "trójnik"_cp;
    node(a, 2).wez = "T2";
    node(b, 0).fi = value_pair(110);
    node(b, 1).obiekt = "Trójnik"_cp;  // any case of the object's text
    node(b, 1).wez = "T2";
    node(c, 0).obiekt = "trójnik"_cp;
    node(c, 0).wez = "T2";
    node(c, 0).fi = value_pair(160);
    zestawienie_materialow(0);
    const mat_stat* joined = line(bill(a), "Trójnik 200 mm / 110 mm"_cp);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->main.quantity, 1);
    for (const mat_stat& m : bill(b)) EXPECT_EQ(m.main.name.rfind("Trójnik"_cp, 0), std::string::npos) << m.main.name;
    const mat_stat* own = line(bill(c), "Trójnik 160 mm"_cp);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->adds.node_name, " T2");
}

// A pipe is its segments' length, whatever step its level takes at a node
// (two pipe ordinates, a cascade): 10 + 15 = 25 m, a step of 0.50 m at node
// 1 or none, the node a chamber or no object.
TEST_F(Bill, ALevelStepAtANodeAddsNothingToThePipe) {
    const struct {
        const char* object;
        value_pair levels;
    } cases[] = {{"", {100, 99.5}}, {"rewizyjna", {100, 99.5}}, {"", {100, 100}}};
    for (const auto& c : cases) {
        model().profiles.clear();
        const auto p = run({0, 10, 25});
        node(p, 1).obiekt = c.object;
        node(p, 1).kom = "@1.0";
        node(p, 1).dno = c.levels;
        zestawienie_materialow(0);
        const mat_stat* pipe = line(bill(p), "Rura PVC 200");
        ASSERT_NE(pipe, nullptr) << c.object;
        EXPECT_DOUBLE_EQ(pipe->main.quantity, 10 + 15) << c.object << " " << c.levels.s2;
    }
}

// A pre-insulated pipe, steel 65 in a casing of 180, from H1 to H4 in
// segments of 30, 32 and 28 m, its level stepping down 0.02 m (then 0.04 m)
// at H3, where the depth is typed 0.94/0.92: 30 + 32 + 28 = 90.00 m of
// "Rura stal 65/180", not 90.02 (or 90.04).
TEST_F(Bill, APipeInAPipeIsItsSegmentsLengthPastALevelStep) {
    for (const double step : {0.02, 0.04}) {
        model().profiles.clear();
        const auto p = run({0, 30, 62, 90}, 'c', "H");
        for (std::size_t i = 0; i < 4; ++i) {
            node(p, i).mat = "stal";
            node(p, i).fi = value_pair(65, 180);
        }
        node(p, 2).dno = value_pair(100, 100 - step);
        node(p, 3).dno = value_pair(100 - step);
        for (const int mode : {0, bill_mode_whole_pipes}) {
            zestawienie_materialow(mode);
            const mat_stat* pipe = line(bill(p), "Rura stal 65/180");
            ASSERT_NE(pipe, nullptr) << step;
            EXPECT_NEAR(pipe->main.quantity, 90.00, 1e-9) << step << " " << mode;
        }
    }
}

// The bars of a pipe series cover the segment, the step of its level at
// the node none: 38.99 m to the next node (a step of 100.19 - 100.00 = 0.19
// m at the node). From bars of 6, 3, 2 and 1 m: six of 6 m leave 2.99 m,
// which one of 3 m covers: 36 + 3 = 39 m bought.
TEST_F(Bill, TheBarsOfASeriesCoverTheSegmentWhateverTheStep) {
    const auto p = run({0, 10, 48.99});
    mat_rura_typosz series;
    series.adds.producer = "Maker";
    series.adds.type = "k";
    series.thickness = {"5.9"};
    series.length = {"1000|2000|3000|6000"};
    series.diameter = {"200"};
    model().project.pipe_series.push_back(series);
    node(p, 1).series_index = 0;
    node(p, 1).size_index = 0;
    node(p, 1).dno = {100.19, 100.00};
    zestawienie_materialow(0);
    const auto bars = [&](const char* length) {
        const mat_stat* l = line(bill(p), std::string("Rura PVC, Maker, 200x5.9 mm, l=") + length + " m");
        return l ? l->main.quantity : 0;
    };
    EXPECT_EQ(bars("6"), 6);
    EXPECT_EQ(bars("3"), 1);
    EXPECT_EQ(bars("2"), 0);
    EXPECT_EQ(bars("1"), 0);
    // Whole, the estimate's pipe is the pipe bought: the 10 m of the first
    // segment (no series) and the bars' 6 x 6 + 3 = 39 m, 49 m, the bars
    // kept with it.
    zestawienie_materialow(bill_mode_whole_pipes);
    const mat_stat* whole = line(bill(p), "Rura PVC 200");
    ASSERT_NE(whole, nullptr);
    EXPECT_NEAR(whole->main.quantity, 10 + 39, 1e-9);
    EXPECT_EQ(bars_in_words(whole->bars), "6 szt. x 6 m + 1 szt. x 3 m");
    // With "SplitPipes" off the bill takes the pipe laid, 10 + 38.99 m.
    topcje->cb_SplitPipes->SetChecked(false);
    zestawienie_materialow(bill_mode_whole_pipes);
    ASSERT_NE(line(bill(p), "Rura PVC 200"), nullptr);
    EXPECT_NEAR(line(bill(p), "Rura PVC 200")->main.quantity, 10 + 38.99, 1e-9);
    EXPECT_TRUE(line(bill(p), "Rura PVC 200")->bars.empty());
}

// 930 m of PE 100 160 x 9.5 in bars of 12 m, from a series without a
// producer: 930 / 12 = 77.5, so 78 bars, 78 x 12 = 936 m bought. The
// bill's line names the pipe without an empty field between two commas;
// the estimate's line (whole) holds the 936 m and the 78 bars of 12 m;
// over two profiles of the project, the project's bill holds both.
TEST_F(Bill, APipeBoughtInBarsIsTheSameInTheBillAndTheEstimate) {
    ASSERT_TRUE(topcje->cb_SplitPipes->Checked());
    add_bar_series("160", "9.5", "12000");
    for (const char* name : {"a", "b"}) {
        const auto p = run({0, 930}, 'w', name);
        node(p, 0).mat = "PE 100";
        node(p, 0).fi = value_pair(160);
        node(p, 0).series_index = 0;
        node(p, 0).size_index = 0;
    }
    zestawienie_materialow(0);
    const mat_stat* bars = line(bill(0), "Rura PE 100, 160x9.5 mm, l=12 m");
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->main.quantity, 78);
    EXPECT_EQ(bars->main.unit, 20);
    // The line of bars keeps them and shows their metres, 78 x 12 = 936 m;
    // the project's line both profiles' 2 x 78 = 156 bars, 156 x 12 = 1872 m.
    EXPECT_EQ(bars->bars, (std::vector<bar_tally>{{12000, 78}}));
    EXPECT_EQ(bill_unit_shown(*bars), "szt. (936.00 m)");
    const mat_stat* all_bars = line(model().project.bill, "Rura PE 100, 160x9.5 mm, l=12 m");
    ASSERT_NE(all_bars, nullptr);
    EXPECT_EQ(all_bars->main.quantity, 156);
    EXPECT_EQ(bill_unit_shown(*all_bars), "szt. (1872.00 m)");
    for (const mat_stat& l : bill(0)) EXPECT_EQ(l.main.name.find(", ,"), std::string::npos) << l.main.name;
    zestawienie_materialow(bill_mode_whole_pipes);
    const mat_stat* whole = line(bill(0), "Rura PE 100 160");
    ASSERT_NE(whole, nullptr);
    EXPECT_DOUBLE_EQ(whole->main.quantity, 936);
    EXPECT_EQ(whole->main.unit, 40);
    EXPECT_EQ(bars_in_words(whole->bars), "78 szt. x 12 m");
    const mat_stat* both = line(model().project.bill, "Rura PE 100 160");
    ASSERT_NE(both, nullptr);
    EXPECT_DOUBLE_EQ(both->main.quantity, 2 * 936);
    EXPECT_EQ(bars_in_words(both->bars), "156 szt. x 12 m");
}

// A name's empty fields: a series without a producer, and one whose
// producer is there.
TEST_F(Bill, ASeriesNameHasNoEmptyField) {
    EXPECT_EQ(without_empty_fields("Rura PE 100, , 160x9,5 mm, l=12 m"), "Rura PE 100, 160x9,5 mm, l=12 m");
    EXPECT_EQ(without_empty_fields("Rura PE 100, Maker, 160x9,5 mm"), "Rura PE 100, Maker, 160x9,5 mm");
    EXPECT_EQ(without_empty_fields("Rura PE, , , 160x mm"), "Rura PE, 160x mm");
}

TEST_F(Bill, DropOfAProjectSump) {
    // S1 takes 101.20 in and 100.90 out; its bottom lies the inlet height
    // below the lower one, the terrain at 103.00. The drop runs from the
    // incoming pipe (160 mm) down to the bottom.
    const struct {
        uint16_t bottom_to_inlet;
        bool always;
        const char* drop;  // nullptr: no drop line
        double drop_height;
        const char* sump;
        char kind = 's';
    } cases[] = {
        {300, false, "Przepad fi 160 mm, wys. 0.60 m", 0.6, "Studzienka śred. 0.2 m, wys. 2.40 m"_cp},
        {100, true, "Przepad fi 160 mm, wys. 0.40 m", 0.4, "Studzienka śred. 0.2 m, wys. 2.20 m"_cp},
        {100, false, nullptr, 0, "Studzienka śred. 0.2 m, wys. 2.20 m"_cp},
        // A pump station's wet well: the pipe 0.60 m over its bottom falls
        // free, no drop pipe to buy.
        {300, false, nullptr, 0, "Studzienka śred. 0.2 m, wys. 2.40 m"_cp, 'p'},
    };
    for (const auto& c : cases) {
        model().profiles.clear();
        clear_sumps();
        const auto p = run({0, 10, 20});
        // Flowing with the table: in at 101.20, out 0.30 lower.
        model().profiles[p].pl2r_wart = true;
        wezel& s = node(p, 1);
        s.wez = "S1";
        s.obiekt = "sump";
        s.dno = {101.20, 100.90};
        s.ter_used = s.terp_used = value_pair(103);
        node(p, 0).fi = value_pair(160);
        node(p, 0).spad = 1;
        s.spad = 1;
        mat_studzienka record;
        record.adds.node_name = "S1";
        record.height_bottom2inlet = c.bottom_to_inlet;
        record.drop = c.always;
        record.kind = c.kind;
        add_sump(record);
        zestawienie_materialow(0);
        const mat_stat* drop = nullptr;
        for (const mat_stat& l : bill(p))
            if (l.main.id == 123) drop = &l;
        if (!c.drop) {
            EXPECT_EQ(drop, nullptr) << c.bottom_to_inlet;
        } else {
            ASSERT_NE(drop, nullptr) << c.bottom_to_inlet;
            EXPECT_EQ(drop->main.name, c.drop);
            EXPECT_NEAR(drop->main.quantity2, c.drop_height, 1e-9);
            EXPECT_EQ(drop->main.quantity, 1);
            EXPECT_EQ(drop->main.unit, 90);
            EXPECT_EQ(drop->adds.type, "a");
            EXPECT_EQ(drop->adds.node_name, " S1");
        }
        const mat_stat* sump = line(bill(p), c.sump);
        ASSERT_NE(sump, nullptr) << c.sump;
        EXPECT_EQ(sump->main.id, 200);
        EXPECT_EQ(sump->adds.type, std::string(1, c.kind));
    }
}

// A sump at a low point of its profile: both pipes fall into it, the one
// before at 101.20, the node's own (rising away from it to the next node)
// at 100.90, the bottom the inlet height under the lower. Each pipe that
// enters higher over the bottom than the threshold of 0.50 takes its drop:
// with 0.70 m under the lower (bottom 100.20) the pipe before 101.20 -
// 100.20 = 1.00 m of its DN 160 and the node's own 100.90 - 100.20 = 0.70 m
// of its DN 200; with 0.30 m (bottom 100.60) only the one before, 0.60 m,
// the own one entering 0.30 m over the bottom. The program billed one drop
// a node, the pipe before's, and none where that one's own height was
// under the threshold (0.46 m before, 0.84 m own: none at all).
TEST_F(Bill, EachPipeFallingIntoASumpTakesItsOwnDrop) {
    const struct {
        uint16_t bottom_to_inlet;
        std::vector<int16_t> sizes;
        std::vector<std::string> drops;
    } cases[] = {
        {700, {-160, 200}, {"Przepad fi 160 mm, wys. 1.00 m", "Przepad fi 200 mm, wys. 0.70 m"}},
        {300, {-160}, {"Przepad fi 160 mm, wys. 0.60 m"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bottom_to_inlet);
        model().profiles.clear();
        clear_sumps();
        const auto p = run({0, 10, 20});
        wezel& s = node(p, 1);
        s.wez = "S1";
        s.obiekt = "sump";
        s.dno = {101.20, 100.90};
        s.ter_used = s.terp_used = value_pair(103);
        node(p, 0).fi = value_pair(160);
        node(p, 0).spad = 1;  // falling towards S1
        s.spad = -1;          // rising away from S1
        mat_studzienka record;
        record.adds.node_name = "S1";
        record.height_bottom2inlet = c.bottom_to_inlet;
        add_sump(record);
        zestawienie_materialow(0);
        EXPECT_EQ(sump_drop_sizes(model().project.sumps[0], p, 1), c.sizes);
        std::vector<std::string> drops;
        for (const mat_stat& l : bill(p))
            if (l.main.id == 123) drops.push_back(l.main.name);
        EXPECT_EQ(drops, c.drops);
    }
}

// A sump that the main K and the branch B2 share at K6. The main runs
// through its bottom, 148.40 in and out; the branch comes in from B1 at
// 149.50. One drop pipe, the branch's, 149.50 - 148.40 = 1.10 m high, of
// the branch's 200 mm: so whether the sump's box "Przepad" is ticked or
// not; the main's pipe lies on the bottom and takes none (no drop of
// 0.00 m).
TEST_F(Bill, ASumpSharedWithADroppingBranchHasOneDropTickedOrNot) {
    for (const bool ticked : {true, false}) {
        SCOPED_TRACE(ticked ? "ticked" : "not ticked");
        model().profiles.clear();
        clear_sumps();
        const auto k = run({0, 40, 80}, 'k', "K");
        const auto b = run({0, 30}, 'k', "B2");
        const struct {
            uint16_t profile;
            std::size_t node;
            const char* name;
            double invert;
        } nodes[] = {{k, 0, "K5", 148.80},
                     {k, 1, "K6", 148.40},
                     {k, 2, "K7", 148.00},
                     {b, 0, "B1", 149.80},
                     {b, 1, "K6", 149.50}};
        for (const auto& n : nodes) {
            wezel& w = node(n.profile, n.node);
            w.wez = n.name;
            w.dno = value_pair(n.invert);
            w.ter_used = w.terp_used = value_pair(151.50);
            w.spad = 1;  // falling with the table, 1 %
            if (w.wez == "K6") w.obiekt = "sump";
        }
        model().profiles[k].pl2r_wart = model().profiles[b].pl2r_wart = true;
        mat_studzienka record;
        record.adds.node_name = "K6";
        record.diameter = 1000;
        record.drop = ticked;
        add_sump(record);
        zestawienie_materialow(0);
        std::vector<const mat_stat*> drops;
        for (const mat_stat& l : model().project.bill)
            if (l.main.id == 123) drops.push_back(&l);
        ASSERT_EQ(drops.size(), 1u) << (drops.size() > 1 ? drops[1]->main.name : std::string());
        EXPECT_EQ(drops[0]->main.name, "Przepad fi 200 mm, wys. 1.10 m");
        EXPECT_EQ(drops[0]->main.quantity, 1);
        EXPECT_NEAR(drops[0]->main.quantity2, 1.10, 1e-9);
        EXPECT_EQ(drops[0]->adds.node_name, " K6");
        for (const mat_stat& l : bill(k)) EXPECT_NE(l.main.id, 123) << l.main.name;
    }
}

// Two branches, B2 and B3, both DN 200, both entering the main's sump K6
// at 149.50 over its bottom 148.40: two drop pipes of 149.50 - 148.40 =
// 1.10 m, one each, in the project's bill as in the two branches' bills,
// though their lines read alike; the program counted the second as the
// first's node again.
TEST_F(Bill, TwoBranchesDroppingIntoOneSumpAlikeTakeTwoDrops) {
    const auto k = run({0, 40, 80}, 'k', "K");
    const auto b2 = run({0, 30}, 'k', "B2");
    const auto b3 = run({0, 30}, 'k', "B3");
    const struct {
        uint16_t profile;
        std::size_t node;
        const char* name;
        double invert;
    } nodes[] = {{k, 0, "K5", 148.80},  {k, 1, "K6", 148.40},   {k, 2, "K7", 148.00}, {b2, 0, "B21", 149.80},
                 {b2, 1, "K6", 149.50}, {b3, 0, "B31", 149.80}, {b3, 1, "K6", 149.50}};
    for (const auto& n : nodes) {
        wezel& w = node(n.profile, n.node);
        w.wez = n.name;
        w.dno = value_pair(n.invert);
        w.ter_used = w.terp_used = value_pair(151.50);
        w.spad = 1;
        if (w.wez == "K6") w.obiekt = "sump";
    }
    mat_studzienka record;
    record.adds.node_name = "K6";
    record.diameter = 1000;
    add_sump(record);
    zestawienie_materialow(0);
    const mat_stat* drops = line(model().project.bill, "Przepad fi 200 mm, wys. 1.10 m");
    ASSERT_NE(drops, nullptr);
    EXPECT_EQ(drops->main.quantity, 2);
    EXPECT_EQ(line(model().project.network_bills[1], "Przepad fi 200 mm, wys. 1.10 m")->main.quantity, 2);
    // The manhole itself once.
    int manholes = 0;
    for (const mat_stat& l : model().project.bill)
        if (l.adds.type == "s") manholes += static_cast<int>(l.main.quantity);
    EXPECT_EQ(manholes, 1);
}

TEST_F(Bill, TreatmentPlantSumps) {
    // By the object's text with the size after "@" (without one the shipped
    // distribution chamber's, DN 425), or by the kind letter of a project
    // sump with its own diameter and height.
    const struct {
        const char* object;
        const char* comment;
        char kind;
        const char* text;
        int32_t id;
    } cases[] = {
        {"sl-rr", "@0.8", 0, "Studzienka rozdzielcza śred. 0.8 m"_cp, 9009201},
        {"sl-rbou", "@1.2", 0, "Studzienka zamykająca śred. 1.2 m"_cp, 9009202},
        {"sl-rcolv", "@1", 0, "Studzienka zbierająca śred. 1 m"_cp, 9009203},
        {"sl-rap", "", 0, "Studzienka napowietrzająca śred. 0.425 m"_cp, 9009204},
        {"sump", "", 'r', "Studzienka rozdzielcza śred. 1 m"_cp, 9009201},
        {"sump", "", 'z', "Studzienka zamykająca śred. 1 m"_cp, 9009202},
        {"sump", "", 'n', "Studzienka zbierająca śred. 1 m"_cp, 9009203},
        {"sump", "", 'a', "Studzienka napowietrzająca śred. 1 m"_cp, 9009204},
    };
    for (const auto& c : cases) {
        model().profiles.clear();
        clear_sumps();
        const auto p = run({0, 10});
        left_out_of_the_drawing(p);
        wezel& w = node(p, 0);
        w.wez = "T1";
        w.obiekt = c.object;
        w.kom = c.comment;
        w.rings = 2;
        if (c.kind) {
            mat_studzienka record;
            record.adds.node_name = "T1";
            record.diameter = 1000;
            record.kind = c.kind;
            add_sump(record);
        }
        zestawienie_materialow(0);
        const mat_stat* sump = line(bill(p), c.text);
        ASSERT_NE(sump, nullptr) << c.text;
        EXPECT_EQ(sump->main.id, c.id) << c.text;
        EXPECT_EQ(sump->main.quantity, 1) << c.text;
        EXPECT_EQ(sump->main.unit, 90);
        EXPECT_EQ(sump->adds.node_name, " T1");
        if (!c.kind) {
            EXPECT_EQ(sump->main.quantity2, 2) << c.text;  // the ring count
        }
    }
}

// A closing box is its node of the table, with its level, name and
// chainage: one box, whatever the page marks at the drains' ends and
// however many beds the field has.
TEST_F(Bill, AClosingBoxIsOneLineOfItsNode) {
    const auto p = run({0, 16, 32});
    node(p, 0).obiekt = "sl-rr";
    node(p, 1).obiekt = "sl-rbou";
    node(p, 1).kom = "@1";
    node(p, 2).obiekt = "sl-rbou";  // not after a drainage run
    node(p, 2).kom = "@1";
    node(p, 1).wez = "Z1";
    node(p, 2).wez = "Z2";
    Form1->tb_DrainageTrenchAmount->SetPosition(3);
    Form1->e_VentLength->SetText("0");
    struct Case {
        std::vector<int> marked;  // rows of the end-sump grid
        int beds;
    };
    // Known by their text alone, the two are sumps of kind "s": two lines.
    const Case cases[] = {{{0, 2, 3}, 1}, {{0, 2, 3}, 3}, {{}, 1}, {{}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.marked.size() << " marks, " << c.beds << " beds");
        for (int row = 0; row < 6; ++row) Form1->sg_LastSump->set_cell_colour(0, row, clWhite);
        for (int row : c.marked) Form1->sg_LastSump->set_cell_colour(0, row, clGreen);
        settings().drainage_beds = static_cast<uint8_t>(c.beds);
        zestawienie_materialow(0);
        std::vector<std::string> closing;
        for (const mat_stat& l : bill(p))
            if (l.main.id == 9009202) closing.push_back(l.adds.node_name + " " + FloatToStr(l.main.quantity));
        EXPECT_EQ(closing, (std::vector<std::string>{" Z1 1", " Z2 1"}));
    }
}

TEST_F(Bill, TanksAndDevicesWithTheirRings) {
    const auto p = run({0, 10, 20, 30, 40});
    left_out_of_the_drawing(p);
    for (std::size_t i : {0u, 1u, 2u}) {
        node(p, i).obiekt = "osadnik";
        node(p, i).rings = static_cast<uint16_t>(i + 3);
        node(p, i).wez = "O" + std::to_string(i + 1);
    }
    node(p, 4).obiekt = "EPURBLOC 4";
    node(p, 4).rings = 1;
    node(p, 4).wez = "E";
    for (std::size_t i : {0u, 1u, 2u}) {
        mat_osadnik tank;
        tank.main.name = "Osadnik 2 m3";
        tank.adds.producer = "Maker";
        tank.adds.node_id = node(p, i).id;
        tank.adds.hide = i == 2;
        model().profiles[p].tanks.push_back(tank);
    }
    zestawienie_materialow(0);
    // The two shown tanks merge into one line: quantities and rings added,
    // the first node's name kept; the hidden one adds nothing.
    const mat_stat* tank = line(bill(p), "Osadnik 2 m3");
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->main.quantity, 2);
    EXPECT_EQ(tank->main.quantity2, 3 + 4);
    EXPECT_EQ(tank->main.unit, 90);
    EXPECT_EQ(tank->adds.type, "u");
    EXPECT_EQ(tank->adds.producer, "Maker");
    EXPECT_EQ(tank->adds.node_name, "O1");
    const mat_stat* device = line(bill(p), "EPURBLOC 4");
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->main.quantity2, 1);
    EXPECT_EQ(device->adds.node_name, "E");
    // The nodes taken as tanks, the hidden one too, lay no pipe: only the
    // segment after node 4.
    const mat_stat* pipe = line(bill(p), "Rura PVC 200");
    ASSERT_NE(pipe, nullptr);
    EXPECT_DOUBLE_EQ(pipe->main.quantity, 10);
}

// A tank whose record has no name (a blank name typed in the object window,
// a file that keeps none) is billed by its kind as the Insert object menu
// names it, one piece a node: "Osadnik" for "osadnik", "Separator
// tłuszczu" for "separatort"; the program billed a line with no name.
TEST_F(Bill, ATankWithoutANameIsBilledByItsKind) {
    const auto p = run({0, 10, 20, 30});
    const char* const kinds[] = {"osadnik", "osadnik", "separatort"};
    for (std::size_t i = 0; i < 3; ++i) {
        node(p, i).obiekt = kinds[i];
        mat_osadnik tank;
        tank.main.name = i == 1 ? " " : "";
        tank.adds.node_id = node(p, i).id;
        model().profiles[p].tanks.push_back(tank);
    }
    zestawienie_materialow(0);
    EXPECT_EQ(line(bill(p), ""), nullptr);
    ASSERT_NE(line(bill(p), "Osadnik"), nullptr);
    EXPECT_EQ(line(bill(p), "Osadnik")->main.quantity, 2);
    ASSERT_NE(line(bill(p), "Separator tłuszczu"_cp), nullptr);
    EXPECT_EQ(line(bill(p), "Separator tłuszczu"_cp)->main.quantity, 1);
}

TEST_F(Bill, FittingsOfEveryKind) {
    struct fitting {
        std::size_t at;
        const char* object;
        const char* var;
        const char* var2;
    };
    const struct {
        const char* what;
        std::vector<fitting> nodes;
        std::vector<std::string> expected;  // "name | unit | quantity"
    } cases[] = {
        {"group: every code but the last in pieces",
         {{1, "grupa", "wod;zas", ""}},
         {"Wodomierz 200 mm | 20 | 1", "Zasuwa 200 mm | 90 | 1"}},
        {"group of one code", {{1, "grupa", "zz", ""}}, {"Zawór zwrotny 200 mm | 90 | 1"_cp}},
        {"group whose last code is unknown", {{1, "grupa", "z;xx", ""}}, {"Zawór 200 mm | 20 | 1"_cp}},
        {"riser at the first node, no options",
         {{0, "pion", "110|3|0|0|0|0|0", ""}},
         {"Kolano 110 mm, 90° | 90 | 1"_cp, "Pion 110 mm | 40 | 3"}},
        {"riser through the middle, 45°, cowl and roof"_cp,
         {{1, "pion", "110|2.5|0|1|1|1|0", ""}},
         {"Wywiewka 110 mm | 90 | 1", "Przejście dachowe dla pionu 110 mm | 90 | 1"_cp,
          "Kolano 110 mm, 45° | 90 | 1"_cp, "Trójnik 110 mm, 45° | 90 | 1"_cp, "Pion 110 mm | 40 | 2.5"}},
        {"riser at the last node, 45°"_cp,
         {{2, "pion", "110|3|0|0|0|1|0", ""}},
         {"Kolano 110 mm, 45° | 90 | 2"_cp, "Pion 110 mm | 40 | 3"}},
        {"riser at the first node marked through",
         {{0, "pion", "110|3|0|0|0|0|1", ""}},
         {"Trójnik 110 mm | 90 | 1"_cp, "Pion 110 mm | 40 | 3"}},
        {"hydrants: on a branch, and not",
         {{0, "hydrant nadz.", "80|1", ""}, {1, "hydrant podz.", "100|0", ""}},
         {"Hydrant nadziemny 80 mm na odgałęzieniu | 90 | 1"_cp, "Hydrant podziemny 100 mm | 90 | 1"}},
        {"elbow without an angle, gas box, street water point",
         {{0, "kolano", "", ""}, {1, "szafka", "", ""}, {2, "zdroj", "", ""}},
         {"Kolano 200 mm | 90 | 1", "Szafka gazowa | 90 | 1", "Zdrój uliczny | 90 | 1"_cp}},
        {"branch and clamp saddle: the larger diameter first",
         {{0, "rurociąg"_cp, "250", ""}, {1, "nawiertka", "40", ""}},
         {"Nawiertka 250 mm / 200 mm | 90 | 1", "Nawiertka z zasuwą 200 mm / 200 mm | 90 | 1"_cp}},
        {"gutter by its second side", {{1, "rynna", "", "150"}}, {"Rynna dn 150 mm | 90 | 1"}},
        {"a transition at the first node; two equal valves",
         {{0, "przejscie", "", ""}, {1, "zasuwa", "", ""}, {2, "zasuwa", "", ""}},
         {"Przejście PVC 200 mm | 90 | 1"_cp, "Zasuwa 200 mm | 90 | 2"}},
        {"air valve, drain valve, valve",
         {{0, "odpowietrznik", "", ""}, {1, "spust", "", ""}, {2, "zawor", "", ""}},
         {"Odpowietrznik dn 200 mm | 90 | 1", "Zawór spustowy dn 200 mm | 90 | 1"_cp, "Zawór 200 mm | 90 | 1"_cp}},
    };
    for (const auto& c : cases) {
        model().profiles.clear();
        const auto p = run({0, 10, 20}, 'w');
        for (const fitting& f : c.nodes) {
            node(p, f.at).obiekt = f.object;
            node(p, f.at).var = f.var;
            node(p, f.at).var2 = f.var2;
        }
        zestawienie_materialow(0);
        std::vector<std::string> got;
        for (const mat_stat& l : bill(p))
            if (l.adds.type == "a")
                got.push_back(l.main.name + " | " + std::to_string(l.main.unit) + " | " + FloatToStr(l.main.quantity));
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST_F(Bill, WaterMeterSetAtTheLastNodeTakesTheDiameterBefore) {
    const auto p = run({0, 10, 20}, 'w');
    model().profiles[p].pl2r_wart = true;  // flowing down the table
    node(p, 1).fi = value_pair(160);
    node(p, 2).obiekt = "zestaw wodomierzowy";
    node(p, 2).wez = "Z";
    zestawienie_materialow(0);
    EXPECT_NE(line(bill(p), "Redukcja PVC 200/160 mm"), nullptr);
    const mat_stat* set = line(bill(p), "Zestaw wodomierzowy 160 mm");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->adds.node_name, " Z");
}

TEST_F(Bill, ProjectAndNetworkBills) {
    const auto a = run({0, 10}, 'k', "a");
    const auto b = run({0, 10}, 'k', "b");
    const auto c = run({0, 10}, 'w', "c");
    const auto d = run({0, 10}, 'x', "d");
    const auto e = run({0, 10}, 'k', "e");
    // W12's line comes first, then W1's equal line: W1 is not inside W12;
    // W12 again in another profile is the same sump.
    for (auto [p, i, name] : {std::tuple{a, 1u, "W12"}, std::tuple{b, 0u, "W1"}, std::tuple{e, 0u, "W12"}}) {
        node(p, i).obiekt = "wodomierzowa";
        node(p, i).kom = "@1.0";
        node(p, i).wez = name;
    }
    model().profiles[c].rysuj = false;
    zestawienie_materialow(0);
    const mat_stat* wm = nullptr;
    for (const mat_stat& l : model().project.bill)
        if (l.adds.type == "w") wm = &l;
    ASSERT_NE(wm, nullptr);
    // W12 shared by a and b counts once; W1 counts.
    EXPECT_EQ(wm->main.quantity, 2);
    const mat_stat* pipe = line(model().project.bill, "Rura PVC 200");
    ASSERT_NE(pipe, nullptr);
    EXPECT_DOUBLE_EQ(pipe->main.quantity, 40);  // a, b, d and e; c is not drawn
    EXPECT_DOUBLE_EQ(line(model().project.network_bills[1], "Rura PVC 200")->main.quantity, 30);
    EXPECT_TRUE(model().project.network_bills[0].empty());  // c, "w", not drawn
    for (const auto& nb : model().project.network_bills) {
        if (const mat_stat* l = line(nb, "Rura PVC 200")) {
            EXPECT_NE(l->main.quantity, 40);
        }
    }
    EXPECT_FALSE(bill(c).empty());
    (void)d;
}

// The project's bill lists each line where it first comes: the profiles in
// the list's order, each one's lines in its own bill's order, and a line a
// later profile has too adds its amount where it first stood. A water main
// a (PVC 200, 20 m, a gate valve at its middle node) and a sewer b after it
// (15 m of PVC 250, then 10 m of PVC 200): the project's sand line, the
// last of a's bill, stands after a's pipe and valve and before b's PVC 250;
// the PVC 200 line stands first and holds 20 + 10 = 30 m.
TEST_F(Bill, TheProjectsBillListsEachLineWhereItFirstComes) {
    const auto a = run({0, 10, 20}, 'w', "a");
    node(a, 1).obiekt = "zasuwa";
    const auto b = run({0, 15, 25}, 'k', "b");
    node(b, 0).fi = value_pair(250);
    zestawienie_materialow(0);
    const std::vector<mat_stat>& all = model().project.bill;
    const auto at = [&](const std::string& name) {
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].main.name == name) return static_cast<int>(i);
        return -1;
    };
    const std::string sand = "Piasek - podsypka i obsypka";
    ASSERT_GE(at("Rura PVC 200"), 0);
    ASSERT_GE(at("Zasuwa 200 mm"), 0);
    ASSERT_GE(at(sand), 0);
    ASSERT_GE(at("Rura PVC 250"), 0);
    EXPECT_LT(at("Rura PVC 200"), at(sand));
    EXPECT_LT(at("Zasuwa 200 mm"), at(sand));
    EXPECT_LT(at(sand), at("Rura PVC 250"));
    EXPECT_EQ(lines_named(all, sand), 1);
    EXPECT_EQ(at("Rura PVC 200"), 0);
    EXPECT_EQ(lines_named(all, "Rura PVC 200"), 1);
    EXPECT_DOUBLE_EQ(line(all, "Rura PVC 200")->main.quantity, 30);
}

// A gate valve at a node that joined profiles share is one valve: the main
// a (PVC 200, W1 - W2 - W3) and its branch b (PVC 110, B1 - W2, ending at the
// main's W2) both have "zasuwa" at W2, and b another one at B1. Each
// profile's bill has its own: a "Zasuwa 200 mm" 1 (W2), b "Zasuwa 110 mm" 2
// (B1, W2). The project's and the water network's bills count W2 once, in
// a, the first profile of the list that has it: "Zasuwa 200 mm" 1 and
// "Zasuwa 110 mm" 1 (B1), 2 valves where the program billed 3. A gas
// profile g with a valve at a node also named W2 is no part of the water
// network: its "Zasuwa 200 mm" counts in the project's bill, 200 mm: 2.
TEST_F(Bill, AFittingAtANodeJoinedProfilesShareCountsOnce) {
    const auto a = run({0, 10, 20}, 'w', "a");
    const auto b = run({0, 15}, 'w', "b");
    const auto g = run({0, 10}, 'g', "g");
    for (auto [p, i, name] : {std::tuple{a, 0u, "W1"}, std::tuple{a, 1u, "W2"}, std::tuple{a, 2u, "W3"},
                              std::tuple{b, 0u, "B1"}, std::tuple{b, 1u, "W2"}, std::tuple{g, 0u, "W2"}})
        node(p, i).wez = name;
    for (wezel& w : model().profiles[b].nodes) w.fi = value_pair(110);
    for (auto [p, i] : {std::pair{a, 1u}, std::pair{b, 0u}, std::pair{b, 1u}, std::pair{g, 0u}})
        node(p, i).obiekt = "zasuwa";
    zestawienie_materialow(0);
    const auto quantity = [](const std::vector<mat_stat>& bill, const std::string& name) {
        const mat_stat* l = line(bill, name);
        return l ? l->main.quantity : 0.0;
    };
    EXPECT_EQ(quantity(bill(a), "Zasuwa 200 mm"), 1);
    EXPECT_EQ(quantity(bill(b), "Zasuwa 110 mm"), 2);
    const std::vector<mat_stat>& water = model().project.network_bills[std::string_view(network_letters).find('w')];
    EXPECT_EQ(quantity(water, "Zasuwa 200 mm"), 1);
    EXPECT_EQ(quantity(water, "Zasuwa 110 mm"), 1);
    EXPECT_EQ(quantity(model().project.bill, "Zasuwa 200 mm"), 2);
    EXPECT_EQ(quantity(model().project.bill, "Zasuwa 110 mm"), 1);
    ASSERT_NE(line(model().project.bill, "Zasuwa 110 mm"), nullptr);
    EXPECT_EQ(line(model().project.bill, "Zasuwa 110 mm")->adds.node_name, " B1 W2");
}

// A transition is one piece too. A sewer K1 - K2 - K3 of PVC 200 that
// turns to PVC 160 at K2, which holds the object "przejscie", split at K2
// by the program: the first part's K2 ends it and sees the change from
// its pipe before, "Redukcja PVC 200/160 mm"; the second part's K2 begins
// it and sees no pipe before, "Przejście PVC 160 mm". The two lines are the
// one fitting at K2: the project's bill counts 1 piece of transition in
// all, on the first part's line, where it billed one on each line, 2.
TEST_F(Bill, ATransitionAtTheNodeAProfileWasSplitAtCountsOnce) {
    const auto p = run({0, 10, 25}, 'k', "a");
    model().profiles[p].pl2r_wart = true;  // flowing down the table, both parts alike
    for (std::size_t i = 0; i < 3; ++i) node(p, i).wez = "K" + std::to_string(i + 1);
    node(p, 1).fi = value_pair(160);
    node(p, 1).obiekt = "przejscie";
    ASSERT_TRUE(profil_podziel(p, 1, true, true));
    zestawienie_materialow(0);
    const auto quantity = [](const std::vector<mat_stat>& bill, const std::string& name) {
        const mat_stat* l = line(bill, name);
        return l ? l->main.quantity : 0.0;
    };
    // Each part's own bill keeps its line.
    EXPECT_EQ(quantity(bill(0), "Redukcja PVC 200/160 mm"), 1);
    EXPECT_EQ(quantity(bill(1), "Przejście PVC 160 mm"_cp), 1);
    const std::vector<mat_stat>& all = model().project.bill;
    EXPECT_EQ(quantity(all, "Redukcja PVC 200/160 mm"), 1);
    EXPECT_EQ(quantity(all, "Przejście PVC 160 mm"_cp), 0);
    const std::vector<mat_stat>& sewer = model().project.network_bills[std::string_view(network_letters).find('k')];
    EXPECT_EQ(quantity(sewer, "Redukcja PVC 200/160 mm") + quantity(sewer, "Przejście PVC 160 mm"_cp), 1);
}

// A transition is named in the direction of flow, from the pipe the water
// comes in by to the one it leaves by, so that Profile > Reverse the data
// order, which describes the same pipeline from its other end and switches
// the flow direction, leaves its line as it was. A storm drain K1 -30 m-
// K2 -25 m- K3 -20 m- K4: concrete 500 from K1 to K2, PVC 315 on; PVC 315
// turning to PVC 250 at K3. Flowing from K1 (the panel's "-->"): at K2
// concrete/PVC 500/315, at K3 a reducer 315/250. The same pipeline typed
// from K4 with the flow running up the table ("<--"): the water still comes
// from the concrete pipe and from the 315, the same lines. Each reversed:
// the same lines again, in Polish and in English.
TEST_F(Bill, ATransitionReadsTheSameWhicheverEndTheTableBeginsAt) {
    const std::string kept = language_file;
    struct language_back {
        std::string kept;
        ~language_back() { language_file = kept; }
    } back{kept};
    const struct {
        const char* language;
        std::string transition;
        std::string reducer;
    } languages[] = {
        {"", "Przejście beton/PVC 500/315 mm"_cp, "Redukcja PVC 315/250 mm"},
        {"english", "Transition beton/PVC 500/315 mm", "Reducer PVC 315/250 mm"},
    };
    for (const auto& l : languages) {
        language_file = *l.language ? std::string(HALVOREN_SOURCE_DIR) + "/resources/lang/" + l.language + ".lng"
                                    : std::string();
        for (const bool typed_from_k1 : {true, false}) {
            SCOPED_TRACE(std::string(*l.language ? l.language : "polski") +
                         (typed_from_k1 ? ", typed from K1" : ", typed from K4"));
            model().profiles.clear();
            const auto p = run({0, 30, 55, 75});
            // The sections by their first node in the table: from K1,
            // concrete 500, PVC 315, PVC 250; from K4, PVC 250, PVC 315,
            // concrete 500.
            const char* materials[] = {"beton", "PVC", "PVC", "PVC"};
            const double diameters[] = {500, 315, 250, 250};
            for (std::size_t i = 0; i < 4; ++i) {
                // K1 .. K4 down the table, or K4 .. K1: the node at row i
                // begins the section to the node at row i + 1.
                const std::size_t k = typed_from_k1 ? i : 3 - i;  // the node's number less 1
                wezel& w = node(p, i);
                w.wez = "K" + std::to_string(k + 1);
                const std::size_t section = typed_from_k1 ? k : (k == 0 ? 0 : k - 1);
                w.mat = materials[section];
                w.fi = value_pair(diameters[section]);
            }
            model().profiles[p].pl2r_wart = typed_from_k1;
            const auto lines = [&] {
                zestawienie_materialow(0);
                const auto named = [&](const std::string& name) {
                    const mat_stat* found = line(bill(p), name);
                    return found ? found->adds.node_name + " " + FloatToStr(found->main.quantity) : "(none)";
                };
                return std::vector<std::string>{named(l.transition), named(l.reducer)};
            };
            const std::vector<std::string> expected = {" K2 1", " K3 1"};
            EXPECT_EQ(lines(), expected);
            odwroc_kolejnosc(p);
            EXPECT_EQ(model().profiles[p].pl2r_wart, !typed_from_k1);
            EXPECT_EQ(lines(), expected) << "reversed";
        }
    }
}

// An elbow keeps its angle wherever the main is split. A water main W1 -
// W2 - W3 of PVC 200 turning by 30° at W2, which holds the object
// "kolano", split at W2: the first part ends at W2 and has no turn of its
// own there (its W2's angle is 0), the second begins at W2 with the 30°.
// The elbow is one piece of 200 mm turning 30°: "Kolano 200 mm, 30°" 1 in
// the project's bill, in the water network's and in each part's own, and
// no line without the angle, where the project billed "Kolano 200 mm".
// A second main E1 - E2 - E3 split at an elbow E2 that turns by no angle
// in either part stays "Kolano 200 mm".
TEST_F(Bill, AnElbowAtTheNodeAMainWasSplitAtKeepsItsAngle) {
    const auto p = run({0, 10, 25}, 'w', "a");
    for (std::size_t i = 0; i < 3; ++i) node(p, i).wez = "W" + std::to_string(i + 1);
    node(p, 1).obiekt = "kolano";
    node(p, 1).kat = 30;
    ASSERT_TRUE(profil_podziel(p, 1, true, true));
    ASSERT_EQ(model().profiles.size(), 2u);
    ASSERT_EQ(node(0, 1).kat, 0);  // the split leaves no turn at the first part's end
    ASSERT_EQ(node(1, 0).kat, 30);
    const auto e = run({0, 10, 25}, 'w', "e");
    for (std::size_t i = 0; i < 3; ++i) node(e, i).wez = "E" + std::to_string(i + 1);
    node(e, 1).obiekt = "kolano";
    ASSERT_TRUE(profil_podziel(e, 1, true, true));
    zestawienie_materialow(0);
    const auto quantity = [](const std::vector<mat_stat>& bill, const std::string& name) {
        const mat_stat* l = line(bill, name);
        return l ? l->main.quantity : 0.0;
    };
    const std::vector<mat_stat>& water = model().project.network_bills[std::string_view(network_letters).find('w')];
    for (const uint16_t part : {0, 1}) {
        EXPECT_EQ(quantity(bill(part), "Kolano 200 mm, 30°"_cp), 1) << part;
        EXPECT_EQ(line(bill(part), "Kolano 200 mm"), nullptr) << part;
    }
    const std::vector<mat_stat>& all = model().project.bill;
    for (const std::vector<mat_stat>* b : {&all, &water}) {
        EXPECT_EQ(quantity(*b, "Kolano 200 mm, 30°"_cp), 1);
        const mat_stat* plain = line(*b, "Kolano 200 mm");
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->main.quantity, 1);  // E2 alone
        EXPECT_EQ(plain->adds.node_name.find("W2"), std::string::npos) << plain->adds.node_name;
    }
}

TEST_F(Bill, RiserWithoutANumberStopsTheBill) {
    const auto p = run({0, 10});
    node(p, 0).obiekt = "pion";
    node(p, 0).var = "fi|";
    EXPECT_THROW(zestawienie_materialow(0), EConvertError);
}

// One drainage field, one length, one width: the table's drain segment of
// 18 or 20 m (the page's bar left at 16), in a drain trench 0.70 m wide, in
// one or two beds. The drains are the table's, the sand and gravel fill the
// trench of its own width under the geotextile that covers its floor, the
// beds multiply all three.
TEST_F(Bill, TheDrainageFieldTakesTheTablesLengthTheTrenchWidthAndTheBeds) {
    const auto p = run({0, 18});
    node(p, 0).obiekt = "sl-rr";
    node(p, 1).obiekt = "sl-rbou";
    node(p, 0).szer = value_pair(0.7);
    Form1->tb_DrainageTrenchAmount->SetPosition(4);
    Form1->cb_IsEndBar->SetChecked(true);
    Form1->cb_DrainageEndBar->SetChecked(false);
    Form1->e_VentLength->SetText("0");
    settings().distance_between_pipes = 1.5;
    settings().sand_layer_height = 0.4;
    settings().gravel_layer_height = 0.3;
    struct Case {
        int length, beds;
        double drains, sand, gravel, geotextile, distribution;
    };
    // No first sump marked: First 2, V = T(2) + T(1) = 4; 4 x 1.5 + the end
    // bar 3 x 1.5 = 10.5 m of distribution pipe per bed.
    const Case cases[] = {
        // 4 x 18 = 72; 72 x 0.70 x 0.40 = 20.16; 72 x 0.70 x 0.30 = 15.12;
        // 72 x 0.70 = 50.40 m2
        {18, 1, 72, 20.16, 15.12, 50.40, 10.5},
        // 4 x 20 x 2 = 160; 160 x 0.70 x 0.40 = 44.80; 160 x 0.70 x 0.30 =
        // 33.60; 160 x 0.70 = 112.00 m2
        {20, 2, 160, 44.80, 33.60, 112.00, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length * 10 + c.beds);
        Form1->tb_DrainageTrenchLength->SetPosition(16);
        node(p, 0).dlug = c.length;
        settings().drainage_beds = static_cast<uint8_t>(c.beds);
        objetosc(p);
        zestawienie_materialow(0);
        ASSERT_NE(line(bill(p), "Rura PVC 200"), nullptr);
        EXPECT_NEAR(line(bill(p), "Rura PVC 200")->main.quantity, c.drains, 1e-9);
        ASSERT_NE(line(bill(p), "piasek"), nullptr);
        EXPECT_NEAR(line(bill(p), "piasek")->main.quantity, c.sand, 1e-9);
        EXPECT_NEAR(line(bill(p), "żwir gran. 20-40 mm"_cp)->main.quantity, c.gravel, 1e-9);
        const mat_stat* geotextile = line(bill(p), "geowłóknina"_cp);
        ASSERT_NE(geotextile, nullptr);
        EXPECT_NEAR(geotextile->main.quantity, c.geotextile, 1e-9);
        EXPECT_EQ(geotextile->main.unit, 50);  // m2
        EXPECT_EQ(geotextile->adds.type, "x");
        EXPECT_NEAR(line(bill(p), "Rura PVC 110")->main.quantity, c.distribution, 1e-9);
        // The soil exchanged is the sand and gravel the trenches take.
        EXPECT_NEAR(model().profiles[p].volume_totals[vs_volume_to_exchange], c.sand + c.gravel, 1e-9);
    }
}

// With the page's filter chosen, the plant's run from the distribution box
// to the closing box is a sand filter of 4 x 8 m, 2 m deep at both ends:
// the bill's line of the plant's excavation holds (2 + 1.0) x 4 x 8 = 96
// m3; the run's pipe is a pipe (16 m of PVC 200), no drains and none of
// their sand, gravel or distribution pipes.
TEST_F(Bill, TheSandFilterIsDugWhereThePageHasIt) {
    const auto p = run({0, 16});
    node(p, 0).obiekt = "sl-rr";
    node(p, 1).obiekt = "sl-rbou";
    for (std::size_t i = 0; i < 2; ++i) node(p, i).depth_below_terrain = value_pair(2);
    Form1->tb_SandFilterWidth->SetPosition(4);
    Form1->tb_SandFilterLength->SetPosition(8);
    Form1->e_VentLength->SetText("0");
    Form1->PageControl2->SetActivePage(Form1->ts_SandFilter);
    objetosc(p);
    zestawienie_materialow(0);
    ASSERT_NE(line(bill(p), "Wykopy pod obiekty oczyszczalni"), nullptr);
    EXPECT_NEAR(line(bill(p), "Wykopy pod obiekty oczyszczalni")->main.quantity, 96, 1e-9);
    ASSERT_NE(line(bill(p), "Rura PVC 200"), nullptr);
    EXPECT_NEAR(line(bill(p), "Rura PVC 200")->main.quantity, 16, 1e-9);
    EXPECT_EQ(line(bill(p), "piasek"), nullptr);
    EXPECT_EQ(line(bill(p), "geowłóknina"_cp), nullptr);
    EXPECT_EQ(line(bill(p), "Rura PVC 110"), nullptr);
    Form1->PageControl2->SetActivePage(Form1->ts_Drainage);
}

// A field of one drain: the box stands at it, no pipe runs to another
// drain (V = T(1 - 1) + T(1 - 1) = 0); an end bar not laid as a drain adds
// (1 - 1) x 1.5 = 0. The PVC 110 pipe is the ventilation alone: 0 m is no
// line to order, 2.5 m of ventilation is 2.50 m.
TEST_F(Bill, AFieldOfOneDrainHasNoDistributionPipeLineOfNothing) {
    const auto p = run({0, 16});
    node(p, 0).obiekt = "sl-rr";
    node(p, 1).obiekt = "sl-rbou";
    Form1->tb_DrainageTrenchAmount->SetPosition(1);
    Form1->cb_IsEndBar->SetChecked(true);
    Form1->cb_DrainageEndBar->SetChecked(false);
    settings().distance_between_pipes = 1.5;
    settings().drainage_beds = 1;
    for (const auto& [vent, metres] : {std::pair{"0", 0.0}, std::pair{"2.5", 2.5}}) {
        SCOPED_TRACE(vent);
        Form1->e_VentLength->SetText(vent);
        objetosc(p);
        zestawienie_materialow(0);
        // The drain itself: 1 x 16 m of PVC 200.
        ASSERT_NE(line(bill(p), "Rura PVC 200"), nullptr);
        EXPECT_NEAR(line(bill(p), "Rura PVC 200")->main.quantity, 16, 1e-9);
        const mat_stat* pipe = line(bill(p), "Rura PVC 110");
        if (metres == 0) {
            EXPECT_EQ(pipe, nullptr) << pipe->main.quantity;
        } else {
            ASSERT_NE(pipe, nullptr);
            EXPECT_NEAR(pipe->main.quantity, metres, 1e-9);
        }
    }
}

TEST_F(Bill, DrainageLinesOncePerCall) {
    const auto p = run({0, 16, 32});
    node(p, 0).obiekt = "sl-rr";
    node(p, 1).obiekt = "sl-rr";
    node(p, 2).obiekt = "sl-rbou";
    node(p, 1).obiekt = "sl-rbou sl-rr";
    Form1->tb_DrainageTrenchAmount->SetPosition(3);
    Form1->tb_DrainageTrenchLength->SetPosition(20);  // the table's 16 m count
    Form1->cb_IsEndBar->SetChecked(false);
    Form1->e_VentLength->SetText("2");
    settings().distance_between_pipes = 1.5;
    // The volumes' drain metres of the first run, in a trench of no width
    // entered: 0.5 m.
    node(p, 0).volumes[vs_drainage_beds_length] = 48;
    zestawienie_materialow(0);
    // Each run is the field's 3 drains of 16 m: 2 x 48.
    const mat_stat* pipe = line(bill(p), "Rura PVC 200");
    ASSERT_NE(pipe, nullptr);
    EXPECT_DOUBLE_EQ(pipe->main.quantity, 2 * 3 * 16);
    const mat_stat* sand = line(bill(p), "piasek");
    ASSERT_NE(sand, nullptr);
    EXPECT_DOUBLE_EQ(sand->main.quantity, 48 * 0.4 * 0.5);
    EXPECT_EQ(lines_named(bill(p), "piasek"), 1);
    EXPECT_DOUBLE_EQ(line(bill(p), "żwir gran. 20-40 mm"_cp)->main.quantity, 48 * 0.3 * 0.5);
    // Vent pipe: 2 m + V x S per segment, no first sump marked: First 2, V = T(1) + T(1) = 2.
    const mat_stat* vent = line(bill(p), "Rura PVC 110");
    ASSERT_NE(vent, nullptr);
    EXPECT_DOUBLE_EQ(vent->main.quantity, 2 * (2 + 2 * 1.5));
}

}  // namespace bill_test
