// The window of an annotation editor: the frame that the editors of casing
// pipes, terrain descriptions, cross-sections, plot boundaries, additional
// ordinates and crossings share. A tool bar with the add and delete buttons
// (and the move buttons where the editor has them), the node filter "Pokaż
// od:" ... "do:", the table `sag` with its two header rows, the suggestion
// list drawn over the table and the table's popup menu. Each editor's class
// derives from it and adds its own controls; what the frame does is in
// src/editors/annotation_frame.h, bound by each editor's connect_handlers().
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "widgets/aligrid.h"

// The working part of an editor (src/editors/annotation_frame.h), made by
// its connect_handlers(); the window owns it and passes its events on.
class annotation_frame_base {
public:
    virtual ~annotation_frame_base() = default;
    // Operations.
    virtual void przygotuj_wezly() = 0;
    virtual void refresh(uint16_t profile, bool purge) = 0;
    virtual void refresh_row(uint16_t entry, int row, uint16_t profile) = 0;
    virtual void usun(uint16_t profile, uint16_t entry, bool silent) = 0;
    virtual void wstaw(bool append) = 0;
    virtual void move(int target) = 0;
    virtual void add_click() = 0;
    virtual void delete_click() = 0;
    // The window's, the table's, the list's and the filters' events.
    virtual void form_show() = 0;
    virtual void form_close() = 0;
    virtual void after_edit(int col, int row) = 0;
    virtual void key_down(Word& key, TShiftState shift) = 0;
    virtual void key_press(char& key) = 0;
    virtual void key_up(Word& key, TShiftState shift) = 0;
    virtual void click() = 0;
    virtual void select_cell(int col, int row, bool& can_select) = 0;
    virtual void fixed_col_click(int col) = 0;
    virtual void list_take() = 0;
    virtual void list_key_down(Word& key, TShiftState shift) = 0;
    virtual void filter_change() = 0;
    virtual void filter_key_down(Word& key, TShiftState shift) = 0;
    virtual void copy_table() = 0;
};

// What the members' windows differ in when they are built.
struct annotation_editor_layout {
    std::string_view class_name;  // "Ttoslonowe"
    std::string_view name;        // "toslonowe"
    std::string_view caption;
    std::string_view tool_bar;  // the tool bar's name
    std::string_view add_name;  // the add button's name and hint
    std::string_view add_hint;
    std::string_view delete_name;
    std::string_view delete_hint;
    bool move = false;  // move up and move down buttons
    std::string_view filter_from = "Pokaż od:"_cp;
    std::string_view popup = "pm_Table";  // the table's popup menu
    int width = 660;                      // the client area
    int height = 300;
};

class TAnnotationEditor : public TForm {
public:
    TAnnotationEditor(TComponent* owner, const annotation_editor_layout& layout);

    TToolBar* tool_bar;
    TToolButton* add_button;
    TToolButton* delete_button;
    TToolButton* tb_MoveItemUp = nullptr;  // with move only
    TToolButton* tb_MoveItemDown = nullptr;
    TPanel* p_Filter;  // on the tool bar: "Pokaż od:" cb_wez_1 "do:" cb_wez_2
    // The node choosers: the current profile's nodes.
    TComboBox* cb_wez_1;
    TComboBox* cb_wez_2;
    TStringAlignGrid* sag;
    TListBox* lb_listy;  // the suggestion list, hidden until needed
    TPopupMenu* pm_Table;
    TMenuItem* mi_CopyTable;  // "Kopiuj tabelę do schowka"

    std::unique_ptr<annotation_frame_base> frame;

    // The operations every editor has (its own names for the refreshes and
    // for the add and delete buttons' handlers are its own).
    void przygotuj_wezly() { frame->przygotuj_wezly(); }
    void usun(uint16_t profile, uint16_t entry, bool silent) { frame->usun(profile, entry, silent); }
    void wstaw(bool append) { frame->wstaw(append); }
    void Move(int target) { frame->move(target); }
    // The handlers.
    void FormShow(TObject*) { frame->form_show(); }
    void FormClose(TObject*, TCloseAction&) { frame->form_close(); }
    void sagAfterEdit(TObject*, int col, int row) { frame->after_edit(col, row); }
    void sagKeyDown(TObject*, Word& key, TShiftState shift) { frame->key_down(key, shift); }
    void sagKeyPress(TObject*, char& key) { frame->key_press(key); }
    void sagKeyUp(TObject*, Word& key, TShiftState shift) { frame->key_up(key, shift); }
    void sagClick(TObject*) { frame->click(); }
    void sagSelectCell(TObject*, int col, int row, bool& can_select) { frame->select_cell(col, row, can_select); }
    void sagFixedColClick(TObject*, int col) { frame->fixed_col_click(col); }
    void lb_listyDblClick(TObject*) { frame->list_take(); }
    // A press on the list takes the item under the mouse at once.
    void lb_listyMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y);
    void lb_listyKeyDown(TObject*, Word& key, TShiftState shift) { frame->list_key_down(key, shift); }
    void cb_wez_1Change(TObject*) { frame->filter_change(); }
    void tb_MoveItemUpClick(TObject*) { Move(sag->Row() - 1); }
    void tb_MoveItemDownClick(TObject*) { Move(sag->Row() + 1); }
    void sb_CopyToClipboardClick(TObject*) { frame->copy_table(); }
    // Binds the frame's events: the window's, the table's, the list's, the
    // filters', the add, delete and move buttons' and the copy command's.
    void connect_frame_handlers();

protected:
    // A button at the end of the tool bar.
    TToolButton* add_tool_button(std::string_view name, std::string_view caption, std::string_view hint,
                                 std::string_view image);
    // A labelled control on the filter panel, after the ones there.
    template <class T>
    T* add_filter(std::string_view name, std::string_view label, int width) {
        T* c = new T(this);
        place_filter(c, name, label, width);
        return c;
    }
    // The filter choosers' Esc (hides the list, else closes the window).
    void filter_escape(TWinControl* chooser);
    // A menu item at the end of a popup menu ("-" a separator).
    TMenuItem* add_menu_item(TPopupMenu* menu, std::string_view name, std::string_view caption);

private:
    int tool_right_ = 0;
    int filter_right_ = 4;
    void place_filter(TWinControl* c, std::string_view name, std::string_view label, int width);
};
