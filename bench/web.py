#!/usr/bin/env python3
"""The web build's size and speed in headless Chromium with a phone's screen (390 x 844 CSS
pixels, 3 pixels each): the download gzipped, the first frame and the Play button after
navigation on a first and on a repeat visit (no throttling and at 6x CPU throttling), and frames per second while a finger drags
a block at 4x CPU throttling, beside those of a page that only changes a small square of a
canvas of the same size (about what this browser can show at all). The drag and that page are
measured twice: as the tests run the browser (WebGL on SwiftShader, each frame read back and
composited on the CPU) and with the page composited on the GPU (SwiftShader again), as a phone's
browser composites. Prints one line per figure.

usage: bench/web.py [SITE_DIR]      (default build-web/site; tools/web.sh builds it)"""
import gzip
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "web"))
from cdp import Browser  # noqa: E402
from test_web import Server, open_game, site_builder, start_play  # noqa: E402

SITE = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build-web" / "site"


def download():
    """What a first visit fetches, gzipped as a server sends it: every file but the install
    icons, which a browser fetches only to install the page."""
    install_only = site_builder()["INSTALL_ONLY"]
    total = 0
    for f in sorted(SITE.iterdir()):
        size = len(gzip.compress(f.read_bytes(), 9))
        fetched = f.name not in install_only
        total += size if fetched else 0
        print(f"  {f.name:24} {f.stat().st_size / 1e6:6.3f} MB, gzipped {size / 1e6:6.3f} MB"
              + ("" if fetched else " (only to install)"))
    print(f"download gzipped: {total / 1e6:.3f} MB (goal 1.0 MB)")


def start_up(page, url, throttle, repeat):
    """A first visit: nothing of the site kept (no HTTP cache, no offline copy, no storage).
    A repeat visit: the site as a player's phone has it after one visit (the service worker's
    copy, the browser's compiled code)."""
    origin = url.rstrip("/")
    page.call("Emulation.setCPUThrottlingRate", rate=throttle)
    times = []
    if repeat:
        page.call("Storage.clearDataForOrigin", origin=origin, storageTypes="all")
        page.navigate(url + "?seed=1")
        page.wait_for("window.tessarine && navigator.serviceWorker.controller !== null", timeout=120)
    for _ in range(3):
        if not repeat:
            page.call("Network.clearBrowserCache")
            page.call("Storage.clearDataForOrigin", origin=origin, storageTypes="all")
        page.navigate("about:blank")
        time.sleep(0.3)
        page.navigate(url + "?seed=1")
        page.wait_for("window.tessarine && tessarine.playShown()", timeout=120)
        first, play = page.evaluate("[tessarine.firstFrame(), tessarine.playShown()]")
        times.append((first, play))
    page.call("Emulation.setCPUThrottlingRate", rate=1)
    first = sorted(t[0] for t in times)[1] / 1000
    play = sorted(t[1] for t in times)[1] / 1000
    goal = {(False, 1): 0.7, (False, 6): 1.5, (True, 6): 1.0}.get((repeat, throttle))
    print(f"{'repeat' if repeat else 'first'} visit at {throttle}x CPU throttling: first frame {first:.2f} s, "
          f"Play shown {play:.2f} s (median of 3, from navigation)" + (f"; goal {goal:.1f} s" if goal else ""))


def drag_fps(page, url, how, throttle=4, seconds=3.0):
    open_game(page, url + "?seed=3&ad-seconds=0")
    start_play(page, page.touch_tap)
    slot = next(s for s in (0, 1, 2) if page.evaluate(f"tessarine.trayPoint({s})"))
    start = page.evaluate(f"tessarine.trayPoint({slot})")
    page.call("Emulation.setCPUThrottlingRate", rate=throttle)
    point = [{"x": start["x"], "y": start["y"], "id": 1}]
    page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
    time.sleep(0.3)
    f0, t0 = page.evaluate("tessarine.frames()"), time.monotonic()
    steps = int(seconds * 60)
    for i in range(steps):
        # Up over the board and down again, as a player looks for a place.
        k = abs((i % 120) - 60) / 60
        point = [{"x": start["x"] - 60 + 120 * k, "y": start["y"] - 330 * k, "id": 1}]
        page.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=point)
        time.sleep(max(0.0, t0 + (i + 1) / 60 - time.monotonic()))
    f1, t1 = page.evaluate("tessarine.frames()"), time.monotonic()
    page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    page.call("Emulation.setCPUThrottlingRate", rate=1)
    print(f"frames per second during a drag at {throttle}x CPU throttling, {how}: {(f1 - f0) / (t1 - t0):.1f}")


# A page that does nothing but change a small square of a canvas of the game's size every frame:
# about the most frames this browser shows at that size, whatever is drawn.
EMPTY_PAGE = """<!doctype html><meta name=viewport content="width=device-width, initial-scale=1">
<style>html,body{margin:0;height:100%;overflow:hidden}canvas{display:block;width:100%;height:100%}</style>
<canvas id=c></canvas><script>
var c = document.getElementById('c');
c.width = c.clientWidth * devicePixelRatio; c.height = c.clientHeight * devicePixelRatio;
var gl = c.getContext('webgl', {alpha: false, depth: false, antialias: false, preserveDrawingBuffer: true});
window.frames_ = 0;
gl.enable(gl.SCISSOR_TEST); gl.scissor(100, 100, 200, 200);
(function f() { frames_++; gl.clearColor(frames_ % 2, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(f); })();
</script>"""


def empty_page_fps(page, how, throttle=4, seconds=3.0):
    import base64
    page.navigate("data:text/html;base64," + base64.b64encode(EMPTY_PAGE.encode()).decode())
    time.sleep(1)
    page.call("Emulation.setCPUThrottlingRate", rate=throttle)
    f0, t0 = page.evaluate("frames_"), time.monotonic()
    time.sleep(seconds)
    f1, t1 = page.evaluate("frames_"), time.monotonic()
    page.call("Emulation.setCPUThrottlingRate", rate=1)
    print(f"frames per second of a page that only changes a small square of its canvas, at {throttle}x CPU "
          f"throttling, {how}: {(f1 - f0) / (t1 - t0):.1f} (about this browser's ceiling at that size)")


CPU_COMPOSITING = "composited on the CPU"
GPU_COMPOSITING = "composited on the GPU"


def main():
    download()
    server = Server(SITE)
    browser = Browser()
    try:
        page = browser.page()
        page.call("Network.enable")
        for repeat in (False, True):
            start_up(page, server.url, 1, repeat)
            start_up(page, server.url, 6, repeat)
        drag_fps(page, server.url, CPU_COMPOSITING)
        empty_page_fps(page, CPU_COMPOSITING)
        browser.close()
        browser = Browser(gpu_compositing=True)
        page = browser.page()
        drag_fps(page, server.url, GPU_COMPOSITING)
        empty_page_fps(page, GPU_COMPOSITING)
    finally:
        browser.close()
        server.stop()


if __name__ == "__main__":
    main()
