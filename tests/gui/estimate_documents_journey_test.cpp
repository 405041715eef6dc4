// The estimate's documents and warnings as a person meets them in the
// English program. An estimate printed, saved through the save dialog,
// closed and opened again prints its "Left out" list as before; the save
// dialog proposes the investor alone where the estimate names no place,
// and the printout's client line has no empty parts. A generation whose
// library lacks a bill line's position names it in the warnings as the
// bill does, while "Add to the ignored" takes the key the library is
// searched by. The bill of quantities lists the bill lines the estimate
// left out; asked for with no estimate open it makes nothing and says so,
// and the chooser's search field narrows the list each time it opens.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest/QtTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "costing/estimate_calc.h"
#include "files/wydruki.h"
#include "forms/kosztorys.h"
#include "forms/kosztorys_options.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "forms/warnings.h"
#include "gui/cost_journey_fixture.h"
#include "gui/qt_text.h"
#include "halvoren_build_paths.h"
#include "model/cost_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/model_builders.h"
#include "support/sheet_defaults.h"

namespace estimate_documents_journey {

class EstimateDocumentsJourney : public CostJourney {
protected:
    void SetUp() override {
        CostJourney::SetUp();
        restart_in("english");
        const std::string templates = folders().config_folder + "templates/";
        ForceDirectories(templates);
        for (const char* name : {"estimate.wzr", "bill_of_quantities.wzr", "node_table.wzr"})
            CopyFile(folders().program_folder + "templates/" + name, templates + name, false);
        documents = home.file("Documents");
        ForceDirectories(documents);
        folders().documents_folder = IncludeTrailingPathDelimiter(documents);
        qt().answer_open = [this](std::string_view target) {
            opened.emplace_back(target);
            return true;
        };
    }
    void TearDown() override {
        qt().answer_open = nullptr;
        CostJourney::TearDown();
    }
    // An estimate as a generation leaves it: the separator its template
    // priced nowhere (1 set), and 100.50 m of PVC-U 315 its library lacked,
    // without resources. Its investor is named; its place is not.
    void seed_estimate() {
        kosztorysy& c = cost_data();
        c.catalog_file.clear();
        c.library_file = home.file("knrw.ini");
        write_file(c.library_file, "");
        kosztorys k;
        k.title.inwestor = "Trial Five Ltd";
        k.left_out = {left_out_line{"Suspended solids separator", 1, 90}};
        koszt_element pipes;
        pipes.opis = "Pipelines";
        pipes.ilosc = 1;
        koszt_pozycja pipe;
        pipe.key = "Rura PVC-U 315";
        pipe.opis = "Pipe PVC-U 315";
        pipe.ilosc = 100.5;
        pipe.kat_jedn = 40;
        pipes.positions = {pipe};
        k.elements = {pipes};
        c.estimates = {k};
        c.current_estimate = 0;
        koszt_przelicz();
        tKosztorys->tabs_odswiez(0);
        tKosztorys->utworz_drzewo();
        settle();
    }
    // "Print" from the estimate window's menu into the PDF file the print
    // dialog offers, its note answered; the file's path, empty when none.
    std::string print_into_pdf(gui::FormWindow* w) {
        auto file = std::make_shared<QString>();
        auto last = std::make_shared<QPointer<QWidget>>();
        auto* timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, [=] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == w || modal == last->data() || !modal->isVisible()) return;
            *last = modal;
            if (qobject_cast<QPrintDialog*>(modal)) {
                if (auto* name = modal->findChild<QLineEdit*>(QStringLiteral("filename"))) *file = name->text();
                if (auto* buttons = modal->findChild<QDialogButtonBox*>())
                    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            } else {
                modal->close();
            }
        });
        timer->start(10);
        EXPECT_TRUE(choose_from_menu_bar(w, tKosztorys->a_CalcPrintAll));
        settle();
        timer->stop();
        timer->deleteLater();
        return file->toStdString();
    }
    // The PDF's text as pdftotext gives it, each run of blanks and line
    // ends one space.
    static QString pdf_text(const std::string& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), gui::os_path(pdf), QStringLiteral("-")});
        p.waitForFinished(60000);
        QString text = QString::fromUtf8(p.readAllStandardOutput());
        text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
        return text;
    }
    // A picture of the PDF's first page beside the screenshots.
    static void keep_picture(const std::string& pdf, const char* name) {
        QDir().mkpath(QStringLiteral(HALVOREN_SCREENSHOT_DIR));
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"),
                           QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), gui::os_path(pdf),
                           QStringLiteral(HALVOREN_SCREENSHOT_DIR "/") + QString::fromLatin1(name)});
    }
    // The template of the chooser with the title clicked, then "Create"; a
    // message box over the chooser has its text kept and is answered OK.
    QString make_from_chooser(const std::string& title) {
        auto said = std::make_shared<QString>();
        auto* list = widget_as<QListWidget>(tskojarzone->cb_Templates);
        EXPECT_NE(list, nullptr);
        if (!list) return {};
        int line = -1;
        for (int i = 0; i < tskojarzone->cb_Templates->Items().Count(); ++i) {
            const std::string& item = tskojarzone->cb_Templates->Items()[i];
            if (item.substr(item.find('=') + 1) == title) line = i;
        }
        EXPECT_GE(line, 0) << title;
        if (line < 0) return {};
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(line)).center());
        settle();
        QWidget* chooser = window(*tskojarzone);
        when_modal_over(chooser, [said](QWidget* over) {
            if (auto* box = qobject_cast<QMessageBox*>(over)) {
                *said = box->text();
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            } else if (over) {
                over->close();
            }
        });
        QTest::mouseClick(widget(tskojarzone->sb_Make), Qt::LeftButton);
        settle();
        return *said;
    }
    // The lines of the document the engine made last.
    static std::vector<std::string> document_lines() {
        TStringList l;
        l.SetText(engine_of(*tskojarzone).re.plain_text());
        std::vector<std::string> out;
        for (int i = 0; i < l.Count(); ++i)
            if (!Trim(l[i]).empty()) out.push_back(cp1250_to_utf8(TrimRight(l[i])));
        return out;
    }
    std::string documents;
    std::vector<std::string> opened;
};

// Printed, saved (the dialog proposing "Trial_Five_Ltd": the investor's
// blanks made "_", no place and so no hyphen), closed with Ctrl+W, opened
// again with Ctrl+O and printed again: both printouts list the separator
// and the pipe, the pipe by its place 1.1. and the same reason, and name
// the client alone, without the commas of the empty address.
TEST_F(EstimateDocumentsJourney, AnEstimateSavedAndOpenedAgainPrintsWhatItPrintedBefore) {
    seed_estimate();
    const std::string calculations = path_join(documents, "calculations");
    ForceDirectories(calculations);
    std::string before, after;
    QString proposed;
    std::size_t open_after_close = 99;
    in_estimate_window([&](gui::FormWindow* w) {
        w->resize(900, 560);
        settle();
        before = print_into_pdf(w);
        when_file_dialog([&proposed](QFileDialog* dialog) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            proposed = name->text();
            QTest::keyClick(name, Qt::Key_Return);
        });
        key(w, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
        settle();
        key(w, Qt::Key_W, Qt::ControlModifier, QStringLiteral("\x17"));
        settle();
        open_after_close = cost_data().estimates.size();
        when_file_dialog([](QFileDialog* dialog) { type_file_name(dialog, QStringLiteral("Trial_Five_Ltd.kst")); });
        key(w, Qt::Key_O, Qt::ControlModifier, QStringLiteral("\x0f"));
        settle();
        // The second printout goes to a file of its own.
        DeleteFile(before + ".first");
        RenameFile(before, before + ".first");
        after = print_into_pdf(w);
    });
    EXPECT_EQ(proposed, QStringLiteral("Trial_Five_Ltd"));
    EXPECT_TRUE(FileExists(path_join(calculations, "Trial_Five_Ltd.kst")));
    EXPECT_EQ(open_after_close, 0u);
    ASSERT_EQ(cost_data().estimates.size(), 1u);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    const QString first = pdf_text(before + ".first");
    const QString second = pdf_text(after);
    keep_picture(after, "estimate_print_reopened");
    for (const QString& text : {first, second}) {
        for (const char* line :
             {"Client: Trial Five Ltd Project:", "Left out of the estimate or priced at 0 (2):",
              "1) Suspended solids separator - 1.00 set - bill line without a position in the cost template",
              "2) Pipe PVC-U 315 - 100.50 m - position 1.1. without resources (not in the library)"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral(", ,"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Rura"))) << text.toStdString();
    }
}

// Ctrl+D in the estimate window over a profile of PVC 200 pipes with a
// library that lacks them: the warnings window, open at once, names the
// position "Pipe PVC 200" as the English bill does, and so does error.log
// once it closes; "Add to the ignored" from its popup puts the Polish key
// "Rura PVC 200", which the library is searched by, on the ignored list.
TEST_F(EstimateDocumentsJourney, TheWarningsNameAMissingPositionAsTheBillDoesAndKeepItsKey) {
    kosztorysy& c = cost_data();
    c.library_file = home.file("knrw.ini");
    write_file(c.library_file, "[Wykop]\r\nopis=Excavation\r\nkat_jedn=60\r\n");
    c.template_file = home.file("calculation_scheme.ini");
    write_file(c.template_file, "[Pipelines]\r\nel=1\r\n[pipes]\r\n");
    c.catalog_file.clear();
    default_drawing_settings(home.file("none.ini"));
    Form1->tb_bezmetryki->SetDown(true);
    add_pipe_profile("p1", 1, {0, 10, 25});
    Form1->tabs_odswiez(0);
    settle();
    tKosztorysOptions->m_IgnoredList->Lines().Clear();
    std::vector<std::string> listed;
    bool warnings_shown = false;
    in_estimate_window([&](gui::FormWindow* shown) {
        shown->resize(900, 560);
        settle();
        when_modal_over(shown, [&](QWidget* dialog) {
            settle();
            warnings_shown = dialog == window(*tWarnings);
            if (!warnings_shown) {
                dialog->close();
                return;
            }
            TStringList& lines = tWarnings->lb_err->Items();
            int missing = -1;
            for (int i = 0; i < lines.Count(); ++i) {
                listed.push_back(lines[i].substr(lines[i].find('=') + 1));
                if (lines[i].find("Pipe PVC 200") != std::string::npos) missing = i;
            }
            screenshot(dialog, QStringLiteral("TtWarnings_missing_position_english"));
            if (missing >= 0) {
                click_line(tWarnings->lb_err, missing, false);
                auto* list = widget_as<QListWidget>(tWarnings->lb_err);
                const QPoint at = list->visualItemRect(list->item(missing)).center();
                EXPECT_TRUE(choose_from_context_menu(list->viewport(), at, tWarnings->mi_AddToIgnored->Caption()));
            }
            dialog->close();
            settle();
        });
        key(shown, Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
        settle();
    });
    EXPECT_TRUE(warnings_shown);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "no position | Pipe PVC 200"), listed.end())
        << (listed.empty() ? std::string() : listed[0]);
    for (const std::string& l : listed) EXPECT_EQ(l.find("Rura"), std::string::npos) << l;
    const std::string log = read_file(folders().config_folder + "error.log");
    EXPECT_NE(log.find("Pipe PVC 200"), std::string::npos) << log;
    EXPECT_EQ(log.find("Rura PVC 200"), std::string::npos) << log;
    const TStringList& ignored = tKosztorysOptions->m_IgnoredList->Lines();
    ASSERT_EQ(ignored.Count(), 1);
    EXPECT_EQ(ignored[0], "Rura PVC 200");
}

// With no estimate open, Ctrl+D in the main window and the bill of
// quantities chosen: the program says the template lists the estimates and
// makes no document. The search field holding "est" when the chooser
// opens again narrows its list to the two estimate templates, as typing it
// does. From the estimate window's "Preview" the same template lists the
// pipe's 100.50 m among the positions and, under "Left out of the estimate
// (1):", the separator the estimate has no position of.
TEST_F(EstimateDocumentsJourney, TheBillOfQuantitiesSaysWhatItLeavesOutAndNeedsAnEstimate) {
    cost_data().estimates.clear();
    const std::string document = folders().config_folder + "bill_of_quantities.rtf";
    DeleteFile(document);
    const std::string title = "Bill of quantities - unpriced estimate (RTF)";
    QString said;
    once_shown(*tskojarzone, [&] {
        settle();
        said = make_from_chooser(title);
        auto* search = widget_as<QLineEdit>(tskojarzone->e_Search);
        ASSERT_NE(search, nullptr);
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("est"));
        settle();
        QTest::mouseClick(widget(tskojarzone->sb_Cancel), Qt::LeftButton);
    });
    key(widget(Form1->sg1), Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
    settle();
    EXPECT_TRUE(said.startsWith(
        QString::fromStdString("The template \"" + title +
                               "\" lists the open estimates, and no estimate is open: the document was not made.")))
        << said.toStdString();
    EXPECT_TRUE(
        said.endsWith(QStringLiteral("Open or make an estimate (Tools > Cost estimate) and make the document again.")))
        << said.toStdString();
    EXPECT_FALSE(FileExists(document));
    EXPECT_TRUE(opened.empty());

    // The chooser opened again with "est" still in its search field lists
    // "Bill of quantities - unpriced estimate (RTF)" and "Priced estimate
    // (RTF)", the two titles holding "est", not "Node table of the profiles
    // (text)".
    std::vector<std::string> listed;
    once_shown(*tskojarzone, [&] {
        settle();
        for (int i = 0; i < tskojarzone->cb_Templates->Items().Count(); ++i) {
            const std::string& item = tskojarzone->cb_Templates->Items()[i];
            listed.push_back(item.substr(item.find('=') + 1));
        }
        screenshot(window(*tskojarzone), QStringLiteral("Ttskojarzone_search_kept"));
        QTest::mouseClick(widget(tskojarzone->sb_Cancel), Qt::LeftButton);
    });
    key(widget(Form1->sg1), Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
    settle();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{title, "Priced estimate (RTF)"}));
    tskojarzone->e_Search->SetText("");

    seed_estimate();
    std::vector<std::string> lines;
    in_estimate_window([&](gui::FormWindow* w) {
        once_shown(*tskojarzone, [&] {
            settle();
            said = make_from_chooser(title);
            lines = document_lines();
            QTest::mouseClick(widget(tskojarzone->sb_Cancel), Qt::LeftButton);
        });
        EXPECT_TRUE(choose_from_menu_bar(w, tKosztorys->a_CalcPreview));
        settle();
    });
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();
    ASSERT_TRUE(FileExists(document));
    // The document beside the screenshots, for a person to look at.
    QDir().mkpath(QStringLiteral(HALVOREN_SCREENSHOT_DIR));
    CopyFile(document, HALVOREN_SCREENSHOT_DIR "/bill_of_quantities_left_out.rtf", false);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "BILL OF QUANTITIES (unpriced estimate) no. 1",
                         "Client: Trial Five Ltd",
                         "Project:",
                         "Investment:",
                         "Plot no.:",
                         "Element 1. Pipelines, quantity 1.00",
                         "1.1.  - Pipe PVC-U 315",
                         "quantity: 100.50 m",
                         "Left out of the estimate (1):",
                         "1) Suspended solids separator - 1.00 set - bill line without a position in the cost template",
                     }));
}

}  // namespace estimate_documents_journey
