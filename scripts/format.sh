#!/usr/bin/env bash
# Lays out the project's own C++ files as .clang-format says, in place: with
# no argument every file the test command checks (halvoren_source_files in
# scripts/common.sh), else the files given. Only whitespace changes.
cd "$(dirname "$0")/.."
. scripts/common.sh
cf="$(halvoren_clang_format)"
if [ $# -gt 0 ]; then
  "$cf" --style=file -i "$@"
else
  halvoren_source_files | xargs -r -n 40 -P "$(nproc)" "$cf" --style=file -i
fi
