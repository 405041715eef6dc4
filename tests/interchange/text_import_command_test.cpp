// The import of a delimited text through the "&Importuj..." command and its
// dialog, played headless: the file chosen, the header guessed, the
// preview, roles given to columns, and the rows written into a new
// profile, the current one or the named nodes of every profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "forms/import.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/project.h"
#include "model/recalculation.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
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
    EXPECT_EQ(titles_with_name, (std::vector<std::string>{title(column_kind::wez), "", "", title(column_kind::ter)}));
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
        {[](TtImport&) {}, {"1", "2", "3"}, "2"},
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
    EXPECT_FALSE(p.rysuj);
    EXPECT_EQ(model().current_profile, 1);
    EXPECT_EQ(Form1->tab_profile->TabIndex(), 1);
    ASSERT_EQ(p.nodes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(p.nodes[i].id, i + 1);
        EXPECT_EQ(p.nodes[i].ter, value_pair(11.0 + static_cast<double>(i)));
    }
    EXPECT_EQ(note(), "Zaimportowano dane do 3 węzłów."_cp);
    EXPECT_TRUE(model().project_modified);
    EXPECT_EQ(profile(0).nodes.size(), 2u);
}

TEST_F(TextImportCommand, OverwritingSixNodesWithFiveRowsAfterTheQuestionKeepsTheSixth) {
    nodes(0, 6);
    Form1->tabs_odswiez(0);
    // Eight data lines, three of them with another number of fields.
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
            "stosunku do pierwszego importowanego węzła "_cp);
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

TEST_F(TextImportCommand, UpdateModeWritesEveryNamedNodeOfEveryProfileAndRecalculatesThem) {
    nodes(0, 3, "W");
    prof_kreator(0, "profil2", true, false);
    nodes(1, 4, "W");
    Form1->tabs_odswiez(0);
    przelicz(0, false, all_columns);
    przelicz(1, false, all_columns);
    ASSERT_EQ(profile(1).nodes[2].odl, 20);
    // W2's length and comment, W3's terrain; the name column second; a name
    // that no node bears changes nothing.
    const std::string path = file("aktualizuj.txt", "25 W2 studnia 0\n5 W3 - 120.5\n7 Q9 x 1\n");
    run_import(path, [](TtImport& d) {
        user::click(d.cb_SkipHeader);  // the guess takes the first line for a header
        role(0, column_kind::dlug);
        role(1, column_kind::wez);
        role(2, column_kind::kom);
        role(3, column_kind::ter);
        ASSERT_TRUE(d.rb_UpdateNodes->Enabled());
        user::click(d.rb_UpdateNodes);
        user::click(d.b_OK);
    });
    for (std::size_t p = 0; p < 2; ++p) {
        const auto& n = profile(p).nodes;
        EXPECT_EQ(n[1].dlug, 25) << p;
        EXPECT_EQ(n[1].kom, "studnia") << p;
        EXPECT_EQ(n[1].ter, value_pair(0)) << p;
        EXPECT_EQ(n[2].dlug, 5) << p;
        EXPECT_EQ(n[2].ter, value_pair(120.5)) << p;
        // Both recalculated: the chainage after W2 follows its new length.
        EXPECT_EQ(n[2].odl, 35) << p;
    }
    EXPECT_EQ(profile(1).nodes[3].odl, 40);
    EXPECT_EQ(model().profiles.size(), 2u);
    EXPECT_TRUE(model().project_modified);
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

}  // namespace
