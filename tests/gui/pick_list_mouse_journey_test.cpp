// The pick lists that drop down under a cell of a window's table, chosen
// with the mouse as a person chooses from a drop-down list: one click on
// the entry takes it, and what the window saves is that entry. The object
// window's list of a sump's kinds (F3 on the node, OK): the kind the sump
// keeps and the bill's line that follows from it, one undo step with the
// modified mark, in both languages, by the mouse and by the keys; the
// project data window's list of the design staff.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QtTest>

#include <algorithm>
#include <string>
#include <vector>

#include "costing/bill.h"
#include "files/project_journal.h"
#include "forms/dane.h"
#include "forms/ed_obiekt.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "halvoren_build_paths.h"
#include "model/project.h"
#include "model/records.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/cp1250.h"
#include "support/sump_edits.h"
#include "widgets/aligrid.h"

namespace pick_list_mouse_journey_test {

class PickListMouseJourney : public MainWindowTest {
protected:
    // The two-node profile with a concrete manhole DN 1000 of the standard
    // kind at W1, as if the project had just been saved.
    void standard_manhole_at_w1() {
        odcinek& p = two_node_profile();
        p.nodes[0].obiekt = "sump";
        mat_studzienka manhole = concrete_manhole("W1");
        manhole.kind = 's';
        set_sumps({manhole});
        Form1->tabs_odswiez(0);
        settle();
        project_saved();
        ASSERT_FALSE(model().project_modified);
    }
};

// "Typ" (row 22) of the manhole at W1: its list shows at the click on the
// value, the standard kind chosen. An entry taken by one click on it (or by
// the arrows and Enter) is shown in the cell at once, the list gone; OK
// keeps it, one undo step with the modified mark, and Ctrl+Z takes it back
// to the state that was saved. The bill follows the kind: the third entry,
// the closing sump of a drainage field, is billed as such instead of a
// manhole (its inner diameter 1000 mm is 1000 / 1000 = 1 m, printed by "%g"
// as "1"); the last entry, a pump station, is billed as a manhole of the
// pump stations (kind "p").
TEST_F(PickListMouseJourney, ASumpsKindClickedInItsListIsTheKindKeptAndBilled) {
    struct Language {
        const char* name;
        std::string closing, pump;  // the kinds' names in the value cell
        std::string closing_line;   // the bill's line of the closing sump
        std::string manhole_line;   // how the bill's line of a manhole begins
    };
    const Language languages[] = {
        {"english", "closing", "pump station", "End sump dia. 1 m", "Manhole dia. "},
        {"polski", "zamykająca"_cp, "przepompownia", "Studzienka zamykająca śred. 1 m"_cp, "Studzienka śred. "_cp},
    };
    struct Choice {
        bool by_mouse;
        int line;  // standard, distributing, closing, collecting, aerating, water meter, pump station
        char kind;
    };
    const Choice choices[] = {{true, 2, 'z'}, {false, 2, 'z'}, {true, 6, 'p'}};
    for (const Language& language : languages) {
        restart_in(language.name);
        for (const Choice& choice : choices) {
            SCOPED_TRACE(std::string(language.name) + (choice.by_mouse ? ", a click on line " : ", keys to line ") +
                         std::to_string(choice.line));
            standard_manhole_at_w1();
            const std::size_t steps = model().undo_list.size();
            bool shown = false, listed = false, listed_after = true;
            int first_line = -1;
            std::string cell;
            once_shown(*tObjectProp, [&] {
                activate_modal();
                shown = true;
                TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
                click_cell(g, 1, 22);
                listed = tObjectProp->lb_listy->Visible();
                first_line = tObjectProp->lb_listy->ItemIndex();
                if (listed && choice.by_mouse) {
                    click_line(tObjectProp->lb_listy, choice.line, false);
                } else if (listed) {
                    for (int i = 0; i < choice.line; ++i) key(editor_target(g), Qt::Key_Down);
                    key(editor_target(g), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                    settle();
                }
                listed_after = tObjectProp->lb_listy->Visible();
                cell = g->Cells(1, 22);
                if (choice.by_mouse && choice.line == 2)
                    screenshot(window(*tObjectProp),
                               QStringLiteral("TtObjectProp_kind_clicked_") + QString::fromLatin1(language.name));
                QTest::mouseClick(widget_as<QPushButton>(tObjectProp->b_OK), Qt::LeftButton);
                settle();
            });
            click_cell(Form1->sg1, col(column_kind::obiekt), 2);
            key(table, Qt::Key_F3);
            settle();
            ASSERT_TRUE(shown);
            EXPECT_FALSE(window(*tObjectProp)->isVisible());
            EXPECT_TRUE(listed);
            EXPECT_EQ(first_line, 0) << "the manhole's own kind, standard";
            EXPECT_FALSE(listed_after) << "the entry taken, the list gone";
            EXPECT_EQ(cell, choice.kind == 'z' ? language.closing : language.pump);

            ASSERT_EQ(model().project.sumps.size(), 1u);
            EXPECT_EQ(model().project.sumps[0].kind, choice.kind);
            EXPECT_EQ(model().undo_list.size(), steps + 1);
            EXPECT_TRUE(model().project_modified);
            double closing = 0, manholes = 0, pump_manholes = 0;
            zestawienie_materialow(0);
            for (const mat_stat& l : model().project.bill) {
                if (l.main.name == language.closing_line) closing += l.main.quantity;
                if (l.main.name.starts_with(language.manhole_line)) {
                    manholes += l.main.quantity;
                    if (l.adds.type == "p") pump_manholes += l.main.quantity;
                }
            }
            EXPECT_EQ(closing, choice.kind == 'z' ? 1 : 0);
            EXPECT_EQ(manholes, choice.kind == 'z' ? 0 : 1);
            EXPECT_EQ(pump_manholes, choice.kind == 'p' ? 1 : 0);

            ctrl(Qt::Key_Z, QStringLiteral("\x1a"));
            ASSERT_EQ(model().project.sumps.size(), 1u);
            EXPECT_EQ(model().project.sumps[0].kind, 's');
            EXPECT_FALSE(model().project_modified);
        }
    }
}

// The guide of each language names the row of the sump's kinds as the
// object window (F3 on the node) captions it: the row whose list holds
// standard, distributing, closing ... The window's first row names the
// object itself; where its caption is another, the guide never sends the
// user there to choose a kind, and where both rows share a caption the
// guide tells them apart by the row above the kinds' row.
TEST_F(PickListMouseJourney, TheGuidesNameTheSumpsKindByTheCaptionOfItsRow) {
    struct Language {
        const char* name;
        std::string open, close;             // the guide's quotation marks (UTF-8)
        std::string standard, distributing;  // the kinds' names in the window (UTF-8)
    };
    const Language languages[] = {
        {"english", "\u201c", "\u201d", "standard", "distributing"},
        {"polski", "\u201e", "\u201d", "standard", "rozdzielcza"},
    };
    for (const Language& language : languages) {
        SCOPED_TRACE(language.name);
        restart_in(language.name);
        standard_manhole_at_w1();
        std::string first, above, kinds, standard;
        bool shown = false;
        once_shown(*tObjectProp, [&] {
            activate_modal();
            shown = true;
            TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
            first = cp1250_to_utf8(g->Cells(0, 1));
            above = cp1250_to_utf8(g->Cells(0, 21));
            kinds = cp1250_to_utf8(g->Cells(0, 22));
            standard = cp1250_to_utf8(g->Cells(1, 22));
            QTest::mouseClick(widget_as<QPushButton>(tObjectProp->b_Cancel), Qt::LeftButton);
            settle();
        });
        click_cell(Form1->sg1, col(column_kind::obiekt), 2);
        key(table, Qt::Key_F3);
        settle();
        ASSERT_TRUE(shown);
        ASSERT_EQ(standard, language.standard) << "the kinds' row";

        std::string guide = read_file(std::string(HALVOREN_RESOURCE_DIR) + "/help/" + language.name + ".html");
        std::replace(guide.begin(), guide.end(), '\n', ' ');
        const auto quoted = [&](const std::string& caption) { return language.open + caption + language.close; };
        EXPECT_NE(guide.find(quoted(kinds) + ": " + language.standard), std::string::npos) << kinds;
        EXPECT_NE(guide.find(quoted(kinds) + " = " + language.distributing), std::string::npos) << kinds;
        if (first == kinds) {
            const std::size_t at = guide.find(quoted(kinds) + ": " + language.standard);
            const std::size_t end = guide.find("</p>", at);
            EXPECT_NE(guide.substr(at, end - at).find(quoted(above)), std::string::npos)
                << "the guide tells the two rows " << quoted(kinds) << " apart";
        } else {
            EXPECT_EQ(guide.find(quoted(first) + ": " + language.standard), std::string::npos) << first;
            EXPECT_EQ(guide.find(quoted(first) + " = " + language.distributing), std::string::npos) << first;
            EXPECT_EQ(guide.find(quoted(first) + " set to " + language.distributing), std::string::npos) << first;
        }
    }
}

// The design staff of the project data window ("O projekcie...", page
// "Projektanci"): "n" typed into the first name proposes Nowak Anna, the
// one whose name begins so; a click on Kowalski Jan, the line above it,
// fills the row with his name, position, licence and speciality, which
// stay when another cell is clicked. Closed, the command is one step.
TEST_F(PickListMouseJourney, AStaffMemberClickedInTheListFillsTheRow) {
    TStringGrid* workers = topcje->sag_Workers;
    const std::vector<std::vector<std::string>> people = {
        {"Kowalski Jan", "projektant", "LOD/0001/PWOS/05", "instalacyjna"},
        {"Nowak Anna", "sprawdzający"_cp, "LOD/0002/PWOS/07", "instalacyjna"},
    };
    for (std::size_t r = 0; r < people.size(); ++r)
        for (std::size_t c = 0; c < people[r].size(); ++c)
            workers->SetCell(static_cast<int>(c), static_cast<int>(r) + 1, people[r][c]);
    project_saved();
    const std::size_t steps = model().undo_list.size();
    bool shown = false, listed_after = true;
    int proposed = -1;
    std::vector<std::string> row, row_after;
    once_shown(*tdane, [&] {
        activate_modal();
        shown = true;
        Ttdane& d = *tdane;
        click_tab(d.PageControl1, d.ts_dane_kadra);
        TStringAlignGrid* g = d.sag_dane_kadra;
        click_cell(g, 1, 1);
        type_into(editor_target(g), "n");
        settle();
        proposed = d.lb_listy->Visible() ? d.lb_listy->ItemIndex() : -1;
        if (proposed >= 0) click_line(d.lb_listy, 0, false);
        listed_after = d.lb_listy->Visible();
        for (int c = 1; c <= 4; ++c) row.push_back(g->Cells(c, 1));
        click_cell(g, 2, 3);
        for (int c = 1; c <= 4; ++c) row_after.push_back(g->Cells(c, 1));
        window(d)->close();
        settle();
    });
    QAction* command = menu_command(Form1->mi_File, Form1->a_ProjectData->Caption());
    ASSERT_NE(command, nullptr);
    command->trigger();
    settle();
    ASSERT_TRUE(shown);
    EXPECT_EQ(proposed, 1) << "Nowak Anna, whose name begins with the letter typed";
    EXPECT_FALSE(listed_after);
    EXPECT_EQ(row, people[0]);
    EXPECT_EQ(row_after, people[0]);
    EXPECT_NE(saved_project_text().find("Kowalski Jan"), std::string::npos);
    EXPECT_EQ(model().undo_list.size(), steps + 1);
    EXPECT_TRUE(model().project_modified);
}

}  // namespace pick_list_mouse_journey_test
