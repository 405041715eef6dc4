// The estimate window as a person meets it in the real windows, opened with
// Alt+K from the main window. It opens where it was left last time, kept on
// the screen and off the main window's menu bar, and keeps its place for
// the next run; minimized, a click on the main window brings it back; a
// dialog opened from it belongs to it while it shows and gives it the
// keyboard back when it closes. Ctrl+N asks about each modified estimate,
// a save under the name of an existing file asks before the file is
// replaced, and Ctrl+D over a cost template whose value the variables
// refuse leaves no estimate and names the template's section.
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QtTest/QtTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/settings_groups.h"
#include "forms/kosztorys.h"
#include "forms/kosztprop.h"
#include "forms/rys1.h"
#include "gui/cost_journey_fixture.h"
#include "gui/qt_text.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "support/cost_builders.h"

namespace estimate_commands_journey {

class EstimateCommandsJourney : public CostJourney {
protected:
    // The seed's two estimates, A and B, both modified, A shown.
    void seed_modified() {
        seed_cost_estimates();
        for (kosztorys& k : cost_data().estimates) k.modified = true;
        cost_data().current_estimate = 0;
        tKosztorys->tabs_odswiez(0);
        tKosztorys->utworz_drzewo();
        settle();
    }
    struct answer {
        QMessageBox::StandardButton button;
        QString text;  // what the box said
        int tab = -1;  // the estimate's tab selected while it asked
    };
    // Answers each question box as it comes, in turn, with the button of
    // its entry; the boxes are polled for from the event loop.
    static void answer_boxes(std::vector<answer>& script) {
        auto done = std::make_shared<std::size_t>(0);
        auto tries = std::make_shared<int>(0);
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [&script, done, tries, poll] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            bool again = false;
            if (!box || !box->isVisible()) {
                again = ++*tries < 500;
            } else {
                answer& a = script[(*done)++];
                a.text = box->text();
                a.tab = tKosztorys->tab_koss->tab_index();
                again = *done < script.size();
                QTest::mouseClick(box->button(a.button), Qt::LeftButton);
            }
            if (again) QTimer::singleShot(10, *poll);
            else *poll = nullptr;  // the last poll lets go of itself
        };
        QTimer::singleShot(0, *poll);
    }
    static void keep_place(int left, int top, int width, int height) {
        const std::string file = user_settings_file();
        ini_write(file, "inne", "calc_window_pos_x", std::to_string(left));
        ini_write(file, "inne", "calc_window_pos_y", std::to_string(top));
        ini_write(file, "inne", "calc_window_width", std::to_string(width));
        ini_write(file, "inne", "calc_window_height", std::to_string(height));
    }
};

TEST_F(EstimateCommandsJourney, PlacedWhereLeftInFrontOfTheMainWindowAndFoundFromIt) {
    seed_modified();
    // Left last time past the screen's right and bottom edges.
    keep_place(5000, 4000, 600, 400);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QRect opened_at, main_bar;
    bool restored = false, active_after_restore = false, dialog_owned = false, active_after_dialog = false;
    bool dialog_given_back = false;
    in_estimate_window([&](gui::FormWindow* w) {
        opened_at = w->frameGeometry();
        QMenuBar* bar = window(*Form1)->menu_bar();
        main_bar = QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        screenshot(w, QStringLiteral("TtKosztorys_placed"));

        // Minimized, then a click on the main window, which it blocks.
        w->showMinimized();
        settle();
        window(*Form1)->activateWindow();
        QApplication::setActiveWindow(window(*Form1));
        settle();
        restored = w->isVisible() && !w->isMinimized();
        active_after_restore = QApplication::activeWindow() == w;

        // "Parametry" from its menu: the dialog is the estimate window's
        // while it shows; OK gives the keyboard back to the estimate window.
        when_modal_over(w, [&](QWidget* dialog) {
            settle();
            dialog_owned = dialog == window(*tKosztorysProp) && dialog->parentWidget() == w;
            QTest::mouseClick(widget(tKosztorysProp->b_OK), Qt::LeftButton);
        });
        EXPECT_TRUE(choose_from_menu_bar(w, tKosztorys->a_CalcProp));
        settle();
        active_after_dialog = QApplication::activeWindow() == w;
        dialog_given_back = window(*tKosztorysProp)->parentWidget() == window(*Form1);

        // Moved by the user before it closes.
        w->move(60, 90);
        settle();
    });
    // Kept on the screen: as far in as it fits, its title bar reachable.
    // Its frame (the 600 x 400 window with the window manager's margins)
    // stands in the screen's bottom-right corner.
    EXPECT_EQ(opened_at.bottomRight(), screen.bottomRight());
    EXPECT_GE(opened_at.width(), 600);
    EXPECT_GE(opened_at.height(), 400);
    EXPECT_TRUE(screen.contains(opened_at.topLeft()));
    EXPECT_FALSE(opened_at.intersects(main_bar)) << "over the main window's menu bar";
    EXPECT_TRUE(restored);
    EXPECT_TRUE(active_after_restore);
    EXPECT_TRUE(dialog_owned);
    EXPECT_TRUE(active_after_dialog);
    EXPECT_TRUE(dialog_given_back);
    // The place is kept for the next run.
    const IniFile ini(user_settings_file());
    EXPECT_EQ(ini.ReadInteger("inne", "calc_window_pos_x", -1), 60);
    EXPECT_EQ(ini.ReadInteger("inne", "calc_window_pos_y", -1), 90);
    EXPECT_EQ(ini.ReadInteger("inne", "calc_window_width", -1), 600);
    EXPECT_EQ(ini.ReadInteger("inne", "calc_window_height", -1), 400);
}

TEST_F(EstimateCommandsJourney, CtrlNAsksAboutEachModifiedEstimateAndCancelKeepsThem) {
    seed_modified();
    // Each question names its estimate.
    auto question = [](const char* name) {
        return gui::qs(format_language_text(msg("msg_CalcSaveQuestion", ""), {name}));
    };
    std::vector<answer> cancelled = {{QMessageBox::No, {}, -1}, {QMessageBox::Cancel, {}, -1}};
    std::vector<answer> declined = {{QMessageBox::No, {}, -1}, {QMessageBox::No, {}, -1}};
    std::size_t kept = 0, left = 99;
    int tab_after_cancel = -1;
    in_estimate_window([&](gui::FormWindow* w) {
        answer_boxes(cancelled);
        key(w, Qt::Key_N, Qt::ControlModifier, QStringLiteral("\x0e"));
        settle();
        kept = cost_data().estimates.size();
        tab_after_cancel = tKosztorys->tab_koss->tab_index();
        answer_boxes(declined);
        key(w, Qt::Key_N, Qt::ControlModifier, QStringLiteral("\x0e"));
        settle();
        left = cost_data().estimates.size();
        screenshot(w, QStringLiteral("TtKosztorys_new"));
    });
    // Each estimate is asked about with its tab shown; Cancel on the second
    // keeps both, and A is shown again.
    EXPECT_EQ(cancelled[0].text, question("Gmina A"));
    EXPECT_EQ(cancelled[0].tab, 0);
    EXPECT_EQ(cancelled[1].text, question("Gmina B"));
    EXPECT_EQ(cancelled[1].tab, 1);
    EXPECT_EQ(kept, 2u);
    EXPECT_EQ(tab_after_cancel, 0);
    EXPECT_EQ(declined[1].tab, 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(tKosztorys->tab_koss->Tabs.Strings(0), "   ");
}

TEST_F(EstimateCommandsJourney, SavingUnderTheNameOfAnExistingFileAsksBeforeReplacingIt) {
    seed_modified();
    const std::string calculations = home.file("dokumenty/calculations");
    ForceDirectories(calculations);
    folders().documents_folder = home.file("dokumenty/");
    const std::string existing = calculations + "/dobra.kst";
    write_file(existing, "old");
    QString asked;
    bool dialog_stayed = false;
    std::string after_no, after_yes;
    bool modified_after_no = false, modified_after_yes = true;
    in_estimate_window([&](gui::FormWindow* w) {
        // Ctrl+S: "dobra" typed; the dialog asks, No, and the dialog is
        // left with Esc.
        when_file_dialog([&](QFileDialog* dialog) {
            when_modal_over(dialog, [&](QWidget* over) {
                auto* box = qobject_cast<QMessageBox*>(over);
                if (!box) return;
                asked = box->text();
                QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
            });
            type_file_name(dialog, QStringLiteral("dobra"));
            settle();
            dialog_stayed = dialog->isVisible();
            if (dialog->isVisible()) QTest::keyClick(dialog, Qt::Key_Escape);
        });
        key(w, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
        settle();
        after_no = read_file(existing);
        modified_after_no = cost_data().estimates[0].modified;
        // Again, and Yes.
        when_file_dialog([&](QFileDialog* dialog) {
            when_modal_over(dialog, [](QWidget* over) {
                if (auto* box = qobject_cast<QMessageBox*>(over))
                    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            });
            type_file_name(dialog, QStringLiteral("dobra"));
        });
        key(w, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
        settle();
        after_yes = read_file(existing);
        modified_after_yes = cost_data().estimates[0].modified;
    });
    EXPECT_TRUE(asked.contains(QStringLiteral("dobra.kst"))) << asked.toStdString();
    EXPECT_TRUE(dialog_stayed);
    EXPECT_EQ(after_no, "old");
    EXPECT_TRUE(modified_after_no);
    EXPECT_NE(after_yes.find("Gmina A"), std::string::npos);
    EXPECT_FALSE(modified_after_yes);
    EXPECT_EQ(cost_data().estimates[0].file_name, existing);
}

TEST_F(EstimateCommandsJourney, AGenerationThatAVariableStopsLeavesNoEstimateAndNamesTheSection) {
    two_node_profile();
    Form1->tabs_odswiez(0);
    const std::string scheme = home.file("scheme.ini");
    write_file(scheme, "[Roboty ziemne]\r\nel=1\r\n[Wykop]\r\nq=@_var|x\r\n");
    cost_data().template_file = scheme;
    cost_data().catalog_file.clear();
    QString said;
    std::size_t estimates = 99;
    int tabs = -1;
    in_estimate_window([&](gui::FormWindow* w) {
        when_modal_over(w, [&](QWidget* over) {
            auto* box = qobject_cast<QMessageBox*>(over);
            if (!box) return;
            said = box->text();
            screenshot(box, QStringLiteral("estimate_not_created"));
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        key(w, Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
        settle();
        estimates = cost_data().estimates.size();
        tabs = tKosztorys->tab_koss->Tabs.Count();
    });
    const QString expected =
        gui::qs(format_language_text(msg("msg_CalcGenerationFailed", ""), {"\r", "Wykop", "q", "\r", "@_var|x"}));
    EXPECT_TRUE(said.startsWith(expected)) << said.toStdString();
    EXPECT_EQ(estimates, 0u);
    EXPECT_EQ(tabs, 1);
}

// Two estimates open, K1 69 255,97 zł net and K2 67 361,47 (VAT 8 %):
// K2's tab clicked, "Kosztorys ujemny" chosen from the menu bar. The
// window's total line subtracts it at once: 69 255,97 - 67 361,47 = 1
// 894,50 net, 1 894,50 x 1,08 = 2 046,06 gross (it added it: 136 617,44),
// and K2's own line shows its total with the sign, -67 361,47 net, -72
// 750,39 gross (67 361,47 x 1,08 = 72 750,3876), as does its element's. Saved with Ctrl+S,
// closed with Ctrl+W and opened again with Ctrl+O, K2 is negative again:
// its tab says "[-]" and the total is still 1 894,50.
TEST_F(EstimateCommandsJourney, ANegativeEstimateIsSubtractedAndKeptInItsFile) {
    polish_currency();
    seed_two_estimates();
    const std::string calculations = home.file("dokumenty/calculations");
    ForceDirectories(calculations);
    folders().documents_folder = home.file("dokumenty/");
    tKosztorys->tabs_odswiez(0);
    tKosztorys->utworz_drzewo();
    tKosztorys->przelicz();
    settle();
    QString total_before, total_after, own_after, element_after, total_reopened;
    std::string tab_marked, tab_reopened;
    int shown_after_click = -1;
    bool chosen = false;
    std::size_t open_after_close = 0;
    in_estimate_window([&](gui::FormWindow* w) {
        w->resize(900, 560);
        settle();
        auto* sum_all = widget_as<QLabel>(tKosztorys->l_SumAll);
        auto* sum = widget_as<QLabel>(tKosztorys->l_Sum);
        ASSERT_NE(sum_all, nullptr);
        total_before = sum_all->text();
        const TRect second = tKosztorys->tab_koss->TabRect(1);
        QTest::mouseClick(widget(tKosztorys->tab_koss), Qt::LeftButton, {},
                          QPoint((second.Left + second.Right) / 2, (second.Top + second.Bottom) / 2));
        settle();
        shown_after_click = cost_data().current_estimate;
        chosen = choose_from_menu_bar(w, tKosztorys->a_NegativeValueCalc);
        total_after = sum_all->text();
        own_after = sum->text();
        element_after = widget_as<QLabel>(tKosztorys->l_Descr)->text();
        tab_marked = tKosztorys->tab_koss->Tabs.Strings(1);
        screenshot(w, QStringLiteral("TtKosztorys_negative"));

        when_file_dialog([](QFileDialog* dialog) { type_file_name(dialog, QStringLiteral("k2")); });
        key(w, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
        settle();
        key(w, Qt::Key_W, Qt::ControlModifier, QStringLiteral("\x17"));
        settle();
        open_after_close = cost_data().estimates.size();
        when_file_dialog([](QFileDialog* dialog) { type_file_name(dialog, QStringLiteral("k2.kst")); });
        key(w, Qt::Key_O, Qt::ControlModifier, QStringLiteral("\x0f"));
        settle();
        total_reopened = sum_all->text();
        tab_reopened = tKosztorys->tab_koss->Tabs.Count() > 1 ? tKosztorys->tab_koss->Tabs.Strings(1) : "";
    });
    // The window's lines in the language in use: net and gross with the
    // currency.
    const auto line = [](double net, double gross) {
        return gui::qs(format_language_text(msg("msg_CalcTotalValue", ""), {net, gross}));
    };
    EXPECT_EQ(total_before, line(136617.44, 147546.84));
    EXPECT_EQ(shown_after_click, 1);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(total_after, line(1894.50, 2046.06));
    EXPECT_EQ(own_after, line(-67361.47, -72750.39));
    EXPECT_TRUE(own_after.contains(QStringLiteral("-67 361,47"))) << own_after.toStdString();
    EXPECT_EQ(element_after, gui::qs(format_language_text(msg("msg_CalcElementValue", ""), {-67361.47})));
    EXPECT_EQ(tab_marked, "[-] K2 *");
    const std::string file = calculations + "/k2.kst";
    ASSERT_TRUE(FileExists(file));
    EXPECT_NE(read_file(file).find("[kosztorys]\r\nujemny=1\r\n"), std::string::npos);
    EXPECT_EQ(open_after_close, 1u);
    ASSERT_EQ(cost_data().estimates.size(), 2u);
    EXPECT_EQ(cost_data().estimates[1].sign, -1);
    EXPECT_EQ(tab_reopened, "[-] K2");
    EXPECT_EQ(total_reopened, line(1894.50, 2046.06));
}

}  // namespace estimate_commands_journey
