// The text import through the real main window: "&Plik", "&Importuj...",
// the Qt open dialog answered with the ";" CSV that LibreOffice Calc made,
// the header lines found, "Średnik" unticked and ticked again in the
// import window, a preview column clicked and a role double-clicked for
// three columns (and Enter on a role's line for a fourth), "Importuj", and
// the nodes in the current profile. The
// window is pictured with its preview, the roles in bold and the status
// panels.
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>

#include <string>
#include <vector>

#include "forms/import.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "halvoren_build_paths.h"
#include "model/columns.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

namespace text_import_journey_test {

class TextImportJourney : public MainWindowTest {
protected:
    // "&Importuj..." of the "&Plik" menu as the menu bar shows it.
    QAction* import_command() { return menu_command(Form1->mi_File, Form1->mi_Import->Caption()); }
    // A click on the preview's column, then a double click on the line of
    // the role in the list.
    void give_role(int col, column_kind kind, bool by_enter = false) {
        click_cell(tImport->sag, col, 1);
        EXPECT_EQ(tImport->sag->Col(), col);
        auto* list = widget_as<QListWidget>(tImport->lb_Columns);
        ASSERT_NE(list, nullptr);
        const std::string prefix = IntToStr(model().position_of(kind)) + "=";
        int line = -1;
        for (int i = 0; i < tImport->lb_Columns->Items().Count(); ++i)
            if (tImport->lb_Columns->Items()[i].rfind(prefix, 0) == 0) line = i;
        ASSERT_GE(line, 0);
        list->scrollToItem(list->item(line));
        settle();
        const QPoint at = list->visualItemRect(list->item(line)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
        // Enter on the line acts as the double click; the window stays.
        if (by_enter) key(list, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        else QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }
    std::vector<std::string> first_row() const {
        std::vector<std::string> out;
        for (int c = 0; c < tImport->sag->ColCount(); ++c) out.push_back(tImport->sag->Cells(c, 1));
        return out;
    }
};

TEST_F(TextImportJourney, TheCalcCsvGoesIntoTheCurrentProfileThroughTheRealWindows) {
    const std::string csv = path_join(HALVOREN_TEXT_FIXTURES, "punkty.csv");
    ASSERT_TRUE(FileExists(csv));
    const std::string documents = home.file("dokumenty");
    ForceDirectories(documents);
    folders().documents_folder = documents;
    decimal_separator = ',';

    QString start;
    bool shown = false;
    std::vector<std::string> one_column, five_columns;
    int header = -1;
    std::string lines_panel, file_panel;
    bool bold = false;
    QTimer::singleShot(0, [&] {
        settle();
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        start = dialog->directory().absolutePath();
        once_shown(*tImport, [&] {
            shown = true;
            header = tImport->se_header_count->Value();
            auto* semicolon = widget_as<QCheckBox>(tImport->cb_Semicolon);
            ASSERT_NE(semicolon, nullptr);
            ASSERT_TRUE(semicolon->isChecked());
            // Without the semicolon a line is one field; with it, five.
            QTest::mouseClick(semicolon, Qt::LeftButton, Qt::NoModifier, QPoint(5, semicolon->height() / 2));
            settle();
            one_column = first_row();
            QTest::mouseClick(semicolon, Qt::LeftButton, Qt::NoModifier, QPoint(5, semicolon->height() / 2));
            settle();
            EXPECT_TRUE(tImport->cb_Semicolon->Checked());
            five_columns = first_row();
            give_role(0, column_kind::wez);
            give_role(1, column_kind::ter);
            give_role(2, column_kind::wsplx);
            give_role(4, column_kind::kom, true);
            EXPECT_TRUE(window(*tImport)->isVisible());
            bold = (tImport->sag->effective_font(1, 0).Style & fsBold) != 0;
            lines_panel = tImport->sb->Panels(0)->Text();
            file_panel = tImport->sb->Panels(1)->Text();
            screenshot(window(*tImport), QStringLiteral("TtImport"));
            auto* ok = widget_as<QPushButton>(tImport->b_OK);
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
            settle();
        });
        type_file_name(dialog, gui::qs(csv));
    });
    QAction* command = import_command();
    ASSERT_NE(command, nullptr);
    command->trigger();
    settle();

    EXPECT_EQ(gui::cp(start), documents);
    EXPECT_TRUE(shown);
    EXPECT_EQ(header, 2);
    EXPECT_EQ(one_column, (std::vector<std::string>{"Ś1;101,25;5432,10;6789,25;studzienka"_cp}));
    EXPECT_EQ(five_columns, (std::vector<std::string>{"Ś1"_cp, "101,25", "5432,10", "6789,25", "studzienka"}));
    EXPECT_TRUE(bold);
    EXPECT_EQ(lines_panel, "4");
    EXPECT_EQ(file_panel, "punkty.csv");
    EXPECT_FALSE(window(*tImport)->isVisible());

    // The fresh project's empty profile took the four points.
    ASSERT_EQ(model().profiles.size(), 1u);
    const auto& n = model().profiles[0].nodes;
    ASSERT_EQ(n.size(), 4u);
    const std::vector<std::string> names = {"Ś1"_cp, "Żuraw2"_cp, "Łęg3"_cp, "Ó4"_cp};
    const std::vector<double> ter = {101.25, 100.8, 99.95, 99.4};
    const std::vector<double> x = {5432.1, 5450, 5471.35, 5490};
    const std::vector<std::string> comments = {"studzienka", "zasuwa", "trójnik"_cp, "hydrant"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(n[i].wez, names[i]) << i;
        EXPECT_EQ(n[i].ter, value_pair(ter[i])) << i;
        EXPECT_EQ(n[i].wsplx, x[i]) << i;
        EXPECT_EQ(n[i].wsply, 0) << i;
        EXPECT_EQ(n[i].kom, comments[i]) << i;
    }
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::wez), 2), "Ś1"_cp);
    screenshot(window(*Form1), QStringLiteral("text_import_nodes"));
}

}  // namespace text_import_journey_test
