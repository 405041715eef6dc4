// One number, one source: every output the program makes of the open
// project (the node table, the profile sheets, the scheme, the cross-section
// and sump sheets, the statistics, the bill, the estimate and its printed
// RTF, the SWMM and EPANET files) is made and read back, and every quantity
// two of them both show is compared. A quantity shown in two forms (rounded,
// in another unit) is converted first and compared within half the coarser
// rounding; a disagreement fails naming the quantity, the two places and the
// two values as they are shown, e.g.
//   slope S1->S2: table 0.59 % vs scheme -0.59 %
//
// Needs a running Program (a ProgramTest) whose configuration folder holds
// what the program ships (the estimate's template and catalogue): a test of
// `ProgramTest(fresh_configuration{})`.
#pragma once

#include <map>
#include <string>
#include <vector>

// A text of a drawing file and where it stands.
struct placed_text {
    double x = 0, y = 0;
    std::string text;
};

// The TEXT entities of a DXF file.
std::vector<placed_text> texts_of(const std::string& path);

// The band table of a profile sheet: a row's texts by the row's heading.
class sheet_table {
public:
    explicit sheet_table(const std::string& path) : texts_(texts_of(path)) {}
    explicit sheet_table(std::vector<placed_text> texts) : texts_(std::move(texts)) {}

    // The row's texts left to right; a row's texts stand within half a
    // row's height of its heading, right of it. Fails the test when no
    // heading reads `heading`.
    std::vector<std::string> row(const std::string& heading) const;
    // The same with where they stand; an empty list when no heading starts
    // with `prefix`.
    std::vector<placed_text> placed_row(const std::string& prefix) const;
    // The heading that starts with `prefix`, empty when none does.
    std::string heading(const std::string& prefix) const;
    const std::vector<placed_text>& texts() const { return texts_; }

private:
    const placed_text* heading_text(const std::string& prefix) const;
    double half_row() const;
    std::vector<placed_text> texts_;
};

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
};

// Makes every output of the open project, the exported network files into
// `folder`, and compares every quantity two of them show; each failure
// names `project` in its trace. The project's drawing choices are restored
// afterwards; the estimate made, if any, is kept. Returns how many
// comparisons each output took part in ("table", "side panel", "treatment
// panel", "profile sheet", "scheme", "section", "sump sheet", "bill",
// "statistics", "estimate", "SWMM", "EPANET"), so that a caller can make
// sure that what its project shows was compared at all.
std::map<std::string, int> expect_outputs_agree(const std::string& project, const std::string& folder,
                                                const agreement_options& options = {});
