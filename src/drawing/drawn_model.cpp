#include "drawing/drawn_model.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "drawing/containers.h"
#include "drawing/dxf_lines.h"
#include "drawing/dxf_reader.h"
#include "drawing/entities.h"
#include "platform/files.h"
#include "platform/number_text.h"
#include "platform/record_pipe.h"

namespace {

// The reader cuts every line of the file at this length.
constexpr std::size_t longest_line = 255;

// As much of a text as the reader keeps of its line.
std::string_view as_kept(std::string_view text) { return text.substr(0, std::min(text.size(), longest_line)); }

// A text as its value line reads back: its line breaks written as blanks,
// cut where the reader cuts a line.
std::string as_read(std::string_view text) {
    std::string s(as_kept(text));
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

}  // namespace

struct drawn_model_builder::state {
    // The reals read so far by their bits, one for each slot (a sheet gives
    // the same values again and again: a row's height, the end of a line
    // where the next begins); a slot that holds no finite value is empty.
    struct read_real {
        uint64_t bits = empty_bits;
        double read = 0;
    };
    static constexpr uint64_t empty_bits = 0x7FF8000000000001u;  // a NaN, never read
    static constexpr int real_slot_bits = 12;
    std::array<read_real, std::size_t{1} << real_slot_bits> reals{};
    std::unique_ptr<DXF_Object> model = std::make_unique<DXF_Object>();
    std::string head;
    std::size_t extents_at = std::string::npos;
    Entity_List* blocks = nullptr;
    DXF_Layer* last_layer = nullptr;
    bool begun = false;
};

namespace {

enum class model_record : uint8_t { line, circle, arc, insert, text };

// The most one entity's record takes: its values and two texts of a whole
// line (the reader keeps no more of a text).
constexpr std::size_t largest_record = 128 + 2 * record_block::text_room(longest_line);

}  // namespace

drawn_model_builder::drawn_model_builder()
    : s_(std::make_unique<state>()),
      pipe_(std::make_unique<record_pipe>([this](record_block& block) { make_entities(block); })) {}

drawn_model_builder::~drawn_model_builder() = default;

void drawn_model_builder::begin(std::string head, std::size_t extents_at) {
    s_->head = std::move(head);
    s_->extents_at = extents_at;
    s_->begun = true;
    // The layers, their styles and the blocks, by the reader itself; what
    // it could not read of them leaves the model to the file.
    DXF_Reader reader(dxf_bytes{s_->head + "  0\r\nEOF\r\n"}, [](const dxf_problem&) { return false; });
    reader.read_file();
    if (!reader.problems().empty()) give_up();
    s_->model->take_layers(reader.take_layers());
    if (DXF_Layer* zero = s_->model->find_layer("0")) s_->blocks = zero->find_entity_list("Block_");
}

DXF_Layer* drawn_model_builder::layer_named(std::string_view name) {
    const std::string_view read = name.substr(0, std::min(name.size(), longest_line));
    if (s_->last_layer && s_->last_layer->name == read) return s_->last_layer;
    s_->last_layer = &s_->model->layer(read);
    return s_->last_layer;
}

double drawn_model_builder::real(double v) {
    if (!std::isfinite(v)) {
        give_up();
        return v;
    }
    const auto bits = std::bit_cast<uint64_t>(v);
    state::read_real& slot = s_->reals[(bits * 0x9E3779B97F4A7C15u) >> (64 - state::real_slot_bits)];
    if (slot.bits == bits) return slot.read;
    // Most values' texts read back without being written.
    double read = 0;
    if (!general_text_value(v, 15, read)) {
        char text[general_text_room];
        const char* end = put_general_text(text, v, 15, '.');
        if (!dxf_values::real_number(std::string_view(text, static_cast<std::size_t>(end - text)), read)) {
            give_up();
            return read;
        }
    }
    slot = {bits, read};
    return read;
}

point3 drawn_model_builder::point(const point3& p) { return {real(p.x), real(p.y), real(p.z)}; }

namespace {

// The reader's rules for an entity of the ENTITIES section: a colour of 0
// (or none written) takes the layer's, the entity but an insert its
// layer's line type and width, and the layer files it.
void file_entity(DXF_Layer& layer, std::unique_ptr<DXF_Entity> e, bool layer_style = true) {
    if (layer_style) {
        e->set_line_type_name(layer.line_type_name);
        e->set_line_width(layer.line_width);
    }
    layer.add_entity(std::move(e));
}

int colour_read(int written, const DXF_Layer& layer) {
    const int given = written == 256 ? 0 : written;
    return given == 0 ? layer.colour_index : given;
}

}  // namespace

// --- the entities handed over, and made on the builder's thread ------------------------------

void drawn_model_builder::line(const point3& a, const point3& b, int colour, std::string_view layer) {
    if (!faithful()) return;
    record_block& r = pipe_->room(largest_record);
    r.put(model_record::line);
    r.put(a);
    r.put(b);
    r.put(colour);
    r.put_text(as_kept(layer));
}

void drawn_model_builder::circle(const point3& centre, double radius, int colour, std::string_view layer) {
    if (!faithful()) return;
    record_block& r = pipe_->room(largest_record);
    r.put(model_record::circle);
    r.put(centre);
    r.put(radius);
    r.put(colour);
    r.put_text(as_kept(layer));
}

void drawn_model_builder::arc(const point3& centre, double radius, double start_degrees, double end_degrees, int colour,
                              std::string_view layer) {
    if (!faithful()) return;
    record_block& r = pipe_->room(largest_record);
    r.put(model_record::arc);
    r.put(centre);
    r.put(radius);
    r.put(start_degrees);
    r.put(end_degrees);
    r.put(colour);
    r.put_text(as_kept(layer));
}

void drawn_model_builder::insert(std::string_view block, const point3& at, const point3& scale, double rotation_degrees,
                                 int colour, std::string_view layer) {
    if (!faithful()) return;
    record_block& r = pipe_->room(largest_record);
    r.put(model_record::insert);
    r.put(at);
    r.put(scale);
    r.put(rotation_degrees);
    r.put(colour);
    r.put_text(as_kept(block));
    r.put_text(as_kept(layer));
}

void drawn_model_builder::text(std::string_view shown, const point3& insertion, const point3& alignment, double height,
                               int rotation, double width_factor, int colour, int justification,
                               std::string_view layer) {
    if (!faithful()) return;
    record_block& r = pipe_->room(largest_record);
    r.put(model_record::text);
    r.put(insertion);
    r.put(alignment);
    r.put(height);
    r.put(rotation);
    r.put(width_factor);
    r.put(colour);
    r.put(justification);
    r.put_text(as_kept(shown));
    r.put_text(as_kept(layer));
}

void drawn_model_builder::make_entities(record_block& block) {
    while (!block.read_all()) {
        switch (block.get<model_record>()) {
            case model_record::line: {
                const auto a = block.get<point3>();
                const auto b = block.get<point3>();
                const int colour = block.get<int>();
                make_line(a, b, colour, block.get_text());
                break;
            }
            case model_record::circle: {
                const auto centre = block.get<point3>();
                const auto radius = block.get<double>();
                const int colour = block.get<int>();
                make_circle(centre, radius, colour, block.get_text());
                break;
            }
            case model_record::arc: {
                const auto centre = block.get<point3>();
                const auto radius = block.get<double>();
                const auto start = block.get<double>();
                const auto end = block.get<double>();
                const int colour = block.get<int>();
                make_arc(centre, radius, start, end, colour, block.get_text());
                break;
            }
            case model_record::insert: {
                const auto at = block.get<point3>();
                const auto scale = block.get<point3>();
                const auto rotation = block.get<double>();
                const int colour = block.get<int>();
                const std::string_view name = block.get_text();
                make_insert(name, at, scale, rotation, colour, block.get_text());
                break;
            }
            case model_record::text: {
                const auto insertion = block.get<point3>();
                const auto alignment = block.get<point3>();
                const auto height = block.get<double>();
                const int rotation = block.get<int>();
                const auto width_factor = block.get<double>();
                const int colour = block.get<int>();
                const int justification = block.get<int>();
                const std::string_view shown = block.get_text();
                make_text(shown, insertion, alignment, height, rotation, width_factor, colour, justification,
                          block.get_text());
                break;
            }
        }
    }
}

void drawn_model_builder::make_line(const point3& a, const point3& b, int colour, std::string_view layer) {
    if (!faithful()) return;
    DXF_Layer& l = *layer_named(layer);
    file_entity(l, std::make_unique<Line_>(point(a), point(b), colour_read(colour, l)));
}

void drawn_model_builder::make_circle(const point3& centre, double radius, int colour, std::string_view layer) {
    if (!faithful()) return;
    DXF_Layer& l = *layer_named(layer);
    file_entity(l, std::make_unique<Circle_>(point3_unit_z, point(centre), real(radius), colour_read(colour, l)));
}

void drawn_model_builder::make_arc(const point3& centre, double radius, double start_degrees, double end_degrees,
                                   int colour, std::string_view layer) {
    if (!faithful()) return;
    DXF_Layer& l = *layer_named(layer);
    file_entity(l, std::make_unique<Arc_>(point3_unit_z, point(centre), real(radius), real(start_degrees),
                                          real(end_degrees), colour_read(colour, l)));
}

void drawn_model_builder::make_insert(std::string_view block, const point3& at, const point3& scale,
                                      double rotation_degrees, int colour, std::string_view layer) {
    if (!faithful()) return;
    DXF_Layer& l = *layer_named(layer);
    const std::string name = as_read(block);
    // An insert of a block the file does not define is the reader's to report.
    if (!name.empty() && (!s_->blocks || !s_->blocks->find_block(name))) {
        give_up();
        return;
    }
    auto one_for_none = [](double s) { return s == 0 ? 1.0 : s; };
    point3 read_scale{1, 1, 1};
    if (scale.x != 1 || scale.y != 1 || scale.z != 1)
        read_scale = {one_for_none(real(scale.x)), one_for_none(real(scale.y)), one_for_none(real(scale.z))};
    auto insert = std::make_unique<Insert_>(point3_unit_z, point(at), read_scale,
                                            rotation_degrees != 0 ? real(rotation_degrees) : 0.0,
                                            colour_read(colour, l), std::vector<std::unique_ptr<Attrib_>>{}, name);
    if (s_->blocks) insert->bind_block_list(s_->blocks);
    file_entity(l, std::move(insert), false);
}

void drawn_model_builder::make_text(std::string_view shown, const point3& insertion, const point3& alignment,
                                    double height, int rotation, double width_factor, int colour, int justification,
                                    std::string_view layer) {
    if (!faithful()) return;
    DXF_Layer& l = *layer_named(layer);
    const point3 at = point(insertion);
    const point3 aligned = justification != 0 ? point(alignment) : point3_origin;
    file_entity(l, std::make_unique<Text_>(point3_unit_z, at, aligned, as_read(shown), real(height), real(width_factor),
                                           colour_read(colour, l), justification, dxf_whole_degrees(rotation)));
}

std::unique_ptr<DXF_Object> drawn_model_builder::finish(std::string_view path, std::string_view extents) {
    pipe_->finish();
    // The model is made: the room faulted in ahead for more entities goes.
    give_back_entity_room_ahead();
    if (!faithful() || !s_->begun) return nullptr;
    // The header's extents as the file holds them at its end, read as the
    // reader reads them; where they do not stand, the reader takes those of
    // everything it read.
    std::string head = std::move(s_->head);
    if (!extents.empty() && s_->extents_at != std::string::npos && s_->extents_at + extents.size() <= head.size())
        head.replace(s_->extents_at, extents.size(), extents);
    DXF_Reader reader(dxf_bytes{head + "  0\r\nEOF\r\n"}, [](const dxf_problem&) { return false; });
    reader.read_file();
    point3 max = reader.extents_max();
    point3 min = reader.extents_min();
    if (!reader.header_extents_stand()) s_->model->update_extents(max, min);
    std::unique_ptr<DXF_Object> model = std::move(s_->model);
    model->name = ExtractFileName(path);
    model->set_extents(max, min);
    return model;
}

// --- the model kept for the preview ----------------------------------------------------------

namespace {

thread_local int keeping = 0;

struct kept_model {
    std::string path;
    int64_t size = -1;
    TDateTime time = 0;
    std::unique_ptr<DXF_Object> model;
};

kept_model& kept() {
    static kept_model k;
    return k;
}

}  // namespace

keep_drawn_model_scope::keep_drawn_model_scope() { ++keeping; }

keep_drawn_model_scope::~keep_drawn_model_scope() { --keeping; }

bool drawn_model_wanted() { return keeping > 0; }

void store_drawn_model(std::string path, std::unique_ptr<DXF_Object> model) {
    kept_model& k = kept();
    k.model.reset();
    k.size = file_byte_size(path);
    k.time = FileDateTime(path);
    k.path = std::move(path);
    k.model = std::move(model);
}

std::unique_ptr<DXF_Object> take_drawn_model(std::string_view path) {
    kept_model& k = kept();
    std::unique_ptr<DXF_Object> model = std::move(k.model);
    const bool same = model && k.path == path && k.size >= 0 && file_byte_size(path) == k.size &&
                      FileDateTime(path) == k.time;
    k.path.clear();
    return same ? std::move(model) : nullptr;
}
