#!/usr/bin/python3
"""The demo's page in a real browser: Debian's Chromium, headless, driven through
chromedriver by python3-selenium, the page served on 127.0.0.1.

Checks that the game shows within a few seconds of its start-up pause, that nothing is
logged as an error, that the ship turns on the arrow keys and that the picture moves with
it, that firing draws the laser, that the page's audio context runs and receives sounding
samples, that F12 offers the game's picture as a download, that Alt+Enter goes to the
browser's full screen and back, and that Escape ends the game with its shutdown lines in
the console.

    page_test.py ROOT PAGE      [SHOTS]  (ROOT: the folder served; PAGE: the page's path under it; SHOTS: a
                                folder for the canvas at each step)
Exit code 77 (skipped) when Chromium, chromedriver or selenium is missing.
"""
import functools
import http.server
import os
import shutil
import struct
import sys
import tempfile
import threading
import time
import zlib

SKIP = 77

try:
    from selenium import webdriver
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.chrome.service import Service
except ImportError:
    print("skipped: python3-selenium is not installed")
    sys.exit(SKIP)


def find_browser():
    browser = os.environ.get("ORVEX_CHROMIUM") or shutil.which("chromium")
    driver = os.environ.get("ORVEX_CHROMEDRIVER") or shutil.which("chromedriver")
    return browser, driver


def decode_png(data):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG, as Chromium writes."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "unexpected PNG format"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


class Page:
    def __init__(self, driver):
        self.driver = driver
        self.canvas = driver.find_element("id", "canvas")
        self.console = []
        self.shots = None

    def picture(self, name=None):
        png = self.canvas.screenshot_as_png
        if name and self.shots:
            with open(os.path.join(self.shots, name + ".png"), "wb") as f:
                f.write(png)
        return decode_png(png)

    def logs(self):
        self.console += self.driver.get_log("browser")
        return self.console

    def lines(self):
        return [entry["message"] for entry in self.logs()]

    def hold(self, key, seconds):
        ActionChains(self.driver).key_down(key).perform()
        time.sleep(seconds)
        ActionChains(self.driver).key_up(key).perform()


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
    browser, chromedriver = find_browser()
    if not browser or not chromedriver:
        print("skipped: Chromium or chromedriver is not installed")
        return SKIP

    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    handler = functools.partial(Quiet, directory=root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/%s" % (server.server_port, page_path)

    profile = tempfile.mkdtemp(prefix="orvex-chromium-")
    downloads = os.path.join(profile, "downloads")
    os.makedirs(downloads)
    options = webdriver.ChromeOptions()
    options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                              "download.prompt_for_download": False})
    options.binary_location = browser
    for flag in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--enable-unsafe-swiftshader", "--window-size=800,700",
                 "--user-data-dir=" + profile):
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to start as root without it
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(chromedriver), options=options)
    failures = []

    def check(ok, what):
        print(("ok: " if ok else "FAILED: ") + what)
        if not ok:
            failures.append(what)

    try:
        driver.set_page_load_timeout(30)
        started = time.monotonic()
        driver.get(url)
        page = Page(driver)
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
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
