// One entry of each annotation kind entered through the editors, then the
// drawing command: the profile sheet read back by our reader carries the
// expanded descriptions, the abbreviation, the boundary's owners, the
// section's name and its layer's label.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drawing/containers.h"
#include "drawing/entities.h"
#include "forms/rys1.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/annotation_sample.h"
#include "support/fixture.h"
#include "support/profile_fixture.h"

namespace {

class AnnotationDrawing : public ProgramTest {
protected:
    AnnotationDrawing() {
        keep_entered_values();
        prog->show_main_window();
    }
};

TEST_F(AnnotationDrawing, TheEntriesTypedIntoTheEditorsAreDrawn) {
    const std::vector<std::string> expected = annotation_sample::make(ui());
    const odcinek& p = model().profiles[0];
    ASSERT_EQ(p.casings.size(), 1u);
    ASSERT_EQ(p.terrain_descriptions.size(), 1u);
    ASSERT_EQ(p.sections.size(), 1u);
    ASSERT_EQ(p.boundaries.size(), 1u);
    ASSERT_EQ(p.ordinates.size(), 1u);
    ASSERT_EQ(p.crossings.size(), 1u);
    EXPECT_EQ(p.sections[0].layer_name_list, std::vector<std::string>{"piasek"});
    EXPECT_EQ(p.terrain_descriptions[0].abbreviation, "A");

    Form1->tb_PreviewProfile->SetDown(true);
    const std::size_t boxes = ui().boxes.size();
    Form1->draw_make("in");
    auto drawing = DXF_Object::create_from_file(folders().config_folder + "rysunek.dxf");
    EXPECT_EQ(ui().boxes.size(), boxes);
    std::vector<std::string> texts;
    for (const auto& layer : drawing->layers())
        for (const auto& list : layer->entity_lists())
            for (const auto& e : list->entities())
                if (const auto* t = dynamic_cast<const Text_*>(e.get())) texts.push_back(t->text.str());
    for (const std::string& text : expected)
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << cp1250_to_utf8(text);
    // The crossing is clear of the pipe: no warning.
    for (const error_spec& w : model().warnings) EXPECT_NE(w.kind, 'l') << cp1250_to_utf8(w.message);
}

}  // namespace
