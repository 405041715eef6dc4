/*
 * Reads and writes the title-block boxes of the main window as the ini sections "tabs<n>" and
 * "rozne", checks stored places and sizes before any box is made, and answers questions about the
 * boxes by scanning the window's components by name. Loading runs title_block_fault over the same
 * ini first and throws before anything is created, so a damaged file leaves the window as it was.
 * Saving writes one section per existing box with its kind, place, size and lines. Templates are
 * saved through a scratch file that is read back and written over the target whole, and
 * title_block_as_in compares a fresh save with the stored file. Memo lines pass through
 * stored_line on the way out and shown_line on the way in, so that blanks and TABs survive the ini
 * engine.
 */
#include "files/title_block.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "files/project_format.h"
#include "files/utils.h"
#include "forms/rys1.h"
#include "model/messages.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

namespace {

// In a stored line "¤" stands for a blank and "¬" for a TAB: the ini file
// would lose the blanks at either end of a value.
constexpr char stored_blank = '\xA4';
constexpr char stored_tab = '\xAC';
// The most boxes and drawing titles a file can ask for.
constexpr int box_limit = 255;

// Maps each blank and TAB to its stored marker, character for character, so the length never
// changes; shown_line reverses it, which also turns a marker character the user typed into a blank
// or TAB after a round trip.
std::string stored_line(std::string_view line) {
    std::string out(line);
    for (char& c : out) {
        if (c == ' ') c = stored_blank;
        else if (c == '\t') c = stored_tab;
    }
    return out;
}

std::string shown_line(std::string_view line) {
    std::string out(line);
    for (char& c : out) {
        if (c == stored_blank) c = ' ';
        else if (c == stored_tab) c = '\t';
    }
    return out;
}

// The per-user settings file, which holds the recent templates and the drawing titles offered by
// the title list.
std::string user_ini() { return folders().config_folder + "halvoren.ini"; }

// The extension is compared without regard to case, so ".HLM" counts too.
bool is_template(std::string_view file) { return SameText(ExtractFileExt(file), ".hlm"); }

// Section and component share this name, e.g. 3 gives "tabs3"; title_box relies on that to find a
// box by its number.
std::string section_of(int n) { return "tabs" + IntToStr(n); }

// Where a box may stand: the editing area and as much again on every side.
struct box_key {
    const char* key;
    int low, high;
};
// With the 997 by 570 area, a left edge may lie from -997 to 1994 and a width from 0 to 2991; keys
// not listed here, such as "xc" or the line keys, are not checked.
constexpr box_key box_keys[] = {
    {"l", -title_area_width, 2 * title_area_width},
    {"t", -title_area_height, 2 * title_area_height},
    {"w", 0, 3 * title_area_width},
    {"h", 0, 3 * title_area_height},
};

}  // namespace

// Walks section 0 only when "tytuly" is set, and sections 1 to "last" (at most 255) only when
// their "typ" is "m" or "e", the same sections otworz_tabele builds, so a bad section that reading
// would skip does not refuse the file. Returns the first key out of range; a missing key passes,
// and a value that is not a number counts as 0, inside every range.
std::string title_block_fault(const title_block_value& value) {
    auto read_int = [&](std::string_view section, std::string_view key, int def) {
        const std::optional<std::string> v = value(section, key);
        return v ? StrToIntDef(*v, def) : def;
    };
    auto kind = [&](std::string_view section) { return value(section, "typ").value_or(""); };
    const bool titles = read_int("rozne", "tytuly", 0) != 0;
    const int last = std::min(read_int("rozne", "last", 1), box_limit);
    for (int n = titles ? 0 : 1; n <= last; ++n) {
        const std::string section = section_of(n);
        const std::string typ = kind(section);
        if (n > 0 && typ != "m" && typ != "e") continue;
        for (const box_key& k : box_keys) {
            const std::optional<std::string> text = value(section, k.key);
            if (!text) continue;
            const int v = StrToIntDef(*text, 0);
            if (v < k.low || v > k.high)
                return "[" + section + "] " + k.key + ": " + out_of_range_text(*text, k.low, k.high);
        }
    }
    return {};
}

// A key that does not exist gives nullopt rather than an empty string, so the check skips it
// instead of reading it as 0.
std::string title_block_fault(const IniFile& ini) {
    return title_block_fault([&ini](std::string_view section, std::string_view key) -> std::optional<std::string> {
        if (!ini.ValueExists(section, key)) return std::nullopt;
        return ini.ReadString(section, key, "");
    });
}

std::string default_drawing_title() { return "BIOLOGICZNA OCZYSZCZALNIA ŚCIEKÓW"_cp; }

void otworz_tabele(std::string_view file) {
    const IniFile ini(file);
    otworz_tabele(ini);
}

// The same check as otworz_tabele, but it shows the message instead of throwing, so a caller can
// refuse a template before clearing the current boxes.
bool title_block_readable(std::string_view file) {
    const std::string fault = title_block_fault(IniFile(file));
    if (fault.empty()) return true;
    MessageBox(damaged_file_message(file, fault), MB_OK | MB_ICONWARNING);
    return false;
}

// The check comes first, so a throw leaves no box or title list behind. The title list is made
// only when "tytuly" is set, with defaults for its missing keys; boxes are made for sections 1 to
// "last" of kind "m" or "e", absent sections skipped, so gaps in the numbering are kept.
void otworz_tabele(const IniFile& ini) {
    if (const std::string fault = title_block_fault(ini); !fault.empty())
        throw EInOutError(damaged_file_message(ini.FileName(), fault));
    const bool titles = ini.ReadBool("rozne", "tytuly", false);
    Form1->a_it_TitleList->SetChecked(titles);
    if (titles)
        cre_combo(ini.ReadInteger("tabs0", "t", title_area_height - 25), ini.ReadInteger("tabs0", "l", 5),
                  ini.ReadString("tabs0", "x", default_drawing_title()), ini.ReadInteger("tabs0", "w", 300));

    const int last = std::min(ini.ReadInteger("rozne", "last", 1), box_limit);
    for (int n = 1; n <= last; ++n) {
        const std::string section = section_of(n);
        if (!ini.SectionExists(section)) continue;
        const std::string kind = ini.ReadString(section, "typ", "");
        if (kind != "m" && kind != "e") continue;
        TMemo* box = Form1->make_text_box(n, ini.ReadInteger(section, "l", 5), ini.ReadInteger(section, "t", 5),
                                          ini.ReadInteger(section, "w", 50), ini.ReadInteger(section, "h", 19));
        // A damaged count cannot ask for more lines than the section has keys.
        const int keys = static_cast<int>(ini.ReadSection(section).size());
        const int count = std::min(ini.ReadInteger(section, "xc", 1), keys);
        // A single "x" key (a box stored as one text) is read in place of the numbered keys "x0",
        // "x1", ...; with no "xc" the count is 1.
        const bool one_text = ini.ValueExists(section, "x");
        TStringList& lines = box->Lines();
        lines.BeginUpdate();
        // Each line goes in at the top, the last first, so they end in order;
        // an empty line is not restored, whichever key holds it (the box is
        // saved line by line, so an empty single text would come back as
        // empty lines that the next reading drops).
        for (int k = count - 1; k >= 0; --k) {
            const std::string text = ini.ReadString(section, one_text ? "x" : "x" + IntToStr(k), "");
            if (text.empty()) continue;
            lines.Insert(0, shown_line(text));
        }
        lines.EndUpdate();
        box->SetSelStart(0);
        box->SetSelLength(0);
    }
    // Only a ".hlm" file joins the recent templates; a project file read this way does not.
    if (is_template(ini.FileName())) add_recent_file(ini.FileName(), "pliki_metryka", user_ini());
}

void zapisz_tabele(std::string_view file) {
    IniFile ini(file);
    zapisz_tabele(ini);
    ini.UpdateFile();
}

// Writes sections 0 to last_busy("last"), skipping numbers with no box. A memo is stored as kind
// "m" with "xc" and one converted key per line; any other box (the title list) as "c" with its
// text under "x", unconverted. "last" is the highest box number, 0 when there are none.
void zapisz_tabele(IniFile& ini) {
    const int last = last_busy("last");
    for (int n = 0; n <= last; ++n) {
        TControl* box = title_box(n);
        if (!box) continue;
        const std::string section = section_of(n);
        auto* memo = dynamic_cast<TMemo*>(box);
        ini.WriteString(section, "typ", memo ? "m" : "c");
        ini.WriteInteger(section, "l", box->Left());
        ini.WriteInteger(section, "t", box->Top());
        ini.WriteInteger(section, "w", box->Width());
        ini.WriteInteger(section, "h", box->Height());
        if (!memo) {
            ini.WriteString(section, "x", box->Text());
            continue;
        }
        const TStringList& lines = memo->Lines();
        ini.WriteInteger(section, "xc", lines.Count());
        for (int k = 0; k < lines.Count(); ++k) ini.WriteString(section, "x" + IntToStr(k), stored_line(lines[k]));
    }
    ini.WriteInteger("rozne", "last", last);
    ini.WriteString("rozne", "tytuly", Form1->a_it_TitleList->Checked() ? "1" : "0");
    if (is_template(ini.FileName())) add_recent_file(ini.FileName(), "pliki_metryka", user_ini());
}

void zapisz_szablon(std::string_view file) {
    // The boxes are stored into a scratch file of their own (so that no
    // section of the old template survives) and the template replaced in
    // one piece, keeping its mode.
    const std::string target(file);
    std::string text;
    with_scratch_file("halvoren-template", [&text](const std::string& scratch) {
        zapisz_tabele(scratch);
        text = read_file(scratch);
    });
    // The target is written only after the scratch save and read have returned, so an exception
    // from zapisz_tabele leaves it untouched.
    write_file(target, text);
    add_recent_file(target, "pliki_metryka", user_ini());
}

// Saves the current boxes into a scratch file and compares it with `file`: the same section names
// in the same order, then each section's key=value lines in order. Any section or key the file
// holds that a save would not write makes the answer false, and a missing file is never the same.
bool title_block_as_in(std::string_view file) {
    if (!FileExists(file)) return false;
    bool same = false;
    with_scratch_file("halvoren-title-block", [&same, file](const std::string& scratch) {
        zapisz_tabele(scratch);
        const IniFile shown(scratch);
        const IniFile stored(file);
        const std::vector<std::string> sections = shown.ReadSections();
        same = sections == stored.ReadSections();
        for (const std::string& s : sections) same = same && shown.ReadSectionValues(s) == stored.ReadSectionValues(s);
    });
    return same;
}

void czysc_tabele() {
    if (Form1->PageControl1->ActivePage() == Form1->ts_DrawingPreview) view().redraw_preview();
    const int last = last_busy("last");
    // A number with no box gives nullptr, whose delete does nothing.
    for (int n = 0; n <= last; ++n) delete title_box(n);
    // The title list went with the boxes.
    Form1->a_it_TitleList->SetChecked(false);
}

// One pass over every component whose name begins "tabs" gathers all five answers and `what` picks
// one; an unknown `what` gives 0. Copy takes the characters from position 5 on, so "tabs12" gives
// 12. Right and bottom edges are summed in 64 bits, so left plus width cannot overflow before
// as_int clamps it.
int last_busy(std::string_view what) {
    int last = 0, min_l = 400, min_t = 400;
    int64_t max_r = 0, max_b = 0;
    for (int i = 0; i < Form1->ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(Form1->Components(i));
        if (!c || c->Name().compare(0, 4, "tabs") != 0) continue;
        last = std::max(last, StrToInt(Copy(c->Name(), 5, 4)));
        min_l = std::min(min_l, c->Left());
        min_t = std::min(min_t, c->Top());
        max_r = std::max(max_r, int64_t{c->Left()} + c->Width());
        max_b = std::max(max_b, int64_t{c->Top()} + c->Height());
    }
    auto as_int = [](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
    };
    if (what == "last") return last;
    if (what == "min_l") return min_l;
    if (what == "min_t") return min_t;
    if (what == "max_r") return as_int(max_r);
    if (what == "max_b") return as_int(max_b);
    return 0;
}

// Counts up from 1, so the first gap is reused: with tabs1, tabs2 and tabs4 present, prefix "tabs"
// gives 3.
int first_empty(std::string_view prefix) {
    int n = 1;
    while (Form1->FindComponent(std::string(prefix) + IntToStr(n))) ++n;
    return n;
}

// A second call while "tabs0" exists changes nothing, keeping the first list's place and text.
// Items come from "naz1" to "nazcount" (at most 255), and the text, set after them, need not be
// one of them.
void cre_combo(int top, int left, std::string_view text, int width) {
    if (Form1->FindComponent("tabs0")) return;
    TComboBox* list = Form1->make_title_list(left, top, width);
    const IniFile ini(user_ini());
    if (ini.ValueExists("nazwa_rys", "nazcount")) {
        const int count = std::min(ini.ReadInteger("nazwa_rys", "nazcount", 0), box_limit);
        for (int i = 1; i <= count; ++i) list->Items().Add(ini.ReadString("nazwa_rys", "naz" + IntToStr(i), ""));
    }
    list->SetText(text);
}

TControl* title_box(int n) { return dynamic_cast<TControl*>(Form1->FindComponent(section_of(n))); }
