// After a project is opened every profile is calculated: what reads the
// values in use of a profile not shown since (a document's terrain, its
// depths) finds them current, as they are once the profile is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/project_writer.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/columns.h"
#include "model/recalculation.h"
#include "model/state.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"

namespace {

class OpenRecalculates : public ProgramTest {
protected:
    OpenRecalculates() { prog->show_main_window(); }
    static std::string variable(const std::string& name, int profile, int node) {
        return tskojarzone->wypelnij_linie("@_" + name, "txt", profile, node, 0, 0);
    }
};

TEST_F(OpenRecalculates, ADocumentReadsTheTerrainAndDepthsOfAProfileNotShownSinceTheOpen) {
    decimal_separator = '.';
    model().profiles.clear();
    for (uint16_t id = 1; id <= 3; ++id) {
        const uint16_t p = add_profile("profil" + std::to_string(id), id, {0, 10, 20});
        odcinek& r = model().profiles[p];
        r.rysuj = true;
        r.stala = 0;  // pipe ordinates entered: the depths follow
        // Terrain entered at the ends; the middle one is interpolated.
        r.nodes[0].ter = value_pair(100 + id);
        r.nodes[2].ter = value_pair(102 + id);
        for (wezel& w : r.nodes) {
            w.dlug = 10;
            w.dno = value_pair(98);
            w.ter_used = value_pair(0);  // as a file holds it: nothing in use
            w.zag = value_pair(0);
        }
    }
    const std::string path = home.file("trzy.hlv");
    write_project_file(path);
    Form1->otworz(path, false);
    ASSERT_EQ(model().profiles.size(), 3u);
    ASSERT_EQ(model().current_profile, 0);

    // The third profile, never shown: its terrain and depths in use.
    const odcinek& third = model().profiles[2];
    EXPECT_EQ(third.nodes[0].ter_used, value_pair(103));
    EXPECT_EQ(third.nodes[1].ter_used, value_pair(104)) << "interpolated";
    EXPECT_EQ(third.nodes[1].zag, value_pair(6));
    const std::string terrain = variable("td_rzedna_terenu", 2, 1);
    const std::string depth = variable("td_zaglebienie", 2, 1);
    EXPECT_EQ(terrain, "104.00");
    EXPECT_EQ(depth, "6.00");
    // The same as once the profile is shown.
    Form1->tabs_odswiez(2);
    EXPECT_EQ(variable("td_rzedna_terenu", 2, 1), terrain);
    EXPECT_EQ(variable("td_zaglebienie", 2, 1), depth);
    EXPECT_FALSE(model().project_modified) << "calculating is no change of the project";
}

// Saving and opening a project again shows every value as before, also a
// depth at a half that the slopes give. Slopes kept: the levels follow from
// the first node's 89.12 and the slopes, the outlet of a tank 0.05 m lower
// over its 2.30 m (a slope of 5 / 2.3 = 2.1739130434782... %, no finite
// decimal): 89.12 - 0.05 = 89.07, 89.07 - 3 x 1 % = 89.04, 89.04 - 15 x
// 0.5 % = 88.965; the last depth 89.80 - 88.965 = 0.835, a half, 0.84, and
// its level 88.97. The open calculates the levels again from the slopes the
// file holds: a slope cut to ten digits (2.173913043) would put the level
// 1.1e-11 m higher, the depth 1.1e-9 of a hundredth below the half, past
// the binary noise that counts as the half, and show 0.83.
TEST_F(OpenRecalculates, SavingAndOpeningAgainShowsADepthAtAHalfAsBefore) {
    decimal_separator = '.';
    euro_rounding = true;
    model().profiles.clear();
    const uint16_t p = add_profile("Plant", 1, {0, 2.3, 5.3, 20.3});
    odcinek& r = model().profiles[p];
    r.rysuj = true;
    r.stala = 2;
    const double terrain[] = {90.00, 89.96, 89.90, 89.80};
    const double lengths[] = {2.3, 3, 15, 0};
    const double slopes[] = {100 * 0.05 / 2.3, 1, 0.5, 0};
    for (std::size_t i = 0; i < r.nodes.size(); ++i) {
        wezel& w = r.nodes[i];
        w.ter = value_pair(terrain[i]);
        w.dlug = lengths[i];
        w.spad = slopes[i];
        w.fi = value_pair(160);
        w.mat = "PVC-U";
    }
    r.nodes[0].dno = value_pair(89.12);
    przelicz(p, false, all_columns);
    Form1->tabs_odswiez(0);
    const auto table = [] {
        std::vector<std::string> cells;
        for (column_kind k : {column_kind::ter, column_kind::dno, column_kind::zag, column_kind::dlug,
                              column_kind::spad, column_kind::odl})
            for (int row = 2; row < 6; ++row) cells.push_back(Form1->table_text(model().position_of(k), row));
        return cells;
    };
    const auto last = [] {
        return std::vector<std::string>{Form1->table_text(model().position_of(column_kind::dno), 5),
                                        Form1->table_text(model().position_of(column_kind::zag), 5),
                                        variable("td_depth", 0, 3), variable("td_pipe_level", 0, 3)};
    };
    const std::vector<std::string> shown{"88.97", "0.84", "0.84", "88.97"};
    EXPECT_EQ(last(), shown) << "before saving";
    const std::vector<std::string> before = table();

    const std::string path = home.file("plant.hlv");
    write_project_file(path);
    Form1->otworz(path, false);
    ASSERT_EQ(model().profiles.size(), 1u);
    EXPECT_EQ(last(), shown) << "opened again";
    EXPECT_EQ(table(), before) << "levels, depths, lengths, slopes and chainages as before the save";
}

}  // namespace
