// The dialogs whose own controls the dialog sweep drives (each with a
// change and OK, and with Cancel), by their class names ("Ttoslonowe"):
// the completeness rule of the sweep takes a command that opens one of
// them as driven through it.
//
// The dialog sweep plays every dialog a command reaches through its own
// controls. A dialog with OK and Cancel: a change and OK is one step that
// one Ctrl+Z takes back and Ctrl+Y does again; a change and Cancel leaves
// what a save writes, the modified mark and both undo lists exactly as
// they were. A window that works live (its changes applied as typed, no
// OK): each of its inner commands (a button, a popup item, a key, a cell
// typed) is a command of its own, opened, played and closed. Each dialog's
// inner commands are found in the dialog itself, and each is driven or
// named with its reason.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/command_sweep.h"

class TForm;
class TControl;
class TMenuItem;

const std::vector<std::string>& swept_dialogs();
// The program's windows that are no dialog of this sweep, each with why.
const std::map<std::string, std::string>& unswept_windows();

// The commands a dialog offers within itself, found in the dialog: its
// push, speed and tool buttons, the items of its menus and popup menus
// that run something, and the actions of its action lists. Each by the
// name of what it runs: a control or item linked to an action by the
// action's name ("a_Add", shared by the tool button, the popup item and
// the action's key), any other by its own name ("b_OK", "mi_CopyTable"),
// an item without one by its caption ("item Wklej").
std::set<std::string> inner_commands(const TForm& dialog);
// The name inner_commands gives a control or a menu item.
std::string inner_command(const TControl* control);
std::string inner_command(const TMenuItem* item);

// A fault of a dialog that the sweep finds and an open issue mends, kept
// here until the mend lands so that the sweep stays green: the dialog's
// cases of the command are checked as every other, and where the rule
// does not hold the fault is told, not failed. A listed fault the sweep no
// longer finds fails, so that the mend takes it off the list.
struct known_dialog_fault {
    std::string dialog;                 // "Ttopcje"
    std::vector<std::string> commands;  // the commands its cases drive ("b_Cancel", "key Esc"; "*": all)
    std::string fault;
    std::string issue;
};
const std::vector<known_dialog_fault>& known_dialog_faults();

class DialogSweep : public SweepTest {
protected:
    using SweepTest::SweepTest;

    // An inner command of a dialog, checked by the rule of a change; it
    // must change what a save writes. A command's name up to a colon names
    // the inner command it drives ("b_OK: a layer added").
    void changes(const std::string& dialog, const std::string& command, const std::function<void()>& run);
    // The same for a command that changes nothing here (an empty row put
    // in and dropped at the close, a choice that is already made): one
    // step if it changes, none if not.
    void may_change(const std::string& dialog, const std::string& command, const std::function<void()>& run);
    // An inner command that only looks or writes elsewhere (a copy to the
    // clipboard, a filter): nothing a save writes, no mark, no step.
    void looks(const std::string& dialog, const std::string& command, const std::function<void()>& run);
    // The dialog's command is counted as driven (played inside another
    // command of the same dialog, e.g. the OK that closes every case).
    void counted(const std::string& dialog, const std::string& command) { inner_driven[dialog].insert(command); }

    // The completeness rule of one dialog: every inner command the dialog
    // offers is driven, or named in `not_driven` with its reason; a name in
    // `not_driven` that the dialog does not offer fails too (a stale
    // entry).
    void expect_every_inner_command(const TForm& dialog, const std::map<std::string, std::string>& not_driven);

    // Fails when a scripted answer was left unused (the user's part was
    // not played as the case says), and drops it.
    void expect_script_used(const std::string& name);

    // What a command that only looks must leave as it was besides the
    // project, the mark and the undo lists (the settings dialog: the
    // settings); empty for nothing more.
    virtual std::string kept_state() const { return {}; }
    // Every known fault of the dialog was found (else it is mended and its
    // entry stale).
    void expect_known_faults_found(const std::string& dialog);

    // What was driven of each dialog, by class name.
    std::map<std::string, std::set<std::string>> inner_driven;
    // The known faults found, by their dialog and command.
    std::set<std::pair<std::string, std::string>> known_found;

private:
    const known_dialog_fault* known_fault(const std::string& dialog, const std::string& command) const;
    // A case of a known fault: checked as `looks` checks, the difference
    // told; the project then put back in order for the next case.
    void looks_known(const known_dialog_fault& f, const std::string& name, const std::function<void()>& run);
    // The same for a case that changes: the rule of check(), the first
    // thing it does not hold told.
    void check_known(const known_dialog_fault& f, const std::string& name, const std::function<void()>& run,
                     bool must_change);
};
