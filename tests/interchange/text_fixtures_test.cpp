// Text files LibreOffice Calc made from a spreadsheet of surveyed points
// (tests/interchange/make_text_fixtures.py): a ";" CSV in UTF-8 and a
// TAB-separated text in Windows-1250, each with two header lines, Polish
// names and decimal commas, imported into a new profile through the
// command and its dialog and compared with the spreadsheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/import.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/columns.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/text_import_play.h"

namespace {

using text_import_play::role;

class TextFixtures : public ProgramTest {
protected:
    TextFixtures() {
        prog->show_main_window();
        decimal_separator = ',';
        euro_rounding = false;
    }
};

struct point {
    std::string name;
    double ter, x, y;
    std::string description;
};

TEST_F(TextFixtures, CalcsCsvAndTabTextGiveTheSpreadsheetsPoints) {
    const std::vector<point> points = {
        {"Ś1"_cp, 101.25, 5432.1, 6789.25, "studzienka"},
        {"Żuraw2"_cp, 100.8, 5450, 6790.5, "zasuwa"},
        {"Łęg3"_cp, 99.95, 5471.35, 6792.75, "trójnik"_cp},
        {"Ó4"_cp, 99.4, 5490, 6795, "hydrant"},
    };
    const struct {
        const char* file;
        bool blank, tab, semicolon;
    } files[] = {{"punkty.csv", false, false, true}, {"punkty.txt", false, true, false}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const std::string path = path_join(HALVOREN_TEXT_FIXTURES, f.file);
        ASSERT_TRUE(FileExists(path));
        int header = -1;
        std::vector<std::string> first_row;
        ui().choose_file(path);
        ui().on_modal("TtImport", [&](TForm&) {
            TtImport& d = *tImport;
            header = d.se_header_count->Value();
            for (TCheckBox* box : {d.cb_Space, d.cb_Tab, d.cb_Semicolon})
                if (box->Checked()) user::click(box);
            if (f.blank) user::click(d.cb_Space);
            if (f.tab) user::click(d.cb_Tab);
            if (f.semicolon) user::click(d.cb_Semicolon);
            for (int c = 0; c < d.sag->ColCount(); ++c) first_row.push_back(d.sag->Cells(c, 1));
            role(0, column_kind::wez);
            role(1, column_kind::ter);
            role(2, column_kind::wsplx);
            role(3, column_kind::wsply);
            role(4, column_kind::kom);
            user::click(d.rb_ToNewProfile);
            user::click(d.b_OK);
        });
        const std::size_t before = model().profiles.size();
        user::choose_menu(Form1->mi_Import);
        EXPECT_EQ(header, 2);
        EXPECT_EQ(first_row, (std::vector<std::string>{"Ś1"_cp, "101,25", "5432,10", "6789,25", "studzienka"}));
        ASSERT_EQ(model().profiles.size(), before + 1);
        const auto& n = model().profiles.back().nodes;
        ASSERT_EQ(n.size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(n[i].wez, points[i].name) << i;
            EXPECT_EQ(n[i].ter, value_pair(points[i].ter)) << i;
            EXPECT_EQ(n[i].wsplx, points[i].x) << i;
            EXPECT_EQ(n[i].wsply, points[i].y) << i;
            EXPECT_EQ(n[i].kom, points[i].description) << i;
        }
    }
}

}  // namespace
