/*
 * Implements the Services interface with no window system: each message box, modal form, dialog,
 * popup menu, opened file and saved bitmap is recorded in public vectors, and the user's replies
 * come from FIFO queues that a test fills beforehand through answer, on_modal, choose_file and the
 * like. Each showing pops the front of its own queue. An empty queue raises ScriptError, or, when
 * decline_unscripted is set, takes the cancelling reply and notes it in declined. Timers are kept
 * with due times on a virtual clock that only advance moves, firing them in due order.
 */
#include "platform/headless.h"

#include <algorithm>

#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/sysutils.h"

// Built fresh on each call; the constructor copies it into font_list, where a test may replace it
// before fonts() is asked.
std::vector<FontInfo> builtin_font_list() {
    return {
        {"Arial", 0x22},  {"Courier New", 0x31},     {"ISOCPEUR", 0x22}, {"Lucida Console", 0x31}, {"Symbol", 0x52},
        {"Tahoma", 0x22}, {"Times New Roman", 0x12}, {"Verdana", 0x22},  {"Wingdings", 0x52},
    };
}

// Each entry pairs a display name with a file name, ordered by display name.
std::vector<FontFile> builtin_font_files() {
    return {
        {"Arial (TrueType)", "arial.ttf"},
        {"Arial Bold (TrueType)", "arialbd.ttf"},
        {"Arial Bold Italic (TrueType)", "arialbi.ttf"},
        {"Arial Italic (TrueType)", "ariali.ttf"},
        {"Courier New (TrueType)", "cour.ttf"},
        {"ISOCPEUR (TrueType)", "isocpeur.ttf"},
        {"Lucida Console (TrueType)", "lucon.ttf"},
        {"Symbol (TrueType)", "symbol.ttf"},
        {"Tahoma (TrueType)", "tahoma.ttf"},
        {"Times New Roman (TrueType)", "times.ttf"},
        {"Verdana (TrueType)", "verdana.ttf"},
        {"Wingdings (TrueType)", "wingding.ttf"},
    };
}

// The registry is stored in registry.ini inside config_folder.
HeadlessServices::HeadlessServices(std::string config_folder)
    : font_list(builtin_font_list()),
      font_file_table(builtin_font_files()),
      registry_(path_join(config_folder, "registry.ini")) {}

HeadlessServices::~HeadlessServices() = default;

// Responders are taken strictly in the order given; the name is checked only when run_modal pops
// one.
void HeadlessServices::on_modal(std::string class_or_name, Responder r) {
    responders_.emplace_back(std::move(class_or_name), std::move(r));
}

// A filter_index of 0 leaves the dialog's own FilterIndex as it was.
void HeadlessServices::choose_file(std::string path, int filter_index) {
    file_answers_.push_back({true, {std::move(path)}, filter_index});
}
void HeadlessServices::choose_files(std::vector<std::string> paths) {
    file_answers_.push_back({true, std::move(paths), 0});
}
// An entry with ok false makes open_dialog return false without touching the dialog.
void HeadlessServices::cancel_file_dialog() { file_answers_.push_back({false, {}, 0}); }
void HeadlessServices::choose_color(TColor c) { color_answers_.push_back(c); }
// nullopt in the queue stands for a cancelled dialog.
void HeadlessServices::cancel_color_dialog() { color_answers_.push_back(std::nullopt); }
// The font queue has no cancel entry, so every font answer is accepted.
void HeadlessServices::choose_font(const TFont& f) { font_answers_.push_back(f); }
void HeadlessServices::choose_folder(std::string folder) { folder_answers_.push_back(std::move(folder)); }
void HeadlessServices::cancel_folder_dialog() { folder_answers_.push_back(std::nullopt); }
void HeadlessServices::confirm_printer_setup(bool ok) { printer_answers_.push_back(ok); }
void HeadlessServices::pick_from_popup(std::string caption) { popup_answers_.push_back(std::move(caption)); }
void HeadlessServices::dismiss_popup() { popup_answers_.push_back(std::nullopt); }

// True only when every queue is empty, since unused_script adds text only for non-zero counts.
bool HeadlessServices::script_used_up() const { return unused_script().empty(); }

// Only the queues are emptied; what was recorded as shown, declined and the decline_unscripted
// setting stay.
void HeadlessServices::forget_script() {
    answers_.clear();
    responders_.clear();
    file_answers_.clear();
    color_answers_.clear();
    font_answers_.clear();
    folder_answers_.clear();
    printer_answers_.clear();
    popup_answers_.clear();
}

// Builds a comma-separated tally, e.g. one answer and responders "Ta", "Tb" left give "1 question
// answer, 2 modal responders (Ta, Tb)".
std::string HeadlessServices::unused_script() const {
    std::string out;
    // Zero counts add nothing; any count other than 1 gets a plural "s".
    auto add = [&out](std::size_t n, const char* what, std::string detail = {}) {
        if (n == 0) return;
        if (!out.empty()) out += ", ";
        out += std::to_string(n) + " " + what + (n == 1 ? "" : "s");
        if (!detail.empty()) out += " (" + detail + ")";
    };
    std::string names;
    for (const auto& [name, responder] : responders_) names += (names.empty() ? "" : ", ") + name;
    std::string popups_left;
    // A queued dismiss_popup entry is listed as "dismiss".
    for (const auto& p : popup_answers_) popups_left += (popups_left.empty() ? "" : ", ") + p.value_or("dismiss");
    add(answers_.size(), "question answer");
    add(responders_.size(), "modal responder", names);
    add(file_answers_.size(), "file dialog answer");
    add(color_answers_.size(), "colour dialog answer");
    add(font_answers_.size(), "font dialog answer");
    add(folder_answers_.size(), "folder dialog answer");
    add(printer_answers_.size(), "printer set-up answer");
    add(popup_answers_.size(), "popup menu choice", popups_left);
    return out;
}

// OK-only and Yes-only boxes answer themselves with IDOK or IDYES and consume nothing from the
// script.
int HeadlessServices::message_box(std::string_view text, std::string_view caption, unsigned flags) {
    const unsigned buttons = flags & MB_BUTTONS_MASK;
    Box box{std::string(text), std::string(caption), flags, buttons == MB_YESONLY ? IDYES : IDOK};
    if (buttons != MB_OK && buttons != MB_YESONLY) {
        // Declining picks IDNO for Yes/No and Yes/No/Discard boxes and IDCANCEL for OK/Cancel and
        // Yes/No/Cancel.
        if (answers_.empty() && decline_unscripted) {
            box.answer = buttons == MB_YESNO || buttons == MB_YESNODISCARD ? IDNO : IDCANCEL;
            declined.push_back("question: " + cp1250_to_utf8(text));
            boxes.push_back(box);
            return box.answer;
        }
        if (answers_.empty()) {
            // The box is recorded before the throw so a test can see which question went
            // unanswered.
            boxes.push_back(box);
            throw ScriptError("unanswered question: " + cp1250_to_utf8(text));
        }
        // The answer is popped before it is checked, so an unfitting answer is used up even though
        // the call throws.
        const int a = answers_.front();
        answers_.pop_front();
        // Only the listed button sets accept answers; e.g. IDDISCARD for a Yes/No/Cancel box, or
        // any answer for an unlisted button set, throws.
        const bool valid = (buttons == MB_OKCANCEL && (a == IDOK || a == IDCANCEL)) ||
                           (buttons == MB_YESNO && (a == IDYES || a == IDNO)) ||
                           (buttons == MB_YESNOCANCEL && (a == IDYES || a == IDNO || a == IDCANCEL)) ||
                           (buttons == MB_YESNODISCARD && (a == IDYES || a == IDNO || a == IDDISCARD));
        if (!valid) throw ScriptError("scripted answer does not fit the question: " + cp1250_to_utf8(text));
        box.answer = a;
    }
    boxes.push_back(box);
    return box.answer;
}

void HeadlessServices::run_modal(TForm& form) {
    // The class name is recorded first, so it is in modal_forms even when the call then throws.
    modal_forms.push_back(form.ClassName());
    if (responders_.empty() && decline_unscripted) {
        declined.push_back(std::string("modal form: ") + form.ClassName());
        // Closed as with its title bar's button: an input of the form, after
        // which the calls posted so far run.
        user::close(&form);
        return;
    }
    if (responders_.empty()) throw ScriptError(std::string("modal form shown with no responder: ") + form.ClassName());
    // The responder is popped before the name check, so a mismatch still consumes it.
    auto [name, responder] = std::move(responders_.front());
    responders_.pop_front();
    // Either the class name or the form's Name may match, compared with SameText.
    if (!SameText(name, form.ClassName()) && !SameText(name, form.Name()))
        throw ScriptError("modal form " + std::string(form.ClassName()) + " shown, responder expects " + name);
    // The modal loop runs the calls posted so far before the user acts.
    if (TApplication* app = current_application()) app->process_pending();
    responder(form);
}

bool HeadlessServices::open_dialog(TOpenDialog& dialog, bool save) {
    // The dialog's settings are recorded before the script is consulted, so declined and failing
    // showings are kept too.
    file_dialogs.push_back({save, dialog.Title, dialog.Filter, dialog.InitialDir, dialog.DefaultExt, dialog.FileName,
                            dialog.Options});
    if (file_answers_.empty() && decline_unscripted) {
        declined.push_back("file dialog: " + cp1250_to_utf8(dialog.Title));
        return false;
    }
    if (file_answers_.empty()) throw ScriptError("file dialog shown with no scripted answer");
    FileAnswer a = std::move(file_answers_.front());
    file_answers_.pop_front();
    if (!a.ok) return false;
    // Files gets every path; FileName gets the first, or empty when choose_files was given an
    // empty list.
    dialog.Files = a.paths;
    dialog.FileName = a.paths.empty() ? std::string() : a.paths.front();
    // Only a positive index overrides the dialog's FilterIndex.
    if (a.filter_index > 0) dialog.FilterIndex = a.filter_index;
    return true;
}

bool HeadlessServices::color_dialog(TColorDialog& dialog) {
    if (color_answers_.empty() && decline_unscripted) {
        declined.push_back("colour dialog");
        return false;
    }
    if (color_answers_.empty()) throw ScriptError("colour dialog shown with no scripted answer");
    const auto a = color_answers_.front();
    color_answers_.pop_front();
    if (!a) return false;
    dialog.Color = *a;
    return true;
}

bool HeadlessServices::font_dialog(TFontDialog& dialog) {
    if (font_answers_.empty() && decline_unscripted) {
        declined.push_back("font dialog");
        return false;
    }
    if (font_answers_.empty()) throw ScriptError("font dialog shown with no scripted answer");
    dialog.Font = font_answers_.front();
    font_answers_.pop_front();
    return true;
}

std::unique_ptr<TBitmap> HeadlessServices::make_bitmap(int width, int height) {
    // Each bitmap's save calls back into this object, so it must outlive any bitmap that may still
    // be saved.
    return std::make_unique<RecordingBitmap>(width, height, [this](const RecordingBitmap& b, const std::string& path) {
        // The record holds the path, size, monochrome flag and the canvas operations drawn up to
        // the save.
        saved_bitmaps.push_back({path, b.Width(), b.Height(), b.Monochrome(), b.canvas.ops});
    });
}

bool HeadlessServices::printer_setup_dialog() {
    if (printer_answers_.empty() && decline_unscripted) {
        declined.push_back("printer set-up");
        return false;
    }
    if (printer_answers_.empty()) throw ScriptError("printer set-up shown with no scripted answer");
    // A scripted false is returned just as a cancel would be.
    const bool ok = printer_answers_.front();
    printer_answers_.pop_front();
    return ok;
}

// The caption is ignored; folder is left untouched on cancel or decline.
bool HeadlessServices::select_folder(std::string_view, std::string& folder) {
    if (folder_answers_.empty() && decline_unscripted) {
        declined.push_back("folder browser");
        return false;
    }
    if (folder_answers_.empty()) throw ScriptError("folder browser shown with no scripted answer");
    const auto a = folder_answers_.front();
    folder_answers_.pop_front();
    if (!a) return false;
    folder = *a;
    return true;
}

namespace {
// Depth-first over submenus, a parent's caption checked before its children; captions lose every
// "&" and compare with AnsiSameText, so "&Open" matches "open". The first match in menu order
// wins.
TMenuItem* find_item(TMenuItem* parent, const std::string& caption) {
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* m = parent->Items(i);
        if (AnsiSameText(StringReplace(m->Caption(), "&", "", rfReplaceAll), caption)) return m;
        if (TMenuItem* f = find_item(m, caption)) return f;
    }
    return nullptr;
}
}  // namespace

// The position is ignored; only the menu's Name is recorded.
void HeadlessServices::popup_menu(TPopupMenu& menu, int, int) {
    popups.push_back(menu.Name());
    if (popup_answers_.empty() && decline_unscripted) {
        declined.push_back("popup menu " + menu.Name());
        return;
    }
    if (popup_answers_.empty()) throw ScriptError("popup menu " + menu.Name() + " shown with no scripted choice");
    const auto a = popup_answers_.front();
    popup_answers_.pop_front();
    if (!a) return;
    TMenuItem* item = find_item(menu.Items(), *a);
    // A caption absent from the whole menu tree is a script error, after the answer was popped.
    if (!item) throw ScriptError("popup menu has no item " + *a);
    // The pick goes through the same input path as a user's menu click.
    user::choose_menu(item);
}

void HeadlessServices::timer_changed(TTimer& timer) {
    // Due time counts from the current virtual clock, so re-enabling a timer restarts its
    // countdown; a disabled timer or one with a non-positive interval is unregistered.
    if (timer.Enabled() && timer.Interval() > 0) timers_[&timer] = clock_ms_ + timer.Interval();
    else timers_.erase(&timer);
}

void HeadlessServices::timer_destroyed(TTimer& timer) { timers_.erase(&timer); }

void HeadlessServices::unreachable_input(std::string_view what) {
    // Always throws, so no code path reached by the script can silently pass such an input.
    throw ScriptError("no user can reach " + cp1250_to_utf8(what));
}

// Fires one timer at a time and rescans after each, since a handler may change or destroy timers.
// E.g. clock 0, one timer of interval 100, advance(250): it fires at 100 and 200, the clock ends
// at 250 and the next due is 300.
void HeadlessServices::advance(int64_t ms) {
    const int64_t target = clock_ms_ + ms;
    for (;;) {
        // The earliest due; of those due at the same moment, the first created.
        const TTimer* next = nullptr;
        // Starting above target means a timer due after target is never picked.
        int64_t due = target + 1;
        for (const auto& [t, d] : timers_)
            if (d < due || (d == due && next && t->creation_order() < next->creation_order())) {
                due = d;
                next = t;
            }
        if (!next) break;
        // The clock is moved to the fire moment first, so now_ms and tick_count read that moment
        // inside the handler.
        clock_ms_ = due;
        auto* t = const_cast<TTimer*>(next);
        // Rescheduled before the handler runs, so a handler that disables or changes the timer
        // overrides this entry; at least 1 ms ahead, so the loop always moves forward.
        timers_[t] = due + std::max(1, t->Interval());
        user::timer(t);
    }
    // The clock always ends at the target, whether or not any timer fired.
    clock_ms_ = target;
}

std::vector<TTimer*> HeadlessServices::running_timers() const {
    std::vector<TTimer*> out;
    for (const auto& [t, due] : timers_) out.push_back(const_cast<TTimer*>(t));
    // The map is keyed by address, so creation order is restored by sorting.
    std::sort(out.begin(), out.end(),
              [](const TTimer* a, const TTimer* b) { return a->creation_order() < b->creation_order(); });
    return out;
}

bool HeadlessServices::key_held(Word key) {
    return std::find(held_keys.begin(), held_keys.end(), key) != held_keys.end();
}

bool HeadlessServices::shell_open(std::string_view target) {
    // Every target is recorded; the result depends only on nothing_opens.
    opened.emplace_back(target);
    return !nothing_opens;
}

open_result HeadlessServices::open_file(std::string_view path) {
    opened.emplace_back(path);
    // A missing file is reported before nothing_opens is looked at.
    if (!FileExists(path)) return open_result::missing;
    return nothing_opens ? open_result::no_program : open_result::opened;
}

bool HeadlessServices::open_in_editor(std::string_view path) {
    edited.emplace_back(path);
    return true;
}
