// The drawing-file reader: sections, groups, entities, layers, extents and
// what it cannot read, as values and in the preview's boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/dxf_reader.h"
#include "platform/files.h"
#include "platform/sysutils.h"
#include "support/toolkit_fixture.h"
#include "drawing/dxf_test_support.h"

namespace {

// Builds the exact text the reader shows for an error tied to a line: the message, CR LF, a fixed
// prefix and the line number. Box texts and problem texts below are compared against it, so its
// layout must match the reader's own to the byte.
std::string at_line(std::string_view message, int line) {
    return std::string(message) + "\r\n" + "Nastąpił błąd w lub w pobliżu linii numer "_cp + std::to_string(line);
}

// Every test reads with a comma as the decimal separator. The reals cases below then show that
// "1,5" is still refused, so the reader's parsing does not follow that setting.
class DxfReader : public ToolkitTest {
protected:
    DxfReader() {
        decimal_separator = ',';
        euro_rounding = false;
    }
    // Writes entity i of one list on one layer back out as DXF groups and returns the bytes.
    // Neither the layer nor the list is checked for null, so both must exist in the drawing.
    static std::string entity_groups(const DXF_Object& d, std::string_view layer, std::string_view list, int i) {
        dxf_group_output out;
        d.find_layer(layer)->find_entity_list(list)->entity(i).write_dxf(out, layer);
        return out.bytes();
    }
};

// The file has no HEADER, yet reading must still reach TABLES and ENTITIES and raise no box.
TEST_F(DxfReader, SectionsAreFoundInOrderAndAMissingOneIsSkipped) {
    // No HEADER: its search meets TABLES and rewinds; padded codes, an
    // empty line before a code, an empty value and group 5 handles.
    const std::string text =
        dxf_text({"  0", "SECTION", "  2",  "TABLES", "  0", "TABLE", "  2",     "LAYER", "  0",      "LAYER", "  5",
                  "1F",  "  2",     "ter",  " 70",    "0",   " 62",   "3",       "  6",   "DASH",     " 39",   "2",
                  "  0", "ENDTAB",  "  0",  "ENDSEC", "",    "0",     "SECTION", "2",     "ENTITIES", "0",     "TEXT",
                  "5",   "65",      "8",    "ter",    "10",  "1",     "20",      "2",     "40",       "2.5",   "1",
                  "",    "0",       "LINE", "8",      "ter", "10",    "-1",      "20",    "-2",       "11",    "3",
                  "21",  "4",       "0",    "ENDSEC", "0",   "EOF"});
    // The text value is the empty line after group 1. The LINE that follows must still begin a new
    // entity, not be read as part of that value.
    const auto d = read_dxf(text);
    EXPECT_TRUE(ui().boxes.empty());
    // A summary has one line per layer, giving each entity list's name and count in the order the
    // lists were made.
    EXPECT_EQ(dxf_summary(*d), (std::vector<std::string>{"ter: Text_ 1, Line_ 1"}));
    const DXF_Layer& ter = *d->find_layer("ter");
    EXPECT_EQ(ter.colour_index, 3);
    EXPECT_EQ(ter.line_type_name, "DASH");
    EXPECT_EQ(ter.line_width, 2);
    const auto& t = static_cast<const Text_&>(ter.find_entity_list("Text_")->entity(0));
    EXPECT_EQ(t.text, "");
    // The TEXT carries no group 62, so its colour 3 comes from layer ter. Its line type and width
    // come from the layer in the same way.
    EXPECT_EQ(t.colour_index, 3) << "colour by layer";
    EXPECT_EQ(t.line_type_name(), "DASH");
    EXPECT_EQ(t.line_width, 2);
    // Extents from the entities, starting from the origin.
    EXPECT_TRUE(point3_equal(d->max_extents(), {3, 4, 0}));
    EXPECT_TRUE(point3_equal(d->min_extents(), {-1, -2, 0}));
}

// With either line end, a lone CR inside a line is dropped, and a value longer than 255 characters
// is cut to its first 255.
TEST_F(DxfReader, LinesEndAtLfOrCrLfLoseLoneCrsAndStopAt255Characters) {
    const std::string long_text(300, 'x');
    auto file = [&](std::string_view eol) {
        // "LI\rNE" must read as LINE and "a\rb" as layer ab. "1\r2" must read as the real 12, not
        // 1 or 2.
        return dxf_text({"0", "SECTION", "2", "ENTITIES", "0", "LI\rNE",  "8", "a\rb",   "10", "1\r2",
                         "0", "TEXT",    "8", "ab",       "1", long_text, "0", "ENDSEC", "0",  "EOF"},
                        eol);
    };
    // Both runs must give the same drawing, so CR LF and bare LF end lines alike.
    for (const std::string_view eol : {"\r\n", "\n"}) {
        const auto d = read_dxf(file(eol));
        EXPECT_TRUE(ui().boxes.empty());
        EXPECT_EQ(dxf_summary(*d), (std::vector<std::string>{"ab: Line_ 1, Text_ 1"}));
        EXPECT_EQ(static_cast<const Line_&>(d->find_layer("ab")->find_entity_list("Line_")->entity(0)).position().x,
                  12);
        EXPECT_EQ(static_cast<const Text_&>(d->find_layer("ab")->find_entity_list("Text_")->entity(0)).text,
                  long_text.substr(0, 255));
    }
}

// Drives the line splitter directly, with no groups and no drawing, so only its cutting of the
// bytes is tested.
TEST_F(DxfReader, LineEndsAreFoundWhereverTheyFallInTheBytes) {
    // The line ends stand at every place within and across eight bytes: n
    // characters before each of LF, CR LF, a lone CR and CR CR LF.
    for (std::size_t n = 0; n <= 17; ++n) {
        const std::string a(n, 'a');
        // Each of the five pieces ends differently. "\rb\r\n" tests a CR inside a line, and
        // "\r\r\n" tests a CR just before CR LF.
        const std::string text = a + "\n" + a + "\r\n" + a + "\rb\r\n" + a + "\r\r\n" + a + "\r";
        // The splitter works over a byte range, [begin, end), not over a std::string.
        dxf_lines lines(text.data(), text.data() + text.size());
        std::vector<std::string> read;
        while (lines.read_line()) read.emplace_back(lines.line());
        // The lone CRs are dropped; the last line, ended by a CR alone, is not read.
        EXPECT_EQ(read, (std::vector<std::string>{a, a, a + "b", a})) << n;
        // Only four lines end properly, so the count stops at 4 whatever n is.
        EXPECT_EQ(lines.line_number(), 4) << n;
    }
    // The code line "0" is ended, but the value EOF has no line end after it.
    const std::string unclosed = "0\r\nEOF";
    dxf_lines lines(unclosed.data(), unclosed.data() + unclosed.size());
    int code = -1;
    std::string_view value;
    // A group whose value line is not ended reports unexpected_end. It does not yield a group with
    // the partial value.
    EXPECT_EQ(lines.next_group(code, value), dxf_lines::group_result::unexpected_end);
}

// One file holds one entity of each kind the reader keeps, plus a few cases that must vanish
// without a box.
TEST_F(DxfReader, EntitiesOfEveryKind) {
    const std::string text = dxf_text(
        {"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "8", "sym", "2", "B", "10", "1", "20", "1", "30", "0", "0",
         "ATTDEF", "8", "sym", "10", "0", "20", "0", "1", "v", "2", "TAG", "3", "Prompt", "70", "1", "40", "2", "0",
         "ENDBLK", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES",
         // rotation 44.6 becomes 45; a missing colour group takes the layer's
         "0", "TEXT", "8", "t", "62", "4", "10", "1", "20", "2", "40", "2.5", "50", "44.6", "1", "abc", "72", "1", "11",
         "5", "21", "2", "0", "POINT", "8", "t", "10", "7", "20", "8", "210", "0", "220", "0", "230", "2", "0",
         "CIRCLE", "8", "t", "10", "0", "20", "0", "40", "3", "0", "ARC", "8", "t", "10", "0", "20", "0", "40", "3",
         "50", "30", "51", "60", "0", "ELLIPSE", "8", "t", "10", "0", "20", "0", "11", "4", "21", "0", "40", "0.5",
         "41", "0", "42", "3", "0", "3DFACE", "8", "t", "10", "0", "20", "0", "11", "1", "21", "0", "12", "1", "22",
         "1", "13", "1", "23", "1", "0", "SOLID", "8", "t", "10", "0", "20", "0", "11", "1", "21", "0", "12", "0", "22",
         "1", "13", "1", "23", "1", "39", "0.5", "0", "INSERT", "8", "t", "66", "1", "2", "B", "10", "5", "20", "5",
         "41", "0", "42", "2", "0", "ATTRIB", "8", "t", "10", "5", "20", "5", "1", "S1", "2", "TAG", "70", "0", "0",
         "SEQEND", "8", "t", "0", "LWPOLYLINE", "8", "t", "90", "2", "10", "0", "20", "0", "0", "ATTRIB", "8", "t",
         "10", "1", "20", "1", "1", "loose", "2", "T", "0", "POLYLINE", "8", "t", "66", "1", "70", "1", "0", "VERTEX",
         "8", "t", "10", "0", "20", "0", "0", "VERTEX", "8", "t", "10", "1", "20", "0", "0", "VERTEX", "8", "t", "10",
         "1", "20", "1", "0", "SEQEND", "8", "t", "0", "POLYLINE", "8", "t", "66", "1", "70", "16", "71", "1", "72",
         "2", "0", "VERTEX", "70", "64", "10", "0", "0", "VERTEX", "70", "64", "10", "1", "0", "SEQEND",
         // M x N differs from the vertices read: no entity and no message
         "0", "POLYLINE", "8", "t", "66", "1", "70", "16", "71", "2", "72", "2", "0", "VERTEX", "70", "64", "10", "0",
         "0", "SEQEND", "0", "POLYLINE", "8", "t", "66", "1", "70", "64", "71", "3", "72", "1", "0", "VERTEX", "70",
         "192", "10", "0", "0", "VERTEX", "70", "192", "10", "1", "0", "VERTEX", "70", "192", "20", "1", "0", "VERTEX",
         "70", "128", "71", "1", "72", "-2", "73", "3", "0", "SEQEND", "0", "ENDSEC", "0", "EOF"});
    // The BLOCKS section comes before ENTITIES, so the INSERT can find block B by name once it has
    // been read.
    const auto d = read_dxf(text);
    EXPECT_TRUE(ui().boxes.empty());
    // The block names layer sym, yet it is counted on layer 0. Layer sym is listed with no
    // entities at all. The LWPOLYLINE is absent, and so is the 2 x 2 mesh that has a single
    // vertex. The lone ATTRIB after them is kept as an entity of its own.
    EXPECT_EQ(dxf_summary(*d),
              (std::vector<std::string>{"sym:", "0: Block_ 1",
                                        "t: Text_ 1, Point_ 1, Circle_ 1, Arc_ 1, Ellipse_ 1, Face3D_ 1, Solid_ 1, "
                                        "Insert_ 1, Attrib_ 1, Polyline_ 1, Polygon_mesh_ 1, Polyface_mesh_ 1"}));
    const auto& text_entity = static_cast<const Text_&>(d->find_layer("t")->find_entity_list("Text_")->entity(0));
    EXPECT_EQ(text_entity.rotation(), 45);
    EXPECT_EQ(text_entity.colour_index, 4);
    EXPECT_EQ(text_entity.horizontal_justification(), 1);
    // The alignment point comes from groups 11 and 21: (5, 2), with z defaulting to 0.
    EXPECT_TRUE(point3_equal(text_entity.alignment_point(), {5, 2, 0}));
    EXPECT_EQ(entity_groups(*d, "t", "Point_", 0),
              dxf_text({"0", "POINT", "8", "t", "62", "0", "10", "7", "20", "8", "30", "0"}))
        << "the extrusion (0, 0, 2) is normalised to the default";
    // The fourth corner (1, 1) repeats the third, so the face counts 3 vertices. The solid's four
    // corners all differ, so it counts 4.
    EXPECT_EQ(static_cast<const Face3D_&>(d->find_layer("t")->find_entity_list("Face3D_")->entity(0)).vertex_count(),
              3);
    EXPECT_EQ(static_cast<const Solid_&>(d->find_layer("t")->find_entity_list("Solid_")->entity(0)).vertex_count(), 4);
    const auto& insert = static_cast<const Insert_&>(d->find_layer("t")->find_entity_list("Insert_")->entity(0));
    // Group 41 is 0 and so becomes 1, group 42 is 2, and group 43 is absent and so is 1.
    EXPECT_TRUE(point3_equal(insert.scale, {1, 2, 1})) << "a scale of 0 or none is 1";
    ASSERT_EQ(insert.attribute_count(), 1);
    // An attribute's value comes from group 1 and its text from group 2, the tag.
    EXPECT_EQ(insert.attributes[0]->value, "S1");
    EXPECT_EQ(insert.attributes[0]->text, "TAG");
    // The insert holds a link to block B itself, found by the name in group 2.
    ASSERT_NE(insert.block(), nullptr);
    EXPECT_EQ(insert.block()->name, "B");
    const Block_& block = *insert.block();
    // The ATTDEF read inside BLOCK ... ENDBLK becomes the block's child. It is not put on a layer
    // list.
    ASSERT_EQ(block.children.size(), 1u);
    const auto& attdef = static_cast<const Attdef_&>(*block.children[0]);
    EXPECT_EQ(attdef.prompt, "Prompt");
    EXPECT_EQ(attdef.value, "v");
    // Flag 70 = 1 on the ATTDEF gives visible 0.
    EXPECT_EQ(attdef.visible, 0);
    // Flag 70 = 1 on the POLYLINE makes it closed.
    EXPECT_EQ(static_cast<const Polyline_&>(d->find_layer("t")->find_entity_list("Polyline_")->entity(0)).closed, 1);
    const auto& faces =
        static_cast<const Polyface_mesh_&>(d->find_layer("t")->find_entity_list("Polyface_mesh_")->entity(0));
    ASSERT_EQ(faces.face_count(), 1);
    // Face groups 71 = 1, 72 = -2 and 73 = 3 become 0, 1 and 2. The sign is dropped and one is
    // taken off. The missing group 74 gives -1.
    EXPECT_EQ(faces.faces[0], (Polyface_mesh_::face{0, 1, 2, -1}));
}

// A text keeps its width factor: the preview and the print draw it as
// narrow as it was written, and writing it again gives the same group.
TEST_F(DxfReader, ATextKeepsItsWidthFactor) {
    // Both texts are alike except that only the first carries group 41.
    const auto d =
        read_dxf(dxf_text({"0",  "SECTION", "2",  "ENTITIES", "0",  "TEXT", "8", "t",      "10", "1",  "20", "2",
                           "40", "190",     "1",  "S1",       "41", "0.7",  "0", "TEXT",   "8",  "t",  "10", "1",
                           "20", "2",       "40", "190",      "1",  "S2",   "0", "ENDSEC", "0",  "EOF"}));
    const Entity_List& texts = *d->find_layer("t")->find_entity_list("Text_");
    EXPECT_DOUBLE_EQ(static_cast<const Text_&>(texts.entity(0)).width_factor(), 0.7);
    EXPECT_DOUBLE_EQ(static_cast<const Text_&>(texts.entity(1)).width_factor(), 0) << "none written";
    // Written out again, the first text holds group 41 with the same value, 0.7.
    EXPECT_NE(entity_groups(*d, "t", "Text_", 0).find("41\r\n0.7\r\n"), std::string::npos);
}

// The header gives EXTMIN (min_x, 0, 0) and EXTMAX (max_x, 50, 0). The one line runs from (10, 10)
// to (150, 20).
TEST_F(DxfReader, HeaderExtentsStandOnlyWhenNeitherIsTheOrigin) {
    auto file = [](std::string_view min_x, std::string_view max_x) {
        return dxf_text({"0",  "SECTION", "2",  "HEADER", "9",  "$ACADVER", "1",  "AC1009",  "9",  "$EXTMIN",
                         "10", min_x,     "20", "0",      "30", "0",        "9",  "$EXTMAX", "10", max_x,
                         "20", "50",      "30", "0",      "0",  "ENDSEC",   "0",  "SECTION", "2",  "ENTITIES",
                         "0",  "LINE",    "8",  "0",      "10", "10",       "20", "10",      "11", "150",
                         "21", "20",      "0",  "ENDSEC", "0",  "EOF"});
    };
    // EXTMIN is the origin here, so the line widens x to 150. y keeps the header's 50, and the
    // minimum stays at the origin.
    const auto grown = read_dxf(file("0", "100"));
    EXPECT_TRUE(point3_equal(grown->max_extents(), {150, 50, 0}));
    EXPECT_TRUE(point3_equal(grown->min_extents(), {0, 0, 0}));
    // Here neither corner is the origin, so the header box is kept as it is, and the line reaching
    // x = 150 does not widen it.
    const auto standing = read_dxf(file("-5", "100"));
    EXPECT_TRUE(point3_equal(standing->max_extents(), {100, 50, 0}));
    EXPECT_TRUE(point3_equal(standing->min_extents(), {-5, 0, 0}));
}

TEST_F(DxfReader, LayersAreMadeForEntitiesAndFoundByTheirFirstName) {
    // The VPORT table is passed over. Layer A is defined twice, first with colour 1 and then with
    // colour 2.
    const auto d = read_dxf(dxf_text({"0", "SECTION", "2",  "TABLES", "0", "TABLE",   "2", "VPORT",    "0",  "VPORT",
                                      "2", "*Active", "0",  "ENDTAB", "0", "TABLE",   "2", "LAYER",    "0",  "LAYER",
                                      "2", "A",       "62", "1",      "0", "LAYER",   "2", "A",        "62", "2",
                                      "0", "ENDTAB",  "0",  "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0",  "LINE",
                                      "8", "A",       "0",  "LINE",   "8", "new",     "0", "ENDSEC",   "0",  "EOF"}));
    EXPECT_TRUE(ui().boxes.empty());
    // Both A layers are kept in table order, and the entity goes to the first of them. Layer new
    // exists only because an entity named it, and it is added after the table's layers.
    EXPECT_EQ(dxf_summary(*d), (std::vector<std::string>{"A: Line_ 1", "A:", "new: Line_ 1"}));
    EXPECT_EQ(d->find_layer("A")->find_entity_list("Line_")->entity(0).colour_index, 1);
    const DXF_Layer& made = *d->find_layer("new");
    // A layer made for an entity has colour 0 and no line type.
    EXPECT_EQ(made.colour_index, 0);
    EXPECT_EQ(made.line_type_name, "");
}

TEST_F(DxfReader, AnEntityThatCannotBeReadIsSkippedOrStopsTheReading) {
    const std::string text =
        dxf_text({"0", "SECTION", "2",    "ENTITIES", "0", "LINE", "8", "L", "10",     "1,5", "20",
                  "2", "0",       "LINE", "8",        "L", "10",   "3", "0", "ENDSEC", "0",   "EOF"});
    // The next box is answered with OK, which lets the reader skip the broken entity and go on.
    ui().answer(IDOK);
    const auto skipped = read_dxf(text);
    ASSERT_EQ(ui().boxes.size(), 1u);
    // A skipped entity gives a warning box with OK and Cancel, and its text names the value's
    // line.
    EXPECT_EQ(ui().boxes[0].text, at_line(DXF_Reader::invalid_real, 10));
    EXPECT_EQ(ui().boxes[0].caption, "DXF read error warning");
    EXPECT_EQ(ui().boxes[0].buttons(), MB_OKCANCEL);
    // Only the second LINE is kept, as its x of 3 shows. The first is dropped whole, not kept with
    // its bad value.
    EXPECT_EQ(dxf_summary(*skipped), (std::vector<std::string>{"L: Line_ 1"}));
    EXPECT_EQ(static_cast<const Line_&>(skipped->find_layer("L")->find_entity_list("Line_")->entity(0)).position().x,
              3);

    ui().boxes.clear();
    // Cancel on the same warning ends the reading: a second box follows, and nothing is kept.
    ui().answer(IDCANCEL);
    const auto stopped = read_dxf(text);
    ASSERT_EQ(ui().boxes.size(), 2u);
    EXPECT_EQ(ui().boxes[1].text, "User aborted");
    EXPECT_EQ(ui().boxes[1].caption, "DXF Read Error");
    EXPECT_EQ(ui().boxes[1].flags, MB_OK | MB_ICONWARNING);
    EXPECT_TRUE(dxf_summary(*stopped).empty());
}

TEST_F(DxfReader, ValuesConvertByTheFileFormatsRules) {
    const struct {
        const char* value;
        bool real_ok;
        double real;
    } reals[] = {
        {"1.5", true, 1.5}, {" +1.5  ", true, 1.5}, {"-.5", true, -0.5}, {"1E3", true, 1000}, {"2.", true, 2},
        {"1,5", false, 0},  {"inf", false, 0},      {"-nan", false, 0},  {"0x10", false, 0},  {"1e999", false, 0},
        {"--1", false, 0},  {"", false, 0},         {"1 2", false, 0},   {"1e", false, 0},    {"\t7\t", true, 7},
    };
    // A fresh box list is used for each case, and an answer is queued only where a box is
    // expected. A box that came unexpectedly would then find no answer.
    for (const auto& c : reals) {
        ui().boxes.clear();
        if (!c.real_ok) ui().answer(IDOK);
        // "1,5", "inf", "-nan", hexadecimal, an overflowing exponent and text after the number are
        // all refused. Blanks and tabs around a number are allowed.
        const auto d = read_dxf(dxf_text({"0", "SECTION", "2", "ENTITIES", "0", "CIRCLE", "8", "c", "40", c.value, "0",
                                          "ENDSEC", "0", "EOF"}));
        if (c.real_ok) {
            ASSERT_TRUE(ui().boxes.empty()) << c.value;
            EXPECT_EQ(static_cast<const Circle_&>(d->find_layer("c")->find_entity_list("Circle_")->entity(0)).radius,
                      c.real)
                << c.value;
        } else {
            ASSERT_EQ(ui().boxes.size(), 1u) << c.value;
            EXPECT_EQ(ui().boxes[0].text, at_line(DXF_Reader::invalid_real, 10)) << c.value;
        }
    }
    const struct {
        const char* value;
        bool ok;
        int colour;
    } integers[] = {{" 3 ", true, 3},
                    {"-7", true, -7},
                    {"1.0", false, 0},
                    {"99999999999", false, 0},
                    {"x", false, 0},
                    // A colour is a 16-bit group: its edges are kept, a step beyond refused.
                    {"32767", true, 32767},
                    {"-32768", true, -32768},
                    {"32768", false, 0},
                    {"-32769", false, 0},
                    {"70000", false, 0}};
    // "1.0" is refused as an integer, though it is a valid real. 99999999999 and 70000 are refused
    // as out of range, not cut down.
    for (const auto& c : integers) {
        ui().boxes.clear();
        if (!c.ok) ui().answer(IDOK);
        const auto d = read_dxf(dxf_text({"0", "SECTION", "2", "ENTITIES", "0", "POINT", "8", "p", "62", c.value, "0",
                                          "ENDSEC", "0", "EOF"}));
        if (c.ok) {
            ASSERT_TRUE(ui().boxes.empty()) << c.value;
            EXPECT_EQ(d->find_layer("p")->find_entity_list("Point_")->entity(0).colour_index, c.colour) << c.value;
        } else {
            ASSERT_EQ(ui().boxes.size(), 1u) << c.value;
            EXPECT_EQ(ui().boxes[0].text, at_line(DXF_Reader::invalid_integer, 10)) << c.value;
        }
    }
}

// Exact equality is asked for, so each decimal must be turned into one correctly rounded double,
// not built up digit by digit.
TEST_F(DxfReader, RealsAreTheDoublesNearestToTheirDecimals) {
    // Each expected value is the C++ literal of the same decimal, the double
    // nearest to it: 0.3 is not 3 x 0.1 (0.30000000000000004); 2^53 - 1 is a
    // double, 2^53 + 1 is not and goes to the even 2^53; 22 and 23 places
    // after the point; more digits than a double holds.
    const struct {
        const char* value;
        double real;
    } reals[] = {
        {"0.3", 0.3},
        {"5512345.123456", 5512345.123456},
        {"-.000125", -0.000125},
        {"9007199254740991", 9007199254740991.0},
        {"9007199254740993", 9007199254740992.0},
        {"900719925474099.3", 900719925474099.3},
        {"0.0000000000000000000001", 1e-22},
        {"0.00000000000000000000001", 1e-23},
        {"123456789.0123456789", 123456789.0123456789},
        {"1.5E-3", 0.0015},
    };
    // Every case here is valid, so any box at all fails the case.
    for (const auto& c : reals) {
        const auto d = read_dxf(dxf_text({"0", "SECTION", "2", "ENTITIES", "0", "CIRCLE", "8", "c", "40", c.value, "0",
                                          "ENDSEC", "0", "EOF"}));
        ASSERT_TRUE(ui().boxes.empty()) << c.value;
        EXPECT_EQ(static_cast<const Circle_&>(d->find_layer("c")->find_entity_list("Circle_")->entity(0)).radius,
                  c.real)
            << c.value;
    }
    // A second point, a lone point and a sign with a point alone are each refused with one box.
    for (const char* value : {"1.2.3", ".", "+."}) {
        ui().boxes.clear();
        ui().answer(IDOK);
        read_dxf(dxf_text({"0", "SECTION", "2", "ENTITIES", "0", "CIRCLE", "8", "c", "40", value, "0", "ENDSEC", "0",
                           "EOF"}));
        ASSERT_EQ(ui().boxes.size(), 1u) << value;
        EXPECT_EQ(ui().boxes[0].text, at_line(DXF_Reader::invalid_real, 10)) << value;
    }
}

TEST_F(DxfReader, GroupCodesAreWholeNumbersWithBlanksAroundAndOneSign) {
    const struct {
        const char* code;
        bool ok;
    } codes[] = {
        {"8", true},    {"  8", true}, {"     8", true}, {"8  ", true},   {"\t8", true},
        {"+8", true},   {"008", true}, {"0008", true},   {"-8", false},   {"8x", false},
        {"1 0", false}, {"x8", false}, {"+", false},     {" - 8", false}, {"99999999999", false},
    };
    // No answer is queued, yet a bad code still gives one box. The summary is then empty, so a bad
    // group code ends the reading and even the LINE being read is lost.
    for (const auto& c : codes) {
        ui().boxes.clear();
        const auto d = read_dxf(dxf_text({"0", "SECTION", "2", "ENTITIES", "0", "LINE", c.code, "L", "10", "1", "0",
                                          "ENDSEC", "0", "EOF"}));
        if (c.ok) {
            EXPECT_TRUE(ui().boxes.empty()) << c.code;
            EXPECT_EQ(dxf_summary(*d), (std::vector<std::string>{"L: Line_ 1"})) << c.code;
        } else {
            ASSERT_EQ(ui().boxes.size(), 1u) << c.code;
            EXPECT_EQ(ui().boxes[0].text, at_line(DXF_Reader::invalid_group_code, 7)) << c.code;
            EXPECT_TRUE(dxf_summary(*d).empty()) << c.code;
        }
    }
}

// The count must cover the lines the failed HEADER search read before its rewind, exactly once.
TEST_F(DxfReader, MessagesCountTheLinesOfTheFileAlsoAfterARewind) {
    // The HEADER search reads the TABLES section's first lines, fails and
    // rewinds; the error in the layer table is still on line 14.
    const auto d = read_dxf(dxf_text({"0", "SECTION", "2",  "TABLES", "0", "TABLE",  "2", "LAYER",  "0", "LAYER",
                                      "2", "A",       "62", "x",      "0", "ENDTAB", "0", "ENDSEC", "0", "EOF"}));
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, at_line(DXF_Reader::invalid_integer, 14));
    // This error is not a skippable entity warning, and the layer made before it is kept.
    EXPECT_EQ(ui().boxes[0].caption, "DXF Read Error");
    EXPECT_EQ(dxf_summary(*d), (std::vector<std::string>{"A:"})) << "what was read is kept";
}

TEST_F(DxfReader, InsertsNeedTheirBlock) {
    auto file = [](std::initializer_list<std::string_view> entities) {
        std::vector<std::string_view> l{"0", "SECTION", "2", "BLOCKS",  "0", "BLOCK",   "8", "0",
                                        "2", "B",       "0", "LINE",    "8", "0",       "0", "ENDBLK",
                                        "0", "ENDSEC",  "0", "SECTION", "2", "ENTITIES"};
        l.insert(l.end(), entities);
        for (const char* tail : {"0", "ENDSEC", "0", "EOF"}) l.push_back(tail);
        std::string s;
        for (const auto x : l) s += std::string(x) + "\r\n";
        return s;
    };
    ui().answer(IDOK);
    const auto undefined = read_dxf(file({"0", "INSERT", "8", "0", "2", "NIC", "0", "INSERT", "8", "0", "2", "B"}));
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, at_line(DXF_Reader::undefined_block, 30));
    EXPECT_EQ(ui().boxes[0].caption, "DXF read error warning");
    // The insert of NIC is dropped. The one of B is kept.
    EXPECT_EQ(dxf_summary(*undefined), (std::vector<std::string>{"0: Block_ 1, Insert_ 1"}));

    // More than 16 attributes: a plain box, and reading goes on.
    ui().boxes.clear();
    // An insert with its attributes-follow flag set and then 17 attributes, one more than the 16
    // allowed.
    std::vector<std::string> many{"0", "INSERT", "8", "0", "66", "1", "2", "B"};
    for (int i = 0; i < 17; ++i)
        for (const char* g : {"0", "ATTRIB", "8", "0", "2", "T", "1", "v"}) many.push_back(g);
    for (const char* g : {"0", "SEQEND", "0", "LINE", "8", "0"}) many.push_back(g);
    std::string text = file({});
    std::string entities;
    for (const auto& g : many) entities += g + "\r\n";
    // The entities go just before the closing ENDSEC and EOF. An empty file({}) supplies that
    // tail.
    text.insert(text.find("0\r\nENDSEC\r\n0\r\nEOF"), entities);
    const auto refused = read_dxf(text);
    ASSERT_EQ(ui().boxes.size(), 1u);
    // This box names no line and offers OK alone, so no answer can stop the reading.
    EXPECT_EQ(ui().boxes[0].text, "This version only handles 16 ATTRIBs");
    EXPECT_EQ(ui().boxes[0].buttons(), MB_OK);
    // The insert with too many attributes is dropped, and the LINE after its SEQEND is still read.
    EXPECT_EQ(dxf_summary(*refused), (std::vector<std::string>{"0: Block_ 1, Line_ 1"}));
}

// Block A is empty. Block S inserts A and then S.
TEST_F(DxfReader, ABlockThatInsertsItselfIsRefused) {
    // S may insert A, but not itself: drawing it would never end.
    const auto d =
        read_dxf(dxf_text({"0", "SECTION",  "2", "BLOCKS", "0", "BLOCK", "8", "0",      "2", "A",      "0", "ENDBLK",
                           "0", "BLOCK",    "8", "0",      "2", "S",     "0", "INSERT", "8", "0",      "2", "A",
                           "0", "INSERT",   "8", "0",      "2", "S",     "0", "ENDBLK", "0", "ENDSEC", "0", "SECTION",
                           "2", "ENTITIES", "0", "LINE",   "8", "0",     "0", "ENDSEC", "0", "EOF"}));
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, at_line(DXF_Reader::undefined_block, 32));
    EXPECT_EQ(ui().boxes[0].caption, "DXF Read Error");
    // Both blocks are kept, and S keeps only its insert of A. The LINE in ENTITIES is never read.
    EXPECT_EQ(dxf_summary(*d), (std::vector<std::string>{"0: Block_ 2"}));
    const auto& s_block = static_cast<const Block_&>(d->find_layer("0")->find_entity_list("Block_")->entity(1));
    EXPECT_EQ(s_block.children.size(), 1u);
}

// The insert's attribute list ends at the CIRCLE. The polyline's vertex list ends at the LINE.
TEST_F(DxfReader, ListsThatMissTheirEndStopAtTheNextEntity) {
    // An attribute list and a polyline that meet another entity before
    // their SEQEND end there; the entity after them is read.
    ui().answer(IDOK);
    // Only one box is expected: the attribute list that meets the CIRCLE ends without one.
    const auto d =
        read_dxf(dxf_text({"0",  "SECTION", "2",  "BLOCKS",  "0", "BLOCK",    "8", "0",      "2",  "B",  "0",  "ENDBLK",
                           "0",  "ENDSEC",  "0",  "SECTION", "2", "ENTITIES", "0", "INSERT", "8",  "0",  "66", "1",
                           "2",  "B",       "0",  "ATTRIB",  "8", "0",        "1", "v",      "2",  "T",  "0",  "CIRCLE",
                           "8",  "0",       "40", "1",       "0", "POLYLINE", "8", "0",      "66", "1",  "0",  "VERTEX",
                           "10", "1",       "0",  "LINE",    "8", "0",        "0", "ENDSEC", "0",  "EOF"}));
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, at_line("Error reading POLYLINE entity", 52));
    // The insert keeps its one attribute and the circle is read. The polyline is not kept, and the
    // LINE after it is read.
    EXPECT_EQ(dxf_summary(*d), (std::vector<std::string>{"0: Block_ 1, Insert_ 1, Circle_ 1, Line_ 1"}));
    EXPECT_EQ(static_cast<const Insert_&>(d->find_layer("0")->find_entity_list("Insert_")->entity(0)).attribute_count(),
              1);
}

// A layer's pen width past 16 bits reaches its entities, and an insert's
// attributes, as the widest a record holds (not wrapped round).
TEST_F(DxfReader, APenWiderThanARecordHoldsIsKeptAtTheWidest) {
    // Group 39 on layer w holds 40000, more than 16 bits hold. The line and the attribute use
    // layer w and write no width of their own.
    const auto d = read_dxf(dxf_text(
        {"0", "SECTION", "2",  "TABLES", "0", "TABLE",   "2", "LAYER",    "0", "LAYER", "2", "w", "39", "40000",
         "0", "ENDTAB",  "0",  "ENDSEC", "0", "SECTION", "2", "BLOCKS",   "0", "BLOCK", "8", "0", "2",  "B",
         "0", "ENDBLK",  "0",  "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "LINE",  "8", "w", "0",  "INSERT",
         "8", "0",       "66", "1",      "2", "B",       "0", "ATTRIB",   "8", "w",     "1", "v", "2",  "T",
         "0", "SEQEND",  "0",  "ENDSEC", "0", "EOF"}));
    ASSERT_TRUE(ui().boxes.empty());
    // The layer itself keeps 40000. Only the value passed on to its entities is cut down.
    EXPECT_EQ(d->find_layer("w")->line_width, 40000);
    // 32767 is the largest signed 16-bit value. Wrapping 40000 round would have given a negative
    // width instead.
    EXPECT_EQ(d->find_layer("w")->find_entity_list("Line_")->entity(0).line_width, 32767);
    const auto& insert = static_cast<const Insert_&>(d->find_layer("0")->find_entity_list("Insert_")->entity(0));
    ASSERT_EQ(insert.attribute_count(), 1);
    EXPECT_EQ(insert.attributes[0]->line_width, 32767);
}

TEST_F(DxfReader, APolylineHoldsUpTo8192Vertices) {
    auto polyline = [](int vertices) {
        std::string s = dxf_text({"0", "SECTION", "2", "ENTITIES", "0", "POLYLINE", "8", "p", "66", "1"});
        for (int i = 0; i < vertices; ++i) s += dxf_text({"0", "VERTEX", "10", std::to_string(i)});
        return s + dxf_text({"0", "SEQEND", "0", "LINE", "8", "p", "0", "ENDSEC", "0", "EOF"});
    };
    // Exactly 8192 vertices are accepted, with no box.
    const auto full = read_dxf(polyline(8192));
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_EQ(
        static_cast<const Polyline_&>(full->find_layer("p")->find_entity_list("Polyline_")->entity(0)).vertex_count(),
        8192);
    ui().answer(IDOK);
    const auto over = read_dxf(polyline(8193));
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, at_line("Polyline contained more than 8192 vertices", 16 + 4 * 8192));
    // The polyline that is too long is dropped whole, and the LINE after it is still read.
    EXPECT_EQ(dxf_summary(*over), (std::vector<std::string>{"p: Line_ 1"}));
}

}  // namespace

namespace {

// What the reader cannot read is a list of values, each with its line; no
// box is shown unless an answer shows it.
TEST_F(DxfReader, WhatCannotBeReadIsAListOfProblemsWithTheirLines) {
    using kind = dxf_problem::kind;
    // These lines are laid before each case that needs block B, and the case's own lines count on
    // from 15.
    const std::string blocks = dxf_text({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "8", "0", "2", "B", "0", "ENDBLK",
                                         "0", "ENDSEC"});  // lines 1 to 14
    std::string attributes;
    for (int i = 0; i < 17; ++i) attributes += dxf_text({"0", "ATTRIB", "8", "0", "2", "T", "1", "v"});
    // Each case gives the text read, the problems expected in order and the summary of what is
    // kept.
    const struct {
        const char* what;
        std::string text;
        std::vector<dxf_problem> problems;
        std::vector<std::string> kept;
    } cases[] = {
        {"a real with a comma, then a good line",
         dxf_text({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "L", "10", "1,5", "0", "LINE", "8", "L", "0",
                   "ENDSEC", "0", "EOF"}),
         {{kind::entity, DXF_Reader::invalid_real, 10, at_line(DXF_Reader::invalid_real, 10)}},
         {"L: Line_ 1"}},
        {"two entities skipped",
         dxf_text({"0", "SECTION", "2",  "ENTITIES", "0", "POINT", "8", "p", "62", "x",      "0", "CIRCLE",
                   "8", "p",       "40", "r",        "0", "POINT", "8", "p", "0",  "ENDSEC", "0", "EOF"}),
         {{kind::entity, DXF_Reader::invalid_integer, 10, at_line(DXF_Reader::invalid_integer, 10)},
          {kind::entity, DXF_Reader::invalid_real, 16, at_line(DXF_Reader::invalid_real, 16)}},
         {"p: Point_ 1"}},
        {"an insert of no block, then one of its block",
         blocks + dxf_text({"0", "SECTION", "2", "ENTITIES", "0", "INSERT", "8", "0",      "2", "NIC",
                            "0", "INSERT",  "8", "0",        "2", "B",      "0", "ENDSEC", "0", "EOF"}),
         {{kind::entity, DXF_Reader::undefined_block, 26, at_line(DXF_Reader::undefined_block, 26)}},
         {"0: Block_ 1, Insert_ 1"}},
        {"too many attributes: another error, without a line in its text",
         blocks + dxf_text({"0", "SECTION", "2", "ENTITIES", "0", "INSERT", "8", "0", "66", "1", "2", "B"}) +
             attributes + dxf_text({"0", "SEQEND", "0", "ENDSEC", "0", "EOF"}),
         {{kind::other, "This version only handles 16 ATTRIBs", 164, "This version only handles 16 ATTRIBs"}},
         {"0: Block_ 1"}},
        {"an error in the layer table ends the reading",
         dxf_text({"0", "SECTION", "2",  "TABLES", "0", "TABLE",  "2", "LAYER",  "0", "LAYER",
                   "2", "A",       "62", "x",      "0", "ENDTAB", "0", "ENDSEC", "0", "EOF"}),
         {{kind::fatal, DXF_Reader::invalid_integer, 14, at_line(DXF_Reader::invalid_integer, 14)}},
         {"A:"}},
        {"a file cut inside a section",
         dxf_text({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "L", "0", "EOF"}),
         {{kind::fatal, DXF_Reader::unexpected_end, 10, at_line(DXF_Reader::unexpected_end, 10)}},
         {"L: Line_ 1"}},
        {"nothing wrong",
         dxf_text({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "L", "0", "ENDSEC", "0", "EOF"}),
         {},
         {"L: Line_ 1"}},
    };
    for (const auto& c : cases) {
        // The reader is given the bytes and no answer function. It then shows no box and keeps
        // reading after each skipped entity.
        DXF_Reader reader(dxf_bytes{c.text});
        // read_file reports success even where a problem is fatal. Problems are read from
        // problems(), not from its result.
        EXPECT_TRUE(reader.read_file()) << c.what;
        EXPECT_TRUE(ui().boxes.empty()) << c.what;
        ASSERT_EQ(reader.problems().size(), c.problems.size()) << c.what;
        for (std::size_t i = 0; i < c.problems.size(); ++i) {
            const dxf_problem& p = reader.problems()[i];
            EXPECT_EQ(p.what, c.problems[i].what) << c.what << " " << i;
            EXPECT_EQ(p.reason, c.problems[i].reason) << c.what << " " << i;
            EXPECT_EQ(p.line, c.problems[i].line) << c.what << " " << i;
            EXPECT_EQ(p.text, c.problems[i].text) << c.what << " " << i;
        }
        // The layers are moved out of the reader into a drawing, so only what was read before a
        // fatal problem shows in the summary.
        DXF_Object d("test.dxf");
        d.take_layers(reader.take_layers());
        EXPECT_EQ(dxf_summary(d), c.kept) << c.what;
    }
}

// The answer hears of each problem as it comes; false for a skipped entity
// stops the reading with a fatal "User aborted" that has no line.
TEST_F(DxfReader, AnAnswerOfNoStopsTheReadingAtTheEntity) {
    const std::string text =
        dxf_text({"0", "SECTION", "2", "ENTITIES", "0",    "LINE", "8", "L", "0",      "POINT", "8",
                  "p", "62",      "x", "0",        "LINE", "8",    "L", "0", "ENDSEC", "0",     "EOF"});
    std::vector<dxf_problem> heard;
    // The answer function sees each problem as it is found. Returning false refuses to skip, which
    // ends the reading.
    DXF_Reader reader(dxf_bytes{text}, [&heard](const dxf_problem& p) {
        heard.push_back(p);
        return false;
    });
    reader.read_file();
    ASSERT_EQ(reader.problems().size(), 2u);
    // The answer heard exactly what problems() holds, the abort included, in the same order.
    EXPECT_EQ(heard, reader.problems());
    EXPECT_EQ(reader.problems()[0].what, dxf_problem::kind::entity);
    EXPECT_EQ(reader.problems()[0].line, 14);
    EXPECT_EQ(reader.problems()[1].what, dxf_problem::kind::fatal);
    EXPECT_EQ(reader.problems()[1].text, "User aborted");
    // The abort is tied to no line of the file, so its line is -1.
    EXPECT_EQ(reader.problems()[1].line, -1);
    DXF_Object d("test.dxf");
    d.take_layers(reader.take_layers());
    // Only the LINE before the bad point is kept. The one after it is never read.
    EXPECT_EQ(dxf_summary(d), (std::vector<std::string>{"L: Line_ 1"}));
    EXPECT_TRUE(ui().boxes.empty());
}

// A drawing read from a file shows its problems in the preview's boxes and
// can hand them over as well.
TEST_F(DxfReader, ADrawingFromAFileShowsItsProblemsAndHandsThemOver) {
    // The drawing is read from a real file in a fresh temporary folder, which is deleted at the
    // end.
    const std::string folder = make_temp_folder("halvoren-dxf-problems-");
    const std::string path = path_join(folder, "rysunek.dxf");
    write_file(path, dxf_text({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "L", "10", "x", "0", "LINE", "8", "L",
                               "0", "ENDSEC", "0", "EOF"}));
    ui().answer(IDOK);
    std::vector<dxf_problem> problems;
    // show_dxf_problem as the answer gives the same warning box as read_dxf. The problems are also
    // copied into the given vector.
    const auto shown = DXF_Object::create_from_file(path, show_dxf_problem, &problems);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, at_line(DXF_Reader::invalid_real, 10));
    EXPECT_EQ(ui().boxes[0].caption, "DXF read error warning");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 10);
    EXPECT_EQ(dxf_summary(*shown), (std::vector<std::string>{"L: Line_ 1"}));

    ui().boxes.clear();
    // With an empty answer no box is shown. The vector again holds one problem, not two, so it is
    // refilled rather than appended to.
    const auto quiet = DXF_Object::create_from_file(path, {}, &problems);
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(dxf_summary(*quiet), (std::vector<std::string>{"L: Line_ 1"}));
    // The folder and the file in it are removed. This call is not reached if an ASSERT above
    // fails.
    delete_folder_tree(folder);
}

}  // namespace
