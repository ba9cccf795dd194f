#!/usr/bin/python3
"""Every page of a web build (make web): what a visitor downloads, gzipped as a web server
would send it, and the time from asking for the page to its first frame on the canvas in
Debian's headless Chromium, less the game's start-up pause (2 s in every game here).

    web_pages.py [BUILD_WEB] [RUNS]      (defaults: build-web, 3 runs a page; medians)
Goals: the demo at most 4 MB gzipped, its first frame 2 s after the pause at most.
"""
import functools
import gzip
import http.server
import os
import shutil
import statistics
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import page_test  # noqa: E402  (the page test's browser and PNG helpers)

STARTUP_PAUSE_S = 2.0


def pages(root):
    found = []
    if os.path.exists(os.path.join(root, "demo", "index.html")):
        found.append("demo")
    examples = os.path.join(root, "examples")
    for name in sorted(os.listdir(examples)) if os.path.isdir(examples) else []:
        if os.path.exists(os.path.join(examples, name, "index.html")):
            found.append("examples/" + name)
    return found


def transfer_bytes(folder):
    """The page and what it loads (the .js, .wasm and .data beside it), each gzipped."""
    total = 0
    for name in os.listdir(folder):
        if name == "index.html" or name.endswith((".js", ".wasm", ".data")):
            with open(os.path.join(folder, name), "rb") as f:
                total += len(gzip.compress(f.read(), compresslevel=9))
    return total


def first_frame_seconds(driver, url):
    started = time.monotonic()
    driver.get(url)
    canvas = driver.find_element("id", "canvas")
    while time.monotonic() - started < 30:
        try:
            picture = page_test.decode_png(canvas.screenshot_as_png)
        except Exception:  # the canvas has no size until the game sets its mode
            picture = (0, 0, [])
        if page_test.lit(picture) > 100:
            return time.monotonic() - started
        time.sleep(0.02)
    return float("nan")


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    browser, chromedriver = page_test.find_browser()
    if not browser or not chromedriver:
        print("Chromium or chromedriver not installed (scripts/install-deps.sh web): skipped")
        return 0
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(Quiet, directory=root))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    profile = tempfile.mkdtemp(prefix="orvex-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = browser
    for flag in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--enable-unsafe-swiftshader", "--window-size=800,700",
                 "--user-data-dir=" + profile):
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver = webdriver.Chrome(service=Service(chromedriver), options=options)
    print("%-22s %12s %22s" % ("page", "gzipped MB", "first frame s (median)"))
    try:
        for page in pages(root):
            size = transfer_bytes(os.path.join(root, page))
            url = "http://127.0.0.1:%d/%s/index.html" % (server.server_port, page)
            times = []
            for _ in range(runs):
                times.append(first_frame_seconds(driver, url) - STARTUP_PAUSE_S)
                driver.get("about:blank")
            print("%-22s %12.2f %22.2f" % (page, size / 1e6, statistics.median(times)))
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
