/*
 * Prices every estimate in cost_data() from the bottom up: price_position fills a position's
 * eighteen slots from its resources and rates, calculate_element folds positions into their
 * element, add_element folds elements into the estimate, and add_estimate folds each estimate,
 * with its sign, into the grand total. koszt_przelicz drives that walk and substitutes the
 * position editor's buffer for the item an editor_overlay points at. It then rebuilds the combined
 * table through przelicz_super_eles and joins the catalogues gathered on the way. Every sum goes
 * through saturating helpers, so an overflow pins a value at an end of the 64-bit range.
 */
#include "costing/estimate_calc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/utils.h"
#include "platform/sysutils.h"

// --- money helpers -----------------------------------------------------------------------

namespace {

// These are the bounds that clamp_wide and add_amounts pin an overflowing value to.
constexpr int64_t amount_max = std::numeric_limits<int64_t>::max();
constexpr int64_t amount_min = std::numeric_limits<int64_t>::min();
// The largest magnitude a rounded product takes: below 2^63, so that Round
// never meets a value outside its range.
constexpr long double product_limit = 9.0e18L;

// Narrows a 128-bit intermediate to int64, pinning anything outside the range to the nearer end.
int64_t clamp_wide(__int128 v) {
    if (v > amount_max) return amount_max;
    if (v < amount_min) return amount_min;
    return static_cast<int64_t>(v);
}

}  // namespace

int64_t round_amount(long double x) {
    // NaN has to be caught before std::clamp, which compares with < and would hand a NaN back
    // unchanged.
    if (std::isnan(x)) return 0;
    x = std::clamp(x, -product_limit, product_limit);
    return Round(static_cast<double>(x));
}

int64_t round_quotient(__int128 numerator, int64_t denominator) {
    const bool negative = numerator < 0;
    // The magnitude is taken as -(n+1)+1 so that negating the smallest __int128 never overflows;
    // the quotient is formed on magnitudes and the sign is restored at the end.
    const unsigned __int128 a = negative ? static_cast<unsigned __int128>(-(numerator + 1)) + 1
                                         : static_cast<unsigned __int128>(numerator);
    const auto d = static_cast<unsigned __int128>(denominator);
    unsigned __int128 q = a / d;
    // The remainder is below d, which is below 2^63, so doubling it cannot overflow the unsigned
    // 128-bit type.
    const unsigned __int128 twice_rest = (a % d) * 2;
    // For a tie, 250/100 leaves q at 2 with twice_rest equal to d, which gives 3 under
    // euro_rounding and 2 otherwise, since q is even; 350/100 gives 4 either way, and -250/100
    // gives -3 or -2.
    if (twice_rest > d || (twice_rest == d && (euro_rounding || (q & 1) != 0))) ++q;
    // q is below 2^127 here, so the signed form holds it.
    const auto signed_q = static_cast<__int128>(q);
    return clamp_wide(negative ? -signed_q : signed_q);
}

int64_t add_amounts(int64_t a, int64_t b) {
    int64_t r = 0;
    // On overflow both operands share a sign, so the sign of a tells which end to pin to:
    // amount_max + 1 stays amount_max.
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return a < 0 ? amount_min : amount_max;
}

// Tax and gross are each rounded from the net on their own. Net 12345 at rate 23 gives 283935/100,
// a tax of 2839, and 1518435/100, a gross of 15184.
int64_t tax_of(int64_t net, int rate) { return round_quotient(static_cast<__int128>(rate) * net, 100); }

int64_t gross_of(int64_t net, int rate) { return round_quotient(static_cast<__int128>(100 + rate) * net, 100); }

// --- the calculation -------------------------------------------------------------------------

double priced_quantity(double ilosc) {
    // NaN, infinities and magnitudes of 1e15 or more pass through unrounded; every other quantity
    // is rounded to two decimals.
    if (!std::isfinite(ilosc) || std::fabs(ilosc) >= 1e15) return ilosc;
    return round_to(2, ilosc);
}

// Value-initialisation clears wart_netto as well, which is why price_position saves and restores
// it around this call.
void wart_zero(value_block& block) { block = value_block{}; }

namespace {

using slots = std::array<int64_t, 18>;

void add_slot(slots& s, int k, int64_t v) {
    s[static_cast<std::size_t>(k)] = add_amounts(s[static_cast<std::size_t>(k)], v);
}
int64_t slot(const slots& s, int k) { return s[static_cast<std::size_t>(k)]; }
// v times the sign of an estimate (+1 or -1).
int64_t signed_amount(int sign, int64_t v) { return sign < 0 ? clamp_wide(-static_cast<__int128>(v)) : v; }

// Slots 3 to 5: each of slots 0 to 2 with everything charged on it.
void charged_sums(slots& s) {
    auto sum = [&s](std::initializer_list<int> ks) {
        int64_t r = 0;
        for (const int k : ks) r = add_amounts(r, slot(s, k));
        return r;
    };
    // The slots come in columns of three: 0 to 2 hold the base sums by resource kind, 6 to 8, 9 to
    // 11 and 12 to 14 the charges, and 15 to 17 the additions, so slot 3 + n collects column n.
    s[3] = sum({0, 6, 9, 12, 15});
    s[4] = sum({1, 7, 10, 13, 16});
    s[5] = sum({2, 8, 11, 14, 17});
}

// rate / 100 x base, a charge in ten-thousandths.
int64_t charge(double rate, int64_t base) { return round_amount(static_cast<long double>(rate) / 100 * base); }

// The catalogues cited: each item once, letter case ignored.
class catalogue_list {
public:
    // The upper-cased text is the duplicate key, and the first spelling met is the one kept and
    // printed.
    void add(const std::string& item) {
        if (!folded_.insert(AnsiUpperCase(item)).second) return;
        items_.push_back(item);
    }
    // Sorts in place and ignores case; stable_sort keeps items that compare equal in the order
    // they arrived. An empty list joins to an empty string.
    std::string joined() {
        std::stable_sort(items_.begin(), items_.end(),
                         [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
        std::string out;
        for (const std::string& item : items_) out += (out.empty() ? "" : ", ") + item;
        return out;
    }

private:
    std::vector<std::string> items_;
    std::unordered_set<std::string> folded_;
};

// What a position is priced from: its own fields, or the editor's buffer.
struct position_source {
    // The pointer is borrowed and points into the position or the editor buffer, so that object
    // must outlive the pricing call.
    const std::vector<koszt_material>* resources;
    double ilosc;
    uint16_t pomR, pomM, pomS;
    int64_t wart_netto;
};

// The quantity is already rounded by priced_quantity here, so every later step multiplies by the
// quantity as shown.
position_source source_of(const koszt_pozycja& p) {
    return {&p.resources, priced_quantity(p.ilosc), p.pomR, p.pomM, p.pomS, p.values.wart_netto};
}

// Steps 2 to 8 of one position; its values hold the result.
void price_position(koszt_pozycja& p, const position_source& src, const cost_params& rates) {
    // Reads CalculationMode and the CorM and CorS corrections from the shared cost_data().
    const kosztorysy& c = cost_data();
    value_block& v = p.values;
    // A fixed net price overrides the resource calculation in every CalculationMode except 1.
    if (src.wart_netto != 0 && c.CalculationMode != 1) {
        // A fixed price: the slots keep what they held.
        v.netto = fixed_net(src.wart_netto, src.ilosc);
    } else {
        // wart_zero wipes wart_netto too, so the stored fixed price is carried across the reset.
        const int64_t fixed = v.wart_netto;
        wart_zero(v);
        v.wart_netto = fixed;
        slots& s = v.amounts;
        // A resource whose kind is not 'r', 'm' or 's' adds nothing. Price times norm is scaled by
        // 100, so price 2500 at norm 1.5 adds 375000.
        for (const koszt_material& r : *src.resources) {
            const long double priced = static_cast<long double>(r.price) * r.norm;
            if (r.kind == 'r') add_slot(s, 0, round_amount(priced * 100));
            else if (r.kind == 'm') add_slot(s, 1, round_amount(priced * c.CorM * 100));
            else if (r.kind == 's') add_slot(s, 2, round_amount(priced * c.CorS * 100));
        }
        // Each addition is pomR parts per ten thousand of its base: pomR 250 on a slot 0 of 400000
        // adds 10000.
        add_slot(s, 15, round_quotient(static_cast<__int128>(src.pomR) * s[0], 10000));
        add_slot(s, 16, round_quotient(static_cast<__int128>(src.pomM) * s[1], 10000));
        add_slot(s, 17, round_quotient(static_cast<__int128>(src.pomS) * s[2], 10000));
        // The order matters because slots 12 to 14 are charged on slots 6 to 8, which must be
        // filled first, while slots 9 to 11 are charged on slots 0 to 2 again. The additions in 15
        // to 17 are never a charge base. A rate of 12.5 on 400000 adds 50000.
        add_slot(s, 6, charge(rates.kpR, s[0]));
        add_slot(s, 8, charge(rates.kpS, s[2]));
        add_slot(s, 7, charge(rates.kzM, s[1]));
        add_slot(s, 12, charge(rates.zkpR, s[6]));
        add_slot(s, 14, charge(rates.zkpS, s[8]));
        add_slot(s, 13, charge(rates.zkzM, s[7]));
        add_slot(s, 9, charge(rates.zR, s[0]));
        add_slot(s, 11, charge(rates.zS, s[2]));
        add_slot(s, 10, charge(rates.zM, s[1]));
        charged_sums(s);
        // The unit price in whole hundredths, then times the quantity.
        const int64_t unit = round_quotient(static_cast<__int128>(s[3]) + s[4] + s[5], 100);
        v.netto = round_amount(static_cast<long double>(unit) * src.ilosc);
    }
    // Tax and gross use the element's VAT rate, which koszt_przelicz copied into the element's
    // params.
    v.vat = tax_of(v.netto, rates.vat);
    v.brutto = gross_of(v.netto, rates.vat);
}

// The estimate step: the element's amounts added to the estimate's.
void add_element(value_block& total, const value_block& e, int rate) {
    // VAT and gross are recomputed from the running net rather than summed from the elements.
    for (int k = 0; k < 18; ++k) add_slot(total.amounts, k, slot(e.amounts, k));
    total.netto = add_amounts(total.netto, e.netto);
    total.vat = tax_of(total.netto, rate);
    total.brutto = gross_of(total.netto, rate);
}

// The grand-total step: an estimate's totals added to the total of all.
void add_estimate(value_block& g, const value_block& t, int rate) {
    for (int k = 0; k < 18; ++k)
        if (k != 5) add_slot(g.amounts, k, slot(t.amounts, k));
    g.netto = add_amounts(g.netto, t.netto);
    // Slot 5 is not summed above but derived as net × 100 minus slots 3 and 4, floored at 0. Net
    // 1000 with 30000 and 50000 in slots 3 and 4 gives 20000.
    const __int128 rest = static_cast<__int128>(g.netto) * 100 - g.amounts[3] - g.amounts[4];
    g.amounts[5] = rest > 0 ? clamp_wide(rest) : 0;
    g.vat = tax_of(g.netto, rate);
    g.brutto = gross_of(g.netto, rate);
}

void calculate_element(koszt_element& e, bool current, const editor_overlay* overlay, int element_index,
                       catalogue_list& catalogues) {
    const cost_params& rates = e.params;
    // The editor holds the whole element (position -1) of the current estimate, so its net is
    // taken from the buffer's quantity further down.
    const bool element_open = current && overlay && overlay->buffer && overlay->position < 0 &&
                              overlay->element == element_index;
    value_block& ev = e.values;
    for (std::size_t j = 0; j < e.positions.size(); ++j) {
        koszt_pozycja& p = e.positions[j];
        // When the editor holds this position it is priced from the buffer, yet the stored
        // position's values still receive the result.
        const bool open = current && overlay && overlay->buffer && overlay->position >= 0 &&
                          overlay->element == element_index && overlay->position == static_cast<int32_t>(j);
        const position_source src = open ? source_of(*overlay->buffer) : source_of(p);
        if (!open) catalogues.add(p.kat_nazwa + " " + p.kat_nr);
        price_position(p, src, rates);
        // Without a fixed net price, the buffer is given the net and gross just computed.
        if (open && overlay->buffer->values.wart_netto == 0) {
            overlay->buffer->values.netto = p.values.netto;
            overlay->buffer->values.brutto = p.values.brutto;
        }
        // The position's amounts for its whole quantity, in whole hundredths.
        for (int k = 0; k < 18; ++k) {
            // Slots 3 to 5 are left out because charged_sums rebuilds them from the other slots
            // after each position.
            if (k >= 3 && k <= 5) continue;
            // Each slot times the quantity is rounded to a whole hundredth of its unit: slot 12345
            // at quantity 1.5 gives 185.175, then 185, then 18500.
            const long double whole = static_cast<long double>(slot(p.values.amounts, k)) * src.ilosc / 100;
            add_slot(ev.amounts, k, clamp_wide(static_cast<__int128>(round_amount(whole)) * 100));
        }
        charged_sums(ev.amounts);
        if (element_open) {
            // With the element open, its net is rebuilt on every pass from its slot sum, divided
            // by 100 with truncation and multiplied by the buffer's quantity, so the last
            // position's pass sets it.
            const __int128 unit = (static_cast<__int128>(ev.amounts[3]) + ev.amounts[4] + ev.amounts[5]) / 100;
            ev.netto = round_amount(static_cast<long double>(unit) * priced_quantity(overlay->buffer->ilosc));
        } else {
            // Otherwise each position's net is multiplied by the element's own quantity and added
            // to the element's net.
            ev.netto = add_amounts(ev.netto,
                                   round_amount(static_cast<long double>(p.values.netto) * priced_quantity(e.ilosc)));
        }
        // These are recomputed after every position, and the values left after the last one stand;
        // an element with no positions keeps the zeros from wart_zero.
        ev.vat = tax_of(ev.netto, rates.vat);
        ev.brutto = gross_of(ev.netto, rates.vat);
    }
}

}  // namespace

void koszt_przelicz(editor_overlay* overlay) {
    // All derived values are rebuilt from scratch, so the grand total and the catalogue list are
    // cleared before the walk.
    kosztorysy& c = cost_data();
    wart_zero(c.grand_total);
    c.catalogs_used.clear();
    catalogue_list catalogues;
    for (std::size_t i = 0; i < c.estimates.size(); ++i) {
        kosztorys& k = c.estimates[i];
        wart_zero(k.totals);
        // Rates flow downward on every pass: the program's params and JobRate go to each estimate
        // and the estimate's params to each element, so a rate changed in cost_data() reaches
        // every position.
        k.params = c.params;
        k.JobRate = c.JobRate;
        const bool current = i == c.current_estimate;
        for (std::size_t e = 0; e < k.elements.size(); ++e) {
            koszt_element& el = k.elements[e];
            wart_zero(el.values);
            el.params = k.params;
            calculate_element(el, current, overlay, static_cast<int>(e), catalogues);
            add_element(k.totals, el.values, k.params.vat);
        }
        // A negative estimate is subtracted from the total of all.
        add_estimate(c.grand_total, signed_block(k.totals, k.sign), c.params.vat);
    }
    // The combined table reads the elements' values, so it is built only after every estimate is
    // priced.
    przelicz_super_eles();
    c.catalogs_used = catalogues.joined();
}

unpriced_labour labour_at_zero(const kosztorys& k) {
    unpriced_labour found;
    // Items are numbered from 1 in tree order. With one element of two positions and a second of
    // one, the positions are items 2, 3 and 5.
    int item = 0;
    for (const koszt_element& e : k.elements) {
        ++item;  // the element's own item
        for (const koszt_pozycja& p : e.positions) {
            const bool unpriced = p.values.wart_netto == 0 && p.ilosc != 0 &&
                                  std::any_of(p.resources.begin(), p.resources.end(), [](const koszt_material& r) {
                                      return r.kind == 'r' && r.norm != 0 && r.price == 0;
                                  });
            // The post-increment tests the count before raising it, so only the first unpriced
            // position sets first_item.
            if (unpriced && found.positions++ == 0) found.first_item = item;
            ++item;
        }
    }
    return found;
}

void przelicz_super_eles() {
    kosztorysy& c = cost_data();
    std::vector<koszt_element>& combined = c.combined_elements;
    // The table is rebuilt from the values the estimates hold now, so it reflects only what the
    // last pricing wrote.
    combined.clear();
    // The amounts of a negative estimate (a differential one) enter with
    // their sign, the element's as its positions': an element's total is
    // always the sum of the positions listed under it.
    const auto sign_amounts = [](value_block& v, int s) {
        // Only slots 0 to 14 and the three amounts take the sign.
        for (int n = 0; n <= 14; ++n) {
            int64_t& a = v.amounts[static_cast<std::size_t>(n)];
            a = signed_amount(s, a);
        }
        v.netto = signed_amount(s, v.netto);
        v.vat = signed_amount(s, v.vat);
        v.brutto = signed_amount(s, v.brutto);
    };
    for (const kosztorys& k : c.estimates) {
        const int s = k.sign;
        for (const koszt_element& e : k.elements) {
            // Elements match by exact opis and the first match is used; the combined element keeps
            // the params, and so the VAT rate, of the first element merged into it.
            auto found = std::find_if(combined.begin(), combined.end(),
                                      [&e](const koszt_element& x) { return x.opis == e.opis; });
            if (found != combined.end()) {
                value_block& v = found->values;
                for (int n = 0; n <= 14; ++n) add_slot(v.amounts, n, signed_amount(s, slot(e.values.amounts, n)));
                v.netto = add_amounts(v.netto, signed_amount(s, e.values.netto));
                v.vat = tax_of(v.netto, found->params.vat);
                v.brutto = gross_of(v.netto, found->params.vat);
            } else {
                koszt_element fresh;
                fresh.opis = e.opis;
                fresh.values = e.values;
                sign_amounts(fresh.values, s);
                fresh.params = e.params;
                // A combined element always stands at quantity 1.
                fresh.ilosc = 1.0;
                combined.push_back(std::move(fresh));
                // found is set again after push_back, which may have moved the vector's storage.
                found = combined.end() - 1;
            }
            for (const koszt_pozycja& p : e.positions) {
                // Positions match on opis and unit together, so the same text in another unit
                // becomes a separate row.
                auto same =
                    std::find_if(found->positions.begin(), found->positions.end(),
                                 [&p](const koszt_pozycja& x) { return x.opis == p.opis && x.kat_jedn == p.kat_jedn; });
                if (same != found->positions.end()) {
                    // Quantities add with the estimate's sign, so 2.35 in a positive estimate and
                    // 2.35 in a negative one net to 0.
                    same->ilosc += s * priced_quantity(p.ilosc);
                    value_block& v = same->values;
                    for (int n = 0; n <= 14; ++n) add_slot(v.amounts, n, signed_amount(s, slot(p.values.amounts, n)));
                    v.netto = add_amounts(v.netto, signed_amount(s, p.values.netto));
                    // The merged net's tax and gross, as the element's.
                    v.vat = tax_of(v.netto, found->params.vat);
                    v.brutto = gross_of(v.netto, found->params.vat);
                } else {
                    // The copy keeps all of the position's fields, resources included; only its
                    // quantity and amounts take the sign.
                    koszt_pozycja copy = p;
                    copy.ilosc = s * priced_quantity(p.ilosc);
                    sign_amounts(copy.values, s);
                    found->positions.push_back(std::move(copy));
                }
            }
        }
    }
}
