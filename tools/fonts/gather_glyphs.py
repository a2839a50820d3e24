#!/usr/bin/python3
"""Prints every character the game can draw: printable ASCII (numbers, the "+" of the score
pop-up, punctuation), every translation, the texts written in the scenes themselves, and the
language table's names of the drop-down."""
import json
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
chars = {chr(c) for c in range(0x20, 0x7F)}
chars.add("\u00a0")
translations = json.loads((root / "assets/i18n/translations.json").read_text(encoding="utf-8"))
for texts in translations["texts"].values():
    for text in texts:
        chars.update(text)
literal = re.compile(r'"((?:[^"\\]|\\.)*)"')
sources = sorted((root / "src/scenes").glob("*.cpp")) + [root / "src/engine/services/Languages.cpp"]
for source in sources:
    for match in literal.finditer(source.read_text(encoding="utf-8")):
        chars.update(match.group(1))
sys.stdout.write("".join(sorted(chars)))
