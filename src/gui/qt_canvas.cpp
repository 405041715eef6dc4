#include "gui/qt_canvas.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QThread>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "gui/qt_bitmap.h"
#include "gui/qt_text.h"

namespace gui {

namespace {

Qt::PenStyle pen_style(TPenStyle s) {
    switch (s) {
        case TPenStyle::psSolid: return Qt::SolidLine;
        case TPenStyle::psDash: return Qt::DashLine;
        case TPenStyle::psDot: return Qt::DotLine;
        case TPenStyle::psDashDot: return Qt::DashDotLine;
        case TPenStyle::psDashDotDot: return Qt::DashDotDotLine;
        case TPenStyle::psClear: return Qt::NoPen;
    }
    return Qt::SolidLine;
}

Qt::BrushStyle brush_style(TBrushStyle s) {
    switch (s) {
        case TBrushStyle::bsSolid: return Qt::SolidPattern;
        case TBrushStyle::bsClear: return Qt::NoBrush;
        case TBrushStyle::bsHorizontal: return Qt::HorPattern;
        case TBrushStyle::bsVertical: return Qt::VerPattern;
        case TBrushStyle::bsFDiagonal: return Qt::BDiagPattern;
        case TBrushStyle::bsBDiagonal: return Qt::FDiagPattern;
        case TBrushStyle::bsCross: return Qt::CrossPattern;
        case TBrushStyle::bsDiagCross: return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

QRect qrect(const TRect& rc) { return QRect(rc.Left, rc.Top, rc.Width(), rc.Height()); }

bool symbol_font(const TFont& f) {
    return QString::compare(qs(f.Name), QStringLiteral("Wingdings"), Qt::CaseInsensitive) == 0;
}

// No "Wingdings" font exists here: its bytes of a ticked and an empty box
// become the ballot-box characters of an ordinary font.
QString canvas_text(const TFont& f, std::string_view raw) {
    if (!symbol_font(f)) return qs(raw);
    QString text;
    for (char c : raw) {
        if (c == '\xFE') text += QChar(0x2611);
        else if (c == '\xA8') text += QChar(0x2610);
        else text += qs(std::string_view(&c, 1));
    }
    return text;
}

}  // namespace

QtCanvas::QtCanvas(QPainter& painter, int dpi) : painter_(painter), dpi_(dpi) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    const QPaintDevice* device = painter_.device();
    if (device && device->devType() == QInternal::Image && device->devicePixelRatio() == 1)
        image_size_ = QSize(device->width(), device->height());
}

QtCanvas::~QtCanvas() {
    if (painter_.isActive()) flush();
}

void QtCanvas::flush() {
    if (!lines_.empty()) {
        apply_pen(lines_pen_);
        painter_.drawLines(lines_.data(), static_cast<int>(lines_.size()));
        lines_.clear();
    }
    if (!pixels_.empty()) {
        // An aliased pen of one pixel sets exactly the pixel of each point.
        QPen p(qcolor(pixels_colour_));
        p.setWidth(1);
        p.setCapStyle(Qt::SquareCap);
        painter_.setPen(p);
        painter_pen_known_ = false;
        painter_.drawPoints(pixels_.data(), static_cast<int>(pixels_.size()));
        pixels_.clear();
    }
}

void QtCanvas::apply_pen(const TPen& pen) {
    // The painter keeps the pen given last (texts restore it).
    if (painter_pen_known_ && pen == painter_pen_) return;
    painter_pen_ = pen;
    painter_pen_known_ = true;
    if (pen.Style == TPenStyle::psClear) {
        painter_.setPen(Qt::NoPen);
        return;
    }
    QPen p(qcolor(pen.Color));
    p.setStyle(pen_style(pen.Style));
    p.setWidth(std::max(1, pen.Width));
    p.setCapStyle(pen.Width > 1 ? Qt::RoundCap : Qt::FlatCap);
    p.setJoinStyle(Qt::RoundJoin);
    painter_.setPen(p);
}

void QtCanvas::apply_brush() {
    if (Brush.Style == TBrushStyle::bsClear) {
        painter_.setBrush(Qt::NoBrush);
        return;
    }
    painter_.setBrush(QBrush(qcolor(Brush.Color), brush_style(Brush.Style)));
}

void QtCanvas::no_brush() { painter_.setBrush(Qt::NoBrush); }

scaled_font QtCanvas::current_scaled_font() const {
    if (!symbol_font(Font)) return qfont_scaled(Font, dpi_);
    TFont plain = Font;
    plain.Name = "DejaVu Sans";
    return qfont_scaled(plain, dpi_);
}

QFont QtCanvas::current_font() const { return current_scaled_font().font; }

namespace {

// The directions in which Qt's aliased one-pixel line drawing walks a line
// (zero for a point): it remembers the last one of a run of lines, and a
// line that runs against it gets half a pixel more where the two meet. A
// line drawn alone runs against nothing.
enum line_direction : unsigned { top_to_bottom = 1, bottom_to_top = 2, left_to_right = 4, right_to_left = 8 };

unsigned direction_of(int x1, int y1, int x2, int y2) {
    const int64_t dx = std::abs(int64_t{x2} - x1);
    const int64_t dy = std::abs(int64_t{y2} - y1);
    if (dx < dy) return y1 > y2 ? bottom_to_top : top_to_bottom;
    if (dx == 0) return 0;
    return x1 > x2 ? right_to_left : left_to_right;
}

// True when a line of direction `d` drawn after a line of one of the
// directions in `before` may be drawn otherwise than alone.
bool depends_on_lines_before(unsigned d, unsigned before) {
    switch (d) {
        case top_to_bottom: return (before & bottom_to_top) != 0;
        case bottom_to_top: return (before & top_to_bottom) != 0;
        case left_to_right: return (before & right_to_left) != 0;
        case right_to_left: return (before & left_to_right) != 0;
        default: return false;
    }
}

}  // namespace

bool QtCanvas::surely_walked(int x1, int y1, int x2, int y2) const {
    if (image_size_.isEmpty()) return false;
    const QTransform& t = painter_.deviceTransform();
    if (t.type() > QTransform::TxTranslate) return false;
    const double dx = t.dx(), dy = t.dy();
    auto inside = [&](int x, int y) {
        const double px = x + dx, py = y + dy;
        return px >= 0 && py >= 0 && px < image_size_.width() && py < image_size_.height();
    };
    return inside(x1, y1) && inside(x2, y2);
}

const pixel_walk_target* QtCanvas::walks_pen() {
    if (Pen.Style != TPenStyle::psSolid || Pen.Width > 1) return nullptr;
    paintable();
    if (!walk_.bits) return nullptr;
    if (!walk_colour_known_ || Pen.Color != walk_pen_colour_) {
        const QRgb colour = qcolor(Pen.Color).rgba();
        walk_colour_known_ = true;
        walk_pen_colour_ = Pen.Color;
        walk_colour_opaque_ = qAlpha(colour) == 255;
        walk_.colour = colour;
    }
    return walk_colour_opaque_ ? &walk_ : nullptr;
}

void QtCanvas::LineTo(int x, int y) {
    if (const pixel_walk_target* t = walks_pen()) {
        flush();
        walk_line(*t, pen_pos_.x, pen_pos_.y, x, y);
        pen_pos_ = {x, y};
        return;
    }
    // A run of lines paints as the same lines one by one as long as no
    // line's start depends on the line walked last before it in the run;
    // a long run is painted in parts (a sheet of millions of lines held
    // whole would take room for all of them).
    constexpr std::size_t most_held_lines = 8192;
    const unsigned d = direction_of(pen_pos_.x, pen_pos_.y, x, y);
    if ((!lines_.empty() &&
         (!(Pen == lines_pen_) || depends_on_lines_before(d, lines_directions_) || lines_.size() >= most_held_lines ||
          painter_.worldTransform().type() > QTransform::TxTranslate)) ||
        (!pixels_.empty() && (Pen.Color != pixels_colour_ || Pen.Style == TPenStyle::psClear)))
        flush();
    if (lines_.empty()) {
        lines_pen_ = Pen;
        lines_directions_ = 0;
    }
    lines_.emplace_back(pen_pos_.x, pen_pos_.y, x, y);
    // A line of whole pixels inside the picture is walked whatever its
    // length (a point is not): the next line runs against it alone. One
    // that may be cut away leaves the direction before it possible too.
    if (d != 0 && surely_walked(pen_pos_.x, pen_pos_.y, x, y)) lines_directions_ = d;
    else lines_directions_ |= d;
    // A line held behind many others is painted too late for its pixels
    // fetched now to be still at hand.
    constexpr std::size_t few_held_lines = 16;
    if (lines_.size() <= few_held_lines) fetch_pixels(pen_pos_.x, pen_pos_.y, x, y);
    pen_pos_ = {x, y};
}

void QtCanvas::Rectangle(int l, int t, int r, int b) {
    flush();
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    if (r - l <= 0 || b - t <= 0) return;
    // The outline stays inside the box, right and bottom exclusive.
    if (Brush.Style != TBrushStyle::bsClear) {
        painter_.fillRect(QRect(l, t, r - l, b - t), QBrush(qcolor(Brush.Color), brush_style(Brush.Style)));
    }
    if (Pen.Style != TPenStyle::psClear) {
        apply_pen();
        no_brush();
        painter_.drawRect(QRect(l, t, r - l - 1, b - t - 1));
    }
}

void QtCanvas::FillRect(const TRect& rc) {
    flush();
    if (Brush.Style == TBrushStyle::bsClear) return;
    painter_.fillRect(qrect(rc), QBrush(qcolor(Brush.Color), brush_style(Brush.Style)));
}

void QtCanvas::FrameRect(const TRect& rc) {
    flush();
    if (rc.Width() <= 0 || rc.Height() <= 0) return;
    const QColor c = qcolor(Brush.Color);
    painter_.fillRect(QRect(rc.Left, rc.Top, rc.Width(), 1), c);
    painter_.fillRect(QRect(rc.Left, rc.Bottom - 1, rc.Width(), 1), c);
    painter_.fillRect(QRect(rc.Left, rc.Top, 1, rc.Height()), c);
    painter_.fillRect(QRect(rc.Right - 1, rc.Top, 1, rc.Height()), c);
}

void QtCanvas::Ellipse(int l, int t, int r, int b) {
    flush();
    apply_pen();
    apply_brush();
    painter_.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
}

void QtCanvas::Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
    flush();
    // Either pair of opposite corners bounds the ellipse (a drawing's arcs
    // come with the lower left one first, their y turned downwards).
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
    const double rx = (r - l) / 2.0, ry = (b - t) / 2.0;
    if (rx <= 0 || ry <= 0) return;
    // The rays' angles as parameters of the ellipse, counter-clockwise with
    // the y axis pointing up.
    auto param = [&](int x, int y) {
        const double dx = x - cx, dy = cy - y;
        return std::atan2(dy * rx, dx * ry) * 180.0 / M_PI;
    };
    const double a3 = param(x3, y3);
    double span = param(x4, y4) - a3;
    while (span <= 0) span += 360.0;
    apply_pen();
    no_brush();
    painter_.drawArc(QRectF(l, t, r - l - 1, b - t - 1), static_cast<int>(std::lround(a3 * 16)),
                     static_cast<int>(std::lround(span * 16)));
}

const QPoint* QtCanvas::qpoints(const std::vector<TPoint>& points) {
    points_.clear();
    for (const auto& p : points) points_.emplace_back(p.x, p.y);
    return points_.data();
}

void QtCanvas::Polygon(const std::vector<TPoint>& points) {
    flush();
    if (points.empty()) return;
    if (const pixel_walk_target* t = Brush.Style == TBrushStyle::bsClear ? walks_pen() : nullptr) {
        // The outline alone.
        walk_points_.clear();
        for (const TPoint& p : points) {
            walk_points_.push_back(p.x);
            walk_points_.push_back(p.y);
        }
        walk_polygon(*t, walk_points_.data(), points.size());
        return;
    }
    fetch_pixels(points);
    const QPoint* poly = qpoints(points);
    apply_pen();
    apply_brush();
    painter_.drawPolygon(poly, static_cast<int>(points.size()), Qt::OddEvenFill);
}

void QtCanvas::Polyline(const std::vector<TPoint>& points) {
    flush();
    if (points.empty()) return;
    if (const pixel_walk_target* t = walks_pen()) {
        // Without the points between the ends that repeat the one before,
        // as below.
        walk_points_.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const TPoint& p = points[i];
            if (i > 0 && i + 1 < points.size() && p.x == walk_points_[walk_points_.size() - 2] &&
                p.y == walk_points_.back())
                continue;
            walk_points_.push_back(p.x);
            walk_points_.push_back(p.y);
        }
        walk_polyline(*t, walk_points_.data(), walk_points_.size() / 2);
        pen_pos_ = points.back();
        return;
    }
    fetch_pixels(points);
    apply_pen();
    if (Pen.Width > 1 || painter_.testRenderHint(QPainter::Antialiasing)) {
        painter_.drawPolyline(qpoints(points), static_cast<int>(points.size()));
    } else {
        // A point between the ends that repeats the one before it is a line
        // of no length, which Qt's one-pixel line walk passes over without a
        // trace: left out (the ends stay, which tell whether it closes).
        points_.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const TPoint& p = points[i];
            if (i > 0 && i + 1 < points.size() && p.x == points_.back().x() && p.y == points_.back().y()) continue;
            points_.emplace_back(p.x, p.y);
        }
        painter_.drawPolyline(points_.data(), static_cast<int>(points_.size()));
    }
    pen_pos_ = points.back();
}

void QtCanvas::fetch_pixels(int x1, int y1, int x2, int y2) {
    if (!paintable() || !pixels_of_) return;
    // A point of the line in every line of pixels it crosses and every
    // cache line of pixels along it (16 pixels), at most a few dozen.
    constexpr int pixels_in_cache_line = 16, most_points = 48;
    const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
    const int64_t steps = std::max(std::abs(dx) / pixels_in_cache_line, std::abs(dy));
    if (steps > most_points) return;
    for (int64_t k = 0; k <= steps; ++k) {
        const int64_t x = steps == 0 ? x1 : x1 + dx * k / steps;
        const int64_t y = steps == 0 ? y1 : y1 + dy * k / steps;
        if (x < writable_.left() || x > writable_.right() || y < writable_.top() || y > writable_.bottom()) continue;
        __builtin_prefetch(bits_ + stride_ * y + static_cast<qsizetype>(x) * 4, 1);
    }
}

void QtCanvas::fetch_pixels(const std::vector<TPoint>& points) {
    // The walk over a long polyline would let go of its first pixels before
    // it came to its last.
    constexpr std::size_t most_fetched_points = 64;
    if (points.size() > most_fetched_points) return;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        fetch_pixels(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
}

void QtCanvas::SetPixel(int x, int y, TColor c) {
    if ((!pixels_.empty() && c != pixels_colour_) ||
        (!lines_.empty() && (c != lines_pen_.Color || lines_pen_.Style == TPenStyle::psClear)) ||
        painter_.worldTransform().type() > QTransform::TxTranslate)
        flush();
    if (painter_.worldTransform().type() > QTransform::TxTranslate) {
        painter_.fillRect(QRect(x, y, 1, 1), qcolor(c));
        return;
    }
    // On a picture's own pixels the pixel is set at once: what the painter
    // draws later covers it as it would cover the painter's own pixel, and
    // lines held of the same colour paint that colour over it.
    paintable();
    if (pixels_of_ && c != clNone) {
        if (writable_.contains(x, y)) reinterpret_cast<QRgb*>(bits_ + stride_ * y)[x] = qcolor(c).rgb();
        return;
    }
    pixels_colour_ = c;
    pixels_.emplace_back(x, y);
}

void QtCanvas::DrawImage(int x, int y, int width, int height, std::string_view name) {
    flush();
    // Icons are pixmaps, which only the application's thread may make: a
    // band of a picture painted on another thread leaves them out.
    if (QCoreApplication* app = QCoreApplication::instance(); app && QThread::currentThread() != app->thread()) return;
    // The theme's icon of that name, or a picture file.
    const QString n = qs(name);
    QIcon icon = QIcon::fromTheme(n);
    if (icon.isNull() && QFile::exists(n)) icon = QIcon(n);
    if (!icon.isNull()) icon.paint(&painter_, QRect(x, y, width, height));
}

namespace {

bool same_face(const TFont& a, const TFont& b) {
    return a.Name == b.Name && a.Size() == b.Size() && a.Style == b.Style && a.Pitch == b.Pitch &&
           a.CapHeight() == b.CapHeight() && a.WidthFactor() == b.WidthFactor();
}

// The advances of the texts measured before, by face and text: a picture
// painted again (a preview's repaint, a pan's strip) draws the same texts
// in the same faces, and measuring one lays it out whole. The key is the
// face's number and the text's own bytes.
class advance_memo {
public:
    // The advance under `key`, measured by `measure` when it is not known.
    template <typename Measure>
    double get(const std::string& key, Measure measure) {
        if (const auto it = known_.find(key); it != known_.end()) return it->second;
        if (known_.size() >= most_kept) known_.clear();
        const double w = measure();
        known_.emplace(key, w);
        return w;
    }

private:
    static constexpr std::size_t most_kept = 1 << 17;
    std::unordered_map<std::string, double> known_;
};

// A number for each face on its device (by the face's key), so that the
// memos of texts are keyed by a number and the text's bytes.
uint32_t face_number(const QString& key) {
    thread_local std::unordered_map<QString, uint32_t> numbers;
    return numbers.try_emplace(key, static_cast<uint32_t>(numbers.size())).first->second;
}

advance_memo& advances() {
    thread_local advance_memo memo;
    return memo;
}

// Pictures of texts painted turned or scaled, by face, text, colour and
// placement (the turn and scale, and the fraction of a pixel of the
// translation). Qt renders the glyphs under a transformation again once it
// has met texts under a few others since, and a drawing's texts come in
// hundreds of turns; a picture of the same text under the same placement,
// moved by whole pixels, holds the same pixels, and painting it over the
// picture below blends each pixel as the glyphs' own painting blends it
// (but for a last bit where the glyphs of one text overlap).
class text_pictures {
public:
    struct picture {
        QImage image;
        QPoint offset;  // of its top left corner from the placement's whole pixels
        std::vector<ink_run> runs;
        std::vector<uint32_t> ink;
        std::size_t bytes() const {
            return static_cast<std::size_t>(image.sizeInBytes()) + runs.size() * sizeof(ink_run) +
                   ink.size() * sizeof(uint32_t);
        }
    };
    const picture* find(const std::string& key) const {
        const auto it = kept_.find(key);
        return it == kept_.end() ? nullptr : &it->second;
    }
    const picture& keep(const std::string& key, picture p) {
        const std::size_t size = p.bytes();
        if (bytes_ + size > most_bytes) {
            kept_.clear();
            bytes_ = 0;
        }
        bytes_ += size;
        return kept_.insert_or_assign(key, std::move(p)).first->second;
    }
    // A picture larger than this is not kept: its text is drawn directly.
    static constexpr double most_pixels = 256.0 * 256.0;

private:
    static constexpr std::size_t most_bytes = std::size_t{64} << 20;
    std::unordered_map<std::string, picture> kept_;
    std::size_t bytes_ = 0;
};

// Whether texts are painted through kept pictures, for every thread.
std::atomic<bool> pictures_kept{true};

text_pictures& pictures() {
    thread_local text_pictures kept;
    return kept;
}

template <typename T>
void append_bytes(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

void QtCanvas::keep_text_pictures(bool on) { pictures_kept = on; }

const QString& QtCanvas::lazy_text::get() {
    if (!made) made = canvas_text(font, raw);
    return *made;
}

bool QtCanvas::draw_text_picture(const QTransform& placed, const QRectF& box, QPointF origin, std::string& key,
                                 lazy_text& text) {
    text_pictures& kept = pictures();
    // Only the painting Qt renders afresh (turned or scaled glyphs) onto a
    // picture of its own pixels, blended plainly, with no ground behind.
    if (!pictures_kept || key.size() <= sizeof(uint32_t) || image_size_.isEmpty()) return false;
    if (placed.type() <= QTransform::TxTranslate || placed.type() == QTransform::TxProject) return false;
    if (painter_.deviceTransform().type() != QTransform::TxNone ||
        painter_.compositionMode() != QPainter::CompositionMode_SourceOver || painter_.opacity() != 1)
        return false;
    if (Brush.Style != TBrushStyle::bsClear && !TextTransparent) return false;
    const QRectF reach = placed.mapRect(box).adjusted(-2, -2, 2, 2);
    if (!(reach.width() * reach.height() <= text_pictures::most_pixels)) return false;
    const double whole_x = std::floor(placed.dx()), whole_y = std::floor(placed.dy());
    if (!(std::fabs(whole_x) < 1e9 && std::fabs(whole_y) < 1e9)) return false;
    const QColor colour = qcolor(Font.Color);
    // After the text, a part of fixed size: the key's length tells where
    // the text ends.
    append_bytes(key, colour.rgba());
    const double placement[] = {placed.m11(),          placed.m12(),          placed.m21(), placed.m22(),
                                placed.dx() - whole_x, placed.dy() - whole_y, origin.x(),   origin.y()};
    append_bytes(key, placement);
    append_bytes(key, static_cast<int>(painter_.renderHints()));
    const QPoint whole(static_cast<int>(whole_x), static_cast<int>(whole_y));
    if (const text_pictures::picture* p = kept.find(key)) {
        blend_picture(whole + p->offset, p->image, p->runs, p->ink);
        return true;
    }
    const int left = static_cast<int>(std::floor(reach.left())), top = static_cast<int>(std::floor(reach.top()));
    text_pictures::picture p;
    p.offset = QPoint(left, top) - whole;
    p.image = QImage(static_cast<int>(std::ceil(reach.right())) - left,
                     static_cast<int>(std::ceil(reach.bottom())) - top, QImage::Format_ARGB32_Premultiplied);
    if (const auto* device = dynamic_cast<const QImage*>(painter_.device())) {
        p.image.setDotsPerMeterX(device->dotsPerMeterX());
        p.image.setDotsPerMeterY(device->dotsPerMeterY());
    }
    p.image.fill(Qt::transparent);
    {
        QPainter q(&p.image);
        q.setRenderHints(painter_.renderHints());
        // The placement moved by the whole pixels of the picture's corner.
        q.setTransform(QTransform(placed.m11(), placed.m12(), placed.m21(), placed.m22(), placed.dx() - left,
                                  placed.dy() - top));
        q.setFont(face_->s.font);
        q.setPen(colour);
        q.drawText(origin, text.get());
    }
    // Its runs of ink: the pixels a blending changes.
    for (int y = 0; y < p.image.height(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(p.image.constScanLine(y));
        for (int x = 0; x < p.image.width();) {
            if (line[x] == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < p.image.width() && line[x] != 0) ++x;
            p.runs.push_back({y, start, x - start, static_cast<uint32_t>(p.ink.size())});
            p.ink.insert(p.ink.end(), line + start, line + x);
        }
    }
    const text_pictures::picture& made = kept.keep(key, std::move(p));
    blend_picture(whole + made.offset, made.image, made.runs, made.ink);
    return true;
}

const QtCanvas::text_face& QtCanvas::face() {
    if (face_ && same_face(face_->font, Font)) return *face_;
    text_face f;
    f.font = Font;
    f.s = current_scaled_font();
    const auto measure = [&](const auto& fm) {
        f.ascent = fm.ascent();
        f.descent = fm.descent();
        f.height = fm.height();
    };
    if (f.s.scaled()) measure(QFontMetricsF(f.s.font, painter_.device()));
    else measure(QFontMetrics(f.s.font, painter_.device()));
    const QPaintDevice* device = painter_.device();
    // A symbol font's bytes stand for other characters than the same
    // bytes in the face it is painted with.
    f.number = face_number(f.s.font.key() + QStringLiteral("|%1|%2|%3|%4|%5")
                                                .arg(f.s.scaled() ? 1 : 0)
                                                .arg(device ? device->devType() : 0)
                                                .arg(device ? device->logicalDpiX() : 0)
                                                .arg(device ? device->logicalDpiY() : 0)
                                                .arg(symbol_font(Font) ? 1 : 0));
    face_ = std::move(f);
    return *face_;
}

const std::optional<QRectF>& QtCanvas::paintable() {
    if (paintable_known_) return paintable_;
    paintable_known_ = true;
    paintable_.reset();
    pixels_of_ = nullptr;
    walk_.bits = nullptr;
    if (image_size_.isEmpty()) return paintable_;
    QRectF r(QPointF(0, 0), QSizeF(image_size_));
    if (painter_.hasClipping()) r &= painter_.deviceTransform().mapRect(painter_.clipBoundingRect());
    paintable_ = r;
    auto* image = dynamic_cast<QImage*>(painter_.device());
    if (image && (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied) &&
        painter_.deviceTransform().type() == QTransform::TxNone &&
        painter_.compositionMode() == QPainter::CompositionMode_SourceOver && painter_.opacity() == 1 &&
        (!painter_.hasClipping() || painter_.clipRegion().rectCount() <= 1)) {
        // Written in place only while the painter's buffer is the image's
        // alone (nothing else holds a copy of it).
        if (image->isDetached()) {
            pixels_of_ = image;
            bits_ = image->bits();
            stride_ = image->bytesPerLine();
        }
        writable_ = QRect(QPoint(0, 0), image_size_);
        if (painter_.hasClipping()) writable_ &= painter_.clipRegion().boundingRect();
        // The raster painter's one-pixel lines without antialiasing, as the
        // walks set them.
        if (pixels_of_ && !painter_.testRenderHint(QPainter::Antialiasing)) {
            walk_.bits = reinterpret_cast<uint32_t*>(bits_);
            walk_.stride = stride_ / static_cast<qsizetype>(sizeof(uint32_t));
            walk_.width = image_size_.width();
            walk_.height = image_size_.height();
            walk_.left = writable_.left();
            walk_.top = writable_.top();
            walk_.right = writable_.right();
            walk_.bottom = writable_.bottom();
        }
    }
    return paintable_;
}

namespace {

// The channels of a pixel times a / 255, each rounded, as the raster
// engine multiplies them.
inline uint32_t times_alpha(uint32_t x, uint32_t a) {
    uint64_t t = ((uint64_t{x} | (uint64_t{x} << 24)) & 0x00ff00ff00ff00ffULL) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return static_cast<uint32_t>(t) | static_cast<uint32_t>(t >> 24);
}

}  // namespace

void QtCanvas::blend_picture(QPoint at, const QImage& picture, const std::vector<ink_run>& runs,
                             const std::vector<uint32_t>& ink) {
    paintable();
    if (!pixels_of_) {
        painter_.drawImage(at, picture);
        return;
    }
    for (const ink_run& r : runs) {
        const int y = at.y() + r.y;
        if (y < writable_.top() || y > writable_.bottom()) continue;
        const int x0 = std::max(at.x() + r.x, writable_.left());
        const int x1 = std::min(at.x() + r.x + r.length - 1, writable_.right());
        if (x0 > x1) continue;
        const uint32_t* from = ink.data() + r.first - (at.x() + r.x);
        auto* to = reinterpret_cast<uint32_t*>(bits_ + stride_ * y);
        for (int x = x0; x <= x1; ++x) {
            const uint32_t s = from[x];
            to[x] = s >= 0xff000000u ? s : s + times_alpha(to[x], 255 - (s >> 24));
        }
    }
}

int QtCanvas::draw_aligned_text(int x, int y, std::string_view raw) {
    flush();
    const text_face& f = face();
    const scaled_font& s = f.s;
    // The text as Qt takes it, made only when it is measured or drawn.
    lazy_text text{Font, raw, std::nullopt};
    // The text laid out in the face's own size: in whole pixels for a font
    // painted as it is, in fractions for a drawing's text, which is then
    // scaled about its reference point to the height and width asked for.
    std::string& key = text_key_;
    key.clear();
    append_bytes(key, f.number);
    key.append(raw);
    const double w = advances().get(key, [&] {
        if (s.scaled()) return QFontMetricsF(s.font, painter_.device()).horizontalAdvance(text.get());
        return static_cast<double>(QFontMetrics(s.font, painter_.device()).horizontalAdvance(text.get()));
    });
    const double ascent = f.ascent, descent = f.descent, height = f.height;
    // Reference point to the text's left end and baseline.
    double dx = 0;
    if ((text_align_ & TA_CENTER) == TA_CENTER) dx = s.scaled() ? -w / 2 : std::trunc(-w / 2);
    else if (text_align_ & TA_RIGHT) dx = -w;
    double baseline = ascent;
    if ((text_align_ & TA_BASELINE) == TA_BASELINE) baseline = 0;
    else if (text_align_ & TA_BOTTOM) baseline = -descent;
    const int advance = static_cast<int>(std::lround(w * s.scale_x));
    QTransform placed = QTransform::fromTranslate(x, y);
    if (Font.Orientation != 0) placed.rotate(-Font.Orientation / 10.0);
    if (s.scaled()) placed.scale(s.scale_x, s.scale_y);
    // A text wholly off the pixels the painter may change is not laid out:
    // its box, with a line's height to spare all round for what its glyphs
    // reach beyond their advances and the face's ascent and descent.
    const QRectF box(dx - height, baseline - ascent - height, w + 2 * height, ascent + descent + 2 * height);
    if (const std::optional<QRectF>& open = paintable()) {
        if (!(placed * painter_.deviceTransform()).mapRect(box).adjusted(-2, -2, 2, 2).intersects(*open))
            return advance;
    }
    if (draw_text_picture(placed, box, QPointF(dx, baseline), key, text)) return advance;
    painter_.save();
    painter_.translate(x, y);
    if (Font.Orientation != 0) painter_.rotate(-Font.Orientation / 10.0);
    if (s.scaled()) painter_.scale(s.scale_x, s.scale_y);
    if (Brush.Style != TBrushStyle::bsClear && !TextTransparent)
        painter_.fillRect(QRectF(dx, baseline - ascent, w, height), qcolor(Brush.Color));
    painter_.setFont(s.font);
    painter_.setPen(qcolor(Font.Color));
    painter_.drawText(QPointF(dx, baseline), text.get());
    painter_.restore();
    return advance;
}

void QtCanvas::TextOut(int x, int y, std::string_view text) {
    const int w = draw_aligned_text(x, y, text);
    pen_pos_ = {x + w, y};
}

void QtCanvas::TextRect(const TRect& rc, int x, int y, std::string_view text) {
    flush();
    painter_.save();
    painter_.setClipRect(qrect(rc), painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    paintable_known_ = false;
    if (Brush.Style != TBrushStyle::bsClear && !TextTransparent) painter_.fillRect(qrect(rc), qcolor(Brush.Color));
    const TBrushStyle saved = Brush.Style;
    Brush.Style = TBrushStyle::bsClear;
    draw_aligned_text(x, y, text);
    Brush.Style = saved;
    painter_.restore();
    paintable_known_ = false;
}

int QtCanvas::DrawText(std::string_view raw, TRect& rc, unsigned flags) {
    flush();
    const QFont f = current_font();
    const QFontMetrics fm(f, painter_.device());
    QString text = canvas_text(Font, raw);
    if (!(flags & DT_NOPREFIX)) text = strip_accelerator(text);
    QStringList lines;
    if (flags & DT_SINGLELINE) {
        text.remove(u'\r');
        text.remove(u'\n');
        lines << text;
    } else {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        const QStringList paragraphs = text.split(u'\n');
        for (const QString& para : paragraphs) {
            if (!(flags & DT_WORDBREAK)) {
                lines << para;
                continue;
            }
            QString line;
            const QStringList words = para.split(u' ');
            for (const QString& word : words) {
                const QString candidate = line.isEmpty() ? word : line + u' ' + word;
                if (!line.isEmpty() && fm.horizontalAdvance(candidate) > rc.Width()) {
                    lines << line;
                    line = word;
                } else {
                    line = candidate;
                }
            }
            lines << line;
        }
    }
    if (flags & DT_END_ELLIPSIS)
        for (QString& l : lines) l = fm.elidedText(l, Qt::ElideRight, rc.Width());
    const int lh = fm.height();
    const int height = lh * static_cast<int>(lines.size());
    if (flags & DT_CALCRECT) {
        int w = 0;
        for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
        rc.Right = rc.Left + w;
        rc.Bottom = rc.Top + height;
        return height;
    }
    int y = rc.Top;
    if (flags & DT_SINGLELINE) {
        if (flags & DT_VCENTER) y = rc.Top + (rc.Height() - lh) / 2;
        else if (flags & DT_BOTTOM) y = rc.Bottom - lh;
    }
    painter_.save();
    painter_.setFont(f);
    painter_.setPen(qcolor(Font.Color));
    for (const QString& l : lines) {
        const int w = fm.horizontalAdvance(l);
        int x = rc.Left;
        if (flags & DT_CENTER) x = rc.Left + (rc.Width() - w) / 2;
        else if (flags & DT_RIGHT) x = rc.Right - w;
        if (Brush.Style != TBrushStyle::bsClear && !TextTransparent)
            painter_.fillRect(QRect(x, y, w, lh), qcolor(Brush.Color));
        painter_.drawText(QPoint(x, y + fm.ascent()), l);
        y += lh;
    }
    painter_.restore();
    return height;
}

TSize QtCanvas::TextExtent(std::string_view text) {
    const scaled_font s = current_scaled_font();
    if (!s.scaled()) {
        const QFontMetrics fm(s.font, painter_.device());
        return {fm.horizontalAdvance(canvas_text(Font, text)), fm.height()};
    }
    const QFontMetricsF fm(s.font, painter_.device());
    return {static_cast<int>(std::lround(fm.horizontalAdvance(canvas_text(Font, text)) * s.scale_x)),
            static_cast<int>(std::lround(fm.height() * s.scale_y))};
}

void QtCanvas::SetClipRect(const TRect& rc) {
    flush();
    paintable_known_ = false;
    painter_.setClipRect(qrect(rc));
}

void QtCanvas::ResetClip() {
    flush();
    paintable_known_ = false;
    painter_.setClipping(false);
}

void QtCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap, const TRect& source) {
    const auto* picture = dynamic_cast<const QtBitmap*>(&bitmap);
    if (!picture) return;
    flush();
    painter_.drawImage(qrect(dest), picture->image(), qrect(source));
}

}  // namespace gui
