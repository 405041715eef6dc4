// The object editor's confirmation: the working copies put into the
// project (a pipe series into the project's series, a tank into the current
// profile, a sump into the project's sumps linked to the node, object
// variables into the node), and its cancel. What runs follows the opener
// and the editor's kind, never which windows happen to show.
#include <algorithm>

#include "forms/ed_obiekt.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/pairs.h"
#include "model/profiles.h"
#include "model/project.h"
#include "model/project_edit.h"
#include "model/recalculation.h"
#include "model/shown_values.h"
#include "model/state.h"
#include "model/sumps.h"
#include "platform/cp1250.h"
#include "platform/dialogs.h"
#include "platform/sysutils.h"
#include "widgets/aligrid.h"

namespace {

// The node's object goes to its namesakes in the other profiles that are
// drawn (`places`, object_places); the status bar says so when more than
// one took it.
void object_to_namesakes(const std::vector<node_place>& places, const std::string& object, const std::string& name) {
    model_state& m = model();
    int changed = 0;
    for (const node_place& at : places) {
        if (at.profile == m.current_profile) continue;
        m.profiles[static_cast<std::size_t>(at.profile)].nodes[static_cast<std::size_t>(at.node)].obiekt = object;
        ++changed;
    }
    if (changed > 1)
        view().show_hint(Format(
            msg("msg_NodesUpdated", "Węzeł \"%s\" znaleziono w %d profilach. Zaktualizowano w nich pole \"%s\"."_cp),
            {name, changed, m.column_titles[static_cast<std::size_t>(index_of(column_kind::obiekt))]}));
}

// The current profile's node of the main table's current row; with
// `append`, a blank node is appended first when the profile has none.
int node_for_confirmation(bool append) {
    model_state& m = model();
    if (m.current_profile >= m.profiles.size()) return -1;
    if (append && m.profiles[m.current_profile].nodes.empty()) wstaw(true);
    const auto& nodes = m.profiles[m.current_profile].nodes;
    const int node = view().current_node();
    return node >= 0 && static_cast<std::size_t>(node) < nodes.size() ? node : -1;
}

// The segment after a node made a distribution box becomes the drain: the
// page's length, a slope of 1 % in the flow direction and the drain's
// material. What the segment holds already and the drain would change (a
// length, slope or material typed before the box was put there) is listed
// in a question first: Yes replaces it, No keeps it; empty values are
// filled either way. The slope is no question where the profile's typed
// levels give it, nor is anything at the profile's last node, which has no
// segment yet.
void set_drain_segment(uint16_t profile, std::size_t node, double page_length) {
    model_state& m = model();
    wezel& w = m.profiles[profile].nodes[node];
    const double slope = m.slope_sign;
    const std::string material = msg("msg_DrainMaterial", "Drenaż PCV"_cp);
    const bool slope_from_levels = recalculation_modes(profile).kept == 0;
    const auto title = [&m](column_kind k) { return m.column_titles[static_cast<std::size_t>(index_of(k))]; };
    const auto unit = [&m](column_kind k) { return m.column_units[static_cast<std::size_t>(index_of(k))]; };
    const std::string line = msg("msg_DrainSegmentValue", "%s: %s (nitka: %s)"_cp);
    std::string held;
    const auto add = [&](column_kind k, const std::string& was, const std::string& becomes) {
        held += "\r" + format_language_text(line, {title(k), was, becomes});
    };
    const auto number = [&](double v, column_kind k) { return zlacz(2, v, v) + " " + unit(k); };
    if (w.dlug != 0 && w.dlug != page_length)
        add(column_kind::dlug, number(w.dlug, column_kind::dlug), number(page_length, column_kind::dlug));
    if (!slope_from_levels && w.spad != 0 && w.spad != slope) {
        const cell_display shown = display_of(grid_side::table, profile);
        const auto slope_text = [&](double stored) {
            return number(shown_slope(stored, shown.flow_sign, shown.slope_mode), column_kind::spad);
        };
        add(column_kind::spad, slope_text(w.spad), slope_text(slope));
    }
    if (!w.mat.empty() && w.mat != material) add(column_kind::mat, "\"" + w.mat + "\"", "\"" + material + "\"");
    // A last node has no segment yet: what it holds is no drain the user laid.
    const bool segment = node + 1 < m.profiles[profile].nodes.size();
    const bool replace =
        held.empty() || !segment ||
        MessageBox(format_language_text(msg("msg_DrainSegmentQuestion",
                                            "Studzienka rozdzielcza w węźle %s zaczyna nitkę drenażu. Odcinek za "_cp
                                            "węzłem ma już inne wartości:%s%sZastąpić je wartościami nitki? Nie "_cp
                                            "– zostają wartości z tabeli."_cp),
                                        {w.wez, held, "\r\r"}),
                   MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (replace || w.dlug == 0) w.dlug = page_length;
    if (replace || w.spad == 0) w.spad = slope;
    if (replace || w.mat.empty()) w.mat = material;
}

// A node's comment that is the name or the description of its object, as
// the program wrote it there, follows the object's new one (an empty one
// takes the name); one the user typed stays.
void follow_object(wezel& w, const mat_main& old_main, const mat_adds& old_adds, const projekt& p) {
    if (w.kom.empty() || (!old_main.name.empty() && w.kom == old_main.name)) w.kom = p.main_copy.name;
    else if (!old_adds.description.empty() && w.kom == old_adds.description) w.kom = p.adds_copy.description;
}

// The tank of the node: its length to the next node and slope in mode 1;
// true when the node's run took them.
bool confirm_tank(const projekt& p, odcinek& profile, int node, bool project_object) {
    const uint16_t node_id = node >= 0 ? profile.nodes[static_cast<std::size_t>(node)].id : 0;
    auto found = std::find_if(profile.tanks.begin(), profile.tanks.end(),
                              [node_id](const mat_osadnik& t) { return t.adds.node_id == node_id; });
    if (found == profile.tanks.end()) {
        profile.tanks.emplace_back();
        found = profile.tanks.end() - 1;
    }
    const mat_main old_main = found->main;
    const mat_adds old_adds = found->adds;
    *found = p.tank_copy;
    found->main = p.main_copy;
    found->adds = p.adds_copy;
    if (node_id != 0) found->adds.node_id = node_id;
    if (!project_object || node < 0) return false;
    wezel& w = profile.nodes[static_cast<std::size_t>(node)];
    follow_object(w, old_main, old_adds, p);
    // Both the run and the drop in millimetres; a tank without length and
    // width leaves the node's run as it was.
    const double run = p.tank_copy.length != 0 ? p.tank_copy.length : p.tank_copy.width;
    w.obiekt = p.adds_copy.type;
    if (run == 0) return false;
    w.dlug = run / 1000.0;
    w.spad = slope_between(p.tank_copy.height_inlet_bottom, p.tank_copy.height_outlet_bottom, run, model().slope_sign);
    return true;
}

}  // namespace

std::string TtObjectProp::make_vars(int first, int last) {
    std::string out;
    bool any = false;
    for (int r = first; r <= last && r < sag_ObjectProps->RowCount(); ++r) {
        std::string value = sag_ObjectProps->Cells(1, r);
        if (AnsiLowerCase(value) == "auto") value.clear();
        else if (value == "\xFE") value = "1";
        else if (value == "\xA8") value = "0";
        if (!value.empty() && value != "0") any = true;
        out += value + "|";
    }
    return any ? out : std::string();
}

void TtObjectProp::b_OKClick(TObject*) {
    project_edit edit;
    if (sag_ObjectProps->editing()) sag_ObjectProps->end_edit(false);
    // A look at a library object changes nothing of the project (the
    // browser keeps what it changed for the object it then chooses).
    if (context.opener == object_opener::browser_preview) {
        take_variable_values();
        return;
    }
    model_state& m = model();
    projekt& p = m.project;

    if (context.from(object_opener::pipe_series)) {
        const int index = l_ObjectKind->Tag;
        if (Tag == 1) {
            if (index < 0 || static_cast<std::size_t>(index) >= p.pipe_series.size()) return;
            mat_rura_typosz& target = p.pipe_series[static_cast<std::size_t>(index)];
            target = p.series_copy;
            target.main = p.main_copy;
            target.adds = p.adds_copy;
        } else {
            if (p.pipe_series.size() >= 100) return;
            p.main_copy.id = p.next_typosz_id++;
            mat_rura_typosz series = p.series_copy;
            series.main = p.main_copy;
            series.adds = p.adds_copy;
            p.pipe_series.push_back(std::move(series));
        }
        return;
    }

    const bool from_list = context.from(object_opener::sump_list);
    const std::string k = kind();
    const std::string lower = LowerCase(k);
    const bool tank_like = !from_list && jest_obiekt2(k, "osadnikopodobne");
    const bool sump = from_list || lower == "sump";
    const bool vars = !from_list && jest_obiekt2(k, "vars");
    if (m.current_profile >= m.profiles.size()) return;
    const int node = from_list ? -1 : node_for_confirmation(true);
    odcinek& profile = m.profiles[m.current_profile];

    // The node's segment took new values: recalculated at once (the next
    // node's chainage follows a tank's new length).
    bool segment_set = tank_like && confirm_tank(p, profile, node, Tag == 1);
    if (sump) {
        project_edit edit;
        int target = -1;
        if (!p.sumps.empty()) {
            if (from_list && context.opener == object_opener::sump_list) target = l_ObjectKind->Tag;
            else if (!from_list && node >= 0) target = znajdz_obiekt(m.current_profile, node);
        }
        // The sump a distribution box was before the editor opened, if any,
        // and the name and description it had.
        bool was_distribution = false;
        mat_main old_main;
        mat_adds old_adds;
        if (target < 0 || static_cast<std::size_t>(target) >= p.sumps.size()) {
            target = static_cast<int>(p.sumps.add(edit, mat_studzienka{}));
        } else {
            const mat_studzienka& before = p.sumps[static_cast<std::size_t>(target)];
            was_distribution = before.kind == 'r';
            old_main = before.main;
            old_adds = before.adds;
        }
        // The nodes the sump serves: the node and its namesakes. A sump
        // linked to none of them is linked to the first in the profiles'
        // order, whichever of them it was put on from.
        const std::vector<node_place> places = node >= 0 ? object_places(m.current_profile, node)
                                                         : std::vector<node_place>{};
        if (!places.empty() && std::none_of(places.begin(), places.end(), [&p](const node_place& at) {
                return has_link(p.sump_copy.connections,
                                link_text(static_cast<uint16_t>(at.profile), static_cast<int>(at.node)));
            }))
            p.sump_copy.connections +=
                link_text(static_cast<uint16_t>(places.front().profile), places.front().node) + link_end;
        mat_studzienka& s = p.sumps.change(edit, static_cast<std::size_t>(target));
        s = p.sump_copy;
        s.main = p.main_copy;
        s.adds = p.adds_copy;
        if (node >= 0) {
            wezel& w = profile.nodes[static_cast<std::size_t>(node)];
            // Each node the sump serves: a comment the program wrote there
            // follows the sump's.
            for (const node_place& at : places)
                follow_object(m.profiles[static_cast<std::size_t>(at.profile)].nodes[static_cast<std::size_t>(at.node)],
                              old_main, old_adds, p);
            // A sump made a distribution box starts the drainage run: the
            // segment takes the page's length, the drain's slope and
            // material; a box confirmed as it was keeps its segment as the
            // table has it.
            if (p.sump_copy.kind == 'r' && !was_distribution && Form1) {
                const TTabSheet* page = Form1->PageControl2->ActivePage();
                const TTrackBar* length = page == Form1->ts_Drainage     ? Form1->tb_DrainageTrenchLength
                                          : page == Form1->ts_SandFilter ? Form1->tb_SandFilterLength
                                                                         : nullptr;
                if (length) {
                    set_drain_segment(m.current_profile, static_cast<std::size_t>(node), length->Position());
                    segment_set = true;
                }
            }
            object_to_namesakes(places, w.obiekt, w.wez);
            s.adds.node_name = profile.nodes[static_cast<std::size_t>(node)].wez;
        }
    }

    if (vars && node >= 0) {
        const int extra = k == "zestaw wodomierzowy" || k == "wejscie do budynku" ? 2 : k == "rynna" ? 1 : 0;
        const int rows_count = sag_ObjectProps->RowCount();
        wezel& w = profile.nodes[static_cast<std::size_t>(node)];
        w.var = make_vars(9, rows_count - 1 - extra);
        if (extra > 0) w.var2 = make_vars(rows_count - extra, rows_count - 1);
    }

    if (segment_set) przelicz(m.current_profile, true, all_columns);
    else if (!from_list) view().odswiez_dane(m.current_profile, false);
}

void TtObjectProp::b_CancelClick(TObject*) {
    // Only an insertion that set the node's object and name is abandoned.
    if (Tag != 0 || context.opener != object_opener::insertion) return;
    model_state& m = model();
    const int node = node_for_confirmation(false);
    if (node < 0) return;
    wezel& w = m.profiles[m.current_profile].nodes[static_cast<std::size_t>(node)];
    w.obiekt.clear();
    w.wez.clear();
}
