// The panels of the real main window, with Qt's mouse and key events.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QTabBar>
#include <QtTest/QtTest>

#include <string>

#include "forms/rys1.h"
#include "gui/form_window.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/settings_state.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"

namespace {

// --- the treatment-plant page ------------------------------------------------------------

class TreatmentPlantJourney : public MainWindowTest {
protected:
    // The menu's item chosen with the mouse: the title in the menu bar, then
    // the item in the menu it opens.
    void choose_from_menu(const QString& title, const QString& item) {
        QMenuBar* bar = window(*Form1)->menu_bar();
        ASSERT_NE(bar, nullptr);
        QAction* menu_action = nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == title) menu_action = a;
        ASSERT_NE(menu_action, nullptr) << title.toStdString();
        QMenu* menu = menu_action->menu();
        ASSERT_NE(menu, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu_action).center());
        settle();
        ASSERT_TRUE(menu->isVisible());
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == item) chosen = a;
        ASSERT_NE(chosen, nullptr) << item.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
        settle();
    }
    // The bar moved with the keyboard: a click to focus it, then the key.
    void press_on(TTrackBar* bar, Qt::Key k) {
        auto* slider = widget_as<QSlider>(bar);
        ASSERT_NE(slider, nullptr);
        slider->setFocus(Qt::MouseFocusReason);
        key(slider, k);
        settle();
    }
    // Pixels of a colour in a widget's picture.
    static int pixels(const QImage& picture, const QRect& area, QRgb colour) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (picture.rect().contains(x, y) && (picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
        return n;
    }
    // Saves the page's picture and counts, inside it, the black of the
    // sketch and the red of the real figure.
    void shoot(TTabSheet* page, const QString& name, TPaintBox* sketch, TLabel* figure) {
        QWidget* w = widget(page);
        ASSERT_TRUE(w->isVisible()) << name.toStdString();
        const QImage picture = QImage(screenshot(w, name)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull());
        const qreal ratio = picture.devicePixelRatio();
        auto inside = [&](const TControl* c) {
            const QRect r = widget(c) ? widget(c)->geometry() : QRect(c->Left(), c->Top(), c->Width(), c->Height());
            return QRect(r.topLeft() * ratio, r.size() * ratio);
        };
        // The hatch: black lines across the bounds.
        EXPECT_GT(pixels(picture, inside(sketch), qRgb(0, 0, 0)), sketch->Width()) << name.toStdString();
        // The figure in red.
        const QRect text =
            QRect(figure->Left() * ratio, figure->Top() * ratio, figure->Width() * ratio, figure->Height() * ratio);
        int red = 0;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x) {
                if (!picture.rect().contains(x, y)) continue;
                const QColor c = picture.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++red;
            }
        EXPECT_GT(red, 20) << name.toStdString() << ": the real figure is red";
    }
};

TEST_F(TreatmentPlantJourney, BothPagesShowTheSketchAndARedRealFigure) {
    decimal_separator = '.';
    euro_rounding = true;
    ASSERT_FALSE(Form1->ts_SewageTreatment->TabVisible());
    choose_from_menu(gui::qs(Form1->mi_Tools->Caption()), gui::qs(Form1->a_SewageTreatmentPlant->Caption()));
    ASSERT_TRUE(Form1->a_SewageTreatmentPlant->Checked());
    ASSERT_EQ(Form1->PageControl1->ActivePage(), Form1->ts_SewageTreatment);
    click_tab(Form1->PageControl2, Form1->ts_Drainage);

    // The length bar to its end: 30 m lines are longer than a bed may be.
    press_on(Form1->tb_DrainageTrenchLength, Qt::Key_End);
    EXPECT_EQ(Form1->tb_DrainageTrenchLength->Position(), 30);
    EXPECT_TRUE(Form1->l_DrainageRealLength->Caption().ends_with(": 90.0")) << Form1->l_DrainageRealLength->Caption();
    EXPECT_EQ(Form1->l_DrainageRealLength->Font().Color, clRed);
    EXPECT_EQ(Form1->Shape1->Width(), 148);
    // Right on the vertical bar crosses to the length's bar.
    press_on(Form1->tb_DrainageTrenchAmount, Qt::Key_Right);
    EXPECT_TRUE(Form1->tb_DrainageTrenchLength->Focused());
    auto* label = widget_as<QLabel>(Form1->l_DrainageRealLength);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(gui::cp(label->text()), Form1->l_DrainageRealLength->Caption());
    shoot(Form1->ts_Drainage, QStringLiteral("TForm1_ts_Drainage"), Form1->Shape1, Form1->l_DrainageRealLength);

    // The filter: without the correction a minimum above the area is red.
    click_tab(Form1->PageControl2, Form1->ts_SandFilter);
    Form1->cb_SandFilterAutoCorrect->SetChecked(false);
    Form1->se_SandFilterMinArea->SetValue(100);
    Form1->cb_SandFilterAutoCorrect->SetChecked(true);
    settle();
    press_on(Form1->tb_SandFilterWidth, Qt::Key_Home);
    EXPECT_EQ(Form1->tb_SandFilterWidth->Position(), 1);
    // The width bar is focused: the length is corrected to 100 / 1, held at 20.
    EXPECT_EQ(Form1->tb_SandFilterLength->Position(), 20);
    EXPECT_TRUE(Form1->l_SandFilterRealArea->Caption().ends_with(": 20")) << Form1->l_SandFilterRealArea->Caption();
    EXPECT_EQ(Form1->l_SandFilterRealArea->Font().Color, clRed);
    EXPECT_EQ(Form1->l_SandFilterDimensions->Caption(), "1m x20m");
    shoot(Form1->ts_SandFilter, QStringLiteral("TForm1_ts_SandFilter"), Form1->Shape2, Form1->l_SandFilterRealArea);
}

// --- the side panel ----------------------------------------------------------------------

class SidePanelJourney : public MainWindowTest {
protected:
    // The panel as the window shows it: the grid's widget beside the table
    // or the preview, the bar's widget at its left, both on the page.
    void expect_shown(TTabSheet* page, bool shown) {
        QWidget* side = widget(Form1->p_Side);
        QWidget* bar = widget(Form1->pan);
        ASSERT_NE(side, nullptr);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(side->isVisible(), shown);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(widget(page)->isAncestorOf(bar));
        EXPECT_TRUE(widget(page)->isAncestorOf(side));
        QWidget* beside = widget(page == Form1->ts_Data ? static_cast<TControl*>(Form1->sg1) : Form1->Zoombox);
        // The table or the preview ends where the bar begins.
        EXPECT_LE(beside->geometry().right(), bar->geometry().left() + 1);
        EXPECT_EQ(beside->width(), widget(page)->width() - Form1->pan->Width() - (shown ? Form1->p_Side->Width() : 0));
        if (shown) {
            EXPECT_LE(bar->geometry().right(), side->geometry().left());
        }
        EXPECT_EQ(Form1->a_Panel->Checked(), shown);
    }
};

// The main tabs stand at one height on every page: a click aimed at a tab
// from the treatment page lands on it.
TEST_F(TreatmentPlantJourney, TheMainTabsStandAtOneHeightOnEveryPage) {
    choose_from_menu(gui::qs(Form1->mi_Tools->Caption()), gui::qs(Form1->a_SewageTreatmentPlant->Caption()));
    ASSERT_EQ(Form1->PageControl1->ActivePage(), Form1->ts_SewageTreatment);
    QTabBar* tabs = nullptr;
    for (QTabBar* t : widget(Form1->PageControl1)->findChildren<QTabBar*>())
        if (t->parentWidget() == widget(Form1->PageControl1) || !tabs) tabs = t;
    ASSERT_NE(tabs, nullptr);
    const auto tabs_top = [&] { return tabs->mapTo(window(*Form1), QPoint(0, 0)).y(); };
    const int on_treatment = tabs_top();
    screenshot(window(*Form1), QStringLiteral("main_tabs_treatment"));
    for (TTabSheet* page : {Form1->ts_Data, Form1->ts_InfoTable, Form1->ts_DrawingPreview, Form1->ts_SewageTreatment}) {
        click_tab(Form1->PageControl1, page);
        EXPECT_EQ(tabs_top(), on_treatment) << page->Name();
    }
    EXPECT_FALSE(Form1->tb_panel->Enabled());
    click_tab(Form1->PageControl1, Form1->ts_Data);
    EXPECT_TRUE(Form1->tb_panel->Enabled());
}

TEST_F(SidePanelJourney, F4AndTheBarShowAndHideThePanelOnBothPages) {
    ASSERT_EQ(Form1->PageControl1->ActivePage(), Form1->ts_Data);
    expect_shown(Form1->ts_Data, true);
    EXPECT_TRUE(widget(Form1->tb_panel)->isVisible());
    screenshot(window(*Form1), QStringLiteral("TForm1_side_panel_data"));

    // F4 typed into the table hides it; a click on the bar shows it again.
    key(table, Qt::Key_F4);
    settle();
    expect_shown(Form1->ts_Data, false);
    EXPECT_EQ(Form1->pan->Caption(), "«"_cp);
    QTest::mouseClick(widget(Form1->pan), Qt::LeftButton);
    settle();
    expect_shown(Form1->ts_Data, true);

    // The preview page takes the panel with all 26 kinds.
    click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
    expect_shown(Form1->ts_DrawingPreview, true);
    EXPECT_EQ(Form1->sag_Panel->RowCount(), 27);
    EXPECT_TRUE(widget(Form1->gb_PreviewPanel)->isVisible());
    EXPECT_FALSE(widget(Form1->tb_panel)->isVisible());
    screenshot(window(*Form1), QStringLiteral("TForm1_side_panel_preview"));
    QTest::mouseClick(widget(Form1->pan), Qt::LeftButton);
    settle();
    expect_shown(Form1->ts_DrawingPreview, false);
    EXPECT_EQ(Form1->pan->Caption(), "«"_cp);

    // Back on the data page it stays hidden until F4.
    click_tab(Form1->PageControl1, Form1->ts_Data);
    expect_shown(Form1->ts_Data, false);
    key(table, Qt::Key_F4);
    settle();
    expect_shown(Form1->ts_Data, true);
    EXPECT_LT(Form1->sag_Panel->RowCount(), 27);
}

}  // namespace
