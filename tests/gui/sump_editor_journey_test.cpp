// The object editor of a manhole placed on a node, as a person meets it:
// the library's PP DN 425 manhole on a node where a lateral joins a sewer
// with a drop, then F3 on the node's object cell. The editor shows
// what the node made of the manhole (its height and bottom, which the
// library leaves to the computation), the riser's real wall, and among the
// inlets only the pipes that flow in. The window is kept as a picture.
#include <QPushButton>
#include <QtTest/QtTest>

#include <string>
#include <vector>

#include "editors/object_files.h"
#include "forms/ed_obiekt.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "model/project.h"
#include "model/records.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/utils.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/sump_edits.h"
#include "widgets/aligrid.h"

namespace sump_editor_journey_test {

class SumpEditorJourney : public MainWindowTest {
protected:
    // A profile of nodes `lengths` apart, with the terrain 102.50 and the
    // pipe ordinates given (incoming and outgoing side), every value kept
    // as typed; a pipe falling from left to right flows left to right.
    static void add_profile(const std::string& name, uint16_t id, const std::vector<std::string>& names,
                            const std::vector<double>& lengths, const std::vector<value_pair>& inverts) {
        odcinek p;
        p.nazwa = name;
        p.idp = id;
        p.rysuj = true;
        p.stala = 3;
        p.pl2r_wart = true;
        double at = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            wezel w;
            w.id = static_cast<uint16_t>(i + 1);
            czysty_wezel(w);
            w.wez = names[i];
            w.odl = at;
            w.dlug = i < lengths.size() ? lengths[i] : 0;
            at += w.dlug;
            w.ter = w.ter_used = w.terp_used = value_pair(102.5);
            w.dno = inverts[i];
            w.fi = value_pair(160);
            p.nodes.push_back(w);
        }
        for (std::size_t i = 0; i + 1 < p.nodes.size(); ++i)
            p.nodes[i].spad = (p.nodes[i].dno.s2 - p.nodes[i + 1].dno.s1) / p.nodes[i].dlug * 100;
        model().profiles.push_back(p);
    }
};

TEST_F(SumpEditorJourney, APlacedManholeShowsWhatItsNodeMadeOfIt) {
    // The sewer K1: W1 100.70, S2 with a drop (in 100.50, out 100.40), W3
    // 100.20, 20 m apart; the lateral K2: L1 101.00, S2 100.80, 15 m apart.
    // Both fall from left to right and flow that way.
    model().profiles.clear();
    add_profile("K1", 1, {"W1", "S2", "W3"}, {20, 20},
                {value_pair(100.7), value_pair(100.5, 100.4), value_pair(100.2)});
    add_profile("K2", 2, {"L1", "S2"}, {15}, {value_pair(101.0), value_pair(100.8)});
    model().slope_sign = 1;
    model().current_profile = 0;
    Form1->tabs_odswiez(0);
    settle();

    // S2 of the sewer takes the library's PP DN 425, as the object menu
    // puts it there.
    mat_studzienka manhole = read_object_sump(folders().program_folder + "objects/studzienki/pp_dn425.hlo");
    manhole.adds.node_name = "S2";
    manhole.connections = link_text(0, 1) + link_end;
    add_sump(manhole);
    model().profiles[0].nodes[1].obiekt = "sump";
    Form1->tabs_odswiez(0);
    settle();
    ASSERT_EQ(model().project.sumps.size(), 1u);

    bool shown = false;
    std::string height, bottom, wall, inlets, height_edited;
    once_shown(*tObjectProp, [&] {
        activate_modal();
        shown = true;
        TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
        height = g->Cells(1, 9);
        bottom = g->Cells(1, 12);
        wall = g->Cells(1, 20);
        inlets = g->Cells(1, 31);
        screenshot(window(*tObjectProp), QStringLiteral("TtObjectProp_placed_manhole"));
        // Editing the height starts from 0, the value that leaves it to the
        // computation; Escape leaves it so.
        click_cell(g, 1, 9);
        key(editor_target(g), Qt::Key_F2);
        settle();
        height_edited = g->EditorMode() ? g->EditorText() : g->Cells(1, 9);
        key(editor_target(g), Qt::Key_Escape);
        settle();
        QTest::mouseClick(widget_as<QPushButton>(tObjectProp->b_OK), Qt::LeftButton);
        settle();
    });
    click_cell(Form1->sg1, col(column_kind::obiekt), 3);
    key(table, Qt::Key_F3);
    settle();
    ASSERT_TRUE(shown);
    // The bottom at the lowest invert of the node's pipes, the outlet's
    // 100.40 (the library's height from the bottom to the inlet is 0); the
    // body from there up to the terrain: 102.50 - 100.40 = 2.10.
    EXPECT_EQ(height, "auto: " + format_fixed(2, 2.10));
    EXPECT_EQ(bottom, "auto: " + format_fixed(2, 100.40));
    // The riser's wall: 35 mm.
    EXPECT_EQ(wall, format_fixed(2, 35.0));
    // The pipes that flow in: the sewer's from W1 at 100.50 and the
    // lateral's at 100.80; the outlet at 100.40 is none of them.
    EXPECT_EQ(inlets, fixed_pattern_text(100.5, 4) + "; " + fixed_pattern_text(100.8, 4));
    EXPECT_EQ(height_edited, "0");
    // Shown values, not typed ones: the manhole still leaves both to the
    // computation.
    ASSERT_EQ(model().project.sumps.size(), 1u);
    EXPECT_EQ(model().project.sumps[0].height_all, 0);
    EXPECT_EQ(model().project.sumps[0].height_ordinate, 0);
    EXPECT_EQ(model().project.sumps[0].thickness, 350);
}

}  // namespace sump_editor_journey_test

namespace sump_editor_journey_test {

// F3 on a node with the library's concrete DN 1200 manhole: the values the
// manhole leaves to the computation follow what is typed, key by key, as
// the OK will compute them; its library name follows a new inner
// diameter, while a name the user typed stays.
class SumpEditorFollows : public SumpEditorJourney {
protected:
    // W1 100.70, S2 100.40, W3 100.20, 20 m apart, the terrain 102.50; S2
    // takes the shipped concrete DN 1200 manhole (its name the library's,
    // in the language in use, English here).
    void sewer_with_library_manhole() {
        model().profiles.clear();
        add_profile("K1", 1, {"W1", "S2", "W3"}, {20, 20}, {value_pair(100.7), value_pair(100.4), value_pair(100.2)});
        model().slope_sign = 1;
        model().current_profile = 0;
        mat_studzienka manhole = read_object_sump(folders().config_folder + "objects/studzienki/betonowa_dn1200.hlo");
        ASSERT_EQ(manhole.main.name, "Concrete manhole DN 1200");
        manhole.adds.node_name = "S2";
        manhole.connections = link_text(0, 1) + link_end;
        add_sump(manhole);
        model().profiles[0].nodes[1].obiekt = "sump";
        Form1->tabs_odswiez(0);
        settle();
    }
    // Types into the value cell of the row, key by key, and reads the cells
    // of the rows after each key.
    std::vector<std::vector<std::string>> type_into_row(int row, const std::string& text,
                                                        const std::vector<int>& read) {
        TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
        click_cell(g, 1, row);
        std::vector<std::vector<std::string>> seen;
        for (char c : text) {
            type_into(editor_target(g), std::string(1, c));
            settle();
            std::vector<std::string> cells;
            for (int r : read) cells.push_back(g->Cells(1, r));
            seen.push_back(cells);
        }
        return seen;
    }
};

TEST_F(SumpEditorFollows, TheComputedHeightAndBottomFollowTheTypedHeightFromTheBottom) {
    sewer_with_library_manhole();
    std::vector<std::vector<std::string>> typing;
    std::string height_after, bottom_after;
    bool shown = false;
    once_shown(*tObjectProp, [&] {
        activate_modal();
        shown = true;
        TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
        // Ho (row 10) typed as 0.60, the total height (row 9) and the bottom
        // (row 12) read after each key.
        typing = type_into_row(10, "0.6", {9, 12});
        key(editor_target(g), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
        height_after = g->Cells(1, 9);
        bottom_after = g->Cells(1, 12);
        screenshot(window(*tObjectProp), QStringLiteral("TtObjectProp_typed_ho"));
        QTest::mouseClick(widget_as<QPushButton>(tObjectProp->b_OK), Qt::LeftButton);
        settle();
    });
    click_cell(Form1->sg1, col(column_kind::obiekt), 3);
    key(table, Qt::Key_F3);
    settle();
    ASSERT_TRUE(shown);
    // Before Ho the bottom is the lowest invert, 100.40, the body 102.50 -
    // 100.40 = 2.10 high. "0" leaves them; "0." too; "0.6" puts the bottom
    // 0.60 lower, 100.40 - 0.60 = 99.80, and the body 102.50 - 99.80 = 2.70.
    const std::string auto_ = "auto: ";
    ASSERT_EQ(typing.size(), 3u);
    EXPECT_EQ(typing[0], (std::vector<std::string>{auto_ + format_fixed(2, 2.10), auto_ + format_fixed(2, 100.40)}));
    EXPECT_EQ(typing[2], (std::vector<std::string>{auto_ + format_fixed(2, 2.70), auto_ + format_fixed(2, 99.80)}));
    // After Enter, the same, and the OK keeps them: the project's sump has
    // the bottom and the height the window showed.
    EXPECT_EQ(height_after, auto_ + format_fixed(2, 2.70));
    EXPECT_EQ(bottom_after, auto_ + format_fixed(2, 99.80));
    ASSERT_EQ(model().project.sumps.size(), 1u);
    EXPECT_EQ(model().project.sumps[0].height_bottom2inlet, 600);
    EXPECT_EQ(model().project.sumps[0].bottom, 99800);
    EXPECT_EQ(model().project.sumps[0].total_height, 2700);
}

TEST_F(SumpEditorFollows, WhatTheLibraryGaveFollowsANewDiameterAndWhatWasTypedStays) {
    sewer_with_library_manhole();
    // The node's comment is the manhole's description, as an insertion
    // from the library writes it.
    const std::string dn1000 =
        "Manhole of precast concrete rings DN 1000: base, rings 250/500/1000 mm, cone 1000/625, slab, cover 600 "
        "(EN 1917, EN 124)";
    const std::string dn1200 =
        "Manhole of precast concrete rings DN 1200: base, rings 250/500/1000 mm, cone 1200/625, slab, cover 600 "
        "(EN 1917, EN 124)";
    model().profiles[0].nodes[1].kom = dn1200;
    struct step {
        int row;  // a row typed into first, when not 0: 2 the name, 3 the description
        std::string typed;
        std::string diameter;
        std::string name, description, index;  // what the window and the project then hold
    };
    const step steps[] = {
        // 1.2 to 1.5, a size the library does not have: the library's name
        // states 1500; the description keeps its first part, stating 1500
        // (the rings and the cone listed were the DN 1200 ones), the
        // catalogue index of the DN 1200 product goes.
        {0, "", "1.5", "Concrete manhole DN 1500", "Manhole of precast concrete rings DN 1500", ""},
        // To 1.0: the library's DN 1000 manhole, its whole description and
        // index.
        {0, "", "1", "Concrete manhole DN 1000", dn1000, "SB1000"},
        // A typed name stays, whatever diameter it states; the description
        // and index still follow, to DN 1200.
        {2, "Chamber K DN 1000", "1.2", "Chamber K DN 1000", dn1200, "SB1200"},
        // A typed description stays, and the index with it.
        {3, "Own chamber", "1.5", "Chamber K DN 1000", "Own chamber", "SB1200"},
    };
    for (const step& s : steps) {
        std::vector<std::string> shown;
        bool opened = false;
        once_shown(*tObjectProp, [&] {
            activate_modal();
            opened = true;
            TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
            if (s.row != 0) {
                type_into_row(s.row, s.typed, {});
                key(editor_target(g), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                settle();
            }
            type_into_row(13, s.diameter, {});
            key(editor_target(g), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            settle();
            shown = {g->Cells(1, 2), g->Cells(1, 3), g->Cells(1, 5)};
            QTest::mouseClick(widget_as<QPushButton>(tObjectProp->b_OK), Qt::LeftButton);
            settle();
        });
        click_cell(Form1->sg1, col(column_kind::obiekt), 3);
        key(table, Qt::Key_F3);
        settle();
        ASSERT_TRUE(opened) << s.diameter;
        EXPECT_EQ(shown, (std::vector<std::string>{s.name, s.description, s.index})) << s.diameter;
        ASSERT_EQ(model().project.sumps.size(), 1u);
        const mat_studzienka& sump = model().project.sumps[0];
        EXPECT_EQ(sump.main.name, s.name) << s.diameter;
        EXPECT_EQ(sump.adds.description, s.description) << s.diameter;
        EXPECT_EQ(sump.adds.index, s.index) << s.diameter;
        // The comment, once the description the library wrote, follows the
        // description, typed or not: the sheets and exports print it.
        EXPECT_EQ(model().profiles[0].nodes[1].kom, s.description) << s.diameter;
    }
}

}  // namespace sump_editor_journey_test
