#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the supply's chart panels (every node's output impedance, the chain's design curves)
# on a virtual X server, in Russian and in English, through their tests, which save what they
# drew once they have drawn it:
#   supply_impedance_panel.png, supply_curves_panel.png, and the same with _en
# The panels live in the supply's window; this shows them on their own.
# Usage: scripts/screenshot-supply-panels.sh [output folder] [build folder]
# Without an output folder the pictures go to a new scratch folder, whose name is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/scratch-env.sh
. scripts/lib/scratch-env.sh
out=${1:-$(mktemp -d)}
build=${2:-build/release}
tests=$build/tests/kivet_ui_tests
if [ ! -x "$tests" ]; then
    echo "no $tests: build the release preset first" >&2
    exit 1
fi
mkdir -p "$out"
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
kivet_scratch_env "$settings"
KIVET_PANEL_PICTURES=$(realpath "$out") QT_QPA_PLATFORM=xcb \
    scripts/with-xvfb.sh --screen 1280x800x24 --dpi 96 \
    "$tests" --gtest_filter='SupplyImpedancePanelTest.ShowsEveryNodeByNameAndItsPeak:SupplyCurvesPanelTest.OpensOnTheFirstCapacitorAroundItsValue:SupplyChartPanelsInEnglish.*'
echo "pictures in $out"
