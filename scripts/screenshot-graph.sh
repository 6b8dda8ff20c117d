#!/usr/bin/env bash
# Opens the output impedance window from the main window on a virtual X server, types 10 Hz into
# its frequency field and saves the window to docs/graph_window.png (its client area: the virtual
# server runs no window manager, so there is no frame or caption to capture). Needs xvfb-run,
# xdotool, xwininfo and ImageMagick's import.
set -euo pipefail
cd "$(dirname "$0")/.."
app=${1:-build/release/kivet}
out=${2:-docs/graph_window.png}
if [ ! -x "$app" ]; then
    echo "no $app: build the release preset first (cmake --preset release && cmake --build --preset release)" >&2
    exit 1
fi
for tool in xvfb-run xdotool xwininfo import; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install xvfb xdotool x11-utils imagemagick)" >&2; exit 1; }
done
mkdir -p "$(dirname "$out")"
export APP="$app" OUT="$(realpath -m "$out")"
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -dpi 96" bash -c '
    set -euo pipefail
    QT_QPA_PLATFORM=xcb "$APP" &
    pid=$!
    trap "kill $pid 2>/dev/null || true" EXIT
    wait_for() {  # a viewable window whose name is $1
        local id
        for _ in $(seq 1 100); do
            id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
            if [ -n "$id" ]; then echo "$id"; return 0; fi
            sleep 0.1
        done
        echo "no window named $1 appeared" >&2
        return 1
    }
    main=$(wait_for "Расчет выпрямителя с Г-фильтром.*")
    sleep 1
    # The focus starts in the first input; the button is the tenth tab stop.
    xdotool windowfocus --sync "$main"
    xdotool key --delay 50 Tab Tab Tab Tab Tab Tab Tab Tab Tab space
    graph=$(wait_for "График модуля выходного сопротивления БП")
    sleep 0.5
    xdotool windowfocus --sync "$graph"
    xdotool type --delay 50 10
    sleep 0.5
    import -window "$graph" +repage "$OUT"
'
echo "saved $out"
