// The cost-estimate state: options, calculation parameters, file names, the
// open estimates, the RMS price catalogue and the resource summaries.
//
// Money: unit prices, the labour rate and resource ids are unsigned 32-bit,
// as the files store them. Net, fixed net, tax and gross amounts are signed
// 64-bit whole hundredths of the currency unit. The eighteen slots of a
// value block are signed 64-bit counts of ten-thousandths (a hundredth of a
// hundredth); those of elements, estimates and the total are multiples of
// 100 (whole hundredths).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"
#include "platform/types.h"

// One resource of a position (labour "r", material "m" or equipment "s"),
// one entry of the RMS catalogue or one line of a resource summary.
struct koszt_material {
    std::string name;
    uint32_t id = 0;        // the resource's number in the RMS catalogue
    uint8_t unit = 0;       // unit code
    double quantity = 0;    // summaries: the summed quantity; catalogue: the usage
    double quantity2 = 0;   // second amount (not used by the estimate)
    std::string norm_text;  // a norm given as a formula (the library keeps the text)
    double norm = 0;        // quantity per unit of the position
    // "r", "m" or "s"; any other kind (0 = none) is carried but never priced.
    char kind = 'm';
    uint32_t price = 0;      // hundredths; in a summary the highest price met
    uint32_t price_min = 0;  // in a summary the lowest price met
};

// Tax rate and overhead and profit rates in percent.
struct cost_params {
    uint8_t vat = 0;
    double kpR = 0;   // overheads on labour
    double kzM = 0;   // purchase costs of materials
    double kpS = 0;   // overheads on equipment
    double zR = 0;    // profit on labour
    double zM = 0;    // profit on materials
    double zS = 0;    // profit on equipment
    double zkpR = 0;  // profit on the labour overheads
    double zkzM = 0;  // profit on the material purchase costs
    double zkpS = 0;  // profit on the equipment overheads
    bool operator==(const cost_params&) const = default;
};

// The calculated amounts of a position, an element, an estimate or of all
// estimates together: eighteen slots in ten-thousandths of the currency
// unit (0 labour, 1 materials, 2 equipment, 3 to 5 each with everything
// charged on it, 6 to 8 the indirect and purchase costs, 9 to 11 the
// profits, 12 to 14 the profits on 6 to 8, 15 to 17 the position's own
// additions), then the net amount, the fixed net price (positions only),
// the tax and the gross amount in whole hundredths. In a position the
// slots are per unit of the position.
struct value_block {
    std::array<int64_t, 18> amounts{};
    int64_t netto = 0;
    int64_t wart_netto = 0;
    int64_t vat = 0;
    int64_t brutto = 0;
    bool operator==(const value_block&) const = default;
};

// One priced work item taken from the position library.
struct koszt_pozycja {
    std::string key;        // its section in the position library
    std::string kat_nazwa;  // catalogue name
    std::string kat_nr;     // catalogue number
    std::string opis;       // description
    std::string knr_nr;     // free catalogue reference, used without a table number
    std::string par1;       // description of the extra parameter
    std::string spec;       // link to the works' technical terms
    // How the quantity is made up, where the bill gives it otherwise (a pipe
    // bought in bars: "78 szt. x 12 m"); empty for most positions.
    std::string measure;
    double ilosc = 0;       // quantity
    double par1_value = 0;  // value of the extra parameter
    std::vector<koszt_material> resources;
    value_block values;      // its wart_netto: the fixed net price of the whole quantity (0 = none)
    uint16_t kat_tab = 0;    // catalogue table (0 = none)
    uint16_t kat_jedn = 20;  // unit code
    uint16_t pomR = 0;       // own additions on labour, materials, equipment, hundredths of a percent
    uint16_t pomM = 0;
    uint16_t pomS = 0;
    uint8_t kat_kol = 0;     // catalogue column
    uint8_t kat_wer = 0;     // catalogue variant
    TColor kolor = clWhite;  // colour of the entry in the library list
};

// One element (chapter) of an estimate.
struct koszt_element {
    std::string opis = "Element";
    std::string spec;
    double ilosc = 0;
    cost_params params;
    std::vector<koszt_pozycja> positions;
    value_block values;
};

// One open cost estimate.
// A line of the project's bill for which the cost template made no
// position when the estimate was generated: its name, quantity and unit.
struct left_out_line {
    std::string name;
    double quantity = 0;
    uint16_t unit = 0;
    bool operator==(const left_out_line&) const = default;
};

struct kosztorys {
    // Set only when an edit changed what a save of the estimate writes
    // (costing/estimate_edit.h); cleared by saving and opening.
    bool modified = false;
    // The person answered No to saving it when the estimate window closed,
    // and nothing changed it since: closing the program does not ask again.
    bool save_declined = false;
    int8_t sign = 1;       // -1 for a negative estimate
    uint32_t JobRate = 0;  // hundredths; the labour rate taken at each calculation
    std::string file_name;
    value_block totals;
    cost_params params;
    projekt_dane title;  // the estimate's own copy of the project data
    std::vector<koszt_element> elements;
    // The bill lines its generation made no position of (none for an
    // estimate not generated from a project).
    std::vector<left_out_line> left_out;
    // Which estimate this is for the edit histories (0 until an edit first
    // sees it); never stored.
    uint32_t serial = 0;
};

// The last selection in the estimate tree: element and position.
struct tree_selection {
    int32_t element = 0;
    int32_t position = 0;
};

// The one cost-estimate state record.
struct kosztorysy {
    uint8_t CalculationMode = 1;  // 0 simplified, 1 detailed, 2 not recalculated
    bool print_OnlyActiveTab = false;
    bool SaveCalcParamsInHLV = false;  // keep the parameters in the project file
    bool SingleJobRate = false;        // off: labour priced from the catalogue
    bool IgnoredMessage = true;
    bool ContinuousPosNumbering = true;
    bool AmericanRounding = true;  // kept and edited only; it changes no amount
    uint32_t JobRate = 0;          // hundredths
    double CorM = 1;
    double CorS = 1;
    value_block grand_total;  // all open estimates together; the printout's totals
    cost_params params;
    std::string kind;
    std::string template_file;
    std::string library_file;
    std::string catalog_file;
    // The catalogues the positions of the open estimates cite, sorted and
    // joined by ", " (rebuilt by each calculation).
    std::string catalogs_used;
    std::vector<kosztorys> estimates;  // the open estimates, in tab order
    // The loaded RMS catalogue, the file it was last read from or written
    // to (empty for a new one), and whether it changed since.
    std::vector<koszt_material> rms_catalogue;
    std::string rms_catalogue_file;
    bool rms_catalogue_changed = false;
    // The labour, material and equipment summaries of the open estimates:
    // one line per resource id with the summed quantity and the price range.
    std::vector<koszt_material> summary_r;
    std::vector<koszt_material> summary_m;
    std::vector<koszt_material> summary_s;

    uint16_t current_estimate = 0;  // the estimate of the window's current tab
    std::vector<koszt_pozycja> position_library;
    // The elements and positions of all open estimates merged by text.
    std::vector<koszt_element> combined_elements;
    tree_selection selected_item;
};

kosztorysy& cost_data();
void set_cost_data(kosztorysy* c);

// A value block times the sign of an estimate (+1, or -1 for a negative
// one): for -1 every slot and the net, tax and gross amounts negated (the
// most negative amount becomes the most positive), the fixed net price
// kept. A negative estimate counts so in the total of all estimates, and
// its printed section shows its amounts so.
value_block signed_block(const value_block& block, int sign);

// A position whose net value is fixed by hand is priced as any other: its
// unit price (hundredths) is that value over its quantity to the hundredth,
// rounded to the hundredth by the program's Round, and its net the quantity
// to the hundredth times that unit price; so the value kept may differ from
// the one typed by up to half the quantity's hundredths. A quantity of 0
// keeps the value as a lump sum (its unit price 0).
int64_t fixed_unit_price(int64_t value, double ilosc);
int64_t fixed_net(int64_t value, double ilosc);

// The unit net price of a position as the documents print it, in
// hundredths: the unit price of its fixed net value where the calculation
// method takes it, else the sum of the slots 3 to 5 (ten-thousandths)
// rounded to whole hundredths; 0 for a quantity of 0.
int64_t printed_unit_price(const koszt_pozycja& p);

// What an estimate leaves unpriced, as its printout lists it under its own
// heading and its window counts it: first the bill lines its generation
// made no position of, then, in estimate order, every position of a
// quantity whose unit price is 0 (one without resources, as a position
// missing from the library is, or one whose resources are priced at
// nothing).
struct unpriced_entry {
    enum class reason { no_position, no_resources, price_0 };
    reason why = reason::no_position;
    std::string text;  // the line's name, or the position's description
    double quantity = 0;
    uint16_t unit = 0;
    int element = -1, position = -1;  // the position's place, from 0; -1 for a line
};
std::vector<unpriced_entry> unpriced_entries(const kosztorys& k);

// The catalogue reference of a position as documents print it: "%s %s
// %.4d-%.2d%.2d" of catalogue name, number, table, column and variant when
// it has a table; else its free reference, else its catalogue name. A
// failure to format leaves `out` as it was.
void koszt_zwroc_knr(const koszt_pozycja& position, std::string& out);

// --- unit codes ---------------------------------------------------------------------

// One unit of the table: its code, text, family ("i" counted items, "c"
// mass, "d" length, "p" area, "o" volume) and the power of ten of the unit
// within its family.
struct koszt_unit {
    uint8_t code;
    const char* text;
    char family;
    int exponent;
};
// The 24 units in code order.
const std::vector<koszt_unit>& koszt_units();
// The unit of a code, nullptr when the table has none.
const koszt_unit* koszt_unit_of(int code);
// The text of a unit code; "szt." for a code without one.
std::string koszt_jedn2txt(int code);
// A unit code's text as a window shows it, in the language in use (files
// and catalogues keep koszt_jedn2txt's).
std::string koszt_unit_shown(int code);
// The smallest code whose text equals the text exactly (case and blanks
// count); 20 when none does.
uint8_t koszt_txt2jedn(std::string_view text);

// --- what a bill line buys ----------------------------------------------------------

// The metres of the bars, length by length (each length in millimetres
// times its count).
double bars_metres(const std::vector<bar_tally>& bars);
// The unit of a bill line as the bill shows it, in the language in use: its
// word, and for a line that counts the bars of a pipe series the metres they
// hold, "szt. (936,00 m)" for 78 bars of 12 m.
std::string bill_unit_shown(const mat_stat& line);
