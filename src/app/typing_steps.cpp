#include "app/typing_steps.h"

#include "files/project_journal.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"

namespace {

// The control that has the focus in the window that takes the keys.
TWinControl* focused_control() {
    TApplication* app = current_application();
    TForm* form = app ? app->ActiveForm() : nullptr;
    return form ? form->ActiveControl() : nullptr;
}

// A control whose text a person types: an edit, a memo, a spin edit, a
// combo box with an edit part.
bool typed_field(const TWinControl* c) {
    if (!c) return false;
    if (dynamic_cast<const TCustomEdit*>(c)) return true;
    const auto* combo = dynamic_cast<const TComboBox*>(c);
    return combo && (combo->Style == TComboBoxStyle::csDropDown || combo->Style == TComboBoxStyle::csSimple);
}

uint64_t newest_step() {
    const model_state& m = model();
    return m.undo_list.empty() ? 0 : m.undo_list.front().serial;
}

}  // namespace

typing_steps::typing_steps(TComponent* holder) : field_(holder), typing_field_(holder) {}

void typing_steps::end_typing() noexcept {
    typing_field_ = nullptr;
    typing_step_ = 0;
    typing_start_text_.clear();
}

void typing_steps::began() noexcept {
    try {
        begin();
    } catch (...) {
        end_typing();
    }
}

void typing_steps::begin() {
    const model_state& m = model();
    TWinControl* focused = focused_control();
    field_ = typed_field(focused) ? focused : nullptr;
    text_before_ = field_ ? field_->Text() : std::string();
    typed_ = false;
    newest_before_ = newest_step();
    undo_before_ = m.undo_list.size();
    redo_before_ = m.redo_list.size();
    saved_before_ = m.saved_step;
    // The focus went elsewhere since the last key: that typing is over.
    if (typing_field_ && typing_field_.get() != field_.get()) end_typing();
}

void typing_steps::ending(project_edit& edit) noexcept {
    try {
        end(edit);
    } catch (...) {
        typed_ = false;
        edit_step_ = 0;
    }
}

void typing_steps::end(project_edit& edit) {
    // Typed: the focus stayed in the field and its text changed.
    typed_ = field_ && focused_control() == field_.get() && field_->Text() != text_before_;
    // The step this command makes, if it changes anything (none for an
    // undo or a redo).
    edit_step_ = project_edit::step_serial();
    if (!typed_ || typing_field_.get() != field_.get() || typing_step_ == 0) return;
    // The typing goes on in the field whose step is still the newest and
    // not the one saved: the command joins that step.
    if (newest_before_ == typing_step_ && model().saved_step != typing_step_) edit.join_with(typing_step_);
}

void typing_steps::ended() noexcept {
    try {
        after();
    } catch (...) {
        end_typing();
    }
    field_ = nullptr;
}

void typing_steps::after() {
    const model_state& m = model();
    const uint64_t newest = newest_step();
    const bool lists_same = newest == newest_before_ && m.undo_list.size() == undo_before_ &&
                            m.redo_list.size() == redo_before_;
    if (typed_ && edit_step_ != 0 && newest == edit_step_) {
        // The first key of a typing: its step is the one the next keys join.
        typing_field_ = field_.get();
        typing_step_ = newest;
        typing_start_text_ = text_before_;
    } else if (typed_ && typing_field_.get() == field_.get() && typing_step_ != 0 && newest == typing_step_) {
        // The typing went on (or changed nothing a save writes). Typed back
        // to what the field held, no step is left: the next key starts one
        // afresh.
        if (field_->Text() == typing_start_text_ && drop_newest_step_that_changed_nothing()) end_typing();
    } else if (!lists_same || m.saved_step != saved_before_ || focused_control() != typing_field_.get()) {
        // Another command that made, took or saved a step, or the focus
        // gone from the field, ends the typing.
        end_typing();
    }
}
