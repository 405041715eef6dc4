// The reading of a drawing's text for the import of routes, crossings and
// plot boundaries: its layers, where its ENTITIES begin, the point chains
// of one layer and the joining of chains that continue one another. No
// window: what cannot be read comes back as a value.
//
// The groups come from the drawing reader's `dxf_lines`: a code line read
// as a whole number whatever its width, then its value line. Keywords are
// compared without case; a layer is compared without case for LINE and
// exactly for POLYLINE, VERTEX and LWPOLYLINE. Layer names are turned into
// Windows-1250: UTF-8 in files of AC1021 and later, "\U+XXXX" escapes in
// older ones.
//
// The text is walked, never indexed: once when the drawing is made (every
// group checked, the layers and the ENTITIES start found; a large text in
// two parts at once, on two threads) and once for each layer read, from
// the ENTITIES start (a large text's again in two parts at once); besides
// the text (a file is mapped, not copied, and the pages a walk has passed
// are given back to the system as it goes), only the layers and the chains
// of the layer are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drawing/dxf_lines.h"
#include "interchange/grown_array.h"
#include "model/columns.h"

class mapped_file;

struct dxf_import_point {
    double x = 0;
    double y = 0;
    double z = 0;
    // The arc of the segment to the next point of the chain, as a
    // polyline's vertex gives it (code 42: the tangent of a quarter of the
    // arc's angle, positive turning left); 0 straight, and at a chain's
    // last point.
    double bulge = 0;
    bool operator==(const dxf_import_point&) const = default;
};
using dxf_chain = std::vector<dxf_import_point>;

// A TEXT of the drawing: its first alignment point and its value in
// Windows-1250.
struct dxf_import_text {
    double x = 0;
    double y = 0;
    std::string text;
    bool operator==(const dxf_import_text&) const = default;
};
using dxf_point_lists = std::vector<dxf_chain>;

// The point chains of a layer, in order, held flat: the points of every
// chain as read in one array (a chain is a run of it), and, once chains are
// joined, each chain followed by the runs joined to it (each without its
// first point), the joined chains left empty. Nothing is copied to join.
class dxf_chains {
public:
    dxf_chains() = default;
    // The chains of the lists, one for each (empty ones too).
    dxf_chains(const dxf_point_lists& lists);  // NOLINT: lists stand for chains

    // The number of chains, empty ones included.
    std::size_t size() const { return end_.size(); }
    bool empty() const { return size() == 0; }
    std::size_t non_empty() const;
    std::size_t point_count(std::size_t chain) const;
    // f(point) for every point of the chain, in order.
    template <class F>
    void each_point(std::size_t chain, F&& f) const {
        if (!joined_.empty() && joined_[chain]) return;
        std::size_t skip = 0;
        for (std::size_t run = chain; run != no_run; run = next_.empty() ? no_run : next_[run], skip = 1)
            for (std::size_t p = run_begin(run) + skip; p < end_[run]; ++p) f(points_[p]);
    }
    dxf_chain chain(std::size_t i) const;
    dxf_point_lists lists() const;

    void clear();
    // Room for `points` points in `chains` chains, so that adding up to as
    // many copies nothing; room never filled is never touched.
    void reserve(std::size_t points, std::size_t chains) {
        points_.reserve(points);
        end_.reserve(chains);
    }
    // A new, empty chain at the end.
    void start_chain() { end_.push_back(points_.size()); }
    // A point added to the last chain (there must be one).
    void add_point(dxf_import_point p) {
        points_.push_back(p);
        ++end_.back();
    }
    // The arc of the segment from the last point (there must be one).
    void set_last_bulge(double bulge) { points_.back().bulge = bulge; }
    // Whether the last chain (there must be one) has no point.
    bool last_chain_empty() const { return end_.back() == run_begin(end_.size() - 1); }
    // The last point of the last chain (it must have one).
    const dxf_import_point& last_point() const { return points_.back(); }
    // The chains of `more`, read but not joined, added after these (which
    // are not joined either).
    void append(const dxf_chains& more);
    // A closed chain gets its first point again at the end: the last chain
    // does, when it has two points or more and ends elsewhere (the arc of
    // its last point then closes it).
    void close_last_chain();

private:
    friend std::size_t join_chains(dxf_chains& chains);
    static constexpr uint32_t no_run = static_cast<uint32_t>(-1);
    // Where chain i's own run begins.
    std::size_t run_begin(std::size_t i) const { return i == 0 ? 0 : end_[i - 1]; }

    grown_array<dxf_import_point> points_;
    // Chain i's own run is points_[run_begin(i), end_[i]).
    grown_array<std::size_t> end_;
    // After joins (else empty): the run that continues the run of chain i,
    // and whether chain i was joined to another.
    grown_array<uint32_t> next_;
    std::vector<bool> joined_;
};

// What could not be read: a damaged file (a code line that is no number,
// or no layer at all), a coordinate or a bulge that is no number, or one
// beyond what the project holds (plan x and y within the plan
// coordinates' range, z within the range of the column it goes into, a
// bulge within a million either way).
struct dxf_import_problem {
    enum class kind { none, damaged, bad_number, out_of_range };
    dxf_import_problem() = default;
    dxf_import_problem(kind k, int64_t at, std::string value) : what(k), line(at), text(std::move(value)) {}
    kind what = kind::none;
    int64_t line = -1;   // the line of the file; -1 when the file as a whole is at fault
    std::string text;    // the line's text, for a bad number or one out of range
    std::string entity;  // out of range: the entity's keyword as written ("LINE", "VERTEX", "LWPOLYLINE")
    char axis = 0;       // out of range: 'X', 'Y' or 'Z', or 'B' for a bulge
    double low = 0;      // out of range: what the project holds there
    double high = 0;
    explicit operator bool() const { return what != kind::none; }
    bool operator==(const dxf_import_problem&) const = default;
};

class dxf_import_drawing {
public:
    // A text of this size or more is walked in two parts at once, where
    // the process may run on more than one processor.
    static constexpr std::size_t walk_in_two_from = std::size_t{32} << 20;

    // Reads the groups, the layers and the ENTITIES start of the bytes;
    // problem() says whether the file could be read. A text of
    // `in_two_from` bytes or more is walked in two parts at once.
    explicit dxf_import_drawing(std::string bytes, std::size_t in_two_from = walk_in_two_from);
    // The same for a file, mapped for as long as the drawing lives. Raises
    // EInOutError when the file cannot be read.
    static std::unique_ptr<dxf_import_drawing> from_file(std::string_view path);
    ~dxf_import_drawing();
    dxf_import_drawing(const dxf_import_drawing&) = delete;
    dxf_import_drawing& operator=(const dxf_import_drawing&) = delete;

    const dxf_import_problem& problem() const { return problem_; }
    // The layer names of the LAYER table, in file order, in Windows-1250.
    const std::vector<std::string>& layers() const { return layers_; }
    bool utf8() const { return utf8_; }
    // Whether the text was walked in two parts at once, the second's
    // findings taken.
    bool walked_in_two() const { return walked_in_two_; }
    // Whether a layer's reading begins a second part at once.
    bool layers_read_in_two() const { return second_part_.pos != nullptr; }

    // The chains of the layer, every coordinate rounded to `precision`
    // decimals (-1: none), the arcs of polyline segments (bulges) as they
    // stand. A value that is no number, a plan coordinate outside the
    // plan's range, (with `z_column`) a z outside that column's range, or a
    // bulge out of range stops the reading: the answer is that problem and
    // `chains` is left empty. Without `z_column` z is read as it stands.
    // `arcs` gets the number of ARC entities on the layer, which are no
    // part of a chain, `inserts` the number of its block references
    // (INSERT), whose blocks are not read, and `texts` its TEXT entities in
    // file order (their coordinates as they stand).
    dxf_import_problem chains(std::string_view layer, int precision, dxf_chains& chains,
                              const column_kind* z_column = nullptr, std::size_t* arcs = nullptr,
                              std::size_t* inserts = nullptr, std::vector<dxf_import_text>* texts = nullptr) const;

    // A layer value as the user knows it; `buffer` holds it when it had to
    // be converted.
    std::string_view layer_text(std::string_view raw, std::string& buffer) const;

private:
    struct file_tag {};
    dxf_import_drawing(file_tag, std::string_view path);
    void read();

    std::string copy_;
    std::unique_ptr<mapped_file> file_;
    std::string_view bytes_;
    dxf_lines::place entities_start_;
    // Where a layer's reading may begin a second part at once, on another
    // thread (a LINE or LWPOLYLINE near the middle; none in a text walked
    // in one part).
    dxf_lines::place second_part_;
    std::vector<std::string> layers_;
    bool utf8_ = false;
    std::size_t in_two_from_ = walk_in_two_from;
    bool walked_in_two_ = false;
    dxf_import_problem problem_;
};

// Joins the chains from the last to the first: a chain whose first point
// has the x and y of the last point of another, non-empty chain (the first
// in index order) is appended to it without that first point (whose arc
// the other's last point takes) and left empty. Chains are never reversed
// nor joined to themselves, and none is joined at a point where the routes
// branch: where two or more chains begin, or two or more end (as read,
// before any join). Returns the number of joins. No coordinate may be NaN. The end points are numbered
// once through a hash table, and each point's chains are kept in a heap of
// their own, so that the joining takes O(n log n) for n chains; the joins
// only link runs of the points, which stay where they were read.
std::size_t join_chains(dxf_chains& chains);

// The message for a problem of the file `file_name`.
std::string dxf_import_message(const dxf_import_problem& problem, std::string_view file_name);
