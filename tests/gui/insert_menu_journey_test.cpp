// The insert menu of the real main window in English, as a person meets
// it: Ctrl+7, "Insert object > Fittings > Gate valve", on a node of a water
// main puts a gate valve there, the same valve the Polish menu puts: the
// table names it, F3 opens its editor and the bill counts it.
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest/QtTest>

#include <string>

#include "costing/bill.h"
#include "forms/ed_obiekt.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/records.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "widgets/aligrid.h"

namespace {

class InsertMenuJourney : public MainWindowTest {};

// W1 - W2 - W3 of a water main, 10 m apart, PE 160 (the fixture's two
// nodes and a third); Ctrl+7 on W2.
TEST_F(InsertMenuJourney, CtrlSevenPutsAGateValveThatIsBilledAndEditedInEnglish) {
    ASSERT_EQ(settings().language, "english");
    odcinek& p = two_node_profile();
    p.networktype = 'w';
    p.nodes[1].dlug = 10;
    wezel third = p.nodes[1];
    third.id = 3;
    third.wez = "W3";
    third.odl = 20;
    third.dlug = 0;
    p.nodes.push_back(third);
    for (wezel& w : p.nodes) w.mat = "PE";
    model().current_profile = 0;
    Form1->tabs_odswiez(0);
    settle();

    click_cell(Form1->sg1, col(column_kind::obiekt), 3);
    key(table, Qt::Key_7, Qt::ControlModifier, QStringLiteral("7"));
    settle();
    const wezel& w2 = model().profiles[0].nodes[1];
    ASSERT_EQ(w2.wez, "W2");
    EXPECT_EQ(w2.obiekt, "zasuwa");
    // The table names it in English.
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::obiekt), 3), "gate valve");
    screenshot(window(*Form1), QStringLiteral("gate_valve_ctrl7"));

    // F3 is there for it, and opens its editor, which names its kind.
    click_cell(Form1->sg1, col(column_kind::obiekt), 3);
    EXPECT_TRUE(Form1->a_ObjectEdit->Enabled());
    bool opened = false;
    std::string kind;
    once_shown(*tObjectProp, [&] {
        activate_modal();
        opened = true;
        kind = tObjectProp->sag_ObjectProps->Cells(1, 1);
        QTest::mouseClick(widget_as<QPushButton>(tObjectProp->b_Cancel), Qt::LeftButton);
        settle();
    });
    key(table, Qt::Key_F3);
    settle();
    EXPECT_TRUE(opened);
    EXPECT_EQ(kind, "gate valve");

    // The bill: one gate valve of the pipe's 160 mm.
    zestawienie_materialow(0);
    double pieces = 0;
    for (const mat_stat& l : model().project.bill)
        if (l.main.name == "Gate valve 160 mm") pieces += l.main.quantity;
    EXPECT_EQ(pieces, 1);
}

// "Insert object > Other > Building entrance" chosen with the mouse from the
// menu bar, as a person chooses it, on the last node of a water main: the
// node takes the building entrance, the table names it, and the bill counts
// its meter set as the guide says ("a water meter set or a building entrance
// “Water meter set d mm”"), of the pipe that reaches it, 160 mm.
TEST_F(InsertMenuJourney, BuildingEntranceFromTheMenuBarPutsTheEntranceOnTheNode) {
    ASSERT_EQ(settings().language, "english");
    odcinek& p = two_node_profile();
    p.networktype = 'w';
    for (wezel& w : p.nodes) w.mat = "PE";
    model().current_profile = 0;
    Form1->tabs_odswiez(0);
    settle();
    click_cell(Form1->sg1, col(column_kind::obiekt), 3);

    QMenuBar* bar = window(*Form1)->menu_bar();
    ASSERT_NE(bar, nullptr);
    QAction* title = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == gui::qs(Form1->mi_ObjectInsert->Caption())) title = a;
    ASSERT_NE(title, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(title).center());
    settle();
    QMenu* menu = title->menu();
    ASSERT_TRUE(menu && menu->isVisible());
    QAction* other = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Other...") || a->text() == QStringLiteral("Other")) other = a;
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other->menu(), nullptr);
    menu->setActiveAction(other);
    QTest::mouseMove(menu, menu->actionGeometry(other).center());
    settle();
    QMenu* sub = other->menu();
    if (!sub->isVisible()) sub->popup(menu->mapToGlobal(menu->actionGeometry(other).topRight()));
    settle();
    QAction* entrance = nullptr;
    for (QAction* a : sub->actions())
        if (a->text() == QStringLiteral("Building entrance")) entrance = a;
    ASSERT_NE(entrance, nullptr);
    QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, sub->actionGeometry(entrance).center());
    settle();

    const wezel& w2 = model().profiles[0].nodes[1];
    EXPECT_EQ(w2.obiekt, "wejscie do budynku");
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::obiekt), 3), "building entrance");
    screenshot(window(*Form1), QStringLiteral("building_entrance_menu"));
    zestawienie_materialow(0);
    double sets = 0;
    for (const mat_stat& l : model().project.bill)
        if (l.main.name == "Water meter set 160 mm") sets += l.main.quantity;
    EXPECT_EQ(sets, 1);
}

}  // namespace
