// Undo through the real main window over changes of every kind: in a gas
// profile, after a save, a terrain typed, a material pasted with Ctrl+V, a
// sump inserted from the library (Ctrl+3, the browser's entry
// double-clicked), a casing pipe's diameter changed in its editor (Ctrl+R)
// and a node inserted (Ins). Each Ctrl+Z takes back one of them, newest
// first, and none reaches the slope typed in the other profile before the
// save; Ctrl+Y does them again in their order.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QtTest>

#include <ostream>
#include <string>
#include <vector>

#include "files/project_writer.h"
#include "forms/objects.h"
#include "forms/oslonowe.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "model/columns.h"
#include "model/project.h"
#include "model/recalculation.h"
#include "model/records.h"
#include "model/state.h"
#include "platform/files.h"

namespace undo_order_journey_test {

// What the five changes touch in the gas profile, read by the nodes' names
// (an inserted node moves the indices).
struct gas_state {
    double g2_terrain = 0;
    std::string g2_material;
    std::string g3_object;
    std::size_t sumps = 0;
    double casing_diameter = 0;
    std::size_t nodes = 0;
    bool operator==(const gas_state&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const gas_state& s) {
        return out << "{" << s.g2_terrain << ", \"" << s.g2_material << "\", \"" << s.g3_object << "\", " << s.sumps
                   << ", " << s.casing_diameter << ", " << s.nodes << "}";
    }
};

class UndoOrderJourney : public MainWindowTest {
protected:
    static odcinek& profile(std::size_t p) { return model().profiles.at(p); }
    static const wezel* named(const std::string& name) {
        for (const wezel& w : profile(1).nodes)
            if (w.wez == name) return &w;
        return nullptr;
    }
    static gas_state now() {
        gas_state s;
        const wezel* g2 = named("G2");
        const wezel* g3 = named("G3");
        if (g2) s.g2_terrain = g2->ter.s1;
        if (g2) s.g2_material = g2->mat;
        if (g3) s.g3_object = g3->obiekt;
        s.sumps = model().project.sumps.size();
        if (!profile(1).casings.empty()) s.casing_diameter = profile(1).casings[0].diameter;
        s.nodes = profile(1).nodes.size();
        return s;
    }
    // "K" (sewer, K1..K3) and "G" (gas, G1..G3 in PE 63, a steel casing
    // of 110 mm on G1), 10 m apart, terrain 101.50, pipe bottom 100.00.
    static void sewer_and_gas() {
        auto& ps = model().profiles;
        ps.resize(2);
        for (std::size_t p = 0; p < 2; ++p) {
            ps[p].nazwa = p == 0 ? "K" : "G";
            ps[p].idp = static_cast<uint16_t>(p + 1);
            ps[p].networktype = p == 0 ? 'k' : 'g';
            ps[p].rysuj = true;
            ps[p].nodes.clear();
            for (int i = 0; i < 3; ++i) {
                wezel w;
                w.id = static_cast<uint16_t>(i + 1);
                czysty_wezel(w);
                w.wez = ps[p].nazwa + std::to_string(i + 1);
                w.odl = 10.0 * i;
                w.dlug = i < 2 ? 10 : 0;
                w.ter = w.ter_used = value_pair(101.5);
                w.dno = value_pair(100);
                w.fi = value_pair(p == 0 ? 200 : 63);
                if (p == 1) w.mat = "PE";
                ps[p].nodes.push_back(w);
            }
        }
        oslonowa casing;
        casing.node_id = 1;
        casing.distance = 2;
        casing.length = 4;
        casing.diameter = 110;
        casing.material = "stal";
        ps[1].casings = {casing};
        // Recalculated as an opened project is.
        for (uint16_t p = 0; p < 2; ++p) przelicz(p, false, all_columns);
        Form1->tabs_odswiez(0);
        settle();
    }
    // A value typed into a cell of an editor's grid, Enter; an editor the
    // walk opened on the next cell left with Esc.
    void type_in_grid(TStringAlignGrid* g, int c, int r, const std::string& text) {
        click_cell(g, c, r);
        type_into(editor_target(g), text);
        key(editor_target(g), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
        for (int i = 0; i < 2 && g->EditorMode(); ++i)
            key(editor_target(g), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        settle();
    }
};

TEST_F(UndoOrderJourney, FiveChangesOfFiveKindsAreFiveStepsThatStopAtTheSave) {
    sewer_and_gas();
    // Before the save: a slope typed at K1.
    type_cell(column_kind::spad, 0, "1.5");
    ASSERT_DOUBLE_EQ(profile(0).nodes[0].spad, 1.5);
    model().project_path = home.file("gaz.hlv");
    ctrl(Qt::Key_S, QStringLiteral("\x13"));
    ASSERT_TRUE(FileExists(model().project_path));
    ASSERT_FALSE(model().project_modified);
    const std::string saved = read_file(model().project_path);

    click_profile_tab(1);
    ASSERT_EQ(model().current_profile, 1);
    // The states after the save and after each change, by hand: G2's
    // terrain typed, its material pasted, a sump on G3, the casing's
    // diameter 110 -> 160, a node inserted before G3 (3 -> 4 nodes).
    const std::vector<gas_state> expected = {
        {101.5, "PE", "", 0, 110, 3},       {102.3, "PE", "", 0, 110, 3},       {102.3, "stal", "", 0, 110, 3},
        {102.3, "stal", "sump", 1, 110, 3}, {102.3, "stal", "sump", 1, 160, 3}, {102.3, "stal", "sump", 1, 160, 4},
    };
    ASSERT_EQ(now(), expected[0]);

    type_cell(column_kind::ter, 1, "102.3");
    EXPECT_EQ(now(), expected[1]);

    qt().set_clipboard_text("stal");
    click_cell(Form1->sg1, col(column_kind::mat), 3);
    // A paste over a filled material asks first, "Tak" replaces it.
    bool replace_asked = false;
    QTimer::singleShot(0, [&replace_asked] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            replace_asked = true;
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        }
    });
    ctrl(Qt::Key_V, QStringLiteral("\x16"));
    EXPECT_TRUE(replace_asked);
    EXPECT_EQ(now(), expected[2]);

    click_cell(Form1->sg1, col(column_kind::ter), 4);
    // With two profiles the program asks whether the sump is a new one:
    // "Tak", then the library's first entry double-clicked.
    bool asked = false, browsed = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        asked = true;
        once_shown(*tObjects, [&] {
            activate_modal();
            browsed = tObjects->lb_Objects->Items().Count() > 0;
            if (browsed) click_line(tObjects->lb_Objects, 0, true);
            else window(*tObjects)->close();
        });
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    ctrl(Qt::Key_3, QStringLiteral("3"));
    ASSERT_TRUE(asked);
    ASSERT_TRUE(browsed);
    EXPECT_EQ(now(), expected[3]);

    bool edited = false;
    once_shown(*toslonowe, [&] {
        activate_modal();
        edited = true;
        type_in_grid(toslonowe->sag, 1, 2, "160");  // "Średnica" of the first pipe
        window(*toslonowe)->close();
        settle();
    });
    ctrl(Qt::Key_R, QStringLiteral("\x12"));
    ASSERT_TRUE(edited);
    EXPECT_EQ(now(), expected[4]);

    click_cell(Form1->sg1, col(column_kind::ter), 4);
    key(table, Qt::Key_Insert);
    settle();
    EXPECT_EQ(now(), expected[5]);
    EXPECT_TRUE(model().project_modified);
    screenshot(window(*Form1), QStringLiteral("TForm1_five_changes_of_a_gas_profile"));

    for (int k = 4; k >= 0; --k) {
        ctrl(Qt::Key_Z, QStringLiteral("\x1a"));
        EXPECT_EQ(now(), expected[static_cast<std::size_t>(k)]) << "undo " << 5 - k;
        EXPECT_EQ(model().current_profile, 1) << "undo " << 5 - k;
        EXPECT_DOUBLE_EQ(profile(0).nodes[0].spad, 1.5) << "undo " << 5 - k;
    }
    // Back at the save: what a save would write now is the saved file, and
    // the slope typed before it is still there to take back.
    EXPECT_FALSE(model().project_modified);
    const std::string again = home.file("again.hlv");
    write_project_file(again);
    EXPECT_EQ(read_file(again), saved);
    EXPECT_TRUE(Form1->a_Undo->Enabled());

    for (int k = 1; k <= 5; ++k) {
        ctrl(Qt::Key_Y, QStringLiteral("\x19"));
        EXPECT_EQ(now(), expected[static_cast<std::size_t>(k)]) << "redo " << k;
    }
    EXPECT_TRUE(model().project_modified);
}

}  // namespace undo_order_journey_test
