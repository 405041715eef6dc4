// The window of one form: an optional menu bar over the client area, whose
// size is the form's Width and Height.
#pragma once

#include <QMargins>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QMenu;
class QMenuBar;
class TForm;
class TMainMenu;

namespace gui {

class Renderer;

class FormWindow : public QWidget {
public:
    FormWindow(Renderer& renderer, TForm& form, QWidget* parent);
    ~FormWindow() override;

    TForm& form() const { return form_; }
    QWidget* client() const { return client_; }
    QMenuBar* menu_bar() const { return menu_bar_; }

    // Sizes the window to the form's client size (plus the menu bar).
    void fit_to_form();
    // Moves the window where the form's Position puts it as it shows: at
    // its first showing centred on the screen, or where the form's place
    // says; at every showing over its owner (the window it is opened from,
    // for poOwnerFormCenter) or over the main window (poMainFormCenter);
    // and always with its frame on a screen (kept_on_screen,
    // platform/window_place.h). Later showings of the others keep the place
    // the user left them at. The form takes the place.
    void place();
    // After the window manager framed the window: its frame back onto a
    // screen when it stands off it (the move reaches the form).
    void keep_on_screen();
    // Rebuilds the menu bar from the form's Menu (soon, from the event loop).
    void schedule_menu();
    void rebuild_menu();
    // Window flags from the border and form styles.
    void apply_styles();
    // Shows the window maximized, and once it shows asks again (some window
    // managers take the request only from a shown window); where nothing
    // maximizes it (no window manager), it takes the screen's free area.
    void show_maximized();
    // The checks after the first showing (the event loop runs them): at
    // once, and once more when the window's first moments are over; until
    // then a change of the window's state is the window manager's answer,
    // not the user's choice.
    void keep_maximized();
    void end_maximizing();
    // Set while the renderer changes the window itself.
    int syncing = 0;
    // A modal window blocks this one.
    bool blocked() const { return blocked_; }
    bool placed = false;
    // Where the window's frame stood when it was last hidden: a later
    // showing puts it back there (for the windows not centred over an owner
    // at every showing), also after the window manager framed it again.
    void remember_place();

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    bool event(QEvent* e) override;

private:
    Renderer& renderer_;
    TForm& form_;
    // The frame around the window's client: its own once shown, before
    // that the main window's.
    QMargins frame_margins() const;
    // The window it opens over: the modal window under it, the active form's,
    // or the main window; nullptr when none shows.
    QWidget* owner_window() const;
    QWidget* client_;
    // The frame's top-left corner as the window was last hidden, and the
    // one this showing put it at (checked once the window is framed).
    std::optional<QPoint> left_at_, shown_at_;
    QMenuBar* menu_bar_ = nullptr;
    TMainMenu* observed_menu_ = nullptr;
    int menu_observer_ = 0;
    bool menu_scheduled_ = false;
    // A command chosen from the menu bar is running (it may run a modal
    // window's loop): the menus it was chosen from stay until it ends, and
    // a rebuild asked for meanwhile waits for it.
    bool menu_command_running_ = false;
    bool menu_rebuild_waiting_ = false;
    // The bar's titles as last built: each shown title's item, caption,
    // enabled state and whether it opens a menu. The menus fill themselves
    // as they open, so only a change of these builds the bar again (which
    // would take away a menu that is open).
    struct title_state {
        const void* item;
        std::string caption;
        bool enabled, opens_menu;
        bool operator==(const title_state&) const = default;
    };
    std::vector<title_state> built_titles_;
    std::vector<title_state> current_titles() const;
    // The bar's menu that shows now, nullptr when none.
    QMenu* open_menu() const;
    // Set from the first maximized showing until the checks after it ran:
    // a window manager's early answer is no change of the user's.
    bool maximizing_ = false;
    bool blocked_ = false;
    int menu_height() const;
    void layout_parts();
    void observe_menu();
};

}  // namespace gui
