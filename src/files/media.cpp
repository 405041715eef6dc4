// The network-type chooser's handlers.
#include "files/media.h"

#include "forms/media.h"
#include "forms/rys1.h"
#include "model/drawing_palette.h"
#include "model/flows.h"
#include "model/records.h"
#include "platform/sysutils.h"

// The list's hint carries the chosen networks in, as a network letter followed by a comma for each
// network, or "a" for all of them; the same hint carries the result back out through b_OKClick.
void TtMedia::FormShow(TObject*) {
    // The items are copied from the main chooser, so item i lines up with network_letters[i] and
    // with network_colours[i].
    clb_Media->Items().Assign(Form1->cb_NetworkType->Items());
    const std::string letters = clb_Media->Hint();
    const int n = clb_Media->Items().Count();
    // "a" checks every type; the empty text none (an element drawn for no network).
    for (int i = 0; i < n; ++i) clb_Media->SetChecked(i, letters == "a");
    if (letters == "a") return;
    // Splits the hint at commas. For "w,k," the pieces are "w" and "k", and the loop stops once
    // from reaches the end after the trailing comma.
    std::size_t from = 0;
    while (from < letters.size()) {
        std::size_t comma = letters.find(',', from);
        if (comma == std::string::npos) comma = letters.size();
        // Empty pieces, such as those in ",,", are skipped. Only the first character of a piece is
        // looked at.
        if (comma > from) {
            const int type = getflowindex(letters[from]);
            // A letter counts only if getflowindex maps it back to the same letter and its index
            // lies within the list; any other letter is ignored.
            if (type < n && letters[from] == network_letters[type]) clb_Media->SetChecked(type, true);
        }
        from = comma + 1;
    }
}

void TtMedia::b_OKClick(TObject*) {
    std::string letters;
    const int n = clb_Media->Items().Count();
    // An empty list never yields "a". It gives the empty text instead.
    bool all = n > 0;
    for (int i = 0; i < n; ++i) {
        if (!clb_Media->Checked(i)) {
            all = false;
            continue;
        }
        // The size minus one leaves out the array's terminating zero. Checked items past the last
        // letter add nothing. If items 0 and 2 are checked out of three, the result is
        // network_letters[0] + "," + network_letters[2] + ",".
        if (i < static_cast<int>(sizeof network_letters) - 1) letters += std::string(1, network_letters[i]) + ",";
    }
    // choose_networks reads the result back from this hint once ShowModal returns mrOk.
    clb_Media->SetHint(all ? std::string("a") : letters);
    SetModalResult(mrOk);
}

void TtMedia::cb_CheckAllClick(TObject*) {
    for (int i = 0; i < clb_Media->Items().Count(); ++i) clb_Media->SetChecked(i, cb_CheckAll->Checked());
}

void TtMedia::clb_MediaDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* c = clb_Media->Canvas();
    // The owner-draw call can come without a canvas or with a stale index, so both are checked
    // before anything is drawn.
    if (!c || Index < 0 || Index >= clb_Media->Items().Count()) return;
    c->Brush.Style = TBrushStyle::bsSolid;
    c->Brush.Color = (State & odSelected) ? TColor(0x800000) : clWhite;  // navy: red 0, green 0, blue 128
    c->FillRect(Rect);
    const std::size_t type = static_cast<std::size_t>(Index);
    if (type < network_colours.size()) {
        // network_colours holds palette numbers counted from 1, so one is taken off to index
        // drawing_palette_fixed.
        c->Brush.Color = drawing_palette_fixed[static_cast<std::size_t>(network_colours[type] - 1)];
        c->FillRect(TRect{Rect.Left + 5, Rect.Top + 3, Rect.Left + 15, Rect.Bottom - 3});
    }
    // The label is drawn on white whether the row is selected or not.
    c->Brush.Color = clWhite;
    c->Font.Color = clBlack;
    c->TextOut(Rect.Left + 18, Rect.Top - 1, clb_Media->Items()[Index]);
}

// This must run before the form is first shown. Until then FormShow does not fill the list and the
// items are not owner-drawn.
void TtMedia::connect_handlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    b_OK->OnClick = [this](TObject* s) { b_OKClick(s); };
    cb_CheckAll->OnClick = [this](TObject* s) { cb_CheckAllClick(s); };
    clb_Media->OnDrawItem = [this](TWinControl* c, int i, TRect r, TOwnerDrawState st) {
        clb_MediaDrawItem(c, i, r, st);
    };
}

std::optional<std::string> choose_networks(const std::string& letters) {
    tMedia->clb_Media->SetHint(letters);
    // A cancelled dialog returns nothing, and the caller keeps its own letters.
    if (tMedia->ShowModal() != mrOk) return std::nullopt;
    return tMedia->clb_Media->Hint();
}
