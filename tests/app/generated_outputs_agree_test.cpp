// One number, one source, over projects made from seeds
// (support/project_generator.h): each seed's project is made in the
// program (built, saved and opened, in Polish or in English), then every
// output is made and every quantity two of them show is compared
// (support/output_agreement.h). A seed that fails is shrunk to the
// smallest project that still fails the same way, which the failure
// prints with the seed and keeps as a project file.
//
// The test command runs the seeds of `default_seeds`; more run by hand:
//   tests/halvoren_tests --gtest_filter='GeneratedProjects*' --seeds 200
// runs the seeds 1 to 200
// or HALVOREN_SEEDS=200 (`--first-seed N` or HALVOREN_FIRST_SEED starts
// elsewhere; `--shrink-tries N` or HALVOREN_SHRINK_TRIES bounds the
// projects tried while shrinking, 0 to leave a failing project whole).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "halvoren_build_paths.h"
#include "forms/rys1.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/menus.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/guide_check.h"
#include "support/output_agreement.h"
#include "support/project_generator.h"

namespace {

using namespace project_generator;

// The seeds the test command runs: a set that reaches every kind of project
// (the coverage tests below hold them to it) at the least time, found among
// the first 1500 by a search that weighs each seed by its projects' size;
// 122 clicks the valve of the English menu, which the others lost when the
// branches came to join above a sewer's outlet; 84 clicks the building
// entrance of the English menu (1011 the Polish one), which no other English
// seed here has a water main to end at.
constexpr uint64_t default_seeds[] = {8,   57,  84,  122, 203, 261, 337,  410,  484,  496,  638,
                                      647, 863, 877, 932, 940, 980, 1011, 1127, 1150, 1171, 1364};

// A whole number given as `--seeds N` (or `--seeds=N`) on the command line
// or in an environment variable; `fallback` where neither gives one.
uint64_t option(const char* flag, const char* variable, uint64_t fallback) {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::string word;
    for (const char c : all) {
        if (c == '\0') {
            args.push_back(word);
            word.clear();
        } else word += c;
    }
    const std::string with = std::string(flag) + "=";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == flag && i + 1 < args.size()) return std::strtoull(args[i + 1].c_str(), nullptr, 10);
        if (args[i].rfind(with, 0) == 0) return std::strtoull(args[i].c_str() + with.size(), nullptr, 10);
    }
    if (const char* v = std::getenv(variable); v && *v) return std::strtoull(v, nullptr, 10);
    return fallback;
}

std::vector<uint64_t> seeds_run() {
    const uint64_t first = option("--first-seed", "HALVOREN_FIRST_SEED", 0);
    const uint64_t count = option("--seeds", "HALVOREN_SEEDS", 0);
    if (first == 0 && count == 0) return {std::begin(default_seeds), std::end(default_seeds)};
    std::vector<uint64_t> out;
    for (uint64_t s = std::max<uint64_t>(first, 1); s < std::max<uint64_t>(first, 1) + (count ? count : 24); ++s)
        out.push_back(s);
    return out;
}

// What a failing check said: its messages without the traces.
std::vector<std::string> messages(const ::testing::TestPartResultArray& failures) {
    std::vector<std::string> out;
    for (int i = 0; i < failures.size(); ++i) {
        std::string m = failures.GetTestPartResult(i).summary();
        if (m.rfind("Failed\n", 0) == 0) m.erase(0, 7);
        m = m.substr(0, m.find("\nGoogle Test trace:"));
        out.push_back(m);
    }
    return out;
}

// The kind of a disagreement: its quantity's name without its numbers
// (which a smaller project changes: a chainage, a count), e.g. "slope S->S".
std::string kind_of(const std::string& message) {
    std::string quantity = message.substr(0, message.find(':'));
    std::string out;
    for (const char c : quantity)
        if (!(c >= '0' && c <= '9') && c != '.' && c != ',') out += c;
    return out;
}

class GeneratedProjects : public ProgramTest, public ::testing::WithParamInterface<uint64_t> {
protected:
    GeneratedProjects() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        folders().documents_folder = home.file("");
        // The warnings a drawing or the estimate shows on the way are closed.
        ui().decline_unscripted = true;
        allow_unused_script();
    }

    // The project saved, then opened in the program started afresh (in the
    // language the user chose), as a user opens a project file.
    void make_afresh(const gen_project& g, const std::string& path) {
        save(g, path);
        prog.reset();
        ini_cache_clear();
        prog = std::make_unique<Program>(ui(), std::vector<std::string>{home.file("bin/halvoren")});
        decimal_separator = '.';
        prog->show_main_window();
        folders().documents_folder = home.file("");
        ui().boxes.clear();
        open(g, path);
    }

    // The project made and checked; the check's failures, and what the
    // open said, which a valid project's open never says.
    std::vector<std::string> check(const gen_project& g) {
        ::testing::TestPartResultArray failures;
        {
            const ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            make_afresh(g, home.file("generated.hlv"));
            EXPECT_EQ(settings().language, g.english ? "english" : "polski") << "the language the program started in";
            for (const auto& box : ui().boxes) ADD_FAILURE() << "the open said: " << cp1250_to_utf8(box.text);
            agreement_options options;
            options.drainage = has_drainage_field(g);
            expect_outputs_agree("seed " + std::to_string(g.seed), home.file("exports"), options);
            guide_check::expect_quantities_by_the_guide("seed " + std::to_string(g.seed));
        }
        return messages(failures);
    }

    // The project's file kept where the test runs, its name returned.
    std::string keep(const gen_project& g) {
        save(g, home.file("generated.hlv"));
        ForceDirectories("generated_projects");
        const std::string kept = ExpandFileName("generated_projects/seed_" + std::to_string(g.seed) + ".hlv");
        CopyFile(home.file("generated.hlv"), kept, false);
        return kept;
    }
};

TEST_P(GeneratedProjects, EveryQuantityIsTheSameInEveryOutput) {
    const gen_project g = generate(GetParam());
    choose_language(g);
    ASSERT_EQ(settings().language, g.english ? "english" : "polski");
    const std::vector<std::string> failed = check(g);
    if (failed.empty()) return;

    // The smallest project that fails the same way as the first failure.
    const std::string kind = kind_of(failed.front());
    const gen_project smallest = shrink(
        g,
        [&](const gen_project& candidate) {
            for (const std::string& m : check(candidate))
                if (kind_of(m) == kind) return true;
            return false;
        },
        static_cast<int>(option("--shrink-tries", "HALVOREN_SHRINK_TRIES", 40)));
    const std::vector<std::string> still = check(smallest);
    const std::string file = keep(smallest);
    std::string told;
    for (const std::string& m : failed) told += "  " + m + "\n";
    std::string small_told;
    for (const std::string& m : still) small_told += "  " + m + "\n";
    std::string body;
    for (const std::string& line : read_lines(file)) {
        if (line == "[uklad]") break;
        body += cp1250_to_utf8(line) + "\n";
    }
    ADD_FAILURE() << "seed " << g.seed << " (" << describe(g) << ") fails:\n"
                  << told << "the smallest project that still fails (\"" << kind << "\"), kept as " << file << ":\n"
                  << describe(smallest) << small_told << "its file up to its settings:\n"
                  << body;
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedProjects, ::testing::ValuesIn(seeds_run()),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                             return "seed_" + std::to_string(info.param);
                         });

// Each kind of project the generator makes is reached by the seeds the
// test command runs: every network type, both languages, every feature.
TEST(GeneratedProjectKinds, TheSeedsOfTheTestCommandReachEveryKind) {
    std::set<std::string> reached;
    for (const uint64_t seed : default_seeds) {
        const std::set<std::string> k = generate(seed).kinds;
        reached.insert(k.begin(), k.end());
    }
    const char* const kinds[] = {"network w",
                                 "network k",
                                 "network d",
                                 "network g",
                                 "network c",
                                 "network m",
                                 "network i",
                                 "language polski",
                                 "language english",
                                 "coordinates typed",
                                 "coordinates not typed",
                                 "pipe ordinates typed",
                                 "depths typed",
                                 "slopes typed",
                                 "all values typed",
                                 "lengths typed",
                                 "chainages typed",
                                 "series pvc_u_sn8.hlo",
                                 "series beton_kanalizacyjne.hlo",
                                 "series pe100_sdr11.hlo",
                                 "series pe100_sdr17.hlo",
                                 "series zeliwo_sferoidalne.hlo",
                                 "series in the project",
                                 "slope flat",
                                 "slope steep",
                                 "slope uphill",
                                 "drop",
                                 "cascade",
                                 "branch",
                                 "shared node",
                                 "flowing with the table",
                                 "flowing against the table",
                                 "casing",
                                 "crossing",
                                 "linked crossing",
                                 "cross-section",
                                 "cross-section on a node",
                                 "additional terrain ordinate",
                                 "manhole bottom below its pipes",
                                 "tank",
                                 "tank from the library",
                                 "built-in tank",
                                 "drainage field",
                                 "treatment plant",
                                 "manhole",
                                 "pump station",
                                 "fitting",
                                 "hydrant",
                                 "box",
                                 "reservoir",
                                 "building",
                                 "gutter",
                                 "flow",
                                 "flow rows on the profile sheet",
                                 "rows of levels, angles and volumes on the profile sheet",
                                 "slopes in per cent on the profile sheet",
                                 "slopes in per mille on the profile sheet",
                                 "slopes as 1:n on the profile sheet",
                                 "trench width typed",
                                 "side sewer entering above the manhole's bottom",
                                 "drop ticked",
                                 "manhole of two profiles, diameters differing",
                                 "manhole of three profiles, diameters differing",
                                 "rising main with its outlet above its first high point",
                                 "level step at a node",
                                 "crossing inside a casing",
                                 "arc segment",
                                 "length typed other than the chord",
                                 "water main with lengths other than its chords",
                                 "terrain description",
                                 "profile split by the program",
                                 "profile reversed by the program",
                                 "treatment plant with one field",
                                 "treatment plant with two fields or more",
                                 "treatment plant with a sand filter",
                                 "reservoir on a water main that does not start at chainage 0",
                                 "tank the library has none of, confirmed with nothing chosen in Polish",
                                 "tank the library has none of, confirmed with nothing chosen in English",
                                 "branch ending at a manhole by its name alone in Polish",
                                 "branch ending at a manhole by its name alone in English"};
    for (const char* k : kinds)
        EXPECT_TRUE(reached.count(k)) << "no seed the test command runs makes a project with: " << k;
}

// Every item of the main window's insert-object menu ("Wstaw obiekt" and
// its submenus) is clicked by a seed the test command runs, in Polish and
// in English, and every object file of the shipped library is put on a
// node (a pipe series given to a profile), or the item or file is named in
// `not_generated()` with its reason: a new item or object file that is
// neither fails, named, and so does a name the menu or the library no
// longer has.
class GeneratedProjectObjects : public ProgramTest {
protected:
    GeneratedProjectObjects() : ProgramTest(fresh_configuration{}) { prog->show_main_window(); }
};

TEST_F(GeneratedProjectObjects, EveryMenuItemAndLibraryObjectIsMadeOrNamedWithItsReason) {
    std::set<std::string> reached;
    for (const uint64_t seed : default_seeds) {
        const std::set<std::string> k = generate(seed).kinds;
        reached.insert(k.begin(), k.end());
    }
    std::set<std::string> named, seen;
    for (const auto& [what, why] : not_generated()) named.insert(what);
    // The menu as the window has it, its submenus walked.
    std::vector<TMenuItem*> open = {Form1->mi_ObjectInsert};
    while (!open.empty()) {
        TMenuItem* menu = open.back();
        open.pop_back();
        for (int i = 0; i < menu->Count(); ++i) {
            TMenuItem* item = menu->Items(i);
            const std::string name = item->Name();
            seen.insert(name);
            if (item->Count() > 0) open.push_back(item);
            if (named.count(name)) continue;
            for (const char* language : {" in Polish", " in English"})
                EXPECT_TRUE(reached.count("insert " + name + language))
                    << "the menu item " << name << " (" << cp1250_to_utf8(item->Caption()) << ") is clicked by no seed"
                    << language << " and not named in not_generated()";
        }
    }
    // The shipped library's object files.
    const std::string library = std::string(HALVOREN_RESOURCE_DIR) + "/objects/";
    for (std::string file : list_folder(library, "*.hlo", true)) {
        std::replace(file.begin(), file.end(), '\\', '/');
        seen.insert(file);
        if (named.count(file)) continue;
        const std::string kind = file.rfind("rury/", 0) == 0 ? "series " + file.substr(5) : "library " + file;
        EXPECT_TRUE(reached.count(kind)) << "the library's object " << file
                                         << " is put on no node by a seed, and not named in not_generated()";
    }
    for (const std::string& n : named)
        EXPECT_TRUE(seen.count(n)) << n << " is named, but neither the menu nor the library has it";
}

// The shrinking keeps what the failure needs and drops the rest: asked for
// a project with a casing, it ends with one profile of two nodes and the
// casing between them, nothing else on it.
TEST(GeneratedProjectKinds, ShrinkingLeavesOnlyWhatTheFailureNeeds) {
    uint64_t seed = 1;
    const auto casings = [](const gen_project& g) {
        std::size_t n = 0;
        for (const gen_profile& p : g.profiles) n += p.casings.size();
        return n;
    };
    while (casings(generate(seed)) == 0) ++seed;
    const gen_project g = generate(seed);
    const gen_project small = shrink(
        g, [&](const gen_project& c) { return casings(c) > 0; }, 100000);
    ASSERT_EQ(small.profiles.size(), 1u) << describe(small);
    const gen_profile& p = small.profiles[0];
    EXPECT_EQ(p.nodes.size(), 2u) << describe(small);
    EXPECT_EQ(p.casings.size(), 1u);
    EXPECT_TRUE(p.crossings.empty());
    EXPECT_TRUE(p.sections.empty());
    for (const gen_node& n : p.nodes) {
        EXPECT_TRUE(n.object.empty()) << n.object;
        EXPECT_EQ(n.flow, 0);
    }
}

}  // namespace
