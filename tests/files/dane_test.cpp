// The project data dialog "Podstawowe parametry projektu", reached from the
// main window's "O projekcie...".
#include <gtest/gtest.h>

#include "files/project_data.h"
#include "forms/dane.h"
#include "forms/kosztorys.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/cost_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"
#include "support/fixture.h"

namespace {

// Opens the project data dialog through the main window's action and acts as the user inside its
// modal handler. Afterwards the tests check the dialog's grids, the project record and the message
// boxes. open always closes the dialog with Escape after play. staff_list fills the settings'
// worker table, which the staff page offers as completion. staff_row reads one row of the staff
// page, whose columns 1 to 4 match worker columns 0 to 3. type_name starts an edit in the first
// staff cell, and project_file writes a small project with a dane_proj section.
class ProjectDataDialog : public ProgramTest {
protected:
    // Opens the dialog from the main window; `play` acts as the user, then
    // the window closes with Escape.
    void open(const std::function<void(Ttdane&)>& play) {
        ui().on_modal("Ttdane", [play](TForm&) {
            play(*tdane);
            user::key(VK_ESCAPE);
        });
        Form1->a_ProjectData->Execute();
    }
    // The office's staff list with an empty row above the second person.
    static void staff_list() {
        TStringGrid* w = topcje->sag_Workers;
        const std::vector<std::vector<std::string>> rows = {
            {"Kowalski Jan", "Projektant", "UPR-1", "drogowa"},
            {"", "", "", ""},
            {"Nowak Anna", "Kierownik", "UPR-3", "sanitarna"},
        };
        // Rows 1 to 3 of the worker grid; row 0 is left untouched.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                w->SetCell(c, r + 1, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    }
    static std::vector<std::string> staff_row(int row) {
        std::vector<std::string> out;
        for (int c = 1; c <= 4; ++c) out.push_back(tdane->sag_dane_kadra->Cells(c, row));
        return out;
    }
    // Starts typing a name into row 1 of the staff table.
    static void type_name(Ttdane& d, std::string_view text) {
        user::choose_page(d.PageControl1, 1);
        user::click_cell(d.sag_dane_kadra, 1, 1);
        user::type(d.sag_dane_kadra, text);
    }
    std::string project_file(const std::string& name, const std::string& investor) {
        const std::string path = home.file(name);
        write_lines(path, {"[dane_proj]", "inwestor=" + investor, "inwestycja=Sieć"_cp});
        return path;
    }
};

TEST_F(ProjectDataDialog, CompletionTakesThePersonsOwnRowOfTheStaffList) {
    staff_list();
    open([](Ttdane& d) {
        // NO matches Nowak Anna regardless of case. The list holds every staff name, the empty row
        // and a last item for adjusting the list.
        type_name(d, "NO");
        ASSERT_TRUE(d.lb_listy->Visible());
        const std::vector<std::string> items = {"Kowalski Jan", "Nowak Anna", "", "            dostosuj listę..."_cp};
        ASSERT_EQ(d.lb_listy->Items().Count(), 4);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(d.lb_listy->Items()[i], items[static_cast<std::size_t>(i)]);
        EXPECT_EQ(d.lb_listy->ItemIndex(), 1);
        EXPECT_EQ(d.lb_listy->TopIndex, 0);
        const TRect cell = d.sag_dane_kadra->CellRect(1, 1);
        // The list opens one pixel right of and below the edited cell's corner, in the dialog's
        // coordinates.
        EXPECT_EQ(d.lb_listy->Left(), d.sag_dane_kadra->Left() + cell.Left + 1);
        EXPECT_EQ(d.lb_listy->Top(), d.sag_dane_kadra->Top() + cell.Bottom + 1);
        // Enter takes the chosen person and fills the whole staff row from that person's worker
        // row.
        user::key(VK_RETURN);
        EXPECT_FALSE(d.lb_listy->Visible());
        EXPECT_EQ(staff_row(1), (std::vector<std::string>{"Nowak Anna", "Kierownik", "UPR-3", "sanitarna"}));
        user::key(VK_RETURN);  // the edit ends
    });
    EXPECT_EQ(tdane->sag_dane_kadra->Cells(1, 1), "Nowak Anna");
}

TEST_F(ProjectDataDialog, CompletionListHidesForAStrangerAndOffersTheEmptyItem) {
    staff_list();
    open([](Ttdane& d) {
        // zz matches no one, so no list is shown and the typed text stays.
        type_name(d, "zz");
        EXPECT_FALSE(d.lb_listy->Visible());
        user::key(VK_RETURN);
        // Columns 2 to 4 get text, so that choosing the empty item shows it clears the whole row.
        for (int c = 2; c <= 4; ++c) d.sag_dane_kadra->SetCell(c, 1, "x");
        // An empty cell chooses the first item; two down is the empty item.
        user::click_cell(d.sag_dane_kadra, 1, 1);
        user::type(d.sag_dane_kadra, "k");
        user::key(VK_BACK);
        ASSERT_TRUE(d.lb_listy->Visible());
        user::key(VK_DOWN);
        user::key(VK_DOWN);
        // An empty cell selects item 0; two Downs reach the empty item at index 2.
        EXPECT_EQ(d.lb_listy->ItemIndex(), 2);
        user::key(VK_RETURN);
        EXPECT_EQ(staff_row(1), (std::vector<std::string>{"", "", "", ""}));
        user::key(VK_RETURN);
        // Escape hides the list and leaves the cell as typed.
        type_name(d, "k");
        EXPECT_TRUE(d.lb_listy->Visible());
        user::key(VK_ESCAPE);
        EXPECT_FALSE(d.lb_listy->Visible());
        user::key(VK_RETURN);
        EXPECT_EQ(d.sag_dane_kadra->Cells(1, 1), "k");
    });
}

TEST_F(ProjectDataDialog, LastItemOpensTheSettingsAtTheStaffPage) {
    staff_list();
    ui().on_modal("Ttdane", [](TForm&) {
        Ttdane& d = *tdane;
        // A space matches no name, so the last item, the one that opens the settings, is selected.
        type_name(d, " ");
        ASSERT_TRUE(d.lb_listy->Visible());
        EXPECT_EQ(d.lb_listy->ItemIndex(), 3);
        // A double click on that item hides the list, and the settings open once the dialog has
        // closed.
        user::double_click(d.lb_listy);
        EXPECT_FALSE(d.lb_listy->Visible());
        user::key(VK_RETURN);
        EXPECT_EQ(d.sag_dane_kadra->Cells(1, 1), " ");
        user::key(VK_ESCAPE);
    });
    ui().on_modal("Ttopcje", [](TForm&) {
        // The settings open at the staff page, with Kadra selected in the tree.
        EXPECT_EQ(topcje->PageControl1->ActivePage(), topcje->ts_Personnel);
        EXPECT_EQ(topcje->tv_Config->Selected()->Text(), "Kadra");
        user::click(topcje->b_Cancel);
    });
    Form1->a_ProjectData->Execute();
    EXPECT_EQ(ui().modal_forms, (std::vector<std::string>{"Ttdane", "Ttopcje"}));
}

TEST_F(ProjectDataDialog, ClipboardKeysCopyAndPasteAndThePasteIsKept) {
    model().project.dane.obiekt = "Kanał"_cp;
    open([this](Ttdane& d) {
        user::click_cell(d.sag_MainData, 1, 5);
        user::key('C', ssCtrl);
        // Cell (1,5) holds the project's object name, and Ctrl+C copies it as is.
        EXPECT_EQ(ui().clipboard, std::optional<std::string>("Kanał"_cp));
        ui().clipboard = "  Gmina Nowa  \r\n";
        user::click_cell(d.sag_MainData, 1, 1);
        user::key('V', ssCtrl);
        // The pasted text loses its surrounding spaces and line break before it goes into the
        // investor cell.
        EXPECT_EQ(d.sag_MainData->Cells(1, 1), "Gmina Nowa");
    });
    // The record took the pasted text at once; closing kept it.
    EXPECT_EQ(model().project.dane.inwestor, "Gmina Nowa");
    EXPECT_EQ(model().project.dane.obiekt, "Kanał"_cp);
}

TEST_F(ProjectDataDialog, PasteFromFileAsksAndShowsTheProjectsDataAgain) {
    model().project.dane.inwestor = "Stary";
    const std::string other = project_file("Inny.hlv", "Nowy");
    // The queued answers pair up with the clicks: the file with No, the same file with Yes, a text
    // project, and a cancelled dialog.
    ui().choose_file(other);
    ui().answer(IDNO);
    ui().choose_file(other);
    ui().answer(IDYES);
    ui().choose_file(project_file("stary.txt", "Tekst"));
    ui().cancel_file_dialog();
    open([](Ttdane& d) {
        user::click(d.tb_PasteFromFile);
        // After No the dialog still shows the project's own data in the normal text colour.
        EXPECT_EQ(d.sag_MainData->Cells(1, 1), "Stary");
        EXPECT_EQ(d.sag_MainData->Font().Color, clWindowText);
        user::click(d.tb_PasteFromFile);
        user::click(d.tb_PasteFromFile);  // a legacy text project: nothing
        user::click(d.tb_PasteFromFile);  // cancelled
    });
    // Only the two .hlv files asked a question; the text project and the cancel raised no box.
    ASSERT_EQ(ui().boxes.size(), 2u);
    for (const auto& b : ui().boxes) {
        EXPECT_EQ(b.text, "Czy zatwierdzić te dane?"_cp);
        EXPECT_EQ(b.caption, "Potwierdź dane"_cp);
        EXPECT_EQ(b.flags, unsigned(MB_YESNO | MB_ICONQUESTION));
    }
    EXPECT_EQ(model().project.dane.inwestor, "Nowy");
    EXPECT_EQ(model().project.dane.inwestycja, "Sieć"_cp);
    EXPECT_EQ(tdane->sag_MainData->Cells(1, 1), "Nowy");
    // The file dialog offers hlv as its extension and starts with no file name.
    EXPECT_EQ(ui().file_dialogs.front().default_ext, "hlv");
    EXPECT_EQ(ui().file_dialogs.front().file_name, "");
}

TEST_F(ProjectDataDialog, ClearAsksOnEachPage) {
    model().project.dane.inwestor = "Gmina";
    // Three answers for three clears: No, then Yes on the main page, then Yes on the staff page.
    ui().answer(IDNO);
    ui().answer(IDYES);
    ui().answer(IDYES);
    open([](Ttdane& d) {
        d.sag_dane_kadra->SetCell(2, 3, "Projektant");
        user::click(d.tb_Clear);
        EXPECT_EQ(model().project.dane.inwestor, "Gmina");
        user::click(d.tb_Clear);
        EXPECT_EQ(d.sag_MainData->Cells(1, 1), "");
        // Clearing the main page leaves the staff table as it was.
        EXPECT_EQ(d.sag_dane_kadra->Cells(2, 3), "Projektant");
        user::choose_page(d.PageControl1, 1);
        user::click(d.tb_Clear);
        EXPECT_EQ(d.sag_dane_kadra->Cells(2, 3), "");
    });
    EXPECT_EQ(model().project.dane.inwestor, "");
    EXPECT_EQ(ui().boxes[0].text, "Czy usunąć wszystkie dane z poniższej tabeli?"_cp);
    EXPECT_EQ(ui().boxes[0].caption, "Usuwanie danych...");
    // Box 2 is the staff page's own question.
    EXPECT_EQ(ui().boxes[2].text, "Czy usunąć dane projektantów z poniższej tabeli?"_cp);
}

TEST_F(ProjectDataDialog, EditsGoToTheEstimatesCopyWhileTheEstimateWindowShows) {
    model().project.dane.inwestor = "Projekt";
    cost_data().estimates.resize(2);
    cost_data().current_estimate = 1;
    // While the estimate window shows, edits go to the current estimate's title, which is estimate
    // 1 here.
    tKosztorys->Show();
    open([](Ttdane& d) {
        user::click_cell(d.sag_MainData, 1, 1);
        user::type(d.sag_MainData, "Kosztorys");
        user::key(VK_RETURN);
    });
    EXPECT_EQ(cost_data().estimates[1].title.inwestor, "Kosztorys");
    // The other estimate and the project record are left as they were.
    EXPECT_EQ(cost_data().estimates[0].title.inwestor, "");
    EXPECT_EQ(model().project.dane.inwestor, "Projekt");
    tKosztorys->Hide();
    open([](Ttdane& d) {
        user::click_cell(d.sag_MainData, 1, 1);
        user::type(d.sag_MainData, "Inny");
        user::key(VK_RETURN);
    });
    // Once the estimate window is hidden, the same edit goes to the project record.
    EXPECT_EQ(model().project.dane.inwestor, "Inny");
}

}  // namespace
