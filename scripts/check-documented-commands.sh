#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Proves that what README.md and CONTRIBUTING.md tell a newcomer to run still works:
#   run    starts ./scripts/run.sh as a user would, on a virtual X server: it must pass its
#          arguments on (--version answers), its main window must come up, open the design curves
#          and the simulation (the windows of the module it loads on first use) from its window
#          menu, and still be open when the check ends the program;
#   paths  every path the two documents name (scripts, build outputs, pictures, sources) exists,
#          and every script they name is executable. Run it after every build the documents
#          name (the release and asan presets, the .deb), as the test command does;
#   measure  runs every command the README's performance section gives for a figure (the
#          benchmarks, the start-up script, the builds before them), in order; each must end well
#          and no benchmark may report an error;
#   deb    installs the .deb the way the README says (apt install ./build/release/kivet_*.deb),
#          starts the installed program with a .mrv and writes the report of a .kivet with it,
#          opens the windows of its module as `run` does, and removes the package again (root
#          only). Where a kivet package is installed already, the user's installation is left
#          as it is: the same checks run on the package unpacked into a scratch folder
#          (dpkg -x), and apt only simulates the install.
# Usage: scripts/check-documented-commands.sh run|paths|measure|deb ...
# Every program it starts has settings, data, cache and runtime folders of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/scratch-env.sh
. scripts/lib/scratch-env.sh
fail() {
    echo "check-documented-commands: $*" >&2
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kivet_scratch_env "$work/user"

check_run() {
    local out
    out=$(QT_QPA_PLATFORM=offscreen timeout 600 scripts/run.sh --version 2>&1) ||
        fail "scripts/run.sh --version failed: $out"
    grep -q '^kivet ' <<<"$(tail -n 1 <<<"$out")" ||
        fail "scripts/run.sh --version did not print kivet's version: $(tail -n 3 <<<"$out")"

    show_windows scripts/run.sh
}

# Starts `command` on a virtual X server with no window manager: its main window must come up,
# open the design curves and the simulation from the window menu, and still be open when the
# check ends it.
show_windows() {  # command...
    local scratch display app status=0 window=""
    scratch=$(mktemp -d "$work/show.XXXXXX")
    kivet_start_xvfb "$scratch" 1280x1024x24 || fail "$1: no virtual X server"
    display=$DISPLAY
    DISPLAY="$display" QT_QPA_PLATFORM=xcb "$@" >"$scratch/run.log" 2>&1 &
    app=$!
    # The build is already done, so the window is up within seconds; a minute covers a busy machine.
    for _ in $(seq 600); do
        kill -0 "$app" 2>/dev/null || break
        window=$(DISPLAY="$display" xdotool search --onlyvisible --pid "$app" 2>/dev/null | sed -n 1p) || true
        [ -n "$window" ] && break
        sleep 0.1
    done
    local title="" late=""
    if [ -n "$window" ]; then
        title=$(DISPLAY="$display" xdotool getwindowname "$window" 2>/dev/null || true)
        # The design curves and the simulation come from the module the program loads on first
        # use: open both from the window menu (Alt+Space; the second and fourth items).
        late=$(open_from_window_menu "$display" "$app" "$window" 2 2>&1) &&
            late+=$(open_from_window_menu "$display" "$app" "$window" 4 2>&1) || status=$?
        # Open for a little longer: a crash right after the first paint fails too.
        sleep 2
    fi
    if kill -0 "$app" 2>/dev/null; then
        kill "$app"
        wait "$app" 2>/dev/null || true
    else
        wait "$app" || status=$?
    fi
    kivet_stop_xvfb
    [ -n "$window" ] || fail "$1 showed no window (exit $status): $(tail -n 5 "$scratch/run.log")"
    [ "$status" -eq 0 ] || fail "$1: kivet ended by itself after its window came up, or a window of its module did not open (exit $status): $late"
    echo "$1: the main window came up (\"$title\"), opened the windows of its module ($late) and stayed open"
}

# Opens the window menu's item number `item` of the main window and waits for one more window of
# the program, which must not be an error box and must have come from the loaded module. The menu
# itself is a window of the program too, but one without a name: windows are counted by name.
open_from_window_menu() {  # display, pid, main window, item
    local display=$1 pid=$2 main=$3 item=$4 before after all name keys=() _
    named() { DISPLAY=$display xdotool search --onlyvisible --pid "$pid" --name . 2>/dev/null | wc -l; }
    shown() { DISPLAY=$display xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
    before=$(named)
    all=$(shown)
    for ((i = 0; i < item; i++)); do keys+=(Down); done
    DISPLAY=$display xdotool windowfocus --sync "$main"
    DISPLAY=$display xdotool key alt+space
    # The keys go to the menu only once it is up, which a busy machine may take a while to show.
    for _ in $(seq 300); do
        [ "$(shown)" -gt "$all" ] && break
        sleep 0.1
    done
    [ "$(shown)" -gt "$all" ] || { echo "Alt+Space opened no window menu"; return 1; }
    DISPLAY=$display xdotool key "${keys[@]}" Return
    for _ in $(seq 600); do
        after=$(named)
        [ "$after" -gt "$before" ] && break
        sleep 0.1
    done
    [ "$after" -gt "$before" ] || { echo "menu item $item opened no window"; return 1; }
    name=$(DISPLAY=$display xdotool getwindowname \
        "$(DISPLAY=$display xdotool search --onlyvisible --pid "$pid" --name . | tail -n 1)")
    case "$name" in
        Ошибка | Error) echo "menu item $item showed an error box"; return 1 ;;
    esac
    grep -q libkivet_late_windows "/proc/$pid/maps" || { echo "the module is not loaded"; return 1; }
    echo -n "\"$name\" "
}

check_paths() {
    local missing=0 path
    # A path is a word that starts at one of the project's top folders; placeholders (<target>,
    # ...) name no file.
    while read -r path; do
        case "$path" in *'<'* | *'…'* | *'...'*) continue ;; esac
        path=${path#./}
        # shellcheck disable=SC2086
        if ! compgen -G "$path" >/dev/null; then
            echo "missing: $path" >&2
            missing=1
        elif [[ "$path" == scripts/*.sh ]] && [ ! -x "$path" ]; then
            echo "not executable: $path" >&2
            missing=1
        fi
    done < <(grep -ohE '(\./)?(scripts|build|docs|translations|src|tests|fuzz|bench|packaging|cmake|\.ci)/[][A-Za-z0-9_.*<>…/-]*[A-Za-z0-9_*>/]' \
        README.md CONTRIBUTING.md | sort -u)
    # A source named from inside src/ (`ui/chart_view_qt.h`) is looked for there.
    while read -r path; do
        if [ ! -e "src/$path" ]; then
            echo "missing: src/$path" >&2
            missing=1
        fi
    done < <(grep -ohE '`[a-z]+/[a-z0-9_]+\.(h|cpp)`' README.md CONTRIBUTING.md | tr -d '`' |
        grep -vE '^(scripts|build|docs|translations|src|tests|fuzz|bench|packaging|cmake)/' | sort -u)
    [ "$missing" -eq 0 ] || fail "README.md or CONTRIBUTING.md names files that are not there"
    echo "every path README.md and CONTRIBUTING.md name is there"
}

# The commands of the performance section: those in its tables (in backticks, starting at a build
# output or with the platform variable) and the lines of its shell blocks.
performance_commands() {
    awk '/^## /{ inside = ($0 == "## Performance") } inside' README.md | awk '
        /^```sh$/ { block = 1; next }
        /^```$/ { block = 0; next }
        block { print; next }
        /^\|/ {
            line = $0
            while (match(line, /`[^`]*`/)) {
                command = substr(line, RSTART + 1, RLENGTH - 2)
                line = substr(line, RSTART + RLENGTH)
                if (command ~ /^(\.\/)?(build\/|scripts\/)|^QT_QPA_PLATFORM=/) print command
            }
        }'
}

check_measure() {
    local command out count=0
    while read -r command; do
        [ -n "$command" ] || continue
        echo "\$ $command"
        out=$(timeout 900 bash -c "$command" 2>&1) || fail "failed: $command
$(tail -n 20 <<<"$out")"
        if grep -q 'ERROR OCCURRED' <<<"$out"; then
            fail "a benchmark reported an error: $command
$(grep 'ERROR OCCURRED' <<<"$out")"
        fi
        grep -E '^[A-Za-z_]+/|^[A-Za-z]+ +[0-9]|^(offscreen|xvfb) ' <<<"$out" | grep -v '^Run on' || true
        count=$((count + 1))
    done < <(performance_commands)
    [ "$count" -gt 0 ] || fail "found no commands in the README's performance section"
    echo "every one of the $count measuring commands of the README ran"
}

check_deb() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "deb: not root, so the package is not installed here (check-install.sh still checks it)"
        return
    fi
    local debs=(build/release/kivet_*.deb)
    [ -f "${debs[0]}" ] || fail "no build/release/kivet_*.deb: run scripts/check-install.sh first"
    # Two test runs on one machine share the system's packages: one at a time installs, checks
    # and removes, so that neither removes the program the other is checking.
    exec {lock}>/run/lock/kivet-deb-check.lock
    flock "$lock"
    local status=0 prefix="" installed
    installed=$(dpkg-query -W -f='${Status}' kivet 2>/dev/null || true)
    if [ "$installed" = "install ok installed" ]; then
        # The user's kivet stays as it is: apt only shows that the package would install, and
        # the program runs from the package unpacked into a scratch folder (it finds its module
        # relative to itself).
        apt-get install -s -y "./${debs[0]}" >"$work/deb-install.log" 2>&1 ||
            fail "apt install ./${debs[0]} would fail: $(tail -n 5 "$work/deb-install.log")"
        prefix=$work/unpacked
        dpkg-deb -x "${debs[0]}" "$prefix" || fail "dpkg -x ${debs[0]} failed"
        echo "deb: a kivet package is installed already; it is left as it is and the package is checked unpacked"
    else
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y "./${debs[0]}" \
            >"$work/deb-install.log" 2>&1 ||
            fail "apt install ./${debs[0]} failed: $(tail -n 5 "$work/deb-install.log")"
    fi
    local program=$prefix/usr/bin/kivet project report text
    project=$(mktemp --suffix=.mrv -p "$work")
    head -c 152 /dev/zero >"$project"
    "$program" --version || { echo "deb: $program --version failed"; status=1; }
    QT_QPA_PLATFORM=offscreen timeout 5 "$program" "$project" || [ $? -eq 124 ] ||
        { echo "deb: $program did not stay open with a .mrv"; status=1; }
    # A full design file from the command line: its report names the design.
    report=$(mktemp --suffix=.pdf -p "$work")
    QT_QPA_PLATFORM=offscreen timeout 120 "$program" --language ru --report "$report" \
        docs/rated_example.kivet || { echo "deb: $program --report failed"; status=1; }
    text=$(pdftotext "$report" - 2>/dev/null || true)
    grep -F "Отчёт о расчёте: rated_example.kivet" <<<"$text" >/dev/null ||
        { echo "deb: the report does not name the design"; status=1; }
    # The engine pool's worker, installed where the program looks for it, runs a circuit.
    "$prefix/usr/libexec/kivet/kivet-engine-worker" --check ||
        { echo "deb: the installed engine worker failed its check"; status=1; }
    # The installed program finds its module where the package put it.
    (show_windows "$program") || status=1
    if [ -z "$prefix" ]; then
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 remove -y kivet \
            >"$work/deb-remove.log" 2>&1 || { echo "deb: apt remove kivet failed"; status=1; }
    fi
    flock -u "$lock"
    [ "$status" -eq 0 ] || fail "the installed package did not start as the README says"
    if [ -z "$prefix" ]; then
        echo "the .deb installs with apt, starts, opens a .mrv and a .kivet and the windows of its module, and is removed again"
    else
        echo "the .deb would install with apt; unpacked, it starts, opens a .mrv and a .kivet and the windows of its module; the installed kivet is untouched"
    fi
}

[ "$#" -gt 0 ] || set -- run paths
for step in "$@"; do
    case "$step" in
        run) check_run ;;
        paths) check_paths ;;
        measure) check_measure ;;
        deb) check_deb ;;
        *) fail "unknown step $step (run, paths, measure, deb)" ;;
    esac
done
