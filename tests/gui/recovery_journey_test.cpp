// The work of a killed run recovered in the real window: the question names
// the project and the time of its autosave, the recovered work can be saved
// at once with Ctrl+S, the save dialog proposing the project's own file,
// the autosave going with that save, and the close after it asks nothing. The
// autosave of another copy of the program still running is not offered.
// Declined with No, the work stays for the next start; only Discard
// deletes it.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QtTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/project_writer.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/sysutils.h"

namespace recovery_test {

class Recovery : public MainWindowTest {
protected:
    // Every box that shows is noted and answered: `answer` where it has
    // that button (Yes unless a step says otherwise).
    std::vector<std::string> boxes;
    std::vector<qsizetype> buttons;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    QTimer watch;

    void watch_boxes() {
        QObject::connect(&watch, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            boxes.push_back(gui::cp(box->text()));
            buttons.push_back(box->buttons().size());
            if (QAbstractButton* button = box->button(answer)) button->click();
            else box->accept();
        });
        watch.start(5);
    }
    // The program started again on its configuration folder, as after a
    // kill: nothing of the last run was closed in order. `meanwhile` runs
    // between the end of the last run and the start.
    void restart(const std::function<void()>& meanwhile = {}) {
        prog.reset();
        services_.reset();
        ini_cache_clear();
        settle();
        if (meanwhile) meanwhile();
        services_ = std::make_unique<gui::QtServices>();
        prog = std::make_unique<Program>(*services_, std::vector<std::string>{home.file("bin/halvoren")});
        decimal_separator = '.';
        prog->show_main_window();
        settle();
        QApplication::setActiveWindow(window(*Form1));
        settle();
        table = widget(Form1->sg1);
    }
};

TEST_F(Recovery, RecoveredWorkIsSavedToItsOwnFileAndTheCloseThenAsksNothing) {
    // A saved project, changed and autosaved, then the program killed.
    const std::string plan = home.file("plan.hlv");
    two_node_profile().nazwa = "przed";
    model().project_path = plan;
    ASSERT_TRUE(zapisz_projekt());
    model().profiles[0].nazwa = "po zmianie"_cp;
    set_project_modified(true);
    ASSERT_TRUE(autozapis());
    const std::string killed = autosave_path();
    // 3 May 2024, 14:20:00.
    ASSERT_TRUE(SetFileDateTime(killed, EncodeDate(2024, 5, 3) + EncodeTime(14, 20, 0, 0)));

    watch_boxes();
    restart();
    ASSERT_EQ(boxes.size(), 1u);
    // In the language the window shows: the project's file and the time.
    EXPECT_NE(boxes[0].find("\"" + plan + "\""), std::string::npos) << cp1250_to_utf8(boxes[0]);
    EXPECT_NE(boxes[0].find("2024-05-03 14:20:00"), std::string::npos) << cp1250_to_utf8(boxes[0]);
    ASSERT_EQ(model().profiles.at(0).nazwa, "po zmianie"_cp);
    EXPECT_TRUE(Form1->a_ProjectSave->Enabled());
    // The title names the project, recovered; the save button is enabled
    // at once, no tab switched.
    EXPECT_EQ(gui::cp(window(*Form1)->windowTitle()),
              format_language_text(msg("msg_CaptionRecovered", "%s (odzyskany z automatycznego zapisu)"_cp),
                                   {"plan.hlv*"}) +
                  " — Halvoren"_cp);
    auto* save_button = dynamic_cast<TControl*>(Form1->FindComponent("sb_zapisz"));
    ASSERT_NE(save_button, nullptr);
    EXPECT_TRUE(save_button->Enabled());
    EXPECT_TRUE(widget(save_button)->isEnabled());
    screenshot(window(*Form1), QStringLiteral("recovered_title"));

    // Ctrl+S: the dialog proposes plan.hlv in its folder; Enter takes it
    // (the question whether to replace it answered Yes).
    QString proposed, folder;
    when_file_dialog([&](QFileDialog* dialog) {
        proposed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        folder = dialog->directory().absolutePath();
        QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
    });
    key(key_target(), Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
    settle();
    EXPECT_EQ(proposed, QStringLiteral("plan.hlv"));
    EXPECT_EQ(folder, gui::qs(ExcludeTrailingPathDelimiter(home.path())));
    EXPECT_EQ(model().project_path, plan);
    EXPECT_FALSE(model().project_modified);
    EXPECT_EQ(window(*Form1)->windowTitle(), QString::fromUtf8("plan.hlv \u2014 Halvoren"));
    EXPECT_NE(read_file(plan).find("nazwa=po zmianie"_cp), std::string::npos);
    // Saved: the autosave is no unsaved work any more and goes at once with
    // its lock, so a kill now would leave nothing to offer.
    EXPECT_FALSE(FileExists(killed));
    EXPECT_FALSE(FileExists(killed + ".lock"));

    // The close: nothing more to ask, and no autosave is left.
    boxes.clear();
    window(*Form1)->close();
    settle();
    EXPECT_TRUE(boxes.empty()) << cp1250_to_utf8(boxes.empty() ? "" : boxes[0]);
    EXPECT_FALSE(window(*Form1)->isVisible());
    EXPECT_FALSE(FileExists(killed));
    watch.stop();
}

// Two copies of the program. The autosave of a copy that still runs is not
// offered at another copy's start, and that copy's close leaves it; once
// the copy is gone (killed), its autosave is offered and taken, and the
// close after its work is saved lets it go.
TEST_F(Recovery, OnlyTheAutosaveOfACopyNoLongerRunningIsOffered) {
    const std::string other = home.file("inny.hlv");
    // A copy's work, autosaved as it runs.
    two_node_profile().nazwa = "w innej kopii";
    model().project_path = other;
    ASSERT_TRUE(autozapis());
    const std::string live = autosave_path();
    ASSERT_EQ(autosaved_project(live), other);

    // Another copy starts while that one runs on (holding its autosave's
    // lock): nothing is offered, and its orderly close leaves that file.
    held_file_lock running;
    answer = QMessageBox::No;
    watch_boxes();
    restart([&] { running = take_file_lock(live + ".lock"); });
    ASSERT_TRUE(running.held());
    EXPECT_TRUE(boxes.empty()) << cp1250_to_utf8(boxes.empty() ? "" : boxes[0]);
    EXPECT_NE(model().profiles.at(0).nazwa, "w innej kopii");
    window(*Form1)->close();
    settle();
    EXPECT_FALSE(window(*Form1)->isVisible());
    EXPECT_TRUE(FileExists(live));
    EXPECT_EQ(autosaved_project(live), other);

    // The first copy is killed: the next start offers its work.
    running = held_file_lock();
    boxes.clear();
    answer = QMessageBox::Yes;
    restart();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("\"" + other + "\""), std::string::npos) << cp1250_to_utf8(boxes[0]);
    ASSERT_EQ(model().profiles.at(0).nazwa, "w innej kopii");

    // The close: the recovered work saved where the save dialog proposes,
    // and its autosave goes.
    when_file_dialog([](QFileDialog* dialog) {
        QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
    });
    boxes.clear();
    window(*Form1)->close();
    settle();
    EXPECT_FALSE(window(*Form1)->isVisible());
    EXPECT_NE(read_file(other).find("nazwa=w innej kopii"), std::string::npos);
    EXPECT_FALSE(FileExists(live));
    watch.stop();
}

// A copy killed after its autosave; the next copy asks. "Nie", then an
// ordinary close: the work and its lock file stay, and the start after
// offers them again. "Odrzuć" there deletes them at once, and the start
// after that asks nothing.
TEST_F(Recovery, NoKeepsTheWorkForTheNextStartAndOnlyDiscardDeletesIt) {
    const std::string plan = home.file("zachowany.hlv");
    two_node_profile().nazwa = "praca";
    model().project_path = plan;
    ASSERT_TRUE(autozapis());
    const std::string killed = autosave_path();
    // 7 June 2024, 09:05:00.
    ASSERT_TRUE(SetFileDateTime(killed, EncodeDate(2024, 6, 7) + EncodeTime(9, 5, 0, 0)));

    answer = QMessageBox::No;
    watch_boxes();
    restart();
    ASSERT_EQ(boxes.size(), 1u);
    // The question names the project and the date, and says what each of
    // its three answers does, in the language the window shows (English).
    const std::string question = boxes[0];
    EXPECT_NE(question.find("\"" + plan + "\""), std::string::npos) << cp1250_to_utf8(question);
    EXPECT_NE(question.find("2024-06-07 09:05:00"), std::string::npos) << cp1250_to_utf8(question);
    for (const std::string& says : {std::string("Yes opens the work it holds"),
                                    std::string("No keeps the file for the next start of the program"),
                                    std::string("Discard deletes the file for good")})
        EXPECT_NE(question.find(says), std::string::npos) << cp1250_to_utf8(says);
    EXPECT_EQ(buttons.at(0), 3);
    EXPECT_NE(model().profiles.at(0).nazwa, "praca");
    // An ordinary close: nothing to ask, the other copy's work stays.
    boxes.clear();
    window(*Form1)->close();
    settle();
    EXPECT_FALSE(window(*Form1)->isVisible());
    EXPECT_TRUE(boxes.empty()) << cp1250_to_utf8(boxes.empty() ? "" : boxes[0]);
    EXPECT_TRUE(FileExists(killed));
    EXPECT_EQ(autosaved_project(killed), plan);

    // The next start offers it again; Discard deletes it with its lock.
    answer = QMessageBox::Discard;
    restart();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("\"" + plan + "\""), std::string::npos) << cp1250_to_utf8(boxes[0]);
    EXPECT_FALSE(FileExists(killed));
    EXPECT_FALSE(FileExists(killed + ".lock"));
    EXPECT_NE(model().profiles.at(0).nazwa, "praca");

    // Nothing left to offer.
    boxes.clear();
    restart();
    EXPECT_TRUE(boxes.empty()) << cp1250_to_utf8(boxes.empty() ? "" : boxes[0]);
    watch.stop();
}

}  // namespace recovery_test
