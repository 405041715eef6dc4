/*
 * Builds the DXF import dialog: the layer list, the rounding choice, and two group boxes of the
 * same place and size, one for route mode and one for crossing mode. Below them come the naming
 * check box and OK and Anuluj. The crossing group starts hidden and the route group shown. The
 * network types, media and z columns are left empty for FormShow, while the fixed choices get
 * their items and first selection here.
 */
#include "forms/dxf_import.h"

#include <string>

#include "platform/builder.h"
#include "platform/cp1250.h"

TtDXFImport* tDXFImport = nullptr;

namespace {

constexpr int client_width = 500;
constexpr int client_height = 418;
// The width inside an 8-pixel margin on each side: 500 - 16 = 484.
constexpr int inner_width = client_width - 16;

TLabel* label(TForm* form, TWinControl* parent, const char* name, std::string_view caption, int left, int top,
              TWinControl* focus) {
    auto* l = new TLabel(form);
    l->SetName(name);
    l->SetCaption(caption);
    // Every label gets the same 200 by 13 box; longer captions are widened after creation, as
    // l_TextDistance is.
    l->SetBounds(left, top, 200, 13);
    l->SetParent(parent);
    // The focus target lets the label pass focus to the control it names.
    l->FocusControl = focus;
    return l;
}

template <class T>
T* control(TForm* form, TWinControl* parent, const char* name, int left, int top, int width, int height) {
    auto* c = new T(form);
    c->SetName(name);
    c->SetBounds(left, top, width, height);
    c->SetParent(parent);
    return c;
}

}  // namespace

TtDXFImport::TtDXFImport(TComponent* owner) : TForm(owner) {
    set_class_name("TtDXFImport");
    SetName("tDXFImport");
    SetCaption("Import z pliku DXF");
    Position = TPosition::poScreenCenter;
    BorderStyle = TFormBorderStyle::bsDialog;
    SetBounds(0, 0, client_width, client_height);

    lb_Layers = control<TListBox>(this, this, "lb_Layers", 8, 26, inner_width, 112);
    l_LayerChoosing =
        label(this, this, "l_LayerChoosing", "Wybierz warstwę, z której zostaną wczytane dane:"_cp, 8, 8, lb_Layers);
    cb_Precision = control<TComboBox>(this, this, "cb_Precision", 8, 164, 160, 21);
    cb_Precision->Style = TComboBoxStyle::csDropDownList;
    cb_Precision->Items().Add("Bez zaokrąglania"_cp);
    // Item 0 means no rounding, so item i + 1 stands for i decimals; for example, item 3 is "2".
    for (int i = 0; i <= 10; ++i) cb_Precision->Items().Add(std::to_string(i));
    cb_Precision->SetItemIndex(0);
    l_ImportPrecision = label(this, this, "l_ImportPrecision", "Liczba miejsc po przecinku importowanych liczb: ", 8,
                              146, cb_Precision);

    constexpr int group_top = 194;
    constexpr int group_height = 156;
    constexpr int second_column = 250;
    // Both groups share top 194 and height 156, so the check box below them starts at 194 + 156 +
    // 8 = 358.
    gb_ImportAs = control<TGroupBox>(this, this, "gb_ImportAs", 8, group_top, inner_width, group_height);
    gb_ImportAs->SetCaption("Importuj jako: ");
    cb_NetworkType = control<TComboBox>(this, gb_ImportAs, "cb_NetworkType", 10, 36, 220, 21);
    cb_NetworkType->Style = TComboBoxStyle::csDropDownList;
    l_NetworkType = label(this, gb_ImportAs, "l_NetworkType", "Typ", 10, 18, cb_NetworkType);
    // Fills the second column up to a 10-pixel margin: 484 - 250 - 10 = 224.
    cb_Z = control<TComboBox>(this, gb_ImportAs, "cb_Z", second_column, 36, inner_width - second_column - 10, 21);
    // Owner-drawn so that its "key=title" items can be shown without the key.
    cb_Z->Style = TComboBoxStyle::csOwnerDrawFixed;
    l_Coordinate_Z =
        label(this, gb_ImportAs, "l_Coordinate_Z", "Współrzędna wysokościowa (Z)"_cp, second_column, 18, cb_Z);
    cb_Arcs = control<TComboBox>(this, gb_ImportAs, "cb_Arcs", 10, 80, 220, 21);
    cb_Arcs->Style = TComboBoxStyle::csDropDownList;
    cb_Arcs->Items().Add("wzdłuż łuku"_cp);
    cb_Arcs->Items().Add("jako cięciwy między węzłami"_cp);
    cb_Arcs->SetItemIndex(0);
    l_Arcs = label(this, gb_ImportAs, "l_Arcs", "Długość łuków polilinii"_cp, 10, 62, cb_Arcs);

    gb_ImportCrossingsAs =
        control<TGroupBox>(this, this, "gb_ImportCrossingsAs", 8, group_top, inner_width, group_height);
    gb_ImportCrossingsAs->SetCaption("Importuj jako: ");
    gb_ImportCrossingsAs->SetVisible(false);
    cb_Medium = control<TComboBox>(this, gb_ImportCrossingsAs, "cb_Medium", 10, 36, 220, 21);
    // cb_Medium alone among the combo boxes is given no Style, so it keeps the platform's default.
    l_Medium = label(this, gb_ImportCrossingsAs, "l_Medium", "Medium", 10, 18, cb_Medium);
    e_Depth = control<TEdit>(this, gb_ImportCrossingsAs, "e_Depth", second_column, 36, 100, 21);
    // Starts at a depth of 0, and the text distance below starts at 2 m.
    e_Depth->SetText("0");
    l_Depth = label(this, gb_ImportCrossingsAs, "l_Depth", "Zagłębienie"_cp, second_column, 18, e_Depth);
    e_Diameter = control<TEdit>(this, gb_ImportCrossingsAs, "e_Diameter", 10, 80, 100, 21);
    l_Diameter = label(this, gb_ImportCrossingsAs, "l_Diameter", "Średnica [mm]"_cp, 10, 62, e_Diameter);
    cb_CrossingKind = control<TComboBox>(this, gb_ImportCrossingsAs, "cb_CrossingKind", second_column, 80, 160, 21);
    cb_CrossingKind->Style = TComboBoxStyle::csDropDownList;
    cb_CrossingKind->Items().Add("istniejące"_cp);
    cb_CrossingKind->Items().Add("projektowane");
    cb_CrossingKind->SetItemIndex(0);
    l_CrossingKind = label(this, gb_ImportCrossingsAs, "l_CrossingKind", "Kolizje to uzbrojenie"_cp, second_column, 62,
                           cb_CrossingKind);
    e_TextDistance = control<TEdit>(this, gb_ImportCrossingsAs, "e_TextDistance", 10, 124, 100, 21);
    e_TextDistance->SetText("2");
    l_TextDistance = label(this, gb_ImportCrossingsAs, "l_TextDistance",
                           "Opis z tekstu warstwy leżącego do [m] od linii kolizji:"_cp, 10, 106, e_TextDistance);
    // Widened past the helper's 200 pixels to 484 - 20 = 464 so that the long caption fits inside
    // the group.
    l_TextDistance->SetBounds(10, 106, inner_width - 20, 13);

    cb_ForceNodeNamesForExistingProfiles =
        control<TCheckBox>(this, this, "cb_ForceNodeNamesForExistingProfiles", 8, 358, inner_width, 17);
    cb_ForceNodeNamesForExistingProfiles->SetCaption(
        "Nadawaj nazwy nienazwanym wspólnym węzłom w istniejących profilach"_cp);

    // OK and Anuluj sit at the bottom right, 8 pixels from the edges: their tops are at 418 - 8 -
    // 25 = 385, and their lefts at 334 and 417.
    b_OK = control<TButton>(this, this, "b_OK", client_width - 8 - 75 - 8 - 75, client_height - 8 - 25, 75, 25);
    b_OK->SetCaption("OK");
    // OK is given no modal result here; b_OKClick decides whether the dialog closes.
    b_OK->Default = true;
    b_Cancel = control<TButton>(this, this, "b_Cancel", client_width - 8 - 75, client_height - 8 - 25, 75, 25);
    b_Cancel->SetCaption("Anuluj");
    b_Cancel->Cancel = true;
    b_Cancel->ModalResult = mrCancel;
    SetActiveControl(lb_Layers);
}
