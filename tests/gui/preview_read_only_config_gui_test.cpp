// The preview's tab clicked in the real main window while the configuration
// folder cannot be written: the drawing shows (it went to the user's cache
// folder), and no box speaks of the drawing file. Every box that comes is
// recorded and closed, so that none stops the journey.
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "forms/rys1.h"
#include "gui/gui_fixture.h"
#include "gui/qt_text.h"
#include "model/project.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "widgets/zoom_panel.h"

namespace preview_read_only_config_gui_test {

class ReadOnlyConfigPreview : public GuiTest {
protected:
    void SetUp() override {
        decimal_separator = '.';
        euro_rounding = false;
        prog->show_main_window();
        settle();
        QApplication::setActiveWindow(window(*Form1));
        settle();
        // "K1": two nodes 40 m apart with terrain and a pipe.
        model().profiles.clear();
        odcinek p;
        p.nazwa = "K1";
        p.idp = 1;
        p.rysuj = true;
        for (int i = 0; i < 2; ++i) {
            wezel w;
            w.id = static_cast<uint16_t>(i + 1);
            czysty_wezel(w);
            w.wez = i == 0 ? "S1" : "S2";
            w.odl = 40.0 * i;
            w.dlug = 40;
            w.ter = value_pair(101.5);
            w.zag = value_pair(1.5);
            p.nodes.push_back(w);
        }
        model().profiles.push_back(p);
        Form1->tabs_odswiez(0);
        settle();
    }
    void TearDown() override {
        boxes_closer_.stop();
        if (!locked_.empty()) ::chmod(locked_.c_str(), 0755);
    }

    // The configuration folder becomes one nothing can be written into: a
    // read-only copy for a user, and for root, whom a folder's mode does not
    // stop, a folder that cannot be made (it would stand under a file).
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
        ASSERT_FALSE(can_write_file(folders().config_folder + "rysunek.dxf"));
    }
    // From now on every box that comes is recorded and closed.
    void record_boxes() {
        QObject::connect(&boxes_closer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            boxes_.push_back(gui::cp(box->text()));
            box->done(QMessageBox::Ok);
        });
        boxes_closer_.start(0);
    }
    std::vector<std::string> drawing_boxes() const {
        std::vector<std::string> out;
        for (const std::string& b : boxes_)
            if (b.find("rysunek.dxf") != std::string::npos) out.push_back(b);
        return out;
    }
    // Pixels of the preview's picture in another colour than its ground.
    int drawn_pixels() {
        QWidget* box = widget(Form1->Zoombox->box());
        const QImage picture = box->grab().toImage();
        const QColor ground = picture.pixelColor(1, 1);
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) n += picture.pixelColor(x, y) != ground;
        return n;
    }

    std::vector<std::string> boxes_;

private:
    QTimer boxes_closer_;
    std::string locked_;
};

TEST_F(ReadOnlyConfigPreview, TheTabShowsTheDrawingMadeInTheCacheFolder) {
    make_config_unwritable();
    record_boxes();
    click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
    settle();
    EXPECT_TRUE(drawing_boxes().empty()) << (drawing_boxes().empty() ? "" : drawing_boxes()[0]);
    EXPECT_TRUE(FileExists(IncludeTrailingPathDelimiter(default_cache_folder()) + "rysunek.dxf"));
    EXPECT_FALSE(FileExists(folders().config_folder + "rysunek.dxf"));
    ASSERT_TRUE(Form1->drawing_loaded);
    EXPECT_TRUE(widget(Form1->Zoombox->box())->isVisible());
    EXPECT_GT(drawn_pixels(), 200);
    screenshot(window(*Form1), QStringLiteral("TForm1_podglad_read_only_config"));
}

}  // namespace preview_read_only_config_gui_test
