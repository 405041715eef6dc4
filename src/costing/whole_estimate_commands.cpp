// Commands on whole estimates: clearing the prices, the negative mark, the
// differential estimate (the signed sum of all open estimates) and the
// printout of the priced estimate.
#include "costing/estimate_calc.h"
#include "costing/estimate_edit.h"
#include "files/document_print.h"
#include "forms/kosztorys.h"
#include "forms/skojarzone.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/sysutils.h"

void TtKosztorys::koszt_zeruj(uint16_t estimate) {
    kosztorysy& c = cost_data();
    if (estimate >= c.estimates.size()) return;
    for (koszt_element& e : c.estimates[estimate].elements)
        for (koszt_pozycja& p : e.positions) {
            p.values.wart_netto = 0;
            for (koszt_material& r : p.resources) {
                r.price = 0;
                r.price_min = 0;
            }
        }
}

void TtKosztorys::a_CalcZeroExecute(TObject*) {
    estimate_edit edit;
    kosztorysy& c = cost_data();
    if (c.current_estimate >= c.estimates.size()) return;
    if (MessageBox(msg("msg_CalcZeroAll", "Czy wyzerować wszystkie ceny w bieżącym kosztorysie?"_cp),
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    koszt_zeruj(c.current_estimate);
    przelicz();
    odswiez_drzewo();
}

void TtKosztorys::a_NegativeValueCalcExecute(TObject*) {
    estimate_edit edit;
    kosztorysy& c = cost_data();
    if (c.current_estimate >= c.estimates.size()) return;
    kosztorys& k = c.estimates[c.current_estimate];
    // The sign is kept in the estimate's file (the edit marks it) and
    // counts in the total of all estimates at once.
    k.sign = static_cast<int8_t>(-k.sign);
    przelicz();
    tabs_odswiez(c.current_estimate);
}

void TtKosztorys::mi_CalcMeasureItem(TObject*) {
    const kosztorysy& c = cost_data();
    a_NegativeValueCalc->SetChecked(c.current_estimate < c.estimates.size() &&
                                    c.estimates[c.current_estimate].sign < 0);
}

// The new estimate is no file's: the edit marks it modified.
void TtKosztorys::a_CalcMakeDifferentialExecute(TObject*) {
    estimate_edit edit;
    kosztorysy& c = cost_data();
    przelicz_super_eles();
    if (c.combined_elements.empty()) return;
    kosztorys difference;
    difference.elements = c.combined_elements;
    if (!c.estimates.empty()) difference.title = c.estimates.front().title;
    difference.params = c.params;
    difference.JobRate = c.JobRate;
    difference.sign = 1;
    c.estimates.push_back(std::move(difference));
    const auto index = static_cast<uint16_t>(c.estimates.size() - 1);
    przelicz();
    tabs_odswiez(index);
    utworz_drzewo();
    show_caption();
}

namespace {

// The priced estimate's template in the language in use.
std::string priced_estimate_template() {
    return folders().config_folder + "templates/" + lang_text("topcje", "estimate_print_template", "kosztorys.wzr");
}

}  // namespace

bool TtKosztorys::generuj_wydruk() {
    kosztorysy& c = cost_data();
    if (c.estimates.empty()) return false;
    const std::string path = priced_estimate_template();
    generated_document document;
    {
        // With only the current tab printed, its totals stand for all
        // estimates' while the document is made; the window keeps the total
        // of all.
        const value_block all = c.grand_total;
        if (c.print_OnlyActiveTab && c.current_estimate < c.estimates.size())
            c.grand_total = c.estimates[c.current_estimate].totals;
        const bool made = tskojarzone->make_document(path, document);
        c.grand_total = all;
        if (!made) {
            MessageBox(format_language_text(msg("msg_EstimatePrintTemplate",
                                                "Szablon wydruku kosztorysu nie istnieje lub jest pusty:%s%s"_cp),
                                            {"\r", path}),
                       MB_OK | MB_ICONERROR);
            return false;
        }
    }
    TPrinter& printer = services().printer();
    if (printer.Printers().empty()) {
        MessageBox(msg("msg_PrinterLack", "Błąd: Brak zainstalowanej drukarki."_cp), MB_OK | MB_ICONERROR);
        return false;
    }
    const std::string title = estimate_name(c.current_estimate);
    printer.Title = title;
    // The copies the dialog asks for are this printout's alone.
    struct copies_kept {
        TPrinter& printer;
        ~copies_kept() { printer.Copies = 1; }
    } copies{printer};
    // Cancelled, the print dialog prints nothing and says nothing.
    if (!services().printer_setup_dialog()) return false;
    try {
        print_document(printer, document, title);
    } catch (const EAbort&) {
        return false;
    } catch (const Exception& e) {
        // The printer's or the file's refusal, with its reason.
        MessageBox(format_language_text(msg("msg_EstimatePrintFailed", "Nie udało się wydrukować kosztorysu:%s%s"_cp),
                                        {"\r", e.Message()}),
                   MB_OK | MB_ICONERROR);
        return false;
    }
    const std::string file = printer.document_file();
    if (!file.empty())
        MessageBox(format_language_text(msg("msg_SaveToFile", "Wydruk został zapisany w pliku: %s %s"_cp),
                                        {"\r", file}),
                   MB_OK | MB_ICONINFORMATION);
    return true;
}

// Printing changes no estimate; the edit scope holds it to that.
void TtKosztorys::a_CalcPrintAllExecute(TObject*) {
    estimate_edit edit;
    generuj_wydruk();
}

void TtKosztorys::a_CalcPreviewExecute(TObject*) {
    estimate_edit edit;
    tskojarzone->ShowModal();
}
