// Writes the network files of the export into a folder (the argument)
// through the main window's writers, headless: the golden water and sewer
// networks, the larger ones with Polish names, a storm drain surcharged in
// its head manhole, water mains of a shipped pipe series and one PE pipe
// whose head loss is worked out by hand; prints the files' names
// for check_network_export.py, which runs them through the engines. Then
// the node table of the main window, with Polish names and a comment
// holding "<" and "&", as the export's HTML page and TAB-separated text;
// last a storm drain with a tank of no length, a sewer with a septic tank
// and a water main with a tank of no length, by the export command.
#include <cstdio>
#include <string>
#include <vector>

#include "editors/object_files.h"
#include "forms/epanet_export.h"
#include "forms/rys1.h"
#include "model/pipe_series.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/services.h"
#include "platform/paths.h"
#include "widgets/aligrid.h"
#include "support/network_samples.h"
#include "support/tank_network.h"
#include "tools/sample_program.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string folder = argv[1];
    sample_program program(folder);
    // The menus and the export command of the last sample need the window.
    program.show_main_window();
    struct sample {
        const char* name;
        void (*build)();
        bool water;
    };
    const std::vector<sample> samples = {
        {"golden_water.inp", [] { network_samples::water(); }, true},
        {"golden_nopump_water.inp", [] { network_samples::water(false); }, true},
        {"golden_sewer.inp", [] { network_samples::sewer(); }, false},
        // The sewer lifted by a pump station into a rising main uphill.
        {"golden_pumped_sewer.inp", [] { network_samples::pumped(); }, false},
        // A rising main over a crest and a low point to its discharge
        // manhole, then by gravity to the outlet.
        {"golden_crest_sewer.inp", [] { network_samples::pumped_over_a_crest(); }, false},
        {"large_water.inp", [] { network_samples::large('w'); }, true},
        {"large_sewer.inp", [] { network_samples::large('d'); }, false},
        // D1 surcharged above its pipe's crown, below its ground.
        {"surcharge_sewer.inp", [] { network_samples::surcharged(); }, false},
        // The water mains in the shipped PE 100 SDR 17, at their bores, and
        // a pipe in a pipe.
        {"series_water.inp",
         [] {
             network_samples::water();
             mat_rura_typosz pe = read_object_series(folders().program_folder + "objects/rury/pe100_sdr17.hlo");
             pe.main.id = 1;
             model().project.pipe_series = {pe};
             model().profiles[0].main_typosz_id = 1;
             model().profiles[1].nodes[1].fi = value_pair(90, 160);
             odswiez_idx_w_odc(65535, 65535);
         },
         true},
        // One PE 160 pipe, no pipe series of the project, 500 m from a
        // reservoir whose water level is 150.00 to a junction taking 36
        // m3/h: check_network_export.py works out its head loss by hand.
        {"headloss_water.inp",
         [] {
             model().profiles.clear();
             model().current_profile = 0;
             model().project.pipe_series.clear();
             network_samples::add_network_profile("PE", 1, 'w', true,
                                                  {{"R", 0, 120.0, {}, 500, 160, 0, 0, "zbiornikw"},
                                                   {"J", 0, 100.0, {}, 0, 160, 36, 0, ""}});
             network_samples::node(0, 0).mat = "PE";
             network_samples::node(0, 0).var = "150,00|";
             network_samples::node(0, 1).mat = "PE";
         },
         true},
    };
    for (const sample& s : samples) {
        s.build();
        std::vector<std::string> problems;
        const std::string path = folder + "/" + s.name;
        const bool written = s.water ? Form1->create_epa_water(path, problems) : Form1->create_epa_swmm(path, problems);
        if (!written) {
            std::fprintf(stderr, "%s not written:\n", s.name);
            for (const std::string& p : problems) std::fprintf(stderr, "  %s\n", p.c_str());
            return 1;
        }
        std::printf("%s\n", s.name);
    }
    network_samples::water();
    model().profiles[0].nodes[0].wez = "Zbiornik_Łąka"_cp;
    model().profiles[0].nodes[0].kom = "zasuwa <DN 150> & trójnik „nowy”"_cp;
    model().profiles[0].nodes[1].kom = "pompownia Żółw"_cp;
    Form1->tabs_odswiez(0);
    Form1->sg1->save_to_html().save_to_file(folder + "/tabela.htm");
    Form1->sg1->save_to_text_file(folder + "/tabela.csv");
    std::printf("tabela.htm\n");
    // A storm drain with a rainwater tank put in by the insert menu, the
    // library confirmed with nothing chosen: the tank and its outlet at one
    // place. Written by File > Export, as a user writes it.
    auto& ui = dynamic_cast<HeadlessServices&>(services());
    tank_network::storm_drain_with_a_tank(ui, true);
    const std::string tank = folder + "/golden_tank_sewer.inp";
    ui.choose_file(tank, 2);
    user::choose_menu(Form1->mi_Export);
    if (!FileExists(tank)) {
        std::fprintf(stderr, "golden_tank_sewer.inp not written:\n%s\n",
                     ui.boxes.empty() ? "" : cp1250_to_utf8(ui.boxes.back().text).c_str());
        return 1;
    }
    std::printf("golden_tank_sewer.inp\n");
    // A sewer with the library's septic tank: a storage node and its
    // orifice, written by File > Export.
    tank_network::sewer_with_a_septic_tank(ui);
    const std::string septic = folder + "/golden_septic_sewer.inp";
    ui.choose_file(septic, 2);
    user::choose_menu(Form1->mi_Export);
    if (!FileExists(septic)) {
        std::fprintf(stderr, "golden_septic_sewer.inp not written:\n%s\n",
                     ui.boxes.empty() ? "" : cp1250_to_utf8(ui.boxes.back().text).c_str());
        return 1;
    }
    std::printf("golden_septic_sewer.inp\n");
    // A water main with a tank of no length, by File > Export, its window
    // confirmed as it opens.
    tank_network::water_main_with_a_tank(ui);
    const std::string water = folder + "/golden_tank_water.inp";
    ui.choose_file(water, 1);
    ui.on_modal("TtEpanetExport", [](TForm&) { user::click(tEpanetExport->b_OK); });
    user::choose_menu(Form1->mi_Export);
    if (!FileExists(water)) {
        std::fprintf(stderr, "golden_tank_water.inp not written:\n%s\n",
                     ui.boxes.empty() ? "" : cp1250_to_utf8(ui.boxes.back().text).c_str());
        return 1;
    }
    std::printf("golden_tank_water.inp\n");
    return 0;
}
