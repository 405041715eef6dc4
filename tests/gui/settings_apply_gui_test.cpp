// The settings dialog as a real window says what OK and "Zapisz" do: OK's
// tooltip and a line under the buttons, in both languages. A material list
// typed on the value lists' page and applied with OK is offered for keeping
// when the main window is closed with its close button: Yes writes it into
// the settings file, No leaves the file, Cancel keeps the program running.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QMenuBar>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QtTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "files/settings.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "gui/gui_fixture.h"
#include "halvoren_build_paths.h"
#include "gui/qt_text.h"
#include "platform/cp1250.h"
#include "model/messages.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

namespace settings_apply_gui_test {

class SettingsApplyWindow : public GuiTest {
protected:
    void SetUp() override {
        show();
        choose_language("polski");
    }
    void show() {
        prog->show_main_window();
        settle();
        QApplication::setActiveWindow(window(*Form1));
        settle();
    }
    // The program started afresh without a settings file, and shown.
    void restart() {
        prog.reset();
        settle();
        DeleteFile(settings_path());
        ini_cache_clear();
        prog = std::make_unique<Program>(qt(), std::vector<std::string>{home.file("bin/halvoren")});
        show();
        choose_language("polski");
    }
    static std::string settings_path() { return path_join(default_config_folder(), "halvoren.ini"); }
    static bool holds_materials() {
        return IniFile(settings_path()).ReadString("autofilling_" + settings().language, "m_mat", "").find("PVC 160") !=
               std::string::npos;
    }
    static void choose_language(const char* language) {
        topcje->cb_Language->SetItemIndex(topcje->cb_Language->Items().IndexOf(language));
        topcje->cb_LanguageChange(topcje->cb_Language);
        settle();
        ASSERT_EQ(settings().language, language);
    }

    // The settings dialog opened with the tool bar's button; `play` acts in
    // it and closes it.
    void in_settings(const std::function<void()>& play) {
        bool played = false;
        QTimer::singleShot(0, [&] {
            settle();
            play();
            played = true;
            // Left open by `play` (an OK already given stands).
            if (window(*topcje)->isVisible() && topcje->ModalResult() == mrNone) topcje->SetModalResult(mrCancel);
        });
        QTest::mouseClick(widget(Form1->SpeedButton8), Qt::LeftButton);
        settle();
        EXPECT_TRUE(played);
        EXPECT_FALSE(window(*topcje)->isVisible());
    }
    // A node of the settings tree clicked (the n-th in the tree's order).
    void click_tree_node(int n) {
        auto* tree = widget_as<QTreeWidget>(topcje->tv_Config);
        ASSERT_NE(tree, nullptr);
        QTreeWidgetItemIterator it(tree);
        for (int k = 0; *it && k < n; ++k) ++it;
        ASSERT_NE(*it, nullptr);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
        settle();
    }
    // On "Listy danych", the first list (the pipe materials) gets two
    // lines typed, and OK is clicked.
    void type_material_list_and_ok() {
        click_tree_node(12);
        ASSERT_EQ(topcje->PageControl1->ActivePage(), topcje->ts_Auto_list);
        ASSERT_EQ(topcje->cb_listy->ItemIndex(), 0);
        auto* memo = widget_as<QPlainTextEdit>(topcje->mm);
        ASSERT_NE(memo, nullptr);
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        key(memo, Qt::Key_End, Qt::ControlModifier);
        key(memo, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QTest::keyClicks(memo, QStringLiteral("PVC 160"));
        key(memo, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QTest::keyClicks(memo, QStringLiteral("PE 110"));
        settle();
        QTest::mouseClick(widget_as<QPushButton>(topcje->b_OK), Qt::LeftButton);
        settle();
    }
    // The main window's close button; the question that comes is answered
    // with the button and kept as a picture. Its text, empty when none came.
    QString close_answering(QMessageBox::StandardButton answer, const QString& picture) {
        auto asked = std::make_shared<QString>();
        QTimer::singleShot(0, [asked, answer, picture] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            *asked = box->text();
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            EXPECT_NE(box->button(QMessageBox::Cancel), nullptr);
            screenshot(box, picture);
            QTest::mouseClick(box->button(answer), Qt::LeftButton);
        });
        window(*Form1)->close();
        settle();
        return *asked;
    }
    // The hint, the line and a picture of the dialog in the language shown.
    void check_dialog_says_it(const QString& picture) {
        in_settings([&] {
            auto* ok = widget_as<QPushButton>(topcje->b_OK);
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->toolTip(), gui::qs(msg("msg_SettingsOkHint", "")));
            auto* line = widget_as<QLabel>(topcje->l_ApplyOrSave);
            ASSERT_NE(line, nullptr);
            EXPECT_TRUE(line->isVisible());
            EXPECT_EQ(line->text(), gui::qs(lang_text("topcje", "l_ApplyOrSave", "")));
            // Under the buttons, whole inside the window.
            QWidget* client = window(*topcje)->client();
            const QRect at(line->mapTo(client, QPoint(0, 0)), line->size());
            EXPECT_GE(at.top(), widget(topcje->gb_Preferences)->geometry().bottom());
            EXPECT_TRUE(client->rect().contains(at)) << at.bottom() << " of " << client->height();
            EXPECT_LE(line->heightForWidth(line->width()), line->height());
            screenshot(window(*topcje), picture);
            QTest::mouseClick(widget_as<QPushButton>(topcje->b_Cancel), Qt::LeftButton);
        });
    }
};

TEST_F(SettingsApplyWindow, OksTooltipAndTheLineUnderTheButtonsSayItInBothLanguages) {
    check_dialog_says_it(QStringLiteral("Ttopcje_ok_and_save_polski"));
    EXPECT_TRUE(gui::qs(msg("msg_SettingsOkHint", "")).startsWith(gui::qs("Stosuje ustawienia do zamknięcia"_cp)));
    choose_language("english");
    ASSERT_EQ(settings().language, "english");
    check_dialog_says_it(QStringLiteral("Ttopcje_ok_and_save_english"));
    EXPECT_TRUE(
        gui::qs(lang_text("topcje", "l_ApplyOrSave", "")).startsWith(QStringLiteral("OK applies the settings")));

    // The question at the close, in English; Cancel keeps the program.
    in_settings([&] { type_material_list_and_ok(); });
    const QString asked = close_answering(QMessageBox::Cancel, QStringLiteral("settings_close_question_english"));
    EXPECT_TRUE(asked.startsWith(QStringLiteral("The settings applied with OK have not been saved")))
        << asked.toStdString();
    EXPECT_TRUE(window(*Form1)->isVisible());
}

TEST_F(SettingsApplyWindow, ClosingWithAListAppliedByOkAsksAndEachAnswerDoesWhatItSays) {
    struct Case {
        const char* what;
        QMessageBox::StandardButton answer;
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {"No", QMessageBox::No, true, false},
        {"Cancel", QMessageBox::Cancel, false, false},
        {"Yes", QMessageBox::Yes, true, true},
    };
    for (const Case& c : cases) {
        restart();
        in_settings([&] { type_material_list_and_ok(); });
        EXPECT_NE(settings().data_lists[0].find("PVC 160"), std::string::npos) << c.what;
        const QString asked = close_answering(c.answer, QStringLiteral("settings_close_question_polski"));
        EXPECT_TRUE(asked.startsWith(gui::qs("Ustawienia zastosowane przyciskiem OK nie zostały zapisane"_cp)))
            << c.what << ": " << asked.toStdString();
        EXPECT_TRUE(asked.contains(gui::qs(settings_file_in_use()))) << c.what;
        EXPECT_EQ(!Form1->Visible(), c.closes) << c.what;
        EXPECT_EQ(app().Terminated(), c.closes) << c.what;
        EXPECT_EQ(holds_materials(), c.written) << c.what;
    }
    // The next start has the list that Yes kept, and asks nothing at its close.
    prog.reset();
    settle();
    ini_cache_clear();
    prog = std::make_unique<Program>(qt(), std::vector<std::string>{home.file("bin/halvoren")});
    show();
    EXPECT_NE(settings().data_lists[0].find("PVC 160"), std::string::npos);
    EXPECT_TRUE(close_answering(QMessageBox::Cancel, QStringLiteral("unused")).isEmpty());
    EXPECT_FALSE(Form1->Visible());
}

// A list applied with OK, then a project opened with the tool bar's "Open"
// button and the file dialog: the question about the settings comes once,
// before the project is read, whatever the answer; the next open asks
// nothing more about them. Answered Yes, the list is in the settings file.
TEST_F(SettingsApplyWindow, AnOpenAfterAnOkAsksOnceAboutTheSettings) {
    const std::string project = home.file("opened.hlv");
    write_file(project, read_file(std::string(HALVOREN_TEST_DATA) + "/project/golden.hlv"));
    // The tool bar's "Open", the file named in its dialog; every box that
    // comes is answered with `answer` and its text kept.
    const auto open = [&](QMessageBox::StandardButton answer) {
        auto asked = std::make_shared<std::vector<QString>>();
        auto* timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, [asked, answer, &project] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!edit || !edit->isVisible()) return;
                edit->clear();
                QTest::keyClicks(edit, gui::qs(project));
                QTest::keyClick(edit, Qt::Key_Return);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                asked->push_back(box->text());
                QAbstractButton* b = box->button(answer);
                QTest::mouseClick(b ? b : box->buttons().front(), Qt::LeftButton);
            }
        });
        timer->start(10);
        QTest::mouseClick(widget(Form1->PJSB_otworz), Qt::LeftButton);
        settle();
        timer->stop();
        timer->deleteLater();
        return *asked;
    };
    const QString question = gui::qs("Ustawienia zastosowane przyciskiem OK nie zostały zapisane"_cp);
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        restart();
        in_settings([&] { type_material_list_and_ok(); });
        const std::vector<QString> first = open(answer);
        const auto about_settings = [&question](const std::vector<QString>& texts) {
            return std::count_if(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith(question); });
        };
        EXPECT_EQ(about_settings(first), 1);
        EXPECT_EQ(model().project_path, project);
        EXPECT_EQ(holds_materials(), answer == QMessageBox::Yes);
        const std::vector<QString> second = open(answer);
        EXPECT_EQ(about_settings(second), 0);
        for (const QString& t : second) ADD_FAILURE() << "asked again: " << t.toStdString();
        EXPECT_EQ(model().project_path, project);
    }
}

// A new project starts from the settings, not from the project before it.
// The project shows the "Sewage treatment" tab (Tools > Sewage treatment
// plant), keeps its pipe levels ("Rzędna rury" clicked in the panel) and
// shows the filter page of the tab; a list applied with OK is unsaved. Ctrl+N,
// the question about the settings answered Yes: the settings file keeps the
// list and the option as it was (the tab not shown for a new project: the
// option was never ticked), and the new project shows no treatment tab, its
// profile keeps the slopes ("Spadek", the default) and the lengths, and the
// treatment page would open on its drainage page.
TEST_F(SettingsApplyWindow, ANewProjectStartsFromTheSettingsNotFromTheProjectBefore) {
    ASSERT_FALSE(topcje->cb_ShowSewageTreatTab->Checked());
    // Tools > Sewage treatment plant, from the menu bar as it stands.
    const auto plant_command = [this] {
        QMenu* tools = nullptr;
        for (QAction* a : window(*Form1)->menu_bar()->actions())
            if (a->menu() && a->text() == gui::qs(Form1->mi_Tools->Caption())) tools = a->menu();
        QAction* plant = nullptr;
        if (!tools) return plant;
        emit tools->aboutToShow();
        for (QAction* a : tools->actions())
            if (a->text().section(u'\t', 0, 0) == gui::qs(Form1->a_SewageTreatmentPlant->Caption())) plant = a;
        return plant;
    };
    QAction* plant = plant_command();
    ASSERT_NE(plant, nullptr);
    plant->trigger();
    settle();
    ASSERT_TRUE(Form1->ts_SewageTreatment->TabVisible());
    click_tab(Form1->PageControl2, Form1->ts_SandFilter);
    ASSERT_EQ(Form1->PageControl2->ActivePage(), Form1->ts_SandFilter);
    click_tab(Form1->PageControl1, Form1->ts_Data);
    auto kept = widget(Form1->rg_ManuallyValue)->findChildren<QRadioButton*>();
    ASSERT_EQ(kept.size(), 4);
    QTest::mouseClick(kept[0], Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
    settle();
    ASSERT_EQ(Form1->rg_ManuallyValue->ItemIndex(), 0);
    ASSERT_EQ(model().profiles[0].stala, 0);
    in_settings([&] { type_material_list_and_ok(); });

    auto asked = std::make_shared<std::vector<QString>>();
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [asked] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked->push_back(box->text());
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        }
    });
    timer->start(10);
    key(widget(Form1->sg1), Qt::Key_N, Qt::ControlModifier, QStringLiteral("\x0e"));
    settle();
    timer->stop();
    timer->deleteLater();
    ASSERT_EQ(asked->size(), 1u);
    EXPECT_TRUE(asked->front().startsWith(gui::qs("Ustawienia zastosowane przyciskiem OK nie zostały zapisane"_cp)));
    EXPECT_TRUE(holds_materials());
    EXPECT_EQ(IniFile(settings_path()).ReadString("inne", "oczyszczalnia", ""), "0");

    EXPECT_FALSE(Form1->a_SewageTreatmentPlant->Checked());
    EXPECT_FALSE(Form1->ts_SewageTreatment->TabVisible());
    EXPECT_FALSE(topcje->cb_ShowSewageTreatTab->Checked());
    EXPECT_EQ(Form1->rg_ManuallyValue->ItemIndex(), 2);
    EXPECT_EQ(Form1->rg_ManuallyValueDistance->ItemIndex(), 0);
    EXPECT_EQ(model().profiles[0].stala, 2);
    EXPECT_EQ(Form1->PageControl2->ActivePage(), Form1->ts_Drainage);
    // Shown again from the menu, the tab shows the drainage page.
    plant = plant_command();
    ASSERT_NE(plant, nullptr);
    plant->trigger();
    settle();
    EXPECT_TRUE(Form1->ts_SewageTreatment->TabVisible());
    EXPECT_EQ(Form1->PageControl2->ActivePage(), Form1->ts_Drainage);
}

// A list applied with OK, then Ctrl+N on the empty project and the question
// about the settings answered No: the settings file is left as it was, and
// the list holds on in the new project, as the question said ("hold only
// until the program closes"); it was read from the file instead and lost.
TEST_F(SettingsApplyWindow, ANewProjectAfterNoKeepsTheSettingsAppliedWithOk) {
    restart();
    in_settings([&] { type_material_list_and_ok(); });
    ASSERT_NE(settings().data_lists[0].find("PVC 160"), std::string::npos);
    auto asked = std::make_shared<std::vector<QString>>();
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [asked] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked->push_back(box->text());
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        }
    });
    timer->start(10);
    key(widget(Form1->sg1), Qt::Key_N, Qt::ControlModifier, QStringLiteral("\x0e"));
    settle();
    timer->stop();
    timer->deleteLater();
    ASSERT_EQ(asked->size(), 1u);
    EXPECT_TRUE(asked->front().startsWith(gui::qs("Ustawienia zastosowane przyciskiem OK nie zostały zapisane"_cp)));
    EXPECT_FALSE(holds_materials());
    EXPECT_NE(settings().data_lists[0].find("PVC 160"), std::string::npos);
    EXPECT_NE(settings().data_lists[0].find("PE 110"), std::string::npos);
}

}  // namespace settings_apply_gui_test
