// A casing pipe stands at one level on the profile sheet and on its
// section: the pipe lies on the casing's spacers, centred in it. A DN 300
// pipe in a steel casing DN 600 from chainage 205 to 221, the section 2-2
// at 212: the drawing command's two sheets, read back, give the casing's
// bottom at the same ordinate; the section names the casing and its trench
// is as wide as the casing needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "drawing/containers.h"
#include "drawing/profile_sheet.h"
#include "drawing/drawing_state.h"
#include "drawing/entities.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/terrain.h"
#include "platform/paths.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/output_agreement.h"
#include "support/profile_fixture.h"

namespace {

std::vector<std::string> texts_of(const DXF_Object& drawing) {
    std::vector<std::string> out;
    for (const auto& l : drawing.layers())
        for (const auto& list : l->entity_lists())
            for (const auto& e : list->entities())
                if (const auto* t = dynamic_cast<const Text_*>(e.get())) out.push_back(t->text.str());
    return out;
}

class CasingLevels : public ProgramTest {
protected:
    CasingLevels() {
        keep_entered_values();
        prog->show_main_window();
        model().profiles.clear();
        // Nodes K1 at 200 and K2 at 230, inverts 101.63 and 101.48 (0.5 %
        // down), DN 300, terrain 103.50, a trench 1.00 m wide: at 212 the
        // invert is 101.63 - 12 x 0.005 = 101.57.
        const uint16_t p = add_profile("K", 1, {200, 230});
        odcinek& k = model().profiles[p];
        k.stala = 3;
        k.rysuj = true;
        k.networktype = 'k';
        const double inverts[] = {101.63, 101.48};
        for (std::size_t i = 0; i < 2; ++i) {
            wezel& w = k.nodes[i];
            w.wez = i == 0 ? "K1" : "K2";
            w.ter = w.ter_used = value_pair(103.5);
            w.dno = value_pair(inverts[i]);
            w.zag = value_pair(103.5 - inverts[i]);
            w.fi = value_pair(300);
            w.szer = value_pair(1.0);
            w.dlug = i == 0 ? 30 : 0;
        }
        k.nodes[0].spad = 0.5;
        add_casing_and_section(k, k.nodes[0].id, 200, 600);
        Form1->cb_ProtectingPipeDescLikeInEditor->SetChecked(true);
        topcje->e_podsypka->SetText("0");
        settings().sidefill_height = 0;
        Form1->tabs_odswiez(0);
    }
    static std::unique_ptr<DXF_Object> draw(TToolButton* sheet) {
        sheet->SetDown(true);
        if (sheet == Form1->tb_PreviewCrossSection) {
            Form1->cb_CrossSections->Items().Clear();
            Form1->cb_CrossSections->Items().Add("2-2");
            Form1->cb_CrossSections->SetItemIndex(0);
        }
        Form1->draw_make("in");
        return DXF_Object::create_from_file(folders().config_folder + "rysunek.dxf");
    }
    static const std::string& layer_of(int element) { return settings().line_defs.at(element).layer; }
};

TEST_F(CasingLevels, TheCasingStandsAtOneLevelOnTheProfileAndOnTheSection) {
    // Centred on the DN 300 pipe, the DN 600 casing's bottom lies (600 -
    // 300) / 2000 = 0.15 under the invert: 101.57 - 0.15 = 101.42.
    const double casing_bottom = 101.42;

    // The profile: the casing's lower line at chainage 212, y = (ordinate
    // - datum) x Fy.
    const auto profile = draw(Form1->tb_PreviewProfile);
    const odcinek& k = model().profiles[0];
    const double x212 = k.sheet_x + godl_bs(0, 212);
    double lower = std::numeric_limits<double>::infinity();
    for (const DXF_Entity* e : on_layer(*profile, layer_of(element_oslon)))
        if (const auto* l = dynamic_cast<const Line_*>(e)) {
            const point3 a = l->position();
            const point3 b = l->end_point();
            if (a.x > x212 || b.x < x212) continue;
            lower = std::min(lower, a.y + (b.y - a.y) * (x212 - a.x) / (b.x - a.x));
        }
    ASSERT_TRUE(std::isfinite(lower));
    EXPECT_NEAR(lower / drawing().y_factor + k.datum, casing_bottom, 1e-6) << "the profile";

    // The section at 212: the casing's ring about the pipe's, its bottom
    // as far under the pipe's bottom (the invert, 101.57) as the profile
    // shows it.
    const auto section = draw(Form1->tb_PreviewCrossSection);
    const double fy = drawing().y_factor;
    const double pipe_bottom = ring_bottom(on_layer(*section, layer_of(element_rura)), 0.15 * fy);
    const double casing = ring_bottom(on_layer(*section, layer_of(element_oslon)), 0.3 * fy);
    ASSERT_TRUE(std::isfinite(pipe_bottom) && std::isfinite(casing));
    EXPECT_NEAR(101.57 + (casing - pipe_bottom) / fy, casing_bottom, 1e-6) << "the section";

    // The section says the circle is a casing of 600 mm and names it as the
    // profile does, and draws the trench the table gives the segment and
    // the quantities count: the width typed, 1.00.
    const std::vector<std::string> texts = texts_of(*section);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "rura osłonowa 600 mm: stal DN 600"_cp), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "1.00"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "1.30"), texts.end());

    // An automatic width is the casing's, as EN 1610 asks: 0.60 + 0.70 =
    // 1.30 (over 0.5 + 0.60 = 1.10 and the 0.90 of 1.87 + 0.15 = 2.02 m
    // deep), in the table and on the section.
    topcje->cb_TrenchWidth->SetChecked(true);
    topcje->rg_AutoTrenchWidth->SetItemIndex(2);
    topcje->e_AutoAdd2Diameter->SetText("0.50");
    topcje->cb_AutoTrenchSlope->SetChecked(false);
    model().profiles[0].nodes[0].szer_filled = true;
    const auto automatic = draw(Form1->tb_PreviewCrossSection);
    EXPECT_DOUBLE_EQ(model().profiles[0].nodes[0].szer.s2, 1.3);
    const std::vector<std::string> sized = texts_of(*automatic);
    EXPECT_NE(std::find(sized.begin(), sized.end(), "1.30"), sized.end());
}

}  // namespace
