// The quantities from the user guide and the saved file (see the header).
// Each rule below quotes or follows the guide's words; where the guide is
// silent the choice is said beside it and listed in `result::unruled`.
#include "support/guide_quantities.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>
#include <sstream>
#include <utility>

namespace guide_quantities {

namespace {

constexpr double pi = std::numbers::pi;
constexpr char item_separator = '\xA4';  // "¤", which ends every cell of a node column
constexpr char list_separator = '\x1E';

// ---------------------------------------------------------------------------
// Reading: an ini-like text of Windows-1250 lines.

using section = std::map<std::string, std::string>;
using ini_text = std::map<std::string, section>;

ini_text read_ini(const std::string& path) {
    ini_text out;
    std::ifstream in(path, std::ios::binary);
    std::string line, current;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            current = line.substr(1, line.size() - 2);
            out[current];
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        out[current].emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    return out;
}

std::string value_of(const ini_text& ini, const std::string& s, const std::string& key,
                     const std::string& fallback = "") {
    const auto sec = ini.find(s);
    if (sec == ini.end()) return fallback;
    const auto it = sec->second.find(key);
    return it == sec->second.end() ? fallback : it->second;
}

bool has_key(const ini_text& ini, const std::string& s, const std::string& key) {
    const auto sec = ini.find(s);
    return sec != ini.end() && sec->second.count(key);
}

// A number written with either decimal separator; 0 for an empty text.
double number(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    return std::strtod(text.c_str(), nullptr);
}

std::vector<std::string> split(const std::string& text, char by, bool drop_last_empty = true) {
    std::vector<std::string> out;
    std::string piece;
    for (const char c : text) {
        if (c == by) {
            out.push_back(piece);
            piece.clear();
        } else piece += c;
    }
    if (!piece.empty() || !drop_last_empty) out.push_back(piece);
    return out;
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// A value of two sides: the inflow (the end of the section before the node,
// the file's first number) and the outflow (the start of the section after
// it); one number stands for both. For a width: the top and the bottom;
// for a diameter: the pipe and the pipe around it.
struct two {
    double in = 0, out = 0;
};

two pair_of(const std::string& text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return {number(text), number(text)};
    return {number(text.substr(0, slash)), number(text.substr(slash + 1))};
}

// A number as `%g` writes it.
std::string general(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    return buffer;
}

// A length in the words that say how a line is formed.
std::string metres(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

// ---------------------------------------------------------------------------
// The project as the file holds it.

struct node {
    std::string name, object, kind, comment, material;
    two terrain, design, level, depth, width, diameter;
    double length = 0, slope = 0, chainage = 0, angle = 0;
    int id = 0, series = -1;
    std::string vars, vars2;  // the object's variables of its two sides, "|" between
    bool outlet = false;      // a tank's outlet that carries the tank's name and object
};

struct casing {
    int node = 0;
    double distance = 0, diameter = 0, length = 0;
    std::string material, kind;
};

struct ordinate {
    int node = 0;
    double distance = 0, level = 0;
};

// A cover of a tank, in millimetres: its width (a round cover's diameter),
// its length (0 for a round cover), its distance from the inlet wall, its
// neck and the height of one extension ring, and the greatest number of
// rings it takes.
struct tank_cover {
    double width = 0, length = 0, left = 0, neck = 0, ring = 0;
    int most = 0;
};

struct tank {
    int node = 0;
    std::string name;
    double volume = 0;                                    // litres
    double length = 0, width = 0, height = 0, inlet = 0;  // millimetres
    std::vector<tank_cover> covers;
};

struct profile {
    int id = 0;
    std::string name;
    bool drawn = true;
    int reference = 0;    // the pipe level: 0 bottom, 1 axis, 2 top
    bool forward = true;  // flowing from the first node of the table to the last
    char network = 'i';
    int series = -1;
    std::vector<node> nodes;
    std::vector<casing> casings;
    std::vector<ordinate> ordinates;
    std::vector<tank> tanks;
    int crossings = 0;
};

struct sump {
    std::string name, node_name;
    double height_all = 0, bottom2inlet = 0, ordinate = 0, diameter = 0, above = 0, thickness = 0, drop_diameter = 0;
    char kind = 's';
    bool drop = false;
    std::vector<std::pair<int, int>> links;  // profile id, node id
};

struct pipe_series {
    int id = 0;
    std::string name, producer, material;
    std::vector<std::string> diameters, thicknesses;
    std::vector<std::vector<double>> lengths;  // millimetres, per size
};

struct plant_page {
    int page = 0;  // 0 drainage, 1 filter
    int drains = 3, length = 16, beds = 1, box = 0;
    bool end_bar = true, end_bar_drain = false, piezometer = false;
    double filter_width = 4, filter_length = 5, vent = 0;
};

struct settings {
    double hb = 0, hs = 0, tw = 0.05, g = 0.20, a = 0, m = 1, drop = 0.5, sand = 0.4, gravel = 0.3, spacing = 1.5;
    bool split = true;
    bool excluded_inlets = false;
    int slope_unit = 0;
    plant_page plant;
};

struct project {
    std::vector<std::string> notes;
    std::vector<profile> profiles;
    std::vector<sump> sumps;
    std::vector<pipe_series> series;
    settings st;
};

// Every key the object menu gives a node, by the menu item's caption in
// either language (what the node's "Object" cell shows when the object was
// inserted in that language), lower-cased.
const std::map<std::string, std::string>& menu_keys(const std::string& language_file) {
    static std::string read_for;
    static std::map<std::string, std::string> keys;
    if (read_for == language_file) return keys;
    read_for = language_file;
    keys.clear();
    static const std::pair<const char*, const char*> items[] = {
        {"mi_SepticTank", "osadnik"},
        {"mi_Tank", "osadnik"},
        {"mi_SewageTreatmentPlant", "oczyszczalnia"},
        {"mi_GreaseSeparator", "separatort"},
        {"mi_OilSeparator", "separatoro"},
        {"mi_RainwaterTank", "deszcz"},
        {"mi_lpgTank", "lpg_tank"},
        {"mi_Sump", "sump"},
        {"mi_Building", "budynek"},
        {"mi_Gutter", "rynna"},
        {"mi_GasBoxOnTheWall", "szafkb"},
        {"mi_WaterMeterSet", "zestaw wodomierzowy"},
        {"mi_BuildingEntrance", "wejscie do budynku"},
        {"mi_TrenchSlope", "r\xF3w"},
        {"mi_GasBox", "szafka"},
        {"mi_Reservoir", "zbiornikw"},
        {"mi_Stack", "pion"},
        {"mi_GateValve", "zasuwa"},
        {"mi_GroundHydrant", "hydrant nadz."},
        {"mi_UndergroundHydrant", "hydrant podz."},
        {"mi_PipeTee", "tr\xF3jnik"},
        {"mi_ClampSaddle", "nawiertka"},
        {"mi_Pipe", "ruroci\xB9g"},
        {"mi_Elbow", "kolano"},
        {"mi_Valve", "zawor"},
        {"mi_Transition", "przejscie"},
        {"mi_StreetWaterPump", "zdroj"},
        {"mi_Deaerator", "odpowietrznik"},
        {"mi_DrainValve", "spust"},
    };
    const std::filesystem::path folder = std::filesystem::path(language_file).parent_path();
    for (const char* language : {"polski.lng", "english.lng"}) {
        const ini_text lang = read_ini((folder / language).string());
        for (const auto& [item, key] : items) {
            std::string caption;
            for (const char c : value_of(lang, "Form1", item))
                if (c != '&') caption += c;
            if (!caption.empty()) keys.emplace(lower(trim(caption)), key);
        }
    }
    return keys;
}

const std::set<std::string> known_keys = {"osadnik",
                                          "oczyszczalnia",
                                          "filtr",
                                          "separatort",
                                          "separatoro",
                                          "deszcz",
                                          "lpg_tank",
                                          "sump",
                                          "rewizyjna",
                                          "wodomierzowa",
                                          "budynek",
                                          "rynna",
                                          "szafkb",
                                          "zestaw wodomierzowy",
                                          "wejscie do budynku",
                                          "r\xF3w",
                                          "szafka",
                                          "zbiornikw",
                                          "pion",
                                          "zasuwa",
                                          "hydrant nadz.",
                                          "hydrant podz.",
                                          "tr\xF3jnik",
                                          "nawiertka",
                                          "ruroci\xB9g",
                                          "kolano",
                                          "zawor",
                                          "przejscie",
                                          "zdroj",
                                          "odpowietrznik",
                                          "spust",
                                          "grupa"};

// The kind of what stands at a node, from its "Object" cell: a key of the
// object menu, that menu item's caption in either language, or a treatment
// plant's element named by its code.
std::string kind_of_object(const std::string& object, const std::string& language_file) {
    const std::string l = lower(trim(object));
    if (l.empty()) return {};
    if (known_keys.count(l)) return l;
    for (const char* code : {"epurbloc", "sl-sg", "sl-fe", "sl-rr", "sl-rbou", "sl-rcolv", "sl-rap"})
        if (l.find(code) != std::string::npos) return code;
    const auto& keys = menu_keys(language_file);
    const auto it = keys.find(l);
    return it == keys.end() ? l : it->second;
}

bool tank_kind(const std::string& k) {
    static const std::set<std::string> tanks = {"osadnik", "oczyszczalnia", "filtr",    "separatort", "separatoro",
                                                "deszcz",  "lpg_tank",      "epurbloc", "sl-sg",      "sl-fe"};
    return tanks.count(k) != 0;
}

std::vector<std::string> cells(const section& s, const std::string& key, std::size_t n) {
    std::vector<std::string> out;
    const auto it = s.find(key);
    if (it != s.end()) out = split(it->second, item_separator);
    out.resize(n);
    return out;
}

project read_project(const std::string& path, const options& o) {
    project pr;
    const ini_text ini = read_ini(path);
    for (int p = 0;; ++p) {
        const auto sec = ini.find("p" + std::to_string(p));
        if (sec == ini.end()) break;
        const section& s = sec->second;
        profile f;
        const auto get = [&](const std::string& key, const std::string& fallback) {
            const auto it = s.find(key);
            return it == s.end() ? fallback : it->second;
        };
        f.id = static_cast<int>(number(get("idp", std::to_string(p + 1))));
        f.name = get("nazwa", "profil" + std::to_string(p + 1));
        f.drawn = number(get("rysuj", "1")) != 0;
        f.reference = static_cast<int>(number(get("rzedna", "0")));
        f.forward = number(get("pl2r_wart", "1")) != 0;
        const std::string net = get("networktype", "i");
        f.network = net.empty() ? 'i' : net[0];
        f.series = static_cast<int>(number(get("main_typosz_id", "-1")));
        const int rows = static_cast<int>(number(get("wiersze", "3")));
        const std::size_t n = static_cast<std::size_t>(std::max(0, rows - 2));
        const auto ter = cells(s, "ter", n), dno = cells(s, "dno", n), zag = cells(s, "zag", n),
                   dlug = cells(s, "dlug", n), spad = cells(s, "spad", n), mat = cells(s, "mat", n),
                   fi = cells(s, "fi", n), odl = cells(s, "odl", n), obiekt = cells(s, "obiekt", n),
                   kom = cells(s, "kom", n), wez = cells(s, "wez", n), id = cells(s, "id", n),
                   szer = cells(s, "szer", n), terp = cells(s, "terp", n), var = cells(s, "var", n),
                   var2 = cells(s, "var2", n), kat = cells(s, "kat", n), tidx = cells(s, "tidx", n);
        for (std::size_t i = 0; i < n; ++i) {
            node w;
            w.name = wez[i];
            w.object = obiekt[i];
            w.kind = kind_of_object(obiekt[i], o.language_file);
            w.comment = kom[i];
            w.material = mat[i];
            w.terrain = pair_of(ter[i]);
            w.design = pair_of(terp[i]);
            w.level = pair_of(dno[i]);
            w.depth = pair_of(zag[i]);
            w.width = pair_of(szer[i]);
            w.diameter = pair_of(fi[i]);
            w.length = number(dlug[i]);
            w.slope = number(spad[i]);
            w.chainage = number(odl[i]);
            w.id = id[i].empty() ? static_cast<int>(i + 1) : static_cast<int>(number(id[i]));
            w.series = tidx[i].empty() ? -1 : static_cast<int>(number(tidx[i]));
            w.vars = var[i];
            w.vars2 = var2[i];
            w.angle = number(kat[i]);
            // A terrain not typed is the one the table shows: the level and
            // the depth under it.
            if (w.terrain.in == 0 && w.terrain.out == 0 && !zag[i].empty())
                w.terrain = {w.level.in + w.depth.in, w.level.out + w.depth.out};
            f.nodes.push_back(w);
        }
        // "the node keeps its name and takes the object, and a node without a
        // name, the object's outlet, is added after it with the section the
        // node had before": a node right after a tank with the tank's name
        // and object is that tank's outlet, not a second tank.
        for (std::size_t i = 1; i < f.nodes.size(); ++i) {
            node& w = f.nodes[i];
            const node& before = f.nodes[i - 1];
            if (tank_kind(before.kind) && !w.name.empty() && w.name == before.name && w.object == before.object) {
                w.kind.clear();
                w.outlet = true;
                pr.notes.push_back("the node after the tank at " + before.name +
                                   ", with its name and object, read as the tank's outlet");
            }
        }
        for (int k = 0;; ++k) {
            const auto it = s.find("ko" + std::to_string(k));
            if (it == s.end()) break;
            ++f.crossings;
        }
        for (int k = 0;; ++k) {
            const auto it = s.find("ro" + std::to_string(k));
            if (it == s.end()) break;
            std::vector<std::string> v = split(it->second, item_separator, false);
            v.resize(8);
            f.casings.push_back({static_cast<int>(number(v[0])), number(v[1]), number(v[2]), number(v[3]), v[4], v[7]});
        }
        for (int k = 0;; ++k) {
            const auto it = s.find("rz" + std::to_string(k));
            if (it == s.end()) break;
            std::vector<std::string> v = split(it->second, item_separator, false);
            v.resize(7);
            f.ordinates.push_back({static_cast<int>(number(v[0])), number(v[1]), number(v[3])});
        }
        for (int k = 0;; ++k) {
            const auto it = s.find("m_os" + std::to_string(k));
            if (it == s.end()) break;
            std::vector<std::string> v = split(it->second, item_separator, false);
            v.resize(57);
            tank t{static_cast<int>(number(v[0])),
                   v[1],
                   number(v[5]),
                   number(v[6]),
                   number(v[7]),
                   number(v[8]),
                   number(v[9]),
                   {}};
            // The covers: items 15 to 18 (width, length, distance, ring)
            // with 25 and 26 (neck, most rings); 19 to 22 with 27 and 28,
            // the second's distance written negative, or as its distance
            // from the outlet wall when positive; 39 to 44.
            const double second = number(v[20]);
            t.covers.push_back({number(v[14]), number(v[15]), number(v[16]), number(v[24]), number(v[17]),
                                static_cast<int>(number(v[25]))});
            t.covers.push_back({number(v[18]), number(v[19]), second < 1 ? -second : t.length - second - number(v[18]),
                                number(v[26]), number(v[21]), static_cast<int>(number(v[27]))});
            t.covers.push_back({number(v[38]), number(v[39]), number(v[40]), number(v[42]), number(v[41]),
                                static_cast<int>(number(v[43]))});
            f.tanks.push_back(t);
        }
        pr.profiles.push_back(f);
    }
    if (const auto sec = ini.find("sumps"); sec != ini.end())
        for (int k = 0;; ++k) {
            const auto it = sec->second.find("m_st" + std::to_string(k));
            if (it == sec->second.end()) break;
            std::vector<std::string> v = split(it->second, item_separator, false);
            v.resize(34);
            sump m;
            m.name = v[1];
            m.height_all = number(v[5]) / 1000;
            m.bottom2inlet = number(v[6]) / 1000;
            m.ordinate = number(v[7]) / 1000;
            m.diameter = number(v[8]) / 1000;
            m.above = number(v[17]) / 1000;
            m.kind = v[18].empty() ? '0' : v[18][0];
            m.node_name = v[19];
            m.thickness = number(v[20]) / 10000;  // tenths of a millimetre
            m.drop = v[23] == "1";
            m.drop_diameter = number(v[33]);
            for (const std::string& link : split(v[16], list_separator)) {
                const std::size_t bar = link.find('|');
                if (bar != std::string::npos)
                    m.links.emplace_back(static_cast<int>(number(link.substr(0, bar))),
                                         static_cast<int>(number(link.substr(bar + 1))));
            }
            pr.sumps.push_back(m);
        }
    for (int j = 1;; ++j) {
        const auto sec = ini.find("pipe" + std::to_string(j));
        if (sec == ini.end()) break;
        const section& s = sec->second;
        const auto get = [&](const char* key) {
            const auto it = s.find(key);
            return it == s.end() ? std::string() : it->second;
        };
        pipe_series t;
        t.id = static_cast<int>(number(get("id")));
        t.name = get("name");
        t.producer = get("producer");
        t.material = get("material");
        t.diameters = split(get("diameter"), item_separator);
        t.thicknesses = split(get("thickness"), item_separator);
        for (std::string& th : t.thicknesses)
            for (char& c : th)
                if (c == ',') c = '.';
        for (const std::string& row : split(get("length"), item_separator)) {
            std::vector<double> l;
            for (const std::string& x : split(row, '|')) l.push_back(number(x) / 1000);  // metres
            t.lengths.push_back(l);
        }
        pr.series.push_back(t);
    }
    // The settings: the project's own sections, the user's settings file
    // for what the project does not hold, and the program's defaults.
    const ini_text user = read_ini(o.user_settings);
    const auto setting = [&](const char* sec, const char* key, double fallback) {
        if (has_key(ini, sec, key)) return number(value_of(ini, sec, key));
        if (has_key(user, sec, key)) return number(value_of(user, sec, key));
        return fallback;
    };
    settings& st = pr.st;
    st.hb = setting("inne", "podsypka", 0);
    st.hs = setting("inne", "obsypka", 0);
    st.tw = setting("inne", "przekroj_grubosc_scianki", 0.05);
    st.g = setting("inne", "przekroj_szerokosc_rozkopu", 0.20);
    st.a = setting("inne", "dodatek_do_szer_skarpy", 0);
    st.m = setting("inne", "jest_nachylenie_skarpy", 1) != 0 ? setting("inne", "nachylenie_skarpy", 1) : 0;
    st.drop = setting("inne", "przepad_od", 500) / 1000;
    // "A project or settings file that gives one of these fields a value it
    // would refuse ... is opened with the field's default in its place
    // (1.50; 0.40 and 0.30 for the layers, 0 for the lengths)": the spacing
    // "is more than 0", the layers and the lengths "are 0 or more"; a text
    // that is no number is refused too.
    const auto page_number = [&](const char* sec, const char* key, double fallback, bool above_zero) {
        std::string text;
        if (has_key(ini, sec, key)) text = value_of(ini, sec, key);
        else if (has_key(user, sec, key)) text = value_of(user, sec, key);
        else return fallback;
        text = trim(text);
        if (text.empty()) return above_zero ? fallback : 0.0;
        for (char& c : text)
            if (c == ',') c = '.';
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || *end != 0 || !std::isfinite(v)) return fallback;
        return (above_zero ? v > 0 : v >= 0) ? v : fallback;
    };
    st.sand = page_number("inne", "wys_drenaz_piasek", 0.4, false);
    st.gravel = page_number("inne", "wys_drenaz_zwir", 0.3, false);
    st.spacing = page_number("inne", "rozstaw_drenow", 1.5, true);
    // "Mark inlets from excluded profiles" (the settings' "Other" page): a
    // profile left out of the drawing gives a manhole's bottom its level.
    st.excluded_inlets = setting("inne", "MarkInletsFromDeactivatedProfiles", 0) != 0;
    st.split = setting("inne", "SplitPipes", 1) != 0;
    st.slope_unit = static_cast<int>(setting("autouzup", "gradientmode", 0));
    plant_page& pl = st.plant;
    pl.page = static_cast<int>(setting("uklad", "u_active", 0));
    pl.drains = static_cast<int>(setting("uklad", "u_dr_niti", 3));
    pl.length = static_cast<int>(setting("uklad", "u_dr_nitd", 16));
    pl.beds = static_cast<int>(setting("uklad", "u_dr_ilpol", 1));
    pl.end_bar = setting("uklad", "u_dr_endbar", 1) != 0;
    pl.end_bar_drain = pl.end_bar && setting("uklad", "u_dr_poprz_dren", 0) != 0;
    pl.filter_width = setting("uklad", "u_fi_szer", 4);
    pl.filter_length = setting("uklad", "u_fi_dlug", 5);
    pl.vent = page_number("uklad", "u_went", 0, false);
    pl.piezometer = setting("uklad", "u_dr_piez", 0) != 0;
    const std::string marks = value_of(ini, "uklad", "u_dr_st_roz", "000000");
    for (std::size_t k = 0; k < marks.size() && static_cast<int>(k) < pl.drains; ++k)
        if (marks[k] == '1') {
            pl.box = static_cast<int>(k + 1);
            break;
        }
    // "unmarked, the second drain, or the only one of a field of one drain"
    if (pl.box == 0) pl.box = std::min(2, pl.drains);
    return pr;
}

// ---------------------------------------------------------------------------
// The language's bill patterns.

struct language {
    ini_text lang;
    std::string msg(const char* key) const { return value_of(lang, "messages", key); }
    // The fixed start of the lines a pattern makes.
    std::string start(const char* key) const {
        const std::string p = msg(key);
        return p.substr(0, p.find('%'));
    }
};

// A pattern filled with texts, one for each conversion in turn.
std::string fill(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    std::size_t arg = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        std::size_t j = i + 1;
        while (j < pattern.size() &&
               (std::isdigit(static_cast<unsigned char>(pattern[j])) || pattern[j] == '.' || pattern[j] == '-'))
            ++j;
        if (j < pattern.size()) {
            if (arg < args.size()) out += args[arg++];
            i = j;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// The computation.

// The figures of one profile being formed, and what each node brings.
struct tally {
    double excavation_trench = 0, excavation_pits = 0, excavation_plant = 0, bedding = 0, embankment = 0, cut = 0,
           turf = 0, walls = 0, to_exchange = 0, infrastructure = 0, fill_of_trench = 0, leak_test = 0,
           tank_excavation = 0, tanks_volume = 0;
    std::vector<double> node_sidefill;
    std::map<std::string, bill_line> lines;  // by name, in the order first met
    std::vector<std::string> order;
    // What each line holds, by its name: the quantity, its words and the
    // key that a project's bill counts once ("node" a line's node, "piece" a
    // fitting of one piece at a node of a network type; empty: always).
    struct part {
        double q = 0;
        std::string words, key;
    };
    std::map<std::string, std::vector<part>> parts;
    void add(const std::string& name, double q, const std::string& words, const std::string& key = {}) {
        if (!lines.count(name)) {
            order.push_back(name);
            lines[name] = {name, 0, ""};
        }
        bill_line& l = lines[name];
        l.quantity += q;
        l.words += (l.words.empty() ? "" : " + ") + words;
        parts[name].push_back({q, words, key});
    }
};

struct calculator {
    const project& pr;
    const options& o;
    language lang;
    std::set<std::string> unruled;

    calculator(const project& p, const options& opt) : pr(p), o(opt) { lang.lang = read_ini(opt.language_file); }

    void silent(const std::string& what) { unruled.insert(what); }

    // --- terms -----------------------------------------------------------

    // d: "of a node with two diameters (a pipe in a pipe) the larger, the
    // outer pipe, as the table holds it", in metres.
    static double outer(const node& w) { return std::max(w.diameter.in, w.diameter.out) / 1000; }
    static double inner(const node& w) { return std::min(w.diameter.in, w.diameter.out) / 1000; }
    static bool pipe_in_pipe(const node& w) { return w.diameter.in != w.diameter.out; }

    // The pipe's invert on a side: "where the profile's pipe level refers to
    // the axis or the top ... the invert lies half the diameter or the whole
    // diameter of the pipe on that side under the level typed (on the
    // inflow side the pipe of the section before the node)".
    double invert(const profile& f, std::size_t i, bool outflow) const {
        const node& w = f.nodes[i];
        const double level = outflow ? w.level.out : w.level.in;
        if (f.reference == 0) return level;
        const node& pipe = outflow || i == 0 ? w : f.nodes[i - 1];
        const double d = pipe.diameter.in / 1000;
        return level - (f.reference == 1 ? d / 2 : d);
    }

    // D: "the existing ground at the node less the pipe's level (its
    // invert), on each side".
    double depth(const profile& f, std::size_t i, bool outflow) const {
        const node& w = f.nodes[i];
        return (outflow ? w.terrain.out : w.terrain.in) - invert(f, i, outflow);
    }

    static double wm(const node& w) { return (w.width.in + w.width.out) / 2; }

    // A level or a height in metres rounded to the whole millimetre.
    static double whole_mm(double v) { return std::round(v * 1000) / 1000; }

    // The sump of the project that serves a node: by its link, else by the
    // node's name.
    const sump* sump_at(const profile& f, const node& w) const {
        if (w.kind != "sump") return nullptr;
        for (const sump& s : pr.sumps)
            for (const auto& [pid, nid] : s.links)
                if (pid == f.id && nid == w.id) return &s;
        for (const sump& s : pr.sumps)
            if (!w.name.empty() && s.node_name == w.name) return &s;
        return nullptr;
    }

    char box_kind(const profile& f, const node& w) const {
        if (w.kind == "sl-rr") return 'r';
        if (w.kind == "sl-rbou") return 'z';
        if (w.kind == "sl-rcolv") return 'c';
        if (w.kind == "sl-rap") return 'a';
        if (const sump* s = sump_at(f, w)) return s->kind;
        return 0;
    }

    // What the section from node i is: 'p' a pipe in its trench, 't' a
    // tank's own length, 'd' the drains of a drainage field, 'f' the sand
    // filter.
    char section_kind(const profile& f, std::size_t i) const {
        const node& w = f.nodes[i];
        if (tank_kind(w.kind)) return 't';
        if (i + 1 >= f.nodes.size()) return 0;
        // "the drain section from the distributing to the closing sump";
        // after Profile > Reverse the data order, which switches the flow
        // direction, "A drainage field or a sand filter, whose distribution
        // box now follows the closing (or collecting) box in the table, is
        // the same field".
        const char first = box_kind(f, w), second = box_kind(f, f.nodes[i + 1]);
        const bool reversed = !f.forward && second == 'r' && (first == 'z' || first == 'c');
        // "or a section ending at a collecting sump"
        if (second == 'c' || (reversed && first == 'c')) return 'f';
        if ((first == 'r' && second == 'z') || reversed) return pr.st.plant.page == 1 ? 'f' : 'd';
        return 'p';
    }

    // The depths of a drain section at its boxes: "Dr the distributing
    // box's outflow depth, Dz the closing sump's inflow depth", each on its
    // side towards the section, whichever box the table begins it with.
    std::pair<double, double> box_depths(const profile& f, std::size_t i) const {
        const double start = depth(f, i, true), end = depth(f, i + 1, false);
        return box_kind(f, f.nodes[i + 1]) == 'r' ? std::pair{end, start} : std::pair{start, end};
    }

    // The points of the profile between two nodes: the nodes and the
    // additional ordinates of the ground, with their chainage, ground and
    // depth (for a node, its side towards the stretch).
    struct point {
        double x = 0, ground = 0, depth = 0;
    };

    std::vector<point> points_of_section(const profile& f, std::size_t i) const {
        const node& a = f.nodes[i];
        const node& b = f.nodes[i + 1];
        std::vector<point> pts;
        pts.push_back({a.chainage, a.terrain.out, depth(f, i, true)});
        const double ia = invert(f, i, true), ib = invert(f, i + 1, false);
        std::vector<point> inner_points;
        for (const ordinate& r : f.ordinates) {
            double x = std::nan("");
            for (const node& w : f.nodes)
                if (w.id == r.node) x = w.chainage + r.distance;
            if (std::isnan(x) || !(x > a.chainage + 1e-9 && x < b.chainage - 1e-9)) continue;
            // "at such an ordinate the ground is the one given and the level
            // the pipe's line at that chainage"
            const double level = ia + (ib - ia) * (x - a.chainage) / (b.chainage - a.chainage);
            inner_points.push_back({x, r.level, r.level - level});
        }
        std::sort(inner_points.begin(), inner_points.end(), [](const point& p, const point& q) { return p.x < q.x; });
        pts.insert(pts.end(), inner_points.begin(), inner_points.end());
        pts.push_back({b.chainage, b.terrain.in, depth(f, i + 1, false)});
        return pts;
    }

    // --- the pipe trench ---------------------------------------------------

    // One stretch of a trench: L long, the depths at its ends, the pipe d,
    // Hd's additions.
    void stretch(tally& t, std::size_t node_index, const node& start, double l, double d0, double d1, double d,
                 double deeper) {
        const settings& st = pr.st;
        const double w1 = start.width.in, w2 = start.width.out, w = (w1 + w2) / 2;
        const double hd = (d0 + d1) / 2 + deeper;
        const double h = hd + st.hb;
        const double k = w1 == w2 || h == 0 ? 0 : (w1 - w2) / (2 * h);
        const double wb = w2 + st.hb * k, ws = w2 + (st.hb + st.hs + d) * k;
        const double z = std::min(st.hs, hd - d) + d;
        t.excavation_trench += l * h * w;
        t.bedding += l * st.hb * wb;
        t.node_sidefill[node_index] += l * (z * ws - pi * d * d / 4);
        t.to_exchange += l * (z * ws + st.hb * wb);
        t.turf += l * w1;
        if (w > 0) t.walls += 2 * l * std::sqrt(h * h + (w1 - w2) * (w1 - w2) / 4);
        t.infrastructure += l * d;
        t.fill_of_trench += l * pi * d * d / 4;
    }

    void trench(tally& t, const profile& f, std::size_t i) {
        const node& a = f.nodes[i];
        const double d = outer(a);
        // "for a pipe in a pipe plus (outer - inner diameter) / 2"
        const double deeper = pipe_in_pipe(a) ? (outer(a) - inner(a)) / 2 : 0;
        const std::vector<point> pts = points_of_section(f, i);
        const double x0 = pts.front().x, x1 = pts.back().x;
        // The casings over the section: the section is cut at their ends.
        struct cover {
            double from, to, diameter;
        };
        std::vector<cover> covers;
        for (const casing& c : f.casings) {
            double at = std::nan("");
            for (const node& w : f.nodes)
                if (w.id == c.node) at = w.chainage + c.distance;
            if (std::isnan(at)) continue;
            const double from = std::min(at, at + c.length), to = std::max(at, at + c.length);
            if (to <= x0 + 1e-9 || from >= x1 - 1e-9) continue;
            covers.push_back({std::max(from, x0), std::min(to, x1), c.diameter / 1000});
        }
        std::vector<double> cuts;
        for (const point& p : pts) cuts.push_back(p.x);
        for (const cover& c : covers) {
            cuts.push_back(c.from);
            cuts.push_back(c.to);
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double p, double q) { return std::fabs(p - q) < 1e-9; }),
                   cuts.end());
        // "the depth runs straight along the section" between its points
        const auto depth_at = [&](double x) {
            for (std::size_t k = 0; k + 1 < pts.size(); ++k)
                if (x <= pts[k + 1].x + 1e-12) {
                    const double span = pts[k + 1].x - pts[k].x;
                    return span <= 0 ? pts[k].depth
                                     : pts[k].depth + (pts[k + 1].depth - pts[k].depth) * (x - pts[k].x) / span;
                }
            return pts.back().depth;
        };
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
            const double from = cuts[k], to = cuts[k + 1], mid = (from + to) / 2;
            double dd = d, add = deeper;
            for (const cover& c : covers)
                if (mid > c.from && mid < c.to && c.diameter > dd) {
                    // "d is the casing's diameter and Hd is deeper by
                    // (casing - pipe) / 2"
                    add = deeper + (c.diameter - d) / 2;
                    dd = c.diameter;
                }
            // The depth just inside the stretch's ends: at a node, its side
            // towards the stretch.
            const double d0 = from <= x0 + 1e-9 ? pts.front().depth : depth_at(from);
            const double d1 = to >= x1 - 1e-9 ? pts.back().depth : depth_at(to);
            stretch(t, i, a, to - from, d0, d1, dd, add);
        }
    }

    // Cut and fill of the section from node i: C, F and h.
    struct earth {
        double c = 0, f = 0, h = 0;
    };

    earth cut_and_fill(const profile& f, std::size_t i) const {
        earth e;
        if (i + 1 >= f.nodes.size()) return e;
        const node& a = f.nodes[i];
        const node& b = f.nodes[i + 1];
        // "count only where a design ground is given and differs"; "an
        // additional ordinate, which gives no design ground, does not split
        // it"
        if (a.design.out == 0 || b.design.in == 0) return e;
        const double l = b.chainage - a.chainage;
        const double e0 = a.design.out - a.terrain.out, e1 = b.design.in - b.terrain.in;
        if ((e0 >= 0 && e1 >= 0) || (e0 <= 0 && e1 <= 0)) {
            e.h = (e0 + e1) / 2;
            if (e.h >= 0) e.f = l * e.h;
            else e.c = l * -e.h;
        } else {
            const double x = l * std::fabs(e0) / (std::fabs(e0) + std::fabs(e1));
            const double t0 = std::fabs(e0) * x / 2, t1 = std::fabs(e1) * (l - x) / 2;
            (e0 > 0 ? e.f : e.c) += t0;
            (e1 > 0 ? e.f : e.c) += t1;
            e.h = (e0 > 0 ? e0 : e1) / 2;
        }
        return e;
    }

    // Cn, Fn, hn: "of the stretch from it to the next node (the last node
    // those of the stretch before it)".
    earth node_earth(const profile& f, std::size_t i) const {
        if (f.nodes.size() < 2) return {};
        return cut_and_fill(f, i + 1 < f.nodes.size() ? i : i - 1);
    }

    // --- manholes ----------------------------------------------------------

    struct pit_trench {
        double w = 0, w1 = 0, d = 0, length = 0;
        bool other = false;  // of another profile than the counting one
        bool piped = false;  // a pipe trench, whose pipe the backfill counts
    };

    // The trenches that reach a manhole's centre.
    std::vector<pit_trench> trenches_at(std::size_t counting, std::size_t i) const {
        std::vector<pit_trench> out;
        const profile& f = pr.profiles[counting];
        const std::string& name = f.nodes[i].name;
        for (std::size_t q = 0; q < pr.profiles.size(); ++q) {
            const profile& g = pr.profiles[q];
            if (q != counting && (!g.drawn || name.empty())) continue;
            for (std::size_t j = 0; j < g.nodes.size(); ++j) {
                if (q == counting ? j != i : g.nodes[j].name != name) continue;
                if (j > 0) {
                    const node& s = g.nodes[j - 1];
                    out.push_back({wm(s), s.width.in, outer(s), g.nodes[j].chainage - s.chainage, q != counting,
                                   section_kind(g, j - 1) == 'p'});
                }
                if (j + 1 < g.nodes.size()) {
                    const node& s = g.nodes[j];
                    out.push_back({wm(s), s.width.in, outer(s), g.nodes[j + 1].chainage - s.chainage, q != counting,
                                   section_kind(g, j) == 'p'});
                }
            }
        }
        return out;
    }

    // The profiles whose nodes of the name give a manhole its levels: "every
    // node of the sump's name in the profiles included in the drawing (a
    // profile left out gives none, unless “Mark inlets from excluded
    // profiles” on the “Other” page of the settings is ticked; where no
    // included profile has the name, the profiles left out that have it
    // give it)".
    std::vector<bool> giving_levels(const std::string& name, std::size_t counting) const {
        std::vector<bool> gives(pr.profiles.size(), false);
        bool included = false;
        for (std::size_t q = 0; q < pr.profiles.size(); ++q) {
            const profile& g = pr.profiles[q];
            const bool has = q == counting ||
                             (!name.empty() && std::any_of(g.nodes.begin(), g.nodes.end(),
                                                           [&](const node& w) { return w.name == name; }));
            if (!has) continue;
            gives[q] = g.drawn || pr.st.excluded_inlets;
            included = included || g.drawn;
        }
        if (!included)
            for (std::size_t q = 0; q < pr.profiles.size(); ++q)
                gives[q] = q == counting ||
                           (!name.empty() && std::any_of(pr.profiles[q].nodes.begin(), pr.profiles[q].nodes.end(),
                                                         [&](const node& w) { return w.name == name; }));
        return gives;
    }

    // The lowest pipe level at a node of that name in the profiles that
    // give it: "every node of the sump's name ... giving the lower of its
    // two levels in the table, at a profile's end node the level on the
    // side without a pipe too".
    double lowest_pipe(const std::string& name, std::size_t counting, std::size_t i) const {
        double low = INFINITY;
        const std::vector<bool> gives = giving_levels(name, counting);
        for (std::size_t q = 0; q < pr.profiles.size(); ++q) {
            if (!gives[q]) continue;
            const profile& g = pr.profiles[q];
            for (std::size_t j = 0; j < g.nodes.size(); ++j) {
                if (!(q == counting && j == i) && (name.empty() || g.nodes[j].name != name)) continue;
                low = std::min({low, invert(g, j, false), invert(g, j, true)});
            }
        }
        return low;
    }

    // The higher ground at a node of that name (the design ground where one
    // is given when `design`), of the same profiles.
    double higher_ground(const std::string& name, std::size_t counting, std::size_t i, bool design) const {
        double high = -INFINITY;
        const std::vector<bool> gives = giving_levels(name, counting);
        for (std::size_t q = 0; q < pr.profiles.size(); ++q) {
            if (!gives[q]) continue;
            const profile& g = pr.profiles[q];
            for (std::size_t j = 0; j < g.nodes.size(); ++j) {
                if (!(q == counting && j == i) && (name.empty() || g.nodes[j].name != name)) continue;
                const node& w = g.nodes[j];
                for (const bool outflow : {false, true}) {
                    const double existing = outflow ? w.terrain.out : w.terrain.in;
                    const double designed = outflow ? w.design.out : w.design.in;
                    high = std::max(high, design && designed != 0 ? designed : existing);
                }
            }
        }
        return high;
    }

    struct manhole {
        bool is = false;
        double db = 0, bottom = 0, height = 0, diameter = 0;
        bool meter = false;
        char box = 0;  // a box of the treatment plant: its kind
        const sump* s = nullptr;
    };

    manhole manhole_at(std::size_t p, std::size_t i) {
        const profile& f = pr.profiles[p];
        const node& w = f.nodes[i];
        manhole m;
        if (const sump* s = sump_at(f, w)) {
            m.is = true;
            m.s = s;
            m.diameter = s->diameter;
            m.db = s->diameter + 2 * s->thickness;
            // "B the lowest inlet's level less the height from the bottom
            // to the inlet, Hs from B up to the higher design ground at the
            // node, the existing one where none is given, and the height
            // above it"
            // "the sump list keeps both in whole millimetres: the inlets'
            // levels rounded to the millimetre, Hs rounded to the
            // millimetre"
            m.bottom = whole_mm(lowest_pipe(w.name, p, i)) - s->bottom2inlet;
            m.height = whole_mm(higher_ground(w.name, p, i, true) - m.bottom + s->above);
            m.meter = s->kind == 'w';
            if (s->kind == 'r' || s->kind == 'z' || s->kind == 'n' || s->kind == 'a') m.box = s->kind;
        } else if (w.kind == "rewizyjna" || w.kind == "wodomierzowa") {
            m.is = true;
            // "the sizes after "@" in the comment, 0.20 m across where the
            // comment gives none": the diameter, then the bottom.
            double d = 0.20, bottom = std::nan("");
            const std::size_t at = w.comment.find('@');
            if (at != std::string::npos) {
                const std::vector<std::string> v = split(w.comment.substr(at + 1), '/');
                if (!v.empty() && !trim(v[0]).empty()) d = number(trim(v[0]));
                if (v.size() > 1 && !trim(v[1]).empty()) bottom = number(trim(v[1]));
            }
            const double low = lowest_pipe(w.name, p, i);
            m.diameter = d;
            m.db = d + 2 * pr.st.tw;
            m.bottom = std::isnan(bottom) ? low : std::min(bottom, low);
            // "Hs = the higher ground at the node - B": the design ground
            // where one is given, as for a sump.
            m.height = higher_ground(w.name, p, i, true) - m.bottom;
            m.meter = w.kind == "wodomierzowa";
        }
        return m;
    }

    // Whether profile p counts the manhole at its node i: "the first
    // profile of the list that has it among those included in the drawing
    // (a profile left out counts it only where no included one has it)".
    bool counts_manhole(std::size_t p, std::size_t i) const {
        const std::string& name = pr.profiles[p].nodes[i].name;
        if (name.empty()) return true;
        for (std::size_t q = 0; q < pr.profiles.size(); ++q) {
            const profile& g = pr.profiles[q];
            if (!g.drawn) continue;
            for (const node& w : g.nodes)
                if (w.name == name && (w.kind == "sump" || w.kind == "rewizyjna" || w.kind == "wodomierzowa"))
                    return q == p;
        }
        return true;
    }

    void pit(tally& t, std::size_t p, std::size_t i, const manhole& m) {
        const settings& st = pr.st;
        const profile& f = pr.profiles[p];
        const node& w = f.nodes[i];
        const double dx = m.db + 2 * st.g, r = dx / 2;
        // T "the higher ground at the node": the existing ground.
        const double top = higher_ground(w.name, p, i, false);
        const std::vector<pit_trench> trenches = trenches_at(p, i);
        double narrowest = INFINITY, narrowest_top = 0;
        for (const pit_trench& tr : trenches)
            if (tr.w < narrowest) {
                narrowest = tr.w;
                narrowest_top = tr.w1;
            }
        const double hs = m.height, hb = st.hb;
        if (!trenches.empty() && narrowest < dx) {
            const auto strip = [&](double wd) {
                // A trench wider than the pit takes half of it.
                const double x = std::min(wd, dx);
                return r * r * std::asin(x / (2 * r)) + x / 2 * std::sqrt(std::max(0.0, r * r - x * x / 4));
            };
            double s = 0, openings = 0;
            for (const pit_trench& tr : trenches) {
                s += strip(tr.w);
                openings += 2 * std::asin(std::min(tr.w, dx) / (2 * r));
            }
            const double area = std::max(0.0, pi * r * r - s);
            // The arc outside the trenches; none where they take the whole
            // circle.
            const double phi = std::max(0.0, 2 * pi - openings);
            t.excavation_pits += (hs + hb) * area;
            t.bedding += hb * area;
            if (dx > narrowest_top) t.turf += area;
            t.node_sidefill[i] += pi / 4 * (dx * dx - m.db * m.db) * hs * phi / (2 * pi);
            // "the sum over the trenches reaching the centre of (d + hs + hb)
            // x s(w), with d the diameter of the pipe laid in that trench"
            double counted = 0;
            for (const pit_trench& tr : trenches) counted += (tr.d + st.hs + hb) * strip(tr.w);
            t.to_exchange += pi * r * r * (hs + hb) - counted;
            double pipes = 0;
            for (const pit_trench& tr : trenches) pipes += tr.d * m.db / 2;
            t.infrastructure += pi / 4 * m.db * m.db - pipes;
            t.walls += r * phi * (top - m.bottom);
            const earth e = node_earth(f, i);
            if (w.design.out != 0 && w.design.out < w.terrain.out) t.cut += e.c * dx * 0.85;
            else t.embankment += (2 * st.a + dx + e.h * st.m) * e.f * 0.85;
        }
        if (hs > top - m.bottom) t.walls += (hs - (top - m.bottom)) * 2 * pi * r;
        // "less the part of each pipe reaching into it ... that a pipe trench
        // counted already, at a shared sump the pipes of every profile above
        // (a branch ending there, whether its node bears the sump or only its
        // name, another main passing through), all taken off where the sump
        // is counted": the trenches that reach the centre, of every profile;
        // a drain or a filter's pipe counts no volume of its own.
        double body = pi / 4 * m.db * m.db * std::min(hs, top - m.bottom);
        for (const pit_trench& tr : trenches)
            if (tr.piped) body -= pi * tr.d * tr.d / 4 * std::min(m.db / 2, tr.length);
        t.fill_of_trench += body;
    }

    // --- tanks -------------------------------------------------------------

    struct tank_sizes {
        bool known = false;
        std::string name;
        double volume = 0, l = 0, b = 0, h = 0, hi = 0;  // m3, m
        std::vector<tank_cover> covers;                  // mm
    };

    tank_sizes tank_at(const profile& f, const node& w) {
        tank_sizes s;
        for (const tank& k : f.tanks)
            if (k.node == w.id) {
                s = {true,           k.name,          k.volume / 1000, k.length / 1000,
                     k.width / 1000, k.height / 1000, k.inlet / 1000,  k.covers};
                return s;
            }
        // A treatment plant's element typed into the cell: the sizes of the
        // shipped object file it names.
        std::string file = w.kind;
        std::replace(file.begin(), file.end(), '-', '_');
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(o.objects_folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->path().filename() == file + ".hlo") {
                const ini_text obj = read_ini(it->path().string());
                const auto v = [&](const char* key) { return number(value_of(obj, "object", key)); };
                s = {true,
                     w.object,
                     v("volume") / 1000,
                     v("length") / 1000,
                     v("width") / 1000,
                     v("height") / 1000,
                     v("height_inlet_bottom") / 1000,
                     {}};
                for (const char* n : {"cover1", "cover2", "cover3"}) {
                    const auto c = [&](const char* key) { return v((std::string(n) + key).c_str()); };
                    s.covers.push_back({c("_width"), c("_length"), c("_distance_from_left"), c("_height"),
                                        c("_extension_height"), static_cast<int>(c("_max_extension_count"))});
                }
                return s;
            }
        // "Such a tank is one line of the bill under its kind's name ...; it
        // has no pit, capacity or outline"
        return s;
    }

    void tank_pit(tally& t, std::size_t p, std::size_t i, const tank_sizes& k) {
        if (!k.known) return;
        const settings& st = pr.st;
        const profile& f = pr.profiles[p];
        const node& w = f.nodes[i];
        // "(the ground at the tank node's outflow + the ground at the next
        // node's inflow) / 2"; at a profile's last node the ground at its
        // two sides.
        const double ground = i + 1 < f.nodes.size() ? (w.terrain.out + f.nodes[i + 1].terrain.in) / 2
                                                     : (w.terrain.in + w.terrain.out) / 2;
        // "− the level where the water enters the tank (the higher of the
        // level at the tank node's outflow and the level at the next node's
        // inflow)".
        const double entry = i + 1 < f.nodes.size() ? std::max(invert(f, i, true), invert(f, i + 1, false))
                                                    : invert(f, i, true);
        const double hdep = ground - entry + k.hi;
        const earth e = node_earth(f, i);
        double pit = 0;
        if (k.l > 0) {
            const double lx = k.l + 2 * st.g, wx = k.b + 2 * st.g;
            pit = (hdep + st.hb) * lx * wx;
            t.bedding += st.hb * lx * wx;
            t.node_sidefill[i] += (k.h + st.hs) * lx * wx - k.l * k.b * k.h;
            t.turf += lx * wx;
            t.infrastructure += k.l * k.b;
            t.walls += 2 * hdep * (lx + wx);
            t.cut += wx * e.c;
            t.embankment += (wx + 2 * st.a + e.h * st.m) * e.f;
            t.fill_of_trench += k.l * k.b * k.h;
        } else {
            const double dx = k.b + 2 * st.g;
            pit = pi / 4 * dx * dx * (hdep + st.hb);
            t.bedding += pi / 4 * dx * dx * st.hb;
            t.node_sidefill[i] += pi * st.g * (k.h + st.hs) * (k.b + st.g);
            t.turf += pi / 4 * dx * dx;
            t.infrastructure += pi / 4 * dx * dx;
            t.walls += pi * dx * (hdep + st.hb);
            t.cut += dx * e.c * 0.85;
            t.embankment += (dx + 2 * st.a + e.h * st.m) * e.f * 0.85;
            t.fill_of_trench += pi / 4 * k.b * k.b * k.h;
        }
        t.excavation_plant += pit;
        t.to_exchange += pit;
        t.tank_excavation += pit;
        t.tanks_volume += k.volume;
    }

    // --- the drainage field and the filter ----------------------------------

    void field(tally& t, const profile& f, std::size_t i, bool add_pipes) {
        const settings& st = pr.st;
        const plant_page& pl = st.plant;
        const node& a = f.nodes[i];
        const double n = pl.drains, l = f.nodes[i + 1].chainage - a.chainage, s = st.spacing, beds = pl.beds;
        const double e = pl.end_bar_drain ? 1 : 0, ly = st.sand + st.gravel, d = outer(a);
        // "Wm the mean trench width of the drain section, which the
        // distributing sump holds, or after Profile > Reverse the data order
        // the closing one, whichever begins the section in the table"
        const double wd = std::max(wm(a), 0.50), ld = ly - d;
        const auto [dr, dz] = box_depths(f, i);
        const double hm = (dr + dz) / 2, v = pl.vent;
        t.excavation_plant +=
            beds * (wd * n * l * (ld + hm) + 0.50 * (n - 1) * s * dr + wd * (n - 1) * s * (e * ld + dz)) + 0.25 * v;
        const double area = beds * wd * (2 * (n - 1) * s + n * l);
        t.turf += area;
        t.infrastructure += area;
        t.walls += beds * (2 * n * l * (ld + hm) + 2 * hm * (n - 1) * s + 2 * e * (n - 1) * s * ld) + v;
        const double drains = beds * (n * l + e * (n - 1) * s);
        const double gravel = drains * wd * st.gravel, sand = drains * wd * st.sand;
        t.to_exchange += gravel + sand;
        t.fill_of_trench += gravel + sand;
        const earth ea = node_earth(f, i);
        t.cut += beds * ((n - 1) * s + 0.50) * ea.c;
        t.embankment += beds * (2 * st.a * ea.h + ea.f) * ((n - 1) * s + 0.50 + 2 * st.a + ea.h * st.m);
        if (!add_pipes) return;
        char words[160];
        std::snprintf(words, sizeof words, "%g x (%g x %g + %g x %g x %g)", beds, n, l, e, n - 1, s);
        t.add(fill(lang.msg("msg_MatPipe"), {a.material, general(a.diameter.in)}), drains,
              std::string("drains ") + words);
        // PVC 110 = V + N x s x (T(n - b) + T(b - 1) + (n - 1) with an end bar
        // not laid as a drain)
        const auto tri = [](double k) { return k * (k + 1) / 2; };
        const double b = pl.box;
        const double distribution =
            v + beds * s * (tri(n - b) + tri(b - 1) + (pl.end_bar && !pl.end_bar_drain ? n - 1 : 0));
        std::snprintf(words, sizeof words, "vent %g + %g x %g x (T(%g) + T(%g)%s)", v, beds, s, n - b, b - 1,
                      pl.end_bar && !pl.end_bar_drain ? " + end bar" : "");
        t.add(fill(lang.msg("msg_MatPipe"), {"PVC", "110"}), distribution, words);
        t.add(lang.msg("msg_Gravel"), gravel, "drains x Wd x gravel height");
        t.add(lang.msg("msg_Sand"), sand, "drains x Wd x sand height");
        // The geotextile: "drain length x Wd", a figure of the field that
        // "Number of fields" multiplies and a contractor buys.
        t.add(lang.msg("msg_Geotextile"), drains * wd, "drains x Wd");
    }

    void filter(tally& t, const profile& f, std::size_t i) {
        const settings& st = pr.st;
        const plant_page& pl = st.plant;
        const double w = pl.filter_width, fl = pl.filter_length;
        const double hm = (depth(f, i, true) + depth(f, i + 1, false)) / 2;
        t.excavation_plant += (hm + 1.0) * w * fl;
        t.turf += w * fl;
        t.infrastructure += w * fl;
        t.walls += 2 * (hm + 1.0) * (w + fl);
        const earth e = node_earth(f, i);
        t.cut += w * e.c;
        t.embankment += (2 * st.a * e.h + e.f) * (2 * st.a + w + 0.50 + e.h * st.m);
        // "the filter adds nothing to the soil to replace and nothing fills
        // its pit in the backfill"
    }

    // --- pipes of the bill ----------------------------------------------------

    const pipe_series* series_of(const profile& f, const node& w) const {
        const int id = w.series >= 0 ? w.series : f.series;
        for (const pipe_series& s : pr.series)
            if (s.id == id) return &s;
        return nullptr;
    }

    // Bars of a segment: "as many of the longest bars as fit whole, then of
    // the next shorter, and so on; the rest is covered by one more bar of
    // the length that buys the least in all, and what is bought is counted
    // again from the longest down".
    static std::map<double, int> bars_of(double length, std::vector<double> bars) {
        std::sort(bars.rbegin(), bars.rend());
        std::map<double, int> out;
        if (bars.empty() || bars.front() <= 0) return out;
        double rest = length, bought = 0;
        for (const double b : bars) {
            const double k = std::floor(rest / b + 1e-9);
            rest -= k * b;
            bought += k * b;
        }
        if (rest > 1e-9) {
            double best = INFINITY;
            for (const double b : bars)
                if (b >= rest - 1e-9) best = std::min(best, b);
            bought += best;
        }
        for (const double b : bars) {
            const double k = std::floor(bought / b + 1e-9);
            bought -= k * b;
            if (k > 0) out[b] += static_cast<int>(k);
        }
        return out;
    }

    void pipe_of_section(tally& t, const profile& f, std::size_t i) {
        const node& a = f.nodes[i];
        // "pipes: the length of every section by material and diameter"
        const double l = a.length;
        if (pipe_in_pipe(a)) {
            t.add(fill(lang.msg("msg_MatConcentricPipe"),
                       {a.material, general(a.diameter.in), general(a.diameter.out)}),
                  l, metres(l) + " m from " + a.name);
            return;
        }
        const pipe_series* s = series_of(f, a);
        std::size_t size = 0;
        bool listed = false;
        if (s)
            for (; size < s->diameters.size(); ++size)
                if (number(s->diameters[size]) == a.diameter.in) {
                    listed = true;
                    break;
                }
        if (!listed) {
            t.add(fill(lang.msg("msg_MatPipe"), {a.material, general(a.diameter.in)}), l,
                  metres(l) + " m from " + a.name);
            return;
        }
        const std::string thickness = size < s->thicknesses.size() ? s->thicknesses[size] : "";
        const std::vector<double> lengths = size < s->lengths.size() ? s->lengths[size] : std::vector<double>{};
        // "a series without a producer leaves no empty field between commas"
        const auto named = [&](const char* key, std::vector<std::string> args) {
            std::string pattern = lang.msg(key);
            if (s->producer.empty()) {
                const std::size_t first = pattern.find("%s"), second = pattern.find("%s", first + 2);
                if (second != std::string::npos && pattern.compare(second - 2, 2, ", ") == 0) {
                    pattern.erase(second - 2, 4);
                    args.erase(args.begin() + 1);
                }
            }
            return fill(pattern, args);
        };
        if (!pr.st.split || lengths.empty()) {
            t.add(named("msg_MatPipeSystem", {s->material, s->producer, general(a.diameter.in), thickness}), l,
                  metres(l) + " m from " + a.name);
            return;
        }
        for (const auto& [bar, count] : bars_of(l, lengths))
            t.add(named("msg_MatPipeSystemBars",
                        {s->material, s->producer, general(a.diameter.in), thickness, general(bar)}),
                  count, std::to_string(count) + " bars for " + metres(l) + " m from " + a.name);
    }

    // --- the objects of the bill ------------------------------------------------

    // A variable of a node's object: the n-th of its side's "|"-separated
    // list (n from 0), the default where it is empty.
    static std::string variable(const node& w, std::size_t n, const std::string& fallback, int side = 1) {
        const std::vector<std::string> items = split(side == 1 ? w.vars : w.vars2, '|', false);
        if (n >= items.size() || trim(items[n]).empty()) return fallback;
        std::string v = trim(items[n]);
        for (char& c : v)
            if (c == ',') c = '.';
        return v;
    }
    // "d the smaller number of the node's "Diameter" cell"
    static double smaller(const node& w) { return std::min(w.diameter.in, w.diameter.out); }
    // "D the first diameter of the section from the node (at the last node,
    // of the section before it)"
    static double section_diameter(const profile& f, std::size_t i) {
        const std::size_t at = i + 1 < f.nodes.size() || i == 0 ? i : i - 1;
        return f.nodes[at].diameter.in;
    }

    // The fittings whose line is one piece of one fitting at its node: "a
    // node shared by two joined profiles ... a fitting of one piece ... in
    // the first included profile of the list that has it at that node";
    // "a node's transition" among them.
    static bool one_piece(const std::string& k) {
        static const std::set<std::string> kinds = {"zasuwa",
                                                    "zawor",
                                                    "odpowietrznik",
                                                    "spust",
                                                    "hydrant nadz.",
                                                    "hydrant podz.",
                                                    "zdroj",
                                                    "szafka",
                                                    "szafkb",
                                                    "zestaw wodomierzowy",
                                                    "wejscie do budynku",
                                                    "kolano",
                                                    "nawiertka",
                                                    "ruroci\xB9g",
                                                    "rynna",
                                                    "przejscie"};
        return kinds.count(k) != 0;
    }

    // The tees already billed, by profile and node: "the first such one not
    // billed yet joins it ... and is billed no more".
    std::set<std::pair<std::size_t, std::size_t>> tees_billed;

    // The fittings of node i of profile p in its bill ("fittings at the
    // nodes, by the node's object").
    void fittings(tally& t, std::size_t p, std::size_t i) {
        const profile& f = pr.profiles[p];
        const node& w = f.nodes[i];
        const std::string& k = w.kind;
        const double d = smaller(w);
        const std::string at = w.name.empty() ? "" : w.name;
        const std::string where = (w.name.empty() ? f.name + " node " + std::to_string(i + 1) : w.name);
        // A line of one piece, counted once at a node joined profiles share.
        const auto piece = [&](const std::string& name) {
            t.add(name, 1, k + " at " + where,
                  at.empty() ? "" : std::string("piece\x01") + f.network + k + "\x01" + at);
        };
        // A line of the node's object that a shared node counts once.
        const auto part = [&](const std::string& name, double q) {
            t.add(name, q, k + " at " + where, at.empty() ? "" : "node\x01" + at);
        };
        const auto msg = [&](const char* key) { return lang.msg(key); };
        if (k.empty() || k == "przejscie") {
            // "a transition: at a node with no object where the material or d
            // changes from the node before ... a node with the object
            // "transition" always has its line"
            const node* before = i > 0 ? &f.nodes[i - 1] : nullptr;
            const bool same_material = !before || before->material == w.material;
            const bool same_diameter = !before || smaller(*before) == d;
            if (same_material && same_diameter && k.empty()) return;
            // "named in the direction of flow: 1 the pipe the water comes
            // in by, 2 the one it leaves by; where the profile's "Flow
            // direction" runs down the table ("-->") the node before and this
            // one, where it runs up the table ("<--") this one and the node
            // before"
            const node& one = before && !f.forward ? w : before ? *before : w;
            const node& two = before && !f.forward ? *before : w;
            const double d1 = smaller(one), d2 = smaller(two);
            const std::string material = same_material ? w.material : one.material + "/" + two.material;
            std::string name;
            if (same_material && same_diameter) name = fill(msg("msg_Transition"), {material, general(d)});
            else if (same_material) name = fill(msg("msg_Reducer"), {material, general(d1), general(d2)});
            else if (same_diameter) name = fill(msg("msg_Transition"), {material, general(d1)});
            else name = fill(msg("msg_TransitionVariousDiameters"), {material, general(d1), general(d2)});
            // The object "transition" is one piece; a change of the pipe at
            // a node without an object is "any other line".
            if (k == "przejscie") piece(name);
            else part(name, 1);
            return;
        }
        if (k == "zasuwa") piece(fill(msg("msg_MatDamper"), {general(d)}));
        else if (k == "zawor") piece(fill(msg("msg_MatValve"), {general(d)}));
        else if (k == "odpowietrznik") piece(fill(msg("msg_MatDeaerator"), {general(d)}));
        else if (k == "spust") piece(fill(msg("msg_MatDrainValve"), {general(d)}));
        else if (k == "zdroj") piece(msg("msg_MatStreetWaterPump"));
        else if (k == "szafka" || k == "szafkb") piece(msg("msg_MatGasBox"));
        else if (k == "kolano") {
            // "at a profile's first or last node, where it has no turn of its
            // own, an angle of 0 is the angle of the first node of that name
            // with an elbow and an angle in another profile of the same type"
            double angle = w.angle;
            if (angle == 0 && !at.empty() && (i == 0 || i + 1 == f.nodes.size()))
                for (std::size_t q = 0; q < pr.profiles.size() && angle == 0; ++q) {
                    if (q == p || pr.profiles[q].network != f.network) continue;
                    for (const node& o : pr.profiles[q].nodes)
                        if (o.name == at && o.kind == "kolano" && o.angle != 0) {
                            angle = o.angle;
                            break;
                        }
                }
            piece(angle != 0 ? fill(msg("msg_MatElbow"), {general(d), general(std::fabs(angle))})
                             : fill(msg("msg_MatElbowWithoutAngle"), {general(d)}));
        } else if (k == "hydrant nadz." || k == "hydrant podz.") {
            // "Pillar hydrant V mm ... on a branch after it where its second
            // variable is 1": nothing after the size otherwise.
            const bool on_branch = variable(w, 1, "0") == "1";
            std::string name = fill(msg(k == "hydrant nadz." ? "msg_MatGroundHydrant" : "msg_MatUndergroundHydrant"),
                                    {variable(w, 0, "80"), on_branch ? msg("msg_MatBranchHydrant") : ""});
            while (!on_branch && !name.empty() && name.back() == ' ') name.pop_back();
            piece(name);
        } else if (k == "rynna") piece(fill(msg("msg_MatGutter"), {variable(w, 0, "100", 2)}));
        else if (k == "zestaw wodomierzowy" || k == "wejscie do budynku")
            piece(fill(msg("msg_MatWaterMeterSet"),
                       {general(i + 1 == f.nodes.size() && i > 0 ? smaller(f.nodes[i - 1]) : d)}));
        else if (k == "nawiertka" || k == "ruroci\xB9g") {
            const double dd = section_diameter(f, i);
            const double b = std::max(dd, number(variable(w, 0, general(d))));
            piece(fill(msg(k == "nawiertka" ? "msg_MatClampSaddle" : "msg_MatBranch"), {general(b), general(dd)}));
        } else if (k == "tr\xF3jnik") {
            if (tees_billed.count({p, i})) return;
            tees_billed.insert({p, i});
            const double dd = section_diameter(f, i);
            const std::string v = variable(w, 0, "");
            std::string name = msg("msg_MatPipeTee") +
                               (v.empty() ? " " + general(dd) + " mm" : " " + v + " mm / " + general(dd) + " mm");
            if (!w.name.empty())
                for (std::size_t q = 0; q < pr.profiles.size(); ++q) {
                    const profile& g = pr.profiles[q];
                    if (q == p || g.nodes.empty()) continue;
                    bool joined = false;
                    for (const std::size_t e : {std::size_t{0}, g.nodes.size() - 1}) {
                        if (g.nodes[e].name != w.name || g.nodes[e].kind != "tr\xF3jnik" || tees_billed.count({q, e}))
                            continue;
                        name += " / " + general(section_diameter(g, e)) + " mm";
                        tees_billed.insert({q, e});
                        joined = true;
                        break;
                    }
                    if (joined) break;
                }
            part(name, 1);
        } else if (k == "grupa") {
            // "its first variable's codes, separated by ";", each a piece of
            // its own line"
            for (const std::string& code : split(variable(w, 0, ""), ';', false)) {
                const std::string c = trim(code);
                const char* key = c == "wod"   ? "msg_MatWaterMeter"
                                  : c == "zas" ? "msg_MatDamper"
                                  : c == "z"   ? "msg_MatValve"
                                  : c == "zz"  ? "msg_MatNonReturnValve"
                                               : nullptr;
                if (key) part(fill(msg(key), {general(d)}), 1);
            }
        } else if (k == "pion") {
            const double sd = number(variable(w, 0, "110")), h = number(variable(w, 1, "2"));
            if (variable(w, 4, "0") == "1") part(fill(msg("msg_VentCowl"), {general(sd)}), 1);
            if (variable(w, 3, "0") == "1") part(fill(msg("msg_Roof"), {general(sd)}), 1);
            const bool through = variable(w, 6, "0") == "1" || (i != 0 && i + 1 != f.nodes.size());
            const bool bends = variable(w, 5, "0") == "1";
            const std::string tee = msg("msg_MatPipeTee");
            const std::string elbow45 = fill(msg("msg_MatElbow"), {general(sd), "45"});
            if (!bends && through) part(tee + " " + general(sd) + " mm", 1);
            else if (!bends) part(fill(msg("msg_MatElbow"), {general(sd), "90"}), 1);
            else if (through) {
                part(elbow45, 1);
                part(tee + " " + general(sd) + " mm, 45\xB0", 1);
            } else part(elbow45, 2);
            part(fill(msg("msg_Stack"), {general(sd)}), h);
        }
    }

    // The design terrain (the existing one where none is given) at a
    // distance from tank node i along the tank's section: on the straight
    // line from the node's outflow side to the next node's inflow side.
    double terrain_along(const profile& f, std::size_t i, double distance) const {
        const node& w = f.nodes[i];
        const double here = w.design.out != 0 ? w.design.out : w.terrain.out;
        if (i + 1 >= f.nodes.size()) return here;
        const node& n = f.nodes[i + 1];
        const double there = n.design.in != 0 ? n.design.in : n.terrain.in;
        const double run = n.chainage - w.chainage;
        if (run <= 0) return here;
        return here + (there - here) * std::clamp(distance / run, 0.0, 1.0);
    }

    // "the risers that lift each cover of a tank up to the ground, drawn on
    // the profile sheet: the gap of a cover is the design terrain over it
    // (the higher of its two edges) less the top of its neck (the tank's
    // outlet level − the inlet's height over the bottom + the tank's height,
    // covers included, − the tallest neck + this cover's neck); rings = the
    // gap ÷ the cover's ring height, rounded up, at most the cover's greatest
    // number of rings; a gap of 5 mm or less has none; the rings of a round
    // cover on the line “Riser dia. W m, height h m” (W the cover's width, h
    // one ring's height), of every cover of that size together"
    void risers(tally& t, const profile& f, std::size_t i, const tank_sizes& k, const std::string& where,
                const std::string& key) {
        if (!k.known) return;
        double tallest = 0;
        for (const tank_cover& c : k.covers) tallest = std::max(tallest, c.neck);
        // "the pipe level at the tank's node, where its inlet enters, − the
        // inlet's height over the bottom, which gives the tank's bottom, +
        // the tank's height, covers included, − the tallest neck + this
        // cover's neck; not the outlet's level"
        const double necks_foot = invert(f, i, true) - k.hi + k.h - tallest / 1000;
        int number_of_cover = 0;
        for (const tank_cover& c : k.covers) {
            ++number_of_cover;
            if (c.width <= 0) continue;
            const double along = c.length > 0 ? c.length : c.width;
            const double ground =
                std::max(terrain_along(f, i, c.left / 1000), terrain_along(f, i, (c.left + along) / 1000));
            const double gap = ground - (necks_foot + c.neck / 1000);
            if (gap <= 0.005) continue;
            // "a cover without a ring height takes one riser as tall as the
            // gap ... at most the cover's greatest number of rings (none
            // where it gives −1, no limit where it gives 0) ... a
            // rectangular cover W × L on the line “Riser W x L m, height g m
            // (n x h m)”, g the gap and n the rings it needs"
            const double ring = c.ring > 0 ? c.ring / 1000 : gap;
            const double needed = std::ceil(gap / ring - 1e-9);
            double rings = needed;
            if (c.most > 0) rings = std::min(rings, static_cast<double>(c.most));
            else if (c.most < 0) rings = 0;
            const std::string line =
                c.length > 0 ? fill(lang.msg("msg_MatLongExtender"),
                                    {o.printed(c.width / 1000), o.printed(c.length / 1000), o.printed(gap),
                                     std::to_string(static_cast<int>(needed)), o.printed(ring)})
                             : fill(lang.msg("msg_MatCylLongExtender"), {o.printed(c.width / 1000), o.printed(ring)});
            t.add(line, rings,
                  "cover " + std::to_string(number_of_cover) + " of the tank at " + where + ": gap " + metres(gap) +
                      " m",
                  key);
        }
    }

    // "over the treatment plant's boxes ... risers 0.32 m across in rings of
    // 0.25 m: the gap is the higher design ground at the node (the existing
    // one where none is given) less the box's top, 0.405 m over the node's
    // lower pipe level; over a collecting box a second riser, from 0.405 m
    // over the node's higher pipe level up to the lower design ground;
    // rings = the gap ÷ 0.25, rounded up, none for a gap of 5 mm or less
    // ... with “Piezometer” ticked ... the closing box's sampling tube, 0.20
    // m across in pieces of 2.00 m up to the node's greater depth less 0.405
    // m"
    void box_risers(tally& t, const node& w, const std::string& where, const std::string& key) {
        const auto ground = [](double design, double terrain) { return design != 0 ? design : terrain; };
        const double in = ground(w.design.in, w.terrain.in), out = ground(w.design.out, w.terrain.out);
        const double lower_level = std::min(w.level.in, w.level.out);
        const double higher_level = std::max(w.level.in, w.level.out);
        const auto riser = [&](double gap, double across, double ring, const std::string& what) {
            if (gap <= 0.005) return;
            t.add(fill(lang.msg("msg_MatCylLongExtender"), {o.printed(across), o.printed(ring)}),
                  std::ceil(gap / ring - 1e-9), what + " at " + where + ": gap " + metres(gap) + " m", key);
        };
        riser(std::max(in, out) - (lower_level + 0.405), 0.32, 0.25, "the riser of the box");
        if (w.kind == "sl-rcolv")
            riser(std::min(in, out) - (higher_level + 0.405), 0.32, 0.25, "the second riser of the collecting box");
        if (w.kind == "sl-rbou" && pr.st.plant.piezometer)
            riser(std::max(w.depth.in, w.depth.out) - 0.405, 0.20, 2.00, "the sampling tube");
    }

    // "a tank whose name is empty on a line of its kind as the Insert
    // object menu names it"
    std::string tank_kind_caption(const std::string& k) const {
        static const std::map<std::string, const char*> items = {
            {"osadnik", "mi_SepticTank"},         {"oczyszczalnia", "mi_SewageTreatmentPlant"},
            {"separatort", "mi_GreaseSeparator"}, {"separatoro", "mi_OilSeparator"},
            {"deszcz", "mi_RainwaterTank"},       {"lpg_tank", "mi_lpgTank"}};
        const auto it = items.find(k);
        if (it == items.end()) return k;
        std::string caption;
        for (const char c : value_of(lang.lang, "Form1", it->second))
            if (c != '&') caption += c;
        return trim(caption);
    }

    // The objects of node i of profile p in its bill: manholes, boxes,
    // tanks, fittings.
    void objects(tally& t, std::size_t p, std::size_t i) {
        const profile& f = pr.profiles[p];
        const node& w = f.nodes[i];
        const std::string where = w.name.empty() ? f.name + " node " + std::to_string(i + 1) : w.name;
        const std::string key = w.name.empty() ? "" : "node\x01" + w.name;
        const manhole m = manhole_at(p, i);
        if (w.kind == "sl-rr" || w.kind == "sl-rbou" || w.kind == "sl-rcolv" || w.kind == "sl-rap") {
            // "a box typed by its code ... the size after "@" in its comment,
            // 0.425 m where it gives none"
            const char* name = w.kind == "sl-rr"      ? "msg_MatBeginDrainSump"
                               : w.kind == "sl-rbou"  ? "msg_MatEndDrainSump"
                               : w.kind == "sl-rcolv" ? "msg_MatEndSandFilterSump"
                                                      : "msg_MatAerationSump";
            double size = 0.425;
            const std::size_t at = w.comment.find('@');
            if (at != std::string::npos) {
                const std::string given = trim(split(w.comment.substr(at + 1), '/').empty()
                                                   ? std::string()
                                                   : split(w.comment.substr(at + 1), '/').front());
                if (number(given) > 0) size = number(given);
            }
            t.add(fill(lang.msg(name), {general(size)}), 1, "box at " + where, key);
            if (w.kind != "sl-rap") box_risers(t, w, where, key);
        } else if (m.is && m.box) {
            // "distributing, closing, collecting, aerating"; the object
            // window's "collecting" is the sump's kind n, "aerating" a.
            const char* name = m.box == 'r'   ? "msg_MatBeginDrainSump"
                               : m.box == 'z' ? "msg_MatEndDrainSump"
                               : m.box == 'a' ? "msg_MatAerationSump"
                                              : "msg_MatEndSandFilterSump";
            t.add(fill(lang.msg(name), {general(m.diameter)}), 1, "box at " + where, key);
        } else if (m.is) {
            t.add(fill(lang.msg(m.meter ? "msg_MatWMManhole" : "msg_MatManhole"),
                       {general(m.diameter), o.printed(m.height)}),
                  1, "manhole at " + where, key);
        }
        if (tank_kind(w.kind)) {
            const tank_sizes k = tank_at(f, w);
            t.add(trim(k.name).empty() ? tank_kind_caption(w.kind) : k.name, 1, "tank at " + where, key);
            risers(t, f, i, k, where, key);
        }
        if (!m.is) fittings(t, p, i);
    }

    // The drops of the pipes entering the sumps of profile p: "a pipe that
    // enters a sump higher over its bottom than the settings' drop
    // threshold ... gets a drop pipe ... in every type but the pump station;
    // a sump whose "Drop" is ticked gets one for a pipe that enters above
    // its bottom ... (a pipe at the bottom gets none)". A pipe enters the
    // node at its lower end, whichever way the profile is drawn (a level
    // pipe: the one the profile flows into). "One sump serves every profile
    // that has a node of the same name": a node that bears no object, only
    // the name of a node bearing the sump (a branch ending at it), is that
    // sump's too, and its pipe drops into it as any other.
    void drops(tally& t, std::size_t p) {
        const profile& f = pr.profiles[p];
        for (std::size_t i = 0; i + 1 < f.nodes.size(); ++i) {
            const double from = invert(f, i, true), to = invert(f, i + 1, false);
            const bool down = from > to || (from == to && f.forward);
            const std::size_t at = down ? i + 1 : i;
            const node& w = f.nodes[at];
            const sump* s = sump_at(f, w);
            std::size_t bearer_profile = p, bearer = at;
            if (!s && w.kind.empty() && !w.name.empty())
                for (std::size_t q = 0; q < pr.profiles.size() && !s; ++q)
                    for (std::size_t k = 0; k < pr.profiles[q].nodes.size() && !s; ++k)
                        if (pr.profiles[q].nodes[k].name == w.name &&
                            (s = sump_at(pr.profiles[q], pr.profiles[q].nodes[k]))) {
                            bearer_profile = q;
                            bearer = k;
                        }
            if (!s) continue;
            const manhole m = manhole_at(bearer_profile, bearer);
            const double height = (down ? to : from) - m.bottom;
            const bool drop = s->drop ? height > 1e-6 : s->kind != 'p' && height > pr.st.drop + 1e-9;
            if (!drop) continue;
            // "the diameter the object gives ... or, where that is 0, the
            // diameter of the pipe that falls through it"
            const double d = s->drop_diameter > 0 ? s->drop_diameter : f.nodes[i].diameter.in;
            t.add(fill(lang.msg("msg_MatDrop"), {general(std::round(d)), o.printed(height)}), 1,
                  "drop into " + (w.name.empty() ? std::to_string(at + 1) : w.name) + " from " + f.name + " " +
                      std::to_string(i + 1));
        }
    }

    // --- one profile ---------------------------------------------------------

    tally profile_tally(std::size_t p) {
        const profile& f = pr.profiles[p];
        tally t;
        t.node_sidefill.assign(f.nodes.size(), 0);
        // "the types water supply, gas, heating, sewer and other (storm
        // water and land drainage are not tested)"
        const bool tested = f.network == 'w' || f.network == 'g' || f.network == 'c' || f.network == 'd' ||
                            f.network == 'i';
        for (std::size_t i = 0; i + 1 < f.nodes.size(); ++i) {
            const char k = section_kind(f, i);
            if (k == 'p') {
                trench(t, f, i);
                const earth e = cut_and_fill(f, i);
                const node& a = f.nodes[i];
                t.cut += e.c * wm(a);
                t.embankment += (wm(a) + 2 * pr.st.a + e.h * pr.st.m) * e.f;
                if (tested) t.leak_test += f.nodes[i + 1].chainage - a.chainage;
                pipe_of_section(t, f, i);
            } else if (k == 'd') {
                field(t, f, i, true);
            } else if (k == 'f') {
                filter(t, f, i);
                // The filter's section keeps its pipe in the bill.
                pipe_of_section(t, f, i);
            }
        }
        for (std::size_t i = 0; i < f.nodes.size(); ++i) {
            const manhole m = manhole_at(p, i);
            if (m.is && counts_manhole(p, i)) pit(t, p, i, m);
            if (tank_kind(f.nodes[i].kind)) tank_pit(t, p, i, tank_at(f, f.nodes[i]));
            objects(t, p, i);
        }
        drops(t, p);
        // "casing pipes of the casing pipes editor: length by type, material
        // and diameter (a row of no diameter and no length, an empty one,
        // none)"
        for (const casing& c : f.casings) {
            if (c.diameter == 0 && c.length == 0) continue;
            // The casing's words, those it has, one blank apart.
            std::string words;
            for (const std::string& part : {c.kind, c.material, general(c.diameter)})
                if (!trim(part).empty()) words += (words.empty() ? "" : " ") + trim(part);
            t.add(fill(lang.msg("msg_MatCasingPipe"), {words}), std::fabs(c.length),
                  general(std::fabs(c.length)) + " m of casing");
        }
        return t;
    }

    figures figures_of(const std::vector<std::size_t>& included, const std::vector<tally>& tallies, bool one_profile) {
        figures out;
        double sidefill = 0;
        double depth_max = -INFINITY, depth_min = INFINITY, slope_max = -INFINITY, slope_min = INFINITY;
        double longest = 0;
        std::map<std::string, bill_line> lines;
        std::vector<std::string> order;
        // The profile that first brought a line's node (or a fitting's
        // piece) into this bill.
        std::map<std::string, std::size_t> first_profile;
        for (const std::size_t p : included) {
            const profile& f = pr.profiles[p];
            const tally& t = tallies[p];
            for (const double s : t.node_sidefill) sidefill += std::max(0.0, s);
            out.rows[fr_trench] += t.excavation_trench;
            out.rows[fr_pits] += t.excavation_pits;
            out.rows[fr_plant] += t.excavation_plant;
            out.rows[fr_bedding] += t.bedding;
            out.rows[fr_embankment] += t.embankment;
            out.rows[fr_turf] += t.turf;
            out.rows[fr_walls] += t.walls;
            out.rows[fr_to_exchange] += t.to_exchange;
            out.rows[fr_infrastructure] += t.infrastructure;
            out.cut += t.cut;
            out.leak_test += t.leak_test;
            out.tank_excavation += t.tank_excavation;
            out.tanks_volume += t.tanks_volume;
            double profile_sidefill = 0;
            for (const double s : t.node_sidefill) profile_sidefill += std::max(0.0, s);
            out.backfill += std::max(0.0, t.excavation_trench + t.excavation_pits + t.excavation_plant - t.bedding -
                                              profile_sidefill - t.fill_of_trench);
            // "the largest and smallest depth and slope are those of the
            // "Depth" and "Slope" columns (a tank's section has no slope),
            // the total length is the last node's chainage less the first's,
            // the number of segments the nodes less one, the longest segment
            // the largest of the "Length" column"
            for (const node& w : f.nodes) {
                depth_max = std::max({depth_max, w.depth.in, w.depth.out});
                depth_min = std::min({depth_min, w.depth.in, w.depth.out});
            }
            for (std::size_t i = 0; i + 1 < f.nodes.size(); ++i) {
                longest = std::max(longest, f.nodes[i].length);
                if (tank_kind(f.nodes[i].kind)) continue;
                slope_max = std::max(slope_max, std::fabs(f.nodes[i].slope));
                slope_min = std::min(slope_min, std::fabs(f.nodes[i].slope));
            }
            if (f.nodes.size() >= 2) {
                out.rows[fr_length] += f.nodes.back().chainage - f.nodes.front().chainage;
                out.rows[fr_sections] += static_cast<double>(f.nodes.size() - 1);
                out.segments = true;
            }
            // The bill: every line of the profile's. In the project's and a
            // network type's bill "a fitting of one piece ... in the first
            // included profile of the list that has it at that node"; "any
            // other line whose nodes the line of the same name holds
            // already for an earlier profile ... adds nothing"; "a drop ...
            // always counts".
            for (const std::string& name : t.order) {
                double q = 0;
                std::string words;
                for (const tally::part& part : t.parts.at(name)) {
                    if (!one_profile && !part.key.empty()) {
                        const std::string key = part.key.rfind("piece", 0) == 0 ? part.key : name + "\x02" + part.key;
                        const auto [it, first] = first_profile.emplace(key, p);
                        if (!first && it->second != p) continue;
                    }
                    q += part.q;
                    words += (words.empty() ? "" : " + ") + part.words;
                }
                if (words.empty()) continue;
                if (!lines.count(name)) {
                    order.push_back(name);
                    lines[name] = {name, 0, ""};
                }
                lines[name].quantity += q;
                lines[name].words += (lines[name].words.empty() ? "" : " + ") + words;
            }
        }
        out.rows[fr_sidefill] = sidefill;
        out.rows[fr_excavation] = out.rows[fr_trench] + out.rows[fr_pits] + out.rows[fr_plant];
        out.depths = std::isfinite(depth_max);
        out.slopes = std::isfinite(slope_max);
        out.rows[fr_depth_max] = out.depths ? depth_max : 0;
        out.rows[fr_depth_min] = out.depths ? depth_min : 0;
        const auto unit = [&](double per_cent) {
            switch (pr.st.slope_unit) {
                case 1: return per_cent * 10;
                case 2: return per_cent == 0 ? 0 : 100 / per_cent;
                default: return per_cent;
            }
        };
        out.rows[fr_slope_max] = out.slopes ? unit(slope_max) : 0;
        out.rows[fr_slope_min] = out.slopes ? unit(slope_min) : 0;
        out.rows[fr_section_max] = longest;
        // The earth lines: "“Sand - bedding and sidefill”: the profile's
        // sidefill + bedding (m3); the excavation by what it is dug for"
        const auto earth_line = [&](const std::string& name, double q, const std::string& words) {
            if (!lines.count(name)) order.push_back(name);
            lines[name] = {name, q, words};
        };
        earth_line(lang.msg("msg_Sand2"), sidefill + out.rows[fr_bedding], "sidefill + bedding");
        earth_line(lang.msg("msg_TrenchExcavation"), out.rows[fr_trench], "pipe trench");
        earth_line(lang.msg("msg_PitsExcavation"), out.rows[fr_pits], "manhole pits");
        earth_line(lang.msg("msg_PlantExcavation"), out.rows[fr_plant], "treatment plant works");
        for (const std::string& name : order) out.bill.push_back(lines.at(name));
        return out;
    }
};

}  // namespace

result compute(const std::string& project_file, const options& o) {
    const project pr = read_project(project_file, o);
    calculator c(pr, o);
    result out;
    std::vector<tally> tallies;
    for (std::size_t p = 0; p < pr.profiles.size(); ++p) tallies.push_back(c.profile_tally(p));
    std::vector<std::size_t> included;
    bool field = false;
    for (std::size_t p = 0; p < pr.profiles.size(); ++p) {
        const profile& f = pr.profiles[p];
        out.profile_names.push_back(f.name);
        out.drawn.push_back(f.drawn);
        out.network.push_back(f.network);
        out.profiles.push_back(c.figures_of({p}, tallies, true));
        if (f.drawn) included.push_back(p);
        for (std::size_t i = 0; i + 1 < f.nodes.size(); ++i) field = field || c.section_kind(f, i) == 'd';
    }
    out.project = c.figures_of(included, tallies, false);
    for (const char network : std::string("wkdgcmi")) {
        std::vector<std::size_t> of_type;
        for (const std::size_t p : included)
            if (pr.profiles[p].network == network) of_type.push_back(p);
        if (!of_type.empty()) out.networks[network] = c.figures_of(of_type, tallies, false);
    }
    // "in a project with a drainage field “Soil” = embankment − soil to
    // replace, where the embankment is the larger"
    figures& all = out.project;
    if (field && all.rows[fr_embankment] > all.rows[fr_to_exchange])
        all.bill.push_back({c.lang.msg("msg_Soil"), all.rows[fr_embankment] - all.rows[fr_to_exchange],
                            "embankment - soil to replace"});
    // The templates' variables.
    std::map<std::string, double>& v = out.variables;
    v["stat_aobjetosc_zasypki"] = all.backfill;
    v["stat_adlugosc_proby_szczelnosci"] = all.leak_test;
    v["stat_aobjetosc_wykopu_pod_osadniki"] = all.tank_excavation;
    v["o_objetosc_osadnikow"] = all.tanks_volume;
    int crossings = 0;
    for (const std::size_t p : included) crossings += pr.profiles[p].crossings;
    v["stat_ailosc_kolizji"] = crossings;
    // "a pump station counts as one in the statistics": "a sump of the pump
    // station type, and any sump (but a water meter one) whose pipe leaves
    // it higher, in the flow's direction, than the incoming pipe enters it"
    // (Import and export); a node's name once.
    std::set<std::string> stations;
    int unnamed = 0;
    for (const std::size_t p : included) {
        const profile& f = pr.profiles[p];
        for (const node& w : f.nodes) {
            char kind = 0;
            if (w.kind == "sump") {
                const sump* s = c.sump_at(f, w);
                kind = s ? s->kind : 0;
            } else if (w.kind == "rewizyjna" || w.kind == "wodomierzowa") {
                kind = w.kind == "wodomierzowa" ? 'w' : 's';
            }
            if (kind == 0 || kind == 'w') continue;
            const double in = f.forward ? w.level.in : w.level.out, out = f.forward ? w.level.out : w.level.in;
            if (kind != 'p' && !(out > in)) continue;
            if (w.name.empty()) ++unnamed;
            else stations.insert(w.name);
        }
    }
    v["stat_ailosc_pompowni"] = static_cast<double>(stations.size()) + unnamed;
    if (field) {
        const plant_page& pl = pr.st.plant;
        double length = 0, gravel = 0, sand = 0, first_l = -1;
        for (const std::size_t p : included) {
            const profile& f = pr.profiles[p];
            for (std::size_t i = 0; i + 1 < f.nodes.size(); ++i)
                if (c.section_kind(f, i) == 'd') {
                    const double l = f.nodes[i + 1].chainage - f.nodes[i].chainage;
                    if (first_l < 0) first_l = l;
                    const double e = pl.end_bar_drain ? 1 : 0;
                    const double dl = pl.beds * (pl.drains * l + e * (pl.drains - 1) * pr.st.spacing);
                    const double wd = std::max(calculator::wm(f.nodes[i]), 0.50);
                    length += dl;
                    gravel += dl * wd * pr.st.gravel;
                    sand += dl * wd * pr.st.sand;
                }
        }
        v["o_drenaz_ilosc_nitek"] = pl.drains;
        v["o_drenaz_ilosc_poletek"] = pl.beds;
        v["o_drenaz_dlugosc_nitki"] = first_l;
        v["o_drenaz_dlugosc"] = length;
        v["o_drenaz_objetosc_zwiru"] = gravel;
        v["o_drenaz_objetosc_piasku"] = sand;
    }
    out.unruled.assign(c.unruled.begin(), c.unruled.end());
    out.unruled.insert(out.unruled.end(), pr.notes.begin(), pr.notes.end());
    return out;
}

}  // namespace guide_quantities
