#!/usr/bin/env bash
# Runs the benchmarks of a build folder (default: build-bench): the Google Benchmark
# program once with the kernels this processor dispatches to and once with each set of
# kernels forced by ORVEX_BLIT_ISA that it can run (three repetitions each, medians
# reported), then, when Xvfb is there, the SDL backend's frame lateness and the running
# demo's processor time under an X server, and last draws the ratios as charts in
# bench/charts/ (bench/charts.py; the JSON results stay in the build folder's
# bench-results/). Extra arguments go to the benchmark program.
set -euo pipefail
build="$(cd "${1:-build-bench}" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
results="$build/bench-results"
mkdir -p "$results"
rm -f "$results"/*.json

run() {
    local name=$1
    shift
    "$build/bench/orvex_bench" --benchmark_counters_tabular=true --benchmark_repetitions=3 \
        --benchmark_report_aggregates_only=true --benchmark_out="$results/$name.json" \
        --benchmark_out_format=json "$@"
}
echo "== kernels as dispatched"
run dispatched "${@:2}"
for isa in avx512 avx2 portable; do
    # A set this processor cannot run stops the program at once with one line.
    if ORVEX_BLIT_ISA=$isa "$build/bench/orvex_bench" --benchmark_list_tests >/dev/null 2>&1; then
        echo "== ORVEX_BLIT_ISA=$isa"
        ORVEX_BLIT_ISA=$isa run $isa \
            --benchmark_filter='KeyedContent|Composition|ScreenSizes|BlendedSheet|DemoWorstFrame' \
            "${@:2}"
    else
        echo "== ORVEX_BLIT_ISA=$isa: not on this processor"
    fi
done

if command -v Xvfb >/dev/null; then
    bash "$here/idle.sh" "$build"
else
    echo "Xvfb not installed (scripts/install-deps.sh bench): lateness and idle figures skipped"
fi

# Debian's python3 is the one that has python3-matplotlib.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
machine="$(lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -n 1), $(date -u +%Y-%m-%d)"
if "$python" -c 'import matplotlib' 2>/dev/null; then
    "$python" "$here/charts.py" "$results" "$here/charts" "$machine"
else
    echo "matplotlib not installed (scripts/install-deps.sh bench): charts skipped"
fi
