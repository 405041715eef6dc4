// What drawing a sheet leaves, worked out without a file: the sheets drawn
// by the same painters as the drawing file, into a sink that only counts.
// The profile sheet's bend blocks (which the drawing file writes ahead of
// the sheet), what the profile sheet leaves for the quantities, and the
// scheme's placement of the nodes for the network exports.
#pragma once

#include <string>
#include <vector>

#include "drawing/profile_sheet.h"

class job_feedback;
struct model_state;

// The bend blocks the profile sheet will define, in its order: the
// segments that bend drawn into a sink that counts. The sheet state must
// be prepared for the profile sheet (prepare_sheet_state). The project is
// left as the sheet leaves it (each drawn profile's datum and prepared
// terrain lines).
//
// Each of these routines ends at the drawing budget (drawing_too_large) and
// checks `feedback` (nullptr: none) as the drawing file does, raising
// job_cancelled when the job was asked to stop.
std::vector<std::string> predict_bend_blocks(job_feedback* feedback = nullptr);

// What the profile sheet of `project` would leave for the quantities (the
// rings of the nodes' sumps, tanks and treatment boxes, the extension
// rings of the project sumps, the extensions' material lines of each drawn
// profile): the sheet drawn into a sink that counts, whatever sheet the
// preview's buttons choose. No file is written and the project's own
// counts are left as they are (sheet_materials::apply puts them in); the
// project is left as the sheet leaves it otherwise (the profile sheet's
// factors, each drawn profile's datum and prepared terrain lines), and the
// warnings the sheet would give are not added.
sheet_materials count_sheet_materials(model_state& project, job_feedback* feedback = nullptr);

// The scheme's walk over `project` with no file: every profile placed as
// the scheme sheet places it, leaving each node's point, direction,
// half-width and label values (`wezel.scheme_*`) and each profile's walk
// (`odcinek.scheme_text`, `odcinek.scheme_mark`) for the network exports
// and the document variables, whatever sheet the preview's buttons choose.
void place_scheme(model_state& project, job_feedback* feedback = nullptr);
