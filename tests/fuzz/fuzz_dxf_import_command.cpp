// The DXF import command on any drawing, through the "Profil" menu (an item
// the menu does not offer is skipped), the open dialog and the import
// dialog as a user runs it: the routes of a layer, then its crossings and
// its plot boundaries, into a project that holds a water main (or, by the
// input, nothing). The first four bytes choose: the
// layer, the precision, the column of z, the network type, the naming of
// existing profiles, the crossings' depth, a default slope the settings
// cannot give (so that the route import fails in its middle) and whether
// arcs count as their chords; the rest is the drawing.
//
// Each command lands whole or not at all: after a refusal or an error box
// the project is byte for byte what it was, and as modified as it was.
// After a route import undo gives back the project before it and redo the
// one after; a crossing or boundary import leaves as many profiles as it
// found; every plan coordinate stays within the project's range.
#include <cstdlib>
#include <string>

#include "files/project_writer.h"
#include "forms/dxf_import.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "fuzz_support.h"
#include "interchange/dxf_import_reader.h"
#include "model/columns.h"
#include "model/profiles.h"
#include "model/project.h"
#include "model/recalculation.h"
#include "model/state.h"
#include "platform/input.h"
#include "platform/sysutils.h"
#include "support/model_builders.h"

namespace {

// A water main along y = 5 from x = 0 to 20, terrain 100.
void water_main() {
    for (wezel& w : line_along_y5('w').nodes) {
        w.ter = value_pair(100);
        w.fi = value_pair(110);
    }
    przelicz(0, false, all_columns);
}

void coordinates_held() {
    for (const odcinek& p : model().profiles)
        for (const wezel& w : p.nodes)
            expect(typed_value_allowed(column_kind::wsplx, value_pair(w.wsplx)) &&
                   typed_value_allowed(column_kind::wsply, value_pair(w.wsply)));
}

struct options {
    int layer = 0;
    int precision = 0;
    int z = 0;
    int type = 0;
    bool name_existing = false;
    bool chords = false;
    const char* depth = "";
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HeadlessProgram headless;
    static const std::string slope = [] {
        headless.program->show_main_window();
        return topcje->Edit1->Text();
    }();
    HeadlessServices& ui = *headless.services;
    decimal_separator = '.';
    if (size < 4) return 0;
    options o;
    o.layer = data[0] % 4;
    o.precision = data[1] % 12;
    o.z = (data[2] >> 4) % 6;
    o.type = data[2] % 8;
    o.name_existing = (data[3] & 1) != 0;
    o.chords = (data[3] & 32) != 0;
    o.depth = (data[3] & 6) == 2 ? "1.2" : (data[3] & 6) == 4 ? "0,9" : "";
    const bool bad_slope = (data[3] & 8) != 0;
    const bool empty_project = (data[3] & 16) != 0;
    const std::string text(input_text(data + 4, size - 4));
    const std::string path = scratch().file("plan.dxf");
    write_file(path, text);

    kasowanie_profili(true);
    if (!empty_project) water_main();
    topcje->cb_Drop->SetChecked(true);
    topcje->Edit1->SetText(bad_slope ? "x" : slope);
    set_project_modified(false);
    // The import dialog shows only for a file whose layers were read.
    const dxf_import_drawing drawing{std::string(text)};
    const bool dialog = !drawing.problem();

    for (TMenuItem* item :
         {Form1->mi_ImportFromDxfFile, Form1->mi_ImportCrossingsFromDxfFile, Form1->mi_ImportBoundariesFromDxfFile}) {
        const bool route = item == Form1->mi_ImportFromDxfFile;
        const std::string before = project_body_text();
        const bool modified = model().project_modified;
        const std::size_t profiles = model().profiles.size();
        const std::size_t boxes = ui.boxes.size();
        // The menu as a user opens it: the crossing import is offered only
        // for a project that holds something.
        user::choose_menu(Form1->mi_Profile);
        if (!item->Enabled()) {
            expect(item == Form1->mi_ImportCrossingsFromDxfFile && model().profiles.size() == 1 &&
                   model().profiles[0].nodes.empty());
            continue;
        }
        ui.choose_file(path);
        if (dialog)
            ui.on_modal("TtDXFImport", [&](TForm& f) {
                auto& d = static_cast<TtDXFImport&>(f);
                user::choose(d.lb_Layers, o.layer % d.lb_Layers->Items().Count());
                user::choose(d.cb_Precision, o.precision);
                if (route) {
                    user::choose(d.cb_Z, o.z % d.cb_Z->Items().Count());
                    user::choose(d.cb_NetworkType, o.type % d.cb_NetworkType->Items().Count());
                    if (d.cb_ForceNodeNamesForExistingProfiles->Visible() && o.name_existing)
                        user::click(d.cb_ForceNodeNamesForExistingProfiles);
                    user::choose(d.cb_Arcs, o.chords ? 1 : 0);
                }
                if (item == Form1->mi_ImportCrossingsFromDxfFile) {
                    user::set_text(d.cb_Medium, "gaz");
                    user::set_text(d.e_Depth, o.depth);
                }
                user::click(d.b_OK);
            });
        user::choose_menu(item);
        expect(ui.script_used_up());
        coordinates_held();
        const std::string after = project_body_text();
        if (ui.boxes.size() > boxes) {
            expect(after == before);
            expect(model().project_modified == modified);
        }
        if (!route) {
            expect(model().profiles.size() == profiles);
            continue;
        }
        if (after == before) continue;
        // One undo takes the routes back, one redo brings them again.
        Form1->a_UndoExecute(nullptr);
        expect(project_body_text() == before);
        Form1->a_RedoExecute(nullptr);
        expect(project_body_text() == after);
    }
    return 0;
}
