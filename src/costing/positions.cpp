/*
 * Fills positions from the sections of the position library's ini file and adds estimates,
 * elements, positions and resources to the cost data. koszt_wstaw_pozycje drives the load. It
 * follows at most one alias and reads the section's fields through position_fields. It then puts
 * the position in place and parses each numbered resource line with library_resource, which prices
 * it from the catalogue and expands its norm by the templates, then appends it through
 * koszt_wstaw_material. Positions go only into the current estimate; koszt_wstaw_element first
 * makes an estimate with koszt_init when none exists.
 */
#include "costing/positions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "costing/catalogue.h"
#include "files/project_format.h"
#include "files/wydruki.h"
#include "forms/skojarzone.h"
#include "model/messages.h"
#include "model/utils.h"
#include "model/warnings.h"
#include "platform/exceptions.h"
#include "platform/ini.h"
#include "platform/named_bytes.h"
#include "platform/sysutils.h"

namespace {

// A whole number of a field: the default when the text does not convert
// or does not fit.
int64_t whole_or(const std::optional<std::string>& text, int64_t def, int64_t low, int64_t high) {
    // A missing key also gives the default.
    if (!text) return def;
    int64_t v = 0;
    // Both bounds are inclusive: with low 0 and high 255, the text "300" gives the default.
    if (!TryStrToInt64(*text, v) || v < low || v > high) return def;
    return v;
}

// The fields a position takes from the record it is put in with.
koszt_pozycja record_fields(const koszt_pozycja& r) {
    koszt_pozycja p;
    p.key = r.key;
    p.opis = r.opis;
    p.knr_nr = r.knr_nr;
    p.kat_nr = r.kat_nr;
    p.kat_nazwa = r.kat_nazwa;
    p.spec = r.spec;
    p.measure = r.measure;
    p.ilosc = r.ilosc;
    p.par1_value = r.par1_value;
    p.values = r.values;
    p.kat_tab = r.kat_tab;
    p.kat_jedn = r.kat_jedn;
    p.pomR = r.pomR;
    p.pomM = r.pomM;
    p.pomS = r.pomS;
    p.kat_kol = r.kat_kol;
    p.kat_wer = r.kat_wer;
    return p;
}

kosztorys* current_estimate() {
    kosztorysy& c = cost_data();
    // Null when the current index is past the end, for example before any estimate exists.
    return c.current_estimate < c.estimates.size() ? &c.estimates[c.current_estimate] : nullptr;
}

koszt_pozycja* position_at(int element, int position) {
    kosztorys* k = current_estimate();
    // Null for any index out of range, which makes koszt_wstaw_material do nothing.
    if (!k || element < 0 || element >= static_cast<int>(k->elements.size())) return nullptr;
    auto& positions = k->elements[static_cast<std::size_t>(element)].positions;
    if (position < 0 || position >= static_cast<int>(positions.size())) return nullptr;
    return &positions[static_cast<std::size_t>(position)];
}

// A text expanded by the templates for the new position.
std::string expanded(const std::string& text, int element, int position) {
    // The templates find the position by the current estimate, element and position indexes, so it
    // must already be in place when this runs.
    return tskojarzone->wypelnij_linie(text, "txt", cost_data().current_estimate, element, position, 0);
}

// "[key] n: why", the conversion error of resource n of a library position.
[[noreturn]] void refuse_resource(const std::string& key, int n, const std::string& why) {
    throw EConvertError("[" + key + "] " + IntToStr(n) + ": " + why);
}

// One library resource line: kind, norm, id (a material's id followed by
// its unit code in three digits).
koszt_material library_resource(const std::string& line, const std::string& key, int n, int element, int position) {
    // No limit on the field count; a field past the end reads as empty text.
    const std::vector<std::string_view> fields = line_items(line, std::numeric_limits<std::size_t>::max());
    auto field = [&fields](std::size_t k) { return k < fields.size() ? std::string(fields[k]) : std::string(); };
    const std::string kind_text = field(0);
    const char kind = kind_text.empty() ? '\0' : kind_text.front();
    std::string id_text = field(2);
    // A material's last three characters are its unit code and are dropped: "12345020" leaves
    // "12345", and text shorter than three leaves nothing.
    if (kind == 'm') id_text = id_text.substr(0, id_text.size() >= 3 ? id_text.size() - 3 : 0);
    int64_t id = 0;
    try {
        // An id that does not convert or does not fit 32 bits comes back as EConvertError with the
        // key and the resource number.
        id = whole_value(id_text, 0, UINT32_MAX);
    } catch (const project_value_error& e) {
        refuse_resource(key, n, e.what());
    }
    koszt_material r;
    koszt_wyszukaj_rms(kind, static_cast<uint32_t>(id), r);
    const kosztorysy& c = cost_data();
    // With a single job rate set, a labour resource takes that rate as both its price and its
    // minimum price, over the catalogue's.
    if (kind == 'r' && c.SingleJobRate) {
        r.price = c.JobRate;
        r.price_min = c.JobRate;
    }
    std::string norm = field(1);
    // An empty norm counts as zero.
    if (norm.empty()) norm = "0";
    norm = fix_decimal_separator(norm);
    // Only a norm holding '@' goes through the templates.
    if (norm.find('@') != std::string::npos) {
        // A name the program does not define refuses the norm rather than
        // count as nothing.
        if (const std::string unknown = undefined_variable(*tskojarzone, norm); !unknown.empty())
            refuse_resource(key, n,
                            format_language_text(msg("msg_CalcUnknownVariable", "Nieznana zmienna: %s"_cp), {unknown}));
        norm = expanded(norm, element, position);
    }
    // Infinity and NaN are refused as well as text that does not convert.
    if (!TryStrToFloat(norm, r.norm) || !std::isfinite(r.norm))
        refuse_resource(key, n, "'" + norm + "' is not a valid floating point value");
    return r;
}

}  // namespace

koszt_pozycja position_fields(const section_values& values, const koszt_pozycja& tmpl) {
    // Every field not read below keeps the template's value.
    koszt_pozycja p = tmpl;
    auto text = [&values](std::string_view key, std::string_view def) {
        std::optional<std::string> v = values(key);
        return v ? std::move(*v) : std::string(def);
    };
    // The mere presence of the key "alias" sets the description, whatever its value.
    p.opis = values("alias") ? std::string("alias") : text("opis", "Position");
    p.kat_nr = text("kat_nr", "");
    p.kat_jedn = static_cast<uint16_t>(whole_or(values("kat_jedn"), 20, 0, 65535));
    p.kat_nazwa = text("kat_nazwa", "AW");
    p.kat_tab = static_cast<uint16_t>(whole_or(values("kat_tab"), 0, 0, 65535));
    p.kat_kol = static_cast<uint8_t>(whole_or(values("kat_kol"), 0, 0, 255));
    p.kat_wer = static_cast<uint8_t>(whole_or(values("kat_wer"), 0, 0, 255));
    p.pomR = static_cast<uint16_t>(whole_or(values("pomR"), 0, 0, 65535));
    p.pomM = static_cast<uint16_t>(whole_or(values("pomM"), 0, 0, 65535));
    p.pomS = static_cast<uint16_t>(whole_or(values("pomS"), 0, 0, 65535));
    p.knr_nr = text("knr_nr", "");
    p.par1 = text("par1", "");
    p.spec = text("spec", "");
    TColor colour = clWhite;
    // The colour text is trimmed first; an unknown name falls back to white.
    p.kolor = TryStringToColor(Trim(text("kolor", "clWhite")), colour) ? colour : clWhite;
    // The full 64-bit range, so any convertible whole number is kept.
    p.values.wart_netto = whole_or(values("wart_netto"), 0, INT64_MIN, INT64_MAX);
    return p;
}

koszt_pozycja koszt_czytaj_poz_from_ini(const IniFile& library, const std::string& section, const koszt_pozycja& tmpl) {
    // No read at all for an empty section.
    if (section.empty()) return tmpl;
    // The section read once ("key=value", the first of each key), its keys
    // found as the ini file finds them.
    const std::vector<std::string> lines = library.ReadSectionValues(section);
    return position_fields(
        [&lines](std::string_view key) -> std::optional<std::string> {
            // A linear, case-insensitive match on the key followed by '='. "opis=" matches with an
            // empty value, a bare "opis" never matches, and the first matching line wins.
            for (const std::string& line : lines)
                if (line.size() > key.size() && line[key.size()] == '=' &&
                    SameText(std::string_view(line).substr(0, key.size()), key))
                    return line.substr(key.size() + 1);
            return std::nullopt;
        },
        tmpl);
}

koszt_pozycja koszt_czytaj_poz_from_ini(const std::string& library, const std::string& section,
                                        const koszt_pozycja& tmpl) {
    // An empty path returns the template without opening any file.
    if (library.empty() || section.empty()) return tmpl;
    return koszt_czytaj_poz_from_ini(IniFile(library), section, tmpl);
}

void koszt_init() {
    kosztorysy& c = cost_data();
    c.estimates.emplace_back();
    kosztorys& k = c.estimates.back();
    k.sign = 1;
    k.JobRate = 0;
    k.params = cost_params{};
    // The new estimate is the last one; its index is held in 16 bits.
    c.current_estimate = static_cast<uint16_t>(c.estimates.size() - 1);
}

uint16_t koszt_wstaw_element(int estimate, const koszt_element& record) {
    kosztorysy& c = cost_data();
    if (c.estimates.empty()) {
        koszt_init();
        // With no estimate at all, the new one is used whatever `estimate` asked for.
        estimate = c.current_estimate;
    }
    // An index out of range falls back to the current estimate.
    if (estimate < 0 || estimate >= static_cast<int>(c.estimates.size())) estimate = c.current_estimate;
    kosztorys& k = c.estimates.at(static_cast<std::size_t>(estimate));
    koszt_element e;
    e.opis = record.opis;
    e.spec = record.spec;
    e.ilosc = record.ilosc;
    k.elements.push_back(std::move(e));
    return static_cast<uint16_t>(k.elements.size() - 1);
}

int koszt_wstaw_pozycje(int element, int position, const koszt_pozycja& record, bool load) {
    kosztorysy& c = cost_data();
    kosztorys* k = current_estimate();
    if (!k || element < 0 || element >= static_cast<int>(k->elements.size())) return -1;
    std::vector<koszt_pozycja>& positions = k->elements[static_cast<std::size_t>(element)].positions;
    // A negative position becomes 0 and one past the count appends: with 3 positions, 10 becomes
    // 3.
    position = std::clamp(position, 0, static_cast<int>(positions.size()));
    const auto at = positions.begin() + position;

    // record_fields copies no resources, so every path below starts without them.
    koszt_pozycja slot = record_fields(record);
    if (!load) {
        positions.insert(at, std::move(slot));
        return position;
    }
    // Such a record keeps its own resources and the library is never opened.
    if (!record.resources.empty() && record.key.empty()) {
        slot.resources = record.resources;
        positions.insert(at, std::move(slot));
        return position;
    }

    const IniFile library(c.library_file);
    std::string key = record.key;
    // An alias is followed once; its target must exist and must not itself be an alias.
    bool found = !key.empty() && library.SectionExists(key);
    if (found && library.ValueExists(key, "alias")) {
        key = library.ReadString(key, "alias", "");
        found = !key.empty() && library.SectionExists(key) && !library.ValueExists(key, "alias");
    }
    if (!found) {
        positions.insert(at, std::move(slot));
        std::size_t count = static_cast<std::size_t>(element);
        // The warning's number adds the element index to the positions of every element up to this
        // one, the new one included. For element 1, holding 3 and then 2 positions, that gives 1 +
        // 3 + 2 = 6, capped at 65535.
        for (int e = 0; e <= element; ++e) count += k->elements[static_cast<std::size_t>(e)].positions.size();
        error_spec warning;
        warning.kind = 'k';
        warning.title = msg("msg_CalcNoPosition", "brak pozycji");
        warning.message = key;
        warning.first = static_cast<uint16_t>(std::min<std::size_t>(count, 65535));
        warning.second = 0;
        warning.color = clYellow;
        error_add(warning);
        return position;
    }

    koszt_pozycja over = record;
    // The position keeps the resolved key, not the alias.
    over.key = key;
    slot = koszt_czytaj_poz_from_ini(library, key, over);
    // Resources come only from the section's numbered lines.
    slot.resources.clear();
    const std::vector<std::string> lines = library.ReadNumbered(key, "", 1);
    // In place while its description and norms are expanded, as the
    // templates read the estimate; taken out again when a norm is refused.
    positions.insert(at, std::move(slot));
    try {
        koszt_pozycja& p = positions[static_cast<std::size_t>(position)];
        p.opis = expanded(p.opis, element, position);
        for (std::size_t n = 0; n < lines.size(); ++n) {
            // A skipped empty line still uses up its number, so an error's resource number (n + 1)
            // matches the line's place.
            if (lines[n].empty()) continue;
            const koszt_material r = library_resource(lines[n], key, static_cast<int>(n + 1), element, position);
            // This adds by index, so the position must already be in place.
            koszt_wstaw_material(element, position, r, record);
        }
    } catch (...) {
        // Any exception, from expansion or from a resource, takes the position out again with
        // whatever resources were already added, and is rethrown.
        positions.erase(positions.begin() + position);
        throw;
    }
    return position;
}

void koszt_wstaw_material(int element, int position, const koszt_material& resource, const koszt_pozycja&) {
    // Out-of-range indexes add nothing and give no error.
    if (koszt_pozycja* p = position_at(element, position)) p->resources.push_back(resource);
}
