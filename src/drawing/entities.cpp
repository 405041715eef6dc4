/*
 * Gives drawing entities their memory, compact storage and per-type behaviour: drawing on a
 * canvas, bounds, extents, DXF output and text descriptions. Every DXF_Entity and its rare_parts
 * take room from entity_arena through entity_room: each thread keeps a small stack of pieces per
 * size, and batches move to and from the shared free lists under one lock. An entity keeps its
 * line type, two z values and OCS transform in one word, which holds either a known line type's
 * handle or a pointer to rare_parts made on first need. Text styles are interned once into
 * text_style_table and read back by number without a lock. While an insert, a layer or a
 * text-height scope is active, thread-local state carries its colours, its nesting depth and the
 * last measured text height to the nested draw calls.
 */
#include "drawing/entities.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "drawing/containers.h"
#include "drawing/dxf_extents.h"
#include "drawing/view_projection.h"
#include "files/utils.h"
#include "model/drawing_palette.h"
#include "model/messages.h"
#include "model/utils.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/page_arrays.h"
#include "platform/page_buffer.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

// Only 0 lets line_pen set the pen width from the entity; any other value leaves the canvas pen
// width as the caller set it.
int drawing_pen_width_mode = 0;

// Index 1 to the palette size maps straight to the palette, -1 to -255 map by their absolute
// value, and anything else, 0 and 256 among them, takes index 7's colour. For example, -3 gives
// colour 3's entry and 300 gives colour 7's.
TColor drawing_colour_of(int colour_index) {
    if (colour_index >= 1 && colour_index <= drawing_palette_size) return drawing_palette_colour(colour_index, 0);
    if (colour_index < 0 && colour_index >= -255) return drawing_palette_colour(-colour_index, 0);
    return drawing_palette_colour(7, 0);
}

// ---------------------------------------------------------------------------
// The entities' arenas

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define HALVOREN_ENTITY_ARENAS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALVOREN_ENTITY_ARENAS 0
#endif
#endif
#ifndef HALVOREN_ENTITY_ARENAS
// The arenas are on unless one of the sanitizer checks above turned them off.
#define HALVOREN_ENTITY_ARENAS 1
#endif

// Room for entities in blocks of 8 MiB in large pages (filling a block
// costs four page faults, not 2,048; past the first four, the next three
// are faulted in ahead on threads of their own), never given back: each
// size (in steps of 8 bytes, up to 512) keeps the room of the entities let
// go, the last let go served first to the next of its size. A larger entity
// comes from the heap. The address checker's builds take every entity from
// the heap, so that it sees each one.
//
// Entities are made and let go on any thread, by the million: each thread
// keeps up to two batches of room of each size to itself, and takes room
// from the shared arena, or hands it back, a batch at a time under one
// lock. A thread's room goes back to the arena when the thread ends.
class entity_arena {
public:
    // An object's alignment divides its size, so room of an odd number of
    // 8 bytes need not lie on 16 (the room of any other size does).
    static constexpr std::size_t step = 8;
    static constexpr std::size_t largest = 512;
    // Classes 0 to 64, class k serving k * 8 bytes: a 56-byte Line_ is class 7 and a 512-byte
    // object is class 64.
    static constexpr std::size_t sizes = largest / step + 1;
    // How many pieces move between a thread and the shared arena under one lock; a thread holds at
    // most twice this many of one class.
    static constexpr std::size_t batch = 64;

    // The room a thread keeps: room[k][0, count[k]) of size k, the last
    // served first.
    struct thread_room {
        // 65 classes of 128 pointers each, about 65 KiB per thread, which is why own_room
        // allocates it on the heap once per thread.
        std::array<std::array<void*, 2 * batch>, sizes> room;
        std::array<std::size_t, sizes> count{};
    };

    // Rounds up to whole steps: a 50-byte object is class (50 + 7) / 8 = 7 and gets a 56-byte
    // piece.
    static std::size_t size_class(std::size_t size) { return (size + step - 1) / step; }

    // Without a room of its own (the thread has ended or its room could not be allocated) the
    // piece is taken one at a time under the lock. Otherwise it pops the thread's stack and
    // refills a whole batch from the arena only when that stack is empty.
    void* take(std::size_t size) {
        const std::size_t k = size_class(size);
        thread_room* own = own_room();
        if (!own) {
            const std::lock_guard<std::mutex> hold(busy_);
            void* p = nullptr;
            take_locked(k, 1, &p);
            return p;
        }
        // A reference, so the pop below and the refill update the thread's count in place.
        std::size_t& n = own->count[k];
        if (n == 0) {
            const std::lock_guard<std::mutex> hold(busy_);
            // take_locked puts the piece to serve first at the top, so the --n that follows serves
            // the arena's order unchanged.
            n = take_locked(k, batch, own->room[k].data());
        }
        void* p = own->room[k][--n];
        // The room let go lies anywhere in memory: the room a few entities
        // of this size ahead is fetched now, so that they do not wait for it.
        if (n >= fetch_ahead) __builtin_prefetch(own->room[k][n - fetch_ahead], 1);
        return p;
    }
    // Pushes onto the thread's stack. A full stack of 128 sends its 64 oldest pieces back in one
    // locked call, which keeps lock traffic to one batch per 64 frees.
    void give(void* p, std::size_t size) noexcept {
        const std::size_t k = size_class(size);
        thread_room* own = own_room();
        if (!own) {
            const std::lock_guard<std::mutex> hold(busy_);
            give_locked(k, &p, 1);
            return;
        }
        std::size_t& n = own->count[k];
        if (n == 2 * batch) {
            // The batch let go first goes back; the room let go last stays.
            const std::lock_guard<std::mutex> hold(busy_);
            give_locked(k, own->room[k].data(), batch);
            // The two halves do not overlap, so std::copy may move the newer 64 pieces down to the
            // bottom.
            std::copy(own->room[k].begin() + batch, own->room[k].end(), own->room[k].begin());
            n = batch;
        }
        own->room[k][n++] = p;
    }
    // The blocks faulted in ahead and not yet cut from, given back to the
    // system (the next entities fault theirs in again).
    void drop_ahead() noexcept {
        // The queue is swapped out under the lock and joined outside it, so other threads can keep
        // taking room while the faulting threads finish. Each thread must be joined before its
        // ahead_block is destroyed, because destroying a joinable std::thread calls
        // std::terminate. The blocks are released when gone leaves scope.
        std::deque<ahead_block> gone;
        {
            const std::lock_guard<std::mutex> hold(busy_);
            gone.swap(ahead_);
        }
        for (ahead_block& a : gone)
            if (a.faulting.joinable()) a.faulting.join();
    }
    // The room a thread kept, back to the arena as it ends.
    void give_back(thread_room& own) noexcept {
        // Returns every class's stack. The counts are zeroed so that nothing handed back here is
        // counted by the thread again.
        const std::lock_guard<std::mutex> hold(busy_);
        for (std::size_t k = 0; k < sizes; ++k) give_locked(k, own.room[k].data(), own.count[k]);
        own.count.fill(0);
    }

private:
    static constexpr std::size_t block_bytes = 4 * page_buffer::large_page;
    static constexpr std::size_t fetch_ahead = 8;
    std::mutex busy_;
    using free_room = std::vector<void*, large_page_allocator<void*>>;
    // One stack per class of pieces let go; the piece pushed last is taken first.
    std::array<free_room, sizes> free_;
    // The bump pointer into the newest block and the bytes left after it; new room is cut here
    // only when the class's free stack is empty.
    char* next_ = nullptr;
    std::size_t left_ = 0;
    // Holds every block the arena has cut from, so the pieces handed out stay valid for the
    // program's life.
    std::vector<page_buffer> blocks_;
    // A block together with the thread writing through its pages. The thread is joined before the
    // block is handed out or dropped.
    struct ahead_block {
        page_buffer block;
        std::thread faulting;
    };
    // With blocks_ holding four blocks, new_block keeps three faulted blocks queued behind the one
    // it hands out.
    static constexpr std::size_t blocks_before_ahead = 4;
    static constexpr std::size_t blocks_ahead = 3;
    std::deque<ahead_block> ahead_;

    // The room of this thread, nullptr once it has been given back.
    static thread_room* own_room() noexcept;

    // Up to `most` pieces of room of size k into `into`, the one to serve
    // first last: the room let go, in the order it would be served one by
    // one, else new room in address order; how many.
    std::size_t take_locked(std::size_t k, std::size_t most, void** into) {
        free_room& room = free_[k];
        if (!room.empty()) {
            const std::size_t n = std::min(most, room.size());
            std::copy(room.end() - static_cast<std::ptrdiff_t>(n), room.end(), into);
            room.resize(room.size() - n);
            return n;
        }
        const std::size_t bytes = k * step;
        // Example: a 48-byte class is aligned on 16 and a 56-byte class on 8; pad then moves next_
        // to the next multiple.
        const std::size_t align = bytes % 16 == 0 ? 16 : 8;
        const std::size_t pad = (align - reinterpret_cast<uintptr_t>(next_) % align) % align;
        // The rest of the old block is abandoned rather than cut smaller; a fresh block needs no
        // pad because it starts at its own beginning.
        if (left_ < pad + bytes) {
            blocks_.push_back(new_block());
            next_ = blocks_.back().get();
            left_ = block_bytes;
        } else {
            next_ += pad;
            left_ -= pad;
        }
        // With 8 MiB blocks and at most 512 bytes a piece, a fresh block gives a full batch of 64
        // in one cut.
        const std::size_t n = std::min(most, left_ / bytes);
        // The lowest address goes last in into, so a thread serving from the top of its stack
        // walks the new room in address order.
        for (std::size_t i = 0; i < n; ++i) into[n - 1 - i] = next_ + i * bytes;
        next_ += n * bytes;
        left_ -= n * bytes;
        return n;
    }
    // A block for new room. Once the arena has grown past a few blocks, the
    // next blocks are faulted in ahead, each on a thread of its own while the
    // blocks before it fill: clearing fresh pages is most of the cost of a
    // block's first filling, and a drawing of millions of entities fills
    // hundreds of blocks in a row.
    page_buffer new_block() {
        // Small drawings never start faulting threads; only the fifth block onward comes through
        // the queue.
        if (blocks_.size() < blocks_before_ahead) return page_buffer(block_bytes);
        // The next one, and as many again behind it.
        while (ahead_.size() <= blocks_ahead && start_ahead()) {
        }
        if (ahead_.empty()) return page_buffer(block_bytes);
        ahead_block next = std::move(ahead_.front());
        ahead_.pop_front();
        // The faulting thread may still be writing to the block; joining first keeps it from
        // touching pages the arena is already cutting.
        if (next.faulting.joinable()) next.faulting.join();
        return std::move(next.block);
    }
    // Returns false only when the block itself, or its place in the queue, cannot be allocated. If
    // a thread cannot be started, the block is still queued and its pages fault in as entities
    // fill it.
    bool start_ahead() {
        try {
            ahead_block a{page_buffer(block_bytes), {}};
            char* const p = a.block.get();
            ahead_.push_back(std::move(a));
            try {
                // p is taken before the move into the queue and passed by value, so the thread
                // keeps the block's address, not a reference to the local a.
                ahead_.back().faulting = std::thread([p] { fault_in(p, block_bytes); });
            } catch (const std::system_error&) {
                // Faulted in as it fills.
            }
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    void give_locked(std::size_t k, void* const* from, std::size_t n) noexcept {
        try {
            free_[k].insert(free_[k].end(), from, from + n);
        } catch (...) {
            // No memory to note it: the room stays unused.
        }
    }
};

entity_arena& arena() {
    // Never destroyed: an entity may outlive the static objects.
    static entity_arena* const a = new entity_arena;
    return *a;
}

// A thread's room: made at its first entity, given back as it ends; an
// entity let go after that (a static object's, as the program ends) goes
// straight to the arena.
thread_local entity_arena::thread_room* own_room_ = nullptr;
// Set by the keeper's destructor. After that, own_room returns nullptr, so entities let go later
// on this thread (for example by its own thread_local objects) go straight to the shared arena.
thread_local bool own_room_gone = false;
// A thread_local with a destructor, used only for that destructor: it returns this thread's room
// when the thread ends.
struct own_room_owner {
    bool touched = false;
    // Hands every piece back to the shared arena before freeing the stacks, so room kept by a
    // finished thread can still be reused.
    ~own_room_owner() {
        if (own_room_) {
            arena().give_back(*own_room_);
            delete own_room_;
            own_room_ = nullptr;
        }
        own_room_gone = true;
    }
};
thread_local own_room_owner own_room_keeper;

// The first call on a thread allocates the room. If that allocation fails, nullptr is returned and
// the next call tries again, because neither own_room_ nor own_room_gone has changed.
entity_arena::thread_room* entity_arena::own_room() noexcept {
    if (own_room_ || own_room_gone) return own_room_;
    try {
        own_room_ = new thread_room;
    } catch (...) {
        return nullptr;
    }
    // Touched once, so that it gives the room back as the thread ends.
    own_room_keeper.touched = true;
    return own_room_;
}

}  // namespace

// The records a sheet holds by the million, in the arena's steps.
static_assert(sizeof(Line_) <= 56 && sizeof(Arc_) <= 64 && sizeof(Circle_) <= 48 && sizeof(Text_) <= 80);

// Builds without arenas have no faulting threads or queued blocks, so nothing is done there.
void give_back_entity_room_ahead() noexcept {
    if (HALVOREN_ENTITY_ARENAS) arena().drop_ahead();
}

namespace {

// Room for an entity, or for what it keeps apart, from the arena.
void* entity_room(std::size_t size) {
    // Sizes over 512 bytes, and every size in builds without arenas, go to the global heap.
    if (!HALVOREN_ENTITY_ARENAS || size > entity_arena::largest) return ::operator new(size);
    return arena().take(size);
}

// The branch must match entity_room's for the same size, so the size passed here has to be the
// size the room was taken with. A null pointer is ignored, as a delete of null would be.
void give_entity_room(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!HALVOREN_ENTITY_ARENAS || size > entity_arena::largest) {
        ::operator delete(p);
        return;
    }
    arena().give(p, size);
}

}  // namespace

// Every DXF_Entity and anything derived from it is allocated through the arena unless it is larger
// than 512 bytes.
void* DXF_Entity::operator new(std::size_t size) { return entity_room(size); }

// Sized deallocation passes the object's size, which selects the same class or heap path that
// operator new took.
void DXF_Entity::operator delete(void* p, std::size_t size) noexcept { give_entity_room(p, size); }

namespace {

constexpr double degrees_per_radian = 180.0 / std::numbers::pi;

double radians(double degrees) { return degrees / degrees_per_radian; }
double degrees(double radians) { return radians * degrees_per_radian; }

// Builds a message such as "translate is not supported by Block_" and throws it as the program's
// Exception type.
[[noreturn]] void unsupported(const char* what, const char* class_name) {
    throw Exception(std::string(what) + " is not supported by " + class_name);
}

// The arbitrary-axis rule of the drawing format: the object's x and y axes
// for the extrusion direction n.
void object_axes(const point3& n, point3& ax, point3& ay) {
    const double limit = 1.0 / 64;
    const point3 w = (std::fabs(n.x) >= limit || std::fabs(n.y) >= limit) ? point3_unit_z : point3_unit_y;
    ax = point3_normalise(point3_cross(w, n));
    ay = point3_normalise(point3_cross(n, ax));
}

// axes is a bit mask, 1 for x, 2 for y and 4 for z. Example: axes 3 snaps x and y to the grid of
// step f and keeps z as it was.
point3 snap(point3 p, int axes, double f) {
    const point3 r = point3_round_to_grid(p, f);
    if (axes & 1) p.x = r.x;
    if (axes & 2) p.y = r.y;
    if (axes & 4) p.z = r.z;
    return p;
}

// Matching is exact and case-sensitive; a name not listed leaves the style the caller passes in.
TPenStyle pen_style_of(std::string_view line_type, TPenStyle current) {
    if (line_type == "CONTINUOUS") return TPenStyle::psSolid;
    if (line_type == "DASH") return TPenStyle::psDash;
    if (line_type == "DOT") return TPenStyle::psDot;
    if (line_type == "DASHDOT") return TPenStyle::psDashDot;
    if (line_type == "DASHDOTDOT") return TPenStyle::psDashDotDot;
    return current;
}

// The style is set on every call. The width follows the entity only in width mode 0, and a width
// of 0 or less still draws one pixel wide.
void line_pen(TCanvas& canvas, const DXF_Entity& e) {
    canvas.Pen.Style = pen_style_of(e.line_type_name(), canvas.Pen.Style);
    if (drawing_pen_width_mode == 0) canvas.Pen.Width = std::max(1, static_cast<int>(e.line_width));
}

// What line_pen leaves, told.
void trace_line_pen(draw_trace& trace, const DXF_Entity& e) {
    if (!trace.step()) return;
    // psClear marks that no listed name matched, since pen_style_of never returns it for a name.
    const TPenStyle unknown = TPenStyle::psClear;  // no line type gives it
    const TPenStyle style = pen_style_of(e.line_type_name(), unknown);
    if (style != unknown) trace.style = static_cast<int>(style);
    trace.width = std::max(1, static_cast<int>(e.line_width));
}

std::string real_text(double v) { return FloatToStr(v); }

// Lines are joined with CRLF and no line break is added at the end; an empty list gives an empty
// string.
std::string join_lines(std::initializer_list<std::string> lines) {
    std::string out;
    for (const std::string& l : lines) {
        if (!out.empty()) out += "\r\n";
        out += l;
    }
    return out;
}

// Inserts nested deeper than this are not drawn: a drawing file can chain
// blocks without end, and the stack must not run out.
constexpr int max_insert_depth = 64;
// Per thread, so threads drawing or bounding different parts at the same time do not add to each
// other's depth.
thread_local int insert_depth = 0;
thread_local int bounds_depth = 0;  // the same for the bounds

// One more level of nesting while it lives.
class nesting {
public:
    // The depth comes back down in the destructor even when the nested draw throws, for example on
    // a block that cannot be found.
    explicit nesting(int& depth) : depth_(depth) { ++depth_; }
    ~nesting() { --depth_; }
    nesting(const nesting&) = delete;
    nesting& operator=(const nesting&) = delete;

private:
    int& depth_;
};

// The colours that entities of colour 0 (by block) and 256 (by layer) take
// while they are drawn; none outside an insert and a layer's list. Each
// thread that draws keeps its own (parts of one picture are drawn at once).
thread_local const TColor* by_block_colour = nullptr;
thread_local const TColor* by_layer_colour = nullptr;

// An insert's block and attributes: colour 0 takes the insert's colour,
// colour 256 is its own again.
class block_colour_scope {
public:
    // Points the by-block colour at this scope's own copy and clears the by-layer colour, so that
    // a child of colour 256 falls back to its own screen colour. The destructor restores both
    // pointers, so nested inserts stack and unwind in order.
    explicit block_colour_scope(TColor colour)
        : colour_(colour), saved_block_(by_block_colour), saved_layer_(by_layer_colour) {
        by_block_colour = &colour_;
        by_layer_colour = nullptr;
    }
    ~block_colour_scope() {
        by_block_colour = saved_block_;
        by_layer_colour = saved_layer_;
    }
    block_colour_scope(const block_colour_scope&) = delete;
    block_colour_scope& operator=(const block_colour_scope&) = delete;

private:
    TColor colour_;
    const TColor* saved_block_;
    const TColor* saved_layer_;
};

// The bounds of points through a transform.
entity_bounds bounds_of(std::initializer_list<point3> points, const matrix4* m) {
    // With no points the result is the empty bounds that entity_bounds starts with; with m, each
    // point is transformed before it is added.
    entity_bounds b;
    if (m)
        for (const point3& p : points) b.add(point3_transform(*m, p));
    else
        for (const point3& p : points) b.add(p);
    return b;
}

// The cross that marks a point (the canvas leaves out the last pixel of a line).
void draw_marker(TCanvas& canvas, TPoint at) {
    // Two diagonals through the point. Example: at (10, 10) they run from (8, 8) to (12, 12) and
    // from (8, 12) to (12, 8), because LineTo stops one pixel short of the end it is given.
    canvas.MoveTo(at.x - 2, at.y - 2);
    canvas.LineTo(at.x + 3, at.y + 3);
    canvas.MoveTo(at.x - 2, at.y + 2);
    canvas.LineTo(at.x + 3, at.y - 3);
}

// Reads key "acad" of section "inne" in halvoren.ini in the program folder. Any value that is not
// 0, or that is not a number, counts as 1; with no program folder known the answer is true.
bool ellipse_acad_flag() {
    const std::string& folder = folders().program_folder;
    if (folder.empty()) return true;
    return StrToIntDef(ini_string(path_join(folder, "halvoren.ini"), "inne", "acad", "1"), 1) != 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// entity_bounds

void entity_bounds::add(const entity_bounds& b) {
    // Once either side is unknown the result stays unknown and later adds are ignored. An empty b
    // changes nothing.
    if (!b.known) known = false;
    if (!known || b.empty()) return;
    add(b.min);
    add(b.max);
    margin = std::max(margin, b.margin);
    text_height = std::max(text_height, b.text_height);
    // Needed because std::max(margin, NaN) returns margin: a NaN margin would otherwise be
    // silently dropped instead of marking the bounds unknown.
    if (std::isnan(b.margin)) known = false;
}

// Transforms all eight corners of the box and bounds them again; bit 1 of i picks x, bit 2 picks y
// and bit 4 picks z. Example: i = 5 gives (max.x, min.y, max.z). The margin and text height are
// carried over unscaled.
entity_bounds entity_bounds::transformed(const matrix4* m) const {
    if (!m || !known || empty()) return *this;
    entity_bounds r;
    for (int i = 0; i < 8; ++i)
        r.add(point3_transform(*m, {(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z}));
    r.margin = margin;
    r.text_height = text_height;
    return r;
}

// A plan box in x and y, widened by margin on every side. Unknown bounds, or any NaN that reaches
// the box, give the unbounded box, so nothing is clipped away on account of it.
world_box entity_bounds::box() const {
    if (!known) return world_box_unbounded;
    if (empty()) return world_box_empty;
    const world_box b{min.x - margin, min.y - margin, max.x + margin, max.y + margin};
    if (std::isnan(b.xmin) || std::isnan(b.ymin) || std::isnan(b.xmax) || std::isnan(b.ymax))
        return world_box_unbounded;
    return b;
}

// Saves the current by-layer colour and restores it in the destructor, so the scopes nest.
by_layer_colour_scope::by_layer_colour_scope(TColor colour) : colour_(colour), saved_(by_layer_colour) {
    by_layer_colour = &colour_;
}

by_layer_colour_scope::~by_layer_colour_scope() { by_layer_colour = saved_; }

namespace {

// The line types the pen knows.
constexpr std::string_view known_line_types[] = {"CONTINUOUS", "DASH", "DOT", "DASHDOT", "DASHDOTDOT"};

// The handle of a known line type's name ((index << 1) | 1), 0 for the
// empty name and for a name the pen does not know.
uintptr_t known_line_type_bits(std::string_view name) {
    // The handle is the index shifted left with the low bit set: "CONTINUOUS" gives 1 and "DASH"
    // gives 3. Handles are odd, while a std::string made by new sits at an address aligned to at
    // least 2, so a handle never looks like a heap pointer.
    for (std::size_t k = 0; k < std::size(known_line_types); ++k)
        if (name == known_line_types[k]) return (k << 1) | 1;
    return 0;
}

// The name a handle of known_line_type_bits stands for.
std::string_view known_line_type(uintptr_t bits) {
    // The inverse of known_line_type_bits: 3 >> 1 = 1 gives "DASH", and 0 gives the empty name.
    return bits == 0 ? std::string_view() : known_line_types[bits >> 1];
}

// A line type's name in one word: 0 the empty name, odd a known name, else
// the heap's.
class line_type_text {
public:
    // Not copyable, because an even non-zero word owns a heap string that only this object
    // deletes.
    line_type_text() = default;
    explicit line_type_text(uintptr_t known) : bits_(known) {}
    line_type_text(const line_type_text&) = delete;
    line_type_text& operator=(const line_type_text&) = delete;
    ~line_type_text() { drop(); }
    // 0 and odd words are read from the known table; any other word is read as the std::string it
    // points to.
    std::string_view view() const {
        if (bits_ == 0 || (bits_ & 1)) return known_line_type(bits_);
        return *reinterpret_cast<const std::string*>(bits_);
    }
    // The new word is made before the old one is dropped, so name may view this object's own heap
    // string. If new throws, the old name stays.
    void assign(std::string_view name) {
        uintptr_t bits = known_line_type_bits(name);
        if (bits == 0 && !name.empty()) bits = reinterpret_cast<uintptr_t>(new std::string(name));
        drop();
        bits_ = bits;
    }

private:
    uintptr_t bits_ = 0;
    // Only an even non-zero word owns memory; known handles and 0 are left alone.
    void drop() noexcept {
        if (bits_ != 0 && !(bits_ & 1)) delete reinterpret_cast<std::string*>(bits_);
        bits_ = 0;
    }
};

}  // namespace

// 32 bytes from the entities' arena: a drawing read from elsewhere may give
// every line a height, and its record with these takes 88 bytes.
struct DXF_Entity::rare_parts {
    // Starts from the entity's inline word, so a known line type the entity had before moving
    // apart is kept.
    explicit rare_parts(uintptr_t known_line_type) : line_type(known_line_type) {}
    double z[2] = {0, 0};
    std::unique_ptr<ocs_transform> transform;
    line_type_text line_type;

    // The 32-byte parts come from the same arena as entities, in class 4.
    static void* operator new(std::size_t size) { return entity_room(size); }
    static void operator delete(void* p, std::size_t size) noexcept { give_entity_room(p, size); }
};

// Strings up to inside characters are kept inline. memmove is used because s may view this text's
// own characters, and the old heap buffer is freed only after the copy. Longer strings get a new
// NUL-terminated buffer before the old one is dropped, for the same reason.
void entity_text::assign(std::string_view s) {
    if (s.size() <= inside) {
        // The characters may lie in this text's own room, inside or on the
        // heap.
        char* const gone = on_heap() ? heap_.data : nullptr;
        if (!s.empty()) std::memmove(inside_, s.data(), s.size());
        set_inside(s.size());
        delete[] gone;
        return;
    }
    // The heap length is kept in 32 bits, so anything longer is refused rather than truncated.
    if (s.size() > UINT32_MAX) throw std::length_error("Text too long");
    char* const data = new char[s.size() + 1];
    std::copy(s.begin(), s.end(), data);
    data[s.size()] = '\0';
    drop();
    heap_ = {data, static_cast<uint32_t>(s.size())};
    // The tag byte written at inside_[inside] is what marks the text as kept on the heap.
    inside_[inside] = static_cast<char>(heap_tag);
}

// Frees a heap buffer if there is one and leaves an empty inline text.
void entity_text::drop() noexcept {
    if (on_heap()) delete[] heap_.data;
    set_inside(0);
}

// ---------------------------------------------------------------------------
// DXF_Entity

DXF_Entity::~DXF_Entity() {
    // Only parts moved apart own memory; the delete returns them to the arena through
    // rare_parts::operator delete.
    if (apart()) delete rare();
}

// When the parts are not apart, rare_ itself is the line type handle (0 or odd).
std::string_view DXF_Entity::line_type_name() const {
    return apart() ? rare()->line_type.view() : known_line_type(rare_);
}

// A known or empty name fits in the inline word with no allocation. Only an unknown name moves the
// parts apart. Once apart, the entity keeps its parts even if it is later given a known name.
void DXF_Entity::set_line_type_name(std::string_view name) {
    if (apart()) {
        rare()->line_type.assign(name);
        return;
    }
    // Example: "DASH" stores 3 in rare_; "HIDDEN" has no handle and goes on to own_rare.
    const uintptr_t known = known_line_type_bits(name);
    if (known != 0 || name.empty()) {
        rare_ = known;
        return;
    }
    own_rare().line_type.assign(name);
}

// Allocates the parts on first need, passing the inline line type handle along; rare_ then holds
// the pointer to them.
DXF_Entity::rare_parts& DXF_Entity::own_rare() {
    static_assert(sizeof(rare_parts) == 32);
    if (!apart()) rare_ = reinterpret_cast<uintptr_t>(new rare_parts(rare_));
    return *rare();
}

// Reads through rare() without checking apart(), so it may be called only on an entity whose parts
// are apart.
const ocs_transform* DXF_Entity::rare_transform() const { return rare()->transform.get(); }

// nullptr while the parts are inline; otherwise the transform if there is one, else the parts
// themselves.
const void* DXF_Entity::far_data() const {
    if (!apart()) return nullptr;
    if (const ocs_transform* t = rare_transform()) return t;
    return rare();
}

// Like rare_transform, only for an entity whose parts are apart; k is 0 or 1.
double DXF_Entity::rare_z(int k) const { return rare()->z[k]; }

// Clearing the transform of an entity with inline parts has nothing to clear, so no parts are
// allocated for it.
void DXF_Entity::set_transform(std::unique_ptr<ocs_transform> t) {
    if (!t && !apart()) return;
    own_rare().transform = std::move(t);
}

void DXF_Entity::set_z_of(int k, double z) {
    // +0 alone is left out: -0 is written as read.
    if (std::bit_cast<uint64_t>(z) == 0 && !apart()) return;
    own_rare().z[k] = z;
}

// The world z direction needs no transform, and any transform already held is cleared. Any other
// direction gets the OCS matrix from the arbitrary-axis rule, and the direction is kept for
// writing group 210.
void DXF_Entity::set_extrusion(const point3& direction) {
    if (point3_equal(direction, point3_unit_z)) {
        set_transform(nullptr);
        return;
    }
    point3 ax, ay;
    object_axes(direction, ax, ay);
    set_transform(std::make_unique<ocs_transform>(ocs_transform{matrix_from_axes(ax, ay, direction), direction}));
}

// Only types that hold or refer to blocks override this; on any other entity it throws.
void DXF_Entity::bind_block_list(Entity_List*) { unsupported("bind_block_list", class_name()); }

void DXF_Entity::set_colour_index(int n) {
    // The reader takes the group's 16 bits alone; a number from elsewhere
    // outside them draws as the nearest the record holds.
    colour_index = static_cast<int16_t>(std::clamp(n, int{INT16_MIN}, int{INT16_MAX}));
    // The screen colour follows the clamped index. Example: 40000 clamps to 32767, outside the
    // palette, so it takes index 7's colour.
    screen_colour = drawing_colour_of(colour_index);
}

// Clamped to the record's 16 bits, as the colour index is.
void DXF_Entity::set_line_width(int pixels) {
    line_width = static_cast<int16_t>(std::clamp(pixels, int{INT16_MIN}, int{INT16_MAX}));
}

// Keeps rgb as the screen colour and searches the palette from 255 down, so of several equal
// entries the highest index wins. With no match the index is 0, and inside an insert drawn_colour
// then gives the insert's colour instead of rgb.
void DXF_Entity::set_colour_rgb(TColor rgb) {
    screen_colour = rgb;
    colour_index = 0;
    for (int n = 255; n >= 1; --n)
        if (drawing_palette[static_cast<std::size_t>(n - 1)] == rgb) {
            colour_index = n;
            break;
        }
}

void DXF_Entity::write_point(dxf_group_output& out, int code, const point3& p) const { out.point(code, p); }

void DXF_Entity::write_dxf(dxf_group_output& out, std::string_view layer) const { write_base(out, layer); }

// Groups in order: 0 type, 8 layer, any 100 markers, 62 colour unless it is 256 (by layer, the
// default), and 210 extrusion when there is a transform.
void DXF_Entity::write_base(dxf_group_output& out, std::string_view layer,
                            std::initializer_list<std::string_view> markers) const {
    out.group(0, dxf_type_name());
    out.group(8, layer);
    for (const std::string_view marker : markers) out.group(100, marker);
    if (colour_index != 256) out.group(62, static_cast<int>(colour_index));
    if (const ocs_transform* t = transform()) write_point(out, 210, t->extrusion);
}

bool DXF_Entity::point_inside(const point3&) const { return false; }

bool DXF_Entity::move_vertex(const point3&, const point3&) { return false; }

// Index 0 takes the enclosing insert's colour and 256 the enclosing layer's, when such a scope is
// active on this thread; otherwise the entity's own screen colour is used. Example: colour 0
// outside any insert draws in screen_colour, which set_colour_index made index 7's colour.
TColor DXF_Entity::drawn_colour() const {
    if (colour_index == 0 && by_block_colour) return *by_block_colour;
    if (colour_index == 256 && by_layer_colour) return *by_layer_colour;
    return screen_colour;
}

// The pen is assigned only when its colour differs, so a run of entities of one colour leaves the
// pen untouched.
void DXF_Entity::use_pen_colour(TCanvas& canvas) const {
    const TColor c = drawn_colour();
    if (canvas.Pen.Color != c) canvas.Pen.Color = c;
}

// Leaves the canvas as draw would leave it, without drawing; the base entity only sets the pen
// colour.
void DXF_Entity::apply_draw_state(TCanvas& canvas, dxf_projection, const void*) const { use_pen_colour(canvas); }

std::string DXF_Entity::coordinate_system_text() const {
    const ocs_transform* t = transform();
    return t ? "OCS Axis " + point3_text(t->extrusion) : std::string("WCS");
}

// ---------------------------------------------------------------------------
// Block_

Block_::Block_(std::string name_, const point3& base) : name(std::move(name_)), base_point(base) {
    // A block's children are drawn relative to its base point, so the block's transform moves them
    // by minus the base; a base at the origin needs none.
    if (!point3_equal(base, point3_origin))
        set_transform(std::make_unique<ocs_transform>(ocs_transform{matrix_translation({-base.x, -base.y, -base.z})}));
}

// The same list in bound_list_ marks a block already visited, so blocks that insert each other end
// the walk instead of looping. Each insert's list is set before block() is called, so the lookup
// searches the new list; a name it cannot find throws.
void Block_::bind_block_list(Entity_List* list) {
    // Blocks nest through their inserts; each block is bound once per list,
    // and without recursion, however deep the nesting goes.
    std::vector<Block_*> pending{this};
    while (!pending.empty()) {
        Block_* b = pending.back();
        pending.pop_back();
        if (b->bound_list_ == list) continue;
        b->bound_list_ = list;
        for (const auto& child : b->children) {
            auto* insert = dynamic_cast<Insert_*>(child.get());
            if (!insert) continue;
            insert->block_list_ = list;
            if (const Block_* inner = insert->block()) pending.push_back(const_cast<Block_*>(inner));
        }
    }
}

// Children are drawn with the block's base translation composed with the caller's matrix.
void Block_::draw(TCanvas& canvas, const matrix4* t, dxf_projection projection, const void* owner) const {
    const matrix_compose m(transform(), t);
    for (const auto& child : children) child->draw(canvas, m.get(), projection, owner);
}

void Block_::apply_draw_state(TCanvas& canvas, dxf_projection projection, const void* owner) const {
    for (const auto& child : children) child->apply_draw_state(canvas, projection, owner);
}

void Block_::trace_draw_state(draw_trace& trace) const {
    for (const auto& child : children) {
        // A child that set replay (an insert whose block cannot be found) ends the walk, since
        // drawing would stop at the same error.
        if (trace.replay) return;
        child->trace_draw_state(trace);
    }
}

entity_bounds Block_::drawn_bounds() const {
    // Computed from the children once and then kept in bounds_; insert nesting is limited by
    // Insert_::drawn_bounds, not here.
    if (!bounds_) {
        entity_bounds b;
        for (const auto& child : children) b.add(child->drawn_bounds());
        bounds_ = b.transformed(transform());
    }
    return *bounds_;
}

void Block_::draw_vertices(TCanvas& canvas, const matrix4* t, dxf_projection projection, const void* owner) const {
    for (const auto& child : children) child->draw_vertices(canvas, t, projection, owner);
}

// A block is moved only through its inserts, so moving or snapping it directly throws.
void Block_::translate(const point3&) { unsupported("translate", class_name()); }

void Block_::round_to_grid(int, double) { unsupported("round_to_grid", class_name()); }

// BLOCK, name and base point, then each child on the block's own layer, then ENDBLK.
void Block_::write_dxf(dxf_group_output& out, std::string_view layer) const {
    out.group(0, "BLOCK");
    out.group(8, layer);
    out.group(2, name);
    write_point(out, 10, base_point);
    for (const auto& child : children) child->write_dxf(out, layer);
    out.group(0, "ENDBLK");
}

std::string Block_::describe() const {
    return join_lines({"Block_ " + name, "Base point\t" + point3_text(base_point),
                       "Entities\t" + IntToStr(static_cast<int64_t>(children.size()))});
}

// A block adds nothing to the extents directly; its contents count through its inserts.
void Block_::update_extents(point3&, point3&) const {}

// A distance of 1e9, which any nearer entity beats in a search for the closest.
double Block_::distance_to(const point3&) const { return 1e9; }

std::optional<point3> Block_::nearest_vertex(const point3&) const { return point3{1e9, 1e9, 1e9}; }

// ---------------------------------------------------------------------------
// Point_

Point_::Point_(const point3& ocs, const point3& p, int colour) {
    // Position and colour go in before the extrusion builds the OCS transform.
    set_position(p);
    set_colour_index(colour);
    set_extrusion(ocs);
}

void Point_::draw(TCanvas& canvas, const matrix4* t, dxf_projection projection, const void* owner) const {
    const matrix_compose m(transform(), t);
    use_pen_colour(canvas);
    // The marker is drawn at the position projected through the entity's OCS transform composed
    // with t.
    draw_marker(canvas, project_point(projection, owner, position(), m.get()));
}

entity_bounds Point_::drawn_bounds() const { return bounds_of({position()}, transform()); }

void Point_::draw_vertices(TCanvas& canvas, const matrix4* t, dxf_projection projection, const void* owner) const {
    const matrix_compose m(transform(), t);
    draw_marker(canvas, project_point(projection, owner, position(), m.get()));
}

void Point_::translate(const point3& v) { set_position(point3_add(position(), v)); }

void Point_::round_to_grid(int axes, double f) { set_position(snap(position(), axes, f)); }

void Point_::write_dxf(dxf_group_output& out, std::string_view layer) const {
    write_base(out, layer);
    write_point(out, 10, position());
}

std::string Point_::describe() const {
    return join_lines({"Point_", coordinate_system_text(), "Position\t" + point3_text(position()),
                       "Colour\t" + IntToStr(colour_index)});
}

void Point_::update_extents(point3& max, point3& min) const {
    extents_grow_max(max, position());
    extents_grow_min(min, position());
}

// The squared distance in plan, which compares the same way as the distance itself.
double Point_::distance_to(const point3& p) const { return plan_distance_squared(position(), p); }

std::optional<point3> Point_::nearest_vertex(const point3&) const { return position(); }

// Moves only when the position matches old_point by point3_equal; the return value tells the
// caller whether this entity took the move.
bool Point_::move_vertex(const point3& old_point, const point3& new_point) {
    if (!point3_equal(position(), old_point)) return false;
    set_position(new_point);
    return true;
}

// ---------------------------------------------------------------------------
// Text_, Attrib_, Attdef_

namespace {

// The styles met, in chunks that never move (each twice as large as the
// one before), so that a number reads its style without a lock: a number is
// known to a thread only once the chunk that holds it was published to it
// (through the lock that made it, or with the entity that holds it).
// Number 0 is the style of nothing set.
class text_style_table {
public:
    // Number 0 is taken by the default style here, before any other number can be handed out.
    text_style_table() { add_locked(text_style{}); }

    // Heights and width factors are compared by their bits, so 0.0 and -0.0 are two styles, and a
    // NaN matches only the same NaN bits.
    struct key {
        uint64_t height, width_factor;
        int32_t rotation, justification;
        bool operator==(const key&) const = default;
    };
    static key key_of(const text_style& s) noexcept {
        return {std::bit_cast<uint64_t>(s.height), std::bit_cast<uint64_t>(s.width_factor), s.rotation,
                s.horizontal_justification};
    }

    // Under the lock, a known key returns its number and a new one is appended. A number once
    // given keeps naming the same style for the program's life.
    uint32_t number(const text_style& style) {
        const key k = key_of(style);
        const std::lock_guard<std::mutex> hold(busy_);
        const auto found = numbers_.find(k);
        if (found != numbers_.end()) return found->second;
        const uint32_t n = add_locked(style);
        numbers_.emplace(k, n);
        return n;
    }
    // No lock is taken: the acquire load pairs with the release store that published the chunk. n
    // must be a number that number returned.
    const text_style& style(uint32_t n) const noexcept {
        const place at = place_of(n);
        return chunks_[at.chunk].load(std::memory_order_acquire)[at.offset];
    }

private:
    // Chunk k holds 2^(k + first_bits) styles.
    static constexpr unsigned first_bits = 10;
    // Chunks 0 to 22 hold 2^10 to 2^32 styles, 2^33 - 2^10 in all, which covers every 32-bit
    // number.
    static constexpr unsigned chunk_count = 33 - first_bits;
    struct place {
        unsigned chunk;
        uint64_t offset;
    };
    // Adding 2^10 makes the highest set bit pick the chunk. Examples: n = 0 gives at = 1024, chunk
    // 0, offset 0; n = 1023 gives chunk 0, offset 1023; n = 1024 gives at = 2048, chunk 1, offset
    // 0; n = 3072 gives at = 4096, chunk 2, offset 0.
    static place place_of(uint32_t n) noexcept {
        const uint64_t at = uint64_t{n} + (uint64_t{1} << first_bits);
        const auto chunk = static_cast<unsigned>(std::bit_width(at) - 1 - first_bits);
        return {chunk, at - (uint64_t{1} << (chunk + first_bits))};
    }
    struct key_hash {
        std::size_t operator()(const key& k) const noexcept {
            // Mixes all four fields of the key into one value, so that styles differing in any
            // field spread over the map.
            uint64_t h = k.height * 0x9E3779B97F4A7C15u;
            h ^= k.width_factor + 0x632BE59BD9B4E019u + (h << 6) + (h >> 2);
            h ^= (static_cast<uint64_t>(static_cast<uint32_t>(k.rotation)) << 32 |
                  static_cast<uint32_t>(k.justification)) *
                 0xBF58476D1CE4E5B9u;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    std::mutex busy_;
    std::unordered_map<key, uint32_t, key_hash> numbers_;
    std::array<std::atomic<text_style*>, chunk_count> chunks_{};
    // 64 bits wide, so the check in add_locked can see the count pass UINT32_MAX.
    uint64_t count_ = 0;

    // Writes the style into its chunk and counts it. Chunks are never moved or freed, so the
    // references style returns stay valid as the table grows.
    uint32_t add_locked(const text_style& style) {
        if (count_ > UINT32_MAX) throw std::length_error("Too many text styles");
        const auto n = static_cast<uint32_t>(count_);
        const place at = place_of(n);
        text_style* chunk = chunks_[at.chunk].load(std::memory_order_relaxed);
        // A new chunk gets its first style before it is published with release, so a reader that
        // sees the chunk also sees that style.
        if (!chunk) {
            chunk = new text_style[std::size_t{1} << (at.chunk + first_bits)];
            chunk[at.offset] = style;
            chunks_[at.chunk].store(chunk, std::memory_order_release);
        } else {
            chunk[at.offset] = style;
        }
        ++count_;
        return n;
    }
};

text_style_table& style_table() {
    // Never destroyed: a text may outlive the static objects.
    static text_style_table* const t = new text_style_table;
    return *t;
}

// The styles a thread asked for last: a sheet's texts come style after
// style.
struct recent_style {
    // known starts false, so a slot's zeroed key never matches a real query by accident.
    text_style_table::key key{};
    uint32_t number = 0;
    bool known = false;
};
// Sixteen slots per thread, picked by four bits of the key; a hit returns without taking the
// table's lock, and a miss overwrites that slot.
thread_local std::array<recent_style, 16> recent_styles;

}  // namespace

uint32_t text_style_number(const text_style& style) {
    const text_style_table::key k = text_style_table::key_of(style);
    // XORs parts of every field together and keeps the low four bits as the slot index.
    recent_style& r = recent_styles[(k.height ^ (k.height >> 29) ^ static_cast<uint64_t>(k.rotation) ^
                                     (static_cast<uint64_t>(k.justification) << 3) ^ (k.width_factor >> 40)) &
                                    15];
    if (r.known && r.key == k) return r.number;
    const uint32_t n = style_table().number(style);
    r = {k, n, true};
    return n;
}

const text_style& text_style_of(uint32_t number) noexcept { return style_table().style(number); }

// Styles are shared and never changed in place: each setter copies the current style, changes one
// field and interns the result as a new number.
void Text_::set_height(double h) {
    text_style s = style();
    s.height = h;
    set_style(s);
}

void Text_::set_width_factor(double f) {
    text_style s = style();
    s.width_factor = f;
    set_style(s);
}

void Text_::set_rotation(int32_t degrees) {
    text_style s = style();
    s.rotation = degrees;
    set_style(s);
}

void Text_::set_horizontal_justification(int32_t justification) {
    text_style s = style();
    s.horizontal_justification = justification;
    set_style(s);
}

// The style is interned in the member initialiser. An alignment point exactly at the origin is
// read as not given and replaced by the insertion point.
Text_::Text_(const point3& ocs, const point3& p, const point3& alignment, std::string_view text_, double height_,
             double width_factor_, int colour, int justification, int rotation_)
    : text(text_), style_(text_style_number({height_, width_factor_, rotation_, justification})) {
    set_position(p);
    set_alignment_point(point3_equal(alignment, point3_origin) ? p : alignment);
    set_colour_index(colour);
    set_extrusion(ocs);
}

namespace {

// The last text height measured within a text_height_memo_scope, on this
// thread.
struct text_height_memo {
    // The memo is used only while active, inside a text_height_memo_scope.
    bool active = false;
    bool known = false;
    dxf_projection projection = nullptr;
    const void* owner = nullptr;
    double height = 0;
    double pixels = 0;
};
// Per thread, because threads drawing parts of one picture at once use different projections and
// owners.
thread_local text_height_memo height_memo;

}  // namespace

// The projection gives whole pixels, so the same height many times over
// gives the fraction (kept well within any device's range).
double text_pixel_height(dxf_projection projection, const void* owner, double height) {
    // A memo hit needs the same projection, owner and height. Example: a height projecting to 3
    // whole pixels gives times = floor(min(1000, 100000 / 3)) = 1000; if 1000 times the height
    // projects to 2537 pixels, exact is 2.537, within 1 of 3, so 2.537 is used.
    text_height_memo& m = height_memo;
    if (m.active && m.known && m.projection == projection && m.owner == owner && m.height == height) return m.pixels;
    const TPoint origin = project_point(projection, owner, point3_origin, nullptr);
    const TPoint top = project_point(projection, owner, {0, height, 0}, nullptr);
    // Device y grows downward, so a text standing up in world y gives a positive height here.
    double h = static_cast<double>(origin.y) - top.y;
    if (h != 0) {
        // Caps the far point at about 100000 pixels: a 400-pixel height gives times 250.
        const double times = std::floor(std::min(1000.0, 100000.0 / std::fabs(h)));
        if (times > 1) {
            const TPoint far = project_point(projection, owner, {0, height * times, 0}, nullptr);
            const double exact = (static_cast<double>(origin.y) - far.y) / times;
            // A projection that holds far points at its edge keeps the whole pixels.
            if (std::fabs(exact - h) < 1) h = exact;
        }
    }
    // Outside a scope nothing is remembered, so a later call cannot read a memo from another
    // drawing.
    if (m.active) m = {true, true, projection, owner, height, h};
    return h;
}

// Example: a text 0.4 pixels high is skipped, one 0.5 pixels high is drawn.
bool text_drawn(double h) { return std::fabs(h) >= 0.5; }

// Only the size counts; the sign of a height from a flipped projection is dropped.
void set_text_height(TFont& font, double h, double width_factor) {
    font.SetCapHeight(std::fabs(h));
    font.SetWidthFactor(width_factor);
}

// Justification 0, 1 and 2 put the base line's left end, middle and right end at the point. Any
// other value gives 0, which set_text_font reads as leaving the canvas's alignment as it is.
unsigned text_alignment_of(int justification) {
    switch (justification) {
        case 0: return TA_BASELINE | TA_LEFT;
        case 1: return TA_BASELINE | TA_CENTER;
        case 2: return TA_BASELINE | TA_RIGHT;
        default: return 0;
    }
}

// Turns the memo on for this thread and remembers whether it was on already, so scopes can nest.
text_height_memo_scope::text_height_memo_scope() : saved_(height_memo.active) {
    height_memo.active = true;
    height_memo.known = false;
}

// known is cleared on both entry and exit, so no height measured inside a scope is reused outside
// it or in a later scope.
text_height_memo_scope::~text_height_memo_scope() {
    height_memo.active = saved_;
    height_memo.known = false;
}

// One rule for every canvas, the screen, a raster page and a vector page:
// the text's height is the height of its capitals, as CAD programs draw it,
// projected onto the device, so that a text prints at its height times the
// page's scale; its width factor narrows or widens its characters and its
// rotation turns its base line. A text less than half a pixel high is not
// drawn.
bool Text_::set_text_font(TCanvas& canvas, dxf_projection projection, const void* owner) const {
    // Returns false, with the font untouched, for a text too small to draw. The orientation is in
    // tenths of a degree after C++ % keeps the sign: 370° gives 100, and -450° gives -900.
    const text_style& s = style();
    const double h = text_pixel_height(projection, owner, s.height);
    if (!text_drawn(h)) return false;
    set_text_height(canvas.Font, h, s.width_factor);
    canvas.Font.Color = drawn_colour();
    if (const unsigned align = text_alignment_of(s.horizontal_justification)) canvas.SetTextAlign(align);
    // Whole turns dropped first: the tenths of a degree stay in range.
    canvas.Font.Orientation = (s.rotation % 360) * 10;
    return true;
}

// The font comes first, and a text too small to draw returns before anything is projected. The
// text is written at its alignment point through the entity's transform composed with t.
void Text_::draw_text(TCanvas& canvas, const matrix4* t, dxf_projection projection, const void* owner,
                      std::string_view shown) const {
    if (!set_text_font(canvas, projection, owner)) return;
    const matrix_compose m(transform(), t);
    const TPoint at = project_point(projection, owner, alignment_point(), m.get());
    // Copied only to expand its codes.
    if (shown.find("%%") == std::string_view::npos) {
        canvas.TextOut(at.x, at.y, shown);
        return;
    }
    // Both codes are replaced in the copy before it is drawn.
    std::string s(shown);
    replace_dxf_code(s, "%%d", s);
    replace_dxf_code(s, "%%p", s);
    canvas.TextOut(at.x, at.y, s);
}

// A point at the alignment point with a margin large enough for the text however it turns.
// Example: height 2.5, width factor 1 and 4 characters give 4 × 2.5 × 1 × 5 = 50 drawing units.
entity_bounds Text_::text_bounds(std::size_t length) const {
    entity_bounds b = bounds_of({alignment_point()}, transform());
    const text_style& s = style();
    b.margin = 4 * std::fabs(s.height) * std::max(1.0, std::fabs(s.width_factor)) * (static_cast<double>(length) + 1);
    b.text_height = std::fabs(s.height);
    // A NaN height or width factor makes the bounds unknown, so the text is never clipped away on
    // account of them.
    if (std::isnan(b.margin)) b.known = false;
    return b;
}

void Text_::draw(TCanvas& canvas, const matrix4* t, dxf_projection projection, const void* owner) const {
    use_pen_colour(canvas);
    draw_text(canvas, t, projection, owner, text);
}

// Sets the pen and the font as draw would, skipping the text itself.
void Text_::apply_draw_state(TCanvas& canvas, dxf_projection projection, const void* owner) const {
    use_pen_colour(canvas);
    set_text_font(canvas, projection, owner);
}

// Records the style's height, width factor and justification only when the trace takes this step.
void Text_::trace_draw_state(draw_trace& trace) const {
    if (trace.step()) {
        const text_style& s = style();
        trace.texts.push_back({s.height, s.width_factor, s.horizontal_justification});
    }
}

entity_bounds Text_::drawn_bounds() const { return text_bounds(text.size()); }

// The insertion point counts even for an empty text; a non-empty one adds the box text_extents
// gives for its style.
void Text_::update_extents(point3& max, point3& min) const {
    Point_::update_extents(max, min);
    if (text.empty()) return;  // nothing drawn but its point
    const text_style& s = style();
    const extents_box box = text_extents(text, position(), alignment_point(), s.height, s.width_factor, s.rotation,
                                         s.horizontal_justification);
    if (box.empty) return;
    extents_grow_max(max, box.max);
    extents_grow_min(min, box.min);
}

// first_text goes in group 1, which lets attributes write their value where a text writes its
// text. Groups 11 and 72 follow only for a justification other than 0.
void Text_::write_text_groups(dxf_group_output& out, std::string_view layer, std::string_view first_text) const {
    const text_style& s = style();
    write_base(out, layer);
    write_point(out, 10, position());
    out.group(40, s.height);
    out.group(50, static_cast<int>(s.rotation));
    out.group(1, first_text);
    out.group(41, s.width_factor);
    if (s.horizontal_justification != 0) {
        write_point(out, 11, alignment_point());
        out.group(72, static_cast<int>(s.horizontal_justification));
    }
}

void Text_::write_dxf(dxf_group_output& out, std::string_view layer) const { write_text_groups(out, layer, text); }

std::string Text_::describe() const {
    return join_lines({"Text_", coordinate_system_text(), "Position\t" + point3_text(position()),
                       "Alignment point\t" + point3_text(alignment_point()), "Text\t" + text.str(),
                       "Height\t" + real_text(height()), "Width factor\t" + real_text(width_factor()),
                       "Rotation\t" + IntToStr(rotation()), "Justification\t" + IntToStr(horizontal_justification()),
                       "Colour\t" + IntToStr(colour_index)});
}

// Bit 1 of flags marks the attribute invisible. The tag is kept in the inherited text and the
// value apart from it; the style gets the given height and justification, with width factor and
// rotation 0.
Attrib_::Attrib_(const point3& ocs, const point3& p, const point3& alignment, std::string_view tag, std::string value_,
                 int flags, int justification, double height_, int colour)
    : value(std::move(value_)), visible((flags & 1) == 0 ? 1 : 0) {
    set_position(p);
    set_alignment_point(point3_equal(alignment, point3_origin) ? p : alignment);
    text = tag;
    set_style({height_, 0, 0, justification});
    set_colour_index(colour);
    set_extrusion(ocs);
}

// The pen colour is set even for an invisible attribute, so the canvas ends as apply_draw_state
// leaves it.
void Attrib_::draw(TCanvas& canvas, const matrix4* t, dxf_projection projection, const void* owner) const {
    use_pen_colour(canvas);
    if (visible) draw_text(canvas, t, projection, owner, value);
}

void Attrib_::apply_draw_state(TCanvas& canvas, dxf_projection projection, const void* owner) const {
    use_pen_colour(canvas);
    if (visible) set_text_font(canvas, projection, owner);
}

void Attrib_::trace_draw_state(draw_trace& trace) const {
    if (trace.step() && visible) {
        const text_style& s = style();
        trace.texts.push_back({s.height, s.width_factor, s.horizontal_justification});
    }
}

// An invisible attribute has empty bounds, which entity_bounds::add ignores.
entity_bounds Attrib_::drawn_bounds() const { return visible ? text_bounds(value.size()) : entity_bounds{}; }

// The value goes in group 1, then the tag in group 2 and 70 = 1 for an invisible attribute.
void Attrib_::write_attribute_groups(dxf_group_output& out, std::string_view layer) const {
    write_text_groups(out, layer, value);
    out.group(2, text);
    out.group(70, visible ? 0 : 1);
}

void Attrib_::write_dxf(dxf_group_output& out, std::string_view layer) const { write_attribute_groups(out, layer); }

std::string Attrib_::describe() const {
    return join_lines({"Attrib_", coordinate_system_text(), "Position\t" + point3_text(position()),
                       "Tag\t" + text.str(), "Value\t" + value, "Visible\t" + bool_text(visible != 0),
                       "Height\t" + real_text(height()), "Colour\t" + IntToStr(colour_index)});
}

Attdef_::Attdef_(const point3& ocs, const point3& p, const point3& alignment, std::string_view tag, std::string value_,
                 std::string prompt_, int flags, int justification, double height_, int colour)
    : Attrib_(ocs, p, alignment, tag, std::move(value_), flags, justification, height_, colour),
      prompt(std::move(prompt_)) {}

// A definition is not drawn; only the pen colour is set, as for the other entities.
void Attdef_::draw(TCanvas& canvas, const matrix4*, dxf_projection, const void*) const { use_pen_colour(canvas); }

void Attdef_::apply_draw_state(TCanvas& canvas, dxf_projection, const void*) const { use_pen_colour(canvas); }

// An attribute definition is written as an attribute followed by its prompt in group 3.
void Attdef_::write_dxf(dxf_group_output& out, std::string_view layer) const {
    write_attribute_groups(out, layer);
    out.group(3, prompt);
}

std::string Attdef_::describe() const { return Attrib_::describe() + "\r\nPrompt\t" + prompt; }

// ---------------------------------------------------------------------------
// Insert_

Insert_::Insert_(const point3& ocs, const point3& p, const point3& scale_, double rotation_degrees, int colour,
                 std::vector<std::unique_ptr<Attrib_>> attributes_, std::string block_name_)
    : attributes(std::move(attributes_)),
      block_name(std::move(block_name_)),
      scale(scale_),
      rotation(radians(rotation_degrees)) {
    // The count is checked before anything else is set, so an insert with too many attributes
    // throws from its constructor.
    if (attributes.size() > static_cast<std::size_t>(max_insert_attributes))
        throw Exception("This version only handles " + IntToStr(max_insert_attributes) + " ATTRIBs");
    // set_extrusion reads position, scale and rotation, so the position has to be set before it;
    // scale and rotation are already set by the initialisers.
    set_position(p);
    set_colour_index(colour);
    set_extrusion(ocs);
}

// Multiplies the rotation by minus rotation, the scale, the translation to the position and the
// OCS axes, in that order. Unlike the base version, it sets a transform even for the world z
// direction, so an insert always has one, and it must be rebuilt whenever the position changes.
void Insert_::set_extrusion(const point3& direction) {
    point3 ax, ay;
    object_axes(direction, ax, ay);
    matrix4 m = matrix_rotation_z(std::cos(-rotation), std::sin(-rotation));
    m = matrix_multiply(m, matrix_scale(scale));
    m = matrix_multiply(m, matrix_translation(position()));
    m = matrix_multiply(m, matrix_from_axes(ax, ay, direction));
    set_transform(std::make_unique<ocs_transform>(ocs_transform{m, direction}));
}

// An empty name means no block, and nullptr is returned. A block found is kept in resolved_. A
// lookup that finds nothing is not kept, so every later call searches again and throws again.
const Block_* Insert_::block() const {
    if (block_name.empty()) return nullptr;
    if (resolved_) return resolved_;
    if (block_list_) resolved_ = block_list_->find_block(block_name);
    if (!resolved_)
        throw Exception(format_language_text(msg("msg_BlockNotFound", "Nie znaleziono bloku: %s"), {block_name}));
    return resolved_;
}

// Missing blocks throw here, as they would on drawing.
void Insert_::bind_block_list(Entity_List* list) {
    block_list_ = list;
    if (const Block_* b = block()) const_cast<Block_*>(b)->bind_block_list(list);
}

// Attributes come first, drawn with the insert's full matrix, before the depth check, so they show
// even below the nesting limit. Inside the block, colour 0 takes this insert's drawn colour, which
// may itself come from an enclosing insert.
void Insert_::draw(TCanvas& canvas, const matrix4* t, dxf_projection projection, const void* owner) const {
    const matrix_compose m(transform(), t);
    use_pen_colour(canvas);
    const block_colour_scope by_block(drawn_colour());
    for (const auto& a : attributes) a->draw(canvas, m.get(), projection, owner);
    const Block_* b = block();
    // At depth 64 the block is skipped, so files that nest blocks without end still draw.
    if (!b || insert_depth >= max_insert_depth) return;
    const nesting deeper(insert_depth);
    b->draw(canvas, m.get(), projection, owner);
}

// Mirrors draw without drawing: attributes first, then the block, under the same colour scope and
// depth limit.
void Insert_::apply_draw_state(TCanvas& canvas, dxf_projection projection, const void* owner) const {
    use_pen_colour(canvas);
    const block_colour_scope by_block(drawn_colour());
    for (const auto& a : attributes) a->apply_draw_state(canvas, projection, owner);
    const Block_* b = block();
    if (!b || insert_depth >= max_insert_depth) return;
    const nesting deeper(insert_depth);
    b->apply_draw_state(canvas, projection, owner);
}

void Insert_::trace_draw_state(draw_trace& trace) const {
    if (!trace.step()) return;
    for (const auto& a : attributes) a->trace_draw_state(trace);
    const Block_* b = nullptr;
    try {
        b = block();
    } catch (const Exception&) {
        trace.replay = true;  // applying it raises the error the drawing raises
        return;
    }
    // The trace keeps its own depth, with the same limit as drawing.
    if (!b || trace.depth >= max_insert_depth) return;
    ++trace.depth;
    b->trace_draw_state(trace);
    --trace.depth;
}

// The attributes' and block's bounds are gathered in the insert's space and transformed once. A
// block that cannot be found, or nesting past the limit, gives unknown bounds, which box() turns
// into the unbounded box.
entity_bounds Insert_::drawn_bounds() const {
    entity_bounds inner;
    for (const auto& a : attributes) inner.add(a->drawn_bounds());
    const Block_* b = nullptr;
    try {
        b = block();
    } catch (const Exception&) {
        return entity_bounds::unknown();
    }
    if (b) {
        if (bounds_depth >= max_insert_depth) return entity_bounds::unknown();
        const nesting deeper(bounds_depth);
        inner.add(b->drawn_bounds());
    }
    return inner.transformed(transform());
}

// Appends one part per attribute and one for the block, each in drawing space. On a missing block
// or too deep a nesting, only the parts this call appended are removed; those already in parts
// stay.
void Insert_::drawn_parts(std::vector<entity_bounds>& parts) const {
    const std::size_t first = parts.size();
    for (const auto& a : attributes) parts.push_back(a->drawn_bounds().transformed(transform()));
    const Block_* b = nullptr;
    try {
        b = block();
    } catch (const Exception&) {
        parts.resize(first);
        return;
    }
    if (!b) return;
    if (bounds_depth >= max_insert_depth) {
        parts.resize(first);
        return;
    }
    const nesting deeper(bounds_depth);
    parts.push_back(b->drawn_bounds().transformed(transform()));
}

// The transform includes the position, so it is rebuilt after the move.
void Insert_::translate(const point3& v) {
    Point_::translate(v);
    set_extrusion(extrusion());
}

void Insert_::round_to_grid(int axes, double f) {
    Point_::round_to_grid(axes, f);
    set_extrusion(extrusion());
}

// Scale groups are written only when some factor differs from 1, and the rotation, in degrees,
// only when it is not 0. Attributes are announced by group 66 = 1 and closed with SEQEND.
void Insert_::write_dxf(dxf_group_output& out, std::string_view layer) const {
    write_base(out, layer);
    write_point(out, 10, position());
    if (!block_name.empty()) out.group(2, block_name);
    if (scale.x != 1 || scale.y != 1 || scale.z != 1) {
        out.group(41, scale.x);
        out.group(42, scale.y);
        out.group(43, scale.z);
    }
    if (rotation != 0) out.group(50, degrees(rotation));
    if (!attributes.empty()) {
        out.group(66, 1);
        for (const auto& a : attributes) a->write_dxf(out, layer);
        out.group(0, "SEQEND");
    }
}

// Throws, as drawing does, when the block cannot be found.
std::string Insert_::describe() const {
    const Block_* b = block();
    return join_lines({"Insert_", coordinate_system_text(), "Position\t" + point3_text(position()),
                       "Block\t" + (b ? b->name : std::string()), "Scale\t" + point3_text(scale),
                       "Rotation\t" + real_text(degrees(rotation)), "Attributes\t" + IntToStr(attribute_count()),
                       "Colour\t" + IntToStr(colour_index)});
}

// ---------------------------------------------------------------------------
// Line_

Line_::Line_(const point3& start, const point3& end, int colour) {
    set_position(start);
    set_end_point(end);
    set_colour_index(colour);
    // A line always lies in world coordinates: the world z extrusion clears any transform.
    set_extrusion(point3_unit_z);
}

void Line_::draw(TCanvas& canvas, const matrix4* t, dxf_projection projection, const void* owner) const {
    const matrix_compose m(transform(), t);
    use_pen_colour(canvas);
    line_pen(canvas, *this);
    const TPoint a = project_point(projection, owner, position(), m.get());
    const TPoint b = project_point(projection, owner, end_point(), m.get());
    canvas.MoveTo(a.x, a.y);
    canvas.LineTo(b.x, b.y);
}

void Line_::apply_draw_state(TCanvas& canvas, dxf_projection, const void*) const {
    use_pen_colour(canvas);
    line_pen(canvas, *this);
}

// Lines and arcs share trace_line_pen, as they share line_pen.
void Line_::trace_draw_state(draw_trace& trace) const { trace_line_pen(trace, *this); }

entity_bounds Line_::drawn_bounds() const { return bounds_of({position(), end_point()}, transform()); }

void Line_::draw_vertices(TCanvas& canvas, const matrix4* t, dxf_projection projection, const void* owner) const {
    const matrix_compose m(transform(), t);
    draw_marker(canvas, project_point(projection, owner, position(), m.get()));
    draw_marker(canvas, project_point(projection, owner, end_point(), m.get()));
}

void Line_::translate(const point3& v) {
    set_position(point3_add(position(), v));
    set_end_point(point3_add(end_point(), v));
}

void Line_::round_to_grid(int axes, double f) {
    set_position(snap(position(), axes, f));
    set_end_point(snap(end_point(), axes, f));
}

void Line_::write_dxf(dxf_group_output& out, std::string_view layer) const {
    write_base(out, layer);
    write_point(out, 10, position());
    write_point(out, 11, end_point());
}

std::string Line_::describe() const {
    return join_lines({"Line_", coordinate_system_text(), "Start\t" + point3_text(position()),
                       "End\t" + point3_text(end_point()), "Colour\t" + IntToStr(colour_index)});
}

void Line_::update_extents(point3& max, point3& min) const {
    extents_grow_max(max, position());
    extents_grow_min(min, position());
    extents_grow_max(max, end_point());
    extents_grow_min(min, end_point());
}

// The smaller of the squared plan distances to the two end points; points along the middle of the
// line are not considered.
double Line_::distance_to(const point3& p) const {
    return min_real(plan_distance_squared(position(), p), plan_distance_squared(end_point(), p));
}

// On a tie the end point is returned, because the comparison is strict.
std::optional<point3> Line_::nearest_vertex(const point3& p) const {
    return plan_distance_squared(end_point(), p) > plan_distance_squared(position(), p) ? position() : end_point();
}

// The start is tried first, so on a zero-length line only the start moves.
bool Line_::move_vertex(const point3& old_point, const point3& new_point) {
    if (point3_equal(position(), old_point)) {
        set_position(new_point);
        return true;
    }
    if (point3_equal(end_point(), old_point)) {
        set_end_point(new_point);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Circle_, Ellipse_, Arc_

Circle_::Circle_(const point3& ocs, const point3& centre, double radius_, int colour) : radius(radius_) {
    set_position(centre);
    set_colour_index(colour);
    set_extrusion(ocs);
}

// Projects the corners at centre minus and plus the radius, z included. It returns true when the
// box is more than two pixels wide and high, given that device y grows downward. Example: a = (10,
// 20) and b = (12, 18) pass, while b = (11, 19) fails on x and the circle becomes one pixel.
bool Circle_::device_box(const matrix4* t, dxf_projection projection, const void* owner, TPoint& a, TPoint& b) const {
    const point3 c = position();
    a = project_point(projection, owner, {c.x - radius, c.y - radius, c.z - radius}, t);
    b = project_point(projection, owner, {c.x + radius, c.y + radius, c.z + radius}, t);
    return a.x + 1 < b.x && b.y + 1 < a.y;
}

void Circle_::draw(TCanvas& canvas, const matrix4* t, dxf_projection projection, const void* owner) const {
    const matrix_compose m(transform(), t);
    use_pen_colour(canvas);
    TPoint a, b;
    // Too small a circle, or one projected with y flipped, is drawn as one pixel at a.
    if (device_box(m.get(), projection, owner, a, b)) canvas.Ellipse(a.x, a.y, b.x, b.y);
    else canvas.SetPixel(a.x, a.y, canvas.Pen.Color);
}

// A cube around the centre, transformed through the OCS, so it covers the circle however the OCS
// tilts it.
entity_bounds Circle_::drawn_bounds() const {
    const point3 c = position();
    return bounds_of({{c.x - radius, c.y - radius, c.z - radius}, {c.x + radius, c.y + radius, c.z + radius}},
                     transform());
}

void Circle_::write_dxf(dxf_group_output& out, std::string_view layer) const {
    write_base(out, layer);
    write_point(out, 10, position());
    out.group(40, radius);
}

std::string Circle_::describe() const {
    return join_lines({"Circle_", coordinate_system_text(), "Centre\t" + point3_text(position()),
                       "Radius\t" + real_text(radius), "Colour\t" + IntToStr(colour_index)});
}

// A plan square at the centre's z in object coordinates, without the OCS transform.
void Circle_::update_extents(point3& max, point3& min) const {
    const point3 c = position();
    const point3 a{c.x + radius, c.y + radius, c.z};
    const point3 b{c.x - radius, c.y - radius, c.z};
    extents_grow_max(max, a);
    extents_grow_min(min, a);
    extents_grow_max(max, b);
    extents_grow_min(min, b);
}

// Plan distance in object coordinates, edge included.
bool Circle_::point_inside(const point3& p) const { return plan_distance(position(), p) <= radius; }

Ellipse_::Ellipse_(const point3& ocs, const point3& centre, const point3& major, double ratio_, double start,
                   double end, int colour)
    : start_parameter(start), end_parameter(end), ratio(ratio_), major_axis_end(major) {
    set_position(centre);
    set_colour_index(colour);
    set_extrusion(ocs);
    // The flag is read once for each ellipse made, when it is constructed.
    acad_flag = ellipse_acad_flag() ? 1 : 0;
}

// The box spans major_axis_end.x either side of the centre in x, and that times ratio in y. The
// start and end parameters do not enter the drawing, and a box too small draws one pixel.
void Ellipse_::draw(TCanvas& canvas, const matrix4* t, dxf_projection projection, const void* owner) const {
    const matrix_compose m(transform(), t);
    use_pen_colour(canvas);
    const double a = major_axis_end.x;
    const point3 c = position();
    const TPoint p1 = project_point(projection, owner, {c.x - a, c.y - a * ratio, c.z}, m.get());
    const TPoint p2 = project_point(projection, owner, {c.x + a, c.y + a * ratio, c.z}, m.get());
    if (p1.x + 1 < p2.x && p2.y + 1 < p1.y) canvas.Ellipse(p1.x, p1.y, p2.x, p2.y);
    else canvas.SetPixel(p1.x, p1.y, canvas.Pen.Color);
}

entity_bounds Ellipse_::drawn_bounds() const {
    const double a = major_axis_end.x;
    const point3 c = position();
    return bounds_of({{c.x - a, c.y - a * ratio, c.z}, {c.x + a, c.y + a * ratio, c.z}}, transform());
}

// The subclass markers are written only when the acad flag was set at construction.
void Ellipse_::write_dxf(dxf_group_output& out, std::string_view layer) const {
    if (acad_flag) write_base(out, layer, {"AcDbEntity", "AcDbEllipse"});
    else write_base(out, layer);
    write_point(out, 10, position());
    write_point(out, 11, major_axis_end);
    out.group(40, ratio);
    out.group(41, start_parameter);
    out.group(42, end_parameter);
}

// Angles arrive in degrees and are kept in radians; write_dxf and describe turn them back.
Arc_::Arc_(const point3& ocs, const point3& centre, double radius_, double start, double end, int colour)
    : Circle_(ocs, centre, radius_, colour), start_angle(radians(start)), end_angle(radians(end)) {}

// Too small a box, as for Circle_, draws one pixel. Otherwise the arc's end points are projected
// from the stored angles and handed to the canvas's Arc with the full circle's box.
void Arc_::draw(TCanvas& canvas, const matrix4* t, dxf_projection projection, const void* owner) const {
    const matrix_compose m(transform(), t);
    use_pen_colour(canvas);
    line_pen(canvas, *this);
    TPoint a, b;
    const bool big = device_box(m.get(), projection, owner, a, b);
    if (!big) {
        canvas.SetPixel(a.x, a.y, canvas.Pen.Color);
        return;
    }
    const point3 c = position();
    const TPoint s = project_point(projection, owner,
                                   {c.x + radius * std::cos(start_angle), c.y + radius * std::sin(start_angle), c.z},
                                   m.get());
    const TPoint e = project_point(projection, owner,
                                   {c.x + radius * std::cos(end_angle), c.y + radius * std::sin(end_angle), c.z},
                                   m.get());
    canvas.Arc(a.x, a.y, b.x, b.y, s.x, s.y, e.x, e.y);
}

void Arc_::apply_draw_state(TCanvas& canvas, dxf_projection, const void*) const {
    use_pen_colour(canvas);
    line_pen(canvas, *this);
}

void Arc_::trace_draw_state(draw_trace& trace) const { trace_line_pen(trace, *this); }

// The circle's groups, then groups 50 and 51 with the angles back in degrees.
void Arc_::write_dxf(dxf_group_output& out, std::string_view layer) const {
    Circle_::write_dxf(out, layer);
    out.group(50, degrees(start_angle));
    out.group(51, degrees(end_angle));
}

std::string Arc_::describe() const {
    return join_lines({"Arc_", coordinate_system_text(), "Centre\t" + point3_text(position()),
                       "Radius\t" + real_text(radius), "Start angle\t" + real_text(degrees(start_angle)),
                       "End angle\t" + real_text(degrees(end_angle)), "Colour\t" + IntToStr(colour_index)});
}

// Grows the extents by the two end points and by each quarter point (0°, 90°, 180°, 270°) the
// sweep passes, with z taken as 0.
void Arc_::update_extents(point3& max, point3& min) const {
    const point3 c = position();
    auto grow = [&](double angle) {
        const point3 p{c.x + radius * std::cos(angle), c.y + radius * std::sin(angle), 0};
        extents_grow_max(max, p);
        extents_grow_min(min, p);
    };
    grow(start_angle);
    grow(end_angle);
    // The angles in degrees, without the noise of the conversion to radians.
    auto whole = [](double r) {
        // Example: a value within 1e-9 of a whole degree, such as 89.99999999999999 from
        // converting 90, becomes 90, so the full-turn test and the quarter tests below see the
        // whole number.
        const double d = degrees(r);
        const double n = std::nearbyint(d);
        return std::fabs(d - n) < 1e-9 ? n : d;
    };
    const double s = whole(start_angle);
    const double e = whole(end_angle);
    // Non-finite angles keep only the end points already added.
    if (!std::isfinite(s) || !std::isfinite(e)) return;
    const double turns = (e - s) / 360;
    // A sweep of whole turns covers all four quarter points. Example: 0 to 360 is one turn.
    if (e > s && turns == std::floor(turns)) {
        for (int q = 0; q < 360; q += 90) grow(radians(q));
        return;
    }
    // Both angles are brought into [0, 360), and to is moved past from so the sweep runs
    // counter-clockwise. Example: 350 to 10 becomes 350 to 370, so q = 360 adds the point at 0°.
    double from = std::fmod(s, 360);
    if (from < 0) from += 360;
    double to = std::fmod(e, 360);
    if (to < 0) to += 360;
    if (to <= from) to += 360;
    // Quarters strictly inside the sweep are added; those at the ends were already added as end
    // points. Example: 30 to 120 adds only 90°. Equal angles, such as 90 to 90, become 90 to 450
    // and add the other three quarters.
    for (int q = 0; q < 720; q += 90)
        if (q > from && q < to) grow(radians(q % 360));
}

// ---------------------------------------------------------------------------
// Polyline_

namespace {

// An open list of three or more points that returns to its first point becomes closed, without the
// repeat. Example: A, B, C, A gives closed A, B, C. Two equal points stay open.
std::vector<point3> closing_rule(std::vector<point3> v, bool& closed) {
    if (!closed && v.size() >= 3 && point3_equal(v.front(), v.back())) {
        closed = true;
        v.pop_back();
    }
    return v;
}

}  // namespace

Polyline_::Polyline_(const point3& ocs, std::vector<point3> v, int colour, bool closed_) {
    bool c = closed_;
    // closing_rule may set closed, so a local copy is passed in and the member is set from it.
    vertices = closing_rule(std::move(v), c);
    closed = c ? 1 : 0;
    set_colour_index(colour);
    set_extrusion(ocs);
}

Polyline_::Polyline_(std::vector<point3> v, int colour, bool closed_)
    : Polyline_(point3_unit_z, std::move(v), colour, closed_) {}

// Takes the vertices exactly as given, with no closing rule and no extrusion; faces and meshes
// build on this.
Polyline_::Polyline_(keep_vertices, std::vector<point3> v, int colour, bool closed_)
    : closed(closed_ ? 1 : 0), vertices(std::move(v)) {
    set_colour_index(colour);
}

// Fills one buffer per thread and returns it, so the result is valid only until the next call on
// the same thread. With view_projection and no matrix, owner is read as a zoom_view and each pixel
// is computed from x and y alone.
const std::vector<TPoint>& Polyline_::project(const std::vector<point3>& points, const matrix4* t,
                                              dxf_projection projection, const void* owner) {
    thread_local std::vector<TPoint> buffer;  // each drawing thread its own
    buffer.resize(points.size());
    TPoint* out = buffer.data();
    if (projection == &view_projection && !t) {
        const auto& view = *static_cast<const zoom_view*>(owner);
        for (const point3& p : points) *out++ = view_pixel(view, p.x, p.y);
    } else {
        for (const point3& p : points) *out++ = project_point(projection, owner, p, t);
    }
    return buffer;
}

void Polyline_::draw(TCanvas& canvas, const matrix4* t, dxf_projection projection, const void* owner) const {
    const matrix_compose m(transform(), t);
    use_pen_colour(canvas);
    // Nothing is drawn for no vertices; only the pen colour is set.
    if (vertices.empty()) return;
    const std::vector<TPoint>& pts = project(vertices, m.get(), projection, owner);
    // A closed polyline goes through the canvas's Polygon, an open one through Polyline.
    if (closed) canvas.Polygon(pts);
    else canvas.Polyline(pts);
}

entity_bounds Polyline_::drawn_bounds() const {
    entity_bounds b;
    if (const matrix4* m = transform())
        for (const point3& v : vertices) b.add(point3_transform(*m, v));
    else
        for (const point3& v : vertices) b.add(v);
    return b;
}

void Polyline_::draw_vertices(TCanvas& canvas, const matrix4* t, dxf_projection projection, const void* owner) const {
    const matrix_compose m(transform(), t);
    for (const point3& v : vertices) draw_marker(canvas, project_point(projection, owner, v, m.get()));
}

void Polyline_::translate(const point3& v) {
    for (point3& p : vertices) p = point3_add(p, v);
}

void Polyline_::round_to_grid(int axes, double f) {
    for (point3& p : vertices) p = snap(p, axes, f);
}

// Flag 8 marks a 3D polyline and 1 a closed one, so 9 is closed. Each vertex carries 32, a 3D
// polyline vertex, and SEQEND ends the list.
void Polyline_::write_dxf(dxf_group_output& out, std::string_view layer) const {
    write_base(out, layer);
    out.group(70, closed ? 9 : 8);
    for (const point3& v : vertices) {
        out.group(0, "VERTEX");
        out.group(70, 32);
        write_point(out, 10, v);
    }
    out.group(0, "SEQEND");
}

std::string Polyline_::describe() const {
    return join_lines({"Polyline_", coordinate_system_text(), "Vertices\t" + IntToStr(vertex_count()),
                       "Closed\t" + bool_text(closed != 0), "Colour\t" + IntToStr(colour_index)});
}

void Polyline_::update_extents(point3& max, point3& min) const {
    for (const point3& v : vertices) {
        extents_grow_max(max, v);
        extents_grow_min(min, v);
    }
}

// The smallest squared plan distance to any vertex; with no vertices the result is 1e10.
double Polyline_::distance_to(const point3& p) const {
    double best = 1e10;
    for (const point3& v : vertices) best = min_real(best, plan_distance_squared(v, p));
    return best;
}

// The first vertex with the smallest squared plan distance below 1e10. With no vertices, or none
// that near, nothing is returned.
std::optional<point3> Polyline_::nearest_vertex(const point3& p) const {
    double best = 1e10;
    std::optional<point3> found;
    for (const point3& v : vertices) {
        const double d = plan_distance_squared(v, p);
        if (d < best) {
            best = d;
            found = v;
        }
    }
    return found;
}

// Even-odd test along a ray towards +x, over each edge from the previous vertex a to b. Only
// closed polylines have an inside.
bool Polyline_::point_inside(const point3& p) const {
    if (!closed || vertices.empty()) return false;
    bool inside = false;
    const point3* a = &vertices.back();
    for (const point3& b : vertices) {
        // The half-open test counts a vertex lying exactly at p's height for one of its two edges
        // only, and it excludes horizontal edges, so the division below never divides by zero.
        if ((b.y <= p.y && p.y < a->y) || (a->y <= p.y && p.y < b.y)) {
            // x is where the edge crosses p's height. Each crossing right of p flips the answer:
            // in a square from (0, 0) to (2, 2), p = (1, 1) crosses only the edge at x = 2.
            const double x = b.x + (p.y - b.y) * (a->x - b.x) / (a->y - b.y);
            if (x > p.x) inside = !inside;
        }
        a = &b;
    }
    return inside;
}

// Only the first vertex equal to old_point moves.
bool Polyline_::move_vertex(const point3& old_point, const point3& new_point) {
    for (point3& v : vertices)
        if (point3_equal(v, old_point)) {
            v = new_point;
            return true;
        }
    return false;
}

// ---------------------------------------------------------------------------
// Face3D_, Solid_

Face3D_::Face3D_(std::vector<point3> corners, int colour, bool closed_)
    : Polyline_(keep_vertices{}, std::move(corners), colour, closed_) {}

// A face made with an OCS is closed and takes that extrusion; the other constructor leaves it
// without one.
Face3D_::Face3D_(const point3& ocs, std::vector<point3> corners, int colour)
    : Polyline_(keep_vertices{}, std::move(corners), colour, true) {
    set_extrusion(ocs);
}

// Colour 62 is written even when it is 256. Corners go in groups 10 onward; a three-corner face
// writes its third corner again as the fourth.
void Face3D_::write_face_groups(dxf_group_output& out, std::string_view layer) const {
    out.group(0, dxf_type_name());
    out.group(8, layer);
    out.group(62, static_cast<int>(colour_index));
    for (std::size_t i = 0; i < vertices.size(); ++i) write_point(out, 10 + static_cast<int>(i), vertices[i]);
    if (vertices.size() == 3) write_point(out, 13, vertices[2]);
}

void Face3D_::write_dxf(dxf_group_output& out, std::string_view layer) const { write_face_groups(out, layer); }

Solid_::Solid_(const point3& ocs, std::vector<point3> corners, int colour, double thickness_)
    : Face3D_(ocs, std::move(corners), colour), thickness(thickness_) {}

// Example: 1.5 is written by to_chars as 1.50000000000000e+00, and the result is "
// 1.50000000000000E+0000", a space holding the sign of a positive number. inf and nan have no
// exponent and are returned as to_chars wrote them.
std::string solid_thickness_text(double v) {
    // 15 significant digits in the form d.ddddddddddddddE+dd, correctly
    // rounded; the exponent takes four digits.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 14);
    std::string s(buffer, written.ptr);
    for (char& c : s)
        if (c == 'e') c = 'E';
    const std::size_t e = s.find('E');
    if (e == std::string::npos) return s;
    const char sign = s[e + 1];
    std::string digits = s.substr(e + 2);
    while (digits.size() < 4) digits.insert(0, "0");
    std::string mantissa = s.substr(0, e);
    if (mantissa[0] != '-') mantissa.insert(0, " ");
    return mantissa + "E" + sign + digits;
}

// The face's groups, then the thickness in group 39 as text in that fixed form.
void Solid_::write_dxf(dxf_group_output& out, std::string_view layer) const {
    write_face_groups(out, layer);
    out.group(39, solid_thickness_text(thickness));
}

std::string Solid_::describe() const { return Polyline_::describe() + "\r\nThickness\t" + real_text(thickness); }

// ---------------------------------------------------------------------------
// Polygon_mesh_, Polyface_mesh_

Polygon_mesh_::Polygon_mesh_(std::vector<point3> v, int m, int n, int flags, int colour)
    : Polyline_(keep_vertices{}, std::move(v), colour, false),
      m_count(m),
      n_count(n),
      closed_m((flags & 1) ? 1 : 0),
      closed_n((flags & 32) ? 1 : 0) {}

// Vertices are read row by row, m rows of n. Example: m = 2, n = 3 gives rows 0–2 and 3–5 and
// columns (0, 3), (1, 4), (2, 5). Bit 32 of the flags closes each row and bit 1 each column. The
// product is taken in 64 bits, so large counts cannot overflow before the comparison.
void Polygon_mesh_::draw(TCanvas& canvas, const matrix4* t, dxf_projection projection, const void* owner) const {
    const matrix_compose mt(transform(), t);
    use_pen_colour(canvas);
    const int64_t m = m_count;
    const int64_t n = n_count;
    // Only a mesh whose vertices fill its M x N grid is drawn.
    if (m <= 0 || n <= 0 || m * n != static_cast<int64_t>(vertices.size())) return;
    // A copy of the thread's shared projection buffer.
    const std::vector<TPoint> pts = project(vertices, mt.get(), projection, owner);
    for (int64_t i = 0; i < m; ++i) {
        const std::vector<TPoint> row(pts.begin() + i * n, pts.begin() + (i + 1) * n);
        if (closed_n) canvas.Polygon(row);
        else canvas.Polyline(row);
    }
    for (int64_t j = 0; j < n; ++j) {
        const TPoint& first = pts[static_cast<std::size_t>(j)];
        canvas.MoveTo(first.x, first.y);
        for (int64_t i = 1; i < m; ++i) {
            const TPoint& p = pts[static_cast<std::size_t>(j + i * n)];
            canvas.LineTo(p.x, p.y);
        }
        // A closed column returns to its first vertex.
        if (closed_m) canvas.LineTo(first.x, first.y);
    }
}

// Flag 70 is 16 for a polygon mesh, plus 1 and 32 for the closed directions; each vertex carries
// 64, a mesh vertex.
void Polygon_mesh_::write_dxf(dxf_group_output& out, std::string_view layer) const {
    out.group(0, "POLYLINE");
    out.group(8, layer);
    out.group(62, static_cast<int>(colour_index));
    out.group(66, 1);
    out.group(70, 16 + (closed_m ? 1 : 0) + (closed_n ? 32 : 0));
    out.group(71, static_cast<int>(m_count));
    out.group(72, static_cast<int>(n_count));
    for (const point3& v : vertices) {
        out.group(0, "VERTEX");
        out.group(70, 64);
        write_point(out, 10, v);
    }
    out.group(0, "SEQEND");
}

std::string Polygon_mesh_::describe() const {
    return join_lines({"Polyline_ (polygon mesh)", coordinate_system_text(), "Vertices\t" + IntToStr(vertex_count()),
                       "M\t" + IntToStr(m_count), "N\t" + IntToStr(n_count), "Closed M\t" + bool_text(closed_m != 0),
                       "Closed N\t" + bool_text(closed_n != 0)});
}

Polyface_mesh_::Polyface_mesh_(std::vector<point3> v, std::vector<face> faces_, int colour)
    : Polyline_(keep_vertices{}, std::move(v), colour, false), faces(std::move(faces_)) {}

// Each face lists up to four vertex numbers. A negative number ends the face, a number past the
// vertices is skipped, and the corners left are drawn as one polygon.
void Polyface_mesh_::draw(TCanvas& canvas, const matrix4* t, dxf_projection projection, const void* owner) const {
    const matrix_compose m(transform(), t);
    use_pen_colour(canvas);
    std::vector<TPoint> corners;
    corners.reserve(4);
    for (const face& f : faces) {
        corners.clear();
        for (const int32_t k : f) {
            if (k < 0) break;
            // A number past the vertices names nothing.
            if (k >= vertex_count()) continue;
            corners.push_back(project_point(projection, owner, vertices[static_cast<std::size_t>(k)], m.get()));
        }
        if (!corners.empty()) canvas.Polygon(corners);
    }
}

// Flag 64 marks a polyface mesh. Vertices carry 192 and face records 128, with their corner
// numbers in groups 71 to 74 written from 1. Example: vertex 2 is written as 3, and -1 as 0.
void Polyface_mesh_::write_dxf(dxf_group_output& out, std::string_view layer) const {
    out.group(0, "POLYLINE");
    out.group(8, layer);
    out.group(62, static_cast<int>(colour_index));
    out.group(66, 1);
    out.group(70, 64);
    out.group(71, vertex_count());
    out.group(72, face_count());
    for (const point3& v : vertices) {
        out.group(0, "VERTEX");
        out.group(70, 192);
        write_point(out, 10, v);
    }
    for (const face& f : faces) {
        out.group(0, "VERTEX");
        out.group(70, 128);
        for (int i = 0; i < 4; ++i)
            out.group(71 + i, static_cast<int>(static_cast<int64_t>(f[static_cast<std::size_t>(i)]) + 1));
    }
    out.group(0, "SEQEND");
}

std::string Polyface_mesh_::describe() const {
    return join_lines({"Polyline_ (polyface mesh)", coordinate_system_text(), "Vertices\t" + IntToStr(vertex_count()),
                       "Faces\t" + IntToStr(face_count())});
}
