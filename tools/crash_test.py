#!/usr/bin/env python3
"""Crash consistency of the saved progress: kill the game with SIGKILL, again and again.

Each round starts the built-in player on one data folder (or keeps several copies running on
it), kills one copy at a random moment or just after its temporary file appears, starts it
again, and reads the saved record. Games played, the total and the best score must never go
backwards, the record must always read, and no store may ever be kept aside as damaged.

  tools/crash_test.py [--kills N] [--instances K] [--build DIR] [--seed S]
"""
import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import time


def parse_args():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--kills", type=int, default=200, help="SIGKILLs in all (default 200)")
    p.add_argument("--instances", type=int, default=1, help="copies of the game on the one folder (default 1)")
    p.add_argument("--build", default="build", help="build folder with tessarine and tess_show_record")
    p.add_argument("--seed", type=int, default=None, help="seed of the kill schedule (default: from the clock)")
    a = p.parse_args()
    if a.kills < 1 or a.instances < 1:
        p.error("--kills and --instances must be at least 1")
    return a


class Folder:
    def __init__(self, build, path, logs):
        self.logs = logs
        self.started = 0
        self.game = os.path.join(build, "tessarine")
        self.show = os.path.join(build, "tess_show_record")
        self.path = path
        self.last = (0, 0, 0)
        self.reads = 0

    def start(self, seed):
        # Enough games that no copy ends by itself; the advert is skipped so games end often.
        self.started += 1
        log_path = os.path.join(self.logs, f"copy-{self.started}.log")
        with open(log_path, "w") as log:
            proc = subprocess.Popen(
                [self.game, "--headless", "--autoplay", "--games", "1000000", "--seed", str(seed),
                 "--data-dir", self.path, "--ad-seconds", "0"],
                stdout=subprocess.DEVNULL, stderr=log)
        proc.log_path = log_path
        return proc

    def temporary_present(self):
        return any(".tmp-" in n and n.startswith("preferences.dat") for n in os.listdir(self.path))

    def check(self, what):
        """The record now; fails the run when it went backwards or a store was kept aside."""
        kept = [n for n in os.listdir(self.path) if ".corrupt-" in n]
        if kept:
            fail(f"{what}: a store was kept aside as damaged: {kept}")
        out = subprocess.run([self.show, self.path], capture_output=True, text=True)
        line = out.stdout.strip()
        if line == "none":
            now = (0, 0, 0)
        elif out.returncode != 0 or not line.startswith("played"):
            fail(f"{what}: the record does not read: {line} {out.stderr.strip()}")
        else:
            words = line.split()
            now = (int(words[1]), int(words[3]), int(words[5]))
        for name, before, after in zip(("games played", "total", "best"), self.last, now):
            if after < before:
                fail(f"{what}: {name} went backwards, {before} -> {after}")
        self.last = now
        self.reads += 1


def fail(message):
    print("crash_test: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
    return False


def main():
    a = parse_args()
    seed = a.seed if a.seed is not None else int(time.time())
    rng = random.Random(seed)
    for exe in ("tessarine", "tess_show_record"):
        if not os.access(os.path.join(a.build, exe), os.X_OK):
            fail(f"{os.path.join(a.build, exe)} is missing; build first (tools/test.sh)")
    with tempfile.TemporaryDirectory(prefix="tess-crash-") as path, \
            tempfile.TemporaryDirectory(prefix="tess-crash-logs-") as logs:
        folder = Folder(a.build, path, logs)
        copies = [folder.start(rng.randrange(1 << 30)) for _ in range(a.instances)]
        after_temporary = at_random = 0
        started = time.monotonic()
        for kill in range(1, a.kills + 1):
            victim = rng.randrange(len(copies))
            if kill % 2 == 0:
                # Just after a commit made its temporary file, before the rename can happen.
                if wait_for(folder.temporary_present, 10):
                    after_temporary += 1
            else:
                time.sleep(rng.uniform(0.0, 1.2))
                at_random += 1
            proc = copies[victim]
            if proc.poll() is not None:
                with open(proc.log_path) as log:
                    fail(f"kill {kill}: a copy of the game ended by itself (status {proc.returncode}): {log.read()}")
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            folder.check(f"kill {kill}")
            copies[victim] = folder.start(rng.randrange(1 << 30))
        for proc in copies:
            proc.send_signal(signal.SIGKILL)
            proc.wait()
        folder.check("the end")
        played, total, best = folder.last
        print(f"crash_test: {a.kills} kills ({after_temporary} just after the temporary file appeared, "
              f"{at_random} at random moments), {a.instances} cop{'y' if a.instances == 1 else 'ies'} on one "
              f"folder, {time.monotonic() - started:.0f} s, seed {seed}; the record never went backwards and "
              f"nothing was kept aside: played {played} total {total} best {best}")


if __name__ == "__main__":
    main()
