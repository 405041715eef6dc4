// The lines and groups of a DXF text, as views into its bytes: shared by the
// drawing reader and the import of routes from a drawing.
//
// A line ends at LF or CR LF, a lone CR is dropped, a line is cut at 255
// characters, and a last line that no line end closes is not read. A group
// is a code line (trimmed and read as a whole number of 0 or more; empty
// lines before it are skipped) followed by its value line.
#pragma once

#include <cstdint>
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
    bool read_line();
    std::string_view line() const { return line_; }
    // Lines read so far: the number of the current line, counted from 1.
    int64_t line_number() const { return line_count_; }

    enum class group_result { read, end, bad_code, unexpected_end };
    // The next group: `read` with code and value set; `end` when no code
    // line is left; `bad_code` when the code line is no group code (the
    // line is current); `unexpected_end` when the value line is missing.
    group_result next_group(int& code, std::string_view& value);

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
