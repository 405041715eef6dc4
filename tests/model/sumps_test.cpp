#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/objects.h"
#include "model/profiles.h"
#include "model/sump_index.h"
#include "model/settings_state.h"
#include "model/sumps.h"
#include "platform/types.h"
#include "support/profile_fixture.h"
#include "support/sump_edits.h"

namespace {

class Sumps : public ProfileTest {
protected:
    // A profile of three nodes whose middle node S1 is a sump with the given
    // pipe ordinates; the pipes are 160 mm before it and 200 mm after it,
    // the design terrain at it is 103.00.
    static uint16_t through_sump(const std::string& name, uint16_t id, value_pair inverts) {
        const uint16_t p = line(name, id, {0, 10, 20});
        wezel& s = node(p, 1);
        s.wez = "S1";
        s.obiekt = "sump";
        s.dno = inverts;
        s.terp_used = value_pair(103);
        node(p, 0).fi = value_pair(160);
        s.fi = value_pair(200);
        return p;
    }
    // A project sump serving the nodes named S1.
    static mat_studzienka s1_record(uint16_t height_bottom2inlet = 100) {
        mat_studzienka s;
        s.adds.node_name = "S1";
        s.height_bottom2inlet = height_bottom2inlet;
        return s;
    }
    static void sump_s1(uint16_t height_bottom2inlet = 100) { add_sump(s1_record(height_bottom2inlet)); }
    static const mat_studzienka& sump(std::size_t i) { return model().project.sumps[i]; }
};

TEST_F(Sumps, LinksAreComparedWhole) {
    struct Case {
        const char* list;
        const char* link;
        bool found;
    };
    const Case cases[] = {
        {"11|23\x1e", "1|2", false},
        {"1|23\x1e", "1|2", false},
        {"21|2\x1e", "1|2", false},
        {"1|2\x1e", "1|2", true},
        {"5|3", "5|3", true},
        {"4|4\x1e"
         "5|3",
         "5|3", true},
        {"\x1e"
         "1|2\x1e",
         "1|2", true},
        {"", "1|2", false},
    };
    for (const Case& c : cases) EXPECT_EQ(has_link(c.list, c.link), c.found) << c.list << " " << c.link;
    EXPECT_EQ(split_links("\x1e"
                          "4|4\x1e\x1e"
                          "5|3"),
              (std::vector<std::string>{"4|4", "5|3"}));
    EXPECT_EQ(join_links({"4|4", "5|3"}),
              "4|4\x1e"
              "5|3\x1e");
}

TEST_F(Sumps, ANodeFindsTheSumpThatLinksItExactly) {
    const uint16_t p = through_sump("a", 1, value_pair(100));
    node(p, 1).wez.clear();  // found by its link, not by a name
    node(p, 1).id = 2;
    mat_studzienka other, linked;
    other.connections = "11|23\x1e";
    linked.connections = "1|2";  // as the node chooser writes it
    set_sumps({other, linked});
    EXPECT_EQ(znajdz_obiekt(p, 1), 1);

    // The sump list refreshes a sump by its index and finds its node by the link.
    EXPECT_EQ(odswiez_studzienke(-1, -1, 1, true), 1);
    EXPECT_EQ(sump(1).inlet_nodes,
              "\x1e"
              "1|2\x1e");
    EXPECT_EQ(sump(1).bottom, 100000);
    EXPECT_EQ(odswiez_studzienke(-1, -1, 0, true), 0);
    EXPECT_EQ(sump(0).bottom, bottom_not_computed);  // "1|2" is no link of "11|23"
}

// The index answers as the list read sump after sump: the first sump in
// list order, names and links compared whole and with their case.
TEST_F(Sumps, TheIndexGivesTheFirstSumpOfTheList) {
    auto make = [](const char* name, std::string links) {
        mat_studzienka s;
        s.adds.node_name = name;
        s.connections = std::move(links);
        return s;
    };
    const std::vector<mat_studzienka> sumps = {
        make("S1", "1|2\x1e"),  // 0
        make("s1",
             "1|3\x1e"
             "2|5"),  // 1: its last link without 0x1E
        make("S1",
             "\x1e\x1e"
             "1|2\x1e"
             "4|4\x1e"),        // 2: a name and a link of sump 0 again
        make("", "11|23\x1e"),  // 3
        make("S2", ""),         // 4
        make("S1 ",
             "1|2 \x1e"
             "2|5\x1e"),  // 5
    };
    struct Case {
        const char* name;
        const char* link;
        int by_name;
        int by_link;
    };
    const Case cases[] = {
        {"S1", "1|2", 0, 0},    {"s1", "1|3", 1, 1},   {"S2", "2|5", 4, 1},        {"", "11|23", -1, 3},
        {"S3", "1|23", -1, -1}, {"1|2", "4|4", -1, 2}, {"S1 ", "1|2 ", 5, 5},      {"", "", -1, -1},
        {"s2", "1|", -1, -1},   {"S", "|2", -1, -1},   {"S1\x1e", "2|55", -1, -1},
    };
    sump_index index;
    for (const Case& c : cases) {
        EXPECT_EQ(index.by_name(sumps, c.name), c.by_name) << c.name;
        EXPECT_EQ(sump_index::first_named(sumps, c.name), c.by_name) << c.name;
        EXPECT_EQ(index.by_link(sumps, c.link), c.by_link) << c.link;
        EXPECT_EQ(sump_index::first_linked(sumps, c.link), c.by_link) << c.link;
    }
    EXPECT_EQ(index.by_name({}, "S1"), -1);
    EXPECT_EQ(index.by_link({}, "1|2"), -1);
}

// A long list: every name and link, and texts next to them that no sump
// has, found as the list itself gives them.
TEST_F(Sumps, TheIndexOfALongListAgreesWithTheList) {
    std::vector<mat_studzienka> sumps(700);
    for (std::size_t i = 0; i < sumps.size(); ++i) {
        // Every third name and link again on a later sump, names of every
        // length up to 30 characters.
        const std::size_t k = i % 3 == 2 ? i / 3 : i;
        sumps[i].adds.node_name = "S" + std::string(k % 30, 'x') + std::to_string(k);
        sumps[i].connections = std::to_string(k) + "|" + std::to_string(k * 7) + "\x1e" + std::to_string(i) + "|0";
    }
    sump_index index;
    for (std::size_t i = 0; i < sumps.size() + 20; ++i) {
        for (const std::string& name : {"S" + std::string(i % 30, 'x') + std::to_string(i), "S" + std::to_string(i)})
            ASSERT_EQ(index.by_name(sumps, name), sump_index::first_named(sumps, name)) << name;
        for (const std::string& link :
             {std::to_string(i) + "|" + std::to_string(i * 7), std::to_string(i) + "|0", std::to_string(i) + "|1"})
            ASSERT_EQ(index.by_link(sumps, link), sump_index::first_linked(sumps, link)) << link;
    }
}

// The node index finds every node of a name, in profile and node order,
// and no node of another name whose hash shares the bits the index keeps
// (the first two such names of "n0", "n1", ... found here).
TEST_F(Sumps, TheNodeIndexFindsTheNodesOfANameAndNoneOfAnotherWithTheSameHash) {
    // 2^18 names: about 2^36 / 2^33 = 8 pairs of them are expected to share
    // the 32 bits.
    std::vector<uint64_t> kept(uint64_t{1} << 18);
    char name[16] = "n";
    for (uint64_t i = 0; i < kept.size(); ++i) {
        const std::string_view text(name, static_cast<std::size_t>(std::to_chars(name + 1, name + 16, i).ptr - name));
        kept[i] = (std::hash<std::string_view>{}(text)&0xFFFFFFFF00000000u) | i;
    }
    std::sort(kept.begin(), kept.end());
    const auto pair =
        std::adjacent_find(kept.begin(), kept.end(), [](uint64_t x, uint64_t y) { return (x >> 32) == (y >> 32); });
    ASSERT_NE(pair, kept.end());
    const std::string a = "n" + std::to_string(*pair & 0xFFFFFFFFu);
    const std::string b = "n" + std::to_string(pair[1] & 0xFFFFFFFFu);
    const uint16_t p = line("a", 1, {0, 10, 20});
    const uint16_t q = line("b", 2, {0, 10, 20});
    const uint16_t r = line("c", 3, {0, 10});
    node(p, 0).wez = a;
    node(p, 1).wez = b;
    node(p, 2).wez = a;
    node(q, 0).wez = b;
    node(q, 1).wez = a;
    node(q, 2).wez = "";
    node(r, 0).wez = a;
    node(r, 1).wez = b;
    model().profiles[r].rysuj = false;  // takes no part
    sump_node_index index;
    const auto places = [&index](const std::string& name) {
        std::vector<std::pair<std::size_t, std::size_t>> found;
        for (const sump_node_index::entry& e : index.nodes_named(name)) {
            EXPECT_EQ(e.name, name);
            found.emplace_back(e.profile, e.node);
        }
        return found;
    };
    using places_t = std::vector<std::pair<std::size_t, std::size_t>>;
    EXPECT_EQ(places(a), (places_t{{p, 0}, {p, 2}, {q, 1}}));
    EXPECT_EQ(places(b), (places_t{{p, 1}, {q, 0}}));
    EXPECT_EQ(places(a + "x"), places_t{});
    EXPECT_EQ(places(""), places_t{});
}

// Every change of the sumps between two look-ups shows in the second one.
TEST_F(Sumps, LookUpsFollowEveryChangeOfTheSumps) {
    const uint16_t p = through_sump("a", 1, value_pair(100));  // node 1: "S1", link "1|2"
    const uint16_t q = through_sump("b", 2, value_pair(100));  // node 1: "S1", link "2|2"
    node(p, 2).obiekt = "sump";
    node(p, 2).wez = "Y";  // link "1|3"
    auto make = [](const char* name, const char* links) {
        mat_studzienka s;
        s.adds.node_name = name;
        s.connections = links;
        return s;
    };
    const sump_list& sumps = model().project.sumps;
    set_sumps({make("S1", ""), make("", "1|2\x1e")});
    EXPECT_EQ(znajdz_obiekt(p, 1), 0);  // by the name

    // Detached, the first sump leaves the name to the second, found by its
    // link, which takes it.
    odlacz_studzienke(0);
    EXPECT_EQ(znajdz_obiekt(p, 1), 1);
    EXPECT_EQ(sumps[1].adds.node_name, "S1");
    EXPECT_EQ(znajdz_obiekt(q, 1), 1);  // by the name it took

    // Deleted, the first sump moves the second one up.
    EXPECT_TRUE(usun_studzienke(-1, -1, true, 0));
    EXPECT_EQ(znajdz_obiekt(p, 1), 0);

    // A sump found by its link gives up the name it had: the next sump of
    // that name is found by it.
    set_sumps({make("X", "1|3\x1e"), make("X", ""), make("S1", "")});
    EXPECT_EQ(znajdz_obiekt(p, 1), 2);
    EXPECT_EQ(znajdz_obiekt(p, 2), 0);
    EXPECT_EQ(sumps[0].adds.node_name, "Y");
    node(q, 1).wez = "X";
    EXPECT_EQ(znajdz_obiekt(q, 1), 1);

    // A name edited in place, the list put back as it was (same length,
    // same place), the links of a deleted profile dropped.
    change_sump(2, [&](mat_studzienka& s) { s.adds.node_name = "S9"; });
    EXPECT_EQ(znajdz_obiekt(p, 1), -1);
    const projekt saved = model().project;
    change_sump(1, [&](mat_studzienka& s) { s.adds.node_name = "S1"; });
    EXPECT_EQ(znajdz_obiekt(p, 1), 1);
    model().project = saved;
    EXPECT_EQ(znajdz_obiekt(p, 1), -1);
    node(p, 1).wez.clear();
    change_sump(1, [&](mat_studzienka& s) {
        s.connections =
            "3|3\x1e"
            "1|2\x1e";
    });
    EXPECT_EQ(znajdz_obiekt(p, 1), 1);
    EXPECT_TRUE(profile_delete(p, true, false));
    EXPECT_EQ(sumps[1].connections, "3|3\x1e");
    const uint16_t again = through_sump("c", 1, value_pair(100));  // the id 1 once more
    node(again, 1).wez.clear();
    EXPECT_EQ(znajdz_obiekt(again, 1), -1);
}

TEST_F(Sumps, TheBottomIsTheLowestInletWhateverTheOrderOfTheProfiles) {
    std::array<double, 3> inverts{100.95, 101.00, 101.20};
    do {
        model().profiles.clear();
        clear_sumps();
        for (uint16_t i = 0; i < 3; ++i) through_sump("p" + std::to_string(i), i + 1, value_pair(inverts[i]));
        sump_s1(100);
        EXPECT_EQ(odswiez_studzienke(1, 1, -1, true), 0);
        EXPECT_EQ(sump(0).bottom, 100850) << inverts[0] << " " << inverts[1] << " " << inverts[2];
        EXPECT_EQ(split_links(sump(0).inlet_nodes).size(), 3u);
        EXPECT_DOUBLE_EQ(node(1, 1).drawn->scheme_block[1], 100.85);  // the node's bottom level
    } while (std::next_permutation(inverts.begin(), inverts.end()));
}

TEST_F(Sumps, ANodeWithTwoPipeOrdinatesGivesTwoEntries) {
    for (const char separator : {'.', ','}) {
        decimal_separator = separator;
        model().profiles.clear();
        clear_sumps();
        through_sump("a", 1, {101.20, 100.90});
        sump_s1();
        odswiez_studzienke(0, 1, -1, true);
        const std::string s(1, separator);
        EXPECT_EQ(sump(0).inlet_ordinates, "100" + s +
                                               "9000\x1e"
                                               "101" +
                                               s + "2000\x1e");
        EXPECT_EQ(sump(0).inlet_diameters, "200" + s +
                                               "00\x1e"
                                               "160" +
                                               s + "00\x1e");
        EXPECT_EQ(sump(0).inlet_nodes,
                  "\x1e"
                  "1|2\x1e"
                  "1|2\x1e");
        EXPECT_EQ(sump(0).bottom, 100800);
    }
}

TEST_F(Sumps, ExcludedProfilesAddInletsOnlyWhenTheSettingSaysSo) {
    for (const bool mark : {false, true}) {
        model().profiles.clear();
        clear_sumps();
        topcje->cb_MarkInletsFromDeactivatedProfiles->SetChecked(mark);
        through_sump("in", 1, value_pair(101));
        const uint16_t out = through_sump("out", 2, value_pair(100));
        profile(out).rysuj = false;
        sump_s1();
        odswiez_studzienke(0, 1, -1, true);
        EXPECT_EQ(split_links(sump(0).inlet_nodes).size(), mark ? 2u : 1u) << mark;
        EXPECT_EQ(sump(0).bottom, mark ? 99900 : 100900) << mark;
    }
}

// A sump whose profiles are all left out of the drawing takes its bottom
// from them (the profile that counts it is one of them): the inlet at
// 100.00 less 0.100 m, 99.900; not the mark of a sump no inlet reaches, whose
// height to the design terrain 103.00 would be none. The same through the
// recomputation of every sump.
TEST_F(Sumps, ASumpOfProfilesAllLeftOutTakesItsBottomFromThem) {
    topcje->cb_MarkInletsFromDeactivatedProfiles->SetChecked(false);
    const uint16_t out = through_sump("out", 1, value_pair(100));
    profile(out).rysuj = false;
    sump_s1();
    odswiez_studzienke(0, 1, -1, true);
    EXPECT_EQ(sump(0).bottom, 99900);
    EXPECT_EQ(split_links(sump(0).inlet_nodes).size(), 1u);
    // 103.000 - 99.900 = 3.100 m.
    EXPECT_EQ(sump(0).total_height, 3100);
    recompute_project_sumps();
    EXPECT_EQ(sump(0).bottom, 99900);
}

TEST_F(Sumps, FixedBottomAndTotalHeight) {
    struct Case {
        int8_t extension_count;
        uint16_t extension_height;
        uint16_t total;
    };
    const Case cases[] = {{0, 0, 3080}, {2, 250, 2500}, {-1, 0, 2000}, {5, 250, 3080}};
    for (const Case& c : cases) {
        model().profiles.clear();
        clear_sumps();
        through_sump("a", 1, value_pair(101.5));
        mat_studzienka s = s1_record();
        s.height_ordinate = 100000;  // the bottom whatever the inlets
        s.height_above_terrain = 80;
        s.height_all = 2000;
        s.max_extension_count = c.extension_count;
        s.extension_height = c.extension_height;
        s.fittings = "kineta;stopnie;pokrywa";
        add_sump(s);
        odswiez_studzienke(0, 1, -1, true);
        EXPECT_EQ(sump(0).bottom, 100000);
        EXPECT_EQ(sump(0).total_height, c.total) << int(c.extension_count);
        EXPECT_EQ(sump(0).fittings_count, 3);
    }
}

TEST_F(Sumps, ABodyThatDoesNotReachAPipeOfItsNodesIsFoundAtThatNode) {
    struct Case {
        uint16_t height_all;
        bool anchor2ground;
        int32_t height_ordinate;
        bool found;
    };
    // The inverts 101,20 in and 100,90 out, the design terrain 103,00.
    const Case cases[] = {
        {2500, true, 0, false},     // hung from the terrain: bottom 100,50, below both pipes
        {1900, true, 0, true},      // bottom 101,10: above the outgoing pipe
        {1700, true, 0, true},      // bottom 101,30: above both
        {0, false, 0, false},       // built up from the lowest invert less 0,10
        {0, false, 100950, true},   // a fixed bottom 5 cm above the outgoing pipe
        {0, false, 100900, false},  // and one level with it
    };
    for (const Case& c : cases) {
        model().profiles.clear();
        clear_sumps();
        through_sump("a", 1, {101.20, 100.90});
        mat_studzienka s = s1_record();
        s.height_all = c.height_all;
        s.anchor2ground = c.anchor2ground;
        s.height_ordinate = c.height_ordinate;
        add_sump(s);
        odswiez_studzienke(0, 1, -1, true);
        const std::vector<sump_above_pipe> found = sumps_above_pipes();
        ASSERT_EQ(found.size(), c.found ? 1u : 0u) << c.height_all << " " << c.height_ordinate;
        if (!c.found) continue;
        EXPECT_EQ(found[0].profile, 0);
        EXPECT_EQ(found[0].node, 1);
        EXPECT_DOUBLE_EQ(found[0].bottom, sump(0).bottom / 1000.0);
        EXPECT_DOUBLE_EQ(found[0].invert, 100.90);  // the lower pipe
    }
}

TEST_F(Sumps, AnInletOfAnotherProfileBelowASharedSumpsFixedBottomIsFoundThere) {
    // The main sewer passes S1 at 101,00; a branch ends there at 100,40,
    // below the fixed bottom 100,50. Its end node carries no sump object:
    // it is an inlet by its name.
    through_sump("main", 1, value_pair(101.00));
    const uint16_t branch = line("branch", 2, {0, 15});
    node(branch, 1).wez = "S1";
    node(branch, 1).dno = value_pair(100.40);
    mat_studzienka s = s1_record();
    s.height_ordinate = 100500;
    add_sump(s);
    odswiez_studzienke(0, 1, -1, true);
    const std::vector<sump_above_pipe> found = sumps_above_pipes();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].profile, branch);
    EXPECT_EQ(found[0].node, 1);
    EXPECT_DOUBLE_EQ(found[0].invert, 100.40);
}

TEST_F(Sumps, DropPipe) {
    struct Case {
        uint16_t height_bottom2inlet;
        double slope_before;  // > 0: the segment before flows into the sump
        double own_slope;
        uint16_t drop_diameter;
        bool always;
        int16_t drop;
        char kind = 's';
    };
    const Case cases[] = {
        {100, 1, 1, 0, false, 0},       // 400 mm above the bottom: below the threshold
        {300, 1, 1, 0, false, -160},    // 600 mm: a drop on the incoming pipe
        {300, 1, 1, 150, false, -150},  // its own diameter
        {100, 1, 1, 0, true, -160},     // always drawn
        {700, -1, -1, 0, false, 200},   // the own segment flows into it, 700 mm over the bottom
        // The own segment flows into it 300 mm over the bottom: no drop,
        // however high the segment before (which flows out) lies.
        {300, -1, -1, 0, false, 0},
        {300, -1, 1, 0, false, 0},  // nothing flows into it
        // A pump station's wet well takes the pipe 600 mm over its bottom
        // falling free; a drop only where the sump asks for one.
        {300, 1, 1, 0, false, 0, 'p'},
        {300, -1, -1, 0, false, 0, 'p'},
        {300, 1, 1, 0, true, -160, 'p'},
        {300, 1, 1, 0, false, -160, 'r'},  // a distributing sump has one
    };
    for (const Case& c : cases) {
        model().profiles.clear();
        clear_sumps();
        const uint16_t p = through_sump("a", 1, {101.20, 100.90});
        node(p, 0).spad = c.slope_before;
        node(p, 1).spad = c.own_slope;
        mat_studzienka s = s1_record(c.height_bottom2inlet);
        s.drop_diameter = c.drop_diameter;
        s.drop = c.always;
        s.kind = c.kind;
        add_sump(s);
        odswiez_studzienke(0, 1, -1, true);
        EXPECT_EQ(sump(0).drop_size, c.drop)
            << c.height_bottom2inlet << " " << c.slope_before << " " << c.own_slope << " " << c.kind;
    }
}

TEST_F(Sumps, DeletionAsksWhenNodesAreConnected) {
    struct Case {
        const char* what;
        int profile, node;
        bool force;
        int answer;  // 0: no question
        bool deleted;
    };
    const Case cases[] = {
        {"no inlets", -1, -1, false, 0, true},
        {"forced", 0, 1, true, 0, true},
        {"yes", 0, 1, false, IDYES, true},
        {"no", 0, 1, false, IDNO, false},
    };
    for (const Case& c : cases) {
        model().profiles.clear();
        clear_sumps();
        ui().boxes.clear();
        through_sump("a", 1, value_pair(101));
        through_sump("b", 2, value_pair(101));
        mat_studzienka s = s1_record();
        if (c.profile < 0) s.adds.node_name.clear();  // serving no node
        add_sump(s);
        if (c.answer) ui().answer(c.answer);
        EXPECT_EQ(usun_studzienke(c.profile, c.node, c.force, c.profile < 0 ? 0 : -1), c.deleted) << c.what;
        EXPECT_EQ(model().project.sumps.empty(), c.deleted) << c.what;
        ASSERT_EQ(ui().boxes.size(), c.answer ? 1u : 0u) << c.what;
        if (c.answer) {
            EXPECT_EQ(ui().boxes[0].text,
                      "Na pewno usunąć studzienkę? \r\nLiczba profili, w których ona występuje: 2"_cp);
            EXPECT_EQ(ui().boxes[0].buttons(), MB_YESNO);
        }
    }
}

TEST_F(Sumps, DeletionWhileTheSumpListIsOpenKeepsTheShownBottom) {
    through_sump("a", 1, value_pair(101));
    sump_s1();
    odswiez_studzienke(0, 1, -1, true);  // as the sump list does when it opens
    model().project.sumps.update_results(0, [](mat_studzienka& s) { s.bottom = 95000; });
    rec.sump_window = true;
    ui().answer(IDNO);
    EXPECT_FALSE(usun_studzienke(0, 1, false, 0));
    EXPECT_EQ(sump(0).bottom, 95000);
    rec.sump_window = false;
    ui().answer(IDNO);
    EXPECT_FALSE(usun_studzienke(0, 1, false, 0));
    EXPECT_EQ(sump(0).bottom, 100900);
}

TEST_F(Sumps, ResetAndDetach) {
    mat_studzienka s;
    s.adds.node_name = "S1";
    s.connections = "1|2\x1e";
    s.bottom = 100000;
    s.inlet_nodes =
        "\x1e"
        "1|2\x1e";
    s.inlet_ordinates = "100.0000\x1e";
    s.total_height = 2500;
    set_sumps({s, s});
    zeruj_studzienki();
    EXPECT_EQ(sump(1).bottom, bottom_not_computed);
    EXPECT_EQ(sump(1).inlet_nodes, "");
    EXPECT_EQ(sump(1).inlet_ordinates, "");
    EXPECT_EQ(sump(1).total_height, 0);
    EXPECT_TRUE(sump(1).volume_pending);
    EXPECT_TRUE(sump(1).drawing_pending);
    EXPECT_EQ(sump(1).adds.node_name, "S1");
    odlacz_studzienke(0);
    odlacz_studzienke(2);  // past the list: nothing
    EXPECT_EQ(sump(0).adds.node_name, "");
    EXPECT_EQ(sump(0).connections, "");
    EXPECT_EQ(sump(1).connections, "1|2\x1e");

    mat_adds adds = s.adds;
    adds.description = "d";
    adds.node_id = 4;
    adds.hide = true;
    adds.color = clRed;
    czysc_Mat_adds(adds);
    EXPECT_EQ(adds.description, "");
    EXPECT_EQ(adds.node_name, "");
    EXPECT_EQ(adds.node_id, 0);
    EXPECT_EQ(adds.color, 0xFFFFFF);
    EXPECT_EQ(adds.cad_color, 1);
    EXPECT_TRUE(adds.hide);
}

TEST_F(Sumps, CascadeAtThePipeOrdinateReferenceOfItsProfile) {
    struct Case {
        value_pair inverts;
        int reference;
        bool cascade;
    };
    // 160 mm before the node, 200 mm after it.
    const Case cases[] = {
        {value_pair(100), 0, false},
        {{100.00, 99.98}, 0, true},
        {{100.00, 99.98}, 1, false},
        {{100.00, 99.98}, 2, true},
    };
    for (const Case& c : cases) {
        model().profiles.clear();
        const uint16_t current = through_sump("current", 1, c.inverts);
        const uint16_t other = through_sump("other", 2, c.inverts);
        set_modes(0, 3, c.reference);
        profile(other).rzedna = static_cast<uint8_t>(c.reference);
        const int stale = c.reference == 1 ? 0 : 1;             // a reference that answers otherwise
        profile(current).rzedna = static_cast<uint8_t>(stale);  // the panel shows the current one
        EXPECT_EQ(jest_kaskada(current, 1), c.cascade) << c.reference;
        set_modes(0, 3, stale);
        EXPECT_EQ(jest_kaskada(other, 1), c.cascade) << c.reference;
    }
}

TEST_F(Sumps, HeightAndDrop) {
    const uint16_t p = through_sump("a", 1, {100.5, 100.4});
    node(p, 1).terp_used = {103.0, 103.2};
    EXPECT_NEAR(wys_studz(p, 1), 2.8, 1e-9);
    node(p, 1).terp_used = value_pair(99);
    EXPECT_EQ(wys_studz(p, 1), 0);

    std::array<double, 3> drop{};
    node(p, 0).spad = 1;  // flows into the sump
    przepad(p, 1, 99000, drop);
    EXPECT_EQ(drop[0], 160);
    EXPECT_DOUBLE_EQ(drop[1], 1.5);
    node(p, 0).spad = -1;
    przepad(p, 1, 99000, drop);
    EXPECT_EQ(drop[0], 200);
    EXPECT_NEAR(drop[1], 1.4, 1e-9);
    node(p, 1).obiekt = "SUMP";  // only the exact text
    przepad(p, 1, 99000, drop);
    EXPECT_EQ(drop, (std::array<double, 3>{0, 0, 0}));
}

TEST_F(Sumps, ObjectSizeAfterTheAtSign) {
    struct Case {
        const char* text;
        const char* kind;
        const char* side;
        double size;
    };
    const Case cases[] = {
        {"DN @150/100 m", "zasuwa", "s1", 150},
        {"@150/100", "zasuwa", "s2", 100},
        {"@150", "zasuwa", "s1", 150},
        {"@150", "zasuwa", "s2", 0},
        {"@1,5x", "zasuwa", "s1", 1.5},
        {"@abc", "zasuwa", "s1", 0},
        {"@150", "zasuwa", "min", 0},
        {"", "rewizyjna", "s1", 0.2},
        {"", "wodomierzowa", "s2", 2000},
        {"@0.4", "rewizyjna", "s2", 2000},
        {"", "rów"_cp, "s1", 0.5},
        {"", "hydrant podz.", "s1", 80},
        {"", "rynna", "s1", 0.1},
        {"", "Rynna", "s1", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(wyc_kol(c.text, c.kind, c.side), c.size) << c.text << " " << c.kind << " " << c.side;
}

}  // namespace
