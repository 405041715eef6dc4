// The settings dialog's files and folders: the settings-file buttons, the
// title-block template, the user folders, the program registered for
// drawing files and the font list.
#include <gtest/gtest.h>

#include "files/settings.h"
#include "files/utils.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "platform/named_bytes.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/sysutils.h"
#include "support/fixture.h"

namespace {

// Every test here drives the modal dialog `topcje`. `open` queues a handler for the next modal
// "Ttopcje" and then shows it, so the handler runs inside ShowModal and its checks see the dialog
// while it is up. Checks placed after `open` see what the closing button kept.
class SettingsFiles : public ProgramTest {
protected:
    // The decimal separator is fixed to '.' before each test, so any number the dialog formats or
    // parses here uses '.' whatever the separator was before.
    SettingsFiles() { decimal_separator = '.'; }
    // Opens the dialog, lets `play` act as the user, and closes it with the
    // button (none: `play` closes it).
    TModalResult open(const std::function<void(Ttopcje&)>& play, TButton* close_with = nullptr) {
        // The handler is kept and run later, inside ShowModal, so `play` and `close_with` are
        // copied into it. With no close button, `play` must end the modal loop itself. b_Save does
        // that in the Save test, which then gets mrOk.
        ui().on_modal("Ttopcje", [play, close_with](TForm&) {
            play(*topcje);
            if (close_with) user::click(close_with);
        });
        return topcje->ShowModal();
    }
    // Chooses the tree node that shows the page.
    static void show_page(TTabSheet* page) {
        // A node shows a page when its SelectedIndex equals the page's PageIndex. The first such
        // node is chosen through user input, as a click would choose it, rather than by setting
        // the page directly.
        TTreeNodes& nodes = topcje->tv_Config->Items();
        for (int i = 0; i < nodes.Count(); ++i)
            if (TTreeNode* n = nodes.Item(i); n->SelectedIndex == page->PageIndex()) {
                user::choose_node(topcje->tv_Config, n);
                return;
            }
        // FAIL returns from this helper only: the caller's `play` goes on with the page unchanged,
        // but the test is already marked failed.
        FAIL() << "no tree node shows " << page->Name();
    }
    // A settings file holding one profile gap.
    std::string settings_file(const std::string& name, int gap) {
        // Only inne/odstep is written, so every other setting read from this file falls to its
        // default; the file lies in the test's home folder.
        const std::string path = path_join(home.path(), name);
        IniFile ini(path);
        ini.WriteString("inne", "odstep", IntToStr(gap));
        ini.UpdateFile();
        return path;
    }
    // The caption of l_FileSettings is this prefix followed by the shortened path of the tied
    // file, or by a word for the default when no file is tied.
    static std::string label_pattern(const std::string& what) { return "Plik konfiguracyjny dla projektu: " + what; }
    // Gives -1 when the file or the key is missing, and no gap written in these tests equals -1.
    static int stored_gap(const std::string& path) { return IniFile(path).ReadInteger("inne", "odstep", -1); }
};

TEST_F(SettingsFiles, DxfProgramGivesItsPathItsFolderAndTheDefaultFontsFolder) {
    // path_to_dxfopener(true) gives the program and path_to_dxfopener(false) its folder. A quoted
    // command keeps the quoted part as the program, so the blank in "My Cad" stays. An unquoted
    // command is cut at its first blank, so "--file" goes. A bare name like "cad" has no folder,
    // and then no fonts folder either.
    const struct {
        const char* command;
        const char* program;
        const char* folder;
        const char* fonts;
    } cases[] = {
        {"\"/opt/My Cad/Cad.exe\" --open \"%1\"", "/opt/My Cad/Cad.exe", "/opt/My Cad", "/opt/My Cad/fonts"},
        {"/opt/Cad/bin/cad --file", "/opt/Cad/bin/cad", "/opt/Cad/bin", "/opt/Cad/bin/fonts"},
        {"/usr/bin/librecad", "/usr/bin/librecad", "/usr/bin", "/usr/bin/fonts"},
        {"cad", "cad", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        ui().dxf_program_path = c.command;
        EXPECT_EQ(topcje->path_to_dxfopener(true), c.program) << c.command;
        EXPECT_EQ(topcje->path_to_dxfopener(false), c.folder) << c.command;
        // A settings file without the fonts folder gives the default one.
        czytaj_opcje(path_join(home.path(), "none.ini"), "opcje");
        // The fonts folder defaults to the program's folder joined with "fonts". With no folder,
        // as for "cad" or an empty command, the caption stays empty instead of becoming "/fonts".
        EXPECT_EQ(topcje->lab_kat->Caption(), c.fonts) << c.command;
    }
}

TEST_F(SettingsFiles, FontFileOfAFaceIsTheFirstInstalledFontByNameThatHoldsIt) {
    // Out of order on purpose: the names are taken sorted.
    ui().font_file_table = {{"Times New Roman (TrueType)", "times.ttf"},
                            {"Arial Bold (TrueType)", "arialbd.ttf"},
                            {"Arial (TrueType)", "arial.ttf"},
                            {"DejaVu Sans (TrueType)", "DejaVuSans.ttf"},
                            {"Noto Sans Mono (OpenType)", "NotoSansMono.otf"}};
    // Traced: sorting puts "Arial (TrueType)" before "Arial Bold (TrueType)" because '(' sorts
    // before 'B', so "Arial" takes arial.ttf. Faces match with their letter case, so "arial" finds
    // nothing, and a face found nowhere gives "txt". "romans.shx" comes back as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"Arial", "arial.ttf"},
        {"Arial Bold", "arialbd.ttf"},
        {"arial", "txt"},
        {"Wingdings", "txt"},
        {"romans.shx", "romans.shx"},
        {"Times New Roman", "times.ttf"},
        {"DejaVu Sans", "DejaVuSans.ttf"},
        {"Noto Sans Mono", "NotoSansMono.otf"},
    };
    for (const auto& [face, file] : cases) EXPECT_EQ(topcje->font_plik(face), file) << face;
}

TEST_F(SettingsFiles, FontListPutsTheFilesOfTheFontsFolderInGreyAboveTheScalableFaces) {
    const std::string fonts = path_join(home.path(), "Cad Fonts");
    ForceDirectories(path_join(fonts, "Subfolder"));
    write_file(path_join(fonts, "romans.shx"), "x");
    write_file(path_join(fonts, "ISOCP.SHX"), "x");
    // The third field decides whether a face is listed: Fixedsys, marked false, never appears in
    // the list below.
    ui().font_list = {{"Verdana", 0x22, true}, {"Fixedsys", 0x31, false}, {"Arial", 0x22, true}};
    // A queued folder answers the next folder dialog, here the one sb_Folder opens. Each queued
    // answer is taken by one dialog, in order.
    ui().choose_folder(fonts);
    open(
        [&](Ttopcje& d) {
            show_page(d.ts_Fonts);
            user::click(d.sb_Folder);
            EXPECT_EQ(d.lab_kat->Caption(), fonts);
            user::mouse_move(d.lab_kat, 0, 2, 2);
            EXPECT_EQ(d.lab_kat->Hint(), fonts);
        },
        topcje->b_OK);
    TComboBox* cb = topcje->cb_fonts;
    // After OK, the list holds the two files of the folder first, lower-cased and sorted, so
    // "ISOCP.SHX" becomes "isocp.shx". The listed faces follow, sorted. The subfolder gives no
    // item.
    ASSERT_EQ(cb->Items().Count(), 4);
    EXPECT_EQ(cb->Items()[0], "isocp.shx");
    EXPECT_EQ(cb->Items()[1], "romans.shx");
    EXPECT_EQ(cb->Items()[2], "Arial");
    EXPECT_EQ(cb->Items()[3], "Verdana");
    EXPECT_EQ(cb->ItemIndex(), 2);  // "arial", whatever its case

    // Items 1 and 3 are drawn straight through the owner-draw handler onto a recording canvas.
    // Only the text operations are kept, each with the font colour it was drawn in.
    RecordingCanvas canvas;
    cb->set_canvas(&canvas);
    topcje->cb_fontsDrawItem(cb, 1, TRect{0, 16, 200, 32}, 0);
    topcje->cb_fontsDrawItem(cb, 3, TRect{0, 48, 200, 64}, 0);
    cb->set_canvas(nullptr);
    std::vector<std::pair<std::string, TColor>> texts;
    for (const auto& op : canvas.ops)
        if (op.kind == "text") texts.emplace_back(op.text, op.font.Color);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], std::make_pair(std::string("romans.shx"), TColor(clGray)));
    EXPECT_EQ(texts[1], std::make_pair(std::string("Verdana"), TColor(clBlack)));

    // A folder that does not exist leaves the screen faces alone; Cancel
    // then puts back the folder and the list the OK above left.
    ui().choose_folder(path_join(home.path(), "missing"));
    open(
        [](Ttopcje& d) {
            show_page(d.ts_Fonts);
            user::click(d.sb_Folder);
            // A missing folder drops the files from the list but keeps the two listed faces.
            EXPECT_EQ(d.cb_fonts->Items().Count(), 2);  // Verdana, Arial
        },
        topcje->b_Cancel);
    EXPECT_EQ(topcje->lab_kat->Caption(), fonts);
    ASSERT_EQ(cb->Items().Count(), 4);
    EXPECT_EQ(cb->Items()[0], "isocp.shx");
}

TEST_F(SettingsFiles, SaveWritesTheProjectsSettingsFileOrTheUsersAndConfirms) {
    // With no project file tied, Save writes the user's file in the config folder, which is the
    // path b_Save's hint shows, and it closes the dialog with mrOk.
    const std::string user_file = path_join(folders().config_folder, "halvoren.ini");
    EXPECT_EQ(open([](Ttopcje& d) {
                  user::set_text(d.e_odstep, "21");
                  EXPECT_EQ(d.b_Save->Hint(), path_join(folders().config_folder, "halvoren.ini"));
                  user::click(d.b_Save);
              }),
              mrOk);
    EXPECT_EQ(stored_gap(user_file), 21);
    EXPECT_EQ(settings().profile_gap, 21);

    // Once the project has a settings file, Save writes that file instead, and the user's file
    // keeps 21.
    const std::string project_file = settings_file("Projekt A.ini", 1);
    model().project.ConfigFile = project_file;
    open([](Ttopcje& d) {
        user::set_text(d.e_odstep, "33");
        user::click(d.b_Save);
    });
    EXPECT_EQ(stored_gap(project_file), 33);
    EXPECT_EQ(stored_gap(user_file), 21);
    EXPECT_EQ(model().project.ConfigFile, project_file);
}

// Default sets the built-in values (the gap becomes 15) without reading any file, not even a
// "nofile.ini" with gap 77 copied into the config folder. It leaves the project's tie and the
// three radio groups on Form1 as they were set before the dialog opened.
TEST_F(SettingsFiles, DefaultsReadNoFileKeepTheTieAndTheSidePanelModes) {
    // A user's file of the name the defaults once came from is not read.
    settings_file("nofile.ini", 77);
    write_file(path_join(folders().config_folder, "nofile.ini"), read_file(path_join(home.path(), "nofile.ini")));
    const std::string project_file = settings_file("Moje.ini", 40);
    model().project.ConfigFile = project_file;
    czytaj_opcje(project_file, "opcje");
    Form1->rg_ManuallyValue->SetItemIndex(0);
    Form1->rg_ManuallyValueDistance->SetItemIndex(1);
    Form1->rg_PipeOrdinateMode->SetItemIndex(1);
    open(
        [&](Ttopcje& d) {
            EXPECT_EQ(d.e_odstep->Text(), "40");
            user::click(d.b_Default);
            EXPECT_EQ(d.e_odstep->Text(), "15");
            EXPECT_EQ(d.l_FileSettings->Hint(), project_file);
            EXPECT_TRUE(d.sb_ClearSettingsFile->Enabled());
        },
        topcje->b_OK);
    EXPECT_EQ(settings().profile_gap, 15);
    EXPECT_EQ(model().project.ConfigFile, project_file);
    EXPECT_EQ(Form1->rg_ManuallyValue->ItemIndex(), 0);
    EXPECT_EQ(Form1->rg_ManuallyValueDistance->ItemIndex(), 1);
    EXPECT_EQ(Form1->rg_PipeOrdinateMode->ItemIndex(), 1);
    // Reading a file as such still sets them.
    czytaj_opcje(path_join(home.path(), "none.ini"), "opcje");
    // Reading a file through czytaj_opcje, here an absent one, does set them: rg_ManuallyValue to
    // 2 and rg_PipeOrdinateMode to 0.
    EXPECT_EQ(Form1->rg_ManuallyValue->ItemIndex(), 2);
    EXPECT_EQ(Form1->rg_PipeOrdinateMode->ItemIndex(), 0);
}

TEST_F(SettingsFiles, OpenAnsweredYesTiesTheFileAndNoOnlyReadsIt) {
    ForceDirectories(path_join(home.path(), "Ustawienia"));
    const std::string chosen = settings_file("Ustawienia/Biuro.INI", 44);
    // Set to 1 so the later check shows that opening a file that does not hold this setting still
    // leaves it alone.
    Form1->rg_ManuallyValue->SetItemIndex(1);

    ui().choose_file(chosen);
    // IDNO answers the question asked after the file is chosen. The values are read (gap 44), but
    // the project is not tied to the file.
    ui().answer(IDNO);
    open(
        [](Ttopcje& d) {
            user::click(d.b_PreferencesOpen);
            EXPECT_EQ(d.e_odstep->Text(), "44");
            EXPECT_EQ(d.l_FileSettings->Caption(), label_pattern("Domyślny"_cp));
            EXPECT_EQ(d.l_FileSettings->Hint(), "");
            EXPECT_FALSE(d.sb_ClearSettingsFile->Enabled());
        },
        topcje->b_OK);
    EXPECT_EQ(model().project.ConfigFile, "");
    EXPECT_EQ(settings().profile_gap, 44);
    // file_dialogs and boxes record each file dialog and message box shown; back() gives the
    // latest, here the ones from the Open above.
    const auto& dialog = ui().file_dialogs.back();
    EXPECT_FALSE(dialog.save);
    EXPECT_EQ(dialog.default_ext, "ini");
    EXPECT_EQ(dialog.filter, "Halvoren - ustawienia (*.ini)|*.ini");
    EXPECT_EQ(dialog.initial_dir, folders().config_folder);
    EXPECT_EQ(ui().boxes.back().text, "Czy zawsze uruchamiać wybraną konfigurację z bieżącym projektem?"_cp);
    EXPECT_EQ(ui().boxes.back().flags, unsigned(MB_YESNO | MB_ICONQUESTION));

    ui().choose_file(chosen);
    // IDYES ties the file. The label then shows its shortened path and the hint the full one, and
    // Clear becomes enabled.
    ui().answer(IDYES);
    open(
        [&](Ttopcje& d) {
            user::click(d.b_PreferencesOpen);
            EXPECT_EQ(d.l_FileSettings->Caption(), label_pattern(shorten_path_for_display(chosen)));
            EXPECT_EQ(d.l_FileSettings->Hint(), chosen);  // as chosen, letter case kept
            EXPECT_TRUE(d.sb_ClearSettingsFile->Enabled());
        },
        topcje->b_OK);
    EXPECT_EQ(model().project.ConfigFile, chosen);
    EXPECT_EQ(Form1->rg_ManuallyValue->ItemIndex(), 1);

    // Cancelling the file dialog changes nothing.
    ui().cancel_file_dialog();
    open([](Ttopcje& d) { user::click(d.b_PreferencesOpen); }, topcje->b_OK);
    EXPECT_EQ(model().project.ConfigFile, chosen);
}

TEST_F(SettingsFiles, SaveAsAsksBeforeOverwritingAndLeavesTheProjectsFile) {
    // The target already exists with gap 3, and the save dialog is asked with ofOverwritePrompt.
    // The chosen file gets 55 even though the dialog is then cancelled, while the project's file
    // keeps 12 and stays tied.
    const std::string project_file = settings_file("Projekt.ini", 12);
    const std::string target = settings_file("Kopia.ini", 3);
    model().project.ConfigFile = project_file;
    ui().choose_file(target);
    open(
        [](Ttopcje& d) {
            user::set_text(d.e_odstep, "55");
            user::click(d.b_PreferencesSaveAs);
        },
        topcje->b_Cancel);
    const auto& dialog = ui().file_dialogs.back();
    EXPECT_TRUE(dialog.save);
    EXPECT_TRUE(dialog.options & ofOverwritePrompt);
    EXPECT_EQ(dialog.default_ext, "ini");
    EXPECT_EQ(dialog.initial_dir, folders().config_folder);
    EXPECT_EQ(stored_gap(target), 55);
    EXPECT_EQ(stored_gap(project_file), 12);
    EXPECT_EQ(model().project.ConfigFile, project_file);
}

TEST_F(SettingsFiles, ClearUntiesTheProjectsFileAndReadsTheUsers) {
    settings_file("user.ini", 66);
    // The user's settings file holds gap 66, so Clear can be seen reading it into e_odstep.
    write_file(path_join(folders().config_folder, "halvoren.ini"), read_file(path_join(home.path(), "user.ini")));
    const std::string project_file = settings_file("Projekt.ini", 12);
    model().project.ConfigFile = project_file;
    // Set to 1 to show that Clear leaves the side panel mode as it was.
    Form1->rg_PipeOrdinateMode->SetItemIndex(1);
    open(
        [](Ttopcje& d) {
            EXPECT_TRUE(d.sb_ClearSettingsFile->Enabled());
            user::click(d.sb_ClearSettingsFile);
            EXPECT_EQ(d.l_FileSettings->Caption(), label_pattern("Domyślna"_cp));
            EXPECT_EQ(d.l_FileSettings->Hint(), "");
            EXPECT_FALSE(d.sb_ClearSettingsFile->Enabled());
            EXPECT_EQ(d.e_odstep->Text(), "66");
        },
        topcje->b_OK);
    EXPECT_EQ(model().project.ConfigFile, "");
    EXPECT_EQ(Form1->rg_PipeOrdinateMode->ItemIndex(), 1);
}

TEST_F(SettingsFiles, DefaultTitleBlockTemplateKeepsThePathAsChosen) {
    // The chosen path holds a blank. The hint keeps it in full, and the caption shows its
    // shortened form after the fixed prefix.
    const std::string chosen = path_join(home.path(), "Szablony/Metryka A.hlm");
    ui().choose_file(chosen);
    open([](Ttopcje& d) { user::click(d.sb_DefaultInfotableChoose); }, topcje->b_OK);
    const auto& dialog = ui().file_dialogs.back();
    EXPECT_EQ(dialog.default_ext, "hlm");
    EXPECT_EQ(dialog.title, "Wybierz szablon metryki");
    EXPECT_EQ(dialog.initial_dir, path_join(folders().config_folder, "templates"));
    EXPECT_EQ(topcje->l_DefaultInfotableChoose->Hint(), chosen);
    EXPECT_EQ(topcje->l_DefaultInfotableChoose->Caption(), "Domyślna metryka "_cp + shorten_path_for_display(chosen));
}

TEST_F(SettingsFiles, ChangingAFolderTakesEffectAtOnceAndIsKeptInTheRegistry) {
    const std::string old_config = folders().config_folder;
    const std::string new_config = path_join(home.path(), "Nowa Konfiguracja");
    const std::string new_docs = path_join(home.path(), "Dokumenty");
    ForceDirectories(new_config);
    // Three folder answers are queued for three folder dialogs in turn: the new config folder, the
    // new documents folder, and a cancel for the second change of the documents folder.
    ui().choose_folder(new_config);
    ui().choose_folder(new_docs);
    ui().cancel_folder_dialog();
    open([&](Ttopcje& d) {
        show_page(d.ts_AutoSave);
        user::click(d.sb_ChangeConfigDirectory);
        EXPECT_EQ(d.l_ConfigDirValue->Caption(), new_config + "/");
        EXPECT_EQ(d.l_ConfigDirValue->Hint(), new_config + "/");
        user::click(d.sb_ChangeDocsDirectory);
        EXPECT_EQ(d.l_DocsDirValue->Caption(), new_docs + "/");
        user::click(d.sb_ChangeDocsDirectory);  // cancelled
        // The explore buttons open the two folders in this order, as ui().opened records.
        user::click(d.sb_ConfigExplore);
        user::click(d.sb_DocsExplore);
        user::set_text(d.e_odstep, "17");
        user::click(d.b_Save);
    });
    EXPECT_EQ(folders().config_folder, new_config + "/");
    EXPECT_EQ(folders().documents_folder, new_docs + "/");
    Registry& reg = ui().registry();
    EXPECT_EQ(reg.ReadString(halvoren_registry_key, "userconfig_dir"), new_config + "/");
    EXPECT_EQ(reg.ReadString(halvoren_registry_key, "userdocs_dir"), new_docs + "/");
    // Only two message boxes come up in the whole run. The text and the single OK button of the
    // first one are checked.
    ASSERT_EQ(ui().boxes.size(), 2u);
    EXPECT_EQ(
        ui().boxes[0].text,
        "Zmiana zostanie uwzględniona po ponownym uruchomieniu programu.\rNie powoduje ona przeniesienia plików ze "_cp
        "starej lokalizacji do nowej. W razie potrzeby należy zrobić to ręcznie."_cp);
    EXPECT_EQ(ui().boxes[0].buttons(), unsigned(MB_OK));
    EXPECT_EQ(ui().opened, (std::vector<std::string>{new_config + "/", new_docs + "/"}));
    // The next write of the user's settings goes into the new folder; nothing was moved.
    EXPECT_EQ(stored_gap(path_join(new_config, "halvoren.ini")), 17);
    EXPECT_NE(stored_gap(path_join(old_config, "halvoren.ini")), 17);
}

}  // namespace

namespace {

TEST_F(SettingsFiles, OpenedFromOutsideAtATreeNodeAndAValueList) {
    // List 5 holds two items joined by item_separator, and the memo is expected to show them one
    // per line, separated by CRLF.
    settings().data_lists[5] = std::string("w1") + item_separator + "w2";
    ui().on_modal("Ttopcje", [](TForm&) {
        EXPECT_EQ(topcje->tv_Config->Selected()->Text(), "Listy danych");
        EXPECT_EQ(topcje->PageControl1->ActivePage(), topcje->ts_Auto_list);
        EXPECT_EQ(topcje->cb_listy->ItemIndex(), 5);
        EXPECT_EQ(topcje->mm->Text(), "w1\r\nw2");
        user::click(topcje->b_Cancel);
    });
    // open_at(12, 5) opens the dialog at the node the handler expects to read "Listy danych", with
    // data list 5 chosen; Cancel makes it return mrCancel.
    EXPECT_EQ(topcje->open_at(12, 5), mrCancel);
    // The node already chosen still shows its page.
    topcje->PageControl1->SetActivePage(topcje->ts_Scale);
    ui().on_modal("Ttopcje", [](TForm&) {
        EXPECT_EQ(topcje->PageControl1->ActivePage(), topcje->ts_Auto_list);
        user::click(topcje->b_Cancel);
    });
    topcje->open_at(12);
}

}  // namespace
