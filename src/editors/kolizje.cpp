// The crossing editor: its column table, its rows filled from the crossing
// rows of the model (the clearance, its conflict mark and the links between
// twin crossings), the medium filter and status bar, the ordinate mode, the
// check-box columns, the crossing clipboard and the link commands.
#include <algorithm>
#include <cmath>
#include <memory>
#include <limits>
#include <set>

#include "editors/annotation_frame.h"
#include "forms/kolizje.h"
#include "forms/kopiuj.h"
#include "forms/rys1.h"
#include "model/annotations.h"
#include "model/crossings.h"
#include "model/messages.h"
#include "model/pairs.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/services.h"
#include "platform/sysutils.h"

namespace {

// The data lists of media and crossing descriptions.
constexpr int media = 2;
// These indices pick each text column's data list: 2 for the medium column and 3 for the
// description column.
constexpr int descriptions = 3;
// The cells a linked crossing takes from its twin.
constexpr int linked_cols[] = {kc_medium, kc_diameter, kc_height, kc_ordinate, kc_depth};
// The clipboard's medium while it holds no crossing.
constexpr const char* empty_clipboard = "null!";

using crossing_frame = annotation_frame<kolizja>;

// The chosen ordinate mode, 0 when nothing is chosen. The ordinate and depth setters multiply it
// by half the diameter in metres (diameter / 2000), so mode 0 stores the typed value unchanged.
int mode_of(const Ttkolizje& f) { return std::max(0, f.rg_PipeOrdinateMode->ItemIndex()); }

// The crossing on the current row, -1 when the row shows none.
int current_entry(Ttkolizje& f) { return frame_of<kolizja>(f).entry_of_row(f.sag->Row()); }

// FormCreate fills the clipboard with the empty_clipboard medium, so pasting is refused until a
// crossing is copied or cut.
bool clipboard_holds(const Ttkolizje& f) {
    return f.crossing_clipboard && f.crossing_clipboard->medium != empty_clipboard;
}

// A medium from the data list may carry a depth after "|": the crossing
// then keeps that depth below the terrain. True when it did.
bool set_medium(kolizja& k, std::string& text) {
    // For example, "Gas|1.5" stores medium "Gas", depth 1.5 and constant depth.
    const std::size_t bar = text.find('|');
    if (bar == std::string::npos) {
        k.medium = text;
        return false;
    }
    const std::string depth = Trim(fix_decimal_separator(text.substr(bar + 1)));
    // The caller's text is cut at the bar as well, not only the stored medium.
    text.erase(bar);
    k.medium = text;
    double v = 0;
    // A depth that is not a number keeps the medium, but the depth and its flag stay as they were.
    if (!TryStrToFloat(depth, v)) return false;
    k.depth = v;
    k.constant_depth = true;
    return true;
}

// The row of crossing `entry` written from its view.
void show_row(Ttkolizje& f, const crossing_view& v, int entry, int row, uint16_t profile) {
    // Colours, locks, fonts and the hint from the previous drawing are reset first, so a row that
    // is no longer linked or in conflict loses them.
    TStringAlignGrid& g = *f.sag;
    for (int c : linked_cols) {
        g.reset_cell_colour(c, row);
        g.reset_cell_editable(c, row);
    }
    g.reset_cell_font(kc_clearance, row);
    g.set_cell_hint(kc_clearance, row, "");
    g.reset_row_font(row);
    if (v.italic) g.row_font(row).Style |= fsItalic;
    // Only the cells the view supplies are written; the others keep their text.
    for (int c = 0; c < kc_count; ++c)
        if (v.cells[static_cast<std::size_t>(c)]) g.SetCell(c, row, *v.cells[static_cast<std::size_t>(c)]);
    if (v.linked) {
        TColor colour = linked_cell_colour;
        // A link to a twin that no longer exists is asked about while the row is drawn. Yes
        // removes the link and paints the cells white; No keeps the link in lost_link_colour.
        if (v.twin_missing) {
            std::string description;
            kolizje_uzupelnij_opis(v.stored.description, static_cast<uint16_t>(entry), profile, mode_of(f),
                                   description);
            const std::string question = format_language_text(
                msg("msg_CrossingLinkDeleteQuestion",
                    "Kolizja (%s) jest połączona z nieistniejącym węzłem.%s Usunąć to połączenie?"_cp),
                {description, "\r"});
            if (MessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES) {
                usun_polaczenie_kolizji(profile, entry);
                colour = clWhite;
            } else {
                colour = lost_link_colour;
            }
        }
        for (int c : linked_cols) {
            g.set_cell_colour(c, row, colour);
            g.set_cell_editable(c, row, false);
        }
    }
    // A crossing in conflict shows its clearance in bold red, with the view's explanation as the
    // cell hint.
    if (v.conflict) {
        TFont& font = g.cell_font(kc_clearance, row);
        font.Color = clRed;
        font.Style |= fsBold;
        g.set_cell_hint(kc_clearance, row, v.clearance_hint);
    }
}

}  // namespace

void Ttkolizje::connect_handlers() {
    // The rows of the last check of the profile, one per crossing.
    auto views = std::make_shared<std::vector<crossing_view>>();
    auto loose = [](frame_column<kolizja> c) {
        c.kind = cell_kind::loose;
        return c;
    };
    frame_column<kolizja> medium = text_column<kolizja>("Medium", 96, &kolizja::medium, media);
    // A medium typed as "medium|depth" also sets a constant depth.
    medium.set_text = set_medium;
    frame_column<kolizja> diameter{
        .title = "Średnica"_cp,
        .unit = "[mm]",
        .width = 75,
        .align = alRight,
        .kind = cell_kind::loose_pair,
        .set_text =
            [](kolizja& k, std::string& text) {
                // The value wyciag gives for "min" becomes the diameter. Only a text containing
                // '/' gets a second diameter from "max"; any other text sets it to 0.
                k.diameter = wyciag(text, "min");
                k.diameter2 = text.find('/') != std::string::npos ? wyciag(text, "max") : 0;
                return true;
            },
        .copy =
            [](const kolizja& from, kolizja& to) {
                to.diameter = from.diameter;
                to.diameter2 = from.diameter2;
            },
    };
    frame_column<kolizja> ordinate = loose(number_column<kolizja>("Rzędna"_cp, "[m n.p.m.]", 75, &kolizja::ordinate));
    ordinate.set_number = [this](kolizja& k, double v) {
        // The typed ordinate is lowered by mode times half the diameter. For example, mode 1, 400
        // mm and a typed 100.00 store 99.80. Typing an ordinate also clears constant_depth and
        // awaiting_terrain.
        k.ordinate = v - mode_of(*this) * k.diameter / 2000;
        k.constant_depth = false;
        k.awaiting_terrain = false;
    };
    frame_column<kolizja> node = node_column<kolizja>(cb_wez_1);
    // The node cell offers the node chooser's items, with its current selection.
    node.items = [this] { return chooser_items(cb_wez_1, cb_wez_1->ItemIndex()); };
    frame_column<kolizja> depth{
        .title = "Zagłębienie"_cp,
        .unit = "[m]",
        .width = 62,
        .align = alRight,
        .kind = cell_kind::loose,
        .set_number =
            [this](kolizja& k, double v) {
                // The opposite shift to the ordinate: mode 1, 400 mm and a typed 1.50 store a
                // depth of 1.70. A typed depth always becomes constant.
                k.depth = v + mode_of(*this) * k.diameter / 2000;
                k.constant_depth = true;
            },
    };
    // Builds a check-box column whose edit toggles the given flag, whatever text arrives.
    auto glyph = [](std::string_view title, bool kolizja::*flag) {
        return frame_column<kolizja>{.title = title,
                                     .unit = "[ - ]",
                                     .width = 40,
                                     .align = alCenter,
                                     .kind = cell_kind::glyph,
                                     .set_text = [flag](kolizja& k, std::string&) {
                                         k.*flag = !(k.*flag);
                                         return true;
                                     }};
    };
    frame_column<kolizja> angle = loose(number_column<kolizja>("Kąt"_cp, "[\xB0]", 58, &kolizja::angle));
    angle.copy = nullptr;
    // The clearance this crossing must keep: a number, or nothing for the
    // settings' default (a text that is no number keeps what it was).
    frame_column<kolizja> own_clearance{
        .title = "Odstęp wym."_cp,
        .unit = "[m]",
        .width = 62,
        .align = alRight,
        .kind = cell_kind::text,
        .set_text =
            [](kolizja& k, std::string& text) {
                // An empty text sets -1. A finite number of 0 or more is stored after
                // shown_number, so it is rounded the way it is displayed. A negative, infinite or
                // unreadable text changes nothing.
                const std::string typed = Trim(fix_decimal_separator(text));
                double v = 0;
                if (typed.empty()) k.own_clearance = -1;
                else if (TryStrToFloat(typed, v) && std::isfinite(v) && v >= 0)
                    k.own_clearance = StrToFloat(shown_number(v));
                return true;
            },
        .copy = [](const kolizja& from, kolizja& to) { to.own_clearance = from.own_clearance; },
    };
    std::vector<frame_column<kolizja>> columns{
        medium,
        diameter,
        ordinate,
        text_column<kolizja>("Opis", 205, &kolizja::description, descriptions),
        node,
        loose(distance_column<kolizja>(60)),
        computed_column<kolizja>("H", "[m]", 58),
        depth,
        computed_column<kolizja>("Rzędna rury"_cp, "[m n.p.m.]", 62),
        glyph("Proj.", &kolizja::projected),
        glyph("Do us.", &kolizja::to_remove),
        loose(number_column<kolizja>("Wysokość"_cp, "[mm]", 58, &kolizja::height)),
        angle,
        own_clearance,
    };
    for (frame_column<kolizja>& c : columns) c.show = nullptr;  // the rows come from the check

    frame_hooks<kolizja> hooks{
        .kind = annotation_kind::crossing,
        .list = &odcinek::crossings,
        .lp = false,
        .move = true,
        .editable_when_partial = true,
        .node_key = '/',
        .paste = true,
        .model_refresh = [this, views](uint16_t profile,
                                       bool) { refresh_crossings(profile, mode_of(*this), views.get()); },
        .row_refresh =
            [this, views](int entry, int row, uint16_t profile, bool in_list) {
                // A row refreshed after an edit checks the whole profile again.
                if (!in_list) derive_crossings(profile, mode_of(*this), views.get());
                auto& crossings = model().profiles[profile].crossings;
                kolizja& k = crossings[static_cast<std::size_t>(entry)];
                // A view from the last check is used only when one exists for the entry and the
                // crossing has a node; otherwise this crossing alone is derived.
                crossing_view v = static_cast<std::size_t>(entry) < views->size() && k.node_id != 0
                                      ? (*views)[static_cast<std::size_t>(entry)]
                                      : derive_crossing(profile, k, mode_of(*this));
                // The view's stored crossing replaces the model entry, but row_map is kept from
                // before the copy.
                const uint16_t row_map = k.row_map;
                k = v.stored;
                k.row_map = row_map;
                show_row(*this, v, entry, row, profile);
            },
        .delete_question =
            [this](int entry, uint16_t profile) {
                std::string text;
                const kolizja& k = model().profiles[profile].crossings[static_cast<std::size_t>(entry)];
                kolizje_uzupelnij_opis(k.description, static_cast<uint16_t>(entry), profile, mode_of(*this), text);
                // One without a description is named by its medium.
                if (Trim(text).empty()) text = k.medium;
                return delete_question(msg("msg_CrossingDeleteQuestion", "Czy napewno usunąć kolizję: %s\"%s\"?"_cp),
                                       text);
            },
        .extra_filter =
            [this](const kolizja& k) {
                const std::string& filter = cb_medium->Text();
                // The filter matches any part of the medium; an empty filter box shows every
                // crossing.
                return filter.empty() || k.medium.find(filter) != std::string::npos;
            },
        // Listed by chainage: the node's and the distance from it.
        .order =
            [](const kolizja& k) {
                const model_state& m = model();
                for (const wezel& w : m.profiles[m.current_profile].nodes)
                    if (w.id == k.node_id) return w.odl + k.distance;
                // A crossing whose node is not in the current profile sorts after all others.
                return std::numeric_limits<double>::infinity();
            },
        .insert_allowed = [this] { return cb_medium->Text().empty(); },
        .after_fill =
            [this](int shown, int total) {
                // For example, a filter that hides 7 of 10 crossings shows "3/10".
                sb_Status->Panels(0)->SetText(Format("%d/%d", {shown, total}));
            },
        .key_first =
            [this](Word& key, TShiftState shift) {
                const int col = sag->Col();
                // Space or Enter without modifiers toggles a check-box cell as a click would. It
                // returns true only when it took the key.
                if ((key != VK_SPACE && key != VK_RETURN) || (shift & (ssShift | ssAlt | ssCtrl)) ||
                    (col != kc_projected && col != kc_to_remove))
                    return false;
                key = 0;
                frame_of<kolizja>(*this).after_edit(col, sag->Row());
                return true;
            },
        .move_out = [this](const kolizja& k) { *crossing_clipboard = k; },
        .move_in = [this](int) { a_CrossingPasteExecute(a_CrossingPaste); },
        .show =
            [this] {
                // The medium box is refilled with each distinct medium of the profile in std::set
                // order, and the typed filter is restored after the clear.
                std::set<std::string> distinct;
                const model_state& m = model();
                if (m.current_profile < m.profiles.size())
                    for (const kolizja& k : m.profiles[m.current_profile].crossings) distinct.insert(k.medium);
                const std::string typed = cb_medium->Text();
                cb_medium->Items().BeginUpdate();
                cb_medium->Items().Clear();
                for (const std::string& name : distinct) cb_medium->Items().Add(name);
                cb_medium->Items().EndUpdate();
                cb_medium->SetText(typed);
                // The clearance and pipe-ordinate columns take the settings' colour for automatic
                // cells.
                for (int c : {static_cast<int>(kc_clearance), static_cast<int>(kc_pipe_ordinate)})
                    sag->set_col_colour(c, settings().auto_cell_color);
            },
        .close = [this] { sag->FocusCell(0, 2, true); },
    };
    frame = std::make_unique<crossing_frame>(*this, std::move(columns), std::move(hooks));

    // The insert and delete buttons are the actions'.
    add_button->OnClick = nullptr;
    delete_button->OnClick = nullptr;
    OnCreate = [this](TObject* s) { FormCreate(s); };
    sag->OnDblClick = [this](TObject* s) { sagDblClick(s); };
    sag->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { sagMouseUp(s, b, sh, x, y); };
    // A change of the medium filter runs the same handler as the node chooser.
    cb_medium->OnChange = [this](TObject* s) { cb_wez_1Change(s); };
    for (TWinControl* chooser : {static_cast<TWinControl*>(cb_wez_1), static_cast<TWinControl*>(cb_wez_2),
                                 static_cast<TWinControl*>(cb_medium)})
        filter_escape(chooser);
    rg_PipeOrdinateMode->OnClick = [this](TObject* s) { rg_PipeOrdinateModeClick(s); };
    pm_kolizje->OnPopup = [this](TObject* s) { pm_kolizjePopup(s); };
    mi_Automatic->OnClick = [this](TObject* s) { mi_AutomaticClick(s); };
    a_CrossingInsert->OnExecute = [this](TObject* s) { a_CrossingInsertExecute(s); };
    a_CrossingDelete->OnExecute = [this](TObject* s) { a_CrossingDeleteExecute(s); };
    a_CrossingCopyValue->OnExecute = [this](TObject* s) { a_CrossingCopyValueExecute(s); };
    a_CrossingPasteValue->OnExecute = [this](TObject* s) { a_CrossingPasteValueExecute(s); };
    a_CrossingCopy->OnExecute = [this](TObject* s) { a_CrossingCopyExecute(s); };
    a_CrossingCut->OnExecute = [this](TObject* s) { a_CrossingCutExecute(s); };
    a_CrossingPaste->OnExecute = [this](TObject* s) { a_CrossingPasteExecute(s); };
    a_LinkCreate->OnExecute = [this](TObject* s) { a_LinkCreateExecute(s); };
    a_LinkCreate->OnUpdate = [this](TObject* s) { a_LinkCreateUpdate(s); };
    a_LinkDelete->OnExecute = [this](TObject* s) { a_LinkDeleteExecute(s); };
}

void Ttkolizje::FormCreate(TObject*) {
    crossing_clipboard = std::make_shared<kolizja>();
    // The clipboard exists from creation on, so every clipboard_holds and paste can dereference it
    // after FormCreate.
    crossing_clipboard->medium = empty_clipboard;
}

void Ttkolizje::uzupelnij_opis(const std::string& pattern, uint16_t entry, uint16_t profile, std::string& out) {
    kolizje_uzupelnij_opis(pattern, entry, profile, mode_of(*this), out);
}

void Ttkolizje::czysty_wpis(kolizja& e) { ::czysty_wpis(e); }

void Ttkolizje::usun_polaczenie_kolizji(uint16_t profile, uint16_t entry, bool refresh) {
    ::usun_polaczenie_kolizji(profile, entry);
    // The redraw is optional, so a caller can remove the link without touching the grid.
    if (refresh) odswiez_1_kolizje(entry, sag->Row(), profile);
}

// --- the table's mouse and the filters ---------------------------------------------------

void Ttkolizje::sagDblClick(TObject*) {
    const int col = sag->Col();
    // A double click acts on a check-box or node cell as an edit of that cell.
    if (col == kc_projected || col == kc_to_remove || col == kc_node) frame->after_edit(col, sag->Row());
}

void Ttkolizje::sagMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y) {
    int col = -1, row = -1;
    sag->MouseToCell(X, Y, col, row);
    // Releasing the mouse over a check-box cell toggles it, but only on rows 2 and below.
    if ((col == kc_projected || col == kc_to_remove) && row >= 2) frame->after_edit(col, row);
}

// The mode changes the derived ordinates and depths, so every crossing of the profile is
// refreshed.
void Ttkolizje::rg_PipeOrdinateModeClick(TObject*) { odswiez_kolizje(model().current_profile); }

void Ttkolizje::pm_kolizjePopup(TObject*) {
    const model_state& m = model();
    const bool rows = !frame_of<kolizja>(*this).empty_state();
    const int entry = current_entry(*this);
    const kolizja* k = entry >= 0 ? &m.profiles[m.current_profile].crossings[static_cast<std::size_t>(entry)] : nullptr;
    const int count =
        m.current_profile < m.profiles.size() ? static_cast<int>(m.profiles[m.current_profile].crossings.size()) : 0;
    a_CrossingCut->SetEnabled(rows);
    a_CrossingCopy->SetEnabled(rows);
    // Paste needs a current row within the crossing count (counted from row 2) and a clipboard
    // that holds a crossing.
    a_CrossingPaste->SetEnabled(rows && sag->Row() - 2 < count && clipboard_holds(*this));
    a_CrossingCopyValue->SetEnabled(!sag->Cells(sag->Col(), sag->Row()).empty());
    // A crossing counts as linked while twin_profile_id is not 0.
    a_LinkDelete->SetEnabled(k && k->twin_profile_id != 0);
    a_LinkCreateUpdate(a_LinkCreate);
    // Creating a link from the menu also needs a crossing that has a node.
    mi_LinkCreate->SetEnabled(a_LinkCreate->Enabled() && k && k->node_id != 0);
    mi_Automatic->SetChecked(k && k->automatic);
}

void Ttkolizje::mi_AutomaticClick(TObject*) {
    model_state& m = model();
    const int entry = current_entry(*this);
    if (entry < 0) return;
    kolizja& k = m.profiles[m.current_profile].crossings[static_cast<std::size_t>(entry)];
    k.automatic = !k.automatic;
    odswiez_1_kolizje(static_cast<uint16_t>(entry), sag->Row(), m.current_profile);
}

// --- the actions --------------------------------------------------------------------------

void Ttkolizje::a_CrossingCopyValueExecute(TObject*) {
    // Copying a cell is skipped while it is being edited.
    if (sag->editing()) return;
    services().set_clipboard_text(sag->Cells(sag->Col(), sag->Row()));
}

void Ttkolizje::a_CrossingPasteValueExecute(TObject*) { frame_of<kolizja>(*this).paste_value(false); }

void Ttkolizje::a_CrossingCopyExecute(TObject*) {
    const int entry = current_entry(*this);
    if (entry < 0) return;
    const model_state& m = model();
    *crossing_clipboard = m.profiles[m.current_profile].crossings[static_cast<std::size_t>(entry)];
}

void Ttkolizje::a_CrossingCutExecute(TObject*) {
    const int entry = current_entry(*this);
    if (entry < 0) return;
    // The crossing is copied first, then removed without asking, then the whole profile is
    // refreshed.
    a_CrossingCopyExecute(a_CrossingCopy);
    const uint16_t profile = model().current_profile;
    usun(profile, static_cast<uint16_t>(entry), false);
    odswiez_kolizje(profile);
}

void Ttkolizje::a_CrossingPasteExecute(TObject*) {
    if (!clipboard_holds(*this)) return;
    const int row = sag->Row();
    const int entry = current_entry(*this);
    if (entry < 0) return;
    model_state& m = model();
    kolizja& k = m.profiles[m.current_profile].crossings[static_cast<std::size_t>(entry)];
    // The pasted crossing overwrites the current one but keeps its row_map.
    const uint16_t row_map = k.row_map;
    k = *crossing_clipboard;
    k.row_map = row_map;
    odswiez_kolizje(m.current_profile);
    // The focus returns to the same row, clamped when the refresh left fewer rows.
    sag->FocusCell(sag->Col(), std::min(row, sag->RowCount() - 1), true);
}

void Ttkolizje::a_LinkCreateUpdate(TObject*) { a_LinkCreate->SetEnabled(!sag->editing()); }

int Ttkolizje::current_crossing() { return current_entry(*this); }

void Ttkolizje::a_LinkCreateExecute(TObject*) {
    // The grid leaves its empty state before the copy dialog opens, and the dialog is told it was
    // opened by the crossing editor.
    frame_of<kolizja>(*this).leave_empty_state();
    if (!tcopy) return;
    object_context ctx;
    ctx.opener = object_opener::crossing_editor;
    tcopy->show_for(ctx);
}

void Ttkolizje::a_LinkDeleteExecute(TObject*) {
    const int entry = current_entry(*this);
    // The link is removed and the current row is redrawn at once.
    if (entry >= 0) usun_polaczenie_kolizji(model().current_profile, static_cast<uint16_t>(entry), true);
}
