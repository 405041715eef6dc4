// What the agreement check reads beyond the printed numbers, each on a
// small project typed as a user types it (the nodes into the table, the
// casings and cross-sections into their editors; a treatment plant as the
// drainage page sets it): the cross-section editor's values, the profile
// sheet's lines read from the drawing, every row of the node-table
// documents, the scheme's scale, fields and filter, and the check's own
// soft spots (the decimals, the known disagreements, the network files).
// Each case works its values by hand and expects every output to show
// them: nothing told as known, nothing failed.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/containers.h"
#include "drawing/entities.h"
#include "drawing/profile_sheet.h"
#include "editors/annotation_frame.h"
#include "forms/opcje.h"
#include "forms/oslonowe.h"
#include "forms/przekroje.h"
#include "forms/rys1.h"
#include "forms/wstaw_tab.h"
#include "model/columns.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "support/agreement_parts.h"
#include "support/drainage_field.h"
#include "support/fixture.h"
#include "support/output_agreement.h"
#include "support/sump_edits.h"
#include "support/table_typing.h"

namespace {

class OutputsAgreeReadings : public ProgramTest {
protected:
    OutputsAgreeReadings() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        folders().documents_folder = home.file("");
        agreement::known_told_clear();
    }

    struct row {
        const char *name, *chainage, *terrain, *invert, *diameter;
    };
    // The rows typed into the table of the current profile, chainages and
    // pipe ordinates entered; a new node made by the arrow down under the
    // last row; the material typed on every segment.
    static void type_rows(const std::vector<row>& rows, const char* material) {
        user::choose(Form1->rg_ManuallyValueDistance, 1);
        user::choose(Form1->rg_ManuallyValue, 0);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int n = static_cast<int>(i);
            if (i >= model().profiles[model().current_profile].nodes.size()) {
                Form1->sg1->FocusCell(model().position_of(column_kind::odl), n + 1, true);
                user::focus(Form1->sg1);
                user::key(VK_DOWN);
            }
            type_node_value(column_kind::odl, n, rows[i].chainage);
            type_node_value(column_kind::ter, n, rows[i].terrain);
            type_node_value(column_kind::dno, n, rows[i].invert);
            if (i + 1 < rows.size()) {
                type_node_value(column_kind::fi, n, rows[i].diameter);
                type_node_value(column_kind::mat, n, material);
            }
            type_node_value(column_kind::wez, n, rows[i].name);
        }
    }
    // An editor opened by its item of "Narzędzia", as a user opens it.
    void open(TAction* command, const char* window_class, const std::function<void()>& play) {
        user::choose_page(Form1->PageControl1, Form1->ts_Data->PageIndex());
        bool shown = false;
        ui().on_modal(window_class, [&](TForm&) {
            shown = true;
            play();
        });
        user::choose_menu(Form1->mi_Tools);
        for (int i = 0; i < Form1->mi_Tools->Count(); ++i)
            if (Form1->mi_Tools->Items(i)->Action() == command) {
                user::choose_menu(Form1->mi_Tools->Items(i));
                break;
            }
        ASSERT_TRUE(shown) << window_class << " did not show";
    }
    static void enter(TAnnotationEditor& e, int col, int row, const std::string& text) {
        user::click_cell(e.sag, col, row);
        user::type(e.sag, text);
        user::key(VK_RETURN);
        for (int i = 0; i < 2 && e.sag->EditorMode(); ++i) user::key(VK_ESCAPE);
    }
    // A casing typed into the casing editor's first row: its diameter,
    // length, node and distance from the node.
    void type_casing(const char* diameter, const char* length, const char* node, const char* distance) {
        open(Form1->a_ProtectingTubes, "Ttoslonowe", [&] {
            enter(*toslonowe, 1, 2, diameter);
            enter(*toslonowe, 2, 2, length);
            enter(*toslonowe, 5, 2, node);
            enter(*toslonowe, 6, 2, distance);
        });
    }
    // A cross-section typed into the cross-section editor's first row.
    void type_section(const char* name, const char* node, const char* distance) {
        open(Form1->a_CrossSections, "Ttprzekroje", [&] {
            enter(*tprzekroje, 0, 2, name);
            enter(*tprzekroje, 1, 2, node);
            enter(*tprzekroje, 2, 2, distance);
        });
    }
    // The "Trench bottom level" the cross-section editor shows at each mark
    // of the current profile (the whole profile in its filter), by name.
    std::map<std::string, std::string> editor_trench_bottoms() {
        std::map<std::string, std::string> out;
        open(Form1->a_CrossSections, "Ttprzekroje", [&] {
            Ttprzekroje& e = *tprzekroje;
            user::choose(e.cb_wez_1, 0);
            user::choose(e.cb_wez_2, e.cb_wez_2->Items().Count() - 1);
            for (int r = 2; r < e.sag->RowCount(); ++r)
                if (!Trim(e.sag->Cells(0, r)).empty()) out[Trim(e.sag->Cells(0, r))] = Trim(e.sag->Cells(5, r));
        });
        return out;
    }
    // A bedding of 0.10 m and a sidefill of 0.30 m, as the settings'
    // cross-section page sets them, and the sidefill's top drawn on the
    // profile.
    static void bedding_and_sidefill() {
        topcje->e_podsypka->SetText("0.10");
        topcje->e_obsypka->SetText("0.30");
        settings().bedding_height = 0.1;
        settings().sidefill_height = 0.3;
        settings().line_defs.at(element_obsyp).draw = true;
    }

    // The check over the project: what it told as known (UTF-8), and what
    // it failed on that no entry lists.
    std::vector<std::string> check(const std::string& project, const agreement_options& options = {}) {
        agreement::known_told_clear();
        ::testing::TestPartResultArray failures;
        {
            const ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            compared_ = expect_outputs_agree(project, home.file("exports"), options);
        }
        failed_.clear();
        for (int i = 0; i < failures.size(); ++i) {
            std::string m = failures.GetTestPartResult(i).message();
            failed_.push_back(m.substr(0, m.find("\nGoogle Test trace:")));
        }
        std::vector<std::string> told;
        for (const agreement::told_disagreement& t : agreement::known_told())
            told.push_back(t.issue + ": " + t.message);
        return told;
    }
    int compared(const char* output) const { return compared_.count(output) ? compared_.at(output) : 0; }
    std::string failed() const {
        std::string out;
        for (const std::string& f : failed_) out += "\n  " + f;
        return out;
    }

    std::map<std::string, int> compared_;
    std::vector<std::string> failed_;
};

std::string all(const std::vector<std::string>& told) {
    std::string out;
    for (const std::string& t : told) out += "\n  " + t;
    return out;
}

// Two sewers typed side by side, a bedding of 0.10 and a sidefill of 0.30:
//   HT1 (0 m, 102.30) - HT2 (60 m, 102.00), PE 160, a steel casing 280
//     typed 12 m long from 32 m after HT1, section A-A 38 m after HT1;
//   G1 (0 m, 100.80) - G2 (60 m, 100.50), a pipe in a pipe 160/280,
//     section B-B 30 m after G1.
// At A-A the pipe lies at 102.30 - 0.30 x 38 / 60 = 102.11 and the casing,
// centred on it, at 102.11 + 0.080 - 0.140 = 102.05: the trench is dug to
// 102.05 - 0.10 = 101.95 (the user guide: where the casing lies it is dug
// to its bottom), and the sidefill fills it to 0.30 over the casing's
// crown, 102.05 + 0.28 + 0.30 = 102.63. At B-B the pipe lies at 100.80 -
// 0.30 x 30 / 60 = 100.65, the outer pipe (280 - 160) / 2000 = 0.06
// lower: the trench bottom 100.65 - 0.06 - 0.10 = 100.49, the sidefill's
// top 100.59 + 0.28 + 0.30 = 101.17. The cross-section editor, the
// profile sheet's lines and the section sheet all show these (taking the
// carrier they would show 102.11 - 0.10 = 102.01 and 100.65 - 0.10 =
// 100.55, the sidefill 0.16 + 0.30 over its invert, 102.57 and 101.11).
TEST_F(OutputsAgreeReadings, TheTrenchUnderACasingAndAPipeInAPipeIsDugToTheirBottom) {
    bedding_and_sidefill();
    type_rows({{"HT1", "0", "103.50", "102.30", "160"}, {"HT2", "60", "103.40", "102.00", "160"}}, "PE");
    user::click(Form1->rb_FlowDirectionLR);
    type_casing("280", "12", "HT1", "32");
    type_section("A-A", "HT1", "38");
    ui().on_modal("Ttwstaw_tab", [](TForm&) {
        user::set_text(twstaw_tab->e_tab_nazwa, "G");
        user::click(twstaw_tab->sb_ok);
    });
    Form1->a_ProfileNew->Execute();
    type_rows({{"G1", "0", "102.00", "100.80", "160/280"}, {"G2", "60", "101.80", "100.50", "160/280"}}, "PE");
    user::click(Form1->rb_FlowDirectionLR);
    type_section("B-B", "G1", "30");
    const odcinek& ht = model().profiles[0];
    ASSERT_EQ(ht.casings.size(), 1u);
    ASSERT_DOUBLE_EQ(ht.casings[0].distance, 32);
    ASSERT_EQ(model().profiles[1].nodes[0].fi, value_pair(160, 280));
    EXPECT_EQ(editor_trench_bottoms()["B-B"], "100.49");
    user::choose_tab(Form1->tab_profile, 0);
    EXPECT_EQ(editor_trench_bottoms()["A-A"], "101.95");
    const std::vector<std::string> told = check("a casing and a pipe in a pipe");
    EXPECT_TRUE(failed_.empty()) << failed();
    EXPECT_TRUE(told.empty()) << all(told);
    EXPECT_GT(compared("cross-section editor"), 0);
    EXPECT_GT(compared("profile sheet"), 0);
}

// The drainage field of support/drainage_field.h: RR1 (98.88) to RZ1
// (98.79), the drain DN 110 18 m long, 4 drains in 2 fields, sand 0.40 and
// gravel 0.30 under the drains; section C-C typed 6 m after RR1. There the
// drain lies at 98.88 - 0.09 x 6 / 18 = 98.85 and its trench (the user
// guide: the mean depth and the layers under the drain, sand + gravel -
// the drain = 0.40 + 0.30 - 0.11 = 0.59) is dug to 98.85 - 0.59 = 98.26.
// The scheme draws both fields, 2 x 4 = 8 drains.
TEST_F(OutputsAgreeReadings, ADrainsTrenchAndEveryFieldOfTheDrains) {
    odcinek& d = drainage_field_project();
    // The boxes as "Insert object > Sump" makes them, their kinds chosen in
    // the object window: distributing and closing.
    for (wezel& w : d.nodes) w.obiekt = "sump";
    mat_studzienka distributing = concrete_sump("RR1", 0, 0, 425, "Studzienka rozdzielcza");
    distributing.kind = 'r';
    mat_studzienka closing = concrete_sump("RZ1", 0, 1, 425, "Studzienka zamykająca"_cp);
    closing.kind = 'z';
    set_sumps({distributing, closing});
    Form1->tabs_odswiez(0);
    user::choose_tab(Form1->tab_profile, 0);
    if (!Form1->a_SewageTreatmentPlant->Checked()) Form1->a_SewageTreatmentPlant->Execute();
    type_section("C-C", "RR1", "6");
    EXPECT_EQ(editor_trench_bottoms()["C-C"], "98.26");
    agreement_options options;
    options.drainage = true;
    const std::vector<std::string> told = check("a drain's trench", options);
    EXPECT_TRUE(failed_.empty()) << failed();
    EXPECT_TRUE(told.empty()) << all(told);
    EXPECT_GT(compared("treatment-plant sheet"), 0);
}

// The same field described from its other end: Profile > Reverse the data
// order. RZ1 now comes first in the table and the flow runs back to it; the
// boxes, the drain and the section C-C stay where they lie, so the field is
// the same field in every output: 4 x 18 x 2 = 144 m of drains, and at C-C,
// still 6 m from RR1 towards RZ1, the trench bottom 98.26 as before.
TEST_F(OutputsAgreeReadings, AReversedDrainageFieldIsTheSameField) {
    odcinek& d = drainage_field_project();
    d.pl2r_wart = true;  // flowing from RR1 to RZ1, as the program makes a profile
    Form1->tabs_odswiez(0);
    user::choose_tab(Form1->tab_profile, 0);
    if (!Form1->a_SewageTreatmentPlant->Checked()) Form1->a_SewageTreatmentPlant->Execute();
    type_section("C-C", "RR1", "6");
    Form1->a_ProfileChangeOrder->Execute();
    ASSERT_EQ(model().profiles[0].nodes.front().wez, "RZ1");
    EXPECT_EQ(editor_trench_bottoms()["C-C"], "98.26");
    agreement_options options;
    options.drainage = true;
    const std::vector<std::string> told = check("a reversed drainage field", options);
    EXPECT_TRUE(failed_.empty()) << failed();
    EXPECT_TRUE(told.empty()) << all(told);
    EXPECT_NEAR(model().project.statistics.drainage_beds_length, 144, 1e-9);
}

// The same field with the treatment page's filter chosen, 4 m wide and 12
// m long: the run RR1 - RZ1 is the filter, dug W x F x (the mean depth +
// 1.00 m), its bottom at C-C 98.85 - 1.00 = 97.85. The plant's sheet draws
// the filter's outline 4 x 12 m and no drains, the profile no drains'
// layers under it.
TEST_F(OutputsAgreeReadings, ASandFilterIsDrawnAsTheFilter) {
    drainage_field_project();
    Form1->tabs_odswiez(0);
    user::choose_tab(Form1->tab_profile, 0);
    if (!Form1->a_SewageTreatmentPlant->Checked()) Form1->a_SewageTreatmentPlant->Execute();
    user::choose_page(Form1->PageControl2, Form1->ts_SandFilter->PageIndex());
    Form1->tb_SandFilterWidth->SetPosition(4);
    Form1->tb_SandFilterLength->SetPosition(12);
    type_section("C-C", "RR1", "6");
    EXPECT_EQ(editor_trench_bottoms()["C-C"], "97.85");
    const std::vector<std::string> told = check("a sand filter");
    EXPECT_TRUE(failed_.empty()) << failed();
    EXPECT_TRUE(told.empty()) << all(told);
    EXPECT_GT(compared("treatment-plant sheet"), 0);
}

// A sewer typed K1 (0 m, 100.00), K2 (40 m, 99.80), K3 (80 m, 99.60): K3,
// its last node, has no slope, in the table and in the node-table
// documents. Split at K2, the first part's last node K2 has no length nor
// slope (the segment K2-K3 went to the second part); the second part's
// data order reversed, its new last node K2 has none either.
TEST_F(OutputsAgreeReadings, TheLastNodeBeginsNoSegment) {
    type_rows({{"K1", "0", "102.00", "100.00", "200"},
               {"K2", "40", "101.80", "99.80", "200"},
               {"K3", "80", "101.60", "99.60", "200"}},
              "PVC");
    user::click(Form1->rb_FlowDirectionLR);
    std::vector<std::string> told = check("three nodes");
    EXPECT_TRUE(failed_.empty()) << failed();
    EXPECT_TRUE(told.empty()) << all(told);

    Form1->sg1->SetRow(1 + 2);
    Form1->a_ProfileSplit->Execute();
    ASSERT_EQ(model().profiles.size(), 2u);
    ASSERT_EQ(model().profiles[0].nodes.back().wez, "K2");
    EXPECT_EQ(model().profiles[0].nodes.back().dlug, 0);
    told = check("split at K2");
    EXPECT_TRUE(failed_.empty()) << failed();
    EXPECT_TRUE(told.empty()) << all(told);

    // The second part, K2 - K3, its data order reversed: K3, K2.
    user::choose_tab(Form1->tab_profile, 1);
    Form1->a_ProfileChangeOrder->Execute();
    ASSERT_EQ(model().profiles[1].nodes.back().wez, "K2");
    EXPECT_EQ(model().profiles[1].nodes.back().dlug, 0);
    told = check("split and reversed");
    EXPECT_TRUE(failed_.empty()) << failed();
    EXPECT_TRUE(told.empty()) << all(told);
}

// A sewer typed with its chainages, 0 and 60 m, and its plan coordinates,
// K1 (1000, 500) and K2 (1050, 520): the route bends between them (a
// length typed apart from the coordinates, as along an arc). The chord is
// sqrt(50^2 + 20^2) = sqrt(2900) = 53.852 m; the scheme draws it between
// the two points, 60 - 53.852 = 6.15 m short (over 0.005 + 0.5 % of 60 =
// 0.305 m), so its title block says it is not to scale, as the check
// expects.
TEST_F(OutputsAgreeReadings, ASegmentDrawnAsItsChordIsNotToScale) {
    type_rows({{"K1", "0", "102.00", "100.00", "200"}, {"K2", "60", "101.70", "99.70", "200"}}, "PVC");
    user::click(Form1->rb_FlowDirectionLR);
    type_where_shown(column_kind::wsplx, 0, "1000");
    type_where_shown(column_kind::wsply, 0, "500");
    type_where_shown(column_kind::wsplx, 1, "1050");
    type_where_shown(column_kind::wsply, 1, "520");
    ASSERT_DOUBLE_EQ(model().profiles[0].nodes[0].dlug, 60);
    ASSERT_DOUBLE_EQ(model().profiles[0].nodes[0].wsplx, 1000);
    ASSERT_DOUBLE_EQ(model().profiles[0].nodes[1].wsply, 520);
    const std::vector<std::string> told = check("a segment along an arc");
    EXPECT_TRUE(failed_.empty()) << failed();
    EXPECT_TRUE(told.empty()) << all(told);
}

// A sewer typed with its chainages, K1 at 0 m and K2 at 44.24 m, its plan
// coordinates K1 (1000, 500) and K2 (1044, 500), and the route between
// them along a shallow arc bulging 2 m south of the chord, as a route read
// from a drawing has it: a bulge of 2 x 2 / 44 = 1/11 (twice the sagitta
// over the chord), turning left. The circle through K1, K2 and the arc's
// middle (1022, 498): half the chord 22, the sagitta 2, so the radius is
// (22² + 2²) / (2 x 2) = 488 / 4 = 122 m and the centre 122 - 2 = 120 m
// north of the chord's middle, at (1022, 620). Half the arc's angle is
// asin(22 / 122) = asin(11 / 61), at x = 0.1803279: x + x³/6 + 3x⁵/40 +
// 5x⁷/112 = 0.1803279 + 0.0009773 + 0.0000143 + 0.0000003 = 0.1813198 rad,
// so the arc is 2 x 122 x 0.1813198 = 44.2420 m: the chord, 44 m, is 0.242
// m (0.55 %) shorter, and the table's 44.24 m is the arc's. The scheme at
// 1:100 in millimetres (f = 100000 / 100 = 1000 drawing units a metre)
// draws the arc there, and the check reads it; then it reads drawings
// made here, each with the title block's "1:100":
// - the arc itself, from K1 to K2 about (1022, 620) f, radius 122 f: agrees;
// - the chord, a line from K1 to K2: the table's arc of 44.24 m (radius
//   122.00, sagitta 2.000) against a straight line of 44.000 m;
// - the arc mirrored over the chord, about (1022, 380) f, bulging north:
//   as long (44.242 m) and as round, on the other side;
// - K2 laid where the walk would lay the whole length as the chord, 44.24
//   m from K1, the arc of the bulge over it: the figure above grown by
//   44.24 / 44, so the arc is 44.2420 x 44.24 / 44 = 44.2420 x 1.0054545 =
//   44.4833 m, told against the table's 44.24 m.
TEST_F(OutputsAgreeReadings, ASegmentAlongAnArcIsDrawnAlongItsArc) {
    type_rows({{"K1", "0", "102.00", "100.00", "200"}, {"K2", "44.24", "101.80", "99.80", "200"}}, "PVC");
    user::click(Form1->rb_FlowDirectionLR);
    type_where_shown(column_kind::wsplx, 0, "1000");
    type_where_shown(column_kind::wsply, 0, "500");
    type_where_shown(column_kind::wsplx, 1, "1044");
    type_where_shown(column_kind::wsply, 1, "500");
    model().profiles[0].nodes[0].bulge = 1.0f / 11;
    ASSERT_DOUBLE_EQ(model().profiles[0].nodes[0].dlug, 44.24);
    const std::vector<std::string> told = check("a segment along a shallow arc");
    EXPECT_TRUE(failed_.empty()) << failed();
    EXPECT_TRUE(told.empty()) << all(told);
    EXPECT_GT(compared("scheme"), 0);

    ASSERT_EQ(Trim(topcje->sag_DrawingProperties->Cells(3, 1)), "100");
    agreement::draw_sheet(Form1->tb_PreviewScheme, 0);
    const odcinek& o = model().profiles[0];
    const double f = 1000;
    ASSERT_DOUBLE_EQ(o.drawing_block, f);
    ASSERT_NEAR(o.nodes[1].drawn->scheme_x, 1044 * f, 1e-6 * f);
    ASSERT_NEAR(o.nodes[1].drawn->scheme_y, 500 * f, 1e-6 * f);
    const agreement::table_profile table = agreement::read_table(0);
    const std::string pipes = agreement::layer_of(element_rura);
    // What the check fails on over a drawing that has the entities given.
    const auto failures_over = [&](const std::function<void(DXF_Object&)>& draw) {
        DXF_Object drawing("schemat.dxf");
        drawing.create_layer(pipes, true);
        drawing.create_layer("0", true);
        drawing.add_entity_to_layer(
            std::make_unique<Text_>(point3_unit_z, point3{0, 0, 0}, point3_origin, "1:100", 2.5, 1, 7, 0, 0), "0");
        draw(drawing);
        ::testing::TestPartResultArray failures;
        {
            const ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            agreement::compare_scheme_arcs(drawing, 0, table);
        }
        std::vector<std::string> out;
        for (int i = 0; i < failures.size(); ++i) {
            std::string m = failures.GetTestPartResult(i).message();
            if (m.rfind("Failed\n", 0) == 0) m.erase(0, 7);
            out.push_back(m.substr(0, m.find("\nGoogle Test trace:")));
        }
        return out;
    };
    // An arc about (x, y) of radius r, counter-clockwise from the point
    // (x1, y1) of it to (x2, y2), all in metres.
    const auto arc = [&](double x, double y, double r, double x1, double y1, double x2, double y2) {
        return [=](DXF_Object& d) {
            const double from = std::atan2(y1 - y, x1 - x) * 180 / std::numbers::pi;
            const double to = std::atan2(y2 - y, x2 - x) * 180 / std::numbers::pi;
            d.add_entity_to_layer(std::make_unique<Arc_>(point3_unit_z, point3{x * f, y * f, 0}, r * f, from, to, 7),
                                  pipes);
        };
    };
    const std::string table_arc =
        "arc K1->K2 of profil1: table 44.24 m along an arc of radius 122.00 m, sagitta 2.000 m";
    struct drawn_case {
        const char* what;
        std::function<void(DXF_Object&)> draw;
        std::vector<std::string> failures;
    };
    const std::vector<drawn_case> cases = {
        {"its arc", arc(1022, 620, 122, 1000, 500, 1044, 500), {}},
        {"its chord",
         [&](DXF_Object& d) {
             d.add_entity_to_layer(
                 std::make_unique<Line_>(point3{1000 * f, 500 * f, 0}, point3{1044 * f, 500 * f, 0}, 7), pipes);
         },
         {table_arc + " vs scheme a straight line, 44.000 m between its nodes"}},
        {"mirrored",
         arc(1022, 380, 122, 1044, 500, 1000, 500),
         {table_arc +
          ", bulging right vs scheme 44.242 m along an arc of radius 122.00 m, sagitta 2.000 m, bulging left"}},
    };
    for (const drawn_case& c : cases) EXPECT_EQ(failures_over(c.draw), c.failures) << c.what;

    // K2 laid 44.24 m from K1: the figure grown by k = 44.24 / 44.
    const double k = 44.24 / 44;
    wezel& k2 = model().profiles[0].nodes[1];
    k2.drawn->scheme_x = (1000 + 44 * k) * f;
    EXPECT_EQ(failures_over(arc(1000 + 22 * k, 500 + 120 * k, 122 * k, 1000, 500, 1000 + 44 * k, 500)),
              std::vector<std::string>{"length along the arc K1->K2 of profil1: table 44.24 m vs scheme (its title "
                                       "block: 1:100) 44.483 m"});
    k2.drawn->scheme_x = 1044 * f;
}

// A printed number's decimals are the settings', never its own: a level
// the settings print with two decimals, 101.92, printed with one, "101.9",
// is not it (taken with the text's own decimals it would be), and is told
// as no rounding of it.
TEST(AgreementPrintedNumbers, ADroppedDecimalDoesNotPrintTheValue) {
    std::string expected;
    EXPECT_TRUE(agreement::prints("101.92", 2, 101.92, expected));
    EXPECT_FALSE(agreement::prints("101.9", 2, 101.92, expected));
    EXPECT_EQ(expected, "101.92");
    EXPECT_EQ(agreement::rounding_kind("101.9", 2, 101.92), "");
    // 119.725 held as 119.72499999...: shown 119.72 it is a half rounded
    // the other way (away from zero it is 119.73).
    EXPECT_EQ(agreement::rounding_kind("119.72", 2, 119.725), "half rounded: ");
}

// A known disagreement is one place and its values: the same quantity
// between the same places showing another value is not it.
TEST(AgreementKnownDisagreements, AKnownDisagreementIsItsPlaceAndItsValues) {
    const std::string quantity = "trench bottom at section A-A";
    const std::string table = "table (invert less the bedding and the casing's excess)";
    const std::vector<agreement::known_disagreement> list = {
        {"a casing", quantity, table, "101.95", "cross-section editor", "102.01", "the trench under a casing"}};
    agreement::checked_project = "a casing";
    const agreement::known_disagreement* known =
        agreement::known_as(list, quantity, table, "101.95", "cross-section editor", "102.01");
    ASSERT_EQ(known, &list.front());
    // Either order of the places.
    EXPECT_EQ(agreement::known_as(list, quantity, "cross-section editor", "102.01", table, "101.95"), known);
    // A centimetre more dug, or the same place in another project, or a
    // rounding told as such: not listed.
    EXPECT_EQ(agreement::known_as(list, quantity, table, "101.95", "cross-section editor", "102.02"), nullptr);
    EXPECT_EQ(agreement::known_as(list, "half rounded: " + quantity, table, "101.95", "cross-section editor", "102.01"),
              nullptr);
    agreement::checked_project = "another project";
    EXPECT_EQ(agreement::known_as(list, quantity, table, "101.95", "cross-section editor", "102.01"), nullptr);
    agreement::checked_project.clear();
}

// A water main typed W1 - W2 with no reservoir: EPANET needs one, and the
// program refuses the file, saying so. The check does not pass over the
// missing file: it fails naming the reason; told that the program refuses
// it, it says so and goes on.
TEST_F(OutputsAgreeReadings, ANetworkFileNotWrittenFailsNamingWhy) {
    user::choose(Form1->cb_NetworkType, 0);  // "wodociąg"
    type_rows({{"W1", "0", "102.00", "100.50", "110"}, {"W2", "50", "101.50", "100.00", "110"}}, "PE");
    type_node_value(column_kind::flow, 1, "1");
    ASSERT_EQ(model().profiles[0].networktype, 'w');
    check("a water main without its reservoir");
    const std::string reason =
        "EPANET file: project a water network drawn vs EPANET (not written: Profil "
        "\"profil1\", w\xC4\x99ze\xC5\x82 \"W1\"";
    EXPECT_TRUE(std::any_of(failed_.begin(), failed_.end(), [&](const std::string& f) {
        return f.find(reason) != std::string::npos;
    })) << failed();
    agreement_options refused;
    refused.refused_networks = {"EPANET"};
    check("a water main without its reservoir, its file refused", refused);
    EXPECT_TRUE(std::none_of(failed_.begin(), failed_.end(), [](const std::string& f) {
        return f.find("EPANET file") != std::string::npos;
    })) << failed();
}

}  // namespace
