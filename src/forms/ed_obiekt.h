// The object property editor: one object as a table of parameters and
// values (a library object read from its file, or the tank, sump, pipe
// series or variables of an object of the project), its saving into an
// object file and, on OK, its putting into the project. The handlers are in
// src/editors/ed_obiekt.cpp, the confirmation in src/editors/ed_obiekt_ok.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/menus.h"
#include "platform/comctrls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/grids.h"
#include "platform/stdctrls.h"

class TStringAlignGrid;
struct mat_adds;
struct mat_main;
struct mat_osadnik;
struct mat_rura_typosz;
struct mat_studzienka;

// Who opened the object editor, the library browser or the node chooser.
// The opener says it; the windows never guess it from which other windows
// show.
enum class object_opener : uint8_t {
    none,
    main_node,        // the main window's object command (F3) on the current node
    sump_list,        // the project sump list (its selected sump)
    pipe_series,      // the pipe-series window (its selected series, or a new one)
    browser_choice,   // the library browser's OK running the confirmation
    browser_preview,  // the library browser's "Podgląd": read-only for the project
    editor_file,      // the object editor's "Otwórz z pliku..."
    crossing_editor,  // the crossing editor (the node chooser's link mode)
    insertion,        // the main window's object insertion
};

// What an opener tells the window it shows: who it is, the mode (editor:
// 1 an object of the project, 0 a library object; browser: 1 browse only,
// 0 choose), the object kind (editor: its kind; browser: the kind filter,
// empty for none) and the opener of the opener (the browser opened by the
// sump list's "Dodaj": `outer` is sump_list).
struct object_context {
    object_opener opener = object_opener::none;
    int mode = 0;
    std::string kind;
    object_opener outer = object_opener::none;

    // Whether this opener, or its own opener, is `o`.
    bool from(object_opener o) const { return opener == o || outer == o; }
};

// One data row of the editor's table: its caption, its letter ("s" text,
// "f" number, "d" whole number, "b" yes/no box, "k" colour, "c" choice),
// its extra (pick-list keys joined by "|", or a button name "butt_..."),
// and how its value is shown from the working copies and stored back.
// `store` returns false when it refused the text (the field kept).
struct object_row {
    std::string caption;
    char letter = 's';
    std::string extra;
    std::function<std::string()> show;
    std::function<bool(const std::string&)> store;
    // The same for a value being typed: nothing said, false for a text that
    // is no value of the row (yet).
    std::function<bool(const std::string&)> try_store;
};

class TtObjectProp : public TForm {
public:
    explicit TtObjectProp(TComponent* owner);

    // Its Tag is the mode: 1 edits an object of the project, 0 a library
    // object. The hint of l_ObjectKind holds the object kind, its Tag the
    // index of the project object to edit (-1 none).
    TLabel* l_ObjectKind;
    TToolBar* tb_Object;
    TToolButton* tb_ObjectFromFile;  // "Otwórz z pliku..."
    TToolButton* tb_SaveAs;          // "&Zapisz jako..."
    TToolButton* tb_Save;            // "Zapisz"
    TActionList* al_Object;
    TAction* a_ObjectFromFile;
    TStringAlignGrid* sag_ObjectProps;
    TListBox* lb_listy;                 // the pick list drawn over the table
    TSpeedButton* sb_ObjectParameters;  // "...": the pipe table or the fittings chooser
    TPanel* p_Buttons;
    TButton* BitBtn1;  // help
    TButton* b_Cancel;
    TButton* b_OK;
    TColorDialog* ColorDialog1;
    TSaveDialog* SD_Object;

    // Who opened the window this time; set by `open` (or by the browser
    // before it runs the confirmation) and emptied when the window closes.
    object_context context;
    // The library file the editor reads and "Zapisz" writes (the browser's
    // selected entry); empty for an object of the project.
    std::string library_file;
    // Runs after "Zapisz" wrote `library_file` (the browser takes the new
    // head and add-ons into its list).
    std::function<void()> on_library_saved;
    // Runs after `library_file` was read into the working copies, before they
    // are shown, with the object variables read (of a kind with variables;
    // else empty): the browser puts back what an earlier preview of the same
    // object changed. Forgotten when the window closes, as on_library_saved.
    std::function<void(std::string& variables)> after_library_read;

    // What the "..." button of a row opens, by the row's button name
    // ("butt_diam": the pipe table, "butt_fittings": the fittings chooser).
    // The window that offers one registers it here; a row whose button has
    // no entry shows no "...". The values are refilled after it returns.
    std::map<std::string, std::function<void()>> parameter_buttons;

    // The row model of the showing (row r of the table is entry r - 1).
    std::vector<object_row> rows;

    // Shows the editor modally for the opener: sets the mode, the kind and
    // the project object's index (`index`, -1 none), shows it, and forgets
    // the context afterwards. Returns the modal result.
    int show_for(const object_context& ctx, int index = -1, const std::string& file = {});

    // The values of the editor's variable rows, in the order of its kind's
    // variables (SaveObject writes them for a kind that keeps its values in
    // the node).
    std::vector<std::string> variable_values;

    // Readers of an object file (section [object]). Each reads the head and
    // add-ons first, which also replace the project's working head and
    // add-ons; the add-ons are bound to the current node of the node table
    // when the current profile has nodes. A missing key reads as its
    // default, a missing file as all defaults.
    void czytaj_dane_obiekt_main(const std::string& file, mat_main& head);
    void czytaj_dane_obiekt_adds(const std::string& file, mat_adds& adds);
    // The object variables of the file's kind, each followed by "|"; empty
    // for a kind without them.
    void czytaj_dane_vars(const std::string& file, std::string& text);
    // A tank's sizes, covers and next chamber (beside the file read).
    void czytaj_dane_osadnik(const std::string& file, mat_osadnik& tank);
    void czytaj_dane_studzienka(const std::string& file, mat_studzienka& sump);
    void czytaj_dane_typosz(const std::string& file, mat_rura_typosz& series);
    // Writes the common keys from the working head and add-ons.
    void zapisz_dane_obiekt(const std::string& file);
    // Writes the common keys and those of the editor's kind (the hint of
    // l_ObjectKind): a tank, sump or pipe series from the project's working
    // copy, a kind with variables from the table's variable rows (or
    // variable_values when the table shows no such rows). Every other key of
    // the file stays. Raises EIniFileException when the file cannot be written.
    void SaveObject(const std::string& file);

    // Refills the value column from the working copies, reading `file` first
    // when given (the library object of the browser).
    void odswiez_dane_obiektu(int node, const std::string& file);
    void odswiez_dane_obiektu_adds(const mat_adds& adds);
    // The number in the text times 10 to `exponent`, rounded to a whole
    // number; raises EConvertError for a text that is no number.
    static int64_t zaokr_2int(const std::string& text, uint8_t exponent);
    // The object-variables text of table rows first..last: each cell, "auto"
    // as empty and a box as "1" or "0", followed by "|"; empty when every
    // value is empty or "0".
    std::string make_vars(int first, int last);
    void ChangeBool();
    void choose_color();

    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void sag_ObjectPropsAfterEdit(TObject* Sender, int ACol, int ARow);
    void sag_ObjectPropsBeforeEdit(TObject* Sender, int ACol, int ARow);
    void sag_ObjectPropsKeyPress(TObject* Sender, char& Key);
    void sag_ObjectPropsKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void sag_ObjectPropsKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
    void sag_ObjectPropsClick(TObject* Sender);
    void sag_ObjectPropsMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void sag_ObjectPropsSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
    void sag_ObjectPropsDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void lb_listyDblClick(TObject* Sender);
    void lb_listyKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    // One press takes the line under the mouse, as a drop-down list does.
    void lb_listyMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void sb_ObjectParametersClick(TObject* Sender);
    void b_OKClick(TObject* Sender);
    void b_CancelClick(TObject* Sender);
    void tb_SaveClick(TObject* Sender);
    void tb_SaveAsClick(TObject* Sender);
    void a_ObjectFromFileExecute(TObject* Sender);
    void BitBtn1Click(TObject* Sender);
    void connect_handlers();

    // The editor's kind (the hint of l_ObjectKind).
    std::string kind() const;
    // The grey of the value cells that cannot be used.
    static constexpr TColor grey = TColor(0xD1D1D1);

private:
    std::vector<std::string> list_keys;  // the pick list's keys, line by line
    void build_rows();
    // The table's variable rows into variable_values (for a kind with variables).
    void take_variable_values();
    // Saves into the file; false (with the error box) when it cannot be written.
    bool save_to(const std::string& file);
    // The pick list of the current row, when it has one and its cell is
    // being edited: while the cell is empty, or, `at_once`, as the edit
    // begins (a click, F2 or Enter), before anything is typed.
    void show_list(bool at_once = false);
    void hide_list();
    void choose_from_list();
    void show_button(int row);
    // Puts the project object of the opener into the working copies.
    void take_project_object();
    // The sump of the node (or of the sump list) being edited: the values
    // computed from the working copy (its height, its bottom, its inlets)
    // made again as the recomputation makes them; with `typed_row`, from the
    // value being typed into that row, the working copy left as it was.
    void show_sump_results(int typed_row = 0);
};

extern TtObjectProp* tObjectProp;
