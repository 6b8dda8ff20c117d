#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts kivet headless, lets it end at its first paint with its memory map written out
# (KIVET_EXIT_AT_FIRST_PAINT), and fails if start-up mapped a library that only the late windows
# need: the windows module itself, Qt Charts, Qt OpenGL, Qt SVG (which an image format plugin would
# also bring), Qt Print Support. A map without Qt Widgets in it means the map was not read, and
# fails too.
# Usage: tests/first_paint_libraries.sh KIVET_BINARY
set -euo pipefail
app=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
maps=$scratch/maps
# shellcheck source=scripts/lib/scratch-env.sh
. "$(dirname "$0")/../scripts/lib/scratch-env.sh"
# --language is kept in the settings: the run's own, not the user's.
kivet_scratch_env "$scratch/user"
QT_QPA_PLATFORM=offscreen KIVET_EXIT_AT_FIRST_PAINT="$maps" "$app" --language ru >/dev/null
grep -q 'libQt6Widgets\.so' "$maps" || { echo "no Qt Widgets in the map: was it written?" >&2; exit 1; }
status=0
for library in libkivet_late_windows libQt6Charts libQt6OpenGL libQt6OpenGLWidgets libQt6Svg libQt6PrintSupport; do
    if grep -q "/$library\.so" "$maps"; then
        echo "$library is mapped at the first paint" >&2
        status=1
    fi
done
exit $status
