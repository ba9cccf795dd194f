#!/usr/bin/env bash
# Runs the benchmark program of a build folder (default: build-bench).
set -euo pipefail
build="${1:-build-bench}"
exec "$build/bench/orvex_bench" --benchmark_counters_tabular=true "${@:2}"
