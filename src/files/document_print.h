// A document made from a template, laid onto printer pages: the text of
// each template block kept together on a page where it fits, long lines
// wrapped at spaces, the values bold as in the rich text, and the page's
// number under every page.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/rtf_document.h"
#include "forms/skojarzone.h"

class TPrinter;

// One block of a generated document: the text one block of the template
// gave (an estimate's heading, an element's line, one position), its lines
// ended by CR LF.
struct document_block {
    std::vector<text_run> runs;
};

struct generated_document {
    head_info info;
    std::vector<document_block> blocks;
};

// A piece of text where it stands on a page: its top left corner in the
// page's device pixels.
struct page_text {
    int x = 0, y = 0;
    std::string text;
    bool bold = false;
};

struct laid_page {
    std::vector<page_text> texts;
};

// The part of the page the text takes, in the device pixels of the page's
// canvas (whose origin is the printable area's corner).
struct text_frame {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// How wide a text is, plain or bold, and how high one line is, in the
// page's device pixels.
struct text_measure {
    std::function<int(std::string_view text, bool bold)> width;
    int line_height = 1;
};

// The pages of a document: lines one line height apart from the frame's
// top; a line wider than the frame wrapped at its last space that fits
// (a word wider than the frame cut where it reaches the edge); a block
// that does not fit under the lines already on a page begins the next
// page unless it is longer than a page itself. At least one page.
std::vector<laid_page> lay_out_document(const generated_document& document, const text_frame& frame,
                                        const text_measure& measure);

// The frame of a printer's page: `margin_mm` millimetres from the paper's
// edges, less the room of the page number under it, and never outside the
// printable area.
text_frame printer_text_frame(TPrinter& printer, double margin_mm, int line_height);

// Prints the document as one print job titled `title`, its page numbers
// "n / m" centred under the pages; returns the number of pages. Raises as
// the printer does (the job is then aborted).
int print_document(TPrinter& printer, const generated_document& document, const std::string& title);
