#!/usr/bin/env bash
# The part switches of the real program from a fresh start, as a first-time
# user sees them: each run has new settings and shader-cache folders, plays
# the show once under xvfb-run (window 1280 x 720, no launcher, the end
# scroller not looped, dummy audio) on the given cores with as many
# rasterizer threads, is ended with SIGINT on the report page, and keeps
# its swap log. Per core set it prints, for each part, the interval that
# its first frame ends, the longest interval around the switch to it and
# the first frame's main-thread CPU time, each the worst of the runs, and
# the show's longest interval, the preload's interval and the peak
# resident memory per run.
#
#   tools/switch-timing.sh [PROGRAM [RUNS [CORES:THREADS]...]]
#
# PROGRAM defaults to build/wingdrift, RUNS to 3, the core sets to 0-3:4
# (four cores) and 6,7:2 (two cores). Logs go to $OUT (default
# /tmp/wingdrift-switch-timing); a run lasts $RUN_SECONDS (default 250).
set -euo pipefail

program=$(realpath "${1:-build/wingdrift}")
runs=${2:-3}
shift $(($# < 2 ? $# : 2))
sets=("$@")
[ ${#sets[@]} -gt 0 ] || sets=("0-3:4" "6,7:2")
out=${OUT:-/tmp/wingdrift-switch-timing}
seconds=${RUN_SECONDS:-250}
summary=$(dirname "$(realpath "$0")")/swaplog-summary.sh
mkdir -p "$out"

for set in "${sets[@]}"; do
    cores=${set%%:*}
    threads=${set#*:}
    summaries=()
    for run in $(seq 1 "$runs"); do
        dir="$out/cores-$cores-run-$run"
        rm -rf "$dir"
        mkdir -p "$dir/config" "$dir/cache"
        log="$dir/swap.log"
        env XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" SDL_AUDIODRIVER=dummy \
            LP_NUM_THREADS="$threads" WINGDRIFT_SWAP_LOG="$log" \
            taskset -c "$cores" xvfb-run -a -s "-screen 0 1280x720x24" \
            timeout -s INT "$seconds" "$program" -launcher 0 -noloop -window -width 1280 -height 720 \
            >"$dir/output.txt" 2>&1 || true
        if ! [ -s "$log" ] || ! awk '$2 == 11 { found = 1 } END { exit !found }' "$log"; then
            echo "cores $cores run $run: the show did not reach the report page (see $dir)"
        fi
        if [ -s "$log" ]; then
            "$summary" "$log" >"$dir/summary.txt"
            summaries+=("$dir/summary.txt")
        fi
    done
    [ ${#summaries[@]} -gt 0 ] || continue
    echo "== $program: cores $cores, $threads threads, ${#summaries[@]} runs (worst of the runs)"
    awk '
    /^switch / {
        split($2, ids, ">"); id = ids[2]
        v = $(NF - 5) + 0; if (v > around[id]) around[id] = v
    }
    /^first frame / {
        id = $3; v = $5 + 0; c = $8 + 0
        if (v > interval[id]) interval[id] = v
        if (c > cpu[id]) cpu[id] = c
        if ($0 ~ /with the preload/) preload[id] = 1
    }
    /^show / {
        runs++; shows = shows sprintf(" %.1f", $3); loads = loads sprintf(" %.1f", $(NF - 1))
    }
    /^peak resident / {
        peaks = peaks sprintf(" %.1f", $3)
    }
    END {
        printf "%-6s %22s %24s %20s\n", "part", "first frame interval", "longest around switch", "first frame CPU"
        for (id = 4; id <= 10; ++id) {
            if (!(id in cpu)) continue
            printf "%-6d %19.1f ms %21s %17.1f ms%s\n", id, interval[id],
                   (id in around) ? sprintf("%.1f ms", around[id]) : "-", cpu[id],
                   (id in preload) ? "  (holds the preload)" : ""
        }
        printf "longest interval of the show per run (ms):%s\n", shows
        printf "preload interval per run (ms):%s\n", loads
        if (peaks != "")
            printf "peak resident memory per run (MB):%s\n", peaks
    }' "${summaries[@]}"
done
