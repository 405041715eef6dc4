#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "drawing/sheet_runs.h"
#include "editors/object_files.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "interchange/network_export.h"
#include "model/flows.h"
#include "model/pipe_series.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/network_samples.h"

namespace {

using network_samples::node;

// The file's lines without their CR LF.
std::vector<std::string> lines_of(const network_file& f) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < f.text.size();) {
        const std::size_t end = f.text.find("\r\n", at);
        if (end == std::string::npos) break;
        out.push_back(f.text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

std::string golden(const std::string& name) {
    return read_file(std::string(HALVOREN_TEST_DATA) + "/network_export/" + name);
}

// The line of a section that begins with `id` and a TAB; empty when none.
std::string line_of(const network_file& f, const std::string& section, const std::string& id) {
    bool inside = false;
    for (const std::string& l : lines_of(f)) {
        if (!l.empty() && l[0] == '[') inside = l == section;
        else if (inside && l.rfind(id + "\t", 0) == 0) return l;
    }
    return {};
}

int count_lines(const network_file& f, const std::string& section) {
    bool inside = false;
    int n = 0;
    for (const std::string& l : lines_of(f)) {
        if (!l.empty() && l[0] == '[') inside = l == section;
        else if (inside && !l.empty() && l[0] != ';') ++n;
    }
    return n;
}

class NetworkExport : public ProgramTest {
protected:
    NetworkExport() { decimal_separator = ','; }
    ~NetworkExport() override { decimal_separator = '.'; }
    std::string file() const { return home.file("siec.inp"); }
};

// The small networks give their golden files, as lines and as the file the
// main window's writer leaves.
TEST_F(NetworkExport, SmallNetworksGiveTheGoldenFiles) {
    for (const bool water : {true, false}) {
        const std::string name = water ? "water.inp" : "sewer.inp";
        if (water) network_samples::water();
        else network_samples::sewer();
        const network_file f = water ? epanet_network() : swmm_network();
        ASSERT_TRUE(f.problems.empty()) << name << ": " << f.problems.front();
        EXPECT_EQ(f.text, golden(name));
        std::vector<std::string> problems;
        ASSERT_TRUE(water ? Form1->create_epa_water(file(), problems) : Form1->create_epa_swmm(file(), problems));
        EXPECT_EQ(read_file(file()), golden(name));
    }
}

// The junction's demand and the reservoir's head as the profiles around
// them say.
TEST_F(NetworkExport, DemandsAndHeads) {
    struct demand_case {
        const char* what;
        std::function<void()> change;
        const char* junction;
        const char* expected;
    };
    const std::vector<demand_case> cases = {
        {"gathered inflow takes in the later namesake", [] {}, "W1", "W1\t97.400\t2.50"},
        {"without gathered inflow only its own flow", [] { node(0, 3).flow_in = 0; }, "W1", "W1\t97.400\t1.50"},
        {"an excluded water main adds nothing",
         [] {
             network_samples::add_network_profile("Wyłączony"_cp, 7, 'w', true,
                                                  {{"W1", 0, 97.4, {}, 0, 110, 40, 0, ""}}, false);
         },
         "W1", "W1\t97.400\t2.50"},
        {"a sewer namesake adds nothing",
         [] {
             network_samples::add_network_profile("Kanał"_cp, 8, 'd', true, {{"W1", 0, 97.4, {}, 0, 110, 50, 0, ""}});
         },
         "W1", "W1\t97.400\t2.50"},
        {"an earlier namesake adds nothing",
         [] {
             node(0, 3).flow_in = 0;
             node(1, 2).flow_in = 1;
         },
         "W1", "W1\t97.400\t1.50"},
        {"an unnamed node is its profile's id and its own id", [] {}, "3.12", "3.12\t95.100\t0.80"},
        {"12 does not hide 2", [] {}, "2", "2\t96.200\t0.50"},
    };
    for (const demand_case& c : cases) {
        network_samples::water();
        c.change();
        const network_file f = epanet_network();
        ASSERT_TRUE(f.problems.empty()) << c.what << ": " << f.problems.front();
        EXPECT_EQ(line_of(f, "[JUNCTIONS]", c.junction), c.expected) << c.what;
    }
    network_samples::water();
    EXPECT_EQ(line_of(epanet_network(), "[RESERVOIRS]", "ZB"), "ZB\t130.25");
}

// A node that is a reservoir in one profile and a plain node in another is
// one reservoir, written once, and no junction.
TEST_F(NetworkExport, SharedReservoirIsWrittenOnce) {
    network_samples::water();
    network_samples::add_network_profile("Drugi", 4, 'w', true,
                                         {{"ZB", 0, 100.25, {}, 20, 110, 0, 0, "zbiornikw"},
                                          {"R2", 0, 99, {}, 0, 110, 0.3, 0, ""}});
    network_samples::add_network_profile(
        "Trzeci", 5, 'w', true, {{"R2", 0, 99, {}, 15, 110, 0, 0, ""}, {"ZB", 0, 100.25, {}, 0, 110, 0, 0, ""}});
    const network_file f = epanet_network();
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    EXPECT_EQ(count_lines(f, "[RESERVOIRS]"), 1);
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "ZB"), "");
    EXPECT_EQ(count_lines(f, "[COORDINATES]"), 7);
}

// A link id too long for EPANET, and the same segment in two profiles, take
// "L" and their number in the file.
TEST_F(NetworkExport, LinkIdFallback) {
    network_samples::water();
    const std::string long_name(30, 'A');
    node(1, 1).wez = long_name;  // "2" becomes a 30-character name
    network_samples::add_network_profile("Powtórzony"_cp, 6, 'w', true,
                                         {{"ZB", 0, 100.25, {}, 50, 160, 0, 0, ""},
                                          {"P1", 0, 99.5, {}, 0, 160, 0, 0, ""}});
    const network_file f = epanet_network();
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    // Pipes in walking order: ZB-P1, 12-W1 (P1-12 is pumped), then the
    // branch W1-AAA... (too long: L3), AAA...-3.12 (L4), then ZB-P1 again
    // (L5); no material, so the typed diameters and the roughness of 0.1 mm
    // the export gives a pipe no series describes.
    EXPECT_EQ(line_of(f, "[PIPES]", "ZB-P1"), "ZB-P1\tZB\tP1\t50.000\t160.00\t0.1");
    EXPECT_EQ(line_of(f, "[PIPES]", "L3"), "L3\tW1\t" + long_name + "\t28.250\t90.00\t0.1");
    EXPECT_EQ(line_of(f, "[PIPES]", "L4"), "L4\t" + long_name + "\t3.12\t35.500\t90.00\t0.1");
    EXPECT_EQ(line_of(f, "[PIPES]", "L5"), "L5\tZB\tP1\t50.000\t160.00\t0.1");
    EXPECT_EQ(line_of(f, "[PUMPS]", "P1-12"), "P1-12\tP1\t12\tPOWER 100");
}

// The outfall is the node no link leaves and one reaches; a reversed walk
// and a shared node take their offsets from the node's one elevation.
TEST_F(NetworkExport, SewerOutfallOffsetsAndFlows) {
    network_samples::sewer();
    const network_file f = swmm_network();
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    EXPECT_EQ(line_of(f, "[OUTFALLS]", "WYL"), "WYL\t105.000\tFREE");
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "WYL"), "");
    // The sump's bottom, 106.80 - 104.20 = 2.60 under the ground.
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "S2"), "S2\t104.200\t2.600\t0\t0\t0");
    // The lowest over both profiles, 106.50 - 104.10 = 2.40 under the ground.
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "S3"), "S3\t104.100\t2.400\t0\t0\t0");
    EXPECT_EQ(line_of(f, "[CONDUITS]", "S1-S2"), "S1-S2\tS1\tS2\t40.000\t0.013\t0.000\t0.400\t0.003333");
    EXPECT_EQ(line_of(f, "[CONDUITS]", "S2-S3"), "S2-S3\tS2\tS3\t35.000\t0.013\t0.300\t0.000\t0.005000");
    // The storm drain walked from its last node: values of the lower-index
    // node, the outlet's offset at the shared S3 measured from 104.10.
    EXPECT_EQ(line_of(f, "[CONDUITS]", "2.7-S3"), "2.7-S3\t2.7\tS3\t20.000\t0.013\t0.000\t0.350\t0.004167");
    EXPECT_EQ(line_of(f, "[CONDUITS]", "B1-2.7"), "B1-2.7\tB1\t2.7\t25.000\t0.013\t0.000\t0.000\t0.002500");
    // The pump lifts from PS into its outlet junction, and the station's
    // pipe, 20 m rising from 103.90 to S5's 105.50, is a force main from
    // there carrying the 37 m3/h (37 / 3600 = 0.010278 m3/s).
    EXPECT_EQ(line_of(f, "[PUMPS]", "PS-PS.out"), "PS-PS.out\tPS\tPS.out\t*");
    EXPECT_EQ(line_of(f, "[CONDUITS]", "PS-S5"), "PS-S5\tPS.out\tS5\t20.000\t0.013\t0.000\t0.000\t0.010278");
    EXPECT_EQ(line_of(f, "[XSECTIONS]", "PS-S5"), "PS-S5\tFORCE_MAIN\t0.110\t140\t0\t0");
    EXPECT_EQ(line_of(f, "[XSECTIONS]", "2.7-S3"), "2.7-S3\tCIRCULAR\t0.160\t0\t0\t0");
    EXPECT_EQ(line_of(f, "[DWF]", "S3"), "S3\tFLOW\t0.001111");
    EXPECT_EQ(line_of(f, "[DWF]", "PS"), "");
    EXPECT_EQ(count_lines(f, "[DWF]"), 5);
    // The diameter in metres keeps its third decimal.
    node(0, 0).fi = value_pair(125);
    EXPECT_EQ(line_of(swmm_network(), "[XSECTIONS]", "S1-S2"), "S1-S2\tCIRCULAR\t0.125\t0\t0\t0");
}

// A pump station as the engine models one: the wet well P a storage node
// (its sump's bottom 96.50, 101.00 - 96.50 = 4.50 deep to the ground, a
// cylinder 1.2 m across), an ideal pump from it into the rising main, said
// in the notes, the rising main's pipes force mains (Hazen-Williams C 140)
// whose nodes may rise 100 m over their ground without spilling, and no
// warning of the rising main's inverts, which rise under pressure.
TEST_F(NetworkExport, APumpStationLiftsFromItsWetWellIntoAPressurisedRisingMain) {
    network_samples::pumped();
    network_file f = swmm_network();
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    EXPECT_TRUE(f.warnings.empty()) << f.warnings.front();
    EXPECT_EQ(line_of(f, "[STORAGE]", "P"), "P\t96.500\t4.500\t0\tCYLINDRICAL\t1.200\t1.200\t0\t0\t0");
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "P"), "");
    // The pump lifts from P into the station's outlet junction at P's
    // place, at the bottom of the pipe leaving P (99.40; the ground 101.00
    // over it: 1.60 deep), which does not spill; from there the station's
    // own pipe, 60 m to R1 at 100.40, is the rising main's first force
    // main, carrying 10.8 m3/h = 0.003 m3/s.
    EXPECT_EQ(line_of(f, "[PUMPS]", "P-P.out"), "P-P.out\tP\tP.out\t*");
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "P.out"), "P.out\t99.400\t1.600\t0\t100\t0");
    EXPECT_EQ(line_of(f, "[CONDUITS]", "P-R1"), "P-R1\tP.out\tR1\t60.000\t0.013\t0.000\t0.000\t0.003000");
    EXPECT_EQ(line_of(f, "[XSECTIONS]", "P-R1"), "P-R1\tFORCE_MAIN\t0.110\t140\t0\t0");
    EXPECT_EQ(line_of(f, "[PUMPS]", "P-R1"), "");
    // S6 reaches the wet well 97.30 - 96.50 = 0.80 over its bottom; 10.8
    // m3/h is 0.003 m3/s in every pipe.
    EXPECT_EQ(line_of(f, "[CONDUITS]", "S6-P"), "S6-P\tS6\tP\t40.000\t0.013\t0.000\t0.800\t0.003000");
    EXPECT_EQ(line_of(f, "[XSECTIONS]", "S6-P"), "S6-P\tCIRCULAR\t0.200\t0\t0\t0");
    // The rising main: R1 102.00 - 100.40 = 1.60 deep, R2 103.50 - 101.90.
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "R1"), "R1\t100.400\t1.600\t0\t100\t0");
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "R2"), "R2\t101.900\t1.600\t0\t100\t0");
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "S6"), "S6\t97.500\t3.500\t0\t0\t0");
    EXPECT_EQ(line_of(f, "[CONDUITS]", "R1-R2"), "R1-R2\tR1\tR2\t80.000\t0.013\t0.000\t0.000\t0.003000");
    EXPECT_EQ(line_of(f, "[XSECTIONS]", "R1-R2"), "R1-R2\tFORCE_MAIN\t0.110\t140\t0\t0");
    EXPECT_EQ(line_of(f, "[XSECTIONS]", "R2-D"), "R2-D\tFORCE_MAIN\t0.110\t140\t0\t0");
    EXPECT_EQ(line_of(f, "[OUTFALLS]", "D"), "D\t103.500\tFREE");
    // The engine routes the full rising main in steps of 5 s.
    EXPECT_EQ(f.text.substr(0, f.text.find("\r\n\r\n")),
              "[OPTIONS]\r\nFLOW_UNITS CMS\r\nSTART_TIME: 10:00\r\nEND_TIME: 15:00\r\nROUTING_STEP 5");
    // The notes: the ideal pump, then each conduit at its typed diameter
    // (the sample's pipes have no material), in the walk's order, the
    // station's own pipe under its segment's name.
    std::vector<std::string> expected_notes = {
        "Profil \"Kanał tłoczny\", węzeł \"P\": projekt nie podaje charakterystyki pompy: "_cp
        "w pliku jest pompa idealna, która tłoczy cały dopływ do komory"_cp};
    const std::vector<std::pair<std::string, const char*>> typed = {{"S1\" - \"S2", "200"}, {"S2\" - \"S3", "200"},
                                                                    {"S3\" - \"S4", "200"}, {"S4\" - \"S5", "200"},
                                                                    {"S5\" - \"S6", "200"}, {"S6\" - \"P", "200"},
                                                                    {"P\" - \"R1", "110"},  {"R1\" - \"R2", "110"},
                                                                    {"R2\" - \"D", "110"}};
    for (const auto& [segment, d] : typed)
        expected_notes.push_back("Profil \"Kanał tłoczny\", odcinek \""_cp + segment + "\": średnica "_cp + d +
                                 " mm, jak wpisana: rura nie ma typoszeregu ani materiału"_cp);
    EXPECT_EQ(f.notes, expected_notes);
    // The main window's writer hands the notes on with the file.
    std::vector<std::string> problems, notes;
    ASSERT_TRUE(Form1->create_epa_swmm(file(), problems, nullptr, &notes));
    EXPECT_EQ(notes, f.notes);
    EXPECT_EQ(read_file(file()), f.text);

    // A manhole on the way ends the rising main: R2 an inspection chamber,
    // the pipe R2-D falls freely from it again (and is warned of as a
    // gravity pipe rising 103.50 - 101.90).
    node(0, 8).obiekt = "rewizyjna";
    f = swmm_network();
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    EXPECT_EQ(line_of(f, "[XSECTIONS]", "R1-R2"), "R1-R2\tFORCE_MAIN\t0.110\t140\t0\t0");
    EXPECT_EQ(line_of(f, "[XSECTIONS]", "R2-D"), "R2-D\tCIRCULAR\t0.110\t0\t0\t0");
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "R2"), "R2\t101.900\t1.600\t0\t0\t0");
    ASSERT_EQ(f.warnings.size(), 1u);
    EXPECT_NE(f.warnings[0].find("\"R2\" - \"D\""), std::string::npos) << f.warnings[0];

    // A falling segment ends it too: D at 101.50, under R2's 101.90.
    network_samples::pumped();
    node(0, 9).dno = value_pair(101.5);
    f = swmm_network();
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    EXPECT_EQ(line_of(f, "[XSECTIONS]", "R1-R2"), "R1-R2\tFORCE_MAIN\t0.110\t140\t0\t0");
    EXPECT_EQ(line_of(f, "[XSECTIONS]", "R2-D"), "R2-D\tCIRCULAR\t0.110\t0\t0\t0");
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "R1"), "R1\t100.400\t1.600\t0\t100\t0");
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "R2"), "R2\t101.900\t1.600\t0\t0\t0");
    EXPECT_TRUE(f.warnings.empty()) << f.warnings.front();

    // A chamber for a wet well: its size after "@" in the comment (1.5 m),
    // the ground over its bottom (P's lowest invert, 97.30: 3.70 deep).
    network_samples::pumped();
    node(0, 6).obiekt = "rewizyjna";
    node(0, 6).kom = "pompownia @1.5";
    f = swmm_network();
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    EXPECT_EQ(line_of(f, "[STORAGE]", "P"), "P\t97.300\t3.700\t0\tCYLINDRICAL\t1.500\t1.500\t0\t0\t0");

    // Without its pump station's mark the sewer has no pump, no rising
    // main and the engine's own routing step.
    network_samples::pumped();
    node(0, 6).marks[wezel::pump_station_mark] = 0;
    f = swmm_network();
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    EXPECT_EQ(f.text.substr(0, f.text.find("\r\n\r\n")),
              "[OPTIONS]\r\nFLOW_UNITS CMS\r\nSTART_TIME: 10:00\r\nEND_TIME: 15:00");
    EXPECT_EQ(line_of(f, "[PUMPS]", "P-P.out"), "");

    // No wet well to take from the node's object: refused before writing,
    // naming the pump station.
    network_samples::pumped();
    node(0, 6).obiekt.clear();
    write_file(file(), "stary plik");
    problems.clear();
    EXPECT_FALSE(Form1->create_epa_swmm(file(), problems));
    EXPECT_EQ(read_file(file()), "stary plik");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("węzeł \"P\": pompownia"_cp), std::string::npos) << problems[0];
}

// A rising main over a crest is one pressure pipe up to the discharge
// manhole D: D is the first manhole after the station and the line falls
// after it (152.60 to the outlet O at 152.30), so the main ends there, over
// the air valve R2 (151.90) and through the low point R3 (150.40), which do
// not end it. Its five pipes, 60 + 80 + 70 + 60 + 50 = 320 m, are force
// mains, and the nodes they leave do not spill; D - O falls by gravity; no
// pipe is warned of (R3 - R4 and R4 - D rise under the pump's pressure).
TEST_F(NetworkExport, ARisingMainRunsOverItsHighPointsToTheDischargeManhole) {
    network_samples::pumped_over_a_crest();
    network_file f = swmm_network();
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    EXPECT_TRUE(f.warnings.empty()) << f.warnings.front();
    const std::vector<std::string> rising_main = {"P-R1", "R1-R2", "R2-R3", "R3-R4", "R4-D"};
    for (const std::string& pipe : rising_main)
        EXPECT_EQ(line_of(f, "[XSECTIONS]", pipe), pipe + "\tFORCE_MAIN\t0.110\t140\t0\t0");
    EXPECT_EQ(line_of(f, "[XSECTIONS]", "D-O"), "D-O\tCIRCULAR\t0.200\t0\t0\t0");
    // R3 and R4 1.60 under their ground (152.00 - 150.40, 153.00 - 151.40),
    // pressurised; D at its sump's bottom, 154.00 - 152.60 = 1.40 deep, open.
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "R3"), "R3\t150.400\t1.600\t0\t100\t0");
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "R4"), "R4\t151.400\t1.600\t0\t100\t0");
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "D"), "D\t152.600\t1.400\t0\t0\t0");
    EXPECT_EQ(line_of(f, "[OUTFALLS]", "O"), "O\t152.300\tFREE");
    EXPECT_EQ(line_of(f, "[CONDUITS]", "R4-D"), "R4-D\tR4\tD\t50.000\t0.013\t0.000\t0.000\t0.003000");

    // R3 an inspection chamber on the way, the invert rising again after it
    // (150.40 to 151.40): whether the main ends in it or passes through, the
    // program cannot tell, and asks once, naming the profile, the station
    // and the chamber.
    network_samples::pumped_over_a_crest(true);
    std::vector<std::string> asked;
    bool ends_there = false;
    const auto ask = [&](const std::string& question) {
        asked.push_back(question);
        return ends_there;
    };
    f = swmm_network({}, {}, ask);
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    ASSERT_EQ(asked.size(), 1u);
    for (const char* named : {"\"Kanał tłoczny\""_cp, "\"P\"", "\"R3\""})
        EXPECT_NE(asked[0].find(named), std::string::npos) << cp1250_to_utf8(asked[0]);
    // "No": it passes through R3 to D, as above.
    for (const std::string& pipe : rising_main)
        EXPECT_EQ(line_of(f, "[XSECTIONS]", pipe), pipe + "\tFORCE_MAIN\t0.110\t140\t0\t0");
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "R3"), "R3\t150.400\t1.600\t0\t100\t0");
    EXPECT_TRUE(f.warnings.empty()) << f.warnings.front();
    // "Yes", and no one to ask: it ends in R3; the line falls into R3 from
    // R2 (151.90 to 150.40), so the force mains are P - R1 and R1 - R2, and
    // the gravity pipes R3 - R4 and R4 - D climbing to D are warned of.
    for (const bool asking : {true, false}) {
        asked.clear();
        ends_there = true;
        f = asking ? swmm_network({}, {}, ask) : swmm_network();
        ASSERT_TRUE(f.problems.empty()) << f.problems.front();
        EXPECT_EQ(asked.size(), asking ? 1u : 0u);
        for (const std::string& pipe : {"P-R1", "R1-R2"})
            EXPECT_EQ(line_of(f, "[XSECTIONS]", pipe), pipe + "\tFORCE_MAIN\t0.110\t140\t0\t0");
        for (const std::string& pipe : {"R2-R3", "R3-R4", "R4-D"})
            EXPECT_EQ(line_of(f, "[XSECTIONS]", pipe), pipe + "\tCIRCULAR\t0.110\t0\t0\t0");
        EXPECT_EQ(line_of(f, "[JUNCTIONS]", "R3"), "R3\t150.400\t1.600\t0\t0\t0");
        ASSERT_EQ(f.warnings.size(), 2u);
        EXPECT_NE(f.warnings[0].find("\"R3\" - \"R4\""), std::string::npos) << f.warnings[0];
        EXPECT_NE(f.warnings[1].find("\"R4\" - \"D\""), std::string::npos) << f.warnings[1];
    }
}

// Each conduit carries the flow through it, whichever way its profile is
// drawn: a branch drawn against its flow, 2.3 -> B2 -> K3 (K3 first in the
// table), own inflows 7.2, 7.2 and 0.6 m3/h summed by the program: 2.3-B2
// carries 7.2 m3/h = 7.2 / 3600 = 0.002000 m3/s, B2-K3 7.2 + 7.2 = 14.4 m3/h
// = 0.004000 (K3's 0.6 enters below it). The same branch drawn with its
// flow gives the same; and as a water main fed from 2.3 (a reservoir)
// each junction's demand is its own inflow, B2 7.20 and K3 0.60.
TEST_F(NetworkExport, EachConduitCarriesTheFlowThroughItWhicheverWayItIsDrawn) {
    for (const bool with_flow : {false, true}) {
        model().profiles.clear();
        model().current_profile = 0;
        clear_sumps();
        std::vector<network_samples::node_values> nodes = {
            {"K3", 1, 101.0, value_pair(99.0), 30, 200, 0.6, 0, ""},
            {"B2", 2, 101.2, value_pair(99.3), 25, 200, 7.2, 0, ""},
            {"", 3, 101.4, value_pair(99.6), 0, 200, 7.2, 0, ""},
        };
        if (with_flow) {
            std::reverse(nodes.begin(), nodes.end());
            for (std::size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i].length = nodes[i + 1].length;
            nodes.back().length = 0;
        }
        network_samples::add_network_profile("Gałąź"_cp, 2, 'k', with_flow, nodes);
        przelicz_przeplywy();
        const network_file f = swmm_network();
        ASSERT_TRUE(f.problems.empty()) << f.problems.front();
        EXPECT_EQ(line_of(f, "[CONDUITS]", "2.3-B2").substr(line_of(f, "[CONDUITS]", "2.3-B2").rfind('\t') + 1),
                  "0.002000")
            << with_flow << "\n"
            << f.text;
        EXPECT_EQ(line_of(f, "[CONDUITS]", "B2-K3").substr(line_of(f, "[CONDUITS]", "B2-K3").rfind('\t') + 1),
                  "0.004000")
            << with_flow << "\n"
            << f.text;

        for (wezel& w : model().profiles[0].nodes) w.ter_used = w.ter;
        model().profiles[0].networktype = 'w';
        model().profiles[0].nodes[with_flow ? 0 : 2].obiekt = "zbiornikw";
        przelicz_przeplywy();
        const network_file water = epanet_network();
        ASSERT_TRUE(water.problems.empty()) << water.problems.front();
        EXPECT_EQ(line_of(water, "[JUNCTIONS]", "B2"), "B2\t101.200\t7.20") << with_flow;
        EXPECT_EQ(line_of(water, "[JUNCTIONS]", "K3"), "K3\t101.000\t0.60") << with_flow;
    }
}

// A network the engine would refuse: nothing is written, the old file
// stays, and the problem names the place.
TEST_F(NetworkExport, RefusalsNameThePlace) {
    struct refusal {
        const char* what;
        bool water;
        std::function<void()> change;
        const char* named;
    };
    const std::vector<refusal> cases = {
        {"a blank in a name", true, [] { node(0, 2).wez = "1 2"; }, "\"1 2\""},
        {"a ; in a name", false, [] { node(0, 0).wez = "S;1"; }, "\"S;1\""},
        {"a name of 40 characters", true, [] { node(0, 2).wez = std::string(40, 'x'); }, "31"},
        {"names equal but for the case", false, [] { node(1, 2).wez = "s1"; }, "\"s1\""},
        {"a segment of length 0 (water)", true, [] { node(0, 0).dlug = 0; }, "\"ZB\" - \"P1\""},
        // 0.0004 m is written 0.000 to the millimetre.
        {"a segment of length 0.0004 (sewer)", false, [] { node(0, 0).dlug = 0.0004; }, "\"S1\" - \"S2\""},
        {"a segment of diameter 0", false, [] { node(0, 1).fi = value_pair(0); }, "\"S2\" - \"S3\""},
        {"a single-node included profile", true,
         [] {
             network_samples::add_network_profile("Samotny", 9, 'w', true, {{"X9", 0, 90, {}, 0, 90, 0, 0, ""}});
         },
         "Samotny"},
        {"no reservoir", true, [] { node(0, 0).obiekt.clear(); }, "zbiornik"},
        {"no outlet", false,
         [] {
             node(0, 4).dlug = 10;
             node(0, 5).wez = "S5";
         },
         "wylotu"},
        {"an ideal pump with a second link leaving its inlet", false,
         [] {
             network_samples::add_network_profile("Obejście"_cp, 9, 'd', true,
                                                  {{"PS", 0, 106, value_pair(103.9), 10, 200, 0, 0, ""},
                                                   {"WYL2", 0, 105, value_pair(103.5), 0, 200, 0, 0, ""}});
         },
         "\"PS\" - \"S5\""},
    };
    for (const refusal& c : cases) {
        if (c.water) network_samples::water();
        else network_samples::sewer();
        c.change();
        write_file(file(), "stary plik");
        std::vector<std::string> problems;
        const bool written = c.water ? Form1->create_epa_water(file(), problems)
                                     : Form1->create_epa_swmm(file(), problems);
        EXPECT_FALSE(written) << c.what;
        EXPECT_EQ(read_file(file()), "stary plik") << c.what;
        ASSERT_FALSE(problems.empty()) << c.what;
        std::string all;
        for (const std::string& p : problems) all += p + "\n";
        EXPECT_NE(all.find(c.named), std::string::npos) << c.what << ": " << all;
    }
}

// A sewer that rises in its flow direction is written only when the user
// says so, after a warning naming the profile: each rising conduit, or the
// whole profile when every conduit of it rises (its direction is the wrong
// way round). The sample itself falls everywhere: no question.
TEST_F(NetworkExport, SewersRisingInTheirFlowAreWarnedOfBeforeTheFileIsWritten) {
    network_samples::sewer();
    EXPECT_TRUE(swmm_network().warnings.empty());
    // S2 above S1 (105.20 against 105.00): the conduit S1-S2 rises; the side
    // branch walked from S3 to B1 rises on both of its conduits.
    node(0, 1).dno = value_pair(105.2);
    model().profiles[1].pl2r_wart = true;
    const network_file f = swmm_network();
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    EXPECT_EQ(f.warnings,
              (std::vector<std::string>{
                  "Profil \"Kanał\", odcinek \"S1\" - \"S2\": rzędna dna rośnie w kierunku przepływu "_cp
                  "z 105,00 na 105,20 m n.p.m."_cp,
                  "Profil \"Boczny\": rzędna dna rośnie na każdym odcinku w kierunku przepływu; kierunek "_cp
                  "przepływu profilu jest zapewne odwrócony."_cp,
              }));
    for (const int answer : {IDNO, IDYES}) {
        write_file(file(), "stary plik");
        ui().answer(answer);
        std::vector<std::string> problems;
        EXPECT_EQ(Form1->create_epa_swmm(file(), problems), answer == IDYES);
        EXPECT_TRUE(problems.empty());
        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_NE(ui().boxes[0].text.find(f.warnings[1]), std::string::npos) << ui().boxes[0].text;
        EXPECT_EQ(ui().boxes[0].buttons(), static_cast<unsigned>(MB_YESNO));
        EXPECT_EQ(read_file(file()), answer == IDYES ? f.text : "stary plik");
        ui().boxes.clear();
    }
    // A water main may rise: pressure carries it.
    network_samples::water();
    node(0, 1).dno = value_pair(500);
    std::vector<std::string> problems;
    EXPECT_TRUE(Form1->create_epa_water(file(), problems));
    EXPECT_TRUE(ui().boxes.empty());
}

// A file far larger than the pieces the writer hands on: the file written
// is the text made in memory, byte for byte.
TEST_F(NetworkExport, ALargeFileIsWrittenAsMadeInMemory) {
    for (const char type : {'w', 'd'}) {
        network_samples::large(type);
        // Copies of the trunk under other names, each a network of its own.
        const odcinek trunk = model().profiles[0];
        for (int c = 1; c <= 20; ++c) {
            odcinek copy = trunk;
            copy.nazwa += "_" + std::to_string(c);
            copy.idp = static_cast<uint16_t>(100 + c);
            for (wezel& w : copy.nodes) w.wez += "_" + std::to_string(c);
            model().profiles.push_back(std::move(copy));
        }
        const network_file f = type == 'w' ? epanet_network() : swmm_network();
        ASSERT_TRUE(f.problems.empty()) << type << ": " << f.problems.front();
        EXPECT_GT(f.text.size(), 200000u) << type;
        std::vector<std::string> problems;
        ASSERT_TRUE(type == 'w' ? Form1->create_epa_water(file(), problems) : Form1->create_epa_swmm(file(), problems));
        EXPECT_EQ(read_file(file()), f.text) << type;
    }
}

// A junction is as deep as the ground above its bottom where the ground is
// known, so that the engine floods it when the water reaches the ground,
// not at the crown of its highest pipe; the section's head is SWMM's own.
TEST_F(NetworkExport, SwmmJunctionsReachUpToTheirGround) {
    network_samples::surcharged();
    network_file f = swmm_network();
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    EXPECT_NE(f.text.find("[JUNCTIONS]\r\n;Name Elevation MaxDepth InitDepth SurDepth Aponded\r\n"), std::string::npos)
        << f.text;
    // D1: ground 105.20 - invert 103.20 = 2.00; D2: 105.00 - 103.10 = 1.90.
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "D1"), "D1\t103.200\t2.000\t0\t0\t0");
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "D2"), "D2\t103.100\t1.900\t0\t0\t0");

    network_samples::sewer();
    node(1, 0).ter_used = value_pair(106.9);  // the side sewer's S3 stands higher
    node(0, 4).ter_used = value_pair(0);      // S5's ground not known: the empty value
    f = swmm_network();
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    // S1: 107.00 - 105.00 = 2.00; S2 from its sump's bottom: 106.80 -
    // 104.20 = 2.60; S3 from its lowest invert up to the higher ground of
    // its two profiles: 106.90 - 104.10 = 2.80; the unnamed 2.7: 106.90 -
    // 104.70 = 2.20; S5 without a known ground: 0, the engine's own depth.
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "S1"), "S1\t105.000\t2.000\t0\t0\t0");
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "S2"), "S2\t104.200\t2.600\t0\t0\t0");
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "S3"), "S3\t104.100\t2.800\t0\t0\t0");
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "2.7"), "2.7\t104.700\t2.200\t0\t0\t0");
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "S5"), "S5\t105.500\t0.000\t0\t0\t0");
}

// Levels, depths, offsets and lengths go to the millimetre, so that the
// engines' slopes are the design's: a storm drain K1 -> K2 -> K3 falling
// 0.40 % over 40.125 m (150.016 - 0.004 x 40.125 = 149.8555, typed 149.856)
// and 0.386 % over 22.5 m to its outfall (149.856 - 0.0868 = 149.7692,
// typed 149.769). To the centimetre K2 would read 149.86, the first slope
// (150.02 - 149.86) / 40.13 = 0.399 %, the second (149.86 - 149.77) / 22.50
// = 0.400 %. The water main's ground 97.405 and length 12.345 keep their
// millimetre too.
TEST_F(NetworkExport, LevelsAndLengthsGoToTheMillimetre) {
    model().profiles.clear();
    model().current_profile = 0;
    clear_sumps();
    network_samples::add_network_profile("K", 1, 'k', true,
                                         {{"K1", 0, 152.316, value_pair(150.016), 40.125, 300, 3.6, 3.6, ""},
                                          {"K2", 0, 151.9, value_pair(149.856), 22.5, 300, 0, 3.6, ""},
                                          {"K3", 0, 151.5, value_pair(149.769), 0, 300, 0, 0, ""}});
    network_file f = swmm_network();
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    // K1: 152.316 - 150.016 = 2.300 deep; K2: 151.900 - 149.856 = 2.044.
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "K1"), "K1\t150.016\t2.300\t0\t0\t0");
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "K2"), "K2\t149.856\t2.044\t0\t0\t0");
    EXPECT_EQ(line_of(f, "[OUTFALLS]", "K3"), "K3\t149.769\tFREE");
    // 3.6 m3/h = 0.001 m3/s; the pipes leave and reach their nodes' inverts.
    EXPECT_EQ(line_of(f, "[CONDUITS]", "K1-K2"), "K1-K2\tK1\tK2\t40.125\t0.013\t0.000\t0.000\t0.001000");
    EXPECT_EQ(line_of(f, "[CONDUITS]", "K2-K3"), "K2-K3\tK2\tK3\t22.500\t0.013\t0.000\t0.000\t0.001000");

    model().profiles.clear();
    network_samples::add_network_profile("W", 1, 'w', true,
                                         {{"ZB", 0, 100.25, {}, 20, 110, 0, 0, "zbiornikW"},
                                          {"W1", 0, 97.405, {}, 12.345, 110, 0, 0, ""},
                                          {"W2", 0, 97.1, {}, 0, 110, 1.25, 0, ""}});
    f = epanet_network();
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "W1"), "W1\t97.405\t0.00");
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "W2"), "W2\t97.100\t1.25");
    EXPECT_EQ(line_of(f, "[PIPES]", "W1-W2"), "W1-W2\tW1\tW2\t12.345\t110.00\t0.1");
}

// A side sewer B1 -> S3 entering the main's node S3 above its bottom: S3
// steps from 121.03159 (the main's pipe arriving) to 120.88159 (leaving),
// the junction at the lower, 120.882 to the millimetre; the side pipe
// reaches it at 121.321223, 121.321 to the millimetre. Its offset is
// 121.321 - 120.882 = 0.439, so that the junction and the offset give the
// pipe's level as printed; the unrounded 121.321223 - 120.88159 = 0.439633
// would go out as 0.440 and put the pipe at 121.322. The main's pipe
// arrives 121.032 - 120.882 = 0.150 over the bottom.
TEST_F(NetworkExport, AnOffsetAndItsJunctionAddUpToThePipesLevelAsPrinted) {
    model().profiles.clear();
    model().current_profile = 0;
    clear_sumps();
    network_samples::add_network_profile("K", 1, 'd', true,
                                         {{"S1", 0, 123.0, value_pair(121.5), 50, 300, 0, 0, ""},
                                          {"S3", 0, 122.53, value_pair(121.03159, 120.88159), 55, 300, 0, 0, ""},
                                          {"S4", 0, 122.19, value_pair(120.5), 0, 300, 0, 0, ""}});
    network_samples::add_network_profile("B", 2, 'd', true,
                                         {{"B1", 0, 123.39, value_pair(121.861), 26.59, 110, 0, 0, ""},
                                          {"S3", 0, 122.53, value_pair(121.321223), 0, 110, 0, 0, ""}});
    const network_file f = swmm_network();
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    // 122.530 - 120.882 = 1.648 deep.
    EXPECT_EQ(line_of(f, "[JUNCTIONS]", "S3"), "S3\t120.882\t1.648\t0\t0\t0");
    EXPECT_EQ(line_of(f, "[CONDUITS]", "B1-S3"), "B1-S3\tB1\tS3\t26.590\t0.013\t0.000\t0.439\t0.000000");
    EXPECT_EQ(line_of(f, "[CONDUITS]", "S1-S3"), "S1-S3\tS1\tS3\t50.000\t0.013\t0.000\t0.150\t0.000000");
}

// A pipe in a pipe (two diameters at a segment's node): the engines carry
// the flow in the carrier, the smaller pipe, and the file names both
// pipes where each engine keeps an object's description (SWMM: the line
// before it; EPANET: after ";" on its line).
TEST_F(NetworkExport, APipeInAPipeCarriesItsFlowInTheCarrierAndNamesBoth) {
    network_samples::sewer();
    node(0, 0).fi = value_pair(200, 400);
    network_file f = swmm_network();
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    EXPECT_NE(f.text.find("\r\n;rura w rurze: przewodowa 200 mm, osłonowa 400 mm\r\n"_cp
                          "S1-S2\tS1\tS2\t40.000\t0.013\t0.000\t0.400\t0.003333\r\n"),
              std::string::npos)
        << f.text;
    EXPECT_EQ(line_of(f, "[XSECTIONS]", "S1-S2"), "S1-S2\tCIRCULAR\t0.200\t0\t0\t0");
    // Typed the other way round, 400/200: the pipe ordinate is the DN 400
    // casing's, whose axis the DN 200 carrier shares, so the carrier's
    // bottom lies (400 - 200) / 2000 = 0.10 higher at both ends: the
    // inlet 105.00 + 0.10 - 105.00 (S1) = 0.10, the outlet 104.60 + 0.10 -
    // 104.20 (S2's sump) = 0.50.
    node(0, 0).fi = value_pair(400, 200);
    f = swmm_network();
    EXPECT_EQ(line_of(f, "[CONDUITS]", "S1-S2"), "S1-S2\tS1\tS2\t40.000\t0.013\t0.100\t0.500\t0.003333");
    EXPECT_EQ(line_of(f, "[XSECTIONS]", "S1-S2"), "S1-S2\tCIRCULAR\t0.200\t0\t0\t0");

    network_samples::water();
    node(0, 0).fi = value_pair(160, 250);
    f = epanet_network();
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    EXPECT_EQ(line_of(f, "[PIPES]", "ZB-P1"),
              "ZB-P1\tZB\tP1\t50.000\t160.00\t0.1\t;rura w rurze: przewodowa 160 mm, osłonowa 250 mm"_cp);
}

// The shipped series: a plastic one names its SDR and lists outer
// diameters, so a pipe goes out at its bore, the outer diameter less twice
// the series' wall; concrete lists nominal sizes, which are its bores. The
// reservoir's head is the terrain and the height the export is told.
TEST_F(NetworkExport, PipesGoOutAtTheirBoresAndReservoirsAtTheHeadAsked) {
    auto shipped = [](const char* name, int id) {
        mat_rura_typosz s = read_object_series(folders().program_folder + "objects/rury/" + name);
        s.main.id = id;
        return s;
    };
    network_samples::water();
    model().project.pipe_series = {shipped("pe100_sdr17.hlo", 1)};
    model().profiles[0].main_typosz_id = 1;
    odswiez_idx_w_odc(65535, 65535);
    ASSERT_GE(node(0, 0).size_index, 0);
    network_file f = epanet_network();
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    // PE 100 SDR 17 160: 160 - 2 x 9.5 = 141; 110: 110 - 2 x 6.6 = 96.8;
    // the series' roughness "0,01" mm.
    EXPECT_EQ(line_of(f, "[PIPES]", "ZB-P1"), "ZB-P1\tZB\tP1\t50.000\t141.00\t0.01");
    EXPECT_EQ(line_of(f, "[PIPES]", "12-W1"), "12-W1\t12\tW1\t30.000\t96.80\t0.01");
    // The branch has no series and no material: its typed 90 stands, at
    // the export's roughness.
    EXPECT_EQ(line_of(f, "[PIPES]", "W1-2"), "W1-2\tW1\t2\t28.250\t90.00\t0.1");
    // The head: terrain 100.25 and 30 m, or the 12.5 m asked.
    EXPECT_EQ(line_of(f, "[RESERVOIRS]", "ZB"), "ZB\t130.25");
    EXPECT_EQ(line_of(epanet_network(12.5), "[RESERVOIRS]", "ZB"), "ZB\t112.75");

    network_samples::sewer();
    model().project.pipe_series = {shipped("beton_kanalizacyjne.hlo", 1), shipped("pvc_u_sn8.hlo", 2)};
    node(0, 0).fi = value_pair(300);
    node(0, 0).tidx = 1;
    model().profiles[1].main_typosz_id = 2;
    odswiez_idx_w_odc(65535, 65535);
    f = swmm_network();
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    // Concrete DN 300 (wall 50 outside it): 0.300; PVC-U SN 8 160: 160 - 2
    // x 4.7 = 150.6 mm, 0.151 m.
    EXPECT_EQ(line_of(f, "[XSECTIONS]", "S1-S2"), "S1-S2\tCIRCULAR\t0.300\t0\t0\t0");
    EXPECT_EQ(line_of(f, "[XSECTIONS]", "2.7-S3"), "2.7-S3\tCIRCULAR\t0.151\t0\t0\t0");
    EXPECT_EQ(line_of(f, "[XSECTIONS]", "B1-2.7"), "B1-2.7\tCIRCULAR\t0.151\t0\t0\t0");
}

// A pipe of no pipe series of the project takes its bore and roughness
// from the series the program ships for its material, where one lists its
// diameter; else it goes out at its typed diameter, at the roughness the
// export is told (0.05 mm here), and the window says so before writing.
// The walls are those of EN 12201-2 (PE), EN 1401-1 (PVC-U) and the
// makers' concrete and iron pipes, as the series files list them.
TEST_F(NetworkExport, PipesOfNoSeriesTakeTheBoreOfTheirMaterialsShippedSeries) {
    struct bore_case {
        std::string material;
        value_pair diameter;
        const char* line;  // ZB-P1's line after its length
        bool typed;        // the window lists the pipe at its typed diameter
    };
    const std::vector<bore_case> cases = {
        // PE 100 SDR 17 (wall 9.5) is thinner than SDR 11 (14.6): 160 - 2 x
        // 9.5 = 141.00.
        {"PE", value_pair(160), "141.00\t0.01", false},
        // The series named as the material: SDR 11, 160 - 2 x 14.6 = 130.80.
        {"PE 100 SDR 11", value_pair(160), "130.80\t0.01", false},
        // "pvc" is PVC-U, whose shipped series is a sewer pipe (SN 8, its
        // medium sewage): a water main takes no sewer series, and goes out
        // at its typed 110 (and the window says so).
        {"pvc", value_pair(110), "110.00\t0.05", true},
        // Ductile iron lists nominal sizes, about the bore: 150 stands, its
        // roughness 0.1 mm.
        {"żeliwo sferoidalne"_cp, value_pair(150), "150.00\t0.1", false},
        // The shipped concrete series is a sewer pipe too: a water main of
        // concrete DN 300 goes at its typed 300 (a sewer's would stand at
        // the series' nominal 300).
        {"beton", value_pair(300), "300.00\t0.05", true},
        // No PE series lists 165, no series is of steel, and a pipe with
        // no material has none: the typed diameter at the told 0.05.
        {"PE", value_pair(165), "165.00\t0.05", true},
        {"stal", value_pair(100), "100.00\t0.05", true},
        {"", value_pair(110), "110.00\t0.05", true},
        // A pipe in a pipe: the carrier, 110, whatever its material.
        {"PE", value_pair(110, 160), "110.00\t0.05", false},
    };
    for (const bore_case& c : cases) {
        network_samples::water();
        node(0, 0).mat = c.material;
        node(0, 0).fi = c.diameter;
        const network_file f = epanet_network(30, {}, 0.05);
        ASSERT_TRUE(f.problems.empty()) << c.material << ": " << f.problems.front();
        // The line without a pipe in a pipe's description.
        const std::string line = line_of(f, "[PIPES]", "ZB-P1");
        EXPECT_EQ(line.substr(0, line.find("\t;")), std::string("ZB-P1\tZB\tP1\t50.000\t") + c.line) << c.material;
        const epanet_assumptions assumed = epanet_assumed();
        const std::string typed_line = "Profil \"Magistrala\", odcinek \"ZB\" - \"P1\": średnica "_cp;
        const bool listed = std::any_of(assumed.lines.begin(), assumed.lines.end(),
                                        [&](const std::string& l) { return l.rfind(typed_line, 0) == 0; });
        EXPECT_EQ(listed, c.typed) << c.material;
    }
    // The file says which formula its roughness is of.
    EXPECT_NE(epanet_network().text.find("[OPTIONS]\r\nUNITS CMH\r\nHEADLOSS D-W\r\n"), std::string::npos);

    // The window's lines: the reservoir, the PE pipes by series, the rest
    // at their typed diameter. Main: ZB-P1 PE 160 and 12-W1 PE 110 (SDR
    // 17: 110 - 2 x 6.6 = 96.8); the branch's two pipes of no material.
    network_samples::water();
    for (std::size_t k = 0; k < 4; ++k) node(0, k).mat = "PE";
    const epanet_assumptions assumed = epanet_assumed();
    EXPECT_NE(assumed.note.find("\"Zbiornik wodny\""), std::string::npos) << assumed.note;
    EXPECT_EQ(
        assumed.lines,
        (std::vector<std::string>{
            "Zbiornik \"ZB\": rzędna terenu 100,25 m n.p.m. i wysokość ciśnienia nad terenem podana wyżej"_cp,
            "PE 160 mm: średnica wewnętrzna 141,0 mm, chropowatość 0,01 mm, z typoszeregu \"PE 100 SDR 17\" (odcinków: 1)"_cp,
            "PE 110 mm: średnica wewnętrzna 96,8 mm, chropowatość 0,01 mm, z typoszeregu \"PE 100 SDR 17\" (odcinków: 1)"_cp,
            "Profil \"Odgałęzienie\", odcinek \"W1\" - \"2\": średnica 90 mm, jak wpisana: rura nie ma typoszeregu ani materiału"_cp,
            "Profil \"Odgałęzienie\", odcinek \"2\" - \"3.12\": średnica 90 mm, jak wpisana: rura nie ma typoszeregu ani materiału"_cp,
        }));

    // SWMM likewise: the sewer sample's S1-S2 of PVC 200, SN 8 200 x 5.9:
    // 200 - 11.8 = 188.2 mm, 0.188 m. A sewer takes a pressure pipe's
    // series too: the rising main PS-S5 of PE 110, SDR 17, 110 - 2 x 6.6 =
    // 96.8 mm, 0.097 m.
    network_samples::sewer();
    node(0, 0).mat = "PVC";
    node(0, 3).mat = "PE";
    const network_file sewer = swmm_network();
    ASSERT_TRUE(sewer.problems.empty()) << sewer.problems.front();
    EXPECT_EQ(line_of(sewer, "[XSECTIONS]", "S1-S2"), "S1-S2\tCIRCULAR\t0.188\t0\t0\t0");
    EXPECT_EQ(line_of(sewer, "[XSECTIONS]", "PS-S5"), "PS-S5\tFORCE_MAIN\t0.097\t140\t0\t0");
    // The notes that go with the file name both bores and their series,
    // one segment each, and no longer those segments at a typed diameter.
    for (const std::string& said :
         {"PVC 200 mm: średnica wewnętrzna 188,2 mm z typoszeregu \"PVC-U SN 8 SDR 34\" (odcinków: 1)"_cp,
          "PE 110 mm: średnica wewnętrzna 96,8 mm z typoszeregu \"PE 100 SDR 17\" (odcinków: 1)"_cp})
        EXPECT_EQ(std::count(sewer.notes.begin(), sewer.notes.end(), said), 1) << said;
    for (const char* segment : {"\"S1\" - \"S2\"", "\"PS\" - \"S5\""})
        EXPECT_FALSE(std::any_of(sewer.notes.begin(), sewer.notes.end(), [&](const std::string& n) {
            return n.find(segment) != std::string::npos;
        })) << segment;
}

// Each reservoir's head is the water level of its object where the user
// gave one, else its terrain and the height the export is told; the window
// lists each with where its head comes from.
TEST_F(NetworkExport, EachReservoirTakesItsWaterLevel) {
    struct head_case {
        const char* what;
        const char* level;  // ZB's object variable text
        const char* head;
    };
    const std::vector<head_case> cases = {
        {"a level typed with the comma", "131,5|", "ZB\t131.5"},
        {"a level typed with the point", "128.25|", "ZB\t128.25"},
        // No level, or one that is no number: 100.25 + 30 = 130.25.
        {"no level", "", "ZB\t130.25"},
        {"a level that is no number", "wysoko|", "ZB\t130.25"},
    };
    for (const head_case& c : cases) {
        network_samples::water();
        node(0, 0).var = c.level;
        EXPECT_EQ(line_of(epanet_network(), "[RESERVOIRS]", "ZB"), c.head) << c.what;
    }
    // Two reservoirs at different levels: ZB at 131.50, and the branch's
    // unnamed first node 3.12 (terrain 95.10) a second one with none: 95.10
    // + 25 = 120.1.
    network_samples::water();
    node(0, 0).var = "131,5|";
    node(1, 0).obiekt = "zbiornikw";
    const network_file f = epanet_network(25);
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    EXPECT_EQ(line_of(f, "[RESERVOIRS]", "ZB"), "ZB\t131.5");
    EXPECT_EQ(line_of(f, "[RESERVOIRS]", "3.12"), "3.12\t120.1");
    const epanet_assumptions assumed = epanet_assumed();
    ASSERT_GE(assumed.lines.size(), 2u);
    EXPECT_EQ(assumed.lines[0], "Zbiornik \"ZB\": poziom zwierciadła wody 131,50 m n.p.m."_cp);
    EXPECT_EQ(assumed.lines[1],
              "Zbiornik \"3.12\": rzędna terenu 95,10 m n.p.m. i wysokość ciśnienia nad terenem podana wyżej"_cp);
}

// Nodes without plan coordinates stand where the scheme places them, and
// the scheme places a side sewer joined at an inner node of the main off
// the main: turned to the left, a second one at the same node to the
// right; a sewer continuing from the main's last node goes on straight.
TEST_F(NetworkExport, NodesWithoutPlanCoordinatesStandOffTheMainWhereTheSchemePlacesThem) {
    prog->show_main_window();       // the settings the scheme reads
    network_samples::surcharged();  // D1 - D2 - WYL, 50 m and 20 m
    network_samples::add_network_profile("Boczny A", 2, 'k', true,
                                         {{"D2", 0, 105, value_pair(103.5), 30, 200, 0, 0, ""},
                                          {"A1", 0, 105.2, value_pair(103.8), 0, 200, 1, 0, ""}});
    network_samples::add_network_profile("Boczny B", 3, 'k', false,
                                         {{"B1", 0, 105.2, value_pair(103.8), 30, 200, 1, 0, ""},
                                          {"D2", 0, 105, value_pair(103.5), 0, 200, 0, 0, ""}});
    network_samples::add_network_profile("Dalszy", 4, 'k', true,
                                         {{"WYL", 0, 104.5, value_pair(103), 25, 600, 0, 0, ""},
                                          {"W2", 0, 104.4, value_pair(102.9), 0, 600, 0, 0, ""}});
    for (odcinek& p : model().profiles) {
        p.length = p.nodes.back().odl - p.nodes.front().odl;
        for (wezel& w : p.nodes) w.wsplx = w.wsply = 0;
    }
    place_scheme(model());
    const double f = model().profiles[0].drawing_block;
    auto at = [&](uint16_t p, std::size_t k) {
        const wezel& w = node(p, k);
        return std::make_pair(w.drawn->scheme_x, w.drawn->scheme_y);
    };
    const auto d2 = at(0, 1);
    const auto wyl = at(0, 2);
    ASSERT_EQ(d2.second, wyl.second) << "the main runs along x";
    // Each step is the segment's whole length (a fresh configuration
    // shortens no segment): A1 and B1 30 m from D2, across the main; W2
    // 25 m on past WYL.
    EXPECT_DOUBLE_EQ(at(1, 1).first, d2.first);
    EXPECT_DOUBLE_EQ(at(1, 1).second, d2.second + 30 * f);
    EXPECT_DOUBLE_EQ(at(2, 0).first, d2.first);
    EXPECT_DOUBLE_EQ(at(2, 0).second, d2.second - 30 * f);
    EXPECT_DOUBLE_EQ(at(3, 1).first, wyl.first + 25 * f);
    EXPECT_DOUBLE_EQ(at(3, 1).second, wyl.second);
    // The file's coordinates are the scheme's places in metres: the
    // drawing units over f.
    const network_file file = swmm_network();
    ASSERT_TRUE(file.problems.empty()) << file.problems.front();
    char expected[96];
    std::snprintf(expected, sizeof expected, "A1\t%.3f\t%.3f", d2.first / f, d2.second / f + 30);
    EXPECT_EQ(line_of(file, "[COORDINATES]", "A1"), expected);
}

// Nodes with typed coordinates go out at them, to the millimetre, however
// the scheme is drawn; a node without them at its place on the scheme, in
// metres to the millimetre as well. D1 (5 500 000.1, 6 000 000.5) and D2 30 m east and 40 m north
// of it: 50 m apart, as typed. WYL has none: the scheme lays it off 20 m
// on along D1 -> D2 (3:4:5), at 30 + 0.6 x 20 = 42 m east and 40 + 0.8 x
// 20 = 56 m north of D1.
TEST_F(NetworkExport, NodesWithCoordinatesGoOutAtThem) {
    prog->show_main_window();
    network_samples::surcharged();
    odcinek& p = model().profiles[0];
    p.length = 70;
    node(0, 0).wsplx = 5500000.1;
    node(0, 0).wsply = 6000000.5;
    node(0, 1).wsplx = 5500030.1;
    node(0, 1).wsply = 6000040.5;
    place_scheme(model());
    const network_file file = swmm_network();
    ASSERT_TRUE(file.problems.empty()) << file.problems.front();
    EXPECT_EQ(line_of(file, "[COORDINATES]", "D1"), "D1\t5500000.100\t6000000.500");
    EXPECT_EQ(line_of(file, "[COORDINATES]", "D2"), "D2\t5500030.100\t6000040.500");
    // One format for both: the placed node to the millimetre too.
    EXPECT_EQ(line_of(file, "[COORDINATES]", "WYL"), "WYL\t5500042.100\t6000056.500");
}

TEST_F(NetworkExport, NothingToExport) {
    network_samples::water();
    for (odcinek& p : model().profiles) p.networktype = 'g';
    network_samples::add_network_profile("Pusty", 9, 'w', true, {});
    write_file(file(), "stary plik");
    std::vector<std::string> problems;
    EXPECT_FALSE(Form1->create_epa_water(file(), problems));
    EXPECT_TRUE(problems.empty());
    EXPECT_FALSE(Form1->create_epa_swmm(file(), problems));
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(read_file(file()), "stary plik");
}

}  // namespace
