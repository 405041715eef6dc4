// A drawing's texts at their scale, measured on what a person sees: the
// preview's picture and the page of a raster print (a PNG file), drawn from
// a fresh configuration. A text of height h drawing units shows its
// capitals h times the scale high, within 5 %, horizontal or turned, and
// its characters as wide as its width factor makes them.
#include <QApplication>
#include <QDir>
#include <QSizeF>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <string>
#include <utility>

#include "drawing/containers.h"
#include "drawing/entities.h"
#include "drawing/print_pages.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/ustawienia_wydruku.h"
#include "gui/glyph_box.h"
#include "gui/gui_fixture.h"
#include "gui/qt_printer.h"
#include "gui/qt_text.h"
#include "halvoren_build_paths.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/sample_project.h"
#include "widgets/zoom_panel.h"

namespace {

// A text of the drawing as it was drawn.
struct drawn_text {
    point3 anchor;      // the alignment point
    double height = 0;  // drawing units
    double width_factor = 1;
    int rotation = 0;
};

class TextScale : public GuiTest {
protected:
    TextScale() : GuiTest(fresh_configuration{}) {}

    void SetUp() override {
        prog->show_main_window();
        settle();
        decimal_separator = '.';
        make_sample_project_with_mark_and_sump();
    }

    // The text of the preview drawing that reads `s`, the one nearest the
    // line x = `near` when several do.
    static drawn_text find_text(const std::string& s, double near = 0) {
        drawn_text found;
        double best = -1;
        for (const Entity_List* list : Form1->selection->lists())
            for (const auto& e : list->entities())
                if (const auto* t = dynamic_cast<const Text_*>(e.get()); t && Trim(t->text) == s) {
                    const double d = std::fabs(t->alignment_point().x - near);
                    if (best >= 0 && d >= best) continue;
                    best = d;
                    found = {t->alignment_point(), t->height(), t->width_factor(), t->rotation()};
                }
        if (best < 0) ADD_FAILURE() << "no text " << s;
        return found;
    }

    // The face the preview and printing draw in.
    static std::string face() {
        const std::string name = topcje->cb_fonts->Text();
        return name.empty() || name.find('.') != std::string::npos ? "Arial" : name;
    }

    // The box of a text's ink, its length along the base line and its
    // height across it, as the face draws it with its capitals `cap`
    // pixels high, at its own width.
    static QSizeF ink_box(const std::string& s, double cap) {
        TFont f;
        f.Name = face();
        f.SetCapHeight(1000);
        const QFont q = gui::qfont(f);
        const double per = 1000 / gui::capital_ems(q) / q.pixelSize() * cap / 1000;
        const QRectF r = QFontMetricsF(q).tightBoundingRect(gui::qs(s));
        return {r.width() * per, r.height() * per};
    }

    // The glyphs of a horizontal text centred on its alignment point (a
    // node name) and of a vertical one centred on its (a value at a node),
    // measured in the picture: the box of their ink is the box of the
    // face's glyphs with capitals the text's height times the scale high
    // (within 5 %), the length narrowed by the text's width factor.
    static void expect_at_scale(const QImage& picture, const drawn_text& name, TPoint name_at, const drawn_text& value,
                                TPoint value_at, double pixels_a_unit) {
        {
            SCOPED_TRACE("the node name");
            const double cap = name.height * pixels_a_unit;
            ASSERT_GT(cap, 15) << "too small to measure";
            const int c = static_cast<int>(std::lround(cap));
            const QSizeF ink = ink_box("S2", cap);
            const glyph_box g = glyphs_in(picture, QRect(name_at.x - 2 * c, name_at.y - 2 * c, 4 * c, 2 * c + c / 2));
            ASSERT_FALSE(g.box.isEmpty());
            EXPECT_NEAR(g.box.height(), ink.height(), 0.05 * ink.height());
            EXPECT_NEAR(g.box.width(), ink.width() * name.width_factor, 0.05 * ink.width() * name.width_factor);
            // The base line at the anchor, the capitals above it.
            EXPECT_NEAR(g.box.bottom() + 1, name_at.y, 0.1 * cap);
            EXPECT_NEAR(g.box.center().x(), name_at.x, 0.15 * cap);
        }
        {
            SCOPED_TRACE("the value turned upright");
            ASSERT_EQ(value.rotation, 90);
            ASSERT_DOUBLE_EQ(value.width_factor, 0.9) << "the table's style";
            const double cap = value.height * pixels_a_unit;
            const int c = static_cast<int>(std::lround(cap));
            const QSizeF ink = ink_box("40.00", cap);
            const double length = ink.width() * value.width_factor;
            // The value stands left of its base line, centred along it,
            // within its row.
            const int half = static_cast<int>(std::lround(length / 2 + 0.15 * cap));
            const glyph_box g =
                glyphs_in(picture, QRect(value_at.x - 2 * c, value_at.y - half - 2, 2 * c + c / 4, 2 * half + 4));
            ASSERT_FALSE(g.box.isEmpty());
            EXPECT_NEAR(g.box.width(), ink.height(), 0.05 * ink.height());
            EXPECT_NEAR(g.box.height(), length, 0.05 * length);
            EXPECT_NEAR(g.box.right() + 1, value_at.x, 0.1 * cap);
        }
    }

    // Closes the box that says where the print went, once it shows.
    void close_the_saved_box() {
        auto* poll = new QTimer(QApplication::instance());
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [poll] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->accept();
                poll->stop();
                poll->deleteLater();
            }
        });
        poll->start();
    }

    // The print layout as the dialog leaves it.
    static print_layout layout_now() {
        const Ttustawienia_wydruku& d = *tustawienia_wydruku;
        print_layout l;
        l.printer = read_printer_params(services().printer());
        l.offsets = page_offsets(l.printer);
        l.margins = {StrToFloat(d.e_ml->Text()), StrToFloat(d.e_mr->Text()), StrToFloat(d.e_mt->Text()),
                     StrToFloat(d.e_md->Text())};
        l.page = page_size(l.printer, l.margins);
        l.units = StrToFloat(d.e_jedn->Text());
        l.mm = StrToFloat(d.e_mm->Text());
        l.fit = d.cb_Fit->Checked();
        l.centre = d.cb_CenterOnPage->Checked();
        // The print widens the extents by 20 millimetres on both sides.
        l.xmin = Form1->preview_min_extents[0] - 20;
        l.xmax = Form1->preview_max_extents[0] + 20;
        l.ymin = Form1->preview_min_extents[1];
        l.ymax = Form1->preview_max_extents[1];
        return l;
    }

    // Prints the profile sheet as one raster page into "print.png": the
    // page fitted, or at 1 : 100 the page that shows the point.
    QImage print_raster_page(bool fit, const point3& shown) {
        bool printed = false;
        once_shown(*tustawienia_wydruku, [&] {
            settle();
            Ttustawienia_wydruku& d = *tustawienia_wydruku;
            user::choose(d.cb_PrintMode, 1);
            if (!d.cb_PrintToFile->Checked()) user::click(d.cb_PrintToFile);
            if (d.cb_Fit->Checked() != fit) user::click(d.cb_Fit);
            if (!fit) {
                user::set_text(d.e_mm, "1");
                user::set_text(d.e_jedn, "100");
                // Only the page that shows the point is printed.
                TStringGrid& g = *d.sg_kartki;
                const print_layout l = layout_now();
                const device_page dev = device_rectangle(l, raster_divisor(l.printer.dpi_x));
                for (int c = 0; c < g.ColCount(); ++c)
                    for (int r = 0; r < g.RowCount(); ++r) {
                        const world_window w = page_window(l, c, r, g.ColCount(), g.RowCount());
                        printer_fit(0, 0, dev.page_width, w.left, w.right, w.bottom, w.top, dev.page_height);
                        const TPoint p = printer_project(nullptr, shown, nullptr);
                        const bool inside = p.x > dev.left + 200 && p.x < dev.right - 200 && p.y > dev.top + 200 &&
                                            p.y < dev.bottom - 200;
                        g.SetCell(c, r, inside ? "+" : "");
                    }
            }
            printed = true;
            close_the_saved_box();
            QTest::mouseClick(widget(d.b_Print), Qt::LeftButton);
        });
        Form1->sb_printClick(nullptr);
        settle();
        EXPECT_TRUE(printed);
        const QString file = gui::os_path(path_join(folders().config_folder, "print.png"));
        QImage page(file);
        EXPECT_FALSE(page.isNull()) << file.toStdString();
        return page;
    }
};

TEST_F(TextScale, ThePreviewShowsTextsAtTheViewsScale) {
    click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
    settle();
    ASSERT_TRUE(Form1->Zoombox->view_set());
    const drawn_text name = find_text("S2");
    const drawn_text value = find_text("40.00", name.anchor.x);
    // Close enough for the capitals to be some 40 pixels high.
    const double scale = 40 / name.height;
    const double half_x = Form1->Zoombox->box()->Width() / scale / 2;
    const double half_y = Form1->Zoombox->box()->Height() / scale / 2;
    Form1->Zoombox->zoom_to_window({name.anchor.x - half_x, name.anchor.x + half_x, name.anchor.y - half_y,
                                    name.anchor.y + half_y});
    Form1->Zoombox->redraw();
    settle();
    const QImage picture = widget(Form1->Zoombox->box())->grab().toImage();
    const zoom_view& v = Form1->Zoombox->current();
    EXPECT_NEAR(v.scale_x, v.scale_y, 1e-9 * v.scale_y);
    expect_at_scale(picture, name, Form1->Zoombox->world_to_screen(name.anchor.x, name.anchor.y), value,
                    Form1->Zoombox->world_to_screen(value.anchor.x, value.anchor.y), v.scale_y);
    screenshot(window(*Form1), QStringLiteral("TForm1_podglad_tekst_w_skali"));
}

TEST_F(TextScale, ARasterPageAtOneToAHundredPrintsTextsAtTheirHeight) {
    // The drawing the print reads back, to know where the texts stand.
    Form1->draw_make("print");
    Form1->wgraj_rysunek();
    const drawn_text name = find_text("S2");
    const QImage page = print_raster_page(false, name.anchor);
    ASSERT_FALSE(page.isNull());
    QDir().mkpath(QStringLiteral(HALVOREN_SCREENSHOT_DIR));
    page.save(QStringLiteral(HALVOREN_SCREENSHOT_DIR "/print_raster_1_100.png"));
    // 1 : 100 on the "PDF" entry's page printed at 300 dots per inch:
    // 100 units (millimetres) of the drawing a millimetre of paper.
    const double pixels_a_unit = 300 / 25.4 / 100;
    EXPECT_NEAR(printer_view().scale_y, pixels_a_unit, 1e-3 * pixels_a_unit);
    EXPECT_NEAR(name.height, 190, 1e-9) << "1.9 millimetres at 1 : 100";
    Form1->wgraj_rysunek();
    const drawn_text value = find_text("40.00", name.anchor.x);
    expect_at_scale(page, name, printer_project(nullptr, name.anchor, nullptr), value,
                    printer_project(nullptr, value.anchor, nullptr), pixels_a_unit);
}

TEST_F(TextScale, ARasterPageFittedToThePagePrintsTextsAtThePagesScale) {
    // A sheet about as large as its page.
    make_one_section_sample();
    Form1->draw_make("print");
    Form1->wgraj_rysunek();
    const drawn_text name = find_text("S2");
    const QImage page = print_raster_page(true, name.anchor);
    ASSERT_FALSE(page.isNull());
    QDir().mkpath(QStringLiteral(HALVOREN_SCREENSHOT_DIR));
    page.save(QStringLiteral(HALVOREN_SCREENSHOT_DIR "/print_raster_fitted.png"));
    const double pixels_a_unit = printer_view().scale_y;
    ASSERT_GT(name.height * pixels_a_unit, 15) << "the sample's texts too small to measure on the fitted page";
    Form1->wgraj_rysunek();
    const drawn_text value = find_text("40.00", name.anchor.x);
    expect_at_scale(page, name, printer_project(nullptr, name.anchor, nullptr), value,
                    printer_project(nullptr, value.anchor, nullptr), pixels_a_unit);
}

}  // namespace
