#include "interchange/dxf_import_reader.h"

#include <cmath>
#include <set>
#include <unordered_map>
#include <utility>

#include "interchange/plan_key.h"
#include "model/messages.h"
#include "model/utils.h"
#include "platform/cp1250.h"
#include "platform/exceptions.h"
#include "platform/sysutils.h"

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the value is the keyword (lower case), without regard to case.
bool is_keyword(std::string_view value, std::string_view keyword) {
    if (value.size() != keyword.size()) return false;
    for (std::size_t i = 0; i < value.size(); ++i)
        if (ascii_lower(value[i]) != keyword[i]) return false;
    return true;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// "\U+XXXX" escapes of characters the code page lacks, turned into
// Windows-1250 where it has them; others stay as written.
std::string unescape_unicode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (s.size() - i >= 7 && s[i] == '\\' && (s[i + 1] == 'U' || s[i + 1] == 'u') && s[i + 2] == '+') {
            char32_t cp = 0;
            bool hex = true;
            for (std::size_t j = i + 3; j < i + 7 && hex; ++j) {
                const char c = s[j];
                const int d = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
                hex = d >= 0;
                cp = cp * 16 + static_cast<char32_t>(d < 0 ? 0 : d);
            }
            const int b = hex ? unicode_to_cp1250(cp) : -1;
            if (b >= 0) {
                out += static_cast<char>(b);
                i += 7;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

// The value as a coordinate rounded to `precision` decimals, or false; a
// value too large to round to them (far beyond any plan) is no coordinate.
bool coordinate(std::string_view value, int precision, double& out) {
    double v = 0;
    if (!TryStrToFloat(fix_decimal_separator(value), v) || !std::isfinite(v)) return false;
    try {
        out = round_to(static_cast<int8_t>(precision), v);
    } catch (const EMathError&) {
        return false;
    }
    return std::isfinite(out);
}

bool same_plan_point(const dxf_import_point& a, const dxf_import_point& b) { return a.x == b.x && a.y == b.y; }

// A closed chain gets its first point again at the end.
void close_chain(dxf_chain& chain) {
    if (chain.size() >= 2 && !same_plan_point(chain.front(), chain.back())) chain.push_back(chain.front());
}

}  // namespace

dxf_import_drawing::dxf_import_drawing(std::string bytes) : bytes_(std::move(bytes)) {
    lines_.start(bytes_.data(), bytes_.data() + bytes_.size());
    for (;;) {
        int code = 0;
        std::string_view value;
        const dxf_lines::group_result r = lines_.next_group(code, value);
        if (r == dxf_lines::group_result::bad_code) {
            problem_ = {dxf_import_problem::kind::damaged, lines_.line_number(), std::string(lines_.line())};
            groups_.clear();
            return;
        }
        // A code line left without its value at the end is not read.
        if (r != dxf_lines::group_result::read) break;
        groups_.push_back({code, value, lines_.line_number()});
    }

    bool entities_found = false;
    bool layer_open = false;
    for (std::size_t k = 0; k < groups_.size(); ++k) {
        const group& g = groups_[k];
        if (g.code == 9 && trimmed(g.value) == "$ACADVER" && k + 1 < groups_.size() && groups_[k + 1].code == 1) {
            const std::string_view version = trimmed(groups_[k + 1].value);
            utf8_ = version.size() >= 6 && (version[0] == 'A' || version[0] == 'a') &&
                    (version[1] == 'C' || version[1] == 'c') && version.substr(2) >= "1021";
        }
        if (layer_open && g.code == 2) {
            std::string buffer;
            layers_.emplace_back(layer_text(g.value, buffer));
            layer_open = false;
            continue;
        }
        if (g.code == 0 && is_keyword(g.value, "layer")) layer_open = true;
        if (!entities_found && g.code == 2 && is_keyword(g.value, "entities")) {
            entities_found = true;
            entities_start_ = k;
        }
    }
    if (layers_.empty()) problem_ = {dxf_import_problem::kind::damaged, -1, {}};
}

std::string_view dxf_import_drawing::layer_text(std::string_view raw, std::string& buffer) const {
    bool plain = true;
    for (const char c : raw)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\') plain = false;
    if (plain) return raw;
    buffer = utf8_ ? utf8_to_cp1250(raw) : unescape_unicode(raw);
    return buffer;
}

dxf_import_problem dxf_import_drawing::chains(std::string_view layer, int precision, dxf_point_lists& chains) const {
    chains.clear();
    const std::string layer_lower = AnsiLowerCase(layer);
    const std::size_t n = groups_.size();
    std::string buffer;
    dxf_import_problem bad;
    auto read = [&](const group& g, double& out) {
        if (coordinate(g.value, precision, out)) return true;
        bad = {dxf_import_problem::kind::bad_number, g.line, std::string(g.value)};
        return false;
    };
    auto fail = [&]() {
        chains.clear();
        return bad;
    };
    auto on_layer = [&](const group& g) { return g.code == 8 && layer_text(g.value, buffer) == layer; };
    auto closed_flag = [](const group& g) {
        int32_t flags = 0;
        return g.code == 70 && dxf_values::whole_number(g.value, flags) && (flags & 1) != 0;
    };

    bool new_chain = true;
    bool polyline_match = false;
    bool polyline_closed = false;
    std::size_t polyline_chains = 0;  // the chain count when the matched polyline began
    std::size_t u = entities_start_;
    while (u < n) {
        if (groups_[u].code != 0) {
            ++u;
            continue;
        }
        const std::string_view keyword = groups_[u].value;
        std::size_t j = u + 1;
        if (is_keyword(keyword, "line")) {
            new_chain = true;
            dxf_import_point a, b;
            bool match = false;
            for (; j < n && groups_[j].code != 0; ++j) {
                const group& g = groups_[j];
                if (!match) {
                    match = g.code == 8 && AnsiLowerCase(layer_text(g.value, buffer)) == layer_lower;
                    continue;
                }
                double* target = nullptr;
                switch (g.code) {
                    case 10: target = &a.x; break;
                    case 20: target = &a.y; break;
                    case 30: target = &a.z; break;
                    case 11: target = &b.x; break;
                    case 21: target = &b.y; break;
                    case 31: target = &b.z; break;
                    default: break;
                }
                if (target && !read(g, *target)) return fail();
            }
            if (match) chains.push_back({a, b});
        } else if (is_keyword(keyword, "seqend")) {
            if (polyline_match && polyline_closed && chains.size() > polyline_chains) close_chain(chains.back());
            new_chain = true;
            polyline_match = false;
        } else if (is_keyword(keyword, "polyline")) {
            polyline_match = false;
            polyline_closed = false;
            polyline_chains = chains.size();
            for (; j < n && groups_[j].code != 0; ++j) {
                if (groups_[j].code == 8) polyline_match = on_layer(groups_[j]);
                if (groups_[j].code == 70) polyline_closed = closed_flag(groups_[j]);
            }
        } else if (is_keyword(keyword, "vertex")) {
            dxf_import_point p;
            bool match = false;
            for (; j < n && groups_[j].code != 0; ++j) {
                const group& g = groups_[j];
                if (!match) {
                    match = polyline_match || on_layer(g);
                    continue;
                }
                double* target = g.code == 10 ? &p.x : g.code == 20 ? &p.y : g.code == 30 ? &p.z : nullptr;
                if (target && !read(g, *target)) return fail();
            }
            if (match) {
                if (new_chain) {
                    chains.emplace_back();
                    new_chain = false;
                }
                chains.back().push_back(p);
            }
        } else if (is_keyword(keyword, "lwpolyline")) {
            new_chain = true;
            bool match = false;
            bool closed = false;
            for (; j < n && groups_[j].code != 0; ++j) {
                const group& g = groups_[j];
                if (g.code == 70) closed = closed_flag(g);
                if (!match) {
                    if (on_layer(g)) {
                        match = true;
                        chains.emplace_back();
                    }
                    continue;
                }
                if (g.code != 10) continue;
                dxf_import_point p;
                if (!read(g, p.x)) return fail();
                // y is the next group's value, whatever its code.
                if (j + 1 >= n || groups_[j + 1].code == 0) {
                    bad = {dxf_import_problem::kind::bad_number, g.line, std::string(g.value)};
                    return fail();
                }
                ++j;
                if (!read(groups_[j], p.y)) return fail();
                dxf_chain& chain = chains.back();
                if (chain.empty() || !same_plan_point(chain.back(), p)) chain.push_back(p);
            }
            if (match && closed) close_chain(chains.back());
        }
        u = j;
    }
    return {};
}

namespace {

plan_key key_of(const dxf_import_point& p) { return {p.x, p.y}; }

}  // namespace

std::size_t join_chains(dxf_point_lists& chains) {
    // The non-empty chains by their last points, in index order.
    std::unordered_map<plan_key, std::set<std::size_t>, plan_key_hash> by_last;
    for (std::size_t i = 0; i < chains.size(); ++i)
        if (!chains[i].empty()) by_last[key_of(chains[i].back())].insert(i);
    // A join only links the chain after the last one joined to its target;
    // the points are copied once, at the end.
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::vector<std::size_t> next(chains.size(), none);
    std::vector<std::size_t> tail(chains.size());
    std::vector<dxf_import_point> last(chains.size());
    std::vector<bool> joined(chains.size(), false);
    for (std::size_t i = 0; i < chains.size(); ++i) {
        tail[i] = i;
        if (!chains[i].empty()) last[i] = chains[i].back();
    }
    std::size_t joins = 0;
    for (std::size_t k = chains.size(); k-- > 0;) {
        if (chains[k].empty()) continue;
        const auto found = by_last.find(key_of(chains[k].front()));
        if (found == by_last.end()) continue;
        std::set<std::size_t>& candidates = found->second;
        auto l = candidates.begin();
        if (l != candidates.end() && *l == k) ++l;
        if (l == candidates.end()) continue;
        const std::size_t target = *l;
        candidates.erase(l);
        by_last[key_of(last[k])].erase(k);
        next[tail[target]] = k;
        tail[target] = tail[k];
        last[target] = last[k];
        by_last[key_of(last[target])].insert(target);
        joined[k] = true;
        ++joins;
    }
    if (joins == 0) return 0;
    for (std::size_t i = 0; i < chains.size(); ++i) {
        if (joined[i] || next[i] == none) continue;
        for (std::size_t s = next[i]; s != none; s = next[s])
            chains[i].insert(chains[i].end(), chains[s].begin() + 1, chains[s].end());
    }
    for (std::size_t i = 0; i < chains.size(); ++i)
        if (joined[i]) chains[i].clear();
    return joins;
}

std::string dxf_import_message(const dxf_import_problem& problem, std::string_view file_name) {
    std::string text;
    if (problem.what == dxf_import_problem::kind::bad_number)
        text = format_language_text(msg("msg_DxfImportBadNumber", "Niepoprawna wartość liczbowa \"%s\" w pliku %s"_cp),
                                    {problem.text, std::string(file_name)});
    else
        text =
            format_language_text(msg("msg_FileCorrupted", "Uszkodzony plik: %s%s"), {"\r\n", std::string(file_name)});
    if (problem.line >= 0)
        text += format_language_text(msg("msg_DrawingFileLine", "%sNastąpił błąd w lub w pobliżu linii numer %d"_cp),
                                     {"\r\n", problem.line});
    return text;
}
