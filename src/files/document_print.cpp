#include "files/document_print.h"

#include <algorithm>
#include <cmath>

#include "platform/printer.h"
#include "platform/sysutils.h"

namespace {

// A line of a block before it is wrapped.
using text_line = std::vector<text_run>;

// The block's lines: CR LF, a lone CR or a lone LF ends a line, and the
// text after the last end is a line when there is any. A TAB is a space and
// other control characters are dropped.
std::vector<text_line> block_lines(const document_block& block) {
    std::vector<text_line> lines;
    text_line line;
    bool open = false;  // a line has begun since the last end
    bool after_cr = false;
    for (const text_run& r : block.runs) {
        std::string piece;
        const auto put = [&] {
            if (!piece.empty()) line.push_back({piece, r.bold});
            piece.clear();
        };
        for (const char ch : r.text) {
            const auto c = static_cast<unsigned char>(ch);
            if (c == '\n' && after_cr) {
                after_cr = false;
                continue;
            }
            after_cr = c == '\r';
            if (c == '\r' || c == '\n') {
                put();
                lines.push_back(std::move(line));
                line.clear();
                open = false;
                continue;
            }
            open = true;
            if (c == '\t') piece += ' ';
            else if (c >= 32) piece += ch;
        }
        put();
    }
    if (open) lines.push_back(std::move(line));
    return lines;
}

// One word with the spaces after it (a line's leading spaces are a word of
// their own with no letters).
struct word {
    std::string letters;
    std::string spaces;
    bool bold = false;
};

std::vector<word> words_of(const text_line& line) {
    std::vector<word> out;
    for (const text_run& r : line) {
        std::size_t i = 0;
        while (i < r.text.size()) {
            word w;
            w.bold = r.bold;
            while (i < r.text.size() && r.text[i] != ' ') w.letters += r.text[i++];
            while (i < r.text.size() && r.text[i] == ' ') w.spaces += r.text[i++];
            out.push_back(std::move(w));
        }
    }
    return out;
}

// The printed lines of one line of text, each its pieces with their places
// from the frame's left edge.
class line_wrapper {
public:
    line_wrapper(const text_measure& measure, int width) : measure_(measure), width_(std::max(1, width)) {}

    std::vector<std::vector<page_text>> wrap(const text_line& line) {
        lines_.clear();
        current_.clear();
        for (const word& w : words_of(line)) add(w);
        lines_.push_back(std::move(current_));
        current_.clear();
        return std::move(lines_);
    }

private:
    const text_measure& measure_;
    int width_;
    std::vector<std::vector<page_text>> lines_;
    std::vector<page_text> current_;

    // Where the line's text ends with `more` added to its last piece (or
    // put in a new one when the boldness differs).
    int end_with(const std::string& more, bool bold) const {
        if (current_.empty()) return measure_.width(more, bold);
        const page_text& last = current_.back();
        if (last.bold == bold) return last.x + measure_.width(last.text + more, bold);
        return last.x + measure_.width(last.text, last.bold) + measure_.width(more, bold);
    }
    void put(const std::string& text, bool bold) {
        if (text.empty()) return;
        if (!current_.empty() && current_.back().bold == bold) {
            current_.back().text += text;
            return;
        }
        page_text p;
        p.x = current_.empty() ? 0 : current_.back().x + measure_.width(current_.back().text, current_.back().bold);
        p.text = text;
        p.bold = bold;
        current_.push_back(std::move(p));
    }
    bool line_empty() const { return current_.empty(); }
    void break_line() {
        // The spaces a wrapped line ends with are not printed.
        while (!current_.empty()) {
            std::string& t = current_.back().text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            if (!t.empty()) break;
            current_.pop_back();
        }
        lines_.push_back(std::move(current_));
        current_.clear();
    }
    void add(const word& w) {
        if (!w.letters.empty() && !line_empty() && end_with(w.letters, w.bold) > width_) break_line();
        std::string letters = w.letters;
        // A word wider than the whole line is cut where it reaches the edge.
        while (!letters.empty() && end_with(letters, w.bold) > width_) {
            std::size_t fit = 0;
            while (fit + 1 < letters.size() && end_with(letters.substr(0, fit + 1), w.bold) <= width_) ++fit;
            if (fit == 0 && !line_empty()) {
                break_line();
                continue;
            }
            fit = std::max<std::size_t>(fit, 1);
            put(letters.substr(0, fit), w.bold);
            letters.erase(0, fit);
            break_line();
        }
        put(letters, w.bold);
        // Spaces past the edge are not carried to the next line.
        if (!w.spaces.empty() && end_with(w.spaces, w.bold) <= width_) put(w.spaces, w.bold);
        else if (!w.spaces.empty() && !line_empty()) break_line();
    }
};

}  // namespace

std::vector<laid_page> lay_out_document(const generated_document& document, const text_frame& frame,
                                        const text_measure& measure) {
    const int line_height = std::max(1, measure.line_height);
    const int page_height = std::max(line_height, frame.bottom - frame.top);
    std::vector<laid_page> pages(1);
    int y = frame.top;
    line_wrapper wrapper(measure, frame.right - frame.left);
    for (const document_block& block : document.blocks) {
        std::vector<std::vector<page_text>> printed;
        for (const text_line& line : block_lines(block))
            for (std::vector<page_text>& p : wrapper.wrap(line)) printed.push_back(std::move(p));
        if (printed.empty()) continue;
        const int height = static_cast<int>(printed.size()) * line_height;
        // A block is kept on one page where it fits on one.
        if (y > frame.top && y + height > frame.bottom && height <= page_height) {
            pages.emplace_back();
            y = frame.top;
        }
        for (std::vector<page_text>& line : printed) {
            if (y > frame.top && y + line_height > frame.bottom) {
                pages.emplace_back();
                y = frame.top;
            }
            for (page_text& t : line) {
                t.x += frame.left;
                t.y = y;
                pages.back().texts.push_back(std::move(t));
            }
            y += line_height;
        }
    }
    return pages;
}

text_frame printer_text_frame(TPrinter& printer, double margin_mm, int line_height) {
    const int mx = static_cast<int>(std::lround(margin_mm / 25.4 * printer.dpi_x()));
    const int my = static_cast<int>(std::lround(margin_mm / 25.4 * printer.dpi_y()));
    const int width = printer.PageWidth(), height = printer.PageHeight();
    text_frame f;
    f.left = std::clamp(mx - printer.offset_x(), 0, width);
    f.right = std::clamp(printer.physical_width() - mx - printer.offset_x(), f.left, width);
    f.top = std::clamp(my - printer.offset_y(), 0, height);
    // The page number stands a line under the text, inside the margin.
    f.bottom = std::clamp(std::min(printer.physical_height() - my - printer.offset_y(), height - 2 * line_height),
                          f.top, height);
    if (f.right - f.left < width / 4) {
        f.left = 0;
        f.right = width;
    }
    if (f.bottom - f.top < height / 4) {
        f.top = 0;
        f.bottom = std::max(0, height - 2 * line_height);
    }
    return f;
}

int print_document(TPrinter& printer, const generated_document& document, const std::string& title) {
    const auto set_font = [&document](TCanvas& canvas, bool bold) {
        canvas.Font.Name = document.info.font_name.empty() ? "Arial" : document.info.font_name;
        canvas.Font.SetSize(std::max<int>(1, document.info.font_size));
        canvas.Font.Color = clBlack;
        canvas.Font.Style = bold ? TFontStyles{fsBold} : TFontStyles{0};
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.SetTextAlign(TA_LEFT | TA_TOP);
    };
    printer.Title = title;
    printer.BeginDoc();
    int count = 0;
    try {
        TCanvas& first = printer.Canvas();
        set_font(first, false);
        text_measure measure;
        measure.line_height = std::max(1, first.TextHeight("Ag"));
        measure.width = [&first, &set_font](std::string_view text, bool bold) {
            set_font(first, bold);
            return first.TextWidth(text);
        };
        const text_frame frame = printer_text_frame(printer, 20, measure.line_height);
        const std::vector<laid_page> pages = lay_out_document(document, frame, measure);
        count = static_cast<int>(pages.size());
        for (int i = 0; i < count; ++i) {
            if (i > 0) printer.NewPage();
            TCanvas& canvas = printer.Canvas();
            for (const page_text& t : pages[static_cast<std::size_t>(i)].texts) {
                set_font(canvas, t.bold);
                canvas.TextOut(t.x, t.y, t.text);
            }
            set_font(canvas, false);
            const std::string number = IntToStr(i + 1) + " / " + IntToStr(count);
            const int w = canvas.TextWidth(number);
            canvas.TextOut((frame.left + frame.right - w) / 2, frame.bottom + measure.line_height, number);
        }
        printer.EndDoc();
    } catch (...) {
        if (printer.Printing()) printer.Abort();
        throw;
    }
    return count;
}
