// The object library as the browser sees it: every object file under a
// folder (any depth) with its head and add-ons, the kinds it is grouped by,
// and which entries a kind lists.
#pragma once

#include <string>
#include <vector>

#include "model/records.h"

// One object file found: its path and what it says of itself.
struct library_entry {
    std::string path;
    mat_main main;
    mat_adds adds;
};

// What the user changed in the preview of an entry and confirmed while
// choosing an object: the working copies as the preview left them, and the
// object variables of a kind that keeps them in the node ("v|v|").
struct previewed_object {
    mat_main main;
    mat_adds adds;
    mat_studzienka sump;
    mat_osadnik tank;
    mat_rura_typosz series;
    std::string variables;
};

// Every "*.hlo" file under the folder and its subfolders, the files of a
// folder before its subfolders. Folders whose name begins with "." or is
// "RECYCLED" in any case are not entered, nor linked folders. An entry
// without a name takes its kind's display name; a file that cannot be read
// gives an entry with an empty kind (never listed). A missing folder gives
// none. The program's working copies are left alone.
std::vector<library_entry> scan_object_library(const std::string& folder);

// The kind an entry is grouped under: "inne" or "armatura" for the kinds of
// those groups, else its own kind; empty for an entry without a kind.
std::string library_kind(const std::string& type);
// The kinds of the entries, sorted, each once. With a filter only the
// filter's kind, or with a tank-like filter every tank-like kind.
std::vector<std::string> library_kinds(const std::vector<library_entry>& entries, const std::string& filter);
// Whether an entry belongs to the kind chosen in the kinds list (its own
// kind, or a member of that group).
bool library_entry_listed(const library_entry& entry, const std::string& kind);
