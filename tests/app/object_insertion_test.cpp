// Objects put on the current node of the main window: treatment-plant
// elements with a node of their own, tanks from the library with their
// further chambers, sumps new or connected, the pick list, and the commands
// that open the object editor and the library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/object_files.h"
#include "forms/ed_obiekt.h"
#include "forms/kopiuj.h"
#include "forms/objects.h"
#include "forms/rys1.h"
#include "model/names.h"
#include "model/objects.h"
#include "model/project_edit.h"
#include "model/sump_list.h"
#include "model/sumps.h"
#include "model/records.h"
#include "model/state.h"
#include "model/tanks.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "files/project_writer.h"
#include "support/command_sweep.h"
#include "support/fixture.h"
#include "support/library_play.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"

namespace {

class ObjectWindow : public ProgramTest {
protected:
    ObjectWindow() { keep_entered_values(); }

    // One profile (and `more` empty ones after it) of nodes named as given,
    // ids 1, 2, ..., 10 m apart, every value kept; the current row shows
    // node `row`.
    static void nodes_named(const std::vector<std::string>& names, int row, int more = 0) {
        model().profiles.clear();
        odcinek p;
        p.nazwa = "p1";
        p.idp = 1;
        p.rysuj = true;
        p.stala = 3;
        for (std::size_t i = 0; i < names.size(); ++i) {
            wezel w = node_at(static_cast<uint16_t>(i + 1), 10.0 * static_cast<double>(i));
            w.wez = names[i];
            if (i + 1 < names.size()) w.dlug = 10;
            p.nodes.push_back(w);
        }
        model().profiles.push_back(p);
        for (int i = 0; i < more; ++i) add_profile("p" + std::to_string(i + 2), static_cast<uint16_t>(i + 2));
        Form1->tabs_odswiez(0);
        Form1->sg1->SetRow(row + 2);
    }
    static node_list& nodes() { return model().profiles[0].nodes; }
    static std::vector<std::string> field(std::string wezel::*f) {
        std::vector<std::string> out;
        for (const wezel& w : nodes()) out.push_back(w.*f);
        return out;
    }

    // An object file of the library.
    std::string object_file(const std::string& name, const std::vector<std::pair<std::string, std::string>>& keys) {
        const std::string folder = home.file("objects");
        ForceDirectories(folder);
        std::string text = "[object]\r\n";
        for (const auto& [k, v] : keys) text += k + "=" + v + "\r\n";
        write_file(path_join(folder, name), text);
        return path_join(folder, name);
    }

    // The library plays its part for the next showing: the object file is
    // chosen and the editor stores it as the tank of the current node.
    void library_chooses(const std::string& file) {
        ui().on_modal("TtObjects", [file](TForm& f) {
            mat_osadnik tank;
            tObjectProp->czytaj_dane_osadnik(file, tank);
            tObjectProp->Tag = 0;
            auto& tanks = model().profiles[model().current_profile].tanks;
            bool replaced = false;
            for (mat_osadnik& t : tanks)
                if (!replaced && t.adds.node_id == tank.adds.node_id) {
                    t = tank;
                    replaced = true;
                }
            if (!replaced) tanks.push_back(tank);
            f.SetModalResult(mrOk);
        });
    }
};

TEST_F(ObjectWindow, ATreatmentPlantElementTakesANodeOfItsOwnWithTheSizesOfItsTableRow) {
    struct Case {
        const char* text;
        int8_t slope_sign;
    };
    for (const Case c : {Case{"epurbloc", 1}, Case{"sl-sg", 1}, Case{"EPURBLOC 3000", -1}}) {
        nodes_named({"N1", "N2", "N3"}, 1);
        model().slope_sign = c.slope_sign;
        nodes()[1].obiekt = c.text;
        Form1->obiekty(c.text);

        mat_osadnik element;
        ASSERT_TRUE(osadnik_dane2(element, LowerCase(c.text)));
        const double run = element.length;
        ASSERT_GT(run, 0);
        EXPECT_EQ(field(&wezel::wez), (std::vector<std::string>{"N1", "N2", "", "N3"})) << c.text;
        EXPECT_EQ(field(&wezel::obiekt), (std::vector<std::string>{"", c.text, "", ""})) << c.text;
        EXPECT_EQ(nodes()[1].id, 4);
        EXPECT_DOUBLE_EQ(nodes()[1].dlug, run / 1000) << c.text;
        EXPECT_NEAR(nodes()[1].spad,
                    c.slope_sign * 100.0 * (element.height_inlet_bottom - element.height_outlet_bottom) / run, 1e-9)
            << c.text;
        EXPECT_EQ(Form1->sg1->RowCount(), 6);
    }
}

TEST_F(ObjectWindow, AnElementTheTableDoesNotKnowIsRefusedAndTheObjectGoesBack) {
    nodes_named({"N1", "N2", "N3"}, 1);
    Form1->previous_object = "zasuwa";
    nodes()[1].obiekt = "epurbloc 9000";
    Form1->obiekty("epurbloc 9000");
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text,
              std::string("Nie znaleziono wymiarów elementu oczyszczalni: \"epurbloc 9000\".\r\n"_cp) +
                  "Znane elementy: epurbloc, epurbloc 3000, sl-sg, sl-fe.");
    EXPECT_EQ(field(&wezel::wez), (std::vector<std::string>{"N1", "N2", "N3"}));
    EXPECT_EQ(field(&wezel::obiekt), (std::vector<std::string>{"", "zasuwa", ""}));
}

TEST_F(ObjectWindow, ATankFromTheLibraryBringsItsFurtherChambersEachAfterAGap) {
    const std::string tank = object_file("tank.hlo", {{"type", "osadnik"},
                                                      {"name", "Zbiornik 1"},
                                                      {"length", "2000"},
                                                      {"height_inlet_bottom", "1500"},
                                                      {"height_outlet_bottom", "1400"},
                                                      {"distance_to_next", "700"},
                                                      {"file_next", "K2.HLO"}});
    object_file("k2.hlo", {{"type", "osadnik"}, {"name", "Komora 2"}, {"length", "1000"}, {"file_next", "k3.hlo"}});
    object_file("k3.hlo", {{"type", "osadnik"}, {"name", "Komora 3"}, {"width", "800"}});
    const std::string loop =
        object_file("loop.hlo", {{"type", "osadnik"}, {"name", "Komora"}, {"file_next", "loop.hlo"}});
    const std::string wrong = object_file("wrong.hlo", {{"type", "osadnik"}, {"name", "Obca"}});

    struct Case {
        std::string file;
        std::vector<std::string> comments;  // of the nodes, from the tank on
    };
    const Case cases[] = {
        {tank, {"Zbiornik 1", "", "Komora 2", "", "Komora 3", "", ""}},
        {loop, {"Komora", "", "Komora", "", "Komora", "", "Komora", "", "Komora", "", "Komora", "", ""}},
    };
    for (const Case& c : cases) {
        // The first node had a tank record before; the second node carries
        // another tank, whose record stands last in the list.
        nodes_named({"S1", "S2"}, 0);
        nodes()[1].obiekt = "osadnik";
        mat_osadnik old;
        old.adds.node_id = 1;
        old.main.name = "Stary";
        mat_osadnik other;
        other.adds.node_id = 2;
        other.file_next = wrong;
        model().profiles[0].tanks = {old, other};

        library_chooses(c.file);
        user::choose_menu(static_cast<TMenuItem*>(Form1->FindComponent("mi_SepticTank")));

        EXPECT_EQ(field(&wezel::kom), c.comments) << c.file;
        const std::size_t n = nodes().size();
        ASSERT_EQ(n, c.comments.size());
        EXPECT_EQ(nodes()[0].wez, "S1");
        EXPECT_EQ(nodes()[n - 2].wez, "");
        EXPECT_EQ(nodes()[n - 2].obiekt, "");
        EXPECT_EQ(nodes()[n - 1].wez, "S2");
        // Every chamber carries the tank's object and its own record.
        const auto& tanks = model().profiles[0].tanks;
        ASSERT_EQ(tanks.size(), 2 + (n - 3) / 2);
        EXPECT_EQ(tanks[0].adds.node_id, nodes()[0].id);
        EXPECT_EQ(tanks[1].adds.node_id, 2);
        for (std::size_t k = 2; k + 2 < n; k += 2) {
            EXPECT_EQ(nodes()[k].obiekt, "osadnik");
            EXPECT_EQ(tanks[1 + k / 2].adds.node_id, nodes()[k].id);
            EXPECT_DOUBLE_EQ(nodes()[k - 1].dlug, c.file == tank ? 0.7 : 0.5);  // the gap before the chamber
        }
    }
    // The tank's own segment spans it, from the inlet down to the outlet;
    // a chamber without a length spans its width.
    nodes_named({"S1", "S2"}, 0);
    library_chooses(tank);
    user::choose_menu(static_cast<TMenuItem*>(Form1->FindComponent("mi_SepticTank")));
    EXPECT_DOUBLE_EQ(nodes()[0].dlug, 2.0);
    EXPECT_DOUBLE_EQ(nodes()[0].spad, 5.0);
    EXPECT_DOUBLE_EQ(nodes()[4].dlug, 0.8);
}

// The terrain typed in the row where a tank or a treatment element is put
// stays with the element's node (its inlet, which takes the row's name and
// object); the row, now the outlet, is interpolated between the inlet and
// the next node like any node without a typed terrain. N1, N2, N3 at 0,
// 10 and 20 m with the terrain typed 100.00, 101.50 and 103.50.
TEST_F(ObjectWindow, ATankKeepsTheTerrainTypedInItsRow) {
    const std::string tank = object_file("tank.hlo", {{"type", "osadnik"},
                                                      {"name", "Zbiornik 1"},
                                                      {"length", "2000"},
                                                      {"height_inlet_bottom", "1500"},
                                                      {"height_outlet_bottom", "1400"}});
    for (const bool library : {true, false}) {
        SCOPED_TRACE(library ? "a tank from the library" : "a treatment element");
        nodes_named({"N1", "N2", "N3"}, 1);
        topcje->cb_InterpolationGroundExists->SetChecked(true);
        const double typed[] = {100.00, 101.50, 103.50};
        for (std::size_t i = 0; i < 3; ++i) nodes()[i].ter = nodes()[i].ter_used = value_pair(typed[i]);
        if (library) {
            library_chooses(tank);
            user::choose_menu(static_cast<TMenuItem*>(Form1->FindComponent("mi_SepticTank")));
        } else {
            nodes()[1].obiekt = "epurbloc";
            Form1->obiekty("epurbloc");
        }
        ASSERT_EQ(nodes().size(), 4u);
        const wezel& inlet = nodes()[1];
        const wezel& outlet = nodes()[2];
        EXPECT_EQ(inlet.wez, "N2");
        EXPECT_EQ(outlet.wez, "");
        EXPECT_DOUBLE_EQ(inlet.ter.s1, 101.50);
        EXPECT_DOUBLE_EQ(inlet.ter_used.s1, 101.50);
        EXPECT_DOUBLE_EQ(outlet.ter.s1, model().empty_value);
        // The outlet on the line from 101.50 at the inlet to 103.50 at N3:
        // 101.50 + 2.00 x (its distance from the inlet) / (N3's).
        const double share = (outlet.odl - inlet.odl) / (nodes()[3].odl - inlet.odl);
        ASSERT_GT(share, 0);
        ASSERT_LT(share, 1);
        EXPECT_NEAR(outlet.ter_used.s1, 101.50 + 2.00 * share, 1e-9);
    }
}

// An object that takes nodes of its own says so in the status bar: how many
// nodes came after its node and how far the nodes after them moved. N1, N2,
// N3 at 0, 10 and 20 m, the object put at N2; its outlet keeps N2's 10 m
// to N3.
TEST_F(ObjectWindow, AnObjectThatTakesNodesOfItsOwnSaysWhatItAddedInTheStatusBar) {
    const std::string single =
        object_file("single.hlo", {{"type", "osadnik"}, {"name", "Separator"}, {"length", "800"}});
    const std::string tank = object_file("tank.hlo", {{"type", "osadnik"},
                                                      {"name", "Zbiornik 1"},
                                                      {"length", "2000"},
                                                      {"distance_to_next", "700"},
                                                      {"file_next", "k2.hlo"}});
    object_file("k2.hlo", {{"type", "osadnik"}, {"name", "Komora 2"}, {"length", "1000"}, {"file_next", "k3.hlo"}});
    object_file("k3.hlo", {{"type", "osadnik"}, {"name", "Komora 3"}, {"width", "800"}});
    struct Case {
        std::string library_file;  // empty: the treatment element "epurbloc" typed
        std::string object, added, moved;
        std::vector<double> chainages;
    };
    const Case cases[] = {
        // 0.80 m long: its outlet at 10.80, N3 at 10.80 + 10 = 20.80.
        {single, "Separator", "1", "0.80", {0, 10, 10.80, 20.80}},
        // 2.00 + gap 0.70 + 1.00 + gap 0.70 + 0.80 (a width) = 5.20 m: the
        // chamber nodes at 12.00 + 0.70 = 12.70 and 13.70 + 0.70 = 14.40,
        // the outlet at 15.20, N3 at 25.20.
        {tank, "Zbiornik 1", "5", "5.20", {0, 10, 12.00, 12.70, 13.70, 14.40, 15.20, 25.20}},
        // The EPURBLOC 2000 l of the element table is 1800 mm long.
        {"", "epurbloc", "1", "1.80", {0, 10, 11.80, 21.80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        nodes_named({"N1", "N2", "N3"}, 1);
        if (!c.library_file.empty()) {
            library_chooses(c.library_file);
            user::choose_menu(static_cast<TMenuItem*>(Form1->FindComponent("mi_SepticTank")));
        } else {
            nodes()[1].obiekt = "epurbloc";
            Form1->obiekty("epurbloc");
        }
        ASSERT_EQ(nodes().size(), c.chainages.size());
        for (std::size_t i = 0; i < c.chainages.size(); ++i) EXPECT_NEAR(nodes()[i].odl, c.chainages[i], 1e-9) << i;
        EXPECT_EQ(nodes()[1].wez, "N2");
        // The node with the object is a new one (ids 1..3 taken: 4); the
        // outlet after it is N2's node of before, id 2, which the network
        // files call by the profile's id 1 and its own: "1.2".
        EXPECT_EQ(nodes()[1].id, 4);
        EXPECT_EQ(nodes().back().wez, "N3");
        EXPECT_EQ(nodes()[nodes().size() - 2].id, 2);
        std::string outlet_name;
        tworz_nazwe_wezla_short(0, static_cast<int>(nodes().size()) - 2, outlet_name);
        EXPECT_EQ(outlet_name, "1.2");
        EXPECT_EQ(Form1->StatusBar1->Panels(0)->Text(),
                  "Obiekt \""_cp + c.object + "\" w węźle \"N2\" zajmuje własny odcinek: dodane za nim węzły: "_cp +
                      c.added + ", ostatni to jego wylot; dalsze węzły przesunęły się o "_cp + c.moved + " m."_cp);
    }
}

TEST_F(ObjectWindow, ThePickListListsTheObjectMenuAndOneGroupWithoutInsertingAnything) {
    nodes_named({"N1"}, 0);
    Form1->obiekty("..");
    EXPECT_EQ(Form1->lb_listy->Items().Count(), 5);
    std::vector<std::string> items;
    for (int i = 0; i < Form1->lb_listy->Items().Count(); ++i) items.push_back(Form1->lb_listy->Items()[i]);
    EXPECT_EQ(items, (std::vector<std::string>{"", "studzienka", "zbiornik", "inne", "armatura"}));

    // The group remembered by the pick list: its visible items, ".." first.
    static_cast<TMenuItem*>(Form1->FindComponent("mi_Stack"))->SetVisible(false);
    Form1->object_category = static_cast<TMenuItem*>(Form1->FindComponent("mi_Other"))->MenuIndex();
    Form1->obiekty("inne...");
    items.clear();
    for (int i = 0; i < Form1->lb_listy->Items().Count(); ++i) items.push_back(Form1->lb_listy->Items()[i]);
    EXPECT_EQ(items,
              (std::vector<std::string>{"..", "budynek", "rów"_cp, "szafka", "szafka na budynku", "zestaw wodomierzowy",
                                        "wejście do budynku"_cp, "rynna", "zbiornik wodny"}));
    EXPECT_EQ(nodes().size(), 1u);
    EXPECT_EQ(nodes()[0].obiekt, "");
    EXPECT_TRUE(ui().modal_forms.empty());
}

TEST_F(ObjectWindow, ASumpIsNewOrConnectedToAnExistingOneAndTheCopiedNodeStays) {
    struct Case {
        int answer;
        const char* dialog;  // shown after the question
        const char* object;  // of the node afterwards
    };
    for (const Case c : {Case{IDYES, "TtObjects", ""}, Case{IDNO, "Ttcopy", "sump"}, Case{IDCANCEL, "", ""}}) {
        nodes_named({"S1"}, 0, 1);
        model().node_buffer = node_at(7, 0);
        model().node_buffer.wez = "kopia";
        ui().boxes.clear();
        ui().modal_forms.clear();
        ui().answer(c.answer);
        std::string offered = "-";
        if (*c.dialog) ui().on_modal(c.dialog, [&offered](TForm&) { offered = tObjects->l_Found->Hint(); });
        user::choose_menu(static_cast<TMenuItem*>(Form1->FindComponent("mi_Sump")));

        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_EQ(ui().boxes[0].text,
                  "Wstawić nową studzienkę? \r\nWybierz [Nie] jeżeli chcesz podłączyć do już istniejącej."_cp);
        EXPECT_EQ(ui().boxes[0].buttons(), static_cast<unsigned>(MB_YESNOCANCEL));
        EXPECT_EQ(ui().modal_forms, *c.dialog ? std::vector<std::string>{c.dialog} : std::vector<std::string>{});
        if (c.answer == IDYES) {
            EXPECT_EQ(offered, "sump");
        }
        EXPECT_EQ(nodes()[0].obiekt, c.object) << c.answer;
        EXPECT_EQ(model().node_buffer.id, 7);
        EXPECT_EQ(model().node_buffer.wez, "kopia");
    }

    // A project of one profile has no sump to connect to: the library opens at once.
    nodes_named({"S1"}, 0);
    ui().boxes.clear();
    ui().on_modal("TtObjects", [](TForm& f) { f.SetModalResult(mrOk); });
    user::choose_menu(static_cast<TMenuItem*>(Form1->FindComponent("mi_Sump")));
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_EQ(nodes()[0].obiekt, "sump");
}

// Insert object > Sump, "No": the branch's last node B3 at 77.30 with PVC
// 200 joins the manhole M2 of the main K1 (76.71/76.66, a 41.50 m section
// of PVC 315 after it) chosen in the node chooser: it takes the name M2 and
// bears the sump, that one manhole, and keeps its own pipe level 77.30, no
// section after it (length 0), its DN 200 and its ground 78.70; the main's
// node is as it was. A node without a sump (M3) gives none: the chooser
// stays open and nothing changes.
TEST_F(ObjectWindow, ANodeJoinedToAnExistingSumpKeepsItsOwnValues) {
    model().profiles.clear();
    odcinek branch;
    branch.nazwa = "profile2";
    branch.idp = 1;
    branch.rysuj = true;
    branch.nodes = {entered_node(1, "B1", 0, 79.60, 78.00, value_pair(200), "PVC-U", ""),
                    entered_node(2, "B2", 18, 79.30, 77.82, value_pair(200), "PVC-U", ""),
                    entered_node(3, "B3", 42.99, 78.70, 77.30, value_pair(200), "PVC-U", "")};
    branch.nodes[0].dlug = 18;
    branch.nodes[1].dlug = 24.99;
    odcinek main;
    main.nazwa = "K1";
    main.idp = 2;
    main.rysuj = true;
    main.nodes = {entered_node(1, "M1", 0, 78.90, 76.95, value_pair(250), "PVC-U", "sump"),
                  entered_node(2, "M2", 32, 78.70, 76.71, value_pair(315), "PVC-U", "sump"),
                  entered_node(3, "M3", 73.50, 78.45, 76.45, value_pair(400), "beton", "")};
    main.nodes[1].dno = value_pair(76.71, 76.66);
    main.nodes[0].dlug = 32;
    main.nodes[1].dlug = 41.50;
    model().profiles = {branch, main};
    mat_studzienka sump;
    sump.adds.node_name = "M2";
    sump.connections = std::string("2|2") + link_end;
    sump.diameter = 1200;
    {
        project_edit edit;
        model().project.sumps.add(edit, sump);
    }
    Form1->tabs_odswiez(0);
    Form1->sg1->SetRow(2 + 2);
    const wezel main_before = model().profiles[1].nodes[1];

    for (const int chosen : {0, 1}) {  // K1's M3, which bears no sump, then M2
        ui().answer(IDNO);
        bool stayed = false;
        ui().on_modal("Ttcopy", [chosen, &stayed](TForm& f) {
            user::choose(tcopy->lb_ProfileList, 1);
            user::choose(tcopy->lb_NodeList, chosen == 0 ? 2 : 1);
            user::click(tcopy->sb_OK);
            stayed = f.ModalResult() == mrNone;
            if (stayed) user::click(tcopy->sb_Cancel);
        });
        user::choose_menu(static_cast<TMenuItem*>(Form1->FindComponent("mi_Sump")));
        EXPECT_EQ(stayed, chosen == 0) << chosen;
    }
    const wezel& end = model().profiles[0].nodes[2];
    EXPECT_EQ(end.wez, "M2");
    EXPECT_EQ(end.obiekt, "sump");
    EXPECT_EQ(end.dno, value_pair(77.30));
    EXPECT_EQ(end.dlug, 0);
    EXPECT_EQ(end.fi, value_pair(200));
    EXPECT_EQ(end.ter, value_pair(78.70));
    EXPECT_EQ(end.mat, "PVC-U");
    EXPECT_EQ(model().profiles[0].nodes.size(), 3u);
    EXPECT_EQ(znajdz_obiekt(0, 2), 0) << "the one manhole M2";
    EXPECT_EQ(model().project.sumps.size(), 1u);
    const wezel& main_after = model().profiles[1].nodes[1];
    EXPECT_EQ(main_after.dno, main_before.dno);
    EXPECT_EQ(main_after.dlug, main_before.dlug);
}

TEST_F(ObjectWindow, ClosingTheLibraryGivesTheNodeItsObjectOfBefore) {
    struct Case {
        const char* object;  // put on the node by the menu or the pick list
        bool confirm;
        const char* after;
    };
    const Case cases[] = {
        {"inne", false, "zasuwa"},
        {"armatura", true, "armatura"},
        {"osadnik", false, "zasuwa"},
    };
    for (const Case& c : cases) {
        nodes_named({"N1", "N2"}, 1);
        Form1->previous_object = "zasuwa";
        nodes()[1].obiekt = c.object;
        std::string offered;
        ui().on_modal("TtObjects", [&offered, &c](TForm& f) {
            offered = tObjects->l_Found->Hint();
            if (c.confirm) f.SetModalResult(mrOk);
        });
        Form1->obiekty(c.object);
        EXPECT_EQ(offered, c.object);
        EXPECT_EQ(nodes()[1].obiekt, c.after) << c.object;
        EXPECT_EQ(nodes().size(), 2u);
    }
}

TEST_F(ObjectWindow, TheObjectEditorOpensOnTheRecordOfTheCurrentNode) {
    nodes_named({"N1", "N2", "N3"}, 0);
    nodes()[0].obiekt = "osadnik";
    nodes()[1].obiekt = "zasuwa";
    nodes()[2].obiekt = "sump";
    mat_osadnik other;
    other.adds.node_id = 9;
    mat_osadnik own;
    own.adds.node_id = 1;
    model().profiles[0].tanks = {other, own};

    // Disabled until the table finds an object at the chosen node.
    EXPECT_FALSE(Form1->a_ObjectEdit->Enabled());
    user::key(VK_F3);
    EXPECT_TRUE(ui().modal_forms.empty());
    Form1->a_ObjectEdit->SetEnabled(true);

    struct Case {
        int row;
        int record;  // -1: an object with variables, no record
    };
    for (const Case c : {Case{0, 1}, Case{1, -1}}) {
        Form1->sg1->SetRow(c.row + 2);
        int mode = -1;
        int index = -2;
        std::string kind;
        ui().on_modal("TtObjectProp", [&](TForm& f) {
            mode = f.Tag;
            kind = tObjectProp->l_ObjectKind->Hint();
            index = tObjectProp->l_ObjectKind->Tag;
        });
        user::key(VK_F3);
        EXPECT_EQ(mode, 1);
        EXPECT_EQ(kind, nodes()[static_cast<std::size_t>(c.row)].obiekt);
        EXPECT_EQ(index, c.record);
    }

    // A sump the project does not hold: a note, no editor.
    ui().modal_forms.clear();
    // The button stands in the object cell of the node.
    Form1->sg1->FocusCell(model().position_of(column_kind::obiekt), 2 + 2, true);
    user::click(Form1->sb_ObjectParameters);
    EXPECT_TRUE(ui().modal_forms.empty());
    EXPECT_EQ(Form1->StatusBar1->Panels(0)->Text(), "Obiekt nie został odnaleziony."_cp);
}

TEST_F(ObjectWindow, TheLibraryCommandOffersEveryKind) {
    tObjects->l_Found->SetHint("sump");
    int tag = -1;
    std::string kind = "-";
    ui().on_modal("TtObjects", [&](TForm& f) {
        tag = f.Tag;
        kind = tObjects->l_Found->Hint();
    });
    Form1->a_Objects->Execute();
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(kind, "");
    EXPECT_EQ(tObjects->Tag, 0);
}

// A manhole of the shipped library ("Studzienka PP DN 425") put through
// "Wstaw obiekt > Studzienka" on the only node of a project: its
// description goes into the node's comment where the comment is empty or is
// an object's (the DN 315 manhole's description, as the program wrote it
// there), and a comment the user typed ("przy ogrodzeniu") stays.
class LibraryManholeComment : public ProgramTest {
protected:
    LibraryManholeComment() : ProgramTest(fresh_configuration{}) { prog->show_main_window(); }
};

TEST_F(LibraryManholeComment, ALibraryManholeKeepsTheCommentTheUserTyped) {
    const auto object = [](const char* file) {
        return read_object_common(folders().config_folder + "objects/studzienki/" + file);
    };
    const object_common dn425 = object("pp_dn425.hlo"), dn315 = object("pp_dn315.hlo");
    ASSERT_FALSE(dn425.adds.description.empty());
    const struct {
        std::string typed, after;
    } cases[] = {{"", dn425.adds.description},
                 {dn315.adds.description, dn425.adds.description},
                 {"przy ogrodzeniu", "przy ogrodzeniu"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(cp1250_to_utf8(c.typed));
        odcinek& p = model().profiles[0];
        p.nodes.clear();
        wezel w = node_at(1, 0);
        w.wez = "S1";
        w.kom = c.typed;
        p.nodes.push_back(w);
        Form1->tabs_odswiez(0);
        Form1->sg1->SetRow(2);
        const std::string name = dn425.main.name;
        ui().on_modal("TtObjects", [name](TForm&) { EXPECT_TRUE(take_library_entry(name)); });
        user::choose_menu(static_cast<TMenuItem*>(Form1->FindComponent("mi_Sump")));
        EXPECT_EQ(p.nodes[0].obiekt, "sump");
        EXPECT_EQ(cp1250_to_utf8(p.nodes[0].kom), cp1250_to_utf8(c.after));
    }
}

// A tank put on S2 of S1, S2, S3 (the library's "Osadnik gnilny EPURBLOC
// 2000 l" through "Wstaw obiekt > Osadnik", or the treatment element
// "epurbloc" typed into the object cell) keeps the comment the user typed
// at S2: the node named S2 carries it, and the outlet added after it has
// no name and no comment. The library's tank writes its name where the
// comment was empty or an object's (the DN 425 manhole's description).
TEST_F(LibraryManholeComment, ATankOrATreatmentElementKeepsTheCommentTheUserTyped) {
    const object_common tank = read_object_common(folders().config_folder + "objects/oczyszczalnie/epurbloc.hlo");
    const object_common dn425 = read_object_common(folders().config_folder + "objects/studzienki/pp_dn425.hlo");
    ASSERT_FALSE(tank.main.name.empty());
    ASSERT_FALSE(dn425.adds.description.empty());
    const struct {
        bool library;  // else the element typed
        std::string typed, after;
    } cases[] = {{true, "", tank.main.name},
                 {true, dn425.adds.description, tank.main.name},
                 {true, "przy ogrodzeniu", "przy ogrodzeniu"},
                 {false, "", ""},
                 {false, "przy ogrodzeniu", "przy ogrodzeniu"}};
    for (const auto& c : cases) {
        SCOPED_TRACE((c.library ? "library, " : "element, ") + cp1250_to_utf8(c.typed));
        odcinek& p = model().profiles[0];
        p.nodes.clear();
        p.tanks.clear();
        for (uint16_t i = 0; i < 3; ++i) {
            wezel w = node_at(static_cast<uint16_t>(i + 1), 10.0 * i);
            w.wez = "S" + std::to_string(i + 1);
            if (i < 2) w.dlug = 10;
            p.nodes.push_back(w);
        }
        p.nodes[1].kom = c.typed;
        Form1->tabs_odswiez(0);
        Form1->sg1->SetRow(3);
        if (c.library) {
            const std::string name = tank.main.name;
            ui().on_modal("TtObjects", [name](TForm&) { EXPECT_TRUE(take_library_entry(name)); });
            user::choose_menu(static_cast<TMenuItem*>(Form1->FindComponent("mi_SepticTank")));
        } else {
            Form1->previous_object.clear();
            p.nodes[1].obiekt = "epurbloc";
            Form1->obiekty("epurbloc");
        }
        ASSERT_EQ(p.nodes.size(), 4u);
        std::vector<std::string> names, comments;
        for (const wezel& w : p.nodes) {
            names.push_back(w.wez);
            comments.push_back(cp1250_to_utf8(w.kom));
        }
        EXPECT_EQ(names, (std::vector<std::string>{"S1", "S2", "", "S3"}));
        EXPECT_EQ(comments, (std::vector<std::string>{"", cp1250_to_utf8(c.after), "", ""}));
    }
}

// A manhole put on K6, a node of the main "K" (K5, K6, K7) that the side
// sewer "B" (B1, K6) ends in: the library's DN 425 manhole through
// "Wstaw obiekt > Studzienka", Tak to the question of a new one. The
// project saved afterwards is the same whether K's tab or B's was shown.
TEST_F(LibraryManholeComment, AManholeOnASharedNodeIsTheSameWhicheverTabIsShown) {
    model().profiles.clear();
    add_pipe_profile("K", 1, {0, 30, 60});
    add_pipe_profile("B", 2, {0, 25});
    auto& ps = model().profiles;
    for (const char* name : {"K5", "K6", "K7"}) ps[0].nodes[static_cast<std::size_t>(name[1] - '5')].wez = name;
    ps[1].nodes[0].wez = "B1";
    ps[1].nodes[1].wez = "K6";
    ps[1].nodes[0].dno = value_pair(100.55);
    ps[1].nodes[1].dno = value_pair(100.30);
    const std::string path = home.file("kanal.hlv");
    model().project_path = path;
    Form1->tabs_odswiez(0);
    ASSERT_TRUE(zapisz_projekt());
    const std::string sample = read_file(path);
    const std::string name = read_object_common(folders().config_folder + "objects/studzienki/pp_dn425.hlo").main.name;
    std::string saved[2];
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        write_file(path, sample);
        Form1->otworz(path, false);
        user::choose_tab(Form1->tab_profile, tab);
        ASSERT_EQ(model().current_profile, tab);
        Form1->sg1->SetRow(3);  // K6, the second node of either
        ui().answer(IDYES);
        ui().on_modal("TtObjects", [name](TForm&) { EXPECT_TRUE(take_library_entry(name)); });
        user::choose_menu(static_cast<TMenuItem*>(Form1->FindComponent("mi_Sump")));
        ASSERT_TRUE(ui().script_used_up()) << ui().unused_script();
        ASSERT_EQ(model().project.sumps.size(), 1u);
        user::choose_tab(Form1->tab_profile, 0);
        ASSERT_TRUE(zapisz_projekt());
        saved[tab] = read_file(path);
    }
    EXPECT_TRUE(saved[0] == saved[1]) << first_difference(saved[0], saved[1]);
}

}  // namespace
