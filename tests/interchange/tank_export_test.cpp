// A tank the library has no element for stands with its outlet at one
// place, its own segment 0 m long: the SWMM file takes the two as one
// junction under the tank's name, the pipe on from the outlet starting at
// it, while any other segment of no length still keeps the file from being
// written. A tank with sizes is a storage node drained by an orifice, not a
// pipe. The engine runs the same networks (tools/network_export_sample.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/epanet_export.h"
#include "forms/rys1.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/tank_network.h"

namespace {

class TankExport : public ProgramTest {
protected:
    TankExport() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        decimal_separator = '.';
        folders().documents_folder = home.file("");
    }
    // The SWMM file as File > Export writes it; empty when none was.
    std::string exported() {
        const std::string path = home.file("zbiornik.inp");
        DeleteFile(path);
        ui().choose_file(path, 2);
        user::choose_menu(Form1->mi_Export);
        return FileExists(path) ? read_file(path) : std::string();
    }
    // The EPANET file as File > Export writes it, its window confirmed as it
    // opens; empty when none was.
    std::string exported_water() {
        const std::string path = home.file("zbiornik_water.inp");
        DeleteFile(path);
        ui().choose_file(path, 1);
        ui().on_modal("TtEpanetExport", [](TForm&) { user::click(tEpanetExport->b_OK); });
        user::choose_menu(Form1->mi_Export);
        return FileExists(path) ? read_file(path) : std::string();
    }
    // The id the file would give the tank's outlet: no name, so the
    // profile's number, a point and its own number.
    static std::string outlet_id() {
        for (const wezel& w : model().profiles[0].nodes)
            if (w.wez.empty()) return "1." + std::to_string(w.id);
        return {};
    }
};

// The lines of a section of the file, without its head and comments.
std::vector<std::string> section(const std::string& text, const std::string& head) {
    std::vector<std::string> out;
    bool inside = false;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        if (!line.empty() && line[0] == '[') inside = line == head;
        else if (inside && !line.empty() && line[0] != ';') out.push_back(line);
    }
    return out;
}

// The drain S1 - S2 - S3 - W of support/tank_network.h with the tank at
// S2, its table in the flow's order and from the outlet up. By hand:
//  - S2 is one junction with the tank's outlet, at the lowest of their
//    levels, min(99.90, 99.70) = 99.70, 101.80 - 99.70 = 2.10 deep; S1 at
//    100.20, 102.00 - 100.20 = 1.80 deep; S3 at 99.50, 2.10 deep;
//  - three conduits, 30 + 20 + 25 = 75 m, the table's whole length:
//    S1-S2 entering S2 99.90 - 99.70 = 0.20 over its bottom, S2-S3 leaving
//    it at its bottom, 99.70 - 99.70 = 0;
//  - the flows summed down the drain: 3.6 / 3600 = 0.001000 m3/s from S1,
//    (3.6 + 1.8) / 3600 = 0.001500 from S2, (3.6 + 1.8 + 1.8) / 3600 =
//    0.002000 from S3; S2's own 1.8 / 3600 = 0.000500 m3/s as its inflow;
//  - the outlet's id in no line.
TEST_F(TankExport, ATankWithoutLengthIsOneJunctionWithItsOutlet) {
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "table in the flow's order" : "table from the outlet up");
        tank_network::storm_drain_with_a_tank(ui(), forward);
        ASSERT_EQ(model().profiles[0].nodes.size(), 5u);
        const std::string outlet = outlet_id();
        ASSERT_FALSE(outlet.empty());

        const std::string text = exported();
        ASSERT_FALSE(text.empty()) << (ui().boxes.empty() ? std::string() : cp1250_to_utf8(ui().boxes.back().text));
        // The junctions in the table's order, the conduits in the flow's.
        std::vector<std::string> junctions = section(text, "[JUNCTIONS]");
        std::sort(junctions.begin(), junctions.end());
        EXPECT_EQ(junctions, (std::vector<std::string>{"S1\t100.200\t1.800\t0\t0\t0", "S2\t99.700\t2.100\t0\t0\t0",
                                                       "S3\t99.500\t2.100\t0\t0\t0"}))
            << text;
        EXPECT_EQ(section(text, "[OUTFALLS]"), std::vector<std::string>{"W\t99.250\tFREE"});
        EXPECT_EQ(section(text, "[CONDUITS]"),
                  (std::vector<std::string>{"S1-S2\tS1\tS2\t30.000\t0.013\t0.000\t0.200\t0.001000",
                                            "S2-S3\tS2\tS3\t20.000\t0.013\t0.000\t0.000\t0.001500",
                                            "S3-W\tS3\tW\t25.000\t0.013\t0.000\t0.000\t0.002000"}));
        EXPECT_EQ(section(text, "[XSECTIONS]").size(), 3u);
        EXPECT_EQ(section(text, "[COORDINATES]").size(), 4u);
        const std::vector<std::string> dwf = section(text, "[DWF]");
        EXPECT_NE(std::find(dwf.begin(), dwf.end(), "S2\tFLOW\t0.000500"), dwf.end()) << text;
        EXPECT_EQ(dwf.size(), 3u);
        EXPECT_EQ(text.find(outlet + "\t"), std::string::npos) << outlet << "\n" << text;
        EXPECT_EQ(text.find("-" + outlet), std::string::npos) << outlet << "\n" << text;
    }
}

// A segment of no length that is not a tank's still refuses the file: the
// pipe from the tank's outlet to S3 made 0 m long (named from the tank's
// node, whose junction it leaves), and a pipe of the drain elsewhere.
TEST_F(TankExport, AnyOtherSegmentWithoutLengthStillRefusesTheFile) {
    struct refusal {
        const char* what;
        const char* node;  // the node whose segment on is made 0 m long ("" the outlet)
        const char* named;
    };
    const refusal cases[] = {
        {"the pipe on from the tank's outlet", "", "\"S2\" - \"S3\""},
        {"a pipe after the tank", "S3", "\"S3\" - \"W\""},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.what);
        tank_network::storm_drain_with_a_tank(ui(), true);
        for (wezel& w : model().profiles[0].nodes)
            if (w.wez == c.node) w.dlug = 0;
        const std::string path = home.file("odmowa.inp");
        write_file(path, "stary plik");
        std::vector<std::string> problems;
        EXPECT_FALSE(Form1->create_epa_swmm(path, problems));
        EXPECT_EQ(read_file(path), "stary plik");
        std::string all;
        for (const std::string& p : problems) all += p + "\n";
        EXPECT_NE(all.find(c.named), std::string::npos) << all;
        EXPECT_NE(all.find("długość odcinka nie jest większa od 0"_cp), std::string::npos) << all;
    }
}

// The library's septic tank EPURBLOC 2000 l at P2 of the sewer of
// support/tank_network.h (1.80 x 1.10 m, inlet 1.20 and outlet 1.15 m over
// its bottom; P2 at ground 150.75, invert 150.04). By hand:
//  - the storage node P2: its bottom 150.04 - 1.20 = 148.84, its depth up
//    to the ground 150.75 - 148.84 = 1.91, full at the start to its outlet
//    149.99 - 148.84 = 1.15 (the outlet lies the tank's fall, 1.20 - 1.15 =
//    0.05 m, under its inlet: 150.04 - 0.05 = 149.99); a box of 1.80 by
//    1.10 m (no side slope), no surcharge, no evaporation;
//  - the tank's own segment, from P2 to its outlet (P2's old node, id 2 of
//    profile 1, unnamed: "1.2"), an orifice at its side 1.15 m over the
//    bottom, no conduit: 0.65, no flap gate;
//  - the conduits, the table's pipes only, 6 + 4 + 12 = 22 m: P1-P2
//    entering the tank 150.04 - 148.84 = 1.20 over its bottom, 1.2-P3 and
//    P3-P4 at their nodes' bottoms; each carrying P1's 3.6 m3/h = 0.001000
//    m3/s;
//  - the outlet junction 1.2 at 149.99, its ground on the straight from the
//    tank's 150.75 (chainage 6.00) to P3's 150.70 (11.80) at 7.80: 150.75 -
//    0.05 x 1.80 / 5.80 = 150.7345, 150.734 - 149.990 = 0.744 deep;
//  - the orifice and the pipes 150.6 mm across, PVC 160's bore from the
//    shipped PVC-U SN 8 (160 - 2 x 4.7), 0.151 m to the millimetre; the
//    pipes the export names with the file are the three of the table.
TEST_F(TankExport, ASizedTankIsAStorageNodeDrainedByAnOrificeNotAPipe) {
    tank_network::sewer_with_a_septic_tank(ui());
    ASSERT_EQ(model().profiles[0].nodes.size(), 5u);
    ASSERT_EQ(outlet_id(), "1.2");
    ASSERT_EQ(model().profiles[0].nodes[1].obiekt, "osadnik");

    ui().boxes.clear();
    const std::string text = exported();
    ASSERT_FALSE(text.empty()) << (ui().boxes.empty() ? std::string() : cp1250_to_utf8(ui().boxes.back().text));
    EXPECT_EQ(section(text, "[STORAGE]"),
              std::vector<std::string>{"P2\t148.840\t1.910\t1.150\tPYRAMIDAL\t1.800\t1.100\t0\t0\t0"})
        << text;
    EXPECT_EQ(section(text, "[ORIFICES]"), std::vector<std::string>{"P2-1.2\tP2\t1.2\tSIDE\t1.150\t0.65\tNO\t0"});
    EXPECT_EQ(section(text, "[CONDUITS]"),
              (std::vector<std::string>{"P1-P2\tP1\tP2\t6.000\t0.013\t0.000\t1.200\t0.001000",
                                        "1.2-P3\t1.2\tP3\t4.000\t0.013\t0.000\t0.000\t0.001000",
                                        "P3-P4\tP3\tP4\t12.000\t0.013\t0.000\t0.000\t0.001000"}));
    std::vector<std::string> junctions = section(text, "[JUNCTIONS]");
    std::sort(junctions.begin(), junctions.end());
    EXPECT_EQ(junctions, (std::vector<std::string>{"1.2\t149.990\t0.744\t0\t0\t0", "P1\t150.100\t0.700\t0\t0\t0",
                                                   "P3\t149.900\t0.800\t0\t0\t0"}));
    EXPECT_EQ(section(text, "[OUTFALLS]"), std::vector<std::string>{"P4\t149.780\tFREE"});
    std::vector<std::string> xsections = section(text, "[XSECTIONS]");
    std::sort(xsections.begin(), xsections.end());
    EXPECT_EQ(xsections,
              (std::vector<std::string>{"1.2-P3\tCIRCULAR\t0.151\t0\t0\t0", "P1-P2\tCIRCULAR\t0.151\t0\t0\t0",
                                        "P2-1.2\tCIRCULAR\t0.151\t0\t0\t0", "P3-P4\tCIRCULAR\t0.151\t0\t0\t0"}));
    // The note of the pipes whose bore a shipped series gives counts the
    // three pipes, not the tank.
    ASSERT_FALSE(ui().boxes.empty());
    const std::string note = ui().boxes.back().text;
    EXPECT_NE(note.find("(odcinków: 3)"_cp), std::string::npos) << cp1250_to_utf8(note);
    EXPECT_EQ(note.find("(odcinków: 4)"_cp), std::string::npos) << cp1250_to_utf8(note);
}

// The water main of support/tank_network.h with a rainwater tank of no
// length at W2: the EPANET file takes the tank and its outlet as one
// junction too. By hand:
//  - the reservoir W1 at its ground and the export's 30 m: 120 + 30 = 150;
//  - the junction W2 at the tank node's ground 110.000, taking the water
//    typed at both nodes: the tank's 0 and its outlet's (W2's old node)
//    1.8 m3/h = 1.80; W3 at 105.000 taking 3.60;
//  - the pipes W1-W2 of 50 m and W2-W3 (from the outlet on, leaving the
//    tank's node) of 40 m, 90 m in all as the table's, each at its typed
//    110 mm (no material, so no series) and the export's 0.1 mm;
//  - the outlet's id in no line.
TEST_F(TankExport, ATankWithoutLengthIsOneJunctionOfTheWaterMainToo) {
    tank_network::water_main_with_a_tank(ui());
    ASSERT_EQ(model().profiles[0].nodes.size(), 4u);
    const std::string outlet = outlet_id();
    ASSERT_EQ(outlet, "1.2");

    const std::string text = exported_water();
    ASSERT_FALSE(text.empty()) << (ui().boxes.empty() ? std::string() : cp1250_to_utf8(ui().boxes.back().text));
    EXPECT_EQ(section(text, "[RESERVOIRS]"), std::vector<std::string>{"W1\t150"}) << text;
    EXPECT_EQ(section(text, "[JUNCTIONS]"), (std::vector<std::string>{"W2\t110.000\t1.80", "W3\t105.000\t3.60"}));
    EXPECT_EQ(section(text, "[PIPES]"),
              (std::vector<std::string>{"W1-W2\tW1\tW2\t50.000\t110.00\t0.1", "W2-W3\tW2\tW3\t40.000\t110.00\t0.1"}));
    EXPECT_EQ(section(text, "[COORDINATES]").size(), 3u);
    EXPECT_EQ(text.find(outlet + "\t"), std::string::npos) << text;
    EXPECT_EQ(text.find("-" + outlet), std::string::npos) << text;
}

}  // namespace
