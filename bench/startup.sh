#!/usr/bin/env bash
# Start-up time of Orvalda to its first window, against a bare Qt window showing one label, built
# the same way. Each program runs as a whole process and leaves as soon as its first window has
# been mapped, exposed and painted; the two run by turns, one of each in every round, after three
# warm-up rounds.
#
#   bench/startup.sh [--carico] [rounds] [build folder]
#
# rounds defaults to 21; the build folder to /tmp/orvalda-bench-build (a Release tree outside the
# source tree). With --carico every core is kept busy by a loop of its own while the rounds run.
#
# Orvalda starts with its data folder already set (the password file beside the executable, as in
# a portable copy), so its first window is the login. Two times are reported for each program:
# to the first window (from the start of the process to the moment its first frame has been
# painted), which is the goal's measure, and the whole run (to the end of the process, exit
# included). Without a display it runs itself under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."

carico=0
if [ "${1:-}" = "--carico" ]; then
    carico=1
    shift
fi
runs="${1:-21}"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s '-screen 0 1280x800x24' "$0" "$([ $carico = 1 ] && echo --carico || echo --quiete)" "$@"
fi
[ "${1:-}" = "--quiete" ] && shift && runs="${1:-21}"
[ "${1:-}" = "--carico" ] && shift && carico=1 && runs="${1:-21}"

build="${2:-/tmp/orvalda-bench-build}"
if [ -f "$build/CMakeCache.txt" ]; then
    # A tree of one's own keeps its other options.
    cmake -S . -B "$build" -DORVALDA_BUILD_BENCH=ON >/dev/null
    grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt" || echo "note: $build is not a Release build" >&2
else
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DORVALDA_BUILD_TESTS=OFF -DORVALDA_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build" -j2 --target bench_orvalda_startup bench_bare_window orvalda_primapassword >/dev/null

# The program looks for its data beside the executable: run copies from a scratch folder that
# holds a fresh password file, with a home of their own so that no user setting plays a part.
work="$(mktemp -d)"
busy=()
finish() {
    for p in "${busy[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap finish EXIT
cp "$build/bench/bench_orvalda_startup" "$build/bench/bench_bare_window" "$work/"
"$build/src/access/orvalda_primapassword" "$work/unins000.dll" >/dev/null
mkdir -p "$work/casa"
export HOME="$work/casa" XDG_CONFIG_HOME="$work/casa/.config" XDG_DATA_HOME="$work/casa/.local/share"
export XDG_RUNTIME_DIR="$work/casa/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset ORVALDA_CARTELLA

# One run of $1: "<microseconds to the first window> <microseconds of the whole run>".
one_run() {
    local start end painted
    start=$(date +%s%N)
    painted=$("$1" 2>/dev/null | tail -n 1)
    end=$(date +%s%N)
    if ! [[ "$painted" =~ ^[0-9]+$ ]]; then
        echo "$1 showed no window" >&2
        exit 1
    fi
    echo $(((painted - start) / 1000)) $(((end - start) / 1000))
}

for _ in 1 2 3; do
    one_run "$work/bench_orvalda_startup" >/dev/null
    one_run "$work/bench_bare_window" >/dev/null
done

if [ $carico = 1 ]; then
    for _ in $(seq "$(nproc)"); do
        (while :; do :; done) &
        busy+=($!)
    done
    sleep 1
fi

: >"$work/orvalda.txt"
: >"$work/bare.txt"
for _ in $(seq "$runs"); do
    one_run "$work/bench_orvalda_startup" >>"$work/orvalda.txt"
    one_run "$work/bench_bare_window" >>"$work/bare.txt"
done

# "median min max" in milliseconds of column $2 of file $1 (microseconds).
stats() {
    awk -v c="$2" '{ print $c }' "$1" | sort -n | awk '{ v[NR] = $1 }
        END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
              printf "%.1f %.1f %.1f\n", m / 1000, v[1] / 1000, v[NR] / 1000 }'
}
# "min max" of the ratio orvalda / bare window of the same round, column $1.
ratios() {
    paste -d ' ' "$work/orvalda.txt" "$work/bare.txt" | awk -v c="$1" '{ print $c / $(c + 2) }' | sort -n |
        awk 'NR == 1 { a = $1 } { b = $1 } END { printf "%.2f %.2f\n", a, b }'
}

echo "platform: xcb (DISPLAY=$DISPLAY), $runs rounds, $([ $carico = 1 ] && echo "under load ($(nproc) busy loops)" || echo quiet)"
for c in 1 2; do
    read -r om omin omax < <(stats "$work/orvalda.txt" $c)
    read -r bm bmin bmax < <(stats "$work/bare.txt" $c)
    read -r rmin rmax < <(ratios $c)
    [ $c = 1 ] && echo "to the first window:" || echo "whole run (exit included):"
    printf '  %-12s median %7.1f ms   min %7.1f   max %7.1f\n' "orvalda" "$om" "$omin" "$omax"
    printf '  %-12s median %7.1f ms   min %7.1f   max %7.1f\n' "bare window" "$bm" "$bmin" "$bmax"
    awk -v o="$om" -v b="$bm" -v lo="$rmin" -v hi="$rmax" -v g="$c" \
        'BEGIN { printf "  ratio of the medians: %.2f x (rounds %.2f to %.2f)%s\n", o / b, lo, hi,
                 g == 1 ? "   goal: at most 1.1 x" : "" }'
done
