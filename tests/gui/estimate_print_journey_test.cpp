// "Drukuj" of the real estimate window: the print dialog shows, offering a
// PDF file named after the estimate in the documents folder; printed into
// it, the file holds the priced estimate with the totals worked out by hand
// and the program names the file; the estimate stays unmodified. A file
// that cannot be written is said; Cancel in the dialog prints nothing and
// says nothing; without the template the program says so and shows no
// dialog.
//
// The estimate (support/cost_builders.h, seed_priced_estimate), each value
// its quantity times its price:
//   38,50 x 45,20 = 1 740,20; 3 x 1 250,00 = 3 750,00: element 5 490,20
//   146,12 x 18,75 = 2 630,16 + 109,59 = 2 739,75: element 2 739,75
//   net 5 490,20 + 2 739,75 = 8 229,95; VAT 23 %: 1 892,8885, 1 892,89;
//   gross 10 122,84.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest/QtTest>

#include <memory>
#include <string>

#include "costing/costing_state.h"
#include "costing/estimate_calc.h"
#include "costing/estimate_edit.h"
#include "forms/kosztorys.h"
#include "gui/cost_journey_fixture.h"
#include "gui/qt_text.h"
#include "halvoren_build_paths.h"
#include "model/cost_state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/cost_builders.h"

namespace estimate_print_journey {

class EstimatePrintJourney : public CostJourney {
protected:
    void SetUp() override {
        CostJourney::SetUp();
        // The texts below are the Polish template's.
        restart_in("polski");
        // The priced estimate's template as the program ships it.
        const std::string templates = folders().config_folder + "templates/";
        ForceDirectories(templates);
        CopyFile(folders().program_folder + "templates/kosztorys.wzr", templates + "kosztorys.wzr", false);
        documents = home.file("Dokumenty");
        ForceDirectories(documents);
        folders().documents_folder = IncludeTrailingPathDelimiter(documents);
        seed_priced_estimate();
        koszt_przelicz();
        tKosztorys->tabs_odswiez(0);
        tKosztorys->utworz_drzewo();
        settle();
    }
    // Every modal window met over the estimate window `w` while `inside`
    // runs, by what it is, with its text; `answer` plays the person at each.
    struct met {
        QString kind;  // "print", "box" or another window's class
        QString text;  // a box's text, the print dialog's file name
    };
    std::vector<met> meeting(QWidget* w, std::function<void()> inside, std::function<void(QWidget*)> answer) {
        auto seen = std::make_shared<std::vector<met>>();
        // The window answered last (gone once it closed: another may take
        // its place in memory).
        auto last = std::make_shared<QPointer<QWidget>>();
        auto* timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, [=] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == w || modal == last->data() || !modal->isVisible()) return;
            *last = modal;
            met m;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                m.kind = QStringLiteral("box");
                m.text = box->text();
            } else if (qobject_cast<QPrintDialog*>(modal)) {
                m.kind = QStringLiteral("print");
                if (auto* name = modal->findChild<QLineEdit*>(QStringLiteral("filename"))) m.text = name->text();
            } else {
                m.kind = QString::fromLatin1(modal->metaObject()->className());
            }
            seen->push_back(m);
            answer(modal);
        });
        timer->start(10);
        inside();
        settle();
        timer->stop();
        timer->deleteLater();
        return *seen;
    }
    static std::string told(const std::vector<met>& seen) {
        std::string out;
        for (const met& m : seen) out += (m.kind + QStringLiteral(": ") + m.text).toStdString() + "\n";
        return out;
    }
    static void click(QWidget* dialog, QDialogButtonBox::StandardButton which) {
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        ASSERT_NE(buttons->button(which), nullptr);
        QTest::mouseClick(buttons->button(which), Qt::LeftButton);
    }
    static std::size_t steps() {
        std::size_t n = 0;
        for (const auto& [serial, h] : costing().edits.histories) n += h.undo.size() + h.redo.size();
        return n;
    }
    // The PDF's text as pdftotext gives it, each run of blanks one space.
    static QString pdf_text(const std::string& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), gui::os_path(pdf), QStringLiteral("-")});
        p.waitForFinished(60000);
        QString text = QString::fromUtf8(p.readAllStandardOutput());
        text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
        return text;
    }
    std::string documents;
};

TEST_F(EstimatePrintJourney, PrintGoesThroughThePrintDialogIntoAPdfOfThePricedEstimate) {
    const std::string bytes = estimate_save_bytes(cost_data().estimates.at(0));
    const std::size_t steps_before = steps();
    const std::string pdf = path_join(documents, "Gmina A.pdf");
    std::vector<met> seen;
    in_estimate_window([&](gui::FormWindow* w) {
        seen = meeting(
            w, [&] { EXPECT_TRUE(choose_from_menu_bar(w, tKosztorys->a_CalcPrintAll)); },
            [](QWidget* modal) {
                if (qobject_cast<QPrintDialog*>(modal)) {
                    screenshot(modal, QStringLiteral("estimate_print_dialog"));
                    click(modal, QDialogButtonBox::Ok);
                } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                }
            });
    });
    // The print dialog offered the file in the documents folder; the
    // program said where the printout went.
    ASSERT_EQ(seen.size(), 2u) << told(seen);
    EXPECT_EQ(seen[0].kind, QStringLiteral("print"));
    EXPECT_EQ(QDir::cleanPath(seen[0].text), QDir::cleanPath(gui::os_path(pdf)));
    EXPECT_EQ(seen[1].kind, QStringLiteral("box"));
    EXPECT_TRUE(seen[1].text.contains(gui::os_path(pdf))) << seen[1].text.toStdString();
    ASSERT_TRUE(FileExists(pdf));

    // The totals worked out above, as the template words them.
    const QString text = pdf_text(pdf);
    for (const std::string& line :
         {"KOSZTORYS nr 1"_cp, "ilość: 38.50 m, cena jedn.: 45.20 zł, wartość netto: 1740.20 zł"_cp,
          "ilość: 3.00 m, cena jedn.: 1250.00 zł, wartość netto: 3750.00 zł"_cp,
          "ilość: 146.12 m, cena jedn.: 18.75 zł, wartość netto: 2739.75 zł"_cp,
          "Razem element 1, netto: 5490.20 zł"_cp, "Razem element 2, netto: 2739.75 zł"_cp,
          "Ogółem netto: 8229.95 zł"_cp, "Ogółem VAT: 1892.89 zł"_cp, "Ogółem brutto: 10122.84 zł"_cp})
        EXPECT_TRUE(text.contains(gui::qs(line))) << cp1250_to_utf8(line) << "\n" << text.toStdString();
    // The page's number under it (the reader keeps no blanks around the
    // slash).
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b1 ?/ ?1\\s*$"))));

    // A picture of the page beside the screenshots, for a person to look at.
    QDir().mkpath(QStringLiteral(HALVOREN_SCREENSHOT_DIR));
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), gui::os_path(pdf),
                       QStringLiteral(HALVOREN_SCREENSHOT_DIR "/estimate_print_page")});

    // Printing changed no estimate.
    EXPECT_EQ(estimate_save_bytes(cost_data().estimates.at(0)), bytes);
    EXPECT_FALSE(cost_data().estimates.at(0).modified);
    EXPECT_EQ(steps(), steps_before);
}

// A long estimate on real fonts: 90 positions of descriptions too long for
// one line run onto several pages, numbered "n / m"; no position's lines
// are parted by a page's end, and a wrapped description keeps every word.
TEST_F(EstimatePrintJourney, ALongEstimateRunsOntoPagesWithoutPartingAPosition) {
    const std::string long_text =
        "Rura kanalizacyjna PVC-U lita klasy SN8 o średnicy zewnętrznej 200 mm i długości 6 m, z uszczelką "_cp
        "wargową, ułożona na podsypce piaskowej grubości 10 cm, z obsypką i zagęszczeniem warstwami"_cp;
    koszt_element& e = cost_data().estimates.at(0).elements.at(0);
    for (int i = 0; i < 88; ++i) {
        koszt_pozycja p = e.positions.front();
        p.opis = long_text + " " + std::to_string(i + 3);
        e.positions.push_back(p);
    }
    koszt_przelicz();
    tKosztorys->utworz_drzewo();
    const std::string pdf = path_join(documents, "Gmina A.pdf");
    in_estimate_window([&](gui::FormWindow* w) {
        meeting(
            w, [&] { EXPECT_TRUE(choose_from_menu_bar(w, tKosztorys->a_CalcPrintAll)); },
            [](QWidget* modal) {
                if (qobject_cast<QPrintDialog*>(modal)) click(modal, QDialogButtonBox::Ok);
                else if (auto* box = qobject_cast<QMessageBox*>(modal))
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            });
    });
    ASSERT_TRUE(FileExists(pdf));
    const QStringList pages = pdf_text(pdf).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    const QRegularExpression heading(QStringLiteral("^ ?1\\.(\\d+)\\. KNR"));
    const QRegularExpression quantity(gui::qs("^ ?ilość: "_cp));
    int positions = 0;
    for (int n = 0; n < pages.size(); ++n) {
        const QString& page = pages[n];
        if (page.trimmed().isEmpty()) continue;
        EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("\\b%1 ?/ ?%2\\s*$").arg(n + 1).arg(pages.size()))))
            << "page " << n + 1;
        // Each position's quantity line stands on the page of its heading.
        bool heading_seen = false;
        for (const QString& line : page.split(u'\n')) {
            if (heading.match(line).hasMatch()) {
                heading_seen = true;
                ++positions;
            } else if (quantity.match(line).hasMatch()) {
                EXPECT_TRUE(heading_seen) << "page " << n + 1 << ": " << line.toStdString();
            }
        }
    }
    EXPECT_EQ(positions, 90);
    // The last description, wrapped, keeps its words in order.
    QString all = pdf_text(pdf);
    all.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    EXPECT_TRUE(all.contains(gui::qs(long_text + " 90"))) << all.toStdString().substr(0, 2000);
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), gui::os_path(pdf),
                       QStringLiteral(HALVOREN_SCREENSHOT_DIR "/estimate_print_long")});
}

// A file that cannot be written is said before anything is printed: the
// name typed in the print dialog lies in a folder that does not exist; the
// dialog says so and stays, and its Cancel then prints nothing.
TEST_F(EstimatePrintJourney, AFileThatCannotBeWrittenIsSaidAndNothingIsPrinted) {
    const std::string unwritable = path_join(documents, "brak/kosztorys.pdf");
    std::vector<met> seen;
    in_estimate_window([&](gui::FormWindow* w) {
        int prints = 0;
        seen = meeting(
            w, [&] { EXPECT_TRUE(choose_from_menu_bar(w, tKosztorys->a_CalcPrintAll)); },
            [&](QWidget* modal) {
                if (qobject_cast<QPrintDialog*>(modal)) {
                    if (++prints > 1) {
                        click(modal, QDialogButtonBox::Cancel);
                        return;
                    }
                    auto* name = modal->findChild<QLineEdit*>(QStringLiteral("filename"));
                    ASSERT_NE(name, nullptr);
                    // Set as a paste would (typing opens the completer's list
                    // over the buttons).
                    name->setText(gui::os_path(unwritable));
                    // Pressed once this answer returns: the dialog's own
                    // warning runs a loop of its own.
                    QTimer::singleShot(0, modal, [modal] { click(modal, QDialogButtonBox::Ok); });
                } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                } else {
                    modal->close();
                }
            });
    });
    ASSERT_EQ(seen.size(), 3u) << told(seen);
    EXPECT_EQ(seen[0].kind, QStringLiteral("print"));
    EXPECT_EQ(seen[1].kind, QStringLiteral("box"));
    EXPECT_TRUE(seen[1].text.contains(gui::os_path(unwritable))) << seen[1].text.toStdString();
    EXPECT_EQ(seen[2].kind, QStringLiteral("print"));
    EXPECT_FALSE(FileExists(unwritable));
    EXPECT_TRUE(QDir(gui::os_path(documents)).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(cost_data().estimates.at(0).modified);
}

TEST_F(EstimatePrintJourney, CancelIsQuietAndAMissingTemplateIsSaid) {
    std::vector<met> cancelled, missing;
    in_estimate_window([&](gui::FormWindow* w) {
        cancelled = meeting(
            w, [&] { EXPECT_TRUE(choose_from_menu_bar(w, tKosztorys->a_CalcPrintAll)); },
            [](QWidget* modal) {
                if (qobject_cast<QPrintDialog*>(modal)) click(modal, QDialogButtonBox::Cancel);
                else modal->close();
            });
        DeleteFile(folders().config_folder + "templates/kosztorys.wzr");
        missing = meeting(
            w, [&] { EXPECT_TRUE(choose_from_menu_bar(w, tKosztorys->a_CalcPrintAll)); },
            [](QWidget* modal) {
                if (auto* box = qobject_cast<QMessageBox*>(modal))
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                else modal->close();
            });
    });
    // Cancelled: the dialog alone, no file.
    ASSERT_EQ(cancelled.size(), 1u) << told(cancelled);
    EXPECT_EQ(cancelled[0].kind, QStringLiteral("print"));
    EXPECT_TRUE(QDir(gui::os_path(documents)).entryList(QDir::Files).isEmpty());
    // No template: said with its place, and no dialog before it.
    ASSERT_EQ(missing.size(), 1u) << told(missing);
    EXPECT_EQ(missing[0].kind, QStringLiteral("box"));
    EXPECT_TRUE(missing[0].text.contains(QStringLiteral("Szablon wydruku kosztorysu nie istnieje lub jest pusty")))
        << missing[0].text.toStdString();
    EXPECT_TRUE(missing[0].text.contains(QStringLiteral("kosztorys.wzr")));
    EXPECT_FALSE(cost_data().estimates.at(0).modified);
}

}  // namespace estimate_print_journey
