// Makes an RTF document from a small estimate template (title, elements and
// positions with quantity, unit and net, the totals) over the seed
// estimates of the calculation table, calculated, with what the first one
// leaves unpriced (a bill line without a position), into a folder (first
// argument), as "estimate.rtf", for the check by LibreOffice
// (check_estimate_document.py). Decimal comma, halves away from zero.
#include <string>

#include "costing/estimate_calc.h"
#include "model/cost_state.h"
#include "forms/skojarzone.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/cost_builders.h"
#include "tools/sample_program.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string folder = argv[1];
    sample_program program(folder);
    euro_rounding = true;
    seed_cost_estimates();
    // The first estimate's generation left a bill line without a position.
    cost_data().estimates.at(0).left_out = {left_out_line{"piasek", 10.8, 60}};
    koszt_przelicz();
    const std::string templates = folders().config_folder + "templates/";
    ForceDirectories(templates);
    write_lines(
        templates + "kosztorys_probny.wzr",
        {
            "<HEADER>",
            "<TITLE>Kosztorys</TITLE>",
            "<TYPE>rtf</TYPE>",
            "<FILE_NAME>kosztorys_probny</FILE_NAME>",
            "<FONT_NAME>DejaVu Sans</FONT_NAME>",
            "<FONT_SIZE>9</FONT_SIZE>",
            "</HEADER>",
            "<_calculation>",
            "Kosztorys @_ko_calc_no - @_k_investor",
            "<_element>",
            "Element @_ko_element_no - @_ko_element_description, ilość @_ko_element_quantity"_cp,
            "<_position>",
            "@_ko_position_no. @_ko_position_description - @_ko_position_quantity @_ko_position_unit_txt, netto @_ko_position_w_netto",
            "</position>",
            "Element razem netto: @_ko_element_w_netto",
            "</element>",
            "<_unpriced_head>@_ko_unpriced_heading</unpriced_head>",
            "<_unpriced>@_ko_unpriced_no) @_ko_unpriced_description - @_ko_unpriced_quantity @_ko_unpriced_unit - "
            "@_ko_unpriced_reason</unpriced>",
            "Kosztorys razem: netto @_ko_calc_w_netto, VAT @_ko_calc_w_vat, brutto @_ko_calc_w_brutto",
            "</calculation>",
            "Wszystkie razem: netto @_ko_w_netto, VAT @_ko_w_vat, brutto @_ko_w_brutto",
        });
    tskojarzone->wypelnij_wzorzec(templates + "kosztorys_probny.wzr", false);
    write_file(folder + "/estimate.rtf", read_file(folders().config_folder + "kosztorys_probny.rtf"));
    return 0;
}
