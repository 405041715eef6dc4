// The encoder's entities: the groups each entity the painters draw writes,
// straight into the chunks, and the blocks, warnings and progress they
// report.
#include "drawing/dxf_writer.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "drawing/drawn_model.h"
#include "drawing/entities.h"
#include "files/opcje_tables.h"
#include "model/warnings.h"
#include "platform/files.h"

namespace {

constexpr point3 up{0, 0, 1};

// As the entities turn radians into the degrees they write.
constexpr double degrees_per_radian = 180.0 / std::numbers::pi;
double degrees(double radians) { return radians * degrees_per_radian; }

}  // namespace

DXF_Writer::DXF_Writer(std::string path) : path_(std::move(path)) { out_.spell_layers(&layers_); }

DXF_Writer::~DXF_Writer() {
    // The streaming thread stops before the file it writes goes.
    out_.stop_streaming();
}

DXF_Writer::entity_layer_names& DXF_Writer::entity_layer_entry(std::string_view name) {
    if (last_entity_layer_ && name == last_entity_layer_->first) return last_entity_layer_->second;
    auto it = entity_layers_.find(name);
    if (it == entity_layers_.end())
        it = entity_layers_.emplace(std::string(name), entity_layer_names{valid_warstwa(std::string(name))}).first;
    last_entity_layer_ = &*it;
    return it->second;
}

const std::string& DXF_Writer::entity_spelling(std::string_view name) {
    entity_layer_names& names = entity_layer_entry(name);
    if (!names.spelling) names.spelling = &layer_name(names.layer);
    return *names.spelling;
}

void DXF_Writer::line(const point3& a, const point3& b, int colour, std::string_view layer) {
    // The groups Line_ writes for a line of the drawing plane, without
    // making the entity.
    const std::string& spelt = entity_spelling(layer);
    out_.group(0, "LINE");
    out_.spelt_layer(spelt);
    if (colour != 256) out_.group(62, colour);
    out_.point(10, a);
    out_.point(11, b);
    drawn_.add(a);
    drawn_.add(b);
    if (model_) model_->line(a, b, colour, spelt);
}

void DXF_Writer::circle(const point3& centre, double radius, int colour, std::string_view layer) {
    const Circle_ c(up, centre, radius, colour);
    c.write_dxf(out_, entity_layer(layer));
    drawn_.add(centre.x - radius, centre.y - radius);
    drawn_.add(centre.x + radius, centre.y + radius);
    if (model_) model_->circle(c.position(), c.radius, c.colour_index, entity_spelling(layer));
}

void DXF_Writer::arc(const point3& centre, double radius, double start, double end, int colour,
                     std::string_view layer) {
    const Arc_ a(up, centre, radius, start, end, colour);
    a.write_dxf(out_, entity_layer(layer));
    drawn_.add(arc_extents(centre, radius, start, end));
    if (model_)
        model_->arc(a.position(), a.radius, degrees(a.start_angle), degrees(a.end_angle), a.colour_index,
                    entity_spelling(layer));
}

void DXF_Writer::insert(std::string_view block, const point3& at, const point3& scale, double rotation, int colour,
                        std::string_view layer) {
    // The groups Insert_ writes for an insert without attributes, without
    // making the entity and its matrix.
    const std::string& spelt = entity_spelling(layer);
    out_.group(0, "INSERT");
    out_.spelt_layer(spelt);
    if (colour != 256) out_.group(62, colour);
    out_.point(210, up);
    out_.point(10, at);
    if (!block.empty()) out_.group(2, block);
    if (scale.x != 1 || scale.y != 1 || scale.z != 1) {
        out_.group(41, scale.x);
        out_.group(42, scale.y);
        out_.group(43, scale.z);
    }
    // Insert_ keeps its rotation in radians and writes it in degrees: the
    // same two conversions give the same digits.
    const double turned = rotation / degrees_per_radian;
    if (turned != 0) out_.group(50, turned * degrees_per_radian);
    const auto known = block_boxes_.find(block);
    drawn_.add(known == block_boxes_.end() ? extents_box{} : insert_extents(known->second, at, scale, rotation));
    drawn_.add(at);
    if (model_) model_->insert(block, at, scale, turned != 0 ? turned * degrees_per_radian : 0.0, colour, spelt);
}

void DXF_Writer::text(const tekst& style, std::string_view shown, const point3& insertion, const point3& alignment,
                      double height, int rotation, int justification) {
    // The groups Text_ writes, without copying the text into an entity.
    const std::string& spelt = entity_spelling(style.layer);
    out_.group(0, "TEXT");
    out_.spelt_layer(spelt);
    out_.group(62, static_cast<int>(style.colour));  // a byte: never 256, "by layer"
    out_.point(10, insertion);
    out_.group(40, height);
    out_.group(50, rotation);
    out_.group(1, shown);
    out_.group(41, style.width_factor);
    if (justification != 0) {
        out_.point(11, point3_equal(alignment, point3_origin) ? insertion : alignment);
        out_.group(72, justification);
    }
    drawn_.add(text_extents(shown, insertion, point3_equal(alignment, point3_origin) ? insertion : alignment, height,
                            style.width_factor, rotation, justification));
    if (model_)
        model_->text(shown, insertion, point3_equal(alignment, point3_origin) ? insertion : alignment, height, rotation,
                     style.width_factor, style.colour, justification, spelt);
}

void DXF_Writer::block(const std::string& name, const std::string& definition) {
    // A list emptied by hand forgets its names.
    if (bend_blocks.empty()) bend_block_names.clear();
    if (bend_block_names.insert(name).second) {
        bend_blocks.push_back(definition);
        add_block_extents(definition, block_boxes_);
    }
}

void DXF_Writer::warning(const error_spec& warning) { error_add(warning); }

void DXF_Writer::progress(int position) { drawing_progress(position); }
