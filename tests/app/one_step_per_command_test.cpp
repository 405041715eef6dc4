// Each command of a whole job is one undo step, in order, whatever it
// changes: an import of levels into the named nodes, an object taken from
// the library, a casing pipe changed in its editor, a node inserted; an
// autosave between them changes nothing of the project; a dialog opened
// and closed unchanged changes nothing either.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/project_writer.h"
#include "forms/dane.h"
#include "forms/import.h"
#include "forms/kolizje.h"
#include "forms/objects.h"
#include "forms/oslonowe.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/sysutils.h"
#include "support/table_typing.h"
#include "support/fixture.h"
#include "support/text_import_play.h"
#include "widgets/aligrid.h"

namespace {

class OneStepPerCommand : public ProgramTest {
protected:
    OneStepPerCommand() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        write_file(sample, read_file(std::string(HALVOREN_TEST_DATA) + "/project/golden.hlv"));
        Form1->otworz(sample, false);
    }
    const std::string sample = home.file("job.hlv");
    const std::string scratch = home.file("bytes.hlv");

    // What a save of the project writes now.
    std::string bytes() {
        write_project_file(scratch);
        return read_file(scratch);
    }
    static bool modified() { return model().project_modified; }
    static odcinek& profile(std::size_t p) { return model().profiles.at(p); }
    static void show(int p) { user::choose_tab(Form1->tab_profile, p); }
    static void cell(column_kind k, int node) {
        Form1->sg1->FocusCell(model().position_of(k), node + 2, true);
        user::focus(Form1->sg1);
    }
    static void type_into(column_kind k, int node, const std::string& text) { type_into_cell(k, node, text); }
    void save() {
        Form1->a_ProjectSave->Execute();
        ASSERT_FALSE(modified());
    }
    // The autosave's tick: the longest interval the settings allow.
    void autosave_tick() { ui().advance(int64_t{121} * 60 * 1000); }
};

// The sewer profile of the sample: S1, S2, S3 (S3 a septic tank with its
// tank record), a casing pipe DN 300 at S2.
constexpr int water = 1, sewer = 2;

TEST_F(OneStepPerCommand, AnImportIntoTheNamedNodesIsOneStepTakenBackFirst) {
    show(water);
    type_into(column_kind::ter, 0, "100.75");  // long before, in another profile
    const std::string before = bytes();
    show(sewer);
    const std::string levels = home.file("levels.csv");
    write_file(levels, "S1;121,90;118,20\r\nS3;123,10;116,05\r\n");
    ui().choose_file(levels);
    ui().on_modal("TtImport", [](TForm&) {
        text_import_play::role(0, column_kind::wez);
        text_import_play::role(1, column_kind::ter);
        text_import_play::role(2, column_kind::dno);
        user::click(tImport->rb_UpdateNodes);
        user::click(tImport->b_OK);
    });
    user::choose_menu(Form1->mi_Import);
    ASSERT_DOUBLE_EQ(profile(sewer).nodes[0].ter.s1, 121.9);
    ASSERT_NE(bytes(), before);

    Form1->a_Undo->Execute();
    EXPECT_EQ(bytes(), before) << "one undo takes the whole import back";
    EXPECT_EQ(model().current_profile, sewer) << "the profile the import changed is shown";
    EXPECT_DOUBLE_EQ(profile(water).nodes[0].ter.s1, 100.75) << "the terrain typed before stays";
}

TEST_F(OneStepPerCommand, AnAutosaveLeavesTheTankRecordForTheUndoOfTheObjectsChange) {
    show(sewer);
    ASSERT_EQ(profile(sewer).tanks.size(), 1u);
    const mat_osadnik tank = profile(sewer).tanks[0];
    const std::string before = bytes();
    type_into(column_kind::obiekt, 2, "rewizyjna");  // the tank's node takes another object
    ASSERT_NE(profile(sewer).nodes[2].obiekt, "osadnik");
    const std::string after = bytes();
    const bool modified_after = modified();
    autosave_tick();
    EXPECT_EQ(bytes(), after) << "the autosave changed the project";
    EXPECT_EQ(modified(), modified_after);
    Form1->a_Undo->Execute();
    EXPECT_EQ(bytes(), before);
    ASSERT_EQ(profile(sewer).tanks.size(), 1u) << "the tank's sizes come back with its object";
    EXPECT_EQ(profile(sewer).tanks[0].length, tank.length);
    EXPECT_EQ(profile(sewer).nodes[2].obiekt, "osadnik");
}

TEST_F(OneStepPerCommand, TheProjectDataOpenedAndClosedUnchangedChangeNothing) {
    save();
    ui().on_modal("Ttdane", [](TForm&) { user::close(tdane); });
    TMenuItem* item = Form1->mi_File->Find("O projekcie...");
    ASSERT_NE(item, nullptr);
    user::choose_menu(item);
    EXPECT_FALSE(modified()) << "the closing question would ask about nothing";
}

TEST_F(OneStepPerCommand, FiveKindsOfChangeAreFiveStepsTakenBackInOrder) {
    show(water);
    type_into(column_kind::spad, 0, "1.5");  // before the save, in another profile
    show(sewer);
    save();
    std::vector<std::string> states{bytes()};
    std::vector<std::string> done;
    auto step = [&](const std::string& what) {
        states.push_back(bytes());
        done.push_back(what);
        EXPECT_NE(states.back(), states[states.size() - 2]) << what << " changed nothing";
    };
    type_into(column_kind::ter, 0, "120.95");
    step("terrain typed");
    ui().clipboard = std::string("PE 100\r\n");
    cell(column_kind::mat, 1);
    ui().answer(IDYES);  // the node has a material already: it is replaced
    user::key('V', ssCtrl);
    step("material pasted");
    cell(column_kind::ter, 0);
    ui().answer(IDYES);  // a new sump, not one of another profile's
    ui().on_modal("TtObjects", [](TForm& f) {
        ASSERT_GT(tObjects->lb_Objects->Items().Count(), 0) << "the shipped library holds chambers";
        user::choose(tObjects->lb_Objects, 0);
        f.SetModalResult(mrOk);
    });
    user::key('3', ssCtrl);
    step("library chamber inserted");
    ui().on_modal("Ttoslonowe", [](TForm&) {
        TStringAlignGrid* g = toslonowe->sag;
        for (int c = 0; c < g->ColCount(); ++c)
            if (StrToFloatDef(g->Cells(c, 2), 0) == 300) {
                user::click_cell(g, c, 2);
                user::type(g, "400");
                user::key(VK_RETURN);
                break;
            }
        user::close(toslonowe);
    });
    user::key('R', ssCtrl);
    EXPECT_EQ(profile(sewer).casings.at(0).diameter, 400);
    step("casing diameter changed");
    cell(column_kind::ter, 1);
    user::key(VK_INSERT);
    step("node inserted");

    for (std::size_t i = done.size(); i-- > 0;) {
        Form1->a_Undo->Execute();
        EXPECT_EQ(bytes(), states[i]) << "after undoing the " << done[i];
        EXPECT_EQ(model().current_profile, sewer) << done[i];
    }
    EXPECT_FALSE(modified()) << "back where the project was saved";
    EXPECT_TRUE(Form1->a_Undo->Enabled()) << "the slope typed before the save is still there to take back";
}

// Two crossings added in the crossings editor, a description typed into
// each: every row committed is a step of its own, as in the node table.
// After the editor closed, Ctrl+Z takes back the second crossing's
// description first and leaves the first crossing whole; the undos that
// take the second crossing away leave the first; the next ones reach the
// project as it was before the editor.
TEST_F(OneStepPerCommand, EachRowCommittedInTheCrossingsEditorIsAStepOfItsOwn) {
    show(sewer);
    save();
    const std::string before = bytes();
    const std::size_t steps = model().undo_list.size();
    auto described = [](const std::string& text) {
        int n = 0;
        for (const kolizja& k : profile(sewer).crossings)
            if (k.description == text) ++n;
        return n;
    };
    bool played = false;
    ui().on_modal("Ttkolizje", [&played](TForm&) {
        TStringAlignGrid* g = tkolizje->sag;
        int text = -1;
        for (int c = 0; c < g->ColCount(); ++c)
            if (g->Cells(c, 0) == "Opis") text = c;
        ASSERT_GE(text, 0);
        for (const char* description : {"pierwsza", "druga"}) {
            // The row the new crossing is added at is chosen first: one
            // that does not hold the crossing just typed.
            int at = 2;
            while (at + 1 < g->RowCount() && g->Cells(text, at) == "pierwsza") ++at;
            g->FocusCell(text, at, true);
            user::focus(g);
            user::click(tkolizje->add_button);
            const int row = g->Row();
            g->FocusCell(text, row, true);
            user::click_cell(g, text, row);
            user::type(g, description);
            user::key(VK_RETURN);
            for (int i = 0; i < 2 && g->EditorMode(); ++i) user::key(VK_ESCAPE);
        }
        played = true;
        user::close(tkolizje);
    });
    Form1->a_Crossing->Execute();
    ASSERT_TRUE(played);
    ASSERT_EQ(described("pierwsza"), 1);
    ASSERT_EQ(described("druga"), 1);
    // One step for each row added and for each description committed.
    const std::size_t made = model().undo_list.size() - steps;
    EXPECT_GE(made, 2u);

    const std::size_t both = profile(sewer).crossings.size();
    Form1->a_Undo->Execute();
    std::size_t undone = 1;
    EXPECT_EQ(described("druga"), 0) << "the second description goes first";
    EXPECT_EQ(described("pierwsza"), 1) << "one Ctrl+Z takes back one row";
    while (undone < made && profile(sewer).crossings.size() == both) {
        Form1->a_Undo->Execute();
        ++undone;
    }
    EXPECT_EQ(profile(sewer).crossings.size(), both - 1);
    EXPECT_EQ(described("pierwsza"), 1) << "the second crossing goes before the first one's row";
    while (undone < made) {
        Form1->a_Undo->Execute();
        ++undone;
    }
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(modified());
}

}  // namespace
