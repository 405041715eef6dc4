// The DXF import through the "Profil" menu and its dialog: routes into an
// empty project, the rounding, refusals that change nothing, crossings with
// a medium and a depth, plot boundaries, and the folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <tuple>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "costing/bill.h"
#include "files/project_writer.h"
#include "forms/dxf_import.h"
#include "forms/import.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/crossings.h"
#include "model/profiles.h"
#include "model/recalculation.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"
#include "support/table_typing.h"
#include "support/text_import_play.h"

namespace {

using point3 = std::tuple<double, double, double>;

// A drawing's text with its layers and entities, codes written as R12
// writers write them (width 3).
std::string drawing(std::initializer_list<const char*> layers, const std::string& entities) {
    std::string out = "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n  2\r\nLAYER\r\n";
    for (const char* l : layers) out += "  0\r\nLAYER\r\n  2\r\n" + std::string(l) + "\r\n 70\r\n0\r\n";
    out += "  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + entities;
    return out + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

std::string number(double v) { return FloatToStrF(v, TFloatFormat::ffGeneral, 15, 0); }

std::string line(const char* layer, point3 a, point3 b) {
    const auto [x1, y1, z1] = a;
    const auto [x2, y2, z2] = b;
    return "  0\r\nLINE\r\n  8\r\n" + std::string(layer) + "\r\n 10\r\n" + number(x1) + "\r\n 20\r\n" + number(y1) +
           "\r\n 30\r\n" + number(z1) + "\r\n 11\r\n" + number(x2) + "\r\n 21\r\n" + number(y2) + "\r\n 31\r\n" +
           number(z2) + "\r\n";
}

std::string lwpolyline(const char* layer, std::initializer_list<std::pair<double, double>> points, bool closed) {
    std::string out = "  0\r\nLWPOLYLINE\r\n  8\r\n" + std::string(layer) + "\r\n 90\r\n" +
                      std::to_string(points.size()) + "\r\n 70\r\n" + (closed ? "1" : "0") + "\r\n";
    for (const auto& [x, y] : points) out += " 10\r\n" + number(x) + "\r\n 20\r\n" + number(y) + "\r\n";
    return out;
}

class DxfImportCommand : public ProgramTest {
protected:
    DxfImportCommand() {
        prog->show_main_window();
        keep_entered_values();
        decimal_separator = '.';
        folders().documents_folder = home.file("");
    }

    std::string file(const std::string& name, const std::string& text) {
        const std::string path = home.file(name);
        write_file(path, text);
        return path;
    }

    // The import by the menu item with the file chosen; `answer` plays the
    // user in the dialog (nothing: the dialog is not expected).
    void run(TMenuItem* item, const std::string& path, std::function<void(TtDXFImport&)> answer) {
        ui().choose_file(path);
        if (answer) ui().on_modal("TtDXFImport", [answer](TForm& f) { answer(static_cast<TtDXFImport&>(f)); });
        user::choose_menu(Form1->mi_Profile);
        user::choose_menu(item);
    }

    // The dialog answered: the layer, the precision item, then OK.
    static std::function<void(TtDXFImport&)> choose(int layer, int precision = 0, int z = 0, int type = -1) {
        return [=](TtDXFImport& d) {
            user::choose(d.lb_Layers, layer);
            user::choose(d.cb_Precision, precision);
            if (d.gb_ImportAs->Visible()) {
                user::choose(d.cb_Z, z);
                if (type >= 0) user::choose(d.cb_NetworkType, type);
            }
            user::click(d.b_OK);
        };
    }

    static std::string body() {
        std::string out;
        project_body(out);
        return out;
    }
    static std::string note() { return Form1->StatusBar1->Panels(0)->Text(); }
    static const std::vector<odcinek>& profiles() { return model().profiles; }

    // An existing water main along y = 5 from x = 0 to 20, terrain 100.
    static void water_main() {
        odcinek& p = line_along_y5('w');
        p.stala = 3;
        for (wezel& w : p.nodes) {
            w.ter = value_pair(100);
            w.fi = value_pair(110);
        }
        // The terrain between the nodes is interpolated.
        topcje->cb_InterpolationGroundExists->SetChecked(true);
        przelicz(0, false, all_columns);
        Form1->tabs_odswiez(0);
    }
};

TEST_F(DxfImportCommand, ARouteFillsTheEmptyProjectRoundedAsChosen) {
    const std::string path =
        file("trasa.dxf", drawing({"0", "Trasa"}, line("Trasa", {0, 0, 101.25}, {10, 0.12345, 102}) +
                                                      line("Trasa", {10, 0.12345, 102}, {20, 5, 103.5})));
    const struct {
        int precision;
        double y;
    } cases[] = {{3, 0.12}, {0, 0.12345}};
    for (const auto& c : cases) {
        kasowanie_profili(true);
        model().profiles[0].rysuj = true;
        // "Trasa", the precision, "ter", "deszcz".
        run(Form1->mi_ImportFromDxfFile, path, choose(1, c.precision, 1, 1));
        ASSERT_EQ(profiles().size(), 1u);
        const odcinek& p = profiles()[0];
        ASSERT_EQ(p.nodes.size(), 3u);
        EXPECT_DOUBLE_EQ(p.nodes[1].wsplx, 10);
        EXPECT_DOUBLE_EQ(p.nodes[1].wsply, c.y);
        EXPECT_EQ(p.nodes[0].ter, value_pair(101.25));
        EXPECT_EQ(p.nodes[2].ter, value_pair(103.5));
        EXPECT_EQ(p.nodes[2].id, 3);
        EXPECT_EQ(p.networktype, 'k');
        EXPECT_EQ(p.crossing_source, 1);
        EXPECT_TRUE(p.rysuj);
    }
    // The file's folder is remembered.
    EXPECT_EQ(settings().dxf_import_dir, ExcludeTrailingPathDelimiter(home.file("")));
}

TEST_F(DxfImportCommand, TheDialogShowsTheLayersTheColumnsOfHeightAndTheModesGroups) {
    const std::string path = file("a.dxf", drawing({"0", "Trasa", "Kolizje"}, ""));
    water_main();
    std::vector<std::string> layers, z;
    bool route_group = false, crossing_group = false, force = false;
    run(Form1->mi_ImportFromDxfFile, path, [&](TtDXFImport& d) {
        for (int i = 0; i < d.lb_Layers->Items().Count(); ++i) layers.push_back(d.lb_Layers->Items()[i]);
        for (int i = 0; i < d.cb_Z->Items().Count(); ++i) z.push_back(d.cb_Z->Items()[i]);
        route_group = d.gb_ImportAs->Visible() && !d.gb_ImportCrossingsAs->Visible();
        force = d.cb_ForceNodeNamesForExistingProfiles->Visible();
        EXPECT_EQ(d.cb_NetworkType->ItemIndex(), d.cb_NetworkType->Items().Count() - 1);
        EXPECT_EQ(d.cb_Precision->Text(), "Bez zaokrąglania"_cp);
    });
    EXPECT_EQ(layers, (std::vector<std::string>{"0", "Trasa", "Kolizje"}));
    EXPECT_TRUE(route_group);
    EXPECT_TRUE(force);
    ASSERT_EQ(z.size(), 6u);
    EXPECT_EQ(z[0], "0=Nie importuj wspł. Z"_cp);
    EXPECT_EQ(z[1].substr(0, 4), "ter=");
    run(Form1->mi_ImportCrossingsFromDxfFile, path, [&](TtDXFImport& d) {
        crossing_group = d.gb_ImportCrossingsAs->Visible() && !d.gb_ImportAs->Visible() &&
                         !d.cb_ForceNodeNamesForExistingProfiles->Visible();
        EXPECT_EQ(d.gb_ImportCrossingsAs->Top(), d.gb_ImportAs->Top());
    });
    EXPECT_TRUE(crossing_group);
}

TEST_F(DxfImportCommand, AnEmptyLayerChangesNothing) {
    water_main();
    model().profiles.push_back(odcinek{});
    model().profiles.back().idp = 7;
    model().profiles.back().nazwa = "pusty";
    Form1->tabs_odswiez(0);
    std::swap(model().profiles[0], model().profiles[1]);  // the short one first
    const std::string before = body();
    run(Form1->mi_ImportFromDxfFile, file("a.dxf", drawing({"0", "Pusta"}, line("0", {0, 0, 0}, {1, 1, 0}))),
        choose(1));
    EXPECT_EQ(body(), before);
    EXPECT_EQ(note(), "Warstwa \"Pusta\" nie zawiera linii.");
}

// Profiles of 2, 5 and 3 nodes (A, B, C; B's tab shown) before a route
// import of two routes, one of 2 points and one of 4: A, B and C keep their
// places and tabs, and the routes' profiles come after them, the longer
// first (4 nodes, then 2).
TEST_F(DxfImportCommand, TheProjectsProfilesKeepTheirOrderAndTheRoutesComeAfterThem) {
    auto& ps = model().profiles;
    ps.clear();
    add_pipe_profile("A", 1, {0, 10});
    add_pipe_profile("B", 2, {0, 10, 20, 30, 40});
    add_pipe_profile("C", 3, {0, 10, 20});
    Form1->tabs_odswiez(1);
    const std::string routes =
        line("T", {100, 0, 0}, {110, 0, 0}) + lwpolyline("T", {{200, 0}, {210, 0}, {220, 0}, {230, 0}}, false);
    run(Form1->mi_ImportFromDxfFile, file("trasy.dxf", drawing({"T"}, routes)), choose(0));
    ASSERT_EQ(ps.size(), 5u);
    std::vector<std::string> names;
    std::vector<std::size_t> counts;
    for (const odcinek& p : ps) {
        names.push_back(p.nazwa);
        counts.push_back(p.nodes.size());
    }
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(counts, (std::vector<std::size_t>{2, 5, 3, 4, 2}));
    ASSERT_EQ(Form1->tab_profile->Tabs.Count(), 5);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(Form1->tab_profile->Tabs.Strings(i).find(names[static_cast<std::size_t>(i)]), std::string::npos) << i;
}

// `count` empty profiles "p1", "p2"... in place of the project's, their tabs shown.
void empty_profiles(std::size_t count) {
    auto& ps = model().profiles;
    ps.resize(count);
    for (std::size_t i = 0; i < ps.size(); ++i) {
        ps[i].idp = static_cast<uint16_t>(i + 1);
        ps[i].nazwa = "p" + std::to_string(i + 1);
    }
    Form1->tabs_odswiez(0);
}

TEST_F(DxfImportCommand, ARouteImportPastTheProfileLimitIsRefusedBeforeAnythingChanges) {
    empty_profiles(249);
    const std::string before = body();
    run(Form1->mi_ImportFromDxfFile,
        file("a.dxf", drawing({"T"}, line("T", {0, 0, 0}, {1, 1, 0}) + line("T", {5, 5, 0}, {6, 6, 0}))), choose(0));
    EXPECT_EQ(body(), before);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Import utworzyłby 251 profili, a projekt może mieć najwyżej 250."_cp);
}

TEST_F(DxfImportCommand, RoutesThatCrossInsideOneAnotherStayWholeWithinTheProfileLimit) {
    // 248 profiles and two routes that cross at a point inside both make
    // 248 + 2 = 250, the limit: neither route is split there, and both come
    // in whole, their crossing point named alike.
    empty_profiles(248);
    const std::string routes = lwpolyline("T", {{0, 0}, {10, 0}, {20, 0}}, false) +
                               lwpolyline("T", {{10, -10}, {10, 0}, {10, 10}, {10, 20}}, false);
    run(Form1->mi_ImportFromDxfFile, file("a.dxf", drawing({"T"}, routes)), choose(0, 0, 0, 0));
    EXPECT_TRUE(ui().boxes.empty());
    ASSERT_EQ(model().profiles.size(), 250u);
    std::vector<std::size_t> counts;
    std::string junction;
    for (const odcinek& p : profiles()) {
        if (p.nodes.empty()) continue;
        counts.push_back(p.nodes.size());
        for (const wezel& w : p.nodes)
            if (w.wsplx == 10 && w.wsply == 0) junction += w.wez + ";";
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{4, 3}));
    EXPECT_EQ(junction, "w1;w1;");
}

TEST_F(DxfImportCommand, DamagedFilesAndBadNumbersAreRefusedAndNothingChanges) {
    water_main();
    const std::string before = body();
    const std::string damaged = file("zly.dxf", "  0\r\nSECTION\r\nabc\r\nTABLES\r\n");
    run(Form1->mi_ImportFromDxfFile, damaged, nullptr);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text.substr(0, 19), "Uszkodzony plik: \r\n");
    EXPECT_NE(ui().boxes[0].text.find("zly.dxf"), std::string::npos);
    EXPECT_TRUE(ui().modal_forms.empty());

    std::string text = drawing({"T"}, line("T", {0, 0, 0}, {30, 30, 0}));
    text.replace(text.find("\r\n30\r\n"), 6, "\r\n3x0\r\n");
    for (TMenuItem* item :
         {Form1->mi_ImportFromDxfFile, Form1->mi_ImportCrossingsFromDxfFile, Form1->mi_ImportBoundariesFromDxfFile})
        run(item, file("liczba.dxf", text), choose(0));
    ASSERT_EQ(ui().boxes.size(), 4u);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_EQ(ui().boxes[i].text.find("Niepoprawna wartość liczbowa \"3x0\""_cp), 0u) << ui().boxes[i].text;
    EXPECT_EQ(body(), before);
}

TEST_F(DxfImportCommand, CrossingsTakeTheMediumAndTheDepthAndTheTemporaryProfilesGo) {
    water_main();
    const std::string path = file("gaz.dxf", drawing({"0", "gaz"}, line("gaz", {5, 0, 0}, {5, 10, 0})));
    const struct {
        const char* medium;
        const char* depth;
        double kept;
    } cases[] = {{"gaz|1.20", "", 1.2}, {"gaz|1.20", "0.9", 0.9}};
    // The automatic node names are off only while the import makes its
    // profiles: while the dialog shows, the settings stand as they are.
    topcje->cb_Node->SetChecked(true);
    for (const auto& c : cases) {
        model().profiles[0].crossings.clear();
        run(Form1->mi_ImportCrossingsFromDxfFile, path, [&](TtDXFImport& d) {
            EXPECT_TRUE(topcje->cb_Node->Checked());
            user::choose(d.lb_Layers, 1);
            user::set_text(d.cb_Medium, c.medium);
            user::set_text(d.e_Depth, c.depth);
            user::click(d.b_OK);
        });
        ASSERT_EQ(profiles().size(), 1u) << c.depth;
        ASSERT_EQ(profiles()[0].crossings.size(), 1u);
        const kolizja& k = profiles()[0].crossings[0];
        EXPECT_EQ(k.medium, "gaz");
        EXPECT_DOUBLE_EQ(k.depth, c.kept);
        EXPECT_DOUBLE_EQ(k.distance, 5);
        EXPECT_EQ(k.node_id, 1);
        EXPECT_TRUE(k.automatic);
        // The depth is kept as an ordinate below the terrain as well.
        EXPECT_NEAR(k.ordinate, 100 - c.kept, 1e-9);
    }
    EXPECT_EQ(Form1->tab_profile->Tabs.Count(), 1);
    EXPECT_TRUE(topcje->cb_Node->Checked());
}

// Crossings imported with a depth before the terrain is known keep the
// depth, through a save and an open, until the terrain comes: then the
// ordinate is the terrain less the depth. With the terrain interpolated
// and extrapolated (as a new configuration has it) or not.
TEST_F(DxfImportCommand, ACrossingDepthGivenBeforeTheTerrainStaysADepthUntilTheTerrainComes) {
    // A sewer along y = 5 with its pipe at 98.00 (DN 200), no terrain yet,
    // and a gas pipe across it at x = 5 imported with the depth given.
    const auto sewer_crossed_by_gas = [&](const char* depth) {
        kasowanie_profili(true);
        for (wezel& w : line_along_y5('k').nodes) {
            w.dno = value_pair(98);
            w.fi = value_pair(200);
        }
        przelicz(0, false, all_columns);
        run(Form1->mi_ImportCrossingsFromDxfFile, file("gaz.dxf", drawing({"gaz"}, line("gaz", {5, 0, 0}, {5, 10, 0}))),
            [depth](TtDXFImport& d) {
                user::set_text(d.cb_Medium, "gaz");
                user::set_text(d.e_Depth, depth);
                user::click(d.b_OK);
            });
    };
    for (const bool filled : {false, true}) {
        for (TCheckBox* c : {topcje->cb_InterpolationGroundExists, topcje->cb_ExtrapolationGroundExists})
            c->SetChecked(filled);
        sewer_crossed_by_gas("1.2");
        ASSERT_EQ(profiles()[0].crossings.size(), 1u);
        EXPECT_EQ(profiles()[0].crossings[0].ordinate, 0) << filled;
        EXPECT_EQ(profiles()[0].crossings[0].depth, 1.2);
        // Not drawn and not checked while it waits.
        refresh_crossings(0, 0);
        przelicz_kolizje(0);
        EXPECT_EQ(profiles()[0].crossings[0].pipe_ordinate, 11111.0);
        EXPECT_EQ(profiles()[0].crossings[0].ordinate, 0);

        const std::string path = home.file("projekt.hlv");
        write_project_file(path);
        Form1->otworz(path, false);
        ASSERT_EQ(profiles()[0].crossings.size(), 1u);
        EXPECT_EQ(profiles()[0].crossings[0].depth, 1.2) << filled;

        for (wezel& w : model().profiles[0].nodes) w.ter = value_pair(100);
        przelicz(0, false, all_columns);
        refresh_crossings(0, 0);
        const kolizja& k = profiles()[0].crossings[0];
        // 100.00 - 1.20 = 98.80; above the pipe: 98.80 - 98.00 - 0.200 = 0.60.
        EXPECT_DOUBLE_EQ(k.ordinate, 98.8) << filled;
        EXPECT_DOUBLE_EQ(k.clearance, 0.6);
        przelicz_kolizje(0);
        EXPECT_NEAR(k.clearance, 0.6, 1e-9);
        // It waits no more: a level typed over it later moves it no more,
        // and it is drawn (98.80 kept after the terrain rose to 101.00).
        for (wezel& w : model().profiles[0].nodes) w.ter = value_pair(101);
        przelicz(0, false, all_columns);
        refresh_crossings(0, 0);
        przelicz_kolizje(0);
        EXPECT_DOUBLE_EQ(k.ordinate, 98.8) << filled;
        EXPECT_NE(k.pipe_ordinate, 11111.0);
    }
    // Without a depth the crossing has the level 0 until one is typed: it
    // does not wait for the terrain, and stays drawn once the terrain has
    // come, refresh after refresh.
    sewer_crossed_by_gas("");
    ASSERT_EQ(profiles()[0].crossings.size(), 1u);
    for (wezel& w : model().profiles[0].nodes) w.ter = value_pair(100);
    przelicz(0, false, all_columns);
    for (int refresh = 0; refresh < 2; ++refresh) {
        refresh_crossings(0, 0);
        przelicz_kolizje(0);
        EXPECT_EQ(profiles()[0].crossings[0].ordinate, 0) << refresh;
        EXPECT_NE(profiles()[0].crossings[0].pipe_ordinate, 11111.0) << refresh;
    }
}

// A crossing or boundary import makes profiles of the layer only for the
// moment: one that fails in its middle (the default slope of the settings
// is no number) or finds nothing leaves the project as it was, and not
// marked modified.
TEST_F(DxfImportCommand, ACrossingOrBoundaryImportThatFailsOrFindsNothingLeavesTheProjectUnmodified) {
    water_main();
    const std::string crossing = file("gaz.dxf", drawing({"gaz"}, line("gaz", {5, 0, 0}, {5, 10, 0})));
    const std::string apart = file("daleko.dxf", drawing({"gaz"}, line("gaz", {50, 0, 0}, {50, 10, 0})));
    const std::string slope = topcje->Edit1->Text();
    topcje->cb_Drop->SetChecked(true);
    const struct {
        TMenuItem* item;
        const std::string& path;
        const char* default_slope;
        std::size_t boxes;
    } cases[] = {
        {Form1->mi_ImportCrossingsFromDxfFile, crossing, "x", 1},
        {Form1->mi_ImportBoundariesFromDxfFile, crossing, "x", 1},
        {Form1->mi_ImportCrossingsFromDxfFile, apart, slope.c_str(), 0},
        {Form1->mi_ImportBoundariesFromDxfFile, apart, slope.c_str(), 0},
    };
    for (const auto& c : cases) {
        set_project_modified(false);
        topcje->Edit1->SetText(c.default_slope);
        const std::string before = body();
        const std::size_t boxes = ui().boxes.size();
        run(c.item, c.path, choose(0));
        topcje->Edit1->SetText(slope);
        EXPECT_EQ(ui().boxes.size(), boxes + c.boxes) << c.item->Name() << " " << c.path;
        EXPECT_EQ(body(), before);
        EXPECT_FALSE(model().project_modified) << c.item->Name() << " " << c.path;
        EXPECT_EQ(profiles().size(), 1u);
    }
}

TEST_F(DxfImportCommand, ADepthThatIsNoNumberKeepsTheDialogOpen) {
    water_main();
    const std::string before = body();
    bool still_open = false;
    run(Form1->mi_ImportCrossingsFromDxfFile, file("gaz.dxf", drawing({"gaz"}, line("gaz", {5, 0, 0}, {5, 10, 0}))),
        [&](TtDXFImport& d) {
            user::set_text(d.e_Depth, ".");
            user::click(d.b_OK);
            still_open = d.ModalResult() == mrNone;
        });
    EXPECT_TRUE(still_open);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Zagłębienie: \".\" nie jest liczbą; wpisz zagłębienie kolizji w m."_cp);
    EXPECT_EQ(body(), before);
}

TEST_F(DxfImportCommand, AClosedPlotGivesTwoBoundaryMarks) {
    water_main();
    const std::string path =
        file("dzialki.dxf", drawing({"dzialki"}, lwpolyline("dzialki", {{3, 0}, {13, 0}, {13, 10}, {3, 10}}, true)));
    run(Form1->mi_ImportBoundariesFromDxfFile, path, choose(0));
    ASSERT_EQ(profiles().size(), 1u);
    const auto& marks = profiles()[0].boundaries;
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].node_id, 1);
    EXPECT_DOUBLE_EQ(marks[0].distance, 3);
    EXPECT_EQ(marks[1].node_id, 2);
    EXPECT_DOUBLE_EQ(marks[1].distance, 3);
    EXPECT_TRUE(marks[0].automatic);
    EXPECT_EQ(note(), "Ilość granic działek dodanych we wszystkich profilach: 2"_cp);
}

// Two water mains drawn towards one another, (0,0)->(10,0) and
// (20,0)->(10,0): each stays a profile as drawn, their meeting point named
// w1 in both, and the note names it with the command that joins routes.
TEST_F(DxfImportCommand, RoutesWhoseEndsMeetStayAsDrawnAndTheNoteNamesTheirNode) {
    const std::string path =
        file("woda.dxf", drawing({"woda"}, line("woda", {0, 0, 0}, {10, 0, 0}) + line("woda", {20, 0, 0}, {10, 0, 0})));
    run(Form1->mi_ImportFromDxfFile, path, choose(0, 0, 0, 0));
    ASSERT_EQ(profiles().size(), 2u);
    for (const odcinek& p : profiles()) {
        ASSERT_EQ(p.nodes.size(), 2u);
        EXPECT_EQ(p.nodes[1].wsplx, 10);
        EXPECT_EQ(p.nodes[1].wez, "w1");
    }
    EXPECT_EQ(profiles()[0].nodes[0].wsplx, 0);
    EXPECT_EQ(profiles()[1].nodes[0].wsplx, 20);
    EXPECT_EQ(note(),
              "Końce tras z rysunku spotykają się w węzłach: w1. Każda trasa została osobnym profilem, "_cp
              "tak jak ją narysowano; trasy, które się przedłużają, połączy polecenie "_cp
              "\"Dołącz do profilu...\"."_cp);
}

// The same routes imported again are found in the project point for point
// and not added a second time; the project stays as the first import left
// it, and the note says how many routes were passed over.
TEST_F(DxfImportCommand, TheSameRoutesImportedAgainAreNotAddedASecondTime) {
    const std::string path =
        file("woda.dxf", drawing({"woda"}, line("woda", {0, 0, 0}, {10, 0, 0}) + line("woda", {20, 0, 0}, {10, 0, 0})));
    run(Form1->mi_ImportFromDxfFile, path, choose(0, 0, 0, 0));
    ASSERT_EQ(profiles().size(), 2u);
    const std::string first = body();
    run(Form1->mi_ImportFromDxfFile, path, choose(0, 0, 0, 0));
    EXPECT_EQ(profiles().size(), 2u);
    EXPECT_EQ(body(), first);
    EXPECT_EQ(note(),
              "Tras, które projekt już ma (te same punkty w tej samej kolejności), nie dodano drugi raz: 2."_cp);
}

// The same drawing imported again finds the crossings and plot boundaries
// that are already there and adds none of them a second time, and the
// note says how many it passed over. A crossing of another medium at the
// same place is another utility and is added. The linked crossings between
// a water main and a sewer that crosses it at x = 5, searched twice, are
// one on each.
TEST_F(DxfImportCommand, ImportingTheSameCrossingsOrBoundariesAgainAddsNothingAndSaysSo) {
    water_main();
    const std::string gas = file("gaz.dxf", drawing({"0", "gaz"}, line("gaz", {5, 0, 0}, {5, 10, 0})));
    const auto crossings_of = [&](const char* medium) {
        run(Form1->mi_ImportCrossingsFromDxfFile, gas, [&](TtDXFImport& d) {
            user::choose(d.lb_Layers, 1);
            user::set_text(d.cb_Medium, medium);
            user::click(d.b_OK);
        });
    };
    crossings_of("gaz");
    ASSERT_EQ(profiles()[0].crossings.size(), 1u);
    crossings_of("gaz");
    EXPECT_EQ(profiles()[0].crossings.size(), 1u);
    EXPECT_EQ(note().rfind("Ilość kolizji dodanych we wszystkich profilach: 0\r\nKolizji, które już były w tych "_cp
                           "miejscach profili, nie dodano drugi raz: 1."_cp,
                           0),
              0u)
        << cp1250_to_utf8(note());
    crossings_of("woda");
    ASSERT_EQ(profiles()[0].crossings.size(), 2u);
    EXPECT_EQ(profiles()[0].crossings[1].medium, "woda");

    const std::string plots =
        file("dzialki.dxf", drawing({"dzialki"}, lwpolyline("dzialki", {{3, 0}, {13, 0}, {13, 10}, {3, 10}}, true)));
    run(Form1->mi_ImportBoundariesFromDxfFile, plots, choose(0));
    ASSERT_EQ(profiles()[0].boundaries.size(), 2u);
    run(Form1->mi_ImportBoundariesFromDxfFile, plots, choose(0));
    EXPECT_EQ(profiles()[0].boundaries.size(), 2u);
    EXPECT_EQ(note(),
              "Ilość granic działek dodanych we wszystkich profilach: 0\r\nGranic działek, które już były "_cp
              "w tych miejscach profili, nie dodano drugi raz: 2."_cp);

    // A sewer from (5, 0) to (5, 10) across the main.
    const uint16_t sewer = prof_kreator(1, "kanal", true, false);
    odcinek& k = model().profiles[sewer];
    k.networktype = 'k';
    for (uint16_t i = 0; i < 2; ++i) {
        wezel w = node_at(static_cast<uint16_t>(i + 1), i * 10.0);
        w.wsplx = 5;
        w.wsply = i * 10.0;
        w.dlug = 10;
        k.nodes.push_back(w);
    }
    for (odcinek& p : model().profiles) p.crossing_source = 1;
    for (int run_no = 0; run_no < 2; ++run_no) {
        user::choose_menu(Form1->mi_Profile);
        user::choose_menu(Form1->mi_SearchAndAddCrossings);
    }
    EXPECT_EQ(profiles()[0].crossings.size(), 3u);
    EXPECT_EQ(profiles()[sewer].crossings.size(), 1u);
    EXPECT_EQ(note(),
              "Ilość kolizji dodanych we wszystkich profilach: 0\r\nKolizji, które już były w tych "_cp
              "miejscach profili, nie dodano drugi raz: 1."_cp);
}

TEST_F(DxfImportCommand, TheOpenDialogStartsInTheDocumentsUntilAFileWasRead) {
    settings().dxf_import_dir = folders().program_folder;
    ui().cancel_file_dialog();
    user::choose_menu(Form1->mi_ImportFromDxfFile);
    ASSERT_EQ(ui().file_dialogs.size(), 1u);
    EXPECT_EQ(ui().file_dialogs[0].initial_dir, folders().documents_folder);
    EXPECT_EQ(ui().file_dialogs[0].default_ext, "dxf");
    EXPECT_EQ(ui().file_dialogs[0].filter, "plik DXF (.dxf)|*.dxf");
    const std::string sub = home.file("plany");
    ForceDirectories(sub);
    const std::string path = path_join(sub, "a.dxf");
    write_file(path, drawing({"T"}, ""));
    run(Form1->mi_ImportFromDxfFile, path, [](TtDXFImport&) {});
    ui().cancel_file_dialog();
    user::choose_menu(Form1->mi_ImportFromDxfFile);
    EXPECT_EQ(ExcludeTrailingPathDelimiter(ui().file_dialogs.back().initial_dir), sub);
}

// Every profile a route import fills starts as the project's first
// profile: included in the drawing, entering what it enters (here slopes,
// a new project's default, and chainages) at the same pipe level; the one
// it fills in a new project keeps the side panel's modes.
TEST_F(DxfImportCommand, EveryProfileARouteImportFillsEntersWhatTheFirstOneEnters) {
    const std::string path = file("trasy.dxf", drawing({"0", "Trasa"}, line("Trasa", {0, 0, 0}, {10, 0, 0}) +
                                                                           line("Trasa", {50, 0, 0}, {60, 0, 0})));
    kasowanie_profili(true);
    user::choose(Form1->rg_ManuallyValue, 2);
    user::choose(Form1->rg_ManuallyValueDistance, 1);
    user::choose(Form1->rg_PipeOrdinateMode, 2);
    model().profiles[0].rysuj = false;
    run(Form1->mi_ImportFromDxfFile, path, choose(1));
    ASSERT_EQ(profiles().size(), 2u);
    for (uint16_t p = 0; p < 2; ++p) {
        const profile_modes modes = recalculation_modes(p);
        EXPECT_EQ(modes.kept, 2) << p;
        EXPECT_EQ(modes.distance, 1) << p;
        EXPECT_EQ(modes.reference, 2) << p;
        EXPECT_EQ(profiles()[p].stala, 2) << p;
        EXPECT_TRUE(profiles()[p].rysuj) << p;
        EXPECT_TRUE(profiles()[p].pl2r_wart) << p;
    }
}

// A route imported into a project of two profiles: the water main first,
// keeping every value as typed, with lengths, at the pipe's bottom; a
// sewer second, entering slopes and chainages at the pipe's axis. The
// route's profile enters what the first profile enters, whichever tab is
// shown when the import runs.
TEST_F(DxfImportCommand, ARoutesProfileEntersWhatTheFirstProfileEntersWhicheverTabIsShown) {
    const std::string path = file("trasa.dxf", drawing({"T"}, line("T", {100, 50, 0}, {110, 50, 0})));
    for (const int shown : {0, 1}) {
        SCOPED_TRACE("tab " + std::to_string(shown));
        kasowanie_profili(true);
        water_main();
        odcinek& sewer = model().profiles[add_pipe_profile("K", 2, {0, 10})];
        sewer.stala = 2;
        sewer.stala_odleglosci = 1;
        sewer.rzedna = 1;
        Form1->tabs_odswiez(shown);
        run(Form1->mi_ImportFromDxfFile, path, choose(0));
        ASSERT_EQ(profiles().size(), 3u);
        uint16_t route = 0;
        while (route < profiles().size() && profiles()[route].idp <= 2) ++route;
        ASSERT_LT(route, profiles().size());
        const profile_modes modes = recalculation_modes(route);
        EXPECT_EQ(modes.kept, 3);
        EXPECT_EQ(modes.distance, 0);
        EXPECT_EQ(modes.reference, 0);
    }
}

// Two routes apart, one ending where the water main's last node lies.
std::string two_routes() {
    return drawing({"T"}, line("T", {20, 5, 0}, {30, 5, 0}) + line("T", {30, 5, 0}, {40, 0, 0}) +
                              line("T", {0, 50, 0}, {10, 60, 0}));
}

// A value the settings cannot give stops the route import in its middle
// (the default slope of the automatic values is the first asked for): the
// error is shown, and the project is as it was, not even modified.
TEST_F(DxfImportCommand, ARouteImportThatFailsHalfwayLeavesTheProjectAsItWas) {
    topcje->cb_Drop->SetChecked(true);
    topcje->Edit1->SetText("2x");
    for (const bool empty_project : {true, false}) {
        kasowanie_profili(true);
        if (!empty_project) water_main();
        set_project_modified(false);
        const std::string before = body();
        ui().boxes.clear();
        run(Form1->mi_ImportFromDxfFile, file("trasy.dxf", two_routes()), choose(0));
        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_NE(ui().boxes[0].text.find("'2x'"), std::string::npos) << ui().boxes[0].text;
        EXPECT_EQ(body(), before) << empty_project;
        EXPECT_FALSE(model().project_modified);
        EXPECT_EQ(static_cast<std::size_t>(Form1->tab_profile->Tabs.Count()), profiles().size());
        EXPECT_TRUE(model().undo_list.empty());
    }
}

// The point where a side route meets the main one inside it is named by
// the network type chosen, as the list names the type: its first letter and
// a number. In Polish "wodociąg" w1, "deszcz" d1, "kanalizacja" k1 (not the
// letters the program keeps for the types, "k" for the storm water and "d"
// for the sewer); in English "storm water" and "sewer" s1.
TEST_F(DxfImportCommand, TheRoutesMeetingPointIsNamedByTheNetworkTypeAsTheListShowsIt) {
    // The main (0,0)-(10,0)-(20,0) and a side route (10,0)-(10,10) from its
    // middle vertex.
    const std::string path =
        file("siec.dxf", drawing({"T"}, line("T", {0, 0, 0}, {10, 0, 0}) + line("T", {10, 0, 0}, {20, 0, 0}) +
                                            line("T", {10, 0, 0}, {10, 10, 0})));
    struct type_case {
        const char* language;
        int type;
        const char* name;
    };
    const type_case cases[] = {
        {"polski", 0, "w1"},  {"polski", 1, "d1"},  {"polski", 2, "k1"},
        {"english", 1, "s1"}, {"english", 2, "s1"}, {"english", 3, "g1"},
    };
    for (const type_case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.type));
        // The language switched over a new project, which it asks nothing
        // of.
        kasowanie_profili(true);
        set_project_modified(false);
        if (settings().language != c.language)
            user::choose(topcje->cb_Language, topcje->cb_Language->Items().IndexOf(c.language));
        ASSERT_EQ(settings().language, c.language);
        run(Form1->mi_ImportFromDxfFile, path, choose(0, 0, 0, c.type));
        std::set<std::string> shared;
        for (const odcinek& p : profiles())
            for (const wezel& w : p.nodes)
                if (!w.wez.empty()) shared.insert(w.wez);
        EXPECT_EQ(shared, std::set<std::string>{c.name});
        // Three lines meeting at (10,0), two of them beginning there: no
        // chain is joined at a branch, so each line is a profile.
        EXPECT_EQ(profiles().size(), 3u);
    }
    kasowanie_profili(true);
    set_project_modified(false);
    user::choose(topcje->cb_Language, topcje->cb_Language->Items().IndexOf("polski"));
}

// The whole import is one undo step, the names it gave nodes of the
// profiles that were there included; redo brings it back. Into an empty
// project, undo gives the empty profile back.
TEST_F(DxfImportCommand, ARouteImportIsTakenBackAndDoneAgainByOneUndoAndOneRedo) {
    for (const bool empty_project : {false, true}) {
        kasowanie_profili(true);
        if (!empty_project) water_main();
        const std::string before = body();
        run(Form1->mi_ImportFromDxfFile, file("trasy.dxf", two_routes()), [&](TtDXFImport& d) {
            if (!empty_project) user::click(d.cb_ForceNodeNamesForExistingProfiles);
            user::choose(d.cb_NetworkType, 1);
            user::click(d.b_OK);
        });
        const std::string after = body();
        ASSERT_EQ(profiles().size(), empty_project ? 2u : 3u);
        if (!empty_project) {
            // The water main's end is named where the route begins.
            const odcinek& main = *std::find_if(profiles().begin(), profiles().end(),
                                                [](const odcinek& p) { return p.networktype == 'w'; });
            EXPECT_EQ(main.nodes[2].wez, "d1");
        }
        EXPECT_TRUE(Form1->a_Undo->Enabled());
        user::key('Z', ssCtrl);
        EXPECT_EQ(body(), before) << empty_project;
        EXPECT_EQ(static_cast<std::size_t>(Form1->tab_profile->Tabs.Count()), profiles().size());
        EXPECT_TRUE(Form1->a_Redo->Enabled());
        user::key('Y', ssCtrl);
        EXPECT_EQ(body(), after) << empty_project;
    }
}

// A route keeps the drawing's lengths however the profile counts its
// distances, from the origin too (a point 0, 0 is no plan point, so the
// coordinates give that segment no length): (0, 0) -> (3, 4) -> (9, 12) is
// sqrt(3^2 + 4^2) = 5 m and sqrt(6^2 + 8^2) = 10 m long, at chainages 0,
// 5 and 5 + 10 = 15. A later calculation of the whole profile, as an undo
// and a redo make, changes nothing, and the redo brings the import back.
TEST_F(DxfImportCommand, ARouteKeepsTheDrawingsLengthsWhetherLengthsOrChainagesAreEntered) {
    const std::string path =
        file("trasa.dxf", drawing({"T"}, line("T", {0, 0, 0}, {3, 4, 0}) + line("T", {3, 4, 0}, {9, 12, 0})));
    const struct {
        int distance;  // rg_ManuallyValueDistance: 0 lengths entered, 1 chainages entered
        bool from_coordinates;
    } cases[] = {{0, true}, {0, false}, {1, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + (c.from_coordinates ? ", from the coordinates" : ""));
        kasowanie_profili(true);
        user::choose(Form1->rg_ManuallyValueDistance, c.distance);
        topcje->CalcLengthAngleFromCoords->SetChecked(c.from_coordinates);
        model().profiles[0].rysuj = true;
        run(Form1->mi_ImportFromDxfFile, path, choose(0));
        ASSERT_EQ(profiles().size(), 1u);
        const odcinek& p = profiles()[0];
        ASSERT_EQ(p.nodes.size(), 3u);
        EXPECT_EQ(recalculation_modes(0).distance, c.distance);
        EXPECT_DOUBLE_EQ(p.nodes[0].dlug, 5);
        EXPECT_DOUBLE_EQ(p.nodes[1].dlug, 10);
        EXPECT_DOUBLE_EQ(p.nodes[0].odl, 0);
        EXPECT_DOUBLE_EQ(p.nodes[1].odl, 5);
        EXPECT_DOUBLE_EQ(p.nodes[2].odl, 15);
        const std::string imported = body();
        przelicz(0, false, all_columns);
        EXPECT_EQ(body(), imported);
        user::key('Z', ssCtrl);
        user::key('Y', ssCtrl);
        EXPECT_EQ(body(), imported);
    }
}

// A coordinate the project cannot hold (points 2e308 apart) is refused in
// every mode with a message naming it and its entity; nothing changes.
TEST_F(DxfImportCommand, CoordinatesTheProjectCannotHoldAreRefusedNamingTheirEntity) {
    water_main();
    const std::string before = body();
    const std::string path = file("daleko.dxf", drawing({"T"}, line("T", {-1e308, 0, 0}, {1e308, 0, 0})));
    for (TMenuItem* item :
         {Form1->mi_ImportFromDxfFile, Form1->mi_ImportCrossingsFromDxfFile, Form1->mi_ImportBoundariesFromDxfFile}) {
        ui().boxes.clear();
        run(item, path, choose(0));
        ASSERT_EQ(ui().boxes.size(), 1u) << item->Name();
        EXPECT_EQ(ui().boxes[0].text.find("Współrzędna X = -1E308 obiektu LINE w pliku "_cp), 0u) << ui().boxes[0].text;
        EXPECT_NE(
            ui().boxes[0].text.find("daleko.dxf leży poza zakresem, jaki projekt może przechować (od -100000000 "_cp
                                    "do 100000000)."_cp),
            std::string::npos);
        EXPECT_EQ(body(), before) << item->Name();
        EXPECT_EQ(profiles().size(), 1u);
    }
}

// The route import and the levels import with the settings a new user
// has (the automatic values of a node typed in on: slope 2 %, the first
// material of the list, diameter 110 mm).
class RouteThenLevels : public ProgramTest {
protected:
    RouteThenLevels() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        decimal_separator = '.';
        folders().documents_folder = home.file("");
    }
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = home.file(name);
        write_file(path, text);
        return path;
    }
    // The levels file into the named nodes: its first column the names,
    // the second the pipe levels.
    void import_levels(const std::string& path) {
        ui().choose_file(path);
        ui().on_modal("TtImport", [](TForm&) {
            TtImport& d = *tImport;
            text_import_play::role(0, column_kind::wez);
            text_import_play::role(1, column_kind::dno);
            user::click(d.rb_UpdateNodes);
            user::click(d.b_OK);
        });
        user::choose_menu(Form1->mi_File);
        user::choose_menu(Form1->mi_Import);
    }
    static std::string note() { return Form1->StatusBar1->Panels(0)->Text(); }
};

// A sewer main drawn (0,0) - (30,0) - (60,0) and a side sewer drawn from
// (30,20) to the main's (30,0), imported into an empty project as a sewer
// ("kanalizacja"): each node takes the values a node typed in takes (slope
// 2.00 %, material PVC-U, diameter 110 mm), no ground, and pipe levels the
// program forms down the 2 % slope from a first node without a level:
// the main 0 - 0.02 x 30 = -0.60 at the junction k1, -1.20 at its end; the
// side sewer 0 - 0.02 x 20 = -0.40 at k1. Both profiles then enter pipe
// levels (the side panel), and a levels file gives k1 149.60: the main,
// which runs through k1, and the side sewer's end both take it, since no
// level there is the user's, and the note names the side sewer's -0.40 it
// replaced. With 149.80 typed at the side sewer's end, the same file again
// keeps it and says so with both values.
TEST_F(RouteThenLevels, TheLevelsTheRouteImportFormedGiveWayToTheFilesAndTheNoteSaysWhatWasKept) {
    const auto lw = [](std::initializer_list<std::pair<double, double>> points) {
        return lwpolyline("kanal", points, false);
    };
    const std::string path =
        file("kanal.dxf", drawing({"kanal"}, lw({{0, 0}, {30, 0}, {60, 0}}) + lw({{30, 20}, {30, 0}})));
    ui().choose_file(path);
    ui().on_modal("TtDXFImport", [](TForm& f) {
        auto& d = static_cast<TtDXFImport&>(f);
        user::choose(d.lb_Layers, 0);
        user::choose(d.cb_NetworkType, 2);
        user::click(d.b_OK);
    });
    user::choose_menu(Form1->mi_Profile);
    user::choose_menu(Form1->mi_ImportFromDxfFile);
    auto& ps = model().profiles;
    ASSERT_EQ(ps.size(), 2u);
    ASSERT_EQ(ps[0].nodes.size(), 3u);
    ASSERT_EQ(ps[1].nodes.size(), 2u);
    ASSERT_EQ(ps[0].nodes[1].wez, "k1");
    ASSERT_EQ(ps[1].nodes[1].wez, "k1");
    // What the import filled in by itself.
    for (const odcinek& p : ps)
        for (std::size_t n = 0; n < p.nodes.size(); ++n) {
            const wezel& w = p.nodes[n];
            if (n + 1 < p.nodes.size()) EXPECT_NEAR(w.spad, 2.0, 1e-9) << p.nazwa << " " << n;
            EXPECT_EQ(w.mat, "PVC-U") << p.nazwa << " " << n;
            EXPECT_EQ(w.fi, value_pair(110)) << p.nazwa << " " << n;
            EXPECT_EQ(w.ter, value_pair(0)) << p.nazwa << " " << n;
            EXPECT_TRUE(w.dno_filled) << p.nazwa << " " << n;
        }
    EXPECT_NEAR(ps[0].nodes[1].dno.s1, -0.60, 1e-9);
    EXPECT_NEAR(ps[0].nodes[2].dno.s1, -1.20, 1e-9);
    EXPECT_NEAR(ps[1].nodes[1].dno.s1, -0.40, 1e-9);

    for (const int p : {0, 1}) {
        user::choose_tab(Form1->tab_profile, p);
        user::choose(Form1->rg_ManuallyValue, 0);
    }
    const std::string levels = file("rzedne.csv", "Nazwa;Dno\nk1;149,60\n");
    import_levels(levels);
    EXPECT_NEAR(ps[0].nodes[1].dno.s1, 149.60, 1e-9);
    EXPECT_NEAR(ps[1].nodes[1].dno.s1, 149.60, 1e-9);
    EXPECT_EQ(note(),
              "Zaktualizowano dane 2 węzłów.\r\nRzędną rury z pliku przyjęły węzły bez wpisanej własnej: "_cp
              "k1 (profil2): -0.40, teraz 149.60."_cp);

    user::choose_tab(Form1->tab_profile, 1);
    type_into_cell(column_kind::dno, 1, "149.80");
    ASSERT_NEAR(ps[1].nodes[1].dno.s1, 149.80, 1e-9);
    import_levels(levels);
    EXPECT_NEAR(ps[0].nodes[1].dno.s1, 149.60, 1e-9);
    EXPECT_NEAR(ps[1].nodes[1].dno.s1, 149.80, 1e-9);
    EXPECT_EQ(note(),
              "Zaktualizowano dane 2 węzłów.\r\nWpisaną rzędną rury zachowano zamiast rzędnej z pliku "_cp
              "w węzłach: k1 (profil2): 149.80, w pliku 149.60."_cp);
}

}  // namespace

// --- drawings written by ezdxf (tests/interchange/make_dxf_import_fixtures.py) --------

namespace fixtures {

// The fixtures stand beside those of the drawing reader.
std::string path(const char* name) {
    return path_join(path_join(ExtractFileDir(HALVOREN_DXF_FIXTURES), "dxf_import_fixtures"), name);
}

// The plan points and the existing terrain of a profile's nodes.
std::vector<point3> points(const odcinek& p) {
    std::vector<point3> out;
    for (const wezel& w : p.nodes) out.emplace_back(w.wsplx, w.wsply, w.ter.s1);
    return out;
}

// The profiles' points, the profile that begins at x first.
std::vector<std::vector<point3>> routes() {
    std::vector<std::vector<point3>> out;
    for (const odcinek& p : model().profiles) out.push_back(points(p));
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace fixtures

class DxfImportFixtures : public DxfImportCommand {
protected:
    // The layer of that name chosen, the precision item, "ter" for z.
    static std::function<void(TtDXFImport&)> layer(const std::string& name, int precision = 0) {
        return [=](TtDXFImport& d) {
            bool found = false;
            for (int i = 0; i < d.lb_Layers->Items().Count(); ++i)
                if (d.lb_Layers->Items()[i] == name) {
                    user::choose(d.lb_Layers, i);
                    found = true;
                }
            ASSERT_TRUE(found) << name;
            user::choose(d.cb_Precision, precision);
            if (d.gb_ImportAs->Visible()) user::choose(d.cb_Z, 1);
            user::click(d.b_OK);
        };
    }
};

// What the R12 drawing's route layer gives: the POLYLINE, A-B-C joined by
// the chains, A-B with C-B joined by the assembly, the LINE of four decimals
// and the LINE on the layer written in capitals (its POLYLINE is not read).
const std::vector<std::vector<point3>> r12_routes = {
    {{0, 0, 100.1}, {10, 0, 100.2}, {20, 5, 100.3}},
    {{100, 0, 1}, {110, 0, 2}, {120, 5, 3}},
    {{200, 0, 0}, {210, 0, 0}},
    {{220, 5, 0}, {210, 0, 0}},
    {{300.12, 7.89, 0}, {310, 7.89, 0}},
    {{400, 0, 0}, {410, 0, 0}},
};

TEST_F(DxfImportFixtures, TheRoutesOfAnR12DrawingAndItsCopiesWithOtherCodeWidths) {
    for (const char* name : {"routes_r12.dxf", "codes_width1.dxf", "codes_width2.dxf"}) {
        kasowanie_profili(true);
        run(Form1->mi_ImportFromDxfFile, fixtures::path(name), layer("trasa", 3));
        EXPECT_EQ(fixtures::routes(), r12_routes) << name;
        // Named "profil" 1 to 6, nodes numbered from 1; the two lines drawn
        // towards (210, 0) stay two routes, as drawn, meeting at their name.
        ASSERT_EQ(profiles().size(), 6u) << name;
        EXPECT_EQ(profiles()[0].nazwa, "profil1");
        for (const odcinek& p : profiles()) EXPECT_EQ(p.nodes.back().id, p.nodes.size());
    }
    EXPECT_TRUE(ui().boxes.empty());
}

TEST_F(DxfImportFixtures, CrossingsAndPlotBoundariesOnTheImportedRoute) {
    run(Form1->mi_ImportFromDxfFile, fixtures::path("routes_r12.dxf"), layer("trasa"));
    const std::size_t count = profiles().size();
    run(Form1->mi_ImportCrossingsFromDxfFile, fixtures::path("routes_r12.dxf"), [](TtDXFImport& d) {
        user::choose(d.lb_Layers, d.lb_Layers->Items().IndexOf("kolizje"));
        user::set_text(d.cb_Medium, "gaz");
        user::click(d.b_OK);
    });
    run(Form1->mi_ImportBoundariesFromDxfFile, fixtures::path("routes_r12.dxf"), layer("granice"));
    ASSERT_EQ(profiles().size(), count);
    std::size_t crossings = 0, marks = 0;
    for (const odcinek& p : profiles()) {
        crossings += p.crossings.size();
        marks += p.boundaries.size();
        if (p.nodes.front().wsplx != 0 || p.nodes.front().wsply != 0) continue;
        ASSERT_EQ(p.crossings.size(), 1u);
        EXPECT_EQ(p.crossings[0].medium, "gaz");
        EXPECT_DOUBLE_EQ(p.crossings[0].distance, 5);
        ASSERT_EQ(p.boundaries.size(), 2u);
        EXPECT_DOUBLE_EQ(p.boundaries[0].distance, 8);
        EXPECT_DOUBLE_EQ(p.boundaries[1].distance, 2);
    }
    EXPECT_EQ(crossings, 1u);
    EXPECT_EQ(marks, 2u);
}

TEST_F(DxfImportFixtures, APolishLayerNameInR2000AndR2010) {
    for (const char* name : {"routes_r2000.dxf", "routes_r2010.dxf"}) {
        kasowanie_profili(true);
        run(Form1->mi_ImportFromDxfFile, fixtures::path(name), layer("Działki"_cp));
        // The repeated vertex once, z 0; the closed plot closed.
        const std::vector<std::vector<point3>> expected = {
            {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}},
            {{5, -3, 0}, {15, -3, 0}, {15, 3, 0}, {5, 3, 0}, {5, -3, 0}},
        };
        EXPECT_EQ(fixtures::routes(), expected) << name;
    }
    EXPECT_TRUE(ui().boxes.empty());
}

TEST_F(DxfImportFixtures, DxflibsPolylineInR12AndLightweightPolylineInR2000) {
    for (const char* name : {"dxflib_r12.dxf", "dxflib_r2000.dxf"}) {
        kasowanie_profili(true);
        run(Form1->mi_ImportFromDxfFile, fixtures::path(name), layer("trasa"));
        const std::vector<std::vector<point3>> expected = {
            {{0, 0, 0}, {10, 0, 0}, {20, 5, 0}},
            {{100, 0, 0}, {110, 0, 0}},
        };
        EXPECT_EQ(fixtures::routes(), expected) << name;
    }
    EXPECT_TRUE(ui().boxes.empty());
}

// The route whose middle segment ezdxf wrote as an arc (bulge 0.25 over the
// chord from (100,0) to (150,0)): the arc turns through 4 atan 0.25 =
// 0.979915 rad on a radius of 50 (1 + 0.25²) / (4 x 0.25) = 53.125 m, so it
// is 53.125 x 0.979915 = 52.058 m long. Along the arcs, as by default, the
// route is 100 + 52.058 + 100 = 252.06 m (2.06 m more than its chords), the
// pipe of the bill as long, and the gas pipe that crosses the arc at its
// middle (125, -6.25) lies 52.058 / 2 = 26.03 m past the arc's first node,
// at 126.03. As chords the route is 250.00 m and the crossing meets the
// chord at (125, 0), 25.00 m past that node. The ARC entity on the layer is
// no line of a route, and the note says so. Both an LWPOLYLINE (R2000) and
// a POLYLINE's VERTEX entities (R12) carry the bulge.
TEST_F(DxfImportFixtures, ArcsCountAlongTheArcUnlessTheirChordsAreChosen) {
    const struct {
        const char* file;
        int arcs;  // the dialog's item
        double route, crossing;
        std::string note;
    } cases[] = {
        {"arcs_r2000.dxf", 0, 252.06, 126.03,
         "Łuki polilinii (1) policzono wzdłuż łuku, jak domyślnie: trasy są o 2.06 m dłuższe niż po cięciwach."_cp},
        {"arcs_r12.dxf", 0, 252.06, 126.03,
         "Łuki polilinii (1) policzono wzdłuż łuku, jak domyślnie: trasy są o 2.06 m dłuższe niż po cięciwach."_cp},
        {"arcs_r2000.dxf", 1, 250.00, 125.00,
         "Łuki polilinii (1) policzono jako cięciwy między węzłami (domyślnie wzdłuż łuku): trasy są o 2.06 m "_cp
         "krótsze niż wzdłuż łuków."_cp},
    };
    // The lengths from the plan, as the program starts.
    topcje->CalcLengthAngleFromCoords->SetChecked(true);
    for (const auto& c : cases) {
        kasowanie_profili(true);
        int shown = -1;
        run(Form1->mi_ImportFromDxfFile, fixtures::path(c.file), [&](TtDXFImport& d) {
            shown = d.cb_Arcs->ItemIndex();
            user::choose(d.lb_Layers, d.lb_Layers->Items().IndexOf("luki"));
            user::choose(d.cb_Arcs, c.arcs);
            user::click(d.b_OK);
        });
        EXPECT_EQ(shown, 0) << c.file;
        ASSERT_EQ(profiles().size(), 1u) << c.file;
        const auto& n = profiles()[0].nodes;
        ASSERT_EQ(n.size(), 4u) << c.file;
        // The route may come turned: its ends are 0 and its length.
        EXPECT_NEAR(n.back().odl - n.front().odl, c.route, 0.005) << c.file;
        const bool from_origin = n.front().wsplx == 0;
        EXPECT_EQ(note(), c.note + "\r\nŁuków (ARC) na warstwie \"luki\", których import nie bierze: 1."_cp) << c.file;
        // The bill's pipe is the route.
        zestawienie_materialow(0);
        double pipe = 0;
        for (const mat_stat& l : profiles()[0].bill)
            if (l.main.name.rfind("Rura", 0) == 0) pipe += l.main.quantity;
        EXPECT_NEAR(pipe, c.route, 0.005) << c.file;

        run(Form1->mi_ImportCrossingsFromDxfFile, fixtures::path(c.file), [](TtDXFImport& d) {
            user::choose(d.lb_Layers, d.lb_Layers->Items().IndexOf("gaz"));
            user::set_text(d.cb_Medium, "gaz");
            user::click(d.b_OK);
        });
        ASSERT_EQ(profiles()[0].crossings.size(), 1u) << c.file;
        const kolizja& k = profiles()[0].crossings[0];
        const double chainage = k.chainage + k.distance;
        // Measured from whichever end the route starts at.
        const double from_start = from_origin ? chainage : c.route - chainage;
        EXPECT_NEAR(from_start, c.crossing, 0.005) << c.file;
    }
    EXPECT_TRUE(ui().boxes.empty());
}

// A cable drawn as block references: the import reads lines, not blocks,
// and says how many references of the chosen layer it left out. On
// "ENERGETYKA" the two INSERTs (of "KABEL" at x 30 and of "KABLE", which
// nests "KABEL", at x 60) are all there is: nothing is added. On "mieszana"
// the LINE at x 10 crosses the route 10 m from its start and the INSERT at
// x 80 is left out.
TEST_F(DxfImportFixtures, BlockReferencesOfTheLayerAreCountedAsNotRead) {
    run(Form1->mi_ImportFromDxfFile, fixtures::path("blocks_r2000.dxf"), layer("trasa"));
    ASSERT_EQ(profiles().size(), 1u);
    const struct {
        const char* layer;
        std::size_t crossings;
        std::string note_end;
    } cases[] = {
        {"ENERGETYKA", 0,
         "Warstwa \"ENERGETYKA\" nie zawiera linii.\r\nWstawień bloków (INSERT) na warstwie \"ENERGETYKA\", "_cp
         "których import nie czyta: 2."_cp},
        {"mieszana", 1, "\r\nWstawień bloków (INSERT) na warstwie \"mieszana\", których import nie czyta: 1."_cp},
    };
    for (const auto& c : cases) {
        model().profiles[0].crossings.clear();
        run(Form1->mi_ImportCrossingsFromDxfFile, fixtures::path("blocks_r2000.dxf"), [&](TtDXFImport& d) {
            user::choose(d.lb_Layers, d.lb_Layers->Items().IndexOf(c.layer));
            user::set_text(d.cb_Medium, "kabel");
            user::click(d.b_OK);
        });
        ASSERT_EQ(profiles()[0].crossings.size(), c.crossings) << c.layer;
        const std::string shown = note();
        ASSERT_GE(shown.size(), c.note_end.size()) << shown;
        EXPECT_EQ(shown.substr(shown.size() - c.note_end.size()), c.note_end) << c.layer;
        if (c.crossings == 1) {
            // Measured from whichever end the route starts at.
            const kolizja& k = profiles()[0].crossings[0];
            const bool from_origin = profiles()[0].nodes.front().wsplx == 0;
            EXPECT_NEAR(k.chainage + k.distance, from_origin ? 10 : 90, 1e-9);
        }
    }
    EXPECT_TRUE(ui().boxes.empty());
}

// Crossings from a survey: existing utilities, each described by the TEXT
// lying on its line within the distance the dialog shows. The sewer's
// text stands 40.5 - 40 = 0.5 m from its line, the cable's 73 - 70 = 3 m
// from its own (and 73 - 40 = 33 m from the sewer's): within 2 m only the
// sewer is described, within 4 m both; designed crossings when so chosen.
TEST_F(DxfImportFixtures, ATextOnACrossingsLineBecomesItsDescription) {
    run(Form1->mi_ImportFromDxfFile, fixtures::path("texts_r2000.dxf"), layer("trasa"));
    ASSERT_EQ(profiles().size(), 1u);
    const struct {
        const char* distance;
        int kind;  // the dialog's item: 0 existing, 1 designed
        bool sewer_described, cable_described;
        int described;
    } cases[] = {
        {"2", 0, true, false, 1},
        {"4", 0, true, true, 2},
        {"0", 1, false, false, 0},
    };
    const std::string sewer = "kan. PVC 200 rz.dna 148.90";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        model().profiles[0].crossings.clear();
        bool existing_offered = false;
        run(Form1->mi_ImportCrossingsFromDxfFile, fixtures::path("texts_r2000.dxf"), [&](TtDXFImport& d) {
            existing_offered = d.cb_CrossingKind->Visible() && d.cb_CrossingKind->ItemIndex() == 0 &&
                               d.e_TextDistance->Visible();
            user::choose(d.lb_Layers, d.lb_Layers->Items().IndexOf("KANAL"));
            user::set_text(d.cb_Medium, "kan");
            user::choose(d.cb_CrossingKind, c.kind);
            user::set_text(d.e_TextDistance, c.distance);
            user::click(d.b_OK);
        });
        EXPECT_TRUE(existing_offered);
        const auto& crossings = profiles()[0].crossings;
        ASSERT_EQ(crossings.size(), 2u);
        // The sewer crosses at x 40, the cable at x 70, from whichever end.
        const bool from_origin = profiles()[0].nodes.front().wsplx == 0;
        for (const kolizja& k : crossings) {
            const double x = from_origin ? k.chainage + k.distance : 100 - (k.chainage + k.distance);
            const bool is_sewer = std::fabs(x - 40) < 1e-6;
            EXPECT_TRUE(is_sewer || std::fabs(x - 70) < 1e-6) << x;
            EXPECT_EQ(k.projected, c.kind == 1);
            const bool described = is_sewer ? c.sewer_described : c.cable_described;
            if (described) EXPECT_EQ(k.description, is_sewer ? sewer : std::string("kabel"));
            else EXPECT_NE(k.description.find(is_sewer ? "kan." : "kabel"), 0u) << k.description;
        }
        const std::string told = c.distance == std::string("0")
                                     ? std::string()
                                     : std::string("Opisy kolizji z tekstów warstwy leżących do "_cp) + c.distance +
                                           " m od ich linii: "_cp + std::to_string(c.described) + ".";
        const std::string shown = note();
        EXPECT_EQ(shown.size() >= told.size() ? shown.substr(shown.size() - told.size()) : shown, told);
    }
    EXPECT_TRUE(ui().boxes.empty());
}

TEST_F(DxfImportFixtures, DamagedDrawingsAreRefusedAndTheProjectStaysAsItWas) {
    water_main();
    const std::string before = body();
    const struct {
        const char* file;
        bool dialog;  // the layers were read: the dialog shows
        const char* message;
    } cases[] = {
        {"no_layer.dxf", false, "Uszkodzony plik: "},
        {"bad_code.dxf", false, "Uszkodzony plik: "},
        {"binary.dxf", false, "Uszkodzony plik: "},
        {"utf16.dxf", false, "Uszkodzony plik: "},
        {"bad_number.dxf", true, "Niepoprawna wartość liczbowa \"1OO.0\""_cp},
    };
    for (const auto& c : cases) {
        ui().boxes.clear();
        run(Form1->mi_ImportFromDxfFile, fixtures::path(c.file), c.dialog ? layer("trasa") : nullptr);
        ASSERT_EQ(ui().boxes.size(), 1u) << c.file;
        EXPECT_EQ(ui().boxes[0].text.find(c.message), 0u) << c.file << ": " << ui().boxes[0].text;
        EXPECT_NE(ui().boxes[0].text.find(c.file), std::string::npos) << c.file;
        EXPECT_EQ(body(), before) << c.file;
    }
    // The code line that is no number is named by its line.
    ui().boxes.clear();
    run(Form1->mi_ImportFromDxfFile, fixtures::path("bad_code.dxf"), nullptr);
    EXPECT_NE(ui().boxes.at(0).text.find("linii numer 11"), std::string::npos) << ui().boxes.at(0).text;
}
