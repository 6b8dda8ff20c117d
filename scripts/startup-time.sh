#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures kivet's start-up to the first paint of the main window against three yardsticks, in one
# run:
#   replica  the main window rebuilt with plain Qt calls (bench/startup/replica_dialog_qt.cpp): the
#            same controls, texts, font, picture size and menu bar, no kivet code. kivet's budget is
#            1.10 times its time;
#   bare     an empty Qt Widgets dialog of the main window's size (bench/startup/bare_dialog_qt.cpp);
#   text     the same dialog with one label of text: what the first word on a window costs (the
#            font configuration, the font files, shaping and drawing the glyphs), which the bare
#            dialog never pays and no window with a word on it can avoid.
# The four programs start in turn, PAIRS rounds, each ending at its first paint
# (KIVET_EXIT_AT_FIRST_PAINT); the script prints the median wall time of each and the medians of
# the per-round ratios kivet / replica, kivet / bare and text / bare. The machine's load moves them
# all alike, so the ratios are the figures to read.
# Usage: scripts/startup-time.sh [offscreen|xvfb|all] [pairs] [build dir]
#   (defaults: all, 30, build/release; the build needs the kivet, kivet_bare_dialog and
#   kivet_replica_dialog targets, which the release preset builds)
set -euo pipefail
cd "$(dirname "$0")/.."
platform=${1:-all}
pairs=${2:-30}
build=$(realpath "${3:-build/release}")
app=$build/kivet
bare=$build/bench/kivet_bare_dialog
replica=$build/bench/kivet_replica_dialog
for program in "$app" "$bare" "$replica"; do
    if [ ! -x "$program" ]; then
        echo "no $program: cmake --build $build --target kivet kivet_bare_dialog kivet_replica_dialog" >&2
        exit 1
    fi
done
# shellcheck source=scripts/lib/scratch-env.sh
. scripts/lib/scratch-env.sh
# kivet --language keeps the language in its settings: here, in settings of the script's own.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
kivet_scratch_env "$scratch"

measure() {  # platform; prints "kivet_ms replica_ms bare_ms text_ms replica_ratio bare_ratio text_ratio"
    export QT_QPA_PLATFORM=$1 KIVET_EXIT_AT_FIRST_PAINT=1 APP="$app" BARE="$bare" REPLICA="$replica" PAIRS="$pairs"
    local run='
        set -euo pipefail
        # One start of each first, untimed: it fills the file cache and tells the size.
        size=$("$APP" --language ru | sed -n "s/^first paint \([0-9]*\)x\([0-9]*\)$/\1 \2/p")
        [ -n "$size" ] || { echo "kivet did not report its first paint" >&2; exit 1; }
        read -r width height <<<"$size"
        text="Ток нагрузки, мА"
        "$BARE" "$width" "$height" >/dev/null
        "$BARE" "$width" "$height" "$text" >/dev/null
        "$REPLICA" >/dev/null
        elapsed() {  # command...; prints its wall time in microseconds
            local start=$EPOCHREALTIME
            "$@" >/dev/null
            local end=$EPOCHREALTIME
            echo $(( (${end/./} - ${start/./}) ))
        }
        for ((i = 0; i < PAIRS; i++)); do
            # Rotate the order, so that none always follows another.
            case $(( i % 4 )) in
                0) k=$(elapsed "$APP" --language ru); r=$(elapsed "$REPLICA")
                   b=$(elapsed "$BARE" "$width" "$height"); t=$(elapsed "$BARE" "$width" "$height" "$text") ;;
                1) r=$(elapsed "$REPLICA"); b=$(elapsed "$BARE" "$width" "$height")
                   t=$(elapsed "$BARE" "$width" "$height" "$text"); k=$(elapsed "$APP" --language ru) ;;
                2) b=$(elapsed "$BARE" "$width" "$height"); t=$(elapsed "$BARE" "$width" "$height" "$text")
                   k=$(elapsed "$APP" --language ru); r=$(elapsed "$REPLICA") ;;
                3) t=$(elapsed "$BARE" "$width" "$height" "$text"); k=$(elapsed "$APP" --language ru)
                   r=$(elapsed "$REPLICA"); b=$(elapsed "$BARE" "$width" "$height") ;;
            esac
            echo "$k $r $b $t"
        done'
    if [ "$1" = xcb ]; then
        scripts/with-xvfb.sh --screen 1024x768x24 --dpi 96 bash -c "$run"
    else
        bash -c "$run"
    fi | awk '
        function median(v, n,   i, j, t) {
            for (i = 2; i <= n; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
            return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        }
        { n++; k[n] = $1; r[n] = $2; b[n] = $3; t[n] = $4; rr[n] = $1 / $2; rb[n] = $1 / $3; rt[n] = $4 / $3 }
        END {
            printf "%.1f %.1f %.1f %.1f %.3f %.3f %.3f\n", median(k, n) / 1000, median(r, n) / 1000,
                   median(b, n) / 1000, median(t, n) / 1000, median(rr, n), median(rb, n), median(rt, n)
        }'
}

report() {  # label, platform
    read -r kivet_ms replica_ms bare_ms text_ms replica_ratio bare_ratio text_ratio < <(measure "$2")
    printf "%-9s kivet %6s ms   replica %6s ms   bare %6s ms   text %6s ms   kivet/replica %s   kivet/bare %s   text/bare %s   (medians of %d rounds)\n" \
        "$1" "$kivet_ms" "$replica_ms" "$bare_ms" "$text_ms" "$replica_ratio" "$bare_ratio" "$text_ratio" "$pairs"
}

case $platform in
    offscreen) report offscreen offscreen ;;
    xvfb) report xvfb xcb ;;
    all) report offscreen offscreen; report xvfb xcb ;;
    *) echo "usage: $0 [offscreen|xvfb|all] [pairs] [build dir]" >&2; exit 2 ;;
esac
