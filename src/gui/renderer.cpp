/*
 * Mirrors the toolkit's forms and controls as Qt widgets and feeds Qt's input back to them. The
 * Renderer keeps one Binding per component, plus a widget-to-binding map. Each binding observes
 * its control and pushes property changes into its widget under a SyncGuard that blocks the
 * widget's signals. An application-wide event filter turns keys, mouse, focus and hover into
 * user:: calls, always through input(), which guards exceptions and counts dispatch depth so
 * deletions wait while an event is on the stack. Each form gets a FormWindow (menu bar plus client
 * area) whose syncing counter stops window and form from echoing each other's changes. Modal forms
 * run nested event loops that check_modal_loops ends.
 */
#include "gui/renderer.h"

#include <QAbstractEventDispatcher>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QCursor>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "gui/bindings.h"
#include "gui/form_window.h"
#include "gui/key_map.h"
#include "gui/qt_canvas.h"
#include "gui/qt_text.h"
#include "halvoren_build_paths.h"
#include "platform/comctrls.h"
#include "platform/exceptions.h"
#include "platform/forms.h"
#include "platform/grids.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/stdctrls.h"
#include "platform/window_place.h"

namespace gui {

namespace {

// Set by the constructor. The destructor clears it only while it still points at that renderer.
Renderer* g_renderer = nullptr;

// The icon theme of the commands' pictures: the desktop's, with Adwaita for
// the names it lacks. Without a desktop (or on a platform that gives no
// theme) Qt knows no theme and maybe not the theme folders: the
// freedesktop folders and Adwaita then.
void prepare_icon_theme() {
    // Adds the freedesktop icon folders Qt does not already search. The search paths are written
    // back only when something was added.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                           QStandardPaths::LocateDirectory))
        if (!paths.contains(folder)) paths << folder;
    if (paths != QIcon::themeSearchPaths()) QIcon::setThemeSearchPaths(paths);
    // "hicolor" is the base every theme builds on, named where no desktop
    // chose a theme; it has none of the standard command icons.
    const auto none = [](const QString& theme) { return theme.isEmpty() || theme == QLatin1String("hicolor"); };
    if (none(QIcon::themeName())) QIcon::setThemeName(QStringLiteral("Adwaita"));
    if (none(QIcon::fallbackThemeName())) QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

// Application() throws ScriptError when there is no application. Qt's event paths get null instead
// and carry on without one.
TApplication* app_or_null() {
    try {
        return Application();
    } catch (const ScriptError&) {
        return nullptr;
    }
}

// Depth-first search comparing pointers only, so an item pointer taken from a QAction's data is
// checked against the live tree without being dereferenced.
bool menu_contains(const TMenuItem* root, const TMenuItem* item) {
    if (!root) return false;
    if (root == item) return true;
    for (int i = 0; i < root->Count(); ++i)
        if (menu_contains(root->Items(i), item)) return true;
    return false;
}

// Only the direct children are updated. Submenus get theirs when fill_menu builds them.
void update_item_actions(TMenuItem* parent) {
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* m = parent->Items(i);
        if (m->Action()) m->Action()->Update();
    }
}

QString menu_text(const TMenuItem* m) {
    QString t = qs(m->Caption());
    // Qt shows the part after the tab as the item's shortcut text.
    if (m->ShortCut() != 0) t += u'\t' + qs(ShortCutToText(m->ShortCut()));
    return t;
}

// Only leaf items count as carrying a shortcut. A hidden or disabled item is skipped together with
// its whole submenu.
bool item_has_shortcut(const TMenuItem* parent, TShortCut sc) {
    for (int i = 0; i < parent->Count(); ++i) {
        const TMenuItem* m = parent->Items(i);
        if (!m->Visible() || !m->Enabled()) continue;
        if (m->ShortCut() == sc && m->Count() == 0) return true;
        if (item_has_shortcut(m, sc)) return true;
    }
    return false;
}

bool is_navigation(Word vk) {
    return vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN || vk == VK_HOME || vk == VK_END ||
           vk == VK_PRIOR || vk == VK_NEXT;
}

}  // namespace

// ---------------------------------------------------------------------------
// Binding

Binding::Binding(Renderer& r, TControl* c) : renderer(r), control(c) {}

// A control that reported Destroyed is not unobserved again. The widget leaves the lookup map
// first, so nothing arriving during its hiding is mapped to this dying binding. It is deleted
// later while input() is dispatching, since that event may still be using it.
Binding::~Binding() {
    if (control_alive && observer_) control->unobserve(observer_);
    if (widget) {
        renderer.unregister_widget(widget);
        widget->blockSignals(true);
        widget->hide();
        if (renderer.dispatching()) widget->deleteLater();
        else delete widget.data();
    }
}

// The widget is registered and the observer installed before sync_all, so the first full push
// already reaches a widget that events can map back to this binding.
void Binding::attach(QWidget* w) {
    widget = w;
    renderer.register_widget(w, this);
    observer_ = control->observe([this](TComponent*, Prop p) { on_change(p); });
    sync_all();
}

void Binding::on_change(Prop p) {
    if (p == Prop::Destroyed) {
        control_alive = false;
        // forget destroys this binding, so no member may be touched after it.
        renderer.forget(this);  // deletes this binding
        return;
    }
    if (!widget) return;
    SyncGuard guard(*this);
    sync(p);
}

void Binding::sync(Prop p) {
    switch (p) {
        case Prop::Bounds: place(); break;
        case Prop::Visible: sync_visible(); break;
        case Prop::Enabled: widget->setEnabled(control->Enabled()); break;
        case Prop::Hint:
            // The tooltip carries only the hint's short part, and it is empty when the control's
            // ShowHint is off.
            widget->setToolTip(control->ShowHint ? qs(short_hint(control->Hint())) : QString());
            // A hint that changes under the mouse (a tab strip's, tab by tab)
            // reaches the status bar at once.
            if (widget->underMouse()) {
                TControl* c = control;
                renderer.input([c] { user::hover(c); });
            }
            break;
        case Prop::Color:
        case Prop::Font: apply_color_and_font(); break;
        case Prop::Caption: sync_caption(); break;
        case Prop::Items:
            // New items of a windowed control may be new child controls, so the children are built
            // before the state is synced.
            if (dynamic_cast<TWinControl*>(control)) renderer.build_children(*this);
            sync_state(p);
            break;
        case Prop::Focus:
            // Focus is set only when the control is focused and the widget lacks focus, so a focus
            // change Qt itself caused does not set focus again.
            if (control->Focused() && focus_widget() && !focus_widget()->hasFocus())
                focus_widget()->setFocus(Qt::OtherFocusReason);
            break;
        case Prop::Repaint: widget->update(); break;
        default: sync_state(p); break;
    }
}

// The visibility comes last, so a widget appears already placed, coloured, captioned and in its
// state.
void Binding::sync_all() {
    if (!widget) return;
    SyncGuard guard(*this);
    place();
    widget->setEnabled(control->Enabled());
    widget->setToolTip(control->ShowHint ? qs(short_hint(control->Hint())) : QString());
    apply_color_and_font();
    sync_caption();
    for (Prop p : {Prop::Items, Prop::Checked, Prop::ItemIndex, Prop::Value, Prop::Down, Prop::Selection,
                   Prop::ActivePage, Prop::Style})
        sync_state(p);
    // A cursor not listed here leaves the widget's cursor as it was.
    switch (control->Cursor) {
        case TCursor::crHourGlass: widget->setCursor(Qt::WaitCursor); break;
        case TCursor::crCross: widget->setCursor(Qt::CrossCursor); break;
        case TCursor::crHandPoint: widget->setCursor(Qt::PointingHandCursor); break;
        case TCursor::crSizeAll: widget->setCursor(Qt::SizeAllCursor); break;
        case TCursor::crDrag: widget->setCursor(Qt::DragMoveCursor); break;
        case TCursor::crIBeam: widget->setCursor(Qt::IBeamCursor); break;
        case TCursor::crArrow: widget->setCursor(Qt::ArrowCursor); break;
        case TCursor::crNo: widget->setCursor(Qt::ForbiddenCursor); break;
        default: break;
    }
    sync_visible();
    widget->update();
}

// Any number of calls before the next turn of the event loop give one sync_all. The call is tied
// to token_, so Qt drops it if that object is gone by then.
void Binding::schedule_sync() {
    if (sync_scheduled_ || !widget) return;
    sync_scheduled_ = true;
    QTimer::singleShot(0, &token_, [this] {
        sync_scheduled_ = false;
        sync_all();
    });
}

void Binding::place() {
    // Negative control sizes become 0 for Qt.
    widget->setGeometry(control->Left(), control->Top(), std::max(0, control->Width()), std::max(0, control->Height()));
}

bool Binding::mouse_event(QWidget*, QMouseEvent*, QPoint) { return passive_mouse(); }

void Binding::apply_color_and_font() {
    // An empty QFont gives the widget no font of its own, so it follows its parent.
    if (!control->ParentFont) widget->setFont(qfont(control->Font()));
    else widget->setFont(QFont());
    // Only the roles set here are the widget's own; the rest follow the parent.
    QPalette pal;
    bool changed = false;
    const TColor c = control->Color();
    // Only a colour other than the control's default, clDefault and clNone is set. On a widget
    // drawn in the Window role the Button role takes the same colour.
    const bool explicit_color = c != default_color() && c != clDefault && c != clNone;
    if (explicit_color) {
        pal.setColor(background_role(), qcolor(c));
        if (background_role() == QPalette::Window) pal.setColor(QPalette::Button, qcolor(c));
        changed = true;
    }
    // A font colour is set for the three text roles only when the control has its own font and a
    // colour other than clWindowText or clDefault.
    if (!control->ParentFont && control->Font().Color != clWindowText && control->Font().Color != clDefault) {
        const QColor fc = qcolor(control->Font().Color);
        pal.setColor(QPalette::WindowText, fc);
        pal.setColor(QPalette::Text, fc);
        pal.setColor(QPalette::ButtonText, fc);
        changed = true;
    }
    if (changed) widget->setPalette(pal);
    else widget->setPalette(QPalette());
    // The background is filled only for an explicit colour and only by bindings whose widget fills
    // its background.
    widget->setAutoFillBackground(explicit_color && fills_background());
}

// Keeps the widget's previous signal blocking, to restore it at the end, so guards can nest.
// syncing_ counts them so the binding knows the change came from the control.
SyncGuard::SyncGuard(Binding& b) : b_(b), blocked_(b.widget ? b.widget->blockSignals(true) : false) { ++b_.syncing_; }

SyncGuard::~SyncGuard() {
    --b_.syncing_;
    // The widget may have been taken away meanwhile.
    if (b_.widget) b_.widget->blockSignals(blocked_);
}

void HookWidget::paintEvent(QPaintEvent* e) {
    // A hook that paints replaces the widget's own painting entirely.
    if (on_paint) {
        QPainter p(this);
        on_paint(p);
        return;
    }
    QWidget::paintEvent(e);
}

void HookWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The hook runs after Qt has applied the new size.
    if (on_resize) on_resize();
}

// EAbort ends the work silently. Any other std::exception is shown at the next turn of the event
// loop, outside the painting or handling that raised it. The message is copied because the
// exception is gone by then. Exceptions not derived from std::exception are not caught here.
void run_deferred_errors(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        const std::string message = e.what();
        QTimer::singleShot(0, [message] {
            if (TApplication* app = app_or_null()) app->ShowException(Exception(message));
        });
    }
}

// Only TPaintable controls are drawn. The canvas starts with the control's font and its colour as
// brush, and an error while painting is reported afterwards instead of unwinding through the paint
// event.
void paint_control(TControl* c, QPainter& painter, bool fill_background) {
    auto* paintable = dynamic_cast<TPaintable*>(c);
    if (!paintable) return;
    if (fill_background) painter.fillRect(QRect(0, 0, c->Width(), c->Height()), qcolor(c->Color()));
    QtCanvas canvas(painter);
    canvas.Font = c->Font();
    canvas.Brush.Color = c->Color();
    run_deferred_errors([&] { paintable->PaintTo(canvas); });
}

// ---------------------------------------------------------------------------
// The form's binding: its widget is the window's client area.

namespace {

// A form's binding: its widget is the client area, while the window, its style, state, caption and
// enabling are handled here.
class FormBinding : public Binding {
public:
    FormBinding(Renderer& r, TForm* f, FormWindow* w) : Binding(r, f), window(w) {}
    FormWindow* window;
    TForm* form() const { return static_cast<TForm*>(control); }

    void place() override {
        // Not while the window itself changes the form (its size, place or
        // state): the window is as the form is then.
        if (window && !window->syncing) window->fit_to_form();
    }
    // A form's visibility goes through Prop::Visible in sync, which shows or hides the whole
    // window.
    void sync_visible() override {}
    void sync(Prop p) override {
        switch (p) {
            case Prop::Visible:
                if (!window) return;
                // A visible modal form is shown by run_modal, not here.
                if (form()->Visible() && !form()->Modal()) renderer.show_form(*form());
                else if (!form()->Visible()) renderer.hide_form(*form());
                return;
            case Prop::Style:
                if (window) window->apply_styles();
                // On the offscreen platform windows are not raised or activated.
                if (window && window->isVisible() && QGuiApplication::platformName() != QLatin1String("offscreen")) {
                    window->raise();
                    window->activateWindow();
                }
                return;
            case Prop::Enabled: window->setEnabled(form()->Enabled()); return;
            default: Binding::sync(p);
        }
    }
    void sync_caption() override {
        if (!window) return;
        QString title = qs(form()->Caption());
        // An untitled main form takes the application's title.
        if (title.isEmpty())
            if (TApplication* app = app_or_null(); app && app->MainForm() == form()) title = qs(app->Title);
        window->setWindowTitle(title);
    }
    // Mouse events on the form's client area also go on to Qt.
    bool passive_mouse() const override { return true; }
};

}  // namespace

// ---------------------------------------------------------------------------
// FormWindow

FormWindow::FormWindow(Renderer& renderer, TForm& form, QWidget* parent)
    : QWidget(parent, parent ? Qt::Window : Qt::WindowFlags()),
      renderer_(renderer),
      form_(form),
      client_(new HookWidget(this)) {
    // Closing never deletes the window, since closeEvent only asks the form. Windows are deleted
    // by the Renderer. A window with a parent is still a top-level window, because of the
    // Qt::Window flag given above.
    setAttribute(Qt::WA_DeleteOnClose, false);
    client_->setFocusPolicy(Qt::NoFocus);
    setFont(qfont(form.Font()));
    apply_styles();
}

// Leaves the observed main menu's observers before the window goes.
FormWindow::~FormWindow() {
    if (observed_menu_) observed_menu_->unobserve(menu_observer_);
}

// The height of a hidden or absent menu bar is 0, so the client area takes the whole window.
int FormWindow::menu_height() const { return menu_bar_ && !menu_bar_->isHidden() ? menu_bar_->sizeHint().height() : 0; }

void FormWindow::layout_parts() {
    const int mh = menu_height();
    if (menu_bar_) menu_bar_->setGeometry(0, 0, width(), mh);
    // The menu bar sits at the top and the client area takes the rest. The client's height never
    // goes below 0.
    client_->setGeometry(0, mh, width(), std::max(0, height() - mh));
}

// syncing stays raised so the resize and move this causes are not reported back to the form. The
// window is the form's size plus the menu bar: a 400-pixel-high form under a 24-pixel bar gives
// 424. Fixed border styles get a fixed size. Other styles get the form's minimum constraints, with
// the menu bar added to a minimum height above 0.
void FormWindow::fit_to_form() {
    ++syncing;
    const QSize want(std::max(1, form_.Width()), std::max(1, form_.Height() + menu_height()));
    const bool fixed = form_.BorderStyle == TFormBorderStyle::bsDialog ||
                       form_.BorderStyle == TFormBorderStyle::bsSingle ||
                       form_.BorderStyle == TFormBorderStyle::bsToolWindow;
    if (fixed) setFixedSize(want);
    else {
        const TSizeConstraints& least = form_.Constraints;
        setMinimumSize(least.MinWidth, least.MinHeight > 0 ? least.MinHeight + menu_height() : 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // A maximized or minimized window keeps its size. It is only moved once it has been placed and
    // only for a designed position.
    if (size() != want && form_.WindowState() == TWindowState::wsNormal) resize(want);
    if (placed && form_.Position == TPosition::poDesigned && pos() != QPoint(form_.Left(), form_.Top()))
        move(form_.Left(), form_.Top());
    layout_parts();
    --syncing;
}

namespace {

// Right and bottom lie just past the rectangle: left + width and top + height.
TRect trect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// The free areas of the screens.
std::vector<TRect> screen_areas() {
    std::vector<TRect> out;
    for (const QScreen* s : QGuiApplication::screens()) out.push_back(trect(s->availableGeometry()));
    return out;
}

}  // namespace

// The margins are the distances between the frame and the inner window on each side.
QMargins FormWindow::frame_margins() const {
    auto margins = [](const QWidget* w) {
        const QRect f = w->frameGeometry(), g = w->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    };
    // A window not shown yet has no frame: the main window's stands for it.
    if (isVisible() || frameGeometry() != geometry()) return margins(this);
    // Only a visible main window other than this one lends its margins. Without one the margins
    // are zero.
    if (TApplication* app = app_or_null(); app && app->MainForm() && app->MainForm() != &form_)
        if (const QWidget* main = renderer_.existing_window(*app->MainForm()); main && main->isVisible())
            return margins(main);
    return {};
}

QWidget* FormWindow::owner_window() const {
    TApplication* app = app_or_null();
    // The window it is opened from: the modal window under it, else the
    // active form, else the main window.
    if (QWidget* m = QApplication::activeModalWidget(); m && m != this && m->isVisible()) return m;
    if (app && app->ActiveForm() && app->ActiveForm() != &form_)
        if (QWidget* w = renderer_.existing_window(*app->ActiveForm()); w && w->isVisible()) return w;
    if (app && app->MainForm() && app->MainForm() != &form_)
        if (QWidget* w = renderer_.existing_window(*app->MainForm()); w && w->isVisible()) return w;
    return nullptr;
}

// First showings and later ones differ. Screen-centred and designed positions apply only at the
// first. Owner-centred windows are centred over the owner, or the free area as a first fallback,
// at each showing. poDefault leaves the window where it is. The resulting frame is then kept on
// the screens' free areas.
void FormWindow::place() {
    const bool first = !placed;
    placed = true;
    // placed is set even for a maximized or minimized window, which is not moved here.
    if (form_.WindowState() != TWindowState::wsNormal) return;
    ++syncing;
    // The frame's size is the window's plus the margins: 400 × 300 with margins of 1, 30, 1 and 1
    // gives 402 × 331.
    const QSize frame = size().grownBy(frame_margins());
    QRect area;
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) area = s->availableGeometry();
    // Where the frame's top-left corner goes; none: where it is.
    std::optional<TRect> at;
    switch (form_.Position) {
        case TPosition::poScreenCenter:
        case TPosition::poDesktopCenter:
            if (first && area.isValid()) at = centred_over(trect(area), frame.width(), frame.height());
            break;
        case TPosition::poMainFormCenter:
        case TPosition::poOwnerFormCenter: {
            // Over its owner at every showing (the owner may have moved).
            QWidget* owner = nullptr;
            if (form_.Position == TPosition::poOwnerFormCenter) {
                owner = owner_window();
            } else if (TApplication* app = app_or_null(); app && app->MainForm() && app->MainForm() != &form_) {
                owner = renderer_.existing_window(*app->MainForm());
                if (owner && !owner->isVisible()) owner = nullptr;
            }
            if (owner) at = centred_over(trect(owner->frameGeometry()), frame.width(), frame.height());
            else if (first && area.isValid()) at = centred_over(trect(area), frame.width(), frame.height());
            break;
        }
        case TPosition::poDesigned:
            if (first)
                at = TRect{form_.Left(), form_.Top(), form_.Left() + frame.width(), form_.Top() + frame.height()};
            break;
        case TPosition::poDefault: break;
    }
    // Later showings of the others: where the user left the frame. The
    // window's own position may have drifted meanwhile (a window given to
    // another owner forgets its frame).
    const bool owner_centred = form_.Position == TPosition::poMainFormCenter ||
                               form_.Position == TPosition::poOwnerFormCenter;
    if (!first && !at && left_at_ && !owner_centred)
        at = TRect{left_at_->x(), left_at_->y(), left_at_->x() + frame.width(), left_at_->y() + frame.height()};
    const QPoint now = pos();
    const TRect wanted = at.value_or(TRect{now.x(), now.y(), now.x() + frame.width(), now.y() + frame.height()});
    const TRect kept = kept_on_screen(wanted, screen_areas());
    const QPoint to(kept.Left, kept.Top);
    // A requested place is moved to even when it equals the current position. shown_at_ lets
    // keep_on_screen check the frame once the window manager has placed it.
    if (to != now || at) move(to);
    shown_at_ = to;
    // The form knows where its window stands (the main window stores it).
    if (to != QPoint(form_.Left(), form_.Top())) form_.SetBounds(to.x(), to.y(), form_.Width(), form_.Height());
    --syncing;
}

// Only a visible window in normal state stores where its frame stands, for the next showing.
void FormWindow::remember_place() {
    if (isVisible() && !isMinimized() && !isMaximized() && form_.WindowState() == TWindowState::wsNormal)
        left_at_ = frameGeometry().topLeft();
}

// shown_at_ is taken and cleared, so only the first check after a showing moves the frame back to
// where that showing put it. Later checks only pull a frame back onto the screens' free areas.
void FormWindow::keep_on_screen() {
    if (!isVisible() || isMinimized() || isMaximized() || form_.WindowState() != TWindowState::wsNormal) return;
    // The frame where this showing put it (a window manager may have put
    // the frame, not the window, there).
    if (const std::optional<QPoint> wanted = std::exchange(shown_at_, std::nullopt);
        wanted && frameGeometry().topLeft() != *wanted)
        move(*wanted);
    const TRect frame = trect(frameGeometry());
    const TRect kept = kept_on_screen(frame, screen_areas());
    if (kept == frame) return;
    // The move reaches the form as the user's would.
    move(QPoint(kept.Left, kept.Top));
}

// Clears the window type and every hint this method sets, then derives them from the form's border
// style and stay-on-top rule.
void FormWindow::apply_styles() {
    const bool was_visible = isVisible();
    Qt::WindowFlags f = windowFlags() & ~(Qt::WindowType_Mask | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint |
                                          Qt::WindowMinMaxButtonsHint);
    switch (form_.BorderStyle) {
        case TFormBorderStyle::bsNone: f |= Qt::Window | Qt::FramelessWindowHint; break;
        case TFormBorderStyle::bsDialog: f |= Qt::Dialog; break;
        case TFormBorderStyle::bsToolWindow:
        case TFormBorderStyle::bsSizeToolWin: f |= Qt::Tool; break;
        default: f |= Qt::Window | Qt::WindowMinMaxButtonsHint; break;
    }
    // A window stays above the window it belongs to: over a window that
    // stays on top, it stays on top too.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (form_.FormStyle() == TFormStyle::fsStayOnTop ||
        (owner && owner->isVisible() && (owner->windowFlags() & Qt::WindowStaysOnTopHint)))
        f |= Qt::WindowStaysOnTopHint;
    // setWindowFlags hides a widget, so it is avoided whenever possible. When the flags are
    // unchanged nothing happens. When only the stay-on-top hint differs on an existing window, it
    // is changed on the window handle directly.
    if (f == windowFlags()) return;
    if ((f ^ windowFlags()) == Qt::WindowStaysOnTopHint && testAttribute(Qt::WA_WState_Created) && windowHandle()) {
        // The hint alone changes on the window as it is: no hiding, no new
        // window.
        overrideWindowFlags(f);
        windowHandle()->setFlag(Qt::WindowStaysOnTopHint, (f & Qt::WindowStaysOnTopHint) != 0);
        return;
    }
    // A window that was visible before setWindowFlags hid it is shown again.
    setWindowFlags(f);
    if (was_visible) show();
}

// Follows the form's Menu pointer and observes only the current menu. An observer id of 0 means
// none. On Destroyed the pointer is cleared before the rebuild is scheduled, so the rebuild finds
// no menu.
void FormWindow::observe_menu() {
    TMainMenu* m = form_.Menu;
    if (m == observed_menu_) return;
    if (observed_menu_) observed_menu_->unobserve(menu_observer_);
    observed_menu_ = m;
    menu_observer_ = 0;
    if (m)
        menu_observer_ = m->observe([this](TComponent*, Prop p) {
            if (p == Prop::Destroyed) {
                observed_menu_ = nullptr;
                menu_observer_ = 0;
            }
            if (p == Prop::Items || p == Prop::Checked || p == Prop::Destroyed) schedule_menu();
        });
}

// Many menu changes before the next turn of the event loop give one rebuild. The call is dropped
// with the window.
void FormWindow::schedule_menu() {
    if (menu_scheduled_) return;
    menu_scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        menu_scheduled_ = false;
        rebuild_menu();
    });
}

// Only the visible top-level items count, each by caption, enabling and whether it opens a
// submenu. Comparing this with built_titles_ shows whether the bar itself must change.
std::vector<FormWindow::title_state> FormWindow::current_titles() const {
    std::vector<title_state> titles;
    if (!observed_menu_) return titles;
    TMenuItem* root = observed_menu_->Items();
    for (int i = 0; i < root->Count(); ++i) {
        const TMenuItem* item = root->Items(i);
        if (item->Visible()) titles.push_back({item, item->Caption(), item->Enabled(), item->Count() > 0});
    }
    return titles;
}

QMenu* FormWindow::open_menu() const {
    if (!menu_bar_) return nullptr;
    for (QAction* a : menu_bar_->actions())
        if (a->menu() && a->menu()->isVisible()) return a->menu();
    return nullptr;
}

// A rebuild waits while a menu command runs or a bar menu is open, and runs once these end. The
// items inside the menus are not built here: fill_menu builds them each time a menu opens.
void FormWindow::rebuild_menu() {
    if (menu_command_running_) {
        menu_rebuild_waiting_ = true;
        return;
    }
    observe_menu();
    // The titles are as built: the menus show their items as they open
    // (a menu that opens runs handlers that change its items' states).
    if (menu_bar_ && !menu_bar_->isHidden() && current_titles() == built_titles_) return;
    // A menu of the bar is open: the bar is built again once it closes.
    if (QMenu* open = open_menu()) {
        // The flag keeps a second call from connecting another handler to the same menu. The
        // connection removes itself after firing once.
        if (!menu_rebuild_waiting_) {
            menu_rebuild_waiting_ = true;
            QObject::connect(
                open, &QMenu::aboutToHide, this,
                [this] {
                    menu_rebuild_waiting_ = false;
                    schedule_menu();
                },
                Qt::SingleShotConnection);
        }
        return;
    }
    const int old_height = menu_height();
    built_titles_ = current_titles();
    if (!observed_menu_ || observed_menu_->Items()->Count() == 0) {
        if (menu_bar_) menu_bar_->hide();
    } else {
        if (!menu_bar_) {
            menu_bar_ = new QMenuBar(this);
            // Every item of the bar and its menus arrives here when chosen.
            QObject::connect(menu_bar_, &QMenuBar::triggered, this, [this](QAction* a) {
                auto* item = reinterpret_cast<TMenuItem*>(a->data().value<quintptr>());
                if (!item || !observed_menu_ || !menu_contains(observed_menu_->Items(), item)) return;
                // Qt's menu that sent the action is still on the stack.
                const bool outer = !menu_command_running_;
                menu_command_running_ = true;
                renderer_.input([item] { user::choose_menu(item); });
                if (!outer) return;
                menu_command_running_ = false;
                if (menu_rebuild_waiting_) {
                    menu_rebuild_waiting_ = false;
                    schedule_menu();
                }
            });
        }
        // clear() removes the bar's actions. The old QMenus are still its children and are deleted
        // later, since one may be on the stack.
        menu_bar_->clear();
        for (QObject* child : menu_bar_->children())
            if (auto* m = qobject_cast<QMenu*>(child)) m->deleteLater();
        TMenuItem* root = observed_menu_->Items();
        TImageList* images = observed_menu_->Images;
        for (int i = 0; i < root->Count(); ++i) {
            TMenuItem* item = root->Items(i);
            if (!item->Visible()) continue;
            if (item->Count() > 0) {
                auto* menu = new QMenu(qs(item->Caption()), menu_bar_);
                menu->setEnabled(item->Enabled());
                menu_bar_->addMenu(menu);
                // The item is checked against the live tree before its menu is filled, because the
                // menu may have been rebuilt or destroyed since.
                QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu, item, images] {
                    if (observed_menu_ && menu_contains(observed_menu_->Items(), item))
                        renderer_.fill_menu(menu, item, images);
                });
            } else {
                QAction* a = menu_bar_->addAction(qs(item->Caption()));
                a->setEnabled(item->Enabled());
                // The item pointer travels in the action's data and is checked with menu_contains
                // when the action is triggered.
                a->setData(QVariant::fromValue(reinterpret_cast<quintptr>(item)));
            }
        }
        menu_bar_->show();
    }
    // A bar that appeared, disappeared or changed height changes the window's height, so the
    // window is fitted to the form again.
    if (menu_height() != old_height) fit_to_form();
    else layout_parts();
}

// At a first showing the window manager may not maximize at once. The state is checked again at
// the next turn of the event loop and once more after 300 ms. While maximizing_ is set,
// changeEvent does not report the in-between states to the form.
void FormWindow::show_maximized() {
    const bool first = !isVisible();
    showMaximized();
    if (!first) return;
    maximizing_ = true;
    QTimer::singleShot(0, this, [this] { keep_maximized(); });
    QTimer::singleShot(300, this, [this] { end_maximizing(); });
}

void FormWindow::end_maximizing() {
    if (!maximizing_) return;
    keep_maximized();
    maximizing_ = false;
}

// Only a form that wants to be maximized and whose window is visible and not minimized is
// corrected. A window not maximized is asked to be. A window maximized but smaller than the free
// area is given the free area less its frame.
void FormWindow::keep_maximized() {
    if (form_.WindowState() != TWindowState::wsMaximized || !isVisible() || isMinimized()) return;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    const QRect frame = frameGeometry();
    if (isMaximized() && frame.width() >= area.width() && frame.height() >= area.height()) return;
    // The window's answer (its new size) reaches the form as the user's would.
    if (!isMaximized()) {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    } else {
        // Maximized in name only: the free area, less the frame.
        const QRect inner = geometry();
        setGeometry(area.marginsRemoved(QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                                                 frame.right() - inner.right(), frame.bottom() - inner.bottom())));
    }
}

void FormWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // The user (through the window manager) maximized or restored the
    // window: the form keeps it, and the next start opens the same way.
    if (e->type() != QEvent::WindowStateChange || syncing || maximizing_ || !isVisible()) return;
    const TWindowState state = isMinimized()   ? TWindowState::wsMinimized
                               : isMaximized() ? TWindowState::wsMaximized
                                               : TWindowState::wsNormal;
    if (state == form_.WindowState()) return;
    TForm* f = &form_;
    ++syncing;
    renderer_.input([f, state] { f->SetWindowState(state); });
    --syncing;
}

void FormWindow::closeEvent(QCloseEvent* e) {
    // The close button is the user closing the form: the form decides (and
    // hides the window through its Visible).
    e->ignore();
    if (syncing) return;
    TForm* f = &form_;
    renderer_.input([f] { user::close(f); });
}

// The form takes the client area's size, so the menu bar's height is not counted in it.
void FormWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layout_parts();
    if (syncing || !isVisible()) return;
    const int w = client_->width(), h = client_->height();
    if (w == form_.Width() && h == form_.Height()) return;
    TForm* f = &form_;
    ++syncing;
    renderer_.input([f, w, h] { f->SetBounds(f->Left(), f->Top(), w, h); });
    --syncing;
}

void FormWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    // Before its first placement a window's moves are the window manager's, not the user's, so
    // they are not reported.
    if (syncing || !isVisible() || !placed) return;
    const QPoint p = pos();
    if (p.x() == form_.Left() && p.y() == form_.Top()) return;
    TForm* f = &form_;
    ++syncing;
    renderer_.input([f, p] { f->SetBounds(p.x(), p.y(), f->Width(), f->Height()); });
    --syncing;
}

bool FormWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowBlocked) blocked_ = true;
    if (e->type() == QEvent::WindowUnblocked) blocked_ = false;
    // A window that a modal one blocks, activated (a click on it), brings
    // the modal window back: restored when minimized, in front, active.
    if (e->type() == QEvent::WindowActivate && blocked_) {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (modal && modal != this)
            QTimer::singleShot(0, this, [modal] {
                if (!modal || !modal->isVisible()) return;
                if (modal->isMinimized()) modal->showNormal();
                modal->raise();
                modal->activateWindow();
            });
    }
    if (e->type() == QEvent::WindowActivate) {
        TApplication* app = app_or_null();
        // The form becomes the active one and gets OnActivate only outside modal runs and only
        // when it is not already active.
        if (app && app->modal_depth() == 0 && app->ActiveForm() != &form_ && form_.Visible()) {
            TForm* f = &form_;
            renderer_.input([app, f] {
                app->set_active_form(f);
                fire(f, f->OnActivate, f);
            });
        }
    } else if (e->type() == QEvent::WindowDeactivate) {
        if (form_.OnDeactivate && form_.Visible()) {
            TForm* f = &form_;
            renderer_.input([f] { fire(f, f->OnDeactivate, f); });
        }
    }
    return QWidget::event(e);
}

// ---------------------------------------------------------------------------
// Renderer

Renderer* Renderer::instance() { return g_renderer; }

// Filters the events of the whole application. Each time the event loop is about to sleep, the
// modal loops are checked and the application's pending work is queued.
Renderer::Renderer() {
    g_renderer = this;
    prepare_icon_theme();
    qApp->installEventFilter(this);
    if (auto* d = QAbstractEventDispatcher::instance())
        connect(d, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            check_modal_loops();
            schedule_pending();
        });
}

// end_drag gives back an overridden cursor. tearing_down_ stops the event filter and the
// pending-work scheduling. The windows are held by QPointer, so one already deleted while the
// bindings were cleared is skipped. Deferred deletions are then run at once.
Renderer::~Renderer() {
    end_drag();
    tearing_down_ = true;
    qApp->removeEventFilter(this);
    // Windows first (each deletes its widgets), then the bindings.
    std::vector<QPointer<QWidget>> windows;
    for (auto& [c, b] : bindings_)
        if (auto* fb = dynamic_cast<FormBinding*>(b.get())) windows.emplace_back(fb->window);
    bindings_.clear();
    for (auto& w : windows) delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (g_renderer == this) g_renderer = nullptr;
}

Binding* Renderer::binding_of(const TComponent* c) const {
    const auto it = bindings_.find(c);
    return it == bindings_.end() ? nullptr : it->second.get();
}

// Walks from the widget up through its parents to the nearest registered one. A form's window
// stands for its form's binding. The walk stops at a window's edge, so a widget never maps to the
// binding of the window that owns it.
Binding* Renderer::binding_at(QWidget* w) const {
    for (; w; w = w->parentWidget()) {
        const auto it = by_widget_.find(w);
        if (it != by_widget_.end()) return it->second;
        if (auto* fw = dynamic_cast<FormWindow*>(w)) return binding_of(&fw->form());
        if (w->isWindow()) return nullptr;
    }
    return nullptr;
}

void Renderer::register_widget(QWidget* w, Binding* b) { by_widget_[w] = b; }

void Renderer::unregister_widget(QWidget* w) { by_widget_.erase(w); }

QWidget* Renderer::widget_for(const TComponent* c) const {
    Binding* b = binding_of(c);
    return b ? b->widget.data() : nullptr;
}

FormWindow* Renderer::existing_window(const TForm& form) const {
    auto* b = dynamic_cast<FormBinding*>(binding_of(&form));
    return b ? b->window : nullptr;
}

// Windows are made on demand. Every form other than the main one gets the main form's window as
// parent, making that one first if needed. The binding is stored before it is attached and its
// children built, so lookups made meanwhile find it.
FormWindow* Renderer::window_for(TForm& form) {
    if (FormWindow* w = existing_window(form)) return w;
    QWidget* parent = nullptr;
    if (TApplication* app = app_or_null(); app && app->MainForm() && app->MainForm() != &form)
        parent = window_for(*app->MainForm());
    auto* window = new FormWindow(*this, form, parent);
    auto binding = std::make_unique<FormBinding>(*this, &form, window);
    FormBinding* raw = binding.get();
    bindings_[&form] = std::move(binding);
    raw->attach(window->client());
    build_children(*raw);
    window->rebuild_menu();
    return window;
}

// The factories are tried in this order and the first binding made wins. A control no factory
// knows gets no widget.
Binding* Renderer::create_binding(TControl* c, QWidget* parent) {
    Binding* b = make_zoom_binding(*this, c, parent);
    if (!b) b = make_standard_binding(*this, c, parent);
    if (!b) b = make_common_binding(*this, c, parent);
    if (!b) return nullptr;
    bindings_[c] = std::unique_ptr<Binding>(b);
    return b;
}

// Makes bindings for new children, each new windowed child building its own children. An existing
// widget found under another parent is moved under this host and synced again, except a tab
// sheet's.
void Renderer::build_children(Binding& parent) {
    auto* w = dynamic_cast<TWinControl*>(parent.control);
    QWidget* host = parent.container();
    if (!w || !host) return;
    for (TControl* c : w->children()) {
        // A control on its way out gets no widget (it has told its observers).
        if (c->ComponentState() & csDestroying) continue;
        Binding* b = binding_of(c);
        if (!b) {
            b = create_binding(c, host);
            if (!b) continue;
            if (dynamic_cast<TWinControl*>(c)) build_children(*b);
        } else if (b->widget && b->widget->parentWidget() != host && !dynamic_cast<TTabSheet*>(c)) {
            b->widget->setParent(host);
            b->sync_all();
        }
    }
    parent.children_built();
    // Graphic controls lie under the windowed ones, each kind in creation order.
    if (dynamic_cast<TPageControl*>(w)) return;
    for (int pass = 0; pass < 2; ++pass)
        for (TControl* c : w->children()) {
            const bool windowed = dynamic_cast<TWinControl*>(c) != nullptr;
            if (windowed != (pass == 1)) continue;
            if (Binding* b = binding_of(c); b && b->widget && b->widget->parentWidget() == host) b->widget->raise();
        }
}

// A binding no longer stored under its control is ignored. For a form, the modal loops running it
// are ended. The binding's widget is cleared first, because the client area belongs to the window
// and goes with it. Only then is the window hidden and deleted, later if an event is being
// dispatched.
void Renderer::forget(Binding* b) {
    const TComponent* key = b->control;
    auto it = bindings_.find(key);
    if (it == bindings_.end() || it->second.get() != b) return;
    std::unique_ptr<Binding> owned = std::move(it->second);
    bindings_.erase(it);
    if (auto* fb = dynamic_cast<FormBinding*>(owned.get())) {
        QPointer<FormWindow> window = fb->window;
        for (auto& loop : modal_loops_)
            if (loop.form == static_cast<const TComponent*>(key)) loop.loop->quit();
        owned->widget = nullptr;  // the window deletes its client area
        owned.reset();
        if (window) {
            window->hide();
            if (dispatching()) window->deleteLater();
            else delete window.data();
        }
        return;
    }
    owned.reset();
}

// The menu comes first, since it changes the window's height, then the styles, the size and the
// place. The window is shown under syncing, so its own state and geometry events are not reported
// back to the form.
void Renderer::show_form(TForm& form) {
    FormWindow* w = window_for(form);
    w->rebuild_menu();
    w->apply_styles();
    w->fit_to_form();
    w->place();
    ++w->syncing;
    switch (form.WindowState()) {
        case TWindowState::wsMaximized: w->show_maximized(); break;
        case TWindowState::wsMinimized: w->showMinimized(); break;
        case TWindowState::wsNormal: w->show(); break;
    }
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        w->raise();
        w->activateWindow();
    }
    --w->syncing;
    // Once the window manager has framed it, the title bar is looked at
    // again: a frame put above the screen (a place stored for the inner
    // window, a frame larger than guessed) comes down onto it.
    QTimer::singleShot(0, w, [w] { w->keep_on_screen(); });
}

// The place is remembered before hiding. A modal window loses its modality and goes back under the
// main window. check_modal_loops then lets run_modal's loop end.
void Renderer::hide_form(TForm& form) {
    FormWindow* w = existing_window(form);
    if (!w) return;
    const bool modal = w->windowModality() != Qt::NonModal;
    w->remember_place();
    ++w->syncing;
    w->hide();
    if (modal) {
        w->setWindowModality(Qt::NonModal);
        // Back under the main window, which lives as long as every window.
        give_owner(*w, main_window());
    }
    --w->syncing;
    check_modal_loops();
    // Once the modal run is over (the form that was active before is active
    // again), its window takes the keyboard back where it was.
    if (modal) QTimer::singleShot(0, this, [this] { give_keyboard_back(); });
}

// Returns the keyboard to the form that is active after a modal run: its window is raised and
// activated, and Qt's focus goes to its active control's widget. A window that is hidden, disabled
// or below another modal window is left alone.
void Renderer::give_keyboard_back() {
    TApplication* app = app_or_null();
    TForm* form = app ? app->ActiveForm() : nullptr;
    FormWindow* w = form ? existing_window(*form) : nullptr;
    if (!w || !w->isVisible() || !w->isEnabled()) return;
    // Another modal window showing keeps the keyboard.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != w) return;
    // The window comes back in front of the window it was opened from (a
    // window manager may have put that one over it).
    if (w->isMinimized()) w->showNormal();
    w->raise();
    if (!w->isActiveWindow()) {
        w->activateWindow();
        QApplication::setActiveWindow(w);
    }
    Binding* b = form->ActiveControl() ? binding_of(form->ActiveControl()) : nullptr;
    QWidget* target = b ? b->focus_widget() : nullptr;
    if (target && target->isVisible() && target->window() == w && !target->hasFocus())
        target->setFocus(Qt::ActiveWindowFocusReason);
}

FormWindow* Renderer::main_window() const {
    TApplication* app = app_or_null();
    return app && app->MainForm() ? existing_window(*app->MainForm()) : nullptr;
}

// setParent is given the window's own flags, so the window stays a top-level window. The position
// is put back because reparenting may move it.
void Renderer::give_owner(FormWindow& w, QWidget* owner) {
    if (!owner || owner == &w || w.parentWidget() == owner) return;
    const QPoint at = w.pos();
    w.setParent(owner, w.windowFlags());
    w.move(at);
}

// Only a hidden window gets an owner and modality: the modal FormWindow it opens over, else the
// main window. A form whose ModalResult is already set returns without running a loop. The loop is
// registered so check_modal_loops and forget can end it, and it is found again by address
// afterwards, since nested runs add and remove their own loops meanwhile.
void Renderer::run_modal(TForm& form) {
    FormWindow* w = window_for(form);
    if (!w->isVisible()) {
        // The window it is opened from owns it while it shows: the window
        // manager keeps it over that one and gives the keyboard back to it
        // when it closes.
        QWidget* below = QApplication::activeModalWidget();
        give_owner(*w, dynamic_cast<FormWindow*>(below) ? below : main_window());
        w->setWindowModality(Qt::ApplicationModal);
        show_form(form);
    }
    if (form.ModalResult() != mrNone) return;
    QEventLoop loop;
    modal_loops_.push_back({&form, &loop});
    loop.exec();
    modal_loops_.erase(std::remove_if(modal_loops_.begin(), modal_loops_.end(),
                                      [&loop](const ModalLoop& m) { return m.loop == &loop; }),
                       modal_loops_.end());
}

void Renderer::check_modal_loops() {
    TApplication* app = app_or_null();
    for (auto& m : modal_loops_) {
        FormWindow* w = existing_window(*m.form);
        // A loop ends when its form has a result, has no visible window, or the application is
        // terminating.
        if (m.form->ModalResult() != mrNone || !w || !w->isVisible() || (app && app->Terminated())) m.loop->quit();
    }
}

// At most one queued call at a time. The pending work runs through input, like any other input.
void Renderer::schedule_pending() {
    if (pending_scheduled_ || tearing_down_) return;
    TApplication* app = app_or_null();
    if (!app || !app->has_pending()) return;
    pending_scheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            pending_scheduled_ = false;
            if (TApplication* a = app_or_null()) input([a] { a->process_pending(); });
        },
        Qt::QueuedConnection);
}

// dispatch_depth_ above 0 is what makes deletions wait until the event is done. Without an
// application the function does not run. The modal loops are checked after each call, because a
// handler may have set a ModalResult or hidden a form.
void Renderer::input(const std::function<void()>& fn) {
    ++dispatch_depth_;
    try {
        if (TApplication* app = app_or_null()) app->run_guarded(fn);
    } catch (const std::exception& e) {
        // Nothing may unwind through Qt's event dispatch: what the
        // application's guard lets through (a script error) is reported.
        std::fprintf(stderr, "halvoren: %s\n", e.what());
    }
    --dispatch_depth_;
    check_modal_loops();
}

// --- menus -----------------------------------------------------------------

QIcon Renderer::icon(const TImageList* list, int index) {
    // The image name is looked up as a theme icon first, then as a file path. An invalid list or
    // index, or an empty name, gives no icon.
    if (!list || index < 0 || index >= list->Count()) return {};
    const QString name = qs(list->ImageName(index));
    if (name.isEmpty()) return {};
    QIcon i = QIcon::fromTheme(name);
    if (!i.isNull()) return i;
    if (QFile::exists(name)) return QIcon(name);
    return {};
}

// Results are cached by name, including names that found nothing. The lookup order is the icon
// theme, then an SVG of that name in the program's folder, then one in the resource folder. A
// folder name of one character or none is not tried.
QIcon Renderer::named_icon(const std::string& name) {
    if (name.empty()) return {};
    if (const auto found = named_icons_.find(name); found != named_icons_.end()) return found->second;
    // An icon that draws nothing (a picture the system cannot read) counts
    // as none.
    const auto draws = [](const QIcon& i) { return !i.isNull() && !i.pixmap(QSize(16, 16)).isNull(); };
    QIcon icon = QIcon::fromTheme(qs(name));
    if (!draws(icon)) {
        icon = QIcon();
        for (const std::string& folder : {folders().program_folder, std::string(HALVOREN_RESOURCE_DIR "/")}) {
            const QString file = qs(folder + "icons/" + name + ".svg");
            if (folder.size() > 1 && QFile::exists(file) && draws(QIcon(file))) {
                icon = QIcon(file);
                break;
            }
        }
    }
    named_icons_[name] = icon;
    return icon;
}

QIcon Renderer::picture(const std::string& name, const TImageList* list, int index) {
    const QIcon named = named_icon(name);
    return named.isNull() ? icon(list, index) : named;
}

// A menu is rebuilt each time it opens. The old submenus are deleted later, since one may still be
// on the stack. The hover and hide hooks are connected only once per menu, marked by the property.
// The item handlers run before any state is read, so the actions show the states the handlers set.
void Renderer::fill_menu(QMenu* menu, TMenuItem* parent, TImageList* images) {
    for (QObject* child : menu->children())
        if (auto* sub = qobject_cast<QMenu*>(child)) sub->deleteLater();
    menu->clear();
    // The highlighted item's hint (its long part) goes to the status bar;
    // a menu that closes takes it away.
    if (!menu->property("halvoren_hints").toBool()) {
        menu->setProperty("halvoren_hints", true);
        // The hover hook checks item pointers against the whole tree from its root.
        TMenuItem* root = parent;
        while (root->Parent()) root = root->Parent();
        connect(menu, &QMenu::hovered, menu, [this, root](QAction* a) {
            auto* item = reinterpret_cast<TMenuItem*>(a->data().value<quintptr>());
            if (!menu_contains(root, item)) item = nullptr;
            input([item] { user::hover_menu(item); });
        });
        connect(menu, &QMenu::aboutToHide, menu, [this] { input([] { user::hover_menu(nullptr); }); });
    }
    input([parent] {
        // Opening a menu or a submenu clicks its item, as the old toolkit
        // did: handlers set the states of the items there.
        if (parent->Parent()) user::choose_menu(parent);
        update_item_actions(parent);
    });
    std::map<int, QActionGroup*> groups;
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (!item->Visible()) continue;
        if (item->IsLine()) {
            menu->addSeparator();
            continue;
        }
        const QIcon ic = picture(item->ImageName(), images, item->ImageIndex);
        if (item->Count() > 0) {
            auto* sub = new QMenu(qs(item->Caption()), menu);
            sub->setIcon(ic);
            sub->setEnabled(item->Enabled());
            menu->addMenu(sub);
            // For its hint; a sub-menu's own item is never chosen.
            sub->menuAction()->setData(QVariant::fromValue(reinterpret_cast<quintptr>(item)));
            connect(sub, &QMenu::aboutToShow, sub, [this, sub, item, images] { fill_menu(sub, item, images); });
            continue;
        }
        QAction* a = menu->addAction(ic, menu_text(item));
        a->setData(QVariant::fromValue(reinterpret_cast<quintptr>(item)));
        a->setEnabled(item->Enabled());
        // An item is checkable when it is checked, is a radio item, or checks itself.
        if (item->Checked() || item->RadioItem || item->AutoCheck) {
            a->setCheckable(true);
            a->setChecked(item->Checked());
        }
        // Radio items share one action group per GroupIndex within this menu. ExclusiveOptional
        // allows none of them to be checked.
        if (item->RadioItem) {
            QActionGroup*& g = groups[item->GroupIndex];
            if (!g) {
                g = new QActionGroup(menu);
                g->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            }
            g->addAction(a);
        }
        if (item->Default) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
        }
        if (!item->Hint().empty()) {
            a->setStatusTip(qs(long_hint(item->Hint())));
            // Shown over the item too, a disabled one included: it says why.
            a->setToolTip(qs(short_hint(item->Hint())));
        }
    }
    menu->setToolTipsVisible(true);
}

// exec runs its own event loop until the menu closes. The chosen item is checked against the tree
// afterwards, because handlers run meanwhile may have changed it.
void Renderer::popup(TPopupMenu& menu, QPoint global) {
    QMenu qmenu;
    fill_menu(&qmenu, menu.Items(), menu.Images);
    QAction* chosen = qmenu.exec(global);
    if (!chosen) return;
    auto* item = reinterpret_cast<TMenuItem*>(chosen->data().value<quintptr>());
    if (item && menu_contains(menu.Items(), item)) input([item] { user::choose_menu(item); });
}

// Looks in the popup menus of the active control and its parents, then the form's menu, then every
// action list's primary and secondary shortcuts. A non-modal form other than the main one also
// counts the main form's shortcuts. A shortcut of 0 is never found.
bool has_shortcut(TForm& form, TShortCut sc) {
    if (sc == 0) return false;
    for (TControl* c = form.ActiveControl(); c; c = c->Parent())
        if (c->PopupMenu && item_has_shortcut(c->PopupMenu->Items(), sc)) return true;
    if (form.Menu && item_has_shortcut(form.Menu->Items(), sc)) return true;
    for (int i = 0; i < form.ComponentCount(); ++i)
        if (auto* list = dynamic_cast<TActionList*>(form.Components(i)))
            for (int k = 0; k < list->ActionCount(); ++k) {
                TAction* a = list->Actions(k);
                if (a->ShortCut() == sc || std::find(a->SecondaryShortCuts.begin(), a->SecondaryShortCuts.end(), sc) !=
                                               a->SecondaryShortCuts.end())
                    return true;
            }
    // A window of its own passes on what it does not take to the main window.
    TApplication* app = app_or_null();
    if (TForm* main = app ? app->MainForm() : nullptr; main && main != &form && !form.Modal())
        return has_shortcut(*main, sc);
    return false;
}

// --- input -----------------------------------------------------------------

bool Renderer::eventFilter(QObject* obj, QEvent* ev) {
    // The release sent by drag_mouse itself goes past the filter.
    if (own_event_) return false;
    const QEvent::Type t = ev->type();
    if (t == QEvent::KeyRelease) last_key_event_ = nullptr;
    switch (t) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::FocusIn:
        case QEvent::Enter:
        case QEvent::Leave: break;
        default: return false;
    }
    auto* w = qobject_cast<QWidget*>(obj);
    // Only widgets inside a form's window are handled, never a menu bar, which Qt runs itself.
    if (!w || tearing_down_) return false;
    auto* fw = dynamic_cast<FormWindow*>(w->window());
    if (!fw || qobject_cast<QMenuBar*>(w)) return false;
    switch (t) {
        case QEvent::ShortcutOverride:
            // The toolkit dispatches shortcuts itself: keys come as key presses.
            ev->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Esc ends a drag where it is.
            if (drag_.active && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Escape) {
                if (t == QEvent::KeyPress) end_drag();
                return true;
            }
            // A key the focused widget left to Qt and Qt's widget ignored
            // comes again for its parents: the toolkit had it once.
            if (ev == last_key_event_ && static_cast<int>(t) == last_key_type_ &&
                static_cast<QKeyEvent*>(ev)->key() == last_key_code_ && last_key_target_ && w != last_key_target_ &&
                w->isAncestorOf(last_key_target_))
                return true;
            // The event object, target, type and key are kept, so that the same press passed on to
            // an ancestor is swallowed there.
            last_key_event_ = ev;
            last_key_target_ = w;
            last_key_type_ = static_cast<int>(t);
            last_key_code_ = static_cast<QKeyEvent*>(ev)->key();
            if (ev->type() == QEvent::KeyRelease) return key_release(static_cast<QKeyEvent*>(ev));
            return key_press(w, static_cast<QKeyEvent*>(ev));
        case QEvent::ContextMenu: return context_menu(w, static_cast<QContextMenuEvent*>(ev)->globalPos());
        case QEvent::FocusIn: focus_in(w); return false;
        // The status bar shows the hint of what the mouse is over: the
        // widget it enters, or the one it goes back to as it leaves a child.
        case QEvent::Enter: hover(w); return false;
        case QEvent::Leave: hover(w->isWindow() ? nullptr : w->parentWidget()); return false;
        default: return mouse(w, ev);
    }
}

// A widget whose control is gone reports no control.
void Renderer::hover(QWidget* target) {
    Binding* b = target ? binding_at(target) : nullptr;
    TControl* c = b && b->control_alive ? b->control : nullptr;
    input([c] { user::hover(c); });
}

// Focus set while a binding is syncing came from the control and is not reported back. A form, a
// focused control or one that cannot take focus is skipped.
void Renderer::focus_in(QWidget* target) {
    Binding* b = binding_at(target);
    if (!b || b->syncing()) return;
    auto* c = dynamic_cast<TWinControl*>(b->control);
    if (!c || dynamic_cast<TForm*>(c) || c->Focused() || !c->CanFocus()) return;
    input([c] { user::focus(c); });
    // The control the focus was leaving refused to let it go (its exit
    // handler raised): Qt's focus goes back to it.
    if (c->Focused()) return;
    if (TForm* f = c->ParentForm())
        if (TWinControl* kept = f->ActiveControl())
            if (Binding* kb = binding_of(kept); kb && kb->focus_widget())
                kb->focus_widget()->setFocus(Qt::OtherFocusReason);
}

// Returns true when the key is consumed and false when Qt's widget should also handle it.
bool Renderer::key_press(QWidget* target, QKeyEvent* e) {
    auto* fw = static_cast<FormWindow*>(target->window());
    TForm& form = fw->form();
    TApplication* app = app_or_null();
    if (!app) return false;
    bool representable = true;
    const char ch = char_from_event(*e, representable);
    if (!representable) {
        // Windows-1250 cannot hold the character: it is refused, not stored as garbage.
        refuse_unrepresentable_text();
        return true;
    }
    const Word vk = vk_from_qt(e->key(), e->modifiers() & Qt::KeypadModifier);
    TShiftState shift = shift_from_qt(e->modifiers());
    if (e->key() == Qt::Key_Backtab) shift |= ssShift;
    // A key with neither a virtual key code nor a character is swallowed.
    if (vk == 0 && ch == 0) return true;
    if (app->modal_depth() == 0 && app->ActiveForm() != &form) app->set_active_form(&form);

    // The widget with Qt's focus stands for the toolkit's focused control.
    if (Binding* b = binding_at(target)) {
        auto* c = dynamic_cast<TWinControl*>(b->control);
        if (c && !dynamic_cast<TForm*>(c) && !c->Focused() && c->CanFocus()) input([c] { user::focus(c); });
    }
    TWinControl* focused = form.ActiveControl();
    auto* edit = dynamic_cast<TCustomEdit*>(focused);
    auto* combo = dynamic_cast<TComboBox*>(focused);
    // The state before the key is kept, so that afterwards it can be seen whether the toolkit
    // handled the key or left it to Qt.
    const int sel_start = edit ? edit->SelStart() : 0, sel_length = edit ? edit->SelLength() : 0;
    const std::string text_before = focused ? focused->Text() : std::string();
    const int combo_index = combo ? combo->ItemIndex() : -1;
    // An Alt press of a virtual key from '0' to 'Z' without Ctrl counts as a letter key.
    const bool alt_letter = (shift & ssAlt) && !(shift & ssCtrl) && vk >= '0' && vk <= 'Z';
    const bool shortcut = has_shortcut(form, ShortCut(vk, shift));

    // Tab, Enter, Esc, Space on a button and Alt+letter accelerators are
    // the toolkit's keyboard navigation.
    input([vk, shift, ch] { user::key_down(vk, shift, ch); });

    // A key that moved the focus elsewhere is finished.
    if (form.ActiveControl() != focused) return true;
    // What the toolkit leaves to the window system: a menu bar title's letter.
    if (alt_letter && !shortcut) {
        open_menu_title(form, vk);
        return true;
    }
    if (shortcut || !focused) return true;
    // Ctrl+A in a box's edit part: the selection shows where the text is.
    if (combo && combo->TextSelected() && vk == 'A' && shift == ssCtrl) {
        if (Binding* b = binding_of(combo))
            if (auto* qc = qobject_cast<QComboBox*>(b->widget.data()); qc && qc->lineEdit())
                qc->lineEdit()->selectAll();
        return true;
    }
    // Spin edits and Alt combinations are not handed to Qt here.
    if (edit && is_navigation(vk) && !(shift & ssAlt) && !dynamic_cast<TSpinEdit*>(edit)) {
        if (shift & ssShift) {
            // Qt extends the selection from where it was; its change comes back.
            input([edit, sel_start, sel_length] {
                edit->SetSelStart(sel_start);
                edit->SetSelLength(sel_length);
            });
            return false;
        }
        // Moves the control leaves alone (up and down in a memo) are Qt's.
        if (edit->SelStart() == sel_start && edit->SelLength() == sel_length && edit->Text() == text_before)
            return false;
    }
    // Runs only when the toolkit left the index unchanged. With 5 items at index 4, Down gives
    // min(4, 5) = 4, so nothing is chosen. At index -1, Up gives 0. With no items, End gives -1,
    // which is skipped. Other keys are consumed.
    if (combo && combo->Enabled() && combo->ItemIndex() == combo_index && !(shift & ssCtrl)) {
        const int n = combo->Items().Count();
        int i = combo_index;
        if (vk == VK_DOWN && (shift & ssAlt)) {
            if (Binding* b = binding_of(combo); b && b->focus_widget())
                if (auto* qc = qobject_cast<QComboBox*>(b->widget.data())) qc->showPopup();
            return true;
        }
        if (shift & ssAlt) return true;
        switch (vk) {
            case VK_UP: i = std::max(0, i - 1); break;
            case VK_DOWN: i = std::min(n - 1, i + 1); break;
            case VK_HOME: i = 0; break;
            case VK_END: i = n - 1; break;
            default: return true;
        }
        if (i != combo_index && i >= 0) input([combo, i] { user::choose(combo, i); });
    }
    return true;
}

// Returns false, so Qt's widget also gets the release.
bool Renderer::key_release(QKeyEvent* e) {
    // A held key repeats its press alone, as the toolkit's keys do.
    if (e->isAutoRepeat() || !app_or_null()) return false;
    const Word vk = vk_from_qt(e->key(), e->modifiers() & Qt::KeypadModifier);
    if (vk == 0) return false;
    const TShiftState shift = shift_from_qt(e->modifiers());
    input([vk, shift] { user::key_up(vk, shift); });
    return false;
}

// k counts only visible items, because the bar holds only those, so it indexes the bar's actions.
// The first enabled item whose caption has the key as its accelerator is opened.
bool Renderer::open_menu_title(TForm& form, Word key) {
    if (!form.Menu) return false;
    FormWindow* fw = existing_window(form);
    if (!fw || !fw->menu_bar()) return false;
    TMenuItem* root = form.Menu->Items();
    const QList<QAction*> actions = fw->menu_bar()->actions();
    int k = 0;
    for (int i = 0; i < root->Count(); ++i) {
        TMenuItem* item = root->Items(i);
        if (!item->Visible()) continue;
        if (k < actions.size() && IsAccel(key, item->Caption()) && item->Enabled()) {
            fw->menu_bar()->setActiveAction(actions[k]);
            return true;
        }
        ++k;
    }
    return false;
}

bool Renderer::mouse(QWidget* target, QEvent* ev) {
    Binding* b = binding_at(target);
    if (!b || !b->widget) return false;
    TControl* c = b->control;
    // Only the vertical wheel counts. A purely horizontal turn gives 0 and is left to Qt.
    if (ev->type() == QEvent::Wheel) {
        auto* we = static_cast<QWheelEvent*>(ev);
        const QPoint p = target->mapTo(b->widget, we->position().toPoint());
        const TShiftState shift = shift_from_qt(we->modifiers(), we->buttons());
        const int delta = we->angleDelta().y();
        if (delta == 0) return false;
        input([c, shift, delta, p] { user::mouse_wheel(c, shift, delta, p.x(), p.y()); });
        return b->passive_mouse();
    }
    auto* me = static_cast<QMouseEvent*>(ev);
    // An event a child ignored comes again for its parents: once is enough.
    const unsigned long stamp = me->timestamp();
    if (stamp != 0 && stamp == last_mouse_stamp_ && static_cast<int>(ev->type()) == last_mouse_type_ &&
        me->globalPosition().toPoint() == last_mouse_global_)
        return false;
    last_mouse_stamp_ = stamp;
    last_mouse_type_ = static_cast<int>(ev->type());
    last_mouse_global_ = me->globalPosition().toPoint();
    // A drag in progress takes the mouse first.
    if (drag_.source && drag_mouse(me)) return true;
    const QPoint p = target->mapTo(b->widget, me->position().toPoint());
    const TMouseButton button = button_from_qt(me->button());
    TShiftState shift = shift_from_qt(me->modifiers(), me->buttons());
    QPointer<QWidget> guard(target);
    switch (ev->type()) {
        case QEvent::MouseButtonPress: {
            const TPoint at = b->control_point(p);
            input([=] { user::mouse_down(c, button, shift, at.x, at.y); });
            break;
        }
        case QEvent::MouseButtonDblClick: {
            shift |= ssDouble;
            if (button == TMouseButton::mbLeft) b->before_double_click(target, me);
            // The double-click preparation or the handlers may delete the widget or rebind it. The
            // event then counts as consumed.
            if (!guard || binding_at(target) != b) return true;
            const TPoint at = b->control_point(p);
            input([=] {
                user::mouse_down(c, button, shift, at.x, at.y);
                if (button == TMouseButton::mbLeft) user::double_click(c);
            });
            break;
        }
        case QEvent::MouseButtonRelease: {
            const TPoint at = b->control_point(p);
            input([=] { user::mouse_up(c, button, shift, at.x, at.y); });
            break;
        }
        case QEvent::MouseMove: {
            const TPoint at = b->control_point(p);
            input([=] { user::mouse_move(c, shift, at.x, at.y); });
            break;
        }
        default: break;
    }
    if (!guard || binding_at(target) != b) return true;
    // A press of the left button on a control that drags by itself may
    // begin a drag.
    if (ev->type() == QEvent::MouseButtonPress && button == TMouseButton::mbLeft && b->control_alive &&
        c->DragMode == TDragMode::dmAutomatic && b->starts_drag())
        drag_ = Drag{b->lifetime(), c, target, me->position().toPoint(), me->globalPosition().toPoint(), false, false};
    return b->mouse_event(target, me, p);
}

// Returns true when the drag consumed the event. A release without an active drag was a click and
// goes on as one. For a drop, the target is found before end_drag restores the cursor, and the
// drop handler runs after that.
bool Renderer::drag_mouse(QMouseEvent* e) {
    const QPoint global = e->globalPosition().toPoint();
    if (!drag_.source_alive) {
        end_drag();
        return false;
    }
    if (e->type() == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton) {
        if (!drag_.active) {
            end_drag();
            return false;
        }
        TControl* target = nullptr;
        TPoint at;
        const bool over = drop_target(global, target, at);
        TControl* source = drag_.source;
        // The cursor comes back before the drop runs (it may ask).
        end_drag();
        if (over) input([=] { user::drag(source, target, at.x, at.y); });
        return true;
    }
    if (e->type() != QEvent::MouseMove) return false;
    if (!(e->buttons() & Qt::LeftButton)) {
        end_drag();
        return false;
    }
    if (!drag_.active) {
        // Movement below Qt's start distance, measured as a Manhattan length, is swallowed. Past
        // it the drag begins, and the pressed widget gets a synthetic release that the filter lets
        // through untouched.
        if ((global - drag_.press_global).manhattanLength() < QApplication::startDragDistance()) return true;
        drag_.active = true;
        // The pressed widget's own handling of the press ends where it
        // began (a tree does not select what the drag passes over).
        if (QWidget* w = drag_.pressed) {
            QMouseEvent release(QEvent::MouseButtonRelease, drag_.press_local, drag_.press_global, Qt::LeftButton,
                                Qt::NoButton, e->modifiers());
            own_event_ = true;
            QApplication::sendEvent(w, &release);
            own_event_ = false;
        }
    }
    TControl* target = nullptr;
    TPoint at;
    bool accepted = false;
    if (drop_target(global, target, at)) {
        TControl* source = drag_.source;
        input([&] { accepted = user::drag_over(source, target, at.x, at.y); });
    }
    // A drag-over handler may have ended the drag.
    if (!drag_.source) return true;  // the drag ended meanwhile
    const QCursor cursor(accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    // The override cursor is pushed once per drag and only changed afterwards, so end_drag's
    // single restore undoes it.
    if (drag_.cursor_set) {
        QApplication::changeOverrideCursor(cursor);
    } else {
        QApplication::setOverrideCursor(cursor);
        drag_.cursor_set = true;
    }
    return true;
}

// Finds the control bound to the widget under the global point and that point in the control's
// drop coordinates.
bool Renderer::drop_target(QPoint global, TControl*& target, TPoint& at) const {
    QWidget* w = QApplication::widgetAt(global);
    Binding* b = w ? binding_at(w) : nullptr;
    if (!b || !b->widget || !b->control_alive) return false;
    target = b->control;
    at = b->drop_point(b->widget->mapFromGlobal(global));
    return true;
}

void Renderer::end_drag() {
    if (drag_.cursor_set) QApplication::restoreOverrideCursor();
    drag_ = Drag{};
}

// The first control from the target upward that has a popup menu decides. A menu that does not pop
// up by itself still consumes the event. Without any menu the event goes on to Qt.
bool Renderer::context_menu(QWidget* target, QPoint global) {
    Binding* b = binding_at(target);
    if (!b) return false;
    for (TControl* c = b->control; c; c = c->Parent()) {
        TPopupMenu* pm = c->PopupMenu;
        if (!pm) continue;
        if (!pm->AutoPopup) return true;
        input([pm, c, global] {
            pm->PopupComponent = c;
            pm->Popup(global.x(), global.y());
        });
        return true;
    }
    return false;
}

}  // namespace gui
