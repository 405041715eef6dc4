// The RMS catalogue and price-list readers and the library position reader
// on any file. As a catalogue: it is read or refused; what was read,
// written and read again is the same catalogue and writes the same file.
// As a material and as an equipment price list: read or refused, and what
// was read goes into a catalogue that round-trips the same way. As a
// position library: its first section is inserted as a position (with its
// aliases, norms and template variables), which puts in exactly one
// position or, when a norm or id is refused, none. The program runs
// headless in a scratch HALVOREN_HOME, made once for the run.
#include <cstdlib>
#include <string>

#include "costing/catalogue.h"
#include "costing/positions.h"
#include "fuzz_support.h"
#include "model/cost_state.h"
#include "model/warnings.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/sysutils.h"

namespace {

// With `names`, the names too (a price list's name may hold a "¤", which
// the file's line cannot).
bool same(const std::vector<koszt_material>& a, const std::vector<koszt_material>& b, bool names) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].id != b[i].id || a[i].unit != b[i].unit || a[i].price != b[i].price ||
            (names && a[i].name != b[i].name))
            return false;
    return true;
}

// A catalogue written, read and written again.
void round_trip(const std::vector<koszt_material>& catalogue, bool names) {
    const std::string written = rms_catalogue_text(catalogue);
    std::vector<koszt_material> again;
    try {
        merge_into_catalogue(again, parse_rms_catalogue(written));
    } catch (const catalogue_line_error&) {
        expect(false);
    }
    expect(same(catalogue, again, names));
    expect(rms_catalogue_text(again) == written);
}

void as_catalogue(std::string_view text) {
    std::vector<koszt_material> catalogue;
    try {
        merge_into_catalogue(catalogue, parse_rms_catalogue(text));
    } catch (const catalogue_line_error&) {
        return;
    }
    round_trip(catalogue, true);
}

void as_price_list(char kind, std::string_view text) {
    std::vector<koszt_material> entries;
    try {
        entries = parse_price_list(kind, text);
    } catch (const catalogue_line_error&) {
        return;
    }
    for (const koszt_material& e : entries) {
        expect(e.kind == kind);
        expect(e.name.size() <= (kind == 'm' ? 42u : 30u));
        if (kind == 's') expect(e.unit == 148);
    }
    std::vector<koszt_material> catalogue;
    merge_into_catalogue(catalogue, entries);
    round_trip(catalogue, false);
}

void as_library(std::string_view text) {
    const std::string library = scratch().file("knrw.ini");
    write_file(library, text);
    ini_cache_clear();
    const std::vector<std::string> sections = IniFile(library).ReadSections();
    if (sections.empty()) return;
    kosztorysy& c = cost_data();
    c.library_file = library;
    c.estimates.assign(1, kosztorys{});
    c.estimates[0].elements.assign(1, koszt_element{});
    c.current_estimate = 0;
    koszt_pozycja record;
    record.key = sections.front();
    record.ilosc = 2;
    error_del('k');
    try {
        expect(koszt_wstaw_pozycje(0, 0, record, true) == 0);
        expect(c.estimates[0].elements[0].positions.size() == 1);
    } catch (const EConvertError&) {
        expect(c.estimates[0].elements[0].positions.empty());
        expect(!c.estimates[0].modified);
    } catch (const EMathError&) {
        expect(c.estimates[0].elements[0].positions.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HeadlessProgram headless;
    decimal_separator = '.';
    const std::string_view text = input_text(data, size);
    as_catalogue(text);
    as_price_list('m', text);
    as_price_list('s', text);
    cost_data().rms_catalogue = {};
    as_library(text);
    return 0;
}
