// The drawing command as a job the user may stop: a drawing stopped by its
// feedback, by "Przerwij" or by Esc, and one that passes the drawing's
// budget, each leave the old file byte for byte and no temporary file; the
// window hears nothing else while the drawing runs; a drawing without a
// file writes none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/dxf_groups.h"
#include "drawing/profile_sheet_support.h"
#include "files/project_writer.h"
#include "forms/rys1.h"
#include "model/project_edit.h"
#include "model/flows.h"
#include "model/recalculation.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/input.h"
#include "platform/job_feedback.h"
#include "platform/paths.h"

namespace {

using namespace profile_sheet_test;

// A job stopped at a chosen check.
struct stop_at : job_feedback {
    explicit stop_at(long check) : at(check) {}
    long at;
    void poll() override {
        if (checks() == at) cancel();
    }
};

class DrawingJob : public SheetTest {
protected:
    static constexpr int profiles = 6;

    DrawingJob() {
        // Six profiles of 400 nodes with their values in four rows of the
        // table: a sheet of 4 MB, two chunks of the sink.
        for (int p = 0; p < profiles; ++p) {
            const uint16_t q = line("K" + std::to_string(p + 1), static_cast<uint16_t>(p + 1), {0, 10});
            node_list& nodes = model().profiles[q].nodes;
            while (nodes.size() < 400) {
                wezel w = nodes.back();
                w.id = static_cast<uint16_t>(w.id + 1);
                w.odl += 10;
                nodes.push_back(w);
            }
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                wezel& w = nodes[i];
                w.dlug = i + 1 < nodes.size() ? 10 : 0;
                w.ter = w.ter_used = value_pair(120 - 0.01 * static_cast<double>(i));
                w.dno = value_pair(118 - 0.02 * static_cast<double>(i));
                w.fi = value_pair(200);
                w.wez = "S" + std::to_string(i + 1);
            }
        }
        shown_rows({"teren", "dno", "odleglosc", "wez"});
        write_file(file(), old_file);
        // The project as read: calculated, nothing to save.
        project_edit read(project_edit::kind::load);
        przelicz_przeplywy();
        for (uint16_t p = 0; p < model().profiles.size(); ++p) przelicz(p, false, all_columns);
    }
    ~DrawingJob() override {
        set_job_check_hook({});
        set_drawing_budget(0);
    }

    // Bytes no drawing writes: the file must come back as it was.
    const std::string old_file = std::string("stary rysunek\r\n\0\xff", 18);

    // The temporary files the configuration folder holds.
    static std::vector<std::string> temporary_files() {
        std::vector<std::string> out;
        for (const std::string& name : list_folder(folders().config_folder, "*", false))
            if (is_temp_file_name(name)) out.push_back(name);
        return out;
    }
    static std::string note() { return Form1->StatusBar1->Panels(0)->Text(); }

    // The drawing stopped: the old file, no temporary file, the note, the
    // progress gone, the project as it was.
    void expect_stopped(std::size_t nodes_before) {
        EXPECT_EQ(read_file(file()), old_file);
        EXPECT_TRUE(temporary_files().empty()) << temporary_files().front();
        EXPECT_EQ(note(), "Rysowanie przerwano; poprzedni plik rysunku pozostał bez zmian."_cp);
        EXPECT_FALSE(Form1->progres->Visible());
        EXPECT_FALSE(Form1->b_DrawingCancel->Visible());
        EXPECT_FALSE(model().project_modified);
        std::size_t nodes = 0;
        for (const odcinek& p : model().profiles) nodes += p.nodes.size();
        EXPECT_EQ(nodes, nodes_before);
        EXPECT_EQ(Application()->running_job(), nullptr);
    }
    static std::size_t node_count() {
        std::size_t nodes = 0;
        for (const odcinek& p : model().profiles) nodes += p.nodes.size();
        return nodes;
    }
};

TEST_F(DrawingJob, AStoppedDrawingLeavesTheOldFileByteForByteAndNoTemporaryFile) {
    // The project as a whole drawing leaves it (its values calculated, each
    // profile's datum noted), as its file would hold it.
    job_feedback first;
    Form1->draw_make("in", &first, false);
    std::string before;
    project_body(before);
    set_project_modified(false);
    const std::size_t nodes = node_count();
    // One check per profile recalculated, then one per chunk of the file
    // (the first as it starts): stopped at the second chunk, while the file
    // streams.
    stop_at job(profiles + 2);
    EXPECT_THROW(Form1->draw_make("in", &job), job_cancelled);
    EXPECT_EQ(job.checks(), profiles + 2);
    // The share done follows the progress bar: the blocks were written, the
    // sheet had begun.
    EXPECT_GE(job.progress(), 50);
    EXPECT_LT(job.progress(), 100);
    expect_stopped(nodes);
    // Stopped while the project is recalculated.
    stop_at early(2);
    EXPECT_THROW(Form1->draw_make("in", &early), job_cancelled);
    expect_stopped(nodes);
    std::string after;
    project_body(after);
    EXPECT_TRUE(after == before);
    // Nothing of the stopped drawings stays in the way of the next one.
    job_feedback whole;
    Form1->draw_make("in", &whole);
    EXPECT_GE(whole.checks(), profiles + 2);
    EXPECT_EQ(whole.progress(), 100);
    const std::string drawn = read_file(file());
    EXPECT_GT(drawn.size(), dxf_group_output::chunk_size);
    EXPECT_EQ(drawn.substr(drawn.size() - 5), "EOF\r\n");
    EXPECT_TRUE(temporary_files().empty());
}

TEST_F(DrawingJob, TheWindowHearsOnlyPrzerwijAndEscWhileItDraws) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "Przerwij");
        set_project_modified(false);
        const std::size_t nodes = node_count();
        int tried = 0;
        set_job_check_hook([&](job_feedback&, long check) {
            if (check != profiles + 2) return;
            // Nothing else can start meanwhile: not the statistics, not the
            // project commands, not a key.
            EXPECT_THROW(user::click(Form1->SpeedButton9), ScriptError);
            EXPECT_THROW(user::choose_menu(Form1->mi_Profile), ScriptError);
            EXPECT_THROW(user::key('N', ssCtrl), ScriptError);
            ++tried;
            if (escape) user::key(VK_ESCAPE);
            else user::click(Form1->b_DrawingCancel);
        });
        // The drawing as the preview's tab starts it.
        user::choose_page(Form1->PageControl1, Form1->ts_DrawingPreview->PageIndex());
        set_job_check_hook({});
        EXPECT_EQ(tried, 1);
        expect_stopped(nodes);
        user::choose_page(Form1->PageControl1, 0);
    }
}

TEST_F(DrawingJob, ADrawingPastItsBudgetStopsWithABoxNamingTheSheet) {
    // Past 1 MB at the second chunk.
    set_drawing_budget(dxf_group_output::chunk_size / 2);
    ui().boxes.clear();
    Application()->run_guarded([] { Form1->a_DrawMake->Execute(); });
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text,
              "Rysunek arkusza „profil podłużny” przekroczył 1 MB i został przerwany.\r"_cp
              "Poprzedni plik rysunku pozostał bez zmian."_cp);
    EXPECT_EQ(read_file(file()), old_file);
    EXPECT_TRUE(temporary_files().empty());
    EXPECT_FALSE(Form1->progres->Visible());
    // The default budget takes the sheet.
    set_drawing_budget(0);
    Form1->draw_make("in");
    EXPECT_NE(read_file(file()), old_file);
}

TEST_F(DrawingJob, ADrawingWithoutAFileDrawsTheSheetAndWritesNothing) {
    DeleteFile(file());
    job_feedback job;
    Form1->draw_make("in", &job, false);
    EXPECT_GT(job.checks(), profiles + 1);  // the sheet was drawn: chunks were checked
    EXPECT_FALSE(FileExists(file()));
    EXPECT_TRUE(temporary_files().empty());
}

}  // namespace
