#!/usr/bin/env bash
# Loading and drawing each Battle Tanks map as a whole process, headless: orvex-mapview
# (exec to exit: map, tilesets, world, one frame, PNG) against Tiled's tmxrasterizer
# (--no-smoothing, Qt's offscreen platform) drawing the same map into a PNG. Prints one line
# a map and program with min and median wall milliseconds over the runs, and the machine.
#   bash bench/tiled_maps.sh [BUILD] [RUNS]
# The maps come from Debian's btanks-data, fetched as the tests fetch them
# (tests/world_tiled/FetchSamples.cmake) into BUILD/tiled-samples; tmxrasterizer from
# Debian's tiled (scripts/install-deps.sh). four_rooms.tmx is left out: the engine refuses
# it (its tileset image is not where it says).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-build}" && pwd)"
runs="${2:-10}"
viewer="$build/tools/mapview/orvex-mapview"
[ -x "$viewer" ] || { echo "tiled_maps.sh: $viewer is not built" >&2; exit 1; }
command -v tmxrasterizer >/dev/null || { echo "tiled_maps.sh: tmxrasterizer not found (scripts/install-deps.sh)" >&2; exit 1; }
samples="$build/tiled-samples"
cmake -DDIR="$samples" -P "$here/tests/world_tiled/FetchSamples.cmake" >/dev/null
[ "$(cat "$samples/status.txt")" = ready ] || { echo "tiled_maps.sh: $(cat "$samples/status.txt")" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"

# min and median of the microsecond times on standard input, in milliseconds
summary() { sort -n | awk '{ t[NR] = $1 } END { printf "min %7.1f median %7.1f", t[1] / 1000, t[int((NR + 1) / 2)] / 1000 }'; }
timed() {
    local start end
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        echo $(( (end - start) / 1000 ))
    done
}

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) threads; $runs runs each"
for map in "$samples"/root/usr/share/games/btanks/data/maps/*.tmx; do
    name="$(basename "$map" .tmx)"
    [ "$name" = four_rooms ] && continue
    ours=$(timed env -u DISPLAY ORVEX_DRIVER=headless "$viewer" "$map" "$work/orvex.png" | summary)
    theirs=$(timed tmxrasterizer --no-smoothing "$map" "$work/tiled.png" | summary)
    printf '%-13s orvex-mapview %s   tmxrasterizer %s  (ms)\n' "$name" "$ours" "$theirs"
done
