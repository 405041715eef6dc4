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
