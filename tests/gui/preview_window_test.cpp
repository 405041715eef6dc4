// The drawing preview as a real window: the fixture's line on its ground,
// the title block as the drawing command writes it, the kept picture of the
// viewport (a pan paints only the strips it uncovers, and they join the
// moved picture exactly), the rubber band, the drag, the keys and the wheel,
// the first showing's fit at the size a new user's window has, and the
// separate window that takes the viewport and gives it back.
#include <QApplication>
#include <QImage>
#include <QRubberBand>
#include <QWheelEvent>
#include <QtTest/QtTest>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "drawing/containers.h"
#include "drawing/drawing_state.h"
#include "drawing/entities.h"
#include "forms/preview.h"
#include "forms/rys1.h"
#include "gui/form_window.h"
#include "gui/gui_fixture.h"
#include "gui/zoom_picture.h"
#include "halvoren_build_paths.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/job_feedback.h"
#include "platform/let_go.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "model/sumps.h"
#include "support/model_builders.h"
#include "support/sample_project.h"
#include "support/sump_edits.h"
#include "widgets/zoom_panel.h"

namespace {

class PreviewWindow : public GuiTest {
protected:
    void SetUp() override {
        decimal_separator = '.';
        euro_rounding = false;
        prog->show_main_window();
        settle();
        QApplication::setActiveWindow(window(*Form1));
        settle();
    }
    static Zoom_panel& panel() { return *Form1->Zoombox; }
    QWidget* box_widget() { return widget(panel().box()); }
    void show_preview() {
        user::choose_page(Form1->PageControl1, Form1->ts_DrawingPreview->PageIndex());
        settle();
    }
    // The fixture copied over the drawing file, read and fitted, on the
    // black ground the settings may choose.
    void load_fixture() {
        panel().SetColor(clBlack);
        write_file(folders().config_folder + "rysunek.dxf",
                   read_file(std::string(HALVOREN_TEST_DATA) + "/dxf/preview_line.dxf"));
        ASSERT_TRUE(Form1->wgraj_rysunek());
        Form1->a_Zreset->Execute();
        panel().redraw();
        settle();
    }
    QImage picture() { return box_widget()->grab().toImage(); }
    static bool red(QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
    // Red at the pixel or beside it: a picture moved by whole pixels may
    // stand half a pixel from the exact projection.
    static bool red_near(const QImage& image, TPoint p) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.valid(p.x + dx, p.y + dy) && red(image.pixelColor(p.x + dx, p.y + dy))) return true;
        return false;
    }
    static bool black(QColor c) { return c.red() < 20 && c.green() < 20 && c.blue() < 20; }
    // The line's middle in the current view.
    static TPoint line_middle() {
        return panel().world_to_screen(60, 45);
    }  // The drawing's extents as pixels of the current view: left, top,
    // right and bottom.
    static QRect drawing_pixels() {
        const TPoint a = panel().world_to_screen(Form1->preview_min_extents[0], Form1->preview_max_extents[1]);
        const TPoint b = panel().world_to_screen(Form1->preview_max_extents[0], Form1->preview_min_extents[1]);
        return QRect(QPoint(a.x, a.y), QPoint(b.x, b.y));
    }
    // The drawing stands inside the box with 20 pixels around it, and on
    // one side of the tighter axis it reaches that margin (a pixel of
    // rounding either way).
    void expect_fitted() {
        const QRect d = drawing_pixels();
        const int w = box_widget()->width(), h = box_widget()->height();
        SCOPED_TRACE(QString("drawing %1,%2 %3x%4 in %5x%6")
                         .arg(d.left())
                         .arg(d.top())
                         .arg(d.width())
                         .arg(d.height())
                         .arg(w)
                         .arg(h)
                         .toStdString());
        EXPECT_GE(d.left(), 19);
        EXPECT_GE(d.top(), 19);
        EXPECT_LE(d.right(), w - 19);
        EXPECT_LE(d.bottom(), h - 19);
        const int spare_x = std::min(d.left(), w - 1 - d.right());
        const int spare_y = std::min(d.top(), h - 1 - d.bottom());
        EXPECT_LE(std::min(spare_x, spare_y), 21);
    }
    // The file list's texts and objects.
    static std::vector<std::string> list_names() {
        std::vector<std::string> names;
        const TStringList& items = Form1->Files_listbox->Items();
        for (int i = 0; i < items.Count(); ++i) names.push_back(items[i]);
        return names;
    }
    static std::vector<intptr_t> list_objects() {
        std::vector<intptr_t> objects;
        const TStringList& items = Form1->Files_listbox->Items();
        for (int i = 0; i < items.Count(); ++i) objects.push_back(items.Objects(i));
        return objects;
    }
    // Each entity list the file list names (after four blanks) is one of the
    // shown drawing's, and the selection holds each of them but the blocks.
    static void expect_lists_of_the_drawing() {
        ASSERT_TRUE(Form1->preview_drawing);
        std::set<intptr_t> lists;
        int drawn = 0;
        for (const auto& layer : Form1->preview_drawing->layers())
            for (const auto& list : layer->entity_lists()) {
                lists.insert(reinterpret_cast<intptr_t>(list.get()));
                if (list->name != "Block_") ++drawn;
            }
        const TStringList& items = Form1->Files_listbox->Items();
        int named = 0;
        for (int i = 0; i < items.Count(); ++i) {
            if (items[i].rfind("    ", 0) != 0) continue;
            ++named;
            EXPECT_EQ(lists.count(items.Objects(i)), 1u) << items[i];
        }
        EXPECT_EQ(named, static_cast<int>(lists.size()));
        ASSERT_TRUE(Form1->selection);
        EXPECT_EQ(Form1->selection->count(), drawn);
        for (const Entity_List* list : Form1->selection->lists())
            EXPECT_EQ(lists.count(reinterpret_cast<intptr_t>(list)), 1u);
    }
    void wheel_up() {
        QWheelEvent up(QPointF(200, 200), box_widget()->mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box_widget(), &up);
        settle();
    }
};

TEST_F(PreviewWindow, TheFixturesLineStandsWhereTheProjectionPutsItOnTheBlackGround) {
    show_preview();
    EXPECT_TRUE(widget(Form1->tb_podglad1)->isVisible());
    EXPECT_FALSE(widget(Form1->tb_podglad1)->isHidden());
    load_fixture();
    const QImage image = picture();
    ASSERT_EQ(image.width(), panel().box()->Width());
    // Points along the line (its first pixel lies on the page outline along
    // the drawing's bottom edge, its last is not drawn).
    for (const TPoint p : {panel().world_to_screen(20, 25), line_middle(), panel().world_to_screen(100, 65)})
        EXPECT_TRUE(red_near(image, p)) << p.x << "," << p.y;
    EXPECT_TRUE(black(image.pixelColor(5, 5)));
    EXPECT_TRUE(black(image.pixelColor(line_middle().x, line_middle().y - 8)));
    // The printer's page outline runs grey along the drawing's bottom edge.
    const TPoint edge = panel().world_to_screen(60, 20);
    const QColor outline = image.pixelColor(edge.x, edge.y);
    EXPECT_TRUE(outline.red() == outline.green() && outline.green() == outline.blue() && outline.red() > 100 &&
                outline.red() < 255)
        << outline.name().toStdString();
    EXPECT_EQ(box_widget()->cursor().shape(), Qt::CrossCursor);
    screenshot(window(*Form1), QStringLiteral("TForm1_podglad"));
}

TEST_F(PreviewWindow, TheTitleBlockAsTheDrawingCommandWritesIt) {
    panel().SetColor(clBlack);
    Form1->make_text_box(1, 10, 10, 300, 60)->SetText("Projekt kanalizacji");
    Form1->make_text_box(2, 10, 70, 300, 30)->SetText("Skala 1:100");
    show_preview();
    ASSERT_TRUE(panel().view_set());
    const QImage image = picture();
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) drawn += !black(image.pixelColor(x, y));
    EXPECT_GT(drawn, 100);
    screenshot(window(*Form1), QStringLiteral("TForm1_podglad_metryka"));
}

// A drop manhole's sheet in the preview: the drop pipe outside the wall
// comes down from its inlet and turns through its elbow into the chamber
// at the floor, on the screen as in the file. The storm drain SD7 101.09,
// SD8 (in 100.89, out 100.00), SD9 99.80, 40 m apart, DN 300, the ground
// at 103.00; SD8's manhole DN 1200 with walls of 150 mm takes the inlet
// 100.89 - 100.00 = 0.89 m over its floor, past the drop threshold of 0.50.
TEST_F(PreviewWindow, ADropManholesElbowShowsDownToTheFloorOfItsSheet) {
    model().profiles.clear();
    const uint16_t p = add_profile("SD", 1, {0, 40, 80});
    odcinek& sd = model().profiles[p];
    sd.stala = 3;
    sd.rysuj = true;
    sd.networktype = 'd';
    sd.pl2r_wart = true;
    const char* const names[] = {"SD7", "SD8", "SD9"};
    const value_pair inverts[] = {value_pair(101.09), value_pair(100.89, 100.00), value_pair(99.80)};
    for (std::size_t i = 0; i < 3; ++i) {
        wezel& w = sd.nodes[i];
        w.wez = names[i];
        w.ter = w.ter_used = w.terp = w.terp_used = value_pair(103.0);
        w.dno = inverts[i];
        w.fi = value_pair(300);
        w.mat = "PVC-U";
        w.szer = value_pair(1.0);
        w.dlug = i < 2 ? 40 : 0;
    }
    sd.nodes[0].spad = (101.09 - 100.89) / 40 * 100;
    sd.nodes[1].spad = (100.00 - 99.80) / 40 * 100;
    sd.nodes[1].obiekt = "sump";
    mat_studzienka manhole = concrete_sump("SD8", 0, 1, 1200, "SD8");
    manhole.kind = 's';
    manhole.thickness = 1500;
    set_sumps({manhole});
    Form1->tabs_odswiez(0);
    panel().SetColor(clBlack);
    Form1->tb_PreviewSump->Tag = 100;
    Form1->tb_PreviewSump->SetEnabled(true);
    Form1->tb_PreviewSump->SetDown(true);
    show_preview();
    ASSERT_TRUE(panel().view_set());
    ASSERT_TRUE(Form1->preview_drawing);

    // The elbow's two arcs and the drop's two vertical lines, as the file has them.
    std::vector<const Arc_*> arcs;
    std::vector<const Line_*> lines;
    for (const auto& layer : Form1->preview_drawing->layers())
        for (const auto& list : layer->entity_lists())
            for (const auto& e : list->entities()) {
                if (const auto* a = dynamic_cast<const Arc_*>(e.get())) arcs.push_back(a);
                else if (const auto* l = dynamic_cast<const Line_*>(e.get())) lines.push_back(l);
            }
    ASSERT_EQ(arcs.size(), 2u);
    const Arc_* outer = arcs[0]->radius > arcs[1]->radius ? arcs[0] : arcs[1];
    const point3 c = outer->position();
    // The outer line comes down from the inlet at the outer arc's left end;
    // the arc ends 0.89 m under the inlet, on the floor.
    double inlet = -1e300;
    for (const Line_* l : lines) {
        const point3 a = l->position(), b = l->end_point();
        if (std::fabs(a.x - (c.x - outer->radius)) < 1e-6 && std::fabs(b.x - a.x) < 1e-6)
            inlet = std::max({inlet, a.y, b.y});
    }
    EXPECT_NEAR(inlet - (c.y - outer->radius), 0.89 * drawing().y_factor, 1e-6);

    // On the screen both arcs show along their whole quarter: at a quarter,
    // the middle and three quarters of the way round, where nothing else of
    // the sheet stands, the pipe's colour shows on the black ground.
    const QImage image = picture();
    const auto inked = [&image](TPoint q) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.valid(q.x + dx, q.y + dy) && !black(image.pixelColor(q.x + dx, q.y + dy))) return true;
        return false;
    };
    for (const Arc_* a : arcs)
        for (const double degrees : {202.5, 225.0, 247.5}) {
            const double t = degrees * M_PI / 180;
            const point3 centre = a->position();
            const TPoint q =
                panel().world_to_screen(centre.x + a->radius * std::cos(t), centre.y + a->radius * std::sin(t));
            EXPECT_TRUE(inked(q)) << "radius " << a->radius << " at " << degrees << " degrees: " << q.x << "," << q.y;
        }
    screenshot(window(*Form1), QStringLiteral("TForm1_podglad_przepad"));
}

// The kept picture itself, on a viewport of its own.
TEST_F(PreviewWindow, APanPaintsOnlyTheUncoveredStripsAndTheyJoinTheMovedPicture) {
    TForm* form = new TForm(&app());
    form->DoCreate();
    auto* p = new Zoom_panel(form);
    p->SetColor(clBlack);
    p->SetBounds(0, 0, 400, 300);
    p->SetParent(form);
    // Counted from the threads that paint the picture's bands.
    std::atomic<int> paints{0};
    // A grid of lines every 7 drawing units and a diagonal: any seam shows.
    p->OnPaint = [&](TObject*) {
        ++paints;
        TCanvas& c = *p->Canvas();
        c.Pen.Color = clYellow;
        auto line = [&](double x1, double y1, double x2, double y2) {
            const TPoint a = view_pixel(*p->view(), x1, y1), b = view_pixel(*p->view(), x2, y2);
            c.MoveTo(a.x, a.y);
            c.LineTo(b.x, b.y);
        };
        for (int k = -70; k <= 210; k += 7) {
            line(k, -70, k, 210);
            line(-70, k, 210, k);
        }
        line(-70, -70, 210, 210);
    };
    p->fit_view(20, 20, {0, 140, 0, 100});
    gui::ZoomPicture kept;
    const QSize size(400, 300);
    kept.update(*p, size);
    EXPECT_EQ(kept.painted(), (std::vector<QRect>{QRect(0, 0, 400, 300)}));

    // An expose: nothing painted.
    kept.update(*p, size);
    EXPECT_TRUE(kept.painted().empty());

    // Panned 100 pixels right and 37 up, by a drag and by a key's step.
    p->centre_on(200, 150, false);
    p->pan_by(300, 113, 1);
    const QImage& moved = kept.update(*p, size);
    EXPECT_EQ(kept.painted(), (std::vector<QRect>{QRect(0, 0, 100, 300), QRect(100, 263, 300, 37)}));
    gui::ZoomPicture whole;
    const QImage& fresh = whole.update(*p, size);
    EXPECT_EQ(moved, fresh);

    // A pan by a fraction of a pixel keeps the picture until whole pixels add up.
    p->pan_by(300, 113, 1);
    kept.update(*p, size);
    EXPECT_TRUE(kept.painted().empty());

    // A zoom and a changed drawing paint the whole.
    p->zoom_by(0.8);
    kept.update(*p, size);
    EXPECT_EQ(kept.painted().size(), 1u);
    p->redraw();
    kept.update(*p, size);
    EXPECT_EQ(kept.painted(), (std::vector<QRect>{QRect(0, 0, 400, 300)}));
    EXPECT_GT(paints, 5);
}

TEST_F(PreviewWindow, AJourneyZoomsWithTheBandDragsWithTheRightButtonAndPansWithTheKeys) {
    show_preview();
    load_fixture();
    QWidget* w = box_widget();
    const zoom_view fitted = panel().current();

    // The left button drags the rubber band and zooms to it.
    auto* band = w->findChild<QRubberBand*>();
    ASSERT_NE(band, nullptr);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseMove(w, QPoint(300, 250));
    settle();
    EXPECT_TRUE(band->isVisible());
    EXPECT_EQ(band->geometry(), QRect(QPoint(100, 100), QPoint(300, 250)));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(300, 250));
    settle();
    EXPECT_FALSE(band->isVisible());
    EXPECT_GT(panel().scale(), fitted.scale_x);
    // Alt+Left on the preview page: the previous view.
    key(w, Qt::Key_Left, Qt::AltModifier);
    settle();
    EXPECT_EQ(panel().current(), fitted);

    // The right button drags the drawing: the line follows the pointer.
    const TPoint mid = line_middle();
    QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, QPoint(mid.x, mid.y));
    EXPECT_EQ(w->cursor().shape(), Qt::ClosedHandCursor);
    QMouseEvent move(QEvent::MouseMove, QPointF(mid.x + 40, mid.y + 30),
                     w->mapToGlobal(QPointF(mid.x + 40, mid.y + 30)), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    settle();
    QTest::mouseRelease(w, Qt::RightButton, Qt::NoModifier, QPoint(mid.x + 40, mid.y + 30));
    settle();
    EXPECT_EQ(w->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(line_middle(), (TPoint{mid.x + 40, mid.y + 30}));
    EXPECT_TRUE(red_near(picture(), {mid.x + 40, mid.y + 30}));
    EXPECT_EQ(Form1->e_xy->Text().substr(0, 4), " x: ");

    // The keys pan with the side panel hidden: three Left presses, 30 pixels.
    Form1->p_Side->SetVisible(false);
    Form1->zoombox_skok_reset();
    panel().fit_view(20, 20, {10, 110, 20, 70});
    settle();
    const TPoint before = line_middle();
    for (int i = 0; i < 3; ++i) key(w, Qt::Key_Left);
    settle();
    EXPECT_EQ(line_middle(), (TPoint{before.x + 30, before.y}));
    EXPECT_TRUE(red_near(picture(), {before.x + 30, before.y}));

    // The wheel zooms in and out.
    const double scale = panel().scale();
    QWheelEvent up(QPointF(50, 50), w->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &up);
    settle();
    EXPECT_DOUBLE_EQ(panel().scale(), scale * 1.25);
    QWheelEvent down(QPointF(50, 50), w->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &down);
    settle();
    EXPECT_DOUBLE_EQ(panel().scale(), scale);
}

// A new user's main window at 1600 x 1000: the preview's first showing
// fits the whole sheet into the viewport with 20 pixels to spare on the
// tighter side, a view the user zoomed stays when the preview is left and
// shown again, and another sheet's button fits that sheet anew.
TEST_F(PreviewWindow, TheFirstShowingFitsTheSheetLaterShowingsKeepTheViewAndASheetButtonFitsAnew) {
    QWidget* main = window(*Form1);
    static_cast<gui::FormWindow*>(main)->end_maximizing();
    main->showNormal();
    main->resize(1600, 1000);
    settle();
    ASSERT_EQ(main->size(), QSize(1600, 1000));
    make_sample_project_with_mark_and_sump();
    click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
    settle();
    ASSERT_TRUE(Form1->drawing_loaded);
    ASSERT_GT(box_widget()->width(), 800);
    expect_fitted();

    // Zoomed in by the wheel (the scale times 1.25), the view outlives a
    // visit to the table.
    const double fitted_scale = panel().scale();
    wheel_up();
    EXPECT_DOUBLE_EQ(panel().scale(), fitted_scale * 1.25);
    const zoom_view zoomed = panel().current();
    click_tab(Form1->PageControl1, Form1->ts_Data);
    settle();
    click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
    settle();
    EXPECT_EQ(panel().current(), zoomed);

    // The scheme's button shows the scheme whole, and the profile's the
    // profile whole again.
    QTest::mouseClick(widget(Form1->tb_PreviewScheme), Qt::LeftButton);
    settle();
    ASSERT_TRUE(Form1->tb_PreviewScheme->Down());
    expect_fitted();
    wheel_up();
    QTest::mouseClick(widget(Form1->tb_PreviewProfile), Qt::LeftButton);
    settle();
    ASSERT_TRUE(Form1->tb_PreviewProfile->Down());
    expect_fitted();
}

TEST_F(PreviewWindow, TheSeparateWindowTakesTheViewportAndGivesItBackWithItsPicture) {
    show_preview();
    load_fixture();
    QWidget* w = box_widget();
    const zoom_view view = panel().current();

    QTest::mouseClick(widget(Form1->tb_PreviewOnOff), Qt::LeftButton);
    settle();
    ASSERT_TRUE(tPreview->Visible());
    ASSERT_EQ(box_widget(), w);  // the same widget, moved
    EXPECT_EQ(w->window(), window(*tPreview));
    EXPECT_TRUE(window(*tPreview)->windowFlags() & Qt::WindowStaysOnTopHint);
    // The same corner at the same scale; the smaller box reaches less far.
    EXPECT_EQ(panel().current().left, view.left);
    EXPECT_EQ(panel().current().top, view.top);
    EXPECT_EQ(panel().scale(), view.scale_x);
    EXPECT_TRUE(red_near(picture(), line_middle()));
    screenshot(window(*tPreview), QStringLiteral("TtPreview"));

    // Keypad + of the main window's command zooms there.
    key(w, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
    settle();
    EXPECT_DOUBLE_EQ(panel().scale(), view.scale_x * 1.25);
    key(w, Qt::Key_Minus, Qt::KeypadModifier, QStringLiteral("-"));
    settle();
    EXPECT_DOUBLE_EQ(panel().scale(), view.scale_x);

    window(*tPreview)->close();
    settle();
    EXPECT_FALSE(tPreview->Visible());
    EXPECT_FALSE(Form1->tb_PreviewOnOff->Down());
    EXPECT_EQ(w->window(), window(*Form1));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(red_near(picture(), line_middle()));
    screenshot(window(*Form1), QStringLiteral("TForm1_podglad_po_oknie"));
}

// The page shown again draws the sheet again: the new drawing's lists take
// the place of the old ones in the file list and the selection, and the
// picture is the same. A drawing stopped at its first check leaves the last
// picture and its lists as they were.
TEST_F(PreviewWindow, ShowingThePageAgainShowsTheNewDrawingAndAStoppedDrawingKeepsTheLastPicture) {
    make_sample_project_with_mark_and_sump();
    click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
    settle();
    ASSERT_TRUE(Form1->drawing_loaded);
    const QImage first = picture();
    const std::vector<std::string> first_names = list_names();
    ASSERT_GT(first_names.size(), 3u);
    expect_lists_of_the_drawing();

    click_tab(Form1->PageControl1, Form1->ts_Data);
    settle();
    click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
    settle();
    ASSERT_TRUE(Form1->drawing_loaded);
    wait_for_let_go();  // the old lists gone, nothing may read them
    panel().redraw();
    settle();
    EXPECT_EQ(list_names(), first_names);
    expect_lists_of_the_drawing();
    EXPECT_TRUE(picture() == first);

    const DXF_Object* shown = Form1->preview_drawing.get();
    const std::vector<intptr_t> shown_lists = list_objects();
    int checks = 0;
    set_job_check_hook([&checks](job_feedback& job, long) {
        ++checks;
        job.cancel();
    });
    click_tab(Form1->PageControl1, Form1->ts_Data);
    settle();
    click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
    settle();
    set_job_check_hook({});
    EXPECT_EQ(checks, 1);
    wait_for_let_go();
    panel().redraw();
    settle();
    EXPECT_EQ(Form1->preview_drawing.get(), shown);
    EXPECT_EQ(list_objects(), shown_lists);
    expect_lists_of_the_drawing();
    // The box may have grown after the stopped drawing: the sheet stands
    // where it stood.
    const QImage after = picture();
    ASSERT_GE(after.width(), first.width());
    ASSERT_GE(after.height(), first.height());
    EXPECT_TRUE(after.copy(first.rect()) == first);
    screenshot(window(*Form1), QStringLiteral("TForm1_podglad_po_przerwanym"));
}

// A grid of 40 by 40 red lines on a layer of its own, each 5 units long
// and 10 apart: a list long enough for the spatial index.
std::string grid_drawing() {
    std::string text = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    for (int row = 0; row < 40; ++row)
        for (int col = 0; col < 40; ++col) {
            const std::string x = std::to_string(10 * col), y = std::to_string(10 * row);
            text += "0\r\nLINE\r\n8\r\nSIATKA\r\n62\r\n1\r\n10\r\n" + x + "\r\n20\r\n" + y + "\r\n30\r\n0\r\n11\r\n" +
                    std::to_string(10 * col + 5) + "\r\n21\r\n" + y + "\r\n31\r\n0\r\n";
        }
    return text + "0\r\nENDSEC\r\n0\r\nEOF\r\n";
}

// The fitted view is painted in bands, each on a thread of its own and each
// a strip of the sheet: painting it builds no spatial index (for a large
// sheet, millions of entries the first picture does not need), and the
// grid stands in the picture; a view of a part of the sheet builds it.
TEST_F(PreviewWindow, TheFittedViewPaintedInBandsBuildsNoIndexAndAViewOfAPartDoes) {
    struct bands {
        bands() { gui::ZoomPicture::set_bands(4); }
        ~bands() { gui::ZoomPicture::set_bands(0); }
        bands(const bands&) = delete;
        bands& operator=(const bands&) = delete;
    } four_bands;
    show_preview();
    panel().SetColor(clBlack);
    write_file(folders().config_folder + "rysunek.dxf", grid_drawing());
    ASSERT_TRUE(Form1->wgraj_rysunek());
    Form1->a_Zreset->Execute();
    panel().redraw();
    settle();
    ASSERT_TRUE(Form1->preview_drawing);
    const DXF_Layer* layer = Form1->preview_drawing->find_layer("SIATKA");
    ASSERT_TRUE(layer);
    const Entity_List* lines = layer->find_entity_list("Line_");
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->count(), 1600);
    // Lines in the top, middle and bottom bands: (0, 390), (200, 200), (390, 0) to 5 units on.
    const QImage fitted = picture();
    for (const TPoint p :
         {panel().world_to_screen(2.5, 390), panel().world_to_screen(202.5, 200), panel().world_to_screen(392.5, 0)})
        EXPECT_TRUE(red_near(fitted, p)) << p.x << "," << p.y;
    EXPECT_FALSE(lines->indexed());

    // About a twentieth of the sheet each way, around the line at (200, 200).
    panel().zoom_to_window({190, 215, 195, 205});
    panel().redraw();
    settle();
    EXPECT_TRUE(red_near(picture(), panel().world_to_screen(202.5, 200)));
    EXPECT_TRUE(lines->indexed());
}

}  // namespace
