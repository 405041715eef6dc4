#include "interchange/network_export.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "model/messages.h"
#include "model/names.h"
#include "model/pairs.h"
#include "model/records.h"
#include "model/state.h"
#include "model/sump_list.h"
#include "model/utils.h"
#include "platform/number_text.h"
#include "platform/sysutils.h"

bool pumped_segment(const wezel& node) { return node.marks[2] == 1; }

namespace {

// The longest id EPANET takes.
constexpr std::size_t epanet_id_limit = 31;
// A sump's bottom that no pipe reaches.
constexpr int32_t unconnected_bottom = 5000000;

// A real with a fixed count of decimals and "." whatever the system's
// separator.
std::string fixed(double v, int decimals) {
    char buf[general_text_room];
    if (char* end = put_clear_fixed(buf, v, decimals, '.')) return std::string(buf, end);
    return replace_all(",", ".", Format("%." + std::to_string(decimals) + "f", {v}));
}

// The shortest general form of up to 15 significant digits with ".".
std::string general(double v) {
    char buf[general_text_room];
    return std::string(buf, put_general_text(buf, v, 15, '.'));
}

std::string fold_az(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

struct occurrence {
    uint16_t profile;
    int node;
};

struct net_node {
    std::string id;
    std::vector<occurrence> occ;
    int links_out = 0;
    int links_in = 0;
};

struct net_link {
    std::string id;
    int from = 0;
    int to = 0;
    occurrence left{};   // the node holding the segment's values
    occurrence right{};  // the segment's other node
    occurrence inlet{};  // Node1 of the walk
    bool pump = false;
};

// The network of the included profiles of some network types: the nodes by
// id in the order first met, and the segments in walking order.
class network {
public:
    explicit network(std::string_view types) {
        const auto& profiles = model().profiles;
        for (std::size_t p = 0; p < profiles.size(); ++p) {
            const odcinek& r = profiles[p];
            if (!r.rysuj || types.find(r.networktype) == std::string_view::npos) continue;
            taken.push_back(static_cast<uint16_t>(p));
            std::vector<int>& ids = node_of_row[static_cast<uint16_t>(p)];
            ids.reserve(r.nodes.size());
            for (std::size_t k = 0; k < r.nodes.size(); ++k) {
                std::string id;
                tworz_nazwe_wezla_short(static_cast<uint16_t>(p), static_cast<int>(k), id);
                auto [it, added] = index.try_emplace(id, static_cast<int>(nodes.size()));
                if (added) nodes.push_back(net_node{id, {}});
                nodes[static_cast<std::size_t>(it->second)].occ.push_back({static_cast<uint16_t>(p), static_cast<int>(k)});
                ids.push_back(it->second);
            }
        }
        for (const uint16_t p : taken) walk(p);
    }

    static const wezel& at(occurrence o) {
        return model().profiles[o.profile].nodes[static_cast<std::size_t>(o.node)];
    }
    static const std::string& profile_name(occurrence o) { return model().profiles[o.profile].nazwa; }

    std::string node_place(const net_node& n) const {
        return format_language_text(msg("msg_ExportNodePlace", "Profil \"%s\", węzeł \"%s\":"_cp),
                                    {profile_name(n.occ.front()), n.id}) +
               " ";
    }
    std::string link_place(const net_link& l) const {
        return format_language_text(msg("msg_ExportSegmentPlace", "Profil \"%s\", odcinek \"%s\" - \"%s\":"),
                                    {profile_name(l.inlet), nodes[static_cast<std::size_t>(l.from)].id,
                                     nodes[static_cast<std::size_t>(l.to)].id}) +
               " ";
    }

    // Each node's id against the characters that break a line of the file.
    void check_ids(std::vector<std::string>& problems, std::size_t limit) const {
        for (const net_node& n : nodes) {
            const std::string& id = n.id;
            if (id.find_first_of(" \t;\"") != std::string::npos)
                problems.push_back(node_place(n) + msg("msg_ExportNameCharacters", "nazwa zawiera spację, tabulator, \";\" lub cudzysłów"_cp));
            else if (id.front() == '[')
                problems.push_back(node_place(n) + msg("msg_ExportNameBracket", "nazwa zaczyna się od \"[\""_cp));
            if (limit && id.size() > limit)
                problems.push_back(node_place(n) + format_language_text(msg("msg_ExportNameLength", "nazwa ma więcej niż %d znaków"_cp), {static_cast<int>(limit)}));
        }
    }

    // Ids "Node1-Node2", or "L" and the link's number in the file (pipes
    // first, then pumps) when that one is too long or already taken
    // (compared as `key` gives it).
    template <typename Key>
    void name_links(const std::vector<net_link*>& pipes, const std::vector<net_link*>& pumps, std::size_t limit, Key key) {
        std::vector<net_link*> order = pipes;
        order.insert(order.end(), pumps.begin(), pumps.end());
        std::unordered_set<std::string> used;
        int number = 0;
        for (net_link* l : order) {
            ++number;
            std::string id = nodes[static_cast<std::size_t>(l->from)].id + "-" + nodes[static_cast<std::size_t>(l->to)].id;
            if ((limit && id.size() > limit) || !used.insert(key(id)).second) id = "L" + std::to_string(number);
            l->id = std::move(id);
        }
    }

    std::vector<net_link*> links_of(bool pumps) {
        std::vector<net_link*> out;
        for (net_link& l : links)
            if (l.pump == pumps) out.push_back(&l);
        return out;
    }

    std::vector<uint16_t> taken;
    std::vector<net_node> nodes;
    std::unordered_map<std::string, int> index;
    std::unordered_map<uint16_t, std::vector<int>> node_of_row;
    std::vector<net_link> links;

private:
    // The profile's segments in its flow direction.
    void walk(uint16_t p) {
        const odcinek& r = model().profiles[p];
        const int n = static_cast<int>(r.nodes.size());
        if (n < 2) return;
        const std::vector<int>& ids = node_of_row[p];
        auto add = [&](int k, int k2) {
            net_link l;
            l.from = ids[static_cast<std::size_t>(k)];
            l.to = ids[static_cast<std::size_t>(k2)];
            l.left = {p, std::min(k, k2)};
            l.right = {p, std::max(k, k2)};
            l.inlet = {p, k};
            l.pump = pumped_segment(r.nodes[static_cast<std::size_t>(k)]);
            ++nodes[static_cast<std::size_t>(l.from)].links_out;
            ++nodes[static_cast<std::size_t>(l.to)].links_in;
            links.push_back(std::move(l));
        };
        if (r.pl2r_wart)
            for (int k = 0; k + 1 < n; ++k) add(k, k + 1);
        else
            for (int k = n - 1; k >= 1; --k) add(k, k - 1);
    }
};

// The checks both files share on a conduit or pipe: a length and a
// diameter that are written above 0, two different end nodes.
void check_segment(const network& net, const net_link& l, const std::string& length, const std::string& diameter,
                   std::vector<std::string>& problems) {
    const wezel& w = network::at(l.left);
    if (!(w.dlug > 0) || std::string_view(length).find_first_not_of("0.") == std::string_view::npos)
        problems.push_back(net.link_place(l) + msg("msg_ExportZeroLength", "długość odcinka nie jest większa od 0"_cp));
    if (!(w.fi.s1 > 0) || std::string_view(diameter).find_first_not_of("0.") == std::string_view::npos)
        problems.push_back(net.link_place(l) + msg("msg_ExportZeroDiameter", "średnica odcinka nie jest większa od 0"_cp));
}

void check_ends(const network& net, const net_link& l, std::vector<std::string>& problems) {
    if (l.from == l.to) problems.push_back(net.link_place(l) + msg("msg_ExportSameEnds", "oba końce odcinka mają tę samą nazwę"_cp));
}

void section(std::vector<std::string>& lines, std::initializer_list<std::string_view> head) {
    if (!lines.empty()) lines.emplace_back();
    for (std::string_view s : head) lines.emplace_back(s);
}

// Each node's position on the scheme sheet, where its first occurrence
// stands.
void coordinates(const network& net, std::vector<std::string>& lines) {
    section(lines, {"[COORDINATES]", ";Node X-Coord. Y-Coord", ";-------------------------------"});
    for (const net_node& n : net.nodes) {
        const wezel& w = network::at(n.occ.front());
        lines.push_back(n.id + "\t" + fixed(w.scheme_x, 2) + "\t" + fixed(w.scheme_y, 2));
    }
}

int find_root(std::vector<int>& parent, int i) {
    while (parent[static_cast<std::size_t>(i)] != i) {
        parent[static_cast<std::size_t>(i)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
        i = parent[static_cast<std::size_t>(i)];
    }
    return i;
}

}  // namespace

network_file epanet_network() {
    network_file out;
    network net("w");
    out.has_nodes = !net.nodes.empty();
    if (!out.has_nodes) return out;
    std::vector<std::string>& problems = out.problems;
    net.check_ids(problems, epanet_id_limit);

    // A node is a reservoir when any of its occurrences is one; the first
    // such occurrence gives the head.
    const std::size_t count = net.nodes.size();
    std::vector<const wezel*> reservoir(count, nullptr);
    std::vector<std::size_t> reservoir_order;
    for (const uint16_t p : net.taken) {
        const auto& rows = net.node_of_row[p];
        const auto& nodes = model().profiles[p].nodes;
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            const auto i = static_cast<std::size_t>(rows[k]);
            if (!reservoir[i] && LowerCase(nodes[k].obiekt) == "zbiornikw") {
                reservoir[i] = &nodes[k];
                reservoir_order.push_back(i);
            }
        }
    }

    // The flows of the named nodes of each taken profile, for the demand of
    // a junction that gathers the inflow of its namesakes further on.
    std::unordered_map<std::string_view, std::vector<std::pair<uint16_t, double>>> namesakes;
    for (const uint16_t p : net.taken)
        for (const wezel& w : model().profiles[p].nodes)
            if (!w.wez.empty()) namesakes[w.wez].emplace_back(p, w.flow);

    for (const net_link& l : net.links) {
        if (!l.pump) {
            const wezel& w = network::at(l.left);
            check_segment(net, l, fixed(w.dlug, 2), fixed(w.fi.s1, 2), problems);
        }
        check_ends(net, l, problems);
    }
    // Every node needs a link, every connected part a reservoir.
    std::vector<int> parent(count);
    std::iota(parent.begin(), parent.end(), 0);
    for (const net_link& l : net.links) parent[static_cast<std::size_t>(find_root(parent, l.from))] = find_root(parent, l.to);
    std::vector<char> fed(count, 0);
    for (std::size_t i = 0; i < count; ++i)
        if (reservoir[i]) fed[static_cast<std::size_t>(find_root(parent, static_cast<int>(i)))] = 1;
    std::vector<char> reported(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const net_node& n = net.nodes[i];
        if (n.links_in + n.links_out == 0) {
            problems.push_back(net.node_place(n) + msg("msg_ExportNoLink", "żaden odcinek nie łączy węzła z siecią"_cp));
            continue;
        }
        const auto root = static_cast<std::size_t>(find_root(parent, static_cast<int>(i)));
        if (!fed[root] && !reported[root]) {
            reported[root] = 1;
            problems.push_back(net.node_place(n) + msg("msg_ExportNoReservoir", "część sieci z tym węzłem nie ma zbiornika (obiekt \"zbiornikw\")"_cp));
        }
    }
    if (!problems.empty()) return out;

    const std::vector<net_link*> pipes = net.links_of(false);
    const std::vector<net_link*> pumps = net.links_of(true);
    net.name_links(pipes, pumps, epanet_id_limit, [](const std::string& s) { return s; });

    std::vector<std::string>& lines = out.lines;
    lines.reserve(count * 2 + net.links.size() + 32);
    section(lines, {"[OPTIONS]", "UNITS CMH"});
    section(lines, {"[RESERVOIRS]", ";ID   Head    Pattern", ";---------------------"});
    for (const std::size_t i : reservoir_order) lines.push_back(net.nodes[i].id + "\t" + general(reservoir[i]->ter_used.s1 + 30));
    section(lines, {"[JUNCTIONS]", ";ID Elev. Demand Pattern", ";------------------------------"});
    for (std::size_t i = 0; i < count; ++i) {
        if (reservoir[i]) continue;
        const occurrence first = net.nodes[i].occ.front();
        const wezel& w = network::at(first);
        double demand = w.flow;
        if (w.flow_in > 0 && !w.wez.empty())
            for (const auto& [p, flow] : namesakes[w.wez])
                if (p > first.profile) demand += flow;
        lines.push_back(net.nodes[i].id + "\t" + fixed(w.ter_used.s1, 2) + "\t" + fixed(demand, 2));
    }
    section(lines, {"[PIPES]", ";ID Node1 Node2 Length Diam. Roughness Mloss Status",
                    ";-------------------------------------------------------------"});
    for (const net_link* l : pipes) {
        const wezel& w = network::at(l->left);
        lines.push_back(l->id + "\t" + net.nodes[static_cast<std::size_t>(l->from)].id + "\t" +
                        net.nodes[static_cast<std::size_t>(l->to)].id + "\t" + fixed(w.dlug, 2) + "\t" + fixed(w.fi.s1, 2) +
                        "\t100");
    }
    section(lines, {"[PUMPS]", ";ID Node1 Node2 Properties", ";---------------------------------------------"});
    for (const net_link* l : pumps)
        lines.push_back(l->id + "\t" + net.nodes[static_cast<std::size_t>(l->from)].id + "\t" +
                        net.nodes[static_cast<std::size_t>(l->to)].id + "\tPOWER 100");
    coordinates(net, lines);
    return out;
}

network_file swmm_network() {
    network_file out;
    network net("dk");
    out.has_nodes = !net.nodes.empty();
    if (!out.has_nodes) return out;
    std::vector<std::string>& problems = out.problems;
    net.check_ids(problems, 0);
    {
        std::unordered_map<std::string, std::size_t> folded;
        for (std::size_t i = 0; i < net.nodes.size(); ++i) {
            auto [it, added] = folded.try_emplace(fold_az(net.nodes[i].id), i);
            if (!added)
                problems.push_back(net.node_place(net.nodes[i]) +
                                   format_language_text(msg("msg_ExportNameCase", "nazwa różni się od nazwy \"%s\" tylko wielkością liter"_cp),
                                          {net.nodes[it->second].id}));
        }
    }

    // A node's elevation: its project sump's bottom when any occurrence has
    // one, else the lowest pipe ordinate over its occurrences.
    const sump_list& sumps = model().project.sumps;
    std::vector<double> elevation(net.nodes.size());
    for (std::size_t i = 0; i < net.nodes.size(); ++i) {
        bool from_sump = false;
        double lowest = 0;
        bool any = false;
        for (const occurrence& o : net.nodes[i].occ) {
            const wezel& w = network::at(o);
            if (LowerCase(w.obiekt) == "sump" && sumps.valid(w.object_index) &&
                sumps[static_cast<std::size_t>(w.object_index)].bottom != unconnected_bottom) {
                elevation[i] = sumps[static_cast<std::size_t>(w.object_index)].bottom / 1000.0;
                from_sump = true;
                break;
            }
            const double low = wyciag2(w.dno, "min");
            if (!any || low < lowest) lowest = low;
            any = true;
        }
        if (!from_sump) elevation[i] = lowest;
    }

    for (const net_link& l : net.links) {
        if (!l.pump) {
            const wezel& w = network::at(l.left);
            check_segment(net, l, fixed(w.dlug, 2), fixed(w.fi.s1 / 1000, 3), problems);
        } else if (net.nodes[static_cast<std::size_t>(l.from)].links_out > 1) {
            problems.push_back(net.link_place(l) +
                               msg("msg_ExportIdealPump", "z węzła pompowni wychodzi jeszcze inny odcinek; pompa idealna musi być jedynym"_cp));
        }
        check_ends(net, l, problems);
    }
    // An outfall: a node no link leaves and exactly one reaches.
    std::vector<char> outfall(net.nodes.size(), 0);
    bool any_outfall = false;
    std::string ends;
    int end_count = 0;
    for (std::size_t i = 0; i < net.nodes.size(); ++i) {
        const net_node& n = net.nodes[i];
        if (n.links_out != 0 || n.links_in == 0) continue;
        if (n.links_in == 1) outfall[i] = any_outfall = true;
        if (++end_count <= 10) ends += (ends.empty() ? "\"" : ", \"") + n.id + "\"";
    }
    if (!any_outfall) {
        const std::string where = net.taken.empty() ? std::string() : model().profiles[net.taken.front()].nazwa;
        problems.push_back(format_language_text(msg("msg_ExportNoOutfall", "Profil \"%s\": sieć nie ma wylotu (węzła, do którego dochodzi dokładnie jeden odcinek i z którego żaden nie wychodzi); węzły końcowe: %s"_cp),
                                  {where, ends.empty() ? msg("msg_ExportNoEnds", "brak") : ends}));
    }
    if (!problems.empty()) return out;

    const std::vector<net_link*> conduits = net.links_of(false);
    const std::vector<net_link*> pumps = net.links_of(true);
    net.name_links(conduits, pumps, 0, fold_az);

    auto id_of = [&](int i) -> const std::string& { return net.nodes[static_cast<std::size_t>(i)].id; };
    // The pipe ordinate of a segment's end: the leaving side at its
    // lower-index node, the arriving side at the other.
    auto offset = [&](const net_link& l, const occurrence& end, int node) {
        const wezel& w = network::at(end);
        const double ordinate = end.node == l.left.node ? w.dno.s2 : w.dno.s1;
        return std::max(0.0, ordinate - elevation[static_cast<std::size_t>(node)]);
    };

    std::vector<std::string>& lines = out.lines;
    lines.reserve(net.nodes.size() * 3 + net.links.size() * 2 + 48);
    section(lines, {"[OPTIONS]", "FLOW_UNITS CMS", "START_TIME: 10:00", "END_TIME: 15:00"});
    section(lines, {"[JUNCTIONS]", ";ID Elev. Demand Pattern", ";------------------------------"});
    for (std::size_t i = 0; i < net.nodes.size(); ++i)
        if (!outfall[i]) lines.push_back(net.nodes[i].id + "\t" + fixed(elevation[i], 2));
    section(lines, {"[OUTFALLS]", ";Name Elev. Type", ";------------------------------"});
    for (std::size_t i = 0; i < net.nodes.size(); ++i)
        if (outfall[i]) lines.push_back(net.nodes[i].id + "\t" + fixed(elevation[i], 2) + "\tFREE");
    section(lines, {"[CONDUITS]", ";Name Node1 Node2 Length N Z1 Z2 Q0",
                    ";-------------------------------------------------------------"});
    for (const net_link* l : conduits) {
        const wezel& w = network::at(l->left);
        const occurrence outlet = l->inlet.node == l->left.node ? l->right : l->left;
        lines.push_back(l->id + "\t" + id_of(l->from) + "\t" + id_of(l->to) + "\t" + fixed(w.dlug, 2) + "\t0.013\t" +
                        fixed(offset(*l, l->inlet, l->from), 2) + "\t" + fixed(offset(*l, outlet, l->to), 2) + "\t" +
                        fixed(w.sflow / 3600, 6));
    }
    section(lines, {"[PUMPS]", ";ID Node1 Node2 Properties", ";---------------------------------------------"});
    for (const net_link* l : pumps) lines.push_back(l->id + "\t" + id_of(l->from) + "\t" + id_of(l->to) + "\t*");
    coordinates(net, lines);
    section(lines, {"[XSECTIONS]", ";Link Type G1 G2 G3 G4", ";-------------------------------"});
    for (const net_link* l : conduits)
        lines.push_back(l->id + "\tCIRCULAR\t" + fixed(network::at(l->left).fi.s1 / 1000, 3) + "\t0\t0\t0");
    section(lines, {"[DWF]", ";Node Constituent Baseline", ";------------------------------"});
    for (const net_node& n : net.nodes) {
        double inflow = 0;
        for (const occurrence& o : n.occ) inflow += network::at(o).flow;
        if (inflow > 0) lines.push_back(n.id + "\tFLOW\t" + fixed(inflow / 3600, 6));
    }
    return out;
}
