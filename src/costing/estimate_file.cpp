/*
 * Converts an estimate to and from the text of its file. Writing goes through estimate_file_text:
 * an in-memory IniFile receives the settings with this estimate's resource summaries and the
 * quoted title data, and estimate_sections_text appends the sign, element, position and left-out
 * sections, every line ended by CR LF. Reading goes the other way in read_estimate: the title
 * fields and the negative mark are looked up by key, then each section is visited in file order
 * and passed by its name to a reader that appends to the estimate. Any bad value ends the reading
 * through refuse, which raises estimate_file_error naming the section and key.
 */
#include "costing/estimate_file.h"

#include <cmath>
#include <limits>
#include <utility>

#include "costing/catalogue.h"
#include "costing/positions.h"
#include "files/project_data.h"
#include "files/project_format.h"
#include "files/project_reader.h"
#include "files/settings.h"
#include "forms/kosztorys.h"
#include "model/messages.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/ini.h"
#include "platform/named_bytes.h"
#include "platform/sysutils.h"

namespace {

// The section of the estimate's own marks and its key of the negative mark.
constexpr std::string_view estimate_section = "kosztorys";
constexpr const char* negative_key = "ujemny";
// Named by neither "e" nor "p", which begin the elements' and the
// positions' sections.
constexpr std::string_view left_out_section = "bez_pozycji";

// Only space and tab count; other control characters do not trigger quoting.
bool blank(char c) { return c == ' ' || c == '\t'; }

// For example, put_key(out, "ilosc", "2.5") appends ilosc=2.5 followed by CR LF.
void put_key(std::string& out, const char* key, std::string_view value) {
    out += key;
    out += '=';
    out += value;
    out += "\r\n";
}

void put_text_key(std::string& out, const char* key, const std::string& value) {
    put_key(out, key, estimate_value_text(value));
}

void put_whole_key(std::string& out, const char* key, int64_t value) { put_key(out, key, IntToStr(value)); }

void put_real_key(std::string& out, const char* key, double value) { put_key(out, key, FloatToStr(value)); }

// The rates of an element as its section holds them, after "n_vat".
constexpr std::pair<const char*, double cost_params::*> element_rates[] = {
    {"n_kpR", &cost_params::kpR},   {"n_kzM", &cost_params::kzM},   {"n_kpS", &cost_params::kpS},
    {"n_zR", &cost_params::zR},     {"n_zM", &cost_params::zM},     {"n_zS", &cost_params::zS},
    {"n_zkpR", &cost_params::zkpR}, {"n_zkzM", &cost_params::zkzM}, {"n_zkpS", &cost_params::zkpS},
};

// A resource's name as the file keeps it: without trailing blanks.
std::string stored_name(std::string name) {
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= ' ') name.pop_back();
    return name;
}

// "kind¤id¤unit¤norm¤price¤name" of one resource.
std::string resource_value(const koszt_material& r) {
    // The name is trimmed before it goes into the value, so "Cement  " is stored as "Cement"; each
    // trailing byte at or below a space is cut, and the unsigned cast keeps bytes above 127 from
    // reading as negative.
    const std::string name = stored_name(r.name);
    // A zero kind writes nothing, so the value then begins with the separator.
    std::string v = r.kind ? std::string(1, r.kind) : std::string();
    // %.3d pads the unit to three digits and %.5f gives the norm five decimals: id 12, unit 5,
    // norm 1.5 and price 300 give ¤12¤005¤1.50000¤300¤.
    v += Format("¤%d¤%.3d¤%.5f¤%d¤"_cp, {r.id, r.unit, r.norm, r.price});
    put_cell_text(v, name, true);
    // A value the reading would change keeps its form between quotes.
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == '"' || v.front() == '\'')) return '"' + v + '"';
    // Only a leading blank is checked here, unlike in estimate_value_text.
    if (!v.empty() && blank(v.front())) return '"' + v + '"';
    return v;
}

// --- reading -------------------------------------------------------------------------------

[[noreturn]] void refuse(std::string_view section, std::string_view key, const std::string& why) {
    // The message reads like "[p3] el_idx: '7'", naming the section and key that failed.
    throw estimate_file_error("[" + std::string(section) + "] " + std::string(key) + ": " + why);
}

// Reads one section of a parsed file by its index; it holds a reference to the project_text and a
// view of the section's name, so it must not outlive that text.
class section_reader {
public:
    section_reader(const project_text& text, std::size_t index)
        : text_(text), index_(index), name_(text.section_name(index)) {}

    std::optional<std::string_view> value(std::string_view key) const { return text_.section_value(index_, key, true); }

    // A missing key reads as the default text; text that does not parse, and infinities or NaN,
    // are refused, so ilosc=abc in [e2] raises "[e2] ilosc: 'abc' is not a valid floating point
    // value".
    double real(std::string_view key, std::string_view def) const {
        const std::string_view text = value(key).value_or(def);
        double v = 0;
        if (!read_real(text, v) || !std::isfinite(v))
            refuse(name_, key, "'" + std::string(text) + "' is not a valid floating point value");
        return v;
    }

    // Adapts the section to the section_values callable that position_fields takes: a present key
    // yields a string, a missing one nullopt.
    section_values values() const {
        return [this](std::string_view key) -> std::optional<std::string> {
            const std::optional<std::string_view> v = value(key);
            if (!v) return std::nullopt;
            return std::string(*v);
        };
    }

    std::string_view name() const { return name_; }

private:
    const project_text& text_;
    std::size_t index_;
    std::string_view name_;
};

// Accepts whole numbers from 0 to high and turns whole_value's project_value_error into
// estimate_file_error naming the section and key; refuse never returns, so no return is needed
// after the catch.
int64_t whole_item(std::string_view item, int64_t high, std::string_view section, std::string_view key) {
    try {
        return whole_value(item, 0, high);
    } catch (const project_value_error& e) {
        refuse(section, key, e.what());
    }
}

koszt_material read_resource(std::string_view value, std::string_view section, const std::string& key) {
    // The size_t maximum is passed as the limit, so each item of the line is split out; items past
    // the end read as empty views.
    const std::vector<std::string_view> items = line_items(value, std::numeric_limits<std::size_t>::max());
    auto item = [&items](std::size_t k) { return k < items.size() ? items[k] : std::string_view(); };
    koszt_material r;
    // Only the first character of the kind item is kept; an empty item gives kind zero, which
    // resource_value writes as nothing.
    r.kind = item(0).empty() ? '\0' : item(0).front();
    r.id = static_cast<uint32_t>(whole_item(item(1), UINT32_MAX, section, key));
    r.unit = static_cast<uint8_t>(whole_item(item(2), 255, section, key));
    if (!read_real(item(3), r.norm) || !std::isfinite(r.norm))
        refuse(section, key, "'" + std::string(item(3)) + "' is not a valid floating point value");
    r.price = static_cast<uint32_t>(whole_item(item(4), UINT32_MAX, section, key));
    // The lowest price starts equal to the price read.
    r.price_min = r.price;
    // The name is taken only when the line splits into exactly six items; otherwise it stays
    // empty.
    if (items.size() == 6) r.name = std::string(items[5]);
    return r;
}

void read_element(const section_reader& s, kosztorys& out) {
    koszt_element e;
    // Missing keys take defaults: description "Element", quantity 0 and an empty spec.
    e.opis = std::string(s.value("opis").value_or("Element"));
    e.ilosc = s.real("ilosc", "0");
    e.spec = std::string(s.value("spec").value_or(""));
    out.elements.push_back(std::move(e));
}

void read_position(const section_reader& s, kosztorys& out) {
    koszt_pozycja p = position_fields(s.values(), koszt_pozycja{});
    p.ilosc = s.real("ilosc", "0");
    p.measure = std::string(s.value("obmiar").value_or(""));
    const std::string_view index_text = s.value("el_idx").value_or("0");
    int64_t index = 0;
    // el_idx is 1-based and must name an element already read; since sections are read in file
    // order, a position section placed before its element is refused.
    if (!TryStrToInt64(index_text, index) || index < 1 || index > static_cast<int64_t>(out.elements.size()))
        refuse(s.name(), "el_idx", "'" + std::string(index_text) + "'");
    std::string key;
    // Resources are read from m1 upward until the first missing key; an empty value is skipped
    // without ending the loop, so m1, an empty m2 and m3 give two resources, and a missing m4
    // stops the reading.
    for (int j = 1;; ++j) {
        key = "m" + IntToStr(j);
        const std::optional<std::string_view> v = s.value(key);
        if (!v) break;
        if (v->empty()) continue;
        p.resources.push_back(read_resource(*v, s.name(), key));
    }
    out.elements[static_cast<std::size_t>(index - 1)].positions.push_back(std::move(p));
}

void read_left_out(const section_reader& s, kosztorys& out) {
    // Lines n1, n2 and so on are read until the first missing name; a missing quantity or unit
    // reads as 0, and a unit above 255 is refused.
    for (int i = 1;; ++i) {
        const std::string n = IntToStr(i);
        const std::optional<std::string_view> name = s.value("n" + n);
        if (!name) break;
        left_out_line line;
        line.name = std::string(*name);
        line.quantity = s.real("q" + n, "0");
        line.unit = static_cast<uint16_t>(whole_item(s.value("j" + n).value_or("0"), 255, s.name(), "j" + n));
        out.left_out.push_back(std::move(line));
    }
}

}  // namespace

// put_cell_text converts the text first; then a value with a blank at either end, or one wrapped
// in a pair of single or double quotes, gets double quotes around it, so reading gives back the
// same text.
std::string estimate_value_text(const std::string& text) {
    std::string v;
    v.reserve(text.size());
    put_cell_text(v, text, true);
    const bool quoted = v.size() >= 2 && v.front() == v.back() && (v.front() == '"' || v.front() == '\'');
    if (quoted || (!v.empty() && (blank(v.front()) || blank(v.back())))) return '"' + v + '"';
    return v;
}

std::string estimate_sections_text(const kosztorys& k) {
    std::string out;
    // A negative estimate says so; an ordinary one writes nothing here, as
    // files did before the mark.
    if (k.sign < 0) {
        out += "[" + std::string(estimate_section) + "]\r\n";
        put_whole_key(out, negative_key, 1);
    }
    // Position sections are numbered on across elements: two positions in the first element are p1
    // and p2, and the second element's first is p3; el_idx ties each back to its 1-based element.
    int position = 0;
    for (std::size_t i = 0; i < k.elements.size(); ++i) {
        const koszt_element& e = k.elements[i];
        out += "[e" + IntToStr(static_cast<int64_t>(i + 1)) + "]\r\n";
        put_text_key(out, "opis", e.opis);
        put_real_key(out, "ilosc", e.ilosc);
        put_text_key(out, "spec", e.spec);
        put_whole_key(out, "n_vat", e.params.vat);
        for (const auto& [key, rate] : element_rates) put_real_key(out, key, e.params.*rate);
        for (const koszt_pozycja& p : e.positions) {
            out += "[p" + IntToStr(++position) + "]\r\n";
            put_whole_key(out, "el_idx", static_cast<int64_t>(i + 1));
            put_whole_key(out, "pomR", p.pomR);
            put_whole_key(out, "pomM", p.pomM);
            put_whole_key(out, "pomS", p.pomS);
            put_text_key(out, "opis", p.opis);
            put_text_key(out, "spec", p.spec);
            put_real_key(out, "ilosc", p.ilosc);
            // obmiar, knr_nr and wart_netto are written only when non-empty or non-zero; otherwise
            // the key is left out.
            if (!p.measure.empty()) put_text_key(out, "obmiar", p.measure);
            if (!p.knr_nr.empty()) put_text_key(out, "knr_nr", p.knr_nr);
            put_text_key(out, "kat_nr", p.kat_nr);
            put_whole_key(out, "kat_jedn", p.kat_jedn);
            put_text_key(out, "kat_nazwa", p.kat_nazwa);
            put_whole_key(out, "kat_tab", p.kat_tab);
            put_whole_key(out, "kat_kol", p.kat_kol);
            put_whole_key(out, "kat_wer", p.kat_wer);
            if (p.values.wart_netto != 0) put_whole_key(out, "wart_netto", p.values.wart_netto);
            for (std::size_t j = 0; j < p.resources.size(); ++j)
                put_key(out, ("m" + IntToStr(static_cast<int64_t>(j + 1))).c_str(), resource_value(p.resources[j]));
        }
    }
    // The bill lines the generation made no position of, each its name,
    // quantity and unit; an estimate without them writes nothing here, as
    // files did before.
    if (!k.left_out.empty()) {
        out += "[" + std::string(left_out_section) + "]\r\n";
        for (std::size_t i = 0; i < k.left_out.size(); ++i) {
            const std::string n = IntToStr(static_cast<int64_t>(i + 1));
            put_text_key(out, ("n" + n).c_str(), k.left_out[i].name);
            put_real_key(out, ("q" + n).c_str(), k.left_out[i].quantity);
            put_whole_key(out, ("j" + n).c_str(), k.left_out[i].unit);
        }
    }
    return out;
}

std::string estimate_file_text(const kosztorys& k) {
    // Made in memory: the head as the settings store and the title data
    // write it into a file of their own.
    IniFile ini("");
    // The resource lists are this estimate's own, their names as its
    // resources keep them.
    resource_summaries summaries = summarize_resources({&k});
    // Trailing blanks are cut from the summary names so they match the names resource_value
    // writes.
    for (auto* list : {&summaries.labour, &summaries.materials, &summaries.equipment})
        for (koszt_material& line : *list) line.name = stored_name(std::move(line.name));
    write_estimate_settings(ini, summaries.labour, summaries.materials, summaries.equipment);
    projekt_dane title = k.title;
    // All 17 title fields are quoted like other text values before zapisz_dane_proj writes them;
    // the work is done on a copy, so k.title is left as it was.
    for (int row = 1; row <= 17; ++row) {
        std::string& field = project_data_field(title, row);
        field = estimate_value_text(field);
    }
    zapisz_dane_proj(title, ini);
    std::string head = ini.Text();
    ini.DiscardChanges();
    // The head comes first, so the settings and title sections precede the negative mark and the
    // element sections.
    return head + estimate_sections_text(k);
}

void read_estimate(const project_text& text, kosztorys& out) {
    if (!text.has_section("dane_proj"))
        throw estimate_file_error(format_language_text(msg("msg_FileNoSection", "Brak sekcji [%s]."), {"dane_proj"}));
    for (int row = 1; row <= 17; ++row)
        project_data_field(out.title, row) =
            std::string(text.value("dane_proj", dane_proj_key(row), true).value_or(""));
    // Positive unless the mark says otherwise; only "0" and "1" are accepted, so ujemny=2 is
    // refused.
    out.sign = 1;
    if (const std::optional<std::string_view> negative = text.value(estimate_section, negative_key, true)) {
        if (*negative != "0" && *negative != "1")
            refuse(estimate_section, negative_key, "'" + std::string(*negative) + "' is neither 0 nor 1");
        if (*negative == "1") out.sign = -1;
    }
    for (std::size_t i = 0; i < text.section_count(); ++i) {
        const section_reader s(text, i);
        // bez_pozycji is matched before the first-letter tests, and sections beginning with any
        // other letter, such as dane_proj, are passed over.
        if (s.name().empty()) continue;
        if (s.name() == left_out_section) read_left_out(s, out);
        else if (s.name().front() == 'e') read_element(s, out);
        else if (s.name().front() == 'p') read_position(s, out);
    }
}
