// The second computation of the quantities (support/guide_check.h) on small
// projects, each made to show one of the faults it must catch: saved files
// of a few nodes opened as a user opens them, or a profile typed and an
// object inserted from the menu. Each expected value is worked out by hand
// from the user guide's rules in the comment beside it, and the check must
// name the figure, the place, the program's value and the guide's.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "files/project_writer.h"
#include "files/settings.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "support/fixture.h"
#include "support/guide_check.h"
#include "support/guide_quantities.h"

namespace {

// A node as the file keeps it: its name, chainage, terrain (the design
// terrain the same), pipe level (inflow/outflow), diameter in millimetres,
// trench width and object.
struct file_node {
    file_node(std::string n, double c, double t, double i, double o, double d, std::string m, std::string ob = "",
              std::string w = "0.8/0.8")
        : name(std::move(n)),
          chainage(c),
          terrain(t),
          in(i),
          out(o),
          diameter(d),
          material(std::move(m)),
          object(std::move(ob)),
          width(std::move(w)) {}
    std::string name;
    double chainage = 0, terrain = 0, in = 0, out = 0, diameter = 0;
    std::string material, object, width;
};

struct file_profile {
    std::string name;
    char network = 'd';
    std::vector<file_node> nodes;
    bool drawn = true;  // included in the drawing ("[+]" on its tab)
    // Flowing from the first node of the table to the last ("-->"), else
    // back to the first ("<--", as after Profile > Reverse the data order).
    bool forward = true;
};

// A manhole of the project: the node it stands at (its name and the
// profile id | node id of every node it serves), DN, wall in tenths of a
// millimetre, kind and whether its drop is ticked.
struct file_sump {
    std::string node;
    std::vector<std::string> links;
    int diameter = 1000, wall = 1200;
    char kind = 's';
    bool drop = false;
};

std::string number(double v) {
    std::string s = FloatToStr(v);
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

// The project file of the profiles (levels and chainages kept as typed),
// the manholes and the settings' lines of "inne" and "uklad".
std::string project_file(const std::vector<file_profile>& profiles, const std::vector<file_sump>& sumps,
                         const std::string& inne, const std::string& uklad = "") {
    std::string t = "[naglowek]\r\nprofile=" + std::to_string(profiles.size()) + "\r\n";
    for (std::size_t p = 0; p < profiles.size(); ++p) {
        const file_profile& f = profiles[p];
        t += "[p" + std::to_string(p) + "]\r\nidp=" + std::to_string(p + 1) + "\r\nnazwa=" + f.name +
             "\r\nrysuj=" + (f.drawn ? "1" : "0") +
             "\r\nrzedna=0\r\nstala=0\r\nstala_odleglosci=1\r\npl2r_wart=" + (f.forward ? "1" : "0") +
             "\r\nnetworktype=" + std::string(1, f.network) + "\r\nwiersze=" + std::to_string(f.nodes.size() + 2) +
             "\r\n";
        const auto column = [&](const char* key, auto cell) {
            t += key;
            t += "=";
            for (const file_node& n : f.nodes) t += cell(n) + "\xA4";
            t += "\r\n";
        };
        const auto pair = [](double a, double b) { return number(a) + "/" + number(b); };
        const std::vector<file_node>& n = f.nodes;
        // The values the table shows: depth, length and slope of the
        // section to the next node (the last node none).
        const auto next = [&n](const file_node& w) -> const file_node* {
            const auto i = static_cast<std::size_t>(&w - n.data());
            return i + 1 < n.size() ? &n[i + 1] : nullptr;
        };
        column("ter", [&](const file_node& w) { return pair(w.terrain, w.terrain); });
        column("dno", [&](const file_node& w) { return pair(w.in, w.out); });
        column("zag", [&](const file_node& w) { return pair(w.terrain - w.in, w.terrain - w.out); });
        column("dlug", [&](const file_node& w) { return number(next(w) ? next(w)->chainage - w.chainage : 0); });
        column("spad", [&](const file_node& w) {
            return number(next(w) ? 100 * (w.out - next(w)->in) / (next(w)->chainage - w.chainage) : 0);
        });
        column("mat", [](const file_node& w) { return w.material; });
        column("fi", [&](const file_node& w) { return pair(w.diameter, w.diameter); });
        column("odl", [](const file_node& w) { return number(w.chainage); });
        for (const char* zero : {"flow", "sflow", "scale"})
            column(zero, [](const file_node&) { return std::string("0"); });
        column("obiekt", [](const file_node& w) { return w.object; });
        column("kom", [](const file_node&) { return std::string(); });
        column("wez", [](const file_node& w) { return w.name; });
        for (const char* zero : {"lin", "lin2"}) column(zero, [](const file_node&) { return std::string("0/0"); });
        for (const char* zero : {"kat", "wsplx", "wsply"})
            column(zero, [](const file_node&) { return std::string("0"); });
        int id = 0;
        column("id", [&id](const file_node&) { return std::to_string(++id); });
        column("szer", [](const file_node& w) { return w.width; });
        column("terp", [&](const file_node& w) { return pair(w.terrain, w.terrain); });
        for (const char* empty : {"var", "var2"}) column(empty, [](const file_node&) { return std::string(); });
        column("tidx", [](const file_node&) { return std::string("-1"); });
        column("rad", [](const file_node&) { return std::string("0"); });
    }
    t += "[sumps]\r\n";
    for (std::size_t k = 0; k < sumps.size(); ++k) {
        const file_sump& s = sumps[k];
        std::string links;
        for (const std::string& l : s.links) links += l + "\x1E";
        const std::vector<std::string> items = {"0",
                                                "",
                                                "",
                                                "",
                                                "",
                                                "0",
                                                "0",
                                                "0",
                                                std::to_string(s.diameter),
                                                "600",
                                                "0",
                                                "200",
                                                "600",
                                                "250",
                                                "0",
                                                "",
                                                links,
                                                "0",
                                                std::string(1, s.kind),
                                                s.node,
                                                std::to_string(s.wall),
                                                "0",
                                                "0",
                                                s.drop ? "1" : "0",
                                                "clWhite",
                                                "",
                                                "",
                                                "",
                                                "1500",
                                                "0",
                                                "0",
                                                "0",
                                                "0",
                                                "0"};
        t += "m_st" + std::to_string(k) + "=";
        for (std::size_t i = 0; i < items.size(); ++i) t += (i ? "\xA4" : "") + items[i];
        t += "\r\n";
    }
    t += "[uklad]\r\n" + uklad + "[inne]\r\n" + inne + "[format]\r\nwersja=4.11_testowa\r\n";
    return t;
}

class GuideQuantities : public ProgramTest {
protected:
    GuideQuantities() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        folders().documents_folder = home.file("");
        ui().decline_unscripted = true;
        allow_unused_script();
    }

    // The project written as a file and opened as a user opens it.
    void open(const std::string& name, const std::string& text) {
        const std::string path = home.file(name);
        write_file(path, text);
        Form1->otworz(path, false);
        ASSERT_FALSE(model().profiles.empty()) << name;
    }

    // The guide's own figures of the project file written by `open`.
    guide_quantities::result by_the_guide(const std::string& name) const {
        guide_quantities::options o;
        o.language_file = std::string(HALVOREN_SOURCE_DIR) + "/resources/lang/polski.lng";
        o.user_settings = home.file(name) + ".ini";
        o.objects_folder = std::string(HALVOREN_SOURCE_DIR) + "/resources/objects";
        o.printed = [](double v) {
            char b[32];
            std::snprintf(b, sizeof b, "%.2f", v);
            return std::string(b);
        };
        return guide_quantities::compute(home.file(name), o);
    }

    // The quantity of a bill line the guide gives, 0 for none.
    static double line_of(const guide_quantities::figures& f, const std::string& name) {
        for (const guide_quantities::bill_line& l : f.bill)
            if (l.name == name) return l.quantity;
        return 0;
    }

    static const guide_check::disagreement* found(const guide_check::outcome& o, const std::string& place,
                                                  const std::string& figure) {
        for (const guide_check::disagreement& d : o.found)
            if (d.place == place && d.figure == figure) return &d;
        return nullptr;
    }

    static std::string told(const guide_check::outcome& o) {
        std::string out;
        for (const guide_check::disagreement& d : o.found)
            out += "  " +
                   cp1250_to_utf8(d.figure + " in " + d.place + ": program " + d.program + " vs guide " + d.guide) +
                   "\n";
        return out;
    }
};

}  // namespace

namespace {

// hb 0.10, hs 0.30, walls of the sections' drawings 0.05, the working space
// g 0.20, the drop threshold 0.50 m.
const char* const earth =
    "podsypka=0.1\r\nobsypka=0.3\r\nprzekroj_grubosc_scianki=0.05\r\nprzekroj_szerokosc_rozkopu=0.2\r\n"
    "przepad_od=500\r\n";

// Item 2 of the issue: a ticked drop billed once. K6 is a manhole DN 1000
// of the main K (bottom 148.40: K5 148.60 -> K6 148.40 -> K7 148.20) with
// "Drop" ticked; the side sewer B falls from B2 149.80 to K6 149.50 into it.
// One drop: 149.50 - 148.40 = 1.10 m, of the DN 200 that falls through it;
// the main enters at the bottom and gets none ("a pipe at the bottom gets
// none"). The program billed a second one of 0.00 m.
TEST_F(GuideQuantities, ATickedDropIsBilledOnce) {
    open("drop.hlv", project_file({{"K",
                                    'd',
                                    {{"K5", 0, 150.60, 148.60, 148.60, 200, "PVC"},
                                     {"K6", 40, 150.50, 148.40, 148.40, 200, "PVC", "sump"},
                                     {"K7", 80, 150.40, 148.20, 148.20, 200, "PVC"}}},
                                   {"B",
                                    'd',
                                    {{"B1", 0, 151.00, 150.10, 150.10, 200, "PVC"},
                                     {"B2", 30, 150.90, 149.80, 149.80, 200, "PVC"},
                                     {"K6", 60, 150.50, 149.50, 149.50, 200, "PVC", "sump"}}}},
                                  {{"K6", {"1|2", "2|3"}, 1000, 1200, 's', true}}, earth));
    const guide_quantities::result r = by_the_guide("drop.hlv");
    EXPECT_EQ(line_of(r.project, "Przepad fi 200 mm, wys. 1.10 m"), 1.0);
    EXPECT_EQ(line_of(r.project, "Przepad fi 200 mm, wys. 0.00 m"), 0.0);
    const guide_check::outcome o = guide_check::quantities_by_the_guide("a ticked drop");
    EXPECT_TRUE(o.found.empty()) << told(o);
}

// A branch ending at a shared manhole by its name alone. K6 is a manhole DN
// 1000 of the main K (K5 148.60 -> K6 148.40 -> K7 148.20), its drop not
// ticked; the branch B falls from B2 149.80 to its last node, which bears no
// object, only the name "K6", at 149.30. The bottom is the lowest inlet,
// 148.40; the branch enters 149.30 - 148.40 = 0.90 m over it, more than the
// threshold 0.50, so it drops: "Przepad fi 200 mm, wys. 0.90 m", once, in
// B's bill and the project's. The main enters at the bottom and gets none.
// The program billed no drop where the branch's node bore only the name.
TEST_F(GuideQuantities, ABranchEndingAtAManholeByItsNameAloneDropsIntoIt) {
    open("named.hlv", project_file({{"K",
                                     'd',
                                     {{"K5", 0, 150.60, 148.60, 148.60, 200, "PVC"},
                                      {"K6", 40, 150.50, 148.40, 148.40, 200, "PVC", "sump"},
                                      {"K7", 80, 150.40, 148.20, 148.20, 200, "PVC"}}},
                                    {"B",
                                     'd',
                                     {{"B1", 0, 151.00, 150.10, 150.10, 200, "PVC"},
                                      {"B2", 30, 150.90, 149.80, 149.80, 200, "PVC"},
                                      {"K6", 60, 150.50, 149.30, 149.30, 200, "PVC"}}}},
                                   {{"K6", {"1|2"}, 1000, 1200, 's', false}}, earth));
    const guide_quantities::result r = by_the_guide("named.hlv");
    EXPECT_EQ(line_of(r.profiles.at(1), "Przepad fi 200 mm, wys. 0.90 m"), 1.0);
    EXPECT_EQ(line_of(r.project, "Przepad fi 200 mm, wys. 0.90 m"), 1.0);
    EXPECT_EQ(line_of(r.profiles.at(0), "Przepad fi 200 mm, wys. 0.90 m"), 0.0);
    const guide_check::outcome o = guide_check::quantities_by_the_guide("a branch ending by the name alone");
    EXPECT_TRUE(o.found.empty()) << told(o);
}

// Item 3: a level step at a node is no pipe. H2 is typed 100.20/100.18 (a
// 0.02 m step, no manhole): the bill's PE 160 is the sections' lengths,
// 30 + 32 + 28 = 90.00 m; the program billed 90.02.
TEST_F(GuideQuantities, ALevelStepAddsNothingToThePipe) {
    open("step.hlv", project_file({{"H",
                                    'w',
                                    {{"H1", 0, 102, 100.50, 100.50, 160, "PE"},
                                     {"H2", 30, 102, 100.20, 100.18, 160, "PE"},
                                     {"H3", 62, 102, 99.90, 99.90, 160, "PE"},
                                     {"H4", 90, 102, 99.60, 99.60, 160, "PE"}}}},
                                  {}, earth));
    EXPECT_NEAR(line_of(by_the_guide("step.hlv").project, "Rura PE 160"), 90.00, 1e-9);
    const guide_check::outcome o = guide_check::quantities_by_the_guide("a level step");
    EXPECT_TRUE(o.found.empty()) << told(o);
}

// Item 4: soil to replace at a manhole, each trench's strip with its own
// pipe. S1 DN 300 -> S2 (manhole DN 1000, walls 0.12) DN 400 -> S3, 40 m
// each, ground 102.00, bottoms 100.20, 100.00, 99.80, trenches 0.80 wide
// with vertical walls, hb 0.10, hs 0.30, g 0.20.
//   the trenches: Hd 1.90 and 2.10, z = min(0.30, Hd - d) + d = 0.60 and
//   0.70; 40 x (0.60 x 0.80 + 0.10 x 0.80) + 40 x (0.70 x 0.80 + 0.08) =
//   22.40 + 25.60 = 48.00;
//   the manhole: r = (1.00 + 0.24 + 0.40) / 2 = 0.82, Hs = 102.00 - 100.00 =
//   2.00, s(0.80) = 0.6724 x asin(0.4878) + 0.40 x sqrt(0.5124) = 0.628968;
//   pi x 0.6724 x (2.00 + 0.10) = 4.436055, less (0.30 + 0.30 + 0.10) x
//   0.628968 = 0.440278 of the DN 300's strip and (0.40 + 0.40) x 0.628968 =
//   0.503174 of the DN 400's: 3.492603;
//   in all 51.4926 -> 51.49. The program took the larger diameter for both
//   strips (51.43); the guide had named the inflow's for both (51.56).
TEST_F(GuideQuantities, SoilToReplaceAtAManholeTakesEachTrenchsOwnPipe) {
    open("soil.hlv", project_file({{"S",
                                    'd',
                                    {{"S1", 0, 102, 100.20, 100.20, 300, "beton"},
                                     {"S2", 40, 102, 100.00, 100.00, 400, "beton", "sump"},
                                     {"S3", 80, 102, 99.80, 99.80, 400, "beton"}}}},
                                  {{"S2", {"1|2"}}}, earth));
    EXPECT_NEAR(by_the_guide("soil.hlv").profiles.at(0).rows[guide_quantities::fr_to_exchange], 51.4926, 0.00005);
    const guide_check::outcome o = guide_check::quantities_by_the_guide("soil to replace");
    EXPECT_TRUE(o.found.empty()) << told(o);
}

// A manhole at a profile's last node typed with two levels, 100.00/99.80:
// the side without a pipe gives the sump list's bottom too ("at a profile's
// end node the level on the side without a pipe too"), B = 99.80, and the
// sump is Hs = 102.00 - 99.80 = 2.20 high (2.00 from the inflow's level
// alone). DN 1000, walls 0.12, g 0.20, the trench 0.80 wide: A = 2.112407 -
// 0.628966 = 1.483441 (the guide's end manhole); with hb 0.10 the pit is
// (2.20 + 0.10) x 1.483441 = 3.411915 (3.115227 from 2.00).
TEST_F(GuideQuantities, AnEndManholesBottomTakesTheLevelOnItsSideWithoutAPipe) {
    open("end_step.hlv", project_file({{"S",
                                        'd',
                                        {{"S1", 0, 102, 100.20, 100.20, 160, "PVC"},
                                         {"S2", 30, 102, 100.00, 99.80, 160, "PVC", "sump"}}}},
                                      {{"S2", {"1|2"}}}, earth));
    const guide_quantities::result r = by_the_guide("end_step.hlv");
    ASSERT_EQ(r.profiles.size(), 1u);
    EXPECT_NEAR(r.profiles[0].rows[guide_quantities::fr_pits], 3.411915, 0.000001);
    EXPECT_EQ(line_of(r.profiles[0], "Studzienka śred. 1 m, wys. 2.20 m"_cp), 1.0);
    const guide_check::outcome o = guide_check::quantities_by_the_guide("an end manhole with a level step");
    EXPECT_TRUE(o.found.empty()) << told(o);
}

// Item 5: the infrastructure area at a manhole two profiles share takes off
// the other profile's pipe too. The main M (DN 300, M1 -> S -> M3, 40 m
// each) and the branch B (DN 160, B1 -> S, 30 m) meet at the manhole S
// (DN 1000, walls 0.12: Db = 1.24), which the main counts.
//   the trenches: 2 x 40 x 0.30 + 30 x 0.16 = 24.00 + 4.80;
//   the manhole: pi / 4 x 1.24^2 - (0.30 + 0.30 + 0.16) x 1.24 / 2 =
//   1.207628 - 0.471200 = 0.736428;
//   the main 24.736428, the project 29.536428. The program left the
//   branch's 0.16 x 0.62 = 0.0992 in: 24.84 and 29.64.
TEST_F(GuideQuantities, TheInfrastructureAreaAtASharedManholeTakesOffEveryPipe) {
    open("shared.hlv", project_file({{"M",
                                      'd',
                                      {{"M1", 0, 102, 100.40, 100.40, 300, "beton"},
                                       {"S", 40, 102, 100.00, 100.00, 300, "beton", "sump"},
                                       {"M3", 80, 102, 99.60, 99.60, 300, "beton"}}},
                                     {"B",
                                      'd',
                                      {{"B1", 0, 102, 100.60, 100.60, 160, "PVC", "", "0.6/0.6"},
                                       {"S", 30, 102, 100.30, 100.30, 160, "PVC", "sump", "0.6/0.6"}}}},
                                    {{"S", {"1|2", "2|2"}}}, earth));
    const guide_quantities::result r = by_the_guide("shared.hlv");
    EXPECT_NEAR(r.profiles.at(0).rows[guide_quantities::fr_infrastructure], 24.736428, 0.000001);
    EXPECT_NEAR(r.project.rows[guide_quantities::fr_infrastructure], 29.536428, 0.000001);
    const guide_check::outcome o = guide_check::quantities_by_the_guide("a shared manhole");
    EXPECT_TRUE(o.found.empty()) << told(o);
}

// A manhole's bottom at a node a profile left out of the drawing shares:
// the main K (DN 300, K1 100.40 -> K2 100.00 -> K3 99.60, 40 m each, the
// ground 102.00) counts the manhole K2 (DN 1000, walls 0.12); the branch B
// (DN 160, B1 100.30 -> K2 99.50, 30 m), left out, reaches K2 below the
// main. The guide: a profile left out gives no level unless "Mark inlets
// from excluded profiles" is ticked. Dx = 1.00 + 0.24 + 0.40 = 1.64, r =
// 0.82, s(0.80) = 0.6724 x asin(0.4878) + 0.40 x sqrt(0.5124) = 0.628966,
// two trenches of K (B, left out, brings none): A = pi x 0.6724 - 2 x
// 0.628966 = 2.112407 - 1.257931 = 0.854476.
//   unticked: B = 100.00, Hs = 102.00 - 100.00 = 2.00, the pit (2.00 + 0.10)
//   x 0.854476 = 1.794399 ("wys. 2.00 m");
//   ticked: B = 99.50, Hs = 2.50, the pit 2.60 x 0.854476 = 2.221637.
// The second computation took the branch's level either way.
TEST_F(GuideQuantities, AProfileLeftOutOfTheDrawingGivesAManholeNoLevelUnlessTheSettingsSay) {
    const std::string file =
        project_file({{"K",
                       'd',
                       {{"K1", 0, 102, 100.40, 100.40, 300, "beton"},
                        {"K2", 40, 102, 100.00, 100.00, 300, "beton", "sump"},
                        {"K3", 80, 102, 99.60, 99.60, 300, "beton"}}},
                      {"B",
                       'd',
                       {{"B1", 0, 102, 100.30, 100.30, 160, "PVC"}, {"K2", 30, 102, 99.50, 99.50, 160, "PVC", "sump"}},
                       false}},
                     {{"K2", {"1|2", "2|2"}}}, earth);
    open("left_out.hlv", file);
    guide_quantities::result r = by_the_guide("left_out.hlv");
    ASSERT_EQ(r.profiles.size(), 2u);
    EXPECT_NEAR(r.profiles[0].rows[guide_quantities::fr_pits], 1.794399, 0.000001);
    EXPECT_EQ(line_of(r.profiles[0], "Studzienka śred. 1 m, wys. 2.00 m"_cp), 1.0);
    guide_check::outcome o = guide_check::quantities_by_the_guide("a manhole a profile left out reaches");
    EXPECT_TRUE(o.found.empty()) << told(o);

    // The settings ticked and kept in the settings file the guide's
    // computation reads beside the project.
    topcje->cb_MarkInletsFromDeactivatedProfiles->SetChecked(true);
    zapisz_opcje(folders().config_folder + "halvoren.ini", "opcje");
    write_file(home.file("left_out.hlv.ini"), read_file(folders().config_folder + "halvoren.ini"));
    open("left_out.hlv", file);
    r = by_the_guide("left_out.hlv");
    EXPECT_NEAR(r.profiles[0].rows[guide_quantities::fr_pits], 2.221637, 0.000001);
    EXPECT_EQ(line_of(r.profiles[0], "Studzienka śred. 1 m, wys. 2.50 m"_cp), 1.0);
    o = guide_check::quantities_by_the_guide("a manhole a profile left out reaches, its inlets marked");
    EXPECT_TRUE(o.found.empty()) << told(o);
}

// The backfill at a manhole that a main passes through and a branch ends
// at, the branch's node bearing only the manhole's name (as a user types a
// branch; the main's node bears the sump). The main M as above (DN 300,
// trenches 0.80), the branch B1 -> S 30 m, depths 1.40 and 1.70, in a
// trench 0.90 wide with PVC 315 or, of the main's size, 0.80 wide with
// DN 300. The manhole S (DN 1000, walls 0.12: Db = 1.24, Dx = 1.64, r =
// 0.82), its bottom at the main's 100.00 under 102.00: Hs = 2.00, counted by
// the main. With vertical walls a trench's backfill is L x W x (Hd + hb) -
// L x hb x W - L x (z x W - pi d² / 4) - L x pi d² / 4 = L x W x (Hd - z):
//   the main: 40 x 0.80 x (1.80 - 0.60) + 40 x 0.80 x (2.20 - 0.60) = 38.40
//   + 51.20 = 89.60;
//   the branch: Hd = 1.55; PVC 315: z = 0.30 + 0.315, 30 x 0.90 x 0.935 =
//   25.245; DN 300: z = 0.60, 30 x 0.80 x 0.95 = 22.80;
//   the manhole, (Hs + hb) x A - hb x A - the ring - the body + the pipes'
//   parts: s(0.80) = 0.628966, s(0.90) = 0.699072; the body pi / 4 x 1.24² x
//   2.00 = 2.415256; each pipe reaches min(0.62, L) = 0.62 into it, pi / 4 x
//   0.30² x 0.62 = 0.043825 each of the main's two, pi / 4 x 0.315² x 0.62 =
//   0.048317 of the PVC 315, 0.043825 of a DN 300;
//   with PVC 315: A = 2.112407 - 2 x 0.628966 - 0.699072 = 0.155403, phi =
//   2 pi - 4 x asin(0.487805) - 2 x asin(0.548780) = 6.283185 - 2.038294 -
//   1.161809 = 3.083082, the ring pi / 4 x (1.64² - 1.24²) x 2.00 x
//   3.083082 / 2 pi = 0.904779 x 2.00 x 0.490688 = 0.887928; 2.00 x 0.155403
//   - 0.887928 - 2.415256 + 2 x 0.043825 + 0.048317 = -2.856409;
//   89.60 + 25.245 - 2.856409 = 111.988591 -> 111.99;
//   with DN 300: A = 2.112407 - 3 x 0.628966 = 0.225510, phi = 6.283185 - 6
//   x 0.509573 = 3.225745, the ring 0.904779 x 2.00 x 0.513393 = 0.929015;
//   0.451020 - 0.929015 - 2.415256 + 3 x 0.043825 = -2.761776; 89.60 +
//   22.80 - 2.761776 = 109.638224 -> 109.64.
// The program left the branch's part in the body, 111.94 and 109.59.
TEST_F(GuideQuantities, TheBackfillAtASharedManholeTakesOffTheBranchsPipe) {
    const struct {
        const char* what;
        double diameter;
        const char* width;
        const char* material;
        double backfill;
    } cases[] = {
        {"a PVC 315 branch", 315, "0.9/0.9", "PVC", 111.988591},
        {"a DN 300 branch", 300, "0.8/0.8", "beton", 109.638224},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open("backfill.hlv", project_file({{"M",
                                            'd',
                                            {{"M1", 0, 102, 100.40, 100.40, 300, "beton"},
                                             {"S", 40, 102, 100.00, 100.00, 300, "beton", "sump"},
                                             {"M3", 80, 102, 99.60, 99.60, 300, "beton"}}},
                                           {"B",
                                            'd',
                                            {{"B1", 0, 102, 100.60, 100.60, c.diameter, c.material, "", c.width},
                                             {"S", 30, 102, 100.30, 100.30, c.diameter, c.material, "", c.width}}}},
                                          {{"S", {"1|2", "2|2"}}}, earth));
        const guide_quantities::result r = by_the_guide("backfill.hlv");
        EXPECT_NEAR(r.variables.at("stat_aobjetosc_zasypki"), c.backfill, 0.000005);
        const guide_check::outcome o = guide_check::quantities_by_the_guide(c.what);
        EXPECT_TRUE(o.found.empty()) << told(o);
    }
}

// The treatment page of the fields below: 2 drains a field, one field, the
// end bar not laid as a drain, the drain 12 m; sand 0.40, gravel 0.30.
const char* const two_drains =
    "u_active=0\r\nu_dr_niti=2\r\nu_dr_nitd=12\r\nu_dr_ilpol=1\r\nu_dr_endbar=1\r\nu_dr_poprz_dren=0\r\n";

// Item 9: the geotextile of a drainage field on a bill line. The box R and
// the closing sump Z 12 m apart, the trench 0.60 wide (Wd = 0.60): the
// drain length 1 x 2 x 12 = 24.00 m, the geotextile 24.00 x 0.60 = 14.40 m2;
// the drains, 24.00 m of PVC-U 110, the gravel 24 x 0.60 x 0.30 = 4.32 and
// the sand 24 x 0.60 x 0.40 = 5.76 m3.
// The backfill: the boxes (DN 425, walls 0.035: Db = 0.495, Dx = 0.895,
// r = 0.4475) are 1.00 and 1.10 m high; s(0.60) = 0.20025625 x
// asin(0.670391) + 0.30 x sqrt(0.11025625) = 0.147136 + 0.099615 = 0.246750,
// A = 0.629124 - 0.246750 = 0.382374, phi = 2 pi - 2 x 0.734736 = 4.813714.
//   excavation: the field 0.60 x 2 x 12 x (0.59 + 1.05) + 0.50 x 1.5 x 1.00 +
//   0.60 x 1.5 x 1.10 = 23.616 + 0.75 + 0.99 = 25.356, the pits (1.10 +
//   1.20) x 0.382374 = 0.879459: 26.235459;
//   bedding 0.10 x 2 x 0.382374 = 0.076475; the rings pi / 4 x (0.895² -
//   0.495²) x 2.10 x 4.813714 / 2 pi = 0.702562;
//   what fills the trench: the gravel and sand 10.08 and the boxes' bodies
//   pi / 4 x 0.495² x 2.10 = 0.404129, the drain pipe reaching into them
//   nothing (it counts no volume of its own): 10.484129;
//   26.235459 - 0.076475 - 0.702562 - 10.484129 = 14.972293.
// The same field described from its other end (Profile > Reverse the data
// order) is the same field: Z first in the table at 0 m (99.90, 1.10 deep)
// holding the section's width 0.60, R at 12 m (100.00, 1.00 deep), the flow
// running back from R to Z; Dr = 1.00 at the distributing box R, Dz = 1.10
// at the closing sump Z, so every figure is the one above (the field's
// excavation 0.60 x 2 x 12 x (0.59 + (1.00 + 1.10) / 2) + 0.50 x 1.5 x 1.00 +
// 0.60 x 1.5 x 1.10 = 25.356 as well).
TEST_F(GuideQuantities, TheGeotextileIsABillLine) {
    const file_node r_box{"R", 0, 101, 100.00, 100.00, 110, "PVC-U", "sump", "0.6/0.6"};
    const file_node z_box{"Z", 12, 101, 99.90, 99.90, 110, "PVC-U", "sump", "0.6/0.6"};
    file_profile forward{"O", 'd', {r_box, z_box}};
    file_profile reversed{"O", 'd', {z_box, r_box}};
    reversed.nodes[0].chainage = 0;
    reversed.nodes[1].chainage = 12;
    reversed.forward = false;
    const struct {
        const char* what;
        const file_profile& profile;
        std::vector<file_sump> boxes;
    } cases[] = {
        {"a drainage field", forward, {{"R", {"1|1"}, 425, 350, 'r'}, {"Z", {"1|2"}, 425, 350, 'z'}}},
        {"a reversed drainage field", reversed, {{"Z", {"1|1"}, 425, 350, 'z'}, {"R", {"1|2"}, 425, 350, 'r'}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open("field.hlv", project_file({c.profile}, c.boxes, earth, two_drains));
        const guide_quantities::result r = by_the_guide("field.hlv");
        EXPECT_NEAR(line_of(r.project, "geowłóknina"_cp), 14.40, 1e-9);
        EXPECT_NEAR(line_of(r.project, "Rura PVC-U 110"), 24.00, 1e-9);
        EXPECT_NEAR(line_of(r.project, "żwir gran. 20-40 mm"_cp), 4.32, 1e-9);
        EXPECT_NEAR(line_of(r.project, "piasek"), 5.76, 1e-9);
        EXPECT_NEAR(r.variables.at("stat_aobjetosc_zasypki"), 14.972293, 0.000005);
        const guide_check::outcome o = guide_check::quantities_by_the_guide(c.what);
        EXPECT_TRUE(o.found.empty()) << told(o);
    }
}

// Item 13's bill: two drainage fields, R1 -> Z1 12 m in O and R2 -> Z2 10 m
// in P, 2 drains each. The project's bill counts both: 2 x 12 + 2 x 10 =
// 44.00 m of drain, the gravel 44 x 0.60 x 0.30 = 7.92 m3. Each profile's
// bill has its own field's: O 24 x 0.60 x 0.30 = 4.32 m3 of gravel, 24 x
// 0.60 x 0.40 = 5.76 of sand and 24 x 0.60 = 14.40 m2 of geotextile, P 3.60,
// 4.80 and 12.00; the program put both fields' into O's bill and none into
// P's.
TEST_F(GuideQuantities, EachDrainageFieldInItsOwnProfilesBill) {
    open("fields.hlv", project_file({{"O",
                                      'd',
                                      {{"R1", 0, 101, 100.00, 100.00, 110, "PVC-U", "sump", "0.6/0.6"},
                                       {"Z1", 12, 101, 99.90, 99.90, 110, "PVC-U", "sump", "0.6/0.6"}}},
                                     {"P",
                                      'd',
                                      {{"R2", 0, 101, 100.00, 100.00, 110, "PVC-U", "sump", "0.6/0.6"},
                                       {"Z2", 10, 101, 99.90, 99.90, 110, "PVC-U", "sump", "0.6/0.6"}}}},
                                    {{"R1", {"1|1"}, 425, 350, 'r'},
                                     {"Z1", {"1|2"}, 425, 350, 'z'},
                                     {"R2", {"2|1"}, 425, 350, 'r'},
                                     {"Z2", {"2|2"}, 425, 350, 'z'}},
                                    earth, two_drains));
    const guide_quantities::result r = by_the_guide("fields.hlv");
    EXPECT_NEAR(line_of(r.project, "Rura PVC-U 110"), 44.00, 1e-9);
    EXPECT_NEAR(line_of(r.project, "żwir gran. 20-40 mm"_cp), 7.92, 1e-9);
    EXPECT_NEAR(line_of(r.profiles.at(0), "żwir gran. 20-40 mm"_cp), 4.32, 1e-9);
    EXPECT_NEAR(line_of(r.profiles.at(0), "piasek"), 5.76, 1e-9);
    EXPECT_NEAR(line_of(r.profiles.at(0), "geowłóknina"_cp), 14.40, 1e-9);
    EXPECT_NEAR(line_of(r.profiles.at(1), "żwir gran. 20-40 mm"_cp), 3.60, 1e-9);
    EXPECT_NEAR(line_of(r.profiles.at(1), "piasek"), 4.80, 1e-9);
    EXPECT_NEAR(line_of(r.profiles.at(1), "geowłóknina"_cp), 12.00, 1e-9);
    const guide_check::outcome o = guide_check::quantities_by_the_guide("two drainage fields");
    EXPECT_TRUE(o.found.empty()) << told(o);
}

// Item 15: a tank the library has no element for is billed. N1 .. N4 20 m
// apart, DN 160; "Oczyszczalnia" inserted at N2 from the menu and the
// library's window closed with OK, nothing chosen. The tank is one piece on
// a line of its kind as the menu names it, "Oczyszczalnia", and has no pit
// or capacity; the program had billed no line for it.
TEST_F(GuideQuantities, ATankWithoutALibraryElementIsBilledUnderItsKind) {
    open("plant.hlv", project_file({{"K",
                                     'd',
                                     {{"N1", 0, 102, 100.60, 100.60, 160, "PVC"},
                                      {"N2", 20, 102, 100.40, 100.40, 160, "PVC"},
                                      {"N3", 40, 102, 100.20, 100.20, 160, "PVC"},
                                      {"N4", 60, 102, 100.00, 100.00, 160, "PVC"}}}},
                                   {}, earth));
    Form1->sg1->SetRow(3);  // N2
    ui().on_modal("TtObjects", [](TForm& f) { f.SetModalResult(mrOk); });
    user::choose_menu(static_cast<TMenuItem*>(Form1->FindComponent("mi_SewageTreatmentPlant")));
    write_project_file(home.file("plant.hlv"));
    const guide_quantities::result r = by_the_guide("plant.hlv");
    EXPECT_EQ(line_of(r.project, "Oczyszczalnia"), 1.0);
    EXPECT_EQ(r.variables.at("stat_aobjetosc_wykopu_pod_osadniki"), 0.0);
    const guide_check::outcome o = guide_check::quantities_by_the_guide("a tank without an element");
    EXPECT_TRUE(o.found.empty()) << told(o);
}

// The guide's example of the extension rings: the septic tank EPURBLOC
// 2000 l typed at T (the library's element: height 1.65 m, inlet 1.20 m
// over the bottom, two round covers of 0.60 m at 0.20 and 1.00 m from the
// inlet wall, necks 0.25 m, rings of 0.30 m, at most 2), its node's pipe
// level (the inlet) 150.10 under ground 150.95, the outlet node 1.80 m on
// under 150.94.
// The necks' top: 150.10 - 1.20 + 1.65 - 0.25 + 0.25 = 150.55.
// Cover 1 (0.20 to 0.80 m): the higher edge 0.20 m on, ground
// 150.95 - 0.01 x 0.20 / 1.80 = 150.94889, gap 0.39889 m,
// 0.39889 / 0.30 = 1.33 -> 2 rings.
// Cover 2 (1.00 to 1.60 m): ground 150.95 - 0.01 x 1.00 / 1.80 = 150.94444,
// gap 0.39444 m, 1.31 -> 2 rings. One line of the size: 2 + 2 = 4.
TEST_F(GuideQuantities, TheRingsOverATanksCoversAreBilledByTheirSize) {
    open("rings.hlv", project_file({{"O",
                                     'k',
                                     {{"N1", 0, 151.20, 150.30, 150.30, 160, "PVC"},
                                      {"T", 10, 150.95, 150.10, 150.10, 160, "PVC", "epurbloc"},
                                      {"", 11.80, 150.94, 150.05, 150.05, 160, "PVC"},
                                      {"N3", 30, 150.80, 149.90, 149.90, 160, "PVC"}}}},
                                   {}, earth));
    const guide_quantities::result r = by_the_guide("rings.hlv");
    EXPECT_EQ(line_of(r.project, "Nadbudowa fi 0.60 m, wys. 0.30 m"), 4.0);
    EXPECT_EQ(line_of(r.profiles.at(0), "Nadbudowa fi 0.60 m, wys. 0.30 m"), 4.0);
    const guide_check::outcome o = guide_check::quantities_by_the_guide("the guide's tank with rings");
    EXPECT_TRUE(o.found.empty()) << told(o);
}

// The necks stand on the tank's bottom, the pipe level at its node (the
// inlet) less the inlet's height, not on its outlet's level. The guide's
// tank again, under ground 150.83 (150.82 at the outlet node 1.80 m on,
// whose pipe leaves 0.05 m lower, at 150.05): the necks' top 150.10 - 1.20
// + 1.65 = 150.55. Cover 1: 150.83 - 0.01 x 0.20 / 1.80 = 150.82889, gap
// 0.27889 m -> 1 ring; cover 2: 150.83 - 0.01 x 1.00 / 1.80 = 150.82444,
// gap 0.27444 m -> 1 ring; 2 in all. From the outlet's 150.05 the necks'
// top would be 150.50 and the gaps 0.329 and 0.324 m, 2 rings each, 4.
TEST_F(GuideQuantities, TheNecksOfATankStandOnItsBottomNotOnItsOutlet) {
    open("necks.hlv", project_file({{"O",
                                     'k',
                                     {{"N1", 0, 151.20, 150.30, 150.30, 160, "PVC"},
                                      {"T", 10, 150.83, 150.10, 150.10, 160, "PVC", "epurbloc"},
                                      {"", 11.80, 150.82, 150.05, 150.05, 160, "PVC"},
                                      {"N3", 30, 150.70, 149.90, 149.90, 160, "PVC"}}}},
                                   {}, earth));
    const guide_quantities::result r = by_the_guide("necks.hlv");
    EXPECT_EQ(line_of(r.profiles.at(0), "Nadbudowa fi 0.60 m, wys. 0.30 m"), 2.0);
    const guide_check::outcome o = guide_check::quantities_by_the_guide("the necks on the tank's bottom");
    EXPECT_TRUE(o.found.empty()) << told(o);
}

// Item 1: a gate valve inserted from the English menu (Insert object >
// Fittings > Gate valve) is a gate valve: one piece at W2, "Gate valve 160
// mm" with the diameter of its pipe ("Zasuwa 160 mm" in Polish). The menu
// had put its English caption on the node, which the bill did not know.
TEST_F(GuideQuantities, AGateValveInsertedFromTheEnglishMenuIsBilled) {
    topcje->cb_Language->SetItemIndex(topcje->cb_Language->Items().IndexOf("english"));
    topcje->cb_LanguageChange(topcje->cb_Language);
    ASSERT_EQ(settings().language, "english");
    open("valve.hlv", project_file({{"W",
                                     'w',
                                     {{"W1", 0, 102, 100.50, 100.50, 160, "PE"},
                                      {"W2", 30, 102, 100.40, 100.40, 160, "PE"},
                                      {"W3", 60, 102, 100.30, 100.30, 160, "PE"}}}},
                                   {}, earth));
    Form1->sg1->SetRow(3);  // W2
    user::choose_menu(static_cast<TMenuItem*>(Form1->FindComponent("mi_GateValve")));
    write_project_file(home.file("valve.hlv"));
    EXPECT_EQ(line_of(by_the_guide("valve.hlv").project, "Zasuwa 160 mm"), 1.0);
    const guide_check::outcome o = guide_check::quantities_by_the_guide("a gate valve in English");
    EXPECT_TRUE(o.found.empty()) << told(o);
}

// A main split at its elbow keeps the elbow's angle. W1 - W2 - W3 of PE
// 160 with an elbow at W2 turning by 30� (typed), split there with Profile
// > Split: the first part ends at W2 with no turn of its own (angle 0), the
// second begins at W2 with the 30�. The guide: at a profile's end node an
// angle of 0 is the angle of the node of that name with an elbow in another
// profile of the type, so one "Kolano 160 mm, 30�" and no "Kolano 160 mm";
// the project had billed the first part's "Kolano 160 mm".
TEST_F(GuideQuantities, AnElbowAtTheNodeAMainWasSplitAtKeepsItsAngle) {
    open("elbow.hlv", project_file({{"W",
                                     'w',
                                     {{"W1", 0, 102, 100.50, 100.50, 160, "PE"},
                                      {"W2", 30, 102, 100.40, 100.40, 160, "PE", "kolano"},
                                      {"W3", 60, 102, 100.30, 100.30, 160, "PE"}}}},
                                   {}, earth));
    model().profiles[0].nodes[1].kat = 30;  // the angle typed at W2
    Form1->sg1->SetRow(3);                  // W2
    Form1->a_ProfileSplit->Execute();
    ASSERT_EQ(model().profiles.size(), 2u);
    write_project_file(home.file("elbow.hlv"));
    const guide_quantities::result r = by_the_guide("elbow.hlv");
    EXPECT_EQ(line_of(r.project, "Kolano 160 mm, 30\xB0"), 1.0);
    EXPECT_EQ(line_of(r.project, "Kolano 160 mm"), 0.0);
    const guide_check::outcome o = guide_check::quantities_by_the_guide("a main split at its elbow");
    EXPECT_TRUE(o.found.empty()) << told(o);
}

// A disagreement not on the list fails naming the figure, the place and
// both values; a listed one the project no longer shows fails too. The
// disagreement is planted: the user's settings file, which the program read
// when it started, is made to say per mille afterwards, so that the guide
// gives the steepest slope of H, (100.50 - 100.20) / 30 = 1.00 %, as 10.00
// per mille where the program, still in per cent, prints 1.00. The list
// names a figure the project does not show.
TEST_F(GuideQuantities, AnUnlistedDisagreementAndAListedOneNoLongerFoundFail) {
    open("step.hlv", project_file({{"H",
                                    'w',
                                    {{"H1", 0, 102, 100.50, 100.50, 160, "PE"},
                                     {"H2", 30, 102, 100.20, 100.20, 160, "PE"},
                                     {"H3", 62, 102, 99.90, 99.90, 160, "PE"}}}},
                                  {}, earth));
    const std::string settings = folders().config_folder + "halvoren.ini";
    write_file(settings, "[autouzup]\r\ngradientmode=1\r\n" + (FileExists(settings) ? read_file(settings) : ""));
    const std::vector<guide_check::disagreement> known = {
        {"a planted one", "bill of the project", "Rura PE 160", "62.02", "62.00", "a mended fault"}};
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        guide_check::expect_quantities_by_the_guide("a planted one", known);
    }
    bool unlisted = false, gone = false;
    for (int i = 0; i < failures.size(); ++i) {
        const std::string m = failures.GetTestPartResult(i).message();
        unlisted = unlisted || m.find(
                                   "greatest slope in statistics of H of a planted one: program 1.00 vs guide "
                                   "10.00") != std::string::npos;
        gone = gone || (m.find("is no longer found") != std::string::npos &&
                        m.find("Rura PE 160 in bill of the project of a planted one") != std::string::npos);
    }
    EXPECT_TRUE(unlisted);
    EXPECT_TRUE(gone);
}

// The computation itself on the guide's own worked examples ("How the
// quantities are formed"), from a saved file, without the program.
guide_quantities::result computed(const std::string& name, const std::string& text) {
    const std::string path = path_join(scratch_folder(), name);
    write_file(path, text);
    guide_quantities::options o;
    o.language_file = std::string(HALVOREN_SOURCE_DIR) + "/resources/lang/polski.lng";
    o.user_settings = path + ".ini";
    o.objects_folder = std::string(HALVOREN_SOURCE_DIR) + "/resources/objects";
    o.printed = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.2f", v);
        return std::string(b);
    };
    guide_quantities::result r = guide_quantities::compute(path, o);
    DeleteFile(path);
    return r;
}

// "a section of 40 m, depths 1.80 and 2.20, PVC 160, width 0.90, hb 0.10,
// hs 0.30: Hd = 2.00, H = 2.10, excavation 40 x 2.10 x 0.90 = 75.60 m3,
// bedding 40 x 0.10 x 0.90 = 3.60 m3, z = 0.46, sidefill 40 x (0.46 x 0.90 -
// pi x 0.0064) = 15.76 m3, soil to replace 40 x (0.414 + 0.09) = 20.16 m3,
// turf 36.00 m2, walls 2 x 40 x 2.10 = 168.00 m2, infrastructure 6.40 m2"
TEST(GuideQuantitiesComputation, TheGuidesExampleOfAPipeTrench) {
    const guide_quantities::result r =
        computed("trench.hlv", project_file({{"T",
                                              'd',
                                              {{"A", 0, 102, 100.20, 100.20, 160, "PVC", "", "0.9/0.9"},
                                               {"B", 40, 102, 99.80, 99.80, 160, "PVC", "", "0.9/0.9"}}}},
                                            {}, earth));
    ASSERT_EQ(r.profiles.size(), 1u);
    const double* rows = r.profiles[0].rows;
    EXPECT_NEAR(rows[guide_quantities::fr_trench], 75.60, 1e-9);
    EXPECT_NEAR(rows[guide_quantities::fr_excavation], 75.60, 1e-9);
    EXPECT_NEAR(rows[guide_quantities::fr_bedding], 3.60, 1e-9);
    EXPECT_NEAR(rows[guide_quantities::fr_sidefill], 40 * (0.46 * 0.90 - 3.14159265358979 * 0.0064), 1e-9);
    EXPECT_NEAR(rows[guide_quantities::fr_to_exchange], 20.16, 1e-9);
    EXPECT_NEAR(rows[guide_quantities::fr_turf], 36.00, 1e-9);
    EXPECT_NEAR(rows[guide_quantities::fr_walls], 168.00, 1e-9);
    EXPECT_NEAR(rows[guide_quantities::fr_infrastructure], 6.40, 1e-9);
    // A sewer's pipe in a trench is tested for leaks: 40 m.
    EXPECT_NEAR(r.variables.at("stat_adlugosc_proby_szczelnosci"), 40, 1e-9);
}

// "an end manhole DN 1000 with walls of 0.12 m, g = 0.20, in a trench
// 0.80 m wide: ... A = 2.1124 - 0.6290 = 1.4834 m2 a metre of depth; ... its
// wall r x phi = 0.82 x 5.26404 = 4.3165 m2 a metre of depth". Without
// bedding and sidefill, the manhole M 2.00 m deep (ground 102.00, bottom
// 100.00) at the end of a trench from A (1.80 m deep) 30 m long: the pit
// 2.00 x 1.4834 = 2.967 m3; the walls 2 x 30 x (1.80 + 2.00) / 2 = 114.00 of
// the trench and 2.00 x 4.3165 = 8.633 of the pit.
TEST(GuideQuantitiesComputation, TheGuidesExampleOfAnEndManhole) {
    const guide_quantities::result r =
        computed("manhole.hlv", project_file({{"T",
                                               'd',
                                               {{"A", 0, 102, 100.20, 100.20, 160, "PVC"},
                                                {"M", 30, 102, 100.00, 100.00, 160, "PVC", "sump"}}}},
                                             {{"M", {"1|2"}}}, "przekroj_szerokosc_rozkopu=0.2\r\n"));
    ASSERT_EQ(r.profiles.size(), 1u);
    const double* rows = r.profiles[0].rows;
    EXPECT_NEAR(rows[guide_quantities::fr_pits], 2.00 * 1.4834, 2.00 * 0.00005);
    EXPECT_NEAR(rows[guide_quantities::fr_walls], 114.00 + 2.00 * 4.3165, 2.00 * 0.00005);
    // One manhole line of its diameter and height.
    bool line = false;
    for (const guide_quantities::bill_line& l : r.profiles[0].bill)
        line = line || (l.name == "Studzienka śred. 1 m, wys. 2.00 m"_cp && l.quantity == 1);
    EXPECT_TRUE(line);
}

}  // namespace

namespace {

// "the sump list keeps both in whole millimetres": the guide's example, a
// bottom inlet at 125.6556 under a ground of 127.67, an end manhole DN 1000
// with walls of 0.12 in a trench 0.80 wide, g = 0.20, no bedding: B =
// 125.656, Hs = 127.67 - 125.656 = 2.014 (not 2.0144); the pit outside the
// trench A = 2.112407 - 0.628966 = 1.483441 (the guide's example), dug
// 2.014 x 1.483441 = 2.987650 (2.988244 with the height unrounded).
TEST(GuideQuantitiesComputation, ASumpsBottomAndHeightInWholeMillimetres) {
    const guide_quantities::result r =
        computed("sump_mm.hlv", project_file({{"T",
                                               'd',
                                               {{"A", 0, 127.70, 125.80, 125.80, 160, "PVC"},
                                                {"M", 40, 127.67, 125.6556, 125.6556, 160, "PVC", "sump"}}}},
                                             {{"M", {"1|2"}}}, "przekroj_szerokosc_rozkopu=0.2\r\n"));
    ASSERT_EQ(r.profiles.size(), 1u);
    EXPECT_NEAR(r.profiles[0].rows[guide_quantities::fr_pits], 2.987650, 0.000001);
}

}  // namespace
