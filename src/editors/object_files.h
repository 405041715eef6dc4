// Object files of the library ("*.hlo"): one ini section "object" with the
// keys every object carries (name, kind, description, colour, ...) and the
// keys of its kind (a tank's sizes and covers, a sump's sizes, a pipe
// series' size lists, the variables of the kinds that keep their values in
// the node). The readers return records and never touch the program's
// state; the writers take records, change only the keys they write (every
// other key of the file, "hide" among them, stays) and write the file at
// once through a temporary file and a rename.
//
// Whole numbers are read in decimal or with "0x"/"$"; a value that does not
// convert takes the key's default, one outside its field is clamped to the
// field. A colour that does not convert reads as white.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

class IniFile;

inline constexpr const char* object_section = "object";
// The language files' section of the shipped library's texts.
inline constexpr const char* object_library_section = "ObjectLibrary";

// One variable of a kind that keeps its values in the node: the file key,
// its letter ('f' number, 's' text, 'b' yes/no) and the editor's caption.
struct object_variable {
    const char* key;
    char letter;
    const char* caption;
};
// The variables of a kind (lower-cased), in the order of the node's text;
// empty for a kind without them ("grupa" keeps its fittings in the node).
std::vector<object_variable> object_variables(std::string_view kind);
// The letters of a kind's variables ("fsfffbfbffff" for a building).
std::string object_variable_letters(std::string_view kind);

// The head and add-ons every object carries. The node fields of the
// add-ons stay as they were.
struct object_common {
    mat_main main;
    mat_adds adds;
};

// Readers: a missing file reads as every key's default.
object_common read_object_common(const std::string& path);
void read_object_common(const IniFile& ini, mat_main& head, mat_adds& adds);
// The values of the kind's variables, one per variable ("b" defaults to "0",
// "f" has the decimal separator normalised).
std::vector<std::string> read_object_variables(const std::string& path);
// The values each followed by "|", as a node keeps them.
std::string join_object_variables(const std::vector<std::string>& values);
// The values of a node's text (each followed by "|"; a last one may lack it).
std::vector<std::string> split_object_variables(std::string_view text);
// A tank; "file_next" becomes the path beside the file read.
mat_osadnik read_object_tank(const std::string& path);
mat_studzienka read_object_sump(const std::string& path);
// The project's part of a sump (its links to nodes and what is computed
// from them) put from `sump` into `object`, a sump read from a file or
// changed in a preview.
void keep_sump_project_part(mat_studzienka& object, const mat_studzienka& sump);
mat_rura_typosz read_object_series(const std::string& path);

// Writers: the common keys, then those of the kind. Raise EIniFileException
// when the file cannot be written (the file then stays as it was).
void write_object_common(const std::string& path, const mat_main& head, const mat_adds& adds);
void write_object_tank(const std::string& path, const mat_osadnik& tank);
void write_object_sump(const std::string& path, const mat_studzienka& sump);
void write_object_series(const std::string& path, const mat_rura_typosz& series);
// `values` in the order of the kind's variables (a missing one is empty).
void write_object_variables(const std::string& path, const mat_main& head, const mat_adds& adds,
                            const std::vector<std::string>& values);

// A "¤"-joined list: every entry followed by "¤"; reading takes a last entry
// without it too.
std::vector<std::string> split_series_list(std::string_view text);
std::string join_series_list(const std::vector<std::string>& entries);
