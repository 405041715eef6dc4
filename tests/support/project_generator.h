// Projects made from a seed, for the checks that run over many projects (the
// agreement of the outputs): one seed always makes the same project, on
// every machine (the repository's xorshift, never the system's randomness).
//
// A project is first described as a user would type it (profile by profile,
// node by node in the table's order, with the annotations, the objects, the
// sumps and the treatment page), then made in the running program: built in
// the model, saved through the program's own writer and opened again
// through the open button, so that the open's own recalculation, the flows
// and the sumps follow as they do for a user's file. Every value is one a
// user could type: levels to the millimetre, lengths, terrain and depths to
// the centimetre, slopes to the hundredth of a per cent where the slope is
// what is typed, diameters and materials of the shipped pipe series,
// manholes and tanks of the shipped object library. The objects of the
// nodes are put there as a user puts them: by the item of the main
// window's insert-object menu ("Wstaw obiekt", in the language chosen),
// its dialogs answered (the library browser's object taken, the question
// of a new manhole), a manhole's kind, trap and drop typed in the object
// editor (F3); the treatment plant's codes typed into the cell. Profiles
// are split and reversed by the program's own commands.
//
// What the generator reaches (the network types, the languages, each kind
// of feature) is named in `gen_project::kinds`, so that a test can make
// sure a set of seeds reaches every kind.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/records.h"

namespace project_generator {

// A manhole or box of the shipped library put on a node by the object
// editor: the object file (under the library's folder) and the kind the
// sump editor gives it ('s' standard, 'p' pump station...).
struct gen_sump {
    std::string file;
    char kind = 's';
    // The height from its bottom to its lowest inlet typed in the object
    // editor (a sump for the sediment), millimetres; 0 none.
    int trap = 0;
    // "Przepad" ticked in the object editor, and the drop pipe's diameter
    // typed there (millimetres, 0 left as it was).
    bool drop = false;
    int drop_diameter = 0;
};

// One node in the table's order, with the values it holds once typed:
// levels as they stand (the pair: the side towards the node before in the
// table, the side towards the node after), its plan coordinates, the pipe
// leaving it (for the last node: the pipe that ends there).
struct gen_node {
    std::string name;
    double chainage = 0;
    double x = 0, y = 0;
    double terrain = 0;
    value_pair invert;
    double diameter = 0;
    double carrier = 0;  // a pipe in a pipe: the outer pipe about `diameter`, 0 none
    std::string material;
    std::string object;  // an object key ("sump", "zasuwa", "epurbloc"...), "" none
    // The item of the main window's insert-object menu that puts the
    // object on the node (menu_item_of), "" where the object is typed into
    // the cell (a treatment plant's code) or where a node of the same name
    // in another profile takes it with its manhole.
    std::string item;
    bool has_sump = false;
    gen_sump sump;
    // What the library browser the item opens is answered with: the kind
    // chosen on its left ("" the one it offers) and the object file taken
    // (under the library's folder); no file: OK with nothing chosen, where
    // the browser says the library has none of the kind.
    std::string library_kind;
    std::string tank_file;  // a tank of the library: its object file
    // The object taken off again by "(bez obiektu)" after its insertion.
    bool removed = false;
    double flow = 0;    // m3/h
    double trench = 0;  // a typed trench width, 0 where the settings fill it in
    // The segment leaving the node drawn as an arc in the plan (as a route
    // read from a drawing gives it): the tangent of a quarter of its angle.
    double bulge = 0;
    // A high or low point of a rising main (no branch joins there).
    bool rising = false;
    // A branch's end named like its main's manhole, with no sump of its
    // own, as a user types a branch: the object the manhole's insertion
    // gives the node of its name taken off again by "(bez obiektu)". Only
    // where another node of the name takes the manhole from the menu.
    bool name_only = false;
};

// An annotation anchored to node `node` (the table's index) at `distance`
// metres after it.
struct gen_casing {
    int node = 0;
    double distance = 0, length = 0, diameter = 0;
    std::string material;
};
struct gen_crossing {
    int node = 0;
    double distance = 0;
    std::string medium;
    double ordinate = 0, diameter = 0;
    // A crossing linked to a place of another profile (its index), with the
    // crossing the link adds there.
    int twin_profile = -1;
    int twin_node = 0;
    double twin_distance = 0;
};
struct gen_section {
    int node = 0;
    double distance = 0;  // 0: the mark stands on the node itself
    std::string name;
};
// An additional ordinate of the existing terrain, `distance` metres after
// node `node`.
struct gen_ordinate {
    int node = 0;
    double distance = 0;
    double terrain = 0;
};
// A terrain description (a road, a lawn) over `length` metres from
// `distance` metres after node `node`.
struct gen_terrain {
    int node = 0;
    double distance = 0, length = 0;
    std::string abbreviation, description;
    bool hatched = false;
};

struct gen_profile {
    std::string name;
    char network = 'k';
    bool forward = true;             // flowing from the first node of the table to the last
    uint8_t kept = 0;                // the value kept: 0 pipe ordinate, 1 depth, 2 slope, 3 all
    uint8_t distance = 0;            // 0 lengths entered, 1 chainages entered
    std::string series;              // the shipped pipe series its pipes come from (its file)
    bool series_in_project = false;  // that series added to the project and made the profile's
    std::vector<gen_node> nodes;
    std::vector<gen_casing> casings;
    std::vector<gen_crossing> crossings;
    std::vector<gen_section> sections;
    std::vector<gen_ordinate> ordinates;
    std::vector<gen_terrain> terrain;
    // Once made, the profile split at its node `split` (the table's index)
    // by the program's command (-1 not), or its order reversed by the
    // program's command.
    int split = -1;
    bool reversed = false;
    // The profile's own horizontal scale (1:n, the side panel's), 0 the
    // drawing's: a short tank's run drawn legibly.
    int own_scale = 0;
};

// The treatment page's drainage field.
struct gen_field {
    int drains = 4;   // lines of drains
    int length = 18;  // metres a line, the drain segment's length
    int beds = 1;
    bool end_bar = true;
    double sand = 0.4, gravel = 0.3, spacing = 1.5;
};

struct gen_project {
    uint64_t seed = 0;
    bool english = false;
    bool coordinates = false;  // plan coordinates typed
    bool treatment_plant = false;
    // The profile sheet's rows of flows shown (the band's own and summed
    // flows of each segment).
    bool flow_rows = false;
    // The profile sheet's rows of the trench's bottom, the sidefill's top,
    // the design terrain, the angles and the volumes shown, with a bedding
    // and a sidefill of their own thickness, and the pipe's levels at the
    // casings' ends written in the band.
    bool band_rows = false;
    // The unit the profile sheet writes slopes in: 0 per cent, 1 per mille,
    // 2 as 1:n.
    int slope_unit = 0;
    gen_field field;
    // The treatment page's sand filter in place of the drainage field (its
    // page shown), of `filter_width` x `filter_length` metres.
    bool filter = false;
    int filter_width = 4, filter_length = 12;
    std::vector<gen_profile> profiles;
    // The kinds it reaches: "network w", "language english", "casing"...
    std::set<std::string> kinds;
};

// The project of a seed.
gen_project generate(uint64_t seed);

// The kinds a project reaches, from what it holds (a smaller project made
// from a larger one reaches fewer).
std::set<std::string> kinds_of(const gen_project& g);

// Whether the project has a drainage run (a distribution box followed by a
// closing or collecting box) and the treatment page sizes it as a field of
// drains (not as the sand filter).
bool has_drainage_field(const gen_project& g);

// The item of the main window's insert-object menu that puts an object
// key on a node ("zasuwa": "mi_GateValve"); "" for a key no item puts.
std::string menu_item_of(const std::string& object);

// The items of the insert-object menu and the object files of the shipped
// library that no generated project makes, each with the reason.
const std::vector<std::pair<std::string, std::string>>& not_generated();

// The program's language switched to the project's through the settings
// dialog, as a user switches it. Needs a running Program with its main
// window shown.
void choose_language(const gen_project& g);

// The project built in the model of the running program and written to
// `path` by the program's writer, as a user's save writes it.
void save(const gen_project& g, const std::string& path);
// The project's file opened through the open button, the treatment page
// shown where the project has a drainage field. Needs a running Program
// with its main window shown.
void open(const gen_project& g, const std::string& path);
// Both, in one running program.
void make(const gen_project& g, const std::string& path);

// The projects one step smaller: each with one profile, one node, one
// annotation, one object or one flow less; profiles first, nodes last.
std::vector<gen_project> one_smaller(const gen_project& g);

// The smallest project `keeps` holds for, found from `g` (for which it
// holds) by dropping one thing at a time (as one_smaller) while it holds;
// at most `tries` projects are tried.
gen_project shrink(const gen_project& g, const std::function<bool(const gen_project&)>& keeps, int tries);

// A short account of what the project holds (profiles, nodes, annotations).
std::string describe(const gen_project& g);

}  // namespace project_generator
