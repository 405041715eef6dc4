// The insert-profile command with any file as its source, as a user runs
// it: "Wstaw profil" of the "Profil" menu, "z pliku", the file chosen in the
// open dialog, entries of its list selected, OK. The first byte chooses:
// bits 0 to 3 the first four entries selected (none: the list as the dialog
// leaves it), bit 4 the copies placed before the current profile, bits 5
// and 6 the number of copies (1 to 4), bit 7 a name typed for them; the
// rest is the file. The open project holds two profiles of three nodes.
//
// A command that makes no profile (the file refused, or nothing in it to
// copy) changes nothing. After any insertion every profile has an id of
// its own, and every node of a profile an id of its own that is not 0; the
// sumps copied are bound to profiles of the project.
#include <cstdlib>
#include <set>
#include <string>

#include "forms/rys1.h"
#include "forms/wstaw_tab.h"
#include "fuzz_support.h"
#include "model/profiles.h"
#include "model/state.h"
#include "model/sumps.h"
#include "platform/input.h"
#include "platform/sysutils.h"
#include "support/model_builders.h"

namespace {

// Two profiles, "p1" (id 1) and "p2" (id 2), of three nodes each.
void open_project() {
    kasowanie_profili(true);
    odcinek& first = line_along_y5('k');
    first.nazwa = "p1";
    add_profile("p2", 2, {0, 10, 20});
    Form1->tabs_odswiez(0);
}

void ids_held() {
    std::set<uint16_t> profiles;
    for (const odcinek& p : model().profiles) {
        expect(profiles.insert(p.idp).second);
        std::set<uint16_t> nodes;
        for (const wezel& w : p.nodes) expect(w.id != 0 && nodes.insert(w.id).second);
    }
    for (const mat_studzienka& s : model().project.sumps)
        for (const std::string& link : split_links(s.connections)) {
            int id = 0;
            expect(TryStrToInt(link.substr(0, link.find('|')), id) && profiles.count(static_cast<uint16_t>(id)) == 1);
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeadlessServices& ui = *shown_program().services;
    decimal_separator = '.';
    if (size < 1) return 0;
    ui.boxes.clear();
    ui.modal_forms.clear();
    ui.file_dialogs.clear();
    const uint8_t choice = data[0];
    const std::string path = scratch().file("inny projekt.hlv");
    write_file(path, input_text(data + 1, size - 1));
    open_project();
    const std::string before = project_body_text();
    const std::size_t profiles = model().profiles.size();

    ui.choose_file(path);
    ui.on_modal("Ttwstaw_tab", [&](TForm&) {
        Ttwstaw_tab& d = *twstaw_tab;
        user::click(d.rb_InsertFromFile);
        TListBox* list = d.lb_odcinki;
        if ((choice & 15) != 0) {
            for (int i = 0; i < list->Items().Count(); ++i)
                if (list->Selected(i)) user::choose(list, i, ssCtrl);
            for (int i = 0; i < 4 && i < list->Items().Count(); ++i)
                if (choice & (1 << i)) user::choose(list, i, ssCtrl);
        }
        if (choice & 16) user::click(d.cb_InsertBefore);
        user::set_value(d.se_Quantity, 1 + ((choice >> 5) & 3));
        if (choice & 128) user::set_text(d.e_tab_nazwa, "wstawiony");
        user::click(d.sb_ok);
    });
    user::choose_menu(Form1->mi_Profile);
    for (int i = 0; i < Form1->mi_Profile->Count(); ++i)
        if (Form1->mi_Profile->Items(i)->Action() == Form1->a_ProfileNew) {
            user::choose_menu(Form1->mi_Profile->Items(i));
            break;
        }
    expect(ui.script_used_up());
    // Nothing made (a file refused, or nothing in it to copy): nothing changed.
    if (model().profiles.size() == profiles) expect(project_body_text() == before);
    ids_held();
    return 0;
}
