/*
 * Paints a Zoom_panel's view without a window. Each OffscreenViewport keeps a ZoomPicture and an
 * RGB32 surface of a fixed size. show brings the picture up to date, draws it onto the surface and
 * reports the painted rectangles. save writes the surface to a file. start_offscreen_application
 * must come first.
 */
#include "gui/offscreen_viewport.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include "gui/zoom_picture.h"

namespace gui {

void start_offscreen_application() {
    if (QCoreApplication::instance()) return;
    // Set before the application is made, because the platform is chosen when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication keeps referring to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "halvoren";
    static char* argv[] = {name, nullptr};
    // Never deleted; it lives until the process ends.
    new QApplication(argc, argv);
}

struct OffscreenViewport::state {
    QImage surface;
    ZoomPicture picture;
};

OffscreenViewport::OffscreenViewport(int width, int height) : d_(std::make_unique<state>()) {
    d_->surface = QImage(width, height, QImage::Format_RGB32);
}

OffscreenViewport::~OffscreenViewport() = default;

int OffscreenViewport::show(Zoom_panel& panel) {
    const QImage& image = d_->picture.update(panel, d_->surface.size());
    QPainter p(&d_->surface);
    p.drawImage(0, 0, image);
    return static_cast<int>(d_->picture.painted().size());
}

bool OffscreenViewport::save(const char* path) const { return d_->surface.save(QString::fromLocal8Bit(path)); }

}  // namespace gui
