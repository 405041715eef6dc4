// Commands on whole estimates: clearing the prices, the negative mark, the
// differential estimate (the signed sum of all open estimates) and the
// blind estimate's printout.
#include "costing/estimate_calc.h"
#include "costing/estimate_edit.h"
#include "forms/kosztorys.h"
#include "forms/skojarzone.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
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
    SetCaption(named_caption(estimate_name(index)));
}

bool TtKosztorys::generuj_wydruk() {
    kosztorysy& c = cost_data();
    if (c.estimates.empty()) return false;
    const std::string path = folders().config_folder + "templates/kosztorys_slepy.wzr";
    if (!FileExists(path)) {
        MessageBox(std::string("Pliku nie znaleziono:\r") + path, MB_OK);
        return false;
    }
    if (c.print_OnlyActiveTab && c.current_estimate < c.estimates.size())
        c.grand_total = c.estimates[c.current_estimate].totals;
    tskojarzone->wypelnij_wzorzec(path, false);
    return true;
}

void TtKosztorys::a_CalcPrintAllExecute(TObject*) {
    estimate_edit edit;
    generuj_wydruk();
}

void TtKosztorys::a_CalcPreviewExecute(TObject*) {
    estimate_edit edit;
    tskojarzone->ShowModal();
}
