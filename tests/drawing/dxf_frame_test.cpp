// The drawing file's frame: the handle pass, the layer names the file
// declares and uses, and the symbol blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "drawing/dxf_group_lines.h"
#include "drawing/dxf_groups.h"
#include "drawing/dxf_sections.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"

namespace {

// Writes each pair through the group sink, turning its code text into a number with stoi, so every
// code given here has to be a decimal integer; take() hands back the text written.
std::string file_of(const groups& g) {
    dxf_group_output out;
    for (const auto& [code, value] : g) out.group(std::stoi(code), value);
    return out.take();
}

// Handles are put in by the type group of an entity, not by any value that happens to contain a
// type word.
TEST(DxfFrame, HandlesFollowEachEntityGroupOnlyAndCountInHexadecimal) {
    // Values that merely contain a type word get no handle: a layer named
    // "LINE_1", a text "TEXT", an insert of an "ARC_" block.
    groups g = {{"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "LINE"},   {"8", "LINE_1"},   {"0", "TEXT"},
                {"1", "TEXT"},    {"8", "ARCS"},     {"0", "INSERT"}, {"2", "ARC_0_4_1"}};
    // The 200 circles carry the count of handles past 0xFF, so the hexadecimal rollover is
    // checked.
    for (int i = 0; i < 200; ++i) g.push_back({"0", "CIRCLE"});
    g.push_back({"0", "LAYER"});  // a table entry: no handle
    g.push_back({"0", "ENDSEC"});
    const groups out = groups_of(handler(file_of(g)));
    std::vector<std::string> handles;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i].first != "5") continue;
        ASSERT_GT(i, 0u);
        // Every handle group has to come right after a code 0 group, that is, straight after the
        // entity type it belongs to.
        EXPECT_EQ(out[i - 1].first, "0") << "a handle after a value of group " << out[i - 1].first;
        handles.push_back(out[i].second);
    }
    // SECTION, LAYER and ENDSEC are also code 0 groups but take no handle, leaving 3 + 200 = 203.
    ASSERT_EQ(handles.size(), 203u);  // LINE, TEXT, INSERT and the circles
    // Handles count from 0x65 = 101: the sixteenth is 101 + 15 = 116 = 0x74, and the 156th is 101
    // + 155 = 256 = 0x100.
    EXPECT_EQ(handles[0], "65");
    EXPECT_EQ(handles[15], "74");
    EXPECT_EQ(handles[155], "100");
    // One added group per handle and nothing else, so no group of the input was dropped or
    // doubled.
    EXPECT_EQ(out.size(), g.size() + 203);
}

// Codes padded with spaces are still read as code 0, yet the handle is written with the plain code
// 5; BLOCK, ARC and ENDBLK each take one, the layer group none.
TEST(DxfFrame, HandlesAfterPaddedCodesOfBendBlocks) {
    const std::string text = "  0\r\nBLOCK\r\n  8\r\nrura\r\n  0\r\nARC\r\n  0\r\nENDBLK\r\n";
    EXPECT_EQ(handler(text),
              "  0\r\nBLOCK\r\n5\r\n65\r\n  8\r\nrura\r\n  0\r\nARC\r\n5\r\n66\r\n  0\r\nENDBLK\r\n5\r\n67\r\n");
}

TEST(DxfFrame, LayerNamesAreDeclaredOnceAndEntitiesUseTheDeclaredSpelling) {
    struct row {
        std::string name;
        bool declared;
        std::string spelling;
    };
    const std::vector<row> rows = {
        {"Rury", true, "Rury"},
        {"RURY", false, "Rury"},
        {"Kanał"_cp, true, "Kanał"_cp},
        {"KANAŁ"_cp, false, "Kanał"_cp},  // the Polish letters fold too
        {"a<b>c/d\\e\"f:g;h?i*j|k=l`m", true, "a_b_c_d_e_f_g_h_i_j_k_l_m"},
        {"0", true, "0"},
    };
    layer_spellings layers;
    for (const row& r : rows) {
        EXPECT_EQ(layers.declare(r.name), r.declared) << r.name;
        EXPECT_EQ(layers.spelling(r.name), r.spelling) << r.name;
    }
    // Only the names for which declare returned true are listed, in the order they were declared.
    EXPECT_EQ(layers.declared(), (std::vector<std::string>{"Rury", "Kanał"_cp, "a_b_c_d_e_f_g_h_i_j_k_l_m", "0"}));
    // A name no row declares keeps its spelling, cleaned.
    EXPECT_EQ(layers.spelling("inna:warstwa"), "inna_warstwa");

    // Only the layer groups are respelled: the text value "rury" and the colour 8 pass through
    // unchanged.
    const std::string file = file_of({{"0", "LINE"},
                                      {"8", "rury"},
                                      {"62", "8"},
                                      {"0", "TEXT"},
                                      {"8", "a<b>c/d\\e\"f:g;h?i*j|k=l`m"},
                                      {"1", "rury"}});
    EXPECT_EQ(groups_of(finish_drawing_file(file, layers, false)), (groups{{"0", "LINE"},
                                                                           {"8", "Rury"},
                                                                           {"62", "8"},
                                                                           {"0", "TEXT"},
                                                                           {"8", "a_b_c_d_e_f_g_h_i_j_k_l_m"},
                                                                           {"1", "rury"}}));
}

// "\r\n" becomes two spaces and a lone "\r" or "\n" one space each, so the value keeps its length;
// an empty value still writes its empty line.
TEST(DxfFrame, AValueNeverBreaksItsLine) {
    dxf_group_output out;
    out.group(1, "dwie\r\nlinie\rtrzy\nkoniec");
    out.group(4, "");
    EXPECT_EQ(out.bytes(), "1\r\ndwie  linie trzy koniec\r\n4\r\n\r\n");
}

// The x of every point group (10, 11) of a block.
std::vector<double> xs_of(const groups& g) {
    std::vector<double> xs;
    for (const auto& [code, value] : g)
        if (code == "10" || code == "11") xs.push_back(std::stod(value));
    return xs;
}

// Compares within 1e-9, since the wall positions are given here only to four decimals.
bool has_x(const std::vector<double>& xs, double x) {
    for (double v : xs)
        if (std::abs(v - x) < 1e-9) return true;
    return false;
}

TEST(DxfFrame, SymbolBlocksAreCompleteAndFitHowTheSheetsInsertThem) {
    struct kind_case {
        std::string kind;
        std::string block;
        double min_x, max_x;
        std::vector<double> walls;
    };
    const std::vector<kind_case> cases = {
        {"kol", "KOLIZJA", -1, 1, {}},
        {"slrr", "SLRR", -16, 16, {-16, 16}},
        {"slrbou", "SLRBOU", -16, 16, {-16, 16}},
        {"slrcolv", "SLRCOLV", -52.8386, 15.3881, {-52.8386, -20.8386, -16.6119, 15.3881}},
        {"piezo", "PIEZO", 22.2522, 42.2522, {22.2522, 42.2522}},
    };
    for (const kind_case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The block text has no final line break, so "\r\n" is added before parsing to let the
        // last value end its line.
        const std::string text = obiekty(c.kind);
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.back(), '\n');
        const groups g = groups_of(text + "\r\n");
        ASSERT_GE(g.size(), 4u);
        EXPECT_EQ(g.front(), (std::pair<std::string, std::string>{"0", "BLOCK"}));
        EXPECT_EQ(g.back(), (std::pair<std::string, std::string>{"0", "ENDBLK"}));
        // Every child is on layer 0 with colour 0, and the block's name group 2 appears exactly
        // once.
        int names = 0;
        for (std::size_t i = 0; i < g.size(); ++i) {
            if (g[i].first == "8") {
                EXPECT_EQ(g[i].second, "0");
            }
            if (g[i].first == "62") {
                EXPECT_EQ(g[i].second, "0") << "children take the insert's colour";
            }
            if (g[i].first == "2") {
                EXPECT_EQ(g[i].second, c.block);
                ++names;
            }
        }
        EXPECT_EQ(names, 1);
        const std::vector<double> xs = xs_of(g);
        double lo = 1e9, hi = -1e9;
        for (std::size_t i = 0; i < g.size(); ++i) {
            // For KOLIZJA only the circle's radius is checked, so its x range is left out below.
            if (g[i].first == "40" && c.kind == "kol") {
                EXPECT_EQ(g[i].second, "1");
            }  // the circle's radius
        }
        for (double x : xs) {
            // The base point x of 0 lies outside PIEZO's range of 22.2522 to 42.2522, so counting
            // it would make lo 0 rather than 22.2522.
            if (x == 0 && (c.kind == "slrcolv" || c.kind == "piezo")) continue;  // the block's base point
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        if (c.kind != "kol") {
            EXPECT_DOUBLE_EQ(lo, c.min_x);
            EXPECT_DOUBLE_EQ(hi, c.max_x);
        }
        // Each wall has to appear as the x of some point, not merely fall inside the range.
        for (double w : c.walls) EXPECT_TRUE(has_x(xs, w)) << w;
    }
    // The bodies end where the extension rings start (40.5 cm above the
    // base point, 151.5 cm for the collecting well) and reach down to where
    // the node's line stops; nothing of a ring or cap is left above.
    for (const char* kind : {"slrr", "slrbou", "piezo"}) {
        // The largest y of any point group, 20 or 21, has to be exactly 40.5.
        const groups g = groups_of(obiekty(kind) + "\r\n");
        double top = -1e9;
        for (const auto& [code, value] : g)
            if (code == "20" || code == "21") top = std::max(top, std::stod(value));
        EXPECT_DOUBLE_EQ(top, 40.5) << kind;
    }
    // The search takes in the line breaks around the value, so a longer number that merely starts
    // with -1.9633 does not match.
    EXPECT_NE(obiekty("slrr").find("\r\n20\r\n-1.9633\r\n"), std::string::npos);
    EXPECT_NE(obiekty("slrbou").find("\r\n20\r\n-1.9633\r\n"), std::string::npos);
    EXPECT_NE(obiekty("slrcolv").find("\r\n20\r\n-1.3157\r\n"), std::string::npos);
    EXPECT_NE(obiekty("slrcolv").find("\r\n21\r\n151.5\r\n"), std::string::npos);
    // The piezometer's block contains no circle at all.
    EXPECT_EQ(obiekty("piezo").find("CIRCLE"), std::string::npos);
}

}  // namespace
