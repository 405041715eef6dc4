// A key's release: after its press and its character, the message hook,
// the form's key preview and the focused control hear it going up; the
// front end's halves arrive one by one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/stdctrls.h"
#include "support/toolkit_fixture.h"

namespace valuelists_key_test {

// The edit has the focus and KeyPreview is on, so every key passes through the hook, the form and
// the edit, and each one logs what it hears, in order.
class KeyRelease : public ToolkitTest {
protected:
    std::vector<std::string> log;
    TForm* form = nullptr;
    TEdit* edit = nullptr;

    KeyRelease() {
        form = make_form();
        edit = new TEdit(form);
        edit->SetParent(form);
        edit->SetFocus();
        form->KeyPreview = true;
        // Every message is logged, but only F9's release is marked handled, which stops it before
        // the form and the edit.
        app->OnMessage = [this](TMsg& m, bool& handled) {
            log.push_back(m.kind == TMsg::KeyUp ? "hook up" : m.kind == TMsg::KeyDown ? "hook down" : "hook char");
            handled = m.kind == TMsg::KeyUp && m.key == VK_F9;
        };
        // Setting the key to 0 in the preview consumes F5's release, so the edit never hears it.
        form->OnKeyUp = [this](TObject*, Word& k, TShiftState) {
            log.push_back("form up");
            if (k == VK_F5) k = 0;
        };
        edit->OnKeyDown = [this](TObject*, Word&, TShiftState) { log.push_back("edit down"); };
        edit->OnKeyPress = [this](TObject*, char&) { log.push_back("edit char"); };
        // The key code and Shift state are logged to show the release carries its press's key and
        // modifiers, e.g. "edit up 65 shift" for Shift+'A'.
        edit->OnKeyUp = [this](TObject*, Word& k, TShiftState s) {
            log.push_back("edit up " + std::to_string(k) + (s & ssShift ? " shift" : ""));
        };
    }
};

TEST_F(KeyRelease, APressedKeyIsReleasedAfterItsCharacter) {
    user::key('A', ssShift);
    EXPECT_EQ(log, (std::vector<std::string>{"hook down", "edit down", "hook char", "edit char", "hook up", "form up",
                                             "edit up 65 shift"}));
    EXPECT_EQ(edit->Text(), "A");
}

// F9 stops at the hook and F5 at the form. F6 reaches the edit, logged as 117, its key code.
TEST_F(KeyRelease, TheHookAndThePreviewCanTakeTheRelease) {
    user::key_up(VK_F9);
    user::key_up(VK_F5);
    user::key_up(VK_F6);
    EXPECT_EQ(log, (std::vector<std::string>{"hook up", "hook up", "form up", "hook up", "form up", "edit up 117"}));
}

TEST_F(KeyRelease, TheFrontEndsHalvesArriveApart) {
    // The key and its character come apart: the key 'B' with no shift but the character 'b', which
    // is what the edit's text gets.
    user::key_down('B', 0, 'b');
    EXPECT_EQ(log, (std::vector<std::string>{"hook down", "edit down", "hook char", "edit char"}));
    log.clear();
    user::key_up('B');
    EXPECT_EQ(log, (std::vector<std::string>{"hook up", "form up", "edit up 66"}));
    EXPECT_EQ(edit->Text(), "b");
}

}  // namespace valuelists_key_test
