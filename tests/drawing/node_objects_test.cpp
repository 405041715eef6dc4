// The objects of a profile-sheet node: which routine draws which object
// text, where the treatment boxes and branch pipes stand, and what the
// node's step leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "drawing/dxf_group_lines.h"
#include "drawing/dxf_sections.h"
#include "drawing/sheet_entities.h"
#include "model/records.h"
#include "model/sumps.h"
#include "platform/cp1250.h"
#include "platform/exceptions.h"
#include "platform/sysutils.h"
#include "support/sump_edits.h"

using namespace sheet_test;

namespace node_objects_test {

using strings = std::vector<std::string>;

// "P1": nodes at 0, 40 and 100 m, pipe 100.00, 99.80 / 99.70 and 99.50,
// 200 mm; Fx 200 (x 0, 8000, 20000), Fy 1000, U 1000, datum 96. The design
// terrain at the middle node is 102.00 / 101.90.
class NodeObjects : public SheetTest {
protected:
    NodeObjects() {
        Form1->tb_PreviewProfile->SetDown(true);
        writer.choose();
        Form1->cb_DrainagePiezometer->SetChecked(false);
        topcje->cb_CrossingOrdinate->SetChecked(false);
        p = profile({0, 40, 100}, {100.00, 99.80, 99.50}, 200);
        wezel& w = node(1);
        w.dno = value_pair(99.80, 99.70);
        w.terp_used = value_pair(102.00, 101.90);
        w.ter_used = w.terp_used;
        w.zag = value_pair(2.2, 2.2);
    }

    uint16_t p = 0;

    wezel& node(int n) { return model().profiles[p].nodes[static_cast<std::size_t>(n)]; }

    std::vector<entity> objects_of(int n, const std::string& object, const std::string& variables = "") {
        node(n).obiekt = object;
        node(n).var = variables;
        writer.draw_node_objects(p, n);
        return entities_of(writer);
    }

    static std::vector<entity> inserts(const std::vector<entity>& all, const std::string& block) {
        std::vector<entity> r;
        for (const entity& e : of(all, "INSERT"))
            if (e.value(2) == block) r.push_back(e);
        return r;
    }

    static bool has_text(const std::vector<entity>& all, const std::string& shown) {
        for (const entity& e : of(all, "TEXT"))
            if (e.value(1) == shown) return true;
        return false;
    }
};

void expect_insert(const entity& e, double x, double y, double sx, double sy, const std::string& layer,
                   const std::string& colour, const std::string& what) {
    EXPECT_NEAR(e.x(), x, 1e-6) << what;
    EXPECT_NEAR(e.y(), y, 1e-6) << what;
    EXPECT_NEAR(e.number(41), sx, 1e-9) << what;
    EXPECT_NEAR(e.number(42), sy, 1e-9) << what;
    EXPECT_EQ(e.layer(), layer) << what;
    EXPECT_EQ(e.value(62), colour) << what;
}

// ---- the treatment boxes ----------------------------------------------------------------------

TEST_F(NodeObjects, TreatmentBoxesStandOnTheirInvertAtTheProfilesScale) {
    struct Case {
        const char* object;
        bool piezometer;
        std::map<std::string, point3> blocks;  // block -> insertion point
    };
    // Block scale (Fx/100, Fy/100) = (2, 10); the boxes on layer "0" by block.
    const Case cases[] = {
        {"sl-rr", false, {{"SLRR", {8000, 3700, 0}}}},      // on the outgoing invert
        {"sl-rbou", false, {{"SLRBOU", {8000, 3800, 0}}}},  // on the incoming invert
        {"sl-rbou", true, {{"SLRBOU", {8000, 3800, 0}}, {"PIEZO", {8000, 3800, 0}}}},
        {"sl-rcolv", false, {{"SLRCOLV", {8000, 2700, 0}}}},  // 1.10 m under the incoming invert
        {"SL-RR", false, {{"SLRR", {8000, 3700, 0}}}},        // any letter case
        {"sl-rbou sl-rr", false, {{"SLRR", {8000, 3700, 0}}, {"SLRBOU", {8000, 3800, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + (c.piezometer ? " with the sampling tube" : ""));
        writer.out().clear();
        Form1->cb_DrainagePiezometer->SetChecked(c.piezometer);
        const auto all = objects_of(1, c.object);
        const auto placed = of(all, "INSERT");
        ASSERT_EQ(placed.size(), c.blocks.size());
        for (const auto& [block, at] : c.blocks) {
            const auto found = inserts(all, block);
            ASSERT_EQ(found.size(), 1u) << block;
            expect_insert(found[0], at.x, at.y, 2, 10, "0", "0", block);
        }
    }
}

TEST_F(NodeObjects, TheSamplingTubeTakesTheNodesOwnFactor) {
    node(1).draw_factor = 100;  // the node drawn at 1:1000, the profile at 1:500
    Form1->cb_DrainagePiezometer->SetChecked(true);
    const auto all = objects_of(1, "sl-rbou");
    const auto tube = inserts(all, "PIEZO");
    ASSERT_EQ(tube.size(), 1u);
    expect_insert(tube[0], 8000, 3800, 1, 10, "0", "0", "PIEZO");
    expect_insert(inserts(all, "SLRBOU").at(0), 8000, 3800, 2, 10, "0", "0", "SLRBOU");
}

// The node's line stops where the box's body ends below its base point.
TEST_F(NodeObjects, TheNodeLineOfATreatmentBoxStopsAtTheFootOfItsBody) {
    struct Case {
        const char* object;
        const char* kind;  // of the symbol library
        const char* block;
        value_pair pipe;
    };
    // Each box on a falling pipe stands on the ordinate its line starts
    // from: the distribution box on the lower, the collecting well under
    // the higher; the closing box, on its incoming invert, on a level pipe.
    const Case cases[] = {{"sl-rr", "slrr", "SLRR", value_pair(99.80, 99.75)},
                          {"sl-rbou", "slrbou", "SLRBOU", value_pair(99.80, 99.80)},
                          {"sl-rcolv", "slrcolv", "SLRCOLV", value_pair(99.80, 99.75)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        node(1).dno = c.pipe;
        writer.out().clear();
        writer.drawing_texts.clear();
        const auto all = objects_of(1, c.object);
        const auto box = inserts(all, c.block);
        ASSERT_EQ(box.size(), 1u);
        double foot = 0;
        const groups block = groups_of(obiekty(c.kind) + "\r\n");
        for (const auto& [code, value] : block)
            if (code == "20" || code == "21") foot = std::min(foot, std::stod(value));
        writer.add_node_description(p, 1);
        ASSERT_FALSE(writer.drawing_texts.empty());
        EXPECT_NEAR(writer.drawing_texts[0].y, box[0].y() + foot * box[0].number(42), 1e-6);
    }
}

// The rings over each box: its shaft starts 40.5 cm over its base and goes
// up to the design terrain, in rings of 0.25 m (waits for shaft_extension).
TEST_F(NodeObjects, TreatmentBoxesKeepTheirRingCounts) {
    struct Case {
        const char* object;
        int rings;
    };
    const Case cases[] = {
        // 102.00 - 99.70 - 0.405 = 1.895 m: 8 rings.
        {"sl-rr", 8},
        {"sl-rbou", 8},
        // Outlet chamber 8 as above; inlet chamber 101.90 - 99.80 - 0.405 =
        // 1.695 m: 7 rings; the field holds both.
        {"sl-rcolv", 15},
    };
    // What the sheet counted, as the drawing command leaves it in the node.
    auto counted = [this] {
        writer.sheet.materials.apply();
        return node(1).rings;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        node(1).rings = -5;
        objects_of(1, c.object);
        EXPECT_EQ(counted(), c.rings);
    }
    // The sampling tube's rings are not kept.
    Form1->cb_DrainagePiezometer->SetChecked(true);
    objects_of(1, "sl-rbou");
    EXPECT_EQ(counted(), 8);
    // Drawn on the sump sheet the rings are drawn and not counted.
    Form1->tb_PreviewProfile->SetDown(false);
    Form1->tb_PreviewSump->SetDown(true);
    writer.choose();
    writer.sheet.materials = sheet_materials{};
    objects_of(1, "sl-rr");
    EXPECT_TRUE(writer.sheet.materials.node_rings.empty());
    Form1->tb_PreviewSump->SetDown(false);
    writer.choose();
}

// ---- branch pipes -----------------------------------------------------------------------------

TEST_F(NodeObjects, ABranchPipeStandsOnItsAxisWithItsStubsToThePipe) {
    struct Case {
        const char* what;
        int node;
        const char* object;
        const char* variables;
        bool single;
        const char* ordinate;  // the axis's label, "" when none
        point3 section;        // the KOLIZJA insert point
        double radius;
        strings stubs;
    };
    const Case cases[] = {
        // Axis 99.50 under the pipe (r 0.15): sigma +1; k = 0.1 x 200.
        {"tee under the pipe",
         1,
         "trójnik"_cp,
         "300|99.5",
         false,
         "99,50",
         {8000, 3500, 0},
         0.15,
         {"(8020, 3650)-(8020, 4000)", "(7980, 3650)-(7980, 3800)", "(7980, 4000)-(8020, 4000)"}},
        // The axis of the pipe itself on the incoming side: no label; not
        // under the pipe's top, so sigma -1.
        {"pipe on the pipe's axis",
         1,
         "rurociąg"_cp,
         "200|99.9",
         false,
         "",
         {8000, 3900, 0},
         0.1,
         {"(7980, 3800)-(7980, 4000)", "(8020, 3800)-(8020, 3800)", "(7980, 3800)-(8020, 3800)"}},
        // Variable 3 given: the axis is the default, the pipe's top plus
        // variable 3 (100.10 + 0.50), whatever variable 1 holds; at the
        // first node z = -1, above the pipe sigma = -1, and the tapping's
        // extra line as its radius exceeds the pipe's.
        {"tapping above the first node",
         0,
         "nawiertka",
         "300|99|1|0.5",
         false,
         "100,60",
         {0, 4600, 0},
         0.15,
         {"(20, 4450)-(20, 4200)", "(-20, 4450)-(-20, 4000)", "(30, 4000)-(-20, 4000)", "(20, 4200)-(30, 4200)"}},
        // One line: from the branch's top to the pipe's drawn line.
        {"tee with one line",
         1,
         "trójnik"_cp,
         "300|99.5",
         true,
         "99,50",
         {8000, 3500, 0},
         0.15,
         {"(8000, 3650)-(8000, 3800)"}},
        // Neither variable 1 nor 3 given: the default axis and no stub.
        {"pipe on its default axis", 1, "rurociąg"_cp, "150", false, "", {8000, 3900, 0}, 0.075, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writer.out().clear();
        topcje->cb_1PipeLine->SetChecked(c.single);
        const auto all = objects_of(c.node, c.object, c.variables);
        const auto section = inserts(all, "KOLIZJA");
        ASSERT_EQ(section.size(), 1u);
        // Layer and colour of "obi"; scaled by the radius at the node's factor.
        expect_insert(section[0], c.section.x, c.section.y, 200 * c.radius, 1000 * c.radius, "E11", "31", "section");
        const auto stubs = of(all, "LINE", "E1");
        EXPECT_EQ(ends_of(stubs), c.stubs);
        for (const entity& l : stubs) EXPECT_EQ(l.value(62), "5") << "the node's pipe colour";
        const auto labels = of(all, "TEXT");
        if (*c.ordinate) {
            ASSERT_EQ(labels.size(), 1u);
            EXPECT_EQ(labels[0].value(1), c.ordinate);
            EXPECT_EQ(labels[0].value(50), "90");
            // The label's leader stands 0.25 m left of the node.
            EXPECT_FALSE(of(all, "LINE", "E7").empty());
            EXPECT_NEAR(of(all, "LINE", "E7")[1].x(11), c.section.x - 250, 1e-6);
        } else {
            EXPECT_TRUE(labels.empty());
        }
        // Nothing else of the node but the tapping's gate valve, a symbol
        // of its own on "obi_symb".
        std::size_t own = 0;
        for (const entity& e : all) own += e.layer() == "E12" ? 0 : 1;
        EXPECT_EQ(own, 1 + stubs.size() + (*c.ordinate ? 4u : 0u));
    }
}

TEST_F(NodeObjects, AVariableThatIsNotANumberStopsTheDrawing) {
    node(1).obiekt = "trójnik"_cp;
    node(1).var = "300|abc";
    EXPECT_THROW(writer.draw_node_objects(p, 1), EConvertError);
}

// ---- which routine for which object -----------------------------------------------------------

TEST_F(NodeObjects, ATankStandsAloneAndTakesThePipeFromItsNode) {
    // A tank whose text also names a distribution box and a valve: only
    // the tank's step runs, and no pipe leaves the node.
    for (const char* object : {"epurbloc sl-rr zawor", "osadnik"}) {
        SCOPED_TRACE(object);
        model().profiles.clear();
        p = profile({0, 40, 100}, {100.00, 99.80, 99.50}, 200);
        node(1).obiekt = object;
        writer.out().clear();
        writer.draw_pipes_and_objects(p);
        const auto all = entities_of(writer);
        EXPECT_TRUE(of(all, "INSERT").empty());
        // Only the first segment's two outlines, up to the tank: no pipe
        // from node 1 on.
        const auto pipe = of(all, "LINE", "E1");
        EXPECT_EQ(pipe.size(), 2u);
        for (const entity& l : pipe) {
            EXPECT_LE(std::max(l.x(10), l.x(11)), 8000 + 1e-6) << ends(l);
            EXPECT_NEAR(std::min(l.x(10), l.x(11)), 0, 1e-6) << ends(l);
        }
    }
}

TEST_F(NodeObjects, ElementsOffOrOfAnotherNetworkDrawNothingOfTheirs) {
    settings().line_defs[element_obi_symb].media = "w";  // the profile is a sewer ("k")
    auto all = objects_of(1, "sl-rr trójnik"_cp, "300|99.5");
    EXPECT_EQ(inserts(all, "SLRR").size(), 1u);
    EXPECT_TRUE(inserts(all, "KOLIZJA").empty());
    EXPECT_TRUE(of(all, "LINE", "E1").empty()) << "no stub";
    EXPECT_TRUE(of(all, "TEXT").empty()) << "no ordinate";

    writer.out().clear();
    settings().line_defs[element_obi_symb].media = "a";
    settings().line_defs[element_obi].draw = false;
    all = objects_of(1, "sl-rr trójnik"_cp, "300|99.5");
    EXPECT_TRUE(inserts(all, "SLRR").empty());
    EXPECT_EQ(inserts(all, "KOLIZJA").size(), 1u);

    // With "rura" and "dno_wyk" both off the node loop draws no object.
    writer.out().clear();
    settings().line_defs[element_obi].draw = true;
    settings().line_defs[element_rura].draw = false;
    settings().line_defs[element_dno_wyk].draw = false;
    node(1).obiekt = "sl-rr trójnik"_cp;
    writer.draw_pipes_and_objects(p);
    EXPECT_TRUE(entities_of(writer).empty());
    // One of them on is enough.
    settings().line_defs[element_dno_wyk].draw = true;
    writer.draw_pipes_and_objects(p);
    EXPECT_EQ(inserts(entities_of(writer), "SLRR").size(), 1u);
}

// Entities of one type on one layer, as "TYPE@layer" -> count.
std::map<std::string, int> census(const std::vector<entity>& all) {
    std::map<std::string, int> r;
    for (const entity& e : all) ++r[e.type + "@" + e.layer()];
    return r;
}

// Object text -> what the fitting symbols write for the middle node, two
// pipe lines, the profile's own scale 0 (so the gate valve's bow tie).
// Counts from the symbols' pieces: "obi_symb" is E12, "obi" E11, "rura" E1.
// Waits for the fitting symbols and the riser (draw_valve, draw_gate_valve,
// draw_hydrant, draw_standpipe, draw_air_valve, draw_drain, draw_cabinet,
// draw_transition, draw_riser).
TEST_F(NodeObjects, EachFittingTextCallsItsSymbol) {
    using counts = std::map<std::string, int>;
    struct Case {
        const char* object;
        const char* variables;
        counts drawn;
    };
    const Case cases[] = {
        // Circle, stem, handwheel.
        {"zawor", "", {{"CIRCLE@E12", 1}, {"LINE@E12", 2}}},
        // Street box (4), spindle and key (2), bow tie (5).
        {"zasuwa", "", {{"LINE@E12", 11}}},
        // Box (4), spindle and key (2), the circle; on a branch one stub more.
        {"hydrant nadz.", "80|0", {{"CIRCLE@E12", 1}, {"LINE@E12", 6}}},
        {"hydrant nadz.", "80|1", {{"CIRCLE@E12", 1}, {"LINE@E12", 7}}},
        // The underground hydrant's diagonal through its circle.
        {"hydrant podz.", "", {{"CIRCLE@E12", 1}, {"LINE@E12", 7}}},
        // Standpipe: riser, head circle, three ticks.
        {"zdroj", "", {{"CIRCLE@E12", 1}, {"LINE@E12", 4}}},
        // Air valve: an arrow of three strokes; drain: the notch and an arrow.
        {"odpowietrznik", "", {{"LINE@E12", 3}}},
        {"spust", "", {{"LINE@E12", 5}}},
        // Cabinet box on "obi", both service pipes of two lines and two arcs.
        {"szafka", "", {{"LINE@E11", 4}, {"LINE@E1", 8}, {"ARC@E1", 4}}},
        // Transition: a band across the pipe on "obi".
        {"przejscie", "", {{"LINE@E11", 4}}},
        // The water tank on the terrain: box and water line on "obi_symb",
        // the level mark with its strokes, the riser's two lines and bends.
        {"zbiornikw", "", {{"LINE@E12", 5}, {"LINE@E7", 6}, {"LINE@E1", 2}, {"ARC@E1", 2}}},
        // A longer text only contains "pion": no riser, nothing at all.
        {"pion 2", "", {}},
        // The elbow has no symbol: its angle stands in the table.
        {"kolano", "30", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        writer.out().clear();
        EXPECT_EQ(census(objects_of(1, c.object, c.variables)), c.drawn);
    }
    // The riser for "pion" in any letter case, the same either way.
    writer.out().clear();
    const auto lower = census(objects_of(1, "pion"));
    writer.out().clear();
    EXPECT_FALSE(lower.empty());
    EXPECT_EQ(census(objects_of(1, "PION")), lower);
}

// The structures of the element "obi": each building-like text and each
// sump text reaches its routine; a "sump" node needs its project sump, and
// "Sump" is no text the sump routine draws. Waits for draw_building and
// draw_sump.
TEST_F(NodeObjects, EachStructureTextCallsItsRoutine) {
    mat_studzienka sump;
    sump.adds.node_name = "W2";
    sump.connections = link_text(p, 1) + link_end;
    sump.diameter = 1000;
    sump.cover_diameter = 600;
    sump.cover_distance_from_border = 100;
    sump.cover_height = 300;
    sump.cone_height = 500;
    sump.extension_height = 250;
    sump.thickness = 800;
    sump.bottom_thickness = 1500;
    sump.bottom = 99700;
    sump.kind = 'b';
    struct Case {
        const char* object;
        bool with_sump;
        bool drawn;
    };
    const Case cases[] = {
        {"budynek", false, true},
        {"rynna", false, true},
        {"szafkb", false, true},
        {"zestaw wodomierzowy", false, true},
        {"wejscie do budynku", false, true},
        {"sump", true, true},
        {"sump", false, false},
        {"Sump", true, false},
        {"rewizyjna", false, true},
        {"wodomierzowa", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + (c.with_sump ? " with its sump" : ""));
        writer.out().clear();
        clear_sumps();
        if (c.with_sump) add_sump(sump);
        const auto all = objects_of(1, c.object);
        EXPECT_EQ(!of(all, "LINE", "E11").empty(), c.drawn);
    }
}

TEST_F(NodeObjects, ANodeCrossingStandsAtTheSizeItsCommentGives) {
    node(1).kom = "kolizja@101.5";
    auto all = objects_of(1, "kolizja");
    const auto section = inserts(all, "KOLIZJA");
    ASSERT_EQ(section.size(), 1u);
    // The frame's crossing in its node-object mode, standing on the
    // ordinate 101.50: with no second size, a symbol of 0.1 m at the plot
    // (100 units) that can be seen; DN 300 at its radius 0.15 x 1000.
    EXPECT_NEAR(section[0].x(), 8000, 1e-6);
    EXPECT_NEAR(section[0].y(), 5500 + 100, 1e-6);
    EXPECT_EQ(section[0].layer(), "E12");
    writer.out().clear();
    node(1).kom = "kolizja@101.5/300";
    all = objects_of(1, "kolizja");
    ASSERT_EQ(inserts(all, "KOLIZJA").size(), 1u);
    EXPECT_NEAR(inserts(all, "KOLIZJA")[0].y(), 5500 + 150, 1e-6);

    writer.out().clear();
    node(1).kom = "";
    all = objects_of(1, "kolizja");
    EXPECT_TRUE(inserts(all, "KOLIZJA").empty()) << "a crossing without its size is not drawn";
}

}  // namespace node_objects_test
