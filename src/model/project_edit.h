// One change of the project as a command makes it: opened by the
// constructor, closed by the destructor, so that no command can forget to
// close it, on any path out of it. Scopes nest: an operation that edits
// opens its own, and only the outermost acts.
//
// The outermost scope of a command is its undo step and its modified mark
// at once: the journal the program installs (files/project_journal.h) keeps
// the project as it stands when the scope opens and, when it closes,
// records what changed in what a save writes as one undo step, and marks
// the project modified. Nothing else records steps or marks the project:
// a command needs no more than to make its changes inside one scope.
// Without a journal (the model alone, in its tests) the project is marked
// modified when something was noted with `changed()`.
//
// The project's sump list (`sump_list`) is changed only through an open
// edit; the sump look-ups are told when the outermost one ends.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

class project_edit {
public:
    enum class kind {
        change,  // a command of the user: one undo step, and the project modified when it changed
        // A project made or read afresh: no step, no mark. Opened within a
        // command's edit, it makes that whole edit one of this kind.
        load,
        // An undo or redo putting a recorded state back, with what follows
        // from it: no step; opened within a command's edit, it makes that
        // whole edit one of this kind.
        exchange,
    };

    explicit project_edit(kind k = kind::change);
    ~project_edit();
    project_edit(const project_edit&) = delete;
    project_edit& operator=(const project_edit&) = delete;

    // Something of the project changed (heard only without a journal).
    void changed();
    // What the project now holds is in no file of the user's (work
    // recovered, a file read short): modified until saved, once the
    // outermost edit ends.
    static void mark_unsaved();
    // The sump list, a sump's node name or its links changed (the sump list
    // says it of its own edits).
    void sumps_changed();
    // The command put the project back as it was when this scope opened
    // (without a journal, what was noted since is forgotten; a journal
    // finds no change by itself).
    void put_back();

    // The serial of the undo step the open outermost edit makes, if it
    // changes anything (0: no edit open, or no journal).
    static uint64_t step_serial();
    // A command that completes an earlier one: the step this edit makes
    // joins the step `serial` when the outermost edit ends, so that one
    // undo takes both back (nothing when it is this edit's own step).
    void join_with(uint64_t serial);
    // What the open outermost edit of kind `change` changed so far becomes
    // its undo step now; the edit goes on, and what it changes next becomes
    // a step of its own (nothing without a journal).
    static void end_step_here();

private:
    kind kind_;
    bool changed_before_ = false;  // what was noted when this scope opened
};

// While one lives, the window shown meanwhile (a modal window, whose
// inputs stand inside the command that showed it) makes one undo step of
// each row of its table, as the node table makes one of each cell: what the
// inputs change in one row (its making, its values) is one step, which ends
// when an input begins in another row, when a row is deleted, or when the
// window's command ends. `where` tells the table's current row and its
// count of rows. The Program tells it of each input.
class step_each_input {
public:
    explicit step_each_input(std::function<std::pair<int, int>()> where);
    ~step_each_input();
    step_each_input(const step_each_input&) = delete;
    step_each_input& operator=(const step_each_input&) = delete;
    // An input began (ended) at some depth of commands: the one in force
    // acts on the inputs of its window only.
    static void input_began();
    static void input_ended();

private:
    step_each_input* previous_;
    std::function<std::pair<int, int>()> where_;
    int depth_;              // of the command that showed the window
    bool dirty_ = false;     // the step open holds a change
    int open_row_ = -1;      // the row whose step is open
    int row_at_begin_ = -1;  // the input's row and count of rows when it began
    int count_at_begin_ = 0;
};

// What the outermost scope of kind `change` does at its ends.
class edit_journal {
public:
    virtual ~edit_journal() = default;
    // The scope opened: the project as it stands now is the state before.
    virtual void opened() = 0;
    // The scope closed: what changed becomes one undo step, and the
    // project's modified mark follows.
    virtual void closed() = 0;
    // The outermost scope of kind `load` closed: a project made or read
    // afresh, with no steps.
    virtual void loaded() = 0;
    // The project is in no file of the user's: modified until saved.
    virtual void unsaved() = 0;
    // The outermost scope of kind `exchange` closed: a step taken back or
    // done again, with what followed from it (the recalculation).
    virtual void exchanged() = 0;
    // Whether what a save writes differs from the state the open scope
    // began with (the state left as it is).
    virtual bool changed_since_opened() { return false; }
};
// The journal in use; nullptr: none.
void set_edit_journal(edit_journal* journal);
edit_journal* current_edit_journal();
// Whether scopes are open and the outermost is of the kind.
bool editing_as(project_edit::kind k);
