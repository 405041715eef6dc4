// What a sheet has drawn so far, kept for the texts still to be placed:
// the rectangles of its texts, its lines and the discs of its symbols,
// each of a kind, in a grid of square cells so that a question looks only
// at what stands near. A text placed where it would cover another text, or
// a line it must keep clear of, is moved to its next place.
//
// A large scheme keeps millions of shapes, so they are held tight: their
// plane coordinates alone in one pool, a line in the cells it crosses (not
// every cell of its box), the cells' lists chained through one array and
// found through one open table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "drawing/geometry.h"

// The kinds of what stands on a sheet; a text names those it keeps clear
// of as a mask of them.
enum clearance_kind : unsigned {
    clear_of_texts = 1,    // a text's rectangle
    clear_of_pipes = 2,    // a pipe's line
    clear_of_strokes = 4,  // a mark, a tick, a leader, an outline
    clear_of_symbols = 8,  // the disc of a node's symbol
};

// An array that grows by blocks of its own: what it holds is never moved,
// so that growing it never needs twice its memory at once. A run appended
// at once stands in one block.
template <class T>
class block_array {
public:
    // Appends `n` items (at most a block); returns the index of the first.
    std::size_t append(const T* items, std::size_t n) {
        if (blocks_.empty() || used_ + n > block) {
            blocks_.push_back(std::make_unique<T[]>(block));
            used_ = 0;
        }
        T* at = blocks_.back().get() + used_;
        for (std::size_t i = 0; i < n; ++i) at[i] = items[i];
        const std::size_t index = (blocks_.size() - 1) * block + used_;
        used_ += n;
        ++count_;
        return index;
    }
    std::size_t push_back(const T& item) { return append(&item, 1); }
    T& operator[](std::size_t i) { return blocks_[i / block][i % block]; }
    const T& operator[](std::size_t i) const { return blocks_[i / block][i % block]; }
    // How many appends.
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

private:
    static constexpr std::size_t block = 16384;
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t used_ = 0;  // of the last block
    std::size_t count_ = 0;
};

class clearance_map {
public:
    // `cell` is the side of the grid's cells (drawing units): about the
    // length of a short text. `kept`: the kinds the map keeps, a mask of
    // them; a shape of another kind is let go as it comes (no question
    // will ask for it).
    clearance_map() = default;
    explicit clearance_map(double cell, unsigned kept = ~0u);

    // A text's rectangle (four corners in turn), a line, a disc.
    void add_rectangle(const std::array<point3, 4>& corners, unsigned kind);
    void add_line(const point3& a, const point3& b, unsigned kind);
    void add_disc(const point3& centre, double radius, unsigned kind);

    // How many of the kinds in `mask` (kinds the map keeps) the rectangle
    // (four corners in turn, a convex quadrilateral) touches or covers.
    int hits(const std::array<point3, 4>& corners, unsigned mask) const;

    bool empty() const { return shapes_.empty(); }
    // How many times the shapes are listed in the grid's cells (a shape
    // over too many cells counts once, in the list every question reads).
    std::size_t listed() const { return links_.size() + everywhere_.size(); }

private:
    struct shape {
        uint32_t at = 0;    // its first coordinate in the pool
        uint8_t count = 0;  // 4 a rectangle, 2 a line, 1 a disc (x, y, radius)
        uint8_t kind = 0;
        uint32_t seen = 0;  // the question in which it was last looked at
    };
    struct link {
        uint32_t shape;
        uint32_t next;  // the next of the cell's list, or `none`
    };
    static constexpr uint32_t none = UINT32_MAX;

    // The cells of a box, visited in turn; a box over too many is not
    // listed (false).
    template <class Visit>
    bool cells(double xmin, double ymin, double xmax, double ymax, Visit&& visit) const;
    // The cells a line crosses (and those within a hair of it); false as
    // `cells`.
    template <class Visit>
    bool cells_crossed(const point3& a, const point3& b, Visit&& visit) const;
    void add(const point3* p, int count, double radius, unsigned kind);
    void list(int64_t key, uint32_t index);
    uint32_t head(int64_t key) const;
    bool touches(const shape& s, const std::array<point3, 4>& corners) const;

    double cell_ = 1000;
    unsigned kept_ = ~0u;
    // Appended one at a time, so that a shape's index is its place; a
    // question marks those it has looked at.
    mutable block_array<shape> shapes_;
    block_array<double> pool_;
    // An open table of the cells, a power of two long: a cell's key and
    // the first link of its list (`none`: the slot is free).
    std::vector<int64_t> keys_;
    std::vector<uint32_t> heads_;
    std::size_t used_ = 0;
    block_array<link> links_;
    std::vector<uint32_t> everywhere_;  // the shapes over too many cells
    mutable uint32_t question_ = 0;
};

// A rectangle grown by `margin` on every side (its corners in turn).
std::array<point3, 4> grown(const std::array<point3, 4>& corners, double margin);
// Whether two convex polygons of two to four corners in turn touch.
bool polygons_touch(const point3* a, int na, const point3* b, int nb);
