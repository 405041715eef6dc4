// The object library browser: the object files of the library by kind,
// described by a pattern, searched, hidden and shown, looked at in the
// object editor, and chosen (loaded into the editor's working copies and,
// for most kinds, put into the project at the current node). Its handlers
// are in src/editors/objects.cpp.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/ed_obiekt.h"
#include "platform/comctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"

struct library_entry;     // editors/object_library.h
struct previewed_object;  // editors/object_library.h

class TtObjects : public TForm {
public:
    explicit TtObjects(TComponent* owner);

    TToolBar* tb_Objects;
    TToolButton* tb_Preview;       // "Podgląd"
    TToolButton* tb_HideShowItem;  // "Pokaż/Ukryj"
    TToolButton* tb_ShowAllItems;  // "Pokaż wszystkie" (down: hidden entries listed too)
    TLabel* l_Description;         // "Opis: "
    TComboBox* cb_Description;     // "@_" pattern of an object's description
    TCheckBox* cb_InListShowDesc;  // kept in the settings; it changes nothing
    TListBox* lb_Kinds;            // the kinds, sorted
    TListBox* lb_Objects;          // "n=description", n the entry's index in `library`
    TPanel* p_Bottom;
    TLabel* l_Search;  // "Szukaj: "
    TEdit* e_Search;
    TLabel* l_Found;  // "Znaleziono: "; its hint: the kind filter
    TButton* b_OK;
    TButton* b_Cancel;
    TStatusBar* sb_Status;  // the selected entry's file name

    // Who opened the window this time (its mode: 1 browse only, 0 choose;
    // its kind: the filter); set by `open`, emptied when the window closes.
    object_context context;
    // The library: every object file found by the last scan, in its order;
    // filled when the window shows, emptied when it closes (made by the
    // handlers, which know the entries).
    std::shared_ptr<std::vector<library_entry>> library;
    // What the previews changed, by library index: an entry chosen brings
    // these in place of its file's values, and its next preview shows them.
    // Emptied when the window closes; the files are not changed by them.
    std::shared_ptr<std::map<int, previewed_object>> previewed;
    // The library index of the object line last clicked (-1 none).
    int selected_entry = -1;
    // Hidden entries left out of the last listing.
    int hidden_count = 0;

    // Shows the window modally for the opener (mode into Tag, kind filter
    // into the hint of l_Found); the context is forgotten afterwards.
    // Returns the modal result.
    int show_for(const object_context& ctx, const std::string& search = {});

    // Appends the object files under the folder to the library (any depth
    // when `recurse`) and, when `fill_kinds`, their kinds to lb_Kinds.
    void FindFiles(const std::string& folder, const std::string& mask, bool fill_kinds, bool recurse);
    // Refills the object list from the library, the kind, the pattern and the search.
    void odswiez_obiekty();
    // Empty the object editor's working tank and working sump.
    void czysc_Mat_osad_temp();
    void czysc_Mat_stud_temp();

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void b_OKClick(TObject* Sender);
    void lb_KindsClick(TObject* Sender);
    void lb_KindsDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void lb_ObjectsClick(TObject* Sender);
    void lb_ObjectsDblClick(TObject* Sender);
    void lb_ObjectsDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void lb_ObjectsKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void e_SearchChange(TObject* Sender);
    void e_SearchKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void tb_PreviewClick(TObject* Sender);
    void tb_HideShowItemClick(TObject* Sender);
    void tb_ShowAllItemsClick(TObject* Sender);
    void cb_DescriptionChange(TObject* Sender);
    void connect_handlers();

    // The library index a line of the object list names, -1 when none.
    int line_entry(int line) const;
    // The selected line's entry, -1 when no line is selected.
    int chosen_entry() const;
};

extern TtObjects* tObjects;
