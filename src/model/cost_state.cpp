/*
 * Keeps the process's cost-estimate state and derives the figures it prints: unit prices and net
 * values from a fixed value over a quantity, the entries left without a price, sign-flipped value
 * blocks, catalogue references and unit names. The fixed-value pair works in whole hundredths of
 * the quantity, so a unit price and the net rebuilt from it agree. Unit codes, names and families
 * come from one static table, which every lookup scans.
 */
#include "model/cost_state.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/messages.h"
#include "model/utils.h"
#include "platform/process_slot.h"
#include "platform/sysutils.h"

namespace {
process_slot<kosztorysy> g_cost("cost-estimate state");
}

kosztorysy& cost_data() { return *g_cost; }

void set_cost_data(kosztorysy* c) { g_cost.set(c); }

namespace {
// A quantity to the hundredth in whole hundredths; 0 for none or one beyond
// reach.
int64_t quantity_hundredths(double ilosc) {
    // Beyond 1e13 the hundredths would no longer fit the 64-bit count exactly, so such a quantity
    // counts as none, as does a NaN or infinity.
    if (!std::isfinite(ilosc) || std::fabs(ilosc) >= 1e13) return 0;
    return std::llround(round_to(2, ilosc) * 100);
}
// x by Round, kept within the amounts' range.
int64_t whole_amount(long double x) {
    // Clamped first so the double handed to Round stays inside int64_t.
    constexpr long double limit = 9.0e18L;
    return Round(static_cast<double>(std::clamp(x, -limit, limit)));
}
}  // namespace

// Example: value 1000 over a quantity of 2.5 gives 250 hundredths and 1000 * 100 / 250 = 400.
int64_t fixed_unit_price(int64_t value, double ilosc) {
    const int64_t hundredths = quantity_hundredths(ilosc);
    if (hundredths == 0) return 0;
    return whole_amount(static_cast<long double>(value) * 100 / hundredths);
}

int64_t fixed_net(int64_t value, double ilosc) {
    const int64_t hundredths = quantity_hundredths(ilosc);
    if (hundredths == 0) return value;
    return whole_amount(static_cast<long double>(fixed_unit_price(value, ilosc)) * hundredths / 100);
}

int64_t printed_unit_price(const koszt_pozycja& p) {
    if (p.ilosc == 0) return 0;
    // A fixed net value sets the price unless CalculationMode is 1. Otherwise amounts 3 to 5 are
    // summed in long double and divided by 100.
    if (p.values.wart_netto != 0 && cost_data().CalculationMode != 1)
        return fixed_unit_price(p.values.wart_netto, p.ilosc);
    const long double sum = static_cast<long double>(p.values.amounts[3]) + p.values.amounts[4] + p.values.amounts[5];
    return Round(static_cast<double>(sum / 100));
}

std::vector<unpriced_entry> unpriced_entries(const kosztorys& k) {
    std::vector<unpriced_entry> out;
    // The left-out lines come first, a nameless one under the message text; then every position
    // with a quantity whose printed unit price is 0, with its indices.
    for (const left_out_line& line : k.left_out) {
        unpriced_entry e;
        e.text = line.name.empty() ? msg("msg_CalcUnpricedNoName", "(wiersz bez nazwy)") : line.name;
        e.quantity = line.quantity;
        e.unit = line.unit;
        out.push_back(std::move(e));
    }
    for (std::size_t i = 0; i < k.elements.size(); ++i)
        for (std::size_t j = 0; j < k.elements[i].positions.size(); ++j) {
            const koszt_pozycja& p = k.elements[i].positions[j];
            if (p.ilosc == 0 || printed_unit_price(p) != 0) continue;
            unpriced_entry e;
            e.why = p.resources.empty() ? unpriced_entry::reason::no_resources : unpriced_entry::reason::price_0;
            e.text = p.opis;
            e.quantity = p.ilosc;
            e.unit = p.kat_jedn;
            e.element = static_cast<int>(i);
            e.position = static_cast<int>(j);
            out.push_back(std::move(e));
        }
    return out;
}

value_block signed_block(const value_block& block, int sign) {
    if (sign >= 0) return block;
    // INT64_MIN has no positive counterpart, so it becomes INT64_MAX rather than overflowing.
    const auto negated = [](int64_t a) { return a == INT64_MIN ? INT64_MAX : -a; };
    value_block v = block;
    for (int64_t& a : v.amounts) a = negated(a);
    v.netto = negated(v.netto);
    v.vat = negated(v.vat);
    v.brutto = negated(v.brutto);
    return v;
}

void koszt_zwroc_knr(const koszt_pozycja& position, std::string& out) {
    // The catalogue form is used when a table number is set, with the table zero-padded to four
    // digits and the column and variant to two. If Format throws, `out` keeps what it held.
    try {
        if (position.kat_tab != 0)
            out = Format("%s %s %.4d-%.2d%.2d",
                         {position.kat_nazwa, position.kat_nr, position.kat_tab, position.kat_kol, position.kat_wer});
        else out = position.knr_nr.empty() ? position.kat_nazwa : position.knr_nr;
    } catch (const Exception&) {
    }
}

const std::vector<koszt_unit>& koszt_units() {
    // Each entry is a code, its stored Polish name, a family letter and a signed number;
    // bill_unit_shown treats family 'd' as a length.
    static const std::vector<koszt_unit> units = {
        {20, "szt.", 'i', 0},
        {21, "otwór"_cp, 'i', 0},
        {33, "kg", 'c', 0},
        {34, "t", 'c', 3},
        {40, "m", 'd', 0},
        {43, "km", 'd', 3},
        {45, "dm", 'd', -1},
        {46, "cm", 'd', -2},
        {50, "m2", 'p', 0},
        {52, "ha", 'p', 4},
        {60, "m3", 'o', 0},
        {66, "dm3", 'o', -3},
        {90, "kpl", 'i', 0},
        {101, "odcinek", 'i', 0},
        {107, "przepust", 'i', 0},
        {108, "pomiar", 'i', 0},
        {110, "zestaw", 'i', 0},
        {123, "miejsce", 'i', 0},
        {125, "element", 'i', 0},
        {148, "m-g", 'i', 0},
        {149, "r-g", 'i', 0},
        {172, "próba"_cp, 'i', 0},
        {178, "przyłącze"_cp, 'i', 0},
        {190, "kurs", 'i', 0},
    };
    return units;
}

const koszt_unit* koszt_unit_of(int code) {
    for (const koszt_unit& u : koszt_units())
        if (u.code == code) return &u;
    return nullptr;
}

std::string koszt_jedn2txt(int code) {
    const koszt_unit* u = koszt_unit_of(code);
    // An unknown code reads as "szt.", and koszt_txt2jedn turns an unknown name into 20, the code
    // of "szt.".
    return u ? u->text : "szt.";
}

std::string koszt_unit_shown(int code) { return lang_text("Units", std::to_string(code), koszt_jedn2txt(code)); }

uint8_t koszt_txt2jedn(std::string_view text) {
    // The stored (Polish) name or the name the language in use shows.
    for (const koszt_unit& u : koszt_units())
        if (text == u.text || text == koszt_unit_shown(u.code)) return u.code;
    return 20;
}

double bars_metres(const std::vector<bar_tally>& bars) {
    int64_t millimetres = 0;
    // Lengths are millimetres: three bars of 6000 give 18 m.
    for (const bar_tally& b : bars) millimetres += b.length * b.count;
    return static_cast<double>(millimetres) / 1000;
}

std::string bill_unit_shown(const mat_stat& line) {
    std::string shown = koszt_unit_shown(line.main.unit);
    const koszt_unit* unit = koszt_unit_of(line.main.unit);
    // Bar metres are appended only when the unit is not a length, or the code is unknown, and
    // named in the shown name of code 40.
    if (!line.bars.empty() && (!unit || unit->family != 'd'))
        shown += Format(" (%f %s)", {bars_metres(line.bars), koszt_unit_shown(40)});
    return shown;
}
