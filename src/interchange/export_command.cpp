// The main window's export: the networks as EPANET and SWMM input files,
// the node table as an HTML page, as CSV for spreadsheets or as
// TAB-separated text.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/drawing_state.h"
#include "drawing/sheet_runs.h"
#include "files/wydruki.h"
#include "forms/epanet_export.h"
#include "forms/rys1.h"
#include "interchange/network_export.h"
#include "model/messages.h"
#include "model/flows.h"
#include "model/recalculation.h"
#include "model/utils.h"
#include "model/state.h"
#include "model/sumps.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "widgets/aligrid.h"

namespace {

// The most problems a refusal lists by name; the rest are counted.
constexpr std::size_t listed_problems = 20;

std::string problem_list(const std::vector<std::string>& problems) {
    std::string out;
    for (std::size_t i = 0; i < problems.size() && i < listed_problems; ++i) out += "\r" + problems[i];
    if (problems.size() > listed_problems)
        out += "\r" + format_language_text(msg("msg_ExportMoreProblems", "... i %d dalszych"),
                                           {static_cast<int>(problems.size() - listed_problems)});
    return out;
}

// The warnings of a network before its file is written: the user writes it
// all the same, or not.
bool written_despite(const std::vector<std::string>& warnings) {
    return MessageBox(
               format_language_text(
                   msg("msg_ExportWarnings",
                       "Symulator przyjmie sieć, ale policzy ją inaczej, niż pokazują profile:%s%sZapisać plik mimo to?"_cp),
                   {problem_list(warnings), "\r\r"}),
               MB_YESNO | MB_ICONWARNING) == IDYES;
}

// The network's file written as the writer makes it; the file is opened
// only once the network has passed its checks and its warnings were
// answered, so a refusal leaves the old file and no trace.
template <typename Make>
bool write_network(Make make, const std::string& file, std::vector<std::string>& problems, bool* declined_out,
                   std::vector<std::string>* notes = nullptr) {
    std::optional<OutputFile> out;
    bool declined = false;
    const network_file net = make(
        [&](std::string_view piece) {
            if (!out) out.emplace(file);
            out->write(piece);
        },
        [&](const std::vector<std::string>& warnings) {
            declined = !written_despite(warnings);
            return !declined;
        });
    problems = net.problems;
    if (declined_out) *declined_out = declined;
    if (!net.has_nodes || !problems.empty() || declined) return false;
    if (!out) out.emplace(file);
    out->commit();
    if (notes) *notes = net.notes;
    return true;
}

// The network as the files show it, recalculated first: the flows summed
// over the whole project (a flow typed on a branch changes the sums of the
// profiles it flows into), then every profile's values with them, the
// table's profile shown again, then the project's sumps from those values
// (a wet well's bottom after its sump's height was changed), as the sump
// list computes them.
void recalculate_network() {
    model_state& m = model();
    przelicz_przeplywy();
    node_name_index names;
    for (std::size_t i = 0; i < m.profiles.size(); ++i)
        przelicz(static_cast<uint16_t>(i), i == m.current_profile, all_columns, names);
    recompute_project_sumps();
}

}  // namespace

bool TForm1::create_epa_water(const std::string& file, std::vector<std::string>& problems, double reservoir_height,
                              bool* declined, double roughness) {
    return write_network(
        [reservoir_height, roughness](const text_sink& put, const warnings_heard&) {
            return epanet_network(reservoir_height, put, roughness);
        },
        file, problems, declined);
}

void TtEpanetExport::b_OKClick(TObject*) {
    // The most a reservoir's head may stand above or below its terrain.
    constexpr double farthest = 1000;
    double height = 0;
    const std::string typed = Trim(e_ReservoirHead->Text());
    if (!TryStrToFloat(fix_decimal_separator(typed), height) || !std::isfinite(height) ||
        std::fabs(height) > farthest) {
        MessageBox(
            format_language_text(
                msg("msg_ReservoirHeadRefused",
                    "Wysokość ciśnienia w zbiorniku musi być liczbą metrów od -1000 do 1000, a wpisano \"%s\"."_cp),
                {typed}),
            MB_OK | MB_ICONWARNING);
        if (e_ReservoirHead->CanFocus()) e_ReservoirHead->SetFocus();
        return;
    }
    // The roughest a pipe's wall may be said to be.
    constexpr double roughest = 100;
    double roughness = 0;
    const std::string typed_roughness = Trim(e_Roughness->Text());
    if (!TryStrToFloat(fix_decimal_separator(typed_roughness), roughness) || !std::isfinite(roughness) ||
        roughness < 0 || roughness > roughest) {
        MessageBox(
            format_language_text(
                msg("msg_RoughnessRefused",
                    "Chropowatość rur bez typoszeregu musi być liczbą milimetrów od 0 do 100, a wpisano \"%s\"."_cp),
                {typed_roughness}),
            MB_OK | MB_ICONWARNING);
        if (e_Roughness->CanFocus()) e_Roughness->SetFocus();
        return;
    }
    reservoir_height_ = height;
    roughness_ = roughness;
    SetModalResult(mrOk);
}

void TtEpanetExport::connect_handlers() {
    b_OK->OnClick = [this](TObject* s) { b_OKClick(s); };
}

bool TForm1::create_epa_swmm(const std::string& file, std::vector<std::string>& problems, bool* declined,
                             std::vector<std::string>* notes) {
    // Where the program cannot tell where a rising main ends, the user says.
    const auto made = [](const text_sink& put, const warnings_heard& heard) {
        return swmm_network(put, heard, [](const std::string& question) {
            return MessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
        });
    };
    return write_network(made, file, problems, declined, notes);
}

namespace {

// The node table into an HTML page (3), a CSV file (4) or a text file (5).
void write_node_table(int type, const std::string& file, std::string& file_format) {
    TStringAlignGrid& table = *Form1->sg1;
    if (type == 3) {
        table.save_to_html().save_to_file(file);
    } else if (type == 4) {
        // The numbers as the table shows them, in the separator that goes
        // with their decimal separator; said after the success.
        const char separator = csv_separator();
        table.save_to_csv_file(file, separator);
        file_format = format_language_text(
            msg("msg_CsvExportFormat",
                "Plik CSV: pola rozdzielone znakiem \"%s\", liczby jak w tabeli (separator dziesiętny \"%s\"), kodowanie UTF-8."_cp),
            {std::string(1, separator), std::string(1, decimal_separator)});
    } else {
        // The table's own texts, byte for byte: the program's code page,
        // said after the success as the CSV file's is.
        table.save_to_text_file(file);
        file_format = msg("msg_TextExportFormat",
                          "Plik tekstowy: pola rozdzielone tabulatorem, kodowanie Windows-1250 (Europa Środkowa)."_cp);
    }
}

}  // namespace

void TForm1::mi_ExportClick(TObject*) {
    const std::unique_ptr<TSaveDialog> dialog = std::make_unique<TSaveDialog>(nullptr);
    // In the language in use (the Polish texts are the built-in ones).
    dialog->Title = lang_text("dialogs", "d_Export", "Eksportuj...");
    dialog->FileName.clear();
    dialog->DefaultExt = "htm";
    dialog->Filter =
        lang_text("dialogs", "d_ExportFilter",
                  "EPANET (*.inp)|*.inp|EPA SWMM (*.inp)|*.inp|Tabela Dane - strona www HTML (*.htm)|*.htm|"
                  "Tabela Dane - arkusz kalkulacyjny CSV (*.csv)|*.csv|"
                  "Tabela Dane - tekst rozdzielony tabulatorami (*.txt)|*.txt");
    dialog->Options = dialog->Options | ofOverwritePrompt;
    dialog->InitialDir = folders().documents_folder;
    if (!dialog->Execute()) return;
    const std::string file = dialog->FileName;
    bool written = false;
    // The user's "No" to the network's warnings: the file is not written,
    // and nothing more is said.
    bool declined = false;
    std::vector<std::string> problems;
    // What the written network file assumes, told with its success.
    std::vector<std::string> notes;
    // How a file for other programs is laid out, told after the success.
    std::string file_format;
    const int type = dialog->FilterIndex;
    recalculate_network();
    // The EPANET file's own questions first, with what the file takes where
    // the project does not say it: a cancelled window writes nothing.
    if (type == 1) {
        const epanet_assumptions assumed = epanet_assumed();
        tEpanetExport->show_assumptions(assumed.note, assumed.lines);
        const std::string head = tEpanetExport->e_ReservoirHead->Text();
        const std::string roughness = tEpanetExport->e_Roughness->Text();
        if (tEpanetExport->ShowModal() != mrOk) {
            // Cancelled: what was typed goes, and the window shows the values
            // last confirmed the next time.
            tEpanetExport->e_ReservoirHead->SetText(head);
            tEpanetExport->e_Roughness->SetText(roughness);
            return;
        }
    }
    if (type == 1 || type == 2) {
        // The scheme's positions and the pump-station marks are made afresh,
        // without a drawing: the drawing file and the preview's sheet stay.
        // The project may have changed since the last drawing, so the bill
        // counts the profile sheet itself.
        place_scheme(model());
        drawing().sheet_materials_left = false;
        sources().zestawienie_materialow(0);
        written = type == 1 ? create_epa_water(file, problems, tEpanetExport->reservoir_height(), &declined,
                                               tEpanetExport->roughness())
                            : create_epa_swmm(file, problems, &declined, &notes);
    } else if (type >= 3 && type <= 5) {
        // The node table as the "Data" tab lays it out, whichever tab shows:
        // on the preview tab the table keeps one column and the side panel
        // the rest.
        struct data_tab_columns {
            const bool on_preview = Form1->PageControl1->ActivePage() == Form1->ts_DrawingPreview;
            data_tab_columns() {
                if (on_preview) sources().przypisz_kolumny(0);
            }
            ~data_tab_columns() {
                if (on_preview) sources().przypisz_kolumny(1);
            }
        } columns;
        write_node_table(type, file, file_format);
        written = true;
    }
    if (written) {
        // The success in the status bar's note; what the file assumes where
        // the project does not say it (an ideal pump, a pipe at its typed
        // diameter) in a box of its own after it, so that it is read.
        const std::string success = format_language_text(
            msg("msg_FileExportSuccess", "Dane zostały wyeksportowane pomyślnie do pliku: %s%s"_cp), {"\r", file});
        view().show_hint(file_format.empty() ? success : success + "\r" + file_format);
        if (!notes.empty()) MessageBox(success + problem_list(notes), MB_OK | MB_ICONINFORMATION);
    } else if (!problems.empty()) {
        MessageBox(
            format_language_text(msg("msg_ExportNotWritten",
                                     "Plik nie został zapisany: symulator nie przyjmie sieci w obecnej postaci.%s"_cp),
                                 {problem_list(problems)}),
            MB_OK | MB_ICONWARNING);
    } else if ((type == 1 || type == 2) && !declined) {
        MessageBox(
            msg("msg_ExportNothing",
                "Nie ma czego eksportować: żaden profil włączony do rysunku o typach sieci tego pliku nie ma węzłów."_cp),
            MB_OK | MB_ICONINFORMATION);
    }
}
