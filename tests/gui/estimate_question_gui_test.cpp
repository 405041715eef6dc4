// "Nowy" chosen with the mouse from the main window's "Plik" menu while the
// project and an estimate are modified: the project's question answered
// No, then the estimate's question. Cancel keeps the estimate and the
// project; No lets the new project come and closes the estimate. The
// estimate's question, which names the estimate, is kept as a picture.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>

#include <functional>
#include <vector>

#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/state.h"

namespace estimate_question_gui_test {

class EstimateQuestionWindow : public MainWindowTest {
protected:
    struct answer {
        QMessageBox::StandardButton button;
        QString picture;  // empty: none kept
        QString text;     // what the box said
    };

    void modified_project_and_estimate() {
        wezel w;
        w.id = 1;
        czysty_wezel(w);
        w.wez = "S1";
        w.ter = value_pair(100);
        model().profiles.at(0).nodes.push_back(w);
        Form1->odswiez_dane(0, 0, false);
        set_project_modified(true);
        kosztorys k;
        k.title.inwestor = "Gmina";
        koszt_element e;
        e.opis = "Roboty ziemne";
        e.ilosc = 1;
        k.elements = {e};
        k.modified = true;
        cost_data().estimates = {k};
        cost_data().current_estimate = 0;
        settle();
    }

    // "Nowy" of "Plik" clicked in the menu bar; each question box that comes
    // is answered in turn with the button of its script entry.
    void new_project(std::vector<answer>& script) {
        std::size_t done = 0;
        int tries = 0;
        std::function<void()> poll = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                if (++tries < 500) QTimer::singleShot(10, poll);
                return;
            }
            answer& a = script[done++];
            a.text = box->text();
            if (!a.picture.isEmpty()) screenshot(box, a.picture);
            if (done < script.size()) QTimer::singleShot(10, poll);
            QTest::mouseClick(box->button(a.button), Qt::LeftButton);
        };
        QMenuBar* bar = window(*Form1)->menu_bar();
        ASSERT_NE(bar, nullptr);
        auto plain = [](QString s) { return s.remove(QLatin1Char('&')); };
        QAction* title = nullptr;
        for (QAction* a : bar->actions())
            if (plain(a->text()) == plain(gui::qs(Form1->mi_File->Caption()))) title = a;
        ASSERT_NE(title, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(title).center());
        settle();
        QMenu* menu = title->menu();
        ASSERT_TRUE(menu && menu->isVisible());
        QAction* command = nullptr;
        for (QAction* a : menu->actions())
            if (plain(a->text()).startsWith(plain(gui::qs(Form1->a_ProjectNew->Caption())))) command = a;
        ASSERT_NE(command, nullptr);
        QTimer::singleShot(0, poll);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(command).center());
        settle();
        EXPECT_EQ(done, script.size());
    }
};

TEST_F(EstimateQuestionWindow, CancelKeepsTheEstimateAndTheProjectNoLetsThemGo) {
    modified_project_and_estimate();
    // In the language the window shows.
    // The project's question, then the estimate's, which names it.
    const QString question = gui::qs(msg("msg_FileSaveQuestion", "Czy zapisać bieżące dane?"_cp));
    const QString estimate_question = gui::qs(format_language_text(msg("msg_CalcSaveQuestion", ""), {"Gmina"}));
    std::vector<answer> cancelled = {{QMessageBox::No, {}, {}},
                                     {QMessageBox::Cancel, QStringLiteral("estimate_save_question"), {}}};
    new_project(cancelled);
    EXPECT_EQ(cancelled[0].text, question);
    EXPECT_EQ(cancelled[1].text, estimate_question);
    ASSERT_EQ(cost_data().estimates.size(), 1u);
    EXPECT_TRUE(cost_data().estimates[0].modified);
    EXPECT_EQ(model().profiles.at(0).nodes.size(), 1u);
    EXPECT_TRUE(model().project_modified);

    std::vector<answer> declined = {{QMessageBox::No, {}, {}}, {QMessageBox::No, {}, {}}};
    new_project(declined);
    EXPECT_TRUE(cost_data().estimates.empty());
    EXPECT_TRUE(model().profiles.at(0).nodes.empty());
    EXPECT_FALSE(model().project_modified);
}

}  // namespace estimate_question_gui_test
