/*
 * Keeps the RMS catalogue held in cost_data() and the estimates' resource summaries in step. Every
 * look-up, merge and usage count goes to the first entry of an id, found either by a linear scan
 * or through id_index, which bulk merges and summaries build once per call. Catalogue files and
 * price lists are first parsed whole into entry vectors, with the parsers raising
 * catalogue_line_error and a line number from 1. Only then are the entries handed to
 * merge_into_catalogue, so a bad line returns before the catalogue is touched. The file commands
 * show a progress bar, and a scope guard hides it again on every way out, exceptions included.
 */
#include "costing/catalogue.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "costing/estimate_calc.h"
#include "files/project_format.h"
#include "forms/materials.h"
#include "forms/rys1.h"
#include "model/messages.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/line_breaks.h"
#include "platform/named_bytes.h"
#include "platform/paths.h"
#include "platform/scope.h"
#include "platform/sysutils.h"

// The message is the language text filled with the line number and the reason; the number is also
// kept for line().
catalogue_line_error::catalogue_line_error(int line, const std::string& reason)
    : Exception(format_language_text(msg("msg_FileBadLine", "Wiersz %d: %s"), {line, reason})), line_(line) {}

namespace {

// The first entry of each id: the index every look-up of one call keeps.
class id_index {
public:
    // emplace never overwrites a key already present, so for ids 7, 3, 7 the id 7 keeps index 0
    // and the second 7 is never found.
    explicit id_index(const std::vector<koszt_material>& list) {
        at_.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) at_.emplace(list[i].id, i);
    }
    // The index of the first entry of the id; -1 when there is none.
    std::ptrdiff_t find(uint32_t id) const {
        const auto it = at_.find(id);
        // A signed result lets -1 mean no entry; callers test for at >= 0 before indexing.
        return it == at_.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
    }
    // Callers record an index only after find gave -1; emplace would keep an earlier index anyway,
    // so duplicates still resolve to the first.
    void appended(uint32_t id, std::size_t index) { at_.emplace(id, index); }

private:
    // Indices stay right only while the list is appended to; an erase or reorder of the list would
    // leave them naming other entries.
    std::unordered_map<uint32_t, std::size_t> at_;
};

// Reads a whole number in 0..high for a field of the given line. Up to nine digits cannot overflow
// int64_t (at most 999999999), so they are summed directly. A value above high, an empty text or
// any other text falls through to whole_value, whose error is rethrown as catalogue_line_error.
// For example "255" with high 255 gives 255, while "256" goes to whole_value and fails.
int64_t whole_field(std::string_view text, int64_t high, int line) {
    // The usual field: plain digits, read at once.
    if (!text.empty() && text.size() <= 9 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int64_t v = 0;
        for (const char c : text) v = v * 10 + (c - '0');
        // A value over high is not refused here, so the message about the range comes from
        // whole_value.
        if (v <= high) return v;
    }
    try {
        return whole_value(text, 0, high);
    } catch (const project_value_error& e) {
        // Keeps the reason text and adds the line number, so every parse error of one file reads
        // alike.
        throw catalogue_line_error(line, e.what());
    }
}

// A price in currency units as whole hundredths.
uint32_t price_field(std::string_view text, int line) {
    // Price lists give currency units with decimals, while the catalogue stores whole hundredths.
    double v = 0;
    try {
        v = real_value(text);
    } catch (const project_value_error& e) {
        throw catalogue_line_error(line, e.what());
    }
    // The product is rounded to whole hundredths, so "12.34" becomes 1234.
    const int64_t hundredths = round_amount(static_cast<long double>(v) * 100);
    // A negative price or one over UINT32_MAX hundredths is refused with the trimmed field text
    // quoted, not clamped.
    if (hundredths < 0 || hundredths > UINT32_MAX)
        throw catalogue_line_error(line, out_of_range_text(Trim(text), 0, UINT32_MAX));
    return static_cast<uint32_t>(hundredths);
}

// A null control is ignored, so guards may hide a bar that was never found.
void hide(TControl* c) {
    if (c) c->SetVisible(false);
}

// Null while the catalogue window object does not exist; every user below checks for null.
TProgressBar* catalogue_gauge() { return tMaterials ? tMaterials->Gauge : nullptr; }

// Sets a progress bar only when the share changes.
void show_share(TProgressBar* bar, int percent) {
    // Merges report a share before each entry, so with many entries most calls carry the same
    // percent and set nothing.
    if (bar && bar->Position() != percent) bar->SetPosition(percent);
}

void gauge_share(int percent) {
    // Nothing is drawn while the catalogue window is hidden.
    if (tMaterials && tMaterials->Visible()) show_share(catalogue_gauge(), percent);
}

// The "\r" puts the path on its own line of the message box.
std::string file_missing_text(const std::string& path) { return "Pliku nie znaleziono:\r" + path; }

}  // namespace

// --- the catalogue in memory ---------------------------------------------------------

void koszt_wyszukaj_rms(char kind, uint32_t id, koszt_material& resource) {
    // Kind and id always take the given values; the name is cleared so the test below can tell
    // whether an entry gave one.
    resource.kind = kind;
    resource.id = id;
    resource.name.clear();
    resource.unit = 0;
    // Linear scan: the first entry with the id wins whatever its kind, and the scan stops there.
    for (const koszt_material& entry : cost_data().rms_catalogue) {
        if (entry.id != id) continue;
        resource.name = entry.name;
        resource.unit = entry.unit;
        resource.price = entry.price;
        resource.price_min = entry.price;
        break;
    }
    // Without a matching entry the price fields keep what the caller put in them.
    if (!resource.name.empty()) return;
    // An entry found with an empty name also lands here, and for kinds m, r and s its unit is then
    // replaced by the default.
    if (kind == 'm') {
        resource.name = "Materiał"_cp;
        resource.unit = 20;
    } else if (kind == 'r') {
        resource.name = "Robocizna";
        resource.unit = 149;
    } else if (kind == 's') {
        resource.name = "Sprzęt"_cp;
        resource.unit = 148;
    }
}

// Only the price of an existing entry changes; its kind, name and unit stay as they were.
void koszt_dodaj_material_do_katalogu(const koszt_material& resource) {
    std::vector<koszt_material>& catalogue = cost_data().rms_catalogue;
    for (koszt_material& entry : catalogue) {
        if (entry.id != resource.id) continue;
        entry.price = resource.price;
        entry.price_min = resource.price;
        return;
    }
    // The whole resource goes in, quantity and norm included.
    catalogue.push_back(resource);
}

void koszt_usun_material_z_katalogu(int index) {
    std::vector<koszt_material>& catalogue = cost_data().rms_catalogue;
    // Erasing shifts every later entry down by one, so a caller removing several entries must go
    // from the highest index down.
    if (index < 0 || index >= static_cast<int>(catalogue.size())) return;
    catalogue.erase(catalogue.begin() + index);
}

void merge_into_catalogue(std::vector<koszt_material>& catalogue, std::vector<koszt_material> entries,
                          const std::function<void(int)>& progress) {
    // One index for the whole merge replaces a scan of the catalogue per entry.
    id_index index(catalogue);
    const std::size_t count = entries.size();
    // Reserving up front keeps reallocations to at most one; the reference taken at a found index
    // is used before any push_back.
    catalogue.reserve(catalogue.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        // The share is taken before each entry: with 4 entries the calls hear 0, 25, 50 and 75,
        // never 100; with no entries the loop does not run and nothing is divided.
        if (progress) progress(static_cast<int>(Round(static_cast<double>(i) / static_cast<double>(count) * 100)));
        koszt_material& entry = entries[i];
        const std::ptrdiff_t at = index.find(entry.id);
        // A repeated id inside entries finds the entry appended for its first occurrence, so the
        // last one's price wins while the first one's name and unit stay.
        if (at >= 0) {
            koszt_material& existing = catalogue[static_cast<std::size_t>(at)];
            existing.price = entry.price;
            existing.price_min = entry.price;
        } else {
            // The id is read before the move, since the moved-from entry is not used again.
            const uint32_t id = entry.id;
            catalogue.push_back(std::move(entry));
            index.appended(id, catalogue.size() - 1);
        }
    }
}

resource_summaries summarize_resources(const std::vector<const kosztorys*>& estimates) {
    resource_summaries out;
    id_index labour(out.labour), materials(out.materials), equipment(out.equipment);
    for (const kosztorys* k : estimates)
        for (const koszt_element& e : k->elements)
            for (const koszt_pozycja& p : e.positions)
                for (const koszt_material& r : p.resources) {
                    std::vector<koszt_material>* summary = nullptr;
                    id_index* index = nullptr;
                    if (r.kind == 'r') summary = &out.labour, index = &labour;
                    else if (r.kind == 'm') summary = &out.materials, index = &materials;
                    else if (r.kind == 's') summary = &out.equipment, index = &equipment;
                    // A resource of a kind other than r, m or s is left out of every summary.
                    if (!summary) continue;
                    koszt_material used = r;
                    // A use's quantity is its norm times the position's quantity, e.g. norm 0.5 on
                    // ilosc 4 gives 2.
                    used.quantity = r.norm * p.ilosc;
                    const std::ptrdiff_t at = index->find(r.id);
                    // The first use of an id copies the resource whole, its own price and lowest
                    // price included.
                    if (at < 0) {
                        summary->push_back(std::move(used));
                        index->appended(r.id, summary->size() - 1);
                        continue;
                    }
                    koszt_material& line = (*summary)[static_cast<std::size_t>(at)];
                    // Labour adds its quantity before the lowest-price test, while materials and
                    // equipment add it after, so the two tests below see different quantities.
                    const bool labour_line = r.kind == 'r';
                    if (labour_line) line.quantity += used.quantity;
                    // The summary price climbs to the highest price met; a zero summary price is
                    // replaced by any later one.
                    if (line.price == 0 || line.price < r.price) line.price = r.price;
                    // For materials and equipment the lowest price counts as unset only while it
                    // is 0 and no quantity has been summed yet.
                    const bool no_lowest = labour_line ? line.price_min == 0
                                                       : line.price_min == 0 && line.quantity == 0;
                    // Example: a material first met at price and lowest price 500 with quantity 2,
                    // then met at 400, ends with price 500, lowest 400 and both quantities summed.
                    if (no_lowest || r.price < line.price_min) line.price_min = r.price;
                    if (!labour_line) line.quantity += used.quantity;
                }
    return out;
}

void koszt_zestawienie_rms() {
    kosztorysy& c = cost_data();
    // The summaries are emptied first, so every early return below leaves them empty.
    c.summary_r.clear();
    c.summary_m.clear();
    c.summary_s.clear();
    if (c.estimates.empty()) return;
    std::vector<const kosztorys*> taken;
    if (c.print_OnlyActiveTab) {
        // An out-of-range current estimate gives empty summaries and adds no usage.
        if (c.current_estimate >= c.estimates.size()) return;
        const kosztorys& current = c.estimates[c.current_estimate];
        // Only in this mode does the grand total change, to the current estimate's totals.
        c.grand_total = current.totals;
        taken.push_back(&current);
    } else {
        for (const kosztorys& k : c.estimates) taken.push_back(&k);
    }
    // Each resource's quantity counts as the catalogue entry's usage.
    const id_index catalogue(c.rms_catalogue);
    for (const kosztorys* k : taken)
        for (const koszt_element& e : k->elements)
            for (const koszt_pozycja& p : e.positions)
                for (const koszt_material& r : p.resources)
                    if (const std::ptrdiff_t at = catalogue.find(r.id); at >= 0)
                        c.rms_catalogue[static_cast<std::size_t>(at)].quantity += r.norm * p.ilosc;
    // The summaries match ids among themselves, apart from the catalogue.
    resource_summaries summaries = summarize_resources(taken);
    c.summary_r = std::move(summaries.labour);
    c.summary_m = std::move(summaries.materials);
    c.summary_s = std::move(summaries.equipment);
}

// --- texts ----------------------------------------------------------------------------------

std::vector<koszt_material> parse_rms_catalogue(std::string_view text) {
    std::vector<koszt_material> entries;
    const std::vector<std::string_view> lines = text_lines(text);
    entries.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        // Numbers in errors count from 1, in the order text_lines gives the lines.
        const int number = static_cast<int>(i + 1);
        // An "=" within the first six characters ends an ini-style key, which is dropped:
        // "abc=m¤1¤20¤500¤Cement" reads as "m¤1¤20¤500¤Cement".
        const std::size_t eq = line.substr(0, 6).find('=');
        if (eq != std::string_view::npos) line.remove_prefix(eq + 1);
        // The "[rms]" header, blank lines and any line without a separator are skipped, not
        // reported.
        if (line.find(item_separator) == std::string_view::npos) continue;
        // The first five fields; a name ends at a further "¤".
        std::array<std::string_view, 5> fields{};
        std::size_t count = 0;
        // "start <= size" lets a trailing separator yield an empty last field; a line with fewer
        // than five fields leaves the rest empty, and an empty id, unit or price then goes to
        // whole_value like any other text.
        for (std::size_t start = 0; count < fields.size() && start <= line.size(); ++count) {
            const std::size_t end = std::min(line.find(item_separator, start), line.size());
            fields[count] = line.substr(start, end - start);
            start = end + 1;
        }
        koszt_material entry;
        // An empty kind field reads as '\0', which the writer produces for an entry without a
        // kind.
        entry.kind = fields[0].empty() ? '\0' : fields[0].front();
        entry.id = static_cast<uint32_t>(whole_field(fields[1], UINT32_MAX, number));
        entry.unit = static_cast<uint8_t>(whole_field(fields[2], 255, number));
        // Catalogue files already hold hundredths, so the price is read as a whole number, unlike
        // in the price lists.
        entry.price = static_cast<uint32_t>(whole_field(fields[3], UINT32_MAX, number));
        entry.price_min = entry.price;
        entry.name = std::string(fields[4]);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string rms_catalogue_text(const std::vector<koszt_material>& catalogue) {
    std::string out = "[rms]\r\n";
    // About 48 characters per line is only a reservation; longer lines just grow the string.
    out.reserve(catalogue.size() * 48 + 8);
    // One buffer is reused for every line.
    std::string line;
    for (const koszt_material& e : catalogue) {
        line.clear();
        // A kind '\0' writes nothing before the first separator, and the reader turns that back
        // into '\0'.
        if (e.kind) line += e.kind;
        line += item_separator;
        line += IntToStr(e.id);
        line += item_separator;
        line += IntToStr(e.unit);
        line += item_separator;
        line += IntToStr(e.price);
        line += item_separator;
        put_cell_text(line, e.name, true);
        // A kind "=" would read as an ini key's "=": an empty key keeps it.
        const std::size_t eq = line.find('=');
        // The test spans the same six characters the reader searches, so every line the reader
        // would cut gets the guarding "=".
        if (eq != std::string::npos && eq < 6) out += '=';
        out += line;
        out += "\r\n";
    }
    return out;
}

std::vector<koszt_material> parse_price_list(char kind, std::string_view text) {
    // Lines of 62 (materials) or 44 (other kinds) characters are the only ones taken; any other
    // length, such as a heading, is skipped.
    const std::size_t length = kind == 'm' ? 62 : 44;
    const std::vector<std::string_view> lines = text_lines(text);
    std::vector<koszt_material> entries;
    entries.reserve(lines.size());
    auto take = [&](std::size_t i) {
        const std::string_view line = lines[i];
        if (line.size() != length) return;
        // Errors name the line from 1 in file order, though materials are read from the end.
        const int number = static_cast<int>(i + 1);
        koszt_material entry;
        entry.kind = kind;
        if (kind == 'm') {
            // Materials: id in columns 0 to 6, unit 7 to 9, name 10 to 51 trimmed of spaces and
            // control characters, price in currency units 52 to 61.
            entry.id = static_cast<uint32_t>(whole_field(line.substr(0, 7), UINT32_MAX, number));
            entry.unit = static_cast<uint8_t>(whole_field(line.substr(7, 3), 255, number));
            std::string_view name = line.substr(10, 42);
            while (!name.empty() && static_cast<unsigned char>(name.front()) <= ' ') name.remove_prefix(1);
            while (!name.empty() && static_cast<unsigned char>(name.back()) <= ' ') name.remove_suffix(1);
            entry.name = std::string(name);
            entry.price = price_field(line.substr(52, 10), number);
        } else {
            // Other kinds: id 0 to 4, name 5 to 34 untrimmed, price 35 to 43; every entry gets
            // unit 148, the equipment default of koszt_wyszukaj_rms.
            entry.id = static_cast<uint32_t>(whole_field(line.substr(0, 5), UINT32_MAX, number));
            entry.unit = 148;
            entry.name = std::string(line.substr(5, 30));
            entry.price = price_field(line.substr(35, 9), number);
        }
        entry.price_min = entry.price;
        entries.push_back(std::move(entry));
    };
    // Materials go in from the last line up. A merge appends an id's first entry and only reprices
    // it later, so a materials id listed twice and not yet in the catalogue ends with the name and
    // unit of its lower line and the price of its upper one.
    if (kind == 'm')
        for (std::size_t i = lines.size(); i-- > 0;) take(i);
    else
        for (std::size_t i = 0; i < lines.size(); ++i) take(i);
    return entries;
}

// --- files and commands ------------------------------------------------------------------

bool koszt_czytaj_katalog_rms(const std::string& path, bool append) {
    if (!FileExists(path)) {
        MessageBox(file_missing_text(path), MB_OK);
        return false;
    }
    // The main window's bar is used here, not the catalogue window's gauge used by import and
    // save.
    TProgressBar* bar = Form1 ? Form1->progres : nullptr;
    // The guard runs on every return and also when the merge throws.
    const at_scope_end hide_bar([bar] { hide(bar); });
    if (bar) {
        bar->SetPosition(0);
        bar->SetVisible(true);
    }
    std::vector<koszt_material> entries;
    try {
        // Parsing finishes before any change; a read or parse failure deriving from Exception is
        // reported, and the catalogue, file name and flag stay as they were.
        entries = parse_rms_catalogue(read_file(path));
    } catch (const Exception& e) {
        MessageBox(damaged_file_message(path, e.what()), MB_OK | MB_ICONWARNING);
        return false;
    }
    kosztorysy& c = cost_data();
    // Without append the catalogue is emptied only after a successful parse.
    if (!append) c.rms_catalogue.clear();
    merge_into_catalogue(c.rms_catalogue, std::move(entries), [bar](int percent) { show_share(bar, percent); });
    // An appended file never becomes the catalogue's file and leaves the changed flag alone; a
    // file that yields no entries also leaves name and flag, though the catalogue has been
    // emptied.
    if (!c.rms_catalogue.empty() && !append) {
        c.rms_catalogue_file = path;
        c.rms_catalogue_changed = false;
    }
    return true;
}

void koszt_zapisz_katalog_rms(const std::string& path) {
    TProgressBar* gauge = catalogue_gauge();
    const at_scope_end hide_gauge([gauge] { hide(gauge); });
    if (gauge) {
        gauge->SetPosition(0);
        gauge->SetVisible(true);
    }
    kosztorysy& c = cost_data();
    // If the write throws, the guard still hides the gauge, and the file name and flag keep their
    // old values.
    write_file(path, rms_catalogue_text(c.rms_catalogue));
    // The gauge shows 100 just before the guard hides it.
    show_share(gauge, 100);
    c.rms_catalogue_file = path;
    c.rms_catalogue_changed = false;
}

bool koszt_import_sekocenbud(char kind, const std::string& path) {
    // The cursor is saved before the hourglass and restored by the same guard that hides the
    // gauge.
    const TCursor cursor = Screen::Cursor();
    Screen::SetCursor(TCursor::crHourGlass);
    TProgressBar* gauge = catalogue_gauge();
    const at_scope_end restore([gauge, cursor] {
        hide(gauge);
        Screen::SetCursor(cursor);
    });
    if (gauge) {
        gauge->SetPosition(0);
        gauge->SetVisible(true);
    }
    // A missing file is not reported and counts as success, with nothing merged.
    if (!FileExists(path)) return true;
    std::vector<koszt_material> entries;
    try {
        entries = parse_price_list(kind, read_file(path));
    } catch (const Exception& e) {
        MessageBox(damaged_file_message(path, e.what()), MB_OK | MB_ICONWARNING);
        return false;
    }
    // Materials arrive from the last line up, so their gauge shows 100 - percent and counts down.
    if (kind == 'm')
        merge_into_catalogue(cost_data().rms_catalogue, std::move(entries),
                             [](int percent) { gauge_share(100 - percent); });
    else merge_into_catalogue(cost_data().rms_catalogue, std::move(entries), gauge_share);
    return true;
}

bool koszt_katalog_zapisz() {
    kosztorysy& c = cost_data();
    if (c.rms_catalogue_file.empty()) {
        // Form1's save dialog is shared, so each of its settings is set again here.
        TSaveDialog* dialog = Form1->SD1;
        dialog->Filter = lang_text("dialogs", "d_CalcCatSaveFilter", "katalog RMS halvoren (.rms)|*.rms");
        dialog->Title = lang_text("dialogs", "d_CalcCatSave", "Zapisz katalog RMS");
        dialog->InitialDir = folders().config_folder + "calculations/";
        dialog->FileName.clear();
        dialog->DefaultExt = "rms";
        dialog->Options = ofOverwritePrompt | ofHideReadOnly | ofEnableSizing;
        // The chosen name is kept even if the write below fails, so a later Save skips the dialog.
        if (dialog->Execute() && !dialog->FileName.empty()) c.rms_catalogue_file = dialog->FileName;
    }
    // A cancelled dialog or an empty name leaves the catalogue unsaved.
    if (c.rms_catalogue_file.empty()) return false;
    try {
        koszt_zapisz_katalog_rms(c.rms_catalogue_file);
    } catch (const std::exception& e) {
        Application()->ShowException(e);
        return false;
    }
    return true;
}

int czy_zapis_katalog_rms() {
    const kosztorysy& c = cost_data();
    // An unchanged or empty catalogue needs no question and reads as IDNO, letting the caller go
    // on.
    if (!c.rms_catalogue_changed || c.rms_catalogue.empty()) return IDNO;
    const int answer = MessageBox(msg("msg_CatalogSaveQuestion", "Czy zapisać zmiany w katalogu RMS?"_cp),
                                  MB_YESNOCANCEL | MB_ICONQUESTION);
    // Callers stop on IDCANCEL, so a Yes whose save did not happen keeps the catalogue from being
    // dropped.
    if (answer == IDYES && !koszt_katalog_zapisz()) return IDCANCEL;
    return answer;
}
