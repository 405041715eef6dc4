// The import of a delimited text. Its pure parts: the file's bytes into
// lines, a line into fields, the guesses of the header lines, of the
// separators and of the columns' roles, the rows, the fields that do not
// convert and the rules by which a field goes into a node value. The
// command (TForm1::mi_ImportClick) and the dialog's handlers (TtImport,
// forms/import.h) are in text_import.cpp too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/columns.h"
#include "model/records.h"
#include "model/shown_values.h"

// The ticked separators; `other` counts only when it is not empty.
struct text_separators {
    bool blank = true;
    bool tab = true;
    bool comma = false;
    bool semicolon = true;
    std::string other;
};

// The fields of a line. A run of blanks (when ticked) ends a field; each
// other ticked separator (TAB, ",", ";", the other text) ends one too, so
// that two of them in a row enclose an empty field, as a spreadsheet writes
// an empty cell, and one at the end of the line leaves an empty last field.
// Blanks around a field and a blank line's blanks give nothing. A field that
// begins with a double quote runs to the closing one, the separators
// inside it being its text ("" is one quote), as a spreadsheet quotes.
std::vector<std::string> import_fields(std::string_view line, const text_separators& separators);
// The separators the lines of a file suggest, from its first data lines
// (after `header` lines; all lines when there are no others): TAB, ";" or
// "," alone when splitting at it gives each of those lines two fields or
// more, and at least half of them one count (a row a spreadsheet wrote
// without its empty last cells is shorter, a stray one longer), or gives
// more than half of them one count of two fields or more (the others, even
// of one field, being such rows), the comma
// only where a field is quoted, no line holds a blank, or blanks do not
// part the lines so (they stand within fields), in that order; otherwise
// the dialog's first ticks.
text_separators guess_separators(const std::vector<std::string>& lines, std::size_t header);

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

// The rows of the lines from `skip` on: the first line's field count E is
// kept. A shorter line whose fields separators that keep an empty field
// parted (TAB, comma, semicolon, the other text; blanks parted none of
// them) lacks only its last fields, as a spreadsheet writes a row without
// its empty last cells: it is a row with those fields empty. Any other
// line with another count (a longer one; a shorter one where blanks
// separate, which could lack any field) is left out. A line of empty
// fields (a spreadsheet's empty row) is passed over as an empty line is.
struct import_rows {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::size_t> line_of;  // each row's index in the lines
    std::size_t left_out = 0;
    std::vector<std::size_t> lines_left_out;  // the index of each line left out
    std::vector<std::size_t> short_rows;      // the rows made of shorter lines
};
import_rows read_import_rows(const std::vector<std::string>& lines, std::size_t skip,
                             const text_separators& separators);

// The heading of each of the first `columns` columns: the fields of the
// `header` first lines in that column, one line each, joined by LF (an empty
// one where a header line has fewer fields); empty headings without header
// lines.
std::vector<std::string> import_headings(const std::vector<std::string>& lines, std::size_t header,
                                         const text_separators& separators, std::size_t columns);
// The kind a heading names: a line of the heading equal to the title of an
// offered kind (in the language in use) or to its key, letter case and the
// blanks at the ends aside.
std::optional<column_kind> heading_kind(const std::string& heading);
// The roles of a new file's columns: a column whose heading is not empty and
// equals that of the same column of the last file keeps its last role;
// every other column takes the kind its heading names, unless a column
// already has that role; the rest have none.
std::vector<std::optional<column_kind>> guess_import_roles(const std::vector<std::string>& headings,
                                                           const std::vector<std::string>& last_headings,
                                                           const std::vector<std::optional<column_kind>>& last_roles);

// The unit a column's heading names for the values of a role, and how they
// are read: `table` where it is the unit the node table shows them in,
// `other` where it is another unit the program knows for the role (lengths
// in mm, cm, dm, m or km, ordinates in m n.p.m. too, diameters in mm, cm
// or m; slopes in %, per mille or as the reciprocal; flows in m3, dm3 (l),
// cm3 or mm3 per d, h, min or s), `unknown` where a unit in square brackets
// is none of these, `none` where the heading names no unit. A unit is the
// text in the last square brackets of a heading's line, or in its last
// round brackets or the whole line when that is a unit the program knows.
// `table` and `table_unit` are how the node table shows the role and the
// unit it names there.
struct heading_unit {
    enum class kind { none, table, other, unknown };
    kind what = kind::none;
    std::string text;        // the unit as the heading writes it
    double factor = 1;       // a length or diameter in the heading's unit times this is in the table's
    int slope_mode = -1;     // a slope's unit: 0 %, 1 per mille, 2 the reciprocal
    double flow_factor = 0;  // a flow's unit: m3/h times this is a value in it
};
heading_unit heading_unit_of(column_kind role, const std::string& heading, const cell_display& table,
                             std::string_view table_unit);
// The table's display with the heading's unit for the role: a field read
// through it (and times `unit.factor`) is read in the heading's unit.
cell_display display_for_unit(const heading_unit& unit, const cell_display& table);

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
// Writes a field that converts into the node by the role's rule, read as
// the node table shows the kind (`shown`; d1 and d2 are the diameters of
// the pipes at the node, in mm, for a pipe ordinate or a depth shown above
// the pipe's bottom); roles without a rule write nothing.
// `factor` multiplies the field's numbers first (a length read in another
// unit).
void write_import_value(wezel& node, column_kind role, const std::string& field, const cell_display& shown = {},
                        double d1 = 0, double d2 = 0, double factor = 1);

// A column of the rows with its role and the unit its heading names.
struct import_column {
    std::size_t column = 0;
    column_kind role = column_kind::ter;
    heading_unit unit;
};
// A field of a numeric role that does not convert (an empty one is no
// value and is left out): the row and the column.
struct import_bad_field {
    std::size_t row = 0;
    std::size_t column = 0;
};
// The fields of numeric roles that do not convert, row by row, each row's
// columns in the order given.
std::vector<import_bad_field> import_bad_fields(const import_rows& read, const std::vector<import_column>& columns);
