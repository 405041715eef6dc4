// The import of a delimited text through the "&Importuj..." command and its
// dialog, played headless: the file chosen, the header, the separators and
// the roles guessed, the preview, roles given to columns, and the rows
// written into a new profile, the current one or the named nodes of every
// profile, read as the node table shows its values.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "forms/import.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/project.h"
#include "model/profiles.h"
#include "model/recalculation.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/named_bytes.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/text_import_play.h"

namespace {

using text_import_play::role;

class TextImportCommand : public ProgramTest {
protected:
    TextImportCommand() {
        prog->show_main_window();
        decimal_separator = '.';
        euro_rounding = false;
        folders().documents_folder = home.file("");
    }
    std::string file(const std::string& name, const std::string& bytes) {
        const std::string path = home.file(name);
        write_file(path, bytes);
        return path;
    }
    // The command on the file; `play` acts in the dialog.
    void run_import(const std::string& path, const std::function<void(TtImport&)>& play) {
        ui().choose_file(path);
        ui().on_modal("TtImport", [play](TForm&) { play(*tImport); });
        user::choose_menu(Form1->mi_Import);
    }
    // A profile of `count` nodes named N1.., terrain 10 + i, length 10 each.
    static void nodes(uint16_t profile, int count, const std::string& prefix = "N") {
        auto& p = model().profiles.at(profile);
        p.nodes.clear();
        for (int i = 0; i < count; ++i) {
            wezel w;
            czysty_wezel(w);
            w.id = static_cast<uint16_t>(i + 1);
            w.wez = prefix + IntToStr(i + 1);
            w.ter = w.ter_used = value_pair(10.0 + i);
            w.dlug = 10;
            p.nodes.push_back(w);
        }
    }
    static odcinek& profile(std::size_t i) { return model().profiles.at(i); }
    // Profile M, a sewer of the nodes S1, S2, S3 40 m apart, DN 200, each
    // given its level by `set` from `levels`.
    template <class Set>
    static void three_sewer_nodes(const double (&levels)[3], Set set) {
        auto& n = profile(0).nodes;
        n.clear();
        const char* names[] = {"S1", "S2", "S3"};
        for (std::size_t i = 0; i < 3; ++i) {
            wezel w;
            czysty_wezel(w);
            w.id = static_cast<uint16_t>(i + 1);
            w.wez = names[i];
            w.odl = static_cast<double>(i) * 40;
            w.dlug = i + 1 < 3 ? 40 : 0;
            w.fi = value_pair(200);
            set(w, levels[i]);
            n.push_back(w);
        }
        profile(0).nazwa = "M";
        profile(0).networktype = 'k';
    }
    std::string note() const { return Form1->StatusBar1->Panels(0)->Text(); }
};

TEST_F(TextImportCommand, TheDialogOpensInTheDocumentsFolderWithTheHeaderGuessedAndTheRolesListed) {
    const std::string path = file("punkty.txt",
                                  "Nr X Y Rzedna\r\n- m m m n.p.m.\r\n\r\nS1 5432.10 6789.25 101.5\r\n"
                                  "S2 5440.00 6790.00 101.0\r\nS3 5450.00 6791.00 100.5\r\n");
    std::vector<std::string> preview, titles_with_name;
    std::vector<std::string> roles;
    bool skip = false, update_before = true, update_after = false, title_bold = false, data_bold = false;
    int header = -1;
    std::string count, name;
    run_import(path, [&](TtImport& d) {
        header = d.se_header_count->Value();
        skip = d.cb_SkipHeader->Checked();
        count = d.sb->Panels(0)->Text();
        name = d.sb->Panels(1)->Text();
        for (int c = 0; c < d.sag->ColCount(); ++c) preview.push_back(d.sag->Cells(c, 1));
        for (int i = 0; i < d.lb_Columns->Items().Count(); ++i) roles.push_back(d.lb_Columns->Items()[i]);
        update_before = d.rb_UpdateNodes->Enabled();
        role(3, column_kind::ter);
        role(0, column_kind::wez);
        update_after = d.rb_UpdateNodes->Enabled();
        for (int c = 0; c < d.sag->ColCount(); ++c) titles_with_name.push_back(d.sag->Cells(c, 0));
        title_bold = (d.sag->effective_font(3, 0).Style & fsBold) != 0;
        data_bold = (d.sag->effective_font(3, 1).Style & fsBold) != 0;
        // Clearing a role empties its title and takes the bold away.
        role(3, std::nullopt);
        title_bold = title_bold && (d.sag->effective_font(3, 0).Style & fsBold) == 0;
        EXPECT_EQ(d.sag->Cells(3, 0), "");
        // Enter on a line of the list gives the role as a double click does,
        // and the window stays open.
        user::click_cell(d.sag, 2, 1);
        user::choose(d.lb_Columns, 2);
        user::focus(d.lb_Columns);
        user::key(VK_RETURN);
        EXPECT_NE(d.column_role(2), -1);
        EXPECT_EQ(d.ModalResult(), mrNone);
        user::click(d.b_Cancel);
    });
    ASSERT_EQ(ui().file_dialogs.size(), 1u);
    EXPECT_EQ(ui().file_dialogs[0].initial_dir, folders().documents_folder);
    EXPECT_EQ(ui().file_dialogs[0].filter, "");
    EXPECT_EQ(ui().file_dialogs[0].file_name, "");
    EXPECT_EQ(header, 2);
    EXPECT_TRUE(skip);
    EXPECT_EQ(count, "3");
    EXPECT_EQ(name, "punkty.txt");
    EXPECT_EQ(preview, (std::vector<std::string>{"S1", "5432.10", "6789.25", "101.5"}));
    const auto& t = model().column_titles;
    const auto title = [&t](column_kind k) { return t[static_cast<std::size_t>(index_of(k))]; };
    // The title of a role names the unit the column is read in.
    EXPECT_EQ(titles_with_name,
              (std::vector<std::string>{title(column_kind::wez), "", "", title(column_kind::ter) + " [m n.p.m.]"}));
    EXPECT_FALSE(update_before);
    EXPECT_TRUE(update_after);
    EXPECT_TRUE(title_bold);
    EXPECT_TRUE(data_bold);
    // The clearing line first; the segment flow offered, the cumulative
    // flow, pipe, object, counts and formula not.
    ASSERT_FALSE(roles.empty());
    EXPECT_EQ(roles.front(), "-1=---- Wyczyść ----"_cp);
    EXPECT_EQ(roles.size(), 1u + column_kind_count - 6);
    const auto offered = [&](column_kind k) {
        const std::string line = IntToStr(model().position_of(k)) + "=" + title(k);
        return std::find(roles.begin(), roles.end(), line) != roles.end();
    };
    EXPECT_TRUE(offered(column_kind::flow));
    EXPECT_EQ(title(column_kind::flow), "Przepływ z odc."_cp);
    for (column_kind k : {column_kind::sflow, column_kind::pipe, column_kind::obiekt, column_kind::kol,
                          column_kind::osl, column_kind::user1})
        EXPECT_FALSE(offered(k)) << index_of(k);
    // Cancelled: nothing changed.
    EXPECT_EQ(model().profiles.size(), 1u);
    EXPECT_TRUE(profile(0).nodes.empty());
}

TEST_F(TextImportCommand, SeparatorsAndTheSkipBoxRefillThePreview) {
    const std::string path = file("dane.txt", "Nazwa Wartosc\n1  2\t\t3\nS1;12,5\n");
    struct step {
        std::function<void(TtImport&)> act;
        std::vector<std::string> first_row;
        std::string count;
    };
    const std::vector<step> steps = {
        // Two TABs enclose an empty field; a run of blanks is one separator.
        {[](TtImport&) {}, {"1", "2", "", "3"}, "2"},
        {[](TtImport& d) { user::click(d.cb_SkipHeader); }, {"Nazwa", "Wartosc"}, "3"},
        {[](TtImport& d) { user::set_value(d.se_header_count, 2); }, {"Nazwa", "Wartosc"}, "3"},
        {[](TtImport& d) { user::click(d.cb_SkipHeader); }, {"S1;12,5"}, "1"},
        {[](TtImport& d) { user::click(d.cb_Comma); }, {"S1;12", "5"}, "1"},
        {[](TtImport& d) { user::set_text(d.e_OtherSeparatorValue, ";"); }, {"S1", "12", "5"}, "1"},
    };
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> counts;
    bool other = false;
    run_import(path, [&](TtImport& d) {
        // The semicolon off, so that the other separator shows its effect.
        user::click(d.cb_Semicolon);
        for (const step& s : steps) {
            s.act(d);
            std::vector<std::string> row;
            for (int c = 0; c < d.sag->ColCount(); ++c) row.push_back(d.sag->Cells(c, 1));
            rows.push_back(row);
            counts.push_back(d.sb->Panels(0)->Text());
        }
        other = d.cb_Other->Checked();
        user::click(d.b_Cancel);
    });
    ASSERT_EQ(rows.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(rows[i], steps[i].first_row) << i;
        EXPECT_EQ(counts[i], steps[i].count) << i;
    }
    EXPECT_TRUE(other);
}

TEST_F(TextImportCommand, ADecimalCommaIsANumberUnlessTheCommaSeparates) {
    const std::string path = file("rzedne.txt", "S1;12,5\nS2;13,75\n");
    const struct {
        bool comma;
        std::vector<double> ter;
    } cases[] = {{false, {12.5, 13.75}}, {true, {12, 13}}};
    for (const auto& c : cases) {
        run_import(path, [&](TtImport& d) {
            if (d.cb_Comma->Checked() != c.comma) user::click(d.cb_Comma);
            role(0, column_kind::wez);
            role(1, column_kind::ter);
            user::click(d.rb_ToNewProfile);
            user::click(d.b_OK);
        });
        const odcinek& p = model().profiles.back();
        ASSERT_EQ(p.nodes.size(), 2u) << c.comma;
        EXPECT_EQ(p.nodes[0].wez, "S1");
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(p.nodes[i].ter, value_pair(c.ter[i])) << c.comma;
            EXPECT_EQ(p.nodes[i].ter_used, value_pair(c.ter[i])) << c.comma;
        }
    }
}

TEST_F(TextImportCommand, ANewProfileTakesEveryRowWithTheNextNameAndIds) {
    nodes(0, 2);
    const std::string path = file("nowy.csv", "A;11\nB;12\nC;13\n");
    run_import(path, [](TtImport& d) {
        EXPECT_TRUE(d.rb_ToNewProfile->Checked());
        EXPECT_FALSE(d.rb_ToCurrentProfile->Checked());
        role(0, column_kind::wez);
        role(1, column_kind::ter);
        user::click(d.b_OK);
    });
    ASSERT_EQ(model().profiles.size(), 2u);
    const odcinek& p = profile(1);
    EXPECT_EQ(p.nazwa, "profil2");
    EXPECT_TRUE(p.rysuj);
    EXPECT_EQ(model().current_profile, 1);
    EXPECT_EQ(Form1->tab_profile->TabIndex(), 1);
    ASSERT_EQ(p.nodes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(p.nodes[i].id, i + 1);
        EXPECT_EQ(p.nodes[i].ter, value_pair(11.0 + static_cast<double>(i)));
    }
    EXPECT_EQ(note(),
              "Zaimportowano dane do 3 węzłów.\r\nNowy profil profil2 jest typu \"inny\": typ sieci "_cp
              "wybierz w panelu bocznym."_cp);
    EXPECT_TRUE(model().project_modified);
    EXPECT_EQ(profile(0).nodes.size(), 2u);
}

TEST_F(TextImportCommand, OverwritingSixNodesWithFiveRowsAfterTheQuestionKeepsTheSixth) {
    nodes(0, 6);
    Form1->tabs_odswiez(0);
    // Eight data lines, three of them with another number of fields: the
    // blanks part them, so the one of a single field is left out too, and
    // the note names their lines in the file.
    const std::string path = file("nadpisz.txt",
                                  "Nazwa Rzedna\nA 100\nB 101\nC 102 x\nD 103\nE\nF 105\nG 106 7 8\n"
                                  "H 107\n");
    const struct {
        int answer;
        bool overwritten;
    } cases[] = {{IDCANCEL, false}, {IDOK, true}};
    for (const auto& c : cases) {
        const odcinek before = profile(0);
        ui().answer(c.answer);
        run_import(path, [](TtImport& d) {
            // The current profile holds nodes: the new profile is proposed.
            EXPECT_TRUE(d.rb_ToNewProfile->Checked());
            user::click(d.rb_ToCurrentProfile);
            if (d.cb_Add->Checked()) user::click(d.cb_Add);
            role(0, column_kind::wez);
            role(1, column_kind::ter);
            user::click(d.b_OK);
        });
        ASSERT_FALSE(ui().boxes.empty());
        EXPECT_EQ(ui().boxes.back().text, "Istniejące dane zostaną nadpisane importowanymi. \rKontynuować?"_cp);
        EXPECT_EQ(ui().boxes.back().buttons(), MB_OKCANCEL);
        EXPECT_EQ(model().profiles.size(), 1u);
        if (!c.overwritten) {
            EXPECT_EQ(profile(0).nodes, before.nodes);
            continue;
        }
        const auto& n = profile(0).nodes;
        ASSERT_EQ(n.size(), 6u);
        const std::vector<std::string> names = {"A", "B", "D", "F", "H", "N6"};
        const std::vector<double> ter = {100, 101, 103, 105, 107, 15};
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(n[i].wez, names[i]) << i;
            EXPECT_EQ(n[i].ter, value_pair(ter[i])) << i;
            EXPECT_EQ(n[i].id, i + 1) << i;
        }
        EXPECT_EQ(
            note(),
            "Zaimportowano dane do 5 węzłów.\r\nPominięto import 3 węzłów z powodu niezgodności ilości kolumn w "_cp
            "stosunku do pierwszego importowanego węzła.\r\nWiersze pliku pominięte, bo ich pól nie da się "_cp
            "przypisać do kolumn: 4, 6, 8."_cp);
    }
}

TEST_F(TextImportCommand, AddingToTheCurrentProfileAppendsNodesWithTheNextIds) {
    nodes(0, 2);
    Form1->tabs_odswiez(0);
    const std::string path = file("dodaj.txt", "X 11\nY 12\n");
    run_import(path, [](TtImport& d) {
        user::click(d.rb_ToCurrentProfile);
        EXPECT_TRUE(d.cb_Add->Checked());
        role(0, column_kind::wez);
        role(1, column_kind::ter);
        user::click(d.b_OK);
    });
    EXPECT_TRUE(ui().boxes.empty());
    const auto& n = profile(0).nodes;
    ASSERT_EQ(n.size(), 4u);
    EXPECT_EQ(n[2].wez, "X");
    EXPECT_EQ(n[3].ter, value_pair(12));
    EXPECT_EQ(n[2].id, 3);
    EXPECT_EQ(n[3].id, 4);
}

// A junction S3 where a branch leaves the main: the terrain, which every
// node of a name shares, goes into both; the pipe's diameter and material
// go into one profile only, the one the name runs through, whichever tab
// is shown. A name one profile bears takes everything there.
TEST_F(TextImportCommand, UpdateModeWritesAPipesValuesIntoOneProfileAndTheTerrainIntoEveryNamesake) {
    const std::string path = file("wezly.txt", "S3 101.5 200 PE\nB1 101.8 160 PVC\nQ9 1 1 x\n");
    const struct {
        uint16_t current;
        uint16_t owner;  // the profile whose S3 takes the pipe's values
    } cases[] = {{2, 0}, {1, 0}, {0, 0}};
    for (const auto& c : cases) {
        model().profiles.resize(1);
        nodes(0, 4, "S");
        prof_kreator(0, "odgalezienie", true, false);
        nodes(1, 2, "B");
        profile(1).nodes[0].wez = "S3";
        profile(1).nodes[1].wez = "B1";
        prof_kreator(1, "inny", true, false);
        nodes(2, 2, "X");
        Form1->tabs_odswiez(c.current);
        run_import(path, [](TtImport& d) {
            role(0, column_kind::wez);
            role(1, column_kind::ter);
            role(2, column_kind::fi);
            role(3, column_kind::mat);
            user::click(d.rb_UpdateNodes);
            user::click(d.b_OK);
        });
        wezel& main_s3 = profile(0).nodes[2];
        wezel& branch_s3 = profile(1).nodes[0];
        EXPECT_EQ(main_s3.ter, value_pair(101.5)) << c.current;
        EXPECT_EQ(branch_s3.ter, value_pair(101.5)) << c.current;
        wezel& owner = c.owner == 0 ? main_s3 : branch_s3;
        wezel& other = c.owner == 0 ? branch_s3 : main_s3;
        EXPECT_EQ(owner.fi, value_pair(200)) << c.current;
        EXPECT_EQ(owner.mat, "PE") << c.current;
        EXPECT_EQ(other.fi, value_pair(0)) << c.current;
        EXPECT_EQ(other.mat, "") << c.current;
        // B1 only in the branch.
        EXPECT_EQ(profile(1).nodes[1].fi, value_pair(160)) << c.current;
        EXPECT_EQ(profile(1).nodes[1].mat, "PVC") << c.current;
        // The grounds the nodes held (S3 12 and 10, B1 11) are named as replaced.
        EXPECT_EQ(
            note(),
            "Zaktualizowano dane 3 węzłów.\r\nNazw, których nie nosi żaden węzeł: 1 (\"Q9\")."_cp
            "\r\nWpisaną rzędną terenu zastąpiono rzędną z pliku w węzłach: S3 (profil1): 12.00, teraz 101.50; "_cp
            "S3 (odgalezienie): 10.00, teraz 101.50; B1 (odgalezienie): 11.00, teraz 101.80."_cp);
    }
}

TEST_F(TextImportCommand, UpdateModeRecalculatesTheProfilesItChanged) {
    nodes(0, 3, "W");
    prof_kreator(0, "profil2", true, false);
    nodes(1, 4, "W");
    Form1->tabs_odswiez(0);
    przelicz(0, false, all_columns);
    przelicz(1, false, all_columns);
    ASSERT_EQ(profile(1).nodes[2].odl, 20);
    // W2's length goes into the current profile, which is recalculated: the
    // chainage after W2 follows its new length, 10 + 25 = 35.
    const std::string path = file("aktualizuj.txt", "25 W2 studnia\n");
    run_import(path, [](TtImport& d) {
        user::click(d.cb_SkipHeader);  // the guess takes the line for a header
        role(0, column_kind::dlug);
        role(1, column_kind::wez);
        role(2, column_kind::kom);
        user::click(d.rb_UpdateNodes);
        user::click(d.b_OK);
    });
    EXPECT_EQ(profile(0).nodes[1].dlug, 25);
    EXPECT_EQ(profile(0).nodes[1].kom, "studnia");
    EXPECT_EQ(profile(0).nodes[2].odl, 35);
    EXPECT_EQ(profile(1).nodes[1].dlug, 10);
    EXPECT_EQ(profile(1).nodes[2].odl, 20);
    EXPECT_TRUE(model().project_modified);
}

// Names as a spreadsheet quotes them are names; names that no node bears
// change nothing, and the user is told so and stays in the dialog.
TEST_F(TextImportCommand, AnUpdateThatMatchesNoNodeSaysSoAndKeepsTheDialog) {
    nodes(0, 2, "W");
    Form1->tabs_odswiez(0);
    const odcinek before = profile(0);
    const std::string unknown = file("obce.csv", "\"A1\";7\n\"A2\";8\n");
    const std::string quoted = file("cytaty.csv", "\"W2\";7\n");
    bool open_after = false;
    run_import(unknown, [&](TtImport& d) {
        role(0, column_kind::wez);
        role(1, column_kind::ter);
        user::click(d.rb_UpdateNodes);
        user::click(d.b_OK);
        open_after = d.ModalResult() == mrNone;
        user::click(d.b_Cancel);
    });
    EXPECT_TRUE(open_after);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text,
              "Żaden węzeł projektu nie nosi nazwy z kolumny \"Węzeł\"; nic nie zmieniono."_cp
              "\rNazwy w pliku: \"A1\", \"A2\""_cp);
    EXPECT_EQ(profile(0).nodes, before.nodes);
    EXPECT_FALSE(model().project_modified);
    run_import(quoted, [](TtImport& d) {
        role(0, column_kind::wez);
        role(1, column_kind::ter);
        user::click(d.rb_UpdateNodes);
        user::click(d.b_OK);
    });
    EXPECT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(profile(0).nodes[1].ter, value_pair(7));
}

TEST_F(TextImportCommand, UpdateModeWithoutANameColumnSaysSoAndWritesNothing) {
    nodes(0, 3, "W");
    Form1->tabs_odswiez(0);
    const odcinek before = profile(0);
    const std::string path = file("bez_nazw.txt", "W1 7\n");
    run_import(path, [](TtImport& d) {
        role(0, column_kind::wez);
        user::click(d.rb_UpdateNodes);
        // The name role taken away again: the button is disabled, but stays on.
        role(0, std::nullopt);
        EXPECT_FALSE(d.rb_UpdateNodes->Enabled());
        role(1, column_kind::ter);
        user::click(d.b_OK);
    });
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text,
              "Wśród importowanych danych musi znajdować się i być oznaczona kolumna zawierająca nazwy węzłów"_cp);
    EXPECT_EQ(profile(0).nodes, before.nodes);
    EXPECT_EQ(model().profiles.size(), 1u);
}

TEST_F(TextImportCommand, FieldsThatAreNoNumbersAreAskedAboutOnceWithTheFirstFive) {
    // Two header lines and an empty one before the data: the lines named
    // are those of the file.
    std::string text = "Nazwa Rzedna\n- m\n\n";
    for (int i = 1; i <= 8; ++i) text += "S" + IntToStr(i) + (i % 4 == 0 ? " 10" : " x" + IntToStr(i)) + "\n";
    const std::string path = file("zle.txt", text);
    const std::string list =
        "\rwiersz 4, kolumna \"%s\": \"x1\"\rwiersz 5, kolumna \"%s\": \"x2\"\rwiersz 6, kolumna \"%s\": \"x3\""
        "\rwiersz 8, kolumna \"%s\": \"x5\"\rwiersz 9, kolumna \"%s\": \"x6\"";
    const std::string title = model().column_titles[static_cast<std::size_t>(index_of(column_kind::ter))];
    const std::string expected = Format(
        "Pola, które nie są liczbą: 6.%s\r\rOK importuje pozostałe dane, a te "_cp
        "wartości węzłów pozostają bez zmian; Anuluj nie zmienia niczego."_cp,
        {Format(list, {title, title, title, title, title})});
    // Cancel: back in the dialog, nothing changed; then OK: the rest.
    bool open_after_cancel = false;
    ui().answer(IDCANCEL);
    ui().answer(IDOK);
    run_import(path, [&](TtImport& d) {
        // "S1 x1" has as many letters as digits: the guess takes it for a
        // header line too.
        EXPECT_EQ(d.se_header_count->Value(), 5);
        user::set_value(d.se_header_count, 2);
        user::click(d.rb_ToNewProfile);
        role(0, column_kind::wez);
        role(1, column_kind::ter);
        user::click(d.b_OK);
        open_after_cancel = d.ModalResult() == mrNone;
        EXPECT_EQ(model().profiles.size(), 1u);
        user::click(d.b_OK);
    });
    EXPECT_TRUE(open_after_cancel);
    ASSERT_EQ(ui().boxes.size(), 2u);
    EXPECT_EQ(ui().boxes[0].text, expected);
    EXPECT_EQ(ui().boxes[0].buttons(), MB_OKCANCEL);
    ASSERT_EQ(model().profiles.size(), 2u);
    const auto& n = profile(1).nodes;
    ASSERT_EQ(n.size(), 8u);
    wezel blank;
    czysty_wezel(blank);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(n[i].wez, "S" + IntToStr(static_cast<int64_t>(i + 1)));
        EXPECT_EQ(n[i].ter, i % 4 == 3 ? value_pair(10) : blank.ter) << i;
    }
}

TEST_F(TextImportCommand, TheSecondImportGoesToANewProfileWhenTheCurrentOneHoldsNodes) {
    const std::string path = file("dwa.txt", "A 10\nB 20\n");
    std::vector<bool> current_proposed;
    for (int run = 0; run < 2; ++run)
        run_import(path, [&](TtImport& d) {
            current_proposed.push_back(d.rb_ToCurrentProfile->Checked());
            EXPECT_TRUE(d.rb_ToCurrentProfile->Checked() || d.rb_ToNewProfile->Checked());
            if (d.column_role(0) < 0) {
                role(0, column_kind::wez);
                role(1, column_kind::ter);
            }
            user::click(d.b_OK);
        });
    EXPECT_EQ(current_proposed, (std::vector<bool>{true, false}));
    ASSERT_EQ(model().profiles.size(), 2u);
    EXPECT_EQ(profile(0).nodes.size(), 2u);
    EXPECT_EQ(profile(1).nodes.size(), 2u);
    EXPECT_EQ(profile(1).nodes[1].wez, "B");
}

TEST_F(TextImportCommand, FilesThatAreNoTextAreRefusedWithTheirReason) {
    const struct {
        std::string name, bytes, message;
    } cases[] = {
        {"utf16.txt", std::string("\xFF\xFEN\0a\0\r\0\n\0", 10),
         "nie jest to tekst w kodowaniu Windows-1250 ani UTF-8."_cp},
        {"znaki.txt", "A 1\n\nB \xE2\x82\xAC\xE2\x9C\x93 2\n", "wiersz 3 zawiera znak, którego nie ma w kodowaniu"_cp},
    };
    for (const auto& c : cases) {
        const std::string path = file(c.name, c.bytes);
        ui().choose_file(path);
        user::choose_menu(Form1->mi_Import);
        ASSERT_FALSE(ui().boxes.empty());
        EXPECT_NE(ui().boxes.back().text.find(c.message), std::string::npos) << cp1250_to_utf8(ui().boxes.back().text);
        EXPECT_NE(ui().boxes.back().text.find(path), std::string::npos);
    }
    EXPECT_TRUE(ui().modal_forms.empty());
    EXPECT_TRUE(profile(0).nodes.empty());
    EXPECT_FALSE(model().project_modified);
}

// The levels of a main sewer M into its named nodes, with branches that
// end in its manhole S2: B has no invert there and takes the file's 100.60
// (its slope then (101.20 - 100.60) / 30 = 2 %); C drops into S2 at its own
// 101.00 and keeps it; the file gives S3 no invert, which M's S3 and D's
// lack as well. The note names every one of them.
TEST_F(TextImportCommand, UpdateModeGivesABranchWithoutAnInvertTheRowsAndNamesTheLevelsKept) {
    Form1->rg_PipeOrdinateMode->SetItemIndex(0);
    topcje->cb_AlwaysShowBottomPipe->SetChecked(true);
    const auto route = [](uint16_t p, std::vector<std::string> names, double length, double diameter) {
        auto& n = profile(p).nodes;
        n.clear();
        for (std::size_t i = 0; i < names.size(); ++i) {
            wezel w;
            czysty_wezel(w);
            w.id = static_cast<uint16_t>(i + 1);
            w.wez = names[i];
            w.odl = static_cast<double>(i) * length;
            w.dlug = i + 1 < names.size() ? length : 0;
            w.fi = value_pair(diameter);
            n.push_back(w);
        }
        profile(p).networktype = 'k';
        profile(p).rysuj = true;
        profile(p).stala = 0;
    };
    profile(0).nazwa = "M";
    route(0, {"S1", "S2", "S3"}, 40, 200);
    for (const char* name : {"B", "C", "D"})
        prof_kreator(static_cast<uint16_t>(model().profiles.size()), name, true, false);
    route(1, {"B1", "S2"}, 30, 160);
    route(2, {"C1", "S2"}, 20, 160);
    profile(2).nodes[0].dno = value_pair(101.30);
    profile(2).nodes[1].dno = value_pair(101.00);
    route(3, {"D1", "S3"}, 25, 160);
    Form1->tabs_odswiez(0);
    const std::string path = file("rzedne.csv",
                                  "Nazwa;Teren;Dno\nS1;102,50;100,80\nS2;102,30;100,60\nS3;102,00;\n"
                                  "B1;102,60;101,20\n");
    run_import(path, [](TtImport& d) {
        role(0, column_kind::wez);
        role(1, column_kind::ter);
        role(2, column_kind::dno);
        user::click(d.rb_UpdateNodes);
        user::click(d.b_OK);
    });
    EXPECT_NEAR(profile(0).nodes[1].dno.s1, 100.60, 1e-9);
    EXPECT_NEAR(profile(1).nodes[1].dno.s1, 100.60, 1e-9);
    EXPECT_NEAR(profile(1).nodes[0].spad, 2.0, 1e-9);
    EXPECT_NEAR(profile(1).nodes[1].zag.s1, 102.30 - 100.60, 1e-9);
    EXPECT_NEAR(profile(2).nodes[1].dno.s1, 101.00, 1e-9);
    // Three S2 and two S3 besides S1 and B1.
    EXPECT_EQ(note(),
              "Zaktualizowano dane 7 węzłów.\r\nRzędną rury z pliku przyjęły węzły bez wpisanej własnej: S2 (B).\r\n"_cp
              "Wpisaną rzędną rury zachowano zamiast rzędnej z pliku w węzłach: S2 (C): 101.00, w pliku 100.60.\r\n"_cp
              "Węzły o nazwach z pliku z inną lub pustą rzędną rury: S3 (M): brak rzędnej; S3 (D): brak rzędnej."_cp);
}

// A manhole K6 that the main sewer K runs through and where the side sewer
// B2 ends. The levels file gives K5 148.60, K6 148.40, K7 148.20 and B1
// 150.00 (B2's first node); the import does the same whichever tab shows.
// - Both profiles enter their levels, B2's inflow at K6 typed 149.50 (a
//   drop of 149.50 - 148.40 = 1.10 m): K takes the file's levels, B2 keeps
//   its typed 149.50 and the note names it.
// - Both profiles enter depths, their levels formed as terrain 150.00 (K)
//   and 151.00 / 150.00 (B2) less the depths 2.00 and 1.50: K 148.00, B1
//   151.00 - 1.50 = 149.50, K6 in B2 150.00 - 1.50 = 148.50. No level was
//   typed: K6 takes the file's 148.40 in both profiles, B1 150.00, and the
//   note names B2's K6 with the 148.50 it had.
TEST_F(TextImportCommand, ALevelsFileGivesASharedManholeTheSameWhicheverTabShows) {
    Form1->rg_PipeOrdinateMode->SetItemIndex(0);
    const std::string path = file("rzedne_k.csv", "Nazwa;Dno\nK5;148,60\nK6;148,40\nK7;148,20\nB1;150,00\n");
    const auto route = [](uint16_t p, std::vector<std::string> names, uint8_t stala) {
        auto& n = profile(p).nodes;
        n.clear();
        for (std::size_t i = 0; i < names.size(); ++i) {
            wezel w;
            czysty_wezel(w);
            w.id = static_cast<uint16_t>(i + 1);
            w.wez = names[i];
            w.dlug = i + 1 < names.size() ? 30 : 0;
            w.fi = value_pair(200);
            n.push_back(w);
        }
        profile(p).networktype = 'k';
        profile(p).rysuj = true;
        profile(p).stala = stala;
    };
    const struct {
        bool typed;
        uint16_t current;
    } cases[] = {{true, 0}, {true, 1}, {false, 0}, {false, 1}};
    for (const auto& c : cases) {
        model().profiles.resize(1);
        profile(0).nazwa = "K";
        route(0, {"K5", "K6", "K7"}, c.typed ? 0 : 1);
        prof_kreator(1, "B2", true, false);
        route(1, {"B1", "K6"}, c.typed ? 0 : 1);
        if (c.typed) {
            const double k[] = {148.60, 148.40, 148.20};
            for (std::size_t i = 0; i < 3; ++i) profile(0).nodes[i].dno = value_pair(k[i]);
            profile(1).nodes[0].dno = value_pair(150.00);
            profile(1).nodes[1].dno = value_pair(149.50);
        } else {
            for (wezel& w : profile(0).nodes) {
                w.ter = w.ter_used = value_pair(150.00);
                w.zag = value_pair(2.00);
            }
            profile(1).nodes[0].ter = profile(1).nodes[0].ter_used = value_pair(151.00);
            profile(1).nodes[1].ter = profile(1).nodes[1].ter_used = value_pair(150.00);
            for (wezel& w : profile(1).nodes) w.zag = value_pair(1.50);
        }
        for (uint16_t p = 0; p < 2; ++p) przelicz(p, false, all_columns);
        if (!c.typed) {
            ASSERT_NEAR(profile(0).nodes[1].dno.s1, 148.00, 1e-9);
            ASSERT_NEAR(profile(1).nodes[1].dno.s1, 148.50, 1e-9);
        }
        Form1->tabs_odswiez(c.current);
        run_import(path, [](TtImport& d) {
            role(0, column_kind::wez);
            role(1, column_kind::dno);
            user::click(d.rb_UpdateNodes);
            user::click(d.b_OK);
        });
        const std::string label = (c.typed ? "typed, tab " : "formed, tab ") + IntToStr(c.current);
        EXPECT_NEAR(profile(0).nodes[0].dno.s2, 148.60, 1e-9) << label;
        EXPECT_NEAR(profile(0).nodes[1].dno.s1, 148.40, 1e-9) << label;
        EXPECT_NEAR(profile(0).nodes[1].dno.s2, 148.40, 1e-9) << label;
        EXPECT_NEAR(profile(0).nodes[2].dno.s1, 148.20, 1e-9) << label;
        EXPECT_NEAR(profile(1).nodes[0].dno.s2, 150.00, 1e-9) << label;
        EXPECT_NEAR(profile(1).nodes[1].dno.s1, c.typed ? 149.50 : 148.40, 1e-9) << label;
        EXPECT_EQ(note(), c.typed ? "Zaktualizowano dane 5 węzłów.\r\nWpisaną rzędną rury zachowano zamiast "_cp
                                    "rzędnej z pliku w węzłach: K6 (B2): 149.50, w pliku 148.40."_cp
                                  : "Zaktualizowano dane 5 węzłów.\r\nW profilu K wprowadzane są teraz ręcznie "_cp
                                    "wartości kolumn \"Rzędna rury\", by zostały takie, jak je zaimportowano.\r\n"_cp
                                    "W profilu B2 wprowadzane są teraz ręcznie wartości kolumn \"Rzędna rury\", "_cp
                                    "by zostały takie, jak je zaimportowano.\r\nRzędną rury z pliku przyjęły węzły "_cp
                                    "bez wpisanej własnej: K6 (B2): 148.50, teraz 148.40."_cp)
            << label;
    }
}

// A row a spreadsheet wrote without its empty last cells ("S2","103,10")
// is read with the fields it has: S2 takes its terrain and keeps its
// invert and diameter. A longer row cannot be placed and is left out. The
// question about the field that is no number names both rows by their
// lines in the file, and so does the note. Where blanks part the fields a
// short row could lack any of them: it is left out and named.
TEST_F(TextImportCommand, AShortRowIsReadWithTheFieldsItHasAndEveryOddRowIsNamed) {
    nodes(0, 4, "S");
    for (wezel& w : profile(0).nodes) {
        w.dno = value_pair(100);
        w.fi = value_pair(160);
    }
    profile(0).stala = 0;  // the inverts entered
    Form1->tabs_odswiez(0);
    const std::string csv = file("calc.csv",
                                 "\"Nazwa\",\"Teren\",\"Dno\",\"DN\"\n\"S1\",\"102,50\",\"100,80\",\"200\"\n"
                                 "\"S2\",\"103,10\"\n\"S3\",\"x\",\"100,40\",\"200\"\n"
                                 "\"S4\",\"101,90\",\"100,15\",\"200\",\"5\"\n");
    bool comma_alone = false;
    run_import(csv, [&](TtImport& d) {
        comma_alone = d.cb_Comma->Checked() && !d.cb_Space->Checked() && !d.cb_Semicolon->Checked();
        role(0, column_kind::wez);
        role(1, column_kind::ter);
        role(2, column_kind::dno);
        role(3, column_kind::fi);
        user::click(d.rb_UpdateNodes);
        ui().answer(IDOK);
        user::click(d.b_OK);
    });
    EXPECT_TRUE(comma_alone);
    const std::string rows =
        "Wiersze pliku z mniejszą liczbą pól niż pierwszy, zaimportowane z tym, co mają (ich brakujące pola nie "_cp
        "zmieniają węzłów): 3.\r\nWiersze pliku pominięte, bo ich pól nie da się przypisać do kolumn: 5."_cp;
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text,
              "Pola, które nie są liczbą: 1.\rwiersz 4, kolumna \"Teren istn.\": \"x\"\r\r"_cp + rows +
                  "\r\rOK importuje pozostałe dane, a te wartości węzłów pozostają bez zmian; Anuluj nie zmienia "_cp
                  "niczego."_cp);
    const wezel& s2 = profile(0).nodes[1];
    EXPECT_EQ(s2.ter, value_pair(103.10));
    EXPECT_EQ(s2.dno, value_pair(100));
    EXPECT_EQ(s2.fi, value_pair(160));
    EXPECT_EQ(profile(0).nodes[3].fi, value_pair(160));  // S4's row left out
    EXPECT_EQ(
        note(),
        "Zaktualizowano dane 3 węzłów.\r\n"_cp + rows +
            "\r\nWpisaną rzędną terenu zastąpiono rzędną z pliku w węzłach: S1 (profil1): 10.00, teraz 102.50; "_cp
            "S2 (profil1): 11.00, teraz 103.10.\r\nWpisaną rzędną rury zastąpiono rzędną z pliku w węzłach: "_cp
            "S1 (profil1): 100.00, teraz 100.80; S3 (profil1): 100.00, teraz 100.40."_cp);

    ui().boxes.clear();
    const std::string blanks = file("punkty.txt", "S1 102.5 100.8\nS2 103.1\n");
    run_import(blanks, [](TtImport& d) {
        role(0, column_kind::wez);
        role(1, column_kind::ter);
        user::click(d.rb_UpdateNodes);
        user::click(d.b_OK);
    });
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_EQ(profile(0).nodes[1].ter, value_pair(103.10));  // from the first file
    EXPECT_EQ(note(),
              "Zaktualizowano dane 1 węzłów.\r\nWiersze pliku pominięte, bo ich pól nie da się przypisać do "_cp
              "kolumn: 2."_cp);
}

// A TAB file whose headings name the units of its values: the flows in
// dm3/s and the slopes in per mille go into a table of m3/h and percent,
// converted (8.15 dm3/s = 8.15 x 3.6 = 29.34 m3/h, 2.50 x 3.6 = 9.00; 5 per
// mille = 0.5 %, 12.5 = 1.25 %), as the preview's titles and the note say;
// the terrain's heading names the table's own unit. The flows are summed at
// once: the side panel shows 29.34 + 9.00 = 38.34 m3/h at W1 of the new
// profile, which sums towards its first node.
TEST_F(TextImportCommand, TheUnitsTheHeadingsNameAreReadAndConverted) {
    user::choose(Form1->cb_NetworkType, 0);
    const std::string path = file("woda.txt",
                                  "Węzeł\tPrzepływ [dm3/s]\tSpadek [‰]\tTeren [m n.p.m.]\n"_cp
                                  "W1\t8,15\t5\t101,20\nW2\t2,50\t12,5\t100,80\n");
    std::vector<std::string> titles;
    run_import(path, [&](TtImport& d) {
        role(0, column_kind::wez);
        role(1, column_kind::flow);
        role(2, column_kind::spad);
        role(3, column_kind::ter);
        for (int c = 0; c < d.sag->ColCount(); ++c) titles.push_back(d.sag->Cells(c, 0));
        user::click(d.rb_ToNewProfile);
        user::click(d.b_OK);
    });
    EXPECT_EQ(titles, (std::vector<std::string>{"Węzeł"_cp, "Przepływ z odc. [dm3/s]"_cp, "Spadek [‰]"_cp,
                                                "Teren istn. [m n.p.m.]"_cp}));
    ASSERT_EQ(model().current_profile, 1);
    const auto& n = profile(1).nodes;
    ASSERT_EQ(n.size(), 2u);
    EXPECT_NEAR(n[0].flow, 29.34, 1e-9);
    EXPECT_NEAR(n[1].flow, 9.0, 1e-9);
    EXPECT_NEAR(n[0].spad, 0.5, 1e-9);
    EXPECT_NEAR(n[1].spad, 1.25, 1e-9);
    EXPECT_EQ(n[1].ter, value_pair(100.80));
    EXPECT_EQ(note().substr(0, note().find("\r\nW profilu")),
              "Zaimportowano dane do 2 węzłów.\r\nKolumnę \"Przepływ z odc.\" wczytano w jednostce z nagłówka "_cp
              "(dm3/s) i przeliczono na m3/h.\r\nKolumnę \"Spadek\" wczytano w jednostce z nagłówka (‰) i "_cp
              "przeliczono na %.\r\nNowy profil profil2 jest typu \"inny\": typ sieci wybierz w panelu bocznym."_cp);
    EXPECT_NEAR(n[0].sflow, 38.34, 1e-9);
    int row = -1;
    for (int r = 1; r < Form1->sag_Panel->RowCount(); ++r)
        if (Form1->sag_Panel->Cells(0, r) == "Przepływ"_cp) row = r;
    ASSERT_GE(row, 0);
    Form1->sg1->SetRow(2);
    EXPECT_EQ(Form1->sag_Panel->Cells(2, row), "38.340");

    // A unit the program does not know for the column is asked about:
    // Cancel goes back to the dialog, OK reads it in the table's unit.
    const std::string unknown = file("obce.txt", "Węzeł\tPrzepływ [kg/h]\nW1\t4\n"_cp);
    bool still_open = false;
    run_import(unknown, [&](TtImport& d) {
        role(0, column_kind::wez);
        role(1, column_kind::flow);
        user::click(d.rb_UpdateNodes);
        ui().answer(IDCANCEL);
        user::click(d.b_OK);
        still_open = d.ModalResult() == mrNone;
        ui().answer(IDOK);
        user::click(d.b_OK);
    });
    EXPECT_TRUE(still_open);
    ASSERT_EQ(ui().boxes.size(), 2u);
    EXPECT_EQ(ui().boxes[0].text,
              "Nagłówki podają jednostki, których program nie zna dla tych kolumn:\rkolumna \"Przepływ z odc.\": "_cp
              "\"kg/h\" (w tabeli m3/h)\r\rOK wczytuje ich wartości w jednostkach tabeli; Anuluj wraca do okna "_cp
              "importu."_cp);
    EXPECT_NEAR(profile(1).nodes[0].flow, 4, 1e-9);
    EXPECT_EQ(note(),
              "Zaktualizowano dane 1 węzłów.\r\nKolumnę \"Przepływ z odc.\" wczytano w jednostce tabeli (m3/h), "_cp
              "choć nagłówek podaje \"kg/h\"."_cp);
}

// The first profile of a new project enters slopes, and a profile a route
// import made enters what the first one does: imported pipe ordinates would
// be recomputed from the slopes. Each profile the import writes pipe
// ordinates into enters pipe ordinates from then on, and the note says so.
TEST_F(TextImportCommand, ImportedPipeOrdinatesStayInProfilesThatEnteredSlopes) {
    ASSERT_EQ(Form1->rg_ManuallyValue->ItemIndex(), 2);
    nodes(0, 3, "S");
    prof_kreator(0, "profil2", true, false);
    nodes(1, 2, "K");
    Form1->tabs_odswiez(0);
    ASSERT_EQ(recalculation_modes(1).kept, 2);
    // Terrain, pipe ordinate and diameter: the depths are 102.40 - 100.50 =
    // 1.90, 102.10 - 100.30 = 1.80, 101.80 - 100.10 = 1.70, and in the
    // second profile 101.00 - 99.00 = 2.00, 100.00 - 98.50 = 1.50.
    const std::string path = file("rzedne.csv",
                                  "S1;102.40;100.50;200\nS2;102.10;100.30;200\nS3;101.80;100.10;200\n"
                                  "K1;101.00;99.00;160\nK2;100.00;98.50;160\n");
    run_import(path, [](TtImport& d) {
        role(0, column_kind::wez);
        role(1, column_kind::ter);
        role(2, column_kind::dno);
        role(3, column_kind::fi);
        user::click(d.rb_UpdateNodes);
        user::click(d.b_OK);
    });
    const struct {
        uint16_t profile;
        std::vector<double> dno, zag;
    } expected[] = {{0, {100.5, 100.3, 100.1}, {1.9, 1.8, 1.7}}, {1, {99.0, 98.5}, {2.0, 1.5}}};
    for (const auto& e : expected) {
        EXPECT_EQ(recalculation_modes(e.profile).kept, 0) << e.profile;
        EXPECT_EQ(profile(e.profile).stala, 0) << e.profile;
        const auto& n = profile(e.profile).nodes;
        for (std::size_t i = 0; i < e.dno.size(); ++i) {
            EXPECT_NEAR(n[i].dno.s2, e.dno[i], 1e-9) << e.profile << " " << i;
            EXPECT_NEAR(n[i].zag.s2, e.zag[i], 1e-9) << e.profile << " " << i;
        }
    }
    EXPECT_EQ(Form1->rg_ManuallyValue->ItemIndex(), 0);
    EXPECT_EQ(
        note(),
        "Zaktualizowano dane 5 węzłów.\r\nW profilu profil1 wprowadzane są teraz ręcznie wartości "_cp
        "kolumn \"Rzędna rury\", by zostały takie, jak je zaimportowano.\r\nW profilu profil2 "_cp
        "wprowadzane są teraz ręcznie wartości kolumn \"Rzędna rury\", by zostały takie, jak je "_cp
        "zaimportowano.\r\nWpisaną rzędną terenu zastąpiono rzędną z pliku w węzłach: S1 (profil1): 10.00, teraz "_cp
        "102.40; S2 (profil1): 11.00, teraz 102.10; S3 (profil1): 12.00, teraz 101.80; K1 (profil2): 10.00, "_cp
        "teraz 101.00; K2 (profil2): 11.00, teraz 100.00."_cp);
}

// The node table shows slopes in per mille and pipe ordinates at the
// pipe's axis; its export comes back through the import into a new profile
// as the same table, the columns' roles guessed from their titles and the
// separator from the lines: the TAB-separated text (a TAB after every
// cell), and the CSV file (UTF-8 after its mark, a comment with a
// semicolon, a comma, quotes and a Polish letter quoted) with a decimal
// point between commas and with a decimal comma between semicolons.
TEST_F(TextImportCommand, TheExportedTableComesBackAsTheSameTable) {
    ui().on_modal("Ttopcje", [](TForm&) {
        user::choose(topcje->cb_GradientMode, 1);
        user::click(topcje->b_OK);
    });
    topcje->ShowModal();
    user::choose(Form1->rg_PipeOrdinateMode, 1);
    user::choose(Form1->rg_ManuallyValue, 0);
    nodes(0, 3, "S");
    const struct {
        double ter, dno, fi, dlug;
        const char* mat;
        std::string kom;
    } values[] = {{102.4, 100.5, 200, 40, "PVC", ""},
                  {102.1, 100.3, 200, 30, "PVC", "studnia rewizyjna"},
                  {101.8, 100.1, 160, 0, "", "Studnia \"A\"; rew., ż"_cp}};
    for (std::size_t i = 0; i < 3; ++i) {
        wezel& w = profile(0).nodes[i];
        w.ter = w.ter_used = value_pair(values[i].ter);
        w.dno = value_pair(values[i].dno);
        w.fi = value_pair(values[i].fi);
        w.dlug = values[i].dlug;
        w.mat = values[i].mat;
        w.kom = values[i].kom;
    }
    const auto table = [] {
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < Form1->sg1->RowCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < Form1->sg1->ColCount(); ++c) rows.back().push_back(Form1->sg1->Cells(c, r));
        }
        return rows;
    };
    const struct {
        int type;
        const char* file;
        char decimal;
        const char* axis;  // S1's pipe ordinate as the table shows it
        bool tab, comma, semicolon;
    } cases[] = {
        {5, "tabela.txt", '.', "100.60", true, false, false},
        {4, "tabela.csv", '.', "100.60", false, true, false},
        {4, "tabela_pl.csv", ',', "100,60", false, false, true},
    };
    uint16_t made = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        decimal_separator = c.decimal;
        Form1->tabs_odswiez(0);
        const auto exported = table();
        // S1 at the axis of DN 200: 100.50 + 0.10.
        EXPECT_EQ(exported.at(2).at(static_cast<std::size_t>(model().position_of(column_kind::dno))), c.axis);
        const std::string path = home.file(c.file);
        ui().choose_file(path, c.type);
        user::choose_menu(Form1->mi_Export);

        bool blank = true, tab = false, comma = false, semicolon = false;
        int header = -1;
        run_import(path, [&](TtImport& d) {
            blank = d.cb_Space->Checked();
            tab = d.cb_Tab->Checked();
            comma = d.cb_Comma->Checked();
            semicolon = d.cb_Semicolon->Checked();
            header = d.se_header_count->Value();
            user::click(d.rb_ToNewProfile);
            user::click(d.b_OK);
        });
        EXPECT_EQ(std::vector<bool>({blank, tab, comma, semicolon}),
                  std::vector<bool>({false, c.tab, c.comma, c.semicolon}));
        EXPECT_EQ(header, 2);
        ASSERT_EQ(model().current_profile, made);
        EXPECT_EQ(table(), exported);
        const auto& n = profile(made).nodes;
        ASSERT_EQ(n.size(), 3u);
        EXPECT_NEAR(n[0].dno.s2, 100.5, 1e-9);
        EXPECT_EQ(n[1].kom, "studnia rewizyjna");
        EXPECT_EQ(n[2].kom, "Studnia \"A\"; rew., ż"_cp);
        EXPECT_EQ(n[2].mat, "");
        ++made;
    }
}

TEST_F(TextImportCommand, ANewFileKeepsTheRolesOfColumnsUnderTheSameHeadingsOnly) {
    const std::string first = file("pierwszy.csv", "Nr;Wys;Uwagi\nS1;101.5;a\n");
    const std::string same = file("drugi.csv", "Nr;X;Uwagi\nS1;7501000;b\n");
    const std::string bare = file("trzeci.csv", "S1;101.5;c\n");
    run_import(first, [](TtImport& d) {
        role(0, column_kind::wez);
        role(1, column_kind::ter);
        role(2, column_kind::kom);
        user::click(d.b_OK);
    });
    std::vector<std::vector<int>> roles;
    for (const std::string& path : {same, bare})
        run_import(path, [&](TtImport& d) {
            roles.emplace_back();
            for (int c = 0; c < d.sag->ColCount(); ++c) roles.back().push_back(d.column_role(c));
            user::click(d.b_Cancel);
        });
    const int name = model().position_of(column_kind::wez), comment = model().position_of(column_kind::kom);
    // "X" is no "Wys": its column takes no terrain; the file without
    // headings keeps nothing.
    EXPECT_EQ(roles, (std::vector<std::vector<int>>{{name, -1, comment}, {-1, -1, -1}}));
}

// A profile the import makes is included in the drawing, of the type
// "other" (the file names none), and its nodes take the automatic defaults that
// nodes typed in take: in a fresh configuration slope 2 %, the first
// material of the list, diameter 110 mm, and the automatic trench width
// that grows with it and with the depth, in whole decimetres: typed in
// without levels Ceil((0.50 + 0.110) x 10) / 10 = 0.7; imported with the
// terrain 11 and 12 over no pipe ordinate, 11 and 12 m deep, beyond 4.00
// m, where EN 1610 asks 1.00.
TEST_F(TextImportCommand, AProfileTheImportMakesTakesTheDefaultsOfOneTypedIn) {
    user::choose(Form1->cb_NetworkType, 1);
    const char sewer = profile(0).networktype;
    ASSERT_NE(sewer, 'i');
    wstaw(true);
    wstaw(true);
    const std::string path = file("nowy.txt", "A 11\nB 12\n");
    run_import(path, [](TtImport& d) {
        role(0, column_kind::wez);
        role(1, column_kind::ter);
        user::click(d.rb_ToNewProfile);
        user::click(d.b_OK);
    });
    ASSERT_EQ(model().profiles.size(), 2u);
    const odcinek& p = profile(1);
    EXPECT_TRUE(p.rysuj);
    EXPECT_TRUE(p.pl2r_wart);
    EXPECT_EQ(p.networktype, 'i');
    EXPECT_EQ(profile(0).networktype, sewer);
    ASSERT_EQ(p.nodes.size(), 2u);
    const std::string first_material = first_item(settings().data_lists[0]);
    ASSERT_FALSE(first_material.empty());
    for (std::size_t i = 0; i < 2; ++i) {
        const wezel& typed = profile(0).nodes[i];
        const wezel& n = p.nodes[i];
        EXPECT_EQ(n.mat, first_material) << i;
        EXPECT_EQ(n.fi, value_pair(110)) << i;
        EXPECT_EQ(typed.szer, value_pair(0.7)) << i;
        EXPECT_EQ(n.szer, value_pair(1.0)) << i;
        EXPECT_TRUE(n.szer_filled && typed.szer_filled) << i;
        EXPECT_EQ(n.spad, 2) << i;
        EXPECT_EQ(std::tie(n.mat, n.fi, n.spad), std::tie(typed.mat, typed.fi, typed.spad)) << i;
    }
}

}  // namespace

// A levels file imported again over ground levels typed since: the file's
// values go into every node of their names, and the note names the typed
// ones it replaced with what they were, as it names the pipe levels kept.
// S1's typed 102.50 is the file's (nothing replaced), S2's typed 102.35
// becomes the file's 102.30, S3 had none and takes 102.00 unnamed.
TEST_F(TextImportCommand, UpdateModeNamesTheTypedGroundLevelsItReplaced) {
    Form1->rg_PipeOrdinateMode->SetItemIndex(0);
    three_sewer_nodes({102.50, 102.35, 0}, [](wezel& w, double typed) { w.ter = w.ter_used = value_pair(typed); });
    Form1->tabs_odswiez(0);
    const std::string path = file("teren.csv", "Nazwa;Teren\nS1;102,50\nS2;102,30\nS3;102,00\n");
    run_import(path, [](TtImport& d) {
        role(0, column_kind::wez);
        role(1, column_kind::ter);
        user::click(d.rb_UpdateNodes);
        user::click(d.b_OK);
    });
    EXPECT_NEAR(profile(0).nodes[1].ter.s1, 102.30, 1e-9);
    EXPECT_NEAR(profile(0).nodes[2].ter.s1, 102.00, 1e-9);
    EXPECT_EQ(note(),
              "Zaktualizowano dane 3 węzłów.\r\nWpisaną rzędną terenu zastąpiono rzędną z pliku w węzłach: "_cp
              "S2 (M): 102.35, teraz 102.30."_cp);
}

// A levels file imported again over pipe levels typed since, in a profile
// that enters them: the file's go into the nodes, and the note names the
// typed ones it replaced with both values, as it names ground levels.
// S1's typed 100.80 is the file's (nothing replaced); S2's typed 100.65
// becomes the file's 100.60; S3's 100.30 is a level the program formed
// where none was given (a node an import made), no user's: it takes the
// file's 100.40 without being named as typed.
TEST_F(TextImportCommand, UpdateModeNamesTheTypedPipeLevelsItReplaced) {
    Form1->rg_PipeOrdinateMode->SetItemIndex(0);
    three_sewer_nodes({100.80, 100.65, 100.30}, [](wezel& w, double typed) { w.dno = value_pair(typed); });
    profile(0).nodes[2].dno_filled = true;
    profile(0).stala = 0;
    Form1->tabs_odswiez(0);
    const std::string path = file("dno.csv", "Nazwa;Dno\nS1;100,80\nS2;100,60\nS3;100,40\n");
    run_import(path, [](TtImport& d) {
        role(0, column_kind::wez);
        role(1, column_kind::dno);
        user::click(d.rb_UpdateNodes);
        user::click(d.b_OK);
    });
    EXPECT_NEAR(profile(0).nodes[1].dno.s1, 100.60, 1e-9);
    EXPECT_NEAR(profile(0).nodes[2].dno.s1, 100.40, 1e-9);
    EXPECT_FALSE(profile(0).nodes[2].dno_filled) << "the file gave it";
    EXPECT_EQ(note(),
              "Zaktualizowano dane 3 węzłów.\r\nWpisaną rzędną rury zastąpiono rzędną z pliku w węzłach: "_cp
              "S2 (M): 100.65, teraz 100.60."_cp);
}

// A new profile the import makes is of the type "other" (the file names no
// network; the note says to choose it in the side panel) and enters what
// the project's first profile enters, whichever tab is shown: a water main
// entering slopes first, a sewer entering depths second.
TEST_F(TextImportCommand, ANewProfileIsOfTheTypeOtherAndEntersWhatTheFirstEntersWhicheverTabShows) {
    const std::string path = file("punkty.csv", "A;11\nB;12\nC;13\n");
    for (const int shown : {0, 1}) {
        SCOPED_TRACE("tab " + std::to_string(shown));
        model().profiles.resize(1);
        Form1->tabs_odswiez(0);
        nodes(0, 2);
        profile(0).networktype = 'w';
        profile(0).stala = 2;
        prof_kreator(0, "K", true, false);
        nodes(1, 2, "K");
        profile(1).networktype = 'k';
        profile(1).stala = 1;
        Form1->tabs_odswiez(shown);
        run_import(path, [](TtImport& d) {
            role(0, column_kind::wez);
            role(1, column_kind::ter);
            user::click(d.rb_ToNewProfile);
            user::click(d.b_OK);
        });
        ASSERT_EQ(model().profiles.size(), 3u);
        EXPECT_EQ(profile(2).networktype, 'i');
        EXPECT_EQ(recalculation_modes(2).kept, 2);
        EXPECT_EQ(profile(0).networktype, 'w');
        EXPECT_EQ(profile(1).networktype, 'k');
        EXPECT_EQ(note(),
                  "Zaimportowano dane do 3 węzłów.\r\nNowy profil profil2 jest typu \"inny\": typ sieci "_cp
                  "wybierz w panelu bocznym."_cp);
    }
}
