// The written documents as a user receives them, for the agreement check:
// the statistics window and its bill copied to the clipboard, the node
// table exported as an HTML page and as TAB-separated text, the document
// templates' variables filled by the program's document generator, the
// printed estimate read from its RTF.
#include "support/agreement_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "forms/raport.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/cost_state.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

namespace agreement {

namespace {

// The reference dynamic_cast throws std::bad_cast unless services() is a HeadlessServices, so
// every reader here needs the headless services.
HeadlessServices& headless() { return dynamic_cast<HeadlessServices&>(services()); }

// The lines of a text, each ending at CR LF, CR or LF.
std::vector<std::string> text_lines(const std::string& text) {
    // Blank lines in the middle are kept. For example "a\r\n\nb" gives {"a", "", "b"}.
    std::vector<std::string> out;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out.push_back(line);
            line.clear();
            // After a CR, a directly following LF is skipped, so CR LF ends one line, not two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    // An unterminated last line is kept, but an empty tail is not, so a text ending in a line
    // break gets no extra empty line.
    if (!line.empty()) out.push_back(line);
    return out;
}

// A row of cells each followed by a TAB, as the tables copy and save them.
std::vector<std::string> tab_cells(const std::string& line) {
    // Only one trailing empty piece is dropped, the one after the row's final TAB. "a\t\t" thus
    // keeps its empty second cell.
    std::vector<std::string> cells = split(line, '\t');
    if (!cells.empty() && cells.back().empty()) cells.pop_back();
    return cells;
}

// Only space, TAB, CR and LF are trimmed, from both ends. An all-blank string gives an empty one.
std::string blank_trimmed(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
    return s.substr(a, b - a);
}

// The upper half of ISO 8859-2, the character set the HTML page declares,
// as Unicode: written here from the standard's table, not from the
// program's converter.
constexpr char16_t latin2_upper[96] = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD,
    0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F, 0x0165,
    0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9,
    0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A,
    0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

// Bytes below 0xA0 are their own code point; higher bytes go through the table. The result is
// written as UTF-8 in one to three bytes. For example code point 0x2D8 becomes 0xCB 0x98:
// 0xC0|(0x2D8>>6) and 0x80|(0x2D8&0x3F).
std::string latin2_to_utf8(const std::string& bytes) {
    std::string out;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        const char32_t cp = b < 0xA0 ? b : latin2_upper[b - 0xA0];
        if (cp < 0x80) out += static_cast<char>(cp);
        else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Only these five entities are undone; any other '&' is copied as is. Each text is unescaped once,
// so "&amp;lt;" gives "&lt;".
std::string html_unescaped(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            static const std::pair<const char*, char> entities[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
            bool done = false;
            for (const auto& [name, c] : entities)
                if (s.compare(i, std::string(name).size(), name) == 0) {
                    out += c;
                    // The cursor moves by the entity's length minus one, because the loop's own
                    // ++i steps past its last character.
                    i += std::string(name).size() - 1;
                    done = true;
                    break;
                }
            if (done) continue;
        }
        out += s[i];
    }
    return out;
}

// The bill lines of a copied materials page: its title row left out.
std::vector<bill_text_line> bill_lines_of(const std::vector<std::vector<std::string>>& rows) {
    std::vector<bill_text_line> out;
    // The scan starts at 1, skipping the title row. Rows that are empty, or whose name and
    // quantity cells are both empty, are skipped too, and cells a short row lacks read as empty.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string>& row = rows[r];
        if (row.empty() || (row.size() == 1 && row[0].empty())) continue;
        const auto cell = [&row](std::size_t i) { return i < row.size() ? row[i] : std::string(); };
        if (cell(0).empty() && cell(1).empty()) continue;
        out.push_back(bill_line_of_cells(cell(0), cell(1), cell(2)));
    }
    return out;
}

}  // namespace

bill_text_line bill_line_of_cells(const std::string& name, const std::string& quantity, const std::string& unit_cell,
                                  const std::string& nodes) {
    // The unit cell is split only when it contains " (" and ends in " U)", where U is
    // koszt_unit_shown(40). Otherwise unit keeps the whole cell. With "szt. (936,00 U)", open is
    // 4, so unit is "szt." and bought is "936,00".
    bill_text_line line{name, quantity, unit_cell, nodes, {}};
    // "szt. (936,00 m)": the word, then the metres in brackets.
    const std::string metres = " " + koszt_unit_shown(40) + ")";
    const std::size_t open = unit_cell.find(" (");
    if (open != std::string::npos && unit_cell.ends_with(metres)) {
        line.unit = unit_cell.substr(0, open);
        line.bought = unit_cell.substr(open + 2, unit_cell.size() - open - 2 - metres.size());
    }
    return line;
}

// Commas become points, and spaces and the byte 0xA0 are dropped, so "1 234,50" becomes "1234.50".
std::string with_point(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c == ',') out += '.';
        else if (c != ' ' && c != '\xA0') out += c;
    return out;
}

// ---------------------------------------------------------------------------
// The statistics window.

statistics_window read_statistics_window() {
    statistics_window out;
    HeadlessServices& ui = headless();
    // The test's clipboard is saved here and put back at the end, so reading the window leaves it
    // unchanged.
    const std::optional<std::string> clipboard = ui.clipboard;
    const auto copied = [&ui](Ttraport& f) {
        // The clipboard is emptied before each copy, so a copy that writes nothing gives no rows
        // instead of the previous copy's rows.
        ui.clipboard = std::string();
        user::click(f.sb_CopyToClipboard);
        std::vector<std::vector<std::string>> rows;
        for (const std::string& line : text_lines(ui.clipboard.value_or(std::string())))
            rows.push_back(tab_cells(line));
        return rows;
    };
    const int profiles = static_cast<int>(model().profiles.size());
    // The handler is registered before the tool button is clicked below and runs while the window
    // is open modally. `opened` records whether it ran at all.
    ui.on_modal("Ttraport", [&](TForm&) {
        Ttraport& f = *traport;
        out.opened = true;
        out.profiles.resize(static_cast<std::size_t>(profiles));
        // List entries past the model's profile count are read as the whole project (`all`).
        const int entries = f.lb_ProfileList->Items().Count();
        for (int i = 0; i < entries; ++i) {
            statistics_copy copy;
            copy.read = true;
            user::choose(f.lb_ProfileList, i);
            user::choose_page(f.PageControl1, f.ts_Stat->PageIndex());
            // Each statistics row gives its third cell, or an empty value when the row is shorter.
            for (const std::vector<std::string>& row : copied(f)) copy.values.push_back(row.size() > 2 ? row[2] : "");
            user::choose_page(f.PageControl1, f.ts_Materials->PageIndex());
            const bool all = i >= profiles;
            // For the project entry, each network type from item 1 on gets its own bill. Item 0 is
            // chosen again afterwards, so the bill copied next is taken with item 0, as for the
            // other entries.
            if (all && f.cb_NetworkType->Enabled()) {
                user::choose(f.cb_NetworkType, 0);
                for (int k = 1; k < f.cb_NetworkType->Items().Count(); ++k) {
                    user::choose(f.cb_NetworkType, k);
                    out.networks.emplace_back(f.cb_NetworkType->Items()[k], bill_lines_of(copied(f)));
                }
                user::choose(f.cb_NetworkType, 0);
            }
            copy.bill = bill_lines_of(copied(f));
            if (all) out.project = copy;
            else out.profiles[static_cast<std::size_t>(i)] = copy;
        }
        // A project of one profile has no entry of every profile: the
        // profile's is the project's where it is drawn.
        if (profiles == 1 && entries == 1 && model().profiles[0].rysuj) out.project = out.profiles[0];
        // OK closes the modal window, which hands control back to the click that opened it.
        user::click(f.b_OK);
    });
    user::click(Form1->SpeedButton9);
    ui.clipboard = clipboard;
    if (!out.opened) ADD_FAILURE() << "the statistics window did not open from its tool button";
    return out;
}

// ---------------------------------------------------------------------------
// The node table's files.

text_table read_html_table(const std::string& path) {
    const std::string html = read_file(path);
    text_table out;
    // Each <tr> is read up to its </tr>, or to the end of the text when there is none. The next
    // search starts from that end.
    for (std::size_t at = html.find("<tr>"); at != std::string::npos; at = html.find("<tr>", at)) {
        const std::size_t end = std::min(html.find("</tr>", at), html.size());
        std::vector<std::string> row;
        std::size_t c = at;
        for (;;) {
            // The nearer of "<td" and "<th" opens the next cell. Cells found past the row's end
            // stop the row.
            const std::size_t td = html.find("<td", c), th = html.find("<th", c);
            const std::size_t open = std::min(td, th);
            if (open == std::string::npos || open >= end) break;
            const bool head = open == th;
            const std::size_t gt = html.find('>', open);
            const std::size_t close = html.find(head ? "</th>" : "</td>", gt);
            if (gt == std::string::npos || close == std::string::npos) break;
            // For example "<td><b>A&amp;B</b></td>" gives "A&B". The cell text is trimmed after
            // tags are removed, then unescaped, then decoded, so the entity characters are plain
            // ASCII when the decoding runs.
            std::string inner = html.substr(gt + 1, close - gt - 1);
            // The cell's style tags (bold, italic...) are no part of its text.
            std::string text;
            for (std::size_t i = 0; i < inner.size(); ++i) {
                if (inner[i] == '<') {
                    const std::size_t tag_end = inner.find('>', i);
                    // A tag with no closing '>' ends the cell's text there.
                    if (tag_end == std::string::npos) break;
                    i = tag_end;
                    continue;
                }
                text += inner[i];
            }
            row.push_back(latin2_to_utf8(html_unescaped(blank_trimmed(text))));
            // 5 is the length of both "</td>" and "</th>".
            c = close + 5;
        }
        out.push_back(row);
        at = end;
    }
    return out;
}

text_table read_csv_table(const std::string& path, char separator) {
    std::string bytes = read_file(path);
    // A missing mark is reported as a failure, but the file is still parsed.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    else ADD_FAILURE() << path << ": the CSV file has no UTF-8 byte-order mark";
    text_table out;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false, ended = true;
    // For example `a;"b;""c"""` followed by CR LF, with ';' as separator, gives {"a", `b;"c"`}.
    // Inside quotes the separator is kept and "" gives one quote.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (quoted) {
            if (c != '"') field += c;
            else if (i + 1 < bytes.size() && bytes[i + 1] == '"') field += bytes[++i];
            else quoted = false;
        } else if (c == '"' && field.empty()) {
            quoted = true;
            ended = false;
        } else if (c == separator) {
            row.push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            row.push_back(field);
            out.push_back(row);
            row.clear();
            field.clear();
            ++i;
            ended = true;
            continue;
        } else {
            field += c;
        }
        ended = false;
    }
    if (quoted) ADD_FAILURE() << path << ": a quoted field of the CSV file is not closed";
    // `ended` is false when text follows the last CR LF. That last row is then kept, and a file
    // ending in CR LF gets no extra empty row.
    if (!ended) {
        row.push_back(field);
        out.push_back(row);
    }
    return out;
}

text_table read_tab_table(const std::string& path) {
    text_table out;
    for (const std::string& line : text_lines(read_file(path))) {
        std::vector<std::string> row;
        // Each cell is passed through u8 before it is stored.
        for (const std::string& cell : tab_cells(line)) row.push_back(u8(cell));
        out.push_back(row);
    }
    return out;
}

// ---------------------------------------------------------------------------
// The document templates' variables.

const std::vector<std::string>& project_template_variables() {
    // Both lists are built once, on first call. read_template_values writes these names into its
    // template and reads each value back by name.
    static const std::vector<std::string> names = {
        "stat_aobjetosc_wykopow",
        "stat_aobjetosc_obsypki",
        "stat_aobjetosc_podsypki",
        "stat_aobjetosc_nasypow",
        "stat_aobjetosc_wymiany",
        "stat_apowierzchnia_darni",
        "stat_apowierzchnia_scian",
        "stat_apowierzchnia_uzbrojenia",
        "stat_azaglebienie_maks",
        "stat_azaglebienie_min",
        "stat_aspadek_maks",
        "stat_aspadek_min",
        "stat_adlugosc",
        "stat_ailosc_odcinkow",
        "stat_aodcinek_maks",
        "stat_ailosc_kolizji",
        "stat_ailosc_pompowni",
        "stat_aobjetosc_zasypki",
        "stat_adlugosc_proby_szczelnosci",
        "stat_aobjetosc_wykopu_pod_osadniki",
        "o_drenaz_ilosc_nitek",
        "o_drenaz_dlugosc_nitki",
        "o_drenaz_ilosc_poletek",
        "o_drenaz_dlugosc",
        "o_drenaz_objetosc_zwiru",
        "o_drenaz_objetosc_piasku",
        "o_geowloknina_dlugosc",
        "o_objetosc_osadnikow",
        "o_osadnik",
    };
    return names;
}

const std::vector<std::string>& profile_template_variables() {
    static const std::vector<std::string> names = {
        "stat_objetosc_wykopow", "stat_objetosc_obsypki",   "stat_objetosc_podsypki",  "stat_objetosc_nasypow",
        "stat_objetosc_wymiany", "stat_powierzchnia_darni", "stat_powierzchnia_scian", "stat_powierzchnia_uzbrojenia",
        "stat_zaglebienie_maks", "stat_zaglebienie_min",    "stat_spadek_maks",        "stat_spadek_min",
        "stat_dlugosc",          "stat_ilosc_odcinkow",     "stat_odcinek_maks",
    };
    return names;
}

namespace {

// The CR LF line endings match those of the body lines. filled expects the document at
// agreement_values.txt, the same base name as FILE_NAME, so the two must change together.
const char* const header =
    "<HEADER>\r\n<TITLE>agreement</TITLE>\r\n<VER>1.0</VER>\r\n<TYPE>txt</TYPE>\r\n"
    "<FILE_NAME>agreement_values</FILE_NAME>\r\n</HEADER>\r\n";

std::string variable_lines(const std::vector<std::string>& names) {
    std::string out;
    // For example "stat_adlugosc" gives "S\tstat_adlugosc\t@_stat_adlugosc". After filling, cell 1
    // is the name and cell 2 its value.
    for (const std::string& n : names) out += "S\t" + n + "\t@_" + n + "\r\n";
    return out;
}

// Fills a template and gives the lines of the document it writes.
std::vector<std::vector<std::string>> filled(const std::string& body) {
    const std::string path = folders().config_folder + "agreement_values.wzr";
    const std::string output = folders().config_folder + "agreement_values.txt";
    write_file(path, header + body);
    // Any earlier document is deleted first, so a stale file cannot pass for this run's output.
    DeleteFile(output);
    tskojarzone->wypelnij_wzorzec(path, false);
    std::vector<std::vector<std::string>> rows;
    if (!FileExists(output)) {
        // On this path the template file is left in place.
        ADD_FAILURE() << "the value template wrote no document";
        return rows;
    }
    for (const std::string& line : text_lines(read_file(output)))
        if (line.size() > 1 && line[1] == '\t') rows.push_back(split(line, '\t'));
    DeleteFile(path);
    DeleteFile(output);
    return rows;
}

std::string field(const std::vector<std::string>& row, std::size_t i) { return i < row.size() ? row[i] : ""; }

}  // namespace

template_values read_template_values() {
    template_values out;
    model_state& m = model();
    const std::size_t n = m.profiles.size();
    // Each per-profile list is sized to the model's profile count, so its index is the profile's.
    // Crossing counts start at 0.
    out.profiles.resize(n);
    out.nodes.resize(n);
    out.profile_bills.resize(n);
    out.casings.resize(n);
    out.crossings.assign(n, 0);
    // The bill of the whole project, not of a network type the statistics
    // window was left at.
    if (traport && traport->cb_NetworkType->Items().Count() > 0) traport->cb_NetworkType->SetItemIndex(0);
    const std::string body =
        "<_profs>\r\nP\t@_nazwa_profilu\t@_dlugosc_profilu\r\n"
        "<_dan>N\t@_td_wezel\t@_td_odleglosc\t@_td_rzedna_terenu\t@_td_rzedna_rury\t@_td_zaglebienie\t"
        "@_td_dlugosc\t@_td_spadek\t@_td_srednica\t@_td_szerokosc\t@_td_przeplyw_z_odc_jako_wezel\t"
        "@_td_przeplyw_caly_jako_wezel\t@_td_material\t@_td_obiekt\tE</dan>\r\n"
        "<_mat>M\t@_tm_nazwa\t@_tm_ilosc\t@_tm_jednostka\t@_tm_wezel\tE</mat>\r\n"
        "</profs>\r\n"
        "<_amat>A\t@_tm_anazwa\t@_tm_ailosc\t@_tm_ajednostka\t@_tm_awezel\tE</amat>\r\n" +
        variable_lines(project_template_variables());
    // The counter stays at -1 until the first P row. N and M rows before any P, or past the n-th
    // profile, are dropped.
    int profile = -1;
    for (const std::vector<std::string>& row : filled(body)) {
        // Every kept row had a TAB as its second character, so row[0] is a single character, the
        // kind.
        const char kind = row[0][0];
        if (kind == 'P') {
            ++profile;
            out.profile_names.push_back(field(row, 1));
            out.profile_lengths.push_back(field(row, 2));
        } else if (kind == 'N' && profile >= 0 && profile < static_cast<int>(n)) {
            // Cells after the kind are kept, at most tn_count of them.
            out.nodes[static_cast<std::size_t>(profile)].emplace_back(
                row.begin() + 1, row.begin() + std::min<std::size_t>(row.size(), tn_count + 1));
        } else if (kind == 'M' && profile >= 0 && profile < static_cast<int>(n)) {
            out.profile_bills[static_cast<std::size_t>(profile)].push_back(
                bill_line_of_cells(field(row, 1), field(row, 2), field(row, 3), field(row, 4)));
        } else if (kind == 'A') {
            out.bill.push_back(bill_line_of_cells(field(row, 1), field(row, 2), field(row, 3), field(row, 4)));
        } else if (kind == 'S') {
            out.project[field(row, 1)] = field(row, 2);
        }
    }
    // Each profile made current, as a document of one profile is made: its
    // statistics, its casing pipes and its crossings.
    const uint16_t shown = m.current_profile;
    const std::string profile_body =
        "<_osl>O\t@_to_srednica\t@_to_dlugosc\t@_to_material\t@_to_typ\tE</osl>\r\n"
        "<_kol>K\t@_tk_odleglosc_od_pocz\t@_tk_medium\tE</kol>\r\n" +
        variable_lines(profile_template_variables());
    for (std::size_t p = 0; p < n; ++p) {
        // Choosing the tab makes profile p current; the profile template then fills from it.
        user::choose_tab(Form1->tab_profile, static_cast<int>(p));
        for (const std::vector<std::string>& row : filled(profile_body)) {
            const char kind = row[0][0];
            // A block over an empty list at the top of a template is
            // written once with its variables empty: no entry.
            if ((kind == 'O' || kind == 'K') &&
                std::all_of(row.begin() + 1, row.end() - 1, [](const std::string& f) { return Trim(f).empty(); }))
                continue;
            if (kind == 'O') out.casings[p].push_back({field(row, 1), field(row, 2), field(row, 3), field(row, 4)});
            else if (kind == 'K') ++out.crossings[p];
            else if (kind == 'S') out.profiles[p][field(row, 1)] = field(row, 2);
        }
    }
    user::choose_tab(Form1->tab_profile, shown);
    return out;
}

// ---------------------------------------------------------------------------
// The printed estimate.

namespace {

// rfind with position 0 can only match at the start.
bool starts(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The text between `label` and the next `until` (or the end), blanks
// trimmed; empty when the label is not there.
std::string between(const std::string& line, const std::string& label, const std::string& until) {
    // between("VAT 23 %", "VAT ", " %") gives "23": `from` is 4 and `to` is 6. With an empty
    // `until` the text runs to the end of the line.
    const std::size_t at = line.find(label);
    if (at == std::string::npos) return {};
    const std::size_t from = at + label.size();
    const std::size_t to = until.empty() ? std::string::npos : line.find(until, from);
    return blank_trimmed(line.substr(from, to == std::string::npos ? std::string::npos : to - from));
}

// "1.2. KNR ..." : the element and position numbers.
bool position_title(const std::string& line, int& element, int& position) {
    // "1.2. KNR" gives element 1 and position 2. Each number must be digits followed by '.', and a
    // blank must follow the second, so "1.2 KNR" is refused.
    std::size_t i = 0;
    const auto number = [&](int& out) {
        const std::size_t from = i;
        while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
        if (i == from || i >= line.size() || line[i] != '.') return false;
        out = std::stoi(line.substr(from, i - from));
        ++i;
        return true;
    };
    return number(element) && number(position) && i < line.size() && line[i] == ' ';
}

}  // namespace

printed_estimate read_printed_estimate(const std::string& rtf_path) {
    printed_estimate out;
    // A missing file gives `read` false with every field empty.
    if (!FileExists(rtf_path)) return out;
    out.read = true;
    out.text = rtf_text(read_file(rtf_path));
    const std::vector<std::string> lines = text_lines(out.text);
    printed_estimate_part* part = nullptr;
    const std::string quantity_label = "ilość: "_cp;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = blank_trimmed(lines[i]);
        int element = 0, position = 0;
        // The first line follows the font table's name.
        if (line.find("KOSZTORYS nr ") != std::string::npos) {
            // Each "KOSZTORYS nr " line opens a new part, and the lines after it fill that part.
            // Before the first part only the overall totals are read.
            out.estimates.emplace_back();
            part = &out.estimates.back();
            std::string number;
            number_after(line, "KOSZTORYS nr ", 0, number);
            double v = 0;
            // When the number cannot be read, the part's number keeps its default.
            if (read_number(number, v)) part->number = static_cast<int>(v);
        } else if (part && starts(line, "Stawka robocizny")) {
            part->vat_rate = between(line, "VAT ", " %");
        } else if (part && position_title(line, element, position) && i + 1 < lines.size() &&
                   starts(blank_trimmed(lines[i + 1]), quantity_label)) {
            printed_position p;
            p.element = element;
            p.position = position;
            p.title = line.substr(line.find(' ') + 1);
            const std::string q = blank_trimmed(lines[i + 1]);
            const std::string amount = between(q, quantity_label, ", cena jedn.:");
            // For example "12,5 m3" gives quantity "12,5" and unit "m3". Without a blank the unit
            // is empty.
            const std::size_t blank = amount.find(' ');
            p.quantity = amount.substr(0, blank);
            p.unit = blank == std::string::npos ? std::string() : blank_trimmed(amount.substr(blank + 1));
            p.price = between(q, "cena jedn.: ", " zł"_cp);
            p.value = between(q, "wartość netto: "_cp, " zł"_cp);
            part->positions.push_back(p);
            ++i;
            continue;
        } else if (part && starts(line, "Razem element ")) {
            std::string number;
            number_after(line, "Razem element ", 0, number);
            double v = 0;
            // Element totals are keyed by the element number read from the line.
            if (read_number(number, v)) part->element_totals[static_cast<int>(v)] = between(line, "netto: ", " zł"_cp);
        } else if (part && starts(line, "Razem kosztorys nr ")) {
            part->net = between(line, "netto: ", " zł"_cp);
            part->vat = between(line, "VAT: ", " zł"_cp);
            part->gross = between(line, "brutto: ", " zł"_cp);
        } else if (starts(line, "Ogółem netto: "_cp)) {
            out.net = between(line, "Ogółem netto: "_cp, " zł"_cp);
        } else if (starts(line, "Ogółem VAT: "_cp)) {
            out.vat = between(line, "Ogółem VAT: "_cp, " zł"_cp);
        } else if (starts(line, "Ogółem brutto: "_cp)) {
            out.gross = between(line, "Ogółem brutto: "_cp, " zł"_cp);
        }
        // Every line not taken as a position pair, totals and headings included, is added here.
        out.outside_positions += line + "\n";
    }
    return out;
}

}  // namespace agreement
