// The panels of the real main window, with Qt's mouse and key events.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QTabBar>
#include <QtTest/QtTest>

#include <string>

#include "costing/bill.h"
#include "files/project_writer.h"
#include "forms/ed_obiekt.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "gui/form_window.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/drainage.h"
#include "model/project_edit.h"
#include "model/settings_state.h"
#include "model/sumps.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"
#include "support/drainage_field.h"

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

// The drainage field of RR1 -> RZ1 (4 drains of 18 m, 2 beds, a trench
// 0.50 m wide) in the window, the automatic trench width off so that the
// drawing keeps it; the treatment page shown from its menu item.
class DrainageFieldJourney : public TreatmentPlantJourney {
protected:
    void SetUp() override {
        TreatmentPlantJourney::SetUp();
        decimal_separator = '.';
        euro_rounding = true;
        topcje->cb_TrenchWidth->SetChecked(false);
    }
    void open_field() {
        drainage_field_project();
        Form1->tabs_odswiez(0);
        settle();
        choose_from_menu(gui::qs(Form1->mi_Tools->Caption()), gui::qs(Form1->a_SewageTreatmentPlant->Caption()));
        ASSERT_EQ(Form1->PageControl1->ActivePage(), Form1->ts_SewageTreatment);
        click_tab(Form1->PageControl2, Form1->ts_Drainage);
    }
    static std::string real_length() { return Form1->l_DrainageRealLength->Caption(); }
    // The bill after the drawing, as the statistics window builds it.
    static const std::vector<mat_stat>& bill() {
        Form1->draw_make("in");
        zestawienie_materialow(0);
        return model().profiles[0].bill;
    }
    static wezel& node(std::size_t i) { return model().profiles[0].nodes[i]; }
};

// A move of the filter's bar leaves the two beds the drainage page shows,
// and the bill takes them: 144 x 0.40 x 0.50 = 28.80 m3 of sand and
// 144 x 0.30 x 0.50 = 21.60 m3 of gravel. On the way, the page's controls
// as a designer uses them: the real length shown from the start, the
// minimum length shown, the count's bar raised by Up, the filter's minimum
// area typed and its correction.
TEST_F(DrainageFieldJourney, TheFilterLeavesTheBedsAndThePageControlsWork) {
    // Before any control moved: the default 3 x 16 m.
    EXPECT_TRUE(real_length().ends_with(": 48.0")) << real_length();
    open_field();
    EXPECT_TRUE(real_length().ends_with(": 144.0")) << real_length();
    EXPECT_TRUE(widget(Form1->se_DrainageMinLength)->isVisible());
    EXPECT_TRUE(widget(Form1->l_DrainageTrenchWidth)->isVisible());
    EXPECT_TRUE(Form1->l_DrainageTrenchWidth->Caption().ends_with(": 0.50")) << Form1->l_DrainageTrenchWidth->Caption();
    // Up raises the count and its handle: 4 -> 5 (5 x 18 x 2 = 180), Down back.
    press_on(Form1->tb_DrainageTrenchAmount, Qt::Key_Up);
    EXPECT_EQ(Form1->tb_DrainageTrenchAmount->Position(), 5);
    EXPECT_EQ(widget_as<QSlider>(Form1->tb_DrainageTrenchAmount)->value(), 5);
    EXPECT_FALSE(widget_as<QSlider>(Form1->tb_DrainageTrenchAmount)->invertedAppearance());
    EXPECT_TRUE(real_length().ends_with(": 180.0")) << real_length();
    press_on(Form1->tb_DrainageTrenchAmount, Qt::Key_Down);
    EXPECT_EQ(Form1->tb_DrainageTrenchAmount->Position(), 4);
    screenshot(widget(Form1->ts_Drainage), QStringLiteral("TForm1_ts_Drainage_field"));

    // The filter: a minimum of 30 m2 typed, the length's bar one step on;
    // the width follows 30 / length.
    click_tab(Form1->PageControl2, Form1->ts_SandFilter);
    auto* area = widget_as<QAbstractSpinBox>(Form1->se_SandFilterMinArea);
    ASSERT_NE(area, nullptr);
    area->setFocus(Qt::MouseFocusReason);
    settle();
    key(area, Qt::Key_A, Qt::ControlModifier);
    for (const char c : std::string("30"))
        key(area, static_cast<Qt::Key>(c), Qt::NoModifier, QString(QChar::fromLatin1(c)));
    settle();
    EXPECT_EQ(Form1->se_SandFilterMinArea->Value(), 30);
    press_on(Form1->tb_SandFilterLength, Qt::Key_Right);
    const int length = Form1->tb_SandFilterLength->Position();
    EXPECT_EQ(Form1->tb_SandFilterWidth->Position(), static_cast<int>(Round(30.0 / length))) << length;

    click_tab(Form1->PageControl2, Form1->ts_Drainage);
    EXPECT_EQ(Form1->se_DrainageBedsAmount->Value(), 2);
    EXPECT_TRUE(real_length().ends_with(": 144.0")) << real_length();
    const std::vector<mat_stat>& b = bill();
    EXPECT_NEAR(bill_quantity(b, "msg_Sand", "piasek"), 28.80, 1e-9);
    EXPECT_NEAR(bill_quantity(b, "msg_Gravel", "żwir gran. 20-40 mm"_cp), 21.60, 1e-9);
}

// "Minimalna długość całkowita" typed over, three keys: one undo step,
// which one Ctrl+Z in the field takes back whole.
TEST_F(DrainageFieldJourney, AMinimumLengthTypedIsOneStep) {
    open_field();
    const int before = Form1->se_DrainageMinLength->Value();
    ASSERT_NE(before, 275);
    auto* field = widget_as<QAbstractSpinBox>(Form1->se_DrainageMinLength);
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::MouseFocusReason);
    settle();
    const std::size_t steps = model().undo_list.size();
    key(field, Qt::Key_A, Qt::ControlModifier);
    for (const char c : std::string("275"))
        key(field, static_cast<Qt::Key>(c), Qt::NoModifier, QString(QChar::fromLatin1(c)));
    settle();
    ASSERT_EQ(Form1->se_DrainageMinLength->Value(), 275);
    EXPECT_EQ(model().undo_list.size(), steps + 1);
    key(field, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    settle();
    EXPECT_EQ(Form1->se_DrainageMinLength->Value(), before);
    EXPECT_EQ(model().undo_list.size(), steps);
    key(field, Qt::Key_Y, Qt::ControlModifier, QStringLiteral("\x19"));
    settle();
    EXPECT_EQ(Form1->se_DrainageMinLength->Value(), 275);
}

// The drains' bar sets the field's one length: two steps to 20 m give the
// segment RR1 -> RZ1 20 m in the table, and the bill 4 x 20 x 2 = 160 m of
// drains; one undo takes the bar and the segment back to 18 m.
TEST_F(DrainageFieldJourney, TheLengthBarSetsTheDrainSegmentInOneStep) {
    open_field();
    press_on(Form1->tb_DrainageTrenchLength, Qt::Key_Right);
    press_on(Form1->tb_DrainageTrenchLength, Qt::Key_Right);
    ASSERT_EQ(Form1->tb_DrainageTrenchLength->Position(), 20);
    EXPECT_DOUBLE_EQ(node(0).dlug, 20);
    click_tab(Form1->PageControl1, Form1->ts_Data);
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::dlug), 2), "20.00");
    EXPECT_TRUE(real_length().ends_with(": 160.0")) << real_length();
    const std::vector<mat_stat>& b = bill();
    const std::string drain = Format(msg("msg_MatPipe", "Rura %s %g"), {"Drenaż PCV"_cp, 110.0});
    double drains = -1;
    for (const mat_stat& l : b)
        if (l.main.name == drain) drains = l.main.quantity;
    EXPECT_NEAR(drains, 160, 1e-9);
    // One undo: the second step (19 m) back.
    key(table, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(Form1->tb_DrainageTrenchLength->Position(), 19);
    EXPECT_DOUBLE_EQ(node(0).dlug, 19);
}

// The layers typed on the page with the keyboard take effect as each field
// is left by a click on the next, no settings dialog opened: sand 0.50 and
// gravel 0.35 over the 4 x 18 x 2 = 144 m of drains in their 0.50 m trench
// are 144 x 0.50 x 0.50 = 36.00 m3 of sand and 144 x 0.35 x 0.50 = 25.20
// m3 of gravel, two steps. Ctrl+Z in the table takes the gravel back to
// 0.30, its field showing it.
TEST_F(DrainageFieldJourney, TheLayersTakeEffectAsTheirFieldsAreLeft) {
    open_field();
    const auto type_field = [&](TEdit* e, const std::string& text) {
        auto* line = widget_as<QLineEdit>(e);
        ASSERT_NE(line, nullptr);
        QTest::mouseClick(line, Qt::LeftButton);
        settle();
        line->selectAll();
        type_into(line, text);
        settle();
    };
    const std::size_t steps = model().undo_list.size();
    type_field(Form1->e_SandLayerHeight, "0.50");
    type_field(Form1->e_GravelLayerHeight, "0.35");
    EXPECT_DOUBLE_EQ(settings().sand_layer_height, 0.5);
    QTest::mouseClick(widget_as<QLineEdit>(Form1->e_VentLength), Qt::LeftButton);
    settle();
    EXPECT_DOUBLE_EQ(settings().gravel_layer_height, 0.35);
    EXPECT_EQ(model().undo_list.size(), steps + 2);
    const std::vector<mat_stat>& b = bill();
    EXPECT_NEAR(bill_quantity(b, "msg_Sand", "piasek"), 36.0, 1e-9);
    EXPECT_NEAR(bill_quantity(b, "msg_Gravel", "żwir gran. 20-40 mm"_cp), 25.2, 1e-9);

    click_tab(Form1->PageControl1, Form1->ts_Data);
    key(table, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_DOUBLE_EQ(settings().gravel_layer_height, 0.3);
    EXPECT_DOUBLE_EQ(settings().sand_layer_height, 0.5);
    EXPECT_EQ(gui::cp(widget_as<QLineEdit>(Form1->e_GravelLayerHeight)->text()), "0.3");
}

// The distribution box's editor confirmed as it opened changes nothing of
// its segment (18 m at 0.5 %, "PVC").
TEST_F(DrainageFieldJourney, TheBoxEditorsOkKeepsTheSegment) {
    open_field();
    click_tab(Form1->PageControl1, Form1->ts_Data);
    {
        project_edit edit;
        mat_studzienka box;
        box.kind = 'r';
        box.diameter = 1000;
        box.connections = link_text(0, 0) + link_end;
        box.adds.node_name = "RR1";
        model().project.sumps.add(edit, box);
        node(0).obiekt = "sump";
        node(0).mat = "PVC";
    }
    Form1->tabs_odswiez(0);
    settle();
    bool shown = false;
    once_shown(*tObjectProp, [&] {
        activate_modal();
        shown = true;
        screenshot(window(*tObjectProp), QStringLiteral("TtObjectProp_distribution_box"));
        QTest::mouseClick(widget_as<QPushButton>(tObjectProp->b_OK), Qt::LeftButton);
        settle();
    });
    click_cell(Form1->sg1, col(column_kind::obiekt), 2);
    key(table, Qt::Key_F3);
    settle();
    ASSERT_TRUE(shown);
    EXPECT_DOUBLE_EQ(node(0).dlug, 18);
    EXPECT_DOUBLE_EQ(node(0).spad, 0.5);
    EXPECT_EQ(node(0).mat, "PVC");
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::dlug), 2), "18.00");
}

// The distribution box put on the first drain with the mouse shows its
// green mark where the bill takes it, also after the step is undone and
// done again and after the project is saved and opened again, while the
// focus is elsewhere (the cell is the grid's current one then).
TEST_F(DrainageFieldJourney, ABoxOnTheFirstDrainShowsItsMarkAfterARedoAndAnOpen) {
    open_field();
    TStringAlignGrid& boxes = *Form1->sg_FirstSump;
    auto cell_centre = [&](int row) {
        const TRect r = boxes.CellRect(0, row);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    };
    const QColor green(0, 128, 0), white(255, 255, 255);
    // The colour the grid shows at a drain's cell.
    auto shown = [&](int row) {
        settle();
        const QImage picture = widget(&boxes)->grab().toImage();
        return picture.pixelColor(cell_centre(row) * picture.devicePixelRatio());
    };
    QTest::mouseClick(widget(&boxes), Qt::LeftButton, {}, cell_centre(1));
    settle();
    QTest::mouseClick(widget(&boxes), Qt::LeftButton, {}, cell_centre(0));
    settle();
    ASSERT_EQ(distribution_box_drain(4), 1);
    EXPECT_EQ(shown(0), green);

    click_tab(Form1->PageControl1, Form1->ts_Data);
    key(table, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(distribution_box_drain(4), 2);
    key(table, Qt::Key_Y, Qt::ControlModifier);
    settle();
    EXPECT_EQ(distribution_box_drain(4), 1);
    click_tab(Form1->PageControl1, Form1->ts_SewageTreatment);
    click_tab(Form1->PageControl2, Form1->ts_Drainage);
    EXPECT_EQ(shown(0), green) << "after the redo";
    EXPECT_EQ(shown(1), white);
    screenshot(widget(Form1->ts_Drainage), QStringLiteral("TForm1_ts_Drainage_box_on_drain_1"));

    model().project_path = home.file("plant.hlv");
    ASSERT_TRUE(zapisz_projekt());
    Form1->otworz(model().project_path, false);
    settle();
    ASSERT_EQ(distribution_box_drain(4), 1);
    if (!Form1->ts_SewageTreatment->TabVisible())
        choose_from_menu(gui::qs(Form1->mi_Tools->Caption()), gui::qs(Form1->a_SewageTreatmentPlant->Caption()));
    click_tab(Form1->PageControl1, Form1->ts_SewageTreatment);
    click_tab(Form1->PageControl2, Form1->ts_Drainage);
    EXPECT_EQ(shown(0), green) << "after the open";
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
