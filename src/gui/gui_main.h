// The window front end's entry: the program with the Qt services, the main
// window and the event loop.
#pragma once

class Program;

namespace gui {
// Runs the program; returns the process's exit status.
int run(int argc, char** argv);
// Shows the program's main window as a start does: one that nobody sized or
// placed yet opens large, in the middle of the screen.
void show_main_window(Program& program);
}  // namespace gui
