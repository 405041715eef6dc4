// The object editor's reading and writing of object files: the file
// readers' records become the project's working copies.
#include "forms/ed_obiekt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "drawing/sheet_painter.h"
#include "editors/object_files.h"
#include "forms/objects.h"
#include "forms/rys1.h"
#include "model/messages.h"
#include "model/pairs.h"
#include "model/settings_state.h"
#include "model/sumps.h"
#include "model/utils.h"
#include "platform/cp1250.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/named_bytes.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "widgets/aligrid.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/state.h"
#include "model/tanks.h"
#include "platform/sysutils.h"

namespace {

// The path of an object file as found (object files come from systems that
// ignore letter case); the path itself when there is none.
std::string object_path(const std::string& file) {
    const std::string found = find_object_file(file);
    return found.empty() ? file : found;
}

// The head and add-ons read become the working copies; the add-ons are
// bound to the current node of the node table when the profile has nodes.
void take_common(mat_main& head, mat_adds& adds, const mat_main& read_head, const mat_adds& read_adds) {
    head.name = read_head.name;
    const std::string node_name = adds.node_name;
    const uint16_t node_id = adds.node_id;
    adds = read_adds;
    adds.node_name = node_name;
    adds.node_id = node_id;
    model_state& m = model();
    if (m.current_profile < m.profiles.size()) {
        const auto& nodes = m.profiles[m.current_profile].nodes;
        const int row = view().current_node();
        if (row >= 0 && static_cast<std::size_t>(row) < nodes.size()) {
            adds.node_name = nodes[static_cast<std::size_t>(row)].wez;
            adds.node_id = nodes[static_cast<std::size_t>(row)].id;
        }
    }
    m.project.main_copy = head;
    m.project.adds_copy = adds;
}

// A record read from a file replaces `record`; its head and add-ons become
// the working copies, bound to the current node.
template <class R>
void take_record(R& record, R read) {
    mat_main head = record.main;
    mat_adds adds = record.adds;
    take_common(head, adds, read.main, read.adds);
    read.main = head;
    read.adds = adds;
    record = std::move(read);
}

}  // namespace

void TtObjectProp::czytaj_dane_obiekt_main(const std::string& file, mat_main& head) {
    const object_common read = read_object_common(object_path(file));
    head.name = read.main.name;
    model().project.main_copy = head;
}

void TtObjectProp::czytaj_dane_obiekt_adds(const std::string& file, mat_adds& adds) {
    const object_common read = read_object_common(object_path(file));
    mat_main head = model().project.main_copy;
    take_common(head, adds, head, read.adds);
}

void TtObjectProp::czytaj_dane_vars(const std::string& file, std::string& text) {
    const std::string path = object_path(file);
    const object_common read = read_object_common(path);
    mat_main head;
    mat_adds adds;
    take_common(head, adds, read.main, read.adds);
    text = join_object_variables(read_object_variables(path));
}

void TtObjectProp::czytaj_dane_osadnik(const std::string& file, mat_osadnik& tank) {
    take_record(tank, read_object_tank(object_path(file)));
}

void TtObjectProp::czytaj_dane_studzienka(const std::string& file, mat_studzienka& sump) {
    // The project's part of the record (links, computed lists) stays.
    mat_studzienka read = read_object_sump(object_path(file));
    keep_sump_project_part(read, sump);
    take_record(sump, std::move(read));
}

void TtObjectProp::czytaj_dane_typosz(const std::string& file, mat_rura_typosz& series) {
    take_record(series, read_object_series(object_path(file)));
}

void TtObjectProp::zapisz_dane_obiekt(const std::string& file) {
    const projekt& p = model().project;
    write_object_common(file, p.main_copy, p.adds_copy);
}

void TtObjectProp::SaveObject(const std::string& file) {
    const projekt& p = model().project;
    const std::string kind = l_ObjectKind->Hint();
    if (jest_obiekt2(kind, "osadnikopodobne")) {
        mat_osadnik tank = p.tank_copy;
        tank.main = p.main_copy;
        tank.adds = p.adds_copy;
        write_object_tank(file, tank);
    } else if (kind == "sump") {
        mat_studzienka sump = p.sump_copy;
        sump.main = p.main_copy;
        sump.adds = p.adds_copy;
        write_object_sump(file, sump);
    } else if (kind == "pipe") {
        mat_rura_typosz series = p.series_copy;
        series.main = p.main_copy;
        series.adds = p.adds_copy;
        write_object_series(file, series);
    } else if (!object_variables(kind).empty()) {
        write_object_variables(file, p.main_copy, p.adds_copy, variable_values);
    } else {
        zapisz_dane_obiekt(file);
    }
}

// --- the window ---------------------------------------------------------------------------

namespace {

// How a number row shows and stores its field: metres of a millimetre
// field (two decimals, or the general form), the field as it is,
// millimetres of a field in tenths of a millimetre.
enum class row_scale : uint8_t { m, m_general, mm, tenth };

uint8_t exponent_of(row_scale s) {
    switch (s) {
        case row_scale::m:
        case row_scale::m_general: return 3;
        case row_scale::tenth: return 1;
        case row_scale::mm: return 0;
    }
    return 0;
}

std::string show_scaled(int64_t value, row_scale s) {
    switch (s) {
        case row_scale::m: return format_fixed(2, static_cast<double>(value) / 1000.0);
        case row_scale::m_general: return FloatToStr(static_cast<double>(value) / 1000.0);
        case row_scale::tenth: return format_fixed(2, static_cast<double>(value) / 10.0);
        case row_scale::mm: return IntToStr(value);
    }
    return {};
}

const char box_ticked[] = "\xFE";    // the box font's ticked box
const char box_unticked[] = "\xA8";  // and its empty one

std::string muv(std::string_view key, std::string_view builtin) { return lang_text("MostUsedValues", key, builtin); }

// The built-in names of the pick-list keys (the language may have none).
std::string pick_text(const std::string& key) {
    static const std::pair<const char*, const char*> names[] = {
        {"muv_none", "brak"},
        {"muv_auto", "auto"},
        {"muv_standard", "standard"},
        {"muv_distributing", "rozdzielcza"},
        {"muv_closing", "zamykająca"_cp},
        {"muv_collecting", "zbierająca"_cp},
        {"muv_aerating", "napowietrzająca"_cp},
        {"muv_watermeter", "wodomierzowa"},
        {"muv_pump", "przepompownia"},
        {"muv_water", "woda"},
        {"muv_gas", "gaz"},
        {"muv_sewage", "ścieki"_cp},
        {"muv_heat", "ciepło"_cp},
    };
    for (const auto& [k, text] : names)
        if (key == k) {
            const std::string shown = muv(key, text);
            return shown.empty() ? std::string(text) : shown;
        }
    return muv(key, "");
}

// A sump's kind letter and its key: the letters the bill and the drawing
// read ("n" the sand filter's collecting sump, "a" the aerating one).
constexpr std::pair<char, const char*> sump_kinds[] = {
    {'s', "muv_standard"}, {'r', "muv_distributing"}, {'z', "muv_closing"}, {'n', "muv_collecting"},
    {'a', "muv_aerating"}, {'w', "muv_watermeter"},   {'p', "muv_pump"},
};
// A series' medium letter and its key.
constexpr std::pair<char, const char*> media_keys[] = {
    {'w', "muv_water"}, {'g', "muv_gas"}, {'s', "muv_sewage"}, {'h', "muv_heat"}};

std::string sump_kind_name(char kind) {
    for (const auto& [letter, key] : sump_kinds)
        if (letter == kind) return pick_text(key);
    return std::string(1, kind);
}

std::string medium_name(const std::string& medium) {
    if (medium.size() == 1)
        for (const auto& [letter, key] : media_keys)
            if (letter == medium[0]) return pick_text(key);
    return medium;
}

// The count of extensions as shown: -1 "brak", 0 "auto", else the number.
std::string show_count(int value) {
    if (value == -1) return pick_text("muv_none");
    if (value == 0) return pick_text("muv_auto");
    return IntToStr(value);
}

// The line of a pick list that holds a cell's value, -1 when none does:
// the value as its edit begins ("-1" none, "0" auto, a sump kind's
// letter) or as shown (the key's name).
int line_of_value(const std::vector<std::string>& keys, const std::string& value) {
    const std::string lowered = AnsiLowerCase(value);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string& key = keys[i];
        bool held = !lowered.empty() && lowered == AnsiLowerCase(pick_text(key));
        if (key == "muv_none") held = held || value == "-1";
        if (key == "muv_auto") held = held || value == "0";
        for (const auto& [letter, kind] : sump_kinds)
            if (key == kind) held = held || value == std::string(1, letter);
        if (held) return static_cast<int>(i);
    }
    return -1;
}

std::string first_to_last(const std::vector<std::string>& list) {
    if (list.empty()) return {};
    return Format("%s .. %s", {list.front(), list.back()});
}

std::string joined_lines(const std::vector<std::string>& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "\r\n" : "") + list[i];
    return out;
}

// The refusal of a typed value outside the field, in the row's unit.
void refuse_out_of_range(const std::string& text, int64_t lo, int64_t hi, row_scale s) {
    const double unit = std::pow(10.0, exponent_of(s));
    MessageBox(format_language_text(
                   msg("msg_ObjectValueOutOfRange", "Niepoprawna wartość: \"%s\" (dopuszczalne od %s do %s)."_cp),
                   {text, FloatToStr(static_cast<double>(lo) / unit), FloatToStr(static_cast<double>(hi) / unit)}),
               MB_OK | MB_ICONWARNING);
}

// The typed number of a row scaled to its field; false (with a box unless
// `quiet`) when it does not convert or lies outside [lo, hi].
bool typed_number(const std::string& text, row_scale s, int64_t lo, int64_t hi, int64_t& out, bool quiet = false) {
    if (text.empty()) {
        out = std::clamp<int64_t>(0, lo, hi);
        return true;
    }
    try {
        out = TtObjectProp::zaokr_2int(text, exponent_of(s));
    } catch (const EConvertError&) {
        if (!quiet) MessageBox(wrong_format_message(text), MB_OK | MB_ICONERROR);
        return false;
    }
    if (out < lo || out > hi) {
        if (!quiet) refuse_out_of_range(text, lo, hi, s);
        return false;
    }
    return true;
}

// A number row over a field of the working copies that `at` reaches.
template <class Access>
object_row number_row(const std::string& caption, row_scale s, Access at, char letter = 'f') {
    using T = std::remove_reference_t<decltype(at(model().project))>;
    object_row r;
    r.caption = caption;
    r.letter = letter;
    r.show = [at, s] { return show_scaled(static_cast<int64_t>(at(model().project)), s); };
    for (const bool quiet : {false, true})
        (quiet ? r.try_store : r.store) = [at, s, quiet](const std::string& text) {
            int64_t v = 0;
            if (!typed_number(text, s, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v, quiet))
                return false;
            at(model().project) = static_cast<T>(v);
            return true;
        };
    return r;
}

// A maximum count of extensions: "brak" -1, "auto" 0, or a count; a text of
// three or more characters changes nothing, one that is no number stores -1.
template <class Access>
object_row count_row(const std::string& caption, Access at) {
    object_row r;
    r.caption = caption;
    r.letter = 'f';
    r.extra = "muv_none|muv_auto";
    r.show = [at] { return show_count(at(model().project)); };
    r.store = [at](const std::string& text) {
        if (text.size() >= 3) return true;
        int64_t v = 0;
        try {
            v = text.empty() ? 0 : TtObjectProp::zaokr_2int(text, 0);
        } catch (const EConvertError&) {
            v = -1;
        }
        if (v < std::numeric_limits<int8_t>::min() || v > std::numeric_limits<int8_t>::max()) {
            refuse_out_of_range(text, std::numeric_limits<int8_t>::min(), std::numeric_limits<int8_t>::max(),
                                row_scale::mm);
            return false;
        }
        at(model().project) = static_cast<int8_t>(v);
        return true;
    };
    return r;
}

template <class Access>
object_row text_row(const std::string& caption, Access at, char letter = 's') {
    object_row r;
    r.caption = caption;
    r.letter = letter;
    r.show = [at] { return std::string(at(model().project)); };
    r.store = [at](const std::string& text) {
        at(model().project) = text;
        return true;
    };
    return r;
}

template <class Access>
object_row box_row(const std::string& caption, Access at) {
    object_row r;
    r.caption = caption;
    r.letter = 'b';
    r.show = [at] { return std::string(at(model().project) ? box_ticked : box_unticked); };
    r.store = [at](const std::string& text) {
        at(model().project) = text == box_ticked;
        return true;
    };
    return r;
}

object_row shown_row(const std::string& caption, char letter, std::string extra, std::function<std::string()> show) {
    object_row r;
    r.caption = caption;
    r.letter = letter;
    r.extra = std::move(extra);
    r.show = std::move(show);
    r.store = [](const std::string&) { return true; };
    return r;
}

std::vector<object_row> common_rows() {
    std::vector<object_row> rows;
    rows.push_back(shown_row("Typ", 's', {}, [] { return obiekt2nazwa(model().project.adds_copy.type, false); }));
    rows.push_back(text_row("Nazwa", [](projekt& p) -> std::string& { return p.main_copy.name; }));
    rows.push_back(text_row("Opis", [](projekt& p) -> std::string& { return p.adds_copy.description; }));
    rows.push_back(text_row("Producent", [](projekt& p) -> std::string& { return p.adds_copy.producer; }));
    rows.push_back(text_row("Indeks", [](projekt& p) -> std::string& { return p.adds_copy.index; }));
    rows.push_back(text_row("Materiał"_cp, [](projekt& p) -> std::string& { return p.adds_copy.material; }));
    rows.push_back(text_row("Data", [](projekt& p) -> std::string& { return p.adds_copy.date; }));
    rows.push_back(shown_row("Kolor", 'k', {}, [] { return msg("msg_ClickToChoose", "Kliknij, aby wybrać..."_cp); }));
    return rows;
}

// Where a text states a tank's capacity as the library's tanks do, in
// litres ("EPURBLOC 3000 l"): the place of its digits and their end;
// false for none.
bool stated_capacity(const std::string& text, std::size_t& at, std::size_t& end) {
    const auto letter_or_digit = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t unit = text.find(" l"); unit != std::string::npos; unit = text.find(" l", unit + 1)) {
        if (unit + 2 < text.size() && letter_or_digit(text[unit + 2])) continue;
        end = unit;
        at = unit;
        while (at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1]))) --at;
        if (at < end && (at == 0 || !letter_or_digit(text[at - 1]))) return true;
    }
    return false;
}

// `text` with the capacity it states from `at` to `end` replaced by
// `litres`.
std::string with_capacity(const std::string& text, std::size_t at, std::size_t end, int64_t litres) {
    return text.substr(0, at) + IntToStr(litres) + text.substr(end);
}

// `text` stating `litres` in place of the capacity it states; empty where
// it states none.
std::string stating(const std::string& text, int64_t litres) {
    std::size_t at = 0, end = 0;
    return stated_capacity(text, at, end) ? with_capacity(text, at, end, litres) : std::string();
}

// The library's tanks (its tank-like objects), as the language in use
// names them.
struct library_tank {
    std::string name, description, index;
};

std::vector<library_tank> library_tanks() {
    std::vector<library_tank> out;
    const std::string library = folders().config_folder + "objects";
    for (const std::string& file : list_folder(library, "*.hlo", true)) {
        const object_common read = read_object_common(path_join(library, file));
        if (jest_obiekt2(read.adds.type, "osadnikopodobne"))
            out.push_back({read.main.name, read.adds.description, read.adds.index});
    }
    return out;
}

// A tank whose capacity went from `was` to `now` (litres) takes what the
// library says of its new capacity where the library had given what it
// has, as a sump follows a new diameter:
// - a name the library gives its tanks (one of its tanks' names with any
//   capacity in place of the one it states) that states `was` states
//   `now`;
// - a description of the library's (one of its tanks' descriptions with
//   `was` in place of the capacity it states) becomes that of the tank of
//   `now` in the same line (the same name but for the capacity), its
//   catalogue index with it; where the library has no such tank, the
//   description stating `now`, without an index: the product it named was
//   the old capacity's.
// A name, description or index the user typed stays.
void follow_capacity(mat_main& main, mat_adds& adds, int64_t was, int64_t now) {
    const std::vector<library_tank> library = library_tanks();
    std::size_t at = 0, end = 0;
    if (stated_capacity(main.name, at, end) && main.name.substr(at, end - at) == IntToStr(was) &&
        std::any_of(library.begin(), library.end(),
                    [&](const library_tank& l) { return stating(l.name, 0) == with_capacity(main.name, at, end, 0); }))
        main.name = with_capacity(main.name, at, end, now);
    if (adds.description.empty() || !stated_capacity(adds.description, at, end) ||
        adds.description.substr(at, end - at) != IntToStr(was))
        return;
    const auto source = std::find_if(library.begin(), library.end(), [&](const library_tank& l) {
        return stating(l.description, was) == adds.description;
    });
    if (source == library.end()) return;
    const std::string line = stating(source->name, 0);
    const auto in_line = [&](const library_tank& l) { return !line.empty() && stating(l.name, 0) == line; };
    const bool library_index = adds.index.empty() || adds.index == source->index ||
                               std::any_of(library.begin(), library.end(),
                                           [&](const library_tank& l) { return in_line(l) && l.index == adds.index; });
    const auto target = std::find_if(library.begin(), library.end(), [&](const library_tank& l) {
        return in_line(l) && stating(l.name, now) == l.name;
    });
    if (target != library.end()) {
        adds.description = target->description;
        if (library_index) adds.index = target->index;
    } else {
        adds.description = with_capacity(adds.description, at, end, now);
        if (library_index) adds.index.clear();
    }
}

std::vector<object_row> tank_rows() {
    using s = row_scale;
    std::vector<object_row> rows;
    auto m = [&rows](const char* caption, auto at) { rows.push_back(number_row(caption, s::m, at)); };
    m(
        "Pojemność [m3]"_cp, [](projekt & p) -> auto& { return p.tank_copy.volume; });
    // What the library gave that states the capacity follows the new one.
    rows.back().store = [store = rows.back().store](const std::string& text) {
        projekt& p = model().project;
        const int64_t was = p.tank_copy.volume;
        if (!store(text)) return false;
        if (p.tank_copy.volume != was) follow_capacity(p.main_copy, p.adds_copy, was, p.tank_copy.volume);
        return true;
    };
    m(
        "Szerokość/średnica [m]"_cp, [](projekt & p) -> auto& { return p.tank_copy.width; });
    m(
        "Długość [m]"_cp, [](projekt & p) -> auto& { return p.tank_copy.length; });
    m(
        "Wysokość [m]"_cp, [](projekt & p) -> auto& { return p.tank_copy.height; });
    m(
        "Wysokość do wlotu [m]"_cp, [](projekt & p) -> auto& { return p.tank_copy.height_inlet_bottom; });
    m(
        "Wysokość do wylotu [m]"_cp, [](projekt & p) -> auto& { return p.tank_copy.height_outlet_bottom; });
    rows.push_back(number_row(
        "Średnica wlotu/wylotu [mm]"_cp, s::mm, [](projekt & p) -> auto& { return p.tank_copy.inlet_diameter; }));
    for (int c = 0; c < 2; ++c) {
        const std::string cover = "Właz "_cp + std::to_string(c + 1) + ": ";
        auto cm = [&rows, &cover](const char* caption, auto at) {
            rows.push_back(number_row(cover + caption, s::m, at));
        };
        const std::size_t i = static_cast<std::size_t>(c);
        cm(
            "szerokość/średnica wewn. [m]"_cp, [i](projekt & p) -> auto& { return p.tank_copy.covers[i].width; });
        cm(
            "długość [m]"_cp, [i](projekt & p) -> auto& { return p.tank_copy.covers[i].length; });
        cm(
            "odl. od lewego brzegu [m]", [i](projekt & p) -> auto& {
                return p.tank_copy.covers[i].distance_from_left;
            });
        cm(
            "Wysokość [m]"_cp, [i](projekt & p) -> auto& { return p.tank_copy.covers[i].height; });
        cm(
            "Wysokość nadstawki [m]"_cp, [i](projekt & p) -> auto& { return p.tank_copy.covers[i].extension_height; });
        rows.push_back(count_row(
            cover + "Maks. ilość nadst. [szt.]"_cp, [i](projekt & p) -> auto& {
                return p.tank_copy.covers[i].max_extension_count;
            }));
    }
    m(
        "Właz 2: średnica filtra [m]"_cp, [](projekt & p) -> auto& { return p.tank_copy.covers[1].filter_diameter; });
    // The upper corners: one radius, or the two sides joined by "/".
    object_row r_top;
    r_top.caption = "Promień zaokr. górnych narożników [m]"_cp;
    r_top.letter = 'f';
    r_top.show = [] {
        const auto& t = model().project.tank_copy.r_top;
        return zlacz(2, t[0] / 1000.0, t[1] / 1000.0);
    };
    r_top.store = [](const std::string& text) {
        auto& t = model().project.tank_copy.r_top;
        if (text.empty()) {
            t = {0, 0};
            return true;
        }
        const double first = std::round(wyciag(text, "s1") * 1000.0);
        const double second = std::round(wyciag(text, "s2") * 1000.0);
        const double limit = std::numeric_limits<int32_t>::max();
        if (std::fabs(first) > limit || std::fabs(second) > limit) {
            refuse_out_of_range(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), s::m);
            return false;
        }
        t = {static_cast<int32_t>(first), static_cast<int32_t>(second)};
        return true;
    };
    rows.push_back(r_top);
    m(
        "Promień zaokr. dolnych narożników [m]"_cp, [](projekt & p) -> auto& { return p.tank_copy.r_bottom; });
    m(
        "Fundament: szerokość/średnica [m]"_cp, [](projekt & p) -> auto& { return p.tank_copy.basement_width; });
    m(
        "Fundament: długość [m]"_cp, [](projekt & p) -> auto& { return p.tank_copy.basement_length; });
    m(
        "Fundament: wysokość [m]"_cp, [](projekt & p) -> auto& { return p.tank_copy.basement_height; });
    m(
        "Podpora 1: odl. od lewej [m]", [](projekt & p) -> auto& { return p.tank_copy.base1_distance_from_left; });
    m(
        "Podpora 1: długość [m]"_cp, [](projekt & p) -> auto& { return p.tank_copy.base1_width; });
    m(
        "Podpora 2: odl. od prawej [m]", [](projekt & p) -> auto& { return p.tank_copy.base2_distance_from_right; });
    m(
        "Podpora 2: długość [m]"_cp, [](projekt & p) -> auto& { return p.tank_copy.base2_width; });
    m(
        "Podpory: wysokość [m]"_cp, [](projekt & p) -> auto& { return p.tank_copy.base1_height; });
    rows.push_back(number_row(
        "Grubość ścianki [mm]"_cp, s::tenth, [](projekt & p) -> auto& { return p.tank_copy.thickness; }));
    m(
        "Przegroda 1: odl. od lewej [m]", [](projekt & p) -> auto& { return p.tank_copy.partition1_left; });
    m(
        "Przegroda 1: wysokość [m]"_cp, [](projekt & p) -> auto& { return p.tank_copy.partition1_height; });
    m(
        "Przegroda 2: odl. od lewej [m]", [](projekt & p) -> auto& { return p.tank_copy.partition2_left; });
    m(
        "Przegroda 2: wysokość [m]"_cp, [](projekt & p) -> auto& { return p.tank_copy.partition2_height; });
    return rows;
}

// Where a name states a diameter as the library's sumps do ("DN 1200"):
// the place of "DN " and the end of its digits; false for none.
bool stated_diameter(const std::string& name, std::size_t& at, std::size_t& end) {
    for (at = name.find("DN "); at != std::string::npos; at = name.find("DN ", at + 1)) {
        end = at + 3;
        while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
        if (end > at + 3) return true;
    }
    return false;
}

// The library's sumps whose names state a diameter, as the language in use
// names them.
struct library_sump {
    std::string name, description, index;
    std::size_t at = 0, end = 0;  // where the name states its diameter
};

std::vector<library_sump> library_sumps() {
    std::vector<library_sump> out;
    const std::string library = folders().config_folder + "objects";
    for (const std::string& file : list_folder(library, "*.hlo", true)) {
        const object_common read = read_object_common(path_join(library, file));
        library_sump l{read.main.name, read.adds.description, read.adds.index};
        if (LowerCase(read.adds.type) == "sump" && stated_diameter(l.name, l.at, l.end)) out.push_back(std::move(l));
    }
    return out;
}

// `text` with the diameter it states from `at` to `end` replaced by `d`.
std::string sized(const std::string& text, std::size_t at, std::size_t end, int d) {
    return text.substr(0, at) + "DN " + IntToStr(d) + text.substr(end);
}

// Whether `name` is `l`'s name stating `d`.
bool same_line(const library_sump& l, const std::string& name, int d) { return name == sized(l.name, l.at, l.end, d); }

// The first part of `l`'s description (up to its colon) stating `d`; empty
// where it states no diameter. The parts listed after the colon are of the
// library's size.
std::string short_description(const library_sump& l, int d) {
    const std::string first = l.description.substr(0, l.description.find(':'));
    std::size_t at = 0, end = 0;
    return stated_diameter(first, at, end) ? sized(first, at, end, d) : std::string();
}

// A sump whose inner diameter went from `was` to `now` (mm) takes what the
// library says of its new size where the library had given what it has:
// - a name the library gives its sumps (one of its sumps' names with any
//   diameter in place of the one it states) that states `was` states `now`;
// - a description of the library's sump of `was` (or the first part of one
//   of its line, stating `was`) becomes that of the sump of `now` in the
//   same line (the same name but for the diameter), its catalogue index
//   with it; where the library has no such sump, the first part of the
//   description stating `now`, without an index: the parts and the product
//   named were the old size's.
// A name, description or index the user typed stays.
void follow_diameter(mat_main& main, mat_adds& adds, int was, int now) {
    const std::vector<library_sump> library = library_sumps();
    std::size_t at = 0, end = 0;
    if (stated_diameter(main.name, at, end) && main.name.substr(at + 3, end - at - 3) == IntToStr(was) &&
        std::any_of(library.begin(), library.end(),
                    [&](const library_sump& l) { return same_line(l, sized(main.name, at, end, 0), 0); }))
        main.name = sized(main.name, at, end, now);
    if (adds.description.empty()) return;
    const auto source = std::find_if(library.begin(), library.end(), [&](const library_sump& l) {
        return (same_line(l, l.name, was) && l.description == adds.description) ||
               short_description(l, was) == adds.description;
    });
    if (source == library.end()) return;
    const auto in_line = [&](const library_sump& l) { return same_line(*source, sized(l.name, l.at, l.end, 0), 0); };
    const bool library_index = adds.index.empty() ||
                               std::any_of(library.begin(), library.end(),
                                           [&](const library_sump& l) { return in_line(l) && l.index == adds.index; });
    const auto target = std::find_if(library.begin(), library.end(),
                                     [&](const library_sump& l) { return same_line(*source, l.name, now); });
    if (target != library.end()) {
        adds.description = target->description;
        if (library_index) adds.index = target->index;
    } else if (const std::string shorter = short_description(*source, now); !shorter.empty()) {
        adds.description = shorter;
        if (library_index) adds.index.clear();
    }
}

// A size of the sump that 0 leaves to the computation: a placed sump shows
// "auto:" and what the computation made of it, as the node has it.
std::string given_or_computed(int64_t given, int64_t computed) {
    if (given != 0 || model().project.sump_copy.bottom == bottom_not_computed) return show_scaled(given, row_scale::m);
    return pick_text("muv_auto") + ": " + show_scaled(computed, row_scale::m);
}

std::vector<object_row> sump_rows() {
    using s = row_scale;
    std::vector<object_row> rows;
    auto m = [&rows](const char* caption, auto at) { rows.push_back(number_row(caption, s::m, at)); };
    m(
        "Wysokość całkowita - H [m]"_cp, [](projekt & p) -> auto& { return p.sump_copy.height_all; });
    rows.back().show = [] {
        const mat_studzienka& sump = model().project.sump_copy;
        return given_or_computed(sump.height_all, sump.total_height);
    };
    m(
        "Wysokość od dna do wlotu - Ho [m]"_cp, [](projekt & p) -> auto& { return p.sump_copy.height_bottom2inlet; });
    m(
        "Wysokość ponad teren proj. - Ht [m]"_cp,
        [](projekt & p) -> auto& { return p.sump_copy.height_above_terrain; });
    m(
        "Rzędna dna [m n.p.m.]"_cp, [](projekt & p) -> auto& { return p.sump_copy.height_ordinate; });
    rows.back().show = [] {
        const mat_studzienka& sump = model().project.sump_copy;
        return given_or_computed(sump.height_ordinate, sump.bottom);
    };
    object_row diameter = number_row(
        "Średnica wewn. - D [m]"_cp, s::m_general, [](projekt & p) -> auto& { return p.sump_copy.diameter; });
    // What the library gave that states the diameter follows the new one.
    diameter.store = [store = diameter.store](const std::string& text) {
        projekt& p = model().project;
        const int was = p.sump_copy.diameter;
        if (!store(text)) return false;
        if (p.sump_copy.diameter != was) follow_diameter(p.main_copy, p.adds_copy, was, p.sump_copy.diameter);
        return true;
    };
    rows.push_back(diameter);
    m(
        "Średnica włazu - d [m]"_cp, [](projekt & p) -> auto& { return p.sump_copy.cover_diameter; });
    m(
        "Odl. włazu od skraju - L [m]"_cp, [](projekt & p) -> auto& { return p.sump_copy.cover_distance_from_border; });
    m(
        "Wysokość komina - Hk [m]"_cp, [](projekt & p) -> auto& { return p.sump_copy.cover_height; });
    m(
        "Wysokość stożka - Hs [m]"_cp, [](projekt & p) -> auto& { return p.sump_copy.cone_height; });
    m(
        "Wysokość nadstawki - Hn [m]"_cp, [](projekt & p) -> auto& { return p.sump_copy.extension_height; });
    object_row count = count_row(
        "Maks. ilość nadstawek [szt.]"_cp, [](projekt & p) -> auto& { return p.sump_copy.max_extension_count; });
    count.letter = 'd';
    rows.push_back(count);
    rows.push_back(number_row(
        "Grubość ścianki [mm]"_cp, s::tenth, [](projekt & p) -> auto& { return p.sump_copy.thickness; }));
    object_row bottom = number_row(
        "Grubość dna [mm]"_cp, s::tenth, [](projekt & p) -> auto& { return p.sump_copy.bottom_thickness; });
    bottom.store = [store = bottom.store](const std::string& text) {
        std::string unsigned_text = text;
        std::erase(unsigned_text, '-');
        return store(unsigned_text);
    };
    rows.push_back(bottom);
    std::string kinds;
    for (const auto& [letter, key] : sump_kinds) kinds += std::string(kinds.empty() ? "" : "|") + key;
    rows.push_back(shown_row("Typ", 'c', kinds, [] { return sump_kind_name(model().project.sump_copy.kind); }));
    rows.push_back(box_row(
        "Równaj właz do terenu"_cp, [](projekt & p) -> auto& { return p.sump_copy.anchor2ground; }));
    rows.push_back(box_row(
        "Bez dna", [](projekt & p) -> auto& { return p.sump_copy.without_bottom; }));
    rows.push_back(box_row(
        "Przepad", [](projekt & p) -> auto& { return p.sump_copy.drop; }));
    rows.push_back(number_row(
        "Przepad - korekta Y [mm]", s::mm, [](projekt & p) -> auto& { return p.sump_copy.drop_corr_y; }, 'd'));
    m(
        "Przepad - średnica [m]"_cp, [](projekt & p) -> auto& { return p.sump_copy.drop_diameter; });
    object_row fittings = shown_row("Armatura [szt.]", 'f', "butt_fittings",
                                    [] { return IntToStr(model().project.sump_copy.fittings_count); });
    fittings.store = [](const std::string& text) {
        mat_studzienka& sump = model().project.sump_copy;
        if (text.empty()) {
            sump.fittings.clear();
            sump.fittings_count = 0;
        } else if (text.find(';') != std::string::npos) {
            sump.fittings = text;
            sump.fittings_count = count_fittings(text);
        }
        return true;
    };
    rows.push_back(fittings);
    rows.push_back(number_row(
        "Podniesienie armatury [m]", s::m_general, [](projekt & p) -> auto& { return p.sump_copy.fittings_lift; }));
    object_row inflow = text_row("Dopływ dodatkowy [m n.p.m./mm]"_cp,
                                 [](projekt& p) -> std::string& { return p.sump_copy.extra_inlet; });
    inflow.store = [](const std::string& text) {
        model().project.sump_copy.extra_inlet = fix_decimal_separator(text);
        return true;
    };
    rows.push_back(inflow);
    rows.push_back(shown_row("[auto] Dopływy"_cp, 's', {}, [] {
        // Only the pipes that flow in: the outlet's level is no inlet.
        const mat_studzienka& sump = model().project.sump_copy;
        // The list writes an ordinate with four decimals or two, and a
        // second ordinate equal to an earlier one in two decimals not again.
        const std::vector<double> inflows = sump_inflow_ordinates(sump);
        auto flows_in = [&inflows](const std::string& item) {
            return std::any_of(inflows.begin(), inflows.end(), [&item](double ordinate) {
                return item == fixed_pattern_text(ordinate, 4) || item.starts_with(fixed_pattern_text(ordinate, 2));
            });
        };
        std::string out;
        for (const std::string& item : split_links(sump.inlet_ordinates))
            if (flows_in(item)) out += (out.empty() ? "" : "; ") + item;
        return out;
    }));
    rows.push_back(shown_row("[auto] Wysokość [m]"_cp, 'f', {},
                             [] { return show_scaled(model().project.sump_copy.total_height, row_scale::m); }));
    return rows;
}

std::vector<object_row> series_rows() {
    std::vector<object_row> rows;
    rows.push_back(text_row("Klasa [-]", [](projekt& p) -> std::string& { return p.series_copy.pipe_class; }));
    rows.push_back(text_row(
        "Szereg wymiarowy SDR [-]", [](projekt& p) -> std::string& { return p.series_copy.sdr; }, 'f'));
    rows.push_back(text_row(
        "Sztywność obwodowa SN [-]"_cp, [](projekt& p) -> std::string& { return p.series_copy.sn; }, 'f'));
    rows.push_back(text_row(
        "Ciśnienie nominalne PN [bar]"_cp, [](projekt& p) -> std::string& { return p.series_copy.pn; }, 'f'));
    rows.push_back(text_row(
        "Maks. ciśnienie rob. MOP [bar]"_cp, [](projekt& p) -> std::string& { return p.series_copy.mop; }, 'f'));
    rows.push_back(text_row(
        "Chropowatość [mm]"_cp, [](projekt& p) -> std::string& { return p.series_copy.roughness; }, 'f'));
    std::string media;
    for (const auto& [letter, key] : media_keys) media += std::string(media.empty() ? "" : "|") + key;
    rows.push_back(shown_row("Zastosowanie", 'c', media,
                             [] { return medium_name(model().project.series_copy.medium); }));
    rows.push_back(shown_row("Średnice [mm]"_cp, 's', "butt_diam",
                             [] { return first_to_last(model().project.series_copy.diameter); }));
    rows.push_back(shown_row("Grubości ścianki [mm]"_cp, 's', "butt_diam",
                             [] { return first_to_last(model().project.series_copy.thickness); }));
    rows.push_back(shown_row("Długości [mm]"_cp, 's', "butt_diam",
                             [] { return joined_lines(model().project.series_copy.length); }));
    rows.push_back(shown_row("Katalog [-]", 's', "butt_diam",
                             [] { return joined_lines(model().project.series_copy.indexes); }));
    return rows;
}

// The rows of a kind that keeps its values in the node: the cells hold the
// values themselves.
std::vector<object_row> variable_rows(const std::string& kind) {
    std::vector<object_row> rows;
    if (kind == "grupa") {
        object_row r;
        r.caption = "Armatura [szt.]";
        r.letter = 's';
        r.extra = "butt_fittings";
        rows.push_back(r);
        return rows;
    }
    for (const object_variable& v : object_variables(kind)) {
        object_row r;
        r.caption = v.caption;
        r.letter = v.letter;
        rows.push_back(r);
    }
    return rows;
}

// The language's captions of a block of rows: a "¤"_cp list of exactly as many
// items as the block has rows, whose non-empty items replace the captions.
void replace_captions(std::vector<object_row>& rows, std::size_t first, std::size_t count, std::string_view key,
                      std::string_view prefix = {}) {
    const std::vector<std::string> items = split_items(std::string(prefix) + muv(key, ""));
    if (items.size() != count || first + count > rows.size()) return;
    for (std::size_t i = 0; i < count; ++i)
        if (!items[i].empty()) rows[first + i].caption = items[i];
}

bool is_vars(const std::string& kind) { return jest_obiekt2(kind, "vars"); }

int current_node_index() {
    model_state& m = model();
    if (m.current_profile >= m.profiles.size()) return -1;
    const int node = view().current_node();
    return node >= 0 && static_cast<std::size_t>(node) < m.profiles[m.current_profile].nodes.size() ? node : -1;
}

}  // namespace

std::string TtObjectProp::kind() const { return l_ObjectKind->Hint(); }

int TtObjectProp::show_for(const object_context& ctx, int index, const std::string& file) {
    context = ctx;
    Tag = ctx.mode;
    l_ObjectKind->SetHint(ctx.kind);
    l_ObjectKind->Tag = index;
    library_file = file;
    const int result = ShowModal();
    context = {};
    library_file.clear();
    on_library_saved = nullptr;
    after_library_read = nullptr;
    return result;
}

int64_t TtObjectProp::zaokr_2int(const std::string& text, uint8_t exponent) {
    const double value = StrToFloat(fix_decimal_separator(text)) * std::pow(10.0, exponent);
    std::string rounded;
    format_fixed(0, rounded, value);
    double whole = 0;
    if (!TryStrToFloat(rounded, whole) || std::fabs(whole) > 9.0e18) throw EConvertError(wrong_format_message(text));
    return static_cast<int64_t>(whole);
}

void TtObjectProp::connect_handlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    sag_ObjectProps->OnAfterEdit = [this](TObject* s, int c, int r) { sag_ObjectPropsAfterEdit(s, c, r); };
    sag_ObjectProps->OnBeforeEdit = [this](TObject* s, int c, int r) { sag_ObjectPropsBeforeEdit(s, c, r); };
    sag_ObjectProps->OnKeyPress = [this](TObject* s, char& k) { sag_ObjectPropsKeyPress(s, k); };
    sag_ObjectProps->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { sag_ObjectPropsKeyDown(s, k, sh); };
    sag_ObjectProps->OnKeyUp = [this](TObject* s, Word& k, TShiftState sh) { sag_ObjectPropsKeyUp(s, k, sh); };
    sag_ObjectProps->OnClick = [this](TObject* s) { sag_ObjectPropsClick(s); };
    sag_ObjectProps->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        sag_ObjectPropsMouseUp(s, b, sh, x, y);
    };
    sag_ObjectProps->OnSelectCell = [this](TObject* s, int c, int r, bool& ok) {
        sag_ObjectPropsSelectCell(s, c, r, ok);
    };
    sag_ObjectProps->OnDrawCell = [this](TObject* s, int c, int r, TRect rc, TGridDrawState st) {
        sag_ObjectPropsDrawCell(s, c, r, rc, st);
    };
    lb_listy->OnDblClick = [this](TObject* s) { lb_listyDblClick(s); };
    lb_listy->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { lb_listyKeyDown(s, k, sh); };
    lb_listy->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        lb_listyMouseDown(s, b, sh, x, y);
    };
    sb_ObjectParameters->OnClick = [this](TObject* s) { sb_ObjectParametersClick(s); };
    b_OK->OnClick = [this](TObject* s) { b_OKClick(s); };
    b_Cancel->OnClick = [this](TObject* s) { b_CancelClick(s); };
    tb_Save->OnClick = [this](TObject* s) { tb_SaveClick(s); };
    tb_SaveAs->OnClick = [this](TObject* s) { tb_SaveAsClick(s); };
    a_ObjectFromFile->OnExecute = [this](TObject* s) { a_ObjectFromFileExecute(s); };
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
}

void TtObjectProp::build_rows() {
    const std::string k = kind();
    const std::string lower = LowerCase(k);
    rows = common_rows();
    replace_captions(rows, 0, rows.size(), "muv_TitlesAdds", "   ");
    const std::size_t first = rows.size();
    std::vector<object_row> own;
    const char* key = nullptr;
    if (jest_obiekt2(k, "osadnikopodobne")) {
        own = tank_rows();
        key = "muv_TitlesTanks";
    } else if (lower == "sump") {
        own = sump_rows();
        key = "muv_TitlesSumps";
    } else if (k == "pipe") {
        own = series_rows();
        key = "muv_TitlesPipeSystem";
    } else {
        own = variable_rows(lower);
        if (k == "nawiertka") key = "muv_TitlesBranch";
        else if (k == "rurociąg"_cp || k == "trójnik"_cp) key = "muv_TitlesPipe";
        else if (k == "pion") key = "muv_TitlesStack";
        else if (k == "rów"_cp) key = "muv_TitlesTrench";
        else if (k == "hydrant nadz." || k == "hydrant podz.") key = "muv_Hydrant";
        else if (k == "grupa") key = "muv_FittingsGroup";
        else if (lower == "zbiornikw") key = "muv_TitlesReservoir";
    }
    rows.insert(rows.end(), own.begin(), own.end());
    if (jest_obiekt2(k, "budynkopodobne")) {
        replace_captions(rows, first, 12, "muv_TitlesBuilding");
        if (rows.size() == first + 13) replace_captions(rows, first + 12, 1, "muv_TitlesGutter");
        if (rows.size() == first + 14) replace_captions(rows, first + 12, 2, "muv_TitlesWaterMeterSet");
    } else if (key) {
        replace_captions(rows, first, own.size(), key);
    }
}

void TtObjectProp::take_project_object() {
    projekt& p = model().project;
    model_state& m = model();
    const int index = l_ObjectKind->Tag;
    const std::string k = kind();
    if (context.from(object_opener::pipe_series)) {
        if (index >= 0 && static_cast<std::size_t>(index) < p.pipe_series.size()) {
            p.series_copy = p.pipe_series[static_cast<std::size_t>(index)];
            p.main_copy = p.series_copy.main;
            p.adds_copy = p.series_copy.adds;
        }
        return;
    }
    if (index < 0 || m.current_profile >= m.profiles.size()) return;
    const int node = current_node_index();
    const std::string object = node >= 0 ? m.profiles[m.current_profile].nodes[static_cast<std::size_t>(node)].obiekt
                                         : std::string();
    const bool from_list = context.from(object_opener::sump_list);
    if (!from_list && jest_obiekt2(k, "osadnikopodobne")) {
        auto& tanks = m.profiles[m.current_profile].tanks;
        if (static_cast<std::size_t>(index) >= tanks.size()) return;
        p.tank_copy = tanks[static_cast<std::size_t>(index)];
        p.main_copy = p.tank_copy.main;
        p.adds_copy = p.tank_copy.adds;
        p.adds_copy.type = object;
    } else if (from_list || LowerCase(k) == "sump") {
        if (!from_list && node >= 0) odswiez_studzienke(m.current_profile, node, index, true);
        if (static_cast<std::size_t>(index) >= p.sumps.size()) return;
        p.sump_copy = p.sumps[static_cast<std::size_t>(index)];
        p.main_copy = p.sump_copy.main;
        p.adds_copy = p.sump_copy.adds;
        p.adds_copy.type = from_list ? k : object;
    }
}

void TtObjectProp::FormShow(TObject*) {
    TStringAlignGrid& g = *sag_ObjectProps;
    a_ObjectFromFile->SetEnabled(!context.from(object_opener::browser_preview) &&
                                 !context.from(object_opener::browser_choice));
    build_rows();
    if (Form1) {
        TFont font = g.Font();
        font.SetSize(Form1->sg1->Font().Size());
        g.SetFont(font);
        g.SetDefaultRowHeight(Form1->sg1->DefaultRowHeight());
    }
    g.SetRowCount(static_cast<int>(rows.size()) + 1);
    g.reset_all_properties();
    g.reset_cell_alignments();
    g.reset_cells_editable();
    g.reset_cell_fonts();
    g.reset_all_cell_colours();
    g.cell_font(1, 1).Style = TFontStyles{fsBold};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        g.SetCell(0, r, rows[i].caption);
        g.SetCell(1, r, "");
        if (rows[i].letter == 'b') {
            TFont& f = g.cell_font(1, r);
            f.Name = "Wingdings";
            f.SetSize(12);
            g.set_cell_alignment(1, r, alCenter);
            g.set_cell_editable(1, r, false);
        } else if (rows[i].letter == 'k') {
            g.set_cell_editable(1, r, false);
        }
    }
    if (Tag == 1) {
        take_project_object();
        odswiez_dane_obiektu(current_node_index(), {});
    } else {
        odswiez_dane_obiektu(0, library_file);
    }
    g.set_cell_editable(1, 1, false);
    if (is_vars(kind()))
        for (int r = 4; r <= 8 && r < g.RowCount(); ++r) {
            g.SetCell(1, r, "");
            g.set_cell_colour(1, r, grey);
            g.set_cell_editable(1, r, false);
        }
    hide_list();
    sb_ObjectParameters->SetVisible(false);
    if (g.RowCount() > 2) g.FocusCell(1, 2, true);
}

void TtObjectProp::odswiez_dane_obiektu_adds(const mat_adds& adds) {
    TStringAlignGrid& g = *sag_ObjectProps;
    if (g.RowCount() < 9) return;
    g.SetCell(1, 1, obiekt2nazwa(adds.type, false));
    g.SetCell(1, 3, adds.description);
    g.SetCell(1, 4, adds.producer);
    g.SetCell(1, 5, adds.index);
    g.SetCell(1, 6, adds.material);
    g.SetCell(1, 7, adds.date);
    g.SetCell(1, 8, msg("msg_ClickToChoose", "Kliknij, aby wybrać..."_cp));
    g.set_cell_colour(1, 8, adds.color);
}

void TtObjectProp::odswiez_dane_obiektu(int node, const std::string& file) {
    TStringAlignGrid& g = *sag_ObjectProps;
    projekt& p = model().project;
    model_state& m = model();
    const std::string k = kind();
    tb_Save->SetEnabled(!library_file.empty() && context.from(object_opener::browser_preview));
    const bool has_nodes = m.current_profile < m.profiles.size() && !m.profiles[m.current_profile].nodes.empty();
    if (jest_obiekt2(k, "osadnikopodobne")) {
        if (!file.empty()) czytaj_dane_osadnik(file, p.tank_copy);
    } else if (LowerCase(k) == "sump") {
        if (!file.empty()) czytaj_dane_studzienka(file, p.sump_copy);
    } else if (k == "pipe") {
        if (!file.empty()) czytaj_dane_typosz(file, p.series_copy);
    } else if (is_vars(k) && (has_nodes || !file.empty())) {
        std::string text;
        const wezel* w = nullptr;
        if (has_nodes) {
            const auto& nodes = m.profiles[m.current_profile].nodes;
            const std::size_t at = static_cast<std::size_t>(std::clamp(node, 0, static_cast<int>(nodes.size()) - 1));
            w = &nodes[at];
        }
        if (!file.empty()) {
            czytaj_dane_vars(file, text);
            if (after_library_read) after_library_read(text);
        } else {
            czysc_Mat_adds(p.adds_copy);
            p.main_copy.name.clear();
            if (w) {
                p.adds_copy.type = w->obiekt;
                text = w->var.str() + w->var2.str();
            }
        }
        std::vector<std::string> values = split_object_variables(text);
        const std::size_t count = rows.size() > 8 ? rows.size() - 8 : 0;
        const bool side1 = w && !w->var.empty();
        while (values.size() < count) {
            if (side1) values.push_back("");
            else values.insert(values.begin(), "");
        }
        for (std::size_t i = 0; i < count; ++i) {
            const int r = static_cast<int>(i) + 9;
            const std::string& v = values[i];
            switch (rows[i + 8].letter) {
                case 'b': g.SetCell(1, r, v == "1" ? box_ticked : box_unticked); break;
                case 'f': g.SetCell(1, r, v.empty() ? "auto" : fix_decimal_separator(v)); break;
                default: g.SetCell(1, r, v.empty() ? "auto" : v); break;
            }
        }
    }
    if (!is_vars(k) && !file.empty() && after_library_read) {
        std::string no_variables;
        after_library_read(no_variables);
    }
    if (!is_vars(k))
        for (std::size_t i = 8; i < rows.size(); ++i)
            if (rows[i].show) g.SetCell(1, static_cast<int>(i) + 1, rows[i].show());
    if (g.RowCount() > 2) g.SetCell(1, 2, p.main_copy.name);
    odswiez_dane_obiektu_adds(p.adds_copy);
}

// --- typing and editing -----------------------------------------------------------

void TtObjectProp::sag_ObjectPropsKeyPress(TObject*, char& key) {
    TStringAlignGrid& g = *sag_ObjectProps;
    const int row = g.Row();
    if (key == '|') {
        key = 0;
        return;
    }
    if (lb_listy->Visible()) hide_list();
    if (row < 1 || row > static_cast<int>(rows.size()) || rows[static_cast<std::size_t>(row - 1)].letter == 's') return;
    if (key == ',' || key == '.') key = decimal_separator;
    const bool passes = key == VK_BACK || key == VK_RETURN || key == '-' || key == '/' || (key >= '0' && key <= '9') ||
                        key == 'm' || key == decimal_separator;
    if (!passes) {
        key = 0;
        return;
    }
    const std::string text = g.EditorMode() ? g.EditorText() : g.Cells(1, row);
    const std::size_t slash = text.find('/');
    if (key == '/' && slash != std::string::npos) key = 0;
    if (key == decimal_separator) {
        // One separator in each half of a two-sided value.
        const std::string half = slash == std::string::npos ? text : text.substr(slash + 1);
        if (half.find(decimal_separator) != std::string::npos) key = 0;
    }
}

void TtObjectProp::sag_ObjectPropsBeforeEdit(TObject*, int col, int row) {
    TStringAlignGrid& g = *sag_ObjectProps;
    const std::string text = AnsiLowerCase(g.Cells(col, row));
    // "auto", also followed by what a placed sump computed.
    if (text == "auto" || text.starts_with(AnsiLowerCase(pick_text("muv_auto")) + ":")) g.SetCell(col, row, "0");
    else if (text == "brak") g.SetCell(col, row, "-1");
    else if (row >= 1 && row <= static_cast<int>(rows.size()) && LowerCase(kind()) == "sump" &&
             rows[static_cast<std::size_t>(row - 1)].letter == 'c')
        for (const auto& [letter, key] : sump_kinds)
            if (text == AnsiLowerCase(pick_text(key))) g.SetCell(col, row, std::string(1, letter));
}

void TtObjectProp::sag_ObjectPropsAfterEdit(TObject*, int col, int row) {
    TStringAlignGrid& g = *sag_ObjectProps;
    if (col != 1 || row < 1 || row > static_cast<int>(rows.size())) return;
    const object_row& r = rows[static_cast<std::size_t>(row - 1)];
    const std::string text = g.Cells(1, row);
    if (is_vars(kind())) {
        if (row >= 2 && row <= 7 && r.store) r.store(text);
        if (row > 8 && text.empty()) g.SetCell(1, row, "auto");
        return;
    }
    if (r.store) r.store(text);
    show_sump_results();
    odswiez_dane_obiektu(current_node_index(), {});
}

void TtObjectProp::show_sump_results(int typed_row) {
    TStringAlignGrid& g = *sag_ObjectProps;
    projekt& p = model().project;
    // Only a sump the recomputation has placed has values to follow.
    if (Tag != 1 || LowerCase(kind()) != "sump" || context.from(object_opener::pipe_series) ||
        p.sump_copy.bottom == bottom_not_computed)
        return;
    const mat_studzienka kept = p.sump_copy;
    if (typed_row > static_cast<int>(rows.size())) return;
    if (typed_row > 0) {
        const object_row& r = rows[static_cast<std::size_t>(typed_row - 1)];
        if (!r.try_store || !r.try_store(g.EditorText())) return;
    }
    const int node = context.from(object_opener::sump_list) ? -1 : current_node_index();
    if (sump_results_at(p.sump_copy, model().current_profile, node) && typed_row > 0)
        for (std::size_t i = 8; i < rows.size(); ++i)
            if (rows[i].show && static_cast<int>(i) + 1 != typed_row)
                g.SetCell(1, static_cast<int>(i) + 1, rows[i].show());
    if (typed_row > 0) p.sump_copy = kept;
}

// --- boxes, colour, pick lists and the "..." button --------------------------------

void TtObjectProp::ChangeBool() {
    TStringAlignGrid& g = *sag_ObjectProps;
    const int row = g.Row();
    g.SetCell(1, row, g.Cells(1, row) == box_ticked ? box_unticked : box_ticked);
    sag_ObjectPropsAfterEdit(sag_ObjectProps, 1, row);
}

void TtObjectProp::choose_color() {
    projekt& p = model().project;
    ColorDialog1->Color = p.adds_copy.color;
    if (!ColorDialog1->Execute()) return;
    p.adds_copy.color = ColorDialog1->Color;
    p.adds_copy.cad_color = tcolor2cadcolor(p.adds_copy.color);
    sag_ObjectProps->set_cell_colour(1, 8, p.adds_copy.color);
}

void TtObjectProp::sag_ObjectPropsMouseUp(TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button != TMouseButton::mbLeft) return;
    TStringAlignGrid& g = *sag_ObjectProps;
    int col = -1, row = -1;
    g.MouseToCell(x, y, col, row);
    if (row < 1 || row > static_cast<int>(rows.size()) || g.cell_colour(1, row) == grey) return;
    if (g.Row() != row) g.FocusCell(1, row, true);
    const object_row& r = rows[static_cast<std::size_t>(row - 1)];
    if (r.letter == 'b') ChangeBool();
    else if (r.letter == 'k') choose_color();
    else if (col == 1 && !r.extra.empty() && !r.extra.starts_with("butt") && g.cell_editable(1, row)) {
        // A click on the value of a row with a pick list opens the list at
        // once, over the value the cell holds.
        if (!g.editing()) g.ShowEditor();
        show_list(true);
    }
}

void TtObjectProp::hide_list() { lb_listy->SetVisible(false); }

void TtObjectProp::show_list(bool at_once) {
    TStringAlignGrid& g = *sag_ObjectProps;
    const int row = g.Row();
    if (row < 1 || row > static_cast<int>(rows.size())) return;
    const std::string& extra = rows[static_cast<std::size_t>(row - 1)].extra;
    if (extra.empty() || extra.starts_with("butt") || lb_listy->Visible()) return;
    // Offered as the edit begins, and again when the cell is emptied; not
    // over a value being typed, nor where the arrow keys carry the edit.
    if (!g.editing() || (!g.EditorText().empty() && (!at_once || g.EditorModified()))) return;
    TListBox& lb = *lb_listy;
    lb.Clear();
    list_keys = split_items(extra, '|');
    for (const std::string& key : list_keys) lb.Items().Add(pick_text(key));
    const int item = lb.ItemHeight > 0 ? lb.ItemHeight : 16;
    const int height = lb.Items().Count() * (item + 1) + 2;
    const TRect cell = g.CellRect(1, row);
    const int top = g.Top() + cell.Bottom + 1 + height <= g.Top() + g.Height() ? g.Top() + cell.Bottom + 1
                                                                               : g.Top() + cell.Top - 1 - height;
    lb.SetBounds(g.Left() + cell.Left, top, cell.Right - cell.Left, height);
    // The cell's own value chosen; a value of no line (a count typed)
    // chooses none, so that Enter keeps it; an empty cell the first line.
    lb.SetItemIndex(g.EditorText().empty() ? 0 : line_of_value(list_keys, g.EditorText()));
    lb.SetVisible(true);
    lb.BringToFront();
}

void TtObjectProp::choose_from_list() {
    TStringAlignGrid& g = *sag_ObjectProps;
    const int index = lb_listy->ItemIndex();
    const int row = g.Row();
    hide_list();
    if (index < 0 || static_cast<std::size_t>(index) >= list_keys.size()) return;
    const std::string key = list_keys[static_cast<std::size_t>(index)];
    if (g.editing()) g.end_edit(true);
    projekt& p = model().project;
    if (key == "muv_none") g.SetCell(1, row, "-1");
    else if (key == "muv_auto") g.SetCell(1, row, "0");
    for (const auto& [letter, k] : sump_kinds)
        if (key == k) p.sump_copy.kind = letter;
    if (kind() == "pipe" && key.size() > 4) p.series_copy.medium = std::string(1, key[4]);
    sag_ObjectPropsAfterEdit(sag_ObjectProps, 1, row);
    if (g.CanFocus()) g.SetFocus();
}

void TtObjectProp::lb_listyDblClick(TObject*) { choose_from_list(); }

void TtObjectProp::lb_listyMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button != TMouseButton::mbLeft) return;
    // The list leaves the focus in the cell's editor, so a press is all
    // that reaches it: the line under the mouse is taken at once, or OK
    // would keep the value the cell had.
    const int at = lb_listy->ItemAtPos(x, y);
    if (at < 0) return;
    lb_listy->SetItemIndex(at);
    choose_from_list();
}

void TtObjectProp::lb_listyKeyDown(TObject*, Word& key, TShiftState) {
    if (key == VK_RETURN) {
        choose_from_list();
        key = 0;
    } else if (key == VK_ESCAPE) {
        hide_list();
        if (sag_ObjectProps->CanFocus()) sag_ObjectProps->SetFocus();
        key = 0;
    }
}

void TtObjectProp::show_button(int row) {
    const bool button = row >= 1 && row <= static_cast<int>(rows.size()) &&
                        parameter_buttons.contains(rows[static_cast<std::size_t>(row - 1)].extra);
    if (!button) {
        sb_ObjectParameters->SetVisible(false);
        return;
    }
    const TRect cell = sag_ObjectProps->CellRect(1, row);
    const int h = cell.Bottom - cell.Top;
    sb_ObjectParameters->SetBounds(cell.Left + 1, cell.Top, h, h);
    sb_ObjectParameters->SetVisible(true);
}

void TtObjectProp::sb_ObjectParametersClick(TObject*) {
    const int row = sag_ObjectProps->Row();
    if (row < 1 || row > static_cast<int>(rows.size())) return;
    const auto found = parameter_buttons.find(rows[static_cast<std::size_t>(row - 1)].extra);
    if (found == parameter_buttons.end()) return;
    found->second();
    // The working copies the window changed are shown again; a kind that
    // keeps its values in the node has them in the table only (the node
    // takes them at OK), so they stay as they are.
    if (!is_vars(kind())) odswiez_dane_obiektu(current_node_index(), {});
}

void TtObjectProp::sag_ObjectPropsSelectCell(TObject*, int, int row, bool&) {
    hide_list();
    show_button(row);
}

void TtObjectProp::sag_ObjectPropsClick(TObject*) {
    if (sag_ObjectProps->editing()) show_list();
}

void TtObjectProp::sag_ObjectPropsKeyUp(TObject*, Word& key, TShiftState) {
    // The release of the Esc that hid the list does not bring it back; the
    // keys that begin an edit offer it at once.
    if (sag_ObjectProps->editing() && key != VK_ESCAPE) show_list(key == VK_F2 || key == VK_RETURN);
    // The computed values follow the number as it is typed, and go back to
    // the working copy's when the typing is abandoned.
    if (sag_ObjectProps->editing()) show_sump_results(sag_ObjectProps->Row());
    else if (key == VK_ESCAPE && LowerCase(kind()) == "sump") odswiez_dane_obiektu(current_node_index(), {});
}

void TtObjectProp::sag_ObjectPropsKeyDown(TObject*, Word& key, TShiftState shift) {
    TStringAlignGrid& g = *sag_ObjectProps;
    const int row = g.Row();
    const bool valid = row >= 1 && row <= static_cast<int>(rows.size());
    if (lb_listy->Visible() && g.editing()) {
        TListBox& lb = *lb_listy;
        switch (key) {
            case VK_RETURN:
                // No line chosen (the cell holds a value of its own): the
                // list goes and Enter ends the edit as it would.
                if (lb.ItemIndex() < 0) {
                    hide_list();
                    return;
                }
                choose_from_list();
                break;
            case VK_ESCAPE: hide_list(); break;
            case VK_UP: lb.SetItemIndex(std::max(0, lb.ItemIndex() - 1)); break;
            case VK_DOWN: lb.SetItemIndex(std::min(lb.Items().Count() - 1, lb.ItemIndex() + 1)); break;
            case VK_LEFT:
            case VK_RIGHT:
            case VK_DELETE: return;
            default:
                // Any other key types over the value the list was offered
                // with: the list goes, the key goes to the cell.
                if (shift == 0 || shift == ssShift) {
                    hide_list();
                    return;
                }
                break;
        }
        key = 0;
        return;
    }
    if (!valid) return;
    const object_row& r = rows[static_cast<std::size_t>(row - 1)];
    if ((key == VK_RETURN || key == VK_F3) && shift == 0 && parameter_buttons.contains(r.extra)) {
        sb_ObjectParametersClick(sag_ObjectProps);
        key = 0;
    } else if (key == VK_DELETE && !g.editing() && (r.letter == 'd' || r.letter == 'f') && g.cell_editable(1, row)) {
        g.SetCell(1, row, "");
        sag_ObjectPropsAfterEdit(sag_ObjectProps, 1, row);
        key = 0;
    } else if (key == VK_SPACE && !g.editing() && g.cell_colour(1, row) != grey) {
        if (r.letter == 'b') {
            ChangeBool();
            key = 0;
        } else if (r.letter == 'k') {
            choose_color();
            key = 0;
        }
    }
}

void TtObjectProp::FormKeyDown(TObject*, Word& key, TShiftState shift) {
    // Esc over the pick list hides the list only; the edit goes on.
    if (key == VK_ESCAPE && lb_listy->Visible()) {
        hide_list();
        key = 0;
        return;
    }
    if (key == VK_RETURN && (shift & ssCtrl)) {
        key = 0;
        if (sag_ObjectProps->editing()) sag_ObjectProps->end_edit(false);
        b_OK->Click();
    }
}

void TtObjectProp::sag_ObjectPropsDrawCell(TObject*, int col, int row, TRect rect, TGridDrawState) {
    // A grey line over the first row of the kind's own values.
    if (col != 1 || row != 9) return;
    TCanvas* c = sag_ObjectProps->Canvas();
    if (!c) return;
    c->Pen.Color = TColor(0x808080);
    c->Pen.Width = 2;
    c->MoveTo(rect.Left - 2, rect.Top - 2);
    c->LineTo(rect.Right + 1, rect.Top - 2);
}

void TtObjectProp::FormClose(TObject*, TCloseAction&) {
    if (sag_ObjectProps->editing()) sag_ObjectProps->end_edit(false);
    hide_list();
    sb_ObjectParameters->SetVisible(false);
}

// --- saving, the library, help -----------------------------------------------------

void TtObjectProp::take_variable_values() {
    if (!is_vars(kind())) return;
    variable_values.clear();
    for (std::size_t i = 8; i < rows.size(); ++i) {
        const std::string& text = sag_ObjectProps->Cells(1, static_cast<int>(i) + 1);
        if (rows[i].letter == 'b') variable_values.push_back(text == box_ticked ? "1" : "");
        else variable_values.push_back(AnsiLowerCase(text) == "auto" ? std::string() : text);
    }
}

bool TtObjectProp::save_to(const std::string& file) {
    if (sag_ObjectProps->editing()) sag_ObjectProps->end_edit(false);
    if (sag_ObjectProps->CanFocus()) sag_ObjectProps->SetFocus();
    take_variable_values();
    try {
        SaveObject(file);
    } catch (const Exception& e) {
        MessageBox(e.Message(), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void TtObjectProp::tb_SaveClick(TObject*) {
    if (library_file.empty() || !save_to(library_file)) return;
    if (on_library_saved) on_library_saved();
}

void TtObjectProp::tb_SaveAsClick(TObject*) {
    SD_Object->DefaultExt = "hlo";
    SD_Object->Filter = lang_text("dialogs", "d_ObjectFilter", "Halvoren - obiekt (*.hlo)|*.hlo");
    SD_Object->Title = lang_text("dialogs", "d_ObjectSave", "Zapisz obiekt");
    SD_Object->InitialDir = folders().config_folder + "objects";
    SD_Object->Options = SD_Object->Options | ofOverwritePrompt;
    if (!SD_Object->Execute()) return;
    if (save_to(SD_Object->FileName)) MessageBox(msg("msg_ObjectSaveSuccess", "Obiekt zapisany pomyślnie."_cp), MB_OK);
}

void TtObjectProp::a_ObjectFromFileExecute(TObject*) {
    object_context ctx;
    ctx.opener = object_opener::editor_file;
    ctx.kind = kind();
    ctx.outer = context.opener;
    if (tObjects->show_for(ctx) == mrOk) odswiez_dane_obiektu(current_node_index(), {});
}

void TtObjectProp::BitBtn1Click(TObject*) {
    const std::string k = kind();
    const bool english = settings().language == "english";
    std::string page;
    if (jest_obiekt2(k, "osadnikopodobne")) page = english ? "objects_tanks.htm" : "obiekty_osadniki.htm";
    else if (LowerCase(k) == "sump") page = english ? "objects_manholes.htm" : "obiekty_studzienki.htm";
    else if (k == "pipe") page = english ? "pipe_system.htm" : "typoszereg.htm";
    else page = english ? "data_table_formats.htm" : "dane_do_tabeli.htm";
    const std::string path = folders().program_folder + "help/" + settings().language + "/" + page;
    if (FileExists(path) && services().open_file(path) == open_result::opened) return;
    view().open_user_guide();
}
