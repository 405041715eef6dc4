// The DXF import through the real main window: "Import współrzędnych z
// pliku DXF..." from the "Profil" menu, the Qt open dialog answered with a
// drawing ezdxf wrote (tests/interchange/make_dxf_import_fixtures.py, made
// by CTest before the tests), the route layer double-clicked in the import
// dialog and the new tabs; then the crossing import with a medium and a
// depth typed, its crossing in the crossing editor waiting for the terrain,
// and placed below the levels once they are typed; the dialog in its three
// modes kept as pictures. A route import that fails in its middle changes
// nothing; a good one goes back by one Ctrl+Z. A route with an arc counts
// it along the arc, as the dialog offers first, or as its chord when the
// user chooses so; the status says which and what it made.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "forms/dxf_import.h"
#include "forms/kolizje.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "halvoren_build_paths.h"
#include "model/crossings.h"
#include "model/project_edit.h"
#include "model/messages.h"
#include "model/profiles.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "widgets/aligrid.h"
#include "widgets/comctrls95.h"

namespace dxf_import_journey_test {

// The number a cell shows (NaN for none).
double number(const std::string& cell) {
    double v = 0;
    return TryStrToFloat(fix_decimal_separator(cell), v) ? v : std::nan("");
}

class DxfImportJourney : public MainWindowTest {
protected:
    std::string drawing;

    void SetUp() override {
        MainWindowTest::SetUp();
        folders().documents_folder = home.file("");
        drawing = path_join(path_join(ExtractFileDir(HALVOREN_SCREENSHOT_DIR), "tests/dxf_import_fixtures"),
                            "routes_r12.dxf");
        ASSERT_TRUE(FileExists(drawing)) << drawing << " is made by ctest -R dxf_import_fixtures";
    }
    // An item of the "Profil" menu as the menu bar shows it.
    QAction* profile_item(TMenuItem* item) { return menu_command(Form1->mi_Profile, item->Caption()); }
    // The open dialog answered with the drawing's path typed, then `dialog`
    // plays the user in the import dialog.
    void run(TMenuItem* item, std::function<void(QWidget*)> dialog) {
        when([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
             [this, dialog] {
                 auto* open = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                 // The drawing chosen in its folder, and "Open".
                 open->setDirectory(gui::qs(ExtractFileDir(drawing)));
                 open->selectFile(gui::qs(ExtractFileName(drawing)));
                 settle();
                 static_cast<QDialog*>(open)->accept();
                 // The import dialog once its window shows (the open
                 // dialog's loop ends first).
                 when(
                     [this] {
                         gui::FormWindow* w = renderer().existing_window(*tDXFImport);
                         return w && w->isVisible() && QApplication::activeModalWidget() == w;
                     },
                     [this, dialog] {
                         settle();
                         dialog(window(*tDXFImport));
                     });
             });
        QAction* command = profile_item(item);
        ASSERT_NE(command, nullptr);
        command->trigger();
        settle();
    }
    // Double-clicks the layer of that name.
    void double_click_layer(const std::string& name) {
        auto* list = widget_as<QListWidget>(tDXFImport->lb_Layers);
        ASSERT_NE(list, nullptr);
        const QList<QListWidgetItem*> found = list->findItems(gui::qs(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        const QPoint at = list->visualItemRect(found[0]).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // Clicks the crossings' layer "kolizje" and types the medium "gaz|1.5"
    // over what its box holds.
    void choose_crossing_layer_as_gas() {
        auto* list = widget_as<QListWidget>(tDXFImport->lb_Layers);
        const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("kolizje"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found[0]).center());
        auto* medium = widget_as<QComboBox>(tDXFImport->cb_Medium);
        ASSERT_NE(medium, nullptr);
        ASSERT_NE(medium->lineEdit(), nullptr);
        medium->lineEdit()->selectAll();
        QTest::keyClicks(medium->lineEdit(), QStringLiteral("gaz|1.5"));
    }
};

TEST_F(DxfImportJourney, ARouteLayerDoubleClickedBecomesProfilesAndACrossingLayerCrossings) {
    QStringList layers;
    run(Form1->mi_ImportFromDxfFile, [&](QWidget* dialog) {
        auto* list = widget_as<QListWidget>(tDXFImport->lb_Layers);
        for (int i = 0; i < list->count(); ++i) layers << list->item(i)->text();
        EXPECT_FALSE(widget(tDXFImport->gb_ImportCrossingsAs)->isVisible());
        screenshot(dialog, QStringLiteral("TtDXFImport_routes"));
        double_click_layer("trasa");
    });
    EXPECT_TRUE(layers.contains(QStringLiteral("trasa")));
    EXPECT_TRUE(layers.contains(QStringLiteral("kolizje")));
    EXPECT_FALSE(window(*tDXFImport)->isVisible());
    // Six routes (two lines drawn towards one another stay two), named and
    // shown as tabs, the first chosen.
    ASSERT_EQ(model().profiles.size(), 6u);
    ASSERT_EQ(Form1->tab_profile->Tabs.Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(Form1->tab_profile->Tabs.Strings(i).find(model().profiles[static_cast<std::size_t>(i)].nazwa),
                  std::string::npos);
    EXPECT_EQ(Form1->tab_profile->tab_index(), 0);
    screenshot(window(*Form1), QStringLiteral("main_window_after_dxf_route_import"));

    // The first route holds the POLYLINE that the gas pipe crosses.
    std::size_t crossed = 0;
    for (std::size_t i = 0; i < model().profiles.size(); ++i)
        if (model().profiles[i].nodes.front().wsplx == 0 && model().profiles[i].nodes.front().wsply == 0) crossed = i;
    run(Form1->mi_ImportCrossingsFromDxfFile, [&](QWidget* dialog) {
        choose_crossing_layer_as_gas();
        // The depth typed in its own box wins over the one after the bar.
        auto* depth = widget_as<QLineEdit>(tDXFImport->e_Depth);
        ASSERT_NE(depth, nullptr);
        QTest::mouseClick(depth, Qt::LeftButton);
        depth->selectAll();
        QTest::keyClicks(depth, QStringLiteral("1.2"));
        settle();
        EXPECT_TRUE(widget(tDXFImport->gb_ImportCrossingsAs)->isVisible());
        EXPECT_FALSE(widget(tDXFImport->gb_ImportAs)->isVisible());
        screenshot(dialog, QStringLiteral("TtDXFImport_crossings"));
        QTest::mouseClick(widget(tDXFImport->b_OK), Qt::LeftButton);
    });
    ASSERT_EQ(model().profiles.size(), 6u);  // the gas pipe's profile is gone again
    ASSERT_EQ(model().profiles[crossed].crossings.size(), 1u);
    EXPECT_EQ(model().profiles[crossed].crossings[0].medium, "gaz");
    EXPECT_DOUBLE_EQ(model().profiles[crossed].crossings[0].depth, 1.2);
    // The routes brought no terrain: the crossing has no level yet.
    EXPECT_EQ(model().profiles[crossed].crossings[0].ordinate, 0);

    // The crossing in the crossing editor of its profile: its depth, and no
    // level or clearance while the terrain is unknown.
    Form1->tabs_odswiez(static_cast<int>(crossed));
    settle();
    std::string medium_cell, ordinate_cell, depth_cell, clearance_cell;
    const auto read_editor = [&](const char* picture) {
        once_shown(*tkolizje, [&, picture] {
            settle();
            medium_cell = tkolizje->sag->Cells(kc_medium, 2);
            ordinate_cell = tkolizje->sag->Cells(kc_ordinate, 2);
            depth_cell = tkolizje->sag->Cells(kc_depth, 2);
            clearance_cell = tkolizje->sag->Cells(kc_clearance, 2);
            if (picture) screenshot(window(*tkolizje), QString::fromLatin1(picture));
            tkolizje->Close();
        });
        Form1->a_Crossing->Execute();
        settle();
    };
    read_editor("Ttkolizje_after_dxf_crossing_import");
    EXPECT_EQ(medium_cell, "gaz");
    EXPECT_DOUBLE_EQ(number(depth_cell), 1.2) << depth_cell;
    // The cells say so in the program's language.
    const std::string error = msg("msg_Error", "błąd"_cp);
    EXPECT_EQ(ordinate_cell, error);
    EXPECT_EQ(clearance_cell, error);
    EXPECT_EQ(model().profiles[crossed].crossings[0].ordinate, 0);

    // The surveyor's levels typed afterwards, 100.00 at every node: the
    // crossing lies 1.20 below them, at 100.00 - 1.20 = 98.80.
    for (std::size_t n = 0; n < model().profiles[crossed].nodes.size(); ++n) {
        click_cell(Form1->sg1, col(column_kind::ter), static_cast<int>(n) + 2);
        type("100");
        enter();
    }
    ASSERT_EQ(model().profiles[crossed].nodes.back().ter, value_pair(100));
    read_editor(nullptr);
    EXPECT_DOUBLE_EQ(model().profiles[crossed].crossings[0].ordinate, 98.8);
    EXPECT_DOUBLE_EQ(number(ordinate_cell), 98.8) << ordinate_cell;
    EXPECT_DOUBLE_EQ(number(depth_cell), 1.2) << depth_cell;
    EXPECT_NE(clearance_cell, error);
}

// Crossings from a survey's layer: the dialog offers existing utilities
// first and the distance within which a text on a crossing's line names it;
// the user picks "projektowane" and 4 m, so the sewer (its text 0.5 m from
// its line) and the cable (3 m) both take their texts, as designed
// crossings, and the status bar says so.
TEST_F(DxfImportJourney, ACrossingLayersTextsDescribeItsCrossingsOfTheKindChosen) {
    drawing = path_join(ExtractFileDir(drawing), "texts_r2000.dxf");
    ASSERT_TRUE(FileExists(drawing)) << drawing;
    run(Form1->mi_ImportFromDxfFile, [&](QWidget*) { double_click_layer("trasa"); });
    ASSERT_EQ(model().profiles.size(), 1u);
    QString kind_shown, distance_shown;
    run(Form1->mi_ImportCrossingsFromDxfFile, [&](QWidget* dialog) {
        auto* list = widget_as<QListWidget>(tDXFImport->lb_Layers);
        const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("KANAL"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found[0]).center());
        auto* kind = widget_as<QComboBox>(tDXFImport->cb_CrossingKind);
        ASSERT_NE(kind, nullptr);
        kind_shown = kind->currentText();
        kind->setFocus();
        QTest::keyClick(kind, Qt::Key_Down);
        auto* distance = widget_as<QLineEdit>(tDXFImport->e_TextDistance);
        ASSERT_NE(distance, nullptr);
        distance_shown = distance->text();
        QTest::mouseClick(distance, Qt::LeftButton);
        distance->selectAll();
        QTest::keyClicks(distance, QStringLiteral("4"));
        settle();
        screenshot(dialog, QStringLiteral("TtDXFImport_crossing_texts"));
        QTest::mouseClick(widget(tDXFImport->b_OK), Qt::LeftButton);
    });
    EXPECT_EQ(kind_shown, gui::qs(tDXFImport->cb_CrossingKind->Items()[0]));  // existing utilities first
    EXPECT_EQ(distance_shown, QStringLiteral("2"));
    const auto& crossings = model().profiles[0].crossings;
    ASSERT_EQ(crossings.size(), 2u);
    std::vector<std::string> descriptions;
    for (const kolizja& k : crossings) {
        descriptions.push_back(k.description);
        EXPECT_TRUE(k.projected);
    }
    std::sort(descriptions.begin(), descriptions.end());
    EXPECT_EQ(descriptions, (std::vector<std::string>{"kabel", "kan. PVC 200 rz.dna 148.90"}));
    const std::string status = Form1->StatusBar1->Panels(0)->Text();
    const std::string told = format_language_text(
        msg("msg_DxfImportCrossingTexts", "Opisy kolizji z tekstów warstwy leżących do %s m od ich linii: %d."_cp),
        {std::string("4"), int64_t{2}});
    EXPECT_NE(status.find(told), std::string::npos) << status;
}

// The crossings imported while the crossed route is shown (here the second
// profile, an empty one standing before it): that profile stays shown, and
// the import's Ctrl+Z shows it too.
TEST_F(DxfImportJourney, TheCrossedProfileShownStaysShownAfterTheCrossingImportAndItsUndo) {
    run(Form1->mi_ImportFromDxfFile, [&](QWidget*) { double_click_layer("trasa"); });
    ASSERT_EQ(model().profiles.size(), 6u);
    std::size_t crossed = 0;
    for (std::size_t i = 0; i < model().profiles.size(); ++i)
        if (model().profiles[i].nodes.front().wsplx == 0 && model().profiles[i].nodes.front().wsply == 0) crossed = i;
    {
        // An empty profile before the first, so that the crossed one is not
        // the first.
        project_edit edit;
        prof_kreator(65535, "pusty", false, true);
    }
    ++crossed;
    ASSERT_GT(crossed, 0u);
    click_profile_tab(static_cast<int>(crossed));
    ASSERT_EQ(model().current_profile, crossed);
    run(Form1->mi_ImportCrossingsFromDxfFile, [&](QWidget*) {
        choose_crossing_layer_as_gas();
        settle();
        QTest::mouseClick(widget(tDXFImport->b_OK), Qt::LeftButton);
    });
    ASSERT_EQ(model().profiles[crossed].crossings.size(), 1u);
    EXPECT_EQ(model().current_profile, crossed);
    EXPECT_EQ(Form1->tab_profile->tab_index(), static_cast<int>(crossed));

    // Looking at the first profile, Ctrl+Z: the crossing goes, its profile shows.
    click_profile_tab(0);
    ctrl(Qt::Key_Z, QStringLiteral("\x1a"));
    EXPECT_TRUE(model().profiles[crossed].crossings.empty());
    EXPECT_EQ(model().current_profile, crossed);
    EXPECT_EQ(Form1->tab_profile->tab_index(), static_cast<int>(crossed));
}

// A route import that fails in its middle (a default slope the settings
// cannot give) shows its error and leaves the project as it was; a good one
// is taken back by one Ctrl+Z and brought again by Ctrl+Y.
TEST_F(DxfImportJourney, ARouteImportLandsWholeOrNotAtAllAndOneCtrlZTakesItBack) {
    const std::string slope = topcje->Edit1->Text();
    const bool drop = topcje->cb_Drop->Checked();
    topcje->cb_Drop->SetChecked(true);
    topcje->Edit1->SetText("2x");
    const bool modified = model().project_modified;
    const std::size_t steps = model().undo_list.size();
    QString error;
    run(Form1->mi_ImportFromDxfFile, [&](QWidget*) {
        when([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
             [&error] {
                 auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                 if (!box) return;
                 error = box->text();
                 screenshot(box, QStringLiteral("dxf_route_import_error"));
                 QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
             });
        double_click_layer("trasa");
    });
    topcje->Edit1->SetText(slope);
    EXPECT_TRUE(error.contains(QStringLiteral("'2x'"))) << error.toStdString();
    EXPECT_EQ(model().profiles.size(), 1u);
    EXPECT_TRUE(model().profiles[0].nodes.empty());
    EXPECT_EQ(Form1->tab_profile->Tabs.Count(), 1);
    EXPECT_EQ(model().project_modified, modified);
    EXPECT_EQ(model().undo_list.size(), steps);

    run(Form1->mi_ImportFromDxfFile, [&](QWidget*) { double_click_layer("trasa"); });
    topcje->cb_Drop->SetChecked(drop);
    ASSERT_EQ(model().profiles.size(), 6u);
    // Ctrl held for the key and released after it, so that no Ctrl is left
    // held for what follows.
    const auto ctrl = [&](Qt::Key k, const QString& text) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        QApplication::sendEvent(key_target(), &down);
        key(key_target(), k, Qt::ControlModifier, text);
        QTest::keyRelease(key_target(), Qt::Key_Control);
        settle();
    };
    ctrl(Qt::Key_Z, QStringLiteral("\x1a"));
    EXPECT_EQ(model().profiles.size(), 1u);
    EXPECT_TRUE(model().profiles[0].nodes.empty());
    EXPECT_EQ(Form1->tab_profile->Tabs.Count(), 1);
    ctrl(Qt::Key_Y, QStringLiteral("\x19"));
    EXPECT_EQ(model().profiles.size(), 6u);
    EXPECT_EQ(Form1->tab_profile->Tabs.Count(), 6);
}

// While the import dialog stands open nothing is accepted: the main
// window's title of an empty new project stays "Halvoren" when a layer is
// clicked and the network type chosen, and after Anuluj nothing changed.
TEST_F(DxfImportJourney, TheTitleShowsNoModifiedMarkWhileTheImportDialogStandsOpen) {
    const QString title = window(*Form1)->windowTitle();
    ASSERT_EQ(title, QStringLiteral("Halvoren"));
    const std::size_t steps = model().undo_list.size();
    QString while_open;
    run(Form1->mi_ImportFromDxfFile, [&](QWidget*) {
        auto* list = widget_as<QListWidget>(tDXFImport->lb_Layers);
        const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("trasa"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found[0]).center());
        auto* type = widget_as<QComboBox>(tDXFImport->cb_NetworkType);
        ASSERT_NE(type, nullptr);
        type->setFocus();
        QTest::keyClick(type, Qt::Key_Down);
        settle();
        while_open = window(*Form1)->windowTitle();
        screenshot(window(*Form1), QStringLiteral("main_window_while_dxf_import_dialog_open"));
        QTest::mouseClick(widget_as<QAbstractButton>(tDXFImport->b_Cancel), Qt::LeftButton);
        settle();
    });
    EXPECT_EQ(while_open, title);
    EXPECT_EQ(window(*Form1)->windowTitle(), title);
    EXPECT_FALSE(model().project_modified);
    EXPECT_EQ(model().undo_list.size(), steps);
    EXPECT_TRUE(model().profiles.at(0).nodes.empty());
}

// The route ezdxf drew with an arc of bulge 0.25 over its 50 m chord from
// (100,0) to (150,0): the arc turns through 4 atan 0.25 = 0.979915 rad on a
// radius of 50 (1 + 0.25²) / (4 x 0.25) = 53.125 m, 52.058 m long, so the
// route ends at 100 + 52.058 + 100 = 252.06 along it, and at 250.00 as
// chords. The dialog shows the choice with "wzdłuż łuku" first; Down in the
// box takes the chords.
TEST_F(DxfImportJourney, ARouteArcCountsAlongTheArcOrAsTheChordTheUserChooses) {
    restart_in("polski");
    folders().documents_folder = home.file("");
    decimal_separator = '.';
    drawing = path_join(ExtractFileDir(drawing), "arcs_r2000.dxf");
    ASSERT_TRUE(FileExists(drawing)) << drawing;
    QString shown;
    QStringList items;
    run(Form1->mi_ImportFromDxfFile, [&](QWidget* dialog) {
        auto* arcs = widget_as<QComboBox>(tDXFImport->cb_Arcs);
        ASSERT_NE(arcs, nullptr);
        EXPECT_TRUE(arcs->isVisible());
        shown = arcs->currentText();
        for (int i = 0; i < arcs->count(); ++i) items << arcs->itemText(i);
        screenshot(dialog, QStringLiteral("TtDXFImport_arcs"));
        double_click_layer("luki");
    });
    EXPECT_EQ(gui::cp(shown), "wzdłuż łuku"_cp);
    EXPECT_EQ(items.size(), 2);
    ASSERT_EQ(model().profiles.size(), 1u);
    EXPECT_NEAR(model().profiles[0].nodes.back().odl, 252.06, 0.005);
    const std::string along = Form1->StatusBar1->Panels(0)->Text();
    EXPECT_NE(along.find("wzdłuż łuku, jak domyślnie"_cp), std::string::npos) << cp1250_to_utf8(along);
    EXPECT_NE(along.find("ARC"), std::string::npos) << cp1250_to_utf8(along);
    screenshot(window(*Form1), QStringLiteral("main_window_after_dxf_arc_import"));

    kasowanie_profili(true);
    settle();
    run(Form1->mi_ImportFromDxfFile, [&](QWidget*) {
        auto* list = widget_as<QListWidget>(tDXFImport->lb_Layers);
        const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("luki"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found[0]).center());
        auto* arcs = widget_as<QComboBox>(tDXFImport->cb_Arcs);
        arcs->setFocus();
        key(arcs, Qt::Key_Down);
        settle();
        EXPECT_EQ(tDXFImport->cb_Arcs->ItemIndex(), 1);
        QTest::mouseClick(widget(tDXFImport->b_OK), Qt::LeftButton);
    });
    ASSERT_EQ(model().profiles.size(), 1u);
    EXPECT_NEAR(model().profiles[0].nodes.back().odl, 250.00, 0.005);
    const std::string chords = Form1->StatusBar1->Panels(0)->Text();
    EXPECT_NE(chords.find("jako cięciwy między węzłami (domyślnie wzdłuż łuku)"_cp), std::string::npos)
        << cp1250_to_utf8(chords);
}

// A surveyor's sewer plan: the main K drawn as one polyline (0,0) (30,0)
// (60,0) (90,0) (120,0), and the side sewer B as another, drawn from
// (60,40) through (60,20) to the main's third vertex (60,0), where it
// ends. Imported as a sewer ("Kanalizacja" chosen with the keys): the main
// stays one profile of five nodes, 30 m apart (chainages 0, 30, 60, 90,
// 120), the side sewer one of three, 20 m apart, both in the order drawn
// and flowing that way, the junction named alike in both; no note of ends
// meeting (B's end lies inside the main).
TEST_F(DxfImportJourney, ASideSewerEndingOnTheMainLeavesBothRoutesAsDrawn) {
    decimal_separator = '.';
    const auto lw = [](std::initializer_list<std::pair<int, int>> points) {
        std::string out =
            "  0\r\nLWPOLYLINE\r\n  8\r\nkanal\r\n 90\r\n" + std::to_string(points.size()) + "\r\n 70\r\n0\r\n";
        for (const auto& [x, y] : points)
            out += " 10\r\n" + std::to_string(x) + "\r\n 20\r\n" + std::to_string(y) + "\r\n";
        return out;
    };
    drawing = home.file("kanal.dxf");
    write_file(drawing,
               "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n  2\r\nLAYER\r\n"
               "  0\r\nLAYER\r\n  2\r\nkanal\r\n 70\r\n0\r\n  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n"
               "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" +
                   lw({{0, 0}, {30, 0}, {60, 0}, {90, 0}, {120, 0}}) + lw({{60, 40}, {60, 20}, {60, 0}}) +
                   "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    run(Form1->mi_ImportFromDxfFile, [&](QWidget* dialog) {
        auto* list = widget_as<QListWidget>(tDXFImport->lb_Layers);
        ASSERT_EQ(list->count(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(0)).center());
        auto* type = widget_as<QComboBox>(tDXFImport->cb_NetworkType);
        ASSERT_NE(type, nullptr);
        type->setFocus();
        key(type, Qt::Key_Home);
        key(type, Qt::Key_Down);
        settle();
        EXPECT_EQ(tDXFImport->cb_NetworkType->ItemIndex(), 1);
        screenshot(dialog, QStringLiteral("TtDXFImport_sewer_with_branch"));
        QTest::mouseClick(widget(tDXFImport->b_OK), Qt::LeftButton);
    });
    const auto& ps = model().profiles;
    ASSERT_EQ(ps.size(), 2u);
    ASSERT_EQ(Form1->tab_profile->Tabs.Count(), 2);
    const auto& main = ps[0].nodes;
    const auto& side = ps[1].nodes;
    ASSERT_EQ(main.size(), 5u);
    ASSERT_EQ(side.size(), 3u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(main[i].wsplx, 30.0 * static_cast<double>(i)) << i;
        EXPECT_DOUBLE_EQ(main[i].odl, 30.0 * static_cast<double>(i)) << i;
    }
    const double side_y[] = {40, 20, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(side[i].wsply, side_y[i]) << i;
        EXPECT_DOUBLE_EQ(side[i].odl, 20.0 * static_cast<double>(i)) << i;
    }
    EXPECT_FALSE(main[2].wez.empty());
    EXPECT_EQ(side[2].wez, main[2].wez);
    for (const odcinek& p : ps) {
        EXPECT_EQ(p.networktype, 'k');
        EXPECT_TRUE(p.pl2r_wart) << p.nazwa << " flows as drawn";
    }
    const std::string note = Form1->StatusBar1->Panels(0)->Text();
    EXPECT_EQ(note.find("Końce tras"_cp), std::string::npos) << cp1250_to_utf8(note);
    screenshot(window(*Form1), QStringLiteral("main_window_after_sewer_with_branch_import"));
}

TEST_F(DxfImportJourney, ThePlotBoundaryModeShowsNeitherGroup) {
    bool groups = true, force = true;
    run(Form1->mi_ImportBoundariesFromDxfFile, [&](QWidget* dialog) {
        groups = widget(tDXFImport->gb_ImportAs)->isVisible() || widget(tDXFImport->gb_ImportCrossingsAs)->isVisible();
        force = widget(tDXFImport->cb_ForceNodeNamesForExistingProfiles)->isVisible();
        screenshot(dialog, QStringLiteral("TtDXFImport_boundaries"));
        QTest::mouseClick(widget(tDXFImport->b_Cancel), Qt::LeftButton);
    });
    EXPECT_FALSE(groups);
    EXPECT_FALSE(force);
    EXPECT_FALSE(window(*tDXFImport)->isVisible());
    EXPECT_EQ(model().profiles.size(), 1u);
}

// A surveyor's route along y = 5 and a gas pipe across it at x = 15.297.
// The route taken as a water main ("Typ" chosen from the keyboard), which
// the next import offers again; the gas pipe's crossing with "Bez
// zaokrąglania" left chosen lies 15.297 m from the first node, not 15.30;
// the diameter typed is every crossing's; Ctrl+A in "Medium" selects the
// medium typed first, so that the one typed next replaces it.
TEST_F(DxfImportJourney, ACrossingKeepsItsUnroundedDistanceTheDiameterTypedAndTheMediumRetyped) {
    const char* const groups[] = {"0",  "SECTION", "2",  "TABLES", "0",  "TABLE",   "2",  "LAYER",    "0",  "LAYER",
                                  "2",  "trasa",   "70", "0",      "0",  "LAYER",   "2",  "gaz",      "70", "0",
                                  "0",  "ENDTAB",  "0",  "ENDSEC", "0",  "SECTION", "2",  "ENTITIES", "0",  "LINE",
                                  "8",  "trasa",   "10", "0.0",    "20", "5.0",     "30", "0.0",      "11", "20.0",
                                  "21", "5.0",     "31", "0.0",    "0",  "LINE",    "8",  "gaz",      "10", "15.297",
                                  "20", "0.0",     "30", "0.0",    "11", "15.297",  "21", "10.0",     "31", "0.0",
                                  "0",  "ENDSEC",  "0",  "EOF"};
    std::string text;
    for (std::size_t i = 0; i < std::size(groups); ++i) {
        // Codes right-aligned to three places, as CAD programs write them.
        const std::string line = groups[i];
        text +=
            (i % 2 == 0 ? std::string(3 - std::min<std::size_t>(3, line.size()), ' ') : std::string()) + line + "\r\n";
    }
    drawing = home.file("gazociag.dxf");
    write_file(drawing, text);

    int offered = -1;
    run(Form1->mi_ImportFromDxfFile, [&](QWidget*) {
        auto* type = widget_as<QComboBox>(tDXFImport->cb_NetworkType);
        ASSERT_NE(type, nullptr);
        type->setFocus();
        settle();
        key(type, Qt::Key_Home);
        settle();
        ASSERT_EQ(tDXFImport->cb_NetworkType->ItemIndex(), 0);
        double_click_layer("trasa");
    });
    ASSERT_EQ(model().profiles.size(), 1u);
    EXPECT_EQ(model().profiles[0].networktype, 'w');
    run(Form1->mi_ImportFromDxfFile, [&](QWidget*) {
        offered = tDXFImport->cb_NetworkType->ItemIndex();
        screenshot(window(*tDXFImport), QStringLiteral("TtDXFImport_type_kept"));
        QTest::mouseClick(widget(tDXFImport->b_Cancel), Qt::LeftButton);
    });
    EXPECT_EQ(offered, 0) << "the type chosen at the last import";

    run(Form1->mi_ImportCrossingsFromDxfFile, [&](QWidget* dialog) {
        auto* list = widget_as<QListWidget>(tDXFImport->lb_Layers);
        const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("gaz"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found[0]).center());
        EXPECT_EQ(tDXFImport->cb_Precision->ItemIndex(), 0);
        auto* medium = widget_as<QComboBox>(tDXFImport->cb_Medium);
        ASSERT_NE(medium, nullptr);
        QTest::mouseClick(medium->lineEdit(), Qt::LeftButton);
        settle();
        QTest::keyClicks(medium->lineEdit(), QStringLiteral("gaz PE 63"));
        settle();
        ASSERT_EQ(tDXFImport->cb_Medium->Text(), "gaz PE 63");
        QTest::keyClick(medium->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        settle();
        EXPECT_EQ(medium->lineEdit()->selectedText(), QStringLiteral("gaz PE 63"));
        QTest::keyClicks(medium->lineEdit(), QStringLiteral("gaz PE 110"));
        settle();
        EXPECT_EQ(tDXFImport->cb_Medium->Text(), "gaz PE 110");
        auto* diameter = widget_as<QLineEdit>(tDXFImport->e_Diameter);
        ASSERT_NE(diameter, nullptr);
        QTest::mouseClick(diameter, Qt::LeftButton);
        QTest::keyClicks(diameter, QStringLiteral("160"));
        settle();
        screenshot(dialog, QStringLiteral("TtDXFImport_crossing_diameter"));
        QTest::mouseClick(widget(tDXFImport->b_OK), Qt::LeftButton);
    });
    ASSERT_EQ(model().profiles.size(), 1u);
    ASSERT_EQ(model().profiles[0].crossings.size(), 1u);
    const kolizja& k = model().profiles[0].crossings[0];
    EXPECT_EQ(k.medium, "gaz PE 110");
    EXPECT_NEAR(k.distance, 15.297, 1e-9);
    EXPECT_DOUBLE_EQ(k.diameter, 160);

    // The next import of crossings starts afresh: no medium, depth 0, no
    // diameter, so that "110" typed into the diameter is 110 (not 160110).
    // A diameter of 0 is refused with what the field takes, and the dialog
    // stays.
    std::string medium_shown, depth_shown, diameter_shown, typed;
    QString refusal;
    bool stayed = false;
    run(Form1->mi_ImportCrossingsFromDxfFile, [&](QWidget* dialog) {
        auto* list = widget_as<QListWidget>(tDXFImport->lb_Layers);
        const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("gaz"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found[0]).center());
        medium_shown = tDXFImport->cb_Medium->Text();
        depth_shown = tDXFImport->e_Depth->Text();
        diameter_shown = tDXFImport->e_Diameter->Text();
        auto* diameter = widget_as<QLineEdit>(tDXFImport->e_Diameter);
        ASSERT_NE(diameter, nullptr);
        QTest::mouseClick(diameter, Qt::LeftButton);
        QTest::keyClicks(diameter, QStringLiteral("110"));
        settle();
        typed = tDXFImport->e_Diameter->Text();
        diameter->selectAll();
        QTest::keyClicks(diameter, QStringLiteral("0"));
        settle();
        when([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
             [&refusal] {
                 auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                 if (!box) return;
                 refusal = box->text();
                 screenshot(box, QStringLiteral("dxf_crossing_diameter_refused"));
                 QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
             });
        QTest::mouseClick(widget(tDXFImport->b_OK), Qt::LeftButton);
        settle();
        stayed = dialog->isVisible();
        QTest::mouseClick(widget(tDXFImport->b_Cancel), Qt::LeftButton);
    });
    EXPECT_EQ(medium_shown, "");
    EXPECT_EQ(depth_shown, "0");
    EXPECT_EQ(diameter_shown, "");
    EXPECT_EQ(typed, "110");
    EXPECT_TRUE(stayed);
    EXPECT_EQ(gui::cp(refusal), format_language_text(msg("msg_ImportDiameterRefused", ""), {"0"}));
    EXPECT_TRUE(refusal.contains(QStringLiteral("mm"))) << refusal.toStdString();
    EXPECT_EQ(model().profiles[0].crossings.size(), 1u) << "nothing imported";
}

}  // namespace dxf_import_journey_test
