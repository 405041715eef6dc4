// The headless program of the sample makers: its own HALVOREN_HOME in
// "<folder>/home", started as if installed in "<folder>/home/bin", with the
// decimal comma; the program goes before its services at the end. A sample
// that draws (an estimate's generation does) shows the main window first.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

class sample_program {
public:
    explicit sample_program(const std::string& folder) {
        ForceDirectories(folder + "/home");
        setenv("HALVOREN_HOME", (folder + "/home").c_str(), 1);
        services_ = std::make_unique<HeadlessServices>(registry_folder());
        program_ = std::make_unique<Program>(*services_, std::vector<std::string>{folder + "/home/bin/halvoren"});
        decimal_separator = ',';
    }
    ~sample_program() {
        program_.reset();
        services_.reset();
    }
    sample_program(const sample_program&) = delete;
    sample_program& operator=(const sample_program&) = delete;
    // The main window's first showing, as the installed program starts:
    // the language, the settings (the cost files among them) and the
    // settings dialog's tables that the drawing reads. Without it the
    // drawing finds the font table empty.
    void show_main_window() { program_->show_main_window(); }
    // The script of what the user answers to the program's windows.
    HeadlessServices& services() { return *services_; }

private:
    std::unique_ptr<HeadlessServices> services_;
    std::unique_ptr<Program> program_;
};
