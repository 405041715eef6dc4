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

// Alt+F4 pressed once in the estimate window over a modified project and a
// modified estimate: the estimates' question, answered Nie, then the
// project's, answered Nie; each asked once, and the program ends. A second
// run answers the project's question Anuluj: the program stays, the
// estimate window closed, the project still modified.
TEST_F(EstimateEditJourney, AltF4InTheEstimateWindowAsksEachQuestionOnceAndEndsTheProgram) {
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "the project's question cancelled" : "both answered Nie");
        seed();
        two_node_profile();
        Form1->tabs_odswiez(0);
        settle();
        cost_data().estimates[1].modified = true;
        set_project_modified(true);
        const QString estimates = gui::qs(Format(msg("msg_SaveUnsavedCalcs", ""), {"\r"}));
        const QString project = gui::qs(msg("msg_FileSaveQuestion", ""));
        std::vector<QString> asked;
        auto* answerer = new QTimer(qApp);
        QObject::connect(answerer, &QTimer::timeout, [&asked, project, cancel] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            asked.push_back(box->text());
            const bool last = box->text() == project;
            QTest::mouseClick(box->button(last && cancel ? QMessageBox::Cancel : QMessageBox::No), Qt::LeftButton);
        });
        bool pressed = false, left_open = false;
        gui::Renderer* r = &renderer();
        when([r] { return r->existing_window(*tKosztorys) && r->existing_window(*tKosztorys)->isVisible(); },
             [&, r] {
                 settle();
                 gui::FormWindow* w = r->existing_window(*tKosztorys);
                 answerer->start(10);
                 pressed = true;
                 key(w, Qt::Key_F4, Qt::AltModifier);
                 // A window the key left open is closed, so that the test
                 // fails rather than waits.
                 when([w] { return !w->isVisible(); },
                      [w, &left_open] {
                          left_open = w->isVisible();
                          if (left_open) w->close();
                      });
             });
        key(window(*Form1), Qt::Key_K, Qt::AltModifier, QStringLiteral("k"));
        settle();
        answerer->stop();
        delete answerer;
        ASSERT_TRUE(pressed);
        EXPECT_FALSE(left_open) << "Alt+F4 left the estimate window open";
        // The estimates' question first, then the project's: once each.
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0], estimates);
        EXPECT_EQ(asked[1], project);
        EXPECT_FALSE(window(*tKosztorys)->isVisible());
        EXPECT_EQ(app().Terminated(), !cancel);
        EXPECT_EQ(model().project_modified, true);
        ASSERT_EQ(cost_data().estimates.size(), 2u);
        EXPECT_TRUE(cost_data().estimates[1].modified);
        if (!cancel) break;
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
