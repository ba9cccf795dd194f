#!/usr/bin/python3
"""The pointer example's page in a real browser (see browser.py): the canvas is shown
smaller than the game's picture, and a click puts a square down where it lands, in the
game's pixels, wherever the page places and scales the canvas. The start-up pause holds
the game back but never the browser's drawing, and nothing is logged as an error.

    pointer_page_test.py ROOT PAGE [SHOTS]  (as page_test.py)
Exit code 77 (skipped) when Chromium, chromedriver or selenium is missing.
"""
import os
import sys
import time

from browser import Browser  # exits with SKIP when selenium is missing
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder

GAME = (640, 480)  # the example's screen mode


def square_colour(pixel):
    """The blue of a square put down (40, 120, 255), as a scaled screenshot shows it."""
    r, g, b = pixel
    return b > 200 and r < 90 and 80 < g < 160


def white(pixel):
    return min(pixel) > 200


def bounds(picture, wanted):
    """(left, top, right, bottom) of the pixels wanted picks, right and bottom exclusive."""
    xs, ys = [], []
    for y, row in enumerate(picture[2]):
        for x, pixel in enumerate(row):
            if wanted(pixel):
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if xs else None


def main():
    root, page_path = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    failures = []

    def check(ok, what):
        print(("ok: " if ok else "FAILED: ") + what)
        if not ok:
            failures.append(what)

    # A window too low for the picture: the page shrinks the canvas to fit.
    with Browser(root, window="800,420") as browser:
        driver = browser.driver
        started = time.monotonic()
        page = browser.open(page_path)
        if shots:
            os.makedirs(shots, exist_ok=True)
            page.shots = shots
        box = driver.execute_script(
            "var r = Module.canvas.getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];")
        scale = box[2] / GAME[0]
        check(scale < 0.9 and abs(box[3] / GAME[1] - scale) < 0.01,
              "the canvas is shown smaller than the game, at its proportions (%.0fx%.0f CSS "
              "pixels for %dx%d)" % (box[2], box[3], GAME[0], GAME[1]))

        def point_at(x, y):
            """Moves the pointer over game pixel (x, y), in the page's CSS pixels."""
            actions = ActionBuilder(driver)
            actions.pointer_action.move_to_location(round(box[0] + (x + 0.5) * scale),
                                                    round(box[1] + (y + 0.5) * scale))
            actions.perform()

        # The example draws a cross at the pointer from its first frame on.
        point_at(*(c // 2 for c in GAME))
        shown = None
        while time.monotonic() - started < 20:
            if bounds(page.picture(), white):
                shown = time.monotonic() - started
                break
            point_at(*(c // 2 for c in GAME))
            time.sleep(0.2)
        check(shown is not None, "the game shows within 20 s (%.1f s)" % (shown or -1))
        if shown is None:
            print("the console said:\n  " + "\n  ".join(page.lines()))
            return 1
        stall = page.longest_stall()
        check(shown >= 2.0 and stall < 1000,
              "the start-up pause holds the game back (shown after %.1f s), not the page "
              "(at most %d ms between its animation frames)" % (shown, stall))

        # Near a corner and off the middle: an error of place or of scale shows in both.
        for x, y in ((100, 80), (480, 330)):
            point_at(x, y)
            ActionChains(driver).click().perform()
            # A click shorter than a frame counts as held for one frame, in which the square
            # would follow the pointer: the frames see it still first, then the cross is moved
            # out of the way.
            time.sleep(0.3)
            point_at(GAME[0] - 20, 20)
            time.sleep(0.3)
            picture = page.picture("square-%d-%d" % (x, y))
            found = bounds(picture, square_colour)
            check(found is not None, "a click at game pixel (%d, %d) puts a square down" % (x, y))
            if not found:
                continue
            left, top, right, bottom = (v / scale for v in found)
            centre = ((left + right) / 2, (top + bottom) / 2)
            side = ((right - left) + (bottom - top)) / 2
            ok = abs(centre[0] - x) <= 3 and abs(centre[1] - y) <= 3 and abs(side - 32) <= 4
            check(ok, "the square is where the click was, in game pixels: centre (%.1f, %.1f) "
                  "for (%d, %d), side %.1f for 32" % (centre + (x, y, side)))
            # The right button takes it away again: one square on the picture at a time.
            ActionChains(driver).context_click().perform()
            time.sleep(0.4)
            check(bounds(page.picture(), square_colour) is None,
                  "a right click takes the square away")

        errors = [e["message"] for e in page.logs() if e["level"] == "SEVERE"]
        check(not errors, "no error in the console" + (": " + " | ".join(errors) if errors else ""))
        if failures:
            print("the console said:\n  " + "\n  ".join(page.lines()))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
