// Nothing is lost through a save and an open. Every setting a project file
// holds is put away from its default through the program's own controls
// (the settings dialog's pages, each control a user changes, and the main
// window's controls that hold the project's own settings), the project is
// saved, the program started afresh, the file opened and saved again: each
// key must come back as it was set, or the test names it. Every field of a
// node, an annotation record, an object, a sump, a pipe series and the
// project data, set away from its default, comes back the same through a
// save and an open in a fresh program.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <cstdlib>
#include <initializer_list>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "files/project_writer.h"
#include "files/settings.h"
#include "files/settings_groups.h"
#include "forms/dane.h"
#include "forms/ed_obiekt.h"
#include "forms/kolizje.h"
#include "forms/kopiuj.h"
#include "forms/objects.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/typoszereg.h"
#include "model/annotations.h"
#include "model/columns.h"
#include "model/crossings.h"
#include "model/project.h"
#include "model/project_edit.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/comctrls.h"
#include "platform/menus.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/library_play.h"
#include "support/model_builders.h"
#include "support/object_files_fixture.h"
#include "support/project_generator.h"
#include "support/project_state.h"
#include "widgets/aligrid.h"

namespace {

// "[section] key" -> value, for every key of the settings a project file
// holds after its profiles (the title block's boxes aside: the title-block
// tests have them).
using file_keys = std::map<std::string, std::string>;

bool settings_section(const std::string& section) {
    const std::string s = LowerCase(section);
    if (s == "naglowek" || s == "sumps" || s == "rozne") return false;
    auto numbered = [&s](const std::string& stem) {
        return s.size() > stem.size() && s.starts_with(stem) &&
               std::all_of(s.begin() + static_cast<long>(stem.size()), s.end(),
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    return !numbered("p") && !numbered("pipe") && !numbered("tabs");
}

file_keys keys_of(const std::string& path) {
    file_keys out;
    const IniFile ini(path);
    for (const std::string& section : ini.ReadSections()) {
        if (!settings_section(section)) continue;
        for (const std::string& key : ini.ReadSection(section))
            out["[" + section + "] " + key] = ini.ReadStringLong(section, key, "");
    }
    return out;
}

// Keys no control sets, each with why.
const std::map<std::string, std::string>& not_set_through_controls() {
    static const std::map<std::string, std::string> keys = {
        {"[calc] SaveCalcParamsInHLV",
         "an option of the cost estimate's window: once on it stays on for the run, "
         "and the estimate's tests have it"},
        {"[drawing_titles_polski] tab_linia_nazwa",
         "the title of the band row \"linia\", written beside the rows; "
         "no read takes it (the row brings its title)"},
        {"[drawing_titles_polski] tab_linia2_nazwa", "the title of the band row \"linia2\", as above"},
        {"[font] dir", "the folder of this machine's CAD fonts; an open does not read it"},
        {"[format] wersja", "the program's version, written by every save"},
        {"[format] kolumny", "how many columns the table shows: the view, not a setting"},
        {"[format] ConfigFile", "names a settings file of this machine; the settings-file tests have it"},
        {"[inne] main_profile", "a profile's command sets it; the records' round trip has it"},
        {"[inne] next_typosz_id", "the pipe series' command sets it; the records' round trip has it"},
        {"[format] offx_profil", "the sheet's origin, moved on the preview; the records' round trip has it"},
        {"[format] offy_profil", "the sheet's origin, moved on the preview; the records' round trip has it"},
        {"[format] offx_przekroj", "the sheet's origin, moved on the preview; the records' round trip has it"},
        {"[format] offy_przekroj", "the sheet's origin, moved on the preview; the records' round trip has it"},
    };
    return keys;
}

// Keys that an open does not take from a project file, each with why.
const std::map<std::string, std::string>& not_read_at_an_open() {
    static const std::map<std::string, std::string> keys = {
        {"[font] dir",
         "the folder of this machine's CAD fonts: a project from another machine names a folder "
         "that is not here"},
        {"[format] wersja", "the version of the program that writes the file"},
        {"[drawing_titles_polski] tab_linia_nazwa", "written beside the band rows, which bring the title"},
        {"[drawing_titles_polski] tab_linia2_nazwa", "written beside the band rows, which bring the title"},
    };
    return keys;
}

// The main menu's item of the action clicked.
void choose_action(TAction* action) {
    TMenuItem* found = nullptr;
    std::function<void(TMenuItem*)> walk = [&](TMenuItem* m) {
        for (int i = 0; i < m->Count() && !found; ++i) {
            if (m->Items(i)->Action() == action) found = m->Items(i);
            else walk(m->Items(i));
        }
    };
    walk(Form1->MainMenu1->Items());
    ASSERT_NE(found, nullptr) << action->Name();
    user::choose_menu(found);
}

// A cell of the project data's tables typed over, its edit and completion
// list closed.
void data_typed(TStringAlignGrid* g, int col, int row, const std::string& text) {
    g->FocusCell(col, row, true);
    user::click_cell(g, col, row);
    user::type(g, text);
    user::key(VK_RETURN);
    for (int i = 0; i < 2 && g->EditorMode(); ++i) user::key(VK_ESCAPE);
    if (tdane->lb_listy->Visible()) user::key(VK_ESCAPE);
}

class WholeStateRoundTrip : public ProgramTest {
protected:
    WholeStateRoundTrip() {
        prog->show_main_window();
        decimal_separator = ',';
    }

    // The program started afresh on a fresh settings file, and shown.
    void restart() {
        prog.reset();
        DeleteFile(path_join(default_config_folder(), "halvoren.ini"));
        ini_cache_clear();
        prog = std::make_unique<Program>(ui(), std::vector<std::string>{home.file("bin/halvoren")});
        decimal_separator = ',';
        prog->show_main_window();
    }
    // The project saved to the file by the program's save.
    void save_to(const std::string& path) {
        model().project_path = path;
        ASSERT_TRUE(zapisz_projekt());
    }
    // The file opened by the open command.
    void open(const std::string& path) {
        ui().choose_file(path);
        user::key('O', ssCtrl);
        ASSERT_EQ(model().project_path, path);
    }
};

// A number typed one larger (in the decimal separator the text has), any
// other text with a letter more.
std::string other_text(const std::string& text) {
    if (text.empty()) return "1";
    double v = 0;
    std::string t = text;
    std::replace(t.begin(), t.end(), ',', '.');
    const bool percent = !t.empty() && t.back() == '%';
    if (percent) t.pop_back();
    char* end = nullptr;
    v = std::strtod(t.c_str(), &end);
    if (end && *end == 0 && !t.empty()) {
        std::string out = FloatToStr(v + 1);
        if (text.find(',') == std::string::npos) std::replace(out.begin(), out.end(), ',', '.');
        return out + (percent ? "%" : "");
    }
    return text + "X";
}

// The cell typed over as a user types it, then Enter.
void type_cell(TStringAlignGrid* g, int col, int row, const std::string& text) {
    g->FocusCell(col, row, true);
    user::click_cell(g, col, row);
    user::type(g, text);
    user::key(VK_RETURN);
    if (g->EditorMode()) user::key(VK_ESCAPE);
}

// The rows of a table whose first column is a box a user ticks with Space
// (the band rows, the drawing elements): each row's box switched.
void switch_every_row(TStringAlignGrid* g) {
    for (int r = g->FixedRows(); r < g->RowCount(); ++r) {
        g->FocusCell(1, r, true);
        user::focus(g);
        user::key(VK_SPACE, 0, ' ');
    }
}

// Every control of the page a user changes, changed once: a check box
// ticked or cleared, a radio group's or combo box's next item, a spin edit
// one more, an edit another number or text, a table's cells typed over.
// Not the language (it rewrites every window), the choosers of what a page
// shows (the value list, the settings file) nor the fonts' folder.
void change_every_control(TWinControl* parent, std::vector<std::string>& changed) {
    const Ttopcje& d = *topcje;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (!c->Visible() || !c->Enabled()) continue;
        if (c == d.cb_Language || c == d.cb_listy) continue;
        if (auto* b = dynamic_cast<TCheckBox*>(c)) {
            user::click(b);
        } else if (auto* s = dynamic_cast<TSpinEdit*>(c)) {
            user::set_value(s,
                            s->Value() < s->MaxValue || s->MaxValue == s->MinValue ? s->Value() + 1 : s->Value() - 1);
        } else if (auto* m = dynamic_cast<TMemo*>(c)) {
            user::focus(m);
            user::set_text(m, m->Text() + "\r\nnowa pozycja");
        } else if (auto* e = dynamic_cast<TEdit*>(c)) {
            user::focus(e);
            // An empty text is a value too: the cross-section's pipe label
            // is emptied.
            user::set_text(e, e == d.e_PipeDescription ? std::string() : other_text(e->Text()));
        } else if (auto* cb = dynamic_cast<TComboBox*>(c)) {
            if (cb->Items().Count() >= 2) user::choose(cb, (cb->ItemIndex() + 1) % cb->Items().Count());
            else continue;
        } else if (auto* r = dynamic_cast<TRadioGroup*>(c)) {
            if (r->Items().Count() < 2) continue;
            user::choose(r, (r->ItemIndex() + 1) % r->Items().Count());
        } else if (auto* t = dynamic_cast<TTrackBar*>(c)) {
            user::set_position(t, t->Position() < t->Max() ? t->Position() + 1 : t->Position() - 1);
        } else if (auto* g = dynamic_cast<TStringAlignGrid*>(c)) {
            if (g->RowCount() <= g->FixedRows() || g->ColCount() <= g->FixedCols()) continue;
            if (g == d.sag_TableContent) {
                switch_every_row(g);
            } else if (g == d.sag_Lines) {
                // Each element: drawn or not, another colour, the base
                // layer, like the pipe or not, the water mains only.
                switch_every_row(g);
                for (int row = g->FixedRows(); row < g->RowCount(); ++row) {
                    type_cell(g, 2, row, other_text(g->Cells(2, row)));
                    type_cell(g, 3, row, "0");
                    g->FocusCell(4, row, true);
                    user::focus(g);
                    user::key(VK_SPACE, 0, ' ');
                    type_cell(g, 5, row, "w");
                }
            } else if (g == d.sag_Layers) {
                // Each layer's line another weight.
                for (int row = g->FixedRows(); row < g->RowCount(); ++row)
                    type_cell(g, 4, row, other_text(g->Cells(4, row)));
            } else if (g == d.sag_DrawingProperties || g == d.sag_Fonts) {
                for (int row = g->FixedRows(); row < g->RowCount(); ++row)
                    for (int col = std::max(g->FixedCols(), 1); col < g->ColCount(); ++col)
                        // The texts' layers: the base layer "0".
                        type_cell(g, col, row,
                                  g == d.sag_Fonts && col == 5 ? std::string("0") : other_text(g->Cells(col, row)));
            } else {
                continue;
            }
        } else if (auto* w = dynamic_cast<TWinControl*>(c)) {
            change_every_control(w, changed);
            continue;
        } else {
            continue;
        }
        changed.push_back(c->Name());
    }
}

TEST_F(WholeStateRoundTrip, EverySettingOfTheProjectFileComesBackAsItWasSet) {
    add_pipe_profile("K", 1, {0, 20, 40});
    const std::string defaults = home.file("defaults.hlv");
    save_to(defaults);
    const file_keys by_default = keys_of(defaults);

    // Every page of the settings dialog, every control on it.
    std::vector<std::string> changed;
    ui().on_modal("Ttopcje", [&](TForm&) {
        for (int p = 0; p < topcje->PageControl1->PageCount(); ++p) {
            user::choose_page(topcje->PageControl1, p);
            change_every_control(topcje->PageControl1->Pages(p), changed);
        }
        user::click(topcje->b_OK);
    });
    user::click(Form1->SpeedButton8);
    ASSERT_FALSE(changed.empty());

    // "O projekcie...": every field of the project data, every cell of
    // its staff.
    ui().on_modal("Ttdane", [&](TForm&) {
        for (int row = 1; row < tdane->sag_MainData->RowCount(); ++row)
            data_typed(tdane->sag_MainData, 1, row, "dane " + IntToStr(row));
        user::choose_page(tdane->PageControl1, tdane->ts_dane_kadra->PageIndex());
        for (int row = 1; row < tdane->sag_dane_kadra->RowCount(); ++row)
            for (int col = 1; col < tdane->sag_dane_kadra->ColCount(); ++col)
                data_typed(tdane->sag_dane_kadra, col, row, "osoba " + IntToStr(row * 10 + col));
        user::close(tdane);
    });
    choose_action(Form1->a_ProjectData);

    // The main window's own: the scheme's descriptions (one emptied, as a
    // user clears it), the crossings' and casings' labels, the treatment
    // plant's page.
    TForm1& f = *Form1;
    const std::map<std::string, std::string> typed = {
        {"cb_NodeDescription", ""},
        {"cb_NodeWithSumpDescription", "@_td_wezel studnia"},
        {"cb_SectionDescription", "@_to_dlugosc m"},
        {"e_CrossingDescription", ""},
        {"e_ProtectingPipeDescription", "rura @_to_srednica"},
        {"e_VentLength", "2,5"},
        {"e_ElectrLength", "7,5"},
    };
    {
        project_edit change;
        for (TComboBox* c : {f.cb_NodeDescription, f.cb_NodeWithSumpDescription, f.cb_SectionDescription})
            c->SetText(typed.at(c->Name()));
        for (TCustomEdit* e : std::initializer_list<TCustomEdit*>{
                 f.e_CrossingDescription, f.e_ProtectingPipeDescription, f.e_VentLength, f.e_ElectrLength})
            e->SetText(typed.at(e->Name()));
        for (TCheckBox* b : {f.cb_CrossingDescLikeInEditor, f.cb_ProtectingPipeDescLikeInEditor, f.cb_VentMast,
                             f.cb_MarkDrainageLayersOnDrawing, f.cb_IsEndBar, f.cb_DrainagePiezometer,
                             f.cb_DrainageEndBar, f.cb_SandFilterAutoCorrect})
            b->SetChecked(!b->Checked());
        f.rb_VentWallOutside->SetChecked(true);
        // Shown: the option ticked in the dialog showed it already.
        if (!f.a_SewageTreatmentPlant->Checked()) f.a_SewageTreatmentPlant->Execute();
        f.a_it_WithoutInfoTable->Execute();
        for (TSpinEdit* s : {f.se_DrainageMinLength, f.se_DrainageBedsAmount, f.se_SandFilterMinArea})
            s->SetValue(s->Value() + 1);
        for (TTrackBar* t :
             {f.tb_DrainageTrenchLength, f.tb_DrainageTrenchAmount, f.tb_SandFilterWidth, f.tb_SandFilterLength})
            t->SetPosition(t->Position() < t->Max() ? t->Position() + 1 : t->Position() - 1);
        f.e_SandLayerHeight->SetText("0,45");
        f.e_GravelLayerHeight->SetText("0,35");
        f.e_DistanceBetweenPipes->SetText("1,6");
        contr2var();
        f.PageControl2->SetActivePageIndex(1);
        // The drainage field's boxes: a distributing one on the second
        // trench, a closing one on the first.
        bool can = true;
        f.sg_FirstSumpSelectCell(f.sg_FirstSump, 0, 1, can);
        f.sg_FirstSumpSelectCell(f.sg_LastSump, 0, 0, can);
    }
    const std::string changed_file = home.file("changed.hlv");
    save_to(changed_file);
    const file_keys set = keys_of(changed_file);

    // Each key the file holds was set away from its default.
    for (const auto& [key, value] : set) {
        if (not_set_through_controls().contains(key)) continue;
        const auto d = by_default.find(key);
        EXPECT_TRUE(d == by_default.end() || d->second != value)
            << key << " stayed at its default \"" << cp1250_to_utf8(value) << "\": no control set it";
    }

    // A fresh program opens the file and saves it again: every key as set.
    restart();
    open(changed_file);
    for (const auto& [name, text] : typed) {
        const auto* c = dynamic_cast<const TControl*>(Form1->FindComponent(name));
        ASSERT_NE(c, nullptr) << name;
        const std::string shown = dynamic_cast<const TComboBox*>(c) ? dynamic_cast<const TComboBox*>(c)->Text()
                                                                    : dynamic_cast<const TCustomEdit*>(c)->Text();
        EXPECT_EQ(shown, text) << name << " came back otherwise after the open";
    }
    const std::string again = home.file("again.hlv");
    save_to(again);
    const file_keys back = keys_of(again);
    for (const auto& [key, value] : set) {
        if (not_read_at_an_open().contains(key)) continue;
        const auto b = back.find(key);
        EXPECT_TRUE(b != back.end() && b->second == value)
            << key << " was set to \"" << cp1250_to_utf8(value) << "\" and came back as "
            << (b == back.end() ? std::string("nothing") : "\"" + cp1250_to_utf8(b->second) + "\"");
    }
    for (const auto& [key, value] : back)
        EXPECT_TRUE(set.contains(key)) << key << " came with the open: \"" << cp1250_to_utf8(value) << "\"";
}

}  // namespace

namespace records_round_trip {

using namespace project_generator;

// Projects made from seeds (their nodes, annotations, objects, sumps, pipe
// series and treatment plants as a user makes them), with a record of each
// annotation kind added whose every field is away from its default.
constexpr uint64_t seeds[] = {8, 57, 496, 1011};

class RecordsRoundTrip : public ProgramTest {
protected:
    RecordsRoundTrip() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        folders().documents_folder = home.file("");
        ui().decline_unscripted = true;
        allow_unused_script();
    }
    // The program started afresh (in the language chosen before).
    void restart() {
        prog.reset();
        ini_cache_clear();
        prog = std::make_unique<Program>(ui(), std::vector<std::string>{home.file("bin/halvoren")});
        decimal_separator = '.';
        prog->show_main_window();
        folders().documents_folder = home.file("");
    }
    // Saved by the program's save, then opened in a fresh program.
    void save_and_open(const gen_project& g, const std::string& path) {
        model().project_path = path;
        ASSERT_TRUE(zapisz_projekt());
        restart();
        open(g, path);
    }
};

// One record of each annotation kind on the first profile, every field a
// user sets away from its default; the first node's comment and formula.
void add_complete_records() {
    project_edit change;
    odcinek& p = model().profiles.at(0);
    ASSERT_GE(p.nodes.size(), 2u);
    // Anchored to the second node, whose chainage is no zero.
    const uint16_t node = p.nodes[1].id;
    // The profile's own start on the scheme, its comparison level, the
    // pipe's level referred to its axis, the hatching of its terrain.
    p.startX = 100.5;
    p.startY = 200.25;
    p.startAngle = 30;
    p.poziom = true;
    p.poziom_wart = 95;
    p.rzedna = 1;
    p.domysl_typ_kresk = 1;
    // The first node's comment, own scale, lines 1 and 2 and plan
    // coordinates (and the second's, for a bearing between them).
    wezel& w = p.nodes[0];
    w.kom = "komentarz przy węźle"_cp;
    w.scale = 150;
    w.lin = value_pair(101.1);
    w.lin2 = value_pair(100.9);
    w.wsplx = 1000.5;
    w.wsply = 2000.25;
    p.nodes[1].wsplx = 1010.5;
    p.nodes[1].wsply = 2010.25;

    granica_opis b;
    b.left_text = "dz. 12/3";
    b.right_text = "dz. 12/4";
    b.node_id = node;
    b.distance = 1.5;
    b.angle = 60;
    p.boundaries.push_back(b);

    rzedne_npm o;
    o.ordinate = value_pair(101.37);
    o.description = "pikieta";
    o.line_code = 8;
    o.node_id = node;
    o.distance = 2.5;
    p.ordinates.push_back(o);

    teren_opis t;
    t.abbreviation = "Dr";
    t.description = "droga gruntowa";
    t.hatching = "brak";
    t.node_id = node;
    t.length = 3;
    t.distance = 0.5;
    p.terrain_descriptions.push_back(t);

    oslonowa c;
    c.material = "stal";
    c.description = "rura ochronna";
    c.kind = "stalowa";
    c.node_id = node;
    c.length = 4;
    c.diameter = 300;
    c.distance = 1;
    p.casings.push_back(c);

    kolizja k;
    k.medium = "gaz";
    k.description = "gazociąg średniego ciśnienia"_cp;
    k.node_id = node;
    k.ordinate = 97.5;
    k.diameter = 100;
    k.diameter2 = 160;
    k.height = 0.3;
    k.distance = 2;
    k.angle = 75;
    k.own_clearance = 0.4;
    k.projected = true;
    k.constant_depth = true;
    p.crossings.push_back(k);

    przekroj s;
    s.name = "A-A";
    s.layer_name_list = {"piasek", "glina"};
    s.layer_abbreviation_list = {"Ps", "G"};
    s.layer_thickness_list = {"0.5", "1.2"};
    s.layer_names = "piasek\x1Eglina\x1E";
    s.layer_abbreviations = "Ps\x1EG\x1E";
    s.layer_thicknesses =
        "0.5\x1E"
        "1.2\x1E";
    s.node_id = node;
    s.distance = 3;
    s.ground_water = 98.6;
    p.sections.push_back(s);
}

// The fields of a kind of record that some record of the project holds
// away from the kind's default.
template <class R>
void note_away_from_default(const R& record, const R& blank, std::set<std::string>& away) {
    const state_fields d = record_fields(blank);
    for (const auto& [name, value] : record_fields(record))
        if (d.at(name) != value) away.insert(name);
}

struct away_fields {
    std::set<std::string> node, header, ordinate, terrain, boundary, casing, crossing, section, tank, sump, series;
};

void note_project(away_fields& a) {
    wezel blank_node;
    czysty_wezel(blank_node);
    for (const odcinek& p : model().profiles) {
        note_away_from_default(p, odcinek{}, a.header);
        for (const wezel& w : p.nodes) note_away_from_default(w, blank_node, a.node);
        for (const auto& r : p.ordinates) note_away_from_default(r, rzedne_npm{}, a.ordinate);
        for (const auto& r : p.terrain_descriptions) note_away_from_default(r, teren_opis{}, a.terrain);
        for (const auto& r : p.boundaries) note_away_from_default(r, granica_opis{}, a.boundary);
        for (const auto& r : p.casings) note_away_from_default(r, oslonowa{}, a.casing);
        for (const auto& r : p.crossings) note_away_from_default(r, kolizja{}, a.crossing);
        for (const auto& r : p.sections) note_away_from_default(r, przekroj{}, a.section);
        for (const auto& r : p.tanks) note_away_from_default(r, mat_osadnik{}, a.tank);
    }
    for (const auto& r : model().project.sumps.items()) note_away_from_default(r, mat_studzienka{}, a.sump);
    for (const auto& r : model().project.pipe_series) note_away_from_default(r, mat_rura_typosz{}, a.series);
}

// The fields no project here sets away from its default, each with why.
const std::map<std::string, std::string>& never_away() {
    static const std::string derived = "derived by the calculation from what is stored";
    static const std::string hidden =
        "a library object's mark that hides it from the library's browser: an object taken from the browser "
        "was listed there, so its mark is off";
    static const std::map<std::string, std::string> fields = {
        {"node rings", "the extension rings the last profile sheet drew"},
        {"node temp", "the working copy of a column moved or exchanged, never stored"},
        {"node result", "the working copy of a text column moved or exchanged, never stored"},
        {"node calc1", "derived from the formula of the column \"Calc 1\", a setting the settings' round trip has"},
        {"node rad", derived},
        {"node tidx", derived},
        {"node dx", derived},
        {"node dy", derived},
        {"node direction", derived},
        {"node bulge", "a plan arc: the route import makes it; its own tests have it"},
        {"node dno_filled",
         "a pipe level the program formed where none was given: the route and text imports make it; their own "
         "tests and the project file's have it"},
        {"profile pl2r", derived},
        {"boundary automatic", "made by the route import; its own tests have it"},
        {"crossing automatic", "made by the automatic crossings; their own tests have it"},
        {"crossing constant_depth", "derived at every anchoring from the setting and the crossing's levels"},
        {"crossing awaiting_terrain", derived},
        {"crossing to_remove", "a mark of the editor for a row to go, never saved set"},
        {"tank main.id", "a tank is found by its node: its head has no number"},
        {"sump main.id", "a sump is found by its links: its head has no number"},
        {"tank adds.hide", hidden},
        {"sump adds.hide", hidden},
        {"pipe series adds.hide", hidden},
    };
    return fields;
}

// The fields the generated projects leave at their defaults and the
// objects' test (EveryFieldOfAnObjectComesBackThroughASaveAndAnOpen) sets:
// an object's variables, the pipe parallel to the terrain, a crossing
// linked to another profile, and every field of the objects' records
// (tanks, sumps, pipe series).
bool reached_by_the_objects_test(const std::string& field) {
    static const std::set<std::string> fields = {"node var",
                                                 "node var2",
                                                 "profile rownol",
                                                 "crossing twin_distance",
                                                 "crossing twin_node_id",
                                                 "crossing twin_profile_id"};
    return fields.contains(field) || field.starts_with("tank ") || field.starts_with("sump ") ||
           field.starts_with("pipe series ");
}

// The fields of the kind that no record of `away` holds away from its
// default fail, each named, but those named above with their reasons and,
// unless `objects`, those the objects' test reaches.
template <class R>
void expect_every_field_away(const char* kind, const std::set<std::string>& away, bool objects = false) {
    for (const auto& [name, value] : record_fields(R{})) {
        const std::string field = std::string(kind) + " " + name;
        if (never_away().contains(field)) continue;
        // The unit and the amounts of a head are a bill line's: an object's
        // record has none.
        if (name == "main.unit" || name == "main.quantity" || name == "main.quantity2") continue;
        if (reached_by_the_objects_test(field) != objects) continue;
        EXPECT_TRUE(away.contains(name)) << field << " stays at its default (" << value
                                         << ") in every project here: its round trip is not tried";
    }
}

TEST_F(RecordsRoundTrip, EveryFieldOfEveryRecordComesBackThroughASaveAndAnOpen) {
    away_fields away;
    for (const uint64_t seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const gen_project g = generate(seed);
        choose_language(g);
        const std::string made = home.file("made.hlv");
        save(g, made);
        restart();
        open(g, made);
        add_complete_records();
        // The records as the program holds them once read from a file.
        save_and_open(g, home.file("complete.hlv"));
        const state_fields before = project_record_fields();
        note_project(away);
        save_and_open(g, home.file("again.hlv"));
        EXPECT_EQ(state_difference_text(before, project_record_fields(), 40), "")
            << "the project opened from its file differs from the project saved";
    }
    expect_every_field_away<wezel>("node", away.node);
    expect_every_field_away<odcinek>("profile", away.header);
    expect_every_field_away<rzedne_npm>("ordinate", away.ordinate);
    expect_every_field_away<teren_opis>("terrain description", away.terrain);
    expect_every_field_away<granica_opis>("boundary", away.boundary);
    expect_every_field_away<oslonowa>("casing", away.casing);
    expect_every_field_away<kolizja>("crossing", away.crossing);
    expect_every_field_away<przekroj>("cross-section", away.section);
}

// The fields the objects' test reaches, each away from its default.
void expect_object_fields_away(const away_fields& away) {
    expect_every_field_away<wezel>("node", away.node, true);
    expect_every_field_away<odcinek>("profile", away.header, true);
    expect_every_field_away<kolizja>("crossing", away.crossing, true);
    expect_every_field_away<mat_osadnik>("tank", away.tank, true);
    expect_every_field_away<mat_studzienka>("sump", away.sump, true);
    expect_every_field_away<mat_rura_typosz>("pipe series", away.series, true);
}

// --- the objects' records -----------------------------------------------------

// A library object of the user's own, every key of its kind away from its
// default (sizes in millimetres, as the library keeps them).
void write_library_objects() {
    library_object_file("studzienki/proba.hlo", {{"type", "sump"},
                                                 {"name", "Studnia proba"},
                                                 {"description", "studnia z kregow"},
                                                 {"producer", "Zaklad"},
                                                 {"index", "SP-1"},
                                                 {"color", "clRed"},
                                                 {"material", "beton"},
                                                 {"date", "2026-12-16"},
                                                 {"height_all", "2600"},
                                                 {"height_bottom2inlet", "150"},
                                                 {"height_ordinate", "98500"},
                                                 {"diameter", "1000"},
                                                 {"cover_diameter", "620"},
                                                 {"extension_height", "250"},
                                                 {"max_extension_count", "4"},
                                                 {"cover_height", "300"},
                                                 {"cone_height", "600"},
                                                 {"cover_distance_from_border", "150"},
                                                 {"height_above_terrain", "80"},
                                                 {"kind", "s"},
                                                 {"thickness", "1200"},
                                                 {"bottom_thickness", "1500"},
                                                 {"anchor2ground", "1"},
                                                 {"without_bottom", "1"},
                                                 {"drop", "1"},
                                                 {"drop_corr_y", "30"},
                                                 {"drop_diameter", "200"},
                                                 {"fittings", "zas;z;"},
                                                 {"filter_diameter", "110"},
                                                 {"filter_top_to_pipe_bottom_distance", "90"}});
    std::vector<std::pair<std::string, std::string>> tank = {{"type", "osadnik"},
                                                             {"name", "Osadnik proba"},
                                                             {"description", "osadnik dwukomorowy"},
                                                             {"producer", "Zaklad"},
                                                             {"index", "OP-2"},
                                                             {"color", "clBlue"},
                                                             {"material", "PE"},
                                                             {"date", "2026-12-16"},
                                                             {"volume", "2500"},
                                                             {"length", "2100"},
                                                             {"width", "1300"},
                                                             {"height", "1700"},
                                                             {"height_inlet_bottom", "1250"},
                                                             {"height_outlet_bottom", "1180"},
                                                             {"inlet_diameter", "160"},
                                                             {"r_top", "50/70"},
                                                             {"r_bottom", "40"},
                                                             {"file_next", "proba_komora.hlo"},
                                                             {"distance_to_next", "600"},
                                                             {"base1_distance_from_left", "100"},
                                                             {"base1_width", "300"},
                                                             {"base1_height", "150"},
                                                             {"base2_distance_from_right", "110"},
                                                             {"base2_width", "320"},
                                                             {"basement_width", "1500"},
                                                             {"basement_length", "2300"},
                                                             {"basement_height", "200"},
                                                             {"thickness", "80"},
                                                             {"partition1_left", "700"},
                                                             {"partition2_left", "1400"},
                                                             {"partition1_height", "1200"},
                                                             {"partition2_height", "1100"}};
    for (int c = 1; c <= 3; ++c) {
        const std::string k = "cover" + std::to_string(c);
        for (const auto& [key, value] :
             std::vector<std::pair<std::string, int>>{{"_length", 650},
                                                      {"_width", 600},
                                                      {"_distance_from_left", 250},
                                                      {"_height", 260},
                                                      {"_extension_height", 310},
                                                      {"_max_extension_count", 3},
                                                      {"_filter_diameter", 110},
                                                      {"_filter_top_to_pipe_bottom_distance", 120}})
            tank.push_back({k + key, std::to_string(value + (key == "_max_extension_count" ? c : 10 * c))});
    }
    library_object_file("oczyszczalnie/proba.hlo", tank);
    library_object_file("oczyszczalnie/proba_komora.hlo", {{"type", "osadnik"},
                                                           {"name", "Komora proba"},
                                                           {"volume", "1000"},
                                                           {"length", "1000"},
                                                           {"width", "1000"},
                                                           {"height", "1500"},
                                                           {"height_inlet_bottom", "1150"},
                                                           {"height_outlet_bottom", "1100"}});
    library_object_file("rury/proba.hlo", {{"type", "pipe"},
                                           {"name", "Rura proba"},
                                           {"description", "rury kanalizacyjne"},
                                           {"producer", "Zaklad"},
                                           {"index", "RP"},
                                           {"color", "clGreen"},
                                           {"material", "PVC-U"},
                                           {"date", "2026-12-16"},
                                           {"diameter",
                                            "110\xA4"
                                            "160\xA4"},
                                           {"thickness",
                                            "3.2\xA4"
                                            "4.7\xA4"},
                                           {"indexes",
                                            "A|B\xA4"
                                            "C\xA4"},
                                           {"length",
                                            "3000|6000\xA4"
                                            "6000\xA4"},
                                           {"class", "S"},
                                           {"sdr", "34"},
                                           {"sn", "8"},
                                           {"pn", "6"},
                                           {"mop", "5"},
                                           {"roughness", "0.02"},
                                           {"medium", "s"}});
}

// The fields of the records that the program makes again from what a file
// holds, which the comparison of the project saved with the project opened
// leaves out, each with why.
bool made_again_at_the_open(const std::string& field) {
    // Of which records ("tank" a tank's, "sump" a sump's, "node" a node's)
    // and why.
    struct made {
        const char* of;
        const char* suffix;
        const char* why;
    };
    static const made fields[] = {
        {"tank", ": adds.type", "a tank's object is its node's: the record takes it when the object editor opens"},
        {"sump", ": adds.type", "a sump's object is its node's, as a tank's"},
        {"tank", ": adds.node_name",
         "a tank is found by its node's id (kept); the name is the node's, taken when the record is edited"},
        {"node", ": object_index", "the index of the node's tank record, made again at every open"},
        {"pipe series", ": adds.node_name",
         "the node current when the series was read from the library (its add-ons are bound to it, as every "
         "object's); a series serves profiles, and the project file keeps no node of it"},
        {"pipe series", ": adds.node_id", "as above"},
        {"tank", ": distance_to_next",
         "a library tank's chain of chambers, which its insertion made into the chambers' nodes and tank records; "
         "the project file's tank line has no place for it"},
        {"tank", ": file_next", "as above: the object file of the next chamber, read at the insertion"},
        {"sump", ": bottom", "a sump's bottom, worked out from the nodes it serves by the drawing and the editor"},
        {"sump", ": drop_size", "a sump's drop pipe, worked out with its bottom"},
        {"sump", ": inlet_nodes", "a sump's inlets, worked out with its bottom"},
        {"sump", ": inlet_diameters", "a sump's inlets, worked out with its bottom"},
        {"sump", ": inlet_angles", "a sump's inlets, worked out with its bottom"},
        {"sump", ": inlet_ordinates", "a sump's inlets, worked out with its bottom"},
    };
    for (const made& m : fields) {
        const std::string of = m.of;
        const bool record = of == "sump" || of == "pipe series" ? field.starts_with(of + " ")
                                                                : field.find(", " + of + " ") != std::string::npos;
        if (record && field.ends_with(m.suffix)) return true;
    }
    return false;
}

state_fields made_at_the_open(state_fields fields) {
    std::erase_if(fields, [](const auto& f) { return made_again_at_the_open(f.first); });
    return fields;
}

// The main window's table showing profile `p` with node `node` current.
void go_to_node(uint16_t p, int node) {
    if (Form1->tab_profile->TabIndex() != p) user::choose_tab(Form1->tab_profile, p);
    Form1->sg1->FocusCell(model().position_of(column_kind::obiekt), node + 2, true);
    user::focus(Form1->sg1);
}

// The library browser's answer: the kind chosen on its left (where one is
// given), then the entry of the name taken by a double click.
void browser_takes(const std::string& kind, const std::string& name) {
    dynamic_cast<HeadlessServices&>(services()).on_modal("TtObjects", [kind, name](TForm&) {
        if (!kind.empty()) {
            const int line = tObjects->lb_Kinds->Items().IndexOf(kind);
            if (line < 0) ADD_FAILURE() << "the library browser offers no kind " << kind;
            else user::choose(tObjects->lb_Kinds, line);
        }
        if (!take_library_entry(name)) ADD_FAILURE() << "the library browser lists no " << name;
    });
}

void choose_item(const char* name) {
    auto* item = dynamic_cast<TMenuItem*>(Form1->FindComponent(name));
    ASSERT_NE(item, nullptr) << name;
    user::choose_menu(item);
}

// A value typed over a row of the object editor, Enter pressed.
void type_into_row(int row, const std::string& text) {
    TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
    g->FocusCell(1, row, true);
    user::focus(g);
    user::key(VK_F2);
    for (int i = 0; i < 24; ++i) user::key(VK_BACK, 0, '\b');
    if (tObjectProp->lb_listy->Visible()) user::key(VK_ESCAPE);
    user::type(g, text);
    user::key(VK_RETURN, 0, '\r');
}

// The box of a row switched with Space.
void switch_row(int row) {
    TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
    g->FocusCell(1, row, true);
    user::focus(g);
    user::key(VK_SPACE, 0, ' ');
}

// The object editor (F3) on the current node; `play` runs in it, then OK.
void edit_object(const std::function<void()>& play) {
    bool shown = false;
    dynamic_cast<HeadlessServices&>(services()).on_modal("TtObjectProp", [&](TForm&) {
        shown = true;
        play();
        user::click(tObjectProp->b_OK);
    });
    user::key(VK_F3);
    EXPECT_TRUE(shown) << "F3 opened no object editor";
}

// Every field of a node's object, a tank, a sump and a pipe series set
// through the program's own controls, each away from its default: the
// user's own library objects (written with every key of their kinds)
// taken by the insert-object menu's items and the pipe series window's
// "Add..."; what the library does not hold typed in the object editor (F3):
// the sump's extra inlet and its fittings' lift, the variables of a hydrant
// (side 1) and of a gutter (side 2); the pipe parallel to the terrain ticked
// in the side panel; a crossing linked to a node of another profile through
// the node chooser (Ctrl+L in the crossings editor). Saved, opened in a
// fresh program: every field as it was.
TEST_F(RecordsRoundTrip, EveryFieldOfAnObjectComesBackThroughASaveAndAnOpen) {
    write_library_objects();
    {
        project_edit fresh(project_edit::kind::load);
        model().profiles.clear();
        odcinek k;
        k.nazwa = "K";
        k.idp = 1;
        k.networktype = 'd';
        k.rysuj = true;
        k.stala = 3;
        for (int i = 0; i < 5; ++i) {
            wezel w = entered_node(static_cast<uint16_t>(i + 1), "K" + std::to_string(i + 1), 20.0 * i, 102.0,
                                   100.4 - 0.1 * i, value_pair(160), "PVC", "");
            w.dlug = i < 4 ? 20 : 0;
            k.nodes.push_back(w);
        }
        kolizja c;
        czysty_wpis(c);
        c.medium = "gaz";
        c.node_id = 3;
        c.distance = 5;
        c.ordinate = 101.2;
        c.diameter = 63;
        k.crossings.push_back(c);
        model().profiles.push_back(k);
        odcinek w;
        w.nazwa = "W";
        w.idp = 2;
        w.networktype = 'w';
        w.rysuj = true;
        w.stala = 3;
        for (int i = 0; i < 3; ++i) {
            wezel n = entered_node(static_cast<uint16_t>(i + 1), "W" + std::to_string(i + 1), 30.0 * i, 103.0, 101.5,
                                   value_pair(110), "PE", "");
            n.dlug = i < 2 ? 30 : 0;
            w.nodes.push_back(n);
        }
        model().profiles.push_back(w);
        Form1->tabs_odswiez(0);
    }
    const std::string made = home.file("objects.hlv");
    model().project_path = made;
    ASSERT_TRUE(zapisz_projekt());
    restart();
    ui().choose_file(made);
    user::key('O', ssCtrl);
    ASSERT_EQ(model().project_path, made);
    ASSERT_EQ(model().profiles.size(), 2u);

    // The sump at K2 and the tank at K4, from the library.
    go_to_node(0, 1);
    ui().answer(IDYES);
    browser_takes("", "Studnia proba");
    choose_item("mi_Sump");
    go_to_node(0, 1);
    edit_object([] {
        const auto& rows = tObjectProp->rows;
        int fittings = -1;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].extra == "butt_fittings") fittings = static_cast<int>(i) + 1;
        ASSERT_GT(fittings, 0) << "the sump's rows have no fittings";
        type_into_row(fittings + 1, "0.35");
        type_into_row(fittings + 2, "99.85/110");
    });
    go_to_node(0, 3);
    browser_takes("osadnik", "Osadnik proba");
    choose_item("mi_SepticTank");
    // A gutter at K1, its diameter typed (the second side's variable).
    go_to_node(0, 0);
    choose_item("mi_Gutter");
    go_to_node(0, 0);
    edit_object([] { type_into_row(static_cast<int>(tObjectProp->rows.size()), "125"); });
    // The sewer's pipe parallel to the terrain, as the side panel's box is
    // ticked (its question answered yes).
    ui().answer(IDYES);
    user::click(Form1->cb_PipellTerrain);

    // A pillar hydrant at W2 of the water main, its diameter and "on a
    // branch" given.
    go_to_node(1, 1);
    choose_item("mi_GroundHydrant");
    go_to_node(1, 1);
    edit_object([] {
        type_into_row(9, "100");
        switch_row(10);
    });

    // The pipe series of the library's own, added twice in its window (the
    // second is numbered 1).
    dynamic_cast<HeadlessServices&>(services()).on_modal("TtPipeSystem", [](TForm&) {
        for (int i = 0; i < 2; ++i) {
            browser_takes("", "Rura proba");
            user::click(tPipeSystem->tb_Add);
        }
    });
    Form1->a_PipeSystem->Execute();

    // The crossing of K linked to W2 of the water main, 4.50 m on, through
    // the node chooser.
    go_to_node(0, 2);
    dynamic_cast<HeadlessServices&>(services()).on_modal("Ttkolizje", [](TForm&) {
        tkolizje->sag->FocusCell(kc_medium, 2, true);
        user::focus(tkolizje->sag);
        dynamic_cast<HeadlessServices&>(services()).on_modal("Ttcopy", [](TForm&) {
            user::choose(tcopy->lb_ProfileList, 1);
            user::choose(tcopy->lb_NodeList, 1);
            user::set_text(tcopy->e_DistanceToCrossing, "4.5");
            user::click(tcopy->sb_OK);
        });
        user::key('L', ssCtrl);
    });
    Form1->a_Crossing->Execute();

    away_fields away;
    note_project(away);
    const state_fields before = project_record_fields();
    const std::string complete = home.file("objects_complete.hlv");
    model().project_path = complete;
    ASSERT_TRUE(zapisz_projekt());
    restart();
    ui().choose_file(complete);
    user::key('O', ssCtrl);
    ASSERT_EQ(model().project_path, complete);
    EXPECT_EQ(state_difference_text(made_at_the_open(before), made_at_the_open(project_record_fields()), 40), "")
        << "the project opened from its file differs from the project saved";
    expect_object_fields_away(away);
}

}  // namespace records_round_trip
