// The texts of the network scheme stand clear of each other: the
// rectangles of the written TEXTs (as the extents measure them, shrunk by
// a twentieth of their height so that texts that only touch do not count)
// scanned pair by pair on the sample schemes; the segment descriptions
// cross no mark, tick or casing outline, and a node's label stands clear
// of its sump's circle.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/clearance_map.h"
#include "drawing/dxf_extents.h"
#include "drawing/scheme_sheet.h"
#include "drawing/profile_sheet_support.h"
#include "support/sample_project.h"
#include "support/scheme_sample_projects.h"

namespace schemesamples {

using namespace profile_sheet_test;

namespace {

struct text_box {
    std::string text;
    std::array<point3, 4> corners;
};

double number_or(const entity& e, const std::string& code, double otherwise) {
    return e.has(code) ? e.number(code) : otherwise;
}

std::vector<text_box> text_boxes(const std::vector<entity>& all) {
    std::vector<text_box> out;
    for (const entity& e : all) {
        if (e.type != "TEXT" || e.value("1").empty()) continue;
        const point3 insertion{e.number("10"), e.number("20"), 0};
        const point3 alignment = e.has("11") ? point3{e.number("11"), e.number("21"), 0} : insertion;
        const double h = e.number("40");
        const auto corners = text_corners(e.value("1"), insertion, alignment, h, number_or(e, "41", 1),
                                          number_or(e, "50", 0), static_cast<int>(number_or(e, "72", 0)));
        out.push_back({e.value("1"), grown(corners, -0.05 * h)});
    }
    return out;
}

// The pairs of texts that overlap, as "a / b".
std::vector<std::string> overlapping(const std::vector<entity>& all) {
    const std::vector<text_box> boxes = text_boxes(all);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (polygons_touch(boxes[i].corners.data(), 4, boxes[j].corners.data(), 4))
                out.push_back(boxes[i].text + " / " + boxes[j].text);
    return out;
}

}  // namespace

class SchemeTexts : public SheetTest {
protected:
    // The segments described as a fresh installation describes them.
    SchemeTexts() {
        decimal_separator = ',';
        Form1->cb_SectionDescription->SetText("@_td_srednica mm L=@_td_dlugosc m i=@_td_spadek@_td_spadek_jednostka");
    }

    std::vector<entity> draw_scheme() {
        Form1->tb_PreviewScheme->SetDown(true);
        return draw();
    }

    // The lines of a layer.
    // The lines of every layer but the pipe's: the marks' ticks, the
    // casings' outlines, the symbols.
    static std::vector<entity> lines_off(const std::vector<entity>& all, const std::string& layer) {
        std::vector<entity> out;
        for (const entity& e : all)
            if (e.type == "LINE" && e.value("8") != layer) out.push_back(e);
        return out;
    }
};

TEST_F(SchemeTexts, NoTextOfTheSampleSchemesOverlapsAnother) {
    water_network();
    EXPECT_EQ(overlapping(draw_scheme()), std::vector<std::string>{}) << "water network";
    bedding_profile();
    EXPECT_EQ(overlapping(draw_scheme()), std::vector<std::string>{}) << "sewer with bedding";
    common_settings();
    make_sample_project_with_mark_and_sump();
    EXPECT_EQ(overlapping(draw_scheme()), std::vector<std::string>{}) << "sample project";
}

TEST_F(SchemeTexts, SegmentDescriptionsCrossNoMarkTickOrCasingOutline) {
    for (const auto make : {+[] { water_network(); }, +[] { bedding_profile(); }}) {
        make();
        const std::vector<entity> all = draw_scheme();
        const std::vector<entity> lines = lines_off(all, settings().line_defs.at(element_rura).layer);
        ASSERT_FALSE(lines.empty());
        int descriptions = 0;
        for (const text_box& t : text_boxes(all)) {
            if (t.text.find(" L=") == std::string::npos) continue;
            ++descriptions;
            for (const entity& l : lines) {
                const point3 ends[2] = {{l.number("10"), l.number("20"), 0}, {l.number("11"), l.number("21"), 0}};
                EXPECT_FALSE(polygons_touch(t.corners.data(), 4, ends, 2))
                    << t.text << " crosses the line " << ends[0].x << "," << ends[0].y << " - " << ends[1].x << ","
                    << ends[1].y;
            }
        }
        EXPECT_GE(descriptions, 3);
    }
}

// A node's label and a section mark's name cross no line: not the pipes
// (those leaving the node obliquely included), nor a casing's outline or
// another mark. The short rules between a label's lines (0.7 m) are the
// label's own.
TEST_F(SchemeTexts, NodeLabelsAndSectionNamesCrossNoPipeOrCasingLine) {
    for (const auto make : {+[] { water_network(); }, +[] { bedding_profile(); }}) {
        make();
        const std::vector<entity> all = draw_scheme();
        const double u = drawing().units_per_metre;
        std::vector<std::array<point3, 2>> lines;
        for (const entity& l : all) {
            if (l.type != "LINE") continue;
            const point3 a{l.number("10"), l.number("20"), 0};
            const point3 b{l.number("11"), l.number("21"), 0};
            if (a.y == b.y && std::fabs(std::fabs(b.x - a.x) - 0.7 * u) < 1e-6) continue;
            lines.push_back({a, b});
        }
        int checked = 0;
        for (const text_box& t : text_boxes(all)) {
            const bool label = t.text.rfind("Węzeł"_cp, 0) == 0 || t.text.rfind("Studnia", 0) == 0 ||
                               t.text == "sieć wodociągowa"_cp || t.text.rfind("Przekrój"_cp, 0) == 0;
            if (!label) continue;
            ++checked;
            for (const auto& l : lines)
                EXPECT_FALSE(polygons_touch(t.corners.data(), 4, l.data(), 2))
                    << t.text << " crosses the line " << l[0].x << "," << l[0].y << " - " << l[1].x << "," << l[1].y;
        }
        EXPECT_GE(checked, 4);
    }
}

TEST_F(SchemeTexts, ANodesLabelStandsClearOfItsSumpsCircle) {
    bedding_profile();
    const std::vector<entity> all = draw_scheme();
    // S1's project sump: the largest circle about its node.
    const wezel& s1 = model().profiles.at(0).nodes.at(0);
    double radius = 0;
    for (const entity& e : all)
        if (e.type == "CIRCLE" && near(e.number("10"), s1.drawn->scheme_x) && near(e.number("20"), s1.drawn->scheme_y))
            radius = std::max(radius, e.number("40"));
    ASSERT_GT(radius, 0);
    const std::vector<text_box> boxes = text_boxes(all);
    bool labelled = false;
    for (const text_box& t : boxes) {
        if (t.text != "Studnia S1") continue;
        labelled = true;
        clearance_map sump;
        sump.add_disc({s1.drawn->scheme_x, s1.drawn->scheme_y, 0}, radius, clear_of_symbols);
        EXPECT_EQ(sump.hits(t.corners, clear_of_symbols), 0) << "the label is cut by the circle of radius " << radius;
    }
    EXPECT_TRUE(labelled);
}

// What was not entered is left out of a segment's description, with the
// word that goes with it; a level segment with its ordinates keeps its
// slope.
TEST_F(SchemeTexts, ASegmentsDescriptionLeavesOutWhatWasNotEntered) {
    const std::string fresh = "@_td_srednica mm L=@_td_dlugosc m i=@_td_spadek@_td_spadek_jednostka";
    const std::string with_material = "@_td_material @_td_srednica mm L=@_td_dlugosc m";
    const double e = model().empty_value;
    struct Case {
        const char* what;
        const std::string& pattern;
        double diameter;
        const char* material;
        double bottom_here;
        double bottom_next;
        const char* expected;
    };
    const Case cases[] = {
        {"all entered", fresh, 200, "PVC", 100.2, 100.0,
         "@_td_srednica mm L=@_td_dlugosc m i=@_td_spadek@_td_spadek_jednostka"},
        {"nothing but lengths", fresh, 0, "", 0, 0, "L=@_td_dlugosc m"},
        {"no diameter", fresh, 0, "", 100.2, 100.0, "L=@_td_dlugosc m i=@_td_spadek@_td_spadek_jednostka"},
        {"empty ordinates", fresh, 160, "", e, e, "@_td_srednica mm L=@_td_dlugosc m"},
        {"a level pipe", fresh, 160, "", 100.0, 100.0,
         "@_td_srednica mm L=@_td_dlugosc m i=@_td_spadek@_td_spadek_jednostka"},
        {"no material", with_material, 200, "", 0, 0, "@_td_srednica mm L=@_td_dlugosc m"},
        {"material only", with_material, 0, "PVC", 0, 0, "@_td_material L=@_td_dlugosc m"},
    };
    for (const Case& c : cases) {
        wezel w;
        wezel next;
        w.fi = value_pair(c.diameter);
        w.mat = c.material;
        w.dno = value_pair(c.bottom_here);
        next.dno = value_pair(c.bottom_next);
        EXPECT_EQ(entered_description_pattern(c.pattern, w, &next, e), c.expected) << c.what;
    }

    // A network drawn without diameters or materials writes no "0 mm".
    water_network();
    for (odcinek& p : model().profiles)
        for (wezel& w : p.nodes) {
            w.fi = value_pair(0);
            w.mat.clear();
        }
    int described = 0;
    for (const text_box& t : text_boxes(draw_scheme())) {
        if (t.text.find("L=") == std::string::npos) continue;
        ++described;
        EXPECT_EQ(t.text.find("0 mm"), std::string::npos) << t.text;
    }
    EXPECT_GE(described, 3);
}

// The segment texts waiting for the annotations come back in the order they
// came, each with its own points, side, slide, text and style (numbers bit
// for bit), across several blocks, around a text longer than a block and
// with more styles than a new text is compared with; a text added while
// they are taken waits for the next time.
TEST(WaitingSegmentTexts, ComeBackInTheirOrderWithTheirOwnStyles) {
    // Ten styles in five pairs: pair j on the layer "style j" (the last
    // pair's name 20 characters longer), height 1 + j / 4; in each pair the
    // first has the near offset +0 and the second -0, so that the two
    // differ only in a zero's sign.
    std::vector<tekst> styles(10);
    for (int k = 0; k < 10; ++k) {
        const int j = k / 2;
        styles[k].layer = "style " + std::to_string(j) + (j == 4 ? std::string(20, 'x') : "");
        styles[k].height = 1 + j / 4.0;
        styles[k].near_offset = k % 2 ? -0.0 : 0.0;
        styles[k].far_offset = 0.75;
    }
    // Text i: "segment i" written i % 7 times; style (i / 3) % 10, so that
    // runs of three share a style and after the ninth style the first comes
    // back; text 1000 is 300,000 characters long, over a block's 262,144
    // bytes. About 6,000 x (72 + 40) bytes: three blocks or more.
    const auto text_of = [](int i) {
        if (i == 1000) return std::string(300000, 'L');
        std::string t;
        for (int r = 0; r < i % 7; ++r) t += "segment " + std::to_string(i);
        return t;
    };
    constexpr int count = 6000;
    waiting_segment_texts waiting;
    for (int i = 0; i < count; ++i) {
        tekst style = styles[static_cast<std::size_t>(i / 3 % 10)];
        style.text = text_of(i);
        waiting.add({1.0 * i, -1.0 * i, 0.5}, {i + 0.25, 1e9, -0.0}, i % 2, style, i / 3.0);
    }
    EXPECT_EQ(waiting.size(), 6000u);

    int taken = 0;
    waiting.take_each([&](const point3& from, const point3& to, int side, const tekst& style, double slide) {
        const int i = taken++;
        const tekst& own = styles[static_cast<std::size_t>(i / 3 % 10)];
        ASSERT_EQ(style.text, text_of(i)) << i;
        EXPECT_EQ(style.layer, own.layer) << i;
        EXPECT_EQ(style.height, own.height) << i;
        EXPECT_EQ(std::signbit(style.near_offset), i / 3 % 10 % 2 == 1) << i;
        EXPECT_EQ(style.far_offset, 0.75) << i;
        EXPECT_EQ(from.x, 1.0 * i) << i;
        EXPECT_EQ(from.y, -1.0 * i) << i;
        EXPECT_EQ(from.z, 0.5) << i;
        EXPECT_EQ(to.x, i + 0.25) << i;
        EXPECT_EQ(to.y, 1e9) << i;
        EXPECT_TRUE(std::signbit(to.z)) << i;
        EXPECT_EQ(side, i % 2) << i;
        EXPECT_EQ(slide, i / 3.0) << i;
        if (i == 0) {
            tekst later = styles[3];
            later.text = "later";
            waiting.add({7, 8, 0}, {9, 10, 0}, 1, later, 2.5);
        }
    });
    EXPECT_EQ(taken, count);

    // Only the text added meanwhile waits now.
    ASSERT_EQ(waiting.size(), 1u);
    std::vector<std::string> again;
    waiting.take_each([&](const point3& from, const point3&, int side, const tekst& style, double slide) {
        again.push_back(style.text + " " + style.layer + " " + std::to_string(side) + " " + std::to_string(from.x) +
                        " " + std::to_string(slide));
    });
    // styles[3]: the second of pair 1, on the layer "style 1".
    EXPECT_EQ(again, std::vector<std::string>{"later style 1 1 7.000000 2.500000"});
    EXPECT_TRUE(waiting.empty());
}

}  // namespace schemesamples
