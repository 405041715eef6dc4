// Object files: the key tables of each kind and their readers and writers.
#include "editors/object_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "drawing/sheet_painter.h"
#include "files/language.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/pairs.h"
#include "model/sumps.h"
#include "model/utils.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/sysutils.h"
#include "platform/types.h"

namespace {

// Every entry of a series list is followed by this mark, so a list of two entries is "a¤b¤".
// Splitting drops the empty piece after the last mark.
constexpr char list_mark = '\xA4';  // "¤", ends every entry of a series list

// --- whole-number keys -------------------------------------------------------

// A whole-number key of record R: its default and the range of its field.
template <class R>
struct whole_key {
    // key is the key name (after any prefix). def is used when the key is absent or its text is
    // not a number. lo..hi is the clamp range. get widens the field to int64_t and set narrows it
    // back.
    const char* key;
    int64_t def;
    int64_t lo;
    int64_t hi;
    int64_t (*get)(const R&);
    void (*set)(R&, int64_t);
};

// member_of splits a pointer to member F into its record type R and field type T for whole().
template <auto F>
struct member_of;
template <class R, class T, T R::*F>
struct member_of<F> {
    using record = R;
    using type = T;
};

// The key of field F, clamped to the field's width on reading.
template <auto F>
constexpr whole_key<typename member_of<F>::record> whole(const char* key, int64_t def = 0) {
    using R = typename member_of<F>::record;
    using T = typename member_of<F>::type;
    // The range is the field type's own. A uint16_t field gets 0..65535, so "70000" reads as
    // 65535, and set never narrows a value that does not fit.
    return {key,
            def,
            std::numeric_limits<T>::min(),
            std::numeric_limits<T>::max(),
            [](const R& r) { return static_cast<int64_t>(r.*F); },
            [](R& r, int64_t v) { r.*F = static_cast<T>(v); }};
}

// A whole number in decimal or hexadecimal ("0x", "$"), clamped to
// [lo, hi]; a decimal number too long for 64 bits clamps by its sign; any
// other text gives the default.
int64_t read_whole(const IniFile& ini, const std::string& key, int64_t def, int64_t lo, int64_t hi) {
    // An absent key gives the default. A present key is read as text and trimmed, so " 12 " reads
    // as 12.
    if (!ini.ValueExists(object_section, key)) return def;
    const std::string text = Trim(ini.ReadString(object_section, key, ""));
    int64_t v = 0;
    // Text that does not convert but is all decimal digits after an optional sign has overflowed.
    // "99999999999999999999" gives hi and "-99999999999999999999" gives lo. Text such as "12a", ""
    // or "+" gives def.
    if (!TryStrToInt64(text, v)) {
        const std::size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
        const bool digits = text.size() > sign && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(sign),
                                                              text.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits) return def;
        v = text[0] == '-' ? lo : hi;
    }
    // Even a number that converted is clamped, so "-5" for an unsigned field reads as 0.
    return std::clamp(v, lo, hi);
}

template <class R, std::size_t N>
void read_wholes(const IniFile& ini, const whole_key<R> (&keys)[N], R& r, const std::string& prefix = "") {
    // The prefix goes before each key: "cover1" with "_length" reads the key "cover1_length".
    for (const whole_key<R>& k : keys) k.set(r, read_whole(ini, prefix + k.key, k.def, k.lo, k.hi));
}

template <class R, std::size_t N>
void write_wholes(IniFile& ini, const whole_key<R> (&keys)[N], const R& r, const std::string& prefix = "") {
    // Every key is written as a decimal number, whatever form it was read in.
    for (const whole_key<R>& k : keys) ini.WriteString(object_section, prefix + k.key, IntToStr(k.get(r)));
}

// --- the key tables ----------------------------------------------------------

// A tank's sizes before its covers.
const whole_key<mat_osadnik> tank_sizes[] = {
    whole<&mat_osadnik::volume>("volume"),
    whole<&mat_osadnik::length>("length"),
    whole<&mat_osadnik::width>("width"),
    whole<&mat_osadnik::height>("height"),
    whole<&mat_osadnik::height_inlet_bottom>("height_inlet_bottom"),
    whole<&mat_osadnik::height_outlet_bottom>("height_outlet_bottom"),
    whole<&mat_osadnik::inlet_diameter>("inlet_diameter"),
};
// Each cover's keys, after "cover1" .. "cover3".
const whole_key<tank_cover> cover_keys[] = {
    whole<&tank_cover::length>("_length"),
    whole<&tank_cover::width>("_width"),
    whole<&tank_cover::distance_from_left>("_distance_from_left"),
    whole<&tank_cover::height>("_height"),
    whole<&tank_cover::extension_height>("_extension_height"),
    whole<&tank_cover::max_extension_count>("_max_extension_count"),
    whole<&tank_cover::filter_diameter>("_filter_diameter"),
    whole<&tank_cover::filter_top_to_pipe_bottom_distance>("_filter_top_to_pipe_bottom_distance"),
};
// The tank's keys are split into several tables because the reader and writer handle other keys
// between them. r_top comes before tank_bottom, and file_next comes between tank_bottom and
// tank_supports.
const whole_key<mat_osadnik> tank_bottom[] = {
    whole<&mat_osadnik::r_bottom>("r_bottom"),
};
// After "file_next".
const whole_key<mat_osadnik> tank_supports[] = {
    whole<&mat_osadnik::distance_to_next>("distance_to_next", 500),
    whole<&mat_osadnik::base1_distance_from_left>("base1_distance_from_left"),
    whole<&mat_osadnik::base1_width>("base1_width"),
    whole<&mat_osadnik::base1_height>("base1_height"),
    whole<&mat_osadnik::base2_distance_from_right>("base2_distance_from_right"),
    whole<&mat_osadnik::base2_width>("base2_width"),
    whole<&mat_osadnik::basement_width>("basement_width"),
    whole<&mat_osadnik::basement_length>("basement_length"),
    whole<&mat_osadnik::basement_height>("basement_height"),
    whole<&mat_osadnik::thickness>("thickness"),
    whole<&mat_osadnik::partition1_left>("partition1_left"),
    whole<&mat_osadnik::partition2_left>("partition2_left"),
    whole<&mat_osadnik::partition1_height>("partition1_height"),
    whole<&mat_osadnik::partition2_height>("partition2_height"),
};

// A sump's sizes before its kind letter.
const whole_key<mat_studzienka> sump_sizes[] = {
    whole<&mat_studzienka::height_all>("height_all"),
    whole<&mat_studzienka::height_bottom2inlet>("height_bottom2inlet"),
    whole<&mat_studzienka::height_ordinate>("height_ordinate"),
    whole<&mat_studzienka::diameter>("diameter", 200),
    whole<&mat_studzienka::cover_diameter>("cover_diameter"),
    whole<&mat_studzienka::extension_height>("extension_height"),
    whole<&mat_studzienka::max_extension_count>("max_extension_count"),
    whole<&mat_studzienka::cover_height>("cover_height"),
    whole<&mat_studzienka::cone_height>("cone_height"),
    whole<&mat_studzienka::cover_distance_from_border>("cover_distance_from_border"),
    whole<&mat_studzienka::height_above_terrain>("height_above_terrain"),
};
// The sump's tables are split the same way: kind comes before the thickness, and bottom_thickness
// and the flags follow it. sump_drop comes next, then fittings, then sump_filter last.
const whole_key<mat_studzienka> sump_thickness[] = {
    whole<&mat_studzienka::thickness>("thickness"),
};
// A flag key is read with ReadBool, defaulting to false, and written with WriteBool.
struct flag_key {
    const char* key;
    bool mat_studzienka::*field;
};
const flag_key sump_flags[] = {
    {"anchor2ground", &mat_studzienka::anchor2ground},
    {"without_bottom", &mat_studzienka::without_bottom},
    {"drop", &mat_studzienka::drop},
};
const whole_key<mat_studzienka> sump_drop[] = {
    whole<&mat_studzienka::drop_corr_y>("drop_corr_y"),
    whole<&mat_studzienka::drop_diameter>("drop_diameter"),
};
const whole_key<mat_studzienka> sump_filter[] = {
    whole<&mat_studzienka::filter_diameter>("filter_diameter"),
    whole<&mat_studzienka::filter_top_to_pipe_bottom_distance>("filter_top_to_pipe_bottom_distance"),
};

// The four size lists of a series, in the order they are written.
struct list_key {
    // A series list is stored as one value with each entry ended by list_mark.
    const char* key;
    std::vector<std::string> mat_rura_typosz::*list;
};
const list_key series_lists[] = {
    {"diameter", &mat_rura_typosz::diameter},
    {"thickness", &mat_rura_typosz::thickness},
    {"indexes", &mat_rura_typosz::indexes},
    {"length", &mat_rura_typosz::length},
};
// A series text is read as it stands, defaulting to empty, and written through write_text.
struct text_key {
    const char* key;
    std::string mat_rura_typosz::*text;
};
const text_key series_texts[] = {
    {"class", &mat_rura_typosz::pipe_class},
    {"sdr", &mat_rura_typosz::sdr},
    {"sn", &mat_rura_typosz::sn},
    {"pn", &mat_rura_typosz::pn},
    {"mop", &mat_rura_typosz::mop},
    {"roughness", &mat_rura_typosz::roughness},
    {"medium", &mat_rura_typosz::medium},
};

// Letters: 'f' is a number, 's' a text, 'b' a flag. The table's order is the order of the values
// read_object_variables returns and write_object_variables takes.
const std::vector<object_variable>& building_variables() {
    static const std::vector<object_variable> table = {
        {"basement_bottom_depth", 'f', "Zagłębienie spodu ławy [m]"_cp},
        {"floors_levels", 's', "Rzędna(e) stropu [m n.p.m.]"_cp},
        {"floor_length", 'f', "Długość stropu [m]"_cp},
        {"floor_thickness", 'f', "Grubość stropu [m]"_cp},
        {"wall_height", 'f', "Wysokość ściany kolankowej [m]"_cp},
        {"roof", 'b', "Dach"},
        {"roof_slope", 'f', "Kąt nachylenia dachu [°]"_cp},
        {"calc_basement_bottom_depth_from_0floor", 'b', "Zagłębienie spodu ławy licz do \"0\""_cp},
        {"wall_thickness", 'f', "Szerokość muru [m]"_cp},
        {"basement_thickness", 'f', "Szerokość ławy [m]"_cp},
        {"basement_height", 'f', "Wysokość ławy [m]"_cp},
        {"pipe_wall_angle", 'f', "Kąt pomiędzy rurą a ścianą [°]"_cp},
    };
    return table;
}

// One kind's variables; the kind is matched against the lowercased kind text.
struct kind_variables {
    const char* kind;
    std::vector<object_variable> variables;
};

// "rurociąg" and "trójnik" share the two network variables. "nawiertka" takes them and adds two of
// its own. Both hydrant kinds share one table.
const std::vector<kind_variables>& other_variables() {
    static const std::vector<object_variable> network = {
        {"network_diameter", 'f', "Średnica sieci [mm]"_cp},
        {"network_axis_ordinate", 'f', "Rzędna osi sieci [m n.p.m.]"_cp},
    };
    static const std::vector<object_variable> hydrant = {
        {"diameter", 'f', "Średnica hydrantu [mm]"_cp},
        {"on_branch", 'b', "Na odgałęzieniu"_cp},
    };
    static const std::vector<kind_variables> table = {
        {"rów"_cp,
         {{"bottom_ordinate", 'f', "Rzędna dna [m n.p.m.]"_cp},
          {"width_top", 'f', "Szerokość - góra [m]"_cp},
          {"width_bottom", 'f', "Szerokość dna [m]"_cp},
          {"bottom_hor_corr", 'f', "Przesunięcie poz. dna [m]"_cp},
          {"water_level", 'f', "Poziom lustra wody [m]"}}},
        {"nawiertka",
         {network[0], network[1], {"on_the_right", 'b', "Zasuwa z prawej strony"}, {"vertical_offset", 'f', "Y [m]"}}},
        {"rurociąg"_cp, network},
        {"trójnik"_cp, network},
        {"pion",
         {{"diameter", 'f', "Średnica [mm]"_cp},
          {"height", 'f', "Wysokość [m]"_cp},
          {"heigth_above_roof", 'f', "Wysokość ponad dach [m]"_cp},
          {"roof", 'b', "Dach"},
          {"vent_cowl", 'b', "Wywiewka"},
          {"bottom_2x45", 'b', "Podejście 2x45°"_cp},
          {"bottom_with_cleanout", 'b', "Podejście z rewizją"_cp}}},
        {"hydrant nadz.", hydrant},
        {"hydrant podz.", hydrant},
        // A reservoir's water level: the head the EPANET file gives it.
        {"zbiornikw", {{"water_level", 'f', "Poziom zwierciadła wody [m n.p.m.]"_cp}}},
    };
    return table;
}

// A value written so that reading it gives it back: one that the reader
// would trim or unquote goes between double quotes.
void write_text(IniFile& ini, const std::string& key, const std::string& value) {
    // A value that trimming and unquoting would change, such as one with a leading blank, is
    // written between double quotes so that reading gives back the same text.
    const bool kept = ini_unquote(ini_trim(value)) == value;
    ini.WriteString(object_section, key, kept ? value : "\"" + value + "\"");
}

// Writes the changes; when the system refuses, they are forgotten (the file
// stays as it was) and the error goes on.
void commit(IniFile& ini) {
    // UpdateFile writes the changes to the file. On any exception the pending changes are dropped
    // and the same exception is rethrown to the caller.
    try {
        ini.UpdateFile();
    } catch (...) {
        ini.DiscardChanges();
        throw;
    }
}

// Only these keys are written here; the reader's "hide" key is not among them. The colour goes
// through ColorToString and is not quoted.
void write_common(IniFile& ini, const mat_main& head, const mat_adds& adds) {
    write_text(ini, "type", adds.type);
    write_text(ini, "name", head.name);
    write_text(ini, "description", adds.description);
    write_text(ini, "producer", adds.producer);
    write_text(ini, "index", adds.index);
    ini.WriteString(object_section, "color", ColorToString(adds.color));
    write_text(ini, "material", adds.material);
    write_text(ini, "date", adds.date);
}

}  // namespace

// --- variables ---------------------------------------------------------------

std::vector<object_variable> object_variables(std::string_view kind) {
    // The kind is lowercased first. Building-like kinds get the shared building table plus extras
    // for some names. Other kinds are looked up exactly, and an unknown kind gives an empty list.
    const std::string k = LowerCase(kind);
    if (jest_obiekt2(k, "budynkopodobne")) {
        std::vector<object_variable> out = building_variables();
        // Extras are appended after the twelve building entries, so their value positions follow
        // those entries.
        if (k == "rynna") out.push_back({"diameter", 'f', "Średnica rynny [mm]"_cp});
        if (k == "zestaw wodomierzowy" || k == "wejscie do budynku") {
            out.push_back({"protect_pipe_diameter", 'f', "Średnica rury osłonowej [mm]"_cp});
            out.push_back({"horizontal_offset", 'f', "Przesunięcie poziome [m]"_cp});
        }
        return out;
    }
    for (const kind_variables& t : other_variables())
        if (k == t.kind) return t.variables;
    return {};
}

std::string object_variable_letters(std::string_view kind) {
    std::string out;
    // One letter per variable, in table order; "rów" gives "fffff".
    for (const object_variable& v : object_variables(kind)) out += v.letter;
    return out;
}

std::string join_object_variables(const std::vector<std::string>& values) {
    std::string out;
    // Every value is followed by a bar: {"1","2"} gives "1|2|", {"1",""} gives "1||", and no
    // values give "".
    for (const std::string& v : values) out += v + "|";
    return out;
}

std::vector<std::string> split_object_variables(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // A trailing bar leaves no empty last value, but inner empties stay: "1|2|" gives {"1","2"},
    // "1||" gives {"1",""} and "a|b" gives {"a","b"}. So joining then splitting gives the values
    // back when none holds a bar.
    while (start < text.size()) {
        std::size_t end = text.find('|', start);
        if (end == std::string_view::npos) end = text.size();
        out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// --- lists -------------------------------------------------------------------

std::vector<std::string> split_series_list(std::string_view text) {
    // This splits like split_object_variables, on list_mark: "a¤b¤" gives {"a","b"} and "" gives
    // no entries.
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(list_mark, start);
        if (end == std::string_view::npos) end = text.size();
        out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::string join_series_list(const std::vector<std::string>& entries) {
    std::string out;
    for (const std::string& e : entries) out += e + list_mark;
    return out;
}

// --- readers -----------------------------------------------------------------

namespace {

// The library the program ships speaks the language in use: a name,
// description or material that is still the text the program shipped (the
// Polish language file's text under the file's own key in
// [ObjectLibrary]) is shown as the language file in use gives it. A text
// the user changed, and any object the program did not ship, stays as the
// file has it; in Polish the texts are the file's, byte for byte.
void shipped_texts_in_language(const std::string& path, mat_main& head, mat_adds& adds) {
    // An empty path changes nothing. The stem is the lowercased file name without its extension,
    // so a file "Sump1.ini" looks up "sump1_name", "sump1_description" and "sump1_material".
    if (path.empty()) return;
    const std::string stem = LowerCase(ChangeFileExt(ExtractFileName(path), ""));
    const IniFile shipped(language_file_of("polski"));
    if (!shipped.SectionExists(object_library_section)) return;
    for (auto [field, text] : {std::pair{"_name", &head.name}, std::pair{"_description", &adds.description},
                               std::pair{"_material", &adds.material}}) {
        const std::string key = stem + field;
        // An empty text, or one that differs from the Polish file's text under that key, is kept
        // as the file has it.
        if (text->empty() || shipped.ReadString(object_library_section, key, "") != *text) continue;
        *text = lang_text(object_library_section, key, *text);
    }
}

}  // namespace

void read_object_common(const IniFile& ini, mat_main& head, mat_adds& adds) {
    head.name = ini.ReadString(object_section, "name", "");
    adds.type = ini.ReadString(object_section, "type", "");
    adds.description = ini.ReadString(object_section, "description", "");
    adds.producer = ini.ReadString(object_section, "producer", "");
    adds.index = ini.ReadString(object_section, "index", "");
    adds.hide = ini.ReadBool(object_section, "hide", false);
    // A colour that does not convert must not stop a listing of the library.
    TColor colour = clWhite;
    // An unreadable colour falls back to white, and the CAD colour below is derived from the same
    // value.
    if (!TryStringToColor(Trim(ini.ReadString(object_section, "color", "clWhite")), colour)) colour = clWhite;
    adds.color = colour;
    adds.cad_color = tcolor2cadcolor(colour);
    adds.material = ini.ReadString(object_section, "material", "");
    adds.date = ini.ReadString(object_section, "date", "");
    // This runs after every field is read, so it compares the texts as stored in the object file.
    shipped_texts_in_language(ini.FileName(), head, adds);
}

object_common read_object_common(const std::string& path) {
    const IniFile ini(path);
    object_common out;
    read_object_common(ini, out.main, out.adds);
    return out;
}

std::vector<std::string> read_object_variables(const std::string& path) {
    const IniFile ini(path);
    std::vector<std::string> out;
    // The file's own type picks the variables, giving one value per variable in table order. A
    // flag defaults to "0" and a number has its decimal separator normalised.
    for (const object_variable& v : object_variables(ini.ReadString(object_section, "type", ""))) {
        if (v.letter == 'b') out.push_back(ini.ReadString(object_section, v.key, "0"));
        else if (v.letter == 'f') out.push_back(fix_decimal_separator(ini.ReadString(object_section, v.key, "")));
        else out.push_back(ini.ReadString(object_section, v.key, ""));
    }
    return out;
}

mat_osadnik read_object_tank(const std::string& path) {
    const IniFile ini(path);
    mat_osadnik tank;
    read_object_common(ini, tank.main, tank.adds);
    read_wholes(ini, tank_sizes, tank);
    for (std::size_t i = 0; i < tank.covers.size(); ++i)
        read_wholes(ini, cover_keys, tank.covers[i], "cover" + IntToStr(static_cast<int>(i) + 1));
    // When r_top has no '/', the second side takes the first side's number. Each side is clamped
    // to the int32_t range and rounded, and a value that is not finite becomes 0.
    const std::string r_top = ini.ReadString(object_section, "r_top", "0");
    constexpr double r_limit = std::numeric_limits<int32_t>::max();
    // One number serves both sides (and is reported once when it is none).
    const double s1 = wyciag(r_top, "s1");
    const double s2 = r_top.find('/') == std::string::npos ? s1 : wyciag(r_top, "s2");
    for (const auto& [side, r] : {std::pair{0, s1}, std::pair{1, s2}})
        tank.r_top[static_cast<std::size_t>(side)] =
            std::isfinite(r) ? static_cast<int32_t>(Round(std::clamp(r, -r_limit, r_limit))) : 0;
    read_wholes(ini, tank_bottom, tank);
    const std::string next = ini.ReadString(object_section, "file_next", "");
    // file_next names a file beside this one, so it is joined to this file's folder; the writer
    // stores only the name back. An empty value stays empty.
    tank.file_next = next.empty() ? std::string() : path_join(ExtractFileDir(path), next);
    read_wholes(ini, tank_supports, tank);
    return tank;
}

// Copies the project-bound parts (connections, inlets, extra inlet, fittings lift, bottom, total
// height, drop size) from `sump` into `object`. All other fields of `object` stay as they were.
void keep_sump_project_part(mat_studzienka& object, const mat_studzienka& sump) {
    object.connections = sump.connections;
    object.inlet_nodes = sump.inlet_nodes;
    object.inlet_diameters = sump.inlet_diameters;
    object.inlet_angles = sump.inlet_angles;
    object.inlet_ordinates = sump.inlet_ordinates;
    object.extra_inlet = sump.extra_inlet;
    object.fittings_lift = sump.fittings_lift;
    object.bottom = sump.bottom;
    object.total_height = sump.total_height;
    object.drop_size = sump.drop_size;
}

mat_studzienka read_object_sump(const std::string& path) {
    const IniFile ini(path);
    mat_studzienka sump;
    read_object_common(ini, sump.main, sump.adds);
    read_wholes(ini, sump_sizes, sump);
    const std::string kind = ini.ReadString(object_section, "kind", "");
    // Only the first character of kind is kept, and an empty or absent kind gives '0'.
    sump.kind = kind.empty() ? '0' : kind[0];
    read_wholes(ini, sump_thickness, sump);
    // An absent bottom_thickness equals the thickness, so the thickness must be read just before
    // it. A present one is clamped to 0..65535.
    sump.bottom_thickness = ini.ValueExists(object_section, "bottom_thickness")
                                ? static_cast<uint16_t>(read_whole(ini, "bottom_thickness", 0, 0, UINT16_MAX))
                                : sump.thickness;
    for (const flag_key& f : sump_flags) sump.*f.field = ini.ReadBool(object_section, f.key, false);
    read_wholes(ini, sump_drop, sump);
    sump.fittings = ini.ReadString(object_section, "fittings", "");
    // The fittings count is derived from the fittings text read on the line before.
    sump.fittings_count = count_fittings(sump.fittings);
    read_wholes(ini, sump_filter, sump);
    return sump;
}

mat_rura_typosz read_object_series(const std::string& path) {
    const IniFile ini(path);
    mat_rura_typosz series;
    read_object_common(ini, series.main, series.adds);
    for (const list_key& l : series_lists) {
        // Each list is read with ReadStringLong and split on list_mark. The thickness entries also
        // get their decimal separator normalised.
        std::vector<std::string> entries = split_series_list(ini.ReadStringLong(object_section, l.key, ""));
        if (l.list == &mat_rura_typosz::thickness)
            for (std::string& e : entries) e = fix_decimal_separator(e);
        series.*l.list = std::move(entries);
    }
    for (const text_key& t : series_texts) series.*t.text = ini.ReadString(object_section, t.key, "");
    return series;
}

// --- writers -----------------------------------------------------------------

void write_object_common(const std::string& path, const mat_main& head, const mat_adds& adds) {
    // Only the common keys are written, and only through this IniFile.
    IniFile ini(path);
    write_common(ini, head, adds);
    commit(ini);
}

void write_object_tank(const std::string& path, const mat_osadnik& tank) {
    IniFile ini(path);
    write_common(ini, tank.main, tank.adds);
    write_wholes(ini, tank_sizes, tank);
    for (std::size_t i = 0; i < tank.covers.size(); ++i)
        write_wholes(ini, cover_keys, tank.covers[i], "cover" + IntToStr(static_cast<int>(i) + 1));
    ini.WriteString(object_section, "r_top", zlacz(0, tank.r_top[0], tank.r_top[1]));
    write_wholes(ini, tank_bottom, tank);
    // Only the file name of file_next is written, matching the reader, which joins it to the
    // file's folder.
    write_text(ini, "file_next", ExtractFileName(tank.file_next));
    write_wholes(ini, tank_supports, tank);
    commit(ini);
}

void write_object_sump(const std::string& path, const mat_studzienka& sump) {
    IniFile ini(path);
    write_common(ini, sump.main, sump.adds);
    write_wholes(ini, sump_sizes, sump);
    ini.WriteString(object_section, "kind", std::string(1, sump.kind));
    write_wholes(ini, sump_thickness, sump);
    // bottom_thickness is always written, so reading the file back never falls back to the
    // thickness.
    ini.WriteString(object_section, "bottom_thickness", IntToStr(sump.bottom_thickness));
    for (const flag_key& f : sump_flags) ini.WriteBool(object_section, f.key, sump.*f.field);
    write_wholes(ini, sump_drop, sump);
    write_text(ini, "fittings", sump.fittings);
    write_wholes(ini, sump_filter, sump);
    commit(ini);
}

void write_object_series(const std::string& path, const mat_rura_typosz& series) {
    IniFile ini(path);
    write_common(ini, series.main, series.adds);
    for (const list_key& l : series_lists) write_text(ini, l.key, join_series_list(series.*l.list));
    for (const text_key& t : series_texts) write_text(ini, t.key, series.*t.text);
    commit(ini);
}

void write_object_variables(const std::string& path, const mat_main& head, const mat_adds& adds,
                            const std::vector<std::string>& values) {
    IniFile ini(path);
    write_common(ini, head, adds);
    const std::vector<object_variable> variables = object_variables(adds.type);
    for (std::size_t i = 0; i < variables.size(); ++i)
        write_text(ini, variables[i].key, i < values.size() ? values[i] : std::string());
    commit(ini);
}
