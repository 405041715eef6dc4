// The node chooser's handlers: the profile and node lists, and the pick,
// which links the crossing editor's crossing to the node, connects the sump
// list's sump to it, or copies the node into the main table.
#include <algorithm>

#include "files/utils.h"
#include "forms/kolizje.h"
#include "forms/kopiuj.h"
#include "forms/rys1.h"
#include "forms/studzienki.h"
#include "model/messages.h"
#include "model/names.h"
#include "model/objects.h"
#include "model/project_edit.h"
#include "model/profiles.h"
#include "model/state.h"
#include "model/sumps.h"
#include "platform/cp1250.h"
#include "platform/services.h"
#include "platform/sysutils.h"

namespace {

// A crossing of profile P linked from the current crossing `k` (current
// profile `own`): its medium one blank (so the refresh that drops all-zero
// crossings keeps it), its angle 0, pointing back at `k`.
kolizja mirror_crossing(const kolizja& k, uint16_t node_id, uint16_t own_profile_id) {
    kolizja c{};
    c.medium = " ";
    c.angle = 0;
    c.node_id = node_id;
    c.distance = k.twin_distance;
    c.twin_profile_id = own_profile_id;
    c.twin_node_id = k.node_id;
    c.twin_distance = k.distance;
    return c;
}

// Links the crossing editor's current crossing to node `node` of profile
// `profile` at `distance` metres (its own profile: attached to the node).
void link_crossing(uint16_t profile, int node, double distance) {
    model_state& m = model();
    odcinek& own = m.profiles[m.current_profile];
    project_edit edit;
    if (own.crossings.empty()) {
        own.crossings.push_back(kolizja{});
        own.crossings.back().angle = 0;
    }
    int entry = tkolizje ? tkolizje->current_crossing() : -1;
    if (entry < 0) entry = 0;
    const odcinek& target = m.profiles[profile];
    const uint16_t node_id = target.nodes[static_cast<std::size_t>(node)].id;
    kolizja& k = own.crossings[static_cast<std::size_t>(entry)];
    if (profile == m.current_profile) {
        k.node_id = node_id;
        k.distance = distance;
    } else {
        k.twin_profile_id = target.idp;
        k.twin_node_id = node_id;
        k.twin_distance = distance;
    }
    edit.changed();
    if (tkolizje) tkolizje->odswiez_1_kolizje(static_cast<uint16_t>(entry), tkolizje->sag->Row(), m.current_profile);
    if (profile == m.current_profile) return;
    const kolizja linked = own.crossings[static_cast<std::size_t>(entry)];
    const auto& others = m.profiles[profile].crossings;
    const bool present = std::any_of(others.begin(), others.end(), [&](const kolizja& c) {
        return c.node_id == node_id && c.distance == linked.twin_distance;
    });
    if (present) return;
    const std::string question = format_language_text(
        msg("msg_LinkCrossingDuplicate", "Czy dodać połączoną kolizję również w profilu: \"%s\"?"_cp), {target.nazwa});
    if (MessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    m.profiles[profile].crossings.push_back(mirror_crossing(linked, node_id, own.idp));
}

// Connects the sump list's selected sump to node `node` of `profile`;
// false when the user kept the node's own sump.
void connect_sump(uint16_t profile, int node) {
    model_state& m = model();
    const int sump = tSumps ? tSumps->selected_sump() : -1;
    if (!m.project.sumps.valid(sump)) return;
    wezel& w = m.profiles[profile].nodes[static_cast<std::size_t>(node)];
    project_edit edit;
    if (w.obiekt.empty()) {
        w.obiekt = "sump";
        edit.changed();
    }
    if (w.obiekt == "sump") {
        const int present = znajdz_obiekt(profile, node);
        if (present >= 0 && present != sump) {
            const std::string question =
                msg("msg_SumpExchange",
                    "Wybrany węzeł ma już przypisaną studzienkę. Odłączyć ją i dołączyć bieżącą?"_cp);
            if (MessageBox(question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
            odlacz_studzienke(present);
        }
    }
    mat_studzienka& s = m.project.sumps.change(edit, static_cast<std::size_t>(sump));
    s.adds.node_name = w.wez;
    s.connections = link_text(profile, node) + link_end;
    s.bottom = bottom_not_computed;
    odswiez_studzienke(profile, node, -1, false);
}

// Connects the main table's current node to the sump that node `node` of
// `profile` bears, as one manhole of the network: the current node takes
// the chosen node's name (a sump serves every node of its name) and the
// sump object, or, where the chosen node has no name, the sump's links take
// it in; its pipe level, its section's values and all else it holds stay
// its own. False, nothing changed, where the chosen node bears no sump or
// is the current node itself.
bool join_sump(uint16_t profile, int node) {
    model_state& m = model();
    const uint16_t own_profile = m.current_profile;
    const int own = view().current_node();
    if (own_profile >= m.profiles.size() || own < 0 ||
        static_cast<std::size_t>(own) >= m.profiles[own_profile].nodes.size())
        return false;
    if (profile == own_profile && node == own) return false;
    if (m.profiles[profile].nodes[static_cast<std::size_t>(node)].obiekt != "sump") return false;
    const int sump = znajdz_obiekt(profile, node);
    if (!m.project.sumps.valid(sump)) return false;
    project_edit edit;
    const std::string name = m.profiles[profile].nodes[static_cast<std::size_t>(node)].wez;
    wezel& w = m.profiles[own_profile].nodes[static_cast<std::size_t>(own)];
    w.wez = name;
    w.obiekt = "sump";
    if (name.empty()) {
        const std::string link = link_text(own_profile, own);
        if (!has_link(m.project.sumps[static_cast<std::size_t>(sump)].connections, link)) {
            std::string& links = m.project.sumps.change(edit, static_cast<std::size_t>(sump)).connections;
            if (!links.empty() && links.back() != link_end) links += link_end;
            links += link + link_end;
        }
    }
    edit.changed();
    zeruj_studzienke(sump);
    return true;
}

// Copies node `node` of `profile` over the main table's current node (into
// a new node before it when asked).
void copy_node(uint16_t profile, int node, bool into_new_node) {
    copy_to_node_buffer(profile, node);
    view().paste_node_buffer(into_new_node);
}

}  // namespace

void Ttcopy::connect_handlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    lb_ProfileList->OnChange = [this](TObject* s) { lb_ProfileListChange(s); };
    lb_NodeList->OnDblClick = [this](TObject* s) { lb_NodeListDblClick(s); };
    sb_OK->OnClick = [this](TObject* s) { lb_NodeListDblClick(s); };
    sb_Cancel->OnClick = [this](TObject* s) { sb_CancelClick(s); };
    auto keys = [this](TObject* s, Word& k, TShiftState sh) { lb_NodeListKeyDown(s, k, sh); };
    lb_NodeList->OnKeyDown = keys;
    lb_ProfileList->OnKeyDown = keys;
    cb_Copy2NewNode->OnKeyDown = keys;
    e_DistanceToCrossing->OnKeyDown = keys;
    e_DistanceToCrossing->OnKeyPress = [this](TObject* s, char& k) { e_DistanceToCrossingKeyPress(s, k); };
}

int Ttcopy::show_for(const object_context& ctx) {
    context = ctx;
    if (Form1) SetFormStyle(Form1->FormStyle());
    const int result = ShowModal();
    context = {};
    return result;
}

void Ttcopy::FormShow(TObject*) {
    model_state& m = model();
    if (Form1) {
        for (TListBox* l : {lb_NodeList}) {
            TFont font = l->Font();
            font.SetSize(Form1->sg1->Font().Size());
            l->SetFont(font);
            l->ItemHeight = Form1->sg1->DefaultRowHeight() - 2;
        }
        TFont font = lb_ProfileList->Font();
        font.SetSize(Form1->sg1->Font().Size());
        lb_ProfileList->SetFont(font);
    }
    std::string names;
    tworz_liste_profili(false, names);
    lb_ProfileList->Items().SetText(names);
    lb_ProfileList->SetItemIndex(m.current_profile < m.profiles.size() ? m.current_profile : -1);
    lb_ProfileListChange(lb_ProfileList);

    const bool link = linking();
    const bool sump = connecting_sump() || joining_sump();
    cb_Copy2NewNode->SetVisible(!link && !sump);
    l_e_DistanceToCrossing->SetVisible(link);
    e_DistanceToCrossing->SetVisible(link);
    e_DistanceToCrossing->SetText("0");
    if (!link || !tkolizje || m.current_profile >= m.profiles.size()) return;
    const int entry = tkolizje->current_crossing();
    const auto& crossings = m.profiles[m.current_profile].crossings;
    if (entry < 0 || static_cast<std::size_t>(entry) >= crossings.size()) return;
    const kolizja& k = crossings[static_cast<std::size_t>(entry)];
    if (k.twin_profile_id == 0) return;
    const auto profile = std::find_if(m.profiles.begin(), m.profiles.end(),
                                      [&](const odcinek& p) { return p.idp == k.twin_profile_id; });
    if (profile == m.profiles.end()) return;
    const auto node = std::find_if(profile->nodes.begin(), profile->nodes.end(),
                                   [&](const wezel& w) { return w.id == k.twin_node_id; });
    if (node == profile->nodes.end()) return;
    lb_ProfileList->SetItemIndex(static_cast<int>(profile - m.profiles.begin()));
    lb_ProfileListChange(lb_ProfileList);
    lb_NodeList->SetItemIndex(static_cast<int>(node - profile->nodes.begin()));
    e_DistanceToCrossing->SetText(FloatToStr(k.twin_distance));
}

void Ttcopy::lb_ProfileListChange(TObject*) {
    const model_state& m = model();
    lb_NodeList->Clear();
    if (m.profiles.empty()) return;
    const int chosen = std::max(lb_ProfileList->ItemIndex(), 0);
    std::string names;
    tworz_liste_wezlow(static_cast<uint16_t>(std::min<std::size_t>(chosen, m.profiles.size() - 1)), names);
    lb_NodeList->Items().SetText(names);
}

void Ttcopy::lb_NodeListDblClick(TObject*) {
    const model_state& m = model();
    const int profile = lb_ProfileList->ItemIndex();
    const int node = lb_NodeList->ItemIndex();
    if (profile < 0 || static_cast<std::size_t>(profile) >= m.profiles.size() || node < 0 ||
        static_cast<std::size_t>(node) >= m.profiles[static_cast<std::size_t>(profile)].nodes.size()) {
        SetModalResult(mrCancel);
        return;
    }
    const auto p = static_cast<uint16_t>(profile);
    if (linking()) {
        // The distance is read before anything changes: one that does not
        // convert leaves the dialog open and the crossing as it was.
        if (e_DistanceToCrossing->Text().empty()) e_DistanceToCrossing->SetText("0");
        const double distance = StrToFloat(e_DistanceToCrossing->Text());
        if (m.current_profile < m.profiles.size()) link_crossing(p, node, distance);
    } else if (connecting_sump()) {
        connect_sump(p, node);
    } else if (joining_sump()) {
        // A node without a sump gives none: another may be chosen.
        if (!join_sump(p, node)) {
            services().beep();
            return;
        }
    } else {
        copy_node(p, node, cb_Copy2NewNode->Checked());
    }
    SetModalResult(mrOk);
}

void Ttcopy::lb_NodeListKeyDown(TObject* Sender, Word& key, TShiftState) {
    if (key == VK_RETURN) {
        key = 0;
        lb_NodeListDblClick(Sender);
    } else if (key == VK_ESCAPE) {
        key = 0;
        SetModalResult(mrCancel);
    }
}

void Ttcopy::sb_CancelClick(TObject*) { SetModalResult(mrCancel); }

// A distance from the node is not negative: the minus sign is refused too.
void Ttcopy::e_DistanceToCrossingKeyPress(TObject* Sender, char& key) {
    if (key == '-') {
        key = 0;
        services().beep();
        return;
    }
    decimal_key_filter(Sender, key);
}
