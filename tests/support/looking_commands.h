// The commands that only look at the project or write elsewhere (the
// preview, the drawing, printing and its dialog cancelled, the statistics
// and the bill, the exports, the manhole sheet, the search, the warnings,
// "O projekcie"), each as a user plays it on the sweep's sample. Each must
// leave what a save writes, the modified mark and the undo lists exactly
// as they were (SweepTest::check_looks); the completeness rule of the
// sweep counts them as driven.
#pragma once

#include <string>
#include <vector>

#include "support/command_sweep.h"

// The commands, writing what they write into `folder`.
std::vector<sweep_command> looking_commands(const std::string& folder);
// The export command's menu path, which the exports' names begin with.
std::string name_of_menu_export();
