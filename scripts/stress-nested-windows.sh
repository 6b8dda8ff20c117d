#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens, types into, transfers from and closes the choke window a few hundred times on a virtual
# X server with no window manager, while two other processes keep both cores busy, saving the
# project after each closing, also closing it before its activation has arrived; every saved file
# must be the refreshed record, and every round must run one refresh per activation change. The
# table of refresh sequences runs there too.
# Usage: scripts/stress-nested-windows.sh [build dir] [iterations]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
export KIVET_STRESS_ITERATIONS=${2:-300}
binary=$build/tests/kivet_stress_tests
[ -x "$binary" ] || { echo "no $binary: build the tests first" >&2; exit 1; }
spin() { while :; do :; done; }
spin & spinner1=$!
spin & spinner2=$!
trap 'kill $spinner1 $spinner2 2>/dev/null || true' EXIT
QT_QPA_PLATFORM=xcb scripts/with-xvfb.sh --screen 1024x768x24 "$binary"
