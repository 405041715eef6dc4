// What a person sets comes back when the project is saved, the program
// closed and the project opened again, through the real window: the
// settings' "Opisy rzędnych na profilu z lewej strony" ticked; a scheme
// description cleared on the preview page (an empty pattern is the user's
// value, not a gap for the default to fill); and the band rows and sheet
// titles of a Polish project that is opened and saved in the English
// program, which come back when it is opened in Polish again.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QtTest>

#include <memory>
#include <string>
#include <vector>

#include "files/project_writer.h"
#include "files/settings.h"
#include "forms/opcje.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/project_edit.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

namespace save_and_open_journey_test {

class SaveAndOpen : public MainWindowTest {
protected:
    // The settings dialog opened with the tool bar's button, its page shown
    // by a click on the page's node of the tree; `play` acts there and
    // closes it.
    void in_settings_page(TTabSheet* page, const std::function<void()>& play) {
        bool played = false;
        QTimer::singleShot(0, [&] {
            settle();
            auto* tree = widget_as<QTreeWidget>(topcje->tv_Config);
            ASSERT_NE(tree, nullptr);
            TTreeNodes& nodes = topcje->tv_Config->Items();
            int n = 0;
            while (n < nodes.Count() && nodes.Item(n)->SelectedIndex != page->PageIndex()) ++n;
            ASSERT_LT(n, nodes.Count());
            QTreeWidgetItemIterator it(tree);
            for (int k = 0; *it && k < n; ++k) ++it;
            ASSERT_NE(*it, nullptr);
            tree->scrollToItem(*it);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
            settle();
            ASSERT_EQ(topcje->PageControl1->ActivePage(), page);
            play();
            played = true;
            if (window(*topcje)->isVisible() && topcje->ModalResult() == mrNone) topcje->SetModalResult(mrCancel);
        });
        QTest::mouseClick(widget(Form1->SpeedButton8), Qt::LeftButton);
        settle();
        EXPECT_TRUE(played);
    }
    // Ctrl+S on the table: the project written to its file.
    void save_with_ctrl_s() {
        key(key_target(), Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
        settle();
        EXPECT_FALSE(model().project_modified);
    }
    // Ctrl+O, the file's name typed into the dialog.
    void open_with_ctrl_o(const std::string& path) {
        when_file_dialog([path](QFileDialog* dialog) { type_file_name(dialog, gui::qs(path)); });
        key(key_target(), Qt::Key_O, Qt::ControlModifier, QStringLiteral("\x0f"));
        settle();
        ASSERT_EQ(model().project_path, path);
    }
    // "Zapisz jako..." of the File menu, the file's name typed.
    void save_as(const std::string& path) {
        when_file_dialog([path](QFileDialog* dialog) { type_file_name(dialog, gui::qs(path)); });
        QAction* item = menu_command(Form1->mi_File, Form1->mi_SaveAs->Caption());
        ASSERT_NE(item, nullptr);
        item->trigger();
        settle();
        ASSERT_EQ(model().project_path, path);
    }
    // A project of one profile saved under the name, not modified.
    void saved_project(const std::string& path) {
        two_node_profile();
        model().project_path = path;
        ASSERT_TRUE(zapisz_projekt());
        Form1->tabs_odswiez(0);
        settle();
    }
};

TEST_F(SaveAndOpen, TheLevelsWrittenLeftOfTheirLinesStayTickedAfterAnOpen) {
    const std::string plan = home.file("plan.hlv");
    saved_project(plan);
    ASSERT_FALSE(topcje->cb_DescriptionOnLeft->Checked());
    // Konfiguracja > Czcionki: the box ticked with the mouse, OK.
    in_settings_page(topcje->ts_Fonts, [&] {
        auto* box = widget_as<QCheckBox>(topcje->cb_DescriptionOnLeft);
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        settle();
        ASSERT_TRUE(box->isChecked());
        QTest::mouseClick(widget_as<QPushButton>(topcje->b_OK), Qt::LeftButton);
        settle();
    });
    ASSERT_TRUE(topcje->cb_DescriptionOnLeft->Checked());
    save_with_ctrl_s();
    EXPECT_EQ(IniFile(plan).ReadString("font", "opisy", ""), "1");

    // The program closed without keeping the settings, started again, the
    // project opened: the box is ticked, and the next save keeps it.
    restart_in("polski");
    ASSERT_FALSE(topcje->cb_DescriptionOnLeft->Checked());
    open_with_ctrl_o(plan);
    EXPECT_TRUE(topcje->cb_DescriptionOnLeft->Checked());
    // The page shows it ticked; Anuluj leaves it so.
    in_settings_page(topcje->ts_Fonts, [&] {
        auto* box = widget_as<QCheckBox>(topcje->cb_DescriptionOnLeft);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isChecked());
        QTest::mouseClick(widget_as<QPushButton>(topcje->b_Cancel), Qt::LeftButton);
        settle();
    });
    const std::string again = home.file("again.hlv");
    save_as(again);
    EXPECT_EQ(IniFile(again).ReadString("font", "opisy", ""), "1");
}

TEST_F(SaveAndOpen, ASchemeDescriptionClearedStaysEmptyAfterAnOpen) {
    const std::string plan = home.file("plan.hlv");
    saved_project(plan);
    // The preview page, the scheme shown: its descriptions' boxes are open.
    click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
    QTest::mouseClick(widget(Form1->tb_PreviewScheme), Qt::LeftButton);
    settle();
    // "Opis węzła": its text selected and deleted, Tab leaves it; the same
    // for "Opis odcinka".
    for (TComboBox* c : {Form1->cb_NodeDescription, Form1->cb_SectionDescription}) {
        auto* combo = widget_as<QComboBox>(c);
        ASSERT_NE(combo, nullptr);
        ASSERT_FALSE(combo->currentText().isEmpty()) << c->Name();
        QLineEdit* edit = combo->lineEdit();
        ASSERT_NE(edit, nullptr);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        settle();
        key(edit, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        settle();
        EXPECT_EQ(c->Text(), "") << c->Name();
    }
    ASSERT_TRUE(model().project_modified);
    save_with_ctrl_s();
    const std::string nodes_before = Form1->cb_NodeWithSumpDescription->Text();
    EXPECT_TRUE(IniFile(plan).ValueExists("format", "NodeDescription"));
    EXPECT_EQ(IniFile(plan).ReadString("format", "NodeDescription", "?"), "");
    EXPECT_EQ(IniFile(plan).ReadString("format", "SectionDescription", "?"), "");

    restart_in("polski");
    open_with_ctrl_o(plan);
    click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
    QTest::mouseClick(widget(Form1->tb_PreviewScheme), Qt::LeftButton);
    settle();
    EXPECT_EQ(Form1->cb_NodeDescription->Text(), "");
    EXPECT_EQ(widget_as<QComboBox>(Form1->cb_NodeDescription)->currentText(), QString());
    EXPECT_EQ(Form1->cb_SectionDescription->Text(), "");
    // The one not cleared keeps its pattern.
    EXPECT_EQ(Form1->cb_NodeWithSumpDescription->Text(), nodes_before);
    EXPECT_FALSE(model().project_modified);
}

TEST_F(SaveAndOpen, APolishProjectSavedInEnglishKeepsItsPolishRowsAndTitles) {
    // A Polish project with a band row and a sheet title of the user's own.
    restart_in("polski");
    const std::string plan = home.file("plan.hlv");
    two_node_profile();
    const std::string own_row = "Studzienka projektowana"_cp;
    const std::string own_title = "PROFIL KANAŁU K1"_cp;
    {
        project_edit change;
        settings().profile_table_rows.at(0).title = own_row;
        topcje->sag_DrawingProperties->SetCell(1, 3, own_title);
    }
    model().project_path = plan;
    ASSERT_TRUE(zapisz_projekt());
    ASSERT_NE(IniFile(plan).ReadString("table_content_polski", "tab_0", "").find(own_row), std::string::npos);

    // Opened in the English program and saved under another name.
    restart_in("english");
    open_with_ctrl_o(plan);
    const std::string copy = home.file("copy.hlv");
    save_as(copy);
    const IniFile written(copy);
    for (const char* section : {"table_content_polski", "drawing_titles_polski", "table_content_english"})
        EXPECT_TRUE(written.SectionExists(section)) << section;
    for (const char* section : {"table_content_polski", "drawing_titles_polski"})
        for (const std::string& key : IniFile(plan).ReadSection(section))
            EXPECT_EQ(written.ReadStringLong(section, key, "?"), IniFile(plan).ReadStringLong(section, key, ""))
                << section << " " << key;

    // Opened in Polish again: the user's row and title are there.
    restart_in("polski");
    open_with_ctrl_o(copy);
    EXPECT_EQ(settings().profile_table_rows.at(0).title, own_row);
    EXPECT_EQ(topcje->sag_DrawingProperties->Cells(1, 3), own_title);
}

}  // namespace save_and_open_journey_test
