/*
 * Maps between the object keys stored in a node's obiekt text, the menu items that place objects,
 * and their captions in the language in use. It also sorts keys into groups such as tanks, sumps,
 * fittings and others. The items table drives the menu and the key-to-caption direction, and the
 * classes table drives jest_obiekt2. nazwa2obiekt turns a caption back into a key by comparing it
 * with every caption. Further functions tie a node to its tank or sump record, copy that record to
 * another node, and find drainage runs from the objects at a segment's two ends.
 */
#include "model/objects.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/rys1.h"
#include "model/drainage.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/project_edit.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "platform/ascii_text.h"
#include "platform/sysutils.h"

namespace {

// The order here is the menu order handed out by object_menu_items. mi_Tank and mi_SepticTank both
// carry the key osadnik. The lookups that go from a key to an item skip mi_Tank, so osadnik
// resolves to mi_SepticTank.
const std::vector<object_menu_item> items = {
    {"mi_blank", "(bez obiektu)", "", "", true, false, true},
    {"mi_Sump", "Studzienka", "sump", "", true, true, true},
    {"mi_Tank", "Zbiornik", "osadnik", "", false, true, true},
    {"mi_SepticTank", "Osadnik", "osadnik", "", true, false, true},
    {"mi_SewageTreatmentPlant", "Oczyszczalnia", "oczyszczalnia", "", true, false, true},
    {"mi_GreaseSeparator", "Separator tłuszczu"_cp, "separatort", "", true, false, true},
    {"mi_OilSeparator", "Separator węglowodorów"_cp, "separatoro", "", true, false, true},
    {"mi_lpgTank", "Zbiornik na gaz płynny"_cp, "lpg_tank", "", true, false, true},
    {"mi_RainwaterTank", "Zbiornik na deszczówkę"_cp, "deszcz", "", true, false, true},
    {"mi_Fittings", "Armatura", "", "", true, false, false},
    {"mi_GateValve", "Zasuwa", "zasuwa", "mi_Fittings", true, false, true},
    {"mi_GroundHydrant", "Hydrant nadz.", "hydrant nadz.", "mi_Fittings", true, false, true},
    {"mi_UndergroundHydrant", "Hydrant podz.", "hydrant podz.", "mi_Fittings", true, false, true},
    {"mi_PipeTee", "Trójnik"_cp, "trójnik"_cp, "mi_Fittings", true, false, true},
    {"mi_ClampSaddle", "Nawiertka z zasuwą"_cp, "nawiertka", "mi_Fittings", true, false, true},
    {"mi_Pipe", "Rurociąg"_cp, "rurociąg"_cp, "mi_Fittings", true, false, true},
    {"mi_Elbow", "Kolano", "kolano", "mi_Fittings", true, false, true},
    {"mi_Valve", "Zawór"_cp, "zawor", "mi_Fittings", true, false, true},
    {"mi_Transition", "Przejście"_cp, "przejscie", "mi_Fittings", true, false, true},
    {"mi_StreetWaterPump", "Zdrój uliczny"_cp, "zdroj", "mi_Fittings", true, false, true},
    {"mi_Deaerator", "Odpowietrznik", "odpowietrznik", "mi_Fittings", true, false, true},
    {"mi_DrainValve", "Zawór spustowy"_cp, "spust", "mi_Fittings", true, false, true},
    {"mi_Other", "Inne", "", "", true, false, false},
    {"mi_Building", "Budynek", "budynek", "mi_Other", true, false, true},
    {"mi_TrenchSlope", "Rów"_cp, "rów"_cp, "mi_Other", true, false, true},
    {"mi_GasBox", "Szafka", "szafka", "mi_Other", true, false, true},
    {"mi_GasBoxOnTheWall", "Szafka na budynku", "szafkb", "mi_Other", true, false, true},
    {"mi_WaterMeterSet", "Zestaw wodomierzowy", "zestaw wodomierzowy", "mi_Other", true, false, true},
    {"mi_BuildingEntrance", "Wejście do budynku"_cp, "wejscie do budynku", "mi_Other", true, false, true},
    {"mi_Gutter", "Rynna", "rynna", "mi_Other", true, false, true},
    {"mi_Reservoir", "Zbiornik wodny", "zbiornikw", "mi_Other", true, false, true},
    {"mi_Stack", "Pion", "pion", "mi_Other", true, false, true},
    {"mi_Other2", "Inne", "", "", false, true, false},
    {"mi_Fittings2", "Armatura", "", "", false, true, false},
};

// One classification row: a key and the groups it belongs to. A key may be in several groups; the
// building-like keys also count as other.
struct object_class {
    std::string_view key;
    bool tank, sump, building, other, fitting;
};

// Each key appears once. Some keys, such as filtr, grupa and rewizyjna, have no menu item.
const object_class classes[] = {
    {"osadnik", true, false, false, false, false},
    {"oczyszczalnia", true, false, false, false, false},
    {"filtr", true, false, false, false, false},
    {"separatort", true, false, false, false, false},
    {"separatoro", true, false, false, false, false},
    {"deszcz", true, false, false, false, false},
    {"lpg_tank", true, false, false, false, false},
    {"sump", false, true, false, false, false},
    {"rewizyjna", false, true, false, false, false},
    {"wodomierzowa", false, true, false, false, false},
    {"budynek", false, false, true, true, false},
    {"rynna", false, false, true, true, false},
    {"szafkb", false, false, true, true, false},
    {"zestaw wodomierzowy", false, false, true, true, false},
    {"wejscie do budynku", false, false, true, true, false},
    {"rów"_cp, false, false, false, true, false},
    {"szafka", false, false, false, true, false},
    {"zbiornikw", false, false, false, true, false},
    {"pion", false, false, false, true, false},
    {"zasuwa", false, false, false, false, true},
    {"hydrant nadz.", false, false, false, false, true},
    {"hydrant podz.", false, false, false, false, true},
    {"trójnik"_cp, false, false, false, false, true},
    {"nawiertka", false, false, false, false, true},
    {"rurociąg"_cp, false, false, false, false, true},
    {"kolano", false, false, false, false, true},
    {"zawor", false, false, false, false, true},
    {"przejscie", false, false, false, false, true},
    {"zdroj", false, false, false, false, true},
    {"odpowietrznik", false, false, false, false, true},
    {"spust", false, false, false, false, true},
    {"grupa", false, false, false, false, true},
};

// The item whose caption names a key in the node table (the fittings and
// other objects).
const char* item_of_key(const std::string& key) {
    // Only items that put an object count, and mi_Tank is skipped; the result is null when no item
    // carries the key.
    for (const auto& i : items)
        if (i.puts_object && key == i.key && std::string(i.name) != "mi_Tank") return i.name;
    return nullptr;
}

// The polishing filter has no menu item: its name in the language in use.
std::string filter_name() { return msg("msg_PolishingFilter", "Filtr doczyszczający"_cp); }

}  // namespace

const std::vector<object_menu_item>& object_menu_items() { return items; }

// Linear search by item name; an unknown name gives null.
const object_menu_item* object_menu_item_named(const std::string& name) {
    for (const auto& i : items)
        if (name == i.name) return &i;
    return nullptr;
}

std::string object_caption(const std::string& item_name) {
    const object_menu_item* i = object_menu_item_named(item_name);
    // An unknown item name passes an empty default caption to the view's lookup.
    return view().item_caption(item_name, i ? i->caption : "");
}

namespace {
// Whether the text, ASCII-lower-cased, is the key (without making the
// lower-cased text: asked for every node, many times).
bool is_key(std::string_view text, std::string_view key) { return same_text_as_lower(text, key); }

// The classes by the length of their keys, in list order: a text is a key
// of its own length only.
constexpr std::size_t longest_key = 32;

// Built once, on the first call, as a function-local static. lists[n] holds the classes whose key
// is n bytes long, so jest_obiekt2 compares an object text only with keys of its own length.
const std::array<std::vector<const object_class*>, longest_key>& classes_by_length() {
    static const auto by_length = [] {
        std::array<std::vector<const object_class*>, longest_key> lists;
        for (const auto& c : classes) {
            assert(c.key.size() < longest_key);
            lists[c.key.size()].push_back(&c);
        }
        return lists;
    }();
    return by_length;
}

}  // namespace

bool jest_obiekt2(std::string_view object, std::string_view class_name) {
    // A text of 32 or more bytes cannot be a key, and it would index past the array.
    if (object.size() >= longest_key) return false;
    // The first class whose key matches decides. An unknown class_name gives false, and "vars"
    // accepts other and fitting together. For example, "Zasuwa" is 6 bytes long, matches zasuwa in
    // lists[6] despite the capital letter, and with "armatura" gives true.
    for (const object_class* k : classes_by_length()[object.size()]) {
        const object_class& c = *k;
        if (!is_key(object, c.key)) continue;
        if (class_name == "all") return true;
        if (class_name == "osadnikopodobne") return c.tank;
        if (class_name == "studzienki") return c.sump;
        if (class_name == "budynkopodobne") return c.building;
        if (class_name == "inne") return c.other;
        if (class_name == "armatura") return c.fitting;
        if (class_name == "vars") return c.other || c.fitting;
        return false;
    }
    return false;
}

void obiekt2nazwa(const std::string& key, bool grouped, std::string& out) {
    // Starts from the key itself, so a key that no rule covers comes back only lower-cased. Later
    // rules overwrite earlier ones.
    out = key;
    static const char* const tanks[][2] = {
        {"osadnik", "mi_SepticTank"},
        {"oczyszczalnia", "mi_SewageTreatmentPlant"},
        {"separatort", "mi_GreaseSeparator"},
        {"separatoro", "mi_OilSeparator"},
        {"deszcz", "mi_RainwaterTank"},
        {"lpg_tank", "mi_lpgTank"},
        {"sump", "mi_Sump"},
    };
    for (const auto& t : tanks)
        if (key == t[0]) out = object_caption(t[1]);
    if (key == "filtr") out = filter_name();
    if (key == "pipe") out = view().item_caption("a_PipeSystem", "Typoszereg rur");
    // Grouped, every fitting or other key becomes its group's caption, so zasuwa becomes the
    // lower-cased caption of mi_Fittings. Ungrouped, such a key becomes its own item's caption,
    // and the bare group keys inne and armatura give an empty text.
    if (grouped) {
        if (jest_obiekt2(key, "armatura") || key == "armatura") out = object_caption("mi_Fittings");
        if (jest_obiekt2(key, "inne") || key == "inne") out = object_caption("mi_Other");
    } else {
        // item_of_key gets the lower-cased key because the table keys are lower case, while
        // jest_obiekt2 already ignores ASCII case.
        if (jest_obiekt2(key, "armatura") || jest_obiekt2(key, "inne"))
            if (const char* item = item_of_key(LowerCase(key))) out = object_caption(item);
        if (key == "inne" || key == "armatura") out.clear();
    }
    out = LowerCase(out);
}

std::string obiekt2nazwa(const std::string& key, bool grouped) {
    std::string s;
    obiekt2nazwa(key, grouped, s);
    return s;
}

void nazwa2obiekt(const std::string& name, std::string& out) {
    out = name;
    // An unrecognised name is returned unchanged. Captions are looked up in the language in use,
    // so the reverse map follows the language file, and either tank caption gives osadnik.
    const std::string lowered = LowerCase(name);
    // In this order; a later match wins.
    static const char* const entries[][2] = {
        {"mi_SepticTank", "osadnik"},
        {"mi_Tank", "osadnik"},
        {"mi_SewageTreatmentPlant", "oczyszczalnia"},
        {"", "filtr"},
        {"mi_GreaseSeparator", "separatort"},
        {"mi_OilSeparator", "separatoro"},
        {"mi_RainwaterTank", "deszcz"},
        {"mi_lpgTank", "lpg_tank"},
        {"mi_Sump", "sump"},
        {"mi_ClampSaddle", "nawiertka"},
        {"mi_Reservoir", "zbiornikw"},
        {"mi_Gutter", "rynna"},
        {"mi_WaterMeterSet", "zestaw wodomierzowy"},
        {"mi_BuildingEntrance", "wejscie do budynku"},
        {"mi_GateValve", "zasuwa"},
        {"mi_GroundHydrant", "hydrant nadz."},
        {"mi_UndergroundHydrant", "hydrant podz."},
        {"mi_PipeTee", "trójnik"_cp},
        {"mi_Elbow", "kolano"},
        {"mi_Transition", "przejscie"},
        {"mi_StreetWaterPump", "zdroj"},
        {"mi_Deaerator", "odpowietrznik"},
        {"mi_DrainValve", "spust"},
        {"mi_Building", "budynek"},
        {"mi_Pipe", "rurociąg"_cp},
        {"mi_TrenchSlope", "rów"_cp},
        {"mi_GasBox", "szafka"},
        {"mi_GasBoxOnTheWall", "szafkb"},
        {"mi_Stack", "pion"},
        {"mi_Valve", "zawor"},
    };
    for (const auto& e : entries) {
        // An empty item name stands for the filter, which has no menu item.
        const std::string caption = *e[0] ? object_caption(e[0]) : filter_name();
        // Every entry is checked, so when captions coincide the last matching entry sets the key.
        if (lowered == LowerCase(caption)) out = e[1];
    }
}

std::string nazwa2obiekt(const std::string& name) {
    std::string s;
    nazwa2obiekt(name, s);
    return s;
}

// Unlike object_caption, this reads section Form1 directly and needs an item with a non-empty key.
// filtr gets the filter name, and any other key is returned as given.
std::string object_kind_title(const std::string& key) {
    const std::string lowered = LowerCase(key);
    for (const auto& i : items)
        if (i.puts_object && *i.key && lowered == i.key && std::string(i.name) != "mi_Tank")
            return lang_text("Form1", i.name, i.caption);
    if (lowered == "filtr") return filter_name();
    return key;
}

std::string stored_object_key(std::string_view text) {
    // The text gate valve, in any ASCII case, is stored as the key zasuwa; every other text is
    // kept as it is.
    if (same_text_as_lower(text, "gate valve")) return "zasuwa";
    return std::string(text);
}

std::string treatment_block_name(const std::string& short_name) {
    std::string name;
    treatment_block_name(short_name, name);
    return name;
}

// For an unknown short name `out` is left as it was, so the returning overload gives an empty
// text.
void treatment_block_name(const std::string& short_name, std::string& out) {
    static const char* const codes[][2] = {
        {"osadn", "epurbloc"}, {"separ", "sl-sg"},    {"zloze", "sl-fe"},  {"rozdz", "sl-rr"},
        {"zamyk", "sl-rbou"},  {"zbier", "sl-rcolv"}, {"napow", "sl-rap"},
    };
    for (const auto& c : codes)
        if (short_name == c[0]) out = c[1];
}

// Case-insensitive substring search over each node's obiekt. It returns the first matching index,
// and 0 both when node 0 matches and when no node does.
uint16_t obiekt_szuk(const std::string& text, uint16_t profile) {
    const std::string t = LowerCase(text);
    const auto& nodes = model().profiles.at(profile).nodes;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (LowerCase(nodes[i].obiekt).find(t) != std::string::npos) return static_cast<uint16_t>(i);
    return 0;
}

// Tanks are tied to a node by node id, and sumps by node name and link text. The index found, or
// -1, is also stored in the node's object_index, so the call writes to the model even when nothing
// is found. An empty profile gives -1 without any write.
int znajdz_obiekt(uint16_t profile, int node) {
    odcinek& p = model().profiles.at(profile);
    if (p.nodes.empty()) return -1;
    wezel& w = p.nodes.at(static_cast<std::size_t>(node));
    int result = -1;
    if (jest_obiekt2(w.obiekt, "osadnikopodobne")) {
        for (std::size_t i = 0; i < p.tanks.size(); ++i)
            if (p.tanks[i].adds.node_id == w.id) {
                result = static_cast<int>(i);
                break;
            }
    } else if (SameText(w.obiekt, "sump")) {
        result = model().project.sumps.of_node(w.wez, link_text(profile, node));
    }
    w.object_index = static_cast<int16_t>(result);
    return result;
}

// The given node is listed at its own profile's place in the order. Other profiles add nodes of
// the same name only when that name is non-empty and the profile's rysuj flag is set.
std::vector<node_place> object_places(uint16_t profile, int node) {
    const model_state& m = model();
    const std::string& name = m.profiles.at(profile).nodes.at(static_cast<std::size_t>(node)).wez;
    std::vector<node_place> out;
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        if (p == profile) {
            out.push_back({static_cast<int>(p), node});
            continue;
        }
        if (name.empty() || !m.profiles[p].rysuj) continue;
        const auto& nodes = m.profiles[p].nodes;
        for (std::size_t n = 0; n < nodes.size(); ++n)
            if (nodes[n].wez == name) out.push_back({static_cast<int>(p), static_cast<int>(n)});
    }
    return out;
}

void copy_node_object(uint16_t profile, int from, int to) {
    model_state& m = model();
    odcinek& p = m.profiles.at(profile);
    // Copying onto itself returns before any index is checked or any field is touched.
    if (from == to) return;
    const wezel& source = p.nodes.at(static_cast<std::size_t>(from));
    wezel& target = p.nodes.at(static_cast<std::size_t>(to));
    // var and var2 are copied for every object kind, before any kind-specific record is handled.
    target.var = source.var;
    target.var2 = source.var2;
    if (SameText(source.obiekt, "sump")) {
        sump_list& sumps = m.project.sumps;
        const int own = znajdz_obiekt(profile, from);
        // A sump without a valid record leaves only var and var2 copied.
        if (!sumps.valid(own)) return;
        // A node of the target's name elsewhere shares its manhole with it.
        if (!target.wez.empty())
            for (std::size_t q = 0; q < m.profiles.size(); ++q)
                for (std::size_t k = 0; k < m.profiles[q].nodes.size(); ++k)
                    if (m.profiles[q].nodes[k].wez == target.wez && (q != profile || static_cast<int>(k) != to)) return;
        // The target's own record is found by its name and link. It is replaced when present;
        // otherwise the copy is added. Both go through a project_edit.
        const std::string link = link_text(profile, to);
        const int held = sumps.of_node(target.wez, link);
        project_edit edit;
        mat_studzienka copy = sumps[static_cast<std::size_t>(own)];
        copy.adds.node_name = target.wez;
        // The copy belongs to the target alone: its connections become the target's link text
        // followed by link_end.
        copy.connections = link + link_end;
        if (held >= 0) sumps.change(edit, static_cast<std::size_t>(held)) = std::move(copy);
        else sumps.add(edit, std::move(copy));
    } else if (jest_obiekt2(source.obiekt, "osadnikopodobne")) {
        // The tank record is copied with node_id set to the target's id. A record already holding
        // that id is overwritten; otherwise the copy is appended.
        const int own = znajdz_obiekt(profile, from);
        if (own < 0) return;
        mat_osadnik copy = p.tanks[static_cast<std::size_t>(own)];
        copy.adds.node_id = target.id;
        for (mat_osadnik& t : p.tanks)
            if (t.adds.node_id == target.id) {
                t = std::move(copy);
                return;
            }
        p.tanks.push_back(std::move(copy));
    }
}

namespace {
// Whether the text, ASCII-lower-cased, holds the lower-case `word` (without
// making the lower-cased text).
bool lowered_contains(std::string_view text, std::string_view word) { return holds_text_as_lower(text, word); }

// Gives '0' for a node that is not a sump or a sump without a record, and otherwise the record's
// kind letter. Through znajdz_obiekt it also stores the node's object_index.
char sump_letter(uint16_t profile, int node) {
    const wezel& w = model().profiles[profile].nodes[static_cast<std::size_t>(node)];
    if (!SameText(w.obiekt, "sump")) return '0';
    const int s = znajdz_obiekt(profile, node);
    return s >= 0 ? model().project.sumps[static_cast<std::size_t>(s)].kind : '0';
}
}  // namespace

int drainage_box_node(uint16_t profile, int node) {
    const odcinek& p = model().profiles.at(profile);
    const auto& nodes = p.nodes;
    // A segment runs from node to node + 1, so the last node and any out-of-range index start no
    // run.
    if (node < 0 || node + 1 >= static_cast<int>(nodes.size())) return -1;
    // The codes are fixed: looked up once.
    static const std::string starts = treatment_block_name("rozdz");
    static const std::string closes = treatment_block_name("zamyk");
    static const std::string gathers = treatment_block_name("zbier");
    // A box starts a run when its object text holds the rozdz code or it is a sump of kind 'r'. It
    // ends a run with the zamyk or zbier code, or as a sump of kind 'z'.
    const auto starts_at = [&](int k) {
        return lowered_contains(nodes[static_cast<std::size_t>(k)].obiekt, starts) || sump_letter(profile, k) == 'r';
    };
    const auto ends_at = [&](int k) {
        const std::string_view object = nodes[static_cast<std::size_t>(k)].obiekt;
        return lowered_contains(object, closes) || lowered_contains(object, gathers) || sump_letter(profile, k) == 'z';
    };
    // With node 4 starting and node 5 ending, the result is 4. With pl2r_wart false, node 5
    // starting and node 4 ending give 5.
    if (starts_at(node) && ends_at(node + 1)) return node;
    // Where the water runs against the table (a reversed profile), the run
    // goes from the box after the segment back to the one before it.
    if (!p.pl2r_wart && starts_at(node + 1) && ends_at(node)) return node + 1;
    return -1;
}

bool czy_jest_drenaz(uint16_t profile, int node) { return drainage_box_node(profile, node) >= 0; }

// The two trench widths 0.3 and 0.5 give a mean of 0.4, and drain_trench_width raises that to its
// floor of 0.5.
double trench_mean_width(const wezel& w) { return (w.szer.s1 + w.szer.s2) / 2; }

double drain_trench_width(const wezel& w) { return std::max(trench_mean_width(w), 0.5); }

// Counts the rows of the last-sump grid whose first cell is green. It looks only at as many rows
// as the trench-amount trackbar shows and the grid holds, and gives 0 when the form or either
// control is absent.
uint8_t ile_koncowych_studz() {
    if (!Form1 || !Form1->sg_LastSump || !Form1->tb_DrainageTrenchAmount) return 0;
    const TStringAlignGrid& grid = *Form1->sg_LastSump;
    const int rows = std::min(Form1->tb_DrainageTrenchAmount->Position(), grid.RowCount());
    int count = 0;
    for (int row = 0; row < rows; ++row)
        if (grid.cell_colour(0, row) == clGreen) ++count;
    return static_cast<uint8_t>(count);
}
