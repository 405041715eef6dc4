#include "interchange/dxf_import_reader.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "drawing/dxf_lines.h"
#include "interchange/plan_numbers.h"
#include "model/messages.h"
#include "model/utils.h"
#include "platform/cp1250.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/processors.h"
#include "platform/sysutils.h"

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the value is the keyword (lower case), without regard to case.
bool is_keyword(std::string_view value, std::string_view keyword) {
    if (value.size() != keyword.size()) return false;
    for (std::size_t i = 0; i < value.size(); ++i)
        if (ascii_lower(value[i]) != keyword[i]) return false;
    return true;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// "\U+XXXX" escapes of characters the code page lacks, turned into
// Windows-1250 where it has them; others stay as written.
std::string unescape_unicode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (s.size() - i >= 7 && s[i] == '\\' && (s[i + 1] == 'U' || s[i + 1] == 'u') && s[i + 2] == '+') {
            char32_t cp = 0;
            bool hex = true;
            for (std::size_t j = i + 3; j < i + 7 && hex; ++j) {
                const char c = s[j];
                const int d = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
                hex = d >= 0;
                cp = cp * 16 + static_cast<char32_t>(d < 0 ? 0 : d);
            }
            const int b = hex ? unicode_to_cp1250(cp) : -1;
            if (b >= 0) {
                out += static_cast<char>(b);
                i += 7;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

// A real written as "[+-]digits[.digits][e[+-]digits]" (either decimal
// point), read at once; anything else is left to the full conversion. What
// the drawing reader converts (a point as the separator) is converted as it
// does, in place, without the copy.
bool plain_real(std::string_view s, double& out) {
    if (decimal_separator != '.' && decimal_separator != ',') return false;
    if (dxf_values::real_number(s, out)) return true;
    s = trimmed(s);
    char buf[64];
    if (s.empty() || s.size() >= sizeof buf) return false;
    std::size_t n = 0, i = 0;
    if (s[i] == '+' || s[i] == '-') {
        if (s[i] == '-') buf[n++] = '-';
        ++i;
    }
    std::size_t digits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) buf[n++] = s[i];
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
        buf[n++] = '.';
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) buf[n++] = s[i];
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        buf[n++] = 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) buf[n++] = s[i++];
        const std::size_t first = i;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) buf[n++] = s[i];
        if (i == first) return false;
    }
    if (i != s.size()) return false;
    return dxf_values::real_number(std::string_view(buf, n), out);
}

// The value as a number: as the program converts a typed number, with
// either decimal separator; false when it is none or not finite.
bool number(std::string_view value, double& out) {
    if (!plain_real(value, out) && !TryStrToFloat(fix_decimal_separator(value), out)) return false;
    return std::isfinite(out);
}

// The number rounded to `precision` decimals, or false: a value too large to
// round to them (far beyond any plan) is no coordinate.
bool rounded(double v, int precision, double& out) {
    try {
        out = round_to(static_cast<int8_t>(precision), v);
    } catch (const EMathError&) {
        return false;
    }
    return std::isfinite(out);
}

bool same_plan_point(const dxf_import_point& a, const dxf_import_point& b) { return a.x == b.x && a.y == b.y; }

// Whether the lower-cased value is the layer (lower-cased), compared byte
// by byte as the code page lowers them.
bool same_lower(std::string_view value, std::string_view lower) {
    if (value.size() != lower.size()) return false;
    for (std::size_t i = 0; i < value.size(); ++i)
        if (AnsiLowerChar(value[i]) != lower[i]) return false;
    return true;
}

// The pages of a mapped file that a walk has passed, given back every few
// megabytes and at the end of the walk: a file is read once a walk, and its
// pages would otherwise stay in memory beside what is read from them.
class passed_pages {
public:
    passed_pages(const mapped_file* file, std::string_view bytes, const char* from)
        : file_(file), base_(bytes.data()), done_(from), end_(bytes.data() + bytes.size()) {}
    ~passed_pages() { release(end_); }
    passed_pages(const passed_pages&) = delete;
    passed_pages& operator=(const passed_pages&) = delete;

    void passed(const char* pos) {
        if (pos - done_ >= step) release(pos);
    }

private:
    static constexpr std::ptrdiff_t step = std::ptrdiff_t{8} << 20;
    const mapped_file* file_;
    const char* base_;
    const char* done_;
    const char* end_;

    void release(const char* pos) {
        if (file_ && pos > done_)
            file_->release(static_cast<std::size_t>(done_ - base_), static_cast<std::size_t>(pos - base_));
        done_ = pos;
    }
};

}  // namespace

// --- the chains ----------------------------------------------------------------------

dxf_chains::dxf_chains(const dxf_point_lists& lists) {
    for (const dxf_chain& chain : lists) {
        start_chain();
        for (const dxf_import_point& p : chain) add_point(p);
    }
}

std::size_t dxf_chains::non_empty() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < size(); ++i) n += run_begin(i) != end_[i] && (joined_.empty() || !joined_[i]);
    return n;
}

std::size_t dxf_chains::point_count(std::size_t chain) const {
    std::size_t n = 0;
    each_point(chain, [&](const dxf_import_point&) { ++n; });
    return n;
}

dxf_chain dxf_chains::chain(std::size_t i) const {
    dxf_chain out;
    out.reserve(point_count(i));
    each_point(i, [&](const dxf_import_point& p) { out.push_back(p); });
    return out;
}

dxf_point_lists dxf_chains::lists() const {
    dxf_point_lists out;
    out.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) out.push_back(chain(i));
    return out;
}

void dxf_chains::clear() {
    points_ = {};
    end_ = {};
    next_ = {};
    joined_ = {};
}

void dxf_chains::append(const dxf_chains& more) {
    const std::size_t offset = points_.size();
    points_.reserve(offset + more.points_.size());
    end_.reserve(end_.size() + more.end_.size());
    for (std::size_t p = 0; p < more.points_.size(); ++p) points_.push_back(more.points_[p]);
    for (std::size_t c = 0; c < more.end_.size(); ++c) end_.push_back(more.end_[c] + offset);
}

void dxf_chains::close_last_chain() {
    const std::size_t first = run_begin(end_.size() - 1);
    if (points_.size() - first < 2 || same_plan_point(points_[first], points_.back())) return;
    dxf_import_point end = points_[first];
    end.bulge = 0;
    add_point(end);
}

// --- the drawing ---------------------------------------------------------------------

dxf_import_drawing::dxf_import_drawing(std::string bytes, std::size_t in_two_from)
    : copy_(std::move(bytes)), bytes_(copy_), in_two_from_(in_two_from) {
    read();
}

dxf_import_drawing::dxf_import_drawing(file_tag, std::string_view path)
    : file_(std::make_unique<mapped_file>(path)), bytes_(file_->bytes()) {
    read();
}

std::unique_ptr<dxf_import_drawing> dxf_import_drawing::from_file(std::string_view path) {
    return std::unique_ptr<dxf_import_drawing>(new dxf_import_drawing(file_tag{}, path));
}

dxf_import_drawing::~dxf_import_drawing() = default;

namespace {

// What the walk of the groups finds that the drawing keeps, as written:
// a layer's name, a version (whether it is UTF-8), the ENTITIES start.
struct found_group {
    enum class kind { layer, version, entities };
    kind what = kind::layer;
    dxf_lines::place at;  // where the group starts
    std::string name;     // a layer's
    bool utf8 = false;    // a version's
};

// How a walk ended: at the end of the text, told to stop, or at a code line
// that is no group code (its line and text).
struct walk_end {
    bool bad = false;
    int64_t line = 0;
    std::string text;
};

// Walks the groups from the place of `lines` on, passing what it finds to
// `found(found_group)` in file order and, before each record (a group of
// code 0), its start and keyword to `record(place, keyword)`, which ends
// the walk by returning false. A record's group changes nothing of what follows it but whether a
// layer's name is due, and that from the record alone: a walk begun at a
// record finds from there on what a walk from the start finds.
template <class Found, class Record>
walk_end walk_groups(dxf_lines& lines, passed_pages& pages, Found&& found, Record&& record) {
    bool layer_open = false;
    bool version_next = false;  // the group before was "$ACADVER"
    for (;;) {
        const dxf_lines::place before = lines.here();
        pages.passed(before.pos);
        int code = 0;
        std::string_view value;
        const dxf_lines::group_result r = lines.next_group(code, value);
        if (r == dxf_lines::group_result::bad_code) return {true, lines.line_number(), std::string(lines.line())};
        // A code line left without its value at the end is not read.
        if (r != dxf_lines::group_result::read) return {};
        if (code == 0 && !record(before, value)) return {};
        if (version_next && code == 1) {
            const std::string_view version = trimmed(value);
            found_group g{found_group::kind::version, before, {}, false};
            g.utf8 = version.size() >= 6 && (version[0] == 'A' || version[0] == 'a') &&
                     (version[1] == 'C' || version[1] == 'c') && version.substr(2) >= "1021";
            found(std::move(g));
        }
        version_next = code == 9 && trimmed(value) == "$ACADVER";
        if (layer_open && code == 2) {
            found(found_group{found_group::kind::layer, before, std::string(value), false});
            layer_open = false;
            continue;
        }
        // A layer's name belongs to its own record: the next record ends it.
        if (code == 0) layer_open = is_keyword(value, "layer");
        if (code == 2 && is_keyword(value, "entities"))
            found(found_group{found_group::kind::entities, before, {}, false});
    }
}

// A thread asked to stop and waited for when it leaves scope unjoined, as
// when what is read raises: it must not outlive what it reads.
struct joined_on_exit {
    std::thread& thread;
    std::atomic<bool>& stop;
    ~joined_on_exit() {
        if (!thread.joinable()) return;
        stop.store(true, std::memory_order_relaxed);
        thread.join();
    }
};

// Where a second walk may begin: the first line from the middle of the text
// on that reads as the code 0 and is followed by a line that begins with a
// letter (a record's keyword), within a megabyte; null when there is none.
// Whether it is a record indeed shows only when the first walk reaches it.
const char* second_walk_start(std::string_view bytes) {
    const char* p = bytes.data() + bytes.size() / 2;
    const char* const end = bytes.data() + bytes.size();
    const char* const stop = std::min(end, p + (std::ptrdiff_t{1} << 20));
    const auto line_end = [&](const char* from) { return std::find(from, end, '\n'); };
    p = line_end(p);
    while (p < stop) {
        const char* const first = p + 1;
        const char* const lf = line_end(first);
        if (lf == end) return nullptr;
        std::string_view code(first, static_cast<std::size_t>(lf - first));
        if (!code.empty() && code.back() == '\r') code.remove_suffix(1);
        if (trimmed(code) == "0" && end - lf > 1) {
            const char c = lf[1];
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return first;
        }
        p = lf;
    }
    return nullptr;
}

}  // namespace

void dxf_import_drawing::read() {
    dxf_lines lines(bytes_.data(), bytes_.data() + bytes_.size());
    passed_pages pages(file_.get(), bytes_, bytes_.data());
    entities_start_ = lines.here();
    bool entities_found = false;
    std::string buffer;
    const auto take = [&](const found_group& g, int64_t line_offset) {
        switch (g.what) {
            case found_group::kind::version: utf8_ = g.utf8; break;
            case found_group::kind::layer: layers_.emplace_back(layer_text(g.name, buffer)); break;
            case found_group::kind::entities:
                if (!entities_found) entities_start_ = {g.at.pos, g.at.line + line_offset};
                entities_found = true;
                break;
        }
    };

    // A large text is walked from its start and, at once on another
    // thread, from a record near its middle: when the first walk comes to
    // a record the second began or passed, it stops there and takes what
    // the second found from that record on (its lines counted on from the
    // first's). When the first walk meets none of the records the second
    // kept, the second was not walking groups: it is stopped and the first
    // walks on to the end.
    const char* const second = bytes_.size() >= in_two_from_ && usable_processors() > 1 ? second_walk_start(bytes_)
                                                                                        : nullptr;
    // The second walk's first records (the first walk looks for its own
    // among them) and, once it ended, what it found and how it ended.
    static constexpr std::size_t kept_records = 4096;
    struct second_walk {
        std::vector<dxf_lines::place> records;
        // Past its kept records, the first that begins a chain of its own
        // (a LINE or LWPOLYLINE): where a layer's reading may begin a
        // second part.
        dxf_lines::place part;
        std::vector<found_group> found;
        walk_end end;
        std::atomic<bool> records_ready{false};
        std::atomic<bool> stop{false};
        std::atomic<bool> failed{false};
    } other;
    std::thread thread;
    const joined_on_exit stop_second{thread, other.stop};
    if (second) {
        other.records.reserve(kept_records);
        try {
            thread = std::thread([&other, second, this] {
                try {
                    dxf_lines own(second, bytes_.data() + bytes_.size());
                    passed_pages own_pages(file_.get(), bytes_, second);
                    other.end = walk_groups(
                        own, own_pages, [&](found_group g) { other.found.push_back(std::move(g)); },
                        [&](dxf_lines::place at, std::string_view keyword) {
                            if (other.records.size() < kept_records) {
                                other.records.push_back(at);
                                if (other.records.size() == kept_records)
                                    other.records_ready.store(true, std::memory_order_release);
                            } else if (!other.part.pos &&
                                       (is_keyword(keyword, "line") || is_keyword(keyword, "lwpolyline"))) {
                                other.part = at;
                            }
                            return !other.stop.load(std::memory_order_relaxed);
                        });
                } catch (...) {
                    // What it found is not whole: the first walk goes on alone.
                    other.failed.store(true, std::memory_order_relaxed);
                }
                other.records_ready.store(true, std::memory_order_release);
            });
        } catch (const std::system_error&) {
        }
    }
    bool looking = thread.joinable();  // the first walk may still meet the second
    bool met = false;
    dxf_lines::place meeting;     // the record where the first walk stopped
    int64_t meeting_offset = 0;   // the first walk's line count there less the second's
    std::size_t next_record = 0;  // the second's first record not yet passed
    const auto record = [&](dxf_lines::place at, std::string_view) {
        if (!looking || at.pos < second) return true;
        while (!other.records_ready.load(std::memory_order_acquire)) std::this_thread::yield();
        const std::vector<dxf_lines::place>& records = other.records;
        while (next_record < records.size() && records[next_record].pos < at.pos) ++next_record;
        if (next_record < records.size() && records[next_record].pos == at.pos) {
            met = true;
            meeting = at;
            meeting_offset = at.line - records[next_record].line;
            return false;
        }
        if (next_record == records.size()) {
            looking = false;
            other.stop.store(true, std::memory_order_relaxed);
        }
        return true;
    };
    const auto take_own = [&](const found_group& g) { take(g, 0); };
    walk_end end = walk_groups(lines, pages, take_own, record);
    if (thread.joinable()) {
        if (!met) other.stop.store(true, std::memory_order_relaxed);
        thread.join();
    }
    if (met && other.failed.load(std::memory_order_relaxed)) {
        // The first walk goes on from the record where it stopped.
        looking = false;
        lines.go_to(meeting);
        end = walk_groups(lines, pages, take_own, record);
    } else if (met) {
        walked_in_two_ = true;
        for (const found_group& g : other.found)
            if (g.at.pos >= meeting.pos) take(g, meeting_offset);
        if (other.part.pos > meeting.pos) second_part_ = {other.part.pos, other.part.line + meeting_offset};
        end = std::move(other.end);
        end.line += meeting_offset;
    }
    if (end.bad) {
        problem_ = {dxf_import_problem::kind::damaged, end.line, std::move(end.text)};
        layers_.clear();
        return;
    }
    if (layers_.empty()) problem_ = {dxf_import_problem::kind::damaged, -1, {}};
}

std::string_view dxf_import_drawing::layer_text(std::string_view raw, std::string& buffer) const {
    bool plain = true;
    for (const char c : raw)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\') plain = false;
    if (plain) return raw;
    buffer = utf8_ ? utf8_to_cp1250(raw) : unescape_unicode(raw);
    return buffer;
}

namespace {

// The entity being read, from its code 0 group to the next one.
enum class entity_kind { other, line, polyline, vertex, lwpolyline, arc, insert, text };

// The reading of one layer's chains, a group at a time: what a walk of the
// groups carries from one to the next.
class layer_walk {
public:
    layer_walk(const dxf_import_drawing& drawing, std::string_view layer, int precision, dxf_chains& chains,
               const column_kind* z_column)
        : drawing_(drawing),
          layer_(layer),
          layer_lower_(AnsiLowerCase(layer)),
          precision_(precision),
          chains_(chains),
          x_range_(typed_range_of(column_kind::wsplx)),
          y_range_(typed_range_of(column_kind::wsply)),
          z_range_(z_column ? &typed_range_of(*z_column) : nullptr) {}

    // A walk begun at a record of its own: it notes whether it met a
    // VERTEX or SEQEND before a POLYLINE, whose reading would take what
    // came before that record.
    void begin_at_record() { fresh_ = true; }
    bool took_from_before() const { return took_from_before_; }

    // The next group, on the line given; false at a value that stops the
    // reading (problem() says which).
    bool group(int code, std::string_view value, int64_t line) {
        line_ = line;
        if (y_next_) {
            // y is the next group's value, whatever its code.
            if (code == 0) return end_before_record();
            y_next_ = false;
            if (!read(value, 'Y', a_.y)) return false;
            if (chains_.last_chain_empty() || !same_plan_point(chains_.last_point(), a_)) chains_.add_point(a_);
            return true;
        }
        if (code == 0) {
            finish();
            start_record(value);
            return true;
        }
        switch (kind_) {
            case entity_kind::other: break;
            case entity_kind::line: {
                if (!match_) {
                    match_ = code == 8 && same_lower(drawing_.layer_text(value, buffer_), layer_lower_);
                    break;
                }
                double* target = nullptr;
                char axis = 'Z';
                switch (code) {
                    case 10: target = &a_.x, axis = 'X'; break;
                    case 20: target = &a_.y, axis = 'Y'; break;
                    case 30: target = &a_.z; break;
                    case 11: target = &b_.x, axis = 'X'; break;
                    case 21: target = &b_.y, axis = 'Y'; break;
                    case 31: target = &b_.z; break;
                    default: break;
                }
                if (target && !read(value, axis, *target)) return false;
                break;
            }
            case entity_kind::arc:
                if (code == 8 && on_layer(code, value)) ++arcs_;
                break;
            case entity_kind::insert:
                if (code == 8 && on_layer(code, value)) ++inserts_;
                break;
            case entity_kind::text:
                // Its first alignment point and its value; a coordinate that
                // is no number leaves the text out.
                if (code == 8) match_ = on_layer(code, value);
                else if (code == 10) text_placed_ = number(value, text_.x) && text_placed_;
                else if (code == 20) text_placed_ = number(value, text_.y) && text_placed_;
                else if (code == 1) text_.text = drawing_.layer_text(value, buffer_);
                break;
            case entity_kind::polyline:
                if (code == 8) polyline_match_ = on_layer(code, value);
                if (code == 70) polyline_closed_ = closed_flag(code, value);
                break;
            case entity_kind::vertex: {
                if (!match_) {
                    match_ = polyline_match_ || on_layer(code, value);
                    break;
                }
                if (code == 42) return read_bulge(value, a_.bulge);
                double* target = code == 10 ? &a_.x : code == 20 ? &a_.y : code == 30 ? &a_.z : nullptr;
                if (target && !read(value, code == 10 ? 'X' : code == 20 ? 'Y' : 'Z', *target)) return false;
                break;
            }
            case entity_kind::lwpolyline:
                if (code == 70) closed_ = closed_flag(code, value);
                if (!match_) {
                    if (on_layer(code, value)) {
                        match_ = true;
                        chains_.start_chain();
                    }
                    break;
                }
                if (code == 42) {
                    // The arc from the vertex just read (or from the one it
                    // repeats) to the next.
                    double bulge = 0;
                    if (!read_bulge(value, bulge)) return false;
                    if (!chains_.last_chain_empty()) chains_.set_last_bulge(bulge);
                    break;
                }
                if (code != 10) break;
                a_ = {};
                if (!read(value, 'X', a_.x)) return false;
                y_next_ = true;
                x_text_ = value;
                x_line_ = line;
                break;
        }
        return true;
    }

    // The entity being read ends (at a record's group, or at the end of
    // the text): false when an LWPOLYLINE's x waits for its y.
    bool end_before_record() {
        if (y_next_) {
            bad_ = {dxf_import_problem::kind::bad_number, x_line_, std::string(x_text_)};
            return false;
        }
        finish();
        return true;
    }
    // A record begins with its keyword.
    void start_record(std::string_view value) {
        keyword_ = value;
        kind_ = entity_kind::other;
        match_ = false;
        closed_ = false;
        a_ = b_ = {};
        if (is_keyword(value, "line")) {
            kind_ = entity_kind::line;
            new_chain_ = true;
        } else if (is_keyword(value, "seqend")) {
            took_from_before_ = took_from_before_ || fresh_;
            if (chains_.size() > polyline_chains_ && !chains_.last_chain_empty()) {
                if (polyline_match_ && polyline_closed_) chains_.close_last_chain();
                chains_.set_last_bulge(0);
            }
            new_chain_ = true;
            polyline_match_ = false;
        } else if (is_keyword(value, "polyline")) {
            kind_ = entity_kind::polyline;
            fresh_ = false;
            polyline_match_ = false;
            polyline_closed_ = false;
            polyline_chains_ = chains_.size();
        } else if (is_keyword(value, "vertex")) {
            took_from_before_ = took_from_before_ || fresh_;
            kind_ = entity_kind::vertex;
        } else if (is_keyword(value, "lwpolyline")) {
            kind_ = entity_kind::lwpolyline;
            new_chain_ = true;
        } else if (is_keyword(value, "arc")) {
            kind_ = entity_kind::arc;
        } else if (is_keyword(value, "insert")) {
            kind_ = entity_kind::insert;
        } else if (is_keyword(value, "text")) {
            kind_ = entity_kind::text;
            text_ = {};
            text_placed_ = true;
        }
    }

    // The ARC entities met on the layer, and its block references (INSERT).
    std::size_t arcs() const { return arcs_; }
    std::size_t inserts() const { return inserts_; }
    // The TEXT entities met on the layer.
    std::vector<dxf_import_text>& texts() { return texts_; }

    const dxf_import_problem& problem() const { return bad_; }

private:
    const dxf_import_drawing& drawing_;
    std::string_view layer_;
    std::string layer_lower_;
    int precision_;
    dxf_chains& chains_;
    const typed_range& x_range_;
    const typed_range& y_range_;
    const typed_range* z_range_;
    std::string buffer_;
    dxf_import_problem bad_;
    std::string_view keyword_;  // the entity's keyword as written
    int64_t line_ = 0;          // the line of the group being read

    std::size_t arcs_ = 0;
    std::size_t inserts_ = 0;
    std::vector<dxf_import_text> texts_;
    dxf_import_text text_;
    bool text_placed_ = true;
    bool new_chain_ = true;
    bool polyline_match_ = false;
    bool polyline_closed_ = false;
    std::size_t polyline_chains_ = 0;  // the chain count when the matched polyline began
    bool fresh_ = false;               // begun at a record, no POLYLINE met yet
    bool took_from_before_ = false;
    // The entity being read.
    entity_kind kind_ = entity_kind::other;
    bool match_ = false;
    bool closed_ = false;
    dxf_import_point a_, b_;
    // An LWPOLYLINE's x waits for the next group's value as its y.
    bool y_next_ = false;
    std::string_view x_text_;
    int64_t x_line_ = 0;

    // A coordinate of the axis, checked against its range, then rounded.
    bool read(std::string_view value, char axis, double& out) {
        double v = 0;
        if (!number(value, v)) {
            bad_ = {dxf_import_problem::kind::bad_number, line_, std::string(value)};
            return false;
        }
        const typed_range* range = axis == 'X' ? &x_range_ : axis == 'Y' ? &y_range_ : z_range_;
        if (range && (v < range->low || v > range->high)) {
            bad_ = {dxf_import_problem::kind::out_of_range, line_, std::string(trimmed(value))};
            bad_.entity = keyword_;
            bad_.axis = axis;
            bad_.low = range->low;
            bad_.high = range->high;
            return false;
        }
        if (rounded(v, precision_, out)) return true;
        bad_ = {dxf_import_problem::kind::bad_number, line_, std::string(value)};
        return false;
    }
    // A bulge: a number within a million either way, as it stands.
    bool read_bulge(std::string_view value, double& out) {
        constexpr double most = 1e6;
        double v = 0;
        if (!number(value, v)) {
            bad_ = {dxf_import_problem::kind::bad_number, line_, std::string(value)};
            return false;
        }
        if (std::fabs(v) > most) {
            bad_ = {dxf_import_problem::kind::out_of_range, line_, std::string(trimmed(value))};
            bad_.entity = keyword_;
            bad_.axis = 'B';
            bad_.low = -most;
            bad_.high = most;
            return false;
        }
        out = v;
        return true;
    }
    bool on_layer(int code, std::string_view value) {
        return code == 8 && drawing_.layer_text(value, buffer_) == layer_;
    }
    static bool closed_flag(int code, std::string_view value) {
        int32_t flags = 0;
        return code == 70 && dxf_values::whole_number(value, flags) && (flags & 1) != 0;
    }
    void finish() {
        if (!match_) return;
        if (kind_ == entity_kind::text && text_placed_) texts_.push_back(text_);
        if (kind_ == entity_kind::line) {
            chains_.start_chain();
            chains_.add_point(a_);
            chains_.add_point(b_);
        }
        if (kind_ == entity_kind::vertex) {
            if (new_chain_) {
                chains_.start_chain();
                new_chain_ = false;
            }
            chains_.add_point(a_);
        }
        if (kind_ == entity_kind::lwpolyline && !chains_.last_chain_empty()) {
            if (closed_) chains_.close_last_chain();
            chains_.set_last_bulge(0);
        }
    }
};

// Room for as many points and chains as `bytes` of text can hold (a point
// takes at least its two coordinates' groups, ten bytes; a chain at least
// an entity's start and a point, sixteen), so that the arrays are never
// copied as they grow; the room not filled is never touched. Without the
// address space for it they grow as they are filled.
void reserve_for(dxf_chains& chains, std::size_t bytes) {
    try {
        chains.reserve(bytes / 10, bytes / 16);
    } catch (const std::bad_alloc&) {
        chains.clear();
    }
}

}  // namespace

dxf_import_problem dxf_import_drawing::chains(std::string_view layer, int precision, dxf_chains& chains,
                                              const column_kind* z_column, std::size_t* arcs, std::size_t* inserts,
                                              std::vector<dxf_import_text>* texts) const {
    chains.clear();
    if (arcs) *arcs = 0;
    if (inserts) *inserts = 0;
    if (texts) texts->clear();
    if (problem_) return problem_;
    reserve_for(chains, bytes_.size());
    layer_walk walk(*this, layer, precision, chains, z_column);
    const auto fail = [&](const dxf_import_problem& bad) {
        chains.clear();
        return bad;
    };
    const char* const end = bytes_.data() + bytes_.size();

    // The part from a record found near the middle (an entity that begins
    // a chain of its own) is read at once on another thread into chains of
    // its own, added to these when this walk reaches that record; unless
    // it took from before that record, when this walk reads it as well.
    struct second_part {
        dxf_chains chains;
        dxf_import_problem bad;
        std::size_t arcs = 0;
        std::size_t inserts = 0;
        std::vector<dxf_import_text> texts;
        bool usable = false;
        std::atomic<bool> stop{false};
    } other;
    const char* const split = second_part_.pos > entities_start_.pos ? second_part_.pos : nullptr;
    std::thread thread;
    const joined_on_exit stop_second{thread, other.stop};
    if (split) {
        try {
            thread = std::thread([&] {
                try {
                    reserve_for(other.chains, static_cast<std::size_t>(end - split));
                    layer_walk own(*this, layer, precision, other.chains, z_column);
                    own.begin_at_record();
                    dxf_lines lines(bytes_.data(), end);
                    lines.go_to(second_part_);
                    passed_pages pages(file_.get(), bytes_, split);
                    bool read = true;
                    for (;;) {
                        int code = 0;
                        std::string_view value;
                        pages.passed(lines.here().pos);
                        if (lines.next_group(code, value) != dxf_lines::group_result::read) break;
                        read = own.group(code, value, lines.line_number());
                        if (own.took_from_before() || other.stop.load(std::memory_order_relaxed)) return;
                        if (!read) break;
                    }
                    if (read) own.end_before_record();
                    other.bad = own.problem();
                    other.arcs = own.arcs();
                    other.inserts = own.inserts();
                    other.texts = std::move(own.texts());
                    other.usable = true;
                } catch (...) {
                    other.usable = false;
                }
            });
        } catch (const std::system_error&) {
        }
    }

    dxf_lines lines(bytes_.data(), end);
    lines.go_to(entities_start_);
    passed_pages pages(file_.get(), bytes_, entities_start_.pos);
    for (;;) {
        int code = 0;
        std::string_view value;
        pages.passed(lines.here().pos);
        const char* const at = lines.here().pos;
        if (lines.next_group(code, value) != dxf_lines::group_result::read) break;
        if (at == split && thread.joinable()) {
            // The second part's record: this part's last entity ends here.
            if (!walk.end_before_record()) return fail(walk.problem());
            thread.join();
            if (other.usable) {
                if (other.bad) return fail(other.bad);
                chains.append(other.chains);
                if (arcs) *arcs = walk.arcs() + other.arcs;
                if (inserts) *inserts = walk.inserts() + other.inserts;
                if (texts) {
                    *texts = std::move(walk.texts());
                    texts->insert(texts->end(), other.texts.begin(), other.texts.end());
                }
                return {};
            }
            walk.start_record(value);
            continue;
        }
        if (!walk.group(code, value, lines.line_number())) return fail(walk.problem());
    }
    if (!walk.end_before_record()) return fail(walk.problem());
    if (arcs) *arcs = walk.arcs();
    if (inserts) *inserts = walk.inserts();
    if (texts) *texts = std::move(walk.texts());
    return {};
}

namespace {

// The chains whose last point is one plan point, each point's in a binary
// heap of chain indices (smallest on top) that stands in a slice of one
// array: a join takes a chain out of one heap and puts it into the heap
// another chain leaves, so no heap outgrows the chains it began with.
class chains_by_last_point {
public:
    // `last[i]`: the number of chain i's last point, or `none` for an
    // empty chain; points are numbered 0..points-1.
    chains_by_last_point(const grown_array<uint32_t>& last, uint32_t points) {
        begin_.assign(points + 1, 0);
        size_.assign(points, 0);
        at_.assign(last.size(), none);
        for (std::size_t i = 0; i < last.size(); ++i)
            if (last[i] != none) ++begin_[last[i] + 1];
        for (uint32_t p = 0; p < points; ++p) begin_[p + 1] += begin_[p];
        heap_.assign(begin_[points], 0);
        // In index order each slice is a heap already.
        for (uint32_t i = 0; i < last.size(); ++i)
            if (last[i] != none) place(last[i], size_[last[i]]++, i);
    }

    static constexpr uint32_t none = static_cast<uint32_t>(-1);

    // The smallest chain of the point other than `not_this`; none when
    // there is no other.
    uint32_t smallest_but(uint32_t point, uint32_t not_this) const {
        const uint32_t n = size_[point];
        if (n == 0) return none;
        const uint32_t* h = heap_.data() + begin_[point];
        if (h[0] != not_this) return h[0];
        // The next smallest is a child of the top.
        if (n == 1) return none;
        if (n == 2) return h[1];
        return std::min(h[1], h[2]);
    }

    void insert(uint32_t point, uint32_t chain) {
        const uint32_t k = size_[point]++;
        place(point, k, chain);
        up(point, k);
    }

    void erase(uint32_t point, uint32_t chain) {
        const uint32_t k = at_[chain];
        const uint32_t last = --size_[point];
        at_[chain] = none;
        if (k == last) return;
        const uint32_t moved = heap_[begin_[point] + last];
        place(point, k, moved);
        up(point, k);
        down(point, at_[moved]);
    }

private:
    grown_array<uint32_t> begin_;  // each point's slice of `heap_`
    grown_array<uint32_t> size_;
    grown_array<uint32_t> heap_;
    grown_array<uint32_t> at_;  // each chain's place in its point's heap

    void place(uint32_t point, uint32_t k, uint32_t chain) {
        heap_[begin_[point] + k] = chain;
        at_[chain] = k;
    }
    void up(uint32_t point, uint32_t k) {
        uint32_t* h = heap_.data() + begin_[point];
        while (k > 0) {
            const uint32_t parent = (k - 1) / 2;
            if (h[parent] < h[k]) break;
            swap_places(h, parent, k);
            k = parent;
        }
    }
    void down(uint32_t point, uint32_t k) {
        uint32_t* h = heap_.data() + begin_[point];
        const uint32_t n = size_[point];
        for (;;) {
            uint32_t least = k;
            for (const uint32_t child : {2 * k + 1, 2 * k + 2})
                if (child < n && h[child] < h[least]) least = child;
            if (least == k) return;
            swap_places(h, least, k);
            k = least;
        }
    }
    void swap_places(uint32_t* h, uint32_t a, uint32_t b) {
        std::swap(h[a], h[b]);
        at_[h[a]] = a;
        at_[h[b]] = b;
    }
};

}  // namespace

std::size_t join_chains(dxf_chains& chains) {
    constexpr uint32_t none = chains_by_last_point::none;
    const std::size_t n = chains.size();
    const bool linked = !chains.next_.empty();
    const auto next_run = [&](uint32_t run) { return linked ? chains.next_[run] : dxf_chains::no_run; };
    // Every chain's first and last point numbered, and its last run. Chains
    // that follow one another mostly meet: a point of the chain before is
    // tried first.
    grown_array<uint32_t> first, last, tail;
    first.assign(n, none);
    last.assign(n, none);
    tail.assign(n, 0);
    // Where each chain's last point stands among the points: the last
    // point of its tail run, or of an earlier run where the runs after it
    // add no point (a run's first point is the one before's last).
    grown_array<std::size_t> last_at;
    last_at.assign(n, 0);
    uint32_t points = 0;
    {
        std::size_t filled = 0;
        for (std::size_t i = 0; i < n; ++i) filled += chains.run_begin(i) != chains.end_[i];
        // Keyed by the point's place in the chains' points.
        const auto position_of = [&](uint32_t key) {
            const dxf_import_point& p = chains.points_[key];
            return std::pair{p.x, p.y};
        };
        plan_numbers numbers(position_of, filled);
        std::size_t recent[2] = {0, 0};
        uint32_t recent_number[2] = {none, none};
        const auto number = [&](std::size_t at) {
            const dxf_import_point& p = chains.points_[at];
            for (int r = 0; r < 2; ++r)
                if (recent_number[r] != none && same_plan_point(chains.points_[recent[r]], p)) return recent_number[r];
            return numbers.number(static_cast<uint32_t>(at), p.x, p.y);
        };
        // The table's entries a few chains ahead are fetched while these
        // are numbered: the look-ups go all over the table.
        constexpr std::size_t ahead = 8;
        const auto fetch = [&](std::size_t at) { numbers.prefetch(chains.points_[at].x, chains.points_[at].y); };
        for (std::size_t i = 0; i < n; ++i) {
            if (i + ahead < n && chains.run_begin(i + ahead) != chains.end_[i + ahead]) {
                fetch(chains.run_begin(i + ahead));
                fetch(chains.end_[i + ahead] - 1);
            }
            const auto c = static_cast<uint32_t>(i);
            tail[i] = c;
            if (chains.run_begin(i) == chains.end_[i] || (linked && chains.joined_[i])) continue;
            last_at[i] = chains.end_[i] - 1;
            while (next_run(tail[i]) != dxf_chains::no_run) {
                tail[i] = next_run(tail[i]);
                if (chains.end_[tail[i]] - chains.run_begin(tail[i]) > 1) last_at[i] = chains.end_[tail[i]] - 1;
            }
            const std::size_t a = chains.run_begin(i), b = last_at[i];
            first[i] = number(a);
            last[i] = number(b);
            recent[0] = a;
            recent[1] = b;
            recent_number[0] = first[i];
            recent_number[1] = last[i];
        }
        points = numbers.count();
    }

    // How many chains begin and end at each point: where more than one does,
    // routes branch there, and which of them continues which is the user's
    // choice, so none is joined there.
    std::vector<uint32_t> begin_count(points, 0), end_count(points, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (first[i] == none) continue;
        ++begin_count[first[i]];
        ++end_count[last[i]];
    }
    chains_by_last_point by_last(last, points);
    std::size_t joins = 0;
    for (std::size_t k = n; k-- > 0;) {
        if (first[k] == none || begin_count[first[k]] > 1 || end_count[first[k]] > 1) continue;
        const auto own = static_cast<uint32_t>(k);
        const uint32_t target = by_last.smallest_but(first[k], own);
        if (target == none) continue;
        // The target's last point becomes the joined chain's last; the
        // chain's runs follow the target's.
        by_last.erase(first[k], target);
        by_last.erase(last[k], own);
        by_last.insert(last[k], target);
        last[target] = last[k];
        if (chains.next_.empty()) {
            chains.next_.assign(n, dxf_chains::no_run);
            chains.joined_.assign(n, false);
        }
        chains.next_[tail[target]] = own;
        // The target's last point leads on into the chain's second point,
        // along the arc that left the chain's first; the chain's last point
        // is the joined chain's, unless the chain is that one point alone.
        chains.points_[last_at[target]].bulge = chains.points_[chains.run_begin(k)].bulge;
        if (last_at[k] != chains.run_begin(k)) last_at[target] = last_at[k];
        tail[target] = tail[k];
        chains.joined_[k] = true;
        ++joins;
    }
    return joins;
}

std::string dxf_import_message(const dxf_import_problem& problem, std::string_view file_name) {
    std::string text;
    if (problem.what == dxf_import_problem::kind::bad_number)
        text = format_language_text(msg("msg_DxfImportBadNumber", "Niepoprawna wartość liczbowa \"%s\" w pliku %s"_cp),
                                    {problem.text, std::string(file_name)});
    else if (problem.what == dxf_import_problem::kind::out_of_range && problem.axis == 'B')
        text = format_language_text(
            msg("msg_DxfImportBulgeOutOfRange",
                "Łuk (wybrzuszenie %s) obiektu %s w pliku %s leży poza zakresem, jaki import przyjmuje (od %s do %s)."_cp),
            {problem.text, problem.entity, std::string(file_name), FloatToStr(problem.low), FloatToStr(problem.high)});
    else if (problem.what == dxf_import_problem::kind::out_of_range)
        text = format_language_text(
            msg("msg_DxfImportOutOfRange",
                "Współrzędna %s = %s obiektu %s w pliku %s leży poza zakresem, jaki projekt może przechować (od %s do %s)."_cp),
            {std::string(1, problem.axis), problem.text, problem.entity, std::string(file_name),
             FloatToStr(problem.low), FloatToStr(problem.high)});
    else
        text =
            format_language_text(msg("msg_FileCorrupted", "Uszkodzony plik: %s%s"), {"\r\n", std::string(file_name)});
    if (problem.line >= 0)
        text += format_language_text(msg("msg_DrawingFileLine", "%sNastąpił błąd w lub w pobliżu linii numer %d"_cp),
                                     {"\r\n", problem.line});
    return text;
}
