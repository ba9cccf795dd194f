#!/usr/bin/python3
"""Every page of a web build (make web): what a visitor downloads, gzipped as a web server
would send it, and the time from asking for the page to its first frame on the canvas in
Debian's headless Chromium, less the game's start-up pause (2 s in every game here).

    web_pages.py [BUILD_WEB] [RUNS]      (defaults: build-web, 3 runs a page; medians)
Goals: the demo at most 4 MB gzipped, its first frame 2 s after the pause at most.
"""
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
try:
    import browser as pages_browser  # noqa: E402  (the page tests' browser and pictures)
    import page_test  # noqa: E402  (what the demo's page test counts as shown)
except SystemExit:  # selenium is missing
    pages_browser = None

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


def first_frame_seconds(browser, page_path):
    started = time.monotonic()
    page = browser.open(page_path)
    # The pointer kept moving over the canvas: a game that draws only the pointer's cross
    # shows too.
    from selenium.webdriver.common.action_chains import ActionChains
    step = 0
    while time.monotonic() - started < 30:
        step = 1 - step
        ActionChains(browser.driver).move_to_element_with_offset(page.canvas, step, 0).perform()
        if page_test.lit(page.picture()) > 50:  # the cross is about 100 pixels
            return time.monotonic() - started
        time.sleep(0.02)
    return float("nan")


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    if pages_browser is None or not all(pages_browser.find_browser()):
        print("Chromium, chromedriver or selenium not installed (scripts/install-deps.sh web): skipped")
        return 0
    print("%-22s %12s %22s" % ("page", "gzipped MB", "first frame s (median)"))
    with pages_browser.Browser(root) as browser:
        for page in pages(root):
            size = transfer_bytes(os.path.join(root, page))
            times = []
            for _ in range(runs):
                times.append(first_frame_seconds(browser, page + "/index.html") - STARTUP_PAUSE_S)
                browser.driver.get("about:blank")
            print("%-22s %12.2f %22.2f" % (page, size / 1e6, statistics.median(times)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
