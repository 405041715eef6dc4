// The object button of the real main window as a person meets it: it shows
// inside the node table, at the right end of the current object cell, with
// its picture and its hint, after any number of edits and after a switch of
// language, and nowhere else; the side panel's tool button shows the
// panel's state (pressed while the panel shows) before and after a switch.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QtTest>

#include <string>
#include <vector>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/wstaw_tab.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/settings_state.h"
#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/grids.h"
#include "platform/stdctrls.h"

namespace {

class ObjectButtonJourney : public MainWindowTest {
protected:
    QToolButton* button() { return widget_as<QToolButton>(Form1->sb_ObjectParameters); }
    // The button stands inside the table, in the object cell of the row, with
    // its picture alone and its hint as the tooltip.
    void expect_in_object_cell(int row, const std::string& tip, const std::string& when) {
        QToolButton* b = button();
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isVisible()) << when;
        EXPECT_EQ(b->parentWidget(), table) << when;
        const TRect r = Form1->sg1->CellRect(col(column_kind::obiekt), row);
        EXPECT_TRUE(QRect(r.Left, r.Top, r.Width(), r.Height()).contains(b->geometry())) << when;
        EXPECT_FALSE(b->icon().isNull()) << when;
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly) << when;
        EXPECT_EQ(gui::cp(b->toolTip()), tip) << when;
    }
    // The side panel's tool button is pressed exactly while the panel shows.
    void expect_panel_button_as_panel(const std::string& when) {
        auto* b = widget_as<QToolButton>(Form1->tb_panel);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isVisible()) << when;
        EXPECT_TRUE(b->isCheckable()) << when;
        EXPECT_EQ(b->isChecked(), Form1->p_Side->Visible()) << when;
    }
    // The questions the last switch asked (a project with work is asked
    // about its sheet titles and table rows), each answered "Yes".
    std::vector<std::string> asked;
    // Switches the language through the settings window, answering Yes to
    // each question it asks and keeping their texts.
    bool choose_language(const std::string& to) {
        asked.clear();
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            asked.push_back(gui::cp(box->text()));
            box->button(QMessageBox::Yes)->click();
        });
        answer.start(5);
        return switch_language_in_settings(to);
    }
};

TEST_F(ObjectButtonJourney, TheButtonShowsInTheObjectCellAfterEditsAndALanguageSwitchAndNowhereElse) {
    ASSERT_EQ(settings().language, "english");
    expect_panel_button_as_panel("at the start");
    // The first node typed, and a pillar hydrant put on it (Ctrl+8).
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    type("101.30");
    enter();
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    key(table, Qt::Key_8, Qt::ControlModifier, QStringLiteral("8"));
    settle();
    ASSERT_FALSE(Form1->sg1->Cells(col(column_kind::obiekt), 2).empty());
    EXPECT_FALSE(button()->isVisible());

    click_cell(Form1->sg1, col(column_kind::obiekt), 2);
    expect_in_object_cell(2, "Edit object", "on the object cell");
    screenshot(window(*Form1), QStringLiteral("object_button_english"));
    // More edits; the button comes back with the object cell.
    for (const char* terrain : {"100.5", "100.75"}) {
        click_cell(Form1->sg1, col(column_kind::ter), 2);
        EXPECT_FALSE(button()->isVisible()) << terrain;
        type(terrain);
        enter();
        EXPECT_FALSE(button()->isVisible()) << terrain;
        click_cell(Form1->sg1, col(column_kind::obiekt), 2);
        expect_in_object_cell(2, "Edit object", std::string("after the edit ") + terrain);
    }

    // A switch of language while another cell is current.
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    ASSERT_TRUE(choose_language("polski"));
    // The worked project was asked, in the chosen language, before its
    // sheet titles and table rows took the Polish texts.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0].rfind("Tytuły rysunków, nazwy wierszy tabeli pod profilem"_cp, 0), 0u) << asked[0];
    EXPECT_EQ(topcje->sag_DrawingProperties->Cells(1, 3), "PROFIL PODŁUŻNY"_cp);
    EXPECT_FALSE(button()->isVisible());
    expect_panel_button_as_panel("after the switch");
    click_cell(Form1->sg1, col(column_kind::obiekt), 2);
    expect_in_object_cell(2, "Edytuj obiekt", "after the switch");
    screenshot(window(*Form1), QStringLiteral("object_button_polski"));
    // The side panel hidden and shown by its button, in the new language.
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(widget(Form1->tb_panel), Qt::LeftButton);
        settle();
        expect_panel_button_as_panel("after a click on it");
    }

    // A new profile inserted while the button shows: its empty table has no
    // button left behind, and the first profile's object cell has it again.
    click_cell(Form1->sg1, col(column_kind::obiekt), 2);
    expect_in_object_cell(2, "Edytuj obiekt", "before a profile is inserted");
    QTimer::singleShot(0, [&] {
        settle();
        auto* name = widget_as<QLineEdit>(twstaw_tab->e_tab_nazwa);
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, QStringLiteral("K2"));
        settle();
        QTest::mouseClick(widget(twstaw_tab->sb_ok), Qt::LeftButton);
    });
    QAction* insert = menu_command(Form1->mi_Profile, Form1->a_ProfileNew->Caption());
    ASSERT_NE(insert, nullptr);
    insert->trigger();
    settle();
    ASSERT_EQ(model().profiles.size(), 2u);
    ASSERT_EQ(model().current_profile, 1);
    EXPECT_FALSE(button()->isVisible());
    screenshot(window(*Form1), QStringLiteral("object_button_new_profile"));
    click_cell(Form1->sg1, col(column_kind::obiekt), 2);
    EXPECT_FALSE(button()->isVisible());
}

}  // namespace
