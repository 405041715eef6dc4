// The profiles a DXF import makes from the point chains of a layer.
#pragma once

#include <cstddef>
#include <optional>

#include "interchange/dxf_import_reader.h"
#include "model/columns.h"

// Whether the project can take one profile per non-empty chain from
// `first_target` on (the route import: at most `profile_limit` profiles);
// otherwise a box gives both numbers and the answer is false.
bool room_for_chain_profiles(const dxf_chains& chains, std::size_t first_target);

// One profile per non-empty chain, in order: the first at `first_target`
// (0: the project's one empty profile is filled), the others made by the
// profile service at the end, named "profil" and their index plus one,
// with the network type, entered values and pipe level of the project's
// first profile (whichever profile is shown). Each
// point becomes a blank node with plan x and y, and with `arcs` the arc of
// the segment that leaves it (else every segment is the chord); z goes
// into both halves of the `z` column (existing or design terrain, pipe
// ordinate, line 1 or 2) when one is given; then each node gets its
// automatic values. In `crossing` mode the profiles get the network letter
// "x".
void profiles_from_chains(const dxf_chains& chains, std::size_t first_target, std::optional<column_kind> z,
                          bool crossing, bool arcs = true);

// The arcs of the chains: how many segments are arcs, and how much longer
// they are along their arcs than their chords.
struct chain_arcs {
    std::size_t count = 0;
    double longer = 0;
};
chain_arcs arcs_of(const dxf_chains& chains);

// About how many bytes the profiles made from `chains` take in the bulk
// arena (platform/bulk_memory.h) while they are made and first calculated:
// a node and a point of each of the four prepared lines for each point.
std::size_t chain_profiles_bytes(const dxf_chains& chains);

// Whether the crossing or boundary import can make `chains` temporary
// profiles: their ids must stay within 16 bits; otherwise a box gives both
// numbers and the answer is false.
bool room_for_temporary_profiles(const dxf_chains& chains);
