#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a virtual X server of its own, with no window manager, and ends the server by
# its process id afterwards; the command's exit status is the script's. The server chooses a free
# display itself, so runs side by side never take the same one.
# Usage: scripts/with-xvfb.sh [--screen WxHxD] [--dpi N] command...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/lib/scratch-env.sh
. "$here/lib/scratch-env.sh"
screen=1024x768x24
server_args=()
while [ "$#" -gt 0 ]; do
    case "$1" in
        --screen) screen=$2; shift 2 ;;
        --dpi) server_args+=(-dpi "$2"); shift 2 ;;
        --) shift; break ;;
        *) break ;;
    esac
done
[ "$#" -gt 0 ] || { echo "usage: $0 [--screen WxHxD] [--dpi N] command..." >&2; exit 2; }
scratch=$(mktemp -d)
trap 'kivet_stop_xvfb; rm -rf "$scratch"' EXIT
kivet_start_xvfb "$scratch" "$screen" "${server_args[@]}"
status=0
"$@" || status=$?
exit "$status"
