#!/usr/bin/env bash
# Times the test command as CI runs it on a machine of two cores: the
# project's committed state is cloned into a scratch folder with ../shared
# beside the clone, the compiler cache starts empty there, and .ci/run runs
# on two processors alone (taskset; nproc then says 2). Prints the wall time
# of each phase the test command reports and the total, and exits with the
# test command's status.
#
#   scripts/ci-time.sh [--cpus LIST] [--keep]
#
# --cpus LIST  the processors to run on, as taskset takes them (default 0,1)
# --keep       keep the scratch folder (its path is printed) for a look at
#              the build, the log (ci.log) and the renders
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cpus=0,1
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --cpus) cpus="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "usage: $0 [--cpus LIST] [--keep]" >&2; exit 2 ;;
  esac
done
if [ ! -d "$here/../shared" ]; then
  echo "../shared is missing beside $here" >&2
  exit 2
fi
command -v taskset >/dev/null || { echo "taskset is missing (Debian's util-linux)" >&2; exit 2; }

scratch="$(mktemp -d "${TMPDIR:-/tmp}/halvoren-ci.XXXXXX")"
if [ "$keep" -eq 0 ]; then trap 'rm -rf "$scratch"' EXIT; fi
git clone -q "$here" "$scratch/main"
ln -s "$(cd "$here/../shared" && pwd)" "$scratch/shared"
export CCACHE_DIR="$scratch/ccache"
mkdir -p "$CCACHE_DIR"

echo "Commit $(git -C "$scratch/main" rev-parse --short HEAD), processors $cpus ($(taskset -c "$cpus" nproc) in use), log $scratch/ci.log"
start="$(date +%s)"
status=0
taskset -c "$cpus" "$scratch/main/.ci/run" >"$scratch/ci.log" 2>&1 || status=$?
total=$(($(date +%s) - start))

echo "Phases (wall time):"
sed -n 's/^Phase \(.*\): \([0-9]*\) s$/  \1: \2 s/p' "$scratch/ci.log"
grep -E '^(100% tests passed|[0-9]+% tests passed|Total Test time)' "$scratch/ci.log" | sed 's/^/  /' || true
printf 'Total: %d s (%d min %02d s), status %d\n' "$total" $((total / 60)) $((total % 60)) "$status"
if [ "$status" -ne 0 ]; then
  echo "The end of the log:"
  tail -n 40 "$scratch/ci.log"
fi
if [ "$keep" -eq 1 ]; then echo "Kept: $scratch"; fi
exit "$status"
