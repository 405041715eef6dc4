// Small builders of cost-estimate records for the tests.
#pragma once

#include <cstdint>
#include <string>

#include "model/cost_state.h"
#include "model/records.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"

// A line of the bill of materials: its kind ("r" pipe, "s" sump...), name,
// id, unit and two quantities.
inline mat_stat bill_line(const std::string& kind, const std::string& name, int32_t id, int unit, double q, double q2) {
    mat_stat l;
    l.adds.type = kind;
    l.main.name = name;
    l.main.id = id;
    l.main.unit = unit;
    l.main.quantity = q;
    l.main.quantity2 = q2;
    return l;
}

// A resource of a position, a catalogue entry or a summary line; its
// lowest price is its price.
inline koszt_material resource(char kind, uint32_t id, std::string name, uint8_t unit, uint32_t price, double norm = 0,
                               double quantity = 0) {
    koszt_material r;
    r.kind = kind;
    r.id = id;
    r.name = std::move(name);
    r.unit = unit;
    r.price = price;
    r.price_min = price;
    r.norm = norm;
    r.quantity = quantity;
    return r;
}

inline koszt_pozycja cost_position(std::string opis, std::string kat_nazwa, std::string kat_nr, double ilosc) {
    koszt_pozycja p;
    p.opis = std::move(opis);
    p.kat_nazwa = std::move(kat_nazwa);
    p.kat_nr = std::move(kat_nr);
    p.ilosc = ilosc;
    return p;
}

inline koszt_element cost_element(std::string opis, double ilosc) {
    koszt_element e;
    e.opis = std::move(opis);
    e.ilosc = ilosc;
    return e;
}

// The rates of the calculation table: tax 23, kpR 65, kpS 12.5, zR 10,
// zM 5, zS 10, zkpR 10, the others 0; CorM 1.05, CorS 1; the detailed
// calculation.
inline void seed_cost_rates() {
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
}

// The estimates of the calculation table with its rates, prices in
// hundredths:
//   A: E1 "Roboty ziemne" (1): P1 "Wykop" 12.5 (labour 2350 x 0.337,
//      equipment 14500 x 0.043, material 1290 x 1.02); P2 "Rura" 3
//      (material 9999 x 1, pomM 250);
//      E2 "Kanał" (2): P3 "Kanał" 40 (labour 2350 x 0.15, material 3175 x 1.01).
//   B: E "Roboty ziemne" (1): P4 "Wykop" 0.5 (labour 2350 x 1).
inline void seed_cost_estimates() {
    kosztorysy& c = cost_data();
    seed_cost_rates();

    koszt_pozycja p1 = cost_position("Wykop", "KNR", "2-01", 12.5);
    p1.resources = {resource('r', 1, "Robotnik", 149, 2350, 0.337), resource('s', 2, "Koparka", 148, 14500, 0.043),
                    resource('m', 3, "Piasek", 60, 1290, 1.02)};
    koszt_pozycja p2 = cost_position("Rura", "KNR", "4-01", 3);
    p2.resources = {resource('m', 4, "Rura PVC", 40, 9999, 1)};
    p2.pomM = 250;
    koszt_pozycja p3 = cost_position("Kanał"_cp, "KNNR", "4", 40);
    p3.resources = {resource('r', 1, "Robotnik", 149, 2350, 0.15), resource('m', 5, "Rura PP", 40, 3175, 1.01)};
    koszt_pozycja p4 = cost_position("Wykop", "KNR", "2-01", 0.5);
    p4.resources = {resource('r', 1, "Robotnik", 149, 2350, 1)};

    kosztorys a;
    a.title.inwestor = "Gmina A";
    koszt_element e1 = cost_element("Roboty ziemne", 1);
    e1.positions = {p1, p2};
    koszt_element e2 = cost_element("Kanał"_cp, 2);
    e2.positions = {p3};
    a.elements = {e1, e2};
    kosztorys b;
    b.title.inwestor = "Gmina B";
    koszt_element eb = cost_element("Roboty ziemne", 1);
    eb.positions = {p4};
    b.elements = {eb};
    c.estimates = {a, b};
    c.current_estimate = 0;
}

// Two estimates of one element with one material position each (quantity
// 1, norm 1), no charges, price factors 1, VAT 8 %: K1 69 255,97 net, K2
// 67 361,47 net.
inline void seed_two_estimates() {
    kosztorysy& c = cost_data();
    c.params = cost_params{};
    c.params.vat = 8;
    c.CorM = 1;
    c.CorS = 1;
    c.CalculationMode = 1;
    c.estimates.clear();
    for (const uint32_t price : {6925597u, 6736147u}) {
        koszt_pozycja p = cost_position("Rura", "KNR", "4-01", 1);
        p.kat_jedn = 40;
        p.resources = {resource('m', 102, "Rura PVC-U 200", 40, price, 1)};
        koszt_element e = cost_element("Rurociągi"_cp, 1);
        e.positions = {p};
        kosztorys k;
        k.title.inwestor = price == 6925597u ? "K1" : "K2";
        k.elements = {e};
        c.estimates.push_back(k);
    }
    c.current_estimate = 0;
}

// One estimate "Gmina A" for the printout: VAT 23 %, no overheads or
// profit, price factors 1, every position of one material at norm 1 and
// the unit "m" (a position's value is its quantity times the price):
//   "Rurociągi" (1): "Rura PVC-U 200" 38.5 at 45,20; "Studnia" 3 at 1 250,00;
//   "Roboty ziemne" (1): "Wykop" 146.12 at 18,75.
// Left uncalculated.
inline void seed_priced_estimate() {
    kosztorysy& c = cost_data();
    c.params = cost_params{};
    c.params.vat = 23;
    c.CorM = 1;
    c.CorS = 1;
    c.CalculationMode = 1;
    const auto material = [](const char* name, double quantity, uint32_t price) {
        koszt_pozycja p = cost_position(name, "KNR", "2-01", quantity);
        p.kat_jedn = 40;
        p.resources = {resource('m', 1, name, 40, price, 1)};
        return p;
    };
    koszt_element pipes = cost_element("Rurociągi"_cp, 1);
    pipes.positions = {material("Rura PVC-U 200", 38.5, 4520), material("Studnia", 3, 125000)};
    koszt_element earth = cost_element("Roboty ziemne", 1);
    earth.positions = {material("Wykop", 146.12, 1875)};
    kosztorys k;
    k.title.inwestor = "Gmina A";
    k.elements = {pipes, earth};
    c.estimates = {k};
    c.current_estimate = 0;
}

// Amounts as a Polish system writes them: "1 894,50 zł".
inline void polish_currency() {
    decimal_separator = ',';
    thousand_separator = ' ';
    currency_string = "zł"_cp;
    currency_format = 3;
    currency_decimals = 2;
}
