// What the whole-job tests share: the folders beside the build tree's
// fixtures, the shipped manhole placed on a node, the estimate's rates set
// in its parameters dialog, a network file written by "Eksport", and the
// bill's lines of pipes and manholes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "costing/bill.h"
#include "forms/epanet_export.h"
#include "forms/kosztprop.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "model/state.h"
#include "platform/sysutils.h"
#include "support/library_play.h"

namespace whole_job {

// A folder of the build tree beside the fixtures (made when missing): what
// a job writes there stays for the engines run after it, and for a person.
inline std::string build_folder(const char* name) {
    const std::string folder = path_join(ExtractFileDir(HALVOREN_DXF_FIXTURES), name);
    ForceDirectories(folder);
    return folder;
}

// The shipped concrete manhole DN 1000 on the current profile's node, by
// "Studzienka" (Ctrl+3): a new sump, taken from the library; `asked`: the
// program asks first, and is answered yes.
inline void manhole(HeadlessServices& ui, int node, bool asked = true) {
    Form1->sg1->SetRow(node + 2);
    if (asked) ui.answer(IDYES);
    ui.on_modal("TtObjects", [](TForm&) {
        if (!take_library_entry("Studnia betonowa DN 1000"))
            ADD_FAILURE() << "no concrete manhole DN 1000 in the library";
    });
    user::key('3', ssCtrl);
}

// The estimate's rates in its parameters dialog: VAT 8 %, overheads 65 %
// on labour, profit 10 % on labour and on its overheads; with `simplified`
// the method "Uproszczona", which takes a price typed for a position.
inline void estimate_rates(HeadlessServices& ui, bool simplified = false) {
    ui.on_modal("TtKosztorysProp", [simplified](TForm& f) {
        auto& d = static_cast<TtKosztorysProp&>(f);
        const char* rates[] = {"8", "65", "0", "10", "0", "0", "10", "0"};
        for (int row = 0; row < 8; ++row) d.sag_Params->SetCell(1, row, rates[row]);
        if (simplified) user::choose(d.rg_CalculationMode, 0);
        user::click(d.b_OK);
    });
    tKosztorysProp->ShowModal();
}

// The network of the project written by "Eksport" into `path`, the save
// dialog's filter `filter` chosen (1 EPANET, 2 SWMM); EPANET's own window
// is confirmed as it opens. The file's text, empty when none was written.
inline std::string export_network(HeadlessServices& ui, const std::string& path, int filter) {
    DeleteFile(path);
    ui.choose_file(path, filter);
    if (filter == 1) ui.on_modal("TtEpanetExport", [](TForm&) { user::click(tEpanetExport->b_OK); });
    user::choose_menu(Form1->mi_Export);
    return FileExists(path) ? read_file(path) : std::string();
}

// The pipe and manhole lines of a profile's bill, "name x quantity", as
// the bill was last made.
inline std::vector<std::string> bill_lines(uint16_t profile) {
    std::vector<std::string> out;
    for (const mat_stat& l : model().profiles[profile].bill)
        if (l.main.name.rfind("Rura", 0) == 0 || l.main.name.rfind("Studzienka", 0) == 0)
            out.push_back(l.main.name + " x " + FloatToStr(l.main.quantity));
    return out;
}

}  // namespace whole_job
