// The main window shown as a real window with its node table active: the
// journeys through the table share it.
#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest/QtTest>

#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/settings_groups.h"
#include "forms/rys1.h"
#include "platform/stdctrls.h"
#include "widgets/aligrid.h"
#include "gui/gui_fixture.h"
#include "gui/qt_text.h"
#include "model/columns.h"
#include "model/project.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/ini.h"
#include "platform/sysutils.h"

// A drawn profile "P1" (id 1) of two nodes 10 m apart, W1 and W2,
// terrain 101.5, pipe bottom 100, diameter 160, as the only profile.
// The caller adds to it and shows it.
inline odcinek& two_node_profile() {
    model().profiles.clear();
    odcinek p;
    p.nazwa = "P1";
    p.idp = 1;
    p.rysuj = true;
    p.stala = 3;
    for (int i = 0; i < 2; ++i) {
        wezel w;
        w.id = static_cast<uint16_t>(i + 1);
        czysty_wezel(w);
        w.wez = "W" + std::to_string(i + 1);
        w.odl = 10.0 * i;
        w.dlug = i == 0 ? 10 : 0;
        w.ter = w.ter_used = value_pair(101.5);
        w.dno = value_pair(100);
        w.fi = value_pair(160);
        p.nodes.push_back(w);
    }
    model().profiles.push_back(p);
    return model().profiles.back();
}

class MainWindowTest : public GuiTest {
protected:
    QWidget* table = nullptr;

    void SetUp() override {
        prog->show_main_window();
        settle();
        QApplication::setActiveWindow(window(*Form1));
        settle();
        decimal_separator = '.';
        table = widget(Form1->sg1);
    }
    // The program started afresh in the language ("polski" or "english"),
    // its main window shown and active as SetUp shows it.
    void restart_in(const std::string& language) {
        ini_write(user_settings_file(), "inne", "lang", language == "english" ? "0" : "1");
        prog.reset();
        settle();
        ini_cache_clear();
        prog = std::make_unique<Program>(qt(), std::vector<std::string>{home.file("bin/halvoren")});
        MainWindowTest::SetUp();
        ASSERT_EQ(settings().language, language);
    }
    static int col(column_kind k) { return model().position_of(k); }
    // The item of a menu of the menu bar, by its caption, as the bar shows
    // it once the menu opened; nullptr when there is none.
    QAction* menu_command(TMenuItem* menu, const std::string& caption) {
        QMenu* shown = nullptr;
        for (QAction* a : window(*Form1)->menu_bar()->actions())
            if (a->text() == gui::qs(menu->Caption())) shown = a->menu();
        if (!shown) return nullptr;
        emit shown->aboutToShow();
        for (QAction* a : shown->actions())
            if (a->text() == gui::qs(caption)) return a;
        return nullptr;
    }
    // Runs `step` once `ready` holds (or after about five seconds, to let
    // the test fail rather than hang), polling from the event loop.
    static void when(std::function<bool()> ready, std::function<void()> step) {
        auto* timer = new QTimer(qApp);
        auto tries = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, [=] {
            if (!ready() && ++*tries < 500) return;
            timer->stop();
            timer->deleteLater();
            step();
        });
        timer->start(10);
    }
    // Runs `step` with the modal window on top once it is not `below`.
    static void when_modal_over(QWidget* below, std::function<void(QWidget*)> step) {
        when([below] { return QApplication::activeModalWidget() && QApplication::activeModalWidget() != below; },
             [step] { step(QApplication::activeModalWidget()); });
    }
    // Closes the window; when it `asks`, its question is answered with the
    // button.
    static void close_answering(QWidget* w, bool asks, QMessageBox::StandardButton answer) {
        if (asks)
            when_modal_over(w, [answer](QWidget* over) {
                if (auto* box = qobject_cast<QMessageBox*>(over))
                    QTest::mouseClick(box->button(answer), Qt::LeftButton);
                else if (over) over->close();
            });
        w->close();
        settle();
    }
    // Runs `step` with the file dialog once one shows.
    static void when_file_dialog(std::function<void(QFileDialog*)> step) {
        when([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
             [step] {
                 settle();
                 if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) step(dialog);
             });
    }
    // The name typed into the file dialog's name box in place of what it
    // shows, then Enter.
    static void type_file_name(QFileDialog* dialog, const QString& name) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->clear();
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // A right click at `at` of the widget opens its popup menu; the item
    // with the caption is chosen with the keyboard, and `then` runs once
    // the menu has closed (a dialog the item opens is showing then). False
    // when no menu opened or it had no such item.
    static bool choose_from_context_menu(QWidget* w, QPoint at, const std::string& caption,
                                         std::function<void()> then = {}) {
        bool chosen = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* a : menu->actions())
                if (a->text() == gui::qs(caption)) {
                    chosen = true;
                    if (then) QTimer::singleShot(0, then);
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            menu->close();
        });
        QContextMenuEvent ev(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &ev);
        settle();
        return chosen;
    }
    // The modal window on top made the active one, as a person's click on
    // it would.
    static void activate_modal() {
        settle();
        if (QWidget* w = QApplication::activeModalWidget()) QApplication::setActiveWindow(w);
        settle();
    }
    // The line of a list clicked (twice for a double click), as a person does.
    void click_line(TListBox* list, int line, bool twice) {
        auto* l = widget_as<QListWidget>(list);
        ASSERT_NE(l, nullptr);
        ASSERT_LT(line, l->count());
        const QPoint at = l->visualItemRect(l->item(line)).center();
        if (twice) QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        else QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }
    // Where a grid's keys go: its cell's line edit while it shows, else the grid.
    QWidget* editor_target(TStringAlignGrid* grid) {
        QWidget* g = widget(grid);
        auto* edit = g->findChild<QLineEdit*>();
        return edit && edit->isVisible() ? static_cast<QWidget*>(edit) : g;
    }
    // The table's in-place line edit.
    QLineEdit* editor() const { return table->findChild<QLineEdit*>(); }
    // Where the keys go: the cell's line edit while it shows, else the table.
    QWidget* key_target() const { return editor() && editor()->isVisible() ? static_cast<QWidget*>(editor()) : table; }
    // A mouse click on a cell (with the keys held), the grid's scroll bars
    // first moved to show it as a user drags them.
    void click_cell(TStringAlignGrid* grid, int c, int r, Qt::KeyboardModifiers held = Qt::NoModifier) {
        for (QScrollBar* bar : widget(grid)->findChildren<QScrollBar*>()) {
            if (!bar->isVisible()) continue;
            const bool vertical = bar->orientation() == Qt::Vertical;
            const int index = vertical ? r : c;
            const int first = vertical ? grid->TopRow() : grid->LeftCol();
            const int fixed = vertical ? grid->FixedRows() : grid->FixedCols();
            if (index >= fixed && (index < first || index > first + 2))
                bar->setValue(std::min(std::max(fixed, index - 2), bar->maximum()));
            settle();
        }
        const TRect rc = grid->CellRect(c, r);
        ASSERT_GT(rc.Width(), 0) << "cell " << c << "," << r << " is not shown";
        QTest::mouseClick(widget(grid), Qt::LeftButton, held, QPoint(rc.Left + 4, rc.Top + 4));
        settle();
    }
    // Types key by key where the keyboard's focus is.
    void type(const std::string& text) { type_into(nullptr, text); }
    // Types key by key into the widget (the table's target when null).
    void type_into(QWidget* target, const std::string& text) {
        for (char c : text) {
            const QString s(QChar::fromLatin1(c));
            const Qt::Key code = c == '.' ? Qt::Key_Period
                                          : static_cast<Qt::Key>(QChar::fromLatin1(c).toUpper().unicode());
            key(target ? target : key_target(), code, Qt::NoModifier, s);
        }
    }
    // Ends the edit with Enter; the editor the table opens on the next cell
    // is left with Esc.
    void enter() {
        key(key_target(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        if (editor() && editor()->isVisible()) key(editor(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        settle();
    }
    // A click on the node's cell of the current profile, the text typed,
    // Enter (a proposal of a value list is not taken: Esc hides it first).
    void type_cell(column_kind k, int node, const std::string& text) {
        click_cell(Form1->sg1, col(k), node + 2);
        type(text);
        if (Form1->lb_listy->Visible()) key(key_target(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        enter();
    }
    // Ctrl pressed on the table, the key pressed and released with it, Ctrl
    // released: no Ctrl is left held for what follows.
    void ctrl(Qt::Key k, const QString& text) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        QApplication::sendEvent(table, &down);
        key(table, k, Qt::ControlModifier, text);
        QTest::keyRelease(table, Qt::Key_Control);
        settle();
    }
    // The profile's tab clicked in the tab strip, as a person switches profiles.
    void click_profile_tab(int tab) {
        const TRect r = Form1->tab_profile->TabRect(tab);
        QTest::mouseClick(widget(Form1->tab_profile), Qt::LeftButton, Qt::NoModifier,
                          QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        settle();
    }
    // The pipe levels and the chainages are entered by hand ("&Rzędna
    // rury", "&Odległość"), by the radio buttons a user clicks.
    void pipe_levels_entered() {
        auto distance = widget(Form1->rg_ManuallyValueDistance)->findChildren<QRadioButton*>();
        auto kept = widget(Form1->rg_ManuallyValue)->findChildren<QRadioButton*>();
        ASSERT_EQ(distance.size(), 2);
        ASSERT_EQ(kept.size(), 4);
        QTest::mouseClick(distance[1], Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
        QTest::mouseClick(kept[0], Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
        settle();
        ASSERT_EQ(Form1->rg_ManuallyValueDistance->ItemIndex(), 1);
        ASSERT_EQ(Form1->rg_ManuallyValue->ItemIndex(), 0);
    }
};
