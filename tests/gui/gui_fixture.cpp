/*
 * Gives GUI tests a program running against a private home folder, and helpers that drive its Qt
 * widgets the way a user would. Each constructor points HALVOREN_HOME at the fixture's home and
 * builds the services and then the Program; the destructor takes them down in reverse order.
 * Dialogs block in their own event loop, so helpers that act inside one schedule zero-delay timers
 * before the blocking click. Those timers retry until the window shows or their rounds run out.
 */
#include "gui/gui_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>

#include <cstdlib>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "gui/qt_text.h"
#include "halvoren_build_paths.h"
#include "model/settings_state.h"
#include "platform/comctrls.h"
#include "platform/ini.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/stdctrls.h"

GuiTest::GuiTest() {
    // The variable is set before the Program below is built, so the Program is constructed with
    // the fixture's home in the environment.
    setenv("HALVOREN_HOME", home.path().c_str(), 1);
    // A program that started before: its configuration folder holds the
    // object definitions and a templates folder, empty, for the tests' own.
    for (const char* folder : {"objects", "templates"}) ForceDirectories(path_join(default_config_folder(), folder));
    services_ = std::make_unique<gui::QtServices>();
    // The Program takes *services_, so the services must exist first; the destructor relies on the
    // same order.
    prog = std::make_unique<Program>(*services_, std::vector<std::string>{home.file("bin/halvoren")});
}

// Same as the default constructor, except that it creates no objects or templates folders in the
// configuration folder.
GuiTest::GuiTest(fresh_configuration) {
    setenv("HALVOREN_HOME", home.path().c_str(), 1);
    services_ = std::make_unique<gui::QtServices>();
    prog = std::make_unique<Program>(*services_, std::vector<std::string>{home.file("bin/halvoren")});
}

GuiTest::~GuiTest() {
    // The program goes before the services it was built over, then the environment and the INI
    // cache are cleared.
    prog.reset();
    services_.reset();
    unsetenv("HALVOREN_HOME");
    ini_cache_clear();
    settle();
}

void GuiTest::settle() {
    // Three passes also run events that handlers from an earlier pass posted; a single pass would
    // leave them queued.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void GuiTest::key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, k, m, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, m, text);
    QApplication::sendEvent(w, &release);
}

// Each round posts a new zero timer and returns to whatever event loop is running, so a modal
// window opened later still gets polled. After rounds retries without the window showing, the test
// fails instead.
void GuiTest::once_shown(TForm& form, std::function<void()> act, int rounds) {
    QTimer::singleShot(0, [this, &form, act = std::move(act), rounds]() mutable {
        gui::FormWindow* w = renderer().existing_window(form);
        if (w && w->isVisible()) {
            act();
        } else if (rounds > 0) {
            once_shown(form, std::move(act), rounds - 1);
        } else {
            ADD_FAILURE() << form.ClassName() << " never showed";
        }
    });
}

QWidget* GuiTest::widget(const TComponent* c) {
    QWidget* w = renderer().widget_for(c);
    EXPECT_NE(w, nullptr) << "no widget for " << (c ? c->Name() : std::string("(null)"));
    return w;
}

gui::FormWindow* GuiTest::window(TForm& f) {
    gui::FormWindow* w = renderer().existing_window(f);
    EXPECT_NE(w, nullptr) << "no window for " << f.ClassName();
    return w;
}

void GuiTest::click_tab(TPageControl* pages, TTabSheet* page) {
    QTabBar* tabs = nullptr;
    for (QTabBar* t : widget(pages)->findChildren<QTabBar*>())
        if (t->parentWidget() == widget(pages) || !tabs) tabs = t;
    ASSERT_NE(tabs, nullptr);
    int index = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == gui::qs(page->Caption())) index = i;
    ASSERT_GE(index, 0) << page->Name();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
    settle();
    ASSERT_EQ(pages->ActivePage(), page);
}

QString GuiTest::screenshot(QWidget* w, const QString& name) {
    const QString dir = QStringLiteral(HALVOREN_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    const QString path = dir + u'/' + name + QStringLiteral(".png");
    const QPixmap pm = w->grab();
    EXPECT_FALSE(pm.isNull());
    EXPECT_TRUE(pm.save(path)) << path.toStdString();
    return path;
}

bool GuiTest::switch_language_in_settings(const std::string& to) {
    QWidget* configuration = widget(Form1->SpeedButton8);
    if (!configuration) return false;
    bool acted = false;
    // This runs inside the options window's modal loop, which the click below starts. The acted
    // flag is captured by reference and read after that click returns.
    QTimer::singleShot(0, [&] {
        settle();
        auto* tree = widget_as<QTreeWidget>(topcje->tv_Config);
        auto* combo = widget_as<QComboBox>(topcje->cb_Language);
        QTreeWidgetItem* other = nullptr;
        for (QTreeWidgetItemIterator it(tree); tree && *it; ++it)
            if (gui::cp((*it)->text(0)) == topcje->ts_Other->Caption().substr(1)) other = *it;
        if (other && combo) {
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(other).center());
            settle();
            QTest::mouseClick(combo, Qt::LeftButton);
            settle();
            const int target = topcje->cb_Language->Items().IndexOf(to);
            // Steps from the current index to the target, for example from 0 to 2 with two Down
            // presses.
            for (int i = topcje->cb_Language->ItemIndex(); i < target; ++i)
                QTest::keyClick(combo->view(), Qt::Key_Down);
            for (int i = topcje->cb_Language->ItemIndex(); i > target; --i) QTest::keyClick(combo->view(), Qt::Key_Up);
            QTest::keyClick(combo->view(), Qt::Key_Return);
            settle();
            acted = topcje->cb_Language->Text() == to;
        }
        // OK only when the combo shows the target language; otherwise Cancel closes the window
        // unchanged.
        QTest::mouseClick(widget_as<QPushButton>(acted ? topcje->b_OK : topcje->b_Cancel), Qt::LeftButton);
    });
    QTest::mouseClick(configuration, Qt::LeftButton);
    settle();
    // Requires both that the combo took the language and that the saved settings now hold it.
    return acted && settings().language == to;
}
