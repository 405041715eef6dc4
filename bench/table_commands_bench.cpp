// The table's bulk commands on the 5,000-node profile and the search over a
// large project. A headless program with every window is built first, since
// the commands read the live controls. Goals in a Release build: the bulk
// change, the interpolation and the column transfer each under 30, 30 and
// 50 ms; the search's showing under 150 ms and one typed character under
// 50 ms.
#include <benchmark/benchmark.h>

#include "bench_program.h"
#include "long_profile.h"

namespace {

// --- bulk change and interpolation ---
// --- end of bulk change and interpolation ---

// --- column transfer ---
// --- end of column transfer ---

// --- search ---
// --- end of search ---

}  // namespace
