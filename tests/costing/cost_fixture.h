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
        koszt_pozycja p;
        p.opis = std::move(opis);
        p.kat_nazwa = std::move(kat_nazwa);
        p.kat_nr = std::move(kat_nr);
        p.ilosc = ilosc;
        return p;
    }

    static koszt_element element(std::string opis, double ilosc) {
        koszt_element e;
        e.opis = std::move(opis);
        e.ilosc = ilosc;
        return e;
    }

    // The rates and estimates of the table, in hundredths: tax 23, kpR 65,
    // kpS 12.5, zR 10, zM 5, zS 10, zkpR 10; CorM 1.05, CorS 1.
    //   A: E1 "Roboty ziemne" (1): P1 "Wykop" 12.5 (labour 2350 x 0.337,
    //      equipment 14500 x 0.043, material 1290 x 1.02); P2 "Rura" 3
    //      (material 9999 x 1, pomM 250);
    //      E2 "Kanał" (2): P3 "Kanał" 40 (labour 2350 x 0.15, material 3175 x 1.01).
    //   B: E "Roboty ziemne" (1): P4 "Wykop" 0.5 (labour 2350 x 1).
    static void seed() {
        kosztorysy& c = cost_data();
        c.params = cost_params{};
        c.params.vat = 23;
        c.params.kpR = 65;
        c.params.kpS = 12.5;
        c.params.zR = 10;
        c.params.zM = 5;
        c.params.zS = 10;
        c.params.zkpR = 10;
        c.CorM = 1.05;
        c.CorS = 1;
        c.CalculationMode = 1;

        koszt_pozycja p1 = position("Wykop", "KNR", "2-01", 12.5);
        p1.resources = {resource('r', 1, "Robotnik", 149, 2350, 0.337), resource('s', 2, "Koparka", 148, 14500, 0.043),
                        resource('m', 3, "Piasek", 60, 1290, 1.02)};
        koszt_pozycja p2 = position("Rura", "KNR", "4-01", 3);
        p2.resources = {resource('m', 4, "Rura PVC", 40, 9999, 1)};
        p2.pomM = 250;
        koszt_pozycja p3 = position("Kanał"_cp, "KNNR", "4", 40);
        p3.resources = {resource('r', 1, "Robotnik", 149, 2350, 0.15), resource('m', 5, "Rura PP", 40, 3175, 1.01)};
        koszt_pozycja p4 = position("Wykop", "KNR", "2-01", 0.5);
        p4.resources = {resource('r', 1, "Robotnik", 149, 2350, 1)};

        kosztorys a;
        a.title.inwestor = "Gmina A";
        koszt_element e1 = element("Roboty ziemne", 1);
        e1.positions = {p1, p2};
        koszt_element e2 = element("Kanał"_cp, 2);
        e2.positions = {p3};
        a.elements = {e1, e2};
        kosztorys b;
        b.title.inwestor = "Gmina B";
        koszt_element eb = element("Roboty ziemne", 1);
        eb.positions = {p4};
        b.elements = {eb};
        c.estimates = {a, b};
        c.current_estimate = 0;
    }

    static const value_block& values(int estimate, int element, int position) {
        return cost_data().estimates.at(estimate).elements.at(element).positions.at(position).values;
    }
    static const value_block& element_values(int estimate, int element) {
        return cost_data().estimates.at(estimate).elements.at(element).values;
    }
    // Hundredths as the slots count them (ten-thousandths).
    static int64_t slot_of(int64_t hundredths) { return hundredths * 100; }
};
