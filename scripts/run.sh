#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the dependencies, builds the optimised preset and starts kivet with the arguments given
# (./scripts/run.sh --language en FILE). The program starts in the caller's folder, so that a FILE
# named relative to it opens.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
(
    cd "$root"
    scripts/install-deps.sh
    cmake --preset release
    cmake --build --preset release --target kivet -j "$(nproc)"
)
exec "$root/build/release/kivet" "$@"
