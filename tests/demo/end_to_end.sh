#!/usr/bin/env bash
# Runs the real AsteroidAnim under the headless driver with keyboard scripts and checks
# what it writes and how it ends. Expected values follow from the game's rules:
#  - the ship starts at (5, 80), 120 x 90; the view is centred on its centre (65, 125),
#    so x wraps from -335 to 4785 in the 5120-wide world and y clamps to 0;
#  - on the headless clock each empty poll costs 1 ms, so with a 16 ms period frame k
#    runs at 16k + 1 ms.
set -u
program=$1
demo_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run <name> <script text> [folder] [program]: runs the program (default: the demo's) from
# the folder (default: the demo's). A run that hangs is killed after a minute.
run() {
    local name=$1 script=$2 folder=${3:-$demo_dir} binary=${4:-$program}
    printf '%s\n' "$script" > "$work/$name.keys"
    (cd "$folder" && ORVEX_DRIVER=headless ORVEX_INPUT="$work/$name.keys" \
        ORVEX_CAPTURE="$work/$name-frames" ORVEX_CAPTURE_FRAMES="${CAPTURE:-}" \
        timeout -s KILL 60 "$binary" >"$work/$name.out" 2>"$work/$name.err")
    echo $? > "$work/$name.code"
}

expect_code() { [ "$(cat "$work/$1.code")" = "$2" ] || fail "$1: exit code $(cat "$work/$1.code"), expected $2"; }
expect_line() { grep -qxF -- "$3" "$work/$1.$2" || fail "$1: no line '$3' on std$2"; }
expect_no_line() { ! grep -qxF -- "$3" "$work/$1.$2" || fail "$1: unexpected line '$3' on std$2"; }
# The lines, in this order (other lines may come between).
expect_in_order() {
    local name=$1 stream=$2; shift 2
    local at=0 line n
    for line in "$@"; do
        n=$(grep -nxF -- "$line" "$work/$name.$stream" | cut -d: -f1 | awk -v a="$at" '$1 > a {print; exit}')
        if [ -z "$n" ]; then fail "$name: '$line' missing or out of order on std$stream"; return; fi
        at=$n
    done
}

# 1. Escape in the third frame.
CAPTURE=1,3 run escape "3 ESCAPE"
expect_code escape 0
expect_in_order escape err \
    "Initialization finished" \
    "Program terminated with escape key." \
    "Final ship worldcoords: 5,80" \
    "(Ship world size: 120,90)" \
    "World size: 5120,3840" \
    "World position: 4785,0" \
    "World position (ScrRight): 5585,600" \
    "Game exit detected - posting quit message" \
    "Sprite collision fields removed." \
    "Calculated average framerate as: 62.5fps" \
    "Main function returning" \
    "OrvexGame base destructor called" \
    "OrvexGame base destructor finished"
expect_in_order escape out \
    "Loaded palette..." \
    "Calling DDLoadBitmap() with picture file: Asteroids.bmp...." \
    "Calling DDLoadBitmap() with picture file: RainBlocks.bmp...." \
    "Calling DDLoadBitmap() with picture file: BigExplosion.bmp...." \
    "Calling DDLoadBitmap() with picture file: Sparkle64.bmp...." \
    "Calling DDLoadBitmap() with picture file: VornShip.bmp...." \
    "Calling DDLoadBitmap() with picture file: Torpedo.bmp...." \
    "Calling DDLoadBitmap() with picture file: Flamer.bmp...." \
    "Destructing objects that still exist" \
    "Removing remaining sprites" \
    "Removing remaining directional images" \
    "Removing remaining animations" \
    "Removing remaining images" \
    "Removing the active world manager." \
    "Removing remaining pictures" \
    "Automatic object destruction complete."
[ "$(grep -c 'Program terminated with escape key.' "$work/escape.err")" = 1 ] || fail "escape: six lines more than once"
for f in 1 3; do
    [ -s "$work/escape-frames/frame-00000$f.png" ] || fail "escape: frame $f not captured"
done

# 2. Escape held for several frames still ends after the first of them.
run held "2-9 ESCAPE"
expect_code held 0
[ "$(grep -c 'Program terminated with escape key.' "$work/held.err")" = 1 ] || fail "held: six lines more than once"

# 3. Closing the window ends without the exit line.
run close "5 close"
expect_code close 0
expect_no_line close err "Game exit detected - posting quit message"
expect_in_order close err "Initialization finished" "Sprite collision fields removed." "Main function returning"

# 4. Turning right for 9 frames, then Escape: the ship faces 90 degrees and has not moved.
run turn "1-9 RIGHT
10 ESCAPE"
expect_code turn 0
expect_line turn err "Final ship worldcoords: 5,80"

# 5. Run from another folder, the program finds its assets beside itself and plays.
mkdir -p "$work/elsewhere"
run elsewhere "3 ESCAPE" "$work/elsewhere"
expect_code elsewhere 0
expect_line elsewhere err "Final ship worldcoords: 5,80"

# 6. Missing or broken files end the program at start-up with -1 (255), before any display
#    mode (no banner, no palette line), after a line naming the file and the reason. Each
#    runs a copy of the program with its plug-in, so the demo's own assets are not beside it.
assets="PX.mod Asteroids.bmp RainBlocks.bmp BigExplosion.bmp Sparkle64.bmp VornShip.bmp Torpedo.bmp Flamer.bmp"
copy_game_without() {
    local folder=$work/$1; mkdir -p "$folder"
    cp "$program" "$demo_dir/npmod32.so" "$folder/"
    for f in $assets; do
        [ "$f" = "$1" ] || cp "$demo_dir/$f" "$folder/"
    done
    echo "$folder"
}
copy=$(copy_game_without PX.mod)
run nomod "" "$copy" "$copy/$(basename "$program")"
expect_code nomod 255
expect_in_order nomod err "PX.mod: not found (looked in $copy)" \
    "Unhandled fatal exception during startup: Unable to load MOD file"
expect_no_line nomod out "Loaded palette..."

copy=$(copy_game_without VornShip.bmp)
run noship "" "$copy" "$copy/$(basename "$program")"
expect_code noship 255
expect_in_order noship out "Calling DDLoadBitmap() with picture file: VornShip.bmp...."
expect_in_order noship err "VornShip.bmp: not found (looked in $copy)" \
    "Warning: LoadImage in DDLoadBitmap failed." \
    "Unhandled fatal exception during startup: Unable to load picture - DDLoadBitmap() failed"

copy=$(copy_game_without Flamer.bmp)
head -c 100 "$demo_dir/Flamer.bmp" > "$copy/Flamer.bmp"
run shortflamer "" "$copy" "$copy/$(basename "$program")"
expect_code shortflamer 255
expect_in_order shortflamer err "Flamer.bmp: truncated: 100 of $(stat -c %s "$demo_dir/Flamer.bmp") bytes" \
    "Warning: LoadImage in DDLoadBitmap failed." \
    "Unhandled fatal exception during startup: Unable to load picture - DDLoadBitmap() failed"

printf 'GIF89a and more bytes than a header needs to be read in full ..........' > "$copy/Flamer.bmp"
run gifflamer "" "$copy" "$copy/$(basename "$program")"
expect_code gifflamer 255
expect_line gifflamer err 'Flamer.bmp: not a BMP file (no "BM" signature)'

# The plug-in is looked for beside the program: a copy of the program alone lacks it.
mkdir -p "$work/alone" && cp "$program" "$work/alone/" && cp "$demo_dir"/*.bmp "$demo_dir/PX.mod" "$work/alone/"
program_alone="$work/alone/$(basename "$program")"
(cd "$work/alone" && ORVEX_DRIVER=headless timeout -s KILL 60 "$program_alone" >"$work/noplug.out" 2>"$work/noplug.err"; echo $? > "$work/noplug.code")
expect_code noplug 255
expect_line noplug err "Unhandled fatal exception during startup: Unable to load MOD player DLL (npmod32.dll)"
grep -q "^npmod32.so: not found in $work/alone or $work/lib/orvex or .* or the system library path$" "$work/noplug.err" ||
    fail "noplug: no line naming where npmod32.so was looked for"

# 7. Blit kernels that do not exist (or that this processor cannot run) end the program
# with one line and exit code 1 before the engine starts, though the game object starts it
# before main: here the display, which cannot open, would otherwise speak first.
(cd "$demo_dir" && env -u DISPLAY -u WAYLAND_DISPLAY ORVEX_DRIVER=sdl ORVEX_BLIT_ISA=mmx \
    timeout -s KILL 60 "$program" >"$work/isa.out" 2>"$work/isa.err")
echo $? > "$work/isa.code"
expect_code isa 1
[ "$(cat "$work/isa.err")" = "ORVEX_BLIT_ISA=mmx: no blit kernels of that name (there are avx512, avx2, portable)" ] ||
    fail "isa: stderr was '$(cat "$work/isa.err")'"

if [ "$failures" -ne 0 ]; then
    echo "$failures end-to-end check(s) failed"; exit 1
fi
echo "end-to-end: all checks passed"
