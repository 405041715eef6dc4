// The preview tab of the main window showing a household treatment plant:
// the building, the tanks and the distribution, closing and collecting
// boxes of its profile go through the drawing command into the preview.
#include <QImage>
#include <QTabBar>
#include <QtTest/QtTest>

#include <string>
#include <vector>

#include "drawing/profile_sheet.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "gui/gui_fixture.h"
#include "gui/qt_text.h"
#include "model/project.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "widgets/zoom_panel.h"
#include "support/sump_edits.h"

namespace nodes_test {

class NodeObjectsPreview : public GuiTest {
protected:
    void SetUp() override {
        decimal_separator = ',';
        euro_rounding = false;
        prog->show_main_window();
        settle();
    }

    static wezel station(uint16_t id, const std::string& name, double chainage, double terrain, double pipe,
                         double diameter, const std::string& object) {
        wezel w;
        w.id = id;
        czysty_wezel(w);
        w.odl = chainage;
        w.ter = w.ter_used = w.terp = w.terp_used = value_pair(terrain);
        w.dno = value_pair(pipe);
        w.zag = value_pair(terrain - pipe);
        w.fi = value_pair(diameter);
        w.wez = name;
        w.obiekt = object;
        return w;
    }

    // The plant's sewage profile: building, septic tank, distribution box,
    // closing box and collecting well, with the boxes' sampling tube.
    static void treatment_plant() {
        node_list nodes = {station(1, "B1", 0, 101.0, 99.9, 160, "budynek"),
                           station(2, "O1", 6, 100.9, 99.8, 160, "epurbloc"),
                           station(3, "R1", 12, 100.7, 99.4, 110, "sl-rr"),
                           station(4, "D1", 24, 100.6, 99.3, 110, "sl-rbou"),
                           station(5, "Z1", 36, 100.4, 99.1, 110, "sl-rcolv")};
        for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
            nodes[i].dlug = nodes[i + 1].odl - nodes[i].odl;
            nodes[i].spad = (nodes[i].dno.s2 - nodes[i + 1].dno.s1) / nodes[i].dlug * 100;
        }
        odcinek p;
        p.nazwa = "Oczyszczalnia";
        p.idp = 1;
        p.networktype = 'k';
        p.rysuj = true;
        p.stala = 3;
        p.poziom = true;
        p.poziom_wart = 96;
        p.nodes = nodes;
        model().profiles = {p};
        clear_sumps();
        for (int e : {element_ter, element_rura, element_obi, element_obi_symb}) {
            linia_def& d = settings().line_defs.at(static_cast<std::size_t>(e));
            d.draw = true;
            d.media = "a";
        }
        Form1->cb_DrainagePiezometer->SetChecked(true);
    }

    // The inserts of a block in the ENTITIES section of the drawing file
    // the preview shows.
    static int inserts_of(const std::string& block) {
        const std::string text = read_file(folders().config_folder + "rysunek.dxf");
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find("\r\n", start);
            lines.push_back(text.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 2;
        }
        bool entities = false;
        bool in_insert = false;
        int n = 0;
        for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
            const std::string code = Trim(lines[i]);
            const std::string& value = lines[i + 1];
            if (code == "2" && value == "ENTITIES") entities = true;
            if (code == "0") in_insert = entities && value == "INSERT";
            if (in_insert && code == "2" && value == block) ++n;
        }
        return n;
    }
};

TEST_F(NodeObjectsPreview, TheTreatmentPlantStandsOnThePreviewedProfileSheet) {
    treatment_plant();
    Form1->tb_PreviewProfile->SetDown(true);
    Form1->Zoombox->SetColor(clBlack);
    // The preview's tab is clicked, as a person opens it.
    click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
    ASSERT_TRUE(Form1->Zoombox->view_set());
    // Each box once, at its node, and the sampling tube beside the closing box.
    for (const char* block : {"SLRR", "SLRBOU", "SLRCOLV", "PIEZO"}) EXPECT_EQ(inserts_of(block), 1) << block;
    const QImage image = widget(Form1->Zoombox->box())->grab().toImage();
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            drawn += c.red() > 20 || c.green() > 20 || c.blue() > 20;
        }
    EXPECT_GT(drawn, 500);
    screenshot(window(*Form1), QStringLiteral("TForm1_podglad_oczyszczalnia"));
}

}  // namespace nodes_test
