/*
 * Holds a document as runs of plain or bold text, merging an insert into the last run when its
 * boldness matches, and renders it as RTF: a header with one font and its size, then each run
 * escaped, bold ones inside a {\b ...} group.
 */
#include "files/rtf_document.h"

#include <algorithm>

#include "platform/sysutils.h"

namespace {

// With breaks on, CR LF, a lone CR and a lone LF each give one \par; the font name passes breaks
// off, so its control bytes all take the \'xx form, e.g. 0x0D as \'0d.
void put_escaped(std::string& out, std::string_view text, bool breaks) {
    static const char hex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (breaks && (c == '\r' || c == '\n')) {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\\par\r\n";
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c > 127 || c < 32) {
            out += "\\'";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

}  // namespace

void rtf_document::insert(std::string_view text, bool bold) {
    if (text.empty()) return;
    // Counts bytes, so a CR LF adds two.
    length_ += text.size();
    if (!runs_.empty() && runs_.back().bold == bold) runs_.back().text += text;
    else runs_.push_back({std::string(text), bold});
}

std::vector<text_run> rtf_document::runs_from(std::size_t from) const {
    // The runs are walked from the end: a document's pieces are asked for
    // as they are inserted.
    std::vector<text_run> out;
    // Example: runs "ab" plain and "cde" bold, from 1: left is 4, which takes all of "cde" and
    // then "b"; reversed, that gives [b, cde].
    std::size_t left = from < length_ ? length_ - from : 0;
    for (auto r = runs_.rbegin(); r != runs_.rend() && left > 0; ++r) {
        const std::size_t take = std::min(left, r->text.size());
        out.push_back({r->text.substr(r->text.size() - take), r->bold});
        left -= take;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::string rtf_document::plain_text() const {
    std::string out;
    for (const text_run& r : runs_) out += r.text;
    return out;
}

std::string rtf_escape(std::string_view text) {
    std::string out;
    put_escaped(out, text, true);
    return out;
}

std::string rtf_document::rtf() const {
    std::string out = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 ";
    put_escaped(out, font_name, false);
    // \fs counts half-points: 8 points gives \fs16.
    out += ";}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs" + IntToStr(2 * font_size) + " ";
    for (const text_run& r : runs_) {
        if (r.bold) out += "{\\b ";
        put_escaped(out, r.text, true);
        if (r.bold) out += "}";
    }
    out += "\r\n}\r\n";
    return out;
}
