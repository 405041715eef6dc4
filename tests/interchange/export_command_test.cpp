#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "files/language.h"
#include "forms/ed_obiekt.h"
#include "forms/epanet_export.h"
#include "forms/rys1.h"
#include "interchange/network_export.h"
#include "model/columns.h"
#include "model/flows.h"
#include "model/messages.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/cp1250.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/agreement_parts.h"
#include "support/fixture.h"
#include "support/network_samples.h"
#include "support/sump_edits.h"
#include "support/table_typing.h"
#include "widgets/aligrid.h"

namespace {

constexpr int epanet_type = 1;
constexpr int swmm_type = 2;
constexpr int html_type = 3;
constexpr int csv_type = 4;
constexpr int text_type = 5;

class ExportCommand : public ProgramTest {
protected:
    ExportCommand() {
        prog->show_main_window();
        decimal_separator = '.';
        folders().documents_folder = home.file("");
        network_samples::water();
        model().profiles[0].nodes[0].kom = "zasuwa <DN 150> & trójnik"_cp;
        Form1->tabs_odswiez(0);
        Form1->tb_PreviewProfile->SetDown(true);
    }
    ~ExportCommand() override {
        if (!locked_.empty()) ::chmod(locked_.c_str(), 0755);
    }
    // The export as a user makes it; the EPANET file's own window is
    // confirmed as it stands.
    void export_as(const std::string& path, int type) {
        ui().choose_file(path, type);
        if (type == epanet_type) ui().on_modal("TtEpanetExport", [](TForm&) { user::click(tEpanetExport->b_OK); });
        user::choose_menu(Form1->mi_Export);
    }
    // The status bar's note, as its first panel shows it.
    std::string note() const { return Form1->StatusBar1->Panels(0)->Text(); }
    static std::string success(const std::string& path) {
        return "Dane zostały wyeksportowane pomyślnie do pliku: \r"_cp + path;
    }
    std::string locked_;
};

TEST_F(ExportCommand, TheDialogOffersTheFiveTypesInTheDocumentsFolder) {
    ui().cancel_file_dialog();
    user::choose_menu(Form1->mi_Export);
    ASSERT_EQ(ui().file_dialogs.size(), 1u);
    const auto& d = ui().file_dialogs.back();
    EXPECT_TRUE(d.save);
    EXPECT_EQ(d.title, "Eksportuj...");
    EXPECT_EQ(d.filter,
              "EPANET (*.inp)|*.inp|EPA SWMM (*.inp)|*.inp|Tabela Dane - strona www HTML (*.htm)|*.htm|"
              "Tabela Dane - arkusz kalkulacyjny CSV (*.csv)|*.csv|"
              "Tabela Dane - tekst rozdzielony tabulatorami (*.txt)|*.txt");
    EXPECT_EQ(d.default_ext, "htm");
    EXPECT_EQ(d.file_name, "");
    EXPECT_EQ(d.initial_dir, folders().documents_folder);
    EXPECT_TRUE(d.options & ofOverwritePrompt);
    // Cancelled: nothing written, nothing shown.
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_EQ(note(), "");

    // In English the dialog speaks English; the types stay in their order.
    const std::string kept = language_file;
    language_file = language_file_of("english");
    ui().cancel_file_dialog();
    user::choose_menu(Form1->mi_Export);
    language_file = kept;
    ASSERT_EQ(ui().file_dialogs.size(), 2u);
    EXPECT_EQ(ui().file_dialogs.back().title, "Export...");
    EXPECT_EQ(ui().file_dialogs.back().filter,
              "EPANET (*.inp)|*.inp|EPA SWMM (*.inp)|*.inp|Data table - HTML web page (*.htm)|*.htm|"
              "Data table - CSV spreadsheet (*.csv)|*.csv|Data table - tab-separated text (*.txt)|*.txt");
}

TEST_F(ExportCommand, TheNodeTableAsHtmlAndAsText) {
    const std::string htm = home.file("tabela.htm");
    export_as(htm, html_type);
    const std::string html = read_file(htm);
    EXPECT_NE(html.find("zasuwa &lt;DN 150&gt; &amp; tr"), std::string::npos);
    EXPECT_NE(html.find("\r\nZB  </td>"), std::string::npos);
    EXPECT_EQ(note(), success(htm));

    const std::string csv = home.file("tabela.txt");
    export_as(csv, text_type);
    const std::string text = read_file(csv);
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    ASSERT_EQ(static_cast<int>(lines.size()), Form1->sg1->RowCount());
    EXPECT_EQ(text.size(), text.rfind("\r\n") + 2);
    for (int r = 0; r < Form1->sg1->RowCount(); ++r) {
        std::string expected;
        // Every cell, the last one too, is followed by a TAB.
        for (int c = 0; c < Form1->sg1->ColCount(); ++c) expected += Form1->sg1->Cells(c, r) + "\t";
        EXPECT_EQ(lines[static_cast<std::size_t>(r)], expected) << "row " << r;
    }
    // The table's texts in Windows-1250, as the status bar says: the "ó" of
    // the comment is the one byte F3 (UTF-8 would write C3 B3), the unit of
    // the angle "°" the one byte B0 (UTF-8: C2 B0); no byte-order mark.
    EXPECT_NE(text.find("tr\xF3jnik"), std::string::npos);
    EXPECT_EQ(text.find("\xC3\xB3"), std::string::npos);
    EXPECT_NE(text.find("\t\xB0\t"), std::string::npos) << cp1250_to_utf8(lines.size() > 1 ? lines[1] : text);
    EXPECT_EQ(text.find("\xC2\xB0"), std::string::npos);
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(note(), success(csv) + "\r" +
                          "Plik tekstowy: pola rozdzielone tabulatorem, kodowanie Windows-1250 (Europa Środkowa)."_cp);
}

// The node table as CSV for a spreadsheet, in the number format in use: a
// decimal point with commas between the fields, a decimal comma with
// semicolons. UTF-8 after its byte-order mark; a cell with a comma, a
// semicolon or a quote quoted, its quotes doubled. ZB's terrain is 100.25;
// the comment of ZB is typed as Studnia "A"; rew., ż, that of P1 as
// rew.; kl. B.
TEST_F(ExportCommand, TheNodeTableAsCsvInTheNumberFormatInUse) {
    model().profiles[0].nodes[0].kom = "Studnia \"A\"; rew., ż"_cp;
    model().profiles[0].nodes[1].kom = "rew.; kl. B";
    const struct {
        char decimal;
        const char* terrain;  // ZB's terrain as the file writes it
        std::string note;
    } cases[] = {
        {'.', "100.25",
         "Plik CSV: pola rozdzielone znakiem \",\", liczby jak w tabeli (separator dziesiętny \".\"), kodowanie UTF-8."_cp},
        {',', "\"100,25\"",
         "Plik CSV: pola rozdzielone znakiem \";\", liczby jak w tabeli (separator dziesiętny \",\"), kodowanie UTF-8."_cp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.decimal));
        decimal_separator = c.decimal;
        Form1->tabs_odswiez(0);
        const char separator = c.decimal == ',' ? ';' : ',';
        const std::string csv = home.file("tabela.csv");
        export_as(csv, csv_type);
        const std::string bytes = read_file(csv);
        ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
        // ZB's row, as written by hand: its name, and its terrain and
        // comment as the columns place them.
        std::string zb_line;
        for (std::size_t at = 3, end; zb_line.empty() && (end = bytes.find("\r\n", at)) != std::string::npos;
             at = end + 2) {
            const std::string line = separator + bytes.substr(at, end - at) + separator;
            if (line.find(std::string(1, separator) + "ZB" + separator) != std::string::npos) zb_line = line;
        }
        EXPECT_NE(zb_line.find(std::string(1, separator) + c.terrain + separator), std::string::npos) << zb_line;
        // The comment in UTF-8: ż is C5 BC.
        EXPECT_NE(zb_line.find(std::string(1, separator) + "\"Studnia \"\"A\"\"; rew., \xC5\xBC\""), std::string::npos)
            << zb_line;
        // P1's comment holds a semicolon only, and is quoted all the same.
        EXPECT_NE(bytes.find(separator + std::string("\"rew.; kl. B\"") + separator), std::string::npos);
        // Read back by a reader of its own: every cell as the table shows it.
        const agreement::text_table read = agreement::read_csv_table(csv, separator);
        ASSERT_EQ(static_cast<int>(read.size()), Form1->sg1->RowCount());
        for (int r = 0; r < Form1->sg1->RowCount(); ++r) {
            ASSERT_EQ(static_cast<int>(read[static_cast<std::size_t>(r)].size()), Form1->sg1->ColCount()) << r;
            for (int col = 0; col < Form1->sg1->ColCount(); ++col)
                EXPECT_EQ(utf8_to_cp1250(read[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)]),
                          Form1->sg1->Cells(col, r))
                    << "row " << r << ", column " << col;
        }
        EXPECT_EQ(note(), success(csv) + "\r" + c.note);
    }
}

// A project never drawn: the export places the scheme and makes the
// pump-station marks itself, writes no drawing (an old drawing file stays
// as it was) and leaves the preview on its sheet; the file is the one
// written after the scheme's drawing.
TEST_F(ExportCommand, ANetworkExportPlacesTheSchemeAndMarksThePumpsWithoutADrawing) {
    const std::string drawing = folders().config_folder + "rysunek.dxf";
    write_file(drawing, "stary rysunek");
    for (odcinek& p : model().profiles)
        for (wezel& w : p.nodes) {
            w.drawn->scheme_x = w.drawn->scheme_y = 0;
            w.marks[wezel::pump_station_mark] = 0;
        }
    // P1 a pump-station sump: the bill marks it.
    wezel& pump = model().profiles[0].nodes[1];
    pump.obiekt = "sump";
    mat_studzienka station;
    station.adds.node_name = pump.wez;
    station.diameter = 1200;
    station.kind = 'p';
    add_sump(station);

    const std::string inp = home.file("siec.inp");
    export_as(inp, epanet_type);
    ASSERT_TRUE(FileExists(inp));
    const std::string written = read_file(inp);
    EXPECT_NE(written.find("\r\nP1-12\tP1\t12\tPOWER 100\r\n"), std::string::npos) << written;
    EXPECT_EQ(note(), success(inp));
    EXPECT_TRUE(Form1->tb_PreviewProfile->Down());
    EXPECT_FALSE(Form1->tb_PreviewScheme->Down());
    EXPECT_EQ(read_file(drawing), "stary rysunek");
    EXPECT_EQ(pump.marks[wezel::pump_station_mark], 1);
    // The nodes placed apart on the scheme, where its drawing places them.
    EXPECT_NE(model().profiles[0].nodes[1].drawn->scheme_x, model().profiles[0].nodes[0].drawn->scheme_x);
    Form1->tb_PreviewScheme->SetDown(true);
    Form1->draw_make("in");
    EXPECT_NE(read_file(drawing), "stary rysunek");
    EXPECT_EQ(epanet_network().text, written);
}

// A flow typed on a branch changes at once the sums of the main it flows
// into, and the SWMM file written right after carries them: Q0 of the
// main's conduit below the junction M2 is the branch's 15 m3/h, 15 / 3600 =
// 0.004167 m3/s, where it was 10 / 3600 = 0.002778. Undone, the file
// written next carries the 10 again: an export sums the flows first.
TEST_F(ExportCommand, ASwmmFileWrittenRightAfterAFlowIsTypedCarriesTheNewSums) {
    using network_samples::add_network_profile;
    model().profiles.clear();
    add_network_profile("K", 1, 'k', true,
                        {{"M1", 0, 102, value_pair(100.5), 40, 300, 0, 0, ""},
                         {"M2", 0, 102, value_pair(100.3), 40, 300, 0, 0, ""},
                         {"M3", 0, 102, value_pair(100.1), 0, 300, 0, 0, ""}});
    add_network_profile("B", 2, 'k', true,
                        {{"B1", 0, 102.5, value_pair(100.8), 30, 200, 10, 0, ""},
                         {"M2", 0, 102, value_pair(100.5), 0, 200, 0, 0, ""}});
    przelicz_przeplywy();
    Form1->tabs_odswiez(1);
    const auto q0_below_m2 = [this] {
        const std::string path = home.file("siec.inp");
        DeleteFile(path);
        export_as(path, swmm_type);
        const std::string text = read_file(path);
        const std::size_t at = text.find("\r\nM2-M3\t");
        if (at == std::string::npos) return std::string("no conduit M2-M3");
        const std::string line = text.substr(at + 2, text.find("\r\n", at + 2) - at - 2);
        return line.substr(line.rfind('\t') + 1);
    };
    ASSERT_EQ(q0_below_m2(), "0.002778");

    // B1's flow typed where the window shows its column: in the table, or
    // in the side panel for the table's current node.
    type_where_shown(column_kind::flow, 0, "15");
    ASSERT_EQ(model().profiles[1].nodes[0].flow, 15);
    // The main's M2 gathers the branch's 15 at once.
    EXPECT_EQ(model().profiles[0].nodes[1].sflow, 15);
    EXPECT_EQ(q0_below_m2(), "0.004167");

    user::focus(Form1->sg1);
    user::key('Z', ssCtrl);  // the window's undo
    ASSERT_EQ(model().profiles[1].nodes[0].flow, 10);
    EXPECT_EQ(q0_below_m2(), "0.002778");
}

// A wet well's bottom follows the height from its bottom to the inlet (Ho)
// typed in the object window (F3) and confirmed, in the file written right
// after, without the window opened again. The pumped sewer's P: its lowest
// invert 97.30 (the pipe from S6), the ground 101.00 over it. Ho 1.00:
// bottom 97.30 - 1.00 = 96.30, 101.00 - 96.30 = 4.70 deep, S6's pipe
// 97.30 - 96.30 = 1.00 over it; then Ho 0.50: 96.80, 4.20 and 0.50.
TEST_F(ExportCommand, AWetWellWrittenRightAfterItsSumpsHeightIsTypedStandsAtTheNewBottom) {
    network_samples::pumped();
    Form1->tabs_odswiez(0);
    struct height_case {
        const char* ho;
        const char* storage;
        const char* inlet;
    };
    const std::vector<height_case> cases = {
        {"1.00", "P\t96.300\t4.700\t0\tCYLINDRICAL\t1.200\t1.200\t0\t0\t0",
         "S6-P\tS6\tP\t40.000\t0.013\t0.000\t1.000\t0.003000"},
        {"0.50", "P\t96.800\t4.200\t0\tCYLINDRICAL\t1.200\t1.200\t0\t0\t0",
         "S6-P\tS6\tP\t40.000\t0.013\t0.000\t0.500\t0.003000"},
    };
    const auto line_after = [](const std::string& text, const std::string& start) {
        const std::size_t at = text.find("\r\n" + start);
        if (at == std::string::npos) return "no line " + start;
        return text.substr(at + 2, text.find("\r\n", at + 2) - at - 2);
    };
    for (const height_case& c : cases) {
        // The window's Ho row (the tenth) typed and confirmed.
        Form1->sg1->SetRow(6 + 2);
        bool shown = false;
        ui().on_modal("TtObjectProp", [&](TForm&) {
            shown = true;
            TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
            EXPECT_EQ(g->Cells(0, 10), "Wysokość od dna do wlotu - Ho [m]"_cp);
            user::click_cell(g, 1, 10);
            user::key(VK_F2);
            for (int i = 0; i < 12; ++i) user::key(VK_BACK, 0, '\b');
            user::type(g, c.ho);
            user::key(VK_RETURN, 0, '\r');
            user::click(tObjectProp->b_OK);
        });
        Form1->a_ObjectEditExecute(Form1->a_ObjectEdit);
        ASSERT_TRUE(shown) << c.ho;
        const std::string path = home.file("pompownia.inp");
        export_as(path, swmm_type);
        const std::string text = read_file(path);
        EXPECT_EQ(line_after(text, "P\t"), c.storage) << c.ho;
        EXPECT_EQ(line_after(text, "S6-P\t"), c.inlet) << c.ho;
    }
}

// The EPANET file asks the reservoirs' head above their terrain in a
// window of its own: what is typed, strictly read, goes into the file and
// stays for the next export; a cancelled window writes nothing.
TEST_F(ExportCommand, TheEpanetWindowSetsTheReservoirsHead) {
    const std::string inp = home.file("siec.inp");
    // Cancelled: no file, no note, no box.
    ui().choose_file(inp, epanet_type);
    ui().on_modal("TtEpanetExport", [](TForm& f) {
        EXPECT_EQ(tEpanetExport->e_ReservoirHead->Text(), "30");
        user::click(tEpanetExport->b_Cancel);
        EXPECT_EQ(f.ModalResult(), mrCancel);
    });
    user::choose_menu(Form1->mi_Export);
    EXPECT_FALSE(FileExists(inp));
    EXPECT_EQ(note(), "");
    EXPECT_TRUE(ui().boxes.empty());

    // A text that is no number is refused with a box and the window stays;
    // then 12,5 (the decimal comma read as a person means it).
    ui().choose_file(inp, epanet_type);
    ui().on_modal("TtEpanetExport", [this](TForm& f) {
        user::set_text(tEpanetExport->e_ReservoirHead, "12,5m");
        user::click(tEpanetExport->b_OK);
        EXPECT_EQ(f.ModalResult(), mrNone);
        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_NE(ui().boxes[0].text.find("\"12,5m\""), std::string::npos) << ui().boxes[0].text;
        user::set_text(tEpanetExport->e_ReservoirHead, "12,5");
        user::click(tEpanetExport->b_OK);
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    user::choose_menu(Form1->mi_Export);
    ASSERT_TRUE(FileExists(inp));
    // ZB: terrain 100.25 + 12.5 = 112.75.
    EXPECT_NE(read_file(inp).find("\r\nZB\t112.75\r\n"), std::string::npos) << read_file(inp);
    EXPECT_EQ(note(), success(inp));
    // The next export offers what was typed.
    ui().boxes.clear();
    ui().choose_file(inp, epanet_type);
    ui().on_modal("TtEpanetExport", [](TForm&) {
        EXPECT_EQ(tEpanetExport->e_ReservoirHead->Text(), "12,5");
        user::click(tEpanetExport->b_OK);
    });
    user::choose_menu(Form1->mi_Export);
    EXPECT_NE(read_file(inp).find("\r\nZB\t112.75\r\n"), std::string::npos);
    EXPECT_TRUE(ui().boxes.empty());

    // A head and a roughness typed, then Anuluj: the next export offers
    // what was last confirmed, not what was typed.
    ui().choose_file(inp, epanet_type);
    ui().on_modal("TtEpanetExport", [](TForm&) {
        user::set_text(tEpanetExport->e_ReservoirHead, "44");
        user::set_text(tEpanetExport->e_Roughness, "2");
        user::click(tEpanetExport->b_Cancel);
    });
    user::choose_menu(Form1->mi_Export);
    std::string head, roughness;
    ui().choose_file(inp, epanet_type);
    ui().on_modal("TtEpanetExport", [&head, &roughness](TForm&) {
        head = tEpanetExport->e_ReservoirHead->Text();
        roughness = tEpanetExport->e_Roughness->Text();
        user::click(tEpanetExport->b_Cancel);
    });
    user::choose_menu(Form1->mi_Export);
    EXPECT_EQ(head, "12,5");
    EXPECT_NE(roughness, "2");
}

// The EPANET window shows, before writing, what the file takes where the
// project does not say it: the reservoir object named as the library and
// the table name it, each reservoir's head, the bores from a shipped series
// and the pipes at their typed diameter; the roughness typed for the pipes
// of no series, strictly read, goes into the file.
TEST_F(ExportCommand, TheEpanetWindowSaysWhatTheFileAssumesAndSetsTheRoughness) {
    const std::string inp = home.file("siec.inp");
    // The main of PE: ZB-P1 PE 160 from the shipped PE 100 SDR 17, 160 - 2
    // x 9.5 = 141.0; the branch of no material at its typed 90.
    for (wezel& w : model().profiles[0].nodes) w.mat = "PE";
    std::string note_shown;
    std::vector<std::string> lines_shown;
    ui().choose_file(inp, epanet_type);
    ui().on_modal("TtEpanetExport", [&](TForm& f) {
        note_shown = tEpanetExport->l_ReservoirHeadNote->Caption();
        for (int i = 0; i < tEpanetExport->m_Assumptions->Lines().Count(); ++i)
            lines_shown.push_back(tEpanetExport->m_Assumptions->Lines()[i]);
        EXPECT_TRUE(tEpanetExport->m_Assumptions->ReadOnly());
        // A roughness below 0 is refused, the window stays; then 0,05.
        user::set_text(tEpanetExport->e_Roughness, "-1");
        user::click(tEpanetExport->b_OK);
        EXPECT_EQ(f.ModalResult(), mrNone);
        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_NE(ui().boxes[0].text.find("\"-1\""), std::string::npos) << ui().boxes[0].text;
        user::set_text(tEpanetExport->e_Roughness, "0,05");
        user::click(tEpanetExport->b_OK);
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    user::choose_menu(Form1->mi_Export);
    EXPECT_NE(note_shown.find("(obiekt \"Zbiornik wodny\")"), std::string::npos) << note_shown;
    EXPECT_EQ(note_shown.find("zbiornikw"), std::string::npos) << note_shown;
    ASSERT_GE(lines_shown.size(), 3u);
    EXPECT_EQ(lines_shown[0],
              "Zbiornik \"ZB\": rzędna terenu 100.25 m n.p.m. i wysokość ciśnienia nad terenem podana wyżej"_cp);
    EXPECT_EQ(
        lines_shown[1],
        "PE 160 mm: średnica wewnętrzna 141.0 mm, chropowatość 0.01 mm, z typoszeregu \"PE 100 SDR 17\" (odcinków: 1)"_cp);
    EXPECT_EQ(
        lines_shown.back(),
        "Profil \"Odgałęzienie\", odcinek \"2\" - \"3.12\": średnica 90 mm, jak wpisana: rura nie ma typoszeregu ani materiału"_cp);
    ASSERT_TRUE(FileExists(inp));
    const std::string file = read_file(inp);
    // The series' 0.01 on the PE pipe, the 0.05 typed on the branch's.
    EXPECT_NE(file.find("\r\nZB-P1\tZB\tP1\t50.000\t141.00\t0.01\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\r\n2-3.12\t2\t3.12\t35.500\t90.00\t0.05\r\n"), std::string::npos) << file;
    // The next export offers what was typed.
    ui().boxes.clear();
    ui().choose_file(inp, epanet_type);
    ui().on_modal("TtEpanetExport", [](TForm&) {
        EXPECT_EQ(tEpanetExport->e_Roughness->Text(), "0,05");
        user::click(tEpanetExport->b_OK);
    });
    user::choose_menu(Form1->mi_Export);
    EXPECT_TRUE(ui().boxes.empty());
}

TEST_F(ExportCommand, RefusedAndEmptyNetworksWriteNothingAndSaySo) {
    const std::string inp = home.file("siec.inp");
    write_file(inp, "stary plik");
    model().profiles[0].nodes[2].wez = "1 2";
    export_as(inp, epanet_type);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_NE(ui().boxes.back().text.find("Plik nie został zapisany"_cp), std::string::npos);
    EXPECT_NE(ui().boxes.back().text.find("Profil \"Magistrala\", węzeł \"1 2\""_cp), std::string::npos);
    EXPECT_EQ(read_file(inp), "stary plik");
    EXPECT_EQ(note(), "");

    // No included sewer: nothing to export.
    export_as(inp, swmm_type);
    ASSERT_EQ(ui().boxes.size(), 2u);
    EXPECT_NE(ui().boxes.back().text.find("Nie ma czego eksportować"_cp), std::string::npos);
    EXPECT_EQ(read_file(inp), "stary plik");
    EXPECT_EQ(note(), "");
}

// "No" to the warning of a sewer rising in its flow: the file is not
// written and nothing more is said (not that the profiles have no nodes:
// both have); "Yes" writes it with the usual note, and after it, in a box,
// what the file assumes: PS's ideal pump and, the sample's pipes having no
// material, each conduit at its typed diameter (the left node's), in the
// walk's order: the main S1 -> WYL, then the branch walked from B1.
TEST_F(ExportCommand, NoToARisingSewersWarningWritesNothingAndSaysNothingMore) {
    network_samples::sewer();
    model().profiles[0].nodes[1].dno = value_pair(105.2);  // S2 above S1: S1-S2 rises
    Form1->tabs_odswiez(0);
    const std::string inp = home.file("kanal.inp");
    write_file(inp, "stary plik");
    ui().answer(IDNO);
    export_as(inp, swmm_type);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].buttons(), static_cast<unsigned>(MB_YESNO));
    EXPECT_NE(ui().boxes[0].text.find("rośnie w kierunku przepływu"_cp), std::string::npos) << ui().boxes[0].text;
    EXPECT_EQ(read_file(inp), "stary plik");
    EXPECT_EQ(note(), "");

    ui().boxes.clear();
    ui().answer(IDYES);
    export_as(inp, swmm_type);
    ASSERT_EQ(ui().boxes.size(), 2u);
    EXPECT_NE(read_file(inp).find("[CONDUITS]"), std::string::npos);
    EXPECT_EQ(note(), success(inp));
    const std::string typed = ": średnica %s mm, jak wpisana: rura nie ma typoszeregu ani materiału"_cp;
    const auto pipe = [&](const char* profile, const char* from, const char* to, const char* d) {
        return "\rProfil \""_cp + std::string(profile) + "\", odcinek \"" + from + "\" - \"" + to + "\"" +
               replace_all("%s", d, typed);
    };
    EXPECT_EQ(ui().boxes[1].buttons(), static_cast<unsigned>(MB_OK));
    EXPECT_EQ(ui().boxes[1].text, success(inp) +
                                      "\rProfil \"Kanał\", węzeł \"PS\": projekt nie podaje charakterystyki pompy: "_cp
                                      "w pliku jest pompa idealna, która tłoczy cały dopływ do komory"_cp +
                                      pipe("Kanał"_cp, "S1", "S2", "200") + pipe("Kanał"_cp, "S2", "S3", "200") +
                                      pipe("Kanał"_cp, "S3", "PS", "250") + pipe("Kanał"_cp, "PS", "S5", "110") +
                                      pipe("Kanał"_cp, "S5", "WYL", "250") + pipe("Boczny", "B1", "2.7", "160") +
                                      pipe("Boczny", "2.7", "S3", "160"));
}

// Many problems: twenty are named, the rest counted.
TEST_F(ExportCommand, ALongListOfProblemsIsCut) {
    for (std::size_t k = 0; k < 3; ++k) model().profiles[0].nodes[k].dlug = 0;
    for (int i = 0; i < 25; ++i)
        network_samples::add_network_profile("Samotny" + std::to_string(i), static_cast<uint16_t>(20 + i), 'w', true,
                                             {{"X" + std::to_string(i), 0, 90, {}, 0, 90, 0, 0, ""}});
    export_as(home.file("siec.inp"), epanet_type);
    ASSERT_EQ(ui().boxes.size(), 1u);
    const std::string& text = ui().boxes.back().text;
    EXPECT_NE(text.find("... i 7 dalszych"), std::string::npos) << text;
    EXPECT_FALSE(FileExists(home.file("siec.inp")));
}

// A file that cannot be written: the file layer's error box, no note, and
// (where a folder's mode stops the writer) the old file unchanged.
TEST_F(ExportCommand, AnUnwritableFileGivesTheErrorBoxAndNoNote) {
    std::string target;
    if (::geteuid() != 0) {
        const std::string folder = home.file("zablokowany");
        ForceDirectories(folder);
        target = folder + "/tabela.htm";
        write_file(target, "stary plik");
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        locked_ = folder;
    } else {
        write_file(home.file("plik"), "x");
        target = home.file("plik/tabela.htm");
    }
    export_as(target, html_type);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_NE(ui().boxes.back().text.find("tabela.htm"), std::string::npos) << ui().boxes.back().text;
    EXPECT_EQ(note(), "");
    if (!locked_.empty()) {
        EXPECT_EQ(read_file(target), "stary plik");
    }
}

}  // namespace
