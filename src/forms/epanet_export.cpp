#include "forms/epanet_export.h"

#include "platform/builder.h"
#include "platform/sysutils.h"

TtEpanetExport* tEpanetExport = nullptr;

namespace {

constexpr int form_width = 440;
constexpr int form_height = 160;

}  // namespace

TtEpanetExport::TtEpanetExport(TComponent* owner) : TForm(owner) {
    set_class_name("TtEpanetExport");
    SetName("tEpanetExport");
    SetCaption("Eksport EPANET");
    BorderStyle = TFormBorderStyle::bsToolWindow;
    Position = TPosition::poMainFormCenter;
    SetBounds(0, 0, form_width, form_height);

    l_ReservoirHead = place_control<TLabel>(this, this, "l_ReservoirHead",
                                            "&Wysokość ciśnienia w zbiorniku nad terenem [m]:"_cp, 8, 12, 330, 15);
    e_ReservoirHead = place_control<TEdit>(this, this, "e_ReservoirHead", {}, 346, 8, 76, 21);
    e_ReservoirHead->SetText("30");
    l_ReservoirHead->FocusControl = e_ReservoirHead;
    // A note of a few lines: wrapped in its own bounds, not sized to one line.
    l_ReservoirHeadNote = new TLabel(this);
    l_ReservoirHeadNote->SetName("l_ReservoirHeadNote");
    l_ReservoirHeadNote->AutoSize = false;
    l_ReservoirHeadNote->WordWrap = true;
    l_ReservoirHeadNote->SetCaption(
        "Zbiornik (obiekt \"zbiornikw\") otrzyma w pliku wysokość ciśnienia równą rzędnej terenu i tej wysokości."_cp);
    l_ReservoirHeadNote->SetBounds(8, 40, 414, 70);
    l_ReservoirHeadNote->SetParent(this);

    b_OK = place_control<TButton>(this, this, "b_OK", "&OK", form_width - 166, form_height - 37, 75, 25);
    b_OK->Default = true;
    b_Cancel = place_control<TButton>(this, this, "b_Cancel", "Anuluj", form_width - 83, form_height - 37, 75, 25);
    b_Cancel->Cancel = true;
    b_Cancel->ModalResult = mrCancel;
}
