#!/usr/bin/env python3
"""Assembles the web site from a web build: the page, the game's .js, .wasm and .data, the web
app manifest, its icons and the service worker, whose cache is named after the files' content
so that a new build replaces the old copy on every phone.

usage: web/site.py BUILD_DIR        (writes BUILD_DIR/site)"""
import hashlib
import json
import shutil
import struct
import sys
import zlib
from pathlib import Path

WEB = Path(__file__).resolve().parent
GAME_FILES = ["tessarine.js", "tessarine.wasm", "tessarine.data"]
THEME = "#1b1446"
PAGE_TEXTS = ["^loading", "^web_back_again", "^web_update_ready", "^web_turn_phone"]


def png(size):
    """The icon: golden blocks in an L on the deep indigo of the board, drawn as RGBA."""
    bg = (0x1B, 0x14, 0x46)
    gold = (0xF2, 0xB8, 0x3A)
    light = (0xFF, 0xDA, 0x7A)
    cells = {(0, 0), (0, 1), (0, 2), (1, 2), (2, 2)}  # column, row from the top
    grid, margin = 3, size * 0.2
    cell = (size - 2 * margin) / grid
    gap = cell * 0.08
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            c = bg
            cx, cy = int((x - margin) // cell), int((y - margin) // cell)
            if x >= margin and y >= margin and (cx, cy) in cells:
                fx, fy = (x - margin) - cx * cell, (y - margin) - cy * cell
                if gap <= fx <= cell - gap and gap <= fy <= cell - gap:
                    c = light if fy < cell * 0.22 else gold
            row += bytes(c) + b"\xff"
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", raw) + chunk(b"IEND", b""))


def main():
    build = Path(sys.argv[1])
    site = build / "site"
    if site.exists():
        shutil.rmtree(site)
    site.mkdir(parents=True)
    for f in GAME_FILES:
        shutil.copy2(build / f, site / f)
    # The page's own lines (its loading line, the back and update notices, the hint to turn the
    # phone), from the game's translations.
    translations = json.loads((WEB.parent / "assets" / "i18n" / "translations.json").read_text())
    texts = {"languages": translations["languages"],
             "texts": {k: v for k, v in translations["texts"].items() if k in PAGE_TEXTS}}
    missing = set(PAGE_TEXTS) - set(texts["texts"])
    if missing:
        sys.exit(f"site.py: the translations have no {sorted(missing)}")
    page = (WEB / "index.html").read_text().replace("__TEXTS__", json.dumps(texts, ensure_ascii=False))
    (site / "index.html").write_text(page)
    for size in (192, 512):
        (site / f"icon-{size}.png").write_bytes(png(size))
    manifest = {
        "name": "Tessarine",
        "short_name": "Tessarine",
        "description": "Fill rows and columns with blocks.",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "orientation": "portrait",
        "theme_color": THEME,
        "background_color": THEME,
        "icons": [
            {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
        ],
    }
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, indent=2) + "\n")
    version = write_service_worker(site)
    print(f"site: {site} (version {version})")


def write_service_worker(site):
    """The service worker for the site's files as they are, its cache named after their content;
    answers that name's version."""
    files = sorted(p.name for p in site.iterdir() if p.name != "sw.js")
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    version = digest.hexdigest()[:12]
    sw = (WEB / "sw.js").read_text()
    sw = sw.replace("__VERSION__", version).replace("__FILES__", json.dumps(["./"] + files))
    (site / "sw.js").write_text(sw)
    return version


if __name__ == "__main__":
    main()
