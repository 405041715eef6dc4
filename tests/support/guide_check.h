// The second computation of the quantities against what the program prints.
//
// `expect_quantities_by_the_guide` saves the open project to a scratch file
// through the program's writer, works every quantity out again from that
// file and the user guide alone (support/guide_quantities.h, which shares no
// code with the program's quantities), and compares each figure the
// statistics window shows (its rows of every profile and of the project),
// each line of its bill (every profile's, the project's, each network
// type's) and the templates' variables the cost template prices (the
// backfill, the leak test, the tanks, the drainage field) exactly, through
// the one rounding of printed numbers. A disagreement fails naming the
// figure, the place and both values, unless it is on the list of known
// disagreements (guide_known.cpp: the project, the place, the figure and
// both values, with the issue item that mends it), which is told on the
// standard output; a listed disagreement the project no longer shows fails,
// so that the mend takes it off the list.
//
// Needs a running Program with the project open (a ProgramTest of
// `fresh_configuration`), as the agreement check does; call it after
// `expect_outputs_agree`, which leaves the project as it was.
#pragma once

#include <string>
#include <vector>

namespace guide_check {

// One disagreement of the program with the guide.
struct disagreement {
    std::string project;  // as the caller names it: "sewer_sumps.hlv", "seed 7"
    std::string place;    // "statistics of K", "bill of the project", "templates"
    std::string figure;   // "soil to replace", "Rura  200", "@_stat_aobjetosc_zasypki"
    std::string program;  // what the program prints
    std::string guide;    // what the guide gives, printed alike
    std::string issue;    // the issue item that mends it ("92 item 3"); empty when not listed
};

const std::vector<disagreement>& known_disagreements();

// What one check found: every disagreement (the known ones among them), the
// figures compared, and what the guide gives no rule for in this project.
struct outcome {
    int compared = 0;
    std::vector<disagreement> found;
    std::vector<std::string> unruled;
};

// Compares; fails the test on each disagreement not on the list and on
// each listed one of `project` not found.
outcome expect_quantities_by_the_guide(const std::string& project);
// The same against a list of known disagreements of the caller's.
outcome expect_quantities_by_the_guide(const std::string& project, const std::vector<disagreement>& known);

// The same without failing: what a test of a fault expects to be found.
outcome quantities_by_the_guide(const std::string& project);

}  // namespace guide_check
