#include "gui/zoom_picture.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "gui/bindings.h"
#include "gui/qt_canvas.h"
#include "gui/qt_text.h"
#include "platform/processors.h"
#include "widgets/zoom_panel.h"

namespace gui {

namespace {

// One band for each processor the program may run on (not each the
// machine has: a program started on two of eight paints in two bands, and
// more bands than processors only wait for them and walk the index again).
int machine_bands() { return static_cast<int>(std::clamp<std::size_t>(usable_processors(), 1, 8)); }

std::atomic<int> chosen_bands{0};

// Threads that run the bands of one painting; the caller runs its share.
class band_pool {
public:
    explicit band_pool(int workers) {
        for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { serve(); });
    }
    ~band_pool() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    band_pool(const band_pool&) = delete;
    band_pool& operator=(const band_pool&) = delete;

    // Runs task(0) .. task(count - 1) and returns when all have ended; the
    // task must not throw.
    void run(int count, const std::function<void(int)>& task) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            task_ = &task;
            next_ = 0;
            count_ = count;
            pending_ = count;
            ++round_;
        }
        wake_.notify_all();
        work();
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return pending_ == 0; });
        task_ = nullptr;
    }

private:
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* task_ = nullptr;
    int next_ = 0, count_ = 0, pending_ = 0;
    uint64_t round_ = 0;
    bool stopping_ = false;

    // Takes tasks of the present round until none is left.
    void work() {
        for (;;) {
            const std::function<void(int)>* task = nullptr;
            int i = 0;
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                if (next_ >= count_) return;
                i = next_++;
                task = task_;
            }
            (*task)(i);
            const std::lock_guard<std::mutex> lock(mutex_);
            if (--pending_ == 0) done_.notify_all();
        }
    }
    void serve() {
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
                if (stopping_) return;
                seen = round_;
            }
            work();
        }
    }
};

band_pool& pool() {
    static band_pool threads(machine_bands() - 1);
    return threads;
}

}  // namespace

void ZoomPicture::set_bands(int bands) { chosen_bands = std::max(bands, 0); }

int ZoomPicture::bands() {
    const int chosen = chosen_bands;
    return chosen > 0 ? chosen : machine_bands();
}

void ZoomPicture::paint(Zoom_panel& panel, const QRect& r) {
    if (r.isEmpty()) return;
    painted_.push_back(r);
    const int count = std::min(bands(), r.height());
    if (count > 1) {
        paint_bands(panel, r, count);
        return;
    }
    QPainter painter(&image_);
    painter.setClipRect(r);
    QtCanvas canvas(painter);
    canvas.Font = panel.box()->Font();
    canvas.Brush.Color = panel.Color();
    panel.set_paint_rect({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    panel.set_paint_view(view_);
    run_deferred_errors([&] { panel.box()->PaintTo(canvas); });
    panel.clear_paint_view();
    panel.clear_paint_rect();
}

void ZoomPicture::paint_bands(Zoom_panel& panel, const QRect& r, int count) {
    // What the bands read is taken here, on the calling thread: the
    // panel's owner takes what its painting reads.
    panel.begin_painting();
    const TFont font = panel.box()->Font();
    const TColor ground = panel.Color();
    const zoom_view view = view_;
    uchar* const bits = image_.bits();
    const int width = image_.width(), height = image_.height();
    const qsizetype line = image_.bytesPerLine();
    const QImage::Format format = image_.format();
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(count));
    const std::function<void(int)> band = [&](int i) {
        try {
            const int top = r.top() + static_cast<int>(static_cast<int64_t>(r.height()) * i / count);
            const int bottom = r.top() + static_cast<int>(static_cast<int64_t>(r.height()) * (i + 1) / count);
            // The picture's own memory, not a copy: each painter changes
            // only the lines of its band.
            QImage shared(bits, width, height, line, format);
            QPainter painter(&shared);
            painter.setClipRect(QRect(r.left(), top, r.width(), bottom - top));
            QtCanvas canvas(painter);
            canvas.Font = font;
            canvas.Brush.Color = ground;
            panel.paint_part(canvas, {r.left(), top, r.right() + 1, bottom}, view,
                             {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        } catch (...) {
            errors[static_cast<std::size_t>(i)] = std::current_exception();
        }
    };
    run_deferred_errors([&] {
        pool().run(count, band);
        for (const std::exception_ptr& e : errors)
            if (e) std::rethrow_exception(e);
    });
}

void ZoomPicture::shift(int dx, int dy, const QColor& ground) {
    // Row by row in place, in the order that reads each row before it is
    // written; what the shift uncovers takes the ground's colour.
    const int w = image_.width(), h = image_.height();
    const QRgb fill = ground.rgb();
    const std::size_t pixel = sizeof(QRgb);
    const int kept = w - std::abs(dx);
    auto move_row = [&](int from, int to) {
        const auto* source = reinterpret_cast<const QRgb*>(image_.constScanLine(from));
        auto* target = reinterpret_cast<QRgb*>(image_.scanLine(to));
        const int read = dx > 0 ? 0 : -dx, write = dx > 0 ? dx : 0;
        std::memmove(target + write, source + read, static_cast<std::size_t>(kept) * pixel);
        const int uncovered = dx > 0 ? 0 : kept;
        std::fill(target + uncovered, target + uncovered + std::abs(dx), fill);
    };
    if (dy > 0) {
        for (int y = h - 1; y >= dy; --y) move_row(y - dy, y);
    } else {
        for (int y = 0; y < h + dy; ++y) move_row(y - dy, y);
    }
    const int first = dy > 0 ? 0 : h + dy, rows = std::abs(dy);
    for (int y = first; y < first + rows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        std::fill(line, line + w, fill);
    }
}

const QImage& ZoomPicture::update(Zoom_panel& panel, QSize size) {
    painted_.clear();
    const zoom_view& v = panel.current();
    const bool fresh = image_.isNull() || image_.size() != size || generation_ != panel.picture_generation();
    if (!fresh && view_ == v) return image_;
    if (!fresh && !v.empty() && v.scale_x == view_.scale_x && v.scale_y == view_.scale_y) {
        // A pan: the picture moves by whole pixels, and the view it shows
        // with it, so that the strips painted now join it exactly.
        const double fx = (view_.left - v.left) * v.scale_x, fy = (v.top - view_.top) * v.scale_y;
        if (std::isfinite(fx) && std::isfinite(fy) && std::fabs(fx) < size.width() && std::fabs(fy) < size.height()) {
            const int dx = static_cast<int>(std::lround(fx)), dy = static_cast<int>(std::lround(fy));
            zoom_view moved = v;
            moved.left = view_.left - dx / v.scale_x;
            moved.right = view_.right - dx / v.scale_x;
            moved.top = view_.top + dy / v.scale_y;
            moved.bottom = view_.bottom + dy / v.scale_y;
            view_ = moved;
            if (dx == 0 && dy == 0) return image_;
            shift(dx, dy, qcolor(panel.Color()));
            const int w = size.width(), h = size.height();
            // The columns uncovered, then the rows uncovered beside them.
            const QRect columns = dx > 0 ? QRect(0, 0, dx, h) : QRect(w + dx, 0, -dx, h);
            if (dx != 0) paint(panel, columns);
            const int x0 = dx > 0 ? dx : 0, x1 = dx < 0 ? w + dx : w;
            if (dy > 0) paint(panel, QRect(x0, 0, x1 - x0, dy));
            if (dy < 0) paint(panel, QRect(x0, h + dy, x1 - x0, -dy));
            return image_;
        }
    }
    // A picture of the same size is painted over in place: a new one of a
    // few megabytes would cost the system's fresh pages at every zoom.
    if (image_.size() != size || image_.format() != QImage::Format_RGB32) image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(qcolor(panel.Color()));
    view_ = v;
    generation_ = panel.picture_generation();
    if (!size.isEmpty()) paint(panel, QRect(QPoint(0, 0), size));
    return image_;
}

}  // namespace gui
