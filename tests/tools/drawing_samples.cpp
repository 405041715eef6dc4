// Writes the drawing files of three projects (a small profile project, an
// empty project, one with Polish names in layers, title block and
// profiles), each for every sheet button, and of three hand-made profile
// projects (a gravity sewer with sumps, drops, trench bottom and backfill;
// a pressure main with sag and crest bends and crossings; two profiles with
// Polish names and every kind of annotation) and three of node objects (a
// sewer of sumps of every build meeting in a shared sump; a water main
// with every fitting, branch pipes and a node crossing; a household
// treatment plant with its building, tanks, boxes and services) and one
// whose annotations are typed into the annotation editors, each on
// the profile sheet, and two hand-made projects of the network scheme and
// the cross-section and sump sheet (a branched water network of joined
// profiles with a sewer beside it; a sewer with bedding, sidefill, marks
// in a plain trench, in a drainage run and at a project sump), each on the
// scheme, at every cross-section mark and on every project sump's sheet,
// all with [inne] "acad" off and on, into the folder given. Beside each
// file, "<file>.expect" (UTF-8) says what it must carry: "layer=" and
// "text=" lines always; "sheet_layer=" names a layer whose entities show
// that the sheet itself was drawn (the table frame's on the profile sheet,
// the pipes' on the scheme, section and sump sheets), and then
// the "sheet_text=" texts must be there too and every bend must be one of
// the "bend=" lines (block name without its element, the run's start and
// end point), each of which must be there. The last line of the output is
// "files=" and the count of drawing files written. The check by
// independent readers is check_drawing_files.py. Our own reader reads each
// file first; a message of it fails the run. With a second folder given,
// each sample's project file goes there too, "<sample>.hlv" (the inputs the
// sheets' fuzz target starts from).
#include <stdlib.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "drawing/containers.h"
#include "drawing/drawing_state.h"
#include "drawing/profile_sheet.h"
#include "files/project_writer.h"
#include "files/title_block.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/project.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/annotation_sample.h"
#include "support/scheme_sample_projects.h"
#include "support/sump_edits.h"

namespace {

wezel node(uint16_t id, double chainage, double length, const std::string& object) {
    wezel w;
    w.id = id;
    czysty_wezel(w);
    w.odl = chainage;
    w.dlug = length;
    w.ter = w.ter_used = value_pair(101.5);
    w.dno = value_pair(99 - chainage / 100);
    w.obiekt = object;
    w.wez = "S" + std::to_string(id);
    return w;
}

odcinek profile(const std::string& name, uint16_t id, const std::vector<std::string>& objects) {
    odcinek p;
    p.nazwa = name;
    p.idp = id;
    p.rysuj = true;
    p.stala = 3;
    for (std::size_t i = 0; i < objects.size(); ++i)
        p.nodes.push_back(node(static_cast<uint16_t>(i + 1), 20.0 * static_cast<double>(i),
                               i + 1 < objects.size() ? 20 : 0, objects[i]));
    return p;
}

void set_layer(int row, const std::string& name) {
    TStringAlignGrid& g = *topcje->sag_Layers;
    if (g.RowCount() <= row) g.SetRowCount(row + 1);
    g.SetCell(1, row, name);
    g.SetCell(2, row, std::to_string(row + 1));
    g.SetCell(3, row, topcje->cb_LineType->Items()[row % topcje->cb_LineType->Items().Count()]);
    g.SetCell(4, row, "1");
    g.SetCell(5, row, "\xA8");
}

// One sheet of a scheme project: the file's name part, how the preview
// chooses it and the texts it must carry once drawn.
struct sheet_choice {
    std::string name;
    std::function<void()> choose;
    std::vector<std::string> texts;
};

struct sample {
    std::string name;
    std::vector<std::string> layers;       // expected in the LAYER table
    std::vector<std::string> texts;        // expected among the texts
    std::vector<std::string> sheet_texts;  // expected once the profile sheet is drawn
    bool profile_only = false;             // drawn on the profile sheet alone
};

// A scheme project: its sheets, each checked by the pipe layer.
struct scheme_sample {
    sample project;
    std::vector<sheet_choice> sheets;
};

sample small_project() {
    model().profiles = {profile("K1", 1, {"sl-rr", "sump", "", "sl-rbou"}), profile("K2", 2, {"", "kolizja", ""})};
    return {"small", {}, {}, {}, false};
}

sample empty_project() {
    model().profiles = {odcinek{}};
    model().profiles[0].nazwa = "P1";
    return {"empty", {}, {}, {}, false};
}

sample polish_project() {
    model().profiles = {profile("Kanał Łąkowy"_cp, 1, {"", "", ""}), profile("Przyłącze żółte"_cp, 2, {"", ""})};
    set_layer(1, "Rury ściekowe"_cp);
    set_layer(2, "Opisy źródeł"_cp);
    const std::string title = "Projekt sieci – Łódź, ul. Żółkiewskiego"_cp;
    // Its own title block in place of the one the fresh configuration ships.
    czysc_tabele();
    if (TMemo* box = Form1->make_text_box(1, 10, 10, 300, 20)) box->SetText(title);
    return {"polish", {"Rury ściekowe"_cp, "Opisy źródeł"_cp}, {title}, {}, false};
}

// ---- the hand-made profile projects ------------------------------------------------

constexpr const char* table_layer = "Tabela profilu";

wezel station(uint16_t id, const std::string& name, double chainage, double terrain, value_pair pipe, double diameter,
              const std::string& object = "") {
    wezel w;
    w.id = id;
    czysty_wezel(w);
    w.odl = chainage;
    w.ter = w.ter_used = value_pair(terrain);
    w.dno = pipe;
    w.zag = value_pair(terrain - pipe.s1, terrain - pipe.s2);
    w.fi = value_pair(diameter);
    w.wez = name;
    w.obiekt = object;
    return w;
}

// A profile of the nodes, every value kept, its lengths from the
// chainages, drawn from its own comparison level.
odcinek run(const std::string& name, uint16_t id, char network, double datum, node_list nodes) {
    odcinek p = schemesamples::run(name, id, network, std::move(nodes));
    p.poziom_wart = datum;
    return p;
}

void element(int index, bool draw, const std::string& layer = "") {
    linia_def& d = settings().line_defs.at(static_cast<std::size_t>(index));
    d.draw = draw;
    d.media = "a";
    if (!layer.empty()) d.layer = layer;
}

void band(const std::string& key, const std::string& title, bool at_nodes, int precision, bool join = false,
          const std::string& formula = "") {
    dane_pod_profil r;
    r.key = key;
    r.name = title;
    r.title = title;
    r.at_nodes = at_nodes;
    r.precision = static_cast<int8_t>(precision);
    r.join = join;
    r.formula = formula;
    r.shown = true;
    r.height = 100;
    settings().profile_table_rows.push_back(r);
}

void title_box(const std::string& text) {
    if (auto* box = dynamic_cast<TMemo*>(Form1->FindComponent("tabs1"))) box->SetText(text);
    else if (TMemo* made = Form1->make_text_box(1, 10, 10, 300, 20)) made->SetText(text);
}

// What every hand-made project shares: the table frame on a layer of its
// own, the pipe in two lines, profile names on, the band rows replaced.
void sheet_settings() {
    set_layer(3, table_layer);
    topcje->sag_Layers->SetCell(3, 3, topcje->cb_LineType->Items()[0]);  // continuous
    element(element_tabela, true, table_layer);
    element(element_ter, true);
    element(element_rura, true);
    element(element_koment, true);
    topcje->cb_1PipeLine->SetChecked(false);
    topcje->cb_ProfilesNames->SetChecked(true);
    topcje->cb_DescriptionOnLeft->SetChecked(true);
    settings().profile_table_rows.clear();
    clear_sumps();
    while (settings().line_defs.size() > builtin_element_count) settings().line_defs.pop_back();
}

mat_studzienka project_sump(uint16_t profile, int node, const std::string& name, bool drop) {
    mat_studzienka s;
    s.adds.node_name = name;
    s.connections = link_text(profile, node) + link_end;
    s.diameter = 1000;
    s.thickness = 1000;
    s.bottom_thickness = 1500;
    s.cover_diameter = 600;
    s.cover_height = 100;
    s.cone_height = 600;
    s.drop = drop;
    s.kind = 'b';
    return s;
}

sample gravity_sewer() {
    sheet_settings();
    model().profiles = {run("Kanał deszczowy K1"_cp, 1, 'k', 95,
                            {station(1, "S1", 0, 102.0, value_pair(100.2), 300),
                             station(2, "S2", 45, 101.8, value_pair(99.95), 300, "sump"),
                             station(3, "S3", 90, 101.6, value_pair(99.7, 98.4), 300, "sump"),
                             station(4, "S4", 135, 101.2, value_pair(98.1), 300, "sump"),
                             station(5, "S5", 180, 100.9, value_pair(97.85), 300)})};
    set_sumps({project_sump(0, 1, "S2", false), project_sump(0, 2, "S3", true), project_sump(0, 3, "S4", false)});
    settings().bedding_height = 0.15;
    settings().sidefill_height = 0.3;
    topcje->e_podsypka->SetText("0,15");
    topcje->e_obsypka->SetText("0,30");
    element(element_dno_wyk, true);
    element(element_obsyp, true);
    band("teren", "Rzędna terenu [m n.p.m.]"_cp, true, 2);
    band("dno", "Rzędna dna kanału [m n.p.m.]"_cp, true, 2);
    band("zaglebienie", "Zagłębienie [m]"_cp, true, 2);
    band("dlug_spad", "Długość/Spadek [%]"_cp, false, 2, true);
    band("odleglosc", "Odległość [m]"_cp, true, 2);
    band("wez", "Studzienka", true, 0);
    const std::string title = "Kanalizacja deszczowa – ul. Źródlana"_cp;
    title_box(title);
    return {"sewer",
            {table_layer},
            {title},
            {"Kanał deszczowy K1"_cp, "Rzędna terenu [m n.p.m.]"_cp, "Zagłębienie [m]"_cp, "Odległość [m]"_cp, "S3"},
            true};
}

kolizja crossing(uint16_t node_id, double chainage, double distance, const std::string& medium, double ordinate,
                 double diameter) {
    kolizja k;
    k.node_id = node_id;
    k.chainage = chainage;
    k.distance = distance;
    k.medium = medium;
    k.description = medium;
    k.ordinate = ordinate;
    k.diameter = diameter;
    k.pipe_ordinate = 100.9;
    k.depth = 1.5;
    return k;
}

sample pressure_main() {
    sheet_settings();
    node_list nodes = {station(1, "W1", 0, 103.0, value_pair(101.2), 200),
                       station(2, "W2", 40, 102.5, value_pair(100.8), 200),
                       station(3, "W3", 100, 102.8, value_pair(100.9), 200),
                       station(4, "W4", 150, 103.1, value_pair(101.3), 200),
                       station(5, "W5", 200, 103.4, value_pair(101.6), 200)};
    nodes[1].rad = 150;   // a sag from W2 to W3
    nodes[2].rad = -200;  // a crest from W3 to W4
    nodes[1].kat = 12;
    nodes[2].kat = -8;
    model().profiles = {run("Wodociąg W1 – magistrala"_cp, 1, 'w', 96, nodes)};
    odcinek& p = model().profiles[0];
    kolizja existing = crossing(1, 0, 20, "kabel energetyczny", 101.9, 100);
    kolizja designed = crossing(2, 40, 25, "kanalizacja deszczowa", 99.9, 300);
    designed.projected = true;
    kolizja duct = crossing(3, 100, 20, "kanał technologiczny"_cp, 101.8, 500);
    duct.height = 300;
    kolizja removed = crossing(4, 150, 30, "wodociąg stary"_cp, 101.5, 150);
    removed.to_remove = true;
    p.crossings = {existing, designed, duct, removed};
    element(element_os_rury, true);
    band("teren", "Rzędna terenu [m n.p.m.]"_cp, true, 2);
    band("dno", "Rzędna @r rury [m n.p.m.]"_cp, true, 2);
    band("fi_spad", "Średnica/Spadek [%]"_cp, false, 2, true);
    band("kat", "Kąt załamania"_cp, true, 1);
    band("wez", "Węzeł"_cp, true, 0);
    const std::string title = "Magistrala wodociągowa – Żółków"_cp;
    title_box(title);
    return {"pressure",
            {table_layer},
            {title},
            {"Wodociąg W1 – magistrala"_cp, "Średnica/Spadek [%]"_cp, "Kąt załamania"_cp, "W4"},
            true};
}

sample annotated_profiles() {
    sheet_settings();
    node_list first = {station(1, "Ś1"_cp, 0, 104.2, value_pair(102.4), 250),
                       station(2, "Ż2"_cp, 50, 103.9, value_pair(102.1), 250),
                       station(3, "Ł3"_cp, 110, 103.1, value_pair(101.7), 250)};
    node_list second = {station(1, "Ć1"_cp, 0, 103.1, value_pair(102.0), 160),
                        station(2, "Ń2"_cp, 35, 102.7, value_pair(101.6), 160)};
    model().profiles = {run("Kolektor Źródlany"_cp, 1, 'd', 97, first),
                        run("Przykanalik Ścieżka"_cp, 2, 'd', 97, second)};
    odcinek& p = model().profiles[0];
    p.domysl_typ_kresk = 1;
    teren_opis clay;
    clay.abbreviation = "Gł"_cp;
    clay.description = "glina łupkowa"_cp;
    clay.hatching = "grunt";
    clay.node_id = 1;
    clay.chainage = 0;
    clay.distance = 5;
    clay.length = 30;
    teren_opis meadow;
    meadow.description = "łąka"_cp;
    meadow.hatching = "brak";
    meadow.node_id = 2;
    meadow.chainage = 50;
    meadow.distance = 10;
    meadow.length = 25;
    p.terrain_descriptions = {clay, meadow};
    granica_opis boundary;
    boundary.left_text = "dz. 12/3 Łęczyca"_cp;
    boundary.right_text = "dz. 12/4 Żabno"_cp;
    boundary.node_id = 2;
    boundary.chainage = 50;
    boundary.distance = 12;
    p.boundaries = {boundary};
    oslonowa casing;
    casing.material = "stal";
    casing.description = "rura osłonowa"_cp;
    casing.kind = "stalowa";
    casing.node_id = 2;
    casing.chainage = 50;
    casing.distance = 20;
    casing.length = 12;
    casing.diameter = 500;
    p.casings = {casing};
    p.crossings = {crossing(1, 0, 30, "gazociąg"_cp, 103.0, 110)};
    przekroj bore;
    bore.name = "Otwór P-1"_cp;
    bore.node_id = 2;
    bore.chainage = 50;
    bore.distance = 5;
    bore.layer_name_list = {"piasek średni"_cp, "glina pylasta"};
    bore.layer_abbreviation_list = {"Ps", "Gp"};
    bore.layer_thickness_list = {"1,2", "2,0"};
    bore.layer_names = join_items(bore.layer_name_list, list_separator);
    bore.layer_abbreviations = join_items(bore.layer_abbreviation_list, list_separator);
    bore.layer_thicknesses = join_items(bore.layer_thickness_list, list_separator);
    bore.ground_water = 1.5;
    p.sections = {bore};
    rzedne_npm ditch;
    ditch.ordinate = value_pair(103.6);
    ditch.description = "rów melioracyjny"_cp;
    ditch.line_code = 0;
    ditch.node_id = 2;
    ditch.chainage = 50;
    ditch.distance = 30;
    p.ordinates = {ditch};
    element(element_kreskowanie, true);
    element(element_terp, true);
    const std::string user_title = "Rzędna 1 m pod terenem [m n.p.m.]"_cp;
    band("teren", "Rzędna terenu [m n.p.m.]"_cp, true, 2);
    band("dno", "Rzędna dna [m n.p.m.]"_cp, true, 2);
    band("teren_opis", "Opis terenu", false, 0);
    band("user", user_title, true, 2, false, "@_td_rzedna_terenu-1");
    band("odleglosc", "Odległość [m]"_cp, true, 2);
    band("wez", "Węzeł"_cp, true, 0);
    linia_def user_line;
    user_line.key = "linia_uzytkownika";
    user_line.name = user_title;
    user_line.layer = "Linie użytkownika"_cp;
    user_line.media = "a";
    user_line.color = 30;
    user_line.draw = true;
    settings().line_defs.push_back(user_line);
    set_layer(4, "Linie użytkownika"_cp);
    const std::string title = "Sieć kanalizacyjna – Łódź, ul. Świętojańska"_cp;
    title_box(title);
    return {"annotated",
            {table_layer, "Linie użytkownika"_cp},
            {title},
            {"Kolektor Źródlany"_cp, "Przykanalik Ścieżka"_cp, user_title, "łąka"_cp, "Gł"_cp,
             "   Gł - glina łupkowa"_cp, "dz. 12/3 Łęczyca"_cp, "dz. 12/4 Żabno"_cp, "Ż2"_cp},
            true};
}

// The annotations typed into the editors as a user types them (the shared
// project of the headless drawing test), drawn with the point as the
// decimal separator.
sample annotation_editors(HeadlessServices& services) {
    sheet_settings();
    band("teren", "Rzędna terenu [m n.p.m.]"_cp, true, 2);
    band("teren_opis", "Opis terenu", false, 0);
    band("odleglosc", "Odległość [m]"_cp, true, 2);
    const std::vector<std::string> texts = annotation_sample::make(services);
    return {"annotation_editors", {table_layer}, {}, texts, true};
}

// ---- the hand-made node-object projects ---------------------------------------------

// What the node-object projects share besides the sheet's settings: the
// objects and their symbols drawn, the options they read at their
// defaults.
void object_settings() {
    sheet_settings();
    element(element_obi, true);
    element(element_obi_symb, true);
    element(element_dno_wyk, false);
    element(element_obsyp, false);
    topcje->cb_MarkInlets->SetChecked(false);
    topcje->cb_ManholeInletsSchemeNextToManhole->SetChecked(false);
    topcje->cb_ChamberBottomOrdinate->SetChecked(false);
    topcje->cb_TankBottomOrdinate->SetChecked(false);
    Form1->cb_DrainagePiezometer->SetChecked(false);
    band("teren", "Rzędna terenu [m n.p.m.]"_cp, true, 2);
    band("dno", "Rzędna dna [m n.p.m.]"_cp, true, 2);
    band("odleglosc", "Odległość [m]"_cp, true, 2);
    band("wez", "Węzeł"_cp, true, 0);
}

wezel object_node(uint16_t id, const std::string& name, double chainage, double terrain, value_pair pipe,
                  double diameter, const std::string& object, const std::string& variables = "",
                  const std::string& comment = "") {
    wezel w = station(id, name, chainage, terrain, pipe, diameter, object);
    w.terp = w.terp_used = w.ter;
    w.var = variables;
    w.kom = comment;
    return w;
}

// A septic tank of 2.4 x 1.2 x 1.6 m with a 160 mm inlet at node `id`.
mat_osadnik septic_tank(uint16_t id, const std::string& name) {
    mat_osadnik tank;
    tank.adds.node_id = id;
    tank.adds.node_name = name;
    tank.length = 2400;
    tank.width = 1200;
    tank.height = 1600;
    tank.height_inlet_bottom = 1300;
    tank.height_outlet_bottom = 1250;
    tank.inlet_diameter = 160;
    tank.thickness = 100;
    return tank;
}

// A round concrete sump of the node: D 1000, opening 600, rings of 250.
mat_studzienka round_sump(const std::vector<std::pair<uint16_t, int>>& nodes, const std::string& name) {
    mat_studzienka s;
    s.adds.node_name = name;
    for (const auto& [profile, node] : nodes) s.connections += link_text(profile, node) + link_end;
    s.diameter = 1000;
    s.cover_diameter = 600;
    s.cover_distance_from_border = 100;
    s.cover_height = 300;
    s.cone_height = 500;
    s.extension_height = 250;
    s.thickness = 800;
    s.bottom_thickness = 1500;
    s.kind = 'b';
    return s;
}

sample sewer_with_sumps() {
    object_settings();
    topcje->cb_MarkInlets->SetChecked(true);
    topcje->cb_ManholeInletsSchemeNextToManhole->SetChecked(true);
    topcje->cb_ChamberBottomOrdinate->SetChecked(true);
    // Bottom 97.90, 2 m wide at the top, 0.6 m at the bottom, water 0.3 m
    // deep.
    const std::string ditch_vars = "97.9|2|0.6|0|0.3";
    model().profiles = {run("Kanał sanitarny KS1"_cp, 1, 'k', 94,
                            {object_node(1, "S1", 0, 101.8, value_pair(99.6), 200, "sump"),
                             object_node(2, "S2", 30, 101.6, value_pair(99.4), 200, "sump"),
                             object_node(3, "R1", 55, 101.5, value_pair(99.25), 200, "rewizyjna"),
                             object_node(4, "K1", 80, 101.3, value_pair(99.1, 98.6), 200, ""),
                             object_node(5, "D1", 100, 100.9, value_pair(98.5), 200, "rów"_cp, ditch_vars),
                             object_node(6, "S6", 130, 100.8, value_pair(98.3, 97.7), 200, "sump"),
                             object_node(7, "S7", 160, 100.7, value_pair(97.5), 250, "sump")}),
                        run("Przykanalik KS2"_cp, 2, 'k', 94,
                            {object_node(1, "S11", 0, 101.2, value_pair(99.4), 160, "sump"),
                             object_node(2, "S12", 25, 101.0, value_pair(99.0), 160, "sump"),
                             object_node(3, "S7", 45, 100.7, value_pair(98.0), 160, "sump")})};
    // Both pipes reach S7 from 135 degrees on its inlet plan ("45x2").
    model().profiles[0].nodes.back().kat = 45;
    std::vector<mat_studzienka> sumps;
    // A cone and shaft with rings at the start.
    sumps.push_back(round_sump({{0, 0}}, "S1"));
    // A flat double top, its fittings row lifted.
    mat_studzienka flat = round_sump({{0, 1}}, "S2");
    flat.cone_height = 0;
    flat.cover_height = 0;
    flat.fittings = "zas;z;";
    flat.fittings_lift = 300;
    flat.kind = 'w';
    sumps.push_back(flat);
    // A drop into a sump without a bottom.
    mat_studzienka drop = round_sump({{0, 5}}, "S6");
    drop.drop = true;
    drop.without_bottom = true;
    sumps.push_back(drop);
    // The shared sump where the two profiles meet, with a filter tube.
    mat_studzienka shared = round_sump({{0, 6}, {1, 2}}, "S7");
    shared.diameter = 1200;
    shared.filter_diameter = 200;
    shared.filter_top_to_pipe_bottom_distance = 300;
    shared.extra_inlet = "98.5/160/90";
    sumps.push_back(shared);
    sumps.push_back(round_sump({{1, 0}}, "S11"));
    set_sumps(std::move(sumps));
    // "S12" has no sump: reported and drawn without one.
    const std::string title = "Kanalizacja sanitarna – studnie i kaskady"_cp;
    title_box(title);
    sample s{"sewer_sumps", {table_layer}, {title}, {"Kanał sanitarny KS1"_cp, "Przykanalik KS2"_cp, "S7", "R1"}, true};
    s.sheet_texts.insert(s.sheet_texts.end(), {"+0,50", "45x2"});
    return s;
}

sample water_main_fittings() {
    object_settings();
    const char* const objects[] = {"zawor",       "zasuwa",        "hydrant nadz.", "hydrant podz.", "grupa",
                                   "zdroj",       "odpowietrznik", "spust",         "szafka",        "przejscie",
                                   "rurociąg"_cp, "trójnik"_cp,    "nawiertka",     "wodomierzowa",  "pion",
                                   "kolizja",     "zbiornikw"};
    node_list nodes;
    nodes.push_back(object_node(1, "W0", 0, 103.0, value_pair(101.4), 160, ""));
    double chainage = 0;
    uint16_t id = 2;
    for (const char* object : objects) {
        chainage += 15;
        const double pipe = 101.4 - chainage / 400;
        std::string variables;
        std::string comment;
        const std::string o = object;
        if (o == "grupa") variables = "zas;z;zz;wod;r;";
        if (o == "hydrant nadz.") variables = "80|1";
        if (o == "rurociąg"_cp) variables = "110|" + Format("%.2f", {pipe - 0.6});
        if (o == "trójnik"_cp) variables = "90";
        if (o == "nawiertka") variables = "40||1|0,3";
        if (o == "kolizja") comment = "kolizja@101.2";
        nodes.push_back(object_node(id, "W" + std::to_string(id - 1), chainage, 103.0 - chainage / 500,
                                    value_pair(pipe), 160, object, variables, comment));
        ++id;
    }
    model().profiles = {run("Wodociąg W2 – armatura"_cp, 1, 'w', 97, nodes)};
    const std::string title = "Sieć wodociągowa – uzbrojenie"_cp;
    title_box(title);
    return {"water_fittings", {table_layer}, {title}, {"Wodociąg W2 – armatura"_cp, "W9"}, true};
}

sample treatment_plant() {
    object_settings();
    Form1->cb_DrainagePiezometer->SetChecked(true);
    topcje->cb_TankBottomOrdinate->SetChecked(true);
    // Building, tanks, distribution box, drainage runs, closing box and
    // collecting well of a household plant.
    node_list sewage = {object_node(1, "B1", 0, 101.0, value_pair(99.9), 160, "budynek",
                                    "0|0100.50;103.20x|-1.5|0.2|0.1|1|45"),
                        object_node(2, "O1", 6, 100.9, value_pair(99.8), 160, "epurbloc"),
                        object_node(3, "O2", 12, 100.8, value_pair(99.6), 160, "osadnik"),
                        object_node(4, "R1", 18, 100.7, value_pair(99.4), 110, "sl-rr"),
                        object_node(5, "D1", 30, 100.6, value_pair(99.3), 110, "sl-rbou"),
                        object_node(6, "Z1", 42, 100.4, value_pair(99.1), 110, "sl-rcolv")};
    node_list water = {object_node(1, "WM", 0, 101.0, value_pair(99.6), 40, "zestaw wodomierzowy", "", ""),
                       object_node(2, "W1", 12, 101.1, value_pair(99.5), 40, ""),
                       object_node(3, "SG", 20, 101.2, value_pair(100.2), 32, "szafkb")};
    node_list rain = {object_node(1, "RY", 0, 101.0, value_pair(100.2), 110, "rynna"),
                      object_node(2, "RD", 10, 100.9, value_pair(99.9), 110, "")};
    water[0].var2 = "110|1,5";
    rain[0].var2 = "100";
    model().profiles = {run("Ścieki bytowe"_cp, 1, 'k', 95, sewage), run("Przyłącze wody"_cp, 2, 'w', 95, water),
                        run("Rynna i deszcz"_cp, 3, 'd', 95, rain)};
    // The library tank with its covers, filter pipe and rings.
    mat_osadnik tank = septic_tank(3, "O2");
    tank.r_bottom = 200;
    tank.partition1_left = 1400;
    tank.partition1_height = -300;
    tank.covers[0] = {600, 0, 300, 250, 200, 0, 0, 0};
    tank.covers[1] = {600, 0, 1600, 250, 200, 160, 400, 2};
    model().profiles[0].tanks = {tank};
    Form1->tb_DrainageTrenchAmount->SetPosition(2);
    const std::string title = "Przydomowa oczyszczalnia ścieków"_cp;
    title_box(title);
    sample s{"treatment_plant",
             {table_layer},
             {title},
             {"Ścieki bytowe"_cp, "Przyłącze wody"_cp, "Rynna i deszcz"_cp},
             true};
    s.sheet_texts.push_back("0=100,50");
    return s;
}

// ---- the hand-made scheme and cross-section projects -------------------------------

// The scheme, then the cross-section at each mark of the current profile,
// then each project sump's sheet.
std::vector<sheet_choice> scheme_sheets(const std::vector<std::string>& scheme,
                                        const std::vector<std::vector<std::string>>& marks,
                                        const std::vector<std::vector<std::string>>& sumps) {
    std::vector<sheet_choice> out;
    out.push_back({"scheme", [] { Form1->tb_PreviewScheme->SetDown(true); }, scheme});
    for (std::size_t k = 0; k < marks.size(); ++k)
        out.push_back({"section" + std::to_string(k + 1),
                       [k] {
                           schemesamples::choose_mark(static_cast<int>(k));
                           Form1->tb_PreviewCrossSection->SetDown(true);
                       },
                       marks[k]});
    for (std::size_t k = 0; k < sumps.size(); ++k)
        out.push_back({"sump" + std::to_string(k + 1),
                       [k] {
                           Form1->tb_PreviewSump->Tag = 100 + static_cast<int>(k);
                           Form1->tb_PreviewSump->SetDown(true);
                       },
                       sumps[k]});
    return out;
}

scheme_sample water_scheme() {
    const schemesamples::water_texts t = schemesamples::water_network();
    const std::string title = "Sieć wodociągowa – schemat, Łęczna"_cp;
    title_box(title);
    return {{"water_scheme", {schemesamples::pipe_layer()}, {title}, {}, false},
            scheme_sheets(t.scheme, {t.section}, {})};
}

scheme_sample bedding_sections() {
    const schemesamples::bedding_texts t = schemesamples::bedding_profile();
    const std::string title = "Kanał z podsypką – przekroje, Żnin"_cp;
    title_box(title);
    return {{"bedding", {schemesamples::pipe_layer()}, {title}, {}, false},
            scheme_sheets(t.scheme, {t.sump, t.trench, t.drain}, {t.sump})};
}

// A household treatment plant, drawn on the scheme alone (it has no
// cross-section marks and no project sumps): a building with its high
// ventilation ("went. wysoka PCV110", the vent length "2"), a septic tank,
// a distribution box and a drainage run of three trenches to a closing
// box, 1.5 m apart, described by their pipe ("PVC 110"), the middle trench
// marked as leaving the box directly and the two outer ones ending in
// closing sumps, joined by an end bar labelled as a drainage pipe ("PVC
// 110, L=3 m").
scheme_sample treatment_scheme_drainage_field() {
    object_settings();
    schemesamples::common_settings();
    node_list sewage = {object_node(1, "B1", 0, 101.0, value_pair(99.9), 160, "budynek",
                                    "0|0100.50;103.20x|-1.5|0.2|0.1|1|45"),
                        object_node(2, "O1", 8, 100.9, value_pair(99.8), 160, "osadnik"),
                        object_node(3, "R1", 14, 100.8, value_pair(99.6), 110, "sl-rr"),
                        object_node(4, "D1", 26, 100.6, value_pair(99.4), 110, "sl-rbou")};
    for (wezel& w : sewage) w.mat = "PVC ";
    model().profiles = {run("Oczyszczalnia – drenaż"_cp, 1, 'k', 95, sewage)};
    mat_osadnik tank = septic_tank(2, "O1");
    model().profiles[0].tanks = {tank};
    Form1->tb_DrainageTrenchAmount->SetPosition(3);
    Form1->e_DistanceBetweenPipes->SetText("1,50");
    Form1->cb_IsEndBar->SetChecked(true);
    Form1->cb_DrainageEndBar->SetChecked(true);
    Form1->e_VentLength->SetText("2");
    Form1->rb_VentWallInside->SetChecked(true);
    Form1->cb_SectionDescription->SetText("@_td_material@_td_diameter");
    for (TStringAlignGrid* g : {Form1->sg_FirstSump, Form1->sg_LastSump})
        for (int r = 0; r < g->RowCount(); ++r) g->set_cell_colour(0, r, clWhite);
    Form1->sg_FirstSump->set_cell_colour(0, 1, clGreen);
    Form1->sg_LastSump->set_cell_colour(0, 0, clGreen);
    Form1->sg_LastSump->set_cell_colour(0, 2, clGreen);
    const std::string title = "Oczyszczalnia przydomowa – pole drenażowe"_cp;
    title_box(title);
    return {{"treatment_scheme", {schemesamples::pipe_layer()}, {title}, {}, false},
            scheme_sheets({"went. wysoka PCV110", "PVC 110, L=3 m", "PVC 110"}, {}, {})};
}

// The bends the drawn sheet must hold: for every run whose start node has
// a radius more than half its length, between nodes without objects, the
// invert's start and end as the profile sheet places them (two pipe
// lines, so the invert stands at the pipe ordinate).
std::vector<std::string> expected_bends() {
    std::vector<std::string> out;
    const auto& profiles = model().profiles;
    const double fy = drawing().y_factor;
    for (std::size_t p = 0; p < profiles.size(); ++p) {
        const odcinek& q = profiles[p];
        if (!q.rysuj || q.length == 0) continue;
        for (std::size_t i = 0; i + 1 < q.nodes.size(); ++i) {
            const wezel& a = q.nodes[i];
            const wezel& b = q.nodes[i + 1];
            if (a.rad == 0 || !(2 * std::fabs(a.rad) > a.dlug) || !a.obiekt.empty() || !b.obiekt.empty()) continue;
            // A circle of the radius through both ends in true proportions.
            if (std::hypot(a.dlug, b.dno.s1 - a.dno.s2) > 2 * std::fabs(a.rad)) continue;
            const double x1 = q.sheet_x + a.draw_x;
            const double x2 = q.sheet_x + b.draw_x;
            const double y1 = (a.dno.s2 - q.poziom_wart) * fy;
            const double y2 = (b.dno.s1 - q.poziom_wart) * fy;
            out.push_back(Format("ARC_%d_%d %.9g %.9g %.9g %.9g",
                                 {static_cast<int64_t>(p), static_cast<int64_t>(i), x1, y1, x2, y2}));
        }
    }
    return out;
}

// The sheet's own expectations go with the hand-made projects, whose
// table frame has a layer of its own.
void write_expectations(const std::string& path, const sample& s, bool profile_sheet,
                        const sheet_choice* sheet = nullptr) {
    std::string text;
    for (const std::string& l : s.layers) text += "layer=" + cp1250_to_utf8(l) + "\n";
    for (const std::string& t : s.texts) text += "text=" + cp1250_to_utf8(t) + "\n";
    if (sheet) {
        text += "sheet_layer=" + cp1250_to_utf8(schemesamples::pipe_layer()) + "\n";
        for (const std::string& t : sheet->texts) text += "sheet_text=" + cp1250_to_utf8(t) + "\n";
    } else if (profile_sheet) {
        text += "sheet_layer=" + cp1250_to_utf8(settings().line_defs.at(element_tabela).layer) + "\n";
        for (const std::string& t : s.sheet_texts) text += "sheet_text=" + cp1250_to_utf8(t) + "\n";
        for (const std::string& b : expected_bends()) text += "bend=" + b + "\n";
    }
    write_file(path, text);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) return 2;
    const std::string out = argv[1];
    const std::string projects = argc == 3 ? argv[2] : "";
    if (!projects.empty()) ForceDirectories(projects);
    ForceDirectories(out);
    const std::string home = make_temp_folder("halvoren-drawing-samples");
    setenv("HALVOREN_HOME", home.c_str(), 1);
    int failures = 0;
    {
        HeadlessServices services(registry_folder());
        Program program(services, {"halvoren"});
        program.show_main_window();
        decimal_separator = ',';
        euro_rounding = false;
        const std::vector<std::pair<std::string, TToolButton*>> sheets = {
            {"profile", Form1->tb_PreviewProfile},
            {"scheme", Form1->tb_PreviewScheme},
            {"section", Form1->tb_PreviewCrossSection},
            {"sump", Form1->tb_PreviewSump},
        };
        int files = 0;
        // Writes the drawing of the sheet chosen as `name` with "acad" off
        // and on, and reads each file back with our reader.
        const auto write_both = [&](const sample& s, const std::string& sheet, const sheet_choice* choice) {
            for (bool acad : {false, true}) {
                if (choice) choice->choose();
                settings().add_entity_handles = acad;
                Form1->draw_make("in");
                const std::string name = s.name + "_" + sheet + (acad ? "_acad" : "") + ".dxf";
                const std::string target = path_join(out, name);
                CopyFile(folders().config_folder + "rysunek.dxf", target, false);
                write_expectations(target + ".expect", s, s.profile_only, choice);
                ++files;
                const std::size_t boxes = services.boxes.size();
                auto drawing = DXF_Object::create_from_file(target);
                if (services.boxes.size() != boxes) {
                    std::cerr << name << ": our reader says " << cp1250_to_utf8(services.boxes.back().text) << "\n";
                    ++failures;
                }
            }
        };
        for (auto make : {small_project, empty_project, polish_project, gravity_sewer, pressure_main,
                          annotated_profiles, sewer_with_sumps, water_main_fittings, treatment_plant}) {
            const sample s = make();
            if (!projects.empty()) write_project_file(path_join(projects, s.name + ".hlv"));
            for (const auto& [sheet, button] : sheets) {
                if (s.profile_only && button != Form1->tb_PreviewProfile) continue;
                button->SetDown(true);
                write_both(s, sheet, nullptr);
            }
        }
        for (auto make : {water_scheme, bedding_sections, treatment_scheme_drainage_field}) {
            const scheme_sample s = make();
            if (!projects.empty()) write_project_file(path_join(projects, s.project.name + ".hlv"));
            for (const sheet_choice& c : s.sheets) write_both(s.project, c.name, &c);
            Form1->tb_PreviewSump->Tag = 0;
            model().current_profile = 0;
        }
        decimal_separator = '.';
        Form1->tb_PreviewProfile->SetDown(true);
        write_both(annotation_editors(services), "profile", nullptr);
        decimal_separator = ',';
        std::cout << "files=" << files << std::endl;
    }
    unsetenv("HALVOREN_HOME");
    delete_folder_tree(home);
    return failures == 0 ? 0 : 1;
}
