#!/usr/bin/env python3
"""Writes the node files of the dressing and school-bag activity into assets/scenes/:
scene2.csb (the room, the item panel, the bag, the hint hands), scene2Girl.csb (the girl's
skeleton), scene2Indication.csb (the item hints), scene2Curtain1.csb and scene2Curtain2.csb. The birds
are the main menu's bird1.csb and bird2.csb (art/nodes/mainMenu.py). Positions are design
points; frames are at 60 fps.

    art/nodes/scene2.py           # write them
    art/nodes/scene2.py --check   # fail if a committed file differs from what this makes"""
import nodefile


def node(name, kind="node", **kw):
    n = {"type": kind, "name": name}
    n.update(kw)
    return n


def sprite(name, picture, **kw):
    return node(name, "sprite", picture=picture, **kw)


def track(node_name, prop, keys):
    out = []
    for k in keys:
        key = {"frame": k[0], "value": k[1]}
        if len(k) > 2:
            key["ease"] = k[2]
        out.append(key)
    return {"node": node_name, "property": prop, "keys": out}


def write(file, root, animations, tracks):
    nodefile.write(file, nodefile.document(
        root, [{"name": n, "start": s, "end": e} for n, s, e in animations], tracks))


# --- the item table: node, picture, home (where it rests on the panel) -----------------------
ITEMS = [
    ("dress", (53.74, 659.29)), ("socks", (56.22, 554.92)), ("shoe", (50.85, 456.74)),
    ("skateBoard", (52.69, 344.14)), ("glasses", (45.69, 653.33)), ("handWatch", (52.29, 553.58)),
    ("ribbon", (53.89, 452.03)), ("comb", (52.41, 346.1)), ("tiffon", (52.38, 660.44)),
    ("sharpner", (52.49, 550.12)), ("pencil", (56.26, 457.26)), ("book", (54, 344.81)),
    ("rubber", (57.48, 656.18)), ("book2", (53.53, 555.53)),
]
OFF_X = -80  # left of the screen: where panel items wait before their group comes in
GROUPS = [("btn1stCome", 0, range(0, 4)), ("btn2ndCome", 50, range(4, 8)),
          ("btn3rdCome", 100, range(8, 12)), ("btn4thCome", 150, range(12, 14))]
GIRL_AT = (330, 150)
GIRL_SCALE = 1.3
RECT = (330, 390)         # the drop target on the girl
RECT_SIZE = (220, 440)
RECT_HAIR = (330, 600)    # the combing zone over her hair
RECT_HAIR_SIZE = (240, 150)
BAG = (545, 215)
BAG_SIZE = (160, 170)
BAG_TARGET = (545, 225)   # where the hints point on the bag
HAND_TAP = ((565, 245), (550, 228))  # handP's fingertip up and pressed on the bag
PANEL = (54, 500)
BAG_CONTENT = ["tiffon", "sharpner", "pencil", "book", "rubber", "book2"]


def scene2():
    children = [sprite("background", "scene2/bg.png", position=[320, 480])]
    children.append(node("curtain1", "file", file="scene2Curtain1.csb", position=[410, 826], z=1))
    children.append(node("curtain2", "file", file="scene2Curtain2.csb", position=[590, 826],
                         scale=[-1, 1], z=1))
    children.append(node("bird2", "file", file="bird2.csb", position=[-100, 696], z=2))
    children.append(node("bird1", "file", file="bird1.csb", position=[800, 796], scale=[-1, 1], z=2))
    children.append(sprite("panel", "scene2/panel.png", position=[-70, PANEL[1]], z=3))
    # Drop zones: plain nodes, nothing drawn; only their boxes count.
    children.append(node("rect", position=list(RECT), size=list(RECT_SIZE), anchor=[0.5, 0.5], z=4))
    children.append(node("rectHair", position=list(RECT_HAIR), size=list(RECT_HAIR_SIZE),
                         anchor=[0.5, 0.5], opacity=255, z=4))
    children.append(node("girl", "file", file="scene2Girl.csb", position=list(GIRL_AT),
                         scale=GIRL_SCALE, z=5))
    bag_children = [sprite("bagOpen", "scene2/bagOpen.png", position=[80, 150], z=0)]
    for i, item in enumerate(BAG_CONTENT):
        bag_children.append(sprite(str(i), "scene2/%s.png" % item, position=[30 + 20 * i, 124 + (i % 2) * 6],
                                   scale=0.55, rotation=(-12 + 5 * i), visible=False, z=1))
    bag_children.append(sprite("bagBody", "scene2/bag.png", position=[80, 65], z=2))
    bag_children.append(sprite("bagFront", "scene2/bagFront.png", position=[80, 118], visible=False, z=3))
    children.append(node("bag", position=list(BAG), size=list(BAG_SIZE), anchor=[0.5, 0.5],
                         children=bag_children, z=6))
    for name, home in ITEMS:
        children.append(sprite(name, "scene2/%s.png" % name, position=[OFF_X, home[1]], z=10))
    children.append(sprite("handP", "scene2/hand.png", position=list(HAND_TAP[0]),
                           anchor=[0.175, 0.94], visible=False, z=12))
    children.append(node("indication", "file", file="scene2Indication.csb", z=12))
    root = node("root", size=[640, 960], children=children)

    animations = [(name, start, start + 45) for name, start, _ in GROUPS]
    animations += [("closeBag", 200, 260), ("bagWearIndi", 270, 330), ("buttonBack", 340, 380)]
    tracks = [track("panel", "position", [(0, [-70, PANEL[1]], "out"), (20, list(PANEL)),
                                          (340, list(PANEL), "in"), (370, [-70, PANEL[1]])])]
    for _, start, members in GROUPS:
        for n, i in enumerate(members):
            name, home = ITEMS[i]
            s = start + 5 * n
            tracks.append(track(name, "position", [(s, [OFF_X, home[1]], "out"), (s + 24, list(home))]))
    up, down = HAND_TAP
    tap = lambda s: [(s, list(up), "inOut"), (s + 15, list(down), "inOut"), (s + 30, list(up)), (s + 60, list(up))]
    tracks.append(track("handP", "visible", [(0, False), (200, True), (270, True), (340, False)]))
    tracks.append(track("handP", "position", tap(200) + tap(270)))
    tracks.append(track("handP", "scale", [(200, [1, 1], "inOut"), (215, [0.85, 0.85], "inOut"), (230, [1, 1]),
                                           (270, [1, 1], "inOut"), (285, [0.85, 0.85], "inOut"), (300, [1, 1])]))
    tracks.append(track("bag", "scale", [(270, [1, 1], "inOut"), (285, [1.08, 1.08], "inOut"), (300, [1, 1]),
                                         (330, [1, 1])]))
    write("scene2.csb", root, animations, tracks)


def indication():
    hand = sprite("hand", "scene2/hand.png", anchor=[0.175, 0.94], visible=False)
    root = node("indication", children=[hand])
    animations, visible, position, opacity, scale = [], [(0, False)], [], [], []
    for k, (name, home) in enumerate(ITEMS):
        s = 10 + 100 * k
        animations.append(("indi%d" % k, s, s + 90))
        visible.append((s, True))
        home = list(home)
        if name == "comb":
            position += [(s, home), (s + 15, home, "inOut"), (s + 45, [300, 615], "inOut"),
                         (s + 55, [370, 625], "inOut"), (s + 65, [300, 615], "inOut"), (s + 75, [370, 625])]
        else:
            target = list(RECT) if k < 8 else list(BAG_TARGET)
            position += [(s, home), (s + 15, home, "inOut"), (s + 60, target), (s + 90, target)]
        opacity += [(s, 0), (s + 10, 255), (s + 75, 255), (s + 88, 0)]
        scale += [(s, [1, 1], "inOut"), (s + 7, [0.82, 0.82], "inOut"), (s + 14, [1, 1])]
    tracks = [track("hand", "visible", visible), track("hand", "position", position),
              track("hand", "opacity", opacity), track("hand", "scale", scale)]
    write("scene2Indication.csb", root, animations, tracks)


def girl():
    def leg(side, x):
        bone2 = node(side + "Leg2Bone", "bone", position=[0, -40], children=[
            sprite(side + "Leg", "scene2/leg.png", anchor=[0.5, 0], position=[0, -56], z=0),
            sprite(side + "Socks", "scene2/sock.png", anchor=[0.5, 0], position=[0, -56], visible=False, z=1),
            sprite(side + "Shoe", "scene2/noShoe.png", anchor=[0.5, 0], position=[0, -56], z=2)])
        return node(side + "Leg1Bone", "bone", position=[x, 100], z=-2, children=[bone2])

    def shoulder(side, x, rotation, arm_bone):
        kids = [sprite(side + "Arm", "scene2/arm.png", anchor=[0.5, 0.883], z=0),
                sprite("dress", "scene2/sleeve.png", anchor=[0.5, 0.65], visible=False, z=1)]
        if arm_bone:
            kids.append(node("rightArmBone", "bone", position=[0, -78], z=2, children=[
                sprite("watch", "scene2/watch.png", visible=False)]))
        return node(side + "ShoulderBone", "bone", position=[x, 214], rotation=rotation, z=-1, children=kids)

    def hair_bone(side, x, bow_x):
        return node(side + "HairBone", "bone", position=[x, 82], z=4, children=[
            sprite("hair", "scene2/hair.png", visible=False, z=0),
            sprite("ribbon", "scene2/bow.png", position=[bow_x, 34], visible=False, z=1)])

    head_anchor = [0.5, 14 / 210]
    face = node("faceBone", "bone", position=[0, 212], z=5, children=[
        sprite("head", "scene2/head.png", anchor=head_anchor, z=0),
        sprite("upperHair", "scene2/upperHair.png", anchor=head_anchor, visible=False, z=1),
        sprite("unCombHair", "scene2/unCombHair.png", anchor=head_anchor, z=2),
        sprite("glasses", "scene2/glassesOn.png", position=[0, 72], visible=False, z=3),
        hair_bone("right", -84, 12), hair_bone("left", 84, -12)])
    bottom = [0.5, 0]
    main = node("mainBone", "bone", position=[100, 0], children=[
        node("bagBone", "bone", visible=False, z=-5, children=[
            sprite("bagBack", "scene2/bagBack.png", position=[0, 150])]),
        node("skateboardBone", "bone", visible=False, z=-3, children=[
            sprite("skateboard", "scene2/skateboardOn.png", anchor=[0.5, 1], position=[0, 8])]),
        leg("right", -19), leg("left", 19),
        shoulder("right", -38, 24, True), shoulder("left", 38, -24, False),
        sprite("body", "scene2/body.png", anchor=bottom, z=0),
        sprite("upperDress", "scene2/vest.png", anchor=bottom, z=1),
        sprite("lowerDress", "scene2/shorts.png", anchor=bottom, z=2),
        node("lowerBone", "bone", visible=False, z=3, children=[
            sprite("skirt", "scene2/skirt.png", anchor=bottom)]),
        node("rightBagFrontBone", "bone", position=[-27, 178], visible=False, z=4, children=[
            sprite("strap", "scene2/strap.png")]),
        node("leftBagFrontBone", "bone", position=[27, 178], visible=False, z=4, children=[
            sprite("strap", "scene2/strap.png")]),
        face])
    root = node("girl", size=[200, 420], anchor=[0.5, 0], children=[main])

    rest = [100, 0]
    animations = [("breathing", 0, 120), ("ani0", 130, 200), ("ani1", 210, 280), ("ani2", 290, 380)]
    position = [(130, rest, "out"), (145, [100, 40], "in"), (160, rest, "out"), (172, [100, 24], "in"),
                (184, rest), (200, rest),
                (210, rest), (280, rest),
                (290, rest, "inOut"), (310, [70, 0], "inOut"), (340, [130, 0], "inOut"), (365, rest), (380, rest)]
    scale = [(0, [1, 1], "inOut"), (60, [1.01, 1.025], "inOut"), (120, [1, 1]),
             (130, [1, 1]), (200, [1, 1]),
             (210, [1, 1], "inOut"), (220, [1.06, 0.95], "inOut"), (232, [0.96, 1.04], "inOut"), (245, [1, 1]),
             (280, [1, 1]),
             (290, [1, 1]), (380, [1, 1])]
    rotation = [(0, 0), (120, 0), (130, 0), (200, 0), (210, 0), (280, 0),
                (290, 0, "inOut"), (310, -5, "inOut"), (340, 5, "inOut"), (365, 0), (380, 0)]
    face_rot = [(0, 0, "inOut"), (60, -3, "inOut"), (120, 0),
                (130, 0, "inOut"), (150, -6, "inOut"), (170, 6, "inOut"), (190, 0), (200, 0),
                (210, 0, "inOut"), (222, 10, "inOut"), (238, -10, "inOut"), (252, 8, "inOut"), (266, 0), (280, 0),
                (290, 0, "inOut"), (310, 4, "inOut"), (340, -4, "inOut"), (365, 0), (380, 0)]
    right = [(0, 24, "inOut"), (60, 20, "inOut"), (120, 24),
             (130, 24, "out"), (145, 150), (175, 150, "inOut"), (195, 24), (200, 24),
             (210, 24, "inOut"), (225, 70, "inOut"), (240, 40, "inOut"), (255, 70, "inOut"), (270, 24), (280, 24),
             (290, 24, "inOut"), (305, 75), (350, 75, "inOut"), (370, 24), (380, 24)]
    left = [(k[0], -k[1]) + tuple(k[2:]) for k in right]
    # ani1 waves only the right arm
    left = [k for k in left if not 210 <= k[0] <= 280] + [(210, -24), (280, -24)]
    left.sort(key=lambda k: k[0])
    tracks = [track("mainBone", "position", position), track("mainBone", "scale", scale),
              track("mainBone", "rotation", rotation), track("faceBone", "rotation", face_rot),
              track("rightShoulderBone", "rotation", right), track("leftShoulderBone", "rotation", left)]
    write("scene2Girl.csb", root, animations, tracks)


def curtain(file, sway):
    root = node("curtain", children=[sprite("cloth", "scene2/curtain.png", anchor=[0.5, 1])])
    tracks = [track("cloth", "rotation", sway),
              track("cloth", "scale", [(0, [1, 1], "inOut"), (90, [0.93, 1], "inOut"), (180, [1, 1])])]
    write(file, root, [("ani0", 0, 180)], tracks)


if __name__ == "__main__":
    scene2()
    indication()
    girl()
    curtain("scene2Curtain1.csb", [(0, 0, "inOut"), (90, 2.5, "inOut"), (180, 0)])
    curtain("scene2Curtain2.csb", [(0, 0, "inOut"), (60, -2, "inOut"), (130, 1.5, "inOut"), (180, 0)])
    nodefile.finish()
