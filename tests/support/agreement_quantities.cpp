// The agreement check of the quantities: the drainage field, the bill, the
// statistics and the estimate.
#include "support/agreement_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "costing/bill.h"
#include "drawing/containers.h"
#include "drawing/drawing_state.h"
#include "drawing/entities.h"
#include "drawing/profile_sheet.h"
#include "forms/kosztorys.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/columns.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/terrain.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

namespace agreement {

// ---------------------------------------------------------------------------
// The drainage field: one drain length, one width and one count in the
// table, the treatment panel, the statistics and the bill.

// The bill's line of the closing sumps of a drainage field.
constexpr int32_t closing_sump_id = 9009202;

// The panel's "n x L m" over the drainage sketch.
bool panel_drains(int& count, int& length) {
    const std::string caption = Form1->l_DrainageDimensions->Caption();
    return std::sscanf(caption.c_str(), "%dx%d", &count, &length) == 2;
}

void compare_drainage(const std::vector<table_profile>& tables) {
    model_state& m = model();
    const settings_state& st = settings();
    int count = 0, length = 0;
    const bool panel = panel_drains(count, length);
    // The panel's "Rzeczywista długość całkowita [mb]: 144,0".
    std::string total_text;
    const std::string label = Form1->l_DrainageRealLength->Caption();
    if (label.rfind(':') != std::string::npos) total_text = Trim(label.substr(label.rfind(':') + 1));
    std::map<std::string, double> billed;
    for (const odcinek& o : m.profiles)
        for (const mat_stat& line : o.bill) billed[line.main.name] += line.main.quantity;
    const double beds_length = m.project.statistics.drainage_beds_length;
    bool any = false;
    for (std::size_t p = 0; p < m.profiles.size(); ++p)
        for (const table_segment& s : tables[p].segments) {
            if (!czy_jest_drenaz(static_cast<uint16_t>(p), s.node)) continue;
            any = true;
            const std::string name = segment_name(s);
            double l = 0;
            if (panel && read_number(s.length, l))
                agree("drain length " + name, "table", {l, s.length}, "treatment panel",
                      {static_cast<double>(length), Form1->l_DrainageDimensions->Caption()},
                      half_coarser(s.length, "0"));
            double total = 0;
            if (read_number(total_text, total))
                agree("length of the drainage field", "treatment panel", {total, total_text}, "statistics",
                      {beds_length, fixed(2, beds_length) + " m"}, half_coarser(total_text, "0.00"));
            // Every drain is in the bill's pipe of the drain's material and
            // diameter, beside the other segments of that pipe.
            const std::vector<double> d = pair_numbers(s.diameter);
            if (!d.empty()) {
                const std::string pipe = "Rura " + s.material + " " + trimmed(d.front());
                double others = 0;
                for (const table_profile& t : tables)
                    for (const table_segment& g : t.segments) {
                        double gl = 0;
                        if (&g != &s && g.material == s.material && g.diameter == s.diameter &&
                            read_number(g.length, gl))
                            others += gl;
                    }
                const double drains = billed.count(pipe) ? billed.at(pipe) - others : 0;
                agree("drain pipe " + pipe, "statistics", {beds_length, fixed(2, beds_length) + " m"}, "bill",
                      {drains, fixed(2, drains) + " m (besides the other segments' " + fixed(2, others) + ")"},
                      0.005 * 2);
            }
            // The gravel and the sand under and over the drains fill the
            // drain trench the excavation takes, as wide as the table shows.
            const std::string width_text = table_cell_of(static_cast<uint16_t>(p), column_kind::szer, s.node);
            const std::vector<double> widths = pair_numbers(width_text);
            if (widths.empty()) continue;
            const double w = widths.back();
            const std::pair<std::string, double> layers[] = {{msg("msg_Gravel", "żwir gran. 20-40 mm"_cp),
                                                              st.gravel_layer_height},
                                                             {msg("msg_Sand", "piasek"), st.sand_layer_height}};
            for (const auto& [material, height] : layers) {
                const double want = beds_length * height * w;
                const double got = billed.count(material) ? billed.at(material) : 0;
                agree(material + " of the drains", "statistics x table width",
                      {want, fixed(2, beds_length) + " m x " + fixed(2, height) + " m x " + width_text + " m"}, "bill",
                      {got, fixed(3, got) + " m3"}, 0.0005 + beds_length * height * 0.005);
            }
        }
    if (!any) ADD_FAILURE() << "no drainage field in the project";
    // The closing sumps of the field: the bill's lines of them and the
    // estimate's positions made from those lines, where the estimate
    // prices them.
    std::map<std::string, double> closing;
    for (const odcinek& o : m.profiles)
        for (const mat_stat& line : o.bill)
            if (line.main.id == closing_sump_id) closing[line.main.name] += line.main.quantity;
    if (closing.empty()) ADD_FAILURE() << "no closing sump of the drainage field in the bill";
    if (cost_data().estimates.empty()) return;
    std::map<std::string, double> positions;
    for (const koszt_element& e : cost_data().estimates.front().elements)
        for (const koszt_pozycja& p : e.positions)
            if (closing.count(p.key)) positions[p.key] += p.ilosc;
    for (const auto& [name, count] : positions)
        agree("count of " + name, "bill", {closing.at(name), fixed(0, closing.at(name))}, "estimate",
              {count, fixed(2, count)}, 0.005);
}

void compare_bill_and_statistics(const std::vector<table_profile>& tables) {
    model_state& m = model();
    // The statistics as the drawing of every profile leaves them for their
    // window, then the bill as its window makes it.
    draw_sheet(Form1->tb_PreviewProfile, -1);
    zestawienie_materialow(0);
    double table_length = 0;
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        const table_profile& t = tables[p];
        const odcinek& o = m.profiles[p];
        // The pipes' lengths by diameter: the table's and the bill's. A
        // drainage field's drains and vent are the drainage check's.
        std::map<std::string, std::pair<double, int>> by_table, by_bill;
        bool drains = false;
        for (const table_segment& s : t.segments) drains = drains || czy_jest_drenaz(static_cast<uint16_t>(p), s.node);
        for (const table_segment& s : t.segments) {
            double l = 0;
            const std::vector<double> d = pair_numbers(s.diameter);
            // A segment whose diameter is not given shows 0, and the bill
            // has its pipe of diameter 0.
            if (!read_number(s.length, l) || d.empty() || d.front() < 0) continue;
            std::string key;
            for (const double v : d) key += (key.empty() ? "" : "/") + trimmed(v);
            // The step of a cascade outside a sump is laid of the pipe
            // leaving it: the bill counts its height with the segment.
            const wezel& w = o.nodes.at(static_cast<std::size_t>(s.node));
            const double step = jest_kaskada(static_cast<uint16_t>(p), s.node) && !jest_obiekt2(w.obiekt, "studzienki")
                                    ? std::fabs(w.dno.s1 - w.dno.s2)
                                    : 0;
            by_table[key].first += l + step;
            ++by_table[key].second;
            table_length += l;
        }
        // Pipes of a series cut into bars are bought whole: the bars'
        // length covers the pipe and exceeds it by less than a bar a
        // segment.
        std::map<std::string, double> longest_bar;
        for (const mat_stat& line : o.bill) {
            std::string d = bill_diameter(line.main.name);
            double bar = 0;
            const bool bars = d.empty() && bill_bars(line.main.name, d, bar);
            if (d.empty()) continue;
            std::string key;
            for (const double v : pair_numbers(d)) key += (key.empty() ? "" : "/") + trimmed(v);
            by_bill[key].first += bars ? line.main.quantity * bar : line.main.quantity;
            if (bars) longest_bar[key] = std::max(longest_bar[key], bar);
        }
        const std::string where = "bill of " + o.nazwa;
        if (drains) by_table.clear(), by_bill.clear();
        for (const auto& [key, l] : by_table) {
            const auto it = by_bill.find(key);
            if (it == by_bill.end()) {
                disagree("pipe DN " + key + " of " + o.nazwa, "table", fixed(2, l.first) + " m", where, "(none)");
                continue;
            }
            const std::string quantity = "length of pipe DN " + key + " in " + o.nazwa;
            if (longest_bar.count(key)) {
                count_compared("table", where);
                const double bought = it->second.first, waste = bought - l.first;
                if (waste < -0.005 * l.second - 1e-9 || waste >= longest_bar.at(key) * l.second)
                    disagree(quantity, "table", fixed(2, l.first) + " m", where,
                             fixed(2, bought) + " m in bars of at most " + trimmed(longest_bar.at(key)) + " m");
                continue;
            }
            agree(quantity, "table", {l.first, fixed(2, l.first) + " m"}, where,
                  {it->second.first, fixed(2, it->second.first) + " m"}, 0.005 * l.second + 1e-9);
        }
        for (const auto& [key, l] : by_bill)
            if (!by_table.count(key))
                disagree("pipe DN " + key + " of " + o.nazwa, "table", "(none)", where, fixed(2, l.first) + " m");
        // The excavation: the bill's lines and the statistics.
        const std::map<std::string, int> volumes = {
            {msg("msg_TrenchExcavation", "Wykop liniowy"), vs_volume_trench},
            {msg("msg_PitsExcavation", "Wykopy pod studzienki"), vs_volume_pits},
            {msg("msg_PlantExcavation", "Wykopy pod obiekty oczyszczalni"), vs_volume_plant}};
        for (const auto& [name, row] : volumes) {
            double billed = 0;
            for (const mat_stat& line : o.bill)
                if (line.main.name == name) billed += line.main.quantity;
            const double stat = o.volume_totals[static_cast<std::size_t>(row)];
            agree(name + " of " + o.nazwa, "statistics", {stat, fixed(3, stat) + " m3"}, "bill",
                  {billed, fixed(3, billed) + " m3"}, 0.0005);
        }
    }
    const project_statistics& s = m.project.statistics;
    agree("length of the project", "table", {table_length, fixed(2, table_length) + " m"}, "statistics",
          {s.length, fixed(2, s.length) + " m"}, 0.005 * static_cast<double>(tables.size() + 1) + 1e-9);
    double trench = 0, pits = 0, plant = 0, excavation = 0;
    for (const odcinek& o : m.profiles) {
        trench += o.volume_totals[vs_volume_trench];
        pits += o.volume_totals[vs_volume_pits];
        plant += o.volume_totals[vs_volume_plant];
        excavation += o.volume_totals[vs_volume_excavation];
    }
    agree("excavation", "statistics (trench + pits + plant)",
          {trench + pits + plant, fixed(3, trench + pits + plant) + " m3"}, "statistics (all)",
          {s.volume_excavation, fixed(3, s.volume_excavation) + " m3"}, 0.0005);
    agree("excavation", "statistics of the profiles", {excavation, fixed(3, excavation) + " m3"},
          "statistics of the project", {s.volume_excavation, fixed(3, s.volume_excavation) + " m3"}, 0.0005);
}

void compare_estimate(const agreement_options& options) {
    kosztorysy& c = cost_data();
    if (c.estimates.empty()) {
        if (!options.estimate) return;
        tKosztorys->FormShow(tKosztorys);
        Form1->kosztorysuj();
    }
    if (c.estimates.empty()) {
        ADD_FAILURE() << "no estimate made";
        return;
    }
    const model_state& m = model();
    // Each position's quantity as the bill and the statistics give it.
    std::map<std::string, double> billed;
    for (const odcinek& o : m.profiles)
        for (const mat_stat& line : o.bill) billed[line.main.name] += line.main.quantity;
    const kosztorys& k = c.estimates.front();
    std::map<std::string, double> positions;
    for (const koszt_element& e : k.elements)
        for (const koszt_pozycja& p : e.positions) positions[p.key] += p.ilosc;
    for (const auto& [key, quantity] : positions) {
        if (key == "Wykop mechaniczny") {
            const double stat = m.project.statistics.volume_excavation;
            agree("excavation", "statistics", {stat, fixed(3, stat) + " m3"}, "estimate",
                  {quantity, fixed(2, quantity) + " m3"}, 0.005 + 1e-9);
        }
        const auto it = billed.find(key);
        if (it != billed.end() && bill_diameter(key).size())
            agree("quantity of " + key, "bill", {it->second, fixed(2, it->second)}, "estimate",
                  {quantity, fixed(2, quantity)}, 0.005 + 1e-9);
    }
    // The printed estimate: every value is its printed quantity times its
    // printed unit price; the total is the values' sum.
    tskojarzone->wypelnij_wzorzec(folders().config_folder + "templates/kosztorys.wzr", false);
    const std::string rtf = folders().config_folder + "kosztorys.rtf";
    if (!FileExists(rtf)) {
        ADD_FAILURE() << "no printed estimate";
        return;
    }
    const std::string text = rtf_text(read_file(rtf));
    std::size_t at = 0;
    double sum = 0;
    int count = 0;
    for (;;) {
        std::string q, price, value;
        at = number_after(text, "ilość: "_cp, at, q);
        if (at == std::string::npos) break;
        const std::size_t p = number_after(text, "cena jedn.: ", at, price);
        const std::size_t v = p == std::string::npos ? p : number_after(text, "netto: ", p, value);
        if (v == std::string::npos) break;
        at = v;
        double a = 0, b = 0, w = 0;
        if (!read_number(q, a) || !read_number(price, b) || !read_number(value, w)) {
            ADD_FAILURE() << "printed estimate: a position not read: " << q << " x " << price << " = " << value;
            continue;
        }
        // In hundredths, halves away from zero.
        const long long hundredths = std::llround(a * 100) * std::llround(b * 100);
        const double product = static_cast<double>((hundredths >= 0 ? hundredths + 50 : hundredths - 50) / 100) / 100;
        agree("value of position " + std::to_string(count + 1), "printed quantity x unit price",
              {product, q + " x " + price + " = " + fixed(2, product)}, "printed estimate", {w, value}, 0.005 + 1e-9);
        sum += w;
        ++count;
    }
    if (count == 0) {
        ADD_FAILURE() << "printed estimate: no position read";
        return;
    }
    std::string total;
    bool one_element = std::all_of(k.elements.begin(), k.elements.end(),
                                   [](const koszt_element& e) { return e.ilosc == 1 || e.ilosc == 0; });
    if (c.estimates.size() == 1 && one_element &&
        number_after(text, "Ogółem netto: "_cp, 0, total) != std::string::npos) {
        double t = 0;
        if (read_number(total, t))
            agree("net total", "sum of the printed values", {sum, fixed(2, sum)}, "printed estimate",
                  {t * k.sign, total}, 0.005 * count);
    }
}

}  // namespace agreement
