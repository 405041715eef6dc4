// The project sump list driven as a user drives it: the filters (as a
// table of cases), the items drawn through the label template, the
// commands (add from the library, edit in the object editor, duplicate,
// delete, disconnect), the reorder by dragging, the list's copy, the keys
// that belong to the list only while it has the focus, and the edit while
// the drawing preview shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editors/editor_fixture.h"
#include "forms/ed_obiekt.h"
#include "forms/objects.h"
#include "forms/studzienki.h"
#include "model/sumps.h"
#include "platform/cp1250.h"
#include "platform/graphics.h"
#include "files/language.h"
#include "model/messages.h"
#include "platform/input.h"
#include "platform/named_bytes.h"
#include "platform/sysutils.h"
#include "support/sump_edits.h"

namespace {

// Drives the project sump list window through its modal handler. Each test builds profile P1,
// shows it, sets the project's sumps, and opens the list with show_list. While the window shows,
// the callback acts as the user; afterwards the test checks the list, the project model and any
// message boxes. sump builds a bare record from a name, a diameter and an optional node name.
// listed maps the shown items back to project names in list order, while project_names reads the
// model in its own order. results writes a bottom and inlet ordinates into one sump, which gives
// the connection and backdrop filters data to work on.
mat_studzienka sump(const std::string& name, uint16_t diameter, const std::string& node = {}) {
    mat_studzienka s;
    s.main.name = name;
    s.diameter = diameter;
    s.adds.node_name = node;
    return s;
}

// Every test here first builds profile P1 and shows it with show(0), so the list always opens over
// a project with one profile.
class SumpList : public EditorTest {
protected:
    // Reads the global form tSumps; the tests query it from inside show_list's callback while the
    // window is open.
    static TtSumps& l() { return *tSumps; }
    // Shows the list; `play` runs while it shows.
    void show_list(const std::function<void()>& play) {
        bool shown = false;
        // The handler is registered before Execute opens the window. shown proves that the window
        // really opened and play ran, so a test whose callback never ran fails rather than passing
        // with no checks.
        ui().on_modal("TtSumps", [&](TForm&) {
            shown = true;
            play();
        });
        Form1->a_Sumps->Execute();
        ASSERT_TRUE(shown);
    }
    // The names of the listed sumps, in list order.
    static std::vector<std::string> listed() {
        std::vector<std::string> out;
        for (int i = 0; i < l().lb_sumps->Items().Count(); ++i)
            out.push_back(model().project.sumps[static_cast<std::size_t>(l().item_sump(i))].main.name);
        return out;
    }
    static std::vector<std::string> project_names() {
        std::vector<std::string> out;
        for (const mat_studzienka& s : model().project.sumps) out.push_back(s.main.name);
        return out;
    }
    // The computed results a showing would give, set inside the list.
    static void results(std::size_t i, int32_t bottom, const std::string& inlets) {
        // The write goes through the model's update_results. The filter cases call this inside
        // play, so the connection and backdrop filters see these bottoms and inlets.
        model().project.sumps.update_results(i, [&](mat_studzienka& s) {
            s.bottom = bottom;
            s.inlet_ordinates = inlets;
        });
    }
};

TEST_F(SumpList, AProjectWithoutSumpsShowsAnEmptyListAndDisabledCommands) {
    profile("P1", 1, {0, 10});
    show(0);
    show_list([] {
        // A click on an empty list selects nothing. The status panel then reads 0/0, and each
        // command that needs a chosen sump stays off.
        user::click(l().lb_sumps);
        EXPECT_EQ(l().lb_sumps->Items().Count(), 0);
        EXPECT_EQ(l().sb_Status->Panels(0)->Text(), "0/0");
        for (TAction* a : {l().a_Edit, l().a_Delete, l().a_Duplicate, l().a_ConnectToNode, l().a_UnconnectFromNode})
            EXPECT_FALSE(a->Enabled()) << a->Name();
        EXPECT_TRUE(l().a_Add->Enabled());
    });
}

TEST_F(SumpList, TheFiltersShowWhatTheyAskFor) {
    profile("P1", 1, {0, 10});
    show(0);
    // An inlet-ordinate string is a run of items, each ended by list_separator, so end closes
    // every item, the last one too.
    const std::string end(1, list_separator);
    // A's node S12 and B's s12 differ only in case. Searching the node name for S1 shows only A,
    // so that search keeps case, while the name and material searches below ignore it.
    set_sumps({sump("A", 1000, "S12"), sump("B", 1200, "s12"), sump("C", 1000), sump("Duża"_cp, 1500)});
    change_sump(0, [](mat_studzienka& s) { s.adds.material = "Beton"; });
    change_sump(3, [](mat_studzienka& s) { s.adds.description = "Kręgi"_cp; });
    // Each case sets at most one box, named as a pointer to a TtSumps member or nullptr for none,
    // plus a connection choice. It lists what should stay visible.
    struct Case {
        const char* name;
        TEdit* TtSumps::*box;
        const char* text;
        int show;  // the radio group's item
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"nothing", nullptr, "", 0, {"A", "B", "C", "Duża"_cp}},
        {"from 1.0", &TtSumps::e_ShowDiameterFrom, "1", 0, {"B", "Duża"_cp}},
        {"to 1.2", &TtSumps::e_ShowDiameterTo, "1.2", 0, {"A", "C"}},
        {"a lone comma", &TtSumps::e_ShowDiameterTo, ",", 0, {"A", "B", "C", "Duża"_cp}},
        {"backdrop 0.5", &TtSumps::e_ShowBackdropBiggerThan, "0.5", 0, {"A"}},
        {"node name S1", &TtSumps::e_SearchNodeName, "S1", 0, {"A"}},
        {"name or description", &TtSumps::e_SearchName, "kRĘ"_cp, 0, {"Duża"_cp}},
        {"material", &TtSumps::e_SearchMaterial, "BET", 0, {"A"}},
        {"connected", nullptr, "", 1, {"A", "B"}},
        {"not connected", nullptr, "", 2, {"C", "Duża"_cp}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        std::vector<std::string> shown;
        show_list([&] {
            // A bottom 0.6 m and one 0.5 m under their highest inlet; C and
            // the large one have no inlets, and are not connected.
            results(0, 98000, "98.6000" + end + "98.2000" + end);
            results(1, 98000, "98.5000" + end);
            // The boxes keep what was typed at the last showing.
            for (TEdit* e : {l().e_ShowDiameterFrom, l().e_ShowDiameterTo, l().e_ShowBackdropBiggerThan,
                             l().e_SearchName, l().e_SearchMaterial, l().e_SearchNodeName})
                user::set_text(e, "");
            user::choose(l().rg_ShowConnected, t.show);
            if (t.box) {
                // The box gets the focus before the typing, as a user clicks into it first.
                user::focus(l().*t.box);
                user::type(l().*t.box, t.text);
            }
            shown = listed();
        });
        EXPECT_EQ(shown, t.expected);
    }
}

TEST_F(SumpList, ItemsAreDrawnThroughTheTemplateUnconnectedOnYellow) {
    profile("P1", 1, {0, 10});
    show(0);
    set_sumps({sump("S-1", 1000, "W9"), sump("S-2", 1200)});
    std::vector<RecordingCanvas::Op> ops[2];
    show_list([&] {
        results(0, 98000, "");
        // The template's two placeholders take the name and the diameter, so 1000 is drawn as 1
        // and 1200 as 1.2.
        user::set_text(l().cb_Template, "@_ts_nazwa fi @_ts_srednica");
        RecordingCanvas canvas;
        // A recording canvas captures the fill and text calls. It is detached again before the
        // window closes.
        l().lb_sumps->set_canvas(&canvas);
        for (int i = 0; i < 2; ++i) {
            canvas.ops.clear();
            // OnDrawItem is called directly with each item's own rectangle. ops is cleared between
            // the calls, so each vector holds the drawing of one item only.
            l().lb_sumps->OnDrawItem(l().lb_sumps, i, l().lb_sumps->ItemRect(i), 0);
            ops[i] = canvas.ops;
        }
        l().lb_sumps->set_canvas(nullptr);
    });
    // Returns the first text op, or an empty op when none was drawn, so the checks fail instead of
    // reading past the end.
    auto text_of = [](const std::vector<RecordingCanvas::Op>& o) {
        for (const auto& op : o)
            if (op.kind == "text") return op;
        return RecordingCanvas::Op{};
    };
    ASSERT_FALSE(ops[0].empty());
    EXPECT_EQ(ops[0].front().kind, "fill");
    EXPECT_EQ(ops[0].front().brush.Color, clWhite);
    EXPECT_EQ(text_of(ops[0]).text, "S-1 fi 1");
    EXPECT_EQ(text_of(ops[0]).font.Color, clBlack);
    ASSERT_FALSE(ops[1].empty());
    // 0x00FFFF is yellow in TColor's blue-green-red order. S-2 has no node, so it is marked as
    // unconnected both by this colour and by the prefix.
    EXPECT_EQ(ops[1].front().brush.Color, TColor(0x00FFFF));
    EXPECT_EQ(text_of(ops[1]).text, "[Niepodłączona] S-2 fi 1.2"_cp);
    ASSERT_EQ(text_of(ops[1]).args.size(), 2u);
    EXPECT_EQ(text_of(ops[1]).args[0], 3);
}

// The label template the window starts with is in the language in use
// while the user keeps it; one the user typed stays through a switch.
TEST_F(SumpList, TheBuiltInLabelTemplateFollowsTheLanguage) {
    profile("P1", 1, {0, 10});
    show(0);
    set_sumps({sump("S-1", 1200, "W9")});
    // The global language path is saved and restored, so the last showing runs in the language the
    // test began with.
    const std::string kept = language_file;
    std::string polish, english, own;
    show_list([&] { polish = l().item_label(0); });
    language_file = language_file_of("english");
    show_list([&] { english = l().item_label(0); });
    // Typed while English is in use. The showing after the switch back still uses it, which gives
    // own as the bare name.
    show_list([&] { user::set_text(l().cb_Template, "@_ts_nazwa"); });
    language_file = kept;
    show_list([&] { own = l().item_label(0); });
    EXPECT_EQ(polish, "[W9] fi 1.2 m, S-1");
    EXPECT_EQ(english, "[W9] dia. 1.2 m, S-1");
    EXPECT_EQ(own, "S-1");
}

TEST_F(SumpList, DraggingTheThirdOntoTheFirstPutsItFirst) {
    profile("P1", 1, {0, 10});
    show(0);
    set_sumps({sump("A", 1000), sump("B", 1000), sump("C", 1000), sump("D", 1000)});
    show_list([] {
        // Dragging item 2 onto item 0 puts C first and shifts A and B down by one.
        EXPECT_TRUE(user::drag_item(l().lb_sumps, 2, 0));
        EXPECT_EQ(listed(), (std::vector<std::string>{"C", "A", "B", "D"}));
        // Onto itself, nothing happens; from the first onto the last, it goes last.
        user::drag_item(l().lb_sumps, 1, 1);
        // C, now first, is dropped on the last place, giving A, B, D, C. The project itself holds
        // that order once the window closes.
        EXPECT_TRUE(user::drag_item(l().lb_sumps, 0, 3));
    });
    EXPECT_EQ(project_names(), (std::vector<std::string>{"A", "B", "D", "C"}));
    EXPECT_TRUE(model().project_modified);
}

TEST_F(SumpList, ADuplicateIsUnconnectedAndListedEvenWhenAFilterHidesIt) {
    profile("P1", 1, {0, 10});
    show(0);
    set_sumps({sump("A", 1000, "W1"), sump("B", 1200)});
    // A gets a connection string, so the copy's empty connections show that they are not carried
    // over.
    change_sump(0, [](mat_studzienka& s) { s.connections = "1|1" + std::string(1, list_separator); });
    show_list([] {
        // The search leaves only A. The copy has no node name, so this filter would hide it, yet
        // it is still listed.
        user::type(l().e_SearchNodeName, "W1");
        ASSERT_EQ(listed(), std::vector<std::string>{"A"});
        user::focus(l().lb_sumps);
        // Ctrl+D acts on A, the one shown item. The copy is appended as project sump 2.
        user::key('D', ssCtrl);
        EXPECT_EQ(listed(), (std::vector<std::string>{"A", "A"}));
    });
    ASSERT_EQ(model().project.sumps.size(), 3u);
    const mat_studzienka& copy = model().project.sumps[2];
    EXPECT_EQ(copy.main.name, "A");
    EXPECT_TRUE(copy.adds.node_name.empty());
    EXPECT_TRUE(copy.connections.empty());
    // The copy's bottom goes back to not computed, like that of any sump without a node.
    EXPECT_EQ(copy.bottom, bottom_not_computed);
}

TEST_F(SumpList, DeleteAndCtrlCActOnTheListOnlyWhileItHasTheFocus) {
    profile("P1", 1, {0, 10});
    show(0);
    set_sumps({sump("S1", 1000), sump("S2", 1000)});
    std::string box;
    show_list([&] {
        user::set_text(l().cb_Template, "@_ts_nazwa");
        user::focus(l().e_SearchName);
        user::type(l().e_SearchName, "s");
        // Home and then Delete remove the s from the search box, so the key edits the box and no
        // sump is deleted.
        user::key(VK_HOME);
        user::key(VK_DELETE);
        box = l().e_SearchName->Text();
        ui().set_clipboard_text("kept");
        // Ctrl+C in the box leaves the clipboard as it was set just before.
        user::key('C', ssCtrl);
        EXPECT_EQ(model().project.sumps.size(), 2u);
        EXPECT_EQ(*ui().clipboard_text(), "kept");
        user::focus(l().lb_sumps);
        user::key('C', ssCtrl);
        // Each label is preceded by CRLF, so two items give a leading line break and no trailing
        // one.
        EXPECT_EQ(*ui().clipboard_text(), "\r\nS1\r\nS2");
        // No profile uses them: deleted without a question; the item
        // before the old place is selected.
        user::choose(l().lb_sumps, 1);
        user::key(VK_DELETE);
        EXPECT_EQ(listed(), std::vector<std::string>{"S1"});
        EXPECT_EQ(l().lb_sumps->ItemIndex(), 0);
        // A search that matches nothing empties the list, and the copy is then the empty string.
        user::type(l().e_SearchName, "zzz");
        user::focus(l().lb_sumps);
        user::key('C', ssCtrl);
        EXPECT_EQ(*ui().clipboard_text(), "");
    });
    EXPECT_EQ(box, "");
    // No message box was raised: neither key press in the box nor the delete of an unused sump
    // asked anything.
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_EQ(project_names(), std::vector<std::string>{"S1"});
}

TEST_F(SumpList, ASumpThatProfilesUseIsDeletedOnlyAfterYes) {
    profile("P1", 1, {0, 10});
    // Profile node 1 is marked as a sump at W2, S1's node name, so the profile uses S1.
    current().nodes[1].obiekt = "sump";
    current().nodes[1].wez = "W2";
    show(0);
    // One pass per answer, each on a fresh S1: No keeps the sump, Yes deletes it, and each pass
    // asks once.
    for (const int answer : {IDNO, IDYES}) {
        set_sumps({sump("S1", 1000, "W2")});
        ui().answer(answer);
        show_list([] {
            user::focus(l().lb_sumps);
            user::key(VK_DELETE);
        });
        EXPECT_EQ(model().project.sumps.size(), answer == IDYES ? 0u : 1u);
    }
    ASSERT_EQ(ui().boxes.size(), 2u);
    // rfind at position 0 checks only that the message starts with the question.
    EXPECT_EQ(ui().boxes[0].text.rfind("Na pewno usunąć studzienkę?"_cp, 0), 0u);
}

TEST_F(SumpList, ShowingComputesTheSumpsFromTheirNodesAndDisconnectClearsThem) {
    profile("P1", 1, {0, 10});
    current().nodes[1].obiekt = "sump";
    current().nodes[1].wez = "W2";
    show(0);
    set_sumps({sump("S1", 1000, "W2")});
    bool was_connected = false, can_disconnect = false;
    show_list([&] {
        // Read on entry: the showing itself computed S1's bottom from node W2.
        was_connected = model().project.sumps[0].bottom != bottom_not_computed;
        can_disconnect = l().a_UnconnectFromNode->Enabled();
        user::focus(l().lb_sumps);
        // With the list focused, Ctrl+Shift+J disconnects the sump, and the disconnect command
        // turns off at once.
        user::key('J', ssCtrl | ssShift);
        EXPECT_FALSE(l().a_UnconnectFromNode->Enabled());
    });
    EXPECT_TRUE(was_connected);
    EXPECT_TRUE(can_disconnect);
    EXPECT_TRUE(model().project.sumps[0].adds.node_name.empty());
    EXPECT_EQ(model().project.sumps[0].bottom, bottom_not_computed);
    // Disconnecting clears only the sump's side; the profile node keeps its sump mark.
    EXPECT_EQ(current().nodes[1].obiekt, "sump");
}

TEST_F(SumpList, EditOpensTheObjectEditorOnThatSumpOnly) {
    profile("P1", 1, {0, 10});
    // Node 0 holds another kind of object, which the edit must leave as it is.
    current().nodes[0].obiekt = "osadnik";
    show(0);
    set_sumps({sump("S1", 1000), sump("S2", 1200)});
    int index = -1, mode = -1;
    std::string kind;
    const node_list nodes = current().nodes;
    show_list([&] {
        // The object editor reports the sump index in l_ObjectKind's Tag, its mode in the form's
        // Tag and the kind in the label's hint. OK then closes it with nothing changed.
        ui().on_modal("TtObjectProp", [&](TForm&) {
            index = tObjectProp->l_ObjectKind->Tag;
            mode = tObjectProp->Tag;
            kind = tObjectProp->l_ObjectKind->Hint();
            user::click(tObjectProp->b_OK);
        });
        user::choose(l().lb_sumps, 1);
        // A double click on the chosen item opens the edit.
        user::double_click(l().lb_sumps);
    });
    EXPECT_EQ(index, 1);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(kind, "sump");
    EXPECT_EQ(project_names(), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_EQ(model().project.sumps[1].diameter, 1200);
    // Editing a sump adds no profile node and no tank.
    ASSERT_EQ(current().nodes.size(), nodes.size());
    EXPECT_EQ(current().nodes[0].obiekt, "osadnik");
    EXPECT_TRUE(current().tanks.empty());
}

TEST_F(SumpList, EditWhileThePreviewShowsShowsTheSumpSheetOrSaysItCannot) {
    profile("P1", 1, {0, 10});
    current().nodes[1].obiekt = "sump";
    current().nodes[1].wez = "W2";
    show(0);
    set_sumps({sump("S1", 1000), sump("S2", 1000, "W2")});
    // With the drawing preview page active, F3 previews the sump instead of opening the object
    // editor.
    Form1->PageControl1->SetActivePage(Form1->ts_DrawingPreview);
    bool open_after_first = false;
    show_list([&] {
        user::choose(l().lb_sumps, 0);
        user::key(VK_F3);
        // S1 has no node, so a message is shown and the list stays open, its modal result still
        // mrNone.
        open_after_first = l().ModalResult() == mrNone;
        user::choose(l().lb_sumps, 1);
        user::key(VK_F3);
    });
    EXPECT_TRUE(open_after_first);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Opcja niedostępna dla niepodłączonych studzienek."_cp);
    // S2 at W2 is previewed, which sets the toolbar button's Tag and presses it down.
    EXPECT_EQ(Form1->tb_PreviewSump->Tag, 101);
    EXPECT_TRUE(Form1->tb_PreviewSump->Down());
    EXPECT_EQ(std::count(ui().modal_forms.begin(), ui().modal_forms.end(), "TtObjectProp"), 0);
}

class SumpListFresh : public ProgramTest {
protected:
    // Starts the program with a fresh configuration and shows the main window. The Add test needs
    // that configuration's sump library to hold at least one entry.
    SumpListFresh() : ProgramTest(fresh_configuration{}) { prog->show_main_window(); }
};

TEST_F(SumpListFresh, AddChoosesASumpFromTheLibraryAndAppendsItUnconnected) {
    set_sumps({sump("S1", 1000, "W1")});
    std::vector<std::string> items;
    ui().on_modal("TtSumps", [&](TForm&) {
        // The library chooser opens from inside the list when Insert is pressed. Its first entry
        // is taken with OK.
        ui().on_modal("TtObjects", [&](TForm&) {
            TtObjects& b = *tObjects;
            ASSERT_GT(b.lb_Objects->Items().Count(), 0);
            user::choose(b.lb_Objects, 0);
            user::click(b.b_OK);
        });
        user::choose(tSumps->lb_sumps, 0);
        user::key(VK_INSERT);
        // The Names part of each item is the project index: 0 for S1 and 1 for the new sump.
        for (int i = 0; i < tSumps->lb_sumps->Items().Count(); ++i) items.push_back(tSumps->lb_sumps->Items().Names(i));
    });
    Form1->a_Sumps->Execute();
    ASSERT_EQ(model().project.sumps.size(), 2u);
    EXPECT_EQ(items, (std::vector<std::string>{"0", "1"}));
    const mat_studzienka& added = model().project.sumps[1];
    EXPECT_FALSE(added.main.name.empty());
    EXPECT_TRUE(added.adds.node_name.empty());
    EXPECT_TRUE(added.connections.empty());
    // Adding leaves the existing sump's node as it was.
    EXPECT_EQ(model().project.sumps[0].adds.node_name, "W1");
}

}  // namespace
