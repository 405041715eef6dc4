// The drawing model of a sheet taken from what the drawing file's encoder
// wrote, without reading the file back: the model the drawing reader would
// make of that file. The encoder hands the builder the text of its HEADER,
// TABLES and BLOCKS sections (small: read by the drawing reader itself for
// the layers, their styles and the blocks) and then each entity as it
// writes it; each value is taken as the file holds it (a real through its
// text of 15 digits, a text with its line breaks as blanks and cut where a
// line of the file ends for the reader), and the reader's rules follow (a
// colour of 0 or by layer takes the layer's, a layer the table does not
// declare is made, an insert's block is bound).
//
// Where the file would give the reader more to say than entities (a value
// that is no number, an insert of a block the file does not define, an
// entity of a layer of no name), the builder gives up and the caller reads
// the file.
//
// The entities are made on a thread of the builder's own while the encoder
// goes on: each call is copied into a block of records (its texts as far as
// the reader would keep them) that the thread takes once full; a few full
// blocks wait at most, then the encoder waits. finish() hands over the last
// block and waits for the thread; a failure of the thread comes out there.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "drawing/geometry.h"

class DXF_Object;
class DXF_Layer;
class Entity_List;
class record_block;
class record_pipe;

class drawn_model_builder {
public:
    drawn_model_builder();
    ~drawn_model_builder();
    drawn_model_builder(const drawn_model_builder&) = delete;
    drawn_model_builder& operator=(const drawn_model_builder&) = delete;

    // The file's text before its ENTITIES section, and where the header's
    // extents stand in it (npos: nowhere).
    void begin(std::string head, std::size_t extents_at);
    // The entities as the encoder writes them: the layer in the file's
    // spelling, a colour of 256 not written; an arc's angles and an
    // insert's rotation in degrees as written; an insert's scale as
    // written (all three 1: none written); a text's alignment point only
    // with a justification other than 0.
    void line(const point3& a, const point3& b, int colour, std::string_view layer);
    void circle(const point3& centre, double radius, int colour, std::string_view layer);
    void arc(const point3& centre, double radius, double start_degrees, double end_degrees, int colour,
             std::string_view layer);
    void insert(std::string_view block, const point3& at, const point3& scale, double rotation_degrees, int colour,
                std::string_view layer);
    void text(std::string_view shown, const point3& insertion, const point3& alignment, double height, int rotation,
              double width_factor, int colour, int justification, std::string_view layer);
    // Gives up: the model is not made.
    void give_up() { faithful_.store(false, std::memory_order_relaxed); }
    bool faithful() const { return faithful_.load(std::memory_order_relaxed); }
    // The model of the file at `path`, with the header's extents groups the
    // file was given at its end (empty: those of the header as written);
    // nullptr when the builder gave up.
    std::unique_ptr<DXF_Object> finish(std::string_view path, std::string_view extents);

private:
    struct state;
    std::unique_ptr<state> s_;
    std::atomic<bool> faithful_{true};
    // Last: its thread stops before the rest goes.
    std::unique_ptr<record_pipe> pipe_;

    // The entities made on the pipe's thread from its records.
    void make_entities(record_block& block);
    void make_line(const point3& a, const point3& b, int colour, std::string_view layer);
    void make_circle(const point3& centre, double radius, int colour, std::string_view layer);
    void make_arc(const point3& centre, double radius, double start_degrees, double end_degrees, int colour,
                  std::string_view layer);
    void make_insert(std::string_view block, const point3& at, const point3& scale, double rotation_degrees, int colour,
                     std::string_view layer);
    void make_text(std::string_view shown, const point3& insertion, const point3& alignment, double height,
                   int rotation, double width_factor, int colour, int justification, std::string_view layer);
    DXF_Layer* layer_named(std::string_view name);
    double real(double v);
    point3 point(const point3& p);
};

// The drawing command asked to keep the model of the drawing it writes to
// a file (the preview's): set while it lives, for the drawings on this
// thread.
class keep_drawn_model_scope {
public:
    keep_drawn_model_scope();
    ~keep_drawn_model_scope();
    keep_drawn_model_scope(const keep_drawn_model_scope&) = delete;
    keep_drawn_model_scope& operator=(const keep_drawn_model_scope&) = delete;
};
bool drawn_model_wanted();
// The model the last drawing kept, with the file it was written to; the
// next drawing that keeps one replaces it.
void store_drawn_model(std::string path, std::unique_ptr<DXF_Object> model);
// The kept model of the file at `path` when the file is still as that
// drawing wrote it (its size and time), else nullptr; either way nothing
// stays kept.
std::unique_ptr<DXF_Object> take_drawn_model(std::string_view path);
