// The starter cost files of a fresh installation: the first start copies the
// cost template, the position library and the catalogue into the empty
// configuration folder, never over a file the user has; each reads with the
// program's readers, and an estimate made from the sample project finds
// every position it asks for in the library (no "k" warning), priced.
#include <gtest/gtest.h>

#include <algorithm>

#include "costing/catalogue.h"
#include "costing/positions.h"
#include "forms/kosztorys.h"
#include "forms/rys1.h"
#include "model/cost_state.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/sample_project.h"

namespace {

class StarterCostFiles : public ProgramTest {
protected:
    StarterCostFiles() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        decimal_separator = '.';
    }
    static std::string config(const char* name) { return folders().config_folder + name; }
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

TEST_F(StarterCostFiles, AnEstimateOfTheSampleProjectFindsEveryPositionPriced) {
    // The project with a sump record at S2, its trench widths filled as
    // the node table fills a typed node's (the earthworks follow the
    // trench's volumes; the setting's text was read with the point this
    // program started with).
    make_sample_project_with_mark_and_sump();
    // As on a system that writes the decimal comma.
    decimal_separator = ',';
    tKosztorys->FormShow(tKosztorys);
    // A "k" warning would open the warnings dialog, which no script answers.
    Form1->kosztorysuj();
    EXPECT_TRUE(ui().modal_forms.empty());
    for (const error_spec& e : model().warnings) EXPECT_NE(e.kind, 'k') << e.message;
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

}  // namespace
