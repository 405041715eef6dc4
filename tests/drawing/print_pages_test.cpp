// The page geometry of printing on a printer of easy numbers: 254 dots per
// inch (10 pixels a millimetre), A4 paper of 2100 x 2970 pixels with a
// printable area of 2000 x 2870 pixels 5 millimetres in from each edge.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "drawing/containers.h"
#include "drawing/entities.h"
#include "drawing/print_pages.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"

namespace {

class PrintPages : public ::testing::Test {
protected:
    PrintPages() {
        euro_rounding = false;
        decimal_separator = '.';
    }
    static printer_params printer() {
        printer_params p;
        p.offset_x = p.offset_y = 50;
        p.dpi_x = p.dpi_y = 254;
        p.physical_width = 2100;
        p.physical_height = 2970;
        p.page_width = 2000;
        p.page_height = 2870;
        p.horz_size = 200;
        p.vert_size = 287;
        return p;
    }
    // The dialog's margins 10, 10, 5, 15 at 100 drawing units per print millimetre.
    static print_layout layout() {
        print_layout l;
        l.printer = printer();
        l.offsets = page_offsets(l.printer);
        l.margins = effective_margins({10, 10, 5, 15}, l.offsets);
        l.page = page_size(l.printer, l.margins);
        l.units = 100;
        l.mm = 1;
        l.xmin = 0;
        l.xmax = 1000;
        l.ymin = 0;
        l.ymax = 500;
        return l;
    }
};

TEST_F(PrintPages, ThePageIsThePaperLessEachSidesLargerOfMarginAndOffset) {
    struct page_case {
        page_sides margins;
        page_sides effective;
        double width, height;
    };
    const page_case cases[] = {
        {{10, 10, 5, 15}, {10, 10, 5, 15}, 190, 277},
        {{2, 10, 5, 15}, {5, 10, 5, 15}, 195, 277},  // a margin inside the unprintable strip
        {{0, 0, 0, 0}, {5, 5, 5, 5}, 200, 287},
    };
    const page_sides offsets = page_offsets(printer());
    EXPECT_NEAR(offsets.left, 5, 1e-9);
    EXPECT_NEAR(offsets.right, 5, 1e-9);
    EXPECT_NEAR(offsets.top, 5, 1e-9);
    EXPECT_NEAR(offsets.bottom, 5, 1e-9);
    for (const page_case& c : cases) {
        const page_sides e = effective_margins(c.margins, offsets);
        EXPECT_NEAR(e.left, c.effective.left, 1e-9);
        EXPECT_NEAR(e.right, c.effective.right, 1e-9);
        EXPECT_NEAR(e.top, c.effective.top, 1e-9);
        EXPECT_NEAR(e.bottom, c.effective.bottom, 1e-9);
        const page_mm page = page_size(printer(), c.margins);
        EXPECT_NEAR(page.width, c.width, 1e-9) << c.margins.left;
        EXPECT_NEAR(page.height, c.height, 1e-9) << c.margins.left;
    }
}

TEST_F(PrintPages, TheGridRoundsThePagesToSixDecimalsBeforeTheCeiling) {
    // A page covers 100 x 190 = 19000 drawing units across, 27700 down.
    struct grid_case {
        double pages_across, pages_down;
        int columns, rows;
    };
    const grid_case cases[] = {
        {2.0, 1.0, 2, 1},        {2.0000001, 1.0, 2, 1}, {2.1, 1.0, 3, 1},     {2.0000006, 0.5, 3, 1},
        {0.0, 0.0, 1, 1},        {0.3, 3.5, 1, 4},       {-5e10, -1e15, 1, 1},  // no extents: the stored ones stand crossed
        {1e18, 2e3, 1000, 1000},
    };
    for (const grid_case& c : cases) {
        const page_grid g = print_grid(c.pages_across * 19000, c.pages_down * 27700, {190, 277}, 100, 1, false);
        EXPECT_EQ(g.columns, c.columns) << c.pages_across;
        EXPECT_EQ(g.rows, c.rows) << c.pages_down;
        EXPECT_DOUBLE_EQ(g.page_width, 19000);
        EXPECT_DOUBLE_EQ(g.page_height, 27700);
    }
    // Fit: one page, the ratio the drawing's width over the page's.
    const page_grid fit = print_grid(5 * 19000, 3 * 27700, {190, 277}, 100, 1, true);
    EXPECT_EQ(fit.columns, 1);
    EXPECT_EQ(fit.rows, 1);
    EXPECT_DOUBLE_EQ(fit.page_width, 5 * 19000);
    // A drawing taller than the page takes the height's ratio: 3 pages
    // down against 1 across, 3 x 27700 / 277 = 300 units a millimetre, a
    // page of 300 x 190 by 300 x 277 units.
    const page_grid tall = print_grid(19000, 3 * 27700, {190, 277}, 100, 1, true);
    EXPECT_DOUBLE_EQ(tall.page_width, 57000);
    EXPECT_DOUBLE_EQ(tall.page_height, 83100);
    EXPECT_DOUBLE_EQ(fit_units(19000, 3 * 27700, {190, 277}), 300);
    EXPECT_DOUBLE_EQ(fit_units(1, 1, {0, 277}), 0);
    // 2 print millimetres for 100 units: pages half as wide in the drawing.
    EXPECT_EQ(print_grid(2.5 * 9500, 1, {190, 277}, 100, 2, false).columns, 3);
}

TEST_F(PrintPages, OutlinesRunFromTheRightAndBottomEdgesOnePageApart) {
    page_grid g;
    g.columns = 2;
    g.rows = 1;
    g.page_width = 100;
    g.page_height = 50;
    const std::vector<outline_line> expected{
        {1000, 0, 1000, 50}, {900, 0, 900, 50},   {800, 0, 800, 50},  // columns + 1 verticals
        {800, 0, 1000, 0},   {800, 50, 1000, 50},                     // rows + 1 horizontals
    };
    EXPECT_EQ(page_outlines(g, 1000, 0), expected);
}

// A grid of 3 x 2 pages of 100 x 50 drawing units laid from the right edge
// x = 300 leftwards and the bottom edge y = 0 upwards: columns 0, 1, 2 cover
// x 0-100, 100-200, 200-300; row 0 (the top) covers y 50-100, row 1 y 0-50.
// A line counts on the pages it runs over, not on every page of its box:
// from (10, 95) to (290, 5) it falls 90 over 280, crossing x = 100 at
// y = 95 - 90 x 90 / 280 = 66.07 (the top row) and x = 200 at
// y = 95 - 90 x 190 / 280 = 33.93 (the bottom row), so it runs over the
// top row's first two pages and the bottom row's last two: the top right
// (y 50-100 over x 200-300) and the bottom left (y 0-50 over x 0-100) stay
// empty though its box covers them. A text's box counts wherever it lies; a
// line on the edge between two columns counts on one of them.
TEST_F(PrintPages, APageShowsWhatReachesIntoItALineWhereItRuns) {
    page_grid g;
    g.columns = 3;
    g.rows = 2;
    g.page_width = 100;
    g.page_height = 50;
    auto shown = [&](std::vector<std::unique_ptr<DXF_Entity>> entities) {
        DXF_Layer layer("0");
        for (auto& e : entities) layer.add_entity(std::move(e));
        std::vector<Entity_List*> lists;
        for (const auto& l : layer.entity_lists()) lists.push_back(l.get());
        return pages_showing(g, 300, 0, lists);
    };
    // [column * rows + row], row 0 the top.
    auto pages = [](std::initializer_list<std::pair<int, int>> cells) {
        std::vector<bool> out(6, false);
        for (const auto& [c, r] : cells) out[static_cast<std::size_t>(c * 2 + r)] = true;
        return out;
    };
    std::vector<std::unique_ptr<DXF_Entity>> falling;
    falling.push_back(std::make_unique<Line_>(point3{10, 95, 0}, point3{290, 5, 0}, 7));
    EXPECT_EQ(shown(std::move(falling)), pages({{0, 0}, {1, 0}, {1, 1}, {2, 1}}));

    std::vector<std::unique_ptr<DXF_Entity>> text;
    text.push_back(std::make_unique<Text_>(point3_unit_z, point3{250, 60, 0}, point3_origin, "A", 5, 1, 7, 0, 0));
    const std::vector<bool> text_pages = shown(std::move(text));
    EXPECT_TRUE(text_pages[2 * 2 + 0]);  // the top right, where it stands
    EXPECT_FALSE(text_pages[0 * 2 + 1]);
    EXPECT_FALSE(text_pages[1 * 2 + 0]);

    // Upright on x = 200, the edge between the middle and the right column.
    std::vector<std::unique_ptr<DXF_Entity>> edge;
    edge.push_back(std::make_unique<Line_>(point3{200, 10, 0}, point3{200, 40, 0}, 7));
    const std::vector<bool> edge_pages = shown(std::move(edge));
    EXPECT_EQ(edge_pages[1 * 2 + 1] + edge_pages[2 * 2 + 1], 1);
    EXPECT_FALSE(edge_pages[0 * 2 + 1]);

    // Nothing drawn: no page.
    EXPECT_EQ(shown({}), std::vector<bool>(6, false));
}

TEST_F(PrintPages, EachPageShowsItsWindowOfTheDrawing) {
    struct window_case {
        const char* what;
        bool fit, centre;
        int column, row, columns, rows;
        world_window expected;
    };
    const window_case cases[] = {
        // The bottom right page: its printable area ends at the drawing's
        // right edge and starts at its bottom.
        {"single page", false, false, 0, 0, 1, 1, {1000 - 100 * 195, 1000 + 100 * 5, 0 - 100 * 10, 0 + 100 * 277}},
        // The left one of two side by side lies one printable width (190 mm) further left.
        {"left of two", false, false, 0, 0, 2, 1, {1000 - 100 * 195 - 19000, 1000 + 500 - 19000, -1000, 27700}},
        {"right of two", false, false, 1, 0, 2, 1, {1000 - 100 * 195, 1000 + 500, -1000, 27700}},
        {"upper of two", false, false, 0, 0, 1, 2, {1000 - 19500, 1500, -1000 + 27700, 27700 + 27700}},
        // Fit: the page at the drawing's bottom right at the ratio shown,
        // 100 units a millimetre: the single page's window.
        {"fit", true, false, 0, 0, 1, 1, {1000 - 100 * 195, 1000 + 100 * 5, 0 - 100 * 10, 0 + 100 * 277}},
        // Centred: the drawing of 1000 x 500 units takes 10 x 5 mm of the
        // 190 x 277 mm inside the margins; (190 - 10) / 2 = 90 mm are left
        // at each side, (277 - 5) / 2 = 136 mm above and below: the window
        // moves 9000 units right and 13600 down. Its middle (500, 250)
        // lands (500 + 9500) / 100 = 100 mm from the printable area's
        // left, 5 + 190 / 2 = 100, and (14100 - 250) / 100 = 138.5 mm
        // from its top, 0 + 277 / 2 = 138.5.
        {"fit, centred", true, true, 0, 0, 1, 1, {-18500 + 9000, 1500 + 9000, -1000 - 13600, 27700 - 13600}},
        // A fitted page is one page whatever grid is asked for.
        {"fit, of a grid of two", true, false, 0, 0, 2, 1, {-18500, 1500, -1000, 27700}},
    };
    for (const window_case& c : cases) {
        print_layout l = layout();
        l.fit = c.fit;
        l.centre = c.centre;
        const world_window w = page_window(l, c.column, c.row, c.columns, c.rows);
        EXPECT_NEAR(w.left, c.expected.left, 1e-6) << c.what;
        EXPECT_NEAR(w.right, c.expected.right, 1e-6) << c.what;
        EXPECT_NEAR(w.bottom, c.expected.bottom, 1e-6) << c.what;
        EXPECT_NEAR(w.top, c.expected.top, 1e-6) << c.what;
    }
    // A tall drawing, 1000 x 5000 units: 10 x 50 mm at 100 units a
    // millimetre. Uncentred it stands at the bottom right as a wide one;
    // centred (277 - 50) / 2 = 113.5 mm are left above and below.
    print_layout tall = layout();
    tall.fit = true;
    tall.ymax = 5000;
    const world_window w = page_window(tall, 0, 0, 1, 1);
    EXPECT_NEAR(w.left, -18500, 1e-6);
    EXPECT_NEAR(w.top, 27700, 1e-6);
    tall.centre = true;
    const world_window c = page_window(tall, 0, 0, 1, 1);
    EXPECT_NEAR(c.left, -18500 + 9000, 1e-6);
    EXPECT_NEAR(c.right, 1500 + 9000, 1e-6);
    EXPECT_NEAR(c.top, 27700 - 11350, 1e-6);
    EXPECT_NEAR(c.bottom, -1000 - 11350, 1e-6);
}

TEST_F(PrintPages, AFittedDrawingLiesWithinThePrintedAreaWideOrTall) {
    // The corners of the drawing, projected as the print command does, fall
    // inside the clip (50, 0)-(1950, 2770), its far edges on the clip's
    // edges; and the page prints at the ratio the dialog shows: 10 pixels a
    // millimetre over k units a millimetre. The wide one of 1000 units on
    // the 190 mm inside the margins: k = 1000 / 190 = 5.263158, 10 / k =
    // 1.9 pixels a unit (a window of the drawing and the margins at k,
    // 1000 + 20 x 5.263 = 1105.3 units on 2000 pixels, printed at 1.81).
    // The tall one of 5000 units on 277 mm: k = 18.050542, 0.554 pixels a
    // unit.
    struct fit_case {
        const char* what;
        double ymax;
        bool centre;
    };
    for (const fit_case c : {fit_case{"wide", 500, false},
                             {"wide, centred", 500, true},
                             {"tall", 5000, false},
                             {"tall, centred", 5000, true}}) {
        print_layout l = layout();
        l.fit = true;
        l.centre = c.centre;
        l.ymax = c.ymax;
        l.units = fit_units(l.xmax - l.xmin, l.ymax - l.ymin, l.page);
        const device_page d = device_rectangle(l);
        const world_window w = page_window(l, 0, 0, 1, 1);
        printer_fit(0, 0, d.page_width, w.left, w.right, w.bottom, w.top, d.page_height);
        EXPECT_NEAR(printer_view().scale_x, 10 / l.units, 1e-9) << c.what;
        EXPECT_NEAR(printer_view().scale_x, c.ymax == 500 ? 1.9 : 0.554, 1e-3) << c.what;
        for (const point3 corner : {point3{l.xmin, l.ymin, 0}, point3{l.xmax, l.ymax, 0}}) {
            const TPoint p = printer_project(nullptr, corner, nullptr);
            EXPECT_GE(p.x, d.left) << c.what;
            EXPECT_LE(p.x, d.right) << c.what;
            EXPECT_GE(p.y, d.top) << c.what;
            EXPECT_LE(p.y, d.bottom) << c.what;
        }
    }
}

TEST_F(PrintPages, TheDeviceRectangleAndTheRasterResolution) {
    const device_page d = device_rectangle(layout());
    EXPECT_DOUBLE_EQ(d.mx, 0.1);
    EXPECT_EQ(d.left, 50);  // 10 mm margin less 5 mm offset
    EXPECT_EQ(d.top, 0);
    EXPECT_EQ(d.right, 1950);
    EXPECT_EQ(d.bottom, 2770);
    EXPECT_EQ(d.target_width(), 2000);
    EXPECT_EQ(d.target_height(), 2770);
    // Half the resolution: every pixel count halves, mx doubles.
    const device_page h = device_rectangle(layout(), 2);
    EXPECT_DOUBLE_EQ(h.mx, 0.2);
    EXPECT_EQ(h.left, 25);
    EXPECT_EQ(h.right, 975);
    EXPECT_EQ(h.page_width, 1000);

    struct divisor_case {
        double dpi;
        int divisor;
    };
    for (const divisor_case c : {divisor_case{254, 1}, {300, 1}, {301, 2}, {600, 2}, {900, 3}, {1200, 4}, {2400, 8}})
        EXPECT_EQ(raster_divisor(c.dpi), c.divisor) << c.dpi;
}

TEST_F(PrintPages, PageLimitsAreCornerCrossesSixMillimetresAcrossAFrameOrNothing) {
    const device_page d = device_rectangle(layout());
    RecordingCanvas crosses;
    draw_page_borders(crosses, d, page_borders::corner_crosses);
    std::vector<std::vector<int>> strokes;
    for (const auto& op : crosses.of_kind("line")) strokes.push_back(op.args);
    // 30 pixels (3 mm at 0.1 mm a pixel) to each side of each corner.
    const std::vector<std::vector<int>> expected{
        {20, 0, 80, 0},           {50, -30, 50, 30},        {1920, 0, 1980, 0},   {1950, -30, 1950, 30},
        {1920, 2770, 1980, 2770}, {1950, 2740, 1950, 2800}, {20, 2770, 80, 2770}, {50, 2740, 50, 2800},
    };
    ASSERT_EQ(strokes.size(), expected.size());
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        // A line op records its start (the pen position) and end.
        const std::vector<int>& s = strokes[i];
        EXPECT_EQ(std::vector<int>(s.end() - 4, s.end()), expected[i]) << i;
    }
    RecordingCanvas frame;
    draw_page_borders(frame, d, page_borders::frame);
    ASSERT_EQ(frame.ops.size(), 1u);
    EXPECT_EQ(frame.ops[0].kind, "rect");
    EXPECT_EQ(frame.ops[0].args, (std::vector<int>{50, 0, 1950, 2770}));
    RecordingCanvas none;
    draw_page_borders(none, d, page_borders::none);
    EXPECT_TRUE(none.ops.empty());
}

TEST_F(PrintPages, ThePrinterViewTakesTheSmallerScaleAndProjectsThroughTheMatrix) {
    printer_fit(0, 0, 1000, 0, 100, 0, 50, 1000);
    EXPECT_DOUBLE_EQ(printer_view().scale_x, 10);  // x: 10, y: 20 -> the smaller
    EXPECT_DOUBLE_EQ(printer_view().scale_y, 10);
    EXPECT_DOUBLE_EQ(printer_view().centre_x, 50);
    EXPECT_EQ(printer_project(nullptr, {10, 40, 0}, nullptr), (TPoint{100, 100}));
    const matrix4 shift = matrix_translation({5, -5, 0});
    EXPECT_EQ(printer_project(nullptr, {10, 40, 0}, &shift), (TPoint{150, 150}));
    // Round to even, as the process rounds: 0.25 * 10 = 2.5 -> 2.
    EXPECT_EQ(printer_project(nullptr, {0.25, 50, 0}, nullptr), (TPoint{2, 0}));

    // A drawing of no width takes scale 1 across before the smaller is chosen.
    printer_fit(0, 0, 1000, 7, 7, 0, 50, 1000);
    EXPECT_DOUBLE_EQ(printer_view().scale_x, 1);
    printer_fit(0, 0, 1000, 7, 7, 0, 5000, 1000);
    EXPECT_DOUBLE_EQ(printer_view().scale_x, 0.2);
    // Points far out or broken still project.
    EXPECT_EQ(printer_project(nullptr, {NAN, 1e300, 0}, nullptr), (TPoint{0, -100000000}));
}

}  // namespace
