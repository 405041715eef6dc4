/*
 * Starts the window front end. run makes the Qt application and passes each argument through
 * utf8_to_cp1250. It then builds the program on the Qt services, shows the main window and runs
 * the event loop, unless the program has already terminated. show_main_window enlarges and centres
 * a main window that is still at its default size and place.
 */
#include "gui/gui_main.h"

#include <QApplication>

#include <string>
#include <vector>

#include "app/program.h"
#include "forms/rys1.h"
#include "gui/qt_services.h"
#include "platform/cp1250.h"

namespace gui {

void show_main_window(Program& program) {
    // A main window nobody sized or placed yet opens large, in the middle.
    if (Form1 && Form1->Width() <= 640 && Form1->Height() <= 480)
        Form1->SetBounds(Form1->Left(), Form1->Top(), 1024, 700);
    if (Form1 && Form1->Position == TPosition::poDesigned && Form1->Left() == 0 && Form1->Top() == 0)
        Form1->Position = TPosition::poScreenCenter;
    program.show_main_window();
}

int run(int argc, char** argv) {
    QApplication qt(argc, argv);
    // Closing the last window does not end the loop by itself, so only the program decides when
    // exec_main_loop returns.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("Halvoren"));
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(utf8_to_cp1250(argv[i]));
    int status = 0;
    {
        QtServices services;
        Program program(services, std::move(arguments));
        show_main_window(program);
        // The status stays 0 when the program terminated while it was made or shown, and then no
        // loop runs at all.
        if (!program.application().Terminated()) status = services.exec_main_loop();
    }
    return status;
}

}  // namespace gui
