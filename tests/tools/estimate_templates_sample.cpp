// Makes the documents of the estimate templates the program ships (the
// blind estimate and the full one with prices, which "Drukuj" prints) over an
// estimate generated from the small project of the template tests with its
// sump at S2, into a folder (first argument), for the check by LibreOffice
// (check_estimate_templates.py).
//
// The program starts as the installed one does: a fresh configuration
// folder gets the shipped templates and cost files, and the main window's
// first showing reads the settings (the cost files among them) and fills
// the settings dialog the drawing reads. The user chooses the constant
// trench width of 0,50 m ("stała:") in place of the shipped one that grows
// with the diameter, the project's nodes take it as the node table fills it
// in for a typed node, the user sets a labour rate of 25,00 and VAT 23 % in
// the estimate parameters, and "Utwórz" makes the estimate. Decimal comma,
// the default rounding. Then a second estimate of one pipe position over a
// measured length, made with the labour of the catalogue and marked
// negative, is printed beside the first.
#include <algorithm>
#include <string>

#include "costing/positions.h"
#include "forms/kosztorys.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/cost_state.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/sample_project.h"
#include "tools/sample_program.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string folder = argv[1];
    sample_program program(folder);
    program.show_main_window();
    decimal_separator = ',';
    topcje->rg_AutoTrenchWidth->SetItemIndex(1);
    make_sample_project_with_mark_and_sump();
    const model_state& m = model();
    kosztorysy& c = cost_data();
    // One labour rate for every position: 25,00 zł per hour.
    c.SingleJobRate = true;
    c.JobRate = 2500;
    c.params.vat = 23;
    tKosztorys->FormShow(tKosztorys);
    // The branch ends at S2 by the manhole's name and drops into it
    // (180,35 - 179,60 = 0,75 m): the one bill line no position prices,
    // which the warnings list names.
    program.services().on_modal("TtWarnings", [](TForm& f) { f.SetModalResult(mrOk); });
    Form1->kosztorysuj();
    const auto missing =
        std::count_if(m.warnings.begin(), m.warnings.end(), [](const error_spec& e) { return e.kind == 'k'; });
    if (c.estimates.size() != 1 || missing != 1) return 1;

    // Both are templates the chooser of "Podgląd" lists.
    tskojarzone->wypelnij_wzorzec(folders().config_folder + "templates/kosztorys_slepy.wzr", false);
    tskojarzone->wypelnij_wzorzec(folders().config_folder + "templates/kosztorys.wzr", false);
    for (const char* document : {"kosztorys_slepy.rtf", "kosztorys.rtf"}) {
        const std::string made = folders().config_folder + document;
        if (!FileExists(made)) return 1;
        write_file(folder + "/" + document, read_file(made));
    }

    // A second estimate beside it, made by hand with the single rate off
    // (its labour priced from the catalogue): the DN 200 pipe over a
    // measured 38,668484 m, then "Kosztorys ujemny". The full estimate of
    // both is "kosztorys_ujemny.rtf".
    c.SingleJobRate = false;
    koszt_init();
    c.estimates.back().title = c.estimates.front().title;
    koszt_element pipes;
    pipes.opis = "Rurociągi"_cp;
    pipes.ilosc = 1;
    const uint16_t at = koszt_wstaw_element(c.current_estimate, pipes);
    koszt_pozycja pipe;
    pipe.key = "Rura PVC-U 200";
    pipe.opis = pipe.key;
    pipe.ilosc = 38.668484;
    pipe.kat_jedn = 40;
    if (koszt_wstaw_pozycje(at, 0, pipe, true) != 0) return 1;
    tKosztorys->a_NegativeValueCalcExecute(nullptr);
    if (c.estimates.back().sign != -1) return 1;
    tskojarzone->wypelnij_wzorzec(folders().config_folder + "templates/kosztorys.wzr", false);
    const std::string made = folders().config_folder + "kosztorys.rtf";
    if (!FileExists(made)) return 1;
    write_file(folder + "/kosztorys_ujemny.rtf", read_file(made));
    return 0;
}
