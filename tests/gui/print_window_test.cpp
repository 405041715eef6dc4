// "Drukowanie" as a real window: opened with Ctrl+P from the main window,
// its ratio typed, pages marked with the mouse and shown yellow, its other
// page visited, and cancelled with its button; the first print of a steep
// profile leaves out the pages the sheet does not reach.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "drawing/drawing_state.h"
#include "drawing/print_pages.h"
#include "files/settings_groups.h"
#include "forms/rys1.h"
#include "forms/ustawienia_wydruku.h"
#include "gui/gui_fixture.h"
#include "gui/qt_text.h"
#include "halvoren_build_paths.h"
#include "model/project.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/sysutils.h"

namespace {

using PrintWindow = GuiTest;

QPoint centre(const TRect& r) { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

TEST_F(PrintWindow, PagesAreMarkedYellowWithTheMouseAndCancelPrintsNothing) {
    prog->show_main_window();
    settle();
    // A title block box gives the drawing its extents.
    Form1->make_text_box(1, 10, 20, 300, 60)->Lines().Add("Projekt");
    bool shown = false;
    once_shown(*tustawienia_wydruku, [&] {
        settle();
        shown = true;
        Ttustawienia_wydruku& d = *tustawienia_wydruku;
        QWidget* dialog = window(d);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(d.l_CurrentPrinter->Caption(), "PDF");
        EXPECT_TRUE(d.b_PrinterSetup->Enabled());

        // A small ratio: the title block spans several pages.
        auto* units = widget_as<QLineEdit>(d.e_jedn);
        ASSERT_TRUE(units);
        units->selectAll();
        QTest::keyClicks(units, QStringLiteral("0.2"));
        settle();
        TStringGrid& g = *d.sg_kartki;
        ASSERT_GE(g.ColCount(), 3);
        const int last = g.ColCount() - 1, bottom = g.RowCount() - 1;
        // The pages the box's frame runs over are marked (the grid's first
        // and last rows and columns); pages inside the frame that nothing
        // of the drawing reaches are not. The paper lies across for the
        // title block, wider than tall.
        int inside_unmarked = 0;
        for (int c = 0; c <= last; ++c)
            for (int r = 0; r <= bottom; ++r)
                if (c == 0 || r == 0 || c == last || r == bottom) EXPECT_EQ(g.Cells(c, r), "+") << c << "," << r;
                else inside_unmarked += g.Cells(c, r).empty();
        EXPECT_GT(inside_unmarked, 0);
        EXPECT_EQ(qt().printer().Orientation(), TPrinterOrientation::poLandscape);
        screenshot(dialog, QStringLiteral("Ttustawienia_wydruku_every_page"));

        // Clicks take the first two pages' marks away; a second click on a
        // cell gives its mark back.
        QWidget* grid = widget(&g);
        QTest::mouseClick(grid, Qt::LeftButton, {}, centre(g.CellRect(0, 0)));
        QTest::mouseClick(grid, Qt::LeftButton, {}, centre(g.CellRect(1, 0)));
        QTest::mouseClick(grid, Qt::LeftButton, {}, centre(g.CellRect(1, 0)));
        settle();
        EXPECT_EQ(g.Cells(0, 0), "");
        EXPECT_EQ(g.Cells(1, 0), "+");
        EXPECT_EQ(g.Cells(last, bottom), "+");
        QTest::mouseClick(grid, Qt::LeftButton, {}, centre(g.CellRect(2, 0)));
        settle();
        const QImage picture = grid->grab().toImage();
        const QColor yellow(255, 255, 0), white(255, 255, 255);
        for (const auto& [c, colour] : {std::pair{0, white}, {1, yellow}, {2, white}}) {
            const TRect r = g.CellRect(c, 0);
            EXPECT_EQ(picture.pixelColor(r.Left + 4, r.Top + 4), colour) << c;
            EXPECT_EQ(picture.pixelColor(centre(r)), colour) << c;
        }
        screenshot(dialog, QStringLiteral("Ttustawienia_wydruku"));

        // The options: raster output allows black and white.
        user::choose_page(d.PageControl1, d.ts_Options->PageIndex());
        settle();
        EXPECT_FALSE(widget(d.cb_BlacknWhite)->isEnabled());
        user::choose(d.cb_PrintMode, 1);
        settle();
        EXPECT_TRUE(widget(d.cb_BlacknWhite)->isEnabled());
        screenshot(dialog, QStringLiteral("Ttustawienia_wydruku_options"));
        QTest::mouseClick(widget(d.b_Cancel), Qt::LeftButton);
    });
    key(window(*Form1), Qt::Key_P, Qt::ControlModifier, QStringLiteral("\x10"));
    settle();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(window(*tustawienia_wydruku)->isVisible());
    EXPECT_EQ(drawing().drawing_mode, "print");
    EXPECT_TRUE(IniFile(user_settings_file()).ReadSection("drukowanie").empty());
}

// "mm wydruku" typed 1 -> 5, a margin, raster output and the frame chosen,
// then Anuluj: the next Ctrl+P shows the dialog as it was before, and
// nothing was kept for the next run either.
TEST_F(PrintWindow, CancelForgetsWhatWasTypedAndChosen) {
    prog->show_main_window();
    settle();
    Form1->make_text_box(1, 10, 20, 300, 60)->Lines().Add("Projekt");
    Ttustawienia_wydruku& d = *tustawienia_wydruku;
    struct state {
        std::string mm, units, left;
        int mode, borders;
        bool operator==(const state&) const = default;
    };
    auto now = [&d] {
        return state{d.e_mm->Text(), d.e_jedn->Text(), d.e_ml->Text(), d.cb_PrintMode->ItemIndex(),
                     d.rg_Borders->ItemIndex()};
    };
    state shown_first{}, typed{}, shown_again{};
    bool first = false, second = false;
    once_shown(d, [&] {
        settle();
        first = true;
        shown_first = now();
        auto* mm = widget_as<QLineEdit>(d.e_mm);
        ASSERT_TRUE(mm);
        mm->selectAll();
        QTest::keyClicks(mm, QStringLiteral("5"));
        user::choose_page(d.PageControl1, d.ts_Options->PageIndex());
        settle();
        auto* left = widget_as<QLineEdit>(d.e_ml);
        ASSERT_TRUE(left);
        left->selectAll();
        QTest::keyClicks(left, QStringLiteral("25"));
        user::choose(d.cb_PrintMode, 1);
        user::choose(d.rg_Borders, 1);
        settle();
        typed = now();
        QTest::mouseClick(widget(d.b_Cancel), Qt::LeftButton);
    });
    key(window(*Form1), Qt::Key_P, Qt::ControlModifier, QStringLiteral("\x10"));
    settle();
    ASSERT_TRUE(first);
    EXPECT_EQ(typed.mm, "5");
    EXPECT_EQ(typed.left, "25");
    EXPECT_EQ(typed.mode, 1);
    once_shown(d, [&] {
        settle();
        second = true;
        shown_again = now();
        screenshot(window(d), QStringLiteral("Ttustawienia_wydruku_after_cancel"));
        QTest::mouseClick(widget(d.b_Cancel), Qt::LeftButton);
    });
    key(window(*Form1), Qt::Key_P, Qt::ControlModifier, QStringLiteral("\x10"));
    settle();
    ASSERT_TRUE(second);
    EXPECT_EQ(shown_first.mm, "1");
    EXPECT_TRUE(shown_again == shown_first) << shown_again.mm << " " << shown_again.left << " " << shown_again.mode;
    EXPECT_TRUE(IniFile(user_settings_file()).ReadSection("drukowanie").empty());
}

// "Dopasuj do strony" shows the ratio the page prints at: a millimetre of
// the printed page for as many drawing units as the dialog says. The
// ratio typed before (5 mm for 100 units) gives way to one millimetre.
TEST_F(PrintWindow, AFittedPagePrintsAtTheRatioTheDialogShows) {
    prog->show_main_window();
    settle();
    Form1->make_text_box(1, 10, 20, 300, 60)->Lines().Add("Projekt");
    std::string mm, units;
    bool shown = false;
    once_shown(*tustawienia_wydruku, [&] {
        settle();
        shown = true;
        Ttustawienia_wydruku& d = *tustawienia_wydruku;
        auto* mm_field = widget_as<QLineEdit>(d.e_mm);
        ASSERT_TRUE(mm_field);
        mm_field->selectAll();
        QTest::keyClicks(mm_field, QStringLiteral("5"));
        settle();
        QTest::mouseClick(widget(d.cb_Fit), Qt::LeftButton);
        settle();
        EXPECT_TRUE(d.cb_Fit->Checked());
        mm = d.e_mm->Text();
        units = d.e_jedn->Text();
        screenshot(window(d), QStringLiteral("Ttustawienia_wydruku_fit"));
        // Into "print.pdf", whose box says so.
        user::choose_page(d.PageControl1, d.ts_Options->PageIndex());
        settle();
        if (!d.cb_PrintToFile->Checked()) QTest::mouseClick(widget(d.cb_PrintToFile), Qt::LeftButton);
        settle();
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
        QTest::mouseClick(widget(d.b_Print), Qt::LeftButton);
    });
    key(window(*Form1), Qt::Key_P, Qt::ControlModifier, QStringLiteral("\x10"));
    settle();
    ASSERT_TRUE(shown);
    EXPECT_EQ(mm, "1");
    double k = 0;
    ASSERT_TRUE(TryStrToFloat(fix_decimal_separator(units), k)) << units;
    ASSERT_GT(k, 0);
    // The page's pixels a drawing unit times the printer's millimetres a
    // pixel: the millimetres a unit takes on paper, 1 / k.
    const printer_params p = read_printer_params(services().printer());
    const double mm_a_pixel = 25.4 / p.dpi_x;
    EXPECT_NEAR(printer_view().scale_x * mm_a_pixel * k, 1.0, 0.002) << "1 : " << units;
}

// The first print a new user makes: a fresh configuration, a profile of five
// nodes down a hillside (50 m apart, the ground falling 5 m from node to
// node, the pipe 2 m under it), Ctrl+P and Drukuj with the dialog as it
// opens, on the "PDF" entry, whose file dialog names the file. The sheet's
// lines fall across its grid of pages from the top left to the bottom
// right, so the grid's pages above the ground at its right hold nothing:
// they are not marked, and every page printed shows some of the sheet. Each
// page is rendered (poppler's pdftoppm) and looked at inside its printable
// area, clear of the corner crosses; the pages are kept as pictures.
class FreshPrintWindow : public GuiTest {
protected:
    FreshPrintWindow() : GuiTest(fresh_configuration{}) {}
};

TEST_F(FreshPrintWindow, TheFirstPrintOfASteepProfilePrintsNoBlankPage) {
    prog->show_main_window();
    settle();
    decimal_separator = '.';
    model().profiles.clear();
    odcinek p;
    p.nazwa = "K";
    p.idp = 1;
    p.rysuj = true;
    p.stala = 3;  // every value kept as typed
    p.pl2r_wart = true;
    for (int i = 0; i < 5; ++i) {
        wezel w;
        w.id = static_cast<uint16_t>(i + 1);
        czysty_wezel(w);
        w.wez = "K" + std::to_string(i + 1);
        w.odl = 50.0 * i;
        w.dlug = i < 4 ? 50 : 0;
        w.ter = w.ter_used = value_pair(102 - 5.0 * i);
        w.dno = value_pair(100 - 5.0 * i);
        w.fi = value_pair(200);
        p.nodes.push_back(w);
    }
    model().profiles.push_back(p);
    Form1->rg_ManuallyValueDistance->SetItemIndex(0);
    Form1->tabs_odswiez(0);
    settle();

    const std::string pdf = home.file("hillside.pdf");
    // The "PDF" entry's file dialog is given the file's name; the box that
    // says where the print went is closed.
    auto* answerer = new QTimer(QApplication::instance());
    answerer->setInterval(20);
    QObject::connect(answerer, &QTimer::timeout, [pdf] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) return;
            name->clear();
            QTest::keyClicks(name, gui::os_path(pdf));
            QTest::keyClick(name, Qt::Key_Return);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->accept();
        }
    });
    answerer->start();
    int columns = 0, rows = 0, marked = 0;
    std::vector<std::pair<int, int>> unmarked;
    print_layout layout;
    bool shown = false;
    once_shown(*tustawienia_wydruku, [&] {
        settle();
        shown = true;
        Ttustawienia_wydruku& d = *tustawienia_wydruku;
        const TStringGrid& g = *d.sg_kartki;
        columns = g.ColCount();
        rows = g.RowCount();
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                if (g.Cells(c, r) == "+") ++marked;
                else unmarked.push_back({c, r});
        layout.printer = read_printer_params(services().printer());
        layout.offsets = page_offsets(layout.printer);
        layout.margins = {StrToFloat(d.e_ml->Text()), StrToFloat(d.e_mr->Text()), StrToFloat(d.e_mt->Text()),
                          StrToFloat(d.e_md->Text())};
        layout.page = page_size(layout.printer, layout.margins);
        screenshot(window(d), QStringLiteral("Ttustawienia_wydruku_hillside"));
        QTest::mouseClick(widget(d.b_Print), Qt::LeftButton);
    });
    key(window(*Form1), Qt::Key_P, Qt::ControlModifier, QStringLiteral("\x10"));
    settle();
    answerer->stop();
    delete answerer;
    ASSERT_TRUE(shown);
    ASSERT_TRUE(FileExists(pdf));
    // The ground falls 20 m along the profile, at the vertical 1 : 100 of a
    // fresh configuration 200 mm of paper, more than the 190 mm of an A4
    // page across within its margins (210 - 5 - 15): the grid has pages
    // above the ground at its right, in its top row, and leaves them out.
    EXPECT_GE(rows, 2);
    EXPECT_FALSE(unmarked.empty());
    for (const auto& [c, r] : unmarked) {
        EXPECT_EQ(r, 0) << c;
        EXPECT_GT(c, 0) << r;
    }
    EXPECT_EQ(marked + static_cast<int>(unmarked.size()), columns * rows);

    // As many pages as were marked.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {gui::os_path(pdf)});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(pages.hasMatch());
    ASSERT_EQ(pages.captured(1).toInt(), marked);

    // Each page shows some of the sheet inside its printable area, 5 mm in
    // from each side (clear of the corner crosses).
    const device_page dev = device_rectangle(layout);
    const double dpi = 50;  // of the rendered pictures
    const double px = dpi / layout.printer.dpi_x;
    const double in = 5 / dev.mx;
    const QRect area(static_cast<int>((layout.printer.offset_x + dev.left + in) * px),
                     static_cast<int>((layout.printer.offset_y + dev.top + in) * px),
                     static_cast<int>((dev.right - dev.left - 2 * in) * px),
                     static_cast<int>((dev.bottom - dev.top - 2 * in) * px));
    const QString stem = QStringLiteral(HALVOREN_SCREENSHOT_DIR "/hillside_print");
    QDir().mkpath(QStringLiteral(HALVOREN_SCREENSHOT_DIR));
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-png"), QStringLiteral("-gray"), QStringLiteral("-r"),
                                 QString::number(dpi), gui::os_path(pdf), stem}),
              0);
    for (int page = 1; page <= marked; ++page) {
        SCOPED_TRACE(page);
        const QString picture = stem + QStringLiteral("-%1.png").arg(page, marked >= 10 ? 2 : 1, 10, QLatin1Char('0'));
        const QImage image(picture);
        ASSERT_FALSE(image.isNull()) << picture.toStdString();
        int darkest = 255;
        for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
            for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        // Ink: a line of any colour (the ground's light grey is 183).
        EXPECT_LT(darkest, 224) << "page " << page << " shows nothing of the sheet";
    }
}

}  // namespace
