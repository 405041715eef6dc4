// The drawing file's encoder: the sections of "rysunek.dxf" (HEADER,
// TABLES, BLOCKS, ENTITIES) as code and value lines in chunks, each layer
// group in the spelling the layer table declares and, with [inne] "acad",
// the handles numbered in file order. As a sink it takes the entities the
// painters draw and the pipe-bend blocks they define. Streaming, each full
// chunk goes into a temporary file beside the target while the next one
// fills and is then let go, so the memory of a drawing does not grow with
// its file; the temporary file is renamed over the target once the drawing
// is complete, and a failure leaves the old file as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "drawing/drawing_sink.h"
#include "drawing/dxf_extents.h"
#include "drawing/dxf_groups.h"
#include "drawing/dxf_sections.h"
#include "drawing/geometry.h"

class OutputFile;
class drawn_model_builder;

class DXF_Writer final : public drawing_sink {
public:
    // Keeps the path the drawing goes to; nothing is opened or written
    // until start_streaming(), or write_out() for the groups kept in
    // memory.
    explicit DXF_Writer(std::string path);
    // Drops the groups and any temporary file; the file is left as it was
    // unless the drawing was written out.
    ~DXF_Writer() override;
    DXF_Writer(const DXF_Writer&) = delete;
    DXF_Writer& operator=(const DXF_Writer&) = delete;

    const std::string& path() const { return path_; }
    // The groups written so far (those kept in memory: all of them unless
    // the encoder streams).
    dxf_group_output& out() { return out_; }
    const dxf_group_output& out() const { return out_; }

    // From now on the groups go into a temporary file beside the target as
    // each chunk fills, the chunks written let go (the groups written so
    // far first). Raises EInOutError when the file cannot be made.
    void start_streaming();

    // The sheet's extents, set by write_header.
    point3 extents_max{};
    point3 extents_min{};
    // The extents of the entities written since the header, each insert by
    // its block's entities; the header takes them when the file is written
    // out (those of write_header while nothing was drawn).
    const extents_box& drawn_extents() const { return drawn_; }

    // From the ENTITIES section on, the drawing model of the file is built
    // as it is written (nullptr: none); `builder` must outlive the drawing.
    void keep_model(drawn_model_builder* builder) { model_ = builder; }
    // The groups of the header's extents that write_out puts in place of
    // the sheet's: empty when nothing was drawn or there is no header.
    std::string written_extents() const;

    // ---- the sink ----

    void line(const point3& a, const point3& b, int colour, std::string_view layer) override;
    void circle(const point3& centre, double radius, int colour, std::string_view layer) override;
    void arc(const point3& centre, double radius, double start, double end, int colour,
             std::string_view layer) override;
    void insert(std::string_view block, const point3& at, const point3& scale, double rotation, int colour,
                std::string_view layer) override;
    void text(const tekst& style, std::string_view text, const point3& insertion, const point3& alignment,
              double height, int rotation, int justification) override;
    // A pipe-bend block: collected into bend_blocks, each name once.
    void block(const std::string& name, const std::string& definition) override;
    // Into the warnings list.
    void warning(const error_spec& warning) override;
    // The progress bar of the drawing.
    void progress(int position) override;

    // The definitions of the pipe-bend blocks the sheet defined, in the
    // order first defined, each name once; they go into the BLOCKS
    // section.
    std::vector<std::string> bend_blocks;
    // The names of the collected bend blocks, each once; forgotten when
    // bend_blocks is emptied.
    std::unordered_set<std::string> bend_block_names;

    // ---- the sections ----

    // Prepares the sheet state of `sheet` (unit, factors, profile offsets)
    // and writes the HEADER section. Its $EXTMIN and $EXTMAX hold the
    // sheet's extents in fields of a fixed width, which write_out fills with
    // the extents of what was drawn.
    void write_header(sheet_kind sheet);
    // The TABLES section: line types, the text style, the layers.
    void write_tables();
    // The LAYER table: each layer of the settings once, under its first
    // row's spelling.
    void write_layers();
    // The BLOCKS section: the bend blocks written ahead (`bends`, those the
    // sheet is expected to define), then the symbol blocks `sheet` needs,
    // each once.
    void write_blocks(sheet_kind sheet, const std::vector<std::string>& bends = {});
    // The ENTITIES section's head and end, and the file's end.
    void begin_entities();
    void end_entities();
    void end_file();

    // Whether the bend blocks the sheet defined are those written ahead.
    bool bends_as_written() const { return bend_blocks == bends_ahead_; }
    // The spelling the file gives a layer name (the one its layer table declares).
    const std::string& layer_name(std::string_view name) const { return layers_.spelling(name); }
    // Writes the file once, through a temporary file renamed over the
    // target, its header's extents those of what was drawn: streaming, what is left of the chunks (the bend blocks
    // defined must be those written ahead: std::logic_error otherwise);
    // from memory, the groups with the bend blocks the sheet defined in
    // place of those written ahead, every layer in its declared spelling
    // and, with [inne] "acad", the handles numbered in file order.
    void write_out();

private:
    // The layer an entity on `name` goes on (valid_warstwa), and its
    // spelling in the file (layer_name), each found once per name.
    struct entity_layer_names {
        std::string layer;
        const std::string* spelling = nullptr;  // not asked for yet
    };
    entity_layer_names& entity_layer_entry(std::string_view name);
    const std::string& entity_layer(std::string_view name) { return entity_layer_entry(name).layer; }
    const std::string& entity_spelling(std::string_view name);

    std::size_t blocks_at_ = std::string::npos;  // where the bend blocks go
    // Where the header's extents stand (npos: no header yet), the boxes of
    // the blocks the file defines and the box of what was drawn.
    std::size_t extents_at_ = std::string::npos;
    block_boxes block_boxes_;
    extents_box drawn_;
    // The bend blocks written ahead of the sheet, and where they end.
    std::vector<std::string> bends_ahead_;
    std::size_t bends_end_ = std::string::npos;
    layer_spellings layers_;
    // Emptied whenever the layer table changes (the spellings with it).
    std::unordered_map<std::string, entity_layer_names, text_hash, std::equal_to<>> entity_layers_;
    // The entry entity_layer_entry found last (most entities follow one of
    // the same layer); null when the map was emptied.
    std::pair<const std::string, entity_layer_names>* last_entity_layer_ = nullptr;

    drawn_model_builder* model_ = nullptr;
    std::string path_;
    dxf_group_output out_;
    std::unique_ptr<OutputFile> stream_file_;
    int stream_handle_ = 100;
};

// Moves the progress bar of a drawing to `position` (0 to 100).
void drawing_progress(int position);

// One pass of a drawing file into `out`: the header of `kind` (progress
// 10), the tables (30), the blocks with `bends` written ahead (50), the
// sheet's ENTITIES (100) and the end of the file. The ENTITIES are drawn
// on the calling thread and written by `out` on a thread of its own
// (sink_on_thread), in the order drawn. The profile sheet's state is left
// in `sheet`.
struct profile_sheet_state;
void write_sheet(DXF_Writer& out, sheet_kind kind, const std::vector<std::string>& bends, profile_sheet_state& sheet);

// The drawing file of the sheet the preview's buttons choose, written to
// `path`: HEADER (progress 10), TABLES (30), BLOCKS (50), the sheet's
// ENTITIES (100), then EOF, streamed into a temporary file renamed over
// the target at the end; the progress bar over the main window's status
// bar shows meanwhile unless the preview has a window of its own. The
// profile sheet's bend blocks are worked out ahead (the segments that bend
// drawn into a sink that records them), so that the file streams while
// the sheet is drawn; should the sheet define others, it is drawn again
// with those. The encoder checks the drawing's feedback
// (drawing().feedback) and the drawing budget at every chunk, and the
// prediction checks the feedback too: a stopped drawing (job_cancelled,
// drawing_too_large) leaves the old file and no temporary file. An empty
// path draws the sheet and writes no file. After the profile sheet, what it
// leaves for the quantities goes into the project (sheet_materials::apply),
// the band rows the drawing command showed for their data are hidden
// again, and the profile panel shows the datum of the selected profile.
void write_drawing_file(const std::string& path);
// The same with the bend blocks expected of the profile sheet given in
// place of those worked out ahead.
void write_drawing_file(const std::string& path, std::vector<std::string> bends);
