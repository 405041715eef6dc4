// The pure parts of the text import: bytes into lines, fields, the guesses
// of the header, the separators and the roles, rows, and the value rules.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "interchange/text_import.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/toolkit_fixture.h"

namespace {

using strings = std::vector<std::string>;

class TextImport : public ToolkitTest {
protected:
    TextImport() {
        decimal_separator = '.';
        euro_rounding = false;
    }
};

TEST_F(TextImport, FieldsSplitAsASpreadsheetWritesThem) {
    const text_separators blank_tab{true, true, false, false, {}};
    const text_separators semicolon{false, false, false, true, {}};
    const text_separators comma{false, false, true, false, {}};
    const text_separators tab{false, true, false, false, {}};
    const text_separators blank_semicolon{true, false, false, true, {}};
    const struct {
        const char* line;
        text_separators separators;
        strings fields;
    } cases[] = {
        // A run of blanks is one separator; TABs enclose an empty field.
        {"1  2\t\t3", blank_tab, {"1", "2", "", "3"}},
        {"  1 2  ", blank_tab, {"1", "2"}},
        {"   ", blank_tab, {}},
        {"S1;12,5;;3", semicolon, {"S1", "12,5", "", "3"}},
        {";S1;", semicolon, {"", "S1", ""}},
        // Blanks next to a separator belong to no field.
        {"a ; ;b", blank_semicolon, {"a", "", "b"}},
        {" studnia rewizyjna ;x", semicolon, {"studnia rewizyjna", "x"}},
        // Quotes as a spreadsheet writes them.
        {"\"S1\";102,40;\"a;b\"", semicolon, {"S1", "102,40", "a;b"}},
        {"S1,\"102,4\",\"101,9\"", comma, {"S1", "102,4", "101,9"}},
        {"\"say \"\"hi\"\"\",\"\",\" x \"", comma, {"say \"hi\"", "", " x "}},
        {"\"a b\" c", blank_tab, {"a b", "c"}},
        {"DN5\";x", semicolon, {"DN5\"", "x"}},
        {"\"open;end", semicolon, {"open;end"}},
        // The export of the node table: a TAB after every cell.
        {"S1\t\t101,25\t", tab, {"S1", "", "101,25", ""}},
        {"Teren istn.\tm n.p.m.", tab, {"Teren istn.", "m n.p.m."}},
        {"a::b:c", text_separators{false, false, false, false, "::"}, {"a", "b:c"}},
        {"S1;12,5;3", text_separators{false, false, true, true, {}}, {"S1", "12", "5", "3"}},
    };
    for (const auto& c : cases) EXPECT_EQ(import_fields(c.line, c.separators), c.fields) << c.line;
}

TEST_F(TextImport, TheSeparatorsAreGuessedFromTheDataLines) {
    const struct {
        strings lines;
        std::size_t header;
        bool blank, tab, comma, semicolon;
    } cases[] = {
        {{"Węzeł\tTeren istn.\t"_cp, "S1\t\t101,25\t", "S2\t99\t100\t"}, 1, false, true, false, false},
        {{"Nazwa;Rzędna"_cp, "\"S1\";102,40", "\"S 2\";"}, 1, false, false, false, true},
        {{"Nazwa,X", "S1,\"102,4\"", "S 2,\"99,1\""}, 1, false, false, true, false},
        {{"S1,102.4", "S2,99.1"}, 0, false, false, true, false},
        // The CSV the export writes with a decimal point: blanks only
        // within a comment, which part the lines 2, 1 and 1 times.
        {{"Węzeł,Teren,Uwagi"_cp, "S1,102.40,studnia rewizyjna", "S2,102.10,", "S3,101.80,"},
         1,
         false,
         false,
         true,
         false},
        // One row a spreadsheet wrote without its empty last cells, down to
        // one field: the quoting decides as for the other file.
        {{"Nazwa,X,Y", "\"S1\",\"102,4\",5", "\"S2\",\"99,1\",6", "\"S3\""}, 1, false, false, true, false},
        {{"Nazwa;X;Y", "S1;102,4;5", "S2;99,1;6", "S3"}, 1, false, false, false, true},
        // Decimal commas between blanks, and a file no separator fits alone.
        {{"S1 102,4 5", "S2 99,1 6"}, 0, true, true, false, true},
        {{"Nr X Y", "1 2 3", "S1;12,5"}, 1, true, true, false, true},
        {{"1 2 3"}, 0, true, true, false, true},
        {{}, 0, true, true, false, true},
    };
    for (const auto& c : cases) {
        const text_separators s = guess_separators(c.lines, c.header);
        EXPECT_EQ(std::vector<bool>({s.blank, s.tab, s.comma, s.semicolon}),
                  std::vector<bool>({c.blank, c.tab, c.comma, c.semicolon}))
            << (c.lines.empty() ? std::string() : c.lines.back());
        EXPECT_TRUE(s.other.empty());
    }
}

// The titles are those of the program's column model.
class TextImportRoles : public ProgramTest {};

TEST_F(TextImportRoles, ColumnsKeepTheirRolesOnlyUnderTheSameHeadings) {
    const text_separators semicolon{false, false, false, true, {}};
    const strings lines = {"Węzeł;X;Nr;Opis"_cp, "-;m;;", "S1;5;1;a"};
    EXPECT_EQ(import_headings(lines, 2, semicolon, 5), (strings{"Węzeł\n-"_cp, "X\nm", "Nr\n", "Opis\n", "\n"}));
    EXPECT_EQ(import_headings(lines, 0, semicolon, 2), (strings{"", ""}));

    const auto& t = model().column_titles;
    const auto title = [&t](column_kind k) { return t[static_cast<std::size_t>(index_of(k))]; };
    EXPECT_EQ(heading_kind("  " + AnsiUpperCase(title(column_kind::ter)) + " \nm n.p.m."), column_kind::ter);
    EXPECT_EQ(heading_kind("-\n" + title(column_kind::dno)), column_kind::dno);
    EXPECT_EQ(heading_kind("wsplx"), column_kind::wsplx);
    // Kinds the list does not offer, and headings that name nothing.
    EXPECT_EQ(heading_kind(title(column_kind::sflow)), std::nullopt);
    EXPECT_EQ(heading_kind(title(column_kind::obiekt)), std::nullopt);
    EXPECT_EQ(heading_kind("X"), std::nullopt);
    EXPECT_EQ(heading_kind(""), std::nullopt);

    using roles = std::vector<std::optional<column_kind>>;
    const roles last = {column_kind::wez, column_kind::ter, std::nullopt, column_kind::kom};
    const strings last_headings = {"Nr", "Wys", "Y", ""};
    const struct {
        strings headings;
        roles expected;
    } cases[] = {
        // The same headings keep the roles; an empty one keeps nothing.
        {{"Nr", "Wys", "Y", ""}, {column_kind::wez, column_kind::ter, std::nullopt, std::nullopt}},
        // A heading that changed is guessed afresh: the X column is no terrain.
        {{"Nr", "X", "Y", ""}, {column_kind::wez, std::nullopt, std::nullopt, std::nullopt}},
        // A file without headings keeps nothing.
        {{"", "", "", ""}, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        // Titles give their kinds, each once, a kept role first.
        {{title(column_kind::ter), "Wys", title(column_kind::ter), title(column_kind::mat), "Nr"},
         {std::nullopt, column_kind::ter, std::nullopt, column_kind::mat, std::nullopt}},
    };
    for (const auto& c : cases) EXPECT_EQ(guess_import_roles(c.headings, last_headings, last), c.expected);
}

TEST_F(TextImport, TheHeaderGuessFindsTheFirstDataLine) {
    EXPECT_EQ(guess_header_lines({"Nr;X;Y;Rzedna", "-;m;m;m npm", "S1;5432.10;6789.25;101.5", "Opis"}), 2u);
    EXPECT_EQ(guess_header_lines({"1 2 3"}), 0u);
    EXPECT_EQ(guess_header_lines({"abc", "a1"}), 2u);
    EXPECT_EQ(guess_header_lines({}), 0u);
}

TEST_F(TextImport, RowsKeepTheFirstLinesFieldCount) {
    const strings lines = {"Nr X Y", "1 2 3", "4 5 6", "7 8", "9 10 11 12", "13 14 15"};
    const import_rows read = read_import_rows(lines, 1, text_separators{});
    EXPECT_EQ(read.rows, (std::vector<strings>{{"1", "2", "3"}, {"4", "5", "6"}, {"13", "14", "15"}}));
    EXPECT_EQ(read.left_out, 2u);
    EXPECT_TRUE(read_import_rows(lines, 6, text_separators{}).rows.empty());
    EXPECT_TRUE(read_import_rows(lines, 60, text_separators{}).rows.empty());
}

TEST_F(TextImport, FilesInUtf8AreConvertedAndOthersRefused) {
    strings lines;
    const struct {
        std::string bytes;
        text_file_problem::kind what;
        int64_t line;
        strings expected;
    } cases[] = {
        {"\xEF\xBB\xBFNazwa;Rz\xC4\x99"
         "dna\r\n\r\nS\xC5\x81"
         "1;1\r\n",
         text_file_problem::kind::none,
         -1,
         {"Nazwa;Rzędna"_cp, "SŁ1;1"_cp}},
        {"Zak\xC5\x82"
         "ad\n1\n",
         text_file_problem::kind::none,
         -1,
         {"Zakład"_cp, "1"}},
        {"Zak\xB3"
         "ad\n1",
         text_file_problem::kind::none,
         -1,
         {"Zakład"_cp, "1"}},  // Windows-1250
        {"a\n\nb\n\xE2\x82\xAC\xE2\x9C\x93\n", text_file_problem::kind::unmappable, 4, {}},
        {std::string("\xFF\xFE"
                     "a\0;\0",
                     6),
         text_file_problem::kind::not_text,
         -1,
         {}},
    };
    for (const auto& c : cases) {
        const text_file_problem p = import_text_lines(c.bytes, lines);
        EXPECT_EQ(p.what, c.what);
        EXPECT_EQ(p.line, c.line);
        EXPECT_EQ(lines, c.expected);
    }
}

TEST_F(TextImport, ValueRulesWriteTheirFields) {
    wezel w;
    const struct {
        column_kind role;
        std::string field;
    } writes[] = {
        {column_kind::ter, "101,5/101.25"},
        {column_kind::terp, "102"},
        {column_kind::lin, "1"},
        {column_kind::lin2, "2"},
        {column_kind::dno, "99.5"},
        {column_kind::zag, "1.5"},
        {column_kind::fi, "0.2"},
        {column_kind::szer, "0.9"},
        {column_kind::dlug, "12/13"},
        {column_kind::odl, "40"},
        {column_kind::spad, "5"},
        {column_kind::kat, "90"},
        {column_kind::rad, "3"},
        {column_kind::flow, "2.5"},
        {column_kind::wsplx, "5432.1"},
        {column_kind::wsply, "6789.2"},
        {column_kind::scale, "7.6"},
        {column_kind::wez, "S1"},
        {column_kind::kom, "studnia"},
        {column_kind::mat, "PVC"},
        {column_kind::sflow, "9"},
    };
    for (const auto& c : writes) {
        ASSERT_TRUE(import_value_converts(c.role, c.field)) << c.field;
        write_import_value(w, c.role, c.field);
    }
    EXPECT_EQ(w.ter, (value_pair{101.5, 101.25}));
    EXPECT_EQ(w.ter_used, w.ter);
    EXPECT_EQ(w.terp_used, value_pair(102));
    EXPECT_EQ(w.lin_used, value_pair(1));
    EXPECT_EQ(w.lin2_used, value_pair(2));
    EXPECT_EQ(w.dno, value_pair(99.5));
    EXPECT_EQ(w.zag, value_pair(1.5));
    EXPECT_EQ(w.fi, value_pair(0.2));
    EXPECT_EQ(w.szer, value_pair(0.9));
    EXPECT_EQ(w.dlug, 12);
    EXPECT_EQ(w.odl, 40);
    EXPECT_EQ(w.spad, 5);
    EXPECT_EQ(w.kat, 90);
    EXPECT_EQ(w.rad, 3);
    EXPECT_EQ(w.flow, 2.5);
    EXPECT_EQ(w.sflow, 0);
    EXPECT_EQ(w.wsplx, 5432.1);
    EXPECT_EQ(w.wsply, 6789.2);
    EXPECT_EQ(w.scale, 8);
    EXPECT_EQ(w.wez, "S1");
    EXPECT_EQ(w.kom, "studnia");
    EXPECT_EQ(w.mat, "PVC");

    for (const char* bad : {"x", "1/x", "", "1e400", "12,5,3"})
        EXPECT_FALSE(import_value_converts(column_kind::ter, bad)) << bad;
    EXPECT_FALSE(import_value_converts(column_kind::scale, "3e9"));
    EXPECT_TRUE(import_value_converts(column_kind::kom, "x"));
}

TEST_F(TextImport, ValuesAreReadInTheUnitsAndLevelsTheTableShows) {
    // Pipe ordinates at the axis, depths to the top, slopes in per mille,
    // flows in dm3/s (3.6 m3/h each).
    const cell_display shown{1, 2, 1, 1 / 3.6};
    const struct {
        column_kind role;
        const char* field;
        double d1, d2;
        value_pair stored;
    } cases[] = {
        // 100.10 at the axis of DN 200: 100.10 - 200 / 2000 = 100.00; of DN 160 after it: 100.10 - 0.08 = 100.02.
        {column_kind::dno, "100.1", 200, 160, {100.0, 100.02}},
        // A depth of 1.5 to the top of DN 200 is 1.5 + 2 * 200 / 2000 = 1.7 to the bottom.
        {column_kind::zag, "1.5/1.4", 200, 200, {1.7, 1.6}},
        // 5 per mille is 0.5 %.
        {column_kind::spad, "5", 0, 0, {0.5, 0.5}},
        // 1 dm3/s is 3.6 m3/h.
        {column_kind::flow, "1", 0, 0, {3.6, 3.6}},
        // Terrain, diameter and coordinates have no level nor unit of their own.
        {column_kind::ter, "101.5", 200, 200, {101.5, 101.5}},
        {column_kind::fi, "200", 0, 0, {200, 200}},
    };
    for (const auto& c : cases) {
        wezel w;
        write_import_value(w, c.role, c.field, shown, c.d1, c.d2);
        const value_pair got = column_value_of(w, c.role);
        EXPECT_NEAR(got.s1, c.stored.s1, 1e-12) << c.field;
        EXPECT_NEAR(got.s2, c.stored.s2, 1e-12) << c.field;
    }
    // The reciprocal: 1:200 is 0.5 %.
    wezel w;
    write_import_value(w, column_kind::spad, "200", cell_display{0, 0, 2, 1});
    EXPECT_DOUBLE_EQ(w.spad, 0.5);
}

}  // namespace
