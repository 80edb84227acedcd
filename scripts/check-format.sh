#!/usr/bin/env bash
# Checks every tracked C++ source against .clang-format with clang-format 14
# (Debian's clang-format-14), changing nothing. Lists each place that
# differs and fails if there is one. To apply the style to a file:
#   clang-format-14 -i FILE
# It also checks that every tracked *.cpp and *.h starts with a one-line //
# comment saying what the file is for, and every CMakeLists.txt with a #
# comment line, and lists the files that do not. And it runs shellcheck on
# every tracked *.sh, following what each sources, at shellcheck's default
# severity (style included): any finding fails, and the files are named.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# Runs before clang-format and whatever it says, so a file without its
# purpose line is named even when the layout is right.
missing=0
while IFS= read -r -d '' file; do
  first=
  IFS= read -r first <"$file" || true
  if [[ $first != //* ]]; then
    echo "$file: does not start with a // line saying what the file is for" >&2
    missing=1
  fi
done < <(git ls-files -z -- '*.cpp' '*.h')
while IFS= read -r -d '' file; do
  first=
  IFS= read -r first <"$file" || true
  if [[ $first != \#\ ?* ]]; then
    echo "$file: does not start with a # line saying what the file is for" >&2
    missing=1
  fi
done < <(git ls-files -z -- CMakeLists.txt '*/CMakeLists.txt')

format=clang-format-14
if ! command -v "$format" >/dev/null; then
  echo "$format not found: install the Debian package clang-format-14 (scripts/setup.sh)" >&2
  exit 2
fi

if ! command -v shellcheck >/dev/null; then
  echo "shellcheck not found: install the Debian package shellcheck (scripts/setup.sh)" >&2
  exit 2
fi

formatted=0
git ls-files -z -- '*.cpp' '*.h' | xargs -0 --no-run-if-empty "$format" --style=file --dry-run --Werror || formatted=1

# One file at a time, so each one with a finding can be named. Run from the
# root: a script sources "$root/..." or "$here/...", and shellcheck finds the
# first relative to the working folder and the second relative to the
# script's own (-P SCRIPTDIR).
unclean=()
while IFS= read -r -d '' script; do
  shellcheck -x -P SCRIPTDIR "$script" >&2 || unclean+=("$script")
done < <(git ls-files -z -- '*.sh')
if [ "${#unclean[@]}" -ne 0 ]; then
  echo "shellcheck finds fault with these shell scripts:" >&2
  printf '  %s\n' "${unclean[@]}" >&2
fi

if [ "$missing" -ne 0 ] || [ "$formatted" -ne 0 ] || [ "${#unclean[@]}" -ne 0 ]; then
  exit 1
fi
echo "Format check: every tracked *.cpp and *.h matches .clang-format and starts with its purpose line, as does every CMakeLists.txt; every tracked *.sh is shellcheck-clean"
