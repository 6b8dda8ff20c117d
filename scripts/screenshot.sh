#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders kivet's windows on a virtual X server and saves what the screen shows:
#   docs/main_window.png   the main window with the default design, its menu bar above the form
#   docs/choke_window.png  the choke design window, opened from the main window's «Окна» menu
#   docs/graph_window.png  the output impedance window, 10 Hz typed into its frequency field
#   docs/curves_window.png the design curves from the main window: C swept from 100 to 5000 uF,
#                          Uo and the ripple plotted, the pointer over the current design
#   docs/choke_curves_window.png  the design curves from the choke window: the air gap swept, L
#   docs/simulation_window.png  the simulation window after a run of the default design
#   docs/ratings_window.png  the part ratings from the main window's window menu: the 5U4GB
#                          preset taken, a few ratings typed, the valve law chosen and simulated
#   docs/synthesis_window.png  the supply synthesis window from the «Окна» menu after a search
#       of its own start targets, the best candidate chosen
#   docs/supply_window.png  the power supply window from the «Окна» menu, started from its 5U4GB
#                          capacitor-input template
#   docs/supply_parts_window.png, supply_simulation_window.png, supply_impedance_window.png,
#   docs/supply_curves_window.png, supply_checks_window.png  the same on its tabs: the parts'
#                          ratings, the simulation after a run, every node's output impedance,
#                          the design curves, the mains corners
# in Russian, and the same windows in English as docs/*_window_en.png.
# Usage: scripts/screenshot.sh [main|choke|graph|curves|choke_curves|simulation|ratings|supply|supply_parts|supply_simulation|supply_impedance|supply_curves|supply_checks|synthesis|all] [ru|en|all] [path to kivet]
# The virtual server runs no window manager, so each picture is the window's client area without
# a frame or caption. Needs Xvfb, xdotool, xwininfo (x11-utils) and ImageMagick's import.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/scratch-env.sh
. scripts/lib/scratch-env.sh
which=${1:-all}
language=${2:-all}
app=${3:-build/release/kivet}
if [ ! -x "$app" ]; then
    echo "no $app: build the release preset first (cmake --preset release && cmake --build --preset release)" >&2
    exit 1
fi
missing=()
for tool in Xvfb:xvfb xdotool:xdotool xwininfo:x11-utils import:imagemagick; do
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

capture() {  # window kind, language, output file
    export APP="$app" KIND="$1" LANGUAGE_CODE="$2" OUT="$(realpath -m "$3")"
    # Settings of the capture's own: the pictures do not depend on what the user's runs left
    # (window places, recent designs), and the --language given here is not kept for the user.
    local settings
    settings=$(mktemp -d)
    kivet_scratch_env "$settings"
    # The parts folder the ratings window names is the usual one under a home of the capture's own
    # (shown as ~/.local/share/kivet), not a scratch path.
    export HOME=$settings/home XDG_DATA_HOME=$settings/home/.local/share
    mkdir -p "$XDG_DATA_HOME"
    # The simulation window sizes itself to the screen; a wider one shows it as it is meant.
    local screen=1024x768x24
    case "$1" in simulation | ratings | supply* | synthesis) screen=1280x800x24 ;; esac
    scripts/with-xvfb.sh --screen "$screen" --dpi 96 bash -c '
        set -euo pipefail
        QT_QPA_PLATFORM=xcb "$APP" --language "$LANGUAGE_CODE" &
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
        if [ "$LANGUAGE_CODE" = en ]; then
            main_name="Rectifier with a choke-input filter.*"
            choke_name="Choke design"
            graph_name="Output impedance .* of the power supply"
            curves_name="Design curves"
            simulation_name="Simulation"
            ratings_name="Parts and their ratings"
            supply_name="Power supply"
            synthesis_name="Supply synthesis"
        else
            main_name="Расчет выпрямителя с Г-фильтром.*"
            choke_name="Конструктивный расчет"
            graph_name="График модуля выходного сопротивления БП"
            curves_name="Графики зависимостей"
            simulation_name="Моделирование"
            ratings_name="Элементы и их допустимые значения"
            supply_name="Блок питания"
            synthesis_name="Синтез блока питания"
        fi
        main=$(wait_for "$main_name")
        # The «Окна» (Windows) menu of the main window by its letter, then its item number $1 (from 1):
        # the choke design, the output impedance, the design curves, the simulation, the ratings,
        # the power supply.
        from_windows_menu() {
            sleep 1
            xdotool windowfocus --sync "$main"
            if [ "$LANGUAGE_CODE" = en ]; then xdotool key alt+w; else xdotool key alt+Cyrillic_o; fi
            sleep 0.5
            local keys=()
            for ((i = 1; i < $1; i++)); do keys+=(Down); done
            xdotool key --delay 50 "${keys[@]}" Return
        }
        case "$KIND" in
            main) shoot "$main" ;;
            choke)
                from_windows_menu 1
                shoot "$(wait_for "$choke_name")" ;;
            graph)
                # The focus starts in the first input; "Вых. сопротивление" is the tenth tab stop.
                sleep 1
                xdotool windowfocus --sync "$main"
                xdotool key --delay 50 Tab Tab Tab Tab Tab Tab Tab Tab Tab space
                graph=$(wait_for "$graph_name")
                sleep 0.5
                xdotool windowfocus --sync "$graph"
                xdotool type --delay 50 10
                shoot "$graph" ;;
            curves)
                from_windows_menu 3
                curves=$(wait_for "$curves_name")
                sleep 0.5
                xdotool windowfocus --sync "$curves"
                # The focus starts in the input box; the two bounds follow it.
                xdotool key --delay 50 Tab ctrl+a
                xdotool type --delay 50 100
                xdotool key --delay 50 Tab ctrl+a
                xdotool type --delay 50 5000
                # The pointer over the current design, 1600 uF: 0.709 of the way along the
                # logarithmic axis, which runs from about 0.295 to 0.903 of the width of the window.
                sleep 0.5
                eval "$(xdotool getwindowgeometry --shell "$curves")"
                xdotool mousemove $((X + WIDTH * 726 / 1000)) $((Y + HEIGHT / 2))
                shoot "$curves" ;;
            choke_curves)
                from_windows_menu 1
                choke=$(wait_for "$choke_name")
                sleep 1
                # "Графики": 275, 316 and 38 x 15 in a form of 407 x 347 dialog units.
                eval "$(xdotool getwindowgeometry --shell "$choke")"
                xdotool mousemove $((X + (275 + 19) * WIDTH / 407)) $((Y + (316 + 7) * HEIGHT / 347)) click 1
                shoot "$(wait_for "$curves_name: .*")" ;;
            simulation)
                # The window opens with the focus in its frequency field, where Enter starts a run.
                from_windows_menu 4
                simulation=$(wait_for "$simulation_name")
                sleep 0.5
                xdotool windowfocus --sync "$simulation"
                xdotool key Return
                # The three runs of the default design take some ten seconds; the status line
                # then says how long they took.
                sleep "${SIMULATION_WAIT:-20}"
                shoot "$simulation" ;;
            ratings)
                # The window menu opens on a right-click; its third item is this window, which
                # opens with the focus on the preset chooser.
                sleep 1
                eval "$(xdotool getwindowgeometry --shell "$main")"
                xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 10)) click 3
                sleep 0.5
                xdotool key --delay 100 Down Down Down Return
                ratings=$(wait_for "$ratings_name")
                sleep 0.5
                xdotool windowfocus --sync "$ratings"
                xdotool type --delay 50 5U4GB
                # "Взять все с источником", then past the three taken ratings and their buttons
                # to the DC output current; the transformer resistance and leakage stay empty.
                xdotool key --delay 50 Tab space Tab Tab Tab Tab Tab Tab Tab
                xdotool type --delay 50 0.25
                xdotool key --delay 50 Tab
                xdotool type --delay 50 450
                xdotool key --delay 50 Tab
                xdotool type --delay 50 0.15
                xdotool key --delay 50 Tab Tab Tab
                xdotool type --delay 50 450
                xdotool key --delay 50 Tab
                xdotool type --delay 50 0.1
                xdotool key --delay 50 Tab
                xdotool type --delay 50 0.25
                # The model: the valve law by the arrow key, then Enter in its drop field runs.
                xdotool key --delay 50 Tab Down Tab Return
                # The run without load goes its whole 20 s of simulated time.
                sleep "${SIMULATION_WAIT:-60}"
                shoot "$ratings" ;;
            supply)
                # The window opens with the focus on its template chooser: the next template, the
                # 5U4GB capacitor input, and the button beside it.
                from_windows_menu 6
                supply=$(wait_for "$supply_name")
                sleep 0.5
                xdotool windowfocus --sync "$supply"
                xdotool key --delay 100 Down Tab space
                shoot "$supply" ;;
            supply_*)
                # The same window on one of its tabs, clicked where the tab bar draws it at this
                # screen and dpi (the tabs are as wide as their words: each language its own).
                from_windows_menu 6
                supply=$(wait_for "$supply_name")
                sleep 0.5
                xdotool windowfocus --sync "$supply"
                xdotool key --delay 100 Down Tab space
                if [ "$LANGUAGE_CODE" = en ]; then
                    parts=431 simulation=757 impedance=852 curves=938 corners=537 simulate=390
                else
                    parts=571 simulation=917 impedance=1045 curves=1156 corners=683 simulate=520
                fi
                case "$KIND" in
                    supply_parts) tab=$parts ;;
                    supply_simulation) tab=$simulation ;;
                    supply_impedance) tab=$impedance ;;
                    supply_checks) tab=$corners ;;
                    *) tab=$curves ;;
                esac
                sleep 0.5
                xdotool mousemove --window "$supply" "$tab" 225 click 1
                if [ "$KIND" = supply_simulation ]; then
                    # «Смоделировать», the first button of the tab; the three runs take a few seconds.
                    sleep 0.5
                    xdotool mousemove --window "$supply" "$simulate" 255 click 1
                    sleep 10
                fi
                # The pointer off the window, so that no tooltip covers it.
                xdotool mousemove 1279 799
                shoot "$supply" ;;
            synthesis)
                # The search by its letter, over the start targets.
                from_windows_menu 7
                synthesis=$(wait_for "$synthesis_name")
                sleep 0.5
                xdotool windowfocus --sync "$synthesis"
                if [ "$LANGUAGE_CODE" = en ]; then xdotool key alt+s; else xdotool key alt+Cyrillic_i; fi
                sleep "${SYNTHESIS_WAIT:-15}"
                shoot "$synthesis" ;;
        esac
    '
    rm -rf "$settings"
    echo "saved $3"
}

usage() {
    echo "usage: $0 [main|choke|graph|curves|choke_curves|simulation|ratings|supply|supply_parts|supply_simulation|supply_impedance|supply_curves|supply_checks|synthesis|all] [ru|en|all] [path to kivet]" >&2
    exit 2
}
case "$which" in
    main | choke | graph | curves | choke_curves | simulation | ratings | supply | supply_parts | \
        supply_simulation | supply_impedance | supply_curves | supply_checks | synthesis) kinds=("$which") ;;
    all) kinds=(main choke graph curves choke_curves simulation ratings supply supply_parts
        supply_simulation supply_impedance supply_curves supply_checks synthesis) ;;
    *) usage ;;
esac
case "$language" in
    ru | en) languages=("$language") ;;
    all) languages=(ru en) ;;
    *) usage ;;
esac
for code in "${languages[@]}"; do
    suffix=""
    if [ "$code" = en ]; then suffix="_en"; fi
    for kind in "${kinds[@]}"; do
        capture "$kind" "$code" "docs/${kind}_window${suffix}.png"
    done
done
