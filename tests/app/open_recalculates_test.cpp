// After a project is opened every profile is calculated: what reads the
// values in use of a profile not shown since (a document's terrain, its
// depths) finds them current, as they are once the profile is shown.
#include <gtest/gtest.h>

#include <string>

#include "files/project_writer.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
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

}  // namespace
