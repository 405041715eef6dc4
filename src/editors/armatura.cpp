// The fittings chooser's handlers: the chosen list filled from the object
// editor's working sump or from the current node, fittings added from the
// catalogue and removed, and the result written back on OK.
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "forms/armatura.h"
#include "forms/ed_obiekt.h"
#include "model/pairs.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/named_bytes.h"
#include "platform/services.h"
#include "platform/sysutils.h"
#include "widgets/aligrid.h"

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> catalogue = {{
    {"r", "rura"},
    {"wod", "wodomierz"},
    {"zas", "zasuwa"},
    {"z", "zawór"_cp},
    {"zz", "zawór zwrotny"_cp},
}};

// A sump's fittings count has 8 bits.
constexpr int most_fittings = 255;

std::string code_of(const std::string& line) { return line.substr(0, line.find('=')); }

void draw_line(TListBox& list, int index, const TRect& rect, TOwnerDrawState state, bool bold) {
    TCanvas* canvas = list.Canvas();
    if (!canvas || index < 0 || index >= list.Items().Count()) return;
    const bool selected = state & odSelected;
    canvas->Brush.Style = TBrushStyle::bsSolid;
    canvas->Brush.Color = selected ? TColor(0x800000) : clWhite;
    canvas->FillRect(rect);
    canvas->Font.Color = selected ? clWhite : clBlack;
    canvas->Font.Style = bold ? TFontStyles{fsBold} : 0u;
    const std::string& line = list.Items()[index];
    canvas->TextOut(rect.Left + 3, rect.Top + 1, line.substr(line.find('=') + 1));
}

}  // namespace

void Ttarmatura::find_value(const std::string& code, std::string& name) const {
    const TStringList& lines = lb_catalog->Items();
    for (int i = 0; i < lines.Count(); ++i)
        if (code_of(lines[i]) == code) {
            name = lines[i].substr(lines[i].find('=') + 1);
            return;
        }
    name = "brak";
}

std::string Ttarmatura::chosen_text() const {
    std::string out;
    const TStringList& lines = lb_choosen->Items();
    for (int i = 0; i < lines.Count(); ++i) out += code_of(lines[i]) + ";";
    return out;
}

void Ttarmatura::FormCreate(TObject*) {
    lb_catalog->Items().Clear();
    for (const auto& [code, name] : catalogue) lb_catalog->Items().Add(std::string(code) + "=" + std::string(name));
}

void Ttarmatura::FormShow(TObject*) {
    lb_choosen->Items().Clear();
    const std::string kind = tObjectProp ? LowerCase(tObjectProp->kind()) : std::string();
    std::string text;
    if (kind == "sump") {
        text = model().project.sump_copy.fittings;
    } else if (kind == "grupa" && tObjectProp) {
        // The group's cell as the object editor holds it (the node takes
        // it at the editor's OK); "auto" is the empty value.
        const TStringAlignGrid& g = *tObjectProp->sag_ObjectProps;
        text = g.Cells(1, g.Row());
        if (AnsiLowerCase(text) == "auto") text.clear();
    }
    // Each code ends at its ";"; the last one's ";" adds no line.
    std::vector<std::string> codes = split_items(text, ';');
    if (!codes.empty() && codes.back().empty()) codes.pop_back();
    for (const std::string& code : codes) {
        if (lb_choosen->Items().Count() >= most_fittings) break;
        std::string name;
        find_value(code, name);
        lb_choosen->Items().Add(code + "=" + name);
    }
    lb_choosen->SetItemIndex(-1);
    if (lb_catalog->Items().Count() > 0 && lb_catalog->ItemIndex() < 0) lb_catalog->SetItemIndex(0);
}

void Ttarmatura::lb_catalogDblClick(TObject*) {
    const int line = lb_catalog->ItemIndex();
    if (line < 0 || line >= lb_catalog->Items().Count()) return;
    TStringList& chosen = lb_choosen->Items();
    if (chosen.Count() >= most_fittings) {
        services().beep();
        return;
    }
    const int before = lb_choosen->ItemIndex();
    if (before >= 0 && before < chosen.Count()) {
        chosen.Insert(before, lb_catalog->Items()[line]);
        // The selection stays on the line it was on, so that further
        // fittings go in after this one.
        lb_choosen->SetItemIndex(before + 1);
    } else {
        chosen.Add(lb_catalog->Items()[line]);
    }
    lb_choosen->Invalidate();
}

void Ttarmatura::lb_catalogKeyDown(TObject* sender, Word& key, TShiftState) {
    if (key != VK_RETURN) return;
    lb_catalogDblClick(sender);
    key = 0;
}

void Ttarmatura::lb_choosenKeyDown(TObject*, Word& key, TShiftState) {
    if (key != VK_DELETE) return;
    key = 0;
    TStringList& chosen = lb_choosen->Items();
    const int line = lb_choosen->ItemIndex();
    if (line < 0 || line >= chosen.Count()) return;
    chosen.Delete(line);
    lb_choosen->SetItemIndex(std::min(line, chosen.Count() - 1));
    lb_choosen->Invalidate();
}

void Ttarmatura::lb_catalogDrawItem(TWinControl*, int index, TRect rect, TOwnerDrawState state) {
    draw_line(*lb_catalog, index, rect, state, false);
}

void Ttarmatura::lb_choosenDrawItem(TWinControl*, int index, TRect rect, TOwnerDrawState state) {
    draw_line(*lb_choosen, index, rect, state, true);
}

void Ttarmatura::b_OKClick(TObject*) {
    const std::string result = chosen_text();
    const std::string kind = tObjectProp ? LowerCase(tObjectProp->kind()) : std::string();
    TStringAlignGrid* g = tObjectProp ? tObjectProp->sag_ObjectProps : nullptr;
    if (kind == "sump") {
        mat_studzienka& sump = model().project.sump_copy;
        sump.fittings = result;
        sump.fittings_count = static_cast<uint8_t>(lb_choosen->Items().Count());
        if (g) g->SetCell(1, g->Row(), IntToStr(sump.fittings_count));
    } else if (kind == "grupa") {
        // The group's cell: the object editor's OK stores it in the node
        // with its other values, its Cancel leaves the node as it was.
        if (g) g->SetCell(1, g->Row(), result);
    }
    SetModalResult(mrOk);
}

void Ttarmatura::connect_handlers() {
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    b_OK->OnClick = [this](TObject* s) { b_OKClick(s); };
    lb_catalog->OnDblClick = [this](TObject* s) { lb_catalogDblClick(s); };
    lb_catalog->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { lb_catalogKeyDown(s, k, sh); };
    lb_catalog->OnDrawItem = [this](TWinControl* c, int i, TRect r, TOwnerDrawState st) {
        lb_catalogDrawItem(c, i, r, st);
    };
    lb_choosen->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { lb_choosenKeyDown(s, k, sh); };
    lb_choosen->OnDrawItem = [this](TWinControl* c, int i, TRect r, TOwnerDrawState st) {
        lb_choosenDrawItem(c, i, r, st);
    };
    // The object editor's "..." of a sump's or group's fittings opens the chooser.
    if (tObjectProp)
        tObjectProp->parameter_buttons["butt_fittings"] = [] {
            if (tarmatura) tarmatura->ShowModal();
        };
}
