// "Statystyki" on the real main window: the drawing is made and the
// statistics dialog opens as a real window over a small project (two
// profiles, sumps, a pipe series cut into bars, fittings). The profile
// list and the network filter are switched by keys, "Kopiuj" copies the
// table, the materials tab lists the bars, and a double click on the
// largest depth leads to its cell in the node table.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QTimer>
#include <QtTest/QtTest>

#include <string>

#include "forms/raport.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/state.h"
#include "support/sample_project.h"

namespace statistics_window_test {

class StatisticsWindow : public MainWindowTest {
protected:
    void make_project() {
        euro_rounding = true;
        make_sample_project();
        model_state& m = model();
        for (odcinek& p : m.profiles) {
            p.rysuj = true;
            for (wezel& w : p.nodes) w.szer = value_pair(1.0);  // trenches 1 m wide
        }
        mat_rura_typosz series;
        series.adds.producer = "Maker";
        series.adds.material = "PVC-U";
        series.adds.type = "k";
        series.thickness = {"5.9"};
        series.length = {"6000|3000"};
        series.diameter = {"200"};
        m.project.pipe_series.push_back(series);
        for (wezel& w : m.profiles[0].nodes) {
            w.series_index = 0;
            w.size_index = 0;
        }
        m.profiles[1].nodes[0].obiekt = "kolano";
        m.profiles[1].nodes[0].kat = 45;
        Form1->tabs_odswiez(0);
        settle();
    }
    void choose_by_keys(TComboBox* list, int index) {
        auto* combo = widget_as<QComboBox>(list);
        ASSERT_NE(combo, nullptr);
        combo->setFocus();
        while (combo->currentIndex() < index) {
            const int before = combo->currentIndex();
            QTest::keyClick(combo, Qt::Key_Down);
            settle();
            if (combo->currentIndex() == before) break;
        }
        while (combo->currentIndex() > index) {
            const int before = combo->currentIndex();
            QTest::keyClick(combo, Qt::Key_Up);
            settle();
            if (combo->currentIndex() == before) break;
        }
        ASSERT_EQ(list->ItemIndex(), index);
    }
};

TEST_F(StatisticsWindow, AJourneyThroughBothTabsToTheDeepestNode) {
    make_project();
    bool shown = false;
    std::string depth_all, depth_main, bars_line, bars_count, bars_unit, copied;
    int unit_column = 0, unit_text = 0;
    bool filter_on_materials = false;
    int network_rows = -1;
    // The dialog shows after the drawing the command makes first, which
    // lets the events run at its checks: it is waited for.
    once_shown(*traport, [&] {
        settle();
        gui::FormWindow* dialog = window(*traport);
        ASSERT_NE(dialog, nullptr);
        shown = dialog->isVisible();
        depth_all = traport->sag_Stat->Cells(2, sr_depth_max);
        screenshot(dialog, QStringLiteral("Ttraport_statistics"));
        // The main profile, then the whole project again.
        choose_by_keys(traport->lb_ProfileList, 0);
        depth_main = traport->sag_Stat->Cells(2, sr_depth_max);
        QTest::mouseClick(widget(traport->sb_CopyToClipboard), Qt::LeftButton);
        settle();
        copied = QApplication::clipboard()->text().toStdString();
        choose_by_keys(traport->lb_ProfileList, 2);
        click_tab(traport->PageControl1, traport->ts_Materials);
        filter_on_materials = traport->cb_NetworkType->Enabled();
        for (int r = 1; r < traport->sag_Mat->RowCount(); ++r)
            if (traport->sag_Mat->Cells(0, r).find("l=6 m") != std::string::npos) {
                bars_line = traport->sag_Mat->Cells(0, r);
                bars_count = traport->sag_Mat->Cells(1, r);
                bars_unit = traport->sag_Mat->Cells(2, r);
                // The unit's text as the window's font lays it out, and
                // the column that shows it.
                const QFontMetrics font(widget(traport->sag_Mat)->font());
                unit_text = font.horizontalAdvance(gui::qs(bars_unit));
                unit_column = traport->sag_Mat->ColWidths(2);
            }
        screenshot(dialog, QStringLiteral("Ttraport_materials"));
        choose_by_keys(traport->cb_NetworkType, 3);  // "kanalizacja"
        network_rows = traport->sag_Mat->RowCount();
        click_tab(traport->PageControl1, traport->ts_Stat);
        const TRect rc = traport->sag_Stat->CellRect(2, sr_depth_max);
        QTest::mouseDClick(widget(traport->sag_Stat), Qt::LeftButton, Qt::NoModifier, QPoint(rc.Left + 4, rc.Top + 4));
        settle();
    });
    QTest::mouseClick(widget(Form1->SpeedButton9), Qt::LeftButton);
    settle();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(window(*traport)->isVisible());
    EXPECT_FALSE(depth_all.empty());
    EXPECT_NE(depth_all, "0");
    EXPECT_GT(model().project.statistics.volume_excavation, 0);
    EXPECT_FALSE(depth_main.empty());
    EXPECT_NE(copied.find("\t[m]\t"), std::string::npos);
    EXPECT_TRUE(filter_on_materials);
    EXPECT_NE(bars_line, "");
    // The bars of 6 m show the metres they hold beside the pieces, after
    // the unit's word: N pieces are N x 6 m, "pcs (6N m)" (21 x 6 = 126
    // here), the whole text within its column.
    const double pieces = std::stod(bars_count);
    const std::size_t open = bars_unit.find(" (");
    ASSERT_NE(open, std::string::npos) << bars_unit;
    ASSERT_GE(bars_unit.size(), open + 5) << bars_unit;
    EXPECT_EQ(bars_unit.substr(bars_unit.size() - 3), " m)") << bars_unit;
    std::string metres = bars_unit.substr(open + 2, bars_unit.size() - open - 5);
    for (char& c : metres)
        if (c == ',') c = '.';
    EXPECT_DOUBLE_EQ(std::stod(metres), pieces * 6) << bars_unit << " for " << bars_count;
    EXPECT_LE(unit_text, unit_column) << bars_unit;
    EXPECT_GE(network_rows, 2);
    // The deepest node of the project is selected in its depth cell.
    const project_statistics& s = model().project.statistics;
    EXPECT_EQ(model().current_profile, static_cast<uint16_t>(s.depth_max_profile));
    EXPECT_EQ(Form1->sg1->Row(), static_cast<int>(s.depth_max_node) + 2);
    EXPECT_EQ(Form1->sg1->Col(), col(column_kind::zag));
}

}  // namespace statistics_window_test
