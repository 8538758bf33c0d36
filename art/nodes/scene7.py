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
from builder import (sprite, bone, nested, zone, Doc, Timeline, write, finish, pulse, there_and_back, girl_head,
                     CHIN, leg_layer, dressing_legs, dressing_shoulders, dressing_face, dressing_girl, HIPS,
                     ARM_SHOULDER)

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
# The dressing room's girl (builder.dressing_*), wearing the menu's head with its bunches and bows.
ARM = "scene2/arm.png"  # the dressing's arm without a sleeve


def shoulders(rotation):
    """Her arms, held `rotation` degrees out (24 hanging, 60 on the bath's rim, 10 in bed)."""
    arms = dressing_shoulders(lambda side: [sprite(side + "Arm", ARM, anchor=ARM_SHOULDER)])
    for arm, turn in zip(arms, (rotation, -rotation)):
        arm["rotation"] = turn
    return arms


def legs(feet=None):
    def layers(side):
        kept = [leg_layer(side + "Leg", "scene2/leg.png")]
        if feet:
            kept.append(leg_layer(side + "Slipper", feet, z=1))
        return kept
    return dressing_legs(layers)


def face(*extra):
    return dressing_face([girl_head("head")] + list(extra))


def clothes(name, picture, **extra):
    """A picture on the body's canvas, hanging from her hips."""
    return sprite(name, picture, anchor=HIPS, **extra)


def breathing(t, start=0, length=120, arms=24):
    """Her idle loop: a slow breath and a little tilt of the head."""
    end = start + length
    t.anim("breathing", start, end)
    there_and_back(t, "mainBone", "scale", start, end, [1, 1], [1.01, 1.025])
    there_and_back(t, "faceBone", "rotation", start, end, 0, -3)
    there_and_back(t, "rightShoulderBone", "rotation", start, end, arms, arms - 4)
    there_and_back(t, "leftShoulderBone", "rotation", start, end, -arms, -arms + 4)


def girl1():
    """Changing in the bathroom: her pink dress, with the swimsuit ready under each half."""
    girl = dressing_girl(legs() + shoulders(24) + [
        clothes("body", "scene2/body.png"),
        bone("lowerDressBone", z=1, children=[
            clothes("lowerDress1", "scene7/swimBottomOn.png", visible=False)]),
        bone("uperDressBone", z=2, children=[
            clothes("uperDress1", "scene7/swimTopOn.png", visible=False)]),
        clothes("upperDress", "scene2/upper.png", z=3),
        clothes("lowerDress", "scene2/skirt.png", z=4),
        face()])
    t = Timeline()
    breathing(t)
    write("scene7girl1.csb", girl, t)


def girl2():
    """In the bath up to her tummy: shampoo on her hair, foam on her face and shoulders, drops."""
    girl = dressing_girl(shoulders(60) + [
        clothes("body", "scene2/body.png"),
        clothes("swimsuit", "scene7/swimTopOn.png", z=1),
        face(sprite("faceShoap", "scene1/faceFoam.png", (0, 74), opacity=0, z=2),
             bone("rightHairBone", (0, 150), z=3, children=[
                 sprite("shampoo", "scene7/hairFoam.png", (0, 16), opacity=0)])),
        bone("waterBone", z=6, children=[
            sprite("bodySoap", "scene7/bodyFoam.png", (0, 196), opacity=0),
            sprite("waterDrop", "scene7/waterDrops.png", (0, 286), opacity=0, z=1)])])
    t = Timeline()
    breathing(t, arms=60)
    write("scene7girl2.csb", girl, t)


def girl3():
    """In her pyjamas (the morning's, on again) and slippers, by the bed."""
    girl = dressing_girl(legs("scene7/slipper.png") + shoulders(24) + [
        clothes("body", "scene2/body.png"),
        clothes("pyjamaTop", "scene2/vest.png", z=1),
        clothes("pyjamaShorts", "scene2/shorts.png", z=2),
        face()])
    t = Timeline()
    breathing(t)
    write("scene7girl3.csb", girl, t)


def girl4():
    """In bed, her head on the pillow: awake ("breathing"), then asleep ("close")."""
    girl = dressing_girl(shoulders(10) + [
        clothes("body", "scene2/body.png"),
        clothes("pyjamaTop", "scene2/vest.png", z=1),
        face(sprite("eyes", "scene7/eyesClosed.png", anchor=list(CHIN), visible=False, z=1)),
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
    there_and_back(t, "mainBone", "scale", s, s + n, [1, 1], [1.02, 1.035])
    there_and_back(t, "faceBone", "rotation", s, s + n, 0, 4)
    t.keys("rightShoulderBone", "rotation", [(s, 10), (s + n, 10)])
    t.keys("leftShoulderBone", "rotation", [(s, -10), (s + n, -10)])
    write("scene7girl4.csb", girl, t)


# ------------------------------------------------------------------------------ part 1: the root
def part1():
    d = Doc([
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
    a = d.anim("girlCome", 60)  # she skips in from the right
    a.keys("girl", "position", [(0, GIRL_OFF_RIGHT), (15, [700, 150]), (30, [580, 130]), (45, [460, 150]),
                                (60, GIRL_AT)], None)
    a = d.anim("girdCome", 40)  # the shelf with the swimsuit slides in
    a.slide("panel", [OFF_LEFT, PANEL_AT[1]], PANEL_AT, 24)
    a.keys("tool0", "position", [(6, [OFF_LEFT, TOP_HOME[1]], "out"), (30, TOP_HOME)])
    a.keys("tool1", "position", [(12, [OFF_LEFT, BOTTOM_HOME[1]], "out"), (36, BOTTOM_HOME)])
    a = d.anim("tool0Ani", 60)
    pulse(a, "tool0", 0, 60, 1.15)
    a = d.anim("tool1Ani", 60)
    a.key("tool0", "scale", 0, [1, 1])
    pulse(a, "tool1", 0, 60, 1.15)
    a = d.anim("girlOut", 60)  # off to the bath, and the shelf goes
    a.key("tool1", "scale", 0, [1, 1])
    a.keys("girl", "position", [(0, GIRL_AT), (15, [470, 150]), (30, [590, 130]), (45, [710, 150]),
                                (60, GIRL_OFF_RIGHT)], None)
    a.keys("panel", "position", [(0, PANEL_AT), (30, [OFF_LEFT, PANEL_AT[1]])], "in")
    d.write("scene7th.csb")


# ------------------------------------------------------------------------------- part 2: the bath
BATH_TOOLS = ["tool0", "tool1", "tool2", "tool3"]


def part2():
    # The shelf things and the shower rest at the size "gridCome" pops them up from.
    d = Doc([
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
    ], name="part2")

    def rest_tools(a, but=None):
        for n in BATH_TOOLS:
            if n != but:
                a.key(n, "scale", 0, [1, 1])

    a = d.anim("gridCome", 50)  # her bath things pop up one after another, the duck bobs
    for i, n in enumerate(BATH_TOOLS):
        a.keys(n, "scale", [(5 * i, [0.3, 0.3]), (5 * i + 24, [1.2, 1.2]), (5 * i + 34, [1, 1])], "out")
    a.keys("duck", "rotation", [(0, 0), (10, -10), (20, 8), (30, -4), (40, 0)])
    for tool in BATH_TOOLS:
        a = d.anim(tool + "Ani", 60)
        rest_tools(a, but=tool)
        pulse(a, tool, 0, 60, 1.15)

    # tool1W: the shampoo over her head, squeezed five times, and back on the shelf (6.6 s)
    a = d.anim("tool1W", 396)
    rest_tools(a)
    a.key("shampooW", "visible", 0, True).key("shampooW", "visible", 396, False)
    a.keys("shampooW", "position", [(0, SHAMPOO_AT), (36, OVER_HEAD), (354, OVER_HEAD), (390, SHAMPOO_AT)])
    a.keys("shampooW", "rotation", [(0, 0), (36, 160), (354, 160), (390, 0)])
    squeeze, drip, drops = [(0, [1, 1])], [(0, False)], [(0, [410, 645])]
    for k in range(5):
        f = 50 + 60 * k
        squeeze += [(f, [1, 1]), (f + 10, [0.85, 1.05]), (f + 20, [1, 1])]
        drip += [(f + 10, True), (f + 40, False)]
        drops += [(f + 10, [410, 645]), (f + 40, [400, 605])]
    a.keys("shampooW", "scale", squeeze)
    a.keys("shampooDrip", "visible", drip, None)
    a.keys("shampooDrip", "position", drops, None)

    # tool2W: the hand shower off its hook, spraying over her from side to side (6.6 s)
    a = d.anim("tool2W", 396)
    rest_tools(a)
    a.key("showerW", "visible", 0, True).key("showerW", "visible", 396, False)
    sway, water = [(40, [430, 720])], [(40, [430, 580])]
    for k in range(5):
        f = 40 + 60 * k
        sway += [(f + 30, [340, 720]), (f + 60, [430, 720])]
        water += [(f + 30, [340, 580]), (f + 60, [430, 580])]
    a.keys("showerW", "position", [(0, SHOWER_AT)] + sway + [(390, SHOWER_AT)])
    a.keys("showerW", "rotation", [(0, 0), (40, 180), (340, 180), (390, 0)])
    a.keys("showerWater", "position", water)
    a.keys("showerWater", "visible", [(0, False), (40, True), (340, False)], None)
    d.write("scene7thPart2.csb")


# --------------------------------------------------------------------------- part 3: the bedroom
def part3():
    d = Doc([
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
    ], name="part3")
    a = d.anim("girlCome", 60)  # in her pyjamas, she skips in from the left
    a.keys("girl3", "position", [(0, BED_GIRL_OFF), (20, [-40, 110]), (40, [60, 90]), (60, BED_GIRL_AT)], None)
    a.key("girl3", "scale", 0, [BED_GIRL_SCALE] * 2)
    a = d.anim("girlMove", 40)  # and climbs into bed
    a.keys("girl3", "position", [(0, BED_GIRL_AT), (20, [300, 260]), (40, [445, 250])])
    a.keys("girl3", "scale", [(0, [BED_GIRL_SCALE] * 2), (40, [0.9, 0.9])])
    d.write("scene7thPart3.csb")


def cotton(file, anim, drift, seconds):
    """A night cloud drifting to and fro behind the window frame."""
    d = Doc([sprite("cloud", "mainMenu/cloud.png", scale=0.42, color=[190, 196, 240])], size=None,
            name="cotton", gap=0)
    a = d.anim(anim, seconds * 60)
    there_and_back(a, "cloud", "position", 0, a.length, [0, 0], [drift, 0])
    d.write(file)


def indication():
    d = Doc([sprite("hand", "scene2/hand.png", TOP_HOME, anchor=[0.175, 0.94], opacity=0, visible=False)],
            size=None, name="Indication")

    def shown(a):
        n = a.length
        a.key("hand", "visible", 0, True)
        a.keys("hand", "opacity", [(0, 0), (10, 255), (n - 14, 255), (n - 2, 0)], None)
        a.keys("hand", "scale", [(0, [1, 1]), (7, [0.82, 0.82]), (14, [1, 1])])

    def drag(name, home, target):
        a = d.anim(name, 90)
        shown(a)
        a.keys("hand", "position", [(0, home), (15, home), (60, target), (90, target)])

    def rub(name, home, target):
        a = d.anim(name, 120)
        shown(a)
        x, y = target
        a.keys("hand", "position", [(0, home), (15, home), (55, [x - 40, y]), (70, [x + 40, y]),
                                    (85, [x - 40, y]), (100, [x + 40, y]), (120, [x, y])])

    def tap(name, target):
        a = d.anim(name, 60)
        a.key("hand", "visible", 0, True)
        a.keys("hand", "opacity", [(0, 0), (8, 255), (60, 255)], None)
        up = [target[0] + 12, target[1] + 20]
        a.keys("hand", "position", [(0, up), (20, target), (40, up), (60, up)])
        a.keys("hand", "scale", [(0, [1, 1]), (20, [0.85, 0.85]), (40, [1, 1])])

    drag("ani1", TOP_HOME, list(UPPER_RECT[0]))
    drag("ani2", BOTTOM_HOME, list(LOWER_RECT[0]))
    rub("ani3", SOAP_HOME, list(FACE_RECT[0]))
    rub("ani4", TOWEL_HOME, list(FACE_RECT[0]))
    tap("ani5", list(GIRL_RECT[0]))
    tap("ani6", list(BED_RECT[0]))
    d.write("7thSceneIndication.csb")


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
