// The edit scope of the project and the sump list behind it: the project is
// marked modified when the outermost scope ends and something changed, and
// the sump look-ups never answer from a list they were not built from.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "model/objects.h"
#include "model/project_edit.h"
#include "model/sumps.h"
#include "support/profile_fixture.h"
#include "support/sump_edits.h"

namespace {

mat_studzienka named(const char* name, const char* links = "") {
    mat_studzienka s;
    s.adds.node_name = name;
    s.connections = links;
    return s;
}

class ProjectEdit : public ProfileTest {
protected:
    ProjectEdit() { set_project_modified(false); }
    static bool modified() { return model().project_modified; }
};

TEST_F(ProjectEdit, TheProjectIsMarkedWhenTheOutermostScopeEndsAndSomethingChanged) {
    { project_edit nothing; }
    EXPECT_FALSE(modified()) << "a scope that changed nothing marks nothing";
    {
        project_edit outer;
        {
            project_edit inner;
            model().project.sumps.add(inner, named("S0"));
        }
        EXPECT_FALSE(modified()) << "an inner scope leaves it to the outer one";
    }
    EXPECT_TRUE(modified());

    set_project_modified(false);
    {
        project_edit read(project_edit::kind::load);
        model().project.sumps.assign(read, {named("S1")});
        project_edit inner;
        inner.changed();
    }
    EXPECT_FALSE(modified()) << "what a project read afresh holds is no change";
    EXPECT_EQ(model().project.sumps.size(), 1u);
}

TEST_F(ProjectEdit, AScopeLeftByAnExceptionStillMarksWhatChanged) {
    EXPECT_THROW(
        {
            project_edit edit;
            model().project.sumps.add(edit, named("S1"));
            throw std::runtime_error("the command failed after it changed the sumps");
        },
        std::runtime_error);
    EXPECT_TRUE(modified());
    EXPECT_EQ(model().project.sumps.by_name("S1"), 0);
}

TEST_F(ProjectEdit, EveryEditOfTheSumpsMarksTheProject) {
    const auto marked = [](auto&& edit_the_list) {
        set_project_modified(false);
        edit_the_list();
        return modified();
    };
    EXPECT_TRUE(marked([] { add_sump(named("S1")); }));
    EXPECT_TRUE(marked([] { change_sump(0, [&](mat_studzienka& s) { s.diameter = 1000; }); }));
    EXPECT_TRUE(marked([] { odlacz_studzienke(0); }));
    EXPECT_TRUE(marked([] { EXPECT_TRUE(usun_studzienke(-1, -1, true, 0)); }));
    EXPECT_TRUE(model().project.sumps.empty());
    // The computed fields are no change of the project.
    add_sump(named("S1"));
    EXPECT_FALSE(marked([] {
        zeruj_studzienki();
        model().project.sumps.update_results(0, [](mat_studzienka& s) { s.total_height = 2500; });
    }));
}

// The index of the look-ups knew its list by the list's place and length
// alone: a list rebuilt in its own place with as many sumps went unseen.
TEST_F(ProjectEdit, AListRebuiltInItsOwnPlaceWithAsManySumpsIsFoundAfresh) {
    const uint16_t p = line("a", 1, {0, 10, 20});
    for (std::size_t i = 0; i < 3; ++i) node(p, i).obiekt = "sump";
    node(p, 1).wez = "S2";
    node(p, 2).wez = "S3";
    set_sumps({named("S1"), named("S2"), named("S3")});
    const sump_list& sumps = model().project.sumps;
    EXPECT_EQ(znajdz_obiekt(p, 1), 1);  // the index is built
    EXPECT_EQ(znajdz_obiekt(p, 2), 2);
    const mat_studzienka* place = sumps.items().data();

    // The names turned round in place.
    {
        project_edit edit;
        const char* turned[] = {"S3", "S1", "S2"};
        for (std::size_t i = 0; i < 3; ++i) model().project.sumps.change(edit, i).adds.node_name = turned[i];
    }
    ASSERT_EQ(sumps.items().data(), place);
    ASSERT_EQ(sumps.size(), 3u);
    EXPECT_EQ(znajdz_obiekt(p, 1), 2);
    EXPECT_EQ(znajdz_obiekt(p, 2), 0);

    // A whole project put back over it: the copy lands in the same place.
    projekt saved = model().project;
    {
        project_edit edit;
        saved.sumps.change(edit, 0).adds.node_name = "S2";
        saved.sumps.change(edit, 2).adds.node_name = "S9";
    }
    EXPECT_EQ(znajdz_obiekt(p, 1), 2);  // built again from the list in use
    model().project = saved;
    ASSERT_EQ(sumps.items().data(), place);
    EXPECT_EQ(znajdz_obiekt(p, 1), 0);
    EXPECT_EQ(znajdz_obiekt(p, 2), -1);
}

// A sump handed out for a change may change in any field until the edit
// ends: the look-ups made meanwhile read the list itself.
TEST_F(ProjectEdit, LookUpsWithinAnOpenEditSeeItsChanges) {
    set_sumps({named("S1", "1|2\x1e"), named("S2")});
    sump_list& sumps = model().project.sumps;
    EXPECT_EQ(sumps.by_name("S2"), 1);
    project_edit edit;
    mat_studzienka& first = sumps.change(edit, 0);
    first.adds.node_name = "S2";
    EXPECT_EQ(sumps.by_name("S2"), 0);
    EXPECT_EQ(sumps.by_name("S1"), -1);
    first.connections = "7|7\x1e";
    EXPECT_EQ(sumps.by_link("1|2"), -1);
    EXPECT_EQ(sumps.by_link("7|7"), 0);
    // A sump found by its link takes the node's name there too.
    EXPECT_EQ(sumps.of_node("S5", "7|7"), 0);
    EXPECT_EQ(sumps[0].adds.node_name, "S5");
    EXPECT_EQ(sumps.by_name("S5"), 0);
}

// The computed fields change without an edit; a node name or links changed
// there anyway are still followed.
TEST_F(ProjectEdit, ResultsChangedOutsideAnEditKeepTheLookUpsRight) {
    set_sumps({named("S1"), named("S2")});
    set_project_modified(false);
    sump_list& sumps = model().project.sumps;
    EXPECT_EQ(sumps.by_name("S1"), 0);
    sumps.update_results(0, [](mat_studzienka& s) { s.bottom = 97000; });
    EXPECT_EQ(sumps.by_name("S1"), 0);
    sumps.update_results(1, [](mat_studzienka& s) { s.adds.node_name = "S1"; });
    sumps.update_results(0, [](mat_studzienka& s) { s.adds.node_name = "S0"; });
    EXPECT_EQ(sumps.by_name("S1"), 1);
    EXPECT_EQ(sumps.by_name("S0"), 0);
    EXPECT_FALSE(modified());
}

}  // namespace
