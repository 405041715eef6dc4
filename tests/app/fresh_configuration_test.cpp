// A fresh installation: a configuration folder that holds nothing before the
// program's first start, no settings written. What ships (the language
// file's band rows, value lists and scheme patterns, the starter title
// block copied with the templates) makes every sheet a usable one: the
// profile with its table, the scheme with its labels, the section and the
// sump sheet, each with its title block.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/project_writer.h"
#include "files/settings_groups.h"
#include "files/title_block.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/profiles.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/named_bytes.h"
#include "platform/paths.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/sample_project.h"

namespace {

using texts = std::set<std::string>;

class FreshConfiguration : public ProgramTest {
protected:
    FreshConfiguration() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        decimal_separator = '.';
    }

    // The texts of the sheet the button chooses, as the drawing file holds
    // them (without blanks around them).
    static texts sheet_texts(TToolButton* button) {
        button->SetEnabled(true);
        button->SetDown(true);
        Form1->draw_make("in");
        const std::vector<std::string> lines = read_lines(folders().config_folder + "rysunek.dxf");
        texts out;
        std::string type;
        for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
            const std::string code = Trim(lines[i]);
            if (code == "0") type = lines[i + 1];
            else if (code == "1" && type == "TEXT") out.insert(Trim(lines[i + 1]));
        }
        return out;
    }

    // The layer of each entity of the drawing file's ENTITIES section, by
    // its kind and, for a text, its text ("TEXT S1"), as the last drawing
    // wrote them.
    static std::map<std::string, std::string> entity_layers() {
        const std::vector<std::string> lines = read_lines(folders().config_folder + "rysunek.dxf");
        std::map<std::string, std::string> out;
        bool entities = false;
        std::string type, layer;
        for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
            const std::string code = Trim(lines[i]), value = Trim(lines[i + 1]);
            if (code == "2" && value == "ENTITIES") entities = true;
            if (!entities) continue;
            if (code == "0") {
                if (value == "ENDSEC") break;
                type = value;
            } else if (code == "8") {
                layer = value;
                if (type != "TEXT") out[type + " " + layer] = layer;
            } else if (code == "1" && type == "TEXT") {
                out["TEXT " + value] = layer;
            }
        }
        return out;
    }

    static std::vector<std::string> missing(const texts& found, const std::vector<std::string>& wanted) {
        std::vector<std::string> out;
        for (const std::string& w : wanted)
            if (!found.count(w)) out.push_back(cp1250_to_utf8(w));
        return out;
    }

    // The title block's lines with the sample project's data, and the
    // sheet's scales (columns "Skala X" and "Skala Y" of its sheet kind) and
    // number.
    static std::vector<std::string> title_block(const std::string& scale_x, const std::string& scale_y,
                                                const std::string& number) {
        return {"Inwestor: Gmina Żółkiewka"_cp,
                "Obiekt: Kanalizacja sanitarna",
                "Adres: Łąki"_cp,
                "Działka nr: 123/4"_cp,
                "Skala: pozioma 1:" + scale_x + ", pionowa 1:" + scale_y,
                "Nr rysunku: " + number,
                "Projektant: Jan Kowalski",
                "upr. nr LUB/0123/PWOS/05",
                "Branża: sanitarna"_cp,
                "Data: maj 2024"};
    }
};

TEST_F(FreshConfiguration, TheFirstStartCopiesTheStarterTitleBlockAndANewProjectTakesIt) {
    const std::string starter = path_join(path_join(folders().config_folder, "templates"), "metryka.hlm");
    ASSERT_TRUE(FileExists(starter));
    EXPECT_EQ(topcje->l_DefaultInfotableChoose->Hint(), starter);
    // No settings of the table, the lists or the title block written.
    const IniFile user(user_settings_file());
    for (const char* section : {"table_content_polski", "autofilling_polski"})
        EXPECT_FALSE(user.SectionExists(section));
    EXPECT_FALSE(user.ValueExists("inne", "default_infotable_polski"));
    // The "Metryka" page shows its boxes.
    ASSERT_NE(Form1->FindComponent("tabs1"), nullptr);
    EXPECT_EQ(last_busy("last"), 10);
    const auto* first = dynamic_cast<TMemo*>(Form1->FindComponent("tabs1"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Lines()[0], "Inwestor: @_inwestor");
}

TEST_F(FreshConfiguration, TheTableListsEveryBuiltInRowWithTheEngineersRowsShown) {
    const std::vector<dane_pod_profil>& rows = settings().profile_table_rows;
    std::vector<std::string> keys, shown;
    for (const dane_pod_profil& r : rows) {
        keys.push_back(r.key);
        if (r.shown) shown.push_back(r.key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"teren",      "linia",      "linia2",          "dno",          "zaglebienie",
                                        "mat_spad",   "fi_spad",    "dlugosc",         "odleglosc",    "wez",
                                        "kat",        "objetosc",   "obj_wykopu",      "hekto",        "teren_opis",
                                        "teren_proj", "dno_wykopu", "wierzch_obsypki", "przeplyw_odc", "przeplyw",
                                        "skala",      "dlug_spad"}));
    EXPECT_EQ(shown,
              (std::vector<std::string>{"teren", "dno", "zaglebienie", "mat_spad", "dlugosc", "odleglosc", "wez"}));
    // The settings page "Tabela" lists them all, below its header row.
    EXPECT_EQ(topcje->sag_TableContent->RowCount(), static_cast<int>(rows.size()) + 1);
    EXPECT_EQ(topcje->sag_TableContent->Cells(2, 1), "Rzędna terenu istn. [m n.p.m.]"_cp);
    // Profile names on the sheet; the starter lists.
    EXPECT_TRUE(topcje->cb_ProfilesNames->Checked());
    EXPECT_EQ(split_items(settings().data_lists[0]),
              (std::vector<std::string>{"PVC-U", "PE", "PP", "kamionka", "żeliwo sferoidalne"_cp, "beton", "stal",
                                        ""}));
    EXPECT_FALSE(first_item(settings().data_lists[1]).empty());
    EXPECT_EQ(Form1->cb_NodeDescription->Text(), "@_td_wezel");
    EXPECT_EQ(Form1->cb_NodeWithSumpDescription->Text(), "@_td_wezel\\P@_ts_nazwa\\P@_ts_rzedna_dna");
    EXPECT_EQ(Form1->cb_SectionDescription->Text(),
              "@_td_srednica mm L=@_td_dlugosc m i=@_td_spadek@_td_spadek_jednostka");
}

// Nodes typed into the table of a fresh installation get a trench that
// grows with the pipe: the shipped diameter 110 mm and allowance 0,50 m
// (wider than the 0.110 + 0.40 = 0.51 m of working room a pipe up to 225 mm
// needs; the nodes have no depth yet), rounded up to whole decimetres:
// Ceil((0.50 + 0.110) x 10) / 10 = Ceil(6.1) / 10 = 0.7. A width typed in a
// saved project stays when the project is opened again; a node without a
// width gets the calculated one by the same rule, 0.7 again.
TEST_F(FreshConfiguration, NodesTypedIntoTheTableGetTheShippedTrenchWidth) {
    EXPECT_TRUE(topcje->cb_TrenchWidth->Checked());
    EXPECT_EQ(topcje->rg_AutoTrenchWidth->ItemIndex(), 2);
    model().profiles.at(0).nodes.clear();
    model().current_profile = 0;
    for (int k = 0; k < 3; ++k) wstaw(true);
    node_list& nodes = model().profiles[0].nodes;
    ASSERT_EQ(nodes.size(), 3u);
    for (const wezel& w : nodes) {
        EXPECT_DOUBLE_EQ(w.szer.s1, 0.7);
        EXPECT_DOUBLE_EQ(w.szer.s2, 0.7);
    }

    // Typed, as the table puts a value: the user's, no longer automatic.
    put_column_value(nodes[1], column_kind::szer, value_pair(1.2, 1.2));
    EXPECT_FALSE(nodes[1].szer_filled);
    nodes[2].szer = value_pair(0, 0);
    const std::string path = folders().config_folder + "typed_widths.hlv";
    write_project_file(path);
    Form1->otworz(path, false);
    const node_list& opened = model().profiles.at(0).nodes;
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_DOUBLE_EQ(opened[0].szer.s2, 0.7);
    EXPECT_DOUBLE_EQ(opened[1].szer.s1, 1.2);
    EXPECT_DOUBLE_EQ(opened[1].szer.s2, 1.2);
    EXPECT_DOUBLE_EQ(opened[2].szer.s1, 0.7);
    EXPECT_DOUBLE_EQ(opened[2].szer.s2, 0.7);
    EXPECT_TRUE(opened[0].szer_filled && opened[2].szer_filled);
    EXPECT_FALSE(opened[1].szer_filled);
}

TEST_F(FreshConfiguration, TheProfileSheetHasItsTableNameAndTitleBlock) {
    make_sample_project_with_mark_and_sump();
    const texts found = sheet_texts(Form1->tb_PreviewProfile);
    EXPECT_EQ(missing(found, {"Rzędna terenu istn. [m n.p.m.]"_cp, "Rzędna dna rury [m n.p.m.]"_cp,
                              "Zagłębienie dna rury [m]"_cp, "Materiał, średnica/Spadek [%]"_cp, "Długość [m]"_cp,
                              "Odległość [m]"_cp, "Węzeł"_cp,
                              // values of the rows: terrain, invert, depth, material and
                              // diameter, slope, length, chainage, node names
                              "182.40", "180.00", "2.40", "PVC-U 200", "1.00", "40.00", "85.50", "S1", "S4",
                              // the profile's name
                              "Kanał główny"_cp}),
              std::vector<std::string>{});
    // The shipped profile sheet: 1:200 along, 1:100 up, number 3.
    EXPECT_EQ(missing(found, title_block("200", "100", "3")), std::vector<std::string>{});
    // Hidden rows stay out.
    EXPECT_EQ(found.count("Linia [m n.p.m.]"), 0u);
    EXPECT_EQ(found.count("Rzędna dna wykopu [m n.p.m.]"_cp), 0u);

    // Each element on the layer it ships on, the texts with the element
    // they describe, nothing on the base layer "0".
    const std::map<std::string, std::string> layers = entity_layers();
    auto layer_of = [&layers](const std::string& what) {
        const auto it = layers.find(what);
        return it == layers.end() ? std::string("(none)") : it->second;
    };
    EXPECT_EQ(layer_of("TEXT Węzeł"_cp), "TABELA");
    EXPECT_EQ(layer_of("TEXT 182.40"), "TABELA");
    EXPECT_EQ(layer_of("TEXT Inwestor: Gmina Żółkiewka"_cp), "METRYKA");
    for (const std::string layer : {"TEREN", "RURA", "STUDZIENKI", "TABELA", "METRYKA", "OPISY"})
        EXPECT_TRUE(layers.count("LINE " + layer) || layers.count("LWPOLYLINE " + layer) ||
                    layers.count("CIRCLE " + layer))
            << "no line on " << layer;
    std::vector<std::string> on_base;
    for (const auto& [what, layer] : layers)
        if (layer == "0") on_base.push_back(cp1250_to_utf8(what));
    EXPECT_EQ(on_base, std::vector<std::string>{});
}

TEST_F(FreshConfiguration, TheSchemeLabelsItsNodesAndSectionsAndHasItsTitleBlock) {
    make_sample_project_with_mark_and_sump();
    const texts found = sheet_texts(Form1->tb_PreviewScheme);
    // Node names, the sump's name and bottom beside its node, each section's
    // diameter, length and slope.
    EXPECT_EQ(missing(found, {"S1", "S2", "S3", "S4", "Ł1"_cp, "Studnia DN1000", "200 mm L=40.00 m i=1.00%",
                              "160 mm L=12.50 m i=2.00%"}),
              std::vector<std::string>{});
    // The shipped scheme: 1:100 both ways, number 1.
    EXPECT_EQ(missing(found, title_block("100", "100", "1")), std::vector<std::string>{});
    bool bottom = false;
    for (const std::string& t : found) bottom = bottom || (t.size() == 6 && t.compare(0, 3, "179") == 0);
    EXPECT_TRUE(bottom) << "the bottom of the sump at S2";
}

TEST_F(FreshConfiguration, TheSectionAndTheSumpSheetHaveTheirTitleBlock) {
    make_sample_project_with_mark_and_sump();
    Form1->cb_CrossSections->Items().Clear();
    Form1->cb_CrossSections->Items().Add("Przekrój 1-1"_cp);
    Form1->cb_CrossSections->SetItemIndex(0);
    // The shipped section sheets: 1:10 both ways, number 2; the project's
    // only section is 2.1, its sump after it 2.2.
    std::vector<std::string> section = title_block("10", "10", "2.1");
    section.push_back("Rysunek: PRZEKRÓJ POPRZECZNY"_cp);
    EXPECT_EQ(missing(sheet_texts(Form1->tb_PreviewCrossSection), section), std::vector<std::string>{});
    // The sump sheet says what it shows.
    Form1->tb_PreviewSump->Tag = 100;
    std::vector<std::string> sump = title_block("10", "10", "2.2");
    sump.push_back("Rysunek: PRZEKRÓJ STUDNI"_cp);
    EXPECT_EQ(missing(sheet_texts(Form1->tb_PreviewSump), sump), std::vector<std::string>{});
}

}  // namespace
