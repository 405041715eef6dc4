// The RMS catalogue: its file (a hand-written golden file), reading with
// and without adding, the price lists, look-ups, the summaries and the
// catalogue's save question.
#include <gtest/gtest.h>

#include <fstream>

#include "costing/catalogue.h"
#include "costing/cost_fixture.h"
#include "costing/estimate_calc.h"
#include "forms/materials.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/paths.h"

namespace {

// Reads a golden file from the "cost" folder under HALVOREN_TEST_DATA. The first test writes the
// catalogue back and compares the result against these bytes exactly, so any change to the golden
// file changes what the writer must produce.
std::string golden(const char* name) { return read_file(std::string(HALVOREN_TEST_DATA) + "/cost/" + name); }

// The tests reach the catalogue through cost_data(), so catalogue() returns a reference. Tests
// assign to it and clear it directly to set up a state before calling the reader, writer or
// look-up functions.
class Catalogue : public CostTest {
protected:
    // Writes in binary mode so that "\r\n" and the "\xA4" bytes reach the disk unchanged. The
    // stream is destroyed when the function returns, so the data is flushed before any caller
    // opens the path.
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = home.file(name);
        std::ofstream f(path, std::ios::binary);
        f << bytes;
        return path;
    }
    // Returns the catalogue stored in the shared cost data, not a copy, so edits made through it
    // are what the functions under test see.
    static std::vector<koszt_material>& catalogue() { return cost_data().rms_catalogue; }
    // "id name price" of every entry.
    static std::vector<std::string> listed() {
        // Builds each entry into one comparable string. A failing expectation then shows the kind,
        // id, name, unit and price of every entry at once.
        std::vector<std::string> out;
        // std::string(e.kind ? 1 : 0, e.kind) writes the kind as one character, or nothing when
        // kind is 0. An empty name leaves two blanks between id and unit, as in "r 12  149 0".
        for (const koszt_material& e : catalogue())
            out.push_back(std::string(e.kind ? 1 : 0, e.kind) + " " + IntToStr(e.id) + " " + e.name + " " +
                          IntToStr(e.unit) + " " + IntToStr(e.price));
        return out;
    }
};

// A material line of a price list: id in 7, unit in 3, name in 42, price in 10.
std::string material_line(const char* id, const char* unit, const std::string& name, const char* price) {
    // With a 7-character id and a 3-character unit, padding to 52 leaves exactly 42 columns for
    // the name. resize also cuts a longer name to fit.
    std::string line = std::string(id) + unit + name;
    line.resize(52, ' ');
    const std::string p(price);
    // Right-aligns the price in ten columns. For example, "12,50" gets five leading blanks, giving
    // a 62-character line.
    return line + std::string(10 - p.size(), ' ') + p;
}

}  // namespace

// Reading without adding replaces the catalogue, records the file it came from, leaves the changed
// flag false and hides the progress bar afterwards.
TEST_F(Catalogue, TheGoldenFileReadsAndWritesBackByteForByte) {
    const std::string path = write("golden.rms", golden("golden.rms"));
    ASSERT_TRUE(koszt_czytaj_katalog_rms(path, false));
    // "Piasek   60" shows the name kept as "Piasek" with its two trailing blanks. The last entry
    // has an empty name and a price of 0.
    EXPECT_EQ(listed(), (std::vector<std::string>{"r 1 Robotnik 149 2350", "m 3 Piasek   60 1290",
                                                  "s 7 Koparka gąsienicowa 148 14500"_cp,
                                                  "m 4 Rura kanalizacyjna żółta 40 9999"_cp, "r 12  149 0"}));
    // After reading, price_min holds the same value as price.
    EXPECT_EQ(catalogue()[2].price_min, 14500u);
    EXPECT_EQ(cost_data().rms_catalogue_file, path);
    EXPECT_FALSE(cost_data().rms_catalogue_changed);
    EXPECT_FALSE(Form1->progres->Visible());
    const std::string out = home.file("out.rms");
    // Writing the catalogue that was just read must reproduce the golden bytes. This only holds if
    // reading loses nothing, including the blanks at the end of names.
    koszt_zapisz_katalog_rms(out);
    EXPECT_EQ(read_file(out), golden("golden.rms"));
}

// Built entries must give the same bytes as the golden file. This proves the writer alone fixes
// the format: a "[rms]" header, then kind, id, unit, price and name per line.
TEST_F(Catalogue, WritingBuildsTheLinesOfTheEntries) {
    catalogue() = {resource('r', 1, "Robotnik", 149, 2350), resource('m', 3, "Piasek  ", 60, 1290),
                   resource('s', 7, "Koparka gąsienicowa"_cp, 148, 14500),
                   resource('m', 4, "Rura kanalizacyjna żółta"_cp, 40, 9999), resource('r', 12, "", 149, 0)};
    // The flag is set first so the test can show that saving clears it and that the written path
    // becomes rms_catalogue_file.
    cost_data().rms_catalogue_changed = true;
    const std::string out = home.file("built.rms");
    koszt_zapisz_katalog_rms(out);
    EXPECT_EQ(read_file(out), golden("golden.rms"));
    EXPECT_EQ(cost_data().rms_catalogue_file, out);
    EXPECT_FALSE(cost_data().rms_catalogue_changed);
    EXPECT_FALSE(tMaterials->Gauge->Visible());

    // "¤" and line breaks in a name become blanks; an empty catalogue is "[rms]" alone.
    catalogue() = {resource('m', 5,
                            "a\xA4"
                            "b\r\nc\nd",
                            20, 1)};
    // "a¤b\r\nc\nd" becomes "a b c d". The separator, the "\r\n" pair and the single "\n" each
    // turn into one blank, so "\r\n" does not give two blanks.
    koszt_zapisz_katalog_rms(out);
    EXPECT_EQ(read_file(out),
              "[rms]\r\nm\xA4"
              "5\xA4"
              "20\xA4"
              "1\xA4"
              "a b c d\r\n");
    catalogue().clear();
    koszt_zapisz_katalog_rms(out);
    EXPECT_EQ(read_file(out), "[rms]\r\n");
}

TEST_F(Catalogue, ReadingRules) {
    // A prefix "12=" reads as the line without it; four fields give an empty
    // name; a line without "¤" is skipped.
    const std::string path = write("a.rms",
                                   "[rms]\r\n12=m\xA4"
                                   "5\xA4"
                                   "20\xA4"
                                   "150\xA4"
                                   "Cement\r\n"
                                   "komentarz\r\n"
                                   "\r\n"
                                   "r\xA4"
                                   "6\xA4"
                                   "149\xA4"
                                   "2000\r\n"
                                   "s\xA4"
                                   "7\xA4"
                                   "148\xA4"
                                   "9000\xA4"
                                   "Koparka\xA4"
                                   "nadmiar");
    // Tracing the file: "12=" is dropped before the Cement line. "komentarz" and the empty line
    // are skipped. The four-field labour line gets an empty name. A sixth field, "nadmiar", is
    // ignored, so the name stays "Koparka".
    ASSERT_TRUE(koszt_czytaj_katalog_rms(path, false));
    EXPECT_EQ(listed(), (std::vector<std::string>{"m 5 Cement 20 150", "r 6  149 2000", "s 7 Koparka 148 9000"}));

    // Added twice: one entry per id, with the prices of the second file; an
    // entry met again keeps its kind, unit and name.
    const std::string second = write("b.rms", std::string("[rms]\r\nr\xA4"
                                                          "5\xA4"
                                                          "30\xA4"
                                                          "175\xA4"
                                                          "Inna nazwa\r\n"
                                                          "m\xA4"
                                                          "8\xA4"
                                                          "20\xA4"
                                                          "99\xA4") +
                                                  "Gwoździe\r\n"_cp);
    // The first add gives id 5 the price 175 but keeps its kind 'm', unit 20 and name Cement, and
    // appends id 8. The second add changes nothing more, because both ids are then present.
    ASSERT_TRUE(koszt_czytaj_katalog_rms(second, true));
    ASSERT_TRUE(koszt_czytaj_katalog_rms(second, true));
    EXPECT_EQ(listed(), (std::vector<std::string>{"m 5 Cement 20 175", "r 6  149 2000", "s 7 Koparka 148 9000",
                                                  "m 8 Gwoździe 20 99"_cp}));
    // Adding leaves the file the catalogue came from.
    EXPECT_EQ(cost_data().rms_catalogue_file, path);
    // Replacing with the second.
    ASSERT_TRUE(koszt_czytaj_katalog_rms(second, false));
    EXPECT_EQ(listed(), (std::vector<std::string>{"r 5 Inna nazwa 30 175", "m 8 Gwoździe 20 99"_cp}));
    EXPECT_EQ(cost_data().rms_catalogue_file, second);

    // A file without entries leaves the catalogue empty and its file as it was.
    const std::string empty = write("e.rms", "[rms]\r\n");
    // Reading succeeds: the entry list is replaced by an empty one, but the recorded file name is
    // not updated.
    ASSERT_TRUE(koszt_czytaj_katalog_rms(empty, false));
    EXPECT_TRUE(catalogue().empty());
    EXPECT_EQ(cost_data().rms_catalogue_file, second);
}

TEST_F(Catalogue, AMissingFileOrABadNumberChangesNothing) {
    catalogue() = {resource('m', 1, "Stary", 20, 100)};
    cost_data().rms_catalogue_file = "stary.rms";
    const std::string missing = home.file("brak.rms");
    // A missing file returns false and shows one message box holding the path. The catalogue is
    // left untouched.
    EXPECT_FALSE(koszt_czytaj_katalog_rms(missing, false));
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Pliku nie znaleziono:\r" + missing);

    struct row {
        const char* line;
        const char* text;
    };
    // The bad line is always the third line of the file, after "[rms]" and a good entry, hence
    // "Wiersz 3: ". The rows cover a non-numeric id, a unit of 256, a price of 4294967296 (2 to
    // the 32nd), a decimal price, and a line of only three fields, which is quoted as ''.
    const row rows[] = {
        {"m\xA4x\xA4"
         "20\xA4"
         "100\xA4"
         "A",
         "'x'"},
        {"m\xA4"
         "1\xA4"
         "256\xA4"
         "100\xA4"
         "A",
         "'256'"},
        {"m\xA4"
         "1\xA4"
         "20\xA4"
         "4294967296\xA4"
         "A",
         "'4294967296'"},
        {"m\xA4"
         "1\xA4"
         "20\xA4"
         "1.5\xA4"
         "A",
         "'1.5'"},
        {"m\xA4"
         "1\xA4"
         "20",
         "''"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        const std::string path = write("zly.rms", std::string("[rms]\r\nm\xA4"
                                                              "2\xA4"
                                                              "20\xA4"
                                                              "5\xA4"
                                                              "B\r\n") +
                                                      r.line + "\r\n");
        for (const bool append : {false, true}) {
            ui().boxes.clear();
            EXPECT_FALSE(koszt_czytaj_katalog_rms(path, append));
            ASSERT_EQ(ui().boxes.size(), 1u);
            const std::string& text = ui().boxes[0].text;
            EXPECT_NE(text.find(path), std::string::npos) << text;
            EXPECT_NE(text.find("Wiersz 3: "), std::string::npos) << text;
            EXPECT_NE(text.find(r.text), std::string::npos) << text;
            EXPECT_EQ(listed(), (std::vector<std::string>{"m 1 Stary 20 100"}));
            EXPECT_EQ(cost_data().rms_catalogue_file, "stary.rms");
            EXPECT_FALSE(Form1->progres->Visible());
        }
    }
}

// A 62-character line holding 0000123, 060, a name padded to 42
// characters and "12,50" right-aligned in ten gives id 123, unit 60, the
// trimmed name and price 1250; lines of 61 and 63 characters are skipped.
TEST_F(Catalogue, MaterialPriceLists) {
    // Material lines are exactly 62 characters. The name "  Beton C20/25" is trimmed, unit "060"
    // reads as 60, and "12,50" becomes 1250 hundredths.
    const std::string example = material_line("0000123", "060", "  Beton C20/25", "12,50");
    ASSERT_EQ(example.size(), 62u);
    // Tracing the list: the 61-character line and the 63-character line (example plus a blank) are
    // skipped. Id 124 then appears at 3.10 and 9.99, and id 125 at 7.
    const std::string list = example.substr(0, 61) + "\r\n" + example + " \r\n" + example + "\r\n" +
                             material_line("0000124", "033", "Stal", "3.10") + "\r\n" +
                             material_line("0000125", "020", "Kruszywo", "7") + "\r\n" +
                             material_line("0000124", "033", "Stal", "9.99") + "\r\n";
    const std::string path = write("m.txt", list);
    catalogue() = {resource('s', 125, "Istniejący"_cp, 148, 1)};
    // In the result, 124 keeps 310, the price of its earlier line in the file. Id 125, already an
    // 's' entry priced 1, takes 700 but keeps its name, kind and unit 148. The new ids are
    // appended as 124 then 123, and "3.10" shows a dot is read like a comma.
    ASSERT_TRUE(koszt_import_sekocenbud('m', path));
    // From the last line to the first: the first line of an id sets its
    // price, new entries come in reverse order, an existing entry (any
    // kind) only takes the price.
    EXPECT_EQ(listed(), (std::vector<std::string>{"s 125 Istniejący 148 700"_cp, "m 124 Stal 33 310",
                                                  "m 123 Beton C20/25 60 1250"}));
    EXPECT_FALSE(tMaterials->Gauge->Visible());

    // Imported twice: one entry per id, the prices of the second list.
    const std::string cheaper = write("m2.txt", material_line("0000123", "060", "Beton", "11,00") + "\r\n");
    ASSERT_TRUE(koszt_import_sekocenbud('m', path));
    // The second list lowers 123 to 1100 but leaves its name "Beton C20/25", because an existing
    // entry takes only the price.
    ASSERT_TRUE(koszt_import_sekocenbud('m', cheaper));
    EXPECT_EQ(listed(), (std::vector<std::string>{"s 125 Istniejący 148 700"_cp, "m 124 Stal 33 310",
                                                  "m 123 Beton C20/25 60 1100"}));

    // A missing list imports nothing.
    EXPECT_TRUE(koszt_import_sekocenbud('m', home.file("brak.txt")));
    // The missing list returned true, and no message box was shown.
    EXPECT_EQ(catalogue().size(), 3u);
    EXPECT_TRUE(ui().boxes.empty());
}

TEST_F(Catalogue, EquipmentPriceLists) {
    // Equipment lines are a 5-character id, a name padded so the line reaches 35 characters, and
    // the price right-aligned in 9, giving 44 characters.
    auto line = [](const char* id, const std::string& name, const char* price) {
        std::string l = std::string(id) + name;
        l.resize(35, ' ');
        const std::string p(price);
        return l + std::string(9 - p.size(), ' ') + p;
    };
    const std::string list = line("00042", " Koparka 0,25 m3", "150,00") + "\r\n" + line("00043", "Walec", "80") +
                             "\r\n" + line("00042", "Koparka", "160.5") + "\r\n" +
                             line("00044", "Za krotka", "1").substr(0, 43) + "\r\n";
    const std::string path = write("s.txt", list);
    ASSERT_TRUE(koszt_import_sekocenbud('s', path));
    // File order; the last line of an id wins; names keep their blanks; unit 148.
    auto padded = [](std::string name) {
        name.resize(30, ' ');
        return name;
    };
    // The name stays that of the first line for id 42, with its leading blank, while its price
    // 16050 comes from "160.5" on the last line.
    EXPECT_EQ(listed(), (std::vector<std::string>{"s 42 " + padded(" Koparka 0,25 m3") + " 148 16050",
                                                  "s 43 " + padded("Walec") + " 148 8000"}));
}

TEST_F(Catalogue, APriceListLineThatDoesNotConvertImportsNothing) {
    const std::string list =
        material_line("0000001", "020", "A", "1") + "\r\n" + material_line("00x0002", "020", "B", "2") + "\r\n";
    const std::string path = write("zla.txt", list);
    EXPECT_FALSE(koszt_import_sekocenbud('m', path));
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_NE(ui().boxes[0].text.find(path), std::string::npos);
    EXPECT_NE(ui().boxes[0].text.find("Wiersz 2: '00x0002'"), std::string::npos) << ui().boxes[0].text;
    EXPECT_TRUE(catalogue().empty());
    EXPECT_FALSE(tMaterials->Gauge->Visible());
    // A price that is no number or below 0.
    for (const char* price : {"1,2,3", "-1", "abc"}) {
        ui().boxes.clear();
        const std::string bad = write("zla2.txt", material_line("0000001", "020", "A", price) + "\r\n");
        EXPECT_FALSE(koszt_import_sekocenbud('m', bad)) << price;
        EXPECT_EQ(ui().boxes.size(), 1u);
        EXPECT_TRUE(catalogue().empty());
    }
}

TEST_F(Catalogue, LookUpAddAndRemove) {
    catalogue() = {resource('s', 5, "Koparka", 148, 9000), resource('m', 5, "Drugi", 20, 1),
                   resource('m', 6, "", 60, 300)};
    koszt_material r = resource('m', 0, "stary", 7, 11);
    // By id alone, the first entry.
    koszt_wyszukaj_rms('m', 5, r);
    EXPECT_EQ(r.kind, 'm');
    EXPECT_EQ(r.name, "Koparka");
    EXPECT_EQ(r.unit, 148);
    EXPECT_EQ(r.price, 9000u);
    EXPECT_EQ(r.price_min, 9000u);
    // An entry without a name: the kind's default name and unit, its price.
    koszt_wyszukaj_rms('r', 6, r);
    EXPECT_EQ(r.name, "Robocizna");
    EXPECT_EQ(r.unit, 149);
    EXPECT_EQ(r.price, 300u);
    // No entry: the defaults, the prices the caller set.
    struct row {
        char kind;
        const char* name;
        uint8_t unit;
    };
    // No entry with id 99 exists. Only the name and unit are filled from the kind, with an empty
    // name and unit 0 for an unknown kind. The id becomes 99 and the caller's price 77 stays.
    for (const row& d :
         {row{'m', "Materiał"_cp, 20}, row{'r', "Robocizna", 149}, row{'s', "Sprzęt"_cp, 148}, row{'x', "", 0}}) {
        koszt_material fresh = resource('m', 0, "x", 1, 77);
        koszt_wyszukaj_rms(d.kind, 99, fresh);
        EXPECT_EQ(fresh.name, d.name);
        EXPECT_EQ(fresh.unit, d.unit);
        EXPECT_EQ(fresh.price, 77u);
        EXPECT_EQ(fresh.id, 99u);
    }

    // An existing id only updates the price of the first entry with that id. The second id-5 entry
    // still holds a price of 1.
    koszt_dodaj_material_do_katalogu(resource('r', 5, "Nowa", 149, 1234));
    EXPECT_EQ(catalogue()[0].price, 1234u);
    EXPECT_EQ(catalogue()[0].name, "Koparka");
    EXPECT_EQ(catalogue()[0].kind, 's');
    EXPECT_EQ(catalogue()[1].price, 1u);
    koszt_dodaj_material_do_katalogu(resource('r', 9, "Nowa", 149, 1234));
    ASSERT_EQ(catalogue().size(), 4u);
    EXPECT_EQ(catalogue()[3].name, "Nowa");

    // Removal works by position, not id. Index 1 removes "Drugi".
    koszt_usun_material_z_katalogu(1);
    EXPECT_EQ(listed(), (std::vector<std::string>{"s 5 Koparka 148 1234", "m 6  60 300", "r 9 Nowa 149 1234"}));
    // Index 3 equals the size and -1 is negative, so both calls change nothing.
    koszt_usun_material_z_katalogu(3);
    koszt_usun_material_z_katalogu(-1);
    EXPECT_EQ(catalogue().size(), 3u);
    catalogue().clear();
    // On an empty catalogue, index 0 is also out of range and ignored.
    koszt_usun_material_z_katalogu(0);
    EXPECT_TRUE(catalogue().empty());
}

TEST_F(Catalogue, Summaries) {
    catalogue() = {resource('m', 3, "Piasek", 60, 1290), resource('r', 1, "Robotnik", 149, 2350)};
    kosztorys k;
    koszt_element e = element("E", 3);
    koszt_pozycja p = position("P", "AW", "", 4);
    // Norm 2.5 in a position of quantity 4: 10, whatever the element's 3.
    p.resources = {resource('m', 3, "Piasek", 60, 1000, 2.5), resource('m', 3, "Piasek", 60, 1200, 1),
                   resource('x', 3, "Inny", 60, 50, 1)};
    e.positions = {p};
    k.elements = {e};
    cost_data().estimates = {k};
    // The material line adds 2.5 × 4 = 10 at 1000 and 1 × 4 = 4 at 1200, so quantity is 14, price
    // is the highest (1200) and price_min the lowest (1000). The 'x' resource gets no summary of
    // its own.
    koszt_zestawienie_rms();
    ASSERT_EQ(cost_data().summary_m.size(), 1u);
    const koszt_material& line = cost_data().summary_m[0];
    EXPECT_DOUBLE_EQ(line.quantity, 14.0);
    EXPECT_EQ(line.price, 1200u);
    EXPECT_EQ(line.price_min, 1000u);
    // The catalogue's usage counts every resource of its id, any kind.
    EXPECT_DOUBLE_EQ(catalogue()[0].quantity, 18.0);
    EXPECT_TRUE(cost_data().summary_r.empty());
    EXPECT_TRUE(cost_data().summary_s.empty());

    // The other order: 1200, then 1000.
    std::swap(cost_data().estimates[0].elements[0].positions[0].resources[0],
              cost_data().estimates[0].elements[0].positions[0].resources[1]);
    // After the swap, the same price and price_min show that the result does not depend on the
    // order of the resources.
    koszt_zestawienie_rms();
    EXPECT_EQ(cost_data().summary_m[0].price, 1200u);
    EXPECT_EQ(cost_data().summary_m[0].price_min, 1000u);
}

// A first price of 0 on a line that already holds a quantity: a material
// line keeps 0 as its lowest price, a labour line takes the next price.
TEST_F(Catalogue, TheLabourRuleOfTheLowestPrice) {
    kosztorys k;
    koszt_element e = element("E", 1);
    koszt_pozycja p = position("P", "AW", "", 1);
    p.resources = {resource('m', 3, "Piasek", 60, 0, 2), resource('m', 3, "Piasek", 60, 500, 1),
                   resource('r', 1, "Robotnik", 149, 0, 2), resource('r', 1, "Robotnik", 149, 500, 1)};
    e.positions = {p};
    k.elements = {e};
    cost_data().estimates = {k};
    // Each summary line sums 2 + 1 = 3 units. Only the material line keeps its first price of 0 as
    // price_min; the labour line replaces it with 500.
    koszt_zestawienie_rms();
    ASSERT_EQ(cost_data().summary_m.size(), 1u);
    ASSERT_EQ(cost_data().summary_r.size(), 1u);
    EXPECT_EQ(cost_data().summary_m[0].price, 500u);
    EXPECT_EQ(cost_data().summary_m[0].price_min, 0u);
    EXPECT_EQ(cost_data().summary_r[0].price, 500u);
    EXPECT_EQ(cost_data().summary_r[0].price_min, 500u);
    EXPECT_DOUBLE_EQ(cost_data().summary_r[0].quantity, 3.0);
}

TEST_F(Catalogue, SummariesOfTheCurrentEstimateOnly) {
    seed();
    koszt_przelicz();
    kosztorysy& c = cost_data();
    c.print_OnlyActiveTab = true;
    c.current_estimate = 1;
    // With the option on, only estimates[1] is summed: labour 0.5, no materials. The grand total
    // then equals that estimate's totals.
    koszt_zestawienie_rms();
    ASSERT_EQ(c.summary_r.size(), 1u);
    EXPECT_DOUBLE_EQ(c.summary_r[0].quantity, 0.5);
    EXPECT_TRUE(c.summary_m.empty());
    EXPECT_EQ(c.grand_total, c.estimates[1].totals);
    c.print_OnlyActiveTab = false;
    // With the option off, every estimate is summed, giving three material lines and one equipment
    // line.
    koszt_zestawienie_rms();
    ASSERT_EQ(c.summary_r.size(), 1u);
    // 0.337 x 12.5 + 0.15 x 40 + 1 x 0.5
    EXPECT_NEAR(c.summary_r[0].quantity, 10.7125, 1e-12);
    EXPECT_EQ(c.summary_m.size(), 3u);
    EXPECT_EQ(c.summary_s.size(), 1u);
    // No estimate open: empty summaries, with the option on too.
    c.print_OnlyActiveTab = true;
    c.estimates.clear();
    // current_estimate still reads 1 while the list is empty. The summaries must simply come out
    // empty.
    koszt_zestawienie_rms();
    EXPECT_TRUE(c.summary_r.empty() && c.summary_m.empty() && c.summary_s.empty());
}

TEST_F(Catalogue, TheSaveQuestion) {
    kosztorysy& c = cost_data();
    c.rms_catalogue = {resource('m', 1, "A", 20, 100)};
    // Not changed, or empty: nothing asked.
    EXPECT_EQ(czy_zapis_katalog_rms(), IDNO);
    c.rms_catalogue_changed = true;
    // Yes, then a cancelled dialog: Cancel.
    ui().answer(IDYES);
    ui().cancel_file_dialog();
    // Answering Yes and then cancelling the dialog returns IDCANCEL and keeps the changed flag, so
    // nothing is lost. The dialog's title, filter and starting folder are checked next.
    EXPECT_EQ(czy_zapis_katalog_rms(), IDCANCEL);
    EXPECT_EQ(ui().boxes.back().text, "Czy zapisać zmiany w katalogu RMS?"_cp);
    const HeadlessServices::FileDialog& d = ui().file_dialogs.back();
    EXPECT_EQ(d.title, "Zapisz katalog RMS");
    EXPECT_EQ(d.filter, "katalog RMS halvoren (.rms)|*.rms");
    EXPECT_EQ(d.initial_dir, folders().config_folder + "calculations/");
    EXPECT_TRUE(c.rms_catalogue_changed);
    // Yes with a file: written, saved.
    ui().answer(IDYES);
    ui().choose_file(home.file("kat.rms"));
    // A chosen file is written with the single entry in the RMS format, and the changed flag is
    // cleared.
    EXPECT_EQ(czy_zapis_katalog_rms(), IDYES);
    EXPECT_EQ(read_file(home.file("kat.rms")),
              "[rms]\r\nm\xA4"
              "1\xA4"
              "20\xA4"
              "100\xA4"
              "A\r\n");
    EXPECT_FALSE(c.rms_catalogue_changed);
    // No.
    c.rms_catalogue_changed = true;
    ui().answer(IDNO);
    // Answering No returns IDNO without writing anything.
    EXPECT_EQ(czy_zapis_katalog_rms(), IDNO);
    c.rms_catalogue.clear();
    // The flag is still true from the earlier step, but an empty catalogue returns IDNO without
    // the question being asked.
    EXPECT_EQ(czy_zapis_katalog_rms(), IDNO);
}
