// The program with the Qt services in a fresh HALVOREN_HOME, torn down after
// each test; helpers to let Qt settle and to save screenshots into the build
// folder.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <Qt>

#include <functional>
#include <memory>
#include <string>

#include "app/program.h"
#include "gui/form_window.h"
#include "gui/qt_services.h"
#include "gui/renderer.h"
#include "support/toolkit_fixture.h"

class QWidget;
class TPageControl;
class TTabSheet;

class GuiTest : public ::testing::Test {
protected:
    GuiTest();
    // A configuration folder as a fresh installation has it: nothing before
    // the program's first start, which copies in what the program ships.
    struct fresh_configuration {};
    explicit GuiTest(fresh_configuration);
    ~GuiTest() override;

    TempFolder home;
    std::unique_ptr<gui::QtServices> services_;
    std::unique_ptr<Program> prog;

    gui::QtServices& qt() { return *services_; }
    gui::Renderer& renderer() { return services_->renderer(); }
    TApplication& app() { return prog->application(); }

    // Processes pending window-system events (no waiting).
    static void settle();
    // Sends a key's press and release to the widget.
    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = {});
    // The widget of a control, failing the test when none was built.
    QWidget* widget(const TComponent* c);
    template <class W>
    W* widget_as(const TComponent* c) {
        return qobject_cast<W*>(widget(c));
    }
    gui::FormWindow* window(TForm& f);
    // The tab of a page control clicked, as a person switches pages; fails
    // the test unless the page is then active.
    void click_tab(TPageControl* pages, TTabSheet* page);
    // Saves the window's picture as <name>.png in the screenshot folder;
    // returns the path.
    static QString screenshot(QWidget* w, const QString& name);
    // Runs `act` from the event loop once the form's window shows (a modal
    // one: from its loop). A command may first draw, letting the events run
    // at the drawing's checks, before it shows its window; until the window
    // shows, `act` waits its turn again.
    void once_shown(TForm& form, std::function<void()> act, int rounds = 10000);
    // The language switched as a person does it: the settings dialog opened
    // by its tool button, "Inne" ("Other") chosen in its tree, the language
    // in its list, and OK (Anuluj when the dialog did not go that way). True
    // when the program then speaks `to`. Question boxes the switch asks are
    // the caller's to answer.
    bool switch_language_in_settings(const std::string& to);
};
