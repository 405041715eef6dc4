// One edit of the estimates: an estimate is marked modified, with one step
// on its own undo list, exactly when what a save of it writes changes; the
// tab shows the mark at once; "Cofnij" and "Ponów" give back the bytes
// before and after; rates shared by every estimate are a step of each; a
// save changes nothing.
#include <gtest/gtest.h>

#include <functional>

#include "costing/cost_fixture.h"
#include "costing/costing_state.h"
#include "costing/estimate_calc.h"
#include "costing/estimate_edit.h"
#include "forms/dane.h"
#include "forms/kosztorys.h"
#include "forms/kosztprop.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/files.h"

namespace {

class EstimateEdit : public CostTest {
protected:
    EstimateEdit() { fresh(); }
    void fresh() {
        seed();
        koszt_przelicz();
        for (kosztorys& k : cost_data().estimates) k.modified = false;
        forget_estimate_histories();
        w->tabs_odswiez(0);
        w->utworz_drzewo();
    }
    static kosztorys& estimate(int i) { return cost_data().estimates.at(static_cast<std::size_t>(i)); }
    static std::string bytes(int i) { return estimate_save_bytes(estimate(i)); }
    static std::size_t steps(int i) {
        const auto& h = costing().edits.histories;
        const auto found = h.find(estimate(i).serial);
        return found == h.end() ? 0 : found->second.undo.size();
    }
    TtKosztorys* w = tKosztorys;
};

}  // namespace

TEST_F(EstimateEdit, OnlyAChangeOfWhatASaveWritesMarksTheEstimateAndIsOneStep) {
    struct Case {
        const char* what;
        std::function<void(kosztorys&)> change;
        bool marked;
    };
    const std::vector<Case> cases = {
        {"a position's quantity", [](kosztorys& k) { k.elements[0].positions[0].ilosc = 13; }, true},
        {"a resource's price", [](kosztorys& k) { k.elements[1].positions[0].resources[1].price = 3000; }, true},
        {"the title", [](kosztorys& k) { k.title.gmina = "Dobra"; }, true},
        {"an element's description", [](kosztorys& k) { k.elements[1].opis = "Kanał 2"_cp; }, true},
        // The sign is in the file ("ujemny=1").
        {"the sign", [](kosztorys& k) { k.sign = -1; }, true},
        // Not in the file: the calculated amounts, a library key.
        {"the totals", [](kosztorys& k) { k.totals.netto += 100; }, false},
        {"a position's library key", [](kosztorys& k) { k.elements[0].positions[0].key = "K1"; }, false},
        {"a change put back",
         [](kosztorys& k) {
             k.elements[0].positions[0].ilosc = 99;
             k.elements[0].positions[0].ilosc = 12.5;
         },
         false},
        // Nested scopes: the outermost one acts, once.
        {"two changes in nested scopes",
         [](kosztorys& k) {
             estimate_edit inner;
             k.elements[0].positions[0].ilosc = 1;
             {
                 estimate_edit innermost;
                 k.elements[0].positions[1].ilosc = 2;
             }
             EXPECT_FALSE(k.modified) << "an inner scope leaves it to the outer one";
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        const std::string before = bytes(0);
        const std::string other = bytes(1);
        {
            estimate_edit edit;
            c.change(estimate(0));
        }
        EXPECT_EQ(estimate(0).modified, c.marked);
        EXPECT_EQ(bytes(0) != before, c.marked);
        EXPECT_EQ(steps(0), c.marked ? 1u : 0u);
        // The tab shows it at once; the other estimate is untouched.
        // A negative estimate's tab begins with "[-] ".
        const std::string sign = estimate(0).sign < 0 ? "[-] " : "";
        EXPECT_EQ(w->tab_koss->Tabs.Strings(0), sign + (c.marked ? "Gmina A *" : "Gmina A"));
        EXPECT_FALSE(estimate(1).modified);
        EXPECT_EQ(steps(1), 0u);
        EXPECT_EQ(bytes(1), other);
        EXPECT_EQ(w->a_CalcUndo->Enabled(), c.marked);
    }
}

// Three edits; "Cofnij" three times gives back each state's bytes in turn,
// "Ponów" the later ones; a new edit after an undo ends the redo.
TEST_F(EstimateEdit, UndoAndRedoGiveBackTheBytesBeforeAndAfterEachStep) {
    std::vector<std::string> states = {bytes(0)};
    auto edit = [&](const std::function<void(kosztorys&)>& change) {
        estimate_edit e;
        change(estimate(0));
    };
    edit([](kosztorys& k) { k.elements[0].positions[0].ilosc = 20; });
    states.push_back(bytes(0));
    edit([](kosztorys& k) { k.elements[1].positions.clear(); });
    states.push_back(bytes(0));
    edit([](kosztorys& k) { k.title.inwestor = "Gmina C"; });
    states.push_back(bytes(0));
    ASSERT_EQ(steps(0), 3u);
    w->Show();
    for (int i = 2; i >= 0; --i) {
        user::key('Z', ssCtrl);
        EXPECT_EQ(bytes(0), states[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_FALSE(w->a_CalcUndo->Enabled());
    // Nothing more to take back: the estimate stays as it is.
    user::key('Z', ssCtrl);
    EXPECT_EQ(bytes(0), states[0]);
    user::key('Y', ssCtrl);
    EXPECT_EQ(bytes(0), states[1]);
    // The tree follows the estimate back.
    user::key('Y', ssCtrl);
    EXPECT_EQ(bytes(0), states[2]);
    EXPECT_EQ(w->tv_koszt->Items().GetFirstNode()->getNextSibling()->Count(), 0);
    EXPECT_TRUE(w->a_CalcRedo->Enabled());
    edit([](kosztorys& k) { k.title.gmina = "Inna"; });
    EXPECT_FALSE(w->a_CalcRedo->Enabled());
    EXPECT_TRUE(estimate(0).modified);
    // Each estimate has its own list: the other's is empty.
    w->tabs_odswiez(1);
    w->tab_koss_Change(w->tab_koss);
    EXPECT_FALSE(w->a_CalcUndo->Enabled());
    const std::string other = bytes(1);
    user::key('Z', ssCtrl);
    EXPECT_EQ(bytes(1), other);
    ui().answer(IDNO);
    w->Close();
}

// The rates are the program's, shared by every open estimate and written
// into each one's file: a change in the parameters dialog is a step of
// each; "Cofnij" on one gives back its bytes and the rates, and the other,
// which the rates change again, gets a step of its own.
TEST_F(EstimateEdit, RatesAreAStepOfEveryEstimateAndTheirUndoGivesThemBack) {
    const std::string a = bytes(0), b = bytes(1);
    ui().on_modal("TtKosztorysProp", [](TForm& f) {
        auto& d = static_cast<TtKosztorysProp&>(f);
        d.sag_Params->SetCell(1, 0, "8");
        user::click(d.b_OK);
    });
    w->a_CalcProp->Execute();
    ASSERT_EQ(cost_data().params.vat, 8);
    EXPECT_TRUE(estimate(0).modified && estimate(1).modified);
    EXPECT_EQ(steps(0), 1u);
    EXPECT_EQ(steps(1), 1u);
    EXPECT_NE(bytes(1), b);
    w->a_CalcUndo->Execute();
    EXPECT_EQ(cost_data().params.vat, 23);
    EXPECT_EQ(bytes(0), a);
    EXPECT_EQ(bytes(1), b);
    EXPECT_EQ(steps(1), 2u);
    w->a_CalcRedo->Execute();
    EXPECT_EQ(cost_data().params.vat, 8);
    EXPECT_EQ(cost_data().estimates[0].elements[0].params.vat, 8);
}

// A save writes the bytes the edit compares and changes nothing; an
// estimate read from a file is no change; one made afresh is.
TEST_F(EstimateEdit, ASaveChangesNothingAReadFileIsNoChangeAMadeEstimateIs) {
    estimate(0).file_name = home.file("a.kst");
    const std::string before = bytes(0);
    w->a_CalcSave->Execute();
    EXPECT_EQ(read_file(home.file("a.kst")), before);
    EXPECT_EQ(bytes(0), before);
    EXPECT_FALSE(estimate(0).modified);
    EXPECT_EQ(steps(0), 0u);

    ui().choose_files({home.file("a.kst")});
    cost_data().estimates.erase(cost_data().estimates.begin());
    w->tabs_odswiez(0);
    w->a_CalcOpen->Execute();
    ASSERT_EQ(cost_data().estimates.size(), 2u);
    EXPECT_FALSE(estimate(1).modified);
    EXPECT_EQ(steps(1), 0u);

    // "Dane" with no estimate: one is made; closed untouched it is no
    // change, given an investor it is one.
    cost_data().estimates.clear();
    w->tabs_odswiez(0);
    w->Show();
    ui().on_modal("Ttdane", [](TForm&) {});
    w->tb_CalculationData->Click();
    ASSERT_EQ(cost_data().estimates.size(), 1u);
    EXPECT_FALSE(estimate(0).modified);
    ui().on_modal("Ttdane", [this](TForm& f) {
        auto& d = static_cast<Ttdane&>(f);
        ui().clipboard = "Nowy";
        user::click_cell(d.sag_MainData, 1, 1);
        user::key('V', ssCtrl);
    });
    w->tb_CalculationData->Click();
    EXPECT_EQ(estimate(0).title.inwestor, "Nowy");
    EXPECT_TRUE(estimate(0).modified);
    EXPECT_EQ(w->tab_koss->Tabs.Strings(0), "Nowy *");
    EXPECT_EQ(steps(0), 1u);
    w->a_CalcUndo->Execute();
    EXPECT_EQ(bytes(0), estimate_save_bytes(kosztorys{}));
    ui().answer(IDNO);
    w->Close();
}
