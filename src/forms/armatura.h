// The fittings chooser: the fittings of a sump, or of a node whose object is
// a group of fittings, put together from a fixed catalogue (a list of codes,
// each followed by ";", in order, a code as often as needed). Its handlers
// are in src/editors/armatura.cpp.
#pragma once

#include <string>

#include "platform/forms.h"
#include "platform/stdctrls.h"

class Ttarmatura : public TForm {
public:
    explicit Ttarmatura(TComponent* owner);

    TPanel* p_Frame;
    TLabel* l_choosen;     // "Wybrana:"
    TListBox* lb_choosen;  // "code=name", the chosen fittings in order (drawn bold)
    TLabel* l_catalog;     // "Katalog: "
    TListBox* lb_catalog;  // "code=name", the catalogue
    TPanel* p_Buttons;
    TButton* b_Cancel;
    TButton* b_OK;

    // The catalogue's name of the code (as the language names it), "brak"
    // for a code the catalogue does not hold.
    void find_value(const std::string& code, std::string& name) const;
    // The chosen codes, each followed by ";".
    std::string chosen_text() const;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void b_OKClick(TObject* Sender);
    void lb_catalogDblClick(TObject* Sender);
    void lb_catalogKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void lb_catalogDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void lb_choosenKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void lb_choosenDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void connect_handlers();
};

extern Ttarmatura* tarmatura;
