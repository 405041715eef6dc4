#include "support/dialog_sweep.h"

const std::vector<std::string>& swept_dialogs() {
    static const std::vector<std::string> dialogs = {};
    return dialogs;
}
