// The main window's commands of the warnings dialog and the user checks, in
// the menu "&Narzędzia".
#include "forms/rys1.h"
#include "forms/rys1_build.h"
#include "platform/sysutils.h"

void TForm1::build_warning_commands() {
    a_Warnings = rys1_build::add_action(this, "a_Warnings", "Ostrzeżenia i błędy"_cp);
    // The warnings list is empty at start.
    a_Warnings->SetEnabled(false);
    a_UserWarnings = rys1_build::add_action(this, "a_UserWarnings", "Sprawdzenie");
    rys1_build::add_command(this, mi_Tools, a_Warnings);
    rys1_build::add_command(this, mi_Tools, a_UserWarnings);
}
