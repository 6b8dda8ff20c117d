#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails, naming the file and line, on every #include "<folder>/..." of src/ that the layer table
# (src/layers.txt, which says how to read it) does not allow, and on an exception of the table
# that no include needs any more. CTest runs it as layer_includes.
# Usage: scripts/check-layers.sh [source dir]
#        scripts/check-layers.sh --self-test   the check finds what it must in a copy of src/
#                                             with forbidden includes added
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--self-test" ]; then
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    cp -r src "$scratch/src"
    # Appended lines: the line number each is found at is the file's length after it.
    add() {  # file include
        echo "#include \"$2\"" >> "$scratch/src/$1"
        expected+=("$scratch/src/$1:$(wc -l < "$scratch/src/$1"): ${1%%/*}/ may not include \"$2\"")
    }
    expected=()
    add supply/seed_circuit.h simulation/supply_netlist.h
    add ratings/part_ratings.cpp simulation/simulation_report.h
    add report/report_plot_qt.cpp simulation/simulation_window_qt.h
    add choke/choke_design.cpp ui/language_qt.h
    echo "except ratings/part_ratings.h simulation/gone.h" >> "$scratch/src/layers.txt"
    expected+=("the exception for ratings/part_ratings.h including simulation/gone.h is no longer")
    if found=$("$0" "$scratch/src" 2>&1); then
        echo "the check passed a tree with forbidden includes" >&2
        exit 1
    fi
    status=0
    for line in "${expected[@]}"; do
        if [[ "$found" != *"$line"* ]]; then
            echo "the check did not report: $line" >&2
            status=1
        fi
    done
    if [ "$(grep -c 'may not include\|no longer needed' <<< "$found")" -ne "${#expected[@]}" ]; then
        echo "the check reported more than was added:" >&2
        echo "$found" >&2
        status=1
    fi
    [ "$status" -eq 0 ] && echo "layers self-test: every forbidden include found"
    exit "$status"
fi

src=${1:-src}
table=$src/layers.txt
if [ ! -f "$table" ]; then
    echo "no layer table $table" >&2
    exit 1
fi

files=$(cd "$src" && find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's#^\./##' | sort)
if [ -z "$files" ]; then
    echo "no sources under $src" >&2
    exit 1
fi

# awk reads the table first, then each source file; paths are relative to src/.
cd "$src"
# shellcheck disable=SC2086 # one path a word: the sources have no spaces in their names
awk -v table="layers.txt" -v prefix="$src/" '
function glob(pattern,    r) {
    r = pattern
    gsub(/[.+?(){}^$\[\]\\|]/, "\\\\&", r)
    gsub(/\*/, "[^/]*", r)
    return "^" r "$"
}
# Whether entry (a folder, a header or a pattern) matches the included header.
function matches(entry, header, folder) {
    if (entry == "*") return 1
    if (index(entry, "/") == 0) return entry == folder
    return header ~ glob(entry)
}
# Whether the entries of list allow header, "-" entries forbidding what they match.
function allowedBy(list, header, folder,    n, parts, i, e, ok) {
    ok = 0
    n = split(list, parts, /[ \t]+/)
    for (i = 1; i <= n; i++) {
        e = parts[i]
        if (e == "") continue
        if (substr(e, 1, 1) == "-") {
            if (matches(substr(e, 2), header, folder)) return -1
        } else if (matches(e, header, folder)) {
            ok = 1
        }
    }
    return ok
}
BEGIN {
    while ((getline line < table) > 0) {
        ++tableLine
        sub(/#.*/, "", line)
        if (line ~ /^[ \t]*$/) continue
        if (line ~ /^except[ \t]/) {
            n = split(line, f, /[ \t]+/)
            if (n < 3) { printf "%s%s:%d: an exception names a file and a header\n", prefix, table, tableLine; bad = 1; continue }
            key = f[2] SUBSEP f[3]
            exception[key] = tableLine
            continue
        }
        if (match(line, /^[a-z_]+:/) == 0) {
            printf "%s%s:%d: not a rule: %s\n", prefix, table, tableLine, line
            bad = 1
            continue
        }
        folder = substr(line, 1, RLENGTH - 1)
        rest = substr(line, RLENGTH + 1)
        split(rest, halves, "|")
        every[folder] = halves[1]
        qt[folder] = halves[1] " " halves[2]
        known[folder] = 1
    }
}
FNR == 1 { file = FILENAME; own = file; sub(/\/.*/, "", own); isQt = file ~ /_qt\.(h|cpp)$/ }
/^[ \t]*#[ \t]*include[ \t]*"[a-z_]+\/[^"]+"/ {
    header = $0
    sub(/^[^"]*"/, "", header)
    sub(/".*$/, "", header)
    folder = header
    sub(/\/.*/, "", folder)
    if (folder == own) next
    key = file SUBSEP header
    if (key in exception) { used[key] = 1; next }
    list = isQt ? qt[own] : every[own]
    if (!(own in known)) {
        printf "%s%s:%d: %s is not in the layer table (%s%s)\n", prefix, file, FNR, own, prefix, table
        bad = 1
    } else if (allowedBy(list, header, folder) != 1) {
        printf "%s%s:%d: %s may not include \"%s\" (%s%s)\n", prefix, file, FNR, own "/", header, prefix, table
        bad = 1
    }
}
END {
    for (key in exception) {
        if (!(key in used)) {
            split(key, k, SUBSEP)
            printf "%s%s:%d: the exception for %s including %s is no longer needed: delete it\n", prefix, table, exception[key], k[1], k[2]
            bad = 1
        }
    }
    exit bad
}
' $files || {
    echo "includes across the layers (src/layers.txt): see above" >&2
    exit 1
}
echo "layers: every include of $src keeps to $table"
