"""Writing node files (assets/FORMAT.md) from the layout scripts beside this one.

A script builds each document with document() and hands it to write(); run with --check, nothing
is written and finish() fails naming every committed file that differs from what the script makes.
"""
import json
import pathlib
import sys

SCENES = pathlib.Path(__file__).resolve().parents[2] / "assets" / "scenes"
FPS = 60
CHECK = "--check" in sys.argv[1:]
_stale = []


def document(root, animations, tracks):
    return {"format": "dayloop-node/1", "fps": FPS, "root": root,
            "animations": list(animations), "tracks": list(tracks)}


def write(file, doc):
    text = json.dumps(doc, indent=1) + "\n"
    path = SCENES / file
    if not CHECK:
        path.write_text(text)
    elif not path.exists() or path.read_text() != text:
        _stale.append(file)


def finish():
    if _stale:
        print("stale or missing: " + ", ".join(_stale), file=sys.stderr)
        sys.exit(1)
