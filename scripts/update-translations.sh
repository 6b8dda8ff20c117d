#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The English texts of kivet live in translations/kivet_en.ts; the sources hold the Russian ones.
#
#   scripts/update-translations.sh          reads every text marked for translation under src/
#                                           into translations/kivet_en.ts: new texts come in
#                                           unfinished, texts gone from the sources are dropped,
#                                           finished translations are kept. Then translate the
#                                           new entries (linguist translations/kivet_en.ts, or
#                                           by hand) and mark them finished.
#   scripts/update-translations.sh --check  fails when the file is not complete: an entry is
#                                           unfinished, obsolete or vanished, or lupdate would
#                                           add or drop a text (it is run on a copy, the file
#                                           is not touched). CTest runs this.
#
# lupdate is taken from $LUPDATE, else from Qt 6's tool directory, else from PATH (Debian:
# qt6-l10n-tools).
set -euo pipefail
cd "$(dirname "$0")/.."
ts=translations/kivet_en.ts

lupdate=${LUPDATE:-}
if [ -z "$lupdate" ]; then
    bins=$(qtpaths6 --query QT_HOST_BINS 2>/dev/null || true)
    for candidate in "$bins/lupdate" /usr/lib/qt6/bin/lupdate "$(command -v lupdate || true)"; do
        if [ -n "$candidate" ] && [ -x "$candidate" ]; then
            lupdate=$candidate
            break
        fi
    done
fi
if [ -z "$lupdate" ]; then
    echo "no lupdate: install qt6-l10n-tools, or set LUPDATE" >&2
    exit 1
fi

# The same options as the kivet_ui_lupdate target in src/CMakeLists.txt. The core marks its
# texts with KIVET_TRANSLATE_NOOP (src/state/translatable.h), a QT_TRANSLATE_NOOP of its own; no
# source locations are stored, so that moving code does not touch the file.
options=(-source-language ru_RU -target-language en -locations none
         -tr-function-alias QT_TRANSLATE_NOOP+=KIVET_TRANSLATE_NOOP -extensions cpp,h)

# Entries a finished translation must not have.
incomplete() {  # file
    grep -nE 'type="(unfinished|obsolete|vanished)"' "$1" || true
}

if [ "${1:-}" != "--check" ]; then
    "$lupdate" "${options[@]}" -no-obsolete src -ts "$ts"
    left=$(incomplete "$ts" | wc -l)
    echo "$ts: $left entries to translate"
    exit 0
fi

status=0
found=$(incomplete "$ts")
if [ -n "$found" ]; then
    echo "$ts has entries that are not finished translations:" >&2
    echo "$found" >&2
    status=1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$ts" "$work/kivet_en.ts"
"$lupdate" "${options[@]}" -silent src -ts "$work/kivet_en.ts"
# New texts come in unfinished and texts gone from the sources stay behind as vanished.
if [ -n "$(incomplete "$work/kivet_en.ts")" ]; then
    echo "the sources' texts differ from $ts; run scripts/update-translations.sh and translate:" >&2
    diff <(grep -v '^\s*$' "$ts") <(grep -v '^\s*$' "$work/kivet_en.ts") >&2 || true
    status=1
fi
if [ "$status" -eq 0 ]; then
    echo "$ts: every text of the sources has a finished translation"
fi
exit "$status"
