// F1 and the help command open the user guide of the language in use
// (help/<language>.html beside the program, the Polish one when the
// language has none) with the desktop's program; a missing guide or a
// desktop without a browser is said in a box naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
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

// Every variable the shipped templates use (the document templates and the
// cost template) stands in a table of variables of both guides, by the
// name the template writes: a table whose first heading is "Variable" /
// "Zmienna", the name a whole word of it.
TEST(HelpGuideText, EveryVariableOfTheShippedTemplatesIsInTheGuidesTablesOfVariables) {
    const auto word_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    // name -> the template that uses it (the first one read)
    std::vector<std::pair<std::string, std::string>> used;
    std::set<std::string> seen;
    const std::string resources = HALVOREN_RESOURCE_DIR;
    std::vector<std::string> templates;
    for (const auto& entry : std::filesystem::directory_iterator(resources + "/templates"))
        templates.push_back(entry.path().string());
    templates.push_back(resources + "/cost/calculation_scheme.ini");
    std::sort(templates.begin(), templates.end());
    for (const std::string& path : templates) {
        const std::string text = read_file(path);
        for (std::size_t at = text.find("@_"); at != std::string::npos; at = text.find("@_", at + 2)) {
            std::size_t end = at + 2;
            while (end < text.size() && word_char(text[end])) ++end;
            const std::string name = text.substr(at + 2, end - at - 2);
            if (!name.empty() && seen.insert(name).second) used.push_back({name, path});
        }
    }
    // The cost template's quantities are among them.
    ASSERT_TRUE(seen.count("stat_aobjetosc_zasypki"));
    ASSERT_TRUE(seen.count("stat_adlugosc_proby_szczelnosci"));
    for (const auto& [file, heading] : {std::pair<const char*, const char*>{"english.html", "<th>Variable</th>"},
                                        std::pair<const char*, const char*>{"polski.html", "<th>Zmienna</th>"}}) {
        const std::string guide = read_file(resources + "/help/" + file);
        std::string tables;
        for (std::size_t at = guide.find(heading); at != std::string::npos; at = guide.find(heading, at + 1)) {
            const std::size_t start = guide.rfind("<table>", at);
            tables += guide.substr(start, guide.find("</table>", at) - start) + "\n";
        }
        ASSERT_FALSE(tables.empty()) << file;
        for (const auto& [name, where] : used) {
            bool listed = false;
            for (std::size_t at = tables.find(name); at != std::string::npos && !listed;
                 at = tables.find(name, at + 1)) {
                const std::size_t after = at + name.size();
                listed = (at == 0 || !word_char(tables[at - 1])) &&
                         (after >= tables.size() || !word_char(tables[after]));
            }
            EXPECT_TRUE(listed) << "the variable " << name << " of " << where << " is in no table of variables of "
                                << file;
        }
    }
}

}  // namespace
