// The preview with a configuration folder that cannot be written: its own
// drawing goes to the user's cache folder and shows; a drawing the user asks
// for (open in CAD, printing) still goes to the configuration folder and,
// since it cannot, is refused with a message naming the file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "forms/rys1.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"

namespace {

class ReadOnlyConfig : public ProgramTest {
protected:
    ReadOnlyConfig() {
        prog->show_main_window();
        decimal_separator = '.';
        euro_rounding = false;
        Form1->ts_DrawingPreview->SetBounds(0, 0, 801, 600);
        // A profile of two nodes, shown.
        model().profiles.clear();
        add_profile("K1", 1, {0, 40});
        odcinek& p = model().profiles[0];
        p.rysuj = true;
        for (wezel& w : p.nodes) w.ter = value_pair(101.5);
        p.nodes[0].dlug = 40;
        Form1->tabs_odswiez(0);
    }
    ~ReadOnlyConfig() override {
        if (!locked_.empty()) ::chmod(locked_.c_str(), 0755);
    }

    // The configuration folder becomes one nothing can be written into: a
    // read-only folder holding the shipped files' copy, or, for root, whom
    // a folder's mode does not stop, a folder that cannot be made (it
    // would stand under a file).
    void make_config_unwritable() {
        std::string folder;
        if (::geteuid() != 0) {
            folder = home.file("readonly_config");
            ASSERT_TRUE(copy_missing_files(folders().config_folder, folder));
            ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
            locked_ = folder;
        } else {
            write_file(home.file("plik"), "x");
            folder = home.file("plik/config");
        }
        folders().config_folder = IncludeTrailingPathDelimiter(folder);
        ASSERT_FALSE(can_write_file(config_drawing()));
    }
    static std::string config_drawing() { return folders().config_folder + "rysunek.dxf"; }
    static std::string cache_drawing() { return IncludeTrailingPathDelimiter(default_cache_folder()) + "rysunek.dxf"; }
    static void show_preview() { user::choose_page(Form1->PageControl1, Form1->ts_DrawingPreview->PageIndex()); }
    static void show_data() { user::choose_page(Form1->PageControl1, Form1->ts_Data->PageIndex()); }
    // The boxes shown that name a drawing file.
    std::vector<std::string> drawing_boxes() const {
        std::vector<std::string> out;
        for (const auto& b : services_->boxes)
            if (b.text.find("rysunek.dxf") != std::string::npos) out.push_back(b.text);
        return out;
    }

private:
    std::string locked_;
};

TEST_F(ReadOnlyConfig, ThePreviewsOwnDrawingGoesToTheCacheFolderAndShows) {
    make_config_unwritable();
    ui().boxes.clear();
    show_preview();
    EXPECT_TRUE(drawing_boxes().empty());
    EXPECT_EQ(Form1->drawing_path, cache_drawing());
    EXPECT_TRUE(FileExists(cache_drawing()));
    EXPECT_FALSE(FileExists(config_drawing()));
    ASSERT_TRUE(Form1->drawing_loaded);
    // The drawing was read back: it has extents, and the view is fitted to them.
    EXPECT_LT(Form1->preview_min_extents[0], Form1->preview_max_extents[0]);
    EXPECT_TRUE(Form1->Zoombox->view_set());

    // The statistics command draws the same way.
    DeleteFile(cache_drawing());
    show_data();
    ui().on_modal("Ttraport", [](TForm&) {});
    Form1->a_Statistic->Execute();
    EXPECT_TRUE(FileExists(cache_drawing()));
    EXPECT_TRUE(drawing_boxes().empty());
}

TEST_F(ReadOnlyConfig, ADrawingTheUserAsksForStaysInTheConfigurationFolderAndIsRefusedClearly) {
    make_config_unwritable();
    const std::string refused =
        "Nie można zapisać rysunku w pliku:\r"_cp + ExpandFileName(config_drawing()) +
        "\rSprawdź, czy ten folder nie jest tylko do odczytu i czy na dysku jest wolne miejsce."_cp;
    // Open in CAD: refused, and no older drawing is opened instead.
    ui().boxes.clear();
    user::click(Form1->SpeedButton10);
    ASSERT_EQ(drawing_boxes(), std::vector<std::string>{refused});
    EXPECT_TRUE(ui().opened.empty());
    EXPECT_FALSE(FileExists(cache_drawing()));

    // Printing's drawing likewise.
    ui().boxes.clear();
    Application()->run_guarded([] { Form1->draw_make("print"); });
    EXPECT_EQ(drawing_boxes(), std::vector<std::string>{refused});
    EXPECT_FALSE(FileExists(cache_drawing()));
}

TEST_F(ReadOnlyConfig, AWritableConfigurationFolderTakesThePreviewsDrawingAsBefore) {
    show_preview();
    EXPECT_EQ(Form1->drawing_path, config_drawing());
    EXPECT_TRUE(FileExists(config_drawing()));
    EXPECT_FALSE(DirectoryExists(default_cache_folder()));
    EXPECT_TRUE(Form1->drawing_loaded);
}

}  // namespace
