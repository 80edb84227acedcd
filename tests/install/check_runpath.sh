#!/usr/bin/env bash
# Reads the dynamic section of each program or library given and checks its
# library search path (RUNPATH, or the older RPATH): no entry may be empty
# (the loader reads one as the current folder, where any file a player's
# folder holds would be loaded), and each must name a folder that exists and
# holds at least one of the libraries the file needs. No search path at all
# is right for a program whose libraries are all in the system's folders.
#
# check_runpath.sh FILE...
set -euo pipefail
command -v readelf >/dev/null || { echo "SKIPPED: readelf is not installed (binutils)"; exit 77; }

faults=0
fault() { echo "FAULT: $*"; faults=$((faults + 1)); }

check_entry() {
  local file=$1 entry=$2 origin folder library
  shift 2
  origin=$(cd "$(dirname "$file")" && pwd)
  folder=${entry//\$\{ORIGIN\}/$origin}
  folder=${folder//\$ORIGIN/$origin}
  [ -d "$folder" ] || { fault "$file: search path entry $entry names no folder ($folder)"; return; }
  for library in "$@"; do
    if [ -e "$folder/$library" ]; then
      echo "$file: $entry supplies $library"
      return
    fi
  done
  fault "$file: search path entry $entry ($folder) supplies none of the libraries it needs"
}

for file in "$@"; do
  dynamic=$(LC_ALL=C readelf -d "$file") || { fault "$file: no dynamic section to read"; continue; }
  mapfile -t needed < <(sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' <<<"$dynamic")
  mapfile -t paths < <(sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p' <<<"$dynamic")
  [ "${#paths[@]}" -gt 0 ] || { echo "$file: no search path"; continue; }
  for path in "${paths[@]}"; do
    if [ -z "$path" ] || [[ $path == :* || $path == *: || $path == *::* ]]; then
      fault "$file: the search path [$path] has an empty entry, which means the current folder"
    fi
    IFS=: read -ra entries <<<"$path"
    for entry in "${entries[@]}"; do
      if [ -n "$entry" ]; then check_entry "$file" "$entry" "${needed[@]}"; fi
    done
  done
done
[ "$faults" -eq 0 ] || { echo "FAILED: $faults faults in the library search paths"; exit 1; }
echo "library search paths: ok"
