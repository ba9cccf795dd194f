#!/usr/bin/env bash
# Makes docs/screenshot.png: the demo played by a keyboard script on the headless
# driver, one captured frame. Run after a build: scripts/screenshot.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/keys.txt" <<'KEYS'
# turn to face down, thrust, brake, turn to face right, fire at the asteroids
1-18   RIGHT
19-22  UP
45-46  DOWN
47-55  LEFT
56-84  SPACE
70-71  RCONTROL
90     ESCAPE
KEYS
(cd "$build/demo" && ORVEX_DRIVER=headless ORVEX_INPUT="$work/keys.txt" \
    ORVEX_CAPTURE_FRAMES=82 ORVEX_CAPTURE="$work" ./AsteroidAnim >/dev/null 2>&1)
cp "$work/frame-000082.png" docs/screenshot.png
echo "docs/screenshot.png written"
