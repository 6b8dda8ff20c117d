#!/usr/bin/env bash
# Renders the choke design window on a virtual X server and saves it to docs/choke_window.png:
# starts the application, presses the main window's "Конструктивный расчет" button with the
# mouse and captures the window that opens (its client area; the virtual server runs no window
# manager, so there is no frame or caption to capture). Needs xvfb-run, xwininfo (x11-utils),
# xdotool and ImageMagick's import.
set -euo pipefail
cd "$(dirname "$0")/.."
app=${1:-build/release/kivet}
out=${2:-docs/choke_window.png}
if [ ! -x "$app" ]; then
    echo "no $app: build the release preset first (cmake --preset release && cmake --build --preset release)" >&2
    exit 1
fi
mkdir -p "$(dirname "$out")"
export APP="$app" OUT="$(realpath -m "$out")"
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -dpi 96" bash -c '
    set -euo pipefail
    QT_QPA_PLATFORM=xcb "$APP" &
    pid=$!
    trap "kill $pid 2>/dev/null || true" EXIT

    # The viewable top-level windows of the application, one "id width height x y" per line.
    windows() {
        xwininfo -root -children 2>/dev/null |
            awk "/\\(\"kivet\" \"kivet\"\\)/ && /[0-9]+x[0-9]+\\+/ {print \$1}" |
            while read -r id; do
                info=$(xwininfo -id "$id")
                grep -q IsViewable <<<"$info" || continue
                awk -v id="$id" "/Absolute upper-left X:/ {x=\$4} /Absolute upper-left Y:/ {y=\$4}
                    /Width:/ {w=\$2} /Height:/ {h=\$2} END {print id, w, h, x, y}" <<<"$info"
            done
    }
    wait_for() {  # number of windows to wait for
        for _ in $(seq 1 100); do
            [ "$(windows | wc -l)" -ge "$1" ] && return 0
            sleep 0.1
        done
        echo "expected $1 windows of the application" >&2
        exit 1
    }

    wait_for 1
    sleep 1
    read -r main w h x y < <(windows | head -n 1)
    # The button sits at 29, 127 in a form of 437 x 267 dialog units, 90 x 14 in size; its
    # centre in pixels follows from the window size, whatever the font makes of a dialog unit.
    xdotool mousemove $((x + (29 + 45) * w / 437)) $((y + (127 + 7) * h / 267)) click 1
    wait_for 2
    sleep 1  # the first activation fills the fields; let it paint
    read -r _ w h x y < <(windows | grep -v "^$main ")
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$OUT"
'
echo "saved $out"
