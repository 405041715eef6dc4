// F1 and the help command open the user guide of the language in use
// (help/<language>.html beside the program, the Polish one when the
// language has none) with the desktop's program; a missing guide or a
// desktop without a browser is said in a box naming the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/settings_state.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"

namespace {

class HelpGuide : public ProgramTest {
protected:
    // The program started from a folder of its own that holds both
    // language files and the given guides.
    void start_in_folder(const std::vector<std::string>& guides) {
        prog.reset();
        bin = home.file("bin/");
        ForceDirectories(bin + "lang");
        ForceDirectories(bin + "help");
        for (const char* language : {"polski.lng", "english.lng"})
            ASSERT_TRUE(CopyFile(std::string(HALVOREN_RESOURCE_DIR) + "/lang/" + language, bin + "lang/" + language,
                                 false));
        for (const std::string& g : guides) write_file(bin + "help/" + g, "<!DOCTYPE html>");
        prog = std::make_unique<Program>(ui(), std::vector<std::string>{bin + "halvoren"});
        ASSERT_EQ(folders().program_folder, bin);
    }
    static void choose_language(const std::string& language) {
        topcje->cb_Language->SetItemIndex(topcje->cb_Language->Items().IndexOf(language));
        topcje->cb_LanguageChange(topcje->cb_Language);
        ASSERT_EQ(settings().language, language);
    }
    std::string bin;
};

TEST_F(HelpGuide, F1AndTheHelpCommandOpenTheShippedGuideOfTheLanguageInUse) {
    for (const std::string language : {"english", "polski"}) {
        choose_language(language);
        const std::string guide = ExpandFileName(folders().program_folder + "help/" + language + ".html");
        ASSERT_TRUE(FileExists(guide)) << guide;
        ui().opened.clear();
        user::key(VK_F1);
        EXPECT_EQ(ui().opened, std::vector<std::string>{guide}) << language;
        ui().opened.clear();
        Form1->a_Help->Execute();
        EXPECT_EQ(ui().opened, std::vector<std::string>{guide}) << language;
        EXPECT_TRUE(ui().boxes.empty()) << language;
    }
}

TEST_F(HelpGuide, ALanguageWithoutItsGuideGetsThePolishOne) {
    start_in_folder({"polski.html"});
    choose_language("english");
    user::key(VK_F1);
    EXPECT_EQ(ui().opened, std::vector<std::string>{bin + "help/polski.html"});
    EXPECT_TRUE(ui().boxes.empty());
}

TEST_F(HelpGuide, AMissingGuideOrNoBrowserIsSaidWithTheFilesPath) {
    struct help_case {
        std::vector<std::string> guides;
        bool nothing_opens;
        const char* language;
        std::string box;  // after the folder
    };
    const help_case cases[] = {
        {{}, false, "polski", "Nie zainstalowano pliku pomocy.\rBrak pliku: " + std::string("{bin}help/polski.html")},
        {{}, false, "english", "No help file is installed.\rMissing file: {bin}help/english.html"},
        {{"polski.html", "english.html"},
         true,
         "english",
         "No web browser is associated with HTML files.\rThe guide can be opened in any browser: {bin}help/english.html"},
        {{"polski.html"},
         true,
         "polski",
         "Brak przegl\xB9"
         "darki skojarzonej z plikami HTML.\rPodr\xEA"
         "cznik mo\xBFna otworzy\xE6 w dowolnej "
         "przegl\xB9"
         "darce: {bin}help/polski.html"},
    };
    for (const help_case& c : cases) {
        start_in_folder(c.guides);
        choose_language(c.language);
        ui().boxes.clear();
        ui().opened.clear();
        ui().nothing_opens = c.nothing_opens;
        user::key(VK_F1);
        std::string expected = c.box;
        expected.replace(expected.find("{bin}"), 5, bin);
        ASSERT_EQ(ui().boxes.size(), 1u) << c.language;
        EXPECT_EQ(ui().boxes[0].text, expected);
        // Nothing is handed to the desktop for a guide that is not there.
        EXPECT_EQ(ui().opened.empty(), c.guides.empty()) << c.language;
        for (const std::string& g : c.guides) DeleteFile(bin + "help/" + g);
    }
}

}  // namespace
