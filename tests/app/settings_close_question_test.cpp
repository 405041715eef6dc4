// Settings applied with OK of the settings dialog hold until the program
// closes; "Zapisz" writes them. The dialog says so (OK's hint, the line under
// the buttons), and closing with applied settings that no write kept asks
// whether to keep them: Yes writes them where "Zapisz" would, No leaves the
// file, Cancel keeps the program running.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "files/project_writer.h"
#include "files/settings.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"

namespace {

class SettingsAtClose : public ProgramTest {
protected:
    SettingsAtClose() { prog->show_main_window(); }

    // The settings command of the tool bar; `play` acts in the dialog, which
    // then closes with the button.
    void settings_dialog(const std::function<void(Ttopcje&)>& play, TButton* close_with) {
        ui().on_modal("Ttopcje", [&](TForm&) {
            play(*topcje);
            user::click(close_with);
        });
        user::click(Form1->SpeedButton8);
    }
    // A material list made on the page of the value lists, as through
    // "dostosuj listę...".
    static void make_material_list(Ttopcje& d) {
        user::choose_page(d.PageControl1, d.ts_Auto_list->PageIndex());
        user::choose(d.cb_listy, 0);
        user::focus(d.mm);
        user::set_text(d.mm, "PVC 160\r\nPE 110");
    }
    // The program started afresh and shown; `fresh`: without a settings file.
    void restart(bool fresh) {
        prog.reset();
        if (fresh) DeleteFile(settings_path());
        ini_cache_clear();
        prog = std::make_unique<Program>(ui(), std::vector<std::string>{home.file("bin/halvoren")});
        decimal_separator = '.';
        prog->show_main_window();
    }
    static std::string settings_path() { return path_join(default_config_folder(), "halvoren.ini"); }
    static bool holds_materials(const std::string& file) {
        return IniFile(file).ReadString("autofilling_polski", "m_mat", "").find("PVC 160") != std::string::npos;
    }
    // The question at the close, when one was asked.
    std::string close_question() {
        ui().boxes.clear();
        user::close(Form1);
        return ui().boxes.empty() ? std::string() : ui().boxes.back().text;
    }
    static std::string asked_for(const std::string& file) {
        return "Ustawienia zastosowane przyciskiem OK nie zostały zapisane i obowiązują tylko do zamknięcia programu.\r"_cp
               "Zapisać je w pliku "_cp +
               file + ", by obowiązywały także po ponownym uruchomieniu?"_cp;
    }
};

TEST_F(SettingsAtClose, OksHintAndTheLineUnderTheButtonsTellOkFromZapisz) {
    settings_dialog(
        [](Ttopcje& d) {
            EXPECT_EQ(d.b_OK->Hint(),
                      "Stosuje ustawienia do zamknięcia programu. By obowiązywały także po ponownym "_cp
                      "uruchomieniu, użyj przycisku \"Zapisz\"."_cp);
            EXPECT_TRUE(d.b_OK->ShowHint);
            EXPECT_EQ(
                d.l_ApplyOrSave->Caption(),
                "OK stosuje ustawienia do zamknięcia programu; \"Zapisz\" zachowuje je także na następne uruchomienia."_cp);
            EXPECT_TRUE(d.l_ApplyOrSave->Visible());
            // The line stands under the buttons, inside the window.
            EXPECT_GE(d.l_ApplyOrSave->Top(), d.gb_Preferences->Top() + d.gb_Preferences->Height());
            EXPECT_LE(d.l_ApplyOrSave->Top() + d.l_ApplyOrSave->Height(), d.Height());
        },
        topcje->b_Cancel);
}

TEST_F(SettingsAtClose, ClosingWithAMaterialListAppliedByOkAsksAndEachAnswerDoesWhatItSays) {
    struct Case {
        const char* what;
        int answer;
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {"No", IDNO, true, false},
        {"Cancel", IDCANCEL, false, false},
        {"Yes", IDYES, true, true},
    };
    for (const Case& c : cases) {
        restart(true);
        settings_dialog(make_material_list, topcje->b_OK);
        ASSERT_FALSE(holds_materials(settings_path())) << c.what;
        ui().answer(c.answer);
        EXPECT_EQ(close_question(), asked_for(settings_path())) << c.what;
        ASSERT_EQ(ui().boxes.size(), 1u) << c.what;
        EXPECT_EQ(ui().boxes[0].buttons(), static_cast<unsigned>(MB_YESNOCANCEL)) << c.what;
        EXPECT_EQ(ui().boxes[0].icon(), static_cast<unsigned>(MB_ICONQUESTION)) << c.what;
        EXPECT_EQ(!Form1->Visible(), c.closes) << c.what;
        EXPECT_EQ(holds_materials(settings_path()), c.written) << c.what;
        // The list stays in force while the program runs.
        if (!c.closes) {
            EXPECT_NE(settings().data_lists[0].find("PVC 160"), std::string::npos);
        }
    }
    // The next start has the list that Yes kept.
    restart(false);
    EXPECT_NE(settings().data_lists[0].find("PVC 160"), std::string::npos);
}

TEST_F(SettingsAtClose, NothingIsAskedWhenOkChangedNothingOrZapiszWroteTheSettings) {
    settings_dialog([](Ttopcje&) {}, topcje->b_OK);
    settings_dialog([](Ttopcje&) {}, topcje->b_Cancel);
    EXPECT_FALSE(settings_unsaved());

    settings_dialog(make_material_list, topcje->b_OK);
    EXPECT_TRUE(settings_unsaved());
    // "Zapisz" afterwards writes what OK applied.
    settings_dialog([](Ttopcje&) {}, topcje->b_Save);
    EXPECT_TRUE(holds_materials(settings_path()));
    EXPECT_FALSE(settings_unsaved());

    // Changed and saved at once.
    settings_dialog([](Ttopcje& d) { user::set_text(d.e_Slope, "2.5"); }, topcje->b_Save);
    EXPECT_FALSE(settings_unsaved());
    EXPECT_EQ(close_question(), "");
    EXPECT_FALSE(Form1->Visible());
}

// A new or opened project reads the settings file again: applied settings
// would not be kept in it, so the same question comes first.
TEST_F(SettingsAtClose, ANewOrOpenedProjectAsksFirstAndOkAfterItAsksNothing) {
    settings_dialog(make_material_list, topcje->b_OK);
    ASSERT_TRUE(settings_unsaved());
    // Cancel: no new project, the list still applied.
    Form1->sg1->SetCell(0, 2, "");
    model().profiles[0].nazwa = "kept";
    ui().answer(IDCANCEL);
    user::key('N', ssCtrl);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes.back().text, asked_for(settings_path()));
    EXPECT_EQ(model().profiles[0].nazwa, "kept");
    EXPECT_TRUE(settings_unsaved());
    // No: the list is not written, and holds on in the new project until
    // the program closes, as the question says; it is not asked again.
    ui().answer(IDNO);
    user::key('N', ssCtrl);
    EXPECT_NE(model().profiles[0].nazwa, "kept");
    EXPECT_FALSE(settings_unsaved());
    EXPECT_NE(settings().data_lists[0].find("PVC 160"), std::string::npos);
    settings_dialog([](Ttopcje&) {}, topcje->b_OK);
    EXPECT_EQ(close_question(), "");
    // Yes before opening a project: written, and in force after the open.
    restart(true);
    settings_dialog(make_material_list, topcje->b_OK);
    const std::string project = home.file("p.hlv");
    model().project_path = project;
    ASSERT_TRUE(zapisz_projekt());
    ui().boxes.clear();
    ui().answer(IDYES);
    Form1->otworz(project, false);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_TRUE(holds_materials(settings_path()));
    EXPECT_NE(settings().data_lists[0].find("PVC 160"), std::string::npos);
    EXPECT_FALSE(settings_unsaved());
}

TEST_F(SettingsAtClose, YesWritesTheSettingsFileTiedToTheProject) {
    const std::string own = home.file("projekt.ini");
    write_file(own, "[inne]\r\n");
    settings_dialog(
        [&own, this](Ttopcje& d) {
            // "Otwórz..." with the file, and Yes: it is tied to the project.
            ui().choose_file(own);
            ui().answer(IDYES);
            user::click(d.b_PreferencesOpen);
            make_material_list(d);
        },
        topcje->b_OK);
    const std::string tied = model().project.ConfigFile;
    ASSERT_FALSE(tied.empty());
    EXPECT_EQ(settings_file_in_use(), tied);
    ui().answer(IDYES);
    EXPECT_EQ(close_question(), asked_for(tied));
    EXPECT_TRUE(holds_materials(tied));
    EXPECT_FALSE(holds_materials(settings_path()));
}

}  // namespace
