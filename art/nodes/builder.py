"""Building blocks of the node files (assets/FORMAT.md) that every layout script here uses.

    from builder import sprite, node, bone, nested, zone, Timeline, write, finish

Positions are design points (origin bottom left); timelines run at 60 frames a second. A script
builds its trees from these, keys its animations on a Timeline (absolute frames) or a Doc (one
animation after another, each keyed in its own frames), hands them to write() and calls finish() at
the end: with --check nothing is written and finish() fails, naming every committed file that
differs from what the script makes.

Members are written in the order given, so a script that keeps its keyword arguments in the same
order keeps its files byte for byte. A position of None leaves the member out (a file's root, or a
node that names its position later among its other members).
"""
import nodefile

FPS = nodefile.FPS


def _with(d, extra):
    d.update(extra)
    return d


def _placed(d, pos):
    if pos is not None:
        d["position"] = list(pos)
    return d


# --- nodes ----------------------------------------------------------------------------------------

def node(name, pos=(0, 0), **extra):
    """A plain node; `type` in extra makes it another kind (see bone, nested)."""
    kind = extra.pop("type", "node")
    return _with(_placed({"type": kind, "name": name}, pos), extra)


def sprite(name, picture, pos=(0, 0), **extra):
    return _with(_placed({"type": "sprite", "name": name, "picture": picture}, pos), extra)


def bone(name, pos=(0, 0), **extra):
    return node(name, pos, type="bone", **extra)


def nested(name, file, pos=(0, 0), **extra):
    """Another node file placed as a child; its timeline is the game's to run."""
    return _with(_placed({"type": "file", "name": name, "file": file}, pos), extra)


def particle(name, file, pos=(0, 0), **extra):
    """A particle effect (a *.plist); it starts running when the file is loaded."""
    return _with(_placed({"type": "particle", "name": name, "particle": file}, pos), extra)


def zone(name, centre, size, **extra):
    """A drop or tap area: nothing drawn, only its box counts."""
    return node(name, centre, size=list(size), anchor=[0.5, 0.5], **extra)


def root(name, children, size=None, **extra):
    """The root node of a file: no position (the game or the nesting file places it)."""
    d = {"type": "node", "name": name}
    if size is not None:
        d["size"] = list(size)
    d.update(extra)
    d["children"] = list(children)
    return d


# --- timelines ------------------------------------------------------------------------------------

_DEFAULTS = {"position": [0, 0], "scale": [1, 1], "rotation": 0, "opacity": 255, "visible": True}


def find(tree, name):
    """The node a track of this name animates: breadth first, as the game finds it; None if absent."""
    level = [tree]
    while level:
        for n in level:
            if n.get("name") == name:
                return n
        level = [c for n in level for c in n.get("children", [])]
    return None


def start_value(n, prop):
    """The value a node starts with, as the game reads it from the tree (defaults where unset)."""
    if prop == "picture":
        return n["picture"]
    value = n.get(prop, _DEFAULTS[prop])
    if prop == "scale" and not isinstance(value, list):
        value = [value, value]
    return value


class Timeline:
    """Named animations over per-node tracks, keyed in any order.

    replace=True: a key at a frame already keyed on that track takes the earlier key's place, so a
    general pose keyed first can be overruled by what one animation needs."""

    def __init__(self, replace=False):
        self.animations = []
        self.tracks = {}  # (node, property) -> [key]
        self.replace = replace

    def anim(self, name, start, end):
        self.animations.append({"name": name, "start": start, "end": end})

    def key(self, node_name, prop, frame, value, ease=None):
        k = {"frame": frame, "value": value}
        if ease:
            k["ease"] = ease
        track = self.tracks.setdefault((node_name, prop), [])
        if self.replace:
            track[:] = [old for old in track if old["frame"] != frame]
        track.append(k)

    def keys(self, node_name, prop, pairs, ease=None):
        """pairs: (frame, value) or (frame, value, ease)."""
        for pair in pairs:
            self.key(node_name, prop, pair[0], pair[1], pair[2] if len(pair) > 2 else ease)

    def start_keys(self, tree):
        """Key every track without a key at frame 0 with its node's starting value from the tree, so
        that "go to frame 0 and pause" shows the starting pose."""
        for (name, prop), track in self.tracks.items():
            if all(k["frame"] != 0 for k in track):
                n = find(tree, name)
                assert n is not None, "no node %r for its %s track" % (name, prop)
                track.insert(0, {"frame": 0, "value": start_value(n, prop)})

    def out(self):
        return self.animations, [{"node": n, "property": p, "keys": sorted(ks, key=lambda k: k["frame"])}
                                 for (n, p), ks in self.tracks.items()]


def write(file, root, timeline=None):
    animations, tracks = (timeline or Timeline()).out()
    nodefile.write(file, nodefile.document(root, animations, tracks))


finish = nodefile.finish


class Doc:
    """A file whose animations follow one another, `gap` frames apart, each keyed in its own frames.

    Every tracked node gets a key at frame 0 with its starting value (go to frame 0 and pause shows
    the starting pose), and a key given twice at one frame keeps the later one. An animation should
    begin with keys for what it moves, so that it never inherits a pose from one cut short.

        d = Doc([sprite("cup", "scene9/cup.png", (320, 400))])
        a = d.anim("cupAni", 60)           # frames 10..70 of the file
        pulse(a, "cup", 0, a.length, 1.1)  # frames of the animation: 0..60
        d.write("scene9.csb")
    """

    def __init__(self, children, size=(640, 960), name="root", gap=10):
        self.root = root(name, children, size)
        self.timeline = Timeline(replace=True)
        self.gap = gap
        self.cursor = gap

    def anim(self, name, length):
        return Anim(self, name, length)

    def write(self, file):
        self.timeline.start_keys(self.root)
        write(file, self.root, self.timeline)


class Anim:
    """One animation of a Doc: frames 0..length of its own; keys() eases "inOut" unless told."""

    def __init__(self, doc, name, length):
        self.doc, self.start, self.length = doc, doc.cursor, length
        doc.timeline.anim(name, self.start, self.start + length)
        doc.cursor += length + doc.gap

    def key(self, name, prop, frame, value, ease=None):
        assert find(self.doc.root, name) is not None, name
        assert 0 <= frame <= self.length, (name, frame)
        self.doc.timeline.key(name, prop, self.start + frame, value, ease)
        return self

    def keys(self, name, prop, pairs, ease="inOut"):
        """pairs: (frame, value) or (frame, value, ease)."""
        for pair in pairs:
            self.key(name, prop, pair[0], pair[1], pair[2] if len(pair) > 2 else ease)
        return self

    def slide(self, name, frm, to, frames, ease="out"):
        """From `frm` at the start to `to` at `frames`."""
        return self.key(name, "position", 0, frm, ease).key(name, "position", frames, to)

    def pop_in(self, name, frame, scale=1.0):
        """Hidden at the start; at `frame` it shows and grows from half its size in 12 frames."""
        self.key(name, "visible", 0, False).key(name, "visible", frame, True)
        half = scale * 0.5
        return self.key(name, "scale", frame, [half, half], "out").key(name, "scale", frame + 12, [scale, scale])


# --- motions for a Timeline or an Anim (anything with keys(node, prop, pairs, ease)) --------------

def there_and_back(keyer, name, prop, start, end, rest, away, ease="inOut"):
    """At `rest` on `start` and `end`, at `away` half way between: a bob, a breath, a nudge."""
    keyer.keys(name, prop, [(start, rest), ((start + end) // 2, away), (end, rest)], ease)


def pulse(keyer, name, start, end, peak, base=1):
    """The node swells to `peak` times its size half way and back: "this one"."""
    there_and_back(keyer, name, "scale", start, end, [base, base], [base * peak, base * peak])


# --- the girl -------------------------------------------------------------------------------------
# The main menu's girl, also the bathroom's and the breakfast's: three pictures, each turning about
# its joint when it is placed by these (the anchor lies on the joint).

GIRL_HEAD = "mainMenu/girlHead.png"
GIRL_BODY = "mainMenu/girlBody.png"
GIRL_ARM = "mainMenu/girlArm.png"
SHOULDER = (0.5, 0.88)  # near the top of an arm
NECK = (0.5, 0.96)      # the top of the body
CHIN = (0.5, 0.07)      # the bottom of the head


def girl_arm(name, pos=(0, 0), **extra):
    return sprite(name, GIRL_ARM, pos, anchor=list(SHOULDER), **extra)


def girl_body(name, pos=(0, 0), **extra):
    return sprite(name, GIRL_BODY, pos, anchor=list(NECK), **extra)


def girl_head(name, pos=(0, 0), **extra):
    return sprite(name, GIRL_HEAD, pos, anchor=list(CHIN), **extra)


# --- the window behind the dressing, the breakfast and the outfit ------------------------------
# The game (WindowScenery) takes "curtain1", "curtain2", "bird1" and "bird2" from the root, loops
# "ani0" on each, and flies the birds from these places: bird1 right to left, bird2 left to right.

BIRD1_START = (800, 796)
BIRD2_START = (-100, 696)
CURTAIN_RAIL = (0.5, 1)  # a curtain hangs from the middle of its top edge


def window_birds(glass=None, **extra):
    """(bird1, bird2): the main menu's birds, bird1 turned to fly right to left. `glass`, the
    window's pane as (x, y, width, height) in the root's space, keeps them drawn only there, for a
    room whose picture shows its window rather than leaving a hole for it."""
    if glass:
        extra["clip"] = list(glass)
    return (nested("bird1", "bird1.csb", BIRD1_START, scale=[-1, 1], **extra),
            nested("bird2", "bird2.csb", BIRD2_START, **extra))


def window_curtains(files, left, right, mirror_right=False, **extra):
    """(curtain1, curtain2) from files (each its own "ani0"), hung at `left` and `right`;
    mirror_right turns the second one about, for a file drawn for the left side."""
    flip = {"scale": [-1, 1]} if mirror_right else {}
    return (nested("curtain1", files[0], left, **extra),
            nested("curtain2", files[1], right, **flip, **extra))


def curtain_cloth(name, picture, pos=None, **extra):
    """The cloth of a curtain file, hanging from its rail so that it sways about it."""
    return sprite(name, picture, pos, anchor=list(CURTAIN_RAIL), **extra)


# --- the dressing room's girl ---------------------------------------------------------------------
# The girl of the dressing and of the outfit (scene2/head.png, body.png, arm.png, leg.png): a
# skeleton whose pictures and parts the activities change by bone path. These place her joints, so
# that she stands and moves alike on both screens; each activity says what hangs on them.

HEAD_CHIN = [0.5, 14 / 210]  # scene2/head.png and the hair drawn on its canvas
HIPS = [0.5, 0]              # the body and the clothes on its canvas (parts/girlBody.svg)
ARM_SHOULDER = [0.5, 0.883]  # scene2/arm.png


def leg_layer(name, picture, **extra):
    """A picture on the canvas of one leg (scene2/leg.png, 44 by 96, the foot at the bottom)."""
    return sprite(name, picture, None, anchor=[0.5, 0], position=[0, -56], **extra)


def dressing_legs(layers):
    """Her legs: "rightLeg1Bone" and "leftLeg1Bone" at the hips, each with its "...Leg2Bone" at the
    knee holding layers(side) (leg_layer pictures, the bare leg first)."""
    return [bone(side + "Leg1Bone", (x, 100), z=-2,
                 children=[bone(side + "Leg2Bone", (0, -40), children=layers(side))])
            for side, x in (("right", -19), ("left", 19))]


def dressing_shoulders(layers):
    """Her shoulders: "rightShoulderBone" and "leftShoulderBone", the arms hanging 24 degrees out,
    holding layers(side) (the arm first, anchored at ARM_SHOULDER)."""
    return [bone(side + "ShoulderBone", (x, 214), rotation=rotation, z=-1, children=layers(side))
            for side, x, rotation in (("right", -38, 24), ("left", 38, -24))]


def dressing_hair(layers):
    """Where her bunches sit: "rightHairBone" and "leftHairBone", holding layers(side)."""
    return [bone(side + "HairBone", (x, 82), z=4, children=layers(side))
            for side, x in (("right", -84), ("left", 84))]


def dressing_face(children):
    """Her head: "faceBone" at the neck, holding the head (anchored at HEAD_CHIN) and what she wears
    on it."""
    return bone("faceBone", (0, 212), z=5, children=children)


def dressing_girl(children):
    """The file's root "girl" (200 by 420, standing on its anchor) with "mainBone" holding children."""
    return root("girl", [bone("mainBone", (100, 0), children=children)], size=(200, 420), anchor=[0.5, 0])
