#!/usr/bin/env bash
# Installs what building and playing need (no test tools), builds the game
# and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --play
# Without the tests and benchmarks, whose libraries only the test command installs.
"$root/scripts/build.sh" "$root/build" -DSLIDORA_BUILD_TESTS=OFF -DSLIDORA_BUILD_BENCHMARKS=OFF >/dev/null
exec "$root/build/bin/slidora"
