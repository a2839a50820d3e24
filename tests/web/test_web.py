#!/usr/bin/env python3
"""The web build in headless Chromium with a phone's screen: drops by touch and by mouse land
exactly where the finger let go, a game in progress and the best score survive a reload, a
whole game reaches the score screen, the service worker starts the game with the server gone,
and Chromium finds the page installable. Screenshots of the home, game and score screens go to
SHOTS (default build-web/shots). The whole game's lines are compared with those of the native
build (NATIVE, default build/tessarine) for the same seed.

usage: tests/web/test_web.py [SITE_DIR]      (default build-web/site; tools/web.sh builds it)"""
import os
import runpy
import shutil
import subprocess
import sys
import tempfile
import time
import traceback
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from cdp import Browser, CdpError  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
SITE = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build-web" / "site"
SHOTS = Path(os.environ.get("SHOTS", ROOT / "build-web" / "shots"))


class Server:
    def __init__(self, site):
        self.proc = subprocess.Popen([sys.executable, str(ROOT / "web" / "serve.py"), str(site), "0"],
                                     stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        if "http://" not in line:
            raise RuntimeError("the local server did not start")
        self.url = line.strip().split(" at ")[-1]

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)


def site_builder():
    """The site builder's names (web/site.py, read as a file: its folder is not a package)."""
    return runpy.run_path(str(ROOT / "web" / "site.py"))


def native_autoplay(seed):
    """The lines the native build's built-in player prints for one game of that seed, on a data
    folder of its own (NATIVE names the executable; default build/tessarine)."""
    exe = Path(os.environ.get("NATIVE", ROOT / "build" / "tessarine"))
    assert exe.is_file(), f"no native build at {exe} to compare with (tools/test.sh builds it; NATIVE names another)"
    with tempfile.TemporaryDirectory(prefix="tessarine-web-native-") as data:
        out = subprocess.run([str(exe), "--headless", "--autoplay", "--games", "1", "--seed", str(seed),
                              "--ad-seconds", "0", "--data-dir", data], capture_output=True, text=True, timeout=120)
    assert out.returncode == 0, f"the native built-in player failed: {out.stderr}"
    return out.stdout.splitlines()


# ---- what the game shows, read through window.tessarine ----

def board(page):
    """The board as a set of filled tiles (x, y), y upwards, from the board dump."""
    rows = [line.rstrip(",").split(",") for line in page.evaluate('tessarine.query("board")').splitlines()
            if "," in line]
    n = len(rows)
    return {(x, n - 1 - r) for r, row in enumerate(rows) for x, c in enumerate(row) if c.strip() != "-"}, n


def tray(page):
    blocks = {}
    for line in page.evaluate('tessarine.query("tray")').splitlines():
        parts = line.split()
        if len(parts) < 4:
            continue
        offsets = [tuple(int(v) for v in p.split(",")) for p in parts[3:]]
        blocks[int(parts[0])] = {"kind": int(parts[1]), "clickable": parts[2] == "1", "offsets": offsets}
    return blocks


def score(page):
    words = page.evaluate('tessarine.query("score")').split()
    return int(words[1]), int(words[3])


def free_spot(filled, n, offsets):
    """A tile where the block's top-left cell can go with every square on an empty tile,
    nearest the middle of the board."""
    spots = []
    for x in range(n):
        for y in range(n):
            cells = {(x + dx, y + dy) for dx, dy in offsets}
            if all(0 <= cx < n and 0 <= cy < n and (cx, cy) not in filled for cx, cy in cells):
                spots.append((abs(x - n / 2) + abs(y - n / 2), x, y, cells))
    spots.sort()
    return spots[0][1:] if spots else None


def open_game(page, url):
    page.navigate(url)
    page.wait_for("window.tessarine && tessarine.controlPoint('PlayButton')", timeout=60)


def start_play(page, tap):
    tap(page.evaluate("tessarine.controlPoint('PlayButton')"))
    page.wait_for("tessarine.query('state').startsWith('state GAME ')"
                  " && [0, 1, 2].some(s => tessarine.trayPoint(s) !== null)", timeout=30)
    time.sleep(1.5)  # the board's start animation


def drop_and_check(page, drag, quick):
    """Drags a playable tray block onto a free tile; the board must show it exactly there and
    the score rise by its squares."""
    filled, n = board(page)
    before, _ = score(page)
    blocks = tray(page)
    for slot, block in sorted(blocks.items()):
        if not block["clickable"]:
            continue
        spot = free_spot(filled, n, block["offsets"])
        if spot:
            break
    else:
        raise AssertionError("no tray block fits the board")
    x, y, cells = spot
    start = page.evaluate(f"tessarine.trayPoint({slot})")
    end = page.evaluate(f"tessarine.dropPoint({slot}, {x}, {y})")
    if quick:
        drag(start, end, steps=1, step_pause=0, hold=0)
    else:
        drag(start, end)
    deadline = time.monotonic() + 5
    while True:
        after_filled, _ = board(page)
        after, _ = score(page)
        if after_filled != filled or time.monotonic() > deadline:
            break
        time.sleep(0.05)
    # Lines that the drop completed would clear; the chosen spots keep the check simple.
    added = after_filled - filled
    assert added == cells, f"block of slot {slot} meant for {sorted(cells)} landed on {sorted(added)}"
    assert after - before >= len(cells), f"score went from {before} to {after} for {len(cells)} squares"
    return slot


# ---- the tests ----

def test_the_first_touch_starts_the_sound(ctx):
    """A browser holds a page's sound back until the player touches it; the first tap lets
    the game's sound run."""
    page = ctx.page
    open_game(page, ctx.url + "?seed=3&ad-seconds=0")
    assert page.evaluate("tessarine.audio()") == "suspended", "the sound ran before any touch"
    start_play(page, page.touch_tap)
    page.wait_for("tessarine.audio() === 'running'", timeout=10)
    # Running, not only said to be: its clock moves.
    t0 = page.evaluate("Module.SDL2.audioContext.currentTime")
    page.wait_for(f"Module.SDL2.audioContext.currentTime > {t0}", timeout=10)


def test_the_back_gesture_pauses_play(ctx):
    """During play the browser's back gesture pauses the game and stays on the page, as a
    phone's back key does; after Resume it pauses again."""
    page = ctx.page
    open_game(page, ctx.url + "?seed=3&ad-seconds=0")
    start_play(page, page.touch_tap)
    page.evaluate("window.sameDocument = true")
    for _ in range(2):
        assert "isPaused=0" in page.evaluate("tessarine.query('state')")
        history = page.call("Page.getNavigationHistory")
        back = history["entries"][history["currentIndex"] - 1]
        page.call("Page.navigateToHistoryEntry", entryId=back["id"])
        page.wait_for("tessarine.query('state').includes('isPaused=1')", timeout=10)
        assert page.evaluate("window.sameDocument === true"), "the back gesture left the page"
        assert "page GAME_SCREEN" in page.evaluate("tessarine.query('state')")
        page.wait_for("tessarine.controlPoint('ResumeButton')", timeout=10)
        page.touch_tap(page.evaluate("tessarine.controlPoint('ResumeButton')"))
        page.wait_for("tessarine.query('state').includes('isPaused=0')", timeout=10)


def test_touch_drops_land_under_the_finger(ctx):
    page = ctx.page
    open_game(page, ctx.url + "?seed=3&ad-seconds=0")
    page.screenshot(str(SHOTS / "home.png"))
    start_play(page, page.touch_tap)
    drop_and_check(page, page.touch_drag, quick=False)
    page.screenshot(str(SHOTS / "game.png"))
    # A flick: the finger's last move and its lift arrive together.
    drop_and_check(page, page.touch_drag, quick=True)


def test_a_game_in_progress_survives_a_reload(ctx):
    """The game the drops above left is in IndexedDB at once: a reload offers Continue, and the
    board, tray and score are back after the board's start animation."""
    page = ctx.page
    filled, _ = board(page)
    blocks, points = tray(page), score(page)[0]
    assert filled and "kept=1" in page.evaluate("tessarine.query('state')")
    open_game(page, ctx.url)
    labels = page.evaluate("tessarine.query('labels')")
    assert "PlayButton: Continue" in labels, f"no Continue after a reload: {labels}"
    start_play(page, page.touch_tap)
    assert wait_for_board(page, filled) == filled, "the board came back changed"
    assert tray(page) == blocks, "the tray came back changed"
    assert score(page)[0] == points, f"the score came back as {score(page)[0]}, was {points}"


def test_mouse_drops_land_under_the_pointer(ctx):
    page = ctx.page
    open_game(page, ctx.url + "?seed=5&ad-seconds=0")

    def click(at):
        page.mouse_drag(at, at, steps=0, hold=0.1)
    start_play(page, click)
    drop_and_check(page, page.mouse_drag, quick=False)
    drop_and_check(page, page.mouse_drag, quick=True)


def test_a_whole_game_and_the_best_score_survives_a_reload(ctx):
    """On a site of its own (its own IndexedDB), so that the game played is a new one and not
    the one the tests before left in progress."""
    page = ctx.page
    url = ctx.own_site.url
    # A seed whose game is short: the test is about reaching the score screen, not a long game.
    seen = len(page.console)
    page.navigate(url + "?autoplay&games=1&seed=19&ad-seconds=0")
    # The player taps Play in the frame that shows it: no test could catch the button shown.
    page.wait_for("window.tessarine", timeout=60)
    page.wait_for("tessarine.query('state').startsWith('state SCORE page SCORE_SCREEN')"
                  " && tessarine.controlPoint('PlayAgainButton')", timeout=240)
    # The built-in player's lines are the native build's for the same seed: a fixed seed plays
    # the same game in the browser as anywhere else.
    deadline = time.monotonic() + 30
    while True:
        page.evaluate("1")  # brings in the console messages that came so far
        if any(line.startswith("summary ") for line in page.console[seen:]) or time.monotonic() > deadline:
            break
        time.sleep(0.2)
    played = [line for line in page.console[seen:] if line.split(" ")[0] in ("game", "summary", "error")]
    expected = native_autoplay(19)
    assert played == expected, f"the page's built-in player printed {played}, the native build {expected}"
    time.sleep(2.5)  # the score counts up
    page.screenshot(str(SHOTS / "score.png"))
    last, high = score(page)
    assert high > 0 and high >= last, f"score screen shows score {last} high {high}"
    labels = page.evaluate("tessarine.query('labels')")
    assert str(high) in labels, f"the best score {high} is not on the score screen: {labels}"
    # The rate button opens the store's page for the game in a new tab (nothing outside this
    # machine resolves in these tests, so the tab shows an error, but its address is the store's).
    store = "https://play.google.com/store/apps/details?id=com.tessarine.game"
    before = {t["id"] for t in ctx.browser.targets()}
    page.touch_tap(page.evaluate("tessarine.controlPoint('RateButton')"))
    deadline = time.monotonic() + 10
    opened = []
    # The tab comes first with no address, then with the one it was opened for.
    while not (opened and all(t["url"] for t in opened)) and time.monotonic() < deadline:
        opened = [t for t in ctx.browser.targets() if t["type"] == "page" and t["id"] not in before]
        time.sleep(0.1)
    assert opened, "the rate button opened no new tab"
    for t in opened:
        ctx.browser.close_target(t["id"])
    assert [t["url"] for t in opened] == [store], f"the rate button opened {[t['url'] for t in opened]}"
    assert page.evaluate("tessarine.query('state')").startswith("state SCORE page SCORE_SCREEN")
    open_game(page, url)
    _, kept = score(page)
    assert kept == high, f"after a reload the best score is {kept}, was {high}"


def test_the_service_worker_starts_the_game_offline(ctx):
    page = ctx.page
    open_game(page, ctx.url)
    page.wait_for("navigator.serviceWorker.controller !== null", timeout=30)
    cached = page.evaluate("caches.keys().then(k => Promise.all(k.map(n => caches.open(n).then(c => c.keys()))))"
                           ".then(l => l.flat().map(r => new URL(r.url).pathname))")
    for f in ("/", "/tessarine.wasm", "/tessarine.data", "/tessarine.js", "/manifest.webmanifest"):
        assert f in cached, f"{f} is not in the offline cache: {cached}"
    # The game the mouse drops left in progress is in IndexedDB, which the offline page reads too.
    assert "kept=1" in page.evaluate("tessarine.query('state')")
    ctx.server.stop()
    open_game(page, ctx.url + "?seed=9")
    state = page.evaluate("tessarine.query('state')")
    assert state.startswith("state MAIN page MAIN_SCREEN") and "kept=1" in state, state
    labels = page.evaluate("tessarine.query('labels')")
    assert "PlayButton: Continue" in labels, f"offline there is no game to continue: {labels}"


def test_chromium_finds_the_page_installable(ctx):
    errors = ctx.page.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
    assert errors == [], f"installability errors: {errors}"
    manifest = ctx.page.call("Page.getAppManifest")
    assert not manifest.get("errors"), f"manifest errors: {manifest.get('errors')}"
    # A phone cuts the icon to its own shape: one icon is made for that.
    icons = ctx.page.evaluate("fetch('manifest.webmanifest').then(r => r.json()).then(m => m.icons)")
    assert any(i.get("purpose") == "maskable" for i in icons), f"no maskable icon: {icons}"


def test_the_loading_line_speaks_the_device_language(ctx):
    """Before the game's first frame the page says it is loading in the phone's language, on the
    game's own colour rather than black."""
    page = ctx.page
    agent = page.call("Browser.getVersion")["userAgent"]
    page.call("Network.setUserAgentOverride", userAgent=agent, acceptLanguage="de-DE")
    try:
        open_game(page, ctx.url)
        line, colour = page.evaluate("[document.getElementById('status').textContent,"
                                     " getComputedStyle(document.body).backgroundColor]")
    finally:
        page.call("Network.setUserAgentOverride", userAgent=agent, acceptLanguage="en-US")
    assert line == "Wird geladen…", f"the loading line on a German phone is {line!r}"
    assert colour == "rgb(27, 20, 70)", f"the page behind the loading line is {colour}"


# ---- the page as a phone app ----

NOT_SAVED = "Progress could not be saved"


def fresh_site(ctx):
    """A server of the site on a port of its own: an origin with nothing stored yet."""
    server = Server(SITE)
    ctx.servers.append(server)
    return server.url


def on_new_documents(page, script):
    """Runs the script in every document the page loads from now on; answers a handle to stop it."""
    return page.call("Page.addScriptToEvaluateOnNewDocument", source=script)["identifier"]


def play_a_drop(page, url):
    open_game(page, url)
    start_play(page, page.touch_tap)
    drop_and_check(page, page.touch_drag, quick=False)


def wait_for_board(page, filled, timeout=30):
    """The board a reload brings back shows once its start animation is over, which takes the
    longer the busier the machine is."""
    deadline = time.monotonic() + timeout
    while board(page)[0] != filled and time.monotonic() < deadline:
        time.sleep(0.1)
    return board(page)[0]


def test_saves_that_fail_are_said_and_tried_again(ctx):
    """Storage that will not open, refuses writes for want of room, or is not there at all: the
    game starts and plays, says that its progress is not saved, and keeps trying; once storage
    works, the game in play is there after a reload."""
    page = ctx.page
    refuse_open = ("(() => { const open = IDBFactory.prototype.open; IDBFactory.prototype.open = function () {"
                   " if (!window.storageBack) throw new DOMException('refused', 'UnknownError');"
                   " return open.apply(this, arguments); }; })()")
    no_storage = "Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true })"
    # (how storage fails, a script that makes it fail, what brings it back)
    cases = [("will not open", refuse_open, "window.storageBack = true"),
             ("has no room", None, None),
             ("is not there", no_storage, None)]
    for how, script, back in cases:
        url = fresh_site(ctx)
        origin = url.rstrip("/")
        handle = on_new_documents(page, script) if script else None
        if how == "has no room":
            page.call("Storage.overrideQuotaForOrigin", origin=origin, quotaSize=2000)
        try:
            play_a_drop(page, url)
            page.wait_for(f"tessarine.query('labels').includes({NOT_SAVED!r})", timeout=10)
            if how == "is not there":
                continue
            filled, _ = board(page)
            if back:
                page.evaluate(back)
            else:
                page.call("Storage.overrideQuotaForOrigin", origin=origin)
            # Tried again by itself: the notice goes once a write gets through.
            page.wait_for(f"!tessarine.query('labels').includes({NOT_SAVED!r})", timeout=30)
        finally:
            if handle:
                page.call("Page.removeScriptToEvaluateOnNewDocument", identifier=handle)
        open_game(page, url)
        assert "PlayButton: Continue" in page.evaluate("tessarine.query('labels')"), \
            f"storage that {how} lost the game in play once it worked again"
        start_play(page, page.touch_tap)
        assert wait_for_board(page, filled) == filled, f"storage that {how}: the board came back changed"


def test_a_drop_is_kept_when_the_browser_is_killed_at_once(ctx):
    """A phone ends a browser without warning: the move is in storage from the drop's own frame."""
    profile = Path(tempfile.mkdtemp(prefix="tessarine-killed-"))
    url = fresh_site(ctx)
    browser = None
    try:
        for attempt in range(3):
            browser = Browser(profile=profile)
            page = browser.page()
            open_game(page, url)
            start_play(page, page.touch_tap)
            if attempt:
                assert wait_for_board(page, filled) == filled, \
                    f"killed right after a drop (kill {attempt}): the board came back as it was before the drop"
            drop_and_check(page, page.touch_drag, quick=False)
            filled, _ = board(page)
            browser.kill()
            browser = None
    finally:
        if browser:
            browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def hide(page):
    """Another tab in front: the page is hidden as a phone hides it when the player switches away."""
    tab = page.call("Target.createTarget", url="about:blank")["targetId"]
    page.wait_for("document.visibilityState === 'hidden'", timeout=10)
    return tab


def show(page, ctx, tab):
    ctx.browser.close_target(tab)
    page.wait_for("document.visibilityState === 'visible'", timeout=10)


def test_a_hidden_page_pauses_and_goes_quiet(ctx):
    """Switched away during play, the game pauses, its sound stops and nothing is drawn; back on
    the page the pause panel shows, and the sound starts again only with Resume."""
    page = ctx.page
    open_game(page, fresh_site(ctx) + "?seed=3&ad-seconds=0")
    start_play(page, page.touch_tap)
    page.wait_for("tessarine.audio() === 'running'", timeout=10)
    tab = hide(page)
    try:
        frames = page.evaluate("tessarine.frames()")
        assert "isPaused=1" in page.evaluate("tessarine.query('state')"), "hiding the page did not pause the game"
        page.wait_for("tessarine.audio() === 'suspended'", timeout=5)
        time.sleep(0.5)
        assert page.evaluate("tessarine.frames()") == frames, "the hidden page went on drawing"
    finally:
        show(page, ctx, tab)
    page.wait_for("tessarine.controlPoint('ResumeButton')", timeout=10)
    time.sleep(0.3)
    assert page.evaluate("tessarine.audio()") == "suspended", "the sound came back before Resume"
    page.touch_tap(page.evaluate("tessarine.controlPoint('ResumeButton')"))
    page.wait_for("tessarine.query('state').includes('isPaused=0') && tessarine.audio() === 'running'", timeout=10)


def back(page):
    history = page.call("Page.getNavigationHistory")
    entry = history["entries"][history["currentIndex"] - 1]
    page.call("Page.navigateToHistoryEntry", entryId=entry["id"])


def test_the_back_gesture_closes_panels_and_leaves_only_twice_from_home(ctx):
    """As a phone app: back closes Settings and the pause panel and stays on the page; on the
    home screen one back says that a second leaves, and the second does."""
    page = ctx.page
    page.navigate("about:blank")
    open_game(page, fresh_site(ctx) + "?seed=3&ad-seconds=0")
    page.evaluate("window.sameDocument = true")
    on_page = "window.sameDocument === true"
    page.touch_tap(page.evaluate("tessarine.controlPoint('SettingsButton')"))
    page.wait_for("tessarine.query('state').includes('isSettingsOn=1')", timeout=10)
    back(page)
    page.wait_for("tessarine.query('state').includes('isSettingsOn=0')", timeout=10)
    assert page.evaluate(on_page), "back with Settings open left the page"
    start_play(page, page.touch_tap)
    back(page)
    page.wait_for("tessarine.controlPoint('ResumeButton')", timeout=10)
    back(page)
    page.wait_for("tessarine.query('state').includes('isPaused=0')", timeout=10)
    assert page.evaluate(on_page), "back on the pause panel left the page"
    page.touch_tap(page.evaluate("tessarine.controlPoint('PauseButton')"))
    page.wait_for("tessarine.controlPoint('HomeButton')", timeout=10)
    page.touch_tap(page.evaluate("tessarine.controlPoint('HomeButton')"))
    page.wait_for("tessarine.query('state').startsWith('state MAIN page MAIN_SCREEN')", timeout=20)
    back(page)
    page.wait_for("!document.getElementById('toast').hidden", timeout=10)
    assert page.evaluate(on_page), "one back on the home screen left the page"
    assert page.evaluate("document.getElementById('toast').textContent") == "Press back again to leave"
    back(page)
    page.wait_for("location.href === 'about:blank'", timeout=10)


def set_screen(page, width, height):
    """The phone's screen as the browser sees it: turned when wider than tall."""
    turned = width > height
    page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=3, mobile=True,
              screenOrientation={"type": "landscapePrimary" if turned else "portraitPrimary", "angle": 90 if turned else 0})


def layout(page):
    """Where the game puts things on the page: the Play button on the home screen, or the pitch
    of the board's tiles across and down."""
    if "page GAME_SCREEN" not in page.evaluate("tessarine.query('state')"):
        p = page.evaluate("tessarine.controlPoint('PlayButton')")
        return ("home", round(p["x"], 1), round(p["y"], 1)) if p else None
    slot = min(tray(page))
    at = [page.evaluate(f"tessarine.dropPoint({slot}, {x}, {y})") for x, y in ((0, 0), (1, 0), (0, 1))]
    return ("board", round(at[1]["x"] - at[0]["x"], 1), round(at[0]["y"] - at[2]["y"], 1))


def test_turning_the_phone_lays_the_game_out_as_a_fresh_load(ctx):
    """Turned sideways, or shortened by the browser's bar: the home screen and the board come
    out as a fresh load at that size lays them out (square tiles), drops land where aimed, and
    the home screen held sideways asks for the phone to be turned."""
    page = ctx.page
    url = fresh_site(ctx) + "?seed=3&ad-seconds=0"
    sizes = [(844, 390), (390, 788)]
    fresh = {}
    try:
        for w, h in sizes:
            set_screen(page, w, h)
            open_game(page, url)
            fresh[(w, h, "home")] = layout(page)
            start_play(page, page.touch_tap)
            fresh[(w, h, "board")] = layout(page)
            _, across, down = fresh[(w, h, "board")]
            assert abs(across - down) < 0.5, f"a fresh load at {w}x{h} has tiles {across} by {down}"
        set_screen(page, 390, 844)
        open_game(page, url)
        for w, h in sizes:
            set_screen(page, w, h)
            page.wait_for(f"Module.canvas.width === {w * 3}", timeout=10)
            want = fresh[(w, h, "home")]
            deadline = time.monotonic() + 5
            while layout(page) != want and time.monotonic() < deadline:
                time.sleep(0.1)
            assert layout(page) == want, f"turned to {w}x{h}, the home screen has {layout(page)}, a fresh load {want}"
            hint = page.evaluate("document.getElementById('turn').hidden ? '' : document.getElementById('turn').textContent")
            assert hint == ("Turn your phone upright to play" if w > h else ""), f"at {w}x{h} the page's hint is {hint!r}"
            set_screen(page, 390, 844)
        start_play(page, page.touch_tap)
        for w, h in sizes:
            set_screen(page, w, h)
            page.wait_for(f"Module.canvas.width === {w * 3}", timeout=10)
            want = fresh[(w, h, "board")]
            deadline = time.monotonic() + 5
            while layout(page) != want and time.monotonic() < deadline:
                time.sleep(0.1)
            assert layout(page) == want, f"turned to {w}x{h} in play, the board has {layout(page)}, a fresh load {want}"
            assert page.evaluate("document.getElementById('turn').hidden"), "the hint to turn covers a game in play"
            drop_and_check(page, page.touch_drag, quick=False)
    finally:
        set_screen(page, 390, 844)


def test_without_webgl_the_picture_fills_the_page_and_drops_land(ctx):
    """A browser with no WebGL draws the game in 2D: every corner of the page is the game's
    picture, not an empty canvas, and a finger's drop lands where it was aimed."""
    browser = Browser(extra_flags=["--disable-3d-apis"])
    try:
        page = browser.page()
        open_game(page, fresh_site(ctx) + "?seed=3&ad-seconds=0")
        start_play(page, page.touch_tap)
        # The canvas as the page shows it, read in the canvas's own pixels near each corner.
        corners = page.evaluate(
            "(() => { const c = Module.canvas, g = c.getContext('2d'), w = c.width, h = c.height;"
            " return [[2, 2], [w - 3, 2], [2, h - 3], [w - 3, h - 3]].map(([x, y]) => g.getImageData(x, y, 1, 1).data[3]); })()")
        assert corners == [255, 255, 255, 255], f"without WebGL the corners of the canvas are unpainted: alpha {corners}"
        size = page.evaluate("[Module.canvas.width / Module.canvas.clientWidth, Module.canvas.height / Module.canvas.clientHeight]")
        assert abs(size[0] - size[1]) < 0.01, f"without WebGL the canvas is stretched unevenly: {size}"
        drop_and_check(page, page.touch_drag, quick=False)
    finally:
        browser.close()


# Notes each browser frame in which the page drew anything with WebGL.
COUNT_DRAWN_FRAMES = """(() => {
  for (const proto of [WebGLRenderingContext.prototype, window.WebGL2RenderingContext && WebGL2RenderingContext.prototype]) {
    if (!proto) continue;
    for (const name of ['drawElements', 'drawArrays', 'clear']) {
      const f = proto[name];
      proto[name] = function () { window.drewThisFrame = true; return f.apply(this, arguments); };
    }
  }
  window.drawnFrames = 0;
  const tick = () => { if (window.drewThisFrame) window.drawnFrames++; window.drewThisFrame = false; requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
})()"""


def test_the_stars_of_a_new_best_are_drawn_in_steps(ctx):
    """A game screen left alone with the score above the best: the stars around the crown play
    on, but the page draws them a dozen times a second, not in every frame the browser runs."""
    page = ctx.page
    handle = on_new_documents(page, COUNT_DRAWN_FRAMES)
    try:
        play_a_drop(page, fresh_site(ctx) + "?seed=3&ad-seconds=0")
        points, best = score(page)
        assert points > 0 and points >= best, f"score {points} best {best}: no stars to look at"
        time.sleep(2)  # the score's count-up and the drop's glow are over
        seconds = 3
        f0, d0, t0 = page.evaluate("[tessarine.frames(), drawnFrames, performance.now()]")
        time.sleep(seconds)
        f1, d1, t1 = page.evaluate("[tessarine.frames(), drawnFrames, performance.now()]")
    finally:
        page.call("Page.removeScriptToEvaluateOnNewDocument", identifier=handle)
    elapsed = (t1 - t0) / 1000
    drawn = (d1 - d0) / elapsed
    assert drawn <= 16, (f"with the stars playing the page drew {drawn:.1f} frames a second "
                         f"of the {(f1 - f0) / elapsed:.1f} it ran")
    assert d1 > d0, "the stars were not drawn at all"


def test_a_new_version_replaces_the_old_one_whole(ctx):
    """Behind a plain server's caching headers (Last-Modified, no Cache-Control), a new build is
    what runs by the second reload at the latest, page and game alike; while the old one still
    shows, its home screen says that a new one is ready."""
    page = ctx.page
    folder = Path(tempfile.mkdtemp(prefix="tessarine-update-"))
    site = folder / "site"
    shutil.copytree(SITE, site)
    month_ago = time.time() - 30 * 86400  # a site deployed a while ago: the browser keeps its files
    for f in site.iterdir():
        os.utime(f, (month_ago, month_ago))
    server = subprocess.Popen([sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                               "--directory", str(site)], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        port = int(server.stdout.readline().split(" port ")[1].split()[0])
        url = f"http://127.0.0.1:{port}/"
        open_game(page, url)
        page.wait_for("navigator.serviceWorker.controller !== null", timeout=30)
        # The new build: its page and its script each mark themselves.
        (site / "tessarine.js").write_text((site / "tessarine.js").read_text() + "\nwindow.tessarineBuild = 'new';\n")
        index = (site / "index.html").read_text()
        (site / "index.html").write_text(index.replace("<head>", '<head>\n<meta name="build" content="new">'))
        site_builder()["write_service_worker"](site)
        # The old page finds the new worker (as it does on its next navigation) and says so.
        page.evaluate("navigator.serviceWorker.getRegistration().then(r => r.update())")
        page.wait_for("!document.getElementById('update').hidden", timeout=30)
        assert page.evaluate("document.getElementById('update').textContent") == \
            "A new version is ready: tap here to start it"
        running = []
        for _ in range(2):
            open_game(page, url)
            running = page.evaluate("[document.querySelector('meta[name=build]') ? 'new' : 'old',"
                                    " window.tessarineBuild || 'old']")
            if running == ["new", "new"]:
                break
        assert running == ["new", "new"], f"after two reloads the page and the script are {running}"
    finally:
        server.terminate()
        server.wait(10)
        shutil.rmtree(folder, ignore_errors=True)


KEYS = {"Tab": 9, "Enter": 13, "1": 49, "2": 50, "3": 51, "b": 66}


def press_key(page, key):
    """A key pressed and released on the page, as the keyboard sends it."""
    code = KEYS[key]
    dom_code = {"Tab": "Tab", "Enter": "Enter", "b": "KeyB"}.get(key, f"Digit{key}")
    frame = page.evaluate("tessarine.frames()")
    for kind in ("keyDown", "keyUp"):
        page.call("Input.dispatchKeyEvent", type=kind, key=key, code=dom_code, windowsVirtualKeyCode=code,
                  nativeVirtualKeyCode=code)
    # The game takes the key in its next frame: two frames on, it has answered.
    page.wait_for(f"tessarine.frames() >= {frame + 2}", timeout=10)


def said(page):
    return page.evaluate("Array.from(document.getElementById('said').childNodes).map(p => p.textContent)")


def test_a_game_by_keyboard_alone_is_spoken_in_the_live_region(ctx):
    """Tab and Enter start a game; 1, 2, 3 lift the tray's blocks and Enter drops them where
    they first stand until nothing fits; the live region (role status) says the hand, the drops,
    the board on B and the scores at the end."""
    page = ctx.page
    open_game(page, ctx.url + "?seed=5&ad-seconds=0")
    region = page.evaluate("(r => r && [r.getAttribute('role'), r.getBoundingClientRect().right <= 0])"
                           "(document.getElementById('said'))")
    assert region == ["status", True], f"the live region is {region}: it must be a status kept off the screen"
    for _ in range(10):
        if page.evaluate("tessarine.query('focus')").startswith("focus control PlayButton"):
            break
        press_key(page, "Tab")
    assert page.evaluate("tessarine.query('focus')").startswith("focus control PlayButton")
    assert any(line.endswith(", button") for line in said(page)), said(page)
    press_key(page, "Enter")
    page.wait_for("tessarine.query('state').startsWith('state GAME ')"
                  " && [0, 1, 2].some(s => tessarine.trayPoint(s) !== null)", timeout=30)
    page.wait_for("Array.from(document.getElementById('said').childNodes)"
                  ".some(p => p.textContent.startsWith('Three blocks: '))", timeout=10)
    drops = 0
    deadline = time.monotonic() + 120
    while "isGameOver=0" in page.evaluate("tessarine.query('state')") and time.monotonic() < deadline:
        before, _ = score(page)
        lifted = False
        for key in ("1", "2", "3"):
            press_key(page, key)
            if page.evaluate("tessarine.query('focus')").startswith("focus block "):
                lifted = True
                break
        if not lifted:
            # The next hand is on its way, or the game is ending.
            frame = page.evaluate("tessarine.frames()")
            page.wait_for(f"tessarine.frames() >= {frame + 5}", timeout=10)
            continue
        press_key(page, "Enter")
        page.wait_for(f"tessarine.query('score').split(' ')[1] > {before}", timeout=10)
        after, _ = score(page)
        page.wait_for(f"Array.from(document.getElementById('said').childNodes)"
                      f".some(p => p.textContent.startsWith('{after - before} points'))", timeout=10)
        drops += 1
        if drops == 1:
            press_key(page, "b")
            rows = [line for line in said(page) if line.startswith("row ")]
            assert len(rows) == 8, f"B read {rows}"
    assert drops > 3, f"only {drops} drops by keys"
    final, _ = score(page)
    page.wait_for("tessarine.query('state').startsWith('state SCORE ')", timeout=30)
    page.wait_for(f"Array.from(document.getElementById('said').childNodes)"
                  f".some(p => p.textContent.startsWith('Score {final}, best '))", timeout=10)


def test_vibration_on_the_page_follows_the_switch(ctx):
    """With the settings' Vibration switch on, the page asks the browser to vibrate (the page's
    navigator.vibrate, stubbed here to record) for each drop that clears lines and once more at
    the end of the game."""
    page = ctx.page
    url = fresh_site(ctx)
    handle = on_new_documents(page, "window.vibrations = []; Object.defineProperty(navigator, 'vibrate',"
                                    " { value: ms => { window.vibrations.push(ms); return true; } })")
    try:
        open_game(page, url + "?ad-seconds=0")
        page.touch_tap(page.evaluate("tessarine.controlPoint('SettingsButton')"))
        page.wait_for("tessarine.controlPoint('VibrateToggle') !== null", timeout=10)
        page.touch_tap(page.evaluate("tessarine.controlPoint('VibrateToggle')"))
        page.touch_tap(page.evaluate("tessarine.controlPoint('SettingsCloseButton')"))
        page.wait_for("tessarine.controlPoint('VibrateToggle') === null", timeout=10)
        assert page.evaluate("window.vibrations") == [], "the switch itself vibrated"
        page.navigate(url + "?autoplay&games=1&seed=19&ad-seconds=0")
        page.wait_for("window.tessarine", timeout=60)
        page.wait_for("tessarine.query('state').startsWith('state SCORE page SCORE_SCREEN')", timeout=240)
        asked = page.evaluate("window.vibrations")
    finally:
        page.call("Page.removeScriptToEvaluateOnNewDocument", identifier=handle)
    assert asked and asked[-1] == 400, f"the end of the game asked for {asked[-1:] or 'no'} vibration"
    lines = asked[:-1]
    assert lines and all(ms in (30, 60, 90, 120, 150, 180, 210, 240, 250) for ms in lines), \
        f"the drops that cleared lines asked for {lines}"


TESTS = [test_the_first_touch_starts_the_sound, test_the_back_gesture_pauses_play,
         test_touch_drops_land_under_the_finger, test_a_game_in_progress_survives_a_reload,
         test_mouse_drops_land_under_the_pointer,
         test_a_whole_game_and_the_best_score_survives_a_reload, test_the_service_worker_starts_the_game_offline,
         test_chromium_finds_the_page_installable, test_the_loading_line_speaks_the_device_language,
         test_saves_that_fail_are_said_and_tried_again, test_a_drop_is_kept_when_the_browser_is_killed_at_once,
         test_a_hidden_page_pauses_and_goes_quiet, test_the_back_gesture_closes_panels_and_leaves_only_twice_from_home,
         test_turning_the_phone_lays_the_game_out_as_a_fresh_load,
         test_without_webgl_the_picture_fills_the_page_and_drops_land, test_the_stars_of_a_new_best_are_drawn_in_steps,
         test_a_new_version_replaces_the_old_one_whole, test_a_game_by_keyboard_alone_is_spoken_in_the_live_region,
         test_vibration_on_the_page_follows_the_switch]


class Context:
    pass


def main():
    if not (SITE / "index.html").exists():
        print(f"no site at {SITE}: run tools/web.sh first", file=sys.stderr)
        return 2
    SHOTS.mkdir(parents=True, exist_ok=True)
    ctx = Context()
    ctx.server = Server(SITE)
    ctx.url = ctx.server.url
    ctx.own_site = Server(SITE)  # another port: another origin
    ctx.servers = []
    browser = ctx.browser = Browser()
    passed = failed = 0
    try:
        ctx.page = browser.page()
        # ONLY: parts of the names of the tests to run, separated by commas.
        only = [part for part in os.environ.get("ONLY", "").split(",") if part]
        for test in [t for t in TESTS if not only or any(part in t.__name__ for part in only)]:
            t0 = time.monotonic()
            try:
                test(ctx)
                passed += 1
                print(f"ok   {test.__name__} ({time.monotonic() - t0:.1f} s)", flush=True)
            except (AssertionError, CdpError) as e:
                failed += 1
                print(f"FAIL {test.__name__}: {e}", flush=True)
                tail = [line for line in ctx.page.console[-15:]]
                if tail:
                    print("     page console:\n       " + "\n       ".join(tail), flush=True)
            except Exception:
                failed += 1
                print(f"FAIL {test.__name__}:\n{traceback.format_exc()}", flush=True)
    finally:
        browser.close()
        ctx.server.stop()
        ctx.own_site.stop()
        for server in ctx.servers:
            server.stop()
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
