#!/usr/bin/env python3
"""Assembles the web site from a web build: the page, the game's .js, .wasm and .data, the web
app manifest, its icons and the service worker, whose cache is named after the files' content
so that a new build replaces the old copy on every phone.

usage: web/site.py BUILD_DIR        (writes BUILD_DIR/site)"""
import hashlib
import json
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

WEB = Path(__file__).resolve().parent
GAME_FILES = ["tessarine.js", "tessarine.wasm", "tessarine.data"]
ICON = WEB.parent / "assets" / "icons" / "tessarine.svg"  # the game's icon (tools/make-icons.sh)
THEME = "#1b1446"
INSTALL_ONLY = ["icon-512.png", "icon-maskable-512.png"]


def icons(site):
    """The install icons, drawn from the game's own icon: as it is, and maskable (the picture
    inside the middle 80 % that a phone's mask keeps, on the icon's night sky to the edges)."""
    svg = ICON.read_text()
    body = svg.index("</defs>") + len("</defs>")
    maskable = (svg[:body] + '\n  <rect width="256" height="256" fill="url(#night)"/>'
                '\n  <g transform="translate(128 128) scale(0.68) translate(-128 -128)">'
                + svg[body:].replace("</svg>", "</g>\n</svg>"))
    with tempfile.TemporaryDirectory() as tmp:
        (Path(tmp) / "maskable.svg").write_text(maskable)
        for name, source, size in [("icon-192.png", ICON, 192), ("icon-512.png", ICON, 512),
                                   ("icon-maskable-512.png", Path(tmp) / "maskable.svg", 512)]:
            subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), str(source), "-o", str(site / name)],
                           check=True)
    return [{"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": "icon-maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"}]


def main():
    build = Path(sys.argv[1])
    site = build / "site"
    if site.exists():
        shutil.rmtree(site)
    site.mkdir(parents=True)
    for f in GAME_FILES:
        shutil.copy2(build / f, site / f)
    # The page's own lines: the game's loading line, and the page's notices (the back gesture, a
    # new version, the hint to turn the phone), which the page draws in its own fonts.
    translations = json.loads((WEB.parent / "assets" / "i18n" / "translations.json").read_text())
    own = json.loads((WEB / "texts.json").read_text())
    if own["languages"] != translations["languages"]:
        sys.exit("site.py: web/texts.json lists other languages than the game's translations")
    texts = {"languages": translations["languages"],
             "texts": {"^loading": translations["texts"]["^loading"], **own["texts"]}}
    page = (WEB / "index.html").read_text().replace("__TEXTS__", json.dumps(texts, ensure_ascii=False))
    (site / "index.html").write_text(page)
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
        "icons": icons(site),
    }
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, indent=2) + "\n")
    version = write_service_worker(site)
    print(f"site: {site} (version {version})")


def write_service_worker(site):
    """The service worker for the site's files as they are, its cache named after their content;
    answers that name's version."""
    files = sorted(p.name for p in site.iterdir() if p.name != "sw.js")
    # The large icons are fetched by the browser only to install the page, not to play offline.
    cached = [f for f in files if f not in INSTALL_ONLY]
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    version = digest.hexdigest()[:12]
    sw = (WEB / "sw.js").read_text()
    sw = sw.replace("__VERSION__", version).replace("__FILES__", json.dumps(["./"] + cached))
    (site / "sw.js").write_text(sw)
    return version


if __name__ == "__main__":
    main()
