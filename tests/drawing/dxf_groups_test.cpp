// The group sink of the drawing writer: groups across its chunks, the
// handles put in as the groups stream out (in the order written, whatever
// the ranges streamed), long values, and the layer spellings it applies.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "drawing/dxf_group_lines.h"
#include "drawing/dxf_groups.h"
#include "drawing/dxf_sections.h"
#include "platform/files.h"
#include "platform/job_feedback.h"

namespace {

// The handled and unhandled entities of a file, each a few groups, until
// `bytes` are written: far more than one chunk.
groups many_entities(dxf_group_output& out, std::size_t bytes) {
    static const char* const types[] = {"LINE", "LAYER", "TEXT", "VERTEX", "SECTION", "INSERT", "SEQEND", "ENDSEC"};
    groups written;
    int i = 0;
    while (out.size() < bytes) {
        const char* type = types[i % 8];
        out.group(0, type);
        written.emplace_back("0", type);
        out.group(8, "warstwa");
        written.emplace_back("8", "warstwa");
        out.group(10, 0.5 * i);
        written.emplace_back("10", std::to_string(i / 2) + (i % 2 ? ".5" : ""));
        out.group(62, i % 256);
        written.emplace_back("62", std::to_string(i % 256));
        ++i;
    }
    return written;
}

bool handled(const std::string& type) {
    return type == "LINE" || type == "TEXT" || type == "VERTEX" || type == "INSERT" || type == "SEQEND";
}

// The groups with a handle after each handled type, counted from 0x65.
groups with_handles(const groups& g) {
    groups out;
    int handle = 100;
    for (const auto& group : g) {
        out.push_back(group);
        if (group.first == "0" && handled(group.second)) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%X", ++handle);
            out.emplace_back("5", hex);
        }
    }
    return out;
}

TEST(DxfGroups, HandlesFollowTheirGroupsInWrittenOrderAcrossChunksAndRanges) {
    dxf_group_output out;
    const groups written = many_entities(out, dxf_group_output::chunk_size + 12345);
    ASSERT_EQ(groups_of(out.bytes()), written);  // bytes() carries no handles
    const std::string whole = out.text_with_handles();
    ASSERT_EQ(groups_of(whole), with_handles(written));

    // Streamed in ranges cut anywhere (at a chunk's end, right after a
    // handled group, inside a line), the file is the same text.
    const std::string folder = make_temp_folder("halvoren-groups-");
    const std::string path = path_join(folder, "rysunek.dxf");
    const std::size_t first_group = std::string("0\r\nLINE\r\n").size();
    for (const std::size_t cut : {std::size_t{0}, first_group, std::size_t{7}, dxf_group_output::chunk_size,
                                  dxf_group_output::chunk_size - 3, out.size() - 2, out.size()}) {
        SCOPED_TRACE(cut);
        {
            OutputFile file(path);
            int handle = 100;
            out.write_to(file, &handle, 0, cut);
            out.write_to(file, &handle, cut);
            file.commit();
        }
        EXPECT_EQ(read_file(path), whole);
    }
    {
        OutputFile file(path);
        out.write_to(file, nullptr);
        file.commit();
    }
    EXPECT_EQ(read_file(path), out.bytes());
    delete_folder_tree(folder);

    // A cleared sink starts again, handles and all.
    out.clear();
    out.group(0, "CIRCLE");
    EXPECT_EQ(out.text_with_handles(), "0\r\nCIRCLE\r\n5\r\n65\r\n");
}

// Groups that stream into the file while they are written: started on an
// empty sink or one that already fills a chunk and a half; a handled group
// ending right at a chunk's end (text through lines() fills each chunk to
// its last byte), a value longer than a chunk, then chunks of entities.
// The file is what a twin sink that keeps its groups writes, and what
// streamed is no longer kept.
TEST(DxfGroups, StreamingWhileWritingGivesTheFileWriteToGives) {
    const std::string folder = make_temp_folder("halvoren-groups-");
    const std::string path = path_join(folder, "rysunek.dxf");
    const std::string line_group = "0\r\nLINE\r\n";
    for (const bool handles : {true, false}) {
        for (const bool started_late : {false, true}) {
            SCOPED_TRACE(std::string(handles ? "handles" : "no handles") + (started_late ? ", started late" : ""));
            dxf_group_output out;
            dxf_group_output kept;
            OutputFile file(path);
            int handle = 100;
            // The same groups into both sinks.
            auto both = [&](auto&& write) {
                write(out);
                write(kept);
            };
            if (started_late) {
                both([](dxf_group_output& o) { many_entities(o, dxf_group_output::chunk_size * 3 / 2); });
                out.start_streaming(file, handles ? &handle : nullptr);
            } else {
                out.start_streaming(file, handles ? &handle : nullptr);
                // "999", a comment as long as makes the LINE group end the chunk.
                const std::size_t filler = dxf_group_output::chunk_size - 5 - 2 - line_group.size();
                both([&](dxf_group_output& o) { o.lines("999\r\n" + std::string(filler, 'x') + "\r\n" + line_group); });
                ASSERT_EQ(out.size(), dxf_group_output::chunk_size);
            }
            both([](dxf_group_output& o) { o.group(1, std::string(dxf_group_output::chunk_size + 10, 'y')); });
            const std::size_t end = out.size() + 3 * dxf_group_output::chunk_size + 999;
            both([end](dxf_group_output& o) { many_entities(o, end); });
            ASSERT_EQ(out.size(), kept.size());
            // The chunks written are let go.
            EXPECT_THROW(static_cast<void>(out.bytes()), std::logic_error);
            out.finish_streaming();
            EXPECT_FALSE(out.streaming());
            file.commit();
            const std::string expected = handles ? kept.text_with_handles() : kept.bytes();
            const std::string written = read_file(path);
            ASSERT_EQ(written.size(), expected.size());
            EXPECT_TRUE(written == expected);
            if (handles && !started_late) {
                EXPECT_EQ(written.substr(dxf_group_output::chunk_size, 10), "5\r\n65\r\n1\r\n");
            }
        }
    }

    // Streaming stopped and the file not committed: the old file stays and
    // no temporary file is left beside it.
    write_file(path, "stary");
    {
        dxf_group_output out;
        OutputFile file(path);
        out.start_streaming(file, nullptr);
        many_entities(out, 2 * dxf_group_output::chunk_size + 10);
        out.stop_streaming();
        EXPECT_FALSE(out.streaming());
    }
    EXPECT_EQ(read_file(path), "stary");
    EXPECT_EQ(list_folder(folder, "*", false, ListKind::Both), std::vector<std::string>{"rysunek.dxf"});
    delete_folder_tree(folder);
}

TEST(DxfGroups, TheBudgetAndAStopAreLookedAtAtEachChunkWhileTheFileStreams) {
    const std::string folder = make_temp_folder("halvoren-groups-");
    const std::string path = path_join(folder, "rysunek.dxf");
    // A job stopped at its third check: the first chunk starts with the
    // first group, the second and third after 2 and 4 MB.
    struct stop_at_third : job_feedback {
        void poll() override {
            if (checks() == 3) cancel();
        }
    };
    for (const bool budget : {true, false}) {
        SCOPED_TRACE(budget ? "budget" : "stop");
        write_file(path, "stary");
        set_drawing_budget(budget ? 3 * dxf_group_output::chunk_size : 0);
        stop_at_third job;
        {
            OutputFile file(path);  // outlives the streaming
            dxf_group_output out;   // takes the budget set
            set_drawing_budget(0);
            if (!budget) out.watch(&job);
            out.start_streaming(file, nullptr);
            if (budget) {
                // Past 6 MB the fourth chunk is refused.
                try {
                    many_entities(out, 10 * dxf_group_output::chunk_size);
                    FAIL() << "no stop";
                } catch (const drawing_too_large& e) {
                    EXPECT_EQ(e.budget, 3 * dxf_group_output::chunk_size);
                }
                EXPECT_GE(out.size(), 3 * dxf_group_output::chunk_size);
                EXPECT_LT(out.size(), 4 * dxf_group_output::chunk_size);
            } else {
                EXPECT_THROW(many_entities(out, 10 * dxf_group_output::chunk_size), job_cancelled);
                EXPECT_EQ(job.checks(), 3);
                EXPECT_LT(out.size(), 3 * dxf_group_output::chunk_size);
            }
        }
        // The old file stays, and nothing beside it.
        EXPECT_EQ(read_file(path), "stary");
        EXPECT_EQ(list_folder(folder, "*", false, ListKind::Both), std::vector<std::string>{"rysunek.dxf"});
    }
    EXPECT_EQ(drawing_budget(), std::size_t{2} << 30);
    delete_folder_tree(folder);
}

TEST(DxfGroups, LongValuesStayOneLineWithTheirBreaksBlank) {
    for (const std::size_t length :
         {std::size_t{255}, std::size_t{257}, std::size_t{5000}, dxf_group_output::chunk_size + 100}) {
        SCOPED_TRACE(length);
        std::string value(length, 'x');
        value[0] = '\r';
        value[length / 2] = '\n';
        value[length - 1] = '\r';
        dxf_group_output out;
        out.group(1, "przed");
        out.group(1, value);
        out.group(0, "TEXT");
        std::string expected = value;
        for (char& c : expected)
            if (c == '\r' || c == '\n') c = ' ';
        EXPECT_EQ(out.bytes(), "1\r\nprzed\r\n1\r\n" + expected + "\r\n0\r\nTEXT\r\n");
        EXPECT_EQ(out.size(), out.bytes().size());
    }
}

TEST(DxfGroups, CodesOutsideTheReadyTableAndNumbers) {
    dxf_group_output out;
    out.group(1071, 2);
    out.group(1072, -7);
    out.group(-1, "x");
    out.group(40, 0.1 + 0.2);
    out.group(41, -1.5e-7);
    out.group(42, 12345678.0);
    EXPECT_EQ(out.bytes(), "1071\r\n2\r\n1072\r\n-7\r\n-1\r\nx\r\n40\r\n0.3\r\n41\r\n-1.5E-7\r\n42\r\n12345678\r\n");
}

// The sink keeps the texts of the reals it wrote, by their bits, in far
// fewer places than 10,000 values: values that share a place take turns,
// and each comes out as its own text every time.
TEST(DxfGroups, ARealWrittenAgainComesOutAsItsText) {
    dxf_group_output out;
    groups expected;
    auto write_all = [&](bool backwards) {
        for (int k = 0; k < 10000; ++k) {
            const int i = backwards ? 9999 - k : k;
            // i + 0.25 and i + 0.5 are exact: "i.25", "i.5".
            out.group(10, i + 0.25);
            expected.emplace_back("10", std::to_string(i) + ".25");
            out.point(11, {i + 0.5, 0.1 + 0.2, -1.5e-7});  // 0.30000000000000004 to 15 digits: "0.3"
            expected.emplace_back("11", std::to_string(i) + ".5");
            expected.emplace_back("21", "0.3");
            expected.emplace_back("31", "-1.5E-7");
        }
    };
    write_all(false);
    write_all(true);
    EXPECT_EQ(groups_of(out.bytes()), expected);
}

TEST(DxfGroups, LayerGroupsTakeTheDeclaredSpellingAlsoInGroupText) {
    layer_spellings layers;
    layers.declare("Rury");
    layers.declare("Opisy");
    dxf_group_output out;
    out.group(8, "rury");  // before the spellings: as it stands
    out.spell_layers(&layers);
    // Names taking turns, so that the last name remembered is never reused wrongly.
    for (const char* name : {"rury", "OPISY", "rury", "RURY", "inna:warstwa", "opisy"}) out.group(8, name);
    out.group(1, "rury");  // only layer groups
    out.lines("  0\r\nLINE\r\n  8\r\nopisy\r\n 62\r\n3\r\n");
    EXPECT_EQ(groups_of(out.text_with_handles()), (groups{{"8", "rury"},
                                                          {"8", "Rury"},
                                                          {"8", "Opisy"},
                                                          {"8", "Rury"},
                                                          {"8", "Rury"},
                                                          {"8", "inna_warstwa"},
                                                          {"8", "Opisy"},
                                                          {"1", "rury"},
                                                          {"0", "LINE"},
                                                          {"5", "65"},
                                                          {"8", "Opisy"},
                                                          {"62", "3"}}));
}

}  // namespace
