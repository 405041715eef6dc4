// The search dialog: a profile, a node or an open cost estimate found by
// part of its name, and the way to it. Its handlers are in src/app/search.cpp.
#pragma once

#include <string>
#include <vector>

#include "platform/comctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"

class TtSearch : public TForm {
public:
    explicit TtSearch(TComponent* owner);

    TEdit* e_Search;  // the search text, kept between openings
    TButton* b_GoTo;  // "&Przejdź": goes to the selected result and closes with OK
    // One line "key=text" per result, the key "i|-2" for estimate i, "i|-1"
    // for profile i, "i|j" for node j of profile i; owner-drawn as
    // "[letter] text".
    TListBox* l_Results;
    TStatusBar* sb;  // one simple panel: the selected result's estimate or profile

    // The Tag chooses the mode: 0 lists nodes too and goes to them; 1 lists
    // profiles only and going only selects the profile's tab.

    // One thing the dialog can find, listed as "key=text".
    enum class found_kind : uint8_t { estimate, profile, node };
    struct candidate {
        found_kind kind;
        int index;         // the estimate's or the profile's index
        int node;          // the node's index; -1 for a profile, -2 for an estimate
        std::string line;  // "key=text"
        std::size_t text;  // where the text begins in `line`
    };
    // What the dialog can find, rebuilt each time it shows.
    const std::vector<candidate>& candidates() const { return candidates_; }

    void FormShow(TObject* Sender);
    void e_SearchChange(TObject* Sender);
    void e_SearchKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void l_ResultsDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void l_ResultsClick(TObject* Sender);
    void l_ResultsDblClick(TObject* Sender);
    void l_ResultsKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void b_GoToClick(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void connect_handlers();

private:
    std::vector<candidate> candidates_;
    // The window's own title and button text while it chooses the profile
    // to join onto, which names the command instead.
    std::string own_caption_, own_button_;
    // The candidates are the open estimates: the estimate window showed
    // when the dialog was shown.
    bool cost_mode_ = false;

    void make_candidates();
    // Selects a result line (when there are results) and shows it in the
    // status bar.
    void select_result(int line);
};

extern TtSearch* tSearch;
