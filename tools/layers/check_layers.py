#!/usr/bin/env python3
"""The layers' include directions, checked from the sources and from a build's dependency files.

  check_layers.py [--root DIR]                    the sources' own include lines (fast, no build)
  check_layers.py --build DIR [--root DIR]        every header each source of src/ was compiled
                                                  with, as the compiler wrote it in its .d file
  check_layers.py --depfile FILE [--object FILE --build DIR] [--root DIR]
                                                  one compile's dependency file and object (a
                                                  single planted compile; DIR's objects say
                                                  which layer defines what)

The source pass reads every file under src/ whatever its extension, joins continued lines and
resolves each spelled path (./, ../, engine/../game/) before it looks at the layer, but it cannot
see through a macro. The dependency pass is the one that cannot be fooled: the compiler lists the
file of every header it opened, however the include was spelled, and each is mapped to its real
path and its layer. A declaration written by hand, with no include at all, is the link checks'
part (cmake/LayerChecks.cmake), which link a layer without the layers above it. Two such
declarations link anyway, so the build pass reads the objects for them: a call into SDL from
outside its backend (the app links SDL), and a weak reference (which links unresolved, as null)
to something a layer above defines.
"""

import argparse
import json
import os
import re
import shlex
import subprocess
import sys

# Which layers a layer may include, itself always. "backend:NAME" is one folder of src/backends/,
# "backends" the files directly in src/backends/ (the factory that makes every backend).
ALLOWED = {
    "engine": {"engine"},
    "game": {"game", "engine"},
    "scenes": {"scenes", "game", "engine"},
    "backends": {"backends", "backend:*", "engine"},
    "app": {"app", "scenes", "game", "engine", "backends", "backend:*"},
}
# A backend folder may include only itself and the engine.
BACKEND_ALLOWED = {"engine"}
# The one layer that may include SDL.
SDL_LAYER = "backend:sdl"

# The rooms of src/game, each with the rooms it may include besides itself (and the engine). This
# is the list under "The rooms of src/game" in docs/ARCHITECTURE.md, which the source pass holds
# to it. The directions go one way: a room never reaches, through any chain of includes, a room
# that reaches it.
GAME_ROOMS = {
    "flow": {"ads", "audio", "prefs", "score", "progress", "context"},
    "board": {"blocks", "prefs", "score", "audio", "progress", "context"},
    "access": {"flow", "board", "blocks", "score", "prefs", "context"},
    "coach": {"board", "blocks"},
    "score": {"prefs", "audio", "context"},
    "ads": {"audio", "context"},
    "prefs": {"blocks", "context"},
    "progress": {"prefs", "context"},
    "effects": {"blocks"},
    "audio": {"context"},
    "blocks": {"context"},
    "context": set(),
}
ROOMS_DOC = os.path.join("docs", "ARCHITECTURE.md")
ROOMS_HEADING = "## The rooms of src/game"

# SDL outside its backend let through for now, by pass and source, each with why: printed on every
# run, and so is one no longer needed. None is left: the factory opens the window through
# backends/sdl/SdlOptions.h, which holds no SDL.
ALLOWANCES = {}


def layer_of(rel):
    """The layer of a path relative to the root, None outside src/, "?" for an unknown folder."""
    parts = rel.split("/")
    if parts[0] != "src" or len(parts) < 2:
        return None
    if parts[1] == "backends":
        return "backend:" + parts[2] if len(parts) > 3 else "backends"
    return parts[1] if parts[1] in ALLOWED else "?"


def room_of(rel):
    """The room of a path under src/game/ ("board"), "" for a file directly in src/game/."""
    parts = rel.split("/")
    return parts[2] if len(parts) > 3 else ""


def reach(room):
    """Every room that `room` may depend on through a chain of includes."""
    seen, todo = set(), [room]
    while todo:
        for nxt in GAME_ROOMS.get(todo.pop(), ()):
            if nxt not in seen:
                seen.add(nxt)
                todo.append(nxt)
    return seen


def room_cycles():
    """Rooms that reach themselves: the table itself breaks the one-way rule."""
    return sorted(room for room in GAME_ROOMS if room in reach(room))


def may_include_room(room, target, direct):
    """Whether a room may include a header of `target`: directly only as listed, through the
    headers it includes (the dependency files list them all) as far as the list reaches."""
    if target == room:
        return True
    return target in (GAME_ROOMS[room] if direct else reach(room))


def documented_rooms(root):
    """The rooms and their arrows as docs/ARCHITECTURE.md lists them, None without the list."""
    try:
        with open(os.path.join(root, ROOMS_DOC), encoding="utf-8") as f:
            text = f.read()
    except OSError:
        return None
    _, found, after = text.partition(ROOMS_HEADING)
    block = re.search(r"```\n(.*?)```", after, re.S) if found else None
    if not block:
        return None
    rooms = {}
    for line in block.group(1).splitlines():
        room, arrow, targets = line.partition("->")
        if arrow:
            targets = targets.split("(")[0]
            rooms[room.strip().rstrip("/")] = {t.rstrip("/") for t in targets.split()}
    return rooms


def may_include(layer, target):
    if target == layer:
        return True
    if layer.startswith("backend:"):
        return target in BACKEND_ALLOWED
    allowed = ALLOWED[layer]
    return target in allowed or (target.startswith("backend:") and "backend:*" in allowed)


# What SDL and its two libraries define.
SDL_SYMBOL = re.compile(r"(SDL|TTF|Mix|IMG)_\w+")


def is_sdl_header(real):
    """An SDL header found outside the tree: SDL2's folder or an SDL*.h file."""
    return "/SDL2/" in real or re.fullmatch(r"SDL\w*\.h", os.path.basename(real)) is not None


class Checker:
    """Collects the faults of one run, with the allowances that were used."""

    def __init__(self, root, pass_name):
        self.pass_name = pass_name
        self.root = os.path.realpath(root)
        self.src = os.path.join(self.root, "src")
        self.faults = []
        self.used = set()
        self.checked = {}
        self.seen = set()

    def rel(self, path):
        real = os.path.realpath(path)
        if real == self.root or real.startswith(self.root + os.sep):
            return os.path.relpath(real, self.root)
        return None

    def verdict(self, source_rel, dep_real, how):
        """Records a fault if the source (relative to the root) may not depend on dep_real."""
        layer = layer_of(source_rel)
        dep_rel = self.rel(dep_real)
        if dep_rel is not None:
            target = layer_of(dep_rel)
            if target is None:
                return
            if may_include(layer, target):
                if layer != "game" or target != "game":
                    return
                room, dep_room = room_of(source_rel), room_of(dep_rel)
                if room not in GAME_ROOMS:
                    return  # said once for the source (source_layer)
                # The source pass reads each include line, the dependency pass every header.
                direct = self.pass_name == "sources"
                if dep_room in GAME_ROOMS and may_include_room(room, dep_room, direct):
                    return
                what = (f"{dep_rel} (game/{dep_room or '.'}, against the rooms' direction)"
                        if dep_room in GAME_ROOMS else f"{dep_rel} (a room of no direction)")
            else:
                what = f"{dep_rel} ({target})"
        elif is_sdl_header(dep_real):
            if layer == SDL_LAYER:
                return
            if (self.pass_name, source_rel) in ALLOWANCES:
                self.used.add(source_rel)
                return
            what = f"{dep_real} (SDL)"
        else:
            return
        self.faults.append(f"{source_rel} ({layer}) must not include {what}{how}")

    def source_layer(self, source_rel):
        layer = layer_of(source_rel)
        if layer == "?":
            self.faults.append(f"{source_rel}: src/{source_rel.split('/')[1]} is a folder of no "
                               "layer; give it one in tools/layers/check_layers.py")
            return None
        if layer == "game" and room_of(source_rel) not in GAME_ROOMS:
            room = room_of(source_rel)
            where = f"src/game/{room}" if room else "src/game/ itself"
            self.faults.append(f"{source_rel}: {where} is a room of no direction; give it the "
                               "rooms it may include in GAME_ROOMS of tools/layers/check_layers.py "
                               f"and in {ROOMS_DOC}")
        if layer is not None:
            self.checked[layer] = self.checked.get(layer, 0) + 1
            self.seen.add(source_rel)
        return layer

    def report(self, what):
        for (pass_name, source_rel), why in sorted(ALLOWANCES.items()):
            if pass_name != self.pass_name:
                continue
            if source_rel in self.used:
                print(f"allowed for now: {source_rel} includes SDL: {why}")
            elif source_rel in self.seen:
                print(f"note: {source_rel} no longer includes SDL: its allowance in "
                      "tools/layers/check_layers.py can go")
        if not self.checked:
            self.faults.append("no source of src/ was checked")
        if self.faults:
            print(f"include directions ({what}): {len(self.faults)} wrong")
            for fault in self.faults:
                print("  " + fault)
            return 1
        counts = ", ".join(f"{n} {layer}" for layer, n in sorted(self.checked.items()))
        print(f"include directions ({what}): fine ({counts})")
        return 0


SOURCE = re.compile(r"\.(cpp|cc|cxx|c)$")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]', re.M)


def check_rooms_table(checker):
    """The rooms' table goes one way and is the one docs/ARCHITECTURE.md shows."""
    for room in room_cycles():
        checker.faults.append(f"GAME_ROOMS: game/{room} reaches itself; the rooms must depend one way")
    here = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    documented = documented_rooms(here)
    if documented is None:
        checker.faults.append(f"{ROOMS_DOC}: no list of the rooms under \"{ROOMS_HEADING[3:]}\"")
    elif documented != GAME_ROOMS:
        for room in sorted(set(documented) | set(GAME_ROOMS)):
            if documented.get(room) != GAME_ROOMS.get(room):
                checker.faults.append(
                    f"{ROOMS_DOC} lists game/{room} -> {sorted(documented.get(room, ())) or '-'}, "
                    f"tools/layers/check_layers.py -> {sorted(GAME_ROOMS.get(room, ())) or '-'}")


def check_sources(checker):
    """The fast pass: the include lines of every file under src/, their paths resolved."""
    check_rooms_table(checker)
    for folder, _, files in sorted(os.walk(checker.src)):
        for name in sorted(files):
            path = os.path.join(folder, name)
            source_rel = checker.rel(path)
            if checker.source_layer(source_rel) is None:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read().replace("\\\r\n", "").replace("\\\n", "")
            for quote, spelled in INCLUDE.findall(text):
                checker.verdict(source_rel, resolve(checker, folder, quote, spelled), "")


def resolve(checker, folder, quote, spelled):
    """Where the compiler would find an include: beside the file (quotes), then under src/."""
    candidates = [os.path.join(folder, spelled)] if quote == '"' else []
    candidates.append(os.path.join(checker.src, spelled))
    for candidate in candidates:
        if os.path.exists(candidate):
            return os.path.realpath(candidate)
    # Not in the tree: a system header, or a file this build does not have. A spelled SDL
    # header is still SDL.
    return os.path.join("/usr/include", spelled) if re.match(r"SDL", spelled) else ""


def read_depfile(path):
    """The prerequisites of a make-style dependency file: the source first, then its headers."""
    with open(path, encoding="utf-8") as f:
        text = f.read().replace("\\\n", " ")
    rule = text.split("\n\n")[0]
    _, _, deps = rule.partition(": ")
    # Make escapes a space in a name as "\ "; no path of ours has one, so a plain split is
    # enough once those are kept together.
    return [d.replace("\0", " ") for d in deps.replace("\\ ", "\0").split()]


def ninja_deps(build, output):
    """The dependencies ninja keeps in its log (it deletes the .d files it has read)."""
    out = subprocess.run(["ninja", "-C", build, "-t", "deps", output], capture_output=True,
                         text=True, check=True).stdout
    return [line.strip() for line in out.splitlines()[1:] if line.strip()]


def check_depfile(checker, depfile, directory, source=None):
    deps = read_depfile(depfile)
    if source is None:
        # The source is the first C++ file: clang names its sanitizers' ignore lists before it.
        source = next((os.path.join(directory, d) for d in deps if SOURCE.search(d)), depfile)
    check_deps(checker, source, deps, directory)
    return source


def check_deps(checker, source, deps, directory):
    source_rel = checker.rel(source)
    if source_rel is None or checker.source_layer(source_rel) is None:
        return
    for dep in deps:
        real = os.path.realpath(os.path.join(directory, dep))
        checker.verdict(source_rel, real, " (from the compiler's dependencies)")


def read_symbols(objects):
    """Each object's global symbols as (name, nm's type letter), from one run of nm."""
    symbols = {obj: [] for obj in objects}
    if objects:
        out = subprocess.run(["nm", "-A", "-g", "--format=posix", *objects], capture_output=True,
                             text=True, check=True).stdout
        for line in out.splitlines():
            obj, _, rest = line.partition(": ")
            fields = rest.split()
            if obj in symbols and len(fields) >= 2:
                symbols[obj].append((fields[0], fields[1]))
    return symbols


def defined_by_layer(build):
    """Which layers' objects define each global symbol, over the build's sources of src/."""
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        home = re.search(r"^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$", f.read(), re.M).group(1)
    tree = Checker(home, "")
    objects = {}
    for entry, obj in compiled_objects(tree, build):
        objects[obj] = layer_of(tree.rel(entry["file"]))
    defined = {}
    for obj, symbols in read_symbols(list(objects)).items():
        for name, kind in symbols:
            if kind not in "Uwv":
                defined.setdefault(name, set()).add(objects[obj])
    return defined


def check_objects(checker, compiled, defined):
    """Calls into SDL from outside its backend, and weak references to higher layers."""
    symbols = read_symbols([obj for _, obj in compiled])
    for source, obj in compiled:
        source_rel = checker.rel(source)
        layer = layer_of(source_rel) if source_rel else None
        if layer in (None, "?"):
            continue
        for name, kind in symbols[obj]:
            if kind not in "Uwv":
                continue
            if layer != SDL_LAYER and SDL_SYMBOL.fullmatch(name):
                checker.faults.append(f"{source_rel} ({layer}) must not call SDL: {name} "
                                      "(from its object)")
            owners = defined.get(name, set())
            if kind in "wv" and owners and not any(may_include(layer, o) for o in owners):
                checker.faults.append(f"{source_rel} ({layer}) must not refer to {name}, "
                                      f"defined in {', '.join(sorted(owners))} (a weak reference "
                                      "in its object)")


def compiled_objects(checker, build):
    """The build's compile commands of sources under src/, each with its object."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    for entry in entries:
        source_rel = checker.rel(entry["file"])
        if source_rel is not None and layer_of(source_rel) is not None:
            output = entry.get("output") or output_of(entry["command"])
            yield entry, os.path.join(entry["directory"], output)


def output_of(command):
    args = shlex.split(command)
    return args[args.index("-o") + 1]


def check_build(checker, build):
    """Every source under src/ in the build's compile commands, from its dependency file."""
    compiled = set()
    objects = []
    for entry, obj in compiled_objects(checker, build):
        source_rel = checker.rel(entry["file"])
        compiled.add(source_rel)
        depfile = obj + ".d"
        output = os.path.relpath(obj, entry["directory"])
        if os.path.exists(obj):
            objects.append((entry["file"], obj))
        if os.path.exists(depfile):
            check_depfile(checker, depfile, entry["directory"], entry["file"])
        elif os.path.exists(os.path.join(build, "build.ninja")):
            check_deps(checker, entry["file"], ninja_deps(build, output), entry["directory"])
        else:
            checker.faults.append(f"{source_rel}: no dependency file {depfile}; build first")
    if not compiled:
        checker.faults.append(f"{build}: no source of src/ in compile_commands.json")
    check_objects(checker, objects, defined_by_layer(build))
    others = []
    for folder, _, files in os.walk(checker.src):
        for name in files:
            rel = checker.rel(os.path.join(folder, name))
            if SOURCE.search(name) and rel not in compiled:
                others.append(rel)
    if others:
        print("not compiled in this build (the source pass checks them): " +
              ", ".join(sorted(others)))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(here)))
    parser.add_argument("--build", help="a build folder whose dependency files and objects to read")
    parser.add_argument("--depfile", help="one dependency file to read")
    parser.add_argument("--object", help="the object of the --depfile's compile")
    args = parser.parse_args()
    checker = Checker(args.root, "dependencies" if args.build or args.depfile else "sources")
    if args.depfile:
        source = check_depfile(checker, args.depfile, os.getcwd())
        if args.object:
            defined = defined_by_layer(os.path.abspath(args.build)) if args.build else {}
            check_objects(checker, [(source, args.object)], defined)
        return checker.report("from " + os.path.basename(args.depfile))
    if args.build:
        check_build(checker, os.path.abspath(args.build))
        return checker.report("from the build's dependency files and objects")
    check_sources(checker)
    return checker.report("from the sources")


if __name__ == "__main__":
    sys.exit(main())
