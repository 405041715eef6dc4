// "Kosztorys" of the real main window's menu opens the estimate window over two open
// estimates: a position dragged with the mouse onto another element moves
// there; a double click on a library position asks for its quantity in the
// real prompt and inserts it; closing the window asks about the unsaved
// estimates. The library list's popup shows the aliases too; Ctrl+F finds
// the other estimate, Ctrl+S saves it through the save dialog, and closing
// saves the one left through the dialog after the question. The window
// and the prompt are kept as pictures.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QtTest>

#include <functional>
#include <string>
#include <vector>
#include <utility>

#include "forms/dodaj_mat.h"
#include "forms/kosztorys.h"
#include "forms/rys1.h"
#include "forms/search.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "platform/sysutils.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace estimate_window_journey {

class EstimateWindowJourney : public MainWindowTest {
protected:
    void seed() {
        const std::string library = home.file("knrw.ini");
        write_file(library,
                   "[K1]\r\nopis=Wykop koparką\r\nkat_nazwa=KNR\r\nkat_nr=2-01\r\nkat_tab=218\r\nkat_jedn=60\r\n"_cp
                   "[K2]\r\nopis=Zasypka wykopu\r\nkat_nazwa=KNNR\r\nkat_nr=1\r\nkat_tab=301\r\npar1=głębokość\r\n"_cp
                   "[K3]\r\nalias=K1\r\n");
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
    // The tree and the library list of the estimate window.
    QTreeWidget* tree() {
        auto* t = widget(tKosztorys->tv_koszt)->findChild<QTreeWidget*>();
        return t ? t : widget_as<QTreeWidget>(tKosztorys->tv_koszt);
    }
    QListWidget* library_list() {
        auto* l = widget(tKosztorys->lb_knrs)->findChild<QListWidget*>();
        return l ? l : widget_as<QListWidget>(tKosztorys->lb_knrs);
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

// The window's title names the estimate that is current, with the mark of a
// modified one: after a click on the last tab's button, and while Ctrl+N
// asks about each modified estimate, each question stands under the title
// of the estimate it names.
TEST_F(EstimateWindowJourney, TheTitleNamesTheCurrentEstimateAndEachQuestionsEstimate) {
    seed();
    kosztorysy& c = cost_data();
    c.estimates[0].file_name = home.file("kosztorys1.kst");
    c.estimates[0].modified = true;
    c.estimates[1].modified = true;
    tKosztorys->tabs_odswiez(0);
    std::vector<std::pair<std::string, std::string>> asked;  // question, title
    std::string after_tab;
    QTimer watch;
    when_shown(*tKosztorys, [&](gui::FormWindow* estimates) {
        // The button of the last tab.
        QTest::mouseClick(widget(tKosztorys->sb_LastTab), Qt::LeftButton);
        settle();
        after_tab = gui::cp(estimates->windowTitle());
        QObject::connect(&watch, &QTimer::timeout, [&asked, estimates] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            asked.emplace_back(gui::cp(box->text()), gui::cp(estimates->windowTitle()));
            box->button(QMessageBox::No)->click();
        });
        watch.start(5);
        key(estimates, Qt::Key_N, Qt::ControlModifier, QStringLiteral("\x0e"));
        settle();
        watch.stop();
        screenshot(estimates, QStringLiteral("TtKosztorys_after_new"));
        estimates->close();
        settle();
    });
    open_from_the_menu();
    settle();

    // The window's word in the language shown.
    const std::string window = " — "_cp + tKosztorys->mi_Calc->Caption() + " — Halvoren"_cp;
    EXPECT_EQ(after_tab, tKosztorys->mi_Calc->Caption() + "2*" + window);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0].first.find("kosztorys1.kst"), std::string::npos) << asked[0].first;
    EXPECT_EQ(asked[0].second, "kosztorys1.kst*" + window);
    EXPECT_NE(asked[1].first.find(tKosztorys->mi_Calc->Caption() + "2"), std::string::npos) << asked[1].first;
    EXPECT_EQ(asked[1].second, tKosztorys->mi_Calc->Caption() + "2*" + window);
    EXPECT_TRUE(c.estimates.empty());
}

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
        QTreeWidget* tree = this->tree();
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
        QListWidget* list = library_list();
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

TEST_F(EstimateWindowJourney, AliasesShownCtrlFToTheOtherEstimateAndBothSavedThroughTheDialogs) {
    seed();
    const std::string calculations = home.file("dokumenty/calculations");
    ForceDirectories(calculations);
    folders().documents_folder = home.file("dokumenty/");
    kosztorysy& c = cost_data();
    c.estimates[1].title.inwestor = "Gmina Zielona Góra"_cp;
    c.estimates[1].title.miejscowosc = "Zielonka";
    for (kosztorys& k : c.estimates) k.modified = true;  // both edited
    tKosztorys->tabs_odswiez(0);
    tKosztorys->utworz_drzewo();
    settle();

    int listed = -1, listed_with_aliases = -1, results = -1, elements_shown = -1, current_after_search = -1;
    bool alias_listed = false, second_saved = false;
    QString question;
    const std::string second_file = calculations + "/Zielonka-Gmina_Zielona_Gora.kst";
    const std::string first_file = calculations + "/dobra.kst";
    when_shown(*tKosztorys, [&](gui::FormWindow* estimates) {
        estimates->resize(900, 560);
        settle();
        // "Pokaż powiązane pozycje" from the library list's popup menu.
        QListWidget* list = library_list();
        ASSERT_NE(list, nullptr);
        listed = list->count();
        EXPECT_TRUE(choose_from_context_menu(list->viewport(), QPoint(40, 5), tKosztorys->mi_ShowAliases->Caption()));
        listed_with_aliases = list->count();
        for (int i = 0; i < listed_with_aliases; ++i)
            if (const koszt_pozycja* p = tKosztorys->library_position(i); p && p->key == "K3" && p->opis == "alias")
                alias_listed = true;
        screenshot(estimates, QStringLiteral("TtKosztorys_aliases"));

        // Ctrl+F: the place typed finds the second estimate; Enter goes there.
        when_modal_over(estimates, [&](QWidget* dialog) {
            if (dialog != window(*tSearch)) {
                dialog->close();
                return;
            }
            auto* search = widget_as<QLineEdit>(tSearch->e_Search);
            QTest::keyClicks(search, QStringLiteral("Zielonka"));
            settle();
            results = tSearch->l_Results->Items().Count();
            key(search, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        });
        key(estimates, Qt::Key_F, Qt::ControlModifier, QStringLiteral("\x06"));
        settle();
        current_after_search = c.current_estimate;
        elements_shown = tree()->topLevelItemCount();

        // Ctrl+S: the save dialog proposes the place and the investor; Enter takes it.
        when_file_dialog([](QFileDialog* dialog) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            QTest::keyClick(name, Qt::Key_Return);
        });
        key(estimates, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
        settle();
        second_saved = FileExists(second_file) && !c.estimates[1].modified;

        // The close box: one question for the estimate left, Yes, its name typed.
        when_modal_over(estimates, [&](QWidget* over) {
            auto* box = qobject_cast<QMessageBox*>(over);
            if (!box) {
                over->close();
                return;
            }
            question = box->text();
            when_file_dialog([](QFileDialog* dialog) { type_file_name(dialog, QStringLiteral("dobra")); });
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        estimates->close();
        settle();
    });
    open_from_the_menu();
    settle();

    EXPECT_EQ(listed, 2);
    EXPECT_EQ(listed_with_aliases, 3);
    EXPECT_TRUE(alias_listed);
    EXPECT_TRUE(tKosztorys->mi_ShowAliases->Checked());
    EXPECT_EQ(results, 1);
    EXPECT_EQ(current_after_search, 1);
    EXPECT_EQ(elements_shown, 1);
    EXPECT_TRUE(second_saved);
    EXPECT_EQ(question, gui::qs(Format(msg("msg_SaveUnsavedCalcs", ""), {"\r"})));
    EXPECT_FALSE(window(*tKosztorys)->isVisible());
    ASSERT_EQ(c.estimates.size(), 2u);
    EXPECT_FALSE(c.estimates[0].modified);
    EXPECT_EQ(c.estimates[0].file_name, first_file);
    EXPECT_EQ(c.estimates[1].file_name, second_file);
    ASSERT_TRUE(FileExists(first_file));
    ASSERT_TRUE(FileExists(second_file));
    EXPECT_NE(read_file(first_file).find("Rura PVC 200"), std::string::npos);
    EXPECT_EQ(read_file(second_file).find("Rura PVC 200"), std::string::npos);
    EXPECT_NE(read_file(second_file).find("Wykop"), std::string::npos);
}

}  // namespace estimate_window_journey
