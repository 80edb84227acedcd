#!/usr/bin/env bash
# Checks every tracked C++ source against .clang-format with clang-format 14
# (Debian's clang-format-14), changing nothing. Lists each place that
# differs and fails if there is one. To apply the style to a file:
#   clang-format-14 -i FILE
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

format=clang-format-14
if ! command -v "$format" >/dev/null; then
  echo "$format not found: install the Debian package clang-format-14 (scripts/setup.sh)" >&2
  exit 2
fi

git ls-files -z -- '*.cpp' '*.h' | xargs -0 --no-run-if-empty "$format" --style=file --dry-run --Werror
echo "Format check: every tracked *.cpp and *.h matches .clang-format"
