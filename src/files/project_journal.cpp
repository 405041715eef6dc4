#include "files/project_journal.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

#include "files/project_format.h"
#include "files/project_reader.h"
#include "files/project_writer.h"
#include "files/settings.h"
#include "model/crossings.h"
#include "model/drainage.h"
#include "model/flows.h"
#include "model/node_fields.h"
#include "model/profile_set.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "model/tanks.h"
#include "model/terrain.h"
#include "platform/bulk_memory.h"
#include "platform/ini.h"
#include "platform/page_buffer.h"

namespace {

// --- what a save writes, part by part ------------------------------------------------------------

std::string header_text(const odcinek& p) {
    std::string out;
    for (const header_key& k : header_keys()) {
        out += k.key;
        out += '=';
        k.put(out, p);
        out += '\n';
    }
    return out;
}

template <class R>
std::string entries_text(const std::vector<R>& entries, const std::vector<line_item<R>>& items,
                         bool terminated = false) {
    std::string out;
    for (const R& r : entries) {
        put_line(out, items, r, terminated);
        out += '\n';
    }
    return out;
}

// A node as the columns of a file write it differs.
bool saved_node_differs(const wezel& a, const wezel& b) {
    std::string x, y;
    for (const node_column& c : node_columns()) {
        if (c.same && c.same(a, b)) continue;
        x.clear();
        y.clear();
        c.put(x, a);
        c.put(y, b);
        if (x != y) return true;
    }
    return false;
}

// One list of a profile's attachments: its part, whether two profiles hold
// it alike as a save writes it, and the exchange of the lists.
struct list_part {
    uint32_t part;
    bool (*same)(const odcinek& a, const odcinek& b);
    void (*exchange)(odcinek& a, odcinek& b);
    void (*copy)(odcinek& to, const odcinek& from);
};

template <class R, std::vector<R> odcinek::*List, const std::vector<line_item<R>>& (*Items)(), bool Terminated>
list_part part_of(uint32_t part) {
    return {part,
            [](const odcinek& a, const odcinek& b) {
                return a.*List == b.*List ||
                       entries_text(a.*List, Items(), Terminated) == entries_text(b.*List, Items(), Terminated);
            },
            [](odcinek& a, odcinek& b) { std::swap(a.*List, b.*List); },
            [](odcinek& to, const odcinek& from) { to.*List = from.*List; }};
}

const std::vector<list_part>& list_parts() {
    static const std::vector<list_part> parts = {
        part_of<kolizja, &odcinek::crossings, crossing_items, false>(part_crossings),
        part_of<oslonowa, &odcinek::casings, casing_items, false>(part_casings),
        part_of<przekroj, &odcinek::sections, section_items, true>(part_sections),
        part_of<teren_opis, &odcinek::terrain_descriptions, terrain_items, false>(part_terrain_descriptions),
        part_of<granica_opis, &odcinek::boundaries, boundary_items, false>(part_boundaries),
        part_of<rzedne_npm, &odcinek::ordinates, ordinate_items, false>(part_ordinates),
        // The records a save leaves out (of nodes that are no tank now) are
        // compared too: they come back with an undo of the object's change.
        part_of<mat_osadnik, &odcinek::tanks, tank_items, false>(part_tanks),
    };
    return parts;
}

// Exchanges every value of two profiles but their lists, their id and
// what the calculation and the drawing make of them.
void exchange_header(odcinek& a, odcinek& b) {
    using std::swap;
    swap(a, b);
    swap(a.idp, b.idp);
    swap(a.nodes, b.nodes);
    swap(a.ordinates, b.ordinates);
    swap(a.casings, b.casings);
    swap(a.crossings, b.crossings);
    swap(a.sections, b.sections);
    swap(a.bill, b.bill);
    swap(a.added_materials, b.added_materials);
    swap(a.tanks, b.tanks);
    swap(a.terrain_descriptions, b.terrain_descriptions);
    swap(a.boundaries, b.boundaries);
    swap(a.terrain_lines, b.terrain_lines);
    swap(a.statistics, b.statistics);
    swap(a.volume_totals, b.volume_totals);
}

template <class R, class F>
std::string records_text(const std::vector<R>& records, F&& put) {
    std::string out;
    for (const R& r : records) {
        put(out, r);
        out += '\n';
    }
    return out;
}

std::string series_text(const std::vector<mat_rura_typosz>& series) {
    return records_text(series, [](std::string& out, const mat_rura_typosz& s) {
        for (const series_key& k : series_keys()) {
            out += k.key;
            out += '=';
            k.put(out, s);
            out += '\r';
        }
    });
}

// --- the image of the project as the last command left it ----------------------------------------

struct project_values {
    std::vector<mat_studzienka> sumps;
    std::vector<mat_rura_typosz> series;
    // The writes of the settings' text: that text is made only when they
    // differ (a step keeps it).
    ini_record settings;
    projekt_dane data;
    int32_t next_typosz_id = 0;
    std::array<double, 4> sheet_origins{};
    int main_profile_id = -1;
    std::string config_file;
    std::array<uint8_t, column_kind_count> column_order{};
};

project_values current_values(bool with_lists) {
    const model_state& m = model();
    project_values v;
    if (with_lists) {
        v.sumps = m.project.sumps.items();
        v.series = m.project.pipe_series;
    }
    v.settings = project_settings_record();
    v.data = m.project.dane;
    v.next_typosz_id = m.project.next_typosz_id;
    v.sheet_origins = m.project.sheet_origins;
    v.main_profile_id = id_at(m.project.main_profile);
    v.config_file = m.project.ConfigFile;
    v.column_order = m.column_order;
    return v;
}

struct project_image {
    bool valid = false;
    std::vector<odcinek> profiles;
    project_values values;
    int current_id = -1;  // the current profile's
};

project_image g_image;

std::size_t g_absorbed = 0;
std::size_t g_loaded = 0;
// The mark was put on by a look within the command still running, before
// its step (it was off when the command began).
bool g_mark_shown_early = false;

// Makes `to` the profile `from` but for the terrain lines, which each
// keeps: the lines are what the calculation makes of the nodes and no save
// writes them, and a profile's lines are many times the size of its nodes.
// Without `with_nodes` each keeps its own nodes too (a step that changed
// no node holds none: the nodes of a long profile are most of it).
void assign_but_lines(odcinek& to, odcinek& from, bool with_nodes = true) {
    auto to_lines = std::move(to.terrain_lines);
    auto from_lines = std::move(from.terrain_lines);
    node_list to_nodes, from_nodes;
    if (!with_nodes) {
        to_nodes = std::move(to.nodes);
        from_nodes = std::move(from.nodes);
    }
    auto put_back = [&] {
        to.terrain_lines = std::move(to_lines);
        from.terrain_lines = std::move(from_lines);
        if (!with_nodes) {
            to.nodes = std::move(to_nodes);
            from.nodes = std::move(from_nodes);
        }
    };
    try {
        to = from;
    } catch (...) {
        put_back();
        throw;
    }
    put_back();
}

// The image's profiles become the project's, each but its terrain lines:
// no save writes them and no comparison reads them (the calculation makes
// them from the nodes), and they are about as large as the nodes. Each
// profile's nodes go into the room of the image's profile at its place.
void image_profiles_of(std::vector<odcinek>& profiles) {
    auto& image = g_image.profiles;
    image.resize(profiles.size());
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        assign_but_lines(image[i], profiles[i]);
        for (line_points& l : image[i].terrain_lines) line_points().swap(l);
    }
}

void take_image() {
    model_state& m = model();
    // The node arrays the copy cannot put into the room of the image before
    // it come, when they are many, from large pages faulted in at once on
    // several threads (bulk_memory.h): the image of a large project read
    // afresh would otherwise take a page fault every 4 KiB, which costs here
    // several times the copy itself.
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < m.profiles.size(); ++i) {
        const odcinek& p = m.profiles[i];
        const odcinek* old = i < g_image.profiles.size() ? &g_image.profiles[i] : nullptr;
        if (!old || old->nodes.capacity() < p.nodes.size()) bytes += p.nodes.size() * sizeof(wezel);
    }
    std::optional<bulk_scope> bulk;
    if (bytes >= page_buffer::large_page) bulk.emplace(bytes, true);
    image_profiles_of(m.profiles);
    g_image.values = current_values(true);
    g_image.current_id = id_at(m.current_profile);
    g_image.valid = true;
}

// The image's profile of an id; the place `hint` is tried first.
odcinek* image_profile(uint16_t id, std::size_t hint) {
    auto& ps = g_image.profiles;
    if (hint < ps.size() && ps[hint].idp == id) return &ps[hint];
    for (odcinek& p : ps)
        if (p.idp == id) return &p;
    return nullptr;
}

bool same_node_ids(const node_list& a, const node_list& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id) return false;
    return true;
}

// What a comparison found, beyond the step: the profiles whose nodes or
// header changed and those the command made (their annotation records
// follow their nodes), and whether the settings changed.
struct compared {
    std::vector<uint16_t> moved;
    std::vector<uint16_t> made;
    bool settings = false;
};

void note_id(std::vector<uint16_t>& ids, uint16_t id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

// What a second comparison of a profile finds joins the step the first
// made: a part or node field the step already holds keeps the state before
// the command; the others take the state the image had.
void join_profile_change(undo_step& step, uint16_t id, uint32_t parts, odcinek& was) {
    auto same = std::find_if(step.parts.begin(), step.parts.end(),
                             [id](const profile_change& c) { return c.profile_id == id; });
    if (same == step.parts.end()) {
        profile_change c;
        c.profile_id = id;
        c.parts = parts;
        assign_but_lines(c.values, was, (parts & part_nodes) != 0);
        if (step.shown_profile_id < 0) step.shown_profile_id = id;
        step.parts.push_back(std::move(c));
        return;
    }
    const uint32_t fresh = parts & ~same->parts;
    if (fresh & (part_header | part_nodes)) {
        odcinek copy = was;
        if (fresh & part_header) exchange_header(same->values, copy);
        if (fresh & part_nodes) std::swap(same->values.nodes, copy.nodes);
    }
    for (const list_part& l : list_parts())
        if (fresh & l.part) l.copy(same->values, was);
    same->parts |= fresh;
}

void join_node_change(undo_step& step, node_change&& c) {
    auto same = std::find_if(step.nodes.begin(), step.nodes.end(), [&](const node_change& x) {
        return x.profile_id == c.profile_id && x.node_id == c.node_id;
    });
    if (same == step.nodes.end()) {
        step.nodes.push_back(std::move(c));
        return;
    }
    const node_field_set fresh = c.fields & ~same->fields;
    copy_node_fields(same->values, c.values, fresh);
    same->fields |= fresh;
}

// Compares the project with the image; what differs in what a save writes
// goes into `step` (when given) as the state before, and the image takes
// the project's state. True when anything a save writes differed.
// `found` (when given) hears which profiles changed how. With `only`, just
// the profiles of those ids are compared, and what differs joins what the
// step holds (a comparison after the first, of what followed from it).
bool compare_with_image(undo_step* step, compared* found = nullptr, const std::vector<uint16_t>* only = nullptr) {
    model_state& m = model();
    bool differed = false;
    auto& ps = m.profiles;

    // The profiles: the current one first, so that a step shows it when
    // it changed there.
    std::vector<std::size_t> order;
    order.reserve(only ? only->size() : ps.size());
    if (only) {
        for (const uint16_t id : *only)
            if (const int i = index_of_id(id); i >= 0) order.push_back(static_cast<std::size_t>(i));
    } else {
        if (m.current_profile < ps.size()) order.push_back(m.current_profile);
        for (std::size_t i = 0; i < ps.size(); ++i)
            if (i != m.current_profile) order.push_back(i);
    }

    // Whether the current profile changed (its header, its attachments or
    // its nodes): a step that changed it is shown there.
    bool current_changed = false;
    for (const std::size_t i : order) {
        odcinek& now = ps[i];
        odcinek* was = image_profile(now.idp, i);
        if (!was) {
            // Made by the command: the set of profiles holds it.
            if (found) note_id(found->made, now.idp);
            continue;
        }
        // A profile the command made is held whole by the set's change.
        const bool made_now = only && found &&
                              std::find(found->made.begin(), found->made.end(), now.idp) != found->made.end();
        undo_step* record = made_now ? nullptr : step;
        uint32_t parts = 0;
        if (header_text(now) != header_text(*was)) parts |= part_header;
        for (const list_part& l : list_parts())
            if (!l.same(now, *was)) parts |= l.part;
        bool nodes_changed = false;
        if (!same_node_ids(now.nodes, was->nodes)) {
            parts |= part_nodes;
        } else if (!only) {
            // (A comparison after the first compares no node field: what
            // follows from a command there, the records' anchors, changes no
            // node.)
            // The nodes that differ are found first, so that a step takes
            // room for all their changes at once: a command that changes
            // every node of a long profile would otherwise move the records
            // gathered so far each time the list grows.
            std::vector<std::pair<std::size_t, node_field_set>> differing;
            for (std::size_t n = 0; n < now.nodes.size(); ++n) {
                const node_field_set fields = differing_node_fields(now.nodes[n], was->nodes[n]);
                if (fields != 0) differing.emplace_back(n, fields);
            }
            if (record && record->nodes.size() + differing.size() > record->nodes.capacity())
                record->nodes.reserve(std::max(record->nodes.size() + differing.size(), 2 * record->nodes.capacity()));
            for (const auto& [n, fields] : differing) {
                if (saved_node_differs(now.nodes[n], was->nodes[n])) {
                    differed = true;
                    nodes_changed = true;
                    if (record) {
                        node_change c;
                        c.profile_id = now.idp;
                        c.node_id = now.nodes[n].id;
                        c.fields = fields;
                        copy_node_fields(c.values, was->nodes[n], fields);
                        if (only) join_node_change(*record, std::move(c));
                        else record->nodes.push_back(std::move(c));
                    }
                }
                copy_node_fields(was->nodes[n], now.nodes[n], fields);
            }
        }
        if (found && (nodes_changed || (parts & (part_header | part_nodes)))) note_id(found->moved, now.idp);
        if (!only && i == m.current_profile && (nodes_changed || parts != 0)) current_changed = true;
        if (parts == 0) continue;
        differed = true;
        if (record && only) {
            join_profile_change(*record, now.idp, parts, *was);
        } else if (record) {
            profile_change c;
            c.profile_id = now.idp;
            c.parts = parts;
            // The parts a step holds are read from it alone: the rest of
            // the copy goes unused.
            assign_but_lines(c.values, *was, (parts & part_nodes) != 0);
            if (step->shown_profile_id < 0) step->shown_profile_id = now.idp;
            step->parts.push_back(std::move(c));
        }
        assign_but_lines(*was, now);
    }

    // The rest was compared before.
    if (only) return differed;

    // A step is shown in the current profile when it changed that one (its
    // header alone, say, while the flows changed the nodes of others), else
    // where the first node it changed is.
    if (step && current_changed) step->shown_profile_id = ps[m.current_profile].idp;
    else if (step && !step->nodes.empty()) step->shown_profile_id = step->nodes.front().profile_id;

    // The set of profiles: made, deleted or moved.
    bool same_set = g_image.profiles.size() == ps.size();
    for (std::size_t i = 0; same_set && i < ps.size(); ++i) same_set = g_image.profiles[i].idp == ps[i].idp;
    if (!same_set) {
        differed = true;
        if (step) {
            auto c = std::make_shared<profile_set_change>();
            for (const odcinek& p : g_image.profiles) {
                c->order.push_back({p.idp, p.crossing_source});
                const bool kept = std::any_of(ps.begin(), ps.end(), [&](const odcinek& q) { return q.idp == p.idp; });
                if (!kept) c->held.push_back(p);
            }
            for (const odcinek& p : ps) {
                const bool was = std::any_of(g_image.profiles.begin(), g_image.profiles.end(),
                                             [&](const odcinek& q) { return q.idp == p.idp; });
                if (!was) c->taken.push_back(p.idp);
            }
            c->main_id = g_image.values.main_profile_id;
            c->current_id = g_image.current_id;
            step->profiles = std::move(c);
        }
        image_profiles_of(ps);
    }

    // The project's lists and settings.
    project_values now = current_values(false);
    const bool sumps_same = m.project.sumps.items() == g_image.values.sumps ||
                            entries_text(m.project.sumps.items(), sump_items()) ==
                                entries_text(g_image.values.sumps, sump_items());
    const bool series_same = m.project.pipe_series == g_image.values.series ||
                             series_text(m.project.pipe_series) == series_text(g_image.values.series);
    const bool settings_same = now.settings == g_image.values.settings ||
                               ini_record_text(now.settings) == ini_record_text(g_image.values.settings);
    if (found && !settings_same) found->settings = true;
    if (!sumps_same || !series_same || !settings_same) {
        differed = true;
        if (step) {
            auto c = std::make_shared<project_change>();
            if (!sumps_same) {
                c->sumps = true;
                c->sump_values = g_image.values.sumps;
            }
            if (!series_same) {
                c->pipe_series = true;
                c->series_values = g_image.values.series;
            }
            if (!settings_same) {
                c->settings = true;
                c->settings_text = ini_record_text(g_image.values.settings);
                c->data = g_image.values.data;
                c->next_typosz_id = g_image.values.next_typosz_id;
                c->sheet_origins = g_image.values.sheet_origins;
                c->main_profile_id = g_image.values.main_profile_id;
                c->config_file = g_image.values.config_file;
                c->columns = g_image.values.column_order != m.column_order;
                c->column_order = g_image.values.column_order;
            }
            step->project = std::move(c);
        }
        if (!sumps_same) g_image.values.sumps = m.project.sumps.items();
        if (!series_same) g_image.values.series = m.project.pipe_series;
    }
    now.sumps = std::move(g_image.values.sumps);
    now.series = std::move(g_image.values.series);
    g_image.values = std::move(now);
    g_image.current_id = id_at(m.current_profile);
    return differed;
}

// Whether what a save writes differs from the image, by the same parts
// as compare_with_image, the image left as it stands: a look in the middle
// of a command, which makes its step only when it ends.
bool differs_from_image() {
    model_state& m = model();
    const auto& ps = m.profiles;
    if (g_image.profiles.size() != ps.size()) return true;
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const odcinek& now = ps[i];
        if (g_image.profiles[i].idp != now.idp) return true;
        const odcinek* was = image_profile(now.idp, i);
        if (!was || header_text(now) != header_text(*was)) return true;
        for (const list_part& l : list_parts())
            if (!l.same(now, *was)) return true;
        if (!same_node_ids(now.nodes, was->nodes)) return true;
        for (std::size_t n = 0; n < now.nodes.size(); ++n)
            if (differing_node_fields(now.nodes[n], was->nodes[n]) != 0 &&
                saved_node_differs(now.nodes[n], was->nodes[n]))
                return true;
    }
    const project_values now = current_values(false);
    if (m.project.sumps.items() != g_image.values.sumps &&
        entries_text(m.project.sumps.items(), sump_items()) != entries_text(g_image.values.sumps, sump_items()))
        return true;
    if (m.project.pipe_series != g_image.values.series &&
        series_text(m.project.pipe_series) != series_text(g_image.values.series))
        return true;
    return now.settings != g_image.values.settings &&
           ini_record_text(now.settings) != ini_record_text(g_image.values.settings);
}

// The annotation records follow the nodes: those of the profiles whose
// nodes or header an edit changed, of the profiles it made, and of every
// profile with a crossing linked to one of them (the crossing takes its
// twin's pipe); of every profile with crossings when the settings changed
// (the crossings' terrain and rounding follow them). The ids of the
// profiles anchored; none when nothing needed it.
std::vector<uint16_t> anchor_after(const compared& found) {
    std::vector<uint16_t> ids = found.moved;
    for (const uint16_t id : found.made) note_id(ids, id);
    const auto& ps = model().profiles;
    if (ids.empty() && !found.settings) return ids;
    for (const odcinek& p : ps) {
        const bool linked = std::any_of(p.crossings.begin(), p.crossings.end(), [&](const kolizja& k) {
            return k.twin_profile_id != 0 &&
                   (found.settings || std::find(ids.begin(), ids.end(), k.twin_profile_id) != ids.end());
        });
        if (linked || (found.settings && !p.crossings.empty())) note_id(ids, p.idp);
    }
    // A profile without records has nothing to anchor, nor to compare again.
    std::erase_if(ids, [&ps](uint16_t id) {
        const int i = index_of_id(id);
        if (i < 0) return true;
        const odcinek& p = ps[static_cast<std::size_t>(i)];
        return p.casings.empty() && p.terrain_descriptions.empty() && p.sections.empty() && p.boundaries.empty() &&
               p.ordinates.empty() && p.crossings.empty();
    });
    for (const uint16_t id : ids) anchor_annotations(static_cast<uint16_t>(index_of_id(id)));
    return ids;
}

// The serial of the newest step of the undo list; 0 when it is empty.
uint64_t newest_undo_step() {
    const model_state& m = model();
    return m.undo_list.empty() ? 0 : m.undo_list.front().serial;
}

void refresh_mark() {
    set_project_modified(newest_undo_step() != model().saved_step);
    view().undo_lists_changed();
}

// --- putting a step's state in --------------------------------------------------------------------

// Whether every profile a step's parts name, and every node its node
// changes name, is there to take it.
bool parts_fit(const undo_step& step) {
    for (const profile_change& c : step.parts)
        if (index_of_id(c.profile_id) < 0) return false;
    return true;
}

bool nodes_fit(const undo_step& step) {
    const auto& ps = model().profiles;
    int last_profile = -1;
    std::unordered_map<uint16_t, std::size_t> ids;
    for (const node_change& c : step.nodes) {
        const int p = index_of_id(c.profile_id);
        if (p < 0) return false;
        if (p != last_profile) {
            ids.clear();
            for (std::size_t n = 0; n < ps[static_cast<std::size_t>(p)].nodes.size(); ++n)
                ids.emplace(ps[static_cast<std::size_t>(p)].nodes[n].id, n);
            last_profile = p;
        }
        if (!ids.count(c.node_id)) return false;
    }
    return true;
}

void exchange_settings(project_change& c) {
    model_state& m = model();
    project_change now;
    now.settings = true;
    now.settings_text = project_settings_image();
    now.data = m.project.dane;
    now.next_typosz_id = m.project.next_typosz_id;
    now.sheet_origins = m.project.sheet_origins;
    now.main_profile_id = id_at(m.project.main_profile);
    now.config_file = m.project.ConfigFile;

    {
        // Reading settings sets the side panel's controls, whose handlers
        // write the current profile: the profiles stay as the step has them.
        std::vector<odcinek> kept = m.profiles;
        read_project_settings_image(c.settings_text, true);
        m.profiles = std::move(kept);
    }
    m.project.dane = c.data;
    m.project.next_typosz_id = c.next_typosz_id;
    m.project.sheet_origins = c.sheet_origins;
    m.project.main_profile = static_cast<int16_t>(index_of_id(c.main_profile_id));
    m.project.ConfigFile = c.config_file;
    // The columns a command moved go back with the count the file keeps (the
    // window lays them out again after the step).
    if (c.columns) std::swap(m.column_order, c.column_order);

    c.settings_text = std::move(now.settings_text);
    c.data = std::move(now.data);
    c.next_typosz_id = now.next_typosz_id;
    c.sheet_origins = now.sheet_origins;
    c.main_profile_id = now.main_profile_id;
    c.config_file = std::move(now.config_file);
}

// Exchanges the step's state with the project's. A step two commands made
// (join_newest_undo_step) may change in its node fields what the earlier
// one's node list brought: taking it back, the fields go first and the
// list after them; doing it again, the list first.
bool exchange_step(undo_step& step, bool backwards, taken_step& taken) {
    model_state& m = model();
    project_edit edit(project_edit::kind::exchange);
    auto note_profile = [&](int index) {
        if (index >= 0 && std::find(taken.profiles.begin(), taken.profiles.end(), index) == taken.profiles.end())
            taken.profiles.push_back(index);
    };
    auto exchange_parts = [&] {
        for (profile_change& c : step.parts) {
            const int p = index_of_id(c.profile_id);
            odcinek& profile = m.profiles[static_cast<std::size_t>(p)];
            if (c.parts & part_header) exchange_header(profile, c.values);
            if (c.parts & part_nodes) std::swap(profile.nodes, c.values.nodes);
            for (const list_part& l : list_parts())
                if (c.parts & l.part) l.exchange(profile, c.values);
            note_profile(p);
        }
    };
    auto exchange_nodes = [&] {
        int last_profile = -1;
        std::unordered_map<uint16_t, std::size_t> ids;
        for (node_change& c : step.nodes) {
            const int p = index_of_id(c.profile_id);
            auto& nodes = m.profiles[static_cast<std::size_t>(p)].nodes;
            if (p != last_profile) {
                ids.clear();
                for (std::size_t n = 0; n < nodes.size(); ++n) ids.emplace(nodes[n].id, n);
                last_profile = p;
            }
            exchange_node_fields(nodes[ids.at(c.node_id)], c.values, c.fields);
            note_profile(p);
        }
    };

    // The set of profiles is shown once the profiles' own changes are in too:
    // showing it recalculates the current profile, which reads the others.
    if (step.profiles && !exchange_profile_set(*step.profiles, false)) return false;
    // The profiles that came back were held without their prepared lines:
    // those are made again from their nodes, which stay as they were.
    if (step.profiles) {
        for (const uint16_t id : step.profiles->taken) {
            const int p = index_of_id(id);
            if (p < 0) continue;
            for (const uint8_t kind : {line_terrain, line_design_terrain, line_1, line_2})
                przygotuj_linie_terenu(static_cast<uint16_t>(p), kind);
        }
    }
    auto refuse = [&] {
        // The step cannot be taken: the set of profiles goes back as it was.
        if (step.profiles) exchange_profile_set(*step.profiles, false);
        return false;
    };
    if (!parts_fit(step)) return refuse();
    if (step.shown_profile_id >= 0) note_profile(index_of_id(step.shown_profile_id));
    if (backwards) {
        if (!nodes_fit(step)) return refuse();
        exchange_nodes();
        exchange_parts();
    } else {
        exchange_parts();
        if (!nodes_fit(step)) {
            exchange_parts();
            return refuse();
        }
        exchange_nodes();
    }
    if (step.project) {
        project_change& c = *step.project;
        if (c.sumps) {
            std::vector<mat_studzienka> now = m.project.sumps.items();
            m.project.sumps.assign(edit, std::move(c.sump_values));
            c.sump_values = std::move(now);
        }
        if (c.pipe_series) std::swap(m.project.pipe_series, c.series_values);
        if (c.settings) {
            exchange_settings(c);
            taken.settings = true;
        }
    }
    if (step.profiles) {
        view().profile_count_changed(m.profiles.size());
        view().tabs_odswiez(m.current_profile);
        note_profile(m.current_profile);
    }
    if (taken.profiles.empty()) note_profile(m.current_profile);
    taken.taken = true;
    return true;
}

// What the steps change, to tell whether two of them meet.
bool steps_meet(const undo_step& a, const undo_step& b) {
    if (a.profiles || b.profiles || a.project || b.project) return true;
    for (const profile_change& x : a.parts) {
        for (const profile_change& y : b.parts)
            if (x.profile_id == y.profile_id) return true;
        for (const node_change& y : b.nodes)
            if (x.profile_id == y.profile_id && (x.parts & (part_nodes | part_header))) return true;
    }
    for (const node_change& x : a.nodes) {
        for (const profile_change& y : b.parts)
            if (x.profile_id == y.profile_id && (y.parts & (part_nodes | part_header))) return true;
        for (const node_change& y : b.nodes)
            if (x.profile_id == y.profile_id && x.node_id == y.node_id && (x.fields & y.fields)) return true;
    }
    return false;
}

// The project differs from its file in what no step holds (a file read
// short of what it declares, an image that could not be taken): modified
// until it is saved.
void project_unsaved() {
    model().saved_step = std::numeric_limits<uint64_t>::max();
    refresh_mark();
}

// A command that completes an earlier one: the newest step joins the step
// `serial` (which becomes the newest), so that one undo takes both back.
// Refused (false, the lists as they were) when that step is no longer in
// the list, or when a step between them changed what either of the two
// changed.
bool join_newest_undo_step(uint64_t serial) {
    model_state& m = model();
    if (m.undo_list.empty() || serial == 0) return false;
    if (m.undo_list.front().serial == serial) return true;
    const auto at = std::find_if(m.undo_list.begin() + 1, m.undo_list.end(),
                                 [serial](const undo_step& s) { return s.serial == serial; });
    if (at == m.undo_list.end()) return false;
    const undo_step& newest = m.undo_list.front();
    if (at != m.undo_list.begin() + 1) {
        for (auto between = m.undo_list.begin() + 1; between != at; ++between)
            if (steps_meet(*between, newest) || steps_meet(*between, *at)) return false;
    }
    // A change of the set of profiles is taken with its own step alone.
    if (newest.profiles || at->profiles) return false;
    undo_step joined = std::move(*at);
    undo_step later = std::move(m.undo_list.front());
    // What both changed keeps the earlier state; the rest of the later one
    // joins.
    for (node_change& c : later.nodes) {
        auto same = std::find_if(joined.nodes.begin(), joined.nodes.end(), [&](const node_change& x) {
            return x.profile_id == c.profile_id && x.node_id == c.node_id;
        });
        if (same == joined.nodes.end()) {
            joined.nodes.push_back(std::move(c));
            continue;
        }
        const node_field_set fresh = c.fields & ~same->fields;
        copy_node_fields(same->values, c.values, fresh);
        same->fields |= fresh;
    }
    for (profile_change& c : later.parts) {
        auto same = std::find_if(joined.parts.begin(), joined.parts.end(),
                                 [&](const profile_change& x) { return x.profile_id == c.profile_id; });
        if (same == joined.parts.end()) {
            joined.parts.push_back(std::move(c));
            continue;
        }
        const uint32_t fresh = c.parts & ~same->parts;
        if (fresh & part_header) exchange_header(same->values, c.values);
        if (fresh & part_nodes) std::swap(same->values.nodes, c.values.nodes);
        for (const list_part& l : list_parts())
            if (fresh & l.part) l.exchange(same->values, c.values);
        same->parts |= fresh;
    }
    if (!joined.project) {
        joined.project = std::move(later.project);
    } else if (later.project) {
        project_change& a = *joined.project;
        project_change& b = *later.project;
        if (b.sumps && !a.sumps) {
            a.sumps = true;
            a.sump_values = std::move(b.sump_values);
        }
        if (b.pipe_series && !a.pipe_series) {
            a.pipe_series = true;
            a.series_values = std::move(b.series_values);
        }
        if (b.settings && !a.settings) {
            const bool sumps = a.sumps, series = a.pipe_series;
            auto sump_values = std::move(a.sump_values);
            auto series_values = std::move(a.series_values);
            a = std::move(b);
            a.sumps = sumps;
            a.pipe_series = series;
            a.sump_values = std::move(sump_values);
            a.series_values = std::move(series_values);
        }
    }
    m.undo_list.erase(at);
    m.undo_list.front() = std::move(joined);
    refresh_mark();
    return true;
}

class journal : public edit_journal {
public:
    void opened() override {
        g_mark_shown_early = false;
        model().edit.serial = ++model().undo_serial;
        try {
            if (!g_image.valid) {
                take_image();
            } else if (compare_with_image(nullptr)) {
                // Changed outside any edit (every command of the user runs in
                // one: what a test or a path with no command changed): taken
                // as it stands, no step, and counted for the tests.
                ++g_absorbed;
            }
        } catch (...) {
            g_image.valid = false;
        }
    }

    void closed() override {
        model_state& m = model();
        // Whatever the command did, the step decides the mark from here.
        const bool shown_early = std::exchange(g_mark_shown_early, false);
        try {
            if (!g_image.valid) {
                // The image could not be taken when the edit opened: what
                // the command changed cannot be told, so the file is behind.
                take_image();
                project_unsaved();
                return;
            }
            // The treatment page's drain length follows the table's drain
            // segment, whatever command changed it, within its step.
            page_follows_field_drain();
            // The flows summed over the connected profiles follow every
            // change of a node, in whatever profile the command made it.
            if (!m.profiles.empty()) przelicz_przeplywy();
            undo_step step;
            compared found;
            const bool differed = compare_with_image(&step, &found);
            // The annotation records follow the nodes the command moved,
            // within its own step.
            const std::vector<uint16_t> anchored = anchor_after(found);
            if (!anchored.empty()) compare_with_image(&step, &found, &anchored);
            if (!differed) {
                if (m.edit.saved) project_saved();
                // A mark shown while the command went on goes when it ended
                // where it began (it was off when the command began).
                else if (shown_early) set_project_modified(false);
                return;
            }
            step.serial = m.edit.serial;
            // The state a step of the redo list would bring back now holds
            // this change too: the one last saved is out of reach there.
            for (const undo_step& s : m.redo_list)
                if (s.serial == m.saved_step) m.saved_step = std::numeric_limits<uint64_t>::max();
            m.undo_list.push_front(std::move(step));
            if (m.undo_list.size() > undo_step_limit) {
                // The state before the oldest step can be reached no more.
                if (m.saved_step == 0) m.saved_step = std::numeric_limits<uint64_t>::max();
                m.undo_list.pop_back();
            }
            if (m.edit.join_serial != 0) join_newest_undo_step(m.edit.join_serial);
            // A save within the command wrote what it changed before.
            if (m.edit.saved) m.saved_step = newest_undo_step();
            refresh_mark();
        } catch (...) {
            g_image.valid = false;
            project_unsaved();
        }
    }

    void unsaved() override { project_unsaved(); }

    bool changed_since_opened() override {
        try {
            return g_image.valid && differs_from_image();
        } catch (...) {
            return true;
        }
    }

    void loaded() override {
        g_mark_shown_early = false;
        ++g_loaded;
        model_state& m = model();
        m.undo_list.clear();
        m.redo_list.clear();
        m.saved_step = 0;
        try {
            // The annotation records of a project read or made afresh follow
            // its nodes, as part of the load.
            for (std::size_t i = 0; i < m.profiles.size(); ++i) anchor_annotations(static_cast<uint16_t>(i));
            // So does the treatment page's drain length its drain segment.
            page_follows_field_drain();
            take_image();
        } catch (...) {
            g_image.valid = false;
        }
        refresh_mark();
    }

    void exchanged() override {
        g_mark_shown_early = false;
        try {
            if (g_image.valid) {
                // What the recalculation after the exchange moved takes its
                // records along (a step put back states whose records already
                // follow their nodes: then nothing changes).
                compared found;
                compare_with_image(nullptr, &found);
                const std::vector<uint16_t> anchored = anchor_after(found);
                if (!anchored.empty()) compare_with_image(nullptr, &found, &anchored);
            }
        } catch (...) {
            g_image.valid = false;
        }
        refresh_mark();
    }
};

journal g_journal;

}  // namespace

void install_project_journal() {
    g_image = {};
    set_edit_journal(&g_journal);
}

void remove_project_journal() {
    if (current_edit_journal() == &g_journal) set_edit_journal(nullptr);
    g_image = {};
}

taken_step take_undo_step(bool backwards) {
    model_state& m = model();
    auto& from = backwards ? m.undo_list : m.redo_list;
    auto& to = backwards ? m.redo_list : m.undo_list;
    taken_step taken;
    while (!from.empty()) {
        undo_step step = std::move(from.front());
        from.pop_front();
        taken = {};
        if (!exchange_step(step, backwards, taken)) continue;
        to.push_front(std::move(step));
        break;
    }
    return taken;
}

void project_saved() {
    model_state& m = model();
    // Within a command's edit its changes are no step yet: the step the
    // edit makes is the one saved.
    if (editing_as(project_edit::kind::change)) m.edit.saved = true;
    m.saved_step = newest_undo_step();
    refresh_mark();
}

bool drop_newest_step_that_changed_nothing() {
    model_state& m = model();
    if (m.undo_list.empty() || m.edit.depth > 0) return false;
    const undo_step& s = m.undo_list.front();
    // Only a step of the settings and the title block alone is told apart.
    if (!s.nodes.empty() || !s.parts.empty() || s.profiles || !s.project) return false;
    const project_change& c = *s.project;
    if (c.sumps || c.pipe_series || !c.settings || c.columns) return false;
    if (c.next_typosz_id != m.project.next_typosz_id || c.sheet_origins != m.project.sheet_origins ||
        c.main_profile_id != id_at(m.project.main_profile) || c.config_file != m.project.ConfigFile)
        return false;
    if (c.settings_text != project_settings_image()) return false;
    m.undo_list.pop_front();
    refresh_mark();
    return true;
}

void show_mark_when_changed() {
    model_state& m = model();
    if (m.project_modified || !g_image.valid || !editing_as(project_edit::kind::change)) return;
    try {
        if (differs_from_image()) {
            set_project_modified(true);
            g_mark_shown_early = true;
        }
    } catch (...) {
        // The command's end compares again and decides.
    }
}

std::string saved_project_text() {
    std::string text;
    project_body(text);
    text += project_settings_image();
    return text;
}

std::size_t changes_outside_edits() { return g_absorbed; }

std::size_t projects_loaded() { return g_loaded; }
