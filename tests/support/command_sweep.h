// The rules every command of the user holds to, checked on a project opened
// from a fresh configuration folder (the command sweep's tests share them):
//
// - a command that changes: the project is marked modified exactly when
//   what a save writes differs from before; the change is one undo step;
//   Ctrl+Z pressed in the window that has the focus gives back exactly what
//   a save wrote before, Ctrl+Y what it wrote after; an autosave between
//   commands changes neither;
// - a command that only looks (or writes elsewhere): what a save writes,
//   the mark and both undo lists are exactly as they were;
// - a command that reads or makes a project afresh (a load): the project
//   before is gone, no step, no mark;
// - a timer: changes nothing, or fails under its own name.
//
// Every failure names the command.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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

class SweepTest : public ProgramTest {
protected:
    // The main window shown and the sample project opened (the golden
    // project of the tests' data unless another is given), declines for
    // whatever a command asks that a test did not script.
    explicit SweepTest(const std::string& sample = {});

    static bool modified();
    // The project as its file holds it: saved when modified.
    void save_clean();
    // The sample opened again, as at the start.
    void reopen_sample();
    // Two hours pass: the autosave runs (and every other timer).
    void tick_autosave();

    // A command that may change the project, checked by the rule of a
    // change; the project is put back by its undo afterwards.
    void check(const std::string& name, const std::function<void()>& run);
    // A command that must change nothing a save writes, nor the mark, nor
    // the undo and redo lists.
    void check_looks(const std::string& name, const std::function<void()>& run);
    // Fires every running timer of the program once, each checked on its
    // own: a timer changes nothing a save writes, makes no step, sets no
    // mark.
    void check_timers(const std::string& after);

    // Ctrl+Z and Ctrl+Y as a user presses them, in the window that has the
    // focus.
    static void undo_key();
    static void redo_key();

    // What the sweep drove, by name: the completeness rule reads it.
    std::set<std::string> driven;

    std::string sample_path;
};
