// The search dialog as a user drives it: Ctrl+F, typing, the keys of the
// search edit and of the result list, going to a profile or a node, the
// join's choice of a profile, and the open cost estimates while the
// estimate window shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "forms/kosztorys.h"
#include "forms/rys1.h"
#include "forms/search.h"
#include "model/columns.h"
#include "model/cost_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/input.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"

namespace search_test {

// A node with a name and a comment at a chainage.
wezel named(uint16_t id, double chainage, const std::string& name, const std::string& comment = {}) {
    wezel w = node_at(id, chainage);
    w.wez = name;
    w.kom = comment;
    return w;
}

class SearchDialog : public ProgramTest {
protected:
    SearchDialog() {
        keep_entered_values();
        prog->show_main_window();
        decimal_separator = '.';
        euro_rounding = true;
        model().profiles.clear();
    }

    // "K1": S1 (comment "start"), S2, a node without a name at 20 m, s2;
    // "W1": S2a, S5; "K2" without nodes.
    static void make_project() {
        odcinek k1;
        k1.nazwa = "K1";
        k1.idp = 1;
        k1.networktype = 'k';
        k1.nodes = {named(1, 0, "S1", "start"), named(2, 10, "S2"), named(3, 20, ""), named(4, 30, "s2")};
        // A node without data would be deleted; the chainages follow the
        // lengths.
        k1.nodes[2].ter = value_pair(100);
        for (wezel& w : k1.nodes) w.dlug = 10;
        odcinek w1;
        w1.nazwa = "W1";
        w1.idp = 2;
        w1.networktype = 'w';
        w1.nodes = {named(1, 0, "S2a"), named(2, 15, "S5")};
        odcinek k2;
        k2.nazwa = "K2";
        k2.idp = 3;
        k2.networktype = 'k';
        model().profiles = {k1, w1, k2};
        Form1->tabs_odswiez(0);
    }

    static std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (int i = 0; i < tSearch->l_Results->Items().Count(); ++i) out.push_back(tSearch->l_Results->Items()[i]);
        return out;
    }
    // The lines as the list draws them.
    static std::vector<std::string> drawn() {
        std::vector<std::string> out;
        RecordingCanvas canvas;
        TListBox* list = tSearch->l_Results;
        list->set_canvas(&canvas);
        for (int i = 0; i < list->Items().Count(); ++i) {
            canvas.ops.clear();
            tSearch->l_ResultsDrawItem(list, i, list->ItemRect(i),
                                       list->ItemIndex() == i ? TOwnerDrawState{odSelected} : TOwnerDrawState{0});
            for (const auto& op : canvas.ops)
                if (op.kind == "text") out.push_back(op.text);
        }
        list->set_canvas(nullptr);
        return out;
    }
    static std::string status() { return tSearch->sb->SimpleText(); }
    static int selected() { return tSearch->l_Results->ItemIndex(); }

    // Ctrl+F on the main window; `user` plays the dialog. The dialog's
    // result.
    TModalResult search(const std::function<void()>& user) {
        TModalResult result = mrNone;
        ui().on_modal("TtSearch", [&](TForm& f) {
            user();
            result = f.ModalResult();
        });
        user::key('F', ssCtrl);
        return result;
    }
    static void type(const std::string& text) { user::type(tSearch->e_Search, text); }
    // "Dołącz do profilu..." chosen from the "Profil" menu.
    static void join() {
        user::choose_menu(Form1->mi_Profile);
        for (int i = 0; i < Form1->mi_Profile->Count(); ++i)
            if (Form1->mi_Profile->Items(i)->Action() == Form1->a_ProfileJoin) {
                user::choose_menu(Form1->mi_Profile->Items(i));
                return;
            }
        FAIL() << "no item of the join";
    }
    static void clear_search() { user::set_text(tSearch->e_Search, ""); }
};

TEST_F(SearchDialog, AnEmptyTextListsTheProfilesAndATypedNameItsNodesUnderTheNodeLetter) {
    make_project();
    std::vector<std::string> empty_lines, empty_drawn, node_lines, node_drawn;
    bool go_enabled = true;
    search([&] {
        EXPECT_EQ(tSearch->Tag, 0);
        EXPECT_EQ(tSearch->ActiveControl(), tSearch->e_Search);
        empty_lines = lines();
        empty_drawn = drawn();
        EXPECT_EQ(selected(), 0);
        EXPECT_EQ(status(), "K1");
        type("S2");
        node_lines = lines();
        node_drawn = drawn();
        EXPECT_EQ(selected(), 0);
        EXPECT_TRUE(tSearch->b_GoTo->Enabled());
        // Nothing matches: the button is disabled, the status stays.
        type("x");
        EXPECT_TRUE(lines().empty());
        go_enabled = tSearch->b_GoTo->Enabled();
        EXPECT_EQ(status(), "K1");
        clear_search();
        // A chainage is a node's text when it has no name.
        type("20.00");
        EXPECT_EQ(lines(), std::vector<std::string>{"0|2=Odległość: 20.00 m"_cp});
        clear_search();
    });
    EXPECT_EQ(empty_lines, (std::vector<std::string>{"0|-1=K1", "1|-1=W1", "2|-1=K2"}));
    EXPECT_EQ(empty_drawn, (std::vector<std::string>{"[P] K1", "[P] W1", "[P] K2"}));
    // Every node whose text holds "S2", in profile and node order; "s2" is
    // another name.
    EXPECT_EQ(node_lines, (std::vector<std::string>{"0|1=S2 - ", "1|0=S2a - "}));
    EXPECT_EQ(node_drawn, (std::vector<std::string>{"[W] S2 - ", "[W] S2a - "}));
    EXPECT_FALSE(go_enabled);
}

TEST_F(SearchDialog, TheSearchIsCaseSensitiveAndLooksAtTheTextOnly) {
    make_project();
    struct Case {
        const char* typed;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"k1", {}},
        {"K1", {"0|-1=K1"}},
        {"s2", {"0|3=s2 - "}},
        {"start", {"0|0=S1 - start"}},
        // The keys are no part of the text.
        {"|", {}},
        {"=", {}},
        {"-1", {}},
        {"1", {"0|-1=K1", "0|0=S1 - start", "1|-1=W1"}},
        {" - ", {"0|0=S1 - start", "0|1=S2 - ", "0|3=s2 - ", "1|0=S2a - ", "1|1=S5 - "}},
    };
    search([&] {
        for (const Case& c : cases) {
            clear_search();
            type(c.typed);
            EXPECT_EQ(lines(), c.lines) << c.typed;
            EXPECT_EQ(tSearch->b_GoTo->Enabled(), !c.lines.empty()) << c.typed;
            EXPECT_EQ(selected(), c.lines.empty() ? -1 : 0) << c.typed;
        }
    });
}

TEST_F(SearchDialog, GoingToANodeSelectsItsProfileRowAndTheNameColumn) {
    make_project();
    const int name = model().position_of(column_kind::wez);
    ASSERT_LT(name, Form1->sg1->ColCount());
    // Each way of going: the button, a double click, Enter in the list and
    // Enter in the edit.
    const std::vector<std::function<void()>> ways = {
        [] { user::click(tSearch->b_GoTo); },
        [] { user::double_click(tSearch->l_Results); },
        [] {
            user::focus(tSearch->l_Results);
            user::key(VK_RETURN);
        },
        [] { user::key(VK_RETURN); },
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
        Form1->tab_profile->SetTabIndex(1);
        Form1->tab_profileChange(nullptr);
        ASSERT_EQ(model().current_profile, 1);
        const TModalResult result = search([&] {
            clear_search();
            type("s2");
            ways[i]();
        });
        EXPECT_EQ(result, mrOk) << i;
        EXPECT_EQ(Form1->tab_profile->TabIndex(), 0) << i;
        EXPECT_EQ(model().current_profile, 0) << i;
        EXPECT_EQ(Form1->sg1->Row(), 5) << i;
        EXPECT_EQ(Form1->sg1->Col(), name) << i;
        // The table shows the first profile's nodes.
        EXPECT_EQ(Form1->sg1->Cells(name, 5), "s2") << i;
    }

    // With the name in the side panel the table goes to its first column.
    std::vector<uint8_t> order(model().column_order.begin(), model().column_order.end());
    const auto it = std::find(order.begin(), order.end(), static_cast<uint8_t>(index_of(column_kind::wez)));
    ASSERT_NE(it, order.end());
    order.erase(it);
    const auto panel = std::find_if(order.begin(), order.end(), [](uint8_t v) { return v >= 100; });
    order.insert(panel, static_cast<uint8_t>(index_of(column_kind::wez) + 100));
    std::copy(order.begin(), order.end(), model().column_order.begin());
    Form1->przypisz_kolumny(false);
    Form1->tabs_odswiez(1);
    ASSERT_GE(model().position_of(column_kind::wez), Form1->sg1->ColCount());
    Form1->sg1->FocusCell(3, 2, true);
    search([] {
        clear_search();
        type("S1");
        user::key(VK_RETURN);
    });
    EXPECT_EQ(model().current_profile, 0);
    EXPECT_EQ(Form1->sg1->Row(), 2);
    EXPECT_EQ(Form1->sg1->Col(), 0);

    // Going to a profile selects its tab and leaves the row where it is.
    Form1->sg1->FocusCell(2, 4, true);
    search([] {
        clear_search();
        type("W1");
        user::key(VK_RETURN);
    });
    EXPECT_EQ(model().current_profile, 1);
    EXPECT_EQ(Form1->tab_profile->TabIndex(), 1);
    EXPECT_EQ(Form1->sg1->Col(), 2);
}

TEST_F(SearchDialog, TheEditsArrowsWalkTheResultsRoundAndItsOtherKeysActOnTheList) {
    make_project();
    struct Step {
        Word key;
        TShiftState shift;
        int selected;
        const char* status;
    };
    // " - " lists five nodes: K1's S1, S2, s2, W1's S2a, S5.
    const Step steps[] = {
        {VK_UP, 0, 4, "W1"},        {VK_DOWN, 0, 0, "K1"},       {VK_LEFT, 0, 1, "K1"},      {VK_RIGHT, 0, 0, "K1"},
        {VK_DOWN, ssCtrl, 4, "W1"}, {VK_RIGHT, ssCtrl, 0, "K1"}, {VK_LEFT, ssCtrl, 4, "W1"}, {VK_UP, ssCtrl, 0, "K1"},
        {VK_END, 0, 4, "W1"},       {VK_HOME, 0, 0, "K1"},       {VK_NEXT, 0, 0, "K1"},      {VK_DOWN, 0, 1, "K1"},
        {VK_DOWN, 0, 2, "K1"},      {VK_DOWN, 0, 3, "W1"},
    };
    const TModalResult result = search([&] {
        type(" - ");
        ASSERT_EQ(lines().size(), 5u);
        for (const Step& s : steps) {
            user::key(s.key, s.shift);
            EXPECT_EQ(selected(), s.selected) << s.key << " " << s.shift;
            EXPECT_EQ(status(), s.status) << s.key << " " << s.shift;
        }
        // The keys reach the edit too: its text is unchanged by them.
        EXPECT_EQ(tSearch->e_Search->Text(), " - ");
        EXPECT_TRUE(tSearch->Visible());
        // Escape closes the dialog from the edit.
        user::key(VK_ESCAPE);
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(model().current_profile, 0);

    // Escape in the list, after a selection, goes nowhere either.
    Form1->sg1->FocusCell(1, 3, true);
    EXPECT_EQ(search([] {
                  clear_search();
                  user::choose(tSearch->l_Results, 1);
                  EXPECT_EQ(status(), "W1");
                  user::key(VK_ESCAPE);
              }),
              mrCancel);
    EXPECT_EQ(model().current_profile, 0);
    EXPECT_EQ(Form1->sg1->Row(), 3);
}

TEST_F(SearchDialog, PageKeysScrollByAPageAndStopAtTheLastTopLine) {
    odcinek p;
    p.nazwa = "D";
    p.idp = 1;
    for (int i = 0; i < 40; ++i)
        p.nodes.push_back(named(static_cast<uint16_t>(i + 1), 10.0 * i, "n" + std::to_string(i + 1)));
    model().profiles = {p};
    Form1->tabs_odswiez(0);
    // 266 pixels of 18-pixel lines: a page of Round(14.8) - 1 = 14 lines,
    // 14 whole lines shown, so the top line goes no further than 40 - 14.
    ASSERT_EQ(tSearch->l_Results->Height(), 266);
    struct Step {
        Word key;
        int top;
    };
    const Step steps[] = {{VK_NEXT, 14}, {VK_NEXT, 26}, {VK_NEXT, 26}, {VK_PRIOR, 12}, {VK_PRIOR, 0}, {VK_PRIOR, 0}};
    search([&] {
        type("n");
        ASSERT_EQ(lines().size(), 40u);
        user::focus(tSearch->l_Results);
        for (const Step& s : steps) {
            user::key(s.key);
            EXPECT_EQ(tSearch->l_Results->TopIndex, s.top) << s.key;
            EXPECT_EQ(selected(), s.top) << s.key;
        }
        // End shows the last line at the bottom; Home the first at the top.
        user::key(VK_END);
        EXPECT_EQ(selected(), 39);
        EXPECT_EQ(tSearch->l_Results->TopIndex, 26);
        user::key(VK_PRIOR);
        EXPECT_EQ(selected(), 12);
        user::key(VK_HOME);
        EXPECT_EQ(selected(), 0);
        EXPECT_EQ(tSearch->l_Results->TopIndex, 0);
        // A new text starts at the top.
        user::key(VK_NEXT);
        user::set_text(tSearch->e_Search, "n1");
        EXPECT_EQ(tSearch->l_Results->TopIndex, 0);
        EXPECT_EQ(lines().size(), 11u);  // n1, n10 .. n19
        user::focus(tSearch->l_Results);
        user::key(VK_NEXT);
        EXPECT_EQ(selected(), 0);
    });
}

TEST_F(SearchDialog, TheTextIsKeptAndTheCandidatesRebuiltAtEachShowing) {
    make_project();
    search([] { type("S5"); });
    model().profiles[2].nodes = {named(1, 0, "S5b")};
    model().profiles[1].nodes[1].wez = "S6";
    std::vector<std::string> shown;
    search([&] {
        EXPECT_EQ(tSearch->e_Search->Text(), "S5");
        EXPECT_EQ(tSearch->e_Search->SelLength(), 2);
        shown = lines();
        // A character typed over the selected text replaces it.
        type("K");
        EXPECT_EQ(lines(), (std::vector<std::string>{"0|-1=K1", "2|-1=K2"}));
    });
    EXPECT_EQ(shown, std::vector<std::string>{"2|0=S5b - "});
}

TEST_F(SearchDialog, TheLettersComeFromTheMenusAndTheSelectedLineIsWhiteOnNavy) {
    make_project();
    Form1->mi_Profile->SetCaption("P&rofile");
    Form1->mi_Node->SetCaption("&Node");
    std::vector<RecordingCanvas::Op> ops;
    std::vector<std::string> texts;
    search([&] {
        type("S1");
        texts = drawn();
        RecordingCanvas canvas;
        TListBox* list = tSearch->l_Results;
        list->set_canvas(&canvas);
        tSearch->l_ResultsDrawItem(list, 0, TRect{0, 18, 200, 36}, TOwnerDrawState{odSelected | odFocused});
        tSearch->l_ResultsDrawItem(list, 1, TRect{0, 36, 200, 54}, 0);
        list->set_canvas(nullptr);
        ops = canvas.ops;
    });
    EXPECT_EQ(texts, (std::vector<std::string>{"[N] S1 - start"}));
    ASSERT_EQ(ops.size(), 2u);  // the second line is not in the list
    EXPECT_EQ(ops[0].kind, "fill");
    EXPECT_EQ(ops[0].args, (std::vector<int>{0, 18, 200, 36}));
    EXPECT_EQ(ops[0].brush.Color, TColor(0x800000));
    EXPECT_EQ(ops[1].kind, "text");
    EXPECT_EQ(ops[1].args[0], 3);
    EXPECT_EQ(ops[1].font.Color, clWhite);

    Form1->mi_Profile->SetCaption("&Profil");
    ops.clear();
    search([&] {
        clear_search();
        RecordingCanvas canvas;
        TListBox* list = tSearch->l_Results;
        list->set_canvas(&canvas);
        tSearch->l_ResultsDrawItem(list, 1, TRect{0, 18, 200, 36}, 0);
        list->set_canvas(nullptr);
        ops = canvas.ops;
    });
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].brush.Color, clWhite);
    EXPECT_EQ(ops[1].text, "[P] W1");
    EXPECT_EQ(ops[1].font.Color, clBlack);
}

TEST_F(SearchDialog, TheJoinListsProfilesOnlyAndItsChoiceOnlySelectsTheTab) {
    make_project();
    model().profiles[2].nodes = {named(1, 0, "S9"), named(2, 5, "S10")};
    Form1->tabs_odswiez(2);
    ASSERT_EQ(model().current_profile, 2);
    // The dialog on its own with tag 1: the tab is selected, the profile
    // stays current.
    tSearch->Tag = 1;
    std::vector<std::string> empty, typed;
    ui().on_modal("TtSearch", [&](TForm&) {
        clear_search();
        empty = lines();
        type("S");
        EXPECT_TRUE(lines().empty());
        clear_search();
        type("W");
        typed = lines();
        user::key(VK_RETURN);
    });
    EXPECT_EQ(tSearch->ShowModal(), mrOk);
    EXPECT_EQ(empty, (std::vector<std::string>{"0|-1=K1", "1|-1=W1", "2|-1=K2"}));
    EXPECT_EQ(typed, std::vector<std::string>{"1|-1=W1"});
    EXPECT_EQ(Form1->tab_profile->TabIndex(), 1);
    EXPECT_EQ(model().current_profile, 2);

    // Through "Dołącz do profilu...": K2 is joined onto the end of K1.
    Form1->tabs_odswiez(2);
    ui().on_modal("TtSearch", [&](TForm&) {
        EXPECT_EQ(tSearch->Tag, 1);
        clear_search();
        type("K1");
        user::click(tSearch->b_GoTo);
    });
    ui().answer(IDYES);
    join();
    ASSERT_EQ(model().profiles.size(), 2u);
    EXPECT_EQ(model().profiles[0].nazwa, "K1");
    ASSERT_EQ(model().profiles[0].nodes.size(), 6u);
    EXPECT_EQ(model().profiles[0].nodes[4].wez, "S9");
    EXPECT_EQ(model().current_profile, 0);
    EXPECT_EQ(Form1->tab_profile->TabIndex(), 0);

    // Ctrl+F afterwards lists nodes again.
    search([] {
        EXPECT_EQ(tSearch->Tag, 0);
        clear_search();
        type("S9");
        EXPECT_EQ(lines(), std::vector<std::string>{"0|4=S9 - "});
    });
}

TEST_F(SearchDialog, AJoinThatCannotBeMadeLeavesTheCurrentProfilesTabSelected) {
    make_project();
    Form1->tabs_odswiez(1);
    // K2 has no nodes: nothing is joined onto it.
    ui().on_modal("TtSearch", [&](TForm&) {
        clear_search();
        type("K2");
        user::key(VK_RETURN);
    });
    join();
    EXPECT_EQ(model().profiles.size(), 3u);
    EXPECT_EQ(model().current_profile, 1);
    EXPECT_EQ(Form1->tab_profile->TabIndex(), 1);
}

TEST_F(SearchDialog, WhileTheEstimateWindowShowsItListsTheOpenEstimatesAndGoesToOne) {
    make_project();
    auto& estimates = cost_data().estimates;
    estimates.resize(3);
    estimates[0].title.miejscowosc = "Kraków"_cp;
    estimates[1].title.miejscowosc = "Gdańsk"_cp;
    estimates[2].title.miejscowosc = "";
    TTab95Control* tabs = tKosztorys->tab_koss;
    tabs->Tabs.Clear();
    for (const char* caption : {"Sieć K1 *"_cp, "Sieć W1"_cp, "Przyłącze"_cp}) tabs->Tabs.Add(caption);
    tabs->SetTabIndex(0);
    std::vector<int> changes;
    tabs->OnChange = [&](TObject*) { changes.push_back(tabs->TabIndex()); };
    tKosztorys->mi_Calc->SetCaption("&Kosztorys");

    std::vector<std::string> all, typed, texts;
    std::string first_status;
    TModalResult result = mrNone;
    ui().on_modal("TtKosztorys", [&](TForm&) {
        ui().on_modal("TtSearch", [&](TForm& f) {
            all = lines();
            texts = drawn();
            first_status = status();
            clear_search();
            type("W1");
            typed = lines();
            user::key(VK_RETURN);
            result = f.ModalResult();
        });
        tSearch->ShowModal();
    });
    tKosztorys->ShowModal();
    EXPECT_EQ(all,
              (std::vector<std::string>{"0|-2=Sieć K1 Kraków"_cp, "1|-2=Sieć W1 Gdańsk"_cp, "2|-2=Przyłącze "_cp}));
    EXPECT_EQ(texts, (std::vector<std::string>{"[K] Sieć K1 Kraków"_cp, "[K] Sieć W1 Gdańsk"_cp, "[K] Przyłącze "_cp}));
    EXPECT_EQ(first_status, "Sieć K1"_cp);
    EXPECT_EQ(typed, std::vector<std::string>{"1|-2=Sieć W1 Gdańsk"_cp});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_EQ(model().current_profile, 0);

    // The estimate window closed: profiles again.
    search([&] {
        clear_search();
        EXPECT_EQ(lines(), (std::vector<std::string>{"0|-1=K1", "1|-1=W1", "2|-1=K2"}));
    });
}

TEST_F(SearchDialog, TheSearchTakesTheMainWindowsStayOnTopStyle) {
    make_project();
    TFormStyle style = TFormStyle::fsNormal;
    Form1->SetFormStyle(TFormStyle::fsStayOnTop);
    search([&] { style = tSearch->FormStyle(); });
    EXPECT_EQ(style, TFormStyle::fsStayOnTop);
    Form1->SetFormStyle(TFormStyle::fsNormal);
    search([&] { style = tSearch->FormStyle(); });
    EXPECT_EQ(style, TFormStyle::fsNormal);
}

}  // namespace search_test
