#!/usr/bin/env bash
# Renders kivet's windows on a virtual X server and saves what the screen shows:
#   docs/main_window.png   the main window with the default design
#   docs/choke_window.png  the choke design window, opened with "Конструктивный расчет"
#   docs/graph_window.png  the output impedance window, 10 Hz typed into its frequency field
#   docs/simulation_window.png  the simulation window after a run of the default design
# Usage: scripts/screenshot.sh [main|choke|graph|simulation|all] [path to kivet]
# The virtual server runs no window manager, so each picture is the window's client area without
# a frame or caption. Needs xvfb-run, xdotool, xwininfo (x11-utils) and ImageMagick's import.
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-all}
app=${2:-build/release/kivet}
if [ ! -x "$app" ]; then
    echo "no $app: build the release preset first (cmake --preset release && cmake --build --preset release)" >&2
    exit 1
fi
missing=()
for tool in xvfb-run:xvfb xdotool:xdotool xwininfo:x11-utils import:imagemagick; do
    command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
if [ "${#missing[@]}" -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
    else
        echo "missing: ${missing[*]} (sudo apt-get install ${missing[*]})" >&2
        exit 1
    fi
fi
mkdir -p docs

capture() {  # window kind, output file
    export APP="$app" KIND="$1" OUT="$(realpath -m "$2")"
    # The simulation window sizes itself to the screen; a wider one shows it as it is meant.
    local screen=1024x768x24
    if [ "$1" = simulation ]; then screen=1280x800x24; fi
    xvfb-run --auto-servernum --server-args="-screen 0 $screen -dpi 96" bash -c '
        set -euo pipefail
        QT_QPA_PLATFORM=xcb "$APP" &
        pid=$!
        trap "kill $pid 2>/dev/null || true" EXIT
        wait_for() {  # prints the id of the first viewable window whose name matches $1
            local id
            for _ in $(seq 1 100); do
                id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
                if [ -n "$id" ]; then echo "$id"; return 0; fi
                sleep 0.1
            done
            echo "no window named $1 appeared" >&2
            return 1
        }
        shoot() {  # the window to capture; its client area, as the screen shows it
            sleep 1  # the first activation fills the fields; let it paint
            eval "$(xdotool getwindowgeometry --shell "$1")"
            import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$OUT"
        }
        main=$(wait_for "Расчет выпрямителя с Г-фильтром.*")
        case "$KIND" in
            main) shoot "$main" ;;
            choke)
                # "Конструктивный расчет" has no tab stop: click the centre of its rectangle,
                # 29, 127 and 90 x 14 in a form of 437 x 267 dialog units.
                sleep 1
                eval "$(xdotool getwindowgeometry --shell "$main")"
                xdotool mousemove $((X + (29 + 45) * WIDTH / 437)) $((Y + (127 + 7) * HEIGHT / 267)) click 1
                shoot "$(wait_for "Конструктивный расчет")" ;;
            graph)
                # The focus starts in the first input; "Вых. сопротивление" is the tenth tab stop.
                sleep 1
                xdotool windowfocus --sync "$main"
                xdotool key --delay 50 Tab Tab Tab Tab Tab Tab Tab Tab Tab space
                graph=$(wait_for "График модуля выходного сопротивления БП")
                sleep 0.5
                xdotool windowfocus --sync "$graph"
                xdotool type --delay 50 10
                shoot "$graph" ;;
            simulation)
                # "Моделирование" at 253, 7 and 62 x 11 dialog units; the new window opens with
                # the focus in its frequency field, where Enter starts a run.
                sleep 1
                eval "$(xdotool getwindowgeometry --shell "$main")"
                xdotool mousemove $((X + (253 + 31) * WIDTH / 437)) $((Y + (7 + 5) * HEIGHT / 267)) click 1
                simulation=$(wait_for "Моделирование")
                sleep 0.5
                xdotool windowfocus --sync "$simulation"
                xdotool key Return
                # The three runs of the default design take some ten seconds; the status line
                # then says how long they took.
                sleep "${SIMULATION_WAIT:-20}"
                shoot "$simulation" ;;
        esac
    '
    echo "saved $2"
}

case "$which" in
    main | choke | graph | simulation) capture "$which" "docs/${which}_window.png" ;;
    all) for kind in main choke graph simulation; do capture "$kind" "docs/${kind}_window.png"; done ;;
    *) echo "usage: $0 [main|choke|graph|simulation|all] [path to kivet]" >&2; exit 2 ;;
esac
