// One Ctrl+Z for one edit, through the real main window: a word typed into a
// box of the title block goes back whole, a second box being a step of its
// own; a value typed into a cell and stored with Enter goes back with the
// Ctrl+Z pressed in the editor the walk opened on the next cell; and the
// switch of the language that replaces the project's drawing titles and row
// titles is one step.
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest/QtTest>

#include <memory>
#include <string>
#include <vector>

#include "files/title_block.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "halvoren_build_paths.h"
#include "model/columns.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/stdctrls.h"

namespace one_step_per_edit_journey_test {

class OneStepPerEdit : public MainWindowTest {
protected:
    // Ctrl+Z (Ctrl+Y) pressed where the keyboard's focus is.
    void undo_key(bool redo = false) {
        QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : window(*Form1);
        key(at, redo ? Qt::Key_Y : Qt::Key_Z, Qt::ControlModifier,
            redo ? QStringLiteral("\x19") : QStringLiteral("\x1a"));
        settle();
    }
    // A box of the title block clicked into, the caret put at the end of
    // its text, the text typed key by key.
    void type_into_box(int n, const std::string& text) {
        auto* memo = dynamic_cast<TMemo*>(title_box(n));
        ASSERT_NE(memo, nullptr);
        QWidget* box = widget(memo);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        settle();
        ASSERT_TRUE(memo->Focused());
        memo->SetSelStart(static_cast<int>(memo->Text().size()));
        settle();
        for (char c : text)
            key(box, static_cast<Qt::Key>(QChar::fromLatin1(c).toUpper().unicode()), Qt::NoModifier,
                QString(QChar::fromLatin1(c)));
        settle();
    }
    static std::string box_text(int n) {
        auto* memo = dynamic_cast<TMemo*>(title_box(n));
        return memo ? memo->Text() : std::string("(no box)");
    }
};

TEST_F(OneStepPerEdit, AWordTypedIntoATitleBlockBoxIsOneStep) {
    const std::string path = home.file("golden.hlv");
    write_file(path, read_file(std::string(HALVOREN_TEST_DATA) + "/project/golden.hlv"));
    Form1->otworz(path, false);
    settle();
    ASSERT_FALSE(model().project_modified);
    click_tab(Form1->PageControl1, Form1->ts_InfoTable);
    const std::string first = box_text(1), second = box_text(2);

    // Five keys, one word.
    type_into_box(1, "Polna");
    ASSERT_EQ(box_text(1), first + "Polna");
    EXPECT_TRUE(model().project_modified);
    // The focus still in the box: one Ctrl+Z takes the word back, and the
    // project is as it was opened.
    undo_key();
    EXPECT_EQ(box_text(1), first);
    EXPECT_FALSE(model().project_modified);
    EXPECT_FALSE(Form1->a_Undo->Enabled());
    undo_key(true);
    EXPECT_EQ(box_text(1), first + "Polna");
    EXPECT_TRUE(model().project_modified);

    // Another box is another edit: two steps, the newest first.
    type_into_box(2, "Nr 7");
    ASSERT_EQ(box_text(2), second + "Nr 7");
    // Back into the first box: a new edit of its own.
    type_into_box(1, "X");
    ASSERT_EQ(box_text(1), first + "PolnaX");
    screenshot(window(*Form1), QStringLiteral("TForm1_metryka_typed"));
    undo_key();
    EXPECT_EQ(box_text(1), first + "Polna");
    EXPECT_EQ(box_text(2), second + "Nr 7");
    undo_key();
    EXPECT_EQ(box_text(1), first + "Polna");
    EXPECT_EQ(box_text(2), second);
    undo_key();
    EXPECT_EQ(box_text(1), first);
    EXPECT_FALSE(model().project_modified);
}

// Typed into a box and typed back to what it held: no step is left, and
// the project is not marked modified.
TEST_F(OneStepPerEdit, ABoxTypedBackToItsTextLeavesNoStep) {
    const std::string path = home.file("golden.hlv");
    write_file(path, read_file(std::string(HALVOREN_TEST_DATA) + "/project/golden.hlv"));
    Form1->otworz(path, false);
    settle();
    click_tab(Form1->PageControl1, Form1->ts_InfoTable);
    const std::string first = box_text(1);
    type_into_box(1, "ab");
    ASSERT_TRUE(model().project_modified);
    QWidget* box = widget(title_box(1));
    key(box, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\x08"));
    key(box, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\x08"));
    settle();
    ASSERT_EQ(box_text(1), first);
    EXPECT_FALSE(model().project_modified);
    EXPECT_FALSE(Form1->a_Undo->Enabled());
}

// A terrain typed, Enter: the walk opens the next cell's editor, which holds
// nothing typed; Ctrl+Z there takes the terrain back, Ctrl+Y stores it again.
TEST_F(OneStepPerEdit, CtrlZInTheEditorTheWalkOpenedTakesBackTheValueJustStored) {
    two_node_profile();
    Form1->tabs_odswiez(0);
    settle();
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    type("102.5");
    key(key_target(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    settle();
    ASSERT_DOUBLE_EQ(model().profiles[0].nodes[0].ter.s1, 102.5);
    ASSERT_TRUE(Form1->sg1->EditorMode()) << "the walk opens the next cell's editor";
    key(key_target(), Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    settle();
    EXPECT_DOUBLE_EQ(model().profiles[0].nodes[0].ter.s1, 101.5);
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::ter), 2), "101.50");
    EXPECT_FALSE(model().project_modified);
    key(key_target(), Qt::Key_Y, Qt::ControlModifier, QStringLiteral("\x19"));
    settle();
    EXPECT_DOUBLE_EQ(model().profiles[0].nodes[0].ter.s1, 102.5);

    // Typing in an open cell stays the cell's own: Ctrl+Z takes back the
    // typing and nothing stored.
    click_cell(Form1->sg1, col(column_kind::ter), 3);
    type("1");
    key(key_target(), Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    settle();
    EXPECT_DOUBLE_EQ(model().profiles[0].nodes[0].ter.s1, 102.5);
    EXPECT_TRUE(Form1->sg1->EditorMode());
}

// The settings opened from the tool bar, "Other" chosen in the tree,
// English chosen in the language list; its question whether the project's
// drawing titles and row titles take the new language's is answered Yes
// (the title block's question No), then OK. One Ctrl+Z puts the Polish
// titles back (the program stays English), the terrain typed before stays;
// Ctrl+Y takes the English ones again.
TEST_F(OneStepPerEdit, TheSwitchOfTheLanguageThatReplacesTheProjectsTitlesIsOneStep) {
    restart_in("polski");
    two_node_profile();
    Form1->tabs_odswiez(0);
    settle();
    type_cell(column_kind::ter, 0, "102.5");
    ASSERT_TRUE(model().project_modified);
    auto profile_title = [] { return topcje->sag_DrawingProperties->Cells(1, 3); };
    auto first_row = [] { return settings().profile_table_rows.at(0).title; };
    const std::string polish_title = "PROFIL PODŁUŻNY"_cp, polish_row = first_row();
    ASSERT_EQ(profile_title(), polish_title);

    std::vector<QString> asked;
    // Every question box that shows is answered: the titles' Yes, any other No.
    auto* answerer = new QTimer(qApp);
    QObject::connect(answerer, &QTimer::timeout, [&asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        asked.push_back(box->text());
        const bool titles = box->text().startsWith(QStringLiteral("The project's drawing titles"));
        QTest::mouseClick(box->button(titles ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
    });
    answerer->start(10);
    const bool done = switch_language_in_settings("english");
    answerer->stop();
    delete answerer;
    ASSERT_TRUE(done);
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(asked.front().startsWith(QStringLiteral("The project's drawing titles")))
        << asked.front().toStdString();
    ASSERT_EQ(profile_title(), "LONGITUDINAL PROFILE");
    ASSERT_EQ(first_row(), "Existing ground level [m a.s.l.]");

    QApplication::setActiveWindow(window(*Form1));
    settle();
    ctrl(Qt::Key_Z, QStringLiteral("\x1a"));
    EXPECT_EQ(settings().language, "english");
    EXPECT_EQ(profile_title(), polish_title);
    EXPECT_EQ(first_row(), polish_row);
    EXPECT_DOUBLE_EQ(model().profiles[0].nodes[0].ter.s1, 102.5);
    screenshot(window(*Form1), QStringLiteral("TForm1_language_switch_undone"));
    ctrl(Qt::Key_Y, QStringLiteral("\x19"));
    EXPECT_EQ(profile_title(), "LONGITUDINAL PROFILE");
    EXPECT_EQ(first_row(), "Existing ground level [m a.s.l.]");
}

}  // namespace one_step_per_edit_journey_test
