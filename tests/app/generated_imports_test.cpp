// The levels import over projects made from seeds
// (support/project_generator.h), with the levels each project holds in
// place, typed or formed by the recalculation. A surveyor's file gives one
// pipe ordinate for each name: the node's where a profile runs through it
// (an inner node), else the first node bearing it, as the table shows it.
// Imported into the named nodes ("Aktualizuj dane w węzłach"):
// - the project that results does not depend on the tab shown;
// - a level a profile's user typed (the profile enters pipe ordinates, and
//   the level is not one the program formed where none was given) is
//   kept, a drop typed where a branch ends in a manhole among them, and
//   every node of a name in the file whose level is not the file's is
//   named in the note;
// - the same file imported again changes nothing.
// The other imports (the routes, crossings and plots of a drawing, the
// library's objects) are guarded over the same kind of projects by
// surveyor_round_trip_test.cpp, whose drawings ezdxf makes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "files/project_writer.h"
#include "forms/import.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/pairs.h"
#include "model/project_edit.h"
#include "model/recalculation.h"
#include "model/shown_values.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/project_generator.h"
#include "support/text_import_play.h"

namespace {

using namespace project_generator;

// Seeds whose projects cover every network type, both languages, branches
// ending on mains and drops at their manholes.
constexpr uint64_t seeds[] = {8, 57, 122, 203, 410, 638, 863, 1011};

// A node's pipe ordinate as the table shows it, to the millimetre.
value_pair shown_level(uint16_t p, std::size_t n) {
    const wezel& w = model().profiles[p].nodes[n];
    const int i = static_cast<int>(n);
    const value_pair v =
        shown_value(column_kind::dno, w.dno, fi(p, i, "s1"), fi(p, i, "s2"), display_of(grid_side::table, p));
    return value_pair(std::round(v.s1 * 1000) / 1000, std::round(v.s2 * 1000) / 1000);
}

std::string body() {
    std::string out;
    project_body(out);
    return out;
}

class GeneratedImports : public ProgramTest, public ::testing::WithParamInterface<uint64_t> {
protected:
    GeneratedImports() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        decimal_separator = '.';
        folders().documents_folder = home.file("");
        ui().decline_unscripted = true;
        allow_unused_script();
    }

    // The file's line of each name, the first node through which a profile
    // runs, else the first node bearing it; its level "s1/s2" where the two
    // differ. Names whose node has no level are left out.
    std::string levels_file(std::unordered_map<std::string, value_pair>& given) {
        const auto& ps = model().profiles;
        std::unordered_map<std::string, std::pair<uint16_t, std::size_t>> chosen;
        for (const bool inner_only : {true, false})
            for (std::size_t p = 0; p < ps.size(); ++p)
                for (std::size_t n = 0; n < ps[p].nodes.size(); ++n) {
                    const std::string& name = ps[p].nodes[n].wez;
                    const bool inner = n > 0 && n + 1 < ps[p].nodes.size();
                    if (name.empty() || (inner_only && !inner) || chosen.count(name)) continue;
                    chosen[name] = {static_cast<uint16_t>(p), n};
                }
        std::string out = "Nazwa;Dno\n";
        for (const auto& [name, at] : chosen) {
            const value_pair v = shown_level(at.first, at.second);
            if (v.s1 == 0 && v.s2 == 0) continue;
            given[name] = v;
            out += name + ";" + FloatToStrF(v.s1, TFloatFormat::ffFixed, 15, 3);
            if (v.s1 != v.s2) out += "/" + FloatToStrF(v.s2, TFloatFormat::ffFixed, 15, 3);
            out += "\n";
        }
        return out;
    }

    // The file imported into the named nodes.
    void import_levels(const std::string& path) {
        ui().choose_file(path);
        ui().on_modal("TtImport", [](TForm&) {
            TtImport& d = *tImport;
            if (!d.cb_SkipHeader->Checked()) user::click(d.cb_SkipHeader);
            text_import_play::role(0, column_kind::wez);
            text_import_play::role(1, column_kind::dno);
            user::click(d.rb_UpdateNodes);
            user::click(d.b_OK);
        });
        user::choose_menu(Form1->mi_File);
        user::choose_menu(Form1->mi_Import);
    }

    std::string note() const { return Form1->StatusBar1->Panels(0)->Text(); }

    // A drop typed where a branch that enters its pipe ordinates ends in a
    // manhole another profile runs through: its level there 0.10 m above
    // what it was. The number of drops typed.
    static int type_drops() {
        auto& ps = model().profiles;
        std::unordered_map<std::string, int> inner;
        for (const odcinek& p : ps)
            for (std::size_t n = 1; n + 1 < p.nodes.size(); ++n)
                if (!p.nodes[n].wez.empty()) ++inner[p.nodes[n].wez];
        int drops = 0;
        project_edit edit;
        for (std::size_t p = 0; p < ps.size(); ++p) {
            const auto i = static_cast<uint16_t>(p);
            if (ps[p].rownol || recalculation_modes(i).kept != 0 || ps[p].nodes.size() < 2) continue;
            for (const bool last : {false, true}) {
                wezel& w = last ? ps[p].nodes.back() : ps[p].nodes.front();
                if (w.wez.empty() || !inner.count(w.wez)) continue;
                (last ? w.dno.s1 : w.dno.s2) += 0.10;
                ++drops;
            }
            przelicz(i, false, all_columns);
        }
        edit.changed();
        return drops;
    }
};

TEST_P(GeneratedImports, ALevelsFileKeepsTypedLevelsWhicheverTabAndAddsNothingTheSecondTime) {
    const gen_project g = generate(GetParam());
    choose_language(g);
    const std::string project = home.file("generated.hlv");
    make(g, project);
    // The user's drops typed and saved.
    if (type_drops() > 0) {
        write_project_file(project);
        ui().answer(IDNO);
        open(g, project);
    }
    auto& ps = model().profiles;
    ASSERT_FALSE(ps.empty());

    // What each node held before, and whether its user typed its level.
    std::vector<std::vector<value_pair>> before(ps.size());
    std::vector<std::vector<bool>> typed(ps.size());
    for (std::size_t p = 0; p < ps.size(); ++p) {
        const profile_modes modes = recalculation_modes(static_cast<uint16_t>(p));
        for (std::size_t n = 0; n < ps[p].nodes.size(); ++n) {
            before[p].push_back(shown_level(static_cast<uint16_t>(p), n));
            // A level the program formed where none was given is no user's.
            typed[p].push_back(!ps[p].rownol && !ps[p].nodes[n].dno_filled && (modes.kept == 0 || modes.kept == 3));
        }
    }
    std::unordered_map<std::string, value_pair> given;
    const std::string levels = home.file("rzedne.csv");
    write_file(levels, levels_file(given));
    if (given.empty()) GTEST_SKIP() << "no named node has a level";

    // Once with the first tab shown, once with the last, each on the project
    // as it was opened.
    std::string first_tab, last_tab, first_note;
    for (const bool last : {false, true}) {
        if (last) {
            // The first import is not saved.
            if (model().project_modified) ui().answer(IDNO);
            open(g, project);
        }
        Form1->tabs_odswiez(last ? static_cast<int>(ps.size()) - 1 : 0);
        import_levels(levels);
        (last ? last_tab : first_tab) = body();
        if (!last) first_note = note();
    }
    EXPECT_EQ(first_tab, last_tab) << "seed " << GetParam() << ": the import followed the tab shown";

    // Typed levels kept; every level that is not the file's named.
    for (std::size_t p = 0; p < ps.size(); ++p)
        for (std::size_t n = 0; n < ps[p].nodes.size(); ++n) {
            const std::string& name = ps[p].nodes[n].wez;
            const auto file = given.find(name);
            if (file == given.end()) continue;
            const value_pair now = shown_level(static_cast<uint16_t>(p), n);
            const std::string where = name + " (" + ps[p].nazwa + ")";
            if (typed[p][n]) EXPECT_EQ(now, before[p][n]) << "seed " << GetParam() << ": the typed level of " << where;
            // The sides the node's pipes meet it on: the outgoing one at a
            // first node, the incoming one at a last.
            const bool first = n == 0, final = n + 1 == ps[p].nodes.size();
            const bool as_file = (first || std::fabs(now.s1 - file->second.s1) < 0.0005) &&
                                 (final || std::fabs(now.s2 - file->second.s2) < 0.0005);
            if (!as_file)
                EXPECT_NE(first_note.find(where), std::string::npos)
                    << "seed " << GetParam() << ": " << cp1250_to_utf8(where) << " keeps " << zlacz(3, now)
                    << " without a word; the note:\n"
                    << cp1250_to_utf8(first_note);
        }

    // The same file again changes nothing.
    import_levels(levels);
    EXPECT_EQ(body(), last_tab) << "seed " << GetParam() << ": a second import changed the project";
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedImports, ::testing::ValuesIn(seeds),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                             return "seed_" + std::to_string(info.param);
                         });

}  // namespace
