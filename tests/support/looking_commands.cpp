#include "support/looking_commands.h"

#include "forms/rys1.h"

std::vector<sweep_command> looking_commands(const std::string&) {
    return {
        {"action a_DrawMake", [] { Form1->a_DrawMake->Execute(); }},
        {"action a_Statistic", [] { Form1->a_Statistic->Execute(); }},
    };
}
