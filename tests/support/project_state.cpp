/*
 * Flattens the program's model into maps from a field's name to its value written as text, so that
 * two states of a project can be compared field by field and their differences listed. Overloads
 * of text_of write each value type; fields_of puts them under names built from a prefix and the
 * member's own name; one function per record type names that record's fields.
 * project_record_fields walks every profile with its nodes and annotations, then the project's
 * sumps, pipe series and data; record_fields does the same for one record with no prefix.
 * state_differences and state_difference_text compare two such maps and report what changed.
 */
#include "support/project_state.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <type_traits>

#include "model/records.h"
#include "model/state.h"
#include "platform/cp1250.h"

namespace {

// Seventeen significant digits are enough for any two different doubles to give different texts,
// so the smallest change to a value shows as a difference; 0.1, for example, is written as
// 0.10000000000000001.
std::string text_of(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}
// Widening a float to double is exact, so the same float always gives the same text and different
// floats give different texts.
std::string text_of(float v) { return text_of(static_cast<double>(v)); }
// Both sides of the pair in one field, joined by a slash.
std::string text_of(const value_pair& v) { return text_of(v.s1) + "/" + text_of(v.s2); }
// Quoted so that spaces at a text's ends stay visible in a difference line.
std::string text_of(const std::string& v) { return "\"" + v + "\""; }
std::string text_of(const rare_text& v) { return text_of(std::string(v.str())); }
// bool and char have their own non-template overloads, which overload resolution prefers over the
// integral template below, so they keep these forms rather than becoming numbers.
std::string text_of(bool v) { return v ? "true" : "false"; }
std::string text_of(char v) { return std::string("'") + v + "'"; }
// Every other integral type is written as a decimal number through long long.
template <class T>
requires std::is_integral_v<T> std::string text_of(T v) { return std::to_string(static_cast<long long>(v)); }
// Each element is quoted and followed by a comma, so the element boundaries stay visible; an empty
// list gives "[]".
std::string text_of(const std::vector<std::string>& v) {
    std::string out = "[";
    for (const std::string& s : v) out += text_of(s) + ",";
    return out + "]";
}

// Fields of one record under a name: add("dno", w.dno) adds "<prefix>: dno".
class fields_of {
public:
    // Keeps a reference to the output map, so the map must outlive this object.
    fields_of(state_fields& out, std::string prefix) : out_(out), prefix_(std::move(prefix)) {}
    template <class T>
    void add(std::string_view name, const T& v) {
        // An add under a name already present replaces its value, so a name added twice keeps the
        // last one.
        out_[prefix_ + ": " + std::string(name)] = text_of(v);
    }

private:
    state_fields& out_;
    std::string prefix_;
};

// Stringizes the member, so f.FIELD(w, dno) becomes f.add("dno", (w).dno) and each key is the
// member's own name.
#define FIELD(r, f) add(#f, (r).f)

// The common header of library records, shared by tanks, sumps and pipe series.
void main_fields(fields_of& f, const mat_main& m) {
    f.add("main.name", m.name);
    f.add("main.id", m.id);
    f.add("main.unit", m.unit);
    f.add("main.quantity", m.quantity);
    f.add("main.quantity2", m.quantity2);
}

void adds_fields(fields_of& f, const mat_adds& a) {
    f.add("adds.description", a.description);
    f.add("adds.producer", a.producer);
    f.add("adds.type", a.type);
    f.add("adds.index", a.index);
    f.add("adds.node_name", a.node_name);
    f.add("adds.material", a.material);
    f.add("adds.date", a.date);
    f.add("adds.node_id", a.node_id);
    f.add("adds.hide", a.hide);
    // Cast so that the integral overload writes the colour as a number.
    f.add("adds.color", static_cast<long long>(a.color));
    f.add("adds.cad_color", a.cad_color);
}

// Every field of a node but what the drawings and the bill of materials
// leave at it (drawn, volumes, marks, draw_factor, draw_x), which the next
// drawing or bill makes again.
static_assert(sizeof(wezel) == 552, "a field of the node was added or removed: name it below");
// The order of the adds does not change the result, since each field is keyed by its name.
void node_fields(fields_of& f, const wezel& w) {
    f.FIELD(w, id);
    f.FIELD(w, rings);
    f.FIELD(w, scale);
    f.FIELD(w, lin);
    f.FIELD(w, lin2);
    f.FIELD(w, ter);
    f.FIELD(w, ter_used);
    f.FIELD(w, terp);
    f.FIELD(w, terp_used);
    f.FIELD(w, dno);
    f.FIELD(w, zag);
    f.FIELD(w, depth_below_terrain);
    f.FIELD(w, fi);
    f.FIELD(w, lin_used);
    f.FIELD(w, lin2_used);
    f.FIELD(w, temp);
    f.FIELD(w, szer);
    f.FIELD(w, flow);
    f.FIELD(w, flow_in);
    f.FIELD(w, dlug);
    f.FIELD(w, spad);
    f.FIELD(w, odl);
    f.FIELD(w, kat);
    f.FIELD(w, sflow);
    f.FIELD(w, calc1);
    f.FIELD(w, rad);
    f.FIELD(w, mat);
    f.FIELD(w, obiekt);
    f.FIELD(w, kom);
    f.FIELD(w, wez);
    f.FIELD(w, result);
    f.FIELD(w, var);
    f.FIELD(w, var2);
    f.FIELD(w, dx);
    f.FIELD(w, dy);
    f.FIELD(w, direction);
    f.FIELD(w, wsplx);
    f.FIELD(w, wsply);
    f.FIELD(w, tidx);
    f.FIELD(w, object_index);
    f.FIELD(w, series_index);
    f.FIELD(w, size_index);
    f.FIELD(w, terp_filled);
    f.FIELD(w, szer_filled);
    f.FIELD(w, dno_filled);
    f.FIELD(w, bulge);
}

// The annotation records: every field but the editor's working row map.
void ordinate_fields(fields_of& f, const rzedne_npm& r) {
    f.FIELD(r, ordinate);
    f.FIELD(r, description);
    f.FIELD(r, line_code);
    f.FIELD(r, node_id);
    f.FIELD(r, node_index);
    f.FIELD(r, chainage);
    f.FIELD(r, distance);
}

void terrain_fields(fields_of& f, const teren_opis& t) {
    f.FIELD(t, abbreviation);
    f.FIELD(t, description);
    f.FIELD(t, hatching);
    f.FIELD(t, node_id);
    f.FIELD(t, length);
    f.FIELD(t, chainage);
    f.FIELD(t, distance);
}

void boundary_fields(fields_of& f, const granica_opis& b) {
    f.FIELD(b, left_text);
    f.FIELD(b, right_text);
    f.FIELD(b, node_id);
    f.FIELD(b, chainage);
    f.FIELD(b, distance);
    f.FIELD(b, angle);
    f.FIELD(b, automatic);
}

void casing_fields(fields_of& f, const oslonowa& c) {
    f.FIELD(c, material);
    f.FIELD(c, description);
    f.FIELD(c, kind);
    f.FIELD(c, node_id);
    f.FIELD(c, length);
    f.FIELD(c, diameter);
    f.FIELD(c, chainage);
    f.FIELD(c, distance);
}

// A crossing's label is built for a drawing, not kept.
void crossing_fields(fields_of& f, const kolizja& k) {
    f.FIELD(k, medium);
    f.FIELD(k, description);
    f.FIELD(k, node_id);
    f.FIELD(k, twin_profile_id);
    f.FIELD(k, twin_node_id);
    f.FIELD(k, ordinate);
    f.FIELD(k, diameter);
    f.FIELD(k, diameter2);
    f.FIELD(k, height);
    f.FIELD(k, chainage);
    f.FIELD(k, distance);
    f.FIELD(k, twin_distance);
    f.FIELD(k, pipe_ordinate);
    f.FIELD(k, depth);
    f.FIELD(k, clearance);
    f.FIELD(k, angle);
    f.FIELD(k, own_clearance);
    f.FIELD(k, projected);
    f.FIELD(k, to_remove);
    f.FIELD(k, constant_depth);
    f.FIELD(k, automatic);
    f.FIELD(k, awaiting_terrain);
    f.FIELD(k, below);
}

void section_fields(fields_of& f, const przekroj& s) {
    f.FIELD(s, layer_name_list);
    f.FIELD(s, layer_abbreviation_list);
    f.FIELD(s, layer_thickness_list);
    f.FIELD(s, name);
    f.FIELD(s, layer_names);
    f.FIELD(s, layer_abbreviations);
    f.FIELD(s, layer_thicknesses);
    f.FIELD(s, node_id);
    f.FIELD(s, chainage);
    f.FIELD(s, distance);
    f.FIELD(s, ground_water);
}

void tank_fields(fields_of& f, const mat_osadnik& t) {
    main_fields(f, t.main);
    adds_fields(f, t.adds);
    // The two elements of r_top are named by their index.
    f.add("r_top[0]", t.r_top[0]);
    f.add("r_top[1]", t.r_top[1]);
    f.FIELD(t, height_outlet_bottom);
    f.FIELD(t, volume);
    f.FIELD(t, length);
    f.FIELD(t, width);
    f.FIELD(t, height);
    f.FIELD(t, height_inlet_bottom);
    f.FIELD(t, inlet_diameter);
    f.FIELD(t, r_bottom);
    f.FIELD(t, distance_to_next);
    f.FIELD(t, partition1_left);
    f.FIELD(t, partition2_left);
    f.FIELD(t, base1_width);
    f.FIELD(t, base1_height);
    f.FIELD(t, base1_distance_from_left);
    f.FIELD(t, base2_width);
    f.FIELD(t, base2_distance_from_right);
    f.FIELD(t, basement_width);
    f.FIELD(t, basement_length);
    f.FIELD(t, basement_height);
    f.FIELD(t, thickness);
    f.FIELD(t, partition1_height);
    f.FIELD(t, partition2_height);
    f.FIELD(t, file_next);
    // Covers are numbered from 0 under "covers[i]." with no separate count, so an added or removed
    // cover shows only as names that appear or vanish.
    for (std::size_t i = 0; i < t.covers.size(); ++i) {
        const tank_cover& c = t.covers[i];
        const std::string n = "covers[" + std::to_string(i) + "].";
        f.add(n + "width", c.width);
        f.add(n + "length", c.length);
        f.add(n + "distance_from_left", c.distance_from_left);
        f.add(n + "extension_height", c.extension_height);
        f.add(n + "height", c.height);
        f.add(n + "filter_diameter", c.filter_diameter);
        f.add(n + "filter_top_to_pipe_bottom_distance", c.filter_top_to_pipe_bottom_distance);
        f.add(n + "max_extension_count", c.max_extension_count);
    }
}

// A sump's fields, but what its computation of the bottom leaves for the
// drawing and the bill (never stored).
void sump_fields(fields_of& f, const mat_studzienka& s) {
    // A sump's shared library header comes first, then its own fields.
    main_fields(f, s.main);
    adds_fields(f, s.adds);
    f.FIELD(s, anchor2ground);
    f.FIELD(s, without_bottom);
    f.FIELD(s, drop);
    f.FIELD(s, max_extension_count);
    f.FIELD(s, height_all);
    f.FIELD(s, diameter);
    f.FIELD(s, cover_diameter);
    f.FIELD(s, cover_height);
    f.FIELD(s, cone_height);
    f.FIELD(s, thickness);
    f.FIELD(s, bottom_thickness);
    f.FIELD(s, filter_diameter);
    f.FIELD(s, filter_top_to_pipe_bottom_distance);
    f.FIELD(s, drop_diameter);
    f.FIELD(s, drop_corr_y);
    f.FIELD(s, height_bottom2inlet);
    f.FIELD(s, cover_distance_from_border);
    f.FIELD(s, extension_height);
    f.FIELD(s, height_above_terrain);
    f.FIELD(s, drop_size);
    f.FIELD(s, fittings_lift);
    f.FIELD(s, height_ordinate);
    f.FIELD(s, bottom);
    f.FIELD(s, connections);
    f.FIELD(s, inlet_nodes);
    f.FIELD(s, inlet_diameters);
    f.FIELD(s, inlet_angles);
    f.FIELD(s, inlet_ordinates);
    f.FIELD(s, fittings);
    f.FIELD(s, extra_inlet);
    f.FIELD(s, kind);
}

// A series' shared library header comes first, then its own pipe fields.
void series_fields(fields_of& f, const mat_rura_typosz& s) {
    main_fields(f, s.main);
    adds_fields(f, s.adds);
    f.FIELD(s, thickness);
    f.FIELD(s, indexes);
    f.FIELD(s, length);
    f.FIELD(s, diameter);
    f.FIELD(s, pipe_class);
    f.FIELD(s, sdr);
    f.FIELD(s, sn);
    f.FIELD(s, pn);
    f.FIELD(s, roughness);
    f.FIELD(s, medium);
    f.FIELD(s, mop);
}

// The header of a profile a user sets (its name, network, drawing and
// calculation modes, its own scale and start, its pipe series).
void header_fields(fields_of& f, const odcinek& p) {
    f.FIELD(p, nazwa);
    f.FIELD(p, networktype);
    f.FIELD(p, idp);
    f.FIELD(p, startX);
    f.FIELD(p, startY);
    f.FIELD(p, startAngle);
    f.FIELD(p, pskalax);
    f.FIELD(p, pskala);
    f.FIELD(p, poziom_wart);
    f.FIELD(p, poziom);
    f.FIELD(p, rysuj);
    f.FIELD(p, rownol);
    f.FIELD(p, pl2r_wart);
    f.FIELD(p, pl2r);
    f.FIELD(p, stala);
    f.FIELD(p, stala_odleglosci);
    f.FIELD(p, rzedna);
    f.FIELD(p, domysl_typ_kresk);
    f.FIELD(p, main_typosz_id);
}

// Writes the record count under "<prefix> count", then each record under "<prefix> <i>" numbered
// from 1; for example, two casings give "..., casing count" = 2 and fields such as "..., casing 2:
// material". A removed record shows as a changed count plus fields going to (none).
template <class R, class F>
void each_record(state_fields& out, const std::string& prefix, const std::vector<R>& records, F fields) {
    out[prefix + " count"] = std::to_string(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        fields_of f(out, prefix + " " + std::to_string(i + 1));
        fields(f, records[i]);
    }
}

#undef FIELD

}  // namespace

namespace {

// With an empty prefix each name comes out as ": dno"; cutting the first two characters leaves
// just "dno".
template <class R, class F>
state_fields fields_alone(const R& r, F fields) {
    state_fields named;
    fields_of f(named, "");
    fields(f, r);
    state_fields out;
    for (auto& [name, value] : named) out[name.substr(2)] = std::move(value);
    return out;
}

}  // namespace

// One record's fields alone, named only by member, so records of the same type from different
// places can be compared directly.
state_fields record_fields(const odcinek& header) { return fields_alone(header, header_fields); }
state_fields record_fields(const wezel& node) { return fields_alone(node, node_fields); }
state_fields record_fields(const rzedne_npm& ordinate) { return fields_alone(ordinate, ordinate_fields); }
state_fields record_fields(const teren_opis& terrain) { return fields_alone(terrain, terrain_fields); }
state_fields record_fields(const granica_opis& boundary) { return fields_alone(boundary, boundary_fields); }
state_fields record_fields(const oslonowa& casing) { return fields_alone(casing, casing_fields); }
state_fields record_fields(const kolizja& crossing) { return fields_alone(crossing, crossing_fields); }
state_fields record_fields(const przekroj& section) { return fields_alone(section, section_fields); }
state_fields record_fields(const mat_osadnik& tank) { return fields_alone(tank, tank_fields); }
state_fields record_fields(const mat_studzienka& sump) { return fields_alone(sump, sump_fields); }
state_fields record_fields(const mat_rura_typosz& series) { return fields_alone(series, series_fields); }

// The keys carry each profile's index and name, and each node's index and name, so renaming a
// profile or node, or inserting one before others, changes those keys: the change is then reported
// as fields removed and fields added, not as changed values.
state_fields project_record_fields() {
    state_fields out;
    const model_state& m = model();
    out["profile count"] = std::to_string(m.profiles.size());
    for (std::size_t n = 0; n < m.profiles.size(); ++n) {
        const odcinek& p = m.profiles[n];
        const std::string name = "profile " + std::to_string(n + 1) + " " + p.nazwa;
        {
            fields_of f(out, name);
            header_fields(f, p);
        }
        // The node count lets a change in the number of nodes show even where the node keys shift.
        out[name + ", node count"] = std::to_string(p.nodes.size());
        for (std::size_t i = 0; i < p.nodes.size(); ++i) {
            fields_of f(out, name + ", node " + std::to_string(i + 1) + " " + p.nodes[i].wez);
            node_fields(f, p.nodes[i]);
        }
        each_record(out, name + ", ordinate", p.ordinates, ordinate_fields);
        each_record(out, name + ", terrain description", p.terrain_descriptions, terrain_fields);
        each_record(out, name + ", boundary", p.boundaries, boundary_fields);
        each_record(out, name + ", casing", p.casings, casing_fields);
        each_record(out, name + ", crossing", p.crossings, crossing_fields);
        each_record(out, name + ", cross-section", p.sections, section_fields);
        each_record(out, name + ", tank", p.tanks, tank_fields);
    }
    // Sumps and pipe series belong to the project, not to a profile, so they are listed once under
    // their own prefixes.
    each_record(out, "sump", m.project.sumps.items(), sump_fields);
    each_record(out, "pipe series", m.project.pipe_series, series_fields);
    // Project-wide data, the main profile and the next series id, all under the prefix "project".
    fields_of f(out, "project");
    const projekt_dane& d = m.project.dane;
    f.add("dane.inwestor", d.inwestor);
    f.add("dane.inor_miejscowosc", d.inor_miejscowosc);
    f.add("dane.inor_kod", d.inor_kod);
    f.add("dane.inor_poczta", d.inor_poczta);
    f.add("dane.obiekt", d.obiekt);
    f.add("dane.inwestycja", d.inwestycja);
    f.add("dane.miejscowosc", d.miejscowosc);
    f.add("dane.kod", d.kod);
    f.add("dane.poczta", d.poczta);
    f.add("dane.gmina", d.gmina);
    f.add("dane.dzialka", d.dzialka);
    f.add("dane.branza", d.branza);
    f.add("dane.nr_zlecenia", d.nr_zlecenia);
    f.add("dane.data", d.data);
    f.add("dane.wlas1", d.wlas1);
    f.add("dane.wlas2", d.wlas2);
    f.add("dane.wlas3", d.wlas3);
    f.add("main_profile", m.project.main_profile);
    f.add("next_typosz_id", m.project.next_typosz_id);
    // One field per sheet origin, named by its index from 0.
    for (std::size_t i = 0; i < m.project.sheet_origins.size(); ++i)
        f.add("sheet_origins[" + std::to_string(i) + "]", m.project.sheet_origins[i]);
    return out;
}

// Names found in before come first (removed or changed), then names only in after (added), each
// pass in the maps' iteration order. At most `limit` lines are kept and the rest are only counted;
// for example, with a limit of 2 and five differences, two lines are followed by "... and 3 more".
// A limit of 0 leaves only that counting line, and equal states give an empty list.
std::vector<std::string> state_differences(const state_fields& before, const state_fields& after, std::size_t limit) {
    std::vector<std::string> out;
    std::size_t more = 0;
    auto note = [&](const std::string& text) {
        if (out.size() < limit) out.push_back(text);
        else ++more;
    };
    for (const auto& [name, value] : before) {
        const auto it = after.find(name);
        if (it == after.end()) note(name + ": " + value + " -> (none)");
        else if (it->second != value) note(name + ": " + value + " -> " + it->second);
    }
    for (const auto& [name, value] : after)
        if (!before.contains(name)) note(name + ": (none) -> " + value);
    if (more > 0) out.push_back("... and " + std::to_string(more) + " more");
    return out;
}

// One difference per line, each ending in a newline; equal states give an empty text.
std::string state_difference_text(const state_fields& before, const state_fields& after, std::size_t limit) {
    std::string text;
    // The names and texts are the program's (Windows-1250): told in UTF-8.
    for (const std::string& line : state_differences(before, after, limit)) text += cp1250_to_utf8(line) + "\n";
    return text;
}
