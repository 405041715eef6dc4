// The text import on any bytes: the first byte chooses the separators (its
// bits: blank, TAB, comma, semicolon, the other text "|" ), the second the
// header count (or the guess, for 255), the next four the roles of the
// first four columns; the rest is the file. Its lines are split, the
// header and the separators guessed, the rows read and written into a
// scratch profile, one node per row, read as a table shows pipe ordinates
// at the axis, slopes in per mille and flows in dm3/s, or in the units
// the columns' headings name. Checks: the lines' numbers rise, every row
// has the first row's field count (a shorter line, taken, only where
// separators that keep empty fields parted it), a field that is not empty, and a rising line
// after the header; in a line without quotes no field holds a ticked
// separator or begins or ends with a blank; rows, lines left out (each
// named) and lines of empty fields together are the lines after the
// header; separators guessed alone split more than half of the data lines
// alike into two fields or more, or split every one of them into two or
// more, at least half alike (a row without its empty last cells may keep
// one field); the headings are as many as the
// columns, and a unit they name is known with a finite factor or unknown
// with its text; every field reported as no number fails to convert, and
// the profile has a node per row with the ids 1..n.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "interchange/text_import.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    decimal_separator = data[0] & 0x20 ? ',' : '.';
    euro_rounding = (data[0] & 0x40) != 0;
    text_separators separators;
    separators.blank = data[0] & 1;
    separators.tab = data[0] & 2;
    separators.comma = data[0] & 4;
    separators.semicolon = data[0] & 8;
    if (data[0] & 16) separators.other = "|";
    column_kind roles[4];
    for (int i = 0; i < 4; ++i) roles[i] = kind_from_index(data[2 + i] % column_kind_count);

    std::vector<std::string> lines;
    std::vector<int64_t> numbers;
    if (import_text_lines(input_text(data + 6, size - 6), lines, &numbers)) {
        expect(lines.empty() && numbers.empty());
        return 0;
    }
    for (const std::string& line : lines) expect(!line.empty());
    expect(numbers.size() == lines.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) expect(numbers[i] > (i == 0 ? 0 : numbers[i - 1]));
    const std::size_t guess = guess_header_lines(lines);
    expect(guess <= lines.size());
    const std::size_t skip = data[1] == 255 ? guess : data[1];
    const import_rows read = read_import_rows(lines, skip, separators);
    const std::size_t after_header = lines.size() > skip ? lines.size() - skip : 0;
    std::size_t empty_lines = 0;
    for (std::size_t i = skip; i < lines.size(); ++i) {
        const std::vector<std::string> fields = import_fields(lines[i], separators);
        bool all_empty = true;
        for (const std::string& f : fields) all_empty = all_empty && f.empty();
        empty_lines += all_empty;
    }
    expect(read.rows.size() + read.left_out + empty_lines == after_header);
    expect(read.line_of.size() == read.rows.size());
    expect(read.lines_left_out.size() == read.left_out);
    for (const std::size_t line : read.lines_left_out) expect(line >= skip && line < lines.size());
    for (std::size_t i = 0; i < read.short_rows.size(); ++i) {
        const std::size_t r = read.short_rows[i];
        expect(r < read.rows.size() && (i == 0 || r > read.short_rows[i - 1]));
        const std::size_t fields = import_fields(lines[read.line_of[r]], separators).size();
        expect(fields < read.rows.front().size());
        text_separators kept_empty = separators;
        kept_empty.blank = false;
        expect(!separators.blank ||
               (fields >= 2 && import_fields(lines[read.line_of[r]], kept_empty).size() == fields));
    }
    for (std::size_t r = 0; r < read.line_of.size(); ++r)
        expect(read.line_of[r] >= skip && read.line_of[r] < lines.size() &&
               (r == 0 || read.line_of[r] > read.line_of[r - 1]));

    std::vector<std::string> ticked;
    if (separators.blank) ticked.push_back(" ");
    if (separators.tab) ticked.push_back("\t");
    if (separators.comma) ticked.push_back(",");
    if (separators.semicolon) ticked.push_back(";");
    if (!separators.other.empty()) ticked.push_back(separators.other);
    for (std::size_t r = 0; r < read.rows.size(); ++r) {
        const std::vector<std::string>& row = read.rows[r];
        expect(row.size() == read.rows.front().size() && !row.empty());
        bool some = false;
        for (const std::string& field : row) some = some || !field.empty();
        expect(some);
        if (lines[read.line_of[r]].find('"') != std::string::npos) continue;
        for (const std::string& field : row) {
            for (const std::string& s : ticked) expect(field.find(s) == std::string::npos);
            expect(field.empty() || (field.front() != ' ' && field.back() != ' '));
        }
    }

    const text_separators guessed = guess_separators(lines, guess);
    if (!guessed.blank) {
        std::vector<std::size_t> counts;
        bool all_split = true;
        const std::size_t first = guess < lines.size() ? guess : 0;
        for (std::size_t i = first; i < lines.size() && i < first + 50; ++i) {
            counts.push_back(import_fields(lines[i], guessed).size());
            all_split = all_split && counts.back() >= 2;
        }
        bool alike_enough = false;
        for (const std::size_t n : counts) {
            const std::size_t alike = 2 * static_cast<std::size_t>(std::count(counts.begin(), counts.end(), n));
            alike_enough = alike_enough || (n >= 2 && (alike > counts.size() || (all_split && alike >= counts.size())));
        }
        expect(alike_enough);
    }
    const std::size_t width = read.rows.empty() ? 1 : read.rows.front().size();
    const std::vector<std::string> headings = import_headings(lines, skip, separators, width);
    expect(headings.size() == width);
    const cell_display shown{1, 1, 1, 1 / 3.6};
    std::vector<import_column> columns;
    for (std::size_t c = 0; c < 4; ++c) {
        // The units the table shows as `shown` reads them.
        const std::string table_unit = roles[c] == column_kind::flow   ? std::string("dm3/s")
                                       : roles[c] == column_kind::spad ? std::string("‰"_cp)
                                                                       : std::string(column_of(roles[c]).unit);
        const heading_unit unit = c < headings.size() ? heading_unit_of(roles[c], headings[c], shown, table_unit)
                                                      : heading_unit{};
        if (unit.what == heading_unit::kind::other || unit.what == heading_unit::kind::table)
            expect(std::isfinite(unit.factor) && unit.factor > 0 && (unit.slope_mode < 0 || unit.slope_mode <= 2) &&
                   std::isfinite(unit.flow_factor));
        if (unit.what != heading_unit::kind::none) expect(numeric_import_role(roles[c]));
        columns.push_back({c, roles[c], unit});
    }
    for (const import_bad_field& bad : import_bad_fields(read, columns)) {
        expect(bad.row < read.rows.size() && bad.column < read.rows[bad.row].size());
        expect(!import_value_converts(roles[bad.column], read.rows[bad.row][bad.column]));
    }

    odcinek scratch;
    for (const std::vector<std::string>& row : read.rows) {
        wezel node;
        node.id = static_cast<uint16_t>(scratch.nodes.size() + 1);
        for (std::size_t c = 0; c < row.size() && c < 4; ++c) {
            const heading_unit& unit = columns[c].unit;
            if (import_value_converts(roles[c], row[c]))
                write_import_value(node, roles[c], row[c], display_for_unit(unit, shown), 200, 160,
                                   unit.what == heading_unit::kind::other ? unit.factor : 1);
        }
        scratch.nodes.push_back(node);
    }
    expect(scratch.nodes.size() == read.rows.size());
    for (std::size_t i = 0; i < scratch.nodes.size(); ++i) expect(scratch.nodes[i].id == i + 1);
    return 0;
}
