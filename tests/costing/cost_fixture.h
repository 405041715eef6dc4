// A program for the cost-estimate tests, with the seed estimates of the
// calculation table: rates, price factors and two estimates, A (two
// elements, three positions) and B (one element, one position).
#pragma once

#include <string>

#include "model/cost_state.h"
#include "platform/files.h"
#include "platform/sysutils.h"
#include "support/cost_builders.h"
#include "support/fixture.h"

class CostTest : public ProgramTest {
protected:
    CostTest() {
        decimal_separator = '.';
        euro_rounding = true;
    }

    static koszt_pozycja position(std::string opis, std::string kat_nazwa, std::string kat_nr, double ilosc) {
        return cost_position(std::move(opis), std::move(kat_nazwa), std::move(kat_nr), ilosc);
    }
    static koszt_element element(std::string opis, double ilosc) { return cost_element(std::move(opis), ilosc); }
    // The seed estimates of the calculation table (support/cost_builders.h).
    static void seed() { seed_cost_estimates(); }

    static const value_block& values(int estimate, int element, int position) {
        return cost_data().estimates.at(estimate).elements.at(element).positions.at(position).values;
    }
    static const value_block& element_values(int estimate, int element) {
        return cost_data().estimates.at(estimate).elements.at(element).values;
    }
    // Hundredths as the slots count them (ten-thousandths).
    static int64_t slot_of(int64_t hundredths) { return hundredths * 100; }
};
