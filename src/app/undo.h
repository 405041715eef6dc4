// Undo and redo of the node values a command changed: the node value an
// entry stands for, read and exchanged by the entry's kind, on the profile
// and node its ids name; the entries of one command form one step.
#pragma once

#include <deque>
#include <vector>

#include "model/state.h"

// Reads the node's value of the entry's kind into the entry (pair, number
// or text); the kinds without a value leave it empty.
void read_undo_value(const wezel& w, tundo& e);
// Exchanges the entry's value with the node's: the node takes the entry's
// value, the entry the node's. The kinds without a value change nothing.
void exchange_undo_value(wezel& w, tundo& e);
// Takes the newest step of `from` of which a profile and node still exist
// (entries that lost theirs are dropped on the way, and steps left without
// entries), exchanges its entries' values with the nodes' (newest first
// when taking back, oldest first when doing again: `backwards`) and moves
// it to the front of `to`. The profile indexes the step changed, that of
// its first entry first; empty when the list held no step.
std::vector<int> move_undo_step(std::deque<undo_step>& from, std::deque<undo_step>& to, bool backwards);

// Records that a node's value of the kind at table column `column` was `old`
// (with the kind's fill mark `old_filled`) before a change a command has
// made already, as an entry of the open step (or a step of its own);
// nothing when the node holds the same. For the commands that compare a
// value before and after (an interpolation, the automatic fill).
void record_value_change(uint8_t column, uint16_t profile, int node, const value_pair& old, bool old_filled = false);
// Records every value of a node that a command changed, the node being
// `before` it: one entry for each column kind whose value differs (the
// object with its variables too, which a typed object never records), as
// entries of the open step (or a step of their own). True when it recorded
// anything.
bool record_node_change(uint16_t profile, int node, const wezel& before);
// The serial of the newest step of the undo list; 0 when it is empty.
uint64_t newest_undo_step();
// A command that completes an earlier one: the newest step's entries join
// the step `serial` (after its own), which becomes the newest, so that one
// undo takes both back. Sound while no step between them changed what the
// earlier step recorded. True when joined (or `serial` is the newest
// already); false, leaving the lists as they were, when that step is no
// longer in the undo list.
bool join_newest_undo_step(uint64_t serial);
// The same for an additional ordinate of a profile (its index in the
// profile's list) that an interpolation of the column changed.
void record_ordinate_change(uint8_t column, uint16_t profile, std::size_t ordinate, const value_pair& old);

// Keeps what the automatic fill may change on a profile's nodes (the design
// terrain that follows the existing terrain, the trench width that grows
// with the diameter) while a command recalculates the profile, and records
// what it changed into the command's step, so that the command and the
// values it filled in are taken back together.
class autofill_watch {
public:
    explicit autofill_watch(uint16_t profile);
    // Records every node whose filled value changed since the watch began.
    void record() const;

private:
    struct held {
        uint16_t id;
        value_pair value;
        bool filled;
        value_pair width;
    };
    uint16_t profile_;
    std::vector<held> before_;
};

// Every entry recorded while the outermost scope lives joins one undo step:
// a command that changes many values is taken back whole. A scope in which
// nothing is recorded leaves no step.
class undo_step_scope {
public:
    undo_step_scope();
    ~undo_step_scope();
    undo_step_scope(const undo_step_scope&) = delete;
    undo_step_scope& operator=(const undo_step_scope&) = delete;
};
