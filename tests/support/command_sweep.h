// The rules every command of the user holds to, checked on a project opened
// from a fresh configuration folder (the command sweep's tests share them):
//
// - a command that changes: the project is marked modified exactly when
//   what a save writes differs from before; the change is one undo step;
//   Ctrl+Z pressed in the window that has the focus gives back exactly what
//   a save wrote before, Ctrl+Y what it wrote after; an autosave between
//   the command and its undo changes neither (it is one of the timers);
// - a command that only looks (or writes elsewhere): what a save writes,
//   the mark and both undo lists are exactly as they were;
// - a command that reads or makes a project afresh (a load): no step, no
//   mark, the project before is gone (Ctrl+Z does not bring it back), and
//   the project is what reading the same file afresh from another project
//   gives (for a project made afresh, what a second New gives), so that a
//   change recorded as a load shows;
// - a save: what a save writes and both undo lists stay, the mark goes off,
//   and the file written reads back to the same project;
// - a timer: changes nothing, or fails under its own name; every running
//   timer fires on its own after every command.
//
// Every failure names the command.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/fixture.h"

class TMenuItem;
class TForm;

// One command of the sweep as a user plays it, named by what the user
// reaches it by: a menu path ("Plik > Zapisz jako"), an action ("action
// a_DrawMake"), a popup item ("popup pm_dane > Zmień wartość"), a button
// ("button tb_PreviewScheme"), a control of a panel ("panel e_Name").
struct sweep_command {
    std::string name;
    std::function<void()> run;
};

// A menu item's place in its menu, "Plik > Zapisz jako" (UTF-8, without
// the accelerators' "&").
std::string menu_path(const TMenuItem* m);
// Whether a user can reach the item: it and every menu over it visible and
// enabled.
bool menu_reachable(const TMenuItem* m);
// The items of a menu that run something (no submenu, no separator).
std::vector<TMenuItem*> menu_leaves(TMenuItem* root);

// The first line where two texts differ, with both versions, for a
// failure's message.
std::string first_difference(const std::string& before, const std::string& after);

// What check() found a command did.
enum class sweep_effect { none, change, load };
struct sweep_outcome {
    sweep_effect effect = sweep_effect::none;
    // What the command asked that no script answered (declined).
    std::vector<std::string> declined;
};

class SweepTest : public ProgramTest {
protected:
    // The main window shown and the sample project opened (the golden
    // project of the tests' data unless another is given), declines for
    // whatever a command asks that a test did not script.
    explicit SweepTest(const std::string& sample = {});

    static bool modified();
    // The project as its file holds it: saved when modified.
    void save_clean();
    // The sample opened again from its first bytes, as at the start.
    void reopen_sample();
    // Two hours pass: the autosave runs (and every other timer).
    void tick_autosave();

    // A command that may change the project, checked by the rule of a
    // change (or of a load, when it read or made a project); the project is
    // put back by its undo afterwards (the sample opened again after a
    // load).
    void check(const std::string& name, const std::function<void()>& run);
    // A command that must change nothing a save writes, nor the mark, nor
    // the undo and redo lists. False when it changed any.
    bool check_looks(const std::string& name, const std::function<void()>& run);
    // A save played on the project, which must be modified and hold an undo
    // step: what a save writes and both undo lists stay, the mark goes off,
    // and the file written (the project's file afterwards) holds the same
    // records and, opened, gives the same text.
    void check_save(const std::string& name, const std::function<void()>& run);
    // Fires every running timer of the program once, each checked on its
    // own: a timer changes nothing a save writes, makes no step, sets no
    // mark. False when one did.
    bool check_timers(const std::string& after);

    // Ctrl+Z and Ctrl+Y as a user presses them, in the window that has the
    // focus.
    static void undo_key();
    static void redo_key();

    // What the sweep drove, by name: the completeness rule reads it.
    std::set<std::string> driven;
    // What each command checked by check() did.
    std::map<std::string, sweep_outcome> outcomes;
    // The commands that left a window of their own active, with its name:
    // the user comes back to the main window before Ctrl+Z.
    std::map<std::string, std::string> windows_left;
    // Commands known to store values their redo's recalculation changes
    // (by name, with the reason): their Ctrl+Y is told, not failed, and the
    // sample opened again; those it happened to are in `redone_otherwise`.
    std::map<std::string, std::string> known_redo_differences;
    std::set<std::string> redone_otherwise;

    std::string sample_path;

private:
    std::string sample_bytes_;
    // A load's rule (the load already made): no step, no mark, no way back,
    // and the project what the same source gives read afresh.
    void check_load(const std::string& name);
    // Ctrl+Z (or Ctrl+Y) where the command left the focus, expected to give
    // `expected`; on the preview page, where Ctrl+Z is the previous view,
    // the undo goes through the menu (the known exception). False when the
    // title block's page did not give it (the other known exception).
    bool press_undo(const std::string& name, bool backwards, const std::string& expected);
};
