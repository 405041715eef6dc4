// The toolkit's canvas drawn with a QPainter: widgets of custom-painted
// controls, pictures, the printer and PDF files.
#pragma once

#include <QFont>
#include <QImage>
#include <QLine>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/pixel_walk.h"
#include "gui/qt_text.h"
#include "platform/graphics.h"

class QPainter;

namespace gui {

// The pixels of a picture that are not transparent: runs along its lines,
// each of `length` pixels from `x` on line `y`, their values from `first`
// on among the picture's values.
struct ink_run {
    int y;
    int x;
    int length;
    uint32_t first;
};

// Consecutive lines of one pen go to the painter at once, and so do
// consecutive pixels of one colour (with the lines of a pen of that colour
// between them: the same colour painted over the same colour): they are
// held until another pen or colour draws, anything else is drawn, the clip changes, the
// painter is handed out, `flush` is called or the canvas ends. Whoever reads
// the painted device while the canvas lives calls `flush` first.
class QtCanvas : public TCanvas {
public:
    // `dpi`: the resolution fonts are sized for (96 on screen, the printer's
    // resolution on paper).
    explicit QtCanvas(QPainter& painter, int dpi = default_pixels_per_inch);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    void LineTo(int x, int y) override;
    void Rectangle(int l, int t, int r, int b) override;
    void FillRect(const TRect& rc) override;
    void FrameRect(const TRect& rc) override;
    void Ellipse(int l, int t, int r, int b) override;
    void Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4) override;
    void Polygon(const std::vector<TPoint>& points) override;
    void Polyline(const std::vector<TPoint>& points) override;
    void SetPixel(int x, int y, TColor c) override;
    void DrawImage(int x, int y, int width, int height, std::string_view name) override;
    void TextOut(int x, int y, std::string_view text) override;
    void TextRect(const TRect& rc, int x, int y, std::string_view text) override;
    int DrawText(std::string_view text, TRect& rc, unsigned flags) override;
    TSize TextExtent(std::string_view text) override;
    void SetClipRect(const TRect& rc) override;
    void ResetClip() override;
    // A QtBitmap's picture; other bitmaps draw nothing.
    void StretchDraw(const TRect& dest, const TBitmap& bitmap, const TRect& source) override;
    using TCanvas::StretchDraw;

    // The painter, with the held lines drawn.
    QPainter& painter() {
        flush();
        painter_pen_known_ = false;
        paintable_known_ = false;
        return painter_;
    }
    int dpi() const { return dpi_; }
    // Draws the held lines.
    void flush();
    // Whether turned or scaled texts on a picture are painted through the
    // pictures of them kept process-wide (on by default); off, each is laid
    // out and rendered afresh.
    static void keep_text_pictures(bool on);

private:
    QPainter& painter_;
    int dpi_;
    std::vector<QLine> lines_;    // held, all of the pen lines_pen_
    std::vector<QPoint> pixels_;  // held, all of the colour pixels_colour_
    TColor pixels_colour_ = 0;
    TPen painter_pen_;  // the pen the painter has, when known
    bool painter_pen_known_ = false;
    std::vector<QPoint> points_;  // a polyline's points, reused
    const QPoint* qpoints(const std::vector<TPoint>& points);
    TPen lines_pen_;
    unsigned lines_directions_ = 0;  // see LineTo
    // The picture's size when the painter paints a picture of its own
    // pixels, else empty.
    QSize image_size_;
    // True when Qt's line walk surely draws a line between the two points
    // (both inside the picture), so that it walks no other before the next.
    bool surely_walked(int x1, int y1, int x2, int y2) const;
    // Asks the processor for the picture's pixels a line (or polyline) will
    // paint, before the painter walks it: the lines of a drawing lie all
    // over a picture larger than the caches.
    void fetch_pixels(int x1, int y1, int x2, int y2);
    void fetch_pixels(const std::vector<TPoint>& points);
    // True when the pen's lines are set straight into the picture's pixels
    // (a solid pen of one pixel, no antialiasing, an opaque colour, on a
    // picture of its own pixels), with `t` then made ready for them.
    const pixel_walk_target* walks_pen();
    std::vector<int> walk_points_;  // a polyline's coordinates, reused
    // Known with paintable_: the picture as the walks see it (no picture
    // when the painter does not draw as they do), and the pen colour its
    // colour was made for.
    pixel_walk_target walk_;
    TColor walk_pen_colour_ = 0;
    bool walk_colour_known_ = false;
    bool walk_colour_opaque_ = false;
    void apply_pen() { apply_pen(Pen); }
    void apply_pen(const TPen& pen);
    void apply_brush();
    void no_brush();
    QFont current_font() const;
    scaled_font current_scaled_font() const;
    // The face of the texts drawn last with its measures on this device,
    // kept while the font's name, size, style and width stay (the colour
    // and the turn of a text do not change them).
    struct text_face {
        TFont font;
        scaled_font s;
        double ascent = 0;
        double descent = 0;
        double height = 0;
        uint32_t number = 0;  // names the face on this device in the memos of texts
    };
    std::optional<text_face> face_;
    const text_face& face();
    // The device pixels the painter may change (a picture's, within its
    // clip), known only for a picture of its own pixels; kept until the clip
    // changes.
    std::optional<QRectF> paintable_;
    bool paintable_known_ = false;
    const std::optional<QRectF>& paintable();
    // Known with paintable_: the picture's pixels themselves and the
    // rectangle of them that may change, when the painter clips to no more
    // than one rectangle and no transformation moves the device.
    QImage* pixels_of_ = nullptr;
    uchar* bits_ = nullptr;  // its first line
    qsizetype stride_ = 0;   // bytes from a line to the next
    QRect writable_;
    // Blends a picture of premultiplied pixels (its runs of ink and their
    // values) over the device at `at` (device pixels) as the painter's
    // drawing of it does.
    void blend_picture(QPoint at, const QImage& picture, const std::vector<ink_run>& runs,
                       const std::vector<uint32_t>& ink);
    // Text at a reference point with the current alignment, rotated by the
    // font's escapement; returns the advance width.
    int draw_aligned_text(int x, int y, std::string_view raw);
    std::string text_key_;  // the memos' key of the text drawn last, reused
    // A text's bytes and, made when first asked for, the text Qt takes.
    struct lazy_text {
        const TFont& font;
        std::string_view raw;
        std::optional<QString> made;
        const QString& get();
    };
    // Paints the text placed by `placed` (its own units to the device's
    // pixels) through a kept picture of it; false when it must be drawn
    // directly (see text_pictures in the source). `key` holds the face's
    // number and the text's bytes; the placement is appended to it.
    bool draw_text_picture(const QTransform& placed, const QRectF& box, QPointF origin, std::string& key,
                           lazy_text& text);
};

}  // namespace gui
