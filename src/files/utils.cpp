/*
 * Helpers shared by the file code: recent-file lists and other writes to the user's ini, backup
 * copies, opening files with the desktop, file checks and path display; text conversions,
 * including the parsing of typed amounts into hundredths; the preparation of document-template
 * text so that block markers stand at line ends; and keystroke filters for number boxes. Settings
 * writes go through write_user_setting, which turns an ini or I/O failure into one warning.
 * Amounts go through to_hundredths_text, which yields a digit string, and typed_hundredths, which
 * turns that into a bounded integer. Template blocks are named with tag_name_after, and the "<" of
 * each recognized opening or closing tag becomes block_open and the tag's end block_close.
 */
#include "files/utils.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "model/messages.h"
#include "model/settings_state.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/ini.h"
#include "platform/named_bytes.h"
#include "platform/services.h"
#include "platform/stdctrls.h"
#include "platform/strings.h"
#include "platform/sysutils.h"

namespace {

// Any character not listed, letters, digits, "|" and "'" included, continues the name.
bool ends_tag_name(char c) {
    switch (static_cast<unsigned char>(c)) {
        case '\t':
        case '\r':
        case ' ':
        case '"':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case '-':
        case '.':
        case '/':
        case ';':
        case '<':
        case '>':
        case '?':
        case '@':
        case '[':
        case '\\':
        case ']':
        case '^':
        case '~':
        case 0x84:
        case 0x94:
        case static_cast<unsigned char>(block_open):
        case static_cast<unsigned char>(block_close): return true;
        default: return false;
    }
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

// ---------------------------------------------------------------------------
// Ini values, recent files, backups, file checks.

void add_recent_file(std::string_view file_name, std::string_view section, std::string_view ini_path) {
    // An empty name, or one containing "autosave", is never listed.
    if (file_name.empty() || file_name.find("autosave") != std::string_view::npos) return;
    write_user_setting(ini_path, [&] {
        // The new name takes slot 1 and the stored "plik1" to "plik4" follow in order, any copy of
        // the new name skipped, so it moves to the top without a duplicate: stored a, b, c, d and
        // new c gives c, a, b, d; new e gives e, a, b, c and d drops out. Empty slots are not
        // written, so their old keys stay as they are.
        std::string slots[4] = {std::string(file_name)};
        int filled = 1;
        IniFile ini(ini_path);
        for (int i = 1; i <= 4 && filled < 4; ++i) {
            const std::string stored = ini.ReadString(section, "plik" + IntToStr(i), "");
            if (stored != file_name) slots[filled++] = stored;
        }
        for (int i = 0; i < 4; ++i)
            if (!slots[i].empty()) ini.WriteString(section, "plik" + IntToStr(i + 1), slots[i]);
        ini.UpdateFile();
    });
}

// Only ini and I/O exceptions are caught here; any other escapes to the caller. The warning is
// shown once, the flag in settings staying set, so later failures pass silently.
void write_user_setting(std::string_view ini_path, const std::function<void()>& write) {
    try {
        write();
        return;
    } catch (const EIniFileException&) {
    } catch (const EInOutError&) {
    }
    bool& reported = settings().user_settings_write_reported;
    if (reported) return;
    reported = true;
    MessageBox(format_language_text(msg("msg_UserSettingsWriteError",
                                        "Nie można zapisać ustawień użytkownika w pliku:%s%s%s"_cp
                                        "Ostatnio używane pliki i foldery nie zostaną zapamiętane, "_cp
                                        "ale praca może być kontynuowana."_cp),
                                    {"\r", std::string(ini_path), "\r"}),
               MB_OK | MB_ICONWARNING);
}

// The backup is the path plus the extension, a leading point added when missing, so "bak" and
// ".bak" both give "plan.hlm.bak". It is made when missing, when at least age_limit_days old (Now
// minus its file time, in days), or for ".err" when smaller than the file; setting the copy's time
// to now restarts its age. Any std::exception is swallowed.
void backup_copy(std::string_view path, std::string_view extension, int age_limit_days, bool behind) {
    try {
        std::string ext(extension);
        if (ext.empty() || ext[0] != '.') ext = "." + ext;
        const std::string backup = std::string(path) + ext;
        bool copy = !FileExists(backup);
        if (!copy) {
            const double age = Now() - FileDateTime(backup);
            copy = age >= age_limit_days || (ext == ".err" && file_byte_size(backup) < file_byte_size(path));
        }
        if (!copy) return;
        if (behind) copy_file_behind(path, backup, Now());
        else if (CopyFile(path, backup, false)) SetFileDateTime(backup, Now());
    } catch (const std::exception&) {
        // A backup that cannot be made does not stop the caller.
    }
}

// The path is expanded first, so each warning shows it in full; a missing file and a file with no
// program give different messages, both returning false.
bool open_with_desktop(std::string_view path) {
    const std::string full = ExpandFileName(path);
    switch (services().open_file(full)) {
        case open_result::opened: return true;
        case open_result::missing:
            MessageBox(format_language_text(msg("msg_FileMissing", "Pliku nie znaleziono: %s%s"), {"\r", full}),
                       MB_OK | MB_ICONWARNING);
            return false;
        case open_result::no_program: break;
    }
    MessageBox(format_language_text(msg("msg_NoApplicationForFile", "Brak aplikacji skojarzonej z plikiem:%s%s"_cp),
                                    {"\r", full}),
               MB_OK | MB_ICONWARNING);
    return false;
}

// Any negative answer from file_byte_size is given as 0.
int64_t file_size(std::string_view path) {
    const int64_t n = file_byte_size(path);
    return n < 0 ? 0 : n;
}

// A missing file is first created empty so that its lock can be tested, and stays behind
// afterwards. True means no other program holds it; the warning, when asked for, offers only one
// button.
bool file_in_use_check(std::string_view path, bool warn) {
    if (!FileExists(path)) write_file(path, "");
    if (!file_locked_by_other(path)) return true;
    if (warn) {
        const std::string text = format_language_text(
            msg("msg_FileInUse",
                "Plik: %s%sjest używany przez inną aplikację.%sZalecane jest jej zamknięcie lub "_cp
                "zapisanie w niej w/w pliku pod inną nazwą."_cp),
            {std::string(path), "\r", "\r"});
        MessageBox(text, MB_YESONLY | MB_ICONWARNING);
    }
    return false;
}

std::string long_path_name(std::string_view path) { return std::string(path); }

// The box shows only the name, the full path going to the hint; an empty path gives empty text.
void show_file_in_edit(std::string_view path, TCustomEdit* edit) {
    edit->SetText(path.empty() ? std::string() : ExtractFileName(path));
    edit->SetHint(path);
}

std::string shorten_path_for_display(std::string_view path, TControl* control) {
    std::string p = AnsiLowerCase(path);
    if (!p.empty() && is_separator(p.back())) p.pop_back();
    std::string short_form;
    if (!p.empty()) {
        std::size_t first = std::string::npos, last = std::string::npos;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (is_separator(p[i])) {
                if (first == std::string::npos) first = i;
                last = i;
            }
        short_form = first == std::string::npos ? p : p.substr(0, first + 1) + " ... " + p.substr(last);
    }
    if (control) {
        control->SetCaption(short_form);
        control->SetHint(std::string(path));
        control->ShowHint = true;
    }
    return short_form;
}

// ---------------------------------------------------------------------------
// Texts.

std::string polish_to_ascii(std::string_view text) {
    // Each letter maps by position to the same place in `to`, one byte per letter in the code
    // page, so both strings must keep the same length and order; a character not in `from` is
    // kept.
    static const std::string from = "ąćęłńóśżźĄĆĘŁŃÓŚŻŹ"_cp;
    static const std::string to = "acelnoszzACELNOSZZ";
    std::string s(text);
    for (char& c : s) {
        const std::size_t i = from.find(c);
        if (i != std::string::npos) c = to[i];
    }
    return s;
}

// Drops, rather than replaces, each character Windows forbids in a file name, and every point as
// well, so "a.b/c" gives "abc".
std::string clean_file_name(std::string_view text) {
    std::string s;
    for (const char c : text)
        if (std::string_view("\\/?:*\"><|.").find(c) == std::string_view::npos) s += c;
    return s;
}

void replace_dxf_code(std::string_view text, std::string_view code, std::string& out) {
    char ch = '\0';
    // Only "%%d" (degree) and "%%p" (plus-minus) have a sign.
    if (code == "%%d") ch = degree_sign;
    else if (code == "%%p") ch = plus_minus_sign;
    out = string_replace_all(code, std::string(1, ch), text);
}

std::string char_or_default(int flag, char first, char second) { return std::string(1, flag != 0 ? first : second); }

// Keeps the digits of the first 255 characters behind a leading "0", so the result is never empty:
// "a1b2" gives "012" and "" gives "0".
std::string digits_only(std::string_view text) {
    std::string s = "0";
    for (const char c : text.substr(0, 255))
        if (c >= '0' && c <= '9') s += c;
    return s;
}

namespace {

bool all_digits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool grouping_mark(char c) { return c == ',' || c == '.' || c == ' ' || c == '\xA0'; }

// The digits of a whole part: one run of digits, or groups of three after a
// first group of one to three, split by grouping marks; false otherwise.
bool whole_digits(std::string_view whole, std::string& digits) {
    std::vector<std::string_view> groups;
    std::size_t from = 0;
    // Splitting at every mark and at the end yields an empty group for a leading, trailing or
    // doubled mark, which the size checks refuse: "1,250,000" is 1, 250, 000 and passes, "12,50"
    // fails. An empty whole is one empty group, passes, and adds no digits.
    for (std::size_t i = 0; i <= whole.size(); ++i)
        if (i == whole.size() || grouping_mark(whole[i])) {
            groups.push_back(whole.substr(from, i - from));
            from = i + 1;
        }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::string_view group = groups[g];
        if (!all_digits(group)) return false;
        if (groups.size() > 1 && (g == 0 ? group.empty() || group.size() > 3 : group.size() != 3)) return false;
        digits += group;
    }
    return true;
}

}  // namespace

// A person's amount, typed or pasted: the decimal sign is the last comma or
// point, the other sign (and blanks) grouping thousands, so that "1.250,00"
// and "1,250.00" are both 1250 zł; a sign met more than once groups
// thousands unless what follows its last one is no group of three (the
// price boxes turn both signs into the system's, "1,250,00"). One sign with
// three digits after it and one to three before it ("1,250") could mean
// either, and is refused, as are a negative amount and a third decimal that
// is not 0.
std::string to_hundredths_text(std::string_view number_text) {
    // The result is the amount in hundredths behind a leading "0": "1.250,5" gives "0125050",
    // blank text gives "0". Every refusal throws EConvertError with the trimmed text in its
    // message.
    const std::string text = Trim(std::string(number_text));
    if (text.empty()) return "0";
    const auto refuse = [&text](const char* key, std::string_view fallback) {
        throw EConvertError(format_language_text(msg(key, fallback), {text}));
    };
    if (text.front() == '-') refuse("msg_AmountNegative", "Kwota nie może być ujemna: %s"_cp);
    if (!std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || grouping_mark(c); }))
        refuse("msg_AmountInvalid", "To nie jest kwota: %s");
    std::string_view whole = text, decimals;
    if (const std::size_t last = text.find_last_of(",."); last != std::string::npos) {
        const char mark = text[last];
        const std::string_view before = std::string_view(text).substr(0, last);
        const std::string_view after = std::string_view(text).substr(last + 1);
        // With both signs, the last one's kind may occur only once. With one kind repeated, three
        // characters after its last occurrence make it a grouping mark ("1,250,000" is whole);
        // otherwise the last is decimal ("1,250,00" is 1250.00). A lone sign is decimal except for
        // the ambiguous "1,250" form; a leading 0, as in "0,250", makes it decimal.
        const bool mixed = text.find(mark == ',' ? '.' : ',') != std::string::npos;
        const bool repeated = before.find(mark) != std::string_view::npos;
        bool decimal = true;
        if (mixed) {
            if (repeated) refuse("msg_AmountInvalid", "To nie jest kwota: %s");
        } else if (repeated) {
            decimal = after.size() != 3;
        } else if (after.size() == 3 && all_digits(after) && !before.empty() && before.size() <= 3 &&
                   all_digits(before) && before.front() != '0') {
            refuse(
                "msg_AmountAmbiguous",
                "Kwota %s jest niejednoznaczna: tysiące wpisz bez znaku między nimi, a grosze dwiema cyframi po przecinku."_cp);
        }
        if (decimal) {
            whole = before;
            decimals = after;
        }
    }
    std::string digits = "0";
    // Digits stays "0" alone when the whole part adds nothing, so a text of marks only, such as
    // ",", is refused, while ",5" passes as 0.50.
    if (!whole_digits(whole, digits) || !all_digits(decimals) || (digits.size() == 1 && decimals.empty()))
        refuse("msg_AmountInvalid", "To nie jest kwota: %s");
    // Decimals past the second must all be 0: "0,500" passes as 50 hundredths, "1,2501" is
    // refused.
    if (decimals.size() > 2 && decimals.find_first_not_of('0', 2) != std::string_view::npos)
        refuse("msg_AmountDecimals", "Kwota %s ma więcej niż dwie cyfry po przecinku."_cp);
    digits += decimals.substr(0, std::min<std::size_t>(2, decimals.size()));
    digits.append(2 - std::min<std::size_t>(2, decimals.size()), '0');
    return digits;
}

int64_t typed_hundredths(std::string_view text, int64_t most) {
    const std::string digits = to_hundredths_text(text);
    // Leading zeros are stripped and more than 18 significant digits refused before parsing, so
    // the value fits in int64_t; an all-zero string leaves nothing and parses "0". The message
    // shows `most` divided by 100 with two decimals.
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    int64_t v = 0;
    if (digits.size() - first > 18 || !TryStrToInt64(digits.substr(first).empty() ? "0" : digits.substr(first), v) ||
        v > most)
        throw EConvertError(format_language_text(msg("msg_AmountTooLarge", "Kwota %s jest za duża (najwyżej %s)."_cp),
                                                 {Trim(std::string(text)), Format("%.2f", {most / 100.0})}));
    return v;
}

// Collects the name after the first occurrence of marker, up to a character from ends_tag_name. A
// "|" starts modifiers, and after it a "'" opens a quote that only another "'" closes or a "|"
// ends, so quoted text may hold blanks and points; bars and quotes stay in the name. The name is
// lower-cased unless it holds item_separator; an empty or missing marker gives an empty name.
void tag_name_after(std::string_view text, std::string_view marker, std::string& out) {
    out.clear();
    const std::size_t at = text.find(marker);
    if (marker.empty() || at == std::string_view::npos) return;
    bool modifiers = false, quoted = false;
    for (std::size_t i = at + marker.size(); i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '|') break;
            if (c == '\'') quoted = false;
        } else if (c == '|') {
            modifiers = true;
        } else if (modifiers && c == '\'') {
            quoted = true;
        } else if (ends_tag_name(c)) {
            break;
        }
        out += c;
    }
    if (!out.empty() && out.find(item_separator) == std::string::npos) out = LowerCase(out);
}

// Output lines are joined with CRLF, with none after the last. Block names are remembered across
// the whole text, so a closing tag on a later line is recognized, but one that comes before its
// block's first opening stays as typed.
void normalize_template_blocks(std::string_view text, std::string_view document_type, std::string& out) {
    out.clear();
    bool first_line = true;
    const auto put_line = [&](std::string_view line) {
        if (!first_line) out += "\r\n";
        out += line;
        first_line = false;
    };
    // Names of the blocks opened so far in the whole text, lower-cased.
    std::unordered_set<std::string> opened;
    std::string name;
    TStringList input;
    input.SetText(text);
    for (int li = 0; li < input.Count(); ++li) {
        std::string line = input[li];
        // One walk over the line's markers in order: the text before an
        // opening marker and the text up to the end of a closing marker go
        // out as lines, so every opening marker begins a line and every
        // closing marker ends one, nested blocks included.
        std::size_t piece = 0;  // where the next line out begins
        bool first_tag = true;
        for (std::size_t at = line.find('<'); at != std::string::npos && at + 1 < line.size();
             at = line.find('<', at + 1)) {
            if (line[at + 1] == '_') {
                tag_name_after(std::string_view(line).substr(at), "<_", name);
                opened.insert(LowerCase(name));
                // The first block of a line ends at its ">"; a further one is
                // taken to end right after its name.
                const std::size_t gt = first_tag ? line.find('>', at) : at + 2 + name.size();
                first_tag = false;
                // When no ">" follows, find gives npos and only the opening is marked.
                line[at] = block_open;
                if (gt < line.size()) line[gt] = block_close;
                // The text before the marker goes out as its own line, empty when the marker
                // starts the line or directly follows a closing marker.
                put_line(std::string_view(line).substr(piece, at - piece));
                piece = at;
            } else if (line[at + 1] == '/') {
                // A closing tag of a block opened earlier, its whole name
                // matching; other closing tags (HTML's) stay as typed.
                tag_name_after(std::string_view(line).substr(at), "</", name);
                if (!opened.contains(LowerCase(name))) continue;
                line[at] = block_open;
                // In "</kwota>" the ">" at at + 2 + 5 becomes block_close, and the next search
                // starts just after it.
                const std::size_t e = at + 2 + name.size();
                if (e < line.size()) line[e] = block_close;
                const std::size_t end = std::min(e + 1, line.size());
                put_line(std::string_view(line).substr(piece, end - piece));
                piece = end;
                at = end - 1;
            }
        }
        const std::string_view rest = std::string_view(line).substr(piece);
        // For an "htm" document a remainder of blanks only is dropped; for any other type it stays
        // as a line, empty included.
        if (!(document_type == "htm" && Trim(rest).empty())) put_line(rest);
    }
}

// ---------------------------------------------------------------------------
// Key filters.

namespace {
void refuse(char& key) {
    key = 0;
    services().beep();
}
}  // namespace

// Point and comma both become the system's decimal sign before the check. Backspace, Enter, "-"
// and digits pass; a second decimal sign is refused only when the sender is an edit other than a
// memo, or a combo box, already holding one. "-" is let through at any place.
void decimal_key_filter(TObject* sender, char& key) {
    if (key == '.' || key == ',') key = decimal_separator;
    const bool passes = key == '\b' || key == '\r' || key == '-' || (key >= '0' && key <= '9') ||
                        key == decimal_separator;
    if (!passes) {
        refuse(key);
        return;
    }
    if (key == decimal_separator) {
        std::string text;
        if (auto* e = as<TCustomEdit>(sender); e && !as<TMemo>(sender)) text = e->Text();
        else if (auto* c = as<TComboBox>(sender)) text = c->Text();
        if (text.find(decimal_separator) != std::string::npos) refuse(key);
    }
}

// The same keys as decimal_key_filter without a decimal sign; the sender is not looked at.
void integer_key_filter(TObject*, char& key) {
    if (!(key == '\b' || key == '\r' || key == '-' || (key >= '0' && key <= '9'))) refuse(key);
}
