// The project's sump list: read freely, changed only through its edits,
// each of which names the open project_edit, so that the project is marked
// modified and the look-ups by node name and by link never answer from a
// list they were not built from. The look-ups keep an index (sump_index)
// that every edit of the list makes it forget; a sump handed out for a
// change (`change`) may change in any field until the outermost edit ends,
// so until then the look-ups read the list itself, and at that end the
// index is forgotten. Nothing else can reach the sumps to change them.
//
// The computed fields of a sump (bottom, inlet lists, drop pipe, heights,
// fittings count, ring count, pending flags), which the calculation and the
// drawing rebuild and no file keeps, change through `update_results`: no
// edit, and the project stays as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/sump_index.h"

struct mat_studzienka;
class project_edit;

class sump_list {
public:
    sump_list();
    ~sump_list();
    // A copy holds the same sumps; its look-ups are built afresh.
    sump_list(const sump_list& other);
    sump_list& operator=(const sump_list& other);
    sump_list(sump_list&& other) noexcept;
    sump_list& operator=(sump_list&& other) noexcept;

    // --- reading ---
    std::size_t size() const;
    bool empty() const;
    // Whether `i` is the index of a sump.
    bool valid(int i) const;
    const mat_studzienka& operator[](std::size_t i) const;
    // As [], raising std::out_of_range past the end.
    const mat_studzienka& at(std::size_t i) const;
    const mat_studzienka& back() const;
    const mat_studzienka* begin() const;
    const mat_studzienka* end() const;
    const std::vector<mat_studzienka>& items() const { return items_; }

    // --- look-ups ---
    // The first sump (in list order) whose node name is `name`; -1 when
    // none or the name is empty.
    int by_name(std::string_view name);
    // The first sump whose links hold `link` as a whole link; -1 when none
    // or the link is empty.
    int by_link(std::string_view link);
    // The sump of a node named `name` (may be empty) whose link text is
    // `link`: the first of that name, else the first linked to it, which
    // then takes the node's name (a sump the node chooser bound to a node
    // serves that node's namesakes too).
    int of_node(const std::string& name, std::string_view link);

    // --- edits ---
    // Appends a sump; returns its index.
    std::size_t add(project_edit& edit, mat_studzienka sump);
    // Removes sump `i`; the sumps behind it move one place forward.
    void erase(project_edit& edit, std::size_t i);
    // The list becomes `sumps`.
    void assign(project_edit& edit, std::vector<mat_studzienka> sumps);
    void clear(project_edit& edit);
    // Sump `i` to be changed in any field while the edit lives.
    mat_studzienka& change(project_edit& edit, std::size_t i);
    // Runs `f` on sump `i` for its computed fields. A node name or links
    // changed there anyway are still followed by the look-ups.
    template <class F>
    void update_results(std::size_t i, F&& f) {
        const key before = key_of(i);
        f(editable_results(i));
        if (!same_key(i, before)) forget_lookups();
    }
    // The look-ups read the list afresh, through the index again (the end
    // of the outermost edit of the sumps).
    void forget_lookups() {
        index_.invalidate();
        lent_ = false;
    }

private:
    // What the look-ups read of a sump.
    struct key {
        std::string name;
        std::string links;
    };

    std::vector<mat_studzienka> items_;
    sump_index index_;
    bool lent_ = false;  // a sump was handed out for a change within the open edit

    mat_studzienka& editable_results(std::size_t i);
    key key_of(std::size_t i) const;
    bool same_key(std::size_t i, const key& k) const;
};
