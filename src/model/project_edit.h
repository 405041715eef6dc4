// One change of the project as a command makes it: opened by the
// constructor, closed by the destructor, so that no command can forget to
// close it, on any path out of it. What the command changes while one lives
// is noted in it; when the outermost one ends, the project is marked
// modified when anything changed, and the sump look-ups are told when the
// sump list, a sump's node name or its links changed. Scopes nest: an
// operation that edits opens its own, and only the outermost acts.
//
// The project's sump list (`sump_list`) is changed only through an open
// edit; other changes are noted with `changed()`.
#pragma once

class project_edit {
public:
    enum class kind {
        change,  // a command of the user: the project becomes modified when it changed
        load,    // a project made or read afresh: nothing done within it marks the project
    };

    explicit project_edit(kind k = kind::change);
    ~project_edit();
    project_edit(const project_edit&) = delete;
    project_edit& operator=(const project_edit&) = delete;

    // Something of the project changed.
    void changed();
    // The sump list, a sump's node name or its links changed (the sump list
    // says it of its own edits); it counts as a change of the project.
    void sumps_changed();
    // The command put the project back as it was when this scope opened:
    // the changes noted since are forgotten (the sump look-ups are still
    // told), so a project that was not modified stays so.
    void put_back();

private:
    kind kind_;
    bool changed_before_ = false;  // what was noted when this scope opened
};
