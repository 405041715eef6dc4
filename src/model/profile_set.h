// A change of the set of profiles as a whole (profiles made, deleted or
// moved, as an undo step keeps it), kept as what one exchange puts back:
// the profiles out of the project to put in, the ids of the profiles in
// the project to take out, and the order, the main and current profiles
// and the working mark `crossing_source` of the profiles to set. An
// exchange leaves in the change what puts back the state it replaced, so
// the same change takes a command back and does it again. Profiles the
// command left alone are neither copied nor put back: what was done to
// them since stays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/records.h"
#include "model/state.h"

struct profile_set_change {
    std::vector<odcinek> held;    // out of the project: put in by the next exchange
    std::vector<uint16_t> taken;  // ids in the project that the next exchange takes out
    struct place {
        uint16_t id;
        uint8_t crossing_source;
    };
    std::vector<place> order;  // the profiles' order the next exchange sets
    int main_id = -1;          // the main profile then (-1: none)
    int current_id = -1;       // the current profile then
};

// Exchanges the project's profiles with the change: the profiles `taken`
// go out, the `held` ones come in, the profiles stand in `order` (profiles
// it does not name after those it names, in their own order) with its
// marks, main and current profile. False, and nothing changed, when a held
// profile's id is now another profile's, or when the project would hold no
// profile or more than it may. With `show` the window shows the new set at
// once (its tabs, which recalculate the current profile); an undo step that
// changes profiles besides their set shows it once all of it is in, so that
// nothing is calculated against a project half put back.
bool exchange_profile_set(profile_set_change& change, bool show = true);

// The id of the profile at the index, and the index of the profile with
// the id; -1 when there is none.
int id_at(int index);
int index_of_id(int id);

// Watches the set of profiles while a command changes it: notes the order,
// the marks and the main and current profiles, keeps a copy of the
// profiles the command may fill (`filled`, by index) and, with `names`, the
// node names of all the others.
class profile_set_watch {
public:
    profile_set_watch(const std::vector<uint16_t>& filled, bool names);
    // The project as it was when the watch began: the profiles the command
    // made go, the ones it filled come back as they were, the names stand
    // as they stood.
    void put_back();
    // What takes back what the command changed.
    std::shared_ptr<profile_set_change> change() const;

private:
    struct name {
        uint16_t profile_id;
        uint16_t node_id;
        std::string text;
    };
    profile_set_change before_;
    std::vector<uint16_t> ids_before_;  // sorted
    std::vector<name> names_;
    // Calls f(node, its name before) for each node noted.
    template <class F>
    void each_named(F&& f) const;
};
