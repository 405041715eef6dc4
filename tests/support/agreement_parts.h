// The pieces the agreement check (support/output_agreement.h) is made of:
// reading what an output shows as a person reads it, the one place where a
// disagreement is told, and the comparisons of each kind of output, each in
// a file of its own:
//   agreement_sheets.cpp      the profile sheet, the scheme, the sections, the sump sheets
//   agreement_networks.cpp    the SWMM and EPANET files
//   agreement_quantities.cpp  the drainage field, the bill, the statistics, the estimate,
//                             the templates' variables, the node table's files
//   agreement_documents.cpp   the written documents read as a user gets them
// Every disagreement goes through `disagree` (or `agree`), which fails the
// test unless the disagreement is a known one (known_disagreements.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/columns.h"
#include "support/output_agreement.h"
#include "support/sheet_table.h"

class TToolButton;
class DXF_Object;
struct odcinek;
struct kosztorys;
struct wezel;

namespace agreement {

// ---------------------------------------------------------------------------
// Numbers and texts as a person reads them.

// A number as a person reads it: either separator as the decimal one (the
// last where both stand, the other then grouping thousands), blanks and a
// leading "+" ignored. False for anything else.
bool read_number(std::string text, double& out);
// The decimals a number is shown with.
int decimals_of(const std::string& text);
// Half a unit of the last shown decimal of the coarser of two texts, in the
// unit of the first (`scale` converts the second's unit into the first's).
double half_coarser(const std::string& a, const std::string& b, double scale = 1);
std::string u8(const std::string& s);
// A number with a point and `decimals` decimals; without its trailing zeros.
std::string fixed(int decimals, double v);
std::string trimmed(double v);
std::vector<std::string> split(const std::string& s, char by);
// The numbers of a shown pair "a/b" (one number where the two sides agree).
std::vector<double> pair_numbers(const std::string& text);
bool same_numbers(const std::vector<double>& a, const std::vector<double>& b, double tolerance);

// ---------------------------------------------------------------------------
// Comparing and telling.

// A shown value: the text where it stands and the number it reads as, in
// the unit compared.
struct shown {
    double value = 0;
    std::string text;
};

// The outputs compared in the current check, by name (nullptr: none counted).
extern std::map<std::string, int>* compared;
void count_compared(const std::string& place_a, const std::string& place_b);

// One disagreement of a quantity two places show (texts as they are shown,
// Windows-1250): fails the test naming both, unless it is a known
// disagreement, which is told on the standard output instead.
void disagree(const std::string& quantity, const std::string& place_a, const std::string& text_a,
              const std::string& place_b, const std::string& text_b);
// One comparison of a quantity two places show, within `tolerance`.
void agree(const std::string& quantity, const std::string& place_a, const shown& a, const std::string& place_b,
           const shown& b, double tolerance);

// ---------------------------------------------------------------------------
// The node table as it shows each profile.

struct table_segment {
    std::string from, to;  // in the flow's direction
    int node = 0;          // the table's row of the segment (its first node in the table's order)
    std::string length, slope, diameter, material;
};

struct table_profile {
    std::string name;
    char network = 0;
    bool forward = true;
    bool drawn = false;
    std::vector<std::string> nodes;  // names
    std::vector<std::string> terrain, invert, chainage;
    // The object and comment cells of each node, as the table shows them.
    std::vector<std::string> objects, comments;
    std::vector<table_segment> segments;
    // The model's flows as the side panel shows them: own and summed, m3/h.
    std::vector<double> flow, summed_flow;
};

// The profile's tab chosen as a user chooses it, unless it is the one
// shown already (a click on the chosen tab does nothing, and the check
// reads many cells of one profile).
void show_profile(int p);
std::string table_cell(column_kind k, int node);
// A cell of a profile's row, the profile shown.
std::string table_cell_of(uint16_t p, column_kind k, int node);
table_profile read_table(uint16_t p);
std::string segment_name(const table_segment& s);
// The table's segment joining two named nodes, and its profile.
const table_segment* find_segment(const std::vector<table_profile>& tables, const std::string& a, const std::string& b,
                                  const table_profile** profile = nullptr);

// ---------------------------------------------------------------------------
// The drawing files.

std::string drawn_file();
// Draws the sheet of the pressed button with only profile `p` drawn (all
// when p is -1); the file's path.
std::string draw_sheet(TToolButton* sheet, int p);
// The x of a chainage on the drawn profile's sheet.
double sheet_x(uint16_t p, double chainage);
// The texts of a row near x (within `reach` either side).
std::vector<placed_text> near(const std::vector<placed_text>& row, double x, double reach);
const std::string& layer_of(int element);

// A pipe's text on a section or sump sheet ("@m @d @r"): its diameter word
// and its ordinate, the last two words.
struct pipe_text {
    std::string diameter, ordinate, text;
};
std::vector<pipe_text> pipe_texts(const std::vector<placed_text>& texts);

// ---------------------------------------------------------------------------
// The network files, read as text.

struct inp_file {
    std::map<std::string, std::vector<std::vector<std::string>>> sections;  // rows of words
    // The comment before or after a link's row, by the link's name.
    std::map<std::string, std::string> notes;
};
inp_file read_inp(const std::string& path);

// ---------------------------------------------------------------------------
// The bill and the documents.

// A bill line's pipe diameter word: "Rura PVC-U 200" 200, "Rura beton
// 400/600" 400/600, "Rura PE, SDR17, 160x9.5 mm" 160. Empty for a line that
// counts pieces of a given length.
std::string bill_diameter(const std::string& name);
// A bill line that counts bars of a pipe series: "Rura PVC, Wavin,
// 200x5.9 mm, l=3 m" gives its diameter word and the bar's length (m).
bool bill_bars(const std::string& name, std::string& diameter, double& bar);
// An RTF document's text: its control words and groups left out, its
// escaped bytes put back.
std::string rtf_text(const std::string& rtf);
// The number after `label` in the text, from `from`; npos when none.
std::size_t number_after(const std::string& text, const std::string& label, std::size_t from, std::string& number);

// ---------------------------------------------------------------------------
// The comparisons, one kind of output each.

void compare_profile_sheet(uint16_t p, const table_profile& t);
void compare_scheme(uint16_t p, const table_profile& t);
// The segments of profile p that run along an arc in plan, on a drawn
// scheme: each drawn along its arc, its radius and sagitta its bulge's, its
// length along it the table's where the title block gives a scale.
void compare_scheme_arcs(const DXF_Object& drawing, uint16_t p, const table_profile& t);
void compare_sections(uint16_t p, const table_profile& t);
void compare_sump_sheets(const std::vector<table_profile>& tables);
void compare_swmm(const std::string& path, const std::vector<table_profile>& tables);
void compare_epanet(const std::string& path, const std::vector<table_profile>& tables);
// The bore (mm) the network files give the pipe of a segment's node and
// where it comes from, worked out from the pipe series as the guide says
// (agreement_networks.cpp).
double network_bore(const wezel& w, char type, std::string& source);
void compare_drainage(const std::vector<table_profile>& tables);
void compare_bill_and_statistics(const std::vector<table_profile>& tables);
void compare_estimate(const agreement_options& options);

// ---------------------------------------------------------------------------
// Known disagreements: real faults the check finds whose mends have not
// landed yet, each with the issue that mends it. The check tells them
// without failing; any other disagreement fails.
//
// A shown number that is not its value printed as the settings say is told
// with the kind of rounding it shows, which the check decides from the two
// values and puts before the quantity: "half rounded: slope K1->K2".
namespace kinds {
// A printed number is its source rounded at a half the other way.
inline constexpr char half_rounded[] = "half rounded";
// A printed number is its source rounded to two more decimals first, which
// lands on a half, and that half rounded toward plus infinity.
inline constexpr char rounded_twice[] = "rounded twice";
// A network file writes to the centimetre a level or length that is the
// source's to its rounding.
inline constexpr char centimetre[] = "rounded to the centimetre";
// A network file writes a level as two numbers, each rounded to the
// millimetre apart (a junction's elevation and its depth), whose sum is off
// the level by no more than their two roundings.
inline constexpr char rounded_apart[] = "rounded apart";
}  // namespace kinds

// The kinds of rounding the check decides, all of the above.
const std::vector<const char*>& decided_kinds();
// A quantity told as a rounding of a kind: "<kind>: <quantity>".
std::string kinded(const char* kind, const std::string& quantity);

// A known disagreement is one disagreement, listed by its place and its
// values: the project the check ran over, the quantity as told (its
// rounding's kind included), both places and what each shows, exactly as
// the check tells them. Another value at the same place, or the same
// difference elsewhere, fails.
// The texts are the program's (Windows-1250), as told in UTF-8 written
// with "_cp".
struct known_disagreement {
    std::string project;   // the project's name as the check was given it ("seed 7")
    std::string quantity;  // as told: "trench bottom line of D1->D2 at chainage 52.00"
    std::string place_a;   // the first place as told, and what it shows there
    std::string text_a;
    std::string place_b;  // the second (either order)
    std::string text_b;
    std::string issue;  // the issue and its item that mend it ("92 item 10")
};
const std::vector<known_disagreement>& known_disagreements();
// The known disagreement a disagreement of the project the check runs over
// is, or nullptr: every field the same, the places in either order.
const known_disagreement* known_as(const std::string& quantity, const std::string& place_a, const std::string& text_a,
                                   const std::string& place_b, const std::string& text_b);
// The same, looked up in a list of its own.
const known_disagreement* known_as(const std::vector<known_disagreement>& list, const std::string& quantity,
                                   const std::string& place_a, const std::string& text_a, const std::string& place_b,
                                   const std::string& text_b);
// The project the check runs over, as expect_outputs_agree was given it.
extern std::string checked_project;

// ---------------------------------------------------------------------------
// The written documents and the quantities (agreement_documents.cpp,
// agreement_quantities.cpp): the statistics window and its bill as a user
// copies them, the node table as the export writes it, the document
// templates' variables filled and read back, the printed estimate.

// A line of a bill as a document shows it: name, quantity and unit texts.
struct bill_text_line {
    std::string name, quantity, unit;
    std::string nodes;  // the nodes the line counts, where the document names them
    // The metres a line of bars says they hold, shown after its unit's
    // word ("szt. (936,00 m)": unit "szt.", bought "936,00"); empty where
    // the unit shows none.
    std::string bought;
};
// A bill line read from its cells: the unit's cell split into the unit's
// word and the metres it shows in brackets.
bill_text_line bill_line_of_cells(const std::string& name, const std::string& quantity, const std::string& unit_cell,
                                  const std::string& nodes = std::string());

// What the statistics window shows for one entry of its list (a profile,
// or every included profile): the value column of its statistics page and
// the lines of its materials page, as copied to the clipboard.
struct statistics_copy {
    bool read = false;
    std::vector<std::string> values;  // by the statistics page's row
    std::vector<bill_text_line> bill;
};

// The statistics window opened by its tool button: every entry of its list
// copied, and for every included profile the bill of each network type.
struct statistics_window {
    bool opened = false;
    std::vector<statistics_copy> profiles;
    statistics_copy project;
    std::vector<std::pair<std::string, std::vector<bill_text_line>>> networks;  // by the filter's item
};
statistics_window read_statistics_window();

// A table as a file shows it: rows of cells, UTF-8, the title and unit rows
// first. Read from the HTML page, the CSV file and the TAB-separated text
// the export writes.
using text_table = std::vector<std::vector<std::string>>;
text_table read_html_table(const std::string& path);
// The CSV file as a spreadsheet reads it (RFC 4180): UTF-8 after its
// byte-order mark (a file without the mark is told and read as it is);
// fields parted by `separator`, a field that opens with a quote running to
// its closing quote, "" in it one quote and separators and line breaks in
// it its text; a record ends at CR LF.
text_table read_csv_table(const std::string& path, char separator);
text_table read_tab_table(const std::string& path);

// The fields of a node's line of the value template, in order.
enum template_node_field : int {
    tn_node,
    tn_chainage,
    tn_terrain,
    tn_invert,
    tn_depth,
    tn_length,
    tn_slope,
    tn_diameter,
    tn_width,
    tn_flow,
    tn_summed_flow,
    tn_material,
    tn_object,
    tn_count
};

// The document templates' variables of the project, filled by the
// program's own document generator from a template that names them, read
// back as texts.
struct template_values {
    std::map<std::string, std::string> project;                // variable -> value
    std::vector<std::map<std::string, std::string>> profiles;  // of each profile made current
    std::vector<std::string> profile_names, profile_lengths;
    std::vector<std::vector<std::vector<std::string>>> nodes;  // [profile][node][template_node_field]
    std::vector<std::vector<bill_text_line>> profile_bills;
    std::vector<bill_text_line> bill;                            // the statistics window's (whole project)
    std::vector<std::vector<std::vector<std::string>>> casings;  // [profile][casing]: diameter, length, material, kind
    std::vector<int> crossings;                                  // [profile]
};
// The variables the project's line of the template names (without "@_").
const std::vector<std::string>& project_template_variables();
const std::vector<std::string>& profile_template_variables();
template_values read_template_values();

// The printed estimate, read from its RTF: each estimate's positions with
// their numbers and printed texts, its elements' and its own totals.
struct printed_position {
    int element = 0, position = 0;  // as numbered, from 1
    std::string title, quantity, unit, price, value;
};
struct printed_estimate_part {
    int number = 0;
    std::vector<printed_position> positions;
    std::map<int, std::string> element_totals;  // element number -> net
    std::string net, vat, gross, vat_rate;
};
struct printed_estimate {
    bool read = false;
    std::string text;  // the whole document's text
    std::vector<printed_estimate_part> estimates;
    std::string net, vat, gross;  // "Ogółem"
    // The document's text outside its positions' lines, where what an
    // estimate leaves out would be named.
    std::string outside_positions;
};
printed_estimate read_printed_estimate(const std::string& rtf_path);

// The exact text a printed number must have: the value rounded to
// `decimals` decimals as the settings say, with a point, formed apart from
// the program's rounding of printed numbers.
std::string printed(int decimals, double v);
// The same text with either separator read as a point.
std::string with_point(const std::string& text);

// The texts the profile sheets' rows of volumes show, by profile: each
// node's soil to replace and excavation as the band writes them (the rows
// left out of the settings, none), for the statistics to be compared with.
struct band_volume_texts {
    bool to_exchange_shown = false, excavation_shown = false;
    std::vector<std::string> to_exchange, excavation;
    // A manhole of the profile that another profile reaches too counts its
    // pit with the first drawn profile that reaches it: on the sheet of
    // this profile drawn alone that is this one, in the project's
    // statistics maybe another. Then the rows sum to the profile's figures
    // as that drawing counted them.
    bool shares_a_manhole = false;
    double alone_to_exchange = 0, alone_excavation = 0;
};
extern std::map<uint16_t, band_volume_texts> band_volumes;
// Those rows, summed, against the statistics of their profiles.
void compare_band_volumes(const statistics_window& window);

// Comparisons of the documents.
void compare_node_table_exports(const template_values& templates);
void compare_template_values(const std::vector<table_profile>& tables, const template_values& templates,
                             const statistics_window& window);

// The known disagreements told since `known_told_clear()`: each its issue
// and the message, so that a test can make sure that a known fault is still
// seen.
struct told_disagreement {
    std::string issue, message;
};
const std::vector<told_disagreement>& known_told();
void known_told_clear();
void note_known_told(const known_disagreement& k, const std::string& message);
void note_known_told(const char* issue, const std::string& message);

// The sheets and the network files: printed numbers against the values they
// are printed from, and the known disagreements told.

// A shown number's text as `printed` writes it: a point for either
// separator, no blanks, no grouping, no "+", "-0" as "0".
std::string plain_number(const std::string& text);
// Whether a shown number is the value printed with the decimals the
// settings give the output (`factor` turns the value into the text's unit
// first); `expected` is what it should read. The decimals are never taken
// from the text: a text that drops a decimal does not print the value.
bool prints(const std::string& text, int decimals, double value, std::string& expected, double factor = 1);
// Compares a printed number with the value it is printed from, exactly, at
// the settings' decimals: the texts must be equal. A text that is the value
// rounded at a half the other way (119.725 shown 119.72) is told as "half
// rounded: <quantity>", so that the rounding the settings choose stays
// apart from a wrong value.
void printed_agree(const std::string& quantity, const std::string& place_a, const std::string& text_a,
                   const std::string& place_b, const std::string& text_b, int decimals, double value,
                   double factor = 1);
// Whether a shown number is the value rounded at a half of its last shown
// decimal the other way than the program's rounding does.
bool rounded_other_way(const std::string& text, double value);
// Whether a shown number is the value rounded twice: to two more decimals
// first, which lands on a half, and that half rounded toward plus infinity.
bool rounded_twice(const std::string& text, double value);
// The kind of rounding a shown number that is not the value printed at
// `decimals` shows: "half rounded: ", "rounded twice: ", or empty for none
// of the two (a text of other decimals among them).
std::string rounding_kind(const std::string& text, int decimals, double value);

// The values a profile's table is printed from, in the table's units: per
// node the terrain in use, the pipe ordinates and depths at the table's
// reference, the trench widths and the chainage; per segment (its first
// node in the table's order) the length and the slope in per cent in the
// flow's direction.
struct source_profile {
    std::vector<value_pair> terrain, invert, depth, width;
    std::vector<double> chainage, length, slope;
};
source_profile read_sources(uint16_t p);

// The sheets' shared readings (agreement_sheets.cpp).
// A level of a profile at a chainage from its nodes' values: the segment's
// two ends joined by a straight line.
bool level_at(const odcinek& o, double chainage, value_pair wezel::*level, double& out, std::size_t* segment = nullptr);
// The table's terrain line at a chainage (through the nodes and the
// additional ordinates); `line` names its two points. Empty outside it.
std::vector<double> terrain_line_at(const odcinek& o, double at, std::string& line);
// Whether an element's lines stand on a layer of their own.
bool own_layer(int element);
// The lowest line of an element's layer under the sheet's x (infinite when
// none), its ends' x and its fall (m).
double lowest_line_under(const DXF_Object& sheet, int element, double x, double& left, double& right, double& fall);
// The chainage a profile sheet's x stands for.
double chainage_at_x(uint16_t p, double x);
// The decimals the settings give a row of the profile sheet's band; -1 for
// a row of half steps or none.
int decimals_of_row(const std::string& key);

// The trench's bottom under a chainage of a profile's segment `i` as the
// quantities dig it (the user guide's rules): a pipe's invert less the
// bedding, and where an outer pipe or a casing lies about it, less their
// excess below the carrier's invert; a drain's invert less the layers
// under it (the sand and the gravel, less the drain); a sand filter's
// invert less 1.00 m. Not known for a tank's run.
struct dug_bottom {
    bool known = false;
    double level = 0;
    std::string rule;  // how it is dug, for the telling
};
dug_bottom trench_bottom_at(uint16_t p, std::size_t i, double at, double invert);
// The widest casing about the pipe at a chainage of a profile, mm (0 none).
double casing_at(const odcinek& o, double at);

// The node-table documents made from the shipped templates, every row
// (agreement_node_tables.cpp).
void compare_node_table_documents(const std::vector<table_profile>& tables);

// The profile sheet's lines read from its geometry (agreement_drawn.cpp):
// the trench's bottom, the sidefill's top, the drains' layers.
void compare_profile_lines(uint16_t p, const DXF_Object& sheet);

// What each section sheet showed, by "<profile>/<section>" (UTF-8 profile
// name), for the cross-section editor's values to be compared with: the
// pipe's ordinate where one pipe is written, the terrain marks, the
// trench's bottom where its walls end.
struct section_reading {
    std::string invert;
    std::vector<std::string> terrain;
    bool bottom_drawn = false;
    double bottom = 0;
};
extern std::map<std::string, section_reading> section_readings;
// The cross-section editor of a profile opened as a user opens it: each
// mark's terrain, pipe bottom and trench bottom against the table's levels
// as the quantities dig, and against its section sheet.
void compare_section_editor(uint16_t p, const table_profile& t);
// ---------------------------------------------------------------------------
// The count of every kind of object through every output
// (agreement_kinds.cpp).

// What the sheets' checks read of the objects: the fittings each profile
// sheet draws at each node (by the names compare_fittings_on_profile gives
// them), whether the scheme draws a symbol at each node, and the EPANET
// file's reservoirs. A profile whose sheet was not read has none.
extern std::map<uint16_t, std::vector<std::set<std::string>>> profile_sheet_fittings;
extern std::map<uint16_t, std::set<std::string>> profile_sheet_fittings_read;
extern std::map<uint16_t, std::vector<bool>> scheme_fittings;
extern std::set<std::string> epanet_reservoirs;
extern bool epanet_read;
// Each kind the table's objects show, counted in the bill's pieces, on the
// profile sheets and the schemes and in the EPANET file, both ways; a bill
// line of pieces that counts none.
void compare_object_kinds(const std::vector<table_profile>& tables, const statistics_window& window);
// The last node of each profile begins no segment: the table shows no
// slope there, whatever command made the end (a split, a reversal); a
// length it shows is one typed for the node to come.
void compare_profile_ends(const std::vector<table_profile>& tables);
// The same kinds counted in the estimate's positions and the printed
// estimate's list of what it left out.
void compare_object_kinds_with_estimate(const kosztorys& k, int number, const printed_estimate& doc);

// The whole scheme as the project draws it: the nodes' places against their
// typed coordinates, the nodes' labels and the manholes on it.
void compare_whole_scheme(const std::vector<table_profile>& tables);

// One pipe, one trench width in every profile where widths are automatic.
void compare_trench_widths(const std::vector<table_profile>& tables);

}  // namespace agreement
