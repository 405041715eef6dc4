// The drawing writer's frame: the sections of the drawing file in order and
// the one write of the finished file.
#include <string>
#include <utility>
#include <vector>

#include "drawing/drawing_state.h"
#include "drawing/dxf_sections.h"
#include "drawing/dxf_writer.h"
#include "files/opcje_tables.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/settings_state.h"
#include "platform/cp1250.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/job_feedback.h"
#include "platform/scope.h"
#include "platform/sysutils.h"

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

}  // namespace

void drawing_progress(int position) {
    if (Form1 && Form1->progres) Form1->progres->SetPosition(position);
    if (job_feedback* feedback = drawing().feedback) feedback->set_progress(position);
}

void DXF_Writer::write_drawing() {
    Form1->progres->SetPosition(0);
    Form1->show_drawing_progress(!Form1->tb_PreviewOnOff->Down());
    drawing_texts.clear();
    remember_settings(true);
    try {
        if (chosen_sheet() == sheet_kind::scheme || chosen_sheet() == sheet_kind::profile) start_streaming();
        write_header();
        drawing_progress(10);
        write_tables();
        drawing_progress(30);
        write_blocks();
        drawing_progress(50);
        switch (chosen_sheet()) {
            case sheet_kind::profile: draw_profile_sheet(); break;
            case sheet_kind::cross_section: draw_cross_section(); break;
            case sheet_kind::scheme: draw_scheme(); break;
            case sheet_kind::none: break;
        }
        drawing_progress(100);
        out_.group(0, "EOF");
    } catch (...) {
        remember_settings(false);
        Form1->show_drawing_progress(false);
        throw;
    }
    remember_settings(false);
    Form1->show_drawing_progress(false);
}

void DXF_Writer::write_header() {
    bend_blocks.clear();
    prepare_sheet_state(extents_min, extents_max);
    out_.group(0, "SECTION");
    out_.group(2, "HEADER");
    // Independent readers decode the texts by the code page the file names.
    out_.group(9, "$DWGCODEPAGE");
    out_.group(3, "ANSI_1250");
    out_.group(9, "$EXTMIN");
    out_.point(10, extents_min);
    out_.group(9, "$EXTMAX");
    out_.point(10, extents_max);
    out_.group(0, "ENDSEC");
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
        if (total == 0)
            out_.group(40, "0.0");
        else
            out_.group(40, total * u);
        for (double e : t.elements) {
            if (e == 0)
                out_.group(49, "0.0");
            else
                out_.group(49, e * u);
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
    out_.group(0, "ENDTAB");
}

void DXF_Writer::write_blocks() {
    out_.group(0, "SECTION");
    out_.group(2, "BLOCKS");
    blocks_at_ = out_.size();
    // The bend blocks the profile sheet will collect go in now, so that
    // the file streams while the sheet is drawn; write_out checks them.
    predicted_bends_.clear();
    if (chosen_sheet() == sheet_kind::profile && stream_file_) {
        try {
            predicted_bends_ = predict_bend_blocks();
        } catch (...) {
            // The sheet itself meets what stopped the prediction, if anything.
            predicted_bends_.clear();
        }
        put_bend_blocks(out_, predicted_bends_);
    }
    bends_end_ = out_.size();
    for (const std::string& kind : symbol_kinds(chosen_sheet() == sheet_kind::cross_section,
                                                Form1->cb_DrainagePiezometer->Checked()))
        out_.lines(obiekty(kind) + "\r\n");
    out_.group(0, "ENDSEC");
}

void DXF_Writer::start_streaming() {
    out_.stop_streaming();
    stream_file_.reset();
    if (path_.empty()) return;  // a drawing that writes no file
    try {
        stream_file_ = std::make_unique<OutputFile>(path_);
    } catch (const EInOutError&) {
        return;  // write_out opens it again and reports the error
    }
    stream_handle_ = 100;
    out_.start_streaming(*stream_file_, handles_wanted() ? &stream_handle_ : nullptr);
}

void DXF_Writer::write_out() {
    // The bend blocks written ahead, [blocks_at_, bends_end_), and those
    // the sheet collected.
    const bool placed = blocks_at_ <= bends_end_ && bends_end_ <= out_.size();
    const bool bends_right = placed && bend_blocks == predicted_bends_;
    if (stream_file_) {
        if (bends_right) {
            // All but the last chunk is in the file already.
            out_.finish_streaming();
            std::unique_ptr<OutputFile> file = std::move(stream_file_);
            file->commit();
            return;
        }
        // Other bend blocks go in before what streamed: written again below.
        out_.stop_streaming();
        stream_file_.reset();
    }
    // HEADER, TABLES and the BLOCKS header, the bend blocks the sheet
    // collected in place of those written ahead, then the rest as written,
    // straight from the chunks into the file; the handles go in on the way,
    // in file order.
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
// Saving a drawing

void DXF_Object::save(std::string_view path, job_feedback* feedback) {
    drawing_state& d = drawing();
    job_feedback* const outer = std::exchange(d.feedback, feedback);
    const at_scope_end give_back([&d, outer] { d.feedback = outer; });
    DXF_Writer writer{std::string(path)};
    writer.out().watch(feedback);
    writer.write_drawing();
    if (!path.empty()) writer.write_out();
}

void selection_lists::make_drawing(std::string_view path, job_feedback* feedback) {
    DXF_Object drawing("Untitled");
    drawing.save(path, feedback);
}
