#!/usr/bin/python3
"""The demo's page in a real browser: Debian's Chromium, headless, driven through
chromedriver by python3-selenium, the page served on 127.0.0.1.

Checks that the game shows within a few seconds of its start-up pause, which holds back
the game but never the browser's drawing, that nothing is
logged as an error, that the ship turns on the arrow keys and that the picture moves with
it, that firing draws the laser, that the page's audio context runs and receives sounding
samples, that F12 offers the game's picture as a download, that Alt+Enter goes to the
browser's full screen and back, and that Escape ends the game with its shutdown lines in
the console.

    page_test.py ROOT PAGE      [SHOTS]  (ROOT: the folder served; PAGE: the page's path under it; SHOTS: a
                                folder for the canvas at each step)
Exit code 77 (skipped) when Chromium, chromedriver or selenium is missing.
"""
import os
import sys
import time

from browser import Browser, decode_png  # exits with SKIP when selenium is missing
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys


def region_changes(before, after, box):
    """How many pixels inside box (left, top, right, bottom) differ between two pictures."""
    left, top, right, bottom = box
    return sum(1 for y in range(top, bottom) for x in range(left, right)
               if before[2][y][x] != after[2][y][x])


def green(picture):
    """Pixels of the laser's pure green, which nothing else in the demo's space shows much of."""
    return sum(1 for row in picture[2] for (r, g, b) in row if g > 120 and g > r + 40 and g > b + 40)


def lit(picture):
    return sum(1 for row in picture[2] for pixel in row if max(pixel) > 24)


def main():
    root, page_path = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else None  # the canvas at each step, as PNGs
    failures = []

    def check(ok, what):
        print(("ok: " if ok else "FAILED: ") + what)
        if not ok:
            failures.append(what)

    with Browser(root) as browser:
        driver, downloads = browser.driver, browser.downloads
        started = time.monotonic()
        page = browser.open(page_path)
        if shots:
            os.makedirs(shots, exist_ok=True)
            page.shots = shots

        # The start-up pause (2 s) and a few seconds more.
        shown = None
        while time.monotonic() - started < 20:
            picture = page.picture()
            if lit(picture) > picture[0] * picture[1] // 50:
                shown = time.monotonic() - started
                break
            time.sleep(0.2)
        check(shown is not None, "the game shows within 20 s (%.1f s)" % (shown or -1))
        if shown is None:
            print("the console said:\n  " + "\n  ".join(page.lines()))
            return 1
        time.sleep(0.5)
        # The pause holds the game's first frame back, never the browser's thread: the
        # browser's animation frames go on while it lasts.
        stall = page.longest_stall()
        check(shown >= 2.0 and stall < 1000,
              "the start-up pause holds the game back (shown after %.1f s), not the page "
              "(at most %d ms between its animation frames)" % (shown, stall))

        width, height = picture[0], picture[1]
        centre = (width // 2 - width // 10, height // 2 - height // 8,
                  width // 2 + width // 10, height // 2 + height // 8)
        page.canvas.click()  # the first click: the page's audio may start
        # The ship starts still, near the top middle of the picture (the demo's layout);
        # the box around it changes when it turns, by far more than while it waits.
        ship = (width * 9 // 20, height * 3 // 20, width * 11 // 20, height * 11 // 40)
        idle = page.picture("idle")
        time.sleep(1.5)
        before = page.picture("before")
        waited = region_changes(idle, before, ship)
        page.hold(Keys.ARROW_LEFT, 1.5)
        turned = page.picture("turned")
        turning = region_changes(before, turned, ship)
        check(turning > 2 * waited + 100,
              "the ship turns on the left arrow (%d pixels changed, %d while it waited)"
              % (turning, waited))

        ActionChains(driver).key_down(Keys.SPACE).perform()
        time.sleep(0.4)
        firing = page.picture("firing")
        ActionChains(driver).key_up(Keys.SPACE).perform()
        laser = green(firing)
        quiet = green(turned)
        check(laser > quiet + 8, "firing draws the laser (%d green pixels, %d before)"
              % (laser, quiet))

        page.hold(Keys.ARROW_UP, 0.8)
        moved = page.picture("moved")
        check(region_changes(firing, moved, (0, 0, width, height)) > width * height // 20,
              "the picture moves when the ship thrusts")

        # SDL's output node asks the engine for every block of samples: counted here, with
        # the blocks that are not silence (the tune plays from the start).
        driver.execute_script(
            "var node = Module.SDL2.audio.scriptProcessorNode;"
            "var fill = node.onaudioprocess;"
            "window.orvexAudio = {blocks: 0, sounding: 0};"
            "node.onaudioprocess = function (e) {"
            "  fill(e); orvexAudio.blocks++;"
            "  var samples = e.outputBuffer.getChannelData(0);"
            "  for (var i = 0; i < samples.length; i++)"
            "    if (samples[i] !== 0) { orvexAudio.sounding++; break; }"
            "};")
        time.sleep(1.0)
        audio = driver.execute_script(
            "var ctx = Module.SDL2.audioContext;"
            "return [ctx.state, ctx.sampleRate, orvexAudio.blocks, orvexAudio.sounding];")
        check(audio[0] == "running" and audio[2] >= 5 and audio[3] >= 5,
              "the audio context runs and receives samples (state %s at %d Hz, %d blocks in "
              "1 s, %d of them sounding)" % tuple(audio))

        # F12: the screenshot, offered as a download.
        page.hold(Keys.F12, 0.1)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and not [f for f in os.listdir(downloads)
                                                   if f.endswith(".png")]:
            time.sleep(0.1)
        shots_saved = [f for f in os.listdir(downloads) if f.endswith(".png")]
        check(len(shots_saved) == 1 and any("Screenshot saved as " + shots_saved[0] in line
                                            for line in page.lines()),
              "F12 offers the screenshot as a download (%s)" % shots_saved)
        if shots_saved:
            with open(os.path.join(downloads, shots_saved[0]), "rb") as f:
                saved = decode_png(f.read())
            size = tuple(driver.execute_script("return [Module.canvas.width, Module.canvas.height];"))
            check((saved[0], saved[1]) == size and lit(saved) > saved[0] * saved[1] // 50,
                  "the screenshot is the game's picture at the game's size (%dx%d, the "
                  "canvas %dx%d)" % ((saved[0], saved[1]) + size))

        # Alt+Enter: the browser's full screen, and back. The browser grants it only inside
        # a key's handler: SDL asks on the next one after the game has seen the key, here
        # the release of Enter, held as a person holds it.
        def alt_enter():
            ActionChains(driver).key_down(Keys.ALT).key_down(Keys.ENTER).perform()
            time.sleep(0.2)
            ActionChains(driver).key_up(Keys.ENTER).key_up(Keys.ALT).perform()
            time.sleep(0.5)
            return driver.execute_script("return document.fullscreenElement !== null;")

        full = alt_enter()
        windowed = not alt_enter()
        check(full and windowed, "Alt+Enter goes to the browser's full screen and back "
              "(full screen: %s, then back: %s)" % (full, windowed))

        page.hold(Keys.ESCAPE, 0.2)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and not any("Main function returning" in line
                                                        for line in page.lines()):
            time.sleep(0.2)
        lines = page.lines()
        check(any("Program terminated with escape key." in line for line in lines)
              and any("Main function returning" in line for line in lines),
              "Escape ends the game with its shutdown lines in the console")
        errors = [e["message"] for e in page.logs() if e["level"] == "SEVERE"]
        check(not errors, "no error in the console" + (": " + " | ".join(errors) if errors else ""))
        if failures:
            print("the console said:\n  " + "\n  ".join(lines))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
