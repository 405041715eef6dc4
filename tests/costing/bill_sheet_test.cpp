// The bill's ring counts and extensions' lines come from the profile sheet
// counted without a file: a bill of a project just opened, never drawn,
// is the bill made after the drawing, and no drawing file is written for
// it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "costing/bill.h"
#include "drawing/drawing_state.h"
#include "drawing/profile_sheet_support.h"
#include "files/project_writer.h"
#include "forms/rys1.h"
#include "model/state.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

namespace bill_sheet_test {

using namespace profile_sheet_test;

// Every line of every bill (the profiles', the project's, the network
// types'), with its quantities and node names, and the counts; without the
// sand, gravel and soil lines, whose quantities are the earthwork volumes
// the drawing's statistics pass computes.
std::vector<std::string> bills_shown() {
    std::vector<std::string> out;
    auto add = [&out](const std::string& where, const std::vector<mat_stat>& bill) {
        for (const mat_stat& l : bill) {
            if (l.adds.type == "x") continue;
            out.push_back(where + ": " + l.main.name + " | " + std::to_string(l.main.id) + " | " +
                          FloatToStr(l.main.quantity) + " | " + FloatToStr(l.main.quantity2) + " | " + l.adds.type +
                          " |" + l.adds.node_name);
        }
    };
    const model_state& m = model();
    for (const odcinek& p : m.profiles) add(p.nazwa, p.bill);
    add("projekt", m.project.bill);
    for (std::size_t i = 0; i < m.project.network_bills.size(); ++i)
        add("siec " + std::to_string(i), m.project.network_bills[i]);
    const project_statistics& st = m.project.statistics;
    out.push_back("pompownie " + std::to_string(st.pumpstations_count) + ", przejscia " +
                  std::to_string(st.wall_passages_count) + ", wlaczenia " + std::to_string(st.joints_count));
    return out;
}

// The drawing files of the configuration and the cache folders.
std::vector<std::string> drawing_files() {
    std::vector<std::string> out;
    for (const std::string& folder : {folders().config_folder, default_cache_folder()})
        for (const std::string& f : list_folder(IncludeTrailingPathDelimiter(folder), "*.dxf", false, ListKind::Files))
            out.push_back(folder + "/" + f);
    return out;
}

class BillAndSheet : public SheetTest {};

TEST_F(BillAndSheet, ABillOfAProjectNeverDrawnIsTheBillAfterTheDrawingAndWritesNoFile) {
    sewer_with_rings();
    const std::string path = home.file("pierscienie.hlv");
    write_project_file(path);
    Form1->otworz(path, false);
    // Opened: no ring counted, no extension line, no drawing file.
    for (const odcinek& p : model().profiles) {
        EXPECT_TRUE(p.added_materials.empty()) << p.nazwa;
        for (const wezel& w : p.nodes) EXPECT_EQ(w.rings, 0) << w.wez;
    }
    const std::vector<std::string> no_files = drawing_files();
    ASSERT_FALSE(FileExists(file()));

    zestawienie_materialow(0);
    const std::vector<std::string> never_drawn = bills_shown();
    EXPECT_EQ(drawing_files(), no_files);
    // What the comparison rests on: the sump's, the box's and the tank's
    // rings in their lines' second amounts, the extensions' lines.
    const odcinek& p1 = model().profiles[0];
    EXPECT_GT(p1.nodes[1].rings, 0);
    EXPECT_GT(p1.nodes[2].rings, 0);
    EXPECT_GT(p1.nodes[3].rings, 0);
    EXPECT_FALSE(p1.added_materials.empty());
    int extension_lines = 0;
    for (const mat_stat& l : p1.bill) extension_lines += l.adds.type == "d" && l.main.quantity > 0;
    EXPECT_GT(extension_lines, 0);
    bool tank_rings = false;
    for (const mat_stat& l : p1.bill) tank_rings = tank_rings || (l.adds.type == "u" && l.main.quantity2 > 0);
    EXPECT_TRUE(tank_rings);

    Form1->draw_make("in");
    ASSERT_TRUE(FileExists(file()));
    zestawienie_materialow(0);
    EXPECT_EQ(bills_shown(), never_drawn);
}

// Counts other than the sheet's, as nothing draws them.
void scramble_counts() {
    for (odcinek& p : model().profiles) {
        for (wezel& w : p.nodes)
            if (!w.obiekt.empty()) w.rings = 42;
        p.added_materials.clear();
    }
}

// Right after a drawing of the profile sheet the bill takes the counts it
// left; otherwise (a second bill, a drawing of another sheet) it counts the
// sheet as the project is now, not as last drawn.
TEST_F(BillAndSheet, TheBillTakesTheCountsADrawingJustLeftElseCountsTheSheet) {
    sewer_with_rings();
    draw();
    EXPECT_TRUE(drawing().sheet_materials_left);
    zestawienie_materialow(0);
    EXPECT_FALSE(drawing().sheet_materials_left);
    const std::vector<std::string> drawn = bills_shown();

    scramble_counts();
    zestawienie_materialow(0);
    EXPECT_EQ(bills_shown(), drawn);

    Form1->tb_PreviewProfile->SetDown(false);
    Form1->tb_PreviewScheme->SetDown(true);
    Form1->draw_make("in");
    EXPECT_FALSE(drawing().sheet_materials_left);
    scramble_counts();
    zestawienie_materialow(0);
    EXPECT_EQ(bills_shown(), drawn);
}

// The network export bills without drawing: counts a drawing left before
// the project changed are not taken, the sheet is counted.
TEST_F(BillAndSheet, TheNetworkExportCountsTheSheetEvenAfterADrawing) {
    sewer_with_rings();
    draw();
    std::vector<int> drawn_rings;
    for (const odcinek& p : model().profiles)
        for (const wezel& w : p.nodes) drawn_rings.push_back(w.rings);
    scramble_counts();
    ASSERT_TRUE(drawing().sheet_materials_left);
    folders().documents_folder = home.file("");
    ui().choose_file(home.file("siec.inp"), 2);
    user::choose_menu(Form1->mi_Export);
    std::vector<int> rings;
    for (const odcinek& p : model().profiles)
        for (const wezel& w : p.nodes) rings.push_back(w.rings);
    EXPECT_EQ(rings, drawn_rings);
    EXPECT_FALSE(model().profiles[0].added_materials.empty());
}

}  // namespace bill_sheet_test
