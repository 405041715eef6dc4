// The object editor of a library tank placed on a node, as a person meets
// it: F3 on the node's object cell, the capacity and the sizes typed into
// the window, OK. The tank's library name and description state the new
// capacity, and so does everything that prints the tank: the node's
// comment, the bill and the templates; a name the user typed stays.
#include <QPushButton>
#include <QtTest/QtTest>

#include <string>
#include <vector>

#include "costing/bill.h"
#include "editors/object_files.h"
#include "forms/ed_obiekt.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "gui/main_window_fixture.h"
#include "model/project.h"
#include "model/records.h"
#include "model/state.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "widgets/aligrid.h"

namespace tank_editor_journey_test {

class TankEditorJourney : public MainWindowTest {
protected:
    // A house drain B1 - OS1 - N3, 10 m and 2.3 m apart, falling 1 % from
    // 100.00; OS1 carries the shipped EPURBLOC 3000 l (its name the
    // library's, in the language in use, English here), its comment its
    // name as the library's insertion writes it.
    void drain_with_library_tank() {
        model().profiles.clear();
        odcinek p;
        p.nazwa = "K1";
        p.idp = 1;
        p.rysuj = true;
        p.stala = 3;
        p.pl2r_wart = true;
        const char* names[] = {"B1", "OS1", "N3"};
        const double lengths[] = {10, 2.3, 0};
        double at = 0;
        for (int i = 0; i < 3; ++i) {
            wezel w;
            w.id = static_cast<uint16_t>(i + 1);
            czysty_wezel(w);
            w.wez = names[i];
            w.odl = at;
            w.dlug = lengths[i];
            at += w.dlug;
            w.ter = w.ter_used = w.terp_used = value_pair(102.5);
            w.dno = value_pair(100.0 - 0.1 * i);
            w.fi = value_pair(160);
            w.mat = "PVC";
            p.nodes.push_back(w);
        }
        mat_osadnik tank = read_object_tank(folders().config_folder + "objects/oczyszczalnie/epurbloc_3000.hlo");
        ASSERT_EQ(tank.main.name, "Septic tank EPURBLOC 3000 l");
        tank.adds.node_id = 2;
        p.nodes[1].obiekt = "osadnik";
        p.nodes[1].kom = tank.main.name;
        p.tanks.push_back(tank);
        model().profiles.push_back(p);
        model().slope_sign = 1;
        model().current_profile = 0;
        Form1->tabs_odswiez(0);
        settle();
    }
    // Types the text into the value cell of the row, then Enter.
    void type_into_row(int row, const std::string& text) {
        TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
        click_cell(g, 1, row);
        type_into(editor_target(g), text);
        key(editor_target(g), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
    }
    // F3 on OS1's object cell; in the editor the rows typed in order, the
    // name, description and index read, then OK.
    std::vector<std::string> edit_tank(const std::vector<std::pair<int, std::string>>& typed) {
        std::vector<std::string> shown;
        bool opened = false;
        once_shown(*tObjectProp, [&] {
            activate_modal();
            opened = true;
            for (const auto& [row, text] : typed) type_into_row(row, text);
            TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
            shown = {g->Cells(1, 2), g->Cells(1, 3), g->Cells(1, 5)};
            screenshot(window(*tObjectProp), QStringLiteral("TtObjectProp_tank_capacity"));
            QTest::mouseClick(widget_as<QPushButton>(tObjectProp->b_OK), Qt::LeftButton);
            settle();
        });
        click_cell(Form1->sg1, col(column_kind::obiekt), 3);
        key(table, Qt::Key_F3);
        settle();
        EXPECT_TRUE(opened);
        return shown;
    }
    static const mat_osadnik& tank() { return model().profiles[0].tanks.at(0); }
};

// The library's EPURBLOC 3000 l made 3.5 m3, 2.50 x 1.30 x 1.80 m, in its
// window (rows: 9 the capacity [m3], 10 the width, 11 the length, 12 the
// height): 3.5 m3 = 3500 l, so its name and description state "3500 l"
// where they stated "3000 l" (the library has no tank of 3500 l in the
// line, so the description keeps its own words); the node's comment, the
// bill's line and the template's variable of the septic tank give the new
// name, and the tank's sizes are those typed.
TEST_F(TankEditorJourney, ALibraryTanksNameStatesTheCapacityTypedInItsWindow) {
    drain_with_library_tank();
    const std::string name = "Septic tank EPURBLOC 3500 l";
    const std::string description = "Two-chamber polyethylene septic tank, 3500 l";
    EXPECT_EQ(edit_tank({{9, "3.5"}, {10, "1.3"}, {11, "2.5"}, {12, "1.8"}}),
              (std::vector<std::string>{name, description, ""}));
    EXPECT_EQ(tank().main.name, name);
    EXPECT_EQ(tank().adds.description, description);
    EXPECT_EQ(tank().volume, 3500);
    EXPECT_EQ(tank().length, 2500);
    EXPECT_EQ(tank().width, 1300);
    EXPECT_EQ(tank().height, 1800);
    EXPECT_EQ(model().profiles[0].nodes[1].kom, name);
    zestawienie_materialow(0);
    double pieces = 0, old_pieces = 0;
    for (const mat_stat& l : model().project.bill) {
        if (l.main.name == name) pieces += l.main.quantity;
        if (l.main.name.find("3000") != std::string::npos) old_pieces += l.main.quantity;
    }
    EXPECT_EQ(pieces, 1);
    EXPECT_EQ(old_pieces, 0);
    EXPECT_EQ(Trim(tskojarzone->wypelnij_linie("@_o_septic_tank", "txt", 0, 0, 0, 0)), name);

    // Back to 2 m3: the library's EPURBLOC 2000 l of the same line, its
    // name and its whole description.
    EXPECT_EQ(edit_tank({{9, "2"}}), (std::vector<std::string>{"Septic tank EPURBLOC 2000 l",
                                                               "Two-chamber polyethylene septic tank, 2000 l", ""}));
    // A name the user typed stays, whatever capacity it states; the
    // library's description still follows.
    EXPECT_EQ(edit_tank({{2, "House tank 2000 l"}, {9, "3"}}),
              (std::vector<std::string>{"House tank 2000 l", "Two-chamber polyethylene septic tank, 3000 l", ""}));
    EXPECT_EQ(model().profiles[0].nodes[1].kom, "House tank 2000 l");
}

}  // namespace tank_editor_journey_test
