// The table component's rows and columns with their properties, sorting,
// text and HTML output, the clipboard and the fitted widths.
#include <gtest/gtest.h>

#include <pthread.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/cp1250.h"
#include "support/toolkit_fixture.h"
#include "widgets/aligrid.h"

namespace {

// Builds grids on the fixture's form; make sets the counts first and then the fixed counts.
class AlignGridRows : public ToolkitTest {
protected:
    TForm* form = make_form();
    // Initialized after form, which make needs, because members initialize in declaration order.
    TStringAlignGrid* grid = make(3, 4, 1, 1);

    TStringAlignGrid* make(int cols, int rows, int fixed_cols, int fixed_rows) {
        auto* g = new TStringAlignGrid(form);
        g->SetParent(form);
        g->SetColCount(cols);
        g->SetRowCount(rows);
        g->SetFixedCols(fixed_cols);
        g->SetFixedRows(fixed_rows);
        return g;
    }
    // Texts of one column from the first data row down, fixed rows skipped, so sort results
    // compare directly with a vector.
    static std::vector<std::string> column(const TStringAlignGrid* g, int col) {
        std::vector<std::string> out;
        for (int r = g->FixedRows(); r < g->RowCount(); ++r) out.push_back(g->Cells(col, r));
        return out;
    }
};

// Rows carry their colours, row records, hints and the current row when inserted or removed; fixed
// rows and the last data row cannot be removed.
TEST_F(AlignGridRows, RowsComeAndGoWithTheirPropertiesAndHints) {
    // Rows 0 and 1 are fixed, so data starts at row 2.
    TStringAlignGrid* g = make(3, 5, 1, 2);
    for (int r = 0; r < 5; ++r) g->SetCell(1, r, "r" + std::to_string(r));
    g->set_cell_colour(1, 2, clRed);
    g->set_row_alignment(3, alRight);
    g->set_cell_hint(2, 4, "hint of row 4");
    // Puts the current cell on row 3 so the test can follow it through insert and remove.
    g->FocusCell(1, 3, true);
    g->insert_row(0);  // inside the fixed rows: before the first data row
    EXPECT_EQ(g->RowCount(), 6);
    // The new empty row is row 2. r2 moves down to row 3 with its red cell, row 3's alignment
    // moves to row 4, and the hint goes from row 4 to 5.
    EXPECT_EQ(g->Cells(1, 2), "");
    EXPECT_EQ(g->Cells(1, 3), "r2");
    EXPECT_EQ(g->cell_colour(1, 3), clRed);
    EXPECT_EQ(g->cell_alignment(1, 4), alRight);
    EXPECT_EQ(g->cell_hint(2, 5), "hint of row 4");
    EXPECT_EQ(g->Row(), 4) << "the current row moves with its data";

    g->remove_row(3);  // the row that held r2
    EXPECT_EQ(g->RowCount(), 5);
    EXPECT_EQ(g->Cells(1, 3), "r3");
    // The red belonged to the removed row, so row 3 shows the grid Color; row 4's alignment and
    // row 5's hint moved up one, and the current row went from 4 to 3.
    EXPECT_EQ(g->cell_colour(1, 3), g->Color()) << "the removed row's colour went with it";
    EXPECT_EQ(g->cell_alignment(1, 3), alRight);
    EXPECT_EQ(g->cell_hint(2, 4), "hint of row 4");
    EXPECT_EQ(g->Row(), 3);
    g->remove_row(1);  // fixed: nothing
    EXPECT_EQ(g->RowCount(), 5);

    // One fixed row and one data row: removing the only data row is refused.
    TStringAlignGrid* one = make(2, 2, 0, 1);
    one->SetCell(0, 1, "only");
    one->remove_row(1);
    EXPECT_EQ(one->RowCount(), 2) << "a table keeps one data row";
    EXPECT_EQ(one->Cells(0, 1), "only");

    // Inserting at column 0 shifts columns 1 and 2 right by one: r3 goes to (2,3) and the hint of
    // (2,4) to (3,4).
    g->insert_col(0);
    EXPECT_EQ(g->ColCount(), 4);
    EXPECT_EQ(g->Cells(2, 3), "r3");
    EXPECT_EQ(g->cell_hint(3, 4), "hint of row 4");
}

// exchange_rows swaps text, objects, row colours and hints, and the current row moves with its
// data.
TEST_F(AlignGridRows, ExchangedRowsAndColumnsTakeEverythingAlong) {
    TStringAlignGrid* g = make(4, 4, 1, 1);
    g->SetCell(1, 1, "a");
    g->SetCell(1, 3, "c");
    g->SetObject(1, 1, 11);
    g->set_row_colour(1, clYellow);
    g->set_cell_hint(2, 3, "h3");
    // Current cell at (2,1): row 1 takes part in the row swap, column 2 is outside the later
    // column swap.
    g->FocusCell(2, 1, true);
    g->exchange_rows(1, 3);
    EXPECT_EQ(g->Cells(1, 1), "c");
    EXPECT_EQ(g->Cells(1, 3), "a");
    EXPECT_EQ(g->Objects(1, 3), 11);
    EXPECT_EQ(g->cell_colour(2, 3), clYellow);
    EXPECT_EQ(g->cell_hint(2, 1), "h3");
    EXPECT_EQ(g->Row(), 3);

    // Column widths and column colours go with the exchange; the current column 2 is not involved
    // and stays.
    g->SetColWidth(1, 30);
    g->set_col_colour(3, clAqua);
    g->exchange_cols(1, 3);
    EXPECT_EQ(g->ColWidths(3), 30);
    // a reached (1,3) through the row swap, so the column swap takes it to (3,3).
    EXPECT_EQ(g->Cells(3, 3), "a");
    EXPECT_EQ(g->col_colour(1), clAqua);
    EXPECT_EQ(g->Col(), 2);
}

// The default comparison works on raw bytes: upper case before lower case, digits as text, high
// bytes after ASCII. The other column and the hints travel with each row.
TEST_F(AlignGridRows, SortingComparesBytesAndMovesWholeRows) {
    struct Case {
        std::vector<std::string> texts;
        bool ascending;
        std::vector<std::string> want;
    } cases[] = {
        {{"b", "B", "a"}, true, {"B", "a", "b"}},
        {{"b", "B", "a"}, false, {"b", "a", "B"}},
        {{"9", "10", "100", "1"}, true, {"1", "10", "100", "9"}},
        {{"\xA5", "Z", "\x9C"}, true, {"Z", "\x9C", "\xA5"}},  // unsigned bytes
        {{"x", "x", "x", "x", "x"}, true, {"x", "x", "x", "x", "x"}},
    };
    for (const Case& c : cases) {
        // One fixed row and column plus one data row per text; the texts go to column 1 from row 1
        // down.
        TStringAlignGrid* g = make(3, static_cast<int>(c.texts.size()) + 1, 1, 1);
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            g->SetCell(1, static_cast<int>(i) + 1, c.texts[i]);
            // Column 2 and the hint hold values derived from column 1, so after the sort each row
            // can be checked for having moved whole.
            g->SetCell(2, static_cast<int>(i) + 1, c.texts[i] + "!");
            g->set_cell_hint(2, static_cast<int>(i) + 1, c.texts[i]);
        }
        g->sort_by_column(1, c.ascending);
        EXPECT_EQ(column(g, 1), c.want);
        for (int r = 1; r < g->RowCount(); ++r) {
            EXPECT_EQ(g->Cells(2, r), g->Cells(1, r) + "!");
            EXPECT_EQ(g->cell_hint(2, r), g->Cells(1, r));
        }
    }
    TStringAlignGrid* g = make(2, 4, 1, 1);
    for (int r = 1; r < 4; ++r) g->SetCell(1, r, std::to_string(10 - r));
    g->OnCompareCol = nullptr;
    g->sort_by_column(1, true);
    EXPECT_EQ(column(g, 1), (std::vector<std::string>{"9", "8", "7"})) << "no comparison, no sort";
    // The handler answers 2 when row a's number is smaller, 1 when equal and 0 when larger; with
    // it the rows 9, 8, 7 come out 7, 8, 9.
    g->OnCompareCol = [g](TObject*, int col, int a, int b) {
        const int x = std::stoi(g->Cells(col, a)), y = std::stoi(g->Cells(col, b));
        return x < y ? 2 : x == y ? 1 : 0;
    };
    g->sort_by_column(1, true);
    EXPECT_EQ(column(g, 1), (std::vector<std::string>{"7", "8", "9"}));
}

// The sort on a small stack: a table already in order is the quicksort's
// deepest case, and the sort may not go one level deeper per row.
void* sort_rows(void* arg) {
    // Runs on the thread created in the test below; the grid pointer is its only argument.
    static_cast<TStringAlignGrid*>(arg)->sort_by_column(1, true);
    return nullptr;
}

TEST_F(AlignGridRows, ATableAlreadyInOrderSortsOnASmallStack) {
    constexpr int rows = 3000;
    TStringAlignGrid* g = make(2, rows + 1, 1, 1);
    // Every value has six digits, 100001 to 103000, so byte order equals numeric order and the
    // rows start sorted.
    for (int r = 1; r <= rows; ++r) g->SetCell(1, r, std::to_string(100000 + r));
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // The sorting thread gets a stack of only 256 * 1024 bytes.
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    // ASSERT stops the test if the thread cannot start, so join is never reached with an unset
    // handle.
    ASSERT_EQ(pthread_create(&thread, &attr, sort_rows, g), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    // The first and last rows show the sort finished and kept the order.
    EXPECT_EQ(g->Cells(1, 1), "100001");
    EXPECT_EQ(g->Cells(1, rows), std::to_string(100000 + rows));
}

// write_text ends every cell, the last included, with the separator and every line with CR LF;
// read_text splits on the separator and on either CR LF or LF alone.
TEST_F(AlignGridRows, TextLinesEndEveryCellWithTheSeparator) {
    TStringAlignGrid* g = make(2, 2, 0, 0);
    g->SetCell(0, 0, "a");
    g->SetCell(1, 0, "b");
    g->SetCell(0, 1, "c");
    g->SetCell(1, 1, "d");
    // A right or bottom below the left or top leaves that side open; the cases below show the same
    // rule for read_text and paste.
    const TMemoryStream text = g->write_text('\t', TGridRect{0, 0, -1, -1});
    EXPECT_EQ(text.bytes(), "a\tb\t\r\nc\td\t\r\n");
    EXPECT_EQ(g->write_text(';', TGridRect{1, 1, 1, 1}).bytes(), "d;\r\n") << "an explicit area";

    TStringAlignGrid* copy = make(2, 2, 0, 0);
    copy->read_text(text, '\t', TGridRect{0, 0, -1, -1});
    EXPECT_EQ(copy->ColCount(), 2) << "a trailing separator adds no column";
    EXPECT_EQ(copy->Rows(1), (std::vector<std::string>{"c", "d"}));

    // Each case reads into a fresh table of a b / c d. An empty field writes an empty cell, an
    // empty line skips a row and leaves it alone, and an open side lets the table grow: case 2
    // adds a third row for w, case 4 fills only column 1 and adds row 2 for y.
    struct Case {
        const char* text;
        TGridRect area;
        int cols, rows;
        std::vector<std::string> row0, row1;
    } cases[] = {
        {"x\ty\tz", {0, 0, -1, -1}, 3, 2, {"x", "y", "z"}, {"c", "d", ""}},
        {"x\ty\tz\r\n\r\nw", {0, 0, -1, -1}, 3, 3, {"x", "y", "z"}, {"c", "d", ""}},
        {"x\ty\tz\nu\tv", {0, 0, 0, 0}, 2, 2, {"x", "b"}, {"c", "d"}},
        {"x\n\ny", {1, 0, 1, -1}, 2, 3, {"a", "x"}, {"c", "d"}},
        {"x\t\ty", {0, 1, -1, -1}, 3, 2, {"a", "b", ""}, {"x", "", "y"}},
    };
    // Case 3 closes the area at (0,0), so only x is written despite the extra fields and the
    // second line.
    for (const Case& c : cases) {
        TStringAlignGrid* t = make(2, 2, 0, 0);
        t->SetRow(0, {"a", "b"});
        t->SetRow(1, {"c", "d"});
        TMemoryStream in;
        in.write(c.text);
        t->read_text(in, '\t', c.area);
        EXPECT_EQ(t->ColCount(), c.cols) << c.text;
        EXPECT_EQ(t->RowCount(), c.rows) << c.text;
        EXPECT_EQ(t->Rows(0), c.row0) << c.text;
        EXPECT_EQ(t->Rows(1), c.row1) << c.text;
    }
    // Into a 1 x 1 table the open area creates rows as needed; the row created for the empty line
    // stays empty.
    const TGridRect all{0, 0, -1, -1};
    TStringAlignGrid* last = make(1, 1, 0, 0);
    TMemoryStream three;
    three.write("x\n\ny");
    last->read_text(three, '\t', all);
    EXPECT_EQ(last->Cols(0), (std::vector<std::string>{"x", "", "y"})) << "an empty line uses up a row";

    // Saving g with tabs puts exactly the bytes write_text produced into the file.
    g->save_to_text_file(temp.file("tabela.csv"));
    EXPECT_EQ(read_file(temp.file("tabela.csv")), "a\tb\t\r\nc\td\t\r\n");
}

// copy_to_clipboard takes the whole table; clipboard_cut and clipboard_paste work on the selection
// and leave read-only cells as they are.
TEST_F(AlignGridRows, TheClipboardCarriesTheSelectionAndLeavesReadOnlyCells) {
    TStringAlignGrid* g = make(3, 3, 0, 0);
    g->SetRow(0, {"Rzędna"_cp, "a", "b"});
    g->SetRow(1, {"c", "d", "e"});
    // No selection is set here, and all three rows are copied, the empty third one too.
    g->copy_to_clipboard();
    EXPECT_EQ(ui().clipboard, std::string("Rzędna\ta\tb\t\r\nc\td\te\t\r\n\t\t\t\r\n"_cp));

    // The selection covers columns 1 and 2 of rows 0 and 1; (2,0) inside it is made read-only.
    g->SetSelection(TGridRect{1, 0, 2, 1});
    g->set_cell_editable(2, 0, false);
    // The cut copies the whole selection, b included, but clears only editable cells.
    g->clipboard_cut();
    EXPECT_EQ(ui().clipboard, std::string("a\tb\t\r\nd\te\t\r\n"));
    EXPECT_EQ(g->Rows(0), (std::vector<std::string>{"Rzędna"_cp, "", "b"})) << "the read-only cell stays";
    EXPECT_EQ(g->Rows(1), (std::vector<std::string>{"c", "", ""}));

    // A 3 x 3 block; the paste writes only the selection's 2 x 2 part and again skips the
    // read-only (2,0), which keeps b.
    ui().clipboard = std::string("1\t2\t3\r\n4\t5\t6\r\n7\t8\t9\r\n");
    g->clipboard_paste();  // the selection limits it
    EXPECT_EQ(g->Rows(0), (std::vector<std::string>{"Rzędna"_cp, "1", "b"}));
    EXPECT_EQ(g->Rows(1), (std::vector<std::string>{"c", "4", "5"}));
    EXPECT_EQ(g->RowCount(), 3);
    g->paste_from_clipboard('\t', TGridRect{1, 1, 0, 0});  // open right and bottom: the table grows
    // Starting at (1,1), three lines of three fields fill columns 1 to 3 of rows 1 to 3, so one
    // column and one row are added.
    EXPECT_EQ(g->ColCount(), 4);
    EXPECT_EQ(g->RowCount(), 4);
    EXPECT_EQ(g->Rows(3), (std::vector<std::string>{"", "7", "8", "9"}));

    ui().clipboard = std::nullopt;  // text Windows-1250 cannot hold
    g->paste_from_clipboard('\t', TGridRect{0, 0, -1, -1});
    // The unusable clipboard costs one beep and changes no cell.
    EXPECT_EQ(ui().beeps, 1);
    EXPECT_EQ(g->Cells(0, 0), "Rzędna"_cp);
}

// save_to_html writes fixed cells as th and others as td. A cell with text gets its font's colour
// and size in a style, a CR LF, then its text escaped and converted to ISO-8859-2; an empty cell
// gets no style.
TEST_F(AlignGridRows, HtmlIsWrittenByteForByte) {
    TStringAlignGrid* g = make(3, 3, 1, 1);
    g->SetColor(clCream);
    g->SetRow(0, {"", "Nazwa", "Opis"});
    g->SetRow(1, {"1", "Żółć"_cp, "PE & PVC <110"});
    g->SetRow(2, {"", "", "‰ „x” ± Źó \"q\""_cp});
    g->set_cell_alignment(1, 1, alCenter);
    // Column 2's alignment is a normal-cell record, so header Opis stays left while both data
    // cells go right.
    g->set_col_alignment(2, alRight);
    g->cell_font(1, 1).Color = clRed;
    g->cell_font(2, 1).Style = fsBold;
    TFont& all = g->cell_font(2, 2);
    // All four styles open in the order b, i, strike, u and close in reverse; this Size of 12 is
    // written as 14pt, against 10pt for the default font.
    all.Style = fsBold | fsItalic | fsUnderline | fsStrikeOut;
    all.SetSize(12);
    // The style every cell with text and the default font gets, ending in the CR LF before the
    // text.
    const std::string head = " style=\"color:#000000; font-size:10pt;\">\r\n";
    const std::string want =
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\">\r\n"
        "<table width=\"100%\" border=1 style=\"border: solid 1 #000000; border-collapse: collapse\" bgcolor=#FFFBF0>\r\n"
        " <tr>\r\n"
        "  <th align=left bgcolor=#F0F0F0>  </th>"
        "  <th align=left bgcolor=#F0F0F0" +
        head +
        "Nazwa  </th>"
        "  <th align=left bgcolor=#F0F0F0" +
        head +
        "Opis  </th>"
        " </tr>\r\n"
        " <tr>\r\n"
        "  <th align=left bgcolor=#F0F0F0" +
        head +
        "1  </th>"
        "  <td align=center bgcolor=#FFFFFF style=\"color:#FF0000; font-size:10pt;\">\r\n\xAF\xF3\xB3\xE6  </td>"
        "  <td align=right bgcolor=#FFFFFF" +
        head +
        "<b>PE &amp; PVC &lt;110</b>  </td>"
        " </tr>\r\n"
        " <tr>\r\n"
        "  <th align=left bgcolor=#F0F0F0>  </th>"
        "  <td align=left bgcolor=#FFFFFF>  </td>"
        "  <td align=right bgcolor=#FFFFFF style=\"color:#000000; font-size:14pt;\">\r\n"
        "<b><i><strike><u>&#8240; &#8222;x&#8221; &#177; \xAC\xF3 &quot;q&quot;</u></strike></i></b>  </td>"
        " </tr>\r\n"
        "</table>\r\n";
    EXPECT_EQ(g->save_to_html().bytes(), want);

    // Only the last fixed column keeps its colours below the header; with
    // no fixed column every data cell is white.
    TStringAlignGrid* h = make(3, 2, 0, 1);
    // A colour on column 0, a data column here, appears nowhere in the output.
    h->set_col_colour(0, clRed);
    h->HTMLBorder = 2;
    h->HTMLCaption = "Tabela <1>";
    const std::string html = h->save_to_html().bytes();
    // The border and the escaped caption are written into the table tag after its background.
    EXPECT_NE(html.find("bgcolor=#FFFFFF border=2 caption=\"Tabela &lt;1&gt;\">\r\n"), std::string::npos) << html;
    EXPECT_EQ(html.find("bgcolor=#FF0000"), std::string::npos);
    // g's fixed-column brush on column 0 is written on that column's cells; once the grid Color is
    // white, data cells lose their bgcolor.
    g->fixed_col_brush(0).Color = clLime;
    g->SetColor(clWhite);
    const std::string kept = g->save_to_html().bytes();
    EXPECT_NE(kept.find("  <th align=left bgcolor=#00FF00>  </th>  <td align=left>  </td>"), std::string::npos)
        << "column 0 keeps its colour; white is the grid's colour and is not written";
}

TEST_F(AlignGridRows, CodePageConversionForHtml) {
    // The letters ISO-8859-2 moved, the ones it shares, and the ones it lacks.
    EXPECT_EQ(cp1250_to_iso8859_2("ĄŚŹąśź"_cp), "\xA1\xA6\xAC\xB1\xB6\xBC");
    EXPECT_EQ(cp1250_to_iso8859_2("ŁłŻżĆćĘęŃńÓó°"_cp), "\xA3\xB3\xAF\xBF\xC6\xE6\xCA\xEA\xD1\xF1\xD3\xF3\xB0");
    EXPECT_EQ(cp1250_to_iso8859_2("©±«»–"_cp), "&#169;&#177;&#171;&#187;&#8211;");
    // Only the code page changes here; & passes through, and the &amp; in the page comes from
    // save_to_html.
    EXPECT_EQ(cp1250_to_iso8859_2("a&b"), "a&b");
}

// auto_size_cols sets each column to its widest line plus 4 pixels, measuring fixed rows in the
// fixed-cell font.
TEST_F(AlignGridRows, ColumnsFitTheirWidestText) {
    TStringAlignGrid* g = make(3, 3, 0, 1);
    g->SetRow(0, {"Długość"_cp, "", "a"});
    g->SetRow(1, {"1", "", "x\r\nszeroki wiersz"});
    TFont big = g->Font();
    big.SetSize(14);
    // Row 0 is fixed, so its header text is measured in this 14-point font.
    g->fixed_font() = big;
    g->auto_size_cols();
    EXPECT_EQ(g->ColWidths(0), text_width(big, "Długość"_cp) + 4) << "the header in the fixed-cell font";
    EXPECT_EQ(g->ColWidths(1), 0) << "a column of empty cells";
    EXPECT_EQ(g->ColWidths(2), text_width(g->Font(), "szeroki wiersz") + 4) << "the widest line";
    g->auto_size_col(7);  // beyond the columns: nothing
    EXPECT_EQ(g->ColCount(), 3);

    // With AutoAdjustLastCol the last column takes what columns 0 and 1 leave of the width, less
    // one grid line per column: 300 - 110 - 3 x 1 = 187, then 184 with 2-pixel lines, and 284 once
    // the control is 400 wide.
    g->SetBounds(0, 0, 300, 100);
    g->SetColWidth(0, 50);
    g->SetColWidth(1, 60);
    g->SetAutoAdjustLastCol(true);
    EXPECT_EQ(g->ColWidths(2), 300 - 110 - 3) << "the last column fills the rest, less the lines";
    g->SetGridLineWidth(2);
    EXPECT_EQ(g->ColWidths(2), 300 - 110 - 6);
    g->SetBounds(0, 0, 400, 100);
    EXPECT_EQ(g->ColWidths(2), 400 - 110 - 6);
}

}  // namespace
