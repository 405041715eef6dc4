// The template and text filters on any text: block markers, tag names,
// replacements, the small text filters and the reading of an amount a
// person types or pastes.
#include <cstdlib>
#include <string>

#include "files/utils.h"
#include "platform/exceptions.h"
#include "platform/sysutils.h"
#include "fuzz_support.h"

namespace {

// Every opening block marker begins a line (when the text had no marker
// bytes of its own), and none is left unmarked (when no block name has
// modifiers, which may quote a "<_").
void check_blocks(std::string_view text, const std::string& out) {
    if (text.find('\x8b') == std::string_view::npos) {
        for (size_t at = out.find("\x8b_"); at != std::string::npos; at = out.find("\x8b_", at + 1))
            expect(at == 0 || out[at - 1] == '\n');
    }
    if (text.find('|') == std::string_view::npos) expect(out.find("<_") == std::string::npos);
}

std::string without_leading_zeros(const std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

// An amount typed or pasted: refused by design (the conversion error), or
// read as "0" and digits whatever the system's decimal sign, never from a
// negative text, and its plain form (whole, the separator, two decimals)
// reads back as the same amount.
void check_amount(std::string_view text) {
    std::string digits;
    try {
        digits = to_hundredths_text(text);
    } catch (const EConvertError&) {
        return;
    }
    expect(!digits.empty() && digits[0] == '0');
    expect(digits.find_first_not_of("0123456789") == std::string::npos);
    const std::size_t start = std::string_view(text).find_first_not_of(" \t\r\n");
    expect(start == std::string_view::npos || text[start] != '-');
    const char kept = decimal_separator;
    decimal_separator = kept == ',' ? '.' : ',';
    expect(to_hundredths_text(text) == digits);
    decimal_separator = kept;
    if (digits.size() < 3) return;  // the empty text
    const std::string plain = "0" + digits.substr(0, digits.size() - 2) + kept + digits.substr(digits.size() - 2);
    expect(without_leading_zeros(to_hundredths_text(plain)) == without_leading_zeros(digits));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = input_text(data, size);
    std::string out;
    for (const char* type : {"txt", "htm", "rtf"}) {
        normalize_template_blocks(text, type, out);
        check_blocks(text, out);
    }
    for (const char* marker : {"@_", "<_", "</", "\x8b_"}) tag_name_after(text, marker, out);

    // Pattern, replacement and text separated by 0 bytes.
    const auto [pattern, rest] = split_input(text, '\0');
    const auto [replacement, subject] = split_input(rest, '\0');
    const std::string replaced = replace_all(pattern, replacement, subject);
    // Each pass either shortens the text or leaves what it put in alone.
    if (!pattern.empty() && replacement.size() < pattern.size()) expect(replaced.size() <= subject.size());
    if (!pattern.empty() && replacement.size() >= pattern.size())
        expect(replaced.size() <= subject.size() / pattern.size() * replacement.size() + subject.size());
    string_replace_all(pattern, replacement, subject);
    delete_substring(subject, pattern, 0);
    delete_substring(subject, pattern, 2);
    replace_dxf_code(subject, pattern, out);

    polish_to_ascii(text);
    clean_file_name(text);
    digits_only(text);
    check_amount(text);
    fix_decimal_separator(text);
    return 0;
}
