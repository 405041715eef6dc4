// What every annotation editor does with its table, once: the refresh of a
// profile's entries into the rows (the node filter, the row map, the empty
// state, "Lp.", the enabling of adding, deleting and editing), the end of a
// cell edit, the suggestion list, the typing filters, the keys of the table,
// adding, inserting, deleting after the question, moving, the Shift copies
// between rows, the table's copy and header clicks, the sizes taken from
// the node table, the node choosers and the side panel's preset.
//
// An editor gives one column table (title, unit, width, alignment, kind, its
// field, what Shift+Up/Down copies, its suggestions) and the hooks where it
// departs from the frame: its row refresh, delete question, Ctrl+V, the
// refusal of a position outside the profile, no "Lp.", no move, editing
// under a partial filter, the key the node column passes beyond 4
// characters, where Enter appends and whether the new row's editor opens,
// the suggestion list at the left edge only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/annotation_editor.h"
#include "model/profiles.h"
#include "model/records.h"
#include "model/settings_state.h"
#include "platform/cp1250.h"

// What a column holds and how it takes what is typed.
enum class cell_kind : uint8_t {
    lp,          // "Lp.": the running number, fixed
    number,      // a number ("/" and a second separator refused); rounded at the edit end
    pair,        // a two-sided number: one "/" between the sides, a separator on each side
    loose,       // a number typed freely (any character, "/" and a second separator refused)
    loose_pair,  // the same with one "/" between two numbers (diameters)
    free,        // a number typed freely (any character)
    text,        // a text, stored also when empty
    node,        // the anchor node, set from the suggestion list only
    choice,      // one of a list, set from the suggestion list only
    computed,    // shown only
    glyph,       // a check-box glyph, toggled by the edit end
};

// One column of an editor's table, for the entries of type T.
template <class T>
struct frame_column {
    std::string_view title{};
    std::string_view unit{};
    int width = 60;
    TMyAlign align = alLeft;
    cell_kind kind = cell_kind::text;
    // The cell's text in the list refresh (none: the row refresh writes it).
    std::function<std::string(const T&)> show{};
    // The edit end of a number (the number of the rounded text).
    std::function<void(T&, double)> set_number{};
    // The edit end of a text, a pair or a glyph; the text may be changed
    // (the cell then shows it). True: the row is refreshed after.
    std::function<bool(T&, std::string&)> set_text{};
    // What Shift+Up/Down copies to the neighbouring row's entry (none:
    // nothing).
    std::function<void(const T& from, T& to)> copy{};
    // The suggestion list's items (none: the column has no list). A node
    // column lists the node chooser's items.
    std::function<std::vector<std::string>()> items{};
    // A choice column: item `index` taken.
    std::function<void(T&, int index)> choose{};
    // Taking an item of a text column otherwise than into the cell (true
    // when done): the row and the item.
    std::function<bool(int row, const std::string& item)> take{};
    // A distance whose position falls outside the profile is refused: the
    // cell shows this text and the message says why (empty: no test).
    std::string_view refusal{};
};

// Where an editor departs from the frame.
template <class T>
struct frame_hooks {
    annotation_kind kind = annotation_kind::casing;
    std::vector<T> odcinek::*list = nullptr;
    bool lp = true;                      // a fixed "Lp." column first
    bool move = false;                   // move up and down
    bool editable_when_partial = false;  // the table stays editable under a partial filter
    char node_key = '\r';                // what the node column passes beyond 4 characters, besides Backspace
    int enter_append_col = -1;           // Enter on the last row appends in this column (-1: the last one)
    bool open_editor_on_append = true;   // Enter's new row opens its first cell's editor
    bool list_left_edge_only = false;    // the suggestion list never aligns to the cell's right edge
    // Ctrl+V into one cell: `paste_checked` refuses a text that is no
    // number in a number column; `paste` takes any text.
    bool paste = false;
    bool paste_checked = false;
    // The model's refresh of the profile's entries (none: drop the empty
    // ones with `purge` and anchor the rest).
    std::function<void(uint16_t profile, bool purge)> model_refresh{};
    // The member's row refresh; `in_list` while the list refresh fills rows.
    std::function<void(int entry, int row, uint16_t profile, bool in_list)> row_refresh{};
    // The delete question for an entry.
    std::function<std::string(int entry, uint16_t profile)> delete_question{};
    // A filter besides the nodes (the crossings' medium).
    std::function<bool(const T&)> extra_filter{};
    // The rows in the order of this key (the crossings' chainage), entries
    // without a node after the others, entries of one key in their stored
    // order; none: the stored order. The stored order is kept: a move
    // exchanges two entries of one key only (and hands the moved one to
    // `move_out`).
    std::function<double(const T&)> order{};
    // Inserting is allowed besides the whole profile shown.
    std::function<bool()> insert_allowed{};
    // After the list refresh: the rows shown of all.
    std::function<void(int shown, int total)> after_fill{};
    // Keys the member takes before the frame's table (true: taken).
    std::function<bool(Word& key, TShiftState shift)> key_first{};
    // A move goes through the crossing clipboard: the entry taken out, then
    // put at the entry index.
    std::function<void(const T&)> move_out{};
    std::function<void(int entry)> move_in{};
    // The member's part of showing and closing.
    std::function<void()> show{};
    std::function<void()> close{};
};

// --- columns the members share -----------------------------------------------------------

// A value shown with the display decimals.
std::string shown_number(double x);
// The node chooser's items: the profile's nodes, each as the chooser lists it.
std::vector<std::string> chooser_items(const TComboBox* chooser, int from = 0);
// An editor's question before deleting an entry: the message with a line
// break and the entry's text in quotes.
std::string delete_question(const std::string& pattern, const std::string& text);

template <class T>
frame_column<T> lp_column() {
    return {.title = "Lp.", .unit = "[ - ]", .width = 25, .align = alCenter, .kind = cell_kind::lp};
}

// "Węzeł": the anchor node, chosen from the node chooser's list.
template <class T>
frame_column<T> node_column(const TComboBox* chooser, int width = 60) {
    return {.title = "Węzeł"_cp,
            .unit = "[ - ]",
            .width = width,
            .align = alCenter,
            .kind = cell_kind::node,
            .copy = [](const T& from, T& to) { to.node_id = from.node_id; },
            .items = [chooser] { return chooser_items(chooser); }};
}

// "Odległość": the distance from the node (`title` where the editor says
// so in its title); Shift+Up/Down copies the node's chainage with it.
template <class T>
frame_column<T> distance_column(int width, std::string_view refusal = {}, std::string_view title = "Odległość"_cp) {
    return {.title = title,
            .unit = "[m]",
            .width = width,
            .align = alRight,
            .kind = cell_kind::number,
            .show = [](const T& e) { return shown_number(e.distance); },
            .set_number = [](T& e, double v) { e.distance = v; },
            .copy =
                [](const T& from, T& to) {
                    to.distance = from.distance;
                    to.chainage = from.chainage;
                },
            .refusal = refusal};
}

// A number field shown with the display decimals and copied by Shift.
template <class T>
frame_column<T> number_column(std::string_view title, std::string_view unit, int width, double T::*field) {
    return {.title = title,
            .unit = unit,
            .width = width,
            .align = alRight,
            .kind = cell_kind::number,
            .show = [field](const T& e) { return shown_number(e.*field); },
            .set_number = [field](T& e, double v) { e.*field = v; },
            .copy = [field](const T& from, T& to) { to.*field = from.*field; }};
}

// A text field, stored also when empty, copied by Shift; with the items of
// a data list of the settings as its suggestions (-1: none).
template <class T>
frame_column<T> text_column(std::string_view title, int width, std::string T::*field, int data_list = -1,
                            TMyAlign align = alLeft) {
    frame_column<T> c{.title = title,
                      .unit = "[ - ]",
                      .width = width,
                      .align = align,
                      .kind = cell_kind::text,
                      .show = [field](const T& e) { return e.*field; },
                      .set_text =
                          [field](T& e, std::string& text) {
                              e.*field = text;
                              return false;
                          },
                      .copy = [field](const T& from, T& to) { to.*field = from.*field; }};
    if (data_list >= 0) c.items = [data_list] { return data_list_items(data_list); };
    return c;
}

// A column the row refresh writes and no one types into.
template <class T>
frame_column<T> computed_column(std::string_view title, std::string_view unit, int width, TMyAlign align = alRight) {
    return {.title = title, .unit = unit, .width = width, .align = align, .kind = cell_kind::computed};
}

template <class T>
class annotation_frame final : public annotation_frame_base {
public:
    annotation_frame(TAnnotationEditor& form, std::vector<frame_column<T>> columns, frame_hooks<T> hooks);

    TAnnotationEditor& form;
    const std::vector<frame_column<T>> columns;
    const frame_hooks<T> hooks;

    // --- annotation_frame_base -------------------------------------------------
    void przygotuj_wezly() override;
    void refresh(uint16_t profile, bool purge) override;
    void refresh_row(uint16_t entry, int row, uint16_t profile) override;
    void usun(uint16_t profile, uint16_t entry, bool silent) override;
    void wstaw(bool append) override;
    void move(int target) override;
    void add_click() override;
    void delete_click() override;
    void form_show() override;
    void form_close() override;
    void after_edit(int col, int row) override;
    void key_down(Word& key, TShiftState shift) override;
    void key_press(char& key) override;
    void key_up(Word& key, TShiftState shift) override;
    void click() override;
    void select_cell(int col, int row, bool& can_select) override;
    void fixed_col_click(int col) override;
    void list_take() override;
    void list_key_down(Word& key, TShiftState shift) override;
    void filter_change() override;
    void filter_key_down(Word& key, TShiftState shift) override;
    void copy_table() override;

    // --- for the members -------------------------------------------------------
    // The current profile's entries (nullptr when there is no profile).
    std::vector<T>* entries();
    // The entry a table row shows, -1 when none.
    int entry_of_row(int row);
    // No entry is shown: the single row is blank.
    bool empty_state() const { return empty_; }
    // The first column of data (after "Lp.").
    int first_col() const { return hooks.lp ? 1 : 0; }
    // The node column, -1 when none.
    int node_col() const;
    // The node the node column's list begins with (the crossings' list
    // begins at the chooser's "from" node).
    int first_listed_node() const;
    // The entry anchored to item `index` of the node column's list.
    void set_node(T& e, int index, uint16_t profile);
    // The node search of a row refresh: the node's label in the node
    // column and its chainage in the entry; an entry whose node is gone
    // is detached where its kind detaches. The node's index, -1 when none.
    int anchor_row(T& e, int row, uint16_t profile);
    // The edit end for a cell whose text a command set.
    void end_cell(int col, int row);
    // The system clipboard's text into the current cell, then its edit end
    // (unless a cell is being edited; `checked`: a number column refuses a
    // text that is no number).
    void paste_value(bool checked);
    // Inserting, appending and moving are allowed: the whole profile shown
    // (and what the member adds).
    bool insert_allowed();
    // The entries are shown from the first node to the last.
    bool whole_profile() const;
    // The suggestion list hidden.
    void hide_list();
    // Makes the first entry while no entry is shown.
    void leave_empty_state();

private:
    bool empty_ = true;
    // The refresh of one entry in the list fill.
    bool filling_ = false;

    bool shown(const T& e, const odcinek& p, double lo, double hi, bool whole) const;
    // The entries the rows show, in the rows' order (entry_of_row of each).
    std::vector<uint16_t> row_entries();
    // The key an entry is ordered by (`hooks.order`; no node: after all).
    double order_key(const T& e) const;
    void fill(uint16_t profile);
    void enable(int shown);
    // An entry added by the user: the status bar's counts and the main
    // window's counts of the profile follow at once (as they follow a row's
    // edit and a deletion).
    void entries_counted();
    void show_list(int col);
    bool list_column(int col) const;
    void copy_to(int from_row, int to_row, bool whole_entry);
    void clear_row(int row);
    bool typing_refused(char& key, const frame_column<T>& c);
    void renumber();
    int selected_node(const TComboBox* chooser) const;
};

// The working part of an editor whose entries are T.
template <class T>
annotation_frame<T>& frame_of(TAnnotationEditor& editor) {
    return static_cast<annotation_frame<T>&>(*editor.frame);
}
