// The project's sumps set up by a test as the program's commands change
// them: each change an edit of its own (model/project_edit.h).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "model/project_edit.h"
#include "model/records.h"
#include "model/state.h"
#include "model/sumps.h"

inline void set_sumps(std::vector<mat_studzienka> sumps) {
    project_edit edit;
    model().project.sumps.assign(edit, std::move(sumps));
}

inline void clear_sumps() { set_sumps({}); }

// Appends a sump; returns its index.
inline std::size_t add_sump(mat_studzienka sump) {
    project_edit edit;
    return model().project.sumps.add(edit, std::move(sump));
}

// Runs `f` on sump `i` (mat_studzienka&).
template <class F>
void change_sump(std::size_t i, F&& f) {
    project_edit edit;
    f(model().project.sumps.change(edit, i));
}

// A sump of 1 m at the node named `node_name` whose body's top (the cone's
// foot) stands at 100.4: bottom 98, height 3, cover 0.1 and cone 0.5 high;
// its cover opening of 0.6 m stands 0.1 m from its wall.
inline mat_studzienka sump_with_cover_opening(std::string node_name) {
    mat_studzienka s;
    s.adds.node_name = std::move(node_name);
    s.diameter = 1000;
    s.cover_diameter = 600;
    s.cover_distance_from_border = 100;
    s.cover_height = 100;
    s.cone_height = 500;
    s.bottom = 98000;
    s.total_height = 3000;
    return s;
}

// A concrete manhole DN 1000 at the node named `node_name`, the first node
// of the first profile.
inline mat_studzienka concrete_manhole(std::string node_name) {
    mat_studzienka manhole;
    manhole.main.name = "Studnia betonowa DN 1000";
    manhole.adds.node_name = std::move(node_name);
    manhole.diameter = 1000;
    manhole.connections = link_text(0, 0) + link_end;
    return manhole;
}

// A concrete project sump (kind 'b') of `diameter` mm at the node named
// `node_name`, node `node` of profile `profile`: walls 1 m, bottom 1.5 m,
// a cover of 0.6 m, 0.1 m high, on a cone 0.6 m high.
inline mat_studzienka concrete_sump(const std::string& node_name, uint16_t profile, int node, double diameter,
                                    const std::string& name = "") {
    mat_studzienka sump;
    sump.adds.node_name = node_name;
    sump.main.name = name;
    sump.connections = link_text(profile, node) + link_end;
    sump.diameter = diameter;
    sump.thickness = 1000;
    sump.bottom_thickness = 1500;
    sump.cover_diameter = 600;
    sump.cover_height = 100;
    sump.cone_height = 600;
    sump.kind = 'b';
    return sump;
}
