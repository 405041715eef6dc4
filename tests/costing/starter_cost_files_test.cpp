// The starter cost files of a fresh installation: the first start copies the
// cost template, the position library and the catalogue into the empty
// configuration folder, never over a file the user has; each reads with the
// program's readers, and an estimate made from the sample project finds
// every position it asks for in the library (no "k" warning), priced. A
// typed pipe whose level steps at a node is priced by its segments' length,
// and a drainage field's geotextile is a priced position, in both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "costing/bill.h"
#include "costing/catalogue.h"
#include "costing/positions.h"
#include "files/language.h"
#include "files/wydruki.h"
#include "forms/kosztorys.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/columns.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/drainage_field.h"
#include "support/fixture.h"
#include "support/profile_fixture.h"
#include "support/sample_project.h"
#include "support/table_typing.h"

namespace {

class StarterCostFiles : public ProgramTest {
protected:
    StarterCostFiles() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        decimal_separator = '.';
    }
    static std::string config(const char* name) { return folders().config_folder + name; }
    // The one position of the key in the estimate, or nullptr.
    static const koszt_pozycja* position(const kosztorys& k, const std::string& key) {
        const koszt_pozycja* found = nullptr;
        for (const koszt_element& e : k.elements)
            for (const koszt_pozycja& p : e.positions)
                if (p.key == key) {
                    EXPECT_EQ(found, nullptr) << key << " twice";
                    found = &p;
                }
        return found;
    }
};

TEST_F(StarterCostFiles, AFirstStartCopiesThemAndEachReads) {
    kosztorysy& c = cost_data();
    for (const char* name : {"calculation_scheme.ini", "knrw.ini", "catalog.rms"})
        EXPECT_TRUE(FileExists(config(name))) << name;
    EXPECT_EQ(c.template_file, config("calculation_scheme.ini"));
    EXPECT_EQ(c.library_file, config("knrw.ini"));
    EXPECT_EQ(c.catalog_file, config("catalog.rms"));

    ASSERT_TRUE(koszt_czytaj_katalog_rms(c.catalog_file, false));
    EXPECT_GE(c.rms_catalogue.size(), 10u);
    for (const koszt_material& r : c.rms_catalogue) EXPECT_GT(r.price, 0u) << r.name;
    const IniFile library(c.library_file);
    const std::vector<std::string> keys = library.ReadSections();
    EXPECT_GE(keys.size(), 5u);
    for (const std::string& key : keys) {
        const koszt_pozycja p = koszt_czytaj_poz_from_ini(c.library_file, key, koszt_pozycja{});
        EXPECT_FALSE(p.opis.empty()) << key;
        // Every resource of the library is priced by the catalogue.
        for (int i = 1; library.ValueExists(key, IntToStr(i)); ++i) {
            const std::string value = library.ReadString(key, IntToStr(i), "");
            std::string id = value.substr(value.rfind('\xA4') + 1);
            if (value[0] == 'm') id = id.substr(0, id.size() - 3);
            bool priced = false;
            for (const koszt_material& r : c.rms_catalogue) priced |= r.id == StrToInt64Def(id, -1) && r.price > 0;
            EXPECT_TRUE(priced) << key << " " << i;
        }
    }
    // A template section is an element, a bill section or a library key,
    // each heading a section of its own: the ini reader takes names without
    // letter case, so an element "[Studzienki]" would swallow the bill
    // section "[studzienki]".
    const IniFile scheme(c.template_file);
    const std::vector<std::string> lines = read_lines(c.template_file);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("["); }),
              static_cast<std::ptrdiff_t>(scheme.ReadSections().size()));
    for (const std::string& section : scheme.ReadSections()) {
        const bool element = scheme.ReadInteger(section, "el", 0) == 1;
        const bool bill = section == "rury" || section == "studzienki";
        EXPECT_TRUE(element || bill || library.SectionExists(section)) << section;
    }
}

TEST_F(StarterCostFiles, TheyGoOnlyWhereTheUserHasNone) {
    write_file(config("knrw.ini"), "[Moja]\r\nopis=Moja pozycja\r\n");
    DeleteFile(config("catalog.rms"));
    Form1->FormCreate(Form1);
    EXPECT_EQ(read_file(config("knrw.ini")), "[Moja]\r\nopis=Moja pozycja\r\n");
    EXPECT_TRUE(FileExists(config("catalog.rms")));
}

TEST_F(StarterCostFiles, AnEstimateOfTheSampleProjectPricesEveryLineButTheDropItHasNoPositionFor) {
    // The project with a sump record at S2, its trench widths filled as
    // the node table fills a typed node's (the earthworks follow the
    // trench's volumes; the setting's text was read with the point this
    // program started with).
    make_sample_project_with_mark_and_sump();
    // As on a system that writes the decimal comma.
    decimal_separator = ',';
    tKosztorys->FormShow(tKosztorys);
    // The branch L1 ends at S2 by the manhole's name, entering at 180,35
    // over the main's 179,60: a drop of 180,35 - 179,60 = 0,75 m of its
    // PVC-U 160, which the starter template has no position for. It is the
    // one line the warnings list names as left out.
    ui().on_modal("TtWarnings", [](TForm& f) { f.SetModalResult(mrOk); });
    Form1->kosztorysuj();
    std::vector<std::string> left_out;
    for (const error_spec& e : model().warnings)
        if (e.kind == 'k') left_out.push_back(e.message);
    ASSERT_EQ(left_out.size(), 1u) << (left_out.empty() ? "" : left_out[0]);
    EXPECT_NE(left_out[0].find("Przepad fi 160 mm, wys. 0,75 m"), std::string::npos) << left_out[0];
    ASSERT_EQ(cost_data().estimates.size(), 1u);
    const kosztorys& k = cost_data().estimates[0];
    std::vector<std::string> keys;
    for (const koszt_element& e : k.elements)
        for (const koszt_pozycja& p : e.positions) {
            keys.push_back(e.opis + ": " + p.key);
            EXPECT_GT(p.ilosc, 0) << p.key;
            EXPECT_FALSE(p.resources.empty()) << p.key;
            EXPECT_GT(p.values.netto, 0) << p.key;
            // Labour is priced from the catalogue (23,50 and 28,00 zł an
            // hour), not at a single rate of 0.
            for (const koszt_material& r : p.resources)
                if (r.kind == 'r') EXPECT_TRUE(r.price == 2350 || r.price == 2800) << p.key << " " << r.price;
        }
    for (const error_spec& e : model().warnings) EXPECT_NE(e.kind, 'z') << e.message;
    // A fresh installation's bedding is 0 m thick: no bedding position.
    EXPECT_EQ(keys, (std::vector<std::string>{"Roboty ziemne: Wykop mechaniczny", "Roboty ziemne: Obsypka piaskowa",
                                              "Roboty ziemne: Zasypanie wykopu", "Rurociągi: Rura PVC-U 200"_cp,
                                              "Rurociągi: Rura PVC-U 160"_cp, "Rurociągi: Próba szczelności"_cp,
                                              "Montaż studzienek: studzienka fi 1000"_cp}));
    // The sump's one piece, 2,35 m deep (terrain 181,95 over the pipe at
    // 179,60).
    const koszt_pozycja& sump = k.elements.at(2).positions.at(0);
    EXPECT_DOUBLE_EQ(sump.ilosc, 1);
    EXPECT_DOUBLE_EQ(sump.par1_value, 2.35);
    EXPECT_GT(k.totals.netto, 0);
}

// Every "@_" name of the shipped template's quantities and conditions and
// of the shipped library's norms is one the program defines: none of them
// would count as nothing.
TEST_F(StarterCostFiles, TheShippedTemplateAndLibraryNameOnlyVariablesTheProgramDefines) {
    const kosztorysy& c = cost_data();
    int names = 0;
    const IniFile scheme(c.template_file);
    for (const std::string& section : scheme.ReadSections())
        for (const char* key : {"q", "cond"}) {
            const std::string value = scheme.ReadString(section, key, "");
            for (std::size_t at = value.find("@_"); at != std::string::npos; at = value.find("@_", at + 2)) ++names;
            EXPECT_EQ(undefined_variable(*tskojarzone, value), "") << section << " " << key << "=" << value;
        }
    EXPECT_GE(names, 5);  // excavation, bedding, sidefill, backfill, the leak test's length
    const IniFile library(c.library_file);
    for (const std::string& key : library.ReadSections())
        for (int i = 1; library.ValueExists(key, IntToStr(i)); ++i) {
            const std::string line = library.ReadString(key, IntToStr(i), "");
            EXPECT_EQ(undefined_variable(*tskojarzone, line), "") << key << " " << i << "=" << line;
        }
}

// A copy of the shipped template with one name misspelt ("wykopuw") and
// chosen as the template: "Utwórz" makes no estimate (none without the
// excavation, which would be short by its whole value) and says the
// section, the key and the name; the shipped template then makes it.
TEST_F(StarterCostFiles, AMisspeltNameInACopyOfTheTemplateStopsTheGenerationNamingIt) {
    make_sample_project_with_mark_and_sump();
    decimal_separator = ',';
    kosztorysy& c = cost_data();
    const std::string shipped = c.template_file;
    std::string text = read_file(shipped);
    const std::string right = "[Wykop mechaniczny]\r\nq=@_stat_aobjetosc_wykopow\r\n";
    ASSERT_NE(text.find(right), std::string::npos);
    text.replace(text.find(right), right.size(), "[Wykop mechaniczny]\r\nq=@_stat_aobjetosc_wykopuw\r\n");
    c.template_file = config("moj_szablon.ini");
    write_file(c.template_file, text);
    tKosztorys->FormShow(tKosztorys);
    // The misspelt name stops it before the warnings of what is left out.
    Form1->kosztorysuj();
    EXPECT_TRUE(c.estimates.empty());
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(
        ui().boxes[0].text,
        "Kosztorys nie został utworzony.\rSekcja szablonu: [Wykop mechaniczny], klucz: q\rNieznana zmienna: @_stat_aobjetosc_wykopuw"_cp);
    for (const error_spec& e : model().warnings) EXPECT_NE(e.kind, 'k') << e.message;

    // A quantity that is no formula of numbers (a name without "@_") stops
    // it the same way, rather than count 0.
    ui().boxes.clear();
    text.replace(text.find("q=@_stat_aobjetosc_wykopuw"), 26, "q=wykop*2");
    write_file(c.template_file, text);
    Form1->kosztorysuj();
    EXPECT_TRUE(c.estimates.empty());
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_NE(ui().boxes[0].text.find("[Wykop mechaniczny], klucz: q\rwykop*2"), std::string::npos)
        << ui().boxes[0].text;

    c.template_file = shipped;
    // The branch's drop into S2, which no position prices, is listed.
    ui().on_modal("TtWarnings", [](TForm& f) { f.SetModalResult(mrOk); });
    Form1->kosztorysuj();
    ASSERT_EQ(c.estimates.size(), 1u);
    EXPECT_EQ(c.estimates[0].elements.at(0).positions.at(0).key, "Wykop mechaniczny");
}

// A pipe is priced by its segments' length, whatever step its level takes
// at a node. A sewer typed by lengths and depths, PVC-U 200 from H1 to H4
// in segments of 30, 32 and 28 m, its depth at H3 typed 0.94/0.92 (the
// pipe's level stepping 0.02 m down there): the bill's pipe and the
// estimate's position are 30 + 32 + 28 = 90.00 m, as the network's length
// and the leak test's are. The library prices a metre at 0.15 r-g of a
// fitter at 28.00 = 4.20 and 1.01 m of pipe at 58.00 = 58.58: 62.78 a metre,
// 90.00 x 62.78 = 5,650.20 (a step counted in would make 90.02 m, 5,651.46).
TEST_F(StarterCostFiles, APipeWithALevelStepIsPricedByItsSegmentsLength) {
    user::choose(Form1->cb_NetworkType, 2);            // "kanalizacja"
    user::click(Form1->rb_FlowDirectionLR);            // "-->"
    user::choose(Form1->rg_ManuallyValueDistance, 0);  // lengths entered
    user::choose(Form1->rg_ManuallyValue, 1);          // depths entered
    const struct {
        const char *name, *length, *terrain, *depth;
    } nodes[] = {{"H1", "30", "102.00", "1.00"},
                 {"H2", "32", "101.80", "1.10"},
                 {"H3", "28", "101.60", "0.94/0.92"},
                 {"H4", "", "101.40", "1.00"}};
    const int odl = model().position_of(column_kind::odl);
    for (int n = 0; n < 4; ++n) {
        if (n >= static_cast<int>(model().profiles[model().current_profile].nodes.size())) {
            Form1->sg1->FocusCell(odl, n + 1, true);
            user::focus(Form1->sg1);
            user::key(VK_DOWN);
        }
        type_node_value(column_kind::wez, n, nodes[n].name);
        if (*nodes[n].length) type_node_value(column_kind::dlug, n, nodes[n].length);
        type_node_value(column_kind::ter, n, nodes[n].terrain);
        type_node_value(column_kind::zag, n, nodes[n].depth);
        type_node_value(column_kind::mat, n, "PVC-U");
        type_node_value(column_kind::fi, n, "200");
    }
    const wezel& h3 = model().profiles.at(0).nodes.at(2);
    ASSERT_NEAR(std::fabs(h3.dno.s1 - h3.dno.s2), 0.02, 1e-9);  // 101.60 - 0.94 and 101.60 - 0.92
    decimal_separator = ',';
    tKosztorys->FormShow(tKosztorys);
    Form1->kosztorysuj();
    ASSERT_EQ(cost_data().estimates.size(), 1u);
    const koszt_pozycja* pipe = position(cost_data().estimates[0], "Rura PVC-U 200");
    ASSERT_NE(pipe, nullptr);
    EXPECT_NEAR(pipe->ilosc, 90.00, 1e-9);
    EXPECT_EQ(pipe->values.netto, 565020);
    double billed = 0;
    for (const mat_stat& l : model().project.bill)
        if (l.main.name == "Rura PVC-U 200") billed += l.main.quantity;
    EXPECT_NEAR(billed, 90.00, 1e-9);
    EXPECT_NEAR(model().project.statistics.length, 90.00, 1e-9);
    EXPECT_NEAR(model().project.statistics.leak_test_length, 90.00, 1e-9);
}

// The geotextile over the gravel of a drainage field is a line of the bill
// and a position of the shipped template, in Polish and in English: 4
// drains of 18 m in 2 beds, 144 m of drains in a trench 0.70 m wide, take
// 144 x 0.70 = 100.80 m2 of it. The library lays a square metre with 0.04
// r-g of a worker at 23.50 = 0.94 and 1.1 m2 of geotextile at 4.50 = 4.95:
// 5.89 a square metre, 100.80 x 5.89 = 593.712, 593.71.
TEST_F(StarterCostFiles, AnEstimateOfADrainageFieldPricesItsGeotextile) {
    keep_entered_values();
    drainage_field_project(0.7);
    decimal_separator = ',';
    const std::string kept = language_file;
    for (const char* language : {"polski", "english"}) {
        SCOPED_TRACE(language);
        language_file = language_file_of(language);
        cost_data().estimates.clear();
        tKosztorys->FormShow(tKosztorys);
        // The drains, the boxes and their sand and gravel the shipped files
        // do not price: the warnings dialog names them.
        ui().on_modal("TtWarnings", [](TForm& f) { f.SetModalResult(mrOk); });
        Form1->kosztorysuj();
        ASSERT_EQ(cost_data().estimates.size(), 1u);
        const kosztorys& k = cost_data().estimates[0];
        const mat_stat* line = nullptr;
        for (const mat_stat& l : model().project.bill)
            if (l.main.name == msg("msg_Geotextile", "geowłóknina"_cp)) line = &l;
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->main.quantity, 100.80, 1e-9);
        EXPECT_EQ(line->main.unit, 50);
        const koszt_pozycja* geotextile = position(k, "Geowłóknina"_cp);
        ASSERT_NE(geotextile, nullptr);
        EXPECT_NEAR(geotextile->ilosc, 100.80, 1e-9);
        EXPECT_EQ(geotextile->kat_jedn, 50);
        EXPECT_EQ(geotextile->values.netto, 59371);
        EXPECT_EQ(k.elements.at(0).positions.front().key, "Wykop mechaniczny");
        // Priced, so not among what the estimate leaves out.
        for (const left_out_line& l : k.left_out) EXPECT_NE(l.name, line->main.name);
        for (const error_spec& e : model().warnings) EXPECT_NE(e.message, "Geowłóknina"_cp);
    }
    language_file = kept;
}

}  // namespace
