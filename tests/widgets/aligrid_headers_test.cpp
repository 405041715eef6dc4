// A table's headers fitted to their captions as the screen writes them
// (headless: the built-in metrics): a caption wider than its column wraps
// at its blanks into two lines and its row grows to hold them, a word
// wider than its column widens the column, and a row whose captions fit
// on one line again takes the default height back.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp1250.h"
#include "platform/graphics.h"
#include "platform/services.h"
#include "support/toolkit_fixture.h"
#include "widgets/aligrid.h"

namespace {

class AlignGridHeaders : public ToolkitTest {
protected:
    TForm* form = make_form();
    TStringAlignGrid* grid = make();

    TStringAlignGrid* make() {
        auto* g = new TStringAlignGrid(form);
        g->SetParent(form);
        g->SetColCount(3);
        g->SetRowCount(4);
        g->SetFixedCols(0);
        g->SetFixedRows(2);
        for (int c = 0; c < 3; ++c) g->SetColWidth(c, 60);
        g->SetDefaultRowHeight(18);
        return g;
    }
    int width(const std::string& text) const { return services().screen_text_width(grid->effective_font(0, 0), text); }
    int line() const { return services().screen_text_height(grid->effective_font(0, 0)); }
};

TEST_F(AlignGridHeaders, CaptionsWrapWidenOrKeepTheirColumnAsTheyNeed) {
    ASSERT_GT(width("Projected ground"), 60 - 4);
    ASSERT_LE(width("Projected"), 60 - 4);
    ASSERT_GT(width("Zagłębienie"_cp), 60 - 4);
    grid->SetCell(0, 0, "Projected ground");
    grid->SetCell(1, 0, "Zagłębienie"_cp);
    grid->SetCell(2, 0, "Slope");
    grid->SetCell(0, 1, "m a.s.l.");
    grid->fit_headers();
    // Two lines in its own width; the single word widens its column; the
    // short caption keeps its column.
    EXPECT_EQ(grid->ColWidths(0), 60);
    EXPECT_EQ(grid->cell_wordwrap(0, 0), ww_wordwrap);
    EXPECT_EQ(grid->ColWidths(1), width("Zagłębienie"_cp) + 4);
    EXPECT_EQ(grid->ColWidths(2), 60);
    EXPECT_EQ(grid->RowHeights(0), std::max(18, 2 * line() + 4));
    EXPECT_EQ(grid->RowHeights(1), 18);
    EXPECT_EQ(grid->RowHeights(2), 18);
    // Shorter captions (another language): one line again.
    grid->SetCell(0, 0, "Teren");
    grid->fit_headers();
    EXPECT_EQ(grid->RowHeights(0), 18);
}

TEST_F(AlignGridHeaders, ACaptionOfManyWordsTakesNoMoreThanTwoLines) {
    const std::string caption = "Projected ground level at the node";
    grid->SetCell(0, 0, caption);
    grid->fit_headers();
    const int room = grid->ColWidths(0) - 4;
    // Narrower than the caption on one line, wide enough for every word.
    EXPECT_GE(room, width("Projected"));
    EXPECT_LT(room, width(caption));
    EXPECT_GT(grid->ColWidths(0), 60);
    EXPECT_EQ(grid->RowHeights(0), std::max(18, 2 * line() + 4));
}

}  // namespace
