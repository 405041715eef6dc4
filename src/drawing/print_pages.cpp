/*
 * Turns the values read from a printer into the geometry of a print run: the page in millimetres,
 * the grid of pages a drawing needs, which pages carry something, and each page's drawing window
 * and device rectangle. read_printer_params fills a printer_params, and page_size combines its
 * offsets with the dialog's margins. print_grid sizes pages in drawing units, and page_outlines
 * and pages_showing lay that grid from the drawing's right and bottom edges. page_window and
 * device_rectangle read one print_layout. printer_fit sets the single static printer view that
 * printer_project reads, so it must run before any projection.
 */
#include "drawing/print_pages.h"

#include <algorithm>
#include <cmath>

#include "drawing/containers.h"
#include "drawing/entities.h"
#include "platform/graphics.h"
#include "platform/printer.h"
#include "platform/sysutils.h"

printer_params read_printer_params(TPrinter& printer) {
    printer_params p;
    p.offset_x = printer.offset_x();
    p.offset_y = printer.offset_y();
    p.dpi_x = printer.dpi_x();
    p.dpi_y = printer.dpi_y();
    p.physical_width = printer.physical_width();
    p.physical_height = printer.physical_height();
    p.page_width = printer.PageWidth();
    p.page_height = printer.PageHeight();
    // Pixels over dpi give inches, and 25.4 turns them into millimetres: 4800 px at 600 dpi is 8
    // in, or 203.2 mm. A zero dpi gives 0 instead of a division by zero.
    p.horz_size = p.dpi_x > 0 ? p.page_width / p.dpi_x * 25.4 : 0;
    p.vert_size = p.dpi_y > 0 ? p.page_height / p.dpi_y * 25.4 : 0;
    return p;
}

printer_params& page_parameters() {
    static printer_params params;
    return params;
}

page_sides page_offsets(const printer_params& p) {
    page_sides o;
    o.left = p.offset_x / p.dpi_x * 25.4;
    // The paper's width to the right of the left offset, less the printable width, leaves the
    // unprintable strip on the right side.
    o.right = (p.physical_width - p.offset_x) / p.dpi_x * 25.4 - p.horz_size;
    o.top = p.offset_y / p.dpi_y * 25.4;
    o.bottom = (p.physical_height - p.offset_y) / p.dpi_y * 25.4 - p.vert_size;
    return o;
}

page_sides effective_margins(const page_sides& m, const page_sides& o) {
    return {std::max(m.left, o.left), std::max(m.right, o.right), std::max(m.top, o.top), std::max(m.bottom, o.bottom)};
}

page_mm page_size(const printer_params& p, const page_sides& margins) {
    const page_sides e = effective_margins(margins, page_offsets(p));
    return {p.physical_width / p.dpi_x * 25.4 - e.left - e.right,
            p.physical_height / p.dpi_y * 25.4 - e.top - e.bottom};
}

int page_count(double extent, double page_extent) {
    // A non-positive or NaN page extent, or an extent that is not a positive finite number, counts
    // as one page.
    if (!(page_extent > 0) || !(extent > 0) || !std::isfinite(extent)) return 1;
    const double pages = extent / page_extent;
    // Checked before rounding, so that an enormous or infinite quotient never reaches Round or the
    // int cast.
    if (!(pages < max_page_count)) return max_page_count;
    // 2.0000004 rounds to 2.0 and takes 2 pages; 2.1 takes 3.
    const double q = static_cast<double>(Round(1e6 * pages)) / 1e6;
    return std::clamp(static_cast<int>(std::ceil(q)), 1, max_page_count);
}

double fit_units(double ex, double ey, page_mm page) {
    if (page.width == 0) return 0;
    double units = ex / page.width;
    // A zero page height leaves the width's ratio alone. For a 3000 x 1000 drawing on a 270 x 190
    // page, 11.111 beats 5.263, so the width decides.
    if (page.height != 0) units = std::max(units, ey / page.height);
    return static_cast<double>(Round(units * 1e6)) / 1e6;
}

page_grid print_grid(double ex, double ey, page_mm page, double units, double mm, bool fit) {
    page_grid g;
    if (fit) {
        units = fit_units(ex, ey, page);
        // A fitted drawing keeps the default one column and one row, since page_count is not run
        // for it.
        mm = 1;
    }
    // With 100 units per 1 mm, a 270 mm wide page covers 27000 drawing units.
    g.page_width = units * page.width / mm;
    g.page_height = units * page.height / mm;
    if (!fit) {
        g.columns = page_count(ex, g.page_width);
        g.rows = page_count(ey, g.page_height);
    }
    return g;
}

std::vector<outline_line> page_outlines(const page_grid& g, double right, double bottom) {
    std::vector<outline_line> lines;
    const double w = g.page_width, h = g.page_height;
    for (int i = 0; i <= g.columns; ++i) lines.push_back({right - i * w, bottom, right - i * w, bottom + g.rows * h});
    for (int j = 0; j <= g.rows; ++j) lines.push_back({right - g.columns * w, bottom + j * h, right, bottom + j * h});
    return lines;
}

namespace {

// Whether the segment from a to b reaches into the rectangle (its edges
// included): the segment clipped to each side in turn keeps a piece.
bool segment_meets(double ax, double ay, double bx, double by, const world_box& r) {
    // Liang-Barsky clipping: [t0, t1] is the part of the segment still inside after each side is
    // applied.
    double t0 = 0, t1 = 1;
    const double dx = bx - ax, dy = by - ay;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {ax - r.xmin, r.xmax - ax, ay - r.ymin, r.ymax - ay};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this side stays wholly outside it when its start is outside.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

std::vector<bool> pages_showing(const page_grid& g, double right, double bottom,
                                const std::vector<Entity_List*>& lists) {
    // At least one column and one row, so a grid with zero counts still has one entry.
    const int columns = std::max(1, g.columns), rows = std::max(1, g.rows);
    const std::size_t count = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    const double w = g.page_width, h = g.page_height;
    // When the grid cannot be laid, every page counts as shown, so nothing is left out.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(right) ||
        !std::isfinite(bottom))
        return std::vector<bool>(count, true);
    std::vector<bool> shown(count, false);
    // Pages counted from the right edge leftwards and from the bottom edge
    // upwards: -1 before the grid, the count past it.
    auto pages_to = [](double distance, double page, int pages) {
        const double n = std::floor(distance / page);
        // A distance of 2.5 pages gives index 2. A box whose indices both land before or past the
        // grid gets first > last and marks no page.
        return n < 0 ? -1 : n >= pages ? pages : static_cast<int>(n);
    };
    for (const Entity_List* list : lists)
        for (int i = 0; i < list->count(); ++i) {
            const world_box b = list->box(i);
            if (!(b.xmin <= b.xmax) || !(b.ymin <= b.ymax)) continue;  // draws nothing
            // l counts pages leftwards from `right` and t counts them upwards from `bottom`. A
            // box's right side gives its first page, and its left side its last.
            const int l_first = std::max(0, pages_to(right - b.xmax, w, columns));
            const int l_last = std::min(columns - 1, pages_to(right - b.xmin, w, columns));
            const int t_first = std::max(0, pages_to(b.ymin - bottom, h, rows));
            const int t_last = std::min(rows - 1, pages_to(b.ymax - bottom, h, rows));
            const auto* line = dynamic_cast<const Line_*>(&list->entity(i));
            // A transformed line is judged by its box alone.
            if (line && line->transform()) line = nullptr;
            for (int l = l_first; l <= l_last; ++l)
                for (int t = t_first; t <= t_last; ++t) {
                    // Turns the counts from the right and bottom into a column from the left and a
                    // row from the top. With 3 columns, 2 rows, l = 0 and t = 0, the entry is
                    // column 2, row 1, index 5.
                    const std::size_t page =
                        static_cast<std::size_t>(columns - 1 - l) * static_cast<std::size_t>(rows) +
                        static_cast<std::size_t>(rows - 1 - t);
                    // A page already marked needs no segment test.
                    if (shown[page]) continue;
                    if (line) {
                        const world_box area{right - (l + 1) * w, bottom + t * h, right - l * w, bottom + (t + 1) * h};
                        const point3 a = line->position(), e = line->end_point();
                        if (!segment_meets(a.x, a.y, e.x, e.y, area)) continue;
                    }
                    shown[page] = true;
                }
        }
    return shown;
}

world_window page_window(const print_layout& l, int column, int row, int columns, int rows) {
    // Drawing units per print millimetre.
    const double k = l.units / l.mm;
    const page_sides& m = l.margins;
    const page_sides& o = l.offsets;
    world_window w;
    // A fitted drawing is one page at the ratio the dialog shows: the page
    // at the drawing's bottom right, moved by half the room left over when
    // it stands in the middle of the page. The window is always the whole
    // printable area at that ratio, so the page prints at that ratio.
    if (l.fit) {
        column = row = 0;
        columns = rows = 1;
    }
    // Pages to the right of and below this one; consecutive pages lie a
    // printable width and height apart.
    const int right_pages = columns - column - 1, lower_pages = rows - row - 1;
    const double hs = l.printer.horz_size, vs = l.printer.vert_size;
    // Consecutive pages lie hs - gx millimetres apart: the printable width less the margins that
    // exceed the printer's offsets on both sides.
    const double gx = m.right + m.left - o.left - o.right;
    const double gy = m.bottom + m.top - o.top - o.bottom;
    // With no pages to the right, the window's right edge is xmax pushed out by the right margin
    // beyond the offset. Its left edge lies one printable width, k * hs, further left.
    w.right = l.xmax - k * (right_pages * hs - (m.right - o.right) - gx * right_pages);
    w.left = l.xmax - k * ((right_pages + 1) * hs - (m.right - o.right) - gx * right_pages);
    w.bottom = l.ymin + k * (lower_pages * vs - (m.bottom - o.bottom) - gy * lower_pages);
    w.top = l.ymin + k * ((lower_pages + 1) * vs - (m.bottom - o.bottom) - gy * lower_pages);
    if (l.fit && l.centre && k > 0) {
        // Millimetres of the page left free across and down.
        const double free_x = std::max(0.0, l.page.width - (l.xmax - l.xmin) / k);
        const double free_y = std::max(0.0, l.page.height - (l.ymax - l.ymin) / k);
        // Moving the window right and down by half the free room puts the drawing, which starts at
        // the bottom right, in the middle of the page.
        w.left += k * free_x / 2;
        w.right += k * free_x / 2;
        w.top -= k * free_y / 2;
        w.bottom -= k * free_y / 2;
    }
    return w;
}

device_page device_rectangle(const print_layout& l, int divisor) {
    device_page d;
    divisor = std::max(1, divisor);
    d.page_width = static_cast<int>(l.printer.page_width) / divisor;
    d.page_height = static_cast<int>(l.printer.page_height) / divisor;
    // Millimetres per pixel, taken as 1 when there are no pixels.
    d.mx = d.page_width > 0 ? l.printer.horz_size / d.page_width : 1;
    d.my = d.page_height > 0 ? l.printer.vert_size / d.page_height : 1;
    // The device origin is at the printable area's corner, so only the margin beyond the printer's
    // offset is skipped.
    d.left = static_cast<int>(Round((l.margins.left - l.offsets.left) / d.mx));
    d.top = static_cast<int>(Round((l.margins.top - l.offsets.top) / d.my));
    d.right = static_cast<int>(Round(l.page.width / d.mx)) + d.left;
    d.bottom = static_cast<int>(Round(l.page.height / d.my)) + d.top;
    return d;
}

double sheet_size_on_page(double pixels_per_unit, double mm_per_pixel, double sheet_units_per_mm) {
    return pixels_per_unit * mm_per_pixel * sheet_units_per_mm;
}

bool at_sheet_scale(double size_on_page) { return std::abs(size_on_page - 1) <= 0.005; }

int raster_divisor(double dpi) {
    // 600 dpi gives 2, and 720 dpi gives 3, i.e. 240 dpi. The epsilon keeps an exact multiple from
    // rounding up by float error. NaN and 300 dpi or less give 1.
    if (!(dpi > 300)) return 1;
    return static_cast<int>(std::ceil(dpi / 300 - 1e-9));
}

void draw_page_borders(TCanvas& canvas, const device_page& d, page_borders borders) {
    switch (borders) {
        case page_borders::corner_crosses: {
            // 3 mm in device pixels.
            const int c = static_cast<int>(Round(3 / d.mx));
            const TPoint corners[] = {{d.left, d.top}, {d.right, d.top}, {d.right, d.bottom}, {d.left, d.bottom}};
            for (const TPoint& p : corners) {
                canvas.MoveTo(p.x - c, p.y);
                canvas.LineTo(p.x + c, p.y);
                canvas.MoveTo(p.x, p.y - c);
                canvas.LineTo(p.x, p.y + c);
            }
            break;
        }
        case page_borders::frame: canvas.Rectangle(d.left, d.top, d.right, d.bottom); break;
        case page_borders::none: break;
    }
}

zoom_view& printer_view() {
    static zoom_view view;
    return view;
}

void printer_fit(double margin_x, double margin_y, double width, double xmin, double xmax, double ymin, double ymax,
                 double height) {
    zoom_view& v = printer_view();
    // Pixels available per drawing unit on each axis. Taking the smaller keeps the whole window on
    // the page.
    const double sx = xmax - xmin != 0 ? (width - 2 * margin_x) / (xmax - xmin) : 1.0;
    const double sy = ymax - ymin != 0 ? (height - 2 * margin_y) / (ymax - ymin) : 1.0;
    v.scale_x = v.scale_y = std::min(sx, sy);
    v.left = xmin;
    v.right = xmax;
    v.bottom = ymin;
    v.top = ymax;
    v.centre_x = (xmin + xmax) / 2;
    v.centre_y = (ymin + ymax) / 2;
}

TPoint printer_project(const void*, const point3& p, const matrix4* transform) {
    // The optional matrix is applied first, then the point is mapped through the view that
    // printer_fit set.
    const point3 q = point3_transform(transform, p);
    return view_pixel(printer_view(), q.x, q.y);
}
