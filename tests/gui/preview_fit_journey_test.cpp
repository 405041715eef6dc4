// The preview of a new user's main window at 1600 x 1000: its first showing
// fits the whole sheet into the viewport with 20 pixels to spare on the
// tighter side, a view the user zoomed stays when the preview is left and
// shown again, and another sheet's button fits that sheet anew.
#include <QApplication>
#include <QWheelEvent>
#include <QtTest/QtTest>

#include <algorithm>

#include "forms/rys1.h"
#include "gui/form_window.h"
#include "gui/gui_fixture.h"
#include "platform/sysutils.h"
#include "support/sample_project.h"
#include "widgets/zoom_panel.h"

namespace {

class PreviewFit : public GuiTest {
protected:
    void SetUp() override {
        decimal_separator = '.';
        euro_rounding = false;
        prog->show_main_window();
        settle();
        QWidget* main = window(*Form1);
        static_cast<gui::FormWindow*>(main)->end_maximizing();
        main->showNormal();
        main->resize(1600, 1000);
        settle();
        QApplication::setActiveWindow(main);
        settle();
    }
    static Zoom_panel& panel() { return *Form1->Zoombox; }
    QWidget* box() { return widget(panel().box()); }

    // The drawing's extents as pixels of the current view: left, top,
    // right and bottom.
    static QRect drawing_pixels() {
        const TPoint a = panel().world_to_screen(Form1->preview_min_extents[0], Form1->preview_max_extents[1]);
        const TPoint b = panel().world_to_screen(Form1->preview_max_extents[0], Form1->preview_min_extents[1]);
        return QRect(QPoint(a.x, a.y), QPoint(b.x, b.y));
    }
    // The drawing stands inside the box with 20 pixels around it, and on
    // one side of the tighter axis it reaches that margin (a pixel of
    // rounding either way).
    void expect_fitted() {
        const QRect d = drawing_pixels();
        const int w = box()->width(), h = box()->height();
        SCOPED_TRACE(QString("drawing %1,%2 %3x%4 in %5x%6")
                         .arg(d.left())
                         .arg(d.top())
                         .arg(d.width())
                         .arg(d.height())
                         .arg(w)
                         .arg(h)
                         .toStdString());
        EXPECT_GE(d.left(), 19);
        EXPECT_GE(d.top(), 19);
        EXPECT_LE(d.right(), w - 19);
        EXPECT_LE(d.bottom(), h - 19);
        const int spare_x = std::min(d.left(), w - 1 - d.right());
        const int spare_y = std::min(d.top(), h - 1 - d.bottom());
        EXPECT_LE(std::min(spare_x, spare_y), 21);
    }
    void wheel_up() {
        QWheelEvent up(QPointF(200, 200), box()->mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box(), &up);
        settle();
    }
};

TEST_F(PreviewFit, TheFirstShowingFitsTheSheetLaterShowingsKeepTheViewAndASheetButtonFitsAnew) {
    ASSERT_EQ(window(*Form1)->size(), QSize(1600, 1000));
    make_sample_project_with_mark_and_sump();
    click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
    settle();
    ASSERT_TRUE(Form1->drawing_loaded);
    ASSERT_GT(box()->width(), 800);
    expect_fitted();

    // Zoomed in by the wheel (the scale times 1.25), the view outlives a
    // visit to the table.
    const double fitted_scale = panel().scale();
    wheel_up();
    EXPECT_DOUBLE_EQ(panel().scale(), fitted_scale * 1.25);
    const zoom_view zoomed = panel().current();
    click_tab(Form1->PageControl1, Form1->ts_Data);
    settle();
    click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
    settle();
    EXPECT_EQ(panel().current(), zoomed);

    // The scheme's button shows the scheme whole, and the profile's the
    // profile whole again.
    QTest::mouseClick(widget(Form1->tb_PreviewScheme), Qt::LeftButton);
    settle();
    ASSERT_TRUE(Form1->tb_PreviewScheme->Down());
    expect_fitted();
    wheel_up();
    QTest::mouseClick(widget(Form1->tb_PreviewProfile), Qt::LeftButton);
    settle();
    ASSERT_TRUE(Form1->tb_PreviewProfile->Down());
    expect_fitted();
}

}  // namespace
