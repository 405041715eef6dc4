// The EPANET export's own questions, asked once the file's name and type
// are chosen: the head of the reservoirs without a water level of their
// own above their terrain and the roughness of the pipes of no pipe series;
// beside them what the file takes of each reservoir and pipe where the user
// has not said it. Its handlers are in src/interchange/export_command.cpp.
#pragma once

#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/stdctrls.h"

class TtEpanetExport : public TForm {
public:
    explicit TtEpanetExport(TComponent* owner);

    TLabel* l_ReservoirHead;  // "&Wysokość ciśnienia w zbiorniku nad terenem [m]:"
    TEdit* e_ReservoirHead;   // "30" until the user types another; kept for the run
    // What the file makes of it: a reservoir's head is its water level, or
    // its terrain and this; filled when the export shows the window.
    TLabel* l_ReservoirHeadNote;
    TLabel* l_Roughness;    // "&Chropowatość rur bez typoszeregu [mm]:"
    TEdit* e_Roughness;     // "0,1" (the decimal separator in use) until the user types another
    TLabel* l_Assumptions;  // "&Przyjęte w pliku:"
    // One line a reservoir (its head and where it comes from), then the
    // pipes' bores taken from a shipped series and the pipes that go out at
    // their typed diameter; read only.
    TMemo* m_Assumptions;
    TButton* b_OK;      // "&OK", default
    TButton* b_Cancel;  // "Anuluj"

    // The head and the roughness typed, read strictly: OK closes the window
    // only with a head (either decimal separator) from -1000 to 1000 m and a
    // roughness from 0 to 100 mm, else a box says what is wrong and the edit
    // keeps the focus.
    void b_OKClick(TObject* Sender);
    // The head last confirmed, metres above the terrain.
    double reservoir_height() const { return reservoir_height_; }
    // The roughness last confirmed, millimetres.
    double roughness() const { return roughness_; }
    // The note under the head and the lines of what the file assumes, as
    // the export forms them before it shows the window.
    void show_assumptions(const std::string& note, const std::vector<std::string>& lines);
    void connect_handlers();

private:
    double reservoir_height_ = 30;
    double roughness_ = 0.1;
};

extern TtEpanetExport* tEpanetExport;
