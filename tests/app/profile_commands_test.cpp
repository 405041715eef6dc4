// The main window's profile commands: the tab strip, its popup menu and the
// "Profil" menu, run as a user runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/rys1.h"
#include "forms/search.h"
#include "forms/wstaw_tab.h"
#include "model/records.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/input.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"
#include "support/sump_edits.h"

namespace {

// Each test drives the main window Form1 through its tab strip, its popup menu and its profile
// commands, then reads the results back from the model's profiles.
class ProfileWindow : public ProgramTest {
protected:
    // keep_entered_values runs before every test body of this fixture, so each test starts with it
    // in effect.
    ProfileWindow() { keep_entered_values(); }

    // Every value kept.
    static void make_profiles(const std::string& types) { ::make_profiles(types, 3); }

    // Reads the captions in tab order, so tests check what the strip shows (for example "[+] p1")
    // and not only what the model holds.
    static std::vector<std::string> captions() {
        std::vector<std::string> out;
        for (int i = 0; i < Form1->tab_profile->TabCount(); ++i) out.push_back(Form1->tab_profile->Tab(i).Text);
        return out;
    }
    // Profile names in model order; compared with captions(), this shows whether the model and the
    // strip agree after a command.
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const odcinek& p : model().profiles) out.push_back(p.nazwa);
        return out;
    }
    // Each profile's rysuj flag in model order: the flag that the caption prefix "[+]" or "[-]"
    // reflects.
    static std::vector<bool> included() {
        std::vector<bool> out;
        for (const odcinek& p : model().profiles) out.push_back(p.rysuj);
        return out;
    }

    // Opens the tab strip's popup menu and picks the item of that caption.
    void pick(const std::string& caption) {
        // The caption is handed to the scripted UI before Popup opens the menu, so the popup finds
        // its choice when it runs.
        ui().pick_from_popup(caption);
        Form1->pm_tabs->Popup(0, 0);
    }
};

// 249 profiles still allow a new one; at 250, the limit named in the message, the command refuses.
TEST_F(ProfileWindow, TheNewProfileCommandOpensTheInsertDialogBelow250Profiles) {
    struct Case {
        std::size_t profiles;
        bool opens;
    };
    // Each case rebuilds the list from default odcinek values and clears the recorded boxes and
    // modal forms, so each case's checks see only its own command.
    for (const Case c : {Case{249, true}, Case{250, false}}) {
        model().profiles.assign(c.profiles, odcinek{});
        ui().boxes.clear();
        ui().modal_forms.clear();
        std::string caption;
        int mode = -1;
        // A dialog handler is registered only when the dialog should open; in the refusal case,
        // modal_forms must stay empty.
        if (c.opens)
            ui().on_modal("Ttwstaw_tab", [&](TForm& f) {
                // The caption and the name label's Tag are read while the dialog is shown: Tag 1
                // marks the insert mode and Tag 0 the rename mode (checked in the handler further
                // down).
                caption = f.Caption();
                mode = twstaw_tab->l_ProfileName->Tag;
                user::click(twstaw_tab->sb_ok);
            });
        choose_profile_command(Form1->a_ProfileNew);
        if (c.opens) {
            EXPECT_EQ(caption, "Wstaw profil");
            EXPECT_EQ(mode, 1);
            EXPECT_TRUE(ui().boxes.empty());
            // The dialog's OK made one profile after the first.
            ASSERT_EQ(model().profiles.size(), c.profiles + 1);
            EXPECT_EQ(model().profiles[1].nazwa, "profil1");
        } else {
            EXPECT_TRUE(ui().modal_forms.empty());
            // The refusal is one OK-only box, and the count stays at 250.
            ASSERT_EQ(ui().boxes.size(), 1u);
            EXPECT_EQ(ui().boxes[0].text,
                      "Nie można dodać nowego profilu.\r\nMaksymalna ilość profili została osiągnięta [250]."_cp);
            EXPECT_EQ(ui().boxes[0].buttons(), static_cast<unsigned>(MB_OK));
            EXPECT_EQ(model().profiles.size(), c.profiles);
        }
    }

    // Renaming opens the same dialog in its other mode, whatever the count.
    std::string caption;
    // The rename handler checks Tag 0 while the dialog is open, types the new name and confirms.
    ui().on_modal("Ttwstaw_tab", [&](TForm& f) {
        caption = f.Caption();
        EXPECT_EQ(twstaw_tab->l_ProfileName->Tag, 0);
        user::set_text(twstaw_tab->e_tab_nazwa, "nowa nazwa");
        user::click(twstaw_tab->sb_ok);
    });
    // This runs with the 250 profiles left by the loop's last case, so the limit does not stop
    // renaming.
    choose_profile_command(Form1->a_ProfileRename);
    EXPECT_EQ(caption, "Zmień nazwę"_cp);
    EXPECT_EQ(model().profiles.at(model().current_profile).nazwa, "nowa nazwa");
}

TEST_F(ProfileWindow, DeletingAProfileAsksKeepsOneAndSelectsTheTabThatTakesItsPlace) {
    // Builds three profiles, one per type letter, named p1, p2 and p3.
    make_profiles("iii");
    // Delete acts on the current profile, so selecting tab 2 aims it at p3.
    user::choose_tab(Form1->tab_profile, 2);
    EXPECT_EQ(model().current_profile, 2);

    // No keeps everything.
    ui().answer(IDNO);
    // The answer is queued before the command asks; the question quotes the profile's name.
    choose_profile_command(Form1->a_ProfileDelete);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Czy na pewno usunąć profil: \r\n\"p3\"?"_cp);
    EXPECT_EQ(names(), (std::vector<std::string>{"p1", "p2", "p3"}));

    // Yes deletes the selected last profile; the new last tab is selected.
    ui().answer(IDYES);
    // Deleting the last of three profiles leaves index 1 as the last one, and both the tab strip
    // and current_profile move to it.
    choose_profile_command(Form1->a_ProfileDelete);
    EXPECT_EQ(names(), (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(captions(), (std::vector<std::string>{"[+] p1", "[+] p2"}));
    EXPECT_EQ(Form1->tab_profile->TabIndex(), 1);
    EXPECT_EQ(model().current_profile, 1);

    ui().answer(IDYES);
    choose_profile_command(Form1->a_ProfileDelete);
    EXPECT_EQ(captions(), (std::vector<std::string>{"[+] p1"}));

    // The only profile stays, with the refusal and no question.
    ui().boxes.clear();
    // With one profile left, no answer is queued: the command only shows the refusal and asks
    // nothing.
    choose_profile_command(Form1->a_ProfileDelete);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text,
              "Projekt musi zawierać przynajmniej jeden profil.\r\nWybrany profil nie zostanie usunięty."_cp);
    EXPECT_EQ(names(), (std::vector<std::string>{"p1"}));
}

TEST_F(ProfileWindow, TabCaptionsShowInclusionAndTheMainMark) {
    struct Case {
        bool included;
        bool main;
        const char* caption;
    };
    // Plain brackets show inclusion only; doubled brackets also mark the main profile.
    const Case cases[] = {
        {true, false, "[+] profil3"},
        {false, false, "[-] profil3"},
        {true, true, "[[+]] profil3"},
        {false, true, "[[-]] profil3"},
    };
    for (const Case& c : cases) {
        // Each case rebuilds both profiles so that no flag or mark carries over from the previous
        // case.
        model().profiles.clear();
        add_profile("profil1", 1);
        add_profile("profil3", 3);
        model().profiles[0].rysuj = true;
        model().profiles[1].rysuj = c.included;
        // main_profile holds the index of the main profile, with -1 for none; here 1 marks
        // "profil3".
        model().project.main_profile = c.main ? 1 : -1;
        // Rebuilds the tab strip from the model, so the captions reflect the flags just set.
        Form1->tabs_odswiez(0);
        EXPECT_EQ(captions(), (std::vector<std::string>{"[+] profil1", c.caption})) << c.caption;
    }
}

TEST_F(ProfileWindow, TheMainMarkGoesToTheSelectedTabAndOffAgain) {
    make_profiles("iii");
    user::choose_tab(Form1->tab_profile, 1);
    // Marking tab 1 sets main_profile to 1 and doubles the brackets of "p2" only.
    choose_profile_command(Form1->a_ProfileMarkAsMain);
    EXPECT_EQ(model().project.main_profile, 1);
    EXPECT_EQ(captions(), (std::vector<std::string>{"[+] p1", "[[+]] p2", "[+] p3"}));

    user::choose_tab(Form1->tab_profile, 2);
    // The popup item does the same on another tab: the mark moves, and p2 goes back to plain
    // brackets.
    pick("Oznacz jako główny"_cp);
    EXPECT_EQ(model().project.main_profile, 2);
    EXPECT_EQ(captions(), (std::vector<std::string>{"[+] p1", "[+] p2", "[[+]] p3"}));

    // Picking the item again on the main profile clears the mark, and main_profile returns to -1.
    pick("Oznacz jako główny"_cp);
    EXPECT_EQ(model().project.main_profile, -1);
    EXPECT_EQ(captions(), (std::vector<std::string>{"[+] p1", "[+] p2", "[+] p3"}));
}

TEST_F(ProfileWindow, TheInclusionCommandsOfThePopupChooseTheProfilesDrawn) {
    struct Case {
        const char* item;
        std::vector<bool> included;
    };
    // The second profile is a sewer ("d", shown as "kanalizacja"), as is the fourth.
    const Case cases[] = {
        {"Bieżący profil (włącz/wyłącz)"_cp, {true, false, false, true}},
        {"Tylko bieżący profil"_cp, {false, true, false, false}},
        {"Tylko profile typu: kanalizacja", {false, true, false, true}},
        {"Wszystkie profile oprócz bieżącego"_cp, {true, false, true, true}},
        {"Wszystkie profile", {true, true, true, true}},
    };
    // Profiles 1 and 3 are of type "d", and tab 1 makes profile 1 the current one.
    make_profiles("wdkd");
    user::choose_tab(Form1->tab_profile, 1);
    for (const Case& c : cases) {
        // Profile 2 is excluded again before every pick, so each result shows whether a command
        // touches it. For example, with {true, true, false, true}, toggling the current profile 1
        // gives {true, false, false, true}.
        model().profiles[2].rysuj = false;
        pick(c.item);
        EXPECT_EQ(included(), c.included) << c.item;
        // The strip is refreshed after each command: the first three characters of each caption
        // match the profile's flag.
        for (std::size_t i = 0; i < c.included.size(); ++i)
            EXPECT_EQ(captions()[i].substr(0, 3), c.included[i] ? "[+]" : "[-]") << c.item;
    }
    // The current profile's inclusion toggles off and on again.
    pick("Bieżący profil (włącz/wyłącz)"_cp);
    // After "Wszystkie profile" every profile is included, so the toggle turns the current profile
    // off and then on again.
    EXPECT_FALSE(model().profiles[1].rysuj);
    pick("Bieżący profil (włącz/wyłącz)"_cp);
    EXPECT_TRUE(model().profiles[1].rysuj);
}

TEST_F(ProfileWindow, MenusEnableTheCommandsThatApplyToTheCurrentProfile) {
    // A single profile without crossings can be neither marked as main nor split, and no crossings
    // can be imported.
    model().profiles.clear();
    add_profile("p1", 1);
    model().profiles[0].rysuj = true;
    Form1->tabs_odswiez(0);
    // The menu is opened again after each change to the model, and the enabled states are read
    // only after it is opened.
    user::choose_menu(Form1->mi_Profile);
    EXPECT_FALSE(Form1->a_ProfileMarkAsMain->Enabled());
    EXPECT_FALSE(Form1->a_ProfileSplit->Enabled());
    EXPECT_FALSE(Form1->mi_ImportCrossingsFromDxfFile->Enabled());

    // A single profile with a crossing has something to import crossings into.
    model().profiles[0].crossings.emplace_back();
    user::choose_menu(Form1->mi_Profile);
    EXPECT_TRUE(Form1->mi_ImportCrossingsFromDxfFile->Enabled());

    // The second profile, of type 'g', is made main and selected, which enables the mark (checked)
    // and the split.
    add_profile("p2", 2, {0, 10});
    model().profiles[1].networktype = 'g';
    model().project.main_profile = 1;
    Form1->tabs_odswiez(1);
    user::choose_menu(Form1->mi_Profile);
    EXPECT_TRUE(Form1->a_ProfileMarkAsMain->Enabled());
    EXPECT_TRUE(Form1->a_ProfileMarkAsMain->Checked());
    EXPECT_TRUE(Form1->a_ProfileSplit->Enabled());

    // Excluding the current profile unchecks the submenu's Draw item. The same-type item names the
    // current type, 'g', as "gazociąg".
    model().profiles[1].rysuj = false;
    ui().pick_from_popup("Uwzględnij"_cp);  // the submenu: opening it runs nothing
    Form1->pm_tabs->Popup(0, 0);
    EXPECT_FALSE(Form1->mi_Draw->Checked());
    EXPECT_EQ(Form1->mi_OnlyTheSameType->Caption(), "Tylko profile typu: gazociąg"_cp);
    EXPECT_TRUE(Form1->a_ProfileMarkAsMain->Checked());

    // On tab 0 the profile is included but not main, and the same-type item names its type as
    // "inny".
    user::choose_tab(Form1->tab_profile, 0);
    ui().pick_from_popup("Uwzględnij"_cp);  // the submenu: opening it runs nothing
    Form1->pm_tabs->Popup(0, 0);
    EXPECT_TRUE(Form1->mi_Draw->Checked());
    EXPECT_FALSE(Form1->a_ProfileMarkAsMain->Checked());
    EXPECT_EQ(Form1->mi_OnlyTheSameType->Caption(), "Tylko profile typu: inny");
}

TEST_F(ProfileWindow, ChoosingATabLoadsItsProfileIntoThePanelWithoutRecalculating) {
    make_profiles("ii");
    odcinek& second = model().profiles[1];
    // Each stored value maps to a control: stala 1 to item 1, stala_odleglosci 1 to item 1, rzedna
    // 2 to item 2, pl2r_wart false to right-to-left, poziom_wart 95.5 to "95.50", and 'k' to
    // network item 1.
    second.stala = 1;
    second.stala_odleglosci = 1;
    second.rzedna = 2;
    second.pl2r_wart = false;
    second.poziom = true;
    second.poziom_wart = 95.5;
    second.networktype = 'k';
    model().profiles[0].pl2r_wart = true;
    // Each counted handler replaces the control's OnClick for the rest of the test, so any call
    // made during loading would raise the count.
    int clicks = 0;
    for (TRadioGroup* g : {Form1->rg_ManuallyValue, Form1->rg_ManuallyValueDistance, Form1->rg_PipeOrdinateMode})
        g->OnClick = [&clicks](TObject*) { ++clicks; };
    Form1->cb_PipellTerrain->OnClick = [&clicks](TObject*) { ++clicks; };
    Form1->rb_FlowDirectionLR->OnClick = [&clicks](TObject*) { ++clicks; };
    Form1->rb_FlowDirectionRL->OnClick = [&clicks](TObject*) { ++clicks; };

    user::choose_tab(Form1->tab_profile, 1);
    EXPECT_EQ(model().current_profile, 1);
    EXPECT_EQ(Form1->rg_ManuallyValue->ItemIndex(), 1);
    EXPECT_EQ(Form1->rg_ManuallyValueDistance->ItemIndex(), 1);
    EXPECT_EQ(Form1->rg_PipeOrdinateMode->ItemIndex(), 2);
    // Pipe reference item 2 enables the terrain-from-depth box; item 0, shown for the first
    // profile, disables it.
    EXPECT_TRUE(Form1->cb_CalculateTerrainFromDepth->Enabled());
    EXPECT_TRUE(Form1->rb_FlowDirectionRL->Checked());
    EXPECT_TRUE(Form1->cb_CompareLevel->Checked());
    EXPECT_EQ(Form1->e_CompareLevel->Text(), "95.50");
    EXPECT_EQ(Form1->cb_NetworkType->ItemIndex(), 1);

    user::choose_tab(Form1->tab_profile, 0);
    EXPECT_EQ(Form1->rg_ManuallyValue->ItemIndex(), 3);
    EXPECT_EQ(Form1->rg_ManuallyValueDistance->ItemIndex(), 0);
    EXPECT_EQ(Form1->rg_PipeOrdinateMode->ItemIndex(), 0);
    EXPECT_FALSE(Form1->cb_CalculateTerrainFromDepth->Enabled());
    EXPECT_TRUE(Form1->rb_FlowDirectionLR->Checked());
    // Loading both profiles set all six controls without calling any of the counted handlers.
    EXPECT_EQ(clicks, 0);
    // The handlers are back for the user's clicks.
    user::choose(Form1->rg_PipeOrdinateMode, 1);
    // A user's choice does reach the handler.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ProfileWindow, JoiningShowsTheTargetAtItsPlaceAfterTheSourceIsGone) {
    make_profiles("iii");
    // Profiles 0 and 2 get two nodes each, and profile 1 keeps none.
    for (uint16_t p : {0, 2}) {
        model().profiles[p].nodes = {node_at(1, 0), node_at(2, 10)};
        model().profiles[p].nodes[0].dlug = 10;
    }
    // The first profile is joined onto the third.
    int tag = -1;
    // The handler records the dialog's Tag, picks the target by selecting tab 2 while the dialog
    // is open, and closes it with OK.
    ui().on_modal("TtSearch", [&tag](TForm& f) {
        tag = f.Tag;
        Form1->tab_profile->SetTabIndex(2);
        f.SetModalResult(mrOk);
    });
    // The confirmation question is answered Yes in advance.
    ui().answer(IDYES);
    choose_profile_command(Form1->a_ProfileJoin);
    // Tag 1 opens the search for a join; Ctrl+F below opens it with Tag 0.
    EXPECT_EQ(tag, 1);
    // The source p1 is removed, so the target p3 moves to index 1 and holds 2 + 2 = 4 nodes.
    EXPECT_EQ(names(), (std::vector<std::string>{"p2", "p3"}));
    EXPECT_EQ(model().profiles[1].nodes.size(), 4u);
    EXPECT_EQ(Form1->tab_profile->TabIndex(), 1);
    EXPECT_EQ(model().current_profile, 1);
    // The node table shows the joined profile: 4 nodes plus 2 further rows make 6.
    EXPECT_EQ(Form1->sg1->RowCount(), 6);

    // A search closed without choosing joins nothing.
    ui().on_modal("TtSearch", [](TForm&) {});
    // This handler sets no modal result and no answer is queued, so the join stops after the
    // search.
    choose_profile_command(Form1->a_ProfileJoin);
    EXPECT_EQ(names(), (std::vector<std::string>{"p2", "p3"}));

    // The node search itself lists profiles and nodes.
    ui().on_modal("TtSearch", [&tag](TForm& f) { tag = f.Tag; });
    // Ctrl+F opens the same search dialog with Tag 0.
    user::key('F', ssCtrl);
    EXPECT_EQ(tag, 0);
}

// Two storm drains that continue one another at K, each with the water
// taken at its nodes ("Flow from section"): A1 2 m3/h and K 1 m3/h (the
// first drain's end), K 3 m3/h (the second's start, taken along K - B2)
// and B2 4 m3/h. Joined as two profiles of a network, B2 gathers 2 + 1 + 3
// + 4 = 10 m3/h. The second appended to the first by Profile > Join is the
// same pipeline: K is one node taking 1 + 3 = 4 m3/h, the summed flows
// A1 2, K 2 + 4 = 6, B2 6 + 4 = 10 as before.
TEST_F(ProfileWindow, JoiningKeepsTheWaterTakenAtTheJointFromBothProfiles) {
    make_profiles("kk");
    const struct {
        const char* name;
        double flow;
    } typed[2][2] = {{{"A1", 2}, {"K", 1}}, {{"K", 3}, {"B2", 4}}};
    for (std::size_t p = 0; p < 2; ++p) {
        odcinek& profile = model().profiles[p];
        // Both profiles flow left to right, so the summed flows build up towards B2.
        profile.pl2r_wart = true;
        profile.nodes = {node_at(1, 0), node_at(2, 10)};
        profile.nodes[0].dlug = 10;
        for (std::size_t k = 0; k < 2; ++k) {
            profile.nodes[k].wez = typed[p][k].name;
            profile.nodes[k].flow = typed[p][k].flow;
        }
    }
    // Recomputes sflow across the network; this ASSERT fixes the starting total of 10 m3/h before
    // the join.
    Form1->flows_again();
    ASSERT_DOUBLE_EQ(model().profiles[1].nodes[1].sflow, 10);

    // The second profile is the source, and the search picks tab 0 as the target.
    user::choose_tab(Form1->tab_profile, 1);
    ui().on_modal("TtSearch", [](TForm& f) {
        Form1->tab_profile->SetTabIndex(0);
        f.SetModalResult(mrOk);
    });
    ui().answer(IDYES);
    choose_profile_command(Form1->a_ProfileJoin);
    // The two profiles become one with three nodes, because the shared node K is merged.
    ASSERT_EQ(model().profiles.size(), 1u);
    const node_list& joined = model().profiles[0].nodes;
    ASSERT_EQ(joined.size(), 3u);
    const double flows[] = {2, 4, 4}, summed[] = {2, 6, 10};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(joined[k].flow, flows[k]) << joined[k].wez;
        EXPECT_DOUBLE_EQ(joined[k].sflow, summed[k]) << joined[k].wez;
    }
}

TEST_F(ProfileWindow, SplittingDuplicatingAndReversingWorkOnTheSelectedProfile) {
    make_profiles("ii");
    // Four nodes with ids 1 to 4.
    model().profiles[1].nodes = {node_at(1, 0), node_at(2, 10), node_at(3, 20), node_at(4, 30)};
    user::choose_tab(Form1->tab_profile, 1);
    // Row 2 + 2 selects the node at index 2 (id 3). The split shares that node, so the first part
    // keeps ids 1 to 3 (three nodes) and the new profile gets ids 3 and 4 (two nodes).
    Form1->sg1->SetRow(2 + 2);
    choose_profile_command(Form1->a_ProfileSplit);
    EXPECT_EQ(captions().size(), 3u);
    EXPECT_EQ(model().profiles[1].nodes.size(), 3u);
    EXPECT_EQ(model().profiles[2].nodes.size(), 2u);

    // The second part of the split is "profil1"; the copy of the selected
    // profile follows it at once.
    EXPECT_EQ(names(), (std::vector<std::string>{"p1", "p2", "profil1"}));
    // The copy is inserted right after the selected profile as "profil2", which pushes "profil1"
    // to index 3; the selection stays on tab 1.
    pick("Powiel profil");
    EXPECT_EQ(names(), (std::vector<std::string>{"p1", "p2", "profil2", "profil1"}));
    EXPECT_EQ(captions()[2], "[+] profil2");
    EXPECT_EQ(model().profiles[2].nodes.size(), 3u);
    EXPECT_EQ(Form1->tab_profile->TabIndex(), 1);

    // The reversal acts on the current profile 1: ids 1, 2, 3 become 3, 2, 1.
    pick("Odwróć kolejność danych"_cp);
    const auto& reversed = model().profiles[1].nodes;
    EXPECT_EQ(reversed.front().id, 3);
    EXPECT_EQ(reversed.back().id, 1);
}

}  // namespace

namespace {

TEST_F(ProfileWindow, ChoosingATabRefreshesItsSumpsWhenTheFormulaColumnShowsSumpBottoms) {
    struct Case {
        const char* formula;
        const char* object;  // of the sump's node
        bool refreshed;
    };
    // A refresh needs both conditions: the formula names sump bottoms ("rzedna_dna" or
    // "rzedne_dna"), and the node's object is a sump in either case of the letter.
    const Case cases[] = {
        {"@_td_rzedna_dna", "sump", true},
        {"1+@_td_rzedne_dna", "Sump", true},
        {"@_td_rzedna", "sump", false},  // terrain ordinates: the sumps are left as they are
        {"", "sump", false},
        {"@_td_rzedna_dna", "inne", false},
    };
    for (const Case& c : cases) {
        // Each case clears the profiles and the sumps; the sump is tied to the second profile's
        // node by the name "S1".
        model().profiles.clear();
        clear_sumps();
        make_profiles("ii");
        odcinek& second = model().profiles[1];
        second.nodes = {node_at(1, 0), node_at(2, 10)};
        second.nodes[1].wez = "S1";
        second.nodes[1].obiekt = c.object;
        mat_studzienka sump;
        sump.adds.node_name = "S1";
        sump.height_ordinate = 98500;  // a refresh puts the bottom there
        // The bottom differs from the height ordinate, so a refresh shows as a changed value.
        sump.bottom = 97000;
        add_sump(sump);
        // The formula is a global setting and is cleared after the loop so that later tests do not
        // see it.
        settings().calc_column_formula = c.formula;

        user::choose_tab(Form1->tab_profile, 1);
        EXPECT_EQ(model().project.sumps[0].bottom, c.refreshed ? 98500 : 97000) << c.formula << " " << c.object;
    }
    settings().calc_column_formula.clear();
}

}  // namespace
