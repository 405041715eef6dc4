// The pipe-series window, the pipe table and the fittings chooser as a
// person meets them, through the real windows on a fresh configuration
// folder (the starter library ships with it): a series added from the
// library ("Dodaj..."), edited ("Edytuj..."), a size typed into the pipe
// table, OK; a sump's "..." opening the fittings chooser, two fittings
// double-clicked, OK. Each window is kept as a picture.
#include <QApplication>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QtTest>

#include <string>
#include <vector>

#include "forms/armatura.h"
#include "forms/ed_obiekt.h"
#include "forms/objects.h"
#include "forms/pipes_params.h"
#include "forms/rys1.h"
#include "forms/typoszereg.h"
#include "gui/main_window_fixture.h"
#include "model/project.h"
#include "model/project_edit.h"
#include "model/records.h"
#include "model/state.h"
#include "model/sumps.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"
#include "widgets/aligrid.h"

namespace pipe_series_journey_test {

class PipeSeriesJourney : public MainWindowTest {
protected:
    static odcinek& profile() { return model().profiles[0]; }
    // One profile of two nodes of diameter 160 (the first carrying `object`).
    void two_nodes(const std::string& object) {
        odcinek& p = two_node_profile();
        p.networktype = 'i';
        p.nodes[0].obiekt = object;
        Form1->tabs_odswiez(0);
        settle();
    }
    void press(const TComponent* c) {
        QWidget* w = widget(c);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
        settle();
    }
    // Typed into the grid's cell editor, then Enter.
    void type_into(TStringAlignGrid* grid, const std::string& text) {
        for (const char c : text) {
            const Qt::Key code = c == '.' ? Qt::Key_Period
                                          : static_cast<Qt::Key>(QChar::fromLatin1(c).toUpper().unicode());
            key(editor_target(grid), code, Qt::NoModifier, QString(QChar::fromLatin1(c)));
        }
        key(editor_target(grid), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
    }
    // The editor's first row whose "..." is the button (the captions
    // follow the language).
    static int row_of(const std::string& button) {
        for (std::size_t i = 0; i < tObjectProp->rows.size(); ++i)
            if (tObjectProp->rows[i].extra == button) return static_cast<int>(i) + 1;
        return -1;
    }
};

TEST_F(PipeSeriesJourney, ASeriesAddedFromTheLibraryEditedThroughItsPipeTable) {
    two_nodes("");
    bool browsed = false, edited = false, tabled = false;
    std::string series_line;
    std::size_t sizes_before = 0;
    once_shown(*tPipeSystem, [&] {
        activate_modal();
        // "Dodaj...": the library's pipe series, one double-clicked.
        once_shown(*tObjects, [&] {
            activate_modal();
            browsed = true;
            EXPECT_EQ(tObjects->lb_Kinds->Items().Count(), 1);
            if (tObjects->lb_Objects->Items().Count() > 0) {
                click_line(tObjects->lb_Objects, 0, false);
                click_line(tObjects->lb_Objects, 0, true);
            } else {
                press(tObjects->b_Cancel);
            }
        });
        press(tPipeSystem->tb_Add);
        EXPECT_TRUE(browsed);
        if (tPipeSystem->lb_System->Items().Count() != 1) {
            ADD_FAILURE() << "no series added";
            key(widget(tPipeSystem->lb_System), Qt::Key_Escape);
            return;
        }
        series_line = tPipeSystem->lb_System->Items()[0];
        sizes_before = model().project.pipe_series.at(0).diameter.size();
        click_line(tPipeSystem->lb_System, 0, false);
        screenshot(window(*tPipeSystem), QStringLiteral("TtPipeSystem"));

        // "Edytuj...": the editor, its sizes' "..." opening the pipe table.
        once_shown(*tObjectProp, [&] {
            activate_modal();
            edited = true;
            TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
            const int row = row_of("butt_diam");
            EXPECT_GT(row, 0);
            once_shown(*tPipesParams, [&] {
                activate_modal();
                tabled = true;
                TStringAlignGrid* t = tPipesParams->sag_Pipes;
                EXPECT_GT(t->RowCount(), 2);
                press(tPipesParams->tb_AddPipe);
                type_into(t, "999");
                type_into(t, "30.5");
                type_into(t, "6000");
                if (t->EditorMode()) key(editor_target(t), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
                settle();
                screenshot(window(*tPipesParams), QStringLiteral("TtPipesParams"));
                press(tPipesParams->b_OK);
            });
            if (row > 0) {
                click_cell(g, 1, row);
                EXPECT_TRUE(tObjectProp->sb_ObjectParameters->Visible());
                if (tObjectProp->sb_ObjectParameters->Visible()) press(tObjectProp->sb_ObjectParameters);
                EXPECT_NE(g->Cells(1, row).find("999"), std::string::npos);
            }
            press(tObjectProp->b_OK);
        });
        press(tPipeSystem->tb_Edit);
        key(widget(tPipeSystem->lb_System), Qt::Key_Escape);
        settle();
    });
    Form1->a_PipeSystem->Execute();
    settle();
    ASSERT_TRUE(browsed);
    EXPECT_TRUE(edited);
    EXPECT_TRUE(tabled);
    EXPECT_FALSE(window(*tPipeSystem)->isVisible());
    ASSERT_EQ(model().project.pipe_series.size(), 1u);
    const mat_rura_typosz& s = model().project.pipe_series[0];
    EXPECT_EQ(series_line, IntToStr(s.main.id) + "=" + s.main.name);
    ASSERT_EQ(s.diameter.size(), sizes_before + 1);
    EXPECT_EQ(s.diameter.back(), "999");
    EXPECT_EQ(s.thickness.back(), "30.5");
    EXPECT_EQ(s.length.back(), "6000");
    // The first series became the profile's default: the nodes find it.
    EXPECT_EQ(profile().main_typosz_id, s.main.id);
    EXPECT_EQ(profile().nodes[0].series_index, 0);
}

TEST_F(PipeSeriesJourney, ASumpsFittingsChosenThroughItsEditorsButton) {
    two_nodes("sump");
    {
        project_edit edit;
        mat_studzienka sump;
        sump.main.name = "S1";
        sump.adds.type = "sump";
        sump.connections = link_text(0, 0) + link_end;
        sump.adds.node_name = "W1";
        sump.fittings = "r;";
        sump.fittings_count = 1;
        model().project.sumps.add(edit, sump);
    }
    Form1->tabs_odswiez(0);
    settle();
    bool shown = false, chosen = false;
    std::string cell;
    once_shown(*tObjectProp, [&] {
        activate_modal();
        shown = true;
        TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
        const int row = row_of("butt_fittings");
        EXPECT_GT(row, 0);
        once_shown(*tarmatura, [&] {
            activate_modal();
            chosen = true;
            // "zasuwa" and "wodomierz" double-clicked in the catalogue.
            for (const int line : {2, 1}) {
                click_line(tarmatura->lb_catalog, line, false);
                click_line(tarmatura->lb_catalog, line, true);
            }
            screenshot(window(*tarmatura), QStringLiteral("Ttarmatura"));
            press(tarmatura->b_OK);
        });
        if (row > 0) {
            click_cell(g, 1, row);
            EXPECT_TRUE(tObjectProp->sb_ObjectParameters->Visible());
            if (tObjectProp->sb_ObjectParameters->Visible()) press(tObjectProp->sb_ObjectParameters);
            cell = g->Cells(1, row);
        }
        press(tObjectProp->b_OK);
    });
    click_cell(Form1->sg1, col(column_kind::obiekt), 2);
    key(table, Qt::Key_F3);
    settle();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(cell, "3");
    ASSERT_EQ(model().project.sumps.size(), 1u);
    EXPECT_EQ(model().project.sumps[0].fittings, "r;zas;wod;");
    EXPECT_EQ(model().project.sumps[0].fittings_count, 3);
}

// On a water profile the library opens on every series it ships, with no
// search typed (the network type's letters matched none). The line under
// the list says, before anything is added, that an added series becomes
// the current profile's default; and so it is with the first series added
// and with the second alike: the profile's nodes find the newest.
TEST_F(PipeSeriesJourney, EverySeriesAddedBecomesTheProfilesDefaultAsTheWindowSays) {
    two_nodes("");
    profile().networktype = 'w';
    Form1->tabs_odswiez(0);
    settle();
    std::string search = "?";
    int offered = -1;
    bool said = false;
    std::vector<int32_t> default_after_add, index_after_add;
    auto add_line = [&](int line) {
        once_shown(*tObjects, [&, line] {
            activate_modal();
            search = tObjects->e_Search->Text();
            offered = tObjects->lb_Objects->Items().Count();
            if (offered > line) {
                click_line(tObjects->lb_Objects, line, false);
                click_line(tObjects->lb_Objects, line, true);
            } else {
                press(tObjects->b_Cancel);
            }
        });
        press(tPipeSystem->tb_Add);
        default_after_add.push_back(profile().main_typosz_id);
        index_after_add.push_back(profile().nodes[0].series_index);
    };
    once_shown(*tPipeSystem, [&] {
        activate_modal();
        auto* line = widget_as<QLabel>(tPipeSystem->l_AddSetsDefault);
        // In the language the window shows (English here).
        said = line && line->isVisible() &&
               line->text() == QStringLiteral(
                                   "A series added becomes the current profile's default series: the "
                                   "pipes of its nodes take the series' material and sizes.");
        screenshot(window(*tPipeSystem), QStringLiteral("TtPipeSystem_before_add"));
        add_line(0);
        EXPECT_EQ(search, "");
        // The five series the starter library ships.
        EXPECT_EQ(offered, 5);
        add_line(1);
        EXPECT_EQ(search, "");
        screenshot(window(*tPipeSystem), QStringLiteral("TtPipeSystem_two_added"));
        key(widget(tPipeSystem->lb_System), Qt::Key_Escape);
        settle();
    });
    Form1->a_PipeSystem->Execute();
    settle();
    EXPECT_TRUE(said);
    ASSERT_EQ(model().project.pipe_series.size(), 2u);
    const auto& series = model().project.pipe_series;
    // After the first add the first series is the default (its line 0),
    // after the second the second (line 1).
    EXPECT_EQ(default_after_add, (std::vector<int32_t>{series[0].main.id, series[1].main.id}));
    EXPECT_EQ(index_after_add, (std::vector<int32_t>{0, 1}));
    // A node whose diameter the series lists takes its material.
    if (profile().nodes[0].size_index >= 0) EXPECT_EQ(profile().nodes[0].mat, series[1].adds.material);
    // The window's work is one step: an undo takes back both series and
    // the profile's default with them.
    Form1->a_Undo->Execute();
    EXPECT_TRUE(model().project.pipe_series.empty());
    EXPECT_EQ(profile().main_typosz_id, -1);
}

}  // namespace pipe_series_journey_test
