// One number, one source: every output the program makes of the open
// project (the node table and its HTML and CSV files, the profile sheets
// and their lines, the scheme, the cross-section, sump and treatment-plant
// sheets, the cross-section editor, the statistics window and its bill as
// copied, the document templates' variables and the node-table documents
// of the shipped templates, the estimate and its printed RTF, the SWMM and
// EPANET files)
// is made and read back, and every quantity
// two of them both show is compared. A number a sheet or a network file
// prints is its source value put through the program's one rounding of
// printed numbers, compared as text (a network file's levels and lengths
// to the millimetre); a disagreement fails naming the quantity, the two
// places and the two values as they are shown, e.g.
//   slope S1->S2: table 0.59 % vs scheme -0.59 %
//
// Needs a running Program (a ProgramTest) whose configuration folder holds
// what the program ships (the estimate's template and catalogue): a test of
// `ProgramTest(fresh_configuration{})`.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/sheet_table.h"

class DXF_Object;
class DXF_Entity;

// The entities of a drawing on a layer.
std::vector<const DXF_Entity*> on_layer(const DXF_Object& drawing, const std::string& layer);

// The lowest point of a ring `half_height` high (drawing units) among the
// entities: a circle of that radius, or the chords of an ellipse (short
// lines whose ends span its height) where the sheet's two factors differ.
// Infinite when there is none.
double ring_bottom(const std::vector<const DXF_Entity*>& entities, double half_height);

// What the check leaves out for a project.
struct agreement_options {
    // Made from the shipped template when the project has none; the
    // estimate's printed values are compared either way.
    bool estimate = true;
    // The comparisons of a drainage field (the drain length, width and count
    // in the table, the treatment panel, the sheets, the bill, the
    // statistics and the estimate).
    bool drainage = false;
    // The network files ("SWMM", "EPANET") the program refuses for this
    // project, with the reason it gives (a water main without its
    // reservoir): the check asks for them and tells the reason. Any other
    // network the project holds is written, or the check fails naming why.
    std::set<std::string> refused_networks;
};

// Makes every output of the open project, the exported network files into
// `folder`, and compares every quantity two of them show; each failure
// names `project` in its trace. The project's drawing choices are restored
// afterwards; the estimate made, if any, is kept. Returns how many
// comparisons each output took part in ("table", "side panel", "treatment
// panel", "profile sheet", "scheme", "section", "cross-section editor",
// "sump sheet",
// "treatment-plant sheet", "bill", "statistics", "estimate", "SWMM",
// "EPANET", "HTML", "CSV", "templates"),
// so that a caller can make sure that what its project shows was compared
// at all.
std::map<std::string, int> expect_outputs_agree(const std::string& project, const std::string& folder,
                                                const agreement_options& options = {});
