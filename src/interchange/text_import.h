// The import of a delimited text. Its pure parts: the file's bytes into
// lines, a line into fields, the guess of the header lines, the rows, the
// fields that do not convert and the rules by which a field goes into a
// node value. The command (TForm1::mi_ImportClick) and the dialog's
// handlers (TtImport, forms/import.h) are in text_import.cpp too.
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
// file holding NUL bytes (UTF-16, a binary file) is no text. With
// `numbers`, each line's number in the file (from 1, empty lines counted)
// goes there.
text_file_problem import_text_lines(std::string_view bytes, std::vector<std::string>& lines,
                                    std::vector<int64_t>* numbers = nullptr);

// The number of header lines: the index of the first line with fewer
// letters (A-Z, a-z) than digits; the number of lines when none has.
std::size_t guess_header_lines(const std::vector<std::string>& lines);

// The rows of the lines from `skip` on: the first line's field count E (at
// least 1) is kept; a line with another count is left out.
struct import_rows {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::size_t> line_of;  // each row's index in the lines
    std::size_t left_out = 0;
};
import_rows read_import_rows(const std::vector<std::string>& lines, std::size_t skip,
                             const text_separators& separators);

// Whether the role list offers the kind: every kind but the pipe series,
// the object, the crossings, the casing pipes, the cumulative flow (which
// no rule writes) and the user formula.
bool offered_import_role(column_kind kind);
// Whether the kind is a role of the import that writes a number.
bool numeric_import_role(column_kind role);
// Whether a field converts for the role: text roles always; numeric ones
// when the field is a number or two joined by "/" (either decimal
// separator), the scale a whole number's range.
bool import_value_converts(column_kind role, std::string_view field);
// Writes a field that converts into the node by the role's rule; roles
// without a rule write nothing.
void write_import_value(wezel& node, column_kind role, const std::string& field);

// A column of the rows with its role.
struct import_column {
    std::size_t column = 0;
    column_kind role = column_kind::ter;
};
// A field of a numeric role that does not convert: the row and the column.
struct import_bad_field {
    std::size_t row = 0;
    std::size_t column = 0;
};
// The fields of numeric roles that do not convert, row by row, each row's
// columns in the order given.
std::vector<import_bad_field> import_bad_fields(const import_rows& read, const std::vector<import_column>& columns);
