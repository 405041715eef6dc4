// "Sprawdzenie" ("Check" in the English the test starts in) chosen from the real menu bar opens "Warnings" as a real
// window: lines of several kinds, each title on its own colour, and a
// click on a line leads to its node.
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QtTest/QtTest>

#include <string>
#include <vector>

#include "forms/rys1.h"
#include "forms/warnings.h"
#include "gui/gui_fixture.h"
#include "gui/qt_text.h"
#include "model/project.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/sysutils.h"

namespace {

using WarningsWindow = GuiTest;

// A menu bar title's menu and one of its actions, by their captions.
QAction* menu_action(gui::FormWindow* w, const std::string& title, const std::string& caption) {
    QMenu* menu = nullptr;
    for (QAction* a : w->menu_bar()->actions())
        if (a->text() == gui::qs(title)) menu = a->menu();
    if (!menu) return nullptr;
    emit menu->aboutToShow();
    for (QAction* a : menu->actions())
        if (a->text().startsWith(gui::qs(caption))) return a;
    return nullptr;
}

TEST_F(WarningsWindow, TheChecksFromTheMenuShowColouredTitlesThatLeadToTheirNodes) {
    prog->show_main_window();
    settle();
    decimal_separator = '.';
    Form1->rg_PipeOrdinateMode->SetItemIndex(0);
    model().profiles.clear();
    odcinek p;
    p.nazwa = "K1";
    p.idp = 1;
    p.networktype = 'k';
    p.rysuj = true;
    p.stala = 3;
    for (int i = 0; i < 4; ++i) {
        wezel w;
        w.id = static_cast<uint16_t>(i + 1);
        czysty_wezel(w);
        w.wez = "S" + std::to_string(i + 1);
        w.odl = 10.0 * i;
        w.zag = value_pair(i == 2 ? 0.6 : 1.4);
        w.ter = value_pair(100);
        w.dno = value_pair(99);
        w.dlug = 10;
        w.spad = 1;
        w.fi = value_pair(200);
        p.nodes.push_back(w);
    }
    model().profiles.push_back(p);
    Form1->tabs_odswiez(0);
    // Warnings of the drawing and of the estimate are in the list already.
    error_spec radius;
    radius.kind = 'r';
    radius.title = "zbyt mały promień gięcia"_cp;
    radius.message = "wartość promienia gięcia musi być większa od połowy długości odcinka"_cp;
    radius.first = 0;
    radius.second = 1;
    radius.color = clYellow;
    error_spec cost = radius;
    cost.kind = 'k';
    cost.title = "brak pozycji";
    cost.message = "KNR 2-01 0101-01";
    model().warnings = {radius, cost};
    rule_def shallow;
    shallow.description = "Za płytko: @n, @vl m"_cp;
    shallow.formula = "@_td_zaglebienie<0.8";
    shallow.media = "k,";
    shallow.color = TColor(0x00FF00);
    shallow.enabled = true;
    settings().check_rules = {shallow};

    std::vector<std::string> lines;
    QColor rule_box, radius_box;
    int current_row = -1;
    QTimer::singleShot(0, [&] {
        settle();
        gui::FormWindow* dialog = window(*tWarnings);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        auto* list = widget_as<QListWidget>(tWarnings->lb_err);
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < tWarnings->lb_err->Items().Count(); ++i) lines.push_back(tWarnings->lb_err->Items()[i]);
        const QImage picture = list->viewport()->grab().toImage();
        // Inside each title box, left of its text.
        const QRect rule_line = list->visualItemRect(list->item(2));
        const QRect radius_line = list->visualItemRect(list->item(0));
        rule_box = picture.pixelColor(rule_line.left() + 3, rule_line.top() + 3);
        radius_box = picture.pixelColor(radius_line.left() + 3, radius_line.top() + 3);
        screenshot(dialog, QStringLiteral("TtWarnings"));
        // A click on the rule's line goes to its node's row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rule_line.center());
        settle();
        current_row = Form1->sg1->Row();
        QTest::mouseClick(widget(tWarnings->b_OK), Qt::LeftButton);
    });
    QAction* check = menu_action(window(*Form1), Form1->mi_Tools->Caption(), Form1->a_UserWarnings->Caption());
    ASSERT_NE(check, nullptr);
    check->trigger();
    settle();

    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "0=zbyt mały promień gięcia | wartość promienia gięcia musi być większa od połowy długości odcinka"_cp,
            "1=brak pozycji | KNR 2-01 0101-01", "2=u | Za płytko: S3, 0.6 m"_cp}));
    EXPECT_EQ(rule_box, QColor(0, 255, 0));
    EXPECT_EQ(radius_box, QColor(255, 255, 0));
    EXPECT_EQ(current_row, 4);
    EXPECT_FALSE(window(*tWarnings)->isVisible());
    EXPECT_TRUE(Form1->a_Warnings->Enabled());
}

}  // namespace
