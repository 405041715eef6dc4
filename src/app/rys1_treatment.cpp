// The treatment-plant page: the drainage field (n pipe lines of length L,
// s apart, in one or more beds) and the vertical sand filter (W x F). The
// track bars redraw the sketch and the real total length or area, which is
// navy, or red when it falls short of the minimum. The values live in the
// controls; the number of beds and the spacing s are also kept in the
// settings, where the drawing and the quantities read them.
#include <cstdint>
#include <memory>
#include <string>

#include "files/settings.h"
#include "files/utils.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/drainage.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/project_edit.h"
#include "model/recalculation.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/command_scope.h"
#include "platform/forms.h"
#include "platform/sysutils.h"

namespace {

// The colour of a marked sump cell.
constexpr TColor sump_mark = clGreen;

void set_font_colour(TLabel* l, TColor colour) {
    TFont font = l->Font();
    font.Color = colour;
    l->SetFont(font);
}

// The spacing s between the pipe lines, as the page's edit last gave it.
double spacing() { return settings().distance_between_pipes; }

// The text a number field of the page had when it took the focus: a text
// the field refuses gives way to it.
const TEdit* entered_field = nullptr;
std::string text_on_entry;

// The caption of the label before a field of the page, without its colon.
std::string field_title(const TEdit* e) {
    const auto* label = dynamic_cast<const TLabel*>(Form1->FindComponent("l_" + e->Name()));
    std::string title = label ? label->Caption() : e->Name();
    while (!title.empty() && (title.back() == ' ' || title.back() == ':')) title.pop_back();
    return title;
}

// Whether the page's number field holds a number it takes: the spacing of
// the drains more than 0 (drains 0 m or less apart are no field), the
// heights of the layers and the lengths 0 or more. Any other text is
// refused: a message says what the field takes, and the field shows again
// what it had when it took the focus (its default where that was no
// number either).
bool number_taken(TEdit* e, const char* fallback) {
    double v = 0;
    const bool spacing_field = e == Form1->e_DistanceBetweenPipes;
    const std::string text = e->Text();
    if (TryStrToFloat(fix_decimal_separator(text), v) && (spacing_field ? v > 0 : v >= 0)) return true;
    std::string before = entered_field == e ? text_on_entry : std::string();
    double kept = 0;
    if (!TryStrToFloat(fix_decimal_separator(before), kept) || (spacing_field ? kept <= 0 : kept < 0))
        before = fix_decimal_separator(fallback);
    e->SetText(before);
    text_on_entry = before;
    Application()->MessageBox(
        format_language_text(
            spacing_field ? msg("msg_PlantNumberAboveZero", "%s: wpisz liczbę większą od 0; przywrócono %s."_cp)
                          : msg("msg_PlantNumberNotNegative", "%s: wpisz liczbę 0 lub większą; przywrócono %s."_cp),
            {field_title(e), before}),
        program_title, MB_OK | MB_ICONWARNING);
    return false;
}

}  // namespace

void TForm1::aktual() {
    const int n = tb_DrainageTrenchAmount->Position();
    const int length = tb_DrainageTrenchLength->Position();
    // The drain's length is the table's drain segment (the bar shows it
    // rounded); the bar's where the project has no drainage field.
    const double drain = field_drain_length();
    l_DrainageDimensions->SetCaption(Format("%dx%s m", {n, FloatToStr(drain)}));
    const bool end_bar = cb_IsEndBar->Checked();
    Shape1->SetHeight(8 * n - 5);
    Shape1->SetWidth(5 * length - 2 + (end_bar ? 0 : 3));
    const int cells = n * (sg_FirstSump->DefaultRowHeight() + 1);
    sg_FirstSump->SetHeight(cells);
    sg_LastSump->SetHeight(cells);
    sg_LastSump->SetLeft(Shape1->Left() + Shape1->Width() + 1 - (end_bar ? 0 : 3));
    const int bar_as_drain = end_bar && cb_DrainageEndBar->Checked() ? 1 : 0;
    const double total = (bar_as_drain * (n - 1) * spacing() + n * drain) * settings().drainage_beds;
    l_DrainageRealLength->SetCaption(
        Format(msg("msg_DrainageRealLength", "Rzeczywista długość całkowita [mb]: %.1f"_cp), {total}));
}

void TForm1::drainage_length_to_segments() {
    // A change the user makes on the page; a project read or a step undone
    // brings its segments with it, and the bar set from the table writes
    // nothing back.
    if (!in_command() || !editing_as(project_edit::kind::change) || page_following_field_drain()) return;
    const double length = tb_DrainageTrenchLength->Position();
    model_state& m = model();
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        const auto profile = static_cast<uint16_t>(p);
        bool changed = false;
        for (std::size_t n = 0; n + 1 < m.profiles[p].nodes.size(); ++n) {
            if (!drainage_field_run(profile, static_cast<int>(n)) || m.profiles[p].nodes[n].dlug == length) continue;
            project_edit edit;
            m.profiles[p].nodes[n].dlug = length;
            edit.changed();
            changed = true;
            view().show_hint(Format(msg("msg_DrainageSegmentLength",
                                        "Długość odcinka drenażu %s - %s ustawiono na %.2f m (długość nitki)"_cp),
                                    {m.profiles[p].nodes[n].wez, m.profiles[p].nodes[n + 1].wez, length}));
        }
        if (changed) przelicz(profile, p == m.current_profile, m.position_of(column_kind::dlug));
    }
}

void TForm1::show_drain_trench_width() {
    const field_drain d = first_field_drain();
    // The figures of the table's drain, which may have changed since the
    // page was last shown, and the sand filter's area, in the language in use.
    aktual();
    korekta();
    show_filter_area();
    if (d.profile >= 0) {
        const double width = field_trench_width(static_cast<uint16_t>(d.profile), d.node);
        l_DrainageTrenchWidth->SetCaption(
            Format(msg("msg_DrainageTrenchWidth", "Szerokość rowu drenażowego [m]: %.2f"_cp), {width}));
        l_DrainageTrenchWidth->SetVisible(true);
        return;
    }
    // No drainage run in the project: no trench to show.
    l_DrainageTrenchWidth->SetVisible(false);
}

void TForm1::korekta() {
    const int n = tb_DrainageTrenchAmount->Position();
    const double length = field_drain_length();
    // Unlike the total shown, this takes the end bar as a drain whether or
    // not the bed has one, and the beds multiply only the lines.
    const int e = cb_DrainageEndBar->Checked() ? 1 : 0;
    const double reached = e * spacing() * (n - 1) + n * length * settings().drainage_beds;
    const bool enough = se_DrainageMinLength->Value() <= reached && length <= 25;
    set_font_colour(l_DrainageRealLength, enough ? clNavy : clRed);
}

void TForm1::aktual_filtr() {
    const int width = tb_SandFilterWidth->Position();
    const int length = tb_SandFilterLength->Position();
    l_SandFilterDimensions->SetCaption(IntToStr(width) + "m x" + IntToStr(length) + "m");
    Shape2->SetHeight(8 * width + 4);
    Shape2->SetWidth(6 * length + 1);
}

void TForm1::korekta_filtr() {
    // The filter is one bed of its own; the drainage field keeps its beds,
    // which its page shows and its quantities use.
    const int beds = 1;
    const int width = tb_SandFilterWidth->Position();
    const int length = tb_SandFilterLength->Position();
    const int minimum = se_SandFilterMinArea->Value();
    show_filter_area();
    // Without a minimum area there is nothing to correct to.
    if (minimum <= 0) return;
    // Moving the partner runs this again; it then finds its own value.
    if (tb_SandFilterLength->Focused())
        tb_SandFilterWidth->SetPosition(static_cast<int>(Round(static_cast<double>(minimum) / (length * beds))));
    else if (tb_SandFilterWidth->Focused())
        tb_SandFilterLength->SetPosition(static_cast<int>(Round(static_cast<double>(minimum) / (width * beds))));
}

void TForm1::tb_DrainageTrenchLengthChange(TObject*) {
    drainage_length_to_segments();
    show_drain_trench_width();
}

void TForm1::se_DrainageBedsAmountChange(TObject*) {
    settings().drainage_beds = static_cast<uint8_t>(se_DrainageBedsAmount->Value());
    tb_DrainageTrenchLengthChange(tb_DrainageTrenchLength);
}

void TForm1::se_DrainageMinLengthChange(TObject*) {
    if (se_DrainageMinLength->Text().empty()) return;
    const int v = se_DrainageMinLength->Value();
    // A bed carries at most 120 m.
    se_DrainageBedsAmount->MinValue = (v - 1) / 120 + 1;
    se_DrainageBedsAmount->SetValue(static_cast<int>(Round(v / 120.0)));
    korekta();
}

void TForm1::cb_IsEndBarClick(TObject*) {
    Shape1->SetWidth(Shape1->Width() + (cb_IsEndBar->Checked() ? -3 : 3));
    cb_DrainageEndBar->SetEnabled(cb_IsEndBar->Checked());
    tb_DrainageTrenchLengthChange(tb_DrainageTrenchLength);
}

void TForm1::e_DistanceBetweenPipesExit(TObject* Sender) {
    // Each of the page's drainage edits takes effect when it is left: the
    // drawing and every quantity read the value from then on, and the
    // change is one step of the command that left it. A value the field
    // does not take is refused and the one it had stays.
    if (auto* e = dynamic_cast<TEdit*>(Sender)) {
        const char* fallback = e == e_DistanceBetweenPipes ? "1.50" : e == e_SandLayerHeight ? "0.40" : "0.30";
        number_taken(e, fallback);
    }
    drainage_edits_to_settings();
    show_drain_trench_width();
}

void TForm1::show_filter_area() {
    // The filter's area, red where it falls short of the minimum as the
    // drainage field's length is, whether or not the correction is on.
    const int area = tb_SandFilterWidth->Position() * tb_SandFilterLength->Position();
    l_SandFilterRealArea->SetCaption(
        Format(msg("msg_SandFilterRealArea", "Rzeczywista powierzchnia całkowita [m2]: %d"_cp), {area}));
    set_font_colour(l_SandFilterRealArea, area < se_SandFilterMinArea->Value() ? clRed : clNavy);
}

void TForm1::tb_SandFilterLengthChange(TObject*) {
    aktual_filtr();
    if (cb_SandFilterAutoCorrect->Checked()) korekta_filtr();
    show_filter_area();
}

void TForm1::sg_FirstSumpSelectCell(TObject* Sender, int ACol, int ARow, bool&) {
    auto* grid = dynamic_cast<TStringAlignGrid*>(Sender);
    if (!grid) return;
    const bool was_marked = grid->cell_colour(ACol, ARow) == sump_mark;
    // The distribution sumps' grid holds one mark at most.
    if (grid == sg_FirstSump)
        for (int r = 0; r < grid->RowCount(); ++r) grid->set_cell_colour(0, r, clWhite);
    grid->set_cell_colour(ACol, ARow, was_marked && grid != sg_FirstSump ? clWhite : sump_mark);
}

void TForm1::e_ElectrLengthExit(TObject* Sender) {
    auto* e = dynamic_cast<TEdit*>(Sender);
    if (!e) return;
    if (e->Text().empty()) e->SetText("0");
    number_taken(e, "0");
}

void TForm1::e_VentLengthKeyPress(TObject* Sender, char& Key) {
    // None of the page's numbers is negative.
    if (Key == '-') {
        Key = 0;
        return;
    }
    decimal_key_filter(Sender, Key);
}

namespace {

// Left or Right on a vertical bar goes to the horizontal bar of the sketch,
// Up or Down on a horizontal bar to the vertical one.
void bar_key(TTrackBar* partner, bool vertical, Word key) {
    const bool across = vertical ? key == VK_LEFT || key == VK_RIGHT : key == VK_UP || key == VK_DOWN;
    if (across && partner->CanFocus()) partner->SetFocus();
}

}  // namespace

void TForm1::tb_DrainageTrenchAmountKeyDown(TObject*, Word& Key, TShiftState) {
    bar_key(tb_DrainageTrenchLength, true, Key);
}

void TForm1::tb_DrainageTrenchLengthKeyDown(TObject*, Word& Key, TShiftState) {
    bar_key(tb_DrainageTrenchAmount, false, Key);
}

void TForm1::tb_SandFilterWidthKeyDown(TObject*, Word& Key, TShiftState) { bar_key(tb_SandFilterLength, true, Key); }

void TForm1::tb_SandFilterLengthKeyDown(TObject*, Word& Key, TShiftState) { bar_key(tb_SandFilterWidth, false, Key); }

void TForm1::a_SewageTreatmentPlantExecute(TObject*) {
    const bool on = !a_SewageTreatmentPlant->Checked();
    a_SewageTreatmentPlant->SetChecked(on);
    ts_SewageTreatment->SetTabVisible(on);
    if (on) PageControl1->SetActivePage(ts_SewageTreatment);
    // A page without its tab is not left showing: the data page takes over.
    else if (PageControl1->ActivePage() == ts_SewageTreatment) PageControl1->SetActivePage(ts_Data);
    PageControl1Change(PageControl1);
}

void TForm1::connect_treatment_handlers() {
    for (TTrackBar* bar : {tb_DrainageTrenchAmount, tb_DrainageTrenchLength})
        bar->OnChange = [this](TObject* s) { tb_DrainageTrenchLengthChange(s); };
    se_DrainageBedsAmount->OnChange = [this](TObject* s) { se_DrainageBedsAmountChange(s); };
    cb_DrainageEndBar->OnClick = [this](TObject* s) { se_DrainageBedsAmountChange(s); };
    se_DrainageMinLength->OnChange = [this](TObject* s) { se_DrainageMinLengthChange(s); };
    cb_IsEndBar->OnClick = [this](TObject* s) { cb_IsEndBarClick(s); };
    for (TEdit* e : {e_DistanceBetweenPipes, e_SandLayerHeight, e_GravelLayerHeight})
        e->OnExit = [this](TObject* s) { e_DistanceBetweenPipesExit(s); };
    for (TTrackBar* bar : {tb_SandFilterWidth, tb_SandFilterLength})
        bar->OnChange = [this](TObject* s) { tb_SandFilterLengthChange(s); };
    // A minimum typed or stepped colours the area at once.
    se_SandFilterMinArea->OnChange = [this](TObject*) {
        if (!se_SandFilterMinArea->Text().empty()) show_filter_area();
    };
    // A press on the grid's current cell selects it again: the grid itself
    // selects only another cell, so the press does it then.
    auto selected_by_press = std::make_shared<TStringAlignGrid*>(nullptr);
    for (TStringAlignGrid* grid : {sg_FirstSump, sg_LastSump}) {
        grid->OnSelectCell = [this, selected_by_press](TObject* s, int c, int r, bool& can) {
            sg_FirstSumpSelectCell(s, c, r, can);
            *selected_by_press = dynamic_cast<TStringAlignGrid*>(s);
            Application()->post([selected_by_press] { *selected_by_press = nullptr; });
        };
        grid->OnMouseDown = [this, grid, selected_by_press](TObject*, TMouseButton button, TShiftState, int x, int y) {
            const bool selected = *selected_by_press == grid;
            *selected_by_press = nullptr;
            if (button != TMouseButton::mbLeft || selected) return;
            int c = -1, r = -1;
            grid->MouseToCell(x, y, c, r);
            if (c != grid->Col() || r != grid->Row()) return;
            bool can = true;
            sg_FirstSumpSelectCell(grid, c, r, can);
        };
    }
    for (TEdit* e : {e_ElectrLength, e_VentLength}) e->OnExit = [this](TObject* s) { e_ElectrLengthExit(s); };
    for (TEdit* e : {e_ElectrLength, e_VentLength, e_DistanceBetweenPipes, e_SandLayerHeight, e_GravelLayerHeight}) {
        e->OnKeyPress = [this](TObject* s, char& k) { e_VentLengthKeyPress(s, k); };
        e->OnEnter = [e](TObject*) {
            entered_field = e;
            text_on_entry = e->Text();
        };
    }
    tb_DrainageTrenchAmount->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) {
        tb_DrainageTrenchAmountKeyDown(s, k, sh);
    };
    tb_DrainageTrenchLength->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) {
        tb_DrainageTrenchLengthKeyDown(s, k, sh);
    };
    tb_SandFilterWidth->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) {
        tb_SandFilterWidthKeyDown(s, k, sh);
    };
    tb_SandFilterLength->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) {
        tb_SandFilterLengthKeyDown(s, k, sh);
    };
    a_SewageTreatmentPlant->OnExecute = [this](TObject* s) { a_SewageTreatmentPlantExecute(s); };
    // The sketches and the real figures show the controls' values from the
    // start, not only once a control changes.
    tb_DrainageTrenchLengthChange(tb_DrainageTrenchLength);
    tb_SandFilterLengthChange(tb_SandFilterLength);
}
