// The pure parts of the import of a delimited text: the file's bytes into
// lines, a line into fields, the guess of the header lines, the rows, and
// the rules by which a field goes into a node value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/columns.h"
#include "model/records.h"

// The ticked separators; `other` counts only when it is not empty.
struct text_separators {
    bool blank = true;
    bool tab = true;
    bool comma = false;
    bool semicolon = true;
    std::string other;
};

// The line with every occurrence of each ticked separator replaced by CR LF,
// in the order blank, TAB, ",", ";", the other text; each replacement one
// left-to-right pass.
std::string rozbij_linie(std::string_view line, const text_separators& separators);
// The fields of a line: the split line trimmed, its lines without the empty
// ones. A run of separators counts as one; leading or trailing ones give no
// field.
std::vector<std::string> import_fields(std::string_view line, const text_separators& separators);

// What keeps a file from being read as text.
struct text_file_problem {
    enum class kind { none, not_text, unmappable };
    kind what = kind::none;
    int64_t line = -1;  // the line (from 1, empty lines counted) of a character Windows-1250 lacks
    explicit operator bool() const { return what != kind::none; }
};
// The non-empty lines of a text file in Windows-1250. A file that starts
// with the UTF-8 mark, or is valid UTF-8 holding bytes above 127, is
// converted; a character the code page lacks is a problem with its line. A
// file holding NUL bytes (UTF-16, a binary file) is no text.
text_file_problem import_text_lines(std::string_view bytes, std::vector<std::string>& lines);

// The number of header lines: the index of the first line with fewer
// letters (A-Z, a-z) than digits; the number of lines when none has.
std::size_t guess_header_lines(const std::vector<std::string>& lines);

// The rows of the lines from `skip` on: the first line's field count E (at
// least 1) is kept; a line with another count is left out.
struct import_rows {
    std::vector<std::vector<std::string>> rows;
    std::size_t left_out = 0;
};
import_rows read_import_rows(const std::vector<std::string>& lines, std::size_t skip,
                             const text_separators& separators);

// Whether the kind is a role of the import that writes a number.
bool numeric_import_role(column_kind role);
// Whether a field converts for the role: text roles always; numeric ones
// when the field is a number or two joined by "/" (either decimal
// separator), the scale a whole number's range.
bool import_value_converts(column_kind role, std::string_view field);
// Writes a field that converts into the node by the role's rule; roles
// without a rule write nothing.
void write_import_value(wezel& node, column_kind role, const std::string& field);
