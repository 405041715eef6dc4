// Bindings of the common controls (track and progress bars, page control
// and tab sheets, tree view, status bar, tool bar and tool buttons) and any
// other control (a surface that paints itself); the grids and the tab strip
// have theirs in bindings_grid.cpp.
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <qdrawutil.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "gui/bindings.h"
#include "gui/qt_text.h"
#include "platform/comctrls.h"
#include "platform/grids.h"
#include "platform/input.h"
#include "platform/menus.h"

namespace gui {

namespace {

// Shows a track bar as a QSlider; a move by the user goes to the control through
// user::set_position, and the slider is then set back from the control, so a position the control
// changes or refuses shows at once.
class TrackBarBinding : public Binding {
public:
    TrackBarBinding(Renderer& r, TTrackBar* t, QWidget* parent) : Binding(r, t), slider_(new QSlider(parent)) {
        // The slider takes the keyboard focus both by tabbing and by a click.
        slider_->setFocusPolicy(Qt::StrongFocus);
        on(slider_, &QSlider::valueChanged, [this](int v) { user::set_position(track(), v); });
        attach(slider_);
    }
    TTrackBar* track() const { return static_cast<TTrackBar*>(control); }
    // sync_state ignores its argument, so this reapplies orientation, ticks, range and value
    // together.
    void resync() override { sync_state(Prop::Value); }
    void sync_state(Prop) override {
        TTrackBar* t = track();
        const bool vertical = t->Orientation == TTrackBarOrientation::trVertical;
        slider_->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
        slider_->setTickPosition(vertical ? QSlider::TicksRight : QSlider::TicksBelow);
        // A Frequency or PageSize of 0 or less becomes 1.
        slider_->setTickInterval(std::max(1, t->Frequency));
        slider_->setPageStep(std::max(1, t->PageSize));
        // The range is set before the value because QSlider clamps a value to its current range:
        // with an old range of 0 to 10 and a new one of 0 to 100, setting position 50 first would
        // leave 10.
        slider_->setRange(t->Min(), t->Max());
        slider_->setValue(t->Position());
    }
    bool passive_mouse() const override { return false; }

private:
    QSlider* slider_;
};

// Shows a progress bar with no text; it has no input of its own, so only sync_state moves it.
class ProgressBinding : public Binding {
public:
    ProgressBinding(Renderer& r, TProgressBar* p, QWidget* parent) : Binding(r, p), bar_(new QProgressBar(parent)) {
        bar_->setTextVisible(false);
        attach(bar_);
    }
    void sync_state(Prop) override {
        auto* p = static_cast<TProgressBar*>(control);
        // A Max below Min collapses the range onto Min: Min 10 and Max 5 give 10 to 10.
        bar_->setRange(p->Min, std::max(p->Min, p->Max));
        bar_->setValue(p->Position());
    }

private:
    QProgressBar* bar_;
};

// --- page control and tab sheets -----------------------------------------------

// A sheet's own font colour colours its tab's caption.
QColor tab_text_color(const TTabSheet* sheet) {
    const TColor c = sheet->Font().Color;
    // An invalid QColor lets the tab bar fall back to its own text colour, so only a sheet colour
    // other than these two changes the tab.
    return c == clWindowText || c == clDefault ? QColor() : qcolor(c);
}

// Shows a page control as a QTabWidget whose pages are the sheets' own widgets; the control's
// ActivePage decides the current tab, and a tab chosen by the user is passed on through
// user::choose_page.
class PageControlBinding : public Binding {
public:
    PageControlBinding(Renderer& r, TPageControl* p, QWidget* parent) : Binding(r, p), tabs_(new QTabWidget(parent)) {
        // Qt's tab index is mapped back to a page by its widget, not by number: sheets without a
        // widget get no tab, so with page 0 skipped, Qt's tab 0 is page 1.
        on(tabs_, &QTabWidget::currentChanged, [this](int i) {
            TPageControl* pc = pages();
            QWidget* page = tabs_->widget(i);
            for (int k = 0; k < pc->PageCount(); ++k)
                if (renderer.widget_for(pc->Pages(k)) == page) {
                    user::choose_page(pc, k);
                    return;
                }
        });
        attach(tabs_);
    }
    TPageControl* pages() const { return static_cast<TPageControl*>(control); }
    QTabWidget* tabs() const { return tabs_; }
    // After the user's choice the current tab is set from ActivePage again, which undoes a choice
    // the control did not take.
    void resync() override { sync_active(); }
    void sync_state(Prop p) override {
        // On Items the tabs are rebuilt first, so that sync_active finds the active sheet's tab.
        if (p == Prop::Items) rebuild();
        if (p == Prop::Items || p == Prop::ActivePage) sync_active();
    }
    // The sheets' widgets exist only once the children are built; the guard keeps the
    // currentChanged signals that clear and addTab send from reaching the control as the user's
    // choice.
    void children_built() override {
        SyncGuard g(*this);
        rebuild();
        sync_active();
    }
    void sync_active() {
        TTabSheet* active = pages()->ActivePage();
        QWidget* w = active ? renderer.widget_for(active) : nullptr;
        // Compared first, so an unchanged page sends no currentChanged signal.
        if (w && tabs_->currentWidget() != w) tabs_->setCurrentWidget(w);
    }
    void rebuild() {
        // clear only removes the tabs; the sheets' widgets stay and are added again below.
        tabs_->clear();
        TPageControl* pc = pages();
        for (int i = 0; i < pc->PageCount(); ++i) {
            TTabSheet* sheet = pc->Pages(i);
            QWidget* page = renderer.widget_for(sheet);
            if (!page) continue;
            const int k = tabs_->addTab(page, Renderer::icon(pc->Images, sheet->ImageIndex), qs(sheet->Caption()));
            tabs_->setTabEnabled(k, sheet->Enabled());
            tabs_->tabBar()->setTabTextColor(k, tab_text_color(sheet));
        }
        update_tab_visibility();
    }
    // A page control whose tabs are all hidden shows its active page without
    // a tab bar (the pages are then chosen by the program, e.g. from a tree);
    // otherwise each tab shows or hides as its sheet says.
    void update_tab_visibility() {
        TPageControl* pc = pages();
        bool any = false;
        for (int i = 0; i < pc->PageCount(); ++i) any = any || pc->Pages(i)->TabVisible();
        tabs_->tabBar()->setVisible(any);
        for (int i = 0; i < pc->PageCount(); ++i) {
            const int k = tabs_->indexOf(renderer.widget_for(pc->Pages(i)));
            // With no tab visible, every tab stays visible to Qt behind the hidden bar.
            if (k >= 0) tabs_->setTabVisible(k, !any || pc->Pages(i)->TabVisible());
        }
        // Visibility changes may move Qt's current tab, so the control's active page is applied
        // again.
        sync_active();
    }
    bool passive_mouse() const override { return false; }

private:
    QTabWidget* tabs_;
};

// Shows a tab sheet as a plain page widget that its page control's QTabWidget holds and sizes; its
// caption, enabled state and font colour go to its tab, found through the page control's binding.
class TabSheetBinding : public Binding {
public:
    TabSheetBinding(Renderer& r, TTabSheet* s, QWidget* parent) : Binding(r, s), page_(new HookWidget(parent)) {
        page_->on_resize = [this] {
            // The sheet fills the page control's page area: its aligned
            // children follow the page's size.
            TControl* c = control;
            const int w = page_->width(), h = page_->height();
            // Skipped while the binding itself sets the widget and when the size already matches,
            // so applying the control's bounds back does not start another SetBounds.
            if (syncing() || (c->Width() == w && c->Height() == h)) return;
            renderer.input([c, w, h] { c->SetBounds(0, 0, w, h); });
        };
        attach(page_);
    }
    TTabSheet* sheet() const { return static_cast<TTabSheet*>(control); }
    QTabWidget* tab_widget() const {
        auto* pb = dynamic_cast<PageControlBinding*>(renderer.binding_of(sheet()->PageControl()));
        return pb ? pb->tabs() : nullptr;
    }
    // The QTabWidget sets the page's geometry, so the control's bounds are not applied to it.
    void place() override {}
    // A sheet's visibility is its tab's visibility, which the page control works out for all its
    // sheets together.
    void sync_visible() override {
        if (auto* pb = dynamic_cast<PageControlBinding*>(renderer.binding_of(sheet()->PageControl())))
            pb->update_tab_visibility();
    }
    // Only when the sheet's page control has a QTabWidget and it holds this page as a tab.
    void sync_caption() override {
        if (QTabWidget* t = tab_widget(); t && t->indexOf(page_) >= 0)
            t->setTabText(t->indexOf(page_), qs(sheet()->Caption()));
    }
    void sync(Prop p) override {
        if (p == Prop::Enabled)
            if (QTabWidget* t = tab_widget(); t && t->indexOf(page_) >= 0)
                t->setTabEnabled(t->indexOf(page_), sheet()->Enabled());
        if (p == Prop::Font)
            if (QTabWidget* t = tab_widget(); t && t->indexOf(page_) >= 0)
                t->tabBar()->setTabTextColor(t->indexOf(page_), tab_text_color(sheet()));
        // Every property, these two included, still reaches the base sync.
        Binding::sync(p);
    }

private:
    HookWidget* page_;
};

// --- tree view -----------------------------------------------------------------------

class TreeBinding : public FieldBinding {
public:
    TreeBinding(Renderer& r, TTreeView* t, QWidget* parent) : FieldBinding(r, t), tree_(new QTreeWidget(parent)) {
        tree_->setHeaderHidden(true);
        tree_->setColumnCount(1);
        // Makes the handler for an expanded or a collapsed item: the item's node takes the same
        // state.
        auto expand = [this](bool e) {
            return [this, e](QTreeWidgetItem* it) {
                if (TTreeNode* n = node_of(it)) n->SetExpanded(e);
            };
        };
        on(tree_, &QTreeWidget::itemExpanded, expand(true));
        on(tree_, &QTreeWidget::itemCollapsed, expand(false));
        // Only the new current item is used; choose_node passes it on as the user's choice.
        on(tree_, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* it, QTreeWidgetItem*) {
            if (TTreeNode* n = node_of(it)) user::choose_node(view(), n);
        });
        attach(tree_);
    }
    TTreeView* view() const { return static_cast<TTreeView*>(control); }
    bool starts_drag() const override { return true; }
    // The row of the node under the point as the tree's own rows count it;
    // below the last node, past them.
    TPoint drop_point(QPoint p) const override {
        const QPoint in_view = tree_->viewport()->mapFrom(tree_, p);
        TTreeNode* n = node_of(tree_->itemAt(in_view));
        // 1 << 24 is 16777216, a row far below any node, so a drop here reads as past the last
        // node.
        if (!n) return {in_view.x(), 1 << 24};
        const TRect r = n->DisplayRect();
        // The middle of the node's rows: Top 36 and Bottom 54 give 45.
        return {in_view.x(), (r.Top + r.Bottom) / 2};
    }
    // The tree is built again from the event loop: the input came inside one
    // of the tree widget's own signals.
    void resync() override { schedule_rebuild(); }
    void sync_state(Prop p) override {
        if (p == Prop::Items) {
            // Nodes may be gone: nothing of the old items is used until the
            // tree is built again.
            stale_ = true;
            // While the renderer reports dispatching, the rebuild waits for the event loop;
            // otherwise it runs at once.
            if (renderer.dispatching()) schedule_rebuild();
            else rebuild();
            return;
        }
        // A selection change before the rebuild is left to it, as rebuild ends by selecting.
        if (p == Prop::Selection && !stale_) select();
    }

private:
    QTreeWidget* tree_;
    // The two maps are inverses; add fills both, and rebuild clears both before building again.
    std::unordered_map<QTreeWidgetItem*, TTreeNode*> nodes_;
    std::unordered_map<TTreeNode*, QTreeWidgetItem*> items_;
    // Starts stale, so node_of returns nullptr until the first rebuild.
    bool stale_ = true;
    bool rebuild_scheduled_ = false;
    // Context of the queued rebuild: destroyed with the binding, so a rebuild still queued then
    // does not run.
    QObject token_;

    // Built again from the event loop: the change may come inside one of
    // the tree widget's own signals.
    void schedule_rebuild() {
        // Several requests before the event loop runs lead to one rebuild.
        if (rebuild_scheduled_) return;
        rebuild_scheduled_ = true;
        QTimer::singleShot(0, &token_, [this] {
            rebuild_scheduled_ = false;
            // The widget is a QPointer and may be gone by the time this runs.
            if (widget) rebuild();
        });
    }

    // The node an item shows; none while the tree waits to be built again.
    TTreeNode* node_of(QTreeWidgetItem* it) const {
        if (stale_) return nullptr;
        const auto f = nodes_.find(it);
        return f == nodes_.end() ? nullptr : f->second;
    }
    void add(QTreeWidgetItem* parent_item, TTreeNode* node) {
        auto* it = parent_item ? new QTreeWidgetItem(parent_item) : new QTreeWidgetItem(tree_);
        it->setText(0, qs(node->Text()));
        const QIcon ic = Renderer::icon(view()->Images, node->ImageIndex);
        if (!ic.isNull()) it->setIcon(0, ic);
        nodes_[it] = node;
        items_[node] = it;
        for (int i = 0; i < node->Count(); ++i) add(it, node->Item(i));
        // Expanding here signals itemExpanded, but rebuild holds a SyncGuard, so the handler
        // returns without touching the node.
        it->setExpanded(node->Expanded());
    }
    void rebuild() {
        // The guard keeps the signals from clear, setExpanded and setCurrentItem from coming back
        // as the user's input.
        SyncGuard g(*this);
        tree_->clear();
        nodes_.clear();
        items_.clear();
        for (const auto& root : view()->Items().roots()) add(nullptr, root.get());
        tree_->setRootIsDecorated(view()->ShowRoot);
        // Cleared before select, so node_of works again for the signals that follow.
        stale_ = false;
        select();
    }
    void select() {
        TTreeNode* s = view()->Selected();
        const auto f = items_.find(s);
        // A selected node that is null or not shown leaves no current item.
        tree_->setCurrentItem(f == items_.end() ? nullptr : f->second);
    }
};

// --- status bar, tool bar, tool buttons ------------------------------------------

class StatusBarBinding : public Binding {
public:
    // Paints a status bar itself on a HookWidget; any change only asks for a repaint, and paint
    // reads the whole state each time.
    StatusBarBinding(Renderer& r, TStatusBar* s, QWidget* parent) : Binding(r, s), bar_(new HookWidget(parent)) {
        bar_->on_paint = [this](QPainter& p) { paint(p); };
        attach(bar_);
    }
    TStatusBar* status() const { return static_cast<TStatusBar*>(control); }
    void sync_caption() override { bar_->update(); }
    void sync_state(Prop) override { bar_->update(); }

private:
    HookWidget* bar_;
    void paint(QPainter& p) {
        TStatusBar* s = status();
        p.setPen(bar_->palette().color(QPalette::WindowText));
        if (s->SimplePanel()) {
            // In simple mode only SimpleText is drawn, 4 pixels in from each side.
            p.drawText(bar_->rect().adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, qs(s->SimpleText()));
            return;
        }
        // The first panel of a bar that grows (MaxLines) shows its text in
        // the lines the bar measured it in; a note of more lines than the
        // bar takes, and any other panel's note of several lines or wider
        // than its panel, is said as far as it goes, the whole of it
        // showing on hover.
        p.setFont(qfont(s->Font()));
        QString whole;
        for (int i = 0; i < s->PanelCount(); ++i) {
            const TRect tr = s->PanelRect(i);
            // One pixel in from the top, two less in width and height: a panel at 0, 0 sized 100
            // by 20 becomes 0, 1 sized 98 by 18.
            const QRect r(tr.Left, tr.Top + 1, tr.Width() - 2, tr.Height() - 2);
            qDrawShadePanel(&p, r, bar_->palette(), true, 1);
            TStatusPanel* panel = s->Panels(i);
            if (i == 0 && s->MaxLines() > 1 && panel->Style == TStatusPanelStyle::psText) {
                const std::vector<std::string> lines = s->first_panel_lines();
                const QRect inside = r.adjusted(3, 0, -3, 0);
                const int height = p.fontMetrics().height();
                // With MaxLines 2 and three measured lines, two are drawn, the second ending in "
                // …", and the whole text goes to the tooltip.
                const int shown = std::min(s->MaxLines(), static_cast<int>(lines.size()));
                // The lines are centred as a block: 40 pixels inside and two 15-pixel lines start
                // 5 pixels down.
                int y = inside.top() + (inside.height() - shown * height) / 2;
                for (int l = 0; l < shown; ++l, y += height) {
                    QString line = qs(lines[static_cast<std::size_t>(l)]);
                    if (l == shown - 1 && shown < static_cast<int>(lines.size())) line += QStringLiteral(" \u2026");
                    const QString fitted = p.fontMetrics().elidedText(line, Qt::ElideRight, inside.width());
                    p.drawText(QRect(inside.left(), y, inside.width(), height), Qt::AlignLeft | Qt::AlignVCenter,
                               fitted);
                }
                if (shown < static_cast<int>(lines.size())) {
                    whole = qs(panel->Text());
                    // CR LF and lone CR become LF, so the tooltip breaks lines the same way for
                    // every source.
                    whole.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
                }
                continue;
            }
            if (panel->Style == TStatusPanelStyle::psText) {
                Qt::Alignment a = Qt::AlignLeft;
                if (panel->Alignment == TAlignment::taRightJustify) a = Qt::AlignRight;
                else if (panel->Alignment == TAlignment::taCenter) a = Qt::AlignHCenter;
                const QRect inside = r.adjusted(3, 0, -3, 0);
                QString text = qs(panel->Text());
                text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
                QString line = text;
                // A panel shows one line, its line breaks read as spaces.
                line.replace(QChar('\n'), QChar(' '));
                const QString shown = p.fontMetrics().elidedText(line, Qt::ElideRight, inside.width());
                // Texts that were cut or had several lines join the tooltip, one per line, in
                // panel order.
                if (shown != line || text.contains(QChar('\n')))
                    whole += (whole.isEmpty() ? QString() : QStringLiteral("\n")) + text;
                p.drawText(inside, static_cast<int>(a | Qt::AlignVCenter), shown);
            }
        }
        // Set only when it differs; with nothing cut, the tooltip is emptied.
        if (bar_->toolTip() != whole) bar_->setToolTip(whole);
        // Owner-drawn panels paint through the canvas.
        paint_control(s, p, false);
    }
};

// A tool button's picture: the one it names, else its bar's image list
// entry; null when neither draws.
QIcon tool_icon(Renderer& r, const TToolButton* b) {
    const auto* bar = dynamic_cast<const TToolBar*>(b->Parent());
    // The image list is used only when the button's parent is a tool bar.
    return r.picture(b->ImageName(), bar ? bar->Images.get() : nullptr, b->ImageIndex);
}

// The text a tool button shows: its caption where the bar shows captions,
// else its caption or hint where it has no picture.
std::string tool_text(const TToolBar* bar, const TToolButton* b, bool has_icon) {
    if (!has_icon) return caption_or_hint(b);
    // With a picture, the caption shows only where the bar asks for captions.
    return bar && bar->ShowCaptions ? b->Caption() : std::string();
}

// Hosts a tool bar as a plain widget whose buttons are laid out by arrange: once after its
// children are built, and again whenever a button's caption or visibility changes.
class ToolBarBinding : public Binding {
public:
    ToolBarBinding(Renderer& r, TToolBar* t, QWidget* parent) : Binding(r, t), bar_(new HookWidget(parent)) {
        attach(bar_);
    }
    TToolBar* bar() const { return static_cast<TToolBar*>(control); }
    void children_built() override { arrange(); }
    // Lays the buttons out from the left, in their order, as the tool bar did.
    void arrange() {
        TToolBar* t = bar();
        int x = 0;
        // A copy of the child list is walked, so the loop does not depend on the list staying as
        // it is while SetBounds runs.
        for (TControl* c : std::vector<TControl*>(t->children())) {
            // Hidden children take no room, and the next ones close up.
            if (!c->Visible()) continue;
            int w = c->Width(), h = c->Height();
            if (auto* b = dynamic_cast<TToolButton*>(c)) {
                const bool sep = b->Style == TToolButtonStyle::tbsSeparator || b->Style == TToolButtonStyle::tbsDivider;
                w = sep ? 8 : t->ButtonWidth;
                // A caption shows when asked for, or when there is no
                // picture; the button is as wide as the window system's
                // font writes it.
                const std::string text = sep ? std::string() : tool_text(t, b, !tool_icon(renderer, b).isNull());
                if (!text.empty()) {
                    const QWidget* shown = renderer.widget_for(b);
                    const QFontMetrics metrics(shown ? shown->font() : bar_->font());
                    // The widest of ButtonWidth and the text measured both ways, each plus 16:
                    // ButtonWidth 23 with text measuring 40 and 44 gives 60.
                    w = std::max({w, text_width(t->Font(), text) + 16, metrics.horizontalAdvance(qs(text)) + 16});
                }
                // The 12 pixels of the drop-down arrow, the same zone ToolButtonWidget reads
                // presses in.
                if (b->Style == TToolButtonStyle::tbsDropDown) w += 12;
                // Controls other than tool buttons keep their own size.
                h = t->ButtonHeight;
            }
            // Bounds are set only when they change, so an unchanged layout sends no notifications.
            if (c->Left() != x || c->Top() != 0 || c->Width() != w || c->Height() != h) c->SetBounds(x, 0, w, h);
            x += w;
        }
    }

private:
    HookWidget* bar_;
};

// A QToolButton that passes presses on its split arrow to on_drop_down instead of opening a Qt
// menu.
class ToolButtonWidget : public QToolButton {
public:
    explicit ToolButtonWidget(QWidget* parent) : QToolButton(parent) {}
    std::function<void()> on_drop_down;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        // The arrow is the rightmost 12 pixels: on a 35-pixel button, presses at x 23 and beyond.
        if (on_drop_down && popupMode() == QToolButton::MenuButtonPopup && e->position().x() >= width() - 12) {
            on_drop_down();
            return;
        }
        QToolButton::mousePressEvent(e);
    }
};

class ToolButtonBinding : public Binding {
public:
    // Separators and dividers get a painted line widget and no button, so button_ stays null,
    // sync_state does nothing and passive_mouse is true.
    ToolButtonBinding(Renderer& r, TToolButton* b, QWidget* parent) : Binding(r, b) {
        const bool sep = b->Style == TToolButtonStyle::tbsSeparator || b->Style == TToolButtonStyle::tbsDivider;
        if (sep) {
            auto* line = new HookWidget(parent);
            line->on_paint = [line, b](QPainter& p) {
                // A separator draws nothing; a divider draws a shaded vertical line through the
                // middle, 2 pixels short of each end.
                if (b->Style != TToolButtonStyle::tbsDivider) return;
                qDrawShadeLine(&p, line->width() / 2, 2, line->width() / 2, line->height() - 2, line->palette(), true,
                               1, 0);
            };
            attach(line);
            return;
        }
        button_ = new ToolButtonWidget(parent);
        button_->setFocusPolicy(Qt::NoFocus);
        on(button_, &QToolButton::clicked, [this](bool) { user::click(control); });
        button_->on_drop_down = [this] {
            auto* tb = static_cast<TToolButton*>(control);
            TPopupMenu* menu = tb->DropdownMenu;
            if (!menu || !button_) return;
            // The menu opens under the button's bottom-left corner, in screen coordinates.
            const QPoint at = button_->mapToGlobal(QPoint(0, button_->height()));
            renderer.input([menu, tb, at] {
                // The menu learns which button opened it before it pops up.
                menu->PopupComponent = tb;
                menu->Popup(at.x(), at.y());
            });
        };
        attach(button_);
    }
    TToolButton* tool() const { return static_cast<TToolButton*>(control); }
    TToolBar* bar() const { return dynamic_cast<TToolBar*>(tool()->Parent()); }
    // A new caption may change the button's width, so the bar lays its buttons out again.
    void sync_caption() override {
        sync_state(Prop::Style);
        rearrange();
    }
    void sync_visible() override {
        Binding::sync_visible();
        rearrange();
    }
    // A click may toggle Down, so the checked state is read back from the control.
    void resync() override { sync_state(Prop::Down); }
    void sync_state(Prop) override {
        if (!button_) return;
        TToolButton* b = tool();
        TToolBar* t = bar();
        const QIcon ic = tool_icon(renderer, b);
        button_->setIcon(ic);
        button_->setIconSize(QSize(16, 16));
        const std::string text = tool_text(t, b, !ic.isNull());
        button_->setText(qs(ic.isNull() ? text : b->Caption()));
        // An empty text shows only the icon, no icon only the text, and both show text under the
        // icon.
        button_->setToolButtonStyle(text.empty()  ? Qt::ToolButtonIconOnly
                                    : ic.isNull() ? Qt::ToolButtonTextOnly
                                                  : Qt::ToolButtonTextUnderIcon);
        // Buttons outside a tool bar, and those of a flat bar, are raised only under the mouse.
        button_->setAutoRaise(!t || t->Flat);
        button_->setCheckable(b->Style == TToolButtonStyle::tbsCheck);
        button_->setChecked(b->Down());
        // Done once: the empty QMenu gives Qt a menu to draw the split arrow for, while presses on
        // the arrow go to on_drop_down before Qt sees them.
        if (b->Style == TToolButtonStyle::tbsDropDown && b->DropdownMenu &&
            button_->popupMode() != QToolButton::MenuButtonPopup) {
            button_->setPopupMode(QToolButton::MenuButtonPopup);
            button_->setMenu(new QMenu(button_));
        }
    }
    bool passive_mouse() const override { return !button_; }

private:
    ToolButtonWidget* button_ = nullptr;
    void rearrange() {
        // Does nothing when the button's parent has no tool bar binding.
        if (auto* tb = dynamic_cast<ToolBarBinding*>(renderer.binding_of(tool()->Parent()))) tb->arrange();
    }
};

// --- custom-painted hosts ------------------------------------------------------------

class CanvasBinding : public Binding {
public:
    CanvasBinding(Renderer& r, TControl* c, QWidget* parent) : Binding(r, c), area_(new HookWidget(parent)) {
        // Only windowed controls take the keyboard focus.
        if (dynamic_cast<TWinControl*>(c)) area_->setFocusPolicy(Qt::StrongFocus);
        // The widget gets mouse moves with no button held as well.
        area_->setMouseTracking(true);
        // Controls that cannot paint leave the surface unpainted.
        if (dynamic_cast<TPaintable*>(c)) area_->on_paint = [this](QPainter& p) { paint_control(control, p, false); };
        attach(area_);
    }
    void sync_caption() override { area_->update(); }
    void sync_state(Prop) override { area_->update(); }

private:
    HookWidget* area_;
};

}  // namespace

std::string caption_or_hint(const TControl* c) {
    if (!c->Caption().empty()) return c->Caption();
    // With neither caption nor hint, this is short_hint of an empty hint.
    return short_hint(c->Hint());
}

// The first test that matches decides the binding, so a control matching more than one kind gets
// the earliest in this order.
Binding* make_common_binding(Renderer& r, TControl* c, QWidget* parent) {
    if (auto* x = dynamic_cast<TTrackBar*>(c)) return new TrackBarBinding(r, x, parent);
    if (auto* x = dynamic_cast<TProgressBar*>(c)) return new ProgressBinding(r, x, parent);
    if (auto* x = dynamic_cast<TPageControl*>(c)) return new PageControlBinding(r, x, parent);
    if (auto* x = dynamic_cast<TTabSheet*>(c)) return new TabSheetBinding(r, x, parent);
    if (auto* x = dynamic_cast<TTreeView*>(c)) return new TreeBinding(r, x, parent);
    if (auto* x = dynamic_cast<TStatusBar*>(c)) return new StatusBarBinding(r, x, parent);
    if (auto* x = dynamic_cast<TToolBar*>(c)) return new ToolBarBinding(r, x, parent);
    if (auto* x = dynamic_cast<TToolButton*>(c)) return new ToolButtonBinding(r, x, parent);
    // make_grid_binding returns nullptr for controls it does not bind, which then fall through to
    // the canvas.
    if (Binding* b = make_grid_binding(r, c, parent)) return b;
    // The tab control, and any other control: a surface that paints itself
    // (when it can) and holds its children.
    return new CanvasBinding(r, c, parent);
}

}  // namespace gui
