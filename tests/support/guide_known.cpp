// The known disagreements of the program with the user guide's quantities
// (support/guide_check.h): each by its project, place, figure and the two
// values as printed, with the issue item that mends it. A listed one is
// told on the standard output; one the project no longer shows fails, so
// that the commit that mends it takes it off. A disagreement is listed only
// once worked out by hand which of the two is wrong (the comments give the
// arithmetic). None is known today: a fault the guide check finds is
// mended in the program or, where the guide was wrong, in the guide.
#include "support/guide_check.h"

namespace guide_check {

const std::vector<disagreement>& known_disagreements() {
    // An entry: {project, place, figure, program, guide, issue item}, e.g.
    // {"seed 13", "bill of the project", "Drop pipe dia. 160 mm, height 0.84 m", "(no line)", "1.00",
    //  "92 item 2"}.
    static const std::vector<disagreement> list = {};
    return list;
}

}  // namespace guide_check
