#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs each libFuzzer target for a bounded time under AddressSanitizer and
# UndefinedBehaviorSanitizer, starting from the seed corpus in fuzz/corpus (which it leaves as it
# is). Usage: scripts/fuzz.sh [build dir] [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
seconds=${2:-60}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in parse_field format_number project_bytes chart_points rectifier_presets kivet_file; do
    binary=$build/fuzz/fuzz_$target
    [ -x "$binary" ] || { echo "no $binary: build the asan preset first" >&2; exit 1; }
    mkdir -p "$scratch/$target"
    echo "== fuzz_$target, $seconds s"
    "$binary" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
        -artifact_prefix="$scratch/$target-" "$scratch/$target" "fuzz/corpus/$target" \
        > "$scratch/$target.log" 2>&1 || {
        tail -n 40 "$scratch/$target.log"
        mkdir -p "$build/fuzz-crashes"
        cp "$scratch/$target"-* "$build/fuzz-crashes/" 2>/dev/null || true
        echo "fuzz_$target failed; the input is kept in $build/fuzz-crashes" >&2
        exit 1
    }
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$scratch/$target.log"
done
