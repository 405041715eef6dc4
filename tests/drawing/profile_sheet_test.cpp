// The profile sheet's own marks as the drawing command writes them: the
// chainage axis, the datum and its text, the scale marks, the name flag
// and the ruler, the title columns of several profiles, the legend, the
// datum shown in the profile panel; and seeded random projects that must
// come out as files our reader takes back whole.
//
// No row of the table is shown unless a test says so: the table is then 0
// high, the axis lies 0.6 m under y = 0 and its figures 0.4 m under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "drawing/dxf_groups.h"
#include "drawing/dxf_reader.h"
#include "drawing/dxf_writer.h"
#include "drawing/profile_sheet_support.h"
#include "drawing/sheet_runs.h"
#include "model/messages.h"
#include "platform/cp1250.h"
#include "platform/grids.h"
#include "support/child_process.h"
#include "support/xorshift.h"

namespace {

using namespace profile_sheet_test;

bool starts_with(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }

std::vector<entity> level_texts(const std::vector<entity>& e) {
    std::vector<entity> out;
    for (const entity& x : e)
        if (x.type == "TEXT" && starts_with(x.value("1"), "poziom por.")) out.push_back(x);
    return out;
}

class ProfileSheet : public SheetTest {
protected:
    ProfileSheet() { decimal_separator = ','; }
    // A later profile's axis unit stands in its own title column, as the
    // first's: 0.05 m in from the column's left border (T = 6 m), on the
    // axis line.
    static void expect_unit_in_title_column(const std::vector<entity>& e, const std::string& unit, double x) {
        EXPECT_EQ(texts(e, unit).size(), 1u);
        EXPECT_TRUE(text_at(e, unit, x - 5950, -600));
    }
    static uint16_t flat(const std::string& name, uint16_t id, std::initializer_list<double> chainages,
                         double terrain = 102, double pipe = 100) {
        const uint16_t p = line(name, id, chainages);
        for (wezel& w : model().profiles[p].nodes) {
            w.ter = w.ter_used = value_pair(terrain);
            w.dno = value_pair(pipe);
            w.fi = value_pair(200);
        }
        return p;
    }
};

// ---- the chainage axis ----

TEST_F(ProfileSheet, AutomaticUnitNamesEveryProfilesStepAlike) {
    flat("P1", 1, {0, 250});
    flat("P2", 2, {0, 250});
    const std::vector<entity> e = draw();
    // Step 100 m: the start as a figure with decimals, whole hectometres,
    // the remainder with a plus sign. A chainage c stands at c x 200.
    EXPECT_TRUE(text_at(e, "Hektometr", -5950, -600));
    EXPECT_TRUE(text_at(e, "0,00", 0, -400));
    EXPECT_TRUE(text_at(e, "1", 20000, -400));
    EXPECT_TRUE(text_at(e, "2", 40000, -400));
    EXPECT_TRUE(text_at(e, "+0,50", 50000, -400));
    EXPECT_TRUE(line_between(e, 20000, -600, 20000, -400));
    EXPECT_TRUE(line_between(e, 50000, -600, 50000, -400));
    EXPECT_TRUE(line_between(e, 0, -600, 50000, -600));
    // The second profile starts one gap (15 mm of paper) and its own title
    // column (6 m) after the first: 50000 + 1500 + 6000.
    const double x2 = model().profiles[1].sheet_x;
    EXPECT_DOUBLE_EQ(x2, 57500);
    // The second names its hectometres in the same word, in its own title
    // column: two texts "Hektometr", one a profile, and no "[hm]".
    EXPECT_TRUE(text_at(e, "Hektometr", x2 - 5950, -600));
    EXPECT_TRUE(text_at(e, "+0,50", x2 + 50000, -400));
    EXPECT_EQ(texts(e, "Hektometr").size(), 2u);
    EXPECT_TRUE(texts(e, "[hm]").empty());
}

// The end of the axis reads as the chainage it stands for and stays clear
// of the last whole step's figure; a later profile counted in another unit
// names it clear of its first figure. Hectometres at 1:500 (a chainage c at
// c x 200), the figures 0.19 m high (190 units).
TEST_F(ProfileSheet, TheAxisEndIsExactAndClearOfTheFiguresBeforeIt) {
    topcje->cb_Distance->SetItemIndex(2);
    struct end_case {
        double length;
        std::vector<std::string> present, absent;
        std::string end;
    };
    const std::vector<end_case> cases = {
        // 601.50 m: 1.50 m past 600 is 0,015 hm (three decimals; "+0,01"
        // would say 1 m). Its text would cover the "6" 0.30 m of the
        // layout before it (x 120000 and 120300): the "6" gives way, its
        // tick stays, and the end names the whole chainage.
        {601.5, {"0,00", "1", "5"}, {"6", "+0,01", "+0,015"}, "6,015"},
        // 650.50 m: 50.50 m past 600, 0,505 hm, far from the "6".
        {650.5, {"5", "6"}, {"6,505"}, "+0,505"},
        // 650 m: two decimals say it exactly.
        {650, {"6"}, {"+0,500"}, "+0,50"},
    };
    for (const end_case& c : cases) {
        SCOPED_TRACE(c.end);
        model().profiles.clear();
        flat("P1", 1, {0, c.length});
        const std::vector<entity> e = draw();
        for (const std::string& t : c.present) EXPECT_EQ(texts(e, t).size(), 1u) << t;
        for (const std::string& t : c.absent) EXPECT_TRUE(texts(e, t).empty()) << t;
        EXPECT_TRUE(text_at(e, c.end, c.length * 200, -400));
        EXPECT_TRUE(line_between(e, 120000, -600, 120000, -400)) << "the tick of 600 m";
    }

    // A profile of 601.50 m in hectometres beside one of 90 m in
    // decametres: the second's unit stands in its own title column, named
    // in words as the first's is.
    topcje->cb_Distance->SetItemIndex(4);
    model().profiles.clear();
    flat("P1", 1, {0, 601.5});
    flat("P2", 2, {0, 90});
    const std::vector<entity> e = draw();
    const double x2 = model().profiles[1].sheet_x;
    EXPECT_TRUE(text_at(e, "6,015", 601.5 * 200, -400));
    expect_unit_in_title_column(e, "Dekametr", x2);
    EXPECT_TRUE(text_at(e, "Hektometr", -5950, -600));
}

TEST_F(ProfileSheet, AxisStepsByTheChosenUnit) {
    struct axis_case {
        int unit;  // item of the unit list
        std::vector<double> chainages;
        std::vector<std::string> present;
        std::vector<std::string> absent;
        std::string title;
    };
    const std::vector<axis_case> cases = {
        // A start on a whole step: the whole steps begin one step after it.
        {2, {100, 250}, {"1,00", "2", "+0,50"}, {"1", "3"}, "Hektometr"},
        // A start before 0 counts towards 0.
        {2, {-150, 120}, {"-1,50", "-1", "0", "1", "+0,20"}, {"-2", "2"}, "Hektometr"},
        // Whole metres stop after 1999, the remainder is taken from there.
        // At 1:500 a metre is 200 units: the "1" would cover the "0,00"
        // and gives way to it (its tick stays).
        {0, {0, 2500}, {"0,00", "5", "1999", "+501,00"}, {"1", "2000"}, "Metr"},
        // Kilometres on a shorter profile: no whole step, only the remainder.
        {3, {0, 400}, {"0,00", "+0,40"}, {"1"}, "Kilometr"},
    };
    for (const axis_case& c : cases) {
        SCOPED_TRACE(c.title + " " + IntToStr(static_cast<int>(c.chainages[0])));
        model().profiles.clear();
        const uint16_t p = line("P", 1, {c.chainages[0], c.chainages[1]});
        for (wezel& w : model().profiles[p].nodes) {
            w.ter = w.ter_used = value_pair(102);
            w.dno = value_pair(100);
        }
        topcje->cb_Distance->SetItemIndex(c.unit);
        const std::vector<entity> e = draw();
        for (const std::string& t : c.present) EXPECT_EQ(texts(e, t).size(), 1u) << t;
        for (const std::string& t : c.absent) EXPECT_TRUE(texts(e, t).empty()) << t;
        EXPECT_TRUE(text_at(e, c.title, -5950, -600));
        // The first figure at the first node, the remainder at the last.
        EXPECT_TRUE(text_at(e, c.present[0], 0, -400));
        EXPECT_TRUE(text_at(e, c.present.back(), (c.chainages[1] - c.chainages[0]) * 200, -400));
    }
}

TEST_F(ProfileSheet, WithoutTheOptionThereIsNoAxis) {
    flat("P1", 1, {0, 250});
    topcje->l_Distance->SetChecked(false);
    const std::vector<entity> e = draw();
    EXPECT_TRUE(texts(e, "Hektometr").empty());
    EXPECT_TRUE(texts(e, "0,00").empty());
    EXPECT_FALSE(line_between(e, 0, -600, 50000, -600));
}

// ---- the datum ----

TEST_F(ProfileSheet, DatumFollowsTheChosenLineInBothRoundingModes) {
    struct datum_case {
        int dependency;
        bool own;
        double expected;
    };
    // Terrain down to 103.4, design terrain to 104.9, pipe to 100.9; 6 m under.
    const std::vector<datum_case> cases = {{0, false, 97}, {1, false, 99}, {2, false, 95}, {0, true, 90.5}};
    for (const bool euro : {false, true}) {
        for (const datum_case& c : cases) {
            SCOPED_TRACE(IntToStr(c.dependency) + (c.own ? " own" : "") + (euro ? " euro" : ""));
            model().profiles.clear();
            const uint16_t p = line("P", 1, {0, 50});
            const double terrain[] = {104, 103.4}, design[] = {105.2, 104.9}, pipe[] = {101.3, 100.9};
            for (std::size_t i = 0; i < 2; ++i) {
                wezel& w = model().profiles[p].nodes[i];
                w.ter = w.ter_used = value_pair(terrain[i]);
                w.terp = w.terp_used = value_pair(design[i]);
                w.dno = value_pair(pipe[i]);
            }
            model().profiles[p].poziom = c.own;
            model().profiles[p].poziom_wart = 90.5;
            settings().aod_dependency = static_cast<uint8_t>(c.dependency);
            settings().aod_distance_from = 6;
            euro_rounding = euro;
            const std::vector<entity> e = draw();
            EXPECT_EQ(model().profiles[p].datum, c.expected);
            EXPECT_EQ(texts(e, "poziom por. " + Format("%f", {c.expected}) + " m n.p.m.").size(), 1u);
        }
    }
}

TEST_F(ProfileSheet, ThePanelShowsTheDatumOfTheSelectedProfileWithoutAChange) {
    flat("P1", 1, {0, 50}, 103.4);
    flat("P2", 2, {0, 50}, 110.2);
    Form1->tabs_odswiez(1);
    set_project_modified(false);
    draw();
    EXPECT_EQ(Form1->e_CompareLevel->Text(), "104,00");
    // Shown, not entered: nothing marks the project or rounds an own level.
    EXPECT_FALSE(model().project_modified);
    EXPECT_EQ(model().profiles[1].datum, 104);
    EXPECT_FALSE(model().profiles[1].poziom);
}

// Where each profile says its datum. Written across the title column with
// "ppt" where the whole title column stands (before the first profile, and
// before every one with "Kolumna tytułowa przed każdym profilem"), else
// standing up over the profile's own table; "nie oznaczaj..." leaves out a
// later profile's datum equal to the first's where no whole title column
// stands before it, so with a column before every profile it leaves nothing
// out.
TEST_F(ProfileSheet, ComparisonLevelTextOfEveryProfileOverItsOwnTable) {
    struct level_case {
        bool every;
        bool ppt;
        bool dont_mark;
        double second_terrain;  // 102: the first's datum (96), 105: 99
        int first;              // rotation of the first's text
        int second;             // of the second's, -1 for none
    };
    const std::vector<level_case> cases = {
        {false, true, false, 102, 0, 90},  {false, false, false, 102, 90, 90}, {false, true, true, 102, 0, -1},
        {false, false, true, 102, 90, -1}, {false, false, true, 105, 90, 90},  {false, true, true, 105, 0, 90},
        {true, true, false, 102, 0, 0},    {true, false, false, 102, 90, 90},  {true, true, true, 102, 0, 0},
        {true, false, true, 102, 90, 90},
    };
    for (const level_case& c : cases) {
        SCOPED_TRACE(IntToStr(&c - cases.data()));
        model().profiles.clear();
        flat("P1", 1, {0, 50});
        flat("P2", 2, {0, 50}, c.second_terrain);
        topcje->cb_TitleColumnBeforeEveryProfile->SetChecked(c.every);
        topcje->cb_ppt->SetChecked(c.ppt);
        topcje->cb_DontMarkTheSameAOD->SetChecked(c.dont_mark);
        const std::vector<entity> e = draw();
        const double x2 = model().profiles[1].sheet_x;
        std::vector<entity> found = level_texts(e);
        int first = -1, second = -1;
        for (const entity& t : found) (t.number("10") < x2 - 6000 ? first : second) = static_cast<int>(t.number("50"));
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(found.size(), c.second < 0 ? 1u : 2u);
    }
    topcje->cb_TitleColumnBeforeEveryProfile->SetChecked(false);
    // The vertical texts and their leaders, each over its own table, left
    // of its first node (Fx 200: 0.05 x Fx = 10).
    model().profiles.clear();
    flat("P1", 1, {0, 50});
    flat("P2", 2, {0, 50});
    topcje->cb_ppt->SetChecked(false);
    topcje->cb_DontMarkTheSameAOD->SetChecked(false);
    const std::vector<entity> e = draw();
    const double x2 = model().profiles[1].sheet_x;
    for (const double x : {0.0, x2}) {
        EXPECT_TRUE(text_at(e, "poziom por. 96,00 m n.p.m.", x - 630, 200));
        EXPECT_TRUE(line_between(e, x, 0, x - 620, 200));
        EXPECT_TRUE(line_between(e, x - 620, 200, x - 620, 4400));
    }
}

// ---- scale marks ----

TEST_F(ProfileSheet, ScaleMarksWhenScalesDifferOrAsked) {
    const std::string vertical = topcje->sag_DrawingProperties->Cells(0, 2) + ": 1:100";
    const std::string horizontal = topcje->sag_DrawingProperties->Cells(0, 1);
    flat("P1", 1, {0, 50});
    flat("P2", 2, {0, 50});
    // Equal scales and the option off: nothing.
    topcje->cb_MarkScaleBelowProfile->SetChecked(false);
    std::vector<entity> e = draw();
    EXPECT_TRUE(texts(e, vertical).empty());
    // The second profile on its own scale 1:250.
    model().profiles[1].pskala = true;
    model().profiles[1].pskalax = 250;
    e = draw();
    const double x2 = model().profiles[1].sheet_x;
    EXPECT_TRUE(text_at(e, vertical, -5950, -1200));
    EXPECT_TRUE(text_at(e, horizontal + ": 1:500", 100, -1200));
    EXPECT_TRUE(text_at(e, horizontal + ": 1:250", x2 + 100, -1200));
    // The vertical scale, one for the sheet, in the whole title column: the
    // first profile's, and every profile's with the option.
    EXPECT_EQ(texts(e, vertical).size(), 1u);
    topcje->cb_TitleColumnBeforeEveryProfile->SetChecked(true);
    e = draw();
    EXPECT_TRUE(text_at(e, vertical, -5950, -1200));
    EXPECT_TRUE(text_at(e, vertical, x2 - 5950, -1200));
    EXPECT_EQ(texts(e, vertical).size(), 2u);
    // The bracket under each profile, 0.8 m under the table with the axis.
    EXPECT_TRUE(line_between(e, 0, -800, 0, -1300));
    EXPECT_TRUE(line_between(e, 0, -1300, 2200, -1300));
    EXPECT_TRUE(line_between(e, x2, -1300, x2 + 2200, -1300));
    // The scale bar for 1:500: one metre of the layout stands for 5 m.
    EXPECT_EQ(texts(e, "5m").size(), 1u);
    // Node scales: the caption says the table holds them; no bar.
    model().profiles[1].pskala = false;
    topcje->cb_MarkScaleBelowProfile->SetChecked(true);
    topcje->l_Distance->SetChecked(false);
    model().profiles[0].nodes[0].scale = 400;
    e = draw();
    // The node scales bring the scale row (0.7 m) into the table by
    // themselves; the caption stands 0.4 m and the bracket 0 m under it.
    EXPECT_TRUE(text_at(e, horizontal + " " + lang_text("MostUsedValues", "muv_AsInTable", "jak w tabeli"), 100,
                        -1100));
    EXPECT_TRUE(line_between(e, 0, -700, 0, -1200));
}

// ---- the name flag and the ruler ----

TEST_F(ProfileSheet, RulerOnlyWithRoomAboveTheDatumAndAtEachNewDatum) {
    topcje->cb_ProfilesNames->SetChecked(true);
    // An own level above the terrain: N is negative, no tick and no figure.
    const uint16_t p = flat("P1", 1, {0, 50}, 102);
    model().profiles[p].poziom = true;
    model().profiles[p].poziom_wart = 105;
    std::vector<entity> e = draw();
    EXPECT_TRUE(texts(e, "106").empty());
    EXPECT_FALSE(line_between(e, -6000, 1000, -5600, 1000));
    // The name flag stands at N = -20 tenths: -2 m.
    EXPECT_TRUE(text_at(e, "P1", 320, -1950));

    // Two profiles: the second gets a ruler of its own only when its datum
    // differs, in its own title column (T = 6 m).
    model().profiles.clear();
    flat("P1", 1, {0, 50}, 102);
    flat("P2", 2, {0, 50}, 102);
    e = draw();
    EXPECT_EQ(texts(e, "97").size(), 1u);
    flat("P3", 3, {0, 50}, 104);
    e = draw();
    const double x3 = model().profiles[2].sheet_x;
    EXPECT_EQ(texts(e, "105").size(), 1u);
    EXPECT_TRUE(text_at(e, "99", x3 - 6000 + 120, 1050));
    EXPECT_TRUE(line_between(e, x3 - 6000, 1000, x3 - 5600, 1000));
    // The second profile carries the first's name height.
    EXPECT_TRUE(text_at(e, "P2", model().profiles[1].sheet_x + 320, 7050));
    EXPECT_TRUE(text_at(e, "P3", x3 + 320, 7050));
    // Without the option no ruler at all.
    topcje->cb_VerticalRuler->SetChecked(false);
    e = draw();
    EXPECT_TRUE(texts(e, "97").empty());
    EXPECT_TRUE(texts(e, "105").empty());
}

TEST_F(ProfileSheet, TheRulerStopsAtItsMostTicksWithAWarningWithinTheDrawingsBudget) {
    // A terrain of 1e9 m: ten billion ticks once, more than any budget. A
    // lost decimal point (10050 for 100.50) gave 99,570 ticks. Both stop
    // at 2000 m above the datum now, each with its warning.
    const char* const expected =
        "Profil: P1: podziałka pionowa sięga tylko 2000 m ponad poziom porównawczy; "_cp
        "sprawdź rzędne terenu"_cp;
    for (const double far : {1e9, 10050.0}) {
        model().profiles.clear();
        const uint16_t p = flat("P1", 1, {0, 50, 100}, 101);
        model().profiles[p].nodes[1].ter = model().profiles[p].nodes[1].ter_used = value_pair(far);
        set_drawing_budget(16u << 20);
        const std::vector<entity> e = draw();
        set_drawing_budget(0);
        // The datum is 95 (101 - 6): figures from 96 to 2095.
        EXPECT_EQ(texts(e, "2095").size(), 1u) << far;
        EXPECT_TRUE(texts(e, "2096").empty()) << far;
        EXPECT_TRUE(line_between(e, -6000, 2000 * 1000, -5600, 2000 * 1000)) << far;
        std::vector<error_spec> cut;
        for (const error_spec& w : model().warnings)
            if (w.kind == 'h') cut.push_back(w);
        ASSERT_EQ(cut.size(), 1u) << far;
        EXPECT_EQ(cut[0].title, "podziałka skrócona"_cp);
        EXPECT_EQ(cut[0].message, expected);
        EXPECT_EQ(cut[0].first, p);
        EXPECT_EQ(cut[0].second, 1);  // the node of the highest terrain
    }
}

TEST_F(ProfileSheet, TheRulerReachesAMetreAboveTheProfilesOwnLinesAtMost) {
    // The second profile, in a title column of its own with a datum of its
    // own (98: its terrain 104 less 6), takes its own name height: 7 m
    // (104 - 98 + 1), not the first one's (a terrain of 150 m), and its
    // ruler reaches its own lines' top, 104 m, and a metre more.
    topcje->cb_ProfilesNames->SetChecked(true);
    flat("P1", 1, {0, 50}, 150);
    model().profiles[0].nodes[0].ter = model().profiles[0].nodes[0].ter_used = value_pair(100);
    flat("P2", 2, {0, 50}, 104);
    const std::vector<entity> e = draw();
    const double x2 = model().profiles[1].sheet_x;
    EXPECT_TRUE(text_at(e, "P2", x2 + 320, 7050));
    // Its ruler in its title column (T = 6 m): figures 99 to 105, ticks up
    // to 7 m.
    EXPECT_TRUE(text_at(e, "105", x2 - 6000 + 120, 7050));
    EXPECT_FALSE(text_at(e, "106", x2 - 6000 + 120, 8050));
    EXPECT_TRUE(line_between(e, x2 - 6000, 7000, x2 - 5600, 7000));
    EXPECT_FALSE(line_between(e, x2 - 6000, 7100, x2 - 5900, 7100));
    for (const error_spec& w : model().warnings) EXPECT_NE(w.kind, 'h');
}

TEST_F(ProfileSheet, TheHatchingOfAVeryLongTerrainPieceStopsWithAWarningWithinTheDrawingsBudget) {
    // A 6 km profile at 1:1 in millimetres: one terrain piece of 6e8
    // drawing units. Past 2^29 a step of the single-precision stroke
    // position was lost in its rounding and the last stroke was written for
    // ever; more than any budget.
    scales(1, 100);
    const uint16_t p = flat("P1", 1, {0, 6000}, 102);
    model().profiles[p].domysl_typ_kresk = 1;
    linia_def& hatching = settings().line_defs.at(element_kreskowanie);
    hatching.draw = true;
    hatching.media = "a";
    set_drawing_budget(64u << 20);
    Form1->draw_make("in");
    set_drawing_budget(0);
    EXPECT_LT(read_file(file()).size(), 64u << 20);
    std::vector<error_spec> cut;
    for (const error_spec& w : model().warnings)
        if (w.kind == 'h') cut.push_back(w);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].title, "kreskowanie skrócone"_cp);
    EXPECT_EQ(cut[0].first, p);
}

TEST_F(ProfileSheet, ATerrainDescriptionOfNegativeLengthHatchesItsRangeAndTheDrawingEnds) {
    // "-3.5" typed into the description's length: the range ends before it
    // starts. The cutting of the terrain once split the far half of the
    // piece again and again, gigabytes in seconds.
    const uint16_t p = flat("P1", 1, {0, 50}, 102);
    teren_opis d;
    d.node_id = model().profiles[p].nodes[0].id;
    d.abbreviation = "Ps";
    d.description = "piasek";
    d.hatching = "brak";
    d.distance = 20;
    d.length = -3.5;
    model().profiles[p].terrain_descriptions = {d};
    model().profiles[p].domysl_typ_kresk = 1;
    linia_def& hatching = settings().line_defs.at(element_kreskowanie);
    hatching.draw = true;
    hatching.media = "a";
    hatching.color = 77;  // no other line has it
    shown_rows({"teren_opis"});
    ASSERT_TRUE(child_process::ends_in_child([this] { draw(); }, 120, 512));
    // The range from 16.5 to 20 m is left bare, the terrain on both sides
    // hatched (a chainage c stands at c x 200).
    const std::vector<entity> e = draw();
    bool before = false, inside = false, after = false;
    for (const entity& l : e) {
        if (l.type != "LINE" || l.value("62") != "77") continue;
        const double x = l.number("10");
        (x < 16.5 * 200 ? before : x < 20 * 200 ? inside : after) = true;
    }
    EXPECT_TRUE(before);
    EXPECT_FALSE(inside);
    EXPECT_TRUE(after);
}

// ---- several profiles ----

// Every drawn profile's table carries its row titles in a title column of
// its own, whatever the option says, and the profiles stand apart: the next
// one's title column starts one gap (1.5 m) past the last node before it.
TEST_F(ProfileSheet, EveryProfileCarriesItsTitleColumnClearOfTheProfileBefore) {
    shown_rows({"teren", "dno"});
    for (dane_pod_profil& row : settings().profile_table_rows) row.title = "Wiersz " + row.key;
    // A one-node profile first in the array is not drawn: the next one is
    // the first.
    line("P0", 1, {0});
    flat("P1", 2, {0, 50});
    flat("P2", 3, {0, 50});
    for (const bool every : {false, true}) {
        SCOPED_TRACE(every);
        topcje->cb_TitleColumnBeforeEveryProfile->SetChecked(every);
        const std::vector<entity> e = draw();
        const double x1 = model().profiles[1].sheet_x;
        const double x2 = model().profiles[2].sheet_x;
        EXPECT_DOUBLE_EQ(x1, 0);
        // 50 m at 1:500 is 10000, then the gap and the column: 17500.
        EXPECT_DOUBLE_EQ(x2, 17500);
        EXPECT_TRUE(line_between(e, -6000, -2000, 0, -2000));
        EXPECT_TRUE(line_between(e, 0, -1000, 10000, -1000));
        EXPECT_TRUE(line_between(e, x2, -2000, x2 + 10000, -2000));
        EXPECT_TRUE(line_between(e, x2 - 6000, -2000, x2, -2000));
        // Each row title twice, 0.05 m in from each column's border.
        for (const char* key : {"teren", "dno"}) {
            const std::vector<entity> titles = texts(e, std::string("Wiersz ") + key);
            ASSERT_EQ(titles.size(), 2u) << key;
            EXPECT_NEAR(titles[0].number("10"), -5950, 1e-6);
            EXPECT_NEAR(titles[1].number("10"), x2 - 5950, 1e-6);
        }
        // Nothing the second profile draws left of its own title column
        // reaches back over the first's table, and nothing of the first
        // reaches into the second's column: every line and text stands on
        // one side of the gap's middle (the first node's x of each).
        const double middle = 10000 + 750;
        for (const entity& x : e) {
            if (x.type != "LINE" && x.type != "TEXT") continue;
            const double a = x.number("10");
            const double b = x.type == "LINE" ? x.number("11") : a;
            EXPECT_EQ(a < middle, b < middle) << x.type << " " << a << " " << b << " " << x.value("1");
            if (x.type == "TEXT" && x.number("50") == 90) {
                // A standing text reaches its height left of its point at most.
                EXPECT_EQ(a < middle, a - 250 < middle) << x.value("1");
            }
        }
    }
}

// ---- the texts' styles ----

// A drawing reads the fonts table once; the next drawing sees an edit made
// in between.
TEST_F(ProfileSheet, EachDrawingTakesTheFontsTableAsItIsThen) {
    flat("P1", 1, {0, 50});
    shown_rows({"odleglosc"});
    // The table's texts: height (drawing units), colour and layer.
    auto table_texts = [](const std::vector<entity>& e) {
        std::set<std::tuple<double, std::string, std::string>> found;
        for (const entity& x : e)
            if (x.type == "TEXT" && x.value("1") == "50,00") found.emplace(x.number("40"), x.value("62"), x.value("8"));
        return found;
    };
    using style = std::set<std::tuple<double, std::string, std::string>>;
    const style before = table_texts(draw());
    ASSERT_FALSE(before.empty());
    const std::string height = topcje->sag_Fonts->Cells(1, 1);
    const std::string colour = topcje->sag_Fonts->Cells(2, 1);
    const std::string layer = topcje->sag_Fonts->Cells(5, 1);
    topcje->sag_Fonts->SetCell(1, 1, "31");
    topcje->sag_Fonts->SetCell(2, 1, "5");
    TStringGrid& layers = *topcje->sag_Layers;
    layers.SetRowCount(layers.RowCount() + 1);
    layers.SetCell(1, layers.RowCount() - 1, "Tabela2");
    topcje->sag_Fonts->SetCell(5, 1, "Tabela2");
    EXPECT_EQ(table_texts(draw()), (style{{310, "5", "Tabela2"}}));
    topcje->sag_Fonts->SetCell(1, 1, height);
    topcje->sag_Fonts->SetCell(2, 1, colour);
    topcje->sag_Fonts->SetCell(5, 1, layer);
    EXPECT_EQ(table_texts(draw()), before);
}

// ---- the legend ----

TEST_F(ProfileSheet, LegendSortedWithItsHeadingsInTheFirstTitleColumn) {
    flat("P1", 1, {0, 50});
    draw();
    written::test_painter w(file());
    w.sheet.add_legend_line("c2=G  glina");
    w.sheet.add_legend_line("b2=   Ps - piasek");
    w.sheet.add_legend_line("c2=G  glina");
    draw_sheet(w);
    w.encoder.write_out();
    const std::vector<entity> e = sheet_entities(groups_of(read_file(file())));
    const double h = StrToFloat(topcje->sag_Fonts->Cells(1, 3)) / 100 * 1000;
    // a1, b1, b2, c1 (an empty line), c1 with the section window, c2.
    const std::vector<std::string> shown = {"Legenda", "Opis terenu:", "   Ps - piasek", "Przekrój geotechniczny:"_cp,
                                            "G  glina"};
    const std::vector<int> slot = {0, 1, 2, 4, 5};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i]);
        EXPECT_TRUE(text_at(e, shown[i], -5150, (5 - slot[i]) * 2 * h + 5 * h));
        EXPECT_EQ(texts(e, shown[i]).size(), 1u);
    }
    // The legend is dropped with the sheet.
    EXPECT_TRUE(w.sheet.legend_lines.empty());
}

// ---- the title block ----

TEST_F(ProfileSheet, TitleBlockEndsHalfAMetrePastTheLastProfileUnderItsTable) {
    // One box 100 pixels (4 m) wide: its frame's top edge shows the corner.
    TMemo* box = Form1->make_text_box(1, 100, 25, 100, 25);
    box->Lines().Add("Rysunek nr 1");
    Form1->tb_bezmetryki->SetDown(false);
    topcje->cb_MarkScaleBelowProfile->SetChecked(false);
    flat("P1", 1, {0, 100});
    flat("P2", 2, {20, 70});
    model().project.sheet_origins = {20, 10, 0, 0};
    struct corner_case {
        bool marks;
        bool second_drawn;
        double x;
        double y;
    };
    // x = (last - first chainage) x 200 + 500 + the profile's start - 4000
    // - 20 / 10 m; y = -(table 0 + 1, or 1.5 under scale marks) m - 1 m.
    // The second profile starts the first's 20000 on, a gap (1500) and its
    // title column (6000) after it.
    const double x2 = 1500 + 6000 + 20000;
    const std::vector<corner_case> cases = {
        {false, true, 50 * 200 + 500 + x2 - 4000 - 2000, -2000},
        {true, true, 50 * 200 + 500 + x2 - 4000 - 2000, -2500},
        // The last profile left out: the block follows the first.
        {false, false, 100 * 200 + 500 - 4000 - 2000, -2000},
    };
    for (const corner_case& c : cases) {
        SCOPED_TRACE(&c - cases.data());
        topcje->cb_MarkScaleBelowProfile->SetChecked(c.marks);
        model().profiles[1].rysuj = c.second_drawn;
        const std::vector<entity> e = draw();
        EXPECT_TRUE(line_between(e, c.x, c.y, c.x + 4000, c.y));
        EXPECT_EQ(texts(e, "Rysunek nr 1").size(), 1u);
    }
    // No included profile with nodes: at the sheet's origin.
    model().profiles[0].rysuj = false;
    model().profiles[1].rysuj = false;
    const std::vector<entity> e = draw();
    EXPECT_TRUE(line_between(e, 0, 0, 4000, 0));
}

// ---- the bend blocks worked out ahead ----

// Profiles whose runs bend (sags and crests, the pipe's top, axis and
// diameter-step lines), a tank node and a run too short to bend among them,
// one profile not drawn, the pipes in their networks' colours: the bend
// blocks worked out ahead of the sheet are those the sheet collects, in
// its order, and the project is left as the sheet leaves it; the file
// streamed while the sheet was drawn is the one written after it when the
// sheet's bends differ from those worked out.
TEST_F(ProfileSheet, BendBlocksWorkedOutAheadAreThoseTheSheetCollectsAndTheFileIsTheSame) {
    for (int k = 0; k < 3; ++k) {
        const uint16_t p =
            flat("P" + IntToStr(k), static_cast<uint16_t>(k + 1), {0, 20, 40, 60, 80, 100}, 103 + k, 100 + k);
        odcinek& q = model().profiles[p];
        q.networktype = "wkg"[k];
        q.nodes[0].rad = 60;
        q.nodes[1].rad = -60;
        q.nodes[1].fi = value_pair(200, 300);
        q.nodes[2].obiekt = "osadnik";
        q.nodes[2].rad = 60;
        q.nodes[3].rad = 5;  // twice 5 m is shorter than the run
        q.nodes[4].rad = -80.5 - k;
        q.poziom_wart = 1234;
    }
    model().profiles[1].rysuj = false;
    topcje->rg_PipeLineColor->SetItemIndex(2);
    settings().draw_axis_from = 0;
    linia_def& axis = settings().line_defs.at(element_os_rury);
    axis.draw = true;
    axis.media = "a";
    Form1->draw_make("in");
    const std::string streamed = read_file(file());
    ASSERT_NE(streamed.find("ARC_2_4_"), std::string::npos);

    std::vector<double> datums;
    std::vector<std::size_t> terrain_points;
    for (const odcinek& q : model().profiles) {
        datums.push_back(q.datum);
        terrain_points.push_back(q.terrain_lines[0].size());
    }
    const std::vector<std::string> predicted = predict_bend_blocks();
    for (std::size_t k = 0; k < datums.size(); ++k) {
        EXPECT_EQ(model().profiles[k].datum, datums[k]) << k;
        EXPECT_EQ(model().profiles[k].terrain_lines[0].size(), terrain_points[k]) << k;
    }

    written::test_painter again(file());
    draw_sheet(again, predicted);
    EXPECT_EQ(again.bend_blocks, predicted);
    std::set<std::string> names;
    for (const std::string& b : predicted)
        names.insert(b.substr(b.find("ARC_"), b.find("\r\n", b.find("ARC_")) - b.find("ARC_")));
    // Profiles 0 and 2 (not the undrawn one), nodes 0, 1 and 4 (none of
    // the tank), the pipe (1) and its axis (9).
    EXPECT_EQ(names,
              (std::set<std::string>{"ARC_0_0_1", "ARC_0_1_1", "ARC_0_4_1", "ARC_2_0_1", "ARC_2_1_1", "ARC_2_4_1",
                                     "ARC_0_0_9", "ARC_0_1_9", "ARC_0_4_9", "ARC_2_0_9", "ARC_2_1_9", "ARC_2_4_9"}));
    // A line break more at the end of the last block changes nothing the
    // file holds, but the file is then written after the sheet.
    again.bend_blocks.back() += "\r\n";
    again.encoder.write_out();
    EXPECT_EQ(read_file(file()), streamed);
}

// ---- random projects ----

// Small projects of up to three profiles with random chainages, ordinates,
// scales and options: each sheet reads back in our reader without a box,
// holds no number that is not finite and names only defined blocks.
TEST_F(ProfileSheet, RandomProjectsGiveFilesOurReaderTakesWhole) {
    xorshift64 rnd{0x5eed1234abcdULL};
    auto uniform = [&rnd](double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(rnd() % 1000000) / 1000000.0;
    };
    const char* const keys[] = {"teren", "dno", "odleglosc", "dlug_spad", "wez", "zaglebienie", "teren_proj"};
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        model().profiles.clear();
        const int profiles = 1 + static_cast<int>(rnd() % 3);
        for (int k = 0; k < profiles; ++k) {
            const int nodes = 1 + static_cast<int>(rnd() % 6);
            const uint16_t p = line("P" + IntToStr(k), static_cast<uint16_t>(k + 1), {0});
            odcinek& q = model().profiles[p];
            q.nodes.resize(static_cast<std::size_t>(nodes));
            double c = uniform(-50, 50);
            double z = uniform(80, 300);
            for (int i = 0; i < nodes; ++i) {
                wezel& w = q.nodes[static_cast<std::size_t>(i)];
                w.id = static_cast<uint16_t>(i + 1);
                w.odl = c;
                w.ter = w.ter_used = value_pair(z + uniform(-3, 3));
                w.dno = value_pair(z - uniform(0.5, 4));
                w.fi = value_pair(std::round(uniform(50, 800)));
                w.wez = "W" + IntToStr(i);
                const double step = rnd() % 5 == 0 ? 0 : uniform(0.2, 300);
                if (i + 1 < nodes) w.dlug = step;
                c += step;
            }
            q.poziom = rnd() % 4 == 0;
            q.poziom_wart = uniform(50, 320);
            q.pskala = rnd() % 3 == 0;
            q.pskalax = q.pskala ? 100 + static_cast<int>(rnd() % 2000) : 0;
            q.rysuj = rnd() % 5 != 0;
            q.networktype = "wkdgcmi"[rnd() % 7];
        }
        scales(100 + static_cast<int>(rnd() % 2000), 50 + static_cast<int>(rnd() % 500));
        topcje->cb_jedn->SetItemIndex(static_cast<int>(rnd() % 4));
        topcje->cb_Distance->SetItemIndex(static_cast<int>(rnd() % 5));
        topcje->cb_TitleColumnBeforeEveryProfile->SetChecked(rnd() % 2 == 0);
        topcje->cb_ppt->SetChecked(rnd() % 2 == 0);
        topcje->cb_MarkScaleBelowProfile->SetChecked(rnd() % 2 == 0);
        topcje->cb_ProfilesNames->SetChecked(rnd() % 2 == 0);
        topcje->l_Distance->SetChecked(rnd() % 4 != 0);
        settings().aod_dependency = static_cast<uint8_t>(rnd() % 3);
        Form1->tb_bezmetryki->SetDown(rnd() % 2 == 0);
        std::vector<const char*> chosen;
        for (const char* key : keys)
            if (rnd() % 2 == 0) chosen.push_back(key);
        std::vector<dane_pod_profil>& rows = settings().profile_table_rows;
        for (dane_pod_profil& r : rows) {
            r.shown = false;
            for (const char* key : chosen) r.shown = r.shown || r.key == key;
        }
        ui().boxes.clear();
        Form1->draw_make("in");
        const std::string bytes = read_file(file());
        for (const groups::value_type& g : groups_of(bytes)) {
            const std::string v = LowerCase(g.second);
            if (v.find("nan") == std::string::npos && v.find("inf") == std::string::npos) continue;
            // Only texts may hold those letters (a node name, a caption).
            EXPECT_TRUE(g.first == "1" || g.first == "2" || g.first == "3" || g.first == "8" || g.first == "9")
                << g.first << " " << g.second;
        }
        // Every insert names a block of the file.
        std::set<std::string> blocks, inserted;
        const groups all = groups_of(bytes);
        for (std::size_t i = 0; i + 1 < all.size(); ++i) {
            if (all[i] != groups::value_type{"0", "BLOCK"} && all[i] != groups::value_type{"0", "INSERT"}) continue;
            for (std::size_t j = i + 1; j < all.size() && all[j].first != "0"; ++j)
                if (all[j].first == "2") (all[i].second == "BLOCK" ? blocks : inserted).insert(all[j].second);
        }
        for (const std::string& b : inserted) EXPECT_TRUE(blocks.count(b)) << b;
        DXF_Reader reader{dxf_bytes{bytes}};
        EXPECT_TRUE(reader.read_file());
        EXPECT_TRUE(ui().boxes.empty()) << (ui().boxes.empty() ? "" : ui().boxes[0].text);
        EXPECT_NE(std::find(all.begin(), all.end(), groups::value_type{"2", "ENTITIES"}), all.end());
    }
}

}  // namespace
