#!/usr/bin/env python3
"""Writes the node files of the dressing and school-bag activity into assets/scenes/:
scene2.csb (the room, the item panel, the bag, the hint hands), scene2Girl.csb (the girl's
skeleton), scene2Indication.csb (the item hints), scene2Curtain1.csb and scene2Curtain2.csb. The birds
are the main menu's bird1.csb and bird2.csb (art/nodes/mainMenu.py). Positions are design
points; frames are at 60 fps.

    art/nodes/scene2.py           # write them
    art/nodes/scene2.py --check   # fail if a committed file differs from what this makes"""
from builder import (sprite, bone, zone, nested, root, Timeline, write, finish, window_birds, window_curtains,
                     curtain_cloth, leg_layer, dressing_legs, dressing_shoulders, dressing_hair, dressing_face,
                     dressing_girl, HEAD_CHIN, HIPS, ARM_SHOULDER)

# --- the items and where they go --------------------------------------------------------------
# In step order: node (and picture), home on the panel, the drop area it goes to. The game's
# dressing table holds the same homes and areas.
ITEMS = [
    ("dress", (53.74, 659.29), "rect"), ("socks", (56.22, 554.92), "rect"),
    ("shoe", (50.85, 456.74), "rect"), ("skateBoard", (52.69, 344.14), "rect"),
    ("glasses", (45.69, 653.33), "rect"), ("handWatch", (52.29, 553.58), "rect"),
    ("ribbon", (53.89, 452.03), "rect"), ("comb", (52.41, 346.1), "rectHair"),
    ("tiffon", (52.38, 660.44), "bag"), ("sharpner", (52.49, 550.12), "bag"),
    ("pencil", (56.26, 457.26), "bag"), ("book", (54, 344.81), "bag"),
    ("rubber", (57.48, 656.18), "bag"), ("book2", (53.53, 555.53), "bag"),
]
# Drop areas: centre, size.
AREAS = {
    "rect": ((330, 390), (220, 440)),      # on the girl
    "rectHair": ((330, 600), (240, 150)),  # over her hair: the comb's strokes
    "bag": ((545, 215), (160, 170)),       # the school bag
}
HINT_AT = {"rect": AREAS["rect"][0], "bag": (545, 225)}  # where the hint hand leads each item
OFF_X = -80  # left of the screen: where panel items wait before their group comes in
GROUPS = [("btn1stCome", 0, range(0, 4)), ("btn2ndCome", 50, range(4, 8)),
          ("btn3rdCome", 100, range(8, 12)), ("btn4thCome", 150, range(12, 14))]
GIRL_AT = (330, 150)
WINDOW_PANE = (394, 564, 212, 242)  # the glass of scene2/bg.png's window: the birds fly only there
GIRL_SCALE = 1.3
HAND_TAP = ((565, 245), (550, 228))  # handP's fingertip up and pressed on the bag
PANEL = (54, 500)
BAG_CONTENT = ["tiffon", "sharpner", "pencil", "book", "rubber", "book2"]


def scene2():
    curtain1, curtain2 = window_curtains(("scene2Curtain1.csb", "scene2Curtain2.csb"), (410, 826), (590, 826),
                                         mirror_right=True, z=2)
    bird1, bird2 = window_birds(WINDOW_PANE, z=1)  # behind the curtains
    bag_children = [sprite("bagOpen", "scene2/bagOpen.png", (80, 150), z=0)]
    for i, item in enumerate(BAG_CONTENT):
        bag_children.append(sprite(str(i), "scene2/%s.png" % item, (30 + 20 * i, 124 + (i % 2) * 6),
                                   scale=0.55, rotation=(-12 + 5 * i), visible=False, z=1))
    bag_children.append(sprite("bagBody", "scene2/bag.png", (80, 65), z=2))
    bag_children.append(sprite("bagFront", "scene2/bagFront.png", (80, 118), visible=False, z=3))
    children = [
        sprite("background", "scene2/bg.png", (320, 480)),
        curtain1, curtain2, bird2, bird1,
        sprite("panel", "scene2/panel.png", (-70, PANEL[1]), z=3),
        zone("rect", *AREAS["rect"], z=4),
        zone("rectHair", *AREAS["rectHair"], opacity=255, z=4),
        nested("girl", "scene2Girl.csb", GIRL_AT, scale=GIRL_SCALE, z=5),
        zone("bag", *AREAS["bag"], children=bag_children, z=6),
    ]
    for name, home, _ in ITEMS:
        children.append(sprite(name, "scene2/%s.png" % name, (OFF_X, home[1]), z=10))
    children.append(sprite("handP", "scene2/hand.png", HAND_TAP[0], anchor=[0.175, 0.94], visible=False, z=12))
    children.append(nested("indication", "scene2Indication.csb", None, z=12))

    t = Timeline()
    for name, start, _ in GROUPS:
        t.anim(name, start, start + 45)
    t.anim("closeBag", 200, 260)
    t.anim("bagWearIndi", 270, 330)
    t.anim("buttonBack", 340, 380)
    t.keys("panel", "position", [(0, [-70, PANEL[1]], "out"), (20, list(PANEL)),
                                 (340, list(PANEL), "in"), (370, [-70, PANEL[1]])])
    for _, start, members in GROUPS:
        for n, i in enumerate(members):
            name, home, _ = ITEMS[i]
            s = start + 5 * n
            t.keys(name, "position", [(s, [OFF_X, home[1]], "out"), (s + 24, list(home))])
    up, down = HAND_TAP
    tap = lambda s: [(s, list(up), "inOut"), (s + 15, list(down), "inOut"), (s + 30, list(up)), (s + 60, list(up))]
    t.keys("handP", "visible", [(0, False), (200, True), (270, True), (340, False)])
    t.keys("handP", "position", tap(200) + tap(270))
    t.keys("handP", "scale", [(200, [1, 1], "inOut"), (215, [0.85, 0.85], "inOut"), (230, [1, 1]),
                              (270, [1, 1], "inOut"), (285, [0.85, 0.85], "inOut"), (300, [1, 1])])
    t.keys("bag", "scale", [(270, [1, 1], "inOut"), (285, [1.08, 1.08], "inOut"), (300, [1, 1]), (330, [1, 1])])
    write("scene2.csb", root("root", children, size=(640, 960)), t)


def indication():
    t = Timeline()
    t.key("hand", "visible", 0, False)
    for k, (_, home, area) in enumerate(ITEMS):
        s = 10 + 100 * k
        t.anim("indi%d" % k, s, s + 90)
        t.key("hand", "visible", s, True)
        home = list(home)
        if area == "rectHair":  # combing strokes over her hair
            t.keys("hand", "position", [(s, home), (s + 15, home, "inOut"), (s + 45, [300, 615], "inOut"),
                                        (s + 55, [370, 625], "inOut"), (s + 65, [300, 615], "inOut"),
                                        (s + 75, [370, 625])])
        else:
            target = list(HINT_AT[area])
            t.keys("hand", "position", [(s, home), (s + 15, home, "inOut"), (s + 60, target), (s + 90, target)])
        t.keys("hand", "opacity", [(s, 0), (s + 10, 255), (s + 75, 255), (s + 88, 0)])
        t.keys("hand", "scale", [(s, [1, 1], "inOut"), (s + 7, [0.82, 0.82], "inOut"), (s + 14, [1, 1])])
    hand = sprite("hand", "scene2/hand.png", None, anchor=[0.175, 0.94], visible=False)
    write("scene2Indication.csb", root("indication", [hand]), t)


def girl():
    def leg(side):
        return [leg_layer(side + "Leg", "scene2/leg.png", z=0),
                leg_layer(side + "Socks", "scene2/sock.png", visible=False, z=1),
                leg_layer(side + "Shoe", "scene2/noShoe.png", z=2)]

    def shoulder(side):
        kids = [sprite(side + "Arm", "scene2/arm.png", None, anchor=ARM_SHOULDER, z=0),
                sprite("dress", "scene2/sleeve.png", None, anchor=[0.5, 0.65], visible=False, z=1)]
        if side == "right":
            kids.append(bone("rightArmBone", (0, -78), z=2, children=[
                sprite("watch", "scene2/watch.png", None, visible=False)]))
        return kids

    def hair(side):
        return [sprite("hair", "scene2/hair.png", None, visible=False, z=0),
                sprite("ribbon", "scene2/bow.png", (12 if side == "right" else -12, 34), visible=False, z=1)]

    face = dressing_face([
        sprite("head", "scene2/head.png", None, anchor=HEAD_CHIN, z=0),
        sprite("upperHair", "scene2/upperHair.png", None, anchor=HEAD_CHIN, visible=False, z=1),
        sprite("unCombHair", "scene2/unCombHair.png", None, anchor=HEAD_CHIN, z=2),
        sprite("glasses", "scene2/glassesOn.png", (0, 72), visible=False, z=3),
        *dressing_hair(hair)])
    girl_root = dressing_girl([
        bone("bagBone", None, visible=False, z=-5, children=[
            sprite("bagBack", "scene2/bagBack.png", (0, 150))]),
        bone("skateboardBone", None, visible=False, z=-3, children=[
            sprite("skateboard", "scene2/skateboardOn.png", None, anchor=[0.5, 1], position=[0, 8])]),
        *dressing_legs(leg), *dressing_shoulders(shoulder),
        sprite("body", "scene2/body.png", None, anchor=HIPS, z=0),
        sprite("upperDress", "scene2/vest.png", None, anchor=HIPS, z=1),
        sprite("lowerDress", "scene2/shorts.png", None, anchor=HIPS, z=2),
        bone("lowerBone", None, visible=False, z=3, children=[
            sprite("skirt", "scene2/skirt.png", None, anchor=HIPS)]),
        bone("rightBagFrontBone", (-27, 178), visible=False, z=4, children=[
            sprite("strap", "scene2/strap.png", None)]),
        bone("leftBagFrontBone", (27, 178), visible=False, z=4, children=[
            sprite("strap", "scene2/strap.png", None)]),
        face])

    rest = [100, 0]
    t = Timeline()
    t.anim("breathing", 0, 120)
    t.anim("ani0", 130, 200)
    t.anim("ani1", 210, 280)
    t.anim("ani2", 290, 380)
    t.keys("mainBone", "position", [
        (130, rest, "out"), (145, [100, 40], "in"), (160, rest, "out"), (172, [100, 24], "in"),
        (184, rest), (200, rest),
        (210, rest), (280, rest),
        (290, rest, "inOut"), (310, [70, 0], "inOut"), (340, [130, 0], "inOut"), (365, rest), (380, rest)])
    t.keys("mainBone", "scale", [
        (0, [1, 1], "inOut"), (60, [1.01, 1.025], "inOut"), (120, [1, 1]),
        (130, [1, 1]), (200, [1, 1]),
        (210, [1, 1], "inOut"), (220, [1.06, 0.95], "inOut"), (232, [0.96, 1.04], "inOut"), (245, [1, 1]),
        (280, [1, 1]),
        (290, [1, 1]), (380, [1, 1])])
    t.keys("mainBone", "rotation", [
        (0, 0), (120, 0), (130, 0), (200, 0), (210, 0), (280, 0),
        (290, 0, "inOut"), (310, -5, "inOut"), (340, 5, "inOut"), (365, 0), (380, 0)])
    t.keys("faceBone", "rotation", [
        (0, 0, "inOut"), (60, -3, "inOut"), (120, 0),
        (130, 0, "inOut"), (150, -6, "inOut"), (170, 6, "inOut"), (190, 0), (200, 0),
        (210, 0, "inOut"), (222, 10, "inOut"), (238, -10, "inOut"), (252, 8, "inOut"), (266, 0), (280, 0),
        (290, 0, "inOut"), (310, 4, "inOut"), (340, -4, "inOut"), (365, 0), (380, 0)])
    right = [(0, 24, "inOut"), (60, 20, "inOut"), (120, 24),
             (130, 24, "out"), (145, 150), (175, 150, "inOut"), (195, 24), (200, 24),
             (210, 24, "inOut"), (225, 70, "inOut"), (240, 40, "inOut"), (255, 70, "inOut"), (270, 24), (280, 24),
             (290, 24, "inOut"), (305, 75), (350, 75, "inOut"), (370, 24), (380, 24)]
    # The left arm mirrors the right, but ani1 waves only the right one.
    left = [(k[0], -k[1]) + tuple(k[2:]) for k in right if not 210 <= k[0] <= 280] + [(210, -24), (280, -24)]
    t.keys("rightShoulderBone", "rotation", right)
    t.keys("leftShoulderBone", "rotation", left)
    write("scene2Girl.csb", girl_root, t)


def curtain(file, sway):
    t = Timeline()
    t.anim("ani0", 0, 180)
    t.keys("cloth", "rotation", sway)
    t.keys("cloth", "scale", [(0, [1, 1], "inOut"), (90, [0.93, 1], "inOut"), (180, [1, 1])])
    write(file, root("curtain", [curtain_cloth("cloth", "scene2/curtain.png")]), t)


if __name__ == "__main__":
    scene2()
    indication()
    girl()
    curtain("scene2Curtain1.csb", [(0, 0, "inOut"), (90, 2.5, "inOut"), (180, 0)])
    curtain("scene2Curtain2.csb", [(0, 0, "inOut"), (60, -2, "inOut"), (130, 1.5, "inOut"), (180, 0)])
    finish()
