// The sinks that write no file: a recording sink keeps every entity in the
// order drawn, each block name once and the warnings, a counting sink only
// how many; a painter drawing into a recording sink records what the
// encoder writes into the file, so a test may look at the record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/dxf_groups.h"
#include "drawing/recording_sink.h"
#include "drawing/sheet_entities.h"
#include "model/records.h"
#include "platform/job_feedback.h"

using namespace sheet_test;

namespace {

TEST(RecordingSink, KeepsWhatWasDrawnInOrderEachBlockOnceAndTheWarnings) {
    recording_sink r;
    tekst style;
    style.colour = 7;
    style.width_factor = 0.9;
    style.layer = "Opisy";
    r.line({0, 0, 0}, {1, 2, 0}, 5, "Rury");
    r.text(style, "W1", {3, 4, 0}, {5, 6, 0}, 0.19, 90, 1);
    r.insert("ARC_0_0_1", {1, 1, 0}, {2, 3, 1}, 30, 256, "Rury");
    r.circle({7, 8, 0}, 0.5, 1, "Obiekty");
    r.arc({7, 8, 0}, 1, 10, 20, 2, "Obiekty");
    r.block("ARC_0_0_1", "first");
    r.block("ARC_0_1_1", "second");
    r.block("ARC_0_0_1", "again");
    error_spec w;
    w.kind = 's';
    r.warning(w);
    r.progress(50);

    ASSERT_EQ(r.entities().size(), 5u);
    EXPECT_EQ(r.total(), 5u);
    EXPECT_EQ(r.count(drawn_kind::line), 1u);
    EXPECT_EQ(r.count(drawn_kind::text), 1u);
    const drawn_entity& line = r.entities()[0];
    EXPECT_EQ(line.kind, drawn_kind::line);
    EXPECT_EQ(line.b.y, 2);
    EXPECT_EQ(line.colour, 5);
    EXPECT_EQ(line.layer, "Rury");
    const drawn_entity& text = r.entities()[1];
    EXPECT_EQ(text.text, "W1");
    EXPECT_EQ(text.layer, "Opisy");
    EXPECT_EQ(text.colour, 7);
    EXPECT_EQ(text.start, 90);
    EXPECT_EQ(text.justification, 1);
    EXPECT_EQ(text.b.x, 5);
    EXPECT_EQ(text.style.width_factor, 0.9);
    const drawn_entity& insert = r.entities()[2];
    EXPECT_EQ(insert.text, "ARC_0_0_1");
    EXPECT_EQ(insert.b.y, 3);
    EXPECT_EQ(insert.start, 30);
    EXPECT_EQ(r.of(drawn_kind::circle, "Obiekty").size(), 1u);
    EXPECT_TRUE(r.of(drawn_kind::circle, "Rury").empty());
    EXPECT_EQ(r.entities()[4].end, 20);
    // The first definition of a name counts.
    EXPECT_EQ(r.block_definitions(), (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(r.warnings().size(), 1u);
    EXPECT_EQ(r.warnings()[0].kind, 's');

    counting_sink c;
    c.line({0, 0, 0}, {1, 1, 0}, 1, "0");
    c.line({0, 0, 0}, {1, 1, 0}, 1, "0");
    c.text(style, "x", {}, {}, 1, 0, 0);
    EXPECT_EQ(c.count(drawn_kind::line), 2u);
    EXPECT_EQ(c.total(), 3u);
}

// A sink that writes no file ends a drawing as the file's encoder does: at
// its checks (every entities_per_check entities) past the drawing budget
// taken as entities, and at a stop asked for; so does a recording sink.
TEST(RecordingSink, ASinkWithoutAFileEndsAtItsBudgetAndAtAStopAtItsChecks) {
    constexpr std::size_t per_check = counting_sink::entities_per_check;
    // A job stopped at its third check.
    struct stop_at_third : job_feedback {
        void poll() override {
            if (checks() == 3) cancel();
        }
    };
    for (const bool recording : {false, true}) {
        for (const bool budget : {true, false}) {
            SCOPED_TRACE(std::string(recording ? "recording" : "counting") + (budget ? " budget" : " stop"));
            // Room for two checks' entities and a few more.
            set_drawing_budget(budget ? (2 * per_check + 10) * counting_sink::least_entity_bytes : 0);
            recording_sink r;
            counting_sink c;
            set_drawing_budget(0);
            counting_sink& sink = recording ? r : c;
            stop_at_third job;
            if (!budget) sink.watch(&job);
            auto draw_many = [&sink] {
                for (std::size_t k = 0; k < 10 * per_check; ++k) sink.line({0, 0, 0}, {1, 0, 0}, 1, "0");
            };
            if (budget) {
                try {
                    draw_many();
                    FAIL() << "no end";
                } catch (const drawing_too_large& e) {
                    EXPECT_EQ(e.budget, (2 * per_check + 10) * counting_sink::least_entity_bytes);
                }
                EXPECT_EQ(job.checks(), 0);
            } else {
                EXPECT_THROW(draw_many(), job_cancelled);
                EXPECT_EQ(job.checks(), 3);
            }
            // Both at the third check.
            EXPECT_EQ(sink.total(), 3 * per_check);
            // The entity the drawing ended at is not kept.
            if (recording) {
                EXPECT_EQ(r.entities().size(), 3 * per_check - 1);
            }
        }
    }
    // The default budget takes more entities than the file could hold.
    EXPECT_EQ(drawing_budget(), std::size_t{2} << 30);
    counting_sink plenty;
    for (std::size_t k = 0; k < 3 * per_check; ++k) plenty.circle({0, 0, 0}, 1, 1, "0");
    EXPECT_EQ(plenty.total(), 3 * per_check);
}

class RecordedSheet : public SheetTest {};

// The pipe of a profile with a bend, a step at a cascade and an arrow,
// drawn into the encoder and into a recording sink: entity for entity the
// same kinds, points (as the file's 15 digits keep them), colours and
// layers, and the same bend blocks.
TEST_F(RecordedSheet, APainterRecordsWhatTheEncoderWrites) {
    const uint16_t p = profile({0, 40, 100}, {100.00, 99.80, 99.50}, 200);
    model().profiles[p].nodes[0].rad = 50;
    model().profiles[p].nodes[1].dno = value_pair(99.8, 99.6);
    topcje->cb_MarkFlowDirect->SetChecked(true);
    writer.draw_pipes_and_objects(p);
    const std::vector<entity> written = entities_of(writer);

    recording_sink recorded;
    profile_sheet_state sheet;
    sheet.pipe_colour = writer.sheet.pipe_colour;
    sheet_painter painter(recorded, sheet);
    painter.draw_pipes_and_objects(p);

    ASSERT_EQ(recorded.entities().size(), written.size());
    ASSERT_FALSE(written.empty());
    for (std::size_t k = 0; k < written.size(); ++k) {
        SCOPED_TRACE(k);
        const drawn_entity& r = recorded.entities()[k];
        const entity& w = written[k];
        EXPECT_EQ(w.layer(), r.layer);
        switch (r.kind) {
            case drawn_kind::line:
                EXPECT_EQ(w.type, "LINE");
                EXPECT_NEAR(w.x(10), r.a.x, 1e-9);
                EXPECT_NEAR(w.y(10), r.a.y, 1e-9);
                EXPECT_NEAR(w.x(11), r.b.x, 1e-9);
                EXPECT_NEAR(w.y(11), r.b.y, 1e-9);
                EXPECT_EQ(w.value(62), std::to_string(r.colour));
                break;
            case drawn_kind::insert:
                EXPECT_EQ(w.type, "INSERT");
                EXPECT_EQ(w.value(2), r.text);
                EXPECT_NEAR(w.x(10), r.a.x, 1e-9);
                break;
            case drawn_kind::arc:
                EXPECT_EQ(w.type, "ARC");
                EXPECT_NEAR(w.number(40), r.radius, 1e-9);
                break;
            case drawn_kind::circle: EXPECT_EQ(w.type, "CIRCLE"); break;
            case drawn_kind::text:
                EXPECT_EQ(w.type, "TEXT");
                EXPECT_EQ(w.value(1), r.text);
                break;
        }
    }
    // The bottom and top lines of the bending run: two inserts of its one block.
    const std::vector<drawn_entity> inserts = recorded.of(drawn_kind::insert);
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_EQ(inserts[0].text, "ARC_0_0_1");
    EXPECT_EQ(inserts[1].text, "ARC_0_0_1");
    EXPECT_EQ(recorded.block_definitions(), writer.bend_blocks);
    EXPECT_EQ(recorded.blocks().size(), 1u);
}

}  // namespace
