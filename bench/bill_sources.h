// What the bill of materials reads beyond the project generator and the
// attachments of project_file_bench: water-meter sumps, a pipe series with
// commercial lengths on half the profiles, fittings and changes of
// material, added materials and a treatment-plant profile. The project of
// bill_bench, which the estimate generation of cost_windows_bench takes too.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>

#include "model/records.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "project_attachments.h"
#include "project_generator.h"

inline void add_bill_sources() {
    model_state& m = model();
    for (std::size_t q = 0; q < m.profiles.size(); ++q)
        for (wezel& w : m.profiles[q].nodes) w.wez = "p" + std::to_string(q + 1) + w.wez;
    mat_rura_typosz series;
    series.main.name = "PVC-U SN8";
    series.adds.producer = "Maker";
    series.adds.material = "PVC-U";
    series.adds.type = "k";
    series.thickness = {"5.9", "7.7"};
    series.length = {"6000|3000|1000", "6000|2000"};
    series.indexes = {"K1|K2|K3", "K4|K5"};
    series.diameter = {"200", "250"};
    m.project.pipe_series.push_back(series);
    static const char* const fittings[] = {"zasuwa", "kolano", "hydrant nadz.", "trójnik",
                                           "zawor",  "grupa",  "przejscie",     "odpowietrznik"};
    for (std::size_t q = 0; q < m.profiles.size(); ++q) {
        odcinek& p = m.profiles[q];
        int turn = 0;
        for (std::size_t i = 0; i < p.nodes.size(); ++i) {
            wezel& w = p.nodes[i];
            if (q % 2 == 0) {
                w.series_index = 0;
                w.size_index = 0;
            }
            if (i % 40 == 20) w.mat = "PE";  // a change of material: a transition
            if (!w.obiekt.empty()) continue;
            if (i % 11 == 5) {
                w.obiekt = "wodomierzowa";
                w.kom = "@1.2";
            } else if (i % 9 == 4) {
                w.obiekt = utf8_to_cp1250(fittings[turn++ % std::size(fittings)]);
                if (w.obiekt == "grupa") w.var = "wod;zas|";
            }
        }
        for (int k = 0; k < 20; ++k) {
            mat_stat added;
            added.main.name = "Pierścień " + std::to_string(k % 5);
            added.main.unit = 20;
            added.main.quantity = 1;
            added.adds.node_name = p.nodes[static_cast<std::size_t>(k * 20)].wez;
            p.added_materials.push_back(added);
        }
    }
    // A treatment plant: a distribution sump, a drainage run and its end.
    odcinek& t = m.profiles.back();
    t.nodes[0].obiekt = "sl-rr";
    t.nodes[1].obiekt = "sl-rbou";
}

// The project of bill_bench: profiles x nodes of the generator with the
// attachments and the bill's sources above.
inline void build_bill_project(int profiles, int nodes) {
    build_project(profiles, nodes);
    add_project_attachments(model(), nodes);
    add_bill_sources();
}
