// Shift+Down over the "Obiekt" column in the real window: each node it
// reaches gets a manhole of its own, which the sump list then shows with
// its node.
#include <QApplication>
#include <QListWidget>
#include <QtTest/QtTest>

#include <string>
#include <vector>

#include "forms/studzienki.h"
#include "gui/main_window_fixture.h"
#include "model/objects.h"
#include "model/project.h"
#include "support/sump_edits.h"
#include "model/state.h"
#include "model/sumps.h"

namespace object_copy_test {

class ObjectCopy : public MainWindowTest {};

TEST_F(ObjectCopy, ShiftDownGivesEachNodeItsOwnManholeAndTheSumpListShowsThem) {
    // "P1": W1, W2, W3 every 10 m; a concrete manhole DN 1000 at W1.
    odcinek& p = two_node_profile();
    p.networktype = 'k';
    wezel w3 = p.nodes[1];
    w3.id = 3;
    w3.wez = "W3";
    w3.odl = 20;
    p.nodes[1].dlug = 10;
    p.nodes.push_back(w3);
    p.nodes[0].obiekt = "sump";
    add_sump(concrete_manhole("W1"));
    Form1->tabs_odswiez(0);
    settle();

    click_cell(Form1->sg1, col(column_kind::obiekt), 2);
    key(key_target(), Qt::Key_Down, Qt::ShiftModifier);
    settle();
    ASSERT_EQ(Form1->sg1->Row(), 3);
    key(key_target(), Qt::Key_Down, Qt::ShiftModifier);
    settle();
    const auto& sumps = model().project.sumps;
    ASSERT_EQ(sumps.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model().profiles[0].nodes[static_cast<std::size_t>(i)].obiekt, "sump");
        EXPECT_EQ(znajdz_obiekt(0, i), i);
        EXPECT_EQ(sumps[static_cast<std::size_t>(i)].diameter, 1000);
        EXPECT_EQ(sumps[static_cast<std::size_t>(i)].adds.node_name, "W" + std::to_string(i + 1));
    }

    // "Narzędzia > Studzienki": the three manholes, each at its node.
    int listed = -1;
    std::vector<int> at_nodes;
    once_shown(*tSumps, [&] {
        activate_modal();
        listed = widget_as<QListWidget>(tSumps->lb_sumps)->count();
        for (const mat_studzienka& s : model().project.sumps)
            at_nodes.push_back(static_cast<int>(split_links(s.connections).size()));
        screenshot(window(*tSumps), QStringLiteral("TtSumps_copied"));
        window(*tSumps)->close();
    });
    Form1->a_Sumps->Execute();
    settle();
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(at_nodes, (std::vector<int>{1, 1, 1}));
}

}  // namespace object_copy_test
