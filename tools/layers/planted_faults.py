#!/usr/bin/env python3
"""Plants each way round the layer rules in a scratch copy of src/ and shows that a check fails.

  planted_faults.py --build DIR

Each fault is one new file in the copy, compiled once with the build's own flags for a source of
that folder (from DIR/compile_commands.json). An include that points the wrong way, a call
into SDL from outside its backend and a weak reference upwards must fail the build pass (check_layers.py --depfile --object)
on that one compile; a declaration written by hand of something a higher layer defines must fail
its layer's link check (the link of layer_link_LAYER, DIR's own command, with the planted object
added). A clean file in each folder must pass, so that a check that fails on
everything is no proof. The source pass is run on the copy too and its answer shown: it is only
the fast first pass, and a macro is out of its sight.
"""

import argparse
import concurrent.futures
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CHECK = os.path.join(HERE, "check_layers.py")

GAME_HEADER = '"game/board/BoardRule.h"'
# Defined in the game (engine plants) and in the scenes (game plants).
ENGINE_CALLS_GAME = """namespace tess {
struct BlockDimensions {
    static int table();
};
}  // namespace tess
int plantedCall() { return tess::BlockDimensions::table(); }
"""
APP_CALLS_SDL = """extern "C" int SDL_Init(unsigned flags);
int plantedCall() { return SDL_Init(0); }
"""
GAME_CALLS_SCENES = """namespace eng {
class SceneManager;
}
namespace tess::scenes {
void registerScenes(eng::SceneManager& scenes);
}
void plantedCall(eng::SceneManager& scenes) { tess::scenes::registerScenes(scenes); }
"""
GAME_REFERS_WEAKLY_TO_SCENES = """namespace eng {
class SceneManager;
}
namespace tess::scenes {
[[gnu::weak]] void registerScenes(eng::SceneManager& scenes);
}
void plantedCall(eng::SceneManager& scenes) {
    if (tess::scenes::registerScenes) tess::scenes::registerScenes(scenes);
}
"""
BODY = "int plantedValue() { return 1; }\n"

# (what, folder of the compile, files planted (the first is compiled), the check that must fail)
FAULTS = [
    ("an engine/../game/ path", "src/engine/core",
     {"Planted.cpp": f'#include "engine/../game/board/BoardRule.h"\n{BODY}'}, "build"),
    ("a macro include", "src/engine/core",
     {"Planted.cpp": f"#define PLANTED_HEADER {GAME_HEADER}\n#include PLANTED_HEADER\n{BODY}"},
     "build"),
    ("a line-continued include", "src/engine/core",
     {"Planted.cpp": f"#include \\\n  {GAME_HEADER}\n{BODY}"}, "build"),
    ("a .hpp file", "src/engine/core",
     {"Planted.cpp": f'#include "engine/core/Planted.hpp"\n{BODY}',
      "Planted.hpp": f"#pragma once\n#include {GAME_HEADER}\n"}, "build"),
    ("a declaration by hand, engine to game", "src/engine/core",
     {"Planted.cpp": ENGINE_CALLS_GAME}, "link"),
    ("a declaration by hand, game to scenes", "src/game/board",
     {"Planted.cpp": GAME_CALLS_SCENES}, "link"),
    ("a weak declaration by hand, game to scenes", "src/game/board",
     {"Planted.cpp": GAME_REFERS_WEAKLY_TO_SCENES}, "build"),
    ("a ./../../ path", "src/engine/core",
     {"Planted.cpp": f'#include "./../../game/board/BoardRule.h"\n{BODY}'}, "build"),
    ("SDL in src/app", "src/app", {"Planted.cpp": f"#include <SDL.h>\n{BODY}"}, "build"),
    ("SDL declared by hand in src/app", "src/app", {"Planted.cpp": APP_CALLS_SDL}, "build"),
    ("SDL through a header, in the factory", "src/backends",
     {"Planted.cpp": f'#include "backends/sdl/SdlBackend.h"\n{BODY}'}, "build"),
    ("the app in src/scenes", "src/scenes",
     {"Planted.cpp": f'#include "app/GameApp.h"\n{BODY}'}, "build"),
    ("a room of the game against its direction", "src/game/board",
     {"Planted.cpp": f'#include "game/flow/GameManagerSingleton.h"\n{BODY}'}, "build"),
    ("the game in src/backends/sdl", "src/backends/sdl",
     {"Planted.cpp": f"#include {GAME_HEADER}\n{BODY}"}, "build"),
]
# A clean file in each folder: every check must pass on it.
CLEAN = [
    ("clean engine", "src/engine/core", {"Planted.cpp": f'#include "engine/core/Math.h"\n{BODY}'}),
    ("clean game", "src/game/board", {"Planted.cpp": f"#include {GAME_HEADER}\n{BODY}"}),
    ("clean scenes", "src/scenes", {"Planted.cpp": f'#include "scenes/Scenes.h"\n{BODY}'}),
    ("clean app", "src/app", {"Planted.cpp": f'#include "app/GameApp.h"\n{BODY}'}),
    ("clean backends", "src/backends",
     {"Planted.cpp": f'#include "backends/sdl/SdlOptions.h"\n{BODY}'}),
    ("clean backends/sdl", "src/backends/sdl",
     {"Planted.cpp": "#include <SDL.h>\nunsigned plantedValue() { return SDL_GetTicks(); }\n"}),
]
# The link check that holds each folder's objects.
LINK_CHECK = {"src/engine/core": "engine", "src/game/board": "game", "src/scenes": "scenes",
              "src/backends/sdl": "sdl"}


def run(args, cwd=None):
    done = subprocess.run(args, cwd=cwd, capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


class Planter:
    """One scratch copy of src/, the build's compile commands and link commands."""

    def __init__(self, build, scratch):
        self.build = build
        self.scratch = scratch
        with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
            self.entries = json.load(f)

    def compile_command(self, folder, source, obj, depfile):
        """The compile of a source of the same folder (its layer's flags), aimed at `source`."""
        prefix = os.path.join(os.path.realpath(ROOT), folder)
        entry = next(e for e in self.entries if os.path.realpath(e["file"]).startswith(prefix + "/"))
        args = shlex.split(entry["command"])
        out, skip = [], False
        for arg in args:
            if skip:
                skip = False
            elif arg in ("-o", "-c"):
                skip = True
            elif arg == entry["file"] or arg.startswith(("-O", "-g")):
                pass
            else:
                out.append(arg.replace(os.path.realpath(ROOT) + "/", self.scratch + "/"))
        return out + ["-O0", "-MD", "-MF", depfile, "-c", source, "-o", obj], entry["directory"]

    def link_command(self, layer, obj, exe):
        link_txt = os.path.join(self.build, "CMakeFiles", f"layer_link_{layer}.dir", "link.txt")
        if os.path.exists(link_txt):
            with open(link_txt, encoding="utf-8") as f:
                line = f.read().strip().splitlines()[-1]
        else:
            line = run(["ninja", "-C", self.build, "-t", "commands", f"layer_link_{layer}"])[1]
            # Ninja wraps the link as ": && LINK && :".
            line = next(part for part in line.strip().splitlines()[-1].split(" && ")
                        if " -o " in part)
        args = shlex.split(line)
        args[args.index("-o") + 1] = exe
        return args + [obj]

    def plant(self, name, folder, files, work):
        """Writes the files into the copy, compiles the first; returns the checks' answers."""
        os.makedirs(work)
        planted = []
        for file_name, text in files.items():
            path = os.path.join(self.scratch, folder, file_name)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            planted.append(path)
        try:
            source = planted[0]
            obj, dep = os.path.join(work, "planted.o"), os.path.join(work, "planted.d")
            command, directory = self.compile_command(folder, source, obj, dep)
            rc, out = run(command, cwd=directory)
            if rc != 0:
                return {"error": f"{name}: the planted file does not compile:\n{out}"}
            answers = {}
            rc, out = run([sys.executable, CHECK, "--root", self.scratch, "--depfile", dep,
                           "--object", obj, "--build", self.build])
            answers["build"] = (rc, out)
            layer = LINK_CHECK.get(folder)
            if layer:
                exe = os.path.join(work, "linked")
                answers["link"] = run(self.link_command(layer, obj, exe), cwd=self.build)
            answers["sources"] = run([sys.executable, CHECK, "--root", self.scratch])
            return answers
        finally:
            for path in planted:
                os.remove(path)


def word(answer):
    return "-" if answer is None else ("caught" if answer[0] != 0 else "passed")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    failures = []
    with tempfile.TemporaryDirectory(prefix="tess-planted-") as tmp:
        tmp = os.path.realpath(tmp)
        cases = [(name, folder, files, must) for name, folder, files, must in FAULTS]
        cases += [(name, folder, files, None) for name, folder, files in CLEAN]
        # One copy of src/ per case, so the cases run side by side without seeing each other.
        planters = []
        for i in range(len(cases)):
            scratch = os.path.join(tmp, f"tree{i}")
            shutil.copytree(os.path.join(ROOT, "src"), os.path.join(scratch, "src"))
            planters.append(Planter(build, scratch))
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            results = list(pool.map(
                lambda i: planters[i].plant(cases[i][0], cases[i][1], cases[i][2],
                                            os.path.join(tmp, f"work{i}")), range(len(cases))))
        print(f"{'planted':44} {'where':36} {'sources':8} {'build':8} {'link':8}")
        for (name, folder, files, must), answers in zip(cases, results):
            if "error" in answers:
                failures.append(answers["error"])
                continue
            where = f"{folder}/{next(iter(files))}"
            print(f"{name:44} {where:36} {word(answers.get('sources')):8} "
                  f"{word(answers.get('build')):8} {word(answers.get('link')):8}")
            if must is None:
                for check, answer in answers.items():
                    if answer[0] != 0:
                        failures.append(f"{name}: the {check} check fails on a clean file:\n{answer[1]}")
            elif answers[must][0] == 0:
                failures.append(f"{name}: the {must} check lets it through:\n{answers[must][1]}")
            elif must == "link" and "plantedCall" not in answers[must][1]:
                failures.append(f"{name}: the link fails, but not on the planted call:\n"
                                f"{answers[must][1]}")
            elif must == "build" and "Planted" not in answers[must][1]:
                failures.append(f"{name}: the build pass fails without naming the file:\n"
                                f"{answers[must][1]}")
    for failure in failures:
        print("FAILED: " + failure)
    if not failures:
        print(f"every planted fault was caught, and every clean file passed ({len(cases)} cases)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
