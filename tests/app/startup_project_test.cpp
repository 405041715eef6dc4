// The main window's start with a project left by the autosave or named on
// the command line, and its close with unsaved work.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "files/project_writer.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/project.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"

namespace {

class StartAndClose : public ProgramTest {
protected:
    StartAndClose() { prog->show_main_window(); }

    // The program started afresh with these command-line arguments and shown.
    void restart(std::vector<std::string> arguments = {}) {
        prog.reset();
        ini_cache_clear();
        arguments.insert(arguments.begin(), home.file("bin/halvoren"));
        prog = std::make_unique<Program>(ui(), arguments);
        decimal_separator = '.';
        prog->show_main_window();
    }
    // The project holds one profile of that name with two nodes, modified.
    static void make_project(const std::string& name) {
        model().profiles.clear();
        add_profile(name, 1, {0, 10});
        model().project_modified = true;
    }
    static std::string settings_path() { return path_join(default_config_folder(), "halvoren.ini"); }
    static std::string first_recent() { return IniFile(settings_path()).ReadString("pliki", "plik1", ""); }
    static std::string autosave() { return folders().config_folder + "autosave.~hl"; }
};

TEST_F(StartAndClose, TheAutosaveFileComesFirstAndTheCommandLineFileOtherwise) {
    make_project("z wiersza");
    ASSERT_TRUE(autozapis());
    const std::string named = home.file("named.hlv");
    write_file(named, read_file(autosave()));
    make_project("odzyskany");
    ASSERT_TRUE(autozapis());

    struct Case {
        int answer;
        const char* profile;
        bool listed;
    };
    for (const Case c : {Case{IDYES, "odzyskany", false}, Case{IDNO, "z wiersza", true}}) {
        ui().answer(c.answer);
        restart({named});
        ASSERT_EQ(model().profiles.size(), 1u) << c.answer;
        EXPECT_EQ(model().profiles[0].nazwa, c.profile);
        EXPECT_EQ(model().project_path.empty(), c.answer == IDYES);
        EXPECT_EQ(first_recent() == named, c.listed);
        EXPECT_TRUE(FileExists(autosave()));  // kept until the next orderly close
    }
    // A file that does not exist is neither opened nor listed, and says nothing.
    DeleteFile(autosave());
    IniFile(settings_path()).EraseSection("pliki");
    ui().boxes.clear();
    restart({home.file("nowhere.hlv")});
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_EQ(first_recent(), "");
    EXPECT_TRUE(model().project_path.empty());
}

// The work of a run that was killed comes back as unsaved work: modified,
// saved where the user says (its own file proposed), asked about before it
// is thrown away, and its autosave kept until then.
TEST_F(StartAndClose, RecoveredWorkIsUnsavedWorkOfItsOwnProject) {
    const std::string plan = home.file("plan.hlv");
    make_project("przed zmianą"_cp);
    model().project_path = plan;
    ASSERT_TRUE(zapisz_projekt());
    // Changed, autosaved, and the program killed (no orderly close).
    model().profiles[0].nazwa = "po zmianie"_cp;
    set_project_modified(true);
    ASSERT_TRUE(autozapis());
    // 3 May 2024, 14:20:00.
    ASSERT_TRUE(SetFileDateTime(autosave(), EncodeDate(2024, 5, 3) + EncodeTime(14, 20, 0, 0)));

    ui().boxes.clear();
    ui().answer(IDYES);
    restart();
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Istnieje niezapisany plik: automatyczny zapis projektu \""_cp + plan +
                                      "\" z 2024-05-03 14:20:00.\rRozpocząć próbę odzyskania go?"_cp);
    EXPECT_EQ(ui().boxes[0].flags, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION));
    ASSERT_EQ(model().profiles.size(), 1u);
    EXPECT_EQ(model().profiles[0].nazwa, "po zmianie"_cp);
    // Unsaved: modified, savable, in no file, the caption naming none.
    EXPECT_TRUE(model().project_modified);
    EXPECT_TRUE(Form1->a_ProjectSave->Enabled());
    EXPECT_EQ(model().project_path, "");
    EXPECT_EQ(Form1->Caption(), "___Halvoren___");

    // Killed again before a save: the next autosave still names the project.
    ASSERT_TRUE(autozapis());
    EXPECT_EQ(autosaved_project(autosave()), plan);

    // Closing asks; Cancel keeps the work and its autosave.
    ui().boxes.clear();
    ui().answer(IDCANCEL);
    user::close(Form1);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Czy zapisać bieżące dane?"_cp);
    EXPECT_TRUE(Form1->Visible());
    EXPECT_TRUE(FileExists(autosave()));

    // Ctrl+S asks for a name, proposing the project's own file.
    ui().file_dialogs.clear();
    ui().choose_file(plan);
    user::key('S', ssCtrl);
    ASSERT_EQ(ui().file_dialogs.size(), 1u);
    EXPECT_TRUE(ui().file_dialogs[0].save);
    EXPECT_EQ(ui().file_dialogs[0].file_name, plan);
    EXPECT_EQ(ui().file_dialogs[0].initial_dir, home.path() + "/");
    EXPECT_EQ(model().project_path, plan);
    EXPECT_FALSE(model().project_modified);
    EXPECT_NE(read_file(plan).find("nazwa=po zmianie"_cp), std::string::npos);
    // Saved: the autosave goes at the close, which asks nothing more.
    EXPECT_TRUE(FileExists(autosave()));
    ui().boxes.clear();
    user::close(Form1);
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_FALSE(Form1->Visible());
    EXPECT_FALSE(FileExists(autosave()));
}

TEST_F(StartAndClose, RecoveredWorkDeclinedAtTheCloseGoesWithItsAutosave) {
    // An autosave of a project never saved, and one of a file that does
    // not say its project (written before autosaves said it).
    make_project("nowy");
    ASSERT_TRUE(autozapis());
    EXPECT_EQ(autosaved_project(autosave()), "");
    ui().boxes.clear();
    ui().answer(IDYES);
    restart();
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text.rfind("Istnieje niezapisany plik: automatyczny zapis projektu bez nazwy z "_cp, 0), 0u)
        << ui().boxes[0].text;
    EXPECT_TRUE(model().project_modified);
    // Declined at the close: the work and its autosave go.
    ui().answer(IDNO);
    user::close(Form1);
    EXPECT_FALSE(Form1->Visible());
    EXPECT_FALSE(FileExists(autosave()));

    write_file(autosave(), "[p0]\r\nnazwa=stary\r\n");
    EXPECT_EQ(autosaved_project(autosave()), std::nullopt);
    ui().boxes.clear();
    ui().answer(IDNO);
    restart();
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text.rfind("Istnieje niezapisany plik: automatyczny zapis nieznanego projektu z "_cp, 0),
              0u)
        << ui().boxes[0].text;
    // Not recovered: a new project, unmodified.
    EXPECT_FALSE(model().project_modified);
    EXPECT_TRUE(FileExists(autosave()));
}

// A value typed into a cell and not yet left is saved with the rest, by
// Ctrl+S and by the close's question answered Yes; the close after the save
// has nothing to ask about.
TEST_F(StartAndClose, ASaveTakesTheValueTypedInACellNotYetLeft) {
    const std::string path = home.file("typed.hlv");
    for (const bool by_question : {false, true}) {
        SCOPED_TRACE(by_question ? "the close's question" : "Ctrl+S");
        restart();
        DeleteFile(path);
        make_project("p");
        model().project_path = path;
        Form1->tabs_odswiez(0);
        set_project_modified(true);
        TStringAlignGrid* table = Form1->sg1;
        user::focus(table);
        table->FocusCell(model().position_of(column_kind::ter), 2, true);
        user::type(table, "101.25");
        ASSERT_TRUE(table->editing());
        ui().boxes.clear();
        if (by_question) {
            ui().answer(IDYES);
        } else {
            user::key('S', ssCtrl);
            EXPECT_FALSE(model().project_modified);
        }
        user::close(Form1);
        EXPECT_EQ(ui().boxes.size(), by_question ? 1u : 0u);
        EXPECT_NE(read_file(path).find("ter=101.25/101.25"), std::string::npos);
        EXPECT_FALSE(Form1->Visible());
    }
}

TEST_F(StartAndClose, ClosingWithUnsavedWorkClosesOnlyWhenTheWorkIsSafe) {
    struct Case {
        const char* what;
        int answer;
        bool has_path;
        bool dialog_cancelled;
        bool closes;
    };
    const Case cases[] = {
        {"Cancel", IDCANCEL, true, false, false},
        {"No", IDNO, false, false, true},
        {"Yes, saved", IDYES, true, false, true},
        {"Yes, the save dialog cancelled", IDYES, false, true, false},
        {"Yes, the file cannot be written", IDYES, true, false, false},
    };
    for (const Case& c : cases) {
        DeleteFile(autosave());  // what the last case kept would be offered at the start
        restart();
        make_project("p");
        const bool blocked = std::string(c.what) == "Yes, the file cannot be written";
        model().project_path = !c.has_path ? std::string() : blocked ? home.file("blocked.hlv") : home.file("p.hlv");
        if (blocked) {
            // A folder with a file in it stands where the file goes.
            ForceDirectories(home.file("blocked.hlv"));
            write_file(path_join(home.file("blocked.hlv"), "inside.txt"), "x");
        }
        write_file(autosave(), "[p0]\r\n");
        IniFile(settings_path()).EraseSection("Dane");
        ui().answer(c.answer);
        if (c.dialog_cancelled) ui().cancel_file_dialog();
        user::close(Form1);
        EXPECT_EQ(!Form1->Visible(), c.closes) << c.what;
        EXPECT_EQ(FileExists(autosave()), !c.closes) << c.what;
        EXPECT_EQ(IniFile(settings_path()).ValueExists("Dane", "ind_0"), c.closes) << c.what;
        if (!c.closes) {
            EXPECT_TRUE(model().project_modified) << c.what;
            EXPECT_EQ(model().profiles.size(), 1u) << c.what;
        }
        if (blocked) delete_folder_tree(home.file("blocked.hlv"));
    }
}

}  // namespace
