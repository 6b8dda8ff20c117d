#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Proves that the test command passes every time, as a newcomer's machine would run it: ROUNDS
# times over, two fresh clones of the committed HEAD run ./scripts/test.sh at the same time while
# a niced busy loop runs on every core. Both runs see one user's home whose kivet settings say
# language=en, list recent designs that are gone and point the file dialogs at a folder that does
# not exist; that file must be byte for byte the same afterwards, and a kivet package installed
# before the check (scripts/check-documented-commands.sh deb leaves it alone) must still be
# installed, at the same version, afterwards.
# Usage: scripts/check-test-command.sh [rounds] (default 3). Runs as the test command runs: as root
# on CI-like machines, where the .deb check installs packages.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
scratch=$(mktemp -d)
hogs=()
cleanup() {
    [ "${#hogs[@]}" -eq 0 ] || kill "${hogs[@]}" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

home=$scratch/home
mkdir -p "$home/.config/kivet"
cat >"$home/.config/kivet/kivet.conf" <<CONF
[General]
language=en
recentDesigns=$scratch/gone/first.kivet, $scratch/gone/second.mrv

[folders]
open=$scratch/no-such-folder
save=$scratch/no-such-folder
CONF
settings_sum=$(sha256sum "$home/.config/kivet/kivet.conf")
package() { dpkg-query -W -f='${Status} ${Version}' kivet 2>/dev/null || echo "not installed"; }
package_before=$(package)
echo "kivet package before the check: $package_before"

for _ in $(seq "$(nproc)"); do
    nice -n 19 bash -c 'while :; do :; done' &
    hogs+=($!)
done

failed=0
for round in $(seq "$rounds"); do
    pids=()
    for side in a b; do
        clone=$scratch/round$round-$side
        git clone -q "$repo" "$clone"
        # The user's environment, not the one this script runs in: a home of its own, with no
        # XDG folders set, so that the test command must keep the runs away from it itself.
        (
            cd "$clone"
            start=$SECONDS
            if env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_RUNTIME_DIR \
                HOME="$home" ./scripts/test.sh >"$scratch/round$round-$side.log" 2>&1; then
                echo "round $round, clone $side: passed in $((SECONDS - start)) s"
            else
                echo "round $round, clone $side: FAILED after $((SECONDS - start)) s; its last lines:"
                tail -n 40 "$scratch/round$round-$side.log" | sed 's/^/    /'
                exit 1
            fi
        ) &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || failed=1
    done
    rm -rf "$scratch/round$round-a" "$scratch/round$round-b"
    if [ "$(sha256sum "$home/.config/kivet/kivet.conf")" != "$settings_sum" ]; then
        echo "round $round: the user's kivet.conf changed"
        failed=1
    fi
    [ "$failed" -eq 0 ] || break
done

package_after=$(package)
if [ "$package_after" != "$package_before" ]; then
    echo "the kivet package was \"$package_before\" before the check and is \"$package_after\" now"
    failed=1
fi
[ "$failed" -eq 0 ] || { echo "check-test-command: FAILED"; exit 1; }
echo "check-test-command: $rounds rounds of two test runs at once on a busy machine passed; the user's settings and the installed package are as they were"
