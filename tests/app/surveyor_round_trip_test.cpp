// Projects made from seeds (support/project_generator.h) handed over as a
// surveyor hands a site over, and read back through the program's imports.
//
// SurveyorProjects (run first, by its own ctest entry) makes each seed's
// project in the program and writes, beside its project file, what a
// surveyor's drawing and spreadsheet hold of it: each route's plan points in
// the table's order with the arcs of its segments (the project's plan
// coordinates where every segment's length is the plan's, chord or arc;
// elsewhere a route laid out from the table's lengths, every third segment
// an arc), each node's name, ground and pipe ordinate as the table shows
// them, each crossing's place in the plan with its medium, and a plot
// across each route. tests/app/make_surveyor_fixtures.py then writes them as
// the surveyor's programs do: a DXF by ezdxf (each route an LWPOLYLINE of
// its own layer with its arcs as bulges and a block with the node's number
// at each node; the crossings as lines with their media as texts; the
// plots as closed polylines) and one levels file for each route,
// spreadsheets converted by LibreOffice Calc into CSV files whose headings
// give the units.
//
// SurveyorRoundTrip imports them into an empty project through the
// program's own commands (each route layer by the DXF route import, its
// levels file into the profile it made, the crossings layer by the crossing
// import) and compares the table with the project they came from: names,
// chainages from each route's start, lengths (along the arcs), grounds and
// pipe ordinates within the files' precision, and every crossing's place
// and medium. A value read wrongly fails naming the seed, the profile, the
// node and the field.
//
// GeneratedDrawingImports imports the same drawing's routes, crossings and
// plots into the project itself, with everything the user typed there:
// the project that results does not depend on the tab shown, every node
// and annotation the project held stays as typed, and the same drawing
// imported again adds nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "editors/object_files.h"
#include "editors/object_library.h"
#include "files/project_writer.h"
#include "forms/dxf_import.h"
#include "forms/import.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/columns.h"
#include "model/pairs.h"
#include "model/project_edit.h"
#include "model/records.h"
#include "model/shown_values.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/project_generator.h"
#include "support/library_play.h"
#include "support/project_state.h"
#include "support/text_import_play.h"

namespace {

using namespace project_generator;

// Seeds whose projects hold routes with plan coordinates and arcs (18, 22;
// some of 18's with chainages typed longer than the plan's) and without
// them (8, 410), crossings, a treatment plant, both languages.
constexpr uint64_t seeds[] = {8, 18, 22, 410};

std::string folder() { return path_join(ExtractFileDir(HALVOREN_DXF_FIXTURES), "surveyor_fixtures"); }
std::string seed_file(uint64_t seed, const std::string& tail) {
    return path_join(folder(), "seed_" + std::to_string(seed) + tail);
}

std::string body() {
    std::string out;
    project_body(out);
    return out;
}

// A value as the table shows it, to the millimetre.
value_pair shown(column_kind k, uint16_t p, std::size_t n) {
    const wezel& w = model().profiles[p].nodes[n];
    const int i = static_cast<int>(n);
    const value_pair& stored = k == column_kind::ter ? w.ter : w.dno;
    const value_pair v = shown_value(k, stored, fi(p, i, "s1"), fi(p, i, "s2"), display_of(grid_side::table, p));
    return value_pair(std::round(v.s1 * 1000) / 1000, std::round(v.s2 * 1000) / 1000);
}

// --- the plan of a route, by the surveyor's own arithmetic -----------------

struct plan_xy {
    double x = 0, y = 0;
};

// The length along the arc over a chord c with the bulge b (the tangent of
// a quarter of its angle): its radius c (1 + b²) / 4b times its angle
// 4 atan b.
double along_arc(double chord, double bulge) {
    const double b = std::fabs(bulge);
    return b < 1e-12 ? chord : chord * (1 + b * b) / (4 * b) * 4 * std::atan(b);
}

// The point `d` metres along the segment a-b (its arc where the bulge is
// not 0) and the direction the route runs there.
std::pair<plan_xy, plan_xy> point_along(const plan_xy& a, const plan_xy& b, double bulge, double d) {
    const double c = std::hypot(b.x - a.x, b.y - a.y);
    const plan_xy u{(b.x - a.x) / c, (b.y - a.y) / c};
    if (std::fabs(bulge) < 1e-12) return {{a.x + d * u.x, a.y + d * u.y}, u};
    // A positive bulge turns left: the centre stands left of the chord, at
    // R cos(θ/2) from its middle, θ = 4 atan|b|, R = c / (2 sin(θ/2)).
    const double theta = 4 * std::atan(std::fabs(bulge));
    const double r = c / (2 * std::sin(theta / 2));
    const double side = bulge > 0 ? 1 : -1;
    const plan_xy centre{(a.x + b.x) / 2 - side * u.y * r * std::cos(theta / 2),
                         (a.y + b.y) / 2 + side * u.x * r * std::cos(theta / 2)};
    const double angle = std::atan2(a.y - centre.y, a.x - centre.x) + side * d / r;
    return {{centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)},
            {-side * std::sin(angle), side * std::cos(angle)}};
}

// A route's points and the arcs of the segments leaving them.
struct route {
    std::vector<plan_xy> points;
    std::vector<double> bulges;
};

// The project's own plan where every node has coordinates and every
// segment is as long as the plan runs (its chord, or its arc); otherwise a
// route laid out from the table's lengths, far from every other, turning
// 25 degrees one way and the other at each node, every third segment an
// arc of bulge ±0.2 as long as the table's length.
route route_of(uint16_t p) {
    const auto& nodes = model().profiles[p].nodes;
    route r;
    bool own = true;
    for (std::size_t n = 0; n < nodes.size() && own; ++n) {
        own = nodes[n].wsplx != 0 || nodes[n].wsply != 0;
        if (own && n + 1 < nodes.size()) {
            const double chord = std::hypot(nodes[n + 1].wsplx - nodes[n].wsplx, nodes[n + 1].wsply - nodes[n].wsply);
            own = std::fabs(along_arc(chord, nodes[n].bulge) - nodes[n].dlug) < 1e-5;
        }
    }
    if (own) {
        for (const wezel& w : nodes) {
            r.points.push_back({w.wsplx, w.wsply});
            r.bulges.push_back(w.bulge);
        }
        r.bulges.back() = 0;
        return r;
    }
    plan_xy at{50000, 50000 + 5000.0 * p};
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        r.points.push_back(at);
        if (n + 1 == nodes.size()) break;
        const double heading = (n % 2 == 0 ? 25 : -25) * std::numbers::pi / 180;
        const double length = nodes[n].dlug;
        const double bulge = n % 3 == 1 && length > 0.5 ? (n % 2 == 0 ? 0.2 : -0.2) : 0;
        // The chord of an arc as long as the segment: the length over the
        // arc's share of its chord.
        const double chord = bulge == 0 ? length : length / along_arc(1, bulge);
        r.bulges.push_back(bulge);
        at = {at.x + chord * std::cos(heading), at.y + chord * std::sin(heading)};
    }
    r.bulges.push_back(0);
    return r;
}

// A crossing the drawing shows: where its line crosses the route, on which
// segment, how far along it, and the medium its text gives.
struct drawn_crossing {
    uint16_t profile = 0;
    std::size_t node = 0;
    double distance = 0;
    std::string medium;
    plan_xy at, along;
};

// The crossings of every profile that stand on a segment of the plan, away
// from its ends and 3 m or more from every other (a text names the nearest
// line); a linked crossing's place is the link's, not a utility's.
std::vector<drawn_crossing> crossings_of(const std::vector<route>& routes) {
    std::vector<drawn_crossing> out;
    const auto& ps = model().profiles;
    for (std::size_t p = 0; p < ps.size(); ++p)
        for (const kolizja& k : ps[p].crossings) {
            if (k.twin_profile_id != 0 || Trim(k.medium).empty()) continue;
            const auto& nodes = ps[p].nodes;
            std::size_t n = 0;
            while (n < nodes.size() && nodes[n].id != k.node_id) ++n;
            if (n + 1 >= nodes.size() || k.distance < 0.1 || k.distance > nodes[n].dlug - 0.1) continue;
            const route& r = routes[p];
            const double chord_or_arc =
                along_arc(std::hypot(r.points[n + 1].x - r.points[n].x, r.points[n + 1].y - r.points[n].y),
                          r.bulges[n]);
            // Along the drawn segment as far as along the table's.
            const double d = k.distance * chord_or_arc / nodes[n].dlug;
            const std::pair<plan_xy, plan_xy> place = point_along(r.points[n], r.points[n + 1], r.bulges[n], d);
            const plan_xy at = place.first, along = place.second;
            const bool near_other = std::any_of(out.begin(), out.end(), [&](const drawn_crossing& o) {
                return std::hypot(o.at.x - at.x, o.at.y - at.y) < 3;
            });
            if (near_other) continue;
            out.push_back({static_cast<uint16_t>(p), n, k.distance, k.medium, at, along});
        }
    return out;
}

// --- the surveyor's description, as JSON ------------------------------------

std::string json_text(const std::string& cp1250) {
    std::string out = "\"";
    for (const char c : cp1250_to_utf8(cp1250)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string json_number(double v) {
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

std::string json_point(const plan_xy& p) { return "[" + json_number(p.x) + ", " + json_number(p.y) + "]"; }

// A level of the table as the spreadsheet holds it: a number where both
// sides are one, else both sides as a text "s1/s2" with decimal commas;
// null where the table shows none.
std::string json_level(const value_pair& v) {
    if (v.s1 == 0 && v.s2 == 0) return "null";
    if (v.s1 == v.s2) return json_number(v.s1);
    return json_text(StringReplace(FloatToStrF(v.s1, TFloatFormat::ffFixed, 15, 3) + "/" +
                                       FloatToStrF(v.s2, TFloatFormat::ffFixed, 15, 3),
                                   ".", ",", rfReplaceAll));
}

std::string description(const std::vector<route>& routes, const std::vector<drawn_crossing>& crossings) {
    const auto& ps = model().profiles;
    std::string out = "{\"routes\": [\n";
    for (std::size_t p = 0; p < ps.size(); ++p) {
        const route& r = routes[p];
        out += std::string(p == 0 ? "" : ",\n") + " {\"layer\": \"trasa_" + std::to_string(p + 1) + "\", \"nodes\": [";
        for (std::size_t n = 0; n < r.points.size(); ++n) {
            const auto i = static_cast<uint16_t>(p);
            out += std::string(n == 0 ? "\n" : ",\n") + "  {\"name\": " + json_text(ps[p].nodes[n].wez) +
                   ", \"at\": " + json_point(r.points[n]) + ", \"bulge\": " + json_number(r.bulges[n]) +
                   ", \"ground\": " + json_level(shown(column_kind::ter, i, n)) +
                   ", \"level\": " + json_level(shown(column_kind::dno, i, n)) + "}";
        }
        // A plot 4 m square across the middle of the route's first segment
        // longer than 6 m (none where there is no such segment).
        out += "],\n  \"plot\": [";
        for (std::size_t n = 0; n + 1 < r.points.size(); ++n) {
            const double drawn =
                along_arc(std::hypot(r.points[n + 1].x - r.points[n].x, r.points[n + 1].y - r.points[n].y),
                          r.bulges[n]);
            if (drawn <= 6) continue;
            const auto [mid, along] = point_along(r.points[n], r.points[n + 1], r.bulges[n], drawn / 2);
            const double corners[4][2] = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
            for (int c = 0; c < 4; ++c)
                out += std::string(c == 0 ? "" : ", ") +
                       json_point({mid.x + corners[c][0] * along.x - corners[c][1] * along.y,
                                   mid.y + corners[c][0] * along.y + corners[c][1] * along.x});
            break;
        }
        out += "]}";
    }
    out += "],\n\"crossings\": [";
    for (std::size_t c = 0; c < crossings.size(); ++c) {
        const drawn_crossing& k = crossings[c];
        // A line 2 m long across the route, its text 0.4 m past its end.
        const plan_xy across{-k.along.y, k.along.x};
        out += std::string(c == 0 ? "\n" : ",\n") +
               " {\"from\": " + json_point({k.at.x - across.x, k.at.y - across.y}) +
               ", \"to\": " + json_point({k.at.x + across.x, k.at.y + across.y}) +
               ", \"text_at\": " + json_point({k.at.x + 1.4 * across.x, k.at.y + 1.4 * across.y}) +
               ", \"text\": " + json_text(k.medium) + "}";
    }
    return out + "]}\n";
}

// --- playing the imports ------------------------------------------------------

std::string note() { return Form1->StatusBar1->Panels(0)->Text(); }

// The import's network type for a profile's letter: the list's order is
// that of the letters, any other the last.
int network_item(char letter) {
    for (int i = 0; i < 6; ++i)
        if (network_letters[i] == letter) return i;
    return 6;
}

// A command of the "Profil" menu on the surveyor's drawing: the layer
// chosen in the import's dialog, `more` choices after it, OK.
void drawing_import(HeadlessServices& ui, uint64_t seed, TMenuItem* item, const std::string& layer,
                    std::function<void(TtDXFImport&)> more = {}) {
    ui.choose_file(seed_file(seed, ".dxf"));
    ui.on_modal("TtDXFImport", [=](TForm& f) {
        auto& d = static_cast<TtDXFImport&>(f);
        const int at = d.lb_Layers->Items().IndexOf(layer);
        ASSERT_GE(at, 0) << "no layer " << layer;
        user::choose(d.lb_Layers, at);
        if (more) more(d);
        user::click(d.b_OK);
    });
    user::choose_menu(Form1->mi_Profile);
    user::choose_menu(item);
}

void route_import(HeadlessServices& ui, uint64_t seed, std::size_t p, char letter) {
    drawing_import(ui, seed, Form1->mi_ImportFromDxfFile, "trasa_" + std::to_string(p + 1),
                   [letter](TtDXFImport& d) { user::choose(d.cb_NetworkType, network_item(letter)); });
}

void crossing_import(HeadlessServices& ui, uint64_t seed) {
    drawing_import(ui, seed, Form1->mi_ImportCrossingsFromDxfFile, "kolizje",
                   [](TtDXFImport& d) { user::set_text(d.cb_Medium, "uzbrojenie"); });
}

void plot_import(HeadlessServices& ui, uint64_t seed) {
    drawing_import(ui, seed, Form1->mi_ImportBoundariesFromDxfFile, "dzialki");
}

// --- the projects handed over -------------------------------------------------

class SurveyorProjects : public ProgramTest, public ::testing::WithParamInterface<uint64_t> {
protected:
    SurveyorProjects() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        decimal_separator = '.';
        folders().documents_folder = home.file("");
        // As the generated projects' own test makes them.
        ui().decline_unscripted = true;
        allow_unused_script();
    }
};

TEST_P(SurveyorProjects, WrittenOutForTheSurveyorsPrograms) {
    const gen_project g = generate(GetParam());
    choose_language(g);
    ASSERT_TRUE(ForceDirectories(folder()));
    make(g, seed_file(GetParam(), ".hlv"));
    std::vector<route> routes;
    for (std::size_t p = 0; p < model().profiles.size(); ++p) {
        ASSERT_GE(model().profiles[p].nodes.size(), 2u);
        routes.push_back(route_of(static_cast<uint16_t>(p)));
    }
    write_file(seed_file(GetParam(), ".json"), description(routes, crossings_of(routes)));
}

INSTANTIATE_TEST_SUITE_P(Seeds, SurveyorProjects, ::testing::ValuesIn(seeds),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                             return "seed_" + std::to_string(info.param);
                         });

// --- the round trip -------------------------------------------------------------

// What the table shows of a node, as the round trip compares it.
struct node_row {
    std::string name;
    double chainage = 0;  // from the profile's first node
    double length = 0;    // 0 at the last node
    value_pair ground, level;
};

std::vector<node_row> table_of(uint16_t p) {
    const auto& nodes = model().profiles[p].nodes;
    std::vector<node_row> out;
    for (std::size_t n = 0; n < nodes.size(); ++n)
        out.push_back({nodes[n].wez, nodes[n].odl - nodes.front().odl, n + 1 < nodes.size() ? nodes[n].dlug : 0,
                       shown(column_kind::ter, p, n), shown(column_kind::dno, p, n)});
    return out;
}

class SurveyorRoundTrip : public ProgramTest, public ::testing::WithParamInterface<uint64_t> {
protected:
    SurveyorRoundTrip() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        decimal_separator = '.';
        folders().documents_folder = home.file("");
    }

    // The route's levels file into the current profile, over the values
    // the route import gave its nodes: the point's number left out, its
    // name, ground and pipe ordinate.
    void levels_import(std::size_t p) {
        ui().choose_file(seed_file(GetParam(), "_" + std::to_string(p + 1) + ".csv"));
        ui().on_modal("TtImport", [](TForm&) {
            TtImport& d = *tImport;
            if (!d.cb_SkipHeader->Checked()) user::click(d.cb_SkipHeader);
            text_import_play::role(0, std::nullopt);
            text_import_play::role(1, column_kind::wez);
            text_import_play::role(2, column_kind::ter);
            text_import_play::role(3, column_kind::dno);
            user::click(d.rb_ToCurrentProfile);
            if (d.cb_Add->Checked()) user::click(d.cb_Add);
            user::click(d.b_OK);
        });
        // The route's nodes are there: their values are to be replaced.
        ui().answer(IDOK);
        user::choose_menu(Form1->mi_File);
        user::choose_menu(Form1->mi_Import);
    }
};

TEST_P(SurveyorRoundTrip, TheRoutesLevelsAndCrossingsHandedOverGiveTheTableTheyCameFrom) {
    const uint64_t seed = GetParam();
    ASSERT_TRUE(FileExists(seed_file(seed, ".dxf"))) << "run the fixtures first: ctest -R surveyor";
    const gen_project g = generate(seed);
    choose_language(g);

    // The project they came from.
    open(g, seed_file(seed, ".hlv"));
    const auto& ps = model().profiles;
    std::vector<std::vector<node_row>> expected;
    std::vector<char> letters;
    std::vector<std::string> names;
    for (std::size_t p = 0; p < ps.size(); ++p) {
        expected.push_back(table_of(static_cast<uint16_t>(p)));
        letters.push_back(ps[p].networktype);
        names.push_back(ps[p].nazwa);
    }
    std::vector<route> routes;
    for (std::size_t p = 0; p < ps.size(); ++p) routes.push_back(route_of(static_cast<uint16_t>(p)));
    const std::vector<drawn_crossing> crossings = crossings_of(routes);

    // An empty project: each route imported from its layer, the levels
    // file into the profile it made (the project of before not saved).
    if (model().project_modified) ui().answer(IDNO);
    Form1->sb_nowy_projektClick(nullptr);
    ASSERT_EQ(ps.size(), 1u);
    ASSERT_TRUE(ps[0].nodes.empty());
    std::vector<uint16_t> made;  // the profile's id each route made
    for (std::size_t p = 0; p < expected.size(); ++p) {
        std::set<uint16_t> before;
        for (const odcinek& q : ps)
            if (!q.nodes.empty()) before.insert(q.idp);
        route_import(ui(), seed, p, letters[p]);
        uint16_t id = 0;
        int index = -1;
        for (std::size_t q = 0; q < ps.size(); ++q)
            if (!ps[q].nodes.empty() && !before.count(ps[q].idp)) {
                id = ps[q].idp;
                index = static_cast<int>(q);
            }
        ASSERT_GE(index, 0) << "seed " << seed << ": the route of " << cp1250_to_utf8(names[p]) << " made no profile";
        made.push_back(id);
        user::choose_tab(Form1->tab_profile, index);
        levels_import(p);
    }
    crossing_import(ui(), seed);

    const auto near = [](double a, double b, double within) { return std::fabs(a - b) <= within; };
    for (std::size_t p = 0; p < expected.size(); ++p) {
        std::size_t q = 0;
        while (q < ps.size() && ps[q].idp != made[p]) ++q;
        ASSERT_LT(q, ps.size());
        const std::vector<node_row> got = table_of(static_cast<uint16_t>(q));
        const std::string profile = "seed " + std::to_string(seed) + ", " + cp1250_to_utf8(names[p]);
        ASSERT_EQ(got.size(), expected[p].size()) << profile << ": nodes";
        for (std::size_t n = 0; n < got.size(); ++n) {
            const node_row& e = expected[p][n];
            const node_row& a = got[n];
            const std::string where = profile + ", node " + std::to_string(n + 1) + " " + cp1250_to_utf8(e.name);
            const bool first = n == 0, last = n + 1 == got.size();
            EXPECT_EQ(a.name, e.name) << where << ": name";
            // The drawing's coordinates stand to the last bit: lengths along
            // the arcs agree to the millimetre; the levels' files give three
            // decimals.
            EXPECT_TRUE(near(a.chainage, e.chainage, 0.001))
                << where << ": chainage " << a.chainage << ", came from " << e.chainage;
            if (!last)
                EXPECT_TRUE(near(a.length, e.length, 0.001))
                    << where << ": length " << a.length << ", came from " << e.length;
            EXPECT_TRUE(near(a.ground.s1, e.ground.s1, 0.0005) && near(a.ground.s2, e.ground.s2, 0.0005))
                << where << ": ground " << zlacz(3, a.ground) << ", came from " << zlacz(3, e.ground);
            // The sides a pipe meets: the outgoing one at the first node, the
            // incoming one at the last.
            EXPECT_TRUE((first || near(a.level.s1, e.level.s1, 0.0005)) &&
                        (last || near(a.level.s2, e.level.s2, 0.0005)))
                << where << ": pipe ordinate " << zlacz(3, a.level) << ", came from " << zlacz(3, e.level);
        }
    }

    // Each crossing drawn at its place, with its medium as its description.
    for (const drawn_crossing& k : crossings) {
        std::size_t q = 0;
        while (q < ps.size() && ps[q].idp != made[k.profile]) ++q;
        ASSERT_LT(q, ps.size());
        const std::string where = "seed " + std::to_string(seed) + ", " + cp1250_to_utf8(names[k.profile]) +
                                  ", crossing " + FloatToStrF(k.distance, TFloatFormat::ffFixed, 15, 2) +
                                  " m after node " + std::to_string(k.node + 1) + " " +
                                  cp1250_to_utf8(expected[k.profile][k.node].name);
        const uint16_t node_id = ps[q].nodes[k.node].id;
        const auto found = std::find_if(ps[q].crossings.begin(), ps[q].crossings.end(), [&](const kolizja& c) {
            return c.node_id == node_id && near(c.distance, k.distance, 0.01);
        });
        if (found == ps[q].crossings.end()) {
            std::string there;
            for (const kolizja& c : ps[q].crossings) {
                std::size_t n = 0;
                while (n < ps[q].nodes.size() && ps[q].nodes[n].id != c.node_id) ++n;
                there += "\n  " + FloatToStrF(c.distance, TFloatFormat::ffFixed, 15, 3) + " m after node " +
                         std::to_string(n + 1);
            }
            ADD_FAILURE() << where << ": not read; the profile's crossings:" << there;
            continue;
        }
        EXPECT_EQ(found->description, k.medium) << where << ": description";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SurveyorRoundTrip, ::testing::ValuesIn(seeds),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                             return "seed_" + std::to_string(info.param);
                         });

// --- the drawing imported into the project it came from -------------------------

class GeneratedDrawingImports : public ProgramTest, public ::testing::WithParamInterface<uint64_t> {
protected:
    GeneratedDrawingImports() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        decimal_separator = '.';
        folders().documents_folder = home.file("");
        allow_unused_script();
    }

    // Every route of the drawing, its crossings and its plots.
    void import_drawing(const std::vector<char>& letters) {
        for (std::size_t p = 0; p < letters.size(); ++p) route_import(ui(), GetParam(), p, letters[p]);
        crossing_import(ui(), GetParam());
        plot_import(ui(), GetParam());
    }
};

// The records of the profile (its nodes, crossings and plot boundaries)
// that the import may not change, by the profile's id.
struct kept_records {
    std::vector<state_fields> nodes, crossings, boundaries;
};

std::map<uint16_t, kept_records> records_by_profile() {
    std::map<uint16_t, kept_records> out;
    for (const odcinek& p : model().profiles) {
        kept_records& r = out[p.idp];
        for (const wezel& w : p.nodes) r.nodes.push_back(record_fields(w));
        for (const kolizja& k : p.crossings) r.crossings.push_back(record_fields(k));
        for (const granica_opis& b : p.boundaries) r.boundaries.push_back(record_fields(b));
    }
    return out;
}

TEST_P(GeneratedDrawingImports, RoutesCrossingsAndPlotsKeepWhatWasTypedWhicheverTabAndAddNothingTheSecondTime) {
    const uint64_t seed = GetParam();
    ASSERT_TRUE(FileExists(seed_file(seed, ".dxf"))) << "run the fixtures first: ctest -R surveyor";
    const gen_project g = generate(seed);
    choose_language(g);
    const std::string project = seed_file(seed, ".hlv");
    open(g, project);
    auto& ps = model().profiles;
    std::vector<char> letters;
    std::vector<uint16_t> order_before;
    for (const odcinek& p : ps) {
        letters.push_back(p.networktype);
        order_before.push_back(p.idp);
    }
    const std::map<uint16_t, kept_records> before = records_by_profile();

    // Once with the first tab shown, once with the last, each on the project
    // as it was opened.
    std::string first_tab, last_tab;
    for (const bool last : {false, true}) {
        if (last) {
            ui().answer(IDNO);  // the first imports are not saved
            open(g, project);
            ui().forget_script();
        }
        Form1->tabs_odswiez(last ? static_cast<int>(ps.size()) - 1 : 0);
        import_drawing(letters);
        (last ? last_tab : first_tab) = body();
    }
    EXPECT_EQ(first_tab, last_tab) << "seed " << seed << ": the imports followed the tab shown";
    // The profiles the project held keep their order, and their tabs'
    // places, before any the imports add.
    std::vector<uint16_t> order_after;
    for (const odcinek& p : ps)
        if (std::find(order_before.begin(), order_before.end(), p.idp) != order_before.end())
            order_after.push_back(p.idp);
    EXPECT_EQ(order_after, order_before) << "seed " << seed << ": the imports reordered the project's profiles";
    for (std::size_t i = 0; i < order_before.size() && i < ps.size(); ++i)
        EXPECT_EQ(ps[i].idp, order_before[i]) << "seed " << seed << ": profile " << i + 1 << " moved";

    // Every node the project held stays as it was; every crossing and plot
    // boundary it held is still there.
    const std::map<uint16_t, kept_records> after = records_by_profile();
    for (const auto& [id, was] : before) {
        const auto now = after.find(id);
        ASSERT_NE(now, after.end()) << "seed " << seed << ": profile " << id << " is gone";
        const std::string profile = "seed " + std::to_string(seed) + ", profile " + std::to_string(id);
        ASSERT_EQ(now->second.nodes.size(), was.nodes.size()) << profile << ": nodes";
        for (std::size_t n = 0; n < was.nodes.size(); ++n)
            EXPECT_EQ(state_difference_text(was.nodes[n], now->second.nodes[n]), "")
                << profile << ", node " << n + 1 << " changed";
        for (const auto& [records, kind] :
             {std::pair{&kept_records::crossings, "crossing"}, std::pair{&kept_records::boundaries, "boundary"}})
            for (const state_fields& r : was.*records)
                EXPECT_NE(std::find((now->second.*records).begin(), (now->second.*records).end(), r),
                          (now->second.*records).end())
                    << profile << ": a " << kind << " it held changed or went:\n"
                    << cp1250_to_utf8(state_difference_text(r, {}));
    }

    // The same drawing again adds nothing.
    import_drawing(letters);
    EXPECT_EQ(body(), last_tab) << "seed " << seed << ": a second import changed the project; the note:\n"
                                << cp1250_to_utf8(note());
}

// The library's objects put on typed nodes through the insert-object menu
// ("Studzienka", its browser's entry taken), every question about values
// the object would replace answered No: a manhole of the library, then the
// distribution box, on an inner node of every profile of three nodes or
// more, a comment typed there first. Every value a user types into a node
// (its comment too) and every level, length and slope the recalculation
// forms from them stays, the object aside; the same object put again on the
// same node changes nothing. A comment the program wrote for the manhole the
// node's name had (its description, at the node's namesakes in the other
// profiles) is no value a user typed: it follows the manhole put there, at
// every node the manhole serves.
// False where the menu offers no manhole for the profile's network.
bool library_object(HeadlessServices& ui, uint16_t p, std::size_t n, const std::string& file) {
    if (Form1->tab_profile->TabIndex() != p) user::choose_tab(Form1->tab_profile, p);
    Form1->sg1->FocusCell(model().position_of(column_kind::obiekt), static_cast<int>(n) + 2, true);
    user::focus(Form1->sg1);
    auto* item = dynamic_cast<TMenuItem*>(Form1->FindComponent("mi_Sump"));
    for (const TMenuItem* m = item; m; m = m->Parent())
        if (!m->Visible() || !m->Enabled()) return false;
    const std::string name = read_object_common(folders().config_folder + "objects/" + file).main.name;
    // Whether the manhole is a new one, where profiles may share it: yes;
    // then No to whatever else the program asks (the values it would
    // replace).
    if (model().profiles.size() > 1) ui.answer(IDYES);
    ui.on_modal("TtObjects", [name, file](TForm&) {
        if (!take_library_entry(name)) ADD_FAILURE() << "the library browser lists no " << file;
    });
    ui.decline_unscripted = true;
    user::choose_menu(item);
    ui.decline_unscripted = false;
    ui.forget_script();
    return true;
}

// The values of a node a user types or the recalculation forms from them.
state_fields typed_values(const wezel& w) {
    state_fields all = record_fields(w), out;
    for (const char* field : {"wez", "ter", "terp", "dno", "zag", "fi", "szer", "dlug", "spad", "odl", "mat", "kom",
                              "wsplx", "wsply", "flow", "bulge", "rad"})
        for (const auto& [name, value] : all)
            if (name == field || name.rfind(std::string(field) + ".", 0) == 0) out[name] = value;
    return out;
}

std::vector<std::vector<state_fields>> typed_values_of_every_node() {
    std::vector<std::vector<state_fields>> out;
    for (const odcinek& p : model().profiles) {
        out.emplace_back();
        for (const wezel& w : p.nodes) out.back().push_back(typed_values(w));
    }
    return out;
}

// The comments the program writes for the library's objects: their names
// and descriptions.
std::set<std::string> object_comments() {
    std::set<std::string> out;
    for (const library_entry& e : scan_object_library(folders().config_folder + "objects")) {
        out.insert(e.main.name);
        if (!e.adds.description.empty()) out.insert(e.adds.description);
    }
    return out;
}

TEST_P(GeneratedDrawingImports, LibraryObjectsKeepWhatWasTypedAndChangeNothingTheSecondTime) {
    const uint64_t seed = GetParam();
    const std::set<std::string> written = object_comments();
    ASSERT_TRUE(FileExists(seed_file(seed, ".hlv"))) << "run the fixtures first: ctest -R surveyor";
    const gen_project g = generate(seed);
    choose_language(g);
    open(g, seed_file(seed, ".hlv"));
    auto& ps = model().profiles;
    for (std::size_t p = 0; p < ps.size(); ++p) {
        if (ps[p].nodes.size() < 3) continue;
        {
            project_edit edit;
            ps[p].nodes[1].kom = "przy ogrodzeniu";
            edit.changed();
        }
        for (const std::string file : {"studzienki/pp_dn425.hlo", "oczyszczalnie/studzienka_rozdzielcza.hlo"}) {
            const std::string where = "seed " + std::to_string(seed) + ", " + cp1250_to_utf8(ps[p].nazwa) +
                                      ", node 2 " + cp1250_to_utf8(ps[p].nodes[1].wez) + ", " + file;
            auto before = typed_values_of_every_node();
            std::vector<std::vector<std::string>> comments;
            for (const odcinek& q : ps) {
                comments.emplace_back();
                for (const wezel& w : q.nodes) comments.back().push_back(w.kom);
            }
            const std::string description =
                read_object_common(folders().config_folder + "objects/" + file).adds.description;
            if (!library_object(ui(), static_cast<uint16_t>(p), 1, file)) break;
            auto now = typed_values_of_every_node();
            // A comment the program wrote follows the manhole where the
            // node now has it.
            for (std::size_t q = 0; q < now.size() && q < comments.size(); ++q)
                for (std::size_t n = 0; n < now[q].size() && n < comments[q].size(); ++n) {
                    const wezel& w = ps[q].nodes[n];
                    if (!written.contains(comments[q][n]) || w.obiekt != "sump" || w.wez != ps[p].nodes[1].wez)
                        continue;
                    EXPECT_EQ(cp1250_to_utf8(w.kom), cp1250_to_utf8(description))
                        << where << ": " << cp1250_to_utf8(ps[q].nazwa) << ", node " << n + 1;
                    before[q][n].erase("kom");
                    now[q][n].erase("kom");
                }
            ASSERT_EQ(now.size(), before.size()) << where << ": profiles";
            for (std::size_t q = 0; q < now.size(); ++q) {
                ASSERT_EQ(now[q].size(), before[q].size()) << where << ": nodes of " << cp1250_to_utf8(ps[q].nazwa);
                for (std::size_t n = 0; n < now[q].size(); ++n)
                    EXPECT_EQ(cp1250_to_utf8(state_difference_text(before[q][n], now[q][n])), "")
                        << where << ": changed " << cp1250_to_utf8(ps[q].nazwa) << ", node " << n + 1;
            }
            // The same object again.
            const std::string once = body();
            library_object(ui(), static_cast<uint16_t>(p), 1, file);
            EXPECT_EQ(body(), once) << where << ": put again, it changed the project";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedDrawingImports, ::testing::ValuesIn(seeds),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                             return "seed_" + std::to_string(info.param);
                         });

}  // namespace
