// The painters of the drawing's sheets: every routine that draws a part of
// the profile sheet, the network scheme or the cross-section and sump
// sheet, and the primitives they share (texts in the settings' styles,
// rectangles, arrows, scale bars, level marks, dimensions, the title
// block). A painter is made for one sheet of one drawing: it draws into a
// sink (the drawing file's encoder, or a sink that only records or counts)
// and keeps the sheet's working state in the state object it is given, so
// that what one drawing leaves never reaches the next.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "drawing/clearance_map.h"
#include "model/drawing_palette.h"
#include "drawing/drawing_sink.h"
#include "drawing/dxf_sections.h"
#include "drawing/geometry.h"
#include "drawing/profile_sheet.h"
#include "drawing/scheme_sheet.h"
#include "drawing/section_sheet.h"
#include "model/records.h"
#include "platform/types.h"

// The arguments of sheet_painter::rectangle, named, so that a call says
// which is which: the top-left corner is (origin.x + dx, origin.y - dy),
// the rectangle `width` wide and `height` high downward (drawing units).
// Each edge of "top, right, bottom, left" is drawn when its character of
// `edges` is "1"; a pattern that is not exactly four characters draws all
// four.
struct granica_opis;
struct mat_osadnik;
struct oslonowa;
struct teren_opis;

struct rectangle_spec {
    point3 origin{};
    int colour = 0;
    double dx = 0;
    double dy = 0;
    double width = 0;
    double height = 0;
    std::string layer;
    std::string edges = "1111";
};

class sheet_painter {
public:
    // A painter of the profile sheet, the network scheme or the
    // cross-section and sump sheet, drawing into `out` with the sheet's
    // state; both must outlive it.
    sheet_painter(drawing_sink& out, profile_sheet_state& sheet);
    sheet_painter(drawing_sink& out, scheme_sheet_state& scheme);
    sheet_painter(drawing_sink& out, section_values& section);
    ~sheet_painter();
    sheet_painter(const sheet_painter&) = delete;
    sheet_painter& operator=(const sheet_painter&) = delete;

    // The sheet painted.
    sheet_kind painted() const { return painted_; }
    // The state of the sheet painted; asking for another sheet's state is
    // a fault of the caller (std::logic_error).
    profile_sheet_state& sheet() const;
    scheme_sheet_state& scheme() const;
    section_values& section() const;
    // What the painter draws into.
    drawing_sink& sink() const { return out_; }

    // From now on the settings' fonts table and the language texts the
    // painters read are each read and converted once (the settings do not
    // change while a drawing is made); until then every text reads the
    // table.
    void remember_settings();

    // The working sump record: the sump the sump routine drew last (a
    // project sump's copy, or a chamber built from the node's text),
    // which the profile sheet's drop pipe reads right after.
    mat_studzienka working_sump;

    // ---- the primitives ----

    // `out` = `in` with the style of a text kind ("t_pro", "t_opi",
    // "t_kom", "t_kol", "t_kolp", "t_osl", "t_terd", "t_sch") of the
    // settings' fonts table: height, colour, width factor, layer, the near
    // and far offsets; on the profile sheet a comment-like text with a
    // position also goes into its texts for the arrangement, one record per
    // line. The style's height becomes the font label_offset measures with.
    void apply_text_style(const tekst& in, std::string_view kind, tekst& out);
    // The values of a row of the settings' fonts table (1 "t_pro" to 8
    // "t_sch"): the height (hundredths of a metre), the colour number, the
    // spacing and the width factor (percent / 100). A cell that is no
    // number raises the conversion error.
    double font_height(int row);
    int font_colour(int row);
    // Where a text stands so that it ends short of `p`: mode "y", "x" or
    // "xr", `d` metres, `factor` the text's width factor.
    point3 label_offset(const point3& p, std::string_view mode, double d, std::string_view text, double factor) const;
    // The width in metres of the layout of `text` in the font the last text
    // style set, at the width factor `factor`.
    double measured_width(std::string_view text, double factor) const;
    void rectangle(const rectangle_spec& r);
    // A line of the element from (x1, y1) to (x2, y2) with its head at the
    // second point; with `head_at_end` false, from the second point to the
    // first with the head at the first.
    void arrow(bool head_at_end, int element, double x1, double y1, double x2, double y2);
    // An open box one metre of the layout long and the length it stands
    // for at the scale 1:`scale`.
    void scale_bar(const point3& p, int scale);
    // A level triangle standing on its apex `p`; with `second` a zigzag
    // below it.
    void level_mark(const point3& p, bool second);
    // A dimension line of `length` metres (signed) from `start`, vertical
    // (at the sheet's vertical factor) or horizontal (at the drawn
    // profile's horizontal factor), with ticks of half-length `tick`/1000
    // metres at the ends asked for and its length as a text. A length of 0
    // draws nothing.
    // `label`: the text printed in place of the length (empty: the length).
    void draw_dimension(const point3& start, bool start_tick, double length, bool end_tick, bool vertical, int tick,
                        std::string_view label = {});
    // Every title-block box at the corner point.
    void write_title_block(const point3& corner);

    // A line on a drawing element (its colour and layer).
    void element_line(int element, const point3& a, const point3& b);
    // An arc on a drawing element about `centre` from the angle `start` to
    // `end` (degrees, counter-clockwise); on the scheme what the texts keep
    // clear of as its chords.
    void element_arc(int element, const point3& centre, double radius, double start, double end);
    // The entities, straight into the sink (on the scheme also into what
    // the texts placed later keep clear of).
    void line(const point3& a, const point3& b, int colour, std::string_view layer) {
        out_.line(a, b, colour, layer);
        if (scheme_) note_line(a, b, clear_of_strokes);
    }
    void circle(const point3& centre, double radius, int colour, std::string_view layer) {
        out_.circle(centre, radius, colour, layer);
        if (scheme_) note_disc(centre, radius);
    }
    void arc(const point3& centre, double radius, double start, double end, int colour, std::string_view layer) {
        out_.arc(centre, radius, start, end, colour, layer);
    }
    void insert(std::string_view block, const point3& at, const point3& scale, double rotation, int colour,
                std::string_view layer) {
        out_.insert(block, at, scale, rotation, colour, layer);
    }
    void text(const tekst& style, std::string_view text, const point3& insertion, const point3& alignment,
              double height, int rotation, int justification) {
        // An empty text shows nothing: no entity for it.
        if (text.empty()) return;
        out_.text(style, text, insertion, alignment, height, rotation, justification);
        if (scheme_) note_text(style, text, insertion, alignment, height, rotation, justification);
    }

    // ---- geometry helpers ----

    // `from` (`base_end` 0) or `to` (`base_end` 1) moved by `d` along the
    // direction from `from` to `to`; z = 0.
    static point3 point_at_distance(const point3& from, const point3& to, double d, int base_end);
    // `p` turned about `centre` counter-clockwise by `degrees`; z = 0.
    static point3 rotate_point(const point3& centre, const point3& p, double degrees);
    // The base size of a fitting symbol in drawing units on the scheme
    // (mode 0) or the profile sheet (mode 1), for a pipe `pipe_size`
    // drawing units high.
    double symbol_size(int mode, double pipe_size) const;
    // How far from the node point the pipe begins (`end` 0) or ends (`end`
    // 1), in metres of the profile, by the node's object on the scheme
    // (mode 0) or the profile sheet (mode 1). `direction` is not used.
    double symbol_half_width(uint16_t profile, int node, int mode, int end, int direction = 0) const;

    // ---- the sheets (the content of their ENTITIES sections) ----

    void draw_profile_sheet();
    void draw_scheme();
    void draw_cross_section();

    // ---- the profile sheet ----

    // The profile's datum and its prepared terrain lines, as the sheet
    // draws it: the existing and design terrain lines prepared, the
    // comparison level computed and kept in `odcinek.datum`. What it
    // leaves is what the sheet itself leaves, so it may run ahead of it.
    static double prepare_profile(uint16_t profile);

    // The table under the profile: one row drawn from `top` (metres of the
    // layout) for the profile, with a title column `title_width` wide;
    // returns the next row's top.
    double write_band_row(const std::string& key, uint16_t profile, double title_width, double top, int row);
    // One value written into the row of `key` at a chainage between nodes;
    // `code` names the caller's kind of value and changes nothing drawn.
    void write_band_value(const std::string& key, char code, int colour, double value, double chainage);
    // A terrain description's start and end chainages in the row "odleglosc".
    void write_terrain_description_marks(const teren_opis& description);

    // The terrain, design-terrain and auxiliary lines of the profile.
    void draw_profile_lines(uint16_t profile);
    // Node by node: the node's objects, then its pipe segment to the next
    // node and its drop pipe into a sump.
    void draw_pipes_and_objects(uint16_t profile);
    // The pipe segments of the profile that run as bends, each with what
    // it draws: the bend blocks the sheet will define, in its order.
    void draw_bending_segments(uint16_t profile);
    // The user-defined lines drawn from rows of the table.
    void draw_user_lines(uint16_t profile);
    // The colour of a node's pipe lines: its pipe series' colour or the
    // sheet's pipe colour.
    int node_pipe_colour(uint16_t profile, int node) const;
    // A pipe run from `p1` to `p2` of node `node` of `profile` drawn as a
    // bend of the start node's radius: a block in true proportions,
    // defined once per name, and its insert; `block` receives the
    // definition.
    void pipe_bend(uint16_t profile, const point3& p1, const point3& p2, uint16_t node, uint8_t element,
                   bool extreme_label, bool radius_label, std::string& block);
    // The central angle (degrees) of the chord XY of the circle about C
    // through X.
    static double chord_angle(const point3& c, const point3& x, const point3& y);

    // A free label: its leader lines and, with `write_text`, the text.
    void comment_label(const std::string& text, bool write_text, double x, double y, bool horizontal, bool downward);
    // The plot-boundary mark of an entry at its chainage.
    void boundary_mark(const granica_opis& boundary, uint16_t profile);
    // The line held in the working terrain line, drawn as element 0, 3, 4
    // or 8 with its steps, descriptions and table values; then emptied.
    void auxiliary_line(int element);
    // A crossed utility's section and its annotations.
    void crossing(int index, uint16_t profile, double x, double y, double ordinate, double diameter, bool node_object);
    // A casing pipe of the drawn profile.
    void draw_casing_pipe(const oslonowa& entry, double datum, int index);
    // What a casing pipe (entry `index` of the profile) is called on every
    // sheet: its own template's text, or the main window's casing
    // description filled for it.
    static std::string casing_description(const oslonowa& entry, int index, uint16_t profile);

    // The soil hatching under the drawn profile's terrain; a piece left
    // unfinished gives the profile a warning (kind "h") through the sink.
    void hatch_ground();
    // Cuts the range between the cut's two ends (in either order) out of
    // the terrain pieces; a range of no width or without finite ends cuts
    // nothing.
    void cut_ground(const ground_cut& cut);
    // The strokes under one piece; false when the piece was left
    // unfinished (too many strokes, or a stroke position that no longer
    // advances so far out).
    bool hatch_segment(const point3& start, const point3& end, const std::string& kind);
    // The geotechnical columns of the profile.
    void draw_geotechnical_columns(uint16_t profile);
    // A node's vertical line and description, recorded for the arrangement.
    void add_node_description(uint16_t profile, int node);
    void keep_within_profiles(std::deque<tekst>& texts, double u, bool on_left) const;
    // Every recorded vertical text, sorted, spread apart and written with
    // its leaders.
    void write_vertical_texts();

    // ---- node objects on the profile sheet and the scheme ----
    // Mode or view 1: the profile sheet (and the sump and cross-section
    // sheet), 0: the scheme. Routines without a profile argument draw a node
    // of the drawn profile (drawing().drawn_profile).

    // Every object of a node of the profile sheet, each node's objects
    // before its pipe segment.
    void draw_node_objects(uint16_t profile, int node);

    // The node's symbol point: x, y and, in the third member, the angle
    // (degrees) a symbol turns by.
    point3 symbol_anchor(int mode, int node) const;
    // The fitting symbols, centred at (x, y), turned by `a` degrees where
    // the mode turns them.
    void draw_valve(int diameter_line, int mode, int node, double x, double y, double a);
    void draw_gate_valve(int mode, int node, double x, double y, double a);
    void draw_water_meter(int mode, int node, double x, double y, double a);
    void draw_hydrant(int mode, int node);
    void draw_standpipe(int mode, int node);
    void draw_drain(int mode, int node);
    void draw_air_valve(int mode, int node);
    void draw_water_tank(uint16_t profile, int node, int mode);
    void draw_transition(uint16_t profile, int node, int mode);
    // A cabinet at x over the pipe bottom y, `h` metres above the datum the
    // terrain, with the incoming and outgoing diameters (millimetres).
    void draw_cabinet(uint16_t profile, int node, int mode, double x, double y, double h, double incoming,
                      double outgoing);
    // The ditch symbol of a "rów" node of the drawn profile.
    void draw_ditch(int node);

    // The step of the pipe at a node with two pipe ordinates `a` and `b`
    // (metres) of diameters `c` and `d` (millimetres) at x, with ordinate
    // marks asked by `f` and `g`; `flag` and `unused` are not read.
    uint16_t draw_drop(int node, bool flag, double a, double b, double c, double unused, double d, double x, int f,
                       int g);
    // The node object "grupa": the row of fittings its variable 0 lists,
    // centred on (x, y).
    void draw_fitting_group(uint16_t profile, int node, double x, double y, int mode);
    // A row of fittings ("zas;z;wod;"), slot by slot `s` wide from x0,
    // turned by `angle` about the node's scheme point.
    void draw_fittings_row(int node, std::string_view list, double x0, double y, double s, double angle, int mode);

    // The sump of a node (mode 1 profile and section sheets, 0 scheme):
    // the project sump's index, -1 for a chamber, negative when none. Leaves
    // the sump in the working record; on the profile sheet its ring count
    // goes into the sheet's materials.
    int draw_sump(uint16_t profile, int node, int mode);

    // A tank of a node of the drawn profile: side view (view 1) with X the
    // node's drawing x and Y the inlet invert's height, or plan (view 0)
    // from (X, Y) along `a` degrees.
    void draw_tank(int view, int node, double x, double y, double a = 0);
    // One cover of a tank (1 to 3) in side view, its left end at `at` on
    // the body top; adds its extension rings to the node's rings.
    void draw_tank_cover(int cover, const mat_osadnik& tank, const point3& at, int node, double hc,
                         bool double_outline);
    // A vertical pipe drawn left of `p`: `top_height` above and `depth`
    // below it (millimetres at hx and vy drawing units per millimetre),
    // `diameter` wide, closed at the top with `top`.
    void vertical_pipe(const point3& p, bool top, double diameter, double top_height, double depth, double hx,
                       double vy);

    // The riser of a "pion" node.
    void draw_riser(uint16_t profile, int node, int view);
    // The extension rings from (xb, yb) up over `gap` drawing units: the
    // ring count, with a material line of the drawn profile for each
    // extension drawn on the profile sheet. `length` in millimetres (0:
    // round, the width counts), the other sizes in metres; `max_count` 0
    // means no limit, a negative count no ring.
    int shaft_extension(uint16_t length, int node, double xb, double yb, double gap, double width, double ring_height,
                        int max_count, double wall);

    // A building-like node: building, gutter, gas cabinet, water-meter set
    // or building entry; `second_flag` turns the gutter's plan circle.
    void draw_building(uint16_t profile, int node, int view, int second_flag);

    // ---- the network scheme ----

    // The profiles placed one by one, each walked node by node with its
    // segments, symbols and annotations: what the walk leaves in the nodes
    // (`wezel.scheme_*`) and the profiles is the scheme's placement.
    void place_scheme_profiles();
    // One TEXT along the segment p1-p2 in a style record of "t_sch"
    // (apply_text_style's output), centred on the segment's middle, on its
    // left (`side` 1, at the style's offset) or its right (`side` 0, at the
    // offset below); it never reads upside down.
    void segment_text(const point3& p1, const point3& p2, int side, const tekst& style);
    // The same text placed clear of the texts drawn before it and of what
    // `avoid` names (clearance_kind): moved along the line from p1 to p2
    // by up to `slide` drawing units each way, then to its other side,
    // then further out; where no place is clear, the first that covers no
    // text, else where segment_text puts it.
    void clear_segment_text(const point3& p1, const point3& p2, int side, const tekst& style, unsigned avoid,
                            double slide);
    // One line of a text group placed on the scheme (left-aligned).
    struct scheme_text_line {
        tekst style;
        std::string text;
        point3 at{};
        double height = 0;
        int rotation = 0;
    };
    // A group of texts and their rules (element "koment") written moved by
    // the first of `moves` at which no text of it covers a text drawn
    // before or what `avoid` names; else by the first at which it covers
    // the fewest texts (the first move is the group's own place).
    void place_clear(const std::vector<scheme_text_line>& lines, const std::vector<std::pair<point3, point3>>& rules,
                     const std::vector<point3>& moves, unsigned avoid);
    // A text along a segment placed with the scheme's other movable texts
    // of its kind, once every annotation and node label stands (at once,
    // painting another sheet): then as clear_segment_text places it, clear
    // of the texts, strokes and symbols.
    void wait_segment_text(const point3& p1, const point3& p2, int side, const tekst& style, double slide);
    // How far a text of the style may move each way along the line from
    // `a` to `b` and stay on it (drawing units).
    double room_along(const point3& a, const point3& b, const tekst& style) const;
    // The waiting segment texts, placed.
    void place_waiting_segment_texts();
    // The pipe line A-B of a scheme segment of node `node` of the drawn
    // profile (s1-s2 the whole segment). A segment longer than the trim
    // length is drawn with a break in the middle, its two pieces (the first
    // and the second half, each when asked) with a tick at the gap, moved
    // sideways by |shift| (left for shift > 0).
    void segment_line(const point3& a, const point3& b, const point3& s1, const point3& s2, double shift, int element,
                      int node, bool first_half, bool second_half);
    // The annotations along a profile just walked: casing pipes,
    // cross-section marks, crossings and plot boundaries.
    void scheme_casing_pipes(uint16_t profile);
    void scheme_cross_section_marks(uint16_t profile);
    void scheme_crossings(uint16_t profile);
    void scheme_plot_boundaries(uint16_t profile);
    // The treatment plant's drainage field in place of the drainage run's
    // segment at `node`; true when the trench on the route itself carries
    // the segment's description, which the walk then writes no second time.
    bool draw_drainage_field(uint16_t profile, int node, const scheme_walk_point& at);
    // The sand filter on a filter's run: the distribution box,
    // the filter's W x F outline about the section's middle and its name;
    // the section's pipe is the walk's.
    void draw_sand_filter(uint16_t profile, const scheme_walk_point& at);
    // The high ventilation beside a building node followed by a septic
    // tank; `tank` is the tank node's point.
    void draw_high_vent(uint16_t profile, int node, const point3& at, const point3& tank);

    // ---- the cross-section and sump sheet ----

    // The section's set-up: its node, values and both lists (the second
    // diameters' inserts, a tank or a chamber are drawn meanwhile).
    void build_cross_section();
    // The section drawn from the section's state, the width dimension and
    // the title block.
    void finish_cross_section();

protected:
    // For a painter that paints one sheet after another (the tests' probe):
    // the sheet it paints from now on, with its state.
    void paint_instead(profile_sheet_state& sheet);
    void paint_instead(scheme_sheet_state& scheme);
    void paint_instead(section_values& section);

private:
    // The layer an entity of a style or element on `name` goes on
    // (valid_warstwa), found once per name.
    const std::string& entity_layer(std::string_view name);
    // What the scheme's texts keep clear of: a text, a line of a kind, a
    // symbol's disc.
    void note_text(const tekst& style, std::string_view text, const point3& insertion, const point3& alignment,
                   double height, int rotation, int justification);
    void note_line(const point3& a, const point3& b, unsigned kind);
    void note_disc(const point3& centre, double radius);
    // Where segment_text writes a text (its rotation returned).
    int segment_text_place(const point3& p1, const point3& p2, int side, const tekst& style, point3& at) const;
    // msg(key, builtin), read once per drawing once the settings are
    // remembered.
    std::string message(std::string_view key, std::string_view builtin);
    // A text of a section of the language file, read once per drawing like
    // the messages.
    std::string language_text(std::string_view section, std::string_view key, std::string_view builtin);

    drawing_sink& out_;
    sheet_kind painted_;
    profile_sheet_state* sheet_ = nullptr;
    scheme_sheet_state* scheme_ = nullptr;
    section_values* section_ = nullptr;

    std::unordered_map<std::string, std::string, text_hash, std::equal_to<>> entity_layers_;
    // The entry entity_layer found last (most entities follow one of the
    // same layer).
    const std::pair<const std::string, std::string>* last_entity_layer_ = nullptr;

    // The values of the settings' fonts table and the language texts once
    // remember_settings() was called: each read and converted once.
    struct settings_memo;
    std::unique_ptr<settings_memo> memo_;
    settings_memo* memo() const { return memo_.get(); }

    // The font the last text style set, 100 pixels per metre of text
    // height; label_offset measures with it.
    std::string measure_face_ = "arial";
    double measure_pixels_ = 0;
};

// The bottom of a casing pipe around a pipe, on the profile and on the
// section alike: the pipe lies on the casing's spacers, centred in it (the
// two share their axis). Ordinates in metres, diameters in millimetres.
double casing_bottom(double pipe_bottom, double pipe_diameter, double casing_diameter);

// The lines of a text split at "\P".
std::vector<std::string> split_paragraphs(const std::string& text);

// A description template with its placeholders filled for a node: "@m"
// material and "@d" diameter (of the segment before the node with
// `before`, at the node's first invert; else of the one after it, at its
// second), "@o" that segment's second diameter when it differs, "@r"
// pipe ordinate and "@z" depth, at the node or `x` metres beyond it (or at
// `ordinate` when given); each placeholder's first occurrence. A pipe in a
// pipe (two diameters) names both pipes: "@d" gives "400/600" unless the
// template names the second one itself with "@o".
void uzupelnij_opis(const std::string& pattern, int node, uint16_t profile, double x, bool node_ordinate, bool before,
                    std::string& out, std::optional<double> ordinate = std::nullopt);
