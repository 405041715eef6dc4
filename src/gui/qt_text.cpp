/*
 * Carries texts, paths and fonts across the boundary between the program's Windows-1250 world and
 * Qt. Paths go through UTF-8 and the program's own path conversion. Fonts become QFonts with a
 * style hint guessed from the face name. A drawing's text is sized so that its capital height
 * matches the requested one: capital_ems measures a face's capital-to-em ratio once, drawn_em
 * turns a capital height into an em, and qfont_scaled adds the painting scale that absorbs the
 * rounding of the pixel size.
 */
#include "gui/qt_text.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/files.h"

namespace gui {

// The lossy flag is judged on the QString itself with fits_cp1250, not on what from_os_path
// returned. A path holding a character outside Windows-1250 sets it even when the conversion
// produced some text.
std::string cp_path(const QString& path, bool* lossy) {
    const QByteArray utf8 = path.toUtf8();
    // from_os_path turns the UTF-8 path into the program's text; check that
    // nothing was lost on the way.
    const std::string out = from_os_path(std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()), static_cast<std::size_t>(utf8.size()))));
    if (lossy) *lossy = !fits_cp1250(path);
    return out;
}

QString os_path(std::string_view path) {
    const std::u8string u8 = to_os_path(path).u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(u8.data()), static_cast<qsizetype>(u8.size()));
}

// Measures at a 1000-pixel size so that the capital height divided by 1000 is the ratio itself.
// For example, capitals 716 px high give 0.716. The cache is keyed by the probe's QFont::key and
// is per thread. A measured ratio outside the range 0.2 to 1.5 is replaced by font_capital_ems,
// and that fallback is cached too.
double capital_ems(const QFont& face) {
    thread_local QHash<QString, double> known;
    QFont probe(face);
    probe.setPixelSize(1000);
    const QString key = probe.key();
    if (const auto it = known.constFind(key); it != known.constEnd()) return *it;
    const double cap = QFontMetricsF(probe).capHeight() / 1000.0;
    // A face without capitals to measure takes the built-in proportion.
    const double ems = cap > 0.2 && cap < 1.5 ? cap : font_capital_ems;
    known.insert(key, ems);
    return ems;
}

namespace {

// The em in pixels of a drawing's text, whose capitals' height is given.
// A drawing's texts come one after another in one face: the last face's
// proportion is kept at hand.
double drawn_em(const TFont& font, const QFont& face) {
    struct last_face {
        std::string name;
        TFontStyles style = 0;
        TFontPitch pitch = TFontPitch::fpDefault;
        double ems = 0;
    };
    thread_local last_face last;
    // ems of zero marks an empty cache. A change of name, style or pitch measures again. A change
    // of size alone does not, since the ratio is size-free. With CapHeight 7.16 and ems 0.716 the
    // em is 10 px.
    if (last.ems == 0 || last.name != font.Name || last.style != font.Style || last.pitch != font.Pitch)
        last = {font.Name, font.Style, font.Pitch, capital_ems(face)};
    return font.CapHeight() / last.ems;
}

}  // namespace

// qfont has already rounded the em to a whole pixel size, and the scale undoes that rounding when
// painting. An em of 10.4 px gives pixel size 10 and scale_y 1.04. With width factor 0.8, scale_x
// is 1.04 × 0.8 = 0.832. A font without a capital height is only stretched across by its width
// factor.
scaled_font qfont_scaled(const TFont& font, int dpi) {
    scaled_font s{qfont(font, dpi)};
    if (font.CapHeight() > 0) {
        const double scale = drawn_em(font, s.font) / s.font.pixelSize();
        s.scale_x = scale * font.WidthFactor();
        s.scale_y = scale;
    } else if (font.WidthFactor() != 1) {
        s.scale_x = font.WidthFactor();
    }
    return s;
}

QFont qfont(const TFont& font, int dpi) {
    QFont f(qs(font.Name));
    f.setBold(font.Style & fsBold);
    f.setItalic(font.Style & fsItalic);
    f.setUnderline(font.Style & fsUnderline);
    f.setStrikeOut(font.Style & fsStrikeOut);
    const std::string lower = [&] {
        std::string s = font.Name;
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }();
    // The name is compared in lower case. "serif" counts only at the very start of the name, so a
    // name like "sans serif" falls through to SansSerif.
    if (font.Pitch == TFontPitch::fpFixed || lower.find("courier") != std::string::npos ||
        lower.find("mono") != std::string::npos || lower.find("console") != std::string::npos)
        f.setStyleHint(QFont::TypeWriter);
    else if (lower.find("times") != std::string::npos || lower.find("serif") == 0) f.setStyleHint(QFont::Serif);
    else f.setStyleHint(QFont::SansSerif);
    // Points become pixels rounded to the nearest whole pixel: 8 pt at 96 dpi gives (768 + 36) /
    // 72 = 11. The result is never below 1. A drawing's em is rounded and clamped to the range 1
    // to 100000.
    if (font.CapHeight() > 0) f.setPixelSize(static_cast<int>(std::clamp(std::lround(drawn_em(font, f)), 1L, 100000L)));
    else f.setPixelSize(std::max(1, (font.Size() * dpi + 36) / 72));
    return f;
}

// The point size is preferred. A font known only in pixels becomes a negative height of that many
// pixels. The style is rebuilt from the four flags alone, so any other style bits of base are
// dropped.
TFont tfont(const QFont& font, const TFont& base) {
    TFont t = base;
    t.Name = cp(font.family());
    if (font.pointSize() > 0) t.SetSize(font.pointSize());
    else if (font.pixelSize() > 0) t.SetHeight(-font.pixelSize());
    TFontStyles s = 0;
    if (font.bold()) s |= fsBold;
    if (font.italic()) s |= fsItalic;
    if (font.underline()) s |= fsUnderline;
    if (font.strikeOut()) s |= fsStrikeOut;
    t.Style = s;
    return t;
}

// "&&Save &As" gives "&Save As". A lone '&' at the end is dropped.
QString strip_accelerator(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace gui
