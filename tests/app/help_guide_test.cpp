// F1 and the help command open the user guide of the language in use
// (help/<language>.html beside the program, the Polish one when the
// language has none) with the desktop's program; a missing guide or a
// desktop without a browser is said in a box naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/settings_state.h"
#include "platform/cp1250.h"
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

// The guides tell a value pair as the program takes it: levels and depth
// as inflow/outflow, a diameter pair as a pipe in a pipe (drawn and billed
// as both pipes), and a change of diameter as the new diameter typed at the
// node where the new pipe starts.
TEST(HelpGuideText, ADiameterPairIsAPipeInAPipeAndAChangeOfDiameterStartsAtItsNode) {
    struct guide {
        const char* file;
        std::string inflow_outflow;
        std::string diameter;
        std::vector<std::string> told;
    };
    // The guides are UTF-8.
    auto utf8 = [](const std::string& cp) { return cp1250_to_utf8(cp); };
    const guide guides[] = {
        {"polski.html",
         utf8("„dopływ/odpływ”"_cp),
         utf8("średnic"_cp),
         {"rura w rurze", utf8("nową średnicę w węźle"_cp), "<code>400/600</code>"}},
        {"english.html",
         utf8("“inflow/outflow”"_cp),
         "diameter",
         {"pipe in a pipe", "new diameter at the node where the new pipe starts", "<code>400/600</code>"}},
    };
    for (const guide& g : guides) {
        // The guide's text with its line breaks read as the blanks a
        // browser shows.
        std::string text = read_file(std::string(HALVOREN_RESOURCE_DIR) + "/help/" + g.file);
        std::replace(text.begin(), text.end(), '\n', ' ');
        const std::size_t pair = text.find(g.inflow_outflow);
        ASSERT_NE(pair, std::string::npos) << g.file;
        const std::size_t start = text.rfind("<p>", pair);
        const std::string paragraph = text.substr(start, text.find("</p>", pair) - start);
        EXPECT_EQ(paragraph.find(g.diameter), std::string::npos) << g.file << ": " << paragraph;
        for (const std::string& told : g.told) EXPECT_NE(text.find(told), std::string::npos) << g.file << ": " << told;
    }
}

}  // namespace
