/*
 * Links actions to the controls and menu items that follow them, and keeps menu items in a tree
 * whose root belongs to a TMenu. Each state change on an action records the old values first, then
 * lets every client replace only what still matches them. A menu item owns its sub-items and
 * deletes them with itself. Shortcuts go depth first through the visible, enabled items,
 * refreshing each linked action before it is tested.
 */
#include "platform/menus.h"

#include <algorithm>

#include "platform/command_scope.h"
#include "platform/forms.h"
#include "platform/services.h"
#include "platform/sysutils.h"

TAction::TAction(TComponent* owner) : TComponent(owner) {}

TAction::~TAction() {
    for (TControl* c : clients_) c->action_ = nullptr;
    for (TMenuItem* m : menu_clients_) m->SetAction(nullptr);
    // Leaving the list last takes this action out of its list's actions_, so the list never keeps
    // a destroyed action.
    SetActionList(nullptr);
}

// Taking the same list again returns at once, so an action sits in at most one list and only once
// in it.
void TAction::SetActionList(TActionList* list) {
    if (list == list_) return;
    if (list_) {
        auto& v = list_->actions_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    list_ = list;
    if (list_) list_->actions_.push_back(this);
}

// A snapshot of the state before a change, which clients compare with their own values.
action_values TAction::values() const {
    action_values v;
    v.caption = caption_;
    v.hint = hint_;
    v.checked = checked_;
    v.enabled = enabled_;
    v.visible = visible_;
    v.shortcut = shortcut_;
    return v;
}

// The loops run over copies because a client that links or unlinks while it is being notified
// would otherwise change the vector under the loop.
void TAction::notify_clients(const action_values& before) {
    changed(Prop::Style);
    const auto clients = clients_;
    for (TControl* c : clients) c->action_property_changed(before);
    const auto menus = menu_clients_;
    for (TMenuItem* m : menus) m->action_property_changed(before);
}

void TAction::SetCaption(std::string_view c) {
    if (c == caption_) return;
    const action_values before = values();
    caption_ = std::string(c);
    notify_clients(before);
}

// Menu clients take only a non-empty name, so clearing the action's picture leaves each item's own
// picture in place. No snapshot is taken because the image name is not part of action_values.
void TAction::SetImageName(std::string_view name) {
    if (name == image_name_) return;
    image_name_ = std::string(name);
    changed(Prop::Style);
    const auto clients = clients_;
    for (TControl* c : clients) c->action_image_changed();
    const auto menus = menu_clients_;
    for (TMenuItem* m : menus)
        if (!image_name_.empty()) m->SetImageName(image_name_);
}

void TAction::SetHint(std::string_view h) {
    if (h == hint_) return;
    const action_values before = values();
    hint_ = std::string(h);
    notify_clients(before);
}

// Only checking with GroupIndex above 0 and a list unchecks others. If A and B share group 2 and B
// is checked, checking A unchecks B, and B's clients are notified with B's own old values.
// Unchecking touches nobody else.
void TAction::SetChecked(bool c) {
    if (c == checked_) return;
    const action_values before = values();
    checked_ = c;
    if (c && GroupIndex > 0 && list_)
        for (TAction* a : list_->actions_)
            if (a != this && a->GroupIndex == GroupIndex && a->checked_) {
                const action_values other = a->values();
                a->checked_ = false;
                a->notify_clients(other);
            }
    notify_clients(before);
}

void TAction::SetEnabled(bool e) {
    if (e == enabled_) return;
    const action_values before = values();
    enabled_ = e;
    notify_clients(before);
}

void TAction::SetVisible(bool v) {
    if (v == visible_) return;
    const action_values before = values();
    visible_ = v;
    notify_clients(before);
}

void TAction::SetShortCut(TShortCut sc) {
    if (sc == shortcut_) return;
    const action_values before = values();
    shortcut_ = sc;
    notify_clients(before);
}

void TAction::Update() { fire(this, OnUpdate, this); }

// The scope covers the whole execution. OnUpdate runs first so it can disable the action, and
// AutoCheck toggles before OnExecute so the handler sees the new state.
bool TAction::Execute() {
    const command_scope command;
    Update();
    if (!enabled_) return false;
    if (AutoCheck) SetChecked(!checked_);
    return fire(this, OnExecute, this);
}

void TAction::add_client(TControl* c) { clients_.push_back(c); }
void TAction::remove_client(TControl* c) {
    clients_.erase(std::remove(clients_.begin(), clients_.end(), c), clients_.end());
}
void TAction::add_menu_client(TMenuItem* m) { menu_clients_.push_back(m); }
void TAction::remove_menu_client(TMenuItem* m) {
    menu_clients_.erase(std::remove(menu_clients_.begin(), menu_clients_.end(), m), menu_clients_.end());
}

// Clearing each action's list_ keeps a later SetActionList or destructor from touching this
// destroyed list.
TActionList::~TActionList() {
    for (TAction* a : actions_) a->list_ = nullptr;
}

// Shortcut 0 means none and never matches. The first action that matches returns its Execute
// result even when disabled, so later actions with the same shortcut are not tried. The copy
// guards against handlers that change the list.
bool TActionList::IsShortCut(TShortCut sc) {
    if (sc == 0) return false;
    for (TAction* a : std::vector<TAction*>(actions_)) {
        const bool match = a->ShortCut() == sc || std::find(a->SecondaryShortCuts.begin(), a->SecondaryShortCuts.end(),
                                                            sc) != a->SecondaryShortCuts.end();
        if (match) return a->Execute();
    }
    return false;
}

void TActionList::UpdateActions() {
    for (TAction* a : std::vector<TAction*>(actions_)) a->Update();
}

// ---------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

// parent_ is cleared before each delete so the child's destructor does not call Remove on this
// item while it is popped. Afterwards this item unlinks from its action and its own parent.
TMenuItem::~TMenuItem() {
    while (!items_.empty()) {
        TMenuItem* c = items_.back();
        items_.pop_back();
        c->parent_ = nullptr;
        delete c;
    }
    if (action_) action_->remove_menu_client(this);
    if (parent_) parent_->Remove(this);
}

// Both the owning menu (when there is one) and the item itself are told.
void TMenuItem::structure_changed() {
    if (TMenu* m = menu()) m->changed(Prop::Items);
    changed(Prop::Items);
}

void TMenuItem::SetCaption(std::string_view c) {
    if (c == caption_) return;
    caption_ = std::string(c);
    structure_changed();
}

// Sets the hint without any change notification.
void TMenuItem::SetHint(std::string_view h) { hint_ = std::string(h); }

// Only radio items in the same parent with the same GroupIndex are unchecked. The menu gets one
// Checked change for the whole group.
void TMenuItem::SetChecked(bool c) {
    if (c == checked_) return;
    checked_ = c;
    if (c && RadioItem && parent_)
        for (TMenuItem* s : parent_->items_)
            if (s != this && s->RadioItem && s->GroupIndex == GroupIndex && s->checked_) {
                s->checked_ = false;
                s->changed(Prop::Checked);
            }
    changed(Prop::Checked);
    if (TMenu* m = menu()) m->changed(Prop::Checked);
}

void TMenuItem::SetEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    structure_changed();
}

void TMenuItem::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    structure_changed();
}

void TMenuItem::SetShortCut(TShortCut sc) {
    if (sc == shortcut_) return;
    shortcut_ = sc;
    structure_changed();
}

void TMenuItem::SetAction(TAction* a) {
    if (a == action_) return;
    if (action_) action_->remove_menu_client(this);
    action_ = a;
    if (action_) {
        action_->add_menu_client(this);
        action_changed();
    }
}

// The image name is taken only when the action names one.
void TMenuItem::action_changed() {
    if (!action_) return;
    caption_ = action_->Caption();
    hint_ = action_->Hint();
    checked_ = action_->Checked();
    enabled_ = action_->Enabled();
    visible_ = action_->Visible();
    shortcut_ = action_->ShortCut();
    ImageIndex = action_->ImageIndex;
    if (!action_->ImageName().empty()) image_name_ = action_->ImageName();
    structure_changed();
}

// If the item's caption equals before.caption, "Open", and the action's is now "Load", the item
// shows "Load". An item whose caption was set to "Open file" keeps it. ImageIndex always follows.
void TMenuItem::action_property_changed(const action_values& before) {
    if (!action_) return;
    if (caption_ == before.caption) caption_ = action_->Caption();
    if (hint_ == before.hint) hint_ = action_->Hint();
    if (checked_ == before.checked) checked_ = action_->Checked();
    if (enabled_ == before.enabled) enabled_ = action_->Enabled();
    if (visible_ == before.visible) visible_ = action_->Visible();
    if (shortcut_ == before.shortcut) shortcut_ = action_->ShortCut();
    ImageIndex = action_->ImageIndex;
    structure_changed();
}

void TMenuItem::SetImageName(std::string_view name) {
    if (name == image_name_) return;
    image_name_ = std::string(name);
    structure_changed();
}

int TMenuItem::MenuIndex() const {
    if (!parent_) return -1;
    const auto& v = parent_->items_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

// Giving an index of 10 to an item with 3 sub-items clamps it to 3, which appends.
void TMenuItem::Insert(int index, TMenuItem* item) {
    if (item->parent_) throw Exception("Menu inserted twice");
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    structure_changed();
}

// An item that is not a sub-item of this one is ignored.
void TMenuItem::Remove(TMenuItem* item) {
    const auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    item->parent_ = nullptr;
    structure_changed();
}

// The deleted item's destructor takes it out of items_ through parent_->Remove.
void TMenuItem::Delete(int index) {
    if (index < 0 || index >= Count()) throw Exception(Format("List index out of bounds (%d)", {index}));
    delete items_[static_cast<std::size_t>(index)];
}

// The loop ends because each delete removes the item from items_ in its destructor.
void TMenuItem::Clear() {
    while (!items_.empty()) delete items_.back();
}

// "&" is stripped from both captions, so "&File" matches "File". The first match wins.
TMenuItem* TMenuItem::Find(std::string_view caption) const {
    for (TMenuItem* m : items_)
        if (AnsiSameText(StringReplace(m->caption_, "&", "", rfReplaceAll),
                         StringReplace(caption, "&", "", rfReplaceAll)))
            return m;
    return nullptr;
}

// AutoCheck toggles here only without an action, because Execute toggles the action itself.
// OnClick takes precedence, and the action runs only while events_allowed().
void TMenuItem::Click() {
    if (!enabled_) return;
    const command_scope command;
    if (AutoCheck && !action_) SetChecked(!checked_);
    if (OnClick) fire(this, OnClick, this);
    else if (action_ && events_allowed()) action_->Execute();
}

// Only the root item has menu_ set, by TMenu's constructor, so a tree that is not attached to a
// menu gives nullptr.
TMenu* TMenuItem::menu() const {
    const TMenuItem* m = this;
    while (m->parent_) m = m->parent_;
    return m->menu_;
}

// ---------------------------------------------------------------------------

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(nullptr)) { items_->set_menu(this); }

TMenu::~TMenu() { delete items_; }

namespace {
// Each action is updated before the visibility test, so OnUpdate can hide or disable its item. A
// hidden or disabled item skips its whole sub-tree, and only an item without sub-items is clicked.
bool find_shortcut(TMenuItem* parent, TShortCut sc) {
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* m = parent->Items(i);
        if (m->Action()) m->Action()->Update();
        if (!m->Visible() || !m->Enabled()) continue;
        if (m->ShortCut() == sc && m->Count() == 0) {
            m->Click();
            return true;
        }
        if (find_shortcut(m, sc)) return true;
    }
    return false;
}

// Updates every linked action in the tree, hidden and disabled items included.
void update_actions(TMenuItem* parent) {
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* m = parent->Items(i);
        if (m->Action()) m->Action()->Update();
        update_actions(m);
    }
}
}  // namespace

bool TMenu::IsShortCut(TShortCut sc) { return sc != 0 && find_shortcut(items_, sc); }

// OnPopup runs first so it can rebuild the items, then their actions are updated, then the menu
// shows.
void TPopupMenu::Popup(int x, int y) {
    fire(this, OnPopup, this);
    update_actions(Items());
    services().popup_menu(*this, x, y);
}
