// The EPANET export's own questions, asked once the file's name and type
// are chosen: the head of the reservoirs above their terrain. Its handlers
// are in src/interchange/export_command.cpp.
#pragma once

#include "platform/forms.h"
#include "platform/stdctrls.h"

class TtEpanetExport : public TForm {
public:
    explicit TtEpanetExport(TComponent* owner);

    TLabel* l_ReservoirHead;  // "&Wysokość ciśnienia w zbiorniku nad terenem [m]:"
    TEdit* e_ReservoirHead;   // "30" until the user types another; kept for the run
    // What the file makes of it: a reservoir's head is its terrain and this.
    TLabel* l_ReservoirHeadNote;
    TButton* b_OK;      // "&OK", default
    TButton* b_Cancel;  // "Anuluj"

    // The head typed, read strictly: OK closes the window only with a
    // number (either decimal separator) from -1000 to 1000 m, else a box
    // says what is wrong and the box keeps the focus.
    void b_OKClick(TObject* Sender);
    // The head last confirmed, metres above the terrain.
    double reservoir_height() const { return reservoir_height_; }
    void connect_handlers();

private:
    double reservoir_height_ = 30;
};

extern TtEpanetExport* tEpanetExport;
