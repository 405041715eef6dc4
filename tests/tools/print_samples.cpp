// Prints with the front end's printer and bitmaps (offscreen), for the check
// by poppler and pngcheck (check_print_files.py). In a folder (first
// argument) a program with its own configuration folder prints a small
// title block through the print command:
//   1. vector pages into "print.pdf" (two pages, corner crosses);
//   2. raster black-and-white pages on the "PDF" entry, into the one file
//      it asks for ("entry.pdf" in the configuration folder, two pages);
//   3. one raster colour page into "print.png";
//   4. three raster black-and-white pages into "print-1.png" .. "print-3.png",
//      where an earlier run left "print-4.png";
// and, between 2 and 3, the profile sheet of a sample section drawn from
// the fresh configuration, its texts at scale: vector on the "PDF" entry at
// 1 : 100 ("profile_100.pdf", the pages of a node name and of the title
// block) and fitted to the page ("profile_fit.pdf"), raster colour pages
// into PNG files the same two ways ("profile_100.png", "profile_fit.png").
// "expected.txt" says where the files are and what each must hold: one
// fact a line.
#include <QApplication>
#include <QFontMetricsF>
#include <QRectF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "drawing/containers.h"
#include "drawing/entities.h"
#include "drawing/print_pages.h"
#include "forms/rys1.h"
#include "forms/ustawienia_wydruku.h"
#include "gui/qt_bitmap.h"
#include "gui/qt_printer.h"
#include "gui/qt_text.h"
#include "files/title_block.h"
#include "forms/opcje.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/sample_project.h"

namespace {

// The headless services with the front end's printer and bitmaps.
class PrintingServices : public HeadlessServices {
public:
    using HeadlessServices::HeadlessServices;
    TPrinter& printer() override { return qt_printer; }
    std::unique_ptr<TBitmap> make_bitmap(int width, int height) override {
        return std::make_unique<gui::QtBitmap>(width, height);
    }
    gui::QtPrinter qt_printer;
};

std::vector<std::string> facts;

void fact(const std::string& line) { facts.push_back(line); }

std::string number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

// The page layout the print command used (the dialog as it left it).
print_layout layout_now() {
    const Ttustawienia_wydruku& d = *tustawienia_wydruku;
    print_layout l;
    l.printer = read_printer_params(services().printer());
    l.offsets = page_offsets(l.printer);
    l.margins = {StrToFloat(d.e_ml->Text()), StrToFloat(d.e_mr->Text()), StrToFloat(d.e_mt->Text()),
                 StrToFloat(d.e_md->Text())};
    l.page = page_size(l.printer, l.margins);
    l.units = StrToFloat(d.e_jedn->Text());
    l.mm = StrToFloat(d.e_mm->Text());
    l.xmin = Form1->preview_min_extents[0];
    l.xmax = Form1->preview_max_extents[0];
    l.ymin = Form1->preview_min_extents[1];
    l.ymax = Form1->preview_max_extents[1];
    return l;
}

// Marks the cells; the rest are cleared.
void mark(const std::vector<std::pair<int, int>>& cells) {
    TStringGrid& g = *tustawienia_wydruku->sg_kartki;
    for (int c = 0; c < g.ColCount(); ++c)
        for (int r = 0; r < g.RowCount(); ++r) g.SetCell(c, r, "");
    for (const auto& [c, r] : cells) g.SetCell(c, r, "+");
}

// The longest line of the drawing, whose middle the vector page shows.
const Line_* fixture_line() {
    const Line_* best = nullptr;
    double length = 0;
    for (const Entity_List* list : Form1->selection->lists())
        for (const auto& e : list->entities())
            if (const auto* line = dynamic_cast<const Line_*>(e.get())) {
                const double d = plan_distance(line->position(), line->end_point());
                if (d > length) {
                    length = d;
                    best = line;
                }
            }
    return best;
}

void set_check(TCheckBox* box, bool on) {
    if (box->Checked() != on) user::click(box);
}

void print_with(PrintingServices& s, const std::function<void(Ttustawienia_wydruku&)>& choose) {
    s.on_modal("Ttustawienia_wydruku", [&](TForm&) {
        Ttustawienia_wydruku& d = *tustawienia_wydruku;
        choose(d);
        user::click(d.b_Print);
    });
    Form1->sb_printClick(nullptr);
}

// --- texts at scale ------------------------------------------------------------

// A text of the drawing read back: where it stands and how it is drawn.
struct drawn_text {
    std::string text;
    point3 anchor;
    double height = 0;
    double width_factor = 1;
    int rotation = 0;
};

// The texts of the drawing that read `text`, or that begin with it as
// their first word.
std::vector<drawn_text> texts_reading(const std::string& text) {
    std::vector<drawn_text> out;
    for (const Entity_List* list : Form1->selection->lists())
        for (const auto& e : list->entities())
            if (const auto* t = dynamic_cast<const Text_*>(e.get());
                t && (Trim(t->text) == text || t->text.view().starts_with(text + " ")))
                out.push_back({text, t->alignment_point(), t->height(), t->width_factor(), t->rotation()});
    return out;
}

// The face the texts are drawn in, at capitals 1000 pixels high, and the
// proportions of a word in it per pixel of capitals: the height of the
// box a PDF reader gives a word (ascent and descent), its advance width
// and the length and height of its ink (round letters reach a little
// above the capitals and below the base line).
struct word_proportions {
    double box_height = 0, advance = 0, ink = 0, ink_height = 0;
};

word_proportions proportions(const std::string& word) {
    TFont f;
    f.Name = topcje->cb_fonts->Text().empty() || topcje->cb_fonts->Text().find('.') != std::string::npos
                 ? std::string("Arial")
                 : topcje->cb_fonts->Text();
    f.SetCapHeight(1000);
    const QFont q = gui::qfont(f);
    const QFontMetricsF m(q);
    // Pixels of the face's own size a pixel of capitals.
    const double per = 1 / gui::capital_ems(q) / q.pixelSize();
    const QRectF ink = m.tightBoundingRect(gui::qs(word));
    return {(m.ascent() + m.descent()) * per, m.horizontalAdvance(gui::qs(word)) * per, ink.width() * per,
            ink.height() * per};
}

// The cell of the page grid whose page shows a point farthest inside its
// margins, and how far inside (device pixels; negative: on no page).
struct page_place {
    std::pair<int, int> cell{-1, -1};
    double inside = -1;
};

page_place place_of(const print_layout& l, const TStringGrid& g, const point3& p, int divisor) {
    const device_page dev = device_rectangle(l, divisor);
    page_place best;
    for (int c = 0; c < g.ColCount(); ++c)
        for (int r = 0; r < g.RowCount(); ++r) {
            const world_window w = page_window(l, c, r, g.ColCount(), g.RowCount());
            printer_fit(0, 0, dev.page_width, w.left, w.right, w.bottom, w.top, dev.page_height);
            const TPoint d = printer_project(nullptr, p, nullptr);
            const double inside = std::min({d.x - dev.left, dev.right - d.x, d.y - dev.top, dev.bottom - d.y});
            if (inside > best.inside) best = {{c, r}, inside};
        }
    return best;
}

// Of texts that serve alike, the one a page shows farthest inside its margins.
const drawn_text& best_placed(const print_layout& l, const TStringGrid& g, const std::vector<drawn_text>& texts,
                              int divisor) {
    const drawn_text* best = &texts.front();
    double inside = -1e300;
    for (const drawn_text& t : texts) {
        const page_place p = place_of(l, g, t.anchor, divisor);
        if (p.inside > inside) {
            inside = p.inside;
            best = &t;
        }
    }
    return *best;
}

// The number of a marked cell's page in print order (columns, then rows
// within each), from 1.
int page_number_of(const TStringGrid& g, std::pair<int, int> cell) {
    int n = 0;
    for (int c = 0; c < g.ColCount(); ++c)
        for (int r = 0; r < g.RowCount(); ++r) {
            if (g.Cells(c, r) == "+") ++n;
            if (std::pair{c, r} == cell) return n;
        }
    return 0;
}

// The profile sheet of the sample project printed four ways, with the
// facts of its texts' sizes: a node name of the table under the profile
// (centred, narrowed by its style) and the first word of the title block
// (left-aligned, at its width).
void profile_texts(PrintingServices& s, gui::QtPrinter& printer, const std::string& config) {
    Form1->draw_make("print");
    Form1->wgraj_rysunek();
    // The node names, and the first words of the title block's lines.
    std::vector<drawn_text> names, titles;
    for (const char* n : {"S1", "S2"})
        for (const drawn_text& t : texts_reading(n)) names.push_back(t);
    for (const char* w : {"Inwestor:", "Obiekt:", "Rysunek:", "Projektant:", "Data:"})
        for (const drawn_text& t : texts_reading(w)) titles.push_back(t);
    if (names.empty() || titles.empty()) {
        fact("missing texts of the profile sheet");
        return;
    }
    for (const bool raster : {false, true})
        for (const bool fit : {false, true}) {
            const std::string file = std::string("profile_") + (fit ? "fit" : "100") + (raster ? ".png" : ".pdf");
            const int divisor = raster ? raster_divisor(printer.dpi_x()) : 1;
            print_layout l;
            drawn_text name = names.front(), title = titles.front();
            int name_page = 1, title_page = 1;
            if (!raster) s.choose_file(config + file);
            print_with(s, [&](Ttustawienia_wydruku& d) {
                set_check(d.cb_PrintToFile, raster);
                user::choose(d.cb_PrintMode, raster ? 1 : 0);
                if (raster) set_check(d.cb_BlacknWhite, false);
                set_check(d.cb_Fit, fit);
                if (!fit) {
                    user::set_text(d.e_mm, "1");
                    user::set_text(d.e_jedn, "100");
                }
                l = layout_now();
                l.xmin -= 20;
                l.xmax += 20;
                TStringGrid& g = *d.sg_kartki;
                name = best_placed(l, g, names, divisor);
                title = best_placed(l, g, titles, divisor);
                if (fit) {
                    mark({{0, 0}});
                    return;
                }
                // At 1 : 100 the node name's page, and for the vector pages
                // the title block's too.
                const auto name_cell = place_of(l, g, name.anchor, divisor).cell;
                const auto title_cell = place_of(l, g, title.anchor, divisor).cell;
                if (raster) mark({name_cell});
                else mark({name_cell, title_cell});
                name_page = page_number_of(g, name_cell);
                title_page = page_number_of(g, title_cell);
            });
            // The scale of the pages printed, in pixels of the page a unit.
            const double pixels = printer_view().scale_y;
            if (raster) {
                // The picture has one page: "print.png", kept under its own name.
                CopyFile(config + "print.png", config + file, false);
                for (const drawn_text* t : {&name, &title}) {
                    const word_proportions w = proportions(t->text);
                    const double cap = t->height * pixels;
                    const double ink = w.ink * cap * t->width_factor;
                    const TPoint at = printer_project(nullptr, t->anchor, nullptr);
                    const int c = static_cast<int>(Round(cap));
                    // A centred name within its circle; a left-aligned word
                    // up to the blank before the next.
                    const int left = t == &name ? at.x - 2 * c : at.x - c;
                    const int right = t == &name ? at.x + 2 * c : at.x + static_cast<int>(Round(ink + 0.4 * cap));
                    // Only what the page shows.
                    const device_page dev = device_rectangle(l, divisor);
                    if (left < dev.left || right > dev.right || at.y - 2 * c < dev.top || at.y + c > dev.bottom)
                        continue;
                    fact("glyphs " + file + " " + IntToStr(left) + " " + IntToStr(at.y - 2 * c) + " " +
                         IntToStr(right) + " " + IntToStr(at.y + c / 2) + " " + number(w.ink_height * cap) + " " +
                         number(ink) + " " + t->text);
                }
            } else {
                // The fitted page holds the whole sheet: the middle of its
                // lowest line (the title block's bottom edge) is printed.
                if (fit) {
                    const Line_* lowest = nullptr;
                    for (const Entity_List* list : Form1->selection->lists())
                        for (const auto& e : list->entities())
                            if (const auto* line = dynamic_cast<const Line_*>(e.get()))
                                if (line->position().y == line->end_point().y &&
                                    (!lowest || line->position().y < lowest->position().y))
                                    lowest = line;
                    if (lowest) {
                        const TPoint at = printer_project(
                            nullptr, {(lowest->position().x + lowest->end_point().x) / 2, lowest->position().y, 0},
                            nullptr);
                        fact("ink " + file + " 1 " +
                             number((printer.offset_x() + at.x) / static_cast<double>(printer.dpi_x())) + " " +
                             number((printer.offset_y() + at.y) / static_cast<double>(printer.dpi_y())));
                    }
                }
                for (const drawn_text* t : {&name, &title}) {
                    const word_proportions w = proportions(t->text);
                    const double cap_mm = t->height * pixels / printer.dpi_y() * 25.4;
                    fact("text " + file + " " + IntToStr(t == &name ? name_page : title_page) + " " + t->text + " " +
                         number(cap_mm * w.ink_height) + " " + number(cap_mm * w.box_height) + " " +
                         number(cap_mm * w.advance * t->width_factor));
                }
            }
            // At 1 : 100 a hundred units of the drawing (millimetres) are a
            // millimetre of paper.
            if (!fit) fact("scale " + file + " " + number(pixels / (printer.dpi_x() / divisor) * 25.4 * 100));
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    const std::string folder = argv[1];
    ForceDirectories(folder + "/home");
    setenv("HALVOREN_HOME", (folder + "/home").c_str(), 1);
    auto services = std::make_unique<PrintingServices>(registry_folder());
    auto program = std::make_unique<Program>(*services, std::vector<std::string>{folder + "/home/bin/halvoren"});
    decimal_separator = '.';
    euro_rounding = false;

    // The "PDF" entry: A4 across at 600 dots per inch.
    gui::QtPrinter& printer = services->qt_printer;
    printer.SetPrinterIndex(static_cast<int>(printer.Printers().size()) - 1);
    printer.qprinter().setPageSize(QPageSize(QPageSize::A4));
    printer.SetOrientation(TPrinterOrientation::poLandscape);
    Form1->pobierz_param_strony();

    // The title block of these pages alone, not the one a new project of
    // the fresh configuration takes.
    // A new project each time: what was printed needs no saving.
    const auto new_project = [] {
        set_project_modified(false);
        Form1->a_ProjectNew->Execute();
    };
    const auto own_title_block = [&new_project] {
        new_project();
        czysc_tabele();
        Form1->make_text_box(1, 10, 20, 300, 60)->Lines().Add("Projekt");
        Form1->make_text_box(2, 320, 20, 200, 19)->Lines().Add("Skala 1:500");
    };
    own_title_block();

    const std::string config = folders().config_folder;
    const std::string dpi = IntToStr(printer.dpi_x());
    fact("paper " + number(printer.physical_width() * 72.0 / printer.dpi_x()) + " " +
         number(printer.physical_height() * 72.0 / printer.dpi_y()));

    // 1. Vector pages into print.pdf: the page holding the fixture line's
    // middle and the one left of it.
    std::pair<int, int> line_cell{0, 0};
    TPoint line_pixel{};
    print_with(*services, [&](Ttustawienia_wydruku& d) {
        user::set_text(d.e_jedn, "2");
        set_check(d.cb_PrintToFile, true);
        // Which page shows the line's middle, as the print command will lay it out.
        print_layout l = layout_now();
        l.xmin -= 20;
        l.xmax += 20;
        const device_page dev = device_rectangle(l);
        const Line_* line = fixture_line();
        const point3 middle{(line->position().x + line->end_point().x) / 2,
                            (line->position().y + line->end_point().y) / 2, 0};
        const TStringGrid& g = *d.sg_kartki;
        for (int c = 0; c < g.ColCount(); ++c)
            for (int r = 0; r < g.RowCount(); ++r) {
                const world_window w = page_window(l, c, r, g.ColCount(), g.RowCount());
                printer_fit(0, 0, dev.page_width, w.left, w.right, w.bottom, w.top, dev.page_height);
                const TPoint p = printer_project(nullptr, middle, nullptr);
                if (p.x > dev.left + 10 && p.x < dev.right - 10 && p.y > dev.top + 10 && p.y < dev.bottom - 10) {
                    line_cell = {c, r};
                    line_pixel = p;
                }
            }
        const int left = line_cell.first > 0 ? line_cell.first - 1 : line_cell.first + 1;
        mark({{left, line_cell.second}, line_cell});
        fact("line " + std::string(line->position().y == line->end_point().y ? "horizontal" : "vertical"));
    });
    {
        print_layout l = layout_now();
        const device_page dev = device_rectangle(l);
        const double ox = printer.offset_x(), oy = printer.offset_y(), res = printer.dpi_x();
        fact("pdf print.pdf pages 2");
        const int c = static_cast<int>(Round(3 / dev.mx));
        // Points on the crosses' arms (half way out) of each page, and the
        // line's middle on its page (second in print order when the other
        // page lies left of it, else first), in inches from the paper's
        // top left corner.
        const int line_page = line_cell.first > 0 ? 2 : 1;
        for (int page = 1; page <= 2; ++page) {
            for (const TPoint corner : {TPoint{dev.left, dev.top}, TPoint{dev.right, dev.bottom}}) {
                fact("ink print.pdf " + IntToStr(page) + " " + number((ox + corner.x + c / 2.0) / res) + " " +
                     number((oy + corner.y) / res));
                fact("ink print.pdf " + IntToStr(page) + " " + number((ox + corner.x) / res) + " " +
                     number((oy + corner.y - c / 2.0) / res));
            }
            // No ink outside the corner, between the arms.
            fact("blank print.pdf " + IntToStr(page) + " " + number((ox + dev.left - c / 2.0) / res) + " " +
                 number((oy + dev.top - c / 2.0) / res));
        }
        fact("ink print.pdf " + IntToStr(line_page) + " " + number((ox + line_pixel.x) / res) + " " +
             number((oy + line_pixel.y) / res));
    }

    // 2. Raster black and white on the "PDF" entry: one file of two pages.
    services->choose_file(config + "entry.pdf");
    print_with(*services, [&](Ttustawienia_wydruku& d) {
        set_check(d.cb_PrintToFile, false);
        user::choose(d.cb_PrintMode, 1);
        set_check(d.cb_BlacknWhite, true);
        mark({{0, 0}, {1, 0}});
    });
    {
        const print_layout l = layout_now();
        const int divisor = raster_divisor(printer.dpi_x());
        const device_page full = device_rectangle(l), small = device_rectangle(l, divisor);
        const int a = full.target_height();
        const int band = a / std::max(1, a / 100);
        std::string heights;
        for (int y = 0; y < a; y += band) {
            const int rows = std::min(band, a - y);
            const int from = static_cast<int>(Round(static_cast<double>(y) * small.target_height() / a));
            const int count = static_cast<int>(Round(static_cast<double>(rows) * small.target_height() / a));
            heights += (heights.empty() ? "" : ",") + IntToStr(std::min(count, small.target_height() - from));
        }
        fact("pdf entry.pdf pages 2");
        fact("images entry.pdf 1 " + IntToStr(small.target_width()) + " " + heights);
    }

    // The profile sheet of a sample project, its texts at scale; then the
    // title block of these pages again.
    new_project();
    make_one_section_sample();
    Form1->tb_PreviewProfile->SetDown(true);
    profile_texts(*services, printer, config);
    own_title_block();

    // 3. One raster colour page into print.png (at the ratio of the steps
    // before the profile sheet's).
    print_with(*services, [&](Ttustawienia_wydruku& d) {
        set_check(d.cb_Fit, false);
        user::set_text(d.e_jedn, "2");
        set_check(d.cb_PrintToFile, true);
        set_check(d.cb_BlacknWhite, false);
        mark({{0, 0}});
    });
    {
        const device_page small = device_rectangle(layout_now(), raster_divisor(printer.dpi_x()));
        fact("png print.png " + IntToStr(small.target_width()) + " " + IntToStr(small.target_height()) + " 24");
    }

    // 4. Three raster black-and-white pages into numbered files.
    write_file(config + "print-4.png", "left by an earlier run");
    print_with(*services, [&](Ttustawienia_wydruku& d) {
        set_check(d.cb_BlacknWhite, true);
        mark({{0, 0}, {1, 0}, {2, 0}});
    });
    {
        const device_page small = device_rectangle(layout_now(), raster_divisor(printer.dpi_x()));
        for (int n = 1; n <= 3; ++n)
            fact("png print-" + IntToStr(n) + ".png " + IntToStr(small.target_width()) + " " +
                 IntToStr(small.target_height()) + " 1");
        fact("gone print-4.png");
    }
    fact("dpi " + dpi);
    // One box for the PDF file, one for each PNG file (the profile
    // sheet's two among them).
    fact("boxes 7 " + IntToStr(static_cast<int64_t>(services->boxes.size())));

    std::string text = "folder " + config + "\n";
    for (const std::string& f : facts) text += f + "\n";
    write_file(folder + "/expected.txt", text);
    program.reset();
    services.reset();
    return 0;
}
