/*
 * Exercises the profile-level edits on the shared model: deleting with its confirmation and the
 * clean-up of references to the deleted id, resetting, tab captions, and keeping the main profile
 * through inserts, duplicates, splits, deletions and moves. Reversal, split and join are checked
 * for what moves with each node: section values, paired halves, annotations bound by node id with
 * their offsets, tanks, flows and chainages. The ProfileTest fixture supplies the builders (line,
 * add_profile, node, ids, chainages), the queued answers and recorded boxes of ui(), and rec,
 * which logs the interface calls each edit makes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/opcje.h"
#include "model/flows.h"
#include "model/profiles.h"
#include "model/project.h"
#include "model/sumps.h"
#include "model/warnings.h"
#include "platform/types.h"
#include "support/profile_fixture.h"
#include "support/sump_edits.h"

namespace {

// Adds builders shared by the tests; each appends its profiles to model().profiles in order.
class Profiles : public ProfileTest {
protected:
    // Profiles a, b, c ... with ids 1, 2, 3 ..., two nodes each.
    static void lettered(int count) {
        for (int i = 0; i < count; ++i)
            add_profile(std::string(1, static_cast<char>('a' + i)), static_cast<uint16_t>(i + 1), {0, 10});
    }
    static void four_profiles() { lettered(4); }

    // Six nodes with a tank on node 3 and another on the first node.
    static uint16_t profile_with_tanks() {
        // Tanks are bound by node id, not index: node 3 has id 4 and node 0 has id 1, the ids the
        // twice-reversed test expects back.
        const uint16_t p = line("t", 1, {0, 10, 20, 30, 40, 50});
        odcinek& q = profile(p);
        q.nodes[3].obiekt = "osadnik";
        q.nodes[3].wez = "OS1";
        q.nodes[3].kom = "Osadnik 2 m3";
        q.nodes[0].obiekt = "separatort";
        q.tanks.resize(2);
        q.tanks[0].adds.node_id = q.nodes[3].id;
        q.tanks[1].adds.node_id = q.nodes[0].id;
        return p;
    }
};

// Profile names in list order, to compare the order after deletions and moves.
std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const odcinek& p : model().profiles) out.push_back(p.nazwa);
    return out;
}

// --- deletion and reset ------------------------------------------------------

TEST_F(Profiles, DeletingTheSelectedLastTabSelectsTheNewLastOne) {
    lettered(3);
    model().current_profile = 2;
    // Queues the answer to the confirmation, which is asked once and names the profile.
    ui().answer(IDYES);
    EXPECT_TRUE(profile_delete(2, false, true));
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Czy na pewno usunąć profil: \r\n\"c\"?"_cp);
    EXPECT_EQ(ui().boxes[0].buttons(), MB_YESNO);
    EXPECT_EQ(ui().boxes[0].icon(), MB_ICONQUESTION);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(model().current_profile, 1);
    EXPECT_TRUE(rec.called("tabs 2"));  // the strip selects the one before a tab past the last
}

TEST_F(Profiles, DeletionRefusedChangesNothing) {
    // With one profile left, deletion is refused with an OK box before any question is asked; with
    // two, a No answer also keeps the list and redraws no tabs.
    add_profile("only", 1, {0});
    EXPECT_FALSE(profile_delete(0, true, true));
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text,
              "Projekt musi zawierać przynajmniej jeden profil.\r\nWybrany profil nie zostanie usunięty."_cp);
    EXPECT_EQ(ui().boxes[0].buttons(), MB_OK);

    add_profile("second", 2, {0});
    ui().answer(IDNO);
    EXPECT_FALSE(profile_delete(0, false, true));
    EXPECT_EQ(names(), (std::vector<std::string>{"only", "second"}));
    EXPECT_FALSE(rec.called("tabs 0"));
}

TEST_F(Profiles, DeletionRemovesTheReferencesToTheDeletedId) {
    four_profiles();
    set_sumps(std::vector<mat_studzienka>(2));
    // Sump connections are records ended by \x1e, each a profile id and a node id split by '|'.
    // Deleting index 1, id 2, drops "2|3" but keeps "12|3", so ids match whole, and it empties the
    // second sump, whose one record has no end mark.
    change_sump(0, [&](mat_studzienka& s) {
        s.connections =
            "1|1\x1e"
            "2|3\x1e"
            "12|3\x1e";
    });
    change_sump(1, [&](mat_studzienka& s) { s.connections = "2|1"; });  // written by the node chooser
    kolizja to_deleted, to_other;
    // A crossing twinned with the deleted profile loses its twin fields; one twinned elsewhere
    // keeps them.
    to_deleted.twin_profile_id = 2;
    to_deleted.twin_node_id = 1;
    to_deleted.twin_distance = 4;
    to_other.twin_profile_id = 3;
    to_other.twin_node_id = 2;
    profile(0).crossings = {to_deleted, to_other};
    EXPECT_TRUE(profile_delete(1, true, false));
    EXPECT_EQ(model().project.sumps[0].connections,
              "1|1\x1e"
              "12|3\x1e");
    EXPECT_EQ(model().project.sumps[1].connections, "");
    const kolizja& cleared = profile(0).crossings[0];
    EXPECT_EQ(cleared.twin_profile_id, 0);
    EXPECT_EQ(cleared.twin_node_id, 0);
    EXPECT_EQ(cleared.twin_distance, 0);
    EXPECT_EQ(profile(0).crossings[1].twin_profile_id, 3);
    // A new profile takes the largest id plus one: nothing names it from before.
    EXPECT_EQ(next_profile_id(), 5);
}

TEST_F(Profiles, ResetLeavesOneEmptyProfileAndEmptiesTheLists) {
    four_profiles();
    odcinek& first = profile(0);
    first.nazwa = "profil1";
    first.idp = 7;
    first.rysuj = false;
    first.networktype = 'k';
    first.poziom = true;
    first.poziom_wart = 95;
    first.main_typosz_id = 3;
    first.terrain_edited = true;
    first.pskalax = 250;  // another field keeps its value
    first.crossings.resize(2);
    first.tanks.resize(1);
    set_sumps(std::vector<mat_studzienka>(2));
    model().project.pipe_series.resize(1);
    model().project.dane.inwestor = "Gmina";
    model().project.main_profile = 2;
    model().undo_list.resize(3);
    model().redo_list.resize(1);
    error_spec warning;
    warning.kind = 'u';
    error_add(warning);

    // The reset keeps pskalax but puts the listed fields back to their start values, empties the
    // nodes, lists, warnings and undo history, and sets the main profile to -1; rec shows the
    // table, project data and tabs being redrawn.
    kasowanie_profili(true);
    ASSERT_EQ(model().profiles.size(), 1u);
    const odcinek& p = profile(0);
    EXPECT_EQ(p.nazwa, "profil2");
    EXPECT_EQ(p.idp, 1);
    EXPECT_TRUE(p.rysuj);
    EXPECT_FALSE(p.poziom);
    EXPECT_EQ(p.poziom_wart, 0);
    EXPECT_EQ(p.networktype, 'i');
    EXPECT_EQ(p.main_typosz_id, -1);
    EXPECT_EQ(p.crossing_source, 1);
    EXPECT_FALSE(p.terrain_edited);
    EXPECT_EQ(p.pskalax, 250);
    EXPECT_TRUE(p.nodes.empty());
    EXPECT_TRUE(p.crossings.empty());
    EXPECT_TRUE(p.tanks.empty());
    EXPECT_TRUE(model().project.sumps.empty());
    EXPECT_TRUE(model().project.pipe_series.empty());
    EXPECT_TRUE(model().warnings.empty());
    EXPECT_TRUE(model().undo_list.empty());
    EXPECT_TRUE(model().redo_list.empty());
    EXPECT_EQ(model().project.dane.inwestor, "");
    EXPECT_EQ(model().project.main_profile, -1);
    EXPECT_EQ(model().current_profile, 0);
    for (const char* call : {"clear", "table 0", "project data", "tabs 0"}) EXPECT_TRUE(rec.called(call)) << call;
}

TEST_F(Profiles, TabCaptions) {
    add_profile("profil3", 1);
    struct Case {
        bool included;
        int16_t main;
        const char* caption;
    };
    // The brackets show rysuj as [+] or [-], and a second pair marks the main profile.
    const Case cases[] = {
        {true, -1, "[+] profil3"},
        {false, -1, "[-] profil3"},
        {true, 0, "[[+]] profil3"},
        {false, 0, "[[-]] profil3"},
    };
    for (const Case& c : cases) {
        profile(0).rysuj = c.included;
        model().project.main_profile = c.main;
        EXPECT_EQ(tabs_name_create(0), c.caption);
    }
}

// --- the main profile ------------------------------------------------------------

TEST_F(Profiles, TheMainMarkStaysOnItsProfile) {
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* main_name;  // "" for none
    };
    // Each case checks by name, not index, so the mark may move to a new index but must stay on
    // "c"; deleting "c" leaves no main profile (-1).
    const Case cases[] = {
        {"new profile before it", [] { prof_kreator(0, "new", false, false); }, "c"},
        {"new profile after it", [] { prof_kreator(2, "new", false, false); }, "c"},
        {"new profile at the end", [] { prof_kreator(0, "new", true, false); }, "c"},
        {"duplicate before it", [] { profil_duplikuj(0, false); }, "c"},
        {"duplicate of it", [] { profil_duplikuj(2, false); }, "c"},
        {"split before it", [] { profil_podziel(1, 1, false, false); }, "c"},
        {"deletion before it", [] { profile_delete(0, true, false); }, "c"},
        {"deletion after it", [] { profile_delete(3, true, false); }, "c"},
        {"deletion of it", [] { profile_delete(2, true, false); }, ""},
        {"move across it", [] { profil_przenies(0, 3); }, "c"},
        {"move of it", [] { profil_przenies(2, 0); }, "c"},
    };
    for (const Case& c : cases) {
        model().profiles.clear();
        four_profiles();
        // Gives b an inner node, so the split case at b's node 1 has something to split.
        profile(1).nodes.push_back(node_at(3, 20));
        model().project.main_profile = 2;
        c.run();
        const int16_t main = model().project.main_profile;
        const std::string got = main < 0 ? "" : profile(static_cast<uint16_t>(main)).nazwa;
        EXPECT_EQ(got, c.main_name) << c.what;
    }
}

TEST_F(Profiles, MovingProfileZeroToThreeKeepsTheMainAndTheCurrentProfile) {
    lettered(5);
    model().project.main_profile = 2;
    model().current_profile = 0;
    // Moving a from 0 to 3 shifts c from 2 to 1, and the current profile follows a to 3.
    profil_przenies(0, 3);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c", "d", "a", "e"}));
    EXPECT_EQ(model().project.main_profile, 1);
    EXPECT_EQ(model().current_profile, 3);
}

// --- reversing -------------------------------------------------------------------

TEST_F(Profiles, ReversingMovesSegmentValuesToTheOtherEnd) {
    // A, B and C stand at 0, 10 and 30. Section values (spad, dlug, mat, fi) belong to the node
    // that begins a section, so after the reversal C begins B's former section with its slope
    // negated, and B begins A's. The paired halves at B swap, and chainages mirror about the end:
    // 30 - 10 = 20.
    const uint16_t p = line("r", 1, {0, 10, 30});
    node(p, 0).wez = "A";
    node(p, 1).wez = "B";
    node(p, 2).wez = "C";
    node(p, 0).spad = 2;
    node(p, 1).spad = 3;
    node(p, 2).spad = 4;  // C's, for a node appended after it
    node(p, 0).mat = "PVC";
    node(p, 1).mat = "PE";
    node(p, 0).fi = value_pair(160);
    node(p, 1).fi = value_pair(200);
    node(p, 1).dno = {101.20, 100.90};
    node(p, 1).zag = {1.5, 1.8};

    odwroc_kolejnosc(p);
    EXPECT_EQ(node(p, 0).wez, "C");
    EXPECT_EQ(node(p, 2).wez, "A");
    EXPECT_EQ(node(p, 0).spad, -3);
    EXPECT_EQ(node(p, 1).spad, -2);
    EXPECT_EQ(node(p, 0).dlug, 20);
    EXPECT_EQ(node(p, 1).dlug, 10);
    EXPECT_EQ(node(p, 0).mat, "PE");
    EXPECT_EQ(node(p, 1).fi, value_pair(160));
    // A, the last node now, leaves its section behind: no length, and for
    // a node appended after it the slope C kept for one appended after C,
    // run the other way as every section is (-4: falling as the profile
    // falls), not its former +2, which would climb.
    EXPECT_EQ(node(p, 2).spad, -4);
    EXPECT_EQ(node(p, 2).dlug, 0);
    EXPECT_EQ(node(p, 1).dno, value_pair(100.90, 101.20));
    EXPECT_EQ(node(p, 1).zag, value_pair(1.8, 1.5));
    EXPECT_EQ(chainages(p), (std::vector<double>{0, 20, 30}));
    // pl2r_wart flips with each reversal; reversing twice restores it.
    EXPECT_TRUE(profile(p).pl2r_wart);
    for (const char* call : {"crossings 0", "direction 0", "table 0", "preview"}) EXPECT_TRUE(rec.called(call)) << call;
    // The hourglass shows while reversing, and the default cursor is restored after.
    EXPECT_EQ(rec.cursors, (std::vector<TCursor>{TCursor::crHourGlass, TCursor::crDefault}));
    EXPECT_EQ(Screen::Cursor(), TCursor::crDefault);
}

TEST_F(Profiles, ReversingSwapsTheSidesOfEnteredLines) {
    const uint16_t p = line("r", 1, {0, 10, 20});
    // Terrain, its used copy and the entered lines swap halves at an inner node, so a step up read
    // forward becomes a step down read backward.
    for (std::size_t i = 0; i < 3; ++i) node(p, i).ter = node(p, i).ter_used = value_pair(100 + i);
    wezel& step = node(p, 1);
    step.ter = step.ter_used = {100.0, 101.0};  // a step up in the terrain at B
    step.terp = step.terp_used = {99.0, 99.5};
    step.lin = {98.0, 98.2};
    step.lin2 = {97.0, 97.3};

    odwroc_kolejnosc(p);
    const wezel& b = node(p, 1);
    EXPECT_EQ(b.ter, value_pair(101.0, 100.0));
    EXPECT_EQ(b.ter_used, value_pair(101.0, 100.0));
    EXPECT_EQ(b.terp, value_pair(99.5, 99.0));
    EXPECT_EQ(b.lin, value_pair(98.2, 98.0));
    EXPECT_EQ(b.lin2, value_pair(97.3, 97.0));
}

TEST_F(Profiles, ReversingWithChainagesEnteredMirrorsThem) {
    set_modes(1, 3, 0);
    // Entered chainages mirror between the first and the last: 100 + 150 - 130 = 120, so the
    // lengths 30 and 20 come back as 20 and 30.
    const uint16_t p = line("r", 1, {100, 130, 150});
    profile(p).stala_odleglosci = 1;
    odwroc_kolejnosc(p);
    EXPECT_EQ(chainages(p), (std::vector<double>{100, 120, 150}));
    EXPECT_EQ(node(p, 0).dlug, 20);
    EXPECT_EQ(node(p, 1).dlug, 30);
}

TEST_F(Profiles, ReversingMirrorsTheAnnotationsAboutTheirNodes) {
    const uint16_t p = line("r", 1, {0, 10, 20});
    odcinek& q = profile(p);
    oslonowa casing;
    casing.node_id = 2;
    casing.distance = 2;
    casing.length = 5;
    q.casings = {casing};
    teren_opis terrain;
    terrain.node_id = 1;
    terrain.distance = 1;
    terrain.length = 4;
    q.terrain_descriptions = {terrain};
    kolizja crossing;
    crossing.node_id = 2;
    crossing.distance = 3;
    q.crossings = {crossing};
    granica_opis boundary;
    boundary.node_id = 3;
    boundary.distance = -1;
    boundary.left_text = "Kowalski";
    boundary.right_text = "Nowak";
    q.boundaries = {boundary};
    rzedne_npm ordinate;
    ordinate.node_id = 1;
    ordinate.distance = 2;
    ordinate.ordinate = {101, 102};
    q.ordinates = {ordinate};

    // Annotations stay bound to their node id and mirror their offset. A span flips to start
    // before its node (2 + 5 gives -7), a point just negates, a boundary's left and right texts
    // swap, and an ordinate swaps its halves.
    odwroc_kolejnosc(p);
    EXPECT_EQ(q.casings[0].distance, -7);  // starts 7 m before its node
    EXPECT_EQ(q.terrain_descriptions[0].distance, -5);
    EXPECT_EQ(q.crossings[0].distance, -3);
    EXPECT_EQ(q.boundaries[0].distance, 1);
    EXPECT_EQ(q.boundaries[0].left_text, "Nowak");
    EXPECT_EQ(q.boundaries[0].right_text, "Kowalski");
    EXPECT_EQ(q.ordinates[0].distance, -2);
    EXPECT_EQ(q.ordinates[0].ordinate, value_pair(102, 101));
    EXPECT_EQ(q.crossings[0].chainage, 10);  // the copies follow the mirrored chainages
    // The chainage is the bound node's mirrored one: id 1 at 0 becomes 20.
    EXPECT_EQ(q.ordinates[0].chainage, 20);
}

TEST_F(Profiles, ReversingKeepsATankOnItsStretchOfPipe) {
    // The osadnik's object, name and comment move from index 3 (id 4) to index 1 (id 5), and
    // tanks[0] rebinds to it while id 4 keeps no object; the separator on the first node ends on
    // index 5, still id 1.
    const uint16_t p = profile_with_tanks();
    odwroc_kolejnosc(p);
    EXPECT_EQ(ids(p), (std::vector<uint16_t>{6, 5, 4, 3, 2, 1}));
    const wezel& tank = node(p, 1);  // the former node 4
    EXPECT_EQ(tank.obiekt, "osadnik");
    EXPECT_EQ(tank.wez, "OS1");
    EXPECT_EQ(tank.kom, "Osadnik 2 m3");
    EXPECT_EQ(profile(p).tanks[0].adds.node_id, tank.id);
    EXPECT_EQ(node(p, 2).obiekt, "");
    EXPECT_EQ(node(p, 5).obiekt, "separatort");  // the first node's tank is now on the last node
    EXPECT_EQ(profile(p).tanks[1].adds.node_id, node(p, 5).id);
}

TEST_F(Profiles, ReversingTwiceGivesTheProfileBack) {
    const uint16_t p = profile_with_tanks();
    for (std::size_t i = 0; i < 6; ++i) {
        node(p, i).dno = {100.0 - i, 99.9 - i};
        node(p, i).spad = 1.0 + i;
        node(p, i).ter = node(p, i).ter_used = {105.0 + i, 105.5 + i};
    }
    oslonowa casing;
    casing.node_id = 3;
    casing.distance = 2;
    casing.length = 5;
    profile(p).casings = {casing};
    // A copy taken before, to compare field by field after two reversals.
    const odcinek before = profile(p);

    odwroc_kolejnosc(p);
    odwroc_kolejnosc(p);
    const odcinek& after = profile(p);
    EXPECT_EQ(ids(p), (std::vector<uint16_t>{1, 2, 3, 4, 5, 6}));
    for (std::size_t i = 0; i < 6; ++i) {
        const wezel& a = after.nodes[i];
        const wezel& b = before.nodes[i];
        EXPECT_EQ(a.dno, b.dno) << i;
        EXPECT_EQ(a.ter, b.ter) << i;
        EXPECT_EQ(a.odl, b.odl) << i;
        EXPECT_EQ(a.obiekt, b.obiekt) << i;
        // The last node's too, which begins no section: 6.0, the slope it
        // keeps for a node appended after it.
        EXPECT_EQ(a.spad, b.spad) << i;
    }
    EXPECT_EQ(after.tanks[0].adds.node_id, 4);
    EXPECT_EQ(after.tanks[1].adds.node_id, 1);
    EXPECT_EQ(after.casings[0].distance, 2);
    EXPECT_EQ(after.pl2r_wart, before.pl2r_wart);
}

// --- duplicating -----------------------------------------------------------------

TEST_F(Profiles, DuplicateTwoOfFourStartsAsACopyOfTheSource) {
    four_profiles();
    odcinek& source = profile(2);
    source.startAngle = 30;
    source.startX = 500;
    source.crossing_source = 1;
    // Two crossings with a medium (an empty one is no record: it goes).
    source.crossings.resize(2);
    for (kolizja& k : source.crossings) k.medium = "gaz";
    source.tanks.resize(1);
    source.scheme_text = "S1";
    profile(3).startAngle = 60;
    model().current_profile = 2;

    // The copy is inserted after its source and returned at index 3. It gets a new name and idp 5,
    // one past the largest, while d keeps 4. Node ids, crossings with a medium, tanks and
    // startAngle are copied; startX, crossing_source and scheme_text start afresh.
    EXPECT_EQ(profil_duplikuj(2, true), 3);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c", "profil1", "d"}));
    const odcinek& copy = profile(3);
    EXPECT_EQ(copy.idp, 5);
    EXPECT_EQ(copy.startAngle, 30);
    EXPECT_EQ(copy.startX, 0);
    EXPECT_EQ(copy.crossing_source, 0);
    EXPECT_EQ(copy.scheme_text, "");
    EXPECT_EQ(copy.crossings.size(), 2u);
    EXPECT_EQ(copy.tanks.size(), 1u);
    EXPECT_EQ(ids(3), ids(2));
    EXPECT_EQ(profile(4).idp, 4);
    EXPECT_TRUE(rec.called("tabs 2"));
}

// --- splitting -------------------------------------------------------------------

TEST_F(Profiles, SplitAtAnInnerNodeSharesIt) {
    const uint16_t p = line("s", 1, {0, 10, 20, 23, 30, 40});
    for (std::size_t i = 0; i < 6; ++i) node(p, i).wez = "N" + std::to_string(i);
    odcinek& q = profile(p);
    kolizja before_cut;  // bound to N3 but lying at 18 m, in the first part
    before_cut.node_id = 4;
    before_cut.chainage = 23;
    before_cut.distance = -5;
    before_cut.medium = "gaz";
    kolizja at_cut;
    at_cut.node_id = 3;
    at_cut.chainage = 20;
    at_cut.distance = 1;
    at_cut.medium = "woda";
    q.crossings = {before_cut, at_cut};
    q.tanks.resize(2);
    q.tanks[0].adds.node_id = 1;
    q.tanks[1].adds.node_id = 5;
    wezel& n2 = node(p, 2);
    n2.ter = {0, 0};
    n2.ter_used = {101.5, 101.7};
    n2.kat = 12;

    // Splitting N0 to N5 (0, 10, 20, 23, 30, 40) at index 2 makes N2, id 3, both the first part's
    // end and the second part's start, and rebases the second part to 0. Each crossing goes to the
    // part its position falls in: N3 - 5 = 18 lies in N1's section, so it is rebound to id 2 with
    // 18 - 10 = 8, while N2 + 1 stays on id 3. Tanks go with their node ids.
    EXPECT_TRUE(profil_podziel(p, 2, false, true));
    ASSERT_EQ(model().profiles.size(), 2u);
    const odcinek& a = profile(0);
    const odcinek& b = profile(1);
    EXPECT_EQ(ids(0), (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(ids(1), (std::vector<uint16_t>{3, 4, 5, 6}));
    EXPECT_EQ(a.nodes.back().wez, "N2");
    EXPECT_EQ(b.nodes.front().wez, "N2");
    EXPECT_EQ(chainages(1), (std::vector<double>{0, 3, 10, 20}));

    ASSERT_EQ(a.crossings.size(), 1u);
    EXPECT_EQ(a.crossings[0].medium, "gaz");
    EXPECT_EQ(a.crossings[0].node_id, 2);
    EXPECT_DOUBLE_EQ(a.crossings[0].distance, 8);
    ASSERT_EQ(b.crossings.size(), 1u);
    EXPECT_EQ(b.crossings[0].medium, "woda");
    EXPECT_EQ(b.crossings[0].node_id, 3);
    EXPECT_EQ(b.crossings[0].chainage, 0);  // copies follow the shifted chainages
    ASSERT_EQ(a.tanks.size(), 1u);
    EXPECT_EQ(a.tanks[0].adds.node_id, 1);
    ASSERT_EQ(b.tanks.size(), 1u);
    EXPECT_EQ(b.tanks[0].adds.node_id, 5);

    // The shared node's terrain comes from its used halves: the first part's end gets the arriving
    // 101.5 in both halves and the second part's start the leaving 101.7; the end's kat of 12
    // drops to 0.
    EXPECT_EQ(a.nodes.back().ter, value_pair(101.5, 101.5));
    EXPECT_EQ(a.nodes.back().kat, 0);
    EXPECT_EQ(b.nodes.front().ter, value_pair(101.7, 101.7));
}

// A node made the last, by a reversal or a split, keeps no width of the
// section it had: its width is formed as a new last node's, here by the
// settings' "fixed:" 0.70, and is no typed width. A, B, C, D 10 m apart,
// each section's trench typed 1.20 (C's the last one's, D none).
TEST_F(Profiles, ANodeMadeTheLastTakesTheWidthALastNodeIsGiven) {
    Ttopcje& o = *topcje;
    o.cb_TrenchWidth->SetChecked(true);
    o.rg_AutoTrenchWidth->SetItemIndex(1);
    o.e_szer->SetText("0.70");
    o.cb_AutoTrenchSlope->SetChecked(false);
    // Types the widths by hand with szer_filled false; a width the settings form is marked filled,
    // as checked below.
    const auto typed = [](uint16_t p) {
        for (std::size_t i = 0; i < 4; ++i) {
            node(p, i).szer = i < 3 ? value_pair(1.2) : value_pair{};
            node(p, i).szer_filled = false;
        }
    };
    {
        SCOPED_TRACE("reversed");
        const uint16_t p = line("r", 1, {0, 10, 20, 30});
        typed(p);
        odwroc_kolejnosc(p);
        // D, C, B each begin a section typed 1.20; A, last now, 0.70.
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(node(p, i).szer, value_pair(1.2)) << i;
        EXPECT_EQ(node(p, 3).szer, value_pair(0.7));
        EXPECT_TRUE(node(p, 3).szer_filled);
    }
    model().profiles.clear();
    {
        SCOPED_TRACE("split");
        const uint16_t p = line("s", 1, {0, 10, 20, 30});
        typed(p);
        ASSERT_TRUE(profil_podziel(p, 1, true, true));
        // A - B and B - C - D: the first part's B, its last node, 0.70; the
        // second part's B begins the section B - C, 1.20.
        EXPECT_EQ(node(0, 0).szer, value_pair(1.2));
        EXPECT_EQ(node(0, 1).szer, value_pair(0.7));
        EXPECT_TRUE(node(0, 1).szer_filled);
        EXPECT_EQ(node(1, 0).szer, value_pair(1.2));
        EXPECT_FALSE(node(1, 0).szer_filled);
    }
}

// Water taken at N0, N1 and N2 (1, 2 and 4 m3/h), 7 in all; the profile is
// split at N1. The parts keep 2 at N1 once: 1 + 2 at the first part's
// nodes, 0 + 4 at the second's (where each part kept its own copy, 9).
// Whichever way the network sums, its outlet gathers 7 as before:
// - a sewer summed from N0 to N2: the first part 1, 1 + 2 = 3 at its end,
//   handed to the second part's N1, 0 + 3 = 3, and 3 + 4 = 7 at N2;
// - a water main summed from N2 back to N0: the second part 4 at N2, 4 + 0
//   = 4 at its N1, handed to the first part's N1, 2 + 4 = 6, and 6 + 1 = 7
//   at N0.
TEST_F(Profiles, SplitTakesTheWaterAtTheCutOnce) {
    for (const char type : {'k', 'w'}) {
        SCOPED_TRACE(type);
        model().profiles.clear();
        const uint16_t p = line("s", 1, {0, 10, 20});
        profile(p).networktype = type;
        profile(p).pl2r_wart = true;  // the flow runs from N0 to N2
        const double flows[] = {1, 2, 4};
        for (std::size_t i = 0; i < 3; ++i) {
            node(p, i).wez = "N" + std::to_string(i);
            node(p, i).flow = flows[i];
        }
        ASSERT_TRUE(profil_podziel(p, 1, false, true));
        // The first part keeps N1's 2 and the second part's copy of N1 takes 0, so the total stays
        // 7.
        EXPECT_EQ(node(0, 1).flow, 2);
        EXPECT_EQ(node(1, 0).flow, 0);
        double taken = 0;
        for (const odcinek& o : model().profiles)
            for (const wezel& w : o.nodes) taken += w.flow;
        EXPECT_EQ(taken, 7);
        przelicz_przeplywy();
        przelicz_przeplywy_tylko_suma(0);
        przelicz_przeplywy_tylko_suma(1);
        // A sewer sums to the second part's last node, a water main to the first part's first
        // node.
        const double outlet = type == 'k' ? node(1, 1).sflow : node(0, 0).sflow;
        EXPECT_EQ(outlet, 7);
    }
}

TEST_F(Profiles, SplitWithChainagesEnteredKeepsTheSegmentLengths) {
    set_modes(1, 3, 0);
    const uint16_t p = line("s", 1, {100, 110, 120, 123, 130});
    profile(p).stala_odleglosci = 1;
    model().current_profile = p;
    EXPECT_TRUE(profil_podziel(p, 2, true, true));
    // Entered chainages of the second part rebase to its start: 120, 123 and 130 become 0, 3 and
    // 10, with lengths 3 and 7; the first part's last section keeps 10.
    EXPECT_EQ(chainages(1), (std::vector<double>{0, 3, 10}));
    EXPECT_EQ(node(1, 0).dlug, 3);
    EXPECT_EQ(node(1, 1).dlug, 7);
    EXPECT_EQ(node(0, 1).dlug, 10);
}

TEST_F(Profiles, SplitAtTheEndsSplitsNothing) {
    const uint16_t p = line("s", 1, {0, 10, 20});
    // Index 0, the last index 2 and one past it, 3, all leave a single profile.
    for (int at : {0, 2, 3}) {
        EXPECT_FALSE(profil_podziel(p, at, true, true)) << at;
        EXPECT_EQ(model().profiles.size(), 1u) << at;
    }
}

// --- joining ---------------------------------------------------------------------

TEST_F(Profiles, JoinByNameSharesTheNodeAndMapsTheIds) {
    // The target ends and the source starts at a node named K, so they share it. The source's
    // other nodes take ids 3 and 4 after the target's largest, 2, and scratch records each move as
    // old=new, padded to five digits.
    const uint16_t t = line("target", 1, {0, 50});
    const uint16_t s = line("source", 2, {200, 230, 260});
    node(t, 1).wez = "K";
    node(s, 0).wez = "K";
    node(s, 0).dlug = 30;
    node(s, 0).spad = 1.5;
    node(s, 0).mat = "PVC";
    node(s, 0).fi = value_pair(160);
    node(s, 0).szer = value_pair(0.9);  // the trench of the section K -30 m-
    node(s, 0).dno = {99.5, 99.4};
    node(s, 0).kat = 15;
    node(t, 1).dno = {99.6, 99.6};
    node(t, 1).szer = value_pair(0.6);  // the target's end: no section
    kolizja bound, unbound;
    bound.node_id = 2;
    unbound.node_id = 9;
    // Each with a medium: an empty crossing is no record, and goes.
    bound.medium = unbound.medium = "gaz";
    profile(s).crossings = {bound, unbound};
    profile(s).tanks.resize(1);
    profile(s).tanks[0].adds.node_id = 3;
    set_sumps(std::vector<mat_studzienka>(1));
    change_sump(0, [&](mat_studzienka& s) {
        s.connections =
            "2|2\x1e"
            "1|1\x1e";
    });

    EXPECT_TRUE(profil_polacz(t, s, false, true));
    ASSERT_EQ(model().profiles.size(), 1u);
    EXPECT_EQ(ids(0), (std::vector<uint16_t>{1, 2, 3, 4}));
    EXPECT_EQ(model().scratch[0], "00001=00002");
    EXPECT_EQ(model().scratch[1], "00002=00003");
    // The joint takes the source's section values and its kat, and its bottom takes the target's
    // arriving half and the source's leaving half.
    const wezel& joint = node(0, 1);
    EXPECT_EQ(joint.dlug, 30);
    EXPECT_EQ(joint.spad, 1.5);
    EXPECT_EQ(joint.mat, "PVC");
    EXPECT_EQ(joint.fi, value_pair(160));
    EXPECT_EQ(joint.szer, value_pair(0.9));
    EXPECT_EQ(joint.dno, value_pair(99.6, 99.4));
    EXPECT_EQ(joint.kat, 15);
    // Chainages continue from the target's 50: 50 + 30 = 80, 80 + 30 = 110.
    EXPECT_EQ(chainages(0), (std::vector<double>{0, 50, 80, 110}));
    // Crossings follow their node's new id, 2 to 3, and one bound to an id the source lacks, 9, is
    // set to 0. The tank on id 3 moves to 4, and the sump record "2|2" becomes "1|3".
    ASSERT_EQ(profile(0).crossings.size(), 2u);
    EXPECT_EQ(profile(0).crossings[0].node_id, 3);
    EXPECT_EQ(profile(0).crossings[1].node_id, 0);
    EXPECT_EQ(profile(0).tanks[0].adds.node_id, 4);
    EXPECT_EQ(model().project.sumps[0].connections,
              "1|3\x1e"
              "1|1\x1e");  // the link follows its node
}

TEST_F(Profiles, JoinWithChainagesEnteredKeepsTheSegmentLengths) {
    set_modes(1, 3, 0);
    const uint16_t t = line("target", 1, {0, 50});
    const uint16_t s = line("source", 2, {200, 230, 265});
    for (uint16_t p : {t, s}) profile(p).stala_odleglosci = 1;
    node(t, 1).wez = "K";
    node(s, 0).wez = "K";
    // Entered chainages 200, 230 and 265 continue from 50 as 80 and 115, which keeps the lengths
    // 30 and 35.
    EXPECT_TRUE(profil_polacz(t, s, true, true));
    EXPECT_EQ(chainages(0), (std::vector<double>{0, 50, 80, 115}));
    EXPECT_EQ(node(0, 1).dlug, 30);
    EXPECT_EQ(node(0, 2).dlug, 35);
}

TEST_F(Profiles, JoinByPlanPositionOnlyAwayFromTheOrigin) {
    struct Case {
        double x, y;
        std::size_t nodes;
    };
    // A shared plan position joins the nodes (4 in all) only when both coordinates are nonzero;
    // with 0 in either, all three source nodes are appended (5). The source's node list ends empty
    // in each case.
    for (const Case c : {Case{100, 200, 4u}, Case{0, 0, 5u}, Case{100, 0, 5u}}) {
        model().profiles.clear();
        const uint16_t t = line("target", 1, {0, 50});
        const uint16_t s = line("source", 2, {0, 30, 60});
        node(t, 1).wsplx = node(s, 0).wsplx = c.x;
        node(t, 1).wsply = node(s, 0).wsply = c.y;
        EXPECT_TRUE(profil_polacz(t, s, false, false));
        EXPECT_EQ(profile(t).nodes.size(), c.nodes) << c.x << "," << c.y;
        EXPECT_TRUE(profile(s).nodes.empty());
    }
}

TEST_F(Profiles, JoinPastTheLastIdIsRefused) {
    const uint16_t t = line("target", 1, {0, 50});
    const uint16_t s = line("source", 2, {0, 30, 60});
    // Three more ids after 65533 would pass 65535, so the join is refused with a box naming that
    // limit, and nothing changes.
    node(t, 1).id = 65533;
    EXPECT_FALSE(profil_polacz(t, s, true, true));
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_NE(ui().boxes[0].text.find("65535"), std::string::npos);
    EXPECT_EQ(model().profiles.size(), 2u);
    EXPECT_EQ(profile(t).nodes.size(), 2u);

    node(t, 1).id = 65532;  // three new ids fit exactly
    EXPECT_TRUE(profil_polacz(t, s, false, true));
    EXPECT_EQ(profile(0).nodes.back().id, 65535);
}

TEST_F(Profiles, JoinShowsTheTargetAtItsNewIndex) {
    const uint16_t s = line("source", 1, {0, 10});
    line("other", 2, {0, 10});
    const uint16_t t = line("target", 3, {0, 20});
    // The source at index 0 comes before the target, so removing it shifts the target from 2 to 1,
    // and the current profile moves to it. With no shared node, the source's first node is
    // appended at the target's end chainage, 20.
    model().current_profile = s;
    EXPECT_TRUE(profil_polacz(t, s, true, true));
    EXPECT_EQ(names(), (std::vector<std::string>{"other", "target"}));
    EXPECT_EQ(model().current_profile, 1);
    EXPECT_TRUE(rec.called("tabs 1"));
    EXPECT_TRUE(rec.called("table 1"));  // the target, now current, was recalculated
    EXPECT_EQ(chainages(1), (std::vector<double>{0, 20, 20, 30}));
}

// --- node predicates, node insertion, annotation delete ---------------------------

TEST_F(Profiles, InnerNodeNames) {
    const uint16_t a = line("a", 1, {0, 10, 20});
    const uint16_t b = line("b", 2, {0, 10});
    node(a, 0).wez = "S1";
    node(a, 1).wez = "S2";
    node(a, 2).wez = "S3";
    node(b, 0).wez = "S4";
    node(b, 1).wez = "S5";
    // A name is inner when it belongs to a node between the ends of some profile; the empty name
    // is not.
    const std::pair<const char*, bool> cases[] = {
        {"S1", false}, {"S2", true}, {"S3", false}, {"S4", false}, {"", false}};
    for (const auto& [name, inner] : cases) EXPECT_EQ(czy_wezel_wewn(name), inner) << name;
    node(b, 1).wez = "S1";
    line("c", 3, {0, 10, 20});
    node(2, 1).wez = "S1";
    EXPECT_TRUE(czy_wezel_wewn("S1"));  // the first node's name is an inner node elsewhere
}

TEST_F(Profiles, SamePlanPosition) {
    const uint16_t a = line("a", 1, {0, 10});
    const uint16_t b = line("b", 2, {0, 10});
    struct Case {
        double ax, ay, bx, by;
        bool same;
    };
    // Positions match when x and y agree and neither is 0. A profile or node index with nothing at
    // it also gives false.
    const Case cases[] = {{5, 6, 5, 6, true}, {5, 6, 5, 7, false}, {0, 6, 0, 6, false}, {5, 0, 5, 0, false}};
    for (const Case& c : cases) {
        node(a, 1).wsplx = c.ax;
        node(a, 1).wsply = c.ay;
        node(b, 0).wsplx = c.bx;
        node(b, 0).wsply = c.by;
        EXPECT_EQ(czy_wezly_takie_same_wspl(a, b, 1, 0), c.same) << c.ax << " " << c.ay;
    }
    EXPECT_FALSE(czy_wezly_takie_same_wspl(a, 5, 1, 0));
    EXPECT_FALSE(czy_wezly_takie_same_wspl(a, b, 1, 2));
}

TEST_F(Profiles, InsertingANodeBeforeTheCurrentRow) {
    const uint16_t p = line("a", 1, {0, 10, 20});
    node(p, 2).id = 7;
    model().current_profile = p;
    rec.row = 1;
    // Inserts before the current row and returns the new row. The new node takes the largest id
    // plus one, 7 + 1 = 8, and appending gives index 4 with id 9.
    EXPECT_EQ(wstaw(false), 1);
    EXPECT_EQ(ids(p), (std::vector<uint16_t>{1, 8, 2, 7}));
    EXPECT_EQ(rec.calls.front(), "finish edit");  // the open cell edit is stored first
    EXPECT_TRUE(rec.called("colours"));
    EXPECT_EQ(wstaw(true), 4);
    EXPECT_EQ(profile(p).nodes.back().id, 9);

    const uint16_t empty = add_profile("empty", 2);
    model().current_profile = empty;
    // On an empty profile, row 5 is ignored and the node goes in at 0 with id 1.
    rec.row = 5;
    EXPECT_EQ(wstaw(false), 0);
    EXPECT_EQ(ids(empty), (std::vector<uint16_t>{1}));
}

TEST_F(Profiles, SilentAnnotationDelete) {
    const uint16_t p = line("a", 1, {0, 10});
    profile(p).casings.resize(3);
    for (int i = 0; i < 3; ++i) profile(p).casings[static_cast<std::size_t>(i)].description = std::to_string(i);
    // Removes casing 1 with no box; index 5, past the end, changes nothing.
    usun_adnotacje(annotation_kind::casing, p, 1);
    usun_adnotacje(annotation_kind::casing, p, 5);
    ASSERT_EQ(profile(p).casings.size(), 2u);
    EXPECT_EQ(profile(p).casings[1].description, "2");
    EXPECT_TRUE(ui().boxes.empty());
}

}  // namespace
