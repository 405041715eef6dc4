// Object files of the library: the hand-checked golden files against the
// records they hold, write-read-write round trips, the defaults and
// clamping of the readers, and the editor's readers that fill the
// project's working copies.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/sheet_painter.h"
#include "editors/object_files.h"
#include "forms/ed_obiekt.h"
#include "halvoren_build_paths.h"
#include "model/records.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/sysutils.h"
#include "platform/types.h"
#include "support/fixture.h"

namespace {

// Every golden file lives under the objects folder of the test data, so a name such as
// "oczyszczalnie/osadnik.hlo" reaches a subfolder.
std::string golden_path(const std::string& name) { return std::string(HALVOREN_TEST_DATA) + "/objects/" + name; }

// A record as a file without keys reads: every default, the colour white.
template <class R>
R defaults() {
    // A default-built record still needs cad_color set from white, because the readers turn an
    // absent colour into white. A plain R would not compare equal to what a reader returns for an
    // empty or missing file.
    R r;
    r.adds.cad_color = tcolor2cadcolor(clWhite);
    return r;
}

// Each test gets a fresh home folder from ProgramTest. The golden files are written with a comma
// as the decimal mark, so the fixture fixes the separator before any reader or writer runs.
class ObjectFiles : public ProgramTest {
protected:
    ObjectFiles() {
        // Golden values such as "3,2" and "101,25" only match byte for byte while the decimal
        // separator is a comma.
        decimal_separator = ',';
        euro_rounding = true;
    }

    // A file of the given lines under section [object].
    std::string object_file(const std::string& name, const std::string& lines) {
        // Writes the section header and the lines as given, so a test controls exactly which keys
        // exist, down to the CRLF endings.
        const std::string path = home.file(name);
        write_file(path, "[object]\r\n" + lines);
        // The loops below rewrite the same path (s.hlo, c.hlo, sub/t.hlo) with other keys. The ini
        // cache is cleared after each write so that the next read sees the new lines and not those
        // of the previous case.
        ini_cache_clear();
        return path;
    }

    // Fills the fields every kind shares. cad_color is derived from the same colour, as the
    // readers do, so head and adds compare equal to a read of the golden file. The default
    // material is the one the golden files hold.
    static void common(mat_main& head, mat_adds& adds, const char* type, const char* name, const char* description,
                       TColor colour, const char* material = "beton C40/50") {
        adds.type = type;
        head.name = name;
        adds.description = description;
        adds.producer = "Prefabet";
        adds.index = "IDX-01";
        adds.color = colour;
        adds.cad_color = tcolor2cadcolor(colour);
        adds.material = material;
        adds.date = "2026-12-12";
    }

    // Every value here is what studnia.hlo holds. Several are negative (height_bottom2inlet -50,
    // max_extension_count -1, height_above_terrain -20, drop_corr_y -30), so the signed fields are
    // written and read with their sign.
    static mat_studzienka golden_sump() {
        mat_studzienka s;
        common(s.main, s.adds, "sump", "Studnia betonowa DN 1000", "Studzienka betonowa wg EN 1917", clRed);
        s.height_all = 2500;
        s.height_bottom2inlet = -50;
        s.diameter = 1000;
        s.cover_diameter = 600;
        s.extension_height = 250;
        s.max_extension_count = -1;
        s.cover_height = 200;
        s.cone_height = 600;
        s.cover_distance_from_border = 100;
        s.height_above_terrain = -20;
        s.kind = 'r';
        s.thickness = 1200;
        s.bottom_thickness = 1500;
        s.anchor2ground = true;
        s.drop = true;
        s.drop_corr_y = -30;
        s.drop_diameter = 160;
        s.fittings = "r;zas;z;";
        // Three, because "r;zas;z;" holds three entries each ended by ';'.
        s.fittings_count = 3;
        return s;
    }

    // The folder is needed because file_next holds a path joined with the folder of the file. The
    // tank test further down shows that the file itself stores only the name ("k2.hlo") and the
    // reader joins it to the file's folder.
    static mat_osadnik golden_tank(const std::string& folder) {
        mat_osadnik t;
        common(t.main, t.adds, "osadnik", "Osadnik gnilny 3 m3", "Osadnik dwukomorowy", 0x000080FF);
        t.volume = 3000;
        t.length = 2000;
        t.width = 1200;
        t.height = 1800;
        t.height_inlet_bottom = 1400;
        t.height_outlet_bottom = 1350;
        t.inlet_diameter = 160;
        // Each cover is eight numbers. The third cover is zero except two fields, so all three are
        // written even where most values are zero.
        t.covers[0] = {600, 600, 300, 250, 200, 0, 0, 2};
        t.covers[1] = {600, 600, 1400, 250, 200, 0, 0, -1};
        t.covers[2] = {0, 0, 0, 0, 0, 200, 300, 0};
        // Two different sides, which the writer stores as "300/250". Equal sides collapse to a
        // single number, as the tank test shows.
        t.r_top = {300, 250};
        t.r_bottom = 100;
        t.file_next = path_join(folder, "komora2.hlo");
        t.distance_to_next = 700;
        t.base1_distance_from_left = 100;
        t.base1_width = 300;
        t.base1_height = 150;
        t.base2_distance_from_right = 100;
        t.base2_width = 300;
        t.basement_width = 1400;
        t.basement_length = 2200;
        t.basement_height = 200;
        t.thickness = 1000;
        t.partition1_left = 1300;
        t.partition1_height = 1500;
        // Minus one is stored as is, to check a negative value in a field next to positive ones.
        t.partition2_height = -1;
        return t;
    }

    // The four lists run in parallel, one entry per diameter. An entry of length or indexes may
    // hold several alternatives joined by '|': "1000|3000" gives the 110 pipe two lengths.
    static mat_rura_typosz golden_series() {
        mat_rura_typosz r;
        common(r.main, r.adds, "pipe", "PVC-U SN 8", "Rury kanalizacyjne wg EN 1401-1", clBlue);
        r.diameter = {"110", "160", "200"};
        r.thickness = {"3,2", "4,7", "5,9"};
        r.indexes = {"R110-1|R110-3", "R160-1|R160-3", "R200-3"};
        r.length = {"1000|3000", "1000|3000", "3000"};
        r.pipe_class = "S";
        r.sdr = "34";
        r.sn = "8";
        r.roughness = "0,01";
        r.medium = "s";
        return r;
    }

    // A kind with no record type of its own: its head and adds plus a list of variable values kept
    // as strings.
    struct variables_case {
        const char* file;
        const char* type;
        const char* name;
        const char* description;
        TColor colour;
        std::vector<std::string> values;
    };
    // The cases cover a value list with an empty entry (hydrant's second ""), a long list of
    // thirteen (rynna), none at all (grupa), and texts with Polish letters (trojnik). The _cp
    // literals come from the cp1250 header, so those bytes are in the code page the files use.
    static std::vector<variables_case> golden_variables() {
        return {
            {"hydrant.hlo", "hydrant podz.", "Hydrant podziemny DN 80", "Hydrant podziemny", clAqua, {"80", ""}},
            {"rynna.hlo",
             "rynna",
             "Rynna 125",
             "Rynna dachowa",
             clGray,
             {"1,2", "101,5;104,2", "8", "0,25", "1", "1", "35", "", "0,38", "0,6", "0,3", "90", "125"}},
            {"grupa.hlo", "grupa", "Zestaw zasuw", "Grupa armatury", clLime, {}},
            {"trojnik.hlo", "trójnik"_cp, "Trójnik 160/110"_cp, "Trójnik kołnierzowy"_cp, clMaroon, {"160", "101,25"}},
        };
    }
};

// Golden files are checked both ways: the writer must give their exact bytes, and the reader must
// give back the exact record, so a field lost in either direction fails.
TEST_F(ObjectFiles, EachRecordWritesItsGoldenFileAndReadsBackEqual) {
    // The tank's expected file_next is joined to the golden file's own folder, since that is the
    // folder the reader resolves the stored name against.
    const std::string tank_folder = std::string(HALVOREN_TEST_DATA) + "/objects/oczyszczalnie";
    {
        const std::string path = home.file("sump.hlo");
        write_object_sump(path, golden_sump());
        EXPECT_EQ(read_file(path), read_file(golden_path("studnia.hlo")));
        EXPECT_EQ(read_object_sump(golden_path("studnia.hlo")), golden_sump());
    }
    {
        const std::string path = home.file("tank.hlo");
        write_object_tank(path, golden_tank(tank_folder));
        EXPECT_EQ(read_file(path), read_file(golden_path("oczyszczalnie/osadnik.hlo")));
        EXPECT_EQ(read_object_tank(golden_path("oczyszczalnie/osadnik.hlo")), golden_tank(tank_folder));
    }
    {
        const std::string path = home.file("series.hlo");
        write_object_series(path, golden_series());
        EXPECT_EQ(read_file(path), read_file(golden_path("rury_pvc.hlo")));
        EXPECT_EQ(read_object_series(golden_path("rury_pvc.hlo")), golden_series());
    }
    // For these kinds there is no single record to compare. head and adds are checked through
    // read_object_common and the value list through read_object_variables, each message naming the
    // file.
    for (const variables_case& c : golden_variables()) {
        mat_main head;
        mat_adds adds;
        common(head, adds, c.type, c.name, c.description, c.colour);
        const std::string path = home.file(c.file);
        write_object_variables(path, head, adds, c.values);
        EXPECT_EQ(read_file(path), read_file(golden_path(c.file))) << c.file;
        const object_common read = read_object_common(golden_path(c.file));
        EXPECT_EQ(read.main, head) << c.file;
        EXPECT_EQ(read.adds, adds) << c.file;
        EXPECT_EQ(read_object_variables(golden_path(c.file)), c.values) << c.file;
    }
}

// Reading a golden file and writing it again must reproduce its bytes, so nothing the reader
// normalises (decimal mark, list marks, colour form) drifts on a save.
TEST_F(ObjectFiles, AWriteReadWriteRoundTripGivesTheSameBytes) {
    const auto again = [&](const std::string& first, auto read, auto write) {
        const std::string second = home.file("second.hlo");
        // The writer keeps keys already in a file, as the next test shows, so a second.hlo left by
        // the previous kind would carry its keys into this one. Each round starts from no file.
        DeleteFile(second);
        write(second, read(first));
        EXPECT_EQ(read_file(second), read_file(first)) << first;
    };
    again(golden_path("studnia.hlo"), read_object_sump, write_object_sump);
    again(golden_path("oczyszczalnie/osadnik.hlo"), read_object_tank, write_object_tank);
    again(golden_path("rury_pvc.hlo"), read_object_series, write_object_series);
    for (const variables_case& c : golden_variables()) {
        const std::string second = home.file("second.hlo");
        DeleteFile(second);
        const object_common head = read_object_common(golden_path(c.file));
        write_object_variables(second, head.main, head.adds, read_object_variables(golden_path(c.file)));
        EXPECT_EQ(read_file(second), read_file(golden_path(c.file))) << c.file;
    }
}

// The writer updates keys inside an existing file rather than replacing it. hide=1 and custom=x,
// which it does not write, survive, while diameter is overwritten from 800 to 1000.
TEST_F(ObjectFiles, SavingOverALibraryFileKeepsTheKeysTheWriterDoesNotWrite) {
    const std::string path = object_file("s.hlo", "type=sump\r\nhide=1\r\ncustom=x\r\ndiameter=800\r\n");
    mat_studzienka s = golden_sump();
    s.adds.hide = false;  // never written
    write_object_sump(path, s);
    const std::string text = read_file(path);
    EXPECT_NE(text.find("hide=1\r\n"), std::string::npos);
    EXPECT_NE(text.find("custom=x\r\n"), std::string::npos);
    EXPECT_NE(text.find("diameter=1000\r\n"), std::string::npos);
    // Because hide is never written, the file's 1 wins over the record's false on the next read.
    EXPECT_TRUE(read_object_sump(path).adds.hide);
}

// Sump readers fall back per key. A missing diameter gives 200. A missing bottom_thickness takes
// thickness (150 in the first case), or 0 when neither is present. kind is the first letter of its
// value ("rozdzielcza" gives 'r'), or '0' when empty or absent. fittings_count counts the
// ';'-ended entries. "0x3E8" is read as hexadecimal 1000, and connections never come from a file.
TEST_F(ObjectFiles, SumpKeysTakeTheirDefaultsAndKindLetter) {
    struct Case {
        const char* lines;
        uint16_t diameter;
        uint16_t bottom_thickness;
        char kind;
        uint8_t fittings;
    };
    const Case cases[] = {
        {"thickness=150\r\n", 200, 150, '0', 0},
        {"thickness=150\r\nbottom_thickness=90\r\nkind=\r\n", 200, 90, '0', 0},
        {"diameter=1200\r\nkind=rozdzielcza\r\nfittings=r;zas;z;\r\n", 1200, 0, 'r', 3},
        {"diameter=0x3E8\r\nfittings=xx;\r\n", 1000, 0, '0', 1},
    };
    for (const Case& c : cases) {
        const mat_studzienka s = read_object_sump(object_file("s.hlo", std::string("type=sump\r\n") + c.lines));
        EXPECT_EQ(s.diameter, c.diameter) << c.lines;
        EXPECT_EQ(s.bottom_thickness, c.bottom_thickness) << c.lines;
        EXPECT_EQ(s.kind, c.kind) << c.lines;
        EXPECT_EQ(s.fittings_count, c.fittings) << c.lines;
        EXPECT_TRUE(s.connections.empty());
    }
}

// The same text goes into four fields of different widths. "70000" saturates to 65535, 127 and
// 32767 but fits the 32-bit ordinate. "-5" clamps to 0 only in the unsigned diameter. 23 digits
// saturate even in 32 bits. "abc" and "" fall back to the defaults (200 for diameter, 0
// elsewhere), and "0x10" reads as 16 everywhere.
TEST_F(ObjectFiles, NumbersOutsideAFieldAreClampedAndBadOnesTakeTheDefault) {
    struct Case {
        const char* value;
        int diameter;        // 16 bits unsigned, default 200
        int max_extensions;  // 8 bits signed
        int drop_corr_y;     // 16 bits signed
        int32_t ordinate;    // 32 bits signed
    };
    const Case cases[] = {
        {"70000", 65535, 127, 32767, 70000},
        {"-5", 0, -5, -5, -5},
        {"-70000", 0, -128, -32768, -70000},
        {"99999999999999999999999", 65535, 127, 32767, INT32_MAX},
        {"-99999999999999999999999", 0, -128, -32768, INT32_MIN},
        {"abc", 200, 0, 0, 0},
        {"0x10", 16, 16, 16, 16},
        {"", 200, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string v = c.value;
        const mat_studzienka s =
            read_object_sump(object_file("s.hlo", "diameter=" + v + "\r\nmax_extension_count=" + v +
                                                      "\r\ndrop_corr_y=" + v + "\r\nheight_ordinate=" + v + "\r\n"));
        EXPECT_EQ(s.diameter, c.diameter) << v;
        EXPECT_EQ(s.max_extension_count, c.max_extensions) << v;
        EXPECT_EQ(s.drop_corr_y, c.drop_corr_y) << v;
        EXPECT_EQ(s.height_ordinate, c.ordinate) << v;
    }
}

// A colour may be a name (clRed), a hexadecimal value after '$', or a decimal number. Anything
// else, including an empty value, reads as white, and cad_color follows. Unlike a bad r_top, this
// raises no message box.
TEST_F(ObjectFiles, AColourThatDoesNotConvertReadsAsWhite) {
    struct Case {
        const char* value;
        TColor colour;
    };
    for (const Case c : {Case{"clRed", clRed}, Case{"$000080FF", 0x000080FF}, Case{"purpleish", clWhite},
                         Case{"", clWhite}, Case{"255", 255}}) {
        const object_common o = read_object_common(object_file("c.hlo", std::string("color=") + c.value + "\r\n"));
        EXPECT_EQ(o.adds.color, c.colour) << c.value;
        EXPECT_EQ(o.adds.cad_color, tcolor2cadcolor(c.colour)) << c.value;
    }
    EXPECT_TRUE(ui().boxes.empty());
}

// r_top holds one or two sides. One number sets both, two equal numbers are written back as one,
// and "12,6" is rounded to 13. file_next is resolved against the file's folder "sub" but written
// back as the bare name, and a missing distance_to_next gives 500.
TEST_F(ObjectFiles, TankTopRadiusHasOneOrTwoSidesAndTheNextChamberLiesBeside) {
    struct Case {
        const char* r_top;
        int32_t s1;
        int32_t s2;
        const char* written;
    };
    const Case cases[] = {{"300", 300, 300, "300"},
                          {"300/250", 300, 250, "300/250"},
                          {"300/300", 300, 300, "300"},
                          {"12,6", 13, 13, "13"}};
    // object_file writes into sub/, so that folder must exist first.
    ForceDirectories(home.file("sub"));
    for (const Case& c : cases) {
        const std::string path =
            object_file("sub/t.hlo", std::string("type=osadnik\r\nr_top=") + c.r_top + "\r\nfile_next=k2.hlo\r\n");
        const mat_osadnik t = read_object_tank(path);
        EXPECT_EQ(t.r_top[0], c.s1) << c.r_top;
        EXPECT_EQ(t.r_top[1], c.s2) << c.r_top;
        EXPECT_EQ(t.file_next, path_join(home.file("sub"), "k2.hlo"));
        EXPECT_EQ(t.distance_to_next, 500);
        const std::string out = home.file("out.hlo");
        DeleteFile(out);
        write_object_tank(out, t);
        EXPECT_EQ(ini_read(out, "object", "r_top", "?"), c.written) << c.r_top;
        EXPECT_EQ(ini_read(out, "object", "file_next", "?"), "k2.hlo");
    }
    EXPECT_TRUE(ui().boxes.empty());
}

// An r_top that is no number sets both sides to 0 and shows exactly one message quoting the value.
// The read goes on, so length still comes back as 1000.
TEST_F(ObjectFiles, ATopRadiusThatIsNoNumberIsReportedAndGivesZero) {
    const mat_osadnik t = read_object_tank(object_file("t.hlo", "r_top=abc\r\nlength=1000\r\n"));
    EXPECT_EQ(t.r_top[0], 0);
    EXPECT_EQ(t.r_top[1], 0);
    EXPECT_EQ(t.length, 1000);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_NE(ui().boxes[0].text.find("abc"), std::string::npos);
}

TEST_F(ObjectFiles, SeriesListsEndEachEntryAndReadALastEntryWithoutTheMark) {
    // The literals are split after each \xA4 because a hex escape would swallow the following
    // digits: "\xA4160" would be one escape, not the mark followed by "160".
    const mat_rura_typosz r = read_object_series(object_file("r.hlo",
                                                             "diameter=110\xA4"
                                                             "160\r\nthickness=3.2\xA4"
                                                             "4,7\xA4\r\n"));
    // The last entry "160" has no closing mark and is still read. The dot in "3.2" comes back as
    // the comma separator, and the absent length key gives an empty list.
    EXPECT_EQ(r.diameter, (std::vector<std::string>{"110", "160"}));
    EXPECT_EQ(r.thickness, (std::vector<std::string>{"3,2", "4,7"}));
    EXPECT_TRUE(r.length.empty());
    const std::string out = home.file("out.hlo");
    // The writer ends every entry with the mark, the last one included.
    write_object_series(out, r);
    EXPECT_EQ(ini_read(out, "object", "diameter", "?"),
              "110\xA4"
              "160\xA4");

    // A list longer than one ini value is read whole.
    std::string many;
    // 600 entries of three digits plus the mark make 2400 bytes in one key.
    for (int i = 0; i < 600; ++i) many += IntToStr(100 + i) + "\xA4";
    EXPECT_EQ(read_object_series(object_file("long.hlo", "diameter=" + many + "\r\n")).diameter.size(), 600u);
}

// A type's letters fix how many values it has and how a missing key reads. For pion ("fffbbbb")
// the three f positions give "110", "", "" and the four b positions give 1, 0, 0, 0, so a missing
// b reads "0" and a missing f reads "". "Hydrant Nadz." matches its kind despite the capitals,
// "80.5" reads as "80,5", and types without letters give an empty list.
TEST_F(ObjectFiles, VariablesReadByTheirLetters) {
    struct Case {
        const char* lines;
        const char* text;
    };
    const Case cases[] = {
        {"type=Hydrant Nadz.\r\ndiameter=80\r\non_branch=1\r\n", "80|1|"},
        {"type=hydrant podz.\r\ndiameter=80\r\non_branch=\r\n", "80||"},
        {"type=hydrant podz.\r\ndiameter=80.5\r\n", "80,5|0|"},
        {"type=grupa\r\n", ""},
        {"type=szafka\r\n", ""},
        {"type=pion\r\ndiameter=110\r\nroof=1\r\n", "110|||1|0|0|0|"},
        {"type=nawiertka\r\n", "||0||"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(join_object_variables(read_object_variables(object_file("v.hlo", c.lines))), c.text) << c.lines;
    EXPECT_EQ(object_variable_letters("budynek"), "fsfffbfbffff");
    EXPECT_EQ(object_variable_letters("rynna"), "fsfffbfbfffff");
    EXPECT_EQ(object_variable_letters("wejscie do budynku"), "fsfffbfbffffff");
    EXPECT_EQ(object_variable_letters("rów"_cp), "fffff");
    EXPECT_EQ(object_variable_letters("pion"), "fffbbbb");
    // The caption of budynek's eighth variable, with its inner quotes kept.
    EXPECT_EQ(std::string(object_variables("budynek")[7].caption), "Zagłębienie spodu ławy licz do \"0\""_cp);
    // split drops nothing and adds nothing: two fields with no trailing '|' give two values.
    EXPECT_EQ(split_object_variables("80|1"), (std::vector<std::string>{"80", "1"}));
}

// A missing file gives each reader's defaults, and reading it does not create it.
TEST_F(ObjectFiles, AMissingFileReadsAsDefaults) {
    const std::string path = home.file("none.hlo");
    EXPECT_EQ(read_object_sump(path), defaults<mat_studzienka>());
    EXPECT_EQ(read_object_tank(path), defaults<mat_osadnik>());
    EXPECT_EQ(read_object_series(path), defaults<mat_rura_typosz>());
    EXPECT_TRUE(read_object_variables(path).empty());
    EXPECT_FALSE(FileExists(path));
}

// The target's parent is a plain file, so no folder can hold s.hlo. The writer raises
// EIniFileException, leaves that file as "x", and leaves no cached values behind, so the next read
// still gives defaults.
TEST_F(ObjectFiles, AFileThatCannotBeWrittenRaisesAndStaysAsItWas) {
    write_file(home.file("plain"), "x");
    const std::string path = home.file("plain/s.hlo");
    EXPECT_THROW(write_object_sump(path, golden_sump()), EIniFileException);
    EXPECT_EQ(read_file(home.file("plain")), "x");
    // Nothing of the failed write is left for a later read.
    EXPECT_EQ(read_object_sump(path), defaults<mat_studzienka>());
}

// A name in single quotes, a description with leading and trailing spaces, and fittings in double
// quotes must all come back unchanged through write and read.
TEST_F(ObjectFiles, TextsThatTheReaderWouldTrimOrUnquoteSurviveARoundTrip) {
    mat_studzienka s;
    s.main.name = "'Studnia'";
    s.adds.description = "  wcięta "_cp;
    s.fittings = "\"r;\"";
    const std::string path = home.file("q.hlo");
    write_object_sump(path, s);
    const mat_studzienka back = read_object_sump(path);
    EXPECT_EQ(back.main.name, s.main.name);
    EXPECT_EQ(back.adds.description, s.adds.description);
    EXPECT_EQ(back.fittings, s.fittings);
}

// The editor's readers fill the project's working copies and bind the
// object to the current node; the pure readers leave the state alone.
TEST_F(ObjectFiles, TheEditorsReadersFillTheWorkingCopies) {
    // read_object_sump leaves the project's main_copy alone. czytaj_dane_studzienka fills the
    // given record from the file but keeps its connections, which no file supplies, and also sets
    // main_copy and adds_copy.
    const std::string path = golden_path("studnia.hlo");
    mat_studzienka before;
    before.connections = "1|3\x1E";
    model().project.main_copy.name = "untouched";
    (void)read_object_sump(path);
    EXPECT_EQ(model().project.main_copy.name, "untouched");

    tObjectProp->czytaj_dane_studzienka(path, before);
    EXPECT_EQ(before.diameter, 1000);
    EXPECT_EQ(before.connections, "1|3\x1E");
    EXPECT_EQ(model().project.main_copy.name, "Studnia betonowa DN 1000");
    EXPECT_EQ(model().project.adds_copy.type, "sump");

    std::string vars;
    // The variables reader hands back the joined text, with '|' after each value, rather than a
    // list.
    tObjectProp->czytaj_dane_vars(golden_path("trojnik.hlo"), vars);
    EXPECT_EQ(vars, "160|101,25|");
    EXPECT_EQ(model().project.adds_copy.type, "trójnik"_cp);

    mat_rura_typosz series;
    tObjectProp->czytaj_dane_typosz(golden_path("rury_pvc.hlo"), series);
    EXPECT_EQ(series.diameter, golden_series().diameter);
    EXPECT_EQ(model().project.main_copy.name, "PVC-U SN 8");
}

// SaveObject picks the writer by the kind held as the hint of l_ObjectKind. For "sump" it writes
// sump_copy, which must give studnia.hlo byte for byte.
TEST_F(ObjectFiles, SaveObjectWritesTheEditorsKindFromTheWorkingCopies) {
    projekt& p = model().project;
    const mat_studzienka sump = golden_sump();
    p.sump_copy = sump;
    p.main_copy = sump.main;
    p.adds_copy = sump.adds;
    tObjectProp->l_ObjectKind->SetHint("sump");
    const std::string path = home.file("saved.hlo");
    tObjectProp->SaveObject(path);
    EXPECT_EQ(read_file(path), read_file(golden_path("studnia.hlo")));

    const variables_case hydrant = golden_variables()[0];
    // For a variables kind, the head comes from main_copy and adds_copy and the values from
    // variable_values, so all three are set before saving.
    common(p.main_copy, p.adds_copy, hydrant.type, hydrant.name, hydrant.description, hydrant.colour);
    tObjectProp->l_ObjectKind->SetHint(hydrant.type);
    tObjectProp->variable_values = hydrant.values;
    const std::string hpath = home.file("hydrant.hlo");
    tObjectProp->SaveObject(hpath);
    EXPECT_EQ(read_file(hpath), read_file(golden_path("hydrant.hlo")));
}

}  // namespace
