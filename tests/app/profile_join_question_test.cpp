// "Dołącz do profilu...": the profile chosen in the search dialog is named in
// a Yes/No question before the current profile is appended at its end; No
// changes nothing, Yes joins. A profile chosen as its own target is asked
// about in words that say its nodes are repeated at its own end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/rys1.h"
#include "forms/search.h"
#include "model/messages.h"
#include "model/records.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/forms.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"

namespace {

class JoinQuestion : public ProgramTest {
protected:
    JoinQuestion() {
        keep_entered_values();
        prog->show_main_window();
        // "p1" (S1, S2), "p2" (S3, S4) and "p3" without nodes; every value kept.
        model().profiles.clear();
        ::make_profiles("kkk", 3);
        const char* names[2][2] = {{"S1", "S2"}, {"S3", "S4"}};
        for (uint16_t p = 0; p < 2; ++p) {
            model().profiles[p].nodes = {node_at(1, 0), node_at(2, 10)};
            for (int i = 0; i < 2; ++i) model().profiles[p].nodes[static_cast<std::size_t>(i)].wez = names[p][i];
            model().profiles[p].nodes[0].dlug = 10;
        }
        Form1->tabs_odswiez(0);
    }

    // The join as a user runs it from "p<from>": the search dialog picks the
    // tab of the target, the question gets the answer.
    void join(int from, int target, int answer) {
        user::choose_tab(Form1->tab_profile, from);
        set_project_modified(false);
        ui().boxes.clear();
        ui().on_modal("TtSearch", [target](TForm& f) {
            Form1->tab_profile->SetTabIndex(target);
            f.SetModalResult(mrOk);
        });
        ui().answer(answer);
        choose_profile_command(Form1->a_ProfileJoin);
    }

    static std::vector<std::string> nodes(uint16_t p) {
        std::vector<std::string> out;
        for (const wezel& w : model().profiles.at(p).nodes) out.push_back(w.wez);
        return out;
    }
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const odcinek& p : model().profiles) out.push_back(p.nazwa);
        return out;
    }
    std::string asked() {
        EXPECT_EQ(ui().boxes.size(), 1u);
        if (ui().boxes.empty()) return {};
        EXPECT_EQ(ui().boxes[0].buttons(), static_cast<unsigned>(MB_YESNO));
        EXPECT_EQ(ui().boxes[0].icon(), static_cast<unsigned>(MB_ICONQUESTION));
        return ui().boxes[0].text;
    }
};

TEST_F(JoinQuestion, NoNamesBothProfilesAndWhichEndsMeetAndChangesNothing) {
    join(1, 0, IDNO);
    EXPECT_EQ(asked(), "Profil p2 zostanie dołączony na końcu profilu p1.\rKontynuować?"_cp);
    EXPECT_EQ(names(), (std::vector<std::string>{"p1", "p2", "p3"}));
    EXPECT_EQ(nodes(0), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_EQ(nodes(1), (std::vector<std::string>{"S3", "S4"}));
    // The tab the search chose gives way to the current profile's again.
    EXPECT_EQ(model().current_profile, 1);
    EXPECT_EQ(Form1->tab_profile->TabIndex(), 1);
    EXPECT_FALSE(model().project_modified);
}

TEST_F(JoinQuestion, YesAppendsTheCurrentProfileAtTheEndOfTheChosenOne) {
    join(1, 0, IDYES);
    EXPECT_NE(asked().find("p2"), std::string::npos);
    EXPECT_EQ(names(), (std::vector<std::string>{"p1", "p3"}));
    EXPECT_EQ(nodes(0), (std::vector<std::string>{"S1", "S2", "S3", "S4"}));
    EXPECT_EQ(model().current_profile, 0);
    EXPECT_EQ(Form1->tab_profile->TabIndex(), 0);
    EXPECT_TRUE(model().project_modified);
}

TEST_F(JoinQuestion, AProfileJoinedToItselfIsAskedAboutAsRepeatedAtItsOwnEnd) {
    join(0, 0, IDNO);
    EXPECT_EQ(
        asked(),
        "Profil p1 zostanie dołączony sam do siebie: jego węzły zostaną powtórzone na jego końcu.\rKontynuować?"_cp);
    EXPECT_EQ(nodes(0), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_FALSE(model().project_modified);

    join(0, 0, IDYES);
    EXPECT_EQ(nodes(0), (std::vector<std::string>{"S1", "S2", "S1", "S2"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"p1", "p2", "p3"}));
}

TEST_F(JoinQuestion, TheQuestionComesInTheChosenLanguage) {
    const std::string kept = language_file;
    language_file = folders().program_folder + "lang/english.lng";
    join(1, 0, IDNO);
    EXPECT_EQ(asked(), "The profile p2 will be appended at the end of the profile p1.\rGo on?");
    language_file = kept;
}

TEST_F(JoinQuestion, AJoinWithAProfileWithoutNodesAsksNothingAndJoinsNothing) {
    join(0, 2, IDYES);
    allow_unused_script();
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_EQ(names(), (std::vector<std::string>{"p1", "p2", "p3"}));
    EXPECT_EQ(nodes(0), (std::vector<std::string>{"S1", "S2"}));
}

}  // namespace
