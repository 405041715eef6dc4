#include "interchange/dxf_import.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "forms/dxf_import.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "interchange/auto_crossings.h"
#include "interchange/network_assembly.h"
#include "model/columns.h"
#include "model/plan_arcs.h"
#include "model/project_edit.h"
#include "model/settings_state.h"
#include "files/utils.h"
#include "platform/bulk_memory.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/named_bytes.h"
#include "platform/paths.h"

#include "model/messages.h"
#include "model/names.h"
#include "model/profile_set.h"
#include "model/profiles.h"
#include "model/project.h"
#include "model/recalculation.h"
#include "model/state.h"
#include "model/utils.h"
#include "model/flows.h"
#include "platform/forms.h"
#include "platform/sysutils.h"

namespace {

void refuse_profiles(std::size_t total, std::size_t limit) {
    MessageBox(format_language_text(msg("msg_DxfImportProfileLimit",
                                        "Import utworzyłby %d profili, a projekt może mieć najwyżej %d."_cp),
                                    {static_cast<int64_t>(total), static_cast<int64_t>(limit)}),
               MB_OK | MB_ICONWARNING);
}

}  // namespace

bool room_for_chain_profiles(const dxf_chains& chains, std::size_t first_target) {
    const std::size_t total = first_target + chains.non_empty();
    if (total <= profile_limit) return true;
    refuse_profiles(total, profile_limit);
    return false;
}

bool room_for_temporary_profiles(const dxf_chains& chains) {
    const auto& ps = model().profiles;
    std::size_t highest = 0;
    for (const odcinek& p : ps) highest = std::max<std::size_t>(highest, p.idp);
    constexpr std::size_t last_id = 65535;
    const std::size_t ids_left = last_id - std::min(highest, last_id);
    const std::size_t wanted = chains.non_empty();
    if (wanted <= ids_left) return true;
    refuse_profiles(ps.size() + wanted, ps.size() + ids_left);
    return false;
}

std::size_t chain_profiles_bytes(const dxf_chains& chains) {
    std::size_t points = 0;
    for (std::size_t c = 0; c < chains.size(); ++c) points += chains.point_count(c);
    return points * (sizeof(wezel) + std::tuple_size_v<decltype(odcinek::terrain_lines)> * sizeof(teren));
}

chain_arcs arcs_of(const dxf_chains& chains) {
    chain_arcs out;
    for (std::size_t c = 0; c < chains.size(); ++c) {
        const dxf_import_point* before = nullptr;
        chains.each_point(c, [&](const dxf_import_point& point) {
            if (before && before->bulge != 0) {
                const double chord = std::hypot(point.x - before->x, point.y - before->y);
                if (chord > 0) {
                    ++out.count;
                    out.longer += arc_length(chord, before->bulge) - chord;
                }
            }
            before = &point;
        });
    }
    return out;
}

void profiles_from_chains(const dxf_chains& chains, std::size_t first_target, std::optional<column_kind> z,
                          bool crossing, bool arcs) {
    model_state& m = model();
    std::size_t t = first_target;
    for (std::size_t c = 0; c < chains.size(); ++c) {
        const std::size_t points = chains.point_count(c);
        if (points == 0) continue;
        const auto index = static_cast<uint16_t>(t);
        if (t > 0) {
            prof_kreator(index, new_profile_prefix() + std::to_string(t + 1), true, false);
            // A route starts with the network type, entered values and pipe
            // level of the project's first profile, not of the profile shown:
            // the import does the same whichever tab is shown.
            new_profile_defaults(index, 0);
        } else {
            new_profile_defaults(index);
        }
        odcinek& p = m.profiles[index];
        if (crossing) p.networktype = 'x';
        p.nodes.clear();
        p.nodes.reserve(points);
        chains.each_point(c, [&](const dxf_import_point& point) {
            wezel w;
            w.id = static_cast<uint16_t>(p.nodes.size() + 1);
            czysty_wezel(w);
            w.wsplx = point.x;
            w.wsply = point.y;
            // Without the drawing's heights as levels the route has no level
            // given: what the recalculation forms from the automatic slope is
            // the program's own until the user or a file gives one.
            w.dno_filled = !(z && *z == column_kind::dno);
            if (arcs) w.bulge = static_cast<float>(point.bulge);
            if (z) {
                const value_pair both(point.z);
                switch (*z) {
                    case column_kind::ter: w.ter = both; break;
                    case column_kind::terp: w.terp = both; break;
                    case column_kind::dno: w.dno = both; break;
                    case column_kind::lin: w.lin = both; break;
                    case column_kind::lin2: w.lin2 = both; break;
                    default: break;
                }
            }
            p.nodes.push_back(std::move(w));
        });
        p.nodes.back().bulge = 0;
        // Every point of the drawing is a place, the origin too (where an
        // empty coordinate cell, 0, is none): each segment takes its
        // length from the drawing here, not from the coordinates later.
        for (std::size_t i = 0; i + 1 < p.nodes.size(); ++i) {
            wezel& w = p.nodes[i];
            const wezel& next = p.nodes[i + 1];
            w.dlug = arc_length(std::hypot(next.wsplx - w.wsplx, next.wsply - w.wsply), w.bulge);
        }
        for (std::size_t i = 0; i < points; ++i) autouzupelnianie(index, static_cast<int>(i), all_columns, i == 0);
        ++t;
    }
}

// --- the dialog ----------------------------------------------------------------------

namespace {

std::string key_of_item(const std::string& item) { return item.substr(0, item.find('=')); }

// The diameter box: empty for the automatic diameter (0), else a number
// above 0; false for anything else.
bool crossing_diameter(const TtDXFImport& d, double& out) {
    out = 0;
    const std::string text = Trim(d.e_Diameter->Text());
    if (text.empty()) return true;
    return TryStrToFloat(fix_decimal_separator(text), out) && std::isfinite(out) && out > 0;
}

// The distance within which a text names a crossing: empty for none (0),
// else a number of 0 or more; false for anything else.
bool text_distance(const TtDXFImport& d, double& out) {
    out = 0;
    const std::string text = Trim(d.e_TextDistance->Text());
    if (text.empty()) return true;
    return TryStrToFloat(fix_decimal_separator(text), out) && std::isfinite(out) && out >= 0;
}

}  // namespace

void TtDXFImport::FormCreate(TObject*) {
    gb_ImportCrossingsAs->SetBounds(gb_ImportAs->Left(), gb_ImportAs->Top(), gb_ImportAs->Width(),
                                    gb_ImportAs->Height());
}

void TtDXFImport::FormShow(TObject*) {
    cb_Medium->Items().BeginUpdate();
    cb_Medium->Items().Clear();
    for (const std::string& item : split_items(settings().data_lists[2])) cb_Medium->Items().Add(item);
    cb_Medium->Items().EndUpdate();
    // The crossings of each layer are described afresh: no medium, depth 0
    // and the automatic diameter, so that what was typed for the last layer
    // is neither taken again unseen nor typed onto.
    cb_Medium->SetText("");
    e_Depth->SetText("0");
    e_Diameter->SetText("");

    // The type chosen at the last import stays; the last one at first.
    const int chosen = cb_NetworkType->ItemIndex();
    cb_NetworkType->Items().Assign(Form1->cb_NetworkType->Items());
    const int count = cb_NetworkType->Items().Count();
    cb_NetworkType->SetItemIndex(chosen >= 0 && chosen < count ? chosen : count - 1);

    const model_state& m = model();
    cb_Z->Items().BeginUpdate();
    cb_Z->Items().Clear();
    cb_Z->Items().Add("0=" + lang_text("tDXFImport", "cb_ZDontImport", "Nie importuj wspł. Z"_cp));
    const std::string& height_unit = m.column_units[static_cast<std::size_t>(index_of(column_kind::ter))];
    for (int k = 0; k < column_kind_count; ++k)
        if (m.column_units[static_cast<std::size_t>(k)] == height_unit)
            cb_Z->Items().Add(std::string(column_of(kind_from_index(k)).key) + "=" +
                              m.column_titles[static_cast<std::size_t>(k)]);
    cb_Z->Items().EndUpdate();
    cb_Z->SetItemIndex(0);
}

void TtDXFImport::lb_LayersDblClick(TObject* Sender) {
    if (lb_Layers->ItemIndex() >= 0) b_OKClick(Sender);
}

void TtDXFImport::cb_ZDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* c = cb_Z->Canvas();
    if (!c || Index < 0 || Index >= cb_Z->Items().Count()) return;
    const std::string& item = cb_Z->Items()[Index];
    const std::size_t eq = item.find('=');
    c->Brush.Style = TBrushStyle::bsSolid;
    const bool selected = (State & odSelected) != 0;
    c->Brush.Color = selected ? clHighlight : clWindow;
    c->Font.Color = selected ? clHighlightText : clWindowText;
    c->FillRect(Rect);
    c->TextOut(Rect.Left + 1, Rect.Top + 1, eq == std::string::npos ? item : item.substr(eq + 1));
}

void TtDXFImport::b_OKClick(TObject*) {
    if (mode == import_mode::crossing) {
        imported_crossing_values values;
        // A value refused says what the field takes.
        if (!imported_crossing_values_from(cb_Medium->Text(), e_Depth->Text(), values)) {
            MessageBox(
                format_language_text(msg("msg_ImportDepthRefused",
                                         "Zagłębienie: \"%s\" nie jest liczbą; wpisz zagłębienie kolizji w m."_cp),
                                     {e_Depth->Text()}),
                MB_OK | MB_ICONWARNING);
            e_Depth->SetFocus();
            return;
        }
        if (!crossing_diameter(*this, values.diameter)) {
            MessageBox(
                format_language_text(
                    msg("msg_ImportDiameterRefused",
                        "Średnica: \"%s\" nie jest liczbą większą od 0; wpisz średnicę w mm albo zostaw pole puste (średnica automatyczna)."_cp),
                    {e_Diameter->Text()}),
                MB_OK | MB_ICONWARNING);
            e_Diameter->SetFocus();
            return;
        }
        if (!text_distance(*this, values.text_distance)) {
            MessageBox(
                format_language_text(
                    msg("msg_ImportTextDistanceRefused",
                        "Odległość opisu: \"%s\" nie jest liczbą 0 lub większą; wpisz odległość w m albo zostaw pole puste (bez opisów)."_cp),
                    {e_TextDistance->Text()}),
                MB_OK | MB_ICONWARNING);
            e_TextDistance->SetFocus();
            return;
        }
    }
    SetModalResult(mrOk);
}

void TtDXFImport::connect_handlers() {
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    lb_Layers->OnDblClick = [this](TObject* s) { lb_LayersDblClick(s); };
    cb_Z->OnDrawItem = [this](TWinControl* c, int i, TRect r, TOwnerDrawState st) { cb_ZDrawItem(c, i, r, st); };
    b_OK->OnClick = [this](TObject* s) { b_OKClick(s); };
    e_Depth->OnKeyPress = [](TObject* s, char& key) { decimal_key_filter(s, key); };
    e_Diameter->OnKeyPress = [](TObject* s, char& key) { decimal_key_filter(s, key); };
    e_TextDistance->OnKeyPress = [](TObject* s, char& key) { decimal_key_filter(s, key); };
}

// --- the command ---------------------------------------------------------------------

namespace {

// The automatic node names are off while the import makes its profiles.
class node_names_off {
public:
    node_names_off() : box_(topcje ? topcje->cb_Node : nullptr) {
        if (!box_) return;
        saved_ = box_->Checked();
        box_->SetChecked(false);
    }
    ~node_names_off() {
        if (box_) box_->SetChecked(saved_);
    }
    node_names_off(const node_names_off&) = delete;
    node_names_off& operator=(const node_names_off&) = delete;

private:
    TCheckBox* box_;
    bool saved_ = false;
};

// The folder the open dialog starts in: the remembered one, unless it is
// still the program's own (read-only here), then the documents folder.
std::string start_folder() {
    const std::string& remembered = settings().dxf_import_dir;
    if (remembered.empty() ||
        ExcludeTrailingPathDelimiter(remembered) == ExcludeTrailingPathDelimiter(folders().program_folder))
        return folders().documents_folder;
    return remembered;
}

// The profiles a crossing or boundary import made for the moment go however
// the import ends; the tabs are rebuilt showing a profile the import
// changed: the one shown before when it got entries, else the first that
// got some (the one shown before when none did).
class temporary_profiles {
public:
    temporary_profiles() {
        const model_state& m = model();
        if (m.current_profile < m.profiles.size()) shown_id_ = m.profiles[m.current_profile].idp;
        for (const odcinek& p : m.profiles) entries_before_.emplace_back(p.idp, entries(p));
    }
    temporary_profiles(const temporary_profiles&) = delete;
    temporary_profiles& operator=(const temporary_profiles&) = delete;
    ~temporary_profiles() {
        auto& ps = model().profiles;
        for (std::size_t i = ps.size(); i-- > 0;)
            if (ps[i].crossing_source == 0) profile_delete(static_cast<uint16_t>(i), true, false);
        const auto changed = [this](const odcinek& p) {
            const auto now = std::make_pair(p.idp, entries(p));
            return std::find(entries_before_.begin(), entries_before_.end(), now) == entries_before_.end();
        };
        int shown = 0;
        int first_changed = -1;
        for (std::size_t i = 0; i < ps.size(); ++i) {
            if (ps[i].idp == shown_id_) shown = static_cast<int>(i);
            if (first_changed < 0 && changed(ps[i])) first_changed = static_cast<int>(i);
        }
        if (first_changed >= 0 && !changed(ps[static_cast<std::size_t>(shown)])) shown = first_changed;
        view().tabs_odswiez(shown);
    }

private:
    static std::size_t entries(const odcinek& p) { return p.crossings.size() + p.boundaries.size(); }
    int shown_id_ = -1;                                             // the profile shown before the import
    std::vector<std::pair<uint16_t, std::size_t>> entries_before_;  // (id, entries) of each profile
};

// What the routes' arcs became: their number, how they count (saying the
// default) and the length that makes; "" without arcs.
std::string arcs_note(const chain_arcs& arcs, bool along) {
    if (arcs.count == 0) return {};
    const std::string metres = fixed_text(2, arcs.longer);
    return along ? format_language_text(
                       msg("msg_DxfImportArcsAlong",
                           "Łuki polilinii (%d) policzono wzdłuż łuku, jak domyślnie: trasy są o %s m "_cp
                           "dłuższe niż po cięciwach."_cp),
                       {static_cast<int64_t>(arcs.count), metres})
                 : format_language_text(msg("msg_DxfImportArcsChords",
                                            "Łuki polilinii (%d) policzono jako cięciwy między węzłami (domyślnie "_cp
                                            "wzdłuż łuku): trasy są o %s m krótsze niż wzdłuż łuków."_cp),
                                        {static_cast<int64_t>(arcs.count), metres});
}

// The names at which the ends of two or more of the routes an import made
// (by their ids) meet, in profile order: the import joins no route there,
// each staying as drawn; the user joins the ones that continue one another.
std::string meeting_ends(const std::vector<uint16_t>& made) {
    const auto& ps = model().profiles;
    std::vector<std::string> order;
    std::unordered_map<std::string, int> ends;
    for (const odcinek& p : ps) {
        if (p.nodes.size() < 2 || std::find(made.begin(), made.end(), p.idp) == made.end()) continue;
        for (const wezel* w : {&p.nodes.front(), &p.nodes.back()}) {
            if (w->wez.empty()) continue;
            if (ends[w->wez]++ == 0) order.push_back(w->wez);
        }
    }
    std::string out;
    for (const std::string& name : order)
        if (ends[name] > 1) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// Whether a profile that was there before the import has the nodes of the
// profile at `made`, point for point in the same order.
bool route_held(std::size_t made) {
    const auto& ps = model().profiles;
    const auto& route = ps[made].nodes;
    for (const odcinek& p : ps) {
        if (p.crossing_source == 0 || p.nodes.size() != route.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < route.size() && same; ++k)
            same = p.nodes[k].wsplx == route[k].wsplx && p.nodes[k].wsply == route[k].wsply;
        if (same) return true;
    }
    return false;
}

std::optional<column_kind> z_column(const TComboBox& box) {
    if (box.ItemIndex() < 0) return std::nullopt;
    const std::string key = key_of_item(box.Items()[box.ItemIndex()]);
    column_kind k{};
    if (key == "0" || !column_kind_by_key(key, k)) return std::nullopt;
    return k;
}

}  // namespace

void TForm1::mi_ImportFromDxfFileClick(TObject* Sender) {
    using mode_t = TtDXFImport::import_mode;
    TtDXFImport& d = *tDXFImport;
    mode_t mode = mode_t::route;
    if (const auto* item = dynamic_cast<const TMenuItem*>(Sender)) {
        if (item->Name() == "mi_ImportCrossingsFromDxfFile") mode = mode_t::crossing;
        else if (item->Name() == "mi_ImportBoundariesFromDxfFile") mode = mode_t::boundary;
    }
    d.mode = mode;
    d.lb_Layers->Clear();

    const auto open = std::make_unique<TOpenDialog>(nullptr);
    open->DefaultExt = "dxf";
    open->Filter = lang_text("dialogs", "d_DxfFilter", "plik DXF (.dxf)|*.dxf");
    open->InitialDir = start_folder();
    if (!open->Execute()) return;
    const std::string file = open->FileName;

    model_state& m = model();
    std::unique_ptr<dxf_import_drawing> read;
    try {
        read = dxf_import_drawing::from_file(file);
    } catch (const Exception& e) {
        MessageBox(e.Message(), MB_OK | MB_ICONERROR);
        return;
    }
    const dxf_import_drawing& drawing = *read;
    if (drawing.problem()) {
        MessageBox(dxf_import_message(drawing.problem(), file), MB_OK);
        return;
    }
    settings().dxf_import_dir = ExcludeTrailingPathDelimiter(ExtractFileDir(file));

    d.cb_Precision->SetItemIndex(0);
    // Arcs count along the arc unless the user chooses their chords.
    d.cb_Arcs->SetItemIndex(0);
    d.gb_ImportAs->SetVisible(mode == mode_t::route);
    d.gb_ImportCrossingsAs->SetVisible(mode == mode_t::crossing);
    d.cb_ForceNodeNamesForExistingProfiles->SetChecked(false);
    d.cb_ForceNodeNamesForExistingProfiles->SetVisible(
        mode == mode_t::route && (m.profiles.size() > 1 || (!m.profiles.empty() && !m.profiles[0].nodes.empty())));
    d.lb_Layers->Items().BeginUpdate();
    for (const std::string& layer : drawing.layers()) d.lb_Layers->Items().Add(layer);
    d.lb_Layers->Items().EndUpdate();
    d.lb_Layers->SetItemIndex(0);
    if (d.ShowModal() != mrOk || d.lb_Layers->ItemIndex() < 0) return;

    const int precision = d.cb_Precision->ItemIndex() - 1;
    const int type = d.cb_NetworkType->ItemIndex();
    // The list's order is that of the letters; past the sixth, "i".
    const char letter = type >= 0 && type < 6 ? network_letters[type] : 'i';
    // The points where routes meet are named by the network type as the
    // list shows it, its first letter ("kanalizacja": k1, k2; "sewer": s1),
    // not by the letter the program keeps for the type (a sewer's "d").
    const std::string shown_type = d.cb_NetworkType->Text();
    const char initial = shown_type.empty() ? '\0' : shown_type[0];
    const std::string junction_prefix = (initial >= 'A' && initial <= 'Z') || (initial >= 'a' && initial <= 'z')
                                            ? LowerCase(std::string(1, initial))
                                            : std::string();
    const std::string layer = d.lb_Layers->Items()[d.lb_Layers->ItemIndex()];
    // z is read, and held to its column's range, only where it goes.
    const std::optional<column_kind> z = mode == mode_t::route ? z_column(*d.cb_Z) : std::nullopt;
    dxf_chains chains;
    std::size_t arc_entities = 0;
    std::size_t block_references = 0;
    std::vector<dxf_import_text> texts;
    if (const dxf_import_problem bad = drawing.chains(layer, precision, chains, z ? &*z : nullptr, &arc_entities,
                                                      &block_references, mode == mode_t::crossing ? &texts : nullptr)) {
        MessageBox(dxf_import_message(bad, file), MB_OK | MB_ICONWARNING);
        return;
    }
    join_chains(chains);
    // The ARC entities are no lines of a route: the note says they stayed out.
    // Nor are the lines of blocks: the note says how many references stayed
    // out.
    std::string left_out =
        arc_entities == 0
            ? std::string()
            : format_language_text(msg("msg_DxfImportArcEntities",
                                       "Łuków (ARC) na warstwie \"%s\", których import nie bierze: %d."_cp),
                                   {layer, static_cast<int64_t>(arc_entities)});
    if (block_references > 0)
        left_out += (left_out.empty() ? "" : "\r\n") +
                    format_language_text(msg("msg_DxfImportBlockReferences",
                                             "Wstawień bloków (INSERT) na warstwie \"%s\", których import nie "_cp
                                             "czyta: %d."_cp),
                                         {layer, static_cast<int64_t>(block_references)});
    if (chains.non_empty() == 0) {
        std::string note =
            format_language_text(msg("msg_DxfImportEmptyLayer", "Warstwa \"%s\" nie zawiera linii."), {layer});
        if (!left_out.empty()) note += "\r\n" + left_out;
        view().show_hint(note);
        return;
    }

    // Only once the dialogs are answered: while they show, the settings (and
    // with them the project) stand as they were.
    const node_names_off names_off;
    project_edit edit;
    if (mode == mode_t::route) {
        const bool reuse = m.profiles.size() == 1 && profiles_empty(0, 0);
        const std::size_t first = reuse ? 0 : m.profiles.size();
        if (!room_for_chain_profiles(chains, first)) return;
        const bool name_existing = d.cb_ForceNodeNamesForExistingProfiles->Checked();
        const bool along_arcs = d.cb_Arcs->ItemIndex() != 1;
        // The routes land whole or not at all (an automatic value the
        // settings cannot give stops the import), as one undo step.
        profile_set_watch watch(reuse ? std::vector<uint16_t>{0} : std::vector<uint16_t>{}, name_existing);
        std::vector<uint16_t> made;  // the ids of the routes' profiles
        std::size_t repeated = 0;    // routes the project held already
        try {
            // The routes' nodes and prepared lines are made all at once.
            const bulk_scope bulk(chain_profiles_bytes(chains));
            for (odcinek& p : m.profiles) p.crossing_source = reuse ? 0 : 1;
            profiles_from_chains(chains, first, z, false, along_arcs);
            // A route the project holds already, point for point as drawn
            // (the same drawing imported again), is not added a second time.
            for (std::size_t i = m.profiles.size(); i-- > first;)
                if (m.profiles[i].crossing_source == 0 && route_held(i) &&
                    profile_delete(static_cast<uint16_t>(i), true, false))
                    ++repeated;
            for (const odcinek& p : m.profiles)
                if (p.crossing_source == 0) made.push_back(p.idp);
            network_assembly(letter, name_existing, junction_prefix);
            // The sums follow the names the routes were given.
            przelicz_przeplywy();
        } catch (...) {
            watch.put_back();
            edit.put_back();
            throw;
        }
        // The assembly makes no profile beyond the chains' own, which kept to
        // the limit; the project is held to it whatever the assembly did.
        if (m.profiles.size() > profile_limit) {
            const std::size_t made = m.profiles.size();
            watch.put_back();
            edit.put_back();
            refuse_profiles(made, profile_limit);
            return;
        }
        edit.changed();
        std::string note = arcs_note(arcs_of(chains), along_arcs);
        if (const std::string met = meeting_ends(made); !met.empty())
            note += (note.empty() ? "" : "\r\n") +
                    format_language_text(msg("msg_DxfImportRouteEndsMeet",
                                             "Końce tras z rysunku spotykają się w węzłach: %s. Każda trasa "_cp
                                             "została osobnym profilem, tak jak ją narysowano; trasy, które się "_cp
                                             "przedłużają, połączy polecenie \"%s\"."_cp),
                                         {met, Form1->a_ProfileJoin->Caption()});
        if (repeated > 0)
            note += (note.empty() ? "" : "\r\n") +
                    format_language_text(msg("msg_DxfImportRoutesHeld",
                                             "Tras, które projekt już ma (te same punkty w tej samej "_cp
                                             "kolejności), nie dodano drugi raz: %d."_cp),
                                         {static_cast<int64_t>(repeated)});
        if (!left_out.empty()) note += (note.empty() ? "" : "\r\n") + left_out;
        if (!note.empty()) view().show_hint(note);
        return;
    }
    if (!room_for_temporary_profiles(chains)) return;
    imported_crossing_values values;
    if (mode == mode_t::crossing && (!imported_crossing_values_from(d.cb_Medium->Text(), d.e_Depth->Text(), values) ||
                                     !crossing_diameter(d, values.diameter) || !text_distance(d, values.text_distance)))
        return;
    values.projected = d.cb_CrossingKind->ItemIndex() == 1;
    values.texts = std::move(texts);
    // Distances kept as precisely as the coordinates: unrounded without
    // rounding, else to hundredths or the chosen decimals where more.
    values.decimals = precision < 0 ? -1 : std::max(2, precision);
    // The layer's profiles are made for the moment: only the entries found
    // change the project, and an import that fails or finds none leaves it
    // as modified as it was.
    int added = 0;
    try {
        for (odcinek& p : m.profiles) p.crossing_source = 1;
        const temporary_profiles temporary;
        profiles_from_chains(chains, m.profiles.size(), std::nullopt, mode == mode_t::crossing);
        added = mode == mode_t::crossing ? auto_dodaj_kolizje(&values) : auto_dodaj_granice();
    } catch (...) {
        edit.put_back();
        throw;
    }
    if (added == 0) edit.put_back();
    // What the texts gave, and what was left out.
    std::string note;
    if (mode == mode_t::crossing && values.text_distance > 0)
        note = format_language_text(msg("msg_DxfImportCrossingTexts",
                                        "Opisy kolizji z tekstów warstwy leżących do %s m od ich linii: %d."_cp),
                                    {FloatToStr(values.text_distance), static_cast<int64_t>(values.described)});
    if (!left_out.empty()) note += (note.empty() ? "" : "\r\n") + left_out;
    if (!note.empty()) view().show_hint(Form1->StatusBar1->Panels(0)->Text() + "\r\n" + note);
}
