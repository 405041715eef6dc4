// The object library windows as a person meets them, on a fresh
// configuration folder (only what ships, the starter library among it): a
// sump inserted from the object menu (Ctrl+3) through the real browser, an
// entry double-clicked; F3 on a tank node opening the real editor, a count
// chosen from its pick list, OK; the browser over a tank's insertion
// cancelled with the title unmarked all along. Each window is kept as a
// picture.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QtTest>

#include <string>

#include "editors/object_library.h"
#include "files/project_writer.h"
#include "forms/ed_obiekt.h"
#include "forms/objects.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/records.h"
#include "model/recalculation.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "platform/cp1250.h"
#include "platform/ini.h"
#include "platform/menus.h"
#include "platform/sysutils.h"
#include "support/sump_edits.h"
#include "widgets/aligrid.h"

namespace object_library_journey_test {

class ObjectLibraryJourney : public MainWindowTest {
protected:
    static odcinek& profile() { return model().profiles[0]; }
    // OK in the object editor, clicked.
    void press_ok() {
        QTest::mouseClick(widget_as<QPushButton>(tObjectProp->b_OK), Qt::LeftButton);
        settle();
    }
    // F3 on the first node's object cell.
    void edit_first_nodes_object() {
        click_cell(Form1->sg1, col(column_kind::obiekt), 2);
        key(table, Qt::Key_F3);
        settle();
    }
};

TEST_F(ObjectLibraryJourney, ASumpInsertedFromTheObjectMenuComesFromTheLibrary) {
    // The first node typed, then the sump put on it (Ctrl+3).
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    type("101.30");
    enter();
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    bool shown = false;
    int kinds = 0;
    std::string chosen_kind, chosen_name;
    once_shown(*tObjects, [&] {
        activate_modal();
        shown = true;
        kinds = tObjects->lb_Kinds->Items().Count();
        const int line = tObjects->lb_Kinds->ItemIndex();
        if (line >= 0) chosen_kind = tObjects->lb_Kinds->Items()[line];
        ASSERT_GT(tObjects->lb_Objects->Items().Count(), 1);
        screenshot(window(*tObjects), QStringLiteral("TtObjects_sump"));
        const std::string& second = tObjects->lb_Objects->Items()[1];
        const int entry = StrToInt(second.substr(0, second.find('=')));
        chosen_name = (*tObjects->library)[static_cast<std::size_t>(entry)].main.name;
        click_line(tObjects->lb_Objects, 1, false);
        EXPECT_EQ(tObjects->lb_Objects->ItemIndex(), 1);
        EXPECT_EQ(tObjects->selected_entry, entry);
        click_line(tObjects->lb_Objects, 1, true);
    });
    key(table, Qt::Key_3, Qt::ControlModifier, QStringLiteral("3"));
    settle();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(window(*tObjects)->isVisible());
    EXPECT_EQ(kinds, 1) << "the kind of the node only";
    EXPECT_EQ(chosen_kind, "sump");
    ASSERT_EQ(profile().nodes.size(), 1u);
    EXPECT_EQ(profile().nodes[0].obiekt, "sump");
    ASSERT_EQ(model().project.sumps.size(), 1u);
    const mat_studzienka& sump = model().project.sumps[0];
    EXPECT_EQ(sump.main.name, chosen_name);
    EXPECT_EQ(sump.connections, link_text(0, 0) + link_end);
    EXPECT_GT(sump.diameter, 200);
}

// While the library stands open over "Wstaw obiekt > Osadnik" nothing is
// accepted: the title of the saved project shows no modified mark when an
// entry is clicked, and after Anuluj the node is as it was and the title
// too.
TEST_F(ObjectLibraryJourney, TheTitleShowsNoModifiedMarkWhileTheLibraryStandsOpen) {
    two_node_profile();
    const std::string path = home.file("kanal.hlv");
    model().project_path = path;
    ASSERT_TRUE(zapisz_projekt());
    Form1->otworz(path, false);
    settle();
    const QString title = window(*Form1)->windowTitle();
    ASSERT_EQ(title, QString::fromUtf8("kanal.hlv \u2014 Halvoren"));
    click_cell(Form1->sg1, col(column_kind::ter), 3);
    const auto* item = dynamic_cast<const TMenuItem*>(Form1->FindComponent("mi_SepticTank"));
    ASSERT_NE(item, nullptr);
    QAction* tank = menu_command(Form1->mi_ObjectInsert, item->Caption());
    ASSERT_NE(tank, nullptr);
    bool shown = false;
    QString while_open;
    once_shown(*tObjects, [&] {
        activate_modal();
        shown = true;
        ASSERT_GT(tObjects->lb_Objects->Items().Count(), 0);
        click_line(tObjects->lb_Objects, 0, false);
        while_open = window(*Form1)->windowTitle();
        QTest::mouseClick(widget_as<QPushButton>(tObjects->b_Cancel), Qt::LeftButton);
        settle();
    });
    tank->trigger();
    settle();
    ASSERT_TRUE(shown);
    EXPECT_EQ(while_open, title);
    EXPECT_EQ(window(*Form1)->windowTitle(), title);
    ASSERT_EQ(profile().nodes.size(), 2u);
    EXPECT_EQ(profile().nodes[1].obiekt, "");
    EXPECT_FALSE(model().project_modified);
}

// A sump's diameter changed in the browser's "Podgląd" before the choice:
// the sump put on the node has it; the library's file keeps its own.
TEST_F(ObjectLibraryJourney, AValueChangedInThePreviewGoesIntoTheSumpInserted) {
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    type("101.30");
    enter();
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    bool previewed = false;
    std::string file, file_diameter, shown_diameter;
    once_shown(*tObjects, [&] {
        activate_modal();
        ASSERT_GT(tObjects->lb_Objects->Items().Count(), 0);
        click_line(tObjects->lb_Objects, 0, false);
        file = (*tObjects->library)[static_cast<std::size_t>(tObjects->selected_entry)].path;
        file_diameter = IniFile(file).ReadString("object", "diameter", "");
        once_shown(*tObjectProp, [&] {
            activate_modal();
            previewed = true;
            TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
            // "Średnica wewn. - D [m]": 1.5 typed in place of the file's.
            click_cell(g, 1, 13);
            key(editor_target(g), Qt::Key_F2);
            settle();
            for (int i = 0; i < 12; ++i) key(editor_target(g), Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
            for (const char c : std::string("1.5"))
                key(editor_target(g), c == '.' ? Qt::Key_Period : static_cast<Qt::Key>(c), Qt::NoModifier,
                    QString(QChar::fromLatin1(c)));
            key(editor_target(g), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            settle();
            shown_diameter = g->Cells(1, 13);
            screenshot(window(*tObjectProp), QStringLiteral("TtObjectProp_preview_changed"));
            QTest::mouseClick(widget_as<QPushButton>(tObjectProp->b_OK), Qt::LeftButton);
            settle();
        });
        QTest::mouseClick(widget(tObjects->tb_Preview), Qt::LeftButton);
        settle();
        QTest::mouseClick(widget_as<QPushButton>(tObjects->b_OK), Qt::LeftButton);
        settle();
    });
    key(table, Qt::Key_3, Qt::ControlModifier, QStringLiteral("3"));
    settle();
    ASSERT_TRUE(previewed);
    EXPECT_EQ(shown_diameter, "1.5");
    ASSERT_EQ(model().project.sumps.size(), 1u);
    EXPECT_EQ(model().project.sumps[0].diameter, 1500);
    EXPECT_EQ(model().project.sumps[0].connections, link_text(0, 0) + link_end);
    ASSERT_FALSE(file_diameter.empty());
    EXPECT_NE(file_diameter, "1500");
    EXPECT_EQ(IniFile(file).ReadString("object", "diameter", ""), file_diameter);
}

// The drainage field's distribution box chosen from the library for a
// node (Ctrl+3, the line picked, OK): the sump put on the node is of the
// distributing kind at once, and "Edytuj obiekt" (F3) works on it without
// the cursor leaving the cell first.
TEST_F(ObjectLibraryJourney, TheDistributionBoxFromTheLibraryIsEditableAtOnce) {
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    type("101.30");
    enter();
    click_cell(Form1->sg1, col(column_kind::obiekt), 2);
    EXPECT_FALSE(Form1->a_ObjectEdit->Enabled()) << "no object yet";
    bool listed = false;
    // The shipped box by its name in the language in use.
    const std::string box_name = settings().language == "english" ? "Distribution chamber PP DN 425"
                                                                  : "Studzienka rozdzielcza PP DN 425";
    once_shown(*tObjects, [&] {
        activate_modal();
        for (int line = 0; line < tObjects->lb_Objects->Items().Count(); ++line) {
            const std::string& text = tObjects->lb_Objects->Items()[line];
            const int entry = StrToInt(text.substr(0, text.find('=')));
            if ((*tObjects->library)[static_cast<std::size_t>(entry)].main.name != box_name) continue;
            listed = true;
            click_line(tObjects->lb_Objects, line, false);
            screenshot(window(*tObjects), QStringLiteral("TtObjects_distribution_box"));
            break;
        }
        QTest::mouseClick(widget_as<QPushButton>(tObjects->b_OK), Qt::LeftButton);
        settle();
    });
    key(table, Qt::Key_3, Qt::ControlModifier, QStringLiteral("3"));
    settle();
    ASSERT_TRUE(listed);
    ASSERT_EQ(profile().nodes.size(), 1u);
    EXPECT_EQ(profile().nodes[0].obiekt, "sump");
    ASSERT_EQ(model().project.sumps.size(), 1u);
    EXPECT_EQ(model().project.sumps[0].kind, 'r');
    // The cursor has not moved: F3 is there for the object just put in.
    EXPECT_EQ(Form1->sg1->Row(), 2);
    EXPECT_TRUE(Form1->a_ObjectEdit->Enabled());
    bool shown = false;
    std::string kind_cell;
    once_shown(*tObjectProp, [&] {
        activate_modal();
        shown = true;
        kind_cell = tObjectProp->sag_ObjectProps->Cells(1, 22);
        screenshot(window(*tObjectProp), QStringLiteral("TtObjectProp_distribution_box"));
        QTest::mouseClick(widget_as<QPushButton>(tObjectProp->b_Cancel), Qt::LeftButton);
        settle();
    });
    key(table, Qt::Key_F3);
    settle();
    EXPECT_TRUE(shown);
    EXPECT_EQ(kind_cell, lang_text("MostUsedValues", "muv_distributing", "rozdzielcza"));
}

// The drain typed first in RR1's row, 15,00 m at 0,50 % of "PVC" (RR1 at
// 120,00, slopes entered: RZ1 at 120,00 - 15 x 0,005 = 119,925), with the
// treatment page on its drainage page (drains 16 m long); then the
// library's distribution box put on RR1 (Ctrl+3, its line, OK). Before
// anything changes a question names the typed values and the drain's;
// "Nie" keeps the typed segment: 15,00 m, 0,50 %, "PVC", RZ1 where it was.
TEST_F(ObjectLibraryJourney, TheDistributionBoxAsksBeforeItReplacesTheTypedDrain) {
    decimal_separator = ',';
    odcinek& p = profile();
    p.nodes.clear();
    p.stala = 2;
    p.pl2r_wart = true;
    p.networktype = 'k';
    for (uint16_t i = 0; i < 2; ++i) {
        wezel w;
        czysty_wezel(w);
        w.id = static_cast<uint16_t>(i + 1);
        w.wez = i == 0 ? "RR1" : "RZ1";
        w.ter = w.ter_used = value_pair(121.00);
        w.fi = value_pair(110);
        w.mat = "PVC";
        if (i == 0) {
            w.dno = value_pair(120.00);
            w.dlug = 15;
            w.spad = 0.5;
        }
        p.nodes.push_back(w);
    }
    przelicz(0, false, all_columns);
    Form1->tabs_odswiez(0);
    settle();
    ASSERT_NEAR(p.nodes[1].dno.s1, 119.925, 1e-9);
    Form1->PageControl2->SetActivePage(Form1->ts_Drainage);
    Form1->tb_DrainageTrenchLength->SetPosition(16);
    settle();
    click_cell(Form1->sg1, col(column_kind::obiekt), 2);
    const std::string box_name = settings().language == "english" ? "Distribution chamber PP DN 425"
                                                                  : "Studzienka rozdzielcza PP DN 425";
    bool listed = false;
    std::string question;
    once_shown(*tObjects, [&] {
        activate_modal();
        for (int line = 0; line < tObjects->lb_Objects->Items().Count(); ++line) {
            const std::string& text = tObjects->lb_Objects->Items()[line];
            const int entry = StrToInt(text.substr(0, text.find('=')));
            if ((*tObjects->library)[static_cast<std::size_t>(entry)].main.name != box_name) continue;
            listed = true;
            click_line(tObjects->lb_Objects, line, false);
            break;
        }
        when_modal_over(window(*tObjects), [&](QWidget* over) {
            auto* box = qobject_cast<QMessageBox*>(over);
            ASSERT_NE(box, nullptr);
            question = gui::cp(box->text());
            screenshot(box, QStringLiteral("distribution_box_question"));
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
        QTest::mouseClick(widget_as<QPushButton>(tObjects->b_OK), Qt::LeftButton);
        settle();
    });
    key(table, Qt::Key_3, Qt::ControlModifier, QStringLiteral("3"));
    settle();
    ASSERT_TRUE(listed);
    ASSERT_EQ(model().project.sumps.size(), 1u);
    EXPECT_EQ(model().project.sumps[0].kind, 'r');
    EXPECT_NE(question.find("RR1"), std::string::npos) << cp1250_to_utf8(question);
    for (const char* part : {"15,00 m", "16,00 m", "0,50 %", "1,00 %", "\"PVC\""})
        EXPECT_NE(question.find(utf8_to_cp1250(part)), std::string::npos) << part << " in " << cp1250_to_utf8(question);
    EXPECT_DOUBLE_EQ(p.nodes[0].dlug, 15);
    EXPECT_DOUBLE_EQ(p.nodes[0].spad, 0.5);
    EXPECT_EQ(p.nodes[0].mat, "PVC");
    EXPECT_NEAR(p.nodes[1].dno.s1, 119.925, 1e-9);
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::dlug), 2), "15,00");
    screenshot(window(*Form1), QStringLiteral("distribution_box_kept_the_typed_drain"));
}

// A sump's "Typ" as a person sets it: a click on its value shows the
// list at once, the sump's own kind chosen; Down and Enter take the next
// kind; a second click shows the list on the new kind, a double click on
// a line takes that one; OK keeps it.
TEST_F(ObjectLibraryJourney, TheSumpsKindListShowsAtTheFirstClick) {
    odcinek& p = two_node_profile();
    p.nodes[0].obiekt = "sump";
    mat_studzienka manhole = concrete_manhole("W1");
    manhole.kind = 's';
    add_sump(manhole);
    Form1->tabs_odswiez(0);
    settle();

    bool shown = false, listed_at_once = false, listed_again = false;
    int first_line = -1, second_line = -1;
    std::string after_keys, after_click;
    char kind_after_keys = 0;
    once_shown(*tObjectProp, [&] {
        activate_modal();
        shown = true;
        TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
        click_cell(g, 1, 22);  // "Typ"
        listed_at_once = tObjectProp->lb_listy->Visible();
        first_line = tObjectProp->lb_listy->ItemIndex();
        screenshot(window(*tObjectProp), QStringLiteral("TtObjectProp_sump_kind_list"));
        key(editor_target(g), Qt::Key_Down);
        key(editor_target(g), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
        after_keys = g->Cells(1, 22);
        kind_after_keys = model().project.sump_copy.kind;
        click_cell(g, 1, 22);
        listed_again = tObjectProp->lb_listy->Visible();
        second_line = tObjectProp->lb_listy->ItemIndex();
        if (listed_again) click_line(tObjectProp->lb_listy, 2, true);
        after_click = g->Cells(1, 22);
        press_ok();
    });
    edit_first_nodes_object();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(listed_at_once) << "the list shows at the first click, the value not erased";
    EXPECT_EQ(first_line, 0) << "the sump's own kind, standard";
    EXPECT_EQ(after_keys, lang_text("MostUsedValues", "muv_distributing", "rozdzielcza"));
    EXPECT_EQ(kind_after_keys, 'r');
    EXPECT_TRUE(listed_again);
    EXPECT_EQ(second_line, 1) << "the kind chosen before";
    EXPECT_EQ(after_click, lang_text("MostUsedValues", "muv_closing", "zamykająca"_cp));
    EXPECT_FALSE(window(*tObjectProp)->isVisible());
    ASSERT_EQ(model().project.sumps.size(), 1u);
    EXPECT_EQ(model().project.sumps[0].kind, 'z');
}

// "Wstaw obiekt" > the oil separator, which the shipped library does not
// have: the browser offers the groups of objects like it (the tanks'
// groups) and chooses none of them for the user, no object stands as if it
// were a separator, and the status says why; a group clicked lists its
// objects; Cancel puts nothing on the node.
TEST_F(ObjectLibraryJourney, AKindTheLibraryLacksIsSaidAndNoOtherGroupIsChosenForIt) {
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    type("101.30");
    enter();
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    auto* item = static_cast<TMenuItem*>(Form1->FindComponent("mi_OilSeparator"));
    ASSERT_NE(item, nullptr);
    QAction* command = menu_command(Form1->mi_ObjectInsert, item->Caption());
    ASSERT_NE(command, nullptr);
    bool shown = false;
    int chosen_group = 0, objects_at_first = -1, objects_after_click = -1;
    std::vector<std::string> groups;
    std::string status;
    once_shown(*tObjects, [&] {
        activate_modal();
        shown = true;
        for (int i = 0; i < tObjects->lb_Kinds->Items().Count(); ++i) groups.push_back(tObjects->lb_Kinds->Items()[i]);
        chosen_group = tObjects->lb_Kinds->ItemIndex();
        objects_at_first = tObjects->lb_Objects->Items().Count();
        status = tObjects->sb_Status->Panels(0)->Text();
        screenshot(window(*tObjects), QStringLiteral("TtObjects_kind_missing"));
        click_line(tObjects->lb_Kinds, 1, false);
        objects_after_click = tObjects->lb_Objects->Items().Count();
        QTest::keyClick(window(*tObjects), Qt::Key_Escape);
    });
    command->trigger();
    settle();
    ASSERT_TRUE(shown);
    // The shipped library's tank-like groups, sorted: the polishing filter
    // (its filter bed) and the septic tanks (two tanks and the suspended
    // solids separator).
    EXPECT_EQ(groups, (std::vector<std::string>{"filtr", "osadnik"}));
    EXPECT_EQ(chosen_group, -1);
    EXPECT_EQ(objects_at_first, 0);
    EXPECT_EQ(status, format_language_text(
                          msg("msg_LibraryHasNoKind",
                              "Biblioteka nie ma obiektu \"%s\": wybierz grupę podobnych obiektów po lewej."_cp),
                          {"oil separator"}));
    EXPECT_EQ(objects_after_click, 3);
    ASSERT_EQ(profile().nodes.size(), 1u);
    EXPECT_NE(profile().nodes[0].obiekt, "separatoro");
    EXPECT_TRUE(profile().tanks.empty());
}

TEST_F(ObjectLibraryJourney, F3OnATankNodeEditsItsTankWithAPickList) {
    odcinek& p = two_node_profile();
    p.nodes[0].obiekt = "osadnik";
    mat_osadnik tank;
    tank.main.name = "Osadnik 2 m3";
    tank.adds.type = "osadnik";
    tank.adds.node_id = 1;
    tank.length = 2000;
    tank.width = 1200;
    tank.height_inlet_bottom = 1500;
    tank.height_outlet_bottom = 1450;
    tank.covers[0].max_extension_count = 0;
    p.tanks.push_back(tank);
    model().slope_sign = 1;
    Form1->tabs_odswiez(0);
    settle();

    bool shown = false;
    bool list_shown = false;
    std::string count_cell;
    once_shown(*tObjectProp, [&] {
        activate_modal();
        shown = true;
        TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
        EXPECT_EQ(g->Cells(1, 2), "Osadnik 2 m3");
        EXPECT_EQ(g->Cells(1, 11), "2.00");
        screenshot(window(*tObjectProp), QStringLiteral("TtObjectProp_tank"));
        // "Właz 1: Maks. ilość nadst. [szt.]": its text emptied, the list
        // shows; the first line, "none", chosen with Enter.
        click_cell(g, 1, 21);
        key(editor_target(g), Qt::Key_F2);
        settle();
        key(editor_target(g), Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        settle();
        list_shown = tObjectProp->lb_listy->Visible();
        screenshot(window(*tObjectProp), QStringLiteral("TtObjectProp_pick_list"));
        key(editor_target(g), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
        count_cell = g->Cells(1, 21);
        press_ok();
    });
    edit_first_nodes_object();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(list_shown);
    EXPECT_EQ(count_cell, lang_text("MostUsedValues", "muv_none", "brak"));
    EXPECT_FALSE(window(*tObjectProp)->isVisible());
    ASSERT_EQ(profile().tanks.size(), 1u);
    EXPECT_EQ(profile().tanks[0].covers[0].max_extension_count, -1);
    // The node takes the tank's run and slope.
    EXPECT_DOUBLE_EQ(profile().nodes[0].dlug, 2.0);
    EXPECT_DOUBLE_EQ(profile().nodes[0].spad, 2.5);
}

TEST_F(ObjectLibraryJourney, F3OnAHydrantShowsItsVariablesAndGreyRows) {
    // A node typed, a pillar hydrant put on it (Ctrl+8), then F3.
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    type("101.30");
    enter();
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    key(table, Qt::Key_8, Qt::ControlModifier, QStringLiteral("8"));
    settle();
    ASSERT_EQ(profile().nodes.size(), 1u);
    const std::string hydrant = profile().nodes[0].obiekt;
    ASSERT_TRUE(hydrant == "hydrant nadz." || hydrant == "hydrant podz.") << hydrant;
    bool shown = false, grey = false;
    once_shown(*tObjectProp, [&] {
        activate_modal();
        shown = true;
        TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
        grey = g->cell_colour(1, 4) == TtObjectProp::grey && !g->cell_editable(1, 8);
        // The diameter typed, the branch box clicked.
        click_cell(g, 1, 9);
        key(editor_target(g), Qt::Key_F2);
        settle();
        // "auto" is "0" while edited: taken back first.
        key(editor_target(g), Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        for (const char c : std::string("80"))
            key(editor_target(g), static_cast<Qt::Key>(c), Qt::NoModifier, QString(QChar::fromLatin1(c)));
        key(editor_target(g), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
        if (g->EditorMode()) key(editor_target(g), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        click_cell(g, 1, 10);
        screenshot(window(*tObjectProp), QStringLiteral("TtObjectProp_hydrant"));
        press_ok();
    });
    edit_first_nodes_object();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(grey);
    EXPECT_EQ(profile().nodes[0].var, "80|1|");
}

TEST_F(ObjectLibraryJourney, TheLibraryOnAFreshStart) {
    bool shown = false;
    int kinds = 0;
    once_shown(*tObjects, [&] {
        activate_modal();
        shown = true;
        kinds = tObjects->lb_Kinds->Items().Count();
        screenshot(window(*tObjects), QStringLiteral("TtObjects_fresh_start"));
        QTest::mouseClick(widget_as<QPushButton>(tObjects->b_Cancel), Qt::LeftButton);
        settle();
    });
    Form1->a_Objects->Execute();
    settle();
    ASSERT_TRUE(shown);
    EXPECT_GE(kinds, 3);
}

}  // namespace object_library_journey_test
