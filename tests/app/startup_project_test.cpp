// The main window's start with a project left by the autosave or named on
// the command line, and its close with unsaved work.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "files/project_writer.h"
#include "forms/opcje.h"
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
    // The program started afresh, the questions it asks answered in turn.
    void restart_answering(std::initializer_list<int> answers) {
        ui().boxes.clear();
        for (const int a : answers) ui().answer(a);
        restart();
    }
    // The project holds one profile of that name with two nodes, modified.
    static void make_project(const std::string& name) {
        model().profiles.clear();
        add_profile(name, 1, {0, 10});
        model().project_modified = true;
    }
    static std::string settings_path() { return path_join(default_config_folder(), "halvoren.ini"); }
    static std::string first_recent() { return IniFile(settings_path()).ReadString("pliki", "plik1", ""); }
    // The one autosave file that older versions wrote.
    static std::string old_autosave() { return folders().config_folder + "autosave.~hl"; }
    // An autosave file of that name in the configuration folder, as a run
    // writes it for a project of one profile `profile` saved as
    // "<profile>.hlv" in the home folder, dated `when`.
    std::string autosave_of(const std::string& name, const std::string& profile, TDateTime when) {
        make_project(profile);
        model().project_path = home.file(profile + ".hlv");
        EXPECT_TRUE(autozapis());
        model().project_path.clear();
        const std::string path = folders().config_folder + name;
        write_file(path, read_file(autosave_path()));
        DeleteFile(autosave_path());
        EXPECT_TRUE(SetFileDateTime(path, when));
        return path;
    }
};

TEST_F(StartAndClose, TheAutosaveFileComesFirstAndTheCommandLineFileOtherwise) {
    make_project("z wiersza");
    ASSERT_TRUE(autozapis());
    const std::string left = autosave_path();
    const std::string named = home.file("named.hlv");
    write_file(named, read_file(left));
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
        EXPECT_TRUE(FileExists(left));  // kept until the next orderly close
    }
    // A file that does not exist is neither opened nor listed, and says nothing.
    DeleteFile(left);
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
    const std::string killed = autosave_path();
    // 3 May 2024, 14:20:00.
    ASSERT_TRUE(SetFileDateTime(killed, EncodeDate(2024, 5, 3) + EncodeTime(14, 20, 0, 0)));

    ui().boxes.clear();
    ui().answer(IDYES);
    restart();
    ASSERT_EQ(ui().boxes.size(), 1u);
    // The question says what each answer does.
    EXPECT_EQ(ui().boxes[0].text, "Istnieje niezapisany plik: automatyczny zapis projektu \""_cp + plan +
                                      "\" z 2024-05-03 14:20:00.\rRozpocząć próbę odzyskania go?\r\r"_cp
                                      "Tak: otwiera zapisaną w nim pracę.\r"_cp
                                      "Nie: zostawia plik do następnego uruchomienia programu.\r"_cp
                                      "Odrzuć: usuwa plik na zawsze."_cp);
    EXPECT_EQ(ui().boxes[0].flags, static_cast<unsigned>(MB_YESNODISCARD | MB_ICONQUESTION));
    ASSERT_EQ(model().profiles.size(), 1u);
    EXPECT_EQ(model().profiles[0].nazwa, "po zmianie"_cp);
    // Unsaved: modified, savable, in no file, the caption naming the
    // project and that it is recovered.
    EXPECT_TRUE(model().project_modified);
    EXPECT_TRUE(Form1->a_ProjectSave->Enabled());
    EXPECT_EQ(model().project_path, "");
    EXPECT_EQ(Form1->Caption(), "plan.hlv* (odzyskany z automatycznego zapisu) — Halvoren"_cp);

    // Killed again before a save: the next autosave (this run's own file)
    // still names the project.
    ASSERT_TRUE(autozapis());
    const std::string own = autosave_path();
    EXPECT_NE(own, killed);
    EXPECT_EQ(autosaved_project(own), plan);

    // Closing asks; Cancel keeps the work and its autosave.
    ui().boxes.clear();
    ui().answer(IDCANCEL);
    user::close(Form1);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Czy zapisać bieżące dane?"_cp);
    EXPECT_TRUE(Form1->Visible());
    EXPECT_TRUE(FileExists(killed));
    EXPECT_TRUE(FileExists(autosave_path()));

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
    // Saved: the autosaves go at once, and the close asks nothing more.
    EXPECT_FALSE(FileExists(killed));
    EXPECT_FALSE(FileExists(own));
    ui().boxes.clear();
    user::close(Form1);
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_FALSE(Form1->Visible());
}

TEST_F(StartAndClose, RecoveredWorkDeclinedAtTheCloseGoesWithItsAutosave) {
    // An autosave of a project never saved, and one of a file that does
    // not say its project (written before autosaves said it).
    make_project("nowy");
    ASSERT_TRUE(autozapis());
    const std::string killed = autosave_path();
    EXPECT_EQ(autosaved_project(killed), "");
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
    EXPECT_FALSE(FileExists(killed));

    // The file an older version left.
    write_file(old_autosave(), "[p0]\r\nnazwa=stary\r\n");
    EXPECT_EQ(autosaved_project(old_autosave()), std::nullopt);
    ui().boxes.clear();
    ui().answer(IDNO);
    restart();
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text.rfind("Istnieje niezapisany plik: automatyczny zapis nieznanego projektu z "_cp, 0),
              0u)
        << ui().boxes[0].text;
    // Not recovered: a new project, unmodified.
    EXPECT_FALSE(model().project_modified);
    EXPECT_TRUE(FileExists(old_autosave()));
}

// Each running copy of the program has an autosave of its own. At the start
// only those of copies no longer running are offered, the newest first, one
// at a time until the user takes one; the one file of older versions is one
// of them. The orderly close deletes this run's own autosave and the one it
// recovered, never those of a copy still running, those declined with No
// nor those it did not offer.
TEST_F(StartAndClose, OnlyTheAutosavesOfCopiesNoLongerRunningAreOffered) {
    const TDateTime may = EncodeDate(2024, 5, 1);
    const std::string live = autosave_of("autosave-77777.~hl", "zywy", may + 3);
    const std::string newer = autosave_of("autosave-101.~hl", "nowszy", may + 2);
    const std::string older = autosave_of("autosave-102-2.~hl", "starszy", may + 1);
    write_file(old_autosave(), "[p0]\r\nnazwa=stary\r\n");
    ASSERT_TRUE(SetFileDateTime(old_autosave(), may));
    // The copy that wrote `live` still runs: it holds its autosave's lock.
    held_file_lock running = take_file_lock(live + ".lock");
    ASSERT_TRUE(running.held());
    auto names = [](const HeadlessServices::Box& box, const std::string& what) {
        return box.text.find(what) != std::string::npos;
    };

    // The newer one declined, the older one taken; the oldest not offered.
    restart_answering({IDNO, IDYES});
    ASSERT_EQ(ui().boxes.size(), 2u);
    EXPECT_TRUE(names(ui().boxes[0], "\"" + home.file("nowszy.hlv") + "\"")) << ui().boxes[0].text;
    EXPECT_TRUE(names(ui().boxes[1], "\"" + home.file("starszy.hlv") + "\"")) << ui().boxes[1].text;
    ASSERT_EQ(model().profiles.size(), 1u);
    EXPECT_EQ(model().profiles[0].nazwa, "starszy");
    // This run autosaves into a file of its own.
    ASSERT_TRUE(autozapis());
    const std::string own = autosave_path();
    for (const std::string& other : {live, newer, older, old_autosave()}) {
        EXPECT_NE(own, other);
        EXPECT_TRUE(FileExists(other)) << other;
    }

    // The orderly close, the recovered work thrown away.
    ui().boxes.clear();
    ui().answer(IDNO);
    user::close(Form1);
    ASSERT_FALSE(Form1->Visible());
    for (const std::string& gone : {own, older}) {
        EXPECT_FALSE(FileExists(gone)) << gone;
        EXPECT_FALSE(FileExists(gone + ".lock")) << gone;
    }
    EXPECT_TRUE(FileExists(newer));  // declined with No: kept for a later start
    EXPECT_TRUE(FileExists(live));
    EXPECT_TRUE(file_locked_by_other(live + ".lock"));
    EXPECT_TRUE(FileExists(old_autosave()));

    // The next start offers the declined one again, then the older
    // versions' file, still not the live one.
    restart_answering({IDNO, IDNO});
    ASSERT_EQ(ui().boxes.size(), 2u);
    EXPECT_TRUE(names(ui().boxes[0], "\"" + home.file("nowszy.hlv") + "\"")) << ui().boxes[0].text;
    EXPECT_TRUE(names(ui().boxes[1], "nieznanego projektu"_cp)) << ui().boxes[1].text;

    // The other copy is killed; the run before ended without its orderly
    // close: all three are offered, the newest first.
    running = held_file_lock();
    restart_answering({IDNO, IDNO, IDNO});
    ASSERT_EQ(ui().boxes.size(), 3u);
    EXPECT_TRUE(names(ui().boxes[0], "\"" + home.file("zywy.hlv") + "\"")) << ui().boxes[0].text;
    EXPECT_TRUE(names(ui().boxes[1], "\"" + home.file("nowszy.hlv") + "\"")) << ui().boxes[1].text;
    EXPECT_TRUE(names(ui().boxes[2], "nieznanego projektu"_cp)) << ui().boxes[2].text;
}

// The answers to the recovery question, and the files each leaves in the
// configuration folder after the run's orderly close: Yes recovers the work
// (its autosave goes at the close or once the work is saved, with its
// open's ".bak" copy); No keeps the file, offered again at the next start; Discard
// deletes it and its copies at once.
TEST_F(StartAndClose, EachAnswerToTheRecoveryQuestionDoesWhatItSays) {
    const TDateTime may = EncodeDate(2024, 5, 1);
    struct Case {
        int answer;
        bool recovered;         // the profile of the autosave is the project's
        bool kept_after_close;  // the autosave still there after the orderly close
    };
    for (const Case c : {Case{IDNO, false, true}, Case{IDDISCARD, false, false}, Case{IDYES, true, false}}) {
        SCOPED_TRACE(c.answer);
        const std::string left = autosave_of("autosave-303.~hl", "zostawiony", may);
        write_file(left + ".err", read_file(left));
        restart_answering({c.answer});
        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_EQ(model().profiles.at(0).nazwa == "zostawiony", c.recovered);
        // Discard: gone at once, with its copy and its lock file.
        EXPECT_EQ(FileExists(left), c.answer != IDDISCARD);
        EXPECT_EQ(FileExists(left + ".err"), c.answer != IDDISCARD);
        if (c.answer == IDDISCARD) EXPECT_FALSE(FileExists(left + ".lock"));
        ui().boxes.clear();
        if (c.recovered) ui().answer(IDNO);  // the recovered work not saved
        user::close(Form1);
        ASSERT_FALSE(Form1->Visible());
        EXPECT_EQ(FileExists(left), c.kept_after_close);
        EXPECT_EQ(FileExists(left + ".err"), c.kept_after_close);
        EXPECT_FALSE(FileExists(left + ".bak"));
        // The next start offers only what was kept.
        ui().boxes.clear();
        if (c.kept_after_close) ui().answer(IDNO);
        restart();
        EXPECT_EQ(ui().boxes.size(), c.kept_after_close ? 1u : 0u);
        DeleteFile(left);
        DeleteFile(left + ".err");
        DeleteFile(left + ".lock");
        restart();
    }
}

// Recovered work opened with backups on leaves the open's ".bak" copy of
// the autosave, and the autosave, until the work is saved into a file of
// the user's.
TEST_F(StartAndClose, TheRecoveredAutosavesBackupGoesOnceTheWorkIsSaved) {
    const std::string left = autosave_of("autosave-404.~hl", "kopia", EncodeDate(2024, 5, 1));
    ASSERT_TRUE(topcje->cb_AutoBackup->Checked());
    restart_answering({IDYES});
    ASSERT_EQ(model().profiles.at(0).nazwa, "kopia");
    EXPECT_TRUE(FileExists(left + ".bak"));
    // Saved under the name the dialog is given.
    const std::string plan = home.file("kopia.hlv");
    ui().choose_file(plan);
    user::key('S', ssCtrl);
    ASSERT_EQ(model().project_path, plan);
    EXPECT_FALSE(FileExists(left + ".bak"));
    EXPECT_FALSE(FileExists(left));
}

// Recovered work saved into a file of the user's is no longer unsaved: its
// autosave goes at once with its lock, and so does this run's own, and the
// autosave tick writes again only once there is new unsaved work, so a run
// killed after the save offers nothing and a run killed after a later edit
// offers that edit. A save that fails keeps the copy; recovered work thrown
// away at a new project's question goes with its copy at once.
TEST_F(StartAndClose, TheRecoveredWorksAutosaveGoesOnceTheWorkIsSaved) {
    const TDateTime may = EncodeDate(2024, 5, 1);
    const std::string plan = home.file("odzyskany.hlv");
    const std::string blocked = home.file("blocked.hlv");
    struct Case {
        const char* what;
        bool save_as;      // Save as in place of Ctrl+S
        bool fails;        // the chosen file cannot be written
        bool new_project;  // not saved: Ctrl+N, "No" to the save question
    };
    const Case cases[] = {
        {"Ctrl+S", false, false, false},
        {"Save as", true, false, false},
        {"a save that fails", false, true, false},
        {"Ctrl+N, not saved", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFile(plan);
        const std::string left = autosave_of("autosave-505.~hl", "odzyskany", may);
        restart_answering({IDYES});
        ASSERT_EQ(model().profiles.at(0).nazwa, "odzyskany");
        ASSERT_TRUE(model().project_modified);
        // The tick while the work is unsaved writes this run's own copy.
        user::timer(Form1->t_Save);
        const std::string own = autosave_path();
        ASSERT_TRUE(FileExists(own));
        ui().boxes.clear();
        if (c.new_project) {
            ui().answer(IDNO);
            user::key('N', ssCtrl);
        } else {
            if (c.fails) {
                // A folder with a file in it stands where the file goes.
                ForceDirectories(blocked);
                write_file(path_join(blocked, "inside.txt"), "x");
            }
            ui().choose_file(c.fails ? blocked : plan);
            if (c.save_as) user::choose_menu(Form1->mi_SaveAs);
            else user::key('S', ssCtrl);
            EXPECT_EQ(model().project_modified, c.fails);
        }
        const bool kept = c.fails;
        EXPECT_EQ(FileExists(left), kept);
        EXPECT_EQ(FileExists(left + ".lock"), kept);
        EXPECT_EQ(FileExists(own), kept);
        // Nothing unsaved: the tick writes no copy.
        user::timer(Form1->t_Save);
        EXPECT_EQ(FileExists(autosave_path()), kept);
        if (c.fails) delete_folder_tree(blocked);
        // Killed now: both copies offered again only when the save failed.
        ui().boxes.clear();
        if (kept) {
            ui().answer(IDDISCARD);
            ui().answer(IDDISCARD);
        }
        restart();
        EXPECT_EQ(ui().boxes.size(), kept ? 2u : 0u);
        if (kept || c.new_project) continue;
        // A later edit of the saved project is new unsaved work: the tick
        // writes a fresh copy, which a killed run offers.
        ui().choose_file(plan);
        user::key('O', ssCtrl);
        ASSERT_EQ(model().project_path, plan);
        model().profiles[0].nazwa = "po zapisie"_cp;
        set_project_modified(true);
        user::timer(Form1->t_Save);
        const std::string fresh = autosave_path();
        ASSERT_TRUE(FileExists(fresh));
        EXPECT_EQ(autosaved_project(fresh), plan);
        restart_answering({IDDISCARD});
        EXPECT_EQ(ui().boxes.size(), 1u);
        EXPECT_FALSE(FileExists(fresh));
    }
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
    std::string own;
    for (const Case& c : cases) {
        if (!own.empty()) DeleteFile(own);  // what the last case kept would be offered at the start
        restart();
        make_project("p");
        const bool blocked = std::string(c.what) == "Yes, the file cannot be written";
        model().project_path = !c.has_path ? std::string() : blocked ? home.file("blocked.hlv") : home.file("p.hlv");
        if (blocked) {
            // A folder with a file in it stands where the file goes.
            ForceDirectories(home.file("blocked.hlv"));
            write_file(path_join(home.file("blocked.hlv"), "inside.txt"), "x");
        }
        own = autosave_path();
        write_file(own, "[p0]\r\n");
        IniFile(settings_path()).EraseSection("Dane");
        ui().answer(c.answer);
        if (c.dialog_cancelled) ui().cancel_file_dialog();
        user::close(Form1);
        EXPECT_EQ(!Form1->Visible(), c.closes) << c.what;
        EXPECT_EQ(FileExists(own), !c.closes) << c.what;
        EXPECT_EQ(IniFile(settings_path()).ValueExists("Dane", "ind_0"), c.closes) << c.what;
        if (!c.closes) {
            EXPECT_TRUE(model().project_modified) << c.what;
            EXPECT_EQ(model().profiles.size(), 1u) << c.what;
        }
        if (blocked) delete_folder_tree(home.file("blocked.hlv"));
    }
}

// A run killed after its autosave's temporary file was named and before the
// rename leaves its newest work whole under the temporary name: the next
// start offers that work, whether the autosave's own name stands empty (the
// run's first autosave) or holds the older work. A temporary file cut short
// is no work to offer and goes as the start clears what killed writes left.
TEST_F(StartAndClose, AnAutosaveLeftWholeUnderItsTemporaryNameIsOffered) {
    struct Case {
        const char* what;
        bool older_in_place;
        bool cut_short;
        const char* recovered;  // the profile the start opens, "" none
    };
    const Case cases[] = {
        {"first autosave", false, false, "nowsze"},
        {"an older autosave in place", true, false, "nowsze"},
        {"cut short", true, true, "starsze"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_project("starsze");
        ASSERT_TRUE(autozapis());
        const std::string autosave = autosave_path();
        const std::string older = read_file(autosave);
        make_project("nowsze");
        ASSERT_TRUE(autozapis());
        const std::string newer = read_file(autosave);
        // What the kill leaves: the older work under the autosave's name (or
        // nothing), the newer under the temporary name.
        if (c.older_in_place) write_file(autosave, older);
        else DeleteFile(autosave);
        const std::string temp = ExtractFilePath(autosave) + "." + ExtractFileName(autosave) + ".Ab12Cd.halvoren-tmp";
        write_file(temp, c.cut_short ? newer.substr(0, newer.size() / 2) : newer);

        ui().boxes.clear();
        ui().answer(IDYES);
        restart();
        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_EQ(ui().boxes[0].text.rfind("Istnieje niezapisany plik: automatyczny zapis projektu"_cp, 0), 0u);
        ASSERT_EQ(model().profiles.size(), 1u);
        EXPECT_EQ(model().profiles[0].nazwa, c.recovered);
        EXPECT_FALSE(FileExists(temp));
        // The work recovered is this run's to let go at its orderly close.
        ui().answer(IDNO);
        user::close(Form1);
        EXPECT_FALSE(FileExists(autosave));
        restart();
    }
}

}  // namespace
