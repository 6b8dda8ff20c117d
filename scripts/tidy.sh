#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy (the repository's .clang-tidy, warnings as errors) over every source of kivet
# itself in a build's compile database (the program, its tests, benchmarks and fuzz targets);
# generated files (moc, rcc) are not ours to judge.
# Usage: scripts/tidy.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if [ ! -f "$build/compile_commands.json" ]; then
    echo "no $build/compile_commands.json: configure a preset first" >&2
    exit 1
fi
root=$(pwd)
run-clang-tidy -p "$build" -quiet -j "$(nproc)" "^$root/(src|fuzz|tests|bench)/" > "$build/clang-tidy.log" 2>&1 || {
    grep -E "(warning|error):" "$build/clang-tidy.log" | sort -u
    echo "clang-tidy found problems (full log: $build/clang-tidy.log)" >&2
    exit 1
}
echo "clang-tidy: clean"
