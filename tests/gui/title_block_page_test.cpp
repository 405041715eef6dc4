// The main window's page "Metryka" as a real window: the editing area
// scrolls its boxes, and the page's caption greys without the title block;
// a box moved there is one step that Ctrl+Z takes back, and nothing of one
// project's title block stays into the next project opened.
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include "files/title_block.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "halvoren_build_paths.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"

#include <tuple>
#include <vector>

namespace {

using TitleBlockPage = GuiTest;

TEST_F(TitleBlockPage, TheEditingAreaScrollsItsBoxes) {
    prog->show_main_window();
    settle();
    user::choose_page(Form1->PageControl1, Form1->ts_InfoTable->PageIndex());
    otworz_tabele(std::string(HALVOREN_TEST_DATA) + "/project/title_block.hlm");
    settle();

    auto* area = widget_as<QScrollArea>(Form1->ScrollBox1);
    ASSERT_NE(area, nullptr);
    // The boxes stand on the area's surface, which reaches the ground's far corner.
    QWidget* box = widget(title_box(1));
    EXPECT_EQ(box->parentWidget(), area->widget());
    EXPECT_EQ(box->geometry(), QRect(5, 5, 185, 57));
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(box)->toPlainText(),
              gui::qs("  Projekt\tnr 1\nGmina Łódź\nSkala 1:100"_cp));
    EXPECT_GE(area->widget()->width(), title_area_width);
    EXPECT_GE(area->widget()->height(), title_area_height);
    EXPECT_TRUE(widget(Form1->tb_InfoTable)->isVisible());
    screenshot(window(*Form1), QStringLiteral("TForm1_metryka"));

    // A box moved beyond the ground widens the surface; scrolling leaves the boxes' bounds.
    title_box(3)->SetLeft(1400);
    settle();
    EXPECT_GE(area->widget()->width(), 1520);
    area->horizontalScrollBar()->setValue(200);
    settle();
    EXPECT_EQ(Form1->ScrollBox1->HorzScrollBar().Position(), 200);
    EXPECT_EQ(title_box(3)->Left(), 1400);

    // Without the title block the page's caption is grey.
    user::click(Form1->tb_bezmetryki);
    settle();
    auto* tabs = widget_as<QTabWidget>(Form1->PageControl1);
    const int page = tabs->indexOf(widget(Form1->ts_InfoTable));
    EXPECT_EQ(tabs->tabBar()->tabTextColor(page), QColor(128, 128, 128));
    screenshot(window(*Form1), QStringLiteral("TForm1_metryka_bez"));
}

class TitleBlockMoves : public MainWindowTest {
protected:
    // Every box standing on the main window, by name, with its place.
    static std::vector<std::tuple<std::string, int, int>> boxes() {
        std::vector<std::tuple<std::string, int, int>> out;
        for (int i = 0; i < Form1->ComponentCount(); ++i)
            if (auto* c = dynamic_cast<TControl*>(Form1->Components(i)); c && c->Name().rfind("tabs", 0) == 0)
                out.emplace_back(c->Name(), c->Left(), c->Top());
        std::sort(out.begin(), out.end());
        return out;
    }
    // The tool button of the page's tool bar that runs the action.
    QWidget* button_of(TAction* a) {
        for (TControl* c : Form1->tb_InfoTable->children())
            if (c->Action() == a) return widget(c);
        return nullptr;
    }
};

TEST_F(TitleBlockMoves, AMoveIsOneStepUndoneAndNothingOfItReachesTheNextProject) {
    // Two projects: the golden sample (its boxes: the title list at 5, 540,
    // box 1 at 10, 20, box 2 at 320, 20) and the same with box 1 at 100, 200.
    const std::string golden = read_file(std::string(HALVOREN_TEST_DATA) + "/project/golden.hlv");
    const std::string first = home.file("first.hlv"), second = home.file("second.hlv");
    write_file(first, golden);
    const std::string box1 = "[tabs1]\r\ntyp=m\r\nl=10\r\nt=20\r\n";
    ASSERT_NE(golden.find(box1), std::string::npos);
    std::string other = golden;
    other.replace(other.find(box1), box1.size(), "[tabs1]\r\ntyp=m\r\nl=100\r\nt=200\r\n");
    write_file(second, other);
    using boxes_t = std::vector<std::tuple<std::string, int, int>>;
    const boxes_t as_first = {{"tabs0", 5, 540}, {"tabs1", 10, 20}, {"tabs2", 320, 20}};
    const boxes_t as_second = {{"tabs0", 5, 540}, {"tabs1", 100, 200}, {"tabs2", 320, 20}};

    Form1->otworz(first, false);
    settle();
    ASSERT_EQ(boxes(), as_first);
    click_tab(Form1->PageControl1, Form1->ts_InfoTable);
    // Box 1 chosen by a click into it; the step of 10 pixels; one move right.
    QWidget* box = widget(title_box(1));
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    settle();
    QTest::mouseClick(widget(Form1->tb_m10), Qt::LeftButton);
    QTest::mouseClick(button_of(Form1->a_it_Arrow_Right), Qt::LeftButton);
    settle();
    // 10 + 10 = 20 from the area's left edge.
    EXPECT_EQ(boxes(), (boxes_t{{"tabs0", 5, 540}, {"tabs1", 20, 20}, {"tabs2", 320, 20}}));
    EXPECT_EQ(widget(title_box(1))->geometry().left(), 20);
    EXPECT_TRUE(model().project_modified);

    // Ctrl+Z where the focus is: the box back at 10, once; not modified.
    key(QApplication::focusWidget() ? QApplication::focusWidget() : window(*Form1), Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(boxes(), as_first);
    EXPECT_EQ(widget(title_box(1))->geometry().left(), 10);
    EXPECT_FALSE(model().project_modified);
    // Ctrl+Y moves it again, Ctrl+Z back.
    key(QApplication::focusWidget() ? QApplication::focusWidget() : window(*Form1), Qt::Key_Y, Qt::ControlModifier);
    settle();
    EXPECT_EQ(boxes(), (boxes_t{{"tabs0", 5, 540}, {"tabs1", 20, 20}, {"tabs2", 320, 20}}));
    key(QApplication::focusWidget() ? QApplication::focusWidget() : window(*Form1), Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(boxes(), as_first);
    screenshot(window(*Form1), QStringLiteral("TForm1_metryka_cofniete"));

    // The other project: its own boxes, where its file puts them, and no
    // other.
    Form1->otworz(second, false);
    settle();
    EXPECT_EQ(boxes(), as_second);
}

}  // namespace
