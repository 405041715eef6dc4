// Small builders of profiles and nodes for model tests.
#pragma once

#include <initializer_list>
#include <string>

#include "model/project.h"
#include "model/state.h"

// A node with an id and a chainage; the other values blank.
// A project pipe series of one size sold in bars of one length (mm), as
// the pipe series window keeps it.
inline void add_bar_series(const std::string& diameter, const std::string& thickness, const std::string& bar_length) {
    mat_rura_typosz series;
    series.adds.type = "r";
    series.thickness = {thickness};
    series.length = {bar_length};
    series.diameter = {diameter};
    model().project.pipe_series.push_back(series);
}

inline wezel node_at(uint16_t id, double chainage) {
    wezel w;
    w.id = id;
    czysty_wezel(w);
    w.odl = chainage;
    return w;
}

// A node as a person enters it in a profile that keeps its pipe levels:
// name, chainage, terrain (entered and in use), invert, diameter pair,
// material and object.
inline wezel entered_node(uint16_t id, const std::string& name, double chainage, double terrain, double invert,
                          value_pair diameter, const std::string& material, const std::string& object) {
    wezel w = node_at(id, chainage);
    w.wez = name;
    w.ter = w.ter_used = value_pair(terrain);
    w.dno = value_pair(invert);
    w.fi = diameter;
    w.mat = material;
    w.obiekt = object;
    return w;
}

// A steel casing of the diameter, 16 m long from 5 m after the node (which
// stands at the chainage), labelled "@t DN @d", and the section 2-2 through
// it 12 m after the node.
inline void add_casing_and_section(odcinek& p, uint16_t node_id, double chainage, double diameter) {
    oslonowa casing;
    casing.node_id = node_id;
    casing.chainage = chainage;
    casing.distance = 5;
    casing.length = 16;
    casing.diameter = diameter;
    casing.kind = "stal";
    casing.description = "@t DN @d";
    p.casings.push_back(casing);
    przekroj mark;
    mark.name = "2-2";
    mark.node_id = node_id;
    mark.chainage = chainage;
    mark.distance = 12;
    p.sections.push_back(mark);
}

// Appends a profile with the given id and name and nodes at the chainages
// (ids 1, 2, ...); returns its index.
inline uint16_t add_profile(const std::string& name, uint16_t id, std::initializer_list<double> chainages = {}) {
    odcinek p;
    p.nazwa = name;
    p.idp = id;
    uint16_t n = 1;
    for (double c : chainages) p.nodes.push_back(node_at(n++, c));
    model().profiles.push_back(p);
    return static_cast<uint16_t>(model().profiles.size() - 1);
}

// The first profile as a drawn line of the network type along y = 5: three
// nodes 10 m apart from x = 0 to 20 (chainages alike), no levels; the
// caller gives them theirs.
inline odcinek& line_along_y5(char type) {
    odcinek& p = model().profiles[0];
    p.networktype = type;
    p.rysuj = true;
    for (uint16_t i = 0; i < 3; ++i) {
        wezel w = node_at(static_cast<uint16_t>(i + 1), i * 10.0);
        w.wsplx = i * 10.0;
        w.wsply = 5;
        w.dlug = 10;
        p.nodes.push_back(w);
    }
    return p;
}

// Appends a drawn sewer profile (network "k") of PVC 200 pipes, terrain at
// 102 and the pipe at 100, with nodes at the chainages; returns its index.
inline uint16_t add_pipe_profile(const std::string& name, uint16_t id, std::initializer_list<double> chainages) {
    const uint16_t p = add_profile(name, id, chainages);
    odcinek& pr = model().profiles[p];
    pr.rysuj = true;
    pr.networktype = 'k';
    for (std::size_t i = 0; i < pr.nodes.size(); ++i) {
        wezel& w = pr.nodes[i];
        w.mat = "PVC";
        w.fi = value_pair(200);
        w.ter_used = value_pair(102);
        w.dno = value_pair(100);
        if (i + 1 < pr.nodes.size()) w.dlug = pr.nodes[i + 1].odl - w.odl;
    }
    return p;
}

// Puts a test's view in the main window's place for one scope and gives the
// window back afterwards.
class scoped_view {
public:
    explicit scoped_view(model_view& v) : saved_(&view()) { set_view(&v); }
    ~scoped_view() { set_view(saved_); }
    scoped_view(const scoped_view&) = delete;
    scoped_view& operator=(const scoped_view&) = delete;

private:
    model_view* saved_;
};
