// The crossing editor: the clearance of hand-computed cases through the
// editor's row and the drawing's unrounded computation, the conflict mark
// and its warning, the links between twin crossings, the diameters and the
// ordinate mode as typed, the medium filter, the move through the crossing
// clipboard, the check-box columns, the popup menu and Ctrl+L.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editors/annotation_frame.h"
#include "editors/editor_fixture.h"
#include "forms/kolizje.h"
#include "forms/kopiuj.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/annotations.h"
#include "model/crossings.h"
#include "platform/cp1250.h"
#include "platform/named_bytes.h"
#include "platform/sysutils.h"

namespace {

class CrossingEditor : public EditorTest {
protected:
    // "P1" (id 1): nodes at 0 and 100 m, pipe bottoms 100.00, diameter 200,
    // terrain 101.50.
    CrossingEditor() {
        profile("P1", 1, {0, 100});
        show(0);
    }
    static kolizja crossing(double ordinate, double diameter, double distance = 50) {
        kolizja k;
        czysty_wpis(k);
        k.medium = "gaz";
        k.node_id = 1;
        k.chainage = 0;
        k.distance = distance;
        k.ordinate = ordinate;
        k.diameter = diameter;
        return k;
    }
    static std::vector<kolizja>& crossings(uint16_t p = 0) { return model().profiles[p].crossings; }
    static Ttkolizje& e() { return *tkolizje; }
    void open_crossings(const std::function<void()>& play) { open(Form1->a_Crossing, "Ttkolizje", play); }
    static std::vector<std::string> warnings() {
        std::vector<std::string> out;
        for (const error_spec& w : model().warnings)
            if (w.kind == 'l') out.push_back(w.message);
        return out;
    }
    static bool red_bold(int row) {
        const TFont& f = e().sag->effective_font(kc_clearance, row);
        return f.Color == clRed && (f.Style & fsBold);
    }
};

// One hand-computed case of the clearance.
struct clearance_case {
    const char* name;
    std::function<void(kolizja&)> make;  // the crossing
    std::function<void()> setup;         // the profile, before the window opens
    const char* typed_depth;             // typed into "Zagłębienie" (nullptr: nothing)
    const char* shown;                   // "H": the signed gap
    double stored;                       // the clearance the row stores
    double unrounded;                    // przelicz_kolizje
    bool below;                          // passes under the pipe
    const char* hint;                    // the flag's hint ("" none)
    const char* warned;                  // the gap and the clearance the warning gives (nullptr: none)
};

TEST_F(CrossingEditor, TheClearanceOfHandComputedCases) {
    // The pipe: bottom 100.00, DN 200, so its top 100.20; the settings ask a
    // clearance of 0.20 m where a crossing gives none of its own.
    auto warning = [](const std::string& gap_and_required) {
        // 50 m past W1, which stands at chainage 0.
        return "[P1] W1 + 50.00 m (kilometraż 50.00 m), (gaz): odstęp "_cp + gap_and_required;
    };
    auto with = [](double ordinate, double diameter) {
        return [=](kolizja& k) {
            k.ordinate = ordinate;
            k.diameter = diameter;
        };
    };
    const clearance_case cases[] = {
        // 100.55 - 100.20 = 0.35 over the pipe's top.
        {"above", with(100.55, 100), nullptr, nullptr, "+0.35", 0.35, 0.35, false, "", nullptr},
        // Its top 99.55 + 0.10 = 99.65; 100.00 - 99.65 = 0.35 under the pipe.
        {"below", with(99.55, 100), nullptr, nullptr, "+0.35", 0.35, 0.35, true, "", nullptr},
        // 100.204 - 100.20 = 0.004, shown 0.00: no gap left.
        {"a free height that rounds to none", with(100.204, 100), nullptr, nullptr, "0.00", 0, 0.004, false,
         "Kolizja z rurą: 0.004 m"_cp, "0.00 m, wymagany 0.20 m"},
        {"the same to be removed",
         [](kolizja& k) {
             k.ordinate = 100.204;
             k.diameter = 100;
             k.to_remove = true;
         },
         nullptr, nullptr, "0.00", 0, 0.004, false, "Kolizja z rurą: 0.004 m"_cp, nullptr},
        // 100.10 - 100.20 = -0.10: the two overlap by 0.10.
        {"overlapping above", with(100.10, 100), nullptr, nullptr, "-0.10", -0.10, -0.10, false,
         "Kolizja z rurą: 0.100 m"_cp, "-0.10 m, wymagany 0.20 m"},
        // Its top 99.95 + 0.10 = 100.05 over the pipe's bottom 100.00: -0.05.
        {"overlapping below", with(99.95, 100), nullptr, nullptr, "-0.05", -0.05, -0.05, true,
         "Kolizja z rurą: 0.050 m"_cp, "-0.05 m, wymagany 0.20 m"},
        // 100.06 - 100.20 = 0.06 over the pipe, under the 0.20 asked.
        {"a few centimetres over the pipe", with(100.26, 100), nullptr, nullptr, "+0.06", 0.06, 0.06, false,
         "Odstęp 0.06 m mniejszy niż wymagany 0.20 m"_cp, "0.06 m, wymagany 0.20 m"},
        // Its own clearance of 0.05 m: 0.06 is enough.
        {"a few centimetres with a clearance of its own",
         [](kolizja& k) {
             k.ordinate = 100.26;
             k.diameter = 100;
             k.own_clearance = 0.05;
         },
         nullptr, nullptr, "+0.06", 0.06, 0.06, false, "", nullptr},
        // Its own clearance of 0.30 m: 0.25 is not.
        {"a clearance of its own over the default",
         [](kolizja& k) {
             k.ordinate = 100.45;
             k.diameter = 100;
             k.own_clearance = 0.30;
         },
         nullptr, nullptr, "+0.25", 0.25, 0.25, false, "Odstęp 0.25 m mniejszy niż wymagany 0.30 m"_cp,
         "0.25 m, wymagany 0.30 m"},
        // 100.22 - 100.20 = 0.02 between the pipes; the casing about the
        // crossing reaches (170 - 110) / 2000 = 0.03 under its bottom, to
        // 100.19: the outsides overlap by 100.20 - 100.19 = 0.01.
        {"a casing pipe around the crossing",
         [](kolizja& k) {
             k.ordinate = 100.22;
             k.diameter = 110;
             k.diameter2 = 170;
         },
         nullptr, nullptr, "-0.01", -0.01, -0.01, false, "Kolizja z rurą osłonową: 0.010 m"_cp,
         "-0.01 m, wymagany 0.20 m"},
        // 100.40 - 100.20 = 0.20 is enough by itself, but its casing's
        // bottom stands at 100.40 - 0.03 = 100.37: 0.17 over the pipe.
        {"a casing pipe that leaves less than the clearance",
         [](kolizja& k) {
             k.ordinate = 100.40;
             k.diameter = 110;
             k.diameter2 = 170;
         },
         nullptr, nullptr, "+0.17", 0.17, 0.17, false, "Odstęp 0.17 m mniejszy niż wymagany 0.20 m"_cp,
         "0.17 m, wymagany 0.20 m"},
        // The pipe a DN 63 in a road casing of 150 from 40 to 60 m: the
        // casing's top 100.00 + (63 + 150) / 2000 = 100.1065. A duct of
        // 110 at 100.2833, 0.2203 over the pipe's own top 100.063, leaves
        // 100.2833 - 100.1065 = 0.1768 over the casing: +0.18, under 0.20.
        {"a crossing over a casing pipe about the pipe",
         [](kolizja& k) {
             k.ordinate = 100.2833;
             k.diameter = 110;
         },
         [] {
             for (wezel& w : current().nodes) w.fi = value_pair(63);
             oslonowa c;
             c.node_id = 1;
             c.distance = 40;
             c.length = 20;
             c.diameter = 150;
             current().casings = {c};
         },
         nullptr, "+0.18", 0.18, 0.1768, false, "Odstęp 0.18 m mniejszy niż wymagany 0.20 m"_cp,
         "0.18 m, wymagany 0.20 m"},
        // The same duct 15 m past the casing's end is 0.2203 over the pipe.
        {"the same crossing past the casing",
         [](kolizja& k) {
             k.ordinate = 100.2833;
             k.diameter = 110;
             k.distance = 75;
         },
         [] {
             for (wezel& w : current().nodes) w.fi = value_pair(63);
             oslonowa c;
             c.node_id = 1;
             c.distance = 40;
             c.length = 20;
             c.diameter = 150;
             current().casings = {c};
         },
         nullptr, "+0.22", 0.22, 0.2203, false, "", nullptr},
        // A pipe in a pipe, 200 in 400: the outer pipe reaches (400 - 200)
        // / 2000 = 0.10 under the carrier's bottom, to 99.90. A cable whose
        // top stands at 99.50 + 0.10 = 99.60 lies 0.30 under it, 0.40 under
        // the carrier.
        {"a crossing under a pipe in a pipe",
         [](kolizja& k) {
             k.ordinate = 99.50;
             k.diameter = 100;
         },
         [] {
             for (wezel& w : current().nodes) w.fi = value_pair(200, 400);
         },
         nullptr, "+0.30", 0.30, 0.30, true, "", nullptr},
        // A crossing over a pipe in a pipe, 200 in 320: 100.34 - 100.20 =
        // 0.14 over the carrier's top, but the outer pipe reaches (320 -
        // 200) / 2000 = 0.06 higher, to 100.26: 0.08 left, under the 0.20
        // asked; the cell, the record and the warning give 0.08.
        {"a crossing over a pipe in a pipe",
         [](kolizja& k) {
             k.ordinate = 100.34;
             k.diameter = 100;
         },
         [] {
             for (wezel& w : current().nodes) w.fi = value_pair(200, 320);
         },
         nullptr, "+0.08", 0.08, 0.08, false, "Odstęp 0.08 m mniejszy niż wymagany 0.20 m"_cp,
         "0.08 m, wymagany 0.20 m"},
        // Its casing alone overlapped: the cable's top 99.95, 0.05 under the
        // carrier, 0.05 into the outer pipe.
        {"a crossing touching only the outer pipe",
         [](kolizja& k) {
             k.ordinate = 99.85;
             k.diameter = 100;
         },
         [] {
             for (wezel& w : current().nodes) w.fi = value_pair(200, 400);
         },
         nullptr, "-0.05", -0.05, -0.05, true, "Kolizja z rurą osłonową: 0.050 m"_cp, "-0.05 m, wymagany 0.20 m"},
        // A duct's level is its bottom, whatever its height: over the pipe
        // 100.55 - 100.20 = 0.35, as a round pipe there.
        {"a duct of height 300 over the pipe",
         [](kolizja& k) {
             k.ordinate = 100.55;
             k.diameter = 100;
             k.height = 300;
         },
         nullptr, nullptr, "+0.35", 0.35, 0.35, false, "", nullptr},
        // Under it, its top is its height over its bottom: 99.45 + 0.30 =
        // 99.75, 100.00 - 99.75 = 0.25 (its width of 0.10 counts nothing).
        {"a duct of height 300 under the pipe",
         [](kolizja& k) {
             k.ordinate = 99.45;
             k.diameter = 100;
             k.height = 300;
         },
         nullptr, nullptr, "+0.25", 0.25, 0.25, true, "", nullptr},
        // The pipe rising 2 % in the chainage: across half the duct's width,
        // 0.05 m, it stands 0.05 x 2 / 100 = 0.001 apart: 0.351.
        {"a duct on a slope of 2 %",
         [](kolizja& k) {
             k.ordinate = 100.55;
             k.diameter = 100;
             k.height = 300;
         },
         [] {
             for (wezel& w : current().nodes) {
                 w.dno = value_pair(101 - w.odl * 0.02);
                 w.spad = 2;
             }
         },
         nullptr, "+0.35", 0.35, 0.351, false, "", nullptr},
        // 101.50 - 1.20 = 100.30; 100.30 - 100.20 = 0.10.
        {"a depth typed", with(0, 100), nullptr, "1.20", "+0.10", 0.10, 0.10, false,
         "Odstęp 0.10 m mniejszy niż wymagany 0.20 m"_cp, "0.10 m, wymagany 0.20 m"},
    };
    for (const clearance_case& c : cases) {
        SCOPED_TRACE(c.name);
        profile("P1", 1, {0, 100});
        model().profiles.erase(model().profiles.begin());
        show(0);
        settings().crossing_clearance = 0.20;
        if (c.setup) c.setup();
        kolizja k = crossing(0, 0);
        c.make(k);
        crossings() = {k};
        model().warnings.clear();
        std::string shown, hint;
        bool red = false;
        std::vector<std::string> listed;
        open_crossings([&] {
            if (c.typed_depth) enter_text(e(), kc_depth, 2, c.typed_depth);
            shown = cell(e(), kc_clearance, 2);
            red = red_bold(2);
            hint = e().sag->cell_hint(kc_clearance, 2);
            listed = warnings();
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_NEAR(crossings()[0].clearance, c.stored, 1e-9);
        EXPECT_EQ(crossings()[0].below, c.below);
        EXPECT_EQ(red, !std::string(c.hint).empty());
        EXPECT_EQ(hint, std::string(c.hint));
        EXPECT_EQ(listed, c.warned ? std::vector<std::string>{warning(c.warned)} : std::vector<std::string>{});
        if (c.typed_depth) {
            EXPECT_NEAR(crossings()[0].ordinate, 100.30, 1e-9);
        }
        przelicz_kolizje(0);
        EXPECT_NEAR(crossings()[0].clearance, c.unrounded, 1e-9);
        EXPECT_EQ(crossings()[0].below, c.below);
        EXPECT_NEAR(crossings()[0].pipe_ordinate, 100, 1e-9);
    }
}

// The drawing's road gives a pipe in a pipe the same gap as the editor: the
// pipe 200 in 320 at 100.00, the gas pipe 100 at 100.34, 0.34 - 0.20 -
// (320 - 200) / 2000 = 0.08 over the outer pipe. The warning, the record
// the sheet's dimension prints and the description's "@h" give 0.08.
TEST_F(CrossingEditor, APipeInAPipeHasTheOuterPipesGapOnTheDrawingsRoadToo) {
    for (wezel& w : current().nodes) w.fi = value_pair(200, 320);
    settings().crossing_clearance = 0.20;
    kolizja k = crossing(100.34, 100);
    k.description = "@h";
    crossings() = {k};
    model().warnings.clear();
    Form1->draw_make("in");
    EXPECT_NEAR(crossings()[0].clearance, 0.08, 1e-9);
    EXPECT_FALSE(crossings()[0].below);
    EXPECT_EQ(warnings(), std::vector<std::string>{
                              "[P1] W1 + 50.00 m (kilometraż 50.00 m), (gaz): odstęp 0.08 m, wymagany 0.20 m"_cp});
    std::string text;
    kolizje_uzupelnij_opis("@h", 0, 0, 0, text);
    EXPECT_EQ(text, "0.08");
}

// A crossing of no medium: its warning names no medium and prints no empty
// parentheses. The cable's bottom 100.26 stands 100.26 - 100.20 = 0.06
// over the pipe's top (bottom 100.00, DN 200), under the 0.20 asked.
TEST_F(CrossingEditor, TheWarningOfACrossingOfNoMediumHasNoEmptyParentheses) {
    profile("P1", 1, {0, 100});
    model().profiles.erase(model().profiles.begin());
    show(0);
    settings().crossing_clearance = 0.20;
    kolizja k = crossing(100.26, 100);
    k.medium.clear();
    crossings() = {k};
    model().warnings.clear();
    std::vector<std::string> listed;
    open_crossings([&] { listed = warnings(); });
    EXPECT_EQ(listed,
              std::vector<std::string>{"[P1] W1 + 50.00 m (kilometra\xBF 50.00 m): odst\xEAp 0.06 m, wymagany 0.20 m"});
}

TEST_F(CrossingEditor, ACrossingBeyondThePipeShowsAnErrorAndKeepsItsClearance) {
    kolizja k = crossing(100.55, 100, 150);
    k.clearance = 0.77;
    k.description = "@pd";
    crossings() = {k};
    std::string shown;
    open_crossings([&] { shown = cell(e(), kc_clearance, 2); });
    EXPECT_EQ(shown, "błąd"_cp);
    EXPECT_EQ(crossings()[0].clearance, 0.77);
    EXPECT_TRUE(warnings().empty());
    przelicz_kolizje(0);
    EXPECT_EQ(crossings()[0].clearance, no_ordinate);
    std::string text;
    kolizje_uzupelnij_opis("@pd", 0, 0, 0, text);
    EXPECT_EQ(text, "@pd");
}

TEST_F(CrossingEditor, ALinkedCrossingTakesItsTwinsPipeInReadOnlyCells) {
    odcinek& p2 = model().profiles[profile("P2", 2, {0, 10}, 100.8)];
    p2.networktype = 'd';
    p2.nodes[0].id = 5;
    p2.nodes[1].id = 6;
    for (wezel& w : p2.nodes) w.fi = value_pair(160);
    kolizja k = crossing(0, 0);
    k.medium.clear();
    k.twin_profile_id = 2;
    k.twin_node_id = 5;
    k.twin_distance = 3;
    crossings() = {k};
    std::vector<std::string> cells;
    std::vector<TColor> colours;
    std::vector<bool> editable;
    open_crossings([&] {
        for (int c : {kc_medium, kc_diameter, kc_ordinate, kc_clearance}) cells.push_back(cell(e(), c, 2));
        for (int c : {kc_medium, kc_diameter, kc_ordinate, kc_depth, kc_height}) {
            colours.push_back(e().sag->cell_colour(c, 2));
            editable.push_back(e().sag->cell_editable(c, 2));
        }
        EXPECT_TRUE(e().sag->cell_editable(kc_description, 2));
    });
    EXPECT_EQ(cells, (std::vector<std::string>{"kanalizacja", "160.00", "100.80", "+0.60"}));
    EXPECT_EQ(colours, std::vector<TColor>(5, TColor(0xDCFFFF)));
    EXPECT_EQ(editable, std::vector<bool>(5, false));
    EXPECT_EQ(crossings()[0].medium, "kanalizacja");
    EXPECT_NEAR(crossings()[0].clearance, 0.60, 1e-9);
    przelicz_kolizje(0);
    EXPECT_NEAR(crossings()[0].clearance, 0.60, 1e-9);
}

TEST_F(CrossingEditor, ALinkToAMissingProfileIsAskedAboutInTheRowOnly) {
    kolizja k = crossing(100.55, 100);
    k.twin_profile_id = 9;
    k.twin_node_id = 1;
    crossings() = {k};
    // No: the link stays and the cells are red.
    ui().answer(IDNO);
    TColor colour = clNone;
    open_crossings([&] { colour = e().sag->cell_colour(kc_medium, 2); });
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Kolizja (" + crossings()[0].description +
                                      ") jest połączona z nieistniejącym węzłem.\r Usunąć to połączenie?"_cp);
    EXPECT_EQ(colour, clRed);
    EXPECT_EQ(crossings()[0].twin_profile_id, 9);
    // The drawing asks nothing and keeps the crossing's values.
    ui().boxes.clear();
    Form1->draw_make("in");
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_EQ(crossings()[0].medium, "gaz");
    EXPECT_EQ(crossings()[0].ordinate, 100.55);
    // Yes: unlinked, the cells white.
    ui().answer(IDYES);
    open_crossings([&] { colour = e().sag->cell_colour(kc_medium, 2); });
    EXPECT_EQ(colour, clWhite);
    EXPECT_EQ(crossings()[0].twin_profile_id, 0);
    EXPECT_EQ(crossings()[0].twin_node_id, 0);
}

TEST_F(CrossingEditor, DiametersAndTheOrdinateModeAsTyped) {
    crossings() = {crossing(100.55, 200)};
    struct typed {
        const char* text;
        double diameter, second;
        const char* shown;
    };
    open_crossings([&] {
        for (const typed& t : {typed{"110/160", 110, 160, "110.00/160.00"}, typed{"160/110", 110, 160, "110.00/160.00"},
                               typed{"110", 110, 0, "110.00"}}) {
            SCOPED_TRACE(t.text);
            enter_text(e(), kc_diameter, 2, t.text);
            EXPECT_EQ(crossings()[0].diameter, t.diameter);
            EXPECT_EQ(crossings()[0].diameter2, t.second);
            EXPECT_EQ(cell(e(), kc_diameter, 2), t.shown);
        }
        // "/" is refused in the ordinate.
        enter_text(e(), kc_ordinate, 2, "101/5");
        EXPECT_EQ(cell(e(), kc_ordinate, 2), "1015.00");
        // The axis: 101.00 typed stores the bottom 100.90 (diameter 200).
        enter_text(e(), kc_diameter, 2, "200");
        user::choose(e().rg_PipeOrdinateMode, 1);
        enter_text(e(), kc_ordinate, 2, "101");
        EXPECT_NEAR(crossings()[0].ordinate, 100.90, 1e-9);
        EXPECT_FALSE(crossings()[0].constant_depth);
        EXPECT_EQ(cell(e(), kc_ordinate, 2), "101.00");
        // 1.50 typed as the axis's depth stores the bottom's 1.60, kept.
        enter_text(e(), kc_depth, 2, "1.50");
        EXPECT_NEAR(crossings()[0].depth, 1.60, 1e-9);
        EXPECT_TRUE(crossings()[0].constant_depth);
        EXPECT_EQ(cell(e(), kc_depth, 2), "1.50");
        user::choose(e().rg_PipeOrdinateMode, 0);
        // A letter typed into the distance is refused with the message;
        // the distance is kept and shown again.
        ui().boxes.clear();
        enter_text(e(), kc_distance, 2, "x");
        EXPECT_EQ(crossings()[0].distance, 50);
        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_EQ(ui().boxes[0].text, "Niepoprawny format danych: \r\" x \"");
        EXPECT_EQ(cell(e(), kc_distance, 2), "50.00");
    });
}

TEST_F(CrossingEditor, AMediumWithADepthKeepsTheDepthAndMovesTheOrdinate) {
    settings().data_lists[2] = "woda\xA4gaz|1,2\xA4";
    crossings() = {crossing(0, 100)};
    crossings()[0].medium.clear();
    open_crossings([&] {
        user::click_cell(e().sag, kc_medium, 2);
        user::type(e().sag, "g");
        ASSERT_TRUE(e().lb_listy->Visible());
        EXPECT_EQ(e().lb_listy->Items()[e().lb_listy->ItemIndex()], "gaz|1,2");
        key(VK_RETURN);
        EXPECT_EQ(cell(e(), kc_medium, 2), "gaz");
        EXPECT_EQ(cell(e(), kc_ordinate, 2), "100.30");
    });
    EXPECT_EQ(crossings()[0].medium, "gaz");
    EXPECT_NEAR(crossings()[0].depth, 1.2, 1e-9);
    EXPECT_NEAR(crossings()[0].ordinate, 100.30, 1e-9);
}

TEST_F(CrossingEditor, AMediumFilterHidingAllStillTakesANewCrossingAtTheEnd) {
    crossings() = {crossing(100.55, 100), crossing(100.55, 100), crossing(100.55, 100)};
    open_crossings([&] {
        EXPECT_EQ(e().sb_Status->Panels(0)->Text(), "3/3");
        user::set_text(e().cb_medium, "woda");
        EXPECT_EQ(e().sb_Status->Panels(0)->Text(), "0/3");
        EXPECT_FALSE(e().a_CrossingInsert->Enabled());
        EXPECT_TRUE(e().sag->Editable);
        enter_text(e(), kc_medium, 2, "woda");
        // Counted at once: the blank row now shows the fourth crossing.
        EXPECT_EQ(e().sb_Status->Panels(0)->Text(), "1/4");
    });
    ASSERT_EQ(crossings().size(), 4u);
    EXPECT_EQ(crossings()[3].medium, "woda");
    EXPECT_EQ(crossings()[3].angle, 90);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(crossings()[static_cast<std::size_t>(i)].medium, "gaz");
}

// The rows follow the chainage: a move exchanges two crossings at one
// place (50 m on from P1's first node), in the stored order too, and the
// crossing clipboard then holds the moved one; a crossing 20 m on stays
// first, and one 80 m on last, whatever is pressed.
TEST_F(CrossingEditor, AMoveGoesThroughTheCrossingClipboardWhichThenHoldsIt) {
    kolizja a = crossing(100.55, 100), b = crossing(99.55, 110), before = crossing(99.55, 40, 20),
            after = crossing(99.55, 50, 80);
    b.medium = "woda";
    before.medium = "tele";
    after.medium = "kabel";
    crossings() = {after, a, b, before};
    const auto media = [] {
        std::vector<std::string> out;
        for (const kolizja& k : crossings()) out.push_back(k.medium);
        return out;
    };
    open_crossings([&] {
        // Listed 20, 50, 50, 80 m on: the rows show the stored 3, 1, 2, 0.
        std::vector<int> rows;
        for (int r = 2; r < 6; ++r) rows.push_back(frame_of<kolizja>(e()).entry_of_row(r));
        EXPECT_EQ(rows, (std::vector<int>{3, 1, 2, 0}));
        user::click_cell(e().sag, kc_medium, 2);
        key(VK_DOWN, ssCtrl);
        user::click_cell(e().sag, kc_medium, 5);
        key(VK_UP, ssCtrl);
        EXPECT_EQ(media(), (std::vector<std::string>{"kabel", "gaz", "woda", "tele"}));
        EXPECT_EQ(e().crossing_clipboard->medium, "null!");
        crossings() = {a, b};
        e().odswiez_kolizje(0);
        EXPECT_EQ(e().crossing_clipboard->medium, "null!");
        EXPECT_EQ(e().crossing_clipboard->medium, "null!");
        user::click_cell(e().sag, kc_medium, 2);
        key(VK_DOWN, ssCtrl);
        EXPECT_EQ(crossings()[0].medium, "woda");
        EXPECT_EQ(crossings()[1].medium, "gaz");
        EXPECT_EQ(e().sag->Row(), 3);
        EXPECT_EQ(e().crossing_clipboard->medium, "gaz");
        // "Wklej kolizję" overwrites the current row's crossing with it.
        user::click_cell(e().sag, kc_medium, 2);
        e().a_CrossingPaste->Execute();
        EXPECT_EQ(crossings()[0].medium, "gaz");
        EXPECT_EQ(crossings()[0].diameter, 100);
    });
}

TEST_F(CrossingEditor, CheckBoxColumnsToggleByClickDoubleClickSpaceAndEnter) {
    crossings() = {crossing(100.55, 100)};
    open_crossings([&] {
        EXPECT_EQ(cell(e(), kc_projected, 2), std::string(1, check_off));
        user::click_cell(e().sag, kc_projected, 2);
        EXPECT_TRUE(crossings()[0].projected);
        EXPECT_EQ(cell(e(), kc_projected, 2), std::string(1, check_on));
        key(VK_SPACE);
        EXPECT_FALSE(crossings()[0].projected);
        key(VK_RETURN);
        EXPECT_TRUE(crossings()[0].projected);
        user::click_cell(e().sag, kc_to_remove, 2);
        EXPECT_TRUE(crossings()[0].to_remove);
        user::double_click(e().sag);
        EXPECT_FALSE(crossings()[0].to_remove);
        // The glyph columns take no typing.
        EXPECT_FALSE(e().sag->cell_editable(kc_projected, 2));
    });
}

TEST_F(CrossingEditor, ThePopupEnablesWhatTheCurrentRowAllows) {
    kolizja linked = crossing(100.55, 100);
    linked.twin_profile_id = 1;  // its own profile: not a link to follow
    linked.automatic = true;
    crossings() = {linked, crossing(100.55, 100)};
    crossings()[1].node_id = 0;
    open_crossings([&] {
        user::click_cell(e().sag, kc_medium, 2);
        ui().dismiss_popup();
        e().pm_kolizje->Popup(0, 0);
        EXPECT_TRUE(e().a_CrossingCut->Enabled());
        EXPECT_TRUE(e().a_CrossingCopy->Enabled());
        EXPECT_FALSE(e().a_CrossingPaste->Enabled());  // the clipboard is empty
        EXPECT_TRUE(e().a_CrossingCopyValue->Enabled());
        EXPECT_TRUE(e().a_LinkDelete->Enabled());
        EXPECT_TRUE(e().mi_LinkCreate->Enabled());
        EXPECT_TRUE(e().mi_Automatic->Checked());
        EXPECT_TRUE(e().sag->row_font(2).Style & fsItalic);
        e().a_CrossingCopy->Execute();
        // The free crossing: no link to make; its automatic mark toggled off
        // and on from the menu.
        user::click_cell(e().sag, kc_description, 3);
        ui().dismiss_popup();
        e().pm_kolizje->Popup(0, 0);
        EXPECT_TRUE(e().a_CrossingPaste->Enabled());
        EXPECT_FALSE(e().a_LinkDelete->Enabled());
        EXPECT_FALSE(e().mi_LinkCreate->Enabled());
        EXPECT_FALSE(e().mi_Automatic->Checked());
        user::choose_menu(e().mi_Automatic);
        EXPECT_TRUE(crossings()[1].automatic);
    });
}

TEST_F(CrossingEditor, CtrlLOpensTheNodeChooserButNotFromAnOpenCell) {
    crossings() = {crossing(100.55, 100)};
    bool chooser = false;
    open_crossings([&] {
        // In a cell being edited Ctrl+L belongs to the cell.
        user::click_cell(e().sag, kc_description, 2);
        user::type(e().sag, "ab");
        key('L', ssCtrl);
        EXPECT_TRUE(ui().modal_forms.size() == 1);
        EXPECT_TRUE(e().sag->EditorMode());
        key(VK_RETURN);
        leave_editor(e());
        ui().on_modal("Ttcopy", [&](TForm&) { chooser = true; });
        key('L', ssCtrl);
    });
    EXPECT_TRUE(chooser);
    EXPECT_EQ(crossings()[0].description, "ab");
}

TEST_F(CrossingEditor, TheLinkCommandInTheEmptyStateMakesTheFirstCrossing) {
    bool chooser = false;
    open_crossings([&] {
        ui().on_modal("Ttcopy", [&](TForm&) { chooser = true; });
        user::focus(e().sag);
        key('L', ssCtrl);
    });
    EXPECT_TRUE(chooser);
    EXPECT_EQ(crossings().size(), 1u);
}

}  // namespace
