#include "interchange/text_import.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "forms/import.h"
#include "forms/rys1.h"
#include "model/messages.h"
#include "model/names.h"
#include "model/pairs.h"
#include "model/profiles.h"
#include "model/project.h"
#include "model/project_edit.h"
#include "model/recalculation.h"
#include "model/settings_state.h"
#include "model/flows.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/cp1250.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

std::vector<std::string> import_fields(std::string_view line, const text_separators& separators) {
    // The length of the separator that ends a field at i; 0 for none.
    const auto separator_at = [&](std::size_t i) -> std::size_t {
        const std::string& other = separators.other;
        if (!other.empty() && line.substr(i, other.size()) == other) return other.size();
        const char c = line[i];
        return (c == '\t' && separators.tab) || (c == ',' && separators.comma) || (c == ';' && separators.semicolon)
                   ? 1
                   : 0;
    };
    // A TAB that separates nothing is a blank that ends no field.
    const auto blank = [&](char c) { return c == ' ' || (c == '\t' && !separators.tab); };
    std::vector<std::string> fields;
    std::string field;
    std::size_t quoted = 0;     // the length of the field up to its closing quote
    bool in_field = false;      // a field has begun: a character or a quote
    bool after_blanks = false;  // a field ended at blanks, and only blanks followed
    bool after_separator = false;
    const auto end_field = [&] {
        while (field.size() > quoted && blank(field.back())) field.pop_back();
        fields.push_back(std::move(field));
        field.clear();
        quoted = 0;
        in_field = false;
    };
    for (std::size_t i = 0; i < line.size();) {
        if (const std::size_t length = separator_at(i)) {
            // A separator right after a field ended at blanks ends nothing more.
            if (in_field || !after_blanks) end_field();
            after_blanks = false;
            after_separator = true;
            i += length;
            continue;
        }
        const char c = line[i];
        if (blank(c)) {
            if (in_field && separators.blank && c == ' ') {
                end_field();
                after_blanks = true;
            } else if (in_field) {
                field += c;
            }
            ++i;
            continue;
        }
        after_blanks = after_separator = false;
        if (in_field || c != '"') {
            field += c;
            in_field = true;
            ++i;
            continue;
        }
        // Quoted: up to the closing quote, a doubled one being a quote.
        for (++i; i < line.size(); ++i) {
            if (line[i] != '"') {
                field += line[i];
            } else if (i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                ++i;
                break;
            }
        }
        quoted = field.size();
        in_field = true;
    }
    if (in_field || after_separator) end_field();
    return fields;
}

text_separators guess_separators(const std::vector<std::string>& lines, std::size_t header) {
    constexpr std::size_t sampled = 50;
    const std::size_t first = header < lines.size() ? header : 0;
    const std::size_t last = std::min(lines.size(), first + sampled);
    // Every line two fields or more, at least half of them one count; or
    // more than half of them one count of two fields or more, the others of
    // any count (a row without its empty last cells may keep one field).
    const auto splits_alike = [&](const text_separators& alone) {
        std::vector<std::size_t> counts;
        bool all_split = true;
        for (std::size_t i = first; i < last; ++i) {
            const std::size_t n = import_fields(lines[i], alone).size();
            all_split = all_split && n >= 2;
            counts.push_back(n);
        }
        for (const std::size_t n : counts) {
            const auto alike = 2 * static_cast<std::size_t>(std::count(counts.begin(), counts.end(), n));
            if (n >= 2 && (alike > counts.size() || (all_split && alike >= counts.size()))) return true;
        }
        return false;
    };
    text_separators alone{false, false, false, false, {}};
    alone.tab = true;
    if (splits_alike(alone)) return alone;
    alone.tab = false;
    alone.semicolon = true;
    if (splits_alike(alone)) return alone;
    alone.semicolon = false;
    alone.comma = true;
    bool quotes = false, blanks = false;
    for (std::size_t i = first; i < last; ++i) {
        quotes = quotes || lines[i].find('"') != std::string::npos;
        blanks = blanks || lines[i].find(' ') != std::string::npos;
    }
    // Unquoted commas among blanks are decimal commas of numbers a blank
    // separates, where the blanks part the lines alike too; blanks only
    // within some fields (a comment's words) leave the comma separating.
    const text_separators blank_alone{true, false, false, false, {}};
    if ((quotes || !blanks || !splits_alike(blank_alone)) && splits_alike(alone)) return alone;
    return text_separators{};
}

namespace {

// Whether the bytes are valid UTF-8.
bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        if (cp1250_detail::decode_utf8(s.data(), s.size(), i) == 0xFFFFFFFF) return false;
    }
    return true;
}

}  // namespace

text_file_problem import_text_lines(std::string_view bytes, std::vector<std::string>& lines,
                                    std::vector<int64_t>* numbers) {
    lines.clear();
    if (numbers) numbers->clear();
    if (bytes.find('\0') != std::string_view::npos) return {text_file_problem::kind::not_text, -1};
    bool utf8 = false;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
        utf8 = true;
    } else {
        bool high = false;
        for (const char c : bytes) high = high || static_cast<unsigned char>(c) >= 0x80;
        utf8 = high && valid_utf8(bytes);
    }
    int64_t number = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') continue;
        if (i == bytes.size() && start == i) break;
        ++number;
        std::string_view raw = bytes.substr(start, i - start);
        if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n') ++i;
        start = i + 1;
        if (raw.empty()) continue;
        if (numbers) numbers->push_back(number);
        if (!utf8) {
            lines.emplace_back(raw);
            continue;
        }
        bool lossy = false;
        std::string line = utf8_to_cp1250(raw, '?', &lossy);
        if (lossy) {
            lines.clear();
            if (numbers) numbers->clear();
            return {text_file_problem::kind::unmappable, number};
        }
        lines.push_back(std::move(line));
    }
    return {};
}

std::size_t guess_header_lines(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::size_t digits = 0, letters = 0;
        for (const char c : lines[i]) {
            if (c >= '0' && c <= '9') ++digits;
            else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ++letters;
        }
        if (letters < digits) return i;
    }
    return lines.size();
}

import_rows read_import_rows(const std::vector<std::string>& lines, std::size_t skip,
                             const text_separators& separators) {
    import_rows out;
    std::size_t width = 0;
    bool first = true;
    text_separators kept_empty = separators;
    kept_empty.blank = false;
    for (std::size_t i = skip; i < lines.size(); ++i) {
        std::vector<std::string> fields = import_fields(lines[i], separators);
        // A spreadsheet's empty row: separators alone.
        if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); })) continue;
        if (std::exchange(first, false)) width = fields.size();
        // A shorter line lacks only its last fields where separators that
        // keep an empty field parted its fields: where no blank is one, or
        // the line has such separators and no blank parts it.
        const bool lacks_last =
            fields.size() < width &&
            (!separators.blank || (fields.size() >= 2 && import_fields(lines[i], kept_empty).size() == fields.size()));
        if (fields.size() == width || lacks_last) {
            if (lacks_last) {
                out.short_rows.push_back(out.rows.size());
                fields.resize(width);
            }
            out.rows.push_back(std::move(fields));
            out.line_of.push_back(i);
        } else {
            ++out.left_out;
            out.lines_left_out.push_back(i);
        }
    }
    return out;
}

std::vector<std::string> import_headings(const std::vector<std::string>& lines, std::size_t header,
                                         const text_separators& separators, std::size_t columns) {
    std::vector<std::string> out(columns);
    for (std::size_t i = 0; i < header && i < lines.size(); ++i) {
        const std::vector<std::string> fields = import_fields(lines[i], separators);
        for (std::size_t c = 0; c < columns; ++c) {
            if (i > 0) out[c] += '\n';
            if (c < fields.size()) out[c] += fields[c];
        }
    }
    return out;
}

namespace {

// A heading's line without the unit in square brackets at its end.
std::string_view without_unit(std::string_view line) {
    const std::size_t open = line.rfind('[');
    if (open != std::string_view::npos && line.find(']', open) != std::string_view::npos &&
        Trim(line.substr(line.find(']', open) + 1)).empty())
        line = line.substr(0, open);
    return line;
}

// Calls f with each line of a heading (lines joined by LF) until it
// answers true.
template <class F>
void each_heading_line(const std::string& heading, F&& f) {
    for (std::size_t start = 0; start <= heading.size();) {
        const std::size_t end = std::min(heading.find('\n', start), heading.size());
        if (f(std::string_view(heading).substr(start, end - start))) return;
        start = end + 1;
    }
}

}  // namespace

std::optional<column_kind> heading_kind(const std::string& heading) {
    const model_state& m = model();
    std::optional<column_kind> found;
    each_heading_line(heading, [&](std::string_view line) {
        const std::string text = AnsiLowerCase(Trim(without_unit(line)));
        if (text.empty()) return false;
        for (int k = 0; k < column_kind_count; ++k) {
            const column_kind kind = kind_from_index(k);
            if (offered_import_role(kind) &&
                (text == AnsiLowerCase(m.column_titles[static_cast<std::size_t>(k)]) || text == column_of(kind).key)) {
                found = kind;
                return true;
            }
        }
        return false;
    });
    return found;
}

// --- the units of the headings ---------------------------------------------------------

namespace {

// A unit as it is compared: lower case, without blanks.
std::string unit_key(std::string_view text) {
    std::string out;
    for (const char c : AnsiLowerCase(Trim(text)))
        if (c != ' ' && c != '\t') out += c;
    return out;
}

bool is_length(column_kind k) {
    switch (k) {
        case column_kind::ter:
        case column_kind::terp:
        case column_kind::lin:
        case column_kind::lin2:
        case column_kind::dno:
        case column_kind::zag:
        case column_kind::dlug:
        case column_kind::odl:
        case column_kind::szer:
        case column_kind::rad:
        case column_kind::wsplx:
        case column_kind::wsply: return true;
        default: return false;
    }
}

// The metres in a length unit.
bool metres_in(const std::string& key, double& metres) {
    static const std::pair<const char*, double> units[] = {{"mm", 0.001}, {"cm", 0.01},   {"dm", 0.1}, {"m", 1},
                                                           {"km", 1000},  {"mn.p.m.", 1}, {"mnpm", 1}};
    for (const auto& [name, m] : units)
        if (key == name) {
            metres = m;
            return true;
        }
    return false;
}

// The slope units, in the order of the slope display's modes, as the
// language names them.
bool slope_mode_of(const std::string& key, int& mode) {
    static const std::string defaults[] = {"%", "‰"_cp, "Odwrotność"_cp};
    for (int i = 0; i < 3; ++i)
        if (key == unit_key(lang_text("Columns_units", "Gradient" + IntToStr(i + 1), defaults[i]))) {
            mode = i;
            return true;
        }
    return false;
}

// A flow unit: a volume over a time, as the flow unit choosers give them
// (a litre being a dm3).
bool flow_factor_of(const std::string& key, double& factor) {
    const std::size_t slash = key.find('/');
    if (slash == std::string::npos) return false;
    static const char* const volumes[] = {"m3", "dm3", "cm3", "mm3"};
    static const char* const times[] = {"d", "h", "min", "s"};
    std::string volume = key.substr(0, slash), time = key.substr(slash + 1);
    if (volume == "l") volume = "dm3";
    if (time == "min.") time = "min";
    int v = -1, t = -1;
    for (int i = 0; i < 4; ++i) {
        if (volume == volumes[i]) v = i;
        if (time == times[i]) t = i;
    }
    if (v < 0 || t < 0) return false;
    factor = flow_factor(v, t);
    return true;
}

// Whether the text is a unit the program knows for the role; `out` then
// says how the heading's values are read.
bool known_unit(column_kind role, std::string_view text, const cell_display& table, std::string_view table_unit,
                heading_unit& out) {
    const std::string key = unit_key(text);
    heading_unit u;
    u.text = std::string(Trim(text));
    bool same = false;
    if (key == unit_key(table_unit)) {
        // The unit the table shows the kind in, as the language names it.
        same = true;
    } else if (is_length(role) || role == column_kind::fi) {
        double metres = 0;
        if (!metres_in(key, metres)) return false;
        u.factor = role == column_kind::fi ? metres / 0.001 : metres;
        same = u.factor == 1;
    } else if (role == column_kind::spad) {
        if (!slope_mode_of(key, u.slope_mode)) return false;
        same = u.slope_mode == table.slope_mode;
    } else if (role == column_kind::flow) {
        if (!flow_factor_of(key, u.flow_factor)) return false;
        same = std::fabs(u.flow_factor - table.flow_factor) <= 1e-12 * std::fabs(table.flow_factor);
    } else {
        return false;
    }
    u.what = same ? heading_unit::kind::table : heading_unit::kind::other;
    out = u;
    return true;
}

// The text between the last `open` of the line and the `close` after it.
std::optional<std::string_view> bracketed(std::string_view line, char open, char close) {
    const std::size_t a = line.rfind(open);
    if (a == std::string_view::npos) return std::nullopt;
    const std::size_t b = line.find(close, a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    return line.substr(a + 1, b - a - 1);
}

}  // namespace

heading_unit heading_unit_of(column_kind role, const std::string& heading, const cell_display& table,
                             std::string_view table_unit) {
    heading_unit found;
    if (!numeric_import_role(role)) return found;
    each_heading_line(heading, [&](std::string_view line) {
        if (Trim(line).empty()) return false;
        if (const auto square = bracketed(line, '[', ']')) {
            if (!known_unit(role, *square, table, table_unit, found)) {
                found.what = heading_unit::kind::unknown;
                found.text = std::string(Trim(*square));
            }
            return true;
        }
        if (const auto round = bracketed(line, '(', ')'); round && known_unit(role, *round, table, table_unit, found))
            return true;
        return known_unit(role, line, table, table_unit, found);
    });
    return found;
}

cell_display display_for_unit(const heading_unit& unit, const cell_display& table) {
    cell_display d = table;
    if (unit.what != heading_unit::kind::other) return d;
    if (unit.slope_mode >= 0) d.slope_mode = unit.slope_mode;
    if (unit.flow_factor > 0) d.flow_factor = unit.flow_factor;
    return d;
}

std::vector<std::optional<column_kind>> guess_import_roles(const std::vector<std::string>& headings,
                                                           const std::vector<std::string>& last_headings,
                                                           const std::vector<std::optional<column_kind>>& last_roles) {
    std::vector<std::optional<column_kind>> roles(headings.size());
    std::vector<char> taken(column_kind_count, 0);
    const auto take = [&](std::size_t c, column_kind k) {
        roles[c] = k;
        taken[static_cast<std::size_t>(index_of(k))] = 1;
    };
    for (std::size_t c = 0; c < headings.size(); ++c)
        if (!headings[c].empty() && c < last_headings.size() && c < last_roles.size() &&
            headings[c] == last_headings[c] && last_roles[c])
            take(c, *last_roles[c]);
    for (std::size_t c = 0; c < headings.size(); ++c) {
        if (roles[c]) continue;
        const std::optional<column_kind> named = heading_kind(headings[c]);
        if (named && !taken[static_cast<std::size_t>(index_of(*named))]) take(c, *named);
    }
    return roles;
}

bool offered_import_role(column_kind kind) {
    switch (kind) {
        case column_kind::pipe:
        case column_kind::obiekt:
        case column_kind::kol:
        case column_kind::osl:
        case column_kind::sflow:
        case column_kind::user1: return false;
        default: return true;
    }
}

bool numeric_import_role(column_kind role) {
    switch (role) {
        case column_kind::wez:
        case column_kind::kom:
        case column_kind::mat: return false;
        default: return true;
    }
}

namespace {

bool number(const std::string& text, double& out) { return TryStrToFloat(text, out) && std::isfinite(out); }

// The two sides of a field: one number for both, or two joined by "/" (an
// empty half is 0).
bool sides(std::string_view field, double& s1, double& s2) {
    const std::string text = fix_decimal_separator(field);
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) {
        if (!number(text, s1)) return false;
        s2 = s1;
        return true;
    }
    s1 = s2 = 0;
    if (slash > 0 && !number(text.substr(0, slash), s1)) return false;
    return slash + 1 >= text.size() || number(text.substr(slash + 1), s2);
}

}  // namespace

bool import_value_converts(column_kind role, std::string_view field) {
    if (!numeric_import_role(role)) return true;
    double s1 = 0, s2 = 0;
    if (!sides(field, s1, s2)) return false;
    return role != column_kind::scale || std::fabs(s1) < static_cast<double>(std::numeric_limits<int32_t>::max());
}

void write_import_value(wezel& node, column_kind role, const std::string& field, const cell_display& shown, double d1,
                        double d2, double factor) {
    switch (role) {
        case column_kind::wez: node.wez = field; return;
        case column_kind::kom: node.kom = field; return;
        case column_kind::mat: node.mat = field; return;
        default: break;
    }
    double s1 = 0, s2 = 0;
    if (!sides(field, s1, s2)) return;
    const value_pair both = stored_value(role, value_pair{s1 * factor, s2 * factor}, d1, d2, shown);
    switch (role) {
        case column_kind::ter: node.ter = node.ter_used = both; break;
        case column_kind::terp: node.terp = node.terp_used = both; break;
        case column_kind::lin: node.lin = node.lin_used = both; break;
        case column_kind::lin2: node.lin2 = node.lin2_used = both; break;
        case column_kind::dno:
            node.dno = both;
            node.dno_filled = false;
            break;
        case column_kind::zag: node.zag = both; break;
        case column_kind::fi: node.fi = both; break;
        case column_kind::szer:
            node.szer = both;
            node.szer_filled = false;
            break;
        case column_kind::dlug: node.dlug = both.s1; break;
        case column_kind::odl: node.odl = both.s1; break;
        case column_kind::spad: node.spad = both.s1; break;
        case column_kind::kat: node.kat = both.s1; break;
        case column_kind::rad: node.rad = both.s1; break;
        case column_kind::flow: node.flow = both.s1; break;
        case column_kind::wsplx: node.wsplx = both.s1; break;
        case column_kind::wsply: node.wsply = both.s1; break;
        case column_kind::scale: node.scale = static_cast<int32_t>(Round(both.s1)); break;
        default: break;
    }
}

std::vector<import_bad_field> import_bad_fields(const import_rows& read, const std::vector<import_column>& columns) {
    std::vector<import_bad_field> out;
    for (std::size_t r = 0; r < read.rows.size(); ++r)
        for (const import_column& c : columns)
            if (c.column < read.rows[r].size() && !read.rows[r][c.column].empty() &&
                !import_value_converts(c.role, read.rows[r][c.column]))
                out.push_back({r, c.column});
    return out;
}

// --- the command and the dialog ------------------------------------------------------

namespace {

// The most fields that do not convert the question names one by one.
constexpr std::size_t listed_bad_fields = 5;

text_separators ticked_separators(const TtImport& d) {
    text_separators s;
    s.blank = d.cb_Space->Checked();
    s.tab = d.cb_Tab->Checked();
    s.comma = d.cb_Comma->Checked();
    s.semicolon = d.cb_Semicolon->Checked();
    if (d.cb_Other->Checked()) s.other = d.e_OtherSeparatorValue->Text();
    return s;
}

const std::string& kind_title(column_kind k) { return model().column_titles[static_cast<std::size_t>(index_of(k))]; }

const std::string& table_unit(column_kind kind) {
    return model().column_units[static_cast<std::size_t>(index_of(kind))];
}

// The unit the column's heading names for the role.
heading_unit column_unit(const TtImport& d, int col, column_kind kind) {
    const auto c = static_cast<std::size_t>(col);
    return c < d.headings.size() ? heading_unit_of(kind, d.headings[c], display_of(grid_side::table), table_unit(kind))
                                 : heading_unit{};
}

// The title of a role in the preview: the kind's title, the level of the
// pipe a pipe ordinate or depth is read at when it is not the bottom, and
// the unit, as the node table shows them and the import reads them (the
// heading's, where it names another the program knows).
std::string role_title(column_kind kind, const heading_unit& read_in) {
    std::string title = kind_title(kind);
    const cell_display shown = display_of(grid_side::table);
    const int level = kind == column_kind::dno   ? shown.pipe_reference
                      : kind == column_kind::zag ? shown.depth_reference
                                                 : 0;
    if (level > 0 && Form1 && level < Form1->rg_PipeOrdinateMode->Items().Count())
        title += " (" + Form1->rg_PipeOrdinateMode->Items()[level] + ")";
    const std::string& unit = read_in.what == heading_unit::kind::other ? read_in.text : table_unit(kind);
    if (!unit.empty() && unit != "-" && unit != "?" && unit != "1:") title += " [" + unit + "]";
    return title;
}

// The preview's columns that have a role, left to right, with their kinds
// and the units their headings name.
std::vector<import_column> role_columns(const TtImport& d) {
    std::vector<import_column> out;
    for (int c = 0; c < d.sag->ColCount(); ++c) {
        const int role = d.column_role(c);
        if (role < 0) continue;
        const column_kind kind = model().kind_at(static_cast<uint8_t>(role));
        out.push_back({static_cast<std::size_t>(c), kind, column_unit(d, c, kind)});
    }
    return out;
}

// The file's line numbers of lines (by index), the first ten of them.
std::string file_lines(const TtImport& d, const std::vector<std::size_t>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size() && i < 10; ++i) {
        const std::size_t line = lines[i];
        const int64_t number = line < d.line_numbers.size() ? d.line_numbers[line] : static_cast<int64_t>(line + 1);
        out += (i == 0 ? "" : ", ") + IntToStr(number);
    }
    if (lines.size() > 10) out += ", ...";
    return out;
}

// What became of the lines whose field count is not the first row's: the
// shorter ones taken with the fields they have, the others left out, each
// by its line in the file; "" when every line has the first row's count.
std::string rows_note(const TtImport& d, const import_rows& read) {
    std::string out;
    if (!read.short_rows.empty()) {
        std::vector<std::size_t> lines;
        for (const std::size_t r : read.short_rows) lines.push_back(read.line_of[r]);
        out += format_language_text(msg("msg_ImportShortRows",
                                        "Wiersze pliku z mniejszą liczbą pól niż pierwszy, zaimportowane z "_cp
                                        "tym, co mają (ich brakujące pola nie zmieniają węzłów): %s."_cp),
                                    {file_lines(d, lines)});
    }
    if (!read.lines_left_out.empty())
        out += (out.empty() ? "" : "\r\n") +
               format_language_text(msg("msg_ImportLinesLeftOut",
                                        "Wiersze pliku pominięte, bo ich pól nie da się przypisać do kolumn: %s."_cp),
                                    {file_lines(d, read.lines_left_out)});
    return out;
}

// The columns whose values the import converts from their headings'
// units, for the status note; "" when none.
std::string units_note(const std::vector<import_column>& columns) {
    std::string out;
    for (const import_column& c : columns) {
        if (c.unit.what != heading_unit::kind::other) continue;
        out += (out.empty() ? "" : "\r\n") +
               format_language_text(msg("msg_ImportUnitConverted",
                                        "Kolumnę \"%s\" wczytano w jednostce z nagłówka (%s) i przeliczono na %s."_cp),
                                    {kind_title(c.role), c.unit.text, table_unit(c.role)});
    }
    return out;
}

// The question about units the headings name that the program does not
// know for their columns: OK reads those values in the table's units, as
// the note then says; Cancel goes back to the dialog. True when there is
// none or the user reads them so.
bool accept_unknown_units(std::vector<import_column>& columns, std::string& note) {
    std::string list;
    for (const import_column& c : columns)
        if (c.unit.what == heading_unit::kind::unknown)
            list += "\r" + format_language_text(msg("msg_ImportUnknownUnit", "kolumna \"%s\": \"%s\" (w tabeli %s)"_cp),
                                                {kind_title(c.role), c.unit.text, table_unit(c.role)});
    if (list.empty()) return true;
    const std::string text = format_language_text(
        msg("msg_ImportUnknownUnits",
            "Nagłówki podają jednostki, których program nie zna dla tych kolumn:%s%sOK wczytuje ich wartości w "_cp
            "jednostkach tabeli; Anuluj wraca do okna importu."_cp),
        {list, "\r\r"});
    if (MessageBox(text, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return false;
    for (import_column& c : columns) {
        if (c.unit.what != heading_unit::kind::unknown) continue;
        note += (note.empty() ? "" : "\r\n") +
                format_language_text(
                    msg("msg_ImportUnknownUnitRead",
                        "Kolumnę \"%s\" wczytano w jednostce tabeli (%s), choć nagłówek podaje \"%s\"."_cp),
                    {kind_title(c.role), table_unit(c.role), c.unit.text});
        c.unit = {};
    }
    return true;
}

// The question about fields that do not convert: their count and the
// first of them (line in the file, column title, text). True when there
// are none or the user imports the rest.
bool accept_bad_fields(const TtImport& d, const import_rows& read, const std::vector<import_column>& columns) {
    const std::vector<import_bad_field> bad = import_bad_fields(read, columns);
    if (bad.empty()) return true;
    // The lines of another field count are named in the same message.
    const std::string rows = rows_note(d, read);
    std::string list;
    for (std::size_t i = 0; i < bad.size() && i < listed_bad_fields; ++i) {
        const std::size_t line = read.line_of[bad[i].row];
        column_kind role = column_kind::ter;
        for (const import_column& c : columns)
            if (c.column == bad[i].column) role = c.role;
        const int64_t number = line < d.line_numbers.size() ? d.line_numbers[line] : static_cast<int64_t>(line + 1);
        list += "\r" + format_language_text(msg("msg_ImportBadValue", "wiersz %d, kolumna \"%s\": \"%s\""),
                                            {number, kind_title(role), read.rows[bad[i].row][bad[i].column]});
    }
    if (!rows.empty()) list += "\r\r" + rows;
    const std::string text = format_language_text(
        msg("msg_ImportBadValues",
            "Pola, które nie są liczbą: %d.%s%sOK importuje pozostałe dane, a te wartości węzłów pozostają bez "_cp
            "zmian; Anuluj nie zmienia niczego."_cp),
        {static_cast<int64_t>(bad.size()), list, "\r\r"});
    return MessageBox(text, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

bool level_kind(column_kind k) { return k == column_kind::dno || k == column_kind::zag; }

// Writes the row's fields of the columns into the node, read as the node
// table shows them; an empty field, or one that does not convert, leaves
// the node's value as it was. The pipe ordinates and depths come last, read
// at the level of the diameters the row may have given.
void write_row(uint16_t profile, std::size_t node, const std::vector<std::string>& row,
               const std::vector<import_column>& columns, const cell_display& table) {
    wezel& w = model().profiles[profile].nodes[node];
    // A slope is read in the flow direction of the profile it goes into.
    cell_display shown = table;
    shown.flow_sign = flow_sign(model().profiles[profile]);
    for (const bool levels : {false, true})
        for (const import_column& c : columns) {
            if (level_kind(c.role) != levels || c.column >= row.size()) continue;
            const std::string& field = row[c.column];
            if (field.empty() || !import_value_converts(c.role, field)) continue;
            const int i = static_cast<int>(node);
            const bool other_unit = c.unit.what == heading_unit::kind::other;
            write_import_value(w, c.role, field, display_for_unit(c.unit, shown), levels ? fi(profile, i, "s1") : 0,
                               levels ? fi(profile, i, "s2") : 0, other_unit ? c.unit.factor : 1);
        }
}

// The entered values under which a profile keeps what the import wrote
// into it: the pipe ordinate when pipe ordinates were written, else the
// depth, else the slope; chainages when chainages and no lengths were
// written, lengths when lengths and no chainages. -1: as it is.
struct entry_modes {
    int kept = -1;
    int distance = -1;
    column_kind kept_kind = column_kind::dno;
    column_kind distance_kind = column_kind::dlug;
};

entry_modes modes_keeping(const std::vector<import_column>& written) {
    const auto has = [&written](column_kind k) {
        return std::any_of(written.begin(), written.end(), [k](const import_column& c) { return c.role == k; });
    };
    entry_modes m;
    for (const auto& [kind, mode] : {std::pair{column_kind::spad, 2}, {column_kind::zag, 1}, {column_kind::dno, 0}})
        if (has(kind)) {
            m.kept = mode;
            m.kept_kind = kind;
        }
    if (has(column_kind::odl) != has(column_kind::dlug)) {
        m.distance = has(column_kind::odl) ? 1 : 0;
        m.distance_kind = has(column_kind::odl) ? column_kind::odl : column_kind::dlug;
    }
    return m;
}

// Puts the profile under the modes, unless it keeps all its values or lays
// its pipe parallel to the terrain; the current profile's modes are those
// of the side panel, chosen there as the user would. The note names the
// columns now entered, "" when nothing changed.
std::string keep_imported(uint16_t profile, const entry_modes& wanted) {
    model_state& m = model();
    odcinek& p = m.profiles[profile];
    const profile_modes modes = recalculation_modes(profile);
    if (modes.kept == 3 || p.rownol) return {};
    const bool current = profile == m.current_profile && Form1;
    std::vector<std::string> changed;
    // The profile first: the panel's handler recalculates with it before
    // it takes the panel's choice.
    if (wanted.kept >= 0 && modes.kept != wanted.kept) {
        p.stala = static_cast<uint8_t>(wanted.kept);
        if (current) Form1->rg_ManuallyValue->SetItemIndex(wanted.kept);
        changed.push_back(kind_title(wanted.kept_kind));
    }
    if (wanted.distance >= 0 && modes.distance != wanted.distance) {
        p.stala_odleglosci = static_cast<uint8_t>(wanted.distance);
        if (current) Form1->rg_ManuallyValueDistance->SetItemIndex(wanted.distance);
        changed.push_back(kind_title(wanted.distance_kind));
    }
    if (changed.empty()) return {};
    std::string names;
    for (const std::string& title : changed) names += (names.empty() ? "\"" : ", \"") + title + "\"";
    return format_language_text(msg("msg_ImportEntryModes",
                                    "W profilu %s wprowadzane są teraz ręcznie wartości kolumn %s, by zostały "_cp
                                    "takie, jak je zaimportowano."_cp),
                                {p.nazwa, names});
}

// What an update of the named nodes found.
struct update_outcome {
    std::size_t rows = 0;              // rows with a name
    std::size_t nodes = 0;             // nodes written
    std::vector<std::string> unknown;  // the names that no node bears
    std::string note;                  // the profiles whose entered values changed, the levels of the namesakes
};

// The profile whose nodes of a name take a row's own values (those that
// same-named nodes do not share: the pipe's values, its levels, the
// comment): the profile the name runs through (an inner node), else the
// first one. The tab shown has no say: an import of a file does the same
// whichever profile is in view.
uint16_t own_profile(const std::vector<std::pair<uint16_t, std::size_t>>& named) {
    const model_state& m = model();
    for (const auto& [p, n] : named)
        if (n > 0 && n + 1 < m.profiles[p].nodes.size()) return p;
    return named.front().first;
}

// Whether the node's pipe ordinate is one the user gave: its profile
// enters pipe ordinates (or keeps every value as typed), or enters slopes
// from a level given at its first node, and the level is not one the
// program formed where none was given (an import's nodes). Elsewhere the
// recalculation forms the ordinate from depths or slopes.
bool typed_pipe_level(uint16_t p, std::size_t n) {
    const profile_modes modes = recalculation_modes(p);
    const odcinek& profile = model().profiles[p];
    if (profile.rownol || profile.nodes[n].dno_filled) return false;
    return modes.kept == 0 || modes.kept == 3 || (modes.kept == 2 && n == 0);
}

// Whether the node has no pipe ordinate: a blank node's, or an emptied
// cell's (0 as the table shows it).
bool without_pipe_level(uint16_t p, std::size_t n, const cell_display& shown) {
    const wezel& w = model().profiles[p].nodes[n];
    if (w.dno.s1 == 0 && w.dno.s2 == 0) return true;
    const int i = static_cast<int>(n);
    const value_pair level = shown_value(column_kind::dno, w.dno, fi(p, i, "s1"), fi(p, i, "s2"), shown);
    return level.s1 == 0 && level.s2 == 0;
}

// Whether the node's pipe ordinate is the row's, on the sides its pipes
// meet it (the outgoing one at a first node, the incoming one at a last):
// within half a millimetre.
bool level_as_in_row(uint16_t p, std::size_t n, const std::string& field, const import_column& level,
                     const cell_display& shown) {
    const wezel& w = model().profiles[p].nodes[n];
    wezel row = w;
    const int i = static_cast<int>(n);
    write_import_value(row, column_kind::dno, field, display_for_unit(level.unit, shown), fi(p, i, "s1"),
                       fi(p, i, "s2"), level.unit.what == heading_unit::kind::other ? level.unit.factor : 1);
    const std::size_t count = model().profiles[p].nodes.size();
    const auto near = [](double a, double b) { return std::fabs(a - b) <= 0.0005; };
    return (n == 0 || near(w.dno.s1, row.dno.s1)) && (n + 1 == count || near(w.dno.s2, row.dno.s2));
}

// The node's pipe ordinate as the table shows it, both sides.
std::string shown_level_text(uint16_t p, std::size_t n, const cell_display& shown) {
    const wezel& w = model().profiles[p].nodes[n];
    const int i = static_cast<int>(n);
    return zlacz(2, shown_value(column_kind::dno, w.dno, fi(p, i, "s1"), fi(p, i, "s2"), shown));
}

// A list of nodes for a note: the first ten, then the count of the rest.
std::string node_list(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < 10; ++i) out += (i == 0 ? "" : "; ") + items[i];
    if (items.size() > 10)
        out += format_language_text(msg("msg_ImportMoreNodes", "; i %d dalszych"),
                                    {static_cast<int64_t>(items.size() - 10)});
    return out;
}

// Every node of every profile that bears a row's name gets the row's
// values that same-named nodes share (terrain, plan coordinates); the
// nodes of that name in one profile (own_profile) get its other values (of
// the text roles only comment and material). A namesake in another
// profile takes the row's pipe ordinate where it has none, or one the
// recalculation formed (a branch where it meets the main); one the user
// typed there (a drop into the manhole) is kept and named. Each profile
// changed is recalculated, after taking the entered values that keep what
// it got. Where the file has a pipe ordinate column, the note then names
// the typed levels the row's replaced and those kept against it (with
// both values), the namesakes that took the row's (with the level the
// program had formed there), and every other node of a row's name whose
// pipe ordinate is empty or, in another profile, other than the row's.
update_outcome update_named_nodes(const import_rows& read, const std::vector<import_column>& columns,
                                  std::size_t name_column) {
    std::vector<import_column> shared, own;
    for (const import_column& c : columns) {
        if (c.column == name_column ||
            !(numeric_import_role(c.role) || c.role == column_kind::kom || c.role == column_kind::mat))
            continue;
        (column_of(c.role).node.namesakes ? shared : own).push_back(c);
    }
    const auto level =
        std::find_if(own.begin(), own.end(), [](const import_column& c) { return c.role == column_kind::dno; });
    const std::vector<import_column> level_only = level == own.end() ? std::vector<import_column>{}
                                                                     : std::vector<import_column>{*level};
    model_state& m = model();
    const cell_display shown = display_of(grid_side::table);
    // The nodes of each name, in profile and node order.
    std::unordered_map<std::string, std::vector<std::pair<uint16_t, std::size_t>>> named;
    for (std::size_t p = 0; p < m.profiles.size(); ++p)
        for (std::size_t n = 0; n < m.profiles[p].nodes.size(); ++n)
            named[m.profiles[p].nodes[n].wez].emplace_back(static_cast<uint16_t>(p), n);
    std::vector<char> changed(m.profiles.size(), 0), own_written(m.profiles.size(), 0),
        level_written(m.profiles.size(), 0);
    std::unordered_set<std::string> unknown;
    // The nodes whose level the note looks at: the row, the node, and
    // whether the row gives a level.
    struct namesake {
        std::size_t row;
        uint16_t profile;
        std::size_t node;
        bool row_level;
        bool typed_kept;  // a level the user typed, kept against the row's
    };
    std::vector<namesake> namesakes;
    std::vector<std::string> filled;
    std::vector<std::string> replaced, levels_replaced;
    update_outcome out;
    project_edit edit;
    for (std::size_t r = 0; r < read.rows.size(); ++r) {
        const std::vector<std::string>& row = read.rows[r];
        const std::string& name = row[name_column];
        if (name.empty()) continue;
        ++out.rows;
        const auto found = named.find(name);
        if (found == named.end()) {
            if (unknown.insert(name).second) out.unknown.push_back(name);
            continue;
        }
        const uint16_t target = own_profile(found->second);
        const bool row_level = level != own.end() && level->column < row.size() && !row[level->column].empty() &&
                               import_value_converts(column_kind::dno, row[level->column]);
        for (const auto& [p, n] : found->second) {
            const value_pair ground_before = m.profiles[p].nodes[n].ter;
            write_row(p, n, row, shared, shown);
            // A ground level typed in the node and now the file's is named,
            // as a pipe level kept is.
            const value_pair& ground = m.profiles[p].nodes[n].ter;
            if ((ground_before.s1 != 0 || ground_before.s2 != 0) &&
                (std::fabs(ground.s1 - ground_before.s1) > 0.0005 || std::fabs(ground.s2 - ground_before.s2) > 0.0005))
                replaced.push_back(format_language_text(msg("msg_ImportNodeGroundReplaced", "%s (%s): %s, teraz %s"_cp),
                                                        {name, m.profiles[p].nazwa,
                                                         zlacz(2, ground_before.s1, ground_before.s2),
                                                         zlacz(2, ground.s1, ground.s2)}));
            const bool had_level = !without_pipe_level(p, n, shown);
            const bool typed_level = had_level && typed_pipe_level(p, n);
            // The level as the table showed it, where the row gives another.
            const std::string level_before = row_level && had_level &&
                                                     !level_as_in_row(p, n, row[level->column], *level, shown)
                                                 ? shown_level_text(p, n, shown)
                                                 : std::string();
            // The node named with the level it had and the row's, after the write.
            const auto level_change = [&] {
                return format_language_text(msg("msg_ImportNodeLevelReplaced", "%s (%s): %s, teraz %s"_cp),
                                            {name, m.profiles[p].nazwa, level_before, shown_level_text(p, n, shown)});
            };
            bool typed_kept = false;
            if (p == target) {
                write_row(p, n, row, own, shown);
                own_written[p] = 1;
                // A pipe level the user typed and now the file's is named
                // with both, as a ground level is.
                if (typed_level && !level_before.empty()) levels_replaced.push_back(level_change());
            } else if (row_level && !typed_level) {
                write_row(p, n, row, level_only, shown);
                level_written[p] = 1;
                // A level the program had formed there is named with the
                // row's that replaced it.
                filled.push_back(level_before.empty() ? format_language_text(msg("msg_ImportNodeInProfile", "%s (%s)"),
                                                                             {name, m.profiles[p].nazwa})
                                                      : level_change());
            } else {
                typed_kept = row_level;
            }
            if (level != own.end() && (p != target || !row_level))
                namesakes.push_back({r, p, n, row_level, typed_kept});
            changed[p] = 1;
            ++out.nodes;
        }
    }
    const entry_modes modes = modes_keeping(own), level_modes = modes_keeping(level_only);
    for (std::size_t p = 0; p < changed.size(); ++p) {
        if (!changed[p]) continue;
        edit.changed();
        if (own_written[p] || level_written[p]) {
            const std::string note = keep_imported(static_cast<uint16_t>(p), own_written[p] ? modes : level_modes);
            if (!note.empty()) out.note += "\r\n" + note;
        }
        przelicz(static_cast<uint16_t>(p), false, all_columns);
    }
    if (!replaced.empty())
        out.note +=
            "\r\n" + format_language_text(msg("msg_ImportGroundReplaced",
                                              "Wpisaną rzędną terenu zastąpiono rzędną z pliku w węzłach: %s."_cp),
                                          {node_list(replaced)});
    if (!levels_replaced.empty())
        out.note +=
            "\r\n" + format_language_text(msg("msg_ImportLevelsReplaced",
                                              "Wpisaną rzędną rury zastąpiono rzędną z pliku w węzłach: %s."_cp),
                                          {node_list(levels_replaced)});
    if (!filled.empty())
        out.note +=
            "\r\n" + format_language_text(msg("msg_ImportLevelsFilled",
                                              "Rzędną rury z pliku przyjęły węzły bez wpisanej własnej: %s."_cp),
                                          {node_list(filled)});
    // After the recalculation: what each namesake holds now.
    std::vector<std::string> kept, kept_typed;
    for (const namesake& k : namesakes) {
        const wezel& w = m.profiles[k.profile].nodes[k.node];
        const std::string& field = read.rows[k.row][level->column];
        if (without_pipe_level(k.profile, k.node, shown)) {
            kept.push_back(format_language_text(msg("msg_ImportNodeLevelEmpty", "%s (%s): brak rzędnej"_cp),
                                                {w.wez, m.profiles[k.profile].nazwa}));
            continue;
        }
        if (!k.row_level || level_as_in_row(k.profile, k.node, field, *level, shown)) continue;
        double s1 = 0, s2 = 0;
        sides(field, s1, s2);
        (k.typed_kept ? kept_typed : kept)
            .push_back(format_language_text(msg("msg_ImportNodeLevelOther", "%s (%s): %s, w pliku %s"_cp),
                                            {w.wez, m.profiles[k.profile].nazwa,
                                             shown_level_text(k.profile, k.node, shown), zlacz(2, s1, s2)}));
    }
    if (!kept_typed.empty())
        out.note += "\r\n" + format_language_text(msg("msg_ImportLevelsKeptTyped",
                                                      "Wpisaną rzędną rury zachowano zamiast rzędnej z pliku "_cp
                                                      "w węzłach: %s."_cp),
                                                  {node_list(kept_typed)});
    if (!kept.empty())
        out.note += "\r\n" + format_language_text(msg("msg_ImportLevelsKept",
                                                      "Węzły o nazwach z pliku z inną lub pustą rzędną rury: %s."_cp),
                                                  {node_list(kept)});
    return out;
}

// The names that no node bears, the first few of them quoted.
std::string unknown_names(const std::vector<std::string>& unknown) {
    std::string out;
    for (std::size_t i = 0; i < unknown.size() && i < listed_bad_fields; ++i)
        out += (i == 0 ? "\"" : ", \"") + unknown[i] + "\"";
    if (unknown.size() > listed_bad_fields) out += ", ...";
    return out;
}

// Nodes made blank at the end of the profile until it has `count`, with
// the ids that follow the largest; the ids are checked before any node is
// added.
void extend_profile(uint16_t profile, std::size_t count) {
    auto& nodes = model().profiles[profile].nodes;
    if (nodes.size() >= count) return;
    const std::size_t added = count - nodes.size();
    const uint16_t first = next_node_id(profile);
    if (static_cast<std::size_t>(first) + added - 1 > 65535)
        throw Exception(
            msg("msg_NodeIdsUsedUp",
                "Nie można dodać węzła: profil ma już węzeł o identyfikatorze 65535, największym możliwym."_cp));
    nodes.reserve(count);
    for (std::size_t i = 0; i < added; ++i) {
        wezel w;
        czysty_wezel(w);
        w.id = static_cast<uint16_t>(first + i);
        // No level given: what the recalculation forms until the file or
        // the user gives one is the program's own.
        w.dno_filled = true;
        nodes.push_back(std::move(w));
    }
}

// The nodes from `first` on, made by the import, take the automatic
// defaults a node typed in takes (slope, material, diameter, trench width)
// for the kinds the file does not give.
void fill_defaults(uint16_t profile, std::size_t first, const std::vector<import_column>& columns) {
    model_state& m = model();
    std::vector<uint8_t> filled;
    for (const column_kind k : {column_kind::spad, column_kind::mat, column_kind::fi, column_kind::szer})
        if (std::none_of(columns.begin(), columns.end(), [k](const import_column& c) { return c.role == k; }))
            filled.push_back(m.position_of(k));
    const std::size_t count = m.profiles[profile].nodes.size();
    for (std::size_t n = first; n < count; ++n)
        for (auto it = filled.begin(); it != filled.end();) {
            // A default whose setting is no number is left out from then
            // on: the rows are written already, and the import lands whole.
            try {
                autouzupelnianie(profile, static_cast<int>(n), *it, n == 0);
                ++it;
            } catch (const EConvertError&) {
                it = filled.erase(it);
            }
        }
}

}  // namespace

int TtImport::column_role(int col) const {
    int role = -1;
    if (!TryStrToInt(sag->cell_hint(col, 0), role) || role < 0 || role >= column_kind_count) return -1;
    return role;
}

int TtImport::skipped_lines() const { return cb_SkipHeader->Checked() ? se_header_count->Value() : 0; }

namespace {

// The preview scrolled no further than its last column and row need: where
// they now take less room (a larger window, fewer or narrower columns), it
// scrolls back, to the first column when every one fits, so that no column
// is left where only the keyboard reaches it and no empty rows follow the
// last one.
void keep_cells_reachable(TStringAlignGrid& g) {
    if (g.LeftCol() > g.MaxLeftCol()) g.SetLeftCol(g.MaxLeftCol());
    if (g.TopRow() > g.MaxTopRow()) g.SetTopRow(g.MaxTopRow());
}

}  // namespace

void TtImport::refresh() {
    const text_separators separators = ticked_separators(*this);
    const std::size_t skip = static_cast<std::size_t>(skipped_lines());
    for (int c = 0; c < sag->ColCount(); ++c)
        for (int r = 1; r < sag->RowCount(); ++r) sag->SetCell(c, r, "");
    // The first line after the header gives the number of columns; as many
    // lines as the table has data rows are shown.
    const std::size_t shown = static_cast<std::size_t>(sag->RowCount() - 1);
    for (std::size_t line = skip; line < lines.size() && line < skip + shown; ++line) {
        const std::vector<std::string> fields = import_fields(lines[line], separators);
        if (line == skip) sag->SetColCount(std::max<int>(1, static_cast<int>(fields.size())));
        for (std::size_t c = 0; c < fields.size() && c < static_cast<std::size_t>(sag->ColCount()); ++c)
            sag->SetCell(static_cast<int>(c), static_cast<int>(line - skip + 1), fields[c]);
    }
    headings = import_headings(lines, skip, separators, static_cast<std::size_t>(sag->ColCount()));
    refresh_titles();
    sagClick(sag);
    keep_cells_reachable(*sag);
}

void TtImport::refresh_titles() {
    rb_UpdateNodes->SetEnabled(false);
    for (int c = 0; c < sag->ColCount(); ++c) {
        const int role = column_role(c);
        TFont& title = sag->fixed_col_font(c);
        TFont& column = sag->col_font(c);
        if (role < 0) {
            sag->SetCell(c, 0, "");
            title.Style &= ~fsBold;
            column.Style &= ~fsBold;
            continue;
        }
        const column_kind kind = model().kind_at(static_cast<uint8_t>(role));
        sag->SetCell(c, 0, role_title(kind, column_unit(*this, c, kind)));
        title.Style |= fsBold;
        column.Style |= fsBold;
        if (kind == column_kind::wez) rb_UpdateNodes->SetEnabled(true);
    }
    // A title wider than its column wraps, its column and row growing as
    // it needs; the columns in view stay where they are, so that the column
    // under the pointer is still the one chosen.
    const int left = sag->LeftCol(), top = sag->TopRow();
    sag->fit_headers();
    if (sag->LeftCol() != left && left < sag->ColCount()) sag->SetLeftCol(left);
    if (sag->TopRow() != top && top < sag->RowCount()) sag->SetTopRow(top);
    sag->Invalidate();
}

void TtImport::FormShow(TObject* Sender) {
    lb_Columns->BeginUpdate();
    lb_Columns->Clear();
    lb_Columns->Items().Add("-1=" + format_language_text("---- %s ----", {msg("msg_Clear", "Wyczyść"_cp)}));
    for (int p = 0; p < column_kind_count; ++p) {
        const column_kind kind = model().kind_at(static_cast<uint8_t>(p));
        if (offered_import_role(kind)) lb_Columns->Items().Add(IntToStr(p) + "=" + kind_title(kind));
    }
    lb_Columns->EndUpdate();
    cb_SkipHeaderClick(Sender);
}

void TtImport::cb_SpaceClick(TObject* Sender) {
    refresh();
    if (Sender == e_OtherSeparatorValue && !e_OtherSeparatorValue->Text().empty()) cb_Other->SetChecked(true);
}

void TtImport::cb_SkipHeaderClick(TObject*) {
    refresh();
    const int count = static_cast<int>(lines.size());
    sb->Panels(0)->SetText(IntToStr(cb_SkipHeader->Checked() ? count - se_header_count->Value() : count));
}

void TtImport::sagClick(TObject*) {
    const int col = std::clamp(sag->Col(), 0, sag->ColCount() - 1);
    // The whole column is selected where the table stands: the selection's
    // far end scrolls nothing into view.
    const int left = sag->LeftCol(), top = sag->TopRow();
    sag->SetSelection(TGridRect{col, 1, col, sag->RowCount() - 1});
    if (sag->LeftCol() != left) sag->SetLeftCol(left);
    if (sag->TopRow() != top) sag->SetTopRow(top);
}

void TtImport::sagFixedColClick(TObject* Sender, int col) {
    if (col != sag->Col()) sag->SetCol(col);
    sagClick(Sender);
}

void TtImport::lb_ColumnsDblClick(TObject*) {
    const int i = lb_Columns->ItemIndex();
    if (i < 0 || i >= lb_Columns->Items().Count()) return;
    const std::string& item = lb_Columns->Items()[i];
    const std::string key = item.substr(0, item.find('='));
    const int col = sag->Col();
    // A role is one column's: the column that had it gives it up, and the
    // status bar says which.
    std::string note;
    if (key != "-1")
        for (int c = 0; c < sag->ColCount(); ++c) {
            if (c == col || sag->cell_hint(c, 0) != key) continue;
            sag->set_cell_hint(c, 0, "");
            note = format_language_text(
                msg("msg_ImportRoleMoved", "Kolumna %d nie ma już roli \"%s\": ma ją kolumna %d."_cp),
                {static_cast<int64_t>(c + 1), item.substr(item.find('=') + 1), static_cast<int64_t>(col + 1)});
        }
    sag->set_cell_hint(col, 0, key == "-1" ? std::string() : key);
    sb->Panels(1)->SetText(note.empty() ? file_name : note);
    refresh_titles();
}

void TtImport::lb_ColumnsKeyDown(TObject* Sender, Word& Key, TShiftState) {
    if (Key != VK_RETURN) return;
    Key = 0;
    lb_ColumnsDblClick(Sender);
}

void TtImport::lb_ColumnsDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* canvas = lb_Columns->Canvas();
    if (!canvas || Index < 0 || Index >= lb_Columns->Items().Count()) return;
    const std::string& item = lb_Columns->Items()[Index];
    const std::size_t eq = item.find('=');
    const bool selected = (State & odSelected) != 0;
    canvas->Brush.Style = TBrushStyle::bsSolid;
    canvas->Brush.Color = selected ? TColor(0x800000) : clWhite;  // navy: red 0, green 0, blue 128
    canvas->FillRect(Rect);
    canvas->Font.Color = selected ? clWhite : clBlack;
    canvas->TextOut(Rect.Left + 3, Rect.Top + 1, eq == std::string::npos ? item : item.substr(eq + 1));
}

void TtImport::b_OKClick(TObject*) {
    model_state& m = model();
    // The import, the profile it makes and the recalculation after it are
    // one undo step.
    project_edit import_edit;
    const import_rows read =
        read_import_rows(lines, static_cast<std::size_t>(skipped_lines()), ticked_separators(*this));
    std::vector<import_column> columns = role_columns(*this);
    // The sums of the flows follow what was written, shown at once.
    const auto recalculate_current = [&m] {
        przelicz_przeplywy();
        przelicz(m.current_profile, false, all_columns);
    };
    // What the note adds to the count: the units read, the lines of another
    // field count.
    std::string read_note;
    const auto add_read_notes = [&] {
        for (const std::string& part : {units_note(columns), rows_note(*this, read)})
            if (!part.empty()) read_note += "\r\n" + part;
    };

    if (rb_UpdateNodes->Checked()) {
        const auto name = std::find_if(columns.begin(), columns.end(),
                                       [](const import_column& c) { return c.role == column_kind::wez; });
        if (name == columns.end()) {
            MessageBox(msg("msg_UpdateNodes",
                           "Wśród importowanych danych musi znajdować się i być oznaczona kolumna "_cp
                           "zawierająca nazwy węzłów"_cp),
                       MB_OK);
        } else {
            if (!accept_unknown_units(columns, read_note) || !accept_bad_fields(*this, read, columns)) return;
            if (!read_note.empty()) read_note.insert(0, "\r\n");
            add_read_notes();
            const update_outcome done = update_named_nodes(read, columns, name->column);
            if (done.nodes == 0) {
                // Nothing changed: the dialog stays, for another column or separator.
                MessageBox(format_language_text(msg("msg_ImportNoNamedNode",
                                                    "Żaden węzeł projektu nie nosi nazwy z kolumny \"%s\"; "_cp
                                                    "nic nie zmieniono.%sNazwy w pliku: %s"_cp),
                                                {kind_title(column_kind::wez), "\r", unknown_names(done.unknown)}),
                           MB_OK | MB_ICONWARNING);
                return;
            }
            std::string note = format_language_text(msg("msg_ImportUpdatedNodes", "Zaktualizowano dane %d węzłów."_cp),
                                                    {static_cast<int64_t>(done.nodes)});
            if (!done.unknown.empty())
                note += "\r\n" + format_language_text(
                                     msg("msg_ImportUnknownNames", "Nazw, których nie nosi żaden węzeł: %d (%s)."_cp),
                                     {static_cast<int64_t>(done.unknown.size()), unknown_names(done.unknown)});
            view().show_hint(note + read_note + done.note);
        }
        recalculate_current();
        SetModalResult(mrOk);
        return;
    }
    if (!rb_ToNewProfile->Checked() && !rb_ToCurrentProfile->Checked()) {
        recalculate_current();
        SetModalResult(mrOk);
        return;
    }
    if (!accept_unknown_units(columns, read_note) || !accept_bad_fields(*this, read, columns)) return;
    if (!read_note.empty()) read_note.insert(0, "\r\n");
    add_read_notes();
    const bool append = rb_ToNewProfile->Checked() || cb_Add->Checked();
    std::string type_note;
    if (rb_ToNewProfile->Checked()) {
        if (!room_for_profile()) {
            SetModalResult(mrOk);
            return;
        }
        // The file names no network: the new profile is of the type
        // "other" until the user chooses its type in the side panel, and
        // enters what the project's first profile enters, whichever tab
        // is shown.
        const uint16_t made = prof_kreator(0, new_profile_name(), true, false);
        new_profile_defaults(made, 0);
        m.profiles[made].networktype = 'i';
        const int type = getflowindex('i');
        const std::string type_name =
            type < Form1->cb_NetworkType->Items().Count() ? Form1->cb_NetworkType->Items()[type] : std::string();
        type_note = format_language_text(msg("msg_ImportNewProfileType",
                                             "Nowy profil %s jest typu \"%s\": typ sieci wybierz w panelu "_cp
                                             "bocznym."_cp),
                                         {m.profiles[made].nazwa, type_name});
        view().tabs_odswiez(made);
    } else if (!append && !m.profiles[m.current_profile].nodes.empty()) {
        const int answer =
            MessageBox(format_language_text(msg("msg_ImportRewriteExistingDataQuestion",
                                                "Istniejące dane zostaną nadpisane importowanymi. %sKontynuować?"_cp),
                                            {"\r"}),
                       MB_OKCANCEL | MB_ICONQUESTION);
        if (answer != IDOK) {
            SetModalResult(mrOk);
            return;
        }
    }
    const uint16_t profile = m.current_profile;
    std::string modes_note;
    {
        project_edit edit;
        const std::size_t had = m.profiles[profile].nodes.size();
        const std::size_t start = append ? had : 0;
        extend_profile(profile, start + read.rows.size());
        const cell_display shown = display_of(grid_side::table);
        for (std::size_t r = 0; r < read.rows.size(); ++r) write_row(profile, start + r, read.rows[r], columns, shown);
        fill_defaults(profile, had, columns);
        modes_note = keep_imported(profile, modes_keeping(columns));
        edit.changed();
    }
    std::string note = msg("msg_ImportedNodes", "Zaimportowano dane do %d węzłów."_cp);
    std::vector<FormatArg> args{static_cast<int64_t>(read.rows.size())};
    if (read.left_out > 0) {
        note += msg("msg_ImportNodesLeftOut",
                    "%sPominięto import %d węzłów z powodu niezgodności ilości kolumn w stosunku do pierwszego "_cp
                    "importowanego węzła."_cp);
        args.emplace_back(std::string("\r\n"));
        args.emplace_back(static_cast<int64_t>(read.left_out));
    }
    view().show_hint(Format(note, args) + read_note + (modes_note.empty() ? "" : "\r\n" + modes_note) +
                     (type_note.empty() ? "" : "\r\n" + type_note));
    recalculate_current();
    SetModalResult(mrOk);
}

void TtImport::connect_handlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    for (TCheckBox* box : {cb_Space, cb_Tab, cb_Comma, cb_Semicolon, cb_Other})
        box->OnClick = [this](TObject* s) { cb_SpaceClick(s); };
    e_OtherSeparatorValue->OnChange = [this](TObject* s) { cb_SpaceClick(s); };
    cb_SkipHeader->OnClick = [this](TObject* s) { cb_SkipHeaderClick(s); };
    se_header_count->OnChange = [this](TObject* s) { cb_SkipHeaderClick(s); };
    sag->OnClick = [this](TObject* s) { sagClick(s); };
    sag->OnFixedColClick = [this](TObject* s, int c) { sagFixedColClick(s, c); };
    sag->OnResize = [this](TObject*) { keep_cells_reachable(*sag); };
    lb_Columns->OnDblClick = [this](TObject* s) { lb_ColumnsDblClick(s); };
    // One click on a role gives it, as the double click does; the arrow keys
    // only move through the list, Enter gives the role.
    lb_Columns->OnMouseUp = [this](TObject* s, TMouseButton button, TShiftState, int x, int y) {
        const int i = lb_Columns->ItemAtPos(x, y);
        if (button == TMouseButton::mbLeft && i >= 0 && i == lb_Columns->ItemIndex()) lb_ColumnsDblClick(s);
    };
    // The window's default button would take Enter before the list hears
    // it: the window looks at the keys first.
    KeyPreview = true;
    OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) {
        if (ActiveControl() == lb_Columns) lb_ColumnsKeyDown(s, k, sh);
    };
    lb_Columns->OnDrawItem = [this](TWinControl* c, int i, TRect r, TOwnerDrawState st) {
        lb_ColumnsDrawItem(c, i, r, st);
    };
    b_OK->OnClick = [this](TObject* s) { b_OKClick(s); };
}

void TForm1::mi_ImportClick(TObject*) {
    TOpenDialog* d = OD1;
    d->FileName.clear();
    d->Filter.clear();
    d->DefaultExt.clear();
    d->Title = tImport->Caption();
    d->Options = ofHideReadOnly | ofFileMustExist | ofEnableSizing;
    // The program's own folder is read-only here.
    d->InitialDir = folders().documents_folder;
    if (!d->Execute()) return;
    const std::string path = d->FileName;
    std::vector<std::string> lines;
    std::vector<int64_t> numbers;
    const text_file_problem problem = import_text_lines(read_file(path), lines, &numbers);
    if (problem.what == text_file_problem::kind::not_text) {
        MessageBox(format_language_text(msg("msg_ImportNotText",
                                            "Pliku %s nie można zaimportować: nie jest to tekst "_cp
                                            "w kodowaniu Windows-1250 ani UTF-8."_cp),
                                        {path}),
                   MB_OK | MB_ICONWARNING);
        return;
    }
    if (problem.what == text_file_problem::kind::unmappable) {
        MessageBox(
            format_language_text(msg("msg_ImportUnmappable",
                                     "Pliku %s nie można zaimportować: wiersz %d zawiera znak, którego nie ma "_cp
                                     "w kodowaniu Windows-1250."_cp),
                                 {path, problem.line}),
            MB_OK | MB_ICONWARNING);
        return;
    }
    TtImport& dialog = *tImport;
    // The last file's columns keep their roles where this file's headings
    // are the same; the others are guessed afresh.
    const std::vector<std::string> last_headings = dialog.headings;
    std::vector<std::optional<column_kind>> last_roles(static_cast<std::size_t>(dialog.sag->ColCount()));
    for (int c = 0; c < dialog.sag->ColCount(); ++c) {
        const int role = dialog.column_role(c);
        if (role >= 0) last_roles[static_cast<std::size_t>(c)] = model().kind_at(static_cast<uint8_t>(role));
        dialog.sag->set_cell_hint(c, 0, "");
    }
    dialog.lines = std::move(lines);
    dialog.line_numbers = std::move(numbers);
    const std::size_t header = guess_header_lines(dialog.lines);
    const text_separators separators = guess_separators(dialog.lines, header);
    dialog.cb_Space->SetChecked(separators.blank);
    dialog.cb_Tab->SetChecked(separators.tab);
    dialog.cb_Comma->SetChecked(separators.comma);
    dialog.cb_Semicolon->SetChecked(separators.semicolon);
    dialog.cb_Other->SetChecked(false);
    dialog.se_header_count->SetValue(static_cast<int>(std::min<std::size_t>(header, 1000)));
    dialog.cb_SkipHeader->SetChecked(header > 0);
    dialog.refresh();
    const std::vector<std::optional<column_kind>> roles =
        guess_import_roles(dialog.headings, last_headings, last_roles);
    for (std::size_t c = 0; c < roles.size(); ++c)
        dialog.sag->set_cell_hint(static_cast<int>(c), 0, roles[c] ? IntToStr(model().position_of(*roles[c])) : "");
    dialog.refresh_titles();
    model_state& m = model();
    dialog.rb_ToCurrentProfile->SetChecked(m.profiles[m.current_profile].nodes.empty());
    // There is always somewhere to import to.
    if (!dialog.rb_ToNewProfile->Checked() && !dialog.rb_ToCurrentProfile->Checked() &&
        !dialog.rb_UpdateNodes->Checked())
        dialog.rb_ToNewProfile->SetChecked(true);
    dialog.file_name = ExtractFileName(path);
    dialog.sb->Panels(1)->SetText(dialog.file_name);
    // The preview opens at the file's first data line and first column,
    // wherever the last file left it.
    dialog.sag->SetTopRow(dialog.sag->FixedRows());
    dialog.sag->SetLeftCol(dialog.sag->FixedCols());
    dialog.ShowModal();
}
