#!/usr/bin/env bash
# Fuzzes the verifier: builds its fuzz targets (the fuzz preset: clang's libFuzzer with the
# address and undefined-behaviour sanitizers), writes their seeds, and runs each target for
# SECONDS (default 60). A crash, a sanitizer report, a malformed answer or an input that runs
# past the timeout stops it with a failure; the input that did it is kept in build-fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}"
corpus=build-fuzz/corpus
rm -rf "$corpus/seeds"
build-fuzz/bin/fuzz_seeds "$corpus/seeds"
mkdir -p build-fuzz/artifacts
for target in map_proof endless_proof worker_requests; do
  echo "== fuzz_$target for $seconds s"
  mkdir -p "$corpus/$target"
  build-fuzz/bin/fuzz_$target -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=32768 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$target-" \
    "$corpus/$target" "$corpus/seeds/$target" 2>&1 | grep -v -E '^#[0-9]+|# Uses: |NEW_FUNC' || {
      echo "fuzz_$target failed; its input is in build-fuzz/artifacts/"
      exit 1
    }
done
