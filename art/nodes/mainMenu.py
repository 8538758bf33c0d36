#!/usr/bin/env python3
"""Writes the node files of the main menu and its overlay into assets/scenes/.

    art/nodes/mainMenu.py           # write them
    art/nodes/mainMenu.py --check   # fail if a committed file differs from what this makes

The layout follows art/pictures/README.md (picture sizes are design points). Every tap target is
at least 70 by 70; the exit dialog and the privacy notice rest outside the screen, so that no touch
on the main menu can reach their buttons while they are not shown.
"""

from builder import (sprite, node, bone, nested, particle, root, Timeline, write, finish, there_and_back, pulse,
                     girl_arm, girl_body, girl_head)

CENTRE = [0.5, 0.5]


# --- main menu children -------------------------------------------------------------------------

def clouds():
    tree = root("clouds", [
        sprite("cloud1", "mainMenu/cloud.png", (130, 170)),
        sprite("cloud2", "mainMenu/cloud.png", (480, 80), scale=0.8),
    ], size=(640, 260), anchor=[0, 0])
    # A slow drift there and back, so the loop has no seam.
    t = Timeline()
    t.anim("ani0", 0, 480)
    there_and_back(t, "cloud1", "position", 0, 480, [130, 170], [200, 176])
    there_and_back(t, "cloud2", "position", 0, 480, [480, 80], [410, 74])
    return tree, t


def bird(name):
    tree = root(name, [sprite("body", "mainMenu/bird.png", (45, 35))], size=(90, 70), anchor=CENTRE)
    t = Timeline()
    t.anim("ani0", 0, 32)
    t.keys("body", "picture", [(f, "mainMenu/bird.png" if (f // 8) % 2 == 0 else "mainMenu/birdFlap.png")
                               for f in range(0, 32, 8)])
    there_and_back(t, "body", "position", 0, 32, [45, 35], [45, 40])
    return tree, t


def butterfly(name, phase):
    tree = root(name, [sprite("wings", "mainMenu/butterfly.png", (40, 35))], size=(80, 70), anchor=CENTRE)
    # Wings flap with scale x; the body wanders in a small loop around its place.
    t = Timeline()
    t.anim("ani0", 0, 120)
    t.keys("wings", "scale", [(f, [1.0, 1.0] if (f // 6) % 2 == 0 else [0.35, 1.0]) for f in range(0, 121, 6)])
    t.keys("wings", "position", [(0, [40, 35]), (30, [40 + 30 * phase, 55]), (60, [40, 70]),
                                 (90, [40 - 30 * phase, 55]), (120, [40, 35])], "inOut")
    return tree, t


def title():
    # Hidden until "ani0" brings it in.
    tree = root("title", [sprite("logo", "mainMenu/title.png", (250, 95), opacity=0)], size=(500, 190),
                anchor=CENTRE)
    t = Timeline()
    t.anim("ani0", 0, 40)
    t.anim("ani1", 50, 90)
    # ani0: drops in with a little bounce.
    t.keys("logo", "scale", [(0, [0.2, 0.2]), (24, [1.1, 1.1]), (32, [0.95, 0.95]), (40, [1.0, 1.0])], "out")
    t.keys("logo", "opacity", [(0, 0), (16, 255), (40, 255)])
    # ani1: a friendly wiggle.
    t.keys("logo", "rotation", [(50, 0), (60, -4), (70, 4), (80, -2), (90, 0)], "inOut")
    return tree, t


def more():
    tree = root("more", [sprite("btn", "mainMenu/more.png", (60, 60))], size=(120, 120), anchor=CENTRE)
    t = Timeline()
    t.anim("ani0", 0, 90)
    t.keys("btn", "rotation", [(0, 0), (10, -8), (20, 8), (30, -4), (40, 0), (90, 0)], "inOut")
    return tree, t


def play():
    tree = root("play", [
        sprite("btn", "mainMenu/play.png", (110, 110)),
        particle("Particle", "particles/explosionNew.plist", (110, 110), visible=False),
    ], size=(220, 220), anchor=CENTRE)
    t = Timeline()
    t.anim("ani0", 0, 60)
    pulse(t, "btn", 0, 60, 1.08, base=1.0)
    return tree, t


def girl():
    # Pieces placed as in the whole picture (240 x 440), about their joints.
    rig = bone("rig", None, children=[
        girl_arm("armL", (82, 221.6), rotation=24),
        girl_arm("armR", (158, 221.6), scale=[-1, 1], rotation=-24),
        girl_body("body", (120, 226.8)),
        girl_head("head", (120, 220.7)),
    ])
    tree = root("girl", [rig], size=(240, 440), anchor=[0.5, 0])
    t = Timeline()
    for name, start, end in [("breathing", 0, 70), ("ani0", 80, 150), ("ani1", 160, 220), ("ani2", 230, 270)]:
        t.anim(name, start, end)
    there_and_back(t, "body", "scale", 0, 70, [1, 1], [1.02, 1.03])
    there_and_back(t, "head", "position", 0, 70, [120, 220.7], [120, 227])
    # ani0: waves, with the hand away from the play button.
    t.keys("armL", "rotation", [(80, 24), (95, 110), (110, 80), (125, 110), (150, 24)], "inOut")
    # ani1: tilts her head one way and the other.
    t.keys("head", "rotation", [(160, 0), (175, 10), (195, -10), (220, 0)], "inOut")
    # ani2: a little hop.
    t.keys("rig", "position", [(230, [0, 0]), (245, [0, 30]), (260, [0, 0]), (265, [0, 4]), (270, [0, 0])], "out")
    return tree, t


def kitty():
    rig = bone("rig", None, children=[
        sprite("tail", "mainMenu/kittyTail.png", (132, 26), anchor=[0.143, 0.06]),
        sprite("body", "mainMenu/kittyBody.png", (105, 55)),
        sprite("head", "mainMenu/kittyHead.png", (95, 130)),
    ])
    tree = root("kitty", [rig], size=(200, 190), anchor=[0.5, 0])
    t = Timeline()
    for name, start, end in [("breathing", 0, 70), ("ani0", 80, 140), ("ani1", 150, 210), ("ani2", 220, 260)]:
        t.anim(name, start, end)
    there_and_back(t, "body", "scale", 0, 70, [1, 1], [1.03, 1.04])
    # ani0: wags its tail.
    t.keys("tail", "rotation", [(80, 0), (95, 25), (110, -10), (125, 25), (140, 0)], "inOut")
    # ani1: looks up at the girl.
    t.keys("head", "rotation", [(150, 0), (165, -12), (195, -12), (210, 0)], "inOut")
    # ani2: a pounce on the spot.
    t.keys("rig", "position", [(220, [0, 0]), (235, [0, 24]), (250, [0, 0]), (260, [0, 0])], "out")
    return tree, t


# Where each child rests on the menu once everything has come in.
GIRL_HOME = (135, 40)
KITTY_HOME = (505, 215)
# (name, height, start frame of its flight): they cross one after another, facing right.
BIRDS = [("bird1", 800, 0), ("bird2", 740, 60), ("bird3", 690, 130)]
FLIGHTS = 100  # "birdsAni" starts here and lasts 480 frames


def main_page():
    children = [
        sprite("garden", "mainMenu/bg.png", (320, 480)),  # not "bg": runner paths say "bg/yes"
        nested("clouds", "clouds.csb", (0, 640)),
        *[nested(name, name + ".csb", (-100, y)) for name, y, _ in BIRDS],
        nested("butterFly1", "butterFly1.csb", (90, 520)),
        nested("butterFly2", "butterFly2.csb", (560, 470)),
        nested("title", "title.csb", (320, 850)),
        # Off stage until "characterCome" walks them in.
        nested("girl", "girl.csb", (-200, GIRL_HOME[1])),
        nested("kitty", "kitty.csb", (840, KITTY_HOME[1])),
        nested("more", "more.csb", (540, 150)),
        nested("play", "play.csb", (320, 290)),
    ]
    t = Timeline()
    t.anim("characterCome", 0, 60)
    t.anim("birdsAni", FLIGHTS, FLIGHTS + 480)
    t.keys("girl", "position", [(0, [-200, GIRL_HOME[1]]), (60, list(GIRL_HOME))], "out")
    t.keys("kitty", "position", [(10, [840, KITTY_HOME[1]]), (60, list(KITTY_HOME))], "out")
    for name, y, delay in BIRDS:
        f0 = FLIGHTS + delay
        keys = [(FLIGHTS, [-100, y]), (f0, [-100, y]), (f0 + 300, [740, y + 40]), (FLIGHTS + 480, [740, y + 40])]
        # A bird that leaves at once needs no waiting key.
        t.keys(name, "position", [k for i, k in enumerate(keys) if i == 0 or k[0] != keys[i - 1][0]])
    return root("mainPage", children, size=(640, 960)), t


# --- overlay ------------------------------------------------------------------------------------

MODAL_SHOWN = [320, 480]
MODAL_REST = [320, -400]  # wholly below the screen


def main_ad_port():
    children = [
        sprite("ad", "overlay/adPanel.png", (320, 480), children=[sprite("cross", "overlay/cross.png", (440, 560))]),
        node("newImg", (320, 110), size=[560, 150], anchor=CENTRE,
             children=[sprite("newAppImages", "overlay/newApps.png", (280, 75))]),
        sprite("privacyBtn", "overlay/privacyBtn.png", (70, 50)),
        sprite("modal", "overlay/modal.png", MODAL_REST, children=[
            sprite("cross", "overlay/cross.png", (500, 600)),
            # A tap target (72 high, just above "btnOk"); the code moves it 6 points right.
            sprite("link", "overlay/link.png", (264, 132), visible=False),
            sprite("btnOk", "overlay/ok.png", (270, 52)),
        ]),
    ]
    t = Timeline()
    t.anim("policyInComing", 0, 24)
    t.anim("policyOutGoing", 30, 54)
    t.keys("modal", "position", [(0, MODAL_REST), (24, MODAL_SHOWN)], "out")
    t.keys("modal", "position", [(30, MODAL_SHOWN), (54, MODAL_REST)], "in")
    return root("mainAdPort", children, size=(640, 960), anchor=CENTRE), t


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
    t = Timeline()
    t.anim("exitIn", 0, 20)
    t.anim("exitOut", 30, 48)
    t.keys("bg", "position", [(0, DIALOG_REST), (16, [320, 580]), (20, DIALOG_SHOWN)], "out")
    t.keys("bg", "position", [(30, DIALOG_SHOWN), (48, DIALOG_REST)], "in")
    return root("exitMenu", children, size=(640, 960), anchor=CENTRE), t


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
        write(name, *make())
    finish()
