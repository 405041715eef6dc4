// The agreement check of the network files: SWMM and EPANET against the
// node table and the side panel.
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

// A diameter of a network file (mm) is the bore of the table's pipe: of a
// pipe in a pipe the carrier, the smaller; a plastic pipe's bore is its
// outer diameter less two walls (a wall is at most an eighth of it).
void compare_bore(const std::string& link, const table_segment& s, const std::string& where, const std::string& text,
                  double bore, const std::map<std::string, std::string>& notes) {
    const std::vector<double> d = pair_numbers(s.diameter);
    if (d.empty()) return;
    const double carrier = *std::min_element(d.begin(), d.end());
    if (bore > carrier + 0.5 || bore < 0.75 * carrier - 0.5)
        disagree("diameter " + link, "table", s.diameter, where, text);
    if (d.size() > 1) {
        const auto it = notes.find(link);
        const std::string note = it == notes.end() ? std::string() : it->second;
        bool named = true;
        for (const double v : d) named = named && note.find(fixed(0, v)) != std::string::npos;
        if (!named)
            disagree("diameter pair " + link, "table", s.diameter, where,
                     text + (note.empty() ? std::string(" (no pipe named)") : " ;" + note));
    }
}

void compare_swmm(const std::string& path, const std::vector<table_profile>& tables) {
    const inp_file f = read_inp(path);
    const std::string where = "SWMM";
    // The own flows (m3/s) by node, and the links by their upstream node.
    std::map<std::string, double> own;
    std::map<std::string, std::string> own_text;
    for (const auto& row : f.sections.count("[DWF]") ? f.sections.at("[DWF]") : std::vector<std::vector<std::string>>{})
        if (row.size() >= 3 && read_number(row[2], own[row[0]])) own_text[row[0]] = row[2];
    std::multimap<std::string, std::string> into;  // node -> nodes flowing into it
    for (const char* links : {"[CONDUITS]", "[PUMPS]", "[ORIFICES]", "[WEIRS]"})
        if (f.sections.count(links))
            for (const auto& row : f.sections.at(links))
                if (row.size() >= 3) into.emplace(row[2], row[1]);
    const auto upstream_sum = [&](const std::string& node) {
        std::set<std::string> seen;
        std::vector<std::string> stack{node};
        double sum = 0;
        while (!stack.empty()) {
            const std::string n = stack.back();
            stack.pop_back();
            if (!seen.insert(n).second) continue;
            if (own.count(n)) sum += own.at(n);
            const auto range = into.equal_range(n);
            for (auto it = range.first; it != range.second; ++it) stack.push_back(it->second);
        }
        return std::make_pair(sum, seen.size());
    };
    // The junctions' elevations.
    std::map<std::string, std::string> elevation;
    for (const char* nodes : {"[JUNCTIONS]", "[OUTFALLS]", "[STORAGE]"})
        if (f.sections.count(nodes))
            for (const auto& row : f.sections.at(nodes))
                if (row.size() >= 2) elevation[row[0]] = row[1];
    std::map<std::string, std::string> geom;
    if (f.sections.count("[XSECTIONS]"))
        for (const auto& row : f.sections.at("[XSECTIONS]"))
            if (row.size() >= 3) geom[row[0]] = row[2];
    if (!f.sections.count("[CONDUITS]")) return;
    for (const auto& row : f.sections.at("[CONDUITS]")) {
        if (row.size() < 8) continue;
        const std::string& link = row[0];
        const table_profile* t = nullptr;
        const table_segment* s = find_segment(tables, row[1], row[2], &t);
        if (!s) {
            disagree("conduit " + link, "table", "(no segment joins " + row[1] + " and " + row[2] + ")", where, link);
            continue;
        }
        double a = 0, b = 0;
        if (read_number(s->length, a) && read_number(row[3], b))
            agree("length " + link, "table", {a, s->length}, where, {b, row[3]}, half_coarser(s->length, row[3]));
        if (geom.count(link) && read_number(geom.at(link), b))
            compare_bore(link, *s, where, geom.at(link), b * 1000, f.notes);
        // The invert at the upstream end: the junction's elevation and the
        // conduit's offset, where the pipe is one pipe.
        const std::size_t i = static_cast<std::size_t>(s->node);
        const bool from_first = t->nodes[i] == row[1];
        const std::vector<double> at_from = pair_numbers(t->invert[from_first ? i : i + 1]);
        double elev = 0, offset = 0;
        if (pair_numbers(s->diameter).size() == 1 && !at_from.empty() && elevation.count(row[1]) &&
            read_number(elevation.at(row[1]), elev) && read_number(row[5], offset)) {
            const double table_invert = from_first ? at_from.back() : at_from.front();
            agree("invert " + row[1] + " of " + link, "table", {table_invert, t->invert[from_first ? i : i + 1]}, where,
                  {elev + offset, elevation.at(row[1]) + " + " + row[5]}, 0.0101);
        }
        // The flow in it: the panel's sum at its upstream node, and the own
        // flows of the nodes above it in the same file.
        double q0 = 0;
        if (!read_number(row[7], q0)) continue;
        const std::size_t from_index = from_first ? i : i + 1;
        const double panel = t->summed_flow[from_index];
        agree("flow in " + link, "side panel", {panel / 3600, fixed(3, panel) + " m3/h"}, where + " Q0",
              {q0, row[7] + " m3/s"}, 0.5e-6 + 1e-9);
        const auto [sum, count] = upstream_sum(row[1]);
        agree("flow in " + link, where + " Q0", {q0, row[7] + " m3/s"}, where + " inflows above it",
              {sum, fixed(6, sum) + " m3/s"}, 0.5e-6 * static_cast<double>(count + 1));
    }
    // Each own flow as the panel shows it.
    for (const table_profile& t : tables)
        for (std::size_t i = 0; i < t.nodes.size(); ++i)
            if (own.count(t.nodes[i]) && t.flow[i] != 0) {
                // A node of two profiles has its flows summed into one inflow.
                double total = 0;
                for (const table_profile& u : tables)
                    for (std::size_t j = 0; j < u.nodes.size(); ++j)
                        if (u.nodes[j] == t.nodes[i] && u.network == t.network && u.drawn) total += u.flow[j];
                agree("own flow " + t.nodes[i], "table", {total / 3600, fixed(3, total) + " m3/h"}, where,
                      {own.at(t.nodes[i]), own_text.at(t.nodes[i]) + " m3/s"}, 0.5e-6 + 1e-9);
            }
}

void compare_epanet(const std::string& path, const std::vector<table_profile>& tables) {
    const inp_file f = read_inp(path);
    const std::string where = "EPANET";
    if (f.sections.count("[PIPES]"))
        for (const auto& row : f.sections.at("[PIPES]")) {
            if (row.size() < 5) continue;
            const table_segment* s = find_segment(tables, row[1], row[2]);
            if (!s) {
                disagree("pipe " + row[0], "table", "(no segment joins " + row[1] + " and " + row[2] + ")", where,
                         row[0]);
                continue;
            }
            double a = 0, b = 0;
            if (read_number(s->length, a) && read_number(row[3], b))
                agree("length " + row[0], "table", {a, s->length}, where, {b, row[3]}, half_coarser(s->length, row[3]));
            if (read_number(row[4], b)) compare_bore(row[0], *s, where, row[4], b, f.notes);
        }
    // A junction's elevation is its terrain, its demand the water taken there.
    if (f.sections.count("[JUNCTIONS]"))
        for (const auto& row : f.sections.at("[JUNCTIONS]")) {
            if (row.size() < 3) continue;
            double demand = 0, elev = 0;
            bool compared = false;
            for (const table_profile& t : tables) {
                if (compared || !t.drawn) continue;
                for (std::size_t i = 0; i < t.nodes.size() && !compared; ++i) {
                    if (t.nodes[i] != row[0]) continue;
                    compared = true;
                    double taken = 0;
                    for (const table_profile& u : tables)
                        for (std::size_t j = 0; j < u.nodes.size(); ++j)
                            if (u.nodes[j] == row[0] && u.network == t.network && u.drawn) taken += u.flow[j];
                    if (read_number(row[2], demand))
                        agree("water taken at " + row[0], "table", {taken, fixed(3, taken) + " m3/h"}, where,
                              {demand, row[2] + " m3/h"}, half_coarser("0.000", row[2]));
                    const std::vector<double> ter = pair_numbers(t.terrain[i]);
                    if (!ter.empty() && read_number(row[1], elev))
                        agree("terrain " + row[0], "table", {ter.front(), t.terrain[i]}, where, {elev, row[1]},
                              half_coarser(t.terrain[i], row[1]));
                }
            }
        }
}

}  // namespace agreement
