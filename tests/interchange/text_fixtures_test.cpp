// Text files LibreOffice Calc made (tests/interchange/make_text_fixtures.py),
// imported through the command and its dialog and compared with the
// spreadsheets: surveyed points as a ";" CSV in UTF-8 and a TAB-separated
// text in Windows-1250, each with two header lines, Polish names and
// decimal commas, into a new profile; the levels of four nodes under the
// node table's titles, as a ";" CSV with every text quoted and as Calc's
// default comma CSV, its decimal commas quoted, into the first profile of a
// new project and into the named nodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/import.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/columns.h"
#include "model/project.h"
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

// The levels: S1 to S4, terrain 102.40, 102.10, 101.80, 101.90, pipe
// ordinates 100.50, 100.30, 100.10, 99.90, DN 200; the depths 1.90, 1.80,
// 1.70, 2.00.
const std::vector<std::string> level_names = {"S1", "S2", "S3", "S4"};
const std::vector<double> level_ter = {102.4, 102.1, 101.8, 101.9};
const std::vector<double> level_dno = {100.5, 100.3, 100.1, 99.9};
const std::vector<double> level_zag = {1.9, 1.8, 1.7, 2.0};

void expect_levels(const odcinek& p) {
    ASSERT_EQ(p.nodes.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const wezel& n = p.nodes[i];
        EXPECT_EQ(n.wez, level_names[i]) << i;
        EXPECT_NEAR(n.ter.s1, level_ter[i], 1e-9) << i;
        EXPECT_NEAR(n.dno.s2, level_dno[i], 1e-9) << i;
        EXPECT_NEAR(n.zag.s2, level_zag[i], 1e-9) << i;
        EXPECT_EQ(n.fi, value_pair(200)) << i;
    }
}

// Into the first profile of a new project, which enters slopes: the roles
// come from the titles, and the profile takes the pipe ordinates as they are.
TEST_F(TextFixtures, CalcsQuotedCsvGivesTheFirstProfileItsPipeOrdinates) {
    ASSERT_EQ(Form1->rg_ManuallyValue->ItemIndex(), 2);
    std::vector<std::string> titles;
    bool current = false;
    ui().choose_file(path_join(HALVOREN_TEXT_FIXTURES, "rzedne.csv"));
    ui().on_modal("TtImport", [&](TForm&) {
        TtImport& d = *tImport;
        current = d.rb_ToCurrentProfile->Checked();
        for (int c = 0; c < d.sag->ColCount(); ++c) titles.push_back(d.sag->Cells(c, 0));
        user::click(d.b_OK);
    });
    user::choose_menu(Form1->mi_Import);
    EXPECT_TRUE(current);
    EXPECT_EQ(titles, (std::vector<std::string>{"Węzeł"_cp, "Teren istn. [m n.p.m.]", "Rzędna rury [m n.p.m.]"_cp,
                                                "Średnica [mm]"_cp}));
    ASSERT_EQ(model().profiles.size(), 1u);
    expect_levels(model().profiles[0]);
    EXPECT_EQ(Form1->rg_ManuallyValue->ItemIndex(), 0);
}

// Into the named nodes, from the quoted CSV and from the comma CSV.
TEST_F(TextFixtures, CalcsQuotedAndCommaCsvUpdateTheNamedNodes) {
    for (const char* name : {"rzedne.csv", "rzedne_przecinek.csv"}) {
        SCOPED_TRACE(name);
        model().profiles.resize(1);
        auto& nodes = model().profiles[0].nodes;
        nodes.assign(4, wezel{});
        for (std::size_t i = 0; i < 4; ++i) {
            czysty_wezel(nodes[i]);
            nodes[i].id = static_cast<uint16_t>(i + 1);
            nodes[i].wez = level_names[i];
            nodes[i].dlug = 40;
        }
        Form1->tabs_odswiez(0);
        ui().choose_file(path_join(HALVOREN_TEXT_FIXTURES, name));
        ui().on_modal("TtImport", [&](TForm&) {
            TtImport& d = *tImport;
            EXPECT_EQ(d.sag->Cells(2, 1), "100,50");
            user::click(d.rb_UpdateNodes);
            user::click(d.b_OK);
        });
        user::choose_menu(Form1->mi_Import);
        EXPECT_TRUE(ui().boxes.empty());
        expect_levels(model().profiles[0]);
    }
}

}  // namespace
