// The containers of a drawing: a drawing (DXF_Object) holds layers, a layer
// holds one entity list per entity class, an entity list holds the
// entities. A selection (selection_lists) names the entity lists that the
// preview and printing draw.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "drawing/dxf_problems.h"
#include "drawing/entities.h"
#include "drawing/geometry.h"
#include "platform/page_arrays.h"

class DXF_Layer;
class job_feedback;
class TStringList;

// Looks texts up by a view without making a string.
struct text_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// An allocator whose vectors grow without setting what they grow by: each
// element made without a value is left as it comes (a plain record, written
// before it is read), so that the pages of a vector of millions are first
// touched by the threads that fill it, and whose large vectors lie in large
// pages.
template <class T>
struct unset_allocator : large_page_allocator<T> {
    template <class U>
    struct rebind {
        using other = unset_allocator<U>;
    };
    unset_allocator() = default;
    template <class U>
    unset_allocator(const unset_allocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
template <class T>
using unset_vector = std::vector<T, unset_allocator<T>>;

// The entities of a list: a list of millions lies in large pages, and the
// room it outgrows goes back at once (the largest arrays of a drawing, made
// while it is drawn, would otherwise stay beside the model).
using entity_vector =
    std::vector<std::unique_ptr<DXF_Entity>, large_page_allocator<std::unique_ptr<DXF_Entity>, false>>;

// A list keeps each entity's box (`drawn_bounds` in the plane), made in one
// pass over the entities added since when first needed (a box, a drawing),
// and, with its index, what each entity's drawing leaves of the canvas's
// state (`trace_draw_state`): adding an entity only files it. An entity
// changed after that gets them again through `refresh_box`. A list of
// lines, texts, circles, arcs or points (boxes told from a few of the
// entity's own values) holds its boxes only once `box` or the index asks
// for them: a drawing of the whole list tells each entity's box again as it
// comes to it, the same box, so that the fitted view of a sheet of millions
// of entities holds none. For a drawing
// with a visible rectangle over less than half of the list's extent (a
// band of a picture painted in bands: the whole picture's rectangle) it
// keeps a spatial index of the boxes (a uniform grid, built on first use or
// by `prepare_index`, forgotten by every change), so that only the entities
// that reach into the rectangle are visited; the pen and font state the
// skipped ones would hand on is put on the canvas from what was traced. A
// long list is made in runs on several threads (see `run_sizes`).
class Entity_List {
public:
    Entity_List(std::string name, DXF_Layer* owner = nullptr);
    ~Entity_List();
    Entity_List(const Entity_List&) = delete;
    Entity_List& operator=(const Entity_List&) = delete;

    // The class name of its entities ("Line_"); "Block_" holds the blocks.
    const std::string name;
    DXF_Layer* owner;

    void add(std::unique_ptr<DXF_Entity> entity);
    int count() const { return static_cast<int>(entities_.size()); }
    // What the entity's drawing may touch in drawing units (a block's is
    // unbounded: its children come after it); see entity_bounds.
    const world_box& box(int i) const {
        derive();
        hold_boxes();
        return boxes_[static_cast<std::size_t>(i)];
    }
    void refresh_box(int i);
    DXF_Entity& entity(int i) const { return *entities_[static_cast<std::size_t>(i)]; }
    const entity_vector& entities() const { return entities_; }
    // Takes the last entity out of the list.
    std::unique_ptr<DXF_Entity> take_last();
    // Takes every entity out of the list, in order: the list is left as
    // take_last leaves it once it has taken them all.
    entity_vector take_all();
    // Adds the entities in order, as `add` adds each.
    void add_all(entity_vector entities);

    // Draws every entity in order. With `visible` (drawing units, the
    // caller's clip grown by the pixels that pens and point markers reach
    // beyond an entity's points) and no transform, an entity whose box lies
    // wholly outside it is not drawn; it only leaves the pen and font as
    // its drawing would (the canvas is as the whole list's drawing leaves
    // it, entity by entity). Without a transform an insert or polyline whose
    // box projects into one pixel is drawn as that pixel, in the pen colour
    // its drawing would leave (the margin of texts too small to be drawn in
    // the view left out of the box). Entities of colour 256 draw in the
    // layer's. `picture`, when `visible` is one part of a picture painted
    // in parts (a band), is the whole picture's rectangle: a part of a
    // picture over most of the list builds no index for the strip it shows
    // (an index built already serves it).
    void draw(TCanvas& canvas, const matrix4* t, dxf_projection projection, const void* owner,
              const world_box* visible = nullptr, const world_box* picture = nullptr) const;
    // Builds the spatial index now (else the first drawing with a visible
    // rectangle over less than half of the list's extent builds it).
    void prepare_index() const;
    // Whether the spatial index is built.
    bool indexed() const;
    // Makes what a drawing of the whole list needs now (else the first
    // drawing makes it): each entity's box, but for a list that tells its
    // boxes again as it draws (see above), the extent of its boxes alone.
    void prepare_boxes() const { derive(); }
    // Whether the list holds each entity's box (see above).
    bool boxes_held() const { return boxes_held_.load(std::memory_order_acquire); }
    // As prepare_boxes, and grows `max` and `min` by every entity's extents
    // as update_extents does, the entities not yet boxed in the same runs
    // as their boxes: the same extents, one pass over the entities.
    void prepare_boxes(point3& max, point3& min) const;
    // As prepare_boxes(max, min) for each list in turn, the lists made at
    // once: the runs of all of them (the lists of inserts and of blocks,
    // which share the blocks, one after another in one run) taken by the
    // threads, the largest first; the same boxes and extents.
    static void prepare_boxes(const std::vector<const Entity_List*>& lists, point3& max, point3& min);
    // Whether drawings use the spatial index (on by default); off, every
    // entity is visited and tested, the walk the index is measured against.
    static void use_index(bool on);
    // A list of at least twice `least` entities is made (its boxes, traces
    // and index) in runs of at least `least` entities on several threads
    // at once, at most `most` runs; what is made does not depend on the
    // runs. By default (0) 32,768 entities and the machine's cores (at most 8).
    static void run_sizes(std::size_t least, std::size_t most);
    void update_extents(point3& max, point3& min) const;

    // The first block of that exact name, nullptr when there is none (by
    // an index, kept while blocks are added and rebuilt after a removal).
    const Block_* find_block(std::string_view block_name) const;

private:
    struct grid;  // the spatial index
    // The extent of the finite boxes of a list and how many there are (and,
    // for a run that makes them, whether any of its entities reads data
    // beyond itself).
    struct box_extent {
        world_box box{0, 0, 0, 0};
        std::size_t count = 0;
        bool far = false;
        void add(const world_box& b, std::size_t boxes) {
            if (boxes == 0) return;
            if (count == 0) box = b;
            box = {std::min(box.xmin, b.xmin), std::min(box.ymin, b.ymin), std::max(box.xmax, b.xmax),
                   std::max(box.ymax, b.ymax)};
            count += boxes;
        }
    };
    // What one entity's drawing leaves (draw_trace): the pen style and width
    // it sets (-1 none) or `replay`; its texts stand in texts_ from
    // text_begin_[i] to text_begin_[i + 1].
    struct effect {
        int8_t style;
        bool replay;
        int32_t width;
    };
    struct text_step {
        double height;
        double width_factor;
        int32_t justification;
        uint32_t entity;
    };

    entity_vector entities_;
    // What is made of the entities in one pass (derive): index-aligned with
    // the first `derived_count_` of them (the traces with the first
    // `traced_count_`).
    // Empty, for a list whose boxes are told again, until they are held.
    mutable unset_vector<world_box> boxes_;
    // Whether its entities' boxes are told again rather than held until
    // asked for (lines, texts, circles, arcs, points), and whether they are
    // held now (boxes_ then covers the first derived_count_ entities).
    bool told_boxes_;
    mutable std::atomic<bool> boxes_held_;
    // Entity i's box, held or told.
    world_box box_of(std::size_t i) const;
    // Holds every derived entity's box (made in runs on several threads).
    void hold_boxes() const;
    void hold_boxes_locked() const;
    // For a list under the pixel rule, index-aligned too: the margin its
    // texts' fonts add to the box and the largest of those texts.
    struct text_reach {
        double margin;
        double text_height;
    };
    mutable unset_vector<text_reach> reach_;
    // For a list of inserts: the boxes of the pieces of each entity whose
    // pieces lie apart (drawn_parts), from part_begin_[i] to
    // part_begin_[i + 1] in parts_ (none for an entity of one piece).
    mutable std::vector<uint32_t> part_begin_;
    mutable std::vector<world_box> parts_;
    void add_parts(const DXF_Entity& e, std::vector<entity_bounds>& scratch) const;
    // Whether entity i draws nothing inside `visible` (its box, or each of
    // its pieces' boxes, wholly outside).
    bool outside(std::size_t i, const world_box& visible) const;
    mutable unset_vector<effect> effects_;  // index-aligned too
    mutable unset_vector<uint32_t> text_begin_{0};
    mutable unset_vector<text_step> texts_;
    mutable bool traces_stale_ = false;  // an entity before the last changed: traced again with the index
    // The entities traced (made with the index, which alone reads the traces).
    mutable std::size_t traced_count_ = 0;
    // Traces the entities derived but not yet traced.
    void trace_rest() const;
    // The extent of the finite boxes made so far (made again after a box
    // changed).
    mutable box_extent extent_;
    mutable bool extent_valid_ = true;
    mutable std::unique_ptr<grid> index_;
    // Index-aligned too: what each entity's drawing reads beyond the object
    // (see far_data_of), fetched ahead with the object; nullptr for nothing.
    // Only ever fetched, so an address gone stale costs time, not safety.
    // Empty while none of the entities covered reads anything beyond itself
    // (a list of millions of lines or texts holds no array of nothing).
    mutable unset_vector<const void*> far_data_;
    const void* far_of(std::size_t i) const { return far_data_.empty() ? nullptr : far_data_[i]; }
    // Asks the processor for the far data of an entity drawn soon: a
    // polyline's vertices (24 bytes each, most of a line of sixteen in four
    // lines of the cache) and an insert's transform run longer than others'.
    void fetch_far(const void* far) const {
        const auto* p = static_cast<const char*>(far);
        __builtin_prefetch(p);
        __builtin_prefetch(p + 64);
        if (pixel_rule_) {
            __builtin_prefetch(p + 128);
            __builtin_prefetch(p + 192);
        }
    }
    // The far data of the first derived_count_ entities kept, once one has some.
    void keep_far_data() const;
    bool pixel_rule_;   // its entities cost more to draw than a pixel
    bool parts_rule_;   // its entities' pieces may lie apart
    bool blocks_rule_;  // it holds blocks ("Block_")
    mutable std::unordered_map<std::string_view, const Block_*, text_hash, std::equal_to<>> blocks_;
    mutable bool blocks_valid_ = true;
    // The entities the derived data covers; all of them once derived_ is set.
    mutable std::size_t derived_count_ = 0;
    mutable std::atomic<bool> derived_{true};
    // Makes what is made of the entities not yet covered (several drawing
    // threads may ask at once: the first makes it).
    void derive() const {
        if (!derived_.load(std::memory_order_acquire)) derive_all();
    }
    void derive_all() const;
    // With `max` and `min`, grows them as update_extents does.
    void derive_locked(point3* max = nullptr, point3* min = nullptr) const;
    // The parts of derive_locked: the room made for the entities not yet
    // covered (and `max` and `min` grown by those covered), giving how many
    // runs make them (0: none to make); one run over [first, last), its
    // extents into `max` and `min` (when given) and the extent of its finite
    // boxes into `extent`; the runs' extents joined in order, the list then
    // covered whole.
    std::size_t derive_begin(point3* max, point3* min) const;
    void derive_run(std::size_t first, std::size_t last, box_extent& extent, point3* max, point3* min) const;
    void derive_end(const std::vector<box_extent>& run_extents) const;

    // What entity i's drawing leaves, its texts appended to `texts`.
    effect traced(std::size_t i, draw_trace& scratch, unset_vector<text_step>& texts) const;
    // Appends the trace of entity i (the next to be traced).
    void trace(std::size_t i, draw_trace& scratch) const;
    void drop_last_trace();
    void retrace_all() const;
    // Draws entity i, `e` (an entity wholly outside `visible` only applies its state).
    void draw_one(TCanvas& canvas, std::size_t i, const DXF_Entity& e, dxf_projection projection, const void* owner,
                  const world_box* visible) const;
    // Whether a rectangle holds over half of the finest grid of the list's
    // boxes (told from their extent, with or without an index).
    bool most_of_grid(const world_box& r) const;
    // The drawing through the index; false (nothing drawn) when the
    // rectangle holds so much of the list that visiting all costs less, or
    // when there is no index and the whole `picture` (if given) holds so
    // much.
    bool draw_indexed(TCanvas& canvas, dxf_projection projection, const void* owner, const world_box& visible,
                      const world_box* picture) const;
};

class DXF_Layer {
public:
    // No entity lists; colour 0, no line type, width 0.
    explicit DXF_Layer(std::string name);
    DXF_Layer(const DXF_Layer&) = delete;
    DXF_Layer& operator=(const DXF_Layer&) = delete;

    const std::string name;
    std::string line_type_name;
    int32_t colour_index = 0;
    int32_t line_width = 0;
    const std::vector<std::string>& entity_list_names() const { return names_; }
    const std::vector<std::unique_ptr<Entity_List>>& entity_lists() const { return lists_; }

    int count() const { return static_cast<int>(lists_.size()); }
    // Files the entity in the list named after its class (made when
    // missing); a colour of 0 or 256 becomes the layer's. Raises "Entity
    // list ID mismatch" when the names and the lists fall out of step.
    bool add_entity(std::unique_ptr<DXF_Entity> entity);
    // The list of that name, made and appended when missing.
    Entity_List& entity_list(std::string_view list_name);
    // The list of that name, nullptr when there is none.
    Entity_List* find_entity_list(std::string_view list_name) const;
    // Removes every list of that exact name, last first; the lists are
    // destroyed when `release` is set, else handed back.
    std::vector<std::unique_ptr<Entity_List>> remove_entity_list(std::string_view list_name, bool release);
    void update_extents(point3& max, point3& min) const;

private:
    std::vector<std::string> names_;
    std::vector<std::unique_ptr<Entity_List>> lists_;
    Entity_List* last_list_ = nullptr;  // the list the last entity went to
};

class DXF_Object {
public:
    // No layers; "Untitled" when no name is given; both extents (0, 0, 0).
    explicit DXF_Object(std::string name = {});
    DXF_Object(const DXF_Object&) = delete;
    DXF_Object& operator=(const DXF_Object&) = delete;

    // A drawing read from a drawing file: named after the file (without its
    // folder), with the extents and layers the reader found. What the reader
    // could not read goes to `answer` as it is met (the preview's boxes
    // unless another is given) and, when asked, into `problems`; a file
    // that cannot be opened raises EInOutError.
    static std::unique_ptr<DXF_Object> create_from_file(std::string_view path,
                                                        const dxf_problem_answer& answer = show_dxf_problem,
                                                        std::vector<dxf_problem>* problems = nullptr);

    std::string name;

    // Generates the drawing file of the current project at the path through
    // the drawing writer; the drawing's own layers are not written. The
    // writer's sink checks `feedback` at every chunk (job_cancelled) and
    // stops at the drawing budget (drawing_too_large); either way the old
    // file stays and the temporary file goes. An empty path draws the sheet
    // and writes no file.
    void save(std::string_view path, job_feedback* feedback = nullptr);

    int layer_count() const { return static_cast<int>(layers_.size()); }
    const std::vector<std::unique_ptr<DXF_Layer>>& layers() const { return layers_; }
    // A new layer; one of that name is returned when `allow_existing` is
    // set, else "Attempted to create layer with existing name" is raised.
    DXF_Layer& create_layer(std::string_view layer_name, bool allow_existing);
    // Raises "Attempted to add to unnamed layer" when there is no layer of that name.
    bool add_entity_to_layer(std::unique_ptr<DXF_Entity> entity, std::string_view layer_name);
    // The layer of that exact name, made and appended when missing.
    DXF_Layer& layer(std::string_view layer_name);
    DXF_Layer* find_layer(std::string_view layer_name) const;
    // Moves every entity of `other` into the layers and lists of the same
    // names here (each list's entities arriving last first) and binds the
    // moved inserts (those of the lists of inserts, "Insert_", where layers
    // file them) to the blocks of layer "0"; `other` keeps empty lists.
    bool merge(DXF_Object& other);
    // The drawing's name; each layer's name after two blanks and each of its
    // entity lists' names after four, with the layer or list as the object.
    void fill_names(TStringList& strings) const;
    point3 max_extents() const { return max_extents_; }
    point3 min_extents() const { return min_extents_; }
    void set_extents(const point3& max, const point3& min);
    void update_extents(point3& max, point3& min) const;
    // Builds the spatial index of every entity list now.
    void prepare_index() const;
    // Makes the boxes of every entity list's entities now (see
    // Entity_List::prepare_boxes).
    void prepare_boxes() const;
    // As prepare_boxes, and grows `max` and `min` as update_extents does,
    // in the same pass.
    void prepare_boxes(point3& max, point3& min) const;
    // Takes over layers (the reader's).
    void take_layers(std::vector<std::unique_ptr<DXF_Layer>> layers);

private:
    std::vector<std::unique_ptr<DXF_Layer>> layers_;
    std::unordered_map<std::string_view, DXF_Layer*, text_hash, std::equal_to<>> index_;  // first of a name
    point3 max_extents_;
    point3 min_extents_;
    DXF_Layer& append_layer(std::string_view layer_name);
};

// The entity lists the preview and printing draw; it owns none of them.
class selection_lists {
public:
    // Writes the drawing file of the current project at the path (through
    // an empty drawing's save, with its feedback and empty path).
    static void make_drawing(std::string_view path, job_feedback* feedback = nullptr);
    void add(Entity_List* list) { lists_.push_back(list); }
    void clear() { lists_.clear(); }
    int count() const { return static_cast<int>(lists_.size()); }
    Entity_List* operator[](int i) const { return lists_[static_cast<std::size_t>(i)]; }
    const std::vector<Entity_List*>& lists() const { return lists_; }

private:
    std::vector<Entity_List*> lists_;
};
