#!/usr/bin/env bash
# Installs what is missing, builds with sanitizers and runs every test, then
# builds the readers' fuzz targets with clang and runs each for a few seconds,
# and checks that the sources are laid out as .clang-format says. Each phase
# prints its wall time ("Phase <name>: <seconds> s").
cd "$(dirname "$0")"
. scripts/common.sh
phase installs install_missing_packages $HALVOREN_TEST_PACKAGES
phase build configure_and_build build/test -DHALVOREN_SWMM_SOURCE="$(realpath -m "$HALVOREN_SWMM_SOURCE")" -DCMAKE_BUILD_TYPE=Debug -DHALVOREN_SANITIZE=ON -DHALVOREN_TESTS=ON -DHALVOREN_BENCH=ON -DHALVOREN_LAYER_CHECK=ON -DHALVOREN_WERROR=ON
phase engines install_network_engines build/test
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
run_tests() { (cd build/test && ctest --output-on-failure --parallel "$(nproc)"); }
phase tests run_tests || status=1

# The fuzz build compiles the core once more, with clang and libFuzzer's
# instrumentation (ccache keeps it incremental), and only the fuzz targets.
phase "fuzz build" configure_and_build build/fuzz -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVOREN_FUZZ=ON
if command -v llvm-symbolizer >/dev/null; then export ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer)"; fi
phase "fuzz runs" run_fuzz_targets build/fuzz 5 || status=1

# The layout of every source file: scripts/format.sh mends what this finds.
phase "format check" check_format || status=1
exit "$status"
