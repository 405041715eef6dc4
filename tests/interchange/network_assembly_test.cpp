// The network made of the profiles a route import adds: shared points
// named, each route kept whole and as drawn, named and numbered.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "interchange/network_assembly.h"
#include "model/recalculation.h"
#include "model/state.h"
#include "support/profile_fixture.h"

namespace {

using plan = std::vector<std::pair<double, double>>;

class NetworkAssembly : public ProfileTest {
protected:
    NetworkAssembly() { model().profiles.clear(); }

    // A profile at the end of the project with nodes at the plan points;
    // `added` marks one the running import made.
    static void route(const std::string& name, const plan& points, bool added = true) {
        odcinek p;
        p.nazwa = name;
        p.idp = static_cast<uint16_t>(model().profiles.size() + 1);
        p.crossing_source = added ? 0 : 1;
        uint16_t id = 1;
        for (const auto& [x, y] : points) {
            wezel w;
            w.id = id++;
            w.wsplx = x;
            w.wsply = y;
            p.nodes.push_back(w);
        }
        model().profiles.push_back(p);
    }

    // Each profile as "name: node names (x y) ...".
    static std::vector<std::string> network() {
        std::vector<std::string> out;
        for (const odcinek& p : model().profiles) {
            std::string s = p.nazwa + ":";
            for (const wezel& w : p.nodes)
                s += " " + w.wez + "(" + FloatToStr(w.wsplx) + " " + FloatToStr(w.wsply) + ")#" + std::to_string(w.id);
            out.push_back(s);
        }
        return out;
    }
};

// Two routes that cross at a vertex inner to both: the vertex takes a
// name in both, and each route stays whole, as drawn.
TEST_F(NetworkAssembly, ACrossingAtInnerVerticesNamesItAndSplitsNeitherRoute) {
    route("a", {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
    route("b", {{20, -10}, {20, 0}, {20, 10}});
    network_assembly('w', false);
    EXPECT_EQ(network(), (std::vector<std::string>{
                             "profil1: (0 0)#1 (10 0)#2 w1(20 0)#3 (30 0)#4 (40 0)#5",
                             "profil2: (20 -10)#1 w1(20 0)#2 (20 10)#3",
                         }));
    for (const odcinek& p : model().profiles) {
        EXPECT_EQ(p.networktype, 'w');
        EXPECT_EQ(p.crossing_source, 1);
    }
    EXPECT_TRUE(rec.called("tabs 0"));
}

// Routes drawn towards one another keep their directions: neither is
// turned nor joined to the other; they meet by the name of the point.
TEST_F(NetworkAssembly, RoutesMeetingHeadToHeadStayAsDrawn) {
    route("a", {{0, 0}, {10, 0}});
    route("c", {{10, 10}, {10, 0}});
    network_assembly('k', false);
    EXPECT_EQ(network(), (std::vector<std::string>{"profil1: (0 0)#1 k1(10 0)#2", "profil2: (10 10)#1 k1(10 0)#2"}));
    model().profiles.clear();
    route("a", {{0, 0}, {10, 0}});
    route("c", {{10, 10}, {10, 0}});
    route("x", {{5, 0}, {10, 0}, {15, 0}}, false);
    network_assembly('k', true);
    EXPECT_EQ(network(), (std::vector<std::string>{"x: (5 0)#1 k1(10 0)#2 (15 0)#3", "profil1: (0 0)#1 k1(10 0)#2",
                                                   "profil2: (10 10)#1 k1(10 0)#2"}));
}

TEST_F(NetworkAssembly, ExistingProfilesAreNamedOnlyWhenAsked) {
    for (const bool ask : {false, true}) {
        model().profiles.clear();
        route("e", {{0, 0}, {10, 0}}, false);
        model().profiles[0].nodes[1].wez = "S1";
        route("n", {{10, 0}, {20, 0}});
        network_assembly('w', ask);
        ASSERT_EQ(model().profiles.size(), 2u);
        EXPECT_EQ(network()[1], ask ? "profil1: S1(10 0)#1 (20 0)#2" : "profil1: (10 0)#1 (20 0)#2");
        EXPECT_EQ(model().profiles[0].nazwa, "e");
    }
}

// The main sewer K1..K5 and a side sewer drawn from (20, -10) to K3, where
// it ends: the main stays whole, the side sewer stays as drawn, both named
// at K3, and both flow the way they were drawn.
TEST_F(NetworkAssembly, ASideSewerEndingOnTheMainLeavesTheMainWholeAndBothAsDrawn) {
    for (const char letter : {'k', 'w'}) {
        model().profiles.clear();
        route("a", {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
        route("b", {{20, -10}, {20, 0}});
        network_assembly(letter, false);
        ASSERT_EQ(model().profiles.size(), 2u);
        EXPECT_EQ(network()[0], std::string("profil1: (0 0)#1 (10 0)#2 ") + letter + "1(20 0)#3 (30 0)#4 (40 0)#5");
        EXPECT_EQ(network()[1], std::string("profil2: (20 -10)#1 ") + letter + "1(20 0)#2");
        if (letter == 'k')
            for (const odcinek& p : model().profiles) EXPECT_TRUE(p.pl2r_wart) << p.nazwa;
    }
}

// Where the drawing gave the pipe ordinates of both ends, a sewer flows
// down them; level or unknown ends leave it flowing the way it was drawn.
// Whether its end lies on another route makes no difference, and no route
// is turned.
TEST_F(NetworkAssembly, ASewersDirectionFollowsItsPipeOrdinatesWhereTheyAreKnown) {
    const struct {
        double first, last;  // the pipe ordinates of the route's ends (0: none)
        bool named_end;      // the route ends at a junction of another route
        bool forward;        // flows from the first node to the last
    } cases[] = {
        {101.5, 100.2, false, true}, {100.2, 101.5, false, false}, {101.5, 100.2, true, true},
        {100.2, 101.5, true, false}, {0, 100.2, true, true},       {100.2, 100.2, false, true},
        {0, 0, false, true},
    };
    for (const auto& c : cases) {
        model().profiles.clear();
        route("a", {{0, 0}, {10, 0}, {20, 0}});
        if (c.named_end) route("b", {{10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}}, false);
        odcinek& a = model().profiles[0];
        a.nodes.front().dno = value_pair(c.first);
        a.nodes.back().dno = value_pair(c.last);
        network_assembly('k', true);
        const odcinek& made = model().profiles[c.named_end ? 1 : 0];
        ASSERT_EQ(made.nodes.size(), 3u);
        EXPECT_EQ(made.nodes.front().wsplx, 0) << "as drawn";
        EXPECT_EQ(made.pl2r_wart, c.forward) << c.first << " " << c.last << " " << c.named_end;
    }
}

// The project's profile keeps its place; the routes follow it, the longer
// first, named from the first free number.
TEST_F(NetworkAssembly, NewProfilesTakeTheFirstFreeNames) {
    route("profil1", {{100, 100}, {110, 100}, {120, 100}}, false);
    route("x", {{0, 0}, {1, 0}});
    route("y", {{5, 5}, {6, 5}, {7, 5}, {8, 5}});
    network_assembly('g', false);
    EXPECT_EQ(network(),
              (std::vector<std::string>{"profil1: (100 100)#1 (110 100)#2 (120 100)#3",
                                        "profil2: (5 5)#1 (6 5)#2 (7 5)#3 (8 5)#4", "profil3: (0 0)#1 (1 0)#2"}));
}

// The naming by the index equals a loop over every pair of nodes, with
// profiles of no node, one node or more, -0 beside 0 and positions that are
// no number.
TEST_F(NetworkAssembly, SharedPointNamingEqualsThePlainLoop) {
    std::mt19937 random(46);
    std::uniform_int_distribution<int> coordinate(0, 3), count(1, 5), nodes(0, 4), coin(0, 3);
    for (int round = 0; round < 200; ++round) {
        model().profiles.clear();
        const int profiles = count(random);
        for (int i = 0; i < profiles; ++i) {
            plan points(static_cast<std::size_t>(nodes(random)));
            for (auto& [x, y] : points) {
                x = coordinate(random), y = coin(random) == 0 ? -0.0 : coordinate(random);
                // A node without a plan position (NaN) meets no other.
                if (coin(random) == 0 && coin(random) == 0) (coin(random) < 2 ? x : y) = std::nan("");
            }
            route("p" + std::to_string(i), points, coin(random) != 0);
            for (wezel& w : model().profiles.back().nodes)
                if (coin(random) == 0) w.wez = "n" + std::to_string(coordinate(random));
        }
        const bool force = coin(random) < 2;
        std::vector<odcinek> plain = model().profiles;
        {
            // The loop over every pair, on a copy.
            const std::string first = inkrem("w");
            int s = first.size() > 1 ? std::stoi(first.substr(1)) : 1;
            auto part = [&](const odcinek& p) { return force || p.crossing_source == 0; };
            if (plain.size() > 1)
                for (std::size_t k = 0; k < plain.size(); ++k)
                    for (std::size_t l = 0; l < plain[k].nodes.size(); ++l)
                        for (std::size_t u = 0; u < plain.size(); ++u) {
                            if (u == k || plain[u].nodes.size() < 2 || !part(plain[k]) || !part(plain[u])) continue;
                            for (wezel& w : plain[u].nodes) {
                                wezel& own = plain[k].nodes[l];
                                if (own.wsplx != w.wsplx || own.wsply != w.wsply) continue;
                                if (own.wez.empty()) own.wez = "w" + std::to_string(s++);
                                w.wez = own.wez;
                            }
                        }
        }
        name_shared_points('w', force);
        for (std::size_t k = 0; k < plain.size(); ++k)
            for (std::size_t l = 0; l < plain[k].nodes.size(); ++l)
                ASSERT_EQ(model().profiles[k].nodes[l].wez, plain[k].nodes[l].wez) << round;
    }
}

}  // namespace
