// Generating a cost estimate from the project (TForm1::kosztorysuj): the
// cost template read into a working list of elements and positions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/records.h"

class IniFile;

// A template item that did not convert: the template section, the key
// ("cond", "q" or the library key of a position) and the text.
struct generation_failure {
    std::string section, key, text;
};

// A position the template makes: its text (its description, and the
// library key of a position section), its library key and the template
// section that made it.
struct generated_position {
    std::string text;
    std::string key;
    std::string section;
    double ilosc = 0;
    double par1_value = 0;
    uint16_t kat_jedn = 20;
    // A pipe bought in bars: the bars in words (bars_in_words).
    std::string measure;
};

struct generated_element {
    std::string opis;
    double ilosc = 0;
    std::vector<generated_position> positions;
};

// The template's sections in file order: element sections ("el" = 1),
// bill sections (one position per matching line of `bill`) and position
// sections; quantities and conditions expanded with the template
// variables and evaluated. `keys` gives, line by line of `bill`, the name
// the line has in the program's own language (zestawienie_materialow_keys):
// the library key of its position; a line without one is keyed by its
// name. Raises generation_failure.
std::vector<generated_element> read_cost_template(const IniFile& ini, const std::vector<mat_stat>& bill,
                                                  const std::vector<std::string>& keys = {});

// The lines of `bill` (a quantity above 0) for which the template makes no
// position: no bill section of the template takes their kind, and, for a
// line of earth or aggregate, no quantity formula of the template names a
// variable that gives its quantity.
std::vector<const mat_stat*> bill_lines_without_position(const IniFile& ini, const std::vector<mat_stat>& bill);

// The title of the warning that names such a line.
std::string no_template_position_title();
