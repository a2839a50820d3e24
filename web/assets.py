#!/usr/bin/env python3
"""Copies the game's data files for the web page (the notes beside them stay behind, and so do
the desktop's icons: a page's icons are its manifest's).

usage: web/assets.py SOURCE_ASSETS OUT_DIR"""
import shutil
import sys
from pathlib import Path


def main():
    src, out = Path(sys.argv[1]), Path(sys.argv[2])
    if out.exists():
        shutil.rmtree(out)
    for f in sorted(src.rglob("*")):
        if f.is_dir() or f.suffix == ".md" or f.relative_to(src).parts[0] == "icons":
            continue
        dest = out / f.relative_to(src)
        dest.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(f, dest)


if __name__ == "__main__":
    main()
