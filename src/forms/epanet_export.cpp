/*
 * Builds the EPANET export's question window in code: labelled edits for the reservoir head and
 * the pipe roughness, a wrapped note, a read-only memo of what the file assumes, and OK and Cancel
 * buttons. show_assumptions fills the note and the memo before the window is shown.
 */
#include "forms/epanet_export.h"

#include "platform/builder.h"
#include "platform/sysutils.h"

TtEpanetExport* tEpanetExport = nullptr;

namespace {

// The memo's height and the buttons' places are derived from these, so changing them moves those
// controls too.
constexpr int form_width = 560;
constexpr int form_height = 380;

}  // namespace

TtEpanetExport::TtEpanetExport(TComponent* owner) : TForm(owner) {
    set_class_name("TtEpanetExport");
    SetName("tEpanetExport");
    SetCaption("Eksport EPANET");
    BorderStyle = TFormBorderStyle::bsToolWindow;
    Position = TPosition::poMainFormCenter;
    SetBounds(0, 0, form_width, form_height);

    l_ReservoirHead = place_control<TLabel>(this, this, "l_ReservoirHead",
                                            "&Wysokość ciśnienia w zbiorniku nad terenem [m]:"_cp, 8, 12, 450, 15);
    e_ReservoirHead = place_control<TEdit>(this, this, "e_ReservoirHead", {}, 466, 8, 76, 21);
    e_ReservoirHead->SetText("30");
    l_ReservoirHead->FocusControl = e_ReservoirHead;
    l_Roughness =
        place_control<TLabel>(this, this, "l_Roughness", "&Chropowatość rur bez typoszeregu [mm]:"_cp, 8, 40, 450, 15);
    e_Roughness = place_control<TEdit>(this, this, "e_Roughness", {}, 466, 36, 76, 21);
    // FloatToStr writes the stored roughness with the decimal separator in use, so the edit starts
    // from the value the field holds.
    e_Roughness->SetText(FloatToStr(roughness_));
    l_Roughness->FocusControl = e_Roughness;
    // A note of a few lines: wrapped in its own bounds, not sized to one line.
    l_ReservoirHeadNote = new TLabel(this);
    l_ReservoirHeadNote->SetName("l_ReservoirHeadNote");
    l_ReservoirHeadNote->AutoSize = false;
    l_ReservoirHeadNote->WordWrap = true;
    l_ReservoirHeadNote->SetBounds(8, 66, 534, 48);
    l_ReservoirHeadNote->SetParent(this);
    l_Assumptions = place_control<TLabel>(this, this, "l_Assumptions", "&Przyjęte w pliku:"_cp, 8, 120, 534, 15);
    // With a form height of 380, the memo is 380 - 186 = 194 pixels high and ends at 332, above
    // the buttons at 343.
    m_Assumptions = place_control<TMemo>(this, this, "m_Assumptions", {}, 8, 138, 534, form_height - 186);
    m_Assumptions->SetReadOnly(true);
    m_Assumptions->ScrollBars = TScrollStyle::ssBoth;
    m_Assumptions->WordWrap = false;
    l_Assumptions->FocusControl = m_Assumptions;

    b_OK = place_control<TButton>(this, this, "b_OK", "&OK", form_width - 166, form_height - 37, 75, 25);
    b_OK->Default = true;
    // Cancel closes the modal window with mrCancel and answers Escape on its own, while OK has no
    // modal result, so its handler decides when the window closes.
    b_Cancel = place_control<TButton>(this, this, "b_Cancel", "Anuluj", form_width - 83, form_height - 37, 75, 25);
    b_Cancel->Cancel = true;
    b_Cancel->ModalResult = mrCancel;
}

void TtEpanetExport::show_assumptions(const std::string& note, const std::vector<std::string>& lines) {
    l_ReservoirHeadNote->SetCaption(note);
    // Clearing first makes each call replace the earlier lines instead of adding to them.
    m_Assumptions->Lines().Clear();
    for (const std::string& line : lines) m_Assumptions->Lines().Add(line);
}
