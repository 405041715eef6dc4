// Writes the sheets of a sample project drawn from a fresh configuration
// folder (nothing in it before the first start, no settings written): the
// profile sheet, the scheme, the cross-section at its mark and the sheet of
// its project sump, into the folder given as "fresh_<sheet>.dxf". Beside
// each file, "<file>.expect" (UTF-8) names the texts it must carry: the
// shipped title block filled with the project's data on every sheet, the
// table's row titles on the profile sheet, the node and section labels on
// the scheme, each sheet's own title. The main sewer's other manholes are
// the shipped one, and a gas pipe crosses it. The last line of the output
// is "files=" and the count. The check by independent readers (ezdxf,
// LibreCAD's dxf2pdf, the pictures of the sheets) is check_drawing_files.py.
#include <stdlib.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/program.h"
#include "drawing/containers.h"
#include "forms/rys1.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/library_play.h"
#include "support/sample_project.h"

namespace {

struct sheet {
    std::string name;
    TToolButton* button;
    std::vector<std::string> texts;
};

// The shipped concrete manhole DN 1000 on the main sewer's S1, S3 and S4,
// each by "Studzienka" (Ctrl+3) as a designer takes it from the library
// (its long catalogue description becomes the node's comment), and a gas
// pipe DN 110 crossing 20 m from S1 with its bottom at 180.60.
void add_shipped_manholes_and_a_crossing(HeadlessServices& services) {
    for (int node : {0, 2, 3}) {
        Form1->sg1->SetRow(node + 2);
        services.answer(IDYES);
        services.on_modal("TtObjects", [](TForm&) { take_library_entry("Studnia betonowa DN 1000"); });
        user::key('3', ssCtrl);
    }
    odcinek& main = model().profiles.at(0);
    kolizja gas;
    gas.medium = "gazociąg"_cp;
    gas.description = "gazociąg DN110"_cp;
    gas.node_id = main.nodes.at(0).id;
    gas.distance = 20;
    gas.ordinate = 180.60;
    gas.diameter = 110;
    main.crossings = {gas};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string out = argv[1];
    ForceDirectories(out);
    const std::string home = make_temp_folder("halvoren-fresh-sheets");
    setenv("HALVOREN_HOME", home.c_str(), 1);
    // As on a Polish system: the decimal comma from the start, so that the
    // settings' texts are written with it.
    setenv("LC_ALL", "pl_PL.UTF-8", 1);
    int failures = 0;
    {
        HeadlessServices services(registry_folder());
        Program program(services, {"halvoren"});
        program.show_main_window();
        make_sample_project_with_mark_and_sump();
        add_shipped_manholes_and_a_crossing(services);
        Form1->cb_CrossSections->Items().Clear();
        Form1->cb_CrossSections->Items().Add("Przekrój 1-1"_cp);
        Form1->cb_CrossSections->SetItemIndex(0);
        Form1->tb_PreviewSump->Tag = 100;
        const std::vector<std::string> title_block = {"Inwestor: Gmina Żółkiewka"_cp, "Projektant: Jan Kowalski",
                                                      "Data: maj 2024"};
        const std::vector<sheet> sheets = {
            {"profile",
             Form1->tb_PreviewProfile,
             {"Rzędna terenu istn. [m n.p.m.]"_cp, "Rzędna dna rury [m n.p.m.]"_cp, "Zagłębienie dna rury [m]"_cp,
              "Materiał, średnica/Spadek [%]"_cp, "Długość [m]"_cp, "Odległość [m]"_cp, "Węzeł"_cp, "PVC-U 200",
              "Kanał główny"_cp,
              // The gas pipe's bottom, and its clearance over the sewer's
              // top there: 180.00 - 0.40 x 20 / 40 = 179.80 at chainage 20,
              // DN 200 up to 180.00, 180.60 - 180.00 = 0.60, a gap printed
              // with its sign.
              "180,60", "+0,60"}},
            {"scheme", Form1->tb_PreviewScheme, {"S1", "Studnia DN1000", "200 mm L=40,00 m i=1,00%"}},
            {"section", Form1->tb_PreviewCrossSection, {"Rysunek: PRZEKRÓJ POPRZECZNY"_cp}},
            {"sump", Form1->tb_PreviewSump, {"Rysunek: PRZEKRÓJ STUDNI"_cp}},
        };
        int files = 0;
        for (const sheet& s : sheets) {
            s.button->SetEnabled(true);
            s.button->SetDown(true);
            Form1->draw_make("in");
            const std::string target = path_join(out, "fresh_" + s.name + ".dxf");
            CopyFile(folders().config_folder + "rysunek.dxf", target, false);
            std::string expect;
            for (const std::string& t : title_block) expect += "text=" + cp1250_to_utf8(t) + "\n";
            for (const std::string& t : s.texts) expect += "text=" + cp1250_to_utf8(t) + "\n";
            // The scheme's labels hang under its nodes: the title block
            // stands below them.
            if (s.name == "scheme") expect += "title_block_layer=METRYKA\n";
            write_file(target + ".expect", expect);
            ++files;
            const std::size_t boxes = services.boxes.size();
            auto drawing = DXF_Object::create_from_file(target);
            if (services.boxes.size() != boxes) {
                std::cerr << target << ": our reader says " << cp1250_to_utf8(services.boxes.back().text) << "\n";
                ++failures;
            }
        }
        std::cout << "files=" << files << std::endl;
    }
    unsetenv("HALVOREN_HOME");
    delete_folder_tree(home);
    return failures == 0 ? 0 : 1;
}
