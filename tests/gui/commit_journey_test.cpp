// Journeys through the real main window on the road of a typed value: the
// section typed on the last node before the next one exists, a number the
// column cannot hold refused with a message (in both languages) and a
// negative depth in red, and a column pasted with Ctrl+V and taken back
// with one Ctrl+Z.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QtTest>

#include <string>
#include <vector>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/columns.h"
#include "model/messages.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/input.h"
#include "platform/sysutils.h"

namespace {

class CommitJourney : public MainWindowTest {
protected:
    static node_list& nodes() { return model().profiles.at(model().current_profile).nodes; }
    static const std::string& cell(column_kind k, int node) { return Form1->sg1->Cells(col(k), node + 2); }
    // Lengths and the kept values (0 pipe ordinates, 2 slopes) entered, by
    // the radio buttons a user clicks.
    void lengths_and_pipe_levels_entered(int kept_item = 0) {
        auto distance = widget(Form1->rg_ManuallyValueDistance)->findChildren<QRadioButton*>();
        auto kept = widget(Form1->rg_ManuallyValue)->findChildren<QRadioButton*>();
        ASSERT_EQ(distance.size(), 2);
        ASSERT_EQ(kept.size(), 4);
        QTest::mouseClick(distance[0], Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
        QTest::mouseClick(kept[kept_item], Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
        settle();
        ASSERT_EQ(Form1->rg_ManuallyValueDistance->ItemIndex(), 0);
        ASSERT_EQ(Form1->rg_ManuallyValue->ItemIndex(), kept_item);
    }
    // The next box that opens: its text and icon kept, its picture taken,
    // the button pressed.
    struct seen_box {
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };
    void answer_next_box(QMessageBox::StandardButton button, seen_box& seen, const QString& picture = {}) {
        QTimer::singleShot(0, [button, &seen, picture] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen.text = box->text();
            seen.icon = box->icon();
            if (!picture.isEmpty()) screenshot(box, picture);
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        });
    }
    // The text put on the clipboard, pasted with Ctrl+V at the node's cell
    // of the column, the question that follows answered.
    void paste_at(column_kind k, int node, const char* text, QMessageBox::StandardButton answer, seen_box& asked) {
        qt().set_clipboard_text(text);
        click_cell(Form1->sg1, col(k), node + 2);
        answer_next_box(answer, asked);
        ctrl(Qt::Key_V, QStringLiteral("\x16"));
    }
    // As type_cell, for a value the column refuses: the box that opens at
    // Enter is answered with OK.
    void type_refused(column_kind k, int node, const std::string& text, seen_box& seen, const QString& picture = {}) {
        click_cell(Form1->sg1, col(k), node + 2);
        type(text);
        answer_next_box(QMessageBox::Ok, seen, picture);
        enter();
    }
};

TEST_F(CommitJourney, TheSectionTypedOnTheLastNodeStaysInSightAndTheNextNodeContinuesIt) {
    ASSERT_TRUE(nodes().empty());
    lengths_and_pipe_levels_entered();
    // Node 1, row by row: its levels, then the section to node 2.
    type_cell(column_kind::ter, 0, "102.5");
    type_cell(column_kind::dno, 0, "100");
    type_cell(column_kind::dlug, 0, "25");
    type_cell(column_kind::spad, 0, "2");
    type_cell(column_kind::fi, 0, "300");
    ASSERT_EQ(nodes().size(), 1u);
    EXPECT_EQ(cell(column_kind::dlug, 0), "25.00");
    EXPECT_EQ(cell(column_kind::spad, 0), "2.00");
    EXPECT_EQ(cell(column_kind::fi, 0), "300");
    EXPECT_DOUBLE_EQ(nodes()[0].dlug, 25);
    EXPECT_DOUBLE_EQ(nodes()[0].spad, 2);
    EXPECT_EQ(nodes()[0].fi, value_pair(300));
    screenshot(window(*Form1), QStringLiteral("TForm1_last_node_section"));

    // Down on the last row adds node 2 at the end of the section.
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    key(table, Qt::Key_Down);
    settle();
    ASSERT_EQ(nodes().size(), 2u);
    EXPECT_EQ(cell(column_kind::odl, 1), "25.00");
    EXPECT_EQ(cell(column_kind::dno, 1), "99.50");
    EXPECT_EQ(cell(column_kind::dlug, 0), "25.00");
    EXPECT_EQ(cell(column_kind::spad, 0), "2.00");
    type_cell(column_kind::ter, 1, "102");
    EXPECT_EQ(cell(column_kind::zag, 1), "2.50");
    screenshot(window(*Form1), QStringLiteral("TForm1_next_node_continues_section"));
}

TEST_F(CommitJourney, ANumberTheColumnCannotHoldIsRefusedAndANegativeDepthShowsRed) {
    lengths_and_pipe_levels_entered();
    type_cell(column_kind::ter, 0, "101");
    type_cell(column_kind::dno, 0, "99");
    type_cell(column_kind::dlug, 0, "20");
    const std::size_t steps = model().undo_list.size();

    // The program starts in the locale's language; the other one follows.
    const bool english = topcje->cb_Language->Text() == "english";
    seen_box seen;
    type_refused(column_kind::dlug, 0, "-40", seen,
                 english ? QStringLiteral("TForm1_value_refused_english")
                         : QStringLiteral("TForm1_value_refused_polski"));
    const std::string length = model().column_titles[static_cast<std::size_t>(index_of(column_kind::dlug))];
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_TRUE(seen.text.contains(gui::qs("\"" + length + "\""))) << seen.text.toStdString();
    const auto range = [](const char* low, const char* high) {
        return gui::qs(format_language_text(msg("msg_RangeFromTo", "od %s do %s"),
                                            {std::string(low), std::string(high)}));
    };
    EXPECT_TRUE(seen.text.contains(range("0", "1000000") + " m")) << seen.text.toStdString();
    EXPECT_DOUBLE_EQ(nodes()[0].dlug, 20);
    EXPECT_EQ(cell(column_kind::dlug, 0), "20.00");
    EXPECT_EQ(model().undo_list.size(), steps);

    type_refused(column_kind::dno, 0, "99999999999999999999", seen);
    EXPECT_TRUE(seen.text.contains(range("-1000000", "1000000"))) << seen.text.toStdString();
    EXPECT_EQ(nodes()[0].dno, value_pair(99));
    EXPECT_EQ(cell(column_kind::zag, 0), "2.00");

    // A pipe laid above the terrain is stored; its depth shows red.
    type_cell(column_kind::dno, 0, "101.3");
    EXPECT_EQ(nodes()[0].dno, value_pair(101.3));
    EXPECT_EQ(cell(column_kind::zag, 0), "-0.30");
    EXPECT_EQ(Form1->sg1->effective_font(col(column_kind::zag), 2).Color, clRed);
    click_cell(Form1->sg1, col(column_kind::ter), 2);  // the depth cell not selected: its red shows
    screenshot(window(*Form1), QStringLiteral("TForm1_negative_depth"));
    type_cell(column_kind::dno, 0, "99");
    EXPECT_NE(Form1->sg1->effective_font(col(column_kind::zag), 2).Color, clRed);

    // In the other language the message speaks it: chosen in the settings.
    topcje->Show();
    settle();
    user::choose_page(topcje->PageControl1, topcje->ts_Other->PageIndex());
    topcje->cb_Language->SetItemIndex(english ? 0 : 1);
    settle();
    auto* combo = widget_as<QComboBox>(topcje->cb_Language);
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    // The project typed so far is asked about its sheet titles and table
    // rows; they take the new language's texts.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible()) box->button(QMessageBox::Yes)->click();
    });
    answer.start(5);
    QTest::keyClick(combo, english ? Qt::Key_Down : Qt::Key_Up);
    settle();
    answer.stop();
    ASSERT_EQ(topcje->cb_Language->Text(), english ? "polski" : "english");
    topcje->Hide();
    settle();
    QApplication::setActiveWindow(window(*Form1));
    settle();
    type_refused(column_kind::dlug, 0, "-40", seen,
                 english ? QStringLiteral("TForm1_value_refused_polski")
                         : QStringLiteral("TForm1_value_refused_english"));
    EXPECT_TRUE(seen.text.contains(english ? gui::qs("\"Długość\""_cp) : QStringLiteral("\"Length\"")))
        << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains(english ? QStringLiteral("od 0 do 1000000 m")
                                           : QStringLiteral("from 0 to 1000000 m")))
        << seen.text.toStdString();
    EXPECT_DOUBLE_EQ(nodes()[0].dlug, 20);
}

TEST_F(CommitJourney, WithSlopesKeptAPipeLevelTypedAtTheLastNodeSetsTheSlopeBeforeItAndSaysSo) {
    lengths_and_pipe_levels_entered(2);
    type_cell(column_kind::ter, 0, "102");
    type_cell(column_kind::dno, 0, "100");
    type_cell(column_kind::dlug, 0, "40");
    type_cell(column_kind::spad, 0, "1");
    type_cell(column_kind::wez, 0, "K1");
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    key(table, Qt::Key_Down);
    settle();
    ASSERT_EQ(nodes().size(), 2u);
    type_cell(column_kind::wez, 1, "K2");
    // 40 m at 1 %: 100 - 0.40 = 99.60.
    ASSERT_EQ(cell(column_kind::dno, 1), "99.60");

    // The outfall's level typed at the last node: 100 - 99.70 = 0.30 over
    // 40 m is 0.75 %, and the status bar names the segment.
    type_cell(column_kind::dno, 1, "99.7");
    EXPECT_NEAR(nodes()[0].spad, 0.75, 1e-9);
    EXPECT_NEAR(nodes()[1].dno.s1, 99.70, 1e-9);
    EXPECT_NEAR(nodes()[1].dno.s2, 99.70, 1e-9);
    EXPECT_EQ(cell(column_kind::dno, 1), "99.70");
    EXPECT_EQ(cell(column_kind::spad, 0), "0.75");
    const std::string note = Form1->StatusBar1->Panels(0)->Text();
    EXPECT_NE(note.find("K1-K2"), std::string::npos) << note;
    EXPECT_NE(note.find("0.75 %"), std::string::npos) << note;
    screenshot(window(*Form1), QStringLiteral("TForm1_slope_from_typed_level"));

    // One Ctrl+Z takes the level back with its slope.
    ctrl(Qt::Key_Z, QStringLiteral("\x1a"));
    EXPECT_EQ(cell(column_kind::dno, 1), "99.60");
    EXPECT_EQ(cell(column_kind::spad, 0), "1.00");
}

TEST_F(CommitJourney, AColumnPastedWithCtrlVIsTakenBackWithOneCtrlZ) {
    pipe_levels_entered();
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            click_cell(Form1->sg1, col(column_kind::ter), i + 1);
            key(table, Qt::Key_Down);
            settle();
        }
        type_cell(column_kind::ter, i, std::to_string(100 + i));
        type_cell(column_kind::dno, i, "98");
        type_cell(column_kind::odl, i, std::to_string(10 * i));
    }
    ASSERT_EQ(nodes().size(), 3u);

    // Five terrains from a spreadsheet's column, over the three typed and two more.
    seen_box asked;
    paste_at(column_kind::ter, 0, "101.1\r\n101.2\r\n101,3\r\n101.4\r\n101.5\r\n", QMessageBox::Yes, asked);
    EXPECT_EQ(asked.text, gui::qs(msg("msg_MultiRowPasteQuestion", "Czy zastąpić istniejące dane?"_cp)));
    ASSERT_EQ(nodes().size(), 5u);
    const char* pasted[] = {"101.10", "101.20", "101.30", "101.40", "101.50"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cell(column_kind::ter, i), pasted[i]) << i;
    EXPECT_EQ(cell(column_kind::zag, 0), "3.10") << "the depths follow";
    screenshot(window(*Form1), QStringLiteral("TForm1_column_pasted"));

    // One Ctrl+Z takes the whole paste back; Ctrl+Y does it again.
    ctrl(Qt::Key_Z, QStringLiteral("\x1a"));
    ASSERT_GE(nodes().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(nodes()[static_cast<std::size_t>(i)].ter, value_pair(100 + i)) << i;
    // The two nodes the paste added go with it.
    EXPECT_EQ(nodes().size(), 3u);
    EXPECT_EQ(cell(column_kind::ter, 0), "100.00");
    ctrl(Qt::Key_Y, QStringLiteral("\x19"));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cell(column_kind::ter, i), pasted[i]) << i;
}

// A column copied in a program that ends its lines with LF alone (or CR
// alone) pastes line by line, as one with CR LF does.
TEST_F(CommitJourney, AColumnWithLfOrCrLineEndsPastesEveryLine) {
    pipe_levels_entered();
    type_cell(column_kind::ter, 0, "100");
    ASSERT_EQ(nodes().size(), 1u);
    struct pasted_column {
        const char* clipboard;
        std::vector<const char*> cells;
    };
    const pasted_column cases[] = {
        {"101.1\n101.2\n101,3\n", {"101.10", "101.20", "101.30"}},
        // Two lines: the third node keeps what the first paste gave it.
        {"102.1\r102.2", {"102.10", "102.20", "101.30"}},
        {"103.1\r\n103.2\r\n103.3", {"103.10", "103.20", "103.30"}},
    };
    for (const pasted_column& c : cases) {
        seen_box asked;
        paste_at(column_kind::ter, 0, c.clipboard, QMessageBox::Yes, asked);
        EXPECT_EQ(asked.text, gui::qs(msg("msg_MultiRowPasteQuestion", "Czy zastąpić istniejące dane?"_cp)))
            << c.clipboard;
        ASSERT_EQ(nodes().size(), 3u) << c.clipboard;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(cell(column_kind::ter, i), c.cells[static_cast<std::size_t>(i)]) << c.clipboard << " " << i;
    }
}

// A paste into an empty profile that cannot go ahead adds no node: a block
// of two columns (as a spreadsheet copies it) is refused whole, saying that
// only one column goes here; a column with a line the column refuses is
// refused naming the line. Nothing is left to undo.
TEST_F(CommitJourney, ARefusedPasteIntoAnEmptyProfileSaysWhyAndAddsNoNode) {
    ASSERT_TRUE(nodes().empty());
    struct refused_paste {
        const char* clipboard;
        std::string said;  // what the box begins with
    };
    const refused_paste cases[] = {
        {"100.5\t99.2\r\n101\t99.8\r\n", msg("msg_PasteOneColumnOnly", "")},
        // The second line is no number.
        {"100.5\r\nabc\r\n", format_language_text(msg("msg_PasteRefused", ""), {static_cast<int64_t>(2), "", ""})},
    };
    for (const refused_paste& c : cases) {
        seen_box said;
        paste_at(column_kind::ter, 0, c.clipboard, QMessageBox::Ok, said);
        EXPECT_TRUE(said.text.startsWith(gui::qs(c.said))) << c.clipboard << ": " << said.text.toStdString();
        EXPECT_TRUE(nodes().empty()) << c.clipboard;
        EXPECT_EQ(Form1->sg1->Cells(col(column_kind::ter), 2), "") << c.clipboard;
        EXPECT_FALSE(Form1->a_Undo->Enabled()) << c.clipboard;
        EXPECT_FALSE(model().project_modified) << c.clipboard;
    }
    // A column alone goes in.
    qt().set_clipboard_text("100.5\r\n101\r\n");
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    ctrl(Qt::Key_V, QStringLiteral("\x16"));
    ASSERT_EQ(nodes().size(), 2u);
    EXPECT_EQ(cell(column_kind::ter, 1), "101.00");
}

// Pasting over materials asks as pasting over diameters does; No keeps
// them.
TEST_F(CommitJourney, PastingOverMaterialsAsksAsPastingOverNumbersDoes) {
    type_cell(column_kind::ter, 0, "100");
    type_cell(column_kind::mat, 0, "PVC");
    ASSERT_EQ(cell(column_kind::mat, 0), "PVC");
    seen_box asked;
    paste_at(column_kind::mat, 0, "PE\nPE\n", QMessageBox::No, asked);
    EXPECT_EQ(asked.text, gui::qs(msg("msg_MultiRowPasteQuestion", "Czy zastąpić istniejące dane?"_cp)));
    EXPECT_EQ(nodes().size(), 1u);
    EXPECT_EQ(nodes()[0].mat, "PVC");

    seen_box again;
    paste_at(column_kind::mat, 0, "PE\nPE\n", QMessageBox::Yes, again);
    EXPECT_FALSE(again.text.isEmpty());
    ASSERT_EQ(nodes().size(), 2u);
    EXPECT_EQ(nodes()[0].mat, "PE");
    EXPECT_EQ(nodes()[1].mat, "PE");
}

}  // namespace
