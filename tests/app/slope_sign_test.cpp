// One sign for every slope shown: positive where the pipe falls in its
// profile's flow direction, whichever way the profile is drawn. A side
// sewer typed from its outlet S5 to S13 and flowing "<--" (from S13 to S5)
// falls towards S5; the node table, the profile sheet's slope row, the
// scheme's segment description and the documents' variable all show that
// fall as a positive slope, and a slope typed into the table is read the
// same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/columns.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"

namespace {

// The texts of a drawing file's TEXT entities.
std::vector<std::string> drawn_texts(const std::string& path) {
    const std::vector<std::string> lines = read_lines(path);
    std::vector<std::string> out;
    bool in_text = false;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string code = Trim(lines[i]);
        if (code == "0") in_text = lines[i + 1] == "TEXT";
        else if (code == "1" && in_text) out.push_back(lines[i + 1]);
    }
    return out;
}

bool holds(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class SlopeSign : public ProgramTest {
protected:
    SlopeSign() {
        keep_entered_values();
        prog->show_main_window();
        model().profiles.clear();
        // S5 at 0, S12 at 50, S13 at 100; the inverts rise from S5:
        // 100.000, 100.295, 100.630. In the table's order (S5 to S13) the
        // slopes are (100.000 - 100.295) / 50 = -0.59 % and (100.295 -
        // 100.630) / 50 = -0.67 %; in the flow (S13 to S5) the pipe falls
        // 0.67 % and then 0.59 %.
        const uint16_t p = add_profile("Boczny", 1, {0, 50, 100});
        odcinek& b = model().profiles[p];
        b.stala = 3;
        b.rysuj = true;
        b.networktype = 'k';
        b.pl2r_wart = false;
        const char* names[] = {"S5", "S12", "S13"};
        const double inverts[] = {100.0, 100.295, 100.63};
        for (std::size_t i = 0; i < 3; ++i) {
            wezel& w = b.nodes[i];
            w.wez = names[i];
            w.ter = w.ter_used = value_pair(102);
            w.dno = value_pair(inverts[i]);
            w.fi = value_pair(200);
            w.mat = "PVC";
            w.dlug = i < 2 ? 50 : 0;
        }
        b.nodes[0].spad = -0.59;
        b.nodes[1].spad = -0.67;
        Form1->tabs_odswiez(0);
    }
    static wezel& node(std::size_t i) { return model().profiles[0].nodes[i]; }
    static int col(column_kind k) { return model().position_of(k); }
    static std::string cell(column_kind k, int node_index) { return Form1->table_text(col(k), node_index + 2); }
    std::vector<std::string> draw(TToolButton* sheet) {
        sheet->SetDown(true);
        Form1->draw_make("in");
        return drawn_texts(folders().config_folder + "rysunek.dxf");
    }
};

TEST_F(SlopeSign, ABranchDrawnAgainstItsFlowShowsItsFallAsAPositiveSlopeEverywhere) {
    // The node table.
    EXPECT_EQ(cell(column_kind::spad, 0), "0.59");
    EXPECT_EQ(cell(column_kind::spad, 1), "0.67");

    // The profile sheet's slope row: the slope after the material and the
    // diameter, as the table shows it.
    const std::vector<std::string> profile = draw(Form1->tb_PreviewProfile);
    EXPECT_TRUE(holds(profile, "0.59"));
    EXPECT_TRUE(holds(profile, "0.67"));
    EXPECT_FALSE(holds(profile, "-0.59"));

    // The scheme's segment descriptions and the documents' variable.
    Form1->cb_SectionDescription->SetText("i=@_td_spadek@_td_spadek_jednostka");
    const std::vector<std::string> scheme = draw(Form1->tb_PreviewScheme);
    EXPECT_TRUE(holds(scheme, "i=0.59%")) << "the scheme";
    EXPECT_TRUE(holds(scheme, "i=0.67%")) << "the scheme";
    EXPECT_FALSE(holds(scheme, "i=-0.59%"));
    EXPECT_EQ(tskojarzone->wypelnij_linie("@_td_spadek", "txt", 0, 0, 0, 0), "0.59");

    // A slope typed in is read in the flow direction too: 0.80 at S5 makes
    // the pipe from S12 fall 0.80 % towards S5, stored in the table's order
    // as -0.80.
    Form1->sg1->FocusCell(col(column_kind::spad), 2, true);
    user::focus(Form1->sg1);
    user::key(VK_F2);
    Form1->sg1->SetEditorText("");
    user::type(Form1->sg1, "0.80");
    user::key(VK_RETURN);
    EXPECT_DOUBLE_EQ(node(0).spad, -0.8);
    EXPECT_EQ(cell(column_kind::spad, 0), "0.80");

    // The same profile turned to flow "-->" (S5 to S13) rises in its flow:
    // its slopes are shown negative, adverse.
    model().profiles[0].pl2r_wart = true;
    Form1->tabs_odswiez(0);
    EXPECT_EQ(cell(column_kind::spad, 0), "-0.80");
    EXPECT_EQ(cell(column_kind::spad, 1), "-0.67");
}

}  // namespace
