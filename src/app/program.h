// The running program: the application object, every window in the order
// the program creates them, the folders, and (as later parts arrive) the
// process-wide state. One Program exists at a time; the process-wide window
// references (Form1, topcje, ...) point into it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/typing_steps.h"
#include "costing/costing_state.h"
#include "drawing/drawing_state.h"
#include "model/cost_state.h"
#include "model/project_edit.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/command_scope.h"
#include "platform/forms.h"
#include "platform/services.h"

class Program {
public:
    // Installs the services, creates the application and every window.
    // `arguments` is the command line, the program's path first.
    Program(Services& services, std::vector<std::string> arguments);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    TApplication& application() { return *app_; }
    Services& services() { return services_; }
    // The project model's process-wide state.
    model_state& state() { return state_; }

    // Reads the configuration and documents folders from the registry
    // values "userconfig_dir" and "userdocs_dir" into folders(); a missing
    // value or folder falls back to the per-user default folder, which is
    // created.
    void read_folders();
    // The pipe series of the program's own library, for the pipes of no
    // series of the project (model/pipe_series.h).
    void load_shipped_pipe_series();

    // Shows the main window; the front end then runs the event loop.
    void show_main_window();

private:
    Services& services_;
    model_state state_;
    settings_state settings_;
    kosztorysy cost_data_;
    costing_state costing_;
    drawing_state drawing_;
    std::unique_ptr<TApplication> app_;
    std::unique_ptr<model_view> main_view_;  // the main window's answers to the model
    std::vector<TForm*> forms_;              // creation order
    // The edit each command of the user runs in.
    class command_edit : public command_observer {
    public:
        void command_began() override;
        void command_ended() noexcept override;
        void inner_command_began() override;
        void inner_command_ended() noexcept override;
        // The typing into a field is one step (typing_steps.h) from here
        // on, its fields held by `holder`; `nullptr`: no more.
        void watch_typing(TComponent* holder);

    private:
        std::optional<project_edit> edit_;
        std::unique_ptr<typing_steps> typing_;
    };
    command_edit command_edits_;
    void create_windows();
};

// The running program (nullptr when none).
Program* program();
