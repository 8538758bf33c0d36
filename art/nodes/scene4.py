#!/usr/bin/env python3
"""Writes the outfit activity's node files into assets/scenes/: scene4.csb (her room with the two
wardrobes, the item panel, the drop area on the girl), scene4girl.csb (the girl's skeleton),
scene4Part2.csb (the twenty things on the rug and their spots in the wardrobes) and
scene4Indication.csb (the hint hand). The curtains are the dressing room's scene2Curtain1.csb and
scene2Curtain2.csb, the birds the main menu's bird1.csb and bird2.csb. Positions are design
points; frames are at 60 fps.

    art/nodes/scene4.py           # write them
    art/nodes/scene4.py --check   # fail if a committed file differs from what this makes

Each animation starts with keys for everything it moves, so it never inherits a pose from one
that was cut short; frame 0 holds the starting pose the game pauses on."""
from builder import (sprite, nested, zone, root, Timeline, write, finish, pulse, window_birds, window_curtains,
                     leg_layer, dressing_legs, dressing_shoulders, dressing_hair, dressing_face, dressing_girl,
                     HEAD_CHIN, HIPS, ARM_SHOULDER)

# --- part 1: the four things she puts on, in step order: node, home (where it rests on the panel)
GUIDED = [("dress", (50.53, 658.91)), ("glasses", (53.61, 556.09)),
          ("ribbon", (52.49, 463.1)), ("shoe", (48.67, 349.06))]
PANEL = (54, 500)          # scene2/panel.png: its four round places sit under the homes
PANEL_OUT = (-70, 500)
ITEM_OUT_X = -80           # where the four wait before the panel comes in
GIRL_AT = (320, 345)       # her feet; the skeleton's origin is between them
GIRL_SCALE = 1.2
RECT = (320, 590)          # the drop area on the girl
RECT_SIZE = (220, 440)

# --- part 2: twenty things on the rug, each with its spot in the wardrobes ----------------------
# Homes as the game sets them (the part-2 node lies at the origin while they are dragged).
FREE_HOMES = [(80.3, 185.56), (170.24, 199.49), (124.57, 121.19), (522.56, 123.37), (449.71, 137.5),
              (553.02, 257.12), (450.8, 261.47), (344.23, 170.13), (257.24, 302.79), (98.47, 289.74),
              (257.24, 167.95), (355.1, 250.6), (598.68, 146.2), (313.78, 104.88), (209.39, 61.38),
              (59.33, 67.91), (392.08, 72.26), (496.47, 54.86), (402.95, 196.22), (259.41, 224.5)]
# Picture of each (scene4/NAME.png), by shelf: hats at the top, shoes at the bottom.
FREE_PICTURES = ["sunHat", "cap", "crown", "beanie",
                 "sunglasses", "necklace", "watch", "flowerClip",
                 "tshirt", "sweater", "jacket", "scarf",
                 "skirt", "jeans", "handbag", "umbrella",
                 "sneakers", "boots", "socks", "slippers"]
# The wardrobes: two columns each, five shelves; one cubby per thing, 92 by 100 points apart, so
# no two spots (72 by 72) touch.
COLUMNS = [52, 144, 496, 588]
SHELVES = [806, 706, 606, 506, 406]  # centre of the spot on each shelf, top shelf first
WARDROBES = [(100, 600), (544, 600)]  # scene4/wardrobe.png, 192 by 532


def place_of(i):
    return COLUMNS[i % 4], SHELVES[i // 4]


# --- the room ------------------------------------------------------------------------------------
CURTAINS = [(222, 882), (418, 882)]
WINDOW_PANE = (228, 704, 184, 152)  # the glass of scene4/bg.png's window: the birds fly only there
BTN1ST = (0, 45)
BTNBACK = (60, 90)
PART2COME = (100, 130)
PART2_IN_FROM = (0, -60)


def scene4():
    children = [sprite("background", "scene4/bg.png", (320, 480))]
    # The birds fly behind the wardrobes: they are seen crossing the window.
    children += window_curtains(("scene2Curtain1.csb", "scene2Curtain2.csb"), *CURTAINS, mirror_right=True, z=2)
    children += window_birds(WINDOW_PANE, z=1)  # behind the curtains
    children.append(sprite("wardrobeLeft", "scene4/wardrobe.png", WARDROBES[0], z=3))
    children.append(sprite("wardrobeRight", "scene4/wardrobe.png", WARDROBES[1], z=3))
    children.append(sprite("panel", "scene2/panel.png", PANEL_OUT, z=4))
    children.append(zone("rect", RECT, RECT_SIZE, z=4))
    children.append(nested("girl", "scene4girl.csb", GIRL_AT, scale=GIRL_SCALE, z=5))
    children.append(nested("part2", "scene4Part2.csb", PART2_IN_FROM, visible=False, opacity=0, z=8))
    for name, home in GUIDED:
        children.append(sprite(name, "scene4/%s.png" % name, (ITEM_OUT_X, home[1]), z=10))
    children.append(nested("indication", "scene4Indication.csb", z=12))
    tree = root("root", children, size=(640, 960))

    t = Timeline()
    t.anim("btn1stCome", *BTN1ST)
    t.anim("btnBack", *BTNBACK)
    t.anim("part2Come", *PART2COME)
    s = BTN1ST[0]
    t.keys("panel", "position", [(s, list(PANEL_OUT), "out"), (s + 20, list(PANEL))])
    for n, (name, home) in enumerate(GUIDED):
        k = s + 5 * n
        if k > s:
            t.keys(name, "position", [(s, [ITEM_OUT_X, home[1]])])
        t.keys(name, "position", [(k, [ITEM_OUT_X, home[1]], "out"), (k + 24, list(home))])
    t.keys("part2", "visible", [(s, False)])
    t.keys("part2", "opacity", [(s, 0)])
    s = BTNBACK[0]
    t.keys("panel", "position", [(s, list(PANEL), "in"), (s + 25, list(PANEL_OUT))])
    s = PART2COME[0]
    t.keys("part2", "visible", [(s, True)])
    t.keys("part2", "opacity", [(s, 0), (s + 24, 255)])
    t.keys("part2", "position", [(s, list(PART2_IN_FROM), "out"), (s + 24, [0, 0])])
    write("scene4.csb", tree, t)


def part2():
    # Spots first and the items over them, the items last to first so that where two overlap on
    # the rug the lower number is drawn on top: it is the one a touch there takes.
    children = []
    for i, picture in enumerate(FREE_PICTURES):
        children.append(sprite("placed%d" % i, "scene4/%s.png" % picture, place_of(i), visible=False, z=0))
    for i in reversed(range(len(FREE_PICTURES))):
        children.append(sprite("item%d" % i, "scene4/%s.png" % FREE_PICTURES[i], FREE_HOMES[i], z=1))
    tree = root("part2", children, size=(640, 960))

    # "ani0": a wave of swells over the rug, one thing after another, that says "pick me".
    t = Timeline(replace=True)
    t.anim("ani0", 0, 180)
    for i in range(len(FREE_PICTURES)):
        pulse(t, "item%d" % i, 6 * i, 6 * i + 14, 1.16)
    t.start_keys(tree)
    write("scene4Part2.csb", tree, t)


def indication():
    hand = sprite("hand", "scene2/hand.png", anchor=[0.175, 0.94], visible=False)
    tree = root("indication", [hand])
    t = Timeline()
    t.keys("hand", "visible", [(0, False)])
    target = [RECT[0] - 10, RECT[1] + 40]
    for k, (_, home) in enumerate(GUIDED):
        s = 10 + 100 * k
        t.anim("indi%d" % k, s, s + 90)
        t.keys("hand", "visible", [(s, True)])
        t.keys("hand", "position", [(s, list(home)), (s + 15, list(home), "inOut"), (s + 60, target),
                                    (s + 90, target)])
        t.keys("hand", "opacity", [(s, 0), (s + 10, 255), (s + 75, 255), (s + 88, 0)])
        t.keys("hand", "scale", [(s, [1, 1], "inOut"), (s + 7, [0.82, 0.82], "inOut"), (s + 14, [1, 1])])
    write("scene4Indication.csb", tree, t)


# --- the girl --------------------------------------------------------------------------------------
# The same girl as in the dressing room (her head, hair, body, arms and legs are scene2's
# pictures); here she starts in her play clothes and bare feet.
def girl():
    def leg(side):
        return [leg_layer(side + "Leg", "scene2/leg.png", z=0), leg_layer(side + "Shoe", "scene2/noShoe.png", z=1)]

    def shoulder(side):
        return [sprite(side + "Arm", "scene2/arm.png", None, anchor=ARM_SHOULDER)]

    def hair(side):
        return [sprite("hair", "scene2/hair.png", z=0),
                sprite(side + "Ribbon", "scene4/tie.png", (14 if side == "right" else -14, 22), z=1)]

    face = dressing_face([
        sprite("head", "scene2/head.png", None, anchor=HEAD_CHIN, z=0),
        sprite("upperHair", "scene2/upperHair.png", None, anchor=HEAD_CHIN, z=1),
        sprite("glassess", "scene4/glassesOn.png", (0, 72), visible=False, z=3),
        *dressing_hair(hair)])
    tree = dressing_girl([
        *dressing_legs(leg), *dressing_shoulders(shoulder),
        sprite("body", "scene2/body.png", None, anchor=HIPS, z=0),
        sprite("upperDress", "scene4/top.png", None, anchor=HIPS, z=1),
        sprite("lowerDress", "scene4/shorts.png", None, anchor=HIPS, z=2),
        face])

    t = Timeline()
    rest = [100, 0]
    # breathing: a slow rise of the chest and a nod
    t.anim("breathing", 0, 120)
    t.keys("mainBone", "position", [(0, rest)])
    t.keys("mainBone", "scale", [(0, [1, 1], "inOut"), (60, [1.01, 1.025], "inOut"), (120, [1, 1])])
    t.keys("mainBone", "rotation", [(0, 0)])
    t.keys("faceBone", "rotation", [(0, 0, "inOut"), (60, -3, "inOut"), (120, 0)])
    t.keys("rightShoulderBone", "rotation", [(0, 24, "inOut"), (60, 20, "inOut"), (120, 24)])
    t.keys("leftShoulderBone", "rotation", [(0, -24, "inOut"), (60, -20, "inOut"), (120, -24)])

    # ani0, the new dress: two happy jumps with her arms up
    s = 130
    t.anim("ani0", s, s + 80)
    t.keys("mainBone", "position", [(s, rest, "out"), (s + 14, [100, 44], "in"), (s + 28, rest, "out"),
                                    (s + 40, [100, 30], "in"), (s + 52, rest), (s + 80, rest)])
    t.keys("mainBone", "scale", [(s, [1, 1]), (s + 52, [1, 1], "inOut"), (s + 58, [1.05, 0.95], "inOut"),
                                 (s + 66, [1, 1])])
    t.keys("mainBone", "rotation", [(s, 0)])
    t.keys("faceBone", "rotation", [(s, 0, "inOut"), (s + 20, -6, "inOut"), (s + 40, 6, "inOut"),
                                    (s + 60, 0)])
    # the arms go up through their path at an even pace over a third of a second, not in a frame
    # or two
    t.keys("rightShoulderBone", "rotation", [(s, 24), (s + 20, 150), (s + 52, 150, "inOut"), (s + 72, 24)])
    t.keys("leftShoulderBone", "rotation", [(s, -24), (s + 20, -150), (s + 52, -150, "inOut"), (s + 72, -24)])

    # ani1, glasses and ribbons: she tilts her head this way and that and waves
    s = 220
    t.anim("ani1", s, s + 70)
    t.keys("mainBone", "position", [(s, rest)])
    t.keys("mainBone", "scale", [(s, [1, 1], "inOut"), (s + 10, [1.05, 0.96], "inOut"),
                                 (s + 22, [0.97, 1.03], "inOut"), (s + 34, [1, 1])])
    t.keys("mainBone", "rotation", [(s, 0)])
    t.keys("faceBone", "rotation", [(s, 0, "inOut"), (s + 12, 10, "inOut"), (s + 28, -10, "inOut"),
                                    (s + 42, 8, "inOut"), (s + 56, 0)])
    t.keys("rightShoulderBone", "rotation", [(s, 24), (s + 22, 160, "inOut"), (s + 32, 135, "inOut"),
                                             (s + 42, 160, "inOut"), (s + 52, 135, "inOut"), (s + 68, 24)])
    t.keys("leftShoulderBone", "rotation", [(s, -24), (s + 70, -24)])

    # ani2, the shoes: a little dance, side to side on her new shoes
    s = 300
    t.anim("ani2", s, s + 90)
    t.keys("mainBone", "position", [(s, rest, "inOut"), (s + 20, [72, 8], "inOut"), (s + 40, [100, 0], "inOut"),
                                    (s + 60, [128, 8], "inOut"), (s + 80, rest), (s + 90, rest)])
    t.keys("mainBone", "scale", [(s, [1, 1])])
    t.keys("mainBone", "rotation", [(s, 0, "inOut"), (s + 20, -6, "inOut"), (s + 40, 0, "inOut"),
                                    (s + 60, 6, "inOut"), (s + 80, 0)])
    t.keys("faceBone", "rotation", [(s, 0, "inOut"), (s + 20, 5, "inOut"), (s + 60, -5, "inOut"),
                                    (s + 80, 0)])
    t.keys("rightShoulderBone", "rotation", [(s, 24, "inOut"), (s + 20, 80, "inOut"), (s + 40, 40, "inOut"),
                                             (s + 60, 80, "inOut"), (s + 80, 24)])
    t.keys("leftShoulderBone", "rotation", [(s, -24, "inOut"), (s + 20, -80, "inOut"), (s + 40, -40, "inOut"),
                                            (s + 60, -80, "inOut"), (s + 80, -24)])
    write("scene4girl.csb", tree, t)


if __name__ == "__main__":
    scene4()
    part2()
    indication()
    girl()
    finish()
