#include "forms/epanet_export.h"

#include "platform/builder.h"
#include "platform/sysutils.h"

TtEpanetExport* tEpanetExport = nullptr;

namespace {

constexpr int form_width = 380;
constexpr int form_height = 140;

}  // namespace

TtEpanetExport::TtEpanetExport(TComponent* owner) : TForm(owner) {
    set_class_name("TtEpanetExport");
    SetName("tEpanetExport");
    SetCaption("Eksport EPANET");
    BorderStyle = TFormBorderStyle::bsToolWindow;
    Position = TPosition::poMainFormCenter;
    SetBounds(0, 0, form_width, form_height);

    l_ReservoirHead = place_control<TLabel>(this, this, "l_ReservoirHead",
                                            "&Wysokość ciśnienia w zbiorniku nad terenem [m]:"_cp, 8, 12, 280, 15);
    e_ReservoirHead = place_control<TEdit>(this, this, "e_ReservoirHead", {}, 296, 8, 76, 21);
    e_ReservoirHead->SetText("30");
    l_ReservoirHead->FocusControl = e_ReservoirHead;
    l_ReservoirHeadNote = place_control<TLabel>(
        this, this, "l_ReservoirHeadNote",
        "Zbiornik (obiekt \"zbiornikw\") otrzyma w pliku wysokość ciśnienia równą rzędnej terenu i tej wysokości."_cp,
        8, 40, 364, 45);
    l_ReservoirHeadNote->AutoSize = false;
    l_ReservoirHeadNote->WordWrap = true;

    b_OK = place_control<TButton>(this, this, "b_OK", "&OK", form_width - 166, form_height - 37, 75, 25);
    b_OK->Default = true;
    b_Cancel = place_control<TButton>(this, this, "b_Cancel", "Anuluj", form_width - 83, form_height - 37, 75, 25);
    b_Cancel->Cancel = true;
    b_Cancel->ModalResult = mrCancel;
}
