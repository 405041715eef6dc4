// The dialogs whose own controls the dialog sweep drives (each with a
// change and OK, and with Cancel), by their class names ("Ttoslonowe"):
// the completeness rule of the sweep takes a command that opens one of
// them as driven through it.
#pragma once

#include <string>
#include <vector>

const std::vector<std::string>& swept_dialogs();
