// The box of a text's glyphs in a picture, for tests that measure how large
// a text came out: the ink (pixels at least half way from the ground's
// colour to black or to a colour) in a window about where the text stands,
// taken as connected pieces; a piece that reaches the window's edge belongs
// to something longer than the text (a line, a circle, a neighbouring
// text) and is left out.
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <vector>

struct glyph_box {
    QRect box;  // empty when no piece of ink lies wholly inside the window
    int pieces = 0;
};

inline glyph_box glyphs_in(const QImage& picture, const QRect& wanted) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const QRect window = wanted.intersected(image.rect());
    glyph_box out;
    if (window.isEmpty()) return out;
    // The ground: the colour most pixels of the window have.
    QHash<QRgb, int> counts;
    for (int y = window.top(); y <= window.bottom(); ++y)
        for (int x = window.left(); x <= window.right(); ++x) ++counts[image.pixel(x, y)];
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    const auto ink = [&](int x, int y) {
        const QRgb c = image.pixel(x, y);
        const int d = std::max({std::abs(qRed(c) - qRed(ground)), std::abs(qGreen(c) - qGreen(ground)),
                                std::abs(qBlue(c) - qBlue(ground))});
        return d >= 128;
    };
    const int w = window.width(), h = window.height();
    std::vector<char> seen(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    std::vector<QPoint> stack;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[static_cast<std::size_t>(y0 * w + x0)] || !ink(window.left() + x0, window.top() + y0)) continue;
            // One piece: its pixels, eight neighbours each.
            QRect piece(x0, y0, 1, 1);
            bool edge = false;
            stack.assign(1, QPoint(x0, y0));
            seen[static_cast<std::size_t>(y0 * w + x0)] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                piece = piece.united(QRect(p, QSize(1, 1)));
                if (p.x() == 0 || p.y() == 0 || p.x() == w - 1 || p.y() == h - 1) edge = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = p.x() + dx, y = p.y() + dy;
                        if (x < 0 || y < 0 || x >= w || y >= h) continue;
                        char& s = seen[static_cast<std::size_t>(y * w + x)];
                        if (s || !ink(window.left() + x, window.top() + y)) continue;
                        s = 1;
                        stack.emplace_back(x, y);
                    }
            }
            if (edge) continue;
            ++out.pieces;
            out.box = out.box.isEmpty() ? piece : out.box.united(piece);
        }
    if (!out.box.isEmpty()) out.box.translate(window.topLeft());
    return out;
}
