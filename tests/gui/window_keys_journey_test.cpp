// The windows' order and keys as a person meets them through the real
// windows: with "Program window always on top" chosen in the settings, the
// main window stays the window it was (never hidden, the same native
// window) and the library chooser that "Dodaj..." of the pipe series opens
// belongs to the pipe-series window and stays on top with it; on the
// preview page Ctrl+Z undoes as on the table, and the previous view is
// Alt+Left, which its button's tool tip names.
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QPushButton>
#include <QWindow>
#include <QtTest/QtTest>

#include "forms/objects.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/typoszereg.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/messages.h"
#include "model/state.h"
#include "widgets/zoom_panel.h"

namespace window_keys_journey_test {

// Counts the hide events a widget receives.
class HideCounter : public QObject {
public:
    int hidden = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) ++hidden;
        return false;
    }
};

class WindowKeysJourney : public MainWindowTest {
protected:
    void press(const TComponent* c) {
        QWidget* w = widget(c);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
        settle();
    }
    // "Program window always on top" clicked on the settings' "Inne" page,
    // then OK.
    void stay_on_top_clicked_in_the_settings() {
        bool played = false;
        once_shown(*topcje, [&] {
            activate_modal();
            topcje->PageControl1->SetActivePage(topcje->ts_Other);
            settle();
            auto* box = widget_as<QCheckBox>(topcje->cb_StayOnTop);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isVisible());
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
            settle();
            played = true;
            press(topcje->b_OK);
        });
        QTest::mouseClick(widget(Form1->SpeedButton8), Qt::LeftButton);
        settle();
        EXPECT_TRUE(played);
    }
    static bool on_top(QWidget* w) { return (w->windowFlags() & Qt::WindowStaysOnTopHint) != 0; }
    // The same click, then Anuluj.
    void stay_on_top_clicked_and_cancelled() {
        bool played = false;
        const bool middle_before = topcje->cb_PrintPreviewMovingByMiddleButton->Checked();
        once_shown(*topcje, [&, middle_before] {
            activate_modal();
            topcje->PageControl1->SetActivePage(topcje->ts_Other);
            settle();
            auto* box = widget_as<QCheckBox>(topcje->cb_StayOnTop);
            ASSERT_NE(box, nullptr);
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
            // And a setting the settings file holds, so that the Cancel has
            // something to put back.
            auto* middle = widget_as<QCheckBox>(topcje->cb_PrintPreviewMovingByMiddleButton);
            ASSERT_NE(middle, nullptr);
            QTest::mouseClick(middle, Qt::LeftButton, Qt::NoModifier, QPoint(6, middle->height() / 2));
            settle();
            played = topcje->cb_StayOnTop->Checked() &&
                     topcje->cb_PrintPreviewMovingByMiddleButton->Checked() != middle_before;
            press(topcje->b_Cancel);
        });
        QTest::mouseClick(widget(Form1->SpeedButton8), Qt::LeftButton);
        settle();
        EXPECT_TRUE(played);
    }
    // The settings opened and confirmed with OK, nothing changed.
    void settings_confirmed() {
        once_shown(*topcje, [&] {
            activate_modal();
            press(topcje->b_OK);
        });
        QTest::mouseClick(widget(Form1->SpeedButton8), Qt::LeftButton);
        settle();
    }
};

// "Program window always on top" ticked, then Anuluj: the box is off again,
// the window not on top, and the next OK keeps it so. The side panel's own
// reference level of the profile, 95.00, still shows after the Cancel.
TEST_F(WindowKeysJourney, CancelledSettingsKeepNeitherTheOnTopTickNorALevelOffThePanel) {
    odcinek& p = two_node_profile();
    p.poziom = true;
    p.poziom_wart = 95;
    Form1->tabs_odswiez(0);
    settle();
    ASSERT_TRUE(Form1->cb_CompareLevel->Checked());
    QWidget* main = window(*Form1);
    const bool middle_before = topcje->cb_PrintPreviewMovingByMiddleButton->Checked();

    stay_on_top_clicked_and_cancelled();
    EXPECT_FALSE(topcje->cb_StayOnTop->Checked());
    EXPECT_EQ(Form1->FormStyle(), TFormStyle::fsNormal);
    EXPECT_FALSE(on_top(main));
    EXPECT_EQ(topcje->cb_PrintPreviewMovingByMiddleButton->Checked(), middle_before);
    // What the panel shows is the profile's.
    EXPECT_TRUE(model().profiles[0].poziom);
    EXPECT_DOUBLE_EQ(model().profiles[0].poziom_wart, 95);
    EXPECT_TRUE(Form1->cb_CompareLevel->Checked());
    EXPECT_TRUE(widget_as<QCheckBox>(Form1->cb_CompareLevel)->isChecked());
    EXPECT_DOUBLE_EQ(StrToFloat(Form1->e_CompareLevel->Text()), 95);
    EXPECT_TRUE(Form1->e_CompareLevel->Enabled());
    screenshot(main, QStringLiteral("TForm1_panel_after_settings_cancelled"));

    settings_confirmed();
    EXPECT_FALSE(topcje->cb_StayOnTop->Checked());
    EXPECT_EQ(Form1->FormStyle(), TFormStyle::fsNormal);
    EXPECT_FALSE(on_top(main));
    EXPECT_TRUE(Form1->cb_CompareLevel->Checked());
    EXPECT_DOUBLE_EQ(model().profiles[0].poziom_wart, 95);
}

TEST_F(WindowKeysJourney, StayingOnTopKeepsTheMainWindowAndItsChooserStaysAboveTheWindowThatOpenedIt) {
    two_node_profile();
    Form1->tabs_odswiez(0);
    settle();
    QWidget* main = window(*Form1);
    const WId native = main->winId();
    HideCounter hides;
    main->installEventFilter(&hides);

    stay_on_top_clicked_in_the_settings();
    EXPECT_TRUE(topcje->cb_StayOnTop->Checked());
    EXPECT_EQ(Form1->FormStyle(), TFormStyle::fsStayOnTop);
    EXPECT_TRUE(on_top(main));
    ASSERT_NE(main->windowHandle(), nullptr);
    EXPECT_TRUE(main->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    // The window as it was: never hidden, the same native window.
    EXPECT_EQ(hides.hidden, 0);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->winId(), native);

    // Narzędzia > Typoszereg rur, "Dodaj...": the chooser "Obiekty".
    QWindow* chooser_parent = nullptr;
    QWindow* series_window = nullptr;
    bool chooser_on_top = false, series_on_top = false, chosen = false;
    once_shown(*tPipeSystem, [&] {
        activate_modal();
        series_window = window(*tPipeSystem)->windowHandle();
        series_on_top = on_top(window(*tPipeSystem));
        once_shown(*tObjects, [&] {
            activate_modal();
            chosen = true;
            QWidget* chooser = window(*tObjects);
            chooser_parent = chooser->windowHandle() ? chooser->windowHandle()->transientParent() : nullptr;
            chooser_on_top = on_top(chooser);
            screenshot(chooser, QStringLiteral("TtObjects_over_pipe_series"));
            press(tObjects->b_Cancel);
        });
        press(tPipeSystem->tb_Add);
        key(widget(tPipeSystem->lb_System), Qt::Key_Escape);
        settle();
    });
    Form1->a_PipeSystem->Execute();
    settle();
    ASSERT_TRUE(chosen);
    ASSERT_NE(series_window, nullptr);
    EXPECT_EQ(chooser_parent, series_window);
    EXPECT_TRUE(series_on_top);
    EXPECT_TRUE(chooser_on_top);

    // Off again: still the same window, never hidden.
    stay_on_top_clicked_in_the_settings();
    EXPECT_FALSE(topcje->cb_StayOnTop->Checked());
    EXPECT_EQ(Form1->FormStyle(), TFormStyle::fsNormal);
    EXPECT_FALSE(on_top(main));
    EXPECT_EQ(hides.hidden, 0);
    EXPECT_EQ(main->winId(), native);
    main->removeEventFilter(&hides);
}

// A box shown while no window of the program is active belongs to the main
// window.
TEST_F(WindowKeysJourney, ABoxWhileNoWindowIsActiveBelongsToTheMainWindow) {
    QApplication::setActiveWindow(nullptr);
    settle();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(qt().dialog_parent(), window(*Form1));
}

TEST_F(WindowKeysJourney, OnThePreviewCtrlZUndoesAndAltLeftGoesBackToThePreviousView) {
    two_node_profile();
    Form1->tabs_odswiez(0);
    settle();
    type_cell(column_kind::ter, 0, "102.5");
    ASSERT_EQ(model().profiles[0].nodes[0].ter, value_pair(102.5));
    click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
    settle();
    QWidget* preview = widget(Form1->Zoombox->box());
    QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    settle();

    // The zoom button, then Alt+Left: the view before it.
    const zoom_view before = Form1->Zoombox->current();
    press(Form1->tb_zoom_in);
    ASSERT_NE(Form1->Zoombox->current(), before);
    key(preview, Qt::Key_Left, Qt::AltModifier);
    settle();
    EXPECT_EQ(Form1->Zoombox->current(), before);
    // The button of the previous view names its key.
    EXPECT_EQ(widget(Form1->tb_zoom_previous)->toolTip(), gui::qs(lang_text("h", "a_Zprevious", "")));
    EXPECT_TRUE(widget(Form1->tb_zoom_previous)->toolTip().endsWith(QStringLiteral("(Alt+Left)")));

    // Ctrl+Z on the preview takes the terrain back.
    key(preview, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    settle();
    EXPECT_EQ(model().profiles[0].nodes[0].ter, value_pair(101.5));
    key(preview, Qt::Key_Y, Qt::ControlModifier, QStringLiteral("\x19"));
    settle();
    EXPECT_EQ(model().profiles[0].nodes[0].ter, value_pair(102.5));
}

}  // namespace window_keys_journey_test
