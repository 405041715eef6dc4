/*
 * Checks which INI sections zapisz_opcje writes for each mode string, that czytaj_opcje brings
 * back the built-in control values when its file is absent, that decimals written under the comma
 * read back under the point, and that a language pattern which does not fit its argument leaves
 * the read running. The fixture sets the point as the separator before every test. Its sections_of
 * helper writes each call into a fresh numbered file in the test home and returns the sorted
 * section names. It also keeps the path so a test can inspect that file afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/cost_state.h"
#include "model/messages.h"
#include "forms/opcje.h"
#include "files/settings.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/sysutils.h"
#include "platform/paths.h"
#include "support/cost_builders.h"
#include "support/fixture.h"

namespace {

class SettingsModes : public ProgramTest {
protected:
    // Every test begins from the point; the tests that need the comma switch it themselves before
    // reading or writing.
    SettingsModes() { decimal_separator = '.'; }
    // The sections a write of the mode puts into a new file.
    std::vector<std::string> sections_of(const std::string& mode) {
        // The counter gives each call its own file, e.g. opcje1.ini and then plik2.ini, so no
        // section from an earlier write can show up in a later result.
        const std::string path = home.file(mode + IntToStr(++files_) + ".ini");
        last_file_ = path;
        zapisz_opcje(path, mode);
        // A mode that creates no file yields an empty list instead of an attempt to read a missing
        // file.
        if (!FileExists(path)) return {};
        auto s = IniFile(path).ReadSections();
        // Sorting lets the result match the alphabetically ordered literal vectors in the tests,
        // whatever order the writer used.
        std::sort(s.begin(), s.end());
        return s;
    }
    // Number of files sections_of has written so far in this test.
    int files_ = 0;
    // Path of the most recent sections_of write, so a test can look at a section's keys after the
    // call.
    std::string last_file_;
    static bool has(const std::vector<std::string>& v, const char* s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
};

TEST_F(SettingsModes, EachModeWritesItsGroupsOnly) {
    czytaj_opcje(folders().config_folder + "nofile.ini", "opcje");  // what the program reads at start
    cost_data().summary_r.push_back(resource('r', 1, "Robotnik", 30, 2500, 1, 1));
    const auto opcje = sections_of("opcje");
    for (const char* s :
         {"calc", "calc_r", "format", "inne", "uklad", "autouzup", "warstwy", "linie", "font", "drawing_titles_polski",
          "Columns_polski", "rysunek", "firma", "autofilling_polski", "Dane", "Dane_prec", "table_content_polski"})
        EXPECT_TRUE(has(opcje, s)) << s;
    // dane_proj belongs to the project write alone, as the plik checks below show.
    EXPECT_FALSE(has(opcje, "dane_proj"));
    EXPECT_FALSE(has(opcje, "Dane_szer"));  // the main window's close writes it

    // The project mode takes the drawing and table groups plus dane_proj but none of the
    // installation-wide groups listed next.
    auto plik = sections_of("plik");
    for (const char* s : {"format", "inne", "uklad", "warstwy", "linie", "font", "table_content_polski", "dane_proj"})
        EXPECT_TRUE(has(plik, s)) << s;
    for (const char* s : {"rysunek", "firma", "Columns_polski", "autofilling_polski", "calc_r"})
        EXPECT_FALSE(has(plik, s)) << s;
    EXPECT_TRUE(has(plik, "calc"));  // only its SaveCalcParamsInHLV key
    // last_file_ is the plik file just written, so its calc section must hold exactly that one
    // key.
    EXPECT_EQ(IniFile(last_file_).ReadSection("calc"), std::vector<std::string>{"SaveCalcParamsInHLV"});

    // With SaveCalcParamsInHLV still off, an estimate write carries both cost sections.
    EXPECT_EQ(sections_of("koszt"), (std::vector<std::string>{"calc", "calc_r"}));
    EXPECT_EQ(sections_of("opcje_koszt"), std::vector<std::string>{"calc"});
    EXPECT_EQ(sections_of("close"), std::vector<std::string>{"table_content_polski"});
    // Neither "lang" nor an unknown mode name produces any section.
    EXPECT_TRUE(sections_of("lang").empty());
    EXPECT_TRUE(sections_of("nothing").empty());

    // With the parameters kept in the project, the project takes them and
    // an estimate file does not.
    cost_data().SaveCalcParamsInHLV = true;
    plik = sections_of("plik");
    EXPECT_TRUE(has(plik, "calc_r"));
    EXPECT_TRUE(sections_of("koszt").empty());
}

TEST_F(SettingsModes, DefaultsComeBackFromAFileThatDoesNotExist) {
    // Each control is moved off its default so that the read must restore every one of them.
    topcje->cb_jedn->SetItemIndex(3);
    topcje->e_szer->SetText("0.75");
    topcje->cb_VerticalRuler->SetChecked(false);
    topcje->sag_DrawingProperties->SetCell(1, 1, "500");
    topcje->se_AutoSave->SetValue(60);
    // The comma is set before the read, so the default width comes back formatted with it as 0,50.
    decimal_separator = ',';
    czytaj_opcje(folders().config_folder + "nofile.ini", "opcje");
    EXPECT_EQ(topcje->cb_jedn->ItemIndex(), 0);
    EXPECT_EQ(topcje->e_szer->Text(), "0,50");
    EXPECT_TRUE(topcje->cb_VerticalRuler->Checked());
    EXPECT_EQ(topcje->sag_DrawingProperties->Cells(1, 1), "200");
    EXPECT_EQ(topcje->se_AutoSave->Value(), 10);
    // Reading the defaults leaves no file behind.
    EXPECT_FALSE(FileExists(folders().config_folder + "nofile.ini"));
}

TEST_F(SettingsModes, AProjectWrittenWithACommaOpensWhereThePointIsTheSeparator) {
    decimal_separator = ',';
    topcje->e_szer->SetText("0,65");
    topcje->e_Slope->SetText("1,5");
    contr2var();
    const std::string file = home.file("projekt.ini");
    zapisz_opcje(file, "opcje");
    // Switching to the point before the read shows that stored values are converted to the current
    // separator, not shown as written.
    decimal_separator = '.';
    czytaj_opcje(file, "opcje");
    EXPECT_EQ(topcje->e_szer->Text(), "0.65");
    EXPECT_EQ(topcje->e_Slope->Text(), "1.5");
}

}  // namespace

TEST_F(SettingsModes, ALanguagePatternThatDoesNotFitItsArgumentIsShownAsItStands) {
    // A translator's slip must not stop the settings from being read at
    // every start: the label shows the text as it stands and the keys after
    // it are still read.
    const std::string lang = home.file("polski.lng");
    // Both patterns get arguments that do not fit them, so each label must fall back to the raw
    // pattern text.
    write_lines(lang, {"[topcje]", "l_FileSettings=Plik %d", "l_DefaultInfotableChoose=Metryka %s %s"});
    const std::string file = home.file("opcje.ini");
    write_lines(file, {"[inne]", "default_infotable_polski=/a/info.dxf", "AutoSaveInterval=25"});
    language_file = lang;
    // The cache is cleared so the read parses this language file instead of a copy cached earlier.
    ini_cache_clear();
    EXPECT_NO_THROW(czytaj_opcje(file, "opcje"));
    // Reset right after the read so that no later test picks up this language file.
    language_file.clear();
    EXPECT_EQ(topcje->l_DefaultInfotableChoose->Caption(), "Metryka %s %s");
    // The hint still receives the path even though formatting the caption failed.
    EXPECT_EQ(topcje->l_DefaultInfotableChoose->Hint(), "/a/info.dxf");
    EXPECT_EQ(topcje->l_FileSettings->Caption(), "Plik %d");
    EXPECT_EQ(topcje->se_AutoSave->Value(), 25);  // read after the patterns
}
