#include "interchange/text_import.h"

#include <cmath>
#include <limits>

#include "model/pairs.h"
#include "model/utils.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"

std::string rozbij_linie(std::string_view line, const text_separators& separators) {
    std::string out(line);
    const auto replace = [&out](std::string_view separator) { out = string_replace_all(separator, "\r\n", out); };
    if (separators.blank) replace(" ");
    if (separators.tab) replace("\t");
    if (separators.comma) replace(",");
    if (separators.semicolon) replace(";");
    if (!separators.other.empty()) replace(separators.other);
    return out;
}

std::vector<std::string> import_fields(std::string_view line, const text_separators& separators) {
    const std::string text = Trim(rozbij_linie(line, separators));
    std::vector<std::string> fields;
    std::size_t start = 0;
    // The lines of the text, ended by CR, LF or CR LF.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        if (i > start) fields.push_back(text.substr(start, i - start));
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return fields;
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

text_file_problem import_text_lines(std::string_view bytes, std::vector<std::string>& lines) {
    lines.clear();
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
        if (!utf8) {
            lines.emplace_back(raw);
            continue;
        }
        bool lossy = false;
        std::string line = utf8_to_cp1250(raw, '?', &lossy);
        if (lossy) {
            lines.clear();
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
    for (std::size_t i = skip; i < lines.size(); ++i) {
        std::vector<std::string> fields = import_fields(lines[i], separators);
        if (i == skip) width = fields.size() < 1 ? 1 : fields.size();
        if (fields.size() == width) out.rows.push_back(std::move(fields));
        else ++out.left_out;
    }
    return out;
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

void write_import_value(wezel& node, column_kind role, const std::string& field) {
    switch (role) {
        case column_kind::wez: node.wez = field; return;
        case column_kind::kom: node.kom = field; return;
        case column_kind::mat: node.mat = field; return;
        default: break;
    }
    double s1 = 0, s2 = 0;
    if (!sides(field, s1, s2)) return;
    const value_pair both{s1, s2};
    switch (role) {
        case column_kind::ter: node.ter = node.ter_used = both; break;
        case column_kind::terp: node.terp = node.terp_used = both; break;
        case column_kind::lin: node.lin = node.lin_used = both; break;
        case column_kind::lin2: node.lin2 = node.lin2_used = both; break;
        case column_kind::dno: node.dno = both; break;
        case column_kind::zag: node.zag = both; break;
        case column_kind::fi: node.fi = both; break;
        case column_kind::szer: node.szer = both; break;
        case column_kind::dlug: node.dlug = s1; break;
        case column_kind::odl: node.odl = s1; break;
        case column_kind::spad: node.spad = s1; break;
        case column_kind::kat: node.kat = s1; break;
        case column_kind::rad: node.rad = s1; break;
        case column_kind::flow: node.flow = s1; break;
        case column_kind::wsplx: node.wsplx = s1; break;
        case column_kind::wsply: node.wsply = s1; break;
        case column_kind::scale: node.scale = static_cast<int32_t>(Round(s1)); break;
        default: break;
    }
}
