// The autosave files of the running copies of the program, one for each
// copy, in the configuration folder: "autosave-<process id>.~hl" ("-2",
// "-3"... after the id while a file a killed run left holds that name).
// A copy holds the lock file named after its autosave with ".lock" added
// for as long as it runs, so the autosave of a copy that no longer runs
// (killed, or ended by a crash) is known: nothing holds its lock. The one
// "autosave.~hl" that older versions wrote is found among those too.
#pragma once

#include <string>
#include <vector>

// This run's autosave file; its lock file is made and held at the first
// call (again after `release_autosaves` or for another configuration
// folder).
std::string own_autosave();
// Whether `path` is this run's autosave file (false before it has one).
bool is_own_autosave(const std::string& path);
// An autosave whose write was killed after its temporary file was named
// and before the rename is whole under the temporary name: the rename is
// made now, so that the work is offered as the autosave it is. A temporary
// file cut short, or one a running write holds, is left as it stands (the
// start removes the stale ones after this).
void finish_killed_autosave_writes();
// The autosave files of the configuration folder that no running copy
// holds, newest first (by the file's time; by name between equal times).
// Lock files left without their autosave by a killed run are removed.
std::vector<std::string> orphaned_autosaves();
// Holds one of those for this run, so that no other copy offers it, until
// this run's orderly close deletes it (`delete_own_autosaves`); false when
// another copy took it first or it is gone.
bool take_autosave(const std::string& path);
// One taken and offered but not recovered now: let go, the file left as it
// is, to be offered again at a later start.
void keep_autosave(const std::string& path);
// One taken and thrown away at the user's word: it goes at once with its
// copies and its lock file.
void discard_autosave(const std::string& path);
// The work of the open project is in its file now, or thrown away: this
// run's autosave and those it took go, each with its copies and its lock
// file, all but `keep` (the one being opened as the project). The next
// autosave makes this run's file afresh.
void drop_project_autosaves(const std::string& keep = {});
// The orderly close: this run's autosave and those it took go, each with
// its ".err" and ".bak" copies and its lock file. Another copy's files
// stay.
void delete_own_autosaves();
// The locks let go and the files left as they are, as a killed run leaves
// them: the program's end without its orderly close.
void release_autosaves();
