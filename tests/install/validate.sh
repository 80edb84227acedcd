#!/usr/bin/env bash
# validate.sh desktop|metainfo FILE: checks a generated desktop file with the
# freedesktop validators. Hints count as faults: a good file draws no remark.
set -uo pipefail
kind=$1 file=$2

skip() { echo "SKIPPED: $1 is not installed (apt-get install $2)"; exit 77; }

case $kind in
  desktop)
    command -v desktop-file-validate >/dev/null || skip desktop-file-validate desktop-file-utils
    output=$(desktop-file-validate "$file" 2>&1)
    status=$?
    [ -n "$output" ] && echo "$output"
    if [ "$status" -ne 0 ] || [ -n "$output" ]; then echo "FAILED: desktop-file-validate finds fault with $file"; exit 1; fi
    ;;
  metainfo)
    command -v appstreamcli >/dev/null || skip appstreamcli appstream
    # --strict fails on warnings and infos too, not on pedantic remarks.
    appstreamcli validate --no-net --strict "$file" || { echo "FAILED: appstreamcli finds fault with $file"; exit 1; }
    ;;
  *)
    echo "usage: validate.sh desktop|metainfo FILE"
    exit 2
    ;;
esac
echo "$kind file valid: $file"
