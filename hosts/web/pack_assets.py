#!/usr/bin/env python3
"""Lays out the game's assets for the browser page: pack_assets.py ASSETS OUT

OUT/core.pack    every node file, particle file and other small document, one after another, which
                 the page puts into its file system before the game starts;
OUT/assets/      the pictures and sounds as files of their own, fetched when the game first needs
                 each one, and the pages that ship with the game (in the pack too), which the
                 page opens in a new tab;
OUT/assets.json  what is where: {"core": [[NAME, BYTES], ...] in core.pack's order,
                 "pictures": {NAME: [WIDTH, HEIGHT, BIT DEPTH, COLOUR TYPE, BYTES]} (the PNG
                 header's first fields and the file's size), "sounds": [NAME, ...]}.
Names are relative to the asset folder, with "/" between folders."""

import json
import os
import shutil
import struct
import sys

PICTURES = (".png",)
PAGES = (".html",)
SOUNDS = (".mp3", ".wav")
LEFT_OUT = (".md",)  # the formats' description is for people


def png_facts(path):
    with open(path, "rb") as f:
        head = f.read(26)
    if len(head) < 26 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        sys.exit(f"pack_assets.py: {path} is not a PNG picture")
    width, height, depth, colour = struct.unpack(">IIBB", head[16:26])
    return [width, height, depth, colour, os.path.getsize(path)]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    assets, out = sys.argv[1], sys.argv[2]
    names = []
    for folder, subfolders, files in os.walk(assets):
        subfolders.sort()
        for name in sorted(files):
            if not name.startswith("."):
                names.append(os.path.relpath(os.path.join(folder, name), assets).replace(os.sep, "/"))
    listing = {"core": [], "pictures": {}, "sounds": []}
    with open(os.path.join(out, "core.pack"), "wb") as pack:
        for name in names:
            source = os.path.join(assets, name)
            lower = name.lower()
            if lower.endswith(LEFT_OUT):
                continue
            if lower.endswith(PICTURES + SOUNDS):
                target = os.path.join(out, "assets", name)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                shutil.copyfile(source, target)
                if lower.endswith(PICTURES):
                    listing["pictures"][name] = png_facts(source)
                else:
                    listing["sounds"].append(name)
                continue
            if lower.endswith(PAGES):
                target = os.path.join(out, "assets", name)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                shutil.copyfile(source, target)
            with open(source, "rb") as f:
                data = f.read()
            pack.write(data)
            listing["core"].append([name, len(data)])
    with open(os.path.join(out, "assets.json"), "w", encoding="utf-8") as f:
        json.dump(listing, f, ensure_ascii=False, separators=(",", ":"))


main()
