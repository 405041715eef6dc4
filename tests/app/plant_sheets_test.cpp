// The household treatment plant on the sheets, as the user guide's
// "Sewage treatment plant" draws it: every drainage field the page counts on
// the scheme, the sand filter as the filter on the scheme and the profile
// sheet (not drains), and every casing pipe along the plant's runs on the
// scheme.
//
// The profile "O" (terrain 100.00 everywhere), drawn from a fresh
// configuration (the scheme at 1000 units a metre, from the point 0, 0
// along +x: a node's x is its chainage in millimetres):
//   H1  chainage  0.00  invert 99.20  the building, PVC-U DN 160 at 1 %
//   OS1 chainage 10.00  invert 99.10  the tank, 1.80 m long
//   RR1 chainage 11.80  invert 99.05  the distribution box, the drain DN
//                                     110 at 0.5 %
//   RZ1 chainage 29.80  invert 98.96  the closing box
// The page: 4 drains of 18 m in 2 fields, 1.50 m apart, the end bar not
// laid as a drain; the filter 4 m wide and 12 m long.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "drawing/containers.h"
#include "drawing/drawing_state.h"
#include "drawing/entities.h"
#include "drawing/profile_sheet.h"
#include "forms/rys1.h"
#include "model/messages.h"
#include "model/records.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/drainage_field.h"
#include "support/fixture.h"
#include "support/model_builders.h"

namespace {

// A line as "(x1, y1)-(x2, y2)", its ends to the unit and in the order
// drawn.
std::string ends(const Line_& l) {
    return "(" + FloatToStr(std::round(l.position().x)) + ", " + FloatToStr(std::round(l.position().y)) + ")-(" +
           FloatToStr(std::round(l.end_point().x)) + ", " + FloatToStr(std::round(l.end_point().y)) + ")";
}

class PlantSheets : public ProgramTest {
protected:
    PlantSheets() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        folders().documents_folder = home.file("");
        plant();
    }

    static void plant() {
        model().profiles.clear();
        const uint16_t p = add_profile("O", 1, {0, 10, 11.8, 29.8});
        odcinek& o = model().profiles[p];
        o.stala = 3;
        o.rysuj = true;
        o.networktype = 'k';
        o.pl2r_wart = true;
        struct row {
            const char* name;
            const char* object;
            double invert, diameter, width, length, slope;
            std::string material;
        };
        const row rows[] = {
            {"H1", "budynek", 99.20, 160, 0.70, 10, 1.0, "PVC-U"},
            {"OS1", "epurbloc", 99.10, 110, 0.70, 1.8, 100 * 0.05 / 1.8, "PVC-U"},
            {"RR1", "sl-rr", 99.05, 110, 0.60, 18, 0.5, "Drenaż PCV"_cp},
            {"RZ1", "sl-rbou", 98.96, 110, 0.60, 0, 0, "Drenaż PCV"_cp},
        };
        for (std::size_t i = 0; i < 4; ++i) {
            wezel& w = o.nodes[i];
            const row& r = rows[i];
            w.wez = r.name;
            w.obiekt = r.object;
            w.ter = w.ter_used = value_pair(100);
            w.dno = value_pair(r.invert);
            w.zag = w.depth_below_terrain = value_pair(100 - r.invert);
            w.fi = value_pair(r.diameter);
            w.szer = value_pair(r.width);
            w.mat = r.material;
            w.dlug = r.length;
            w.spad = r.slope;
        }
        drainage_field_page();
        Form1->tb_SandFilterWidth->SetPosition(4);
        Form1->tb_SandFilterLength->SetPosition(12);
    }

    static void choose_filter() { Form1->PageControl2->SetActivePage(Form1->ts_SandFilter); }

    // Two casing pipes DN 300 of the casing pipes editor: 3 m from 1 m before
    // the tank (9.00 to 12.00 m, over the tank's run into the drain run), and
    // 12 m from 3 m after the distribution box (14.80 to 26.80 m, over the
    // drain run).
    static void casings() {
        odcinek& o = model().profiles[0];
        for (const auto& [node, distance, length] : {std::tuple{1, -1.0, 3.0}, std::tuple{2, 3.0, 12.0}}) {
            oslonowa c;
            c.node_id = o.nodes[static_cast<std::size_t>(node)].id;
            c.chainage = o.nodes[static_cast<std::size_t>(node)].odl;
            c.distance = distance;
            c.length = length;
            c.diameter = 300;
            c.kind = "stal";
            c.description = "@d";
            o.casings.push_back(c);
        }
    }

    // Where the casings stand on the scheme: each line of the comments'
    // layer 0.15 m (150 units) beside the route, as "y: from x to x", the
    // pieces of one side that meet joined.
    static std::vector<std::string> casing_sides(const DXF_Object& drawing) {
        std::vector<std::pair<double, std::pair<double, double>>> pieces;
        for (const Line_* l : of<Line_>(drawing, element_koment))
            if (std::fabs(std::fabs(l->position().y) - 150) < 1e-6 && l->position().y == l->end_point().y)
                pieces.push_back({l->position().y, std::minmax(l->position().x, l->end_point().x)});
        std::sort(pieces.begin(), pieces.end());
        std::vector<std::string> out;
        for (std::size_t i = 0; i < pieces.size();) {
            double from = pieces[i].second.first, to = pieces[i].second.second;
            std::size_t j = i + 1;
            // Pieces of one casing, broken at the node symbols (up to the
            // tank's plan, 2.0 m long).
            for (; j < pieces.size() && pieces[j].first == pieces[i].first && pieces[j].second.first <= to + 2000; ++j)
                to = std::max(to, pieces[j].second.second);
            out.push_back(FloatToStr(pieces[i].first) + ": " + FloatToStr(std::round(from)) + " to " +
                          FloatToStr(std::round(to)));
            i = j;
        }
        return out;
    }

    // The sheet of the button drawn and read back.
    std::unique_ptr<DXF_Object> drawn(TToolButton* sheet) {
        sheet->SetDown(true);
        Form1->draw_make("in");
        return DXF_Object::create_from_file(folders().config_folder + "rysunek.dxf");
    }

    // The entities of a drawing element's layer.
    template <typename Entity>
    static std::vector<const Entity*> of(const DXF_Object& drawing, int element) {
        const std::string& layer = settings().line_defs.at(static_cast<std::size_t>(element)).layer;
        std::vector<const Entity*> out;
        for (const auto& l : drawing.layers())
            if (SameText(l->name, layer))
                for (const auto& list : l->entity_lists())
                    for (const auto& e : list->entities())
                        if (const auto* x = dynamic_cast<const Entity*>(e.get())) out.push_back(x);
        return out;
    }

    static std::vector<std::string> texts(const DXF_Object& drawing) {
        std::vector<std::string> out;
        for (const auto& l : drawing.layers())
            for (const auto& list : l->entity_lists())
                for (const auto& e : list->entities())
                    if (const auto* t = dynamic_cast<const Text_*>(e.get())) out.emplace_back(t->text.view());
        return out;
    }

    // The lines of the pipes' layer along the route (+x) as long as the
    // drain run, from the distribution box's circle (0.15 m: 150 units past
    // RR1 at x 11800) to RZ1 at x 29800: the drains.
    static std::vector<double> drains_across(const DXF_Object& drawing) {
        std::vector<double> out;
        for (const Line_* l : of<Line_>(drawing, element_rura))
            if (std::fabs(l->position().x - 11950) < 1e-6 && std::fabs(l->end_point().x - 29800) < 1e-6 &&
                l->position().y == l->end_point().y)
                out.push_back(l->position().y);
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Two fields of 4 drains (the bill's 4 x 18 x 2 = 144 m of drains): the
// scheme draws both. The first field's distribution box stands on its
// second drain (no row marked), so its drains lie 1.50 m apart from 3.00 m
// right of the route (-y) to 1.50 m left of it: y -3000, -1500, 0, 1500. The
// second lies on the left of the first, one spacing left free between them:
// from 1.50 + 2 x 1.50 = 4.50 m on, y 4500, 6000, 7500, 9000. Each field has
// its end bar across its drains' ends at RZ1 (x 29800), and a branch from
// the box to each drain but the one on the route. 8 drains of 18 m between
// the boxes' nodes: 144 m, as the bill.
TEST_F(PlantSheets, TheSchemeDrawsEveryFieldOfTheDrainageField) {
    casings();
    const std::unique_ptr<DXF_Object> scheme = drawn(Form1->tb_PreviewScheme);
    EXPECT_EQ(drains_across(*scheme), (std::vector<double>{-3000, -1500, 0, 1500, 4500, 6000, 7500, 9000}));
    std::vector<std::string> bars, branches;
    for (const Line_* l : of<Line_>(*scheme, element_rura)) {
        if (l->position().x == 29800 && l->end_point().x == 29800) bars.push_back(ends(*l));
        if (l->position().x == 11950 && l->end_point().x < 11950) branches.push_back(ends(*l));
    }
    EXPECT_EQ(bars, (std::vector<std::string>{"(29800, -3000)-(29800, 1500)", "(29800, 4500)-(29800, 9000)"}));
    EXPECT_EQ(branches.size(), 3u + 4u);
    // Each drain carries the drain segment's description.
    const std::vector<std::string> all = texts(*scheme);
    std::map<std::string, int> count;
    for (const std::string& t : all) ++count[t];
    const auto described = std::find_if(count.begin(), count.end(), [](const auto& c) {
        return c.first.find("110") != std::string::npos && c.first.find("18") != std::string::npos;
    });
    ASSERT_NE(described, count.end());
    EXPECT_EQ(described->second, 8);
    // Both casings along the route over their stretches, 9 to 12 m over the
    // tank and 14.80 to 26.80 m over the field.
    EXPECT_EQ(casing_sides(*scheme), (std::vector<std::string>{"-150: 9000 to 12000", "-150: 14800 to 26800",
                                                               "150: 9000 to 12000", "150: 14800 to 26800"}));
}

// The filter page chosen: the run from the distribution box to the closing
// box is the 4 x 12 m filter. The scheme draws no drain but the run's pipe
// (y 0), and the filter's plan on the objects' layer, 12 m along the run
// about its middle (11.80 + 18 / 2 = 20.80 m: from 14.80 to 26.80 m) and 4 m
// across it (2 m either side), with its name and size; the profile sheet no
// drains' gravel and sand.
TEST_F(PlantSheets, TheSandFilterIsDrawnAsItsPlanOnTheScheme) {
    choose_filter();
    casings();
    const std::unique_ptr<DXF_Object> scheme = drawn(Form1->tb_PreviewScheme);
    EXPECT_EQ(drains_across(*scheme), std::vector<double>{});
    std::vector<std::string> along;
    for (const Line_* l : of<Line_>(*scheme, element_rura))
        if (l->position().x > 11800 && l->end_point().x > 11800) along.push_back(ends(*l));
    // The run's pipe from the box's circle to the closing box's.
    EXPECT_EQ(along, (std::vector<std::string>{"(11950, 0)-(29650, 0)"}));
    std::vector<std::string> outline;
    for (const Line_* l : of<Line_>(*scheme, element_obi))
        if (l->position().x > 12000) outline.push_back(ends(*l));  // past the tank's plan
    EXPECT_EQ(outline, (std::vector<std::string>{"(14800, 2000)-(26800, 2000)", "(26800, 2000)-(26800, -2000)",
                                                 "(26800, -2000)-(14800, -2000)", "(14800, -2000)-(14800, 2000)"}));
    const std::vector<std::string> all = texts(*scheme);
    EXPECT_NE(std::find(all.begin(), all.end(), "filtr piaskowy 4x12 m"), all.end());
    // The casings over the tank and over the filter's run.
    EXPECT_EQ(casing_sides(*scheme), (std::vector<std::string>{"-150: 9000 to 12000", "-150: 14800 to 26800",
                                                               "150: 9000 to 12000", "150: 14800 to 26800"}));
}

// On the profile sheet the filter is the filter: no drains' gravel and sand
// (drawn for the drainage field, the page's "Mark the bedding layers" on),
// but its collecting drain and its body, 12 m long about the run's middle
// (11.80 + 9 = 20.80 m: from 3 to 15 m of the run's 18, x1 and x2), from the
// run's pipe as drawn down to the collecting drain's bottom, 1.21 m under the
// top of the DN 110 pipe: 1.21 - 0.11 = 1.10 m under the pipe's invert line.
TEST_F(PlantSheets, TheSandFilterIsDrawnAsItsBodyOnTheProfile) {
    Form1->cb_MarkDrainageLayersOnDrawing->SetChecked(true);
    const auto layers_named = [](const std::vector<std::string>& all) {
        const std::string gravel = lang_text("form1", "l_GravelLayerHeight", "żwir"_cp);
        const std::string sand = lang_text("form1", "l_SandLayerHeight", "piasek");
        return std::count_if(all.begin(), all.end(), [&](const std::string& t) {
            return t.rfind(gravel + " h=", 0) == 0 || t.rfind(sand + " h=", 0) == 0;
        });
    };
    const std::unique_ptr<DXF_Object> field = drawn(Form1->tb_PreviewProfile);
    EXPECT_EQ(layers_named(texts(*field)), 2);

    choose_filter();
    const std::unique_ptr<DXF_Object> profile = drawn(Form1->tb_PreviewProfile);
    EXPECT_EQ(layers_named(texts(*profile)), 0);
    const odcinek& o = model().profiles[0];
    const double rr1 = o.sheet_x + o.nodes[2].draw_x, rz1 = o.sheet_x + o.nodes[3].draw_x;
    const double x1 = rr1 + (rz1 - rr1) * 3 / 18, x2 = rr1 + (rz1 - rr1) * 15 / 18;
    // The run's pipe: its lowest line of the pipes' layer between the boxes.
    const Line_* pipe = nullptr;
    for (const Line_* l : of<Line_>(*profile, element_rura))
        if (l->position().x > rr1 && l->end_point().x < rz1 && l->end_point().x > l->position().x &&
            (!pipe || l->position().y < pipe->position().y))
            pipe = l;
    ASSERT_NE(pipe, nullptr);
    const auto on_pipe = [&](double x) {
        return pipe->position().y + (pipe->end_point().y - pipe->position().y) * (x - pipe->position().x) /
                                        (pipe->end_point().x - pipe->position().x);
    };
    const double down = 1.10 * drawing().y_factor;
    const std::vector<std::pair<point3, point3>> expected = {{{x1, on_pipe(x1), 0}, {x2, on_pipe(x2), 0}},
                                                             {{x2, on_pipe(x2), 0}, {x2, on_pipe(x2) - down, 0}},
                                                             {{x2, on_pipe(x2) - down, 0}, {x1, on_pipe(x1) - down, 0}},
                                                             {{x1, on_pipe(x1) - down, 0}, {x1, on_pipe(x1), 0}}};
    std::vector<const Line_*> body;
    for (const Line_* l : of<Line_>(*profile, element_obi))
        if (l->position().x >= x1 - 1e-6 && l->position().x <= x2 + 1e-6 && l->end_point().x >= x1 - 1e-6 &&
            l->end_point().x <= x2 + 1e-6)
            body.push_back(l);
    ASSERT_EQ(body.size(), expected.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(body[i]->position().x, expected[i].first.x, 1e-6);
        EXPECT_NEAR(body[i]->position().y, expected[i].first.y, 1e-6);
        EXPECT_NEAR(body[i]->end_point().x, expected[i].second.x, 1e-6);
        EXPECT_NEAR(body[i]->end_point().y, expected[i].second.y, 1e-6);
    }
    // Its top on the run's pipe as the levels of the boxes put it: 3 m into
    // the 18 m run at 99.05 - 0.09 x 3 / 18 = 99.035, 15 m into it at 99.05 -
    // 0.09 x 15 / 18 = 98.975 (a pipe drawn from each box's edge at the box's
    // level put it 0.5 mm higher).
    EXPECT_NEAR(body[0]->position().y, (99.035 - o.datum) * drawing().y_factor, 1e-6);
    EXPECT_NEAR(body[0]->end_point().y, (98.975 - o.datum) * drawing().y_factor, 1e-6);
    // The collecting drain: two lines 1.10 and 1.21 m under the pipe's top,
    // from the box on past the closing box's node line.
    int collecting = 0;
    for (const Line_* l : of<Line_>(*profile, element_rura))
        if (l->end_point().x > rz1 && l->position().x < x1 &&
            std::fabs(on_pipe(l->position().x) - l->position().y - down) < 0.12 * drawing().y_factor)
            ++collecting;
    EXPECT_EQ(collecting, 2);
}

}  // namespace
