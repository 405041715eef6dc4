/*
 * Sweeps the program's dialogs one inner command at a time. It lists the dialogs swept and the
 * windows left out, gathers the commands a dialog offers from its buttons, menus and action lists,
 * and checks each driven command by the command sweep's rules for a change, a possible change or a
 * look. Each case records its command in inner_driven under its dialog, so
 * expect_every_inner_command can later compare what was driven with what the dialog offers. A
 * command listed as a known fault is only reported on standard output, and
 * expect_known_faults_found fails once such a fault stops showing.
 */
#include "support/dialog_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "files/project_journal.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"

// Empty, so known_fault finds nothing and every case goes through check or check_looks. An entry
// whose commands hold "*" covers every command of its dialog.
const std::vector<known_dialog_fault>& known_dialog_faults() {
    static const std::vector<known_dialog_fault> faults = {};
    return faults;
}

// Class names of the dialogs the sweep covers, grouped by where the program offers them.
const std::vector<std::string>& swept_dialogs() {
    static const std::vector<std::string> dialogs = {
        // The annotation editors and the geotechnical section.
        "Ttoslonowe", "TtTerrainDesc", "Ttprzekroje", "TtBoundaryDesc", "TtOrdinates", "Ttkolizje", "TtGeo",
        // Objects, the library, sumps, pipe series, the node chooser.
        "TtObjectProp", "Ttarmatura", "TtSumps", "TtPipeSystem", "TtPipesParams", "TtObjects", "Ttcopy",
        // The imports.
        "TtImport", "TtDXFImport",
        // The settings and their choosers.
        "Ttopcje", "Ttkolory", "TtMedia",
        // The main window's other dialogs.
        "Ttdane", "TtNewValue", "Ttwstaw_tab", "Ttcols", "TtSearch", "TtEpanetExport", "Ttustawienia_wydruku",
        "Ttraport", "Ttskojarzone",
        // The estimate's dialogs.
        "TtKosztorysPoz", "TtKosztorysProp", "TtAdd", "TtKosztorysOptions", "TtMaterials", "TtMaterialProp",
        "TtWarnings", "TtKosztorysAlias"};
    return dialogs;
}

// Windows the dialog sweep leaves out, each mapped from its class name to the reason.
const std::map<std::string, std::string>& unswept_windows() {
    static const std::map<std::string, std::string> windows = {
        {"TForm1", "the main window: the command sweep drives its commands"},
        {"TtKosztorys", "the estimate window: the estimate's command sweep drives its commands"},
        {"TtPreview", "the separate preview window: it shows the drawing and offers no command of its own"},
    };
    return windows;
}

namespace {

// An action's name wins over the component's own name, so a button and the action it runs count as
// one command. An unnamed item falls back to its caption without accelerators, converted to UTF-8:
// "&Zapisz" gives "item Zapisz".
std::string command_name(const TComponent* c, TAction* action, const std::string& caption) {
    if (action) return action->Name();
    if (!c->Name().empty()) return c->Name();
    return "item " + cp1250_to_utf8(StringReplace(caption, "&", "", rfReplaceAll));
}

// Walks submenus depth first and adds only the leaves. Separators are skipped, and a submenu's own
// name is never added.
void menu_items(const TMenuItem* m, std::set<std::string>& out) {
    for (int i = 0; i < m->Count(); ++i) {
        const TMenuItem* item = m->Items(i);
        if (item->IsLine()) continue;
        if (item->Count() > 0) menu_items(item, out);
        else out.insert(command_name(item, item->Action(), item->Caption()));
    }
}

}  // namespace

std::string inner_command(const TControl* control) {
    return command_name(control, control->Action(), control->Caption());
}
std::string inner_command(const TMenuItem* item) { return command_name(item, item->Action(), item->Caption()); }

// Looks at the components the dialog owns. Toolbar separators and dividers are not commands. Every
// action of an action list counts, even one no control shows; a control that runs it yields the
// same name, so the set holds it once.
std::set<std::string> inner_commands(const TForm& dialog) {
    std::set<std::string> out;
    for (int i = 0; i < dialog.ComponentCount(); ++i) {
        TComponent* c = dialog.Components(i);
        if (auto* b = dynamic_cast<TToolButton*>(c)) {
            if (b->Style == TToolButtonStyle::tbsSeparator || b->Style == TToolButtonStyle::tbsDivider) continue;
            out.insert(command_name(b, b->Action(), b->Caption()));
        } else if (auto* s = dynamic_cast<TSpeedButton*>(c)) {
            out.insert(command_name(s, s->Action(), s->Caption()));
        } else if (auto* p = dynamic_cast<TButton*>(c)) {
            out.insert(command_name(p, p->Action(), p->Caption()));
        } else if (auto* m = dynamic_cast<TMenu*>(c)) {
            menu_items(m->Items(), out);
        } else if (auto* l = dynamic_cast<TActionList*>(c)) {
            for (int a = 0; a < l->ActionCount(); ++a) out.insert(l->Actions(a)->Name());
        }
    }
    return out;
}

namespace {

// The inner command a case drives: its name up to a colon ("b_OK: nothing
// changed" drives b_OK).
std::string driven_command(const std::string& command) { return command.substr(0, command.find(':')); }

}  // namespace

// The wrapper compares the text a save writes around run alone, so changed reflects the command
// and nothing check does around it. A case that changes nothing fails here even when check's rules
// hold.
void DialogSweep::changes(const std::string& dialog, const std::string& command, const std::function<void()>& run) {
    const std::string name = dialog + " > " + command;
    inner_driven[dialog].insert(driven_command(command));
    // A known fault takes the reporting path; the change is still required there.
    if (const known_dialog_fault* f = known_fault(dialog, driven_command(command))) {
        check_known(*f, name, run, true);
        expect_script_used(name);
        return;
    }
    bool changed = false;
    check(name, [&] {
        const std::string before = saved_project_text();
        run();
        changed = saved_project_text() != before;
    });
    EXPECT_TRUE(changed) << name << ": the change left what a save writes as it was, so the rule saw nothing";
    expect_script_used(name);
}

void DialogSweep::may_change(const std::string& dialog, const std::string& command, const std::function<void()>& run) {
    inner_driven[dialog].insert(driven_command(command));
    if (const known_dialog_fault* f = known_fault(dialog, driven_command(command)))
        check_known(*f, dialog + " > " + command, run, false);
    else check(dialog + " > " + command, run);
    expect_script_used(dialog + " > " + command);
}

// Besides check_looks, kept_state is compared around it, which catches changes to state that a
// save does not write.
void DialogSweep::looks(const std::string& dialog, const std::string& command, const std::function<void()>& run) {
    inner_driven[dialog].insert(driven_command(command));
    const std::string name = dialog + " > " + command;
    if (const known_dialog_fault* f = known_fault(dialog, driven_command(command))) {
        looks_known(*f, name, run);
    } else {
        const std::string kept = kept_state();
        check_looks(name, run);
        EXPECT_TRUE(kept_state() == kept)
            << name << ": changed what it must keep, " << first_difference(kept, kept_state());
    }
    expect_script_used(name);
}

// Returns the first entry for the dialog that names the command or "*", and null when none does.
const known_dialog_fault* DialogSweep::known_fault(const std::string& dialog, const std::string& command) const {
    for (const known_dialog_fault& f : known_dialog_faults())
        if (f.dialog == dialog && (std::find(f.commands.begin(), f.commands.end(), command) != f.commands.end() ||
                                   std::find(f.commands.begin(), f.commands.end(), "*") != f.commands.end()))
            return &f;
    return nullptr;
}

// Applies the same rules as check, but a breach is printed and recorded in known_found instead of
// failing. Only a thrown ScriptError, or no change when must_change is set, fails the test.
void DialogSweep::check_known(const known_dialog_fault& f, const std::string& name, const std::function<void()>& run,
                              bool must_change) {
    SCOPED_TRACE(name);
    // Saving first turns the mark off, so modified afterwards tells only what run did.
    save_clean();
    // The name is the dialog, " > ", then the case text. Skipping those three characters and
    // cutting at a colon gives the command: "TtGeo > b_OK: nothing changed" gives b_OK.
    const std::string command = driven_command(name.substr(f.dialog.size() + 3));
    const std::string before = saved_project_text();
    const std::size_t steps = model().undo_list.size();
    const std::size_t outside = changes_outside_edits();
    try {
        run();
    } catch (const ScriptError& e) {
        ADD_FAILURE() << name << ": " << e.what();
    }
    { project_edit probe; }
    const std::string after = saved_project_text();
    const bool changed = after != before;
    EXPECT_TRUE(changed || !must_change) << name << ": the change left what a save writes as it was";
    std::string found;
    // Only the first breach is kept, in this order. A full undo list stays at undo_step_limit:
    // with a limit of 100 and 100 steps before, 100 are expected; with 5 before, 6 are expected.
    if (changes_outside_edits() != outside) found = "changed the project outside its edit";
    else if (modified() != changed) found = "the modified mark is not what the change is";
    else if (!changed && model().undo_list.size() != steps) found = "a step that changes nothing";
    else if (changed && model().undo_list.size() != std::min(steps + 1, undo_step_limit)) found = "not one step";
    // Undo, redo, then undo again, so a case with no breach leaves the project as it was before
    // run.
    if (found.empty() && changed) {
        undo_key();
        if (saved_project_text() != before) found = "Ctrl+Z, " + first_difference(before, saved_project_text());
        redo_key();
        if (found.empty() && saved_project_text() != after)
            found = "Ctrl+Y, " + first_difference(after, saved_project_text());
        undo_key();
    }
    // A fault that did not show is not recorded, and expect_known_faults_found later reads that
    // absence.
    if (found.empty()) return;
    known_found.insert({f.dialog, command});
    std::cout << "known fault (" << f.issue << "): " << name << ": " << found << "\n";
    // Saves the project as the breach left it, so the next case starts unmodified.
    save_clean();
}

// Applies the looking rules to a known fault. The checks run in order: the saved text, the kept
// state, the mark, then the undo list and edits outside the project. The first breach is printed
// instead of failed.
void DialogSweep::looks_known(const known_dialog_fault& f, const std::string& name, const std::function<void()>& run) {
    const std::string command = driven_command(name.substr(f.dialog.size() + 3));
    SCOPED_TRACE(name);
    save_clean();
    const std::string before = saved_project_text(), kept = kept_state();
    const std::size_t steps = model().undo_list.size();
    const std::size_t outside = changes_outside_edits();
    try {
        run();
    } catch (const ScriptError& e) {
        ADD_FAILURE() << name << ": " << e.what();
    }
    { project_edit probe; }
    std::string found;
    if (saved_project_text() != before) found = "the project, " + first_difference(before, saved_project_text());
    else if (kept_state() != kept) found = first_difference(kept, kept_state());
    else if (modified()) found = "the modified mark";
    else if (model().undo_list.size() != steps || changes_outside_edits() != outside) found = "the undo list";
    if (found.empty()) return;
    known_found.insert({f.dialog, command});
    std::cout << "known fault (" << f.issue << "): " << name << " changed " << found << "\n";
    // The next case starts from the project as it now is, saved.
    save_clean();
}

// A fault counts as found when any command of its dialog was recorded, not necessarily one of its
// own. A fault none of whose commands was driven is not judged.
void DialogSweep::expect_known_faults_found(const std::string& dialog) {
    for (const known_dialog_fault& f : known_dialog_faults()) {
        if (f.dialog != dialog) continue;
        bool driven = false, found = false;
        for (const std::string& c : f.commands) driven = driven || c == "*" || inner_driven[dialog].count(c);
        for (const auto& [d, c] : known_found) found = found || d == dialog;
        EXPECT_TRUE(!driven || found) << f.dialog << " holds to its rule now: the known fault of " << f.issue
                                      << " is mended, take it off the list of known faults";
    }
}

// Forgetting the script after the check keeps a leftover answer from reaching the next case.
void DialogSweep::expect_script_used(const std::string& name) {
    EXPECT_TRUE(ui().script_used_up()) << name << ": the user's part was not played as scripted, "
                                       << ui().unused_script() << " left";
    ui().forget_script();
}

// inner_driven is keyed by the dialog argument given to changes, may_change and looks, so that
// argument must be the class name for this lookup to match. A reason that names a command the
// dialog does not offer also fails, which keeps the exceptions current.
void DialogSweep::expect_every_inner_command(const TForm& dialog,
                                             const std::map<std::string, std::string>& not_driven) {
    const std::string cls = dialog.ClassName();
    const std::set<std::string> offered = inner_commands(dialog);
    const std::set<std::string>& driven_here = inner_driven[cls];
    for (const std::string& c : offered)
        EXPECT_TRUE(driven_here.count(c) || not_driven.count(c))
            << cls << " offers " << c << ", which is neither driven nor named with a reason";
    for (const auto& [c, reason] : not_driven)
        EXPECT_TRUE(offered.count(c)) << cls << " does not offer " << c << ", named as not driven (" << reason << ")";
    EXPECT_FALSE(offered.empty()) << cls << ": no inner command found";
}
