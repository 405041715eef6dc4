// The estimate file: the hand-written golden file, reading it back, the
// separators, every refusal leaving the open estimates, the rates and the
// file as they were, a failed write, and the file commands with their
// dialogs and captions.
#include <gtest/gtest.h>

#include <fstream>

#include "costing/catalogue.h"
#include "costing/cost_fixture.h"
#include "costing/estimate_calc.h"
#include "costing/estimate_file.h"
#include "files/project_reader.h"
#include "forms/kosztorys.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "support/xorshift.h"

namespace {

std::string golden(const char* name) { return read_file(std::string(HALVOREN_TEST_DATA) + "/cost/" + name); }

class EstimateFile : public CostTest {
protected:
    // The rates the golden file's [calc] holds. The program's summaries
    // (of every open estimate) are not what a file holds: its [calc_r],
    // [calc_m] and [calc_s] list its own estimate's resources (Robotnik;
    // Piasek 1.02 x 12.5 and the pipe 1 x 3; the excavator 0.043 x 12.5).
    static void golden_state() {
        kosztorysy& c = cost_data();
        c.kind = "Sieć kanalizacyjna"_cp;
        seed_cost_rates();
        c.SingleJobRate = true;
        c.JobRate = 2350;
        c.summary_r = {resource('r', 1, "Robotnik", 149, 2350)};
        c.summary_m = {resource('m', 3, "Piasek", 60, 1290, 0, 12.75), resource('m', 8, "Żwir"_cp, 60, 900)};
        c.summary_s.clear();
    }

    // The estimate of the golden file as a user made it: a text with "¤"
    // and a line break, a resource name with trailing blanks, one of no kind
    // with an empty name.
    static kosztorys golden_estimate() {
        kosztorys k;
        projekt_dane& t = k.title;
        t.inwestor = "Gmina Złotów"_cp;
        t.inor_miejscowosc = "Złotów"_cp;
        t.inor_kod = "77-400";
        t.inor_poczta = "Złotów"_cp;
        t.obiekt = "Kanalizacja sanitarna";
        t.inwestycja = "Sieć kanalizacyjna ul. Polna"_cp;
        t.miejscowosc = "Złotów"_cp;
        t.gmina = "Złotów"_cp;
        t.dzialka = "12/3";
        t.branza = "sanitarna";
        t.data = "2024-05-06";
        koszt_element e1 = element("Roboty\xA4ziemne\r\netap 1", 1);
        e1.spec = "ST-01";
        koszt_pozycja p1 = position("Wykop koparką"_cp, "KNR", "2-01", 12.5);
        p1.pomR = 1250;
        p1.kat_jedn = 60;
        p1.kat_tab = 101;
        p1.kat_kol = 1;
        p1.kat_wer = 1;
        p1.key = "KNR 2-01 0101-01";  // not stored
        p1.par1 = "głębokość"_cp;     // not stored
        p1.resources = {resource('r', 1, "Robotnik", 149, 2350, 0.337),
                        resource('s', 7, "Koparka gąsienicowa"_cp, 148, 14500, 0.043),
                        resource('m', 3, "Piasek   ", 60, 1290, 1.02), resource('\0', 9, "", 20, 0, 1)};
        koszt_pozycja p2 = position("Rura", "AW", "", 3);
        p2.knr_nr = "wycena indywidualna";
        p2.kat_jedn = 40;
        p2.pomM = 250;
        p2.values.wart_netto = 50000;
        p2.resources = {resource('m', 4, "Rura kanalizacyjna żółta"_cp, 40, 9999, 1)};
        e1.positions = {p1, p2};
        koszt_element e2 = element("Kanał"_cp, 2);
        koszt_pozycja p3 = position("Kanał PVC 0,2 m"_cp, "KNNR", "4-01", 2.5);
        p3.kat_jedn = 40;
        p3.kat_tab = 105;
        p3.kat_kol = 2;
        p3.kat_wer = 3;
        p3.resources = {resource('r', 1, "Robotnik", 149, 2350, 0.15)};
        e2.positions = {p3};
        k.elements = {e1, e2};
        k.modified = true;
        return k;
    }

    std::string file(const std::string& name) const { return home.file(name); }

    static void write_bytes(const std::string& path, const std::string& bytes) {
        std::ofstream f(path, std::ios::binary);
        f << bytes;
    }
};

}  // namespace

TEST_F(EstimateFile, WritingGivesTheGoldenFileAndClearsTheModifiedFlag) {
    golden_state();
    cost_data().estimates = {golden_estimate()};
    koszt_przelicz();
    const std::string path = file("golden.kst");
    tKosztorys->Koszt_zapisz(0, path);
    EXPECT_EQ(read_file(path), golden("golden.kst"));
    EXPECT_FALSE(cost_data().estimates[0].modified);
}

TEST_F(EstimateFile, ReadingTheGoldenFileAndWritingItAgainGivesTheSameBytes) {
    const std::string path = file("in.kst");
    write_bytes(path, golden("golden.kst"));
    ASSERT_TRUE(tKosztorys->Koszt_otworz(path));
    ASSERT_EQ(cost_data().estimates.size(), 1u);
    const kosztorys& k = cost_data().estimates[0];
    EXPECT_EQ(k.file_name, path);
    EXPECT_FALSE(k.modified);
    EXPECT_EQ(k.sign, 1);
    EXPECT_EQ(k.title.inwestor, "Gmina Złotów"_cp);
    EXPECT_EQ(k.title.kod, "");
    // The rates of [calc] are the program's now, and the estimate's.
    const kosztorysy& c = cost_data();
    EXPECT_EQ(c.kind, "Sieć kanalizacyjna"_cp);
    EXPECT_EQ(c.JobRate, 2350u);
    EXPECT_DOUBLE_EQ(c.CorM, 1.05);
    EXPECT_EQ(c.params.vat, 23);
    EXPECT_DOUBLE_EQ(c.params.kpS, 12.5);
    EXPECT_EQ(k.params.vat, 23);
    EXPECT_EQ(k.JobRate, 2350u);
    ASSERT_EQ(k.elements.size(), 2u);
    EXPECT_EQ(k.elements[0].opis, "Roboty ziemne etap 1");
    EXPECT_EQ(k.elements[0].spec, "ST-01");
    // The "n_" keys are read but not taken: the element's rates come with
    // the next calculation.
    EXPECT_EQ(k.elements[0].params.vat, 0);
    ASSERT_EQ(k.elements[0].positions.size(), 2u);
    const koszt_pozycja& p1 = k.elements[0].positions[0];
    EXPECT_EQ(p1.key, "");
    EXPECT_EQ(p1.par1, "");
    EXPECT_EQ(p1.opis, "Wykop koparką"_cp);
    EXPECT_DOUBLE_EQ(p1.ilosc, 12.5);
    EXPECT_EQ(p1.pomR, 1250);
    EXPECT_EQ(p1.kat_tab, 101);
    EXPECT_EQ(p1.kolor, clWhite);
    ASSERT_EQ(p1.resources.size(), 4u);
    EXPECT_EQ(p1.resources[1].name, "Koparka gąsienicowa"_cp);
    EXPECT_EQ(p1.resources[1].kind, 's');
    EXPECT_EQ(p1.resources[1].unit, 148);
    EXPECT_DOUBLE_EQ(p1.resources[1].norm, 0.043);
    EXPECT_EQ(p1.resources[1].price, 14500u);
    EXPECT_EQ(p1.resources[1].price_min, 14500u);
    EXPECT_EQ(p1.resources[2].name, "Piasek");
    EXPECT_EQ(p1.resources[3].kind, '\0');
    EXPECT_EQ(p1.resources[3].name, "");
    const koszt_pozycja& p2 = k.elements[0].positions[1];
    EXPECT_EQ(p2.knr_nr, "wycena indywidualna");
    EXPECT_EQ(p2.values.wart_netto, 50000);
    EXPECT_EQ(k.elements[1].positions[0].kat_wer, 3);

    // The rates the golden file was written with; the calculation after an
    // opening gives the elements their rates.
    golden_state();
    koszt_przelicz();
    const std::string again = file("again.kst");
    tKosztorys->Koszt_zapisz(0, again);
    EXPECT_EQ(read_file(again), golden("golden.kst"));
}

// A negative estimate's file says so before its elements; opened, the
// estimate is negative again (its tab with "[-] "). An ordinary estimate's
// file is as before, and a file without the mark reads as positive (the
// golden file, above).
TEST_F(EstimateFile, ANegativeEstimateKeepsItsSignInItsFile) {
    golden_state();
    kosztorys k = golden_estimate();
    k.sign = -1;
    cost_data().estimates = {k};
    koszt_przelicz();
    const std::string path = file("ujemny.kst");
    tKosztorys->Koszt_zapisz(0, path);
    std::string want = golden("golden.kst");
    want.insert(want.find("[e1]\r\n"), "[kosztorys]\r\nujemny=1\r\n");
    EXPECT_EQ(read_file(path), want);
    cost_data().estimates.clear();
    ASSERT_TRUE(tKosztorys->Koszt_otworz(path));
    tKosztorys->tabs_odswiez(0);
    EXPECT_EQ(cost_data().estimates.at(0).sign, -1);
    EXPECT_FALSE(cost_data().estimates[0].modified);
    EXPECT_EQ(tKosztorys->tab_koss->Tabs.Strings(0), "[-] Gmina Złotów"_cp);
    // "ujemny=0" reads as positive too.
    std::string zero = want;
    zero.replace(zero.find("ujemny=1"), 8, "ujemny=0");
    write_bytes(path, zero);
    ASSERT_TRUE(tKosztorys->Koszt_otworz(path));
    EXPECT_EQ(cost_data().estimates.at(1).sign, 1);
}

// The bill lines an estimate's generation made no position of are kept in
// its file, after its positions, each its name, quantity and unit; read
// back, the estimate lists them again. An estimate without them writes the
// file as before (the golden file, above), and such a file reads as one
// without them.
TEST_F(EstimateFile, TheBillLinesWithoutAPositionAreKeptInTheFile) {
    golden_state();
    kosztorys k = golden_estimate();
    k.left_out = {left_out_line{"piasek", 10.8, 60}, left_out_line{"Osadnik, 3 m3", 1, 90}};
    cost_data().estimates = {k};
    koszt_przelicz();
    const std::string path = file("pominiete.kst");
    tKosztorys->Koszt_zapisz(0, path);
    const std::string want = golden("golden.kst") +
                             "[bez_pozycji]\r\nn1=piasek\r\nq1=10.8\r\nj1=60\r\nn2=Osadnik, 3 m3\r\nq2=1\r\nj2=90\r\n";
    EXPECT_EQ(read_file(path), want);
    cost_data().estimates.clear();
    ASSERT_TRUE(tKosztorys->Koszt_otworz(path));
    EXPECT_EQ(cost_data().estimates.at(0).left_out, k.left_out);
    EXPECT_EQ(cost_data().estimates[0].elements.size(), k.elements.size());
}

TEST_F(EstimateFile, EitherSeparatorWrittenReadsAsTheSameEstimate) {
    for (const char written : {',', '.'}) {
        SCOPED_TRACE(written);
        cost_data().estimates.clear();
        golden_state();
        cost_data().estimates = {golden_estimate()};
        koszt_przelicz();
        decimal_separator = written;
        const std::string path = file("sep.kst");
        tKosztorys->Koszt_zapisz(0, path);
        const std::string text = read_file(path);
        EXPECT_NE(text.find(written == ',' ? "ilosc=12,5" : "ilosc=12.5"), std::string::npos);
        decimal_separator = written == ',' ? '.' : ',';
        ASSERT_TRUE(tKosztorys->Koszt_otworz(path));
        const kosztorys& k = cost_data().estimates.back();
        EXPECT_DOUBLE_EQ(k.elements[1].positions[0].ilosc, 2.5);
        EXPECT_DOUBLE_EQ(k.elements[0].positions[0].resources[0].norm, 0.337);
        EXPECT_DOUBLE_EQ(cost_data().CorM, 1.05);
        EXPECT_DOUBLE_EQ(cost_data().params.kpS, 12.5);
        decimal_separator = '.';
    }
}

TEST_F(EstimateFile, AnEstimateWithoutElementsHasItsSettingsAndTitleOnly) {
    golden_state();
    kosztorys k;
    k.title.inwestor = "Gmina";
    cost_data().estimates = {k};
    const std::string path = file("empty.kst");
    tKosztorys->Koszt_zapisz(0, path);
    const project_text text(read_file(path));
    std::vector<std::string> sections;
    for (std::size_t i = 0; i < text.section_count(); ++i) sections.emplace_back(text.section_name(i));
    // No resources: no resource lists, whatever the program's summaries hold.
    EXPECT_EQ(sections, (std::vector<std::string>{"calc", "dane_proj"}));
    ASSERT_TRUE(tKosztorys->Koszt_otworz(path));
    EXPECT_TRUE(cost_data().estimates.back().elements.empty());
    EXPECT_EQ(cost_data().estimates.back().title.inwestor, "Gmina");
}

// Every refusal names the section, the key and the text, and leaves the
// open estimates, the rates and the file as they were.
TEST_F(EstimateFile, ARefusedFileChangesNothing) {
    const std::string good = golden("golden.kst");
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string s = good;
        const std::size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    xorshift64 random{40};
    std::string noise(4096, '\0');
    for (char& ch : noise) ch = static_cast<char>(random() & 0xFF);
    const std::string huge = "[dane_proj]\r\n[e1]\r\n[p1]\r\nel_idx=1\r\nm1=r\xA4" + std::string(10'000'000, '7') +
                             "\xA4"
                             "149\xA4"
                             "1\xA4"
                             "0\xA4x\r\n";
    struct row {
        const char* what;
        std::string bytes;
        const char* reason;  // a part of the message; "" for any
    };
    const row rows[] = {
        {"id",
         replaced("m1=r\xA4"
                  "1\xA4",
                  "m1=r\xA4x1\xA4"),
         "[p1] m1: 'x1'"},
        {"id above 32 bits",
         replaced("m1=r\xA4"
                  "1\xA4",
                  "m1=r\xA4"
                  "4294967296\xA4"),
         "[p1] m1: '4294967296'"},
        {"negative price",
         replaced("\xA4"
                  "2350\xA4Robotnik\r\nm2",
                  "\xA4-1\xA4Robotnik\r\nm2"),
         "[p1] m1: '-1'"},
        {"unit",
         replaced("\xA4"
                  "060\xA4",
                  "\xA4"
                  "256\xA4"),
         "[p1] m3: '256'"},
        {"norm", replaced("1.02000", "1,0,2"), "[p1] m3: '1,0,2'"},
        {"position quantity", replaced("ilosc=3\r\n", "ilosc=trzy\r\n"), "[p2] ilosc: 'trzy'"},
        {"element quantity", replaced("ilosc=2\r\n", "ilosc=2x\r\n"), "[e2] ilosc: '2x'"},
        {"el_idx", replaced("el_idx=2", "el_idx=3"), "[p3] el_idx: '3'"},
        {"el_idx missing", replaced("el_idx=2\r\n", ""), "[p3] el_idx: '0'"},
        {"a position before its element", "[dane_proj]\r\n[p1]\r\nel_idx=1\r\n[e1]\r\n", "[p1] el_idx: '1'"},
        {"no [dane_proj]", replaced("[dane_proj]", "[dane]"), "[dane_proj]"},
        {"negative mark", replaced("[e1]", "[kosztorys]\r\nujemny=tak\r\n[e1]"), "[kosztorys] ujemny: 'tak'"},
        {"truncated",
         good.substr(0, good.find("m1=m\xA4"
                                  "4\xA4") +
                            9),
         "[p2] m1"},
        {"random bytes", noise, ""},
        {"empty", "", "[dane_proj]"},
        {"a 10 MB line", huge, "[p1] m1"},
    };
    seed();
    koszt_przelicz();
    const kosztorysy before = cost_data();
    const std::string path = file("bad.kst");
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        write_bytes(path, r.bytes);
        ui().boxes.clear();
        EXPECT_FALSE(tKosztorys->Koszt_otworz(path));
        ASSERT_EQ(ui().boxes.size(), 1u);
        const std::string& text = ui().boxes[0].text;
        EXPECT_EQ(text.rfind("Uszkodzony plik: \r" + path + "\r", 0), 0u) << text.substr(0, 200);
        EXPECT_NE(text.find(r.reason), std::string::npos) << text.substr(0, 200);
        EXPECT_EQ(cost_data().estimates.size(), 2u);
        EXPECT_EQ(cost_data().estimates[0].elements.size(), before.estimates[0].elements.size());
        EXPECT_EQ(cost_data().current_estimate, 0);
        EXPECT_EQ(cost_data().params.vat, before.params.vat);
        EXPECT_EQ(cost_data().CorM, before.CorM);
        EXPECT_EQ(cost_data().kind, before.kind);
        EXPECT_EQ(read_file(path), r.bytes);
        EXPECT_FALSE(FileExists(path + "~"));
    }
}

TEST_F(EstimateFile, AMissingFileSaysSoAndOpensNothing) {
    seed();
    const std::string path = file("nie_ma.kst");
    EXPECT_FALSE(tKosztorys->Koszt_otworz(path));
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Pliku nie znaleziono:\r" + path);
    EXPECT_EQ(cost_data().estimates.size(), 2u);
    EXPECT_EQ(cost_data().params.vat, 23);
}

TEST_F(EstimateFile, AFailedWriteKeepsTheOldFileAndTheModifiedFlag) {
    // A name so long that no scratch file can stand beside it.
    const std::string path = file(std::string(248, 'k') + ".kst");
    write_bytes(path, "previous bytes");
    seed();
    kosztorys& k = cost_data().estimates[0];
    k.modified = true;
    k.file_name = path;
    tKosztorys->a_CalcSave->Execute();
    ASSERT_EQ(ui().boxes.size(), 1u);  // the standard error box
    EXPECT_EQ(read_file(path), "previous bytes");
    EXPECT_TRUE(cost_data().estimates[0].modified);
    // Asked at the question, a failing save answers Cancel.
    ui().answer(IDYES);
    EXPECT_EQ(czy_zapis_kosztorys(), IDCANCEL);
    EXPECT_TRUE(cost_data().estimates[0].modified);
}

// With the parameters kept in the project, the file has no [calc] and
// opening one leaves the program's rates as they are.
TEST_F(EstimateFile, ParametersKeptInTheProject) {
    golden_state();
    cost_data().SaveCalcParamsInHLV = true;
    cost_data().estimates = {golden_estimate()};
    const std::string path = file("hlv.kst");
    tKosztorys->Koszt_zapisz(0, path);
    const std::string text = read_file(path);
    EXPECT_EQ(text.rfind("[dane_proj]\r\n", 0), 0u);
    EXPECT_EQ(text.find("[calc"), std::string::npos);

    cost_data().params.vat = 8;
    const std::string other = file("calc.kst");
    write_bytes(other, golden("golden.kst"));
    ASSERT_TRUE(tKosztorys->Koszt_otworz(other));
    EXPECT_EQ(cost_data().params.vat, 8);
    EXPECT_EQ(cost_data().estimates.back().params.vat, 8);
}

TEST_F(EstimateFile, ThreeFilesOpenedAreAppendedAndTheLastIsCurrent) {
    seed();
    std::vector<std::string> paths;
    for (const char* name : {"a.kst", "b.kst", "c.kst"}) {
        paths.push_back(file(name));
        write_bytes(paths.back(), golden("golden.kst"));
    }
    ui().choose_files(paths);
    tKosztorys->a_CalcOpen->Execute();
    const kosztorysy& c = cost_data();
    ASSERT_EQ(c.estimates.size(), 5u);
    EXPECT_EQ(c.current_estimate, 4);
    EXPECT_EQ(c.estimates[2].file_name, paths[0]);
    EXPECT_EQ(c.estimates[4].file_name, paths[2]);
    // Recalculated: the total holds them all.
    EXPECT_GT(c.estimates[4].totals.netto, 0);
    // The title names the estimate now current.
    EXPECT_EQ(tKosztorys->Caption(), "c.kst — Kosztorys — Halvoren"_cp);
    const HeadlessServices::FileDialog& d = ui().file_dialogs.back();
    EXPECT_EQ(d.title, "Otwórz kosztorys"_cp);
    EXPECT_EQ(d.filter, "kosztorys halvoren (.kst)|*.kst");
    EXPECT_EQ(d.initial_dir, folders().documents_folder + "calculations/");
    EXPECT_TRUE(d.options & ofAllowMultiSelect);
}

TEST_F(EstimateFile, SavingUnderAnotherExtensionGivesKst) {
    seed();
    kosztorys& k = cost_data().estimates[0];
    k.title.miejscowosc = "Złotów Wielki"_cp;
    k.title.inwestor = "Gmina A/B";
    k.modified = true;
    ui().choose_file(file("abc.txt"));
    tKosztorys->a_CalcSave->Execute();
    const HeadlessServices::FileDialog& d = ui().file_dialogs.back();
    EXPECT_TRUE(d.save);
    EXPECT_EQ(d.title, "Zapisz kosztorys");
    EXPECT_EQ(d.file_name, "Zlotow_Wielki-Gmina_AB");
    EXPECT_EQ(cost_data().estimates[0].file_name, file("abc.kst"));
    EXPECT_TRUE(FileExists(file("abc.kst")));
    EXPECT_FALSE(FileExists(file("abc.txt")));
    EXPECT_FALSE(cost_data().estimates[0].modified);
    EXPECT_EQ(tKosztorys->Caption(), "abc.kst — Kosztorys — Halvoren"_cp);
}

// An existing file is replaced only after a question: the save dialog asks
// about the name chosen (it is told to), and the program about the name
// the ".kst" extension makes of it. The catalogue's save dialog asks too.
TEST_F(EstimateFile, AnExistingFileIsReplacedOnlyAfterTheQuestion) {
    seed();
    write_file(file("abc.kst"), "old");
    kosztorys& k = cost_data().estimates[0];
    k.modified = true;
    ui().choose_file(file("abc.txt"));
    ui().answer(IDNO);
    tKosztorys->a_CalcSave->Execute();
    const HeadlessServices::FileDialog& d = ui().file_dialogs.back();
    EXPECT_TRUE(d.options & ofOverwritePrompt);
    EXPECT_EQ(d.default_ext, "kst");
    ASSERT_FALSE(ui().boxes.empty());
    EXPECT_EQ(ui().boxes.back().text, "Plik " + file("abc.kst") + " już istnieje.\rZastąpić go?"_cp);
    EXPECT_EQ(read_file(file("abc.kst")), "old");
    EXPECT_TRUE(k.file_name.empty());
    EXPECT_TRUE(k.modified);

    ui().choose_file(file("abc.txt"));
    ui().answer(IDYES);
    tKosztorys->a_CalcSave->Execute();
    EXPECT_EQ(k.file_name, file("abc.kst"));
    EXPECT_NE(read_file(file("abc.kst")), "old");
    EXPECT_FALSE(k.modified);

    cost_data().rms_catalogue_file.clear();
    ui().cancel_file_dialog();
    EXPECT_FALSE(koszt_katalog_zapisz());
    EXPECT_TRUE(ui().file_dialogs.back().options & ofOverwritePrompt);
    EXPECT_EQ(ui().file_dialogs.back().default_ext, "rms");
}

TEST_F(EstimateFile, SaveAsCancelledKeepsTheName) {
    seed();
    kosztorys& k = cost_data().estimates[0];
    k.file_name = file("stary.kst");
    k.modified = true;
    ui().cancel_file_dialog();
    tKosztorys->a_CalcSaveAs->Execute();
    EXPECT_EQ(cost_data().estimates[0].file_name, file("stary.kst"));
    EXPECT_TRUE(cost_data().estimates[0].modified);
    EXPECT_FALSE(FileExists(file("stary.kst")));
    // Still modified: the mark after the name.
    EXPECT_EQ(tKosztorys->Caption(), "stary.kst* — Kosztorys — Halvoren"_cp);

    ui().choose_file(file("nowy"));
    tKosztorys->a_CalcSaveAs->Execute();
    EXPECT_EQ(cost_data().estimates[0].file_name, file("nowy.kst"));
    EXPECT_TRUE(FileExists(file("nowy.kst")));
}

// "Zapisz wsz." writes every estimate, asking a name for one that has
// none (proposed from the project's data), and ends with the current
// estimate's file in the caption.
TEST_F(EstimateFile, SaveAllWritesEveryEstimate) {
    seed();
    model().project.dane.miejscowosc = "Piła"_cp;
    model().project.dane.inwestor = "Wodociągi"_cp;
    cost_data().estimates[0].file_name = file("a.kst");
    cost_data().current_estimate = 1;
    std::vector<std::string> captions;
    const int watch = tKosztorys->observe([&captions](TComponent* c, Prop p) {
        if (p == Prop::Caption) captions.push_back(static_cast<TForm*>(c)->Caption());
    });
    ui().choose_file(file("b"));
    tKosztorys->a_CalcSaveAll->Execute();
    tKosztorys->unobserve(watch);
    // Each estimate named while it is saved, the last (the current one)
    // staying.
    EXPECT_EQ(captions,
              (std::vector<std::string>{"a.kst — Kosztorys — Halvoren"_cp, "b.kst — Kosztorys — Halvoren"_cp}));
    ASSERT_EQ(ui().file_dialogs.size(), 1u);
    EXPECT_EQ(ui().file_dialogs[0].file_name, "Pila-Wodociagi");
    EXPECT_TRUE(FileExists(file("a.kst")));
    EXPECT_TRUE(FileExists(file("b.kst")));
    EXPECT_EQ(tKosztorys->Caption(), "b.kst — Kosztorys — Halvoren"_cp);
    // Nothing to ask the second time.
    tKosztorys->a_CalcSaveAll->Execute();
    EXPECT_EQ(ui().file_dialogs.size(), 1u);
}

// The title follows the current estimate: after "kosztorys1.kst" was
// saved, another estimate made current names itself (its tab's name while
// it has no file), and at "Nowy" each question stands under the title of
// the estimate it asks about, marked modified.
TEST_F(EstimateFile, TheTitleFollowsTheCurrentEstimate) {
    seed();
    cost_data().estimates[0].file_name = file("kosztorys1.kst");
    cost_data().estimates[0].modified = true;
    tKosztorys->tabs_odswiez(0);
    tKosztorys->a_CalcSave->Execute();
    EXPECT_EQ(tKosztorys->Caption(), "kosztorys1.kst — Kosztorys — Halvoren"_cp);
    tKosztorys->tabs_odswiez(1);
    EXPECT_EQ(tKosztorys->Caption(), "Gmina B — Kosztorys — Halvoren"_cp);

    cost_data().estimates[0].modified = true;
    cost_data().estimates[1].modified = true;
    std::vector<std::string> asked_under;
    const int watch = tKosztorys->observe([&asked_under](TComponent* c, Prop p) {
        if (p == Prop::Caption) asked_under.push_back(static_cast<TForm*>(c)->Caption());
    });
    ui().answer(IDNO);
    ui().answer(IDNO);
    tKosztorys->a_CalcNew->Execute();
    tKosztorys->unobserve(watch);
    ASSERT_EQ(ui().boxes.size(), 2u);
    EXPECT_EQ(ui().boxes[0].text, "Czy zapisać kosztorys \"kosztorys1.kst\"?"_cp);
    EXPECT_EQ(ui().boxes[1].text, "Czy zapisać kosztorys \"Gmina B\"?"_cp);
    ASSERT_GE(asked_under.size(), 2u);
    EXPECT_EQ(asked_under[0], "kosztorys1.kst* — Kosztorys — Halvoren"_cp);
    EXPECT_EQ(asked_under[1], "Gmina B* — Kosztorys — Halvoren"_cp);
    EXPECT_TRUE(cost_data().estimates.empty());
    EXPECT_EQ(tKosztorys->Caption(), "Kosztorys — Halvoren"_cp);
}

// The question names the estimate: by its tab while it has no file, then
// by its file's name; one without elements is asked about too (its title
// data and rates are work).
TEST_F(EstimateFile, TheSaveQuestion) {
    seed();
    // Nothing to ask: not modified.
    EXPECT_EQ(czy_zapis_kosztorys(), IDNO);
    cost_data().estimates[0].modified = true;
    // Yes, then a cancelled dialog: Cancel, and the estimate stays modified.
    ui().answer(IDYES);
    ui().cancel_file_dialog();
    EXPECT_EQ(czy_zapis_kosztorys(), IDCANCEL);
    EXPECT_EQ(ui().boxes.back().text, "Czy zapisać kosztorys \"Gmina A\"?"_cp);
    EXPECT_EQ(ui().boxes.back().buttons(), static_cast<unsigned>(MB_YESNOCANCEL));
    EXPECT_TRUE(cost_data().estimates[0].modified);
    // Yes with a name: written.
    ui().answer(IDYES);
    ui().choose_file(file("tak.kst"));
    EXPECT_EQ(czy_zapis_kosztorys(), IDYES);
    EXPECT_FALSE(cost_data().estimates[0].modified);
    EXPECT_TRUE(FileExists(file("tak.kst")));
    // No; the question now names the file.
    cost_data().estimates[0].modified = true;
    ui().answer(IDNO);
    EXPECT_EQ(czy_zapis_kosztorys(), IDNO);
    EXPECT_EQ(ui().boxes.back().text, "Czy zapisać kosztorys \"tak.kst\"?"_cp);
    EXPECT_TRUE(cost_data().estimates[0].modified);
    cost_data().estimates[0].elements.clear();
    ui().answer(IDNO);
    EXPECT_EQ(czy_zapis_kosztorys(), IDNO);
    EXPECT_EQ(ui().boxes.size(), 4u);
}
