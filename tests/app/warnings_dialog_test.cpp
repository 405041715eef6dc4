// The warnings dialog as a user drives it: the check of the current table,
// the lines, the way from a line to its place, the estimate's shortcuts,
// the clipboard, and "error.log" left behind when it closes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "costing/costing_state.h"
#include "costing/generation.h"
#include "forms/kosztorys.h"
#include "forms/kosztorys_options.h"
#include "forms/kosztorys_poz.h"
#include "forms/rys1.h"
#include "forms/warnings.h"
#include "model/columns.h"
#include "model/cost_state.h"
#include "model/project.h"
#include "model/state.h"
#include "model/warnings.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"

namespace {

class WarningsDialog : public ProgramTest {
protected:
    WarningsDialog() {
        keep_entered_values();
        prog->show_main_window();
        model().profiles.clear();
    }

    // Profiles "p1", "p2", ... of `nodes` nodes each, every cell of the
    // table filled, the first shown.
    static void make_profiles(int count, int nodes) {
        for (int p = 0; p < count; ++p) {
            odcinek r;
            r.nazwa = "p" + std::to_string(p + 1);
            r.idp = static_cast<uint16_t>(p + 1);
            r.networktype = 'k';
            r.rysuj = true;
            r.stala = 3;
            for (int i = 0; i < nodes; ++i) {
                wezel w = node_at(static_cast<uint16_t>(i + 1), 10.0 * i);
                w.ter = value_pair(100);
                w.dno = value_pair(98);
                w.zag = value_pair(2);
                w.dlug = 10;
                w.spad = 1;
                w.fi = value_pair(200);
                r.nodes.push_back(w);
            }
            model().profiles.push_back(r);
        }
        Form1->tabs_odswiez(0);
    }
    static int col(column_kind k) { return model().position_of(k); }
    static std::string log_path() { return folders().config_folder + "error.log"; }
    static error_spec entry(char kind, int a, int b, const std::string& message = "m", TColor colour = clYellow) {
        error_spec e;
        e.kind = kind;
        e.title = std::string(1, kind);
        e.message = message;
        e.first = static_cast<uint16_t>(a);
        e.second = static_cast<uint16_t>(b);
        e.color = colour;
        return e;
    }
    static std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (int i = 0; i < tWarnings->lb_err->Items().Count(); ++i) out.push_back(tWarnings->lb_err->Items()[i]);
        return out;
    }
    // Opens the dialog through "Ostrzeżenia i błędy" (enabled while the list
    // holds a warning) or directly, as the estimate does; `user` plays the
    // dialog.
    void open(const std::function<void()>& user) {
        ui().on_modal("TtWarnings", [user](TForm&) { user(); });
        if (Form1->a_Warnings->Enabled()) {
            user::choose_menu(Form1->mi_Tools);
            TMenuItem* item = nullptr;
            for (int i = 0; i < Form1->mi_Tools->Count(); ++i)
                if (Form1->mi_Tools->Items(i)->Action() == Form1->a_Warnings) item = Form1->mi_Tools->Items(i);
            ASSERT_NE(item, nullptr);
            user::choose_menu(item);
        } else {
            tWarnings->ShowModal();
        }
    }
};

TEST_F(WarningsDialog, AnEmptyRequiredCellIsALineAndALineOfErrorLog) {
    make_profiles(1, 3);
    // The refresh writes every required cell: an empty one is made here.
    Form1->sg1->SetCell(col(column_kind::ter), 2, "");
    set_project_modified(false);
    EXPECT_FALSE(Form1->a_Warnings->Enabled());
    std::vector<std::string> shown;
    open([&] {
        shown = lines();
        EXPECT_EQ(tWarnings->lb_err->ItemIndex(), 0);
        EXPECT_TRUE(tWarnings->sb_GoToNode->Enabled());
        EXPECT_EQ(Form1->PageControl1->ActivePage(), Form1->ts_Data);
    });
    EXPECT_EQ(shown, std::vector<std::string>{"0=brak wartości | [Teren istn.], komentarz: 1"_cp});
    ASSERT_EQ(model().warnings.size(), 1u);
    const error_spec& e = model().warnings[0];
    EXPECT_EQ(e.kind, 'd');
    EXPECT_EQ(e.first, col(column_kind::ter));
    EXPECT_EQ(e.second, 2);
    EXPECT_EQ(e.color, TColor(255));
    EXPECT_TRUE(Form1->a_Warnings->Enabled());
    EXPECT_FALSE(model().project_modified) << "looking at the warnings changes nothing";
    EXPECT_EQ(read_file(log_path()),
              "0=brak warto\x9c"
              "ci | [Teren istn.], komentarz: 1\r\n");
}

TEST_F(WarningsDialog, TheTableCheckSparesThePipeOfTheLastNodeThePanelAndAProfileWithoutNodes) {
    struct Case {
        const char* what;
        int nodes;
        std::vector<column_kind> emptied;  // in the last node's row
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"no nodes", 0, {}, {}},
        {"one node, its pipe empty", 1, {column_kind::dlug, column_kind::spad, column_kind::fi}, {}},
        {"one node, its terrain empty", 1, {column_kind::ter}, {"[Teren istn.], komentarz: 1"_cp}},
        {"the last of three",
         3,
         {column_kind::zag, column_kind::odl, column_kind::fi, column_kind::mat},
         {"[Zagłębienie], komentarz: 3"_cp, "[Odległość], komentarz: 3"_cp}},
    };
    for (const Case& c : cases) {
        model().profiles.clear();
        make_profiles(1, c.nodes);
        for (column_kind k : c.emptied) Form1->sg1->SetCell(col(k), c.nodes + 1, "");
        std::vector<std::string> messages;
        EXPECT_EQ(tWarnings->err_lok(), c.messages.empty()) << c.what;
        for (const error_spec& e : model().warnings) messages.push_back(e.message);
        // Row by row, each row from left to right.
        EXPECT_EQ(messages, c.messages) << c.what;
        // A second check shows each warning once.
        tWarnings->err_lok();
        EXPECT_EQ(model().warnings.size(), c.messages.size()) << c.what;
    }
    // The first row's pipe is required.
    model().profiles.clear();
    make_profiles(1, 2);
    Form1->sg1->SetCell(col(column_kind::fi), 2, "");
    EXPECT_FALSE(tWarnings->err_lok());
    ASSERT_EQ(model().warnings.size(), 1u);
    EXPECT_EQ(model().warnings[0].first, col(column_kind::fi));
}

TEST_F(WarningsDialog, EachKindLeadsToItsPlace) {
    make_profiles(2, 4);
    const int ter = col(column_kind::ter);
    const int object = col(column_kind::obiekt);
    ASSERT_LT(object, Form1->sg1->ColCount());
    struct Case {
        error_spec warning;
        bool double_click;
        int profile, col, row;  // where the table stands after it
        std::size_t nodes;      // of profile 1 afterwards
    };
    // Before each case: the first profile, its cell (3, 3). Opening the
    // dialog shows "&Dane", which lays the table and the side panel out
    // again: the columns are rebuilt and the table keeps its column.
    const Case cases[] = {
        // The table check's own warning, for the pipe ordinate emptied below.
        {entry('d', 0, 0), false, 0, col(column_kind::dno), 4, 4},
        {entry('2', 1, 0), false, 1, ter, 5, 4},
        {entry('2', 1, 0), true, 1, ter, 6, 5},
        // A crossing's warning keeps the column the table was in.
        {entry('l', 1, 2), false, 1, 3, 4, 4},
        {entry('r', 1, 1), false, 1, 0, 3, 4},
        {entry('u', 1, 3), true, 1, 0, 5, 4},
        {entry('s', 1, 0), false, 1, object, 2, 4},
        // The estimate window is closed: nothing happens.
        {entry('k', 0, 0), false, 0, 3, 3, 4},
        {entry('x', 1, 1), false, 0, 3, 3, 4},
    };
    for (const Case& c : cases) {
        const std::size_t before = model().profiles[1].nodes.size();
        Form1->tab_profile->SetTabIndex(0);
        Form1->tab_profileChange(nullptr);
        Form1->sg1->FocusCell(3, 3, true);
        model().warnings = {c.warning};
        if (c.warning.kind == 'd') Form1->sg1->SetCell(col(column_kind::dno), 4, "");
        Form1->a_Warnings->SetEnabled(true);
        bool open_after = false;
        open([&] {
            if (c.double_click) {
                user::double_click(tWarnings->lb_err);
            } else {
                user::choose(tWarnings->lb_err, 0);
                open_after = tWarnings->Visible();
            }
        });
        const std::string what(1, c.warning.kind);
        if (!c.double_click) {
            EXPECT_TRUE(open_after) << what;
        }
        EXPECT_EQ(model().current_profile, c.profile) << what;
        EXPECT_EQ(Form1->tab_profile->TabIndex(), c.profile) << what;
        EXPECT_EQ(Form1->sg1->Col(), c.col) << what;
        EXPECT_EQ(Form1->sg1->Row(), c.row) << what;
        EXPECT_EQ(model().profiles[1].nodes.size(), c.nodes) << what;
        // Leave the second profile as it was.
        model().profiles[1].nodes.resize(before);
        if (c.double_click) {
            EXPECT_FALSE(tWarnings->Visible()) << what;
        }
    }
    // "Przejdź do węzła" is the double click.
    Form1->tab_profile->SetTabIndex(0);
    Form1->tab_profileChange(nullptr);
    model().warnings = {entry('r', 1, 2)};
    Form1->a_Warnings->SetEnabled(true);
    open([] { user::click(tWarnings->sb_GoToNode); });
    EXPECT_EQ(model().current_profile, 1);
    EXPECT_EQ(Form1->sg1->Row(), 4);
    EXPECT_EQ(Form1->sg1->Col(), 0);
}

TEST_F(WarningsDialog, CostWarningsLeadIntoTheOpenEstimateAndItsShortcuts) {
    make_profiles(1, 2);
    TTreeView* tree = tKosztorys->tv_koszt;
    TTreeNode* element = tree->Items().Add(nullptr, "Element");
    tree->Items().AddChild(element, "Pozycja 1");
    tree->Items().AddChild(element, "Pozycja 2");
    model().warnings = {entry('k', 2, 0, "KNR 2-01 0101-01"), entry('k', 1, 0, "rura PVC")};
    Form1->a_Warnings->SetEnabled(true);
    tKosztorysOptions->m_IgnoredList->Lines().Add("inna");
    tKosztorysPoz->working().kat_jedn = 7;

    std::string editor_key;
    bool editor_new = false;
    // The estimate window shows; the generation opens the dialog from it.
    ui().on_modal("TtKosztorys", [&](TForm&) {
        ui().on_modal("TtWarnings", [&](TForm&) {
            user::choose(tWarnings->lb_err, 0);
            EXPECT_EQ(tree->Selected(), tree->Items().Item(2));
            // Ignored twice: the key is there once.
            for (int i = 0; i < 2; ++i) {
                ui().pick_from_popup("Dodaj do ignorowanych pozycji");
                tWarnings->pm_Warnings->Popup(0, 0);
            }
            EXPECT_TRUE(tWarnings->a_AddPositionToRMS->Visible());
            EXPECT_TRUE(tWarnings->mi_UseExistingItem->Visible());
            // The editor opens on the missing key as a new library position.
            ui().on_modal("TtKosztorysPoz", [&](TForm&) {
                editor_key = tKosztorysPoz->sag_Position->Cells(1, 1);
                editor_new = costing().new_library_key && tKosztorysPoz->pColor->Tag == 1;
            });
            ui().pick_from_popup("Dodaj pozycję do katalogu..."_cp);
            tWarnings->pm_Warnings->Popup(0, 0);
            ui().on_modal("TtKosztorysAlias", [](TForm&) {});
            ui().pick_from_popup("Użyj istniejącej pozycji..."_cp);
            tWarnings->pm_Warnings->Popup(0, 0);
            // A double click on the other line selects its item and closes.
            tWarnings->lb_err->SetItemIndex(1);
            user::double_click(tWarnings->lb_err);
            EXPECT_EQ(tree->Selected(), tree->Items().Item(1));
        });
        tWarnings->ShowModal();
    });
    tKosztorys->ShowModal();
    EXPECT_EQ(ui().modal_forms,
              (std::vector<std::string>{"TtKosztorys", "TtWarnings", "TtKosztorysPoz", "TtKosztorysAlias"}));
    std::vector<std::string> ignored;
    for (int i = 0; i < tKosztorysOptions->m_IgnoredList->Lines().Count(); ++i)
        ignored.push_back(tKosztorysOptions->m_IgnoredList->Lines()[i]);
    EXPECT_EQ(ignored, (std::vector<std::string>{"inna", "KNR 2-01 0101-01"}));
    EXPECT_EQ(editor_key, "KNR 2-01 0101-01");
    EXPECT_TRUE(editor_new);
    EXPECT_EQ(tKosztorysPoz->working().kat_jedn, 20);
    // Closing the editor ends its new-position mode.
    EXPECT_EQ(tKosztorysPoz->pColor->Tag, 0);
}

// Labour priced at nothing: the line leads to its estimate's tab and
// position; the library commands, which serve a missing position, are not
// offered for it.
TEST_F(WarningsDialog, UnpricedLabourLeadsToItsEstimateAndPosition) {
    make_profiles(1, 2);
    kosztorysy& c = cost_data();
    c.estimates.resize(2);
    for (kosztorys& k : c.estimates) {
        koszt_element e;
        e.opis = "E";
        e.positions.resize(2);
        k.elements = {e};
    }
    c.current_estimate = 0;
    tKosztorys->tabs_odswiez(0);
    tKosztorys->utworz_drzewo();
    model().warnings = {entry('z', 1, 2, "Kosztorys2: robocizna")};
    Form1->a_Warnings->SetEnabled(true);
    ui().on_modal("TtKosztorys", [&](TForm&) {
        ui().on_modal("TtWarnings", [&](TForm&) {
            user::choose(tWarnings->lb_err, 0);
            EXPECT_EQ(c.current_estimate, 1);
            EXPECT_EQ(tKosztorys->tab_koss->tab_index(), 1);
            EXPECT_EQ(tKosztorys->tv_koszt->Selected(), tKosztorys->tv_koszt->Items().Item(2));
            ui().pick_from_popup("Kopiuj do schowka");
            tWarnings->pm_Warnings->Popup(0, 0);
            for (TMenuItem* mi :
                 {tWarnings->a_AddPositionToRMS, tWarnings->mi_UseExistingItem, tWarnings->mi_AddToIgnored})
                EXPECT_FALSE(mi->Visible()) << mi->Name();
        });
        tWarnings->ShowModal();
    });
    tKosztorys->ShowModal();
}

// A bill line the cost template prices nowhere has no library key: the
// library commands are not offered for it, while the missing key beside it
// keeps them.
TEST_F(WarningsDialog, ABillLineTheTemplatePricesNowhereGetsNoLibraryCommands) {
    make_profiles(1, 2);
    error_spec line = entry('k', 0, 0, "Redukcja PVC-U 160/110 mm");
    line.title = no_template_position_title();
    model().warnings = {line, entry('k', 0, 0, "KNR 2-01 0101-01")};
    Form1->a_Warnings->SetEnabled(true);
    std::vector<bool> offered;
    ui().on_modal("TtKosztorys", [&](TForm&) {
        ui().on_modal("TtWarnings", [&](TForm&) {
            for (int i = 0; i < 2; ++i) {
                user::choose(tWarnings->lb_err, i);
                ui().pick_from_popup("Kopiuj do schowka");
                tWarnings->pm_Warnings->Popup(0, 0);
                offered.push_back(tWarnings->a_AddPositionToRMS->Visible() && tWarnings->mi_AddToIgnored->Visible());
            }
        });
        tWarnings->ShowModal();
    });
    tKosztorys->ShowModal();
    EXPECT_EQ(offered, (std::vector<bool>{false, true}));
}

TEST_F(WarningsDialog, WithTheEstimateClosedThePopupOffersOnlyTheCopy) {
    make_profiles(1, 2);
    model().warnings = {entry('k', 0, 0, "rura"), entry('r', 0, 1, "promień"_cp)};
    Form1->a_Warnings->SetEnabled(true);
    ui().clipboard = std::string("old");
    open([this] {
        ui().pick_from_popup("Kopiuj do schowka");
        tWarnings->pm_Warnings->Popup(0, 0);
        for (TMenuItem* mi : {tWarnings->a_AddPositionToRMS, tWarnings->mi_UseExistingItem, tWarnings->mi_AddToIgnored})
            EXPECT_FALSE(mi->Visible()) << mi->Name();
        EXPECT_TRUE(tWarnings->mi_Copy2Clipboard->Visible());
    });
    EXPECT_EQ(ui().clipboard, std::optional<std::string>("0=k | rura\r\n1=r | promień\r\n"_cp));
}

TEST_F(WarningsDialog, AnEmptyListLeavesTheOldLogAndAFailedWriteIsReportedAndKeepsIt) {
    make_profiles(1, 2);
    write_file(log_path(), "0=old\r\n");
    open([] { EXPECT_EQ(tWarnings->lb_err->Items().Count(), 0); });
    EXPECT_EQ(read_file(log_path()), "0=old\r\n");
    EXPECT_TRUE(ui().boxes.empty());

    // A folder where the log would be replaced refuses the rename, as a
    // read-only configuration folder does for users other than root.
    DeleteFile(log_path());
    ASSERT_TRUE(ForceDirectories(log_path()));
    write_file(log_path() + "/kept", "x");
    model().warnings = {entry('r', 0, 0, "promień"_cp)};
    Form1->a_Warnings->SetEnabled(true);
    open([] {});
    EXPECT_FALSE(tWarnings->Visible());
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_NE(ui().boxes[0].text.find(log_path()), std::string::npos) << cp1250_to_utf8(ui().boxes[0].text);
    EXPECT_EQ(read_file(log_path() + "/kept"), "x");
    EXPECT_EQ(list_folder(folders().config_folder, ".*.halvoren-tmp", false), std::vector<std::string>{});

    if (::geteuid() == 0) return;
    // A read-only folder keeps the old file whole.
    ui().boxes.clear();
    DeleteFile(log_path() + "/kept");
    ::rmdir(log_path().c_str());
    write_file(log_path(), "0=old\r\n");
    const std::string folder = ExcludeTrailingPathDelimiter(folders().config_folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    open([] {});
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(read_file(log_path()), "0=old\r\n");
}

}  // namespace
