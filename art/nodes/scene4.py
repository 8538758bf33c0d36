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
from builder import sprite, node, bone, nested, zone, Timeline, write, finish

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
BTN1ST = (0, 45)
BTNBACK = (60, 90)
PART2COME = (100, 130)
PART2_IN_FROM = (0, -60)


def scene4():
    children = [sprite("background", "scene4/bg.png", (320, 480))]
    children.append(nested("curtain1", "scene2Curtain1.csb", CURTAINS[0], z=1))
    children.append(nested("curtain2", "scene2Curtain2.csb", CURTAINS[1], scale=[-1, 1], z=1))
    children.append(nested("bird2", "bird2.csb", (-100, 696), z=2))
    children.append(nested("bird1", "bird1.csb", (800, 796), scale=[-1, 1], z=2))
    children.append(sprite("wardrobeLeft", "scene4/wardrobe.png", WARDROBES[0], z=3))
    children.append(sprite("wardrobeRight", "scene4/wardrobe.png", WARDROBES[1], z=3))
    children.append(sprite("panel", "scene2/panel.png", PANEL_OUT, z=4))
    children.append(zone("rect", RECT, RECT_SIZE, z=4))
    children.append(nested("girl", "scene4girl.csb", GIRL_AT, scale=GIRL_SCALE, z=5))
    children.append(nested("part2", "scene4Part2.csb", PART2_IN_FROM, visible=False, opacity=0, z=8))
    for name, home in GUIDED:
        children.append(sprite(name, "scene4/%s.png" % name, (ITEM_OUT_X, home[1]), z=10))
    children.append(nested("indication", "scene4Indication.csb", z=12))
    root = node("root", size=[640, 960], children=children)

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
    write("scene4.csb", root, t)


def part2():
    # Spots first and the items over them, the items last to first so that where two overlap on
    # the rug the lower number is drawn on top: it is the one a touch there takes.
    children = []
    for i, picture in enumerate(FREE_PICTURES):
        children.append(sprite("placed%d" % i, "scene4/%s.png" % picture, place_of(i), visible=False, z=0))
    for i in reversed(range(len(FREE_PICTURES))):
        children.append(sprite("item%d" % i, "scene4/%s.png" % FREE_PICTURES[i], FREE_HOMES[i], z=1))
    root = node("part2", size=[640, 960], children=children)

    # "ani0": a wave of little hops over the rug, item by item, that says "pick me".
    t = Timeline()
    t.anim("ani0", 0, 180)
    for i in range(len(FREE_PICTURES)):
        s = 6 * i
        t.keys("item%d" % i, "scale", [(0, [1, 1]), (s, [1, 1], "inOut"), (s + 7, [1.16, 1.16], "inOut"),
                                        (s + 14, [1, 1])])
    write("scene4Part2.csb", root, t)


def indication():
    hand = sprite("hand", "scene2/hand.png", anchor=[0.175, 0.94], visible=False)
    root = node("indication", children=[hand])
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
    write("scene4Indication.csb", root, t)


# --- the girl --------------------------------------------------------------------------------------
# The same girl as in the dressing room (her head, hair, body, arms and legs are scene2's
# pictures); here she starts in her play clothes and bare feet.
def girl():
    def leg(side, x):
        leg2 = bone(side + "Leg2Bone", (0, -40), children=[
            sprite(side + "Leg", "scene2/leg.png", (0, -56), anchor=[0.5, 0], z=0),
            sprite(side + "Shoe", "scene2/noShoe.png", (0, -56), anchor=[0.5, 0], z=1)])
        return bone(side + "Leg1Bone", (x, 100), z=-2, children=[leg2])

    def shoulder(side, x, rotation):
        return bone(side + "ShoulderBone", (x, 214), rotation=rotation, z=-1, children=[
            sprite(side + "Arm", "scene2/arm.png", anchor=[0.5, 0.883])])

    def hair_bone(side, x, tie_x):
        return bone(side + "HairBone", (x, 82), z=4, children=[
            sprite("hair", "scene2/hair.png", z=0),
            sprite(side + "Ribbon", "scene4/tie.png", (tie_x, 22), z=1)])

    head_anchor = [0.5, 14 / 210]
    face = bone("faceBone", (0, 212), z=5, children=[
        sprite("head", "scene2/head.png", anchor=head_anchor, z=0),
        sprite("upperHair", "scene2/upperHair.png", anchor=head_anchor, z=1),
        sprite("glassess", "scene4/glassesOn.png", (0, 72), visible=False, z=3),
        hair_bone("right", -84, 14), hair_bone("left", 84, -14)])
    bottom = [0.5, 0]
    main = bone("mainBone", (100, 0), children=[
        leg("right", -19), leg("left", 19),
        shoulder("right", -38, 24), shoulder("left", 38, -24),
        sprite("body", "scene2/body.png", anchor=bottom, z=0),
        sprite("upperDress", "scene4/top.png", anchor=bottom, z=1),
        sprite("lowerDress", "scene4/shorts.png", anchor=bottom, z=2),
        face])
    root = node("girl", size=[200, 420], anchor=[0.5, 0], children=[main])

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
    t.keys("rightShoulderBone", "rotation", [(s, 24, "out"), (s + 14, 150), (s + 52, 150, "inOut"),
                                             (s + 72, 24)])
    t.keys("leftShoulderBone", "rotation", [(s, -24, "out"), (s + 14, -150), (s + 52, -150, "inOut"),
                                            (s + 72, -24)])

    # ani1, glasses and ribbons: she tilts her head this way and that and waves
    s = 220
    t.anim("ani1", s, s + 70)
    t.keys("mainBone", "position", [(s, rest)])
    t.keys("mainBone", "scale", [(s, [1, 1], "inOut"), (s + 10, [1.05, 0.96], "inOut"),
                                 (s + 22, [0.97, 1.03], "inOut"), (s + 34, [1, 1])])
    t.keys("mainBone", "rotation", [(s, 0)])
    t.keys("faceBone", "rotation", [(s, 0, "inOut"), (s + 12, 10, "inOut"), (s + 28, -10, "inOut"),
                                    (s + 42, 8, "inOut"), (s + 56, 0)])
    t.keys("rightShoulderBone", "rotation", [(s, 24, "inOut"), (s + 14, 160, "inOut"), (s + 26, 135, "inOut"),
                                             (s + 38, 160, "inOut"), (s + 50, 135, "inOut"), (s + 64, 24)])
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
    write("scene4girl.csb", root, t)


if __name__ == "__main__":
    scene4()
    part2()
    indication()
    girl()
    finish()
