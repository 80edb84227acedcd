#!/usr/bin/env bash
# Installs what is missing, checks the sources' format, then builds with
# warnings as errors and runs every test twice: in the Release build, and in
# a build with AddressSanitizer and UndefinedBehaviorSanitizer. Set
# SLIDORA_SKIP_SANITIZERS=1 to run only the first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

echo "== Format check"
"$root/scripts/check-format.sh"

echo "== Release build"
"$root/scripts/build.sh" "$root/build" -DSLIDORA_WERROR=ON -DSLIDORA_BUILD_TESTS=ON -DSLIDORA_BUILD_BENCHMARKS=ON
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
