// The preview's drawing model taken from what the drawing command writes,
// without reading the file back: on the sample projects' sheets it is the
// model the drawing reader makes of the file written (the layers with their
// styles and entity lists, every entity field by field with its box, the
// blocks, the extents), and the file is the same, byte for byte, as a
// drawing that keeps no model writes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/containers.h"
#include "drawing/drawn_model.h"
#include "drawing/dxf_writer.h"
#include "drawing/entities.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/job_feedback.h"
#include "platform/sysutils.h"
#include "support/fixture.h"

namespace {

bool same_point(const point3& a, const point3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

void expect_same_entity(const DXF_Entity& a, const DXF_Entity& b, const std::string& where) {
    ASSERT_STREQ(a.class_name(), b.class_name()) << where;
    EXPECT_EQ(a.colour_index, b.colour_index) << where;
    EXPECT_EQ(a.screen_colour, b.screen_colour) << where;
    EXPECT_EQ(a.line_type_name(), b.line_type_name()) << where;
    EXPECT_EQ(a.line_width, b.line_width) << where;
    EXPECT_TRUE(same_point(a.extrusion(), b.extrusion())) << where;
    EXPECT_EQ(a.transform() != nullptr, b.transform() != nullptr) << where;
    if (const auto* t = dynamic_cast<const Text_*>(&a)) {
        const auto& u = dynamic_cast<const Text_&>(b);
        EXPECT_TRUE(same_point(t->position(), u.position())) << where;
        EXPECT_TRUE(same_point(t->alignment_point(), u.alignment_point())) << where;
        EXPECT_EQ(t->text, u.text) << where;
        EXPECT_EQ(t->height(), u.height()) << where;
        EXPECT_EQ(t->width_factor(), u.width_factor()) << where;
        EXPECT_EQ(t->rotation(), u.rotation()) << where;
        EXPECT_EQ(t->horizontal_justification(), u.horizontal_justification()) << where;
    } else if (const auto* l = dynamic_cast<const Line_*>(&a)) {
        EXPECT_TRUE(same_point(l->position(), dynamic_cast<const Line_&>(b).position())) << where;
        EXPECT_TRUE(same_point(l->end_point(), dynamic_cast<const Line_&>(b).end_point())) << where;
    } else if (const auto* c = dynamic_cast<const Circle_*>(&a)) {
        const auto& d = dynamic_cast<const Circle_&>(b);
        EXPECT_TRUE(same_point(c->position(), d.position())) << where;
        EXPECT_EQ(c->radius, d.radius) << where;
        if (const auto* arc = dynamic_cast<const Arc_*>(&a)) {
            EXPECT_EQ(arc->start_angle, dynamic_cast<const Arc_&>(b).start_angle) << where;
            EXPECT_EQ(arc->end_angle, dynamic_cast<const Arc_&>(b).end_angle) << where;
        }
    } else if (const auto* i = dynamic_cast<const Insert_*>(&a)) {
        const auto& j = dynamic_cast<const Insert_&>(b);
        EXPECT_TRUE(same_point(i->position(), j.position())) << where;
        EXPECT_TRUE(same_point(i->scale, j.scale)) << where;
        EXPECT_EQ(i->rotation, j.rotation) << where;
        EXPECT_EQ(i->block_name, j.block_name) << where;
        EXPECT_EQ(i->attribute_count(), j.attribute_count()) << where;
        EXPECT_EQ(i->block() != nullptr, j.block() != nullptr) << where;
    } else if (const auto* k = dynamic_cast<const Block_*>(&a)) {
        const auto& m = dynamic_cast<const Block_&>(b);
        EXPECT_EQ(k->name, m.name) << where;
        EXPECT_TRUE(same_point(k->base_point, m.base_point)) << where;
        ASSERT_EQ(k->children.size(), m.children.size()) << where;
        for (std::size_t n = 0; n < k->children.size(); ++n)
            expect_same_entity(*k->children[n], *m.children[n], where + " child " + std::to_string(n));
    } else {
        ADD_FAILURE() << where << ": a " << a.class_name() << " the drawing does not write";
    }
}

void expect_same_model(const DXF_Object& kept, const DXF_Object& read, const std::string& sheet) {
    EXPECT_EQ(kept.name, read.name) << sheet;
    EXPECT_TRUE(same_point(kept.max_extents(), read.max_extents())) << sheet;
    EXPECT_TRUE(same_point(kept.min_extents(), read.min_extents())) << sheet;
    ASSERT_EQ(kept.layer_count(), read.layer_count()) << sheet;
    for (int l = 0; l < kept.layer_count(); ++l) {
        const DXF_Layer& a = *kept.layers()[static_cast<std::size_t>(l)];
        const DXF_Layer& b = *read.layers()[static_cast<std::size_t>(l)];
        const std::string where = sheet + " layer " + a.name;
        EXPECT_EQ(a.name, b.name) << where;
        EXPECT_EQ(a.colour_index, b.colour_index) << where;
        EXPECT_EQ(a.line_type_name, b.line_type_name) << where;
        EXPECT_EQ(a.line_width, b.line_width) << where;
        ASSERT_EQ(a.entity_list_names(), b.entity_list_names()) << where;
        for (int i = 0; i < a.count(); ++i) {
            const Entity_List& x = *a.entity_lists()[static_cast<std::size_t>(i)];
            const Entity_List& y = *b.entity_lists()[static_cast<std::size_t>(i)];
            ASSERT_EQ(x.count(), y.count()) << where << " " << x.name;
            for (int e = 0; e < x.count(); ++e) {
                const std::string at = where + " " + x.name + " " + std::to_string(e);
                expect_same_entity(x.entity(e), y.entity(e), at);
                const world_box p = x.box(e), q = y.box(e);
                EXPECT_TRUE(p.xmin == q.xmin && p.ymin == q.ymin && p.xmax == q.xmax && p.ymax == q.ymax) << at;
            }
        }
    }
}

class PreviewModel : public ProgramTest {
protected:
    PreviewModel() {
        prog->show_main_window();
        decimal_separator = '.';
    }
    // A sample project of the sheets' fuzz corpus opened from a copy in the
    // test's own folder: the drawing saves the project, which must not
    // leave backups beside the checkout's files.
    void open_sample(const std::string& name) {
        const std::string copy = home.file(name);
        ASSERT_TRUE(CopyFile(std::string(HALVOREN_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_sheets/" + name, copy, false));
        Form1->otworz(copy, false);
    }
    // The sheet drawn as the preview draws it (into the drawing file).
    static void draw(const std::function<void()>& choose, bool keep) {
        choose();
        job_feedback feedback;
        if (keep) {
            const keep_drawn_model_scope scope;
            Form1->draw_make("in", &feedback);
        } else {
            Form1->draw_make("in", &feedback);
        }
    }
};

TEST_F(PreviewModel, TheModelTakenFromTheWriterIsTheModelReadFromTheFile) {
    const std::vector<std::function<void()>> sheets = {
        [] { Form1->tb_PreviewProfile->SetDown(true); },
        [] { Form1->tb_PreviewScheme->SetDown(true); },
        [] {
            TComboBox& box = *Form1->cb_CrossSections;
            box.Items().Clear();
            for (const przekroj& s : model().profiles[0].sections) box.Items().Add(s.name);
            box.SetItemIndex(0);
            Form1->tb_PreviewCrossSection->SetDown(true);
        },
        [] {
            // The first project sump's sheet.
            Form1->tb_PreviewSump->Tag = 100;
            Form1->tb_PreviewSump->SetDown(true);
        },
    };
    int compared = 0;
    for (const char* sample : {"sewer_sumps.hlv", "water_scheme.hlv", "annotated.hlv", "polish.hlv",
                               "treatment_plant.hlv", "water_fittings.hlv", "bedding.hlv"}) {
        open_sample(sample);
        ASSERT_FALSE(model().profiles.empty()) << sample;
        model().current_profile = 0;
        for (std::size_t s = 0; s < sheets.size(); ++s) {
            if (s == 2 && model().profiles[0].sections.empty()) continue;
            if (s == 3 && model().project.sumps.empty()) continue;
            const std::string sheet = std::string(sample) + " sheet " + std::to_string(s);
            // A first drawing may still settle what the project computes
            // (annotations, sumps): the second one is compared.
            draw(sheets[s], false);
            draw(sheets[s], false);
            const std::string path = Form1->drawing_path;
            ASSERT_FALSE(path.empty()) << sheet;
            const std::string unkept = read_file(path);
            EXPECT_EQ(take_drawn_model(path), nullptr) << sheet;
            draw(sheets[s], true);
            ASSERT_EQ(Form1->drawing_path, path) << sheet;
            EXPECT_EQ(read_file(path), unkept) << sheet;
            const std::unique_ptr<DXF_Object> kept = take_drawn_model(path);
            ASSERT_NE(kept, nullptr) << sheet;
            const std::unique_ptr<DXF_Object> read =
                DXF_Object::create_from_file(path, [](const dxf_problem&) { return true; });
            expect_same_model(*kept, *read, sheet);
            ++compared;
        }
    }
    Form1->tb_PreviewSump->Tag = 0;
    Form1->tb_PreviewProfile->SetDown(true);
    // 7 profile sheets and 7 schemes, and the cross-sections and sump
    // sheets of the samples that have them.
    EXPECT_GE(compared, 14);
}

// A file changed after the drawing wrote it is read: the kept model is not
// the file's any more.
TEST_F(PreviewModel, AFileChangedSinceTheDrawingIsReadAgain) {
    open_sample("small.hlv");
    draw([] { Form1->tb_PreviewProfile->SetDown(true); }, true);
    const std::string path = Form1->drawing_path;
    write_file(path, read_file(path) + "  0\r\nEOF\r\n");
    EXPECT_EQ(take_drawn_model(path), nullptr);
    // Taken once: a second look finds nothing kept.
    draw([] { Form1->tb_PreviewProfile->SetDown(true); }, true);
    EXPECT_NE(take_drawn_model(path), nullptr);
    EXPECT_EQ(take_drawn_model(path), nullptr);
}

// A drawing of many entities (the builder makes them on its own thread
// from blocks of a quarter of a megabyte: about 4,000 lines each, and a few
// full blocks may wait) gives the model the reader makes of its file, in
// the order drawn, with texts longer than a line of the file cut where the
// reader cuts them; a builder let go halfway, with full blocks waiting,
// ends without making the rest.
TEST_F(PreviewModel, ADrawingOfManyBlocksGivesTheModelReadFromTheFile) {
    const std::string path = home.file("many.dxf");
    // Three layers of the settings' table (a name it does not hold goes on "0").
    const TStringGrid& table = *topcje->sag_Layers;
    ASSERT_GE(table.RowCount(), 4);
    const std::string first = table.Cells(1, 1), second = table.Cells(1, 2), third = table.Cells(1, 3);
    // 60,000 lines of two layers and 3,000 texts: about 4.5 MB of records,
    // far more than the blocks that may wait at once.
    auto draw_many = [&](DXF_Writer& out, int lines) {
        out.start_streaming();
        out.write_header(sheet_kind::profile);
        out.write_tables();
        out.write_blocks(sheet_kind::profile);
        out.begin_entities();
        tekst style;
        style.layer = third;
        style.colour = 3;
        style.width_factor = 0.8;
        for (int i = 0; i < lines; ++i) {
            const double x = i * 0.125;
            out.line({x, 1.5, 0}, {x + 0.25, -2.75, 0}, i % 2 == 0 ? 256 : 5, i % 3 == 0 ? first : second);
            if (i % 20 == 0) {
                // 300 characters, a line break among them.
                std::string shown(300, static_cast<char>('a' + i % 26));
                shown[10] = '\n';
                out.text(style, shown, {x, 4, 0}, {}, 2.5, 90, 0);
            }
        }
        out.end_entities();
        out.end_file();
    };
    {
        DXF_Writer out(path);
        drawn_model_builder builder;
        out.keep_model(&builder);
        draw_many(out, 30000);
        // Let go without finish(): the thread drops what waits and ends.
    }
    DXF_Writer out(path);
    drawn_model_builder builder;
    out.keep_model(&builder);
    draw_many(out, 60000);
    out.write_out();
    const std::unique_ptr<DXF_Object> kept = builder.finish(path, out.written_extents());
    ASSERT_NE(kept, nullptr);
    const std::unique_ptr<DXF_Object> read =
        DXF_Object::create_from_file(path, [](const dxf_problem&) { return true; });
    expect_same_model(*kept, *read, "many");
    // 60,000 / 3 = 20,000 lines on the first layer, 40,000 on the second;
    // 60,000 / 20 = 3,000 texts, each cut to 255 characters.
    const DXF_Layer* pipes = kept->find_layer(out.layer_name(first));
    const DXF_Layer* ground = kept->find_layer(out.layer_name(second));
    const DXF_Layer* texts = kept->find_layer(out.layer_name(third));
    ASSERT_TRUE(pipes && ground && texts);
    ASSERT_NE(pipes->find_entity_list("Line_"), nullptr);
    EXPECT_EQ(pipes->find_entity_list("Line_")->count(), 20000);
    EXPECT_EQ(ground->find_entity_list("Line_")->count(), 40000);
    ASSERT_NE(texts->find_entity_list("Text_"), nullptr);
    const Entity_List& shown = *texts->find_entity_list("Text_");
    ASSERT_EQ(shown.count(), 3000);
    // The last text is that of line 59,980: 59,980 = 26 x 2,306 + 24, so
    // 'a' + 24, a 'y'; its line break read back as a blank.
    const auto& last = dynamic_cast<const Text_&>(shown.entity(2999));
    EXPECT_EQ(last.text.size(), 255u);
    EXPECT_EQ(last.text.view().substr(8, 4), "yy y");
    EXPECT_EQ(last.position().x, 59980 * 0.125);
}

}  // namespace
