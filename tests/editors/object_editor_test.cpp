// The object property editor, its confirmation into the project and the
// library browser, driven as a user drives them: the windows opened by
// their openers, the user's part played inside the modal windows (cells
// typed, pick lists, boxes, the colour and file dialogs, lines chosen).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/object_library.h"
#include "forms/ed_obiekt.h"
#include "forms/objects.h"
#include "forms/rys1.h"
#include "model/messages.h"
#include "model/records.h"
#include "model/pairs.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/project_edit.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "support/fixture.h"
#include "support/object_files_fixture.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"
#include "support/sump_edits.h"
#include "widgets/aligrid.h"

namespace {

const std::string ticked = "\xFE";
const std::string unticked = "\xA8";

class ObjectEditor : public ProgramTest {
protected:
    ObjectEditor() {
        keep_entered_values();
        model().profiles.clear();
        // The library holds what each test puts there.
        std::filesystem::remove_all(folders().config_folder + "objects");
        ForceDirectories(folders().config_folder + "objects");
    }

    // One profile (id 1) of nodes ids 1..n, named W1.., 10 m apart; the
    // current row shows node `row`.
    static void nodes(std::size_t n, int row = 0) {
        model().profiles.clear();
        odcinek p;
        p.nazwa = "p1";
        p.idp = 1;
        p.rysuj = true;
        p.stala = 3;
        for (std::size_t i = 0; i < n; ++i) {
            wezel w = node_at(static_cast<uint16_t>(i + 1), 10.0 * static_cast<double>(i));
            w.wez = "W" + std::to_string(i + 1);
            if (i + 1 < n) w.dlug = 10;
            p.nodes.push_back(w);
        }
        model().profiles.push_back(p);
        Form1->tabs_odswiez(0);
        Form1->sg1->SetRow(row + 2);
    }
    static wezel& node(int i) { return model().profiles[0].nodes.at(static_cast<std::size_t>(i)); }
    static TStringAlignGrid* grid() { return tObjectProp->sag_ObjectProps; }
    static std::string cell(int row) { return grid()->Cells(1, row); }
    static projekt& project() { return model().project; }

    // An object file of the library (under "objects", or a subfolder).
    static std::string object_file(const std::string& name,
                                   const std::vector<std::pair<std::string, std::string>>& keys) {
        return library_object_file(name, keys);
    }

    // `play` runs while the editor shows, then it closes with OK unless
    // play closed it; false until it showed.
    std::shared_ptr<bool> when_editor_shows(const std::function<void()>& play) {
        auto shown = std::make_shared<bool>(false);
        ui().on_modal("TtObjectProp", [shown, play](TForm& f) {
            *shown = true;
            play();
            if (f.ModalResult() == mrNone) user::click(tObjectProp->b_OK);
        });
        return shown;
    }
    // The editor shown for the context.
    int edit(const object_context& ctx, int index, const std::string& file, const std::function<void()>& play) {
        const auto shown = when_editor_shows(play);
        const int result = tObjectProp->show_for(ctx, index, file);
        EXPECT_TRUE(*shown);
        return result;
    }
    // The main window's object command (F3) on the current node.
    void edit_node(const std::function<void()>& play) {
        const auto shown = when_editor_shows(play);
        Form1->a_ObjectEditExecute(Form1->a_ObjectEdit);
        EXPECT_TRUE(*shown);
    }
    // The row made current from the first value by the arrow keys (the
    // table scrolls to it).
    static void go_row(int row) {
        user::click_cell(grid(), 1, 2);
        for (int r = 2; r < row; ++r) user::key(VK_DOWN);
        ASSERT_EQ(grid()->Row(), row);
    }
    // The sump's kind row cleared and the list's second kind,
    // distributing, taken with the keys.
    static void choose_the_distributing_kind() {
        go_row(22);
        user::key(VK_F2);
        user::key(VK_BACK, 0, '\b');
        ASSERT_TRUE(tObjectProp->lb_listy->Visible());
        user::key(VK_DOWN);
        user::key(VK_RETURN, 0, '\r');
    }
    // A value typed into a row's cell and Enter pressed.
    static void type_row(int row, const std::string& text) {
        go_row(row);
        user::key(VK_F2);
        for (std::size_t i = 0; i < 12; ++i) user::key(VK_BACK, 0, '\b');
        // An emptied cell of a row with a pick list shows the list; Esc
        // hides it and the typing goes on.
        if (tObjectProp->lb_listy->Visible()) user::key(VK_ESCAPE);
        EXPECT_TRUE(grid()->editing()) << text;
        EXPECT_FALSE(tObjectProp->lb_listy->Visible()) << text;
        user::type(grid(), text);
        user::key(VK_RETURN, 0, '\r');
    }

    // A sump of the project at node `at` (its object "sump").
    static void project_sump(int at, const mat_studzienka& s) {
        project_edit edit;
        mat_studzienka sump = s;
        sump.connections = link_text(0, at) + link_end;
        sump.adds.node_name = node(at).wez;
        project().sumps.add(edit, sump);
        node(at).obiekt = "sump";
    }
};

// --- the editor ------------------------------------------------------------------------

TEST_F(ObjectEditor, TypedSumpValuesAreStoredInTheirFieldsAndShownInTheirUnits) {
    struct Case {
        int row;
        const char* typed;
        uint16_t mat_studzienka::*field;  // nullptr: the count of extensions
        int stored;
        const char* shown;
    };
    const Case cases[] = {
        {9, "1,25", &mat_studzienka::height_all, 1250, "1.25"},
        {20, "15,5", &mat_studzienka::thickness, 155, "15.50"},
        {21, "-12", &mat_studzienka::bottom_thickness, 120, "12.00"},
        {19, "3", nullptr, 3, "3"},
        {19, "123", nullptr, -1, "brak"},  // three characters leave the field as it was
    };
    nodes(3, 1);
    for (const Case& c : cases) {
        mat_studzienka s;
        s.max_extension_count = -1;
        project_sump(1, s);
        edit_node([&] {
            type_row(c.row, c.typed);
            EXPECT_EQ(cell(c.row), c.shown) << c.typed;
        });
        const mat_studzienka& stored = project().sumps.back();
        if (c.field) EXPECT_EQ(stored.*(c.field), c.stored) << c.typed;
        else EXPECT_EQ(stored.max_extension_count, c.stored) << c.typed;
        EXPECT_EQ(project().sumps.size(), 1u) << "the node's own sump was edited";
        project_edit edit;
        project().sumps.clear(edit);
    }
}

TEST_F(ObjectEditor, AValueOutsideItsFieldIsRefusedAndTheFieldKept) {
    nodes(3, 1);
    mat_studzienka s;
    s.height_all = 2000;
    project_sump(1, s);
    edit_node([&] {
        type_row(9, "70");
        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_EQ(ui().boxes[0].text, "Niepoprawna wartość: \"70\" (dopuszczalne od 0 do 65.535)."_cp);
        EXPECT_EQ(project().sump_copy.height_all, 2000);
        EXPECT_EQ(cell(9), "2.00");
    });
    EXPECT_EQ(project().sumps.back().height_all, 2000);
}

TEST_F(ObjectEditor, ACountOfExtensionsIsChosenFromThePickList) {
    nodes(3, 1);
    mat_studzienka s;
    s.max_extension_count = 0;
    project_sump(1, s);
    edit_node([&] {
        EXPECT_EQ(cell(19), "auto");
        go_row(19);
        user::key(VK_F2);
        user::key(VK_BACK, 0, '\b');
        ASSERT_TRUE(tObjectProp->lb_listy->Visible());
        EXPECT_EQ(tObjectProp->lb_listy->Items().Count(), 2);
        EXPECT_EQ(tObjectProp->lb_listy->Items()[0], "brak");
        EXPECT_EQ(tObjectProp->lb_listy->Items()[1], "auto");
        user::key(VK_RETURN, 0, '\r');
        EXPECT_FALSE(tObjectProp->lb_listy->Visible());
        EXPECT_EQ(cell(19), "brak");
    });
    EXPECT_EQ(project().sumps.back().max_extension_count, -1);
}

// A press on a line of the pick list takes it at once, as a drop-down list
// does: the second cover's count of extension rings of a tank (row 27),
// "auto" as it opened, made "brak" (none, stored as -1) by one press on
// the first line; OK keeps it.
TEST_F(ObjectEditor, APressOnALineOfThePickListTakesIt) {
    nodes(3, 1);
    node(1).obiekt = "osadnik";
    mat_osadnik t;
    t.adds.node_id = node(1).id;
    t.covers[1].max_extension_count = 0;
    model().profiles[0].tanks.push_back(t);
    edit_node([&] {
        EXPECT_EQ(cell(27), "auto");
        go_row(27);
        user::key(VK_F2);
        user::key(VK_BACK, 0, '\b');
        TListBox* list = tObjectProp->lb_listy;
        ASSERT_TRUE(list->Visible());
        ASSERT_EQ(list->Items().Count(), 2);
        const TRect first = list->ItemRect(0);
        user::mouse_down(list, TMouseButton::mbLeft, 0, first.Left + 4, (first.Top + first.Bottom) / 2);
        EXPECT_FALSE(list->Visible());
        EXPECT_EQ(cell(27), "brak");
    });
    EXPECT_EQ(model().profiles[0].tanks[0].covers[1].max_extension_count, -1);
}

TEST_F(ObjectEditor, ASumpKindIsChosenFromThePickListAndTheBoxesToggle) {
    nodes(3, 1);
    project_sump(1, mat_studzienka{});
    // The box made asks before its drain replaces the node's 10 m segment:
    // the segment stays.
    ui().answer(IDNO);
    edit_node([&] {
        go_row(22);
        user::key(VK_F2);
        EXPECT_EQ(grid()->EditorText(), "0");
        user::key(VK_BACK, 0, '\b');
        ASSERT_TRUE(tObjectProp->lb_listy->Visible());
        user::key(VK_DOWN);
        user::key(VK_RETURN, 0, '\r');
        EXPECT_EQ(cell(22), "rozdzielcza");
        EXPECT_EQ(cell(23), unticked);
        user::key(VK_DOWN);
        user::key(VK_SPACE, 0, ' ');
        EXPECT_EQ(cell(23), ticked);
        user::key(VK_SPACE, 0, ' ');
        EXPECT_EQ(cell(23), unticked);
        user::key(VK_SPACE, 0, ' ');
    });
    EXPECT_EQ(project().sumps.back().kind, 'r');
    EXPECT_TRUE(project().sumps.back().anchor2ground);
    EXPECT_DOUBLE_EQ(node(1).dlug, 10);
}

// A pick list is offered as the edit of its cell begins (F2), the cell's
// own value chosen, and gives way to what is typed; walking over its row
// with the arrow keys opens nothing.
TEST_F(ObjectEditor, APickListIsOfferedAsTheEditBeginsAndGivesWayToTyping) {
    nodes(3, 1);
    mat_studzienka s;
    s.max_extension_count = 3;
    s.kind = 'z';
    project_sump(1, s);
    edit_node([&] {
        go_row(23);  // over the count (19) and the kind (22)
        EXPECT_FALSE(tObjectProp->lb_listy->Visible());
        // The kind: standard, distributing, closing; the sump's is chosen.
        user::key(VK_UP);
        ASSERT_EQ(grid()->Row(), 22);
        user::key(VK_F2);
        ASSERT_TRUE(tObjectProp->lb_listy->Visible());
        EXPECT_EQ(tObjectProp->lb_listy->ItemIndex(), 2);
        // The next line: the sand filter's collecting sump, kind n.
        user::key(VK_DOWN);
        user::key(VK_RETURN, 0, '\r');
        EXPECT_EQ(cell(22), "zbierająca"_cp);
        // The count 3 is no line of its list: none chosen, and Enter keeps 3.
        for (int r = 22; r > 19; --r) user::key(VK_UP);
        ASSERT_EQ(grid()->Row(), 19);
        user::key(VK_F2);
        ASSERT_TRUE(tObjectProp->lb_listy->Visible());
        EXPECT_EQ(tObjectProp->lb_listy->ItemIndex(), -1);
        user::key(VK_RETURN, 0, '\r');
        EXPECT_FALSE(tObjectProp->lb_listy->Visible());
        EXPECT_EQ(cell(19), "3");
        // A digit typed goes after the 3, the list gone.
        ASSERT_EQ(grid()->Row(), 19);
        user::key(VK_F2);
        user::type(grid(), "4");
        EXPECT_FALSE(tObjectProp->lb_listy->Visible());
        user::key(VK_RETURN, 0, '\r');
        EXPECT_EQ(cell(19), "34");
    });
    EXPECT_EQ(project().sumps.back().kind, 'n');
    EXPECT_EQ(project().sumps.back().max_extension_count, 34);
}

// The kinds of a treatment plant's sump the window offers are the ones the
// bill names by their letters (Bill.TreatmentPlantSumps...): a sump chosen
// as "zbierająca", the sand filter's collecting sump, is of kind n, which
// the bill names "Studzienka zbierająca"; one chosen "napowietrzająca" of
// kind a, "Studzienka napowietrzająca".
TEST_F(ObjectEditor, EachSumpKindOfTheWindowIsTheKindTheBillNamesAlike) {
    struct Case {
        int downs;  // from the first line, standard
        std::string name;
        char letter;
    };
    const Case cases[] = {
        {1, "rozdzielcza", 'r'},
        {2, "zamykająca"_cp, 'z'},
        {3, "zbierająca"_cp, 'n'},
        {4, "napowietrzająca"_cp, 'a'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(cp1250_to_utf8(c.name));
        nodes(3, 1);
        clear_sumps();
        mat_studzienka s;
        s.diameter = 1000;
        project_sump(1, s);
        // A distribution box asks before its drain replaces the typed
        // segment after it: kept.
        if (c.letter == 'r') ui().answer(IDNO);
        edit_node([&] {
            go_row(22);
            user::key(VK_F2);
            user::key(VK_BACK, 0, '\b');
            ASSERT_TRUE(tObjectProp->lb_listy->Visible());
            for (int i = 0; i < c.downs; ++i) user::key(VK_DOWN);
            user::key(VK_RETURN, 0, '\r');
            EXPECT_EQ(cell(22), c.name);
        });
        ASSERT_FALSE(project().sumps.empty());
        EXPECT_EQ(project().sumps.back().kind, c.letter);
    }
}

TEST_F(ObjectEditor, ATanksUpperCornersTakeTwoSides) {
    nodes(3, 1);
    node(1).obiekt = "osadnik";
    mat_osadnik t;
    t.adds.node_id = node(1).id;
    t.length = 2000;
    model().profiles[0].tanks.push_back(t);
    edit_node([&] {
        EXPECT_EQ(grid()->Cells(0, 29), "Promień zaokr. górnych narożników [m]"_cp);
        type_row(29, "0,3/0,25");
        EXPECT_EQ(cell(29), "0.30/0.25");
    });
    const mat_osadnik& stored = model().profiles[0].tanks[0];
    EXPECT_EQ(stored.r_top[0], 300);
    EXPECT_EQ(stored.r_top[1], 250);
}

TEST_F(ObjectEditor, TheTypingFilterLetsNumbersThrough) {
    nodes(3, 1);
    project_sump(1, mat_studzienka{});
    edit_node([&] {
        go_row(9);
        user::key(VK_F2);
        for (int i = 0; i < 6; ++i) user::key(VK_BACK, 0, '\b');
        user::type(grid(), "1x,2.5|/3,,4/5");
        EXPECT_EQ(grid()->EditorText(), "1.25/3.45");
        user::key(VK_ESCAPE);
    });
}

TEST_F(ObjectEditor, TheSumpCaptionsAreReplacedOnlyByAListOfAsManyItems) {
    const std::string lng = home.file("test.lng");
    auto with_titles = [&](int items, int blank) {
        std::string titles;
        for (int i = 0; i < items; ++i)
            titles += (i ? "\xA4" : "") + (i == blank ? std::string() : "T" + std::to_string(i));
        write_file(lng, "[MostUsedValues]\r\nmuv_TitlesSumps=" + titles + "\r\n");
        language_file = lng;
    };
    nodes(3, 1);
    project_sump(1, mat_studzienka{});
    with_titles(23, -1);
    edit_node([&] { EXPECT_EQ(grid()->Cells(0, 9), "Wysokość całkowita - H [m]"_cp); });
    with_titles(24, 1);
    edit_node([&] {
        EXPECT_EQ(grid()->Cells(0, 9), "T0");
        EXPECT_EQ(grid()->Cells(0, 10), "Wysokość od dna do wlotu - Ho [m]"_cp);
        EXPECT_EQ(grid()->Cells(0, 32), "T23");
    });
    language_file.clear();
}

TEST_F(ObjectEditor, AKindWithVariablesHasGreyCommonRowsAndSplitsItsValuesBetweenTheSides) {
    nodes(3, 1);
    node(1).obiekt = "rynna";
    node(1).var2 = "110|";
    edit_node([&] {
        for (int r = 4; r <= 8; ++r) {
            EXPECT_EQ(cell(r), "") << r;
            EXPECT_EQ(grid()->cell_colour(1, r), TtObjectProp::grey) << r;
            EXPECT_FALSE(grid()->cell_editable(1, r)) << r;
        }
        EXPECT_EQ(grid()->RowCount(), 22);
        EXPECT_EQ(cell(21), "110");
        for (int r = 9; r <= 20; ++r) EXPECT_TRUE(cell(r) == "auto" || cell(r) == unticked) << r;
    });
    EXPECT_EQ(node(1).var, "");
    EXPECT_EQ(node(1).var2, "110|");
}

TEST_F(ObjectEditor, AHydrantsValuesMakeTheNodesText) {
    struct Case {
        bool branch;
        const char* text;
    };
    for (const Case c : {Case{true, "80|1|"}, Case{false, "80|0|"}}) {
        nodes(3, 1);
        node(1).obiekt = "hydrant nadz.";
        edit_node([&] {
            type_row(9, "80");
            // A click on the box ticks it.
            if (c.branch) user::click_cell(grid(), 1, 10);
        });
        EXPECT_EQ(node(1).var, c.text);
    }
    nodes(3, 1);
    node(1).obiekt = "budynek";
    edit_node([] {});
    EXPECT_EQ(node(1).var, "") << "every value auto or 0";
}

// A water reservoir's object window offers its water level, the head the
// EPANET file gives it: 131,5 typed is the node's first variable; left
// empty, the node keeps none (the export then takes the terrain and the
// height its window asks).
TEST_F(ObjectEditor, AWaterReservoirKeepsTheWaterLevelTyped) {
    nodes(3, 0);
    node(0).obiekt = "zbiornikw";
    edit_node([] {
        EXPECT_EQ(grid()->Cells(0, 9), "Poziom zwierciadła wody [m n.p.m.]"_cp);
        // No level given: "auto", the export's terrain and height.
        EXPECT_EQ(cell(9), "auto");
        type_row(9, "131,5");
    });
    EXPECT_DOUBLE_EQ(wyciag_var_number(0, 0, 0, true), 131.5);
    nodes(3, 0);
    node(0).obiekt = "zbiornikw";
    edit_node([] {});
    EXPECT_EQ(node(0).var, "") << "no level typed";
}

TEST_F(ObjectEditor, TheColourDialogSetsTheColourOfTheObject) {
    nodes(3, 1);
    project_sump(1, mat_studzienka{});
    edit_node([&] {
        ui().choose_color(clRed);
        user::click_cell(grid(), 1, 8);
        EXPECT_EQ(grid()->cell_colour(1, 8), clRed);
    });
    EXPECT_EQ(project().sumps.back().adds.color, clRed);
    EXPECT_NE(project().sumps.back().adds.cad_color, 0);
}

TEST_F(ObjectEditor, SaveAsWritesTheObjectAndSaysSo) {
    nodes(3, 1);
    mat_studzienka s;
    s.main.name = "S1";
    s.height_all = 1800;
    project_sump(1, s);
    const std::string path = home.file("saved.hlo");
    edit_node([&] {
        ui().choose_file(path);
        user::click(tObjectProp->tb_SaveAs);
        ASSERT_EQ(ui().file_dialogs.size(), 1u);
        EXPECT_TRUE(ui().file_dialogs[0].save);
        EXPECT_EQ(ui().file_dialogs[0].default_ext, "hlo");
        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_EQ(ui().boxes[0].text, "Obiekt zapisany pomyślnie."_cp);
    });
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadString("object", "type", ""), "sump");
    EXPECT_EQ(ini.ReadString("object", "name", ""), "S1");
    EXPECT_EQ(ini.ReadString("object", "height_all", ""), "1800");
}

TEST_F(ObjectEditor, AFileThatCannotBeWrittenGetsTheErrorBoxAndNoSuccess) {
    nodes(3, 1);
    project_sump(1, mat_studzienka{});
    write_file(home.file("plain"), "x");
    edit_node([&] {
        ui().choose_file(home.file("plain/s.hlo"));
        user::click(tObjectProp->tb_SaveAs);
        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_NE(ui().boxes[0].text, "Obiekt zapisany pomyślnie."_cp);
        EXPECT_FALSE(ui().boxes[0].text.empty());
    });
    EXPECT_EQ(read_file(home.file("plain")), "x");
}

// --- the confirmation ----------------------------------------------------------------

TEST_F(ObjectEditor, ATankOfTheProjectGivesTheNodeItsRunAndSlope) {
    struct Case {
        uint16_t length, width;
        double run, slope;
    };
    for (const Case c : {Case{0, 2000, 2.0, 2.5}, Case{0, 0, 10.0, 0.0}}) {
        nodes(3, 1);
        node(1).obiekt = "osadnik";
        node(1).spad = 0;
        mat_osadnik t;
        t.adds.node_id = node(1).id;
        t.length = c.length;
        t.width = c.width;
        t.height_inlet_bottom = 1500;
        t.height_outlet_bottom = 1450;
        model().profiles[0].tanks.push_back(t);
        model().slope_sign = 1;
        edit_node([] {});
        EXPECT_DOUBLE_EQ(node(1).dlug, c.run);
        EXPECT_DOUBLE_EQ(node(1).spad, c.slope);
        EXPECT_EQ(model().profiles[0].tanks.size(), 1u);
        // The next node stands at once the tank's run after it: 10 + 2.0 =
        // 12.0, or 10 + 10.0 = 20.0 where the tank has no size.
        EXPECT_DOUBLE_EQ(node(2).odl, 10 + c.run);
    }
}

// A tank's or a sump's name the program wrote into the node's comment
// follows the object renamed in the editor (F3), so that the sheets, which
// print the comment, name the object the bill names; a comment the user
// typed stays as typed, and an empty one takes the name.
TEST_F(ObjectEditor, ANodesCommentThatIsItsObjectsNameFollowsTheRenamedObject) {
    const std::string old_name = "Osadnik gnilny EPURBLOC 3000 l";
    const std::string new_name = "Osadnik gnilny 4000 l (kopia)";
    struct comment_case {
        const char* object;
        std::string comment, expected;
    };
    const comment_case cases[] = {
        {"osadnik", old_name, new_name},
        {"osadnik", "mój opis"_cp, "mój opis"_cp},
        {"osadnik", "", new_name},
        {"sump", old_name, new_name},
        {"sump", "studnia przy drodze", "studnia przy drodze"},
    };
    for (const comment_case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " / " + c.comment);
        nodes(3, 1);
        model().profiles[0].tanks.clear();
        {
            project_edit edit;
            project().sumps.clear(edit);
        }
        if (std::string(c.object) == "osadnik") {
            node(1).obiekt = "osadnik";
            mat_osadnik t;
            t.adds.node_id = node(1).id;
            t.main.name = old_name;
            model().profiles[0].tanks.push_back(t);
        } else {
            mat_studzienka s;
            s.main.name = old_name;
            project_sump(1, s);
        }
        node(1).kom = utf8_to_cp1250(c.comment);
        edit_node([&] {
            // The name row: its text cleared and the new one typed.
            go_row(2);
            user::key(VK_F2);
            for (std::size_t i = 0; i < old_name.size() + 2; ++i) user::key(VK_BACK, 0, '\b');
            if (tObjectProp->lb_listy->Visible()) user::key(VK_ESCAPE);
            user::type(grid(), new_name);
            user::key(VK_RETURN, 0, '\r');
            EXPECT_EQ(cell(2), new_name);
        });
        EXPECT_EQ(node(1).kom, utf8_to_cp1250(c.expected));
    }
}

TEST_F(ObjectEditor, NewSeriesTakeTheNextIdEvenAfterDeletions) {
    nodes(2);
    object_context ctx{object_opener::pipe_series, 0, "pipe", object_opener::none};
    project().next_typosz_id = 0;
    for (int i = 0; i < 2; ++i) edit(ctx, -1, {}, [] {});
    ASSERT_EQ(project().pipe_series.size(), 2u);
    project().pipe_series.erase(project().pipe_series.begin());
    edit(ctx, -1, {}, [] {});
    ASSERT_EQ(project().pipe_series.size(), 2u);
    EXPECT_EQ(project().pipe_series[0].main.id, 1);
    EXPECT_EQ(project().pipe_series[1].main.id, 2);
}

// A sump made a distribution box in the editor starts the drainage run:
// its segment takes the page's length, the slope sign and the drain (its
// 10 m, asked about, replaced); an OK that changed nothing of a box leaves
// the segment as the table has it.
TEST_F(ObjectEditor, ASumpMadeADistributionBoxGivesTheNodeTheDrainageRunOnce) {
    nodes(3, 1);
    Form1->PageControl2->SetActivePage(Form1->ts_Drainage);
    Form1->tb_DrainageTrenchLength->SetPosition(16);
    model().slope_sign = 1;
    project_sump(1, mat_studzienka{});
    ui().answer(IDYES);
    edit_node([] {
        choose_the_distributing_kind();
        ASSERT_EQ(cell(22), "rozdzielcza");
    });
    ASSERT_EQ(project().sumps.back().kind, 'r');
    EXPECT_DOUBLE_EQ(node(1).dlug, 16);
    EXPECT_DOUBLE_EQ(node(1).spad, 1);
    EXPECT_EQ(node(1).mat, "Drenaż PCV"_cp);
    // Recalculated at once: the next node stands 16 m on, at 10 + 16 = 26.
    EXPECT_DOUBLE_EQ(node(2).odl, 26);

    // The designer's own segment: 18 m at 0.5 %, then the box's editor
    // confirmed as it opened.
    node(1).dlug = 18;
    node(1).spad = 0.5;
    node(1).mat = "PVC";
    edit_node([] {});
    EXPECT_EQ(project().sumps.back().kind, 'r');
    EXPECT_DOUBLE_EQ(node(1).dlug, 18);
    EXPECT_DOUBLE_EQ(node(1).spad, 0.5);
    EXPECT_EQ(node(1).mat, "PVC");
}

// The drain segment typed first, 15.00 m at 0.50 % of "PVC", then the
// sump made the distribution box: the question names what the drain would
// change (the page's 16 m, 1 %, "Drenaż PCV") before anything changes. No
// keeps the typed segment (the next node stays at 10 + 15 = 25); Yes gives
// the drain's (10 + 16 = 26). An empty value is filled without a question:
// a segment with its length alone typed keeps it and takes the slope and
// the material.
TEST_F(ObjectEditor, ADistributionBoxAsksBeforeItReplacesATypedSegment) {
    const struct {
        int answer;
        double length, slope, next;
        std::string material;
    } cases[] = {{IDNO, 15, 0.5, 25, "PVC"}, {IDYES, 16, 1, 26, "Drenaż PCV"_cp}};
    for (const auto& c : cases) {
        nodes(3, 1);
        model().profiles[0].pl2r_wart = true;
        Form1->PageControl2->SetActivePage(Form1->ts_Drainage);
        Form1->tb_DrainageTrenchLength->SetPosition(16);
        model().slope_sign = 1;
        node(1).dlug = 15;
        node(1).spad = 0.5;
        node(1).mat = "PVC";
        {
            project_edit edit;
            project().sumps.clear(edit);
        }
        project_sump(1, mat_studzienka{});
        ui().boxes.clear();
        ui().answer(c.answer);
        edit_node([] { choose_the_distributing_kind(); });
        ASSERT_EQ(project().sumps.back().kind, 'r');
        ASSERT_EQ(ui().boxes.size(), 1u);
        const std::string& q = ui().boxes[0].text;
        EXPECT_EQ(q.rfind("Studzienka rozdzielcza w węźle W2 zaczyna nitkę drenażu."_cp, 0), 0u) << cp1250_to_utf8(q);
        const std::string parts[] = {"15.00 m (nitka: 16.00 m)", "0.50 % (nitka: 1.00 %)",
                                     "\"PVC\" (nitka: \"Drenaż PCV\")"_cp};
        for (const std::string& part : parts)
            EXPECT_NE(q.find(part), std::string::npos) << cp1250_to_utf8(part) << " in " << cp1250_to_utf8(q);
        EXPECT_DOUBLE_EQ(node(1).dlug, c.length) << c.answer;
        EXPECT_DOUBLE_EQ(node(1).spad, c.slope) << c.answer;
        EXPECT_EQ(node(1).mat, c.material) << c.answer;
        EXPECT_DOUBLE_EQ(node(2).odl, c.next) << c.answer;
    }

    nodes(3, 1);
    Form1->PageControl2->SetActivePage(Form1->ts_Drainage);
    Form1->tb_DrainageTrenchLength->SetPosition(16);
    model().slope_sign = 1;
    node(1).dlug = 16;
    {
        project_edit edit;
        project().sumps.clear(edit);
    }
    project_sump(1, mat_studzienka{});
    ui().boxes.clear();
    edit_node([] { choose_the_distributing_kind(); });
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_DOUBLE_EQ(node(1).dlug, 16);
    EXPECT_DOUBLE_EQ(node(1).spad, 1);
    EXPECT_EQ(node(1).mat, "Drenaż PCV"_cp);
}

// In English the drain the box starts is named in English too: an English
// bill reads "Pipe PVC drain 110", not the Polish material.
TEST_F(ObjectEditor, TheDrainABoxStartsIsNamedInTheLanguageInUse) {
    language_file = folders().program_folder + "lang/english.lng";
    nodes(3, 1);
    Form1->PageControl2->SetActivePage(Form1->ts_Drainage);
    Form1->tb_DrainageTrenchLength->SetPosition(12);
    model().slope_sign = -1;
    project_sump(1, mat_studzienka{});
    ui().answer(IDYES);
    edit_node([] { choose_the_distributing_kind(); });
    language_file.clear();
    ASSERT_EQ(project().sumps.back().kind, 'r');
    EXPECT_DOUBLE_EQ(node(1).dlug, 12);
    EXPECT_DOUBLE_EQ(node(1).spad, -1);
    EXPECT_EQ(node(1).mat, "PVC drain");
}

TEST_F(ObjectEditor, APreviewChangesNothingAndACancelledPreviewLeavesTheNode) {
    nodes(3, 1);
    node(1).obiekt = "sump";
    node(1).wez = "W2";
    const std::string file = object_file("s.hlo", {{"type", "sump"}, {"name", "S"}});
    const object_context preview{object_opener::browser_preview, 0, "sump", object_opener::main_node};
    edit(preview, -1, file, [] {});
    EXPECT_TRUE(project().sumps.empty());
    edit(preview, -1, file, [] { user::click(tObjectProp->b_Cancel); });
    EXPECT_EQ(node(1).obiekt, "sump");
    EXPECT_EQ(node(1).wez, "W2");
    // An insertion's cancel takes the object and name back.
    edit({object_opener::insertion, 0, "sump", object_opener::none}, -1, file,
         [] { user::click(tObjectProp->b_Cancel); });
    EXPECT_EQ(node(1).obiekt, "");
    EXPECT_EQ(node(1).wez, "");
}

TEST_F(ObjectEditor, EditingFromTheSumpListTouchesOnlyThatSump) {
    nodes(3, 1);
    node(1).obiekt = "osadnik";
    mat_studzienka s;
    s.main.name = "S";
    {
        project_edit e;
        project().sumps.add(e, s);
    }
    edit({object_opener::sump_list, 1, "sump", object_opener::none}, 0, {}, [] { type_row(9, "2"); });
    EXPECT_EQ(project().sumps.size(), 1u);
    EXPECT_EQ(project().sumps[0].height_all, 2000);
    EXPECT_EQ(project().sumps[0].connections, "");
    EXPECT_TRUE(model().profiles[0].tanks.empty());
    EXPECT_EQ(node(1).kom, "");
}

TEST_F(ObjectEditor, ALibraryObjectOnAnEmptyProfileFirstAppendsANode) {
    nodes(0);
    const std::string file = object_file("s.hlo", {{"type", "sump"}, {"name", "S"}});
    edit({object_opener::insertion, 0, "sump", object_opener::none}, -1, file, [] {});
    ASSERT_EQ(model().profiles[0].nodes.size(), 1u);
    ASSERT_EQ(project().sumps.size(), 1u);
    EXPECT_EQ(project().sumps[0].connections, "1|1\x1E");
}

// --- the browser ---------------------------------------------------------------------

class ObjectBrowser : public ObjectEditor {
protected:
    // The browser opened for the context; `play` runs while it shows.
    int browse(const object_context& ctx, const std::function<void()>& play) {
        bool shown = false;
        ui().on_modal("TtObjects", [&](TForm& f) {
            shown = true;
            play();
            if (f.ModalResult() == mrNone) user::click(tObjects->b_Cancel);
        });
        const int result = tObjects->show_for(ctx);
        EXPECT_TRUE(shown);
        return result;
    }
    static std::vector<std::string> kinds() {
        std::vector<std::string> out;
        for (int i = 0; i < tObjects->lb_Kinds->Items().Count(); ++i) out.push_back(tObjects->lb_Kinds->Items()[i]);
        return out;
    }
    static std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (int i = 0; i < tObjects->lb_Objects->Items().Count(); ++i) {
            const std::string& l = tObjects->lb_Objects->Items()[i];
            out.push_back(l.substr(l.find('=') + 1));
        }
        return out;
    }
    static void choose_kind(const std::string& kind) {
        user::choose(tObjects->lb_Kinds, tObjects->lb_Kinds->Items().IndexOf(kind));
    }
    void library() {
        object_file("rury/pcv.hlo", {{"type", "pipe"}, {"name", "Rury PCV"}, {"producer", "P1"}});
        object_file("Recycled/x.hlo", {{"type", "pipe"}, {"name", "Kosz"}});
        object_file(".git/y.hlo", {{"type", "pipe"}, {"name", "Git"}});
        object_file("a/osadnik.hlo", {{"type", "osadnik"}, {"name", "Osadnik 2"}});
        object_file("a/filtr.hlo", {{"type", "filtr"}});
        object_file("zasuwa.hlo", {{"type", "zasuwa"}, {"name", "Zasuwa"}});
        object_file("pion.hlo", {{"type", "pion"}, {"name", "Pion"}});
        object_file("hidden.hlo", {{"type", "pion"}, {"name", "Ukryty"}, {"hide", "1"}});
    }
};

TEST_F(ObjectBrowser, KindsAreGroupedAndFilteredAndFoldersOfRubbishSkipped) {
    library();
    struct Case {
        const char* filter;
        std::vector<std::string> kinds;
    };
    const Case cases[] = {
        {"", {"armatura", "filtr", "inne", "osadnik", "pipe"}},
        {"pipe", {"pipe"}},
        {"osadnik", {"filtr", "osadnik"}},
    };
    for (const Case& c : cases)
        browse({object_opener::main_node, 1, c.filter, object_opener::none}, [&] {
            EXPECT_EQ(kinds(), c.kinds) << c.filter;
            choose_kind("pipe");
            if (std::string(c.filter) != "osadnik") {
                EXPECT_EQ(lines(), std::vector<std::string>{"Rury PCV  [P1]"});
            }
        });
}

TEST_F(ObjectBrowser, AnObjectWithoutANameTakesItsKindsNameAndHiddenOnesAreCounted) {
    library();
    browse({object_opener::main_node, 1, "", object_opener::none}, [&] {
        choose_kind("filtr");
        ASSERT_EQ(lines().size(), 1u);
        EXPECT_EQ(lines()[0].substr(0, 6), "filtr ");
        choose_kind("inne");
        EXPECT_EQ(lines(), std::vector<std::string>{"Pion  []"});
        EXPECT_EQ(tObjects->l_Found->Caption(), "Znaleziono: 1 oraz ukrytych: 1");
        user::click(tObjects->tb_ShowAllItems);
        EXPECT_EQ(lines().size(), 2u);
        EXPECT_EQ(tObjects->l_Found->Caption(), "Znaleziono: 2 oraz ukrytych: 0");
    });
}

TEST_F(ObjectBrowser, ShowHideRewritesTheFileAndSearchFindsInAnyCase) {
    library();
    const std::string pion = folders().config_folder + "objects/pion.hlo";
    browse({object_opener::main_node, 1, "", object_opener::none}, [&] {
        choose_kind("inne");
        user::choose(tObjects->lb_Objects, 0);
        user::click(tObjects->tb_HideShowItem);
        EXPECT_TRUE(lines().empty());
        EXPECT_EQ(tObjects->l_Found->Caption(), "Znaleziono: 0 oraz ukrytych: 2");
        choose_kind("pipe");
        user::set_text(tObjects->e_Search, "pcv");
        EXPECT_EQ(lines().size(), 1u);
        user::set_text(tObjects->e_Search, "PCW");
        EXPECT_TRUE(lines().empty());
    });
    EXPECT_EQ(IniFile(pion).ReadString("object", "hide", ""), "1");
    EXPECT_EQ(IniFile(pion).ReadString("object", "name", ""), "Pion");
}

TEST_F(ObjectBrowser, TheSearchEditsKeysWalkTheList) {
    object_file("p1.hlo", {{"type", "pipe"}, {"name", "A"}});
    object_file("p2.hlo", {{"type", "pipe"}, {"name", "B"}});
    object_file("p3.hlo", {{"type", "pipe"}, {"name", "C"}});
    browse({object_opener::main_node, 1, "", object_opener::none}, [&] {
        user::focus(tObjects->e_Search);
        EXPECT_EQ(tObjects->lb_Objects->ItemIndex(), 0);
        user::key(VK_UP);
        EXPECT_EQ(tObjects->lb_Objects->ItemIndex(), 2);
        user::key(VK_DOWN);
        EXPECT_EQ(tObjects->lb_Objects->ItemIndex(), 0);
        user::key(VK_DOWN);
        user::key(VK_UP, ssCtrl);
        EXPECT_EQ(tObjects->lb_Objects->ItemIndex(), 0);
        user::key(VK_END);
        EXPECT_EQ(tObjects->lb_Objects->ItemIndex(), 2);
    });
}

TEST_F(ObjectBrowser, AHydrantGoesIntoTheNodeWithoutTheConfirmation) {
    nodes(3, 1);
    object_file(
        "h.hlo",
        {{"type", "hydrant nadz."}, {"name", "H"}, {"description", "Hydrant"}, {"diameter", "80"}, {"on_branch", "1"}});
    EXPECT_EQ(browse({object_opener::insertion, 0, "armatura", object_opener::none},
                     [] { user::click(tObjects->b_OK); }),
              mrOk);
    EXPECT_EQ(node(1).obiekt, "hydrant nadz.");
    EXPECT_EQ(node(1).var, "80|1|");
    EXPECT_EQ(node(1).kom, "Hydrant");
    EXPECT_TRUE(project().sumps.empty());
}

TEST_F(ObjectBrowser, ASumpFromTheLibraryIsLinkedToTheNodeOnce) {
    nodes(3, 2);
    node(2).obiekt = "sump";
    object_file("s.hlo", {{"type", "sump"}, {"name", "Studnia"}, {"diameter", "1000"}});
    for (int round = 0; round < 2; ++round)
        browse({object_opener::insertion, 0, "sump", object_opener::none},
               [] { user::double_click(tObjects->lb_Objects); });
    ASSERT_EQ(project().sumps.size(), 1u);
    EXPECT_EQ(project().sumps[0].connections, "1|3\x1E");
    EXPECT_EQ(project().sumps[0].adds.node_name, "W3");
    EXPECT_EQ(project().sumps[0].diameter, 1000);
    EXPECT_EQ(node(2).kom, "Studnia");
}

TEST_F(ObjectBrowser, BrowsingOnlyChangesNothingAndOKWithNoNodeAppendsOne) {
    nodes(0);
    object_file("s.hlo", {{"type", "sump"}, {"name", "Studnia"}});
    browse({object_opener::main_node, 1, "", object_opener::none}, [] { user::click(tObjects->b_OK); });
    EXPECT_TRUE(model().profiles[0].nodes.empty());
    EXPECT_TRUE(project().sumps.empty());
    browse({object_opener::insertion, 0, "sump", object_opener::none}, [] { user::click(tObjects->b_OK); });
    EXPECT_EQ(model().profiles[0].nodes.size(), 1u);
    EXPECT_EQ(project().sumps.size(), 1u);
}

// While the browser chooses an object for the node, what the user changes
// in an entry's preview and confirms with OK is what that entry brings: the
// preview shows it again, a cancelled preview keeps it, another entry
// brings its own file, and the library file stays as it was.
TEST_F(ObjectBrowser, AValueChangedInThePreviewGoesIntoTheObjectChosen) {
    nodes(3, 1);
    node(1).obiekt = "sump";
    const std::string file = object_file("s.hlo", {{"type", "sump"}, {"name", "Studnia"}, {"diameter", "1000"}});
    object_file("t.hlo", {{"type", "sump"}, {"name", "Inna"}, {"diameter", "800"}});
    // Row 13 is "Średnica wewn. - D [m]", row 2 the name.
    auto preview = [&](const std::function<void()>& play) {
        bool shown = false;
        ui().on_modal("TtObjectProp", [&](TForm& f) {
            shown = true;
            play();
            if (f.ModalResult() == mrNone) user::click(tObjectProp->b_OK);
        });
        user::click(tObjects->tb_Preview);
        EXPECT_TRUE(shown);
    };
    const std::string one_and_a_half = FloatToStr(1.5);
    browse({object_opener::insertion, 0, "sump", object_opener::none}, [&] {
        user::choose(tObjects->lb_Objects, 0);
        preview([&] {
            EXPECT_EQ(cell(13), "1");
            type_row(13, "1,5");
            type_row(2, "Studnia 1500");
        });
        // Looked at again: as the user left it; a cancel keeps it.
        preview([&] {
            EXPECT_EQ(cell(13), one_and_a_half);
            EXPECT_EQ(cell(2), "Studnia 1500");
            user::click(tObjectProp->b_Cancel);
        });
        user::click(tObjects->b_OK);
    });
    ASSERT_EQ(project().sumps.size(), 1u);
    EXPECT_EQ(project().sumps[0].diameter, 1500);
    EXPECT_EQ(project().sumps[0].main.name, "Studnia 1500");
    EXPECT_EQ(project().sumps[0].connections, "1|2\x1E");
    EXPECT_EQ(project().sumps[0].adds.node_name, "W2");
    EXPECT_EQ(IniFile(file).ReadString("object", "diameter", ""), "1000");

    // A preview of one entry changes nothing of another one chosen, nor of
    // the same one at the browser's next showing.
    node(2).obiekt = "sump";
    Form1->sg1->SetRow(4);
    browse({object_opener::insertion, 0, "sump", object_opener::none}, [&] {
        user::choose(tObjects->lb_Objects, 0);
        preview([&] { type_row(13, "2"); });
        user::choose(tObjects->lb_Objects, 1);
        user::click(tObjects->b_OK);
    });
    ASSERT_EQ(project().sumps.size(), 2u);
    EXPECT_EQ(project().sumps[1].diameter, 800);
    node(0).obiekt = "sump";
    Form1->sg1->SetRow(2);
    browse({object_opener::insertion, 0, "sump", object_opener::none}, [&] {
        user::choose(tObjects->lb_Objects, 0);
        user::click(tObjects->b_OK);
    });
    ASSERT_EQ(project().sumps.size(), 3u);
    EXPECT_EQ(project().sumps[2].diameter, 1000);
}

TEST_F(ObjectBrowser, AVariableChangedInThePreviewGoesIntoTheNode) {
    nodes(3, 1);
    object_file("h.hlo", {{"type", "hydrant nadz."}, {"name", "H"}, {"diameter", "80"}, {"on_branch", "1"}});
    browse({object_opener::insertion, 0, "armatura", object_opener::none}, [&] {
        ui().on_modal("TtObjectProp", [&](TForm&) {
            EXPECT_EQ(cell(9), "80");
            type_row(9, "100");
            user::click(tObjectProp->b_OK);
        });
        user::click(tObjects->tb_Preview);
        user::click(tObjects->b_OK);
    });
    EXPECT_EQ(node(1).obiekt, "hydrant nadz.");
    EXPECT_EQ(node(1).var, "100|1|");
}

TEST_F(ObjectBrowser, ThePreviewShowsTheFileReadOnlyAndSaveRewritesIt) {
    nodes(3, 1);
    const std::string file =
        object_file("s.hlo", {{"type", "sump"}, {"name", "Studnia"}, {"hide", "1"}, {"custom", "x"}});
    browse({object_opener::main_node, 1, "", object_opener::none}, [&] {
        user::click(tObjects->tb_ShowAllItems);
        EXPECT_EQ(lines().size(), 1u);
        user::choose(tObjects->lb_Objects, 0);
        bool shown = false;
        ui().on_modal("TtObjectProp", [&](TForm&) {
            shown = true;
            EXPECT_TRUE(tObjectProp->tb_Save->Enabled());
            EXPECT_FALSE(tObjectProp->a_ObjectFromFile->Enabled());
            EXPECT_EQ(cell(2), "Studnia");
            type_row(2, "Nowa");
            user::click(tObjectProp->tb_Save);
            user::click(tObjectProp->b_OK);
        });
        user::click(tObjects->tb_Preview);
        EXPECT_TRUE(shown);
        EXPECT_EQ(lines().size(), 1u);
        EXPECT_EQ(lines()[0].substr(0, 5), "Nowa ");
    });
    const IniFile ini(file);
    EXPECT_EQ(ini.ReadString("object", "name", ""), "Nowa");
    EXPECT_EQ(ini.ReadString("object", "hide", ""), "1");
    EXPECT_EQ(ini.ReadString("object", "custom", ""), "x");
    EXPECT_TRUE(project().sumps.empty());
    EXPECT_EQ(node(1).obiekt, "");
}

}  // namespace

namespace {

class ObjectLibraryStart : public ProgramTest {};

TEST_F(ObjectLibraryStart, AFreshStartListsTheStarterLibrary) {
    // The fixture's start found an empty "objects" folder and filled it.
    std::vector<std::string> kinds;
    ui().on_modal("TtObjects", [&kinds](TForm& f) {
        for (int i = 0; i < tObjects->lb_Kinds->Items().Count(); ++i) kinds.push_back(tObjects->lb_Kinds->Items()[i]);
        f.SetModalResult(mrCancel);
    });
    Form1->a_ObjectsExecute(Form1->a_Objects);
    for (const char* kind : {"pipe", "sump", "osadnik"})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
    EXPECT_FALSE(tObjects->library && !tObjects->library->empty()) << "the list is emptied when the window closes";
}

TEST_F(ObjectLibraryStart, TheEditorsHelpFallsBackToTheProgramsHelp) {
    Form1->SpeedButton6Click(Form1->SpeedButton6);
    const auto opened = ui().opened;
    const auto boxes = ui().boxes.size();
    ui().on_modal("TtObjectProp", [](TForm& f) {
        user::click(tObjectProp->BitBtn1);
        f.SetModalResult(mrCancel);
    });
    tObjectProp->show_for({object_opener::main_node, 1, "sump", object_opener::none}, -1);
    ASSERT_EQ(ui().opened.size(), opened.size() * 2);
    EXPECT_EQ(ui().boxes.size(), boxes * 2);
    if (!opened.empty()) {
        EXPECT_EQ(ui().opened.back(), opened.back());
    }
}

}  // namespace
