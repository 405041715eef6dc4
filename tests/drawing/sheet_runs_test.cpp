// The sheets drawn without a file: what the profile sheet leaves for the
// quantities (count_sheet_materials) is what the drawing command leaves,
// the scheme's placement (place_scheme) is the drawn scheme's, neither
// writes a file or needs its sheet chosen; and a profile sheet that defines
// other bend blocks than those expected ahead is drawn again with its own,
// the file as it would have been.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/drawing_state.h"
#include "drawing/dxf_groups.h"
#include "drawing/dxf_sections.h"
#include "drawing/dxf_writer.h"
#include "drawing/profile_sheet.h"
#include "drawing/profile_sheet_support.h"
#include "drawing/recording_sink.h"
#include "drawing/sheet_runs.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/warnings.h"
#include "platform/files.h"
#include "platform/job_feedback.h"
#include "support/scheme_sample_projects.h"
#include "support/sump_edits.h"

namespace sheet_runs_test {

using namespace profile_sheet_test;

// The counts a drawing left in the project, to compare.
struct left_counts {
    std::vector<int> rings;                           // by node, every profile in turn
    std::vector<int> extensions;                      // by project sump
    std::vector<std::vector<std::string>> materials;  // by profile: name, quantity, second amount

    static left_counts of_project() {
        left_counts c;
        for (const odcinek& p : model().profiles) {
            for (const wezel& w : p.nodes) c.rings.push_back(w.rings);
            std::vector<std::string> lines;
            for (const mat_stat& m : p.added_materials)
                lines.push_back(m.main.name + " " + std::to_string(m.main.quantity) + " " +
                                std::to_string(m.main.quantity2) + " " + m.adds.node_name);
            c.materials.push_back(lines);
        }
        for (const mat_studzienka& s : model().project.sumps) c.extensions.push_back(s.extension_count);
        return c;
    }
    bool operator==(const left_counts&) const = default;
};

// Counts no drawing gives, on every node with an object (the sheet counts
// those; a node it does not count keeps its own).
void scramble_counts() {
    for (odcinek& p : model().profiles) {
        for (wezel& w : p.nodes)
            if (!w.obiekt.empty()) w.rings = -7;
        p.added_materials.clear();
    }
    for (std::size_t i = 0; i < model().project.sumps.size(); ++i)
        model().project.sumps.update_results(i, [](mat_studzienka& s) { s.extension_count = 99; });
}

class SheetRuns : public SheetTest {
protected:
    static void choose(bool scheme) {
        Form1->tb_PreviewProfile->SetDown(!scheme);
        Form1->tb_PreviewScheme->SetDown(scheme);
    }
};

TEST_F(SheetRuns, CountingTheProfileSheetGivesWhatItsDrawingLeavesWithoutAFile) {
    sewer_with_rings();
    draw();
    const left_counts drawn = left_counts::of_project();
    // What the test rests on: rings on the sump, the boxes and the tank,
    // the sump's extension and the extensions' material lines.
    const node_list& p1 = model().profiles[0].nodes;
    EXPECT_GT(p1[1].rings, 0);
    EXPECT_GT(p1[2].rings, 0);
    EXPECT_GT(p1[3].rings, 0);
    EXPECT_GT(model().profiles[1].nodes[1].rings, 0);
    EXPECT_GT(model().project.sumps[0].extension_count, 0);
    EXPECT_FALSE(model().profiles[0].added_materials.empty());
    EXPECT_FALSE(model().profiles[1].added_materials.empty());

    // Counted with the scheme chosen: no file, no warning, the project's
    // own counts as they were.
    scramble_counts();
    const left_counts scrambled = left_counts::of_project();
    choose(true);
    const std::string file_before = read_file(file());
    const std::size_t warnings = model().warnings.size();
    const sheet_materials counted = count_sheet_materials(model());
    EXPECT_EQ(read_file(file()), file_before);
    EXPECT_EQ(model().warnings.size(), warnings);
    EXPECT_TRUE(left_counts::of_project() == scrambled);
    // Put in, the counts are those the drawing left.
    counted.apply();
    EXPECT_TRUE(left_counts::of_project() == drawn);
}

TEST_F(SheetRuns, CountingLeavesTheBandRowsTheCommandShowedForTheirData) {
    sewer_with_rings();
    // The datum's row shown for its data by the command, hidden again once
    // its file is written.
    std::vector<dane_pod_profil>& rows = settings().profile_table_rows;
    ASSERT_FALSE(rows.empty());
    draw();
    rows[0].forced = true;
    const sheet_materials counted = count_sheet_materials(model());
    EXPECT_TRUE(rows[0].forced);
    EXPECT_FALSE(counted.node_rings.empty());
}

// The scheme's placement is that of the drawn scheme, without a file and
// whatever sheet is chosen.
TEST_F(SheetRuns, PlacingTheSchemeGivesTheDrawnSchemesPositionsWithoutAFile) {
    schemesamples::water_network();
    choose(true);
    draw();
    struct place {
        double x, y, direction, half_width;
        std::string label;
        bool operator==(const place&) const = default;
    };
    auto places = [] {
        std::vector<place> out;
        for (const odcinek& p : model().profiles)
            for (const wezel& w : p.nodes)
                out.push_back({w.drawn->scheme_x, w.drawn->scheme_y, w.drawn->scheme_direction, w.drawn->half_width,
                               w.drawn->scheme_label});
        return out;
    };
    const std::vector<place> drawn = places();
    ASSERT_GE(drawn.size(), 2u);
    // The walk placed the nodes somewhere: not all at one point.
    bool apart = false;
    for (const place& p : drawn) apart = apart || p.x != drawn[0].x || p.y != drawn[0].y;
    EXPECT_TRUE(apart);

    // Every walked node's point, direction and half-width come from the
    // walk (a joint's label grows from its own during the walk).
    for (odcinek& p : model().profiles)
        for (wezel& w : p.nodes)
            w.drawn->scheme_x = w.drawn->scheme_y = w.drawn->scheme_direction = w.drawn->half_width = 12345;
    choose(false);
    const std::string file_before = read_file(file());
    place_scheme(model());
    EXPECT_EQ(read_file(file()), file_before);
    EXPECT_TRUE(places() == drawn);
}

// The warnings of kind "h" in the project's list.
std::size_t cut_short_warnings() {
    std::size_t n = 0;
    for (const error_spec& w : model().warnings) n += w.kind == 'h' ? 1 : 0;
    return n;
}

// Counting a sheet without a file ends as its drawing does: the hatching
// of a 6 km terrain piece at 1:1 in millimetres stops at its most strokes
// (its warning stays in the sink), a budget below those strokes ends it,
// and so does a stop asked for.
TEST_F(SheetRuns, CountingEndsAtTheBudgetAndAtAStopAndKeepsTheSheetsWarningsToItself) {
    scales(1, 100);
    const uint16_t p = profile_of("P1", 1, {0, 6000}, {102, 102}, {100, 100});
    model().profiles[p].domysl_typ_kresk = 1;
    linia_def& hatching = settings().line_defs.at(element_kreskowanie);
    hatching.draw = true;
    hatching.media = "a";
    draw();
    ASSERT_EQ(cut_short_warnings(), 1u);
    model().warnings.clear();

    const std::string file_before = read_file(file());
    (void)count_sheet_materials(model());
    EXPECT_EQ(cut_short_warnings(), 0u);

    set_drawing_budget(50000 * counting_sink::least_entity_bytes);
    EXPECT_THROW((void)count_sheet_materials(model()), drawing_too_large);
    set_drawing_budget(0);

    job_feedback stopped;
    stopped.cancel();
    EXPECT_THROW((void)count_sheet_materials(model(), &stopped), job_cancelled);
    EXPECT_EQ(stopped.checks(), 1);
    EXPECT_EQ(read_file(file()), file_before);
}

// A stop asked for while the bend blocks are worked out ahead ends the
// drawing there: the prediction's failures are left to the sheet, a stop
// is not (the sheet would look at the job once more).
TEST_F(SheetRuns, AStopDuringTheBendPredictionEndsTheDrawingThere) {
    // Enough bending runs for the prediction to look at the job: an insert
    // at least each.
    const uint16_t p = profile_of("P1", 1, {0, 20}, {103, 103}, {99.8, 99.6});
    node_list& nodes = model().profiles[p].nodes;
    const wezel first = nodes[0];
    nodes.clear();
    for (std::size_t k = 0; k <= counting_sink::entities_per_check; ++k) {
        wezel w = first;
        w.id = static_cast<uint16_t>(k + 1);
        w.odl = 20.0 * static_cast<double>(k);
        w.dlug = 20;
        w.dno = value_pair(k % 2 == 0 ? 99.8 : 99.6);
        w.rad = k % 2 == 0 ? 60 : -60;
        w.draw_factor = 200;
        w.draw_x = w.odl * 200;
        nodes.push_back(w);
    }
    model().profiles[p].length = 20.0 * counting_sink::entities_per_check;
    // The prediction alone looks at the job.
    {
        point3 extents_min;
        point3 extents_max;
        prepare_sheet_state(sheet_kind::profile, extents_min, extents_max);
        job_feedback watched;
        EXPECT_FALSE(predict_bend_blocks(&watched).empty());
        EXPECT_GE(watched.checks(), 1);
    }
    write_file(file(), "stary");
    // Stopped at its first check.
    struct stop_at_first : job_feedback {
        void poll() override { cancel(); }
    } job;
    drawing().feedback = &job;
    EXPECT_THROW(write_drawing_file(file()), job_cancelled);
    drawing().feedback = nullptr;
    EXPECT_EQ(job.checks(), 1);
    EXPECT_EQ(read_file(file()), "stary");
    for (const std::string& name : list_folder(folders().config_folder, "*", false, ListKind::Files))
        EXPECT_FALSE(is_temp_file_name(name)) << name;
}

// Expected bend blocks that the sheet does not define: the sheet is drawn
// again with those it defined, and the file is the one its own prediction
// gives; the temporary files go.
TEST_F(SheetRuns, ASheetDefiningOtherBendBlocksIsDrawnAgainIntoTheSameFile) {
    const uint16_t p = profile_of("P1", 1, {0, 20, 40}, {103, 103, 103}, {99.8, 99.6, 99.9});
    model().profiles[p].nodes[0].rad = 60;
    model().profiles[p].nodes[1].rad = -60;
    draw();
    write_drawing_file(file());
    const std::string right = read_file(file());
    ASSERT_NE(right.find("ARC_0_0_1"), std::string::npos);
    write_file(file(), "stary");
    write_drawing_file(file(), {"  0\r\nBLOCK\r\n  2\r\nARC_9_9_1\r\n  0\r\nENDBLK"});
    EXPECT_EQ(read_file(file()), right);
    write_drawing_file(file(), {});
    EXPECT_EQ(read_file(file()), right);
    for (const std::string& name : list_folder(folders().config_folder, "*", false, ListKind::Files))
        EXPECT_FALSE(is_temp_file_name(name)) << name;
}

}  // namespace sheet_runs_test
