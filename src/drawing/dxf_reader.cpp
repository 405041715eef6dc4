/*
 * Reads a DXF drawing into layers of entities. Groups come from dxf_lines; read_file looks for the
 * HEADER, TABLES, BLOCKS and ENTITIES sections in that order, and each section's reader walks
 * groups until its end marker. A reader can hand one group back with push_back, and next_group
 * then returns it again. Entity readers fill the shared records record_ and inner_record_ before
 * an entity is built. Errors are thrown through fail: read_entities reports and skips those of one
 * entity, and read_file reports the rest as fatal, keeping what was read before.
 */
#include "drawing/dxf_reader.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model/messages.h"
#include "platform/forms.h"
#include "platform/services.h"
#include "platform/sysutils.h"

namespace {

using dxf_values::real_number;
using dxf_values::whole_number;

// The message of a failed entity, for example "Error reading POLYLINE entity" for the keyword
// POLYLINE.
std::string entity_error(std::string_view keyword) { return "Error reading " + std::string(keyword) + " entity"; }

}  // namespace

// Whole turns dropped before it is rounded: any real the file holds fits.
int dxf_whole_degrees(double angle) { return static_cast<int>(Round(std::fmod(angle, 360.0))); }

// A negative line (the user's stop) leaves the message alone; otherwise the localised line text is
// appended after a CR LF. reason keeps the bare message for the problem list.
DXF_read_exception::DXF_read_exception(std::string_view message, int64_t line_, bool ends_reading_)
    : Exception(line_ < 0 ? std::string(message)
                          : std::string(message) +
                                format_language_text(msg("msg_DrawingFileLine",
                                                         "%sNastąpił błąd w lub w pobliżu linii numer %d"_cp),
                                                     {"\r\n", line_})),
      ends_reading(ends_reading_),
      reason(message),
      line(line_) {}

// Only Cancel in the entity box gives false; the other kinds always let reading go on.
bool show_dxf_problem(const dxf_problem& problem) {
    switch (problem.what) {
        case dxf_problem::kind::entity:
            return services().message_box(problem.text, "DXF read error warning", MB_OKCANCEL) != IDCANCEL;
        case dxf_problem::kind::other: ShowMessage(problem.text); return true;
        case dxf_problem::kind::fatal:
            services().message_box(problem.text, "DXF Read Error", MB_OK | MB_ICONWARNING);
            return true;
    }
    // Reached only by a kind value outside the enumeration.
    return true;
}

// Nothing is opened here: map_input maps the path when read_file first runs.
DXF_Reader::DXF_Reader(std::string_view path, dxf_problem_answer answer) : answer_(std::move(answer)), path_(path) {}

// The bytes are moved into owned_, so the views that lines_ hands out point into memory the reader
// keeps; opened_ makes map_input do nothing.
DXF_Reader::DXF_Reader(dxf_bytes bytes, dxf_problem_answer answer)
    : answer_(std::move(answer)), owned_(std::move(bytes.bytes)) {
    lines_.start(owned_.data(), owned_.data() + owned_.size());
    opened_ = true;
}

DXF_Reader::~DXF_Reader() = default;

// Runs once; the line views point into the mapping, so map_ is kept for the reader's whole life.
void DXF_Reader::map_input() {
    if (opened_) return;
    map_.emplace(path_);
    lines_.start(map_->bytes().data(), map_->bytes().data() + map_->bytes().size());
    opened_ = true;
}

// The index and the cached layer and block-list pointers all point into the layers given away, so
// they are cleared with them.
std::vector<std::unique_ptr<DXF_Layer>> DXF_Reader::take_layers() {
    layer_index_.clear();
    last_layer_ = nullptr;
    block_list_ = nullptr;
    return std::move(layers_);
}

// ---------------------------------------------------------------------------
// Lines and groups

int DXF_Reader::next_group() {
    // A pushed-back group is returned once more without reading; code_ and value_ still hold it.
    if (pushed_back_) {
        pushed_back_ = false;
        return code_;
    }
    int code = 0;
    std::string_view value;
    // fail always throws, so neither error case reaches the next one; -2 marks the end of the
    // data.
    switch (lines_.next_group(code, value)) {
        case dxf_lines::group_result::read: break;
        case dxf_lines::group_result::end: return -2;
        case dxf_lines::group_result::bad_code: fail(invalid_group_code, true);
        case dxf_lines::group_result::unexpected_end: fail(unexpected_end, true);
    }
    // code_ and value_ change only when a whole group was read.
    code_ = code;
    value_ = value;
    return code;
}

// Inside a section the data must go on, so running out of lines ends the reading.
int DXF_Reader::next_group_within() {
    const int code = next_group();
    if (code == -2) fail(unexpected_end, true);
    return code;
}

// The line in the message is the count of lines read so far, that is, the current line. With
// ends_reading set, read_entities rethrows instead of skipping the entity.
void DXF_Reader::fail(const char* message, bool ends_reading) const {
    throw DXF_read_exception(message, lines_.line_number(), ends_reading);
}

// Reads the current group's value, for example " 12.5 " gives 12.5.
double DXF_Reader::real_value() const {
    double v = 0;
    if (!real_number(value_, v)) fail(invalid_real);
    return v;
}

int32_t DXF_Reader::integer_value() const {
    int32_t v = 0;
    if (!whole_number(value_, v)) fail(invalid_integer);
    return v;
}

// For example "40000" is a valid int32 but lies outside int16, so it fails.
int16_t DXF_Reader::short_value() const {
    const int32_t v = integer_value();
    if (v < INT16_MIN || v > INT16_MAX) fail(invalid_integer);
    return static_cast<int16_t>(v);
}

// The current group and the pushed-back flag are saved too: a pushed-back group lives only in
// code_ and value_, not in the line position.
void DXF_Reader::set_mark() {
    mark_ = lines_.here();
    mark_code_ = code_;
    mark_value_ = value_;
    mark_pushed_back_ = pushed_back_;
}

void DXF_Reader::rewind() {
    // The line counter goes back with the position, so messages keep
    // giving the line of the file.
    lines_.go_to(mark_);
    code_ = mark_code_;
    value_ = mark_value_;
    pushed_back_ = mark_pushed_back_;
}

// ---------------------------------------------------------------------------
// The whole file

bool DXF_Reader::read_file() {
    map_input();
    try {
        // find_section stops at the first SECTION it meets, so a missing section makes it read
        // past the next one; rewind returns to the mark so the next name can be searched from the
        // same place.
        set_mark();
        if (find_section("HEADER")) read_header();
        else rewind();
        set_mark();
        if (find_section("TABLES")) read_tables();
        else rewind();
        set_mark();
        if (find_section("BLOCKS")) read_blocks();
        else rewind();
        // ENTITIES is searched without a mark: whatever it passes over is left to
        // read_to_end_marker.
        if (find_section("ENTITIES")) read_entities();
        read_to_end_marker();
    } catch (const DXF_read_exception& e) {
        // A fatal problem is only reported; the layers read so far stay.
        report(dxf_problem::kind::fatal, e.reason, e.line, e.Message());
    } catch (const Exception& e) {
        report(dxf_problem::kind::fatal, e.Message(), lines_.line_number(), e.Message());
    }
    // The header's extents count only when both $EXTMAX and $EXTMIN were read and neither is the
    // origin; otherwise max_ and min_ go to each layer's update_extents.
    header_stands_ = max_read_ && min_read_ && !point3_equal(max_, point3_origin) && !point3_equal(min_, point3_origin);
    if (!header_stands_)
        for (const auto& l : layers_) l->update_extents(max_, min_);
    return true;
}

// The problem is stored before the answer is asked; with no answer, reading goes on.
bool DXF_Reader::report(dxf_problem::kind what, std::string reason, int64_t line, std::string text) {
    problems_.push_back({what, std::move(reason), line, std::move(text)});
    return answer_ ? answer_(problems_.back()) : true;
}

// Only code-0 groups are looked at. A SECTION whose name group is another name returns false: with
// HEADER searched in a file whose first section is TABLES, the result is false and read_file
// rewinds before searching for TABLES.
bool DXF_Reader::find_section(std::string_view name) {
    for (;;) {
        int code = next_group();
        if (code == -2) return false;
        if (code != 0) continue;
        // The end marker is remembered so read_to_end_marker does not look for it again.
        if (value_ == "EOF") {
            end_marker_seen_ = true;
            return false;
        }
        if (value_ != "SECTION") continue;
        code = next_group_within();
        if (code == 2) return value_ == name;
        // Another group after "SECTION": the search goes on.
        if (code == 0) push_back();
    }
}

// The data must end with a 0 EOF group; running out of data before it is fatal.
void DXF_Reader::read_to_end_marker() {
    while (!end_marker_seen_) {
        const int code = next_group();
        if (code == -2) fail(unexpected_end, true);
        if (code == 0 && value_ == "EOF") end_marker_seen_ = true;
    }
}

// Only the variables $EXTMAX and $EXTMIN are taken; every other header group is passed over.
void DXF_Reader::read_header() {
    for (;;) {
        const int code = next_group_within();
        if (code == 0 && value_ == "ENDSEC") return;
        if (code != 9) continue;
        if (value_ == "$EXTMAX") {
            read_header_point(max_);
            max_read_ = true;
        } else if (value_ == "$EXTMIN") {
            read_header_point(min_);
            min_read_ = true;
        }
    }
}

// Only x and y are kept; the group after code 10 is taken as y.
void DXF_Reader::read_header_point(point3& p) {
    for (;;) {
        const int code = next_group_within();
        if (code == 10) {
            const double x = real_value();
            next_group_within();
            const double y = real_value();
            p.x = x;
            p.y = y;
            return;
        }
        // A code 0 or 9 before any 10 leaves p unchanged and hands the group back to read_header.
        if (code == 0 || code == 9) {
            push_back();
            return;
        }
    }
}

// Only the LAYER table is read; VPORT is skipped to its ENDTAB, and the groups of any other table
// are passed over until ENDSEC.
void DXF_Reader::read_tables() {
    for (;;) {
        int code = next_group_within();
        if (code != 0) continue;
        if (value_ == "ENDSEC") return;
        if (value_ != "TABLE") continue;
        code = next_group_within();
        if (code == 2 && value_ == "LAYER") read_layer_table();
        else if (code == 2 && value_ == "VPORT") skip_table();
        else if (code == 0) push_back();
    }
}

// Each code-0 group starts an entry, and only a LAYER entry makes a layer, named by its first code
// 2; style groups before the name or outside a LAYER entry are ignored.
void DXF_Reader::read_layer_table() {
    DXF_Layer* current = nullptr;
    bool in_entry = false;
    for (;;) {
        const int code = next_group_within();
        if (code == 0) {
            if (value_ == "ENDTAB") return;
            if (value_ == "ENDSEC") {
                // An ENDSEC before ENDTAB is handed back so read_tables sees it and returns.
                push_back();
                return;
            }
            in_entry = value_ == "LAYER";
            current = nullptr;
            continue;
        }
        if (code == 2 && in_entry && !current) {
            // Always a new layer; a look-up by name finds the first.
            layers_.push_back(std::make_unique<DXF_Layer>(std::string(value_)));
            current = layers_.back().get();
            // try_emplace keeps the first layer of a name in the index; a later duplicate stays in
            // layers_ but is never found by name.
            layer_index_.try_emplace(current->name, current);
            continue;
        }
        if (!current) continue;
        if (code == 62) current->colour_index = short_value();
        else if (code == 6) current->line_type_name = std::string(value_);
        else if (code == 39) current->line_width = integer_value();
    }
}

void DXF_Reader::skip_table() {
    for (;;) {
        const int code = next_group_within();
        if (code != 0) continue;
        if (value_ == "ENDTAB") return;
        if (value_ == "ENDSEC") {
            push_back();
            return;
        }
    }
}

// Only BLOCK groups start a block; other code-0 groups are passed over.
void DXF_Reader::read_blocks() {
    for (;;) {
        const int code = next_group_within();
        if (code != 0) continue;
        if (value_ == "ENDSEC") return;
        if (value_ == "BLOCK") read_block();
    }
}

// The block's name (code 2) and base point (p[0]) are copied from record_ before its entities
// reuse that record. An error inside a block is not caught here, so it reaches read_file and ends
// the reading.
void DXF_Reader::read_block() {
    read_entity_record_with_layer(record_);
    // Blocks are stored as entities of layer "0", which is made if the table did not have it.
    DXF_Layer& zero = layer_named("0");
    auto owned = std::make_unique<Block_>(std::string(record_.s2), record_.p[0]);
    Block_* block = owned.get();
    zero.add_entity(std::move(owned));
    // Looked up once, after the first block is added, and then kept for every insert.
    if (!block_list_) block_list_ = zero.find_entity_list("Block_");
    // Lets read_insert refuse an insert of the block inside itself, and lets colour 0 mean "by
    // block".
    block_being_read_ = block;
    for (;;) {
        const int code = next_group_within();
        if (code != 0) continue;
        if (value_ == "ENDBLK") break;
        if (value_ == "ENDSEC") {
            push_back();
            break;
        }
        DXF_Layer* layer = nullptr;
        // Entities of a block go into the block, not onto their layer.
        if (auto e = read_entity(value_, layer)) block->add(std::move(e));
    }
    block_being_read_ = nullptr;
}

void DXF_Reader::read_entities() {
    for (;;) {
        const int code = next_group_within();
        if (code != 0) continue;
        if (value_ == "ENDSEC") return;
        try {
            DXF_Layer* layer = nullptr;
            // An unknown keyword gives no entity, and its groups are then passed over by this
            // loop.
            if (auto e = read_entity(value_, layer)) layer->add_entity(std::move(e));
        } catch (const DXF_read_exception& e) {
            // Errors that end the reading go up to read_file; the others skip only this entity.
            if (e.ends_reading) throw;
            // A false answer becomes a fatal "User aborted" with line -1, so its message carries
            // no line.
            if (!report(dxf_problem::kind::entity, e.reason, e.line, e.Message()))
                throw DXF_read_exception("User aborted", -1, true);
        } catch (const Exception& e) {
            // Other exceptions are reported as "other" and reading goes on with the next entity.
            report(dxf_problem::kind::other, e.Message(), lines_.line_number(), e.Message());
        }
    }
}

// ---------------------------------------------------------------------------
// Entities

DXF_Layer& DXF_Reader::layer_named(std::string_view name) {
    // Entities in a row usually share a layer, so the last one found is checked before the index.
    if (last_layer_ && last_layer_->name == name) return *last_layer_;
    const auto it = layer_index_.find(name);
    if (it != layer_index_.end()) {
        last_layer_ = it->second;
        return *last_layer_;
    }
    // An entity naming a layer that the table did not define gets a new layer of that name.
    layers_.push_back(std::make_unique<DXF_Layer>(std::string(name)));
    last_layer_ = layers_.back().get();
    layer_index_.try_emplace(last_layer_->name, last_layer_);
    return *last_layer_;
}

// Reads groups up to the next code 0, which is handed back so the caller meets the next entity or
// marker; unknown codes are ignored.
void DXF_Reader::read_entity_record(abstract_entity& r) {
    r.clear();
    for (;;) {
        const int code = next_group_within();
        switch (code) {
            case 0:
                push_back();
                // The extrusion direction is made unit length unless it is exactly the z axis.
                if (!point3_equal(r.extrusion, point3_unit_z)) r.extrusion = point3_normalise(r.extrusion);
                return;
            case 1: r.s1 = value_; break;
            case 2: r.s2 = value_; break;
            case 3: r.s3 = value_; break;
            case 8: r.s8 = value_; break;
            case 10:
            case 11:
            case 12:
            // Codes 10 to 13 fill the x of points 0 to 3, for example code 12 sets p[2].x; codes
            // 20 to 23 and 30 to 33 fill y and z the same way.
            case 13: r.p[code - 10].x = real_value(); break;
            case 20:
            case 21:
            case 22:
            case 23: r.p[code - 20].y = real_value(); break;
            case 30:
            case 31:
            case 32:
            case 33: r.p[code - 30].z = real_value(); break;
            case 38: r.r38 = real_value(); break;
            case 39: r.r39 = real_value(); break;
            case 40: r.r40 = real_value(); break;
            case 41: r.r41 = real_value(); break;
            case 42: r.r42 = real_value(); break;
            case 43: r.r43 = real_value(); break;
            case 50: r.r50 = real_value(); break;
            case 51: r.r51 = real_value(); break;
            case 62:
                r.i62 = short_value();
                r.colour_given = true;
                break;
            case 66: r.i66 = integer_value(); break;
            case 70: r.i70 = integer_value(); break;
            case 71: r.i71 = integer_value(); break;
            case 72: r.i72 = integer_value(); break;
            case 73: r.i73 = integer_value(); break;
            case 74: r.i74 = integer_value(); break;
            case 210: r.extrusion.x = real_value(); break;
            case 220: r.extrusion.y = real_value(); break;
            case 230: r.extrusion.z = real_value(); break;
            default: break;
        }
    }
}

DXF_Layer& DXF_Reader::read_entity_record_with_layer(abstract_entity& r) {
    read_entity_record(r);
    DXF_Layer& layer = layer_named(r.s8);
    // Colour 0 given inside a block is "by block": the insert's colour when
    // drawn. Elsewhere, and when no colour is given, the layer's.
    if (r.i62 == 0 && !(block_being_read_ && r.colour_given)) r.i62 = layer.colour_index;
    return layer;
}

// Builds one entity from its keyword and sets layer to the layer its code 8 names;
// with_layer_style copies that layer's line type and width onto it.
std::unique_ptr<DXF_Entity> DXF_Reader::read_entity(std::string_view keyword, DXF_Layer*& layer) {
    const abstract_entity& r = record_;
    auto with_layer_style = [&layer](std::unique_ptr<DXF_Entity> e) {
        e->set_line_type_name(layer->line_type_name);
        e->set_line_width(layer->line_width);
        return e;
    };
    auto corners = [&r] {
        std::vector<point3> c(r.p, r.p + 4);
        // Equal third and fourth corners give a triangle of three points.
        if (point3_equal(r.p[2], r.p[3])) c.pop_back();
        return c;
    };
    if (keyword == "POINT") {
        layer = &read_entity_record_with_layer(record_);
        return with_layer_style(std::make_unique<Point_>(r.extrusion, r.p[0], r.i62));
    }
    if (keyword == "INSERT") return read_insert(layer);
    if (keyword == "TEXT") {
        // The width factor is kept: a text is drawn as narrow as it was
        // written (an absent one, 0, draws the face as it is).
        layer = &read_entity_record_with_layer(record_);
        return with_layer_style(std::make_unique<Text_>(r.extrusion, r.p[0], r.p[1], r.s1, r.r40, r.r41, r.i62, r.i72,
                                                        dxf_whole_degrees(r.r50)));
    }
    if (keyword == "LINE") {
        layer = &read_entity_record_with_layer(record_);
        return with_layer_style(std::make_unique<Line_>(r.p[0], r.p[1], r.i62));
    }
    if (keyword == "POLYLINE") return read_polyline(layer);
    if (keyword == "3DFACE") {
        layer = &read_entity_record_with_layer(record_);
        return with_layer_style(std::make_unique<Face3D_>(corners(), r.i62));
    }
    if (keyword == "SOLID") {
        layer = &read_entity_record_with_layer(record_);
        return with_layer_style(std::make_unique<Solid_>(r.extrusion, corners(), r.i62, r.r39));
    }
    if (keyword == "CIRCLE") {
        layer = &read_entity_record_with_layer(record_);
        return with_layer_style(std::make_unique<Circle_>(r.extrusion, r.p[0], r.r40, r.i62));
    }
    if (keyword == "ELLIPSE") {
        layer = &read_entity_record_with_layer(record_);
        return with_layer_style(std::make_unique<Ellipse_>(r.extrusion, r.p[0], r.p[1], r.r40, r.r41, r.r42, r.i62));
    }
    if (keyword == "ARC") {
        layer = &read_entity_record_with_layer(record_);
        return with_layer_style(std::make_unique<Arc_>(r.extrusion, r.p[0], r.r40, r.r50, r.r51, r.i62));
    }
    if (keyword == "ATTDEF") {
        layer = &read_entity_record_with_layer(record_);
        return with_layer_style(std::make_unique<Attdef_>(r.extrusion, r.p[0], r.p[1], r.s2, std::string(r.s1),
                                                          std::string(r.s3), r.i70, r.i72, r.r40, r.i62));
    }
    if (keyword == "ATTRIB") {
        layer = &read_entity_record_with_layer(record_);
        return with_layer_style(std::make_unique<Attrib_>(r.extrusion, r.p[0], r.p[1], r.s2, std::string(r.s1), r.i70,
                                                          r.i72, r.r40, r.i62));
    }
    // Unknown keywords give nullptr and leave layer unset; callers add nothing then.
    return nullptr;
}

std::unique_ptr<DXF_Entity> DXF_Reader::read_insert(DXF_Layer*& layer) {
    layer = &read_entity_record_with_layer(record_);
    const abstract_entity head = record_;
    std::vector<std::unique_ptr<Attrib_>> attributes;
    // Attributes follow only when code 66 is 1; each is read into inner_record_ with its own
    // layer's style.
    if (head.i66 == 1) {
        for (;;) {
            const int code = next_group_within();
            if (code != 0) continue;
            if (value_ == "SEQEND") break;
            if (value_ != "ATTRIB") {
                // Another entity or the section's end: the list ends here.
                push_back();
                break;
            }
            DXF_Layer& own = read_entity_record_with_layer(inner_record_);
            const abstract_entity& a = inner_record_;
            auto attribute = std::make_unique<Attrib_>(a.extrusion, a.p[0], a.p[1], a.s2, std::string(a.s1), a.i70,
                                                       a.i72, a.r40, a.i62);
            attribute->set_line_type_name(own.line_type_name);
            attribute->set_line_width(own.line_width);
            attributes.push_back(std::move(attribute));
        }
    }
    // An absent scale reads as 0 and is taken as 1.
    auto scale = [](double s) { return s == 0 ? 1.0 : s; };
    auto insert = std::make_unique<Insert_>(head.extrusion, head.p[0],
                                            point3{scale(head.r41), scale(head.r42), scale(head.r43)}, head.r50,
                                            head.i62, std::move(attributes), std::string(head.s2));
    // An insert with no block name is not checked.
    if (!insert->block_name.empty()) {
        // A block cannot contain itself: drawing it would never end.
        const Block_* block = block_list_ ? block_list_->find_block(insert->block_name) : nullptr;
        // Not an error that ends the reading: in ENTITIES it costs only this insert.
        if (!block || block == block_being_read_) fail(undefined_block);
    }
    if (block_list_) insert->bind_block_list(block_list_);
    return insert;
}

std::unique_ptr<DXF_Entity> DXF_Reader::read_polyline(DXF_Layer*& layer) {
    layer = &read_entity_record_with_layer(record_);
    const abstract_entity head = record_;
    // Flag 16 means a polygon mesh; flag 64 means a polyface mesh only when 16 is not set.
    const bool polygon_mesh = (head.i70 & 16) != 0;
    const bool polyface_mesh = !polygon_mesh && (head.i70 & 64) != 0;
    vertices_.clear();
    faces_.clear();
    for (;;) {
        const int code = next_group_within();
        if (code != 0) continue;
        if (value_ == "SEQEND") {
            // The SEQEND's own groups are consumed, so the next code 0 belongs to the next entity.
            read_entity_record(inner_record_);
            break;
        }
        if (value_ != "VERTEX") {
            // Another entity or the section's end before "SEQEND": the
            // polyline fails and reading goes on from that group.
            push_back();
            // The group is handed back before failing so read_entities goes on from it.
            fail(entity_error("POLYLINE").c_str());
        }
        read_entity_record(inner_record_);
        const abstract_entity& v = inner_record_;
        bool position = true;
        if (polygon_mesh) {
            if ((v.i70 & 64) == 0) fail(entity_error("POLYLINE").c_str());
        } else if (polyface_mesh) {
            // In a polyface mesh, flags 64 and 128 together mark a position, and 128 alone marks a
            // face record of vertex indices.
            if ((v.i70 & 64) && (v.i70 & 128)) {
            } else if (v.i70 & 128) {
                // Indices count from 1 and their sign is dropped: -3 gives 2 and 0 gives -1.
                auto number = [](int32_t n) { return static_cast<int32_t>(std::llabs(static_cast<int64_t>(n)) - 1); };
                faces_.push_back({number(v.i71), number(v.i72), number(v.i73), number(v.i74)});
                position = false;
            } else {
                fail(entity_error("POLYLINE").c_str());
            }
        }
        if (position) {
            // A position beyond max_polyline_vertices fails the entity.
            if (vertices_.size() >= static_cast<std::size_t>(max_polyline_vertices))
                fail(("Polyline contained more than " + IntToStr(max_polyline_vertices) + " vertices").c_str());
            vertices_.push_back(v.p[0]);
        }
    }
    if (polygon_mesh) {
        // The vertices must fill the M x N grid; otherwise nothing is made.
        if (static_cast<int64_t>(head.i71) * head.i72 != static_cast<int64_t>(vertices_.size())) return nullptr;
        return std::make_unique<Polygon_mesh_>(vertices_, head.i71, head.i72, head.i70, head.i62);
    }
    if (polyface_mesh) return std::make_unique<Polyface_mesh_>(vertices_, faces_, head.i62);
    // Flag 1 closes the polyline.
    return std::make_unique<Polyline_>(head.extrusion, vertices_, head.i62, (head.i70 & 1) != 0);
}
