// The attachments of the benchmark projects: each profile with crossings,
// casing pipes and tank records, and the project's sumps, or with one
// annotation of each kind every few nodes, on a project whose profiles
// already have their nodes.
#pragma once

#include <cstdint>
#include <string>

#include "model/project.h"
#include "model/state.h"
#include "model/project_edit.h"

// Per profile ten crossings (at nodes 2, 42, 82...), ten casing pipes (at
// nodes 3, 43, ...) and ten tank records (at nodes 1, 51, ...); 500 project
// sumps spread over the profiles and the first `nodes` nodes.
inline void add_project_attachments(model_state& m, int nodes) {
    const int profiles = static_cast<int>(m.profiles.size());
    for (odcinek& r : m.profiles) {
        for (int k = 0; k < 10; ++k) {
            kolizja c;
            c.node_id = static_cast<uint16_t>(40 * k + 2);
            c.distance = 3.5;
            c.medium = "gaz";
            c.ordinate = 147.5;
            c.diameter = 160;
            r.crossings.push_back(c);
            oslonowa o;
            o.node_id = static_cast<uint16_t>(40 * k + 3);
            o.distance = 1;
            o.length = 6;
            o.diameter = 300;
            o.material = "stal";
            r.casings.push_back(o);
            mat_osadnik tank;
            tank.adds.node_id = static_cast<uint16_t>(50 * k + 1);
            tank.main.name = "osadnik";
            tank.length = 2000;
            tank.width = 1200;
            r.tanks.push_back(tank);
        }
    }
    project_edit edit;
    m.project.sumps.clear(edit);
    if (profiles == 0 || nodes <= 0) return;
    for (int s = 0; s < 500; ++s) {
        mat_studzienka st;
        st.adds.node_id = static_cast<uint16_t>(s % nodes + 1);
        st.main.name = "studnia " + std::to_string(s);
        st.connections = std::to_string(s % profiles + 1) + "|" + std::to_string(s % nodes + 1) + "\x1E";
        m.project.sumps.add(edit, st);
    }
}

// Per profile one annotation of each kind (casing pipe, terrain
// description, cross-section, plot boundary, additional ordinate, crossing)
// at every `step`-th node, each a little past its node, with values that
// keep it from the purge; the crossings pass well above the pipe.
inline void add_annotations_every(model_state& m, int step) {
    for (odcinek& r : m.profiles) {
        for (std::size_t i = 0; i < r.nodes.size(); i += static_cast<std::size_t>(step)) {
            const uint16_t id = r.nodes[i].id;
            oslonowa o;
            o.node_id = id;
            o.distance = 1;
            o.length = 6;
            o.diameter = 300;
            o.description = "RO @d";
            r.casings.push_back(o);
            teren_opis t;
            t.node_id = id;
            t.distance = 2;
            t.length = 15;
            t.description = "asfalt";
            t.hatching = "brak";
            r.terrain_descriptions.push_back(t);
            przekroj s;
            s.node_id = id;
            s.distance = 3;
            s.name = "A-A";
            r.sections.push_back(s);
            granica_opis g;
            g.node_id = id;
            g.distance = 4;
            g.left_text = "Kowalski";
            g.right_text = "Nowak";
            r.boundaries.push_back(g);
            rzedne_npm n;
            n.node_id = id;
            n.distance = 5;
            n.ordinate = value_pair(150);
            n.description = "R=@r";
            r.ordinates.push_back(n);
            kolizja c;
            c.node_id = id;
            c.distance = 6;
            c.medium = "gaz";
            c.ordinate = 160;
            c.diameter = 100;
            c.angle = 90;
            r.crossings.push_back(c);
        }
    }
}
