// An action and the controls and menu items linked to it: linking takes
// all of the action's properties; afterwards a changed property reaches a
// client only where the client still shows the action's old value, so
// what the program set on the client apart from its action stays (an item
// hidden in its menu, a button shown in one column only) when, say, a
// language gives the action another caption.
#include <gtest/gtest.h>

#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "support/toolkit_fixture.h"

namespace {

class ActionLinks : public ToolkitTest {
protected:
    TForm* form = make_form();
    TAction* action = make_action();
    TAction* make_action() {
        auto* a = new TAction(form);
        a->SetCaption("Interpoluj");
        a->SetHint("Interpoluj rzędną"_cp);
        return a;
    }
};

TEST_F(ActionLinks, AnItemHiddenApartFromItsActionStaysHiddenWhenTheActionsTextsChange) {
    auto* menu = new TMainMenu(form);
    auto* item = new TMenuItem(form);
    item->SetAction(action);
    menu->Items()->Add(item);
    EXPECT_EQ(item->Caption(), "Interpoluj");
    item->SetVisible(false);
    action->SetCaption("Interpolate");
    action->SetHint("Interpolate the ordinate");
    EXPECT_FALSE(item->Visible());
    EXPECT_EQ(item->Caption(), "Interpolate");
    EXPECT_EQ(item->Hint(), "Interpolate the ordinate");
    // Disabling the action reaches the item (which was enabled as the action was).
    action->SetEnabled(false);
    EXPECT_FALSE(item->Enabled());
    EXPECT_FALSE(item->Visible());
}

TEST_F(ActionLinks, AButtonShownOnlyInOnePlaceKeepsItsOwnStateAndFollowsTheRest) {
    struct button_case {
        const char* what;
        TControl* button;
    };
    auto* speed = new TSpeedButton(form);
    auto* bar = new TToolBar(form);
    bar->SetParent(form);
    auto* tool = new TToolButton(form);
    tool->SetParent(bar);
    for (const button_case& c : {button_case{"speed button", speed}, button_case{"tool button", tool}}) {
        c.button->SetAction(action);
        c.button->SetVisible(false);
        c.button->SetHint("Edytuj");  // its own hint, apart from the action's
    }
    action->SetCaption("Edit object");
    action->SetHint("Edit the object");
    action->SetEnabled(false);
    for (const button_case& c : {button_case{"speed button", speed}, button_case{"tool button", tool}}) {
        EXPECT_FALSE(c.button->Visible()) << c.what;
        EXPECT_EQ(c.button->Hint(), "Edytuj") << c.what;
        EXPECT_EQ(c.button->Caption(), "Edit object") << c.what;
        EXPECT_FALSE(c.button->Enabled()) << c.what;
    }
    // Linked again, a client takes everything of the action.
    speed->SetAction(nullptr);
    speed->SetAction(action);
    EXPECT_TRUE(speed->Visible());
    EXPECT_EQ(speed->Hint(), "Edit the object");
}

TEST_F(ActionLinks, ACheckToolButtonFollowsItsActionsCheckWhileItShowsIt) {
    auto* bar = new TToolBar(form);
    bar->SetParent(form);
    auto* tool = new TToolButton(form);
    tool->Style = TToolButtonStyle::tbsCheck;
    tool->SetParent(bar);
    action->SetChecked(true);
    tool->SetAction(action);
    EXPECT_TRUE(tool->Down());
    action->SetCaption("Panel boczny");
    EXPECT_TRUE(tool->Down());
    action->SetChecked(false);
    EXPECT_FALSE(tool->Down());
    action->SetChecked(true);
    EXPECT_TRUE(tool->Down());
}

}  // namespace
