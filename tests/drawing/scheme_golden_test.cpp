// The network scheme and the trench cross-section of the hand-made sample
// projects (tests/support/scheme_sample_projects.h), a few coordinates of
// each worked out by hand and compared with the written file. Millimetres:
// U = 1000; the scheme at 1:100 (f = 1000), the section at 1:10
// (f = Fy = 10000); T = 20 m, G = 15.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawing/dxf_writer.h"
#include "drawing/profile_sheet.h"
#include "drawing/profile_sheet_support.h"
#include "files/title_block.h"
#include "model/objects.h"
#include "model/sumps.h"
#include "model/terrain.h"
#include "support/scheme_sample_projects.h"

namespace schemesamples {

using namespace profile_sheet_test;

class SchemeGolden : public SheetTest {
protected:
    SchemeGolden() { decimal_separator = ','; }

    std::vector<entity> draw_scheme() {
        Form1->tb_PreviewScheme->SetDown(true);
        return draw();
    }
    std::vector<entity> draw_section(int mark) {
        choose_mark(mark);
        Form1->tb_PreviewCrossSection->SetDown(true);
        return draw();
    }

    // The circles centred at (x, y) on a layer.
    static int circles_at(const std::vector<entity>& all, const std::string& layer, double x, double y) {
        int n = 0;
        for (const entity& e : all)
            if (e.type == "CIRCLE" && e.value("8") == layer && near(e.number("10"), x) && near(e.number("20"), y)) ++n;
        return n;
    }
    static const wezel& node(std::size_t p, std::size_t n) { return model().profiles.at(p).nodes.at(n); }
    // The base line of the section: the title block's boxes' height in
    // pixels at 25 to the metre, plus 3 m (the sheet origin is 0).
    static double base_line() { return (last_busy("max_b") - last_busy("min_t")) / 25.0 * 1000 + 3 * 1000; }
};

// What the hand working below rests on: the lengths, deflections, depths
// and widths entered survive the drawing's recalculation, and the sheets'
// factors are the ones assumed.
TEST_F(SchemeGolden, TheSampleProjectsKeepWhatTheWorkingAssumes) {
    water_network();
    draw_scheme();
    EXPECT_EQ(drawing().units_per_metre, 1000);
    EXPECT_EQ(settings().trim_length, 20);
    EXPECT_EQ(settings().profile_gap, 15);
    const double lengths[] = {35, 20, 12};
    for (std::size_t n = 0; n < 3; ++n) EXPECT_DOUBLE_EQ(node(0, n).dlug, lengths[n]) << n;
    EXPECT_EQ(node(0, 1).kat, 30);
    EXPECT_EQ(node(0, 2).kat, -90);
    EXPECT_DOUBLE_EQ(node(2, 0).dlug, 10);
    EXPECT_DOUBLE_EQ(node(2, 1).dlug, 8);
    EXPECT_DOUBLE_EQ(node(3, 0).dlug, 25);
    for (const odcinek& p : model().profiles) EXPECT_EQ(p.drawing_block, 1000) << p.idp;

    bedding_profile();
    draw_section(1);
    EXPECT_EQ(drawing().y_factor, 10000);
    EXPECT_EQ(model().profiles[0].drawing_block, 10000);
    EXPECT_EQ(node(0, 1).szer.s1, 1.2);
    EXPECT_EQ(node(0, 1).szer.s2, 0.8);
    EXPECT_NEAR(node(0, 1).zag.s1, 2.0, 1e-9);
    EXPECT_NEAR(node(0, 1).zag.s2, 2.0, 1e-9);
    EXPECT_NEAR(rzedna_terenu(0, 40), 100.6, 1e-9);
    EXPECT_NEAR(rzedna_terenu_proj(0, 40), 101.6, 1e-9);
    bottom_ordinate b;
    rzedna_dna(0, b, 40);
    EXPECT_EQ(b.segment, 1);
    EXPECT_NEAR(b.ordinate, 98.6, 1e-9);
    // The sump's sheet and mark 1-1 find the sump of S1: its inlet list
    // names profile id 1, node id 1 first.
    const std::vector<std::string> inlets = split_links(model().project.sumps.at(0).inlet_nodes);
    ASSERT_FALSE(inlets.empty());
    EXPECT_EQ(inlets[0], "1|1");
    EXPECT_EQ(znajdz_obiekt(0, 0), 0);
}

// Waits for draw_scheme (the walk and the segment line's caller).
//
// Profile 0 is placed first (most nodes), from (startX, startY) = (0, 0)
// at startAngle 0, as its node 0 and node 1 share their (zero) plan
// coordinates. The step is min(length, T) x f:
//   H1 (0, 0), d 0; step 20 (35 > T)          -> H2 (20000, 0)
//   H2: d = 0 - 30 = -30; step 20 (exactly T)  -> H3 (20000 + 20000 cos 30, 20000 sin -30)
//                                               = (37320.50807569, -10000)
//   H3: d = -30 - (-90) = 60; step 12          -> H4 (37320.50807569 + 6000, -10000 + 12000 sin 60)
//                                               = (43320.50807569, 392.30484541)
// Profile 1 joins by its first node H2 (profile 0's list is the longest,
// 4 entries): it starts at H2's point with d = -30 + startAngle -90 =
// -120 and B1 = (20000 + 15000 cos -120, 15000 sin -120) = (12500,
// -12990.38105677).
// Profile 2 joins by its last node H3: walked backwards from H3's point
// with d = 60 + startAngle 180 = 240; the backward step at node n is node
// n - 1's length: C2 = H3 + 8000 (cos 240, sin 240) = (33320.50807569,
// -16928.20323028), C1 = C2 + 10000 (cos 240, sin 240) = (28320.50807569,
// -25588.45726812).
// Profile 3 ("k") is not joined by its node H4: G x U / 10 + maxX =
// 1500 + 43320.50807569 = 44820.50807569, y 0, d 0.
// Every node with a next node in its walk and no object gets a circle at
// its point in element 1: H2 and H3 twice (both profiles meeting there),
// none at the walks' last nodes H4, B1, C1 (profile 2 ends at its first
// node) and K2.
//
// The 35 m and 25 m segments are drawn 20 m long with a break: g = (T/2 -
// 0.2) f = 9800 from each end, M1 = S1 + 9800 along, M2 = S2 - 9800
// along; each tick runs through its point across the pipe, from K = the
// point 0.14 f = 140 back towards the piece, rotated by +-90 degrees: on a
// run along +x the ticks are (x, -140)-(x, 140) at x = 9800 and 10200 on
// profile 0, 44820.50807569 + 9800 and + 10200 on profile 3.
// The scheme's file streams into its temporary file while it is drawn:
// written out, it is the whole drawing with its handles (or without); drawn
// and not written out, the old file stays and no temporary file is left.
TEST_F(SchemeGolden, TheFileStreamedWhileDrawnIsTheWholeDrawing) {
    water_network();
    draw_scheme();
    const std::string folder = ExtractFilePath(file());
    const auto temporary_files = [&folder] {
        int n = 0;
        for (const std::string& name : list_folder(folder, "*", false, ListKind::Both))
            if (is_temp_file_name(name)) ++n;
        return n;
    };
    for (const bool handles : {true, false}) {
        SCOPED_TRACE(handles);
        settings().add_entity_handles = handles;
        write_file(file(), "stary");
        {
            DXF_Writer w(file());
            profile_sheet_state sheet;
            write_sheet(w, chosen_sheet(), {}, sheet);
            EXPECT_EQ(read_file(file()), "stary");
            w.write_out();
            EXPECT_EQ(read_file(file()), handles ? w.out().text_with_handles() : w.out().bytes());
            // The handles are there to be put in.
            EXPECT_NE(w.out().text_with_handles(), w.out().bytes());
        }
        EXPECT_EQ(temporary_files(), 0);
        write_file(file(), "stary");
        {
            DXF_Writer w(file());
            profile_sheet_state sheet;
            write_sheet(w, chosen_sheet(), {}, sheet);
        }
        EXPECT_EQ(read_file(file()), "stary");
        EXPECT_EQ(temporary_files(), 0);
    }
    settings().add_entity_handles = false;
}

TEST_F(SchemeGolden, JoinedNodesAndBreakTicks) {
    water_network();
    const std::vector<entity> e = draw_scheme();
    const std::string rura = pipe_layer();
    struct point_case {
        std::size_t profile, node;
        double x, y;
        int circles;  // node circles at the point: one per walk leaving the node
    };
    const point_case points[] = {
        {0, 0, 0, 0, 1},
        {0, 1, 20000, 0, 2},
        {0, 2, 37320.50807569, -10000, 2},
        {0, 3, 43320.50807569, 392.30484541, 0},
        {1, 0, 20000, 0, 2},
        {1, 1, 12500, -12990.38105677, 0},
        {2, 2, 37320.50807569, -10000, 2},
        {2, 1, 33320.50807569, -16928.20323028, 1},
        {2, 0, 28320.50807569, -25588.45726812, 0},
        {3, 0, 44820.50807569, 0, 1},
        {3, 1, 64820.50807569, 0, 0},
    };
    for (const point_case& c : points) {
        SCOPED_TRACE(std::to_string(c.profile) + "/" + std::to_string(c.node));
        EXPECT_NEAR(node(c.profile, c.node).drawn->scheme_x, c.x, 1e-6);
        EXPECT_NEAR(node(c.profile, c.node).drawn->scheme_y, c.y, 1e-6);
        EXPECT_EQ(circles_at(e, rura, c.x, c.y), c.circles);
    }
    EXPECT_EQ(node(1, 0).drawn->scheme_direction, -120);
    EXPECT_EQ(node(2, 2).drawn->scheme_direction, 240);
    EXPECT_EQ(model().profiles[1].scheme_mark, 1);
    EXPECT_EQ(model().profiles[2].scheme_mark, -1);
    for (double x : {9800.0, 10200.0, 44820.50807569 + 9800, 44820.50807569 + 10200}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(line_between(e, x, -140, x, 140));
    }
    // The 20 m segment H2-H3 is drawn whole: no tick where its break would
    // stand, 9800 from either end along -30 degrees (9800 cos 30 =
    // 8487.04895709, 9800 sin 30 = 4900).
    const double centres[][2] = {{20000 + 8487.04895709, -4900}, {37320.50807569 - 8487.04895709, -10000 + 4900}};
    for (const entity& l : e) {
        if (l.type != "LINE" || l.value("8") == rura) continue;
        for (const auto& c : centres)
            EXPECT_FALSE(std::fabs((l.number("10") + l.number("11")) / 2 - c[0]) < 1e-3 &&
                         std::fabs((l.number("20") + l.number("21")) / 2 - c[1]) < 1e-3)
                << "a tick on the segment of exactly T";
    }
}

// Waits for build_cross_section and finish_cross_section.
//
// Mark 2-2 stands 10 m after S2 (chainage 40) in the plain trench of
// S2-R1: Z = 100.6, Y = 101.6 (design 1.0 m higher), B = 98.6. N0 = N =
// S2: w = 0.8 (its second width), wmin 0.8, wmax 1.2, sigma +1; bedding
// p = 0.15, so T = 2.0 + 0.15 = 2.15. xc = -7 U = -7000; y0 the base
// line. The layers from the bottom: bedding 0.15, sidefill 0.2 + 0.3 =
// 0.5, subsoil Z - B - 0.2 - 0.3 = 1.5, then the terrain lines; the walls
// of a layer run from its bottom at half width 0.4 + 0.2 h / T to its top
// at 0.4 + 0.2 (h + t) / T (h the thickness below it):
//   bedding  h 0     -> 0.15: x = xc -+ 4000 at y0, xc -+ (0.4 + 0.03/2.15) f at y0 + 1500
//                     = -11000 / -3000 ; -11139.53488372 / -2860.46511628
//   subsoil  h 0.65  -> 2.15: x = xc -+ (0.4 + 0.13/2.15) f at y0 + 6500 = -11604.65116279 / -2395.34883721,
//                     at depth T (y0 + 21500) the full 1.2: xc -+ 6000 = -13000 / -1000.
// The pipe stands on the bedding (y0 + 0.15 Fy = y0 + 1500); its KOLIZJA
// insert at (xc, y0 + 1500 + 200/2000 Fy) = (-7000, y0 + 2500), scaled
// f 200/2000 = 1000 and Fy 200/2000 = 1000.
// The width dimension 0.8 U under the base line from xc - 0.4 f: the line
// (-11000, y0 - 800)-(-3000, y0 - 800) and its text "0,80".
TEST_F(SchemeGolden, TrenchWallsPipeAndWidthDimension) {
    bedding_profile();
    const std::vector<entity> e = draw_section(1);
    const double y0 = base_line();
    struct wall_case {
        double x1, y1, x2, y2;
    };
    const wall_case walls[] = {
        {-11000, y0, -11139.53488372093, y0 + 1500},
        {-3000, y0, -2860.46511627907, y0 + 1500},
        {-11604.651162790698, y0 + 6500, -13000, y0 + 21500},
        {-2395.348837209302, y0 + 6500, -1000, y0 + 21500},
    };
    for (const wall_case& w : walls) {
        SCOPED_TRACE(std::to_string(w.x1) + " " + std::to_string(w.y1));
        EXPECT_TRUE(line_between(e, w.x1, w.y1, w.x2, w.y2));
    }
    // The pipe: a circle at its diameter (the two factors agree), no
    // crossing symbol.
    int pipes = 0;
    for (const entity& i : e) {
        EXPECT_FALSE(i.type == "INSERT" && i.value("2") == "KOLIZJA");
        if (i.type != "CIRCLE" || std::fabs(i.number("10") + 7000) > 1e-6) continue;
        ++pipes;
        EXPECT_NEAR(i.number("20"), y0 + 2500, 1e-6);
        EXPECT_NEAR(i.number("40"), 1000, 1e-9);
    }
    EXPECT_EQ(pipes, 1);
    EXPECT_TRUE(line_between(e, -11000, y0 - 800, -3000, y0 - 800));
    EXPECT_FALSE(texts(e, "0,80").empty());
}

// Waits for build_cross_section and finish_cross_section.
//
// The sump S1 (D 1000, wall 1000 tenths of a millimetre = 0.1 m) cut by
// its own sheet and by mark 1-1, 0.3 m after its node (0.3 - 1.0/2 =
// -0.2: inside the wall): a chamber section, whose width is the sump's
// outer width w = 1000/1000 + 2 x 1000/10000 = 1.2 and whose width
// dimension stands a wall lower, yb = y0 - 0.8 U - 0.1 Fy = y0 - 800 -
// 1000, from xc - 0.6 f = -13000 to -13000 + 1.2 f = -1000, text "1,20".
TEST_F(SchemeGolden, ChamberSectionIsTheSumpsOuterWidthAWallLower) {
    for (const bool sump_sheet : {true, false}) {
        SCOPED_TRACE(sump_sheet ? "sump sheet" : "mark 1-1");
        bedding_profile();
        std::vector<entity> e;
        if (sump_sheet) {
            Form1->tb_PreviewSump->Tag = 100;
            Form1->tb_PreviewSump->SetDown(true);
            e = draw();
        } else {
            e = draw_section(0);
        }
        const double y0 = base_line();
        EXPECT_TRUE(line_between(e, -13000, y0 - 1800, -1000, y0 - 1800));
        EXPECT_FALSE(texts(e, "1,20").empty());
    }
}

}  // namespace schemesamples
