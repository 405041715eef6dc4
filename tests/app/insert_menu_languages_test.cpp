// The objects of the insert menu "Wstaw obiekt" are the same objects
// whichever language the program speaks: each item puts the key of its kind
// on the node, so that what the bill, the estimate, the sheets and the
// object editor make of it is the same in English as in Polish. A tank the
// library has no element of, put in with OK and nothing chosen, leaves
// the node its segment and is billed. Each case runs in both languages,
// from a fresh configuration (the shipped library and cost template).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "costing/bill.h"
#include "costing/statistics.h"
#include "drawing/containers.h"
#include "drawing/drawing_state.h"
#include "drawing/entities.h"
#include "drawing/profile_sheet.h"
#include "forms/objects.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/project.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/agreement_parts.h"
#include "support/fixture.h"
#include "support/output_agreement.h"
#include "support/sheet_table.h"

namespace {

class InsertMenu : public ProgramTest, public ::testing::WithParamInterface<const char*> {
protected:
    InsertMenu() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        folders().documents_folder = home.file("");
    }
    // The language of the case, chosen as the settings dialog chooses it (the
    // window's captions, the insert menu's among them, take its texts),
    // while the project is new.
    void SetUp() override {
        const std::string language = GetParam();
        topcje->cb_Language->SetItemIndex(topcje->cb_Language->Items().IndexOf(language));
        topcje->cb_LanguageChange(topcje->cb_Language);
        ASSERT_EQ(settings().language, language);
    }
    bool english() const { return std::string(GetParam()) == "english"; }

    // A water main of PE 110 pipes: nodes named as given, `apart` metres
    // apart (lengths typed), the terrain 101.50 and the inverts falling 0.10 m
    // a segment from 100.00, every value kept as typed; the current row
    // shows node `row`.
    static void water_main(const std::vector<std::string>& names, double apart, int row) {
        model().profiles.clear();
        odcinek p;
        p.nazwa = "W";
        p.idp = 1;
        p.rysuj = true;
        p.stala = 3;
        p.networktype = 'w';
        for (std::size_t i = 0; i < names.size(); ++i) {
            wezel w;
            w.id = static_cast<uint16_t>(i + 1);
            czysty_wezel(w);
            w.wez = names[i];
            w.odl = apart * static_cast<double>(i);
            w.dlug = i + 1 < names.size() ? apart : 0;
            w.ter = w.ter_used = w.terp = w.terp_used = value_pair(101.5);
            w.dno = value_pair(100.0 - 0.1 * static_cast<double>(i));
            w.fi = value_pair(110);
            w.mat = "PE";
            p.nodes.push_back(w);
        }
        model().profiles.push_back(p);
        model().current_profile = 0;
        Form1->tabs_odswiez(0);
        Form1->sg1->SetRow(row + 2);
    }
    static node_list& nodes() { return model().profiles[0].nodes; }
    static int node_named(const std::string& name) {
        for (std::size_t i = 0; i < nodes().size(); ++i)
            if (nodes()[i].wez == name) return static_cast<int>(i);
        return -1;
    }
    static TMenuItem* item(const std::string& name) { return static_cast<TMenuItem*>(Form1->FindComponent(name)); }
    // The object library, when the item opens it, confirmed as it shows
    // (for a kind it has, its first object chosen; for one it has not,
    // nothing), with the status line it showed.
    std::string library_status;
    void library_confirms() {
        ui().on_modal("TtObjects", [this](TForm&) {
            library_status = tObjects->sb_Status->Panels(0)->Text();
            user::click(tObjects->b_OK);
        });
    }
};

// The key each item of the menu puts on the node, as the kinds of the node
// objects name them; the building entrance carries no command, and the
// node keeps what it had. In English as in Polish.
TEST_P(InsertMenu, EveryItemPutsTheKeyOfItsKind) {
    struct item_key {
        const char* item;
        std::string key;
        bool opens_library;
    };
    const item_key expected[] = {
        {"mi_blank", "", false},
        {"mi_Sump", "sump", true},
        {"mi_Tank", "osadnik", true},
        {"mi_SepticTank", "osadnik", true},
        {"mi_SewageTreatmentPlant", "oczyszczalnia", true},
        {"mi_GreaseSeparator", "separatort", true},
        {"mi_OilSeparator", "separatoro", true},
        {"mi_lpgTank", "lpg_tank", true},
        {"mi_RainwaterTank", "deszcz", true},
        {"mi_GateValve", "zasuwa", false},
        {"mi_GroundHydrant", "hydrant nadz.", false},
        {"mi_UndergroundHydrant", "hydrant podz.", false},
        {"mi_PipeTee", "trójnik"_cp, false},
        {"mi_ClampSaddle", "nawiertka", false},
        {"mi_Pipe", "rurociąg"_cp, false},
        {"mi_Elbow", "kolano", false},
        {"mi_Valve", "zawor", false},
        {"mi_Transition", "przejscie", false},
        {"mi_StreetWaterPump", "zdroj", false},
        {"mi_Deaerator", "odpowietrznik", false},
        {"mi_DrainValve", "spust", false},
        {"mi_Building", "budynek", false},
        {"mi_TrenchSlope", "rów"_cp, false},
        {"mi_GasBox", "szafka", false},
        {"mi_GasBoxOnTheWall", "szafkb", false},
        {"mi_WaterMeterSet", "zestaw wodomierzowy", false},
        {"mi_BuildingEntrance", "wejscie do budynku", false},
        {"mi_Gutter", "rynna", false},
        {"mi_Reservoir", "zbiornikw", false},
        {"mi_Stack", "pion", false},
    };
    // Every item that puts an object is in the list.
    for (const object_menu_item& i : object_menu_items()) {
        if (!i.puts_object) continue;
        bool listed = false;
        for (const item_key& e : expected) listed = listed || e.item == std::string(i.name);
        EXPECT_TRUE(listed) << i.name;
    }
    for (const item_key& e : expected) {
        SCOPED_TRACE(e.item);
        water_main({"W1", "W2", "W3"}, 50, 1);
        if (e.opens_library) library_confirms();
        // The library's first manhole is the drainage's distribution box,
        // which asks before its drain replaces the main's 50 m of PE: No.
        if (std::string(e.item) == "mi_Sump") ui().answer(IDNO);
        // The hidden item is clicked by the program alone.
        if (item(e.item)->Visible()) user::choose_menu(item(e.item));
        else item(e.item)->Click();
        const int at = node_named("W2");
        ASSERT_GE(at, 0);
        const wezel& w = nodes()[static_cast<std::size_t>(at)];
        EXPECT_EQ(w.obiekt, e.key);
        if (e.key.empty()) continue;
        // The node table names it in the language spoken: a fitting or
        // another object by its item's caption.
        if (jest_obiekt2(e.key, "armatura") || jest_obiekt2(e.key, "inne"))
            EXPECT_EQ(Form1->sg1->Cells(model().position_of(column_kind::obiekt), at + 2),
                      LowerCase(item(e.item)->Caption()));
        // And its object editor (F3) is there for it.
        user::click_cell(Form1->sg1, model().position_of(column_kind::obiekt), at + 2);
        EXPECT_TRUE(Form1->a_ObjectEdit->Enabled());
    }
}

// A gate valve put at W2 of a water main W1-W2-W3 (2 x 50 m of PE 110) by
// the menu: the bill has it, one piece of 110 mm, and the estimate made
// from the shipped cost template (which prices no fitting) names it among
// what it left out; the profile sheet draws its bow tie under its street
// box at W2 and the scheme its bow tie; F3 opens its editor.
TEST_P(InsertMenu, AGateValveIsBilledDrawnAndEditedInEitherLanguage) {
    water_main({"W1", "W2", "W3"}, 50, 1);
    user::choose_menu(item("mi_GateValve"));
    ASSERT_EQ(nodes()[1].obiekt, "zasuwa");

    // The line as the bill words it in each language, "Zasuwa %g mm".
    const std::string valve = english() ? "Gate valve 110 mm" : "Zasuwa 110 mm";
    zestawienie_materialow(0);
    double pieces = 0, pipe = 0;
    for (const mat_stat& l : model().project.bill) {
        if (l.main.name == valve) pieces += l.main.quantity;
        if (l.adds.type == "r") pipe += l.main.quantity;
    }
    EXPECT_EQ(pieces, 1);
    EXPECT_DOUBLE_EQ(pipe, 100);  // 2 x 50 m

    ui().on_modal("TtWarnings", [](TForm& f) { f.SetModalResult(mrOk); });
    Form1->kosztorysuj();
    ASSERT_FALSE(cost_data().estimates.empty());
    double left_out = 0;
    for (const left_out_line& l : cost_data().estimates.back().left_out)
        if (l.name == valve) left_out += l.quantity;
    EXPECT_EQ(left_out, 1);

    // The profile sheet at 1:1000 across, 1:100 up: W2 50 m from W1. The
    // gate valve is eleven lines of the symbols' layer (the street box's
    // four, its spindle and key, the bow tie's five), all within a symbol's
    // width of W2, and nothing else of the main is drawn there.
    const auto sheet = DXF_Object::create_from_file(agreement::draw_sheet(Form1->tb_PreviewProfile, -1));
    const double x = agreement::sheet_x(0, 50);
    const double reach = 0.5 * drawing().units_per_metre;
    int near_w2 = 0, elsewhere = 0;
    for (const DXF_Entity* e : on_layer(*sheet, agreement::layer_of(element_obi_symb)))
        if (const auto* l = dynamic_cast<const Line_*>(e))
            (std::fabs(l->position().x - x) < reach && std::fabs(l->end_point().x - x) < reach ? near_w2 : elsewhere) +=
                1;
    EXPECT_EQ(near_w2, 11);
    EXPECT_EQ(elsewhere, 0);
    // The scheme: the bow tie alone (no box on a plan), five lines.
    const auto scheme = DXF_Object::create_from_file(agreement::draw_sheet(Form1->tb_PreviewScheme, -1));
    int scheme_lines = 0;
    for (const DXF_Entity* e : on_layer(*scheme, agreement::layer_of(element_obi_symb)))
        if (dynamic_cast<const Line_*>(e)) ++scheme_lines;
    EXPECT_EQ(scheme_lines, 5);

    user::click_cell(Form1->sg1, model().position_of(column_kind::obiekt), 3);
    EXPECT_TRUE(Form1->a_ObjectEdit->Enabled());
}

// A main of twelve nodes N1 to N12, 20 m apart (11 x 20 = 220 m of pipe);
// a tank of each kind the shipped library has no element of is put at N2,
// N4, N6, N8 and N10 from the menu, the library confirmed with nothing
// chosen where it says it has none. Each tank node keeps its name and takes
// the tank; the outlet added after it has no name and no object and keeps
// the node's 20 m; the tank's own segment has no length. The bill has the
// 220 m of pipe the statistics give, and each tank one piece under its
// kind's name, which the estimate names among what it left out.
TEST_P(InsertMenu, ATankTheLibraryHasNoElementOfKeepsTheNodesSegmentAndIsBilled) {
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i) names.push_back("N" + std::to_string(i));
    water_main(names, 20, 0);
    struct tank {
        const char* item;
        const char* node;
        std::string key, polish, english;
    };
    const tank tanks[] = {
        {"mi_SewageTreatmentPlant", "N2", "oczyszczalnia", "Oczyszczalnia", "Treatment plant"},
        {"mi_GreaseSeparator", "N4", "separatort", "Separator tłuszczu"_cp, "Grease separator"},
        {"mi_OilSeparator", "N6", "separatoro", "Separator węglowodorów"_cp, "Oil separator"},
        {"mi_lpgTank", "N8", "lpg_tank", "Zbiornik na gaz płynny"_cp, "LPG tank"},
        {"mi_RainwaterTank", "N10", "deszcz", "Zbiornik na deszczówkę"_cp, "Rainwater tank"},
    };
    for (const tank& t : tanks) {
        SCOPED_TRACE(t.item);
        Form1->sg1->SetRow(node_named(t.node) + 2);
        library_confirms();
        user::choose_menu(item(t.item));
        EXPECT_FALSE(library_status.empty());
    }
    ASSERT_EQ(nodes().size(), 12u + 5u);
    for (const tank& t : tanks) {
        SCOPED_TRACE(t.item);
        const int at = node_named(t.node);
        ASSERT_GE(at, 0);
        const wezel& w = nodes()[static_cast<std::size_t>(at)];
        const wezel& outlet = nodes()[static_cast<std::size_t>(at) + 1];
        EXPECT_EQ(w.obiekt, t.key);
        EXPECT_EQ(w.dlug, 0);
        EXPECT_EQ(outlet.wez, "");
        EXPECT_EQ(outlet.obiekt, "");
        EXPECT_EQ(outlet.dlug, 20);
    }
    EXPECT_EQ(nodes().back().wez, "N12");
    EXPECT_DOUBLE_EQ(nodes().back().odl, 220);

    zestawienie_materialow(0);
    pro_stat();
    double pipe = 0;
    for (const mat_stat& l : model().project.bill)
        if (l.adds.type == "r") pipe += l.main.quantity;
    EXPECT_NEAR(pipe, 220, 1e-9);
    EXPECT_NEAR(model().project.statistics.length, 220, 1e-9);
    for (const tank& t : tanks) {
        const std::string& name = english() ? t.english : t.polish;
        double pieces = 0;
        for (const mat_stat& l : model().project.bill)
            if (l.main.name == name) pieces += l.main.quantity;
        EXPECT_EQ(pieces, 1) << name;
    }

    ui().on_modal("TtWarnings", [](TForm& f) { f.SetModalResult(mrOk); });
    Form1->kosztorysuj();
    ASSERT_FALSE(cost_data().estimates.empty());
    for (const tank& t : tanks) {
        const std::string& name = english() ? t.english : t.polish;
        double left_out = 0;
        for (const left_out_line& l : cost_data().estimates.back().left_out)
            if (l.name == name) left_out += l.quantity;
        EXPECT_EQ(left_out, 1) << name;
    }
    // The profile sheet names each of the twelve nodes once, in order: a
    // tank and its nameless outlet at one place under the tank's name.
    sheet_table sheet(agreement::draw_sheet(Form1->tb_PreviewProfile, -1));
    sheet.node_heading(english() ? "Node" : "Węzeł"_cp);
    EXPECT_EQ(sheet.row(english() ? "Node" : "Węzeł"_cp), names);
}

INSTANTIATE_TEST_SUITE_P(Languages, InsertMenu, ::testing::Values("polski", "english"));

}  // namespace
