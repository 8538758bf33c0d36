#!/usr/bin/env python3
"""Writes the node files of the main menu and its overlay into assets/scenes/.

    art/nodes/mainMenu.py           # write them
    art/nodes/mainMenu.py --check   # fail if a committed file differs from what this makes

The layout follows art/pictures/README.md (picture sizes are design points). Every tap target is
at least 70 by 70; the exit dialog and the privacy notice rest outside the screen, so that no touch
on the main menu can reach their buttons while they are not shown.
"""

import nodefile


def sprite(name, picture, position, **extra):
    node = {"type": "sprite", "name": name, "picture": picture, "position": list(position)}
    node.update(extra)
    return node


def nested(name, file, position, **extra):
    node = {"type": "file", "name": name, "file": file, "position": list(position)}
    node.update(extra)
    return node


def track(node, prop, *keys, ease=None):
    """keys: (frame, value) pairs; `ease` applies to every stretch."""
    out = []
    for frame, value in keys:
        key = {"frame": frame, "value": value}
        if ease:
            key["ease"] = ease
        out.append(key)
    return {"node": node, "property": prop, "keys": out}


def document(root, animations=(), tracks=()):
    return nodefile.document(root, [{"name": n, "start": s, "end": e} for n, s, e in animations], tracks)


def file_root(name, size, children, anchor=(0.5, 0.5)):
    return {"type": "node", "name": name, "size": list(size), "anchor": list(anchor), "children": children}


# --- main menu children -------------------------------------------------------------------------

def clouds():
    root = file_root("clouds", (640, 260), [
        sprite("cloud1", "mainMenu/cloud.png", (130, 170)),
        sprite("cloud2", "mainMenu/cloud.png", (480, 80), scale=0.8),
    ], anchor=(0, 0))
    # A slow drift there and back, so the loop has no seam.
    return document(root, [("ani0", 0, 480)], [
        track("cloud1", "position", (0, [130, 170]), (240, [200, 176]), (480, [130, 170]), ease="inOut"),
        track("cloud2", "position", (0, [480, 80]), (240, [410, 74]), (480, [480, 80]), ease="inOut"),
    ])


def bird(name):
    root = file_root(name, (90, 70), [sprite("body", "mainMenu/bird.png", (45, 35))])
    flap = [(f, "mainMenu/bird.png" if (f // 8) % 2 == 0 else "mainMenu/birdFlap.png") for f in range(0, 32, 8)]
    return document(root, [("ani0", 0, 32)], [
        track("body", "picture", *flap),
        track("body", "position", (0, [45, 35]), (16, [45, 40]), (32, [45, 35]), ease="inOut"),
    ])


def butterfly(name, phase):
    root = file_root(name, (80, 70), [sprite("wings", "mainMenu/butterfly.png", (40, 35))])
    # Wings flap with scale x; the body wanders in a small loop around its place.
    flaps = [(f, [1.0, 1.0] if (f // 6) % 2 == 0 else [0.35, 1.0]) for f in range(0, 121, 6)]
    path = [(0, [40, 35]), (30, [40 + 30 * phase, 55]), (60, [40, 70]), (90, [40 - 30 * phase, 55]), (120, [40, 35])]
    return document(root, [("ani0", 0, 120)], [
        track("wings", "scale", *flaps),
        track("wings", "position", *path, ease="inOut"),
    ])


def title():
    # Hidden until "ani0" brings it in.
    root = file_root("title", (500, 190), [sprite("logo", "mainMenu/title.png", (250, 95), opacity=0)])
    return document(root, [("ani0", 0, 40), ("ani1", 50, 90)], [
        # ani0: drops in with a little bounce.
        track("logo", "scale", (0, [0.2, 0.2]), (24, [1.1, 1.1]), (32, [0.95, 0.95]), (40, [1.0, 1.0]), ease="out"),
        track("logo", "opacity", (0, 0), (16, 255), (40, 255)),
        # ani1: a friendly wiggle.
        track("logo", "rotation", (50, 0), (60, -4), (70, 4), (80, -2), (90, 0), ease="inOut"),
    ])


def more():
    root = file_root("more", (120, 120), [sprite("btn", "mainMenu/more.png", (60, 60))])
    return document(root, [("ani0", 0, 90)], [
        track("btn", "rotation", (0, 0), (10, -8), (20, 8), (30, -4), (40, 0), (90, 0), ease="inOut"),
    ])


def play():
    root = file_root("play", (220, 220), [
        sprite("btn", "mainMenu/play.png", (110, 110)),
        {"type": "particle", "name": "Particle", "particle": "particles/explosionNew.plist",
         "position": [110, 110], "visible": False},
    ])
    return document(root, [("ani0", 0, 60)], [
        track("btn", "scale", (0, [1.0, 1.0]), (30, [1.08, 1.08]), (60, [1.0, 1.0]), ease="inOut"),
    ])


def girl():
    # Pieces placed as in the whole picture (240 x 440), about their joints.
    rig = {"type": "bone", "name": "rig", "children": [
        sprite("armL", "mainMenu/girlArm.png", (82, 221.6), anchor=[0.5, 0.88], rotation=24),
        sprite("armR", "mainMenu/girlArm.png", (158, 221.6), anchor=[0.5, 0.88], scale=[-1, 1], rotation=-24),
        sprite("body", "mainMenu/girlBody.png", (120, 226.8), anchor=[0.5, 0.96]),
        sprite("head", "mainMenu/girlHead.png", (120, 220.7), anchor=[0.5, 0.07]),
    ]}
    root = file_root("girl", (240, 440), [rig], anchor=(0.5, 0))
    return document(root, [("breathing", 0, 70), ("ani0", 80, 150), ("ani1", 160, 220), ("ani2", 230, 270)], [
        track("body", "scale", (0, [1, 1]), (35, [1.02, 1.03]), (70, [1, 1]), ease="inOut"),
        track("head", "position", (0, [120, 220.7]), (35, [120, 227]), (70, [120, 220.7]), ease="inOut"),
        # ani0: waves, with the hand away from the play button.
        track("armL", "rotation", (80, 24), (95, 110), (110, 80), (125, 110), (150, 24), ease="inOut"),
        # ani1: tilts her head one way and the other.
        track("head", "rotation", (160, 0), (175, 10), (195, -10), (220, 0), ease="inOut"),
        # ani2: a little hop.
        track("rig", "position", (230, [0, 0]), (245, [0, 30]), (260, [0, 0]), (265, [0, 4]), (270, [0, 0]),
              ease="out"),
    ])


def kitty():
    rig = {"type": "bone", "name": "rig", "children": [
        sprite("tail", "mainMenu/kittyTail.png", (132, 26), anchor=[0.143, 0.06]),
        sprite("body", "mainMenu/kittyBody.png", (105, 55)),
        sprite("head", "mainMenu/kittyHead.png", (95, 130)),
    ]}
    root = file_root("kitty", (200, 190), [rig], anchor=(0.5, 0))
    return document(root, [("breathing", 0, 70), ("ani0", 80, 140), ("ani1", 150, 210), ("ani2", 220, 260)], [
        track("body", "scale", (0, [1, 1]), (35, [1.03, 1.04]), (70, [1, 1]), ease="inOut"),
        # ani0: wags its tail.
        track("tail", "rotation", (80, 0), (95, 25), (110, -10), (125, 25), (140, 0), ease="inOut"),
        # ani1: looks up at the girl.
        track("head", "rotation", (150, 0), (165, -12), (195, -12), (210, 0), ease="inOut"),
        # ani2: a pounce on the spot.
        track("rig", "position", (220, [0, 0]), (235, [0, 24]), (250, [0, 0]), (260, [0, 0]), ease="out"),
    ])


# Where each child rests on the menu once everything has come in.
GIRL_HOME = (135, 40)
KITTY_HOME = (505, 215)


def main_page():
    children = [
        sprite("garden", "mainMenu/bg.png", (320, 480)),  # not "bg": runner paths say "bg/yes"
        nested("clouds", "clouds.csb", (0, 640)),
        nested("bird1", "bird1.csb", (-100, 800)),
        nested("bird2", "bird2.csb", (-100, 740)),
        nested("bird3", "bird3.csb", (-100, 690)),
        nested("butterFly1", "butterFly1.csb", (90, 520)),
        nested("butterFly2", "butterFly2.csb", (560, 470)),
        nested("title", "title.csb", (320, 850)),
        # Off stage until "characterCome" walks them in.
        nested("girl", "girl.csb", (-200, GIRL_HOME[1])),
        nested("kitty", "kitty.csb", (840, KITTY_HOME[1])),
        nested("more", "more.csb", (540, 150)),
        nested("play", "play.csb", (320, 290)),
    ]
    root = {"type": "node", "name": "mainPage", "size": [640, 960], "children": children}
    birds = [
        # (name, height, start frame of its flight): they cross one after another, facing right.
        ("bird1", 800, 0),
        ("bird2", 740, 60),
        ("bird3", 690, 130),
    ]
    flights = []
    start = 100
    for name, y, delay in birds:
        f0 = start + delay
        keys = [(start, [-100, y]), (f0, [-100, y]), (f0 + 300, [740, y + 40]), (start + 480, [740, y + 40])]
        # A bird that leaves at once needs no waiting key.
        flights.append(track(name, "position", *[k for i, k in enumerate(keys) if i == 0 or k[0] != keys[i - 1][0]]))
    return document(root, [("characterCome", 0, 60), ("birdsAni", start, start + 480)], [
        track("girl", "position", (0, [-200, GIRL_HOME[1]]), (60, list(GIRL_HOME)), ease="out"),
        track("kitty", "position", (10, [840, KITTY_HOME[1]]), (60, list(KITTY_HOME)), ease="out"),
        *flights,
    ])


# --- overlay ------------------------------------------------------------------------------------

MODAL_SHOWN = [320, 480]
MODAL_REST = [320, -400]  # wholly below the screen


def main_ad_port():
    children = [
        sprite("ad", "overlay/adPanel.png", (320, 480), children=[sprite("cross", "overlay/cross.png", (440, 560))]),
        {"type": "node", "name": "newImg", "position": [320, 110], "size": [560, 150], "anchor": [0.5, 0.5],
         "children": [sprite("newAppImages", "overlay/newApps.png", (280, 75))]},
        sprite("privacyBtn", "overlay/privacyBtn.png", (70, 50)),
        sprite("modal", "overlay/modal.png", MODAL_REST, children=[
            sprite("cross", "overlay/cross.png", (500, 600)),
            # The code moves it 6 points right when the overlay is made.
            sprite("link", "overlay/link.png", (264, 118), visible=False),
            sprite("btnOk", "overlay/ok.png", (270, 52)),
        ]),
    ]
    root = file_root("mainAdPort", (640, 960), children)
    return document(root, [("policyInComing", 0, 24), ("policyOutGoing", 30, 54)], [
        track("modal", "position", (0, MODAL_REST), (24, MODAL_SHOWN), ease="out"),
        track("modal", "position", (30, MODAL_SHOWN), (54, MODAL_REST), ease="in"),
    ])


# Shown, its buttons lie above the play button; at rest the whole dialog is above the screen.
DIALOG_SHOWN = [320, 600]
DIALOG_REST = [320, 1300]


def exit_menu():
    children = [
        sprite("bg", "exitMenu/bg.png", DIALOG_REST, children=[
            sprite("yes", "exitMenu/yes.png", (140, 90)),
            sprite("no", "exitMenu/no.png", (380, 90)),
        ]),
    ]
    root = file_root("exitMenu", (640, 960), children)
    return document(root, [("exitIn", 0, 20), ("exitOut", 30, 48)], [
        track("bg", "position", (0, DIALOG_REST), (16, [320, 580]), (20, DIALOG_SHOWN), ease="out"),
        track("bg", "position", (30, DIALOG_SHOWN), (48, DIALOG_REST), ease="in"),
    ])


def merged(doc):
    """A node may have one track per property: join tracks of the same node and property."""
    joined = {}
    for t in doc["tracks"]:
        key = (t["node"], t["property"])
        if key in joined:
            joined[key]["keys"].extend(t["keys"])
        else:
            joined[key] = {"node": t["node"], "property": t["property"], "keys": list(t["keys"])}
    for t in joined.values():
        t["keys"].sort(key=lambda k: k["frame"])
    doc["tracks"] = list(joined.values())
    return doc


FILES = {
    "mainPage.csb": main_page,
    "clouds.csb": clouds,
    "bird1.csb": lambda: bird("bird1"),
    "bird2.csb": lambda: bird("bird2"),
    "bird3.csb": lambda: bird("bird3"),
    "butterFly1.csb": lambda: butterfly("butterFly1", 1),
    "butterFly2.csb": lambda: butterfly("butterFly2", -1),
    "title.csb": title,
    "more.csb": more,
    "play.csb": play,
    "girl.csb": girl,
    "kitty.csb": kitty,
    "mainAdPort.csb": main_ad_port,
    "exitMenu.csb": exit_menu,
}


if __name__ == "__main__":
    for name, make in FILES.items():
        nodefile.write(name, merged(make()))
    nodefile.finish()
