// The agreement check of the node-table documents a user makes from the
// shipped templates (Narzędzia > Dokumenty: the node table as text, HTML
// and RTF, in the language in use): every row of every profile, the last
// node's included, each cell as the node table shows it; and the table's
// last row, which begins no segment, shows no length and no slope.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/columns.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/agreement_parts.h"

namespace agreement {

namespace {

// The columns the shipped templates give, in order (the RTF document the
// first eight).
constexpr column_kind document_columns[] = {column_kind::wez, column_kind::odl,   column_kind::ter,  column_kind::dno,
                                            column_kind::zag, column_kind::dlug,  column_kind::spad, column_kind::fi,
                                            column_kind::mat, column_kind::obiekt};

// One profile of a document: its name and its rows of cells (Windows-1250).
struct document_profile {
    std::string name;
    std::vector<std::vector<std::string>> rows;
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out.push_back(line);
            line.clear();
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += text[i];
        }
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

// The text and RTF documents: after each profile's line ("Profil: K"), its
// heading and units, then a row a line, each cell after a TAB, up to the
// first empty line after the rows.
std::vector<document_profile> read_lined(const std::string& text, const std::string& profile_word) {
    std::vector<document_profile> out;
    const std::vector<std::string> lines = lines_of(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(profile_word, 0) != 0) continue;
        document_profile p;
        p.name = Trim(lines[i].substr(profile_word.size()));
        std::size_t j = i + 3;  // past the heading and the units
        while (j < lines.size() && Trim(lines[j]).empty()) ++j;
        for (; j < lines.size() && !Trim(lines[j]).empty() && lines[j].rfind(profile_word, 0) != 0; ++j) {
            std::vector<std::string> cells = split(lines[j], '\t');
            for (std::string& c : cells) c = Trim(c);
            p.rows.push_back(cells);
        }
        out.push_back(p);
        i = j - 1;
    }
    return out;
}

std::string unescaped(std::string s) {
    for (const auto& [entity, c] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&quot;", "\""},
                                    std::pair{"&#39;", "'"}, std::pair{"&amp;", "&"}})
        s = replace_all(entity, c, s);
    return s;
}

// The HTML document: each profile's heading ("<h2>Profil: K</h2>") and the
// cells of its table's rows of "<td>".
std::vector<document_profile> read_html(const std::string& html, const std::string& profile_word) {
    std::vector<document_profile> out;
    const std::string open = "<h2>" + profile_word;
    for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
        document_profile p;
        const std::size_t name_end = html.find("</h2>", at);
        p.name = Trim(html.substr(at + open.size(), name_end - at - open.size()));
        const std::size_t end = std::min(html.find(open, at + 1), html.find("</table>", at));
        for (std::size_t row = html.find("<tr><td", at); row != std::string::npos && row < end;
             row = html.find("<tr><td", row + 1)) {
            std::vector<std::string> cells;
            const std::size_t row_end = html.find("</tr>", row);
            for (std::size_t c = html.find("<td>", row); c != std::string::npos && c < row_end;
                 c = html.find("<td>", c + 1)) {
                const std::size_t close = html.find("</td>", c);
                cells.push_back(unescaped(Trim(html.substr(c + 4, close - c - 4))));
            }
            p.rows.push_back(cells);
        }
        out.push_back(p);
    }
    return out;
}

}  // namespace

void compare_node_table_documents(const std::vector<table_profile>& tables) {
    model_state& m = model();
    const bool english = settings().language == "english";
    const std::string profile_word = english ? "Profile: " : "Profil: ";
    const std::string base = english ? "node_table" : "tabela_wezlow";
    const std::string templates = folders().config_folder + "templates/";
    // What the table shows at each node, by the documents' columns.
    std::vector<std::vector<std::vector<std::string>>> shown(tables.size());
    for (std::size_t p = 0; p < tables.size(); ++p) {
        user::choose_tab(Form1->tab_profile, static_cast<int>(p));
        for (std::size_t i = 0; i < tables[p].nodes.size(); ++i) {
            std::vector<std::string> row;
            for (const column_kind k : document_columns) row.push_back(table_cell(k, static_cast<int>(i)));
            shown[p].push_back(row);
        }
        // The last node begins no segment: the table shows no slope there,
        // and a length of none (empty or 0); but a length typed in its row
        // is the segment to the node the user adds next, shown with its
        // slope (a split, a reversal or a deletion leaves none behind).
        if (tables[p].nodes.size() < 2 || m.profiles[p].nodes.back().dlug != 0) continue;
        const std::string& last = tables[p].nodes.back();
        for (const column_kind k : {column_kind::dlug, column_kind::spad}) {
            const std::string cell = shown[p].back()[k == column_kind::dlug ? 5 : 6];
            count_compared("project's segments", "table");
            double v = 0;
            const bool none = cell.empty() || (k == column_kind::dlug && read_number(cell, v) && v == 0);
            if (!none)
                disagree(m.column_titles[static_cast<std::size_t>(index_of(k))] + " at the last node " + last + " of " +
                             tables[p].name,
                         "project's segments", "(no segment after it)", "table", cell);
        }
    }
    user::choose_tab(Form1->tab_profile, m.current_profile);
    // The three documents, each read: by profile, its name and rows.
    struct document {
        const char* name;
        const char* suffix;
        const char* output;
    };
    std::vector<std::pair<std::string, std::vector<document_profile>>> documents;
    for (const document& d :
         {document{"node table (text)", ".wzr", ".txt"}, document{"node table (HTML)", "_html.wzr", ".htm"},
          document{"node table (RTF)", "_rtf.wzr", ".rtf"}}) {
        const std::string path = templates + base + d.suffix, output = folders().config_folder + base + d.output;
        if (!FileExists(path)) continue;
        DeleteFile(output);
        tskojarzone->wypelnij_wzorzec(path, false);
        if (!FileExists(output)) {
            ADD_FAILURE() << "the template " << base + d.suffix << " wrote no document";
            continue;
        }
        const std::string text = read_file(output);
        documents.emplace_back(std::string("templates: ") + d.name,
                               std::string(d.output) == ".htm"   ? read_html(text, profile_word)
                               : std::string(d.output) == ".rtf" ? read_lined(rtf_text(text), profile_word)
                                                                 : read_lined(text, profile_word));
        DeleteFile(output);
    }
    if (documents.empty()) return;
    for (std::size_t p = 0; p < tables.size(); ++p) {
        const std::string of = " of " + tables[p].name;
        for (const auto& [place, read] : documents) {
            count_compared("table", place);
            if (p >= read.size()) {
                disagree("profile" + of, "table", tables[p].name, place, "(none)");
                continue;
            }
            if (read[p].name != tables[p].name)
                disagree("name of profile " + std::to_string(p + 1), "table", tables[p].name, place, read[p].name);
            if (read[p].rows.size() != shown[p].size())
                disagree("rows" + of, "table", std::to_string(shown[p].size()) + " nodes", place,
                         std::to_string(read[p].rows.size()) + " rows");
        }
        // Each cell: the documents that print it print the same; that, as
        // the table shows it (told once for the documents alike).
        for (std::size_t i = 0; i < shown[p].size(); ++i)
            for (std::size_t c = 0; c < shown[p][i].size(); ++c) {
                const column_kind k = document_columns[c];
                const std::string what = m.column_titles[static_cast<std::size_t>(index_of(k))] + " at node " +
                                         (tables[p].nodes[i].empty() ? std::to_string(i + 1) : tables[p].nodes[i]) +
                                         of + (i + 1 == shown[p].size() ? " (its last)" : "");
                std::map<std::string, std::string> printed_by;  // text -> the documents that print it
                for (const auto& [place, read] : documents) {
                    if (p >= read.size() || i >= read[p].rows.size() || c >= read[p].rows[i].size()) continue;
                    const std::string& cell = read[p].rows[i][c];
                    std::string& names = printed_by[cell];
                    names += (names.empty() ? "templates: " : ", ") + place.substr(std::string("templates: ").size());
                }
                for (const auto& [cell, names] : printed_by) {
                    count_compared("table", names);
                    if (cell != shown[p][i][c])
                        disagree(what, "table", shown[p][i][c].empty() ? std::string("(empty)") : shown[p][i][c], names,
                                 cell.empty() ? std::string("(empty)") : cell);
                }
            }
    }
}

}  // namespace agreement
