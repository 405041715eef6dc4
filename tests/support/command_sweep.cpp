#include "support/command_sweep.h"

#include <algorithm>
#include <iostream>
#include <sstream>
#include <utility>

#include "files/project_journal.h"
#include "files/project_reader.h"
#include "files/project_writer.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "model/tanks.h"
#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/sysutils.h"
#include "support/project_state.h"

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

// Every title the main window shows while a command runs, from the moment
// it is made to its end.
class title_watch {
public:
    title_watch()
        : id_(Form1->observe([this](TComponent*, Prop p) {
              if (p == Prop::Caption) shown_.push_back(Form1->Caption());
          })) {}
    ~title_watch() { Form1->unobserve(id_); }
    title_watch(const title_watch&) = delete;
    title_watch& operator=(const title_watch&) = delete;
    // The first title that carried the modified mark ("sweep.hlv* — ..."),
    // empty when none did.
    std::string marked() const {
        for (const std::string& t : shown_)
            if (t.find('*') != std::string::npos) return t;
        return {};
    }

private:
    std::vector<std::string> shown_;
    int id_;
};

std::vector<uint64_t> serials(const std::deque<undo_step>& steps) {
    std::vector<uint64_t> out;
    for (const undo_step& s : steps) out.push_back(s.serial);
    return out;
}

// How many records of each kind a project holds, by profile, as a file
// keeps them: counted apart from the writer's text, so that a record the
// writer leaves out shows even where the text compared is the writer's
// too.
using record_counts = std::vector<std::pair<std::string, std::size_t>>;

record_counts count_records(const std::vector<odcinek>& profiles, std::size_t sumps, std::size_t series) {
    record_counts out{{"profiles", profiles.size()}, {"sumps", sumps}, {"pipe series", series}};
    for (const odcinek& p : profiles) {
        const std::string at = "profile \"" + cp1250_to_utf8(p.nazwa) + "\" ";
        std::size_t tanks = 0;
        for (const mat_osadnik& t : p.tanks) tanks += tank_record_in_use(p, t) ? 1 : 0;
        for (auto [what, n] : std::initializer_list<std::pair<const char*, std::size_t>>{
                 {"nodes", p.nodes.size()},
                 {"crossings", p.crossings.size()},
                 {"casing pipes", p.casings.size()},
                 {"cross-sections", p.sections.size()},
                 {"terrain descriptions", p.terrain_descriptions.size()},
                 {"plot boundaries", p.boundaries.size()},
                 {"additional ordinates", p.ordinates.size()},
                 {"tanks", tanks}})
            out.emplace_back(at + what, n);
    }
    return out;
}

std::string first_count_difference(const record_counts& before, const record_counts& after) {
    for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        if (i < before.size() && i < after.size() && before[i] == after[i]) continue;
        const auto show = [](const record_counts& c, std::size_t i) {
            return i < c.size() ? c[i].first + " " + std::to_string(c[i].second) : std::string("(none)");
        };
        return "the project: " + show(before, i) + ", the file read back: " + show(after, i);
    }
    return {};
}

// A new project's first profile keeps the other header values of the first
// profile of the project before it (its own scale, entry modes, sheet
// start), as the reset of the profiles is specified: the one thing a new
// project takes from the project before, reported as a fault and kept
// apart until it is decided. The project's text without those lines.
const std::set<std::string> kept_by_new = {"rownol",           "pskala",          "pskalax", "pl2r",   "pl2r_wart",
                                           "rzedna",           "stala",           "startX",  "startY", "startAngle",
                                           "stala_odleglosci", "domysl_typ_kresk"};

std::string without_kept_header(const std::string& text) {
    std::istringstream in(text);
    std::string out, line;
    bool first_profile = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') first_profile = line.rfind("[p0]", 0) == 0;
        const std::size_t eq = line.find('=');
        if (first_profile && eq != std::string::npos && kept_by_new.count(line.substr(0, eq))) continue;
        out += line + "\n";
    }
    return out;
}

}  // namespace

SweepTest::SweepTest(const std::string& sample) : ProgramTest(fresh_configuration{}) {
    prog->show_main_window();
    sample_path = home.file(sample.empty() ? "sweep.hlv" : ExtractFileName(sample));
    sample_bytes_ = read_file(sample.empty() ? std::string(HALVOREN_TEST_DATA) + "/project/golden.hlv" : sample);
    write_file(sample_path, sample_bytes_);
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

void SweepTest::reopen_sample() {
    write_file(sample_path, sample_bytes_);
    Form1->otworz(sample_path, false);
}

void SweepTest::tick_autosave() { ui().advance(int64_t{121} * 60 * 1000); }

void SweepTest::undo_key() { user::key('Z', ssCtrl); }
void SweepTest::redo_key() { user::key('Y', ssCtrl); }

bool SweepTest::press_undo(const std::string& name, bool backwards, const std::string& expected) {
    // Ctrl+Z and Ctrl+Y wherever the command left the focus, the preview
    // page included.
    backwards ? undo_key() : redo_key();
    const std::string now = saved_project_text();
    if (now != expected && !backwards && known_redo_differences.count(name)) {
        redone_otherwise.insert(name + ", " + first_difference(expected, now));
        return false;
    }
    EXPECT_TRUE(now == expected) << name << (backwards ? ": Ctrl+Z, " : ": Ctrl+Y, ")
                                 << first_difference(expected, now);
    return true;
}

void SweepTest::check(const std::string& name, const std::function<void()>& run) {
    SCOPED_TRACE(name);
    driven.insert(name);
    save_clean();
    const std::string before = saved_project_text();
    const std::size_t steps = model().undo_list.size();
    const std::size_t outside = changes_outside_edits();
    const std::size_t loads = projects_loaded();
    const std::size_t declines = ui().declined.size();
    std::string marked;  // a title with the mark shown while the command ran
    try {
        const title_watch titles;
        run();
        marked = titles.marked();
    } catch (const std::exception& e) {
        ADD_FAILURE() << name << ": " << e.what();
    }
    sweep_outcome& outcome = outcomes[name];
    outcome.declined.assign(ui().declined.begin() + static_cast<std::ptrdiff_t>(declines), ui().declined.end());
    EXPECT_TRUE(ui().script_used_up()) << name << ": did not ask for " << ui().unused_script();
    if (projects_loaded() != loads) {
        outcome.effect = sweep_effect::load;
        check_load(name);
        return;
    }
    { project_edit probe; }  // an edit finds what changed outside one
    const std::string after = saved_project_text();
    const bool changed = after != before;
    EXPECT_EQ(changes_outside_edits(), outside) << name << ": changed the project outside its edit";
    EXPECT_EQ(modified(), changed) << name;
    // The mark shows exactly when there is unsaved work: while a window the
    // command opened stood open, before anything was accepted, too.
    EXPECT_TRUE(changed || marked.empty()) << name << ": changed nothing, yet the main window's title showed the "
                                           << "modified mark while it ran: \"" << cp1250_to_utf8(marked) << "\"";
    if (changed) {
        outcome.effect = sweep_effect::change;
        EXPECT_EQ(model().undo_list.size(), std::min(steps + 1, undo_step_limit)) << name << ": one step";
    } else {
        EXPECT_EQ(model().undo_list.size(), steps) << name << ": a step that changes nothing a save writes";
    }
    // A change a timer makes is the timer's: after it the project is the
    // sample again, and the command's undo is not tried.
    if (!check_timers(name)) {
        reopen_sample();
        return;
    }
    if (!changed) return;
    // (The autosave between the command and its undo is one of the timers
    // just fired.)
    // Ctrl+Z where the command left the focus; a window of its own (not
    // modal) takes Ctrl+Z as its own, so the user comes back to the main
    // window first, as by a click on it.
    if (TForm* active = Application()->ActiveForm(); active && active != Form1) {
        EXPECT_FALSE(active->Modal()) << name << ": left the modal window " << active->Name() << " open";
        windows_left[name] = active->Name();
        Application()->set_active_form(Form1);
    }
    const bool undone = press_undo(name, true, before);
    if (undone) EXPECT_FALSE(modified()) << name << ": undone to the file";
    // After the title block's known exception the project is not what the
    // next command expects: the sample comes back.
    if (!undone || !press_undo(name, false, after) || !press_undo(name, true, before)) reopen_sample();
}

void SweepTest::check_load(const std::string& name) {
    EXPECT_FALSE(modified()) << name << ": a load marked the project modified";
    EXPECT_TRUE(model().undo_list.empty()) << name << ": a load kept undo steps";
    EXPECT_TRUE(model().redo_list.empty()) << name << ": a load kept redo steps";
    // A timer's change is the timer's: the load is not compared after it.
    if (!check_timers(name)) {
        reopen_sample();
        return;
    }
    const std::string loaded = saved_project_text();
    if (Application()->ActiveForm() != Form1) Application()->set_active_form(Form1);
    undo_key();
    EXPECT_TRUE(saved_project_text() == loaded)
        << name << ": Ctrl+Z brought something back after a load, " << first_difference(loaded, saved_project_text());
    // The same source read afresh, from another project than the command
    // started from: a file opened again after a new project; a new project
    // made again after another file was opened.
    const std::string source = model().project_path;
    if (source.empty()) {
        const std::string other = home.file("sweep_other.hlv");
        write_file(other, read_file(std::string(HALVOREN_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_sheets/sewer.hlv"));
        Form1->otworz(other, false);
        Form1->a_ProjectNew->Execute();
    } else {
        Form1->a_ProjectNew->Execute();
        Form1->otworz(source, false);
    }
    std::string fresh = saved_project_text(), compared = loaded;
    if (source.empty() && fresh != loaded) {
        std::cout << "[ sweep    ] " << name << ": a new project keeps the first profile's header of the project "
                  << "before (reported), " << first_difference(fresh, loaded) << "\n";
        fresh = without_kept_header(fresh);
        compared = without_kept_header(loaded);
    }
    EXPECT_TRUE(compared == fresh) << name << ": the project after the load is not what "
                                   << (source.empty() ? "a new project" : "reading " + source + " afresh") << " gives, "
                                   << first_difference(fresh, compared);
    reopen_sample();
}

void SweepTest::check_save(const std::string& name, const std::function<void()>& run) {
    SCOPED_TRACE(name);
    driven.insert(name);
    ASSERT_TRUE(modified()) << name << ": the save is played on a modified project";
    ASSERT_FALSE(model().undo_list.empty()) << name;
    const std::string before = saved_project_text();
    // The project as the program holds it, field by field: what the file
    // must give back, whatever the writer and the reader make of it.
    const state_fields records_before = project_record_fields();
    const std::vector<uint64_t> undo = serials(model().undo_list), redo = serials(model().redo_list);
    const model_state& m = model();
    const record_counts records =
        count_records(m.profiles, m.project.sumps.items().size(), m.project.pipe_series.size());
    try {
        run();
    } catch (const std::exception& e) {
        ADD_FAILURE() << name << ": " << e.what();
    }
    EXPECT_TRUE(ui().script_used_up()) << name << ": did not ask for " << ui().unused_script();
    const std::string after = saved_project_text();
    EXPECT_TRUE(after == before) << name << ": the save changed the project, " << first_difference(before, after);
    EXPECT_FALSE(modified()) << name << ": the mark stayed after the save";
    EXPECT_EQ(serials(model().undo_list), undo) << name << ": the save changed the undo list";
    EXPECT_EQ(serials(model().redo_list), redo) << name << ": the save changed the redo list";
    check_timers(name);
    const std::string file = m.project_path;
    ASSERT_FALSE(file.empty()) << name << ": the project has no file after the save";
    project_content content;
    try {
        read_project(project_text(file_bytes(file)), project_kind::project, content);
    } catch (const std::exception& e) {
        ADD_FAILURE() << name << ": the file written cannot be read back: " << e.what();
        return;
    }
    EXPECT_TRUE(content.missing.empty()) << name << ": the file written lacks what it declares";
    const std::string counts = first_count_difference(records, count_records(content.profiles, content.sumps.size(),
                                                                             content.pipe_series.size()));
    EXPECT_TRUE(counts.empty()) << name << ": the file written dropped records, " << counts;
    Form1->otworz(file, false);
    const std::string read_back = saved_project_text();
    EXPECT_TRUE(read_back == before) << name << ": the file written reads back to another project, "
                                     << first_difference(before, read_back);
    const std::string lost = state_difference_text(records_before, project_record_fields());
    EXPECT_TRUE(lost.empty()) << name << ": the project opened from the file written differs from the project saved:\n"
                              << lost;
}

bool SweepTest::check_timers(const std::string& after) {
    bool held = true;
    for (TTimer* t : ui().running_timers()) {
        const std::string name = "timer " + t->Name() + " after " + after;
        SCOPED_TRACE(name);
        const std::string before = saved_project_text();
        const bool mark = modified();
        const std::size_t steps = model().undo_list.size();
        const std::size_t outside = changes_outside_edits();
        user::timer(t);
        { project_edit probe; }
        const std::string now = saved_project_text();
        EXPECT_EQ(changes_outside_edits(), outside) << name << ": changed the project outside any command";
        EXPECT_TRUE(now == before) << name << ": changed the project, " << first_difference(before, now);
        EXPECT_EQ(modified(), mark) << name << ": changed the modified mark";
        EXPECT_EQ(model().undo_list.size(), steps) << name << ": made a step";
        held = held && changes_outside_edits() == outside && now == before && modified() == mark &&
               model().undo_list.size() == steps;
    }
    return held;
}

bool SweepTest::check_looks(const std::string& name, const std::function<void()>& run) {
    SCOPED_TRACE(name);
    driven.insert(name);
    const std::string before = saved_project_text();
    const bool mark = modified();
    const std::vector<uint64_t> undo = serials(model().undo_list), redo = serials(model().redo_list);
    const std::size_t outside = changes_outside_edits();
    const std::size_t loads = projects_loaded();
    std::string marked;  // a title with the mark shown while the command ran
    try {
        const title_watch titles;
        run();
        marked = titles.marked();
    } catch (const std::exception& e) {
        ADD_FAILURE() << name << ": " << e.what();
    }
    { project_edit probe; }
    const std::string after = saved_project_text();
    EXPECT_TRUE(mark || marked.empty()) << name << ": a command that only looks showed the modified mark in the "
                                        << "main window's title while it ran: \"" << cp1250_to_utf8(marked) << "\"";
    EXPECT_EQ(projects_loaded(), loads) << name << ": a command that only looks made or read a project";
    EXPECT_EQ(changes_outside_edits(), outside) << name << ": changed the project outside its edit";
    EXPECT_TRUE(after == before) << name << ": a command that only looks changed the project, "
                                 << first_difference(before, after);
    EXPECT_EQ(modified(), mark) << name << ": a command that only looks changed the modified mark";
    EXPECT_EQ(serials(model().undo_list), undo) << name << ": a command that only looks changed the undo list";
    EXPECT_EQ(serials(model().redo_list), redo) << name << ": a command that only looks changed the redo list";
    const bool held = projects_loaded() == loads && changes_outside_edits() == outside && after == before &&
                      modified() == mark && serials(model().undo_list) == undo && serials(model().redo_list) == redo;
    return check_timers(name) && held;
}
