// The object library the program ships, read with the program's readers:
// the pipe series against the standards' sizes kept here, the sumps and the
// treatment-plant elements against the built-in table, every file in the
// format its writer gives.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "editors/object_files.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/pipe_series.h"
#include "model/records.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/tanks.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/sump_edits.h"

namespace {

class StarterLibrary : public ProgramTest {
protected:
    StarterLibrary() {
        decimal_separator = ',';
        euro_rounding = true;
    }
    static std::string shipped(const std::string& name) { return folders().program_folder + "objects/" + name; }
};

// Outside diameter (DN for iron and concrete) and wall thickness in mm.
using sizes = std::vector<std::pair<std::string, std::string>>;

struct series_case {
    const char* file;
    const char* medium;
    sizes expected;
};

const series_case standards[] = {
    // EN 1401-1, SN 8 (SDR 34).
    {"rury/pvc_u_sn8.hlo",
     "s",
     {{"110", "3,2"},
      {"125", "3,7"},
      {"160", "4,7"},
      {"200", "5,9"},
      {"250", "7,3"},
      {"315", "9,2"},
      {"400", "11,7"},
      {"500", "14,6"}}},
    // EN 12201-2, PE 100 SDR 17.
    {"rury/pe100_sdr17.hlo",
     "w",
     {{"32", "2,0"},
      {"40", "2,4"},
      {"50", "3,0"},
      {"63", "3,8"},
      {"75", "4,5"},
      {"90", "5,4"},
      {"110", "6,6"},
      {"125", "7,4"},
      {"140", "8,3"},
      {"160", "9,5"},
      {"180", "10,7"},
      {"200", "11,9"},
      {"225", "13,4"},
      {"250", "14,8"},
      {"280", "16,6"},
      {"315", "18,7"},
      {"355", "21,1"},
      {"400", "23,7"}}},
    // EN 12201-2, PE 100 SDR 11.
    {"rury/pe100_sdr11.hlo",
     "w",
     {{"32", "3,0"},
      {"40", "3,7"},
      {"50", "4,6"},
      {"63", "5,8"},
      {"75", "6,8"},
      {"90", "8,2"},
      {"110", "10,0"},
      {"125", "11,4"},
      {"140", "12,7"},
      {"160", "14,6"},
      {"180", "16,4"},
      {"200", "18,2"},
      {"225", "20,5"},
      {"250", "22,7"},
      {"280", "25,4"},
      {"315", "28,6"},
      {"355", "32,2"},
      {"400", "36,3"}}},
    // EN 545, class C40 up to DN 300 and C30 above.
    {"rury/zeliwo_sferoidalne.hlo",
     "w",
     {{"80", "4,4"},
      {"100", "4,4"},
      {"125", "4,5"},
      {"150", "4,5"},
      {"200", "4,7"},
      {"250", "5,5"},
      {"300", "6,2"},
      {"350", "6,3"},
      {"400", "6,5"}}},
    // EN 1916, DN 300 to DN 1000.
    {"rury/beton_kanalizacyjne.hlo",
     "s",
     {{"300", "50"}, {"400", "60"}, {"500", "70"}, {"600", "80"}, {"800", "100"}, {"1000", "120"}}},
};

TEST_F(StarterLibrary, PipeSeriesHoldTheStandardsSizesWithTheirLengthsAndIndexes) {
    for (const series_case& c : standards) {
        const mat_rura_typosz r = read_object_series(shipped(c.file));
        EXPECT_EQ(r.adds.type, "pipe") << c.file;
        EXPECT_EQ(r.medium, c.medium) << c.file;
        EXPECT_FALSE(r.main.name.empty()) << c.file;
        sizes got;
        for (std::size_t i = 0; i < r.diameter.size() && i < r.thickness.size(); ++i)
            got.emplace_back(r.diameter[i], r.thickness[i]);
        EXPECT_EQ(got, c.expected) << c.file;
        ASSERT_EQ(r.length.size(), r.diameter.size()) << c.file;
        ASSERT_EQ(r.indexes.size(), r.diameter.size()) << c.file;
        for (std::size_t i = 0; i < r.length.size(); ++i) {
            EXPECT_FALSE(r.length[i].empty()) << c.file;
            // One catalogue number per stock length.
            EXPECT_EQ(split_object_variables(r.length[i] + "|").size(),
                      split_object_variables(r.indexes[i] + "|").size())
                << c.file;
        }
        // The description names the standard.
        EXPECT_NE(r.adds.description.find("EN "), std::string::npos) << c.file;
    }
    // The sizes a designer enters at the nodes.
    const mat_rura_typosz pvc = read_object_series(shipped("rury/pvc_u_sn8.hlo"));
    EXPECT_EQ(pvc.thickness[2], "4,7");
    EXPECT_EQ(pvc.diameter[2], "160");
}

TEST_F(StarterLibrary, SumpsAreManholesAndInspectionChambers) {
    struct Case {
        const char* file;
        uint16_t diameter;
    };
    for (const Case c : {Case{"studzienki/betonowa_dn1000.hlo", 1000}, Case{"studzienki/betonowa_dn1200.hlo", 1200},
                         Case{"studzienki/pp_dn315.hlo", 315}, Case{"studzienki/pp_dn425.hlo", 425},
                         Case{"studzienki/pp_dn600.hlo", 600}}) {
        const mat_studzienka s = read_object_sump(shipped(c.file));
        EXPECT_EQ(s.adds.type, "sump") << c.file;
        EXPECT_EQ(s.diameter, c.diameter) << c.file;
        EXPECT_EQ(s.kind, 's') << c.file;
        // Built up to the depth of its node from the lowest invert: no fixed
        // height hung from the terrain.
        EXPECT_EQ(s.height_all, 0) << c.file;
        EXPECT_FALSE(s.anchor2ground) << c.file;
        EXPECT_EQ(s.height_ordinate, 0) << c.file;
        EXPECT_LT(s.cone_height + s.cover_height, 1500) << c.file;
        EXPECT_GT(s.cover_diameter, 0) << c.file;
        EXPECT_LE(s.cover_diameter, s.diameter) << c.file;
        // The wall in tenths of a millimetre: a concrete ring's 120 mm or
        // more, a plastic riser's structured wall 30 mm or more (a solid
        // 3,5 mm sheet is no manhole's wall).
        EXPECT_GE(s.thickness, 300) << c.file;
        EXPECT_GE(s.bottom_thickness, 300) << c.file;
    }
}

// The drainage field's distribution box is a sump of its own in the
// library, of the distributing kind: no kind to set by hand after the
// choice.
TEST_F(StarterLibrary, TheDrainageFieldsDistributionBoxIsASumpOfTheDistributingKind) {
    const mat_studzienka s = read_object_sump(shipped("oczyszczalnie/studzienka_rozdzielcza.hlo"));
    EXPECT_EQ(s.adds.type, "sump");
    EXPECT_EQ(s.kind, 'r');
    EXPECT_EQ(s.diameter, 425);
    EXPECT_EQ(s.main.name, "Studzienka rozdzielcza PP DN 425");
    EXPECT_EQ(s.height_all, 0);
    EXPECT_FALSE(s.anchor2ground);
    // The PP DN 425 riser's wall: 35 mm, in tenths of a millimetre.
    EXPECT_EQ(s.thickness, 350);
}

TEST_F(StarterLibrary, AShippedManholeStandsOnTheLowestInvertOfItsNodeBuiltUpToTheTerrain) {
    for (const char* file : {"studzienki/betonowa_dn1000.hlo", "studzienki/betonowa_dn1200.hlo",
                             "studzienki/pp_dn315.hlo", "studzienki/pp_dn425.hlo", "studzienki/pp_dn600.hlo"}) {
        model().profiles.clear();
        clear_sumps();
        const uint16_t p = add_pipe_profile("K1", 1, {0, 40, 80});
        wezel& s2 = model().profiles[p].nodes[1];
        s2.wez = "S2";
        s2.obiekt = "sump";
        s2.dno = value_pair(98.90, 98.30);  // a drop of 0,60 m
        s2.terp_used = value_pair(101.40);
        mat_studzienka sump = read_object_sump(shipped(file));
        sump.adds.node_name = "S2";
        add_sump(sump);
        ASSERT_EQ(odswiez_studzienke(p, 1, -1, true), 0) << file;
        const mat_studzienka& built = model().project.sumps[0];
        // The bottom at the lower invert, 98,30; the body up to the design
        // terrain: 101,40 - 98,30 = 3,10 m.
        EXPECT_EQ(built.bottom, 98300) << file;
        EXPECT_EQ(built.total_height, 3100) << file;
        EXPECT_TRUE(sumps_above_pipes().empty()) << file;
    }
}

TEST_F(StarterLibrary, TreatmentPlantElementsHaveTheSizesOfTheBuiltInTable) {
    const std::map<std::string, std::string> files = {{"epurbloc", "oczyszczalnie/epurbloc.hlo"},
                                                      {"epurbloc 3000", "oczyszczalnie/epurbloc_3000.hlo"},
                                                      {"sl-sg", "oczyszczalnie/sl_sg.hlo"},
                                                      {"sl-fe", "oczyszczalnie/sl_fe.hlo"}};
    ASSERT_EQ(treatment_element_names().size(), files.size());
    for (const std::string& name : treatment_element_names()) {
        ASSERT_EQ(files.count(name), 1u) << name;
        mat_osadnik expected;
        ASSERT_TRUE(osadnik_dane2(expected, name));
        mat_osadnik read = read_object_tank(shipped(files.at(name)));
        EXPECT_TRUE(jest_obiekt2(read.adds.type, "osadnikopodobne")) << name;
        EXPECT_EQ(read.main.name, expected.main.name) << name;
        // The kind, the library's texts and colour are the file's own.
        read.main = expected.main;
        read.adds = expected.adds;
        EXPECT_EQ(read, expected) << name;
    }
}

TEST_F(StarterLibrary, EveryShippedFileIsInTheFormatItsWriterGives) {
    const std::vector<std::string> names = list_folder(folders().program_folder + "objects", "*.hlo", true);
    ASSERT_EQ(names.size(), 15u);
    for (const std::string& name : names) {
        const std::string path = shipped(name);
        const std::string again = home.file("again.hlo");
        DeleteFile(again);
        const std::string type = read_object_common(path).adds.type;
        if (type == "pipe") write_object_series(again, read_object_series(path));
        else if (type == "sump") write_object_sump(again, read_object_sump(path));
        else write_object_tank(again, read_object_tank(path));
        EXPECT_EQ(read_file(again), read_file(path)) << name;
    }
}

}  // namespace

// The shipped library speaks the language in use: in English a shipped
// object's name, description and material read as the English language
// file gives them; in Polish they are the file's own texts, byte for byte
// (read here straight from the file); a text the user changed in a copy
// stays as typed, in either language, while the texts left as shipped
// follow the language.
TEST_F(StarterLibrary, TheShippedTextsSpeakTheLanguageInUse) {
    struct Case {
        const char* file;
        const char* name;
        const char* material;
        const char* description_start;
    };
    const Case english[] = {
        {"studzienki/betonowa_dn1000.hlo", "Concrete manhole DN 1000", "concrete C40/50",
         "Manhole of precast concrete rings DN 1000"},
        {"studzienki/pp_dn425.hlo", "Inspection chamber PP DN 425", "PP", "Plastic sewer inspection chamber DN 425"},
        {"rury/zeliwo_sferoidalne.hlo", "Ductile iron C40/C30", "ductile iron", "Ductile iron pressure pipes"},
        {"rury/pvc_u_sn8.hlo", "PVC-U SN 8 SDR 34", "PVC-U", "Solid-wall PVC-U SN 8 sewer pipes"},
        {"oczyszczalnie/epurbloc_3000.hlo", "Septic tank EPURBLOC 3000 l", "PE", "Two-chamber polyethylene septic"},
    };
    const std::string kept = language_file;
    for (const Case& c : english) {
        language_file = folders().program_folder + "lang/english.lng";
        const object_common read = read_object_common(shipped(c.file));
        EXPECT_EQ(read.main.name, c.name) << c.file;
        EXPECT_EQ(read.adds.material, c.material) << c.file;
        EXPECT_EQ(read.adds.description.rfind(c.description_start, 0), 0u) << c.file << ": " << read.adds.description;
        // In Polish: what the file holds.
        language_file = folders().program_folder + "lang/polski.lng";
        const IniFile file(shipped(c.file));
        const object_common polish = read_object_common(shipped(c.file));
        EXPECT_EQ(polish.main.name, file.ReadString("object", "name", "?")) << c.file;
        EXPECT_EQ(polish.adds.material, file.ReadString("object", "material", "?")) << c.file;
        EXPECT_EQ(polish.adds.description, file.ReadString("object", "description", "?")) << c.file;
    }
    // A copy in the user's library with its name changed: the name stays,
    // the untouched description and material follow the language.
    const std::string copy = path_join(folders().config_folder, "objects/betonowa_dn1000.hlo");
    ForceDirectories(ExtractFileDir(copy));
    std::string text = read_file(shipped("studzienki/betonowa_dn1000.hlo"));
    const std::string name = "name=Studnia betonowa DN 1000";
    ASSERT_NE(text.find(name), std::string::npos);
    text.replace(text.find(name), name.size(), "name=Studnia przy szkole");
    write_file(copy, text);
    for (const char* language : {"english", "polski"}) {
        language_file = folders().program_folder + "lang/" + language + ".lng";
        const object_common read = read_object_common(copy);
        EXPECT_EQ(read.main.name, "Studnia przy szkole") << language;
        EXPECT_EQ(read.adds.material, std::string(language) == "english" ? "concrete C40/50" : "beton C40/50")
            << language;
    }
    language_file = kept;
}

// The program reads its library before it knows its language, and may speak
// another later: a pipe's material as the value list of either language
// offers it ("ductile iron", "żeliwo sferoidalne"), or the series' English
// name, finds the shipped ductile-iron series (a series of nominal sizes: the
// bore is the DN, 150 mm), in either language.
TEST_F(StarterLibrary, AMaterialOfTheValueListInEitherLanguageFindsItsShippedSeries) {
    const IniFile english(folders().program_folder + "lang/english.lng");
    const std::string list = english.ReadString("MostUsedValues", "muv_Material", "");
    ASSERT_NE(list.find("ductile iron"), std::string::npos) << list;
    const std::string kept = language_file;
    for (const char* language : {"english", "polski"}) {
        language_file = folders().program_folder + "lang/" + language + ".lng";
        for (const std::string material : {"ductile iron", "żeliwo sferoidalne"_cp, "Ductile iron C40/C30"}) {
            SCOPED_TRACE(std::string(language) + ": " + material);
            wezel w;
            w.mat = material;
            w.fi = value_pair(150);
            const pipe_bore_found found = pipe_bore_of(w, 'w');
            EXPECT_EQ(found.source, bore_source::shipped_series);
            ASSERT_NE(found.series, nullptr);
            EXPECT_EQ(found.series->adds.index, "ZS");
            EXPECT_DOUBLE_EQ(found.bore, 150);
        }
    }
    language_file = kept;
}
