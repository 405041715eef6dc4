// The quantities worked out a second time, from the user guide alone
// (resources/help/english.html: "How the quantities are formed", "Trench
// width", "Objects at the nodes and sumps", "Sewage treatment plant", the
// bill, the statistics and the templates' variables) and the project file
// as it is saved: the file is read here, line by line, with the settings of
// its own sections, the user's settings file for the program's options and
// the shipped object files for the sizes the file does not hold.
//
// Nothing of the program's own rules is used: this computation includes no
// header of the program but its text conversion (the `SourceRules` test
// holds it), so that where it and the program disagree one of them is
// wrong. support/guide_check.h compares what it gives with what the
// program prints.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace guide_quantities {

// A line of a bill: its name as the bill prints it (Windows-1250, in the
// language given), its quantity and the words that say how it is formed.
struct bill_line {
    std::string name;
    double quantity = 0;
    std::string words;
};

// The statistics window's rows, in its order.
enum figure_row : int {
    fr_excavation,
    fr_trench,
    fr_pits,
    fr_plant,
    fr_sidefill,
    fr_bedding,
    fr_embankment,
    fr_depth_max,
    fr_depth_min,
    fr_slope_max,
    fr_slope_min,
    fr_length,
    fr_sections,
    fr_section_max,
    fr_turf,
    fr_walls,
    fr_to_exchange,
    fr_infrastructure,
    figure_row_count
};

// The figures of one profile, of every included profile, or of one network
// type's included profiles.
struct figures {
    // By `figure_row`; the slopes in the unit the settings show them in.
    double rows[figure_row_count] = {};
    // Whether the rows of depths, slopes and segments have a value at all.
    bool depths = false, slopes = false, segments = false;
    double cut = 0, backfill = 0, leak_test = 0, tank_excavation = 0, tanks_volume = 0;
    std::vector<bill_line> bill;
};

struct options {
    // The language file the program shows (resources/lang/<name>.lng).
    std::string language_file;
    // The user's settings file ("halvoren.ini" of the configuration).
    std::string user_settings;
    // The folder of the shipped object library ("objects" of the
    // configuration).
    std::string objects_folder;
    // A number as the bill prints it in a line's name (two decimals, the
    // one rounding of printed numbers).
    std::function<std::string(double)> printed;
};

struct result {
    std::vector<std::string> profile_names;
    std::vector<bool> drawn;
    std::vector<char> network;
    std::vector<figures> profiles;
    figures project;
    // The project's bill of each network type, by its letter.
    std::map<char, figures> networks;
    // The templates' variables (by their Polish names) the guide gives.
    std::map<std::string, double> variables;
    // What the guide gives no rule for, met in this project: each said once.
    std::vector<std::string> unruled;
};

// The quantities of a saved project file.
result compute(const std::string& project_file, const options& o);

}  // namespace guide_quantities
