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
#          only).
# Usage: scripts/check-documented-commands.sh run|paths|measure|deb ...
set -euo pipefail
cd "$(dirname "$0")/.."
fail() {
    echo "check-documented-commands: $*" >&2
    exit 1
}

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
    local scratch display xvfb app status=0 window=""
    scratch=$(mktemp -d)
    # shellcheck disable=SC2064
    trap "rm -rf '$scratch'" RETURN
    display=$(($$ % 400 + 100))
    while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [ -e "/tmp/.X11-unix/X$display" ] && break
        sleep 0.1
    done
    DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@" >"$scratch/run.log" 2>&1 &
    app=$!
    # The build is already done, so the window is up within seconds; a minute covers a busy machine.
    for _ in $(seq 600); do
        kill -0 "$app" 2>/dev/null || break
        window=$(DISPLAY=":$display" xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && break
        sleep 0.1
    done
    local title="" late=""
    if [ -n "$window" ]; then
        title=$(DISPLAY=":$display" xdotool getwindowname "$window" 2>/dev/null || true)
        # The design curves and the simulation come from the module the program loads on first
        # use: open both from the window menu (Alt+Space; the second and fourth items).
        late=$(open_from_window_menu ":$display" "$app" "$window" 2 2>&1) &&
            late+=$(open_from_window_menu ":$display" "$app" "$window" 4 2>&1) || status=$?
        # Open for a little longer: a crash right after the first paint fails too.
        sleep 2
    fi
    if kill -0 "$app" 2>/dev/null; then
        kill "$app"
        wait "$app" 2>/dev/null || true
    else
        wait "$app" || status=$?
    fi
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    [ -n "$window" ] || fail "$1 showed no window (exit $status): $(tail -n 5 "$scratch/run.log")"
    [ "$status" -eq 0 ] || fail "$1: kivet ended by itself after its window came up, or a window of its module did not open (exit $status): $late"
    echo "$1: the main window came up (\"$title\"), opened the windows of its module ($late) and stayed open"
}

# Opens the window menu's item number `item` of the main window and waits for one more window of
# the program, which must not be an error box and must have come from the loaded module.
open_from_window_menu() {  # display, pid, main window, item
    local display=$1 pid=$2 main=$3 item=$4 before after name keys=()
    before=$(DISPLAY=$display xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
    for ((i = 0; i < item; i++)); do keys+=(Down); done
    DISPLAY=$display xdotool windowfocus --sync "$main"
    DISPLAY=$display xdotool key alt+space
    sleep 0.5
    DISPLAY=$display xdotool key "${keys[@]}" Return
    for _ in $(seq 300); do
        after=$(DISPLAY=$display xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
        [ "$after" -gt "$before" ] && break
        sleep 0.1
    done
    [ "$after" -gt "$before" ] || { echo "menu item $item opened no window"; return 1; }
    name=$(DISPLAY=$display xdotool getwindowname \
        "$(DISPLAY=$display xdotool search --onlyvisible --pid "$pid" | tail -n 1)")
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
    export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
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
    if dpkg-query -W -f='${Status}' kivet 2>/dev/null | grep -q "install ok installed"; then
        fail "a kivet package is installed already; this check will not replace it"
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y "./${debs[0]}" >/tmp/kivet-deb-install.log 2>&1 ||
        fail "apt install ./${debs[0]} failed: $(tail -n 5 /tmp/kivet-deb-install.log)"
    local status=0 project
    project=$(mktemp --suffix=.mrv)
    head -c 152 /dev/zero >"$project"
    /usr/bin/kivet --version || status=1
    QT_QPA_PLATFORM=offscreen timeout 5 /usr/bin/kivet "$project" || [ $? -eq 124 ] || status=1
    # A full design file from the command line: its report names the design.
    local report
    report=$(mktemp --suffix=.pdf)
    QT_QPA_PLATFORM=offscreen timeout 120 /usr/bin/kivet --language ru --report "$report" \
        docs/rated_example.kivet || status=1
    pdftotext "$report" - 2>/dev/null | grep -q "Отчёт о расчёте: rated_example.kivet" || status=1
    rm -f "$report"
    # The installed program finds its module where the package put it.
    (show_windows /usr/bin/kivet) || status=1
    rm -f "$project"
    DEBIAN_FRONTEND=noninteractive apt-get remove -y kivet >/dev/null 2>&1 || status=1
    [ "$status" -eq 0 ] || fail "the installed package did not start as the README says"
    echo "the .deb installs with apt, starts, opens a .mrv and a .kivet and the windows of its module, and is removed again"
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
