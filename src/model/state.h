// The process-wide state of the project model: the profiles, the current
// profile, the project record, the node buffers, the working line, the
// settings the calculation reads as values, the warnings list and the column
// model. The Program owns one; model() reaches it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "model/columns.h"
#include "model/records.h"
#include "platform/strings.h"

struct profile_set_change;

// The most steps the undo list keeps (redone steps may pass it).
inline constexpr std::size_t undo_step_limit = 100;

// What one command of the user changed, as the next exchange puts it back
// (files/project_journal.h): a step of the undo list holds the state
// before the command, one of the redo list the state after it; each
// exchange leaves in the step the state it replaced.
//
// The fields of the nodes the command changed, by profile and node id.
struct node_change {
    uint16_t profile_id = 0;
    uint16_t node_id = 0;
    uint64_t fields = 0;  // node_fields.h
    wezel values;         // the values of those fields
};
// The parts of a profile a command changed as a whole, by profile id.
enum profile_part : uint32_t {
    part_header = 1u << 0,  // every value of the profile but its lists
    part_nodes = 1u << 1,   // the node list, when nodes came, went or moved
    part_crossings = 1u << 2,
    part_casings = 1u << 3,
    part_sections = 1u << 4,
    part_terrain_descriptions = 1u << 5,
    part_boundaries = 1u << 6,
    part_ordinates = 1u << 7,
    part_tanks = 1u << 8,
};
struct profile_change {
    uint16_t profile_id = 0;
    uint32_t parts = 0;
    odcinek values;  // those parts
};
// What a command changed of the project beside its profiles.
struct project_change {
    bool sumps = false;
    std::vector<mat_studzienka> sump_values;
    bool pipe_series = false;
    std::vector<mat_rura_typosz> series_values;
    // The settings the project file keeps and the title block, as a save
    // writes them, with the project's values written among them.
    bool settings = false;
    std::string settings_text;
    projekt_dane data;
    int32_t next_typosz_id = 0;
    std::array<double, 4> sheet_origins{};
    int main_profile_id = -1;  // by id: the profiles may move
    std::string config_file;
    // The table's column layout, whose count of table columns the file
    // keeps: put back with the settings when the command moved columns.
    bool columns = false;
    std::array<uint8_t, column_kind_count> column_order{};
};

struct undo_step {
    std::vector<node_change> nodes;
    std::vector<profile_change> parts;
    std::shared_ptr<profile_set_change> profiles;  // profiles made, deleted or moved
    std::shared_ptr<project_change> project;
    uint64_t serial = 0;  // which step it is, for a command that completes it later
    // The profile the step is shown in when it is taken: that of its first
    // change (-1: none).
    int shown_profile_id = -1;
    bool empty() const { return nodes.empty() && parts.empty() && !profiles && !project; }
};

struct model_state {
    model_state();

    std::vector<odcinek> profiles;  // in tab order; never empty while a project is open
    uint16_t current_profile = 0;   // the profile shown in the main table
    projekt project;
    wezel node_buffer;              // node copy and paste
    wezel node_before_edit;         // the node whose cell is being edited
    line_points terrain_work;       // the working line of one profile and one line kind (read after preparing it)
    uint8_t empty_value = 0;        // [inne] "zero": the value that means "not entered"
    int8_t slope_sign = 1;          // -1 while slopes of rising pipes are shown positive
    bool project_modified = false;  // set through set_project_modified()
    std::string project_path;       // the project's file; empty for a project never saved
    std::vector<uint16_t> visited_profiles;  // reached by one flow summation
    std::vector<error_spec> warnings;
    std::deque<undo_step> undo_list;  // newest first
    std::deque<undo_step> redo_list;  // newest first
    uint64_t undo_serial = 0;         // the serial of the last step made
    // The serial of the newest step of the undo list when the project was
    // last saved or read (0: an empty list); the project is modified while
    // the newest step is another (files/project_journal.h).
    uint64_t saved_step = 0;
    // The open project_edit scopes (model/project_edit.h): their depth and
    // what they noted.
    struct edit_state {
        int depth = 0;
        bool changed = false;
        bool sumps_changed = false;
        int kind = 0;  // of the outermost (project_edit::kind)
        // The serial the outermost edit's undo step takes (0: no journal),
        // and the earlier step it is to join (0: none).
        uint64_t serial = 0;
        uint64_t join_serial = 0;
        bool unsaved = false;  // mark_unsaved() was called
        bool saved = false;    // the project was saved within the edit, with what it changed before
    } edit;
    TStringList scratch;           // the shared working list (a join's id map)
    uint8_t display_decimals = 2;  // [format] "zaokrag": decimals of the annotation editors
    // Set by the drawing-length pass when the profiles' horizontal drawing
    // factors differ (the templates then show the scale as "różne").
    bool scales_differ = false;
    // Set by the scheme pass when it drew a segment at another length than
    // the table's (shortened, or drawn between two points its profile must
    // meet): the templates then give the scheme no scale.
    bool scheme_off_scale = false;

    // The column model of the node table.
    std::array<uint8_t, column_kind_count> column_map{};    // position of each kind
    std::array<uint8_t, column_kind_count> column_order{};  // kind at each position, +100 in the side panel
    std::array<std::string, column_kind_count> column_titles;
    std::array<std::string, column_kind_count> column_units;
    std::array<uint8_t, column_kind_count> column_kind_decimals{};
    std::array<int, column_kind_count> column_widths{};
    std::array<uint8_t, column_kind_count> column_decimals{};  // decimals written, by kind
    std::array<bool, column_kind_count> text_columns{};        // by position: a text kind stands there
    // The key filter of numeric cells: a decimal separator may still be typed
    // into the half after a "/".
    bool separator_allowed = true;

    // The position of a kind in the user's column order.
    uint8_t position_of(column_kind k) const { return column_map[static_cast<std::size_t>(index_of(k))]; }
    // The kind standing at a position.
    column_kind kind_at(uint8_t position) const { return kind_from_index(column_order[position] % 100); }
};

model_state& model();
void set_model(model_state* m);

// Marks the project modified or not; the view hears of every change.
void set_project_modified(bool modified);

// What the model tells the main window, or asks of it. Until the window
// takes its place, the default does nothing and answers as a window without
// any selection would.
class model_view {
public:
    virtual ~model_view() = default;
    // The number of profiles changed (the tab-moving button is enabled while
    // there are two or more).
    virtual void profile_count_changed(std::size_t /*count*/) {}
    // Empties the data cells of the main table.
    virtual void czysc_dane() {}
    // Rebuilds the profile tabs with the profile `selected` chosen.
    virtual void tabs_odswiez(int /*selected*/) {}
    // The warnings list changed; the warnings command is enabled while it is not empty.
    virtual void warnings_changed(bool /*any*/) {}
    // Whether the main table's selected column is a text column.
    virtual bool text_column_selected() { return false; }
    // Recalculates the current profile for all columns (after a settings
    // change that affects the calculation).
    virtual void recalculate_current() {}
    // Shows the recalculated values of a profile in the main table; `flag`
    // is the refresh flag of the recalculation.
    virtual void odswiez_dane(uint16_t /*profile*/, bool /*flag*/) {}
    // The caption of a named menu item of the main window (the object menu,
    // the pipe-series action), which the language may have replaced.
    virtual std::string item_caption(const std::string& /*name*/, const std::string& builtin) { return builtin; }
    // The node of the main table's current row (0 without a table).
    virtual int current_node() { return 0; }
    // Ends a cell edit of the main table that is still open, storing it.
    virtual void finish_cell_edit() {}
    // Recolours the columns of the main table.
    virtual void koloruj_kolumny() {}
    // Recolours the cells of nodes first..last of the current profile.
    virtual void koloruj_komorki(int /*first*/, int /*last*/) {}
    // A blank node was put in the current profile at `node`: the main table
    // gives it a row (before the current row unless appended).
    virtual void node_inserted(int /*node*/, bool /*append*/) {}
    // Refills the crossing editor's table for the profile.
    virtual void odswiez_kolizje(uint16_t /*profile*/) {}
    // The side panel shows the profile's flow direction when it is the current one.
    virtual void show_flow_direction(uint16_t /*profile*/) {}
    // The side panel shows the current profile's own values again (its
    // level, scale, pipe ordinates and network type).
    virtual void show_profile_values() {}
    // Makes the drawing anew when the preview page is showing.
    virtual void redraw_preview() {}
    // The project data were cleared: the project-data dialog shows them and
    // empties its design-staff grid.
    virtual void project_data_cleared() {}
    // A short note in the status bar.
    virtual void show_hint(const std::string& /*text*/) {}
    // Whether the project sump list window is open.
    virtual bool sump_list_open() { return false; }
    // The project became modified or unmodified (the save command is
    // enabled exactly while it is modified).
    virtual void project_modified_changed(bool /*modified*/) {}
    // The undo or redo list changed (the commands follow them).
    virtual void undo_lists_changed() {}
    // Rebuilds the main table's columns and the side panel from the column
    // settings (TForm1.przypisz_kolumny).
    virtual void przypisz_kolumny() {}
    // The main table, the side panel and the settings grids take a table
    // font size (TForm1.resajz).
    virtual void resajz(uint8_t /*font_size*/) {}

    // What the windows of the editors, the cost estimate and the imports ask
    // of the main window's commands.
    // Makes the drawing as the drawing command does (the bill and the
    // estimate count what it drew).
    virtual void make_drawing() {}
    // Opens the warnings dialog.
    virtual void show_warnings() {}
    // Lists a warning for every cell of the main table that must be filled
    // and is empty; true when there is none.
    virtual bool check_table_cells() { return true; }
    // The node table's page shows, with profile `profile` current.
    virtual void show_profile_table(int /*profile*/) {}
    // Opens the user guide in the language in use.
    virtual void open_user_guide() {}
    // The copied node goes over the main table's current node, or into a
    // new node put before it.
    virtual void paste_node_buffer(bool /*into_new_node*/) {}
    // The preview shows the sheet of project sump `sump`.
    virtual void preview_sump(int /*sump*/) {}
};

model_view& view();
void set_view(model_view* v);
