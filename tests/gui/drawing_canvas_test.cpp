// The drawing on the QPainter canvas: lines of one pen handed over at once
// paint as they did one by one, and a list drawn for a visible rectangle
// paints inside it exactly what the whole list paints there.
#include <gtest/gtest.h>

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "drawing/containers.h"
#include "drawing/entities.h"
#include "drawing/view_projection.h"
#include "gui/qt_canvas.h"
#include "gui/zoom_picture.h"
#include "gui/qt_text.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"
#include "widgets/zoom_panel.h"

namespace {

// Counts what reaches the paint engine.
class CountingEngine : public QPaintEngine {
public:
    CountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    int line_calls = 0;
    int lines = 0;
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawLines(const QLine* l, int count) override {
        (void)l;
        ++line_calls;
        lines += count;
    }
    void drawLines(const QLineF* l, int count) override {
        (void)l;
        ++line_calls;
        lines += count;
    }
    Type type() const override { return QPaintEngine::User; }
};

class CountingDevice : public QPaintDevice {
public:
    mutable CountingEngine engine;
    QPaintEngine* paintEngine() const override { return &engine; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth: return 400;
            case PdmHeight: return 300;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 96;
            case PdmDepth: return 32;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
            default: return 0;
        }
    }
};

// A run of canvas calls with lines of several pens between other drawing,
// a clip and changes of the font and brush; `one_by_one` hands every line
// over by itself.
void paint_run(gui::QtCanvas& c, bool one_by_one) {
    auto line_to = [&](int x, int y) {
        c.LineTo(x, y);
        if (one_by_one) c.flush();
    };
    c.Brush.Style = TBrushStyle::bsClear;
    c.Font.Name = "DejaVu Sans";
    c.Font.SetSize(10);
    c.Pen = TPen{clBlack, TPenStyle::psSolid, 1};
    c.MoveTo(10, 10);
    for (int i = 0; i < 20; ++i) line_to(10 + 17 * i % 300, 20 + 29 * i % 200);
    line_to(40, 40);  // a point
    // Dashes run on over joined lines.
    c.Pen = TPen{clRed, TPenStyle::psDash, 1};
    c.MoveTo(5, 150);
    for (int i = 0; i < 12; ++i) line_to(5 + 30 * (i + 1), i % 2 ? 150 : 170);
    c.Font.Color = clBlue;  // neither font nor brush touches a line
    c.Brush.Color = clYellow;
    line_to(380, 290);
    c.Pen = TPen{clBlue, TPenStyle::psSolid, 3};
    for (int i = 0; i < 10; ++i) {
        c.MoveTo(300, 10 * i);
        line_to(390 - 7 * i, 10 * i + 40);
    }
    c.TextOut(200, 100, "przekrój"_cp);
    line_to(200, 200);
    c.Pen = TPen{clGreen, TPenStyle::psDot, 1};
    c.MoveTo(0, 299);
    line_to(399, 0);
    c.Polyline({{0, 0}, {50, 80}, {90, 20}});
    line_to(150, 150);
    c.SetClipRect({100, 100, 250, 250});
    c.MoveTo(0, 0);
    line_to(399, 299);
    c.Pen = TPen{clFuchsia, TPenStyle::psDashDot, 2};
    line_to(0, 299);
    c.SetPixel(5, 5, clRed);
    line_to(200, 0);
    c.ResetClip();
    line_to(399, 150);
    c.Ellipse(300, 200, 380, 280);
    line_to(250, 290);
}

// Lines joined and loose in every direction, some leaving the picture.
void paint_random_lines(gui::QtCanvas& c, bool one_by_one, TPen pen, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> x(-20, 420);
    std::uniform_int_distribution<int> y(-20, 320);
    std::uniform_int_distribution<int> step(-6, 6);
    std::uniform_int_distribution<int> kind(0, 9);
    c.Pen = pen;
    c.MoveTo(200, 150);
    for (int i = 0; i < 600; ++i) {
        const int k = kind(random);
        if (k == 0) c.MoveTo(x(random), y(random));
        const TPoint at = c.PenPos();
        if (k < 5) c.LineTo(at.x + step(random), at.y + step(random));  // short, often axis-aligned
        else if (k < 9) c.LineTo(x(random), y(random));
        else c.LineTo(at.x, at.y);
        if (one_by_one) c.flush();
    }
}

QImage painted(const std::function<void(gui::QtCanvas&)>& run) {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    {
        gui::QtCanvas canvas(painter);
        run(canvas);
    }
    painter.end();
    return image;
}

// A drawing painted as the preview paints it: on black, the brush clear,
// texts in "DejaVu Sans".
QImage painted_drawing(const std::function<void(gui::QtCanvas&)>& run) {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    {
        gui::QtCanvas canvas(painter);
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.Font.Name = "DejaVu Sans";
        run(canvas);
    }
    painter.end();
    return image;
}

int ink_of(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += image.pixelColor(x, y) != QColor(Qt::white);
    return ink;
}

TEST(DrawingCanvas, LinesOfOnePenGoToThePainterAtOnceAndPaintAsOneByOne) {
    const QImage together = painted([](gui::QtCanvas& c) { paint_run(c, false); });
    const QImage apart = painted([](gui::QtCanvas& c) { paint_run(c, true); });
    EXPECT_GT(ink_of(together), 2000);
    EXPECT_TRUE(together == apart);

    const TPenStyle styles[] = {TPenStyle::psSolid, TPenStyle::psDash, TPenStyle::psDot, TPenStyle::psDashDotDot};
    unsigned seed = 1;
    for (const int width : {1, 2, 3})
        for (const TPenStyle style : styles) {
            const TPen pen{clBlack, style, width};
            ++seed;
            const QImage joined = painted([&](gui::QtCanvas& c) { paint_random_lines(c, false, pen, seed); });
            const QImage single = painted([&](gui::QtCanvas& c) { paint_random_lines(c, true, pen, seed); });
            EXPECT_GT(ink_of(joined), 5000);
            EXPECT_TRUE(joined == single) << "width " << width << ", style " << static_cast<int>(style);
        }

    CountingDevice device;
    {
        QPainter painter(&device);
        gui::QtCanvas canvas(painter);
        canvas.Pen = TPen{clBlack, TPenStyle::psSolid, 1};
        for (int i = 0; i < 50; ++i) {
            canvas.MoveTo(0, i);
            canvas.LineTo(100, i + 1);
        }
        canvas.Font.Color = clRed;
        canvas.Brush.Color = clRed;
        for (int i = 0; i < 50; ++i) {
            canvas.MoveTo(0, 100 + i);
            canvas.LineTo(100, 100 + i);
        }
        EXPECT_EQ(device.engine.line_calls, 0) << "held";
        canvas.Pen.Color = clRed;  // another pen: the first run goes
        canvas.MoveTo(0, 0);
        canvas.LineTo(10, 0);
        EXPECT_EQ(device.engine.line_calls, 1);
        EXPECT_EQ(device.engine.lines, 100);
        // Against the held line's direction: it goes first.
        canvas.MoveTo(50, 5);
        canvas.LineTo(40, 5);
        EXPECT_EQ(device.engine.line_calls, 2);
        EXPECT_EQ(device.engine.lines, 101);
        canvas.LineTo(40, 50);
        canvas.painter();  // handed out: drawn first
        EXPECT_EQ(device.engine.line_calls, 3);
        EXPECT_EQ(device.engine.lines, 103);
        canvas.LineTo(7, 7);
    }
    EXPECT_EQ(device.engine.line_calls, 4) << "the end of the canvas draws what it holds";
    EXPECT_EQ(device.engine.lines, 104);
}

// A long run of lines of one pen (a sheet's fitted view gives millions) goes
// to the painter in parts of 8,192 lines, painting as one by one: 20,000
// short lines to the right go as 8,192 when the 8,193rd comes, 8,192 more
// when the 16,385th comes, and the last 20,000 - 16,384 = 3,616 as the
// canvas ends. Line i runs from (37 i mod 390, 53 i mod 290) 1 + i mod 9
// pixels to the right: walked with both ends their pixels number 85,239,
// without the last pixel of each 73,929 (counted apart), well over the
// 40,000 asked for.
TEST(DrawingCanvas, ALongRunOfLinesGoesToThePainterInParts) {
    auto run = [](gui::QtCanvas& c, bool one_by_one) {
        c.Pen = TPen{clBlack, TPenStyle::psSolid, 1};
        for (int i = 0; i < 20000; ++i) {
            const int x = i * 37 % 390, y = i * 53 % 290;
            c.MoveTo(x, y);
            c.LineTo(x + 1 + i % 9, y);
            if (one_by_one) c.flush();
        }
    };
    CountingDevice device;
    {
        QPainter painter(&device);
        gui::QtCanvas canvas(painter);
        run(canvas, false);
        EXPECT_EQ(device.engine.line_calls, 2);
        EXPECT_EQ(device.engine.lines, 16384);
    }
    EXPECT_EQ(device.engine.line_calls, 3);
    EXPECT_EQ(device.engine.lines, 20000);

    const QImage in_parts = painted([&](gui::QtCanvas& c) { run(c, false); });
    const QImage single = painted([&](gui::QtCanvas& c) { run(c, true); });
    EXPECT_GT(ink_of(in_parts), 40000);
    EXPECT_TRUE(in_parts == single);
}

// Loose lines of every direction and length, as a drawing's line list
// gives them: most inside the picture (edges included), some crossing
// its edge or wholly outside it, some points.
void paint_loose_lines(gui::QtCanvas& c, bool one_by_one, TPen pen, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> x(0, 399);
    std::uniform_int_distribution<int> y(0, 299);
    std::uniform_int_distribution<int> step(-4, 4);
    std::uniform_int_distribution<int> kind(0, 19);
    c.Pen = pen;
    for (int i = 0; i < 3000; ++i) {
        const int k = kind(random);
        TPoint a{x(random), y(random)};
        if (k == 0) a.x = i % 2 ? 0 : 399;
        if (k == 1) a.y = 299;
        TPoint b{a.x + step(random), a.y + step(random)};
        if (k == 2) b = a;
        if (k == 3) b = {a.x + 30 * step(random), a.y - 40 * step(random)};
        if (k == 4) {
            a.x -= 405;
            b.x -= 410;
        }
        c.MoveTo(a.x, a.y);
        c.LineTo(b.x, b.y);
        if (one_by_one) c.flush();
    }
}

TEST(DrawingCanvas, LooseLinesInThePictureGoTogetherAndPaintAsOneByOne) {
    const TPenStyle styles[] = {TPenStyle::psSolid, TPenStyle::psDot, TPenStyle::psDashDot};
    unsigned seed = 40;
    for (const int width : {1, 2})
        for (const TPenStyle style : styles)
            for (const QPoint shift : {QPoint(0, 0), QPoint(7, -5), QPoint(-390, 290)}) {
                const TPen pen{clBlack, style, width};
                ++seed;
                auto run = [&](bool one_by_one) {
                    return painted([&](gui::QtCanvas& c) {
                        c.painter().translate(shift);
                        paint_loose_lines(c, one_by_one, pen, seed);
                    });
                };
                const QImage together = run(false);
                const QImage apart = run(true);
                EXPECT_GT(ink_of(together), shift.x() < -100 ? 20 : 5000);
                EXPECT_TRUE(together == apart)
                    << "width " << width << ", style " << static_cast<int>(style) << ", shift " << shift.x();
            }
}

TEST(DrawingCanvas, PixelsHeldWithLinesPaintAsThePaintersOwn) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> x(-20, 420);
    std::uniform_int_distribution<int> y(-20, 320);
    std::uniform_int_distribution<int> step(-9, 9);
    std::uniform_int_distribution<int> count(1, 9);
    std::vector<std::vector<TPoint>> shapes;
    for (int i = 0; i < 300; ++i) {
        std::vector<TPoint> points{{x(random), y(random)}};
        const int n = count(random);
        for (int k = 1; k < n; ++k) {
            const TPoint& last = points.back();
            points.push_back(k % 4 == 3 ? last : TPoint{last.x + step(random), last.y + (i % 3 ? step(random) : 0)});
        }
        shapes.push_back(std::move(points));
    }
    const TColor colours[] = {clBlack, clRed, clBlue};
    // The canvas: the shapes, pixels and lines in three colours; the
    // painter: each by itself, pixels as 1 x 1 rectangles.
    const QImage held = painted([&](gui::QtCanvas& c) {
        c.Brush.Style = TBrushStyle::bsClear;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            c.Pen = TPen{colours[i / 7 % 3], TPenStyle::psSolid, 1};
            const auto& s = shapes[i];
            if (i % 5 == 0) c.SetPixel(s[0].x, s[0].y, colours[i % 3]);
            if (i % 2) c.Polygon(s);
            else c.Polyline(s);
            if (i % 3 == 0) c.LineTo(s[0].x + 7, s[0].y - 3);
        }
    });
    const QImage own = painted([&](gui::QtCanvas& c) {
        QPainter& p = c.painter();
        p.setBrush(Qt::NoBrush);
        TPoint pos;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            QPen pen(gui::qcolor(colours[i / 7 % 3]));
            pen.setWidth(1);
            pen.setCapStyle(Qt::FlatCap);
            pen.setJoinStyle(Qt::RoundJoin);
            const auto& s = shapes[i];
            if (i % 5 == 0) p.fillRect(QRect(s[0].x, s[0].y, 1, 1), gui::qcolor(colours[i % 3]));
            p.setPen(pen);
            QPolygon poly;
            for (const TPoint& q : s) poly << QPoint(q.x, q.y);
            if (i % 2) {
                p.drawPolygon(poly);
            } else {
                p.drawPolyline(poly);
                pos = s.back();
            }
            if (i % 3 == 0) {
                p.drawLine(pos.x, pos.y, s[0].x + 7, s[0].y - 3);
                pos = {s[0].x + 7, s[0].y - 3};
            }
        }
    });
    EXPECT_GT(ink_of(held), 3000);
    int differ = 0;
    for (int yy = 0; yy < 300; ++yy)
        for (int xx = 0; xx < 400; ++xx) differ += held.pixel(xx, yy) != own.pixel(xx, yy);
    EXPECT_EQ(differ, 0);
}

TEST(DrawingCanvas, APolylineDrawsInTheCanvasPenAfterPixelsAndAHandedOutPainter) {
    const QImage image = painted([](gui::QtCanvas& c) {
        c.Brush.Style = TBrushStyle::bsClear;
        c.Pen = TPen{clRed, TPenStyle::psSolid, 1};
        c.Polyline({{10, 10}, {100, 10}});
        c.SetPixel(5, 50, clBlue);
        c.Polyline({{10, 50}, {100, 50}});
        c.painter().setPen(QPen(Qt::green));
        c.Polygon({{10, 100}, {100, 100}, {100, 150}});
        c.Rectangle(200, 200, 250, 250);
    });
    EXPECT_EQ(image.pixelColor(5, 50), gui::qcolor(clBlue));
    for (const QPoint at : {QPoint(50, 10), QPoint(50, 50), QPoint(50, 100), QPoint(100, 120), QPoint(200, 220)})
        EXPECT_EQ(image.pixelColor(at), gui::qcolor(clRed)) << at.x() << ", " << at.y();
}

// World to pixels: 3 pixels a unit, the origin at (20, 280).
TPoint project(const void*, const point3& p, const matrix4* t) {
    const point3 q = point3_transform(t, p);
    return {static_cast<int>(std::lround(20 + 3 * q.x)), static_cast<int>(std::lround(280 - 3 * q.y))};
}

// The block "S" the inserts of random_entities show: a circle, a line and
// a text.
void add_symbol_block(Entity_List& blocks) {
    auto symbol = std::make_unique<Block_>("S", point3_origin);
    symbol->add(std::make_unique<Circle_>(point3_unit_z, point3_origin, 2, 0));
    symbol->add(std::make_unique<Line_>(point3{-3, 0, 0}, point3{3, 0, 0}, 0));
    symbol->add(std::make_unique<Text_>(point3_unit_z, point3{2, 2, 0}, point3_origin, "Wg", 1.5, 1, 0, 0, 0));
    blocks.add(std::move(symbol));
}

// `count` lines, circles, arcs, texts of every height, turn and alignment,
// inserts of the block "S" (in `blocks`) and polylines over about
// -10..130 x -7..91, from the seed.
void random_entities(DXF_Layer& layer, Entity_List& blocks, int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> at(-10, 130);
    std::uniform_real_distribution<double> size(0.2, 8);
    std::uniform_int_distribution<int> colour(1, 9);
    const std::string words[] = {"a", "Ww", "studnia", "Rz. 102.50", "WWWWWWWW", "przekrój A-A"_cp};
    for (int i = 0; i < count; ++i) {
        const point3 p{at(random), at(random) * 0.7, 0};
        switch (i % 7) {
            case 0: {
                auto l =
                    std::make_unique<Line_>(p, point3{p.x + size(random) * 3, p.y - size(random), 0}, colour(random));
                l->set_line_type_name(i % 3 ? "DASH" : "CONTINUOUS");
                l->line_width = i % 4;
                layer.add_entity(std::move(l));
                break;
            }
            case 1: layer.add_entity(std::make_unique<Circle_>(point3_unit_z, p, size(random), colour(random))); break;
            case 2:
                layer.add_entity(std::make_unique<Arc_>(point3_unit_z, p, size(random), 30 * (i % 12), 200,
                                                        colour(random)));
                break;
            case 3:
            case 4:
                // Heights of one and a half to twenty-four pixels, turned
                // and aligned in every way.
                layer.add_entity(std::make_unique<Text_>(point3_unit_z, p, point3{p.x + 1, p.y, 0}, words[i % 6],
                                                         0.5 + size(random), 1, colour(random), i % 3, 45 * (i % 8)));
                break;
            case 5: {
                auto ins = std::make_unique<Insert_>(point3_unit_z, p, point3{1, 1, 1}, 30 * (i % 5), colour(random),
                                                     std::vector<std::unique_ptr<Attrib_>>{}, "S");
                ins->bind_block_list(&blocks);
                layer.add_entity(std::move(ins));
                break;
            }
            default:
                layer.add_entity(std::make_unique<Polyline_>(
                    std::vector<point3>{p, {p.x + size(random), p.y, 0}, {p.x, p.y + size(random), 0}}, colour(random),
                    i % 2 == 0));
        }
    }
}

// A layer of random_entities (colour 7) with the block its inserts show,
// numbers and pen widths as the preview draws them.
struct random_drawing {
    Entity_List blocks{"Block_"};
    DXF_Layer layer{"L"};
    random_drawing(int count, unsigned seed) {
        decimal_separator = '.';
        drawing_pen_width_mode = 0;
        add_symbol_block(blocks);
        layer.colour_index = 7;
        random_entities(layer, blocks, count, seed);
    }
};

TEST(DrawingCanvas, AVisibleRectanglePaintsWhatTheWholeDrawingPaintsInIt) {
    random_drawing drawing(400, 23);
    DXF_Layer& layer = drawing.layer;

    // Pixels 150..250 x 90..190: the world from (130 / 3, 90 / 3) to
    // (230 / 3, 190 / 3), grown by the 4 pixels a marker or a pen reaches.
    const TRect clip{150, 90, 250, 190};
    const world_box visible{(150 - 20 - 4) / 3.0, (280 - 190 - 4) / 3.0, (250 - 20 + 4) / 3.0, (280 - 90 + 4) / 3.0};
    auto paint = [&](const world_box* v, int* drawn) {
        const QImage image = painted_drawing([&](gui::QtCanvas& canvas) {
            canvas.SetClipRect(clip);
            for (const auto& list : layer.entity_lists()) list->draw(canvas, nullptr, project, nullptr, v);
        });
        if (drawn) {
            *drawn = 0;
            for (const auto& list : layer.entity_lists())
                for (int i = 0; i < list->count(); ++i) *drawn += !world_box_outside(list->box(i), visible);
        }
        return image;
    };
    int reaching = 0;
    const QImage whole = paint(nullptr, nullptr);
    const QImage part = paint(&visible, &reaching);
    int ink = 0;
    for (int y = clip.Top; y < clip.Bottom; ++y)
        for (int x = clip.Left; x < clip.Right; ++x) ink += whole.pixelColor(x, y) != QColor(Qt::black);
    EXPECT_GT(ink, 1000);
    EXPECT_LT(reaching, 200) << "most entities lie outside";
    EXPECT_TRUE(whole == part);
    if (whole != part) {
        int differ = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) differ += whole.pixel(x, y) != part.pixel(x, y);
        ADD_FAILURE() << differ << " pixels differ";
    }
}

// Lists long enough for their spatial index: painted through it, any part
// of the drawing is what walking every entity paints there.
TEST(DrawingCanvas, TheIndexPaintsWhatWalkingEveryEntityPaints) {
    random_drawing drawing(1400, 57);
    DXF_Layer& layer = drawing.layer;
    for (const auto& list : layer.entity_lists()) ASSERT_GE(list->count(), 100) << list->name;

    auto paint = [&](const TRect& clip, bool indexed) {
        Entity_List::use_index(indexed);
        const world_box visible{(clip.Left - 20 - 4) / 3.0, (280 - clip.Bottom - 4) / 3.0, (clip.Right - 20 + 4) / 3.0,
                                (280 - clip.Top + 4) / 3.0};
        const QImage image = painted_drawing([&](gui::QtCanvas& canvas) {
            canvas.SetClipRect(clip);
            for (const auto& list : layer.entity_lists()) list->draw(canvas, nullptr, project, nullptr, &visible);
        });
        Entity_List::use_index(true);
        return image;
    };
    const TRect clips[] = {
        {150, 90, 250, 190}, {0, 0, 400, 300}, {300, 10, 400, 300}, {30, 200, 90, 230}, {200, 0, 201, 300}};
    for (const TRect& clip : clips) {
        const QImage walked = paint(clip, false);
        const QImage indexed = paint(clip, true);
        int differ = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) differ += walked.pixel(x, y) != indexed.pixel(x, y);
        EXPECT_EQ(differ, 0) << clip.Left << "," << clip.Top << " - " << clip.Right << "," << clip.Bottom;
    }
}

}  // namespace

// Texts turned every way about the edges of a clip, of every alignment and
// of heights from a pixel up: the canvas leaves out a text it finds wholly
// off the pixels it may change, and keeps the advances it measured for the
// next painting. Inside the clip it paints what the whole picture has
// there, the second painting (advances known) paints the first's picture,
// and each text moves the pen as far as it does without a clip.
TEST(DrawingCanvas, TextsOffTheClipAreLeftOutAndTheRestPaintAsBefore) {
    struct placed_text {
        TPoint at;
        double cap_height;
        double width_factor;
        int turn;
        unsigned align;
        std::string text;
    };
    std::mt19937 random(41);
    std::uniform_int_distribution<int> x(-60, 460), y(-60, 360), turn(0, 359), kind(0, 5);
    std::uniform_real_distribution<double> cap(0.5, 24), width(0.4, 2);
    const unsigned aligns[] = {TA_BASELINE | TA_LEFT, TA_BASELINE | TA_CENTER, TA_BASELINE | TA_RIGHT,
                               TA_TOP | TA_LEFT,      TA_BOTTOM | TA_RIGHT,    TA_TOP | TA_CENTER};
    std::vector<placed_text> texts;
    for (int i = 0; i < 300; ++i)
        texts.push_back({{x(random), y(random)},
                         cap(random),
                         width(random),
                         turn(random),
                         aligns[kind(random)],
                         "S" + std::to_string(i) + " rz.t. " + std::to_string(100 + i % 37) + ",5 ó"_cp});
    const TRect clip{120, 80, 280, 220};
    auto paint = [&](bool clipped, std::vector<TPoint>& pens) {
        return painted_drawing([&](gui::QtCanvas& canvas) {
            if (clipped) canvas.SetClipRect(clip);
            for (const placed_text& t : texts) {
                canvas.Font.SetCapHeight(t.cap_height);
                canvas.Font.SetWidthFactor(t.width_factor);
                canvas.Font.Orientation = t.turn * 10;
                canvas.Font.Color = t.turn % 2 ? clYellow : clAqua;
                canvas.SetTextAlign(t.align);
                canvas.TextOut(t.at.x, t.at.y, t.text);
                pens.push_back(canvas.PenPos());
            }
        });
    };
    std::vector<TPoint> whole_pens, first_pens, second_pens;
    const QImage whole = paint(false, whole_pens);
    const QImage first = paint(true, first_pens);
    const QImage second = paint(true, second_pens);
    int ink = 0, differ = 0;
    for (int py = clip.Top; py < clip.Bottom; ++py)
        for (int px = clip.Left; px < clip.Right; ++px) {
            ink += first.pixel(px, py) != QColor(Qt::black).rgb();
            differ += first.pixel(px, py) != whole.pixel(px, py);
        }
    EXPECT_GT(ink, 500);
    EXPECT_EQ(differ, 0) << "pixels inside the clip differ from the whole picture";
    EXPECT_TRUE(first == second);
    ASSERT_EQ(first_pens.size(), whole_pens.size());
    for (std::size_t i = 0; i < whole_pens.size(); ++i) {
        EXPECT_EQ(first_pens[i].x, whole_pens[i].x) << i;
        EXPECT_EQ(first_pens[i].y, whole_pens[i].y) << i;
        EXPECT_EQ(second_pens[i].x, whole_pens[i].x) << i;
    }
}

// Turned and scaled texts go through the pictures the canvas keeps of them:
// over black and over lines of other colours they paint what rendering
// each afresh paints, but for the last bit of a channel where the glyphs of
// one text overlap, and a second painting (every picture kept) paints the
// first's picture exactly.
TEST(DrawingCanvas, KeptTextPicturesPaintWhatTheTextsPaint) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(-40, 440), y(-40, 340), turn(0, 359), colour(0, 3);
    std::uniform_real_distribution<double> cap(0.6, 30), width(0.5, 1.8);
    const TColor colours[] = {clYellow, clAqua, clRed, clWhite};
    struct placed_text {
        TPoint at;
        double cap_height;
        double width_factor;
        int turn;
        TColor colour;
    };
    std::vector<placed_text> texts;
    for (int i = 0; i < 400; ++i)
        texts.push_back({{x(random), y(random)},
                         cap(random),
                         width(random),
                         i % 5 == 0 ? 0 : turn(random),
                         colours[colour(random)]});
    auto paint = [&](bool kept) {
        gui::QtCanvas::keep_text_pictures(kept);
        const QImage image = painted_drawing([&](gui::QtCanvas& canvas) {
            for (int i = 0; i < 60; ++i) {
                canvas.Pen = TPen{i % 2 ? clGreen : clBlue, TPenStyle::psSolid, 1 + i % 3};
                canvas.MoveTo(0, 5 * i);
                canvas.LineTo(400, 300 - 5 * i);
            }
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const placed_text& t = texts[i];
                canvas.Font.SetCapHeight(t.cap_height);
                canvas.Font.SetWidthFactor(t.width_factor);
                canvas.Font.Orientation = t.turn * 10;
                canvas.Font.Color = t.colour;
                canvas.SetTextAlign(i % 3 ? TA_BASELINE | TA_LEFT : TA_BASELINE | TA_CENTER);
                canvas.TextOut(t.at.x, t.at.y, "S" + std::to_string(i) + " rz.t. 101,5 ó"_cp);
            }
        });
        gui::QtCanvas::keep_text_pictures(true);
        return image;
    };
    const QImage afresh = paint(false);
    const QImage first = paint(true);
    const QImage second = paint(true);
    EXPECT_TRUE(first == second);
    int ink = 0, differ = 0, most = 0;
    for (int py = 0; py < afresh.height(); ++py)
        for (int px = 0; px < afresh.width(); ++px) {
            const QRgb a = afresh.pixel(px, py), b = first.pixel(px, py);
            ink += a != QColor(Qt::black).rgb();
            if (a == b) continue;
            ++differ;
            most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                             std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_GT(ink, 20000);
    EXPECT_LE(most, 1) << differ << " pixels differ";
    EXPECT_LT(differ, ink / 1000);
}

// The viewport's picture painted in horizontal bands at once, each band on
// its own painter and canvas over the one picture and walking only what
// the index gives for it, is the one painter's picture: lines, polylines
// and arcs crossing the bands' edges down and up, turned texts across them,
// inserts and polylines that are one pixel, on both sides of every edge.
// Without kept text pictures the pixels are the same; with them a band's
// thread may render a text afresh where another kept its picture, which
// differs at most in the last bit of a channel where glyphs overlap.
TEST(DrawingCanvas, ThePictureInBandsIsWhatOnePainterPaints) {
    random_drawing drawing(1400, 91);
    DXF_Layer& layer = drawing.layer;
    for (int k = 0; k < 40; ++k) {
        const double x = -10 + 3.5 * k;
        // Down and up across every band, and a turned text over the edges.
        layer.add_entity(std::make_unique<Line_>(point3{x, -7, 0}, point3{x + 9, 91, 0}, 1 + k % 9));
        layer.add_entity(std::make_unique<Line_>(point3{x + 2, 91, 0}, point3{x - 6, -7, 0}, 1 + k % 7));
        layer.add_entity(std::make_unique<Polyline_>(
            std::vector<point3>{{x, 0, 0}, {x + 3, 40, 0}, {x + 1, 20, 0}, {x + 2, 85, 0}}, 2 + k % 5, k % 2 == 0));
        layer.add_entity(std::make_unique<Arc_>(point3_unit_z, point3{x, 42, 0}, 30 + k % 11, 10 * k, 250, 3));
        layer.add_entity(std::make_unique<Text_>(point3_unit_z, point3{x, 10.0 + 2 * k, 0}, point3_origin,
                                                 "Rz. 102.50 przekrój"_cp, 2 + k % 4, 1, 4, k % 3, 70 + 20 * k));
        // One pixel each at the fitted view, a row of them every few
        // drawing units up.
        layer.add_entity(std::make_unique<Polyline_>(
            std::vector<point3>{{x, 1.5 * k, 0}, {x + 0.05, 1.5 * k, 0}, {x, 1.5 * k + 0.05, 0}}, 6, false));
        auto ins = std::make_unique<Insert_>(point3_unit_z, point3{x + 1, 84 - 2.2 * k, 0}, point3{0.02, 0.02, 1}, 0, 5,
                                             std::vector<std::unique_ptr<Attrib_>>{}, "S");
        ins->bind_block_list(&drawing.blocks);
        layer.add_entity(std::move(ins));
    }

    Zoom_panel panel(nullptr);
    panel.SetColor(clBlack);
    panel.SetBounds(0, 0, 400, 300);
    std::atomic<int> paints{0};
    panel.OnPaint = [&](TObject*) {
        ++paints;
        TCanvas& canvas = *panel.Canvas();
        canvas.Font.Name = "DejaVu Sans";
        canvas.Pen.Width = 1;
        canvas.Brush.Style = TBrushStyle::bsClear;
        const world_box visible = view_world_rectangle(panel.paint_view(), panel.paint_rect(), view_pen_margin);
        for (const auto& list : layer.entity_lists())
            list->draw(canvas, nullptr, view_projection, panel.view(), &visible);
    };
    panel.fit_view(10, 10, {-10, 130, -7, 91});
    auto paint = [&](int bands) {
        gui::ZoomPicture::set_bands(bands);
        paints = 0;
        gui::ZoomPicture picture;
        const QImage image = picture.update(panel, QSize(400, 300));
        gui::ZoomPicture::set_bands(0);
        EXPECT_EQ(paints, bands);
        return image;
    };
    for (const bool kept : {false, true}) {
        gui::QtCanvas::keep_text_pictures(kept);
        const QImage one = paint(1);
        int ink = 0;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x) ink += one.pixel(x, y) != QColor(Qt::black).rgb();
        EXPECT_GT(ink, 20000);
        for (const int bands : {2, 5}) {
            const QImage banded = paint(bands);
            ASSERT_EQ(banded.size(), one.size());
            int differ = 0, most = 0;
            for (int y = 0; y < one.height(); ++y)
                for (int x = 0; x < one.width(); ++x) {
                    const QRgb a = one.pixel(x, y), b = banded.pixel(x, y);
                    if (a == b) continue;
                    ++differ;
                    most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                     std::abs(qBlue(a) - qBlue(b))});
                }
            if (kept) {
                EXPECT_LE(most, 1) << bands << " bands: " << differ << " pixels differ";
                EXPECT_LT(differ, ink / 1000) << bands << " bands";
            } else {
                EXPECT_EQ(differ, 0) << bands << " bands";
            }
        }
    }
    gui::QtCanvas::keep_text_pictures(true);
}

namespace {

enum class walked { lines, polylines, outlines };

// What the painter itself paints for a solid one-pixel pen without
// antialiasing (flat ends, as the canvas gives such a pen), within `clip`:
// lines (each shape's first two points), polylines or polygons' outlines.
QImage painter_lines(const std::vector<std::vector<QPoint>>& shapes, walked kind, const QRect& clip, QColor colour) {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(colour);
    pen.setWidth(1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setClipRect(clip);
    for (const std::vector<QPoint>& s : shapes) {
        if (kind == walked::polylines) p.drawPolyline(s.data(), static_cast<int>(s.size()));
        else if (kind == walked::outlines) p.drawPolygon(s.data(), static_cast<int>(s.size()), Qt::OddEvenFill);
        else p.drawLine(s[0], s[1]);
    }
    return image;
}

// The same through the canvas (its brush clear), which sets such lines
// into the picture's pixels itself.
QImage canvas_lines(const std::vector<std::vector<QPoint>>& shapes, walked kind, const QRect& clip, TColor colour) {
    return painted_drawing([&](gui::QtCanvas& c) {
        c.SetClipRect({clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1});
        c.Pen = TPen{colour, TPenStyle::psSolid, 1};
        for (const std::vector<QPoint>& s : shapes) {
            std::vector<TPoint> points;
            for (const QPoint& q : s) points.push_back({q.x(), q.y()});
            if (kind == walked::polylines) {
                c.Polyline(points);
            } else if (kind == walked::outlines) {
                c.Polygon(points);
            } else {
                c.MoveTo(s[0].x(), s[0].y());
                c.LineTo(s[1].x(), s[1].y());
            }
        }
    });
}

// The pixels where two pictures differ, the first few named.
std::string differences(const QImage& a, const QImage& b) {
    std::string named;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && ++count <= 4)
                named += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ:" + named;
}

int ink_on_black(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += image.pixel(x, y) != QColor(Qt::black).rgb();
    return ink;
}

}  // namespace

// A line of one pixel from (1, 1) to (7, 3), worked out by hand: it runs
// along x, so each column from the start's up to (not with) the end's gets
// the row the line crosses at the column's middle, rounded down. At
// x = 1.5, 2.5 .. 6.5 the line is at y = 1 + (x - 1) / 3 = 1.17, 1.5, 1.83,
// 2.17, 2.5, 2.83: rows 1, 1, 1, 2, 2, 2. Backwards, from (7, 3) to (1, 1),
// it is the same six pixels. A band of rows 2 and below keeps the last
// three of them.
TEST(DrawingCanvas, AOnePixelLineSetsThePixelsWorkedOutByHand) {
    const std::vector<QPoint> expected{{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 2}};
    struct hand_case {
        const char* what;
        QPoint from, to;
        QRect clip;
        std::vector<QPoint> pixels;
    };
    const hand_case cases[] = {
        {"forwards", {1, 1}, {7, 3}, QRect(0, 0, 400, 300), expected},
        {"backwards", {7, 3}, {1, 1}, QRect(0, 0, 400, 300), expected},
        {"in a band from row 2", {1, 1}, {7, 3}, QRect(0, 2, 400, 100), {{4, 2}, {5, 2}, {6, 2}}},
    };
    for (const hand_case& k : cases) {
        const QImage image = canvas_lines({{k.from, k.to}}, walked::lines, k.clip, clRed);
        QImage want(400, 300, QImage::Format_RGB32);
        want.fill(Qt::black);
        for (const QPoint& p : k.pixels) want.setPixel(p, gui::qcolor(clRed).rgb());
        EXPECT_EQ(differences(image, want), "") << k.what;
    }
}

// The canvas sets solid one-pixel lines, polylines and the outlines of
// polygons with a clear brush into the picture itself; the painter's own
// drawing of each (its expected pixels) is the measure, pixel for pixel:
// awkward slopes, ends on the picture's edges and outside it, points, lines
// cut by a band's clip at its first and last rows, polylines and outlines
// that close, turn back, repeat points, move less than a pixel, and leave
// and enter the picture through each side.
TEST(DrawingCanvas, OnePixelLinesSetInThePicturePaintWhatThePainterPaints) {
    using shapes = std::vector<std::vector<QPoint>>;
    const QRect whole(0, 0, 400, 300), band(0, 100, 400, 50), narrow(150, 37, 3, 200);
    struct line_case {
        const char* what;
        shapes lines;
        walked kind;
        QRect clip;
    };
    const line_case cases[] = {
        {"slopes",
         {{{10, 10}, {60, 60}},
          {{10, 70}, {60, 95}},
          {{10, 100}, {35, 150}},
          {{60, 160}, {10, 177}},
          {{5, 200}, {395, 201}},
          {{200, 5}, {201, 295}},
          {{300, 10}, {199, 11}},
          {{390, 20}, {389, 290}},
          {{100, 100}, {103, 101}},
          {{120, 130}, {119, 133}}},
         walked::lines,
         whole},
        {"points",
         {{{5, 5}, {5, 5}}, {{0, 0}, {0, 0}}, {{399, 299}, {399, 299}}, {{-1, 4}, {-1, 4}}},
         walked::lines,
         whole},
        {"picture edges",
         {{{0, 0}, {399, 0}},
          {{399, 0}, {399, 299}},
          {{399, 299}, {0, 299}},
          {{0, 299}, {0, 0}},
          {{0, 0}, {399, 299}},
          {{399, 0}, {0, 299}}},
         walked::lines,
         whole},
        {"outside",
         {{{-50, 10}, {100, 60}},
          {{-300, -200}, {700, 500}},
          {{450, 10}, {-20, 310}},
          {{10, -5}, {30, -90}},
          {{-10, 320}, {420, 305}},
          {{200, -1000}, {201, 1300}},
          {{-2, 50}, {-2, 250}},
          {{401, 50}, {400, 250}}},
         walked::lines,
         whole},
        {"band",
         {{{20, 0}, {40, 299}},
          {{60, 299}, {55, 0}},
          {{80, 99}, {81, 100}},
          {{90, 149}, {91, 150}},
          {{100, 150}, {140, 149}},
          {{150, 99}, {190, 100}},
          {{200, 50}, {300, 200}},
          {{310, 200}, {390, 60}},
          {{0, 125}, {399, 125}},
          {{10, 99}, {10, 99}},
          {{12, 100}, {12, 100}}},
         walked::lines,
         band},
        {"narrow clip", {{{0, 0}, {399, 299}}, {{151, 0}, {151, 299}}, {{100, 40}, {200, 236}}}, walked::lines, narrow},
        {"polylines",
         {{{10, 10}, {60, 10}, {60, 60}, {10, 10}},                            // closed
          {{100, 20}, {150, 25}, {100, 30}, {150, 35}, {100, 40}},             // turning back
          {{200, 20}, {200, 20}, {201, 21}, {201, 21}, {260, 80}},             // repeated points
          {{20, 100}, {21, 100}, {21, 101}, {22, 101}, {22, 102}, {80, 120}},  // short steps
          {{300, 100}, {300, 150}, {300, 100}, {350, 100}, {300, 100}},        // back over itself
          {{50, 200}, {50, 200}},                                              // a point that closes
          {{70, 200}, {90, 210}, {70, 200}},                                   // there and back
          {{120, 200}}},
         walked::polylines,
         whole},
        {"polylines leaving",
         {{{285, 64}, {99, -6}, {28, 49}},                               // out of the top and back
          {{-60, 40}, {30, 45}, {-40, 70}, {20, 120}},                   // out of the left
          {{350, 200}, {450, 210}, {380, 250}, {420, 280}},              // out of the right
          {{100, 280}, {130, 330}, {150, 270}, {180, 320}, {190, 250}},  // out of the bottom
          {{-20, -20}, {420, 320}, {-30, 310}, {-20, -20}}},
         walked::polylines,
         whole},
        {"polylines in a band",
         {{{20, 50}, {30, 120}, {40, 99}, {50, 100}, {60, 149}, {70, 150}, {80, 200}},
          {{100, 180}, {130, 100}, {160, 149}, {190, 80}, {100, 180}}},
         walked::polylines,
         band},
        {"outlines",
         {{{10, 10}, {60, 10}, {60, 60}},                // closed back to the first point
          {{100, 20}, {150, 25}, {100, 30}, {100, 20}},  // the first point repeated at the end
          {{200, 20}, {200, 20}, {201, 21}, {260, 80}},  // a repeated point
          {{20, 100}, {21, 100}, {21, 101}},             // steps of a pixel
          {{70, 200}, {90, 210}},                        // two points: there and back
          {{120, 200}},                                  // one point
          {{285, 64}, {99, -6}, {28, 49}},               // out of the top and back
          {{350, 200}, {450, 210}, {380, 250}, {420, 320}, {300, 310}}},
         walked::outlines,
         whole},
        {"outlines in a band",
         {{{20, 50}, {30, 120}, {40, 99}, {50, 100}, {60, 149}, {70, 150}, {80, 200}},
          {{100, 180}, {130, 100}, {160, 149}, {190, 80}}},
         walked::outlines,
         band},
    };
    for (const line_case& k : cases) {
        for (const TColor colour : {clRed, clWhite}) {
            const QImage want = painter_lines(k.lines, k.kind, k.clip, gui::qcolor(colour));
            const QImage got = canvas_lines(k.lines, k.kind, k.clip, colour);
            EXPECT_GT(ink_on_black(want), 2) << k.what;
            EXPECT_EQ(differences(got, want), "") << k.what;
        }
    }

    // Many more at random: lines and polylines of every slope about and
    // across the picture's edges, some in a band.
    std::mt19937 random(31);
    auto any = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int clipped_ink = 0;  // in the rounds clipped to a small rectangle
    for (int round = 0; round < 60; ++round) {
        const walked kind = round % 3 == 0 ? walked::lines : round % 3 == 1 ? walked::polylines : walked::outlines;
        const bool clipped = round % 4 >= 2;
        const QRect clip = clipped ? QRect(any(0, 300), any(0, 200), any(1, 150), any(1, 120)) : whole;
        shapes lines;
        for (int i = 0; i < 60; ++i) {
            std::vector<QPoint> s;
            const int count = kind == walked::lines ? 2 : any(1, 8);
            for (int k = 0; k < count; ++k) {
                if (k > 0 && any(0, 3) == 0) s.push_back(s.back() + QPoint(any(-2, 2), any(-2, 2)));
                else s.push_back(QPoint(any(-150, 550), any(-120, 420)));
            }
            if (kind != walked::lines && count > 2 && any(0, 3) == 0) s.back() = s.front();
            lines.push_back(std::move(s));
        }
        const QImage want = painter_lines(lines, kind, clip, gui::qcolor(clYellow));
        const QImage got = canvas_lines(lines, kind, clip, clYellow);
        if (clipped) clipped_ink += ink_on_black(want);
        else EXPECT_GT(ink_on_black(want), 1000) << "round " << round;
        EXPECT_EQ(differences(got, want), "") << "round " << round;
    }
    EXPECT_GT(clipped_ink, 500);
}
