// Generating an estimate from the project: the cost template's sections
// over a hand-made bill (conditions, missing quantities, pump sumps, drop
// lines), and whole generations over a small project (the library's
// positions, an ignored key, a missing key with its warning, a condition
// that does not convert, a missing template).
#include <gtest/gtest.h>

#include "costing/costing_state.h"
#include "costing/generation.h"
#include "forms/kosztorys.h"
#include "forms/kosztorys_options.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/ini.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "support/cost_builders.h"
#include "support/model_builders.h"
#include "support/sheet_defaults.h"
#include "support/profile_fixture.h"

namespace {

class Generation : public ProfileTest {
protected:
    Generation() {
        decimal_separator = '.';
        tmpl = home.file("calculation_scheme.ini");
        library = home.file("knrw.ini");
        cost_data().template_file = tmpl;
        cost_data().library_file = library;
        cost_data().catalog_file.clear();
    }
    std::string tmpl, library;

    std::vector<std::string> shown(const std::vector<generated_element>& work) {
        std::vector<std::string> out;
        for (const generated_element& e : work) {
            out.push_back(Format("%s %g", {e.opis, e.ilosc}));
            for (const generated_position& p : e.positions)
                out.push_back(Format("  %s %g %g %d", {p.text, p.ilosc, p.par1_value, static_cast<int>(p.kat_jedn)}));
        }
        return out;
    }
    // A profile of three nodes, PVC 200, 25 m of pipe.
    void small_project() {
        default_drawing_settings(home.file("none.ini"));
        Form1->tb_bezmetryki->SetDown(true);
        add_pipe_profile("p1", 1, {0, 10, 25});
        Form1->tabs_odswiez(0);
    }
};

}  // namespace

TEST_F(Generation, TheTemplatesSectionsMakeElementsAndPositionsInFileOrder) {
    write_file(tmpl,
               "[wstep]\r\nq=5\r\n"  // before any element: nothing
               "[Roboty ziemne]\r\nel=1\r\nq=2\r\n"
               "[Wykop]\r\nq=12,5*2\r\n"
               "[Bez obmiaru]\r\n"
               "[Warunek]\r\nq=3\r\ncond=0\r\n"
               "[rury]\r\n"
               "[studzienki przepompowni]\r\n"
               "[armatura]\r\n"
               "[Pominięty]\r\nel=1\r\ncond=0\r\n"_cp
               "[sumps]\r\n"_cp);
    const std::vector<mat_stat> bill = {
        bill_line("r", "Rura PVC 200", 0, 40, 25, 0),
        bill_line("p", "przepompownia", 1200, 20, 2, 5.0),
        bill_line("a", "Kaskada, h=1.20 m", 123, 20, 1, 1.2),
        bill_line("a", "Zasuwa, DN100", 7, 20, 3, 0),
        bill_line("d", "Beton", 0, 60, 1.5, 4),
        bill_line("s", "studzienka", 1000, 20, 4, 10),
        bill_line("w", "wodomierzowa", 1200, 20, 1, 1.5),
        bill_line("s", "Pokrywa", 9009202, 20, 2, 7),
    };
    const std::vector<generated_element> work = read_cost_template(IniFile(tmpl), bill);
    EXPECT_EQ(shown(work), (std::vector<std::string>{
                               "Roboty ziemne 2",
                               "  Wykop 25 0 20",
                               "  Bez obmiaru 0 0 20",
                               "  Warunek 0 0 20",
                               "  Rura PVC 200 25 0 40",
                               "  studzienka fi 1200 2 2.5 20",
                               "  Kaskada 1 1.2 20",
                               "  Zasuwa, DN100 3 0 20",
                               "Pominięty 0"_cp,
                               "  studzienka fi 1000 4 2.5 20",
                               "  studzienka wodomierzowa fi 1200 1 1.5 20",
                               "  Pokrywa 2 7 20",
                               "  Beton 1.5 4 60",
                           }));
}

// A bill line the template prices nowhere is named: no bill section takes
// its kind (a section before the first element takes nothing), and for
// earth and aggregate no quantity formula names the variable of its
// quantity (a longer name that only begins with it does not count). A line
// of no quantity makes no position either way.
TEST_F(Generation, BillLinesTheTemplatePricesNowhereAreNamed) {
    write_file(tmpl,
               "[urzadzenia]\r\n"
               "[Roboty ziemne]\r\nel=1\r\n"
               "[Wykop]\r\nq=@_stat_aobjetosc_wykopow\r\n"
               "[Podsypka]\r\nq=2*@_stat_aobjetosc_podsypki\r\n"
               "[Nasyp]\r\nq=@_stat_aobjetosc_nasypow_x\r\n"
               "[rury]\r\n[studzienki]\r\n");
    const std::vector<mat_stat> bill = {
        bill_line("r", "Rura PVC 200", 0, 40, 25, 0),
        bill_line("u", "Osadnik 3 m3", 90, 20, 1, 0),
        bill_line("a", "Kolano 45", 0, 20, 1, 0),
        bill_line("i", "stal 114", 0, 40, 10, 0),
        bill_line("x", "Wykop liniowy", 0, 60, 40, 0),
        bill_line("x", "Piasek - podsypka i obsypka", 0, 60, 12, 0),
        bill_line("x", "piasek", 0, 60, 10.8, 0),
        bill_line("x", "żwir gran. 20-40 mm"_cp, 0, 60, 14.4, 0),
        bill_line("x", "Ziemia", 0, 60, 3, 0),
        bill_line("s", "Studzienka zamykająca śred. 0,425 m"_cp, 9009202, 20, 0, 0),
        bill_line("s", "studzienka", 1000, 20, 2, 5),
        bill_line("d", "Beton", 0, 60, 1.5, 0),
    };
    std::vector<std::string> named;
    for (const mat_stat* line : bill_lines_without_position(IniFile(tmpl), bill)) named.push_back(line->main.name);
    EXPECT_EQ(named, (std::vector<std::string>{"Osadnik 3 m3", "Kolano 45", "stal 114", "piasek",
                                               "żwir gran. 20-40 mm"_cp, "Ziemia"}));

    // A whole generation puts them on the warnings list beside the keys
    // the library lacks, and the list opens.
    small_project();
    write_file(library, "");
    write_file(tmpl, "[E]\r\nel=1\r\n[Wykop]\r\nq=1\r\n");
    ui().on_modal("TtWarnings", [](TForm& f) { f.SetModalResult(mrOk); });
    Form1->kosztorysuj();
    std::vector<std::string> warned;
    for (const error_spec& e : model().warnings)
        if (e.kind == 'k') warned.push_back(e.title + ": " + e.message);
    // The 25 m of PVC 200, which no "rury" section takes (its trench has no
    // width: no excavation line), then the key the library lacks.
    EXPECT_EQ(warned, (std::vector<std::string>{"brak pozycji w szablonie: Rura PVC 200", "brak pozycji: Wykop"}));
    EXPECT_EQ(ui().modal_forms, std::vector<std::string>{"TtWarnings"});
}

TEST_F(Generation, AConditionThatIsNoNumberNamesItsSection) {
    write_file(tmpl, "[E]\r\nel=1\r\n[Wykop]\r\nq=1\r\ncond=głęboko\r\n"_cp);
    try {
        read_cost_template(IniFile(tmpl), {});
        FAIL() << "no failure";
    } catch (const generation_failure& f) {
        EXPECT_EQ(f.section, "Wykop");
        EXPECT_EQ(f.key, "cond");
        EXPECT_EQ(f.text, "głęboko"_cp);
    }
}

TEST_F(Generation, AGenerationMakesTheEstimateWarnsOfMissingKeysAndSkipsIgnoredOnes) {
    small_project();
    write_file(library, "[Wykop]\r\nopis=Wykop koparką\r\nkat_jedn=60\r\n1=r¤0.5¤1\r\n"_cp);
    write_file(tmpl,
               "[Roboty ziemne]\r\nel=1\r\n[Wykop]\r\nq=10\r\n[Zasypka]\r\nq=4\r\n[Humus]\r\nq=2\r\n[rury]\r\n"_cp);
    tKosztorysOptions->m_IgnoredList->Lines().Add("humus");
    ui().on_modal("TtWarnings", [](TForm& f) { f.SetModalResult(mrOk); });
    tKosztorys->a_CalcMake->Execute();
    ASSERT_EQ(cost_data().estimates.size(), 1u);
    const kosztorys& k = cost_data().estimates[0];
    ASSERT_EQ(k.elements.size(), 1u);
    std::vector<std::string> keys;
    for (const koszt_pozycja& p : k.elements[0].positions) keys.push_back(p.key);
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(keys[0], "Wykop");
    EXPECT_EQ(keys[1], "Zasypka");
    EXPECT_EQ(k.elements[0].positions[0].opis, "Wykop koparką"_cp);
    EXPECT_EQ(k.elements[0].positions[0].resources.size(), 1u);
    EXPECT_TRUE(k.modified);
    EXPECT_EQ(costing().ignored_found, std::vector<std::string>{"Humus"});
    bool zasypka_warned = false;
    for (const error_spec& e : model().warnings) zasypka_warned |= e.kind == 'k' && e.message == "Zasypka";
    EXPECT_TRUE(zasypka_warned);
    EXPECT_EQ(ui().modal_forms, std::vector<std::string>{"TtWarnings"});
    ASSERT_FALSE(ui().boxes.empty());
    EXPECT_EQ(ui().boxes[0].text, "Zignorowane pozycje:\r\rHumus\r");
    EXPECT_EQ(tKosztorys->tab_koss->Tabs.Count(), 1);
}

TEST_F(Generation, AFailedGenerationLeavesNoEstimateAndAMissingTemplateMakesNone) {
    small_project();
    cost_data().estimates.resize(1);
    write_file(library, "");
    write_file(tmpl, "[E]\r\nel=1\r\n[Brak]\r\nq=1\r\n[Zle]\r\nq=1\r\ncond=x\r\n");
    Form1->kosztorysuj();
    EXPECT_EQ(cost_data().estimates.size(), 1u);
    for (const error_spec& e : model().warnings) EXPECT_NE(e.kind, 'k') << e.message;
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_NE(ui().boxes[0].text.find("[Zle]"), std::string::npos) << ui().boxes[0].text;
    EXPECT_NE(ui().boxes[0].text.find("cond"), std::string::npos);

    ui().boxes.clear();
    cost_data().template_file = home.file("brak.ini");
    Form1->kosztorysuj();
    EXPECT_EQ(cost_data().estimates.size(), 1u);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Pliku nie znaleziono:\r" + home.file("brak.ini"));
}

// A template value the variable engine refuses (a "|" modifier that is no
// number, a designer's row that is no digit) stops the generation as a
// value that does not convert does: no estimate stays, the tabs are as
// they were, and the message names the section and the key.
TEST_F(Generation, AVariableTheEngineRefusesLeavesNoEstimateAndNamesTheSection) {
    small_project();
    write_file(library, "[Wykop]\r\nopis=Wykop\r\n");
    struct refused {
        const char* text;
        const char* section;
        const char* key;
    } cases[] = {
        {"[E]\r\nel=1\r\n[Wykop]\r\nq=@_var|x\r\n", "[Wykop]", "q"},
        {"[E]\r\nel=1\r\n[Wykop]\r\nq=1\r\ncond=@_projektant_spex\r\n", "[Wykop]", "cond"},
        {"[Roboty]\r\nel=1\r\nq=@_projektant_spe\r\n[Wykop]\r\nq=1\r\n", "[Roboty]", "q"},
    };
    for (const refused& r : cases) {
        SCOPED_TRACE(r.text);
        ui().boxes.clear();
        write_file(tmpl, r.text);
        Form1->kosztorysuj();
        EXPECT_TRUE(cost_data().estimates.empty());
        EXPECT_EQ(tKosztorys->tab_koss->Tabs.Count(), 1);
        ASSERT_EQ(ui().boxes.size(), 1u);
        const std::string& text = ui().boxes[0].text;
        EXPECT_TRUE(text.starts_with("Kosztorys nie został utworzony.\rSekcja szablonu: "_cp)) << text;
        EXPECT_NE(text.find(std::string(r.section) + ", klucz: " + r.key + "\r"), std::string::npos) << text;
    }
}

// A steel casing ("stal", 16 m of DN 800 from the first node) is priced
// as the casing pipe it is, by its own name, in the casing pipes' section;
// the sections of sumps and pump sumps make no manhole of it. The project
// has no sump: those sections make nothing.
TEST_F(Generation, ASteelCasingIsPricedAsACasingPipeNotAsAManhole) {
    small_project();
    add_casing_and_section(model().profiles[0], 1, 0, 800);
    // "rura osłonowa " then kind, material and diameter, the empty material
    // leaving no second blank: "rura osłonowa stal 800"; |16| = 16 m.
    const std::string casing = "rura osłonowa stal 800"_cp;
    write_file(library, "[" + casing + "]\r\nopis=Rura osłonowa stalowa\r\nkat_jedn=40\r\n"_cp);
    write_file(tmpl, "[Rury ochronne]\r\nel=1\r\n[izolacje]\r\n[studzienki]\r\n[studzienki przepompowni]\r\n");
    ui().on_modal("TtWarnings", [](TForm& f) { f.SetModalResult(mrOk); });
    Form1->kosztorysuj();
    ASSERT_EQ(cost_data().estimates.size(), 1u);
    const kosztorys& k = cost_data().estimates[0];
    ASSERT_EQ(k.elements.size(), 1u);
    std::vector<std::string> positions;
    for (const koszt_pozycja& p : k.elements[0].positions)
        positions.push_back(Format("%s %g %d", {p.key, p.ilosc, static_cast<int>(p.kat_jedn)}));
    EXPECT_EQ(positions, std::vector<std::string>{casing + " 16 40"});
    // Its section took it: no warning names it (the pipe, which no "rury"
    // section takes, is named).
    for (const error_spec& e : model().warnings)
        if (e.kind == 'k') EXPECT_NE(e.message, casing) << e.title;
}

// The library's keys are the bill's names in the program's own language,
// whatever language it shows: with the program in English the 25 m of PVC
// 200 (shown "Pipe PVC 200") are priced by the library's "Rura PVC 200",
// as in Polish, and a manhole of 1000 mm (shown "manhole dia. 1000") by
// "studzienka fi 1000". A library keyed by the English names still prices
// a line by them where it lacks the Polish one.
TEST_F(Generation, BillLinesArePricedByTheirOwnLanguagesKeyInEveryLanguage) {
    small_project();
    write_file(library, "[Rura PVC 200]\r\nopis=Kanał PVC 200\r\nkat_jedn=40\r\n1=m¤1¤100040\r\n"_cp);
    write_file(tmpl, "[Rurociągi]\r\nel=1\r\n[rury]\r\n"_cp);
    const std::string kept = language_file;
    struct language_back {
        std::string kept;
        ~language_back() { language_file = kept; }
    } back{kept};
    const auto made = [&](const std::string& language) {
        language_file = language.empty() ? std::string()
                                         : std::string(HALVOREN_SOURCE_DIR) + "/resources/lang/" + language + ".lng";
        Form1->kosztorysuj();
        EXPECT_EQ(model().project.bill.front().main.name, language == "english" ? "Pipe PVC 200" : "Rura PVC 200");
        const kosztorys& k = cost_data().estimates.back();
        std::vector<std::string> out;
        for (const koszt_pozycja& p : k.elements.at(0).positions)
            out.push_back(Format("%s|%s|%g|%d", {p.key, p.opis, p.ilosc, static_cast<int>(p.resources.size())}));
        return out;
    };
    const std::vector<std::string> priced = {"Rura PVC 200|Kanał PVC 200|25|1"_cp};
    EXPECT_EQ(made(""), priced);
    EXPECT_EQ(made("english"), priced);
    for (const error_spec& e : model().warnings) EXPECT_NE(e.kind, 'k') << e.title << ": " << e.message;

    // A library of the English names: the line is read by its shown name.
    write_file(library, "[Pipe PVC 200]\r\nopis=PVC sewer 200\r\nkat_jedn=40\r\n1=m¤1¤100040\r\n"_cp);
    EXPECT_EQ(made("english"), std::vector<std::string>{"Pipe PVC 200|PVC sewer 200|25|1"});

    // The manholes: shown in the language shown, keyed in the program's own.
    language_file = std::string(HALVOREN_SOURCE_DIR) + "/resources/lang/english.lng";
    write_file(tmpl, "[Studzienki]\r\nel=1\r\n[sumps]\r\n[pump sumps]\r\n");
    const std::vector<mat_stat> bill = {
        bill_line("s", "Manhole dia. 1 m, height 2.00 m", 1000, 90, 2, 4.0),
        bill_line("w", "Water meter manhole dia. 1.2 m, height 1.50 m", 1200, 90, 1, 1.5),
        bill_line("p", "Manhole dia. 1.5 m, height 3.00 m", 1500, 90, 1, 3.0),
    };
    const std::vector<generated_element> work =
        read_cost_template(IniFile(tmpl), bill, {"Studzienka śred. 1 m, wys. 2.00 m"_cp, "", ""});
    std::vector<std::string> positions;
    for (const generated_position& p : work.at(0).positions) positions.push_back(p.key + " | " + p.text);
    EXPECT_EQ(positions, (std::vector<std::string>{"studzienka fi 1000 | manhole dia. 1000",
                                                   "studzienka wodomierzowa fi 1200 | water meter manhole dia. 1200",
                                                   "studzienka fi 1500 | manhole dia. 1500"}));
}

// A bill line the library lacks is named in its warning as the bill names
// it in the language shown (the English program's "Pipe PVC 200"), while
// the warning's commands act on the key the library was sought by ("Rura
// PVC 200"); in Polish both are the one name. A template's own section
// ("Wykop", missing as well) is named by its section in both.
TEST_F(Generation, AMissingPositionsWarningNamesTheBillLineInTheLanguageShown) {
    small_project();
    write_file(library, "[Inna]\r\nopis=Inna\r\n");
    write_file(tmpl, "[Rurociągi]\r\nel=1\r\n[rury]\r\n[Wykop]\r\nq=3\r\n"_cp);
    const std::string kept = language_file;
    struct language_back {
        std::string kept;
        ~language_back() { language_file = kept; }
    } back{kept};
    struct language_case {
        const char* language;
        std::vector<std::string> warned;  // title | message | subject
    };
    const language_case cases[] = {
        {"", {"brak pozycji|Rura PVC 200|Rura PVC 200", "brak pozycji|Wykop|Wykop"}},
        {"english", {"no position|Pipe PVC 200|Rura PVC 200", "no position|Wykop|Wykop"}},
    };
    for (const language_case& c : cases) {
        SCOPED_TRACE(c.language);
        language_file = *c.language ? std::string(HALVOREN_SOURCE_DIR) + "/resources/lang/" + c.language + ".lng"
                                    : std::string();
        cost_data().estimates.clear();
        ui().on_modal("TtWarnings", [](TForm& f) { f.SetModalResult(mrOk); });
        Form1->kosztorysuj();
        std::vector<std::string> warned;
        for (const error_spec& e : model().warnings)
            if (e.kind == 'k' && e.title != no_template_position_title())
                warned.push_back(e.title + "|" + e.message + "|" + e.subject());
        EXPECT_EQ(warned, c.warned);
        // The position keeps the key it was sought by.
        ASSERT_EQ(cost_data().estimates.size(), 1u);
        EXPECT_EQ(cost_data().estimates[0].elements.at(0).positions.at(0).key, "Rura PVC 200");
    }
}

// The estimate counts what the bill counts. The 25 m of PVC 200 laid in
// bars of 6 m: 10 m take 2 bars (12 m), 15 m take 3 (18 m), 5 bars, 30 m
// bought: the position is 30 m and says "5 szt. x 6 m". A gate valve the
// bill counts as 1 "kpl" stays 1 "kpl" where the library counts its
// position in "szt."; a position of the template keeps the library's unit.
TEST_F(Generation, APositionCountsWhatItsBillLineCounts) {
    small_project();
    ASSERT_NE(topcje, nullptr);
    topcje->cb_SplitPipes->SetChecked(true);
    add_bar_series("200", "5.9", "6000");
    for (const std::size_t n : {0u, 1u}) {
        model().profiles[0].nodes[n].series_index = 0;
        model().profiles[0].nodes[n].size_index = 0;
    }
    model().profiles[0].nodes[1].obiekt = "zasuwa";
    write_file(library,
               "[Rura PVC 200]\r\nopis=Kanal PVC 200\r\nkat_jedn=40\r\n"
               "[Zasuwa 200 mm]\r\nopis=Zasuwa\r\nkat_jedn=20\r\n"
               "[Humus]\r\nopis=Humus\r\nkat_jedn=90\r\n"_cp);
    write_file(tmpl, "[Roboty]\r\nel=1\r\n[rury]\r\n[armatura]\r\n[Humus]\r\nq=2\r\n");
    Form1->kosztorysuj();
    ASSERT_EQ(cost_data().estimates.size(), 1u);
    std::vector<std::string> positions;
    for (const koszt_pozycja& p : cost_data().estimates[0].elements.at(0).positions)
        positions.push_back(Format("%s %g %s (%s)", {p.key, p.ilosc, koszt_jedn2txt(p.kat_jedn), p.measure}));
    EXPECT_EQ(positions, (std::vector<std::string>{"Rura PVC 200 30 m (5 szt. x 6 m)", "Zasuwa 200 mm 1 kpl ()",
                                                   "Humus 2 kpl ()"}));

    // In English the bars are counted in the unit the bill shows, "pcs".
    struct language_back {
        std::string kept = language_file;
        ~language_back() { language_file = kept; }
    } back;
    language_file = std::string(HALVOREN_SOURCE_DIR) + "/resources/lang/english.lng";
    Form1->kosztorysuj();
    EXPECT_EQ(cost_data().estimates.back().elements.at(0).positions.at(0).measure, "5 pcs x 6 m");
}
