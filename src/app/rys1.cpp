// The main window's handlers.
#include "forms/rys1.h"

#include "model/objects.h"
#include "model/profiles.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "platform/sysutils.h"

void TForm1::connect_handlers() {
    for (const object_menu_item& item : object_menu_items()) {
        auto* mi = new TMenuItem(this);
        mi->SetName(item.name);
        mi->SetCaption(item.caption);
        mi->SetVisible(item.visible);
        if (item.pick_list) mi->Tag = 1;  // an entry of the object pick list
        if (item.puts_object) mi->OnClick = [this](TObject* s) { mi_InspectionChamberClick(s); };
        TMenuItem* parent = *item.parent ? static_cast<TMenuItem*>(FindComponent(item.parent)) : mi_ObjectInsert;
        parent->Add(mi);
    }
    sb_LockTabShifting->OnClick = [this](TObject* s) { sb_LockTabShiftingClick(s); };
    connect_profile_handlers();
    connect_file_handlers();
    connect_table_handlers();
    connect_template_handlers();
    connect_warning_handlers();
    connect_info_table_handlers();
    connect_drawing_handlers();
    connect_panel_handlers();
    connect_treatment_handlers();
    connect_print_handlers();
    connect_preview_handlers();
    connect_side_panel_handlers();
    connect_value_list_handlers();
    connect_tool_handlers();
    connect_column_move_handlers();
    connect_bulk_handlers();
    make_selection();
    t_Hints->OnTimer = [this](TObject* s) { t_HintsTimer(s); };
    if (TApplication* app = Application())
        app->OnNote = [](const std::string& text) {
            if (Form1) Form1->show_hint(text);
        };
}

void TForm1::mi_InspectionChamberClick(TObject* Sender) {
    project_edit edit;
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    auto& m = model();
    if (m.current_profile >= m.profiles.size()) return;
    // As when the user begins to type in the cell: an empty profile gets its first node.
    if (m.profiles[m.current_profile].nodes.empty()) wstaw(true);
    auto& nodes = m.profiles[m.current_profile].nodes;
    const int node = current_node();
    if (node < 0 || node >= static_cast<int>(nodes.size())) return;
    wezel& w = nodes[static_cast<std::size_t>(node)];
    previous_object = w.obiekt;
    // The node takes the item's object key, whatever the language names it
    // in; the first item, captioned so that the menu shows no empty line,
    // takes the object away. The insertion is told the key too: what an
    // object brings is never found by its name in a language.
    const object_menu_item* entry = object_menu_item_named(item->Name());
    std::string key;
    if (entry && *entry->key) key = entry->key;
    else if (item->Name() != "mi_blank") key = LowerCase(item->Caption());
    w.obiekt = key;
    obiekty(key);
}

void TForm1::show_hint(std::string_view text) {
    StatusBar1->SetColor(clYellow);
    // The note stays until the timer ends it: no hint takes its place.
    StatusBar1->AutoHint = false;
    StatusBar1->Panels(0)->SetText(text);
    note_text = std::string(text);
    const model_state& m = model();
    note_step = project_edit::step_serial();
    if (note_step == 0) note_step = m.undo_list.empty() ? 0 : m.undo_list.front().serial;
    // A new note restarts the four seconds.
    t_Hints->SetEnabled(false);
    t_Hints->SetEnabled(true);
}

void TForm1::t_HintsTimer(TObject*) {
    StatusBar1->SetColor(clBtnFace);
    StatusBar1->SetSimpleText("");
    StatusBar1->AutoHint = true;
    t_Hints->SetEnabled(false);
}
