// The export through the real main window: "&Plik", "&Eksportuj...", the
// Qt save dialog answered with a name typed without its extension under
// "EPANET (*.inp)", the head of the reservoirs typed in the file's own
// window, the file written, the status bar's note, the preview
// still on the profile sheet and no drawing written; a cancelled dialog
// writes nothing, and
// a network the engine would refuse gives its message and no file; the
// window lists the reservoirs' heads and the pipes' bores and takes the
// roughness of the pipes of no series.
#include <QApplication>
#include <QAbstractItemView>
#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>

#include <functional>
#include <string>
#include <vector>

#include "forms/epanet_export.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "interchange/network_export.h"
#include "model/columns.h"
#include "model/messages.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/network_samples.h"

namespace export_journey_test {

class ExportJourney : public MainWindowTest {
protected:
    std::string folder;

    void SetUp() override {
        MainWindowTest::SetUp();
        folder = home.file("dokumenty");
        ForceDirectories(folder);
        folders().documents_folder = folder;
        network_samples::water();
        Form1->tabs_odswiez(0);
        Form1->tb_PreviewProfile->SetDown(true);
        settle();
    }
    // "&Eksportuj..." of the "&Plik" menu as the menu bar shows it.
    QAction* export_command() { return menu_command(Form1->mi_File, Form1->mi_Export->Caption()); }
    // Runs the command; `answer` handles the save dialog.
    void run_export(const std::function<void(QFileDialog*)>& answer) {
        QTimer::singleShot(0, [&] {
            settle();
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answer(dialog);
        });
        QAction* command = export_command();
        ASSERT_NE(command, nullptr);
        command->trigger();
        settle();
    }
    // `act` on the EPANET export's own window once it shows.
    void once_epanet_window_shown(std::function<void()> act, int rounds = 10000) {
        QTimer::singleShot(0, [this, act = std::move(act), rounds]() mutable {
            if (QApplication::activeModalWidget() == window(*tEpanetExport)) {
                settle();
                act();
            } else if (rounds > 0) {
                once_epanet_window_shown(std::move(act), rounds - 1);
            } else {
                ADD_FAILURE() << "the EPANET export's window did not show";
            }
        });
    }
    // `act` on the message box once one shows (waited for, so the command
    // may let the events run before it).
    static void once_box_shown(std::function<void(QMessageBox*)> act, int rounds = 10000) {
        QTimer::singleShot(0, [act = std::move(act), rounds]() mutable {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                act(box);
            } else if (rounds > 0) {
                once_box_shown(std::move(act), rounds - 1);
            } else {
                ADD_FAILURE() << "no message box showed";
            }
        });
    }
};

TEST_F(ExportJourney, EpanetFileTypedWithoutExtensionIsWrittenAndRefusalsAreTold) {
    // A cancelled dialog writes and shows nothing.
    const std::string note_before = Form1->StatusBar1->Panels(0)->Text();
    run_export([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(FileExists(folder + "/siec.inp"));
    EXPECT_EQ(Form1->StatusBar1->Panels(0)->Text(), note_before);

    // A drawing made earlier stays as it is: the export draws nothing.
    const std::string drawing = folders().config_folder + "rysunek.dxf";
    write_file(drawing, "stary rysunek");

    QStringList types;
    QString start;
    QString offered;
    run_export([&](QFileDialog* dialog) {
        types = dialog->nameFilters();
        start = dialog->directory().absolutePath();
        // The user looks at the SWMM type, then takes EPANET.
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(1);
        emit combo->activated(1);
        combo->setCurrentIndex(0);
        emit combo->activated(0);
        settle();
        screenshot(dialog, QStringLiteral("export_dialog"));
        combo->showPopup();
        settle();
        screenshot(combo->view()->window(), QStringLiteral("export_dialog_types"));
        combo->hidePopup();
        settle();
        // Then the file's own window: the head of the reservoirs above their
        // terrain, typed over the 30 it offers, and Enter.
        once_epanet_window_shown([&] {
            auto* head = widget_as<QLineEdit>(tEpanetExport->e_ReservoirHead);
            ASSERT_NE(head, nullptr);
            offered = head->text();
            head->selectAll();
            QTest::keyClicks(head, QStringLiteral("25"));
            screenshot(window(*tEpanetExport), QStringLiteral("export_epanet_head"));
            QTest::keyClick(head, Qt::Key_Return);
        });
        type_file_name(dialog, QStringLiteral("siec"));
    });
    EXPECT_EQ(offered, QStringLiteral("30"));
    // The types in the language the window shows.
    EXPECT_EQ(types, (QStringList{QStringLiteral("EPANET (*.inp)"), QStringLiteral("EPA SWMM (*.inp)"),
                                  QStringLiteral("Data table - HTML web page (*.htm)"),
                                  QStringLiteral("Data table - CSV spreadsheet (*.csv)"),
                                  QStringLiteral("Data table - tab-separated text (*.txt)")}));
    EXPECT_EQ(gui::cp(start), folder);
    const std::string file = folder + "/siec.inp";
    ASSERT_TRUE(FileExists(file));
    // The reservoir ZB at its terrain 100.25 and the 25 typed: 125.25.
    EXPECT_EQ(read_file(file), epanet_network(25).text);
    EXPECT_NE(read_file(file).find("\r\nZB\t125.25\r\n"), std::string::npos);
    EXPECT_NE(read_file(file).find("[PUMPS]"), std::string::npos);
    // The note in the language in use, in the panel the status bar shows.
    EXPECT_EQ(Form1->StatusBar1->Panels(0)->Text(),
              format_language_text(msg("msg_FileExportSuccess",
                                       "Dane zostały wyeksportowane pomyślnie do pliku: %s%s"_cp),
                                   {"\r", file}));
    EXPECT_TRUE(Form1->tb_PreviewProfile->Down());
    EXPECT_FALSE(Form1->tb_PreviewScheme->Down());
    EXPECT_EQ(read_file(drawing), "stary rysunek");
    screenshot(window(*Form1), QStringLiteral("export_note"));

    // A blank in a name: the message names the node; no file is written.
    model().profiles[0].nodes[2].wez = "1 2";
    QString told;
    run_export([&](QFileDialog* dialog) {
        once_epanet_window_shown([&] {
            QTest::mouseClick(widget_as<QPushButton>(tEpanetExport->b_OK), Qt::LeftButton);
        });
        once_box_shown([&](QMessageBox* box) {
            settle();
            told = box->text();
            screenshot(box, QStringLiteral("export_refused"));
            QTest::keyClick(box, Qt::Key_Return);
        });
        type_file_name(dialog, QStringLiteral("zla_siec"));
    });
    EXPECT_TRUE(told.contains(QStringLiteral("\"1 2\""))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Magistrala"))) << told.toStdString();
    EXPECT_FALSE(FileExists(folder + "/zla_siec.inp"));
}

// The node table as CSV through the real dialog: its type chosen, a name
// typed without the extension. The file is UTF-8 after its mark, its fields
// parted by commas (the numbers have a decimal point here): ZB's row holds
// ",100.25,". The status bar's note is three lines (the success, the file,
// how the file is laid out): the bar grows to show them whole. A later
// change of the project (P1's terrain typed) leaves the note stale: it
// goes, and the bar is one line again.
TEST_F(ExportJourney, CsvFileIsWrittenAndItsWholeNoteGoesAtTheNextEdit) {
    decimal_separator = '.';
    Form1->tabs_odswiez(0);
    settle();
    QWidget* bar = widget(Form1->StatusBar1);
    ASSERT_NE(bar, nullptr);
    const int one_line = bar->height();
    run_export([&](QFileDialog* dialog) {
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(combo, nullptr);
        // The type chosen with the keyboard in the list of types.
        combo->setFocus();
        for (int i = combo->currentIndex(); i < 3; ++i) QTest::keyClick(combo, Qt::Key_Down);
        settle();
        type_file_name(dialog, QStringLiteral("tabela"));
    });
    const std::string file = folder + "/tabela.csv";
    ASSERT_TRUE(FileExists(file)) << folder << ": " << [&] {
        std::string names;
        for (const std::string& n : list_folder(folder + "/", "*", false)) names += n + " ";
        return names;
    }();
    const std::string bytes = read_file(file);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // ZB's row: its name and its terrain as fields of their own.
    std::string zb_line;
    for (std::size_t at = 0, end; zb_line.empty() && (end = bytes.find("\r\n", at)) != std::string::npos;
         at = end + 2) {
        const std::string line = "," + bytes.substr(at, end - at) + ",";
        if (line.find(",ZB,") != std::string::npos) zb_line = line;
    }
    EXPECT_NE(zb_line.find(",100.25,"), std::string::npos) << bytes;
    const std::vector<std::string> lines = Form1->StatusBar1->first_panel_lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(),
              "CSV file: fields separated by \",\", numbers as in the table (decimal separator \".\"), "
              "UTF-8 encoding.");
    EXPECT_GE(bar->height(), one_line + 2 * QFontMetrics(gui::qfont(Form1->StatusBar1->Font())).height());
    screenshot(window(*Form1), QStringLiteral("export_csv_note"));

    type_cell(column_kind::ter, 1, "99.75");
    EXPECT_EQ(model().profiles[0].nodes[1].ter.s1, 99.75);
    EXPECT_EQ(Form1->StatusBar1->Panels(0)->Text(), "");
    EXPECT_EQ(bar->height(), one_line);
}

// The node table exported while the preview shows its sheet is the table
// of the "Data" tab, every column with its header, not the one column the
// table keeps beside the side panel there: each of the three table types,
// written from both tabs, gives the same bytes, and the CSV holds ZB's row
// with its name and terrain. The table keeps the preview's layout after.
TEST_F(ExportJourney, TheNodeTableExportedFromThePreviewHasEveryColumn) {
    decimal_separator = '.';
    const struct {
        int down;  // presses of Down from the first type
        const char* name;
        const char* extension;
    } types[] = {{2, "html", ".htm"}, {3, "csv", ".csv"}, {4, "text", ".txt"}};
    for (const auto& t : types) {
        SCOPED_TRACE(t.name);
        std::string bytes[2];
        for (const int on_preview : {0, 1}) {
            click_tab(Form1->PageControl1, on_preview ? Form1->ts_DrawingPreview : Form1->ts_Data);
            settle();
            const int columns = Form1->sg1->ColCount();
            const QString name = QString::fromStdString(std::string(t.name) + (on_preview ? "_preview" : "_data"));
            run_export([&](QFileDialog* dialog) {
                auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                ASSERT_NE(combo, nullptr);
                combo->setFocus();
                for (int i = combo->currentIndex(); i < t.down; ++i) QTest::keyClick(combo, Qt::Key_Down);
                for (int i = combo->currentIndex(); i > t.down; --i) QTest::keyClick(combo, Qt::Key_Up);
                settle();
                type_file_name(dialog, name);
            });
            const std::string file = folder + "/" + name.toStdString() + t.extension;
            ASSERT_TRUE(FileExists(file)) << file;
            bytes[on_preview] = read_file(file);
            EXPECT_EQ(Form1->sg1->ColCount(), columns) << "the layout the tab had";
        }
        EXPECT_EQ(bytes[1], bytes[0]);
        if (std::string(t.name) == "csv") {
            EXPECT_NE(bytes[1].find(",ZB,"), std::string::npos) << bytes[1];
            EXPECT_NE(bytes[1].find(",100.25,"), std::string::npos) << bytes[1];
        }
    }
    click_tab(Form1->PageControl1, Form1->ts_Data);
}

// The EPANET window as the user sees it, in English: the note names the
// reservoir object "Water reservoir" as the library and the table do in
// that language (not its key "zbiornikw"); the list shows
// ZB at the water level its object was given (131,50 typed with the
// comma, shown with the point the program uses here) and the main's PE
// pipes at the bore of the shipped PE 100 SDR 17 (160 - 2 x 9.5 = 141.0 mm,
// 110 - 2 x 6.6 = 96.8 mm), the branch's pipes of no material at their
// typed 90 mm; the roughness typed for those, 0,05 mm, and the level reach
// the file.
TEST_F(ExportJourney, EpanetWindowListsTheReservoirsAndBoresAndTakesTheRoughness) {
    for (wezel& w : model().profiles[0].nodes) w.mat = "PE";
    model().profiles[0].nodes[0].var = "131,50|";
    QString note;
    QStringList lines;
    bool read_only = false;
    run_export([&](QFileDialog* dialog) {
        once_epanet_window_shown([&] {
            auto* label = widget_as<QLabel>(tEpanetExport->l_ReservoirHeadNote);
            auto* list = widget_as<QPlainTextEdit>(tEpanetExport->m_Assumptions);
            auto* roughness = widget_as<QLineEdit>(tEpanetExport->e_Roughness);
            ASSERT_NE(label, nullptr);
            ASSERT_NE(list, nullptr);
            ASSERT_NE(roughness, nullptr);
            note = label->text();
            lines = list->toPlainText().split(u'\n');
            read_only = list->isReadOnly();
            roughness->selectAll();
            QTest::keyClicks(roughness, QStringLiteral("0,05"));
            screenshot(window(*tEpanetExport), QStringLiteral("export_epanet_assumptions"));
            QTest::keyClick(roughness, Qt::Key_Return);
        });
        type_file_name(dialog, QStringLiteral("siec_pe"));
    });
    EXPECT_TRUE(note.contains(QStringLiteral("(object \"Water reservoir\")"))) << note.toStdString();
    EXPECT_FALSE(note.contains(QStringLiteral("zbiornikw"))) << note.toStdString();
    EXPECT_TRUE(read_only);
    ASSERT_EQ(lines.size(), 5) << lines.join(u'|').toStdString();
    EXPECT_EQ(gui::cp(lines[0]), "Reservoir \"ZB\": water level 131.50 m a.s.l.");
    EXPECT_EQ(gui::cp(lines[1]).rfind("PE 160 mm: bore 141.0 mm, roughness 0.01 mm", 0), 0u) << gui::cp(lines[1]);
    EXPECT_EQ(gui::cp(lines[2]).rfind("PE 110 mm: bore 96.8 mm", 0), 0u) << gui::cp(lines[2]);
    EXPECT_EQ(gui::cp(lines[4]), std::string("Profile \"Odgałęzienie\", segment \"2\" - \"3.12\": "_cp) +
                                     "diameter 90 mm, as typed: the pipe has no pipe series and no material");
    const std::string file = read_file(folder + "/siec_pe.inp");
    EXPECT_NE(file.find("\r\nZB\t131.5\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\r\nZB-P1\tZB\tP1\t50.000\t141.00\t0.01\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\r\n2-3.12\t2\t3.12\t35.500\t90.00\t0.05\r\n"), std::string::npos) << file;
}

// The SWMM file through the menu: written, the status bar's note says so,
// and a box then says what the file assumes: the pump station P's ideal
// pump, and each pipe at its typed diameter (the sample's pipes have no
// material), among them the station's own pipe P - R1 of 110 mm, the
// rising main's first, and S1 - S2 of 200 mm.
TEST_F(ExportJourney, SwmmFileTellsWhatItAssumesOnceWritten) {
    network_samples::pumped();
    Form1->tabs_odswiez(0);
    settle();
    QString told;
    run_export([&](QFileDialog* dialog) {
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(1);
        emit combo->activated(1);
        once_box_shown([&](QMessageBox* box) {
            settle();
            told = box->text();
            screenshot(box, QStringLiteral("export_swmm_notes"));
            QTest::keyClick(box, Qt::Key_Return);
        });
        type_file_name(dialog, QStringLiteral("kanal"));
    });
    const std::string file = folder + "/kanal.inp";
    ASSERT_TRUE(FileExists(file));
    EXPECT_NE(read_file(file).find("\r\nP-R1\tP.out\tR1\t60.000\t"), std::string::npos);
    const std::string success =
        format_language_text(msg("msg_FileExportSuccess", "Dane zostały wyeksportowane pomyślnie do pliku: %s%s"_cp),
                             {"\r", file});
    EXPECT_EQ(Form1->StatusBar1->Panels(0)->Text(), success);
    const std::string text = gui::cp(told);
    for (const std::string& part :
         {msg("msg_ExportIdealPump2", "projekt nie podaje charakterystyki pompy"_cp),
          format_language_text(msg("msg_ExportSegmentPlace", "Profil \"%s\", odcinek \"%s\" - \"%s\":"),
                               {"Kanał tłoczny"_cp, "P", "R1"}) +
              " " +
              format_language_text(msg("msg_AssumedTypedBoreNoMaterial",
                                       "średnica %s mm, jak wpisana: rura nie ma typoszeregu ani materiału"_cp),
                                   {"110"}),
          format_language_text(msg("msg_ExportSegmentPlace", "Profil \"%s\", odcinek \"%s\" - \"%s\":"),
                               {"Kanał tłoczny"_cp, "S1", "S2"}) +
              " " +
              format_language_text(msg("msg_AssumedTypedBoreNoMaterial",
                                       "średnica %s mm, jak wpisana: rura nie ma typoszeregu ani materiału"_cp),
                                   {"200"})})
        EXPECT_NE(text.find(part), std::string::npos) << cp1250_to_utf8(part) << "\n" << told.toStdString();
}

// Where a rising main meets a manhole on its way and rises again after it,
// the SWMM export asks in the language in use (English here) whether the
// main ends in that manhole: the inspection chamber R3 at the low point of
// the main from P over R2 to the discharge manhole D, the invert rising
// from R3 (150.40) to R4 (151.40). "No" takes the main on through R3, so
// that R3 - R4 and R4 - D are force mains; then the box of what the file
// assumes, closed with Enter.
TEST_F(ExportJourney, WhereARisingMainEndsTheSwmmExportAsksInTheLanguageInUse) {
    topcje->cb_Language->SetItemIndex(topcje->cb_Language->Items().IndexOf("english"));
    topcje->cb_LanguageChange(topcje->cb_Language);
    settle();
    ASSERT_EQ(settings().language, "english");
    network_samples::pumped_over_a_crest(true);
    Form1->tabs_odswiez(0);
    settle();
    QString asked;
    bool yes_no = false;
    bool notes_shown = false;
    run_export([&](QFileDialog* dialog) {
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(1);
        emit combo->activated(1);
        once_box_shown([&](QMessageBox* box) {
            settle();
            asked = box->text();
            yes_no = box->standardButtons() == (QMessageBox::Yes | QMessageBox::No);
            screenshot(box, QStringLiteral("export_swmm_rising_main_end"));
            once_box_shown([&](QMessageBox* notes) {
                settle();
                notes_shown = true;
                QTest::keyClick(notes, Qt::Key_Return);
            });
            QAbstractButton* no = box->button(QMessageBox::No);
            ASSERT_NE(no, nullptr);
            QTest::mouseClick(no, Qt::LeftButton);
        });
        type_file_name(dialog, QStringLiteral("tloczny"));
    });
    EXPECT_TRUE(yes_no);
    EXPECT_EQ(gui::cp(asked),
              std::string("Profile \"Kanał tłoczny\": the rising main from the pump station \"P\" reaches the "_cp) +
                  "manhole \"R3\", after which the invert rises again. Does the rising main end in this manhole?\r\r"
                  "Yes: it ends there, and the sewage flows on by gravity.\r"
                  "No: it passes through it as a pressure pipe.");
    EXPECT_TRUE(notes_shown);
    const std::string file = read_file(folder + "/tloczny.inp");
    for (const char* pipe : {"R2-R3", "R3-R4", "R4-D"})
        EXPECT_NE(file.find(std::string("\r\n") + pipe + "\tFORCE_MAIN\t"), std::string::npos) << pipe;
}

}  // namespace export_journey_test
