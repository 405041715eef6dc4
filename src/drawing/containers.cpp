#include "drawing/containers.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <typeinfo>

#include "drawing/dxf_reader.h"
#include "drawing/view_projection.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/processors.h"
#include "platform/strings.h"

// ---------------------------------------------------------------------------
// Entity_List

namespace {

// Blocks are read after they are filed: their bounds are never known.
entity_bounds bounds_of(const DXF_Entity& e) {
    return typeid(e) == typeid(Block_) ? entity_bounds::unknown() : e.drawn_bounds();
}

// The lists whose entities' boxes take a few of the entity's own values
// (no vertices, blocks or attributes): told again as they are drawn.
bool boxes_told(std::string_view list_name) {
    return list_name == "Line_" || list_name == "Text_" || list_name == "Circle_" || list_name == "Arc_" ||
           list_name == "Point_";
}

}  // namespace

// The spatial index of a list: uniform grids over the finite boxes, each
// cell holding the entities whose box reaches into it, in list order. The
// finest grid has about one cell per entity; each next one has cells twice
// as wide and high, up to one cell over all, and a box goes to the finest
// grid in which it reaches into few cells (a text's box, grown by what its
// font may reach, is many small entities wide). The boxes that are not
// finite and the entities that must apply their own state stand apart.
// Beside it, for each entity, what the drawing reads of it (hot_entry),
// with the last entity before it that sets the pen style (or width) or
// must be replayed: what the canvas holds after any entity, found at once.
struct Entity_List::grid {
    struct level {
        double per_x = 0, per_y = 0;  // cells per drawing unit
        int nx = 1, ny = 1;
        std::vector<uint32_t> cell_start;  // nx x ny + 1
        unset_vector<uint32_t> ids;
    };
    double x0 = 0, y0 = 0;
    std::vector<level> levels;     // the finest first, the last of one cell
    std::vector<uint32_t> always;  // boxes not finite, and the replayed entities
    // What a drawing through the index reads of entity i, in one place:
    // the entity, what it reads beyond itself, its texts, whether it is
    // replayed, and the last setters of the pen's style and width before it
    // (entity i - 1 or earlier, -1 none) with what they set. One more entry
    // after the last entity holds the setters at the end.
    struct hot_entry {
        const DXF_Entity* entity;
        const void* far;
        uint32_t text_begin;
        uint32_t text_end;
        int32_t style_setter;
        int32_t width_setter;
        int32_t width;
        int8_t style;
        bool replay;
    };
    unset_vector<hot_entry> hot;
    // For each run of `texts_in_run` texts (in the order of texts_): whether
    // they are all of one height and each sets the alignment, so that the
    // last of them that the view draws, if any, is the run's last.
    static constexpr std::size_t texts_in_run = 64;
    std::vector<uint8_t> even_run;
    // Scratch of one drawing.

    // The finest grid over the extent of the finite boxes: about one cell
    // per box (one cell when there is none).
    static level finest_over(const box_extent& extent) {
        level finest;
        const double w = extent.box.xmax - extent.box.xmin, h = extent.box.ymax - extent.box.ymin;
        if (extent.count == 0 || !std::isfinite(w) || !std::isfinite(h)) return finest;
        const double cells = static_cast<double>(extent.count);
        const double aspect = w > 0 && h > 0 ? w / h : 1;
        finest.nx = std::clamp(static_cast<int>(std::ceil(std::sqrt(cells * aspect))), 1, 2048);
        finest.ny = std::clamp(static_cast<int>(std::ceil(cells / finest.nx)), 1, 2048);
        if (!(w > 0)) finest.nx = 1;
        if (!(h > 0)) finest.ny = 1;
        finest.per_x = w > 0 ? finest.nx / w : 0;
        finest.per_y = h > 0 ? finest.ny / h : 0;
        return finest;
    }
    // The cell of a coordinate, held within the grid.
    static int within(double cell, int count) {
        if (!(cell >= 0)) return 0;
        return cell >= count - 1 ? count - 1 : static_cast<int>(cell);
    }
    int column(const level& l, double x) const { return within(std::floor((x - x0) * l.per_x), l.nx); }
    int row(const level& l, double y) const { return within(std::floor((y - y0) * l.per_y), l.ny); }
    int cells_of(const level& l, const world_box& b) const {
        return (column(l, b.xmax) - column(l, b.xmin) + 1) * (row(l, b.ymax) - row(l, b.ymin) + 1);
    }
};

namespace {

// The size a text sets on a font: its points, the height of its capitals
// and its width factor.
void take_font_size(TFont& to, const TFont& from) {
    if (to.Size() != from.Size()) to.SetSize(from.Size());
    to.SetCapHeight(from.CapHeight());
    to.SetWidthFactor(from.WidthFactor());
}

bool finite_box(const world_box& b) {
    return std::isfinite(b.xmin) && std::isfinite(b.ymin) && std::isfinite(b.xmax) && std::isfinite(b.ymax) &&
           b.xmin <= b.xmax && b.ymin <= b.ymax;
}

bool empty_box(const world_box& b) {
    return b.xmin == world_box_empty.xmin && b.ymin == world_box_empty.ymin && b.xmax == world_box_empty.xmax &&
           b.ymax == world_box_empty.ymax;
}

// A box over more cells than this stands apart from the cells.
constexpr int most_cells_of_one_box = 16;
// Below this many entities a list is walked whole.
constexpr std::size_t least_indexed = 64;
// A rectangle over more than this share of the grid walks the list whole.
constexpr double largest_share = 0.5;

bool index_on = true;

// What is made of a long list is made in runs at once, one for each
// processor the process may run on (at most eight), each of at least this
// many entities. Each run makes what its own range gives, so the result
// does not depend on the threads' timing.
constexpr std::size_t usual_least_in_run = std::size_t{1} << 15;
std::size_t cores() { return std::min<std::size_t>(usable_processors(), 8); }
std::size_t least_in_run = usual_least_in_run;
std::size_t most_runs = cores();

// Extents that any value grows.
constexpr double unbounded = std::numeric_limits<double>::infinity();
constexpr point3 no_max{-unbounded, -unbounded, -unbounded};
constexpr point3 no_min{unbounded, unbounded, unbounded};

std::size_t run_count(std::size_t count) { return std::clamp<std::size_t>(count / least_in_run, 1, most_runs); }

// Run r of `runs` equal runs over [begin, end).
std::pair<std::size_t, std::size_t> run_range(std::size_t begin, std::size_t end, std::size_t runs, std::size_t r) {
    const std::size_t n = end - begin;
    return {begin + n * r / runs, begin + n * (r + 1) / runs};
}

// Runs f(r) for each run r, the calling thread taking the first; an
// exception of a run is raised again once all have ended.
template <class F>
void each_run(std::size_t runs, F&& f) {
    if (runs <= 1) {
        f(std::size_t{0});
        return;
    }
    std::vector<std::exception_ptr> errors(runs);
    std::vector<std::thread> threads;
    threads.reserve(runs - 1);
    auto run = [&f, &errors](std::size_t r) {
        try {
            f(r);
        } catch (...) {
            errors[r] = std::current_exception();
        }
    };
    for (std::size_t r = 1; r < runs; ++r) threads.emplace_back(run, r);
    run(0);
    for (std::thread& t : threads) t.join();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

// Parts of one picture are drawn at once on several threads: the first to
// need what is made of the entities (their boxes and traces, the index)
// makes it.
std::mutex& building() {
    static std::mutex m;
    return m;
}

}  // namespace

Entity_List::Entity_List(std::string name_, DXF_Layer* owner_)
    : name(std::move(name_)),
      owner(owner_),
      told_boxes_(boxes_told(name)),
      boxes_held_(!told_boxes_),
      pixel_rule_(name == "Insert_" || name == "Polyline_" || name == "Polygon_mesh_" || name == "Polyface_mesh_"),
      parts_rule_(name == "Insert_"),
      blocks_rule_(name == "Block_") {
    if (parts_rule_) part_begin_.push_back(0);
}

void Entity_List::add_parts(const DXF_Entity& e, std::vector<entity_bounds>& scratch) const {
    scratch.clear();
    e.drawn_parts(scratch);
    if (scratch.size() > 1)
        for (const entity_bounds& p : scratch) parts_.push_back(p.box());
    part_begin_.push_back(static_cast<uint32_t>(parts_.size()));
}

world_box Entity_List::box_of(std::size_t i) const {
    return boxes_held_.load(std::memory_order_acquire) ? boxes_[i] : bounds_of(*entities_[i]).box();
}

void Entity_List::hold_boxes() const {
    if (boxes_held_.load(std::memory_order_acquire)) return;
    const std::lock_guard<std::mutex> lock(building());
    hold_boxes_locked();
}

void Entity_List::hold_boxes_locked() const {
    if (boxes_held_.load(std::memory_order_relaxed)) return;
    const std::size_t n = derived_count_;
    boxes_.resize(n);
    const std::size_t runs = run_count(n);
    each_run(runs, [&](std::size_t r) {
        const auto [first, last] = run_range(0, n, runs, r);
        for (std::size_t i = first; i < last; ++i) boxes_[i] = bounds_of(*entities_[i]).box();
    });
    boxes_held_.store(true, std::memory_order_release);
}

bool Entity_List::outside(std::size_t i, const world_box& visible) const {
    if (world_box_outside(box_of(i), visible)) return true;
    if (!parts_rule_) return false;
    const uint32_t first = part_begin_[i], end = part_begin_[i + 1];
    if (first == end) return false;
    for (uint32_t k = first; k < end; ++k)
        if (!world_box_outside(parts_[k], visible)) return false;
    return true;
}

Entity_List::~Entity_List() {
    // The entities lie scattered in memory: each is fetched a few entities
    // ahead, so that letting it go does not wait for it. In order, as the
    // vector would let them go.
    constexpr std::size_t ahead = 8;
    const std::size_t n = entities_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + ahead < n) {
            const char* next = reinterpret_cast<const char*>(entities_[i + ahead].get());
            __builtin_prefetch(next, 1);
            __builtin_prefetch(next + 64, 1);
        }
        entities_[i].reset();
    }
}

void Entity_List::use_index(bool on) { index_on = on; }

void Entity_List::run_sizes(std::size_t least, std::size_t most) {
    least_in_run = least > 0 ? least : usual_least_in_run;
    most_runs = most > 0 ? most : cores();
}

Entity_List::effect Entity_List::traced(std::size_t i, draw_trace& t, unset_vector<text_step>& texts) const {
    t.reset();
    entities_[i]->trace_draw_state(t);
    effect e{-1, t.replay, -1};
    if (!t.replay) {
        e.style = static_cast<int8_t>(t.style);
        e.width = t.width;
        for (const draw_trace::text_step& step : t.texts)
            texts.push_back({step.height, step.width_factor, step.justification, static_cast<uint32_t>(i)});
    }
    return e;
}

void Entity_List::trace(std::size_t i, draw_trace& t) const {
    effects_.push_back(traced(i, t, texts_));
    text_begin_.push_back(static_cast<uint32_t>(texts_.size()));
}

void Entity_List::drop_last_trace() {
    effects_.pop_back();
    text_begin_.pop_back();
    texts_.resize(text_begin_.back());
}

void Entity_List::retrace_all() const {
    effects_.clear();
    texts_.clear();
    text_begin_.assign(1, 0);
    traced_count_ = 0;
    traces_stale_ = false;
    trace_rest();
}

void Entity_List::trace_rest() const {
    // Inserts resolve their blocks on first asking: a list of them (or of
    // blocks) is traced on this thread alone.
    const std::size_t from = traced_count_, n = derived_count_;
    const std::size_t runs = parts_rule_ || blocks_rule_ ? 1 : run_count(n - from);
    effects_.resize(n);
    // Each run's texts apart, and text_begin_ counting within the run first.
    text_begin_.resize(n + 1);
    std::vector<unset_vector<text_step>> run_texts(runs);
    each_run(runs, [&](std::size_t r) {
        const auto [first, last] = run_range(from, n, runs, r);
        unset_vector<text_step>& texts = run_texts[r];
        draw_trace t;
        for (std::size_t i = first; i < last; ++i) {
            effects_[i] = traced(i, t, texts);
            text_begin_[i + 1] = static_cast<uint32_t>(texts.size());
        }
    });
    // The runs' texts one after another.
    std::vector<std::size_t> run_base(runs);
    std::size_t total = texts_.size();
    for (std::size_t r = 0; r < runs; ++r) {
        run_base[r] = total;
        total += run_texts[r].size();
    }
    texts_.resize(total);
    each_run(runs, [&](std::size_t r) {
        std::copy(run_texts[r].begin(), run_texts[r].end(), texts_.begin() + static_cast<std::ptrdiff_t>(run_base[r]));
        const auto [first, last] = run_range(from, n, runs, r);
        for (std::size_t i = first; i < last; ++i) text_begin_[i + 1] += static_cast<uint32_t>(run_base[r]);
    });
    traced_count_ = n;
}

void Entity_List::derive_all() const {
    const std::lock_guard<std::mutex> lock(building());
    derive_locked();
}

void Entity_List::prepare_boxes(point3& max, point3& min) const {
    const std::lock_guard<std::mutex> lock(building());
    derive_locked(&max, &min);
}

void Entity_List::derive_locked(point3* max, point3* min) const {
    const std::size_t runs = derive_begin(max, min);
    if (runs == 0) return;
    const std::size_t from = derived_count_, n = entities_.size();
    std::vector<box_extent> run_extents(runs);
    // Each run's extents grow from nothing: a run's greatest value is the
    // first of its entities to reach it, so growing the caller's extents by
    // the runs in order gives what one walk over the entities gives.
    std::vector<point3> run_max(max ? runs : 0, no_max), run_min(max ? runs : 0, no_min);
    each_run(runs, [&](std::size_t r) {
        const auto [first, last] = run_range(from, n, runs, r);
        derive_run(first, last, run_extents[r], max ? &run_max[r] : nullptr, max ? &run_min[r] : nullptr);
    });
    for (std::size_t r = 0; r < run_max.size(); ++r) {
        extents_grow_max(*max, run_max[r]);
        extents_grow_min(*min, run_min[r]);
    }
    derive_end(run_extents);
}

std::size_t Entity_List::derive_begin(point3* max, point3* min) const {
    const std::size_t from = derived_count_, n = entities_.size();
    // The extents of the entities boxed before, as update_extents walks them.
    if (max)
        for (std::size_t i = 0; i < (derived_.load(std::memory_order_relaxed) ? n : from); ++i)
            entities_[i]->update_extents(*max, *min);
    if (derived_.load(std::memory_order_relaxed)) return 0;
    // One pass over the entities added since the last: each one's box,
    // reach, pieces and far data, and the extent of the finite boxes.
    // Inserts share their blocks, whose bounds are made on first asking: a
    // list of them (or of blocks) is made on one thread alone.
    if (boxes_held_.load(std::memory_order_relaxed)) boxes_.resize(n);
    if (pixel_rule_) reach_.resize(n);
    if (!far_data_.empty()) far_data_.resize(n);
    return parts_rule_ || blocks_rule_ ? 1 : run_count(n - from);
}

void Entity_List::derive_run(std::size_t first, std::size_t last, box_extent& extent, point3* max, point3* min) const {
    const bool held = boxes_held_.load(std::memory_order_relaxed);
    for (std::size_t i = first; i < last; ++i) {
        const DXF_Entity& e = *entities_[i];
        const entity_bounds bounds = bounds_of(e);
        const world_box b = bounds.box();
        if (held) boxes_[i] = b;
        if (finite_box(b)) extent.add(b, 1);
        if (pixel_rule_) reach_[i] = {bounds.margin, bounds.text_height};
        const void* far = e.far_data();
        if (!far_data_.empty()) far_data_[i] = far;
        else if (far) extent.far = true;
        if (max) e.update_extents(*max, *min);
    }
    // A list with pieces is made in one run, after which its pieces follow.
    if (parts_rule_) {
        std::vector<entity_bounds> scratch;
        for (std::size_t i = first; i < last; ++i) add_parts(*entities_[i], scratch);
    }
}

void Entity_List::derive_end(const std::vector<box_extent>& run_extents) const {
    const std::size_t from = derived_count_;
    // A box changed since: the extent of all made again.
    if (!extent_valid_) {
        extent_ = {};
        for (std::size_t i = 0; i < from; ++i) {
            const world_box b = box_of(i);
            if (finite_box(b)) extent_.add(b, 1);
        }
        extent_valid_ = true;
    }
    bool far = false;
    for (const box_extent& e : run_extents) {
        extent_.add(e.box, e.count);
        far = far || e.far;
    }
    derived_count_ = entities_.size();
    if (far && far_data_.empty()) keep_far_data();
    derived_.store(true, std::memory_order_release);
}

void Entity_List::keep_far_data() const {
    far_data_.resize(derived_count_);
    for (std::size_t i = 0; i < derived_count_; ++i) far_data_[i] = entities_[i]->far_data();
}

void Entity_List::prepare_boxes(const std::vector<const Entity_List*>& lists, point3& max, point3& min) {
    const std::lock_guard<std::mutex> lock(building());
    // Each list's extents grow from nothing and the caller's by them, the
    // lists in order: the same as growing the caller's by each list in turn.
    const std::size_t count = lists.size();
    std::vector<point3> list_max(count, no_max), list_min(count, no_min);
    // The pieces of work: a run of a list, or every list of inserts or
    // blocks one after another (they share the blocks' bounds, made on
    // first asking), taken by the threads in this order.
    struct piece {
        std::size_t list;
        std::size_t first, last;
        box_extent extent;
        point3 max{no_max}, min{no_min};
    };
    std::vector<piece> pieces;
    std::vector<std::size_t> shared;  // the pieces made one after another
    std::vector<std::size_t> first_piece(count + 1);
    for (std::size_t k = 0; k < count; ++k) {
        first_piece[k] = pieces.size();
        const Entity_List& l = *lists[k];
        const std::size_t from = l.derived_count_, n = l.entities_.size();
        const std::size_t runs = l.derive_begin(&list_max[k], &list_min[k]);
        for (std::size_t r = 0; r < runs; ++r) {
            const auto [first, last] = run_range(from, n, runs, r);
            if (l.parts_rule_ || l.blocks_rule_) shared.push_back(pieces.size());
            pieces.push_back({k, first, last, {}, no_max, no_min});
        }
    }
    first_piece[count] = pieces.size();
    auto make = [&](piece& p) { lists[p.list]->derive_run(p.first, p.last, p.extent, &p.max, &p.min); };
    // The shared pieces go first, as one, then the others by size.
    std::vector<std::size_t> order;
    if (!shared.empty()) order.push_back(shared.front());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Entity_List& l = *lists[pieces[i].list];
        if (!l.parts_rule_ && !l.blocks_rule_) order.push_back(i);
    }
    std::stable_sort(order.begin() + (shared.empty() ? 0 : 1), order.end(), [&pieces](std::size_t a, std::size_t b) {
        return pieces[a].last - pieces[a].first > pieces[b].last - pieces[b].first;
    });
    std::atomic<std::size_t> next{0};
    const std::size_t threads = std::clamp<std::size_t>(order.size(), 1, most_runs);
    each_run(threads, [&](std::size_t) {
        for (std::size_t i = next++; i < order.size(); i = next++) {
            if (!shared.empty() && order[i] == shared.front())
                for (const std::size_t s : shared) make(pieces[s]);
            else make(pieces[order[i]]);
        }
    });
    for (std::size_t k = 0; k < count; ++k) {
        std::vector<box_extent> run_extents;
        for (std::size_t i = first_piece[k]; i < first_piece[k + 1]; ++i) {
            extents_grow_max(list_max[k], pieces[i].max);
            extents_grow_min(list_min[k], pieces[i].min);
            run_extents.push_back(pieces[i].extent);
        }
        if (first_piece[k] < first_piece[k + 1]) lists[k]->derive_end(run_extents);
        extents_grow_max(max, list_max[k]);
        extents_grow_min(min, list_min[k]);
    }
}

void Entity_List::add(std::unique_ptr<DXF_Entity> entity) {
    // A list of blocks keeps their names as they come; any other list
    // looks for blocks only when asked.
    if (!blocks_rule_) blocks_valid_ = false;
    else if (blocks_valid_)
        if (const auto* b = dynamic_cast<const Block_*>(entity.get())) blocks_.try_emplace(b->name, b);
    entities_.push_back(std::move(entity));
    derived_.store(false, std::memory_order_relaxed);
    index_.reset();
}

void Entity_List::refresh_box(int i) {
    const auto at = static_cast<std::size_t>(i);
    // An entity the derived data does not cover yet is taken as it is then.
    if (at >= derived_count_) return;
    const entity_bounds bounds = bounds_of(entity(i));
    if (boxes_held_.load(std::memory_order_relaxed)) boxes_[at] = bounds.box();
    if (pixel_rule_) reach_[at] = {bounds.margin, bounds.text_height};
    std::vector<entity_bounds> scratch;
    if (parts_rule_ && at + 1 == derived_count_) {
        part_begin_.pop_back();
        parts_.resize(part_begin_.back());
        add_parts(entity(i), scratch);
    } else if (parts_rule_) {
        // The pieces of the entities after it move up or down: all made again.
        parts_.clear();
        part_begin_.assign(1, 0);
        for (std::size_t k = 0; k < derived_count_; ++k) add_parts(*entities_[k], scratch);
    }
    if (!far_data_.empty()) far_data_[at] = entity(i).far_data();
    else if (entity(i).far_data()) keep_far_data();
    extent_valid_ = false;
    derived_.store(false, std::memory_order_relaxed);
    if (at + 1 == traced_count_) {
        drop_last_trace();
        draw_trace t;
        trace(at, t);
    } else if (at < traced_count_) {
        traces_stale_ = true;
    }
    index_.reset();
}

std::unique_ptr<DXF_Entity> Entity_List::take_last() {
    std::unique_ptr<DXF_Entity> e = std::move(entities_.back());
    entities_.pop_back();
    if (derived_count_ > entities_.size()) {
        derived_count_ = entities_.size();
        if (boxes_held_.load(std::memory_order_relaxed)) boxes_.pop_back();
        if (pixel_rule_) reach_.pop_back();
        if (parts_rule_) {
            part_begin_.pop_back();
            parts_.resize(part_begin_.back());
        }
        if (!far_data_.empty()) far_data_.pop_back();
        extent_valid_ = false;
    }
    if (traced_count_ > entities_.size()) {
        traced_count_ = entities_.size();
        drop_last_trace();
    }
    // The extent of the boxes left is made again by the next derivation.
    derived_.store(derived_count_ == entities_.size() && extent_valid_, std::memory_order_relaxed);
    index_.reset();
    if (dynamic_cast<const Block_*>(e.get())) {
        blocks_.clear();
        blocks_valid_ = false;
    }
    return e;
}

entity_vector Entity_List::take_all() {
    entity_vector taken = std::move(entities_);
    entities_.clear();
    if (derived_count_ > 0) extent_valid_ = false;
    derived_count_ = 0;
    boxes_.clear();
    boxes_held_.store(!told_boxes_, std::memory_order_relaxed);
    reach_.clear();
    if (parts_rule_) part_begin_.assign(1, 0);
    parts_.clear();
    far_data_.clear();
    traced_count_ = 0;
    effects_.clear();
    texts_.clear();
    text_begin_.assign(1, 0);
    traces_stale_ = false;
    derived_.store(extent_valid_, std::memory_order_relaxed);
    index_.reset();
    blocks_.clear();
    blocks_valid_ = true;
    return taken;
}

void Entity_List::add_all(entity_vector entities) {
    if (entities.empty()) return;
    if (!blocks_rule_) blocks_valid_ = false;
    else if (blocks_valid_)
        for (const auto& e : entities) {
            const DXF_Entity& entity = *e;
            if (typeid(entity) == typeid(Block_)) {
                const auto& b = static_cast<const Block_&>(entity);
                blocks_.try_emplace(b.name, &b);
            }
        }
    if (entities_.empty()) {
        entities_ = std::move(entities);
    } else {
        entities_.reserve(entities_.size() + entities.size());
        std::move(entities.begin(), entities.end(), std::back_inserter(entities_));
    }
    derived_.store(false, std::memory_order_relaxed);
    index_.reset();
}

void Entity_List::prepare_index() const {
    const std::lock_guard<std::mutex> lock(building());
    if (index_) return;
    derive_locked();
    hold_boxes_locked();
    if (traces_stale_) retrace_all();
    else trace_rest();
    auto g = std::make_unique<grid>();
    const std::size_t n = entities_.size();

    const std::size_t runs = run_count(n);

    // The entries the drawing reads, with the pen's last setters: each run
    // first finds its own last setters, from which the setters before each
    // run follow.
    g->hot.resize(n + 1);
    std::vector<int32_t> style_before(runs, -1), width_before(runs, -1);
    each_run(runs, [&](std::size_t r) {
        const auto [first, last] = run_range(0, n, runs, r);
        int32_t style = -1, width = -1;
        for (std::size_t i = first; i < last; ++i) {
            const effect& e = effects_[i];
            if (e.replay || e.style >= 0) style = static_cast<int32_t>(i);
            if (e.replay || e.width >= 0) width = static_cast<int32_t>(i);
        }
        style_before[r] = style;
        width_before[r] = width;
    });
    for (int32_t r = 0, style = -1, width = -1; r < static_cast<int32_t>(runs); ++r) {
        const int32_t own_style = style_before[static_cast<std::size_t>(r)];
        const int32_t own_width = width_before[static_cast<std::size_t>(r)];
        style_before[static_cast<std::size_t>(r)] = style;
        width_before[static_cast<std::size_t>(r)] = width;
        if (own_style >= 0) style = own_style;
        if (own_width >= 0) width = own_width;
    }
    each_run(runs, [&](std::size_t r) {
        const auto [first, last] = run_range(0, n, runs, r);
        int32_t style = style_before[r], width = width_before[r];
        for (std::size_t i = first; i <= last; ++i) {
            if (i == last && last != n) break;  // the next run's
            grid::hot_entry& h = g->hot[i];
            h.style_setter = style;
            h.width_setter = width;
            h.style = style >= 0 ? effects_[static_cast<std::size_t>(style)].style : int8_t{-1};
            h.width = width >= 0 ? effects_[static_cast<std::size_t>(width)].width : -1;
            h.entity = i < n ? entities_[i].get() : nullptr;
            h.far = i < n ? far_of(i) : nullptr;
            h.text_begin = text_begin_[i];
            h.text_end = i < n ? text_begin_[i + 1] : text_begin_[i];
            h.replay = i < n && effects_[i].replay;
            if (i == n) break;
            const effect& e = effects_[i];
            if (e.replay || e.style >= 0) style = static_cast<int32_t>(i);
            if (e.replay || e.width >= 0) width = static_cast<int32_t>(i);
        }
    });

    // The runs of texts of one height.
    const std::size_t text_runs = (texts_.size() + grid::texts_in_run - 1) / grid::texts_in_run;
    g->even_run.resize(text_runs);
    each_run(run_count(texts_.size()), [&](std::size_t r) {
        const auto [first, last] = run_range(0, text_runs, run_count(texts_.size()), r);
        for (std::size_t run = first; run < last; ++run) {
            const std::size_t begin = run * grid::texts_in_run;
            const std::size_t end = std::min(texts_.size(), begin + grid::texts_in_run);
            uint8_t even = 1;
            for (std::size_t t = begin; t < end; ++t)
                if (texts_[t].height != texts_[begin].height || text_alignment_of(texts_[t].justification) == 0)
                    even = 0;
            g->even_run[run] = even;
        }
    });

    // The grids over the finite boxes, the finest of about one cell per entity.
    const std::size_t gridded = extent_.count;
    grid::level finest = grid::finest_over(extent_);
    if (gridded > 0 && std::isfinite(extent_.box.xmax - extent_.box.xmin) &&
        std::isfinite(extent_.box.ymax - extent_.box.ymin))
        g->x0 = extent_.box.xmin, g->y0 = extent_.box.ymin;
    g->levels.push_back(std::move(finest));
    while (g->levels.back().nx > 1 || g->levels.back().ny > 1) {
        const grid::level& below = g->levels.back();
        grid::level coarser;
        coarser.nx = (below.nx + 1) / 2;
        coarser.ny = (below.ny + 1) / 2;
        coarser.per_x = below.per_x / 2;
        coarser.per_y = below.per_y / 2;
        g->levels.push_back(std::move(coarser));
    }
    // Where each entity goes: the grid's number, or nowhere, or always;
    // each run counts how many go to each grid and lists those always drawn.
    constexpr uint8_t nowhere = 0xFF, always = 0xFE;
    const std::size_t level_count = g->levels.size();
    unset_vector<uint8_t> place(n);
    std::vector<std::vector<std::size_t>> run_placed(runs, std::vector<std::size_t>(level_count, 0));
    std::vector<std::vector<uint32_t>> run_always(runs);
    each_run(runs, [&](std::size_t r) {
        const auto [first, last] = run_range(0, n, runs, r);
        for (std::size_t i = first; i < last; ++i) {
            const world_box& b = boxes_[i];
            uint8_t at = nowhere;
            if (effects_[i].replay) at = always;
            else if (finite_box(b) && gridded > 0) {
                uint8_t k = 0;
                while (k + 1u < level_count && g->cells_of(g->levels[k], b) > most_cells_of_one_box) ++k;
                at = k;
                ++run_placed[r][k];
            } else if (!empty_box(b)) at = always;
            if (at == always) run_always[r].push_back(static_cast<uint32_t>(i));
            place[i] = at;
        }
    });
    for (const std::vector<uint32_t>& some : run_always) g->always.insert(g->always.end(), some.begin(), some.end());
    for (std::size_t k = 0; k < level_count; ++k) {
        grid::level& l = g->levels[k];
        const auto cell_count = static_cast<std::size_t>(l.nx) * static_cast<std::size_t>(l.ny);
        l.cell_start.assign(cell_count + 1, 0);
        std::size_t placed = 0;
        for (const std::vector<std::size_t>& counts : run_placed) placed += counts[k];
        if (placed == 0) continue;
        auto each_cell = [&g, &l](const world_box& b, auto&& f) {
            const int c0 = g->column(l, b.xmin), c1 = g->column(l, b.xmax);
            const int r0 = g->row(l, b.ymin), r1 = g->row(l, b.ymax);
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c)
                    f(static_cast<std::size_t>(r) * static_cast<std::size_t>(l.nx) + static_cast<std::size_t>(c));
        };
        for (std::size_t i = 0; i < n; ++i)
            if (place[i] == k) each_cell(boxes_[i], [&l](std::size_t c) { ++l.cell_start[c + 1]; });
        for (std::size_t c = 0; c < cell_count; ++c) l.cell_start[c + 1] += l.cell_start[c];
        l.ids.resize(l.cell_start[cell_count]);
        unset_vector<uint32_t> fill(l.cell_start.begin(), l.cell_start.end() - 1);
        for (std::size_t i = 0; i < n; ++i)
            if (place[i] == k)
                each_cell(boxes_[i], [&](std::size_t c) { l.ids[fill[c]++] = static_cast<uint32_t>(i); });
    }
    index_ = std::move(g);
}

bool Entity_List::indexed() const {
    const std::lock_guard<std::mutex> lock(building());
    return index_ != nullptr;
}

void Entity_List::draw_one(TCanvas& canvas, std::size_t i, const DXF_Entity& e, dxf_projection projection,
                           const void* owner_, const world_box* visible) const {
    if (visible && outside(i, *visible)) {
        e.apply_draw_state(canvas, projection, owner_);
        return;
    }
    // A list under the pixel rule holds its boxes.
    const world_box& b = pixel_rule_ ? boxes_[i] : world_box_empty;
    if (pixel_rule_ && std::isfinite(b.xmin) && std::isfinite(b.ymin) && std::isfinite(b.xmax) &&
        std::isfinite(b.ymax)) {
        // Texts too small to be drawn in this view (with room to spare for
        // the rounding of their measure) reach no pixel: their fonts'
        // margin is left out of the box.
        const text_reach& r = reach_[i];
        const double m =
            r.margin > 0 && !text_drawn(2 * text_pixel_height(projection, owner_, r.text_height)) ? r.margin : 0;
        const TPoint low = project_point(projection, owner_, {b.xmin + m, b.ymin + m, 0}, nullptr);
        const TPoint high = project_point(projection, owner_, {b.xmax - m, b.ymax - m, 0}, nullptr);
        if (low.x == high.x && low.y == high.y) {
            e.apply_draw_state(canvas, projection, owner_);
            canvas.SetPixel(low.x, low.y, canvas.Pen.Color);
            return;
        }
    }
    e.draw(canvas, nullptr, projection, owner_);
}

bool Entity_List::most_of_grid(const world_box& r) const {
    if (extent_.count == 0) return false;
    const grid::level finest = grid::finest_over(extent_);
    const double x0 = extent_.box.xmin, y0 = extent_.box.ymin;
    const bool misses = r.xmax < x0 || r.ymax < y0 || (finest.per_x > 0 && r.xmin > x0 + finest.nx / finest.per_x) ||
                        (finest.per_y > 0 && r.ymin > y0 + finest.ny / finest.per_y);
    if (misses) return false;
    auto cell = [](double at, double per, int count) { return grid::within(std::floor(at * per), count); };
    const int c0 = cell(r.xmin - x0, finest.per_x, finest.nx), c1 = cell(r.xmax - x0, finest.per_x, finest.nx);
    const int r0 = cell(r.ymin - y0, finest.per_y, finest.ny), r1 = cell(r.ymax - y0, finest.per_y, finest.ny);
    const double share =
        static_cast<double>(c1 - c0 + 1) * (r1 - r0 + 1) / (static_cast<double>(finest.nx) * finest.ny);
    return share > largest_share;
}

bool Entity_List::draw_indexed(TCanvas& canvas, dxf_projection projection, const void* owner_, const world_box& visible,
                               const world_box* picture) const {
    auto no_number = [](const world_box& b) {
        return std::isnan(b.xmin) || std::isnan(b.ymin) || std::isnan(b.xmax) || std::isnan(b.ymax);
    };
    if (no_number(visible)) return false;
    // A rectangle over most of the finest grid is walked whole, told from
    // the boxes' extent before any index is built; so is a part of a
    // picture over most of it (the fitted view of a large sheet painted in
    // bands) while no index is built: the index waits for a view of a part.
    if (most_of_grid(visible)) return false;
    if (picture && !indexed() && (no_number(*picture) || most_of_grid(*picture))) return false;
    prepare_index();
    grid& g = *index_;
    const std::size_t n = entities_.size();

    // The entities that reach into the rectangle, marked in list order.
    const grid::level& finest = g.levels.front();
    bool any = false;
    for (const grid::level& l : g.levels) any = any || !l.ids.empty();
    const bool misses_grid = !any || visible.xmax < g.x0 || visible.ymax < g.y0 ||
                             (finest.per_x > 0 && visible.xmin > g.x0 + finest.nx / finest.per_x) ||
                             (finest.per_y > 0 && visible.ymin > g.y0 + finest.ny / finest.per_y);
    // Each drawing thread's own marks and list of the touched entities.
    thread_local std::vector<uint64_t> marks;
    thread_local std::vector<uint32_t> touched;
    marks.assign((n + 63) / 64, 0);
    auto mark = [](uint32_t i) { marks[i >> 6] |= uint64_t{1} << (i & 63); };
    // A cell wholly inside the rectangle holds only entities that reach into
    // it (with a cell to spare on each side for the rounding that placed
    // them); the boxes of the cells at its edges are tested.
    const auto inside = [&g, &visible](const grid::level& l, int c, int r) {
        return l.per_x > 0 && l.per_y > 0 && g.x0 + (c - 1) / l.per_x >= visible.xmin &&
               g.x0 + (c + 2) / l.per_x <= visible.xmax && g.y0 + (r - 1) / l.per_y >= visible.ymin &&
               g.y0 + (r + 2) / l.per_y <= visible.ymax;
    };
    if (!misses_grid)
        for (const grid::level& l : g.levels) {
            if (l.ids.empty()) continue;
            const int c0 = g.column(l, visible.xmin), c1 = g.column(l, visible.xmax);
            const int r0 = g.row(l, visible.ymin), r1 = g.row(l, visible.ymax);
            for (int r = r0; r <= r1; ++r) {
                const std::size_t row_start = static_cast<std::size_t>(r) * static_cast<std::size_t>(l.nx);
                for (int c = c0; c <= c1; ++c) {
                    const uint32_t first = l.cell_start[row_start + static_cast<std::size_t>(c)];
                    const uint32_t last = l.cell_start[row_start + static_cast<std::size_t>(c) + 1];
                    if (inside(l, c, r)) {
                        for (uint32_t k = first; k < last; ++k) mark(l.ids[k]);
                        continue;
                    }
                    for (uint32_t k = first; k < last; ++k) {
                        const uint32_t i = l.ids[k];
                        if (!outside(i, visible)) mark(i);
                    }
                }
            }
        }
    for (const uint32_t i : g.always) mark(i);  // drawn, or (outside) applying their own state
    touched.clear();
    for (std::size_t w = 0; w < marks.size(); ++w)
        for (uint64_t bits = marks[w]; bits != 0; bits &= bits - 1)
            touched.push_back(static_cast<uint32_t>(w * 64 + static_cast<unsigned>(__builtin_ctzll(bits))));

    // The state the skipped entities hand on: the pen's from the last setter
    // before each touched entity, the font's folded from the texts between.
    const bool widths = drawing_pen_width_mode == 0;
    TPenStyle style = canvas.Pen.Style;  // as the last touched entity left it
    int width = canvas.Pen.Width;
    TFont font;  // its size alone
    take_font_size(font, canvas.Font);
    unsigned align = canvas.TextAlign();
    int64_t last_touched = -1;
    std::size_t next_text = 0;
    int64_t font_setter = -1;  // the last entity that set the font, while only folded in
    auto fold_texts = [&](std::size_t end) {
        while (next_text < end) {
            // A run of one height is drawn whole or not at all: its last
            // text in the range stands for it.
            const std::size_t run = next_text / grid::texts_in_run;
            if (g.even_run[run]) {
                const std::size_t run_end = std::min(end, (run + 1) * grid::texts_in_run);
                const text_step& t = texts_[run_end - 1];
                next_text = run_end;
                const double h = text_pixel_height(projection, owner_, t.height);
                if (!text_drawn(h)) continue;
                set_text_height(font, h, t.width_factor);
                align = text_alignment_of(t.justification);
                font_setter = t.entity;
                continue;
            }
            const text_step& t = texts_[next_text++];
            const double h = text_pixel_height(projection, owner_, t.height);
            if (!text_drawn(h)) continue;
            set_text_height(font, h, t.width_factor);
            if (const unsigned a = text_alignment_of(t.justification)) align = a;
            font_setter = t.entity;
        }
    };
    // The canvas as the whole walk leaves it after entity `last` (the font
    // as folded up to there).
    auto put_state = [&](std::size_t last) {
        const grid::hot_entry& after = g.hot[last + 1];
        canvas.Pen.Style = after.style_setter > last_touched ? static_cast<TPenStyle>(after.style) : style;
        if (widths) canvas.Pen.Width = after.width_setter > last_touched ? after.width : width;
        take_font_size(canvas.Font, font);
        if (canvas.TextAlign() != align) canvas.SetTextAlign(align);
    };
    // The colour and orientation of the last folded text's font reach the
    // canvas through its own entity.
    auto settle_font = [&](std::size_t last) {
        if (font_setter < 0) return;
        entities_[static_cast<std::size_t>(font_setter)]->apply_draw_state(canvas, projection, owner_);
        font_setter = -1;
        put_state(last);
    };

    // The entities, and first where they are held, fetched ahead.
    constexpr std::size_t ahead = 8;
    const std::size_t count = touched.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (k + 2 * ahead < count) {
            const std::size_t j = touched[k + 2 * ahead];
            __builtin_prefetch(&g.hot[j]);
            __builtin_prefetch(&boxes_[j]);
            if (pixel_rule_) __builtin_prefetch(&reach_[j]);
        }
        if (k + ahead < count) {
            const grid::hot_entry& next_entry = g.hot[touched[k + ahead]];
            const char* next = reinterpret_cast<const char*>(next_entry.entity);
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
            __builtin_prefetch(next + 128);
            if (const void* far = next_entry.far) fetch_far(far);
        }
        const std::size_t i = touched[k];
        const grid::hot_entry& entry = g.hot[i];
        fold_texts(entry.text_begin);
        if (i > 0) {
            put_state(i - 1);
            if (entry.replay) settle_font(i - 1);
        }
        draw_one(canvas, i, *entry.entity, projection, owner_, &visible);
        // What it left, read back.
        style = canvas.Pen.Style;
        width = canvas.Pen.Width;
        take_font_size(font, canvas.Font);
        align = canvas.TextAlign();
        for (; next_text < entry.text_end; ++next_text)
            if (text_drawn(text_pixel_height(projection, owner_, texts_[next_text].height))) font_setter = -1;
        if (entry.replay) font_setter = -1;
        last_touched = static_cast<int64_t>(i);
    }

    // The state after the last entity.
    if (n > 0 && last_touched + 1 < static_cast<int64_t>(n)) {
        fold_texts(texts_.size());
        settle_font(n - 1);
        entities_[n - 1]->apply_draw_state(canvas, projection, owner_);
        put_state(n - 1);
    }
    return true;
}

void Entity_List::draw(TCanvas& canvas, const matrix4* t, dxf_projection projection, const void* owner_,
                       const world_box* visible, const world_box* picture) const {
    derive();
    std::optional<by_layer_colour_scope> by_layer;
    if (owner) by_layer.emplace(drawing_colour_of(owner->colour_index));
    const text_height_memo_scope text_heights;
    if (t) {
        // The boxes are in drawing units, before any transform.
        for (const auto& e : entities_) e->draw(canvas, t, projection, owner_);
        return;
    }
    const std::size_t n = entities_.size();
    if (visible && index_on && n >= least_indexed && draw_indexed(canvas, projection, owner_, *visible, picture))
        return;
    // The entities lie scattered in memory: each is fetched a few entities
    // ahead, so that its drawing does not wait for it.
    constexpr std::size_t ahead = 8;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + ahead < n) {
            // The fields a drawing reads span the object's first three lines.
            const char* next = reinterpret_cast<const char*>(entities_[i + ahead].get());
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
            __builtin_prefetch(next + 128);
            if (const void* far = far_of(i + ahead)) fetch_far(far);
        }
        draw_one(canvas, i, *entities_[i], projection, owner_, visible);
    }
}

void Entity_List::update_extents(point3& max, point3& min) const {
    for (const auto& e : entities_) e->update_extents(max, min);
}

const Block_* Entity_List::find_block(std::string_view block_name) const {
    if (!blocks_valid_) {
        for (const auto& e : entities_)
            if (const auto* b = dynamic_cast<const Block_*>(e.get())) blocks_.try_emplace(b->name, b);
        blocks_valid_ = true;
    }
    const auto it = blocks_.find(block_name);
    return it == blocks_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------
// DXF_Layer

DXF_Layer::DXF_Layer(std::string name_) : name(std::move(name_)) {}

Entity_List* DXF_Layer::find_entity_list(std::string_view list_name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == list_name) return lists_[i].get();
    return nullptr;
}

Entity_List& DXF_Layer::entity_list(std::string_view list_name) {
    if (Entity_List* found = find_entity_list(list_name)) return *found;
    lists_.push_back(std::make_unique<Entity_List>(std::string(list_name), this));
    names_.emplace_back(list_name);
    if (lists_.size() != names_.size()) throw Exception("Entity list ID mismatch");
    return *lists_.back();
}

bool DXF_Layer::add_entity(std::unique_ptr<DXF_Entity> entity) {
    const char* class_name = entity->class_name();
    Entity_List* list = last_list_ && last_list_->name == class_name ? last_list_ : &entity_list(class_name);
    last_list_ = list;
    if (entity->colour_index == 0 || entity->colour_index == 256) entity->set_colour_index(colour_index);
    list->add(std::move(entity));
    return true;
}

std::vector<std::unique_ptr<Entity_List>> DXF_Layer::remove_entity_list(std::string_view list_name, bool release) {
    std::vector<std::unique_ptr<Entity_List>> removed;
    for (std::size_t i = names_.size(); i-- > 0;) {
        if (names_[i] != list_name) continue;
        if (last_list_ == lists_[i].get()) last_list_ = nullptr;
        if (!release) removed.push_back(std::move(lists_[i]));
        lists_.erase(lists_.begin() + static_cast<std::ptrdiff_t>(i));
        names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return removed;
}

void DXF_Layer::update_extents(point3& max, point3& min) const {
    for (const auto& list : lists_) list->update_extents(max, min);
}

// ---------------------------------------------------------------------------
// DXF_Object

DXF_Object::DXF_Object(std::string name_) : name(name_.empty() ? std::string("Untitled") : std::move(name_)) {}

std::unique_ptr<DXF_Object> DXF_Object::create_from_file(std::string_view path, const dxf_problem_answer& answer,
                                                         std::vector<dxf_problem>* problems) {
    auto drawing = std::make_unique<DXF_Object>();
    DXF_Reader reader(path, answer);
    const bool read = reader.read_file();
    if (problems) *problems = reader.problems();
    if (read) {
        drawing->name = ExtractFileName(path);
        drawing->set_extents(reader.extents_max(), reader.extents_min());
        drawing->take_layers(reader.take_layers());
    } else {
        drawing->name = std::string(path);
    }
    return drawing;
}

DXF_Layer* DXF_Object::find_layer(std::string_view layer_name) const {
    const auto it = index_.find(layer_name);
    return it == index_.end() ? nullptr : it->second;
}

DXF_Layer& DXF_Object::append_layer(std::string_view layer_name) {
    layers_.push_back(std::make_unique<DXF_Layer>(std::string(layer_name)));
    DXF_Layer& l = *layers_.back();
    index_.try_emplace(l.name, &l);
    return l;
}

DXF_Layer& DXF_Object::create_layer(std::string_view layer_name, bool allow_existing) {
    if (DXF_Layer* existing = find_layer(layer_name)) {
        if (allow_existing) return *existing;
        throw Exception("Attempted to create layer with existing name");
    }
    return append_layer(layer_name);
}

bool DXF_Object::add_entity_to_layer(std::unique_ptr<DXF_Entity> entity, std::string_view layer_name) {
    DXF_Layer* l = find_layer(layer_name);
    if (!l) throw Exception("Attempted to add to unnamed layer");
    return l->add_entity(std::move(entity));
}

DXF_Layer& DXF_Object::layer(std::string_view layer_name) {
    if (DXF_Layer* existing = find_layer(layer_name)) return *existing;
    return append_layer(layer_name);
}

bool DXF_Object::merge(DXF_Object& other) {
    Entity_List& blocks = layer("0").entity_list("Block_");
    for (const auto& other_layer : other.layers_) {
        DXF_Layer& mine = layer(other_layer->name);
        for (const auto& other_list : other_layer->entity_lists()) {
            Entity_List& target = mine.entity_list(other_list->name);
            if (&target == &blocks) {
                // An insert among the blocks finds the blocks moved before it.
                while (other_list->count() > 0) {
                    std::unique_ptr<DXF_Entity> e = other_list->take_last();
                    DXF_Entity* moved = e.get();
                    target.add(std::move(e));
                    if (typeid(*moved) == typeid(Insert_)) {
                        moved->bind_block_list(&blocks);
                        target.refresh_box(target.count() - 1);
                    }
                }
                continue;
            }
            // The whole list at once, last first; then its inserts bound in
            // that order (a layer files them in the list of their class).
            const int first = target.count();
            entity_vector moved = other_list->take_all();
            std::reverse(moved.begin(), moved.end());
            target.add_all(std::move(moved));
            if (target.name != "Insert_") continue;
            for (int i = first; i < target.count(); ++i) {
                DXF_Entity& e = target.entity(i);
                if (typeid(e) != typeid(Insert_)) continue;
                e.bind_block_list(&blocks);
                target.refresh_box(i);
            }
        }
    }
    return false;
}

void DXF_Object::fill_names(TStringList& strings) const {
    strings.Add(name);
    for (const auto& l : layers_) {
        strings.AddObject("  " + l->name, reinterpret_cast<intptr_t>(l.get()));
        for (const auto& list : l->entity_lists())
            strings.AddObject("    " + list->name, reinterpret_cast<intptr_t>(list.get()));
    }
}

void DXF_Object::set_extents(const point3& max, const point3& min) {
    max_extents_ = max;
    min_extents_ = min;
}

void DXF_Object::update_extents(point3& max, point3& min) const {
    for (const auto& l : layers_) l->update_extents(max, min);
}

void DXF_Object::prepare_index() const {
    for (const auto& l : layers_)
        for (const auto& list : l->entity_lists()) list->prepare_index();
}

void DXF_Object::prepare_boxes() const {
    for (const auto& l : layers_)
        for (const auto& list : l->entity_lists()) list->prepare_boxes();
}

void DXF_Object::prepare_boxes(point3& max, point3& min) const {
    std::vector<const Entity_List*> lists;
    for (const auto& l : layers_)
        for (const auto& list : l->entity_lists()) lists.push_back(list.get());
    Entity_List::prepare_boxes(lists, max, min);
}

void DXF_Object::take_layers(std::vector<std::unique_ptr<DXF_Layer>> layers) {
    for (auto& l : layers) {
        index_.try_emplace(l->name, l.get());
        layers_.push_back(std::move(l));
    }
}
