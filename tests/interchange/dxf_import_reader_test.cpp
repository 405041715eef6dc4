// The reading of a drawing for the import: groups of any code width, the
// layers, the chains of a layer and their joining, and what cannot be read.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "interchange/dxf_import_reader.h"
#include "interchange/dxf_join_plain.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/processors.h"
#include "platform/sysutils.h"
#include "support/toolkit_fixture.h"

namespace {

using pairs = std::vector<std::pair<int, std::string>>;

// The groups as a file, each code right-aligned to `width` characters.
std::string dxf(const pairs& groups, int width = 3, std::string_view eol = "\r\n") {
    std::string out;
    for (const auto& [code, value] : groups) {
        std::string c = std::to_string(code);
        while (static_cast<int>(c.size()) < width) c.insert(0, " ");
        out += c;
        out += eol;
        out += value;
        out += eol;
    }
    return out;
}

// A drawing with the layers "trasa" and "inne" and the entities given.
std::string drawing(const pairs& entities, int width = 3, std::string_view eol = "\r\n") {
    pairs g = {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"},   {2, "LAYER"},   {0, "LAYER"},
               {2, "trasa"},   {70, "0"},     {0, "LAYER"},   {2, "inne"},    {70, "0"},
               {0, "ENDTAB"},  {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}};
    g.insert(g.end(), entities.begin(), entities.end());
    g.push_back({0, "ENDSEC"});
    g.push_back({0, "EOF"});
    return dxf(g, width, eol);
}

pairs line(std::string layer, double x1, double y1, double x2, double y2, double z1 = 0, double z2 = 0) {
    return {{0, "LINE"},          {8, std::move(layer)}, {10, FloatToStr(x1)}, {20, FloatToStr(y1)},
            {30, FloatToStr(z1)}, {11, FloatToStr(x2)},  {21, FloatToStr(y2)}, {31, FloatToStr(z2)}};
}

pairs operator+(pairs a, const pairs& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

dxf_import_point pt(double x, double y, double z = 0) { return {x, y, z}; }

class DxfImportReader : public ToolkitTest {
protected:
    DxfImportReader() {
        decimal_separator = '.';
        euro_rounding = false;
    }
    static dxf_point_lists chains_of(const std::string& text, std::string_view layer, int precision = -1) {
        dxf_import_drawing d(text);
        EXPECT_FALSE(d.problem()) << d.problem().line;
        dxf_chains chains;
        EXPECT_FALSE(d.chains(layer, precision, chains));
        return chains.lists();
    }
};

TEST_F(DxfImportReader, CodesOfEveryWidthAndLineEndRead) {
    const pairs two_lines = line("trasa", 0, 0, 10, 0) + line("trasa", 10, 0, 10, 5);
    std::string mixed = drawing(two_lines, 1);
    // Widths mixed line by line, and a first line that is a comment.
    mixed.replace(mixed.find("0\r\nLINE"), 1, "  0");
    const std::string commented = "999\r\ndxflib 3.26.4.0\r\n" + drawing(two_lines, 3);
    for (const std::string& text : {drawing(two_lines, 3), drawing(two_lines, 1), drawing(two_lines, 2),
                                    drawing(two_lines, 3, "\n"), mixed, commented}) {
        dxf_import_drawing d(text);
        ASSERT_FALSE(d.problem());
        EXPECT_EQ(d.layers(), (std::vector<std::string>{"trasa", "inne"}));
        dxf_chains chains;
        ASSERT_FALSE(d.chains("trasa", -1, chains));
        join_chains(chains);
        EXPECT_EQ(chains.lists(), (dxf_point_lists{{pt(0, 0), pt(10, 0), pt(10, 5)}, {}}));
    }
}

TEST_F(DxfImportReader, DamagedFilesAreProblemsWithTheirLine) {
    const std::string good = drawing(line("trasa", 0, 0, 1, 1));
    std::string bad_code = good;
    bad_code.replace(bad_code.find("  8\r\n"), 3, "8x ");
    const struct {
        std::string text;
        int64_t line;
    } cases[] = {
        {bad_code, 31},
        {dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "trasa"}, {0, "ENDSEC"}}), -1},  // no LAYER entry
        {std::string("AutoCAD Binary DXF\r\n\x1a\0\0\x02SECTION\0", 30), 1},
        {"", -1},
    };
    for (const auto& c : cases) {
        dxf_import_drawing d(c.text);
        EXPECT_EQ(d.problem().what, dxf_import_problem::kind::damaged);
        EXPECT_EQ(d.problem().line, c.line);
    }
    const std::string message =
        dxf_import_message({dxf_import_problem::kind::damaged, 31, "8x "}, "/home/jan/plan.dxf");
    EXPECT_EQ(message, "Uszkodzony plik: \r\n/home/jan/plan.dxf\r\nNastąpił błąd w lub w pobliżu linii numer 31"_cp);
}

TEST_F(DxfImportReader, ABadCoordinateStopsWithItsLineAndText) {
    std::string text = drawing(line("trasa", 0, 0, 1, 1) + line("trasa", 1, 1, 2, 2));
    text.replace(text.rfind("\r\n2\r\n"), 5, "\r\n2a\r\n");
    dxf_import_drawing d(text);
    ASSERT_FALSE(d.problem());
    dxf_chains chains;
    const dxf_import_problem p = d.chains("trasa", -1, chains);
    EXPECT_EQ(p.what, dxf_import_problem::kind::bad_number);
    EXPECT_EQ(p.text, "2a");
    EXPECT_EQ(p.line, 58);
    EXPECT_TRUE(chains.empty());
    EXPECT_EQ(dxf_import_message(p, "a.dxf"),
              "Niepoprawna wartość liczbowa \"2a\" w pliku a.dxf\r\nNastąpił błąd w lub w pobliżu linii numer 58"_cp);
    // The same bad value on another layer is never read.
    EXPECT_FALSE(d.chains("inne", -1, chains));
}

TEST_F(DxfImportReader, ACoordinateBeyondWhatTheProjectHoldsIsRefusedByItsEntity) {
    const column_kind terrain = column_kind::ter;
    const struct {
        pairs entities;
        const column_kind* z;
        const char* entity;  // nullptr: read
        char axis;
        const char* value;
        int64_t line;
    } cases[] = {
        // Two points 2e300 apart.
        {line("trasa", -1e300, 0, 1e300, 0), nullptr, "LINE", 'X', "-1E300", 34},
        {pairs{{0, "LwPolyline"}, {8, "trasa"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, " -100000000.5"}}, nullptr,
         "LwPolyline", 'Y', "-100000000.5", 40},
        // z counts only where it goes: the terrain holds +-1,000,000 m.
        {pairs{{0, "VERTEX"}, {8, "trasa"}, {10, "1"}, {20, "2"}, {30, "2000000"}}, &terrain, "VERTEX", 'Z', "2000000",
         38},
        {pairs{{0, "VERTEX"}, {8, "trasa"}, {10, "1"}, {20, "2"}, {30, "2000000"}}, nullptr, nullptr, 0, "", 0},
        // The ends of the range are held.
        {line("trasa", -1e8, 1e8, 1e8, -1e8), nullptr, nullptr, 0, "", 0},
    };
    for (const auto& c : cases) {
        const std::string text = drawing(c.entities);
        dxf_import_drawing d(text);
        ASSERT_FALSE(d.problem());
        dxf_chains chains;
        const dxf_import_problem p = d.chains("trasa", 2, chains, c.z);
        if (!c.entity) {
            EXPECT_FALSE(p) << p.text;
            EXPECT_EQ(chains.size(), 1u);
            continue;
        }
        EXPECT_EQ(p.what, dxf_import_problem::kind::out_of_range) << c.value;
        EXPECT_EQ(p.entity, c.entity);
        EXPECT_EQ(p.axis, c.axis);
        EXPECT_EQ(p.text, c.value);
        EXPECT_EQ(p.line, c.line) << c.value;
        EXPECT_TRUE(chains.empty());
    }
    // The message names the coordinate, its entity, the file and the range.
    dxf_import_drawing d(drawing(line("trasa", -1e300, 0, 1e300, 0)));
    dxf_chains chains;
    EXPECT_EQ(
        dxf_import_message(d.chains("trasa", -1, chains), "plan.dxf"),
        "Współrzędna X = -1E300 obiektu LINE w pliku plan.dxf leży poza zakresem, jaki projekt może przechować "_cp
        "(od -100000000 do 100000000).\r\nNastąpił błąd w lub w pobliżu linii numer 34"_cp);
}

TEST_F(DxfImportReader, LinesJoinOnlyHeadToTail) {
    // A->B with B->C is one chain; A->B with C->B stays two.
    EXPECT_EQ(chains_of(drawing(line("trasa", 0, 0, 5, 0) + line("trasa", 5, 0, 5, 5)), "trasa").size(), 2u);
    dxf_chains chained = chains_of(drawing(line("trasa", 0, 0, 5, 0) + line("trasa", 5, 0, 5, 5)), "trasa");
    EXPECT_EQ(join_chains(chained), 1u);
    EXPECT_EQ(chained.chain(0), (dxf_chain{pt(0, 0), pt(5, 0), pt(5, 5)}));
    dxf_chains apart = chains_of(drawing(line("trasa", 0, 0, 5, 0) + line("trasa", 5, 5, 5, 0)), "trasa");
    EXPECT_EQ(join_chains(apart), 0u);
    EXPECT_EQ(apart.non_empty(), 2u);
}

// Where routes branch nothing is joined: A->B with B->C and B->D (two
// begin at B), and A->B with C->B and B->D (two end at B), stay three
// chains each; A->B, B->C with D->E, E->F apart join into A B C and D E F.
TEST_F(DxfImportReader, LinesAreNotJoinedWhereRoutesBranch) {
    const struct {
        pairs entities;
        std::size_t joins, chains;
    } cases[] = {
        {line("trasa", 0, 0, 5, 0) + line("trasa", 5, 0, 10, 0) + line("trasa", 5, 0, 5, 5), 0, 3},
        {line("trasa", 0, 0, 5, 0) + line("trasa", 10, 0, 5, 0) + line("trasa", 5, 0, 5, 5), 0, 3},
        {line("trasa", 0, 0, 5, 0) + line("trasa", 5, 0, 10, 0) + line("trasa", 5, 9, 5, 7) + line("trasa", 5, 7, 5, 5),
         2, 2},
    };
    for (const auto& c : cases) {
        dxf_chains chains = chains_of(drawing(c.entities), "trasa");
        EXPECT_EQ(join_chains(chains), c.joins);
        EXPECT_EQ(chains.non_empty(), c.chains);
    }
}

TEST_F(DxfImportReader, ARouteDrawnOutOfOrderJoinsAtBothEndsOfItsPieces) {
    // The segments s0..s4 of a route P0..P5 (Pi at x = 10 i), each LINE's
    // start at z = i + 0.25 and its end at z = i + 1.5, written s2, s4, s0,
    // s3, s1, then a LINE of another route. From the last to the first:
    // s1 (chain 4) goes after s0 (chain 2, which ends at P1): P0 P1 P2;
    // s3 (chain 3) after s2 (chain 0): P2 P3 P4; s0's chain starts at P0,
    // where nothing ends; s4 (chain 1) after chain 0: P2 P3 P4 P5; chain 0
    // after chain 2, which now ends at P2: P0 .. P5 in chain 2, 4 joins.
    // Each shared point Pi keeps the z of the LINE that ends there: i + 0.5.
    const int order[] = {2, 4, 0, 3, 1};
    pairs entities;
    for (const int i : order) entities = entities + line("trasa", 10.0 * i, 0, 10.0 * (i + 1), 0, i + 0.25, i + 1.5);
    entities = entities + line("trasa", 0, 50, 0, 60);
    const std::string text = drawing(entities);
    const dxf_point_lists route = {
        {pt(0, 0, 0.25), pt(10, 0, 1.5), pt(20, 0, 2.5), pt(30, 0, 3.5), pt(40, 0, 4.5), pt(50, 0, 5.5)}};
    const dxf_point_lists expected = {{}, {}, route[0], {}, {}, {pt(0, 50), pt(0, 60)}};

    // Read from a file, twice: the pages the first reading passed were given
    // back, and are read again.
    const std::string folder = make_temp_folder("halvoren_dxf_import_");
    const std::string path = folder + "/trasy.dxf";
    write_file(path, text);
    const auto mapped = dxf_import_drawing::from_file(path);
    for (int reading = 0; reading < 2; ++reading) {
        dxf_chains chains;
        ASSERT_FALSE(mapped->chains("trasa", -1, chains));
        ASSERT_EQ(chains.size(), 6u);
        EXPECT_EQ(join_chains(chains), 4u);
        EXPECT_EQ(chains.lists(), expected);
        EXPECT_EQ(chains.non_empty(), 2u);
        EXPECT_EQ(chains.point_count(2), 6u);
    }
    delete_folder_tree(folder);
    dxf_chains chains = chains_of(text, "trasa");
    EXPECT_EQ(join_chains(chains), 4u);
    EXPECT_EQ(chains.lists(), expected);
}

TEST_F(DxfImportReader, ALongRouteWrittenFromItsEndBackIsOneChain) {
    // 50,000 LINEs (x from s to s + 1 for segment s), segment 49,999 first:
    // 100,000 points, more than the 2 MiB that go to large pages. Each LINE
    // continues the one after it, which joined all before it: 49,999 joins
    // into the last chain, x = 0, 1, ..., 50,000 on it.
    constexpr int segments = 50000;
    dxf_point_lists lines;
    for (int s = segments; s-- > 0;) lines.push_back({pt(s, 0), pt(s + 1, 0)});
    dxf_chains chains = lines;
    const dxf_chains copy = chains;
    EXPECT_EQ(join_chains(chains), static_cast<std::size_t>(segments - 1));
    ASSERT_EQ(chains.non_empty(), 1u);
    const dxf_chain route = chains.chain(segments - 1);
    ASSERT_EQ(route.size(), static_cast<std::size_t>(segments + 1));
    for (int i = 0; i <= segments; ++i) ASSERT_EQ(route[static_cast<std::size_t>(i)], pt(i, 0)) << i;
    // The copy made before kept the LINEs apart.
    EXPECT_EQ(copy.lists(), lines);
}

TEST_F(DxfImportReader, LayerCaseMattersOnlyForPolylines) {
    const pairs entities = line("TRASA", 0, 0, 1, 0) +
                           pairs{{0, "LWPOLYLINE"}, {8, "TRASA"}, {90, "2"},       {10, "5"},    {20, "5"},
                                 {10, "6"},         {20, "6"},    {0, "POLYLINE"}, {8, "TRASA"}, {66, "1"},
                                 {0, "VERTEX"},     {8, "TRASA"}, {10, "7"},       {20, "7"},    {0, "SEQEND"}};
    EXPECT_EQ(chains_of(drawing(entities), "trasa"), (dxf_point_lists{{pt(0, 0), pt(1, 0)}}));
}

TEST_F(DxfImportReader, PolylinesKeepTheirVerticesAndClose) {
    const pairs entities = {// An open LWPOLYLINE with a repeated vertex; its elevation is not read.
                            {0, "LWPOLYLINE"},
                            {5, "2A"},
                            {8, "trasa"},
                            {90, "4"},
                            {70, "0"},
                            {38, "7.5"},
                            {10, "0"},
                            {20, "0"},
                            {10, "3"},
                            {20, "0"},
                            {10, "3"},
                            {20, "0"},
                            {10, "3"},
                            {20, "4"},
                            // A closed one.
                            {0, "LWPOLYLINE"},
                            {8, "trasa"},
                            {90, "3"},
                            {70, "1"},
                            {10, "10"},
                            {20, "10"},
                            {10, "12"},
                            {20, "10"},
                            {10, "12"},
                            {20, "12"},
                            // A closed POLYLINE whose layer stands after other groups.
                            {0, "POLYLINE"},
                            {5, "30"},
                            {66, "1"},
                            {70, "1"},
                            {8, "trasa"},
                            {0, "VERTEX"},
                            {8, "trasa"},
                            {10, "20"},
                            {20, "20"},
                            {30, "1.5"},
                            {0, "VERTEX"},
                            {8, "trasa"},
                            {10, "21"},
                            {20, "20"},
                            {30, "2"},
                            {0, "VERTEX"},
                            {8, "trasa"},
                            {10, "21"},
                            {20, "21"},
                            {30, "2.5"},
                            {0, "SEQEND"},
                            {8, "trasa"}};
    EXPECT_EQ(chains_of(drawing(entities), "trasa"),
              (dxf_point_lists{{pt(0, 0), pt(3, 0), pt(3, 4)},
                               {pt(10, 10), pt(12, 10), pt(12, 12), pt(10, 10)},
                               {pt(20, 20, 1.5), pt(21, 20, 2), pt(21, 21, 2.5), pt(20, 20, 1.5)}}));
}

// A polyline's vertex gives the arc to the next one (its bulge, code 42):
// an LWPOLYLINE's after its x and y (a repeated vertex's going to the
// vertex it repeats), a VERTEX's among its groups; a closed chain's last
// vertex gives the arc that closes it, the first point taken again has
// none, and an open chain's last point has none whatever the file says.
// A chain joined to another's end hands its first arc to that end. An ARC
// entity is no chain: it is counted. A bulge that is no number, or one
// beyond a million, stops the reading.
TEST_F(DxfImportReader, PolylineArcsAreReadWithTheirVerticesAndJoined) {
    const auto bulged = [](double x, double y, double bulge) {
        dxf_import_point p = pt(x, y);
        p.bulge = bulge;
        return p;
    };
    const pairs entities = {{0, "LWPOLYLINE"},
                            {8, "trasa"},
                            {90, "4"},
                            {70, "0"},
                            {10, "0"},
                            {20, "0"},
                            {10, "100"},
                            {20, "0"},
                            {42, "0.25"},
                            {10, "100"},
                            {20, "0"},
                            {42, "0.5"},
                            {10, "150"},
                            {20, "0"},
                            {40, "0"},
                            {41, "0"},
                            {42, "-1"},
                            // Closed: (150,0) to (150,20) and back, both arcs.
                            {0, "LWPOLYLINE"},
                            {8, "trasa"},
                            {90, "2"},
                            {70, "1"},
                            {10, "150"},
                            {20, "0"},
                            {42, "1"},
                            {10, "150"},
                            {20, "20"},
                            {42, "-1"},
                            {0, "POLYLINE"},
                            {8, "trasa"},
                            {66, "1"},
                            {70, "0"},
                            {0, "VERTEX"},
                            {8, "trasa"},
                            {10, "300"},
                            {20, "0"},
                            {42, "-0.5"},
                            {0, "VERTEX"},
                            {8, "trasa"},
                            {10, "340"},
                            {20, "0"},
                            {42, "0.3"},
                            {0, "SEQEND"},
                            {8, "trasa"},
                            {0, "ARC"},
                            {8, "trasa"},
                            {10, "0"},
                            {20, "0"},
                            {40, "5"},
                            {50, "0"},
                            {51, "90"},
                            {0, "ARC"},
                            {8, "inne"},
                            {10, "0"},
                            {20, "0"},
                            {40, "5"},
                            // Block references: counted on their layer, their blocks not read.
                            {0, "INSERT"},
                            {8, "trasa"},
                            {2, "KABEL"},
                            {10, "30"},
                            {20, "0"},
                            {0, "INSERT"},
                            {8, "trasa"},
                            {2, "KABLE"},
                            {10, "60"},
                            {20, "0"},
                            {0, "INSERT"},
                            {8, "inne"},
                            {2, "KABEL"},
                            {10, "0"},
                            {20, "0"},
                            // Texts of the layer, with their first alignment point; one on
                            // another layer and one whose x is no number are left out.
                            {0, "TEXT"},
                            {8, "trasa"},
                            {10, "5.5"},
                            {20, "1"},
                            {40, "0.5"},
                            {1, "kan. PVC 200"},
                            {0, "TEXT"},
                            {8, "inne"},
                            {10, "0"},
                            {20, "0"},
                            {1, "obca"},
                            {0, "TEXT"},
                            {8, "trasa"},
                            {10, "x"},
                            {20, "0"},
                            {1, "zepsuta"}};
    const dxf_import_drawing d(drawing(entities));
    ASSERT_FALSE(d.problem());
    dxf_chains chains;
    std::size_t arcs = 0, inserts = 0;
    std::vector<dxf_import_text> texts;
    ASSERT_FALSE(d.chains("trasa", -1, chains, nullptr, &arcs, &inserts, &texts));
    EXPECT_EQ(arcs, 1u);
    EXPECT_EQ(inserts, 2u);
    EXPECT_EQ(texts, (std::vector<dxf_import_text>{{5.5, 1, "kan. PVC 200"}}));
    EXPECT_EQ(chains.lists(), (dxf_point_lists{{pt(0, 0), bulged(100, 0, 0.5), pt(150, 0)},
                                               {bulged(150, 0, 1), bulged(150, 20, -1), pt(150, 0)},
                                               {bulged(300, 0, -0.5), pt(340, 0)}}));
    // The closed chain begins and ends where the first ends: two chains end
    // there, the routes branch, and nothing is joined.
    EXPECT_EQ(join_chains(chains), 0u);
    EXPECT_EQ(chains.lists(), (dxf_point_lists{{pt(0, 0), bulged(100, 0, 0.5), pt(150, 0)},
                                               {bulged(150, 0, 1), bulged(150, 20, -1), pt(150, 0)},
                                               {bulged(300, 0, -0.5), pt(340, 0)}}));
    // An arc chain that continues the first alone is joined: the first's
    // end takes its arc.
    dxf_chains continued(dxf_point_lists{{pt(0, 0), bulged(100, 0, 0.5), pt(150, 0)},
                                         {bulged(150, 0, 1), pt(150, 20)}});
    EXPECT_EQ(join_chains(continued), 1u);
    EXPECT_EQ(continued.lists(),
              (dxf_point_lists{{pt(0, 0), bulged(100, 0, 0.5), bulged(150, 0, 1), pt(150, 20)}, {}}));
    for (const char* bad : {"x", "1e7"}) {
        const dxf_import_drawing b(
            drawing({{0, "LWPOLYLINE"}, {8, "trasa"}, {10, "0"}, {20, "0"}, {42, bad}, {10, "1"}, {20, "0"}}));
        dxf_chains none;
        const dxf_import_problem problem = b.chains("trasa", -1, none);
        EXPECT_EQ(problem.what, std::string(bad) == "x" ? dxf_import_problem::kind::bad_number
                                                        : dxf_import_problem::kind::out_of_range)
            << bad;
        EXPECT_TRUE(none.empty());
    }
}

TEST_F(DxfImportReader, PrecisionRoundsEveryValue) {
    const std::string text =
        drawing({{0, "LINE"}, {8, "trasa"}, {10, "1.2345"}, {20, "-2.5678"}, {30, "3.14159"}, {11, "4"}, {21, "5"}});
    EXPECT_EQ(chains_of(text, "trasa", 2)[0][0], pt(1.23, -2.57, 3.14));
    EXPECT_EQ(chains_of(text, "trasa", -1)[0][0], pt(1.2345, -2.5678, 3.14159));
    EXPECT_EQ(chains_of(text, "trasa", 0)[0][0], pt(1, -3, 3));
}

TEST_F(DxfImportReader, LayerNamesBecomeWindows1250) {
    // "Działki" as ezdxf writes it for R2000 and for R2010.
    const std::string polish = "Działki"_cp;
    for (const auto& [version, name] : {std::pair<std::string, std::string>{"AC1015", "Dzia\\U+0142ki"},
                                        std::pair<std::string, std::string>{"AC1024", "Dzia\xC5\x82ki"}}) {
        const std::string text = dxf(pairs{{0, "SECTION"},
                                           {2, "HEADER"},
                                           {9, "$ACADVER"},
                                           {1, version},
                                           {0, "ENDSEC"},
                                           {0, "SECTION"},
                                           {2, "TABLES"},
                                           {0, "LAYER"},
                                           {2, name},
                                           {0, "ENDSEC"},
                                           {0, "SECTION"},
                                           {2, "ENTITIES"}} +
                                     pairs{{0, "LWPOLYLINE"}, {8, name}, {10, "1"}, {20, "2"}, {0, "ENDSEC"}});
        dxf_import_drawing d(text);
        ASSERT_FALSE(d.problem());
        EXPECT_EQ(d.layers(), std::vector<std::string>{polish}) << version;
        EXPECT_EQ(chains_of(text, polish), (dxf_point_lists{{pt(1, 2)}})) << version;
    }
}

TEST_F(DxfImportReader, WithoutEntitiesTheBlocksAreRead) {
    const std::string text = dxf(pairs{{0, "SECTION"},
                                       {2, "TABLES"},
                                       {0, "LAYER"},
                                       {2, "trasa"},
                                       {0, "ENDSEC"},
                                       {0, "SECTION"},
                                       {2, "BLOCKS"},
                                       {0, "BLOCK"},
                                       {2, "B"}} +
                                 line("trasa", 1, 2, 3, 4) + pairs{{0, "ENDBLK"}, {0, "ENDSEC"}, {0, "EOF"}});
    EXPECT_EQ(chains_of(text, "trasa"), (dxf_point_lists{{pt(1, 2), pt(3, 4)}}));
}

TEST_F(DxfImportReader, ALayerRecordWithoutItsNameLendsItToNoLaterGroup) {
    // The second layer record has no name: the section's name that follows
    // is no layer, and the entities start there, so the LINE of the table
    // (a damaged record, its end an unreadable number) is not read.
    const std::string text =
        dxf(pairs{{0, "SECTION"}, {2, "TABLES"}, {0, "LAYER"}, {2, "trasa"}, {0, "LAYER"}, {70, "0"}} +
            pairs{{0, "LINE"}, {8, "trasa"}, {10, "1"}, {11, "x"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}} +
            line("trasa", 1, 2, 3, 4) + pairs{{0, "ENDSEC"}, {0, "EOF"}});
    const dxf_import_drawing d(text);
    EXPECT_EQ(d.layers(), std::vector<std::string>{"trasa"});
    EXPECT_EQ(chains_of(text, "trasa"), (dxf_point_lists{{pt(1, 2), pt(3, 4)}}));
}

TEST_F(DxfImportReader, ATextWalkedInTwoPartsGivesWhatOneWalkGives) {
    // 300 comments (600 lines, 2,400 bytes) put the middle of each text
    // before its entities: the second walk begins at the record "SECTION"
    // on line 611, 610 lines into the text.
    pairs comments;
    for (int i = 0; i < 300; ++i) comments.push_back({999, "x"});
    const pairs tables = {{0, "SECTION"}, {2, "TABLES"}, {0, "LAYER"}, {2, "trasa"}, {0, "ENDSEC"}};
    // After the entities a layer, a version that is UTF-8, and a layer
    // written in UTF-8 ("Łąka"), which the version before it makes Łąka.
    const pairs late = {{0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"}, {0, "LAYER"},    {2, "koniec"},
                        {0, "ENDSEC"}, {0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1021"},
                        {0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"}, {0, "LAYER"},    {2, "\xC5\x81\xC4\x85ka"},
                        {0, "ENDSEC"}, {0, "EOF"}};
    const std::string good =
        dxf(tables + comments + pairs{{0, "SECTION"}, {2, "ENTITIES"}} + line("trasa", 0, 0, 1, 1) + late);
    // Lines 1-10 the tables, 11-610 the comments, 611-614 the entities'
    // section, then the LINE: 615 "0", 616 "LINE", 617 "8", 618 "trasa",
    // 619 "10", 620 "0", 621 "20", 622 "0".
    std::string bad_number = good;
    bad_number.replace(bad_number.find(" 20\r\n0\r\n"), 8, " 20\r\n0a\r\n");
    std::string bad_code = good;
    bad_code.replace(bad_code.find("  8\r\ntrasa"), 3, "8x ");
    // A text value "0" then a code line "x" lie after the middle: the
    // second walk begins at that value, the first finds the damage. Lines
    // 1-10 the tables, 11-650 the 320 comments, 651 "1", 652 "0", 653 "x".
    pairs more_comments = comments;
    more_comments.resize(320, {999, "x"});
    comments.resize(280);
    const std::string misread = dxf(tables + more_comments) + "  1\r\n0\r\nx\r\ny\r\n" + dxf(comments);

    const bool two = usable_processors() > 1;
    const std::vector<std::string> layers = {"trasa", "koniec", "Łąka"_cp};
    const struct {
        const std::string& text;
        bool in_two;
        std::vector<std::string> layers;
        int64_t damaged_line;  // -1: none
        dxf_import_problem chains;
    } cases[] = {
        {good, two, layers, -1, {}},
        {bad_number, two, layers, -1, {dxf_import_problem::kind::bad_number, 622, "0a"}},
        {bad_code, two, {}, 617, {}},
        {misread, false, {}, 653, {}},
    };
    for (const auto& c : cases) {
        const dxf_import_drawing halves(c.text, 0);
        const dxf_import_drawing whole(c.text, c.text.size() + 1);
        EXPECT_EQ(halves.walked_in_two(), c.in_two);
        EXPECT_FALSE(whole.walked_in_two());
        for (const dxf_import_drawing* d : {&halves, &whole}) {
            EXPECT_EQ(d->layers(), c.layers);
            if (c.damaged_line >= 0) {
                EXPECT_EQ(d->problem().what, dxf_import_problem::kind::damaged);
                EXPECT_EQ(d->problem().line, c.damaged_line);
                continue;
            }
            ASSERT_FALSE(d->problem());
            EXPECT_TRUE(d->utf8());
            dxf_chains chains;
            EXPECT_EQ(d->chains("trasa", -1, chains), c.chains);
            if (!c.chains) EXPECT_EQ(chains.lists(), (dxf_point_lists{{pt(0, 0), pt(1, 1)}}));
        }
    }
    EXPECT_EQ(dxf_import_drawing(bad_code, 0).problem().text, "8x ");
}

TEST_F(DxfImportReader, ALayerReadInTwoPartsGivesWhatOneWalkGives) {
    // 10,000 LINEs, LINE k from (k, 0) to (k + 1, 0), the last from
    // (9999, 77777): a second part begins past the second walk's 4,096
    // kept records, before the last LINE.
    const auto add = [](pairs& to, const pairs& more) { to.insert(to.end(), more.begin(), more.end()); };
    pairs lines;
    for (int k = 0; k < 10000; ++k) add(lines, line("trasa", k, k == 9999 ? 77777 : 0, k + 1, 0));
    const std::string plain = drawing(lines);
    // The tables take lines 1-28, LINE k lines 29 + 16k to 44 + 16k, its
    // y1 the 8th: the last's 28 + 16 * 9999 + 8 = 160,020.
    std::string bad_number = plain;
    bad_number.replace(bad_number.find("\r\n77777\r\n"), 9, "\r\n7777x\r\n");
    const std::string& bad = bad_number;
    // A polyline of 12,000 vertices (x = 0, 1, ...), closed, with a LINE
    // after every 400th on its layer: a second part begun at one of those
    // LINEs meets VERTEXes before a POLYLINE, which belong to the polyline
    // begun before it, so this walk reads them itself. After each LINE the
    // vertices start a chain of their own.
    pairs polyline = {{0, "POLYLINE"}, {8, "trasa"}, {70, "1"}};
    for (int v = 0; v < 12000; ++v) {
        add(polyline, {{0, "VERTEX"}, {8, "trasa"}, {10, std::to_string(v)}, {20, "5"}});
        if (v % 400 == 399) add(polyline, line("trasa", 0, 9, 1, 9));
    }
    pairs before, after;
    for (int k = 0; k < 1000; ++k) {
        add(before, line("trasa", k, -1, k, -2));
        add(after, line("trasa", k, -3, k, -4));
    }
    const std::string with_polyline = drawing(before + polyline + pairs{{0, "SEQEND"}} + after);

    const bool two = usable_processors() > 1;
    for (const std::string* text : {&plain, &bad, &with_polyline}) {
        const dxf_import_drawing halves(*text, 0);
        const dxf_import_drawing whole(*text, text->size() + 1);
        EXPECT_EQ(halves.layers_read_in_two(), two);
        EXPECT_FALSE(whole.layers_read_in_two());
        dxf_chains from_halves, from_whole;
        const dxf_import_problem problem = halves.chains("trasa", -1, from_halves);
        EXPECT_EQ(problem, whole.chains("trasa", -1, from_whole));
        EXPECT_EQ(from_halves.lists(), from_whole.lists());
        if (text == &bad)
            EXPECT_EQ(problem, (dxf_import_problem{dxf_import_problem::kind::bad_number, 160020, "7777x"}));
        if (text == &plain) {
            // LINEs 0-9998 join into one chain of 9,999 + 1 points; the
            // last begins elsewhere.
            ASSERT_EQ(from_halves.size(), 10000u);
            EXPECT_EQ(join_chains(from_halves), 9998u);
            EXPECT_EQ(from_halves.point_count(0), 10000u);
            EXPECT_EQ(from_halves.chain(9999), (dxf_chain{pt(9999, 77777), pt(10000, 0)}));
        }
        if (text == &with_polyline) {
            // 1,000 + 30 + 1,000 LINEs and the vertices in 30 runs of 400,
            // each run followed by a LINE: run r is chain 1000 + 2r, the
            // LINE after it chain 1001 + 2r; 2,030 + 30 = 2,060 chains.
            ASSERT_EQ(from_halves.size(), 2060u);
            EXPECT_EQ(from_halves.point_count(1000), 400u);  // vertices 0-399
            const dxf_chain last_run = from_halves.chain(1058);
            ASSERT_EQ(last_run.size(), 400u);
            EXPECT_EQ(last_run.front(), pt(11600, 5));
            EXPECT_EQ(last_run.back(), pt(11999, 5));
            // SEQEND closes the last chain, the 30th LINE's.
            EXPECT_EQ(from_halves.chain(1059), (dxf_chain{pt(0, 9), pt(1, 9), pt(0, 9)}));
        }
    }
}

TEST_F(DxfImportReader, IndexedJoinEqualsThePlainLoop) {
    std::mt19937 random(46);
    for (int round = 0; round < 300; ++round) {
        // Few distinct points, so that chains meet often, also at themselves.
        // Arcs too: a joint leads on along the arc that left the first
        // point of the chain joined, also after chains of one point alone.
        std::uniform_int_distribution<int> coordinate(-2, 2), length(0, 4), count(0, 12), arc(-1, 2);
        dxf_point_lists chains(static_cast<std::size_t>(count(random)));
        std::size_t points = 0;
        for (dxf_chain& c : chains) {
            c.resize(static_cast<std::size_t>(length(random)));
            for (dxf_import_point& p : c) {
                p = pt(coordinate(random) == 0 ? -0.0 : coordinate(random), coordinate(random), coordinate(random));
                p.bulge = 0.25 * arc(random);
            }
            points += c.size();
        }
        dxf_point_lists plain = chains;
        dxf_chains flat = chains;
        const std::size_t joins = join_chains(flat);
        EXPECT_EQ(joins, join_chains_plain(plain));
        EXPECT_EQ(flat.lists(), plain);
        std::size_t after = 0;
        for (const dxf_chain& c : plain) after += c.size();
        EXPECT_EQ(after, points - joins);
    }
}

}  // namespace
