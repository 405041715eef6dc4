// The estimate calculation: every open estimate priced from its resources,
// quantities and rates, position by position, then element, estimate and
// the total of all estimates; the list of cited catalogues and the
// combined table of all estimates.
//
// Amounts are whole numbers (see model/cost_state.h): a product of an
// amount and a real is formed once in long double and rounded once by the
// program's Round; a quotient of whole numbers is rounded exactly with the
// same tie rule (halves away from zero with "euro_rounding", else to even).
// Sums saturate at the ends of the 64-bit range instead of wrapping.
#pragma once

#include <cstdint>

#include "model/cost_state.h"

// --- money helpers -----------------------------------------------------------------------

// x rounded to a whole number by the program's Round; beyond about 9E18 in
// either direction the nearest end of that range (NaN gives 0).
int64_t round_amount(long double x);
// numerator / denominator (denominator above 0) rounded exactly with the
// program's tie rule, kept within the 64-bit range.
int64_t round_quotient(__int128 numerator, int64_t denominator);
// a + b, kept within the 64-bit range.
int64_t add_amounts(int64_t a, int64_t b);
// The tax of a net amount at a rate in whole percent, and the gross amount.
int64_t tax_of(int64_t net, int rate);
int64_t gross_of(int64_t net, int rate);

// --- the calculation -------------------------------------------------------------------------

// The quantity a position or an element is priced at: its quantity to the
// hundredth, as the window, the position editor and the printout show it,
// so that a value is the shown quantity times the shown unit price.
double priced_quantity(double ilosc);

// The item open in the position editor: a position (element and position
// index of the current estimate) or, with `position` -1, an element. The
// calculation reads the buffer's resources, quantity, additions and fixed
// net price in place of the stored ones and writes the position's net and
// gross amounts back into it (when it has no fixed net price).
struct editor_overlay {
    int32_t element = -1;
    int32_t position = -1;
    koszt_pozycja* buffer = nullptr;
};

// Clears a value block: the eighteen slots and the four amounts.
void wart_zero(value_block& block);
// Recalculates every open estimate, the total of all of them, the list of
// cited catalogues and the combined table. Never fails.
void koszt_przelicz(editor_overlay* overlay = nullptr);
// The positions of an estimate whose labour is priced at nothing: priced
// from their resources (no fixed net price, a quantity), with a labour
// resource that has a norm and the price 0. `first_item` is the first
// one's item in the estimate's tree (elements and positions in tree
// order), -1 when there is none.
struct unpriced_labour {
    int positions = 0;
    int first_item = -1;
};
unpriced_labour labour_at_zero(const kosztorys& k);
// Rebuilds the combined table: the elements of all open estimates merged
// by text, their positions merged by text and unit, a negative estimate's
// positions subtracted.
void przelicz_super_eles();
