// The preview tab of the main window showing the network scheme and the
// trench cross-section of the hand-made sample projects: a person opens
// the preview, presses the scheme button, then picks a cross-section mark
// in the preview's box, and the preview shows each sheet.
#include <QComboBox>
#include <QImage>
#include <QTabBar>
#include <QtTest/QtTest>

#include <string>
#include <vector>

#include "forms/rys1.h"
#include "gui/gui_fixture.h"
#include "gui/qt_text.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/scheme_sample_projects.h"
#include "widgets/zoom_panel.h"

namespace schemesamples {

class SchemePreview : public GuiTest {
protected:
    void SetUp() override {
        decimal_separator = ',';
        euro_rounding = false;
        prog->show_main_window();
        settle();
        Form1->Zoombox->SetColor(clBlack);
    }

    void press(TComponent* button) {
        QWidget* w = widget(button);
        ASSERT_TRUE(w->isEnabled());
        QTest::mouseClick(w, Qt::LeftButton);
        settle();
    }

    // The entities of the drawing file the preview shows that stand on the
    // pipe layer (the title block has none there).
    static int pipe_entities() {
        const std::string text = read_file(folders().config_folder + "rysunek.dxf");
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find("\r\n", start);
            lines.push_back(text.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 2;
        }
        bool entities = false;
        int n = 0;
        for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
            const std::string code = Trim(lines[i]);
            if (code == "2" && lines[i + 1] == "ENTITIES") entities = true;
            if (code == "0" && lines[i + 1] == "ENDSEC") entities = false;
            if (entities && code == "8" && lines[i + 1] == pipe_layer()) ++n;
        }
        return n;
    }

    // The preview's pixels that are not its black ground.
    int drawn_pixels() {
        const QImage image = widget(Form1->Zoombox->box())->grab().toImage();
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                drawn += c.red() > 20 || c.green() > 20 || c.blue() > 20;
            }
        return drawn;
    }

    // The scheme button pressed on the open preview.
    void show_scheme() {
        click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
        press(Form1->tb_PreviewScheme);
        ASSERT_TRUE(Form1->tb_PreviewScheme->Down());
        EXPECT_EQ(Form1->preview_sheet_mode, 2);
        ASSERT_TRUE(Form1->Zoombox->view_set());
    }

    // The cross-section button pressed (the first mark), then the second
    // mark chosen in the preview's box with the keyboard.
    void show_second_mark() {
        press(Form1->tb_PreviewCrossSection);
        ASSERT_TRUE(Form1->tb_PreviewCrossSection->Down());
        EXPECT_EQ(Form1->cb_CrossSections->ItemIndex(), 0);
        auto* marks = widget_as<QComboBox>(Form1->cb_CrossSections);
        ASSERT_NE(marks, nullptr);
        ASSERT_EQ(marks->count(), 3);
        EXPECT_EQ(marks->itemText(1), gui::qs("Przekrój 2-2"_cp));
        ASSERT_TRUE(marks->isEnabled());
        marks->setFocus();
        key(marks, Qt::Key_Down);
        settle();
        ASSERT_EQ(Form1->cb_CrossSections->ItemIndex(), 1);
        ASSERT_TRUE(Form1->tb_PreviewCrossSection->Down());
        EXPECT_EQ(Form1->preview_sheet_mode, 3);
    }
};

// The scheme button draws the scheme sheet into the preview.
TEST_F(SchemePreview, TheSchemeButtonShowsTheScheme) {
    water_network();
    show_scheme();
    screenshot(window(*Form1), QStringLiteral("TForm1_podglad_schemat"));
}

// The preview's box lists the current profile's marks; choosing one
// presses the cross-section button and draws the section there.
TEST_F(SchemePreview, TheMarkBoxShowsTheSectionAtTheChosenMark) {
    bedding_profile();
    click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
    show_second_mark();
    screenshot(window(*Form1), QStringLiteral("TForm1_podglad_przekroj"));
}

// Waits for draw_scheme: the preview shows the scheme itself, not the
// title block alone.
TEST_F(SchemePreview, ThePreviewDrawsTheScheme) {
    water_network();
    show_scheme();
    EXPECT_GT(pipe_entities(), 10);
    EXPECT_GT(drawn_pixels(), 500);
}

// Waits for build_cross_section and finish_cross_section.
TEST_F(SchemePreview, ThePreviewDrawsTheSection) {
    bedding_profile();
    click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
    show_second_mark();
    EXPECT_GT(pipe_entities(), 0);
    EXPECT_GT(drawn_pixels(), 500);
}

}  // namespace schemesamples
