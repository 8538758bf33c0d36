"""Building blocks of the node files (assets/FORMAT.md) that every layout script here uses.

    from builder import sprite, node, bone, nested, zone, Timeline, write, finish

Positions are design points (origin bottom left); timelines run at 60 frames a second. A script
builds its trees from these, keys its animations on a Timeline, hands both to write() and calls
finish() at the end: with --check nothing is written and finish() fails, naming every committed
file that differs from what the script makes.
"""
import nodefile

FPS = nodefile.FPS


def _with(d, extra):
    d.update(extra)
    return d


def node(name, pos=(0, 0), **extra):
    """A plain node; `type` in extra makes it another kind (see bone, nested)."""
    kind = extra.pop("type", "node")
    return _with({"type": kind, "name": name, "position": list(pos)}, extra)


def sprite(name, picture, pos=(0, 0), **extra):
    return _with({"type": "sprite", "name": name, "picture": picture, "position": list(pos)}, extra)


def bone(name, pos=(0, 0), **extra):
    return node(name, pos, type="bone", **extra)


def nested(name, file, pos=(0, 0), **extra):
    """Another node file placed as a child; its timeline is the game's to run."""
    return _with({"type": "file", "name": name, "file": file, "position": list(pos)}, extra)


def zone(name, centre, size, **extra):
    """A drop or tap area: nothing drawn, only its box counts."""
    return node(name, centre, size=list(size), anchor=[0.5, 0.5], **extra)


class Timeline:
    """Named animations over per-node tracks, keyed in any order.

    Either give each animation its frames (anim), or lay them end to end with clip(), which keys
    in frames from the clip's own start and leaves `gap` frames between clips; frame 0 stays free
    for the rest pose (rest_pose)."""

    def __init__(self, gap=10):
        self.animations = []
        self.tracks = {}  # (node, property) -> [key]
        self.gap = gap
        self.cursor = gap

    def anim(self, name, start, end):
        self.animations.append({"name": name, "start": start, "end": end})

    def clip(self, name, length):
        clip = Clip(self, name, self.cursor, length)
        self.anim(name, self.cursor, self.cursor + length)
        self.cursor += length + self.gap
        return clip

    def rest_pose(self, root):
        """Every track without a key at frame 0 gets its node's own value there, so that going to
        frame 0 shows the layout as written."""
        nodes = {}

        def index(n):
            nodes.setdefault(n["name"], n)
            for child in n.get("children", []):
                index(child)
        index(root)
        defaults = {"position": [0, 0], "scale": [1, 1], "rotation": 0, "opacity": 255, "visible": True}
        for (name, prop), ks in self.tracks.items():
            if any(k["frame"] == 0 for k in ks):
                continue
            n = nodes[name]
            value = n.get(prop, defaults.get(prop))
            if prop == "scale" and not isinstance(value, list):
                value = [value, value]
            ks.append({"frame": 0, "value": value})

    def key(self, node_name, prop, frame, value, ease=None):
        k = {"frame": frame, "value": value}
        if ease:
            k["ease"] = ease
        self.tracks.setdefault((node_name, prop), []).append(k)

    def keys(self, node_name, prop, pairs, ease=None):
        """pairs: (frame, value) or (frame, value, ease)."""
        for pair in pairs:
            self.key(node_name, prop, pair[0], pair[1], pair[2] if len(pair) > 2 else ease)

    def out(self):
        return self.animations, [{"node": n, "property": p, "keys": sorted(ks, key=lambda k: k["frame"])}
                                 for (n, p), ks in self.tracks.items()]


class Clip:
    """One animation of a Timeline; frames count from its start and must lie inside it."""

    def __init__(self, timeline, name, start, length):
        self.timeline, self.name, self.start, self.length = timeline, name, start, length

    def key(self, node_name, prop, frame, value, ease=None):
        assert 0 <= frame <= self.length, (self.name, node_name, frame)
        self.timeline.key(node_name, prop, self.start + frame, value, ease)
        return self

    def keys(self, node_name, prop, pairs, ease=None):
        for pair in pairs:
            self.key(node_name, prop, pair[0], pair[1], pair[2] if len(pair) > 2 else ease)
        return self


def write(file, root, timeline=None):
    animations, tracks = (timeline or Timeline()).out()
    nodefile.write(file, nodefile.document(root, animations, tracks))


finish = nodefile.finish
