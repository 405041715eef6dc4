// "Dołącz do profilu..." chosen with the mouse from the real "Profil" menu:
// the profile is chosen in the search window by typing its name and Enter,
// then a real question box names both profiles and which ends meet; No
// leaves the project as it was, Yes appends the current profile at the end
// of the chosen one. The box is kept as a picture in both languages.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>

#include <string>
#include <vector>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/search.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "platform/cp1250.h"
#include "model/project.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/sysutils.h"

namespace join_question_gui_test {

class JoinQuestionWindow : public MainWindowTest {
protected:
    // "K1" (S1, S2) and "K2" (S3, S4), K2 shown.
    void make_project() {
        model().profiles.clear();
        const char* names[2][2] = {{"S1", "S2"}, {"S3", "S4"}};
        for (int p = 0; p < 2; ++p) {
            odcinek profile;
            profile.nazwa = "K" + std::to_string(p + 1);
            profile.idp = static_cast<uint16_t>(p + 1);
            profile.networktype = 'k';
            profile.rysuj = true;
            for (int i = 0; i < 2; ++i) {
                wezel w;
                w.id = static_cast<uint16_t>(i + 1);
                czysty_wezel(w);
                w.wez = names[p][i];
                w.odl = 10.0 * i;
                w.dlug = 10;
                w.ter = value_pair(100);
                profile.nodes.push_back(w);
            }
            model().profiles.push_back(profile);
        }
        Form1->tabs_odswiez(1);
        settle();
        set_project_modified(false);
    }

    // The language chosen as in the settings dialog's list.
    void choose_language(const char* language) {
        topcje->cb_Language->SetItemIndex(topcje->cb_Language->Items().IndexOf(language));
        topcje->cb_LanguageChange(topcje->cb_Language);
        settle();
        ASSERT_EQ(settings().language, language);
    }

    struct Asked {
        QString text;
        QString window_title, button;  // the window that chooses the target
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool yes_no_only = false;
    };

    // The join as a person makes it: "Profil" in the menu bar clicked, then
    // the command; in the search window the target's name typed and Enter;
    // the question box answered with the button (and kept as a picture).
    Asked join_onto(const QString& target, QMessageBox::StandardButton answer, const QString& picture) {
        Asked asked;
        QMenuBar* bar = window(*Form1)->menu_bar();
        EXPECT_NE(bar, nullptr);
        if (!bar) return asked;
        QAction* title = nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == gui::qs(Form1->mi_Profile->Caption())) title = a;
        EXPECT_NE(title, nullptr);
        if (!title) return asked;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(title).center());
        settle();
        QMenu* menu = title->menu();
        EXPECT_TRUE(menu && menu->isVisible());
        if (!menu) return asked;
        QAction* command = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().startsWith(gui::qs(Form1->a_ProfileJoin->Caption()))) command = a;
        EXPECT_NE(command, nullptr);
        if (!command) return asked;
        // The search window, then the question, each in its own loop.
        QTimer::singleShot(0, [&] {
            settle();
            auto* edit = widget_as<QLineEdit>(tSearch->e_Search);
            ASSERT_NE(edit, nullptr);
            asked.window_title = window(*tSearch)->windowTitle();
            if (auto* go = widget_as<QPushButton>(tSearch->b_GoTo)) asked.button = go->text();
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
            QTest::keyClicks(edit, target);
            settle();
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                asked.text = box->text();
                asked.icon = box->icon();
                asked.yes_no_only = box->button(QMessageBox::Yes) && box->button(QMessageBox::No) &&
                                    !box->button(QMessageBox::Cancel);
                screenshot(box, picture);
                QTest::mouseClick(box->button(answer), Qt::LeftButton);
            });
            key(edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        });
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(command).center());
        settle();
        return asked;
    }
    static std::vector<std::string> nodes(std::size_t p) {
        std::vector<std::string> out;
        for (const wezel& w : model().profiles.at(p).nodes) out.push_back(w.wez);
        return out;
    }
    // The node names the table shows, row by row.
    static std::vector<std::string> table_names() {
        std::vector<std::string> out;
        const int c = model().position_of(column_kind::wez);
        for (int r = 2; r < Form1->sg1->RowCount(); ++r)
            if (!Form1->sg1->Cells(c, r).empty()) out.push_back(Form1->sg1->Cells(c, r));
        return out;
    }
};

TEST_F(JoinQuestionWindow, NoLeavesBothProfilesAndYesAppendsTheCurrentOneAtTheEndOfTheChosen) {
    choose_language("polski");
    make_project();
    const Asked declined = join_onto(QStringLiteral("K1"), QMessageBox::No, QStringLiteral("join_question_polski"));
    EXPECT_TRUE(declined.text.startsWith(gui::qs("Profil K2 zostanie dołączony na końcu profilu K1."_cp)))
        << declined.text.toStdString();
    EXPECT_EQ(declined.icon, QMessageBox::Question);
    EXPECT_TRUE(declined.yes_no_only);
    // The window that chooses the target names the command, not a search.
    EXPECT_EQ(declined.window_title, gui::qs("Dołącz do profilu"_cp));
    EXPECT_EQ(declined.button, gui::qs("&Dołącz"_cp));
    // Shown for a search again, it is the search window.
    tSearch->Tag = 0;
    tSearch->FormShow(nullptr);
    EXPECT_EQ(tSearch->Caption(), "Szukaj");
    EXPECT_EQ(tSearch->b_GoTo->Caption(), "&Przejdź"_cp);
    ASSERT_EQ(model().profiles.size(), 2u);
    EXPECT_EQ(nodes(0), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_EQ(nodes(1), (std::vector<std::string>{"S3", "S4"}));
    EXPECT_EQ(model().current_profile, 1);
    EXPECT_EQ(Form1->tab_profile->TabIndex(), 1);
    EXPECT_EQ(table_names(), (std::vector<std::string>{"S3", "S4"}));
    EXPECT_FALSE(model().project_modified);

    const Asked accepted = join_onto(QStringLiteral("K1"), QMessageBox::Yes, QStringLiteral("join_question_yes"));
    EXPECT_EQ(accepted.text, declined.text);
    ASSERT_EQ(model().profiles.size(), 1u);
    EXPECT_EQ(model().profiles[0].nazwa, "K1");
    EXPECT_EQ(nodes(0), (std::vector<std::string>{"S1", "S2", "S3", "S4"}));
    EXPECT_EQ(Form1->tab_profile->TabIndex(), 0);
    EXPECT_EQ(table_names(), (std::vector<std::string>{"S1", "S2", "S3", "S4"}));
    EXPECT_TRUE(model().project_modified);
}

TEST_F(JoinQuestionWindow, InEnglishTheQuestionSaysTheSame) {
    choose_language("english");
    make_project();
    const Asked declined = join_onto(QStringLiteral("K1"), QMessageBox::No, QStringLiteral("join_question_english"));
    EXPECT_EQ(declined.text, QStringLiteral("The profile K2 will be appended at the end of the profile K1.\rGo on?"));
    EXPECT_EQ(declined.window_title, QStringLiteral("Join to profile"));
    EXPECT_EQ(declined.button, QStringLiteral("&Join"));
    EXPECT_EQ(nodes(1), (std::vector<std::string>{"S3", "S4"}));
}

}  // namespace join_question_gui_test
