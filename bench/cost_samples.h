// The cost records of the benchmarks that work at the size of a large sewer
// project: the estimate of 2,000 positions (20 elements of 100) with five
// resources each, whose resources cite the entries 1 to 10,000 of a
// catalogue of 50,000 whose kinds run labour, material, equipment in turn.
#pragma once

#include <cstdint>
#include <string>

#include "model/cost_state.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"

namespace cost_samples {

constexpr int catalogue_size = 50000;
constexpr int elements = 20;
constexpr int positions = 100;  // per element

// The kind of catalogue entry i + 1 is kinds[i % 3].
inline constexpr char kinds[] = {'r', 'm', 's'};

// The resources' prices in hundredths: the price of entry `id`.
inline uint32_t price_of(int id) { return static_cast<uint32_t>(1000 + (id - 1) % 977 * 13); }

inline kosztorys big_estimate() {
    kosztorys k;
    k.title.inwestor = "Gmina Złotów"_cp;
    k.title.inwestycja = "Kanalizacja sanitarna"_cp;
    for (int e = 0; e < elements; ++e) {
        koszt_element el;
        el.opis = "Element " + IntToStr(e + 1);
        el.ilosc = 1;
        for (int p = 0; p < positions; ++p) {
            const int n = e * positions + p;
            koszt_pozycja pos;
            pos.opis = "Wykop rowów pod kanał, pozycja "_cp + IntToStr(n + 1);
            pos.kat_nazwa = "KNR";
            pos.kat_nr = "2-01";
            pos.kat_tab = static_cast<uint16_t>(100 + p);
            pos.kat_jedn = 60;
            pos.ilosc = 12.5 + n % 7;
            pos.pomR = n % 3 == 0 ? 1250 : 0;
            for (int r = 0; r < 5; ++r) {
                koszt_material m;
                const int id = (n * 5 + r) % catalogue_size + 1;
                m.kind = kinds[(id - 1) % 3];
                m.id = static_cast<uint32_t>(id);
                m.unit = m.kind == 'r' ? 149 : 20;
                m.name = "Zasób katalogowy "_cp + IntToStr(id);
                m.norm = 0.125 + r * 0.337;
                m.price = price_of(id);
                m.price_min = m.price;
                pos.resources.push_back(m);
            }
            el.positions.push_back(pos);
        }
        k.elements.push_back(el);
    }
    return k;
}

}  // namespace cost_samples
