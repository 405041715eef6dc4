// The profiles a DXF import makes from the chains of a layer, and the
// refusal past the profile limit.
#include <gtest/gtest.h>

#include <string>

#include "interchange/dxf_import.h"
#include "model/profiles.h"
#include "model/state.h"
#include "support/profile_fixture.h"

namespace {

class DxfProfiles : public ProfileTest {};

// Three chains, the middle one empty; each point's third value is its height, which goes to the
// column that is asked for.
const dxf_point_lists two_chains = {{{1, 2, 101.5}, {3, 4, 102}}, {}, {{5, 6, 7}}};

TEST_F(DxfProfiles, TheEmptyProfileIsFilledAndNewOnesAppended) {
    model().profiles.assign(1, odcinek{});
    model().profiles[0].rysuj = true;
    // Profile 0 is empty and the start is 0, so the first chain fills it. The empty chain makes no
    // profile, so the third chain becomes profile 1: two profiles in all.
    profiles_from_chains(two_chains, 0, column_kind::ter, false);
    const auto& ps = model().profiles;
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_TRUE(ps[0].rysuj);
    EXPECT_TRUE(ps[1].rysuj);
    EXPECT_EQ(ps[1].nazwa, "profil2");
    EXPECT_EQ(ps[1].crossing_source, 0);
    ASSERT_EQ(ps[0].nodes.size(), 2u);
    EXPECT_EQ(ps[0].nodes[1].wsplx, 3);
    EXPECT_EQ(ps[0].nodes[1].wsply, 4);
    EXPECT_EQ(ps[0].nodes[1].ter, value_pair(102));
    EXPECT_EQ(ps[0].nodes[1].id, 2);
    EXPECT_EQ(ps[1].nodes[0].ter, value_pair(7));
    EXPECT_EQ(ps[1].networktype, 'i');
}

TEST_F(DxfProfiles, CrossingProfilesAreMarkedAndZGoesWhereAsked) {
    model().profiles.assign(2, odcinek{});
    model().profiles[0].nazwa = "a";
    model().profiles[1].nazwa = "b";
    // Starting at 2 with crossing set appends both profiles and marks them 'x'. The z goes to dno,
    // and ter keeps the model's empty value.
    profiles_from_chains(two_chains, 2, column_kind::dno, true);
    const auto& ps = model().profiles;
    ASSERT_EQ(ps.size(), 4u);
    EXPECT_EQ(ps[2].nazwa, "profil3");
    EXPECT_EQ(ps[3].nazwa, "profil4");
    EXPECT_EQ(ps[2].networktype, 'x');
    EXPECT_EQ(ps[2].nodes[0].dno, value_pair(101.5));
    EXPECT_EQ(ps[2].nodes[0].ter, value_pair(model().empty_value));
    // With no column asked, the z is put nowhere, so dno stays 0.
    profiles_from_chains(two_chains, 4, std::nullopt, false);
    EXPECT_EQ(model().profiles[4].nodes[0].dno, value_pair(0));
}

TEST_F(DxfProfiles, ARouteImportPastTheLimitIsRefusedWithBothNumbers) {
    model().profiles.assign(248, odcinek{});
    // The two non-empty chains from 248 make 250, which fits. From 249 they would make 251, which
    // is refused.
    EXPECT_TRUE(room_for_chain_profiles(two_chains, 248));
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_FALSE(room_for_chain_profiles(two_chains, 249));
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Import utworzyłby 251 profili, a projekt może mieć najwyżej 250."_cp);
    // A refusal adds no profile.
    EXPECT_EQ(model().profiles.size(), 248u);
}

}  // namespace
