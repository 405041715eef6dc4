// "Drukowanie" as a real window: opened with Ctrl+P from the main window,
// its ratio typed, pages marked with the mouse and shown yellow, its other
// page visited, and cancelled with its button.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <string>

#include "drawing/drawing_state.h"
#include "drawing/print_pages.h"
#include "files/settings_groups.h"
#include "forms/rys1.h"
#include "forms/ustawienia_wydruku.h"
#include "gui/gui_fixture.h"
#include "gui/qt_text.h"
#include "model/utils.h"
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
        // Every page is marked; the paper lies across for the title block,
        // wider than tall.
        for (int c = 0; c <= last; ++c)
            for (int r = 0; r <= bottom; ++r) EXPECT_EQ(g.Cells(c, r), "+") << c << "," << r;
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

}  // namespace
