// The viewport's kept picture: the last picture of the drawing with the view
// it shows. Asked for the picture of the current view, it paints only what
// changed: nothing for an expose or a rubber band, the strips a pan
// uncovers (each painted clipped to itself), the whole for a zoom, a new
// size or a changed drawing.
//
// A rectangle is painted in horizontal bands at once, each on a thread of a
// small pool started once (as many as the machine's cores, at most 8; one
// core paints as a single band on the calling thread). Each band's painter
// works on the one picture's memory clipped to the band, with its own
// canvas, and the drawing visits only what the band shows, choosing by the
// whole rectangle whether to build its index (Zoom_panel::picture_rect):
// the picture is the same as one painter's.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

#include "widgets/zoom_view.h"

class Zoom_panel;

namespace gui {

class ZoomPicture {
public:
    // The picture of the panel's current view at `size` pixels.
    const QImage& update(Zoom_panel& panel, QSize size);
    // The rectangles the last update painted (box pixels).
    const std::vector<QRect>& painted() const { return painted_; }
    const QImage& image() const { return image_; }
    // Forgets the picture: the next update paints it whole.
    void clear() { image_ = QImage(); }
    // The bands a rectangle is painted in, for every picture: 0 takes the
    // machine's cores (at most 8).
    static void set_bands(int bands);
    static int bands();

private:
    QImage image_;
    zoom_view view_;  // the view the picture shows (a pan's whole pixels away from the current one)
    uint64_t generation_ = 0;
    std::vector<QRect> painted_;
    void paint(Zoom_panel& panel, const QRect& r);
    void paint_bands(Zoom_panel& panel, const QRect& r, int count);
    // Moves the picture by whole pixels (each less than its size).
    void shift(int dx, int dy, const QColor& ground);
};

}  // namespace gui
