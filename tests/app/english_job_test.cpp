// A small whole job by a person whose desktop speaks English, from a fresh
// configuration folder: the program starts in English, a sewer is typed
// into the new project's profile, the shipped manhole is put on its nodes
// from the object library, the sheets are drawn, the bill made, an
// estimate generated from the shipped cost template, made into a document
// from the shipped document template and printed from the estimate window.
// No Polish is met on the way: not in any window, sheet, bill, estimate,
// printed document, box or status. The one
// exception is the catalogue's own texts of the positions the estimate
// prices (the catalogue is published in Polish), taken out of what is
// checked.
//
// The sewer, entered by pipe ordinates and chainages:
//   node  chainage  terrain  invert
//   S1       0      102.50   100.80
//   S2      40      102.30   100.60
//   S3      80      102.00   100.40
// DN 200 where a pipe leaves the node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/language.h"
#include "forms/kosztorys.h"
#include "forms/objects.h"
#include "forms/raport.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/columns.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/grids.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "support/agreement_parts.h"
#include "support/fixture.h"
#include "support/guide_check.h"
#include "support/library_play.h"
#include "support/sheet_table.h"
#include "support/table_typing.h"
#include "support/whole_job.h"

namespace {

// The Polish letters in Windows-1250: ą ć ę ł ń ó ś ź ż and their capitals.
bool has_polish_letter(const std::string& text) {
    return text.find_first_of("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF") !=
           std::string::npos;
}

// Common Polish words a text of this program would hold, written without
// their diacritics where they have some, as they are met in the windows,
// sheets and documents; none of them is an English word.
const std::set<std::string>& polish_words() {
    static const std::set<std::string> words{
        "brak",          "pozycji",       "pozycja",    "profil",    "rura",       "rury",      "studnia",
        "studzienka",    "studzienki",    "beton",      "betonowa",  "betonowych", "kosztorys", "kosztorysu",
        "inwestor",      "inwestycja",    "obiekt",     "netto",     "brutto",     "razem",     "ogolem",
        "kanalizacja",   "kanalizacyjna", "wodociag",   "dane",      "projektu",   "tabela",    "lista",
        "teren",         "rzedna",        "spadek",     "skala",     "pozioma",    "pionowa",   "zaglebienie",
        "materialu",     "srednica",      "odleglosc",  "komentarz", "wezel",      "wezla",     "wezlow",
        "przekroj",      "schemat",       "podluzny",   "nr",        "dzialka",    "szt",       "kpl",
        "zaimportowano", "kolizji",       "dodanych",   "oraz",      "lub",        "dla",       "przez",
        "jest",          "nie",           "tak",        "rysunek",   "projektant", "adres",     "pozioma",
        "metryka",       "zestawienie",   "materialow", "ilosc",     "cena",       "wartosc",   "jednostka",
        "robocizna",     "sprzet",        "narzuty",    "koszty",    "zysk",       "podatek",   "slownie",
        "zlotych",       "groszy",        "zl",         "przedmiar", "robot",      "wykop",     "obsypka",
        "podsypka",      "zasypka",       "kregow",     "plyta",     "wlaz",       "stozek",    "podstawa",
        "kanal",         "odcinek",       "odcinka",    "wysokosc",  "glebokosc",  "dlugosc",   "szerokosc",
        "uwagi",         "opis",          "nazwa",      "inne",      "wszystkie",  "biezacy",   "branza",
        "sanitarna",     "pokrywa",       "kineta",     "wlot",      "wylot",      "dno",       "doplyw",
        "odplyw",        "przepad",       "zrzut",      "kielich"};
    return words;
}

// The words of a text, in small ASCII letters, its Polish letters put as
// the plain ones ("Węzeł" is "wezel").
std::vector<std::string> words_of(const std::string& text) {
    static const std::string polish = "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF";
    std::vector<std::string> out;
    std::string word;
    for (const char c : text + " ") {
        const std::size_t p = polish.find(c);
        const char letter = p != std::string::npos ? "acelnoszzacelnoszz"[p] : c;
        if (std::isalpha(static_cast<unsigned char>(letter))) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        } else if (!word.empty()) {
            out.push_back(word);
            word.clear();
        }
    }
    return out;
}

class EnglishJob : public ProgramTest {
protected:
    EnglishJob() : ProgramTest(fresh_configuration{}) {
        // The desktop speaks English and nothing was chosen yet.
        ui().locale = "en_GB.UTF-8";
        prog->show_main_window();
        folders().documents_folder = home.file("");
    }

    // What a person read, by where it was read; a text met in Polish is a
    // fault named with its place.
    void read(const std::string& where, const std::string& text) {
        if (text.empty()) return;
        // A file's name is the user's data (the library's files are named
        // as they were shipped).
        if (text.ends_with(".hlo") || text.ends_with(".hlv")) return;
        std::string own = text;
        // The longest first: a shorter text may be a part of a longer one.
        std::vector<std::string> allowed_texts(catalogue_texts_.begin(), catalogue_texts_.end());
        std::sort(allowed_texts.begin(), allowed_texts.end(),
                  [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        for (const std::string& allowed : allowed_texts)
            for (std::size_t at = own.find(allowed); !allowed.empty() && at != std::string::npos;
                 at = own.find(allowed))
                own.erase(at, allowed.size());
        std::string why;
        if (has_polish_letter(own)) why = "Polish letters";
        // Polish units of labour, equipment and pieces.
        for (const char* unit : {"r-g", "m-g", "szt."})
            if (why.empty() && own.find(unit) != std::string::npos) why = std::string("the Polish unit ") + unit;
        for (const std::string& w : words_of(own))
            if (why.empty() && polish_words().count(w)) why = "the Polish word \"" + w + "\"";
        if (!why.empty()) faults_.insert(where + ": " + cp1250_to_utf8(text) + " (" + why + ")");
    }

    // Every text every window of the program holds: captions, hints, list
    // and combo items, table cells, tree items, memo lines, tabs, menus and
    // the status bar.
    void read_windows(const std::string& step) {
        TApplication* app = Application();
        for (int i = 0; i < app->ComponentCount(); ++i) {
            auto* form = dynamic_cast<TForm*>(app->Components(i));
            // A window a person sees: one on the screen, or the estimate's,
            // shown by the test without the screen.
            if (!form || !(form->Visible() || form == tKosztorys)) continue;
            const std::string window = step + ", " + form->Name();
            read(window + " caption", form->Caption());
            for (int k = 0; k < form->ComponentCount(); ++k) read_component(window, form->Components(k));
        }
    }
    void read_component(const std::string& window, TComponent* c) {
        const std::string where = window + "." + c->Name();
        if (auto* item = dynamic_cast<TMenuItem*>(c)) {
            read(where, item->Caption());
            read(where + " hint", item->Hint());
            return;
        }
        if (auto* action = dynamic_cast<TAction*>(c)) {
            read(where, action->Caption());
            return;
        }
        auto* control = dynamic_cast<TControl*>(c);
        if (!control || !shown(control)) return;
        // An edit's text is what the user typed; its hint is the program's.
        if (!dynamic_cast<TCustomEdit*>(c) || dynamic_cast<TMemo*>(c)) read(where, control->Caption());
        read(where + " hint", control->Hint());
        const auto items = [&](const TStringList& list) {
            for (int n = 0; n < list.Count(); ++n) read(where + " item", list[n]);
        };
        if (auto* l = dynamic_cast<TListBox*>(c)) items(l->Items());
        if (auto* l = dynamic_cast<TComboBox*>(c)) items(l->Items());
        if (auto* l = dynamic_cast<TRadioGroup*>(c)) items(l->Items());
        if (auto* m = dynamic_cast<TMemo*>(c)) items(m->Lines());
        if (auto* g = dynamic_cast<TStringGrid*>(c))
            for (int r = 0; r < g->RowCount(); ++r)
                for (int col = 0; col < g->ColCount(); ++col) read(where + " cell", g->Cells(col, r));
        if (auto* t = dynamic_cast<TTreeView*>(c))
            for (int n = 0; n < t->Items().Count(); ++n) read(where + " tree", t->Items().Item(n)->Text());
        if (auto* s = dynamic_cast<TStatusBar*>(c)) {
            read(where, s->SimpleText());
            for (int p = 0; p < s->PanelCount(); ++p) read(where + " panel", s->Panels(p)->Text());
        }
    }
    // A control a person can see: it and every control it stands on
    // visible, on the pages of their page controls that are open.
    static bool shown(const TControl* c) {
        for (; c; c = c->Parent()) {
            if (!c->Visible()) return false;
            if (const auto* page = dynamic_cast<const TTabSheet*>(c))
                if (page->PageControl() && page->PageControl()->ActivePage() != page) return false;
        }
        return true;
    }
    // What the boxes said since the last look.
    void read_boxes(const std::string& step) {
        for (const auto& box : ui().boxes) read(step + ", a box", box.text);
        ui().boxes.clear();
    }
    void read_status(const std::string& step) { read(step + ", the status", Form1->StatusBar1->Panels(0)->Text()); }
    // The texts of the sheet the button chooses, as the drawing file holds
    // them.
    void read_sheet(const std::string& name, const char* file, TToolButton* button) {
        button->SetEnabled(true);
        button->SetDown(true);
        Form1->draw_make("in");
        // Kept beside the fixtures for a person to look at.
        CopyFile(folders().config_folder + "rysunek.dxf", path_join(whole_job::build_folder("english_job"), file),
                 false);
        for (const placed_text& t : texts_of(folders().config_folder + "rysunek.dxf")) read(name, t.text);
        read_boxes(name);
    }

    std::set<std::string> catalogue_texts_;
    std::set<std::string> faults_;
};

TEST_F(EnglishJob, NoPolishInAnyWindowSheetBillEstimateOrStatus) {
    ASSERT_EQ(settings().language, "english");
    ASSERT_EQ(language_file, language_file_of("english"));
    read_windows("the start");

    // The sewer typed into the profile a new project has.
    ASSERT_EQ(model().profiles.size(), 1u);
    user::choose(Form1->rg_ManuallyValueDistance, 1);  // chainages entered
    user::choose(Form1->rg_ManuallyValue, 0);          // pipe ordinates entered
    struct typed {
        const char *chainage, *terrain, *pipe, *name;
    };
    const typed nodes[] = {{"0", "102.5", "100.8", "S1"}, {"40", "102.3", "100.6", "S2"}, {"80", "102", "100.4", "S3"}};
    for (int n = 0; n < 3; ++n) {
        if (n >= static_cast<int>(model().profiles[0].nodes.size())) {
            Form1->sg1->FocusCell(model().position_of(column_kind::odl), n + 1, true);
            user::focus(Form1->sg1);
            user::key(VK_DOWN);
        }
        type_node_value(column_kind::odl, n, nodes[n].chainage);
        type_node_value(column_kind::ter, n, nodes[n].terrain);
        type_node_value(column_kind::dno, n, nodes[n].pipe);
        if (n < 2) type_node_value(column_kind::fi, n, "200");
        type_node_value(column_kind::wez, n, nodes[n].name);
    }
    ASSERT_EQ(model().profiles[0].nodes.size(), 3u);
    read_status("the sewer typed");

    // The shipped concrete manhole on every node, from the library.
    for (int n = 0; n < 3; ++n) {
        Form1->sg1->SetRow(n + 2);
        ui().on_modal("TtObjects", [this](TForm&) {
            read_windows("the object library");
            EXPECT_TRUE(take_library_entry("Concrete manhole DN 1000")) << "no concrete manhole in English";
        });
        user::key('3', ssCtrl);
    }
    read_boxes("the manholes");
    read_status("the manholes");
    read_windows("the manholes");

    // The sheets.
    read_sheet("the profile sheet", "profile.dxf", Form1->tb_PreviewProfile);
    read_sheet("the scheme", "scheme.dxf", Form1->tb_PreviewScheme);
    Form1->tb_PreviewSump->Tag = 100;
    read_sheet("the manhole sheet", "manhole.dxf", Form1->tb_PreviewSump);

    // The bill, in "Statistics".
    ui().on_modal("Ttraport", [this](TForm&) {
        read_windows("the statistics");
        user::click(traport->b_OK);
    });
    user::click(Form1->SpeedButton9);
    for (const mat_stat& l : model().project.bill) read("the bill", l.main.name);
    guide_check::expect_quantities_by_the_guide("the English job");

    // The estimate from the shipped cost template; what it could not price
    // is said in the warnings.
    whole_job::estimate_rates(ui());
    tKosztorys->FormShow(tKosztorys);
    tKosztorys->a_CalcMake->Execute();
    for (const error_spec& e : model().warnings) read("the warnings", e.title + ": " + e.message);
    ASSERT_EQ(cost_data().estimates.size(), 1u);
    // The catalogue's texts of its positions: the one exception.
    for (const koszt_element& e : cost_data().estimates[0].elements)
        for (const koszt_pozycja& p : e.positions) {
            for (const std::string& t : {p.opis, p.kat_nazwa, p.knr_nr, p.par1, p.spec})
                if (t.size() > 2) catalogue_texts_.insert(t);
            for (const koszt_material& r : p.resources)
                if (r.name.size() > 2) catalogue_texts_.insert(r.name);
            // Its description as the position library gives it.
            const std::string described = IniFile(cost_data().library_file).ReadString(p.key, "opis", "");
            if (described.size() > 2) catalogue_texts_.insert(described);
        }
    ASSERT_FALSE(catalogue_texts_.empty());
    read_boxes("the estimate");
    read_windows("the estimate");

    // Its printed document, from the shipped template the chooser offers
    // in English.
    const std::string rtf = folders().config_folder + "estimate.rtf";
    DeleteFile(rtf);
    cost_data().print_OnlyActiveTab = true;
    tskojarzone->FormShow(tskojarzone);
    for (int i = 0; i < tskojarzone->cb_Templates->Items().Count(); ++i)
        read("the templates' chooser", tskojarzone->cb_Templates->Items()[i]);
    tskojarzone->wypelnij_wzorzec(folders().config_folder + "templates/estimate.wzr", false);
    ASSERT_TRUE(FileExists(rtf));
    CopyFile(rtf, path_join(whole_job::build_folder("english_job"), "estimate.rtf"), false);
    const std::string printed = agreement::rtf_text(read_file(rtf));
    for (std::size_t from = 0, to = 0; from < printed.size(); from = to + 1) {
        to = printed.find('\n', from);
        if (to == std::string::npos) to = printed.size();
        read("the printed estimate", printed.substr(from, to - from));
    }
    read_boxes("the printed estimate");

    // "Print" of the estimate window: the same document laid onto the
    // printer's pages. A page's lines are read as one text, so that a
    // catalogue text wrapped onto two lines is still the catalogue's.
    ui().printer_.documents.clear();
    ui().confirm_printer_setup(true);
    tKosztorys->a_CalcPrintAll->Execute();
    ASSERT_EQ(ui().printer_.documents.size(), 1u);
    for (const auto& page : ui().printer_.documents[0].pages) {
        std::map<int, std::string> lines;
        for (const RecordingCanvas::Op& op : page->of_kind("text")) lines[op.args.at(1)] += op.text;
        std::string text;
        for (const auto& [y, line] : lines) text += (text.empty() ? "" : " ") + line;
        EXPECT_FALSE(text.empty());
        read("the estimate's printed pages", text);
    }
    read_boxes("the estimate's print");

    std::string told;
    for (const std::string& f : faults_) told += "  " + f + "\n";
    told += "the catalogue's texts taken out:\n";
    for (const std::string& t : catalogue_texts_) told += "  " + cp1250_to_utf8(t) + "\n";
    EXPECT_TRUE(faults_.empty()) << faults_.size() << " Polish texts met in English:\n" << told;
}

}  // namespace
