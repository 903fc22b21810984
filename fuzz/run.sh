#!/usr/bin/env bash
# Runs each libFuzzer target for a set time, at low priority, one after another.
# Usage: fuzz/run.sh [seconds per target, default 60] [target ...]
# New inputs go to build-fuzz/corpus/<target>, the committed seeds stay as they are; a broken
# property or a crash stops the run and leaves its input in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(line_reader matching list_matcher number_check cp1251_to_utf8 utf8_to_cp1251 list_file)

mkdir -p build-fuzz/findings
for target in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$target"
  echo "== $target: $seconds s"
  # The limits make a target that keeps more than it should fail instead of merely swelling.
  nice -n 19 "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=512 \
    -malloc_limit_mb=256 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$target-" \
    "build-fuzz/corpus/$target" "fuzz/corpus/$target"
done
