// The document templates the program ships, each made into its document
// from a small project and read back for its values.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/wydruki.h"
#include "forms/skojarzone.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/sample_project.h"

namespace {

using lines = std::vector<std::string>;

// Fixture on ProgramTest: each test starts from the sample project. The helpers either make a
// shipped template into its document file and read its lines, or read back the plain text that the
// rich text engine holds after the last document was made.
class ShippedTemplates : public ProgramTest {
protected:
    // Built in the constructor so that every test begins from the same sample data, including
    // tests that later replace the project and build it again.
    ShippedTemplates() { make_sample_project(); }
    // The name is simply appended to the shipped templates folder, so callers pass a bare file
    // name such as "tabela_wezlow.wzr".
    static std::string shipped(const std::string& name) { return folders().program_folder + "templates/" + name; }
    // Makes the document of a shipped template; its file's lines.
    static lines make(const std::string& name, const std::string& document) {
        // The document lands in the config folder under the name its template chooses, so the
        // caller's document must match that name, extension included.
        const std::string path = folders().config_folder + document;
        // Deleting first keeps a file from an earlier run from passing for this run's output, so
        // FileExists below shows whether wypelnij_wzorzec wrote anything.
        DeleteFile(path);
        tskojarzone->wypelnij_wzorzec(shipped(name), false);
        // With no file, a single placeholder line naming the document comes back, so the EXPECT_EQ
        // failure names what was missing instead of showing an empty list.
        return FileExists(path) ? read_lines(path) : lines{"<missing " + document + ">"};
    }
    // The text of the last rich text document, as its lines.
    static lines rich_text() {
        // SetText splits the engine's plain text at line breaks, and the pieces are copied into a
        // std::vector so EXPECT_EQ can compare them with a literal list.
        TStringList l;
        // This text only belongs to the wanted document when an RTF template was the last one
        // filled.
        l.SetText(engine_of(*tskojarzone).re.plain_text());
        lines out;
        for (int i = 0; i < l.Count(); ++i) out.push_back(l[i]);
        return out;
    }
};

// ZnajdzPliki reads the header of each shipped *.wzr into template_list. Each entry is flattened
// to "file type title -> document [language]" and sorted, so the result does not depend on the
// order of the folder listing.
TEST_F(ShippedTemplates, TheChooserListsEachWithItsTitleAndType) {
    // Cleared so the list compared holds only what this scan found.
    tskojarzone->template_list.clear();
    tskojarzone->ZnajdzPliki(folders().program_folder + "templates", "*.wzr");
    std::vector<std::string> listed;
    for (const head_info& h : tskojarzone->template_list)
        listed.push_back(ExtractFileName(h.path) + " " + h.doc_type + " " + h.title + " -> " + h.file_name + " [" +
                         h.language + "]");
    std::sort(listed.begin(), listed.end());
    // The three node table templates of a language share one document name and differ only in
    // their type (txt, htm, rtf).
    EXPECT_EQ(listed,
              (lines{
                  "bill_of_quantities.wzr rtf Bill of quantities - unpriced estimate (RTF) -> bill_of_quantities "
                  "[english]",
                  "dane_projektu.wzr rtf Dane projektu -> dane_projektu [polski]",
                  "estimate.wzr rtf Priced estimate (RTF) -> estimate [english]",
                  "kosztorys.wzr rtf Kosztorys z cenami (RTF) -> kosztorys [polski]",
                  "kosztorys_slepy.wzr rtf Kosztorys ślepy - przedmiar (RTF) -> kosztorys_slepy [polski]"_cp,
                  "lista_profili.wzr rtf Lista profili -> lista_profili [polski]",
                  "node_table.wzr txt Node table of the profiles (text) -> node_table [english]",
                  "node_table_html.wzr htm Node table of the profiles (HTML) -> node_table [english]",
                  "node_table_rtf.wzr rtf Node table of the profiles (RTF) -> node_table [english]",
                  "profile_list.wzr rtf List of profiles -> profile_list [english]",
                  "project_data.wzr rtf Project data -> project_data [english]",
                  "tabela_wezlow.wzr txt Tabela węzłów profili (tekst) -> tabela_wezlow [polski]"_cp,
                  "tabela_wezlow_html.wzr htm Tabela węzłów profili (HTML) -> tabela_wezlow [polski]"_cp,
                  "tabela_wezlow_rtf.wzr rtf Tabela węzłów profili (RTF) -> tabela_wezlow [polski]"_cp,
              }));
}

// The chooser offers the templates written in the program's language and
// those that name none (a user's own); never those of the other language.
TEST_F(ShippedTemplates, TheChooserOffersTheTemplatesOfTheProgramsLanguage) {
    // The chooser draws and makes the bill of the project in the window;
    // the window's new project leaves the sample unsaved.
    ui().answer(IDNO);
    // The IDNO queued above answers the prompt that showing the window raises, and the window then
    // starts a new project in place of the sample.
    prog->show_main_window();
    // The sample is rebuilt because showing the window replaced it.
    make_sample_project();
    const std::string folder = folders().config_folder + "templates/";
    ForceDirectories(folder);
    // The shipped templates are copied into the config templates folder so the chooser finds them
    // there beside the user's own. ASSERT stops at the first failed copy and names the file.
    for (const std::string& name : list_folder(folders().program_folder + "templates", "*.wzr", false))
        ASSERT_TRUE(CopyFile(shipped(name), folder + name, false)) << name;
    // A user template whose header has a title but no language, so it is expected in both lists
    // below.
    write_file(folder + "moj.wzr", "<HEADER>\r\n<TITLE>Moje zestawienie</TITLE>\r\n</HEADER>\r\n@_inwestor\r\n");
    const struct {
        const char* language;
        lines titles;
    } cases[] = {
        {"polski",
         {"Dane projektu", "Kosztorys z cenami (RTF)", "Kosztorys ślepy - przedmiar (RTF)"_cp, "Lista profili",
          "Moje zestawienie", "Tabela węzłów profili (HTML)"_cp, "Tabela węzłów profili (RTF)"_cp,
          "Tabela węzłów profili (tekst)"_cp}},
        {"english",
         {"Bill of quantities - unpriced estimate (RTF)", "List of profiles", "Moje zestawienie",
          "Node table of the profiles (HTML)", "Node table of the profiles (RTF)", "Node table of the profiles (text)",
          "Priced estimate (RTF)", "Project data"}},
    };
    // Saved and restored after the loop. The loop holds only EXPECTs, so the restore is always
    // reached and later tests keep the original language.
    const std::string kept = settings().language;
    for (const auto& c : cases) {
        settings().language = c.language;
        // FormShow refills cb_Templates for the language set just above.
        tskojarzone->FormShow(tskojarzone);
        lines titles;
        for (int i = 0; i < tskojarzone->cb_Templates->Items().Count(); ++i) {
            const std::string& item = tskojarzone->cb_Templates->Items()[i];
            // Only the text after the first '=' of each item is kept. An item without '=' stays
            // whole, because npos + 1 wraps to 0.
            titles.push_back(item.substr(item.find('=') + 1));
        }
        std::sort(titles.begin(), titles.end());
        EXPECT_EQ(titles, c.titles) << c.language;
    }
    settings().language = kept;
}

// The last node of a profile has no section after it: no slope, as the
// table shows none there.
TEST_F(ShippedTemplates, TheNodeTableAsTextHasARowForEveryNodeOfEveryProfile) {
    // Tab-separated header. The units line below leaves the node, material and object cells empty.
    const std::string head =
        "Węzeł\tOdległość\tTeren istn.\tRzędna rury\tZagłębienie\tDługość\tSpadek\tŚrednica\tMateriał\tObiekt"_cp;
    const std::string units = "\tm\tm n.p.m.\tm n.p.m.\tm\tm\t%\tmm\t\t";
    // Slope is the drop over the section length in percent: S2 to S3 gives (179.60 - 179.05) /
    // 45.50 = 1.21. S4 ends the profile with length 0.00 and an empty slope cell. S2 shows up
    // again as the last node of the second profile, with that profile's depth and diameter.
    EXPECT_EQ(make("tabela_wezlow.wzr", "tabela_wezlow.txt"),
              (lines{"Tabela węzłów profili"_cp, "", "Profil: Kanał główny"_cp, head, units, "",
                     "S1\t0.00\t182.40\t180.00\t2.40\t40.00\t1.00\t200\tPVC-U\tstudzienka",
                     "S2\t40.00\t181.95\t179.60\t2.35\t45.50\t1.21\t200\tPVC-U\tstudzienka",
                     "S3\t85.50\t181.20\t179.05\t2.15\t34.50\t0.72\t200\tPVC-U\tstudzienka",
                     "S4\t120.00\t180.80\t178.80\t2.00\t0.00\t\t200\tPVC-U\tstudzienka", "",
                     "Profil: Przykanalik Ł1"_cp, head, units, "",
                     "Ł1\t0.00\t182.10\t180.60\t1.50\t12.50\t2.00\t160\tPVC-U\t"_cp,
                     "S2\t12.50\t181.95\t180.35\t1.60\t0.00\t\t160\tPVC-U\t", ""}));
}

TEST_F(ShippedTemplates, TheNodeTableAsHtmlHasATableForEveryProfile) {
    lines got = make("tabela_wezlow_html.wzr", "tabela_wezlow.htm");
    // Blank lines are dropped so that the fixed indexes below do not depend on how many empty
    // lines the template writes.
    std::erase(got, std::string());
    // Guards the got[3] access below.
    ASSERT_GE(got.size(), 4u);
    // The page must declare windows-1250, the single-byte encoding in which the Polish headings
    // and node names are compared.
    EXPECT_EQ(got[3], "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">");
    const std::string head =
        std::string(
            "<tr><th>Węzeł</th><th>Odległość [m]</th><th>Teren istn. [m n.p.m.]</th><th>Rzędna rury [m n.p.m.]</th>"_cp) +
        "<th>Zagłębienie [m]</th><th>Długość [m]</th><th>Spadek [%]</th><th>Średnica [mm]</th><th>Materiał</th>"_cp +
        "<th>Obiekt</th></tr>";
    // Builds one table row of <td> cells. An empty string gives an empty cell, as the slope of a
    // last node does.
    const auto row = [](const std::vector<const char*>& cells) {
        std::string r = "<tr>";
        for (const char* c : cells) r += std::string("<td>") + c + "</td>";
        return r + "</tr>";
    };
    // The first eight non-blank lines (page head and title) are skipped, so the body is compared
    // from the first profile heading on.
    const lines body(got.begin() + 8, got.end());
    // Slopes in % with two decimals: 0.40 / 40 = 1.00, 0.55 / 45.5 = 1.209,
    // 0.25 / 34.5 = 0.725 (0.7246), 0.25 / 12.5 = 2.00.
    EXPECT_EQ(body,
              (lines{"<h2>Profil: Kanał główny</h2>"_cp, "<table>", head,
                     row({"S1", "0.00", "182.40", "180.00", "2.40", "40.00", "1.00", "200", "PVC-U", "studzienka"}),
                     row({"S2", "40.00", "181.95", "179.60", "2.35", "45.50", "1.21", "200", "PVC-U", "studzienka"}),
                     row({"S3", "85.50", "181.20", "179.05", "2.15", "34.50", "0.72", "200", "PVC-U", "studzienka"}),
                     row({"S4", "120.00", "180.80", "178.80", "2.00", "0.00", "", "200", "PVC-U", "studzienka"}),
                     "</table>", "<h2>Profil: Przykanalik Ł1</h2>"_cp, "<table>", head,
                     row({"Ł1"_cp, "0.00", "182.10", "180.60", "1.50", "12.50", "2.00", "160", "PVC-U", ""}),
                     row({"S2", "12.50", "181.95", "180.35", "1.60", "0.00", "", "160", "PVC-U", ""}), "</table>",
                     "</body>", "</html>"}));
}

// Each RTF document is checked twice: its plain text from the engine, and its raw file for the
// code page header and for values set in bold.
TEST_F(ShippedTemplates, TheRichTextDocumentsHoldTheirValuesInBold) {
    struct doc_case {
        const char* template_name;
        const char* document;
        // The bold list that follows names values that must each appear as a separate bold group
        // in the file.
        lines text;  // the document's text, blank lines left out
        std::vector<const char*> bold;
    };
    const std::string head = "Węzeł\tOdległość\tTeren istn.\tRzędna rury\tZagłębienie\tDługość\tSpadek\tŚrednica"_cp;
    // In the RTF text, the distance, ground, pipe and depth columns carry trailing spaces from the
    // template. The same padding shows in the rows below.
    const std::string units = "\tm       \tm n.p.m.\tm n.p.m.\tm       \tm\t%\tmm";
    const doc_case cases[] = {
        {"tabela_wezlow_rtf.wzr",
         "tabela_wezlow.rtf",
         {"Tabela węzłów profili"_cp, "Profil: Kanał główny"_cp, head, units,
          "S1\t0.00    \t182.40    \t180.00    \t2.40    \t40.00\t1.00\t200",
          "S2\t40.00    \t181.95    \t179.60    \t2.35    \t45.50\t1.21\t200",
          "S3\t85.50    \t181.20    \t179.05    \t2.15    \t34.50\t0.72\t200",
          "S4\t120.00    \t180.80    \t178.80    \t2.00    \t0.00\t\t200", "Profil: Przykanalik Ł1"_cp, head, units,
          "Ł1\t0.00    \t182.10    \t180.60    \t1.50    \t12.50\t2.00\t160"_cp,
          "S2\t12.50    \t181.95    \t180.35    \t1.60    \t0.00\t\t160"},
         {"Kanał główny"_cp, "S4", "120.00", "178.80", "34.50", "0.72", "Ł1"_cp, "160"}},
        {"lista_profili.wzr",
         "lista_profili.rtf",
         {"Lista profili", "Kanał główny – długość 120.00 m, węzeł początkowy S1, węzeł końcowy S4"_cp,
          "Przykanalik Ł1 – długość 12.50 m, węzeł początkowy Ł1, węzeł końcowy S2"_cp},
         {"Kanał główny"_cp, "120.00", "S1", "S4", "Przykanalik Ł1"_cp, "12.50", "Ł1"_cp, "S2"}},
        {"dane_projektu.wzr",
         "dane_projektu.rtf",
         {"Podstawowe parametry projektu",
          "Inwestor: Gmina Żółkiewka"_cp,
          "  Miejscowość/Ulica: ul. Lipowa 5"_cp,
          "  Kod pocztowy: 22-335",
          "  Poczta: Żółkiewka"_cp,
          "Obiekt: Kanalizacja sanitarna",
          "Inwestycja: Sieć kanalizacyjna we wsi Łąki"_cp,
          "  Miejscowość/Ulica: Łąki"_cp,
          "  Kod pocztowy: 22-336",
          "  Poczta: Żółkiewka"_cp,
          "  Gmina: Żółkiewka"_cp,
          "  Numer działki: 123/4"_cp,
          "Branża: sanitarna"_cp,
          "Numer zlecenia: Z-7/2024",
          "Data: maj 2024",
          "Własny 1: etap I"_cp,
          "Własny 2: "_cp,
          "Własny 3: "_cp,
          "Projektanci",
          "1. Nazwisko i imię: Jan Kowalski"_cp,
          "   Stanowisko: projektant",
          "   Numer uprawnień: LUB/0123/PWOS/05"_cp,
          "   Specjalność: instalacyjna"_cp,
          "2. Nazwisko i imię: Anna Nowak"_cp,
          "   Stanowisko: sprawdzający"_cp,
          "   Numer uprawnień: LUB/0456/POOS/08"_cp,
          "   Specjalność: instalacyjna"_cp,
          "Jednostka projektowa: Biuro Projektów Wod-Kan"_cp,
          "  Miejscowość/Ulica: ul. Długa 12"_cp,
          "  Kod pocztowy: 20-001",
          "  Poczta: Lublin",
          "  Telefon: 81 123 45 67",
          "  E-mail: biuro@example.pl"},
         {"Gmina Żółkiewka"_cp, "Z-7/2024", "Anna Nowak", "LUB/0456/POOS/08", "Biuro Projektów Wod-Kan"_cp,
          "biuro@example.pl"}},
    };
    for (const doc_case& c : cases) {
        const std::string document = folders().config_folder + c.document;
        DeleteFile(document);
        // The document is made directly rather than through make(), because rich_text() needs the
        // engine state this call leaves behind.
        tskojarzone->wypelnij_wzorzec(shipped(c.template_name), false);
        lines text = rich_text();
        // Blank lines are dropped here as well, so paragraph spacing in the template does not
        // affect the comparison.
        std::erase(text, std::string());
        EXPECT_EQ(text, c.text) << c.template_name;
        ASSERT_TRUE(FileExists(document)) << c.document;
        const std::string rtf = read_file(document);
        // The file must start as RTF with ANSI code page 1250, which matches the single-byte
        // Polish text checked above.
        EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi\\ansicpg1250")) << c.document;
        for (const char* value : c.bold)
            EXPECT_NE(rtf.find("{\\b " + rtf_escape(value) + "}"), std::string::npos) << c.document << ": " << value;
    }
}

}  // namespace
