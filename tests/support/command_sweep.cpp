#include "support/command_sweep.h"

#include <algorithm>
#include <sstream>

#include "files/project_journal.h"
#include "files/project_writer.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/sysutils.h"

std::string menu_path(const TMenuItem* m) {
    std::string path;
    for (const TMenuItem* p = m; p && p->Parent(); p = p->Parent())
        path = StringReplace(p->Caption(), "&", "", rfReplaceAll) + (path.empty() ? "" : " > " + path);
    return cp1250_to_utf8(path);
}

bool menu_reachable(const TMenuItem* m) {
    for (const TMenuItem* p = m; p; p = p->Parent())
        if (!p->Visible() || !p->Enabled()) return false;
    return true;
}

std::vector<TMenuItem*> menu_leaves(TMenuItem* root) {
    std::vector<TMenuItem*> out;
    for (int i = 0; i < root->Count(); ++i) {
        TMenuItem* m = root->Items(i);
        if (m->IsLine()) continue;
        if (m->Count() > 0) {
            const std::vector<TMenuItem*> below = menu_leaves(m);
            out.insert(out.end(), below.begin(), below.end());
        } else {
            out.push_back(m);
        }
    }
    return out;
}

std::string first_difference(const std::string& before, const std::string& after) {
    std::istringstream a(before), b(after);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool more_a = static_cast<bool>(std::getline(a, la));
        const bool more_b = static_cast<bool>(std::getline(b, lb));
        if (!more_a && !more_b) return "(no difference)";
        if (!more_a) la = "(end)";
        if (!more_b) lb = "(end)";
        if (la != lb || !more_a || !more_b)
            return "line " + std::to_string(line) + ": before \"" + cp1250_to_utf8(la) + "\", after \"" +
                   cp1250_to_utf8(lb) + "\"";
    }
}

namespace {

std::vector<uint64_t> serials(const std::deque<undo_step>& steps) {
    std::vector<uint64_t> out;
    for (const undo_step& s : steps) out.push_back(s.serial);
    return out;
}

}  // namespace

SweepTest::SweepTest(const std::string& sample) : ProgramTest(fresh_configuration{}) {
    prog->show_main_window();
    sample_path = home.file(sample.empty() ? "sweep.hlv" : ExtractFileName(sample));
    write_file(sample_path,
               read_file(sample.empty() ? std::string(HALVOREN_TEST_DATA) + "/project/golden.hlv" : sample));
    Form1->otworz(sample_path, false);
    ui().decline_unscripted = true;
    allow_unused_script();
}

bool SweepTest::modified() { return model().project_modified; }

void SweepTest::save_clean() {
    if (!modified()) return;
    ASSERT_TRUE(zapisz_projekt());
    ASSERT_FALSE(modified());
}

void SweepTest::reopen_sample() { Form1->otworz(sample_path, false); }

void SweepTest::tick_autosave() { ui().advance(int64_t{121} * 60 * 1000); }

void SweepTest::undo_key() { user::key('Z', ssCtrl); }
void SweepTest::redo_key() { user::key('Y', ssCtrl); }

void SweepTest::check(const std::string& name, const std::function<void()>& run) {
    SCOPED_TRACE(name);
    driven.insert(name);
    save_clean();
    const std::string before = saved_project_text();
    const std::size_t steps = model().undo_list.size();
    const std::size_t outside = changes_outside_edits();
    const std::size_t loads = projects_loaded();
    try {
        run();
    } catch (const ScriptError& e) {
        ADD_FAILURE() << name << ": " << e.what();
    }
    if (projects_loaded() != loads) {
        // Another project made or opened: no step, nothing to save; the
        // sample comes back for the next command.
        EXPECT_FALSE(modified()) << name;
        EXPECT_TRUE(model().undo_list.empty()) << name;
        reopen_sample();
        return;
    }
    { project_edit probe; }  // an edit finds what changed outside one
    const std::string after = saved_project_text();
    const bool changed = after != before;
    EXPECT_EQ(changes_outside_edits(), outside) << name << ": changed the project outside its edit";
    EXPECT_EQ(modified(), changed) << name;
    if (!changed) {
        EXPECT_EQ(model().undo_list.size(), steps) << name << ": a step that changes nothing a save writes";
        return;
    }
    EXPECT_EQ(model().undo_list.size(), std::min(steps + 1, undo_step_limit)) << name << ": one step";
    const std::size_t steps_after = model().undo_list.size();
    tick_autosave();
    EXPECT_EQ(saved_project_text(), after) << name << ": the autosave changed the project";
    EXPECT_EQ(model().undo_list.size(), steps_after) << name << ": the autosave made a step";
    undo_key();
    EXPECT_EQ(saved_project_text(), before) << name << ": Ctrl+Z, " << first_difference(before, saved_project_text());
    EXPECT_FALSE(modified()) << name << ": undone to the file";
    redo_key();
    EXPECT_EQ(saved_project_text(), after) << name << ": Ctrl+Y, " << first_difference(after, saved_project_text());
    undo_key();
}

void SweepTest::check_looks(const std::string& name, const std::function<void()>& run) {
    SCOPED_TRACE(name);
    driven.insert(name);
    const std::string before = saved_project_text();
    const bool mark = modified();
    const std::vector<uint64_t> undo = serials(model().undo_list), redo = serials(model().redo_list);
    const std::size_t outside = changes_outside_edits();
    const std::size_t loads = projects_loaded();
    try {
        run();
    } catch (const ScriptError& e) {
        ADD_FAILURE() << name << ": " << e.what();
    }
    { project_edit probe; }
    const std::string after = saved_project_text();
    EXPECT_EQ(projects_loaded(), loads) << name << ": a command that only looks made or read a project";
    EXPECT_EQ(changes_outside_edits(), outside) << name << ": changed the project outside its edit";
    EXPECT_TRUE(after == before) << name << ": a command that only looks changed the project, "
                                 << first_difference(before, after);
    EXPECT_EQ(modified(), mark) << name << ": a command that only looks changed the modified mark";
    EXPECT_EQ(serials(model().undo_list), undo) << name << ": a command that only looks changed the undo list";
    EXPECT_EQ(serials(model().redo_list), redo) << name << ": a command that only looks changed the redo list";
}

void SweepTest::check_timers(const std::string& after) {
    for (TTimer* t : ui().running_timers()) {
        const std::string name = "timer " + t->Name() + " after " + after;
        SCOPED_TRACE(name);
        const std::string before = saved_project_text();
        const bool mark = modified();
        const std::size_t steps = model().undo_list.size();
        const std::size_t outside = changes_outside_edits();
        user::timer(t);
        { project_edit probe; }
        EXPECT_EQ(changes_outside_edits(), outside) << name << ": changed the project outside any command";
        EXPECT_TRUE(saved_project_text() == before)
            << name << ": changed the project, " << first_difference(before, saved_project_text());
        EXPECT_EQ(modified(), mark) << name << ": changed the modified mark";
        EXPECT_EQ(model().undo_list.size(), steps) << name << ": made a step";
    }
}
