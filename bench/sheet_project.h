// The project of the benchmarks that draw the profile sheet: the project of
// recalc_bench dressed for the sheet (the attachments of project_file_bench,
// bends, terrain descriptions and geotechnical sections, the usual rows of
// the table) and, in a step of its own, a mix of node objects with their
// symbols drawn. What belongs to the project and what to the settings are
// apart, so that a project written to a file and opened again is drawn as
// the one made in place once the settings are given again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "drawing/profile_sheet.h"
#include "model/project.h"
#include "model/project_edit.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/named_bytes.h"
#include "project_attachments.h"

namespace sheet_project {

// The first start's table already shows the rows an engineer usually
// shows (terrain and pipe ordinates, depth, material and slope, length,
// chainage and node name); the sheet adds the built-in rows of length and
// slope and of the terrain descriptions.
inline constexpr const char* usual_builtin_rows[] = {"dlug_spad", "teren_opis"};

// What the profile sheet draws beyond the nodes: the attachments, bends,
// terrain descriptions and geotechnical sections of a project of profiles
// of `nodes` nodes.
inline void dress_for_the_sheet(int nodes) {
    model_state& m = model();
    // Node names of their own per profile: the shared generator repeats
    // "s1" to "s500" in every profile, which would make each sump the
    // meeting point of all 250 profiles and mark 250 inlets at every sump.
    for (std::size_t q = 0; q < m.profiles.size(); ++q)
        for (wezel& w : m.profiles[q].nodes) w.wez = "p" + std::to_string(q + 1) + w.wez;
    add_project_attachments(m, nodes);
    for (odcinek& p : m.profiles) {
        for (std::size_t i = 0; i < p.nodes.size(); ++i)
            if (i % 25 == 12) p.nodes[i].rad = i % 50 == 12 ? 60 : -60;  // twice 60 m > a run of 20 m
        for (int k = 0; k * 50 < nodes; ++k) {
            teren_opis t;
            t.node_id = static_cast<uint16_t>(50 * k + 1);
            t.distance = 5;
            t.chainage = 20.0 * 50 * k + 5;
            t.length = 400;
            t.abbreviation = k % 2 ? "Gp" : "Pd";
            t.description = k % 2 ? "glina piaszczysta" : "piasek drobny";
            t.hatching = "grunt";
            p.terrain_descriptions.push_back(t);
        }
        for (int k = 0; k * 100 < nodes; ++k) {
            przekroj s;
            s.node_id = static_cast<uint16_t>(100 * k + 30);
            s.distance = 2;
            s.chainage = 20.0 * (100 * k + 29) + 2;
            s.name = "O-" + std::to_string(k + 1);
            s.layer_name_list = {"nasyp", "glina", "piasek"};
            s.layer_abbreviation_list = {"Nn", "G", "Ps"};
            s.layer_thickness_list = {"0.4", "1.2", "2.5"};
            // Each item followed by the list byte.
            s.layer_names = join_items(s.layer_name_list, list_separator) + list_separator;
            s.layer_abbreviations = join_items(s.layer_abbreviation_list, list_separator) + list_separator;
            s.layer_thicknesses = join_items(s.layer_thickness_list, list_separator) + list_separator;
            s.ground_water = 1.8;
            p.sections.push_back(s);
        }
    }
}

// The table's usual built-in rows shown (a setting).
inline void show_usual_rows() {
    for (dane_pod_profil& row : settings().profile_table_rows)
        for (const char* key : usual_builtin_rows)
            if (row.key == key) row.shown = true;
}

// The node objects of the sheet: the generator's sumps get a body with a
// cone, a shaft and rings of 250 mm; every seventh node that has no sump
// gets one object of the mix by turns, a tank with its record.
inline void add_node_objects() {
    model_state& m = model();
    project_edit edit;
    for (std::size_t i = 0; i < m.project.sumps.size(); ++i) {
        mat_studzienka& s = m.project.sumps.change(edit, i);
        s.diameter = 1000;
        s.cover_diameter = 600;
        s.cover_distance_from_border = 100;
        s.cover_height = 300;
        s.cone_height = 500;
        s.extension_height = 250;
        s.thickness = 800;
        s.bottom_thickness = 1500;
        s.kind = 'b';
    }
    static const char* const mix_of_objects[] = {"zasuwa",  "hydrant nadz.", "sl-rr", "sl-rbou",
                                                 "trójnik", "budynek",       "zawor", "osadnik"};
    for (odcinek& p : m.profiles) {
        int turn = 0;
        for (std::size_t i = 0; i < p.nodes.size(); ++i) {
            wezel& w = p.nodes[i];
            if (i % 7 != 3 || !w.obiekt.empty()) continue;
            w.obiekt = utf8_to_cp1250(mix_of_objects[turn++ % std::size(mix_of_objects)]);
            if (w.obiekt != "osadnik") continue;
            mat_osadnik tank;
            tank.adds.node_id = w.id;
            tank.main.name = "osadnik";
            tank.length = 2000;
            tank.width = 1200;
            tank.height = 1600;
            tank.height_inlet_bottom = 1300;
            tank.height_outlet_bottom = 1250;
            tank.thickness = 100;
            tank.covers[0].width = 600;
            tank.covers[0].distance_from_left = 300;
            tank.covers[0].extension_height = 250;
            p.tanks.push_back(tank);
        }
    }
}

// The node objects' elements drawn (a setting).
inline void draw_node_object_elements() {
    for (int e : {element_obi, element_obi_symb}) {
        linia_def& d = settings().line_defs.at(static_cast<std::size_t>(e));
        d.draw = true;
        d.media = "a";
    }
}

}  // namespace sheet_project
