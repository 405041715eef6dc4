#include "support/dialog_sweep.h"

#include <gtest/gtest.h>

#include "files/project_journal.h"
#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"

const std::vector<std::string>& swept_dialogs() {
    static const std::vector<std::string> dialogs = {};
    return dialogs;
}

namespace {

std::string command_name(const TComponent* c, TAction* action, const std::string& caption) {
    if (action) return action->Name();
    if (!c->Name().empty()) return c->Name();
    return "item " + cp1250_to_utf8(StringReplace(caption, "&", "", rfReplaceAll));
}

void menu_items(const TMenuItem* m, std::set<std::string>& out) {
    for (int i = 0; i < m->Count(); ++i) {
        const TMenuItem* item = m->Items(i);
        if (item->IsLine()) continue;
        if (item->Count() > 0) menu_items(item, out);
        else out.insert(command_name(item, item->Action(), item->Caption()));
    }
}

}  // namespace

std::string inner_command(const TControl* control) {
    return command_name(control, control->Action(), control->Caption());
}
std::string inner_command(const TMenuItem* item) { return command_name(item, item->Action(), item->Caption()); }

std::set<std::string> inner_commands(const TForm& dialog) {
    std::set<std::string> out;
    for (int i = 0; i < dialog.ComponentCount(); ++i) {
        TComponent* c = dialog.Components(i);
        if (auto* b = dynamic_cast<TToolButton*>(c)) {
            if (b->Style == TToolButtonStyle::tbsSeparator || b->Style == TToolButtonStyle::tbsDivider) continue;
            out.insert(command_name(b, b->Action(), b->Caption()));
        } else if (auto* s = dynamic_cast<TSpeedButton*>(c)) {
            out.insert(command_name(s, s->Action(), s->Caption()));
        } else if (auto* p = dynamic_cast<TButton*>(c)) {
            out.insert(command_name(p, p->Action(), p->Caption()));
        } else if (auto* m = dynamic_cast<TMenu*>(c)) {
            menu_items(m->Items(), out);
        } else if (auto* l = dynamic_cast<TActionList*>(c)) {
            for (int a = 0; a < l->ActionCount(); ++a) out.insert(l->Actions(a)->Name());
        }
    }
    return out;
}

namespace {

// The inner command a case drives: its name up to a colon ("b_OK: nothing
// changed" drives b_OK).
std::string driven_command(const std::string& command) { return command.substr(0, command.find(':')); }

}  // namespace

void DialogSweep::changes(const std::string& dialog, const std::string& command, const std::function<void()>& run) {
    const std::string name = dialog + " > " + command;
    inner_driven[dialog].insert(driven_command(command));
    bool changed = false;
    check(name, [&] {
        const std::string before = saved_project_text();
        run();
        changed = saved_project_text() != before;
    });
    EXPECT_TRUE(changed) << name << ": the change left what a save writes as it was, so the rule saw nothing";
    expect_script_used(name);
}

void DialogSweep::may_change(const std::string& dialog, const std::string& command, const std::function<void()>& run) {
    inner_driven[dialog].insert(driven_command(command));
    check(dialog + " > " + command, run);
    expect_script_used(dialog + " > " + command);
}

void DialogSweep::looks(const std::string& dialog, const std::string& command, const std::function<void()>& run) {
    inner_driven[dialog].insert(driven_command(command));
    check_looks(dialog + " > " + command, run);
    expect_script_used(dialog + " > " + command);
}

void DialogSweep::expect_script_used(const std::string& name) {
    EXPECT_TRUE(ui().script_used_up()) << name << ": the user's part was not played as scripted, "
                                       << ui().unused_script() << " left";
    ui().forget_script();
}

void DialogSweep::expect_every_inner_command(const TForm& dialog,
                                             const std::map<std::string, std::string>& not_driven) {
    const std::string cls = dialog.ClassName();
    const std::set<std::string> offered = inner_commands(dialog);
    const std::set<std::string>& driven_here = inner_driven[cls];
    for (const std::string& c : offered)
        EXPECT_TRUE(driven_here.count(c) || not_driven.count(c))
            << cls << " offers " << c << ", which is neither driven nor named with a reason";
    for (const auto& [c, reason] : not_driven)
        EXPECT_TRUE(offered.count(c)) << cls << " does not offer " << c << ", named as not driven (" << reason << ")";
    EXPECT_FALSE(offered.empty()) << cls << ": no inner command found";
}
