// The design terrain filled in from the existing terrain, met in the real
// main window in each language: a terrain typed into a new node fills the
// design terrain, a corrected terrain carries it along, the cell's tooltip
// says it was filled in, and one Ctrl+Z from the keyboard takes both back;
// a design terrain the user typed stays.
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QtTest/QtTest>

#include <memory>
#include <string>
#include <vector>

#include "files/settings_groups.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/ini.h"

namespace {

class DesignTerrainFillWindow : public MainWindowTest {
protected:
    static const std::string& cell(column_kind k, int node) { return Form1->sg1->Cells(col(k), node + 2); }
    static const wezel& node(std::size_t i) { return model().profiles.at(model().current_profile).nodes.at(i); }
    void type_cell(column_kind k, int n, const std::string& text) {
        click_cell(Form1->sg1, col(k), n + 2);
        type(text);
        enter();
    }
    // The tooltip of a cell, as the mouse resting on it asks for it; its
    // picture kept under the name when one is given.
    QString tooltip(column_kind k, int n, const QString& picture = {}) {
        click_cell(Form1->sg1, col(k), n + 2);
        const TRect r = Form1->sg1->CellRect(col(k), n + 2);
        const QPoint at(r.Left + 4, r.Top + 4);
        QHelpEvent help(QEvent::ToolTip, at, table->mapToGlobal(at));
        QApplication::sendEvent(table, &help);
        settle();
        if (!QToolTip::isVisible()) return {};
        if (!picture.isEmpty())
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("QTipLabel") && w->isVisible()) screenshot(w, picture);
        return QToolTip::text();
    }
};

TEST_F(DesignTerrainFillWindow, ACorrectedTerrainCarriesTheFilledDesignTerrainAndCtrlZTakesBothBack) {
    struct Language {
        const char* name;
        QString note;
    };
    const Language languages[] = {
        {"english", QStringLiteral("Filled in automatically from the existing terrain; follows its changes.")},
        {"polski", gui::qs("Uzupełniony automatycznie z terenu istniejącego; zmienia się razem z nim."_cp)},
    };
    for (const Language& language : languages) {
        SCOPED_TRACE(language.name);
        restart_in(language.name);
        const QString suffix = QStringLiteral("_") + QString::fromLatin1(language.name);
        ASSERT_TRUE(topcje->cb_TerrainProj->Checked());
        ASSERT_EQ(topcje->cb_AutoTerrainProjLikeTerrainExist->ItemIndex(), 0);  // "jeżeli pusty", as shipped

        type_cell(column_kind::ter, 0, "101.30");
        EXPECT_EQ(cell(column_kind::terp, 0), "101.30");
        EXPECT_EQ(tooltip(column_kind::terp, 0, QStringLiteral("tooltip_design_terrain_filled") + suffix),
                  QStringLiteral("101.30000 / 101.30000\n") + language.note);
        // The colour of the computed cells, seen with the cell beside it current.
        EXPECT_EQ(Form1->sg1->cell_colour(col(column_kind::terp), 2), topcje->p_AutoColor->Color());
        click_cell(Form1->sg1, col(column_kind::wez), 2);
        screenshot(window(*Form1), QStringLiteral("main_window_design_terrain_filled") + suffix);

        type_cell(column_kind::ter, 0, "101.50");
        EXPECT_EQ(cell(column_kind::ter, 0), "101.50");
        EXPECT_EQ(cell(column_kind::terp, 0), "101.50");

        key(key_target(), Qt::Key_Control, Qt::ControlModifier);
        key(key_target(), Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
        settle();
        EXPECT_EQ(cell(column_kind::ter, 0), "101.30");
        EXPECT_EQ(cell(column_kind::terp, 0), "101.30");
        EXPECT_EQ(node(0).terp, value_pair(101.3));

        // Typed by the user, the design terrain stays when the terrain changes.
        type_cell(column_kind::terp, 0, "101.00");
        type_cell(column_kind::ter, 0, "101.80");
        EXPECT_EQ(cell(column_kind::terp, 0), "101.00");
        EXPECT_EQ(tooltip(column_kind::terp, 0), QStringLiteral("101.00000 / 101.00000"));
    }
}

}  // namespace
