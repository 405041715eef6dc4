/*
 * Holds the single application object and the forms' behaviour: focus changes that wait for the
 * old control's exit handler, dialog keys, showing, hiding and closing, and modal loops that
 * repeat until a result survives CloseQuery and OnClose. The application keeps a stack of modal
 * forms, each with the input depth it suspended. It also keeps a queue of posted calls, which
 * process_pending runs with their exceptions shown rather than thrown, and a list of released
 * components. Release posts destroy_released, which passes over forms still modal until
 * modal_ended posts it again. Screen and message functions ask services().
 */
#include "platform/forms.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/comctrls.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"

namespace {
// The object given to set_application; Application() raises while it is null,
// current_application() returns the null.
TApplication* g_application = nullptr;
// The last cursor set through Screen::SetCursor, which Screen::Cursor returns without asking the
// services.
TCursor g_cursor = TCursor::crDefault;
}  // namespace

TApplication* Application() {
    if (!g_application) throw ScriptError("no application is running");
    return g_application;
}

TApplication* current_application() { return g_application; }

void set_application(TApplication* app) { g_application = app; }

// ---------------------------------------------------------------------------

namespace {
// Raised by every form's construction and destruction, so a caller that kept an earlier
// windows_generation() can tell whether forms may have come or gone since.
std::uint64_t g_windows_generation = 0;
}

std::uint64_t windows_generation() { return g_windows_generation; }

// A new form starts in the loading state and hidden, at 640 by 480 or the constraints' minimum;
// Loaded runs later, in DoCreate or at the first show.
TForm::TForm(TComponent* owner) : TWinControl(owner) {
    ++g_windows_generation;
    begin_loading();
    visible_ = false;
    SetBounds(0, 0, 640, 480);
}

TForm::~TForm() { ++g_windows_generation; }

// Finishes the loading if it is still open, then fires OnCreate once; later calls only check the
// loading state.
void TForm::DoCreate() {
    if (ComponentState() & csLoading) Loaded();
    if (created_) return;
    created_ = true;
    fire(this, OnCreate, this);
}

void TForm::DoDestroy() { fire(this, OnDestroy, this); }

void TForm::SetFormStyle(TFormStyle s) {
    if (s == form_style_) return;
    form_style_ = s;
    changed(Prop::Style);
}

void TForm::SetWindowState(TWindowState s) {
    if (s == window_state_) return;
    window_state_ = s;
    // A change of window state changes the form's size, hence Prop::Bounds.
    changed(Prop::Bounds);
}

void TForm::SetModalResult(TModalResult r) { modal_result_ = r; }

// A null clears the focus without running any exit handler; any other control goes through its own
// SetFocus.
void TForm::SetActiveControl(TWinControl* c) {
    if (!c) {
        active_control_ = nullptr;
        return;
    }
    c->SetFocus();
}

// The old control's DoExit runs first; only when it neither raises nor moves the focus itself is
// `c` made active. exiting_ keeps a focus change made inside that handler from calling the same
// handler again.
void TForm::focus_control(TWinControl* c) {
    if (c == active_control_) return;
    TWinControl* old = active_control_;
    if (old && exiting_ != old) {
        // The exit handler validates what was typed: when it raises, the
        // focus stays. A focus change inside it does not run it again.
        exiting_ = old;
        try {
            old->DoExit();
        } catch (...) {
            exiting_ = nullptr;
            throw;
        }
        exiting_ = nullptr;
        // The handler moved the focus itself (or destroyed the control).
        if (active_control_ != old) return;
    }
    active_control_ = c;
    // Both controls report the change before the new one's OnEnter runs.
    if (old) old->changed(Prop::Focus);
    c->changed(Prop::Focus);
    c->DoEnter();
}

// True when the form used the key. A focused control that wants the key keeps it. Tab moves the
// focus (backwards with Shift), but Tab with Ctrl or Alt is left alone. Return clicks a focused
// button. Otherwise Return or Escape clicks the first showing, enabled Default or Cancel button,
// taken in component order.
bool TForm::DialogKey(Word key, TShiftState shift) {
    TWinControl* focused = ActiveControl();
    if (focused && focused->wants_key(key)) return false;
    if (key == VK_TAB) {
        if (shift & (ssCtrl | ssAlt)) return false;
        SelectNext(focused, !(shift & ssShift), true);
        return true;
    }
    if (key != VK_RETURN && key != VK_ESCAPE) return false;
    if (auto* b = dynamic_cast<TButton*>(focused); b && key == VK_RETURN) {
        b->Click();
        return true;
    }
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* b = dynamic_cast<TButton*>(Components(i));
            b && b->Showing() && b->Enabled() &&
            ((key == VK_RETURN && b->Default) || (key == VK_ESCAPE && b->Cancel))) {
            b->Click();
            return true;
        }
    return false;
}

void TForm::SetBounds(int left, int top, int width, int height) {
    // Only the size is raised to the constraints: a width of 100 with MinWidth 300 gives 300, and
    // the position is kept.
    TWinControl::SetBounds(left, top, std::max(width, Constraints.MinWidth), std::max(height, Constraints.MinHeight));
}

// Showing a form makes it the application's active form. Hiding the active form hands that place
// back to the main form.
void TForm::SetVisible(bool v) {
    if (v == visible_) return;
    // A form shown is built, whether or not its OnCreate ran.
    if (v && (ComponentState() & csLoading)) Loaded();
    TControl::SetVisible(v);
    if (v) {
        if (g_application) g_application->set_active_form(this);
        // Only forms that are not modal are reported to the services, on showing and on hiding.
        if (!modal_) services().form_shown(*this);
        fire(this, OnShow, this);
    } else {
        fire(this, OnHide, this);
        if (!modal_) services().form_hidden(*this);
        if (g_application && g_application->ActiveForm() == this)
            g_application->set_active_form(g_application->MainForm());
    }
}

// True unless an OnCloseQuery handler sets the flag to false.
bool TForm::CloseQuery() {
    bool can = true;
    fire(this, OnCloseQuery, this, can);
    return can;
}

// A modal form only gets mrCancel, which the loop in ShowModal then tries as a closing result. Any
// other form asks CloseQuery and then OnClose, which starts from caHide; caNone keeps the form
// open. The main form is hidden and the application terminated; any other form is only hidden.
void TForm::Close() {
    if (modal_) {
        modal_result_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = TCloseAction::caHide;
    fire(this, OnClose, this, action);
    if (action == TCloseAction::caNone) return;
    if (g_application && this == g_application->MainForm()) {
        SetVisible(false);
        g_application->Terminate();
        return;
    }
    SetVisible(false);
}

// Raises for a form already visible or modal. The previous active form comes back when the loop
// ends.
TModalResult TForm::ShowModal() {
    if (visible_ || modal_) throw Exception("Cannot make a visible window modal");
    TForm* previous_active = g_application ? g_application->ActiveForm() : nullptr;
    modal_ = true;
    modal_result_ = mrNone;
    if (g_application) g_application->push_modal(this);
    // Runs on the normal end and on an exception, so the modal stack, the active form and the
    // modal flag are restored either way.
    auto finish = [&] {
        if (visible_) SetVisible(false);
        modal_ = false;
        if (g_application) {
            g_application->pop_modal();
            g_application->set_active_form(previous_active);
            g_application->modal_ended(this);
        }
    };
    try {
        SetVisible(true);
        for (;;) {
            // The services run the form only while no result is set (a handler may set one while
            // the form is shown), and a run that ends without one counts as mrCancel.
            if (modal_result_ == mrNone) services().run_modal(*this);
            if (modal_result_ == mrNone) modal_result_ = mrCancel;
            // The form may refuse to close; then the user goes on.
            if (!CloseQuery()) {
                // Clearing the result makes the next pass run the form again.
                modal_result_ = mrNone;
                continue;
            }
            TCloseAction action = TCloseAction::caHide;
            fire(this, OnClose, this, action);
            if (action == TCloseAction::caNone) {
                modal_result_ = mrNone;
                continue;
            }
            break;
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return modal_result_;
}

// ---------------------------------------------------------------------------

TApplication::TApplication() : TComponent(nullptr) {}

// Clears the global only when this object is the installed one.
TApplication::~TApplication() {
    if (g_application == this) g_application = nullptr;
}

// Out of range, e.g. -1 or arguments.size(), gives an empty text.
std::string TApplication::ParamStr(int i) const {
    return i >= 0 && i < static_cast<int>(arguments.size()) ? arguments[static_cast<std::size_t>(i)] : std::string();
}

std::string TApplication::ExeFolder() const { return IncludeTrailingPathDelimiter(ExtractFilePath(ParamStr(0))); }

// The modal form's input depth starts at 0, and pop_modal gives back the one that was saved, so
// the two must come in pairs.
void TApplication::push_modal(TForm* f) {
    modal_stack_.push_back(f);
    outer_input_depths_.push_back(std::exchange(input_depth_, 0));
}

void TApplication::pop_modal() {
    if (modal_stack_.empty()) return;
    modal_stack_.pop_back();
    input_depth_ = outer_input_depths_.back();
    outer_input_depths_.pop_back();
}

void TApplication::post(std::function<void()> call) { posted_.push_back(std::move(call)); }

void TComponent::Release() { Application()->release(this); }

// A component released twice is queued once. Destruction waits for a posted call, so a component
// may release itself from its own handler.
void TApplication::release(TComponent* c) {
    if (std::find(released_.begin(), released_.end(), c) != released_.end()) return;
    // Destroyed meanwhile by its owner, it leaves the list (Notification).
    FreeNotification(c);
    released_.push_back(c);
    post([this] { destroy_released(); });
}

// Destroys in release order, taking each from the list before deleting it. Forms still modal go
// back on the list and wait for modal_ended.
void TApplication::destroy_released() {
    std::vector<TComponent*> waiting;
    while (!released_.empty()) {
        TComponent* c = released_.front();
        released_.erase(released_.begin());
        if (auto* f = dynamic_cast<TForm*>(c); f && f->Modal()) {
            waiting.push_back(c);
            continue;
        }
        RemoveFreeNotification(c);
        delete c;
    }
    released_.insert(released_.end(), waiting.begin(), waiting.end());
}

// A form released while modal is destroyed by a new posted call once its loop has ended.
void TApplication::modal_ended(TForm* f) {
    if (std::find(released_.begin(), released_.end(), f) != released_.end()) post([this] { destroy_released(); });
}

// A released component destroyed by its owner leaves the list here, so destroy_released never
// deletes it twice.
void TApplication::Notification(TComponent* c, TOperation op) {
    TComponent::Notification(c, op);
    if (op == TOperation::opRemove)
        released_.erase(std::remove(released_.begin(), released_.end(), c), released_.end());
}

// Calls posted while the queue runs are run in the same pass; returns how many ran.
int TApplication::process_pending() {
    int n = 0;
    while (!posted_.empty()) {
        auto call = std::move(posted_.front());
        posted_.pop_front();
        run_guarded(call);
        ++n;
    }
    return n;
}

// ScriptError passes through and EAbort is dropped silently. Any other std::exception is shown in
// a message box, and exceptions outside std::exception propagate.
void TApplication::run_guarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ScriptError&) {
        throw;
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

void TApplication::ShowException(const std::exception& e) {
    std::string msg = e.what();
    // A full stop is added after a last character above "." (letters, digits...).
    if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.') msg += '.';
    services().message_box(msg, Title, MB_OK | MB_ICONERROR);
}

int TApplication::MessageBox(std::string_view text, std::string_view caption, unsigned flags) {
    return services().message_box(text, caption, flags);
}

// An unchanged hint does nothing. An OnHint handler replaces the default, which shows the hint on
// the first visible AutoHint status bar of the active form, or else of the main form.
void TApplication::SetHint(std::string_view hint) {
    if (hint == Hint) return;
    Hint = std::string(hint);
    if (OnHint) {
        fire(this, OnHint, this);
        return;
    }
    for (TForm* form : {ActiveForm(), MainForm()}) {
        if (!form) continue;
        for (int i = 0; i < form->ComponentCount(); ++i)
            if (auto* bar = dynamic_cast<TStatusBar*>(form->Components(i)); bar && bar->AutoHint && bar->Visible()) {
                bar->show_application_hint(Hint);
                return;
            }
    }
}

// The topmost modal form, else the active form, else the main form.
TForm* TApplication::ActiveForm() const {
    if (!modal_stack_.empty()) return modal_stack_.back();
    return active_form_ ? active_form_ : main_form_;
}

void TApplication::begin_job(job_feedback& job, TControl* cancel) {
    jobs_.push_back({&job, cancel});
    services().job_started();
}

// Removes the last registration of that job, searching from the end.
void TApplication::end_job(job_feedback& job) {
    for (std::size_t i = jobs_.size(); i-- > 0;)
        if (jobs_[i].job == &job) {
            jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    // From a job's destructor: nothing may raise.
    if (Services* s = installed_services()) s->job_ended();
}

// System messages first, then the posted calls.
void TApplication::ProcessMessages() {
    services().process_messages();
    process_pending();
}

void TApplication::Terminate() {
    terminated_ = true;
    services().terminate();
}

// ---------------------------------------------------------------------------

namespace Screen {
void SetCursor(TCursor c) {
    g_cursor = c;
    services().set_cursor(c);
}
TCursor Cursor() { return g_cursor; }
// The first monitor's size; 1024 by 768 when there is none.
int Width() {
    const auto m = services().monitors();
    return m.empty() ? 1024 : m.front().Width;
}
int Height() {
    const auto m = services().monitors();
    return m.empty() ? 768 : m.front().Height;
}
int PixelsPerInch() { return services().pixels_per_inch(); }
int MonitorCount() { return static_cast<int>(services().monitors().size()); }
// An index out of range raises std::out_of_range through at().
MonitorInfo Monitors(int i) { return services().monitors().at(static_cast<std::size_t>(i)); }
std::vector<std::string> Fonts() {
    std::vector<std::string> names;
    for (const auto& f : services().fonts()) names.push_back(f.name);
    return names;
}
}  // namespace Screen

// The title is the application's, or "Halvoren" when none is installed.
void ShowMessage(std::string_view text) {
    services().message_box(text, g_application ? g_application->Title : std::string("Halvoren"), MB_OK);
}

int MessageBox(std::string_view text, unsigned flags) {
    return services().message_box(text, g_application ? g_application->Title : std::string("Halvoren"), flags);
}

const char* const refused_text_note = "Tekst zawiera znaki, których program nie obsługuje."_cp;

// Beeps, then passes refused_text_note to OnNote. Without an application, Application() raises
// after the beep.
void refuse_unrepresentable_text() {
    services().beep();
    TApplication* app = Application();
    if (app && app->OnNote) {
        const auto note = app->OnNote;  // the handler may replace itself
        note(refused_text_note);
    }
}
