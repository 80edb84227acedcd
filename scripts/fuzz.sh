#!/usr/bin/env bash
# Fuzzes the WAVE parser and the help file parser with libFuzzer.
#
#   scripts/fuzz.sh [--runs N] [--save]
#
# Builds the fuzzers with clang in build-fuzz (or $SLIDORA_FUZZ_BUILD), starts
# each from the generated seeds and the kept corpus (tests/fuzz/corpus/*.hex),
# runs it for N executions (default 1,000,000) and prints the executions per
# second, libFuzzer's edge coverage and the parser's line coverage (llvm-cov)
# over everything the run kept. A crash stops the script with the input.
# --save rewrites the kept corpus with the inputs that reach edges the
# generated seeds miss; the ctest replay runs them under any compiler.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SLIDORA_FUZZ_BUILD:-$root/build-fuzz}
runs=1000000
save=0
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --save) save=1; shift ;;
    *) echo "usage: $0 [--runs N] [--save]" >&2; exit 2 ;;
  esac
done

command -v clang++ >/dev/null || { echo "clang++ is needed (scripts/setup.sh installs it)"; exit 1; }
echo "== Building the fuzzers with clang in $build"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSLIDORA_BUILD_BENCHMARKS=OFF >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target riff_wave_fuzz help_file_fuzz fuzz_seeds >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/slidora-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
seeds_tool=$build/tests/fuzz/fuzz_seeds

fuzzer_of() {
  case $1 in
    riff_wave) echo "$build/tests/fuzz/riff_wave_fuzz" ;;
    help_file) echo "$build/tests/fuzz/help_file_fuzz" ;;
  esac
}
parser_of() {
  case $1 in
    riff_wave) echo "platform/sound/RiffWave.cpp" ;;
    help_file) echo "help/format/HelpFile.cpp" ;;
  esac
}
entry_of() {
  case $1 in
    riff_wave) echo "tests/fuzz/FuzzRiffWave.cpp" ;;
    help_file) echo "tests/fuzz/FuzzHelpFile.cpp" ;;
  esac
}
max_len_of() {
  case $1 in
    riff_wave) echo 4096 ;;
    help_file) echo 4096 ;;
  esac
}

# Line coverage of the parser over a folder of inputs, through a replay
# program built with clang's source-based coverage.
line_coverage() {
  local target=$1 inputs=$2 dir=$work/$1/coverage
  mkdir -p "$dir"
  clang++ -std=c++20 -O1 -fprofile-instr-generate -fcoverage-mapping -I"$root" -I"$root/tests/fuzz" \
    -DSLIDORA_FUZZ_TARGET="\"$target\"" -DSLIDORA_HELP_SOURCE="\"$root/help/slidora-help.txt\"" \
    "$root/tests/fuzz/replay_main.cpp" "$root/tests/fuzz/Corpus.cpp" "$root/tests/fuzz/RiffWaveSeeds.cpp" \
    "$root/tests/fuzz/HelpFileSeeds.cpp" "$root/$(entry_of "$target")" "$root/$(parser_of "$target")" \
    -o "$dir/replay"
  LLVM_PROFILE_FILE=$dir/replay.profraw "$dir/replay" "$inputs" >/dev/null
  llvm-profdata-14 merge -o "$dir/replay.profdata" "$dir/replay.profraw"
  llvm-cov-14 report "$dir/replay" -instr-profile="$dir/replay.profdata" "$root/$(parser_of "$target")" |
    awk '/^TOTAL/ { printf "regions %s, functions %s, lines %s, branches %s", $4, $7, $10, $13 }'
}

# Keeps the inputs that reach edges the generated seeds miss, as hex.
save_corpus() {
  local target=$1 fuzzer=$2 dir=$work/$1
  mkdir -p "$dir/merged" "$dir/new"
  "$seeds_tool" "$target" "$dir/base"
  cp "$dir/base"/* "$dir/merged"/
  "$fuzzer" -merge=1 -use_counters=0 -max_len="$(max_len_of "$target")" "$dir/merged" "$dir/found" "$dir/seeds" >"$dir/merge.log" 2>&1
  find "$dir/merged" -type f ! -name 'seed-*' -exec mv {} "$dir/new"/ \;
  {
    echo "# Inputs the fuzzer found that reach code the generated seeds miss,"
    echo "# one a line as hex. scripts/fuzz.sh --save rewrites this file."
    "$seeds_tool" --hex "$dir/new"
  } >"$root/tests/fuzz/corpus/$target.hex"
  echo "  kept $(find "$dir/new" -type f | wc -l) inputs in tests/fuzz/corpus/$target.hex"
}

for target in riff_wave help_file; do
  fuzzer=$(fuzzer_of "$target")
  dir=$work/$target
  mkdir -p "$dir/found"
  "$seeds_tool" "$target" "$dir/seeds" "$root/tests/fuzz/corpus/$target.hex"
  echo "== $target: $runs executions"
  if ! "$fuzzer" -runs="$runs" -max_len="$(max_len_of "$target")" -print_final_stats=1 \
      -artifact_prefix="$dir/" "$dir/found" "$dir/seeds" >"$dir/log" 2>&1; then
    tail -40 "$dir/log"
    for crash in "$dir"/crash-* "$dir"/leak-* "$dir"/timeout-* "$dir"/oom-*; do
      [ -e "$crash" ] || continue
      cp "$crash" "$root/$(basename "$crash").$target"
      echo "FAILED: input kept as $(basename "$crash").$target (not for git: add it to the hex corpus once fixed)"
    done
    exit 1
  fi
  execs=$(awk '/stat::number_of_executed_units/ { print $2 }' "$dir/log")
  rate=$(awk '/stat::average_exec_per_sec/ { print $2 }' "$dir/log")
  edges=$(grep -oE 'Loaded 1 modules +\([0-9]+' "$dir/log" | grep -oE '[0-9]+$')
  final=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$dir/log" | tail -1)
  cov=$(sed -E 's/.*cov: ([0-9]+).*/\1/' <<<"$final")
  ft=$(sed -E 's/.*ft: ([0-9]+).*/\1/' <<<"$final")
  corp=$(sed -E 's/.*corp: ([0-9]+).*/\1/' <<<"$final")
  echo "  $execs executions, $rate exec/s; edges $cov of $edges instrumented, features $ft, corpus $corp inputs"
  cp "$dir"/seeds/* "$dir/found"/ 2>/dev/null || true
  echo "  $(parser_of "$target") covered: $(line_coverage "$target" "$dir/found")"
  if [ "$save" = 1 ]; then save_corpus "$target" "$fuzzer"; fi
done
