// Positions from the position library (an ini file, one section per
// position) and the four operations that add to the open estimates: a new
// estimate, an element, a position (filled from the library with its
// resources priced from the RMS catalogue) and a resource.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/cost_state.h"

class IniFile;

// The value of a key of one section, nullopt when the key is missing.
using section_values = std::function<std::optional<std::string>(std::string_view key)>;

// The position fields one section gives, over a copy of `tmpl`: "opis"
// ("alias" when the section has the key "alias"), "kat_nr", "kat_jedn",
// "kat_nazwa", "kat_tab", "kat_kol", "kat_wer", "pomR", "pomM", "pomS",
// "knr_nr", "par1", "spec", "kolor" and "wart_netto", each with its
// default when missing; a whole number that does not convert or does not
// fit its field reads as the default, a colour that is no colour as white.
// The key, quantity, resources and the other amounts stay as in `tmpl`.
koszt_pozycja position_fields(const section_values& values, const koszt_pozycja& tmpl);
// The same from section `section` of the library file; with an empty path
// or section the template comes back unchanged.
koszt_pozycja koszt_czytaj_poz_from_ini(const std::string& library, const std::string& section,
                                        const koszt_pozycja& tmpl);
// The same from an open library file (one read of the section).
koszt_pozycja koszt_czytaj_poz_from_ini(const IniFile& library, const std::string& section, const koszt_pozycja& tmpl);

// Appends a new, empty, positive estimate and makes it current.
void koszt_init();
// Appends an element (the record's description, link to the works'
// technical terms and quantity) to an estimate, made first when none is
// open. The new element's index.
uint16_t koszt_wstaw_element(int estimate, const koszt_element& record);
// Puts a position into element `element` of the current estimate before
// position `position` (the element's count appends). Without `load` the
// record's fields go in without resources. With it, a record that brings
// resources and no key goes in with them; otherwise the position comes
// from the library section of its key (an alias followed once), its
// description and norms expanded by the templates, its resources priced
// from the catalogue. A key the library lacks (or an alias to a missing
// section or to another alias) goes in without resources and adds a "brak
// pozycji" warning. A norm or id that does not convert raises
// EConvertError naming the key and the resource number, and nothing is
// inserted. The new position's index; -1 when the element does not exist.
int koszt_wstaw_pozycje(int element, int position, const koszt_pozycja& record, bool load);
// Appends a copy of the resource to a position of the current estimate
// (the record is not used).
void koszt_wstaw_material(int element, int position, const koszt_material& resource, const koszt_pozycja& record);
