/*
 * Tests naming helpers and object look-ups: node display names and short identifiers, profile
 * lists and first free profile numbers, and new profile names in the active language. It also
 * tests class membership of object keys, translation between object keys and menu captions, and
 * drainage detection from object codes and sumps. The last tests cover how znajdz_obiekt finds
 * sumps and tanks for a node, and how the Insert object menu writes keys onto the current node.
 * The caption translation reads Form1's menu items, so renaming an item changes both directions of
 * the translation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/language.h"
#include "forms/objects.h"
#include "forms/rys1.h"
#include "model/messages.h"
#include "model/names.h"
#include "model/objects.h"
#include "model/state.h"
#include "platform/input.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/sump_edits.h"

namespace {

class Names : public ProgramTest {};

TEST_F(Names, NodeDisplayNamesAndShortIdentifiers) {
    decimal_separator = '.';
    const uint16_t p = add_profile("a", 3, {0, 12.5, 20});
    auto& n = model().profiles[p].nodes;
    n[0].wez = "S1";
    n[1].id = 12;
    n[2].kom = "przy drodze";
    // A named node shows its name and a dash. An unnamed node with no comment shows its chainage
    // to two decimals using decimal_separator. A comment without a name is shown after the dash,
    // with no chainage.
    EXPECT_EQ(tworz_nazwe_wezla(p, 0), "S1 - ");
    EXPECT_EQ(tworz_nazwe_wezla(p, 1), "Odległość: 12.50 m"_cp);
    EXPECT_EQ(tworz_nazwe_wezla(p, 2), " - przy drodze");
    std::string s;
    // An unnamed node's short identifier joins profile id 3 and node id 12. A named node uses its
    // name. The _new form uses the chainage instead.
    tworz_nazwe_wezla_short(p, 1, s);
    EXPECT_EQ(s, "3.12");
    tworz_nazwe_wezla_short(p, 0, s);
    EXPECT_EQ(s, "S1");
    tworz_nazwe_wezla_short_new(p, 1, s);
    EXPECT_EQ(s, "12.50");
    tworz_liste_wezlow(p, s);
    EXPECT_EQ(s, "S1 - \r\nOdległość: 12.50 m\r\n - przy drodze\r\n"_cp);
    // The list is rebuilt from scratch: an empty profile leaves the string empty.
    tworz_liste_wezlow(add_profile("empty", 4), s);
    EXPECT_EQ(s, "");
}

TEST_F(Names, ProfileListsAndFreeNumbers) {
    add_profile("profil1", 1);
    std::string s = "x\r\n";
    // The list is appended to the text already present, as the kept "x\r\n" shows. A second
    // profile adds the line for all marked profiles.
    tworz_liste_profili(true, s);
    EXPECT_EQ(s, "x\r\nprofil1\r\n");  // one profile: no "all marked" line
    add_profile("profil3", 2);
    s.clear();
    tworz_liste_profili(true, s);
    EXPECT_EQ(s, "profil1\r\nprofil3\r\nwszystkie zaznaczone profile\r\n");
    // The first number not taken by prefix+number: profil1 and profil3 leave 2. The prefix is
    // matched with its case, so "Profil" gets 1.
    EXPECT_EQ(new_profil_number("profil"), 2);
    EXPECT_EQ(new_profil_number("Profil"), 1);
    add_profile("profil2", 3);
    EXPECT_EQ(new_profil_number("profil"), 4);
    for (int i = 1; i < 255; ++i) add_profile("p" + std::to_string(i), static_cast<uint16_t>(10 + i));
    // Profiles p1..p254 are added, so 255 is the first free number.
    EXPECT_EQ(new_profil_number("p"), 255);
}

// A new profile is named in the language in use: "profil" and its first
// free number in Polish, "profile" and its own first free number in
// English; a name of the other language takes no number away.
TEST_F(Names, NewProfileNamesSpeakTheLanguageInUse) {
    const struct {
        const char* language;
        std::vector<std::string> profiles;
        const char* want;
    } cases[] = {
        {"polski", {}, "profil1"},
        {"english", {}, "profile1"},
        {"polski", {"profil1", "profile1", "profile2"}, "profil2"},
        {"english", {"profil1", "profil2", "profile1"}, "profile2"},
        {"english", {"profile2"}, "profile1"},
    };
    // language_file is global, so it is saved here and restored after the cases.
    const std::string kept = language_file;
    for (const auto& c : cases) {
        model().profiles.clear();
        for (std::size_t i = 0; i < c.profiles.size(); ++i) add_profile(c.profiles[i], static_cast<uint16_t>(i + 1));
        language_file = language_file_of(c.language);
        EXPECT_EQ(new_profile_name(), c.want) << c.language << " after " << c.profiles.size() << " profiles";
    }
    language_file = kept;
}

class Objects : public ProgramTest {};

// The class name must match exactly ("Studzienki" fails), while the object key matches in any
// case, as the "Sump" and capital entrance cases show. "all" does not cover an unknown key.
TEST_F(Objects, ClassesOfKeys) {
    const struct {
        const char* object;
        const char* cls;
        bool want;
    } cases[] = {
        {"Sump", "studzienki", true}, {"sump", "Studzienki", false},
        {"osadnik", "vars", false},   {"osadnik", "osadnikopodobne", true},
        {"budynek", "inne", true},    {"budynek", "vars", true},
        {"grupa", "all", true},       {"grupa", "armatura", true},
        {"rów"_cp, "inne", true},     {"rów"_cp, "budynkopodobne", false},
        {"zawor", "vars", true},      {"unknown", "all", false},
        {"sump", "nothing", false},   {"WEJSCIE DO BUDYNKU", "budynkopodobne", true},
    };
    for (const auto& c : cases) EXPECT_EQ(jest_obiekt2(c.object, c.cls), c.want) << c.object << " " << c.cls;
}

TEST_F(Objects, DisplayNamesFollowTheMenuCaptions) {
    // With true, a key gives its group's caption (armatura, inne). "inne" itself has no caption of
    // its own and gives an empty name.
    EXPECT_EQ(obiekt2nazwa("zasuwa", false), "zasuwa");
    EXPECT_EQ(obiekt2nazwa("zasuwa", true), "armatura");
    EXPECT_EQ(obiekt2nazwa("inne", false), "");
    EXPECT_EQ(obiekt2nazwa("inne", true), "inne");
    EXPECT_EQ(obiekt2nazwa("sump", false), "studzienka");
    EXPECT_EQ(obiekt2nazwa("filtr", false), "filtr doczyszczający"_cp);
    EXPECT_EQ(obiekt2nazwa("pipe", false), "typoszereg rur");
    EXPECT_EQ(obiekt2nazwa("zawor", false), "zawór"_cp);
    EXPECT_EQ(obiekt2nazwa("budynek", true), "inne");
    EXPECT_EQ(obiekt2nazwa("grupa", false), "grupa");
    EXPECT_EQ(obiekt2nazwa("rewizyjna", false), "rewizyjna");
    EXPECT_EQ(obiekt2nazwa("wejscie do budynku", false), "wejście do budynku"_cp);

    // Captions are matched in any case. Text that is not an object caption comes back unchanged,
    // so the pipe series caption is not turned into "pipe".
    EXPECT_EQ(nazwa2obiekt("Zawór"_cp), "zawor");
    EXPECT_EQ(nazwa2obiekt("ZASUWA"), "zasuwa");
    EXPECT_EQ(nazwa2obiekt("Zbiornik"), "osadnik");
    EXPECT_EQ(nazwa2obiekt("Wejście do budynku"_cp), "wejscie do budynku");
    EXPECT_EQ(nazwa2obiekt("Typoszereg rur"), "Typoszereg rur");
    EXPECT_EQ(nazwa2obiekt("Coś innego"_cp), "Coś innego"_cp);

    // A language that renames an item renames the object.
    static_cast<TMenuItem*>(Form1->FindComponent("mi_GateValve"))->SetCaption("Gate valve");
    // The new caption is matched, and returned lowered, in both directions.
    EXPECT_EQ(nazwa2obiekt("gate valve"), "zasuwa");
    EXPECT_EQ(obiekt2nazwa("zasuwa", false), "gate valve");
    // The pipe series is named by its command.
    Form1->a_PipeSystem->SetCaption("Pipe series");
    EXPECT_EQ(obiekt2nazwa("pipe", true), "pipe series");

    // Every key turns into a name and back.
    for (const object_menu_item& item : object_menu_items()) {
        // Items without a key and mi_Tank are left out of the round trip.
        if (!*item.key || std::string(item.name) == "mi_Tank") continue;
        EXPECT_EQ(nazwa2obiekt(obiekt2nazwa(item.key, false)), item.key) << item.name;
    }
}

TEST_F(Objects, TreatmentCodesSearchAndDrainage) {
    std::string out = "kept";
    // "zamyk" gives sl-rbou. An unknown code leaves the string as it was, here still sl-rbou from
    // the first call.
    treatment_block_name("zamyk", out);
    EXPECT_EQ(out, "sl-rbou");
    treatment_block_name("other", out);
    EXPECT_EQ(out, "sl-rbou");

    const uint16_t p = add_profile("a", 5, {0, 10, 20, 30});
    auto& n = model().profiles[p].nodes;
    // The search compares objects in any case; with no match it returns 0 here.
    EXPECT_EQ(obiekt_szuk("SUMP", p), 0);
    n[2].obiekt = "sump";
    EXPECT_EQ(obiekt_szuk("SUMP", p), 2);
    n[0].obiekt = "xx sl-rr yy";
    n[1].obiekt = "sump";
    n[1].wez = "Z1";
    mat_studzienka closing;
    closing.adds.node_name = "Z1";
    closing.kind = 'z';
    add_sump(closing);
    // Node 0 carries a starting code and node 1 a sump named Z1 of kind 'z', so a drainage run
    // starts at node 0. The last node starts none.
    EXPECT_TRUE(czy_jest_drenaz(p, 0));
    EXPECT_FALSE(czy_jest_drenaz(p, 3));  // the last node
    change_sump(0, [&](mat_studzienka& s) { s.kind = 's'; });
    // As kind 's' the sump no longer ends the run, but an sl-rcolv code on node 1 does.
    EXPECT_FALSE(czy_jest_drenaz(p, 0));
    n[1].obiekt = "sl-rcolv";
    EXPECT_TRUE(czy_jest_drenaz(p, 0));

    // A sump found through its link list takes the node's name.
    mat_studzienka linked;
    linked.connections = "5|3\x1e";
    add_sump(linked);
    n[2].wez = "S9";
    // This sump has no node name and is found through its connections. It takes the node's name
    // S9, and the node records its index 1.
    EXPECT_EQ(znajdz_obiekt(p, 2), 1);
    EXPECT_EQ(model().project.sumps[1].adds.node_name, "S9");
    EXPECT_EQ(n[2].object_index, 1);
    n[3].obiekt = "osadnik";
    // A tank node has no match until a tank with that node's id is added, and then the tank's
    // index 0 is returned.
    EXPECT_EQ(znajdz_obiekt(p, 3), -1);
    mat_osadnik tank;
    tank.adds.node_id = n[3].id;
    model().profiles[p].tanks.push_back(tank);
    EXPECT_EQ(znajdz_obiekt(p, 3), 0);
}

// The drainage run and the sump look-ups read the node objects in any case
// of their ASCII letters, a code anywhere inside the object text.
TEST_F(Objects, DrainageAndSumpsReadTheObjectsInAnyCase) {
    const uint16_t p = add_profile("a", 5, {0, 10, 20});
    auto& n = model().profiles[p].nodes;
    // K1 is a collecting sump (kind 'z') and K0 a starting one (kind 'r'); the cases reach them
    // through the node names.
    mat_studzienka collecting;
    collecting.adds.node_name = "K1";
    collecting.kind = 'z';
    add_sump(collecting);
    mat_studzienka starting;
    starting.adds.node_name = "K0";
    starting.kind = 'r';
    add_sump(starting);
    const struct {
        const char* first;
        const char* first_name;
        const char* second;
        const char* second_name;
        bool drainage;
    } cases[] = {
        {"XX SL-RR YY", "", "Sl-RbOu", "", true},                                      // both codes in capitals
        {"sl-rr", "", "SL-RCOLV end", "", true},  {"SL-R", "", "sl-rbou", "", false},  // a code cut short
        {"s", "", "sl-rbou", "", false},                                               // shorter than the code
        {"SUMP", "K0", "Sump", "K1", true},                                            // starting and collecting sumps
        {"sumps", "K0", "Sump", "K1", false},  // no sump: the name is not looked at
        {"Sump", "K1", "sl-rbou", "", false},  // a collecting sump starts nothing
    };
    for (const auto& c : cases) {
        n[0].obiekt = c.first;
        n[0].wez = c.first_name;
        n[1].obiekt = c.second;
        n[1].wez = c.second_name;
        EXPECT_EQ(czy_jest_drenaz(p, 0), c.drainage) << c.first << " " << c.second;
    }
    n[1].obiekt = "SuMp";
    n[1].wez = "K1";
    // The object is compared with sump in any case, so "SuMp" finds K1 at index 0. A trailing
    // space makes it a different object.
    EXPECT_EQ(znajdz_obiekt(p, 1), 0);
    n[1].obiekt = "sump ";
    EXPECT_EQ(znajdz_obiekt(p, 1), -1);
}

TEST_F(Objects, TheObjectMenuPutsItsKeyOnTheCurrentNode) {
    auto* menu = static_cast<TMenuItem*>(Form1->FindComponent("mi_ObjectInsert"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Caption(), "Wstaw &obiekt");
    auto* fittings = static_cast<TMenuItem*>(Form1->FindComponent("mi_Fittings"));
    // Menu layout: 12 fittings, 9 other items, a hidden tank item, and the sump item tagged 1.
    EXPECT_EQ(fittings->Count(), 12);
    EXPECT_EQ(static_cast<TMenuItem*>(Form1->FindComponent("mi_Other"))->Count(), 9);
    EXPECT_FALSE(static_cast<TMenuItem*>(Form1->FindComponent("mi_Tank"))->Visible());
    EXPECT_EQ(Form1->FindComponent("mi_Sump")->Tag, 1);

    add_profile("a", 1, {0});
    model().current_profile = 0;
    // Clicks an item through the simulated user and reads the object of node 0 in the current
    // profile.
    auto pick = [](const char* name) {
        user::choose_menu(static_cast<TMenuItem*>(Form1->FindComponent(name)));
        return model().profiles[0].nodes[0].obiekt;
    };
    EXPECT_EQ(pick("mi_Valve"), "zawor");
    EXPECT_EQ(pick("mi_GateValve"), "zasuwa");
    // previous_object holds the key from the pick before the last one.
    EXPECT_EQ(Form1->previous_object, "zawor");
    // A tank opens the object library; closing it gives the node its
    // object of before.
    std::string offered;
    // Runs while the object library is shown modally: the node already holds osadnik and the
    // library offers it as its hint.
    ui().on_modal("TtObjects", [&offered](TForm&) {
        offered = tObjects->l_Found->Hint();
        EXPECT_EQ(model().profiles[0].nodes[0].obiekt, "osadnik");
    });
    static_cast<TMenuItem*>(Form1->FindComponent("mi_Tank"))->Click();  // hidden: only code clicks it
    EXPECT_EQ(offered, "osadnik");
    // Once the library closes, the node has gone back to zasuwa, the object it held before.
    EXPECT_EQ(model().profiles[0].nodes[0].obiekt, "zasuwa");
    EXPECT_EQ(pick("mi_BuildingEntrance"), "wejscie do budynku");
    // The first item takes the object away; it has a caption of its own,
    // so that the menu shows no empty line.
    auto* blank = static_cast<TMenuItem*>(Form1->FindComponent("mi_blank"));
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(menu->Items(0), blank);
    EXPECT_EQ(blank->Caption(), "(bez obiektu)");
    // The first item clears the node's object.
    EXPECT_EQ(pick("mi_blank"), "");
}

}  // namespace
