// Undo and redo in the main window: a step of the journal
// (files/project_journal.h) taken back or done again, its profile shown
// and recalculated, the cell it changed made current.
#pragma once
