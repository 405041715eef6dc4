// "Drukuj" of the estimate window prints the priced estimate, made from the
// shipped template of the language in use, after the print dialog; cancel
// prints nothing and says nothing, a missing template and a printer that
// refuses the document are said, and no estimate changes.
//
// The estimate: VAT 23 %, no overheads or profit, price factors 1, every
// position one material at norm 1, so a position's value is its quantity
// times the material's price:
//   Rurociągi:      38,50 m x 45,20 = 1 740,20
//                   3 x 1 250,00    = 3 750,00   element 5 490,20
//   Roboty ziemne:  146,12 x 18,75  = 146,12 x 18 + 146,12 x 0,75
//                                   = 2 630,16 + 109,59 = 2 739,75
//   net 5 490,20 + 2 739,75 = 8 229,95; VAT 8 229,95 x 0,23 = 1 892,8885,
//   rounded 1 892,89; gross 8 229,95 + 1 892,89 = 10 122,84.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "costing/costing_state.h"
#include "costing/estimate_calc.h"
#include "costing/estimate_edit.h"
#include "forms/kosztorys.h"
#include "model/cost_state.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "support/cost_builders.h"
#include "support/fixture.h"

namespace {

class EstimatePrint : public ProgramTest {
protected:
    EstimatePrint() : ProgramTest(fresh_configuration{}) {}

    void start(const char* locale) {
        ui().locale = locale;
        prog->show_main_window();
        decimal_separator = '.';
        euro_rounding = true;
        seed_priced_estimate();
        koszt_przelicz();
        w = tKosztorys;
        w->tabs_odswiez(0);
        w->utworz_drzewo();
        printer().documents.clear();
        ui().boxes.clear();
    }
    RecordingPrinter& printer() { return ui().printer_; }

    // The printed lines of a document, page by page: the pieces of one
    // line (one height on its page) joined in their order.
    static std::vector<std::string> printed_lines(const RecordingPrinter::Document& d) {
        std::vector<std::string> out;
        for (const auto& page : d.pages) {
            std::map<int, std::string> lines;
            for (const RecordingCanvas::Op& op : page->of_kind("text")) lines[op.args.at(1)] += op.text;
            for (const auto& [y, text] : lines) out.push_back(text);
        }
        return out;
    }
    static bool has_line(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // What a save of the estimate writes, and its history's steps.
    static std::string bytes() { return estimate_save_bytes(cost_data().estimates.at(0)); }
    static std::size_t steps() {
        std::size_t n = 0;
        for (const auto& [serial, h] : costing().edits.histories) n += h.undo.size() + h.redo.size();
        return n;
    }

    TtKosztorys* w = nullptr;
};

TEST_F(EstimatePrint, PrintsThePricedEstimateInPolishAndChangesNothing) {
    start("pl_PL.UTF-8");
    const std::string before = bytes();
    const std::size_t steps_before = steps();
    const value_block total_before = cost_data().grand_total;
    ui().confirm_printer_setup(true);
    w->a_CalcPrintAll->Execute();
    ASSERT_EQ(printer().documents.size(), 1u);
    const std::vector<std::string> lines = printed_lines(printer().documents[0]);
    // The amounts worked out above, as the template words them.
    EXPECT_TRUE(has_line(lines, "KOSZTORYS nr 1")) << lines.size();
    EXPECT_TRUE(has_line(lines, "ilość: 38.50 m, cena jedn.: 45.20 zł, wartość netto: 1740.20 zł"_cp));
    EXPECT_TRUE(has_line(lines, "ilość: 3.00 m, cena jedn.: 1250.00 zł, wartość netto: 3750.00 zł"_cp));
    EXPECT_TRUE(has_line(lines, "ilość: 146.12 m, cena jedn.: 18.75 zł, wartość netto: 2739.75 zł"_cp));
    EXPECT_TRUE(has_line(lines, "Razem element 1, netto: 5490.20 zł"_cp));
    EXPECT_TRUE(has_line(lines, "Razem element 2, netto: 2739.75 zł"_cp));
    EXPECT_TRUE(has_line(lines, "Ogółem netto: 8229.95 zł"_cp));
    EXPECT_TRUE(has_line(lines, "Ogółem VAT: 1892.89 zł"_cp));
    EXPECT_TRUE(has_line(lines, "Ogółem brutto: 10122.84 zł"_cp));
    // One page, numbered, to paper: nothing to say.
    EXPECT_TRUE(has_line(lines, "1 / 1"));
    EXPECT_EQ(printer().documents[0].title, "Gmina A");
    EXPECT_TRUE(printer().documents[0].output_file.empty());
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_FALSE(printer().Printing());
    // No estimate changed: no mark, no step, the window's total kept.
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(cost_data().estimates[0].modified);
    EXPECT_EQ(steps(), steps_before);
    EXPECT_EQ(cost_data().grand_total, total_before);
    // Nothing was written beside the configuration: the blind estimate's
    // document is no longer made.
    EXPECT_FALSE(FileExists(folders().config_folder + "kosztorys_slepy.rtf"));
    EXPECT_FALSE(FileExists(folders().config_folder + "kosztorys.rtf"));
}

TEST_F(EstimatePrint, PrintsTheEnglishTemplateInEnglish) {
    start("en_GB.UTF-8");
    ui().confirm_printer_setup(true);
    w->a_CalcPrintAll->Execute();
    ASSERT_EQ(printer().documents.size(), 1u);
    const std::vector<std::string> lines = printed_lines(printer().documents[0]);
    EXPECT_TRUE(has_line(lines, "quantity: 146.12 m, unit price: PLN 18.75, net value: PLN 2739.75"));
    EXPECT_TRUE(has_line(lines, "Grand total net: PLN 8229.95"));
    EXPECT_TRUE(has_line(lines, "Grand total gross: PLN 10122.84"));
    for (const std::string& l : lines) EXPECT_EQ(l.find("Ogółem"_cp), std::string::npos) << l;
}

// The document leaves the page's 20 mm margins clear and stays inside the
// printable area: on the recorded A4 page (4 960 x 7 016 dots at 600 dots
// per inch, 100 dots of printer offset on each side) 20 mm is
// 20 / 25,4 x 600 = 472 dots from the paper's edge, 372 from the printable
// area's. The page's number stands in the bottom margin, inside the
// printable area (7 016 - 2 x 100 = 6 816 dots high).
TEST_F(EstimatePrint, TheTextKeepsThePagesMargins) {
    start("pl_PL.UTF-8");
    ui().confirm_printer_setup(true);
    w->a_CalcPrintAll->Execute();
    ASSERT_EQ(printer().documents.size(), 1u);
    const int right = 4960 - 472 - 100;  // the right margin's edge on the canvas
    const int bottom = 7016 - 472 - 100;
    for (const auto& page : printer().documents[0].pages) {
        const std::vector<RecordingCanvas::Op> texts = page->of_kind("text");
        ASSERT_FALSE(texts.empty());
        for (const RecordingCanvas::Op& op : texts) {
            const int height = text_height(op.font);
            EXPECT_GE(op.args.at(0), 372) << op.text;
            EXPECT_LE(op.args.at(0) + text_width(op.font, op.text), right) << op.text;
            EXPECT_GE(op.args.at(1), 372) << op.text;
            EXPECT_EQ(op.font.Name, "Arial");
            EXPECT_EQ(op.font.Size(), 9);
            if (&op == &texts.back()) {
                EXPECT_EQ(op.text, "1 / 1");
                EXPECT_GT(op.args.at(1), bottom);
                EXPECT_LE(op.args.at(1) + height, 6816);
            } else {
                EXPECT_LE(op.args.at(1) + height, bottom) << op.text;
            }
        }
    }
}

TEST_F(EstimatePrint, FailuresAreSaidAndCancelIsQuiet) {
    start("pl_PL.UTF-8");
    const std::string before = bytes();
    // Cancel in the print dialog: nothing printed, nothing said.
    ui().confirm_printer_setup(false);
    w->a_CalcPrintAll->Execute();
    EXPECT_TRUE(printer().documents.empty());
    EXPECT_TRUE(ui().boxes.empty());

    // A printer that refuses the document: said with its reason, and the
    // printer is left ready.
    printer().refusal = "Printer is not available";
    ui().confirm_printer_setup(true);
    w->a_CalcPrintAll->Execute();
    EXPECT_TRUE(printer().documents.empty());
    EXPECT_FALSE(printer().Printing());
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Nie udało się wydrukować kosztorysu:\rPrinter is not available"_cp);
    EXPECT_EQ(ui().boxes[0].icon(), static_cast<unsigned>(MB_ICONERROR));
    printer().refusal.clear();
    ui().boxes.clear();

    // No template: said with its place, before any dialog.
    const std::string path = folders().config_folder + "templates/kosztorys.wzr";
    DeleteFile(path);
    w->a_CalcPrintAll->Execute();
    EXPECT_TRUE(printer().documents.empty());
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Szablon wydruku kosztorysu nie istnieje lub jest pusty:\r"_cp + path);

    // A printer written into a file says where it went.
    write_file(path, "<HEADER>\r\n<TYPE>rtf</TYPE>\r\n</HEADER>\r\nOgółem netto: @_ko_w_netto zł\r\n"_cp);
    ui().boxes.clear();
    printer().output_file = home.file("kosztorys.pdf");
    ui().confirm_printer_setup(true);
    w->a_CalcPrintAll->Execute();
    printer().output_file.clear();
    ASSERT_EQ(printer().documents.size(), 1u);
    EXPECT_TRUE(has_line(printed_lines(printer().documents[0]), "Ogółem netto: 8229.95 zł"_cp));
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Wydruk został zapisany w pliku: \r "_cp + home.file("kosztorys.pdf"));
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(cost_data().estimates[0].modified);
}

// With "Uwzględniaj tylko bieżącą zakładkę" the totals are the current
// estimate's alone; otherwise of both. A second estimate of one position,
// 10 x 100,00 = 1 000,00 net: both together 8 229,95 + 1 000,00 = 9 229,95.
TEST_F(EstimatePrint, OnlyTheCurrentTabCountsWhenTheOptionSaysSo) {
    start("pl_PL.UTF-8");
    kosztorysy& c = cost_data();
    kosztorys second;
    second.title.inwestor = "Gmina B";
    koszt_pozycja p = cost_position("Rura", "KNR", "4-01", 10);
    p.resources = {resource('m', 2, "Rura", 40, 10000, 1)};
    koszt_element e = cost_element("Rury", 1);
    e.positions = {p};
    second.elements = {e};
    c.estimates.push_back(second);
    koszt_przelicz();
    for (const bool only_current : {true, false}) {
        c.print_OnlyActiveTab = only_current;
        c.current_estimate = 1;
        printer().documents.clear();
        ui().confirm_printer_setup(true);
        w->a_CalcPrintAll->Execute();
        ASSERT_EQ(printer().documents.size(), 1u);
        const std::vector<std::string> lines = printed_lines(printer().documents[0]);
        EXPECT_TRUE(has_line(lines, only_current ? "Ogółem netto: 1000.00 zł"_cp : "Ogółem netto: 9229.95 zł"_cp))
            << only_current;
        EXPECT_EQ(has_line(lines, "Razem element 2, netto: 2739.75 zł"_cp), !only_current);
    }
    // The window's total of all stays.
    EXPECT_EQ(c.grand_total.netto, 922995);
}

}  // namespace
