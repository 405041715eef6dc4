// Alt+K over a small project opens the estimate window; Ctrl+D makes an
// estimate through the cost template; a double click on a position opens
// the real position editor, where a new quantity typed into its grid
// changes the amounts at once, and OK writes it into the estimate. The
// editor on both pages is kept as pictures.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QtTest>

#include <functional>
#include <memory>

#include "forms/kosztorys.h"
#include "forms/kosztorys_poz.h"
#include "forms/rys1.h"
#include "forms/warnings.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/cost_state.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/sysutils.h"
#include "support/model_builders.h"
#include "support/sheet_defaults.h"

namespace position_editor_journey {

class PositionEditorJourney : public MainWindowTest {
protected:
    void seed() {
        const std::string library = home.file("knrw.ini");
        write_file(library,
                   "[Wykop]\r\nopis=Wykop koparką\r\nkat_nazwa=KNR\r\nkat_nr=2-01\r\nkat_tab=218\r\nkat_jedn=60\r\n"_cp
                   "1=r¤0.5¤1\r\n2=s¤0.1¤2\r\n"_cp);
        const std::string tmpl = home.file("calculation_scheme.ini");
        write_file(tmpl, "[Roboty ziemne]\r\nel=1\r\n[Wykop]\r\nq=10\r\n");
        kosztorysy& c = cost_data();
        c.library_file = library;
        c.template_file = tmpl;
        c.catalog_file.clear();
        c.CalculationMode = 1;
        c.rms_catalogue = {catalogue_entry('r', 1, "Robotnik", 149, 2500),
                           catalogue_entry('s', 2, "Koparka", 148, 15000)};
        default_drawing_settings(home.file("none.ini"));
        Form1->tb_bezmetryki->SetDown(true);
        add_pipe_profile("p1", 1, {0, 10, 25});
        Form1->tabs_odswiez(0);
        settle();
    }
    static koszt_material catalogue_entry(char kind, uint32_t id, const char* name, uint8_t unit, uint32_t price) {
        koszt_material r;
        r.kind = kind;
        r.id = id;
        r.name = name;
        r.unit = unit;
        r.price = r.price_min = price;
        return r;
    }
};

TEST_F(PositionEditorJourney, AltKCtrlDAndAQuantityChangedInTheEditor) {
    seed();
    bool made = false, opened = false;
    std::string net_before, net_typed;
    double stored = 0;
    QWidget* estimates = nullptr;
    // The editor: 20 typed into "Obmiar", Enter, then OK.
    auto in_editor = [&](QWidget* dialog) {
        settle();
        opened = dialog == window(*tKosztorysPoz);
        if (!opened) return;
        screenshot(dialog, QStringLiteral("TtKosztorysPoz_main"));
        net_before = tKosztorysPoz->sag_Position->Cells(1, 6);
        click_cell(tKosztorysPoz->sag_Position, 1, 3);
        QWidget* grid = widget(tKosztorysPoz->sag_Position);
        key(grid, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
        auto* line = grid->findChild<QLineEdit*>();
        QWidget* target = line && line->isVisible() ? static_cast<QWidget*>(line) : grid;
        key(target, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        for (char c : std::string("20")) key(target, static_cast<Qt::Key>(c), Qt::NoModifier, QString(QChar(c)));
        key(target, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
        net_typed = tKosztorysPoz->sag_Position->Cells(1, 6);
        tKosztorysPoz->PageControl1->SetActivePage(tKosztorysPoz->ts_Details);
        settle();
        screenshot(dialog, QStringLiteral("TtKosztorysPoz_resources"));
        QTest::mouseClick(widget(tKosztorysPoz->b_OK), Qt::LeftButton);
        settle();
    };
    auto inside = [&](gui::FormWindow* shown) {
        estimates = shown;
        shown->resize(900, 560);
        settle();
        key(shown, Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
        settle();
        made = cost_data().estimates.size() == 1 && !cost_data().estimates[0].elements.empty() &&
               !cost_data().estimates[0].elements[0].positions.empty();
        if (!made) return;
        auto* tree = widget(tKosztorys->tv_koszt)->findChild<QTreeWidget*>();
        if (!tree) tree = widget_as<QTreeWidget>(tKosztorys->tv_koszt);
        ASSERT_NE(tree, nullptr);
        tree->expandAll();
        settle();
        screenshot(shown, QStringLiteral("TtKosztorys_generated"));
        const QPoint at = tree->visualItemRect(tree->topLevelItem(0)->child(0)).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        settle();
        when_modal_over(shown, in_editor);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        settle();
        stored = cost_data().estimates[0].elements[0].positions[0].ilosc;
    };
    gui::Renderer* r = &renderer();
    when([r] { return r->existing_window(*tKosztorys) && r->existing_window(*tKosztorys)->isVisible(); },
         [&, r] {
             settle();
             gui::FormWindow* w = r->existing_window(*tKosztorys);
             if (w && w->isVisible()) inside(w);
             // Closing: the unsaved estimate stays open, not saved.
             when_modal_over(w, [](QWidget* over) {
                 if (auto* box = qobject_cast<QMessageBox*>(over))
                     QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
             });
             if (w) w->close();
             settle();
         });
    key(window(*Form1), Qt::Key_K, Qt::AltModifier, QStringLiteral("k"));
    settle();

    EXPECT_NE(estimates, nullptr);
    EXPECT_TRUE(made);
    EXPECT_TRUE(opened);
    EXPECT_DOUBLE_EQ(stored, 20);
    EXPECT_NE(net_before, net_typed);
    EXPECT_EQ(gui::qs(net_typed), gui::qs(Format("%.2f", {2 * StrToFloat(net_before)})));
}

}  // namespace position_editor_journey
