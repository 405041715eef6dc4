// Hints in two parts, "short|long": the short part for the tooltip, the long
// one for the status bar (a hint without "|" is both); the mouse over a
// control or a highlighted menu item gives the application its hint, which
// a status bar with AutoHint shows (in its first panel, or its simple text).
#include <gtest/gtest.h>

#include <string>

#include "platform/comctrls.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "support/toolkit_fixture.h"

namespace {

TEST(HintParts, TheShortPartStandsBeforeTheBarAndTheLongOneAfterIt) {
    struct parts_case {
        const char* hint;
        const char* short_part;
        const char* long_part;
    };
    const parts_case cases[] = {
        {"Statystyki|Statystyka utworzonego profilu", "Statystyki", "Statystyka utworzonego profilu"},
        {"Ukryj kolizje", "Ukryj kolizje", "Ukryj kolizje"},
        {"|tylko dla paska", "", "tylko dla paska"},
        {"short|", "short", ""},
        {"a|b|c", "a", "b|c"},
        {"", "", ""},
    };
    for (const parts_case& c : cases) {
        EXPECT_EQ(short_hint(c.hint), c.short_part) << c.hint;
        EXPECT_EQ(long_hint(c.hint), c.long_part) << c.hint;
    }
}

class ApplicationHints : public ToolkitTest {
protected:
    TForm* form = make_form();
    TStatusBar* bar = make_bar();
    TStatusBar* make_bar() {
        auto* b = new TStatusBar(form);
        b->SetParent(form);
        b->AddPanel()->Width = 200;
        b->AddPanel();
        b->AutoHint = true;
        return b;
    }
};

TEST_F(ApplicationHints, TheMouseOverAControlOrAMenuItemPutsTheLongPartInTheStatusBar) {
    auto* group = new TGroupBox(form);
    group->SetParent(form);
    group->SetHint("Grupa|Ustawienia grupy");
    auto* box = new TCheckBox(form);
    box->SetParent(group);
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetHint("Zapisz|Zapisuje projekt");
    user::hover(button);
    EXPECT_EQ(bar->Panels(0)->Text(), "Zapisuje projekt");
    // A control without a hint shows its parent's.
    user::hover(box);
    EXPECT_EQ(bar->Panels(0)->Text(), "Ustawienia grupy");
    user::hover(nullptr);
    EXPECT_EQ(bar->Panels(0)->Text(), "");
    auto* item = new TMenuItem(form);
    item->SetHint("Otwiera projekt");
    user::hover_menu(item);
    EXPECT_EQ(bar->Panels(0)->Text(), "Otwiera projekt");
    user::hover_menu(nullptr);
    EXPECT_EQ(bar->Panels(0)->Text(), "");
    // A bar without AutoHint keeps what it shows; a simple one shows it in its simple text.
    bar->AutoHint = false;
    bar->Panels(0)->SetText("notatka");
    user::hover(button);
    EXPECT_EQ(bar->Panels(0)->Text(), "notatka");
    bar->AutoHint = true;
    bar->SetSimplePanel(true);
    user::hover(group);
    EXPECT_EQ(bar->SimpleText(), "Ustawienia grupy");
}

}  // namespace
