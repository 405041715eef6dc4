// Typing into the node table of the real main window in every order of
// Enter, the Ctrl keys, mouse clicks and undo, with Qt's key and mouse
// events: every typed character reaches its cell, and Ctrl+Z in an open
// cell editor takes back the typing there; an editor with no typing of its
// own leaves it to the stored changes.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QtTest>

#include <functional>
#include <string>
#include <vector>

#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/columns.h"
#include "model/project.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/sysutils.h"

namespace typing_order_test {

class TypingOrder : public MainWindowTest {
protected:
    static node_list& nodes() { return model().profiles.at(model().current_profile).nodes; }
    static const std::string& cell(int c, int r) { return Form1->sg1->Cells(c, r); }

    // A profile of `count` nodes 10 m apart named S1, S2, ..., terrain 101,
    // pipe 99, every value kept as entered.
    void make_profile(int count) {
        model().profiles.clear();
        odcinek p;
        p.nazwa = "K1";
        p.idp = 1;
        p.networktype = 'k';
        p.rysuj = true;
        p.stala = 3;
        for (int i = 0; i < count; ++i) {
            wezel w;
            w.id = static_cast<uint16_t>(i + 1);
            czysty_wezel(w);
            w.wez = "S" + std::to_string(i + 1);
            w.odl = 10.0 * i;
            w.dlug = i + 1 < count ? 10 : 0;
            w.ter = w.ter_used = value_pair(101);
            w.dno = value_pair(99);
            w.fi = value_pair(200);
            p.nodes.push_back(w);
        }
        model().profiles.push_back(p);
        Form1->tabs_odswiez(0);
        Form1->rg_ManuallyValue->SetItemIndex(3);
        settle();
    }
    void send(QWidget* to, QEvent::Type type, Qt::Key k, Qt::KeyboardModifiers before, bool repeat = false) {
        QKeyEvent e(type, k, before, QString(), repeat);
        QApplication::sendEvent(to, &e);
    }
    // Ctrl as a keyboard sends it: Qt tells the modifiers after the event
    // from the state before it, so Ctrl going down is built without Ctrl
    // and coming up (or repeating while held) with it.
    void ctrl_down() { send(key_target(), QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier); }
    void ctrl_repeat() { send(key_target(), QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, true); }
    void ctrl_up(QWidget* to = nullptr) {
        send(to ? to : key_target(), QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    }
    // Ctrl and a letter, pressed and released.
    void ctrl_key(Qt::Key letter, const char* text) {
        ctrl_down();
        key(key_target(), letter, Qt::ControlModifier, QString::fromLatin1(text));
        ctrl_up();
        settle();
    }
    void press_enter() {
        key(key_target(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
    }
    void press_escape() {
        if (editor() && editor()->isVisible()) key(editor(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        settle();
    }
    std::string editor_text() const {
        return editor() && editor()->isVisible() ? gui::cp(editor()->text()) : "(closed)";
    }
    static double number_in(int c, int r) { return StrToFloatDef(fix_decimal_separator(cell(c, r)), -1); }
};

// --- every character typed reaches its cell ----------------------------------------

TEST_F(TypingOrder, EveryTypedCharacterReachesItsCellWhateverCtrlAndTheMouseDidBefore) {
    enum class CtrlKey { alone, copy, save, save_asking, undo };
    enum class Then { same_cell, other_cell, header, no_click };
    struct Case {
        CtrlKey ctrl;
        bool held;  // Ctrl held through the click (a Ctrl+click)
        Then then;
        column_kind kind;
    };
    std::vector<Case> cases;
    for (CtrlKey c : {CtrlKey::alone, CtrlKey::copy, CtrlKey::save, CtrlKey::save_asking, CtrlKey::undo}) {
        for (column_kind k : {column_kind::ter, column_kind::wez}) {
            for (bool held : {false, true})
                for (Then t : {Then::same_cell, Then::other_cell}) cases.push_back({c, held, t, k});
            cases.push_back({c, false, Then::header, k});
        }
        // Typing on in the editor Enter opened (its cell is a pipe level).
        cases.push_back({c, false, Then::no_click, column_kind::ter});
    }
    const char* ctrl_names[] = {"Ctrl alone", "Ctrl+C", "Ctrl+S", "Ctrl+S asking for a file", "Ctrl+Z"};
    const char* then_names[] = {"a click on the same cell", "a click on another cell", "a click on the column's header",
                                "typing on"};
    make_profile(2 * static_cast<int>(cases.size()) + 2);
    const std::string saved_file = home.file("projekt.hlv");

    int node = 0, n = 0;
    for (const Case& c : cases) {
        ++n;
        const bool text = c.kind == column_kind::wez;
        std::string what = std::string(ctrl_names[static_cast<int>(c.ctrl)]) + (c.held ? " held through " : ", then ") +
                           then_names[static_cast<int>(c.then)] + ", column " + column_of(c.kind).key;
        SCOPED_TRACE(what);
        // Names are unique: a name typed twice would ask about its namesake.
        const std::string first = text ? "N" + std::to_string(n) : "101.30";
        const std::string second = text ? "T" + std::to_string(n) + "x" : "101.50";
        model().project_path = c.ctrl == CtrlKey::save_asking ? std::string() : saved_file;

        click_cell(Form1->sg1, col(c.kind), node + 2);
        type(first);
        press_enter();
        ASSERT_EQ(Form1->sg1->Col(), col(c.kind) + 1) << "Enter moves on to the next cell";
        ASSERT_TRUE(editor() && editor()->isVisible()) << "Enter opens the next cell";
        const int opened_col = Form1->sg1->Col(), opened_row = Form1->sg1->Row();

        switch (c.ctrl) {
            case CtrlKey::alone: ctrl_down(); break;
            case CtrlKey::copy:
                ctrl_down();
                key(key_target(), Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
                break;
            case CtrlKey::save:
                ctrl_down();
                key(key_target(), Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
                break;
            case CtrlKey::save_asking: {
                // The save dialog opens over the window; Ctrl comes up
                // there and the dialog is cancelled.
                bool asked = false;
                QTimer::singleShot(0, [&] {
                    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                    ASSERT_NE(dialog, nullptr);
                    asked = true;
                    ctrl_up(dialog);
                    dialog->reject();
                });
                ctrl_down();
                key(key_target(), Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
                EXPECT_TRUE(asked);
                break;
            }
            case CtrlKey::undo:
                ctrl_down();
                key(key_target(), Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
                break;
        }
        settle();
        if (!c.held && c.ctrl != CtrlKey::save_asking) ctrl_up();
        settle();

        // Where the typing goes.
        int at_col = opened_col, at_row = opened_row;
        switch (c.then) {
            case Then::same_cell:
            case Then::other_cell:
                at_col = col(c.kind);
                at_row = node + 2 + (c.then == Then::other_cell ? 1 : 0);
                click_cell(Form1->sg1, at_col, at_row, c.held ? Qt::ControlModifier : Qt::NoModifier);
                break;
            case Then::header:
                click_cell(Form1->sg1, col(c.kind), 0);
                at_col = Form1->sg1->Col();
                at_row = Form1->sg1->Row();
                break;
            case Then::no_click: break;
        }
        if (c.held) {
            ctrl_repeat();
            ctrl_up();
            settle();
        }
        type(second);
        EXPECT_EQ(editor_text(), second);
        if (editor() && editor()->isVisible()) {
            EXPECT_TRUE(table->rect().contains(editor()->geometry())) << "the typing shows in the window";
        }
        press_enter();
        EXPECT_EQ(cell(at_col, at_row), text ? second : "101.50");
        if (at_col != col(c.kind) || at_row != node + 2) {
            // Ctrl+Z in the editor Enter opened, which holds no typing of its
            // own, took back the value stored first (the node's name, the
            // terrain of 101).
            const std::string before = text ? "S" + std::to_string(node + 1) : "101.00";
            const std::string kept = text ? first : "101.30";
            EXPECT_EQ(cell(col(c.kind), node + 2), c.ctrl == CtrlKey::undo ? before : kept)
                << "the value typed first stays, or Ctrl+Z took it back";
        }
        // Typing goes on in the cell Enter moved to.
        const int next_col = Form1->sg1->Col(), next_row = Form1->sg1->Row();
        type("2.5");
        EXPECT_EQ(editor_text(), "2.5");
        press_enter();
        EXPECT_EQ(number_in(next_col, next_row), 2.5) << cell(next_col, next_row);
        press_escape();
        node += 2;
    }
}

// --- Ctrl+Z and Ctrl+Y in an open cell editor -------------------------------------------

TEST_F(TypingOrder, CtrlZInAnOpenCellEditorTakesBackItsTypingAndLeavesStoredValuesAlone) {
    make_profile(40);
    const int ter = col(column_kind::ter);
    auto ctrl_z = [this] { ctrl_key(Qt::Key_Z, "\x1a"); };
    auto ctrl_y = [this] { ctrl_key(Qt::Key_Y, "\x19"); };
    auto backspace = [this] { key(key_target(), Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")); };

    // With nothing stored to undo yet, the table's editor takes Ctrl+Z itself.
    click_cell(Form1->sg1, ter, 2);
    type("105.5");
    ctrl_z();
    EXPECT_EQ(editor_text(), "101.00");
    press_enter();
    press_escape();
    EXPECT_EQ(nodes()[0].ter, value_pair(101));

    // A stored change far down the profile, out of view once the table
    // scrolls back to the top.
    click_cell(Form1->sg1, ter, 37);
    type("105");
    press_enter();
    press_escape();
    ASSERT_EQ(nodes()[35].ter, value_pair(105));
    ASSERT_TRUE(Form1->a_Undo->Enabled());

    struct Case {
        const char* what;
        int node;
        std::function<void()> steps;  // after the click on the node's terrain
        const char* shown;            // the editor's text before Enter
        value_pair stored;            // the node's terrain after Enter
    } cases[] = {
        {"typing, then Ctrl+Z", 1,
         [&] {
             type("101.5");
             ctrl_z();
         },
         "101.00", value_pair(101)},
        {"typing, Ctrl+Z, typing again", 2,
         [&] {
             type("101.5");
             ctrl_z();
             type("102.25");
         },
         "102.25", value_pair(102.25)},
        {"typing, Ctrl+Z, Ctrl+Y", 3,
         [&] {
             type("101.5");
             ctrl_z();
             ctrl_y();
         },
         "101.5", value_pair(101.5)},
        {"a correction taken back alone", 4,
         [&] {
             type("101.57");
             backspace();
             type("8");
             ctrl_z();
         },
         "101.5", value_pair(101.5)},
        {"Ctrl+Z twice: the correction and the typing", 5,
         [&] {
             type("101.57");
             backspace();
             ctrl_z();
             ctrl_z();
         },
         "101.00", value_pair(101)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        click_cell(Form1->sg1, ter, c.node + 2);
        const int top = Form1->sg1->TopRow();
        c.steps();
        EXPECT_EQ(editor_text(), c.shown);
        EXPECT_EQ(Form1->sg1->TopRow(), top) << "the table stays where it was";
        EXPECT_EQ(nodes()[35].ter, value_pair(105)) << "the stored change out of view stays";
        press_enter();
        press_escape();
        EXPECT_EQ(nodes()[static_cast<std::size_t>(c.node)].ter, c.stored);
    }

    // An editor opened with F2 and nothing typed leaves Ctrl+Z to the stored
    // changes: the last one (node 4's terrain of 101.5, stored by the cases
    // above) goes back, and Ctrl+Y brings it back.
    ASSERT_EQ(nodes()[4].ter, value_pair(101.5));
    click_cell(Form1->sg1, ter, 8);
    key(key_target(), Qt::Key_F2);
    ASSERT_TRUE(Form1->sg1->EditorMode());
    ctrl_z();
    EXPECT_FALSE(Form1->sg1->EditorMode());
    EXPECT_EQ(nodes()[4].ter, value_pair(101));
    EXPECT_EQ(nodes()[6].ter, value_pair(101));
    EXPECT_EQ(nodes()[35].ter, value_pair(105));
    ctrl_y();
    EXPECT_EQ(nodes()[4].ter, value_pair(101.5));

    // With no editor open, Ctrl+Z takes back the last stored change, Ctrl+Y
    // brings it back.
    click_cell(Form1->sg1, ter, 9);
    type("103");
    press_enter();
    press_escape();
    ASSERT_EQ(nodes()[7].ter, value_pair(103));
    ctrl_z();
    EXPECT_EQ(nodes()[7].ter, value_pair(101));
    EXPECT_EQ(nodes()[35].ter, value_pair(105));
    ctrl_y();
    EXPECT_EQ(nodes()[7].ter, value_pair(103));

    // The side panel's editor: its typing is taken back too.
    if (!Form1->p_Side->Visible()) {
        key(table, Qt::Key_F4);
        settle();
    }
    ASSERT_TRUE(Form1->p_Side->Visible());
    TStringAlignGrid* panel = Form1->sag_Panel;
    QWidget* panel_area = widget(panel);
    // Where the keys go: the panel's line edit while it shows, else the panel.
    auto panel_target = [panel_area]() -> QWidget* {
        auto* line = panel_area->findChild<QLineEdit*>();
        return line && line->isVisible() ? static_cast<QWidget*>(line) : panel_area;
    };
    const int scale_row = col(column_kind::scale) - column_kind_count + panel->RowCount();
    click_cell(Form1->sg1, ter, 9);
    click_cell(panel, 2, scale_row);
    const std::string before = panel->Cells(2, scale_row);
    for (char c : std::string("250")) key(panel_target(), static_cast<Qt::Key>(c), Qt::NoModifier, QString(QChar(c)));
    ASSERT_TRUE(panel->EditorMode());
    ASSERT_EQ(panel->EditorText(), "250");
    send(panel_target(), QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    key(panel_target(), Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    send(panel_target(), QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(panel->EditorMode());
    EXPECT_EQ(panel->EditorText(), before);
    EXPECT_EQ(nodes()[7].ter, value_pair(103)) << "the stored terrain stays";
    key(panel_target(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    settle();
    EXPECT_EQ(nodes()[7].scale, 0);
}

}  // namespace typing_order_test
