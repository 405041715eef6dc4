// The text import through the real main window: "&Plik", "&Importuj...",
// the Qt open dialog answered with a CSV that LibreOffice Calc made.
// Surveyed points: the header lines found, "Średnik" unticked and ticked
// again in the import window, a preview column clicked and a role
// double-clicked for three columns (and Enter on a role's line for a
// fourth), "Importuj", and the nodes in the current profile. Levels under
// the node table's titles, every text quoted: the roles guessed from the
// titles, "Importuj" alone, and the pipe ordinates kept in a new project's
// first profile, which entered slopes; the next file, under other headings,
// has no roles. The levels again, into the named nodes ("Aktualizuj dane w
// węzłach"), and Calc's comma CSV with its quoted decimal commas into nodes
// of other names: the box that says no node bears them, and the window
// left open. The windows are pictured with their previews, the roles in
// bold and the status panels. A TAB file whose headings name the units of
// its flows and slopes, read and converted, and the sums of the flows in
// the side panel at once; the levels into a main sewer whose branch ends
// in its manhole without an invert of its own.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QtTest>

#include <functional>
#include <string>
#include <vector>

#include "forms/dxf_import.h"
#include "forms/import.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "halvoren_build_paths.h"
#include "model/columns.h"
#include "model/recalculation.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

namespace text_import_journey_test {

class TextImportJourney : public MainWindowTest {
protected:
    // "&Importuj..." of the "&Plik" menu as the menu bar shows it.
    QAction* import_command() { return menu_command(Form1->mi_File, Form1->mi_Import->Caption()); }
    // A click on the preview's column, then one click on the line of the
    // role in the list; with `twice`, a double click on it after (or, with
    // `by_enter`, Enter on it), as a person who does not know one is enough.
    void give_role(int col, column_kind kind, bool by_enter = false, bool twice = true) {
        click_cell(tImport->sag, col, 1);
        ASSERT_EQ(tImport->sag->Col(), col);
        auto* list = widget_as<QListWidget>(tImport->lb_Columns);
        ASSERT_NE(list, nullptr);
        const std::string prefix = IntToStr(model().position_of(kind)) + "=";
        int line = -1;
        for (int i = 0; i < tImport->lb_Columns->Items().Count(); ++i)
            if (tImport->lb_Columns->Items()[i].rfind(prefix, 0) == 0) line = i;
        ASSERT_GE(line, 0);
        list->scrollToItem(list->item(line));
        settle();
        const QPoint at = list->visualItemRect(list->item(line)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
        if (!twice) return;
        // Enter on the line acts as the double click; the window stays.
        if (by_enter) key(list, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        else QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }
    void click_role(int col, column_kind kind) { give_role(col, kind, false, false); }
    // The command on a file of LibreOffice's: the name typed into the open
    // dialog, then `play` in the import window once it shows.
    void import_file(const char* name, std::function<void()> play) {
        import_path(path_join(HALVOREN_TEXT_FIXTURES, name), std::move(play));
    }
    // The command on a file of that path.
    void import_path(const std::string& path, std::function<void()> play) {
        ASSERT_TRUE(FileExists(path));
        QTimer::singleShot(0, [this, path, play] {
            settle();
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            once_shown(*tImport, play);
            type_file_name(dialog, gui::qs(path));
        });
        QAction* command = import_command();
        ASSERT_NE(command, nullptr);
        command->trigger();
        settle();
    }
    void click_button(TControl* c) {
        auto* button = widget_as<QAbstractButton>(c);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, button->height() / 2));
        settle();
    }
    // "szeroki.csv": `rows` lines of `cols` fields split by semicolons, the
    // node S1, S2, ... first, then 101,r to 1cc,r (c the column, r the row
    // from 0).
    std::string wide_file(int rows, int cols) {
        std::string text;
        for (int r = 0; r < rows; ++r) {
            text += "S" + std::to_string(r + 1);
            for (int c = 1; c < cols; ++c) text += ";" + std::to_string(100 + c) + "," + std::to_string(r);
            text += "\n";
        }
        const std::string path = home.file("szeroki.csv");
        write_file(path, text);
        return path;
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (int c = 0; c < tImport->sag->ColCount(); ++c) out.push_back(tImport->sag->Cells(c, 0));
        return out;
    }
    std::vector<std::string> first_row() const {
        std::vector<std::string> out;
        for (int c = 0; c < tImport->sag->ColCount(); ++c) out.push_back(tImport->sag->Cells(c, 1));
        return out;
    }
};

TEST_F(TextImportJourney, TheCalcCsvGoesIntoTheCurrentProfileThroughTheRealWindows) {
    const std::string csv = path_join(HALVOREN_TEXT_FIXTURES, "punkty.csv");
    ASSERT_TRUE(FileExists(csv));
    const std::string documents = home.file("dokumenty");
    ForceDirectories(documents);
    folders().documents_folder = documents;
    decimal_separator = ',';

    QString start;
    bool shown = false;
    std::vector<std::string> one_column, five_columns;
    int header = -1;
    std::string lines_panel, file_panel;
    bool bold = false;
    QTimer::singleShot(0, [&] {
        settle();
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        start = dialog->directory().absolutePath();
        once_shown(*tImport, [&] {
            shown = true;
            header = tImport->se_header_count->Value();
            auto* semicolon = widget_as<QCheckBox>(tImport->cb_Semicolon);
            ASSERT_NE(semicolon, nullptr);
            ASSERT_TRUE(semicolon->isChecked());
            // Without the semicolon a line is one field; with it, five.
            QTest::mouseClick(semicolon, Qt::LeftButton, Qt::NoModifier, QPoint(5, semicolon->height() / 2));
            settle();
            one_column = first_row();
            QTest::mouseClick(semicolon, Qt::LeftButton, Qt::NoModifier, QPoint(5, semicolon->height() / 2));
            settle();
            EXPECT_TRUE(tImport->cb_Semicolon->Checked());
            five_columns = first_row();
            give_role(0, column_kind::wez);
            give_role(1, column_kind::ter);
            give_role(2, column_kind::wsplx);
            give_role(4, column_kind::kom, true);
            EXPECT_TRUE(window(*tImport)->isVisible());
            bold = (tImport->sag->effective_font(1, 0).Style & fsBold) != 0;
            lines_panel = tImport->sb->Panels(0)->Text();
            file_panel = tImport->sb->Panels(1)->Text();
            screenshot(window(*tImport), QStringLiteral("TtImport"));
            auto* ok = widget_as<QPushButton>(tImport->b_OK);
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
            settle();
        });
        type_file_name(dialog, gui::qs(csv));
    });
    QAction* command = import_command();
    ASSERT_NE(command, nullptr);
    command->trigger();
    settle();

    EXPECT_EQ(gui::cp(start), documents);
    EXPECT_TRUE(shown);
    EXPECT_EQ(header, 2);
    EXPECT_EQ(one_column, (std::vector<std::string>{"Ś1;101,25;5432,10;6789,25;studzienka"_cp}));
    EXPECT_EQ(five_columns, (std::vector<std::string>{"Ś1"_cp, "101,25", "5432,10", "6789,25", "studzienka"}));
    EXPECT_TRUE(bold);
    EXPECT_EQ(lines_panel, "4");
    EXPECT_EQ(file_panel, "punkty.csv");
    EXPECT_FALSE(window(*tImport)->isVisible());

    // The fresh project's empty profile took the four points.
    ASSERT_EQ(model().profiles.size(), 1u);
    const auto& n = model().profiles[0].nodes;
    ASSERT_EQ(n.size(), 4u);
    const std::vector<std::string> names = {"Ś1"_cp, "Żuraw2"_cp, "Łęg3"_cp, "Ó4"_cp};
    const std::vector<double> ter = {101.25, 100.8, 99.95, 99.4};
    const std::vector<double> x = {5432.1, 5450, 5471.35, 5490};
    const std::vector<std::string> comments = {"studzienka", "zasuwa", "trójnik"_cp, "hydrant"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(n[i].wez, names[i]) << i;
        EXPECT_EQ(n[i].ter, value_pair(ter[i])) << i;
        EXPECT_EQ(n[i].wsplx, x[i]) << i;
        EXPECT_EQ(n[i].wsply, 0) << i;
        EXPECT_EQ(n[i].kom, comments[i]) << i;
    }
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::wez), 2), "Ś1"_cp);
    screenshot(window(*Form1), QStringLiteral("text_import_nodes"));
}

// The depths the levels give: 102.40 - 100.50, 102.10 - 100.30,
// 101.80 - 100.10, 101.90 - 99.90.
const std::vector<std::string> level_depths = {"1,90", "1,80", "1,70", "2,00"};
const std::vector<std::string> level_inverts = {"100,50", "100,30", "100,10", "99,90"};

TEST_F(TextImportJourney, TheLevelsKeepTheirPipeOrdinatesInTheFirstProfileOfANewProject) {
    // A Polish user: the table's titles, which the file's headings name.
    restart_in("polski");
    decimal_separator = ',';
    ASSERT_EQ(Form1->rg_ManuallyValue->ItemIndex(), 2);
    std::vector<std::string> guessed, next_titles;
    bool current = false, bold = false, next_shown = false;
    import_file("rzedne.csv", [&] {
        guessed = titles();
        current = tImport->rb_ToCurrentProfile->Checked();
        bold = (tImport->sag->effective_font(2, 0).Style & fsBold) != 0;
        screenshot(window(*tImport), QStringLiteral("TtImport_titles_guessed"));
        click_button(tImport->b_OK);
    });
    EXPECT_EQ(guessed, (std::vector<std::string>{"Węzeł"_cp, "Teren istn. [m n.p.m.]", "Rzędna rury [m n.p.m.]"_cp,
                                                 "Średnica [mm]"_cp}));
    EXPECT_TRUE(current);
    EXPECT_TRUE(bold);
    EXPECT_FALSE(window(*tImport)->isVisible());
    ASSERT_EQ(model().profiles.size(), 1u);
    ASSERT_EQ(model().profiles[0].nodes.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Form1->sg1->Cells(col(column_kind::dno), i + 2), level_inverts[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(Form1->sg1->Cells(col(column_kind::zag), i + 2), level_depths[static_cast<std::size_t>(i)]) << i;
    }
    // The side panel shows the pipe ordinate entered; the status bar says why.
    EXPECT_EQ(Form1->rg_ManuallyValue->ItemIndex(), 0);
    EXPECT_NE(Form1->StatusBar1->Panels(0)->Text().find("\"Rzędna rury\""_cp), std::string::npos);
    screenshot(window(*Form1), QStringLiteral("text_import_levels"));

    // The surveyed points stand under other headings: no role is kept.
    import_file("punkty.csv", [&] {
        next_shown = true;
        next_titles = titles();
        click_button(tImport->b_Cancel);
    });
    EXPECT_TRUE(next_shown);
    EXPECT_EQ(next_titles, std::vector<std::string>(5, ""));
    EXPECT_EQ(model().profiles.size(), 1u);
}

TEST_F(TextImportJourney, TheLevelsUpdateTheNamedNodesAndNamesNoNodeBearsAreReported) {
    restart_in("polski");
    decimal_separator = ',';
    auto& nodes = model().profiles.at(0).nodes;
    for (int i = 0; i < 4; ++i) {
        wezel w;
        w.id = static_cast<uint16_t>(i + 1);
        czysty_wezel(w);
        w.wez = "S" + std::to_string(i + 1);
        w.dlug = 40;
        nodes.push_back(w);
    }
    Form1->tabs_odswiez(0);
    import_file("rzedne.csv", [&] {
        click_button(tImport->rb_UpdateNodes);
        EXPECT_TRUE(tImport->rb_UpdateNodes->Checked());
        click_button(tImport->b_OK);
    });
    EXPECT_FALSE(window(*tImport)->isVisible());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Form1->sg1->Cells(col(column_kind::dno), i + 2), level_inverts[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(Form1->sg1->Cells(col(column_kind::zag), i + 2), level_depths[static_cast<std::size_t>(i)]) << i;
    }

    // Other names: the comma CSV's decimals whole in the preview, the box
    // that names what the file holds, and the window still open.
    for (wezel& w : model().profiles[0].nodes) w.wez = "T" + w.wez.substr(1);
    Form1->tabs_odswiez(0);
    std::string first_level;
    QString said;
    bool open_after = false;
    import_file("rzedne_przecinek.csv", [&] {
        first_level = tImport->sag->Cells(1, 1);
        click_button(tImport->rb_UpdateNodes);
        when_modal_over(window(*tImport), [&](QWidget* over) {
            auto* box = qobject_cast<QMessageBox*>(over);
            ASSERT_NE(box, nullptr);
            said = box->text();
            screenshot(box, QStringLiteral("TtImport_no_named_node"));
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        click_button(tImport->b_OK);
        open_after = window(*tImport)->isVisible();
        click_button(tImport->b_Cancel);
    });
    EXPECT_EQ(first_level, "102,40");
    EXPECT_TRUE(open_after);
    EXPECT_EQ(gui::cp(said),
              "Żaden węzeł projektu nie nosi nazwy z kolumny \"Węzeł\"; nic nie zmieniono.\r"_cp
              "Nazwy w pliku: \"S1\", \"S2\", \"S3\", \"S4\""_cp);
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::dno), 2), "100,50");
}

// Flows in dm3/s and slopes in per mille by their headings, into the
// table's m3/h and percent: 8,15 x 3,6 = 29,34 m3/h and 2,50 x 3,6 = 9,00;
// 5 per mille = 0,5 %. The water main sums towards its first node: the side
// panel's "Przepływ" at W1 shows 29,34 + 9,00 = 38,34 right away.
TEST_F(TextImportJourney, TheUnitsOfTheHeadingsAreReadAndTheSumsShownAtOnce) {
    restart_in("polski");
    decimal_separator = ',';
    model().profiles[0].networktype = 'w';
    Form1->tabs_odswiez(0);
    const std::string path = home.file("woda.txt");
    write_file(path, "Węzeł\tPrzepływ [dm3/s]\tSpadek [‰]\nW1\t8,15\t5\nW2\t2,50\t12,5\n"_cp);
    std::vector<std::string> shown;
    import_path(path, [&] {
        give_role(0, column_kind::wez);
        give_role(1, column_kind::flow);
        give_role(2, column_kind::spad);
        shown = titles();
        screenshot(window(*tImport), QStringLiteral("TtImport_units"));
        click_button(tImport->rb_ToCurrentProfile);
        click_button(tImport->b_OK);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"Węzeł"_cp, "Przepływ z odc. [dm3/s]"_cp, "Spadek [‰]"_cp}));
    ASSERT_EQ(model().profiles[0].nodes.size(), 2u);
    EXPECT_NEAR(model().profiles[0].nodes[0].flow, 29.34, 1e-9);
    EXPECT_NEAR(model().profiles[0].nodes[0].spad, 0.5, 1e-9);
    const std::string note = Form1->StatusBar1->Panels(0)->Text();
    EXPECT_NE(note.find("Kolumnę \"Przepływ z odc.\" wczytano w jednostce z nagłówka (dm3/s) i przeliczono na "_cp
                        "m3/h."),
              std::string::npos)
        << cp1250_to_utf8(note);
    click_cell(Form1->sg1, col(column_kind::wez), 2);
    int row = -1;
    for (int r = 1; r < Form1->sag_Panel->RowCount(); ++r)
        if (Form1->sag_Panel->Cells(0, r) == "Przepływ"_cp) row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(Form1->sag_Panel->Cells(2, row), "38,340");
    screenshot(window(*Form1), QStringLiteral("text_import_units"));
}

// The levels into the main sewer M (S1, S2, S3), shown; the branch B ends
// in S2 without an invert and takes the file's 100,60 there (its slope
// (101,20 - 100,60) / 30 = 2,00 %); the branch C drops into S2 at its own
// 101,00 and keeps it, which the note says.
TEST_F(TextImportJourney, TheLevelsGiveABranchItsJunctionInvertAndTheNoteNamesTheOneKept) {
    restart_in("polski");
    decimal_separator = ',';
    auto& ps = model().profiles;
    ps.resize(3);
    const char* names[3][3] = {{"S1", "S2", "S3"}, {"B1", "S2", nullptr}, {"C1", "S2", nullptr}};
    for (std::size_t p = 0; p < 3; ++p) {
        ps[p].nazwa = p == 0 ? "M" : p == 1 ? "B" : "C";
        ps[p].idp = static_cast<uint16_t>(p + 1);
        ps[p].networktype = 'k';
        ps[p].rysuj = true;
        ps[p].stala = 0;
        ps[p].nodes.clear();
        for (int i = 0; i < 3 && names[p][i]; ++i) {
            wezel w;
            w.id = static_cast<uint16_t>(i + 1);
            czysty_wezel(w);
            w.wez = names[p][i];
            w.odl = 30.0 * i;
            w.dlug = 30;
            w.fi = value_pair(200);
            ps[p].nodes.push_back(w);
        }
        ps[p].nodes.back().dlug = 0;
    }
    ps[2].nodes[0].dno = value_pair(101.30);
    ps[2].nodes[1].dno = value_pair(101.00);
    Form1->tabs_odswiez(0);
    const std::string path = home.file("rzedne_odgalezienia.csv");
    write_file(path, "Nazwa;Teren;Dno\nS1;102,50;100,80\nS2;102,30;100,60\nS3;102,00;100,40\nB1;102,60;101,20\n");
    import_path(path, [&] {
        give_role(0, column_kind::wez);
        give_role(1, column_kind::ter);
        give_role(2, column_kind::dno);
        click_button(tImport->rb_UpdateNodes);
        click_button(tImport->b_OK);
    });
    EXPECT_NEAR(ps[1].nodes[1].dno.s1, 100.60, 1e-9);
    EXPECT_NEAR(ps[1].nodes[0].spad, 2.0, 1e-9);
    EXPECT_NEAR(ps[2].nodes[1].dno.s1, 101.00, 1e-9);
    const std::string note = Form1->StatusBar1->Panels(0)->Text();
    EXPECT_NE(note.find("Rzędną rury z pliku przyjęły węzły bez wpisanej własnej: S2 (B)."_cp), std::string::npos)
        << cp1250_to_utf8(note);
    EXPECT_NE(note.find("S2 (C): 101,00, w pliku 100,60"_cp), std::string::npos) << cp1250_to_utf8(note);
    screenshot(window(*Form1), QStringLiteral("text_import_levels_of_branches"));
    Form1->tabs_odswiez(1);
    settle();
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::dno), 3), "100,60");
}

// The main sewer K runs through the manhole K6, where the side sewer B2
// ends with its inflow typed 149,50 (a drop of 149,50 - 148,40 = 1,10 m
// over K's bottom). The same levels file imported again, once with K's tab
// clicked and once with B2's: each time K6 keeps 148,40 in K and 149,50 in
// B2, and the note names B2's. The table of B2 shows 149,50 in K6's row.
TEST_F(TextImportJourney, ALevelsFileImportedAgainKeepsATypedDropWhicheverTabIsClicked) {
    restart_in("polski");
    decimal_separator = ',';
    auto& ps = model().profiles;
    ps.resize(2);
    const std::vector<std::vector<std::string>> names = {{"K5", "K6", "K7"}, {"B1", "K6"}};
    const std::vector<std::vector<double>> levels = {{148.60, 148.40, 148.20}, {150.00, 149.50}};
    for (std::size_t p = 0; p < 2; ++p) {
        ps[p].nazwa = p == 0 ? "K" : "B2";
        ps[p].idp = static_cast<uint16_t>(p + 1);
        ps[p].networktype = 'k';
        ps[p].rysuj = true;
        ps[p].stala = 0;
        ps[p].nodes.clear();
        for (std::size_t i = 0; i < names[p].size(); ++i) {
            wezel w;
            w.id = static_cast<uint16_t>(i + 1);
            czysty_wezel(w);
            w.wez = names[p][i];
            w.dlug = i + 1 < names[p].size() ? 30 : 0;
            w.fi = value_pair(200);
            w.dno = value_pair(levels[p][i]);
            ps[p].nodes.push_back(w);
        }
    }
    for (uint16_t p = 0; p < 2; ++p) przelicz(p, false, all_columns);
    Form1->tabs_odswiez(0);
    settle();
    const std::string path = home.file("rzedne_k.csv");
    write_file(path, "Nazwa;Dno\nK5;148,60\nK6;148,40\nK7;148,20\nB1;150,00\n");
    for (const int tab : {0, 1}) {
        click_profile_tab(tab);
        ASSERT_EQ(model().current_profile, tab);
        import_path(path, [&] {
            give_role(0, column_kind::wez);
            give_role(1, column_kind::dno);
            click_button(tImport->rb_UpdateNodes);
            click_button(tImport->b_OK);
        });
        EXPECT_NEAR(ps[0].nodes[1].dno.s1, 148.40, 1e-9) << tab;
        EXPECT_NEAR(ps[1].nodes[1].dno.s1, 149.50, 1e-9) << tab;
        const std::string note = Form1->StatusBar1->Panels(0)->Text();
        EXPECT_NE(note.find("K6 (B2): 149,50, w pliku 148,40"_cp), std::string::npos) << cp1250_to_utf8(note);
    }
    click_profile_tab(1);
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::dno), 3), "149,50");
    screenshot(window(*Form1), QStringLiteral("text_import_typed_drop_kept"));
}

// A new user's sewer: a main drawn through the junction where a side sewer
// ends, imported by "Profil", "Import współrzędnych z pliku DXF..." (the
// drawing's name typed, "kanalizacja" chosen, OK). The levels the import
// forms down the automatic 2 % slope from a first node without one are the
// program's own: the side sewer's end 0 - 0.02 x 20 = -0.40. Both profiles
// then enter pipe levels (the side panel's button), and the surveyor's
// levels file goes into the named nodes: the junction k1 takes 149.60 in
// both profiles, and the status bar names the side sewer's -0.40 it
// replaced; the side sewer's table shows 149.60.
TEST_F(TextImportJourney, TheLevelsARouteImportFormedGiveWayToTheSurveyorsAndTheStatusSaysWhatTheyWere) {
    restart_in("polski");
    folders().documents_folder = home.file("");
    // The settings' numbers (the automatic slope "2.00") are read with the point.
    decimal_separator = '.';
    const auto lw = [](std::initializer_list<std::pair<int, int>> points) {
        std::string out =
            "  0\r\nLWPOLYLINE\r\n  8\r\nkanal\r\n 90\r\n" + std::to_string(points.size()) + "\r\n 70\r\n0\r\n";
        for (const auto& [x, y] : points)
            out += " 10\r\n" + std::to_string(x) + "\r\n 20\r\n" + std::to_string(y) + "\r\n";
        return out;
    };
    const std::string drawing = home.file("kanal.dxf");
    write_file(drawing,
               "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n  2\r\nLAYER\r\n"
               "  0\r\nLAYER\r\n  2\r\nkanal\r\n 70\r\n0\r\n  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n"
               "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" +
                   lw({{0, 0}, {30, 0}, {60, 0}}) + lw({{30, 20}, {30, 0}}) + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    // The drawing chosen in its folder in the open dialog, "Open"; then, in
    // the import window once it shows, "kanalizacja" and OK.
    when([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
         [this, drawing] {
             auto* open = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
             open->setDirectory(gui::qs(ExtractFileDir(drawing)));
             open->selectFile(gui::qs(ExtractFileName(drawing)));
             settle();
             static_cast<QDialog*>(open)->accept();
             when(
                 [this] {
                     gui::FormWindow* w = renderer().existing_window(*tDXFImport);
                     return w && w->isVisible() && QApplication::activeModalWidget() == w;
                 },
                 [this] {
                     settle();
                     auto* type = widget_as<QComboBox>(tDXFImport->cb_NetworkType);
                     ASSERT_NE(type, nullptr);
                     type->setFocus();
                     key(type, Qt::Key_Home);
                     key(type, Qt::Key_Down);
                     key(type, Qt::Key_Down);
                     settle();
                     EXPECT_EQ(tDXFImport->cb_NetworkType->ItemIndex(), 2);
                     QTest::mouseClick(widget(tDXFImport->b_OK), Qt::LeftButton);
                 });
         });
    QAction* route_import = menu_command(Form1->mi_Profile, Form1->mi_ImportFromDxfFile->Caption());
    ASSERT_NE(route_import, nullptr);
    route_import->trigger();
    settle();
    auto& ps = model().profiles;
    ASSERT_EQ(ps.size(), 2u);
    ASSERT_EQ(ps[1].nodes.size(), 2u);
    ASSERT_EQ(ps[1].nodes[1].wez, "k1");
    ASSERT_NEAR(ps[1].nodes[1].dno.s1, -0.40, 1e-9);
    for (const int tab : {0, 1}) {
        click_profile_tab(tab);
        auto kept = widget(Form1->rg_ManuallyValue)->findChildren<QRadioButton*>();
        ASSERT_EQ(kept.size(), 4);
        QTest::mouseClick(kept[0], Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
        settle();
        ASSERT_EQ(Form1->rg_ManuallyValue->ItemIndex(), 0);
    }
    const std::string path = home.file("rzedne.csv");
    write_file(path, "Nazwa;Dno\nk1;149,60\n");
    import_path(path, [&] {
        give_role(0, column_kind::wez);
        give_role(1, column_kind::dno);
        click_button(tImport->rb_UpdateNodes);
        click_button(tImport->b_OK);
    });
    EXPECT_NEAR(ps[0].nodes[1].dno.s1, 149.60, 1e-9);
    EXPECT_NEAR(ps[1].nodes[1].dno.s1, 149.60, 1e-9);
    const std::string note = Form1->StatusBar1->Panels(0)->Text();
    EXPECT_NE(
        note.find("Rzędną rury z pliku przyjęły węzły bez wpisanej własnej: k1 (profil2): -0.40, teraz 149.60."_cp),
        std::string::npos)
        << cp1250_to_utf8(note);
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::dno), 3), "149.60");
    screenshot(window(*Form1), QStringLiteral("text_import_route_levels_replaced"));
}

// An import into the named nodes is one undo step of its own. A flow of 5
// m3/h typed at W2 of "profil2", the project saved; then "profil1" takes
// the file's terrains at S1, S2, S3 (102,40, 102,10, 101,80 in place of
// 101,50; S4 is not in the file). One Ctrl+Z takes back the three terrains
// and nothing else: the flow stays, "profil1" stays shown, and the project
// is the saved one again; Ctrl+Y brings the terrains back.
TEST_F(TextImportJourney, AnUpdateOfTheNamedNodesIsOneUndoStepAheadOfAnOlderFlow) {
    restart_in("polski");
    decimal_separator = ',';
    auto& ps = model().profiles;
    ps.resize(2);
    for (std::size_t p = 0; p < 2; ++p) {
        ps[p].nazwa = "profil" + std::to_string(p + 1);
        ps[p].idp = static_cast<uint16_t>(p + 1);
        ps[p].networktype = p == 0 ? 'k' : 'w';
        ps[p].rysuj = true;
        ps[p].nodes.clear();
        const int count = p == 0 ? 4 : 2;
        for (int i = 0; i < count; ++i) {
            wezel w;
            w.id = static_cast<uint16_t>(i + 1);
            czysty_wezel(w);
            w.wez = (p == 0 ? "S" : "W") + std::to_string(i + 1);
            w.odl = 30.0 * i;
            w.dlug = i + 1 < count ? 30 : 0;
            w.ter = w.ter_used = value_pair(101.5);
            w.dno = value_pair(100);
            w.fi = value_pair(200);
            ps[p].nodes.push_back(w);
        }
    }
    // Recalculated as an opened project is.
    for (uint16_t p = 0; p < 2; ++p) przelicz(p, false, all_columns);
    Form1->tabs_odswiez(1);
    settle();
    model().project_path = home.file("projekt.hlv");
    // The flow typed at W2 in the side panel (the table shows no flows).
    click_cell(Form1->sg1, col(column_kind::wez), 3);
    if (!Form1->p_Side->Visible()) key(table, Qt::Key_F4);
    settle();
    int flow_row = -1;
    for (int r = 1; r < Form1->sag_Panel->RowCount(); ++r)
        if (Form1->panel_position(r) == col(column_kind::flow)) flow_row = r;
    ASSERT_GT(flow_row, 0);
    click_cell(Form1->sag_Panel, 2, flow_row);
    type_into(editor_target(Form1->sag_Panel), "5");
    key(editor_target(Form1->sag_Panel), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    settle();
    ASSERT_DOUBLE_EQ(ps[1].nodes[1].flow, 5);
    ctrl(Qt::Key_S, QStringLiteral("\x13"));
    ASSERT_TRUE(FileExists(model().project_path));
    ASSERT_FALSE(model().project_modified);

    click_profile_tab(0);
    ASSERT_EQ(model().current_profile, 0);
    const std::string path = home.file("teren.csv");
    write_file(path, "Nazwa;Teren\nS1;102,40\nS2;102,10\nS3;101,80\n");
    import_path(path, [&] {
        give_role(0, column_kind::wez);
        give_role(1, column_kind::ter);
        click_button(tImport->rb_UpdateNodes);
        click_button(tImport->b_OK);
    });
    const std::vector<std::string> imported = {"102,40", "102,10", "101,80", "101,50"};
    const auto terrains = [] {
        std::vector<std::string> shown;
        for (int i = 0; i < 4; ++i) shown.push_back(Form1->sg1->Cells(col(column_kind::ter), i + 2));
        return shown;
    };
    ASSERT_EQ(terrains(), imported);
    EXPECT_EQ(ps[0].nodes[2].ter, value_pair(101.8));
    EXPECT_TRUE(model().project_modified);
    screenshot(window(*Form1), QStringLiteral("text_import_update_of_named_nodes"));

    ctrl(Qt::Key_Z, QStringLiteral("\x1a"));
    EXPECT_EQ(terrains(), std::vector<std::string>(4, "101,50"));
    EXPECT_EQ(ps[0].nodes[2].ter, value_pair(101.5));
    EXPECT_EQ(model().current_profile, 0) << "the step is profil1's";
    EXPECT_DOUBLE_EQ(ps[1].nodes[1].flow, 5);
    EXPECT_FALSE(model().project_modified);
    EXPECT_TRUE(Form1->a_Undo->Enabled()) << "the flow is still on the list";

    ctrl(Qt::Key_Y, QStringLiteral("\x19"));
    EXPECT_EQ(terrains(), imported);
    EXPECT_DOUBLE_EQ(ps[1].nodes[1].flow, 5);
    EXPECT_TRUE(model().project_modified);
}

// A comma CSV with its fields quoted whose last row keeps its first cell
// alone: the comma is guessed as for a file without such a row, and the
// note of two lines (the count, the short row) is shown whole in the
// status bar.
TEST_F(TextImportJourney, AQuotedCsvWithAShortRowIsSplitAtItsCommasAndTheNoteIsShownWhole) {
    restart_in("polski");
    decimal_separator = ',';
    const std::string path = home.file("krotki_wiersz.csv");
    write_file(path, "Nazwa,Teren\n\"S1\",\"102,50\"\n\"S2\",\"102,30\"\n\"S3\"\n");
    bool comma = false, space = true;
    int columns = 0;
    import_path(path, [&] {
        comma = tImport->cb_Comma->Checked();
        space = tImport->cb_Space->Checked();
        columns = tImport->sag->ColCount();
        click_role(0, column_kind::wez);
        click_role(1, column_kind::ter);
        screenshot(window(*tImport), QStringLiteral("TtImport_short_row"));
        click_button(tImport->rb_ToCurrentProfile);
        click_button(tImport->b_OK);
    });
    EXPECT_TRUE(comma);
    EXPECT_FALSE(space);
    EXPECT_EQ(columns, 2);
    ASSERT_EQ(model().profiles[0].nodes.size(), 3u);
    EXPECT_EQ(model().profiles[0].nodes[2].wez, "S3");
    const std::string note = Form1->StatusBar1->Panels(0)->Text();
    ASSERT_NE(note.find("\r\n"), std::string::npos) << cp1250_to_utf8(note);
    // Shown whole: the bar grows to its lines, and nothing is left for a
    // tool tip.
    const std::vector<std::string> lines = Form1->StatusBar1->first_panel_lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_LE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Zaimportowano dane do 3 węzłów."_cp);
    QWidget* bar = widget(Form1->StatusBar1);
    bar->repaint();
    settle();
    EXPECT_GE(bar->height(),
              static_cast<int>(lines.size()) * QFontMetrics(gui::qfont(Form1->StatusBar1->Font())).height());
    EXPECT_TRUE(bar->toolTip().isEmpty()) << bar->toolTip().toStdString();
    screenshot(window(*Form1), QStringLiteral("text_import_note_of_two_lines"));
}

// Twelve columns beside a water profile, the first one a sewer. One click
// on a role gives it; the preview stays where it stood; the role given to a
// second column leaves the first, as the status bar says; the new profile
// is of the type "other" (the file names no network), and the status bar
// says to choose its type in the side panel; the next import opens at the
// file's first row.
TEST_F(TextImportJourney, OneClickGivesARoleOnceAndTheNewProfileIsOfTheTypeOther) {
    restart_in("polski");
    decimal_separator = ',';
    auto& ps = model().profiles;
    ps[0].networktype = 'k';
    ps.push_back(ps[0]);
    ps[1].idp = 2;
    ps[1].nazwa = "woda";
    ps[1].networktype = 'w';
    Form1->tabs_odswiez(1);
    settle();
    ASSERT_EQ(model().current_profile, 1);
    const std::string path = wide_file(12, 12);
    int left_before = -1, left_after = -1, top = -1;
    std::string moved, first_title, second_title;
    import_path(path, [&] {
        EXPECT_EQ(tImport->sag->TopRow(), 1);
        click_role(0, column_kind::wez);
        EXPECT_EQ(tImport->column_role(0), model().position_of(column_kind::wez)) << "one click gives the role";
        click_role(9, column_kind::ter);
        left_before = tImport->sag->LeftCol();
        click_role(10, column_kind::ter);
        left_after = tImport->sag->LeftCol();
        top = tImport->sag->TopRow();
        moved = tImport->sb->Panels(1)->Text();
        first_title = tImport->sag->Cells(9, 0);
        second_title = tImport->sag->Cells(10, 0);
        screenshot(window(*tImport), QStringLiteral("TtImport_role_moved"));
        // Scrolled down, as a person may leave it.
        tImport->sag->SetTopRow(4);
        click_button(tImport->rb_ToNewProfile);
        click_button(tImport->b_OK);
    });
    EXPECT_GT(left_before, 0);
    EXPECT_EQ(left_after, left_before) << "the preview did not scroll sideways";
    EXPECT_EQ(top, 1);
    EXPECT_EQ(first_title, "");
    EXPECT_NE(second_title.find("Teren"), std::string::npos) << second_title;
    EXPECT_EQ(moved, "Kolumna 10 nie ma już roli \"Teren istn.\": ma ją kolumna 11."_cp) << cp1250_to_utf8(moved);
    ASSERT_EQ(ps.size(), 3u);
    EXPECT_EQ(ps[2].networktype, 'i') << "the file names no network";
    const std::string status = Form1->StatusBar1->Panels(0)->Text();
    EXPECT_NE(status.find("jest typu \"inny\": typ sieci wybierz w panelu bocznym."_cp), std::string::npos)
        << cp1250_to_utf8(status);
    ASSERT_EQ(ps[2].nodes.size(), 12u);
    EXPECT_EQ(ps[2].nodes[0].wez, "S1");

    int top_again = -1;
    std::string first_cell;
    import_path(path, [&] {
        top_again = tImport->sag->TopRow();
        first_cell = tImport->sag->Cells(0, 1);
        click_button(tImport->b_Cancel);
    });
    EXPECT_EQ(top_again, 1);
    EXPECT_EQ(first_cell, "S1");
}

// Fourteen columns of 90 pixels: the preview scrolled to the ninth by the
// roles given there, then the window made large enough for every column.
// The bar goes, as nothing is left to scroll, and the preview shows the
// first column again rather than keeping it out of reach; a window large
// enough for only some leaves the preview scrolled as far as its last
// column needs, the bar where the preview stands; a smaller one again
// brings the bar back.
TEST_F(TextImportJourney, NoColumnIsLeftOutOfReachWhenTheWindowGrows) {
    restart_in("polski");
    const std::string path = wide_file(30, 14);
    QScrollBar* bar = nullptr;
    struct state {
        int left = -1, most = -1;
        bool shown = false;
        int value = -1;
        int first_width = 0;  // of the first column's cell in view
    };
    auto now = [&] {
        state s;
        s.left = tImport->sag->LeftCol();
        s.most = tImport->sag->MaxLeftCol();
        s.shown = bar && bar->isVisible();
        s.value = bar ? bar->value() : -1;
        s.first_width = tImport->sag->CellRect(0, 1).Width();
        return s;
    };
    state scrolled, wide, wider, narrow;
    import_path(path, [&] {
        for (QScrollBar* b : widget(tImport->sag)->findChildren<QScrollBar*>())
            if (b->orientation() == Qt::Horizontal) bar = b;
        ASSERT_NE(bar, nullptr);
        click_role(0, column_kind::wez);
        click_role(9, column_kind::ter);
        scrolled = now();
        QWidget* w = window(*tImport);
        const int height = w->height();
        w->resize(1200, height);
        settle();
        wider = now();
        w->resize(2400, height);
        settle();
        wide = now();
        screenshot(w, QStringLiteral("TtImport_every_column_in_view"));
        w->resize(770, height);
        settle();
        narrow = now();
        click_button(tImport->b_Cancel);
    });
    EXPECT_GT(scrolled.left, 0);
    EXPECT_TRUE(scrolled.shown);
    EXPECT_EQ(scrolled.first_width, 0) << "the first column scrolled out of view";
    // Partly larger: no further than the last column needs, as the bar says.
    EXPECT_LE(wider.left, wider.most);
    EXPECT_TRUE(wider.shown);
    EXPECT_EQ(wider.value, wider.left);
    // Every column in view: no bar, the first column shown.
    EXPECT_FALSE(wide.shown);
    EXPECT_EQ(wide.left, 0);
    EXPECT_GT(wide.first_width, 0);
    // Smaller again: the bar is back, at the preview's place.
    EXPECT_TRUE(narrow.shown);
    EXPECT_EQ(narrow.value, narrow.left);
}

}  // namespace text_import_journey_test
