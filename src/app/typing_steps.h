// Typing into a text field of the main window (a title-block box, a number
// of the treatment page) is one undo step for as long as the focus stays
// in the field, as the edit of a cell of the node table is: every key is a
// command of its own, and those after the first join the step the first
// made. The step ends when the focus leaves the field, when another
// command makes or takes a step, or when the project is saved.
#pragma once

#include <cstdint>
#include <string>

#include "platform/controls.h"

class project_edit;

class typing_steps {
public:
    // `holder` outlives the steps' references to the fields.
    explicit typing_steps(TComponent* holder);
    // The outermost command began, its edit open.
    void began() noexcept;
    // The command ends; its edit is still open.
    void ending(project_edit& edit) noexcept;
    // The command's edit closed.
    void ended() noexcept;

private:
    // The field a command began in, and its text then.
    component_ref<TWinControl> field_;
    std::string text_before_;
    bool typed_ = false;
    uint64_t edit_step_ = 0;  // the step the command's edit makes
    // The undo lists when the command began.
    uint64_t newest_before_ = 0;
    std::size_t undo_before_ = 0, redo_before_ = 0;
    uint64_t saved_before_ = 0;
    // The field being typed into, the step its typing makes, and the text
    // the field held before it.
    component_ref<TWinControl> typing_field_;
    uint64_t typing_step_ = 0;
    std::string typing_start_text_;
    void begin();
    void end(project_edit& edit);
    void after();
    void end_typing() noexcept;
};
