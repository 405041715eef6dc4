// The parameters dialog (the labour rate, the price factors, the VAT cell,
// the rates table, re-pricing of labour, Anuluj, Zapisz into the settings
// file in use), the options dialog with "ignored.txt", and the alias
// chooser.
#include <gtest/gtest.h>

#include "costing/cost_fixture.h"
#include "forms/kosztorys.h"
#include "forms/kosztorys_alias.h"
#include "forms/kosztorys_options.h"
#include "forms/kosztprop.h"
#include "forms/warnings.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "platform/paths.h"

namespace {

class CostDialogs : public CostTest {
protected:
    CostDialogs() {
        // Seeded, shown on tab 0, with the tree built and the totals calculated, as in the
        // catalogue tests.
        seed();
        tKosztorys->tabs_odswiez(0);
        tKosztorys->utworz_drzewo();
        tKosztorys->przelicz();
    }
    // Shows the parameters dialog; `play` types, then the button is pressed.
    void parameters(const std::function<void(TtKosztorysProp&)>& play, TButton* TtKosztorysProp::*button) {
        // The handler keeps a copy of `play` and of the button pointer.
        ui().on_modal("TtKosztorysProp", [=](TForm& f) {
            auto& d = static_cast<TtKosztorysProp&>(f);
            play(d);
            // `button` is a pointer to a member, so one helper can press OK, Cancel or Zapisz.
            user::click(d.*button);
            // When a value is refused the dialog stays open. Cancelling it lets ShowModal return.
            if (d.ModalResult() == mrNone) d.SetModalResult(mrCancel);  // refused: the user gives up
        });
        tKosztorysProp->ShowModal();
    }
};

}  // namespace

// The labour rate as a person types or pastes it: whole hundredths, the
// thousands sign of either kind read as such (1 250,00 zł). A rate that is
// negative, has a third decimal that is no 0, reads two ways (25,555:
// twenty-five thousand or twenty-five and a half?) or is too large is
// refused with a message, the box keeps it selected, and nothing is stored.
TEST_F(CostDialogs, TheLabourRateIsStoredInWholeHundredths) {
    // The comma is the system decimal sign, so "25,5" is a decimal and "1.250,00" uses the dot for
    // thousands.
    decimal_separator = ',';
    // 25,5 and 25.50 both give 2550. An emptied box stores 0.
    const std::vector<std::pair<std::string, uint32_t>> cases = {{"25", 2500},         {"25,5", 2550},
                                                                 {"25.50", 2550},      {"1.250,00", 125000},
                                                                 {"1,250.00", 125000}, {"", 0}};
    for (const auto& [typed, hundredths] : cases) {
        ui().boxes.clear();
        parameters([&](TtKosztorysProp& d) { user::set_text(d.e_JobRate, typed); }, &TtKosztorysProp::b_OK);
        EXPECT_EQ(cost_data().JobRate, hundredths) << typed;
        // A rate that is taken shows no message.
        EXPECT_TRUE(ui().boxes.empty()) << typed;
    }
    // A known rate, so each refused case can show it is kept.
    cost_data().JobRate = 2800;
    // 42949672,95 is the largest 32-bit unsigned count of hundredths.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"-5", "Kwota nie może być ujemna: -5"_cp},
        {"25,5551", "Kwota 25,5551 ma więcej niż dwie cyfry po przecinku."_cp},
        {"25,555",
         "Kwota 25,555 jest niejednoznaczna: tysiące wpisz bez znaku między nimi, a grosze dwiema cyframi po przecinku."_cp},
        {"50 000 000", "Kwota 50 000 000 jest za duża (najwyżej 42949672,95)."_cp},
    };
    for (const auto& [typed, message] : refused) {
        ui().boxes.clear();
        std::string selected;
        parameters(
            [&](TtKosztorysProp& d) {
                user::set_text(d.e_JobRate, typed);
                // A VAT of 5 is entered with the refused rate. VAT must stay 23, so nothing from
                // the dialog is stored.
                d.sag_Params->SetCell(1, 0, "5");
                user::click(d.b_OK);
                // Read after the refusal: the box selects the refused text.
                selected = d.e_JobRate->SelText();
            },
            &TtKosztorysProp::b_Cancel);
        EXPECT_EQ(cost_data().JobRate, 2800u) << typed;
        EXPECT_EQ(cost_data().params.vat, 23) << typed;
        EXPECT_EQ(selected, typed);
        ASSERT_EQ(ui().boxes.size(), 1u) << typed;
        EXPECT_EQ(ui().boxes[0].text, message);
    }
}

TEST_F(CostDialogs, PriceFactorsAndTheVatCellRefuseWhatCannotBeARate) {
    struct Case {
        std::string cor_m, vat;
        double stored_cor_m;
        int stored_vat;
        std::string message;  // empty: taken
    };
    // The cases run in order, and a refused case keeps what the previous accepted case stored.
    // After "1.2" and "0", the factor stays 1.2 and VAT 0. VAT 0 and 100 are taken; 300 and -5 are
    // refused, as are factors 0 and -1. An empty factor is stored as 1.
    const std::vector<Case> cases = {
        {"", "8", 1, 8, ""},         {"1.2", "0", 1.2, 0, ""},  {"0", "8", 1.2, 0, "0"},  {"-1", "8", 1.2, 0, "-1"},
        {"1", "300", 1.2, 0, "300"}, {"1", "-5", 1.2, 0, "-5"}, {"1", "100", 1, 100, ""},
    };
    for (const Case& c : cases) {
        ui().boxes.clear();
        parameters(
            [&](TtKosztorysProp& d) {
                user::set_text(d.e_CorM, c.cor_m);
                d.sag_Params->SetCell(1, 0, c.vat);
            },
            &TtKosztorysProp::b_OK);
        EXPECT_DOUBLE_EQ(cost_data().CorM, c.stored_cor_m) << c.cor_m << " " << c.vat;
        EXPECT_EQ(cost_data().params.vat, c.stored_vat) << c.cor_m << " " << c.vat;
        if (c.message.empty()) {
            EXPECT_TRUE(ui().boxes.empty());
        } else {
            ASSERT_EQ(ui().boxes.size(), 1u);
            // The message ends with ": " and the refused value.
            EXPECT_NE(ui().boxes[0].text.find(": " + c.message), std::string::npos) << ui().boxes[0].text;
        }
    }
}

TEST_F(CostDialogs, AClearedRateKeepsItsValueAndAnulujChangesNothing) {
    parameters(
        [](TtKosztorysProp& d) {
            EXPECT_EQ(d.sag_Params->Cells(1, 1), "65.00");
            // An emptied rate cell keeps its previous 65.
            d.sag_Params->SetCell(1, 1, "");
            d.sag_Params->SetCell(1, 3, "12,5");
        },
        &TtKosztorysProp::b_OK);
    EXPECT_EQ(cost_data().params.kpR, 65);
    EXPECT_EQ(cost_data().params.zR, 12.5);
    // A copy of the whole state, to show that Cancel changes none of it.
    const kosztorysy before = cost_data();
    parameters(
        [](TtKosztorysProp& d) {
            user::set_text(d.e_JobRate, "99");
            d.sag_Params->SetCell(1, 0, "8");
        },
        &TtKosztorysProp::b_Cancel);
    EXPECT_EQ(cost_data().JobRate, before.JobRate);
    EXPECT_EQ(cost_data().params.vat, before.params.vat);
    EXPECT_EQ(cost_data().estimates[0].totals, before.estimates[0].totals);
}

TEST_F(CostDialogs, ASingleLabourRatePricesTheLabourOfEveryOpenEstimate) {
    // The unchecked round runs first and leaves estimate B's labour at 23.50. The checked round
    // prices it at 30.00.
    for (const bool single : {false, true}) {
        parameters(
            [&](TtKosztorysProp& d) {
                d.cb_SingleJobRate->SetChecked(single);
                user::set_text(d.e_JobRate, single ? "30" : "40");
            },
            &TtKosztorysProp::b_OK);
        // The second estimate is not shown.
        const koszt_material& labour = cost_data().estimates[1].elements[0].positions[0].resources[0];
        EXPECT_EQ(labour.price, single ? 3000u : 2350u);
        // The minimum price follows the price.
        EXPECT_EQ(labour.price_min, single ? 3000u : 2350u);
    }
    // Estimate B's totals are calculated, although it is not shown.
    EXPECT_NE(cost_data().estimates[1].totals.netto, 0);
}

TEST_F(CostDialogs, ZapiszWritesTheRatesIntoTheSettingsFileInUse) {
    const std::string own = home.file("projekt.ini");
    // The project's own settings file is the one in use.
    model().project.ConfigFile = own;
    parameters([](TtKosztorysProp& d) { d.sag_Params->SetCell(1, 0, "8"); }, &TtKosztorysProp::b_Save);
    EXPECT_EQ(cost_data().params.vat, 8);
    EXPECT_EQ(IniFile(own).ReadString("calc", "vat", ""), "8");
    // The config folder's halvoren.ini must not receive the VAT.
    EXPECT_FALSE(FileExists(folders().config_folder + "halvoren.ini") &&
                 IniFile(folders().config_folder + "halvoren.ini").ReadString("calc", "vat", "") == "8");
}

TEST_F(CostDialogs, TheIgnoredListComesFromIgnoredTxtAndGoesBackAtTheEnd) {
    const std::string file = folders().config_folder + "ignored.txt";
    write_file(file, "Wykop\r\nRura PVC\r\n");
    // Loads the file's lines into the memo.
    tKosztorysOptions->FormCreate(tKosztorysOptions);
    TStringList& lines = tKosztorysOptions->m_IgnoredList->Lines();
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines[1], "Rura PVC");
    // An edit of the memo stays whatever button closes the dialog.
    ui().on_modal("TtKosztorysOptions", [&](TForm& f) {
        lines.Add("Studnia");
        user::click(static_cast<TtKosztorysOptions&>(f).b_Cancel);
    });
    tKosztorysOptions->ShowModal();
    // Writes the memo back to the file, though the dialog was cancelled.
    tKosztorysOptions->FormDestroy(tKosztorysOptions);
    EXPECT_EQ(read_file(file), "Wykop\r\nRura PVC\r\nStudnia\r\n");
    lines.Clear();
    // An emptied memo writes an empty file.
    tKosztorysOptions->FormDestroy(tKosztorysOptions);
    EXPECT_EQ(read_file(file), "");
}

TEST_F(CostDialogs, OptionsTakeTheFilesAndChecksOnOk) {
    const std::string library = home.file("inny.ini");
    write_file(library, "[X1]\r\nopis=Inna\r\n");
    // Queues the file the open dialog will return.
    ui().choose_file(library);
    ui().on_modal("TtKosztorysOptions", [&](TForm& f) {
        auto& d = static_cast<TtKosztorysOptions&>(f);
        user::click(d.sb_ChooseLibraryFile);
        // The box shows only the file name, while the stored path is the full one.
        EXPECT_EQ(d.e_CalcLibrary->Text(), "inny.ini");
        user::click(d.cb_ContinuousPosNumbering);
        user::click(d.sb_EditLibraryFile);
        user::click(d.b_OK);
    });
    // Read before the dialog so the check can expect the opposite value.
    const bool numbering = cost_data().ContinuousPosNumbering;
    tKosztorysOptions->ShowModal();
    EXPECT_EQ(cost_data().library_file, library);
    EXPECT_EQ(cost_data().ContinuousPosNumbering, !numbering);
    EXPECT_EQ(ui().edited, std::vector<std::string>{library});
    // On OK the library is loaded from the chosen file, which has one section.
    ASSERT_EQ(cost_data().position_library.size(), 1u);
    EXPECT_EQ(cost_data().position_library[0].key, "X1");
}

TEST_F(CostDialogs, TheAliasChooserListsPositionsOfTheSameUnitAndWritesTheAlias) {
    const std::string library = home.file("knrw.ini");
    // K1 and K3 have unit 60, K2 has 40, and K4 is only an alias.
    write_file(library,
               "[K1]\r\nopis=Wykop koparką\r\nkat_jedn=60\r\n[K2]\r\nopis=Rura\r\nkat_jedn=40\r\n"_cp
               "[K3]\r\nopis=Wykop ręczny\r\nkat_jedn=60\r\n[K4]\r\nalias=K1\r\n"_cp);
    cost_data().library_file = library;
    tKosztorys->LoadKnrFile(library);
    // With unit 60, the chooser lists K1 and K3 only.
    cost_data().estimates[0].elements[0].positions[0].kat_jedn = 60;
    cost_data().selected_item = {0, 0};
    model().warnings = {error_spec{'k', "", "Brak 1", 0, 0, clYellow, ""},
                        error_spec{'k', "", "Brak 2", 0, 0, clYellow, ""}};
    tWarnings->lb_err->Items().Clear();
    tWarnings->lb_err->Items().Add("0=Brak 1 | brak pozycji");
    tWarnings->lb_err->Items().Add("1=Brak 2 | brak pozycji");
    // The selected warning, "Brak 2", names the section the alias is written under.
    tWarnings->lb_err->SetItemIndex(1);
    std::vector<std::string> listed, searched;
    ui().on_modal("TtKosztorysAlias", [&](TForm&) {
        auto keys = [] {
            std::vector<std::string> out;
            const TStringList& items = tKosztorysAlias->lb_knrs->Items();
            for (int i = 0; i < items.Count(); ++i) {
                const std::string item = items[i];
                // Each item starts with its index into the position library, before the "=".
                out.push_back(cost_data().position_library.at(StrToInt(item.substr(0, item.find('=')))).key);
            }
            return out;
        };
        listed = keys();
        // Up and Down in the search box walk the list and stop at its ends.
        std::vector<int> walked;
        // From item 0, Down moves once to 1 and stays there. Up moves back to 0 and stays there.
        for (Word k : {VK_DOWN, VK_DOWN, VK_UP, VK_UP}) {
            user::key(k);
            walked.push_back(tKosztorysAlias->lb_knrs->ItemIndex());
        }
        EXPECT_EQ(walked, (std::vector<int>{1, 1, 0, 0}));
        // Upper case, yet it finds "ręczny", since case is folded.
        user::set_text(tKosztorysAlias->e_search, "RĘCZ"_cp);
        searched = keys();
        // Return accepts K3 and closes the chooser.
        user::key(VK_RETURN);
    });
    // Focus on the search box, so the keys above reach it.
    user::focus(tKosztorysAlias->e_search);
    tKosztorysAlias->ShowModal();
    EXPECT_EQ(listed, (std::vector<std::string>{"K1", "K3"}));
    EXPECT_EQ(searched, std::vector<std::string>{"K3"});
    // The new section holds only the alias key.
    EXPECT_EQ(IniFile(library).ReadSection("Brak 2"), std::vector<std::string>{"alias"});
    EXPECT_EQ(IniFile(library).ReadString("Brak 2", "alias", ""), "K3");
    // The warning that was resolved leaves the list.
    ASSERT_EQ(tWarnings->lb_err->Items().Count(), 1);
    EXPECT_EQ(tWarnings->lb_err->Items()[0], "0=Brak 1 | brak pozycji");
}
