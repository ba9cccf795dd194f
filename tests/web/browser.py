"""What the page tests share: Debian's Chromium, headless, driven through chromedriver by
python3-selenium, with a folder served on 127.0.0.1; the canvas read back as pictures; and
the browser's animation frames, recorded from the page's start, to tell whether the page
ever stopped drawing.

A test exits with SKIP (77) when Chromium, chromedriver or selenium is missing.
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
    from selenium.webdriver.chrome.service import Service
    from selenium.common.exceptions import WebDriverException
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
        """The canvas as the page shows it, in CSS pixels; none (0 by 0) while it has no
        size, as before the game sets its mode or after the game has ended with a failure."""
        try:
            png = self.canvas.screenshot_as_png
        except WebDriverException:
            return 0, 0, []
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

    def longest_stall(self):
        """The longest time in ms between two of the browser's animation frames since the
        page began (and from the last one to now): what a page that holds the browser's
        thread shows, however busy it looks afterwards."""
        return self.driver.execute_script(
            "var t = window.orvexAnimationFrames.concat([performance.now()]), most = 0;"
            "for (var i = 1; i < t.length; i++) most = Math.max(most, t[i] - t[i - 1]);"
            "return most;")


# Counts the browser's animation frames from before any script of the page runs.
_FRAME_RECORDER = (
    "window.orvexAnimationFrames = [];"
    "(function tick() {"
    "  window.orvexAnimationFrames.push(performance.now());"
    "  requestAnimationFrame(tick);"
    "})();")


class Browser:
    """Chromium and a server of the folder root, both ended on leaving the with block.
    window: the browser's size in CSS pixels, as "width,height"."""

    def __init__(self, root, window="800,700"):
        self.root, self.window = root, window

    def __enter__(self):
        browser, chromedriver = find_browser()
        if not browser or not chromedriver:
            print("skipped: Chromium or chromedriver is not installed")
            sys.exit(SKIP)

        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

        handler = functools.partial(Quiet, directory=self.root)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

        self.profile = tempfile.mkdtemp(prefix="orvex-chromium-")
        self.downloads = os.path.join(self.profile, "downloads")
        os.makedirs(self.downloads)
        options = webdriver.ChromeOptions()
        options.add_experimental_option("prefs", {"download.default_directory": self.downloads,
                                                  "download.prompt_for_download": False})
        options.binary_location = browser
        for flag in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--enable-unsafe-swiftshader",
                     "--window-size=" + self.window, "--user-data-dir=" + self.profile):
            options.add_argument(flag)
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium refuses to start as root without it
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(chromedriver), options=options)
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                    {"source": _FRAME_RECORDER})
        return self

    def open(self, page_path):
        """Loads the page (its address under the folder served) and gives its Page."""
        self.driver.set_page_load_timeout(30)
        self.driver.get("http://127.0.0.1:%d/%s" % (self.server.server_port, page_path))
        return Page(self.driver)

    def __exit__(self, *exception):
        self.driver.quit()
        self.server.shutdown()
        shutil.rmtree(self.profile, ignore_errors=True)
        return False
