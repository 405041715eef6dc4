/*
 * Drives a QPrinter for the toolkit: it keeps the system's printer names with a PDF entry last,
 * remembers which one is chosen, and between BeginDoc and EndDoc owns the QPainter and QtCanvas
 * that draw the document. BeginDoc decides where the output goes: to a named output file laid out
 * as the chosen printer would print it, to a PDF file named earlier, to a PDF file asked for in a
 * save dialog, or to the native printer. Calls run BeginDoc, then Canvas and NewPage, then EndDoc
 * or Abort. After file output or a cancelled run, SetPrinterIndex puts the chosen printer's
 * settings back.
 */
#include "gui/qt_printer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

#include "gui/qt_canvas.h"
#include "gui/qt_text.h"
#include "model/messages.h"
#include "platform/cp1250.h"
#include "platform/exceptions.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/services.h"

namespace gui {

QtPrinter::QtPrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    // Refreshes the names before selecting, so that -1 can pick the system default, or the PDF
    // entry when the default is not listed.
    refresh_names();
    SetPrinterIndex(-1);
}

QtPrinter::~QtPrinter() {
    // Ends an unfinished document so that its painter and canvas go before the printer does.
    if (printing_) Abort();
}

void QtPrinter::refresh_names() {
    names_.clear();
    for (const QString& n : QPrinterInfo::availablePrinterNames()) names_.push_back(cp(n));
    // The PDF entry must stay last, because pdf_chosen and every fallback index count on that.
    names_.push_back(pdf_entry);
}

std::vector<std::string> QtPrinter::Printers() {
    // While a document runs, the list is left as it is so the index stays valid. Otherwise the
    // selection is kept by name: with ["A","B",PDF] and index 1, a refresh to ["B","C",PDF] gives
    // index 0, and if "B" has gone the index falls back to the PDF entry.
    if (!printing_) {
        const std::string current =
            index_ >= 0 && index_ < static_cast<int>(names_.size()) ? names_[static_cast<std::size_t>(index_)] : "";
        refresh_names();
        index_ = static_cast<int>(names_.size()) - 1;
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == current) index_ = static_cast<int>(i);
    }
    return names_;
}

int QtPrinter::PrinterIndex() { return index_; }

bool QtPrinter::pdf_chosen() const { return index_ == static_cast<int>(names_.size()) - 1; }

void QtPrinter::SetPrinterIndex(int i) {
    if (i < -1 || i >= static_cast<int>(names_.size())) throw Exception("Printer selected is not valid");
    if (i == -1) {
        const QString def = QPrinterInfo::defaultPrinterName();
        i = static_cast<int>(names_.size()) - 1;
        // Stopping at k + 1 leaves out the PDF entry, and when no name matches, i stays on it.
        for (std::size_t k = 0; k + 1 < names_.size(); ++k)
            if (qs(names_[k]) == def) i = static_cast<int>(k);
    }
    index_ = i;
    // A PDF file named earlier only counts while the PDF entry stays chosen.
    if (!pdf_chosen()) chosen_pdf_file_.clear();
    printer_->setFullPage(false);
    if (pdf_chosen()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setResolution(pdf_resolution);
    } else {
        printer_->setOutputFormat(QPrinter::NativeFormat);
        printer_->setPrinterName(qs(names_[static_cast<std::size_t>(i)]));
    }
}

void QtPrinter::follow_chosen_printer() {
    refresh_names();
    // Reads back what a set-up dialog changed on printer_ itself. If the printer's name is no
    // longer listed, index_ keeps its old value.
    Copies = std::max(1, printer_->copyCount());
    if (printer_->outputFormat() == QPrinter::PdfFormat) {
        index_ = static_cast<int>(names_.size()) - 1;
        printer_->setResolution(pdf_resolution);
        chosen_pdf_file_ = printer_->outputFileName();
        return;
    }
    chosen_pdf_file_.clear();
    for (std::size_t k = 0; k + 1 < names_.size(); ++k)
        if (qs(names_[k]) == printer_->printerName()) index_ = static_cast<int>(k);
}

TPrinterOrientation QtPrinter::Orientation() {
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? TPrinterOrientation::poLandscape
                                                                          : TPrinterOrientation::poPortrait;
}

void QtPrinter::SetOrientation(TPrinterOrientation o) {
    printer_->setPageOrientation(o == TPrinterOrientation::poLandscape ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
}

// All sizes are device pixels at the printer's resolution. The offsets give the printable area's
// distance from the paper's edge.
int QtPrinter::PageWidth() { return static_cast<int>(printer_->pageRect(QPrinter::DevicePixel).width()); }
int QtPrinter::PageHeight() { return static_cast<int>(printer_->pageRect(QPrinter::DevicePixel).height()); }
int QtPrinter::dpi_x() { return printer_->resolution(); }
int QtPrinter::dpi_y() { return printer_->resolution(); }
int QtPrinter::physical_width() { return static_cast<int>(printer_->paperRect(QPrinter::DevicePixel).width()); }
int QtPrinter::physical_height() { return static_cast<int>(printer_->paperRect(QPrinter::DevicePixel).height()); }
int QtPrinter::offset_x() {
    return static_cast<int>(printer_->pageRect(QPrinter::DevicePixel).left() -
                            printer_->paperRect(QPrinter::DevicePixel).left());
}
int QtPrinter::offset_y() {
    return static_cast<int>(printer_->pageRect(QPrinter::DevicePixel).top() -
                            printer_->paperRect(QPrinter::DevicePixel).top());
}

void QtPrinter::BeginDoc() {
    if (printing_) throw Exception("Printing in progress");
    printer_->setDocName(qs(Title));
    // Where the chosen printer's printable area starts, for a file laid out
    // as that printer would print it.
    QPoint origin;
    document_file_.clear();
    if (!output_file.empty()) {
        const QPageLayout layout = printer_->pageLayout();
        const int resolution = printer_->resolution();
        // The offsets and layout are read before setFullPage(true) changes the page rectangle. The
        // painter is later moved by them so that the file matches the printer's margins.
        origin = QPoint(offset_x(), offset_y());
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setResolution(resolution);
        printer_->setPageSize(layout.pageSize());
        printer_->setPageOrientation(layout.orientation());
        printer_->setFullPage(true);
        printer_->setOutputFileName(os_path(output_file));
        printer_->setCopyCount(1);
        document_file_ = output_file;
    } else if (pdf_chosen() && !chosen_pdf_file_.isEmpty()) {
        // Named in the set-up dialog just before: not asked again.
        printer_->setOutputFileName(chosen_pdf_file_);
        document_file_ = cp_path(chosen_pdf_file_);
        chosen_pdf_file_.clear();
        printer_->setCopyCount(1);
    } else if (pdf_chosen()) {
        // Asked once for the run: the print command makes one document of it.
        TSaveDialog dialog(nullptr);
        dialog.Filter = "PDF (*.pdf)|*.pdf";
        dialog.DefaultExt = "pdf";
        dialog.FileName = Title.empty() ? "print.pdf" : ChangeFileExt(Title, ".pdf");
        // In the folder the program keeps the user's documents in, as its
        // other save dialogs.
        dialog.InitialDir = folders().documents_folder;
        dialog.Options |= ofOverwritePrompt;
        // A cancelled dialog throws before any painter exists, so printing_ stays false.
        if (!services().open_dialog(dialog, true)) throw EAbort();
        printer_->setOutputFileName(os_path(dialog.FileName));
        printer_->setCopyCount(1);
        document_file_ = dialog.FileName;
    } else {
        printer_->setOutputFormat(QPrinter::NativeFormat);
        printer_->setOutputFileName(QString());
        // Only native output takes several copies; every PDF path sets one.
        printer_->setCopyCount(std::max(1, Copies));
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        // In output-file mode the printer had been switched to PDF, so its chosen settings are set
        // again before the throw.
        if (!output_file.empty()) SetPrinterIndex(index_);
        throw Exception(msg("msg_PrinterUnavailable", "Drukarka jest niedostępna."_cp));
    }
    // The origin is zero except in output-file mode.
    painter_->translate(origin);
    // The printer's resolution is passed so that fonts are sized for paper.
    canvas_ = std::make_unique<QtCanvas>(*painter_, printer_->resolution());
    printing_ = true;
    page_ = 1;
}

void QtPrinter::NewPage() {
    if (!printing_) throw Exception("Printer is not currently printing");
    canvas_->flush();  // the lines held belong to the page that ends
    // The origin translation is saved and set again after newPage, so every page keeps the same
    // offset.
    const QTransform origin = painter_->transform();
    printer_->newPage();
    painter_->setTransform(origin);
    ++page_;
}

void QtPrinter::EndDoc() {
    if (!printing_) throw Exception("Printer is not currently printing");
    // The canvas goes first so that it draws its held lines while the painter is still active.
    canvas_.reset();
    const bool ok = painter_->end();
    painter_.reset();
    printing_ = false;
    page_ = 0;
    // Undoes the file settings and clears the used PDF name for the next run.
    if (!output_file.empty() || pdf_chosen()) SetPrinterIndex(index_);
    if (!ok) throw Exception(msg("msg_PrintingFailed", "Drukowanie nie powiodło się."_cp));
}

void QtPrinter::Abort() {
    if (!printing_) return;
    printer_->abort();
    canvas_.reset();
    // The painter is only ended if printer_->abort() left it active.
    if (painter_->isActive()) painter_->end();
    painter_.reset();
    printing_ = false;
    page_ = 0;
    SetPrinterIndex(index_);
}

TCanvas& QtPrinter::Canvas() {
    // The returned reference is valid only until EndDoc or Abort destroys the canvas.
    if (!printing_ || !canvas_) throw Exception("Printer is not currently printing");
    return *canvas_;
}

}  // namespace gui
