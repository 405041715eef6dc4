// User input: what the front end does when the user acts, and what a test
// does to play the user. Each call runs guarded: an exception that a handler
// raises is shown in the standard error box and the program goes on. When
// the outermost call ends, the calls posted meanwhile run. A call aimed at a
// control no user can reach (hidden or disabled, itself or a parent up to
// the form) or at a menu item that cannot be chosen does nothing; headless
// it raises ScriptError.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

class TControl;
class TWinControl;
class TForm;
class TCheckBox;
class TRadioButton;
class TRadioGroup;
class TCustomEdit;
class TComboBox;
class TListBox;
class TCheckListBox;
class TSpinEdit;
class TTrackBar;
class TPageControl;
class TTreeView;
class TTreeNode;
class TMenuItem;
class TStringGrid;
class TTabControl;
class TTimer;
class TSplitter;

namespace user {

// A click on a button, check box, radio button, speed or tool button, label...
void click(TControl* c);
void double_click(TControl* c);
// Chooses an item of a radio group.
void choose(TRadioGroup* g, int index);
// Chooses an item of a combo box's list.
void choose(TComboBox* c, int index);
// Clicks an item of a list box.
void choose(TListBox* l, int index, TShiftState shift = 0);
void toggle_check(TCheckListBox* l, int index);
// Types the text into the focused edit, character by character, through the
// key events (OnKeyPress filters may refuse or change characters). The
// control takes the focus first.
void type(TWinControl* c, std::string_view text);
// Replaces the whole text of an edit as a paste would (one OnChange).
void set_text(TCustomEdit* e, std::string_view text);
void set_text(TComboBox* c, std::string_view text);
void set_value(TSpinEdit* s, int value);
void set_position(TTrackBar* t, int position);
void choose_page(TPageControl* p, int index);
void choose_tab(TTabControl* t, int index);
void choose_node(TTreeView* t, TTreeNode* n);
void choose_menu(TMenuItem* m);
// A key pressed and released on the active form: going down, the message
// hook, the shortcuts, the form's key preview, the focused control; then,
// for a character key, the key press; then the key going up (key_up).
void key(Word key, TShiftState shift = 0);
// A key with its character (the front end knows both).
void key(Word key, TShiftState shift, char ch);
// The two halves of a key apart, as the front end hears them: going down
// (with its character, 0 for none) and going up (the message hook, the
// form's key preview, the focused control's OnKeyUp).
void key_down(Word key, TShiftState shift, char ch);
void key_up(Word key, TShiftState shift = 0);
void focus(TWinControl* c);
// The user closes a form (its title bar's close button).
void close(TForm* f);
void mouse_down(TControl* c, TMouseButton b, TShiftState shift, int x, int y);
void mouse_move(TControl* c, TShiftState shift, int x, int y);
void mouse_up(TControl* c, TMouseButton b, TShiftState shift, int x, int y);
void mouse_wheel(TControl* c, TShiftState shift, int delta, int x, int y);
// The mouse leaves the control.
void mouse_leave(TControl* c);
// The mouse came over the control (nullptr: over nothing of the program's):
// the application's hint becomes the long part of its hint, or of its
// nearest parent's that has one. Disabled and hidden ones count too.
void hover(TControl* c);
// A menu item is highlighted (nullptr: the menu closed): the application's
// hint becomes the long part of the item's hint.
void hover_menu(TMenuItem* m);
void drag_splitter(TSplitter* s, int delta);
// A drag from `source` (a control with DragMode automatic; it drags its
// current selection) held over `target` at the target's client point: its
// OnDragOver runs (state dsDragMove), true when it takes the drag. The
// front end asks this as the mouse moves, to show the cursor.
bool drag_over(TControl* source, TControl* target, int x, int y);
// The drag from `source` dropped on `target` at the target's client point
// (the same control for a drag within it): OnDragOver decides, then the
// target's OnDragDrop runs. True when the drop was taken.
bool drag(TControl* source, TControl* target, int x, int y);
// An item of a list box dragged onto another item of the same list: the
// left button pressed on item `from` (OnMouseDown, then the item chosen, as
// the front end does), then the drag dropped on item `to`. True when the
// drop was taken.
bool drag_item(TListBox* list, int from, int to);
// A grid's cell click: the press and the release, which runs OnClick
// unless the cell is a fixed one or its editor is open.
void click_cell(TStringGrid* g, int col, int row, TShiftState shift = 0);
// A grid's scroll bar moved: the first row (vertical bar) or column shown.
void scroll(TStringGrid* g, bool vertical, int position);
// A row of a grid that lets its rows move (goRowMoving) dragged to another
// place: the rows between shift by one and OnRowMoved runs. Fixed rows and
// rows past the end stay where they are.
void move_row(TStringGrid* g, int from, int to);
// Timer interval passed.
void timer(TTimer* t);

}  // namespace user
