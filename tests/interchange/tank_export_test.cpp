// A tank the library has no element for stands with its outlet at one
// place, its own segment 0 m long: the SWMM file takes the two as one
// junction under the tank's name, the pipe on from the outlet starting at
// it, while any other segment of no length still keeps the file from being
// written. The engine runs the same drain (tools/network_export_sample.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

}  // namespace
