// One number, one source: for each sample project of the tests and for a
// storm drain of the kinds of things that went wrong before (a branch drawn
// against its flow, a pipe in a pipe at a manhole, a casing with a section
// through it, a flow typed on a branch right before the export), every
// output the program makes shows every quantity as every other output does
// (tests/support/output_agreement.h).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "costing/bill.h"
#include "costing/statistics.h"
#include "costing/volumes.h"
#include "forms/import.h"
#include "forms/kosztorys.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/columns.h"
#include "model/cost_state.h"
#include "model/flows.h"
#include "model/project.h"
#include "model/recalculation.h"
#include "model/state.h"
#include "model/sumps.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/guide_check.h"
#include "support/model_builders.h"
#include "support/output_agreement.h"
#include "support/sump_edits.h"
#include "support/table_typing.h"
#include "support/text_import_play.h"
#include "widgets/aligrid.h"

namespace {

class OutputsAgree : public ProgramTest {
protected:
    OutputsAgree() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        folders().documents_folder = home.file("");
    }
    void open(const std::string& path) {
        const std::string copy = home.file(ExtractFileName(path));
        ASSERT_TRUE(CopyFile(path, copy, false));
        Form1->otworz(copy, false);
        ASSERT_FALSE(model().profiles.empty()) << path;
    }
    // The treatment-plant sample with its page shown and its field sized by
    // the length bar moved a step (the bar sets the drain segment).
    void open_treatment_plant_sized() {
        open(std::string(HALVOREN_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_sheets/treatment_plant.hlv");
        TForm1& f = *Form1;
        if (!f.a_SewageTreatmentPlant->Checked()) f.a_SewageTreatmentPlant->Execute();
        user::focus(f.tb_DrainageTrenchLength);
        user::key(VK_RIGHT);
    }
};

// What the check leaves out of a sample: the water mains of three samples
// start at no reservoir, and the program refuses their EPANET file, saying
// so.
agreement_options options_of(const std::string& sample) {
    agreement_options options;
    if (sample == "pressure.hlv" || sample == "water_scheme.hlv" || sample == "treatment_plant.hlv")
        options.refused_networks = {"EPANET"};
    return options;
}

// The projects the drawing samples made for the sheets' tests and the
// project file's golden sample.
class SampleOutputsAgree : public OutputsAgree, public ::testing::WithParamInterface<const char*> {
protected:
    void check_sample() {
        const std::string name = GetParam();
        const std::string path = name == "golden.hlv"
                                     ? std::string(HALVOREN_SOURCE_DIR) + "/tests/data/project/golden.hlv"
                                     : std::string(HALVOREN_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_sheets/" + name;
        open(path);
        ui().boxes.clear();
        const std::map<std::string, int> compared = expect_outputs_agree(name, home.file("exports"), options_of(name));
        guide_check::expect_quantities_by_the_guide(name);
        // The band of polish's and small's sheets shows none of the rows
        // the check reads (their projects keep only rows they do not draw),
        // nor does golden's (its own rows: the terrain's description, the
        // design terrain, the scale, the chainage).
        const bool band = name != "polish.hlv" && name != "small.hlv" && name != "golden.hlv";
        for (const char* output :
             {"table", "profile sheet", "bill", "statistics", "estimate", "HTML", "CSV", "templates"})
            if (band || output != std::string("profile sheet"))
                EXPECT_GT(compared.count(output) ? compared.at(output) : 0, 0) << output;
    }
};

TEST_P(SampleOutputsAgree, EveryQuantityIsTheSameInEveryOutput) { check_sample(); }

const auto sample_name = [](const ::testing::TestParamInfo<const char*>& info) {
    const std::string n = info.param;
    return n.substr(0, n.find('.'));
};

INSTANTIATE_TEST_SUITE_P(Samples, SampleOutputsAgree,
                         ::testing::Values("water_scheme.hlv", "annotated.hlv", "water_fittings.hlv", "bedding.hlv",
                                           "pressure.hlv", "treatment_plant.hlv", "treatment_scheme.hlv",
                                           "sewer_sumps.hlv", "polish.hlv", "small.hlv", "sewer.hlv", "golden.hlv"),
                         sample_name);

// The closing sumps of the treatment-plant sample's drainage field: the
// bill's count of them and the count of the estimate's position made from
// that line, once the library prices it; a count changed in the estimate
// alone is named by the check.
TEST_F(OutputsAgree, TheClosingSumpsOfADrainageFieldAreOneCountInTheBillAndTheEstimate) {
    open_treatment_plant_sized();
    TForm1& f = *Form1;
    f.draw_make("in");
    zestawienie_materialow(0);
    std::string name;
    double count = 0;
    for (const odcinek& o : model().profiles)
        for (const mat_stat& line : o.bill)
            if (line.main.id == 9009202) {
                name = line.main.name;
                count += line.main.quantity;
            }
    ASSERT_FALSE(name.empty());
    ASSERT_GT(count, 0);
    // The shipped library with a position for the closing sump.
    tKosztorys->FormShow(tKosztorys);
    const std::string library = home.file("knrw.ini");
    write_file(library, read_file(cost_data().library_file) + "[" + name +
                            "]\r\nopis=Studzienka\r\nkat_nazwa=KNR\r\nkat_nr=4-01\r\nkat_tab=1306\r\n"
                            "kat_jedn=20\r\n1=r\xA4"
                            "8\xA4"
                            "2\r\n");
    cost_data().library_file = library;
    ui().on_modal("TtWarnings", [](TForm& w) { w.SetModalResult(mrOk); });
    f.kosztorysuj();
    ASSERT_FALSE(cost_data().estimates.empty());
    koszt_pozycja* closing = nullptr;
    for (koszt_element& e : cost_data().estimates.front().elements)
        for (koszt_pozycja& p : e.positions)
            if (p.key == name) closing = &p;
    ASSERT_NE(closing, nullptr) << cp1250_to_utf8(name);
    EXPECT_DOUBLE_EQ(closing->ilosc, count);
    agreement_options options = options_of("treatment_plant.hlv");
    options.drainage = true;
    expect_outputs_agree("treatment_plant.hlv priced", home.file("exports"), options);
    // One closing sump more in the estimate than in the bill.
    closing->ilosc = count + 1;
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        expect_outputs_agree("treatment_plant.hlv, the estimate's count changed", home.file("exports"), options);
    }
    bool named = false;
    for (int i = 0; i < failures.size(); ++i)
        named = named || std::string(failures.GetTestPartResult(i).message()).find("count of") != std::string::npos;
    EXPECT_TRUE(named);
}

// The statistics made right after a project is opened, before any
// drawing, show the manhole pits as the statistics of a drawing do; and a
// second pass counts each project sump again, not as already counted.
TEST_F(OutputsAgree, TheStatisticsOfAnOpenedProjectCountItsManholePitsAsADrawingDoes) {
    open(std::string(HALVOREN_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_sheets/sewer_sumps.hlv");
    ASSERT_FALSE(model().project.sumps.empty());
    const auto pits = [] {
        std::vector<double> out;
        for (const odcinek& o : model().profiles) out.push_back(o.volume_totals[vs_volume_pits]);
        out.push_back(model().project.statistics.volume_pits);
        return out;
    };
    pro_stat();
    const std::vector<double> opened = pits();
    pro_stat();
    const std::vector<double> again = pits();
    Form1->draw_make("in");
    const std::vector<double> drawn = pits();
    ASSERT_GT(drawn.back(), 0);
    ASSERT_EQ(opened.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_NEAR(opened[i], drawn[i], 1e-9) << i;
        EXPECT_NEAR(again[i], drawn[i], 1e-9) << i;
    }
}

// A node of the storm drain: chainage, terrain, invert, diameters (two for
// a pipe in a pipe leaving the node).
struct drain_node {
    const char* name;
    double chainage, terrain, invert, d1, d2, flow;
};

odcinek drain_profile(const std::string& name, uint16_t id, bool forward, const std::vector<drain_node>& nodes) {
    odcinek p;
    p.nazwa = name;
    p.idp = id;
    p.networktype = 'k';
    p.rysuj = true;
    p.stala = 0;             // pipe ordinates kept
    p.stala_odleglosci = 1;  // chainages entered
    p.pl2r_wart = forward;
    uint16_t n = 1;
    for (const drain_node& s : nodes) {
        wezel w = entered_node(n++, s.name, s.chainage, s.terrain, s.invert, value_pair(s.d1, s.d2), "beton",
                               s.name == std::string("D3") ? "sump" : "");
        w.flow = s.flow;
        p.nodes.push_back(w);
    }
    return p;
}

// The storm drain: the main D1 .. D4 flowing "-->", falling 0.50 % (0.20 m
// in 40 m); a pipe in a pipe (DN 400 carrier in a DN 600) leaves D3; a
// steel casing DN 800 about the DN 400 from chainage 45 to 61 with the
// section 2-2 at 52 through it; the project's manhole at D3. A branch typed
// from its outlet D2 up to B3 and flowing "<--" (B3 to D2): its inverts
// rise from D2 in the table's order, 103.40, 103.695, 104.03, so it falls
// (104.03 - 103.695) / 50 = 0.67 % and (103.695 - 103.40) / 50 = 0.59 % in
// its flow. A side sewer C1 - D3 flows "-->" into D3, 0.55 m above its
// bottom. Sewage: 10 m3/h at D1, 5 at B3, 4 at C1.
void make_storm_drain() {
    model_state& m = model();
    m.profiles.clear();
    m.profiles.push_back(drain_profile("D", 1, true,
                                       {{"D1", 0, 105.20, 103.20, 400, 400, 10},
                                        {"D2", 40, 105.00, 103.00, 400, 400, 0},
                                        {"D3", 80, 104.80, 102.80, 400, 600, 0},
                                        {"D4", 120, 104.60, 102.60, 400, 400, 0}}));
    m.profiles.push_back(drain_profile("B", 2, false,
                                       {{"D2", 0, 105.00, 103.40, 300, 300, 0},
                                        {"B2", 50, 105.30, 103.695, 300, 300, 0},
                                        {"B3", 100, 105.60, 104.03, 300, 300, 5}}));
    m.profiles.push_back(
        drain_profile("C", 3, true, {{"C1", 0, 105.40, 103.50, 200, 200, 4}, {"D3", 30, 104.80, 103.35, 200, 200, 0}}));
    odcinek& d = m.profiles[0];
    add_casing_and_section(d, d.nodes[1].id, 40, 800);
    m.current_profile = 0;
    Form1->rg_ManuallyValueDistance->SetItemIndex(1);
    Form1->rg_ManuallyValue->SetItemIndex(0);
    for (uint16_t p = 0; p < m.profiles.size(); ++p) przelicz(p, false, all_columns);
    set_sumps({concrete_sump("D3", 0, 2, 1200, "Studnia DN1200")});
    przelicz_przeplywy();
    Form1->tabs_odswiez(0);
}

// Types a node's flow in a profile, its tab chosen.
void type_flow(int profile, int node, const std::string& text) {
    user::choose_tab(Form1->tab_profile, profile);
    type_where_shown(column_kind::flow, node, text);
}

TEST_F(OutputsAgree, AStormDrainWithABranchAgainstItsFlowAPipeInAPipeAndACasing) {
    make_storm_drain();
    // The branch's flow typed as 15 m3/h in place of 5, then the outputs
    // made at once.
    type_flow(1, 2, "15");
    ASSERT_EQ(model().profiles[1].nodes[2].flow, 15);
    // And C1's, on the side sewer flowing "-->" into D3, as 12 in place of 4.
    type_flow(2, 0, "12");
    ASSERT_EQ(model().profiles[2].nodes[0].flow, 12);
    // Then C1's flow, 20 m3/h, imported by name from a CSV file into the
    // project's nodes with the main's table shown.
    user::choose_tab(Form1->tab_profile, 0);
    const std::string csv = home.file("doplywy.csv");
    write_file(csv, "Nazwa;Dopływ\r\nC1;20,00\r\n"_cp);
    ui().choose_file(csv);
    ui().on_modal("TtImport", [](TForm&) {
        text_import_play::role(0, column_kind::wez);
        text_import_play::role(1, column_kind::flow);
        user::click(tImport->rb_UpdateNodes);
        user::click(tImport->b_OK);
    });
    user::choose_menu(Form1->mi_Import);
    ASSERT_EQ(model().profiles[2].nodes[0].flow, 20);
    const std::map<std::string, int> compared = expect_outputs_agree("the storm drain", home.file("exports"));
    // Every output of the drain took part.
    for (const char* output : {"table", "side panel", "profile sheet", "scheme", "section", "sump sheet", "bill",
                               "statistics", "estimate", "SWMM", "HTML", "CSV", "templates"})
        EXPECT_GT(compared.count(output) ? compared.at(output) : 0, 0) << output;
}

// A water main W1 (its reservoir) - W2 - W3, PE 110, with two branches
// ending at its node W2, A1 - W2 of PE 63 and B1 - W2 of PE 40, a tee put
// at W2 in all three profiles. Four pipes meet at W2 (the main's two and
// one of each branch): each tee takes one branch off the run, 4 - 2 = 2
// tees. So the guide's rule: the main's tee takes in the first branch's
// (A, "Trójnik 110 mm / 63 mm"), the second branch's has none left to join
// and is a piece of its own; 1 + 1 = 2. The table shows one tee at W2 in
// each profile, and the check counts them as the bill does.
TEST_F(OutputsAgree, TwoBranchesEndingAtAMainsTeeAreTwoTeesInEveryOutput) {
    model_state& m = model();
    m.profiles.clear();
    const auto water = [](const std::string& name, uint16_t id,
                          const std::vector<std::tuple<const char*, double, double, double, const char*>>& nodes) {
        odcinek p;
        p.nazwa = name;
        p.idp = id;
        p.networktype = 'w';
        p.rysuj = true;
        p.stala = 0;
        p.stala_odleglosci = 1;
        p.pl2r_wart = true;
        uint16_t n = 1;
        for (const auto& [node, chainage, terrain, diameter, object] : nodes)
            p.nodes.push_back(entered_node(n++, node, chainage, terrain, terrain - 1.5, value_pair(diameter), "PE 100",
                                           object));
        return p;
    };
    m.profiles.push_back(
        water("Wodociąg"_cp, 1,
              {{"W1", 0, 101.0, 110, "zbiornikw"}, {"W2", 40, 100.6, 110, "trójnik"_cp}, {"W3", 80, 100.2, 110, ""}}));
    m.profiles.push_back(water("A", 2, {{"A1", 0, 101.2, 63, ""}, {"W2", 30, 100.6, 63, "trójnik"_cp}}));
    m.profiles.push_back(water("B", 3, {{"B1", 0, 100.9, 40, ""}, {"W2", 25, 100.6, 40, "trójnik"_cp}}));
    m.current_profile = 0;
    Form1->rg_ManuallyValueDistance->SetItemIndex(1);
    Form1->rg_ManuallyValue->SetItemIndex(0);
    for (uint16_t p = 0; p < m.profiles.size(); ++p) przelicz(p, false, all_columns);
    Form1->tabs_odswiez(0);
    zestawienie_materialow(0);
    double tees = 0;
    for (const odcinek& o : m.profiles)
        for (const mat_stat& line : o.bill)
            if (line.main.name.rfind("Trójnik"_cp, 0) == 0) tees += line.main.quantity;
    EXPECT_DOUBLE_EQ(tees, 2);
    expect_outputs_agree("a main with two branches at its tee", home.file("exports"));
}

// The drainage field of the treatment-plant sample: one drain length, one
// width and one count in the table, the treatment panel, the statistics and
// the bill, after the panel's length bar is moved a step as a designer
// sizes the field (the bar sets the drain segment; the bill's gravel and
// sand are drain metres x layer height x the trench's width the table
// shows, e.g. 34.00 x 0.30 x 0.61).
TEST_F(OutputsAgree, ADrainageFieldHasOneDrainLengthWidthAndCountEverywhere) {
    open_treatment_plant_sized();
    agreement_options options = options_of("treatment_plant.hlv");
    options.drainage = true;
    expect_outputs_agree("treatment_plant.hlv, the drains' bar moved", home.file("exports"), options);
}

}  // namespace
