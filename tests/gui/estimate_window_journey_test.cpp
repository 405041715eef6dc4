// "Kosztorys" of the real main window's menu opens the estimate window over two open
// estimates: a position dragged with the mouse onto another element moves
// there; a double click on a library position asks for its quantity in the
// real prompt and inserts it; closing the window asks about the unsaved
// estimates. The window and the prompt are kept as pictures.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QtTest>

#include <functional>

#include "forms/dodaj_mat.h"
#include "forms/kosztorys.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "platform/sysutils.h"
#include "platform/files.h"

namespace estimate_window_journey {

class EstimateWindowJourney : public MainWindowTest {
protected:
    void seed() {
        const std::string library = home.file("knrw.ini");
        write_file(library,
                   "[K1]\r\nopis=Wykop koparką\r\nkat_nazwa=KNR\r\nkat_nr=2-01\r\nkat_tab=218\r\nkat_jedn=60\r\n"_cp
                   "[K2]\r\nopis=Zasypka wykopu\r\nkat_nazwa=KNNR\r\nkat_nr=1\r\nkat_tab=301\r\npar1=głębokość\r\n"_cp);
        kosztorysy& c = cost_data();
        c.library_file = library;
        c.catalog_file.clear();  // no catalogue to read when the window opens
        const auto position = [](const std::string& opis, double ilosc) {
            koszt_pozycja p;
            p.opis = opis;
            p.ilosc = ilosc;
            return p;
        };
        const auto element = [](const std::string& opis, std::vector<koszt_pozycja> positions) {
            koszt_element e;
            e.opis = opis;
            e.ilosc = 1;
            e.positions = std::move(positions);
            return e;
        };
        kosztorys a;
        a.title.inwestor = "Gmina Dobra";
        a.elements = {element("Roboty ziemne", {position("Wykop", 12.5), position("Podsypka", 3)}),
                      element("Kanał"_cp, {position("Rura PVC 200", 40)})};
        kosztorys b;
        b.elements = {element("Roboty ziemne", {position("Wykop", 2)})};
        c.estimates = {a, b};
        c.current_estimate = 0;
        tKosztorys->tabs_odswiez(0);
        tKosztorys->utworz_drzewo();
        tKosztorys->tv_koszt->FullExpand();
        settle();
    }
    // "Kosztorys" chosen from the main window's menu "Narzędzia".
    void open_from_the_menu() {
        QMenuBar* bar = window(*Form1)->menu_bar();
        ASSERT_NE(bar, nullptr);
        QAction* title = nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == gui::qs(Form1->mi_Tools->Caption())) title = a;
        ASSERT_NE(title, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        settle();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* command = nullptr;
        for (QAction* a : menu->actions()) {
            const auto* item = reinterpret_cast<const TMenuItem*>(a->data().value<quintptr>());
            if (item && item->Action() == Form1->a_Calculation) command = a;
        }
        ASSERT_NE(command, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(command).center());
        settle();
    }
    // Runs `step` once the form's window shows.
    void when_shown(TForm& form, std::function<void(gui::FormWindow*)> step) {
        gui::Renderer* r = &renderer();
        when([r, &form] { return r->existing_window(form) && r->existing_window(form)->isVisible(); },
             [r, &form, step] {
                 settle();
                 if (gui::FormWindow* w = r->existing_window(form); w && w->isVisible()) step(w);
             });
    }
};

TEST_F(EstimateWindowJourney, DragInsertAndCloseThroughTheRealWindows) {
    seed();
    bool shown = false;
    QString prompt_label;
    bool moved = false, inserted = false;
    QString question;
    // The steps inside the window; the window is closed after them
    // whatever they found.
    auto inside = [&](gui::FormWindow* estimates) {
        shown = estimates->isVisible() && QApplication::activeModalWidget() == estimates;
        estimates->resize(900, 560);
        settle();
        auto* tree = widget(tKosztorys->tv_koszt)->findChild<QTreeWidget*>();
        if (!tree) tree = widget_as<QTreeWidget>(tKosztorys->tv_koszt);
        ASSERT_NE(tree, nullptr);
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        screenshot(estimates, QStringLiteral("TtKosztorys"));

        // "Wykop" dragged onto the element "Kanał": first into it.
        QWidget* view = tree->viewport();
        const QPoint from = tree->visualItemRect(tree->topLevelItem(0)->child(0)).center();
        const QPoint to = tree->visualItemRect(tree->topLevelItem(1)).center();
        QTest::mouseClick(view, Qt::LeftButton, {}, from);
        settle();
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, from + QPoint(0, 10));
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
        settle();
        const kosztorys& k = cost_data().estimates.at(0);
        moved = k.elements.at(0).positions.size() == 1 && k.elements.at(1).positions.size() == 2 &&
                k.elements.at(1).positions.at(0).opis == "Wykop";

        // A double click on the second library position with the element
        // "Kanał" selected: the prompt, 4 typed, Enter.
        QTest::mouseClick(view, Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(1)).center());
        settle();
        auto* list = widget(tKosztorys->lb_knrs)->findChild<QListWidget*>();
        if (!list) list = widget_as<QListWidget>(tKosztorys->lb_knrs);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 2);
        when_modal_over(estimates, [&](QWidget* prompt) {
            settle();
            if (prompt != window(*tAdd)) return;
            prompt_label = gui::qs(tAdd->l_Parameter->Caption());
            screenshot(prompt, QStringLiteral("TtAdd"));
            auto* quantity = widget_as<QLineEdit>(tAdd->e_ilosc);
            quantity->selectAll();
            QTest::keyClicks(quantity, QStringLiteral("4"));
            key(quantity, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        });
        const QPoint item = list->visualItemRect(list->item(1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item);
        settle();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item);
        settle();
        const koszt_element& kanal = cost_data().estimates.at(0).elements.at(1);
        inserted = kanal.positions.size() == 3 && kanal.positions.at(0).key == "K2" && kanal.positions.at(0).ilosc == 4;
        screenshot(estimates, QStringLiteral("TtKosztorys_after_insert"));
    };
    when_shown(*tKosztorys, [&](gui::FormWindow* estimates) {
        inside(estimates);
        // The close box: the question about unsaved estimates, answered No.
        when_modal_over(estimates, [&](QWidget* over) {
            auto* box = qobject_cast<QMessageBox*>(over);
            if (!box) return;
            question = box->text();
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
        estimates->close();
        settle();
    });
    open_from_the_menu();
    settle();

    EXPECT_TRUE(shown);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(inserted);
    EXPECT_EQ(prompt_label, gui::qs("głębokość"_cp));
    EXPECT_EQ(question, gui::qs(Format(msg("msg_SaveUnsavedCalcs", ""), {"\r"})));
    EXPECT_FALSE(window(*tKosztorys)->isVisible());
    EXPECT_TRUE(cost_data().estimates.at(0).modified);
}

}  // namespace estimate_window_journey
