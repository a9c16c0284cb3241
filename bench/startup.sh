#!/usr/bin/env bash
# Start-up time of Orvalda to its first window, against a bare Qt window showing one label, built
# the same way. Each program runs as a whole process and leaves as soon as its first window is
# mapped and exposed; the two run by turns, one of each in every round.
#
#   bench/startup.sh [runs] [build folder]   (default 20 rounds after 3 warm-up rounds; the build
#                                            folder defaults to /tmp/orvalda-bench-build)
#
# Builds a Release tree outside the source tree. Without a display it runs itself under xvfb-run,
# or falls back to the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-20}"

if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    if command -v xvfb-run >/dev/null; then
        exec xvfb-run -a -s '-screen 0 1280x800x24' "$0" "$@"
    fi
    export QT_QPA_PLATFORM=offscreen
fi

build="${2:-/tmp/orvalda-bench-build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DORVALDA_BUILD_TESTS=OFF -DORVALDA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target bench_orvalda_startup bench_bare_window >/dev/null

# The program keeps its data beside the executable: run copies from a scratch folder.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$build/bench/bench_orvalda_startup" "$build/bench/bench_bare_window" "$work/"

# Milliseconds of one run of $1.
one_run() {
    local start end
    start=$(date +%s%N)
    "$1" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}

for _ in 1 2 3; do
    one_run "$work/bench_orvalda_startup" >/dev/null
    one_run "$work/bench_bare_window" >/dev/null
done

: >"$work/orvalda.txt"
: >"$work/bare.txt"
for _ in $(seq "$runs"); do
    one_run "$work/bench_orvalda_startup" >>"$work/orvalda.txt"
    one_run "$work/bench_bare_window" >>"$work/bare.txt"
done

# Median and mean in milliseconds of a file of microsecond figures.
stats() {
    sort -n "$1" | awk '{ v[NR] = $1; s += $1 }
        END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
              printf "%.1f %.1f %.1f %.1f\n", m / 1000, s / NR / 1000, v[1] / 1000, v[NR] / 1000 }'
}
read -r om oa omin omax < <(stats "$work/orvalda.txt")
read -r bm ba bmin bmax < <(stats "$work/bare.txt")

echo "platform: ${QT_QPA_PLATFORM:-xcb (DISPLAY=$DISPLAY)}, $runs runs each"
printf '%-16s median %7.1f ms   mean %7.1f ms   min %7.1f   max %7.1f\n' "orvalda" "$om" "$oa" "$omin" "$omax"
printf '%-16s median %7.1f ms   mean %7.1f ms   min %7.1f   max %7.1f\n' "bare window" "$bm" "$ba" "$bmin" "$bmax"
paste "$work/orvalda.txt" "$work/bare.txt" | awk '{ print $1 / $2 }' | sort -n >"$work/ratio.txt"
read -r rmin rmax < <(awk 'NR == 1 { a = $1 } { b = $1 } END { print a, b }' "$work/ratio.txt")
awk -v o="$om" -v b="$bm" -v lo="$rmin" -v hi="$rmax" \
    'BEGIN { printf "ratio of the medians: %.2f x (rounds %.2f to %.2f)   goal: at most 1.15 x\n", o / b, lo, hi }'
