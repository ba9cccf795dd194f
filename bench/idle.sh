#!/usr/bin/env bash
# The SDL backend between frames, under a private Xvfb server: frame lateness over 2000
# frames of an empty game, and the demo's share of one core over 10 s of play after its
# start-up (process time of all its threads, from /proc). Each on two screens: 800 x 600,
# where the 800 x 600 picture is shown as it is, and 1920 x 1080, where it is scaled to
# 1440 x 1080 with bars; there the demo also runs in an 800 x 600 window. The driver
# presents through the window's framebuffer (X11 shared memory); an X server at another
# depth than 24/32 bits would make it fall back to an SDL renderer.
set -euo pipefail
build="$1"
export SDL_AUDIODRIVER=dummy

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# The running demo's share of one core over 10 s after its start-up.
demo_share() {
    (cd "$build/demo" && exec ./AsteroidAnim >/dev/null 2>&1) &
    local demo=$!
    sleep 4                                  # the 2000 ms pause and the loading
    local hz t0 t1 s0 s1
    hz=$(getconf CLK_TCK)
    t0=$(cpu_ticks "$demo"); s0=$(date +%s.%N)
    sleep 10
    t1=$(cpu_ticks "$demo"); s1=$(date +%s.%N)
    # TERM, not INT: a background job of a script starts with SIGINT ignored.
    kill -TERM "$demo"
    for _ in $(seq 50); do kill -0 "$demo" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$demo" 2>/dev/null || true
    wait "$demo" || true
    awk -v t="$((t1 - t0))" -v hz="$hz" -v a="$s0" -v b="$s1" -v how="$1" \
        'BEGIN { printf "demo_process_time_share (%s) %.1f%% of one core over %.1f s\n", how, 100 * t / hz / (b - a), b - a }'
}

xvfb=""
stop_xvfb() { [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null; xvfb=""; }
trap 'stop_xvfb || true' EXIT

for screen in 800x600 1920x1080; do
    display=":$((90 + RANDOM % 100))"
    Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    export DISPLAY="$display"
    echo "== SDL backend, window framebuffer, screen $screen"
    "$build/bench/orvex_frame_lateness" 2>/dev/null | grep -E '^(driver|lateness|frames_|process)'

    demo_share "full screen"
    [ "$screen" = 1920x1080 ] && ORVEX_WINDOWED=1 demo_share "an 800 x 600 window"
    stop_xvfb || true
done
