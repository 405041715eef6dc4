// A generated document laid onto pages: lines wrapped at spaces inside the
// frame, a word wider than the frame cut at its edge, bold pieces placed
// after the plain ones, each block kept on one page where it fits, and a
// block longer than a page carried over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/document_print.h"

namespace {

// Every character 10 pixels wide, 12 bold; lines 20 pixels apart. The frame
// is 300 pixels wide (30 plain characters) and 200 high (10 lines).
constexpr text_frame frame{100, 50, 400, 250};

text_measure fixed_measure() {
    text_measure m;
    m.width = [](std::string_view t, bool bold) { return static_cast<int>(t.size()) * (bold ? 12 : 10); };
    m.line_height = 20;
    return m;
}

generated_document document_of(std::vector<std::vector<text_run>> blocks) {
    generated_document d;
    for (auto& b : blocks) d.blocks.push_back({std::move(b)});
    return d;
}

// The lines of a page as "y:x:text" of each piece, pieces joined by "|".
std::vector<std::string> lines_of(const laid_page& page) {
    std::vector<std::string> out;
    int y = -1;
    for (const page_text& t : page.texts) {
        const std::string piece = std::to_string(t.x) + ":" + (t.bold ? "*" : "") + t.text;
        if (t.y != y) out.push_back(std::to_string(t.y) + ":" + piece);
        else out.back() += "|" + piece;
        y = t.y;
    }
    return out;
}

std::string repeated(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += line + "\r\n";
    return out;
}

TEST(DocumentLayout, LinesAreWrappedAtSpacesWithinTheFrameAndBoldFollowsPlain) {
    struct Case {
        const char* what;
        std::vector<text_run> runs;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // 11 characters: one line at the frame's corner.
        {"a short line", {{"Ala ma kota\r\n", false}}, {"50:100:Ala ma kota"}},
        // "Razem: " is 7 plain characters (70 px), so the bold value stands
        // at 100 + 70 = 170 and the plain " PLN" after its 6 bold
        // characters (72 px) at 170 + 72 = 242.
        {"a bold value between plain texts",
         {{"Razem: ", false}, {"123.45", true}, {" PLN\r\n", false}},
         {"50:100:Razem: |170:*123.45|242: PLN"}},
        // 24 + 1 + 10 = 35 characters: "kanalizacja" does not fit after the
        // 24 characters and a space (25 + 11 = 36 > 30); the space the
        // line ended with is not printed.
        {"a line wrapped at its last space",
         {{"Rura PVC-U 200 mm SN8 do kanalizacja\r\n", false}},
         {"50:100:Rura PVC-U 200 mm SN8 do", "70:100:kanalizacja"}},
        // 45 characters without a space: 30 on the first line (300 px),
        // 15 on the next.
        {"a word wider than the frame",
         {{"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRS\r\n", false}},
         {"50:100:abcdefghijklmnopqrstuvwxyzABCD", "70:100:EFGHIJKLMNOPQRS"}},
        // An empty line keeps its place: the third line stands two lines
        // under the first. A TAB is a space.
        {"an empty line and a tab", {{"a\tb\r\n\r\nc\r\n", false}}, {"50:100:a b", "90:100:c"}},
        // Text after the last line end is a line of its own; a lone LF
        // ends a line as CR LF does.
        {"a last line without its end", {{"x\ny", false}}, {"50:100:x", "70:100:y"}},
    };
    for (const Case& c : cases) {
        const std::vector<laid_page> pages = lay_out_document(document_of({c.runs}), frame, fixed_measure());
        ASSERT_EQ(pages.size(), 1u) << c.what;
        EXPECT_EQ(lines_of(pages[0]), c.lines) << c.what;
    }
}

TEST(DocumentLayout, ABlockIsKeptOnOnePageWhereItFits) {
    const text_measure m = fixed_measure();
    // 8 lines, then a block of 3: 8 + 3 = 11 lines > 10, so the second block
    // begins the second page at its top.
    {
        const auto pages =
            lay_out_document(document_of({{{repeated("a", 8), false}}, {{repeated("b", 3), false}}}), frame, m);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(lines_of(pages[0]).size(), 8u);
        EXPECT_EQ(lines_of(pages[1]), (std::vector<std::string>{"50:100:b", "70:100:b", "90:100:b"}));
    }
    // 8 lines, then a block of 2: 10 lines fill the first page exactly.
    {
        const auto pages =
            lay_out_document(document_of({{{repeated("a", 8), false}}, {{repeated("b", 2), false}}}), frame, m);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(lines_of(pages[0]).back(), "230:100:b");
    }
    // 2 lines, then a block of 13, longer than a page: it goes on under the
    // first two (8 lines on the first page) and carries 5 onto the second.
    {
        const auto pages =
            lay_out_document(document_of({{{repeated("a", 2), false}}, {{repeated("b", 13), false}}}), frame, m);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(lines_of(pages[0]).size(), 10u);
        EXPECT_EQ(lines_of(pages[0])[2], "90:100:b");
        EXPECT_EQ(lines_of(pages[1]).size(), 5u);
        EXPECT_EQ(lines_of(pages[1]).front(), "50:100:b");
    }
    // Nothing to print is one empty page.
    {
        const auto pages = lay_out_document(generated_document{}, frame, m);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_TRUE(pages[0].texts.empty());
    }
}

// Whatever the text, every piece lies inside the frame and the pieces in
// order give the text back, less the spaces where lines were broken.
TEST(DocumentLayout, EveryPieceLiesInsideTheFrameAndNothingIsLost) {
    const text_measure m = fixed_measure();
    std::vector<std::vector<text_run>> blocks;
    std::string expected;
    for (int b = 0; b < 40; ++b) {
        std::vector<text_run> runs;
        for (int r = 0; r < 5; ++r) {
            std::string text;
            for (int w = 0; w < (b * 7 + r * 3) % 9 + 1; ++w)
                text += std::string(static_cast<std::size_t>((b + r + w) % 13 + 1), static_cast<char>('a' + w)) + " ";
            if (r == 4) text += "\r\n";
            runs.push_back({text, r % 2 == 1});
            for (char c : text)
                if (c != ' ' && c != '\r' && c != '\n') expected += c;
        }
        blocks.push_back(runs);
    }
    const auto pages = lay_out_document(document_of(blocks), frame, m);
    EXPECT_GT(pages.size(), 1u);
    std::string printed;
    for (const laid_page& p : pages)
        for (const page_text& t : p.texts) {
            EXPECT_GE(t.x, frame.left) << t.text;
            EXPECT_LE(t.x + m.width(t.text, t.bold), frame.right) << t.text;
            EXPECT_GE(t.y, frame.top) << t.text;
            EXPECT_LE(t.y + m.line_height, frame.bottom) << t.text;
            for (char c : t.text)
                if (c != ' ') printed += c;
        }
    EXPECT_EQ(printed, expected);
}

}  // namespace
