#include "support/agreement_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "costing/bill.h"
#include "drawing/containers.h"
#include "drawing/drawing_state.h"
#include "drawing/entities.h"
#include "drawing/profile_sheet.h"
#include "forms/kosztorys.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/columns.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/terrain.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

namespace agreement {

// A number as a person reads it: either separator as the decimal one (the
// last where both stand, the other then grouping thousands), blanks and a
// leading "+" ignored. False for anything else.
bool read_number(std::string text, double& out) {
    std::string s;
    for (const char c : text)
        if (c != ' ' && c != '\xA0' && c != '+') s += c;
    const std::size_t comma = s.rfind(','), point = s.rfind('.');
    if (comma != std::string::npos && point != std::string::npos) {
        const char grouping = comma > point ? '.' : ',';
        s.erase(std::remove(s.begin(), s.end(), grouping), s.end());
    }
    std::replace(s.begin(), s.end(), ',', '.');
    if (s.empty()) return false;
    std::size_t used = 0;
    try {
        out = std::stod(s, &used);
    } catch (...) {
        return false;
    }
    return used == s.size() && std::isfinite(out);
}

// The decimals a number is shown with.
int decimals_of(const std::string& text) {
    const std::size_t at = text.find_last_of(".,");
    if (at == std::string::npos) return 0;
    int n = 0;
    for (std::size_t i = at + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++n;
    return n;
}

// Half a unit of the last shown decimal of the coarser of two texts, in the
// unit of the first (`scale` converts the second's unit into the first's).
double half_coarser(const std::string& a, const std::string& b, double scale) {
    const double ha = 0.5 * std::pow(10.0, -decimals_of(a));
    const double hb = 0.5 * std::pow(10.0, -decimals_of(b)) * std::fabs(scale);
    return std::max(ha, hb) + 1e-9;
}

std::string u8(const std::string& s) { return cp1250_to_utf8(s); }

// A number with a point and `decimals` decimals; without its trailing zeros.
std::string fixed(int decimals, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}
std::string trimmed(double v) {
    std::string s = fixed(3, v);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// The outputs compared in the current check, by name.
std::map<std::string, int>* compared = nullptr;

void count_compared(const std::string& place_a, const std::string& place_b) {
    if (!compared) return;
    for (const char* output : {"table", "side panel", "treatment panel", "profile sheet", "scheme", "section",
                               "cross-section editor", "sump sheet", "treatment-plant sheet", "bill", "statistics",
                               "estimate", "SWMM", "EPANET", "HTML", "CSV", "templates"})
        if (place_a.find(output) != std::string::npos || place_b.find(output) != std::string::npos)
            ++(*compared)[output];
}

namespace {
// A text as a C++ literal of the list: UTF-8 with "_cp" where it leaves
// ASCII, quotes and backslashes escaped.
std::string listed_text(const std::string& text) {
    std::string out = "\"";
    bool ascii = true;
    for (const char c : u8(text)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    return out + (ascii ? "\"" : "\"_cp");
}
}  // namespace

void disagree(const std::string& quantity, const std::string& place_a, const std::string& text_a,
              const std::string& place_b, const std::string& text_b) {
    const std::string told =
        u8(quantity) + ": " + u8(place_a) + " " + u8(text_a) + " vs " + u8(place_b) + " " + u8(text_b);
    if (const known_disagreement* known = known_as(quantity, place_a, text_a, place_b, text_b)) {
        std::printf("known disagreement (issue %s): %s\n", known->issue.c_str(), told.c_str());
        note_known_told(*known, told);
        return;
    }
    // How the list would name it, to copy once its fault is filed.
    std::printf("not listed: {%s, %s, %s, %s, %s, %s, \"<issue>\"},\n", listed_text(checked_project).c_str(),
                listed_text(quantity).c_str(), listed_text(place_a).c_str(), listed_text(text_a).c_str(),
                listed_text(place_b).c_str(), listed_text(text_b).c_str());
    ADD_FAILURE() << told;
}

void agree(const std::string& quantity, const std::string& place_a, const shown& a, const std::string& place_b,
           const shown& b, double tolerance) {
    count_compared(place_a, place_b);
    if (std::fabs(a.value - b.value) <= tolerance) return;
    disagree(quantity, place_a, a.text, place_b, b.text);
}

std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> out;
    std::string piece;
    std::istringstream in(s);
    while (std::getline(in, piece, by)) out.push_back(piece);
    if (!s.empty() && s.back() == by) out.push_back("");
    return out;
}

// The numbers of a shown pair "a/b" (one number where the two sides agree).
std::vector<double> pair_numbers(const std::string& text) {
    std::vector<double> out;
    for (const std::string& part : split(text, '/')) {
        double v = 0;
        if (read_number(part, v)) out.push_back(v);
    }
    return out;
}

bool same_numbers(const std::vector<double>& a, const std::vector<double>& b, double tolerance) {
    std::vector<double> x = a, y = b;
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    x.erase(std::unique(x.begin(), x.end()), x.end());
    y.erase(std::unique(y.begin(), y.end()), y.end());
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::fabs(x[i] - y[i]) > tolerance) return false;
    return true;
}

// ---------------------------------------------------------------------------
// The node table as it shows each profile.

std::string table_cell(column_kind k, int node) {
    const int position = model().position_of(k);
    return Trim(Form1->table_text(position, node + 2));
}

void show_profile(int p) {
    if (Form1->tab_profile->TabIndex() != p) user::choose_tab(Form1->tab_profile, p);
}

// A cell of a profile's row, the profile shown.
std::string table_cell_of(uint16_t p, column_kind k, int node) {
    show_profile(p);
    return table_cell(k, node);
}

table_profile read_table(uint16_t p) {
    show_profile(p);
    const odcinek& o = model().profiles[p];
    table_profile t;
    t.name = o.nazwa;
    t.network = o.networktype;
    t.forward = o.pl2r_wart;
    t.drawn = o.rysuj;
    for (std::size_t i = 0; i < o.nodes.size(); ++i) {
        const int n = static_cast<int>(i);
        t.nodes.push_back(table_cell(column_kind::wez, n));
        t.terrain.push_back(table_cell(column_kind::ter, n));
        t.invert.push_back(table_cell(column_kind::dno, n));
        t.chainage.push_back(table_cell(column_kind::odl, n));
        t.objects.push_back(table_cell(column_kind::obiekt, n));
        t.comments.push_back(table_cell(column_kind::kom, n));
    }
    for (std::size_t i = 0; i + 1 < o.nodes.size(); ++i) {
        const int n = static_cast<int>(i);
        table_segment s;
        s.node = n;
        s.from = t.forward ? t.nodes[i] : t.nodes[i + 1];
        s.to = t.forward ? t.nodes[i + 1] : t.nodes[i];
        s.length = table_cell(column_kind::dlug, n);
        s.slope = table_cell(column_kind::spad, n);
        s.diameter = table_cell(column_kind::fi, n);
        s.material = table_cell(column_kind::mat, n);
        t.segments.push_back(s);
    }
    return t;
}

std::string segment_name(const table_segment& s) { return s.from + "->" + s.to; }

// ---------------------------------------------------------------------------
// The drawing files.

std::string drawn_file() {
    return Form1->drawing_path.empty() ? folders().config_folder + "rysunek.dxf" : Form1->drawing_path;
}

// Draws the sheet of the pressed button with only profile `p` drawn (all
// when p is -1).
std::string draw_sheet(TToolButton* sheet, int p) {
    std::vector<odcinek>& profiles = model().profiles;
    for (std::size_t q = 0; q < profiles.size(); ++q) profiles[q].rysuj = p < 0 || static_cast<int>(q) == p;
    sheet->SetDown(true);
    Form1->draw_make("in");
    return drawn_file();
}

// The x of a chainage on the drawn profile's sheet.
double sheet_x(uint16_t p, double chainage) { return model().profiles[p].sheet_x + godl_bs(p, chainage); }

// The texts of a row near x (within `reach` either side).
std::vector<placed_text> near(const std::vector<placed_text>& row, double x, double reach) {
    std::vector<placed_text> out;
    for (const placed_text& t : row)
        if (std::fabs(t.x - x) < reach) out.push_back(t);
    return out;
}

// The slope's unit in a heading or text: per cent, or per mille (0x89).

// ---------------------------------------------------------------------------
// The section and sump sheets.

const std::string& layer_of(int element) { return settings().line_defs.at(static_cast<std::size_t>(element)).layer; }

std::vector<pipe_text> pipe_texts(const std::vector<placed_text>& texts) {
    std::vector<pipe_text> out;
    for (const placed_text& x : texts) {
        const std::vector<std::string> words = split(Trim(x.text), ' ');
        if (words.size() < 2) continue;
        const std::string& d = words[words.size() - 2];
        const std::string& r = words.back();
        double v = 0;
        if (decimals_of(r) != 2 || !read_number(r, v) || pair_numbers(d).empty()) continue;
        bool plain = true;
        for (const char c : d) plain = plain && ((c >= '0' && c <= '9') || c == '/' || c == '.' || c == ',');
        if (plain) out.push_back({d, r, x.text});
    }
    return out;
}

// ---------------------------------------------------------------------------
// The network files, read as text.

inp_file read_inp(const std::string& path) {
    inp_file f;
    std::string section, pending_note;
    for (std::string line : read_lines(path)) {
        line = Trim(line);
        if (line.empty()) continue;
        if (line[0] == '[') {
            section = line;
            continue;
        }
        if (line[0] == ';') {
            if (line.size() > 1 && line[1] != '-' && !std::isalpha(static_cast<unsigned char>(line[1])))
                pending_note.clear();
            else pending_note = line.substr(1);
            continue;
        }
        std::string note;
        const std::size_t semi = line.find(';');
        if (semi != std::string::npos) {
            note = line.substr(semi + 1);
            line = Trim(line.substr(0, semi));
        }
        std::vector<std::string> words;
        for (const std::string& w : split(line, '\t'))
            if (!w.empty()) words.push_back(w);
        if (words.empty()) continue;
        if (note.empty() && section == "[CONDUITS]") note = pending_note;
        if (!note.empty()) f.notes[words[0]] = note;
        pending_note.clear();
        f.sections[section].push_back(words);
    }
    return f;
}

// The table's segment joining two named nodes, and its profile.
const table_segment* find_segment(const std::vector<table_profile>& tables, const std::string& a, const std::string& b,
                                  const table_profile** profile) {
    for (const table_profile& t : tables)
        for (const table_segment& s : t.segments)
            if ((s.from == a && s.to == b) || (s.from == b && s.to == a)) {
                if (profile) *profile = &t;
                return &s;
            }
    return nullptr;
}
// ---------------------------------------------------------------------------
// The bill, the statistics and the estimate.

// A bill line's pipe diameter word: "Rura PVC-U 200" 200, "Rura beton
// 400/600" 400/600, "Rura PE, SDR17, 160x9.5 mm" 160. Empty for a line that
// counts pieces of a given length.
std::string bill_diameter(const std::string& name) {
    if (name.rfind("Rura ", 0) != 0 || name.find("l=") != std::string::npos) return {};
    std::string last = name.substr(name.rfind(' ') + 1);
    if (last == "mm") {
        const std::string before = Trim(name.substr(0, name.size() - 3));
        last = before.substr(before.rfind(' ') + 1);
        last = last.substr(0, last.find('x'));
    }
    return pair_numbers(last).empty() ? std::string() : last;
}

// A bill line that counts bars of a pipe series: "Rura PVC, Wavin,
// 200x5.9 mm, l=3 m" gives its diameter word and the bar's length (m).
bool bill_bars(const std::string& name, std::string& diameter, double& bar) {
    const std::size_t l = name.rfind(" mm, l=");
    if (name.rfind("Rura ", 0) != 0 || l == std::string::npos) return false;
    const std::string before = name.substr(0, l);
    std::string word = before.substr(before.rfind(' ') + 1);
    word = word.substr(0, word.find('x'));
    std::string length = name.substr(l + 7);
    if (length.size() > 2 && length.substr(length.size() - 2) == " m") length.resize(length.size() - 2);
    if (pair_numbers(word).empty() || !read_number(length, bar)) return false;
    diameter = word;
    return true;
}

// An RTF document's text: its control words and groups left out, its
// escaped bytes put back.
std::string rtf_text(const std::string& rtf) {
    std::string out;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{' || c == '}' || c == '\r' || c == '\n') continue;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 1 >= rtf.size()) break;
        const char next = rtf[i + 1];
        if (next == '\'' && i + 3 < rtf.size()) {
            out += static_cast<char>(std::stoi(rtf.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else if (next == '\\' || next == '{' || next == '}') {
            out += next;
            ++i;
        } else {
            std::size_t j = i + 1;
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
            const std::string word = rtf.substr(i + 1, j - i - 1);
            while (j < rtf.size() && (rtf[j] == '-' || std::isdigit(static_cast<unsigned char>(rtf[j])))) ++j;
            if (j < rtf.size() && rtf[j] == ' ') ++j;
            if (word == "par" || word == "line" || word == "cell" || word == "row") out += '\n';
            if (word == "tab") out += '\t';
            i = j - 1;
        }
    }
    return out;
}

// The number after `label` in the text, from `from`; npos when none.
std::size_t number_after(const std::string& text, const std::string& label, std::size_t from, std::string& number) {
    const std::size_t at = text.find(label, from);
    if (at == std::string::npos) return at;
    std::size_t i = at + label.size();
    std::size_t j = i;
    while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == ',' || text[j] == '.' ||
                               text[j] == ' ' || text[j] == '\xA0' || text[j] == '-'))
        ++j;
    number = Trim(text.substr(i, j - i));
    while (!number.empty() && (number.back() == ',' || number.back() == '.')) number.pop_back();
    return j;
}

}  // namespace agreement
