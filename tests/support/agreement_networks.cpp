// The agreement check of the network files: SWMM and EPANET against the
// node table, the side panel and the pipe series, both ways: every segment
// and node of the included profiles of the types a file takes is in the
// file, and every link and node of the file is the project's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "editors/object_files.h"
#include "halvoren_build_paths.h"
#include "model/names.h"
#include "model/objects.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/tanks.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/agreement_parts.h"

namespace agreement {

namespace {

using rows = std::vector<std::vector<std::string>>;

const rows& section_of(const inp_file& f, const char* name) {
    static const rows none;
    const auto it = f.sections.find(name);
    return it == f.sections.end() ? none : it->second;
}

// The pipe series the program ships, read once.
const std::vector<mat_rura_typosz>& shipped_series() {
    static const std::vector<mat_rura_typosz> series = [] {
        std::vector<mat_rura_typosz> out;
        const std::string folder = std::string(HALVOREN_SOURCE_DIR) + "/resources/objects/rury";
        for (const std::string& name : {"beton_kanalizacyjne.hlo", "pe100_sdr11.hlo", "pe100_sdr17.hlo",
                                        "pvc_u_sn8.hlo", "zeliwo_sferoidalne.hlo"})
            out.push_back(read_object_series(path_join(folder, name)));
        return out;
    }();
    return series;
}

// A material's letters and digits, capitals: "PVC-U" and "pvc u" are "PVCU".
std::string material_key(const std::string& material) {
    std::string out;
    for (const char c : material)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The wall a series gives a diameter (mm); 0 when it lists no such size or
// gives no wall that reads as a number.
double wall_of(const mat_rura_typosz& s, double diameter) {
    for (std::size_t r = 0; r < s.diameter.size() && r < s.thickness.size(); ++r) {
        double d = 0, wall = 0;
        if (read_number(s.diameter[r], d) && d == diameter && read_number(s.thickness[r], wall) && wall > 0)
            return wall;
    }
    return 0;
}

// The roughness the EPANET export gives a pipe no series gives one (mm).
constexpr double unsaid_roughness = 0.1;

// A series' roughness (mm), the unsaid one when it gives none.
double roughness_of(const mat_rura_typosz& s) {
    double k = 0;
    return read_number(s.roughness, k) && k >= 0 ? k : unsaid_roughness;
}

struct expected_pipe {
    double bore = 0;  // mm
    double roughness = unsaid_roughness;
    std::string source;
};

// The bore a network file gives a segment's pipe (mm), its roughness and
// where both come from: the carrier of a pipe in a pipe; the pipe series
// the node has, where it lists the node's size (its diameter less two
// walls where the series lists outer diameters, as plastic pipes are sold,
// the diameter where it lists nominal sizes); else the shipped series named
// as the node's material, else those of its material (the one of two
// materials begins with the other, letters and digits alike) that list the
// node's diameter, but on a water main ("w") none made for sewage (medium
// "s"): of those listing outer diameters the thinnest wall, else one of
// nominal sizes at the diameter; else the typed diameter, as the export
// says it writes a pipe no series gives a wall.
expected_pipe expected_of(const wezel& w, char type) {
    if (w.fi.s1 != w.fi.s2) return {std::min(w.fi.s1, w.fi.s2), unsaid_roughness, "carrier of the pipe in a pipe"};
    const auto& project = model().project.pipe_series;
    if (w.series_index >= 0 && w.size_index >= 0 && static_cast<std::size_t>(w.series_index) < project.size()) {
        const mat_rura_typosz& s = project[static_cast<std::size_t>(w.series_index)];
        const double wall = wall_of(s, w.fi.s1);
        if (!Trim(s.sdr).empty() && wall > 0)
            return {w.fi.s1 - 2 * wall, roughness_of(s), "pipe series " + s.main.name};
        return {w.fi.s1, roughness_of(s), "pipe series " + s.main.name + " (nominal sizes)"};
    }
    const std::string key = material_key(w.mat);
    if (!key.empty()) {
        const mat_rura_typosz* named = nullptr;
        for (const mat_rura_typosz& s : shipped_series())
            if (material_key(s.main.name) == key) named = named ? named : &s;
        const mat_rura_typosz* thinnest = nullptr;
        const mat_rura_typosz* nominal = nullptr;
        double thinnest_wall = 0;
        for (const mat_rura_typosz& s : shipped_series()) {
            const std::string series = material_key(s.adds.material);
            if (named ? &s != named : series.empty() || (series.rfind(key, 0) != 0 && key.rfind(series, 0) != 0))
                continue;
            if (type == 'w' && Trim(s.medium) == "s") continue;
            bool listed = false;
            for (const std::string& d : s.diameter) {
                double v = 0;
                listed = listed || (read_number(d, v) && v == w.fi.s1);
            }
            if (!listed) continue;
            const double wall = wall_of(s, w.fi.s1);
            if (Trim(s.sdr).empty()) nominal = nominal ? nominal : &s;
            else if (wall > 0 && (!thinnest || wall < thinnest_wall)) {
                thinnest = &s;
                thinnest_wall = wall;
            }
        }
        if (thinnest)
            return {w.fi.s1 - 2 * thinnest_wall, roughness_of(*thinnest), "shipped series " + thinnest->main.name};
        if (nominal)
            return {w.fi.s1, roughness_of(*nominal), "shipped series " + nominal->main.name + " (nominal sizes)"};
    }
    return {w.fi.s1, unsaid_roughness, "typed diameter (no series gives a wall)"};
}

// A file's diameter is the pipe's bore, exactly, to the decimals its
// format writes (EPANET in millimetres to the hundredth, SWMM in metres to
// the millimetre).
void compare_bore(const std::string& link, const wezel& w, char type, const std::string& where, const std::string& text,
                  int decimals, double scale, const std::map<std::string, std::string>& notes) {
    const expected_pipe expected = expected_of(w, type);
    count_compared("table", where);
    std::string wanted;
    if (!prints(text, decimals, expected.bore, wanted, scale))
        disagree("bore " + link, expected.source, wanted, where, text);
    if (w.fi.s1 != w.fi.s2) {
        const auto it = notes.find(link);
        const std::string note = it == notes.end() ? std::string() : it->second;
        bool named = true;
        for (const double v : {w.fi.s1, w.fi.s2}) named = named && note.find(fixed(0, v)) != std::string::npos;
        if (!named)
            disagree("diameter pair " + link, "table", trimmed(w.fi.s1) + "/" + trimmed(w.fi.s2), where,
                     text + (note.empty() ? std::string(" (no pipe named)") : " ;" + note));
    }
}

// The EPANET file's roughness of a pipe (mm, Darcy-Weisbach) is its
// series', or the one the export gives a pipe without it.
void compare_roughness(const std::string& link, const wezel& w, const std::string& text) {
    const expected_pipe expected = expected_of(w, 'w');
    count_compared("pipe series", "EPANET");
    double v = 0;
    if (!read_number(text, v) || v != expected.roughness)
        disagree("roughness " + link, expected.source, trimmed(expected.roughness) + " mm", "EPANET", text);
}

// A length or level a file writes against its source value, to the
// millimetre: the files write levels and lengths to the millimetre. A file
// number that is the value at fewer decimals (the sum of `numbers` such
// numbers within their rounding of it) is told as "rounded to the
// centimetre: <quantity>"; a sum of numbers to the millimetre off the value
// by no more than their roundings as "rounded apart: <quantity>".
void millimetre_agree(const std::string& quantity, const std::string& place_a, const std::string& text_a,
                      const std::string& where, const std::vector<std::string>& file_numbers, double value) {
    count_compared(place_a, where);
    double sum = 0, slack = 0;
    std::string shown;
    for (const std::string& n : file_numbers) {
        double v = 0;
        if (!read_number(n, v)) {
            disagree(quantity, place_a, text_a, where, n);
            return;
        }
        sum += v;
        slack += 0.5 * std::pow(10.0, -decimals_of(n));
        shown += (shown.empty() ? "" : " + ") + n;
    }
    if (printed(3, sum) == printed(3, value)) return;
    const bool coarse =
        std::all_of(file_numbers.begin(), file_numbers.end(), [](const std::string& n) { return decimals_of(n) < 3; });
    const bool within = std::fabs(sum - value) <= slack + 1e-9;
    const bool apart = !coarse && file_numbers.size() > 1 && within;
    disagree(coarse && within ? kinded(kinds::centimetre, quantity)
             : apart          ? kinded(kinds::rounded_apart, quantity)
                              : quantity,
             place_a, text_a.empty() ? printed(3, value) : text_a, where, shown);
}

// The network of the project a file takes: the included profiles of its
// types, their nodes by the id the file gives them, their segments in the
// flow's direction. With `tanks_joined` (both files) a tank whose own segment is
// 0 m long to the millimetre stands with its outlet at one place, as one
// node: the outlet's rows go under the tank's id, and the tank's segment
// is none.
struct project_network {
    struct segment {
        uint16_t profile;
        int from, to;      // the rows in the profile, in the flow's direction
        int left;          // the segment's first node in the table's order
        std::string a, b;  // the ids of its ends
        bool pump;
    };
    std::vector<segment> segments;
    std::map<std::string, std::vector<std::pair<uint16_t, int>>> nodes;  // id: its rows
};

project_network network_of(const std::string& types, bool tanks_joined = false) {
    project_network n;
    const model_state& m = model();
    std::string id;
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        const odcinek& o = m.profiles[p];
        if (!o.rysuj || types.find(o.networktype) == std::string::npos) continue;
        const auto joined = [&](std::size_t k) {
            return tanks_joined && tank_run(o.nodes[k]) && printed(3, o.nodes[k].dlug) == printed(3, 0);
        };
        std::vector<std::string> ids;
        for (std::size_t k = 0; k < o.nodes.size(); ++k) {
            tworz_nazwe_wezla_short(static_cast<uint16_t>(p), static_cast<int>(k), id);
            ids.push_back(k > 0 && joined(k - 1) ? ids.back() : id);
            n.nodes[ids.back()].push_back({static_cast<uint16_t>(p), static_cast<int>(k)});
        }
        for (std::size_t k = 0; k + 1 < o.nodes.size(); ++k) {
            if (joined(k)) continue;
            const int from = o.pl2r_wart ? static_cast<int>(k) : static_cast<int>(k + 1);
            const int to = o.pl2r_wart ? static_cast<int>(k + 1) : static_cast<int>(k);
            n.segments.push_back({static_cast<uint16_t>(p), from, to, static_cast<int>(k),
                                  ids[static_cast<std::size_t>(from)], ids[static_cast<std::size_t>(to)],
                                  o.nodes[static_cast<std::size_t>(from)].marks[wezel::pump_station_mark] == 1});
        }
    }
    return n;
}

const wezel& node_at(uint16_t p, int k) { return model().profiles[p].nodes[static_cast<std::size_t>(k)]; }

// Both ways: each segment of the project is a link of the file (a pump
// where its upstream node pumps), each link of the file a segment; each
// node of the project a node of the file, each node of the file the
// project's. Returns the project's segment of each of the file's links by
// the link's name. With `outlets` given (a pump station's outlet junction:
// the station it stands for; SWMM), a pump joins the station to its outlet
// and is no segment, and the station's segment is a pipe from the outlet.
std::map<std::string, const project_network::segment*> match_links(
    const project_network& net, const inp_file& f, const std::vector<const char*>& link_sections,
    const std::vector<const char*>& node_sections, const std::string& where,
    const std::map<std::string, std::string>* outlets_given = nullptr) {
    static const std::map<std::string, std::string> none;
    const std::map<std::string, std::string>& outlets = outlets_given ? *outlets_given : none;
    std::map<std::string, const project_network::segment*> out;
    std::vector<bool> in_file(net.segments.size(), false);
    for (const char* section : link_sections)
        for (const auto& row : section_of(f, section)) {
            if (row.size() < 3) continue;
            const bool pump_row = std::string(section) == "[PUMPS]";
            if (pump_row && outlets.count(row[2])) {
                count_compared("table", where);
                if (outlets.at(row[2]) != row[1])
                    disagree("pump " + row[0], "table", "from the station " + outlets.at(row[2]), where,
                             "from " + row[1]);
                continue;
            }
            const bool from_outlet = outlets.count(row[1]) > 0;
            const std::string& from = from_outlet ? outlets.at(row[1]) : row[1];
            const project_network::segment* found = nullptr;
            for (std::size_t i = 0; i < net.segments.size() && !found; ++i)
                if (!in_file[i] && net.segments[i].a == from && net.segments[i].b == row[2]) {
                    in_file[i] = true;
                    found = &net.segments[i];
                }
            count_compared("table", where);
            if (!found) {
                disagree("link " + row[0], "table", "(no segment from " + row[1] + " to " + row[2] + ")", where,
                         row[0] + " " + section);
                continue;
            }
            if (outlets_given && pump_row)
                disagree("link " + row[0], "table", "a pipe from the station's outlet junction", where,
                         "[PUMPS] into " + row[2]);
            const bool pump = outlets_given ? from_outlet : pump_row;
            if (pump != found->pump)
                disagree("link " + row[0], "table", found->pump ? "a pump" : "a pipe", where, std::string(section));
            out[row[0]] = found;
        }
    for (std::size_t i = 0; i < net.segments.size(); ++i) {
        if (in_file[i]) continue;
        count_compared("table", where);
        const project_network::segment& s = net.segments[i];
        disagree("segment " + s.a + "->" + s.b, "table", "profile " + model().profiles[s.profile].nazwa, where,
                 "(no link)");
    }
    std::set<std::string> file_nodes;
    for (const char* section : node_sections)
        for (const auto& row : section_of(f, section)) {
            if (row.empty()) continue;
            file_nodes.insert(row[0]);
            count_compared("table", where);
            if (!net.nodes.count(row[0]) && !outlets.count(row[0]))
                disagree("node " + row[0], "table", "(no such node)", where, std::string(section));
        }
    for (const auto& [id, occurrences] : net.nodes) {
        count_compared("table", where);
        if (!file_nodes.count(id))
            disagree("node " + id, "table", "profile " + model().profiles[occurrences.front().first].nazwa, where,
                     "(not in the file)");
    }
    return out;
}

// Where a file places the project's nodes that have typed coordinates:
// there.
void compare_coordinates(const project_network& net, const inp_file& f, const std::string& where) {
    for (const auto& row : section_of(f, "[COORDINATES]")) {
        if (row.size() < 3 || !net.nodes.count(row[0])) continue;
        const auto [p, k] = net.nodes.at(row[0]).front();
        const wezel& w = node_at(p, k);
        if (w.wsplx == 0 && w.wsply == 0) continue;
        double x = 0, y = 0;
        count_compared("table", where);
        if (!read_number(row[1], x) || !read_number(row[2], y) ||
            std::fabs(x - w.wsplx) > half_coarser(row[1], "0.000") ||
            std::fabs(y - w.wsply) > half_coarser(row[2], "0.000")) {
            disagree("place of node " + row[0], "table coordinates",
                     "X " + trimmed(w.wsplx) + ", Y " + trimmed(w.wsply), where, "X " + row[1] + ", Y " + row[2]);
        }
    }
}

}  // namespace

double network_bore(const wezel& w, char type, std::string& source) {
    expected_pipe expected = expected_of(w, type);
    source = std::move(expected.source);
    return expected.bore;
}

void compare_swmm(const std::string& path, const std::vector<table_profile>& tables) {
    const inp_file f = read_inp(path);
    const std::string where = "SWMM";
    const model_state& m = model();
    const project_network net = network_of("dk", true);
    // A pump lifts from its wet well into the station's outlet junction, a
    // node of the file alone, from which the station's segment leaves.
    std::map<std::string, std::string> outlets;
    for (const auto& row : section_of(f, "[PUMPS]"))
        if (row.size() >= 3 && !net.nodes.count(row[2])) outlets[row[2]] = row[1];
    const auto links = match_links(net, f, {"[CONDUITS]", "[PUMPS]", "[ORIFICES]", "[WEIRS]"},
                                   {"[JUNCTIONS]", "[OUTFALLS]", "[STORAGE]"}, where, &outlets);
    compare_coordinates(net, f, where);

    // The own flows (m3/s) by node, and the links by their upstream node.
    std::map<std::string, double> own;
    std::map<std::string, std::string> own_text;
    for (const auto& row : section_of(f, "[DWF]"))
        if (row.size() >= 3 && read_number(row[2], own[row[0]])) own_text[row[0]] = row[2];
    std::multimap<std::string, std::string> into;  // node -> nodes flowing into it
    for (const char* section : {"[CONDUITS]", "[PUMPS]", "[ORIFICES]", "[WEIRS]"})
        for (const auto& row : section_of(f, section))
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
    // The nodes' elevations and depths.
    std::map<std::string, std::vector<std::string>> node_row;
    for (const char* section : {"[JUNCTIONS]", "[OUTFALLS]", "[STORAGE]"})
        for (const auto& row : section_of(f, section))
            if (row.size() >= 2) node_row[row[0]] = row;
    std::map<std::string, std::string> geom;
    for (const auto& row : section_of(f, "[XSECTIONS]"))
        if (row.size() >= 3) geom[row[0]] = row[2];

    // A pump station: each pump leaves a storage node, its wet well, and
    // each storage node is the wet well of a pump; the well stands at the
    // bottom of the node's sump in the sump list and is a cylinder of its
    // diameter (a chamber without a sump: its lowest invert and the size
    // its comment gives), its depth the ground's (compared below with the
    // junctions' as elevation + depth = terrain).
    std::map<std::string, std::vector<std::string>> storage;
    for (const auto& row : section_of(f, "[STORAGE]"))
        if (!row.empty()) storage[row[0]] = row;
    std::set<std::string> pumped_from;
    for (const auto& row : section_of(f, "[PUMPS]")) {
        if (row.size() < 3) continue;
        pumped_from.insert(row[1]);
        count_compared("table", where);
        if (!storage.count(row[1]))
            disagree("wet well of pump " + row[0], "table", "a pump station at " + row[1], where,
                     "(no storage node " + row[1] + ")");
    }
    // A tank with sizes is a storage node too, at the end of its own
    // segment where the water enters it.
    const auto tank_end = [&](const std::string& id) {
        if (!net.nodes.count(id)) return false;
        for (const auto& [p, k] : net.nodes.at(id)) {
            const node_list& nodes = m.profiles[p].nodes;
            const bool forward = m.profiles[p].pl2r_wart;
            const int left = forward ? k : k - 1;
            if (left >= 0 && static_cast<std::size_t>(left) + 1 < nodes.size() &&
                tank_run(nodes[static_cast<std::size_t>(left)]))
                return true;
        }
        return false;
    };
    for (const auto& [id, row] : storage) {
        count_compared("table", where);
        if (!pumped_from.count(id) && !tank_end(id))
            disagree("storage node " + id, "table", "(no pump station or tank)", where, "[STORAGE]");
        if (!pumped_from.count(id)) continue;
        if (row.size() < 7 || !net.nodes.count(id)) continue;
        const sump_list& sumps = m.project.sumps;
        for (const auto& [p, k] : net.nodes.at(id)) {
            const wezel& w = node_at(p, k);
            if (LowerCase(w.obiekt) == "sump" && sumps.valid(w.object_index)) {
                const mat_studzienka& sump = sumps[static_cast<std::size_t>(w.object_index)];
                millimetre_agree("bottom of wet well " + id, "sump list", "", where, {row[1]}, sump.bottom / 1000.0);
                millimetre_agree("diameter of wet well " + id, "sump list", "", where, {row[5]},
                                 sump.diameter / 1000.0);
                millimetre_agree("width of wet well " + id, "sump list", "", where, {row[6]}, sump.diameter / 1000.0);
                break;
            }
            if (jest_obiekt2(w.obiekt, "studzienki")) {
                millimetre_agree("diameter of wet well " + id, "node comment", w.kom, where, {row[5]},
                                 wyc_kol(w.kom, w.obiekt, "s1"));
                break;
            }
        }
    }

    for (const auto& row : section_of(f, "[CONDUITS]")) {
        if (row.size() < 8 || !links.count(row[0])) continue;
        const std::string& link = row[0];
        const project_network::segment& s = *links.at(link);
        const table_profile& t = tables[s.profile];
        const table_segment& g = t.segments[static_cast<std::size_t>(s.left)];
        const wezel& w = node_at(s.profile, s.left);
        millimetre_agree("length " + link, "table", g.length, where, {row[3]}, w.dlug);
        if (geom.count(link))
            compare_bore(link, w, m.profiles[s.profile].networktype, where, geom.at(link), 3, 1.0 / 1000, f.notes);
        // The inverts at both ends: the node's elevation and the conduit's
        // offset there, against the pipe ordinate of the end's side (the
        // carrier of a pipe in a pipe lies on the outer pipe's axis).
        const double raise = std::max(0.0, w.fi.s1 - w.fi.s2) / 2000;
        for (const auto& [node, offset, row_index] :
             {std::tuple{row[1], row[5], s.from}, std::tuple{row[2], row[6], s.to}}) {
            if (!node_row.count(node)) continue;
            const wezel& end = node_at(s.profile, row_index);
            const double invert = (row_index == s.left ? end.dno.s2 : end.dno.s1) + raise;
            millimetre_agree("invert " + node + " of " + link, "table", t.invert[static_cast<std::size_t>(row_index)],
                             where, {node_row.at(node)[1], offset}, invert);
        }
        // The flow in it: the side panel's summed flow at its upstream
        // node, exactly at the file's decimals; and the own flows of the
        // nodes above it in the same file, each rounded as the file writes
        // it.
        double q0 = 0;
        if (!read_number(row[7], q0)) continue;
        const double panel = t.summed_flow[static_cast<std::size_t>(s.from)];
        const std::string flow = "flow in " + link;
        printed_agree(flow, "side panel", fixed(3, panel) + " m3/h", where + " Q0", row[7], 6, panel / 3600);
        const auto [sum, count] = upstream_sum(row[1]);
        agree(flow, where + " Q0", {q0, row[7] + " m3/s"}, where + " inflows above it", {sum, fixed(6, sum) + " m3/s"},
              0.5e-6 * static_cast<double>(count + 1));
    }
    // A junction's depth reaches the highest terrain at the node.
    for (const auto& [id, occurrences] : net.nodes) {
        if (!node_row.count(id) || node_row.at(id).size() < 3) continue;
        const std::vector<std::string>& row = node_row.at(id);
        double elevation = 0;
        if (!read_number(row[1], elevation)) continue;
        double ground = -1e300;
        std::string shown;
        for (const auto& [p, k] : occurrences)
            for (const double v : {node_at(p, k).ter_used.s1, node_at(p, k).ter_used.s2})
                if (v != m.empty_value && v > ground) {
                    ground = v;
                    shown = tables[p].terrain[static_cast<std::size_t>(k)];
                }
        double depth = 0;
        if (ground <= elevation || !read_number(row[2], depth) || depth == 0) continue;
        millimetre_agree("terrain " + id, "table", shown, where + " elevation + depth", {row[1], row[2]}, ground);
    }
    // Each own flow as the panel shows it.
    for (const auto& [id, occurrences] : net.nodes) {
        double total = 0;
        for (const auto& [p, k] : occurrences) total += tables[p].flow[static_cast<std::size_t>(k)];
        if (total == 0 && !own.count(id)) continue;
        count_compared("table", where);
        if (!own.count(id)) {
            disagree("own flow " + id, "table", fixed(3, total) + " m3/h", where, "(none)");
            continue;
        }
        printed_agree("own flow " + id, "table", fixed(3, total) + " m3/h", where, own_text.at(id), 6, total / 3600);
    }
}

void compare_epanet(const std::string& path, const std::vector<table_profile>& tables) {
    const inp_file f = read_inp(path);
    const std::string where = "EPANET";
    const project_network net = network_of("w", true);
    const auto links =
        match_links(net, f, {"[PIPES]", "[PUMPS]", "[VALVES]"}, {"[JUNCTIONS]", "[RESERVOIRS]", "[TANKS]"}, where);
    compare_coordinates(net, f, where);
    for (const auto& row : section_of(f, "[PIPES]")) {
        if (row.size() < 5 || !links.count(row[0])) continue;
        const project_network::segment& s = *links.at(row[0]);
        const table_segment& g = tables[s.profile].segments[static_cast<std::size_t>(s.left)];
        const wezel& w = node_at(s.profile, s.left);
        millimetre_agree("length " + row[0], "table", g.length, where, {row[3]}, w.dlug);
        compare_bore(row[0], w, 'w', where, row[4], 2, 1, f.notes);
        if (row.size() > 5) compare_roughness(row[0], w, row[5]);
        else disagree("roughness " + row[0], "table", "a roughness", where, "(none)");
    }
    // A reservoir's head is the water level its object was given (the
    // first of its variables, before "|"), else its terrain and the 30 m
    // the export gives a reservoir without one; the first occurrence that
    // is a reservoir decides.
    epanet_read = true;
    for (const auto& row : section_of(f, "[RESERVOIRS]"))
        if (!row.empty()) epanet_reservoirs.insert(row[0]);
    for (const auto& row : section_of(f, "[RESERVOIRS]")) {
        if (row.size() < 2 || !net.nodes.count(row[0])) continue;
        for (const auto& [p, k] : net.nodes.at(row[0])) {
            const wezel& w = node_at(p, k);
            if (LowerCase(w.obiekt) != "zbiornikw") continue;
            const std::string var = w.var.str();
            double level = 0;
            const bool given = read_number(Trim(var.substr(0, var.find('|'))), level);
            const double head = given ? level : w.ter_used.s1 + 30;
            count_compared(given ? "reservoir's water level" : "table", where);
            double written = 0;
            if (!read_number(row[1], written) || std::fabs(written - head) > 1e-9)
                disagree("head of reservoir " + row[0], given ? "reservoir's water level" : "table terrain + 30 m",
                         trimmed(head), where, row[1]);
            break;
        }
    }
    // A junction's elevation is its terrain, its demand the water taken
    // there (the own flows of its occurrences), at the file's decimals.
    for (const auto& row : section_of(f, "[JUNCTIONS]")) {
        if (row.size() < 3 || !net.nodes.count(row[0])) continue;
        const auto& occurrences = net.nodes.at(row[0]);
        const auto [p, k] = occurrences.front();
        double taken = 0;
        for (const auto& [q, j] : occurrences) taken += tables[q].flow[static_cast<std::size_t>(j)];
        printed_agree("water taken at " + row[0], "table", fixed(3, taken) + " m3/h", where, row[2], 2, taken);
        millimetre_agree("terrain " + row[0], "table", tables[p].terrain[static_cast<std::size_t>(k)], where, {row[1]},
                         node_at(p, k).ter_used.s1);
    }
}

}  // namespace agreement
