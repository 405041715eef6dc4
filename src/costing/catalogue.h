// The RMS price catalogue: look-ups by id, adding and removing entries, the
// labour, material and equipment summaries of the open estimates, the
// catalogue file (first line "[rms]", then one line per resource: kind, id,
// unit code, price in hundredths and name joined by "¤"), the import of
// fixed-width price lists, the catalogue's save command and its question.
//
// A file is parsed whole before anything changes: a line that does not
// convert leaves the catalogue as it was and is named in a message.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/cost_state.h"
#include "platform/exceptions.h"

// A line of a catalogue or price list that does not convert: its number
// (from 1) and why, the text quoted.
class catalogue_line_error : public Exception {
public:
    catalogue_line_error(int line, const std::string& reason);
    int line() const { return line_; }

private:
    int line_;
};

// --- the catalogue in memory ---------------------------------------------------------

// Fills a resource from the catalogue: it takes the kind and id given, the
// first entry's name, unit and price (as price and lowest price) of that
// id whatever its kind; without a name it gets its kind's default
// ("Materiał" 20, "Robocizna" 149, "Sprzęt" 148).
void koszt_wyszukaj_rms(char kind, uint32_t id, koszt_material& resource);
// Puts a resource into the catalogue: the first entry of its id takes its
// price (as price and lowest price); with none it is appended.
void koszt_dodaj_material_do_katalogu(const koszt_material& resource);
// Removes the entry at the index; an index outside the catalogue does nothing.
void koszt_usun_material_z_katalogu(int index);
// The labour, material and equipment summaries of the estimates given:
// one line per resource id, its quantity the sum of norm x the position's
// quantity, its price the highest and its lowest price the lowest met.
struct resource_summaries {
    std::vector<koszt_material> labour;
    std::vector<koszt_material> materials;
    std::vector<koszt_material> equipment;
};
resource_summaries summarize_resources(const std::vector<const kosztorys*>& estimates);
// Rebuilds the three summaries from the open estimates (only the current
// one, whose totals then become the total of all, with
// "print_OnlyActiveTab") and adds each resource's quantity (norm x the
// position's quantity) to its catalogue entry's usage.
void koszt_zestawienie_rms();

// The entries of a catalogue text in file order (an entry of an id met
// before only changes that entry's price when merged). Raises
// catalogue_line_error.
std::vector<koszt_material> parse_rms_catalogue(std::string_view text);
// The text of a catalogue file, lines ended by CR LF.
std::string rms_catalogue_text(const std::vector<koszt_material>& catalogue);
// The entries of a price list ('m' materials, lines of 62 characters; 's'
// equipment, lines of 44) in the order they go into the catalogue:
// materials from the last line to the first, equipment in file order.
// Lines of another length are skipped. Raises catalogue_line_error.
std::vector<koszt_material> parse_price_list(char kind, std::string_view text);
// Merges entries into a catalogue by id as koszt_dodaj_material_do_katalogu
// does, with one index for the whole call; `progress` (when given) hears
// the share done, 0 to 100, before each entry.
void merge_into_catalogue(std::vector<koszt_material>& catalogue, std::vector<koszt_material> entries,
                          const std::function<void(int)>& progress = {});

// --- files and commands ------------------------------------------------------------------

// Reads a catalogue file into the catalogue (emptied first unless
// `append`), with the main window's progress bar shown meanwhile. A missing
// file or a line that does not convert is reported and changes nothing.
// Without `append`, a file that gave entries becomes the catalogue's file
// and the catalogue counts as saved. True when the file was taken.
bool koszt_czytaj_katalog_rms(const std::string& path, bool append);
// Writes the catalogue to the file in one piece; raises EInOutError. The
// file becomes the catalogue's file and the catalogue counts as saved.
void koszt_zapisz_katalog_rms(const std::string& path);
// Imports a price list ('m' or 's') into the catalogue, with the catalogue
// window's gauge shown meanwhile. A missing file imports nothing; a line
// that does not convert is reported, nothing is imported and the answer is
// false.
bool koszt_import_sekocenbud(char kind, const std::string& path);
// The catalogue's "Save": without a file, the save dialog first; then the
// write. True when the catalogue was written; a failed write is shown.
bool koszt_katalog_zapisz();
// The catalogue's save question while it has unsaved changes and is not
// empty: IDYES, IDNO or IDCANCEL (also for Yes when nothing was written).
int czy_zapis_katalog_rms();
