#!/usr/bin/env python3
"""Writes the bathroom activity's node files into assets/scenes/: the toilet part "scene1Part1.csb",
the washbasin part "scene1Part2.csb" nested in it as "2ndPart", and the two girls' files.
Positions are design points (origin bottom left); timelines run at 60 frames a second.
    art/nodes/scene1.py           # write them
    art/nodes/scene1.py --check   # fail if a committed file differs from what this makes
"""
from builder import (sprite, node, bone, nested, zone, root, Timeline, write, finish, pulse,
                     there_and_back, girl_arm, GIRL_HEAD, GIRL_BODY)

# Where each thing the child moves or taps rests, and the areas she drops on, rubs or taps
# (centre, size). The game's bathroom table holds the same homes; the dragged copies "soapW" and
# "towelW" rest on the shelf things they stand for.
HOMES = {
    "soap": (51.85, 715.51), "towel": (76.2, 472.94), "shower": (70, 250),
    "tube": (585, 760), "toothBrush": (582, 560), "glass": (582, 530),
}
AREAS = {
    "rect": ((440, 320), (220, 200)),              # part 1: the toilet, where she sits
    "showerRect": (HOMES["shower"], (110, 140)),   # the shower on the shelf
    "rect1": ((301.3, 373.5), (130, 100)),         # her hand on the left
    "rect2": ((498.7, 373.5), (130, 100)),         # her hand on the right
    "rectFace": ((400, 473), (140, 130)),          # her face
}


def area(name, **extra):
    return zone(name, *AREAS[name], **extra)


# ---------------------------------------------------------------- girl 1 (toilet)
g1 = root("girl", [
    bone("body", children=[
        girl_arm("armL", (-38, 222), rotation=24),
        girl_arm("armR", (38, 222), rotation=-24, scale=[-1, 1]),
        sprite("dress", GIRL_BODY, (0, 121)),
        bone("head", (0, 220), children=[sprite("face", GIRL_HEAD, (0, 91))]),
    ])])
t = Timeline()
t.anim("breathing", 0, 90)
there_and_back(t, "body", "scale", 0, 90, [1, 1], [1, 1.025])
t.keys("head", "rotation", [(0, 0), (90, 0)])
t.keys("armL", "rotation", [(0, 24), (90, 24)])
t.keys("armR", "rotation", [(0, -24), (90, -24)])
# ani3: she squeezes on the toilet, head wobbling, arms tucked in
t.anim("ani3", 100, 250)
t.keys("body", "scale", [(100, [1, 1]), (120, [1.03, 0.96]), (230, [1.03, 0.96]), (250, [1, 1])], "inOut")
t.keys("head", "rotation", [(100, 0)] + [(110 + 12 * i, (6 if i % 2 == 0 else -6)) for i in range(11)] + [(250, 0)])
t.keys("armL", "rotation", [(100, 24), (120, 8), (230, 8), (250, 24)])
t.keys("armR", "rotation", [(100, -24), (120, -8), (230, -8), (250, -24)])
write("scene1Part1girl.csb", g1, t)

# ---------------------------------------------------------------- part 1 (toilet)
GIRL_HOME, GIRL_OFF, GIRL_SEAT = [170, 250], [-160, 250], [440, 300]
SEATED_LEGS = (440, 313)  # the dress's edge just over the bowl's rim, the shoes above the floor
P2_OFF = [640, 0]
p1 = root("part1", [
    sprite("background", "scene1/toiletBg.png", (320, 480)),
    sprite("toilet", "scene1/toilet.png", (440, 400)),
    sprite("flushWater", "scene1/flushWater.png", (440, 392), visible=False),
    sprite("cumondButton", "scene1/flushButton.png", (440, 540)),  # behind her while she sits
    nested("girl", "scene1Part1girl.csb", GIRL_OFF, scale=0.85),
    sprite("toiletFront", "scene1/toiletFront.png", (440, 310)),
    # seated, her dress and legs come over the front of the bowl, as a child sits
    sprite("seatedLegs", "scene1/seatedLegs.png", SEATED_LEGS, visible=False),
    area("rect"),
    sprite("indicator", "scene1/handPointer.png", (305, 330), rotation=-90, visible=False),
    nested("2ndPart", "scene1Part2.csb", P2_OFF, z=10),
], size=(640, 960))
t = Timeline()
t.anim("girlCome", 0, 60)  # frame 0 is the rest pose of every track
t.keys("girl", "position", [(0, GIRL_OFF), (15, [-70, 262]), (30, [10, 250]), (45, [90, 262]), (60, GIRL_HOME)])
t.key("indicator", "visible", 0, False)
t.key("indicator", "rotation", 0, -90)
t.key("indicator", "position", 0, [305, 330])
t.key("flushWater", "visible", 0, False)
t.key("cumondButton", "scale", 0, [1, 1])
t.key("2ndPart", "position", 0, P2_OFF)
t.anim("indi0", 70, 130)  # points right at the toilet
t.key("indicator", "visible", 70, True)
t.key("indicator", "rotation", 70, -90)
there_and_back(t, "indicator", "position", 70, 130, [305, 330], [282, 330])
t.anim("girlSitOnCumond", 140, 200)
t.key("indicator", "visible", 140, False)
t.keys("girl", "position", [(140, GIRL_HOME), (170, [320, 380]), (200, GIRL_SEAT)], "inOut")
t.key("seatedLegs", "visible", 0, False)
t.key("seatedLegs", "visible", 200, True)  # she has sat down
t.anim("girlBck", 210, 270)
t.key("seatedLegs", "visible", 210, False)
t.keys("girl", "position", [(210, GIRL_SEAT), (240, [320, 380]), (270, GIRL_HOME)], "inOut")
t.anim("indi1", 280, 340)  # points down at the flush button
t.key("indicator", "visible", 280, True)
t.key("indicator", "rotation", 280, 0)
there_and_back(t, "indicator", "position", 280, 340, [440, 640], [440, 618])
t.anim("flashW", 350, 410)
t.key("indicator", "visible", 350, False)
t.keys("cumondButton", "scale", [(350, [1, 1]), (356, [0.82, 0.82]), (370, [1, 1])])
t.key("flushWater", "visible", 350, True)
t.keys("flushWater", "rotation", [(350, 0), (410, 720)])
t.keys("flushWater", "scale", [(350, [0.5, 0.5]), (370, [1.05, 1.05]), (400, [0.7, 0.7])])
t.key("flushWater", "visible", 410, False)
t.anim("2ndPartCome", 420, 468)
t.keys("2ndPart", "position", [(420, P2_OFF), (468, [0, 0])], "out")
write("scene1Part1.csb", p1, t)

# ---------------------------------------------------------------- girl 2 (washbasin)
def arm(side, sign):
    s = "left" if side == "L" else "right"
    n = "1" if side == "L" else "2"
    return bone(s + "ShoulderBone", (-38 * sign, 222), rotation=70 * sign, children=[
        bone(s + "ArmBone", children=[
            girl_arm(s + "Arm", **({} if sign > 0 else {"scale": [-1, 1]})),
            sprite("dirt" + n, "scene1/dirt.png", (0, -55)),
            sprite("soap" + n, "scene1/foam.png", (0, -55), opacity=0),
            sprite("handDrop" + n, "scene1/drops.png", (0, -55), opacity=0),
        ])])
g2 = root("girl", [
    bone("mainBone", children=[
        arm("L", 1), arm("R", -1),
        sprite("dress", GIRL_BODY, (0, 121)),
        bone("faceBone", (0, 220), children=[
            sprite("head", GIRL_HEAD, (0, 91)),
            sprite("faceSoap", "scene1/faceFoam.png", (0, 74), opacity=0),
            sprite("faceDrop", "scene1/faceDrops.png", (0, 74), opacity=0),
            sprite("paste", "scene1/paste.png", (0, 36), opacity=0),
            sprite("brush", "scene1/brushInMouth.png", (45, 36), visible=False),
            sprite("bubbles", "scene1/bubbles.png", (0, 8), visible=False),
        ]),
    ]),
    bone("nullBone", children=[
        sprite("Particle1", "scene1/splash.png", (-91, 125), visible=False),
        sprite("Particle2", "scene1/splash.png", (91, 125), visible=False),
    ]),
])
t = Timeline()
def rest(f):
    t.key("leftShoulderBone", "rotation", f, 70); t.key("rightShoulderBone", "rotation", f, -70)
    t.key("faceBone", "rotation", f, 0); t.key("mainBone", "position", f, [0, 0])
t.anim("breathing", 0, 90)
rest(0); rest(90)
there_and_back(t, "mainBone", "scale", 0, 90, [1, 1], [1, 1.02])
t.key("brush", "visible", 0, False); t.key("bubbles", "visible", 0, False)
t.anim("ani0", 100, 160)  # a happy hop with arms up
t.keys("mainBone", "position", [(100, [0, 0]), (115, [0, 22]), (130, [0, 0]), (145, [0, 14]), (160, [0, 0])], "inOut")
t.keys("leftShoulderBone", "rotation", [(100, 70), (115, 110), (145, 110), (160, 70)])
t.keys("rightShoulderBone", "rotation", [(100, -70), (115, -110), (145, -110), (160, -70)])
t.anim("ani1", 170, 230)  # a cheerful nod
t.keys("faceBone", "rotation", [(170, 0), (185, 10), (200, -10), (215, 6), (230, 0)], "inOut")
t.anim("ani2", 240, 300)  # head tilts side to side with a bounce
t.keys("faceBone", "rotation", [(240, 0), (260, -12), (280, 12), (300, 0)], "inOut")
t.keys("mainBone", "position", [(240, [0, 0]), (270, [0, 12]), (300, [0, 0])], "inOut")
t.anim("handWash", 310, 430)  # hands under the tap, rubbing
t.keys("leftShoulderBone", "rotation", [(310, 70), (330, 30)] + [(340 + 10 * i, 22 if i % 2 == 0 else 32) for i in range(8)] + [(420, 30)])
t.keys("rightShoulderBone", "rotation", [(310, -70), (330, -30)] + [(340 + 10 * i, -22 if i % 2 == 0 else -32) for i in range(8)] + [(420, -30)])
t.anim("toothBrush", 440, 500)  # brushing: right hand up, brush going to and fro
t.key("brush", "visible", 440, True)
t.keys("rightShoulderBone", "rotation", [(440, -150), (500, -150)])
t.keys("brush", "position", [(440, [45, 36]), (455, [28, 36]), (470, [45, 36]), (485, [28, 36]), (500, [45, 36])])
t.anim("qule", 510, 720)  # gargling: head back, bubbles
t.keys("faceBone", "rotation", [(510, 0), (530, -14)] + [(545 + 15 * i, -10 if i % 2 == 0 else -14) for i in range(10)] + [(700, 0)], "inOut")
t.key("bubbles", "visible", 530, True)
t.keys("bubbles", "scale", [(530 + 10 * i, [1.2, 1.2] if i % 2 == 0 else [0.9, 0.9]) for i in range(17)])
t.key("bubbles", "visible", 700, False)
write("scene1Part2girl.csb", g2, t)

# ---------------------------------------------------------------- part 2 (washbasin)
SOAP_HOME, TOWEL_HOME, SHOWER_AT = HOMES["soap"], HOMES["towel"], HOMES["shower"]
TUBE_AT, BRUSH_AT, GLASS_AT = HOMES["tube"], HOMES["toothBrush"], HOMES["glass"]
SHELF_ENTRY = [0.3, 0.3]
OFF = 720  # right of the screen: where the tube, the brush and the glass wait to come in
p2 = root("part2", [
    sprite("background", "scene1/basinBg.png", (320, 480)),
    nested("girl", "scene1Part2girl.csb", (400, 150), scale=1.1),
    sprite("basin", "scene1/basin.png", (400, 150)),
    sprite("rect3", "scene1/tap.png", (400, 300)),
    # The shelf things rest at the size they pop in from, so that they do not slide in whole first.
    node("grid", children=[
        sprite("soap", "scene1/soap.png", SOAP_HOME, scale=SHELF_ENTRY),
        sprite("towel", "scene1/towel.png", TOWEL_HOME, scale=SHELF_ENTRY),
        sprite("shower", "scene1/shower.png", SHOWER_AT, scale=SHELF_ENTRY),
    ]),
    area("showerRect"),
    sprite("tube", "scene1/tube.png", (OFF, TUBE_AT[1])),
    sprite("toothBrush", "scene1/toothBrush.png", (OFF, BRUSH_AT[1]), children=[
        sprite("brushPaste", "scene1/brushPaste.png", (38, 170), visible=False)]),
    sprite("glass", "scene1/glass.png", (OFF, GLASS_AT[1])),
    sprite("showerWater", "scene1/showerWater.png", (440, 590), visible=False),
    sprite("showerW", "scene1/shower.png", SHOWER_AT, visible=False),
    area("rect1"),
    area("rect2"),
    area("rectFace"),
    sprite("soapW", "scene1/soap.png", SOAP_HOME, visible=False),
    sprite("towelW", "scene1/towel.png", TOWEL_HOME, visible=False),
    sprite("handP1", "scene1/handPointer.png", (290, 440), visible=False),
    sprite("handP2", "scene1/handPointer.png", (510, 440), visible=False),
    sprite("handPFace", "scene1/handPointer.png", (400, 590), visible=False),
    sprite("handP", "scene1/handPointer.png", (400, 395), visible=False),
], size=(640, 960))
t = Timeline()
t.anim("btnCome", 0, 36)  # the shelf things pop in
for n in ("soap", "towel", "shower"):
    t.keys(n, "scale", [(0, SHELF_ENTRY), (24, [1.2, 1.2]), (36, [1, 1])], "out")
t.anim("soapAni", 40, 100); pulse(t, "soap", 40, 100, 1.12)
t.anim("nullAni", 110, 150)  # the pointer over the tap
t.key("soap", "scale", 110, [1, 1])
t.key("handP", "visible", 110, True)
t.key("handP", "rotation", 110, 0)
there_and_back(t, "handP", "position", 110, 150, [400, 395], [400, 375])
t.anim("towelAni", 160, 220); pulse(t, "towel", 160, 220, 1.12)
t.anim("soap2Ani", 230, 290); t.key("towel", "scale", 230, [1, 1]); pulse(t, "soap", 230, 290, 1.12)
t.anim("shower2Ani", 300, 360)
t.key("soap", "scale", 300, [1, 1])
t.keys("shower", "rotation", [(300, 0), (315, -12), (345, 12), (360, 0)], "inOut")
t.anim("shower2W", 370, 546)  # the shower over her head, spraying, and back to the shelf
t.key("shower", "rotation", 370, 0)
t.key("showerW", "visible", 370, True)
t.keys("showerW", "position", [(370, SHOWER_AT), (406, [440, 700]), (440, [400, 700]), (475, [480, 700]), (510, [440, 700]), (546, SHOWER_AT)], "inOut")
t.keys("showerW", "rotation", [(370, 0), (406, 180), (510, 180), (546, 0)], "inOut")
t.keys("showerWater", "position", [(406, [440, 590]), (440, [400, 590]), (475, [480, 590]), (510, [440, 590])], "inOut")
t.key("showerWater", "visible", 370, False); t.key("showerWater", "visible", 406, True); t.key("showerWater", "visible", 510, False)
t.key("showerW", "visible", 546, False)
t.anim("towel2Ani", 560, 620); pulse(t, "towel", 560, 620, 1.12)
t.anim("toothBrushCome", 630, 678)
t.key("towel", "scale", 630, [1, 1])
t.keys("tube", "position", [(630, [OFF, TUBE_AT[1]]), (670, TUBE_AT)], "out")
t.keys("toothBrush", "position", [(638, [OFF, BRUSH_AT[1]]), (678, BRUSH_AT)], "out")
t.anim("toothBrushAni", 690, 750)
t.keys("tube", "rotation", [(690, 0), (705, -12), (735, 12), (750, 0)], "inOut")
t.anim("toothBrushW", 760, 920)  # the tube squeezes paste onto the brush
t.keys("tube", "rotation", [(760, 0), (790, 180), (880, 180), (910, 0)], "inOut")
t.keys("tube", "position", [(760, TUBE_AT), (790, [582, 700]), (880, [582, 700]), (910, TUBE_AT)], "inOut")
t.keys("tube", "scale", [(800, [1, 1]), (820, [0.8, 1.05]), (840, [1, 1]), (860, [0.8, 1.05]), (875, [1, 1])])
t.key("brushPaste", "visible", 760, False); t.key("brushPaste", "visible", 830, True)
t.anim("toothBrushGirlHand", 930, 970)  # the pointer under the brush
t.key("handP", "visible", 930, True)
t.key("handP", "rotation", 930, 180)
there_and_back(t, "handP", "position", 930, 970, [582, 425], [582, 405])
t.keys("toothBrush", "rotation", [(930, 0), (940, -5), (960, 5), (970, 0)])
t.anim("glassCome", 980, 1028)
t.key("toothBrush", "rotation", 980, 0)
t.keys("glass", "position", [(980, [OFF, GLASS_AT[1]]), (1028, GLASS_AT)], "out")
t.anim("glassAni", 1040, 1100); pulse(t, "glass", 1040, 1100, 1.1)
t.anim("glassW", 1110, 1260)  # a sip from the glass
t.key("glass", "scale", 1110, [1, 1])
t.keys("glass", "position", [(1110, GLASS_AT), (1140, [470, 445]), (1220, [470, 445]), (1255, GLASS_AT)], "inOut")
t.keys("glass", "rotation", [(1110, 0), (1150, -35), (1215, -35), (1255, 0)], "inOut")
write("scene1Part2.csb", p2, t)

finish()
