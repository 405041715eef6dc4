// No estimate is dropped unasked: after the project's own question, "Nowy",
// "Otwórz", a recent project and closing the main window ask the estimate
// save question, which names the estimate, for every modified estimate (one
// without elements too), in tab order, each current while it is asked;
// Cancel stops the command.
#include <gtest/gtest.h>

#include "costing/cost_fixture.h"
#include "costing/estimate_file.h"
#include "files/project_writer.h"
#include "files/utils.h"
#include "files/settings_groups.h"
#include "forms/kosztorys.h"
#include "forms/rys1.h"
#include "model/project.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/menus.h"

namespace {

class SaveQuestions : public CostTest {
protected:
    SaveQuestions() {
        Form1->sb_nowy_projektClick(nullptr);  // as the program's start does
        seed();
        for (kosztorys& k : cost_data().estimates) k.modified = true;
    }
    static void project_with_a_node() {
        wezel w;
        w.id = 1;
        w.ter = value_pair(100);
        model().profiles.at(0).nodes.push_back(w);
        set_project_modified(true);
    }
    // The project's question and the estimates' ones.
    std::size_t questions() {
        std::size_t n = 0;
        for (const auto& b : ui().boxes)
            if (b.text == "Czy zapisać bieżące dane?"_cp || b.text.starts_with("Czy zapisać kosztorys \""_cp)) ++n;
        return n;
    }
};

}  // namespace

TEST_F(SaveQuestions, NewAsksForEachModifiedEstimateAndCancelKeepsEverything) {
    project_with_a_node();
    ui().answer(IDNO);      // the project
    ui().answer(IDNO);      // estimate A
    ui().answer(IDCANCEL);  // estimate B
    Form1->sb_nowy_projektClick(nullptr);
    EXPECT_EQ(questions(), 3u);
    EXPECT_EQ(cost_data().estimates.size(), 2u);
    EXPECT_EQ(cost_data().current_estimate, 0);
    EXPECT_EQ(model().profiles.at(0).nodes.size(), 1u);
    EXPECT_TRUE(model().project_modified);

    // No to all: a new project, and every estimate closed.
    ui().answer(IDNO);
    ui().answer(IDNO);
    ui().answer(IDNO);
    Form1->sb_nowy_projektClick(nullptr);
    EXPECT_TRUE(cost_data().estimates.empty());
    EXPECT_TRUE(model().profiles.at(0).nodes.empty());
}

// Yes on the second estimate saves that one: it is current while asked.
// The dialog proposes its investor "Gmina B" as "Gmina_B": it names no
// place, so no hyphen stands before the investor.
TEST_F(SaveQuestions, EachEstimateIsCurrentWhileAsked) {
    cost_data().current_estimate = 0;
    ui().answer(IDNO);
    ui().answer(IDYES);
    ui().choose_file(home.file("b.kst"));
    Form1->sb_nowy_projektClick(nullptr);
    EXPECT_TRUE(FileExists(home.file("b.kst")));
    EXPECT_TRUE(cost_data().estimates.empty());
    ASSERT_EQ(ui().file_dialogs.size(), 1u);
    EXPECT_EQ(ui().file_dialogs[0].file_name, "Gmina_B");
}

// An unmodified estimate is not asked about; a modified one without
// elements is: its title data and rates would be lost.
TEST_F(SaveQuestions, UnmodifiedEstimatesAreNotAskedEmptyModifiedOnesAre) {
    cost_data().estimates[0].modified = false;
    cost_data().estimates[1].elements.clear();
    ui().answer(IDCANCEL);
    Form1->sb_nowy_projektClick(nullptr);
    ASSERT_EQ(questions(), 1u);
    EXPECT_EQ(ui().boxes.back().text, "Czy zapisać kosztorys \"Gmina B\"?"_cp);
    EXPECT_EQ(cost_data().estimates.size(), 2u);
    ui().answer(IDNO);
    Form1->sb_nowy_projektClick(nullptr);
    EXPECT_TRUE(cost_data().estimates.empty());
}

TEST_F(SaveQuestions, OpenRecentAndCloseStopOnCancel) {
    // "Otwórz": no open dialog after Cancel.
    ui().answer(IDCANCEL);
    Form1->PJSB_otworzClick(nullptr);
    EXPECT_TRUE(ui().file_dialogs.empty());
    EXPECT_EQ(cost_data().estimates.size(), 2u);

    // A recent project: not opened after Cancel.
    const std::string path = home.file("p.hlv");
    project_with_a_node();
    model().project_path = path;
    ASSERT_TRUE(zapisz_projekt());
    model().profiles.at(0).nodes.clear();
    set_project_modified(false);
    TMenuItem* item = Form1->pm_rec->Items()->Items(0);
    item->SetHint(path);
    ui().answer(IDCANCEL);
    Form1->plik1Click(item);
    EXPECT_TRUE(model().profiles.at(0).nodes.empty());
    EXPECT_EQ(cost_data().estimates.size(), 2u);

    // Closing the main window.
    bool can_close = true;
    ui().answer(IDCANCEL);
    Form1->FormCloseQuery(nullptr, can_close);
    EXPECT_FALSE(can_close);
    ui().answer(IDNO);
    ui().answer(IDNO);
    Form1->FormCloseQuery(nullptr, can_close);
    EXPECT_TRUE(can_close);
    EXPECT_EQ(cost_data().estimates.size(), 2u);
}

// "Nowy" of the estimate window closes every estimate, so it asks about
// each modified one, as closing does: Cancel on the second keeps both.
TEST_F(SaveQuestions, TheEstimateWindowsNewAsksForEachModifiedEstimate) {
    cost_data().current_estimate = 1;
    ui().answer(IDNO);      // estimate A
    ui().answer(IDCANCEL);  // estimate B
    tKosztorys->a_CalcNew->Execute();
    EXPECT_EQ(questions(), 2u);
    ASSERT_EQ(cost_data().estimates.size(), 2u);
    EXPECT_TRUE(cost_data().estimates[1].modified);
    EXPECT_EQ(cost_data().current_estimate, 1);

    ui().answer(IDNO);
    ui().answer(IDNO);
    tKosztorys->a_CalcNew->Execute();
    EXPECT_EQ(questions(), 4u);
    EXPECT_TRUE(cost_data().estimates.empty());
}

// Closing the main window asks about each unsaved estimate by its name
// (its file's, else its tab's), apart from the project's question; Yes
// saves it, through the save dialog only when it has no file yet; Cancel
// keeps the program running.
TEST_F(SaveQuestions, ClosingTheMainWindowNamesEachEstimateAndYesSavesIt) {
    cost_data().estimates[0].file_name = home.file("a.kst");
    ui().answer(IDYES);
    ui().answer(IDYES);
    ui().choose_file(home.file("b.kst"));
    bool can_close = false;
    Form1->FormCloseQuery(nullptr, can_close);
    EXPECT_TRUE(can_close);
    ASSERT_EQ(ui().boxes.size(), 2u);
    EXPECT_EQ(ui().boxes[0].text, "Czy zapisać kosztorys \"a.kst\"?"_cp);
    EXPECT_EQ(ui().boxes[1].text, "Czy zapisać kosztorys \"Gmina B\"?"_cp);
    ASSERT_EQ(ui().file_dialogs.size(), 1u);
    EXPECT_EQ(ui().file_dialogs[0].title, "Zapisz kosztorys");
    EXPECT_TRUE(FileExists(home.file("a.kst")));
    EXPECT_TRUE(FileExists(home.file("b.kst")));
    EXPECT_FALSE(cost_data().estimates[0].modified);
    EXPECT_FALSE(cost_data().estimates[1].modified);

    cost_data().estimates[1].modified = true;
    ui().answer(IDCANCEL);
    Form1->FormCloseQuery(nullptr, can_close);
    EXPECT_FALSE(can_close);
    EXPECT_TRUE(cost_data().estimates[1].modified);
}
