// The network made of the profiles a DXF route import has just added (the
// profiles whose `crossing_source` is 0): the points where they meet are
// named, the profiles are ordered by node count, recalculated, named
// "profil" with the next free numbers and numbered 1..n; the tabs are
// rebuilt with the first one selected. Each route stays one profile, in
// the direction it was drawn (a sewer's flow too, unless the pipe
// ordinates of its ends say it runs the other way): none is split, turned
// or joined.
#pragma once

#include <string>

// `network_letter` is the new profiles' network type; with
// `name_existing_profiles` the naming of shared points reaches the
// profiles that were there before the import too. The shared points are
// named `name_prefix` and a number ("k1", "k2"); an empty prefix is the
// network letter.
void network_assembly(char network_letter, bool name_existing_profiles, const std::string& name_prefix = {});

// Its first step: every node of a profile that lies exactly where a node of
// another profile of two or more nodes lies gets a shared name (the name it
// has, or the next automatic one for both). Profiles that were there
// before the import take part only with `name_existing_profiles`.
void name_shared_points(char network_letter, bool name_existing_profiles, const std::string& name_prefix = {});
