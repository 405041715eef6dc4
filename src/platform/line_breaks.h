// The first CR or LF of a text from a position. A plain scan: the library's
// find_first_of with two characters searches the pair once per character.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

inline std::size_t find_line_break(std::string_view text, std::size_t from = 0) {
    for (std::size_t i = from; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n') return i;
    return std::string_view::npos;
}

// The lines of a text: a CR LF, an LF or a lone CR ends a line; a last
// line without an ending counts too. `ended` (when given) gets the number
// of lines ended by a line break.
inline std::vector<std::string_view> text_lines(std::string_view text, std::size_t* ended = nullptr) {
    std::vector<std::string_view> lines;
    std::size_t start = 0, breaks = 0;
    while (start < text.size()) {
        const std::size_t end = find_line_break(text, start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        ++breaks;
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    if (ended) *ended = breaks;
    return lines;
}
