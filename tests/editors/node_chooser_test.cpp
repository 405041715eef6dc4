// The node chooser driven as a user drives it from its three openers: the
// main window's "Wklej z..." copying a node (into a new node or not), the
// crossing editor's link (own profile, another profile with its question
// and mirror crossing, preselection, a distance that does not convert) and
// the sump list's connection (a node without object, one with another
// object, one with another sump: the OK/Cancel question).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editors/editor_fixture.h"
#include "forms/kolizje.h"
#include "forms/kopiuj.h"
#include "forms/studzienki.h"
#include "model/sumps.h"
#include "platform/cp1250.h"
#include "platform/input.h"
#include "platform/named_bytes.h"
#include "platform/sysutils.h"
#include "support/sump_edits.h"

namespace {

class NodeChooser : public EditorTest {
protected:
    // "P1" (id 1): nodes W1..W3 at 0, 50, 100; "P2" (id 7): nodes W1..W2 at 0
    // and 80 (ids 1, 2), bottoms 99.
    NodeChooser() {
        profile("P1", 1, {0, 50, 100});
        profile("P2", 7, {0, 80}, 99);
        // The comment marks P2's second node, so a copied node can be recognised by it.
        model().profiles[1].nodes[1].kom = "koniec";
        show(0);
    }

    static Ttcopy& c() { return *tcopy; }
    // Inside the chooser: profile `p` chosen, node `n` chosen.
    static void pick(int p, int n) {
        user::choose(c().lb_ProfileList, p);
        user::choose(c().lb_NodeList, n);
    }
    // The chooser's responder runs `play`; true when it showed.
    bool on_chooser(const std::function<void()>& play) {
        // The flag lives in a shared pointer: the responder holds one copy and shown_ another, so
        // chooser_shown can still read it after the modal has run.
        auto shown = std::make_shared<bool>(false);
        ui().on_modal("Ttcopy", [shown, play](TForm&) {
            *shown = true;
            play();
        });
        shown_ = shown;
        return true;
    }
    // False before on_chooser was ever called, since shown_ is then null, and false when the
    // chooser never opened.
    bool chooser_shown() const { return shown_ && *shown_; }
    static std::vector<kolizja>& crossings(uint16_t p) { return model().profiles[p].crossings; }
    // A gas crossing at node `node_id`, `distance` along, with its other fields first cleared by
    // czysty_wpis. The link tests check that distance coming back: the 5 of crossing_at(1, 5)
    // becomes the mirror's twin_distance 5.0.
    static kolizja crossing_at(uint16_t node_id, double distance) {
        kolizja k;
        Ttkolizje::czysty_wpis(k);
        k.medium = "gaz";
        k.node_id = node_id;
        k.distance = distance;
        k.ordinate = 99;
        k.diameter = 100;
        return k;
    }

private:
    std::shared_ptr<bool> shown_;
};

TEST_F(NodeChooser, CopyModeCopiesThePickedNodeOverTheCurrentOneOrIntoANewNode) {
    struct Case {
        bool new_node;
        std::size_t nodes;  // of P1 afterwards
        int copied_to;      // the node that took the data
    };
    // Both rounds put the copy at index 1. Pasted over W2, P1 keeps three nodes and W2's id.
    // Pasted into a new node, P1 has four nodes, the new one ahead of W2, so W3 stays last.
    for (const Case t : {Case{false, 3, 1}, Case{true, 4, 1}}) {
        SCOPED_TRACE(t.new_node);
        // Each round rebuilds P2 and cuts P1 back to three nodes, since the new-node round leaves
        // a fourth node behind.
        model().profiles.resize(1);
        model().profiles[0].nodes.resize(3);
        profile("P2", 7, {0, 80}, 99);
        model().profiles[1].nodes[1].kom = "koniec";
        show(0);
        // Grid row 3 shows the second node, W2, which is the nodes[1] read just below.
        Form1->sg1->FocusCell(Form1->sg1->Col(), 3, true);  // node W2
        const uint16_t own_id = current().nodes[1].id;
        bool visible_check = false, visible_distance = true;
        on_chooser([&] {
            visible_check = c().cb_Copy2NewNode->Visible();
            visible_distance = c().e_DistanceToCrossing->Visible();
            EXPECT_EQ(c().lb_ProfileList->ItemIndex(), 0);
            pick(1, 1);
            // A click flips the box, so it is clicked only when its state differs from the
            // round's.
            if (c().cb_Copy2NewNode->Checked() != t.new_node) user::click(c().cb_Copy2NewNode);
            user::click(c().sb_OK);
        });
        Form1->a_NodePasteFrom->Execute();
        EXPECT_TRUE(chooser_shown());
        EXPECT_TRUE(visible_check);
        EXPECT_FALSE(visible_distance);
        ASSERT_EQ(current().nodes.size(), t.nodes);
        const wezel& w = current().nodes[static_cast<std::size_t>(t.copied_to)];
        EXPECT_EQ(w.kom, "koniec");
        EXPECT_DOUBLE_EQ(w.dno.s1, model().profiles[1].nodes[1].dno.s1);
        // The pasted node keeps its id; a new node has its own.
        EXPECT_EQ(w.id == own_id, !t.new_node);
        EXPECT_EQ(current().nodes.back().wez, "W3");
    }
}

TEST_F(NodeChooser, TheDistanceBoxDropsTheMinusSignAndTakesEitherSeparator) {
    std::string typed;
    // Each link test puts one crossing in P1, at node 1 and 5 along; Ctrl+L on the crossing grid
    // then opens the chooser for it.
    crossings(0) = {crossing_at(1, 5)};
    open(Form1->a_Crossing, "Ttkolizje", [&] {
        on_chooser([&] {
            user::set_text(c().e_DistanceToCrossing, "");
            // The minus sign and the letter are refused as they are typed, leaving 1.5. The box is
            // emptied first because it opens holding 0.
            user::type(c().e_DistanceToCrossing, "-1.5x");
            typed = c().e_DistanceToCrossing->Text();
        });
        user::focus(tkolizje->sag);
        user::key('L', ssCtrl);
    });
    EXPECT_EQ(typed, "1.5");
}

TEST_F(NodeChooser, LinkingAttachesToItsOwnProfileOrLinksAnotherWithOneQuestion) {
    struct Case {
        const char* name;
        int profile;
        int node;
        const char* distance;
        int answer;           // 0: no question expected
        bool mirror_present;  // P2 already holds the matching crossing
    };
    // Choosing P2's second list entry gives node id 2 and the distance typed. In the last case P2
    // already holds a crossing at node 2 and 2.25, so no question is asked and nothing is added.
    // An answer of 0 queues no reply.
    const Case cases[] = {
        {"own profile", 0, 2, "3.5", 0, false},
        {"other profile, yes", 1, 1, "2.25", IDYES, false},
        {"other profile, no", 1, 1, "2.25", IDNO, false},
        {"other profile, mirror there", 1, 1, "2.25", 0, true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        crossings(0) = {crossing_at(1, 5)};
        crossings(1).clear();
        if (t.mirror_present) crossings(1) = {crossing_at(2, 2.25)};
        // Boxes pile up over the rounds, so only the boxes shown after this count are checked.
        const std::size_t boxes = ui().boxes.size();
        if (t.answer) ui().answer(t.answer);
        open(Form1->a_Crossing, "Ttkolizje", [&] {
            on_chooser([&] {
                EXPECT_FALSE(c().cb_Copy2NewNode->Visible());
                EXPECT_TRUE(c().e_DistanceToCrossing->Visible());
                // An unlinked crossing opens the chooser with the distance 0.
                EXPECT_EQ(c().e_DistanceToCrossing->Text(), "0");
                pick(t.profile, t.node);
                user::set_text(c().e_DistanceToCrossing, t.distance);
                user::click(c().sb_OK);
            });
            user::focus(tkolizje->sag);
            user::key('L', ssCtrl);
        });
        ASSERT_TRUE(chooser_shown());
        const kolizja& k = crossings(0)[0];
        EXPECT_EQ(ui().boxes.size() - boxes, t.answer ? 1u : 0u);
        if (t.profile == 0) {
            // The own profile's third entry is W3, id 3. A link inside one profile leaves
            // twin_profile_id at 0 and P2 untouched.
            EXPECT_EQ(k.node_id, 3);
            EXPECT_DOUBLE_EQ(k.distance, 3.5);
            EXPECT_EQ(k.twin_profile_id, 0);
            EXPECT_TRUE(crossings(1).empty());
            continue;
        }
        EXPECT_EQ(k.node_id, 1);
        EXPECT_EQ(k.twin_profile_id, 7);
        EXPECT_EQ(k.twin_node_id, 2);
        EXPECT_DOUBLE_EQ(k.twin_distance, 2.25);
        // Yes adds the mirror to P2 at node 2 and 2.25, pointing back to P1 (id 1), node 1, at the
        // first crossing's 5, with a blank medium and angle 0.
        if (t.answer == IDYES) {
            EXPECT_EQ(ui().boxes.back().text, "Czy dodać połączoną kolizję również w profilu: \"P2\"?"_cp);
            EXPECT_EQ(ui().boxes.back().buttons(), static_cast<unsigned>(MB_YESNO));
            ASSERT_EQ(crossings(1).size(), 1u);
            const kolizja& m = crossings(1)[0];
            EXPECT_EQ(m.medium, " ");
            EXPECT_DOUBLE_EQ(m.angle, 0.0);
            EXPECT_EQ(m.node_id, 2);
            EXPECT_DOUBLE_EQ(m.distance, 2.25);
            EXPECT_EQ(m.twin_profile_id, 1);
            EXPECT_EQ(m.twin_node_id, 1);
            EXPECT_DOUBLE_EQ(m.twin_distance, 5.0);
        } else {
            EXPECT_EQ(crossings(1).size(), t.mirror_present ? 1u : 0u);
        }
    }
}

// The stored link, profile id 7 and node id 2, preselects P2 at list index 1 and its second node
// at index 1, and its distance 1.5 fills the box. P2 already holds the matching crossing, so OK
// asks nothing and adds nothing.
TEST_F(NodeChooser, ALinkedCrossingIsPreselectedAndASecondLinkAsksNothing) {
    crossings(0) = {crossing_at(1, 5)};
    crossings(0)[0].twin_profile_id = 7;
    crossings(0)[0].twin_node_id = 2;
    crossings(0)[0].twin_distance = 1.5;
    crossings(1) = {crossing_at(2, 1.5)};
    int profile = -1, node = -1;
    std::string distance;
    open(Form1->a_Crossing, "Ttkolizje", [&] {
        on_chooser([&] {
            profile = c().lb_ProfileList->ItemIndex();
            node = c().lb_NodeList->ItemIndex();
            distance = c().e_DistanceToCrossing->Text();
            user::click(c().sb_OK);
        });
        user::focus(tkolizje->sag);
        user::key('L', ssCtrl);
    });
    EXPECT_EQ(profile, 1);
    EXPECT_EQ(node, 1);
    EXPECT_EQ(distance, "1.5");
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_EQ(crossings(1).size(), 1u);
}

// A lone comma does not convert. A box quotes it, the dialog stays open with ModalResult mrNone,
// and the crossing keeps node 1 and no link.
TEST_F(NodeChooser, ADistanceThatDoesNotConvertChangesNothingAndKeepsTheDialog) {
    crossings(0) = {crossing_at(1, 5)};
    bool still_open = false;
    open(Form1->a_Crossing, "Ttkolizje", [&] {
        on_chooser([&] {
            pick(1, 1);
            user::set_text(c().e_DistanceToCrossing, ",");
            user::click(c().sb_OK);
            still_open = c().ModalResult() == mrNone;
        });
        user::focus(tkolizje->sag);
        user::key('L', ssCtrl);
    });
    EXPECT_TRUE(still_open);
    ASSERT_FALSE(ui().boxes.empty());
    EXPECT_NE(ui().boxes.back().text.find("','"), std::string::npos) << ui().boxes.back().text;
    EXPECT_EQ(crossings(0)[0].twin_profile_id, 0);
    EXPECT_EQ(crossings(0)[0].node_id, 1);
    EXPECT_TRUE(crossings(1).empty());
}

// The sump list's "Podłącz do węzła" with the list's first sump selected.
class SumpConnection : public NodeChooser {
protected:
    // The sump list is opened through a_Sumps. Inside it the first sump is chosen, and the connect
    // button opens the chooser, whose responder picks the node. Both responders capture the
    // arguments by reference and run before Execute returns.
    void connect(int profile, int node, const std::function<void()>& before_ok = {}) {
        ui().on_modal("TtSumps", [&](TForm&) {
            user::choose(tSumps->lb_sumps, 0);
            on_chooser([&] {
                EXPECT_FALSE(c().cb_Copy2NewNode->Visible());
                EXPECT_FALSE(c().e_DistanceToCrossing->Visible());
                pick(profile, node);
                if (before_ok) before_ok();
                user::click(c().sb_OK);
            });
            user::click(tSumps->tb_ConnectToNode);
        });
        Form1->a_Sumps->Execute();
        ASSERT_TRUE(chooser_shown());
    }
    // A sump with only its name and a diameter of 1000 set.
    static mat_studzienka sump(const std::string& name) {
        mat_studzienka s;
        s.main.name = name;
        s.diameter = 1000;
        return s;
    }
};

TEST_F(SumpConnection, ANodeTakesTheSumpOneWholeLinkAndItsNameAndKeepsAnotherObject) {
    struct Case {
        const char* object;
        const char* expected_object;
    };
    // A node with no object becomes a sump. A node holding zasuwa keeps its object, yet the sump
    // still links to it.
    for (const Case t : {Case{"", "sump"}, Case{"zasuwa", "zasuwa"}}) {
        SCOPED_TRACE(t.object);
        set_sumps({sump("S1")});
        // The sump starts linked to P1's first node. Connecting replaces that whole link with P2
        // (id 7), node id 2, and no box is shown.
        change_sump(0, [](mat_studzienka& s) { s.connections = "1|1" + std::string(1, link_end); });
        model().profiles[1].nodes[1].obiekt = t.object;
        connect(1, 1);
        const mat_studzienka& s = model().project.sumps[0];
        EXPECT_EQ(model().profiles[1].nodes[1].obiekt, t.expected_object);
        EXPECT_EQ(s.adds.node_name, "W2");
        EXPECT_EQ(s.connections, "7|2" + std::string(1, link_end));
        EXPECT_TRUE(ui().boxes.empty());
    }
}

TEST_F(SumpConnection, ANodeWithAnotherSumpAsksAndOkLeavesTheOtherUnconnected) {
    for (const int answer : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(answer);
        // Boxes are cleared each round, since exactly one question is counted below.
        ui().boxes.clear();
        set_sumps({sump("S1"), sump("S2")});
        // S2 already sits on P2's W2, which makes the chooser ask OK/Cancel.
        change_sump(1, [](mat_studzienka& s) {
            s.adds.node_name = "W2";
            s.connections = "7|2" + std::string(1, link_end);
        });
        model().profiles[1].nodes[1].obiekt = "sump";
        ui().answer(answer);
        connect(1, 1);
        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_EQ(ui().boxes[0].text, "Wybrany węzeł ma już przypisaną studzienkę. Odłączyć ją i dołączyć bieżącą?"_cp);
        EXPECT_EQ(ui().boxes[0].buttons(), static_cast<unsigned>(MB_OKCANCEL));
        const auto& sumps = model().project.sumps;
        // OK moves the node to S1 and empties S2's name and link. Cancel leaves S1 unconnected and
        // S2 on W2.
        if (answer == IDOK) {
            EXPECT_EQ(sumps[0].adds.node_name, "W2");
            EXPECT_TRUE(sumps[1].adds.node_name.empty());
            EXPECT_TRUE(sumps[1].connections.empty());
        } else {
            EXPECT_TRUE(sumps[0].adds.node_name.empty());
            EXPECT_EQ(sumps[1].adds.node_name, "W2");
        }
    }
}

}  // namespace
