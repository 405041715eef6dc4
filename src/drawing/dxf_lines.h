// The lines and groups of a DXF text, as views into its bytes: shared by the
// drawing reader and the import of routes from a drawing.
//
// A line ends at LF or CR LF, a lone CR is dropped, a line is cut at 255
// characters, and a last line that no line end closes is not read. A group
// is a code line (trimmed and read as a whole number of 0 or more; empty
// lines before it are skipped) followed by its value line.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>

class dxf_lines {
public:
    dxf_lines() = default;
    dxf_lines(const char* begin, const char* end) { start(begin, end); }
    dxf_lines(const dxf_lines&) = delete;
    dxf_lines& operator=(const dxf_lines&) = delete;
    // Reading starts again at `begin`, line 0.
    void start(const char* begin, const char* end);

    // The next line into line(); false at the end.
    bool read_line() {
        if (pos_ >= end_) return false;
        const char* const start = pos_;
        const char* const stop = line_break(start);
        if (stop < end_ && *stop == '\n') {
            pos_ = stop + 1;
        } else if (end_ - stop > 1 && stop[1] == '\n') {
            // A CR and the LF after it.
            pos_ = stop + 2;
        } else {
            // A lone CR, or no line end at all.
            return read_line_slowly();
        }
        ++line_count_;
        const auto length = static_cast<std::size_t>(stop - start);
        line_ = std::string_view(start, length < max_line_length ? length : max_line_length);
        return true;
    }
    std::string_view line() const { return line_; }
    // Lines read so far: the number of the current line, counted from 1.
    int64_t line_number() const { return line_count_; }

    enum class group_result { read, end, bad_code, unexpected_end };
    // The next group: `read` with code and value set; `end` when no code
    // line is left; `bad_code` when the code line is no group code (the
    // line is current); `unexpected_end` when the value line is missing.
    group_result next_group(int& code, std::string_view& value) {
        do {
            if (!read_line()) return group_result::end;
        } while (line_.empty());
        int32_t c = 0;
        if (!group_code(line_, c)) return group_result::bad_code;
        if (!read_line()) return group_result::unexpected_end;
        code = c;
        value = line_;
        return group_result::read;
    }

    // A place to come back to, with its line number.
    struct place {
        const char* pos = nullptr;
        int64_t line = 0;
    };
    place here() const { return {pos_, line_count_}; }
    void go_to(place p) {
        pos_ = p.pos;
        line_count_ = p.line;
    }

private:
    static constexpr std::size_t max_line_length = 255;
    // The first CR or LF from `p` on; end_ when there is none. Eight bytes
    // are looked at at once while eight are left.
    const char* line_break(const char* p) const {
        constexpr uint64_t ones = 0x0101010101010101u;
        constexpr uint64_t highs = 0x8080808080808080u;
        while (end_ - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, sizeof w);
            const uint64_t lf = w ^ (ones * '\n');
            const uint64_t cr = w ^ (ones * '\r');
            // The lowest byte that is zero in either sets its high bit
            // (bits above it may be set falsely; the lowest is exact).
            const uint64_t found = (((lf - ones) & ~lf) | ((cr - ones) & ~cr)) & highs;
            if (found) return p + (std::countr_zero(found) >> 3);
            p += 8;
        }
        while (p < end_ && *p != '\n' && *p != '\r') ++p;
        return p;
    }
    bool read_line_slowly();
    // A group code: a whole number of 0 or more. Codes of up to three
    // digits, right-aligned or not, are taken at once.
    static bool group_code(std::string_view s, int32_t& out) {
        std::size_t i = 0;
        while (i < s.size() && s[i] == ' ') ++i;
        const std::size_t digits = s.size() - i;
        if (digits >= 1 && digits <= 3) {
            int32_t v = 0;
            for (; i < s.size(); ++i) {
                const char c = s[i];
                if (c < '0' || c > '9') break;
                v = v * 10 + (c - '0');
            }
            if (i == s.size()) {
                out = v;
                return true;
            }
        }
        return any_group_code(s, out);
    }
    static bool any_group_code(std::string_view s, int32_t& out);

    const char* begin_ = nullptr;
    const char* end_ = nullptr;
    const char* pos_ = nullptr;
    int64_t line_count_ = 0;
    std::string_view line_;
    std::deque<std::string> mended_lines_;  // lines that held a lone CR, without it
};

// Text helpers of the readers of DXF values.
namespace dxf_values {
// A whole number with blanks around it and one sign, in the range of int32.
bool whole_number(std::string_view s, int32_t& out);
// A real with blanks around it and one sign; "." is the only decimal point;
// infinities, NaN, hexadecimal and values out of range do not convert.
bool real_number(std::string_view s, double& out);
}  // namespace dxf_values
