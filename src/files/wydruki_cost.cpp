// Template variables of the cost estimates: the resource summaries, the
// estimates with their elements, positions and resources, the value and
// parameter blocks and the estimates' title data.
#include <algorithm>
#include <cmath>
#include <optional>

#include "files/wydruki.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/sysutils.h"

namespace {

kosztorysy& cost() { return cost_data(); }

// Returns a pointer into the list only for an index inside it, else nullptr. Every getter below
// chains through it, so a variable whose indices miss gives no value instead of reading outside
// the vector. For example, with three entries, indices 0 to 2 give entries and 3 or -1 give
// nullptr.
template <class T>
const T* item(const std::vector<T>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}

// The "ko_" names exist while an estimate is open, or for the position
// library (i0 = 65535) while it is not empty.
bool estimates_in_reach(const var_call& c) {
    // While any estimate is open, every i0 passes this test. Whether the indices actually name
    // something is left to the getters called afterwards.
    return !cost().estimates.empty() || (c.i0 == 65535 && !cost().position_library.empty());
}

// The estimate chain reads i0 as the estimate, i1 as its element, i2 as the position and i3 as the
// resource. Each step returns nullptr as soon as its own index misses, so a deeper getter fails
// whenever any level above it is missing.
const kosztorys* estimate(const var_call& c) { return item(cost().estimates, c.i0); }
const koszt_element* element(const var_call& c) {
    const kosztorys* k = estimate(c);
    return k ? item(k->elements, c.i1) : nullptr;
}
const koszt_pozycja* position(const var_call& c) {
    const koszt_element* e = element(c);
    return e ? item(e->positions, c.i2) : nullptr;
}
// A position of an estimate, or of the position library for i0 = 65535.
const koszt_pozycja* position_or_library(const var_call& c) {
    return c.i0 == 65535 ? item(cost().position_library, c.i2) : position(c);
}
// Gives nullptr both for a position without resources and for an i3 outside its resource list.
const koszt_material* resource(const var_call& c) {
    const koszt_pozycja* p = position(c);
    return p && !p->resources.empty() ? item(p->resources, c.i3) : nullptr;
}
// The sign of estimate i0: -1 for a negative estimate.
int sign_of(const var_call& c) {
    // Defaults to 1 when i0 names no estimate, so quantities and blocks of a missing estimate are
    // never negated.
    const kosztorys* k = estimate(c);
    return k ? k->sign : 1;
}
// The combined summary tables sit one level shallower than the estimates. i0 picks the combined
// element and i1 its position, so "ko_element_table_no" and "ko_position_table_no" print i0 and
// i1.
const koszt_element* summary_element(const var_call& c) { return item(cost().combined_elements, c.i0); }
const koszt_pozycja* summary_position(const var_call& c) {
    const koszt_element* e = summary_element(c);
    return e ? item(e->positions, c.i1) : nullptr;
}

// An amount in hundredths as currency units with two decimals.
std::string money(long double hundredths) { return fmt_fixed(2, static_cast<double>(hundredths / 100)); }

// --- the resource summaries ("rms_...") --------------------------------------------------

template <char Kind>
const koszt_material* summary_resource(const var_call& c) {
    // Kind 'r' selects summary_r, 'm' selects summary_m, and any other Kind selects summary_s. The
    // row is picked by i0 alone, and unlike the "ko_" names there is no estimates_in_reach check.
    const auto& list = Kind == 'r' ? cost().summary_r : Kind == 'm' ? cost().summary_m : cost().summary_s;
    return item(list, c.i0);
}

template <char Kind>
double price_factor() {
    // Only the unit price column ("rms_material_netto_") is scaled, by CorM for materials and CorS
    // for equipment, with labour left at 1. The value column ("w_netto") multiplies the unscaled
    // price by the quantity.
    return Kind == 'm' ? cost().CorM : Kind == 's' ? cost().CorS : 1.0;
}

template <char Kind>
void rms_entries(std::vector<var_entry>& out) {
    // The catalogue keeps c_str() pointers into these strings, so they must outlive it. Being
    // static locals of each Kind's instantiation, they are built once per Kind and live for the
    // rest of the program.
    static const std::string k(1, Kind);
    static const std::string names[] = {"rms_material_no_" + k,          "rms_material_number_" + k,
                                        "rms_material_description_" + k, "rms_material_unit_" + k,
                                        "rms_material_quantity_" + k,    "rms_material_netto_" + k,
                                        "rms_material_w_netto_" + k};
// The lambda captures nothing, so it converts to the plain var_handler pointer; Kind is usable
// because it is a template parameter. When the row is missing, the value stays as it was.
#define RMS(expr)                                                          \
    [](var_call& c, std::string& v) {                                      \
        if (const koszt_material* r = summary_resource<Kind>(c)) v = expr; \
    }
    // These entries carry only the first spelling. For example, price 1250 hundredths with CorM
    // 1.1 prints "13.75" under "rms_material_netto_m". The row number is 1-based, so i0 = 0 prints
    // "1".
    out.insert(out.end(), {
                              {names[0].c_str(), "", RMS(fmt_d(c.i0 + 1))},
                              {names[1].c_str(), "", RMS(fmt_d(r->id))},
                              {names[2].c_str(), "", RMS(r->name)},
                              {names[3].c_str(), "", RMS(koszt_unit_shown(r->unit))},
                              {names[4].c_str(), "", RMS(fmt_fixed(4, r->quantity))},
                              {names[5].c_str(), "", RMS(fmt_fixed(2, r->price / 100.0 * price_factor<Kind>()))},
                              {names[6].c_str(), "", RMS(fmt_fixed(2, r->price / 100.0 * r->quantity))},
                          });
#undef RMS
}

// --- estimates ------------------------------------------------------------------------------

// A "ko_" name: nothing outside the estimates' reach.
#define KO(expr)                             \
    [](var_call& c, std::string& v) {        \
        if (estimates_in_reach(c)) v = expr; \
    }
// Binds the getter's result to the name `var` inside the handler. The value is written only when
// the estimates are in reach and the getter found something.
#define KO_IF(getter, var, expr)                   \
    [](var_call& c, std::string& v) {              \
        if (!estimates_in_reach(c)) return;        \
        if (const auto* var = getter(c)) v = expr; \
    }

// The next number of a continuous count through one document.
std::string next_number(var_call& c, int counter) {
    // The counters live on the chooser form, not on the call. The count therefore runs through
    // every expansion in one document, and each expansion increments before printing, so the first
    // gives "1". Counters 0 to 3 are used below, and the uint16_t wraps after 65535.
    uint16_t& n = c.form.estimate_numbers[static_cast<std::size_t>(counter)];
    ++n;
    return fmt_d(n);
}

// The unit net price of a position as printed.
std::string unit_net_price(const koszt_pozycja& p) {
    // printed_unit_price counts hundredths, so 4599 prints as "45.99".
    return fmt_fixed(2, static_cast<double>(printed_unit_price(p)) / 100.0);
}

// The entry i1 of what estimate i0 leaves unpriced.
std::optional<unpriced_entry> unpriced(const var_call& c) {
    const kosztorys* k = estimate(c);
    if (!k) return std::nullopt;
    // The whole unpriced list is rebuilt on every call, and only entry i1 is moved out. Each
    // "ko_unpriced_" variable therefore recomputes the list for the same estimate.
    std::vector<unpriced_entry> all = unpriced_entries(*k);
    if (c.i1 < 0 || c.i1 >= static_cast<int>(all.size())) return std::nullopt;
    return std::move(all[static_cast<std::size_t>(c.i1)]);
}

std::string unpriced_heading(const var_call& c) {
    const kosztorys* k = estimate(c);
    if (!k) return {};
    // The count covers every unpriced entry, while left_out_heading counts only the estimate's
    // left_out lines.
    return format_language_text(msg("msg_CalcUnpricedHeading", "Pominięte w kosztorysie lub wycenione na 0 (%d):"_cp),
                                {static_cast<int64_t>(unpriced_entries(*k).size())});
}

// The heading over the bill lines alone that an estimate left out.
std::string left_out_heading(const var_call& c) {
    const kosztorys* k = estimate(c);
    if (!k) return {};
    return format_language_text(msg("msg_CalcLeftOutHeading", "Pominięte w kosztorysie (%d):"_cp),
                                {static_cast<int64_t>(k->left_out.size())});
}

// Why an entry is unpriced; a position with its place ("1.3.").
std::string unpriced_reason(const unpriced_entry& e) {
    // Turns the 0-based element and position into a 1-based place. For example, element 0 and
    // position 2 give "1.3.".
    const std::string place = fmt_d(e.element + 1) + "." + fmt_d(e.position + 1) + ".";
    switch (e.why) {
        case unpriced_entry::reason::no_position:
            return msg("msg_CalcUnpricedNoPosition", "wiersz zestawienia bez pozycji w szablonie kosztorysu");
        case unpriced_entry::reason::no_resources:
            return format_language_text(
                msg("msg_CalcUnpricedNoResources", "pozycja %s bez nakładów (brak w bibliotece)"_cp), {place});
        case unpriced_entry::reason::price_0: break;
    }
    // Reached by price_0 and by any reason the switch does not list; only the no_position text
    // omits the place.
    return format_language_text(msg("msg_CalcUnpricedPrice0", "pozycja %s wyceniona na 0"), {place});
}

// A position's quantity as printed: with the sign of a negative estimate,
// so that its value is the printed quantity times the unit price.
double shown_quantity(const var_call& c, const koszt_pozycja& p) {
    // Library positions (i0 = 65535) and zero quantities are returned as stored. For example, with
    // estimate sign -1, a quantity of 5 prints as -5, matching the negated value block.
    if (c.i0 == 65535 || p.ilosc == 0) return p.ilosc;
    return sign_of(c) < 0 ? -p.ilosc : p.ilosc;
}

// What an estimate's labour is priced at: the one rate while it is on and
// every labour resource has it, else the prices its positions' labour has
// (one, or the lowest and the highest), or that its positions have none.
std::string labour_rate_text(const kosztorys& k) {
    const kosztorysy& c = cost();
    uint32_t low = UINT32_MAX, high = 0;
    // Only labour resources (kind 'r') with a non-zero norm count. Resources with other kinds, and
    // labour with norm 0, leave low and high untouched.
    for (const koszt_element& e : k.elements)
        for (const koszt_pozycja& p : e.positions)
            for (const koszt_material& r : p.resources)
                if (r.kind == 'r' && r.norm != 0) {
                    low = std::min(low, r.price);
                    high = std::max(high, r.price);
                }
    // When no labour counted, low is still UINT32_MAX and high still 0, so low > high marks "no
    // labour".
    const bool none = low > high;
    // With the single-rate option on, the estimate's JobRate is shown even when no position has
    // labour. For example, JobRate 2500 with all labour at 2500 gives "25.00 zł/r-g".
    if (c.SingleJobRate && (none || (low == k.JobRate && high == k.JobRate)))
        return Format(msg("msg_CalcLabourSingleRate", "%s zł/r-g"_cp), {fmt_fixed(2, k.JobRate / 100.0)});
    if (none) return msg("msg_CalcLabourNone", "brak robocizny w pozycjach");
    std::string prices = fmt_fixed(2, low / 100.0);
    // Prices 2000 and 3000 give "20.00 - 30.00"; a single price prints alone.
    if (high != low) prices += " - " + fmt_fixed(2, high / 100.0);
    return Format(msg("msg_CalcLabourPositions", "według cen w pozycjach, %s zł/r-g"_cp), {prices});
}

// The additional labour, materials or equipment of a position.
template <uint16_t koszt_pozycja::*Share>
const koszt_pozycja* with_addition(const var_call& c) {
    const koszt_pozycja* p = position(c);
    // Share selects pomR, pomM or pomS. A position counts only when it has resources and a
    // non-zero share, so a position without resources shows no additions.
    return p && !p->resources.empty() && p->*Share != 0 ? p : nullptr;
}

template <uint16_t koszt_pozycja::*Share, int Slot>
void addition_entries(std::vector<var_entry>& out, const char* prefix, const char* description) {
    // Per-instantiation static storage for the names the entries point into. Each (Share, Slot)
    // instantiation is called once below with its own prefix.
    static std::vector<std::string> names;
    names = {std::string(prefix) + "_description", std::string(prefix) + "_quantity", std::string(prefix) + "_unit",
             std::string(prefix) + "_netto"};
    // The lambdas cannot capture `description`, so it is parked in this per-instantiation static,
    // which they read when expanded.
    static const char* text = nullptr;
    text = description;
    // The share is printed divided by 100 with unit "%", so 1550 gives "15.50". The slot amount is
    // in ten-thousandths, shown with three decimals: 123456 gives about "12.346".
    out.insert(out.end(),
               {
                   {names[0].c_str(), "", KO_IF(with_addition<Share>, p, ((void)p, std::string(text)))},
                   {names[1].c_str(), "", KO_IF(with_addition<Share>, p, fmt_f(p->*Share / 100.0))},
                   {names[2].c_str(), "", KO_IF(with_addition<Share>, p, ((void)p, std::string("%")))},
                   {names[3].c_str(), "",
                    KO_IF(with_addition<Share>, p, fmt_fixed(3, static_cast<double>(p->values.amounts[Slot]) / 10000))},
               });
}

// --- value and parameter blocks ----------------------------------------------------------------

// A value block as a document prints it: a negative estimate's own
// amounts (its totals, its elements' and its positions') with its sign.
using block_getter = std::optional<value_block> (*)(const var_call&);

std::optional<value_block> summary_element_block(const var_call& c) {
    const koszt_element* e = summary_element(c);
    // Combined summary blocks are taken as stored, never signed. Only the estimate, element and
    // position blocks pass through signed_block.
    return e ? std::optional(e->values) : std::nullopt;
}
std::optional<value_block> printout_block(const var_call&) {
    const kosztorysy& k = cost();
    // With only the active tab printed, the "ko_w_" totals are the current estimate's own signed
    // totals; otherwise they are grand_total as stored.
    if (k.print_OnlyActiveTab) {
        const kosztorys* e = item(k.estimates, k.current_estimate);
        return e ? std::optional(signed_block(e->totals, e->sign)) : std::nullopt;
    }
    return k.grand_total;
}
std::optional<value_block> estimate_block(const var_call& c) {
    const kosztorys* k = estimate(c);
    return k ? std::optional(signed_block(k->totals, k->sign)) : std::nullopt;
}
std::optional<value_block> element_block(const var_call& c) {
    const koszt_element* e = element(c);
    return e ? std::optional(signed_block(e->values, sign_of(c))) : std::nullopt;
}
std::optional<value_block> position_block(const var_call& c) {
    const koszt_pozycja* p = position(c);
    return p ? std::optional(signed_block(p->values, sign_of(c))) : std::nullopt;
}
std::optional<value_block> summary_position_block(const var_call& c) {
    const koszt_pozycja* p = summary_position(c);
    return p ? std::optional(p->values) : std::nullopt;
}

// Slots count ten-thousandths; as hundredths for money().
long double slot_sum(const value_block& b, std::initializer_list<int> slots) {
    // Sums the listed slots and divides by 100. For example, slots holding 10000 and 5000
    // ten-thousandths give 150 hundredths, which money prints as "1.50".
    long double s = 0;
    for (const int i : slots) s += b.amounts[static_cast<std::size_t>(i)];
    return s / 100;
}

using block_value = long double (*)(const value_block&);

template <block_getter Block, block_value Value>
void block_variable(var_call& c, std::string& v) {
    if (!estimates_in_reach(c)) return;
    if (const std::optional<value_block> b = Block(c)) v = money(Value(*b));
}

template <int Slot>
long double slot(const value_block& b) {
    // Slot amounts are ten-thousandths, so dividing by 100 gives hundredths. netto, vat and brutto
    // below are only cast, as they already hold hundredths.
    return static_cast<long double>(b.amounts[Slot]) / 100;
}
template <int Slot>
long double gross_slot(const value_block& b) {
    // Applies the global VAT rate from cost().params, not the estimate's or element's own. For
    // example, 10000 hundredths at vat 23 gives 12300, printed "123.00".
    return slot<Slot>(b) * (1 + cost().params.vat / 100.0L);
}
long double netto(const value_block& b) { return static_cast<long double>(b.netto); }
long double vat(const value_block& b) { return static_cast<long double>(b.vat); }
long double brutto(const value_block& b) { return static_cast<long double>(b.brutto); }
// Slots 12 and 14 are counted both in overheads and in profits.
long double overheads(const value_block& b) { return slot_sum(b, {6, 7, 8, 12, 14}); }
long double profits(const value_block& b) { return slot_sum(b, {9, 10, 11, 12, 13, 14}); }

struct block_suffix {
    const char* suffix;
    block_value value;
};
constexpr block_suffix block_suffixes[] = {
    {"netto", netto},
    {"vat", vat},
    {"brutto", brutto},
    {"nettor", slot<0>},
    {"nettom", slot<1>},
    {"nettos", slot<2>},
    {"net_narzr", slot<3>},
    {"net_narzm", slot<4>},
    {"net_narzs", slot<5>},
    {"skpr", slot<6>},
    {"skzm", slot<7>},
    {"skps", slot<8>},
    {"szr", slot<9>},
    {"szm", slot<10>},
    {"szs", slot<11>},
    {"szkpr", slot<12>},
    {"szkzm", slot<13>},
    {"szkps", slot<14>},
    {"skp", overheads},
    {"sz", profits},
    {"brutto_narzr", gross_slot<3>},
    {"brutto_narzm", gross_slot<4>},
    {"brutto_narzs", gross_slot<5>},
};

template <block_getter Block, std::size_t... I>
void block_entries(std::vector<var_entry>& out, std::vector<std::string>& names, const char* prefix,
                   std::index_sequence<I...>) {
    (names.push_back(std::string(prefix) + block_suffixes[I].suffix), ...);
    // The index of this prefix's first name, because the names of earlier prefixes come before it.
    const std::size_t first = names.size() - sizeof...(I);
    (out.push_back({names[first + I].c_str(), "", block_variable<Block, block_suffixes[I].value>}), ...);
}

using params_getter = const cost_params* (*)(const var_call&);
// Always non-null, so the "ko_n_" rates exist whenever the estimates are in reach. The estimate
// and element getters give nullptr for a missing index.
const cost_params* state_params(const var_call&) { return &cost().params; }
const cost_params* estimate_params(const var_call& c) {
    const kosztorys* k = estimate(c);
    return k ? &k->params : nullptr;
}
const cost_params* element_params(const var_call& c) {
    const koszt_element* e = element(c);
    return e ? &e->params : nullptr;
}

template <params_getter Params, double cost_params::*Rate>
void rate_variable(var_call& c, std::string& v) {
    if (!estimates_in_reach(c)) return;
    // Rates print with two decimals, while VAT below prints as a whole number.
    if (const cost_params* p = Params(c)) v = fmt_fixed(2, p->*Rate);
}
template <params_getter Params>
void vat_rate_variable(var_call& c, std::string& v) {
    if (!estimates_in_reach(c)) return;
    if (const cost_params* p = Params(c)) v = fmt_d(p->vat);
}

template <params_getter Params>
void params_entries(std::vector<var_entry>& out, std::vector<std::string>& names, const char* prefix) {
    // The suffix order must match the member pointers listed below one by one. Swapping either
    // list would attach a name to another rate.
    const char* suffixes[] = {"vat", "kpr", "kzm", "kps", "zr", "zm", "zs", "zkpr", "zkzm", "zkps"};
    for (const char* s : suffixes) names.push_back(std::string(prefix) + s);
    const std::size_t first = names.size() - std::size(suffixes);
    out.insert(out.end(), {
                              {names[first].c_str(), "", vat_rate_variable<Params>},
                              {names[first + 1].c_str(), "", rate_variable<Params, &cost_params::kpR>},
                              {names[first + 2].c_str(), "", rate_variable<Params, &cost_params::kzM>},
                              {names[first + 3].c_str(), "", rate_variable<Params, &cost_params::kpS>},
                              {names[first + 4].c_str(), "", rate_variable<Params, &cost_params::zR>},
                              {names[first + 5].c_str(), "", rate_variable<Params, &cost_params::zM>},
                              {names[first + 6].c_str(), "", rate_variable<Params, &cost_params::zS>},
                              {names[first + 7].c_str(), "", rate_variable<Params, &cost_params::zkpR>},
                              {names[first + 8].c_str(), "", rate_variable<Params, &cost_params::zkzM>},
                              {names[first + 9].c_str(), "", rate_variable<Params, &cost_params::zkpS>},
                          });
}

// --- title data of the estimates ("k_...") -------------------------------------------------------

// The title data of estimate i0 (or of the current estimate while only it
// is printed); with "'" and the option off, the project's own data.
const projekt_dane* title_data(const var_call& c) {
    const kosztorysy& k = cost();
    // With no estimate open there is no title data at all, even with "'" given.
    if (k.estimates.empty()) return nullptr;
    // Printing only the active tab overrides both i0 and the "'" modifier.
    if (k.print_OnlyActiveTab) {
        const kosztorys* e = item(k.estimates, k.current_estimate);
        return e ? &e->title : nullptr;
    }
    if (c.project_data) return &model().project.dane;
    const kosztorys* e = estimate(c);
    return e ? &e->title : nullptr;
}

// One instantiation per field, giving each "k_" name a plain handler.
template <std::string projekt_dane::*F>
void title_field(var_call& c, std::string& v) {
    if (const projekt_dane* d = title_data(c)) v = d->*F;
}

// The investor with the address, and the investment with its place, as
// one text each: the parts given, joined by commas.
void investor_address(var_call& c, std::string& v) {
    if (const projekt_dane* d = title_data(c))
        v = joined_present({d->inwestor, d->inor_miejscowosc, joined_present({d->inor_kod, d->inor_poczta}, " ")},
                           ", ");
}
void investment_address(var_call& c, std::string& v) {
    if (const projekt_dane* d = title_data(c)) v = joined_present({d->inwestycja, d->miejscowosc}, ", ");
}

}  // namespace

// The groups are appended in this order: resource summaries, scalar "ko_" names, additions, value
// blocks, parameter blocks, then the "k_" title data. The "k_" names have only the second spelling
// and all others only the first.
void cost_variables(std::vector<var_entry>& out) {
    rms_entries<'r'>(out);
    rms_entries<'m'>(out);
    rms_entries<'s'>(out);
    // Numbers printed from indices are 1-based, while the "_all" names draw on the form's running
    // counters (0 estimates, 1 elements, 2 positions, 3 table positions). "ko_material_limit" may
    // call position(c) unchecked because resource(c) only succeeds through a found position.
    out.insert(out.end(),
               {
                   {"ko_catalogs", "", KO(cost().catalogs_used)},
                   {"ko_calc_no", "", KO(fmt_d(c.i0 + 1))},
                   {"ko_element_no", "", KO(fmt_d(c.i1 + 1))},
                   {"ko_position_no", "", KO(fmt_d(c.i2 + 1))},
                   {"ko_material_no", "", KO(fmt_d(c.i3 + 1))},
                   {"ko_element_table_no", "", KO(fmt_d(c.i0 + 1))},
                   {"ko_position_table_no", "", KO(fmt_d(c.i1 + 1))},
                   {"ko_calc_no_all", "", KO(next_number(c, 0))},
                   {"ko_element_no_all", "", KO(next_number(c, 1))},
                   {"ko_position_no_all", "", KO(next_number(c, 2))},
                   {"ko_position_table_no_all", "", KO(next_number(c, 3))},
                   {"ko_calc_kind", "", KO(cost().kind)},
                   {"ko_calc_n_jobrate", "", KO_IF(estimate, k, fmt_fixed(2, k->JobRate / 100.0))},
                   {"ko_calc_labour_rate", "", KO_IF(estimate, k, labour_rate_text(*k))},
                   {"ko_calc_is_negative", "", KO_IF(estimate, k, k->sign < 0 ? c.yes : c.no)},
                   {"ko_n_jobrate", "", KO(fmt_fixed(2, cost().JobRate / 100.0))},
                   {"ko_plants_quantity", "",
                    KO(fmt_d(cost().print_OnlyActiveTab ? 1 : static_cast<int64_t>(cost().estimates.size())))},
                   {"ko_element_table_description", "", KO_IF(summary_element, e, e->opis)},
                   {"ko_element_description", "", KO_IF(element, e, e->opis)},
                   {"ko_element_quantity", "", KO_IF(element, e, fmt_f(e->ilosc))},
                   {"ko_element_specification_link", "", KO_IF(element, e, e->spec)},
                   {"ko_position_table_description", "", KO_IF(summary_position, p, p->opis)},
                   {"ko_position_table_quantity", "", KO_IF(summary_position, p, fmt_f(p->ilosc))},
                   {"ko_position_table_unit", "", KO_IF(summary_position, p, fmt_d(p->kat_jedn))},
                   {"ko_position_table_unit_txt", "", KO_IF(summary_position, p, koszt_unit_shown(p->kat_jedn))},
                   {"ko_position_description", "", KO_IF(position_or_library, p, p->opis)},
                   {"ko_position_catalog_name", "", KO_IF(position_or_library, p, p->kat_nazwa)},
                   {"ko_position_catalog", "",
                    [](var_call& c, std::string& v) {
                        if (!estimates_in_reach(c)) return;
                        // koszt_zwroc_knr writes the catalogue reference straight into the value.
                        if (const koszt_pozycja* p = position_or_library(c)) koszt_zwroc_knr(*p, v);
                    }},
                   {"ko_position_specification_link", "", KO_IF(position_or_library, p, p->spec)},
                   {"ko_position_quantity", "", KO_IF(position_or_library, p, fmt_f(shown_quantity(c, *p)))},
                   {"ko_position_unit", "", KO_IF(position_or_library, p, fmt_d(p->kat_jedn))},
                   {"ko_position_unit3", "", KO_IF(position_or_library, p, Format("%.3d", {p->kat_jedn}))},
                   {"ko_position_unit_txt", "", KO_IF(position_or_library, p, koszt_unit_shown(p->kat_jedn))},
                   {"ko_position_par1", "", KO_IF(position, p, fmt_f(p->par1_value))},
                   // How the quantity is made up, in brackets; empty for most.
                   {"ko_position_measure", "", KO_IF(position, p, p->measure.empty() ? std::string() : "(" + p->measure + ")")},
                   {"ko_position_w_netto_1", "", KO_IF(position, p, unit_net_price(*p))},
                   // What an estimate leaves unpriced.
                   {"ko_unpriced_heading", "", KO(unpriced_heading(c))},
                   {"ko_left_out_heading", "", KO(left_out_heading(c))},
                   {"ko_unpriced_no", "", KO(fmt_d(c.i1 + 1))},
                   {"ko_unpriced_description", "",
                    [](var_call& c, std::string& v) {
                        if (!estimates_in_reach(c)) return;
                        if (const std::optional<unpriced_entry> e = unpriced(c)) v = e->text;
                    }},
                   {"ko_unpriced_quantity", "",
                    [](var_call& c, std::string& v) {
                        if (!estimates_in_reach(c)) return;
                        // Only an entry with element >= 0 takes the negative estimate's sign; any
                        // other entry prints its quantity as stored.
                        if (const std::optional<unpriced_entry> e = unpriced(c))
                            v = fmt_f(e->element >= 0 && sign_of(c) < 0 ? -e->quantity : e->quantity);
                    }},
                   {"ko_unpriced_unit", "",
                    [](var_call& c, std::string& v) {
                        if (!estimates_in_reach(c)) return;
                        if (const std::optional<unpriced_entry> e = unpriced(c)) v = koszt_unit_shown(e->unit);
                    }},
                   {"ko_unpriced_reason", "",
                    [](var_call& c, std::string& v) {
                        if (!estimates_in_reach(c)) return;
                        if (const std::optional<unpriced_entry> e = unpriced(c)) v = unpriced_reason(*e);
                    }},
                   // Resources of a position.
                   {"ko_material_number", "", KO_IF(resource, r, fmt_d(r->id))},
                   {"ko_material_type", "", KO_IF(resource, r, r->kind ? std::string(1, r->kind) : std::string())},
                   {"ko_material_description", "", KO_IF(resource, r, r->name)},
                   {"ko_material_naklad", "", KO_IF(resource, r, fmt_fixed(4, r->norm))},
                   {"ko_material_unit", "", KO_IF(resource, r, koszt_unit_shown(r->unit))},
                   {"ko_material_quantity", "", KO_IF(resource, r, fmt_fixed(2, r->quantity))},
                   {"ko_material_limit", "", KO_IF(resource, r, fmt_fixed(4, position(c)->ilosc * r->norm))},
                   {"ko_material_netto", "", KO_IF(resource, r, fmt_fixed(2, r->price / 100.0))},
                   {"ko_material_1_netto", "", KO_IF(resource, r, fmt_fixed(3, r->price / 100.0 * r->norm))},
               });
    // The additional labour, materials and equipment use value slots 15, 16 and 17.
    addition_entries<&koszt_pozycja::pomR, 15>(out, "ko_add_r", "Robocizna dodatkowa");
    addition_entries<&koszt_pozycja::pomM, 16>(out, "ko_add_m", "Materiały dodatkowe"_cp);
    addition_entries<&koszt_pozycja::pomS, 17>(out, "ko_add_s", "Sprzęt dodatkowy"_cp);

    // Every block and parameter name lives here and the entries point into it. The clear drops the
    // strings behind entries from an earlier call, so only the latest catalogue may be used.
    static std::vector<std::string> names;
    names.clear();
    // Six block prefixes of 23 suffixes (138) plus three parameter prefixes of 10 (30) make 168
    // names, under the 200 reserved. Past 200, a reallocation would move the strings and leave
    // earlier c_str() pointers dangling.
    names.reserve(200);
    // One index per row of block_suffixes, which block_entries expands into a name and an entry
    // each.
    const auto suffixes = std::make_index_sequence<std::size(block_suffixes)>{};
    block_entries<summary_element_block>(out, names, "ko_element_table_w_", suffixes);
    block_entries<printout_block>(out, names, "ko_w_", suffixes);
    block_entries<estimate_block>(out, names, "ko_calc_w_", suffixes);
    block_entries<element_block>(out, names, "ko_element_w_", suffixes);
    block_entries<position_block>(out, names, "ko_position_w_", suffixes);
    block_entries<summary_position_block>(out, names, "ko_position_table_w_", suffixes);
    params_entries<state_params>(out, names, "ko_n_");
    params_entries<estimate_params>(out, names, "ko_calc_n_");
    params_entries<element_params>(out, names, "ko_element_n_");

    // The title fields all go through title_data, so they follow the same rules for an empty
    // estimate list, the active tab and "'".
    out.insert(out.end(), {
                              {"", "k_investor", title_field<&projekt_dane::inwestor>},
                              {"", "k_investor_place", title_field<&projekt_dane::inor_miejscowosc>},
                              {"", "k_investor_zip_code", title_field<&projekt_dane::inor_kod>},
                              {"", "k_investor_post", title_field<&projekt_dane::inor_poczta>},
                              {"", "k_investor_address", investor_address},
                              {"", "k_object", title_field<&projekt_dane::obiekt>},
                              {"", "k_investment", title_field<&projekt_dane::inwestycja>},
                              {"", "k_investment_place", title_field<&projekt_dane::miejscowosc>},
                              {"", "k_investment_address", investment_address},
                              {"", "k_investment_zip_code", title_field<&projekt_dane::kod>},
                              {"", "k_investment_post", title_field<&projekt_dane::poczta>},
                              {"", "k_investment_commune", title_field<&projekt_dane::gmina>},
                              {"", "k_investment_allotment_no", title_field<&projekt_dane::dzialka>},
                              {"", "k_project_type", title_field<&projekt_dane::branza>},
                              {"", "k_project_order_no", title_field<&projekt_dane::nr_zlecenia>},
                              {"", "k_project_date", title_field<&projekt_dane::data>},
                              {"", "k_user1", title_field<&projekt_dane::wlas1>},
                              {"", "k_user2", title_field<&projekt_dane::wlas2>},
                              {"", "k_user3", title_field<&projekt_dane::wlas3>},
                          });
}
#undef KO
#undef KO_IF
