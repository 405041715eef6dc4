// The journal of the project's edits: what makes the outermost
// `project_edit` of a command its undo step and its modified mark.
//
// The journal keeps an image of the project as the last command left it:
// the profiles, the sumps, the pipe series and the settings and title
// block a save writes with them. When a command's edit opens, whatever
// changed since outside any edit is taken into the image without a step or
// a mark (every command of the user runs in an edit; the tests count
// these); when it closes, the project is compared with
// the image by what a save writes, part by part (a profile's header, each
// list of its attachments, its nodes field by field, the sumps, the pipe
// series, the settings), and the parts that differ become one undo step
// that holds the state before them. Comparing by the saved text decides
// what counts: a value no file keeps (the drawing's marks) is no change.
//
// Undo and redo exchange a step with the project: the step takes the state
// it replaced, so the same exchange takes a command back and does it again.
// The project is modified while the newest step of the undo list is not
// the one it had when the project was last saved or read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Puts the journal in place for every edit (the Program does, at start),
// or takes it away.
void install_project_journal();
void remove_project_journal();

// What taking a step changed: the profile indexes it changed, the one to
// show first; whether it put back settings (the whole project is
// recalculated then).
struct taken_step {
    std::vector<int> profiles;
    bool settings = false;
    bool taken = false;
};
// Takes the newest step of the undo list back (`backwards`) or the newest
// of the redo list again, and moves it to the other list. A step that can
// no longer be taken (a profile it names is gone) is dropped, and the next
// is tried.
taken_step take_undo_step(bool backwards);

// The project was written to its file: it is not modified until the next
// step. Written to the autosave file, nothing changes.
void project_saved();

// The newest step, made of what a field's typing changed in the settings
// and the title block, changes nothing after all (the field typed back to
// what it held): it goes, and the modified mark follows. True when it went;
// a step of anything else stays.
bool drop_newest_step_that_changed_nothing();
// Within a command that goes on (the inputs of a modal window stand inside
// the command that showed it): the modified mark shows as soon as what a
// save writes differs from the state before the command, before the
// command ends and makes its one step.
void show_mark_when_changed();

// What a save of the project writes, but the header and the autosave's own
// section: the profiles, the sumps, the pipe series, the settings and the
// title block.
std::string saved_project_text();

// How many times an edit found the project changed in what a save writes
// since the edit before it, outside any edit (for the tests: a command
// that changes the project outside its edit).
std::size_t changes_outside_edits();
// How many times a project was made or read afresh.
std::size_t projects_loaded();
