// Where the members depart from the frame: the terrain descriptions'
// refusal of a start outside the profile, the suggestion with an
// abbreviation, the hatching and Ctrl+V; the cross-sections' computed
// ordinates and trench bottoms and the geotechnical section; the plot
// boundaries' angle, italics and refusal; the additional ordinates' two
// sides, lines and the recalculation when the window closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/editor_fixture.h"
#include "forms/geo1.h"
#include "forms/granica_dzialki.h"
#include "forms/nazwa_terenu.h"
#include "forms/przekroje.h"
#include "forms/rzedne.h"
#include "model/annotations.h"
#include "model/settings_state.h"
#include "model/terrain.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/named_bytes.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/sump_edits.h"

namespace {

class Members : public EditorTest {
protected:
    Members() {
        profile("P1", 1, {0, 10, 20, 30});
        show(0);
    }
};

// --- terrain descriptions -----------------------------------------------------------------

constexpr int td_description = 1, td_abbreviation = 2, td_length = 3, td_node = 4, td_distance = 5, td_hatching = 6;

teren_opis description(uint16_t node_id, double chainage, const std::string& hatching) {
    teren_opis t;
    t.node_id = node_id;
    t.chainage = chainage;
    t.description = "opis";
    t.hatching = hatching;
    return t;
}

TEST_F(Members, ATerrainDescriptionStartingOutsideTheProfileIsRefusedWithTheMessage) {
    current().terrain_descriptions = {description(1, 0, "brak")};
    open(Form1->a_TerrainDescription, "TtTerrainDesc", [&] {
        enter_text(*tTerrainDesc, td_distance, 2, "-1");
        EXPECT_EQ(cell(*tTerrainDesc, td_distance, 2), "0.00");
        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_EQ(ui().boxes[0].text, "Opis nie może dotyczyć obszaru poza profilem."_cp);
        EXPECT_EQ(ui().boxes[0].buttons(), static_cast<unsigned>(MB_OK));
        EXPECT_EQ(current().terrain_descriptions[0].distance, 0);
        // At the first node it starts on the profile; a long range is fine.
        enter_text(*tTerrainDesc, td_distance, 2, "5");
        enter_text(*tTerrainDesc, td_length, 2, "500");
        // At the last node it starts past the pipe.
        enter_text(*tTerrainDesc, td_distance, 2, "30");
        EXPECT_EQ(ui().boxes.size(), 2u);
    });
    EXPECT_EQ(current().terrain_descriptions[0].distance, 5);
    EXPECT_EQ(current().terrain_descriptions[0].length, 500);
}

TEST_F(Members, ADescriptionOnABendTooTightForItsSegmentIsAccepted) {
    current().nodes[0].rad = 2;  // a circle far too small for the 10 m run
    current().terrain_descriptions = {description(1, 0, "brak")};
    open(Form1->a_TerrainDescription, "TtTerrainDesc", [&] { enter_text(*tTerrainDesc, td_distance, 2, "4"); });
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_EQ(current().terrain_descriptions[0].distance, 4);
}

TEST_F(Members, ASuggestionWithAnAbbreviationFillsBothCellsAndTheHatchingShowsItsItem) {
    settings().data_lists[9] = "asfalt|A\xA4trawnik\xA4";
    teren_opis free = description(0, 0, "grunt");
    current().terrain_descriptions = {description(1, 0, "brak"), description(2, 10, "grunt"), free};
    open(Form1->a_TerrainDescription, "TtTerrainDesc", [&] {
        EXPECT_EQ(column(*tTerrainDesc, td_hatching), (std::vector<std::string>{"nie kreskuj", "grunt rodzimy", ""}));
        user::click_cell(tTerrainDesc->sag, td_description, 2);
        user::type(tTerrainDesc->sag, "a");
        ASSERT_TRUE(tTerrainDesc->lb_listy->Visible());
        key(VK_RETURN);
        EXPECT_EQ(cell(*tTerrainDesc, td_description, 2), "asfalt");
        EXPECT_EQ(cell(*tTerrainDesc, td_abbreviation, 2), "A");
        // The hatching from its list.
        user::click_cell(tTerrainDesc->sag, td_hatching, 2);
        ASSERT_TRUE(tTerrainDesc->lb_listy->Visible());
        tTerrainDesc->lb_listy->SetItemIndex(1);
        user::double_click(tTerrainDesc->lb_listy);
        EXPECT_EQ(cell(*tTerrainDesc, td_hatching, 2), "grunt rodzimy");
        // The profile's default hatching below the table.
        EXPECT_EQ(tTerrainDesc->cb_TerrainHatchingAs->ItemIndex(), 0);
        user::choose(tTerrainDesc->cb_TerrainHatchingAs, 1);
    });
    EXPECT_EQ(current().terrain_descriptions[0].description, "asfalt");
    EXPECT_EQ(current().terrain_descriptions[0].abbreviation, "A");
    EXPECT_EQ(current().terrain_descriptions[0].hatching, "grunt");
    EXPECT_EQ(current().domysl_typ_kresk, 1);
}

TEST_F(Members, CtrlVStoresWhatItShowsAndRefusesATextThatIsNoNumber) {
    current().terrain_descriptions = {description(1, 0, "brak")};
    open(Form1->a_TerrainDescription, "TtTerrainDesc", [&] {
        ui().clipboard = "12";
        user::click_cell(tTerrainDesc->sag, td_length, 2);
        key('V', ssCtrl);
        EXPECT_EQ(cell(*tTerrainDesc, td_length, 2), "12.00");
        ui().clipboard = "abc";
        key('V', ssCtrl);
        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_EQ(ui().boxes[0].text, "Niepoprawny format danych: \r\" abc \"");
        EXPECT_EQ(cell(*tTerrainDesc, td_length, 2), "12.00");
        // A text column takes any text.
        user::click_cell(tTerrainDesc->sag, td_abbreviation, 2);
        key('V', ssCtrl);
        EXPECT_EQ(cell(*tTerrainDesc, td_abbreviation, 2), "abc");
    });
    EXPECT_EQ(current().terrain_descriptions[0].length, 12);
    EXPECT_EQ(current().terrain_descriptions[0].abbreviation, "abc");
    // Its node came from the list, never from typing.
    EXPECT_EQ(current().terrain_descriptions[0].node_id, 1);
    (void)td_node;
}

// --- cross-sections and the geotechnical section ----------------------------------------------

constexpr int cs_name = 0, cs_node = 1, cs_distance = 2, cs_terrain = 3, cs_bottom = 4, cs_trench = 5, cs_geo = 6;

przekroj section(uint16_t node_id, double chainage, double distance, const std::string& name = "A-A") {
    przekroj s;
    czysty_wpis(s);
    s.node_id = node_id;
    s.chainage = chainage;
    s.distance = distance;
    s.name = name;
    return s;
}

TEST_F(Members, CrossSectionsShowTheTerrainThePipeAndTheTrenchBottomAtTheMark) {
    settings().bedding_height = 0.1;
    settings().sand_layer_height = 0.4;
    settings().gravel_layer_height = 0.3;
    odcinek& p = current();
    p.nodes[1].obiekt = "SL-RR 2";
    p.nodes[1].fi = value_pair(110);
    p.nodes[2].obiekt = "sl-rbou";
    current().sections = {section(1, 0, 5), section(2, 10, 5), section(0, 0, 5), section(4, 30, 0)};
    std::vector<std::string> trench, bottom, terrain, geo;
    open(Form1->a_CrossSections, "Ttprzekroje", [&] {
        trench = column(*tprzekroje, cs_trench);
        bottom = column(*tprzekroje, cs_bottom);
        terrain = column(*tprzekroje, cs_terrain);
        geo = column(*tprzekroje, cs_geo);
        EXPECT_EQ(tprzekroje->sag->col_colour(cs_terrain), settings().auto_cell_color);
    });
    // The bedding below the pipe; the drainage bed's sand and gravel; the
    // free mark shows nothing; at the last node the pipe has ended.
    EXPECT_EQ(trench, (std::vector<std::string>{"99.90", "99.41", "", ""}));
    EXPECT_EQ(bottom, (std::vector<std::string>{"100.00", "100.00", "", ""}));
    EXPECT_EQ(terrain, (std::vector<std::string>{"101.50", "101.50", "", "101.50"}));
    EXPECT_EQ(geo, (std::vector<std::string>{"+", "+", "", "+"}));

    // To a collecting chamber one metre below; to any other node the
    // bedding under the pipe, where the quantities dig the pipe's trench.
    p.nodes[2].obiekt = "sl-rcolv";
    open(Form1->a_CrossSections, "Ttprzekroje", [&] { trench = column(*tprzekroje, cs_trench); });
    EXPECT_EQ(trench[1], "99.00");
    p.nodes[2].obiekt = "zasuwa";
    open(Form1->a_CrossSections, "Ttprzekroje", [&] { trench = column(*tprzekroje, cs_trench); });
    EXPECT_EQ(trench[1], "99.90");
}

// The trench bottom is where the quantities dig it. The pipe lies at
// 100.00 along the profile, the bedding 0.10 m, sand 0.40 and gravel 0.30.
TEST_F(Members, TheTrenchBottomAtAMarkIsWhereTheQuantitiesDigIt) {
    settings().bedding_height = 0.1;
    settings().sand_layer_height = 0.4;
    settings().gravel_layer_height = 0.3;
    odcinek& p = current();
    for (wezel& w : p.nodes) w.fi = value_pair(200);
    // A pipe in a pipe, 200 in 400, from W1: the outer pipe's bottom
    // (400 - 200) / 2000 = 0.10 under the invert, the trench's 0.10 under
    // that: 100.00 - 0.10 - 0.10 = 99.80.
    p.nodes[0].fi = value_pair(200, 400);
    // A casing of 300 about the DN 200 from W2 + 2 to W2 + 6: 100.00 -
    // (300 - 200) / 2000 - 0.10 = 99.85 at W2 + 4, 99.90 at W2 + 8.
    oslonowa casing;
    casing.node_id = 2;
    casing.chainage = 10;
    casing.distance = 2;
    casing.length = 4;
    casing.diameter = 300;
    p.casings = {casing};
    // A drainage field from a starting sump at W3 to a closing one at W4:
    // the drain's top 100.00 + 0.20 less the sand and the gravel, 0.70:
    // 99.50.
    p.nodes[2].obiekt = "sump";
    p.nodes[2].wez = "R1";
    p.nodes[3].obiekt = "sump";
    p.nodes[3].wez = "Z1";
    mat_studzienka starting;
    starting.adds.node_name = "R1";
    starting.kind = 'r';
    add_sump(starting);
    mat_studzienka closing;
    closing.adds.node_name = "Z1";
    closing.kind = 'z';
    add_sump(closing);
    current().sections = {section(1, 0, 5), section(2, 10, 4), section(2, 10, 8), section(3, 20, 5)};
    std::vector<std::string> trench;
    open(Form1->a_CrossSections, "Ttprzekroje", [&] { trench = column(*tprzekroje, cs_trench); });
    EXPECT_EQ(trench, (std::vector<std::string>{"99.80", "99.85", "99.90", "99.50"}));
}

TEST_F(Members, AMarkWithoutNameAndDistanceGoesEvenWithLayersAndEnterOnTheTerrainAppends) {
    przekroj bare = section(1, 0, 0, "");
    bare.layer_names = std::string("piasek") + list_separator;
    current().sections = {bare, section(2, 10, 1)};
    open(Form1->a_CrossSections, "Ttprzekroje", [&] {
        EXPECT_EQ(column(*tprzekroje, cs_name), std::vector<std::string>{"A-A"});
        EXPECT_EQ(column(*tprzekroje, cs_geo), std::vector<std::string>{"+"});
        user::click_cell(tprzekroje->sag, cs_terrain, 2);
        key(VK_RETURN);
        EXPECT_EQ(tprzekroje->sag->RowCount(), 4);
        EXPECT_EQ(tprzekroje->sag->Col(), cs_name);
        EXPECT_TRUE(tprzekroje->sag->EditorMode());
        user::type(tprzekroje->sag, "B-B");
        key(VK_RETURN);
        leave_editor(*tprzekroje);
        // "/" passes in the node cell beyond four characters.
        user::click_cell(tprzekroje->sag, cs_node, 2);
        user::type(tprzekroje->sag, "abcde/f");
        EXPECT_EQ(tprzekroje->sag->EditorText(), "abcde/");
        leave_editor(*tprzekroje);
    });
    ASSERT_EQ(current().sections.size(), 2u);
    EXPECT_EQ(current().sections[1].name, "B-B");
    (void)cs_distance;
}

class Geo : public Members {
protected:
    Geo() { current().sections = {section(2, 10, 1)}; }
    // The geotechnical section opened from "Geo" by Enter; `play` runs in it.
    void in_geo(const std::function<void()>& play) {
        open(Form1->a_CrossSections, "Ttprzekroje", [&] {
            ui().on_modal("TtGeo", [&](TForm&) { play(); });
            user::click_cell(tprzekroje->sag, cs_name, 2);
            tprzekroje->sag->FocusCell(cs_geo, 2, true);
            key(VK_RETURN);
        });
    }
    static std::vector<std::string> row(int r) {
        return {tGeo->sag_SoilProfile->Cells(0, r), tGeo->sag_SoilProfile->Cells(1, r),
                tGeo->sag_SoilProfile->Cells(2, r)};
    }
    static int soil(const std::string& item) { return tGeo->lb_SoilType->Items().IndexOf(item); }
    // A double click on a soil with the keys held.
    void pick(const std::string& item, std::vector<Word> held) {
        user::choose(tGeo->lb_SoilType, soil(item));
        ui().held_keys = std::move(held);
        user::double_click(tGeo->lb_SoilType);
        ui().held_keys.clear();
    }
};

TEST_F(Geo, ShiftAddsALayerCtrlJoinsTheCurrentOneAndOkStoresThem) {
    in_geo([&] {
        EXPECT_EQ(tGeo->lb_SoilType->Items().Count(), 36);
        EXPECT_EQ(tGeo->e_WaterAOD->Text(), "");
        pick("piasek|P", {VK_SHIFT});
        EXPECT_EQ(row(2), (std::vector<std::string>{"piasek", "0", "P"}));
        EXPECT_EQ(tGeo->sag_SoilProfile->Row(), 2);
        pick("glina|G", {VK_CONTROL});
        EXPECT_EQ(row(2), (std::vector<std::string>{"piasek, glina", "0", "P, G"}));
        // The first row named by the menu's "Zastąp".
        user::click_cell(tGeo->sag_SoilProfile, 0, 1);
        user::choose(tGeo->lb_SoilType, soil("torf|T"));
        tGeo->a_LayerExchange->Execute();
        user::click_cell(tGeo->sag_SoilProfile, 1, 1);
        user::type(tGeo->sag_SoilProfile, "1,5x");
        key(VK_RETURN);
        user::set_text(tGeo->e_WaterAOD, "2.5");
        user::click(tGeo->b_OK);
    });
    const przekroj& s = current().sections[0];
    EXPECT_EQ(s.layer_name_list, (std::vector<std::string>{"torf", "piasek, glina"}));
    EXPECT_EQ(s.layer_thickness_list, (std::vector<std::string>{"1.5", "0"}));
    EXPECT_EQ(s.layer_names, std::string("torf") + list_separator + "piasek, glina" + list_separator);
    EXPECT_EQ(s.layer_abbreviations, std::string("T") + list_separator + "P, G" + list_separator);
    EXPECT_EQ(s.ground_water, 2.5);
    // The row shows "..." now; the dialog shows what the mark holds.
    std::vector<std::string> first;
    std::string water;
    in_geo([&] {
        first = row(1);
        water = tGeo->e_WaterAOD->Text();
        EXPECT_EQ(tprzekroje->sag->Cells(cs_geo, 2), "...");
    });
    EXPECT_EQ(first, (std::vector<std::string>{"torf", "1.5", "T"}));
    EXPECT_EQ(water, "2.5");
}

// Soils picked one after another by a plain double click or Enter are the
// layers from the top down: the blank row takes the first, each later one
// adds a row, and no layer picked before is lost.
TEST_F(Geo, PlainPicksAddALayerEachAndKeepTheLayersBefore) {
    in_geo([&] {
        pick("piasek|P", {});
        EXPECT_EQ(tGeo->sag_SoilProfile->RowCount(), 2) << "the blank row takes the first soil";
        pick("glina|G", {});
        user::choose(tGeo->lb_SoilType, soil("torf|T"));
        tGeo->lb_SoilType->SetFocus();
        key(VK_RETURN);
        EXPECT_EQ(row(1), (std::vector<std::string>{"piasek", "0", "P"}));
        EXPECT_EQ(row(2), (std::vector<std::string>{"glina", "0", "G"}));
        EXPECT_EQ(row(3), (std::vector<std::string>{"torf", "0", "T"}));
        EXPECT_EQ(tGeo->sag_SoilProfile->Row(), 3);
        // A blank row the user inserted takes the next pick in place.
        user::click_cell(tGeo->sag_SoilProfile, 0, 2);
        key(VK_DELETE);
        ASSERT_EQ(tGeo->sag_SoilProfile->RowCount(), 3);
        key(VK_INSERT);
        pick("ił|I"_cp, {});
        EXPECT_EQ(tGeo->sag_SoilProfile->RowCount(), 4);
        EXPECT_EQ(row(2), (std::vector<std::string>{"ił"_cp, "0", "I"}));
        // "Zastąp" still puts a soil in place of the current row's.
        user::choose(tGeo->lb_SoilType, soil("żwir|Ż"_cp));
        tGeo->a_LayerExchange->Execute();
        EXPECT_EQ(row(2), (std::vector<std::string>{"żwir"_cp, "0", "Ż"_cp}));
        user::click(tGeo->b_OK);
    });
    EXPECT_EQ(current().sections[0].layer_name_list, (std::vector<std::string>{"piasek", "żwir"_cp, "torf"}));
}

TEST_F(Geo, OneRowWithoutThicknessClearsTheLayersAndAnEmptyWaterIsNone) {
    przekroj& s = current().sections[0];
    s.layer_name_list = {"torf"};
    s.layer_thickness_list = {"1"};
    s.layer_abbreviation_list = {"T"};
    s.layer_names = std::string("torf") + list_separator;
    s.ground_water = 3;
    in_geo([&] {
        user::click_cell(tGeo->sag_SoilProfile, 1, 1);
        user::type(tGeo->sag_SoilProfile, "\b");
        key(VK_RETURN);
        user::set_text(tGeo->e_WaterAOD, "");
        user::click(tGeo->b_OK);
    });
    EXPECT_TRUE(current().sections[0].layer_name_list.empty());
    EXPECT_EQ(current().sections[0].layer_names, "");
    EXPECT_EQ(current().sections[0].ground_water, -111.0);
}

TEST_F(Geo, AGroundWaterThatIsNoNumberKeepsTheDialogOpenWithNothingStored) {
    bool open_after = false;
    in_geo([&] {
        pick("piasek|P", {VK_SHIFT});
        user::set_text(tGeo->e_WaterAOD, ",");
        user::click(tGeo->b_OK);
        open_after = tGeo->ModalResult() == mrNone;
        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_EQ(ui().boxes[0].text, "Niepoprawny format danych: \r\" , \"");
        user::click(tGeo->b_Cancel);
    });
    EXPECT_TRUE(open_after);
    EXPECT_TRUE(current().sections[0].layer_name_list.empty());
    EXPECT_EQ(current().sections[0].ground_water, -111.0);
}

TEST_F(Geo, TheSoilListOfTheLanguageReplacesTheBuiltInOneAndOpensForEditing) {
    // No file: the built-in list; its command does nothing.
    in_geo([&] {
        EXPECT_EQ(tGeo->lb_SoilType->Items().Count(), 36);
        user::click(tGeo->b_EditList);
        EXPECT_TRUE(ui().edited.empty());
    });
    const std::string path = folders().config_folder + "lang/geo_polski.txt";
    ForceDirectories(folders().config_folder + "lang");
    write_file(path, "grys|Gr\r\nkamień|K\r\n"_cp);
    std::vector<std::string> items;
    in_geo([&] {
        for (int i = 0; i < tGeo->lb_SoilType->Items().Count(); ++i) items.push_back(tGeo->lb_SoilType->Items()[i]);
        user::click(tGeo->b_EditList);
    });
    EXPECT_EQ(items, (std::vector<std::string>{"grys|Gr", "kamień|K"_cp}));
    EXPECT_EQ(ui().edited, std::vector<std::string>{path});
}

TEST_F(Geo, ARowDraggedToAnotherPlaceTakesItsLayerThere) {
    in_geo([&] {
        pick("piasek|P", {VK_SHIFT});
        pick("glina|G", {VK_SHIFT});
        user::move_row(tGeo->sag_SoilProfile, 3, 2);
        EXPECT_EQ(row(2)[0], "glina");
        EXPECT_EQ(row(3)[0], "piasek");
        // The header row stays.
        user::move_row(tGeo->sag_SoilProfile, 2, 0);
        EXPECT_EQ(tGeo->sag_SoilProfile->Cells(0, 0), "Rodzaj gruntu");
        user::click(tGeo->b_OK);
    });
    EXPECT_EQ(current().sections[0].layer_name_list, (std::vector<std::string>{"glina", "piasek"}));
}

// --- plot boundaries -----------------------------------------------------------------------

constexpr int pb_left = 1, pb_right = 2, pb_node = 3, pb_distance = 4, pb_angle = 5;

TEST_F(Members, BoundaryMarksShowTheirAngleOnceAttachedAndAutomaticOnesInItalics) {
    granica_opis automatic;
    automatic.node_id = 2;
    automatic.chainage = 10;
    automatic.distance = 1;
    automatic.left_text = "A";
    automatic.right_text = "B";
    automatic.automatic = true;
    current().boundaries = {automatic};
    open(Form1->a_BoundaryDescription, "TtBoundaryDesc", [&] {
        EXPECT_EQ(cell(*tBoundaryDesc, pb_angle, 2), "90.00");
        EXPECT_TRUE(tBoundaryDesc->sag->row_font(2).Style & fsItalic);
        // "Z automatu" ticked; choosing it makes the row plain.
        user::click_cell(tBoundaryDesc->sag, pb_left, 2);
        ui().dismiss_popup();
        tBoundaryDesc->pm_opisy->Popup(0, 0);
        EXPECT_TRUE(tBoundaryDesc->mi_Automatic->Checked());
        user::choose_menu(tBoundaryDesc->mi_Automatic);
        EXPECT_FALSE(tBoundaryDesc->sag->effective_font(pb_left, 2).Style & fsItalic);
        // A new mark: no angle until it is attached.
        key(VK_DOWN);
        EXPECT_EQ(cell(*tBoundaryDesc, pb_angle, 3), "");
        enter_text(*tBoundaryDesc, pb_left, 3, "C");
        user::click_cell(tBoundaryDesc->sag, pb_node, 3);
        ASSERT_TRUE(tBoundaryDesc->lb_listy->Visible());
        user::double_click(tBoundaryDesc->lb_listy);
        EXPECT_EQ(cell(*tBoundaryDesc, pb_angle, 3), "90.00");
        // Any character is typed into the angle; no number is refused
        // with the message and the angle kept.
        enter_text(*tBoundaryDesc, pb_angle, 3, "abc");
        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_EQ(ui().boxes[0].text, "Niepoprawny format danych: \r\" abc \"");
        EXPECT_EQ(cell(*tBoundaryDesc, pb_angle, 3), "90.00");
        ui().boxes.clear();
        enter_text(*tBoundaryDesc, pb_angle, 3, "45");
        // Left of the first node is refused with "0".
        enter_text(*tBoundaryDesc, pb_distance, 3, "-5");
        EXPECT_EQ(cell(*tBoundaryDesc, pb_distance, 3), "0");
        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_EQ(ui().boxes[0].text, "Opis nie może dotyczyć obszaru poza profilem."_cp);
        // The question names the mark by its two texts.
        ui().answer(IDNO);
        user::click_cell(tBoundaryDesc->sag, pb_right, 2);
        key(VK_DELETE);
        EXPECT_EQ(ui().boxes.back().text, "Czy usunąć opis granicy działki: \r\"A/B\"?"_cp);
    });
    ASSERT_EQ(current().boundaries.size(), 2u);
    EXPECT_FALSE(current().boundaries[0].automatic);
    EXPECT_EQ(current().boundaries[1].node_id, 1);
    EXPECT_EQ(current().boundaries[1].angle, 45);
    EXPECT_EQ(current().boundaries[1].distance, 0);
}

// --- additional ordinates ---------------------------------------------------------------------

constexpr int ro_ordinate = 1, ro_description = 2, ro_line = 3, ro_node = 4, ro_distance = 5;

TEST_F(Members, OrdinatesTakeTwoSidesALineFromTheListAndReachTheLineWhenTheWindowCloses) {
    rzedne_npm r;
    czysty_wpis(r);
    r.node_id = 2;
    r.chainage = 10;
    r.ordinate = value_pair(1);
    current().ordinates = {r};
    open(Form1->a_Ordinates, "TtOrdinates", [&] {
        EXPECT_EQ(cell(*tOrdinates, ro_line, 2), "");
        enter_text(*tOrdinates, ro_ordinate, 2, "101.5/101.2");
        EXPECT_EQ(cell(*tOrdinates, ro_ordinate, 2), "101.50/101.20");
        EXPECT_EQ(current().ordinates[0].ordinate, value_pair(101.5, 101.2));
        // A second "/" and a separator twice on one side are dropped.
        enter_text(*tOrdinates, ro_ordinate, 2, "105.1.5/4/3");
        EXPECT_EQ(current().ordinates[0].ordinate, value_pair(105.15, 43));
        enter_text(*tOrdinates, ro_ordinate, 2, "105");
        EXPECT_EQ(cell(*tOrdinates, ro_ordinate, 2), "105.00");
        EXPECT_EQ(current().ordinates[0].ordinate, value_pair(105));
        // The line list: the node table's line columns; the second item is
        // the design terrain, code 8.
        user::click_cell(tOrdinates->sag, ro_line, 2);
        ASSERT_TRUE(tOrdinates->lb_listy->Visible());
        tOrdinates->lb_listy->SetItemIndex(1);
        user::double_click(tOrdinates->lb_listy);
        EXPECT_EQ(current().ordinates[0].line_code, 8);
        EXPECT_EQ(cell(*tOrdinates, ro_line, 2), model().column_titles[index_of(column_kind::terp)]);
        user::click_cell(tOrdinates->sag, ro_line, 2);
        tOrdinates->lb_listy->SetItemIndex(0);
        user::double_click(tOrdinates->lb_listy);
        EXPECT_EQ(current().ordinates[0].line_code, 0);
        // Enter in the last cell of the last row appends without opening the
        // new row's editor.
        enter_text(*tOrdinates, ro_distance, 2, "5");
        EXPECT_EQ(tOrdinates->sag->RowCount(), 4);
        EXPECT_EQ(tOrdinates->sag->Col(), ro_ordinate);
        EXPECT_FALSE(tOrdinates->sag->EditorMode());
    });
    // Closing recalculated the profile: the existing terrain passes the
    // ordinate 15 m along.
    EXPECT_NEAR(rzedna_terenu(0, 15), 105.0, 1e-9);
    (void)ro_description;
    (void)ro_node;
}

}  // namespace
