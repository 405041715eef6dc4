// The main window's profiles: the tab strip and its popup menu, the
// "Profil" menu and its commands, the node table's part in them, and the
// insertion of objects at the current node.
#include <algorithm>

#include "forms/ed_obiekt.h"
#include "forms/kopiuj.h"
#include "forms/objects.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/search.h"
#include "forms/wstaw_tab.h"
#include "model/columns.h"
#include "model/flows.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/profiles.h"
#include "model/recalculation.h"
#include "model/settings_state.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/tanks.h"
#include "platform/sysutils.h"

namespace {

// The most further chambers one tank brings along.
constexpr int chamber_limit = 5;

bool has_profiles() { return !model().profiles.empty(); }

odcinek& current_profile() {
    model_state& m = model();
    return m.profiles.at(m.current_profile);
}

// The run of a tank or treatment-plant element along the pipe: its length,
// or its width when it gives no length, in millimetres.
int run_length(const mat_osadnik& tank) { return tank.length != 0 ? tank.length : tank.width; }

// The node's segment spans the element: its length, and the slope from the
// inlet down to the outlet (kept when the element gives no run).
void set_run(wezel& w, const mat_osadnik& tank) {
    const int run = run_length(tank);
    w.dlug = run / 1000.0;
    if (run != 0) w.spad = slope_between(tank.height_inlet_bottom, tank.height_outlet_bottom, run, model().slope_sign);
}

}  // namespace

void TForm1::connect_profile_handlers() {
    a_ProfileNew->OnExecute = [this](TObject* s) { Dodajodcinek1Click(s); };
    a_ProfileRename->OnExecute = [this](TObject* s) { mi_ChangeNameClick(s); };
    a_ProfileDelete->OnExecute = [this](TObject* s) { a_ProfileDeleteExecute(s); };
    a_ProfileDuplicate->OnExecute = [this](TObject* s) { a_ProfileDuplicateExecute(s); };
    a_ProfileChangeOrder->OnExecute = [this](TObject* s) { a_ProfileChangeOrderExecute(s); };
    a_ProfileMarkAsMain->OnExecute = [this](TObject* s) { a_ProfileMarkAsMainExecute(s); };
    a_ProfileJoin->OnExecute = [this](TObject* s) { a_ProfileJoinExecute(s); };
    a_ProfileSplit->OnExecute = [this](TObject* s) { a_ProfileSplitExecute(s); };
    a_SearchNodeProfil->OnExecute = [this](TObject* s) { a_SearchNodeProfilExecute(s); };
    a_ObjectEdit->OnExecute = [this](TObject* s) { a_ObjectEditExecute(s); };
    a_SumpSheet->OnExecute = [this](TObject* s) { a_SumpSheetExecute(s); };
    a_Objects->OnExecute = [this](TObject* s) { a_ObjectsExecute(s); };
    pm_tabs->OnPopup = [this](TObject* s) { pm_tabsPopup(s); };
    mi_Profile->OnClick = [this](TObject* s) { mi_ProfileClick(s); };
    for (TMenuItem* import : {mi_ImportFromDxfFile, mi_ImportCrossingsFromDxfFile, mi_ImportBoundariesFromDxfFile})
        import->OnClick = [this](TObject * s) { mi_ImportFromDxfFileClick(s);
};
mi_SearchAndAddCrossings->OnClick = [this](TObject* s) { mi_SearchAndAddCrossingsClick(s); };
mi_RemoveAutoCrossingsFromCurrentProfile->OnClick = [this](TObject* s) {
    mi_RemoveAutoCrossingsFromCurrentProfileClick(s);
};
mi_RemoveAutoCrossingsFromProject->OnClick = [this](TObject* s) { mi_RemoveAutoCrossingsFromProjectClick(s); };
mi_RemoveAutoBoundariesFromCurrentProfile->OnClick = [this](TObject* s) {
    mi_RemoveAutoBoundariesFromCurrentProfileClick(s);
};
mi_RemoveAutoBoundariesFromProject->OnClick = [this](TObject* s) { mi_RemoveAutoBoundariesFromProjectClick(s); };
mi_that1->OnClick = [this](TObject* s) { mi_rysujClick(s); };
mi_only1->OnClick = [this](TObject* s) { mi_only1Click(s); };
mi_OnlyTheSameType->OnClick = [this](TObject* s) { mi_OnlyTheSameTypeClick(s); };
mi_AllWithout1->OnClick = [this](TObject* s) { mi_AllWithout1Click(s); };
mi_All->OnClick = [this](TObject* s) { mi_AllClick(s); };
tab_profile->OnChange = [this](TObject* s) { tab_profileChange(s); };
}

// --- the node table ------------------------------------------------------------

int TForm1::current_node() const { return std::max(sg1->Row() - 2, 0); }

void TForm1::czysc_dane() {
    for (int r = 2; r < sg1->RowCount(); ++r)
        for (int c = sg1->FixedCols(); c < sg1->ColCount(); ++c) sg1->SetCell(c, r, "");
}

void TForm1::finish_cell_edit() {
    for (TStringAlignGrid* grid : {sg1, sag_Panel})
        if (grid->editing() || grid->EditorMode()) grid->end_edit(false);
}

// --- the tab strip ---------------------------------------------------------------

void TForm1::tabs_odswiez(int index) {
    const int count = static_cast<int>(model().profiles.size());
    tab_profile->ClearTabs();
    for (int i = 0; i < count; ++i) tab_profile->AddTab(tabs_name_create(static_cast<uint16_t>(i)));
    tab_profile->SetTabIndex(std::clamp(index, 0, std::max(count - 1, 0)));
    tab_profileChange(nullptr);
}

void TForm1::tabs_odswiez_nazwy() {
    const int count = std::min(tab_profile->TabCount(), static_cast<int>(model().profiles.size()));
    for (int i = 0; i < count; ++i) tab_profile->SetTabText(i, tabs_name_create(static_cast<uint16_t>(i)));
}

void TForm1::tab_profileChange(TObject*) {
    sg1->BringToFront();
    lb_listy->BringToFront();
    model_state& m = model();
    if (m.profiles.empty()) return;
    const int last = static_cast<int>(m.profiles.size()) - 1;
    const uint16_t shown = m.current_profile;
    m.current_profile = static_cast<uint16_t>(std::clamp(tab_profile->TabIndex(), 0, last));
    // An offer of a namesake's data is about a node of the profile left.
    if (m.current_profile != shown) withdraw_node_copy();
    przypisz_wartosci_z_odcinka_do_kontrolek();
    odcinek_2_panel(std::max(sg1->Row() - 2, 0));
    // The formula column can show sump bottoms: bring the profile's sumps up
    // to date before it is evaluated.
    const std::string& formula = settings().calc_column_formula;
    const auto& nodes = m.profiles[m.current_profile].nodes;
    if (!nodes.empty() &&
        (formula.find("@_td_rzedna_dna") != std::string::npos || formula.find("@_td_rzedne_dna") != std::string::npos))
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (LowerCase(nodes[i].obiekt) == "sump")
                odswiez_studzienke(m.current_profile, static_cast<int>(i), -1, false);
    // The panel's choices are all in place: one recalculation with them.
    przelicz_przeplywy();
    przelicz(m.current_profile, true, all_columns);
    koloruj_kolumny();
    bool can_select = true;
    sg1SelectCell(sg1, sg1->Col(), sg1->Row(), can_select);
}

// --- the profile commands -------------------------------------------------------

void TForm1::Dodajodcinek1Click(TObject*) {
    if (!room_for_profile()) return;
    twstaw_tab->SetCaption(lang_text("twstaw_tab", "twstaw_tab", "Wstaw profil"));
    twstaw_tab->l_ProfileName->Tag = 1;
    twstaw_tab->ShowModal();
}

void TForm1::mi_ChangeNameClick(TObject*) {
    twstaw_tab->SetCaption(lang_text("twstaw_tab", "twstaw_tab_Rename", "Zmień nazwę"_cp));
    twstaw_tab->l_ProfileName->Tag = 0;
    twstaw_tab->ShowModal();
}

void TForm1::a_ProfileDeleteExecute(TObject*) {
    if (!has_profiles()) return;
    const int tab = tab_profile->TabIndex();
    profile_delete(tab >= 0 ? static_cast<uint16_t>(tab) : model().current_profile, false, true);
}

void TForm1::a_ProfileDuplicateExecute(TObject*) {
    if (!has_profiles()) return;
    profil_duplikuj(static_cast<uint16_t>(std::max(tab_profile->TabIndex(), 0)), true);
}

void TForm1::a_ProfileChangeOrderExecute(TObject*) {
    if (has_profiles()) odwroc_kolejnosc(model().current_profile);
}

void TForm1::a_ProfileMarkAsMainExecute(TObject*) {
    project_edit edit;
    if (!has_profiles()) return;
    const int tab = tab_profile->TabIndex() >= 0 ? tab_profile->TabIndex() : model().current_profile;
    int16_t& main = model().project.main_profile;
    main = main == tab ? int16_t{-1} : static_cast<int16_t>(tab);
    tabs_odswiez_nazwy();
}

bool TForm1::join_confirmed(uint16_t target, uint16_t source) {
    const auto& profiles = model().profiles;
    if (target >= profiles.size() || source >= profiles.size()) return false;
    // Nothing is joined where a profile has no nodes: there is nothing to ask.
    if (profiles[target].nodes.empty() || profiles[source].nodes.empty()) return true;
    const std::string question =
        target == source
            ? format_language_text(msg("msg_ProfileJoinSelfQuestion",
                                       "Profil %s zostanie dołączony sam do siebie: jego węzły zostaną powtórzone "_cp
                                       "na jego końcu.%sKontynuować?"_cp),
                                   {profiles[source].nazwa, "\r"})
            : format_language_text(msg("msg_ProfileJoinQuestion",
                                       "Profil %s zostanie dołączony na końcu profilu %s.%sKontynuować?"_cp),
                                   {profiles[source].nazwa, profiles[target].nazwa, "\r"});
    return MessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void TForm1::a_ProfileJoinExecute(TObject*) {
    if (!has_profiles()) return;
    tSearch->Tag = 1;
    if (tSearch->ShowModal() != mrOk) return;
    const int target = tab_profile->TabIndex();
    if (target < 0) return;
    // The search only selected the tab; a join that is declined or does not
    // happen leaves the current profile's tab selected again.
    const uint16_t source = model().current_profile;
    if (!join_confirmed(static_cast<uint16_t>(target), source) ||
        !profil_polacz(static_cast<uint16_t>(target), source, true, true))
        tab_profile->SetTabIndex(model().current_profile);
}

void TForm1::a_ProfileSplitExecute(TObject*) {
    if (!has_profiles()) return;
    profil_podziel(model().current_profile, current_node(), true, true);
    tabs_odswiez(model().current_profile);
}

void TForm1::a_SearchNodeProfilExecute(TObject*) {
    tSearch->Tag = 0;
    tSearch->SetFormStyle(FormStyle());
    tSearch->ShowModal();
}

void TForm1::pm_tabsPopup(TObject*) {
    if (!has_profiles()) return;
    const model_state& m = model();
    const odcinek& p = current_profile();
    mi_Draw->SetChecked(p.rysuj);
    a_ProfileMarkAsMain->SetEnabled(m.profiles.size() > 1);
    a_ProfileMarkAsMain->SetChecked(m.project.main_profile == m.current_profile);
    const int type = getflowindex(p.networktype);
    const std::string type_name = type < cb_NetworkType->Items().Count() ? cb_NetworkType->Items()[type]
                                                                         : std::string();
    mi_OnlyTheSameType->SetCaption(
        format_language_text(lang_text("Form1", "mi_OnlyTheSameType", "Tylko profile typu: %s"), {type_name}));
}

void TForm1::mi_ProfileClick(TObject*) {
    const model_state& m = model();
    const bool several = m.profiles.size() > 1;
    a_ProfileMarkAsMain->SetEnabled(several);
    a_ProfileMarkAsMain->SetChecked(has_profiles() && m.project.main_profile == m.current_profile);
    a_ProfileSplit->SetEnabled(has_profiles() && current_profile().nodes.size() > 1);
    bool holds_something = several;
    if (!several && has_profiles()) {
        const odcinek& p = m.profiles.front();
        holds_something = !p.nodes.empty() || !p.crossings.empty() || !p.casings.empty() || !p.sections.empty();
    }
    mi_ImportCrossingsFromDxfFile->SetEnabled(holds_something);
}

void TForm1::mi_rysujClick(TObject*) {
    project_edit edit;
    if (!has_profiles()) return;
    // The profile's own mark turns, whatever the menu showed last.
    current_profile().rysuj = !current_profile().rysuj;
    mi_Draw->SetChecked(current_profile().rysuj);
    tabs_odswiez_nazwy();
    flows_again();
}

void TForm1::mi_only1Click(TObject*) {
    project_edit edit;
    if (!has_profiles()) return;
    for (odcinek& p : model().profiles) p.rysuj = false;
    current_profile().rysuj = true;
    tabs_odswiez_nazwy();
    flows_again();
}

void TForm1::mi_OnlyTheSameTypeClick(TObject*) {
    project_edit edit;
    if (!has_profiles()) return;
    const char type = current_profile().networktype;
    for (odcinek& p : model().profiles) p.rysuj = p.networktype == type;
    tabs_odswiez_nazwy();
    flows_again();
}

void TForm1::mi_AllWithout1Click(TObject*) {
    project_edit edit;
    if (!has_profiles()) return;
    for (odcinek& p : model().profiles) p.rysuj = true;
    current_profile().rysuj = false;
    tabs_odswiez_nazwy();
    flows_again();
}

void TForm1::mi_AllClick(TObject*) {
    project_edit edit;
    for (odcinek& p : model().profiles) p.rysuj = true;
    tabs_odswiez_nazwy();
    flows_again();
}

// --- objects -----------------------------------------------------------------------

void TForm1::a_ObjectsExecute(TObject*) {
    // The library to look at: browse only, every kind.
    object_context ctx;
    ctx.opener = object_opener::main_node;
    ctx.mode = 1;
    tObjects->show_for(ctx);
}

void TForm1::a_ObjectEditExecute(TObject*) {
    if (!has_profiles()) return;
    const uint16_t profile = model().current_profile;
    const int node = current_node();
    const auto& nodes = current_profile().nodes;
    const bool exists = node < static_cast<int>(nodes.size());
    const int found = exists ? znajdz_obiekt(profile, node) : -1;
    const std::string object = exists ? nodes[static_cast<std::size_t>(node)].obiekt : std::string();
    if (found < 0 && !jest_obiekt2(object, "vars")) {
        show_hint(msg("msg_ObjectNotFound", "Obiekt nie został odnaleziony."_cp));
        return;
    }
    object_context ctx;
    ctx.opener = object_opener::main_node;
    ctx.mode = 1;
    ctx.kind = object;
    tObjectProp->show_for(ctx, found);
}

void TForm1::a_SumpSheetExecute(TObject*) {
    if (!has_profiles()) return;
    const model_state& m = model();
    const int node = current_node();
    const auto& nodes = current_profile().nodes;
    const bool sump = node >= 0 && static_cast<std::size_t>(node) < nodes.size() &&
                      nodes[static_cast<std::size_t>(node)].obiekt == "sump";
    const int found = sump ? znajdz_obiekt(m.current_profile, node) : -1;
    if (found < 0 || static_cast<std::size_t>(found) >= m.project.sumps.size()) {
        show_hint(msg(
            "msg_NoSumpAtNode",
            "Węzeł nie ma studni z listy studni: wstaw w nim obiekt \"sump\" albo wybierz studnię z listy studni."_cp));
        return;
    }
    PageControl1->SetActivePage(ts_DrawingPreview);
    PageControl1Change(PageControl1);
    view().preview_sump(found);
}

namespace {

// The library browser opened by the object insertion, to choose an object
// of the kind (or group) put on the node.
object_context insertion_context(const std::string& kind) {
    object_context ctx;
    ctx.opener = object_opener::insertion;
    ctx.kind = kind;
    return ctx;
}

// The pick list takes the Down key after it was filled, as a list that
// shows moves to its next entry.
void post_down_key() {
    if (TApplication* app = Application())
        app->post([] {
            if (!Form1) return;
            Word key = VK_DOWN;
            Form1->lb_listy->KeyDown(key, 0);
        });
}

// A tank or treatment element typed into a row takes a node of its own
// inserted before it: the new node is the element's inlet and takes the
// row's name and object, and the terrain typed in the row, which was typed
// for it; the row, now the element's outlet, keeps only what the
// recalculation gives it.
void move_typed_terrain(wezel& inlet, wezel& outlet) {
    const double empty = model().empty_value;
    inlet.ter = outlet.ter;
    inlet.ter_used = outlet.ter_used;
    inlet.terp = outlet.terp;
    inlet.terp_used = outlet.terp_used;
    inlet.terp_filled = outlet.terp_filled;
    outlet.ter = outlet.terp = value_pair(empty);
    outlet.terp_filled = false;
}

// A blank node before the node at `index` of the current profile (after
// the last one when `index` is past it), shown in the current row of the
// node table; returns its index.
int insert_blank_before(TForm1& window, int index) {
    model_state& m = model();
    const uint16_t profile = m.current_profile;
    const int count = static_cast<int>(m.profiles.at(profile).nodes.size());
    if (index >= count) return wstaw(true);
    if (window.sg1->RowCount() < count + 2) window.odswiez_dane(profile, false);
    window.sg1->SetRow(index + 2);
    // The node as it stood: the insertion recalculates the profile with the
    // blank node in it, and a blank first node would start the chainages
    // and the levels kept by slopes from nothing.
    window.finish_cell_edit();
    const wezel following = m.profiles[profile].nodes.at(static_cast<std::size_t>(index));
    const int at = wstaw(false);
    // The new node stands where the node after it stood, at its chainage
    // and plan point, with a segment of no length until the object gives it
    // one, and at its levels and depths: the segment before it keeps its
    // length, typed or from the chainages, and its level, and none moves.
    auto& nodes = m.profiles[profile].nodes;
    wezel& w = nodes.at(static_cast<std::size_t>(at));
    w.odl = following.odl;
    w.dlug = 0;
    w.wsplx = following.wsplx;
    w.wsply = following.wsply;
    w.dno = following.dno;
    w.zag = following.zag;
    if (at > 0 && recalculation_modes(profile).distance == 1)
        nodes[static_cast<std::size_t>(at) - 1].dlug = w.odl - nodes[static_cast<std::size_t>(at) - 1].odl;
    return at;
}

// The node that takes a tank or an element before the node that becomes its
// outlet takes the node's name, object and comment: the outlet has none of
// them.
void take_name(wezel& inlet, wezel& outlet) {
    inlet.obiekt = outlet.obiekt;
    inlet.wez = outlet.wez;
    inlet.kom = outlet.kom;
    outlet.obiekt.clear();
    outlet.wez.clear();
    outlet.kom.clear();
}

// The node that takes a tank or an element before the node that becomes its
// outlet takes the turn of the route there: the outlet goes on in the
// tank's direction.
void take_turn(wezel& inlet, wezel& outlet) {
    inlet.kat = outlet.kat;
    outlet.kat = 0;
}

// Where the chainages are typed, the nodes from the tank's on to its outlet
// are laid off by the segments the tank and its chambers give, and the
// nodes after the outlet move on by as much, as lengths typed would move
// them.
void lay_off_tank_chainages(uint16_t profile, int tank, int outlet) {
    if (recalculation_modes(profile).distance != 1) return;
    auto& nodes = model().profiles[profile].nodes;
    const auto last = static_cast<int>(nodes.size()) - 1;
    if (tank < 0 || outlet > last || outlet <= tank) return;
    const double before = nodes[static_cast<std::size_t>(outlet)].odl;
    for (int i = tank + 1; i <= outlet; ++i)
        nodes[static_cast<std::size_t>(i)].odl =
            nodes[static_cast<std::size_t>(i) - 1].odl + nodes[static_cast<std::size_t>(i) - 1].dlug;
    const double moved = nodes[static_cast<std::size_t>(outlet)].odl - before;
    for (int i = outlet + 1; i <= last; ++i) nodes[static_cast<std::size_t>(i)].odl += moved;
}

// Where the profile keeps the levels or the depths (or all), the nodes
// after the tank's, up to its outlet, take the levels its segments give,
// each its slope over its length down from the node before, as they are
// where the slopes are kept: the outlet lies the tank's fall under its
// inlet. Each such node's depth follows its level, a drop it has stays, and
// the nodes after the outlet keep their own.
void lay_tank_levels(uint16_t profile, int tank, int outlet) {
    if (recalculation_modes(profile).kept == 2) return;
    auto& nodes = model().profiles[profile].nodes;
    if (tank < 0 || outlet >= static_cast<int>(nodes.size()) || outlet <= tank) return;
    for (int i = tank + 1; i <= outlet; ++i) {
        const wezel& before = nodes[static_cast<std::size_t>(i) - 1];
        if (before.dlug == 0) continue;
        wezel& w = nodes[static_cast<std::size_t>(i)];
        const double shift = invert_along(before.dno.s2, before.spad, before.dlug, model().slope_sign) - w.dno.s1;
        w.dno = value_pair(w.dno.s1 + shift, w.dno.s2 + shift);
        w.zag = value_pair(w.zag.s1 - shift, w.zag.s2 - shift);
    }
}

// The further chambers of a multi-chamber tank, each after a gap node,
// following the tank at node `tank_node`: every chamber's object file is
// named by the chamber placed before it.
void add_further_chambers(TForm1& window, int tank_node, const mat_osadnik& first) {
    model_state& m = model();
    const uint16_t profile = m.current_profile;
    auto node = [&m, profile](int i) -> wezel& { return m.profiles[profile].nodes.at(static_cast<std::size_t>(i)); };
    auto count = [&m, profile] { return static_cast<int>(m.profiles[profile].nodes.size()); };

    int previous = tank_node;
    std::string next_file = first.file_next;
    for (int added = 0; added < chamber_limit && !next_file.empty(); ++added) {
        const int gap = insert_blank_before(window, previous + 1);
        node(gap).dlug = first.distance_to_next / 1000.0;
        const int chamber = insert_blank_before(window, gap + 1);

        mat_osadnik record;
        tObjectProp->czytaj_dane_osadnik(next_file, record);
        wezel& c = node(chamber);
        record.adds.node_id = c.id;
        if (chamber + 1 < count()) {
            wezel& following = node(chamber + 1);
            c.ter_used = following.ter_used;
            c.dno = following.dno;
            c.wez = following.wez;
            c.fi = following.fi;
            following.obiekt.clear();
            following.wez.clear();
        }
        c.obiekt = node(previous).obiekt;
        c.kom = record.main.name;
        set_run(c, record);
        next_file = record.file_next;
        m.profiles[profile].tanks.push_back(std::move(record));
        previous = chamber;
    }
}

// The status note of an object that took nodes of its own after node
// `node`: how many came and how far the nodes after them moved, the last
// node's chainage before the insertion being `last_before`.
void say_nodes_added(TForm1& window, uint16_t profile, int node, const std::string& object, int added,
                     double last_before) {
    const auto& nodes = model().profiles[profile].nodes;
    if (added <= 0 || nodes.empty()) return;
    const double moved = nodes.back().odl - last_before;
    window.show_hint(format_language_text(
        msg("msg_ObjectNodesAdded",
            "Obiekt \"%s\" w węźle \"%s\" zajmuje własny odcinek: dodane za nim węzły: %s, ostatni to jego wylot; dalsze węzły przesunęły się o %s m."_cp),
        {object, nodes.at(static_cast<std::size_t>(node)).wez, IntToStr(added), Format("%.2f", {moved})}));
}

}  // namespace

void TForm1::obiekty(const std::string& text) {
    // The pick list: the top level, or the items of one group.
    if (text == ".." || text.find("...") == std::string::npos) {
        lb_listy->Clear();
        for (int i = 1; i < mi_ObjectInsert->Count(); ++i) {
            const TMenuItem* item = mi_ObjectInsert->Items(i);
            if (item->Tag != 1) continue;
            std::string entry = LowerCase(item->Caption());
            if (item->Name() == "mi_Fittings" || item->Name() == "mi_Other") entry += "...";
            lb_listy->Items().Add(entry);
        }
        lb_listy->Items().Insert(0, "");
        if (lb_listy->Visible()) post_down_key();
        if (text == "..") return;
    } else {
        lb_listy->Clear();
        if (object_category >= 0 && object_category < mi_ObjectInsert->Count()) {
            const TMenuItem* group = mi_ObjectInsert->Items(object_category);
            for (int i = 0; i < group->Count(); ++i)
                if (group->Items(i)->Visible()) lb_listy->Items().Add(LowerCase(group->Items(i)->Caption()));
        }
        post_down_key();
        lb_listy->Items().Insert(0, "..");
        return;
    }

    model_state& m = model();
    if (m.current_profile >= m.profiles.size()) return;
    const uint16_t profile = m.current_profile;
    const int k = current_node();
    auto node = [&m, profile](int i) -> wezel& { return m.profiles[profile].nodes.at(static_cast<std::size_t>(i)); };
    auto count = [&m, profile] { return static_cast<int>(m.profiles[profile].nodes.size()); };
    if (k >= count()) return;

    const std::string lowered = LowerCase(text);
    // What an object that takes nodes of its own says it added.
    const int count_before = count();
    const double last_before = count_before > 0 ? node(count_before - 1).odl : 0;
    if (has_treatment_code(lowered)) {
        // A treatment-plant element takes a node of its own before the
        // current one, with the name and object of the node it displaces.
        mat_osadnik element;
        if (!osadnik_dane2(element, lowered)) {
            node(k).obiekt = previous_object;
            MessageBox(unknown_treatment_element_message(text), MB_OK);
        } else {
            const int at = insert_blank_before(*this, k);
            wezel& w = node(at);
            wezel& following = node(at + 1);
            move_typed_terrain(w, following);
            take_turn(w, following);
            take_name(w, following);
            set_run(w, element);
            lay_off_tank_chainages(profile, at, at + 1);
            lay_tank_levels(profile, at, at + 1);
            przelicz(profile, false, all_columns);
            say_nodes_added(*this, profile, at, text, count() - count_before, last_before);
        }
    } else if (jest_obiekt2(node(k).obiekt, "osadnikopodobne") && node(k).id != 0) {
        // A tank from the library.
        if (jest_obiekt2(previous_object, "osadnikopodobne")) {
            node(k).obiekt = previous_object;
            tObjectProp->Tag = 1;
        } else {
            tObjectProp->Tag = 0;
        }
        if (tObjects->show_for(insertion_context(node(k).obiekt)) != mrOk) {
            if (k < count()) node(k).obiekt = previous_object;
        } else if (k < count()) {
            const int record = znajdz_obiekt(profile, k);
            const bool fresh = tObjectProp->Tag == 0;
            if (fresh) {
                const int at = insert_blank_before(*this, k);
                wezel& w = node(at);
                wezel& following = node(at + 1);
                move_typed_terrain(w, following);
                take_turn(w, following);
                take_name(w, following);
                w.fi = following.fi;
                if (record >= 0) m.profiles[profile].tanks[static_cast<std::size_t>(record)].adds.node_id = w.id;
            }
            // The node added after the tank is its outlet: it has no name,
            // no object and no comment, and keeps the segment the node had.
            // A tank the library gave no element for (OK with nothing chosen)
            // has no sizes: its own segment is as long as it, 0.
            if (record >= 0) {
                const mat_osadnik tank = m.profiles[profile].tanks[static_cast<std::size_t>(record)];
                wezel& w = node(k);
                // A comment the user typed stays (the library's OK emptied
                // one an object wrote).
                if (w.kom.empty()) w.kom = tank.main.name;
                set_run(w, tank);
                w.obiekt = tank.adds.type;
                add_further_chambers(*this, k, tank);
            }
            if (fresh) {
                lay_off_tank_chainages(profile, k, k + count() - count_before);
                lay_tank_levels(profile, k, k + count() - count_before);
            }
            przelicz(profile, false, all_columns);
            const std::string name = record >= 0 ? m.profiles[profile].tanks[static_cast<std::size_t>(record)].main.name
                                                 : std::string();
            if (k < count())
                say_nodes_added(*this, profile, k, name.empty() ? object_kind_title(node(k).obiekt) : name,
                                count() - count_before, last_before);
        }
    } else if (node(k).obiekt == "inne" || node(k).obiekt == "armatura") {
        if (tObjects->show_for(insertion_context(node(k).obiekt)) != mrOk && k < count())
            node(k).obiekt = previous_object;
    } else if (LowerCase(nazwa2obiekt(text)) == "sump" && LowerCase(node(k).obiekt) == "sump" && node(k).id != 0) {
        int answer = IDYES;
        if (m.profiles.size() > 1)
            answer = MessageBox(
                format_language_text(
                    msg("msg_WhichSumpIsAddingQuestion",
                        "Wstawić nową studzienkę? %sWybierz [Nie] jeżeli chcesz podłączyć do już istniejącej."_cp),
                    {"\r\n"}),
                MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDYES) {
            if (tObjects->show_for(insertion_context("sump")) != mrOk && k < count()) node(k).obiekt = previous_object;
        } else if (answer == IDNO) {
            // The node chooser: the node joins the sump of a node the user
            // picks, keeping its own values; a node the user copied stays
            // in the buffer.
            object_context ctx;
            ctx.opener = object_opener::insertion;
            ctx.kind = "sump";
            tcopy->show_for(ctx);
        } else {
            node(k).obiekt = previous_object;
        }
    }
    // What the object brings follows at once, as when it is typed (the
    // node's automatic name). An insertion the user cancelled left the
    // node's object as it was and brings nothing: a recalculation for a
    // changed object would size the trenches again as after an edit.
    if (k < count() && node(k).obiekt != previous_object) przelicz(profile, false, m.position_of(column_kind::obiekt));
    odswiez_dane(profile, false);
}
