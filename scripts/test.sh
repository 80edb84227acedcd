#!/usr/bin/env bash
# Installs what is missing, checks the sources' format, then builds with
# warnings as errors and runs every test twice: in the Release build, and in
# a build with AddressSanitizer and UndefinedBehaviorSanitizer. Set
# SLIDORA_SKIP_SANITIZERS=1 to run only the first.
#
#   scripts/test.sh            everything (what CI runs)
#   scripts/test.sh --quick    the loop while working: the format check, the
#                              Release build and its unit and window tests
#                              (the labels in quick_labels, without the
#                              sound server tests); no end-to-end, monkey,
#                              install or package tests, no sanitizer build
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick_labels='^(engine|resources|platform|ui|help|sound|fuzz|layering)$'
case ${1:-} in
  --quick) quick=1 ;;
  "") quick=0 ;;
  *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac
"$root/scripts/setup.sh"

echo "== Format check"
"$root/scripts/check-format.sh"

echo "== Release build"
"$root/scripts/build.sh" "$root/build" -DSLIDORA_WERROR=ON -DSLIDORA_BUILD_TESTS=ON -DSLIDORA_BUILD_BENCHMARKS=ON
if [ "$quick" = 1 ]; then
  echo "== Unit and window tests (quick: not everything; scripts/test.sh runs all)"
  (cd "$root/build" && ctest --output-on-failure -j2 -L "$quick_labels" -LE '^sound_server$')
  exit
fi
(cd "$root/build" && ctest --output-on-failure -j2)

if [ "${SLIDORA_SKIP_SANITIZERS:-0}" != 1 ]; then
  echo "== Sanitizer build (ASan + UBSan)"
  "$root/scripts/build.sh" "$root/build-sanitize" -DSLIDORA_WERROR=ON -DSLIDORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSLIDORA_BUILD_TESTS=ON -DSLIDORA_BUILD_BENCHMARKS=OFF
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
  export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # The Debian package test (label "package") installs the game system-wide
  # from a Release build of its own: once per run is enough, and it ran above.
  (cd "$root/build-sanitize" && ctest --output-on-failure -j2 -LE package)
fi
