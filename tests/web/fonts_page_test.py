#!/usr/bin/python3
"""The fonts example's page in a real browser (see browser.py): the title in the bold serif
and the line beneath it in the italic sans, both families packed with the page, show in
their colours, and the game ends itself with its shutdown lines and no error.

    fonts_page_test.py ROOT PAGE [SHOTS]  (as page_test.py)
Exit code 77 (skipped) when Chromium, chromedriver or selenium is missing.
"""
import os
import sys
import time

from browser import Browser  # exits with SKIP when selenium is missing


def count(picture, colour, tolerance=40):
    return sum(1 for row in picture[2] for pixel in row
               if all(abs(a - b) <= tolerance for a, b in zip(pixel, colour)))


TITLE = (255, 192, 0)       # the example's orange
SUBTITLE = (160, 224, 255)  # and its pale blue


def main():
    root, page_path = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    failures = []

    def check(ok, what):
        print(("ok: " if ok else "FAILED: ") + what)
        if not ok:
            failures.append(what)

    with Browser(root) as browser:
        started = time.monotonic()
        page = browser.open(page_path)
        if shots:
            os.makedirs(shots, exist_ok=True)
            page.shots = shots
        # The game shows for 90 frames after its start-up pause, then ends itself.
        best = (0, 0)
        while time.monotonic() - started < 20 and min(best) < 200:
            picture = page.picture()
            best = max(best, (count(picture, TITLE), count(picture, SUBTITLE)), key=min)
            time.sleep(0.1)
        page.picture("shown")
        check(min(best) >= 200, "the title and the line beneath it show in their fonts' "
              "colours (%d orange, %d pale blue pixels)" % best)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and not any("Main function returning" in line
                                                        for line in page.lines()):
            time.sleep(0.2)
        lines = page.lines()
        check(any("Main function returning" in line for line in lines)
              and not any("Unable to load font" in line for line in lines),
              "the game ends itself, every font opened")
        errors = [e["message"] for e in page.logs() if e["level"] == "SEVERE"]
        check(not errors, "no error in the console" + (": " + " | ".join(errors) if errors else ""))
        if failures:
            print("the console said:\n  " + "\n  ".join(lines))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
