// Exports the node table of the small sample project as CSV through the
// export command, twice, into a folder (first argument): with the decimal
// comma ("tabela_pl.csv") and with the decimal point ("tabela_en.csv").
// S1's comment holds a semicolon, a comma, quotes and a Polish letter, S2's
// a semicolon only. The
// texts of the table's cells go beside each file as JSON in UTF-8
// ("tabela_pl.json", "tabela_en.json"), for the check by LibreOffice
// (check_csv_export.py).
#include <string>
#include <vector>

#include "forms/rys1.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/services.h"
#include "platform/sysutils.h"
#include "support/sample_project.h"
#include "tools/sample_program.h"
#include "widgets/aligrid.h"

namespace {

std::string json_text(const std::string& cp1250) {
    std::string out = "\"";
    for (const char c : cp1250_to_utf8(cp1250)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static const char digits[] = "0123456789abcdef";
            out += "\\u00";
            out += digits[(c >> 4) & 0xF];
            out += digits[c & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void export_table(const std::string& folder, const std::string& name, char decimal) {
    decimal_separator = decimal;
    Form1->tabs_odswiez(0);
    const std::string csv = folder + "/" + name + ".csv";
    dynamic_cast<HeadlessServices&>(services()).choose_file(csv, 4);
    user::choose_menu(Form1->mi_Export);
    const TStringAlignGrid& g = *Form1->sg1;
    std::string json = "[";
    for (int r = 0; r < g.RowCount(); ++r) {
        json += r ? ",\n [" : "\n [";
        for (int c = 0; c < g.ColCount(); ++c) json += (c ? ", " : "") + json_text(g.Cells(c, r));
        json += "]";
    }
    write_file(folder + "/" + name + ".json", json + "\n]\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string folder = argv[1];
    sample_program program(folder);
    program.show_main_window();
    make_sample_project();
    model().profiles[0].nodes[0].kom = "Studnia \"A\"; rew., ż"_cp;
    model().profiles[0].nodes[1].kom = "rew.; kl. B";
    export_table(folder, "tabela_pl", ',');
    export_table(folder, "tabela_en", '.');
    return FileExists(folder + "/tabela_pl.csv") && FileExists(folder + "/tabela_en.csv") ? 0 : 1;
}
