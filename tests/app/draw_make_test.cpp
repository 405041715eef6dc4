// The drawing command: scales, warnings, the profile sheet's layout and the
// drawing file's header, tables and blocks, as the main window writes them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "drawing/containers.h"
#include "drawing/drawing_lengths.h"
#include "drawing/drawing_state.h"
#include "drawing/dxf_group_lines.h"
#include "drawing/dxf_writer.h"
#include "drawing/profile_sheet.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/drawing_palette.h"
#include "model/messages.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/profile_fixture.h"
#include "support/sheet_defaults.h"
#include "support/sump_edits.h"

namespace {

// The groups from the one (code, value) given up to the next code-0 group.
groups entry(const groups& g, const std::string& code, const std::string& value) {
    for (std::size_t i = 0; i < g.size(); ++i) {
        if (g[i].first != code || g[i].second != value) continue;
        groups out{g[i]};
        for (std::size_t j = i + 1; j < g.size() && g[j].first != "0"; ++j) out.push_back(g[j]);
        return out;
    }
    return {};
}

std::vector<std::string> values(const groups& g, const std::string& code) {
    std::vector<std::string> out;
    for (const auto& [c, v] : g)
        if (c == code) out.push_back(v);
    return out;
}

class DrawMake : public ProfileTest {
protected:
    DrawMake() {
        decimal_separator = '.';
        euro_rounding = false;
        model().profiles.clear();
        settings().title_column_width = 40;
        default_drawing_settings(home.file("none.ini"));
        // The title block has tests of its own.
        Form1->tb_bezmetryki->SetDown(true);
    }
    static std::string file() { return folders().config_folder + "rysunek.dxf"; }
    static groups written() { return groups_of(read_file(file())); }
    static void scale(int column, int row, const std::string& text) {
        topcje->sag_DrawingProperties->SetCell(column, row, text);
    }
    static void layer_row(int r, const std::string& name, const std::string& colour, const std::string& type,
                          const std::string& width, const std::string& lock) {
        TStringAlignGrid& g = *topcje->sag_Layers;
        if (g.RowCount() <= r) g.SetRowCount(r + 1);
        g.SetCell(1, r, name);
        g.SetCell(2, r, colour);
        g.SetCell(3, r, type);
        g.SetCell(4, r, width);
        g.SetCell(5, r, lock);
    }
    // A profile with terrain and bottom at every node, so nothing of it is empty.
    static uint16_t sewer(const std::string& name, uint16_t id, std::initializer_list<double> chainages) {
        const uint16_t p = line(name, id, chainages);
        for (wezel& w : model().profiles[p].nodes) {
            w.ter = w.ter_used = value_pair(100);
            w.dno = value_pair(98);
            w.wez = "S" + std::to_string(w.id);
        }
        return p;
    }
};

TEST_F(DrawMake, ScaleCellsHoldPositiveWholeNumbers) {
    struct cell_case {
        std::string text;
        std::string after;
        bool warned;
    };
    const std::vector<cell_case> cases = {
        {"abc", "100", false},  {"0", "100", false},   {"-100", "100", true},
        {"250.5", "100", true}, {"250", "250", false},
    };
    sewer("P", 1, {0, 20});
    for (const cell_case& c : cases) {
        SCOPED_TRACE(c.text);
        for (int column = 1; column <= 3; ++column) scale(column, 1, c.text);
        ui().boxes.clear();
        ui().answer(IDOK);
        if (c.warned) {
            ui().answer(IDOK);
            ui().answer(IDOK);
        }
        Form1->draw_make("in");
        for (int column = 1; column <= 3; ++column) EXPECT_EQ(topcje->sag_DrawingProperties->Cells(column, 1), c.after);
        if (c.warned) {
            ASSERT_EQ(ui().boxes.size(), 3u);
            EXPECT_EQ(ui().boxes[0].text, "Niepoprawna skala rysunku: \""_cp + c.text + "\"; przyjęto 100."_cp);
            EXPECT_EQ(ui().boxes[0].icon(), MB_ICONWARNING);
        } else {
            EXPECT_TRUE(ui().boxes.empty());
            allow_unused_script();
        }
    }
}

TEST_F(DrawMake, OneNodeProfilesAndTooSmallBendRadiiAreWarned) {
    sewer("one", 1, {0});
    add_profile("empty", 2);
    const uint16_t p = sewer("bends", 3, {0, 10, 20, 30});
    model().profiles[p].nodes[0].rad = 5;     // length 10 = 2 x radius: too small
    model().profiles[p].nodes[1].rad = 5.01;  // fits
    Form1->draw_make("in");
    const auto& w = model().warnings;
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].kind, '2');
    EXPECT_EQ(w[0].title, "brak wartości"_cp);
    EXPECT_EQ(w[0].message, "brak wartości w drugim węźle"_cp);
    EXPECT_EQ(w[0].first, 0);
    EXPECT_EQ(w[0].second, 0);
    EXPECT_EQ(w[0].color, clRed);
    EXPECT_EQ(w[1].kind, 'r');
    EXPECT_EQ(w[1].title, "zbyt mały promień gięcia"_cp);
    EXPECT_EQ(w[1].first, 2);
    EXPECT_EQ(w[1].second, 0);
    EXPECT_EQ(w[1].color, clYellow);
    const wezel& straight = model().profiles[p].nodes[0];
    EXPECT_EQ(straight.drawn->arc_center_x, 0);
    EXPECT_EQ(straight.drawn->arc_center_y, 0);
    EXPECT_NE(model().profiles[p].nodes[1].drawn->arc_center_x, 0);
    EXPECT_TRUE(drawing().recalculation_done);
    EXPECT_EQ(Form1->StatusBar1->Panels(0)->Text(), "Istnieją ostrzeżenia. Sprawdź je."_cp);
}

// A text style naming a layer the layer table lacks: its texts still go to
// layer "0", and the drawing's warnings say which style names which layer;
// once the table holds the layer the warning goes.
TEST_F(DrawMake, ATextStyleOnALayerMissingFromTheTableIsWarnedNamingStyleAndLayer) {
    sewer("P", 1, {0, 20});
    TStringAlignGrid& fonts = *topcje->sag_Fonts;
    const std::string style = fonts.Cells(0, 3);
    fonts.SetCell(5, 3, "Opisy robocze");
    auto style_warnings = [] {
        std::vector<error_spec> found;
        for (const error_spec& e : model().warnings)
            if (e.kind == 'y') found.push_back(e);
        return found;
    };
    Form1->draw_make("in");
    const std::vector<error_spec> w = style_warnings();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].title, "brak warstwy stylu tekstu"_cp);
    EXPECT_EQ(w[0].message, "Styl tekstu \""_cp + style +
                                "\" podaje warstwę \"Opisy robocze\", której nie ma w tabeli warstw; jego teksty "_cp
                                "idą na warstwę \"0\"."_cp);
    EXPECT_EQ(style, "Komentarz");
    // Drawn again with the layer in the table: no warning, and no second one
    // from the drawing before.
    TStringAlignGrid& layers = *topcje->sag_Layers;
    const int r = layers.RowCount();
    layer_row(r, "Opisy robocze", "7", "CONTINUOUS", "0", "\xA8");
    Form1->draw_make("in");
    EXPECT_TRUE(style_warnings().empty());
    layers.SetRowCount(r);
    Form1->draw_make("in");
    EXPECT_EQ(style_warnings().size(), 1u);
}

TEST_F(DrawMake, ASumpWhoseBottomLiesAbovePipesOfItsNodeIsWarnedOnceNamingTheNode) {
    const uint16_t p = sewer("K1", 1, {0, 10, 20});
    model().profiles[p].nodes[1].obiekt = "sump";
    mat_studzienka sump;
    sump.adds.node_name = "S2";
    sump.diameter = 1000;
    sump.height_ordinate = 98500;  // a fixed bottom 0,50 m above the pipe at 98,00
    add_sump(sump);
    for (int run = 0; run < 2; ++run) {
        Form1->draw_make("in");
        std::vector<error_spec> found;
        for (const error_spec& e : model().warnings)
            if (e.kind == 'b') found.push_back(e);
        ASSERT_EQ(found.size(), 1u) << run;
        EXPECT_EQ(found[0].title, "dno studzienki nad rurą"_cp);
        EXPECT_EQ(found[0].message, "Profil: K1, węzeł: S2: dno studzienki 98.50 leży powyżej rury 98.00"_cp);
        EXPECT_EQ(found[0].first, p);
        EXPECT_EQ(found[0].second, 1);
    }
    // The bottom at the pipe: nothing to warn of.
    change_sump(0, [](mat_studzienka& s) { s.height_ordinate = 98000; });
    Form1->draw_make("in");
    for (const error_spec& e : model().warnings) EXPECT_NE(e.kind, 'b');
}

// A pipe level farther than 20 m from the terrain, under it or over it, is
// warned of at its node with the depth (terrain less the pipe's level);
// one at 20 m exactly, or a profile without terrain, is not.
TEST_F(DrawMake, APipeFarFromTheTerrainIsWarnedAtItsNodeWithItsDepth) {
    struct depth_case {
        const char* what;
        double terrain;     // every node's (0: none entered)
        double pipe;        // the middle node's pipe level
        const char* shown;  // the depth the warning names, "" for none
    };
    const depth_case cases[] = {
        {"2 m under", 100, 98, ""},
        // 100 - (-58) = 158
        {"a level typed for a depth", 100, -58, "158.00"},
        // 100 - 80 = 20: not farther than 20 m
        {"20 m under", 100, 80, ""},
        // 100 - 79.99 = 20.01
        {"20.01 m under", 100, 79.99, "20.01"},
        // 100 - 125 = -25: over the terrain
        {"25 m over", 100, 125, "-25.00"},
        // no terrain: no depth to judge
        {"no terrain", 0, 98, ""},
    };
    for (const depth_case& c : cases) {
        SCOPED_TRACE(c.what);
        model().profiles.clear();
        const uint16_t p = sewer("K1", 1, {0, 10, 20});
        for (wezel& w : model().profiles[p].nodes) w.ter = w.ter_used = value_pair(c.terrain);
        model().profiles[p].nodes[1].dno = value_pair(c.pipe);
        Form1->draw_make("in");
        std::vector<error_spec> found;
        for (const error_spec& e : model().warnings)
            if (e.kind == 'g') found.push_back(e);
        if (std::string(c.shown).empty()) {
            EXPECT_TRUE(found.empty()) << found.front().message;
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].title, "rura daleko od terenu");
        EXPECT_EQ(found[0].message, std::string("Profil: K1, węzeł: S2: zagłębienie "_cp) + c.shown +
                                        " m; rura leży dalej niż 20 m od terenu"_cp);
        EXPECT_EQ(found[0].first, p);
        EXPECT_EQ(found[0].second, 1);
    }
}

// A sump's inlets are every node of its name once the nodes before it were
// recalculated, also a node the recalculation of a profile after the first
// sump named: profile 1's sump S2 is refreshed first, then profile 2's
// middle node gets the automatic name "W", then profile 3's sump W takes
// profile 2's node 2 and its own node 2 as its inlets.
TEST_F(DrawMake, ASumpTakesAsItsInletANodeTheDrawingsRecalculationNamedBeforeIt) {
    topcje->cb_Node->SetChecked(true);
    topcje->rg_NodePrefix->SetItemIndex(1);
    topcje->e_wez->SetText("W");
    topcje->cb_NodeIncrementation->SetChecked(false);
    const uint16_t first = sewer("K1", 1, {0, 10, 20});
    const uint16_t named = sewer("K2", 2, {0, 10, 20});
    const uint16_t last = sewer("K3", 3, {0, 10, 20});
    model().profiles[first].nodes[1].obiekt = "sump";
    model().profiles[named].nodes[1].wez = "";
    model().profiles[last].nodes[1].wez = "W";
    model().profiles[last].nodes[1].obiekt = "sump";
    for (const char* name : {"S2", "W"}) {
        mat_studzienka sump;
        sump.adds.node_name = name;
        sump.diameter = 1000;
        add_sump(sump);
    }
    Form1->draw_make("in");
    EXPECT_EQ(model().profiles[named].nodes[1].wez, "W");
    EXPECT_EQ(model().project.sumps[0].inlet_nodes,
              "\x1E"
              "1|2\x1E");
    EXPECT_EQ(model().project.sumps[1].inlet_nodes,
              "\x1E"
              "2|2\x1E"
              "3|2\x1E");
}

// Colour 7 is white only on the preview's black ground: on the white ground
// of a fresh configuration and on paper it is near-black, so it shows.
TEST_F(DrawMake, ColourSevenShowsOnThePreviewsGroundAndOnPaper) {
    sewer("s", 1, {0, 10});
    struct Case {
        TColor ground;
        const char* mode;
        TColor seven;
    } const cases[] = {
        {clBlack, "in", TColor{0xFFFFFF}},          {clWhite, "in", TColor{0x010101}},
        {TColor{0x202020}, "in", TColor{0x010101}}, {clBlack, "print", TColor{0x010101}},
        {clBlack, "out", TColor{0x010101}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.ground));
        Form1->Zoombox->SetColor(c.ground);
        Form1->draw_make(c.mode);
        EXPECT_EQ(drawing().palette_entry_7, c.seven);
        EXPECT_EQ(drawing_palette[6], c.seven);
    }
}

TEST_F(DrawMake, TheProfileScaleFitsThePrinterPage) {
    // The headless page is 210 mm wide; with 10 mm margins 190 mm are
    // printable. The title column (40 mm) and 5 mm leave 145 mm for the
    // profile.
    struct fit_case {
        double length;
        std::string scale;
    };
    const std::vector<fit_case> cases = {{25, "200"}, {720, "5000"}, {1000, "500"}};
    topcje->cb_Fit2Page->SetChecked(true);
    topcje->e_skala_krot->SetText("50");
    for (const fit_case& c : cases) {
        SCOPED_TRACE(c.length);
        model().profiles.clear();
        sewer("P", 1, {0, c.length});
        scale(1, 1, "100");
        Form1->draw_make("in");
        EXPECT_EQ(drawing().fitted_scale, c.scale);
        // The drawing's own: the settings keep the scale the user gave.
        EXPECT_EQ(topcje->sag_DrawingProperties->Cells(1, 1), "100");
    }
    // A step that is not a positive whole number counts as 50.
    for (const char* step : {"0", "-50", "abc", "12.5"}) {
        model().profiles.clear();
        sewer("P", 1, {0, 25});
        topcje->e_skala_krot->SetText(step);
        scale(1, 1, "100");
        Form1->draw_make("in");
        EXPECT_EQ(drawing().fitted_scale, "200") << step;
    }
    // Not on the scheme sheet, nor without a printer.
    Form1->tb_PreviewScheme->SetDown(true);
    scale(1, 1, "100");
    Form1->draw_make("in");
    EXPECT_EQ(drawing().fitted_scale, "");
    EXPECT_EQ(topcje->sag_DrawingProperties->Cells(1, 1), "100");
    Form1->tb_PreviewProfile->SetDown(true);
    static_cast<RecordingPrinter&>(ui().printer()).printers.clear();
    Form1->draw_make("in");
    EXPECT_EQ(drawing().fitted_scale, "");
    EXPECT_EQ(topcje->sag_DrawingProperties->Cells(1, 1), "100");
}

TEST_F(DrawMake, TitleColumnGapAndColumnStep) {
    sewer("P", 1, {0, 20});
    settings().title_column_width = 35;
    settings().profile_gap = 250;
    // Every profile has its title column, whatever the option: the step is
    // the gap and the column, 100 + 35 mm.
    for (const bool every : {false, true}) {
        topcje->cb_TitleColumnBeforeEveryProfile->SetChecked(every);
        Form1->draw_make("in");
        EXPECT_DOUBLE_EQ(drawing().title_column_width, 3.5);
        EXPECT_EQ(drawing().profile_gap, 100);
        // The setting stays as given: the drawing clamps its own gap.
        EXPECT_EQ(settings().profile_gap, 250);
        EXPECT_EQ(drawing().column_step, 135);
    }
    // Measured: short titles give the narrowest column.
    settings().title_column_width = 0;
    topcje->sag_Fonts->SetCell(1, 1, "19");
    topcje->sag_Fonts->SetCell(4, 1, "90%");
    for (dane_pod_profil& row : settings().profile_table_rows) row.title = "x";
    Form1->draw_make("in");
    EXPECT_DOUBLE_EQ(drawing().title_column_width, 4);
}

TEST_F(DrawMake, TheHorizontalScaleAtANodeTakesOnlyPositiveOwnScales) {
    struct scale_case {
        int node_scale;
        bool profile_own;
        int profile_scale;
        int expected;
    };
    const std::vector<scale_case> cases = {
        {300, true, 400, 300}, {0, true, 400, 400}, {-5, true, 400, 400},
        {0, false, 400, 250},  {0, true, -3, 250},  {-5, true, 0, 250},
    };
    sewer("P", 1, {0, 20});
    scale(1, 1, "250");
    for (const scale_case& c : cases) {
        odcinek& p = model().profiles[0];
        p.nodes[0].scale = c.node_scale;
        p.pskala = c.profile_own;
        p.pskalax = c.profile_scale;
        EXPECT_EQ(skalaX(0, 0), c.expected) << c.node_scale << " " << c.profile_own << " " << c.profile_scale;
    }
    // The drawing lengths follow the scale: 20 m at 1:250 in millimetres.
    topcje->cb_jedn->SetItemIndex(0);
    model().profiles[0].nodes[0].scale = 0;
    model().profiles[0].pskala = false;
    oblicz_dlugosci("all");
    EXPECT_DOUBLE_EQ(model().profiles[0].length, 20);
    EXPECT_DOUBLE_EQ(model().profiles[0].drawn_width, 20 * 1e5 / 250);
    EXPECT_DOUBLE_EQ(model().profiles[0].nodes[1].draw_x, 20 * 1e5 / 250);
}

TEST_F(DrawMake, AHeldFileIsLeftAsItWasAndTheUnitIsRemembered) {
    sewer("P", 1, {0, 20});
    write_file(file(), "stary rysunek");
    topcje->cb_jedn->SetItemIndex(3);
    const int fd = open(file().c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock lk {};
    lk.l_type = F_WRLCK;
    lk.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lk), 0);
    Form1->draw_make("in");
    close(fd);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_NE(ui().boxes[0].text.find("jest używany przez inną aplikację."_cp), std::string::npos);
    EXPECT_EQ(read_file(file()), "stary rysunek");
    EXPECT_EQ(ini_string(folders().config_folder + "halvoren.ini", "rysunek", "jednostka_last", ""), "3");
    EXPECT_FALSE(Form1->drawing_loaded);
}

TEST_F(DrawMake, AFailureWhileDrawingLeavesTheOldFile) {
    write_file(file(), "stary rysunek");
    scale(1, 2, "abc");  // the header cannot read the vertical scale
    EXPECT_THROW(selection_lists::make_drawing(file()), EConvertError);
    EXPECT_EQ(read_file(file()), "stary rysunek");
    EXPECT_FALSE(Form1->progres->Visible());
}

TEST_F(DrawMake, AFailedWriteOfTheDrawingHidesTheProgressBar) {
    sewer("P", 1, {0, 20, 45});
    // A full disk: writes beyond a few bytes fail, for root too.
    struct full_disk {
        rlimit old{};
        void (*handler)(int) = nullptr;
        full_disk() {
            handler = std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &old);
            rlimit lower = old;
            lower.rlim_cur = 1024;
            setrlimit(RLIMIT_FSIZE, &lower);
        }
        ~full_disk() {
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, handler);
        }
    };
    {
        write_file(file(), "stary rysunek");
        const full_disk full;
        EXPECT_THROW(Form1->draw_make("in"), EInOutError);
        EXPECT_FALSE(Form1->progres->Visible());
    }
    EXPECT_EQ(read_file(file()), "stary rysunek");

    // A drawing file that cannot be made at all, the command run as the
    // window runs it (its error shown in the standard box).
    DeleteFile(file());
    ForceDirectories(file());
    ui().boxes.clear();
    Application()->run_guarded([] { Form1->a_DrawMake->Execute(); });
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_NE(ui().boxes[0].text.find(file()), std::string::npos);
    EXPECT_FALSE(Form1->progres->Visible());
}

// The points an entity of the file stands on, a circle's and an arc's as
// their centres less and plus the radius.
std::vector<point3> entity_points(const groups& g, std::size_t& i) {
    std::vector<point3> points;
    const std::string type = g[i].second;
    double radius = 0;
    for (++i; i < g.size() && g[i].first != "0"; ++i) {
        const int code = std::stoi(g[i].first);
        if (code >= 10 && code <= 18) points.push_back({std::stod(g[i].second), 0, 0});
        if (code >= 20 && code <= 28 && !points.empty()) points.back().y = std::stod(g[i].second);
        if (code == 40) radius = std::stod(g[i].second);
    }
    if ((type == "CIRCLE" || type == "ARC") && !points.empty()) {
        const point3 c = points.front();
        points = {{c.x - radius, c.y - radius, 0}, {c.x + radius, c.y + radius, 0}};
    }
    return points;
}

TEST_F(DrawMake, HeaderNamesTheVersionTheCodePageAndTheExtentsOfWhatWasDrawnInTheUnit) {
    // The terrain rises to 25 m above the first node's: far above the
    // eightfold vertical factor the sheet's layout reaches.
    const uint16_t p = sewer("P", 1, {0, 20});
    model().profiles[p].nodes[1].ter = model().profiles[p].nodes[1].ter_used = value_pair(125);
    for (const int unit : {0, 3}) {  // mm, m
        SCOPED_TRACE(unit);
        topcje->cb_jedn->SetItemIndex(unit);
        Form1->draw_make("in");
        const groups g = written();
        ASSERT_GE(g.size(), 6u);
        EXPECT_EQ(g[1], (std::pair<std::string, std::string>{"2", "HEADER"}));
        // Without the version LibreCAD reads the texts as UTF-8 and drops the Polish letters.
        EXPECT_EQ(g[2], (std::pair<std::string, std::string>{"9", "$ACADVER"}));
        EXPECT_EQ(g[3], (std::pair<std::string, std::string>{"1", "AC1009"}));
        EXPECT_EQ(g[4], (std::pair<std::string, std::string>{"9", "$DWGCODEPAGE"}));
        EXPECT_EQ(g[5], (std::pair<std::string, std::string>{"3", "ANSI_1250"}));
        groups extmin = entry(g, "9", "$EXTMIN");
        groups extmax = entry(g, "9", "$EXTMAX");
        ASSERT_GE(extmin.size(), 4u);
        ASSERT_GE(extmax.size(), 4u);
        extmin.resize(4);
        extmax.resize(4);
        const point3 low{std::stod(extmin[1].second), std::stod(extmin[2].second), 0};
        const point3 high{std::stod(extmax[1].second), std::stod(extmax[2].second), 0};
        EXPECT_EQ(extmin[3].first, "30");
        // Every entity within them; what was drawn reaches each side.
        point3 reached_low{1e300, 1e300, 0};
        point3 reached_high{-1e300, -1e300, 0};
        std::size_t i = 0;
        while (i < g.size() && !(g[i].first == "2" && g[i].second == "ENTITIES")) ++i;
        ASSERT_LT(i, g.size());
        for (++i; i < g.size() && g[i].second != "ENDSEC";) {
            for (const point3& q : entity_points(g, i)) {
                EXPECT_GE(q.x, low.x - 1e-9);
                EXPECT_GE(q.y, low.y - 1e-9);
                EXPECT_LE(q.x, high.x + 1e-9);
                EXPECT_LE(q.y, high.y + 1e-9);
                reached_low = {std::min(reached_low.x, q.x), std::min(reached_low.y, q.y), 0};
                reached_high = {std::max(reached_high.x, q.x), std::max(reached_high.y, q.y), 0};
            }
        }
        const double u = drawing().units_per_metre;
        EXPECT_NEAR(low.x, reached_low.x, 1 * u);
        EXPECT_NEAR(low.y, reached_low.y, 1 * u);
        EXPECT_NEAR(high.x, reached_high.x, 1 * u);
        EXPECT_NEAR(high.y, reached_high.y, 1 * u);
        // The terrain's line above the datum, beyond the sheet's layout.
        EXPECT_GE(high.y, (125 - model().profiles[p].datum) * drawing().y_factor - 1e-9);
        EXPECT_GT(high.y, 8 * drawing().y_factor);
        EXPECT_EQ(g.back(), (std::pair<std::string, std::string>{"0", "EOF"}));
    }
    EXPECT_EQ(drawing().unit_factor, 1000);
}

TEST_F(DrawMake, LineTypesFollowTheUnit) {
    sewer("P", 1, {0, 20});
    struct unit_case {
        int unit;
        groups dash;
    };
    const std::vector<unit_case> cases = {
        {0,
         {{"0", "LTYPE"},
          {"2", "DASH"},
          {"70", "0"},
          {"3", "— — — — — — — — — — — —"_cp},
          {"72", "65"},
          {"73", "2"},
          {"40", "375"},
          {"49", "250"},
          {"49", "-125"}}},
        {3,
         {{"0", "LTYPE"},
          {"2", "DASH"},
          {"70", "0"},
          {"3", "— — — — — — — — — — — —"_cp},
          {"72", "65"},
          {"73", "2"},
          {"40", "0.375"},
          {"49", "0.25"},
          {"49", "-0.125"}}},
    };
    for (const unit_case& c : cases) {
        topcje->cb_jedn->SetItemIndex(c.unit);
        Form1->draw_make("in");
        const groups g = written();
        groups dash;
        // The DASH entry: from its LTYPE group to the next code-0 group.
        for (std::size_t i = 0; i + 1 < g.size(); ++i) {
            if (g[i] != std::pair<std::string, std::string>{"0", "LTYPE"} || g[i + 1].second != "DASH") continue;
            dash.push_back(g[i]);
            for (std::size_t j = i + 1; j < g.size() && g[j].first != "0"; ++j) dash.push_back(g[j]);
        }
        EXPECT_EQ(dash, c.dash);
    }
}

TEST_F(DrawMake, LayersAreDeclaredOnceWithTheirFlagsAndWidthsForThePreviewAndPrinting) {
    sewer("P", 1, {0, 20});
    const std::string dash = topcje->cb_LineType->Items()[1];
    layer_row(1, "Rury", "5", dash, "2", "\xA8");
    layer_row(2, "RURY", "7", dash, "3", "\xA8");  // the same layer for a CAD program
    layer_row(3, "Teren/stary", "3", "nieznany", "1", "\xFE");
    layer_row(4, "Opisy", "1", dash, "1", "");
    Form1->draw_make("in");
    groups g = written();
    std::vector<std::string> names;
    std::vector<groups> layers;
    for (std::size_t i = 0; i < g.size(); ++i) {
        if (g[i] != std::pair<std::string, std::string>{"0", "LAYER"}) continue;
        groups one{g[i]};
        for (std::size_t j = i + 1; j < g.size() && g[j].first != "0"; ++j) one.push_back(g[j]);
        layers.push_back(one);
    }
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0],
              (groups{{"0", "LAYER"}, {"2", "Rury"}, {"70", "64"}, {"62", "5"}, {"6", "DASH"}, {"39", "2"}}));
    EXPECT_EQ(
        layers[1],
        (groups{{"0", "LAYER"}, {"2", "Teren_stary"}, {"70", "4"}, {"62", "3"}, {"6", "CONTINUOUS"}, {"39", "1"}}));
    EXPECT_EQ(layers[2],
              (groups{{"0", "LAYER"}, {"2", "Opisy"}, {"70", "4"}, {"62", "1"}, {"6", "DASH"}, {"39", "1"}}));

    // Printing draws the layers' widths too; a drawing for a CAD program
    // and one with handles carry none.
    Form1->draw_make("print");
    EXPECT_EQ(values(written(), "39"), (std::vector<std::string>{"2", "1", "1"}));
    Form1->draw_make("out");
    EXPECT_TRUE(values(written(), "39").empty());
    settings().add_entity_handles = true;
    Form1->draw_make("in");
    g = written();
    EXPECT_TRUE(values(g, "39").empty());
    EXPECT_FALSE(values(g, "5").empty());
}

TEST_F(DrawMake, SymbolBlocksAsTheNodesNeedThem) {
    struct kinds_case {
        std::vector<std::string> objects;
        bool piezometer;
        std::vector<std::string> blocks;
    };
    const std::vector<kinds_case> cases = {
        {{"sl-rr", "sl-rr 2"}, false, {"SLRR"}},
        {{"sl-rbou sl-rr", ""}, false, {"SLRR", "SLRBOU"}},
        {{"SL-RCOLV", "studnia"}, false, {"SLRCOLV"}},
        {{"sl-rbou", "sl-rbou 2"}, true, {"SLRBOU", "PIEZO"}},
        {{"rurociąg"_cp, "Trójnik"_cp}, false, {"KOLIZJA"}},
        {{"studnia", ""}, false, {}},
    };
    for (const kinds_case& c : cases) {
        SCOPED_TRACE(c.objects[0]);
        model().profiles.clear();
        const uint16_t p = sewer("P", 1, {0, 20});
        for (std::size_t i = 0; i < c.objects.size(); ++i) model().profiles[p].nodes[i].obiekt = c.objects[i];
        Form1->cb_DrainagePiezometer->SetChecked(c.piezometer);
        Form1->draw_make("in");
        const groups g = written();
        std::vector<std::string> blocks;
        for (std::size_t i = 0; i < g.size(); ++i) {
            if (g[i] != std::pair<std::string, std::string>{"0", "BLOCK"}) continue;
            for (std::size_t j = i + 1; j < g.size() && g[j].first != "0"; ++j)
                if (g[j].first == "2") blocks.push_back(g[j].second);
        }
        EXPECT_EQ(blocks, c.blocks);
    }
    // The cross-section sheet always has the crossing block.
    Form1->tb_PreviewCrossSection->SetEnabled(true);
    Form1->tb_PreviewCrossSection->SetDown(true);
    Form1->draw_make("in");
    EXPECT_EQ(values(entry(written(), "0", "BLOCK"), "2"), std::vector<std::string>{"KOLIZJA"});
}

// The crossing symbol's block is named in the language in use, as a CAD user
// sees it: "CROSSING" in English, its definition and its inserts alike.
TEST_F(DrawMake, TheCrossingBlockIsNamedInTheLanguageInUse) {
    struct language_back {
        std::string kept = language_file;
        ~language_back() { language_file = kept; }
    } back;
    language_file = folders().program_folder + "lang/english.lng";
    const uint16_t p = sewer("P", 1, {0, 20});
    model().profiles[p].nodes[0].obiekt = "Trójnik"_cp;
    Form1->draw_make("in");
    const groups g = written();
    EXPECT_EQ(values(entry(g, "0", "BLOCK"), "2"), std::vector<std::string>{"CROSSING"});
    int crossings = 0;
    for (std::size_t i = 0; i + 1 < g.size(); ++i)
        if (g[i] == std::pair<std::string, std::string>{"0", "INSERT"})
            for (std::size_t j = i + 1; j < g.size() && g[j].first != "0"; ++j)
                crossings += g[j].first == "2" && g[j].second == "CROSSING";
    EXPECT_GE(crossings, 1);
    for (const auto& [code, value] : g) EXPECT_EQ(value.find("KOLIZJA"), std::string::npos) << code;
}

TEST_F(DrawMake, BendBlocksGoIntoTheBlocksSectionEvenWithALayerNamedBlocks) {
    layer_row(1, "Blocks", "1", topcje->cb_LineType->Items()[0], "1", "\xA8");
    sewer("P", 1, {0, 20});
    DXF_Writer w(file());
    profile_sheet_state sheet;
    write_sheet(w, chosen_sheet(), {}, sheet);
    w.bend_blocks.push_back("  0\r\nBLOCK\r\n  8\r\nBlocks\r\n  2\r\nARC_0_0_1\r\n  0\r\nENDBLK");
    w.write_out();
    const groups g = written();
    std::size_t blocks_header = 0;
    for (std::size_t i = 1; i < g.size(); ++i)
        if (g[i] == std::pair<std::string, std::string>{"2", "BLOCKS"} && g[i - 1].second == "SECTION")
            blocks_header = i;
    ASSERT_GT(blocks_header, 0u);
    ASSERT_LT(blocks_header + 3, g.size());
    EXPECT_EQ(g[blocks_header + 1], (std::pair<std::string, std::string>{"0", "BLOCK"}));
    EXPECT_EQ(g[blocks_header + 3], (std::pair<std::string, std::string>{"2", "ARC_0_0_1"}));
    // The layer table keeps its one layer and nothing else.
    EXPECT_EQ(values(entry(g, "0", "LAYER"), "2"), std::vector<std::string>{"Blocks"});
    EXPECT_EQ(entry(g, "0", "LAYER").size(), 6u);
}

}  // namespace

namespace {

TEST_F(DrawMake, OpenInCadWritesForCadAndOffersTheFolderWithoutAProgram) {
    sewer("P", 1, {0, 20});
    Form1->SpeedButton10Click(nullptr);
    EXPECT_EQ(drawing().drawing_mode, "out");
    EXPECT_EQ(ui().opened, std::vector<std::string>{file()});
    EXPECT_TRUE(ui().boxes.empty());

    ui().nothing_opens = true;
    for (int answer : {IDCANCEL, IDOK}) {
        ui().opened.clear();
        ui().boxes.clear();
        ui().answer(answer);
        Form1->SpeedButton10Click(nullptr);
        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_EQ(ui().boxes[0].text,
                  "Brak skojarzenia aplikacji z plikiem DXF. \rWybierz aplikację obsługującą pliki DXF.\r\r"_cp +
                      file());
        EXPECT_EQ(ui().boxes[0].buttons(), MB_OKCANCEL);
        EXPECT_EQ(ui().boxes[0].icon(), MB_ICONWARNING);
        std::vector<std::string> expected{file()};
        if (answer == IDOK) expected.push_back(folders().config_folder);
        EXPECT_EQ(ui().opened, expected);
    }
}

}  // namespace
