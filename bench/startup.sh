#!/usr/bin/env bash
# Start-up and exit as a whole process: the demo on the headless driver, Escape held in
# frame 1, run to its end a number of times; prints the wall time of each run's whole
# process (exec to exit, fonts and all) as min and median in milliseconds.
set -euo pipefail
build="$(cd "${1:-build-bench}" && pwd)"
runs="${2:-20}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "1 ESCAPE" > "$work/escape.keys"
times=()
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    (cd "$build/demo" && ORVEX_DRIVER=headless ORVEX_INPUT="$work/escape.keys" \
        ./AsteroidAnim >/dev/null 2>&1)
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
done
printf '%s\n' "${times[@]}" | sort -n | awk -v n="$runs" '
    { t[NR] = $1 }
    END { printf "demo_headless_escape_at_frame_1 wall ms: min %.1f median %.1f max %.1f over %d runs\n",
                 t[1] / 1000, t[int((n + 1) / 2)] / 1000, t[n] / 1000, n }'
