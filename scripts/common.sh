# Shared by run.sh and test.sh: install missing Debian packages, configure, build.
# The program runs with the icons of Adwaita and the SVG support of Qt 6
# (libqt6svg6 holds its SVG icon engine and image format).
set -euo pipefail

HALVOREN_PACKAGES="cmake g++ ninja-build ccache pkg-config libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev libfontconfig-dev fonts-dejavu-core libqt6svg6 adwaita-icon-theme qt6-translations-l10n"
# The test command's fuzz targets build with clang 16 and its libFuzzer, and
# everything links with LLVM's linker (lld 16) where it is installed;
# the drawing-file tests read fixtures that Debian's ezdxf makes, the
# import's tests also drawings that dxflib (another CAD program's DXF
# library) writes; the HTML
# export is read back by Debian's Python; a document made as RTF is opened
# by LibreOffice and its PDF read by pdftotext; LibreOffice Calc writes the
# text files the import reads; the printed PDF and PNG files
# are checked by poppler's tools and pngcheck; the network files are run by
# EPANET (npm's epanet-js under Node.js) and by the SWMM engine. Node.js and
# npm come from Debian only where the machine has neither command: a machine
# whose Node.js comes from elsewhere (NodeSource's package carries its own
# npm) cannot take Debian's npm package beside it.
# The sources' layout is checked by Debian's clang-format (version 14).
HALVOREN_TEST_PACKAGES="clang-16 libclang-rt-16-dev lld-16 python3-ezdxf libdxflib-dev python3 libreoffice-writer-nogui libreoffice-calc-nogui poppler-utils librecad pngcheck gcc clang-format locales"
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  HALVOREN_TEST_PACKAGES="$HALVOREN_TEST_PACKAGES nodejs npm"
fi
# The SWMM engine's source (public domain, no build file of its own).
HALVOREN_SWMM_SOURCE="${HALVOREN_SWMM_SOURCE:-../shared/engines/swmm}"

# phase <name> <command...>: runs the command and prints its wall time as
# "Phase <name>: <seconds> s" (scripts/ci-time.sh sums these lines); the
# command's status is returned.
phase() {
  local name="$1" start status=0
  shift
  start="$(date +%s.%N)"
  "$@" || status=$?
  LC_ALL=C awk -v n="$name" -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "Phase %s: %.0f s\n", n, e - s }'
  return "$status"
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# install_missing_packages [further packages...]
install_missing_packages() {
  local missing=()
  for p in $HALVOREN_PACKAGES "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# ensure_locales <locale...>: the UTF-8 locales the document checks open
# LibreOffice in ("pl_PL.UTF-8"), compiled where the machine lacks them: a
# session in a locale the system does not know falls back to Latin-1, and a
# UTF-8 file with its byte-order mark then opens as mojibake.
ensure_locales() {
  local l have
  have="$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | tr -d '-')"
  for l in "$@"; do
    if ! grep -qx "$(echo "$l" | tr '[:upper:]' '[:lower:]' | tr -d '-')" <<<"$have"; then
      as_root localedef -i "${l%%.*}" -f UTF-8 "$l"
    fi
  done
}

# configure_and_build <build dir> <cmake options...>
configure_and_build() {
  local dir="$1"; shift
  local gen=()
  if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then gen=(-G Ninja); fi
  cmake -S . -B "$dir" "${gen[@]}" "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
}

# install_network_engines <build dir>: the simulators the network-export
# test runs, for tests only, in <build dir>/engines: epanet-js 0.9.0 from
# npm and the SWMM engine compiled from $HALVOREN_SWMM_SOURCE (each only
# when missing).
install_network_engines() {
  local dir
  dir="$(cd "$1" && pwd)/engines"
  mkdir -p "$dir/npm"
  if [ ! -f "$dir/npm/node_modules/epanet-js/package.json" ]; then
    npm install --prefix "$dir/npm" --no-save --no-audit --no-fund --loglevel=error epanet-js@0.9.0 >/dev/null
  fi
  if [ ! -d "$HALVOREN_SWMM_SOURCE/src/solver" ]; then
    echo "The SWMM engine's source is missing: $HALVOREN_SWMM_SOURCE" >&2
    return 1
  fi
  if [ ! -x "$dir/runswmm" ]; then
    (cd "$HALVOREN_SWMM_SOURCE" && gcc -O1 -w -Isrc/solver/include -Isrc/solver src/solver/*.c src/run/main.c \
      -lm -fopenmp -o "$dir/runswmm.part") && mv "$dir/runswmm.part" "$dir/runswmm"
  fi
}

# run_fuzz_targets <build dir> <seconds>: runs every fuzz target of the build
# for the given time over its saved corpus (tests/fuzz/corpus/<target>, read
# only) and the inputs it found in earlier runs (<build dir>/corpus/<target>).
# The seed is fixed and the runs are capped: from a clean build folder every
# machine runs the same inputs in the same order, a slower one only fewer of
# them, so a run that passes here passes on a slower machine too (searching
# wider, with other seeds and longer, is done by hand).
# A crash, leak, sanitizer report or hang prints the end of the target's log
# and keeps the input in <build dir>/crashes; the function then fails.
run_fuzz_targets() {
  local dir="$1" seconds="$2" failed=0 running=0 name saved
  # One target a processor at a time: each is one process, and the machine
  # may have two.
  fuzz_one() {
    if "$dir/tests/fuzz/$1" -seed=1 -runs=2000 -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2560 \
        -artifact_prefix="$dir/crashes/$1-" "$dir/corpus/$1" "$2" >"$dir/$1.log" 2>&1; then
      echo 0 >"$dir/$1.status"
    else
      echo 1 >"$dir/$1.status"
    fi
  }
  mkdir -p "$dir/crashes"
  for saved in tests/fuzz/corpus/*/; do
    name="$(basename "$saved")"
    mkdir -p "$dir/corpus/$name"
    rm -f "$dir/$name.status"
    if [ "$running" -ge "$(nproc)" ]; then
      wait -n || true
      running=$((running - 1))
    fi
    fuzz_one "$name" "$saved" &
    running=$((running + 1))
  done
  wait || true
  for saved in tests/fuzz/corpus/*/; do
    name="$(basename "$saved")"
    if [ "$(cat "$dir/$name.status" 2>/dev/null)" = 0 ]; then
      echo "Fuzzed $name: $(grep -o 'Done [0-9]* runs' "$dir/$name.log" || true)"
    else
      echo "Fuzz target $name failed:"
      tail -n 60 "$dir/$name.log"
      failed=1
    fi
  done
  return "$failed"
}

# The project's own C++ files, one a line, sorted: every *.h and *.cpp under
# src/, tests/ and bench/ except the saved fuzz inputs, the test data and
# the files named in HALVOREN_FORMAT_EXCLUDED. scripts/format.sh formats
# them and check_format checks them. Excluded: project_format.cpp, whose
# record tables of lambdas returning `auto&` clang-format 14 misreads (it
# writes `[](R & r) -> auto&`).
HALVOREN_FORMAT_EXCLUDED="src/files/project_format.cpp"
halvoren_source_files() {
  find src tests bench \( -path tests/fuzz/corpus -o -path tests/data \) -prune -o \
    -type f \( -name '*.h' -o -name '*.cpp' \) -print | LC_ALL=C sort |
    { grep -vxF -f <(printf '%s\n' $HALVOREN_FORMAT_EXCLUDED) || true; }
}

# halvoren_clang_format: the clang-format command that keeps .clang-format
# (version 14, as Debian's clang-format package has it; other versions lay
# some lines out differently).
halvoren_clang_format() {
  local cf
  for cf in clang-format-14 clang-format; do
    if command -v "$cf" >/dev/null; then echo "$cf"; return 0; fi
  done
  echo "clang-format is missing: install Debian's clang-format package" >&2
  return 1
}

# check_format: fails, naming each file, when clang-format would change the
# layout of one of the project's own files (scripts/format.sh mends them).
check_format() {
  local cf bad
  cf="$(halvoren_clang_format)" || return 1
  if ! "$cf" --version | grep -q 'version 14\.'; then
    echo "Note: the layout is kept with clang-format 14; this is $("$cf" --version)" >&2
  fi
  # Each batch prints its findings at once, so that parallel runs do not
  # mix their output: the names of the files to change, and a failure of
  # clang-format itself.
  bad="$(halvoren_source_files | xargs -r -n 40 -P "$(nproc)" sh -c '
    cf="$1"; shift
    out="$("$cf" --style=file --dry-run --Werror "$@" 2>&1)"
    s=$?
    printf "%s\n" "$out" | sed -n "s/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p" | sort -u
    if [ "$s" -gt 1 ]; then echo "clang-format failed with status $s on: $*"; fi
  ' sh "$cf" | LC_ALL=C sort)"
  if [ -n "$bad" ]; then
    echo "Not laid out as .clang-format says (scripts/format.sh lays them out):"
    printf '%s\n' "$bad" | sed 's/^/  /'
    return 1
  fi
  echo "Layout checked: $(halvoren_source_files | wc -l) files as .clang-format says"
}
