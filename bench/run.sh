#!/usr/bin/env bash
# Runs the benchmarks of a build folder (default: build-bench): the Google Benchmark
# program (three repetitions, medians reported), then, when Xvfb is there, the SDL
# backend's frame lateness and the running demo's processor time under an X server.
# Extra arguments go to the benchmark program.
set -euo pipefail
build="$(cd "${1:-build-bench}" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"

"$build/bench/orvex_bench" --benchmark_counters_tabular=true --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true "${@:2}"

if ! command -v Xvfb >/dev/null; then
    echo "Xvfb not installed (scripts/install-deps.sh bench): lateness and idle figures skipped"
    exit 0
fi
bash "$here/idle.sh" "$build"
