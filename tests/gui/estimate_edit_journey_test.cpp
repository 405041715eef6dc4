// The estimate window's edits as a person meets them in the real windows,
// opened with Alt+K: a quantity changed in the position editor marks the
// estimate's tab with "*" as soon as the editor closes; Ctrl+Z takes the
// change back and "Ponów" of the menu does it again. Closing the window
// with an unsaved estimate asks with Tak, Nie and Anuluj, and Anuluj keeps
// the window open. Ctrl+O on the file another tab holds shows that tab
// instead of opening the file twice. The window with its marked tab and
// the question are kept as pictures.
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QtTest>

#include <functional>
#include <string>
#include <vector>

#include "costing/estimate_calc.h"
#include "costing/estimate_edit.h"
#include "forms/kosztorys.h"
#include "forms/kosztorys_poz.h"
#include "forms/rys1.h"
#include "gui/cost_journey_fixture.h"
#include "gui/qt_text.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/cost_builders.h"

namespace estimate_edit_journey {

class EstimateEditJourney : public CostJourney {
protected:
    // The seed's estimates A and B, calculated and saved (A shown), the
    // documents folder under the test's home.
    void seed() {
        const std::string calculations = home.file("dokumenty/calculations");
        ForceDirectories(calculations);
        folders().documents_folder = home.file("dokumenty/");
        cost_data().catalog_file.clear();
        seed_cost_estimates();
        koszt_przelicz();
        for (kosztorys& k : cost_data().estimates) k.modified = false;
        tKosztorys->tabs_odswiez(0);
        tKosztorys->utworz_drzewo();
        settle();
    }
    QTreeWidget* tree() {
        auto* t = widget(tKosztorys->tv_koszt)->findChild<QTreeWidget*>();
        return t ? t : widget_as<QTreeWidget>(tKosztorys->tv_koszt);
    }
    static double first_quantity() { return cost_data().estimates.at(0).elements.at(0).positions.at(0).ilosc; }
};

TEST_F(EstimateEditJourney, APositionEditMarksTheTabAtOnceCtrlZTakesItBackPonowDoesItAgain) {
    seed();
    const std::string before = estimate_save_bytes(cost_data().estimates[0]);
    std::string tab_after_edit, tab_before_edit;
    double edited = 0, undone = 0, redone = 0;
    std::string undone_bytes;
    bool undo_enabled_after = true, redo_chosen = false;
    in_estimate_window([&](gui::FormWindow* w) {
        w->resize(900, 560);
        settle();
        QTreeWidget* t = tree();
        ASSERT_NE(t, nullptr);
        t->expandAll();
        settle();
        tab_before_edit = tKosztorys->tab_koss->Tabs.Strings(0);
        // A double click on "Wykop": 20 typed into "Obmiar", Enter, OK.
        const QPoint at = t->visualItemRect(t->topLevelItem(0)->child(0)).center();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);
        settle();
        when_modal_over(w, [&](QWidget* dialog) {
            settle();
            if (dialog != window(*tKosztorysPoz)) {
                dialog->close();
                return;
            }
            click_cell(tKosztorysPoz->sag_Position, 1, 3);
            QWidget* grid = widget(tKosztorysPoz->sag_Position);
            key(grid, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            settle();
            QWidget* target = editor_target(tKosztorysPoz->sag_Position);
            key(target, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
            type_into(target, "20");
            key(target, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            settle();
            QTest::mouseClick(widget(tKosztorysPoz->b_OK), Qt::LeftButton);
            settle();
        });
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, at);
        settle();
        edited = first_quantity();
        tab_after_edit = tKosztorys->tab_koss->Tabs.Strings(0);
        screenshot(w, QStringLiteral("TtKosztorys_marked_after_edit"));
        // Ctrl+Z: the quantity and every byte a save writes come back.
        key(w, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
        settle();
        undone = first_quantity();
        undone_bytes = estimate_save_bytes(cost_data().estimates[0]);
        undo_enabled_after = tKosztorys->a_CalcUndo->Enabled();
        // "Ponów" from the menu: the edit again.
        redo_chosen = choose_from_menu_bar(w, tKosztorys->a_CalcRedo);
        redone = first_quantity();
        screenshot(w, QStringLiteral("TtKosztorys_after_redo"));
    });
    EXPECT_EQ(tab_before_edit, "Gmina A");
    EXPECT_DOUBLE_EQ(edited, 20);
    EXPECT_EQ(tab_after_edit, "Gmina A *");
    EXPECT_DOUBLE_EQ(undone, 12.5);
    EXPECT_EQ(undone_bytes, before);
    EXPECT_FALSE(undo_enabled_after);
    EXPECT_TRUE(redo_chosen);
    EXPECT_DOUBLE_EQ(redone, 20);
    EXPECT_TRUE(cost_data().estimates[0].modified);
}

TEST_F(EstimateEditJourney, ClosingWithAnUnsavedEstimateAsksWithAnulujWhichKeepsTheWindowOpen) {
    seed();
    cost_data().estimates[1].modified = true;
    tKosztorys->tabs_odswiez(0);
    QString question;
    bool three_buttons = false, answered = false, open_after_cancel = false, still_modified = false;
    gui::Renderer* r = &renderer();
    when([r] { return r->existing_window(*tKosztorys) && r->existing_window(*tKosztorys)->isVisible(); },
         [&, r] {
             settle();
             gui::FormWindow* w = r->existing_window(*tKosztorys);
             // The close box: the question, answered Anuluj.
             when_modal_over(w, [&, w](QWidget* over) {
                 auto* box = qobject_cast<QMessageBox*>(over);
                 if (!box) {
                     over->close();
                     return;
                 }
                 question = box->text();
                 three_buttons = box->button(QMessageBox::Yes) && box->button(QMessageBox::No) &&
                                 box->button(QMessageBox::Cancel);
                 screenshot(box, QStringLiteral("estimate_window_close_question"));
                 answered = true;
                 // Once the window is the one on top again: closed once
                 // more, answered Nie.
                 when([w, &answered] { return answered && QApplication::activeModalWidget() == w; },
                      [&, w] {
                          settle();
                          open_after_cancel = w->isVisible();
                          still_modified = cost_data().estimates[1].modified;
                          close_answering(w, true, QMessageBox::No);
                      });
                 QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
             });
             w->close();
         });
    key(window(*Form1), Qt::Key_K, Qt::AltModifier, QStringLiteral("k"));
    settle();
    EXPECT_EQ(question, gui::qs(Format(msg("msg_SaveUnsavedCalcs", ""), {"\r"})));
    EXPECT_TRUE(three_buttons);
    EXPECT_TRUE(open_after_cancel);
    EXPECT_TRUE(still_modified);
    // Then closed with Nie: nothing saved, nothing lost.
    EXPECT_FALSE(window(*tKosztorys)->isVisible());
    ASSERT_EQ(cost_data().estimates.size(), 2u);
    EXPECT_TRUE(cost_data().estimates[1].modified);
    EXPECT_FALSE(FileExists(cost_data().estimates[1].file_name));
}

// The estimate window is a window of its own: its close box, and Alt+F4,
// which a window manager turns into the close box of the window that has
// the keyboard, close it with its one question about the estimates, over a
// modified project too; the program goes on in the main window. Its end then
// asks the project's question alone: the estimates' answer stands. The
// program's end is the main window's close box or Alt+F4 pressed there
// (answered Anuluj first: the program stays; then Nie: it ends).
TEST_F(EstimateEditJourney, TheEstimateWindowClosesAloneAskingOnceAndTheProgramsEndAsksOnlyAboutTheProject) {
    enum class way { alt_f4, close_box };
    struct step {
        const char* name;
        way closing;          // how the estimate window is closed
        way ending;           // how the program's end is asked for
        bool project_cancel;  // the project's question answered Anuluj
    };
    const step steps[] = {
        {"Alt+F4 in the estimate window, then in the main window", way::alt_f4, way::alt_f4, true},
        {"the close boxes of both windows", way::close_box, way::close_box, false},
    };
    const QString estimates = gui::qs(Format(msg("msg_SaveUnsavedCalcs", ""), {"\r"}));
    const QString project = gui::qs(msg("msg_FileSaveQuestion", ""));
    for (const step& s : steps) {
        SCOPED_TRACE(s.name);
        seed();
        two_node_profile();
        Form1->tabs_odswiez(0);
        settle();
        cost_data().estimates[1].modified = true;
        set_project_modified(true);
        std::vector<QString> asked;
        auto* answerer = new QTimer(qApp);
        QObject::connect(answerer, &QTimer::timeout, [&asked, &s, project] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            asked.push_back(box->text());
            const bool cancel = box->text() == project && s.project_cancel;
            QTest::mouseClick(box->button(cancel ? QMessageBox::Cancel : QMessageBox::No), Qt::LeftButton);
        });
        answerer->start(10);
        bool closed = false, left_open = false;
        gui::Renderer* r = &renderer();
        when([r] { return r->existing_window(*tKosztorys) && r->existing_window(*tKosztorys)->isVisible(); },
             [&, r] {
                 settle();
                 gui::FormWindow* w = r->existing_window(*tKosztorys);
                 closed = true;
                 if (s.closing == way::alt_f4) key(w, Qt::Key_F4, Qt::AltModifier);
                 else w->close();
                 // A window left open is closed, so that the test fails
                 // rather than waits.
                 when([w] { return !w->isVisible(); },
                      [w, &left_open] {
                          left_open = w->isVisible();
                          if (left_open) w->close();
                      });
             });
        key(window(*Form1), Qt::Key_K, Qt::AltModifier, QStringLiteral("k"));
        settle();
        ASSERT_TRUE(closed);
        EXPECT_FALSE(left_open) << "the estimate window stayed open";
        // The estimates' question alone; the program goes on.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], estimates);
        EXPECT_FALSE(window(*tKosztorys)->isVisible());
        EXPECT_FALSE(app().Terminated());
        EXPECT_TRUE(window(*Form1)->isVisible());
        EXPECT_TRUE(model().project_modified);
        EXPECT_TRUE(cost_data().estimates[1].modified);

        // The program's end: the project's question, once.
        asked.clear();
        QApplication::setActiveWindow(window(*Form1));
        settle();
        if (s.ending == way::alt_f4) key(window(*Form1), Qt::Key_F4, Qt::AltModifier);
        else window(*Form1)->close();
        settle();
        answerer->stop();
        delete answerer;
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], project);
        EXPECT_EQ(app().Terminated(), !s.project_cancel);
        EXPECT_TRUE(model().project_modified);
        ASSERT_EQ(cost_data().estimates.size(), 2u);
        EXPECT_TRUE(cost_data().estimates[1].modified);
        if (!s.project_cancel) break;
        EXPECT_TRUE(window(*Form1)->isVisible());
    }
}

// The program's end over a modified project and a modified estimate whose
// window is closed: one press of Alt+F4 in the main window, or one click of
// its close box, asks the project's question, then the estimate's, which
// names it, each once. Anuluj on the estimate's question keeps the program;
// Nie on both ends it.
TEST_F(EstimateEditJourney, OneEndOfTheProgramAsksTheProjectsQuestionThenTheEstimatesEachOnce) {
    struct step {
        const char* name;
        bool close_box;        // else Alt+F4
        bool estimate_cancel;  // the estimate's question answered Anuluj
    };
    const step steps[] = {
        {"Alt+F4, the estimate's question cancelled", false, true},
        {"the close box, both answered Nie", true, false},
    };
    const QString project = gui::qs(msg("msg_FileSaveQuestion", ""));
    for (const step& s : steps) {
        SCOPED_TRACE(s.name);
        seed();
        two_node_profile();
        Form1->tabs_odswiez(0);
        settle();
        cost_data().estimates[1].modified = true;
        set_project_modified(true);
        const QString estimate =
            gui::qs(format_language_text(msg("msg_CalcSaveQuestion", ""), {tKosztorys->estimate_name(1)}));
        std::vector<QString> asked;
        auto* answerer = new QTimer(qApp);
        QObject::connect(answerer, &QTimer::timeout, [&asked, &s, project] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            asked.push_back(box->text());
            const bool cancel = box->text() != project && s.estimate_cancel;
            QTest::mouseClick(box->button(cancel ? QMessageBox::Cancel : QMessageBox::No), Qt::LeftButton);
        });
        answerer->start(10);
        QApplication::setActiveWindow(window(*Form1));
        settle();
        if (s.close_box) window(*Form1)->close();
        else key(window(*Form1), Qt::Key_F4, Qt::AltModifier);
        settle();
        answerer->stop();
        delete answerer;
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0], project);
        EXPECT_EQ(asked[1], estimate);
        EXPECT_EQ(app().Terminated(), !s.estimate_cancel);
        EXPECT_TRUE(model().project_modified);
        ASSERT_EQ(cost_data().estimates.size(), 2u);
        EXPECT_TRUE(cost_data().estimates[1].modified);
        if (!s.estimate_cancel) break;
        EXPECT_TRUE(window(*Form1)->isVisible());
    }
}

TEST_F(EstimateEditJourney, CtrlOOnTheFileAnotherTabHoldsShowsThatTab) {
    seed();
    const std::string a = home.file("dokumenty/calculations/a.kst");
    cost_data().estimates[0].file_name = a;
    tKosztorys->Koszt_zapisz(0, a);
    tKosztorys->tabs_odswiez(1);
    tKosztorys->utworz_drzewo();
    settle();
    QString note;
    std::size_t open = 0;
    int tab = -1;
    in_estimate_window([&](gui::FormWindow* w) {
        when_file_dialog([&](QFileDialog* dialog) {
            when_modal_over(dialog, [&](QWidget* over) {
                auto* box = qobject_cast<QMessageBox*>(over);
                if (!box) return;
                note = box->text();
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            });
            type_file_name(dialog, QStringLiteral("a.kst"));
        });
        key(w, Qt::Key_O, Qt::ControlModifier, QStringLiteral("\x0f"));
        settle();
        open = cost_data().estimates.size();
        tab = tKosztorys->tab_koss->tab_index();
    });
    EXPECT_EQ(open, 2u);
    EXPECT_EQ(tab, 0);
    EXPECT_EQ(cost_data().current_estimate, 0);
    EXPECT_EQ(note, gui::qs(format_language_text(msg("msg_CalcFileAlreadyOpen", ""), {a, "Gmina A"})));
}

}  // namespace estimate_edit_journey
