/*
 * Checks that the program's forms and controls are shown as real Qt widgets and that effects pass
 * both ways: clicks, keys, resizes and splitter drags on the widgets reach the core controls and
 * their handlers, and values set on the controls from code show up in the widgets. Most tests
 * build the demo form with show_demo, drive its widgets through QTest, and then read both the core
 * properties and the log of handler names the demo form keeps, counted with count. Modal forms,
 * popup menus, message boxes and the main loop block inside their call. Each such test therefore
 * queues its answer first with a zero-delay QTimer::singleShot, which runs inside the nested loop
 * and ends it.
 */
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "gui/demo_form.h"
#include "gui/gui_fixture.h"
#include "gui/qt_text.h"
#include "platform/cp1250.h"
#include "platform/input.h"
#include "platform/exceptions.h"
#include "platform/sysutils.h"

namespace {

// Every test that reads demo calls show_demo first. Until then demo is null, and count, which
// reads demo->log, must not be used.
class Renderer : public GuiTest {
protected:
    TDemoForm* demo = nullptr;

    // The demo form, shown as the active window.
    TDemoForm* show_demo() {
        // The form is made with the application passed as its owner, then created and shown before
        // its window is looked up, because window(*demo) needs the shown form.
        demo = new TDemoForm(&app());
        demo->DoCreate();
        demo->Show();
        settle();
        gui::FormWindow* w = window(*demo);
        // Makes the demo window the active one so that focus checks such as Focused() and keys
        // sent to its widgets act as they would in the foreground window.
        QApplication::setActiveWindow(w);
        settle();
        return demo;
    }
    // Counts the log entries equal to what. The demo handlers append one name per event, so a
    // single click on the button gives count("button") == 1.
    int count(const std::string& what) const {
        return static_cast<int>(std::count(demo->log.begin(), demo->log.end(), what));
    }
};

// Takes every TForm among the application's components, with the main form first, and shows each
// one in turn. The main form is shown first through show_main_window. Each of the other forms is
// shown and then hidden again.
TEST_F(Renderer, EveryWindowOfTheProgramOpensAsARealWindow) {
    std::vector<TForm*> forms;
    for (int i = 0; i < app().ComponentCount(); ++i)
        if (auto* f = dynamic_cast<TForm*>(app().Components(i))) forms.push_back(f);
    ASSERT_FALSE(forms.empty());
    EXPECT_EQ(forms.front(), app().MainForm());
    prog->show_main_window();
    settle();
    for (TForm* f : forms) {
        if (f != app().MainForm()) f->Show();
        settle();
        gui::FormWindow* w = window(*f);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible()) << f->ClassName();
        // The client area matches the core Width and Height, so the frame and the menu bar lie
        // outside the size the core sets.
        EXPECT_EQ(w->client()->size(), QSize(f->Width(), f->Height())) << f->ClassName();
        const QString shot = screenshot(w, QString::fromLatin1(f->ClassName()));
        EXPECT_TRUE(QImage(shot).size().isValid());
        if (f != app().MainForm()) {
            f->Hide();
            settle();
            EXPECT_FALSE(w->isVisible()) << f->ClassName();
        }
    }
    // The language applied when the main window is first shown gives it the
    // program's caption.
    EXPECT_EQ(window(*app().MainForm())->windowTitle(), QString("Halvoren"));

    // A window opened modally: a timer closes it through its title bar.
    TForm* dialog = forms.back();
    // ShowModal below blocks, so this queued call runs inside the modal loop. It checks that there
    // is exactly one modal level and closes the window the way the title bar would. That close
    // ends ShowModal with mrCancel and brings the depth back to 0.
    QTimer::singleShot(0, [&] {
        gui::FormWindow* w = window(*dialog);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(renderer().modal_depth(), 1);
        screenshot(w, QStringLiteral("modal_") + QString::fromLatin1(dialog->ClassName()));
        w->close();
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_FALSE(window(*dialog)->isVisible());
    EXPECT_EQ(renderer().modal_depth(), 0);
}

TEST_F(Renderer, EveryControlKindHasItsWidget) {
    show_demo();
    // Each case names the least derived Qt class the control's widget must inherit, so a subclass
    // passes. For example, the spin edit is checked only against QAbstractSpinBox, and containers
    // only against QWidget.
    struct Case {
        TComponent* control;
        const char* qt_class;
    };
    const Case cases[] = {
        {demo->label, "QLabel"},          {demo->edit, "QLineEdit"},         {demo->memo, "QPlainTextEdit"},
        {demo->button, "QPushButton"},    {demo->check, "QCheckBox"},        {demo->radio1, "QRadioButton"},
        {demo->radio_group, "QWidget"},   {demo->combo, "QComboBox"},        {demo->color_combo, "QComboBox"},
        {demo->list, "QListWidget"},      {demo->check_list, "QListWidget"}, {demo->spin, "QAbstractSpinBox"},
        {demo->track, "QSlider"},         {demo->progress, "QProgressBar"},  {demo->group, "QWidget"},
        {demo->speed1, "QToolButton"},    {demo->pages, "QTabWidget"},       {demo->tree, "QTreeWidget"},
        {demo->tb_new, "QToolButton"},    {demo->grid, "QWidget"},           {demo->tabs, "QWidget"},
        {demo->paint_box, "QWidget"},     {demo->image, "QWidget"},          {demo->status, "QWidget"},
        {demo->toolbar, "QWidget"},       {demo->side, "QWidget"},           {demo->splitter, "QWidget"},
        {demo->caption_panel, "QWidget"}, {demo->sheet_grid, "QWidget"},
    };
    for (const Case& c : cases) {
        QWidget* w = widget(c.control);
        ASSERT_NE(w, nullptr) << c.control->Name();
        EXPECT_TRUE(w->inherits(c.qt_class)) << c.control->Name() << " is a " << w->metaObject()->className();
    }
    // Texts cross the edge in Windows-1250.
    EXPECT_EQ(widget_as<QLabel>(demo->label)->text(), gui::qs("Zażółć gęślą jaźń:"_cp));
    // Each expected text is the _cp literal converted by gui::qs, so equality shows that the
    // widget carries the same text the core holds in Windows-1250.
    EXPECT_EQ(window(*demo)->windowTitle(), gui::qs("Wszystkie kontrolki – pokaz"_cp));
    EXPECT_EQ(widget_as<QPlainTextEdit>(demo->memo)->toPlainText(), gui::qs("Pierwsza linia\nDruga linia – łąka"_cp));
    EXPECT_EQ(widget(demo->edit)->toolTip(), QStringLiteral("Nazwa odcinka"));
    EXPECT_EQ(widget_as<QTabWidget>(demo->pages)->count(), 3);
    EXPECT_EQ(widget_as<QTreeWidget>(demo->tree)->topLevelItem(0)->child(0)->text(0), gui::qs("Rurociągi"_cp));
    ASSERT_NE(window(*demo)->menu_bar(), nullptr);
    EXPECT_EQ(window(*demo)->menu_bar()->actions().size(), 2);

    // Aligned controls stand where the core put them: tool bar on top, status
    // bar at the bottom, the side panel at the left, the pages in the rest.
    const QSize client = window(*demo)->client()->size();
    // The tool bar takes 29 px at the top and the status bar takes 22 px at the bottom, which
    // leaves height - 51 for the side panel and the pages. The pages start at x 184, 4 px past the
    // 180-px side panel. The resize test later finds the splitter at x equal to the side panel's
    // width.
    EXPECT_EQ(widget(demo->toolbar)->geometry(), QRect(0, 0, client.width(), 29));
    EXPECT_EQ(widget(demo->status)->geometry(), QRect(0, client.height() - 22, client.width(), 22));
    EXPECT_EQ(widget(demo->side)->geometry(), QRect(0, 29, 180, client.height() - 51));
    EXPECT_EQ(widget(demo->pages)->geometry(), QRect(184, 29, client.width() - 184, client.height() - 51));
    // The tool bar lays its buttons out from the left.
    EXPECT_EQ(demo->tb_new->Left(), 0);
    // The separator starts right where tb_new ends, and tb_check starts 8 px after the separator's
    // left edge. The widget's x repeats the Left value the core computed.
    EXPECT_GE(demo->tb_new->Width(), demo->toolbar->ButtonWidth);
    EXPECT_EQ(demo->tb_sep->Left(), demo->tb_new->Width());
    EXPECT_EQ(demo->tb_check->Left(), demo->tb_sep->Left() + 8);
    EXPECT_EQ(widget(demo->tb_check)->x(), demo->tb_check->Left());

    // Screenshots of each page.
    const char* names[] = {"demo_standard", "demo_grid", "demo_drawing"};
    // The pages are switched from code, which is why count("page change") is still 0 afterwards. A
    // tab click in the click test gives 1.
    for (int i = 0; i < 3; ++i) {
        demo->pages->SetActivePageIndex(i);
        settle();
        EXPECT_EQ(widget_as<QTabWidget>(demo->pages)->currentIndex(), i);
        screenshot(window(*demo), QString::fromLatin1(names[i]));
    }
    EXPECT_GT(demo->paints, 0);          // the paint box painted through the canvas
    EXPECT_EQ(count("page change"), 0);  // pages set from code run no event
}

TEST_F(Renderer, ResizingTheWindowRealignsTheControls) {
    show_demo();
    gui::FormWindow* w = window(*demo);
    // menu is the height the window has beyond its client area. Asking for 700 + menu therefore
    // gives a 700-px client, which the core reports as Height 700. The status bar then sits at 700
    // - 22 = 678.
    const int menu = w->height() - w->client()->height();
    w->resize(1000, 700 + menu);
    settle();
    EXPECT_EQ(demo->Width(), 1000);
    EXPECT_EQ(demo->Height(), 700);
    EXPECT_EQ(demo->pages->Width(), 1000 - 184);
    EXPECT_EQ(widget(demo->pages)->width(), 1000 - 184);
    EXPECT_EQ(widget(demo->status)->y(), 700 - 22);
    // A tab sheet takes the size of its page: its aligned grid follows.
    demo->pages->SetActivePage(demo->sheet_grid);
    // After the switch, the grid sheet's width follows the page widget's width. The tab control's
    // bottom edge, Top + Height, lands on the page's bottom edge.
    settle();
    QWidget* page = widget(demo->sheet_grid);
    EXPECT_EQ(demo->sheet_grid->Width(), page->width());
    EXPECT_EQ(demo->grid->Width(), page->width());
    EXPECT_EQ(demo->tabs->Top() + demo->tabs->Height(), page->height());

    // Code sizing the form sizes the window.
    demo->SetBounds(demo->Left(), demo->Top(), 800, 500);
    // Setting 800 x 500 from code gives a client of 800 x 500, the same client-size rule the first
    // test checks.
    settle();
    EXPECT_EQ(w->client()->size(), QSize(800, 500));

    // Dragging the splitter widens the side panel.
    QWidget* bar = widget(demo->splitter);
    // Pressing at x 1 and releasing at x 41 drags the splitter 40 px, so the side panel grows from
    // 180 to 220 and the splitter's widget moves to x 220. No settle is needed between these steps
    // and the checks.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(1, 10));
    QTest::mouseMove(bar, QPoint(41, 10));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(41, 10));
    EXPECT_EQ(demo->side->Width(), 220);
    EXPECT_EQ(widget(demo->side)->width(), 220);
    EXPECT_EQ(widget(demo->splitter)->x(), 220);
}

TEST_F(Renderer, ClicksOnRealWidgetsRunTheControlsHandlers) {
    show_demo();
    QTest::mouseClick(widget(demo->check), Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
    EXPECT_TRUE(demo->check->Checked());
    EXPECT_EQ(count("check"), 1);
    EXPECT_TRUE(widget_as<QCheckBox>(demo->check)->isChecked());

    QTest::mouseClick(widget(demo->button), Qt::LeftButton);
    EXPECT_EQ(count("button"), 1);
    // A click on the button also gives the core control the focus, and the button's handler runs
    // exactly once.
    EXPECT_TRUE(demo->button->Focused());

    QTest::mouseClick(widget(demo->radio2), Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
    EXPECT_TRUE(demo->radio2->Checked());
    // Checking radio2 clears radio1 both in the core and in radio1's widget.
    EXPECT_FALSE(demo->radio1->Checked());
    EXPECT_FALSE(widget_as<QRadioButton>(demo->radio1)->isChecked());

    // The radio group is drawn as a plain QWidget holding one QRadioButton per item. The test
    // expects 4 buttons, and clicking the fourth one gives ItemIndex 3.
    auto radios = widget(demo->radio_group)->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 4);
    QTest::mouseClick(radios[3], Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
    EXPECT_EQ(demo->radio_group->ItemIndex(), 3);
    EXPECT_EQ(count("radio group"), 1);

    auto* list = widget_as<QListWidget>(demo->list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(demo->list->ItemIndex(), 2);
    EXPECT_EQ(count("list click"), 1);
    EXPECT_TRUE(list->item(2)->isSelected());

    auto* checks = widget_as<QListWidget>(demo->check_list);
    const QRect r0 = checks->visualItemRect(checks->item(0));
    // The click goes to the list's viewport, 8 px in from the left of item 0. That point aims at
    // the item's check box rather than at its text.
    QTest::mouseClick(checks->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r0.left() + 8, r0.center().y()));
    EXPECT_TRUE(demo->check_list->Checked(0));
    EXPECT_EQ(count("check list"), 1);
    EXPECT_EQ(checks->item(0)->checkState(), Qt::Checked);

    QTest::mouseClick(widget(demo->speed2), Qt::LeftButton);
    // Pressing speed2 releases speed1 both in the core and in speed1's checkable widget.
    EXPECT_TRUE(demo->speed2->Down());
    EXPECT_FALSE(demo->speed1->Down());
    EXPECT_FALSE(widget_as<QToolButton>(demo->speed1)->isChecked());

    QTest::mouseClick(widget(demo->tb_new), Qt::LeftButton);
    EXPECT_EQ(count("tool new"), 1);

    // A click on a tab of the page control.
    auto* tabs = widget_as<QTabWidget>(demo->pages);
    // A click on the third tab activates sheet_draw and raises exactly one page change, unlike the
    // SetActivePage calls made from code.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(2).center());
    EXPECT_EQ(demo->pages->ActivePage(), demo->sheet_draw);
    EXPECT_EQ(count("page change"), 1);

    // The tab control paints itself and takes its clicks through the core.
    demo->pages->SetActivePage(demo->sheet_grid);
    settle();
    // TabRect returns core coordinates that are used directly as widget coordinates. The click
    // lands 3 px inside tab 1, and the core's own tab handling raises the change.
    const TRect tab = demo->tabs->TabRect(1);
    QTest::mouseClick(widget(demo->tabs), Qt::LeftButton, Qt::NoModifier, QPoint(tab.Left + 3, tab.Top + 3));
    EXPECT_EQ(demo->tabs->TabIndex(), 1);
    EXPECT_EQ(count("tab change"), 1);
}

// A handler may destroy the very control the user's input went to: its
// widget's binding goes with it, and nothing of the binding runs afterwards
// (under the sanitizer a touch of it fails the test).
TEST_F(Renderer, AHandlerMayDestroyTheControlTheInputWentTo) {
    show_demo();
    auto* check = widget_as<QCheckBox>(demo->check);
    auto* speed = widget_as<QToolButton>(demo->speed2);
    auto* line = widget_as<QLineEdit>(demo->edit);
    auto* slider = widget_as<QSlider>(demo->track);
    auto* spin = widget_as<QAbstractSpinBox>(demo->spin);
    auto* checks = widget_as<QListWidget>(demo->check_list);
    // The offset (8, 5) from the top-left of item 0 hits its check box, as in the click test, so
    // the check list's OnClick runs.
    const QPoint first_box = checks->visualItemRect(checks->item(0)).topLeft() + QPoint(8, 5);
    struct Case {
        const char* name;
        TControl* control;
        // The case holds a reference to the control's handler slot, so the loop below can replace
        // that control's handler.
        TNotifyEvent& event;
        std::function<void()> input;
    };
    const Case cases[] = {
        {"check box", demo->check, demo->check->OnClick, [&] { check->click(); }},
        {"speed button", demo->speed2, demo->speed2->OnClick, [&] { speed->click(); }},
        {"edit", demo->edit, demo->edit->OnChange, [&] { emit line->textEdited(QStringLiteral("1")); }},
        {"track bar", demo->track, demo->track->OnChange, [&] { slider->setValue(slider->value() + 1); }},
        {"spin edit", demo->spin, demo->spin->OnChange, [&] { spin->stepBy(1); }},
        {"check list", demo->check_list, demo->check_list->OnClick,
         [&] { QTest::mouseClick(checks->viewport(), Qt::LeftButton, Qt::NoModifier, first_box); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool destroyed = false;
        // The new handler deletes its own control while the input is still being handled.
        // widget_for must then return null, which shows the binding went away with the control.
        c.event = [&destroyed, victim = c.control](TObject*) {
            destroyed = true;
            delete victim;
        };
        c.input();
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(renderer().widget_for(c.control), nullptr);
        // settle runs whatever is still queued after the deletion. A late touch of the freed
        // binding would show up there.
        settle();
    }
    // The form goes on taking input.
    QTest::mouseClick(widget(demo->button), Qt::LeftButton);
    // No click on the button happened earlier in this test, so a count of 1 shows the form still
    // handles input after six of its controls were deleted mid-event.
    EXPECT_EQ(count("button"), 1);
}

TEST_F(Renderer, KeysGoThroughTheHookShortcutsAndTheFocusedControl) {
    show_demo();
    QWidget* win = window(*demo);
    std::vector<Word> hooked;
    // The hook sees each key-down before the shortcuts and the focused control do. Only F9 is
    // marked handled, so F9 goes no further, while Ctrl+N and F5 still reach the menu item and the
    // action. Ctrl+N is recorded as 'N'.
    app().OnMessage = [&](TMsg& m, bool& handled) {
        if (m.kind == TMsg::KeyDown) hooked.push_back(m.key);
        handled = m.key == VK_F9;
    };
    // A menu item's shortcut, an action's shortcut, a key the hook eats.
    key(win, Qt::Key_N, Qt::ControlModifier);
    key(win, Qt::Key_F5);
    key(win, Qt::Key_F9);
    EXPECT_EQ(count("menu new"), 1);
    EXPECT_EQ(count("refresh"), 1);
    EXPECT_EQ(hooked, (std::vector<Word>{'N', VK_F5, VK_F9}));
    // Removing the hook stops the later keys from being recorded.
    app().OnMessage = nullptr;

    // Typing into an edit: the control's key press filter sees each character.
    demo->edit->OnKeyPress = [](TObject*, char& k) {
        // The filter may change the character before it is inserted. Typing "1,5" therefore yields
        // "1.5", and each accepted character raises one edit change, four in all with the ł.
        if (k == ',') k = '.';
    };
    auto* line = widget_as<QLineEdit>(demo->edit);
    QTest::mouseClick(line, Qt::LeftButton);
    EXPECT_TRUE(demo->edit->Focused());
    key(line, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    key(line, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
    key(line, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    key(line, Qt::Key_unknown, Qt::NoModifier, gui::qs("ł"_cp));
    // The core text holds the Windows-1250 bytes, while the widget shows the decoded string. The
    // caret stands after the fourth character.
    EXPECT_EQ(demo->edit->Text(), "1.5\xb3");
    EXPECT_EQ(line->text(), gui::qs("1.5ł"_cp));
    EXPECT_EQ(count("edit change"), 4);
    EXPECT_EQ(line->cursorPosition(), 4);
    // A character Windows-1250 cannot hold is refused with a beep.
    const int beeps = qt().beeps;
    // The character is refused before it reaches the core, so the text stays the same and the beep
    // counter rises by exactly one.
    key(line, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x4E2D)));
    EXPECT_EQ(demo->edit->Text(), "1.5\xb3");
    EXPECT_EQ(qt().beeps, beeps + 1);
    // The caret follows the core both ways.
    key(line, Qt::Key_Home);
    EXPECT_EQ(demo->edit->SelStart(), 0);
    EXPECT_EQ(line->cursorPosition(), 0);
    // Moving the caret in the widget updates SelStart in the core, the other direction from the
    // Home key above.
    line->setCursorPosition(2);
    EXPECT_EQ(demo->edit->SelStart(), 2);
    // Shift+Right from position 2 selects one character. In "1.5ł" that character is the "5".
    key(line, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(demo->edit->SelStart(), 2);
    EXPECT_EQ(demo->edit->SelLength(), 1);
    EXPECT_EQ(line->selectedText(), QStringLiteral("5"));

    // Tab moves the focus in tab order.
    key(line, Qt::Key_Tab);
    // Tab moves the focus from the edit to the memo, the next control in tab order.
    EXPECT_TRUE(demo->memo->Focused());

    // Arrows in a drop-down list pick the next item.
    demo->combo->SetFocus();
    key(widget(demo->combo), Qt::Key_Down);
    // One Down press moves the selection one item to index 1, in both the core and the widget, and
    // raises one combo change.
    EXPECT_EQ(demo->combo->ItemIndex(), 1);
    EXPECT_EQ(widget_as<QComboBox>(demo->combo)->currentIndex(), 1);
    EXPECT_EQ(count("combo change"), 1);

    // Space presses the focused check box; Enter the focused button.
    demo->check->SetFocus();
    // Space is sent together with its text " ". The check box then ends up checked in both the
    // core and the widget.
    key(widget(demo->check), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_TRUE(demo->check->Checked());
    EXPECT_TRUE(widget_as<QCheckBox>(demo->check)->isChecked());
    demo->button->SetFocus();
    key(widget(demo->button), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(count("button"), 1);

    // Up and down on a spin edit step its value.
    demo->spin->SetFocus();
    // Up raises the value by one step, and the widget's text shows the new value.
    key(widget(demo->spin), Qt::Key_Up);
    EXPECT_EQ(demo->spin->Value(), 13);
    EXPECT_EQ(widget_as<QAbstractSpinBox>(demo->spin)->text(), QStringLiteral("13"));
}

TEST_F(Renderer, ChangesFromCodeUpdateWidgetsWithoutEchoingEvents) {
    show_demo();
    // Each setter raises at most the one core event it raises here: check, edit, track and spin
    // raise one each, while combo, list and pages raise none. The widget's own signal never adds a
    // second event.
    demo->check->SetChecked(true);  // the core's habit: one click event
    EXPECT_TRUE(widget_as<QCheckBox>(demo->check)->isChecked());
    EXPECT_EQ(count("check"), 1);

    demo->edit->SetText("abc");
    EXPECT_EQ(widget_as<QLineEdit>(demo->edit)->text(), QStringLiteral("abc"));
    EXPECT_EQ(count("edit change"), 1);

    demo->combo->SetItemIndex(2);
    EXPECT_EQ(widget_as<QComboBox>(demo->combo)->currentIndex(), 2);
    EXPECT_EQ(count("combo change"), 0);

    demo->track->SetPosition(17);
    EXPECT_EQ(widget_as<QSlider>(demo->track)->value(), 17);
    EXPECT_EQ(count("track change"), 1);

    demo->spin->SetValue(40);
    EXPECT_EQ(widget_as<QAbstractSpinBox>(demo->spin)->text(), QStringLiteral("40"));
    EXPECT_EQ(count("spin change"), 1);

    demo->progress->SetPosition(30);
    EXPECT_EQ(widget_as<QProgressBar>(demo->progress)->value(), 30);

    // Adding a fifth item and selecting index 4 updates the QListWidget without a list click
    // event.
    demo->list->Items().Add("Odcinek 5");
    demo->list->SetItemIndex(4);
    EXPECT_EQ(widget_as<QListWidget>(demo->list)->count(), 5);
    EXPECT_TRUE(widget_as<QListWidget>(demo->list)->item(4)->isSelected());
    EXPECT_EQ(count("list click"), 0);

    demo->memo->Lines().Add("Trzecia");
    EXPECT_EQ(widget_as<QPlainTextEdit>(demo->memo)->toPlainText(),
              gui::qs("Pierwsza linia\nDruga linia – łąka\nTrzecia"_cp));

    demo->radio_group->SetItemIndex(0);
    EXPECT_TRUE(widget(demo->radio_group)->findChildren<QRadioButton*>()[0]->isChecked());

    demo->button->SetCaption("Licz");
    demo->button->SetEnabled(false);
    demo->button->SetHint("Przelicza");
    EXPECT_EQ(widget_as<QPushButton>(demo->button)->text(), QStringLiteral("Licz"));
    EXPECT_FALSE(widget(demo->button)->isEnabled());
    EXPECT_EQ(widget(demo->button)->toolTip(), QStringLiteral("Przelicza"));
    demo->button->Hide();
    EXPECT_FALSE(widget(demo->button)->isVisible());
    demo->button->SetBounds(20, 30, 60, 20);
    EXPECT_EQ(widget(demo->button)->geometry(), QRect(20, 30, 60, 20));

    demo->pages->SetActivePageIndex(1);
    EXPECT_EQ(widget_as<QTabWidget>(demo->pages)->currentIndex(), 1);
    EXPECT_EQ(count("page change"), 0);
    demo->sheet_draw->SetCaption("Szkic");
    EXPECT_EQ(widget_as<QTabWidget>(demo->pages)->tabText(2), QStringLiteral("Szkic"));

    // The tree node at index 4 becomes the widget's current item.
    TTreeNode* teren = demo->tree->Items().Item(4);
    demo->tree->SetSelected(teren);
    EXPECT_EQ(widget_as<QTreeWidget>(demo->tree)->currentItem()->text(0), QStringLiteral("Teren"));

    // A control created later gets its widget; one destroyed loses it.
    auto* extra = new TButton(demo);
    // A button created after the form was shown gets a widget once it is parented, placed under
    // the widget of the sheet it joined. Deleting the button removes its binding.
    extra->SetCaption("Nowy");
    extra->SetParent(demo->sheet_std);
    ASSERT_NE(renderer().widget_for(extra), nullptr);
    EXPECT_EQ(renderer().widget_for(extra)->parentWidget(), widget(demo->sheet_std));
    delete extra;
    EXPECT_EQ(renderer().widget_for(extra), nullptr);

    // Menu items follow their state when the menu opens.
    demo->mi_new->SetEnabled(false);
    // A menu item's enabled, checked and caption state is read only when its menu opens. Emitting
    // aboutToShow stands for that opening and also raises the menu's own click event.
    settle();
    QMenu* file = window(*demo)->menu_bar()->actions()[0]->menu();
    ASSERT_NE(file, nullptr);
    emit file->aboutToShow();
    // Opening a menu or a submenu clicks its item, as the old toolkit did.
    EXPECT_EQ(count("menu file opened"), 1);
    // acts[0] carries "\tCtrl+N" in its text for display only. Its QAction has no shortcut,
    // because key dispatch goes through the core, as the key test shows.
    const auto acts = file->actions();
    ASSERT_GE(acts.size(), 4);
    EXPECT_EQ(acts[0]->text(), QStringLiteral("&Nowy\tCtrl+N"));
    EXPECT_FALSE(acts[0]->isEnabled());
    EXPECT_TRUE(acts[1]->isSeparator());
    EXPECT_TRUE(acts[2]->isChecked());
    EXPECT_NE(acts[3]->menu(), nullptr);
    emit acts[3]->menu()->aboutToShow();
    EXPECT_EQ(count("menu recent opened"), 1);
    EXPECT_TRUE(acts[0]->shortcut().isEmpty());  // the toolkit dispatches shortcuts
}

TEST_F(Renderer, GridEditorIsALineEditOverTheCurrentCell) {
    show_demo();
    demo->pages->SetActivePage(demo->sheet_grid);
    settle();
    QWidget* area = widget(demo->grid);
    // CellRect gives the cell's rectangle in the grid widget's coordinates. A click 5 px inside it
    // moves the current cell to column 2, row 3.
    const TRect cell = demo->grid->CellRect(2, 3);
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(cell.Left + 5, cell.Top + 5));
    EXPECT_EQ(demo->grid->Col(), 2);
    EXPECT_EQ(demo->grid->Row(), 3);
    EXPECT_TRUE(demo->grid->Focused());
    // F2 opens the editor, a QLineEdit laid exactly over the cell and starting with the cell's
    // text.
    key(area, Qt::Key_F2);
    ASSERT_TRUE(demo->grid->EditorMode());
    auto* editor = area->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->geometry(), QRect(cell.Left, cell.Top, cell.Width(), cell.Height()));
    EXPECT_EQ(editor->text(), QStringLiteral("103.25"));
    key(editor, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    // Each key typed in the editor is written to Cells at once, before Enter, so the cell reads
    // "103.257" while the editor is still open.
    EXPECT_EQ(demo->grid->Cells(2, 3), "103.257");
    EXPECT_EQ(editor->text(), QStringLiteral("103.257"));
    key(editor, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_FALSE(demo->grid->EditorMode());
    EXPECT_FALSE(editor->isVisible());
    // After Enter closes the editor, arrow keys go back to the grid, and Down moves from row 3 to
    // row 4.
    key(area, Qt::Key_Down);
    EXPECT_EQ(demo->grid->Row(), 4);
    screenshot(window(*demo), QStringLiteral("demo_grid_edited"));
}

TEST_F(Renderer, PopupMenusOpenOnTheControlAndChooseThroughTheToolkit) {
    show_demo();
    QWidget* tree = widget_as<QTreeWidget>(demo->tree)->viewport();
    // The popup's exec blocks the sendEvent call below. This queued call runs inside it, picks the
    // second of the two items and confirms it with Return.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 2);
        EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Druga"));
        menu->setActiveAction(menu->actions()[1]);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(10, 10), tree->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(tree, &ev);
    // The popup's own event is logged before the chosen item's handler. PopupComponent records the
    // control the menu was opened on.
    EXPECT_EQ(demo->log, (std::vector<std::string>{"on popup", "popup second"}));
    EXPECT_EQ(demo->popup->PopupComponent, demo->tree);
}

TEST_F(Renderer, NestedModalFormsRunAsModalWindows) {
    // Builds a dialog form with an "ok" button whose ModalResult is mrOk, so clicking that button
    // ends the form's ShowModal with mrOk.
    auto make = [&](const std::string& name) {
        auto* f = new TForm(&app());
        f->set_class_name(name);
        f->SetBounds(0, 0, 300, 200);
        f->BorderStyle = TFormBorderStyle::bsDialog;
        auto* b = new TButton(f);
        b->SetName("ok");
        b->SetCaption("OK");
        b->SetParent(f);
        b->ModalResult = mrOk;
        f->DoCreate();
        return f;
    };
    TForm* outer = make("TOuter");
    TForm* inner = make("TInner");
    auto* open = new TButton(outer);
    open->SetCaption("Dalej");
    open->SetBounds(100, 0, 75, 25);
    open->SetParent(outer);
    TModalResult inner_result = mrNone;
    int depth_inside = 0;
    open->OnClick = [&](TObject*) {
        // The inner form's ShowModal blocks this handler, so the click on "ok" is queued first.
        // When it runs, the inner and outer loops are both open and modal_depth is 2.
        QTimer::singleShot(0, [&] {
            depth_inside = renderer().modal_depth();
            EXPECT_EQ(app().ActiveForm(), inner);
            EXPECT_EQ(window(*inner)->windowModality(), Qt::ApplicationModal);
            QTest::mouseClick(widget(inner->FindComponent("ok")), Qt::LeftButton);
        });
        // After the inner form returns, the handler is again running inside the outer modal loop.
        // Closing the outer form through its title bar then makes the outer ShowModal return
        // mrCancel.
        inner_result = inner->ShowModal();
        // Back in the outer form: its window closes through the title bar.
        QTimer::singleShot(0, [&] { window(*outer)->close(); });
    };
    // Queued before outer->ShowModal, so the click on "Dalej" runs inside the outer loop.
    QTimer::singleShot(0, [&] { QTest::mouseClick(widget(open), Qt::LeftButton); });
    const TModalResult outer_result = outer->ShowModal();
    EXPECT_EQ(inner_result, mrOk);
    EXPECT_EQ(outer_result, mrCancel);
    // Both the renderer's count and the application's count are 0 once both loops have ended.
    EXPECT_EQ(depth_inside, 2);
    EXPECT_EQ(renderer().modal_depth(), 0);
    EXPECT_EQ(app().modal_depth(), 0);
    EXPECT_FALSE(window(*inner)->isVisible());
    EXPECT_FALSE(window(*outer)->isVisible());
}

TEST_F(Renderer, MessageBoxesAreAnsweredByARealClickOrByTheTestHook) {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QAbstractButton* def = nullptr;
    // The queued call runs inside the box's own loop, records what the box shows and answers with
    // a real click on No.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        def = box->defaultButton();
        // MB_DEFBUTTON2 in a Yes/No box makes No the default button. The box's title is the
        // program's caption.
        EXPECT_EQ(def, box->button(QMessageBox::No));
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    EXPECT_EQ(MessageBox("Usunąć odcinek?"_cp, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(title, QStringLiteral("Halvoren"));
    EXPECT_EQ(text, gui::qs("Usunąć odcinek?"_cp));
    EXPECT_EQ(icon, QMessageBox::Question);

    // Esc gives Cancel in a Yes/No/Cancel box.
    QTimer::singleShot(0, [&] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    // Escape in a Yes/No/Cancel box yields IDCANCEL.
    EXPECT_EQ(MessageBox("Zapisać?"_cp, MB_YESNOCANCEL), IDCANCEL);

    std::vector<std::string> asked;
    // With answer_message_box set, no real box opens. The hook receives the text, records it and
    // answers IDYES.
    qt().answer_message_box = [&](std::string_view t, std::string_view, unsigned) {
        asked.emplace_back(t);
        return IDYES;
    };
    EXPECT_EQ(MessageBox("Kontynuować?"_cp, MB_YESNO), IDYES);
    // An exception from a handler becomes the standard error box.
    auto* b = new TButton(app().MainForm());
    b->SetParent(app().MainForm());
    // The exception escapes the click handler and is reported through the same hook. The recorded
    // text "Brak pliku." ends with a period that the thrown message lacks.
    b->OnClick = [](TObject*) { throw Exception("Brak pliku"); };
    prog->show_main_window();
    settle();
    QTest::mouseClick(widget(b), Qt::LeftButton);
    EXPECT_EQ(asked, (std::vector<std::string>{"Kontynuować?"_cp, "Brak pliku."}));
}

TEST_F(Renderer, ClosingTheMainWindowAsksTheFormAndEndsTheEventLoop) {
    TForm* main = app().MainForm();
    int asked = 0;
    // can = ++asked > 1 refuses the first close query, where asked is 1, and allows the second,
    // where asked is 2.
    main->OnCloseQuery = [&](TObject*, bool& can) { can = ++asked > 1; };
    prog->show_main_window();
    settle();
    gui::FormWindow* w = window(*main);
    // The first close is refused: the window stays; the second ends the loop.
    QTimer::singleShot(0, [&] {
        // The refused close leaves the window visible and the application not terminated. The
        // second close is queued from here.
        w->close();
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(app().Terminated());
        QTimer::singleShot(0, [&] { w->close(); });
    });
    // exec_main_loop returns 0 once the accepted close has terminated the application and ended
    // the loop.
    EXPECT_EQ(qt().exec_main_loop(), 0);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(app().Terminated());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Renderer, PostedCallsAndTimersRunFromTheEventLoop) {
    QEventLoop loop;
    bool timed_out = false;
    // The failsafe quits the loop after 10 s and sets timed_out, so a call or timer that never
    // runs fails the test instead of hanging it.
    QTimer failsafe;
    failsafe.setSingleShot(true);
    QObject::connect(&failsafe, &QTimer::timeout, [&] {
        timed_out = true;
        loop.quit();
    });
    std::vector<std::string> ran;
    // A call posted from inside a posted call still runs from the event loop, and the two run in
    // the order they were posted.
    app().post([&] {
        ran.push_back("first");
        app().post([&] {
            ran.push_back("second");
            loop.quit();
        });
    });
    failsafe.start(10000);
    loop.exec();
    EXPECT_FALSE(timed_out);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));

    // The timer is owned by the main form and fires every 1 ms. On the second firing it disables
    // itself and quits the loop, so fired is exactly 2.
    auto* timer = new TTimer(app().MainForm());
    timer->SetInterval(1);
    int fired = 0;
    timer->OnTimer = [&](TObject*) {
        if (++fired == 2) {
            timer->SetEnabled(false);
            loop.quit();
        }
    };
    failsafe.start(10000);
    loop.exec();
    EXPECT_FALSE(timed_out);
    EXPECT_EQ(fired, 2);
    delete timer;
}

}  // namespace
