"""A small DevTools-protocol client on Python's standard library: starts headless Chromium,
talks to one page over a WebSocket, and sends touch and mouse input as a person's would."""
import base64
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import time
import urllib.request


class CdpError(RuntimeError):
    pass


class WebSocket:
    """Just enough of RFC 6455 for DevTools: text frames, masked from the client."""

    def __init__(self, url, timeout=30):
        assert url.startswith("ws://")
        hostport, _, path = url[5:].partition("/")
        host, _, port = hostport.partition(":")
        self.sock = socket.create_connection((host, int(port)), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /{path} HTTP/1.1\r\nHost: {hostport}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise CdpError("DevTools closed the connection during the handshake")
            head += chunk
        if b" 101 " not in head.split(b"\r\n", 1)[0]:
            raise CdpError("DevTools refused the WebSocket: " + head.split(b"\r\n", 1)[0].decode())
        self.buffer = head.split(b"\r\n\r\n", 1)[1]

    def send(self, text):
        data = text.encode()
        header = bytearray([0x81])
        n = len(data)
        if n < 126:
            header.append(0x80 | n)
        elif n < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        self.sock.sendall(bytes(header) + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise CdpError("DevTools closed the connection")
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def recv(self):
        message = b""
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(n)
            opcode = b0 & 0x0F
            if opcode == 8:
                raise CdpError("DevTools closed the connection")
            if opcode in (0, 1, 2):
                message += payload
                if b0 & 0x80:
                    return message.decode()

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


class Page:
    """One page target: commands, the events that came with them, and input helpers."""

    def __init__(self, ws_url):
        self.ws = WebSocket(ws_url)
        self.next_id = 0
        self.events = []
        self.console = []

    def call(self, method, timeout=60, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise CdpError(f"{method}: {msg['error'].get('message')}")
                return msg.get("result", {})
            if "method" in msg:
                self._event(msg)
        raise CdpError(f"{method}: no answer in {timeout} s")

    def _event(self, msg):
        if msg["method"] == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in msg["params"]["args"])
            self.console.append(text)
        elif msg["method"] == "Runtime.exceptionThrown":
            d = msg["params"]["exceptionDetails"]
            self.console.append("exception: " + d.get("exception", {}).get("description", d.get("text", "")))
        else:
            self.events.append(msg)
            del self.events[:-200]

    def evaluate(self, expression, timeout=60):
        r = self.call("Runtime.evaluate", timeout=timeout, expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            d = r["exceptionDetails"]
            raise CdpError("page: " + d.get("exception", {}).get("description", d.get("text", "")))
        return r["result"].get("value")

    def wait_for(self, expression, timeout=30, poll=0.05):
        """Polls a JavaScript expression until it is truthy; answers its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise CdpError(f"timed out after {timeout} s waiting for: {expression}")
            time.sleep(poll)

    def navigate(self, url, timeout=60):
        self.call("Page.navigate", url=url, timeout=timeout)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    # ---- input, as the browser gets it from a finger or a mouse ----

    def touch_drag(self, start, end, steps=12, step_pause=1 / 60, hold=0.25):
        """A finger: down on start, a pause (the block lifts), a move in steps, a rest, up."""
        def point(p):
            return [{"x": p["x"], "y": p["y"], "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point(start))
        time.sleep(hold)
        for i in range(1, steps + 1):
            t = i / steps
            p = {"x": start["x"] + (end["x"] - start["x"]) * t, "y": start["y"] + (end["y"] - start["y"]) * t}
            self.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=point(p))
            time.sleep(step_pause)
        time.sleep(hold)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def touch_tap(self, at):
        self.touch_drag(at, at, steps=0, hold=0.1)

    def mouse_drag(self, start, end, steps=12, step_pause=1 / 60, hold=0.25):
        self.call("Input.dispatchMouseEvent", type="mouseMoved", x=start["x"], y=start["y"])
        self.call("Input.dispatchMouseEvent", type="mousePressed", x=start["x"], y=start["y"], button="left",
                  buttons=1, clickCount=1)
        time.sleep(hold)
        for i in range(1, steps + 1):
            t = i / steps
            self.call("Input.dispatchMouseEvent", type="mouseMoved", button="left", buttons=1,
                      x=start["x"] + (end["x"] - start["x"]) * t, y=start["y"] + (end["y"] - start["y"]) * t)
            time.sleep(step_pause)
        time.sleep(hold)
        self.call("Input.dispatchMouseEvent", type="mouseReleased", x=end["x"], y=end["y"], button="left",
                  buttons=0, clickCount=1)

    def close(self):
        self.ws.close()


class Browser:
    """Headless Chromium with a fresh profile, DevTools on a port of 127.0.0.1."""

    FLAGS = ["--headless", "--disable-gpu", "--use-angle=swiftshader", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--no-default-browser-check", "--mute-audio",
             # Only this machine's own server is reached: a page that opens a link elsewhere gets
             # a name that does not resolve.
             "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
             "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0"]

    def __init__(self, extra_flags=(), gpu_compositing=False, profile=None):
        """gpu_compositing: the page is composited on the (SwiftShader) GPU, as a phone's browser
        composites on its GPU, rather than read back from WebGL each frame and composited on the
        CPU (what --disable-gpu gives, and what the tests use). profile: a profile folder of the
        caller's, kept after close (a browser started again on it finds its storage)."""
        exe = shutil.which("chromium") or shutil.which("chromium-browser")
        if not exe:
            raise CdpError("no chromium on PATH (tools/web.sh installs it)")
        self.own_profile = profile is None
        self.profile = tempfile.mkdtemp(prefix="tessarine-chromium-") if profile is None else str(profile)
        # A browser killed on this profile before leaves its port file behind.
        if os.path.exists(os.path.join(self.profile, "DevToolsActivePort")):
            os.remove(os.path.join(self.profile, "DevToolsActivePort"))
        flags = [f for f in self.FLAGS if not (gpu_compositing and f == "--disable-gpu")]
        flags += [f"--user-data-dir={self.profile}"] + list(extra_flags)
        # Chromium's sandbox needs an unprivileged user; as root it will not start without this.
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.log = open(os.path.join(self.profile, "chromium.log"), "w")
        self.proc = subprocess.Popen([exe] + flags + ["about:blank"], stdout=self.log, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL, start_new_session=True)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.proc.poll() is not None or time.monotonic() > deadline:
                self.close()
                raise CdpError("chromium did not start")
            time.sleep(0.05)
        with open(port_file) as f:
            self.port = int(f.readline())

    def targets(self):
        """The browser's targets (pages, workers) as DevTools lists them."""
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=10) as r:
            return json.load(r)

    def close_target(self, target_id):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/close/{target_id}", timeout=10):
            pass

    def page(self):
        """The first page target, set up as a phone: 390 x 844 CSS pixels, 3 pixels each, touch."""
        target = next(t for t in self.targets() if t["type"] == "page")
        page = Page(target["webSocketDebuggerUrl"])
        page.call("Page.enable")
        page.call("Runtime.enable")
        page.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True,
                  screenOrientation={"type": "portraitPrimary", "angle": 0})
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        return page

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def kill(self):
        """Ends the browser at once, as a phone ends it to free memory: nothing is written on the way out."""
        # Its own process group: the renderers and the storage service go with it.
        try:
            os.killpg(self.proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.proc.wait()
        self.log.close()
