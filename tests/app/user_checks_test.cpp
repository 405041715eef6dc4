// "Sprawdzenie": the user's check rules run over every node of every
// profile through the menu, and the warnings dialog that shows what fired.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/rys1.h"
#include "forms/warnings.h"
#include "model/project.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/input.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"

namespace {

class UserChecks : public ProgramTest {
protected:
    UserChecks() {
        keep_entered_values();
        prog->show_main_window();
        Form1->rg_PipeOrdinateMode->SetItemIndex(0);
        model().profiles.clear();
    }

    // A profile of the network type with nodes of the given depths, named
    // "S1", "S2", ... at chainages 0, 10, 20, ...
    static uint16_t profile(const std::string& name, char type, const std::vector<double>& depths) {
        odcinek p;
        p.nazwa = name;
        p.idp = static_cast<uint16_t>(model().profiles.size() + 1);
        p.networktype = type;
        p.rysuj = true;
        p.stala = 3;
        p.stala_odleglosci = 1;  // the chainages are entered
        for (std::size_t i = 0; i < depths.size(); ++i) {
            wezel w = node_at(static_cast<uint16_t>(i + 1), 10.0 * static_cast<double>(i));
            w.wez = "S" + std::to_string(i + 1);
            w.zag = value_pair(depths[i]);
            p.nodes.push_back(w);
        }
        model().profiles.push_back(p);
        return static_cast<uint16_t>(model().profiles.size() - 1);
    }
    static void show_profiles() { Form1->tabs_odswiez(0); }

    static rule_def rule(const std::string& formula, const std::string& letters = "a",
                         const std::string& description = "@s @n", TColor colour = clLime) {
        rule_def r;
        r.description = description;
        r.formula = formula;
        r.media = letters;
        r.color = colour;
        r.enabled = true;
        return r;
    }

    // The warnings of kind "u" in list order.
    static std::vector<error_spec> rule_warnings() {
        std::vector<error_spec> out;
        for (const error_spec& e : model().warnings)
            if (e.kind == 'u') out.push_back(e);
        return out;
    }
    static std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const error_spec& e : rule_warnings()) out.push_back(e.message);
        return out;
    }

    // "&Narzędzia", "Sprawdzenie"; the warnings dialog, when it shows, is
    // answered by closing it, its lines kept; when nothing fires, one box
    // says that the check ran (`told`).
    std::vector<std::string> shown;
    std::string told;
    void run_checks(bool dialog_expected) {
        shown.clear();
        if (dialog_expected)
            ui().on_modal("TtWarnings", [this](TForm&) {
                for (int i = 0; i < tWarnings->lb_err->Items().Count(); ++i)
                    shown.push_back(tWarnings->lb_err->Items()[i]);
            });
        TMenuItem* item = nullptr;
        for (int i = 0; i < Form1->mi_Tools->Count(); ++i)
            if (Form1->mi_Tools->Items(i)->Action() == Form1->a_UserWarnings) item = Form1->mi_Tools->Items(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Caption(), "Sprawdzenie");
        const std::size_t modal_before = ui().modal_forms.size();
        ui().boxes.clear();
        told.clear();
        user::choose_menu(Form1->mi_Tools);
        user::choose_menu(item);
        EXPECT_EQ(ui().modal_forms.size(), modal_before + (dialog_expected ? 1 : 0));
        ASSERT_EQ(ui().boxes.size(), dialog_expected ? 0u : 1u);
        if (!dialog_expected) told = ui().boxes[0].text;
    }
};

TEST_F(UserChecks, TheOperatorTheLettersAndTheNetworkTypeDecideWhetherARuleFires) {
    struct Case {
        const char* formula;
        const char* letters;
        char type;
        bool fires;
    };
    const Case cases[] = {
        // ">=" is taken before ">" and "=".
        {"2>=2", "a", 'k', true},
        {"1>=2", "a", 'k', false},
        {"2<=2", "a", 'k', true},
        {"3<=2", "a", 'k', false},
        {"1<2", "a", 'k', true},
        {"2>1", "a", 'k', true},
        {"1=1", "a", 'k', true},
        {"1=2", "a", 'k', false},
        // "=>" is cut at ">": the left side "2=" does not evaluate.
        {"2=>1", "a", 'k', false},
        {"1=>2", "a", 'k', false},
        // An operator twice, or none, skips the rule.
        {"3>2>1", "a", 'k', false},
        {"1>2>3", "a", 'k', false},
        {"2", "a", 'k', false},
        {"a", "a", 'k', false},
        // Names the expansion leaves, function words and ":" are not evaluated.
        {"@_no_such_value>0", "a", 'k', false},
        {"sqrt(4)>1", "a", 'k', false},
        {"2:1>0", "a", 'k', false},
        {">1", "a", 'k', false},
        // Decimals in either spelling.
        {"1,5>1.4", "a", 'k', true},
        {"0.5*4=2", "a", 'k', true},
        // The letters: each followed by a comma, or "a" for every type.
        {"2>1", "w,", 'w', true},
        {"2>1", "w,", 'k', false},
        {"2>1", "k,w,", 'w', true},
        {"2>1", "w", 'w', false},
        {"2>1", "i,", 'i', true},
        {"2>1", "w,k,d,g,c,m,", 'i', false},
        {"2>1", "a", 'i', true},
        {"2>1", "a,", 'i', false},
    };
    for (const Case& c : cases) {
        model().profiles.clear();
        profile("p", c.type, {1, 2, 3});
        show_profiles();
        settings().check_rules = {rule(c.formula, c.letters)};
        run_checks(c.fires);
        EXPECT_EQ(rule_warnings().size(), c.fires ? 3u : 0u) << c.formula << " " << c.letters << " " << c.type;
    }
    // A rule that is not enabled is skipped; the box counts the enabled ones.
    settings().check_rules = {rule("2>1"), rule("1>2")};
    settings().check_rules[0].enabled = false;
    run_checks(false);
    EXPECT_TRUE(rule_warnings().empty());
    EXPECT_EQ(told, "Sprawdzenie zakończone: żadna z włączonych reguł (1) nie wskazała żadnego węzła."_cp);
}

TEST_F(UserChecks, EachNodeWhereTheRuleHoldsGetsAWarningThatNamesIt) {
    decimal_separator = ',';
    profile("Kanał A"_cp, 'k', {0.5, 1.5, 2, 1});
    profile("Wodociąg"_cp, 'w', {3});
    model().profiles[0].nodes[2].wez.clear();
    model().profiles[0].nodes[2].odl = 12.5;
    show_profiles();
    settings().check_rules = {rule("@_td_zaglebienie>1", "a", "@s, @n: @vl > @vr (@vmin..@vmax)", TColor(0x123456)),
                              rule("@_td_zaglebienie>=3", "w,", "głęboko"_cp)};
    run_checks(true);
    const std::vector<error_spec> w = rule_warnings();
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"Kanał A, S2: 1,5 > 1 (1..1,5)"_cp, "Kanał A, 12,50: 2 > 1 (1..2)"_cp,
                                        "Wodociąg, S1: 3 > 1 (1..3)"_cp, "głęboko"_cp}));
    const int where[][2] = {{0, 1}, {0, 2}, {1, 0}, {1, 0}};
    for (std::size_t i = 0; i < w.size(); ++i) {
        EXPECT_EQ(w[i].title, "u");
        EXPECT_EQ(w[i].first, where[i][0]) << i;
        EXPECT_EQ(w[i].second, where[i][1]) << i;
        EXPECT_EQ(w[i].color, i < 3 ? TColor(0x123456) : clLime);
    }
    // The dialog lists them, and the command that opens it is enabled.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], "0=u | Kanał A, S2: 1,5 > 1 (1..1,5)"_cp);
    EXPECT_TRUE(Form1->a_Warnings->Enabled());
}

TEST_F(UserChecks, PlaceholdersAreReplacedOnceAndInsertedTextsAreNotSearchedAgain) {
    profile("@n", 'k', {2});
    model().profiles[0].nodes[0].wez = "@s";
    show_profiles();
    settings().check_rules = {rule("2>1", "a", "@s|@n|@vl|@vr|@vmin|@vmax|@x|@|@v|@@n")};
    run_checks(true);
    EXPECT_EQ(messages(), std::vector<std::string>{"@n|@s|2|1|1|2|@x|@|@v|@@s"});

    // Without placeholders the description is the message, once per node.
    model().profiles.clear();
    profile("p", 'k', {1, 1, 1});
    show_profiles();
    settings().check_rules = {rule("1=1", "a", "Sprawdź to"_cp)};
    run_checks(true);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Sprawdź to"_cp, "Sprawdź to"_cp, "Sprawdź to"_cp}));
    std::vector<int> nodes;
    for (const error_spec& e : rule_warnings()) nodes.push_back(e.second);
    EXPECT_EQ(nodes, (std::vector<int>{0, 1, 2}));
}

TEST_F(UserChecks, ASecondRunReplacesTheFirstAndOtherKindsKeepTheirOrder) {
    profile("p", 'k', {1, 2});
    show_profiles();
    auto entry = [](char kind, const char* message) {
        error_spec e;
        e.kind = kind;
        e.title = std::string(1, kind);
        e.message = message;
        return e;
    };
    model().warnings = {entry('l', "crossing"), entry('u', "old rule"), entry('k', "position"), entry('s', "sump")};
    settings().check_rules = {rule("@_td_zaglebienie>1.5")};
    run_checks(true);
    run_checks(true);
    std::vector<std::string> kept;
    for (const error_spec& e : model().warnings)
        if (e.kind != 'd') kept.push_back(std::string(1, e.kind) + ":" + e.message);
    EXPECT_EQ(kept, (std::vector<std::string>{"l:crossing", "k:position", "s:sump", "u:p S2"}));

    // A run where nothing fires says so in a box and leaves no rule warning.
    settings().check_rules = {rule("@_td_zaglebienie>5")};
    run_checks(false);
    EXPECT_TRUE(rule_warnings().empty());
    EXPECT_EQ(told, "Sprawdzenie zakończone: żadna z włączonych reguł (1) nie wskazała żadnego węzła."_cp);
    int others = 0;
    for (const error_spec& e : model().warnings) others += e.kind != 'd';
    EXPECT_EQ(others, 3);
}

// A configuration without an enabled rule (a fresh one has none) has nothing
// to check: the box says so and where rules are enabled, in place of "none of
// the enabled rules (0)".
TEST_F(UserChecks, WithNoRuleEnabledTheBoxSaysWhereRulesAreEnabled) {
    profile("p", 'k', {1, 2});
    show_profiles();
    rule_def off = rule("@_td_zaglebienie>1.5");
    off.enabled = false;
    for (const std::vector<rule_def>& rules : {std::vector<rule_def>{}, std::vector<rule_def>{off}}) {
        settings().check_rules = rules;
        run_checks(false);
        EXPECT_TRUE(rule_warnings().empty());
        EXPECT_EQ(told,
                  "Sprawdzenie nie ma czego sprawdzać: żadna reguła nie jest włączona. Reguły dodajesz i włączasz w "_cp
                  "Plik > Konfiguracja, na stronie „Ostrzeżenia”, w zakładce „Reguły własne”."_cp);
    }
}

TEST_F(UserChecks, ASideTheEvaluatorRejectsSkipsTheNodeForThatRuleOnly) {
    // 1/0 at the second node: the value of the node before it does not
    // stand in for it.
    profile("p", 'k', {0.5, 0, 0.25, 2});
    show_profiles();
    settings().check_rules = {rule("1/@_td_zaglebienie>1", "a", "@n @vl"), rule("@_td_zaglebienie<1", "a", "@n")};
    run_checks(true);
    EXPECT_EQ(messages(), (std::vector<std::string>{"S1 2", "S3 4", "S1", "S2", "S3"}));
}

}  // namespace
