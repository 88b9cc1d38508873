#!/usr/bin/env bash
# Frame figures from a swap log (WINGDRIFT_SWAP_LOG=FILE build/wingdrift ...):
# per part (activities 4 to 10) and around each switch between parts (the
# 10 intervals before the new part's first frame and its first 30), the
# mean frame rate, the share of intervals over 20 ms, the longest interval
# and the most main-thread CPU time one frame took. An interval belongs to
# the frame that ends it; the first part's first interval, which holds the
# preload, is left out. Then each part's first frame: the interval it ends
# and its main-thread CPU time (the first part's holds the preload as well),
# and the show's longest interval with the preload's aside. Last, the
# program's peak resident memory, which the log's closing line gives.
#
#   tools/swaplog-summary.sh LOG...
set -euo pipefail
for log in "$@"; do
    echo "== $log"
    awk '
    function report(label, n, sum, over, longest, cpu) {
        if (n > 0)
            printf "%-14s %5d frames %6.1f fps %5.1f %% over 20 ms, longest %7.1f ms, most CPU %6.1f ms\n",
                   label, n, n / (sum / 1e6), 100.0 * over / n, longest / 1000.0, cpu / 1000.0
    }
    $1 == "#" {
        if ($2 == "VmHWM") peak = $3
        next
    }
    {
        ++rows; t[rows] = $1; a[rows] = $2; c[rows] = $3
    }
    END {
        for (i = 2; i <= rows; ++i) {
            d = t[i] - t[i - 1]
            w = c[i] - c[i - 1]
            id = a[i]
            # The first frame of the show also waited for the preload.
            if (id < 4 || id > 10 || a[i - 1] < 4 || a[i - 1] > 10) continue
            n[id]++; sum[id] += d
            if (d > 20000) over[id]++
            if (d > longest[id]) longest[id] = d
            if (w > cpu[id]) cpu[id] = w
            if (a[i - 1] != id && a[i - 1] >= 4 && a[i - 1] <= 10) starts[++switches] = i
        }
        for (id = 4; id <= 10; ++id)
            report("part " id, n[id], sum[id], over[id], longest[id], cpu[id])
        for (s = 1; s <= switches; ++s) {
            i0 = starts[s]; sn = 0; ss = 0; so = 0; sl = 0; sc = 0
            for (i = i0 - 10; i < i0 + 30 && i <= rows; ++i) {
                if (i < 2) continue
                d = t[i] - t[i - 1]; sn++; ss += d
                if (d > 20000) so++
                if (d > sl) sl = d
                if (c[i] - c[i - 1] > sc) sc = c[i] - c[i - 1]
            }
            report("switch " a[i0 - 1] ">" a[i0], sn, ss, so, sl, sc)
        }
        # First frames: the first record of each part id.
        for (i = 2; i <= rows; ++i) {
            id = a[i]
            if (id < 4 || id > 10 || id in first) continue
            first[id] = i
            printf "first frame %-3d interval %7.1f ms, CPU %6.1f ms%s\n", id, (t[i] - t[i - 1]) / 1000.0,
                   (c[i] - c[i - 1]) / 1000.0, (a[i - 1] < 4 || a[i - 1] > 10) ? " (with the preload)" : ""
            if (!shown) shown = i
        }
        if (shown) {
            showLongest = 0
            for (i = shown + 1; i <= rows; ++i) {
                if (a[i] < 4 || a[i] > 10) continue
                if (t[i] - t[i - 1] > showLongest) { showLongest = t[i] - t[i - 1]; at = a[i] }
            }
            printf "show           longest %7.1f ms (part %d), preload interval %7.1f ms\n", showLongest / 1000.0, at,
                   (t[shown] - t[shown - 1]) / 1000.0
        }
        if (peak != "")
            printf "peak resident  %7.1f MB (VmHWM %d kB)\n", peak / 1000.0, peak
    }' "$log"
done
