#!/usr/bin/env python3
"""Writes the laundry activity's node files into assets/scenes/: the room with the machine and the
dirty clothes "5thScene.csb", the machine "washingMachine.csb", the drying-rack group
"scene5th3rdPart.csb" and the folding group "scene5th4part.csb" (both nested in the room hidden,
at the origin unscaled), their trees and clouds ("tree1.csb".."tree5.csb", "cutton1.csb",
"cutton2.csb"), the three girls and the hint hand "scene5thIndication.csb".
Positions are design points (origin bottom left); timelines run at 60 frames a second.

    art/nodes/scene5.py           # write them
    art/nodes/scene5.py --check   # fail if a committed file differs from what this makes

The clothes keep one colour and pattern through the whole wash: T-shirt red with a star, dress
yellow with flowers, jeans, green striped socks, purple spotted skirt, orange striped towel."""
import math

from builder import sprite, node, bone, nested, zone, Timeline, write, finish, girl_arm, girl_body, girl_head

HAND = "scene2/hand.png"  # the hint hand of every activity; its fingertip is its position
HAND_ANCHOR = [0.175, 0.94]


def pic(name):
    return "scene5/%s.png" % name


# ---------------------------------------------------------------- the room: washing and unloading
MACHINE_AT = (60, 240)        # the machine's origin in the room
DRUM = (220, 180)             # the drum's centre in the machine's space
DRUM_IN_ROOM = (MACHINE_AT[0] + DRUM[0], MACHINE_AT[1] + DRUM[1])
BUTTON = (300, 355)           # the machine's button in its space
BUTTON_IN_ROOM = (MACHINE_AT[0] + BUTTON[0], MACHINE_AT[1] + BUTTON[1])
PIPE_HOME, PIPE_OFF = (280, 730), (280, 1210)
SURF_HOME = (560, 565)
GIRL_HOME, GIRL_OFF = (548, 62), (800, 62)
BASKET = (112, 150)
BASKET_RECT = ((112, 165), (220, 170))

# node, home (the heap on the floor in front of the girl)
DIRTY = [("cloth0", (476.67, 162.39)), ("cloth1", (411.76, 166.21)), ("cloth2", (280.02, 149.02)),
         ("cloth3", (383.12, 114.66)), ("cloth4", (387.58, 124.32)), ("cloth5", (410.55, 143.17))]
# the washed clothes in the drum (machine space), in step order
IN_DRUM = [(210.23, 168.94), (233.58, 156.88), (190.03, 175.51), (204.28, 169.09), (233.77, 194.25),
           (250.3, 208.03)]
DRUM_SCALE = 0.72
# where each washed cloth lies in the basket, and its turn before it lands (it turns on by 30 or 10)
IN_BASKET = [((80, 178), -40), ((140, 182), -10), ((105, 190), -50), ((60, 196), -20), ((150, 198), -35),
             ((110, 205), -5)]


def room():
    kids = [
        sprite("background", pic("bg"), (320, 480)),
        sprite("basket", pic("basket"), BASKET, z=1),
        nested("washMachin", "washingMachine.csb", MACHINE_AT, z=2),
    ]
    for i, (at, turn) in enumerate(IN_BASKET):
        kids.append(sprite("dress%d" % (6 + i), pic("dress%d" % (6 + i)), at, scale=0.62, rotation=turn,
                           visible=False, z=3))
    kids += [
        sprite("basketFront", pic("basketFront"), (BASKET[0], BASKET[1] - 28), z=4),
        nested("girl", "scene5girl.csb", GIRL_OFF, scale=0.8, z=5),
    ]
    # the heap: the first cloth on top, so the one to take next is always the one in sight
    for i, (name, home) in enumerate(DIRTY):
        kids.append(sprite(name, pic("dress%d" % i), home, z=11 - i))
    kids += [
        sprite("pipe", pic("pipe"), PIPE_OFF, z=12, children=[
            sprite("water", pic("water"), (60, -70), visible=False)]),
        sprite("surf", pic("surf"), SURF_HOME, z=13),
        sprite("powderFall", pic("powder"), (130, 628), visible=False, z=13),
        sprite("changeDress", pic("dress0"), DRUM_IN_ROOM, visible=False, z=14),
        zone("dressRect", DRUM_IN_ROOM, (230, 230)),
        zone("baskitRect", *BASKET_RECT),
        zone("btnRect", BUTTON_IN_ROOM, (90, 90)),
        nested("3rdpart", "scene5th3rdPart.csb", (0, 0), visible=False, z=20),
        nested("part4", "scene5th4part.csb", (0, 0), visible=False, z=21),
        nested("Indication", "scene5thIndication.csb", (0, 0), z=30),
    ]
    root = node("root", size=[640, 960], children=kids)

    t = Timeline()
    # frame 0 is the rest pose of every track: the girl, the pipe and the powder out of the way
    t.anim("girlCome", 0, 60)
    t.keys("girl", "position", [(0, list(GIRL_OFF)), (15, [730, 80]), (30, [670, 62]), (45, [610, 80]),
                                (60, list(GIRL_HOME))])
    t.key("pipe", "position", 0, list(PIPE_OFF))
    t.key("changeDress", "visible", 0, False)
    t.key("powderFall", "visible", 0, False)
    t.anim("pipCome", 70, 100)
    t.keys("pipe", "position", [(70, list(PIPE_OFF), "out"), (100, list(PIPE_HOME))])
    t.anim("pipOut", 110, 140)
    t.keys("pipe", "position", [(110, list(PIPE_HOME), "in"), (140, list(PIPE_OFF))])
    # the box flies over the machine's drawer, tips, pours and goes back to its shelf
    t.anim("surf", 150, 330)
    over = [166, 718]  # tipped, its spout is over the drawer
    t.keys("surf", "position", [(150, list(SURF_HOME), "inOut"), (190, over), (290, over, "inOut"),
                                (330, list(SURF_HOME))])
    t.keys("surf", "rotation", [(150, 0), (190, 0, "inOut"), (210, -115), (270, -115, "inOut"), (290, 0),
                                (330, 0)])
    t.keys("powderFall", "visible", [(150, False), (212, True), (272, False)])
    t.keys("powderFall", "scale", [(212, [1, 0.3]), (230, [1, 1]), (262, [1, 1]), (272, [1, 0.2])])
    # the cloth goes into the drum, spinning and shrinking
    t.anim("dressAni", 340, 390)
    t.keys("changeDress", "visible", [(340, True), (390, False)])
    t.keys("changeDress", "scale", [(340, [1, 1], "in"), (386, [0.25, 0.25])])
    t.keys("changeDress", "rotation", [(340, 0), (386, 300)])
    t.keys("changeDress", "position", [(340, list(DRUM_IN_ROOM)), (386, [DRUM_IN_ROOM[0], DRUM_IN_ROOM[1] - 10])])
    write("5thScene.csb", root, t)


def machine():
    kids = [sprite("body", pic("machine"), (220, 200))]
    # the first cloth last, so that it lies on top of the others in the drum
    for i in reversed(range(6)):
        kids.append(sprite("mCloth%d" % i, pic("dress%d" % i), IN_DRUM[i], scale=DRUM_SCALE, visible=False))
    kids += [
        sprite("foam", pic("foam"), DRUM, opacity=0, z=1),
        sprite("doorOpen", pic("doorOpen"), (DRUM[0] + 150, DRUM[1]), visible=False, z=2),
        sprite("doorClose", pic("doorClose"), DRUM, z=3),
        sprite("btn", pic("machineBtn"), BUTTON, z=4),
    ]
    root = node("washMachin", size=[440, 400], children=kids)

    t = Timeline()
    t.anim("btnMove", 0, 20)
    t.keys("btn", "scale", [(0, [1, 1]), (6, [0.8, 0.8]), (20, [1, 1])], "inOut")
    # one turn of the drum a second about its centre, so that the clothes are back in place at
    # every whole second
    t.anim("wash", 30, 90)
    for i, home in enumerate(IN_DRUM):
        dx, dy = home[0] - DRUM[0], home[1] - DRUM[1]
        path = []
        for k in range(7):
            a = -k * math.pi / 3  # clockwise
            path.append((30 + 10 * k, [round(DRUM[0] + dx * math.cos(a) - dy * math.sin(a), 2),
                                       round(DRUM[1] + dx * math.sin(a) + dy * math.cos(a), 2)]))
        t.keys("mCloth%d" % i, "position", path)
        t.keys("mCloth%d" % i, "rotation", [(30, 0), (90, 360)])
    t.keys("foam", "opacity", [(30, 120), (45, 255), (90, 255)])
    t.keys("foam", "rotation", [(30, 0), (90, 360)])
    t.keys("body", "position", [(30 + 5 * k, [220 + (1.5 if k % 2 else -1.5), 200 + (1 if k % 4 == 1 else 0)])
                                for k in range(12)] + [(90, [220, 200])])
    t.anim("btnMove2", 100, 140)
    t.keys("btn", "scale", [(100, [1, 1]), (106, [0.8, 0.8]), (120, [1, 1])], "inOut")
    t.keys("foam", "opacity", [(100, 255), (130, 0)])
    t.key("body", "position", 100, [220, 200])
    for i, home in enumerate(IN_DRUM):
        t.key("mCloth%d" % i, "position", 100, list(home))
        t.key("mCloth%d" % i, "rotation", 100, 0)
    write("washingMachine.csb", root, t)


# ---------------------------------------------------------------- the drying rack
# node, picture, where it hangs, hanging scale; the socks of the wash hang one by one
RACK = [
    ("dress0", "dress6", (110, 712), 1.0), ("dress1", "dress7", (250, 712), 1.0),
    ("dress2", "dress8", (390, 712), 1.0), ("dress3", "dress10", (530, 712), 1.0),
    ("dress4", "dress11", (190, 534), 1.0), ("dress5", "sock", (390, 548), 1.0),
    ("dress6", "sock", (480, 548), 1.0),
]
RACK_HOMES = [(438.48, 239.76), (444.55, 195.8), (509.73, 215.5), (490.73, 188.89), (418.54, 173.89),
              (522.98, 141.18), (415.9, 106.46)]
UPPER_BAR, LOWER_BAR = 770, 592
GIRL2_HOME, GIRL2_OFF = (118, 52), (-180, 52)
TREES = [("tree1", (72, 400), 1.0), ("tree2", (250, 455), 0.72), ("tree3", (425, 430), 0.86),
         ("tree4", (598, 395), 1.05)]


def hanging(name, picture, at, bar):
    """A cloth on the rack: the picture under its pegs on the bar (a sock takes one)."""
    top = bar - at[1] - 4
    pegs = [0] if picture == "sock" else [-30, 30]
    return node(name, at, visible=False, z=3, children=[sprite("cloth", pic(picture), (0, 0))] + [
        sprite("peg%d" % k, pic("peg"), (x, top)) for k, x in enumerate(pegs)])


def rack_group():
    kids = [sprite("bg", pic("rackBg"), (320, 480))]
    for name, at, scale in TREES:
        kids.append(nested(name, name + ".csb", at, scale=scale, z=1))
    kids.append(sprite("rack", pic("rack"), (320, 560), z=2))
    for i, (name, picture, at, _) in enumerate(RACK):
        bar = UPPER_BAR if i < 4 else LOWER_BAR
        kids.append(hanging("hangdress%d" % i, picture, at, bar))
        kids.append(sprite("pointer%d" % i, pic("pointer"), at, visible=False, z=4,
                           scale=0.75 if picture == "sock" else 1.0))
        size = (100, 110) if picture == "sock" else (130, 140)
        kids.append(zone("DRect%d" % i, at, size))
    kids += [
        nested("girl2", "scene5girl2.csb", GIRL2_OFF, scale=0.8, z=5),
        sprite("basket", pic("basket"), (470, 148), z=6),
    ]
    for i, (name, picture, _, _) in enumerate(RACK):
        kids.append(sprite(name, pic(picture), RACK_HOMES[i], z=13 - i))
    root = node("3rdpart", size=[640, 960], children=kids)

    t = Timeline()
    t.anim("girl2Come", 0, 60)
    t.keys("girl2", "position", [(0, list(GIRL2_OFF)), (15, [-100, 70]), (30, [-30, 52]), (45, [45, 70]),
                                 (60, list(GIRL2_HOME))])
    write("scene5th3rdPart.csb", root, t)


def tree(file, animation, sway, period):
    root = node("tree", children=[
        sprite("trunk", pic("treeTrunk"), (0, 0), anchor=[0.5, 0]),
        sprite("crown", pic("treeCrown"), (0, 120), anchor=[0.5, 0.1]),
    ])
    t = Timeline()
    t.anim(animation, 0, period)
    half = period // 2
    t.keys("crown", "rotation", [(0, -sway, "inOut"), (half, sway, "inOut"), (period, -sway)])
    t.keys("crown", "scale", [(0, [1, 1], "inOut"), (half, [1.03, 0.98], "inOut"), (period, [1, 1])])
    write(file, root, t)


def cloud(file, animation, drift, period):
    root = node("cotton", children=[sprite("cloud", "mainMenu/cloud.png", (0, 0), scale=0.5)])
    t = Timeline()
    t.anim(animation, 0, period)
    half = period // 2
    t.keys("cloud", "position", [(0, [0, 0], "inOut"), (half, [drift, 4], "inOut"), (period, [0, 0])])
    write(file, root, t)


# ---------------------------------------------------------------- folding and the cupboard
TABLE_TOP = (475, 292)        # where a cloth lies on the table
FLAT_SCALE = 0.9
DRY_HOMES = [(227.09, 279.28), (161.54, 300.35), (285.62, 223.67), (176.85, 218.04)]
DRY_PICTURES = ["dress6", "dress8", "dress11", "dress7"]  # T-shirt, jeans, towel, dress
GIRL3_HOME, GIRL3_OFF = (478, 185), (800, 185)
# the four compartments of the cupboard (door, centre, hinge side)
CUPBOARD = (160, 570)
COMPARTMENTS = {"openCub1": ((93, 760), -1), "openCub2": ((227, 760), 1),
                "openCub3": ((93, 540), -1), "openCub4": ((227, 540), 1)}
# cloth: the flat picture, its folds (mark name, where the mark sits, picture after that fold),
# its door and the fold group's animation that takes it into the cupboard
FOLDS = [
    (0, [("FDress0Dr1", (392, 318)), ("FDress0Dr2", (475, 238))], "openCub4", "dress1"),
    (1, [("FDress1Dr1", (530, 262)), ("FDress1Dr2", (475, 232))], "openCub3", "dress2"),
    (2, [("FDress2Dr1", (568, 292))], "openCub1", "dress3"),
    (3, [("FDress3Dr1", (395, 280)), ("FDress3Dr2", (475, 228))], "openCub2", "dress4"),
]


def fold_group():
    kids = [
        sprite("sky", pic("foldSky"), (480, 690)),
        nested("cotton1", "cutton1.csb", (430, 785), z=1),
        nested("cotton2", "cutton2.csb", (560, 660), z=1),
        nested("tree5", "tree5.csb", (560, 470), scale=0.95, z=2),
        sprite("room", pic("foldRoom"), (320, 480), z=3),
        sprite("cupboard", pic("cupboard"), CUPBOARD, z=4),
        nested("girl3", "scene5girl3.csb", GIRL3_OFF, scale=0.85, z=5),
        sprite("table", pic("table"), (475, 240), z=6),
        zone("DressRect", TABLE_TOP, (280, 150)),
    ]
    for cloth, folds, _, _ in FOLDS:
        kids.append(sprite("FDress%d" % cloth, pic("flat%d" % cloth), TABLE_TOP, scale=FLAT_SCALE,
                           visible=False, z=7))
        for k in range(1, len(folds) + 1):
            kids.append(sprite("FDress%d_%d" % (cloth, k), pic("flat%d_%d" % (cloth, k)), TABLE_TOP,
                               scale=FLAT_SCALE, visible=False, z=7))
        for mark, at in folds:
            kids.append(sprite(mark, pic("foldMark"), at, visible=False, z=8))
    kids.append(sprite("basket", pic("basket"), (225, 212), z=9))
    for i, home in enumerate(DRY_HOMES):
        kids.append(sprite("dressB%d" % i, pic(DRY_PICTURES[i]), home, z=13 - i))
    # an open compartment: its inside, the door swung out, and the folded cloth going in, drawn
    # last: it flies past the open door in front of it
    for cloth, folds, door, _ in FOLDS:
        centre, side = COMPARTMENTS[door]
        kids.append(node(door, (0, 0), visible=False, z=15, children=[
            sprite("inside", pic("cubInside"), centre),
            sprite("leaf", pic("cubDoor"), (centre[0] + side * 88, centre[1]), scale=[side, 1]),
            sprite("cubDress%d" % cloth, pic("flat%d_%d" % (cloth, len(folds))), TABLE_TOP),
        ]))
    root = node("part4", size=[640, 960], children=kids)

    t = Timeline()
    t.anim("girl3Come", 0, 60)
    t.keys("girl3", "position", [(0, list(GIRL3_OFF)), (15, [730, 201]), (30, [660, 185]), (45, [570, 201]),
                                 (60, list(GIRL3_HOME))])
    start = 70
    for cloth, folds, door, animation in FOLDS:
        centre, _ = COMPARTMENTS[door]
        name = "cubDress%d" % cloth
        t.anim(animation, start, start + 40)
        t.keys(name, "position", [(start, list(TABLE_TOP), "inOut"), (start + 20, [330, 520]),
                                  (start + 36, [centre[0], centre[1] - 40])])
        t.keys(name, "scale", [(start, [FLAT_SCALE, FLAT_SCALE]), (start + 36, [0.75, 0.75])])
        start += 50
    write("scene5th4part.csb", root, t)


# ---------------------------------------------------------------- the girls
def girl(file, animations):
    """The girl of the menu and the bathroom: her head, dress and arms on bones."""
    root = node("girl", children=[
        bone("mainBone", children=[
            bone("leftShoulderBone", (-38, 222), rotation=24, children=[girl_arm("leftArm")]),
            bone("rightShoulderBone", (38, 222), rotation=-24, children=[girl_arm("rightArm", scale=[-1, 1])]),
            girl_body("dress", (0, 226.8)),
            bone("faceBone", (0, 220), children=[girl_head("head", (0, 0.7))]),
        ])])
    t = Timeline()

    def rest(f):
        t.key("leftShoulderBone", "rotation", f, 24)
        t.key("rightShoulderBone", "rotation", f, -24)
        t.key("faceBone", "rotation", f, 0)
        t.key("mainBone", "position", f, [0, 0])
        t.key("mainBone", "scale", f, [1, 1])
    t.anim("breathing", 0, 90)
    rest(0)
    t.keys("mainBone", "scale", [(0, [1, 1]), (45, [1, 1.02]), (90, [1, 1])], "inOut")
    t.keys("faceBone", "rotation", [(0, 0), (45, -2), (90, 0)], "inOut")
    if "ani0" in animations:
        t.anim("ani0", 100, 170)  # a happy hop with both arms up
        rest(100)
        t.keys("mainBone", "position", [(100, [0, 0]), (115, [0, 26]), (130, [0, 0]), (145, [0, 16]),
                                        (160, [0, 0]), (170, [0, 0])], "inOut")
        t.keys("leftShoulderBone", "rotation", [(100, 24), (114, 150), (150, 150), (170, 24)], "inOut")
        t.keys("rightShoulderBone", "rotation", [(100, -24), (114, -150), (150, -150), (170, -24)], "inOut")
        rest(170)
    if "ani1" in animations:
        t.anim("ani1", 180, 260)  # she waves and tilts her head, pleased
        rest(180)
        t.keys("rightShoulderBone", "rotation", [(180, -24), (195, -140), (207, -115), (219, -145), (231, -115),
                                                 (245, -140), (260, -24)], "inOut")
        t.keys("faceBone", "rotation", [(180, 0), (200, 8), (240, 8), (260, 0)], "inOut")
        t.keys("mainBone", "scale", [(180, [1, 1]), (190, [1.03, 0.97]), (200, [1, 1])], "inOut")
        rest(260)
    write(file, root, t)


# ---------------------------------------------------------------- the hint hand
def indication():
    root = node("Indication", children=[sprite("hand", HAND, (0, 0), anchor=HAND_ANCHOR, visible=False)])
    t = Timeline()
    t.key("hand", "visible", 0, False)
    start = 10

    def tap(name, at):
        nonlocal start
        s = start
        t.anim(name, s, s + 80)
        t.key("hand", "visible", s, True)
        at = list(at)
        low = [at[0], at[1] - 12]
        t.keys("hand", "position", [(s, [at[0] + 40, at[1] - 50], "out"), (s + 15, at, "inOut"), (s + 25, low, "inOut"),
                                    (s + 35, at, "inOut"), (s + 45, low, "inOut"), (s + 55, at), (s + 80, at)])
        t.keys("hand", "opacity", [(s, 0), (s + 12, 255), (s + 66, 255), (s + 78, 0)])
        t.keys("hand", "scale", [(s, [1, 1]), (s + 25, [0.88, 0.88]), (s + 35, [1, 1]), (s + 45, [0.88, 0.88]),
                                 (s + 55, [1, 1])])
        start += 100

    def drag(name, src, dst):
        nonlocal start
        s = start
        t.anim(name, s, s + 100)
        t.key("hand", "visible", s, True)
        t.keys("hand", "position", [(s, list(src)), (s + 20, list(src), "inOut"), (s + 70, list(dst)),
                                    (s + 100, list(dst))])
        t.keys("hand", "opacity", [(s, 0), (s + 10, 255), (s + 82, 255), (s + 96, 0)])
        t.keys("hand", "scale", [(s, [1, 1], "inOut"), (s + 12, [0.86, 0.86]), (s + 74, [0.86, 0.86], "inOut"),
                                 (s + 84, [1, 1])])
        start += 120

    tap("ani0", (PIPE_HOME[0] + 10, 600))
    tap("ani1", (SURF_HOME[0] + 8, SURF_HOME[1] - 10))
    drag("ani2", (430, 150), (DRUM_IN_ROOM[0] + 20, DRUM_IN_ROOM[1] - 10))
    tap("ani3", (BUTTON_IN_ROOM[0] + 8, BUTTON_IN_ROOM[1] - 8))
    drag("ani4", (DRUM_IN_ROOM[0] + 10, DRUM_IN_ROOM[1] - 10), (BASKET[0] + 10, BASKET[1] + 20))
    drag("ani5", (465, 200), (330, 690))
    drag("ani6", (225, 260), (TABLE_TOP[0], TABLE_TOP[1]))
    tap("ani7", (TABLE_TOP[0] + 10, TABLE_TOP[1] - 10))
    tap("ani8", (TABLE_TOP[0] + 20, TABLE_TOP[1] - 5))
    tap("ani9", (TABLE_TOP[0] + 5, TABLE_TOP[1] - 15))
    write("scene5thIndication.csb", root, t)


if __name__ == "__main__":
    room()
    machine()
    rack_group()
    fold_group()
    for i in range(4):
        tree("tree%d.csb" % (i + 1), "ani%d" % (i + 1), 2.0 + i * 0.6, 150 + 20 * i)
    tree("tree5.csb", "move3", 2.5, 170)
    cloud("cutton1.csb", "move1", 24, 360)
    cloud("cutton2.csb", "move2", -20, 300)
    girl("scene5girl.csb", ["ani0", "ani1"])
    girl("scene5girl2.csb", ["ani0", "ani1"])
    girl("scene5girl3.csb", ["ani1"])
    indication()
    finish()
