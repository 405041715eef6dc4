// The commands that only look at the project or write elsewhere (the
// preview and its sheets, the drawing, printing and its dialog cancelled,
// the statistics and the bill, every export, the manhole sheet, "O
// projekcie", the search, the warnings, the drawing opened in CAD) leave
// what a save writes, the modified mark and the undo lists exactly as
// they were: on the sample as it opens, right after a node edit that
// moves nodes with records anchored to them, and right after an open. The
// records follow the nodes within the edit's own step (and within the
// open), so a look finds nothing to change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/project_journal.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/state.h"
#include "model/sumps.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "files/project_writer.h"
#include "model/utils.h"
#include "support/command_sweep.h"
#include "support/looking_commands.h"
#include "support/table_typing.h"

namespace {

class LookingCommands : public SweepTest {
protected:
    std::string out_folder() const { return home.file("looking"); }
    // The sewer profile of the sample, "Sieć kanalizacyjna", shown.
    static void show_sewer() {
        if (model().current_profile != sewer) user::choose_tab(Form1->tab_profile, sewer);
    }
    static constexpr uint16_t sewer = 2;
};

// The fields of the first line of a key ("ko0", "pr0", "rz0") of the
// sewer profile in a project's text (by default what a save writes now).
std::vector<std::string> saved_fields(const std::string& key, const std::string& text = saved_project_text()) {
    const std::size_t profile = text.find("nazwa=Sie\xe6 kanalizacyjna");
    const std::size_t at = text.find("\n" + key + "=", profile);
    if (profile == std::string::npos || at == std::string::npos) return {};
    const std::size_t from = at + key.size() + 2;
    std::string line = text.substr(from, text.find('\n', from) - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::size_t begin = 0;
    for (std::size_t sep; (sep = line.find('\xa4', begin)) != std::string::npos; begin = sep + 1)
        fields.push_back(line.substr(begin, sep - begin));
    fields.push_back(line.substr(begin));
    return fields;
}

double number(const std::vector<std::string>& fields, std::size_t i) {
    return i < fields.size() ? StrToFloatDef(fix_decimal_separator(fields[i]), -1) : -1;
}

// S1 of the sewer profile moved from 10 to 13 through the table: every node
// after it moves along, the lengths (taken from the plan coordinates) stay.
void move_first_manhole() { type_into_cell(column_kind::odl, 0, "13"); }

TEST_F(LookingCommands, LeaveTheSampleAsItOpened) {
    for (const sweep_command& c : looking_commands(out_folder())) check_looks(c.name, c.run);
    // The commands reached what they write: the exports the sample's
    // networks allow (its water main of one node is refused by EPANET's
    // checks, and says so), the printed file, the drawing.
    for (const char* f : {"looking_swmm.inp", "looking_table.htm", "looking_table.csv"})
        EXPECT_TRUE(FileExists(path_join(out_folder(), f))) << f;
    ASSERT_EQ(ui().printer_.documents.size(), 1u);
    EXPECT_EQ(ExtractFileName(ui().printer_.documents[0].output_file), "print.pdf");
    EXPECT_TRUE(FileExists(path_join(folders().config_folder, "rysunek.dxf")));
}

TEST_F(LookingCommands, LeaveTheProjectRightAfterANodeEdit) {
    for (const sweep_command& c : looking_commands(out_folder())) {
        reopen_sample();
        show_sewer();
        move_first_manhole();
        ASSERT_TRUE(modified());
        check_looks(c.name + ", right after a node edit", c.run);
    }
}

TEST_F(LookingCommands, LeaveTheProjectRightAfterAnOpen) {
    for (const sweep_command& c : looking_commands(out_folder())) {
        reopen_sample();
        ASSERT_FALSE(modified());
        check_looks(c.name + ", right after an open", c.run);
    }
}

// A row inserted and not yet filled stays where the user put it: the
// drawing draws the profile as the table shows it.
TEST_F(LookingCommands, AnEmptyRowStaysWhenThePreviewShows) {
    show_sewer();
    Form1->sg1->FocusCell(model().position_of(column_kind::ter), 3, true);
    user::focus(Form1->sg1);
    user::key(VK_INSERT);
    ASSERT_EQ(model().profiles[sewer].nodes.size(), 4u);
    for (const sweep_command& c : looking_commands(out_folder()))
        if (c.name ==
                "tab Podgl\xc4\x85"
                "d" ||
            c.name == "action a_DrawMake")
            check_looks(c.name + ", an empty row in the table", c.run);
    EXPECT_EQ(model().profiles[sewer].nodes.size(), 4u);
}

// The sample's sumps serve S1 and S2 of the sewer profile, whose objects
// are no sump: S2 made one, the drawing finds its bottom, and the sump
// list's "Edytuj" shows its sheet (the first sump, at S1, is refused with a
// note).
TEST_F(LookingCommands, TheManholeSheetOfASumpThatServesANode) {
    show_sewer();
    type_into_cell(column_kind::obiekt, 1, "sump");
    user::choose_page(Form1->PageControl1, Form1->ts_DrawingPreview->PageIndex());
    for (const sweep_command& c : looking_commands(out_folder()))
        if (c.name == "button tb_PreviewSump") check_looks(c.name + ", a sump that serves a node", c.run);
    EXPECT_EQ(Form1->tb_PreviewSump->Tag, 101);
}

TEST_F(LookingCommands, ANodeEditTakesItsRecordsAlongInItsOwnStep) {
    show_sewer();
    // As the sample opens, its lengths follow the plan coordinates: S1
    // (5512345,125; 4623456,5) to S2 (5512346,125; 4623455,5) and S2 to S3
    // (5512347,125; 4623454,5) are each sqrt(1 + 1) = 1,41421356 m, so from
    // S1 at 10: S2 at 11,41421356, S3 at 12,82842712. The crossing is
    // anchored to S2 (id 2), the casing pipe to S1 (id 1), the section and
    // the additional ordinate to S3 (id 9).
    const double root_two = 1.4142135623730951;
    EXPECT_NEAR(number(saved_fields("ko0"), 6), 10 + root_two, 1e-9);
    EXPECT_NEAR(number(saved_fields("pr0"), 3), 10 + 2 * root_two, 1e-9);
    const std::string before = saved_project_text();

    // S1 typed at 13: S2 at 13 + 1,41421356 = 14,41421356, S3 at
    // 13 + 2 x 1,41421356 = 15,82842712. A save right after writes the
    // records where their nodes now stand.
    move_first_manhole();
    ASSERT_TRUE(zapisz_projekt());
    const std::string file = read_file(sample_path);
    EXPECT_NEAR(number(saved_fields("ko0", file), 6), 13 + root_two, 1e-9);
    EXPECT_NEAR(number(saved_fields("ro0", file), 6), 13, 1e-9);
    EXPECT_NEAR(number(saved_fields("pr0", file), 3), 13 + 2 * root_two, 1e-9);
    EXPECT_NEAR(number(saved_fields("rz0", file), 2), 13 + 2 * root_two, 1e-9);
    EXPECT_NEAR(number(saved_fields("gr0", file), 2), 13 + root_two, 1e-9);
    EXPECT_NEAR(number(saved_fields("te0", file), 2), 13, 1e-9);
    // The crossing's twin ("Przyłącze nr 2") is a profile of one node, so it
    // has no pipe at the link point: the crossing keeps the medium, level and
    // diameter the file gave it.
    const std::vector<std::string> crossing = saved_fields("ko0", file);
    ASSERT_GE(crossing.size(), 6u);
    EXPECT_EQ(crossing[2], "gaz \x9c/c");
    EXPECT_NEAR(number(crossing, 4), 119.25, 1e-9);
    EXPECT_NEAR(number(crossing, 5), 160, 1e-9);
    const std::string edited = saved_project_text();

    // Showing the preview finds nothing to change.
    check_looks(
        "tab Podgl\xc4\x85"
        "d after the edit",
        [] {
            user::choose_page(Form1->PageControl1, Form1->ts_DrawingPreview->PageIndex());
            user::choose_page(Form1->PageControl1, Form1->ts_Data->PageIndex());
        });
    EXPECT_FALSE(modified());

    // One Ctrl+Z takes back the edit and the records' new anchors together,
    // one Ctrl+Y does both again.
    undo_key();
    EXPECT_TRUE(saved_project_text() == before) << first_difference(before, saved_project_text());
    EXPECT_NEAR(number(saved_fields("ko0"), 6), 10 + root_two, 1e-9);
    redo_key();
    EXPECT_TRUE(saved_project_text() == edited) << first_difference(edited, saved_project_text());
}

}  // namespace
