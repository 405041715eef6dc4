#!/usr/bin/env bash
# Installs what is missing, builds with clang and the sanitizers, runs every
# test, runs each of the readers' fuzz targets for a few seconds, and checks
# that the sources are laid out as .clang-format says. Each phase prints its
# wall time ("Phase <name>: <seconds> s"; scripts/ci-time.sh sums them).
#
# One build serves the tests and the fuzz targets: the core's objects carry
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage
# instrumentation, and are linked once, into the shared libraries of the
# layer check, which the test programs and the fuzz targets load.
cd "$(dirname "$0")"
. scripts/common.sh
phase installs install_missing_packages $HALVOREN_TEST_PACKAGES
phase locales ensure_locales pl_PL.UTF-8 en_US.UTF-8
# The sanitizers' reports need the file and line of each frame, not the
# variables: line tables alone compile and link faster.
phase build configure_and_build build/test -DCMAKE_CXX_COMPILER=clang++-16 \
  -DHALVOREN_SWMM_SOURCE="$(realpath -m "$HALVOREN_SWMM_SOURCE")" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DHALVOREN_SANITIZE=ON \
  -DHALVOREN_TESTS=ON -DHALVOREN_FUZZ_TARGETS=ON -DHALVOREN_LAYER_CHECK=ON -DHALVOREN_WERROR=ON -DHALVOREN_PCH=ON
phase engines install_network_engines build/test
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A generated project that fails is shrunk by at most this many projects
# tried (each costs a check of a few seconds), so that a failing seed costs
# well under a minute here; by hand the default of 40 finds smaller ones.
export HALVOREN_SHRINK_TRIES="${HALVOREN_SHRINK_TRIES:-6}"
if command -v llvm-symbolizer >/dev/null; then export ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer)"; fi
status=0
run_tests() { (cd build/test && ctest --output-on-failure --parallel "$(nproc)"); }
phase tests run_tests || status=1
phase "fuzz runs" run_fuzz_targets build/test 5 || status=1

# The layout of every source file: scripts/format.sh mends what this finds.
phase "format check" check_format || status=1
exit "$status"
