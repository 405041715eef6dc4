// The project sumps found by node name and by link without reading the whole
// list at every node: a map of each name and each link to the first sump
// that has it, built on the first look-up and built again after the list
// changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct mat_studzienka;

class sump_index {
public:
    sump_index() = default;
    // A copy starts empty: it is built from the list it is asked about.
    sump_index(const sump_index&) noexcept {}
    sump_index& operator=(const sump_index&) noexcept {
        invalidate();
        return *this;
    }
    ~sump_index() = default;

    // Forgets the maps; the next look-up builds them again. The project's
    // sump list (sump_list) calls it at every change of the list, of a
    // sump's node name or of its links; a list of another length or place
    // is noticed without it.
    void invalidate() noexcept { built_ = false; }

    // The first sump (in list order) whose node name is `name`; -1 when
    // none or the name is empty.
    int by_name(const std::vector<mat_studzienka>& sumps, std::string_view name);
    // The first sump whose links hold `link` as a whole link (has_link);
    // -1 when none or the link is empty.
    int by_link(const std::vector<mat_studzienka>& sumps, std::string_view link);
    // Sump `i`, found by its link, was given the node name `name` (which no
    // sump had) in place of `former`.
    void renamed(int i, const std::string& former, const std::string& name);

    // The same answers read from the list itself, sump after sump.
    static int first_named(const std::vector<mat_studzienka>& sumps, std::string_view name);
    static int first_linked(const std::vector<mat_studzienka>& sumps, std::string_view link);

private:
    // Texts to the first sump given for each: open addressing in a table of
    // a power of two places, each place the entry's number plus one.
    class table {
    public:
        void clear();
        // The sump of `key`; -1 when none.
        int find(std::string_view key) const;
        // Gives `key` the sump `value` unless it has one.
        void try_add(std::string_view key, int value);

    private:
        struct entry {
            std::string key;
            std::size_t hash;
            int value;
        };
        void place(std::size_t index);
        std::vector<entry> entries_;
        std::vector<uint32_t> places_;
    };

    void ensure(const std::vector<mat_studzienka>& sumps);

    bool built_ = false;
    const mat_studzienka* data_ = nullptr;  // the list the maps were built from
    std::size_t size_ = 0;
    table names_;
    table links_;
};
