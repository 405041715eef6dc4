// A command of the user as the program hears it: an input the front end or
// a test plays (platform/input.h: a click, a key, a choice, a text set), an
// action executed, a menu item clicked. Commands nest (the inputs of a
// modal dialog within the command that showed it, an action another
// executes); the observer hears only the outermost one begin and end, so
// that whatever one command of the user changes can be taken as one
// change. What is no command (the mouse moving, a timer firing) opens none.
#pragma once

class command_observer {
public:
    virtual ~command_observer() = default;
    virtual void command_began() = 0;
    // Also when the command ends by an exception.
    virtual void command_ended() noexcept = 0;
    // A command within the running one began (an input of a modal window
    // the running command showed, an action another executed).
    virtual void inner_command_began() {}
    // A command within the running one ended.
    virtual void inner_command_ended() noexcept {}
};

// The observer in use; nullptr: none.
void set_command_observer(command_observer* observer);

class command_scope {
public:
    command_scope();
    ~command_scope();
    command_scope(const command_scope&) = delete;
    command_scope& operator=(const command_scope&) = delete;
};

// Whether a command is running.
bool in_command();
// How many commands are running, one within another (0: none).
int command_depth();
