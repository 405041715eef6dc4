// Copies both tables of the statistics dialog ("Kopiuj") over the small
// sample project, whose branch starts at a water-meter sump, first in
// Polish and then in English, into a folder (first argument):
// "stat_<language>.txt" and "mat_<language>.txt" hold the clipboard's bytes
// as the program put them there (Windows-1250, a TAB between cells, CR LF
// between rows), for the check by Python's csv module
// (check_copied_tables.py). Decimal comma.
#include <optional>
#include <string>

#include "costing/statistics.h"
#include "files/language.h"
#include "forms/raport.h"
#include "forms/rys1.h"
#include "model/messages.h"
#include "model/state.h"
#include "platform/comctrls.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/services.h"
#include "support/sample_project.h"
#include "tools/sample_program.h"

namespace {

// Shows the dialog, copies the table of each tab and writes the copies.
bool copy_both(const std::string& folder, const std::string& language) {
    traport->FormShow(traport);
    const std::string names[] = {"stat_", "mat_"};
    for (int page = 0; page < 2; ++page) {
        user::choose_page(traport->PageControl1, page);
        services().set_clipboard_text("");
        traport->sb_CopyToClipboardClick(traport->sb_CopyToClipboard);
        const std::optional<std::string> copied = services().clipboard_text();
        if (!copied || copied->empty()) return false;
        write_file(folder + "/" + names[page] + language + ".txt", *copied);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string folder = argv[1];
    sample_program program(folder);
    make_sample_project();
    for (odcinek& p : model().profiles) p.rysuj = true;
    wezel& meter = model().profiles[1].nodes[0];
    meter.obiekt = "wodomierzowa";
    meter.kom = "@1.2";
    Form1->przypisz_kolumny(false);
    Form1->tabs_odswiez(0);
    pro_stat();
    if (!copy_both(folder, "polski")) return 1;
    language_file = language_file_of("english");
    apply_language_file(language_file);
    pro_stat();
    return copy_both(folder, "english") ? 0 : 1;
}
