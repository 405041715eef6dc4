// One change of the open estimates as a command makes it: a scope opened by
// its constructor and closed by its destructor, so that no path out of a
// command forgets to close it. Scopes nest; only the outermost acts.
//
// When the outermost scope opens it keeps every open estimate as it is and
// the bytes a save of each would write (the estimate file's text, which
// holds the program-wide estimate settings too). When it ends, each
// estimate whose bytes differ is marked modified (its tab shows the mark at
// once) and gets one step on its own undo list holding the estimate and
// the settings before and after; an estimate whose bytes are the same gets
// neither. An estimate that came during the scope counts as changed from
// an empty estimate, unless it came from a file. Nothing else marks an
// estimate modified; only its saving, opening and making afresh clear it.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "model/cost_state.h"

// The program-wide estimate settings every estimate file carries in
// [calc] (or, with SaveCalcParamsInHLV, the project file does), which all
// open estimates share.
struct estimate_settings {
    bool SaveCalcParamsInHLV = false;
    std::string kind;
    bool SingleJobRate = false;
    uint32_t JobRate = 0;
    double CorM = 1;
    double CorS = 1;
    uint8_t CalculationMode = 1;
    cost_params params;
    bool operator==(const estimate_settings&) const = default;

    static estimate_settings of(const kosztorysy& c);
    // Puts the settings into the cost state (and the calculation method
    // into the parameters dialog, which the "Przelicz" command reads).
    void apply() const;
};

// An estimate as an undo step keeps it, with the settings then in force.
struct estimate_image {
    kosztorys record;
    estimate_settings settings;
};

struct estimate_step {
    estimate_image before;
    estimate_image after;
};

// The undo and redo lists of one open estimate, newest last.
struct estimate_history {
    std::deque<estimate_step> undo;
    std::deque<estimate_step> redo;
};

// At most this many steps are kept on an estimate's undo list.
constexpr std::size_t estimate_undo_limit = 100;

// What the open scope keeps, and every open estimate's history (by the
// estimate's serial).
struct estimate_edits {
    int depth = 0;
    uint32_t next_serial = 1;
    // The serial of the estimate whose step is being taken back or done
    // again: its change is no new step.
    uint32_t replaying = 0;
    struct kept {
        uint32_t serial = 0;
        std::string bytes;
        kosztorys record;
    };
    std::vector<kept> before;
    estimate_settings settings_before;
    std::map<uint32_t, estimate_history> histories;
};

class estimate_edit {
public:
    estimate_edit();
    ~estimate_edit();
    estimate_edit(const estimate_edit&) = delete;
    estimate_edit& operator=(const estimate_edit&) = delete;
};

// The bytes a save of the estimate writes now.
std::string estimate_save_bytes(const kosztorys& k);

// The current estimate's history: whether a step can be taken back or done
// again, and taking it (the estimate and the settings as they were before
// the step, or after it). Each is an edit of its own: the estimate is
// marked modified, and another estimate whose bytes the settings change
// gets a step of its own.
bool estimate_can_undo();
bool estimate_can_redo();
bool estimate_undo();
bool estimate_redo();

// Forgets every estimate's history (all estimates closed).
void forget_estimate_histories();
