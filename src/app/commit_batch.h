// What one commit of a cell, or one paste of many lines, gathers while it
// stores its values: the profiles whose same-named nodes took a copy (they
// are recalculated once at the end), the note about them, and an index of
// the node names of the profiles the copies go to, made once a second copy
// is looked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct commit_batch {
    // The profiles, each once, whose nodes took a copy from a namesake.
    std::vector<uint16_t> changed_profiles;
    // The last note of the commit (on the copies, "Węzeł ... znaleziono w
    // ... profilach", or on a slope the level set), made into its text only
    // when shown: a paste sets one at each of thousands of lines.
    std::function<std::string()> note;

    // The nodes, by name, of the profiles an edit of `profile` copies to:
    // every other profile included in the drawing that is not the main one.
    const std::vector<std::pair<uint16_t, std::size_t>>* namesakes(uint16_t profile, const std::string& name);
    void profile_changed(uint16_t profile);

private:
    int lookups_ = 0;
    std::vector<std::pair<uint16_t, std::size_t>> found_;
    bool indexed_ = false;
    uint16_t indexed_for_ = 0;
    std::unordered_map<std::string, std::vector<std::pair<uint16_t, std::size_t>>> names_;
};
