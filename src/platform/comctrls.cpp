/*
 * Implements a track bar, a progress bar, tab sheets in a page control, a tree view with its
 * nodes, a status bar with panels, an image list, tool buttons and a tool bar, and a timer.
 * Setters mostly store a value, call `changed` with the property that moved so the control can be
 * redrawn, and only then raise the user's event through `::fire`. A page control and its sheets
 * point at each other through `pages_`, `active_` and `page_control_`, and
 * `TTabSheet::SetPageControl` keeps both sides in step. Tree nodes are owned by `unique_ptr`s in
 * their parent's `children_` or in `TTreeNodes::roots_`, and each change is reported to the tree
 * through `nodes_changed` or `node_removed`. A timer reports its creation, each change and its
 * destruction to the installed services.
 */
#include "platform/comctrls.h"

#include <algorithm>

#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/menus.h"
#include "platform/services.h"
#include "platform/shown_text.h"
#include "platform/sysutils.h"

// ---------------------------------------------------------------------------

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    SetBounds(0, 0, 150, 45);
}

void TTrackBar::SetPosition(int p) {
    // The upper bound uses `std::max` because `std::clamp` needs its low bound no greater than its
    // high one; with min_ 10 and max_ 5 the position would be pinned to 10.
    p = std::clamp(p, min_, std::max(min_, max_));
    // Returning on an unchanged value means `SetRange` can re-apply the position without raising
    // OnChange when nothing moved.
    if (p == position_) return;
    position_ = p;
    changed(Prop::Value);
    ::fire(this, OnChange, this);
}

// Raising the minimum past the maximum drags the maximum with it: SetMin(20) with max_ 10 gives
// the range 20..20. SetMax below the minimum lowers the minimum the same way.
void TTrackBar::SetMin(int v) { SetRange(v, std::max(v, max_)); }
void TTrackBar::SetMax(int v) { SetRange(std::min(min_, v), v); }

void TTrackBar::SetRange(int min, int max) {
    min_ = min;
    max_ = std::max(min, max);
    changed(Prop::Value);
    // Re-applying the position clamps it into the new range. With range 0..100 and position 80,
    // SetRange(0, 50) moves it to 50 and raises OnChange.
    SetPosition(position_);
}

// Left and Right step by one in either orientation, and steps past either end are clamped by
// SetPosition. On a horizontal bar at 3 with PageSize 5, Page Up asks for 3 - 5 = -2, which clamps
// to the minimum.
void TTrackBar::KeyDownDefault(Word& key, TShiftState) {
    // A vertical bar shows its highest position at the top: Up raises it,
    // as the thumb then goes up.
    const int up = Orientation == TTrackBarOrientation::trVertical ? 1 : -1;
    switch (key) {
        case VK_LEFT: SetPosition(position_ - 1); break;
        case VK_UP: SetPosition(position_ + up); break;
        case VK_RIGHT: SetPosition(position_ + 1); break;
        case VK_DOWN: SetPosition(position_ - up); break;
        case VK_PRIOR: SetPosition(position_ + up * PageSize); break;
        case VK_NEXT: SetPosition(position_ - up * PageSize); break;
        case VK_HOME: SetPosition(min_); break;
        case VK_END: SetPosition(max_); break;
        default: break;
    }
}

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 150, 16); }

// Min and Max are read as they stand at each call, and no event is raised.
void TProgressBar::SetPosition(int p) {
    p = std::clamp(p, Min, std::max(Min, Max));
    if (p == position_) return;
    position_ = p;
    changed(Prop::Value);
}

// ---------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {}

// Detaching here removes this sheet from the page control's list. After `Destroying` has already
// detached it, the early return in SetPageControl makes this call do nothing.
TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

void TTabSheet::Destroying() {
    SetPageControl(nullptr);
    TWinControl::Destroying();
}

// Leaving a control that showed this sheet makes that control's first remaining sheet active,
// whatever its tab's visibility, without raising OnHide or OnShow. A sheet that joins is appended
// and becomes active only if the control had no active page and the sheet's tab is visible.
void TTabSheet::SetPageControl(TPageControl* pc) {
    if (pc == page_control_) return;
    if (page_control_) {
        auto& v = page_control_->pages_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        if (page_control_->active_ == this) page_control_->active_ = v.empty() ? nullptr : v.front();
        page_control_->changed(Prop::Items);
    }
    page_control_ = pc;
    SetParent(pc);
    if (pc) {
        pc->pages_.push_back(this);
        if (!pc->active_ && tab_visible_) pc->active_ = this;
        pc->changed(Prop::Items);
    }
}

int TTabSheet::PageIndex() const {
    if (!page_control_) return -1;
    const auto& v = page_control_->pages_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

// Hiding a tab does not change which page is active.
void TTabSheet::SetTabVisible(bool v) {
    if (v == tab_visible_) return;
    tab_visible_ = v;
    changed(Prop::Visible);
    if (page_control_) page_control_->changed(Prop::Items);
}

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl() {
    // Clearing the sheets' back pointers keeps sheets that are destroyed later from touching this
    // control's list from SetPageControl.
    for (TTabSheet* p : pages_) p->page_control_ = nullptr;
    pages_.clear();
}

// A page belonging to another control is ignored. OnHide goes to the old page and then OnShow to
// the new one, both after `changed`.
void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->page_control_ != this) return;
    if (page == active_) return;
    TTabSheet* old = active_;
    active_ = page;
    changed(Prop::ActivePage);
    if (old) ::fire(old, old->OnHide, old);
    if (page) ::fire(page, page->OnShow, page);
}

int TPageControl::ActivePageIndex() const { return active_ ? active_->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int i) {
    // An index outside 0..PageCount()-1 leaves no page active.
    SetActivePage(i >= 0 && i < PageCount() ? pages_[static_cast<std::size_t>(i)] : nullptr);
}

// This is the path for a choice made by the user. OnChanging can veto it through `allow`, and
// OnChange is raised only here, not by SetActivePage.
void TPageControl::user_select(int page_index) {
    if (page_index < 0 || page_index >= PageCount() || pages_[static_cast<std::size_t>(page_index)] == active_) return;
    bool allow = true;
    ::fire(this, OnChanging, this, allow);
    if (!allow) return;
    SetActivePageIndex(page_index);
    ::fire(this, OnChange, this);
}

// The search wraps around and skips hidden tabs. With no active page, i starts at -1, so going
// forward tries page 0 first. With 3 pages and page 0 active, going back gives (0 - 1 + 3) % 3 =
// 2. The active page is reached last, and user_select ignores it.
void TPageControl::SelectNextPage(bool forward) {
    const int n = PageCount();
    if (n == 0) return;
    int i = ActivePageIndex();
    for (int k = 0; k < n; ++k) {
        i = (i + (forward ? 1 : -1) + n) % n;
        if (pages_[static_cast<std::size_t>(i)]->TabVisible()) {
            user_select(i);
            return;
        }
    }
}

// ---------------------------------------------------------------------------

void TTreeNode::SetText(std::string_view t) {
    // The tree is told even when the text is unchanged.
    text_ = std::string(t);
    if (tree_) tree_->nodes_changed();
}

int TTreeNode::Index() const {
    const auto& sibs = parent_ ? parent_->children_ : tree_->Items().roots();
    for (std::size_t i = 0; i < sibs.size(); ++i)
        if (sibs[i].get() == this) return static_cast<int>(i);
    return -1;
}

// Counts in pre-order over every node, collapsed or not, so a node hidden inside a collapsed
// parent still has an index.
int TTreeNode::AbsoluteIndex() const {
    int i = 0;
    for (TTreeNode* n = tree_->Items().GetFirstNode(); n; n = n->GetNext(), ++i)
        if (n == this) return i;
    return -1;
}

int TTreeNode::Level() const {
    int l = 0;
    for (TTreeNode* p = parent_; p; p = p->parent_) ++l;
    return l;
}

// OnExpanding or OnCollapsing can veto the change; a node with no tree just flips.
void TTreeNode::SetExpanded(bool e) {
    if (e == expanded_) return;
    bool allow = true;
    if (tree_) {
        ::fire(tree_, e ? tree_->OnExpanding : tree_->OnCollapsing, tree_, this, allow);
    }
    if (!allow) return;
    expanded_ = e;
    if (tree_) tree_->nodes_changed();
}

void TTreeNode::Expand(bool recursive) {
    SetExpanded(true);
    // Children are expanded even when the handler vetoed this node.
    if (recursive)
        for (auto& c : children_) c->Expand(true);
}

void TTreeNode::Collapse(bool recursive) {
    SetExpanded(false);
    if (recursive)
        for (auto& c : children_) c->Collapse(true);
}

bool TTreeNode::Selected() const { return tree_ && tree_->Selected() == this; }

TTreeNode* TTreeNode::getNextSibling() const {
    const auto& sibs = parent_ ? parent_->children_ : tree_->Items().roots();
    const int i = Index();
    return i >= 0 && i + 1 < static_cast<int>(sibs.size()) ? sibs[static_cast<std::size_t>(i + 1)].get() : nullptr;
}

TTreeNode* TTreeNode::getPrevSibling() const {
    const auto& sibs = parent_ ? parent_->children_ : tree_->Items().roots();
    const int i = Index();
    return i > 0 ? sibs[static_cast<std::size_t>(i - 1)].get() : nullptr;
}

// Pre-order successor: the first child, otherwise the next sibling of this node or of its nearest
// ancestor that has one. Unlike next_shown, it ignores expansion.
TTreeNode* TTreeNode::GetNext() const {
    if (!children_.empty()) return children_.front().get();
    for (const TTreeNode* n = this; n; n = n->parent_)
        if (TTreeNode* s = n->getNextSibling()) return s;
    return nullptr;
}

void TTreeNode::DeleteChildren() {
    while (!children_.empty()) children_.back()->Delete();
}

// Children go first, and the tree clears a selection inside this subtree before the node is freed.
// `tree` is copied to a local because the erase destroys this node, so its members can't be read
// afterwards.
void TTreeNode::Delete() {
    DeleteChildren();
    TTreeView* tree = tree_;
    if (tree) tree->node_removed(this);
    auto& sibs = parent_ ? parent_->children_ : tree->Items().roots_;
    for (auto it = sibs.begin(); it != sibs.end(); ++it)
        if (it->get() == this) {
            sibs.erase(it);  // destroys this node
            break;
        }
    if (tree) tree->nodes_changed();
}

// `pos` is capped at the sibling count, so `size_t(-1)` appends. While an update is open, the tree
// is told nothing until EndUpdate.
TTreeNode* TTreeNodes::add_at(TTreeNode* parent, std::size_t pos, std::string_view text, intptr_t data) {
    auto node = std::make_unique<TTreeNode>();
    node->tree_ = tree_;
    node->parent_ = parent;
    node->text_ = std::string(text);
    node->Data = data;
    TTreeNode* raw = node.get();
    auto& sibs = parent ? parent->children_ : roots_;
    sibs.insert(sibs.begin() + static_cast<std::ptrdiff_t>(std::min(pos, sibs.size())), std::move(node));
    if (updating_ == 0) tree_->nodes_changed();
    return raw;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, std::string_view text) { return AddObject(sibling, text, 0); }

// The new node is the last child of `sibling`'s parent; a null sibling makes it the last root.
TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, std::string_view text, intptr_t data) {
    TTreeNode* parent = sibling ? sibling->Parent() : nullptr;
    return add_at(parent, static_cast<std::size_t>(-1), text, data);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, std::string_view text) { return AddChildObject(parent, text, 0); }

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, std::string_view text, intptr_t data) {
    return add_at(parent, static_cast<std::size_t>(-1), text, data);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* before, std::string_view text) {
    if (!before) return Add(nullptr, text);
    // The new node takes `before`'s slot, and `before` moves one place to the right.
    return add_at(before->Parent(), static_cast<std::size_t>(before->Index()), text, 0);
}

void TTreeNodes::Clear() {
    while (!roots_.empty()) roots_.back()->Delete();
}

int TTreeNodes::Count() const {
    int n = 0;
    for (TTreeNode* p = GetFirstNode(); p; p = p->GetNext()) ++n;
    return n;
}

// Any index that the walk never reaches throws, negative ones included.
TTreeNode* TTreeNodes::Item(int absolute_index) const {
    int i = 0;
    for (TTreeNode* p = GetFirstNode(); p; p = p->GetNext(), ++i)
        if (i == absolute_index) return p;
    throw Exception(Format("List index out of bounds (%d)", {absolute_index}));
}

TTreeNode* TTreeNodes::GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front().get(); }

void TTreeNodes::EndUpdate() {
    // The tree is told once, when the count of open updates comes back to zero.
    if (--updating_ == 0) tree_->nodes_changed();
}

TTreeView::TTreeView(TComponent* owner) : TWinControl(owner), items_(this) {
    TabStop = true;
    SetBounds(0, 0, 121, 97);
    color_ = clWindow;
}

TTreeView::~TTreeView() {
    OnChange = nullptr;
    OnChanging = nullptr;
    OnCollapsing = nullptr;
    // The nodes are cleared while the tree still exists, because Delete calls back into
    // `node_removed` and `nodes_changed` on it.
    items_.Clear();
}

void TTreeView::SetSelected(TTreeNode* node) {
    if (node == selected_) return;
    bool allow = true;
    // OnChanging is raised, and can veto, only when a node is being selected. Clearing the
    // selection always goes through, and OnChange is raised either way.
    if (node) ::fire(this, OnChanging, this, node, allow);
    if (!allow) return;
    selected_ = node;
    changed(Prop::Selection);
    ::fire(this, OnChange, this, node);
}

namespace {

// The node after `n` among those the tree shows (the children of expanded
// nodes only), nullptr after the last.
TTreeNode* next_shown(const TTreeNode* n) {
    if (n->Expanded() && n->HasChildren()) return n->getFirstChild();
    for (const TTreeNode* p = n; p; p = p->Parent())
        if (TTreeNode* s = p->getNextSibling()) return s;
    return nullptr;
}

}  // namespace

TTreeNode* TTreeView::GetNodeAt(int, int y) const {
    if (y < 0) return nullptr;
    // Rows are ItemHeight tall and x is not used. With an ItemHeight of 16, y = 40 gives row 2,
    // the third node shown.
    int row = y / ItemHeight;
    for (TTreeNode* n = items_.GetFirstNode(); n; n = next_shown(n))
        if (row-- == 0) return n;
    return nullptr;
}

// Spans the tree's whole width; a node inside a collapsed parent gets an empty rectangle.
TRect TTreeNode::DisplayRect() const {
    int row = 0;
    for (const TTreeNode* n = tree_->Items().GetFirstNode(); n; n = next_shown(n), ++row)
        if (n == this) return {0, row * TTreeView::ItemHeight, tree_->Width(), (row + 1) * TTreeView::ItemHeight};
    return {};
}

void TTreeView::FullExpand() {
    // GetNext walks past collapsed nodes, so every node is visited; a veto affects only that one
    // node.
    for (TTreeNode* n = items_.GetFirstNode(); n; n = n->GetNext()) n->SetExpanded(true);
}

void TTreeView::FullCollapse() {
    for (TTreeNode* n = items_.GetFirstNode(); n; n = n->GetNext()) n->SetExpanded(false);
}

void TTreeView::nodes_changed() { changed(Prop::Items); }

// The selection is cleared when the removed node is the selected one or one of its ancestors. Only
// `changed` is called; OnChange is not raised.
void TTreeView::node_removed(TTreeNode* node) {
    if (!selected_) return;
    for (TTreeNode* p = selected_; p; p = p->Parent())
        if (p == node) {
            selected_ = nullptr;
            changed(Prop::Selection);
            return;
        }
}

void TTreeView::KeyDownDefault(Word& key, TShiftState) {
    // Up and down over the nodes shown (expanded parents only).
    std::vector<TTreeNode*> shown;
    // Builds the shown nodes in the same order as next_shown.
    for (TTreeNode* n = items_.GetFirstNode(); n;) {
        shown.push_back(n);
        if (n->Expanded() && n->HasChildren()) {
            n = n->getFirstChild();
            continue;
        }
        TTreeNode* next = nullptr;
        for (TTreeNode* p = n; p && !next; p = p->Parent()) next = p->getNextSibling();
        n = next;
    }
    if (shown.empty()) return;
    const auto it = std::find(shown.begin(), shown.end(), selected_);
    // With nothing selected, i is -1: Down selects the first node shown, and Up does nothing.
    const int i = it == shown.end() ? -1 : static_cast<int>(it - shown.begin());
    switch (key) {
        case VK_UP:
            if (i > 0) SetSelected(shown[static_cast<std::size_t>(i - 1)]);
            break;
        case VK_DOWN:
            if (i + 1 < static_cast<int>(shown.size())) SetSelected(shown[static_cast<std::size_t>(i + 1)]);
            break;
        case VK_RIGHT:
            if (selected_) selected_->SetExpanded(true);
            break;
        case VK_LEFT:
            if (selected_) selected_->SetExpanded(false);
            break;
        default: break;
    }
}

// ---------------------------------------------------------------------------

void TStatusPanel::SetText(std::string_view t) {
    if (t == text_) return;
    text_ = std::string(t);
    if (!bar_) return;
    bar_->changed(Prop::Caption);
    // Only the first panel's text wraps onto several lines, so only its change can alter the bar's
    // height.
    if (bar_->PanelCount() > 0 && bar_->Panels(0) == this) bar_->fit_lines();
}

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 200, 19);
    SetAlign(TAlign::alBottom);
}

TStatusPanel* TStatusBar::AddPanel() {
    panels_.push_back(std::make_unique<TStatusPanel>());
    panels_.back()->bar_ = this;
    changed(Prop::Items);
    return panels_.back().get();
}

void TStatusBar::ClearPanels() {
    panels_.clear();
    changed(Prop::Items);
}

void TStatusBar::SetSimplePanel(bool s) {
    if (s == simple_panel_) return;
    simple_panel_ = s;
    changed(Prop::Items);
}

void TStatusBar::SetSimpleText(std::string_view t) {
    simple_text_ = std::string(t);
    changed(Prop::Caption);
}

void TStatusBar::SetMaxLines(int lines) {
    // With one line, fit_lines returns at once and the height is left alone.
    max_lines_ = std::max(1, lines);
    fit_lines();
}

// The margin of a panel's text on each side, as the front end leaves it.
constexpr int status_text_margin = 4;

std::vector<std::string> TStatusBar::first_panel_lines() const {
    if (PanelCount() == 0) return {};
    // The width left for text is the panel's width minus the margin on both sides.
    const int width = PanelRect(0).Width() - 2 * status_text_margin;
    return wrap_text(panels_[0]->Text(), width,
                     [this](std::string_view line) { return shown_text_width(Font(), line); });
}

// Line height comes from the installed services when there are any. With 15-pixel lines,
// max_lines_ 4 and three wrapped lines, the height is 3 * 15 + 6 = 51, never below
// one_line_height_. One line or none gives one_line_height_.
void TStatusBar::fit_lines() {
    if (max_lines_ <= 1) return;
    Services* s = installed_services();
    const int line = s ? s->screen_text_height(Font()) : text_height(Font());
    const int lines = std::min(max_lines_, static_cast<int>(first_panel_lines().size()));
    const int height = lines <= 1 ? one_line_height_ : std::max(one_line_height_, lines * line + 6);
    if (height != Height()) TWinControl::SetBounds(Left(), Top(), Width(), height);
}

// Wrapping depends on width, so only a width change refits. fit_lines calls the base SetBounds, so
// it does not come back here.
void TStatusBar::SetBounds(int left, int top, int width, int height) {
    const bool wider = width != Width();
    TWinControl::SetBounds(left, top, width, height);
    if (wider) fit_lines();
}

void TStatusBar::show_application_hint(std::string_view hint) {
    // The hint goes to the simple text when the bar shows a simple panel or has no panels.
    if (SimplePanel() || PanelCount() == 0) SetSimpleText(hint);
    else Panels(0)->SetText(hint);
}

// x is the sum of the widths of the panels before. The last panel stretches to the bar's width:
// with widths 100 and 50 on a 300-wide bar, panel 1 is {100, 0, 300, height}.
TRect TStatusBar::PanelRect(int i) const {
    int x = 0;
    for (int k = 0; k < i; ++k) x += panels_[static_cast<std::size_t>(k)]->Width;
    const bool last = i == PanelCount() - 1;
    return {x, 0,
            last ? std::max(width_, x + panels_[static_cast<std::size_t>(i)]->Width)
                 : x + panels_[static_cast<std::size_t>(i)]->Width,
            height_};
}

void TStatusBar::PaintTo(TCanvas& canvas) {
    // `canvas_` is set only while OnDrawPanel handlers run, and it is reset even when one of them
    // throws.
    canvas_ = &canvas;
    try {
        for (int i = 0; i < PanelCount(); ++i)
            if (panels_[static_cast<std::size_t>(i)]->Style == TStatusPanelStyle::psOwnerDraw)
                ::fire(this, OnDrawPanel, this, panels_[static_cast<std::size_t>(i)].get(), PanelRect(i));
    } catch (...) {
        canvas_ = nullptr;
        throw;
    }
    canvas_ = nullptr;
}

// ---------------------------------------------------------------------------

int TImageList::Add(std::string name) {
    names_.push_back(std::move(name));
    changed(Prop::Items);
    return Count() - 1;
}

void TImageList::Clear() {
    names_.clear();
    changed(Prop::Items);
}

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 23, 22); }

// Putting a grouped button down raises every other grouped check button under the same parent.
// They are raised through their fields, not SetDown, so the change doesn't spread further.
void TToolButton::SetDown(bool d) {
    if (d == down_) return;
    down_ = d;
    if (d && Grouped && parent_)
        for (TControl* c : parent_->children())
            if (auto* b = dynamic_cast<TToolButton*>(c);
                b && b != this && b->Grouped && b->down_ && b->Style == TToolButtonStyle::tbsCheck) {
                b->down_ = false;
                b->changed(Prop::Down);
            }
    changed(Prop::Down);
}

void TToolButton::Click() {
    // A check button toggles itself unless an action with AutoCheck drives it. A grouped button
    // that is down stays down unless AllowAllUp is set.
    if (Style == TToolButtonStyle::tbsCheck && !(action_ && action_->AutoCheck)) {
        if (Grouped && down_ && !AllowAllUp) {
            // A grouped button stays down when clicked again.
        } else {
            SetDown(!down_);
        }
    }
    TControl::Click();
}

void TToolButton::action_changed() {
    TControl::action_changed();
    // The action's image replaces the button's only when the action names one, and a check
    // button's down state follows the action's Checked.
    if (action_ && !action_->ImageName().empty()) SetImageName(action_->ImageName());
    if (action_ && Style == TToolButtonStyle::tbsCheck) SetDown(action_->Checked());
}

void TToolButton::action_property_changed(const action_values& before) {
    TControl::action_property_changed(before);
    // The button follows Checked only if its state still matched the action's old value, so a
    // button that was set apart from its action keeps its state.
    if (action_ && Style == TToolButtonStyle::tbsCheck && down_ == before.checked) SetDown(action_->Checked());
}

void TToolButton::action_image_changed() {
    if (action_ && !action_->ImageName().empty()) SetImageName(action_->ImageName());
}

void TToolButton::SetImageName(std::string_view name) {
    if (name == image_name_) return;
    image_name_ = std::string(name);
    changed(Prop::Style);
}

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 200, 29);
    SetAlign(TAlign::alTop);
}

// ---------------------------------------------------------------------------

namespace {
// Counts the timers made, so each one gets a creation order that rises from 1.
unsigned long long g_timers_created = 0;
}

TTimer::TTimer(TComponent* owner) : TComponent(owner), creation_order_(++g_timers_created) {
    services().timer_changed(*this);
}

TTimer::~TTimer() {
    // Nothing to tell when the services went first.
    if (Services* s = installed_services()) s->timer_destroyed(*this);
}

void TTimer::SetInterval(int ms) {
    // An unchanged interval tells the services nothing, while SetEnabled reports every call.
    if (ms == interval_) return;
    interval_ = ms;
    services().timer_changed(*this);
}

void TTimer::SetEnabled(bool e) {
    enabled_ = e;
    services().timer_changed(*this);
}

void TTimer::fire() {
    // A disabled timer, or one whose interval is zero or negative, raises nothing.
    if (enabled_ && interval_ > 0) ::fire(this, OnTimer, this);
}
