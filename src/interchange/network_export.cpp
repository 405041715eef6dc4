#include "interchange/network_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string_view>

#include "model/messages.h"
#include "model/names.h"
#include "model/objects.h"
#include "model/pairs.h"
#include "model/pipe_series.h"
#include "model/recalculation.h"
#include "model/records.h"
#include "model/state.h"
#include "model/sump_list.h"
#include "model/sumps.h"
#include "model/tanks.h"
#include "model/utils.h"
#include "platform/number_text.h"
#include "platform/sysutils.h"

namespace {

// The longest id EPANET takes.
constexpr std::size_t epanet_id_limit = 31;
// A sump's bottom that no pipe reaches.
constexpr int32_t unconnected_bottom = 5000000;
// Levels, depths, offsets and lengths go to the millimetre, so that the
// engines' slopes are the design's.
constexpr int millimetres = 3;
// A node of a rising main, a closed pressure pipe, does not spill: the
// head may rise 100 m (a PN 10 pipe's pressure) over its ground before the
// engine takes it for a flood (the junction's SurDepth).
constexpr const char* rising_main_surcharge = "\t0\t100\t0";
// A rising main's pipes: Hazen-Williams C 140, a plastic pressure pipe's,
// the engine's default head-loss formula for a force main.
constexpr const char* rising_main_roughness = "\t140\t0\t0";

// Appends a real with a fixed count of decimals and "." whatever the
// system's separator.
void put_fixed(std::string& out, double v, int decimals) {
    char buf[general_text_room];
    if (char* end = put_clear_fixed(buf, v, decimals, '.')) out.append(buf, end);
    else out += replace_all(",", ".", Format("%." + std::to_string(decimals) + "f", {v}));
}

std::string fixed(double v, int decimals) {
    std::string out;
    put_fixed(out, v, decimals);
    return out;
}

// Appends the shortest general form of up to 15 significant digits with ".".
void put_general(std::string& out, double v) {
    char buf[general_text_room];
    out.append(buf, put_general_text(buf, v, 15, '.'));
}

std::string general(double v) {
    std::string out;
    put_general(out, v);
    return out;
}

// What the file says of a pipe in a pipe (two diameters at the segment's
// node): the engine carries the flow in the carrier pipe, the smaller one,
// and the casing around it is named in the segment's description.
std::string pipe_in_pipe_note(const wezel& w) {
    if (w.fi.s1 == w.fi.s2) return {};
    return format_language_text(msg("msg_ExportPipeInPipe", "rura w rurze: przewodowa %s mm, osłonowa %s mm"_cp),
                                {general(std::min(w.fi.s1, w.fi.s2)), general(std::max(w.fi.s1, w.fi.s2))});
}

char fold_az(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Texts compared as SWMM compares names: the letters a to z as A to Z.
struct folded_hash {
    std::size_t operator()(std::string_view s) const {
        std::size_t h = 14695981039346656037ull;
        for (const char c : s) h = (h ^ static_cast<unsigned char>(fold_az(c))) * 1099511628211ull;
        return h;
    }
};
struct folded_equal {
    bool operator()(std::string_view a, std::string_view b) const {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold_az(x) == fold_az(y); });
    }
};

// Texts held elsewhere found by their text: open addressing in a table of
// a power of two places, each with the hash and the number of the first
// text added so.
template <typename Hash = std::hash<std::string_view>, typename Equal = std::equal_to<std::string_view>>
class text_index {
public:
    explicit text_index(std::size_t count) {
        std::size_t size = 16;
        while (size < count * 2) size *= 2;
        places_.assign(size, place{0, -1});
        mask_ = size - 1;
    }

    // The number of the text added first that is equal to `text`; when
    // there is none, adds `text` as `number` and gives `number`.
    // `text_of(n)` gives back the text added as n.
    template <typename TextOf>
    int add(std::string_view text, int number, TextOf text_of) {
        const auto hash = static_cast<uint32_t>(Hash{}(text));
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            place& p = places_[i];
            if (p.number < 0) {
                p = {hash, number};
                return number;
            }
            if (p.hash == hash && Equal{}(text_of(p.number), text)) return p.number;
        }
    }

private:
    struct place {
        uint32_t hash;
        int number;
    };
    std::vector<place> places_;
    std::size_t mask_ = 0;
};

// The file's text as it grows: sections of TAB-separated lines ended by
// CR LF. Given a sink, it hands the text on in pieces (each ending a line)
// and keeps only the piece being made: a large file then never stands
// whole in memory.
class file_text {
public:
    file_text(const text_sink& put, std::size_t room) : put_(put) { text_.reserve(put_ ? piece_size + 1024 : room); }

    file_text& operator<<(std::string_view s) {
        text_ += s;
        return *this;
    }
    file_text& tab() {
        text_ += '\t';
        return *this;
    }
    file_text& fixed(double v, int decimals) {
        put_fixed(text_, v, decimals);
        return *this;
    }
    file_text& general(double v) {
        put_general(text_, v);
        return *this;
    }
    void end() {
        text_ += "\r\n";
        if (put_ && text_.size() >= piece_size) {
            put_(text_);
            text_.clear();
        }
    }

    // A section's head lines, after an empty line unless it is the first.
    void section(std::initializer_list<std::string_view> head) {
        if (started_ || !text_.empty()) end();
        started_ = true;
        for (const std::string_view s : head) {
            text_ += s;
            end();
        }
    }

    // The text kept (none with a sink, which has had the rest).
    std::string finish() {
        if (put_ && !text_.empty()) {
            put_(text_);
            text_.clear();
        }
        return std::move(text_);
    }

private:
    // Pieces small enough for a file's own buffer to gather.
    static constexpr std::size_t piece_size = 32 * 1024;
    const text_sink& put_;
    std::string text_;
    bool started_ = false;
};

struct occurrence {
    uint16_t profile;
    int node;
};

struct net_node {
    std::string_view id;  // the node's name in the project, or a made one
    int first = 0;        // its first and last row (in `network::rows`)
    int last = 0;
    int links_out = 0;
    int links_in = 0;
    // A node the file adds (no row of a profile is it): the node at whose
    // place it stands; -1 for a node of the profiles.
    int place_of = -1;
};

struct net_link {
    std::string_view id;  // "Node1-Node2", unless `number` is set
    int number = 0;       // above 0: the id is "L" and this number
    int from = 0;
    int to = 0;
    int inlet_row = 0;  // Node1 and Node2 of the walk, in the profile
    int outlet_row = 0;
    uint16_t profile = 0;
    bool pump = false;
    bool rising_main = false;  // a pressure pipe a pump feeds (SWMM)
    // A tank's own segment where the tank has sizes (SWMM): no pipe, but
    // the opening through which the water leaves the tank, a storage node
    // at the segment's inlet, into the node at its outlet.
    bool tank = false;
    // The node whose id begins the link's id and its place in messages
    // when that is not `from` (the pipe a pump station's outlet junction
    // feeds keeps its segment's name); -1 for `from`.
    int named_from = -1;

    int first_named() const { return named_from >= 0 ? named_from : from; }

    occurrence inlet() const { return {profile, inlet_row}; }
    occurrence outlet() const { return {profile, outlet_row}; }
    // The node holding the segment's values, and the other one.
    occurrence left() const { return {profile, std::min(inlet_row, outlet_row)}; }
    occurrence right() const { return {profile, std::max(inlet_row, outlet_row)}; }
};

// The network of the included profiles of some network types: the nodes by
// id in the order first met, each with its rows in the profiles, and the
// segments in walking order.
class network {
public:
    explicit network(std::string_view types) {
        const auto& profiles = model().profiles;
        row_start.assign(profiles.size(), 0);
        std::size_t count = 0;
        for (std::size_t p = 0; p < profiles.size(); ++p) {
            const odcinek& r = profiles[p];
            if (!r.rysuj || types.find(r.networktype) == std::string_view::npos) continue;
            taken.push_back(static_cast<uint16_t>(p));
            row_start[p] = static_cast<int>(count);
            count += r.nodes.size();
        }
        nodes.reserve(count);
        rows.reserve(count);
        row_node.reserve(count);
        next_row.reserve(count);
        text_index<> index(count);
        std::string id;
        for (const uint16_t p : taken) {
            const std::size_t size = profiles[p].nodes.size();
            for (std::size_t k = 0; k < size; ++k) {
                tworz_nazwe_wezla_short(p, static_cast<int>(k), id);
                const int row = static_cast<int>(rows.size());
                const int i =
                    index.add(id, static_cast<int>(nodes.size()), [&](int n) { return std::string_view(this->id(n)); });
                if (i < static_cast<int>(nodes.size())) {
                    net_node& n = nodes[static_cast<std::size_t>(i)];
                    next_row[static_cast<std::size_t>(n.last)] = row;
                    n.last = row;
                } else {
                    std::string_view name = profiles[p].nodes[k].wez;
                    if (id != name) name = made_ids.emplace_back(id);
                    nodes.push_back(net_node{name, row, row});
                }
                rows.push_back({p, static_cast<int>(k)});
                row_node.push_back(i);
                next_row.push_back(-1);
            }
        }
        links.reserve(count);
        for (const uint16_t p : taken) walk(p);
    }

    static const wezel& at(occurrence o) { return model().profiles[o.profile].nodes[static_cast<std::size_t>(o.node)]; }
    static const std::string& profile_name(occurrence o) { return model().profiles[o.profile].nazwa; }
    // The network type of the link's profile.
    static char type(const net_link& l) { return model().profiles[l.profile].networktype; }
    std::string_view id(int node) const { return nodes[static_cast<std::size_t>(node)].id; }
    // The node's first row; a node the file adds gives the first row of the
    // node at whose place it stands.
    occurrence first(const net_node& n) const {
        return n.place_of >= 0 ? first(nodes[static_cast<std::size_t>(n.place_of)])
                               : rows[static_cast<std::size_t>(n.first)];
    }

    // Adds a node of no profile's row, standing at the place of `place_of`,
    // with an id no other node has (compared as `Equal` sees them): `base`,
    // else `base` and the first number from 2 that makes it so. Gives its
    // index.
    template <typename Equal = std::equal_to<std::string_view>>
    int add_made_node(const std::string& base, int place_of) {
        std::string id = base;
        const auto taken = [&](std::string_view s) {
            return std::any_of(nodes.begin(), nodes.end(), [&](const net_node& n) { return Equal{}(n.id, s); });
        };
        for (int k = 2; taken(id); ++k) id = base + std::to_string(k);
        nodes.push_back(net_node{made_ids.emplace_back(std::move(id)), -1, -1, 0, 0, place_of});
        return static_cast<int>(nodes.size()) - 1;
    }

    // The place of an occurrence in `rows`.
    int row_of(occurrence o) const { return row_start[o.profile] + o.node; }

    // Calls `f` with each row of the node, in the order met.
    template <typename F>
    void for_each_row(const net_node& n, F f) const {
        for (int r = n.first; r >= 0; r = next_row[static_cast<std::size_t>(r)]) f(rows[static_cast<std::size_t>(r)]);
    }

    std::string node_place(const net_node& n) const {
        return format_language_text(msg("msg_ExportNodePlace", "Profil \"%s\", węzeł \"%s\":"_cp),
                                    {profile_name(first(n)), n.id}) +
               " ";
    }
    std::string link_place(const net_link& l) const {
        return format_language_text(msg("msg_ExportSegmentPlace", "Profil \"%s\", odcinek \"%s\" - \"%s\":"),
                                    {profile_name(l.inlet()), id(l.first_named()), id(l.to)}) +
               " ";
    }

    // Each node's id against the characters that break a line of the file.
    void check_ids(std::vector<std::string>& problems, std::size_t limit) const {
        for (const net_node& n : nodes) {
            const std::string_view id = n.id;
            if (id.find_first_of(" \t;\"") != std::string_view::npos)
                problems.push_back(node_place(n) + msg("msg_ExportNameCharacters",
                                                       "nazwa zawiera spację, tabulator, \";\" lub cudzysłów"_cp));
            else if (id.front() == '[')
                problems.push_back(node_place(n) + msg("msg_ExportNameBracket", "nazwa zaczyna się od \"[\""_cp));
            if (limit && id.size() > limit)
                problems.push_back(node_place(n) +
                                   format_language_text(msg("msg_ExportNameLength", "nazwa ma więcej niż %d znaków"_cp),
                                                        {static_cast<int>(limit)}));
        }
    }

    // Calls `f` with each pipe (or each pump), in the order walked.
    template <typename F>
    void for_each_link(bool pumps, F f) const {
        for (const net_link& l : links)
            if (l.pump == pumps) f(l);
    }

    // Ids "Node1-Node2", or "L" and the link's number in the file (pipes
    // first, then pumps) when that one is too long or already taken
    // (compared as `Hash` and `Equal` see them).
    template <typename Hash = std::hash<std::string_view>, typename Equal = std::equal_to<std::string_view>>
    void name_links(std::size_t limit) {
        // The views of the ids stay valid: the room never grows.
        std::size_t room = 0;
        for (const net_link& l : links) room += id(l.first_named()).size() + 1 + id(l.to).size();
        link_ids.clear();
        link_ids.reserve(room);
        text_index<Hash, Equal> used(links.size());
        int number = 0;
        for (const bool pumps : {false, true}) {
            for (std::size_t i = 0; i < links.size(); ++i) {
                net_link& l = links[i];
                if (l.pump != pumps) continue;
                ++number;
                const std::size_t start = link_ids.size();
                link_ids += id(l.first_named());
                link_ids += '-';
                link_ids += id(l.to);
                l.id = std::string_view(link_ids.data() + start, link_ids.size() - start);
                l.number = 0;
                const int n = static_cast<int>(i);
                if ((limit && l.id.size() > limit) ||
                    used.add(l.id, n, [&](int m) { return links[static_cast<std::size_t>(m)].id; }) != n) {
                    link_ids.resize(start);
                    l.id = {};
                    l.number = number;
                }
            }
        }
    }

    std::vector<uint16_t> taken;
    // Every row of the taken profiles, profile after profile, with its node
    // and the same node's next row (-1 after its last).
    std::vector<occurrence> rows;
    std::vector<int> row_node;
    std::vector<int> next_row;
    std::vector<net_node> nodes;
    std::vector<net_link> links;
    // By row: 1 where the row's node was joined into a tank's node (the
    // outlet of a tank whose own segment is 0 m long).
    std::vector<char> joined_row;

private:
    // The profile's segments in its flow direction.
    void walk(uint16_t p) {
        const odcinek& r = model().profiles[p];
        const int n = static_cast<int>(r.nodes.size());
        if (n < 2) return;
        const int* ids = row_node.data() + row_start[p];
        auto add = [&](int k, int k2) {
            net_link& l = links.emplace_back();
            l.from = ids[k];
            l.to = ids[k2];
            l.profile = p;
            l.inlet_row = k;
            l.outlet_row = k2;
            l.pump = r.nodes[static_cast<std::size_t>(k)].marks[wezel::pump_station_mark] == 1;
            ++nodes[static_cast<std::size_t>(l.from)].links_out;
            ++nodes[static_cast<std::size_t>(l.to)].links_in;
        };
        if (r.pl2r_wart)
            for (int k = 0; k + 1 < n; ++k) add(k, k + 1);
        else
            for (int k = n - 1; k >= 1; --k) add(k, k - 1);
    }

    // Where each taken profile's rows begin in `rows`.
    std::vector<int> row_start;
    // The texts of the links' ids.
    std::string link_ids;
    // The ids made for nodes without a name (a deque keeps them in place).
    std::deque<std::string> made_ids;
};

file_text& operator<<(file_text& out, const net_link& l) {
    if (!l.number) return out << l.id;
    char buf[16] = {'L'};
    return out << std::string_view(
               buf, static_cast<std::size_t>(std::to_chars(buf + 1, buf + sizeof buf, l.number).ptr - buf));
}

// Whether a value is not written above 0 with so many decimals: it is not
// above 0 or shows only zeros. A value of one unit of the last decimal or
// more shows a digit other than 0 without being written out.
bool written_as_zero(double v, int decimals) {
    if (!(v > 0)) return true;
    if (v >= (decimals == 2 ? 0.01 : 0.001)) return false;
    return fixed(v, decimals).find_first_not_of("0.") == std::string::npos;
}

// A tank whose own segment is written 0 m long (one the library has no
// element for: the tank and its outlet stand at one place) is one node of
// the network: the segment is dropped, and the node at its other end (the
// outlet) joins the tank's node, which takes its rows, so that the pipe on
// from the outlet starts at the tank's node and the node's bottom is the
// lowest of both. Any other segment of no length stays, to be refused.
void join_tanks_without_length(network& net) {
    std::vector<int> joined(net.nodes.size(), -1);
    const auto kept_node = [&](int i) {
        while (joined[static_cast<std::size_t>(i)] >= 0) i = joined[static_cast<std::size_t>(i)];
        return i;
    };
    std::vector<net_link> kept;
    kept.reserve(net.links.size());
    for (const net_link& l : net.links) {
        const wezel& w = network::at(l.left());
        if (l.pump || !tank_run(w) || !written_as_zero(w.dlug, millimetres)) {
            kept.push_back(l);
            continue;
        }
        const int tank = kept_node(net.row_node[static_cast<std::size_t>(net.row_of(l.left()))]);
        const int outlet = kept_node(net.row_node[static_cast<std::size_t>(net.row_of(l.right()))]);
        if (outlet == tank) continue;
        joined[static_cast<std::size_t>(outlet)] = tank;
        net_node& t = net.nodes[static_cast<std::size_t>(tank)];
        const net_node& o = net.nodes[static_cast<std::size_t>(outlet)];
        net.joined_row.resize(net.rows.size(), 0);
        net.for_each_row(o, [&](occurrence r) { net.joined_row[static_cast<std::size_t>(net.row_of(r))] = 1; });
        net.next_row[static_cast<std::size_t>(t.last)] = o.first;
        t.last = o.last;
    }
    if (kept.size() == net.links.size()) return;
    // The nodes left, in the order met, and what each old index is now.
    std::vector<int> index(net.nodes.size(), -1);
    std::vector<net_node> nodes;
    nodes.reserve(net.nodes.size());
    for (std::size_t i = 0; i < net.nodes.size(); ++i) {
        if (joined[i] >= 0) continue;
        index[i] = static_cast<int>(nodes.size());
        nodes.push_back(net.nodes[i]);
        nodes.back().links_in = nodes.back().links_out = 0;
    }
    for (std::size_t i = 0; i < net.nodes.size(); ++i)
        if (joined[i] >= 0) index[i] = index[static_cast<std::size_t>(kept_node(static_cast<int>(i)))];
    for (int& n : net.row_node) n = index[static_cast<std::size_t>(n)];
    for (net_link& l : kept) {
        l.from = index[static_cast<std::size_t>(l.from)];
        l.to = index[static_cast<std::size_t>(l.to)];
        ++nodes[static_cast<std::size_t>(l.from)].links_out;
        ++nodes[static_cast<std::size_t>(l.to)].links_in;
    }
    net.nodes = std::move(nodes);
    net.links = std::move(kept);
}

// The checks both files share on a conduit or pipe: a length and a
// diameter (in the file's unit, at its count of decimals) that are written
// above 0.
void check_segment(const network& net, const net_link& l, double diameter, int diameter_decimals,
                   std::vector<std::string>& problems) {
    if (written_as_zero(network::at(l.left()).dlug, millimetres))
        problems.push_back(net.link_place(l) + msg("msg_ExportZeroLength", "długość odcinka nie jest większa od 0"_cp));
    if (written_as_zero(diameter, diameter_decimals))
        problems.push_back(net.link_place(l) +
                           msg("msg_ExportZeroDiameter", "średnica odcinka nie jest większa od 0"_cp));
}

void check_ends(const network& net, const net_link& l, std::vector<std::string>& problems) {
    if (l.from == l.to)
        problems.push_back(net.link_place(l) + msg("msg_ExportSameEnds", "oba końce odcinka mają tę samą nazwę"_cp));
}

// Room for the file's text: about a line per node and two per link.
std::size_t text_room(const network& net) { return (net.nodes.size() * 2 + net.links.size() * 2) * 48 + 1024; }

// The pumps, each between its walk's two nodes with the same properties,
// under a head in the file's own words.
void pumps(const network& net, std::string_view head, std::string_view properties, file_text& out) {
    out.section({"[PUMPS]", head, ";---------------------------------------------"});
    net.for_each_link(true, [&](const net_link& l) {
        (out << l).tab() << net.id(l.from);
        (out.tab() << net.id(l.to)).tab() << properties;
        out.end();
    });
}

// Each node's place in metres, to the millimetre: its typed plan
// coordinates, else where the scheme put its first occurrence, in the
// scheme's frame of those coordinates (its point over the drawing units per
// metre the scheme placed it at, whatever sheet was prepared since).
void coordinates(const network& net, file_text& out) {
    out.section({"[COORDINATES]", ";Node X-Coord. Y-Coord", ";-------------------------------"});
    for (const net_node& n : net.nodes) {
        const occurrence o = net.first(n);
        const wezel& w = network::at(o);
        const double drawn = model().profiles[o.profile].scheme_factor;
        const double f = drawn > 0 ? drawn : 1;
        const bool typed = has_plan_point(w);
        // Typed and placed alike to the millimetre.
        (out << n.id).tab().fixed(typed ? w.wsplx : w.drawn->scheme_x / f, millimetres);
        out.tab().fixed(typed ? w.wsply : w.drawn->scheme_y / f, millimetres).end();
    }
}

int find_root(std::vector<int>& parent, int i) {
    while (parent[static_cast<std::size_t>(i)] != i) {
        parent[static_cast<std::size_t>(i)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
        i = parent[static_cast<std::size_t>(i)];
    }
    return i;
}

// A conduit rises when its bottom at the outlet stands higher than at the
// inlet by half a millimetre or more (what the file's two decimals of a
// metre may still show as a rise). A profile whose every conduit rises is
// one warning; otherwise each rising conduit is one.
template <typename Bottom>
void rising_conduits(const network& net, Bottom bottom, std::vector<std::string>& warnings) {
    constexpr double least_rise = 0.0005;
    std::size_t first = 0;
    while (first < net.links.size()) {
        const uint16_t profile = net.links[first].profile;
        std::size_t end = first;
        std::size_t conduits = 0;
        std::vector<const net_link*> rising;
        for (; end < net.links.size() && net.links[end].profile == profile; ++end) {
            const net_link& l = net.links[end];
            // A rising main rises under the pump's pressure; a tank's opening
            // is no conduit.
            if (l.pump || l.rising_main || l.tank) continue;
            ++conduits;
            if (bottom(l, l.outlet()) - bottom(l, l.inlet()) >= least_rise) rising.push_back(&l);
        }
        const std::string& name = model().profiles[profile].nazwa;
        if (conduits > 0 && rising.size() == conduits) {
            warnings.push_back(format_language_text(
                msg("msg_ExportProfileUphill",
                    "Profil \"%s\": rzędna dna rośnie na każdym odcinku w kierunku przepływu; kierunek przepływu profilu jest zapewne odwrócony."_cp),
                {name}));
        } else {
            for (const net_link* l : rising)
                warnings.push_back(
                    net.link_place(*l) +
                    format_language_text(
                        msg("msg_ExportSegmentUphill", "rzędna dna rośnie w kierunku przepływu z %s na %s m n.p.m."_cp),
                        {Format("%.2f", {bottom(*l, l->inlet())}), Format("%.2f", {bottom(*l, l->outlet())})}));
        }
        first = end;
    }
}

// What the file says of a pipe that goes out at its typed diameter (no
// series gives its bore), naming the segment and why.
std::string typed_bore_line(const network& net, const net_link& l) {
    const wezel& w = network::at(l.left());
    return net.link_place(l) +
           (Trim(w.mat).empty()
                ? format_language_text(msg("msg_AssumedTypedBoreNoMaterial",
                                           "średnica %s mm, jak wpisana: rura nie ma typoszeregu ani materiału"_cp),
                                       {FloatToStr(w.fi.s1)})
                : format_language_text(
                      msg("msg_AssumedTypedBore",
                          "średnica %s mm, jak wpisana: żaden typoszereg materiału \"%s\" nie podaje jej średnicy wewnętrznej"_cp),
                      {FloatToStr(w.fi.s1), w.mat}));
}

// The reservoirs of a water network: a node is one when any of its
// occurrences is; the first such occurrence gives its head.
struct reservoirs {
    std::vector<const wezel*> at;    // by node, nullptr for a junction
    std::vector<occurrence> where;   // by node, the occurrence that made it one
    std::vector<std::size_t> order;  // the reservoirs' nodes in the order met
};

reservoirs reservoirs_of(const network& net) {
    reservoirs out;
    out.at.assign(net.nodes.size(), nullptr);
    out.where.assign(net.nodes.size(), occurrence{0, 0});
    for (std::size_t r = 0; r < net.rows.size(); ++r) {
        const auto i = static_cast<std::size_t>(net.row_node[r]);
        const wezel& w = network::at(net.rows[r]);
        if (!out.at[i] && SameText(w.obiekt, "zbiornikw")) {
            out.at[i] = &w;
            out.where[i] = net.rows[r];
            out.order.push_back(i);
        }
    }
    return out;
}

// The water level the user gave the reservoir's object (its first
// variable, metres above sea level), when it reads as a number.
std::optional<double> water_level(occurrence o) {
    const std::string text = Trim(wyciag_var(0, o.profile, o.node, true, 1));
    double level = 0;
    if (text.empty() || !TryStrToFloat(fix_decimal_separator(text), level) || !std::isfinite(level)) return {};
    return level;
}

// A reservoir's head: its water level, else its terrain and the height.
double reservoir_head(occurrence o, double reservoir_height) {
    if (const std::optional<double> level = water_level(o)) return *level;
    return network::at(o).ter_used.s1 + reservoir_height;
}

}  // namespace

// The segments whose bore a series the program ships gives (the user
// chose none), one group a material, diameter and series with the count of
// its segments, in the order met: what both network files assume and say.
struct shipped_bore {
    std::string material;
    double diameter;
    pipe_bore_found found;
    int count;
};

std::vector<shipped_bore> shipped_bores(const network& net) {
    std::vector<shipped_bore> shipped;
    for (const net_link& l : net.links) {
        // A tank's opening is no pipe.
        if (l.pump || l.tank) continue;
        const wezel& w = network::at(l.left());
        const pipe_bore_found b = pipe_bore_of(w, network::type(l));
        if (b.source != bore_source::shipped_series) continue;
        auto same = [&](const shipped_bore& s) {
            return s.found.series == b.series && s.diameter == w.fi.s1 && s.material == w.mat;
        };
        const auto it = std::find_if(shipped.begin(), shipped.end(), same);
        if (it != shipped.end()) ++it->count;
        else shipped.push_back({w.mat, w.fi.s1, b, 1});
    }
    return shipped;
}

epanet_assumptions epanet_assumed() {
    epanet_assumptions out;
    out.note = format_language_text(
        msg("msg_ReservoirHeadNote",
            "Zbiornik (obiekt \"%s\") bez podanego poziomu zwierciadła wody otrzyma w pliku wysokość ciśnienia równą rzędnej terenu i tej wysokości. Chropowatość rur bez typoszeregu wchodzi do wzoru Darcy-Weisbacha."_cp),
        {object_caption("mi_Reservoir")});
    network net("w");
    const reservoirs res = reservoirs_of(net);
    for (const std::size_t i : res.order) {
        const occurrence o = res.where[i];
        if (const std::optional<double> level = water_level(o))
            out.lines.push_back(format_language_text(msg("msg_AssumedReservoirLevel",
                                                         "Zbiornik \"%s\": poziom zwierciadła wody %s m n.p.m."_cp),
                                                     {net.nodes[i].id, Format("%.2f", {*level})}));
        else
            out.lines.push_back(format_language_text(
                msg("msg_AssumedReservoirTerrain",
                    "Zbiornik \"%s\": rzędna terenu %s m n.p.m. i wysokość ciśnienia nad terenem podana wyżej"_cp),
                {net.nodes[i].id, Format("%.2f", {network::at(o).ter_used.s1})}));
    }
    // The bores a shipped series gives, one line a material, diameter and
    // series with the count of its segments; then each segment at its
    // typed diameter.
    std::vector<std::string> typed;
    for (const net_link& l : net.links)
        if (!l.pump && pipe_bore_of(network::at(l.left()), 'w').source == bore_source::typed)
            typed.push_back(typed_bore_line(net, l));
    for (const shipped_bore& s : shipped_bores(net))
        out.lines.push_back(format_language_text(
            msg("msg_AssumedShippedBore",
                "%s %s mm: średnica wewnętrzna %s mm, chropowatość %s mm, z typoszeregu \"%s\" (odcinków: %d)"_cp),
            {s.material, FloatToStr(s.diameter), Format("%.1f", {s.found.bore}),
             s.found.roughness >= 0 ? FloatToStr(s.found.roughness)
                                    : msg("msg_AssumedRoughnessAbove", "podana wyżej"_cp),
             s.found.series->main.name, s.count}));
    out.lines.insert(out.lines.end(), typed.begin(), typed.end());
    return out;
}

network_file epanet_network(double reservoir_height, const text_sink& put, double roughness) {
    network_file out;
    network net("w");
    out.has_nodes = !net.nodes.empty();
    if (!out.has_nodes) return out;
    join_tanks_without_length(net);
    std::vector<std::string>& problems = out.problems;
    net.check_ids(problems, epanet_id_limit);

    const std::size_t count = net.nodes.size();
    const reservoirs res = reservoirs_of(net);
    const std::vector<const wezel*>& reservoir = res.at;

    for (const net_link& l : net.links) {
        if (!l.pump) {
            check_segment(net, l, pipe_bore(network::at(l.left()), 'w'), 2, problems);
        }
        check_ends(net, l, problems);
    }
    // Every node needs a link, every connected part a reservoir.
    std::vector<int> parent(count);
    std::iota(parent.begin(), parent.end(), 0);
    for (const net_link& l : net.links)
        parent[static_cast<std::size_t>(find_root(parent, l.from))] = find_root(parent, l.to);
    std::vector<char> fed(count, 0);
    for (std::size_t i = 0; i < count; ++i)
        if (reservoir[i]) fed[static_cast<std::size_t>(find_root(parent, static_cast<int>(i)))] = 1;
    std::vector<char> reported(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const net_node& n = net.nodes[i];
        if (n.links_in + n.links_out == 0) {
            problems.push_back(net.node_place(n) +
                               msg("msg_ExportNoLink", "żaden odcinek nie łączy węzła z siecią"_cp));
            continue;
        }
        const auto root = static_cast<std::size_t>(find_root(parent, static_cast<int>(i)));
        if (!fed[root] && !reported[root]) {
            reported[root] = 1;
            problems.push_back(net.node_place(n) +
                               format_language_text(msg("msg_ExportNoReservoir",
                                                        "część sieci z tym węzłem nie ma zbiornika (obiekt \"%s\")"_cp),
                                                    {object_caption("mi_Reservoir")}));
        }
    }
    if (!problems.empty()) return out;

    net.name_links(epanet_id_limit);

    file_text text(put, text_room(net));
    // Roughness in millimetres, as the pipe series give it: the head loss
    // by Darcy-Weisbach.
    text.section({"[OPTIONS]", "UNITS CMH", "HEADLOSS D-W"});
    text.section({"[RESERVOIRS]", ";ID   Head    Pattern", ";---------------------"});
    for (const std::size_t i : res.order)
        (text << net.nodes[i].id).tab().general(reservoir_head(res.where[i], reservoir_height)).end();
    text.section({"[JUNCTIONS]", ";ID Elev. Demand Pattern", ";------------------------------"});
    for (std::size_t i = 0; i < count; ++i) {
        if (reservoir[i]) continue;
        const net_node& n = net.nodes[i];
        const occurrence first = net.first(n);
        const wezel& w = network::at(first);
        // A junction that gathers inflow also takes the flows of its named
        // namesakes in later profiles: the same node, named alike. A tank
        // of no length takes its outlet's, the two being one node.
        double demand = w.flow;
        const bool namesakes = w.flow_in > 0 && !w.wez.empty();
        net.for_each_row(n, [&](occurrence o) {
            const wezel& other = network::at(o);
            if (!net.joined_row.empty() && net.joined_row[static_cast<std::size_t>(net.row_of(o))])
                demand += other.flow;
            else if (namesakes && o.profile > first.profile && !other.wez.empty()) demand += other.flow;
        });
        (text << n.id).tab().fixed(w.ter_used.s1, millimetres).tab().fixed(demand, 2).end();
    }
    text.section({"[PIPES]", ";ID Node1 Node2 Length Diam. Roughness Mloss Status",
                  ";-------------------------------------------------------------"});
    net.for_each_link(false, [&](const net_link& l) {
        const wezel& w = network::at(l.left());
        const pipe_bore_found bore = pipe_bore_of(w, 'w');
        (text << l).tab() << net.id(l.from);
        (text.tab() << net.id(l.to))
            .tab()
            .fixed(w.dlug, millimetres)
            .tab()
            .fixed(bore.bore, 2)
            .tab()
            .general(bore.roughness >= 0 ? bore.roughness : roughness);
        // EPANET keeps what follows ";" on the line as the pipe's comment.
        if (const std::string note = pipe_in_pipe_note(w); !note.empty()) text << "\t;" << note;
        text.end();
    });
    pumps(net, ";ID Node1 Node2 Properties", "POWER 100", text);
    coordinates(net, text);
    out.text = text.finish();
    return out;
}

network_file swmm_network(const text_sink& put, const warnings_heard& heard, const rising_main_end_asked& ask) {
    network_file out;
    network net("dk");
    out.has_nodes = !net.nodes.empty();
    if (!out.has_nodes) return out;
    join_tanks_without_length(net);
    std::vector<std::string>& problems = out.problems;
    net.check_ids(problems, 0);
    {
        text_index<folded_hash, folded_equal> folded(net.nodes.size());
        for (int i = 0; i < static_cast<int>(net.nodes.size()); ++i) {
            const int first = folded.add(net.id(i), i, [&](int n) { return std::string_view(net.id(n)); });
            if (first != i)
                problems.push_back(
                    net.node_place(net.nodes[static_cast<std::size_t>(i)]) +
                    format_language_text(msg("msg_ExportNameCase",
                                             "nazwa różni się od nazwy \"%s\" tylko wielkością liter"_cp),
                                         {net.id(first)}));
        }
    }

    // A node's elevation: its project sump's bottom when any occurrence has
    // one, else the lowest pipe ordinate over its occurrences.
    const sump_list& sumps = model().project.sumps;
    const std::string lowest_side = "min";
    std::vector<double> elevation(net.nodes.size());
    for (std::size_t i = 0; i < net.nodes.size(); ++i) {
        bool from_sump = false;
        double lowest = 0;
        bool any = false;
        net.for_each_row(net.nodes[i], [&](occurrence o) {
            if (from_sump) return;
            const wezel& w = network::at(o);
            if (SameText(w.obiekt, "sump") && sumps.valid(w.object_index) &&
                sumps[static_cast<std::size_t>(w.object_index)].bottom != unconnected_bottom) {
                elevation[i] = sumps[static_cast<std::size_t>(w.object_index)].bottom / 1000.0;
                from_sump = true;
                return;
            }
            const double low = wyciag2(w.dno, lowest_side);
            if (!any || low < lowest) lowest = low;
            any = true;
        });
        if (!from_sump) elevation[i] = lowest;
    }
    // A tank with sizes is written as what it is: a storage node where the
    // water enters it (the inlet end of its own segment), its bottom the
    // tank's inlet height under the level of the inlet, its area the tank's
    // plan; the segment is the opening through which the water leaves it,
    // into the node at the outlet (`net_link::tank`). A tank without sizes
    // keeps its segment as the table has it.
    struct tank_store {
        double length = 0;  // m; 0 for a round tank
        double width = 0;   // its diameter, round
        double height = 0;
    };
    std::vector<std::optional<tank_store>> tank_at(net.nodes.size());
    for (net_link& l : net.links) {
        if (l.pump) continue;
        const occurrence left = l.left();
        const odcinek& p = model().profiles[left.profile];
        const auto k = static_cast<std::size_t>(left.node);
        mat_osadnik sizes;
        if (!tank_run(p.nodes[k]) || !tank_sizes_of(p, k, sizes) || sizes.width == 0) continue;
        l.tank = true;
        std::optional<tank_store>& store = tank_at[static_cast<std::size_t>(l.from)];
        if (store) continue;
        store = tank_store{sizes.length / 1000.0, sizes.width / 1000.0, sizes.height / 1000.0};
        elevation[static_cast<std::size_t>(l.from)] = tank_inlet_level(p, k) - sizes.height_inlet_bottom / 1000.0;
    }
    // A junction's depth up to the ground, the highest terrain over its
    // occurrences that is known (not the empty value): a manhole's depth, up
    // to which water may rise before it floods. Without it the engine takes
    // the crown of the highest pipe.
    const double empty_terrain = model().empty_value;
    std::vector<double> max_depth(net.nodes.size(), 0.0);
    for (std::size_t i = 0; i < net.nodes.size(); ++i) {
        std::optional<double> ground;
        net.for_each_row(net.nodes[i], [&](occurrence o) {
            for (const double t : {network::at(o).ter_used.s1, network::at(o).ter_used.s2})
                if (t != empty_terrain && std::isfinite(t) && (!ground || t > *ground)) ground = t;
        });
        if (ground && *ground > elevation[i]) {
            // The rim is the elevation and the depth as the file writes
            // them, each to the millimetre: the depth is taken between the
            // two levels in millimetres, so that the rim is the terrain as
            // printed (99.0105 and 101.25: 99.011 and 2.239, not 2.240).
            int64_t ground_mm = 0, bottom_mm = 0;
            if (printed_units(*ground, millimetres, ground_mm) && printed_units(elevation[i], millimetres, bottom_mm))
                max_depth[i] = static_cast<double>(ground_mm - bottom_mm) / 1000;
            else max_depth[i] = *ground - elevation[i];
        } else if (tank_at[i]) {
            max_depth[i] = tank_at[i]->height;
        }
    }

    // A pump station: the node a pump leaves is its wet well, a storage
    // node at the bottom and of the inner diameter of the node's project
    // sump (or of its chamber's size), as deep as the ground over its bottom
    // (where the ground is not known, the sump's height).
    std::vector<double> well_diameter(net.nodes.size(), 0.0), well_depth(net.nodes.size(), 0.0);
    std::vector<char> wet_well(net.nodes.size(), 0), pressurised(net.nodes.size(), 0);
    const auto manhole = [&](int node) {
        bool found = false;
        net.for_each_row(net.nodes[static_cast<std::size_t>(node)], [&](occurrence o) {
            const wezel& w = network::at(o);
            found = found || (SameText(w.obiekt, "sump") && sumps.valid(w.object_index)) ||
                    jest_obiekt2(w.obiekt, "studzienki");
        });
        return found;
    };
    for (std::size_t i = 0; i < net.links.size(); ++i) {
        const net_link& pump = net.links[i];
        if (!pump.pump) continue;
        const auto well = static_cast<std::size_t>(pump.from);
        if (!wet_well[well]) {
            wet_well[well] = 1;
            net.for_each_row(net.nodes[well], [&](occurrence o) {
                const wezel& w = network::at(o);
                if (well_diameter[well] > 0) return;
                if (SameText(w.obiekt, "sump") && sumps.valid(w.object_index)) {
                    const mat_studzienka& sump = sumps[static_cast<std::size_t>(w.object_index)];
                    well_diameter[well] = sump.diameter / 1000.0;
                    well_depth[well] = max_depth[well] > 0 ? max_depth[well] : sump.total_height / 1000.0;
                } else if (jest_obiekt2(w.obiekt, "studzienki")) {
                    well_diameter[well] = wyc_kol(w.kom, w.obiekt, "s1");
                    well_depth[well] = max_depth[well];
                }
            });
            if (written_as_zero(well_diameter[well], millimetres) || written_as_zero(well_depth[well], millimetres))
                problems.push_back(
                    net.node_place(net.nodes[well]) +
                    msg("msg_ExportWetWell",
                        "pompownia: obiekt węzła nie podaje średnicy lub głębokości komory czerpalnej; nadaj węzłowi studzienkę projektu typu przepompownia"_cp));
            else
                out.notes.push_back(
                    net.node_place(net.nodes[well]) +
                    msg("msg_ExportIdealPump2",
                        "projekt nie podaje charakterystyki pompy: w pliku jest pompa idealna, która tłoczy cały dopływ do komory"_cp));
        }
    }

    for (const net_link& l : net.links) {
        if (!l.pump) {
            check_segment(net, l, pipe_bore(network::at(l.left()), network::type(l)) / 1000, 3, problems);
        } else if (net.nodes[static_cast<std::size_t>(l.from)].links_out > 1) {
            problems.push_back(
                net.link_place(l) +
                msg("msg_ExportIdealPump",
                    "z węzła pompowni wychodzi jeszcze inny odcinek; pompa idealna musi być jedynym"_cp));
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
        if (++end_count <= 10) {
            ends += ends.empty() ? "\"" : ", \"";
            ends += n.id;
            ends += '"';
        }
    }
    if (!any_outfall) {
        const std::string where = net.taken.empty() ? std::string() : model().profiles[net.taken.front()].nazwa;
        problems.push_back(format_language_text(
            msg("msg_ExportNoOutfall",
                "Profil \"%s\": sieć nie ma wylotu (węzła, do którego dochodzi dokładnie jeden odcinek i z którego żaden nie wychodzi); węzły końcowe: %s"_cp),
            {where, ends.empty() ? msg("msg_ExportNoEnds", "brak") : ends}));
    }
    if (!problems.empty()) return out;

    // The bottom of a conduit's bore at its end: the pipe ordinate there
    // (the leaving side at its lower-index node, the arriving side at the
    // other), raised where the carrier pipe of a pipe in a pipe lies within
    // the pipe the ordinate is of (two diameters, the second the smaller:
    // the two lie on one axis).
    auto bottom = [&](const net_link& l, const occurrence& end) {
        const wezel& w = network::at(end);
        const wezel& pipe = network::at(l.left());
        const double raise = std::max(0.0, pipe.fi.s1 - pipe.fi.s2) / 2000;
        return (end.node == l.left().node ? w.dno.s2 : w.dno.s1) + raise;
    };
    // A conduit's offset over its node, taken between the two levels as the
    // file writes them, each to the millimetre, so that the node's
    // elevation and the offset add up to the pipe's level as printed
    // (120.88159 and 121.321223: 120.882 and 0.439, not 0.440).
    auto offset = [&](const net_link& l, const occurrence& end, int node) {
        const double level = bottom(l, end), node_level = elevation[static_cast<std::size_t>(node)];
        int64_t level_mm = 0, node_mm = 0;
        if (printed_units(level, millimetres, level_mm) && printed_units(node_level, millimetres, node_mm))
            return static_cast<double>(std::max<int64_t>(0, level_mm - node_mm)) / 1000;
        return std::max(0.0, level - node_level);
    };
    // The pump lifts from the wet well into a junction of its own, the
    // station's outlet (at the wet well's place, "<well>.out"), at the
    // bottom of the pipe that leaves the station and as deep as the ground
    // over it; that pipe, the station's segment, goes on from there under
    // its own name, so that every pipe of the rising main is a conduit.
    for (std::size_t i = 0; i < net.links.size(); ++i) {
        if (!net.links[i].pump) continue;
        const int well = net.links[i].from;
        const int outlet = net.add_made_node<folded_equal>(std::string(net.id(well)) + ".out", well);
        net_link pipe = net.links[i];
        pipe.pump = false;
        pipe.from = outlet;
        pipe.named_from = well;
        net.links[i].to = outlet;
        const auto w = static_cast<std::size_t>(well);
        const double level = bottom(pipe, pipe.inlet());
        elevation.push_back(level);
        // The ground over the well, where it is known, stands at the well's
        // bottom and depth as the file writes them.
        max_depth.push_back(max_depth[w] > 0 ? std::max(0.0, elevation[w] + max_depth[w] - level) : 0.0);
        for (std::vector<char>* v : {&wet_well, &pressurised, &outfall}) v->push_back(0);
        tank_at.emplace_back();
        well_diameter.push_back(0);
        well_depth.push_back(0);
        net.nodes[static_cast<std::size_t>(outlet)].links_in = 1;
        net.nodes[static_cast<std::size_t>(outlet)].links_out = 1;
        net.links.insert(net.links.begin() + static_cast<std::ptrdiff_t>(i) + 1, pipe);
    }
    // The pump lifts into the rising main, one pressure pipe from the
    // station along its profile to the point after which the line falls to
    // its outlet: the first manhole after the station (the discharge
    // manhole), else the profile's end (or the next station). High points
    // between do not end it. Where the invert rises again after a manhole on
    // the way, the program cannot tell whether the main discharges there or
    // passes through: `ask` decides (without it, the main ends there). Its
    // segments are pressure pipes whose nodes (the station's outlet
    // junction the first) do not spill.
    constexpr double least_rise = 0.0005;
    const auto falls = [&](const net_link& l) { return bottom(l, l.outlet()) < bottom(l, l.inlet()); };
    const auto rises = [&](const net_link& l) { return bottom(l, l.outlet()) - bottom(l, l.inlet()) >= least_rise; };
    for (std::size_t i = 0; i < net.links.size(); ++i) {
        if (!net.links[i].pump) continue;
        // The station's run: its segments from its own (from the outlet
        // junction) up to the profile's end or the next station.
        std::size_t run_end = i + 1;
        while (run_end < net.links.size() && net.links[run_end].profile == net.links[i].profile &&
               !net.links[run_end].pump)
            ++run_end;
        std::size_t outlet_end = run_end;  // one past the segment reaching the outlet
        for (std::size_t k = i + 1; k < run_end; ++k) {
            const int sump = net.links[k].to;
            if (!manhole(sump)) continue;
            bool rises_again = false;
            for (std::size_t r = k + 1; r < run_end; ++r) {
                rises_again = rises_again || rises(net.links[r]);
                if (manhole(net.links[r].to)) break;
            }
            if (rises_again && ask &&
                !ask(format_language_text(
                    msg("msg_ExportRisingMainEnd",
                        "Profil \"%s\": rurociąg tłoczny z pompowni \"%s\" dochodzi do studzienki \"%s\", a za nią rzędna dna znów rośnie. Czy rurociąg tłoczny kończy się w tej studzience?%s%sTak: kończy się w niej, a dalej ścieki płyną grawitacyjnie.%sNie: przechodzi przez nią dalej jako przewód ciśnieniowy."_cp),
                    {model().profiles[net.links[i].profile].nazwa, std::string(net.id(net.links[i].from)),
                     std::string(net.id(sump)), "\r", "\r", "\r"})))
                continue;
            outlet_end = k + 1;
            break;
        }
        // Up to the last segment before the outlet that does not fall.
        std::size_t last = i;
        for (std::size_t k = i + 1; k < outlet_end; ++k)
            if (!falls(net.links[k])) last = k;
        for (std::size_t k = i + 1; k <= last; ++k) {
            if (net.links[k].tank) continue;
            net.links[k].rising_main = true;
            pressurised[static_cast<std::size_t>(net.links[k].from)] = 1;
        }
    }
    rising_conduits(net, bottom, out.warnings);
    if (!out.warnings.empty() && heard && !heard(out.warnings)) return out;
    // The conduits whose bore a shipped series gives, and those no series
    // gives a bore, which go out at their typed diameter: said with the file.
    for (const shipped_bore& s : shipped_bores(net))
        out.notes.push_back(format_language_text(
            msg("msg_AssumedShippedBoreConduit",
                "%s %s mm: średnica wewnętrzna %s mm z typoszeregu \"%s\" (odcinków: %d)"_cp),
            {s.material, FloatToStr(s.diameter), Format("%.1f", {s.found.bore}), s.found.series->main.name, s.count}));
    for (const net_link& l : net.links)
        if (!l.pump && !l.tank && pipe_bore_of(network::at(l.left()), network::type(l)).source == bore_source::typed)
            out.notes.push_back(typed_bore_line(net, l));

    net.name_links<folded_hash, folded_equal>(0);

    file_text text(put, text_room(net) + net.links.size() * 32);
    const bool any_wet_well = std::find(wet_well.begin(), wet_well.end(), 1) != wet_well.end();
    text.section({"[OPTIONS]", "FLOW_UNITS CMS", "START_TIME: 10:00", "END_TIME: 15:00"});
    // A rising main runs full under the pump's pressure: the engine's
    // default routing step of 20 s leaves a part of the water that fills it
    // out of its balance (above 1 % on a short run), one of 5 s does not.
    if (any_wet_well) (text << "ROUTING_STEP 5").end();
    text.section({"[JUNCTIONS]", ";Name Elevation MaxDepth InitDepth SurDepth Aponded",
                  ";------------------------------"});
    for (std::size_t i = 0; i < net.nodes.size(); ++i)
        if (!outfall[i] && !wet_well[i] && !tank_at[i])
            ((text << net.nodes[i].id).tab().fixed(elevation[i], millimetres).tab().fixed(max_depth[i], millimetres)
             << (pressurised[i] ? rising_main_surcharge : "\t0\t0\t0"))
                .end();
    text.section({"[OUTFALLS]", ";Name Elevation Type", ";------------------------------"});
    for (std::size_t i = 0; i < net.nodes.size(); ++i)
        if (outfall[i]) ((text << net.nodes[i].id).tab().fixed(elevation[i], millimetres) << "\tFREE").end();
    // The tanks' openings, each with the storage node it leaves.
    const bool any_tank = std::any_of(net.links.begin(), net.links.end(), [](const net_link& l) { return l.tank; });
    // A tank's water stands at its (lowest) outlet.
    std::vector<std::optional<double>> tank_full(net.nodes.size());
    for (const net_link& l : net.links)
        if (l.tank) {
            std::optional<double>& full = tank_full[static_cast<std::size_t>(l.from)];
            full = std::min(full.value_or(offset(l, l.outlet(), l.from)), offset(l, l.outlet(), l.from));
        }
    if (any_wet_well || any_tank) {
        text.section({"[STORAGE]", ";Name Elev. MaxDepth InitDepth Shape Length Width Slope SurDepth Fevap",
                      ";------------------------------"});
        for (std::size_t i = 0; i < net.nodes.size(); ++i)
            if (wet_well[i]) {
                // A round wet well: a cylinder of the diameter as long as wide.
                text << net.nodes[i].id;
                text.tab().fixed(elevation[i], millimetres).tab().fixed(well_depth[i], millimetres);
                (text << "\t0\tCYLINDRICAL\t").fixed(well_diameter[i], millimetres).tab();
                (text.fixed(well_diameter[i], millimetres) << "\t0\t0\t0").end();
            } else if (tank_at[i]) {
                // A tank, upright walls: a box of its plan, or a cylinder of
                // its diameter; it stands full up to its outlet, as a tank
                // in use does.
                const tank_store& t = *tank_at[i];
                text << net.nodes[i].id;
                text.tab().fixed(elevation[i], millimetres).tab().fixed(max_depth[i], millimetres).tab();
                text.fixed(std::min(tank_full[i].value_or(0.0), max_depth[i]), millimetres);
                (text << (t.length > 0 ? "\tPYRAMIDAL\t" : "\tCYLINDRICAL\t"))
                    .fixed(t.length > 0 ? t.length : t.width, millimetres)
                    .tab();
                (text.fixed(t.width, millimetres) << "\t0\t0\t0").end();
            }
    }
    text.section({"[CONDUITS]", ";Name FromNode ToNode Length Roughness InOffset OutOffset InitFlow",
                  ";-------------------------------------------------------------"});
    net.for_each_link(false, [&](const net_link& l) {
        if (l.tank) return;
        const wezel& w = network::at(l.left());
        // The line before an object that begins with ";" is its description.
        if (const std::string note = pipe_in_pipe_note(w); !note.empty()) (text << ";" << note).end();
        (text << l).tab() << net.id(l.from);
        ((text.tab() << net.id(l.to)).tab().fixed(w.dlug, millimetres) << "\t0.013\t")
            .fixed(offset(l, l.inlet(), l.from), millimetres);
        // The flow through the conduit: the summed flow at its inlet, the
        // node it leaves in the flow's direction, whichever way the table
        // is ordered.
        text.tab().fixed(offset(l, l.outlet(), l.to), millimetres).tab();
        text.fixed(network::at(l.inlet()).sflow / 3600, 6).end();
    });
    if (any_tank) {
        // The water leaves a tank over the bottom of its outlet: a side
        // opening as wide as the segment's pipe, at the outlet's level over
        // the tank's bottom, with a sharp edge's coefficient.
        text.section({"[ORIFICES]", ";Name FromNode ToNode Type Offset Qcoeff Gated CloseTime",
                      ";-------------------------------------------------------------"});
        net.for_each_link(false, [&](const net_link& l) {
            if (!l.tank) return;
            (text << l).tab() << net.id(l.from);
            ((text.tab() << net.id(l.to)) << "\tSIDE\t").fixed(offset(l, l.outlet(), l.from), millimetres);
            (text << "\t0.65\tNO\t0").end();
        });
    }
    pumps(net, ";Name FromNode ToNode PumpCurve", "*", text);
    coordinates(net, text);
    text.section({"[XSECTIONS]", ";Link Shape Geom1 Geom2 Geom3 Geom4", ";-------------------------------"});
    net.for_each_link(false, [&](const net_link& l) {
        ((text << l << (l.rising_main ? "\tFORCE_MAIN\t" : "\tCIRCULAR\t"))
             .fixed(pipe_bore(network::at(l.left()), network::type(l)) / 1000, 3)
         << (l.rising_main ? rising_main_roughness : "\t0\t0\t0"))
            .end();
    });
    text.section({"[DWF]", ";Node Constituent Baseline", ";------------------------------"});
    for (const net_node& n : net.nodes) {
        double inflow = 0;
        net.for_each_row(n, [&](occurrence o) { inflow += network::at(o).flow; });
        if (inflow > 0) ((text << n.id << "\tFLOW\t").fixed(inflow / 3600, 6)).end();
    }
    out.text = text.finish();
    return out;
}
