// The user guide as a person meets it in the real window, in both
// languages: F1 and the help menu hand the guide of the window's language
// to the desktop (or say why they cannot); every key and menu command the
// guide names is one the window has in that language; and the guide's
// pictures are taken here from the window on a first start.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QtTest>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/settings_groups.h"
#include "forms/opcje.h"
#include "forms/skojarzone.h"
#include "forms/ustawienia_wydruku.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "gui/renderer.h"
#include "halvoren_build_paths.h"
#include "model/messages.h"
#include "model/settings_state.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/menus.h"
#include "platform/named_bytes.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "platform/types.h"
#include "widgets/zoom_panel.h"

namespace {

const char* const languages[] = {"polski", "english"};

std::string guide_path(const std::string& language) {
    return std::string(HALVOREN_RESOURCE_DIR) + "/help/" + language + ".html";
}

// The texts the guide marks as keys (<kbd>) and as menu commands (<span
// class="menu">), in the order they stand.
std::vector<QString> marked(const std::string& language, const QString& pattern) {
    const QString text = QString::fromUtf8(read_file(guide_path(language)));
    std::vector<QString> out;
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext()) {
        QString s = it.next().captured(1);
        s.replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        out.push_back(s);
    }
    return out;
}
std::vector<QString> keys_named(const std::string& language) {
    return marked(language, QStringLiteral("<kbd>([^<]*)</kbd>"));
}
std::vector<QString> commands_named(const std::string& language) {
    return marked(language, QStringLiteral("<span class=\"menu\">([^<]*)</span>"));
}

// A caption as a person reads it: no accelerator mark, no shortcut, no
// blanks around it.
QString plain(QString caption) {
    caption = caption.section(u'\t', 0, 0);
    caption.remove(u'&');
    return caption.trimmed();
}

class HelpGuideWindow : public MainWindowTest {
protected:
    // The program started afresh in the language, its main window shown
    // and active; with `first_start` the configuration folder lacks the
    // shipped templates and objects, as before the program's first start.
    void start_in(const std::string& language, bool first_start = false) {
        ini_write(user_settings_file(), "inne", "lang", language == "english" ? "0" : "1");
        prog.reset();
        settle();
        ini_cache_clear();
        if (first_start)
            for (const char* f : {"objects", "templates"}) std::filesystem::remove_all(home.file(f));
        prog = std::make_unique<Program>(qt(), std::vector<std::string>{home.file("bin/halvoren")});
        MainWindowTest::SetUp();
        ASSERT_EQ(settings().language, language);
    }
    static node_list& nodes() { return model().profiles.at(model().current_profile).nodes; }
    void type_cell(column_kind k, int node, const std::string& text) {
        click_cell(Form1->sg1, col(k), node + 2);
        type(text);
        enter();
    }
    // Nodes typed from an empty profile: the ground levels first (Down on
    // the last row adds the next node), then the sections and the names.
    void type_profile(const std::vector<const char*>& ground, const std::vector<const char*>& lengths,
                      const std::vector<const char*>& slopes) {
        for (std::size_t i = 0; i < ground.size(); ++i) {
            const int n = static_cast<int>(i);
            if (i > 0) {
                click_cell(Form1->sg1, col(column_kind::ter), n + 1);
                key(table, Qt::Key_Down);
                settle();
            }
            type_cell(column_kind::ter, n, ground[i]);
        }
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            type_cell(column_kind::dlug, static_cast<int>(i), lengths[i]);
            type_cell(column_kind::spad, static_cast<int>(i), slopes[i]);
        }
        for (std::size_t i = 0; i < ground.size(); ++i)
            type_cell(column_kind::wez, static_cast<int>(i), "S" + std::to_string(i + 1));
        ASSERT_EQ(nodes().size(), ground.size());
    }
    // The menu bar's title and its menu, filled as it opens.
    QMenu* bar_menu(const QString& title) {
        QMenuBar* bar = window(*Form1)->menu_bar();
        if (!bar) return nullptr;
        for (QAction* a : bar->actions())
            if (a->isVisible() && plain(a->text()) == title && a->menu()) {
                emit a->menu()->aboutToShow();
                return a->menu();
            }
        return nullptr;
    }
    // A visible entry of a Qt menu by its caption; its submenu filled.
    static QAction* entry(QMenu* menu, const QString& caption) {
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator() && plain(a->text()) == caption) {
                if (a->menu()) emit a->menu()->aboutToShow();
                return a;
            }
        return nullptr;
    }
    // Whether a path of captions ("Węzeł > Dodaj") leads to a command a
    // person sees: from a title of the menu bar, or else through one of
    // the window's popup menus.
    bool command_exists(const QString& path) {
        const QStringList parts = path.split(QStringLiteral(" > "));
        if (QMenu* menu = bar_menu(parts[0])) {
            for (int i = 1; i < parts.size(); ++i) {
                QAction* a = entry(menu, parts[i]);
                if (!a) return false;
                if (i + 1 < parts.size()) {
                    if (!a->menu()) return false;
                    menu = a->menu();
                }
            }
            return true;
        }
        for (int c = 0; c < Form1->ComponentCount(); ++c) {
            auto* popup = dynamic_cast<TPopupMenu*>(Form1->Components(c));
            if (!popup) continue;
            TMenuItem* item = popup->Items();
            for (const QString& part : parts) {
                TMenuItem* next = nullptr;
                for (int i = 0; item && i < item->Count(); ++i)
                    if (item->Items(i)->Visible() && plain(gui::qs(item->Items(i)->Caption())) == part)
                        next = item->Items(i);
                item = next;
            }
            if (item) return true;
        }
        return false;
    }
    // The text a message box shows, answered with `answer`; empty when none.
    QString answered_box(int answer, const std::function<void()>& act) {
        QString text;
        qt().answer_message_box = [&](std::string_view t, std::string_view, unsigned) {
            text = gui::qs(std::string(t));
            return answer;
        };
        act();
        settle();
        qt().answer_message_box = nullptr;
        return text;
    }
};

// --- F1 and the help menu ------------------------------------------------------------------------

TEST_F(HelpGuideWindow, F1AndTheHelpMenuOpenTheGuideOfTheWindowsLanguage) {
    std::vector<std::string> opened;
    for (const std::string language : languages) {
        start_in(language);
        qt().answer_open = [&](std::string_view target) {
            opened.emplace_back(target);
            return true;
        };
        const std::string guide = ExpandFileName(guide_path(language));
        // F1 from the node table, with a cell being typed and without.
        opened.clear();
        click_cell(Form1->sg1, col(column_kind::ter), 2);
        key(table, Qt::Key_F1);
        settle();
        type("1");
        key(key_target(), Qt::Key_F1);
        settle();
        EXPECT_EQ(opened, (std::vector<std::string>{guide, guide})) << language;

        // The help menu's title clicked, then its first command.
        opened.clear();
        QMenuBar* bar = window(*Form1)->menu_bar();
        ASSERT_NE(bar, nullptr);
        QAction* title = nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == gui::qs(Form1->mi_Help->Caption())) title = a;
        ASSERT_NE(title, nullptr) << language;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(title).center());
        settle();
        QMenu* menu = title->menu();
        ASSERT_TRUE(menu && menu->isVisible()) << language;
        QAction* help = entry(menu, plain(gui::qs(Form1->a_Help->Caption())));
        ASSERT_NE(help, nullptr) << language;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(help).center());
        settle();
        EXPECT_EQ(opened, std::vector<std::string>{guide}) << language;
        EXPECT_EQ(nodes().size(), 1u) << "F1 changed the table";
    }

    // A desktop that has no browser for the guide: the person is told so,
    // with the guide's path, in the window's language.
    qt().answer_open = [](std::string_view) { return false; };
    const QString said = answered_box(IDOK, [&] { key(table, Qt::Key_F1); });
    EXPECT_EQ(said, QStringLiteral(
                        "No web browser is associated with HTML files.\rThe guide can be opened in any browser: ") +
                        QString::fromStdString(ExpandFileName(guide_path("english"))));
    qt().answer_open = nullptr;
}

// --- what the guide names ------------------------------------------------------------------------

TEST_F(HelpGuideWindow, EveryKeyAndMenuCommandTheGuideNamesIsTheWindows) {
    for (const std::string language : languages) {
        start_in(language);
        // Menu commands, by their captions in the window's language.
        const std::vector<QString> commands = commands_named(language);
        EXPECT_FALSE(commands.empty()) << language;
        for (const QString& c : commands) EXPECT_TRUE(command_exists(c)) << language << ": " << c.toStdString();

        // Keys: written as the menus write them, and each either a shortcut
        // of the window (on the data tab or in the preview) or a key of the
        // table the person presses below.
        std::set<QString> unresolved;
        for (const QString& k : keys_named(language)) {
            const TShortCut sc = TextToShortCut(k.toStdString());
            EXPECT_NE(sc, 0) << language << ": " << k.toStdString() << " is no key";
            if (sc == 0) continue;
            EXPECT_EQ(QString::fromStdString(ShortCutToText(sc)), k) << language << ": the menus write it otherwise";
            if (!gui::has_shortcut(*Form1, sc)) unresolved.insert(k);
        }
        click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
        for (auto it = unresolved.begin(); it != unresolved.end();)
            it = gui::has_shortcut(*Form1, TextToShortCut(it->toStdString())) ? unresolved.erase(it) : std::next(it);
        click_tab(Form1->PageControl1, Form1->ts_Data);

        // The keys of the table and the template chooser, each pressed in
        // the window and its effect seen.
        type_profile({"102.5", "102.1", "101.8"}, {"30", "25"}, {"0.5", "0.8"});
        settings().data_lists[0] = join_items({"PVC", "PE", "stal"});
        const auto ground = [](int n) { return nodes().at(static_cast<std::size_t>(n)).ter; };
        const std::map<QString, std::function<void()>> table_keys = {
            {QStringLiteral("Enter"),
             [&] {
                 click_cell(Form1->sg1, col(column_kind::ter), 2);
                 type("102.6");
                 key(key_target(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                 settle();
                 EXPECT_EQ(ground(0), value_pair(102.6));
                 if (editor() && editor()->isVisible()) key(editor(), Qt::Key_Escape);
             }},
            {QStringLiteral("Esc"),
             [&] {
                 click_cell(Form1->sg1, col(column_kind::ter), 3);
                 type("99");
                 key(key_target(), Qt::Key_Escape);
                 settle();
                 EXPECT_EQ(ground(1), value_pair(102.1));
             }},
            {QStringLiteral("Up"),
             [&] {
                 // In the value list dropped under a material cell.
                 click_cell(Form1->sg1, col(column_kind::mat), 2);
                 type("p");
                 settle();
                 auto* list = widget_as<QListWidget>(Form1->lb_listy);
                 ASSERT_TRUE(list && list->isVisible());
                 ASSERT_EQ(list->currentItem()->text(), QStringLiteral("PVC"));
                 key(key_target(), Qt::Key_Down);
                 EXPECT_EQ(list->currentItem()->text(), QStringLiteral("PE"));
                 key(key_target(), Qt::Key_Up);
                 EXPECT_EQ(list->currentItem()->text(), QStringLiteral("PVC"));
                 key(key_target(), Qt::Key_Escape);
                 settle();
                 EXPECT_FALSE(list->isVisible());
                 if (editor() && editor()->isVisible()) key(editor(), Qt::Key_Escape);
                 settle();
             }},
            {QStringLiteral("Down"),
             [&] {
                 const std::size_t before = nodes().size();
                 click_cell(Form1->sg1, col(column_kind::ter), static_cast<int>(before) + 1);
                 key(table, Qt::Key_Down);
                 settle();
                 EXPECT_EQ(nodes().size(), before + 1);
             }},
            {QStringLiteral("Shift+Down"),
             [&] {
                 click_cell(Form1->sg1, col(column_kind::ter), 2);
                 key(table, Qt::Key_Down, Qt::ShiftModifier);
                 settle();
                 EXPECT_EQ(ground(1), ground(0));
             }},
            {QStringLiteral("Shift+Up"),
             [&] {
                 click_cell(Form1->sg1, col(column_kind::ter), 4);
                 key(table, Qt::Key_Up, Qt::ShiftModifier);
                 settle();
                 EXPECT_EQ(ground(1), ground(2));
             }},
            {QStringLiteral("Shift+Alt+Down"),
             [&] {
                 click_cell(Form1->sg1, col(column_kind::ter), 2);
                 key(table, Qt::Key_Down, Qt::ShiftModifier | Qt::AltModifier);
                 settle();
                 EXPECT_EQ(ground(1), ground(0));
                 EXPECT_EQ(nodes()[1].dlug, nodes()[0].dlug);
                 EXPECT_EQ(nodes()[1].wez, "");
             }},
            {QStringLiteral("Shift+Alt+Up"),
             [&] {
                 type_cell(column_kind::ter, 2, "101.7");
                 click_cell(Form1->sg1, col(column_kind::ter), 4);
                 key(table, Qt::Key_Up, Qt::ShiftModifier | Qt::AltModifier);
                 settle();
                 EXPECT_EQ(ground(1), value_pair(101.7));
                 EXPECT_EQ(nodes()[1].wez, "");
             }},
            {QStringLiteral("Ctrl+C"),
             [&] {
                 type_cell(column_kind::ter, 0, "102.4");
                 click_cell(Form1->sg1, col(column_kind::ter), 2);
                 key(table, Qt::Key_Control, Qt::ControlModifier);
                 key(table, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
                 settle();
                 EXPECT_EQ(qt().clipboard_text().value_or(""), "102.40");
             }},
            {QStringLiteral("Ctrl+V"),
             [&] {
                 qt().set_clipboard_text("100.1\r\n100.2\r\n");
                 click_cell(Form1->sg1, col(column_kind::terp), 2);
                 key(table, Qt::Key_Control, Qt::ControlModifier);
                 answered_box(IDYES, [&] { key(table, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")); });
                 EXPECT_EQ(nodes()[0].terp, value_pair(100.1));
                 EXPECT_EQ(nodes()[1].terp, value_pair(100.2));
             }},
            {QStringLiteral("Del"),
             [&] {
                 const std::size_t before = nodes().size();
                 click_cell(Form1->sg1, col(column_kind::ter), static_cast<int>(before) + 1);
                 const QString asked = answered_box(IDYES, [&] { key(table, Qt::Key_Delete); });
                 EXPECT_FALSE(asked.isEmpty());
                 EXPECT_EQ(nodes().size(), before - 1);
             }},
            {QStringLiteral("Ctrl+Enter"),
             [&] {
                 // In the template chooser: the template is offered for
                 // editing (No keeps the editor closed).
                 write_lines(folders().config_folder + "templates/zamowienie.wzr",
                             {"<HEADER>", "<TITLE>Zamowienie</TITLE>", "<TYPE>txt</TYPE>", "</HEADER>", "x"});
                 QString asked;
                 // The chooser draws before it shows, letting the events
                 // run at the drawing's checks: it is waited for.
                 once_shown(*tskojarzone, [&] {
                     settle();
                     QWidget* list = widget(tskojarzone->cb_Templates);
                     ASSERT_GT(tskojarzone->cb_Templates->Items().Count(), 0);
                     asked = answered_box(IDNO, [&] { key(list, Qt::Key_Return, Qt::ControlModifier); });
                     tskojarzone->Close();
                 });
                 key(table, Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
                 settle();
                 EXPECT_TRUE(asked.startsWith(gui::qs(msg("msg_DocumentTemplateEditQuestion", "").substr(0, 8))))
                     << asked.toStdString();
             }},
        };
        for (const QString& k : unresolved) {
            const auto it = table_keys.find(k);
            if (it == table_keys.end()) {
                ADD_FAILURE() << language << ": the guide names " << k.toStdString()
                              << ", which is no shortcut of the window and no key of its table";
                continue;
            }
            SCOPED_TRACE(language + ": " + k.toStdString());
            it->second();
        }
    }
}

// --- the guide's pictures ---------------------------------------------------------------------

namespace pictures {

// Saves a picture of the guide as help/<language>-<topic>.png in the
// screenshot folder, whence the chosen ones are copied into resources/help.
void save(QImage picture, const std::string& language, const char* topic, double scale = 1.0) {
    if (scale != 1.0)
        picture = picture.scaledToWidth(static_cast<int>(picture.width() * scale + 0.5), Qt::SmoothTransformation);
    const QString dir = QStringLiteral(HALVOREN_SCREENSHOT_DIR) + QStringLiteral("/help");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/%1-%2.png").arg(QString::fromStdString(language), QLatin1String(topic));
    EXPECT_TRUE(picture.convertToFormat(QImage::Format_RGB888).save(path)) << path.toStdString();
}

}  // namespace pictures

TEST_F(HelpGuideWindow, TheGuidesPicturesAreTakenFromTheWindowAtAFirstStart) {
    for (const std::string language : languages) {
        start_in(language, true);
        QWidget* main = window(*Form1);
        type_profile({"102.5", "102.1", "101.8", "101.4"}, {"30", "25", "35"}, {"0.5", "0.8", "0.6"});
        type_cell(column_kind::dno, 0, "100.5");
        type_cell(column_kind::fi, 0, "200");
        click_cell(Form1->sg1, col(column_kind::ter), 2);
        const QPoint table_at = table->mapTo(main, QPoint(0, 0));
        const int table_right = table_at.x() + table->width();
        const int rows_bottom = table_at.y() + Form1->sg1->CellRect(0, Form1->sg1->RowCount() - 1).Bottom;
        ASSERT_GT(rows_bottom, table_at.y()) << language;
        pictures::save(main->grab(QRect(0, 0, table_right, rows_bottom + 24)).toImage(), language, "table");

        // The material list made through its customise entry, as a person
        // does at first: the empty list's last entry opens the settings on
        // the data lists, where the materials are typed one per line.
        click_cell(Form1->sg1, col(column_kind::mat), 2);
        type("p");
        key(key_target(), Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        settle();
        auto* list = widget_as<QListWidget>(Form1->lb_listy);
        ASSERT_TRUE(list && list->isVisible()) << language;
        bool lists_page = false;
        QTimer::singleShot(0, [&] {
            settle();
            lists_page = topcje->ts_Auto_list->PageControl()->ActivePage() == topcje->ts_Auto_list;
            auto* memo = widget(topcje->mm);
            QTest::mouseClick(memo, Qt::LeftButton);
            for (const char* line : {"PVC", "PE", "stal"}) {
                QTest::keyClicks(memo, QString::fromLatin1(line));
                if (std::string(line) != "stal") QTest::keyClick(memo, Qt::Key_Return);
            }
            settle();
            QTest::mouseClick(widget(topcje->b_OK), Qt::LeftButton);
        });
        key(key_target(), Qt::Key_Up);
        key(key_target(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
        EXPECT_TRUE(lists_page) << language;
        click_cell(Form1->sg1, col(column_kind::mat), 2);
        type("p");
        settle();
        ASSERT_TRUE(list->isVisible()) << language;
        EXPECT_EQ(list->currentItem()->text(), QStringLiteral("PVC")) << language;
        const int list_bottom = list->mapTo(main, QPoint(0, list->height())).y();
        pictures::save(main->grab(QRect(0, table_at.y(), table_right, list_bottom - table_at.y() + 8)).toImage(),
                       language, "value-list");
        key(key_target(), Qt::Key_Down);
        key(key_target(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
        EXPECT_EQ(nodes()[0].mat, "PE") << language;
        if (editor() && editor()->isVisible()) key(editor(), Qt::Key_Escape);
        settle();
        // The settings from the menu, on the data lists chosen in the tree.
        bool lists_chosen = false;
        QTimer::singleShot(0, [&] {
            settle();
            auto* tree = widget_as<QTreeWidget>(topcje->tv_Config);
            ASSERT_NE(tree, nullptr);
            const QList<QTreeWidgetItem*> found =
                tree->findItems(gui::qs(topcje->ts_Auto_list->Caption()), Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(found.size(), 1);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                              tree->visualItemRect(found[0]).center());
            settle();
            lists_chosen = topcje->ts_Auto_list->PageControl()->ActivePage() == topcje->ts_Auto_list;
            pictures::save(window(*topcje)->grab().toImage(), language, "settings", 0.75);
            QTest::mouseClick(widget(topcje->b_Cancel), Qt::LeftButton);
        });
        QMenu* file = bar_menu(plain(gui::qs(Form1->mi_File->Caption())));
        ASSERT_NE(file, nullptr);
        QAction* configuration = entry(file, plain(gui::qs(Form1->a_Configuration->Caption())));
        ASSERT_NE(configuration, nullptr);
        configuration->trigger();
        settle();
        EXPECT_TRUE(lists_chosen) << language;
        ASSERT_TRUE(Form1->a_Panel->Checked()) << language;
        pictures::save(widget(Form1->p_Side)->grab().toImage(), language, "side-panel");

        // The preview of the profile sheet with the side panel hidden.
        click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
        key(main, Qt::Key_F4);
        settle();
        EXPECT_FALSE(Form1->a_Panel->Checked()) << language;
        // The sheet as the viewport shows it, cut to what is drawn dark.
        const QImage view = widget(Form1->Zoombox->box())->grab().toImage();
        QRect drawn;
        for (int y = 0; y < view.height(); ++y)
            for (int x = 0; x < view.width(); ++x)
                if (qGray(view.pixel(x, y)) < 100) drawn |= QRect(x, y, 1, 1);
        ASSERT_GT(drawn.width(), view.width() / 2) << language << ": no sheet drawn";
        pictures::save(view.copy(drawn.adjusted(-12, -24, 12, 12) & view.rect()), language, "preview");
        key(main, Qt::Key_F4);
        settle();

        // "Drukowanie" from Ctrl+P, left with its cancel button.
        bool printing = false;
        once_shown(*tustawienia_wydruku, [&] {
            settle();
            printing = window(*tustawienia_wydruku)->isVisible();
            pictures::save(window(*tustawienia_wydruku)->grab().toImage(), language, "print");
            QTest::mouseClick(widget(tustawienia_wydruku->b_Cancel), Qt::LeftButton);
        });
        key(main, Qt::Key_P, Qt::ControlModifier, QStringLiteral("\x10"));
        settle();
        EXPECT_TRUE(printing) << language;
        click_tab(Form1->PageControl1, Form1->ts_Data);

        // The template chooser from Ctrl+D lists the shipped templates
        // written in the language (their header names it).
        const std::string shipped_templates = std::string(HALVOREN_RESOURCE_DIR) + "/templates";
        int of_language = 0;
        for (const std::string& name : list_folder(shipped_templates, "*.wzr", false))
            if (read_file(path_join(shipped_templates, name)).find("<LANGUAGE>" + language + "</LANGUAGE>") !=
                std::string::npos)
                ++of_language;
        int templates = 0;
        once_shown(*tskojarzone, [&] {
            settle();
            templates = tskojarzone->cb_Templates->Items().Count();
            pictures::save(window(*tskojarzone)->grab().toImage(), language, "templates");
            QTest::mouseClick(widget(tskojarzone->sb_Cancel), Qt::LeftButton);
        });
        key(table, Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
        settle();
        EXPECT_EQ(templates, of_language) << language;
        EXPECT_EQ(of_language, 7) << language;

        // The treatment plant's page from the tools menu, on its drainage
        // page; the length bar moved there and back, so that the real
        // length is written as a person sees it after a first move.
        QMenu* tools = bar_menu(plain(gui::qs(Form1->mi_Tools->Caption())));
        ASSERT_NE(tools, nullptr);
        QAction* plant = entry(tools, plain(gui::qs(Form1->a_SewageTreatmentPlant->Caption())));
        ASSERT_NE(plant, nullptr);
        plant->trigger();
        settle();
        ASSERT_EQ(Form1->PageControl1->ActivePage(), Form1->ts_SewageTreatment) << language;
        click_tab(Form1->PageControl2, Form1->ts_Drainage);
        auto* length_bar = widget_as<QSlider>(Form1->tb_DrainageTrenchLength);
        ASSERT_NE(length_bar, nullptr);
        length_bar->setFocus(Qt::MouseFocusReason);
        key(length_bar, Qt::Key_Right);
        key(length_bar, Qt::Key_Left);
        settle();
        EXPECT_EQ(Form1->tb_DrainageTrenchLength->Position(), 16) << language;
        EXPECT_FALSE(Form1->l_DrainageRealLength->Caption().empty()) << language;
        // The page cut to what stands on it.
        QWidget* page = widget(Form1->ts_SewageTreatment);
        QRect used;
        for (QWidget* c : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (c->isVisible()) used |= c->geometry();
        ASSERT_FALSE(used.isEmpty()) << language;
        pictures::save(page->grab(used.adjusted(-4, -4, 4, 4) & page->rect()).toImage(), language, "treatment", 0.75);
    }
}

}  // namespace
