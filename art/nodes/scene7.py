#!/usr/bin/env python3
"""Writes the bath and bedtime activity's node files into assets/scenes/:

    scene7th.csb            the bathroom where she puts on her swimsuit (the root), with the bath
                            "part2" and the bedroom "part3" nested in it, hidden until their turn
    scene7thPart2.csb       in the bath: soap, shampoo, shower and towel
    scene7thPart3.csb       the bedroom: her bed, the lamps, the blanket, the night
    scene7girl1.csb         the girl changing (day dress, then swimsuit)
    scene7girl2.csb         the girl in the bath (shampoo, foam and water drops on her)
    scene7girl3.csb         the girl in her pyjamas by the bed
    scene7girl4.csb         the girl in bed, falling asleep
    cotton1.csb, cotton2.csb  the clouds drifting past the bedroom window
    7thSceneIndication.csb  the hint hand

Positions are design points (origin bottom left); timelines run at 60 frames a second. Every
tracked node has a key at frame 0 with its starting value, so "go to frame 0 and pause" shows the
starting pose, and every animation keys what it moves at its own start, so it never inherits a
pose from an animation that was cut short.

    art/nodes/scene7.py           # write them
    art/nodes/scene7.py --check   # fail if a committed file differs from what this makes
"""
from builder import sprite, node, bone, nested, zone, Timeline, write, finish

GAP = 10  # frames between animations


class Clips(Timeline):
    """A timeline whose animations are laid one after another: clip(name, length) -> start frame."""

    def __init__(self, rest):
        super().__init__()
        self.cursor = GAP
        for (name, prop), value in rest.items():
            self.key(name, prop, 0, value)

    def clip(self, name, length):
        start = self.cursor
        self.anim(name, start, start + length)
        self.cursor = start + length + GAP
        return start


def pulse(t, name, start, length, big=1.15):
    mid = start + length // 2
    t.keys(name, "scale", [(start, [1, 1]), (mid, [big, big]), (start + length, [1, 1])], "inOut")


# --------------------------------------------------------------------------------------- layout
# Part 1, the bathroom: the swimsuit on its shelf and the drop areas on the girl.
TOP_HOME, BOTTOM_HOME = [54.12, 688.77], [57.44, 548.12]
PANEL_AT, OFF_LEFT = [55, 619], -90
GIRL_AT, GIRL_OFF_RIGHT, GIRL_SCALE = [350, 130], [820, 130], 1.3
UPPER_RECT = ((350, 375), (220, 150))  # her chest and tummy
LOWER_RECT = ((350, 235), (220, 130))  # her hips

# Part 2, the bath.
SOAP_HOME, SHAMPOO_AT, TOWEL_HOME = [53.95, 776.96], [55, 615], [73.24, 462.11]
SHOWER_AT = [565, 690]
BATH_GIRL_AT, BATH_GIRL_SCALE = [380, 170], 1.15
FACE_RECT = ((380, 505), (170, 160))
OVER_HEAD = [430, 705]  # where the shampoo and the shower go to wash her hair

# Part 3, the bedroom.
BED_AT = [445, 420]
SLEEP_GIRL_AT = [445, 270]
BED_GIRL_AT, BED_GIRL_OFF, BED_GIRL_SCALE = [130, 90], [-150, 90], 1.0
GIRL_RECT = ((130, 300), (180, 410))
BED_RECT = ((445, 400), (280, 480))
LAMP_AT, NIGHT_LIGHT_AT = [248, 584], [400, 790]
WINDOW_AT = [127, 740]


# ----------------------------------------------------------------------------------- the girls
HEAD = "mainMenu/girlHead.png"
HEAD_ANCHOR = [0.5, 14 / 210]  # her neck point on the head's canvas
ARM, ARM_ANCHOR = "scene2/arm.png", [0.5, 0.883]
BOTTOM = [0.5, 0]  # body and clothes canvases hang from the girl's waist point


def shoulders(rotation):
    return [bone("rightShoulderBone", (-38, 214), rotation=rotation, z=-1,
                 children=[sprite("rightArm", ARM, anchor=ARM_ANCHOR)]),
            bone("leftShoulderBone", (38, 214), rotation=-rotation, z=-1,
                 children=[sprite("leftArm", ARM, anchor=ARM_ANCHOR)])]


def legs(feet=None):
    out = []
    for side, x in (("right", -19), ("left", 19)):
        kids = [sprite(side + "Leg", "scene2/leg.png", (0, -56), anchor=BOTTOM)]
        if feet:
            kids.append(sprite(side + "Slipper", feet, (0, -56), anchor=BOTTOM, z=1))
        out.append(bone(side + "Leg1Bone", (x, 100), z=-2, children=[bone(side + "Leg2Bone", (0, -40), children=kids)]))
    return out


def face(*extra):
    return bone("faceBone", (0, 212), z=5, children=[sprite("head", HEAD, anchor=HEAD_ANCHOR)] + list(extra))


def girl_root(name, main):
    return node(name, size=[200, 420], anchor=[0.5, 0], children=[main])


def breathing(t, start=0, length=120, arms=24):
    """Her idle loop: a slow breath and a little tilt of the head."""
    t.anim("breathing", start, start + length)
    m = start + length // 2
    t.keys("mainBone", "scale", [(start, [1, 1]), (m, [1.01, 1.025]), (start + length, [1, 1])], "inOut")
    t.keys("faceBone", "rotation", [(start, 0), (m, -3), (start + length, 0)], "inOut")
    t.keys("rightShoulderBone", "rotation", [(start, arms), (m, arms - 4), (start + length, arms)], "inOut")
    t.keys("leftShoulderBone", "rotation", [(start, -arms), (m, -arms + 4), (start + length, -arms)], "inOut")


def girl1():
    """Changing in the bathroom: her pink dress, with the swimsuit ready under each half."""
    main = bone("mainBone", (100, 0), children=legs() + shoulders(24) + [
        sprite("body", "scene2/body.png", anchor=BOTTOM),
        bone("lowerDressBone", z=1, children=[
            sprite("lowerDress1", "scene7/swimBottomOn.png", anchor=BOTTOM, visible=False)]),
        bone("uperDressBone", z=2, children=[
            sprite("uperDress1", "scene7/swimTopOn.png", anchor=BOTTOM, visible=False)]),
        sprite("upperDress", "scene2/upper.png", anchor=BOTTOM, z=3),
        sprite("lowerDress", "scene2/skirt.png", anchor=BOTTOM, z=4),
        face()])
    t = Timeline()
    breathing(t)
    write("scene7girl1.csb", girl_root("girl", main), t)


def girl2():
    """In the bath up to her tummy: shampoo on her hair, foam on her face and shoulders, drops."""
    main = bone("mainBone", (100, 0), children=shoulders(60) + [
        sprite("body", "scene2/body.png", anchor=BOTTOM),
        sprite("swimsuit", "scene7/swimTopOn.png", anchor=BOTTOM, z=1),
        face(sprite("faceShoap", "scene1/faceFoam.png", (0, 74), opacity=0, z=2),
             bone("rightHairBone", (0, 150), z=3, children=[
                 sprite("shampoo", "scene7/hairFoam.png", (0, 16), opacity=0)])),
        bone("waterBone", z=6, children=[
            sprite("bodySoap", "scene7/bodyFoam.png", (0, 196), opacity=0),
            sprite("waterDrop", "scene7/waterDrops.png", (0, 286), opacity=0, z=1)])])
    t = Timeline()
    breathing(t, arms=60)
    write("scene7girl2.csb", girl_root("girl2", main), t)


def girl3():
    """In her pyjamas (the morning's, on again) and slippers, by the bed."""
    main = bone("mainBone", (100, 0), children=legs("scene7/slipper.png") + shoulders(24) + [
        sprite("body", "scene2/body.png", anchor=BOTTOM),
        sprite("pyjamaTop", "scene2/vest.png", anchor=BOTTOM, z=1),
        sprite("pyjamaShorts", "scene2/shorts.png", anchor=BOTTOM, z=2),
        face()])
    t = Timeline()
    breathing(t)
    write("scene7girl3.csb", girl_root("girl3", main), t)


def girl4():
    """In bed, her head on the pillow: awake ("breathing"), then asleep ("close")."""
    main = bone("mainBone", (100, 0), children=shoulders(10) + [
        sprite("body", "scene2/body.png", anchor=BOTTOM),
        sprite("pyjamaTop", "scene2/vest.png", anchor=BOTTOM, z=1),
        face(sprite("eyes", "scene7/eyesClosed.png", anchor=HEAD_ANCHOR, visible=False, z=1)),
        sprite("zzz", "scene7/zzz.png", (110, 400), visible=False, z=6)])
    t = Timeline()
    breathing(t, arms=10)
    t.key("eyes", "visible", 0, False)
    t.key("zzz", "visible", 0, False)
    t.key("zzz", "position", 0, [110, 400])
    t.key("zzz", "opacity", 0, 255)
    # asleep: eyes shut, a slow deep breath, "z z z" drifting up and away
    s, n = 130, 150
    t.anim("close", s, s + n)
    t.key("eyes", "visible", s, True)
    t.key("zzz", "visible", s, True)
    t.keys("zzz", "position", [(s, [100, 390]), (s + n, [130, 450])])
    t.keys("zzz", "opacity", [(s, 0), (s + 30, 255), (s + 110, 255), (s + n, 0)])
    t.keys("mainBone", "scale", [(s, [1, 1]), (s + n // 2, [1.02, 1.035]), (s + n, [1, 1])], "inOut")
    t.keys("faceBone", "rotation", [(s, 0), (s + n // 2, 4), (s + n, 0)], "inOut")
    t.keys("rightShoulderBone", "rotation", [(s, 10), (s + n, 10)])
    t.keys("leftShoulderBone", "rotation", [(s, -10), (s + n, -10)])
    write("scene7girl4.csb", girl_root("girl4", main), t)


# ------------------------------------------------------------------------------ part 1: the root
def part1():
    root = node("root", size=[640, 960], children=[
        sprite("background", "scene7/bathroomBg.png", (320, 480)),
        sprite("panel", "scene7/panel.png", (OFF_LEFT, PANEL_AT[1]), z=1),
        sprite("tool0", "scene7/swimTop.png", (OFF_LEFT, TOP_HOME[1]), z=2),
        sprite("tool1", "scene7/swimBottom.png", (OFF_LEFT, BOTTOM_HOME[1]), z=2),
        zone("dessRect1", *UPPER_RECT, z=3),
        zone("dessRect2", *LOWER_RECT, z=3),
        nested("girl", "scene7girl1.csb", GIRL_OFF_RIGHT, scale=GIRL_SCALE, z=4),
        sprite("tool0W", "scene7/swimTop.png", TOP_HOME, visible=False, z=5),
        sprite("tool1W", "scene7/swimBottom.png", BOTTOM_HOME, visible=False, z=5),
        nested("part2", "scene7thPart2.csb", (0, 0), visible=False, z=10),
        nested("part3", "scene7thPart3.csb", (0, 0), visible=False, z=20),
        nested("Indication", "7thSceneIndication.csb", (0, 0), z=30),
    ])
    t = Clips({("girl", "position"): GIRL_OFF_RIGHT,
               ("panel", "position"): [OFF_LEFT, PANEL_AT[1]],
               ("tool0", "position"): [OFF_LEFT, TOP_HOME[1]],
               ("tool1", "position"): [OFF_LEFT, BOTTOM_HOME[1]],
               ("tool0", "scale"): [1, 1], ("tool1", "scale"): [1, 1]})
    s = t.clip("girlCome", 60)  # she skips in from the right
    t.keys("girl", "position", [(s, GIRL_OFF_RIGHT), (s + 15, [700, 150]), (s + 30, [580, 130]),
                                (s + 45, [460, 150]), (s + 60, GIRL_AT)])
    s = t.clip("girdCome", 40)  # the shelf with the swimsuit slides in
    t.keys("panel", "position", [(s, [OFF_LEFT, PANEL_AT[1]]), (s + 24, PANEL_AT)], "out")
    t.keys("tool0", "position", [(s + 6, [OFF_LEFT, TOP_HOME[1]]), (s + 30, TOP_HOME)], "out")
    t.keys("tool1", "position", [(s + 12, [OFF_LEFT, BOTTOM_HOME[1]]), (s + 36, BOTTOM_HOME)], "out")
    s = t.clip("tool0Ani", 60)
    pulse(t, "tool0", s, 60)
    s = t.clip("tool1Ani", 60)
    t.key("tool0", "scale", s, [1, 1])
    pulse(t, "tool1", s, 60)
    s = t.clip("girlOut", 60)  # off to the bath, and the shelf goes
    t.key("tool1", "scale", s, [1, 1])
    t.keys("girl", "position", [(s, GIRL_AT), (s + 15, [470, 150]), (s + 30, [590, 130]),
                                (s + 45, [710, 150]), (s + 60, GIRL_OFF_RIGHT)])
    t.keys("panel", "position", [(s, PANEL_AT), (s + 30, [OFF_LEFT, PANEL_AT[1]])], "in")
    write("scene7th.csb", root, t)


# ------------------------------------------------------------------------------- part 2: the bath
BATH_TOOLS = ["tool0", "tool1", "tool2", "tool3"]


def part2():
    root = node("part2", size=[640, 960], children=[
        sprite("background", "scene7/bathBg.png", (320, 480)),
        nested("girl2", "scene7girl2.csb", BATH_GIRL_AT, scale=BATH_GIRL_SCALE, z=1),
        sprite("tub", "scene7/tub.png", (380, 180), z=2),
        sprite("duck", "scene7/duck.png", (245, 330), z=3),
        sprite("tool0", "scene1/soap.png", SOAP_HOME, scale=0.3, z=4),
        sprite("tool1", "scene7/shampoo.png", SHAMPOO_AT, scale=0.3, z=4),
        sprite("tool2", "scene1/shower.png", SHOWER_AT, scale=0.3, z=4),
        sprite("tool3", "scene1/towel.png", TOWEL_HOME, scale=0.3, z=4),
        sprite("shampooDrip", "scene7/shampooDrops.png", (410, 640), visible=False, z=5),
        sprite("shampooW", "scene7/shampoo.png", SHAMPOO_AT, visible=False, z=6),
        sprite("showerWater", "scene1/showerWater.png", (400, 570), visible=False, z=5),
        sprite("showerW", "scene1/shower.png", SHOWER_AT, visible=False, z=6),
        zone("faceRect", *FACE_RECT, z=7),
        sprite("tool0W", "scene1/soap.png", SOAP_HOME, visible=False, z=8),
        sprite("tool4W", "scene1/towel.png", TOWEL_HOME, visible=False, z=8),
    ])
    rest = {(n, "scale"): [0.3, 0.3] for n in BATH_TOOLS}
    rest.update({("duck", "position"): [245, 330], ("duck", "rotation"): 0,
                 ("shampooW", "visible"): False, ("shampooW", "position"): SHAMPOO_AT,
                 ("shampooW", "rotation"): 0, ("shampooW", "scale"): [1, 1],
                 ("shampooDrip", "visible"): False, ("shampooDrip", "position"): [410, 640],
                 ("showerW", "visible"): False, ("showerW", "position"): SHOWER_AT, ("showerW", "rotation"): 0,
                 ("showerWater", "visible"): False, ("showerWater", "position"): [400, 570]})
    t = Clips(rest)

    def rest_tools(s, but=None):
        for n in BATH_TOOLS:
            if n != but:
                t.key(n, "scale", s, [1, 1])

    s = t.clip("gridCome", 40)  # her bath things pop up one after another, the duck bobs
    for i, n in enumerate(BATH_TOOLS):
        a = s + 5 * i
        t.keys(n, "scale", [(a, [0.3, 0.3]), (a + 24, [1.2, 1.2]), (a + 34, [1, 1])], "out")
    t.keys("duck", "rotation", [(s, 0), (s + 10, -10), (s + 20, 8), (s + 30, -4), (s + 40, 0)], "inOut")
    for name in ("tool0Ani", "tool1Ani", "tool2Ani", "tool3Ani"):
        s = t.clip(name, 60)
        tool = "tool" + name[4]
        rest_tools(s, but=tool)
        pulse(t, tool, s, 60)

    # tool1W: the shampoo over her head, squeezed five times, and back on the shelf (6.6 s)
    s = t.clip("tool1W", 396)
    rest_tools(s)
    t.key("shampooW", "visible", s, True)
    t.keys("shampooW", "position", [(s, SHAMPOO_AT), (s + 36, OVER_HEAD), (s + 354, OVER_HEAD),
                                    (s + 390, SHAMPOO_AT)], "inOut")
    t.keys("shampooW", "rotation", [(s, 0), (s + 36, 160), (s + 354, 160), (s + 390, 0)], "inOut")
    squeeze, drip = [(s, [1, 1])], [(s, False)]
    drops = [(s, [410, 645])]
    for k in range(5):
        a = s + 50 + 60 * k
        squeeze += [(a, [1, 1]), (a + 10, [0.85, 1.05]), (a + 20, [1, 1])]
        drip += [(a + 10, True), (a + 40, False)]
        drops += [(a + 10, [410, 645]), (a + 40, [400, 605])]
    t.keys("shampooW", "scale", squeeze, "inOut")
    t.keys("shampooDrip", "visible", drip)
    t.keys("shampooDrip", "position", drops)
    t.key("shampooW", "visible", s + 396, False)

    # tool2W: the hand shower off its hook, spraying over her from side to side (6.6 s)
    s = t.clip("tool2W", 396)
    rest_tools(s)
    t.key("showerW", "visible", s, True)
    sway = [(s + 40, [430, 720])]
    water = [(s + 40, [430, 580])]
    for k in range(5):
        a = s + 40 + 60 * k
        sway += [(a + 30, [340, 720]), (a + 60, [430, 720])]
        water += [(a + 30, [340, 580]), (a + 60, [430, 580])]
    t.keys("showerW", "position", [(s, SHOWER_AT)] + sway + [(s + 390, SHOWER_AT)], "inOut")
    t.keys("showerW", "rotation", [(s, 0), (s + 40, 180), (s + 340, 180), (s + 390, 0)], "inOut")
    t.keys("showerWater", "position", water, "inOut")
    t.keys("showerWater", "visible", [(s, False), (s + 40, True), (s + 340, False)])
    t.key("showerW", "visible", s + 396, False)
    write("scene7thPart2.csb", root, t)


# --------------------------------------------------------------------------- part 3: the bedroom
def part3():
    root = node("part3", size=[640, 960], children=[
        sprite("background", "scene7/bedroomBg.png", (320, 480)),
        nested("cottonW1", "cotton1.csb", (90, 790), z=1),
        nested("cottonW2", "cotton2.csb", (150, 680), z=1),
        sprite("window", "scene7/window.png", WINDOW_AT, z=2),
        sprite("bed", "scene7/bed.png", BED_AT, z=3),
        nested("girl4", "scene7girl4.csb", SLEEP_GIRL_AT, visible=False, z=4),
        sprite("bedSheet0", "scene7/sheetDown.png", (445, 265), z=5),
        sprite("bedSheet", "scene7/sheetUp.png", (445, 325), visible=False, z=5),
        sprite("sho", "scene7/slippers.png", (245, 100), visible=False, z=6),
        nested("girl3", "scene7girl3.csb", BED_GIRL_OFF, scale=BED_GIRL_SCALE, z=7),
        zone("girlRect", *GIRL_RECT, z=8),
        zone("bedRect", *BED_RECT, z=8),
        sprite("dark", "scene7/dark.png", (320, 480), size=[640, 960], opacity=170, visible=False, z=9),
        sprite("lamp2", "scene7/lampGlow.png", LAMP_AT, visible=False, z=10),
        sprite("lamp3", "scene7/nightLight.png", NIGHT_LIGHT_AT, visible=False, z=10),
    ])
    t = Clips({("girl3", "position"): BED_GIRL_OFF, ("girl3", "scale"): [BED_GIRL_SCALE] * 2})
    s = t.clip("girlCome", 60)  # in her pyjamas, she skips in from the left
    t.keys("girl3", "position", [(s, BED_GIRL_OFF), (s + 20, [-40, 110]), (s + 40, [60, 90]),
                                 (s + 60, BED_GIRL_AT)])
    t.key("girl3", "scale", s, [BED_GIRL_SCALE] * 2)
    s = t.clip("girlMove", 40)  # and climbs into bed
    t.keys("girl3", "position", [(s, BED_GIRL_AT), (s + 20, [300, 260]), (s + 40, [445, 250])], "inOut")
    t.keys("girl3", "scale", [(s, [BED_GIRL_SCALE] * 2), (s + 40, [0.9, 0.9])], "inOut")
    write("scene7thPart3.csb", root, t)


def cotton(file, anim, drift, seconds):
    """A night cloud drifting to and fro behind the window frame."""
    root = node("cotton", children=[sprite("cloud", "mainMenu/cloud.png", scale=0.42, color=[190, 196, 240])])
    t = Timeline()
    n = seconds * 60
    t.anim(anim, 0, n)
    t.keys("cloud", "position", [(0, [0, 0]), (n // 2, [drift, 0]), (n, [0, 0])], "inOut")
    write(file, root, t)


def indication():
    hand = sprite("hand", "scene2/hand.png", anchor=[0.175, 0.94], visible=False)
    root = node("Indication", children=[hand])
    t = Clips({("hand", "visible"): False, ("hand", "position"): TOP_HOME, ("hand", "opacity"): 0,
               ("hand", "scale"): [1, 1]})

    def shown(s, n):
        t.key("hand", "visible", s, True)
        t.keys("hand", "opacity", [(s, 0), (s + 10, 255), (s + n - 14, 255), (s + n - 2, 0)])
        t.keys("hand", "scale", [(s, [1, 1]), (s + 7, [0.82, 0.82]), (s + 14, [1, 1])], "inOut")

    def drag(name, home, target):
        s = t.clip(name, 90)
        shown(s, 90)
        t.keys("hand", "position", [(s, home), (s + 15, home), (s + 60, target), (s + 90, target)], "inOut")

    def rub(name, home, target):
        s = t.clip(name, 120)
        shown(s, 120)
        x, y = target
        t.keys("hand", "position", [(s, home), (s + 15, home), (s + 55, [x - 40, y]), (s + 70, [x + 40, y]),
                                    (s + 85, [x - 40, y]), (s + 100, [x + 40, y]), (s + 120, [x, y])], "inOut")

    def tap(name, target):
        s = t.clip(name, 60)
        t.key("hand", "visible", s, True)
        t.keys("hand", "opacity", [(s, 0), (s + 8, 255), (s + 60, 255)])
        up = [target[0] + 12, target[1] + 20]
        t.keys("hand", "position", [(s, up), (s + 20, target), (s + 40, up), (s + 60, up)], "inOut")
        t.keys("hand", "scale", [(s, [1, 1]), (s + 20, [0.85, 0.85]), (s + 40, [1, 1])], "inOut")

    drag("ani1", TOP_HOME, list(UPPER_RECT[0]))
    drag("ani2", BOTTOM_HOME, list(LOWER_RECT[0]))
    rub("ani3", SOAP_HOME, list(FACE_RECT[0]))
    rub("ani4", TOWEL_HOME, list(FACE_RECT[0]))
    tap("ani5", list(GIRL_RECT[0]))
    tap("ani6", list(BED_RECT[0]))
    write("7thSceneIndication.csb", root, t)


if __name__ == "__main__":
    girl1()
    girl2()
    girl3()
    girl4()
    part1()
    part2()
    part3()
    cotton("cotton1.csb", "ctmove", 28, 8)
    cotton("cotton2.csb", "ctMove2", -22, 6)
    indication()
    finish()
