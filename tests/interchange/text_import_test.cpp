// The pure parts of the text import: bytes into lines, fields, the header
// guess, rows, and the value rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/text_import.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"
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

TEST_F(TextImport, FieldsSplitAtEveryTickedSeparator) {
    text_separators blank_tab;
    blank_tab.semicolon = false;
    EXPECT_EQ(import_fields("1  2\t\t3", blank_tab), (strings{"1", "2", "3"}));
    EXPECT_EQ(import_fields("  1 2  ", blank_tab), (strings{"1", "2"}));
    text_separators semicolon{false, false, false, true, {}};
    EXPECT_EQ(import_fields("S1;12,5;;3", semicolon), (strings{"S1", "12,5", "3"}));
    text_separators comma{false, false, true, true, {}};
    EXPECT_EQ(import_fields("S1;12,5;3", comma), (strings{"S1", "12", "5", "3"}));
    text_separators other{false, false, false, false, "::"};
    EXPECT_EQ(import_fields("a::b:c", other), (strings{"a", "b:c"}));
    EXPECT_EQ(rozbij_linie("a b;c", text_separators{}), "a\r\nb\r\nc");
    EXPECT_TRUE(import_fields(" ; ", text_separators{}).empty());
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

}  // namespace
