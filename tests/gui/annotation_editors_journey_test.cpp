// The annotation editors as real windows, opened from the real "Narzędzia"
// menu (the casing pipes and crossings also by a double click in the side
// panel): a value typed and committed with Enter, a suggestion taken with
// Down and Enter, a Shift+Down copy, a row deleted with the real question
// answered, the window closed and the profile checked; the geotechnical
// section opened by Enter on "Geo", two soils double-clicked into two
// layers, a row dragged, OK; the editors opening over the window they are
// opened from. Each window is kept as a picture with its data.
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QtTest/QtTest>

#include <functional>
#include <string>
#include <vector>

#include "costing/bill.h"
#include "files/project_writer.h"
#include "forms/geo1.h"
#include "forms/granica_dzialki.h"
#include "forms/kolizje.h"
#include "forms/nazwa_terenu.h"
#include "forms/opcje.h"
#include "forms/oslonowe.h"
#include "forms/przekroje.h"
#include "forms/rys1.h"
#include "forms/rzedne.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/annotations.h"
#include "model/crossings.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/terrain.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/named_bytes.h"
#include "platform/sysutils.h"

namespace annotation_editors_journey_test {

class EditorJourney : public MainWindowTest {
protected:
    TStringAlignGrid* grid = nullptr;  // the table the keys go to

    // "P1" (id 1) with nodes W1 .. W4 at 0, 10, 20, 30 m, pipe bottoms
    // 100.00, diameter 200, terrain 101.50; shown.
    void make_project(int nodes = 4, double step = 10) {
        euro_rounding = true;
        model().display_decimals = 2;
        model().profiles.clear();
        add("P1", 1, 'k', nodes, step, 100);
        Form1->tabs_odswiez(0);
        settle();
        set_project_modified(false);
    }
    static void add(const std::string& name, uint16_t id, char type, int nodes, double step, double bottom) {
        odcinek p;
        p.nazwa = name;
        p.idp = id;
        p.networktype = type;
        p.rysuj = true;
        p.stala = 3;
        for (int i = 0; i < nodes; ++i) {
            wezel w;
            w.id = static_cast<uint16_t>(i + 1);
            czysty_wezel(w);
            w.wez = "W" + std::to_string(i + 1);
            w.odl = step * i;
            w.dlug = i + 1 < nodes ? step : 0;
            w.ter = w.ter_used = value_pair(101.5);
            w.dno = value_pair(bottom);
            w.fi = value_pair(200);
            p.nodes.push_back(w);
        }
        model().profiles.push_back(p);
        przygotuj_linie_terenu(static_cast<uint16_t>(model().profiles.size() - 1), line_terrain);
    }
    static odcinek& profile() { return model().profiles[0]; }

    QWidget* target() {
        QWidget* g = widget(grid);
        auto* edit = g->findChild<QLineEdit*>();
        return edit && edit->isVisible() ? static_cast<QWidget*>(edit) : g;
    }
    void press(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = {}) {
        key(target(), k, m, text);
        settle();
    }
    void type_in(const std::string& text) {
        for (char c : text) {
            const QString s(QChar::fromLatin1(c));
            Qt::Key code = static_cast<Qt::Key>(QChar::fromLatin1(c).toUpper().unicode());
            if (c == '.') code = Qt::Key_Period;
            if (c == '/') code = Qt::Key_Slash;
            key(target(), code, Qt::NoModifier, s);
        }
        settle();
    }
    void enter() { press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")); }
    // An editor the walk opened on the next cell left with Esc (a list over
    // it takes the first).
    void leave() {
        for (int i = 0; i < 2 && grid->EditorMode(); ++i) press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    }

    // The command chosen with the mouse from "Narzędzia" in the menu bar;
    // `inside` runs while its window shows.
    void from_menu(TAction* command, const std::function<void()>& inside) {
        QMenuBar* bar = window(*Form1)->menu_bar();
        ASSERT_NE(bar, nullptr);
        QAction* title = nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == gui::qs(Form1->mi_Tools->Caption())) title = a;
        ASSERT_NE(title, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(title).center());
        settle();
        QMenu* menu = title->menu();
        ASSERT_TRUE(menu && menu->isVisible());
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().startsWith(gui::qs(command->Caption()).remove(u'&'))) item = a;
        ASSERT_NE(item, nullptr) << command->Name();
        bool ran = false;
        QTimer::singleShot(0, [&] {
            activate_modal();
            ran = true;
            inside();
        });
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
        settle();
        ASSERT_TRUE(ran);
    }
    // The side panel's row of a column kind double-clicked.
    void from_side_panel(column_kind kind, const std::function<void()>& inside) {
        int row = -1;
        for (int r = 1; r < Form1->sag_Panel->RowCount(); ++r)
            if (Form1->panel_position(r) == model().position_of(kind)) row = r;
        ASSERT_GT(row, 0);
        const TRect rc = Form1->sag_Panel->CellRect(2, row);
        bool ran = false;
        QTimer::singleShot(0, [&] {
            activate_modal();
            ran = true;
            inside();
        });
        QTest::mouseDClick(widget(Form1->sag_Panel), Qt::LeftButton, Qt::NoModifier, QPoint(rc.Left + 4, rc.Top + 4));
        settle();
        ASSERT_TRUE(ran);
    }
    // The next question box, answered with the button; its text kept.
    void answer_next_box(QMessageBox::StandardButton button, QString* text = nullptr) {
        QTimer::singleShot(0, [=] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (text) *text = box->text();
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        });
    }
    // The window closed by its close box, as a person does.
    void close(TForm& f) {
        window(f)->close();
        settle();
    }
    // The name of a soil of the geotechnical section's list (the part
    // before "|"), in the language shown.
    static std::string soil_name(int item) {
        const std::string& soil = tGeo->lb_SoilType->Items()[item];
        return soil.substr(0, soil.find('|'));
    }
    void cell(TStringAlignGrid* g, int c, int r) {
        grid = g;
        click_cell(g, c, r);
    }
    // A click into the open cell editor, where a person's mouse lands on it:
    // near the cell's left edge, on the line edit over the cell.
    void click_editor(TStringAlignGrid* g) {
        grid = g;
        const TRect rc = g->CellRect(g->Col(), g->Row());
        const QPoint at(rc.Left + 4, rc.Top + 4);
        auto* edit = widget(g)->findChild<QLineEdit*>();
        ASSERT_TRUE(edit && edit->isVisible());
        ASSERT_EQ(widget(g)->childAt(at), edit);
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->mapFrom(widget(g), at));
        settle();
    }
    // The crossings editor opened with Ctrl+K on the main table, as a
    // person opens it; `inside` runs while it shows.
    void by_keys(const std::function<void()>& inside) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            activate_modal();
            ran = true;
            inside();
        });
        ctrl(Qt::Key_K, QStringLiteral("\x0b"));
        settle();
        ASSERT_TRUE(ran);
    }
};

TEST_F(EditorJourney, CasingPipes) {
    make_project();
    settings().data_lists[0] = "stal\xA4PE\xA4PVC\xA4";
    oslonowa beyond;
    beyond.node_id = 1;
    beyond.distance = 2;
    beyond.length = -5;  // reaches 3 m before the first node
    beyond.diameter = 110;
    beyond.material = "stal";
    oslonowa second;
    second.node_id = 2;
    second.chainage = 10;
    second.distance = 1;
    second.diameter = 160;
    second.length = 4;
    profile().casings = {beyond, second};
    QString question;
    from_menu(Form1->a_ProtectingTubes, [&] {
        TStringAlignGrid* g = toslonowe->sag;
        cell(g, 2, 3);  // "Długość" of the second pipe
        type_in("6.5");
        enter();
        leave();
        EXPECT_EQ(profile().casings[1].length, 6.5);
        // A suggestion taken with Down and Enter; the list kept as a picture.
        cell(g, 3, 3);
        type_in("p");
        EXPECT_TRUE(widget(toslonowe->lb_listy)->isVisible());
        screenshot(window(*toslonowe), QStringLiteral("Ttoslonowe"));
        press(Qt::Key_Down);
        enter();
        leave();
        EXPECT_EQ(profile().casings[1].material, "PVC");
        // Shift+Down copies the first pipe's diameter to the second.
        cell(g, 1, 2);
        press(Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(profile().casings[1].diameter, 110);
        // Delete with the real question, answered Yes.
        cell(g, 1, 3);
        answer_next_box(QMessageBox::Yes, &question);
        press(Qt::Key_Delete);
        EXPECT_EQ(profile().casings.size(), 1u);
        close(*toslonowe);
    });
    EXPECT_FALSE(window(*toslonowe)->isVisible());
    EXPECT_EQ(question, gui::qs(format_language_text(msg("msg_ProtectingTubeDeleteQuestion", ""), {"\r", ""})));
    ASSERT_EQ(profile().casings.size(), 1u);
    EXPECT_EQ(profile().casings[0].material, "stal");

    // From the side panel on the first node: its segment only, read-only.
    profile().casings.push_back(second);
    Form1->sg1->SetRow(2);
    settle();
    from_side_panel(column_kind::osl, [&] {
        EXPECT_EQ(toslonowe->sag->RowCount(), 3);
        EXPECT_FALSE(toslonowe->sag->Editable);
        EXPECT_EQ(toslonowe->cb_wez_2->ItemIndex(), 1);
        close(*toslonowe);
    });
}

// Enter in the last cell of the last row adds a row for the next pipe; left
// empty, it reaches no bill: the bill has one casing line, the pipe typed
// (160, 4 m), none of nothing ("rura osłonowa 0", 0.00 m).
TEST_F(EditorJourney, AnEmptyCasingRowAddedByEnterNeverReachesTheBill) {
    make_project();
    std::size_t rows_inside = 0;
    from_menu(Form1->a_ProtectingTubes, [&] {
        TStringAlignGrid* g = toslonowe->sag;
        cell(g, 1, 2);  // "Średnica" of the blank row
        type_in("160");
        enter();
        leave();
        cell(g, 2, 2);  // "Długość"
        type_in("4");
        enter();
        leave();
        cell(g, g->ColCount() - 1, 2);  // the last cell of the last row
        enter();
        leave();
        rows_inside = profile().casings.size();
        close(*toslonowe);
    });
    EXPECT_EQ(rows_inside, 2u) << "Enter added a row";
    // The empty row waits for the list's next refresh; the pipe typed is
    // the first entry.
    ASSERT_GE(profile().casings.size(), 1u);
    EXPECT_EQ(profile().casings[0].diameter, 160);
    EXPECT_EQ(profile().casings[0].length, 4);
    zestawienie_materialow(0);
    const std::string casing = format_language_text(msg("msg_MatCasingPipe", "rura osłonowa %s"_cp), {""});
    int lines = 0;
    for (const mat_stat& l : model().project.bill)
        if (l.main.name.starts_with(casing)) {
            ++lines;
            EXPECT_DOUBLE_EQ(l.main.quantity, 4) << cp1250_to_utf8(l.main.name);
        }
    EXPECT_EQ(lines, 1);
}

// A casing pipe typed after a save goes into the project at once, and the
// main window's title shows the modified mark at once, while the editor is
// still open; the editor's whole session is one step, which Ctrl+Z takes
// back to the saved state, unmarked. A pipe typed and deleted again in one
// session leaves the project as saved: the mark shown meanwhile goes when
// the editor closes.
TEST_F(EditorJourney, ACasingPipeTypedShowsTheModifiedMarkWhileTheEditorIsOpen) {
    make_project();
    model().project_path = home.file("pipes.hlv");
    set_project_caption();
    settle();
    // A terrain typed, then Ctrl+S: the project saved, unmarked.
    type_cell(column_kind::ter, 0, "101.6");
    ctrl(Qt::Key_S, QStringLiteral("\x13"));
    ASSERT_TRUE(FileExists(home.file("pipes.hlv")));
    const std::string saved = "pipes.hlv \u2014 Halvoren", modified = "pipes.hlv* \u2014 Halvoren";
    QWidget* main = window(*Form1);
    const auto title = [main] { return main->windowTitle().toStdString(); };
    ASSERT_EQ(title(), saved);
    std::size_t pipes_inside = 0;
    std::string title_inside;
    from_menu(Form1->a_ProtectingTubes, [&] {
        TStringAlignGrid* g = toslonowe->sag;
        cell(g, 1, 2);  // "Średnica" of the blank row
        type_in("200");
        enter();
        leave();
        pipes_inside = profile().casings.size();
        title_inside = title();
        close(*toslonowe);
    });
    EXPECT_EQ(pipes_inside, 1u);
    EXPECT_EQ(title_inside, modified);
    EXPECT_EQ(title(), modified);
    EXPECT_EQ(model().undo_list.size(), 2u);
    ctrl(Qt::Key_Z, QStringLiteral("\x1a"));
    EXPECT_TRUE(profile().casings.empty());
    EXPECT_EQ(profile().nodes[0].ter, value_pair(101.6));
    EXPECT_EQ(title(), saved);

    std::string title_after_typing;
    QString question;
    from_menu(Form1->a_ProtectingTubes, [&] {
        TStringAlignGrid* g = toslonowe->sag;
        cell(g, 1, 2);
        type_in("160");
        enter();
        leave();
        title_after_typing = title();
        cell(g, 1, 2);
        answer_next_box(QMessageBox::Yes, &question);
        press(Qt::Key_Delete);
        close(*toslonowe);
    });
    EXPECT_FALSE(question.isEmpty());
    EXPECT_EQ(title_after_typing, modified);
    EXPECT_TRUE(profile().casings.empty());
    EXPECT_EQ(title(), saved);
}

TEST_F(EditorJourney, TerrainDescriptions) {
    make_project();
    settings().data_lists[9] = "asfalt|A\xA4trawnik\xA4";
    teren_opis t;
    t.node_id = 1;
    t.description = "piasek";
    t.hatching = "grunt";
    t.length = 10;
    profile().terrain_descriptions = {t};
    from_menu(Form1->a_TerrainDescription, [&] {
        TStringAlignGrid* g = tTerrainDesc->sag;
        cell(g, 1, 2);
        press(Qt::Key_Down);  // appends a row
        cell(g, 1, 3);
        type_in("a");
        press(Qt::Key_Down);
        press(Qt::Key_Up);
        enter();
        leave();
        cell(g, 5, 3);
        type_in("12");
        enter();
        leave();
        screenshot(window(*tTerrainDesc), QStringLiteral("TtTerrainDesc"));
        close(*tTerrainDesc);
    });
    ASSERT_EQ(profile().terrain_descriptions.size(), 2u);
    EXPECT_EQ(profile().terrain_descriptions[1].description, "asfalt");
    EXPECT_EQ(profile().terrain_descriptions[1].abbreviation, "A");
    EXPECT_EQ(profile().terrain_descriptions[1].distance, 12);
}

TEST_F(EditorJourney, CrossSectionsAndTheGeotechnicalSection) {
    make_project();
    settings().bedding_height = 0.1;
    przekroj a;
    czysty_wpis(a);
    a.node_id = 2;
    a.chainage = 10;
    a.distance = 2;
    a.name = "A-A";
    profile().sections = {a};
    QPoint drag_from, drag_to;
    from_menu(Form1->a_CrossSections, [&] {
        TStringAlignGrid* g = tprzekroje->sag;
        EXPECT_EQ(g->Cells(5, 2), "99.90");
        cell(g, 0, 2);
        type_in("B");
        enter();
        leave();
        screenshot(window(*tprzekroje), QStringLiteral("Ttprzekroje"));
        // Enter on "Geo" opens the geotechnical section (a click there would
        // open it as the button is let go).
        cell(g, 5, 2);
        press(Qt::Key_Right);
        ASSERT_EQ(g->Col(), 6);
        QTimer::singleShot(0, [&] {
            activate_modal();
            auto* list = widget_as<QListWidget>(tGeo->lb_SoilType);
            ASSERT_NE(list, nullptr);
            // Two soils double-clicked one after the other: the first
            // fills the blank row, the second adds a layer under it.
            for (int item : {12, 21}) {  // "piasek|P", "glina|G"
                list->scrollToItem(list->item(item));
                settle();
                const QPoint at = list->visualItemRect(list->item(item)).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                settle();
            }
            ASSERT_EQ(tGeo->sag_SoilProfile->RowCount(), 3);
            EXPECT_EQ(tGeo->sag_SoilProfile->Cells(0, 1), soil_name(12));
            EXPECT_EQ(tGeo->sag_SoilProfile->Cells(0, 2), soil_name(21));
            // The second row dragged onto the first.
            QWidget* table = widget(tGeo->sag_SoilProfile);
            const TRect from = tGeo->sag_SoilProfile->CellRect(0, 2), to = tGeo->sag_SoilProfile->CellRect(0, 1);
            drag_from = QPoint(from.Left + 5, from.Top + 4);
            drag_to = QPoint(to.Left + 5, to.Top + 4);
            QTest::mousePress(table, Qt::LeftButton, Qt::NoModifier, drag_from);
            QTest::mouseMove(table, drag_to);
            QTest::mouseRelease(table, Qt::LeftButton, Qt::NoModifier, drag_to);
            settle();
            EXPECT_EQ(tGeo->sag_SoilProfile->Cells(0, 1), soil_name(21));
            QTest::keyClicks(widget_as<QLineEdit>(tGeo->e_WaterAOD), QStringLiteral("1.5"));
            settle();
            screenshot(window(*tGeo), QStringLiteral("TtGeo"));
            QTest::mouseClick(widget(tGeo->b_OK), Qt::LeftButton);
            settle();
        });
        enter();
        EXPECT_EQ(g->Cells(6, 2), "...");
        close(*tprzekroje);
    });
    ASSERT_EQ(profile().sections.size(), 1u);
    EXPECT_EQ(profile().sections[0].name, "B");
    EXPECT_EQ(profile().sections[0].layer_name_list, (std::vector<std::string>{soil_name(21), soil_name(12)}));
    EXPECT_EQ(profile().sections[0].ground_water, 1.5);
}

// The editors open over the window they are opened from: the casing-pipe
// and cross-section editors over the main window wherever it stands, the
// geotechnical section over the cross-section editor.
// The cross-section editor's trench bottom is where the quantities dig.
// The pipe lies at 100.00 along the profile, DN 200, the bedding 0.10 m.
// From W1 it is a pipe in a pipe, 200 in 400: the outer pipe's bottom
// (400 - 200) / 2000 = 0.10 under the invert, the trench 0.10 under that,
// 99.80 at W1 + 5. About it from W2 + 2 to W2 + 6 lies a casing of 300:
// 100.00 - (300 - 200) / 2000 - 0.10 = 99.85 at W2 + 4; the mark moved to
// W2 + 8, past the casing, has the bedding under the pipe itself: 99.90.
TEST_F(EditorJourney, ACrossSectionsTrenchBottomLiesUnderTheOuterPipeOrTheCasing) {
    make_project();
    settings().bedding_height = 0.1;
    profile().nodes[0].fi = value_pair(200, 400);
    oslonowa casing;
    casing.node_id = 2;
    casing.chainage = 10;
    casing.distance = 2;
    casing.length = 4;
    casing.diameter = 300;
    profile().casings = {casing};
    przekroj a;
    czysty_wpis(a);
    a.node_id = 1;
    a.distance = 5;
    a.name = "A-A";
    przekroj b;
    czysty_wpis(b);
    b.node_id = 2;
    b.chainage = 10;
    b.distance = 4;
    b.name = "B-B";
    profile().sections = {a, b};
    from_menu(Form1->a_CrossSections, [&] {
        TStringAlignGrid* g = tprzekroje->sag;
        grid = g;
        EXPECT_EQ(g->Cells(5, 2), "99.80");
        EXPECT_EQ(g->Cells(5, 3), "99.85");
        screenshot(window(*tprzekroje), QStringLiteral("Ttprzekroje_casing"));
        cell(g, 2, 3);  // "Odległość" of B-B
        type_in("8");
        enter();
        leave();
        EXPECT_EQ(g->Cells(5, 3), "99.90");
        close(*tprzekroje);
    });
    EXPECT_EQ(profile().sections[1].distance, 8);
}

TEST_F(EditorJourney, EditorsOpenOverTheWindowTheyAreOpenedFrom) {
    make_project();
    przekroj a;
    czysty_wpis(a);
    a.node_id = 2;
    a.name = "A-A";
    profile().sections = {a};
    // The main window restored, smaller than the screen and off its middle.
    QWidget* main = window(*Form1);
    static_cast<gui::FormWindow*>(main)->end_maximizing();
    main->showNormal();
    settle();
    const QRect area = main->screen()->availableGeometry();
    main->resize(area.width() * 7 / 8, area.height() * 5 / 6);
    main->move(area.left() + area.width() / 10, area.top() + area.height() / 12);
    settle();
    auto centre = [](QWidget* w) { return w->frameGeometry().center(); };
    // Centred: the middles a pixel apart at most (odd sizes round down).
    auto over = [&](QWidget* w, QWidget* owner) {
        EXPECT_LE((centre(w) - centre(owner)).manhattanLength(), 2)
            << w->frameGeometry().x() << "," << w->frameGeometry().y() << " over " << owner->frameGeometry().x() << ","
            << owner->frameGeometry().y();
        EXPECT_TRUE(area.contains(w->frameGeometry())) << "on the screen";
    };
    from_menu(Form1->a_ProtectingTubes, [&] {
        over(window(*toslonowe), main);
        close(*toslonowe);
    });
    QPoint geo_centre;
    from_menu(Form1->a_CrossSections, [&] {
        QWidget* sections = window(*tprzekroje);
        over(sections, main);
        cell(tprzekroje->sag, 5, 2);
        press(Qt::Key_Right);
        QTimer::singleShot(0, [&] {
            activate_modal();
            geo_centre = centre(window(*tGeo));
            over(window(*tGeo), sections);
            QTest::mouseClick(widget(tGeo->b_Cancel), Qt::LeftButton);
            settle();
        });
        enter();
        close(*tprzekroje);
    });
    EXPECT_FALSE(geo_centre.isNull());
    // The main window moved: the editor follows it at its next showing.
    main->move(area.left(), area.top());
    settle();
    from_menu(Form1->a_ProtectingTubes, [&] {
        over(window(*toslonowe), main);
        close(*toslonowe);
    });
}

TEST_F(EditorJourney, PlotBoundaries) {
    make_project();
    granica_opis automatic;
    automatic.node_id = 2;
    automatic.chainage = 10;
    automatic.distance = 3;
    automatic.left_text = "dz. 12";
    automatic.right_text = "dz. 13";
    automatic.automatic = true;
    granica_opis hand = automatic;
    hand.automatic = false;
    hand.distance = 5;
    hand.left_text = "Kowalski";
    hand.right_text = "Nowak";
    profile().boundaries = {automatic, hand};
    QString question;
    from_menu(Form1->a_BoundaryDescription, [&] {
        TStringAlignGrid* g = tBoundaryDesc->sag;
        EXPECT_TRUE(g->row_font(2).Style & fsItalic);
        cell(g, 5, 3);
        type_in("60");
        enter();
        leave();
        cell(g, 1, 2);
        press(Qt::Key_Down, Qt::ShiftModifier);  // the left text to the next mark
        screenshot(window(*tBoundaryDesc), QStringLiteral("TtBoundaryDesc"));
        cell(g, 1, 2);
        answer_next_box(QMessageBox::No, &question);
        press(Qt::Key_Delete);
        close(*tBoundaryDesc);
    });
    EXPECT_EQ(question,
              gui::qs(format_language_text(msg("msg_BoundaryDescDeleteQuestion", ""), {"\r", "dz. 12", "dz. 13"})));
    ASSERT_EQ(profile().boundaries.size(), 2u);
    EXPECT_EQ(profile().boundaries[1].angle, 60);
    EXPECT_EQ(profile().boundaries[1].left_text, "dz. 12");
}

TEST_F(EditorJourney, AdditionalOrdinates) {
    make_project();
    rzedne_npm r;
    czysty_wpis(r);
    r.node_id = 1;
    r.distance = 5;
    r.ordinate = value_pair(101.8);
    r.line_code = 0;
    r.description = "H=@r";
    profile().ordinates = {r};
    from_menu(Form1->a_Ordinates, [&] {
        TStringAlignGrid* g = tOrdinates->sag;
        cell(g, 1, 2);
        type_in("102.5/102.2");
        enter();
        leave();
        // The line from its list: Down and Enter (the second line: the
        // design terrain).
        cell(g, 3, 2);
        EXPECT_TRUE(widget(tOrdinates->lb_listy)->isVisible());
        type_in(" ");
        press(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        press(Qt::Key_Down);
        enter();
        leave();
        screenshot(window(*tOrdinates), QStringLiteral("TtOrdinates"));
        close(*tOrdinates);
    });
    EXPECT_EQ(profile().ordinates[0].ordinate, value_pair(102.5, 102.2));
    EXPECT_EQ(profile().ordinates[0].line_code, 8);
}

// Esc closes each annotation editor when the focus is in its table, a cell
// chosen and not being edited, as a person closes a window: the crossings
// editor, the casing pipes, the terrain descriptions, the plot boundaries
// and the additional ordinates alike. A cell being edited takes the first Esc
// (its edit given up), the next closes the window.
TEST_F(EditorJourney, EscClosesEveryEditorWhenTheFocusIsInItsTable) {
    make_project();
    kolizja k;
    czysty_wpis(k);
    k.medium = "gaz";
    k.node_id = 1;
    k.distance = 5;
    k.ordinate = 99;
    k.diameter = 100;
    profile().crossings = {k};
    oslonowa o;
    o.node_id = 1;
    o.distance = 1;
    o.diameter = 160;
    o.length = 4;
    profile().casings = {o};
    teren_opis t;
    t.node_id = 1;
    t.description = "piasek";
    t.length = 10;
    profile().terrain_descriptions = {t};
    granica_opis b;
    b.node_id = 2;
    b.distance = 3;
    b.left_text = "dz. 12";
    b.right_text = "dz. 13";
    profile().boundaries = {b};
    rzedne_npm r;
    czysty_wpis(r);
    r.node_id = 1;
    r.distance = 5;
    r.ordinate = value_pair(101.8);
    profile().ordinates = {r};
    struct editor_case {
        const char* name;
        TAction* command;
        TForm* form;
        TStringAlignGrid* table;
    };
    const editor_case cases[] = {
        {"crossings", Form1->a_Crossing, tkolizje, tkolizje->sag},
        {"casing pipes", Form1->a_ProtectingTubes, toslonowe, toslonowe->sag},
        {"terrain descriptions", Form1->a_TerrainDescription, tTerrainDesc, tTerrainDesc->sag},
        {"plot boundaries", Form1->a_BoundaryDescription, tBoundaryDesc, tBoundaryDesc->sag},
        {"additional ordinates", Form1->a_Ordinates, tOrdinates, tOrdinates->sag},
    };
    for (const editor_case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool editing : {false, true}) {
            SCOPED_TRACE(editing ? "a cell being edited" : "a cell chosen");
            bool left_open = false;
            from_menu(c.command, [&] {
                cell(c.table, 1, 2);
                if (editing && !c.table->EditorMode()) press(Qt::Key_F2);
                if (!editing) leave();
                EXPECT_EQ(c.table->EditorMode(), editing);
                EXPECT_TRUE(target()->hasFocus());
                // The cell's edit given up by the first Esc, as Esc does.
                if (editing) {
                    press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
                    EXPECT_FALSE(c.table->EditorMode());
                    EXPECT_TRUE(window(*c.form)->isVisible());
                }
                press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
                // A window the Esc left open is closed by its close box, so
                // that the case ends.
                QTimer::singleShot(0, [&] {
                    left_open = window(*c.form)->isVisible();
                    if (left_open) window(*c.form)->close();
                });
            });
            settle();
            EXPECT_FALSE(left_open);
            EXPECT_FALSE(window(*c.form)->isVisible());
        }
    }
    // Nothing was changed by the Esc presses.
    EXPECT_EQ(profile().crossings.size(), 1u);
    EXPECT_EQ(profile().casings.size(), 1u);
    EXPECT_EQ(profile().casings[0].diameter, 160);
    EXPECT_EQ(profile().terrain_descriptions.size(), 1u);
    EXPECT_EQ(profile().boundaries.size(), 1u);
    EXPECT_EQ(profile().ordinates.size(), 1u);
}

TEST_F(EditorJourney, Crossings) {
    make_project(2, 100);
    add("P2", 2, 'd', 2, 10, 100.8);
    for (wezel& w : model().profiles[1].nodes) w.fi = value_pair(160);
    auto crossing = [](double distance, double ordinate) {
        kolizja k;
        czysty_wpis(k);
        k.medium = "gaz";
        k.node_id = 1;
        k.distance = distance;
        k.ordinate = ordinate;
        k.diameter = 100;
        return k;
    };
    kolizja conflict = crossing(20, 100.1);
    kolizja linked = crossing(50, 0);
    linked.medium.clear();
    linked.twin_profile_id = 2;
    linked.twin_node_id = 1;
    linked.twin_distance = 3;
    kolizja designed = crossing(80, 100.55);
    designed.projected = true;
    designed.medium = "woda";
    profile().crossings = {conflict, linked, designed};
    QString question;
    std::string deleted_medium;
    from_menu(Form1->a_Crossing, [&] {
        TStringAlignGrid* g = tkolizje->sag;
        EXPECT_EQ(tkolizje->sb_Status->Panels(0)->Text(), "3/3");
        EXPECT_EQ(g->Cells(kc_medium, 3), Form1->cb_NetworkType->Items()[2]);
        EXPECT_EQ(g->effective_font(kc_clearance, 2).Color, clRed);
        screenshot(window(*tkolizje), QStringLiteral("Ttkolizje"));
        // The conflict mended by typing its ordinate.
        cell(g, kc_ordinate, 2);
        type_in("100.55");
        enter();
        leave();
        EXPECT_EQ(g->Cells(kc_clearance, 2), "+0.35");
        // Shift+Down copies the height down.
        cell(g, kc_height, 3);
        cell(g, kc_height, 2);
        type_in("300");
        enter();
        leave();
        cell(g, kc_height, 2);
        press(Qt::Key_Down, Qt::ShiftModifier);
        cell(g, kc_description, 3);
        deleted_medium = g->Cells(kc_medium, 3);
        answer_next_box(QMessageBox::Yes, &question);
        press(Qt::Key_Delete);
        EXPECT_EQ(tkolizje->sb_Status->Panels(0)->Text(), "2/2");
        close(*tkolizje);
    });
    // Without a description it is named by its medium.
    ASSERT_FALSE(deleted_medium.empty());
    EXPECT_EQ(question, gui::qs(format_language_text(msg("msg_CrossingDeleteQuestion", ""), {"\r", deleted_medium})));
    ASSERT_EQ(profile().crossings.size(), 2u);
    EXPECT_NEAR(profile().crossings[0].ordinate, 100.55, 1e-9);
    EXPECT_EQ(profile().crossings[1].medium, "woda");
    // From the side panel: the node's segment.
    Form1->sg1->SetRow(2);
    settle();
    from_side_panel(column_kind::kol, [&] {
        EXPECT_EQ(tkolizje->cb_wez_1->ItemIndex(), 0);
        EXPECT_EQ(tkolizje->cb_wez_2->ItemIndex(), 1);
        close(*tkolizje);
    });
}

// A crossing given only its medium, attached to no node, comes back from
// the project file as it went: its row shows the medium, and the question
// before it is deleted names it by its medium when it has no description.
TEST_F(EditorJourney, ACrossingWithOnlyItsMediumShowsItAfterTheProjectIsOpenedAgain) {
    make_project(2, 100);
    topcje->cb_CrossingEditorAutoDescription->SetChecked(false);  // no description made for it
    kolizja k;
    czysty_wpis(k);
    k.medium = "kabel";
    profile().crossings = {k};
    const std::string path = home.file("kabel.hlv");
    write_project_file(path);
    Form1->otworz(path, false);
    settle();
    ASSERT_EQ(profile().crossings.size(), 1u);
    ASSERT_EQ(profile().crossings[0].medium, "kabel");
    QString question;
    QString shown;
    from_menu(Form1->a_Crossing, [&] {
        TStringAlignGrid* g = tkolizje->sag;
        EXPECT_EQ(tkolizje->sb_Status->Panels(0)->Text(), "1/1");
        shown = gui::qs(g->Cells(kc_medium, 2));  // the first row under the titles and units
        cell(g, kc_description, 2);
        answer_next_box(QMessageBox::No, &question);
        press(Qt::Key_Delete);
        close(*tkolizje);
    });
    EXPECT_EQ(shown, QStringLiteral("kabel"));
    EXPECT_EQ(question, gui::qs(format_language_text(msg("msg_CrossingDeleteQuestion", ""), {"\r", "kabel"})));
    EXPECT_EQ(profile().crossings.size(), 1u);  // No keeps it
}

// A cell the walk opens and the user leaves untouched stores nothing: the
// depth it shows is rounded, and storing it would move the level typed.
// A depth the user types is stored and then held.
TEST_F(EditorJourney, ACrossingsLevelStaysAsTypedWhenTheOpenedDepthIsLeftUntyped) {
    make_project(2, 100);
    // The terrain rises from 101.50 at W1 to 101.8333 at W2, 100 m on.
    profile().nodes[1].ter = profile().nodes[1].ter_used = value_pair(101.8333);
    przygotuj_linie_terenu(0, line_terrain);
    kolizja k;
    czysty_wpis(k);
    k.medium = "tele";
    k.node_id = 1;
    k.distance = 50;
    k.ordinate = 100.60;
    k.diameter = 100;
    profile().crossings = {k};
    from_menu(Form1->a_Crossing, [&] {
        TStringAlignGrid* g = tkolizje->sag;
        // 20 m on: terrain 101.50 + 0.3333 x 20 / 100 = 101.56666, depth
        // 101.56666 - 100.60 = 0.96666, shown 0.97.
        cell(g, kc_distance, 2);
        type_in("20");
        enter();
        ASSERT_TRUE(g->EditorMode());
        ASSERT_EQ(g->Col(), kc_depth);
        EXPECT_EQ(g->EditorText(), "0.97");
        // An ordinary click elsewhere: the 0.97 shown is not typed.
        cell(g, kc_description, 2);
        leave();
        EXPECT_EQ(profile().crossings[0].ordinate, 100.60);
        EXPECT_FALSE(profile().crossings[0].constant_depth);
        // Moved to 10 m the level stays: terrain 101.50 + 0.3333 x 10 / 100
        // = 101.53333, depth 101.53333 - 100.60 = 0.93333, shown 0.93.
        cell(g, kc_distance, 2);
        type_in("10");
        enter();
        cell(g, kc_description, 2);
        leave();
        EXPECT_EQ(profile().crossings[0].ordinate, 100.60);
        EXPECT_EQ(g->Cells(kc_depth, 2), "0.93");
        EXPECT_EQ(g->Cells(kc_ordinate, 2), "100.60");
        // A depth typed is stored and held: 101.53333 - 1.20 = 100.33333,
        // the level kept as the table shows it, 100.33.
        cell(g, kc_depth, 2);
        type_in("1.2");
        enter();
        leave();
        EXPECT_NEAR(profile().crossings[0].depth, 1.2, 1e-9);
        EXPECT_NEAR(profile().crossings[0].ordinate, 100.33, 1e-9);
        EXPECT_TRUE(profile().crossings[0].constant_depth);
        EXPECT_EQ(g->Cells(kc_ordinate, 2), "100.33");
        close(*tkolizje);
    });
}

// The node is chosen from the list: Enter on the list's item takes it and
// moves on to the distance; a name that is no node of the profile is
// refused with the message, the node kept.
TEST_F(EditorJourney, ACrossingsNodeIsChosenFromTheListAndTheWalkMovesOn) {
    make_project(4, 10);
    kolizja k;
    czysty_wpis(k);
    k.medium = "gaz";
    k.node_id = 1;
    k.distance = 5;
    k.ordinate = 100.6;
    k.diameter = 100;
    profile().crossings = {k};
    QString refusal;
    from_menu(Form1->a_Crossing, [&] {
        TStringAlignGrid* g = tkolizje->sag;
        cell(g, kc_node, 2);
        type_in("W3");
        ASSERT_TRUE(tkolizje->lb_listy->Visible());
        enter();
        // W3 taken; the next cell's editor is open: the distance.
        EXPECT_EQ(profile().crossings[0].node_id, 3);
        ASSERT_TRUE(g->EditorMode());
        EXPECT_EQ(g->Col(), kc_distance);
        type_in("2");
        enter();
        leave();
        EXPECT_EQ(profile().crossings[0].node_id, 3);
        EXPECT_EQ(profile().crossings[0].distance, 2);
        // "20" names no node: refused, W3 kept and shown.
        cell(g, kc_node, 2);
        type_in("20");
        answer_next_box(QMessageBox::Ok, &refusal);
        enter();
        leave();
        EXPECT_EQ(profile().crossings[0].node_id, 3);
        EXPECT_EQ(g->Cells(kc_node, 2), "W3");
        close(*tkolizje);
    });
    EXPECT_EQ(refusal, gui::qs(format_language_text(msg("msg_NodeNotInList", ""), {"20"})));
}

// After the node is chosen the walk opens the distance holding the value the
// program filled in; a person who clicks into that cell before typing gets
// what is typed, not the digit put before the old value. W4 stands at
// 3 x 10 = 30 m: "5" places the crossing at 30 + 5 = 35 m. A second click
// places the caret where it lands: at the start of the right-aligned
// "5.00", so "1" makes 15, at 30 + 15 = 45 m.
TEST_F(EditorJourney, AClickIntoTheDistanceTheWalkOpenedSelectsItsValue) {
    make_project(4, 10);
    std::string opened_with;
    from_menu(Form1->a_Crossing, [&] {
        TStringAlignGrid* g = tkolizje->sag;
        cell(g, kc_node, 2);
        type_in("W4");
        ASSERT_TRUE(tkolizje->lb_listy->Visible());
        enter();
        ASSERT_TRUE(g->EditorMode());
        ASSERT_EQ(g->Col(), kc_distance);
        opened_with = g->EditorText();
        click_editor(g);
        type_in("5");
        enter();
        leave();
        ASSERT_EQ(profile().crossings.size(), 1u);
        EXPECT_EQ(profile().crossings[0].node_id, 4);
        EXPECT_EQ(profile().crossings[0].distance, 5);
        EXPECT_EQ(g->Cells(kc_distance, 2), "5.00");
        // Opened again by Enter: the first click keeps the value selected,
        // the second puts the caret at its start.
        cell(g, kc_distance, 2);
        enter();
        ASSERT_TRUE(g->EditorMode());
        click_editor(g);
        click_editor(g);
        type_in("1");
        enter();
        leave();
        close(*tkolizje);
    });
    EXPECT_FALSE(opened_with.empty());
    ASSERT_EQ(profile().crossings.size(), 1u);
    EXPECT_EQ(profile().crossings[0].distance, 15);
    EXPECT_NEAR(profile().crossings[0].chainage + profile().crossings[0].distance, 45, 1e-9);
}

// The casing pipes' table walks the same way: the diameter typed, Enter
// opens the length on the 4 m it holds, a click into it and "6" give 6 m.
TEST_F(EditorJourney, AClickIntoTheLengthTheWalkOpenedSelectsItsValue) {
    make_project();
    oslonowa pipe;
    pipe.node_id = 2;
    pipe.chainage = 10;
    pipe.distance = 1;
    pipe.diameter = 160;
    pipe.length = 4;
    profile().casings = {pipe};
    from_menu(Form1->a_ProtectingTubes, [&] {
        TStringAlignGrid* g = toslonowe->sag;
        cell(g, 1, 2);  // "Średnica"
        type_in("200");
        enter();
        ASSERT_TRUE(g->EditorMode());
        ASSERT_EQ(g->Col(), 2);  // "Długość"
        click_editor(g);
        type_in("6");
        enter();
        leave();
        close(*toslonowe);
    });
    ASSERT_EQ(profile().casings.size(), 1u);
    EXPECT_EQ(profile().casings[0].diameter, 200);
    EXPECT_EQ(profile().casings[0].length, 6);
}

// A row of a new crossing that is left without a value adds nothing: no
// crossing, no modified mark, no undo step. Each way of leaving it: a typed
// node abandoned with Esc, Esc; a node that is no node of the profile,
// refused; Enter on a cell opened and left untyped; a text cleared.
// Then the node taken from the dropped-down list with one click: "W" typed
// lists W1..W4, the click on the third line takes W3 (node id 3, at
// 2 x 10 = 20 m), without the refusal of the typed "W", and the walk moves
// on to the distance. One Ctrl+Z takes the crossing back.
TEST_F(EditorJourney, ACrossingsNodeIsTakenWithOneClickAndARowLeftWithoutAValueAddsNothing) {
    make_project(4, 10);
    ASSERT_TRUE(model().undo_list.empty());
    ASSERT_FALSE(model().project_modified);
    // A box the click must not bring, answered so that the journey goes on
    // and recorded.
    QString unexpected;
    const auto watch_for_box = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                unexpected = box->text();
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            }
        });
    };
    std::vector<QString> refusals(1);
    std::string status_after_abandoning;
    from_menu(Form1->a_Crossing, [&] {
        TStringAlignGrid* g = tkolizje->sag;
        // Typed and abandoned: Esc hides the list, Esc leaves the cell.
        cell(g, kc_node, 2);
        type_in("W");
        EXPECT_TRUE(tkolizje->lb_listy->Visible());
        press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        // "X" names no node: refused.
        cell(g, kc_node, 2);
        type_in("X");
        EXPECT_FALSE(tkolizje->lb_listy->Visible());
        answer_next_box(QMessageBox::Ok, &refusals[0]);
        enter();
        leave();
        EXPECT_EQ(g->Cells(kc_node, 2), "");
        // Enter opens the medium's cell, Enter leaves it untyped; the
        // description typed and cleared.
        cell(g, kc_medium, 2);
        enter();
        leave();
        cell(g, kc_description, 2);
        type_in("a");
        press(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        enter();
        leave();
        status_after_abandoning = tkolizje->sb_Status->Panels(0)->Text();
        close(*tkolizje);
    });
    EXPECT_EQ(refusals[0], gui::qs(format_language_text(msg("msg_NodeNotInList", ""), {"X"})));
    EXPECT_EQ(status_after_abandoning, "0/0");
    EXPECT_TRUE(profile().crossings.empty());
    EXPECT_FALSE(model().project_modified);
    EXPECT_TRUE(model().undo_list.empty());

    int column_after_click = -1;
    bool list_after_click = true;
    std::string node_cell;
    by_keys([&] {
        TStringAlignGrid* g = tkolizje->sag;
        cell(g, kc_node, 2);
        type_in("W");
        ASSERT_TRUE(tkolizje->lb_listy->Visible());
        auto* list = widget_as<QListWidget>(tkolizje->lb_listy);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 4);
        watch_for_box();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(2)).center());
        settle();
        list_after_click = tkolizje->lb_listy->Visible();
        column_after_click = g->EditorMode() ? g->Col() : -1;
        node_cell = g->Cells(kc_node, 2);
        leave();
        close(*tkolizje);
    });
    EXPECT_EQ(unexpected.toStdString(), "");
    EXPECT_FALSE(list_after_click);
    EXPECT_EQ(column_after_click, kc_distance);
    EXPECT_EQ(node_cell, "W3");
    ASSERT_EQ(profile().crossings.size(), 1u);
    EXPECT_EQ(profile().crossings[0].node_id, 3);
    EXPECT_NEAR(profile().crossings[0].chainage, 20, 1e-9);
    EXPECT_TRUE(model().project_modified);
    EXPECT_EQ(model().undo_list.size(), 1u);
    ctrl(Qt::Key_Z, QStringLiteral("\x1a"));
    EXPECT_TRUE(profile().crossings.empty());
}

// A crossing given only its node (W3 taken from the list, nothing else
// typed) is a crossing of that place: the node chooser's link gives it its
// values later. It stays through what places the profile's entries again:
// an edit of the table (the terrain of W2 typed, one step of its own), its
// undo, and a save and an open; the editor lists it at W3 each time.
TEST_F(EditorJourney, ACrossingGivenOnlyItsNodeStaysThroughAnEditOfTheTableAndAnOpen) {
    make_project(4, 10);
    by_keys([&] {
        TStringAlignGrid* g = tkolizje->sag;
        cell(g, kc_node, 2);
        type_in("W3");
        ASSERT_TRUE(tkolizje->lb_listy->Visible());
        enter();
        leave();
        close(*tkolizje);
    });
    ASSERT_EQ(profile().crossings.size(), 1u);
    ASSERT_EQ(profile().crossings[0].node_id, 3);
    ASSERT_EQ(model().undo_list.size(), 1u);

    type_cell(column_kind::ter, 1, "102");
    ASSERT_EQ(profile().nodes[1].ter.s1, 102);
    EXPECT_EQ(model().undo_list.size(), 2u);
    ASSERT_EQ(profile().crossings.size(), 1u) << "the crossing of W3 went with the edit of W2";
    EXPECT_EQ(profile().crossings[0].node_id, 3);
    EXPECT_NEAR(profile().crossings[0].chainage, 20, 1e-9);

    ctrl(Qt::Key_Z, QStringLiteral("\x1a"));
    EXPECT_EQ(profile().nodes[1].ter.s1, 101.5);
    ASSERT_EQ(profile().crossings.size(), 1u) << "the crossing of W3 went with the undo of the edit";

    model().project_path = home.file("node_only.hlv");
    ASSERT_TRUE(zapisz_projekt());
    Form1->otworz(model().project_path, false);
    settle();
    ASSERT_EQ(profile().crossings.size(), 1u) << "the crossing of W3 went with the open";
    EXPECT_EQ(profile().crossings[0].node_id, 3);
    std::string listed_at;
    from_menu(Form1->a_Crossing, [&] {
        listed_at = tkolizje->sag->Cells(kc_node, 2);
        close(*tkolizje);
    });
    EXPECT_EQ(listed_at, "W3");
    ASSERT_EQ(profile().crossings.size(), 1u);
}

// A crossing added in the editor is counted at once, in its status bar and
// in the side panel behind it; the gap is signed and a crossing nearer than
// its clearance is red until the clearance it must keep is typed.
TEST_F(EditorJourney, CrossingsAreCountedAsTheyComeAndFlaggedByTheirClearance) {
    make_project(2, 100);
    settings().crossing_clearance = 0.20;
    auto crossing = [](double ordinate) {
        kolizja k;
        czysty_wpis(k);
        k.medium = "gaz";
        k.node_id = 1;
        k.distance = 20;
        k.ordinate = ordinate;
        k.diameter = 100;
        return k;
    };
    // The pipe: bottom 100.00, DN 200, top 100.20. A heating main over it:
    // 100.26 - 100.20 = 0.06, under the 0.20 asked. A sewer under it, its
    // top 99.95 + 0.10 = 100.05: 100.00 - 100.05 = -0.05, overlapping.
    profile().crossings = {crossing(100.26), crossing(99.95)};
    int kol_row = -1;
    for (int r = 1; r < Form1->sag_Panel->RowCount(); ++r)
        if (Form1->panel_position(r) == model().position_of(column_kind::kol)) kol_row = r;
    ASSERT_GT(kol_row, 0);
    Form1->sg1->SetRow(2);
    Form1->odswiez_dane(0, 0, false);
    settle();
    EXPECT_EQ(Form1->sag_Panel->Cells(2, kol_row), "2/2");
    std::vector<std::string> status, panel;
    from_menu(Form1->a_Crossing, [&] {
        TStringAlignGrid* g = tkolizje->sag;
        grid = g;
        EXPECT_EQ(g->Cells(kc_clearance, 2), "+0.06");
        EXPECT_EQ(g->Cells(kc_clearance, 3), "-0.05");
        EXPECT_EQ(g->effective_font(kc_clearance, 2).Color, clRed);
        EXPECT_EQ(g->effective_font(kc_clearance, 3).Color, clRed);
        // The heating main's own clearance of 0.05: 0.06 is enough.
        cell(g, kc_own_clearance, 2);
        type_in("0.05");
        enter();
        leave();
        EXPECT_NE(g->effective_font(kc_clearance, 2).Color, clRed);
        // Two crossings appended with Down on the last row, each given a
        // height.
        status.push_back(tkolizje->sb_Status->Panels(0)->Text());
        for (const char* height : {"100", "200"}) {
            cell(g, kc_height, g->RowCount() - 1);
            leave();
            press(Qt::Key_Down);
            leave();
            cell(g, kc_height, g->RowCount() - 1);
            type_in(height);
            enter();
            leave();
            status.push_back(tkolizje->sb_Status->Panels(0)->Text());
            panel.push_back(Form1->sag_Panel->Cells(2, kol_row));
        }
        close(*tkolizje);
    });
    // Both new crossings stand at no node yet: the node W1 keeps its two.
    EXPECT_EQ(status, (std::vector<std::string>{"2/2", "3/3", "4/4"}));
    EXPECT_EQ(panel, (std::vector<std::string>{"2/3", "2/4"}));
    ASSERT_EQ(profile().crossings.size(), 4u);
    EXPECT_NEAR(profile().crossings[0].own_clearance, 0.05, 1e-9);
    EXPECT_NEAR(profile().crossings[1].clearance, -0.05, 1e-9);
    EXPECT_EQ(profile().crossings[3].height, 200);
}

// A crossing over a pipe in a casing keeps its clearance from the casing.
// The pipe: a DN 63 at 100.00, its top 100.063, in a road casing of 150
// from 40 to 60 m, whose top stands (63 + 150) / 2000 = 0.1065 over the
// pipe's bottom, at 100.1065. A duct of 110 at 100.2833, 50 m along, lies
// 100.2833 - 100.063 = 0.2203 over the pipe and 100.2833 - 100.1065 =
// 0.1768 over the casing: "H" shows +0.18, red, under the 0.20 asked, and
// the warnings list has it. Raised to 100.35 it keeps 100.35 - 100.1065 =
// 0.2435: +0.24, no longer red, no warning.
TEST_F(EditorJourney, ACrossingOverAPipeInACasingIsCheckedAgainstTheCasing) {
    make_project(2, 100);
    settings().crossing_clearance = 0.20;
    for (wezel& w : profile().nodes) w.fi = value_pair(63);
    oslonowa road;
    road.node_id = 1;
    road.distance = 40;
    road.length = 20;
    road.diameter = 150;
    profile().casings = {road};
    kolizja duct;
    czysty_wpis(duct);
    duct.medium = "kabel";
    duct.node_id = 1;
    duct.distance = 50;
    duct.ordinate = 100.2833;
    duct.diameter = 110;
    profile().crossings = {duct};
    const auto warned = [] {
        std::vector<std::string> out;
        for (const error_spec& w : model().warnings)
            if (w.kind == 'l') out.push_back(w.message);
        return out;
    };
    from_menu(Form1->a_Crossing, [&] {
        TStringAlignGrid* g = tkolizje->sag;
        grid = g;
        EXPECT_EQ(g->Cells(kc_clearance, 2), "+0.18");
        EXPECT_EQ(g->effective_font(kc_clearance, 2).Color, clRed);
        EXPECT_EQ(g->cell_hint(kc_clearance, 2),
                  format_language_text(msg("msg_CrossingUnderClearance", ""), {"0.18", "0.20"}));
        EXPECT_EQ(warned(), std::vector<std::string>{
                                format_language_text(msg("msg_CrossingGapWarning", ""),
                                                     {"P1", "W1", "+ 50.00", "50.00", "kabel", "0.18", "0.20"})});
        screenshot(window(*tkolizje), QStringLiteral("Ttkolizje_casing"));
        cell(g, kc_ordinate, 2);
        type_in("100.35");
        enter();
        leave();
        EXPECT_EQ(g->Cells(kc_clearance, 2), "+0.24");
        EXPECT_NE(g->effective_font(kc_clearance, 2).Color, clRed);
        close(*tkolizje);
    });
    EXPECT_TRUE(warned().empty());
    EXPECT_NEAR(profile().crossings[0].clearance, 0.24, 1e-9);
}

// The hint of "H", as the mouse resting on the cell shows it, for a duct of
// 110 over a DN 63 at 100.00 (its top 100.063) in a casing of 149 from 40 to
// 60 m, whose top stands (63 + 149) / 2000 = 0.106 over the pipe's bottom,
// at 100.106; 0.20 m required:
// - at 100.2833 it keeps 100.2833 - 100.106 = 0.1773 from the casing, shown
//   0.18, under the 0.20: the hint gives the gap and the clearance;
// - at 100.09 it reaches 100.106 - 100.09 = 0.016 into the casing, and keeps
//   100.09 - 100.063 = 0.027 from the pipe itself: it meets only the casing,
//   by 0.016 m;
// - at 100.05 it reaches 100.063 - 100.05 = 0.013 into the pipe itself.
TEST_F(EditorJourney, TheHintOfTheGapSaysWhatTheCrossingMeets) {
    make_project(2, 100);
    settings().crossing_clearance = 0.20;
    for (wezel& w : profile().nodes) w.fi = value_pair(63);
    oslonowa road;
    road.node_id = 1;
    road.distance = 40;
    road.length = 20;
    road.diameter = 149;
    profile().casings = {road};
    struct Case {
        double ordinate;
        std::string hint;
    };
    const std::vector<Case> cases = {
        {100.2833, format_language_text(msg("msg_CrossingUnderClearance", ""), {"0.18", "0.20"})},
        {100.09, format_language_text(msg("msg_CrossingWithProtectingTube", ""), {0.016})},
        {100.05, format_language_text(msg("msg_CrossingWithPipe", ""), {0.013})},
    };
    for (const Case& c : cases) {
        kolizja duct;
        czysty_wpis(duct);
        duct.medium = "kabel";
        duct.node_id = 1;
        duct.distance = 50;
        duct.ordinate = c.ordinate;
        duct.diameter = 110;
        profile().crossings.push_back(duct);
    }
    std::vector<std::string> hints;
    from_menu(Form1->a_Crossing, [&] {
        TStringAlignGrid* g = tkolizje->sag;
        QWidget* area = widget(g);
        for (int row = 2; row < 2 + static_cast<int>(cases.size()); ++row) {
            const TRect rc = g->CellRect(kc_clearance, row);
            const QPoint at(rc.Left + rc.Width() / 2, rc.Top + rc.Height() / 2);
            QTest::mouseMove(area, at);
            QHelpEvent rest(QEvent::ToolTip, at, area->mapToGlobal(at));
            QApplication::sendEvent(area, &rest);
            settle();
            hints.push_back(QToolTip::isVisible() ? gui::cp(QToolTip::text()) : std::string());
            QToolTip::hideText();
        }
        screenshot(window(*tkolizje), QStringLiteral("Ttkolizje_hints"));
        close(*tkolizje);
    });
    ASSERT_EQ(hints.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(hints[i], cases[i].hint) << cases[i].ordinate;
}

// The crossings are listed by chainage, whatever order they were entered
// in: W1..W4 stand at 0, 10, 20, 30 m; entered as tele W3 + 5 (25 m), water
// W2 + 0 (10 m), gas W3 - 3 (17 m), cable W1 + 4 (4 m), they are listed
// cable, water, gas, tele. Opening the editor changes nothing stored. The
// water moved to W2 + 12 (22 m) keeps its row while it is typed; listed
// afresh it stands between the gas and the tele, the stored order kept.
// Ctrl+Z takes the distance back, and the water its place, in one step.
TEST_F(EditorJourney, CrossingsAreListedByChainage) {
    make_project(4, 10);
    auto crossing = [](const char* name, uint16_t node, double distance) {
        kolizja k;
        czysty_wpis(k);
        k.medium = "gaz";
        k.description = name;
        k.node_id = node;
        k.chainage = profile().nodes[node - 1u].odl;
        k.distance = distance;
        k.ordinate = 100.6;
        k.diameter = 50;
        return k;
    };
    profile().crossings = {crossing("tele", 3, 5), crossing("woda", 2, 0), crossing("gaz", 3, -3),
                           crossing("kabel", 1, 4)};
    const auto stored = [] {
        std::vector<std::string> names;
        for (const kolizja& k : profile().crossings) names.push_back(k.description);
        return names;
    };
    const auto listed = [] {
        std::vector<std::string> names;
        for (int r = 2; r < tkolizje->sag->RowCount(); ++r) names.push_back(tkolizje->sag->Cells(kc_description, r));
        return names;
    };
    const std::vector<std::string> entered = {"tele", "woda", "gaz", "kabel"};
    std::vector<std::string> opened, while_typed, reopened, after_undo;
    from_menu(Form1->a_Crossing, [&] {
        opened = listed();
        screenshot(window(*tkolizje), QStringLiteral("Ttkolizje_by_chainage"));
        close(*tkolizje);
    });
    EXPECT_EQ(opened, (std::vector<std::string>{"kabel", "woda", "gaz", "tele"}));
    EXPECT_EQ(stored(), entered);
    EXPECT_TRUE(model().undo_list.empty());
    from_menu(Form1->a_Crossing, [&] {
        TStringAlignGrid* g = tkolizje->sag;
        cell(g, kc_distance, 3);
        type_in("12");
        enter();
        leave();
        while_typed = listed();
        close(*tkolizje);
    });
    EXPECT_EQ(while_typed, (std::vector<std::string>{"kabel", "woda", "gaz", "tele"}));
    EXPECT_NEAR(profile().crossings[1].distance, 12, 1e-9);
    EXPECT_EQ(stored(), entered);
    from_menu(Form1->a_Crossing, [&] {
        reopened = listed();
        close(*tkolizje);
    });
    EXPECT_EQ(reopened, (std::vector<std::string>{"kabel", "gaz", "woda", "tele"}));
    ASSERT_EQ(model().undo_list.size(), 1u);
    ctrl(Qt::Key_Z, QStringLiteral("\x1a"));
    EXPECT_NEAR(profile().crossings[1].distance, 0, 1e-9);
    from_menu(Form1->a_Crossing, [&] {
        after_undo = listed();
        close(*tkolizje);
    });
    EXPECT_EQ(after_undo, (std::vector<std::string>{"kabel", "woda", "gaz", "tele"}));
    EXPECT_EQ(stored(), entered);
}

}  // namespace annotation_editors_journey_test
