#!/usr/bin/env bash
# Renders the main window on a virtual X server and saves what the screen shows to
# docs/main_window.png (the window's client area; the virtual server runs no window manager, so
# there is no frame or caption to capture).
set -euo pipefail
cd "$(dirname "$0")/.."
app=${1:-build/release/kivet}
out=${2:-docs/main_window.png}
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
    window=""
    for _ in $(seq 1 100); do
        window=$(xwininfo -root -children 2>/dev/null |
                 awk "/\\(\"kivet\" \"kivet\"\\)/ && /[0-9]+x[0-9]+\\+/ {print \$1; exit}")
        [ -n "$window" ] && xwininfo -id "$window" | grep -q "IsViewable" && break
        window=""
        sleep 0.1
    done
    [ -n "$window" ] || { echo "the main window did not appear" >&2; exit 1; }
    sleep 1  # the first activation fills the fields; let it paint
    import -window root -crop "$(xwininfo -id "$window" |
        awk "/Width:/ {w=\$2} /Height:/ {h=\$2} /Absolute upper-left X:/ {x=\$4} /Absolute upper-left Y:/ {y=\$4} END {printf \"%dx%d+%d+%d\", w, h, x, y}")" \
        +repage "$OUT"
'
echo "saved $out"
