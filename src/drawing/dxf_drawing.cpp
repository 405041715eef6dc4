// The drawing file's frame: the encoder's sections in order and the one
// write of the finished file; the driver that draws the chosen sheet into
// it.
#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "drawing/drawing_state.h"
#include "drawing/drawn_model.h"
#include "drawing/dxf_sections.h"
#include "drawing/dxf_writer.h"
#include "drawing/sheet_painter.h"
#include "drawing/sheet_runs.h"
#include "drawing/sink_thread.h"
#include "files/opcje_tables.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/warnings.h"
#include "platform/comctrls.h"
#include "platform/component.h"
#include "platform/stdctrls.h"
#include "platform/cp1250.h"
#include "platform/exceptions.h"
#include "platform/file_overwrite.h"
#include "platform/files.h"
#include "platform/job_feedback.h"
#include "platform/scope.h"
#include "platform/sysutils.h"
#include "widgets/comctrls95.h"

namespace {

bool handles_wanted() { return settings().add_entity_handles; }

// The program registered for drawing files is IntelliCAD and the handles
// are off: the file names its code page for it and the style its face.
bool intellicad_style() {
    return !handles_wanted() && AnsiLowerCase(topcje->path_to_dxfopener(true)).find("icad.exe") != std::string::npos;
}

// The bend blocks as the BLOCKS section holds them: one after another,
// trimmed of blanks and line breaks, each line ended.
void put_bend_blocks(dxf_group_output& out, const std::vector<std::string>& bends) {
    std::string blocks;
    for (const std::string& b : bends) {
        if (!blocks.empty()) blocks += "\r\n";
        blocks += b;
    }
    const std::size_t first = blocks.find_first_not_of(" \t\r\n");
    const std::size_t last = blocks.find_last_not_of(" \t\r\n");
    if (first != std::string::npos) out.lines(blocks.substr(first, last - first + 1) + "\r\n");
}

// A real for the header's extents in a field of a fixed width, so that the
// extents of what was drawn can take its place once the drawing is
// complete: the real's digits followed by zeros (blanks before a number in
// the exponent form).
std::string extents_real(double r) {
    constexpr std::size_t width = 24;
    std::string s = dxf_real_text(r);
    if (s.size() >= width) return s;
    if (s.find_first_not_of("-0123456789.") != std::string::npos) return std::string(width - s.size(), ' ') + s;
    if (s.find('.') == std::string::npos) s += '.';
    return s + std::string(width - s.size(), '0');
}

// The groups of $EXTMIN's point, $EXTMAX's name and its point, each real in
// its field of a fixed width.
std::string extents_groups(const point3& low, const point3& high) {
    std::string text;
    const auto point = [&text](const point3& p) {
        text +=
            "10\r\n" + extents_real(p.x) + "\r\n20\r\n" + extents_real(p.y) + "\r\n30\r\n" + extents_real(p.z) + "\r\n";
    };
    point(low);
    text += "9\r\n$EXTMAX\r\n";
    point(high);
    return text;
}

}  // namespace

void drawing_progress(int position) {
    if (Form1 && Form1->progres) Form1->progres->SetPosition(position);
    if (job_feedback* feedback = drawing().feedback) feedback->set_progress(position);
}

void DXF_Writer::write_header(sheet_kind sheet) {
    bend_blocks.clear();
    prepare_sheet_state(sheet, extents_min, extents_max);
    out_.group(0, "SECTION");
    out_.group(2, "HEADER");
    // Independent readers decode the texts by the code page the file names;
    // the version says the file is R12, for without one some readers take the
    // texts as UTF-8 (as in R2007 and later) and drop every Polish letter.
    out_.group(9, "$ACADVER");
    out_.group(1, "AC1009");
    out_.group(9, "$DWGCODEPAGE");
    out_.group(3, "ANSI_1250");
    out_.group(9, "$EXTMIN");
    extents_at_ = out_.size();
    out_.lines(extents_groups(extents_min, extents_max));
    out_.group(0, "ENDSEC");
    drawn_ = {};
}

void DXF_Writer::write_tables() {
    const double u = drawing().units_per_metre;
    out_.group(0, "SECTION");
    out_.group(2, "TABLES");
    out_.group(0, "TABLE");
    out_.group(2, "LTYPE");
    out_.group(70, 2);
    struct line_type {
        const char* name;
        int flags;
        std::string description;
        std::vector<double> elements;  // in metres of the layout; 0 is a dot
    };
    const line_type types[] = {
        {"CONTINUOUS", 64, "Solid line", {}},
        {"DASH", 0, "— — — — — — — — — — — —"_cp, {0.25, -0.125}},
        {"DOT", 0, "· · · · · · · · · · · · · "_cp, {0, -0.125}},
        {"DASHDOT", 0, "— · — · — · — · — · — · — · "_cp, {0.25, -0.125, 0, -0.125}},
        {"DASHDOTDOT", 0, "— ·· — ·· — ·· — ·· — ·· — ·· — ·· "_cp, {0.25, -0.125, 0, -0.125, 0, -0.125}},
    };
    for (const line_type& t : types) {
        out_.group(0, "LTYPE");
        out_.group(2, t.name);
        out_.group(70, t.flags);
        out_.group(3, t.description);
        out_.group(72, 65);
        out_.group(73, static_cast<int>(t.elements.size()));
        double total = 0;
        for (double e : t.elements) total += e < 0 ? -e : e;
        if (total == 0) out_.group(40, "0.0");
        else out_.group(40, total * u);
        for (double e : t.elements) {
            if (e == 0) out_.group(49, "0.0");
            else out_.group(49, e * u);
        }
    }
    out_.group(0, "ENDTAB");

    const std::string face = topcje->cb_fonts->Text();
    out_.group(0, "TABLE");
    out_.group(2, "STYLE");
    out_.group(70, 1);
    out_.group(0, "STYLE");
    out_.group(2, "STANDARD");
    out_.group(70, 0);
    out_.group(40, "0.0");
    out_.group(41, "1.0");
    out_.group(50, "0.0");
    out_.group(71, 0);
    out_.group(42, "0.19");
    out_.group(3, topcje->font_plik(face));
    out_.group(4, "");
    if (intellicad_style()) {
        out_.group(1001, "ACAD");
        out_.group(1000, face);
        out_.group(1071, 2);
    }
    out_.group(0, "ENDTAB");
    write_layers();
    out_.group(0, "ENDSEC");
}

void DXF_Writer::write_layers() {
    const TStringAlignGrid& grid = *topcje->sag_Layers;
    const TStringList& line_types = topcje->cb_LineType->Items();
    static const char* const line_type_names[] = {"CONTINUOUS", "DASH", "DOT", "DASHDOT", "DASHDOTDOT"};
    // The preview and printing read the layers' line widths from "39".
    const bool widths = (drawing().drawing_mode == "in" || drawing().drawing_mode == "print") && !handles_wanted();
    layers_ = {};
    entity_layers_.clear();
    last_entity_layer_ = nullptr;
    out_.spell_layers(&layers_);
    out_.group(0, "TABLE");
    out_.group(2, "LAYER");
    for (int r = 1; r < grid.RowCount(); ++r) {
        // One layer per name whatever its case, as CAD programs have it.
        if (!layers_.declare(valid_warstwa(grid.Cells(1, r)))) continue;
        out_.spell_layers(&layers_);
        out_.group(0, "LAYER");
        out_.group(2, layers_.declared().back());
        out_.group(70, grid.Cells(5, r) == "\xA8" ? 64 : 4);
        out_.group(62, grid.Cells(2, r));
        const int k = line_types.IndexOf(grid.Cells(3, r));
        out_.group(6, k >= 0 && k < 5 ? line_type_names[k] : "CONTINUOUS");
        if (widths) out_.group(39, grid.Cells(4, r));
    }
    // Each declaration may have changed the spellings found so far.
    entity_layers_.clear();
    last_entity_layer_ = nullptr;
    out_.group(0, "ENDTAB");
}

void DXF_Writer::write_blocks(sheet_kind sheet, const std::vector<std::string>& bends) {
    out_.group(0, "SECTION");
    out_.group(2, "BLOCKS");
    // The bend blocks the sheet is expected to define go in now, so that
    // the file streams while the sheet is drawn.
    blocks_at_ = out_.size();
    bends_ahead_ = bends;
    put_bend_blocks(out_, bends_ahead_);
    bends_end_ = out_.size();
    block_boxes_.clear();
    for (const std::string& bend : bends_ahead_) add_block_extents(bend, block_boxes_);
    for (const std::string& kind :
         symbol_kinds(sheet == sheet_kind::cross_section, Form1->cb_DrainagePiezometer->Checked())) {
        const std::string definitions = obiekty(kind);
        add_block_extents(definitions, block_boxes_);
        out_.lines(definitions + "\r\n");
    }
    out_.group(0, "ENDSEC");
}

void DXF_Writer::begin_entities() {
    if (model_) {
        // What the file holds before its entities: all of it is still in
        // memory unless it filled a chunk that went to the file.
        try {
            model_->begin(out_.bytes(), extents_at_);
        } catch (const std::logic_error&) {
            model_->give_up();
        }
    }
    out_.group(0, "SECTION");
    out_.group(2, "ENTITIES");
}

void DXF_Writer::end_entities() { out_.group(0, "ENDSEC"); }

void DXF_Writer::end_file() { out_.group(0, "EOF"); }

void DXF_Writer::start_streaming() {
    out_.stop_streaming();
    stream_file_.reset();
    stream_file_ = std::make_unique<OutputFile>(path_);
    stream_handle_ = 100;
    out_.start_streaming(*stream_file_, handles_wanted() ? &stream_handle_ : nullptr);
}

std::string DXF_Writer::written_extents() const {
    if (extents_at_ == std::string::npos || drawn_.empty) return {};
    return extents_groups(drawn_.min, drawn_.max);
}

void DXF_Writer::write_out() {
    // The header's extents: those of what was drawn (the header precedes
    // every handle, so it stands at the same place in the file).
    const std::string extents = written_extents();
    if (stream_file_) {
        // All but the last chunk is in the file already.
        if (!bends_as_written())
            throw std::logic_error("the bend blocks written ahead of the sheet are not those it defined");
        out_.finish_streaming();
        std::unique_ptr<OutputFile> file = std::move(stream_file_);
        file->commit();
        // The header went into the file with the first chunk: its extents
        // are put in place there. Should that fail, the file keeps the
        // sheet's extents and is whole all the same.
        if (!extents.empty()) overwrite_file_bytes(path_, extents_at_, extents);
        return;
    }
    if (!extents.empty()) {
        // The same groups again with the extents in place (a drawing kept
        // in memory is a test's, and small).
        std::string text = out_.take();
        text.replace(extents_at_, extents.size(), extents);
        out_.lines(text);
    }
    // HEADER, TABLES and the BLOCKS header, the bend blocks the sheet
    // defined in place of those written ahead, then the rest as written,
    // straight from the chunks into the file; the handles go in on the way,
    // in file order.
    const bool placed = blocks_at_ <= bends_end_ && bends_end_ <= out_.size();
    int handle = 100;
    int* const handles = handles_wanted() ? &handle : nullptr;
    const std::size_t split = placed ? blocks_at_ : out_.size();
    OutputFile file(path_);
    out_.write_to(file, handles, 0, split);
    if (placed && !bend_blocks.empty()) {
        dxf_group_output bend_groups;
        bend_groups.spell_layers(&layers_);
        put_bend_blocks(bend_groups, bend_blocks);
        bend_groups.write_to(file, handles);
    }
    if (placed) out_.write_to(file, handles, bends_end_);
    file.commit();
}

// ---------------------------------------------------------------------------
// The drawing file of the chosen sheet

namespace {

// The progress bar and its cancel button over the main window's status bar
// while a drawing is made (unless the preview has a window of its own),
// hidden however the drawing ends.
class progress_bar_shown {
public:
    progress_bar_shown() {
        Form1->progres->SetPosition(0);
        Form1->show_drawing_progress(!Form1->tb_PreviewOnOff->Down());
    }
    ~progress_bar_shown() { Form1->show_drawing_progress(false); }
    progress_bar_shown(const progress_bar_shown&) = delete;
    progress_bar_shown& operator=(const progress_bar_shown&) = delete;
};

// What the profile sheet leaves once its file is written: the quantities
// in the project, the band rows shown for their data hidden again, the
// selected profile's datum in the profile panel (shown, not entered).
void leave_profile_sheet(const profile_sheet_state& sheet) {
    sheet.materials.apply();
    drawing().sheet_materials_left = true;
    if (sheet.drawn_profiles.empty()) return;
    for (dane_pod_profil& row : settings().profile_table_rows) row.forced = false;
    if (!Form1->tab_profile) return;
    const int tab = Form1->tab_profile->tab_index();
    for (const auto& [profile, datum] : sheet.drawn_profiles) {
        if (profile != tab) continue;
        TEdit* edit = Form1->e_CompareLevel;
        const event_detached quiet(edit->OnChange);
        edit->SetText(Format("%f", {datum}));
    }
}

// The scheme makes the selected tab's profile the current one again.
void leave_scheme() {
    model_state& m = model();
    if (!Form1->tab_profile) return;
    const int tab = Form1->tab_profile->tab_index();
    if (tab >= 0 && static_cast<std::size_t>(tab) < m.profiles.size()) m.current_profile = static_cast<uint16_t>(tab);
}

// The ENTITIES section: the painters draw on this thread while the encoder
// writes what they drew on another; the request to stop is looked for here,
// at each chunk boundary the encoder passed.
void draw_entities(DXF_Writer& out, const std::function<void(drawing_sink&)>& draw) {
    out.begin_entities();
    dxf_group_output& groups = out.out();
    std::atomic<std::size_t> passed{0};
    groups.count_chunks(&passed);
    const at_scope_end own_checks([&groups] { groups.count_chunks(nullptr); });
    {
        sink_on_thread sink(out, groups.watched(), &passed);
        draw(sink);
        sink.finish();
    }
    out.end_entities();
}

}  // namespace

void write_sheet(DXF_Writer& out, sheet_kind kind, const std::vector<std::string>& bends, profile_sheet_state& sheet) {
    out.write_header(kind);
    drawing_progress(10);
    out.write_tables();
    drawing_progress(30);
    out.write_blocks(kind, bends);
    drawing_progress(50);
    switch (kind) {
        case sheet_kind::profile: {
            // The sump routine gives the warnings of kind "s" again, the
            // hatching and the ruler those of kind "h".
            error_del('s');
            error_del('h');
            draw_entities(out, [&sheet](drawing_sink& sink) {
                sheet_painter painter(sink, sheet);
                painter.remember_settings();
                painter.draw_profile_sheet();
            });
            break;
        }
        case sheet_kind::cross_section: {
            section_values section;
            draw_entities(out, [&section](drawing_sink& sink) {
                sheet_painter painter(sink, section);
                painter.remember_settings();
                painter.draw_cross_section();
            });
            break;
        }
        case sheet_kind::scheme: {
            scheme_sheet_state scheme;
            draw_entities(out, [&scheme](drawing_sink& sink) {
                sheet_painter painter(sink, scheme);
                painter.remember_settings();
                painter.draw_scheme();
            });
            break;
        }
        case sheet_kind::none: break;
    }
    drawing_progress(100);
    out.end_file();
}

void write_drawing_file(const std::string& path) {
    // The profile sheet's bend blocks worked out ahead, so that the file
    // streams while the sheet is drawn.
    std::vector<std::string> bends;
    if (chosen_sheet() == sheet_kind::profile) {
        point3 extents_min;
        point3 extents_max;
        prepare_sheet_state(sheet_kind::profile, extents_min, extents_max);
        try {
            bends = predict_bend_blocks(drawing().feedback);
        } catch (const job_cancelled&) {
            throw;  // a stop asked for is never the sheet's to meet
        } catch (...) {
            // The sheet itself meets what stopped the prediction, if anything.
            bends.clear();
        }
    }
    write_drawing_file(path, bends);
}

void write_drawing_file(const std::string& path, std::vector<std::string> bends) {
    drawing().sheet_materials_left = false;
    const progress_bar_shown bar;
    const sheet_kind kind = chosen_sheet();
    // A second pass only when the sheet defined other bend blocks than
    // those worked out ahead: it writes the ones the first defined.
    for (int pass = 0;; ++pass) {
        DXF_Writer out(path);
        // The budget and a request to stop are checked at every chunk.
        out.out().watch(drawing().feedback);
        if (!path.empty()) out.start_streaming();
        // The model of the file, for the preview, as it is written.
        std::optional<drawn_model_builder> model;
        if (!path.empty() && drawn_model_wanted()) out.keep_model(&model.emplace());
        profile_sheet_state sheet;
        write_sheet(out, kind, bends, sheet);
        if (!out.bends_as_written()) {
            if (pass > 0) throw std::logic_error("the profile sheet defined other bend blocks when drawn again");
            bends = out.bend_blocks;
            continue;
        }
        if (!path.empty()) out.write_out();
        // A drawing without its model lets the one kept before go.
        if (!path.empty()) store_drawn_model(path, model ? model->finish(path, out.written_extents()) : nullptr);
        if (kind == sheet_kind::profile) leave_profile_sheet(sheet);
        if (kind == sheet_kind::scheme) leave_scheme();
        return;
    }
}

// ---------------------------------------------------------------------------
// Saving a drawing

void DXF_Object::save(std::string_view path, job_feedback* feedback) {
    drawing_state& d = drawing();
    job_feedback* const outer = std::exchange(d.feedback, feedback);
    const at_scope_end give_back([&d, outer] { d.feedback = outer; });
    write_drawing_file(std::string(path));
}

void selection_lists::make_drawing(std::string_view path, job_feedback* feedback) {
    DXF_Object drawing("Untitled");
    drawing.save(path, feedback);
}
