// "Wstaw profil" and "Zmień nazwę" as a user runs them: the dialog's
// controls, empty profiles before and after the current one, copies of
// profiles of the open project and of another file with their sumps, the
// legacy text, the profile limit, and the renaming.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "files/project_writer.h"
#include "forms/rys1.h"
#include "forms/wstaw_tab.h"
#include "model/project.h"
#include "model/records.h"
#include "model/state.h"
#include "model/sumps.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/named_bytes.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"
#include "support/sump_edits.h"

namespace insertprofile_test {

using strings = std::vector<std::string>;

class InsertProfile : public ProgramTest {
protected:
    InsertProfile() {
        keep_entered_values();
        model().profiles.clear();
    }

    // Profiles of those names with the ids 1, 2, ..., each with nodes named
    // after the profile ("<name>-1", ...) at 0, 10, 20 m; the first current.
    static void profiles(const strings& names, int nodes = 3) {
        model().profiles.clear();
        for (std::size_t i = 0; i < names.size(); ++i) {
            odcinek p;
            p.nazwa = names[i];
            p.idp = static_cast<uint16_t>(i + 1);
            p.rysuj = true;
            p.stala = 3;
            for (int n = 0; n < nodes; ++n) {
                wezel w = node_at(static_cast<uint16_t>(n + 1), 10.0 * n);
                w.wez = names[i] + "-" + std::to_string(n + 1);
                w.ter = value_pair(100.0 + n);
                w.dlug = 10;
                p.nodes.push_back(w);
            }
            model().profiles.push_back(p);
        }
        Form1->tabs_odswiez(0);
    }
    static strings names() {
        strings out;
        for (const odcinek& p : model().profiles) out.push_back(p.nazwa);
        return out;
    }
    static strings tab_captions() {
        strings out;
        for (int i = 0; i < Form1->tab_profile->TabCount(); ++i) out.push_back(Form1->tab_profile->Tab(i).Text);
        return out;
    }
    static std::vector<uint16_t> ids() {
        std::vector<uint16_t> out;
        for (const odcinek& p : model().profiles) out.push_back(p.idp);
        return out;
    }
    static mat_studzienka sump(const std::string& node, const std::string& links) {
        mat_studzienka s;
        s.adds.node_name = node;
        s.connections = links;
        s.diameter = 1000;
        return s;
    }
    static std::string links(std::initializer_list<const char*> items) {
        std::string out;
        for (const char* l : items) out += std::string(l) + list_separator;
        return out;
    }
    // The sumps' node names and links ("S|1|2,3|4").
    static strings sump_list() {
        strings out;
        for (const mat_studzienka& s : model().project.sumps) {
            std::string line = s.adds.node_name;
            for (const std::string& l : split_links(s.connections)) line += " " + l;
            out.push_back(line);
        }
        return out;
    }

    // "Wstaw profil" from the "Profil" menu with the user's moves in the
    // dialog; `ok` ends it with OK, else with "&Anuluj".
    void insert(const std::function<void(Ttwstaw_tab&)>& moves, bool ok = true) {
        ui().on_modal("Ttwstaw_tab", [&](TForm&) {
            moves(*twstaw_tab);
            user::click(ok ? twstaw_tab->sb_ok : twstaw_tab->sb_cancel);
        });
        choose_profile_command(Form1->a_ProfileNew);
    }
    void rename(const std::string& name) {
        ui().on_modal("Ttwstaw_tab", [&](TForm&) {
            user::set_text(twstaw_tab->e_tab_nazwa, name);
            user::click(twstaw_tab->sb_ok);
        });
        choose_profile_command(Form1->a_ProfileRename);
    }
    // Selects exactly these entries of the source list, as Ctrl+clicks.
    static void select(Ttwstaw_tab& d, std::initializer_list<int> entries) {
        TListBox* l = d.lb_odcinki;
        for (int i = 0; i < l->Items().Count(); ++i)
            if (l->Selected(i)) user::choose(l, i, ssCtrl);
        for (int i : entries) user::choose(l, i, ssCtrl);
    }
    // Writes the open project into a file of the test's folder and takes
    // it out of memory again.
    std::string save_as_file(const std::string& name) {
        const std::string path = home.file(name);
        write_project_file(path);
        return path;
    }
};

// An empty profile inserted starts as the project's first one does:
// included in the drawing (its tab marked "[+]"), flowing from its first
// node to its last, with the current profile's network type, entered values
// and pipe level, which the side panel shows.
TEST_F(InsertProfile, AnEmptyProfileStartsWithTheCurrentProfilesSettings) {
    profiles({"profil1"});
    user::choose(Form1->cb_NetworkType, 1);
    user::click(Form1->rb_FlowDirectionRL);
    user::choose(Form1->rg_ManuallyValue, 1);
    user::choose(Form1->rg_ManuallyValueDistance, 1);
    user::choose(Form1->rg_PipeOrdinateMode, 1);
    const char type = model().profiles[0].networktype;
    ASSERT_NE(type, 'i');
    insert([](Ttwstaw_tab&) {});
    ASSERT_EQ(model().profiles.size(), 2u);
    ASSERT_EQ(model().current_profile, 1);
    const odcinek& n = model().profiles[1];
    EXPECT_TRUE(n.rysuj);
    EXPECT_EQ(tab_captions()[1].substr(0, 3), "[+]");
    EXPECT_TRUE(n.pl2r_wart);
    EXPECT_EQ(n.networktype, type);
    EXPECT_EQ(n.stala, 1);
    EXPECT_EQ(n.stala_odleglosci, 1);
    EXPECT_EQ(n.rzedna, 1);
    EXPECT_TRUE(Form1->rb_FlowDirectionLR->Checked());
    EXPECT_EQ(Form1->cb_NetworkType->ItemIndex(), 1);
    EXPECT_EQ(Form1->rg_ManuallyValue->ItemIndex(), 1);
    EXPECT_EQ(Form1->rg_ManuallyValueDistance->ItemIndex(), 1);
    EXPECT_EQ(Form1->rg_PipeOrdinateMode->ItemIndex(), 1);
}

TEST_F(InsertProfile, EmptyProfilesTakeTheFreeNumbersAfterOrBeforeTheCurrentOne) {
    struct Case {
        const char* what;
        bool before;
        int current;  // the tab selected before
        strings after;
        int now_current;
    };
    const Case cases[] = {
        {"after the first", false, 0, {"profil1", "profil2", "profil3", "profil4", "x"}, 3},
        {"before the first", true, 0, {"profil4", "profil3", "profil2", "profil1", "x"}, 0},
        {"before the second", true, 1, {"profil1", "profil4", "profil3", "profil2", "x"}, 1},
        {"after the last", false, 1, {"profil1", "x", "profil2", "profil3", "profil4"}, 4},
    };
    for (const Case& c : cases) {
        profiles({"profil1", "x"}, 0);
        model().project.main_profile = 1;
        user::choose_tab(Form1->tab_profile, c.current);
        insert([&](Ttwstaw_tab& d) {
            if (d.cb_InsertBefore->Checked() != c.before) user::click(d.cb_InsertBefore);
            user::set_value(d.se_Quantity, 3);
        });
        EXPECT_EQ(names(), c.after) << c.what;
        EXPECT_EQ(model().current_profile, c.now_current) << c.what;
        EXPECT_EQ(Form1->tab_profile->TabIndex(), c.now_current) << c.what;
        EXPECT_EQ(tab_captions().size(), 5u) << c.what;
        // New ids follow the highest; the main mark stays on "x".
        EXPECT_EQ(model().profiles[static_cast<std::size_t>(model().current_profile)].idp, 5) << c.what;
        EXPECT_EQ(model().profiles.at(static_cast<std::size_t>(model().project.main_profile)).nazwa, "x") << c.what;
        EXPECT_TRUE(model().project_modified) << c.what;
    }
    // The box keeps its state from one showing to the next.
    bool kept = false;
    insert([&](Ttwstaw_tab& d) { kept = d.cb_InsertBefore->Checked(); }, false);
    EXPECT_FALSE(kept);
}

TEST_F(InsertProfile, ANameGivenNamesEveryProfileAndCancelChangesNothing) {
    profiles({"a"}, 0);
    insert([](Ttwstaw_tab& d) {
        user::set_text(d.e_tab_nazwa, "Kanał K1"_cp);
        user::set_value(d.se_Quantity, 2);
    });
    EXPECT_EQ(names(), (strings{"a", "Kanał K1"_cp, "Kanał K1"_cp}));

    set_project_modified(false);
    insert(
        [](Ttwstaw_tab& d) {
            user::set_text(d.e_tab_nazwa, "b");
            user::set_value(d.se_Quantity, 5);
        },
        false);
    EXPECT_EQ(names(), (strings{"a", "Kanał K1"_cp, "Kanał K1"_cp}));
    EXPECT_FALSE(model().project_modified);
}

TEST_F(InsertProfile, TheDialogIsResetAtEveryShowingAndShowsWhatEachModeNeeds) {
    profiles({"p1", "p2"}, 0);
    user::choose_tab(Form1->tab_profile, 1);
    // A first showing leaves a source, a count and a name behind.
    insert(
        [](Ttwstaw_tab& d) {
            user::click(d.rb_InsertFromCurrentFile);
            user::set_value(d.se_Quantity, 7);
            user::set_text(d.e_tab_nazwa, "zz");
        },
        false);

    struct Seen {
        int height = 0;
        bool group = false, before = false, list_empty = false, radios_off = false;
        int count = 0;
        std::string name, file;
        bool name_selected = false;
        bool name_focused = false;
    } seen;
    auto look = [&](Ttwstaw_tab& d) {
        seen.height = d.Height();
        seen.group = d.gb_InsertFromFile->Enabled() && d.gb_InsertFromFile->Visible();
        seen.before = d.cb_InsertBefore->Enabled() && d.cb_InsertBefore->Visible();
        seen.list_empty = d.lb_odcinki->Items().Count() == 0;
        seen.radios_off = !d.rb_InsertFromCurrentFile->Checked() && !d.rb_InsertFromFile->Checked();
        seen.count = d.se_Quantity->Value();
        seen.name = d.e_tab_nazwa->Text();
        seen.file = d.st_FileName->Caption();
        seen.name_selected = d.e_tab_nazwa->SelLength() == static_cast<int>(d.e_tab_nazwa->Text().size());
        seen.name_focused = d.ActiveControl() == d.e_tab_nazwa;
    };
    insert(look, false);
    EXPECT_EQ(seen.height, 381);
    EXPECT_TRUE(seen.group);
    EXPECT_TRUE(seen.before);
    EXPECT_TRUE(seen.list_empty);
    EXPECT_TRUE(seen.radios_off);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.name, "");
    EXPECT_EQ(seen.file, "");
    EXPECT_TRUE(seen.name_focused);

    ui().on_modal("Ttwstaw_tab", [&](TForm& f) {
        look(*twstaw_tab);
        EXPECT_EQ(f.Caption(), "Zmień nazwę"_cp);
    });
    choose_profile_command(Form1->a_ProfileRename);
    EXPECT_EQ(seen.height, 100);
    EXPECT_FALSE(seen.group);
    EXPECT_FALSE(seen.before);
    EXPECT_EQ(seen.name, "p2");
    EXPECT_TRUE(seen.name_selected);
    EXPECT_TRUE(seen.name_focused);
    EXPECT_EQ(names(), (strings{"p1", "p2"}));
}

TEST_F(InsertProfile, RenamingTakesTheEditsTextEvenAnEmptyOne) {
    profiles({"p1", "p2", "p3"}, 0);
    user::choose_tab(Form1->tab_profile, 1);
    set_project_modified(false);
    rename("Sieć wodna"_cp);
    EXPECT_EQ(names(), (strings{"p1", "Sieć wodna"_cp, "p3"}));
    EXPECT_EQ(tab_captions()[1], "[+] Sieć wodna"_cp);
    EXPECT_EQ(Form1->tab_profile->TabIndex(), 1);
    EXPECT_TRUE(model().project_modified);
    rename("");
    EXPECT_EQ(names(), (strings{"p1", "", "p3"}));
    EXPECT_EQ(model().current_profile, 1);
}

TEST_F(InsertProfile, CopiesOfTheOpenProjectCarryItsUnsavedEdits) {
    profiles({"p1", "p2", "p3"});
    // An edit not saved anywhere: the copies have it all the same.
    model().profiles[2].nodes[1].kom = "nowy komentarz";
    model().profiles[0].nodes[0].ter = value_pair(123.45);
    set_project_modified(true);

    strings listed;
    insert([&](Ttwstaw_tab& d) {
        user::click(d.rb_InsertFromCurrentFile);
        for (int i = 0; i < d.lb_odcinki->Items().Count(); ++i) listed.push_back(d.lb_odcinki->Items()[i]);
        EXPECT_TRUE(d.lb_odcinki->Selected(0));
        EXPECT_EQ(d.st_FileName->Caption(), "");
        select(d, {0, 2});
        user::set_value(d.se_Quantity, 2);
    });
    EXPECT_EQ(listed, (strings{"p1", "p2", "p3"}));
    EXPECT_EQ(names(), (strings{"p1", "p1", "p3", "p1", "p3", "p2", "p3"}));
    EXPECT_EQ(ids(), (std::vector<uint16_t>{1, 4, 5, 6, 7, 2, 3}));
    EXPECT_EQ(model().current_profile, 4);
    for (std::size_t copy : {1u, 3u}) {
        const odcinek& p = model().profiles[copy];
        ASSERT_EQ(p.nodes.size(), 3u);
        EXPECT_DOUBLE_EQ(p.nodes[0].ter.s1, 123.45);
        EXPECT_EQ(p.nodes[2].wez, "p1-3");
        EXPECT_EQ(p.nodes[2].id, 3);
    }
    for (std::size_t copy : {2u, 4u}) EXPECT_EQ(model().profiles[copy].nodes[1].kom, "nowy komentarz");
    // The autosave file is where they came from.
    EXPECT_TRUE(FileExists(autosave_path()));
}

TEST_F(InsertProfile, CopiedSumpsAreBoundToTheCopiesAndOthersStayBehind) {
    profiles({"p1", "p2"});
    set_sumps({
        sump("p1-1", links({"1|1"})),         // a node of p1
        sump("p2-2", links({"2|2"})),         // a node of p2, not copied
        sump("p1-3", links({"1|3", "2|3"})),  // shared by p1 and p2
        sump("p1-2", links({"2|2"})),         // named after p1's node, linked to p2 only
        sump("", links({"1|2"})),             // no node name
    });

    insert([&](Ttwstaw_tab& d) {
        user::click(d.rb_InsertFromCurrentFile);
        user::set_value(d.se_Quantity, 2);
    });
    EXPECT_EQ(names(), (strings{"p1", "p1", "p1", "p2"}));
    EXPECT_EQ(ids(), (std::vector<uint16_t>{1, 3, 4, 2}));
    EXPECT_EQ(sump_list(), (strings{"p1-1 1|1", "p2-2 2|2", "p1-3 1|3 2|3", "p1-2 2|2", " 1|2", "p1-1 3|1", "p1-3 3|3",
                                    "p1-1 4|1", "p1-3 4|3"}));
    EXPECT_EQ(model().project.sumps[5].diameter, 1000);
}

TEST_F(InsertProfile, TheSumpOfALateNodeOfALongProfileIsCopiedToo) {
    // 400 node names of 12 characters: their list passes 2047 characters
    // long before the last node.
    profiles({"kanał-główny"_cp}, 400);
    add_sump(sump("kanał-główny-400"_cp, links({"1|400"})));
    insert([](Ttwstaw_tab& d) { user::click(d.rb_InsertFromCurrentFile); });
    EXPECT_EQ(sump_list(), (strings{"kanał-główny-400 1|400"_cp, "kanał-główny-400 2|400"_cp}));
}

TEST_F(InsertProfile, ProfilesOfAnotherFileGetNewIdsAndTheirSumpsFollowThem) {
    // The other file: "Q1" (id 2) and "Q2" (id 7), a sump on each.
    profiles({"Q1", "Q2"});
    model().profiles[1].idp = 7;
    set_sumps({sump("Q1-2", links({"2|2"})), sump("Q2-1", links({"7|1"}))});
    model().profiles[0].idp = 2;
    const std::string other = save_as_file("inny projekt.hlv");

    // Here "p2" holds the id 2.
    profiles({"p1", "p2"}, 1);
    clear_sumps();
    ui().choose_file(other);
    strings listed;
    insert([&](Ttwstaw_tab& d) {
        user::click(d.rb_InsertFromFile);
        EXPECT_EQ(d.st_FileName->Caption(), "inny projekt.hlv");
        for (int i = 0; i < d.lb_odcinki->Items().Count(); ++i) listed.push_back(d.lb_odcinki->Items()[i]);
        select(d, {0});
    });
    ASSERT_EQ(ui().file_dialogs.size(), 1u);
    EXPECT_EQ(ui().file_dialogs[0].file_name, "");
    EXPECT_EQ(listed, (strings{"Q1", "Q2"}));
    EXPECT_EQ(names(), (strings{"p1", "Q1", "p2"}));
    EXPECT_EQ(ids(), (std::vector<uint16_t>{1, 3, 2}));
    ASSERT_EQ(model().profiles[1].nodes.size(), 3u);
    EXPECT_EQ(model().profiles[1].nodes[1].wez, "Q1-2");
    EXPECT_EQ(sump_list(), (strings{"Q1-2 3|2"}));
}

// A node without an id (an empty cell, or 0: bound to no node) or with the
// id of a node before it gets a fresh one, in the open command and in the
// insertion alike: past every id of the profile's nodes and of what is
// bound in it. The first node with an id keeps it, so what the file binds
// to that id (a casing, a tank) stays with that node alone, and what it
// binds to an id no node has (an additional ordinate) binds to none.
TEST_F(InsertProfile, NodesWithoutAnIdOrWithAnIdTakenGetFreshOnesInTheOpenAndTheInsertion) {
    profiles({"Q"}, 5);
    odcinek& q = model().profiles[0];
    oslonowa casing;
    casing.node_id = 7;
    casing.length = 5;
    q.casings.push_back(casing);
    mat_osadnik tank;
    tank.adds.node_id = 7;
    tank.main.name = "osadnik";
    q.tanks.push_back(tank);
    rzedne_npm ordinate;
    ordinate.node_id = 8;
    ordinate.ordinate = value_pair(100);
    q.ordinates.push_back(ordinate);
    const std::string path = save_as_file("powtorzone.hlv");
    std::string text = read_file(path);
    const std::string a(1, item_separator);
    const std::string written = "\r\nid=1" + a + "2" + a + "3" + a + "4" + a + "5" + a + "\r\n";
    const std::size_t at = text.find(written);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, written.size(), "\r\nid=7" + a + a + "7" + a + "3" + a + "0" + a + "\r\n");
    write_file(path, text);
    // 7 kept; the empty cell past 8, the largest id bound in the profile:
    // 9; the second 7: 10; 3 kept; 0: 11.
    const std::vector<uint16_t> fresh{7, 9, 10, 3, 11};
    auto node_ids = [](const odcinek& p) {
        std::vector<uint16_t> out;
        for (const wezel& w : p.nodes) out.push_back(w.id);
        return out;
    };
    // The indexes of the nodes that carry the id.
    auto nodes_with = [](const odcinek& p, uint16_t id) {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < p.nodes.size(); ++i)
            if (p.nodes[i].id == id) out.push_back(i);
        return out;
    };
    auto bound_as_in_the_file = [&](const odcinek& p) {
        EXPECT_EQ(node_ids(p), fresh);
        ASSERT_EQ(p.casings.size(), 1u);
        ASSERT_EQ(p.tanks.size(), 1u);
        ASSERT_EQ(p.ordinates.size(), 1u);
        EXPECT_EQ(nodes_with(p, p.casings[0].node_id), std::vector<std::size_t>{0});
        EXPECT_EQ(nodes_with(p, p.tanks[0].adds.node_id), std::vector<std::size_t>{0});
        EXPECT_TRUE(nodes_with(p, p.ordinates[0].node_id).empty());
    };

    Form1->otworz(path, false);
    ASSERT_EQ(names(), (strings{"Q"}));
    bound_as_in_the_file(model().profiles[0]);

    profiles({"p1"}, 1);
    ui().choose_file(path);
    insert([](Ttwstaw_tab& d) {
        user::click(d.rb_InsertFromFile);
        user::set_value(d.se_Quantity, 2);
    });
    ASSERT_EQ(names(), (strings{"p1", "Q", "Q"}));
    for (const std::size_t copy : {1u, 2u}) {
        SCOPED_TRACE(copy);
        bound_as_in_the_file(model().profiles[copy]);
    }
}

TEST_F(InsertProfile, CtrlAAndADoubleClickSetTheSelectionAndTheName) {
    profiles({"A", "B", "C"}, 1);
    insert([](Ttwstaw_tab& d) {
        user::click(d.rb_InsertFromCurrentFile);
        user::focus(d.lb_odcinki);
        user::key('A', ssCtrl);
        EXPECT_EQ(d.lb_odcinki->SelCount(), 3);
        user::choose(d.lb_odcinki, 1, ssCtrl);  // B off again
        user::choose(d.lb_odcinki, 1, ssCtrl);  // and on: the list's current entry
        user::double_click(d.lb_odcinki);
        EXPECT_EQ(d.e_tab_nazwa->Text(), "B");
    });
    EXPECT_EQ(names(), (strings{"A", "B", "B", "B", "B", "C"}));
    EXPECT_EQ(model().profiles[3].nodes[0].wez, "C-1");
}

TEST_F(InsertProfile, ASourceWithNothingSelectedOrNoProfilesMakesNothing) {
    profiles({"p1", "p2"}, 0);
    set_project_modified(false);
    insert([](Ttwstaw_tab& d) {
        user::click(d.rb_InsertFromCurrentFile);
        select(d, {});
        user::set_value(d.se_Quantity, 4);
    });
    EXPECT_EQ(names(), (strings{"p1", "p2"}));
    EXPECT_FALSE(model().project_modified);

    // A file of another kind lists nothing and inserts nothing.
    const std::string notes = home.file("notatki.doc");
    write_file(notes, "[p0]\r\nnazwa=x\r\n");
    ui().choose_file(notes);
    insert([](Ttwstaw_tab& d) {
        user::click(d.rb_InsertFromFile);
        EXPECT_EQ(d.lb_odcinki->Items().Count(), 0);
    });
    EXPECT_EQ(names(), (strings{"p1", "p2"}));

    // The file dialog cancelled leaves no source: empty profiles then.
    ui().cancel_file_dialog();
    insert([](Ttwstaw_tab& d) {
        user::click(d.rb_InsertFromFile);
        EXPECT_FALSE(d.rb_InsertFromFile->Checked());
    });
    EXPECT_EQ(names(), (strings{"p1", "profil1", "p2"}));
}

TEST_F(InsertProfile, ADamagedSourceIsRefusedWithNothingMade) {
    profiles({"p1"}, 0);
    const std::string bad = home.file("zly.hlv");
    write_file(bad, "[p0]\r\nnazwa=Z\r\nwiersze=-4\r\n");
    ui().choose_file(bad);
    insert([](Ttwstaw_tab& d) {
        user::click(d.rb_InsertFromFile);
        EXPECT_EQ(d.lb_odcinki->Items().Count(), 1);
    });
    EXPECT_EQ(names(), (strings{"p1"}));
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text.rfind("Uszkodzony plik: \r" + bad + "\r", 0), 0u);
}

TEST_F(InsertProfile, CellsThatDoNotConvertAreReadAs0WithOneWarning) {
    profiles({"p1"}, 0);
    const std::string file = home.file("komorki.hlv");
    write_file(file,
               "[p0]\r\nnazwa=Z\r\nwiersze=4\r\nodl=0\xA4"
               "1x\xA4"
               "20\xA4\r\n");
    ui().choose_file(file);
    insert([](Ttwstaw_tab& d) {
        user::click(d.rb_InsertFromFile);
        user::set_value(d.se_Quantity, 2);
    });
    EXPECT_EQ(names(), (strings{"p1", "Z", "Z"}));
    ASSERT_EQ(model().profiles[1].nodes.size(), 2u);
    EXPECT_DOUBLE_EQ(model().profiles[2].nodes[1].odl, 0.0);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_NE(ui().boxes[0].text.find("\" 1x \""), std::string::npos);
    EXPECT_NE(ui().boxes[0].text.find("Takich wartości w pliku: 1;"_cp), std::string::npos);
    EXPECT_EQ(ui().boxes[0].icon(), static_cast<unsigned>(MB_ICONWARNING));
}

TEST_F(InsertProfile, ALegacyTextBringsItsNodesInANewProfile) {
    profiles({"p1"});
    std::string text;
    for (int n = 0; n < 2; ++n) {
        const std::vector<std::string> cells = {
            "100.5", "98", "", "10", "1", "PVC", "200", std::to_string(10 * n), "", "", "S" + std::to_string(n + 1)};
        for (int c = 0; c < 10; ++c) text += cells[static_cast<std::size_t>(c)] + "\r\n";
    }
    text += "$$$\r\n";
    const std::string legacy = home.file("stary.txt");
    write_file(legacy, text);
    ui().choose_file(legacy);
    insert([](Ttwstaw_tab& d) {
        user::click(d.rb_InsertFromFile);
        ASSERT_EQ(d.lb_odcinki->Items().Count(), 1);
        EXPECT_EQ(d.lb_odcinki->Items()[0], "odcinek1");
        user::set_text(d.e_tab_nazwa, "stary");
    });
    EXPECT_EQ(names(), (strings{"p1", "stary"}));
    ASSERT_EQ(model().profiles[1].nodes.size(), 2u);
    EXPECT_DOUBLE_EQ(model().profiles[1].nodes[1].odl, 10.0);
    EXPECT_EQ(model().profiles[1].nodes[0].mat, "PVC");
    // The profile that was current keeps its nodes.
    EXPECT_EQ(model().profiles[0].nodes.size(), 3u);
    EXPECT_EQ(model().profiles[0].nodes[0].wez, "p1-1");
}

TEST_F(InsertProfile, TheInsertionStopsAt250ProfilesWithOneNote) {
    strings many;
    for (int i = 1; i <= 249; ++i) many.push_back("p" + std::to_string(i));
    profiles(many, 0);
    user::choose_tab(Form1->tab_profile, 248);
    insert([](Ttwstaw_tab& d) { user::set_value(d.se_Quantity, 3); });
    EXPECT_EQ(model().profiles.size(), 250u);
    EXPECT_EQ(Form1->tab_profile->TabCount(), 250);
    EXPECT_EQ(model().profiles[249].nazwa, "profil1");
    EXPECT_EQ(model().current_profile, 249);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text,
              "Nie można dodać nowego profilu.\r\nMaksymalna ilość profili została osiągnięta [250]."_cp);

    // Copies stop at the same place, whatever the count and the selection.
    model().profiles.resize(248);
    Form1->tabs_odswiez(0);
    ui().boxes.clear();
    insert([](Ttwstaw_tab& d) {
        user::click(d.rb_InsertFromCurrentFile);
        select(d, {0, 1, 2});
        user::set_value(d.se_Quantity, 200);
    });
    EXPECT_EQ(names()[0], "p1");
    EXPECT_EQ(names()[1], "p1");
    EXPECT_EQ(names()[2], "p2");
    EXPECT_EQ(model().profiles.size(), 250u);
    EXPECT_EQ(ui().boxes.size(), 1u);
}

TEST_F(InsertProfile, APlaceBeforeTheFirstProfileIsCountedIn16Bits) {
    // "Before the current profile" of the first one asks for the place
    // after 65535.
    profiles({"a", "b"}, 0);
    EXPECT_EQ(prof_kreator(65535, "new", false, false), 0);
    EXPECT_EQ(names(), (strings{"new", "a", "b"}));
    EXPECT_EQ(ids(), (std::vector<uint16_t>{3, 1, 2}));
}

}  // namespace insertprofile_test
