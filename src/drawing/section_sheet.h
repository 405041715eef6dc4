// The cross-section and sump sheet's description of one section: the
// layer list and the pipe list, and the values the set-up hands to the
// drawing of the section.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry of the layer list or of the pipe list.
struct dim {
    // Layer: the label beside it (may be empty). Pipe: "sl" a pipe that
    // flows into a chamber, "sp" one that flows out of it, else the
    // diameter's text.
    std::string label;
    // Layer: thickness, metres (0: a line without thickness). Pipe: y of
    // the pipe's bottom on the sheet, drawing units.
    double thickness = 0;
    // Layer: the wall's sideways shift at the layer's bottom, metres (set
    // while the section is drawn). Pipe: the diameter, millimetres.
    double offset = 0;
    // Pipe: the outer pipe of a pipe in a pipe round it, on the same axis,
    // millimetres; 0 for none.
    double outer = 0;
    // Layer: ordinate of the layer's bottom, metres above datum.
    double bottom = 0;
    // The drawing element the entry's lines take.
    uint8_t element = 0;
    // Layer: its boundary line and label are drawn.
    uint8_t labelled = 0;
    // Layer: a terrain line.
    uint8_t ground = 0;
    // Pipe "sl" or "sp": the profile and node of the chamber it meets (the
    // section's own node, or another profile's node of the sump); node -1:
    // the section's own node, "sl" the segment before it.
    int profile = -1;
    int node = -1;
    // Pipe "sl" or "sp": 1 the segment before the node in the table (at
    // the node's first invert), 0 the one after it (at its second).
    uint8_t before = 0;
};

// Everything the set-up of a section hands to its drawing.
struct section_values {
    std::vector<dim> layers;
    std::vector<dim> pipes;
    // False: nothing to draw, only the title block and the end of the
    // section (no mark, a choice naming nothing, or a tank-like node).
    bool built = false;
    // The section stopped at a tank-like node in the cross-section mode:
    // the title block stands from y0.
    bool after_tank = false;
    double xc = 0;         // x of the section's axis
    double xt = 0;         // x the title block is placed from
    double y0 = 0;         // y of the base line
    int node = -1;         // N: the node whose values describe the section
    int start_node = -1;   // N0: the node the section's segment starts at
    int sump = -1;         // S: the project sump in the section, -1 none
    bool chamber = false;  // through a sump or chamber
    bool drain = false;    // in a drainage run
    // Existing terrain, design terrain and pipe bottom at the section, the
    // chamber's bottom (metres; the terrain values are no_ordinate where
    // the terrain line does not reach) and the trench depth.
    double terrain = 0;         // Z
    double design_terrain = 0;  // Y
    double bottom = 0;          // B
    double chamber_bottom = 0;  // A
    double depth = 0;           // T
    double distance = 0;        // d: the cross-section's distance (0 in the sump mode)
    // The casing pipe around the pipe at a trench section: its diameter
    // (millimetres, 0 for none), the y of its bottom on the sheet, its
    // description, the diameter of the pipe it holds and its material. The trench is
    // laid out around it.
    struct {
        double diameter = 0;
        double y = 0;
        std::string description;
        double pipe = 0;
        std::string material;
    } casing;
    // What the sheet shows, for its heading: "Przekrój 1-1" or "Studnia S8",
    // and the chainage of the section or the sump's node.
    std::string title;
    double chainage = 0;
};

// The heading of a section or sump sheet: `pattern` ("Przekrój %s") filled
// with `name`, or the name alone when it already begins with the pattern's
// words before "%s" (a mark the user named "Przekrój 1-1").
std::string sheet_heading(const std::string& pattern, const std::string& name);
