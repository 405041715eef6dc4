// The intersection of two segments, the grid of segment boxes against a
// plain loop over every pair of segments, the linked crossings, the crossings
// and boundary marks of imported profiles and the removal of what was added
// automatically.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "interchange/auto_crossings.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/named_bytes.h"
#include "support/profile_fixture.h"
#include "widgets/aligrid.h"

namespace {

// --- the intersection ---------------------------------------------------------------

struct intersection_case {
    const char* what;
    double a[4];
    double b[4];
    bool found;
    double x, y;
};

TEST(SegmentIntersection, EveryKindOfMeeting) {
    const double none = lines_do_not_meet;
    const intersection_case cases[] = {
        {"crossing", {0, 0, 2, 2}, {0, 2, 2, 0}, true, 1, 1},
        {"a shared end node", {0, 0, 1, 1}, {1, 1, 2, 0}, true, 1, 1},
        {"an end touching the other's inside", {0, 0, 2, 0}, {1, 0, 1, 3}, true, 1, 0},
        // x differs beyond the eighth decimal: vertical, the point takes its x.
        {"vertical within 1e-8", {5, 0, 5 + 4e-9, 10}, {0, 3, 10, 3}, true, 5, 3},
        {"vertical against sloping", {1, -5, 1, 5}, {0, 0, 2, 4}, true, 1, 2},
        {"horizontal against sloping", {0, 2, 4, 2}, {1, 0, 3, 4}, true, 2, 2},
        {"parallel", {0, 0, 2, 2}, {0, 1, 2, 3}, false, none, none},
        {"overlapping on one line", {0, 0, 2, 2}, {1, 1, 3, 3}, false, none, none},
        {"both vertical, overlapping", {1, 0, 1, 2}, {1, 1, 1, 3}, false, none, none},
        {"both horizontal", {0, 1, 2, 1}, {1, 1, 3, 1}, false, none, none},
        // The lines meet beyond the segments: the point is kept, not found.
        {"lines meeting outside", {0, 0, 1, 1}, {3, 0, 2, 1}, false, 1.5, 1.5},
    };
    for (const intersection_case& c : cases) {
        segment_crossing r;
        punkt_przec_dwoch_odc(r, c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3]);
        EXPECT_EQ(r.found, c.found ? 1.0 : 0.0) << c.what;
        EXPECT_DOUBLE_EQ(r.x, c.x) << c.what;
        EXPECT_DOUBLE_EQ(r.y, c.y) << c.what;
        // The order of the two segments does not matter for a crossing.
        segment_crossing swapped;
        punkt_przec_dwoch_odc(swapped, c.b[0], c.b[1], c.b[2], c.b[3], c.a[0], c.a[1], c.a[2], c.a[3]);
        EXPECT_EQ(swapped.found, r.found) << c.what;
    }
}

// --- the grid against a plain loop ---------------------------------------------------

using hit = std::tuple<uint32_t, uint32_t, double, double>;  // s, o, x, y

std::vector<hit> plain_hits(const route_plan& routes, std::size_t r, std::size_t p) {
    std::vector<hit> out;
    const auto& a = routes[r];
    const auto& b = routes[p];
    for (std::size_t s = 0; s + 1 < a.size(); ++s)
        for (std::size_t o = 0; o + 1 < b.size(); ++o) {
            segment_crossing x;
            punkt_przec_dwoch_odc(x, a[s].x, a[s].y, a[s + 1].x, a[s + 1].y, b[o].x, b[o].y, b[o + 1].x, b[o + 1].y);
            if (x.found == 1.0) out.emplace_back(static_cast<uint32_t>(s), static_cast<uint32_t>(o), x.x, x.y);
        }
    return out;
}

std::vector<hit> grid_hits(const route_plan& routes, const std::vector<std::vector<std::pair<uint32_t, uint32_t>>>& c,
                           std::size_t r, std::size_t p) {
    std::vector<hit> out;
    const auto& a = routes[r];
    const auto& b = routes[p];
    for (const auto& [s, o] : c[p]) {
        segment_crossing x;
        punkt_przec_dwoch_odc(x, a[s].x, a[s].y, a[s + 1].x, a[s + 1].y, b[o].x, b[o].y, b[o + 1].x, b[o + 1].y);
        if (x.found == 1.0) out.emplace_back(s, o, x.x, x.y);
    }
    return out;
}

// Random routes on a coarse lattice (so that ends touch, segments overlap
// and run vertical or horizontal), some long ones across everything, some
// with a single node, and one with a point that is no number.
route_plan random_routes(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> lattice(0, 40);
    std::uniform_int_distribution<int> count(0, 12);
    std::uniform_real_distribution<double> fine(-5, 45);
    route_plan routes(30);
    for (std::size_t i = 0; i < routes.size(); ++i) {
        const int n = count(rng);
        for (int k = 0; k < n; ++k) {
            if (i % 3 == 0) routes[i].push_back({fine(rng), fine(rng)});
            else routes[i].push_back({lattice(rng) * 0.5, lattice(rng) * 0.5});
        }
    }
    routes[7] = {{-1000, -1000}, {1000, 1000}, {-1000, 1000}};
    routes[8] = {{3, 3}, {std::nan(""), 4}, {6, 6}, {1e300, -1e300}};
    return routes;
}

TEST(SegmentBoxes, FindWhatAPlainLoopFindsInItsOrder) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        const route_plan routes = random_routes(seed);
        const segment_boxes boxes(routes);
        std::vector<std::vector<std::pair<uint32_t, uint32_t>>> c;
        std::size_t found = 0;
        for (std::size_t r = 0; r < routes.size(); ++r) {
            boxes.candidates(r, c);
            ASSERT_EQ(c.size(), routes.size());
            EXPECT_TRUE(c[r].empty());
            for (std::size_t p = 0; p < routes.size(); ++p) {
                if (p == r) continue;
                const std::vector<hit> expected = plain_hits(routes, r, p);
                found += expected.size();
                EXPECT_EQ(grid_hits(routes, c, r, p), expected) << "seed " << seed << " routes " << r << ", " << p;
            }
        }
        // The fixtures do meet, often.
        EXPECT_GT(found, 100u) << "seed " << seed;
    }
}

// Points about 1e308 apart: the extent is no finite number, and the search
// still finds every crossing (the segments crossing at the origin).
TEST(SegmentBoxes, AnExtentBeyondADoubleStillFindsWhatAPlainLoopFinds) {
    const route_plan routes = {{{-1e308, 0}, {1e308, 0}}, {{0, -1e308}, {0, 1e308}}, {{-1, -1}, {1, 1}}};
    const segment_boxes boxes(routes);
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> c;
    for (std::size_t r = 0; r < routes.size(); ++r) {
        boxes.candidates(r, c);
        for (std::size_t p = 0; p < routes.size(); ++p) {
            if (p == r) continue;
            const std::vector<hit> expected = plain_hits(routes, r, p);
            EXPECT_EQ(expected.size(), 1u);
            EXPECT_EQ(grid_hits(routes, c, r, p), expected) << r << ", " << p;
        }
    }
}

// --- the adders --------------------------------------------------------------------

class AutoCrossings : public ProfileTest {
protected:
    // A profile of the network type through the plan points, its nodes'
    // chainages the lengths walked, their diameter `diameter` and their
    // ids 1, 2, ...
    static uint16_t route(uint16_t id, char type, std::initializer_list<plan_point> points, double diameter = 0,
                          bool existing = true) {
        odcinek p;
        p.nazwa = "r" + std::to_string(id);
        p.idp = id;
        p.networktype = type;
        p.crossing_source = existing ? 1 : 0;
        double chainage = 0;
        uint16_t n = 1;
        const plan_point* previous = nullptr;
        for (const plan_point& pt : points) {
            if (previous) chainage += std::hypot(pt.x - previous->x, pt.y - previous->y);
            wezel w = node_at(n++, chainage);
            w.wsplx = pt.x;
            w.wsply = pt.y;
            w.fi = value_pair(diameter);
            p.nodes.push_back(w);
            previous = &pt;
        }
        model().profiles.push_back(p);
        return static_cast<uint16_t>(model().profiles.size() - 1);
    }
};

TEST_F(AutoCrossings, AWaterMainAndASewerGetTwinsTwoSewersAndTwoNewProfilesNothing) {
    const uint16_t water = route(1, 'w', {{0, 5}, {4, 5}, {10, 5}}, 110);
    const uint16_t sewer = route(2, 'k', {{5, 0}, {5, 10}}, 200);
    const uint16_t sewer2 = route(3, 'k', {{0, 8}, {10, 9}}, 300);  // crosses the first sewer only
    const uint16_t gas = route(4, 'g', {{2, 0}, {2, 10}}, 40, false);
    const uint16_t heat = route(5, 'c', {{0, 1}, {3, 1}}, 80, false);  // crosses only the gas main, both new
    EXPECT_EQ(auto_dodaj_kolizje(nullptr), 3);

    const auto& ps = model().profiles;
    // The water main: the sewer at 1 m after its second node, the gas main
    // at 2 m after its first; in the order of the profiles met.
    ASSERT_EQ(ps[water].crossings.size(), 2u);
    const kolizja& k = ps[water].crossings[0];
    EXPECT_EQ(k.node_id, 2);
    EXPECT_DOUBLE_EQ(k.chainage, 4);
    EXPECT_DOUBLE_EQ(k.distance, 1);
    EXPECT_DOUBLE_EQ(k.diameter, 200);
    EXPECT_EQ(k.twin_profile_id, 2);
    EXPECT_EQ(k.twin_node_id, 1);
    EXPECT_DOUBLE_EQ(k.twin_distance, 5);
    EXPECT_DOUBLE_EQ(std::fabs(k.angle), 90);
    EXPECT_TRUE(k.automatic);
    EXPECT_TRUE(k.projected);
    EXPECT_EQ(ps[water].crossings[1].twin_profile_id, 4);
    EXPECT_DOUBLE_EQ(ps[water].crossings[1].distance, 2);

    // Its twin on the sewer.
    ASSERT_EQ(ps[sewer].crossings.size(), 1u);
    const kolizja& t = ps[sewer].crossings[0];
    EXPECT_EQ(t.node_id, 1);
    EXPECT_DOUBLE_EQ(t.distance, 5);
    EXPECT_EQ(t.twin_profile_id, 1);
    EXPECT_EQ(t.twin_node_id, 2);
    EXPECT_DOUBLE_EQ(t.twin_distance, 1);
    EXPECT_DOUBLE_EQ(t.diameter, 110);
    // Added without a medium; the list's refresh shows the twin's network.
    EXPECT_EQ(t.medium, "wodociąg"_cp);
    EXPECT_TRUE(t.automatic);

    // The second sewer meets only the gas main; the new gas main gets twins
    // only from the profiles that were there; the heat main none. Each
    // profile lists the profiles of other types it met, the water main all.
    ASSERT_EQ(ps[sewer2].crossings.size(), 1u);
    EXPECT_EQ(ps[sewer2].crossings[0].twin_profile_id, 4);
    EXPECT_EQ(ps[gas].crossings.size(), 2u);
    EXPECT_TRUE(ps[heat].crossings.empty());
    const std::string m(1, item_separator);
    EXPECT_EQ(ps[water].paired_ids, m + "2" + m + "3" + m + "4" + m + "5" + m);
    EXPECT_EQ(ps[sewer].paired_ids, m + "4" + m + "5" + m);
    EXPECT_EQ(ui().boxes.size(), 0u);
    EXPECT_EQ(Form1->StatusBar1->Panels(0)->Text(), "Ilość kolizji dodanych we wszystkich profilach: 3"_cp);
}

TEST_F(AutoCrossings, ASharedVertexCountsOnBothSegmentsThatMeetThere) {
    const uint16_t water = route(1, 'w', {{0, 0}, {5, 5}, {10, 0}}, 110);
    route(2, 'k', {{5, 5}, {5, 20}}, 200);
    EXPECT_EQ(auto_dodaj_kolizje(nullptr), 2);
    ASSERT_EQ(model().profiles[water].crossings.size(), 2u);
    EXPECT_EQ(model().profiles[water].crossings[0].node_id, 1);
    EXPECT_EQ(model().profiles[water].crossings[1].node_id, 2);
    EXPECT_DOUBLE_EQ(model().profiles[water].crossings[1].distance, 0);
}

TEST_F(AutoCrossings, OneProfileAddsNothing) {
    route(1, 'w', {{0, 0}, {5, 5}});
    EXPECT_EQ(auto_dodaj_kolizje(nullptr), 0);
    EXPECT_EQ(Form1->StatusBar1->Panels(0)->Text(), "Ilość kolizji dodanych we wszystkich profilach: 0"_cp);
}

TEST_F(AutoCrossings, WithoutPlanCoordinatesTheSchemeIsMeasuredInMetresOnTheGround) {
    // The scheme is drawn with the settings of a start: a main without
    // plan coordinates along the sheet from its origin, and a utility of a
    // DXF layer whose first node alone has a plan point, 5 m along the x
    // axis (its y 0: no node has both coordinates, so the plan counts as
    // not given). The scheme places that node at it, on the main, and walks
    // the utility's 30 m from there at its start angle, across the main.
    prog->show_main_window();
    keep_entered_values();
    model().profiles.clear();
    const uint16_t main = add_pipe_profile("main", 1, {0, 20, 40});
    const uint16_t utility = add_pipe_profile("gaz", 2, {0, 30});
    model().profiles[main].crossing_source = 1;
    odcinek& u = model().profiles[utility];
    u.crossing_source = 0;
    u.networktype = 'x';
    u.startAngle = 90;
    u.nodes[0].wsplx = 5;
    const struct {
        int unit;  // cb_jedn: 3 m, 2 dm
        const char* scale;
        double factor;  // 10^unit times the scale
    } cases[] = {{3, "500", 1000.0 * 500}, {2, "200", 100.0 * 200}};
    for (const auto& c : cases) {
        model().profiles[main].crossings.clear();
        topcje->cb_jedn->SetItemIndex(c.unit);
        topcje->sag_DrawingProperties->SetCell(3, 1, c.scale);
        imported_crossing_values v;
        v.medium = "gaz";
        EXPECT_EQ(add_crossings(&v), 1);
        const auto& crossings = model().profiles[main].crossings;
        ASSERT_EQ(crossings.size(), 1u) << c.scale;
        // The utility crosses the main's first segment where it starts.
        const wezel& a = node(main, 0);
        const wezel& from = model().profiles[utility].nodes[0];
        ASSERT_EQ(from.drawn->scheme_y, a.drawn->scheme_y);
        const double on_scheme = from.drawn->scheme_x - a.drawn->scheme_x;
        ASSERT_GT(on_scheme, 0);
        EXPECT_EQ(crossings[0].node_id, 1);
        EXPECT_DOUBLE_EQ(crossings[0].distance, static_cast<double>(Round(c.factor * on_scheme / 100000 * 100)) / 100)
            << c.scale;
        // On the ground: the main starts at the scheme's origin and the
        // utility 5 m along it. In metres at 1:500 the scheme has
        // 1e5 / (500 x 1000) = 0.2 units a metre, the utility at 5 x 0.2 =
        // 1 unit, 1000 x 500 x 1 / 1e5 = 5 m; in decimetres at 1:200,
        // 1e5 / (200 x 100) = 5 units a metre, at 25 units,
        // 100 x 200 x 25 / 1e5 = 5 m.
        EXPECT_DOUBLE_EQ(crossings[0].distance, 5) << c.scale;
    }
}

struct medium_case {
    const char* medium;
    const char* depth;
    bool accepted;
    const char* medium_out;
    double depth_out;
    bool constant;
};

TEST(ImportedCrossingValues, MediumDepthAndTheDepthBox) {
    decimal_separator = '.';
    const medium_case cases[] = {
        {"gaz|1.20", "", true, "gaz", 1.2, true},  {"gaz|1.20", "0.9", true, "gaz", 0.9, true},
        {"gaz|1,20", "0", true, "gaz", 1.2, true}, {"woda", "", true, "woda", 0, false},
        {"woda|x", "", true, "woda", 0, false},    {"woda| 2 ", "", true, "woda", 2, true},
        {"woda", ".", false, "", 0, false},        {"woda", "1.2.3", false, "", 0, false},
    };
    for (const medium_case& c : cases) {
        imported_crossing_values v;
        const bool ok = imported_crossing_values_from(c.medium, c.depth, v);
        EXPECT_EQ(ok, c.accepted) << c.medium << " / " << c.depth;
        if (!ok) continue;
        EXPECT_EQ(v.medium, c.medium_out) << c.medium;
        EXPECT_DOUBLE_EQ(v.depth, c.depth_out) << c.medium << " / " << c.depth;
        EXPECT_EQ(v.constant_depth, c.constant) << c.medium << " / " << c.depth;
    }
}

TEST_F(AutoCrossings, ImportedProfilesGiveCrossingsWithTheMediumOnTheOthersOnly) {
    const uint16_t water = route(1, 'w', {{0, 5}, {10, 5}}, 110);
    const uint16_t sewer = route(2, 'k', {{0, 7}, {10, 7}}, 200);
    const uint16_t utility = route(3, 'x', {{3, 0}, {3, 10}}, 50, false);
    imported_crossing_values v;
    ASSERT_TRUE(imported_crossing_values_from("gaz|1.20", "", v));
    EXPECT_EQ(auto_dodaj_kolizje(&v), 2);
    const auto& ps = model().profiles;
    for (const uint16_t p : {water, sewer}) {
        ASSERT_EQ(ps[p].crossings.size(), 1u);
        const kolizja& k = ps[p].crossings[0];
        EXPECT_EQ(k.medium, "gaz");
        EXPECT_DOUBLE_EQ(k.depth, 1.2);
        EXPECT_DOUBLE_EQ(k.distance, 3);
        EXPECT_DOUBLE_EQ(k.diameter, 50);
        EXPECT_EQ(k.twin_profile_id, 0);
        EXPECT_EQ(k.twin_node_id, 0);
    }
    EXPECT_TRUE(ps[utility].crossings.empty());
}

// A utility 15.297 m along the main: the distance to hundredths as a rule
// (15.30), to the decimals kept where they are more (15.297), and as
// computed where the import keeps the coordinates unrounded; the crossings
// take the diameter given, or the utility's own without one.
TEST_F(AutoCrossings, ImportedCrossingsKeepTheDistancesAsPreciseAsTheCoordinatesAndTakeTheDiameterGiven) {
    const struct {
        int decimals;
        double diameter;
        double distance;
        double diameter_out;
    } cases[] = {{2, 0, 15.30, 50}, {3, 160, 15.297, 160}, {-1, 0, 15.297, 50}};
    for (const auto& c : cases) {
        model().profiles.clear();
        const uint16_t water = route(1, 'w', {{0, 5}, {20, 5}}, 110);
        route(2, 'x', {{15.297, 0}, {15.297, 10}}, 50, false);
        imported_crossing_values v;
        v.medium = "gaz";
        v.decimals = c.decimals;
        v.diameter = c.diameter;
        ASSERT_EQ(add_crossings(&v), 1) << c.decimals;
        const kolizja& k = model().profiles[water].crossings.at(0);
        if (c.decimals < 0) EXPECT_NEAR(k.distance, c.distance, 1e-9);
        else EXPECT_DOUBLE_EQ(k.distance, c.distance) << c.decimals;
        EXPECT_DOUBLE_EQ(k.diameter, c.diameter_out) << c.decimals;
    }
}

TEST_F(AutoCrossings, ImportedBoundariesMarkTheProfilesThatWereThere) {
    const uint16_t water = route(1, 'w', {{0, 5}, {10, 5}});
    const uint16_t sewer = route(2, 'k', {{0, 20}, {10, 20}});
    route(3, 'i', {{2, 0}, {8, 0}, {8, 10}, {2, 10}, {2, 0}}, 0, false);  // a closed plot
    EXPECT_EQ(auto_dodaj_granice(), 2);
    const auto& ps = model().profiles;
    ASSERT_EQ(ps[water].boundaries.size(), 2u);
    EXPECT_DOUBLE_EQ(ps[water].boundaries[0].distance, 8);
    EXPECT_DOUBLE_EQ(ps[water].boundaries[1].distance, 2);
    EXPECT_TRUE(ps[water].boundaries[0].automatic);
    EXPECT_TRUE(ps[water].boundaries[0].left_text.empty());
    EXPECT_TRUE(ps[sewer].boundaries.empty());
    EXPECT_EQ(Form1->StatusBar1->Panels(0)->Text(), "Ilość granic działek dodanych we wszystkich profilach: 2"_cp);
}

// --- the removals -------------------------------------------------------------------

TEST_F(AutoCrossings, TheRemovalsLeaveTheEntriesMadeByHand) {
    route(1, 'w', {{0, 5}, {10, 5}});
    route(2, 'k', {{5, 0}, {5, 10}});
    auto_dodaj_kolizje(nullptr);
    for (odcinek& p : model().profiles) {
        kolizja manual;
        manual.node_id = 1;
        manual.medium = "gaz";
        manual.ordinate = 99;
        p.crossings.push_back(manual);
        granica_opis g;
        g.node_id = 1;
        g.left_text = "dz. 12";
        p.boundaries.push_back(g);
        granica_opis a = g;
        a.automatic = true;
        p.boundaries.insert(p.boundaries.begin(), a);
    }
    model().current_profile = 0;
    const struct {
        void (TForm1::*command)(TObject*);
        int answer;
        std::size_t crossings0, crossings1, boundaries0, boundaries1;
        const char* note;
    } steps[] = {
        {&TForm1::mi_RemoveAutoCrossingsFromCurrentProfileClick, IDNO, 2, 2, 2, 2, nullptr},
        {&TForm1::mi_RemoveAutoCrossingsFromCurrentProfileClick, IDYES, 1, 2, 2, 2,
         "Ilość kolizji usuniętych z bieżącego profilu: 1"_cp},
        {&TForm1::mi_RemoveAutoCrossingsFromProjectClick, IDYES, 1, 1, 2, 2,
         "Ilość kolizji usuniętych we wszystkich profilach: 1"_cp},
        {&TForm1::mi_RemoveAutoBoundariesFromCurrentProfileClick, IDYES, 1, 1, 1, 2,
         "Ilość granic działek usuniętych w bieżącym profilu: 1"_cp},
        {&TForm1::mi_RemoveAutoBoundariesFromProjectClick, IDYES, 1, 1, 1, 1,
         "Ilość granic działek usuniętych we wszystkich profilach: 1"_cp},
    };
    for (const auto& s : steps) {
        Form1->StatusBar1->Panels(0)->SetText("");
        ui().answer(s.answer);
        (Form1->*s.command)(nullptr);
        const auto& ps = model().profiles;
        EXPECT_EQ(ps[0].crossings.size(), s.crossings0);
        EXPECT_EQ(ps[1].crossings.size(), s.crossings1);
        EXPECT_EQ(ps[0].boundaries.size(), s.boundaries0);
        EXPECT_EQ(ps[1].boundaries.size(), s.boundaries1);
        EXPECT_EQ(Form1->StatusBar1->Panels(0)->Text(), s.note ? std::string(s.note) : std::string());
    }
    for (const odcinek& p : model().profiles) {
        EXPECT_EQ(p.crossings[0].medium, "gaz");
        EXPECT_EQ(p.boundaries[0].left_text, "dz. 12");
    }
    // The questions asked with their texts.
    ASSERT_EQ(ui().boxes.size(), 5u);
    EXPECT_EQ(ui().boxes[0].text, "Czy na pewno usunąć wszystkie automatycznie dodane kolizje z bieżącego profilu?"_cp);
    EXPECT_EQ(ui().boxes[3].text, "Czy na pewno usunąć z bieżącego profilu automatycznie dodane granice działek?"_cp);
    EXPECT_EQ(ui().boxes[0].flags, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION));
}

}  // namespace
