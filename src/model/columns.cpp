#include "model/columns.h"

#include <cmath>
#include <limits>

#include "platform/cp1250.h"
#include "platform/sysutils.h"

namespace {

using A = TAlignment;
using V = column_value;
using E = empty_cell;
using U = undo_keeps;
using F = file_form;
using W = wezel;

// The ordinates' and the depth's columns hold a two-sided value whole: a
// drop's "215.13/214.50" and "10.17/9.75" written in the table's font.
constexpr int ordinate_pair_width = 100;
constexpr int depth_pair_width = 80;

constexpr column_info columns[column_kind_count] = {
    {"ter",
     "TerOrd",
     "Teren istn.",
     "m n.p.m.",
     ordinate_pair_width,
     A::taRightJustify,
     2,
     true,
     {.value = V::entered_pair,
      .pair = &W::ter,
      .used = &W::ter_used,
      .emptied = E::empty_value,
      .file = F::pair,
      .namesakes = true}},
    {"dno",
     "PipeOrd",
     "Rzędna rury"_cp,
     "m n.p.m.",
     ordinate_pair_width,
     A::taRightJustify,
     2,
     true,
     {.value = V::pair, .pair = &W::dno, .filled = &W::dno_filled, .emptied = E::shown_zero, .file = F::pair}},
    {"zag",
     "Depth",
     "Zagłębienie"_cp,
     "m",
     depth_pair_width,
     A::taRightJustify,
     2,
     true,
     {.value = V::pair, .pair = &W::zag, .emptied = E::empty_value, .file = F::pair}},
    {"dlug",
     "Length",
     "Długość"_cp,
     "m",
     50,
     A::taRightJustify,
     2,
     true,
     {.value = V::number, .number = &W::dlug, .emptied = E::zero, .file = F::g15}},
    {"spad",
     "Slope",
     "Spadek",
     "%",
     50,
     A::taRightJustify,
     2,
     true,
     // Written to 15 digits, as the lengths: a slope with no finite decimal
     // (0.05 m over 2.30 m) cut to 10 would move the levels an open
     // calculates from it by 1e-11 m, enough to turn a depth or a level at
     // a half of its last decimal to the other side.
     {.value = V::number, .number = &W::spad, .emptied = E::zero, .refilled = true, .file = F::g15}},
    {"pipe", "Pipe", "Rura", "-", 30, A::taCenter, 0, true, {.value = V::none, .typed = false, .undo = U::nothing}},
    {"mat",
     "Material",
     "Materiał"_cp,
     "-",
     58,
     A::taCenter,
     0,
     true,
     {.value = V::text, .text = &W::mat, .file = F::text}},
    {"fi",
     "Diameter",
     "Średnica"_cp,
     "mm",
     58,
     A::taCenter,
     0,
     true,
     {.value = V::pair, .pair = &W::fi, .emptied = E::empty_value, .refilled = true, .file = F::pair}},
    {"odl",
     "Distance",
     "Odległość"_cp,
     "m",
     58,
     A::taRightJustify,
     2,
     true,
     {.value = V::number, .number = &W::odl, .emptied = E::zero, .undo = U::nothing, .file = F::g15}},
    {"obiekt",
     "Object",
     "Obiekt",
     "-",
     105,
     A::taCenter,
     0,
     true,
     {.value = V::text, .text = &W::obiekt, .undo = U::never, .file = F::text}},
    {"kom",
     "Comment",
     "Komentarz",
     "-",
     205,
     A::taLeftJustify,
     0,
     true,
     {.value = V::text, .text = &W::kom, .file = F::text}},
    {"wez", "Node", "Węzeł"_cp, "-", 39, A::taCenter, 0, true, {.value = V::text, .text = &W::wez, .file = F::text}},
    {"terp",
     "GroundLevelProj",
     "Teren proj.",
     "m n.p.m.",
     ordinate_pair_width,
     A::taRightJustify,
     2,
     true,
     {.value = V::entered_pair,
      .pair = &W::terp,
      .used = &W::terp_used,
      .filled = &W::terp_filled,
      .emptied = E::empty_value,
      .file = F::pair,
      .namesakes = true}},
    {"kat",
     "Angle",
     "Kąt załamania"_cp,
     "°"_cp,
     75,
     A::taRightJustify,
     3,
     true,
     {.value = V::number, .number = &W::kat, .emptied = E::zero, .file = F::g15}},
    {"lin",
     "Line1",
     "Linia",
     "m n.p.m.",
     ordinate_pair_width,
     A::taRightJustify,
     2,
     false,
     {.value = V::entered_pair, .pair = &W::lin, .used = &W::lin_used, .emptied = E::empty_value, .file = F::pair}},
    {"lin2",
     "Line2",
     "Linia2",
     "m n.p.m.",
     ordinate_pair_width,
     A::taRightJustify,
     2,
     false,
     {.value = V::entered_pair, .pair = &W::lin2, .used = &W::lin2_used, .emptied = E::empty_value, .file = F::pair}},
    {"kol",
     "Crossings",
     "Kolizje",
     "szt.",
     75,
     A::taCenter,
     0,
     false,
     {.value = V::none, .typed = false, .undo = U::nothing}},
    {"osl",
     "ProtectingTubes",
     "Rury osłonowe"_cp,
     "szt.",
     75,
     A::taCenter,
     0,
     false,
     {.value = V::none, .typed = false, .undo = U::nothing}},
    {"szer",
     "Width",
     "Szerokość"_cp,
     "m",
     75,
     A::taRightJustify,
     2,
     false,
     {.value = V::pair,
      .pair = &W::szer,
      .filled = &W::szer_filled,
      .emptied = E::empty_value,
      .refilled = true,
      .file = F::pair}},
    {"flow",
     "Flow",
     "Przepływ z odc."_cp,
     "m3/h",
     80,
     A::taRightJustify,
     3,
     false,
     {.value = V::number, .number = &W::flow, .emptied = E::zero, .file = F::g15}},
    // The cumulative flow is the summation's: shown and stored, never typed.
    {"sflow",
     "SFlow",
     "Przepływ"_cp,
     "m3/h",
     80,
     A::taRightJustify,
     3,
     false,
     {.value = V::number, .number = &W::sflow, .typed = false, .undo = U::nothing, .file = F::g15}},
    {"scale",
     "ScaleX",
     "Skala X",
     "1:",
     50,
     A::taRightJustify,
     0,
     false,
     {.value = V::scale, .whole = &W::scale, .emptied = E::zero, .file = F::whole}},
    {"wsplx",
     "OrdX",
     "Wspł. X"_cp,
     "-",
     50,
     A::taRightJustify,
     3,
     false,
     {.value = V::number, .number = &W::wsplx, .emptied = E::zero, .file = F::g15, .namesakes = true}},
    {"wsply",
     "OrdY",
     "Wspł. Y"_cp,
     "-",
     50,
     A::taRightJustify,
     3,
     false,
     {.value = V::number, .number = &W::wsply, .emptied = E::zero, .file = F::g15, .namesakes = true}},
    // The formula column is the window's: evaluated at each refresh.
    {"user1",
     "User1",
     "Calc 1",
     "?",
     50,
     A::taRightJustify,
     2,
     false,
     {.value = V::none, .typed = false, .undo = U::nothing}},
    {"rad",
     "Radius",
     "Promień gięcia"_cp,
     "m",
     50,
     A::taRightJustify,
     2,
     false,
     {.value = V::number, .number = &W::rad, .emptied = E::zero, .undo = U::nothing, .file = F::g15}},
};

// What a user may type into each kind, beside the table above (the value as
// the grid shows it; both halves of a pair). Ordinates and chainages stay
// within what a profile can hold (+-1,000,000 m), lengths, diameters, widths
// and radii are not negative, the own scale is at least 1 (the commit makes
// it whole), plan coordinates take the national grids' millions; slopes and
// flows need only be finite. The kinds no commit stores accept any finite
// value.
constexpr double any = std::numeric_limits<double>::infinity();
constexpr double ordinate_limit = 1000000;
constexpr double coordinate_limit = 100000000;

constexpr typed_range typed_ranges[column_kind_count] = {
    /* ter    */ {-ordinate_limit, ordinate_limit},
    /* dno    */ {-ordinate_limit, ordinate_limit},
    /* zag    */ {-ordinate_limit, ordinate_limit},
    /* dlug   */ {0, ordinate_limit},
    /* spad   */ {-any, any},
    /* pipe   */ {-any, any},
    /* mat    */ {-any, any},
    /* fi     */ {0, 100000},  // millimetres: up to 100 m
    /* odl    */ {-ordinate_limit, ordinate_limit},
    /* obiekt */ {-any, any},
    /* kom    */ {-any, any},
    /* wez    */ {-any, any},
    /* terp   */ {-ordinate_limit, ordinate_limit},
    /* kat    */ {-360, 360},
    /* lin    */ {-ordinate_limit, ordinate_limit},
    /* lin2   */ {-ordinate_limit, ordinate_limit},
    /* kol    */ {-any, any},
    /* osl    */ {-any, any},
    /* szer   */ {0, 1000},
    /* flow   */ {-any, any},
    /* sflow  */ {-any, any},
    /* scale  */ {1, 1000000},
    /* wsplx  */ {-coordinate_limit, coordinate_limit},
    /* wsply  */ {-coordinate_limit, coordinate_limit},
    /* user1  */ {-any, any},
    /* rad    */ {0, ordinate_limit},
};

// Every field the value names is there, and no other.
constexpr bool consistent(const column_node& n) {
    const bool pair = n.pair != nullptr, used = n.used != nullptr, number = n.number != nullptr,
               whole = n.whole != nullptr, text = n.text != nullptr;
    const int fields = pair + used + number + whole + text;
    switch (n.value) {
        case V::entered_pair: return pair && used && fields == 2;
        case V::pair: return pair && fields == 1;
        case V::number: return number && fields == 1;
        case V::scale: return whole && fields == 1;
        case V::text: return text && fields == 1 && n.emptied == E::nothing;
        case V::none: return fields == 0 && !n.typed && n.file == F::none && n.undo != U::value;
    }
    return false;
}

constexpr bool table_consistent() {
    for (const column_info& c : columns)
        if (!consistent(c.node)) return false;
    return true;
}
static_assert(table_consistent());

const column_node& node_of(column_kind k) { return columns[index_of(k)].node; }

}  // namespace

const column_info& column_of(column_kind k) { return columns[index_of(k)]; }

bool column_kind_by_key(const std::string& key, column_kind& out) {
    for (int i = 0; i < column_kind_count; ++i)
        if (key == columns[i].key) {
            out = kind_from_index(i);
            return true;
        }
    return false;
}

bool is_text_column(column_kind k) { return node_of(k).value == V::text; }

value_pair column_value_of(const wezel& w, column_kind k) {
    const column_node& n = node_of(k);
    switch (n.value) {
        case V::entered_pair:
        case V::pair: return w.*n.pair;
        case V::number: return value_pair(w.*n.number);
        case V::scale: return value_pair(static_cast<double>(w.*n.whole));
        case V::text:
        case V::none: break;
    }
    return {};
}

value_pair column_value_in_use(const wezel& w, column_kind k) {
    const column_node& n = node_of(k);
    return n.value == V::entered_pair ? w.*n.used : column_value_of(w, k);
}

void put_column_value(wezel& w, column_kind k, const value_pair& v) {
    const column_node& n = node_of(k);
    if (!n.typed) return;
    if (n.filled && !(column_value_of(w, k) == v)) w.*n.filled = false;
    switch (n.value) {
        case V::entered_pair:
        case V::pair: w.*n.pair = v; break;
        case V::number: w.*n.number = v.s1; break;
        case V::scale: w.*n.whole = static_cast<int32_t>(Round(v.s1)); break;
        case V::text:
        case V::none: break;
    }
}

void copy_column_value(column_kind k, const wezel& from, wezel& to) {
    const column_node& n = node_of(k);
    if (!n.typed) return;
    if (n.value == V::text) to.*n.text = from.*n.text;
    else put_column_value(to, k, column_value_of(from, k));
}

bool typed_range::bounded() const { return std::isfinite(low) && std::isfinite(high); }

const typed_range& typed_range_of(column_kind k) { return typed_ranges[index_of(k)]; }

bool typed_value_allowed(column_kind k, const value_pair& v) {
    const typed_range& r = typed_range_of(k);
    for (const double half : {v.s1, v.s2})
        if (!std::isfinite(half) || half < r.low || half > r.high) return false;
    return true;
}
