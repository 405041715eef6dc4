// Naming a branch's end node after a node of the main sewer in the real
// window: no box stops the typing, the click and the value typed right
// after the Enter reach their cell, the strip over the table names what it
// offers, the branch keeps its invert, and one Ctrl+Z takes the copy and
// the name back. In a profile that keeps its depths the copy keeps the
// pipe level as the strip promises, and names the depth it changes.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>

#include <string>
#include <vector>

#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/columns.h"
#include "model/project.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"

namespace rename_offer_test {

class RenameOffer : public MainWindowTest {
protected:
    // Every modal box that shows is noted and answered Yes (a box that
    // should not come must not hang the test).
    std::vector<std::string> boxes;
    QTimer watch;

    void SetUp() override {
        MainWindowTest::SetUp();
        QObject::connect(&watch, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back(gui::cp(box->text()));
                box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->accept();
            }
        });
        watch.start(5);
    }
    void TearDown() override {
        watch.stop();
        MainWindowTest::TearDown();
    }
    static odcinek& profile(int i) { return model().profiles.at(static_cast<std::size_t>(i)); }
    // Two storm-drain profiles of two nodes each, the pipe levels
    // entered: `first` of the length given, then `second`.
    static void two_profiles(const char* first, double first_length, const char* second, double second_length) {
        model().profiles.clear();
        for (uint16_t id : {uint16_t{1}, uint16_t{2}}) {
            odcinek p;
            p.nazwa = id == 1 ? first : second;
            p.idp = id;
            p.rysuj = true;
            p.networktype = 'k';
            p.stala = 0;  // the inverts kept, the slopes follow from them
            const double length = id == 1 ? first_length : second_length;
            for (int i = 0; i < 2; ++i) {
                wezel w;
                w.id = static_cast<uint16_t>(i + 1);
                czysty_wezel(w);
                w.odl = i == 0 ? 0 : length;
                w.dlug = i == 0 ? length : 0;
                w.fi = value_pair(200);
                p.nodes.push_back(w);
            }
            model().profiles.push_back(p);
        }
    }
    // The main sewer K1 with the manhole S4 (terrain 101.80, invert 99.53)
    // and the branch K1.1 of 30 m, inverts 100.14 and 99.90, shown.
    static void sewer_and_branch() {
        two_profiles("K1", 40, "K1.1", 30);
        wezel& s4 = profile(0).nodes[1];
        s4.wez = "S4";
        s4.ter = s4.ter_used = value_pair(101.8);
        s4.dno = value_pair(99.53);
        s4.obiekt = "sump";
        s4.wsplx = 100;
        s4.wsply = 200;
        profile(1).nodes[0].dno = value_pair(100.14);
        // The branch starts 30 m west of S4: the length the coordinates
        // give once S4's come along is the same 30 m.
        profile(1).nodes[0].wsplx = 70;
        profile(1).nodes[0].wsply = 200;
        profile(1).nodes[1].dno = value_pair(99.90);
        Form1->tabs_odswiez(1);
    }
    void ctrl_z() {
        key(key_target(), Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
        settle();
    }
};

TEST_F(RenameOffer, TheTypingGoesOnAndTheOfferedCopyIsOneUndoStepWithTheName) {
    sewer_and_branch();
    settle();
    click_cell(Form1->sg1, col(column_kind::wez), 3);
    type("S4");
    key(key_target(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // Right after the Enter: a click on the first node's comment and the
    // comment typed there.
    click_cell(Form1->sg1, col(column_kind::kom), 2);
    type("start");
    key(key_target(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    if (editor() && editor()->isVisible()) key(editor(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    settle();
    EXPECT_TRUE(boxes.empty()) << cp1250_to_utf8(boxes.empty() ? "" : boxes[0]);
    EXPECT_EQ(profile(1).nodes[1].wez, "S4");
    EXPECT_EQ(profile(1).nodes[0].kom, "start");
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::kom), 2), "start");

    // The strip names what the copy takes, by the column titles the table
    // shows in the language in use, and offers the pipe ordinate apart.
    QWidget* strip = widget(Form1->p_NodeCopyOffer);
    ASSERT_TRUE(strip->isVisible());
    const std::string offer = Form1->l_NodeCopyOffer->Caption();
    for (const column_kind k : {column_kind::ter, column_kind::obiekt}) {
        const std::string& title = model().column_titles.at(static_cast<std::size_t>(index_of(k)));
        ASSERT_FALSE(title.empty());
        EXPECT_NE(offer.find(title), std::string::npos) << cp1250_to_utf8(offer) << " / " << cp1250_to_utf8(title);
    }
    EXPECT_NE(offer.find("\"S4\""), std::string::npos) << cp1250_to_utf8(offer);
    EXPECT_NE(offer.find("\"K1\""), std::string::npos) << cp1250_to_utf8(offer);
    EXPECT_TRUE(widget(Form1->b_NodeCopyWithPipe)->isVisible());
    screenshot(window(*Form1), "rename_offer");
    auto* copy = qobject_cast<QPushButton*>(widget(Form1->b_NodeCopy));
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->isVisible());
    QTest::mouseClick(copy, Qt::LeftButton);
    settle();
    EXPECT_FALSE(strip->isVisible());
    const wezel& end = profile(1).nodes[1];
    EXPECT_DOUBLE_EQ(end.ter.s1, 101.8);
    EXPECT_EQ(end.obiekt, "sump");
    // The branch's invert stays: 0.8 % over 30 m, (100.14 - 99.90) / 30.
    EXPECT_DOUBLE_EQ(end.dno.s1, 99.90);
    EXPECT_NEAR(profile(1).nodes[0].spad, 0.8, 1e-9);
    // The typing goes on in the table.
    EXPECT_TRUE(table->hasFocus() || (editor() && editor()->hasFocus()));

    // One Ctrl+Z: the copy and the name; the comment typed between stays.
    ctrl_z();
    EXPECT_EQ(end.wez, "");
    EXPECT_EQ(end.obiekt, "");
    EXPECT_DOUBLE_EQ(end.ter.s1, 0);
    EXPECT_EQ(profile(1).nodes[0].kom, "start");
    EXPECT_TRUE(boxes.empty());
}

// Depths entered ("&Zagłębienie" in the side panel): H2 at terrain 104.10
// and depth 1.70 has its pipe at 102.40. Renamed W9 after the node of
// profile W at terrain 102.70, "Kopiuj" takes that terrain and the pipe
// stays at 102.40: the depth becomes 102.70 - 102.40 = 0.30.
TEST_F(RenameOffer, ACopyInDepthEntryKeepsThePipeLevelAndTheDepthFollows) {
    two_profiles("W", 30, "H", 30);
    profile(1).stala = 1;
    wezel& w9 = profile(0).nodes[1];
    w9.wez = "W9";
    w9.ter = w9.ter_used = value_pair(102.70);
    w9.dno = value_pair(101.00);
    w9.zag = value_pair(1.70);
    odcinek& h = profile(1);
    h.nodes[0].ter = h.nodes[0].ter_used = value_pair(104.50);
    h.nodes[0].zag = value_pair(1.50);
    h.nodes[1].wez = "H2";
    h.nodes[1].ter = h.nodes[1].ter_used = value_pair(104.10);
    h.nodes[1].zag = value_pair(1.70);
    Form1->tabs_odswiez(1);
    settle();
    ASSERT_EQ(Form1->rg_ManuallyValue->ItemIndex(), 1);
    ASSERT_NEAR(h.nodes[1].dno.s1, 102.40, 1e-9);

    click_cell(Form1->sg1, col(column_kind::wez), 3);
    type("W9");
    enter();
    QWidget* strip = widget(Form1->p_NodeCopyOffer);
    ASSERT_TRUE(strip->isVisible());
    const std::string offer = Form1->l_NodeCopyOffer->Caption();
    const std::string& depth = model().column_titles.at(static_cast<std::size_t>(index_of(column_kind::zag)));
    EXPECT_NE(offer.find(depth), std::string::npos) << cp1250_to_utf8(offer);
    EXPECT_TRUE(widget(Form1->b_NodeCopyWithPipe)->isVisible());
    screenshot(window(*Form1), "rename_offer_depth_entry");
    auto* copy = qobject_cast<QPushButton*>(widget(Form1->b_NodeCopy));
    ASSERT_NE(copy, nullptr);
    QTest::mouseClick(copy, Qt::LeftButton);
    settle();
    const wezel& end = profile(1).nodes[1];
    EXPECT_EQ(end.wez, "W9");
    EXPECT_DOUBLE_EQ(end.ter.s1, 102.70);
    EXPECT_NEAR(end.dno.s1, 102.40, 1e-9);
    EXPECT_NEAR(end.zag.s1, 0.30, 1e-9);
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::dno), 3), std::string("102") + decimal_separator + "40");
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::zag), 3), std::string("0") + decimal_separator + "30");
    EXPECT_TRUE(boxes.empty());
}

}  // namespace rename_offer_test
