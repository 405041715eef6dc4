// What a project says in words of a language meets another language: a
// switch of the program's language over a project with work of its own
// asks before it puts the new language's sheet titles and the titles of
// the table under the profile in place of the project's; a new project
// nobody has touched takes them without a question. A project saved in
// Polish and opened in English is offered the English title block in
// place of the Polish template it still carries; the project's data stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/title_block.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/project_edit.h"
#include "model/recalculation.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/grids.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/stdctrls.h"
#include "support/fixture.h"
#include "support/table_typing.h"

namespace {

class LanguageOfTheProject : public ProgramTest {
protected:
    LanguageOfTheProject() : ProgramTest(fresh_configuration{}) {
        ui().locale = "pl_PL.UTF-8";
        prog->show_main_window();
        folders().documents_folder = home.file("");
    }
    static void switch_to(const char* language) {
        user::choose(topcje->cb_Language, topcje->cb_Language->Items().IndexOf(language));
    }
    static std::string profile_title() { return topcje->sag_DrawingProperties->Cells(1, 3); }
    static std::string first_band_row() { return settings().profile_table_rows.at(0).title; }
    // The first line of the title block's first box ("tabs1").
    static std::string first_box_line() {
        auto* box = dynamic_cast<TMemo*>(title_box(1));
        return box && box->Lines().Count() > 0 ? box->Lines()[0] : std::string();
    }
    // A question among the boxes shown that starts with the text.
    bool asked(const std::string& start) const {
        for (const auto& b : services_->boxes)
            if (b.text.rfind(start, 0) == 0) return true;
        return false;
    }
};

// The shipped texts the cases compare: polski.lng and english.lng, their
// [TitlesBelowProfile] "profile_title" and [TableContent] "tab_0" title.
TEST_F(LanguageOfTheProject, ASwitchAsksBeforeItRewritesTheSheetTitlesAndTheTableRowsOfAProjectWithWork) {
    const std::string polish_title = "PROFIL PODŁUŻNY"_cp, english_title = "LONGITUDINAL PROFILE";
    ASSERT_EQ(profile_title(), polish_title);
    const std::string polish_row = first_band_row();
    const struct {
        const char* name;
        bool work;
        int answer;  // 0: no question expected
        bool english_texts;
    } cases[] = {
        {"a new project nobody touched", false, 0, true},
        {"a project with work, the texts kept", true, IDNO, false},
        {"a project with work, the texts taken", true, IDYES, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The worked project of the case before is left unsaved.
        if (model().project_modified) ui().answer(IDNO);
        user::key('N', ssCtrl);
        if (settings().language != "polski") switch_to("polski");
        ASSERT_EQ(profile_title(), polish_title);
        ASSERT_EQ(first_band_row(), polish_row);
        // The scheme's descriptions: the node's the first pattern its list
        // offers; with work, the section's a pattern of the user's own.
        ASSERT_EQ(Form1->cb_NodeDescription->Text(), "@_td_wezel");
        if (c.work) {
            Form1->cb_SectionDescription->SetText("L=@_td_dlugosc");
            type_node_value(column_kind::odl, 0, "5");
        }
        ASSERT_EQ(model().project_modified, c.work);
        ui().boxes.clear();
        if (c.answer) {
            ui().answer(c.answer);
            // The title block, still the Polish template, is kept.
            ui().answer(IDNO);
        }
        switch_to("english");
        ASSERT_EQ(settings().language, "english");
        // Asked in the language chosen.
        EXPECT_EQ(asked("The project's drawing titles, the row titles of the table under the profile"), c.answer != 0);
        EXPECT_EQ(profile_title(), c.english_texts ? english_title : polish_title);
        // The program's own pattern follows the texts, its codes named in
        // the language chosen; the user's own pattern stays.
        EXPECT_EQ(Form1->cb_NodeDescription->Text(), c.english_texts ? "@_td_node" : "@_td_wezel");
        // A new project nobody touched is still untouched.
        EXPECT_EQ(model().project_modified, c.work);
        EXPECT_EQ(Form1->cb_SectionDescription->Text(),
                  c.work ? "L=@_td_dlugosc" : "@_td_diameter mm L=@_td_length m s=@_td_slope@_td_slope_unit");
        if (c.english_texts) {
            EXPECT_EQ(first_band_row(), "Existing ground level [m a.s.l.]");
        } else {
            EXPECT_EQ(first_band_row(), polish_row);
        }
        // The new project's boxes took the English template by themselves;
        // with work they stayed as the user was asked.
        EXPECT_EQ(first_box_line().rfind(c.work ? "Inwestor:" : "Client:", 0), 0u) << first_box_line();
    }
    ui().answer(IDNO);
    user::key('N', ssCtrl);
}

// A project saved in Polish, its title block the Polish template, opened
// by the program in English: asked, "Yes" puts the English template in its
// place and marks the project modified; "No" keeps the Polish boxes and
// the project as saved. A project whose title block is already the English
// template is not asked about.
TEST_F(LanguageOfTheProject, APolishProjectOpenedInEnglishIsOfferedTheEnglishTitleBlock) {
    type_node_value(column_kind::odl, 0, "5");
    const std::string project = home.file("polski.hlv");
    ui().choose_file(project);
    user::key('S', ssCtrl);
    ASSERT_TRUE(FileExists(project));
    ASSERT_EQ(first_box_line().rfind("Inwestor:", 0), 0u) << first_box_line();
    user::key('N', ssCtrl);
    switch_to("english");
    ASSERT_EQ(first_box_line().rfind("Client:", 0), 0u) << first_box_line();
    const struct {
        const char* file;
        int answer;
        const char* first_line;
        bool modified;
    } cases[] = {{"yes.hlv", IDYES, "Client:", true}, {"no.hlv", IDNO, "Inwestor:", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string copy = home.file(c.file);
        ASSERT_TRUE(CopyFile(project, copy, false));
        if (model().project_modified) ui().answer(IDNO);
        ui().boxes.clear();
        ui().answer(c.answer);
        ui().choose_file(copy);
        user::key('O', ssCtrl);
        ASSERT_EQ(model().project_path, copy);
        EXPECT_TRUE(asked("The project's title block is the template of another language (metryka.hlm)."));
        EXPECT_EQ(first_box_line().rfind(c.first_line, 0), 0u) << first_box_line();
        EXPECT_EQ(model().project_modified, c.modified);
        // The node stayed.
        ASSERT_EQ(model().profiles.size(), 1u);
        EXPECT_EQ(model().profiles[0].nodes.at(0).odl, 5);
        if (!c.modified) continue;
        // Saved with the English boxes and opened again: nothing is asked.
        user::key('S', ssCtrl);
        ASSERT_FALSE(model().project_modified);
        ui().boxes.clear();
        ui().choose_file(copy);
        user::key('O', ssCtrl);
        EXPECT_FALSE(asked("The project's title block"));
        EXPECT_EQ(first_box_line().rfind("Client:", 0), 0u) << first_box_line();
    }
}

// With the automatic prefix, a node is named after its object in the
// language in use: in Polish by the object's key (a gutter, "rynna", r1; a
// cabinet, "szafka", s after the sump's s1), in English by its English
// name (Gutter g1, Cabinet c1); a building and a sump start alike in both.
TEST_F(LanguageOfTheProject, AutomaticNodeNamesFollowTheObjectsNameInTheLanguageInUse) {
    Ttopcje& o = *topcje;
    o.cb_Node->SetChecked(true);
    o.cb_WholeProjectNodeIncrementation->SetChecked(false);
    o.rg_NodePrefix->SetItemIndex(0);
    o.cb_NodeIncrementation->SetChecked(true);
    const char* objects[] = {"rynna", "budynek", "sump", "szafka"};
    const struct {
        const char* language;
        std::vector<std::string> want;
    } cases[] = {
        {"english", {"g1", "b1", "s1", "c1"}},
        {"polski", {"r1", "b1", "s1", "s2"}},
    };
    for (const auto& c : cases) {
        if (settings().language != c.language) switch_to(c.language);
        ASSERT_EQ(settings().language, c.language);
        odcinek& p = model().profiles.at(0);
        p.nodes.assign(4, wezel{});
        for (std::size_t i = 0; i < 4; ++i) {
            p.nodes[i].odl = 10.0 * static_cast<double>(i);
            p.nodes[i].obiekt = objects[i];
        }
        przelicz(0, false, static_cast<uint8_t>(model().position_of(column_kind::obiekt)));
        std::vector<std::string> got;
        for (const wezel& w : p.nodes) got.push_back(w.wez);
        EXPECT_EQ(got, c.want) << c.language;
    }
}

// The project's own words in the language it leaves stay with it: a
// switch to English that takes the English texts keeps the Polish row
// titles and sheet titles for the file, a save writes them, and the switch
// back to Polish puts them in place again, without a question, since they
// are the project's own.
TEST_F(LanguageOfTheProject, TheWordsOfTheLanguageLeftStayWithTheProject) {
    const std::string own_row = "Studzienka projektowana"_cp, own_title = "PROFIL KANAŁU K1"_cp;
    type_node_value(column_kind::odl, 0, "5");
    {
        project_edit change;
        settings().profile_table_rows.at(0).title = own_row;
        topcje->sag_DrawingProperties->SetCell(1, 3, own_title);
    }
    ui().answer(IDYES);  // the English texts taken
    ui().answer(IDNO);   // the Polish title block kept
    switch_to("english");
    ASSERT_EQ(first_band_row(), "Existing ground level [m a.s.l.]");
    ASSERT_EQ(profile_title(), "LONGITUDINAL PROFILE");
    const std::string project = home.file("both.hlv");
    ui().choose_file(project);
    user::key('S', ssCtrl);
    const IniFile written(project);
    EXPECT_NE(written.ReadString("table_content_polski", "tab_0", "").find(own_row), std::string::npos);
    EXPECT_EQ(written.ReadString("drawing_titles_polski", "profile_title", ""), own_title);
    EXPECT_EQ(written.ReadString("drawing_titles_english", "profile_title", ""), "LONGITUDINAL PROFILE");

    ui().boxes.clear();
    switch_to("polski");
    EXPECT_FALSE(asked("Tytuły rysunków i nazwy wierszy tabeli pod profilem"_cp));
    EXPECT_EQ(first_band_row(), own_row);
    EXPECT_EQ(profile_title(), own_title);
}

}  // namespace
