#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The late windows module leaves its calls into kivet_ui and the core to the executable that
# loads it; a symbol that neither the executable exports nor a library of the module defines
# would only fail when the user first opens one of its windows. This finds such symbols at test
# time, and loads nothing.
# Usage: tests/late_windows_symbols.sh KIVET_BINARY MODULE
set -euo pipefail
app=$1
module=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
nm -D --undefined-only "$module" | awk '$1 == "U" {print $2}' | sed 's/@.*//' |
    grep -v -e '^_ITM_' -e '^__gmon_start__$' | sort -u >"$scratch/wanted"
{
    nm -D --defined-only "$app" | awk '{print $3}'
    ldd "$module" | awk '/=> \// {print $3} /^[[:space:]]*\// {print $1}' | while read -r library; do
        nm -D --defined-only "$library" | awk '{print $3}'
    done
} | sed 's/@.*//' | sort -u >"$scratch/offered"
missing=$(comm -23 "$scratch/wanted" "$scratch/offered")
[ "$(wc -l <"$scratch/wanted")" -gt 100 ] || { echo "too few symbols read from $module" >&2; exit 1; }
if [ -n "$missing" ]; then
    echo "defined neither by $app nor by a library of $module:" >&2
    echo "$missing" | c++filt >&2
    exit 1
fi
