// The windows' titles and the close of the program as a person meets them
// through the real windows: the main window's title names the project's
// file with the desktop's modified mark ("proj.hlv* \u2014 Halvoren") as edits,
// a save, Ctrl+Z and Ctrl+Y change it; the estimate window's names the
// current estimate ("est.kst \u2014 Kosztorys \u2014 Halvoren") and keeps it when the
// position library is clicked, with the same mark after an edit until the
// save ("est.kst* \u2014 Kosztorys \u2014 Halvoren"). Closing the program after the estimate
// window was closed with "Nie" asks nothing more and closes at once; an
// estimate changed since is asked about once, and only Anuluj keeps the
// program open.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QtTest>

#include <string>
#include <vector>

#include "costing/estimate_edit.h"
#include "files/project_writer.h"
#include "forms/kosztorys.h"
#include "forms/rys1.h"
#include "gui/cost_journey_fixture.h"
#include "gui/qt_text.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"

namespace window_titles_journey_test {

class WindowTitlesJourney : public CostJourney {
protected:
    QTimer watch;
    std::vector<std::string> boxes;  // the texts of the boxes that showed
    QMessageBox::StandardButton answer = QMessageBox::No;

    // Every box that shows is kept and answered with `answer`.
    void watch_boxes() {
        QObject::connect(&watch, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            boxes.push_back(gui::cp(box->text()));
            if (QAbstractButton* button = box->button(answer)) button->click();
            else box->accept();
        });
        watch.start(5);
    }
    // One estimate, "Gmina", with an element: modified, never saved.
    static void modified_estimate() {
        kosztorys k;
        k.title.inwestor = "Gmina";
        koszt_element e;
        e.opis = "Roboty ziemne";
        e.ilosc = 1;
        k.elements = {e};
        k.modified = true;
        cost_data().estimates = {k};
        cost_data().current_estimate = 0;
    }
    QString title() { return window(*Form1)->windowTitle(); }
};

TEST_F(WindowTitlesJourney, TheMainWindowsTitleCarriesTheModifiedMarkThroughEditsSaveAndUndo) {
    two_node_profile();
    model().project_path = home.file("proj.hlv");
    set_project_caption();
    Form1->tabs_odswiez(0);
    settle();
    const QString saved = QString::fromUtf8("proj.hlv \u2014 Halvoren");
    const QString modified = QString::fromUtf8("proj.hlv* \u2014 Halvoren");
    EXPECT_EQ(title(), saved);

    // A terrain typed: the mark.
    type_cell(column_kind::ter, 0, "102.5");
    EXPECT_EQ(title(), modified);
    screenshot(window(*Form1), QStringLiteral("title_modified"));
    // Ctrl+S writes the file: no mark.
    key(key_target(), Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
    settle();
    ASSERT_TRUE(FileExists(home.file("proj.hlv")));
    EXPECT_EQ(title(), saved);
    // Ctrl+Z takes the edit back: the project differs from its file again.
    ctrl(Qt::Key_Z, QStringLiteral("\x1a"));
    EXPECT_EQ(title(), modified);
    EXPECT_EQ(model().profiles[0].nodes[0].ter, value_pair(101.5));
    // Ctrl+Y does it again: as saved.
    ctrl(Qt::Key_Y, QStringLiteral("\x19"));
    EXPECT_EQ(title(), saved);
    // No underscores anywhere in it.
    EXPECT_FALSE(title().contains(QLatin1Char('_')));
}

TEST_F(WindowTitlesJourney, TheEstimateWindowNamesItsEstimateNotTheLibrary) {
    const std::string library = home.file("knrw.ini");
    write_file(library,
               "[Wykop]\r\nopis=Wykop koparką\r\nkat_nazwa=KNR\r\nkat_nr=2-01\r\nkat_tab=218\r\n"_cp
               "kat_jedn=60\r\n1=r¤0.5¤1\r\n"_cp);
    cost_data().library_file = library;
    modified_estimate();
    cost_data().estimates[0].modified = false;
    cost_data().estimates[0].file_name = home.file("est.kst");
    tKosztorys->tabs_odswiez(0);
    QString shown, after_click;
    int lines = 0;
    in_estimate_window([&](gui::FormWindow* w) {
        shown = w->windowTitle();
        lines = tKosztorys->lb_knrs->Items().Count();
        if (lines > 0) click_line(tKosztorys->lb_knrs, 0, false);
        after_click = w->windowTitle();
    });
    // The window's word in the language shown ("Kosztorys", "Estimate").
    EXPECT_EQ(shown, gui::qs("est.kst \u2014 "_cp + tKosztorys->mi_Calc->Caption() + " \u2014 Halvoren"_cp));
    ASSERT_GT(lines, 0);
    EXPECT_EQ(after_click, shown);
}

// An edit in the estimate window puts the modified mark after the
// estimate's name in the window's title, as the main window's title
// carries its project's ("est.kst* — Kosztorys — Halvoren"), and on its
// tab; Ctrl+S writes the file and both go.
TEST_F(WindowTitlesJourney, TheEstimateWindowsTitleCarriesTheModifiedMarkUntilTheSave) {
    modified_estimate();
    cost_data().estimates[0].modified = false;
    cost_data().estimates[0].file_name = home.file("est.kst");
    tKosztorys->tabs_odswiez(0);
    tKosztorys->utworz_drzewo();
    QString before, edited, saved;
    std::string tab_edited;
    bool chosen = false;
    in_estimate_window([&](gui::FormWindow* w) {
        before = w->windowTitle();
        // "Element > Dodaj": a second element.
        chosen = choose_from_menu_bar(w, tKosztorys->a_ElemAdd);
        edited = w->windowTitle();
        tab_edited = tKosztorys->tab_koss->Tabs.Strings(0);
        screenshot(w, QStringLiteral("TtKosztorys_title_modified"));
        key(w, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
        settle();
        saved = w->windowTitle();
    });
    ASSERT_TRUE(chosen);
    ASSERT_EQ(cost_data().estimates[0].elements.size(), 2u);
    // The window's word in the language shown ("Kosztorys", "Estimate").
    const std::string window = " — "_cp + tKosztorys->mi_Calc->Caption() + " — Halvoren"_cp;
    EXPECT_EQ(before, gui::qs("est.kst" + window));
    EXPECT_EQ(edited, gui::qs("est.kst*" + window));
    EXPECT_EQ(tab_edited, "Gmina *");
    EXPECT_EQ(saved, gui::qs("est.kst" + window));
    EXPECT_FALSE(cost_data().estimates[0].modified);
    EXPECT_TRUE(FileExists(home.file("est.kst")));
}

// "Nie" when the estimate window closes answers for that estimate: the
// program's close asks nothing and closes.
TEST_F(WindowTitlesJourney, AfterNoAtTheEstimateWindowTheProgramClosesAtOnce) {
    modified_estimate();
    in_estimate_window([](gui::FormWindow*) {});
    ASSERT_FALSE(window(*tKosztorys)->isVisible());
    ASSERT_TRUE(cost_data().estimates.at(0).modified);
    watch_boxes();
    window(*Form1)->close();
    settle();
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_FALSE(window(*Form1)->isVisible());
    EXPECT_TRUE(app().Terminated());
}

// An estimate changed after that "Nie" is asked about once, by name, at the
// program's close: Anuluj keeps the program open, Nie closes it at once.
TEST_F(WindowTitlesJourney, AnEstimateChangedSinceIsAskedOnceAndOnlyCancelKeepsTheProgram) {
    modified_estimate();
    in_estimate_window([](gui::FormWindow*) {});
    {
        estimate_edit edit;
        cost_data().estimates[0].elements[0].opis = "Roboty ziemne i montaż"_cp;
    }
    const std::string question = format_language_text(msg("msg_CalcSaveQuestion", ""), {"Gmina"});
    watch_boxes();
    answer = QMessageBox::Cancel;
    window(*Form1)->close();
    settle();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], question);
    EXPECT_TRUE(window(*Form1)->isVisible());
    EXPECT_FALSE(app().Terminated());

    boxes.clear();
    answer = QMessageBox::No;
    window(*Form1)->close();
    settle();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], question);
    EXPECT_FALSE(window(*Form1)->isVisible());
    EXPECT_TRUE(app().Terminated());
}

}  // namespace window_titles_journey_test
