#!/usr/bin/env bash
# Plays the whole program once on a virtual X display, as a user would:
# first run (fresh settings), Return in the launcher, the seven parts, the
# end scroller (looped on a first run, so Escape leaves it), the report
# page, S, Escape. A screenshot per stage goes to OUT, with the program's
# output and exit status. Takes about four minutes. Needs the packages
# xvfb and xauth (xvfb-run), x11-apps (xwd), imagemagick (convert),
# xdotool and, with WM, the window manager's own package: it installs the
# missing ones with apt-get (through sudo when not root), or names them and
# stops when it cannot.
#
#   [WM=openbox] tools/xvfb-show.sh [PROGRAM] [OUT]
#   [WM=openbox] tools/xvfb-show.sh --check    # only install what is missing
#
# PROGRAM defaults to build/wingdrift, OUT to /tmp/wingdrift-xvfb. Full
# screen needs a window manager: without WM the X window keeps its
# windowed size and shows only a corner of the full-screen frame.
set -euo pipefail

# Every command the script runs that a bare system may lack, with the
# package that brings it.
needs=(xvfb-run:xvfb xauth:xauth xwd:x11-apps convert:imagemagick xdotool:xdotool)
if [ -n "${WM:-}" ]; then needs+=("$WM:$WM"); fi

install_missing() {
    local missing=() need sudo=
    for need in "${needs[@]}"; do
        command -v "${need%%:*}" >/dev/null || missing+=("${need#*:}")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "installing: ${missing[*]}"
    [ "$(id -u)" = 0 ] || sudo=sudo
    if ! { $sudo apt-get update && DEBIAN_FRONTEND=noninteractive \
            $sudo apt-get install -y --no-install-recommends "${missing[@]}"; } >&2; then
        echo "xvfb-show: cannot install ${missing[*]}; install them and run again" >&2
        exit 1
    fi
    for need in "${needs[@]}"; do
        if ! command -v "${need%%:*}" >/dev/null; then
            echo "xvfb-show: ${need%%:*} still missing (package ${need#*:})" >&2
            exit 1
        fi
    done
}

if [ -z "${WINGDRIFT_XVFB_INNER:-}" ]; then
    install_missing
    if [ "${1:-}" = --check ]; then exit 0; fi
fi

program=$(realpath "${1:-build/wingdrift}")
out=$(realpath -m "${2:-/tmp/wingdrift-xvfb}")

if [ -z "${WINGDRIFT_XVFB_INNER:-}" ]; then
    exec env WINGDRIFT_XVFB_INNER=1 xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$program" "$out"
fi

rm -rf "$out"
mkdir -p "$out/config" "$out/cwd"
log="$out/wingdrift.log"
start=$(date +%s)
if [ -n "${WM:-}" ]; then
    "$WM" >"$out/wm.log" 2>&1 &
    sleep 2
fi

# The whole screen as a PNG.
shot() {
    xwd -root -display "$DISPLAY" | convert xwd:- "$out/$1.png"
    echo "$(($(date +%s) - start)) s: $1.png"
}

# Seconds since the start of the show, on the wall clock.
wait_until() {
    local now
    now=$(($(date +%s) - show))
    if [ "$1" -gt "$now" ]; then sleep $(("$1" - now)); fi
}

key() {
    local window
    window=$(xdotool search --name Wingdrift | head -n 1)
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --clearmodifiers "$1"
}

(cd "$out/cwd" && XDG_CONFIG_HOME="$out/config" SDL_AUDIODRIVER=dummy exec "$program") >"$log" 2>&1 &
pid=$!

sleep 4
shot 01_launcher
key Return
show=$(date +%s)
wait_until 3
shot 02_show_start
# Mid-points of the parts, then the end scroller twice.
stages=(20:03_title 48:04_highways 72:05_tunnel 94:06_credits 106:07_scream 120:08_greetings
        140:09_end_scroller 190:10_end_scroller_late)
for stage in "${stages[@]}"; do
    wait_until "${stage%%:*}"
    shot "${stage#*:}"
done
key Escape
# The columns type themselves out at 50 characters a second.
sleep 20
shot 11_report
key s
sleep 3
shot 12_report_after_s
ls -l "$out/cwd" | tee "$out/cwd.txt"
key Escape

status=0
for _ in $(seq 1 20); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "still running after Escape"
    kill "$pid"
fi
wait "$pid" || status=$?
echo "exit status $status" | tee -a "$log"
cat "$log"
