/*
 * Builds the geotechnical section dialog in code: a three-column layer table, a labelled
 * ground-water edit, a list of soils with a popup menu of actions, and the list-editing, Cancel
 * and OK buttons. The actions are put into al_Geo, so that list is made before any action.
 */
#include "forms/geo1.h"

#include "platform/builder.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"

TtGeo* tGeo = nullptr;

namespace {

// Makes a named button 25 pixels high that the form owns and holds, so the caller gives only its
// place and width.
TButton* button(TtGeo* f, const char* name, std::string_view caption, int left, int top, int width) {
    auto* b = new TButton(f);
    b->SetName(name);
    b->SetCaption(caption);
    b->SetBounds(left, top, width, 25);
    b->SetParent(f);
    return b;
}

// Makes a named action that the form owns and puts it into al_Geo, which must already exist when
// this is called.
TAction* action(TtGeo* f, const char* name, std::string_view caption) {
    auto* a = new TAction(f);
    a->SetName(name);
    a->SetCaption(caption);
    a->SetActionList(f->al_Geo);
    return a;
}

}  // namespace

TtGeo::TtGeo(TComponent* owner) : TForm(owner) {
    set_class_name("TtGeo");
    SetName("tGeo");
    SetCaption("Przekrój geotechniczny"_cp);
    BorderStyle = TFormBorderStyle::bsDialog;
    Position = TPosition::poOwnerFormCenter;
    SetBounds(0, 0, 580, 330);

    sag_SoilProfile = new TStringAlignGrid(this);
    sag_SoilProfile->SetName("sag_SoilProfile");
    // One fixed header row plus one empty layer row to start typing into.
    sag_SoilProfile->SetColCount(3);
    sag_SoilProfile->SetRowCount(2);
    sag_SoilProfile->SetFixedCols(0);
    sag_SoilProfile->SetFixedRows(1);
    sag_SoilProfile->SetColWidth(0, 181);
    sag_SoilProfile->SetColWidth(1, 78);
    sag_SoilProfile->SetColWidth(2, 64);
    // goEditing lets cells be typed into directly, and goRowMoving lets a layer be dragged to
    // another place in the order.
    sag_SoilProfile->Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goEditing | goRowMoving |
                               goColSizing;
    // Editing moves on to the next cell by itself, and the lc_stop setting makes it stop at the
    // last cell.
    sag_SoilProfile->AutoEditNextCell = true;
    sag_SoilProfile->AfterLastCellEdit = lc_stop;
    set_header(sag_SoilProfile, {"Rodzaj gruntu", "Grubość [m]"_cp, "Skrót"_cp});
    sag_SoilProfile->SetBounds(8, 8, 350, 240);
    sag_SoilProfile->SetParent(this);

    form_builder w(this, this, 8, 258);
    // form_builder places a label and a 70-pixel edit starting at (8, 258) and returns only the
    // edit. Its label is found by its name, and the result is null if no TLabel has that name.
    e_WaterAOD = w.labelled<TEdit>("e_WaterAOD", "Zagłębienie poziomu wody gruntowej [m]: "_cp, 70);
    l_e_WaterAOD = dynamic_cast<TLabel*>(FindComponent("l_e_WaterAOD"));

    lb_SoilType = new TListBox(this);
    lb_SoilType->SetName("lb_SoilType");
    lb_SoilType->SetBounds(370, 8, 200, 240);
    lb_SoilType->SetParent(this);
    // Each item is a soil name, "|" and its abbreviation, matching the table's "Rodzaj gruntu" and
    // "Skrót" columns.
    set_items(lb_SoilType->Items(), {"grunt próchniczy|H"_cp,
                                     "namuł|Nm"_cp,
                                     "torf|T",
                                     "wietrzelina|KW",
                                     "wietrzelina gliniasta|KWg",
                                     "rumosz|KR",
                                     "rumosz gliniasty|KRg",
                                     "otoczaki|KO",
                                     "żwir|Ż"_cp,
                                     "żwir gliniasty|Żg"_cp,
                                     "pospółka|Po"_cp,
                                     "pospółka gliniasta|Pog"_cp,
                                     "piasek|P",
                                     "piasek gruby|Pr",
                                     "piasek średni|Ps"_cp,
                                     "piasek drobny|Pd",
                                     "piasek pylasty|Pp",
                                     "piasek gliniasty|Pg",
                                     "pył piaszczysty|PIp"_cp,
                                     "pył|PI"_cp,
                                     "glina piaszczysta|Gp",
                                     "glina|G",
                                     "glina pylasta|Gpi",
                                     "glina piaszczysta zwięzła|Gpz"_cp,
                                     "glina zwięzła|Gz"_cp,
                                     "glina pylasta zwięzła|Gpiz"_cp,
                                     "ił piaszczysty|Ip"_cp,
                                     "ił|I"_cp,
                                     "ił pylasty|Ipi"_cp,
                                     "skała twarda|ST"_cp,
                                     "skała miękka|SM"_cp,
                                     "kreda|kr",
                                     "gytia|gy",
                                     "węgiel brunatny|cb"_cp,
                                     "węgiel kamienny|ck"_cp,
                                     "kreda pisząca|kp"_cp});

    al_Geo = new TActionList(this);
    al_Geo->SetName("al_Geo");
    a_AddToCurrent = action(this, "a_AddToCurrent", "Dołącz"_cp);
    a_LayerAdd = action(this, "a_LayerAdd", "Dodaj");
    a_LayerExchange = action(this, "a_LayerExchange", "Zastąp"_cp);
    a_LayerDelete = action(this, "a_LayerDelete", "Usuń"_cp);
    pm_SoilType = new TPopupMenu(this);
    pm_SoilType->SetName("pm_SoilType");
    // The popup offers Dołącz, Dodaj and Zastąp, in that order, each item running its action.
    for (TAction* a : {a_AddToCurrent, a_LayerAdd, a_LayerExchange}) {
        auto* mi = new TMenuItem(this);
        mi->SetAction(a);
        pm_SoilType->Items()->Add(mi);
    }
    lb_SoilType->PopupMenu = pm_SoilType;

    b_EditList = button(this, "b_EditList", "Edytuj listę..."_cp, 370, 254, 200);
    // Cancel closes with mrCancel and answers Escape on its own; b_OK is given no modal result
    // here, so its handler decides whether the window closes.
    b_Cancel = button(this, "b_Cancel", "Anuluj", 410, 296, 75);
    b_Cancel->Cancel = true;
    b_Cancel->ModalResult = mrCancel;
    b_OK = button(this, "b_OK", "OK", 495, 296, 75);
}
