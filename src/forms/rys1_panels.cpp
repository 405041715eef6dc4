// The main window's pages, side panel, treatment-plant panel, tool buttons,
// timers and dialogs: the controls whose states are settings.
#include "forms/rys1.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "forms/rys1_build.h"
#include "platform/builder.h"
#include "platform/sysutils.h"

namespace {

// A single column of six 7-pixel cells, one per row. The builder's height of 6 * 8 = 48 makes room
// for all six rows at 8 pixels each, and callers later shrink it to show fewer.
TStringAlignGrid* sump_cells(form_builder& b, const char* name) {
    auto* g = b.add<TStringAlignGrid>(name, {}, 10, 6 * 8);
    g->SetColCount(1);
    g->SetRowCount(6);
    g->SetFixedCols(0);
    g->SetFixedRows(0);
    // Without fixed rows the first line's cell is the top one and current.
    g->SetTopRow(0);
    g->FocusCell(0, 0, true);
    g->SetDefaultColWidth(7);
    g->SetDefaultRowHeight(7);
    g->ScrollBars = TScrollStyle::ssNone;
    // The marks are all the cells show: the current cell is painted as it
    // is, not in the selection's colour that would hide a mark on it.
    g->SetDrawSelection(false);
    // Every cell starts white, which means no row is marked yet.
    for (int r = 0; r < 6; ++r) g->set_cell_colour(0, r, clWhite);
    return g;
}

}  // namespace

// The order of steps matters. ActionList1 must exist before any action joins it, including those
// made by build_preview_actions. ToolBar1 must exist before the other build steps place their bars
// under it or their buttons after its children.
void TForm1::build_panels() {
    mi_All = new TMenuItem(this);
    mi_All->SetName("mi_All");
    // mi_All is only created and captioned here; it is not put into any menu in this function.
    mi_All->SetCaption("Wszystkie profile");

    ActionList1 = new TActionList(this);
    ActionList1->SetName("ActionList1");
    a_SewageTreatmentPlant = new TAction(this);
    a_SewageTreatmentPlant->SetName("a_SewageTreatmentPlant");
    a_SewageTreatmentPlant->SetCaption("Oczyszczalnia ścieków"_cp);
    a_SewageTreatmentPlant->SetActionList(ActionList1);
    a_it_WithoutInfoTable = new TAction(this);
    a_it_WithoutInfoTable->SetName("a_it_WithoutInfoTable");
    a_it_WithoutInfoTable->SetCaption("&Bez metryki");
    a_it_WithoutInfoTable->AutoCheck = true;
    a_it_WithoutInfoTable->SetActionList(ActionList1);
    build_preview_actions();

    ToolBar1 = new TToolBar(this);
    ToolBar1->SetName("ToolBar1");
    ToolBar1->SetParent(this);
    // The lock button sits 4 pixels in from the bar's left edge.
    const int x = 0;
    sb_LockTabShifting = new TSpeedButton(this);
    sb_LockTabShifting->SetName("sb_LockTabShifting");
    // A lone speed button with a GroupIndex and AllowAllUp toggles: each click puts it down or
    // lets it up.
    sb_LockTabShifting->GroupIndex = 1;
    sb_LockTabShifting->AllowAllUp = true;
    sb_LockTabShifting->SetHint("Zablokuj przesuwanie zakładek"_cp);
    // It starts disabled.
    sb_LockTabShifting->SetEnabled(false);
    sb_LockTabShifting->SetBounds(x + 4, 0, 23, 22);
    sb_LockTabShifting->SetParent(ToolBar1);

    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetName("StatusBar1");
    StatusBar1->SetParent(this);
    // One panel across the bar: a note longer than a line wraps there, the
    // bar growing to show it whole.
    StatusBar1->AddPanel()->Width = 400;
    // The bar grows to at most 4 lines for a long note.
    StatusBar1->SetMaxLines(4);
    // The hints of what the mouse is over and of menu items (their long part).
    StatusBar1->AutoHint = true;

    t_Save = new TTimer(this);
    t_Save->SetName("t_Save");
    // 10 * 60000 ms = 600000 ms, which is ten minutes.
    t_Save->SetInterval(10 * 60000);
    t_Hints = new TTimer(this);
    t_Hints->SetName("t_Hints");
    // The hints timer starts off and fires every 4000 ms (4 s) once enabled.
    t_Hints->SetEnabled(false);
    t_Hints->SetInterval(4000);

    OD1 = new TOpenDialog(this);
    OD1->SetName("OD1");
    OD1->DefaultExt = "hlv";
    OD1->Title = "Otwórz projekt"_cp;
    // The dialog refuses a name that does not exist. The filter pairs a description with a mask:
    // current .hlv projects, or older .txt ones.
    OD1->Options |= ofFileMustExist;
    OD1->Filter = "projekt halvoren (.hlv)|*.hlv|projekt halvoren 1.x (.txt)|*.txt";
    SD1 = new TSaveDialog(this);
    SD1->SetName("SD1");
    SD1->DefaultExt = "hlv";
    // The dialog asks before replacing an existing file. It sets no filter, so only the "hlv"
    // default extension is applied.
    SD1->Options |= ofOverwritePrompt;

    // The side panel on the right, the pages in the rest.
    p_Side = new TPanel(this);
    // p_Side is first docked on the form here; build_side_panel later moves it onto the data page.
    p_Side->SetName("p_Side");
    p_Side->SetWidth(260);
    p_Side->SetAlign(TAlign::alRight);
    p_Side->SetParent(this);
    PageControl1 = new TPageControl(this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetAlign(TAlign::alClient);
    PageControl1->SetParent(this);
    // The treatment-plant sheet is added first but has its tab hidden, so it can be shown only
    // from code. The data page is made active.
    ts_SewageTreatment = add_sheet(this, PageControl1, "ts_SewageTreatment", "&Oczyszczalnia ścieków"_cp);
    ts_SewageTreatment->SetTabVisible(false);
    ts_Data = add_sheet(this, PageControl1, "ts_Data", "&Dane");
    ts_DrawingPreview = add_sheet(this, PageControl1, "ts_DrawingPreview", "&Podgląd"_cp);
    PageControl1->SetActivePage(ts_Data);

    sg1 = new TStringAlignGrid(this);
    sg1->SetName("sg1");
    // Two fixed header rows, so a row count of 3 leaves exactly one data row at the start.
    sg1->SetFixedRows(2);
    sg1->SetRowCount(3);
    sg1->SetAlign(TAlign::alClient);
    sg1->SetParent(ts_Data);

    // The strip under the table (over the profile tabs) that offers a
    // namesake's data after a renaming; hidden until then. Shown, it moves
    // no row of the table, and its buttons take no focus by Tab from the
    // table's typing.
    p_NodeCopyOffer = new TPanel(this);
    p_NodeCopyOffer->SetName("p_NodeCopyOffer");
    p_NodeCopyOffer->SetCaption("");
    // The strip is a fixed 34 pixels high, so a longer offer wraps in the label within that height
    // rather than growing the strip.
    p_NodeCopyOffer->SetHeight(34);
    p_NodeCopyOffer->SetAlign(TAlign::alBottom);
    p_NodeCopyOffer->SetColor(clInfoBk);
    p_NodeCopyOffer->BevelOuter = TBevelCut::bvNone;
    p_NodeCopyOffer->SetVisible(false);
    p_NodeCopyOffer->SetParent(ts_Data);
    auto offer_button = [this](const char* name, std::string_view caption, int width) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        b->SetWidth(width);
        b->SetAlign(TAlign::alRight);
        b->TabStop = false;
        b->SetParent(p_NodeCopyOffer);
        return b;
    };
    b_NodeCopyNo = offer_button("b_NodeCopyNo", "Nie kopiuj", 90);
    b_NodeCopyWithPipe = offer_button("b_NodeCopyWithPipe", "Kopiuj z rzędną rury"_cp, 150);
    b_NodeCopy = offer_button("b_NodeCopy", "Kopiuj", 90);
    l_NodeCopyOffer = new TLabel(this);
    l_NodeCopyOffer->SetName("l_NodeCopyOffer");
    l_NodeCopyOffer->SetCaption("");
    // With AutoSize off and WordWrap on, the label keeps the room it gets from alClient and breaks
    // long text into lines.
    l_NodeCopyOffer->AutoSize = false;
    l_NodeCopyOffer->WordWrap = true;
    l_NodeCopyOffer->SetAlign(TAlign::alClient);
    l_NodeCopyOffer->SetParent(p_NodeCopyOffer);
    Zoombox = new Zoom_panel(this);
    Zoombox->SetName("Zoombox");
    Zoombox->SetAlign(TAlign::alClient);
    Zoombox->SetColor(clBlack);
    Zoombox->ZoomFactor = 1.25;
    // A black panel that fills the preview page.
    Zoombox->SetParent(ts_DrawingPreview);

    form_builder s(this, p_Side, 4, 0);
    gb_DataPanel = s.add<TGroupBox>("gb_DataPanel", {}, 250, 300);
    // Returning to (4, 0) puts the preview group exactly over the data group. The preview group
    // starts hidden, so only one of the two is seen.
    s.column(4, 0);
    gb_PreviewPanel = s.add<TGroupBox>("gb_PreviewPanel", {}, 250, 336);
    gb_PreviewPanel->SetVisible(false);

    // A check box with its edit beside it on one line.
    auto checked_edit = [](form_builder& b, const char* check, std::string_view caption, const char* edit) {
        const int line = b.line();
        auto* c = b.add<TCheckBox>(check, caption, 178, 17);
        b.column(186, line - 2);
        auto* e = b.add<TEdit>(edit, {}, 54);
        // The edit starts at "0" and disabled.
        e->SetText("0");
        e->SetEnabled(false);
        b.column(8, std::max(b.line(), line + 21));
        return std::pair{c, e};
    };
    // The same hint is shared by both groups that choose which values are kept.
    const std::string_view kept_values_hint = "Wybierz kolumnę, której wartości będą stałe"_cp;
    form_builder dp(this, gb_DataPanel, 8, 16);
    cb_NetworkType = dp.labelled<TComboBox>("cb_NetworkType", "Typ", 160);
    cb_NetworkType->Style = TComboBoxStyle::csDropDownList;
    set_items(cb_NetworkType->Items(),
              {"wodociąg"_cp, "deszcz", "kanalizacja", "gazociąg"_cp, "ciepłociąg"_cp, "melioracja", "inny"});
    // Index 6 is "inny", the last of the seven types.
    cb_NetworkType->SetItemIndex(6);
    dp.skip(2);
    rg_ManuallyValue = dp.add<TRadioGroup>("rg_ManuallyValue", "Wartość wprowadzana ręcznie"_cp, 234, 58);
    rg_ManuallyValue->Columns = 2;
    set_items(rg_ManuallyValue->Items(), {"&Rzędna rury"_cp, "&Zagłębienie"_cp, "&Spadek", "&Wszystkie"});
    // Index 2 is "&Spadek".
    rg_ManuallyValue->SetItemIndex(2);
    rg_ManuallyValue->SetHint(kept_values_hint);
    cb_CalculateTerrainFromDepth =
        dp.add<TCheckBox>("cb_CalculateTerrainFromDepth", "Licz teren z zagłębienia"_cp, 234, 17);
    rg_ManuallyValueDistance = dp.add<TRadioGroup>("rg_ManuallyValueDistance", {}, 234, 36);
    rg_ManuallyValueDistance->Columns = 2;
    set_items(rg_ManuallyValueDistance->Items(), {"&Długość"_cp, "&Odległość"_cp});
    rg_ManuallyValueDistance->SetItemIndex(0);
    rg_ManuallyValueDistance->SetHint(kept_values_hint);
    rg_PipeOrdinateMode = dp.add<TRadioGroup>("rg_PipeOrdinateMode", "Rzędna rury"_cp, 234, 38);
    rg_PipeOrdinateMode->Columns = 3;
    set_items(rg_PipeOrdinateMode->Items(), {"dna", "osi", "góry"_cp});
    rg_PipeOrdinateMode->SetItemIndex(0);
    cb_PipellTerrain = dp.add<TCheckBox>("cb_PipellTerrain", "Rura równolegle do terenu"_cp, 234, 17);
    cb_PipellTerrain->SetHint("Wprowadź zagłębienie w pierwszym węźle"_cp);
    std::tie(cb_CompareLevel, e_CompareLevel) =
        checked_edit(dp, "cb_CompareLevel", "Poziom porówn. [m n.p.m.]"_cp, "e_CompareLevel");
    cb_CompareLevel->SetHint("Zaznacz by wprowadzić własny poziom porównawczy"_cp);
    // "1:" stands just before the scale's edit.
    std::tie(cb_CustomXScale, e_ProfileXScale) =
        checked_edit(dp, "cb_CustomXScale", "Skala X                        1:", "e_ProfileXScale");
    // The label comes from labelled, and the button's own caption is then replaced by the arrow.
    // Both arrows have gb_DataPanel as parent, so checking one unchecks the other.
    rb_FlowDirectionLR = dp.labelled<TRadioButton>("rb_FlowDirectionLR", "Kierunek przepływu"_cp, 44, 17);
    rb_FlowDirectionLR->SetCaption("-->");
    rb_FlowDirectionRL = new TRadioButton(this);
    rb_FlowDirectionRL->SetName("rb_FlowDirectionRL");
    rb_FlowDirectionRL->SetCaption("<--");
    // "<--" is placed 50 pixels right of "-->", on the same top.
    rb_FlowDirectionRL->SetBounds(rb_FlowDirectionLR->Left() + 50, rb_FlowDirectionLR->Top(), 44, 17);
    rb_FlowDirectionRL->SetParent(gb_DataPanel);
    rb_FlowDirectionLR->SetChecked(true);
    // "<--" keeps beside "-->" when a language moves it.
    rb_FlowDirectionLR->observe([this](TComponent*, Prop p) {
        if (p == Prop::Bounds) rb_FlowDirectionRL->SetLeft(rb_FlowDirectionLR->Left() + 50);
    });

    // The sheet's placement, then the descriptions, each with its label above.
    form_builder v(this, gb_PreviewPanel, 8, 16);
    e_StartX = v.labelled<TEdit>("e_StartX", "Przesunięcie X [mm]"_cp, 70);
    e_StartY = v.labelled<TEdit>("e_StartY", "Przesunięcie Y [mm]"_cp, 70);
    e_StartAngle = v.labelled<TEdit>("e_StartAngle", "Kąt początkowy [°]"_cp, 70);
    for (TEdit* e : {e_StartX, e_StartY, e_StartAngle}) e->SetText("0");
    // Each described control gets a label named "l_" plus its name, such as
    // "l_cb_NodeDescription", then a 15-pixel step, then the control 234 wide under it.
    auto described = [&v]<class T>(T*& field, const char* name, std::string_view label) {
        v.add_label(label, "l_" + std::string(name));
        v.skip(15);
        field = v.add<T>(name, {}, 234);
    };
    described(cb_NodeDescription, "cb_NodeDescription", "Opis węzła:"_cp);
    described(cb_NodeWithSumpDescription, "cb_NodeWithSumpDescription", "Opis węzła ze studzienką:"_cp);
    described(cb_SectionDescription, "cb_SectionDescription", "Opis odcinka:");
    // The label edits, each with its "as in the editor" box under it.
    auto label_edit = [&v, &described](TEdit*& field, const char* name, std::string_view label, TCheckBox*& box,
                                       const char* box_name) {
        described(field, name, label);
        box = v.add<TCheckBox>(box_name, "Jak w edytorze", 234, 17);
        box->SetChecked(true);
        // The edit starts disabled while its "Jak w edytorze" box is checked.
        field->SetEnabled(false);
    };
    label_edit(e_CrossingDescription, "e_CrossingDescription", "Opis kolizji:", cb_CrossingDescLikeInEditor,
               "cb_CrossingDescLikeInEditor");
    // These texts are the default description templates that fill the two label edits.
    e_CrossingDescription->SetText("@_tk_czy_projektowana|'[proj]'|' ' @_tk_medium @_tk_zaglebienie m");
    label_edit(e_ProtectingPipeDescription, "e_ProtectingPipeDescription", "Opis rury osłonowej:"_cp,
               cb_ProtectingPipeDescLikeInEditor, "cb_ProtectingPipeDescLikeInEditor");
    e_ProtectingPipeDescription->SetText("@_to_typ @_to_srednica mm, L=@_to_dlugosc m");

    // The treatment-plant page: the group "Układ" with the drainage field's
    // and the sand filter's pages and the connection's length, then the high
    // ventilation.
    form_builder t(this, ts_SewageTreatment);
    gb_Layout = t.add<TGroupBox>("gb_Layout", "Układ"_cp, 470, 470);
    form_builder lay(this, gb_Layout, 8, 16);
    PageControl2 = lay.add<TPageControl>("PageControl2", {}, 454, 410);
    ts_Drainage = add_sheet(this, PageControl2, "ts_Drainage", "drenaż"_cp);
    ts_SandFilter = add_sheet(this, PageControl2, "ts_SandFilter", "filtr");
    e_ElectrLength =
        lay.labelled<TEdit>("e_ElectrLength", "Długość przyłącza elektrycznego do przepompowni [m]:"_cp, 60);
    gb_HighVentilation = t.add<TGroupBox>("gb_HighVentilation", "Wentylacja wysoka", 470, 110);
    form_builder vent(this, gb_HighVentilation, 8, 16);
    e_VentLength = vent.labelled<TEdit>("e_VentLength", "Długość podziemnego odcinka [m]:"_cp, 60);
    // Both lengths start at "0" and share the hint.
    for (TEdit* e : {e_ElectrLength, e_VentLength}) {
        e->SetText("0");
        e->SetHint("Wykorzystywana do obliczeń objętości wykopów"_cp);
    }
    gb_VentOutlet = vent.add<TGroupBox>("gb_VentOutlet", "Miejsce wyprowadzenia", 454, 58);
    form_builder outlet(this, gb_VentOutlet, 8, 16);
    // Each column(x, 16) call resets the top to 16, so the two radio buttons (at 8 and 136) and
    // the mast box (at 264) stand on one row. The mast is a check box, so it does not join the
    // radio pair.
    rb_VentWallInside = outlet.add<TRadioButton>("rb_VentWallInside", "ściana wewn."_cp, 120, 17);
    outlet.column(136, 16);
    rb_VentWallOutside = outlet.add<TRadioButton>("rb_VentWallOutside", "ściana zewn."_cp, 120, 17);
    outlet.column(264, 16);
    // The inside-wall outlet is the default.
    rb_VentWallInside->SetChecked(true);
    cb_VentMast = outlet.add<TCheckBox>("cb_VentMast", "maszt", 100, 17);

    // The sketches: a black, horizontally hatched rectangle over the box.
    auto sketch = [this](TTabSheet* page, const char* name, int left, int top, int width, int height) {
        auto* box = new TPaintBox(this);
        box->SetName(name);
        box->SetBounds(left, top, width, height);
        box->OnPaint = [box](TObject*) {
            TCanvas* c = box->Canvas();
            if (!c) return;
            c->Pen.Color = clBlack;
            c->Brush.Color = clBlack;
            c->Brush.Style = TBrushStyle::bsHorizontal;
            c->Rectangle(box->ClientRect());
        };
        box->SetParent(page);
        return box;
    };
    auto figure = [this](TTabSheet* page, const char* name, std::string_view caption, int left, int top) {
        auto* l = new TLabel(this);
        l->SetName(name);
        l->SetCaption(caption);
        l->SetLeft(left);
        l->SetTop(top);
        l->SetParent(page);
        return l;
    };
    auto bold = [](TLabel* l) {
        // The font is read as a copy, made bold and set back.
        TFont font = l->Font();
        font.Style |= fsBold;
        l->SetFont(font);
    };
    auto navy = [](TLabel* l, std::string_view hint) {
        TFont font = l->Font();
        font.Color = clNavy;
        l->SetFont(font);
        l->SetHint(hint);
    };
    // The drainage field: the trench count's bar at the left, the sumps'
    // cells at both ends of the bed, the length's bar under it; the real
    // length and the fields under the sketch.
    form_builder d(this, ts_Drainage);
    tb_DrainageTrenchAmount = d.track_bar("tb_DrainageTrenchAmount", "Określ ilość nitek drenażu"_cp, 1, 6, 3, true);
    tb_DrainageTrenchAmount->SetBounds(8, 26, 30, 60);
    tb_DrainageTrenchLength =
        d.track_bar("tb_DrainageTrenchLength", "Określ długość poletka drenażowego"_cp, 6, 30, 16, false);
    tb_DrainageTrenchLength->SetBounds(40, 92, 180, 30);
    l_DrainageDimensions = figure(ts_Drainage, "l_DrainageDimensions", "3x16 m", 56, 8);
    bold(l_DrainageDimensions);
    // 3 * 8 = 24 pixels of height shows three rows of the six, matching the trench bar's starting
    // value of 3.
    sg_FirstSump = sump_cells(d, "sg_FirstSump");
    sg_FirstSump->SetBounds(44, 34, 10, 3 * 8);
    Shape1 = sketch(ts_Drainage, "Shape1", 56, 36, 5 * 16 - 2, 8 * 3 - 5);
    sg_LastSump = sump_cells(d, "sg_LastSump");
    // Shape1 spans 56 to 56 + 78 = 134, so the last sump's cells start at 135, one pixel past the
    // sketch's right edge.
    sg_LastSump->SetBounds(Shape1->Left() + Shape1->Width() + 1, 34, 10, 3 * 8);
    sg_FirstSump->SetHint("Zaznacz nitkę, przy której stoi studzienka rozdzielcza"_cp);
    sg_LastSump->SetHint(
        "Zaznacz nitki poletka zakończone studzienką zamykającą (każde poletko ma takie same); bez zaznaczenia studzienka zamykająca na rysunku liczy się jako jedna na poletko"_cp);
    l_DrainageRealLength =
        figure(ts_Drainage, "l_DrainageRealLength", "Rzeczywista długość całkowita [mb]: "_cp, 8, 128);
    navy(l_DrainageRealLength, "Wyświetla całkowitą długość drenażu przy aktualnych ustawieniach"_cp);
    l_DrainageTrenchWidth = figure(ts_Drainage, "l_DrainageTrenchWidth", "Szerokość rowu drenażowego [m]: "_cp, 8, 144);
    navy(l_DrainageTrenchWidth, "Szerokość rowu drenażu, z której liczone są wykop, żwir, piasek i wymiana gruntu"_cp);
    l_DrainageTrenchWidth->SetVisible(false);
    // This moves below the sketch and the two labels at 128 and 144.
    d.column(8, 164);
    // The beds range from 1 to 4, and the minimum length from 1 to 480 m.
    se_DrainageBedsAmount = d.spin_edit("se_DrainageBedsAmount", "Ilość poletek: "_cp, 1, 4, 1);
    se_DrainageMinLength = d.spin_edit("se_DrainageMinLength", "Minimalna długość całkowita [mb]:"_cp, 1, 480, 1);
    se_DrainageMinLength->SetHint("Określ całkowitą minimalną długość drenażu"_cp);
    e_DistanceBetweenPipes = d.labelled<TEdit>("e_DistanceBetweenPipes", "Rozstaw pomiędzy nitkami [m]: "_cp, 60);
    // The default spacing is written with a dot as the decimal mark.
    e_DistanceBetweenPipes->SetText("1.50");
    // The end bar's group to the right of the sketch.
    const int below_sketch = d.line();
    d.column(236, 26);
    gb_EndBar = d.add<TGroupBox>("gb_EndBar", "Poprzeczka", 200, 60);
    d.column(8, below_sketch);
    form_builder bar(this, gb_EndBar, 8, 16);
    cb_IsEndBar = bar.add<TCheckBox>("cb_IsEndBar", "Poprzeczka końcowa"_cp, 180, 17);
    // The end bar is on by default.
    cb_IsEndBar->SetChecked(true);
    cb_DrainageEndBar = bar.add<TCheckBox>("cb_DrainageEndBar", "jako drenaż "_cp, 180, 17);
    cb_DrainageEndBar->SetHint("Końcowa poprzeczka drenażu wykonana jako drenaż (z warstwami podsypkowymi)"_cp);
    gb_DrainageLayers = d.add<TGroupBox>("gb_DrainageLayers", "Wysokości warstwy podsypkowe drenażu: "_cp, 320, 100);
    form_builder layers(this, gb_DrainageLayers, 8, 16);
    e_SandLayerHeight = layers.labelled<TEdit>("e_SandLayerHeight", "Piach [m]:", 60);
    e_SandLayerHeight->SetText("0.40");
    e_GravelLayerHeight = layers.labelled<TEdit>("e_GravelLayerHeight", "Żwir [m]:"_cp, 60);
    e_GravelLayerHeight->SetText("0.30");
    cb_MarkDrainageLayersOnDrawing =
        layers.add<TCheckBox>("cb_MarkDrainageLayersOnDrawing", "Zaznacz warstwy podsypkowe na profilu", 300, 17);
    cb_DrainagePiezometer = d.add<TCheckBox>("cb_DrainagePiezometer", "piezometr", 200, 17);
    cb_DrainagePiezometer->SetHint("Zaznacz by narysować w profilu urządzenie do poboru próbek"_cp);

    // The sand filter: the width's bar at the left, the length's under the
    // sketch.
    form_builder f(this, ts_SandFilter);
    // The width bar starts at 3 and the length bar at 16, in the same places as the drainage bars.
    tb_SandFilterWidth = f.track_bar("tb_SandFilterWidth", "Określ szerokość filtra"_cp, 1, 6, 3, true);
    tb_SandFilterWidth->SetBounds(8, 26, 30, 60);
    tb_SandFilterLength = f.track_bar("tb_SandFilterLength", "Określ długość filtra"_cp, 6, 20, 16, false);
    tb_SandFilterLength->SetBounds(40, 92, 180, 30);
    l_SandFilterDimensions = figure(ts_SandFilter, "l_SandFilterDimensions", "wym:", 44, 8);
    bold(l_SandFilterDimensions);
    // The filter sketch is 6 * 16 + 1 = 97 wide and 8 * 3 + 4 = 28 high.
    Shape2 = sketch(ts_SandFilter, "Shape2", 44, 30, 6 * 16 + 1, 8 * 3 + 4);
    l_SandFilterRealArea =
        figure(ts_SandFilter, "l_SandFilterRealArea", "Rzeczywista powierzchnia całkowita [m2]: "_cp, 8, 128);
    navy(l_SandFilterRealArea, "Powierzchnia filtra przy aktualnych ustawieniach"_cp);
    f.column(8, 150);
    se_SandFilterMinArea = f.spin_edit("se_SandFilterMinArea", "Minimalna powierzchnia [m2]:", 0, 0, 0);
    se_SandFilterMinArea->SetHint("Określ minimalną powierzchnię filtra pionowego"_cp);
    cb_SandFilterAutoCorrect = f.add<TCheckBox>("cb_SandFilterAutoCorrect", "korekta", 200, 17);
    // The correction starts checked.
    cb_SandFilterAutoCorrect->SetChecked(true);
    // This runs last because it moves p_Side onto ts_Data and places tb_dane1 under ToolBar1, so
    // both must already exist.
    build_side_panel();
}

// The side panel stands on the data page (the preview page takes it while
// it shows), with the narrow bar that toggles it at its left edge; the
// table and the preview leave their room to both.
void TForm1::build_side_panel() {
    // F4 toggles the panel. The action starts checked, matching the panel shown at the start.
    a_Panel = rys1_build::add_action(this, "a_Panel", "Panel", ShortCut(VK_F4, 0));
    a_Panel->SetChecked(true);

    tb_dane1 = new TToolBar(this);
    tb_dane1->SetName("tb_dane1");
    // tb_dane1 takes the row under ToolBar1, the same top that tb_InfoTable takes.
    tb_dane1->SetTop(ToolBar1->Top() + ToolBar1->Height());
    tb_dane1->SetParent(this);
    tb_panel = new TToolButton(this);
    tb_panel->SetName("tb_panel");
    // The button is check-style and linked to a_Panel, so it can stay down while the action is
    // checked.
    tb_panel->Style = TToolButtonStyle::tbsCheck;
    tb_panel->SetParent(tb_dane1);
    tb_panel->SetAction(a_Panel);

    // Moving the panel from the form to the data page keeps its right alignment, so it now docks
    // at the data page's right edge.
    p_Side->SetParent(ts_Data);
    pan = new TSpeedButton(this);
    pan->SetName("pan");
    pan->SetCaption("»"_cp);
    pan->Flat = true;
    pan->Tag = 100;  // a fixed symbol: the language pass leaves it
    // The toggle bar is a narrow strip, 10 pixels wide, aligned to the right of the data page.
    pan->SetBounds(0, 0, 10, 400);
    pan->SetAlign(TAlign::alRight);
    pan->SetParent(ts_Data);
}
