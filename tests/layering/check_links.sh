#!/usr/bin/env bash
# What the build put into the libraries and programs, read with nm.
#
#   check_links.sh one-definition LIBRARY...
#     No symbol is defined (strongly) in two of the libraries: each source is
#     compiled into one library only.
#   check_links.sh only-from PROGRAM FILE...
#     Every symbol of the game's own code in PROGRAM (a name in slidora::, or
#     a Qt resource bundle's registration) is defined in one of the object
#     files or libraries given: the program carries the code of what it
#     links and nothing else.
#
# An argument may hold several files separated by ';' (a CMake list).
set -euo pipefail
command -v nm >/dev/null || { echo "SKIPPED: nm is not installed (binutils)"; exit 77; }
export LC_ALL=C

files() {
  local arg
  for arg in "$@"; do tr ';' '\n' <<<"$arg"; done | sed '/^$/d'
}

# "type<TAB>name" for each symbol an object, library or program defines.
defined() {
  nm -C --defined-only "$1" 2>/dev/null | sed -nE 's/^[0-9a-f]* *([A-Za-z]) (.*)$/\1\t\2/p'
}

ours() { grep -E 'slidora::|^qInitResources_|^qCleanupResources_' || true; }

mode=$1
shift
case $mode in
  one-definition)
    mapfile -t libraries < <(files "$@")
    [ "${#libraries[@]}" -ge 2 ] || { echo "FAILED: give at least two libraries"; exit 1; }
    twice=$(for library in "${libraries[@]}"; do
              defined "$library" | awk -F'\t' -v lib="$(basename "$library")" '$1 ~ /^[TDBRGS]$/ { print $2 "\t" lib }' | sort -u
            done | awk -F'\t' '{ libs[$1] = libs[$1] " " $2; count[$1]++ } END { for (s in count) if (count[s] > 1) print s " in" libs[s] }')
    if [ -n "$twice" ]; then
      echo "$twice"
      echo "FAILED: $(wc -l <<<"$twice") symbols are defined in two libraries (a source compiled into both?)"
      exit 1
    fi
    echo "one definition: ${#libraries[@]} libraries, no symbol defined in two"
    ;;
  only-from)
    program=$1
    shift
    mapfile -t sources < <(files "$@")
    [ -s "$program" ] || { echo "FAILED: no program $program"; exit 1; }
    allowed=$(for source in "${sources[@]}"; do defined "$source" | cut -f2; done | ours | sort -u)
    carried=$(defined "$program" | cut -f2 | ours | sort -u)
    [ -n "$carried" ] || { echo "FAILED: $program carries none of the game's code: is it built with symbols?"; exit 1; }
    stray=$(comm -23 <(cat <<<"$carried") <(cat <<<"$allowed"))
    if [ -n "$stray" ]; then
      head -n 40 <<<"$stray"
      echo "FAILED: $(basename "$program") carries $(wc -l <<<"$stray") symbols of code it does not link by name (the first 40 above)"
      exit 1
    fi
    echo "$(basename "$program"): its $(wc -l <<<"$carried") symbols of the game's code all come from what it links"
    ;;
  *)
    echo "usage: check_links.sh one-definition LIBRARY... | only-from PROGRAM FILE..."
    exit 2
    ;;
esac
