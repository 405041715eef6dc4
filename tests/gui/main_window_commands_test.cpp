// The main window's commands in the real window: the profile tabs dragged
// with Qt's mouse events, the lock, the tab hint.
#include <QApplication>
#include <QMouseEvent>
#include <QtTest/QtTest>

#include <string>
#include <vector>

#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "model/profiles.h"
#include "model/state.h"
#include "platform/sysutils.h"
#include "support/model_builders.h"

namespace {

// Builds three profiles of three nodes each, at 0, 10 and 20 m. Node names take the profile's
// index as a letter, so profile 1 holds B1 to B3. The first node's comment is "start" and the last
// node's is "koniec", which the hint test reads back.
class ProfileTabsJourney : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        model().profiles.clear();
        for (const char* name : {"pierwszy", "drugi", "trzeci"}) {
            const uint16_t p = add_profile(name, static_cast<uint16_t>(model().profiles.size() + 1), {0, 10, 20});
            odcinek& q = model().profiles[p];
            q.rysuj = true;
            for (std::size_t i = 0; i < q.nodes.size(); ++i) {
                q.nodes[i].wez = std::string(1, static_cast<char>('A' + p)) + std::to_string(i + 1);
                q.nodes[i].ter = value_pair(100);
                q.nodes[i].dlug = 10;
            }
            q.nodes.front().kom = "start";
            q.nodes.back().kom = "koniec";
        }
        // Marks the third profile as main, so the drag test can check that the mark follows that
        // profile to index 0.
        model().project.main_profile = 2;
        Form1->tabs_odswiez(0);
        // The lock button must be enabled for the first test to click it and press it down.
        Form1->sb_LockTabShifting->SetEnabled(true);
        settle();
        // Mouse events go to the Qt widget behind the tab strip, not to the wrapper object.
        strip = widget(Form1->tab_profile);
    }

    QWidget* strip = nullptr;

    // Uses integer midpoints of the tab's rectangle; for example, Left 0 and Right 81 give x 40.
    static QPoint centre(int tab) {
        const TRect r = Form1->tab_profile->TabRect(tab);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const odcinek& p : model().profiles) out.push_back(p.nazwa);
        return out;
    }
    // A press on one tab, the pointer carried with the button held onto
    // another, the release there.
    void drag(int from, int to, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(strip, button, Qt::NoModifier, centre(from));
        // The move is built by hand so its held-buttons field carries `button` while the button
        // that caused the move is NoButton, as in a real drag.
        QMouseEvent move(QEvent::MouseMove, centre(to), strip->mapToGlobal(centre(to)), Qt::NoButton, button,
                         Qt::NoModifier);
        QApplication::sendEvent(strip, &move);
        QTest::mouseRelease(strip, button, Qt::NoModifier, centre(to));
        settle();
    }
};

TEST_F(ProfileTabsJourney, TheThirdTabDraggedFirstMovesItsProfileAndTheLockStopsIt) {
    ASSERT_TRUE(strip->isVisible());
    // Tab 2 dropped on tab 0 puts "trzeci" first and shifts the other two profiles right by one.
    drag(2, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"trzeci", "pierwszy", "drugi"}));
    // The main mark went with its profile; the tabs name the new order.
    EXPECT_EQ(model().project.main_profile, 0);
    EXPECT_EQ(model().current_profile, 0);
    for (uint16_t p = 0; p < 3; ++p) EXPECT_EQ(Form1->tab_profile->Tab(p).Text, tabs_name_create(p)) << p;
    screenshot(window(*Form1), QStringLiteral("TForm1_profile_tab_dragged"));

    // The right button moves nothing.
    drag(2, 0, Qt::RightButton);
    EXPECT_EQ(names(), (std::vector<std::string>{"trzeci", "pierwszy", "drugi"}));

    // The lock pressed down: a drag only selects.
    QWidget* lock = widget(Form1->sb_LockTabShifting);
    ASSERT_TRUE(lock->isEnabled());
    // A click at (5, 5) lands inside the button and leaves it pressed down.
    QTest::mouseClick(lock, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    settle();
    ASSERT_TRUE(Form1->sb_LockTabShifting->Down());
    drag(2, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"trzeci", "pierwszy", "drugi"}));
    // The locked drag only selects the pressed tab, so profile 2, now "drugi", becomes current.
    EXPECT_EQ(model().current_profile, 2);
    for (uint16_t p = 0; p < 3; ++p) EXPECT_EQ(Form1->tab_profile->Tab(p).Text, tabs_name_create(p)) << p;
}

TEST_F(ProfileTabsJourney, ThePointerOverATabShowsItsProfilesEnds) {
    QTest::mouseMove(strip, centre(1));
    settle();
    // The hint is the first node's bracketed name and comment, a dash, then the same for the last
    // node.
    EXPECT_EQ(Form1->tab_profile->Hint(), "[B1] start - [B3] koniec");
    QTest::mouseMove(strip, centre(2));
    settle();
    EXPECT_EQ(Form1->tab_profile->Hint(), "[C1] start - [C3] koniec");
    EXPECT_EQ(strip->toolTip(), QStringLiteral("[C1] start - [C3] koniec"));
}

}  // namespace
