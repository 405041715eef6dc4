// Two hand-made projects for the network scheme and the cross-section and
// sump sheet, shared by the drawing samples, the golden checks of those
// sheets and the preview's journey: a branched water network of three
// profiles joined by node names plus a sewer of another network, and a
// sewer with bedding and sidefill whose cross-section marks stand in a
// plain trench under raised design terrain, in a drainage run before a
// collecting box and 0.3 m from a project sump.
//
// Both are drawn in millimetres (U = 1000 drawing units per metre); the
// scheme at 1:100 in both directions (f = 1e5 / (100 x 1) = 1000), the
// cross-section at 1:10 (f = Fy = 1e5 / (10 x 1) = 10000); trim length
// T = 20 m, gap between profiles G = 15; every value entered kept.
#pragma once

#include <string>
#include <vector>

#include "drawing/profile_sheet.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/project.h"
#include "model/records.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "platform/cp1250.h"
#include "support/sump_edits.h"

namespace schemesamples {

// The layer of the pipes (element "rura"): only a drawn sheet puts
// entities on it, the title block never does.
inline const std::string& pipe_layer() {
    static const std::string name = "Przewody sieci – rury"_cp;
    return name;
}

inline wezel station(uint16_t id, const std::string& name, double chainage, double terrain, double pipe,
                     double diameter, const std::string& object = "") {
    wezel w;
    w.id = id;
    czysty_wezel(w);
    w.odl = chainage;
    w.ter = w.ter_used = value_pair(terrain);
    w.terp = w.terp_used = value_pair(terrain);
    w.dno = value_pair(pipe);
    w.zag = value_pair(terrain - pipe);
    w.fi = value_pair(diameter);
    w.szer = value_pair(1.2, 0.8);
    w.wez = name;
    w.obiekt = object;
    return w;
}

// A profile of the nodes, its lengths and slopes from the chainages,
// every value kept.
inline odcinek run(const std::string& name, uint16_t id, char network, node_list nodes, double start_angle = 0) {
    odcinek p;
    p.nazwa = name;
    p.idp = id;
    p.networktype = network;
    p.rysuj = true;
    p.stala = 3;
    p.poziom = true;
    p.poziom_wart = 95;
    p.startAngle = start_angle;
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        nodes[i].dlug = nodes[i + 1].odl - nodes[i].odl;
        nodes[i].spad = (nodes[i].dno.s2 - nodes[i + 1].dno.s1) / nodes[i].dlug * 100;
    }
    p.nodes = std::move(nodes);
    return p;
}

// The settings both projects share: millimetres, the sheets' scales, the
// trim length and gap, the pipe layer declared, nothing recomputed that
// was entered (no extrapolation, no lengths or angles from coordinates,
// no automatic trench widths, names or diameters).
inline void common_settings() {
    Ttopcje& o = *topcje;
    o.cb_jedn->SetItemIndex(0);
    o.sag_DrawingProperties->SetCell(2, 1, "10");
    o.sag_DrawingProperties->SetCell(2, 2, "10");
    o.sag_DrawingProperties->SetCell(3, 1, "100");
    o.sag_DrawingProperties->SetCell(3, 2, "100");
    o.e_TrimSections->SetText("20");
    settings().trim_length = 20;
    settings().profile_gap = 15;
    for (TCheckBox* c :
         {o.cb_ExtrapolationGroundExists, o.cb_ExtrapolationGroundProj, o.CalcLengthAngleFromCoords, o.cb_TerrainProj,
          o.cb_TrenchWidth, o.cb_AutoTrenchSlope, o.cb_Node, o.cb_Material, o.cb_Drop, o.cb_Diameter})
        c->SetChecked(false);
    // The terrain lines between the nodes (what a section between nodes
    // reads) come from the interpolation; every node has its values, so
    // it changes none.
    o.cb_InterpolationGroundExists->SetChecked(true);
    o.cb_InterpolationGroundProj->SetChecked(true);
    TStringAlignGrid& layers = *o.sag_Layers;
    const int row = 5;
    if (layers.RowCount() <= row) layers.SetRowCount(row + 1);
    layers.SetCell(1, row, pipe_layer());
    layers.SetCell(2, row, "5");
    layers.SetCell(3, row, o.cb_LineType->Items()[0]);
    layers.SetCell(4, row, "1");
    layers.SetCell(5, row, "\xA8");
    settings().line_defs.at(element_rura).layer = pipe_layer();
    model().project.main_profile = -1;
    model().project.sheet_origins[2] = model().project.sheet_origins[3] = 0;  // "offx_przekroj", "offy_przekroj"
    clear_sumps();
    model().current_profile = 0;
}

// The branched water network. Profile 0 "Magistrala Łąkowa" (4 nodes, the
// most, so drawn first) H1 0, H2 35 (deflection 30), H3 55 (deflection
// -90), H4 67 m: its first segment (35 m) is longer than T, its second
// exactly T. Profile 1 starts at H2 (joined by its first node, start angle
// -90), profile 2 ends at H3 (joined by its last node, walked backwards,
// start angle 180), profile 3, a sewer, starts at a node also named H4 but
// is of another network and stands to the right. Flow arrows and profile
// names on; a crossing, a casing pipe, a cross-section mark and a plot
// boundary on profile 0. No plan coordinates anywhere.
struct water_texts {
    std::vector<std::string> scheme;   // on the scheme once it is drawn
    std::vector<std::string> section;  // on the section of the mark
};

inline water_texts water_network() {
    common_settings();
    // No bedding and no sidefill: the section's sidefill is the pipe alone.
    settings().bedding_height = 0;
    settings().sidefill_height = 0;
    topcje->e_podsypka->SetText("0");
    topcje->e_obsypka->SetText("0");
    // Node labels of two lines, the first naming the node.
    Form1->cb_NodeDescription->SetText("Węzeł @_td_wezel\\Psieć wodociągowa"_cp);
    topcje->cb_MarkFlowDirect->SetChecked(true);
    topcje->cb_MarkFlowDirectOnEverySectionOnScheme->SetChecked(true);
    topcje->cb_ProfilesNamesOnScheme->SetChecked(true);
    node_list main = {station(1, "H1", 0, 102.0, 100.5, 160), station(2, "H2", 35, 101.8, 100.3, 160),
                      station(3, "H3", 55, 101.6, 100.1, 160), station(4, "H4", 67, 101.5, 100.0, 160)};
    main[1].kat = 30;
    main[2].kat = -90;
    model().profiles = {run("Magistrala Łąkowa"_cp, 1, 'w', main),
                        run("Odgałęzienie Śląskie"_cp, 2, 'w',
                            {station(1, "H2", 0, 101.8, 100.3, 110), station(2, "B1", 15, 101.9, 100.6, 110)}, -90),
                        run("Przyłącze Żytnie"_cp, 3, 'w',
                            {station(1, "C1", 0, 101.9, 100.7, 40), station(2, "C2", 10, 101.8, 100.5, 40),
                             station(3, "H3", 18, 101.6, 100.1, 40)},
                            180),
                        run("Kanał obcy"_cp, 4, 'k',
                            {station(1, "H4", 0, 101.5, 99.0, 200), station(2, "K2", 25, 101.2, 98.8, 200)})};
    odcinek& p = model().profiles[0];
    kolizja gas;
    gas.medium = "gazociąg"_cp;
    gas.description = "gazociąg"_cp;
    gas.node_id = 1;
    gas.chainage = 0;
    gas.distance = 5;
    gas.ordinate = 101.0;
    gas.diameter = 110;
    gas.pipe_ordinate = 100.45;
    gas.depth = 1.0;
    p.crossings = {gas};
    oslonowa casing;
    casing.material = "stal";
    casing.kind = "stalowa";
    casing.description = "rura osłonowa"_cp;
    casing.node_id = 2;
    casing.chainage = 35;
    casing.distance = 4;
    casing.length = 6;
    casing.diameter = 400;
    p.casings = {casing};
    przekroj mark;
    mark.name = "Przekrój A-A"_cp;
    mark.node_id = 2;
    mark.chainage = 35;
    mark.distance = 10;
    p.sections = {mark};
    granica_opis boundary;
    boundary.left_text = "dz. 12/1 Łęczna"_cp;
    boundary.right_text = "dz. 12/2 Żary"_cp;
    boundary.node_id = 3;
    boundary.chainage = 55;
    boundary.distance = 6;
    p.boundaries = {boundary};
    return {{"Magistrala Łąkowa"_cp, "Odgałęzienie Śląskie"_cp, "Przyłącze Żytnie"_cp, "Kanał obcy"_cp,
             "Przekrój A-A"_cp, "dz. 12/1 Łęczna"_cp, "dz. 12/2 Żary"_cp, "Węzeł H1"_cp, "Węzeł H2"_cp, "Węzeł K2"_cp,
             "sieć wodociągowa"_cp},
            {"grunt rodzimy", "teren istniejący"_cp, "obsypka"}};
}

// The sewer with bedding 0.15 m and sidefill 0.30 m, 200 mm pipes, every
// trench 1.2 m wide at the top of its depth and 0.8 m at the bottom
// (`szer` 1.2 / 0.8), 2.0 m deep from S1 to R1: S1 0 m (a project sump,
// D 1000, wall 100 mm), S2 30 m, R1 50 m (a distribution box), Z1 62 m (a
// collecting box; R1-Z1 is a drainage run). The design terrain stands
// 1.0 m above the existing terrain at every node. Marks: 0.3 m after S1
// (inside the sump's wall: the sump's section), 10 m after S2 (a plain
// trench under the raised design terrain), 6 m after R1 (the drainage run
// before the collecting box). Embankment slopes on, n 1.5, addition 0.5.
struct bedding_texts {
    std::vector<std::string> scheme;
    std::vector<std::string> trench;  // on the plain trench's section
    std::vector<std::string> drain;   // on the drainage run's section
    std::vector<std::string> sump;    // on the sump's sheet
};

inline bedding_texts bedding_profile() {
    common_settings();
    topcje->cb_ProfilesNamesOnScheme->SetChecked(true);
    Form1->cb_NodeDescription->SetText("Węzeł @_td_wezel"_cp);
    Form1->cb_NodeWithSumpDescription->SetText("Studnia @_td_wezel");
    settings().bedding_height = 0.15;
    settings().sidefill_height = 0.3;
    topcje->e_podsypka->SetText("0,15");
    topcje->e_obsypka->SetText("0,30");
    topcje->cb_Slope->SetChecked(true);
    topcje->e_Slope->SetText("1,5");
    topcje->e_SlopeWidthAddition->SetText("0,5");
    Form1->e_SandLayerHeight->SetText("0,40");
    Form1->e_GravelLayerHeight->SetText("0,30");
    node_list nodes = {station(1, "S1", 0, 101.0, 99.0, 200, "sump"), station(2, "S2", 30, 100.7, 98.7, 200),
                       station(3, "R1", 50, 100.5, 98.5, 200, "sl-rr"),
                       station(4, "Z1", 62, 100.4, 98.4, 200, "sl-rcolv")};
    for (wezel& w : nodes) w.terp = w.terp_used = value_pair(w.ter.s1 + 1.0);
    model().profiles = {run("Kanał z podsypką"_cp, 1, 'k', nodes)};
    odcinek& p = model().profiles[0];
    const auto mark = [](const std::string& name, uint16_t node_id, double chainage, double distance) {
        przekroj m;
        m.name = name;
        m.node_id = node_id;
        m.chainage = chainage;
        m.distance = distance;
        return m;
    };
    p.sections = {mark("Przekrój 1-1"_cp, 1, 0, 0.3), mark("Przekrój 2-2"_cp, 2, 30, 10),
                  mark("Przekrój 3-3"_cp, 3, 50, 6)};
    set_sumps({concrete_sump("S1", 0, 0, 1000)});
    return {{"Kanał z podsypką"_cp, "Przekrój 1-1"_cp, "Przekrój 2-2"_cp, "Przekrój 3-3"_cp, "Studnia S1",
             "Węzeł S2"_cp},
            {"podsypka", "obsypka", "grunt rodzimy", "teren istniejący"_cp, "teren projektowany"},
            {"piasek", "żwir gran. 20-40 mm"_cp, "geowłóknina"_cp, "teren istniejący"_cp},
            {"teren istniejący"_cp}};
}

// Fills the preview's cross-section box with the current profile's marks
// and chooses mark k, as the preview does when it opens.
inline void choose_mark(int k) {
    TComboBox& box = *Form1->cb_CrossSections;
    box.Items().Clear();
    for (const przekroj& s : model().profiles.at(model().current_profile).sections) box.Items().Add(s.name);
    box.SetItemIndex(k);
}

}  // namespace schemesamples
