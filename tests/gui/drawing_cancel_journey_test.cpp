// A long drawing stopped in the real window: a project of the benchmarks'
// kind (40 profiles of 500 nodes, a drawing file of several chunks) drawn
// for the preview's tab, and at a chosen
// chunk of the file Esc pressed, or "Przerwij" clicked at the end of the
// progress bar. Meanwhile the window hears nothing else: a click on the
// statistics button and a digit typed into the table are dropped. The old
// drawing file stays byte for byte, no temporary file is left, the status
// bar says the drawing was stopped and the project is as it was.
//
// Nothing depends on time: the key and the clicks are sent from the
// drawing's own check at the chunk chosen.
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QtTest>

#include <string>
#include <vector>

#include "forms/raport.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/annotations.h"
#include "model/flows.h"
#include "model/messages.h"
#include "model/project_edit.h"
#include "model/recalculation.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/job_feedback.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "project_generator.h"

namespace {

constexpr int profiles = 40;
constexpr int nodes = 500;

class DrawingCancelJourney : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        build_project(profiles, nodes);
        {
            // The project as read once drawn: calculated, its additional
            // ordinates anchored to their nodes, nothing to save.
            project_edit read(project_edit::kind::load);
            przelicz_przeplywy();
            for (uint16_t p = 0; p < model().profiles.size(); ++p) {
                // Anchored to the nodes' chainages, which the calculation
                // makes, and the terrain calculated with them.
                przelicz(p, false, all_columns);
                odswiez_adnotacje(annotation_kind::ordinate, p, true);
                przelicz(p, false, all_columns);
                odswiez_adnotacje(annotation_kind::ordinate, p, true);
            }
        }
        Form1->tabs_odswiez(0);
        settle();
        write_file(file(), old_file);
        table_text = Form1->sg1->Cells(1, 2);
        // The status bar's note stays while the test looks at it, however
        // slow the machine.
        Form1->t_Hints->SetInterval(24 * 3600 * 1000);
    }
    void TearDown() override { set_job_check_hook({}); }

    static std::string file() { return folders().config_folder + "rysunek.dxf"; }
    const std::string old_file = std::string("stary rysunek\r\n\0\xff", 18);
    std::string table_text;

    // At the third chunk of the file (one check per profile recalculated
    // comes first) the user acts: first what the window must not hear, then
    // `stop`. The progress bar and its button show meanwhile.
    template <class Stop>
    void act_at_third_chunk(Stop stop) {
        set_job_check_hook([this, stop](job_feedback&, long check) {
            if (check != profiles + 3) return;
            ++acted;
            QWidget* bar = widget(Form1->progres);
            QWidget* button = widget(Form1->b_DrawingCancel);
            shown_while_drawing = bar->isVisible() && button->isVisible();
            button_text = qobject_cast<QPushButton*>(button)->text().toStdString();
            screenshot(window(*Form1), QStringLiteral("TForm1_drawing_progress"));
            QTest::mouseClick(widget(Form1->SpeedButton9), Qt::LeftButton);
            QTest::keyClick(widget(Form1->sg1), Qt::Key_5);
            stop();
        });
    }
    int acted = 0;
    bool shown_while_drawing = false;
    std::string button_text;

    void draw_for_the_preview() {
        click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
        set_job_check_hook({});
        settle();
    }

    void expect_stopped() {
        EXPECT_EQ(acted, 1);
        EXPECT_TRUE(shown_while_drawing);
        // In the language the window speaks.
        EXPECT_EQ(button_text, cp1250_to_utf8(Form1->b_DrawingCancel->Caption()));
        EXPECT_TRUE(button_text == "Przerwij" || button_text == "Cancel") << button_text;
        EXPECT_EQ(read_file(file()), old_file);
        for (const std::string& name : list_folder(folders().config_folder, "*", false))
            EXPECT_FALSE(is_temp_file_name(name)) << name;
        EXPECT_EQ(Form1->StatusBar1->Panels(0)->Text(),
                  msg("msg_DrawingCancelled", "Rysowanie przerwano; poprzedni plik rysunku pozostał bez zmian."_cp));
        EXPECT_FALSE(widget(Form1->progres)->isVisible());
        EXPECT_FALSE(widget(Form1->b_DrawingCancel)->isVisible());
        // What the window did not hear: no statistics window, no digit.
        EXPECT_FALSE(traport->Visible());
        EXPECT_EQ(Form1->sg1->Cells(1, 2), table_text);
        EXPECT_FALSE(model().project_modified);
        EXPECT_EQ(model().profiles.size(), static_cast<std::size_t>(profiles));
        EXPECT_EQ(Application()->running_job(), nullptr);
        // The keyboard stays with the window's focused control.
        EXPECT_NE(QApplication::focusWidget(), widget(Form1->b_DrawingCancel));
        if (TWinControl* focused = Form1->ActiveControl()) {
            if (QWidget* w = renderer().widget_for(focused); w && w->isVisible()) {
                EXPECT_TRUE(QApplication::focusWidget() == w || w->isAncestorOf(QApplication::focusWidget()))
                    << focused->Name();
            }
        }
    }
};

TEST_F(DrawingCancelJourney, EscDuringTheDrawingLeavesTheOldFile) {
    act_at_third_chunk([this] {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                    : static_cast<QWidget*>(window(*Form1)),
                        Qt::Key_Escape);
    });
    draw_for_the_preview();
    expect_stopped();
}

TEST_F(DrawingCancelJourney, AClickOnPrzerwijLeavesTheOldFile) {
    act_at_third_chunk([this] { QTest::mouseClick(widget(Form1->b_DrawingCancel), Qt::LeftButton); });
    draw_for_the_preview();
    expect_stopped();
}

}  // namespace
