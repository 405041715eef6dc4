// The estimate file (".kst"): the estimate's options and rates ([calc] and
// [calc_r] of the settings store, unless they travel in the project file),
// its title data ([dane_proj]), the mark of a negative estimate
// ([kosztorys] "ujemny=1", none for an ordinary one: a file without it
// reads as positive), then one section "[e<n>]" per element,
// each followed by its positions' sections "[p<n>]" (numbered on through
// the whole file) with their resources "m1", "m2", ...
//
// A file is built in memory and written in one piece; a file is read into
// a fresh estimate, and only one that converts whole is taken.
#pragma once

#include <string>

#include "model/cost_state.h"
#include "platform/exceptions.h"

class project_text;

// A file that is refused: where (section and key) and why, the text quoted.
class estimate_file_error : public Exception {
public:
    using Exception::Exception;
};

// A text value as a line of the file holds it: "¤", CR and LF become a
// blank (CR LF one), and a value the reading would change (blanks at an
// end, a pair of quotes around it) is put between double quotes.
std::string estimate_value_text(const std::string& text);
// The estimate's own sections (its negative mark, the element and position
// sections), lines ended by CR LF.
std::string estimate_sections_text(const kosztorys& estimate);
// The whole file: the settings of mode "koszt" (with the resource
// summaries of this estimate), the title data, the sections.
std::string estimate_file_text(const kosztorys& estimate);

// Reads a file's text into `out` (title, elements, positions and their
// resources; the file's [calc] is not applied). Raises estimate_file_error
// for an id, unit code or price that is not a whole number in its range, a
// quantity or norm that is not a number, an "el_idx" that names no element
// read before it, and a file without [dane_proj].
void read_estimate(const project_text& text, kosztorys& out);

// The estimate save question for the current estimate while it is
// modified (with or without elements: its title data and rates are work
// too), naming it by its file or its tab: IDYES, IDNO or IDCANCEL; Yes
// saves as "Zapisz" does, and a Yes that wrote nothing answers IDCANCEL.
int czy_zapis_kosztorys();
// The save question for every modified estimate, in tab order, each made
// current while asked; false on Cancel. An estimate whose saving was
// declined when the estimate window closed, unchanged since, is not asked
// about again.
bool czy_zapis_kosztorysow();
