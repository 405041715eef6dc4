#include "support/output_agreement.h"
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
#include <functional>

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

std::vector<placed_text> texts_of(const std::string& path) {
    const std::vector<std::string> lines = read_lines(path);
    std::vector<placed_text> out;
    std::string type;
    placed_text t{};
    // An upright text stands in its row by its alignment point, the middle
    // of its length; its insertion point is where its first letter starts.
    double rotation = 0, aligned_y = 0;
    bool aligned = false;
    const auto close = [&] {
        if (type != "TEXT") return;
        if (aligned && rotation == 90) t.y = aligned_y;
        out.push_back(t);
    };
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string code = Trim(lines[i]);
        const std::string& value = lines[i + 1];
        if (code == "0") {
            close();
            type = value;
            t = {};
            rotation = 0, aligned = false;
        } else if (code == "1") t.text = value;
        else if (code == "10") t.x = StrToFloat(value);
        else if (code == "20") t.y = StrToFloat(value);
        else if (code == "21") aligned_y = StrToFloat(value), aligned = true;
        else if (code == "50") rotation = StrToFloat(value);
    }
    close();
    return out;
}

const placed_text* sheet_table::heading_text(const std::string& prefix, const std::string& suffix) const {
    // Of the headings that begin and end so, the shortest: a row's title
    // may begin as another's does ("Node" and "Node volume [m3]").
    const placed_text* head = nullptr;
    for (const placed_text& t : texts_)
        if (t.text.rfind(prefix, 0) == 0 && t.x < headings_left_of_ && t.text.size() >= prefix.size() + suffix.size() &&
            t.text.compare(t.text.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            (!head || t.text.size() <= head->text.size()))
            head = &t;
    return head;
}

std::string sheet_table::heading(const std::string& prefix, const std::string& suffix) const {
    const placed_text* head = heading_text(prefix, suffix);
    return head ? head->text : std::string();
}

// Half the height of the band's rows: half the nearest distance between two
// headings standing one over the other at the heading column's left edge.
double sheet_table::half_row() const {
    const placed_text* node_row = heading_text(node_heading_.empty() ? "Węzeł"_cp : node_heading_);
    if (!node_row) return 500;
    double nearest = std::numeric_limits<double>::infinity();
    for (const placed_text& t : texts_)
        if (&t != node_row && std::fabs(t.x - node_row->x) < 1e-6 && t.y != node_row->y)
            nearest = std::min(nearest, std::fabs(t.y - node_row->y));
    return std::isfinite(nearest) ? nearest / 2 : 500;
}

std::vector<placed_text> sheet_table::placed_row(const std::string& prefix, const std::string& suffix) const {
    const placed_text* head = heading_text(prefix, suffix);
    if (!head) return {};
    const double half = half_row();
    // The headings of the band's rows stand in one column; a text belongs
    // to the row of the heading nearest to it in height.
    std::vector<double> headings;
    for (const placed_text& t : texts_)
        if (std::fabs(t.x - head->x) < 1e-6) headings.push_back(t.y);
    const auto nearest_is_head = [&](double y) {
        for (const double h : headings)
            if (std::fabs(y - h) < std::fabs(y - head->y)) return false;
        return true;
    };
    std::vector<placed_text> out;
    for (const placed_text& t : texts_)
        if (&t != head && t.x > head->x + 2 * half && std::abs(t.y - head->y) < 2 * half && nearest_is_head(t.y))
            out.push_back(t);
    std::stable_sort(out.begin(), out.end(), [](const placed_text& a, const placed_text& b) { return a.x < b.x; });
    return out;
}

std::vector<std::string> sheet_table::row(const std::string& heading) const {
    const placed_text* head = nullptr;
    for (const placed_text& t : texts_)
        if (t.text == heading) head = &t;
    if (!head) {
        ADD_FAILURE() << "no row " << cp1250_to_utf8(heading);
        return {};
    }
    std::vector<placed_text> in_row;
    for (const placed_text& t : texts_)
        if (&t != head && t.x > head->x + 1000 && std::abs(t.y - head->y) < 500) in_row.push_back(t);
    std::stable_sort(in_row.begin(), in_row.end(),
                     [](const placed_text& a, const placed_text& b) { return a.x < b.x; });
    std::vector<std::string> out;
    for (const placed_text& t : in_row) out.push_back(t.text);
    return out;
}

std::vector<const DXF_Entity*> on_layer(const DXF_Object& drawing, const std::string& layer) {
    std::vector<const DXF_Entity*> out;
    for (const auto& l : drawing.layers())
        if (l->name == layer)
            for (const auto& list : l->entity_lists())
                for (const auto& e : list->entities()) out.push_back(e.get());
    return out;
}

double ring_bottom(const std::vector<const DXF_Entity*>& entities, double half_height) {
    double lowest = std::numeric_limits<double>::infinity();
    for (const DXF_Entity* e : entities)
        if (const auto* c = dynamic_cast<const Circle_*>(e); c && std::fabs(c->radius - half_height) < 1e-6)
            lowest = std::min(lowest, c->position().y - c->radius);
    if (std::isfinite(lowest)) return lowest;
    double top = -lowest;
    for (const DXF_Entity* e : entities)
        if (const auto* l = dynamic_cast<const Line_*>(e);
            l && std::fabs(l->end_point().y - l->position().y) < 0.2 * half_height &&
            std::fabs(l->end_point().x - l->position().x) < half_height) {
            lowest = std::min({lowest, l->position().y, l->end_point().y});
            top = std::max({top, l->position().y, l->end_point().y});
        }
    if (std::isfinite(top)) EXPECT_NEAR(top - lowest, 2 * half_height, 1e-6);
    return lowest;
}

using namespace agreement;

namespace {

// The table prints each number with the decimals the settings give its
// column: every side of a cell of the levels, lengths, slopes and widths.
void compare_table_decimals(uint16_t p, const table_profile& t) {
    const model_state& m = model();
    user::choose_tab(Form1->tab_profile, p);
    for (const column_kind k : {column_kind::odl, column_kind::ter, column_kind::dno, column_kind::zag,
                                column_kind::dlug, column_kind::spad, column_kind::szer}) {
        const int decimals = m.column_decimals[static_cast<std::size_t>(index_of(k))];
        for (std::size_t i = 0; i < t.nodes.size(); ++i) {
            const std::string cell = table_cell(k, static_cast<int>(i));
            if (cell.empty()) continue;
            count_compared("settings", "table");
            for (const std::string& part : split(cell, '/')) {
                double v = 0;
                if (!read_number(part, v) || decimals_of(plain_number(Trim(part))) == decimals) continue;
                disagree("decimals of " + m.column_titles[static_cast<std::size_t>(index_of(k))] + " at " + t.nodes[i] +
                             " in " + t.name,
                         "settings (the column's decimals)", std::to_string(decimals), "table", cell);
                break;
            }
        }
    }
}

// Why a network file was not written: what its writer said, and the boxes
// the export showed.
std::string not_written_because(const std::vector<std::string>& problems, const HeadlessServices& ui,
                                std::size_t boxes_before) {
    std::string why;
    for (const std::string& p : problems) why += (why.empty() ? "" : "; ") + p;
    for (std::size_t b = boxes_before; b < ui.boxes.size(); ++b) why += (why.empty() ? "" : "; ") + ui.boxes[b].text;
    return "(not written" + (why.empty() ? std::string(")") : ": " + why + ")");
}

}  // namespace

std::map<std::string, int> expect_outputs_agree(const std::string& project, const std::string& folder,
                                                const agreement_options& options) {
    SCOPED_TRACE("outputs of " + project);
    std::map<std::string, int> counts;
    model_state& m = model();
    if (m.profiles.empty()) return counts;
    compared = &counts;
    checked_project = project;
    band_volumes.clear();
    section_readings.clear();
    profile_sheet_fittings.clear();
    profile_sheet_fittings_read.clear();
    scheme_fittings.clear();
    epanet_reservoirs.clear();
    epanet_read = false;
    auto& ui = dynamic_cast<HeadlessServices&>(services());
    // The warnings a drawing or the estimate shows on the way are closed.
    const bool declining = ui.decline_unscripted;
    ui.decline_unscripted = true;
    std::vector<bool> drawn;
    for (const odcinek& o : m.profiles) drawn.push_back(o.rysuj);
    const uint16_t shown_profile = m.current_profile;

    // The flows as the side panel shows them now, before anything that
    // could sum them again.
    std::vector<std::vector<double>> flow(m.profiles.size()), summed(m.profiles.size());
    for (std::size_t p = 0; p < m.profiles.size(); ++p)
        for (const wezel& w : m.profiles[p].nodes) {
            flow[p].push_back(w.flow);
            summed[p].push_back(w.sflow);
        }

    // The network files through the export command, as a user makes them.
    bool sewers = false, water = false;
    for (const odcinek& o : m.profiles) {
        // The SWMM file takes the sewers, storm and sanitary.
        sewers = sewers || (o.rysuj && (o.networktype == 'k' || o.networktype == 'd') && o.nodes.size() > 1);
        water = water || (o.rysuj && o.networktype == 'w' && o.nodes.size() > 1);
    }
    ForceDirectories(folder);
    const std::string swmm = path_join(folder, "agreement_swmm.inp");
    const std::string epanet = path_join(folder, "agreement_epanet.inp");
    DeleteFile(swmm);
    DeleteFile(epanet);
    // A network the project holds is written, or the check fails saying
    // why it was not. Where the program asks on the way (whether a rising
    // main ends at a manhole it reaches; whether to write the file all the
    // same where the simulator will compute the network otherwise than the
    // profiles show), the check answers yes, as a user who wants the file
    // does, and compares it.
    const auto written = [&](const std::string& file, const std::string& name, const std::string& what,
                             const std::function<void(std::vector<std::string>&)>& write) {
        std::vector<std::string> problems;
        std::size_t boxes = ui.boxes.size();
        write(problems);
        // Each try answers yes to one question more than the one before
        // (a rising main's end, then whether to write the file all the same).
        for (std::size_t yes = 1; yes <= 3 && !FileExists(file); ++yes) {
            const bool asked = ui.boxes.size() > boxes && ui.boxes.back().buttons() == MB_YESNO;
            if (!asked) break;
            std::printf("%s of %s written, yes answered to: %s\n", name.c_str(), project.c_str(),
                        u8(ui.boxes.back().text).c_str());
            problems.clear();
            boxes = ui.boxes.size();
            for (std::size_t k = 0; k < yes; ++k) ui.answer(IDYES);
            write(problems);
        }
        count_compared("project", name);
        if (FileExists(file)) return;
        const std::string why = not_written_because(problems, ui, boxes);
        if (options.refused_networks.count(name)) {
            std::printf("%s of %s refused, as expected: %s\n", name.c_str(), project.c_str(), u8(why).c_str());
            return;
        }
        disagree(name + " file", "project", what, name, why);
    };
    if (sewers)
        written(swmm, "SWMM", "sewers drawn", [&](std::vector<std::string>&) {
            ui.choose_file(swmm, 2);
            user::choose_menu(Form1->mi_Export);
        });
    if (water)
        written(epanet, "EPANET", "a water network drawn",
                [&](std::vector<std::string>& problems) { Form1->create_epa_water(epanet, problems); });

    std::vector<table_profile> tables;
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        tables.push_back(read_table(static_cast<uint16_t>(p)));
        tables.back().drawn = drawn[p];
        tables.back().flow = flow[p];
        tables.back().summed_flow = summed[p];
    }
    compare_profile_ends(tables);
    if (FileExists(swmm)) {
        SCOPED_TRACE("SWMM");
        compare_swmm(swmm, tables);
    }
    if (FileExists(epanet)) {
        SCOPED_TRACE("EPANET");
        compare_epanet(epanet, tables);
    }
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        if (m.profiles[p].nodes.size() < 2) continue;
        SCOPED_TRACE("profile " + u8(m.profiles[p].nazwa));
        compare_table_decimals(static_cast<uint16_t>(p), tables[p]);
        compare_profile_sheet(static_cast<uint16_t>(p), tables[p]);
        compare_scheme(static_cast<uint16_t>(p), tables[p]);
        compare_sections(static_cast<uint16_t>(p), tables[p]);
        compare_section_editor(static_cast<uint16_t>(p), tables[p]);
    }
    compare_sump_sheets(tables);
    compare_whole_scheme(tables);
    compare_trench_widths(tables);
    compare_bill_and_statistics(tables);
    compare_node_table_documents(tables);
    compare_estimate(options);
    if (options.drainage) {
        SCOPED_TRACE("drainage field");
        compare_drainage(tables);
    }

    for (std::size_t p = 0; p < m.profiles.size(); ++p) m.profiles[p].rysuj = drawn[p];
    Form1->tb_PreviewProfile->SetDown(true);
    show_profile(shown_profile);
    ui.decline_unscripted = declining;
    compared = nullptr;
    return counts;
}
