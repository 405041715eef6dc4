// What the language files may say of a window: a text is a word for a
// person, never the name of the component or window it belongs to (a
// caption "tSearch" is a name left where a text belongs); and what the
// program fills in with its data (the profiles' tabs under the node table)
// is no text of a language, so switching languages leaves it as it is.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "files/language.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/profiles.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/forms.h"
#include "platform/ini.h"
#include "support/fixture.h"
#include "widgets/comctrls95.h"

namespace {

std::string shipped(const std::string& language) {
    return std::string(HALVOREN_RESOURCE_DIR) + "/lang/" + language + ".lng";
}

class LanguageWindowTexts : public ProgramTest {};

TEST_F(LanguageWindowTexts, NoTextOfAWindowIsItsOwnNameOrTheNameOfItsWindow) {
    std::set<std::string> windows;
    TApplication* app = Application();
    for (int i = 0; i < app->ComponentCount(); ++i)
        if (auto* form = dynamic_cast<TForm*>(app->Components(i))) {
            windows.insert(form->Name());
            // The window as the program builds it.
            EXPECT_NE(form->Caption(), form->Name()) << "the built-in caption of " << form->Name();
            for (int k = 0; k < form->ComponentCount(); ++k) {
                std::string value;
                TComponent* c = form->Components(k);
                if (language_value(c, value) && !value.empty()) {
                    EXPECT_NE(value, c->Name()) << form->Name() << " " << c->Name();
                }
            }
        }
    ASSERT_GT(windows.size(), 30u);
    for (const char* language : {"polski", "english"}) {
        const IniFile file(shipped(language));
        int checked = 0;
        for (const std::string& section : windows)
            for (const std::string& key : file.ReadSection(section)) {
                const std::string value = file.ReadString(section, key, "");
                ++checked;
                EXPECT_NE(value, key) << language << " [" << section << "] " << key;
                if (key != section) {
                    EXPECT_NE(value, section) << language << " [" << section << "] " << key;
                }
            }
        EXPECT_GT(checked, 500) << language;
    }
}

TEST_F(LanguageWindowTexts, TheProfilesTabsKeepTheirNamesAndMarksThroughEitherLanguage) {
    prog->show_main_window();
    ASSERT_EQ(Form1->tab_profile->TabCount(), 1);
    const std::string shown = Form1->tab_profile->Tab(0).Text;
    ASSERT_EQ(shown, tabs_name_create(0));
    std::string value;
    EXPECT_FALSE(language_value(Form1->tab_profile, value)) << value;
    for (const char* language : {"english", "polski"}) {
        apply_language_file(shipped(language));
        EXPECT_EQ(Form1->tab_profile->Tab(0).Text, shown) << language;
        EXPECT_FALSE(IniFile(shipped(language)).ValueExists("Form1", "tab_profile")) << language;
    }
}

}  // namespace
