/*
 * Implements the painter's side of the sheets: which sheet it paints, reading the settings' fonts
 * table and language texts, text styles, and the shared drawing primitives. A painter holds a
 * pointer to exactly one sheet's state, and each of its primitives checks scheme_ so that on the
 * scheme every line, arc chord and text it draws is also noted for later text placement.
 * remember_settings() turns on a per-drawing memo that font_height, font_colour, apply_text_style,
 * message and language_text read through; without it each call reads and converts the table again.
 * apply_text_style also sets the font that measured_width and label_offset measure with, so those
 * must follow the style they are meant to measure.
 */
#include "drawing/sheet_painter.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <utility>

#include "drawing/drawing_state.h"
#include "drawing/entities.h"
#include "files/opcje_tables.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/drawing_palette.h"
#include "model/messages.h"
#include "model/settings_state.h"
#include "model/utils.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"

namespace {

struct text_kind {
    std::string_view key;
    int row;
    // Comment-like kinds ("t_kom" to "t_terd") are the ones apply_text_style copies into the
    // profile sheet's drawing_texts.
    bool comment_like;  // collected for the profile sheet's arrangement
};

// Each style key with its row in the fonts table; rows 1 to 8 are what settings_memo's arrays of 9
// index directly.
constexpr std::array<text_kind, 8> text_kinds{{
    {"t_pro", 1, false},
    {"t_opi", 2, false},
    {"t_kom", 3, true},
    {"t_kol", 4, true},
    {"t_kolp", 5, true},
    {"t_osl", 6, true},
    {"t_terd", 7, true},
    {"t_sch", 8, false},
}};

// A linear search; a key not listed throws EConvertError with a localised message before any table
// cell is read.
const text_kind& kind_of(std::string_view key) {
    for (const text_kind& k : text_kinds)
        if (k.key == key) return k;
    throw EConvertError(format_language_text(msg("msg_UnknownTextStyle", "Nieznany styl tekstu: %s"),
                                             {std::string(key)}));
}

const std::string& font_cell(int col, int row) { return topcje->sag_Fonts->Cells(col, row); }

double font_number(int col, int row) { return StrToFloat(fix_decimal_separator(font_cell(col, row))); }

// Only the low 8 bits are kept, so 257 gives 1; apply_text_style stores it as a uint8_t.
int font_colour_of(int row) { return StrToInt(Trim(font_cell(2, row))) & 0xFF; }

// Column 4 without its "%", / 100.
double font_width_factor(int row) {
    // "80 %" loses its first '%' to become "80 ", is trimmed and converted to 80, and gives 0.8;
    // only the first '%' is removed.
    std::string text = font_cell(4, row);
    const std::size_t percent = text.find('%');
    if (percent != std::string::npos) text.erase(percent, 1);
    return StrToFloat(fix_decimal_separator(Trim(text))) / 100;
}

// The row of the style whose values a table text takes by its type letter.
int row_of_type(char type) {
    // Maps a table text's type letter to a style row; 'o' gives row 6 ("t_osl"), and an unlisted
    // letter falls back to row 1 ("t_pro").
    switch (type) {
        case 'k': return 4;
        case 'l': return 5;
        case 'o': return 6;
        case 't': return 7;
        default: return 1;
    }
}

// The drawing font of the settings as the measurement takes it: "arial"
// for a shape font.
std::string measuring_face() {
    const std::string face = topcje->cb_fonts->Text();
    // The ".shx" test runs on the lowercased name, so "ROMANS.SHX" also gives "arial".
    if (face.empty() || LowerCase(face).find(".shx") != std::string::npos) return "arial";
    return face;
}

double units_per_metre() { return drawing().units_per_metre; }

// A value kept in `slot` once computed; an exception leaves it empty.
template <class T, class F>
T remembered(std::optional<T>& slot, F&& compute) {
    // If compute throws, the slot stays empty, so the next call runs compute again and raises the
    // same error.
    if (!slot) slot = compute();
    return *slot;
}

// at() throws std::out_of_range for an element index outside the settings' line definitions.
const linia_def& element(int index) { return settings().line_defs.at(static_cast<std::size_t>(index)); }

}  // namespace

std::vector<std::string> split_paragraphs(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The marker is a backslash and 'P', two characters, hence start = at + 2; "a\Pb\P" gives "a",
    // "b" and "", and text without the marker gives itself as its only line.
    for (;;) {
        const std::size_t at = text.find("\\P", start);
        if (at == std::string::npos) break;
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    lines.push_back(text.substr(start));
    return lines;
}

struct sheet_painter::settings_memo {
    // Index 0 is left unused so that a row number indexes the arrays directly; kept() sends any
    // other row to a direct read.
    static constexpr int rows = 9;  // the table's rows 1 to 8
    std::array<std::optional<double>, rows> size, spacing, width_factor;
    std::array<std::optional<int>, rows> colour;
    // Pointers into entity_layers_, whose entries are never erased and keep their addresses as the
    // map grows.
    std::array<const std::string*, rows> layer{};
    std::optional<std::string> measuring_face;
    std::unordered_map<std::string, std::string, text_hash, std::equal_to<>> messages;
    std::unordered_map<std::string, std::string, text_hash, std::equal_to<>> language_texts;

    static bool kept(int row) { return row >= 0 && row < rows; }
};

sheet_painter::sheet_painter(drawing_sink& out, profile_sheet_state& sheet)
    : out_(out), painted_(sheet_kind::profile), sheet_(&sheet) {}

sheet_painter::sheet_painter(drawing_sink& out, scheme_sheet_state& scheme)
    : out_(out), painted_(sheet_kind::scheme), scheme_(&scheme) {}

sheet_painter::sheet_painter(drawing_sink& out, section_values& section)
    : out_(out), painted_(sheet_kind::cross_section), section_(&section) {}

sheet_painter::~sheet_painter() = default;

// The other two pointers are cleared so that the scheme_ checks in line, circle and text stop
// noting once another sheet is painted.
void sheet_painter::paint_instead(profile_sheet_state& sheet) {
    painted_ = sheet_kind::profile;
    sheet_ = &sheet;
    scheme_ = nullptr;
    section_ = nullptr;
}

void sheet_painter::paint_instead(scheme_sheet_state& scheme) {
    painted_ = sheet_kind::scheme;
    sheet_ = nullptr;
    scheme_ = &scheme;
    section_ = nullptr;
}

void sheet_painter::paint_instead(section_values& section) {
    painted_ = sheet_kind::cross_section;
    sheet_ = nullptr;
    scheme_ = nullptr;
    section_ = &section;
}

profile_sheet_state& sheet_painter::sheet() const {
    if (!sheet_) throw std::logic_error("the profile sheet's state asked while painting another sheet");
    return *sheet_;
}

scheme_sheet_state& sheet_painter::scheme() const {
    if (!scheme_) throw std::logic_error("the scheme's state asked while painting another sheet");
    return *scheme_;
}

section_values& sheet_painter::section() const {
    if (!section_) throw std::logic_error("the section's state asked while painting another sheet");
    return *section_;
}

// Each call starts an empty memo, dropping whatever an earlier call remembered.
void sheet_painter::remember_settings() { memo_ = std::make_unique<settings_memo>(); }

// With a memo, the first value read for a key is kept for the rest of the drawing.
std::string sheet_painter::message(std::string_view key, std::string_view builtin) {
    if (!memo_) return msg(key, builtin);
    auto& messages = memo_->messages;
    if (auto it = messages.find(key); it != messages.end()) return it->second;
    return messages.emplace(std::string(key), msg(key, builtin)).first->second;
}

std::string sheet_painter::language_text(std::string_view section, std::string_view key, std::string_view builtin) {
    if (!memo_) return lang_text(section, key, builtin);
    // The line feed keeps the same key in different sections under different cache entries.
    auto& texts = memo_->language_texts;  // by section, a line feed and key
    std::string name;
    name.reserve(section.size() + 1 + key.size());
    name.append(section).append(1, '\n').append(key);
    if (auto it = texts.find(name); it != texts.end()) return it->second;
    return texts.emplace(std::move(name), lang_text(section, key, builtin)).first->second;
}

double sheet_painter::font_height(int row) {
    settings_memo* const values = memo();
    // Without a memo, or for a row outside 0 to 8, column 1 is read and converted on every call.
    if (!values || !settings_memo::kept(row)) return font_number(1, row);
    return remembered(values->size[static_cast<std::size_t>(row)], [row] { return font_number(1, row); });
}

int sheet_painter::font_colour(int row) {
    settings_memo* const values = memo();
    if (!values || !settings_memo::kept(row)) return font_colour_of(row);
    return remembered(values->colour[static_cast<std::size_t>(row)], [row] { return font_colour_of(row); });
}

// `in` and `out` may be the same object (scale_bar passes one style for both): everything is built
// in the copy `styled` and `out` is assigned only at the end, so later reads of in.type and
// in.keep_side still see the input.
void sheet_painter::apply_text_style(const tekst& in, std::string_view key, tekst& out) {
    const text_kind& kind = kind_of(key);
    const int row = kind.row;
    settings_memo* const values = memo();
    const auto u = static_cast<std::size_t>(row);
    // The table's values in the order the conversions run, so that the same
    // faulty cell raises the same error.
    auto size = [this](int r) { return font_height(r); };
    auto colour = [this](int r) { return font_colour(r); };
    const bool kept = values && settings_memo::kept(row);
    tekst styled = in;
    styled.width_factor = kept ? remembered(values->width_factor[u], [row] { return font_width_factor(row); })
                               : font_width_factor(row);
    // The table gives hundredths of a metre; 25 becomes 0.25.
    styled.height = size(row) / 100;
    styled.colour = static_cast<uint8_t>(colour(row));
    const double spacing =
        (kept ? remembered(values->spacing[u], [row] { return font_number(3, row); }) : font_number(3, row)) / 100;
    if (kept) {
        if (!values->layer[u]) values->layer[u] = &entity_layer(font_cell(5, row));
        styled.layer = *values->layer[u];
    } else {
        styled.layer = entity_layer(font_cell(5, row));
    }

    if (kind.key == "t_pro") {
        if (topcje->cb_TextHeightInTableLikeForType->Checked()) {
            // Type 'g' takes three quarters of row 1's size rounded to whole hundredths: 24 gives
            // 18, a height of 0.18.
            if (in.type == 'g') styled.height = static_cast<double>(Round(0.75 * size(1))) / 100;
            else styled.height = size(row_of_type(in.type)) / 100;
        }
        if (topcje->cb_TextColorInTableLikeForType->Checked())
            styled.colour = static_cast<uint8_t>(colour(row_of_type(in.type)));
    }

    styled.near_offset = spacing;
    // "t_sch" sets the far offset 1.2 heights beyond the near one, "t_opi" keeps both offsets
    // equal, and the rest add the measured text height.
    if (kind.key == "t_sch") styled.far_offset = spacing + 1.2 * styled.height;
    else if (kind.key == "t_opi") styled.far_offset = spacing;
    else styled.far_offset = spacing + text_height_at(styled.height * 100) / 100;

    // Unless descriptions go on the left, the offsets move to the other side, swapped and negated:
    // near 0.1 and far 0.3 become near -0.3 and far -0.1.
    if (!topcje->cb_DescriptionOnLeft->Checked() && kind.key != "t_opi" && !in.keep_side) {
        const double near = styled.near_offset;
        styled.near_offset = -styled.far_offset;
        styled.far_offset = -near;
    }

    // Only on the profile sheet, and only for texts whose position is not -1; each piece is its
    // own record, with first_line 1 on the first line of the text.
    if (kind.comment_like && styled.position != -1 && sheet_) {
        if (styled.text.find("\\P") == std::string::npos) {
            // One line: its record takes the text as it is, unsplit.
            tekst piece = styled;
            piece.first_line = 1;
            sheet_->drawing_texts.push_back(std::move(piece));
        } else {
            bool first = true;
            for (std::string& line : split_paragraphs(styled.text)) {
                tekst piece = styled;
                piece.text = std::move(line);
                piece.first_line = first ? 1 : 0;
                first = false;
                sheet_->drawing_texts.push_back(std::move(piece));
            }
        }
    }

    // Recorded on every call, so label_offset measures in the style applied last.
    measure_face_ = values ? remembered(values->measuring_face, [] { return measuring_face(); }) : measuring_face();
    measure_pixels_ = styled.height * 100;
    out = std::move(styled);
}

double sheet_painter::measured_width(std::string_view text, double factor) const {
    // measure_pixels_ is 100 pixels per metre of text height, so dividing by 100 gives metres: a
    // height of 0.25 measures at 25 pixels, and 50 pixels at factor 1 gives 0.5 m.
    return text_width_at(measure_face_, measure_pixels_, text) * factor / 100;
}

point3 sheet_painter::label_offset(const point3& p, std::string_view mode, double d, std::string_view text,
                                   double factor) const {
    const double u = units_per_metre();
    const double w = measured_width(text, factor);
    // On the profile sheet mode "y" returns an absolute y below zero, built from row 1's height,
    // `d` and the text width; elsewhere it moves down from p.y by `d` plus the width.
    if (mode == "y") {
        if (painted_ == sheet_kind::profile) {
            const double size = memo() ? remembered(memo()->size[1], [] { return font_number(1, 1); })
                                       : font_number(1, 1);
            return {p.x, -(0.5 * size / 19 + d + w) * u, 0};
        }
        return {p.x, p.y - (d + w) * u, 0};
    }
    // "xr" moves left by twice the width and any other mode by one width.
    if (mode == "xr") return {p.x - 2 * w * u, p.y, 0};
    return {p.x - w * u, p.y, 0};
}

const std::string& sheet_painter::entity_layer(std::string_view name) {
    // A one-entry cache ahead of the map lookup; the pointer stays valid because map entries are
    // never removed.
    if (last_entity_layer_ && name == last_entity_layer_->first) return last_entity_layer_->second;
    auto it = entity_layers_.find(name);
    if (it == entity_layers_.end())
        it = entity_layers_.emplace(std::string(name), valid_warstwa(std::string(name))).first;
    last_entity_layer_ = &*it;
    return it->second;
}

void sheet_painter::element_line(int index, const point3& a, const point3& b) {
    const linia_def& e = element(index);
    out_.line(a, b, e.color, e.layer);
    // On the scheme, lines of the pipe element are noted as clear_of_pipes and all others as
    // clear_of_strokes, so texts can avoid the two kinds separately.
    if (scheme_) note_line(a, b, index == element_rura ? clear_of_pipes : clear_of_strokes);
}

void sheet_painter::element_arc(int index, const point3& centre, double radius, double start, double end) {
    const linia_def& e = element(index);
    out_.arc(centre, radius, start, end, e.color, e.layer);
    if (!scheme_) return;
    // In pieces of at most 10 degrees, each noted as its chord.
    const double sweep = end >= start ? end - start : end - start + 360;
    const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / 10)));
    auto at = [&](int k) {
        const double a = (start + sweep * k / pieces) * M_PI / 180;
        return point3{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0};
    };
    const unsigned kind = index == element_rura ? clear_of_pipes : clear_of_strokes;
    for (int k = 0; k < pieces; ++k) note_line(at(k), at(k + 1), kind);
}

void sheet_painter::rectangle(const rectangle_spec& r) {
    // The corners run top-left, top-right, bottom-right, bottom-left, so edge i joins corner i to
    // corner i+1 in the order top, right, bottom, left; the edges go through line(), so on the
    // scheme they are noted as strokes.
    const std::string edges = r.edges.size() == 4 ? r.edges : std::string("1111");
    const double x = r.origin.x + r.dx;
    const double y = r.origin.y - r.dy;
    const point3 corners[4] = {{x, y, 0}, {x + r.width, y, 0}, {x + r.width, y - r.height, 0}, {x, y - r.height, 0}};
    for (int i = 0; i < 4; ++i)
        if (edges[static_cast<std::size_t>(i)] == '1') line(corners[i], corners[(i + 1) % 4], r.colour, r.layer);
}

void sheet_painter::arrow(bool head_at_end, int index, double x1, double y1, double x2, double y2) {
    const point3 first{x1, y1, 0};
    const point3 second{x2, y2, 0};
    const point3& tail = head_at_end ? first : second;
    const point3& head = head_at_end ? second : first;
    element_line(index, tail, head);
    const double s = settings().symbol_size_factor;
    // q lies 0.4 symbol-size metres from the head back along the shaft; it is turned -15 degrees
    // about the head, then that stroke +30 more, giving two barbs at 15 degrees on either side of
    // the shaft.
    const point3 q = point_at_distance(head, tail, 0.4 * s * units_per_metre(), 0);
    const point3 stroke1 = rotate_point(head, q, -15);
    const point3 stroke2 = rotate_point(head, stroke1, 30);
    element_line(index, stroke1, head);
    element_line(index, stroke2, head);
}

void sheet_painter::scale_bar(const point3& p, int scale) {
    const double u = units_per_metre();
    const TStringList& units = topcje->cb_jedn->Items();
    // Unit words come from items 6 and 3 of the units list, falling back to "km" and "m" when the
    // list is shorter.
    const std::string km = units.Count() > 6 ? units[6] : std::string("km");
    const std::string m = units.Count() > 3 ? units[3] : std::string("m");
    // The bar is one metre of layout, which stands for scale/100 metres at 1:scale: 500 gives "5"
    // with the metre unit, and 200000 gives 2 km, shown as "2" with the km unit.
    const double km_length = scale / 100000.0;
    const std::string label = km_length >= 1 ? Format("%g%s", {km_length, km}) : Format("%g%s", {scale / 100.0, m});
    const point3 o{p.x - 1.2 * u, p.y, 0};
    const linia_def& e = element(element_koment);
    // Edges "0111" leave the top out, so the box stands open; it begins 1.2 units left of p.
    rectangle({.origin = o, .colour = e.color, .width = u, .height = 0.1 * u, .layer = e.layer, .edges = "0111"});
    tekst style;
    style.text = label;
    // Position -1 keeps this label out of the profile sheet's arranged texts.
    style.position = -1;
    apply_text_style(style, "t_pro", style);
    const point3 at{o.x + 0.05 * u, o.y - 0.05 * u, 0};
    text(style, label, at, at, 0.7 * style.height * u, 0, 0);
}

void sheet_painter::level_mark(const point3& p, bool second) {
    const double u = units_per_metre();
    // The triangle's top edge lies 0.09 units above the apex and spans 0.14 units; the optional
    // zigzag runs from the apex down to 0.10 units below it.
    const point3 left{p.x - 0.07 * u, p.y + 0.09 * u, 0};
    const point3 right{p.x + 0.07 * u, p.y + 0.09 * u, 0};
    element_line(element_koment, p, left);
    element_line(element_koment, p, right);
    element_line(element_koment, left, right);
    if (!second) return;
    const point3 a{p.x - 0.03 * u, p.y - 0.02 * u, 0};
    const point3 b{p.x + 0.03 * u, p.y - 0.06 * u, 0};
    const point3 c{p.x - 0.03 * u, p.y - 0.10 * u, 0};
    element_line(element_koment, p, a);
    element_line(element_koment, b, a);
    element_line(element_koment, b, c);
}
