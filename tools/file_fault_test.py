#!/usr/bin/env python3
"""Files changed under a running game: the picture cache and a disk that fills up.

The picture cache of a running window (SDL's dummy video driver, no display needed) is cut
short, cut to nothing, replaced by other bytes, replaced by a FIFO and replaced by a folder,
while the window starts and while it plays; each window must play on and end cleanly on
SIGTERM (status 143). Then, on a real small tmpfs (when this machine lets us mount one), the
disk fills while the built-in player plays and empties again: every game must be counted
exactly once, and the failure is said once and once more when it clears.

  tools/file_fault_test.py [--build DIR] [--skip-tmpfs]
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SIGTERM_STATUS = 128 + signal.SIGTERM


def fail(message):
    print("file_fault_test: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.01)
    return condition()


def window_env():
    env = dict(os.environ)
    env["SDL_VIDEODRIVER"] = "dummy"
    env["SDL_AUDIODRIVER"] = "dummy"
    return env


def start(game, args, log):
    return subprocess.Popen([game] + args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=log, env=window_env())


def stop(proc, what, log_path):
    """SIGTERM, then the status it must end with; a hang or a crash fails the run."""
    if proc.poll() is not None:
        fail(f"{what}: the game ended by itself with status {proc.returncode}: {read(log_path)}")
    proc.send_signal(signal.SIGTERM)
    try:
        status = proc.wait(timeout=60)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        fail(f"{what}: the game did not end on SIGTERM within a minute")
    if status != SIGTERM_STATUS:
        fail(f"{what}: status {status} (a negative one is the signal that killed it): {read(log_path)}")


def read(path):
    with open(path, errors="replace") as f:
        return f.read()


def make_cache(game, folder, logs):
    """A window run that paints every picture and keeps them in `folder`."""
    log_path = os.path.join(logs, "painting.log")
    with open(log_path, "w") as log:
        proc = subprocess.run([game, "--frames", "120", "--data-dir", folder], stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=log, env=window_env(), timeout=120)
    cache = os.path.join(folder, "pictures.cache")
    if proc.returncode != 0 or not wait_for(lambda: os.path.exists(cache), 10):
        fail(f"no picture cache was written (status {proc.returncode}): {read(log_path)}")
    return cache


def tamper(kind, cache, good):
    size = os.path.getsize(good)
    if kind == "cut short":
        os.truncate(cache, size // 2)
    elif kind == "cut to nothing":
        os.truncate(cache, 0)
    elif kind == "other bytes":
        # Written in place, as another copy writing a different build's pictures would.
        with open(cache, "r+b") as f:
            f.write(os.urandom(size))
    elif kind == "renamed over":
        tmp = cache + ".new"
        with open(tmp, "wb") as f:
            f.write(os.urandom(size // 3))
        os.replace(tmp, cache)
    elif kind == "a FIFO":
        os.unlink(cache)
        os.mkfifo(cache)
    elif kind == "a folder":
        os.unlink(cache)
        os.mkdir(cache)


def cache_cases(game, logs):
    kinds = ["cut short", "cut to nothing", "other bytes", "renamed over", "a FIFO", "a folder"]
    runs = 0
    with tempfile.TemporaryDirectory(prefix="tess-cache-") as root:
        painted = os.path.join(root, "painted")
        good = make_cache(game, painted, logs)
        for kind in kinds:
            # Before the start (the reader meets it), as it starts, and while it plays.
            for moment in ("before the start", "as it starts", "while it plays"):
                what = f"the picture cache {kind} {moment}"
                folder = os.path.join(root, f"{runs}")
                os.mkdir(folder, 0o700)
                cache = os.path.join(folder, "pictures.cache")
                shutil.copyfile(good, cache)
                if moment == "before the start":
                    tamper(kind, cache, good)
                log_path = os.path.join(logs, f"window-{runs}.log")
                with open(log_path, "w") as log:
                    proc = start(game, ["--backend", "sdl", "--autoplay", "--games", "1000000", "--seed", str(runs + 1),
                                        "--data-dir", folder], log)
                if moment == "as it starts":
                    tamper(kind, cache, good)
                kept = os.path.join(folder, "game.dat")
                if not wait_for(lambda: os.path.exists(kept) or proc.poll() is not None, 60):
                    proc.kill()
                    proc.wait()
                    fail(f"{what}: no game was under way after a minute (it hangs)")
                if moment == "while it plays":
                    tamper(kind, cache, good)
                    # Some frames drawn after the change: the kept game is written at each move.
                    before = os.stat(kept).st_mtime_ns if os.path.exists(kept) else 0
                    wait_for(lambda: proc.poll() is not None or
                             (os.path.exists(kept) and os.stat(kept).st_mtime_ns != before), 30)
                stop(proc, what, log_path)
                runs += 1
    return runs


def mountable(point):
    try:
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=2m,mode=0700", "tmpfs", point], check=True,
                       capture_output=True, timeout=30)
        return True
    except (OSError, subprocess.CalledProcessError, subprocess.TimeoutExpired):
        return False


def fill(folder):
    """Takes every free byte of the file system that holds `folder`."""
    path = os.path.join(folder, "filler")
    # Unbuffered, in ever smaller pieces down to a byte: a piece that does not fit leaves the
    # room of a small file otherwise.
    with open(path, "wb", buffering=0) as f:
        for piece in (65536, 4096, 512, 64, 1):
            try:
                while True:
                    f.write(b"\0" * piece)
            except OSError:
                pass
    return path


def full_disk_case(game, show, logs):
    with tempfile.TemporaryDirectory(prefix="tess-tmpfs-") as point:
        if not mountable(point):
            print("file_fault_test: this machine does not let us mount a tmpfs; the full-disk check on a real "
                  "file system was skipped (the tests' write-fault seam covers it)")
            return None
        proc = None
        try:
            data = os.path.join(point, "data")
            os.mkdir(data, 0o700)
            out_path = os.path.join(logs, "full-disk.out")
            log_path = os.path.join(logs, "full-disk.log")
            with open(out_path, "w") as out, open(log_path, "w") as log:
                proc = subprocess.Popen([game, "--headless", "--autoplay", "--games", "1000000", "--seed", "9",
                                         "--data-dir", data], stdin=subprocess.DEVNULL, stdout=out, stderr=log)
            if not wait_for(lambda: os.path.exists(os.path.join(data, "game.dat")), 60):
                fail("full disk: no game was under way after a minute")
            filler = fill(point)
            games = lambda: read(out_path).count("\ngame ") + read(out_path).startswith("game ")
            full_from = games()
            # Two games end while nothing can be saved.
            if not wait_for(lambda: games() >= full_from + 2 or proc.poll() is not None, 60):
                fail("full disk: no game ended within a minute")
            if "No space left on device" not in read(log_path):
                fail(f"full disk: the failure was not said: {read(log_path)}")
            os.unlink(filler)
            if not wait_for(lambda: "Saved again" in read(log_path) or proc.poll() is not None, 60):
                fail(f"full disk: saving did not come back once there was room: {read(log_path)}")
            # A few games more on the freed disk, then the stop.
            again = games()
            wait_for(lambda: games() >= again + 2 or proc.poll() is not None, 60)
            if proc.poll() is not None:
                fail(f"full disk: the game ended by itself with status {proc.returncode}: {read(log_path)}")
            proc.send_signal(signal.SIGTERM)
            status = proc.wait(timeout=60)
            played_lines = games()
            said = read(log_path)
            line = subprocess.run([show, data], capture_output=True, text=True).stdout.split()
            if status != SIGTERM_STATUS:
                fail(f"full disk: status {status}: {said}")
            if len(line) < 2 or line[0] != "played":
                fail(f"full disk: the record does not read: {line}")
            played = int(line[1])
            # The stop may come between a game's end and its line.
            if not played_lines <= played <= played_lines + 1:
                fail(f"full disk: {played_lines} games ended but the record counts {played}")
            failing = [l for l in said.splitlines() if "No space left on device" in l]
            # One line for each file that could not be written (the record, the kept game, the
            # reminders), not one a move.
            if len(failing) > 3:
                fail(f"full disk: {len(failing)} lines for one failure:\n" + "\n".join(failing[:10]))
            return played, full_from, len(failing)
        finally:
            # A failed check leaves the game running on the mount: it goes first.
            if proc is not None and proc.poll() is None:
                proc.kill()
                proc.wait()
            subprocess.run(["umount", point], capture_output=True)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default="build", help="build folder with tessarine and tess_show_record")
    p.add_argument("--skip-tmpfs", action="store_true", help="leave out the check on a real small tmpfs")
    a = p.parse_args()
    game = os.path.join(a.build, "tessarine")
    show = os.path.join(a.build, "tess_show_record")
    for exe in (game, show):
        if not os.access(exe, os.X_OK):
            fail(f"{exe} is missing; build first (tools/test.sh)")
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="tess-file-fault-logs-") as logs:
        runs = cache_cases(game, logs)
        print(f"file_fault_test: {runs} windows had their picture cache cut, replaced, made a FIFO or a folder "
              f"before, during and after the start; each played on and ended on SIGTERM")
        if not a.skip_tmpfs:
            result = full_disk_case(game, show, logs)
            if result:
                played, full_from, lines = result
                print(f"file_fault_test: a 2 MiB tmpfs filled up after game {full_from} and emptied again; "
                      f"{played} games, each counted once, the failure said in {lines} line(s)")
    print(f"file_fault_test: done in {time.monotonic() - started:.0f} s")


if __name__ == "__main__":
    main()
