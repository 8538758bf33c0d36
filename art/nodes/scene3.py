#!/usr/bin/env python3
"""Writes the breakfast activity's node files (assets/scenes/scene3*.csb) from the layout below.

The layout and the timelines are easier to keep right as numbers in one place than as hand-edited
JSON: every close-up element needs the same slide, every hint the same pulse and pointing hand.
    python3 art/nodes/scene3.py           # write them
    python3 art/nodes/scene3.py --check   # fail if a file in assets/ differs from what this makes

Every file is a builder.Doc: each tracked node gets a key at frame 0 with its starting value, so
"go to frame 0 and pause" shows the starting pose, and every animation starts with keys for what
it moves, so it never inherits a pose from an animation that was cut short.
"""
from builder import (sprite, node, nested, particle, Doc, finish, pulse, there_and_back, girl_arm, girl_body,
                     girl_head, window_birds, window_curtains, curtain_cloth)


# --- where things rest ---------------------------------------------------------------------------
# Everything the child taps, and the places the steps move things to, per file; each close-up has
# its own space, at the origin while its steps are open.

# The room, scene3.csb: the bread close-up, then the breakfast on the table.
DOWN = [0, -960]  # the close-ups wait below the screen
GIRL_OUT, GIRL_IN = [-200, 250], [320, 250]
MOUTH = [320, 515]
BREAD_REST = {"breadZoom": (320, 450), "plateBig": (370, 300), "breadRect": (170, 640)}
BASKET = {"bread1": (150, 660), "bread2": (190, 660)}
ON_PLATE = {"bread1": (310, 320), "bread2": (440, 310)}
KNIFE, KNIFE_OUT = (450, 640), (860, 640)
TABLE = {"plateOnMainTable": (215, 285), "tableBread1": (190, 300), "tableBread2": (240, 296),
         "eggPlate": (425, 285), "tableEgg": (425, 292), "juice": (90, 330), "milkGlass": (550, 330)}

OFF_RIGHT = 800  # where things wait to slide into a close-up

# The stove, scene3Part2.csb.
STOVE = {
    "oilBottle": (110, 640), "btn1": (290, 170), "egg": (510, 650), "spoon": (520, 620),
    "plate": (490, 296), "salt": (110, 330), "pan": (340, 470), "bowl": (290, 472),
}

# The fruit and the blender, scene3Part3.csb.
FRUITS = ["apple", "banana", "orange", "strawberry", "pear", "kiwi", "grapes", "melon"]
SLOTS = [(110, 720), (530, 720), (110, 580), (530, 580), (110, 440), (530, 440), (110, 300), (530, 300)]
JUG_MOTOR = (320, 150)  # anchor at the bottom centre; 200 x 420
GLASS3 = (520, 200)
JUG = (100, 275)  # in the blender's space

# The milk, scene3Part4.csb.
MILK = (190, 470)


def add(a, b):
    return [a[0] + b[0], a[1] + b[1]]


# --- shared motions ----------------------------------------------------------------------------

def hint(a, hand, target, at, base_scale=1.0, peak=1.1):
    """A looped hint: the target swells and the hand taps at it (fingertip just below-right)."""
    pulse(a, target, 0, a.length, peak, base_scale)
    a.key(hand, "visible", 0, True)
    there_and_back(a, hand, "position", 0, a.length, add(at, [34, -40]), add(at, [12, -14]))
    there_and_back(a, hand, "scale", 0, a.length, [1, 1], [0.9, 0.9])


def tapped(a, hand, target, base_scale=1.0):
    """Start of a tap animation: the hand goes, the target stops swelling."""
    a.key(hand, "visible", 0, False)
    a.key(target, "scale", 0, [base_scale, base_scale], "inOut")


# --- the girl ----------------------------------------------------------------------------------

def girl():
    arm_l, arm_r = (-38, 222), (38, 222)
    d = Doc([
        girl_arm("armL", arm_l, rotation=24),
        girl_arm("armR", arm_r, rotation=-24),
        girl_body("body", (0, 226)),
        girl_head("head", (0, 220), children=[
            sprite("mouthOpen", "scene3/mouthOpen.png", (100, 55), visible=False)]),
    ], size=(0, 0))

    def rest(a):
        a.key("head", "position", 0, [0, 220], "inOut").key("head", "rotation", 0, 0, "inOut")
        a.key("mouthOpen", "visible", 0, False)

    a = d.anim("breathing", 120)
    rest(a)
    a.keys("body", "scale", [(0, [1, 1]), (60, [1.02, 1.03]), (120, [1, 1])])
    a.keys("head", "position", [(0, [0, 220]), (60, [0, 226]), (120, [0, 220])])
    a.keys("armL", "rotation", [(0, 24), (60, 20), (120, 24)])
    a.keys("armR", "rotation", [(0, -24), (60, -20), (120, -24)])

    a = d.anim("eating", 60)  # chewing: the mouth opens and closes, the head nods
    rest(a)
    for i, f in enumerate(range(0, 60, 10)):
        a.key("mouthOpen", "visible", f, i % 2 == 0)
    a.key("mouthOpen", "visible", 60, False)
    a.keys("head", "rotation", [(0, 0), (15, -5), (30, 5), (45, -5), (60, 0)])

    a = d.anim("ani0", 60)  # a happy hop with both arms up
    rest(a)
    a.keys("head", "position", [(0, [0, 220]), (15, [0, 240]), (30, [0, 220]), (45, [0, 236]), (60, [0, 220])])
    a.keys("armL", "rotation", [(0, 24), (20, 150), (40, 150), (60, 24)])
    a.keys("armR", "rotation", [(0, -24), (20, -150), (40, -150), (60, -24)])

    a = d.anim("ani1", 90)  # clapping
    rest(a)
    a.keys("armL", "rotation", [(0, 24), (15, -25), (30, 10), (45, -25), (60, 10), (75, -25), (90, 24)])
    a.keys("armR", "rotation", [(0, -24), (15, 25), (30, -10), (45, 25), (60, -10), (75, 25), (90, -24)])
    a.keys("head", "rotation", [(0, 0), (45, 8), (90, 0)])

    a = d.anim("ani2", 110)  # the big cheer at the end
    rest(a)
    a.keys("armL", "rotation", [(0, 24), (20, 160), (40, 130), (60, 160), (80, 130), (110, 24)])
    a.keys("armR", "rotation", [(0, -24), (20, -160), (40, -130), (60, -160), (80, -130), (110, -24)])
    a.keys("head", "position", [(0, [0, 220]), (25, [0, 244]), (50, [0, 220]), (75, [0, 240]), (110, [0, 220])])
    a.keys("mouthOpen", "visible", [(0, True), (100, False)], ease=None)

    a = d.anim("ani3", 80)  # a wave with one hand, the head tilted (lunch uses it too)
    rest(a)
    a.keys("armR", "rotation", [(0, -24), (16, -150), (28, -120), (40, -150), (52, -120), (64, -150), (80, -24)])
    a.keys("head", "rotation", [(0, 0), (20, -8), (60, -8), (80, 0)])
    a.keys("mouthOpen", "visible", [(0, True), (70, False)], ease=None)
    d.write("scene3girl.csb")


# --- small looping files -----------------------------------------------------------------------

def curtain(file, mirror):
    sx = -1 if mirror else 1
    d = Doc([curtain_cloth("curtain", "scene3/curtain.png", (0, 0), scale=[sx, 1])], size=(0, 0))
    a = d.anim("ani0", 240)  # a breeze through the window
    a.keys("curtain", "rotation", [(0, 0), (60, 3 * sx), (120, 0), (180, -2 * sx), (240, 0)])
    a.keys("curtain", "scale", [(0, [sx, 1]), (120, [0.94 * sx, 1]), (240, [sx, 1])])
    d.write(file)


# --- the stove close-up ------------------------------------------------------------------------

def part2():
    d = Doc([
        sprite("panel", "scene3/stovePanel.png", (320, 450)),
        sprite("plate", "scene3/plate.png", (OFF_RIGHT, STOVE["plate"][1]), scale=1.3),
        sprite("pan", "scene3/pan.png", STOVE["pan"]),
        # Flames along the front rim of the pan, over it, so that they show.
        particle("ParticleFire", "scene3/fire.plist", (290, 384), visible=False),
        sprite("oilPool", "scene3/oilPool.png", STOVE["bowl"], opacity=0),
        sprite("friedEgg", "scene3/eggRaw.png", STOVE["bowl"], opacity=0, children=[
            sprite("saltGrains", "scene3/saltGrains.png", (75, 70), opacity=0)]),
        sprite("oilStream", "scene3/stream.png", (280, 548), color=[255, 214, 64], visible=False),
        sprite("oilBottle", "scene3/oil.png", STOVE["oilBottle"]),
        sprite("btn1", "scene3/knob.png", STOVE["btn1"]),
        sprite("salt", "scene3/salt.png", STOVE["salt"]),
        sprite("egg", "scene3/egg.png", (OFF_RIGHT, STOVE["egg"][1])),
        sprite("spoon", "scene3/spatula.png", (OFF_RIGHT, STOVE["spoon"][1])),
        sprite("handP", "scene3/hand.png", (700, -200), anchor=[0.33, 0.98], visible=False),
    ])
    h = "handP"
    hint(d.anim("oilAni", 60), h, "oilBottle", STOVE["oilBottle"])

    a = d.anim("oilW", 108)  # tip the bottle over the pan; a pool of oil spreads
    tapped(a, h, "oilBottle")
    a.keys("oilBottle", "position", [(0, list(STOVE["oilBottle"])), (24, [207, 698]), (84, [207, 698]), (108, list(STOVE["oilBottle"]))])
    a.keys("oilBottle", "rotation", [(0, 0), (24, 135), (84, 135), (108, 0)])
    a.keys("oilStream", "visible", [(0, False), (24, True), (84, False)], ease=None)
    a.keys("oilPool", "opacity", [(0, 0), (30, 0), (84, 255)])
    a.keys("oilPool", "scale", [(0, [0.3, 0.3]), (30, [0.3, 0.3]), (84, [1, 1])])

    hint(d.anim("burnerOnIndi", 60), h, "btn1", STOVE["btn1"])

    a = d.anim("eggCome", 36)
    a.key("btn1", "scale", 0, [1, 1])
    a.slide("egg", [OFF_RIGHT, STOVE["egg"][1]], list(STOVE["egg"]), 36)

    hint(d.anim("eggAni", 60), h, "egg", STOVE["egg"])

    a = d.anim("eggW", 100)  # knock the egg on the pan's edge; it opens into the pan
    tapped(a, h, "egg")
    a.keys("egg", "position", [(0, list(STOVE["egg"])), (24, [300, 590])])
    a.keys("egg", "rotation", [(0, 0), (24, 0), (32, -18), (40, 14), (48, -18), (56, 0)])
    a.keys("egg", "opacity", [(0, 255), (56, 255), (68, 0)])
    a.keys("friedEgg", "opacity", [(0, 0), (56, 0), (72, 255)])
    a.keys("friedEgg", "scale", [(0, [0.4, 0.4]), (56, [0.4, 0.4]), (84, [1, 1])])
    a.keys("friedEgg", "picture", [(0, "scene3/eggRaw.png")], ease=None)

    a = d.anim("spoonCome", 36)
    a.slide("spoon", [OFF_RIGHT, STOVE["spoon"][1]], list(STOVE["spoon"]), 36)

    hint(d.anim("spoonAni", 60), h, "spoon", STOVE["spoon"])

    a = d.anim("spoonW", 108)  # push the egg about until it is cooked
    tapped(a, h, "spoon")
    a.keys("spoon", "position", [(0, list(STOVE["spoon"])), (24, [330, 560]), (84, [330, 560]), (108, list(STOVE["spoon"]))])
    a.keys("spoon", "rotation", [(0, 0), (24, 0), (36, -12), (48, 12), (60, -12), (72, 12), (84, 0)])
    a.keys("friedEgg", "picture", [(0, "scene3/eggRaw.png"), (60, "scene3/eggFried.png")], ease=None)

    a = d.anim("plateCome", 36)
    a.slide("plate", [OFF_RIGHT, STOVE["plate"][1]], list(STOVE["plate"]), 36)

    hint(d.anim("eggInPlateAni", 60), h, "spoon", STOVE["spoon"])

    a = d.anim("eggInPlateW", 78)  # lift the egg onto the plate
    tapped(a, h, "spoon")
    a.keys("spoon", "position", [(0, list(STOVE["spoon"])), (20, [320, 540]), (56, [510, 368]), (78, list(STOVE["spoon"]))])
    a.keys("friedEgg", "position", [(0, list(STOVE["bowl"])), (20, list(STOVE["bowl"])), (56, [490, 302])])
    a.keys("friedEgg", "scale", [(0, [1, 1]), (20, [1, 1]), (56, [0.85, 0.85])])

    hint(d.anim("saltAni", 60), h, "salt", STOVE["salt"])

    a = d.anim("saltW", 84)  # shake a little salt over the egg
    tapped(a, h, "salt")
    a.keys("salt", "position", [(0, list(STOVE["salt"])), (20, [500, 446]), (64, [500, 446]), (84, list(STOVE["salt"]))])
    a.keys("salt", "rotation", [(0, 0), (20, 160), (30, 135), (40, 180), (50, 135), (64, 160), (84, 0)])
    a.keys("saltGrains", "opacity", [(0, 0), (24, 0), (60, 255)])
    d.write("scene3Part2.csb")


# --- the fruit and blender close-up ------------------------------------------------------------

def part3():
    fruits = [sprite("fruit%d" % k, "scene3/%s.png" % f, SLOTS[k]) for k, f in enumerate(FRUITS)]
    d = Doc([sprite("panel", "scene3/counterPanel.png", (320, 450))] + fruits + [
        sprite("juiceStream", "scene3/stream.png", (522, 375), size=[26, 200], color=[255, 159, 28], visible=False),
        sprite("glass", "scene3/glass.png", (OFF_RIGHT, GLASS3[1]), children=[
            sprite("glassJuice", "scene3/glassFill.png", (50, 6), anchor=[0.5, 0], color=[255, 159, 28], scale=[1, 0])]),
        node("jugMotor", JUG_MOTOR, size=[200, 420], anchor=[0.5, 0], children=[
            sprite("jug", "scene3/jug.png", JUG, children=[
                sprite("jugJuice", "scene3/jugJuice.png", (90, 16), anchor=[0.5, 0], opacity=0)]),
            sprite("jugBase", "scene3/blenderBase.png", (100, 65)),
            sprite("btnRed", "scene3/btnRed.png", (100, 55)),
            sprite("btnGreen", "scene3/btnGreen.png", (100, 55), visible=False),
        ]),
        sprite("handP", "scene3/hand.png", (700, -200), anchor=[0.33, 0.98], visible=False),
    ])
    h = "handP"
    for k in range(8):
        name = "fruit%d" % k
        hint(d.anim("ani%d" % k, 60), h, name, SLOTS[k])
        a = d.anim("w%d" % k, 48)  # a hop over the top and down into the jug
        tapped(a, h, name)
        inside = [275 + (k % 3) * 45, 330 + (k // 3) * 60]
        a.keys(name, "position", [(0, list(SLOTS[k])), (24, [320, 660]), (48, inside)])
        a.keys(name, "scale", [(0, [1, 1]), (48, [0.6, 0.6])])
        a.keys(name, "rotation", [(0, 0), (48, 180)])

    btn_world = [JUG_MOTOR[0], JUG_MOTOR[1] + 55]
    a = d.anim("btnAni", 60)
    hint(a, h, "btnRed", btn_world, peak=1.25)

    a = d.anim("machineW", 110)  # the motor shakes and the fruit turns to juice
    tapped(a, h, "btnRed")
    shake = [(f, [JUG_MOTOR[0] + (6 if (f // 6) % 2 else -6), JUG_MOTOR[1]]) for f in range(6, 100, 6)]
    a.keys("jugMotor", "position", [(0, list(JUG_MOTOR))] + shake + [(104, list(JUG_MOTOR))], ease=None)
    for k in range(8):
        a.keys("fruit%d" % k, "opacity", [(0, 255), (20, 255), (80, 0)])
    a.keys("jugJuice", "opacity", [(0, 0), (20, 0), (90, 255)])

    a = d.anim("glassCome", 40)
    a.slide("glass", [OFF_RIGHT, GLASS3[1]], list(GLASS3), 40)

    a = d.anim("glassAni", 60)
    hint(a, h, "jug", [JUG_MOTOR[0], JUG_MOTOR[1] + JUG[1]], peak=1.05)

    a = d.anim("fillGlass", 108)  # tip the jug and pour the juice into the glass
    tapped(a, h, "jug")
    a.keys("jug", "position", [(0, list(JUG)), (24, [150, 330]), (90, [150, 330]), (108, list(JUG))])
    a.keys("jug", "rotation", [(0, 0), (24, 60), (90, 60), (108, 0)])
    a.keys("juiceStream", "visible", [(0, False), (24, True), (90, False)], ease=None)
    a.keys("glassJuice", "scale", [(0, [1, 0]), (24, [1, 0]), (90, [1, 1])])
    a.keys("jugJuice", "scale", [(0, [1, 1]), (24, [1, 1]), (90, [1, 0.3])])
    d.write("scene3Part3.csb")


# --- the milk close-up -------------------------------------------------------------------------

def part4():
    d = Doc([
        sprite("panel", "scene3/counterPanel.png", (320, 450)),
        sprite("milkStream", "scene3/stream.png", (415, 470), size=[30, 180], visible=False),
        sprite("glass", "scene3/glass.png", (430, 280), size=[140, 210], children=[
            sprite("milkFill", "scene3/glassFill.png", (70, 8), size=[112, 168], anchor=[0.5, 0], scale=[1, 0])]),
        sprite("milkPack", "scene3/milk.png", MILK),
        sprite("handP", "scene3/hand.png", (700, -200), anchor=[0.33, 0.98], visible=False),
    ])
    h = "handP"
    hint(d.anim("ani0", 60), h, "milkPack", MILK)
    a = d.anim("milkPouring", 150)
    tapped(a, h, "milkPack")
    a.keys("milkPack", "position", [(0, list(MILK)), (30, [300, 600]), (120, [300, 600]), (150, list(MILK))])
    a.keys("milkPack", "rotation", [(0, 0), (30, 110), (120, 110), (150, 0)])
    a.keys("milkStream", "visible", [(0, False), (30, True), (120, False)], ease=None)
    a.keys("milkFill", "scale", [(0, [1, 0]), (30, [1, 0]), (120, [1, 1])])
    d.write("scene3Part4.csb")


# --- the room and the bread close-up -----------------------------------------------------------

def main():
    d = Doc([
        sprite("sky", "scene3/sky.png", (320, 740)),
        *window_birds(),  # behind the room, seen through the window
        sprite("background", "scene3/bg.png", (320, 480)),
        *window_curtains(("scene3Curtain1.csb", "scene3Curtain2.csb"), (110, 900), (530, 900)),
        nested("girl", "scene3girl.csb", GIRL_OUT),
        sprite("table", "scene3/table.png", (320, 170)),
        sprite("plateOnMainTable", "scene3/plate.png", TABLE["plateOnMainTable"], visible=False),
        sprite("tableBread1", "scene3/breadJam.png", TABLE["tableBread1"], scale=0.5, visible=False),
        sprite("tableBread2", "scene3/breadJam.png", TABLE["tableBread2"], scale=0.5, visible=False),
        sprite("eggPlate", "scene3/plate.png", TABLE["eggPlate"], visible=False),
        sprite("tableEgg", "scene3/eggFried.png", TABLE["tableEgg"], scale=0.55, visible=False),
        sprite("juice", "scene3/glass.png", TABLE["juice"], visible=False, children=[
            sprite("juiceFill", "scene3/glassFill.png", (50, 6), anchor=[0.5, 0], color=[255, 159, 28])]),
        sprite("milkGlass", "scene3/glass.png", TABLE["milkGlass"], visible=False, children=[
            sprite("milkFill", "scene3/glassFill.png", (50, 6), anchor=[0.5, 0])]),
        sprite("breadZoom", "scene3/board.png", add(BREAD_REST["breadZoom"], DOWN)),
        sprite("plateBig", "scene3/plate.png", add(BREAD_REST["plateBig"], DOWN), scale=1.7),
        sprite("bread1", "scene3/bread.png", add(BASKET["bread1"], DOWN), opacity=0),
        sprite("bread2", "scene3/bread.png", add(BASKET["bread2"], DOWN), opacity=0),
        sprite("breadRect", "scene3/basket.png", add(BREAD_REST["breadRect"], DOWN)),
        sprite("knife", "scene3/knife.png", KNIFE_OUT),
        nested("part2", "scene3Part2.csb", DOWN),
        nested("part3", "scene3Part3.csb", DOWN),
        nested("part4", "scene3Part4.csb", DOWN),
        sprite("hand", "scene3/hand.png", (320, -200), anchor=[0.33, 0.98], visible=False),
    ])
    h = "hand"

    a = d.anim("breadZoomCome", 48)
    for name, rest in BREAD_REST.items():
        a.slide(name, add(rest, DOWN), list(rest), 48)
    for name, rest in BASKET.items():
        a.slide(name, add(rest, DOWN), list(rest), 48)
        a.key(name, "opacity", 0, 0)

    def bread_in(anim_name, bread):
        a = d.anim(anim_name, 40)
        tapped(a, h, "breadRect")
        a.keys(bread, "position", [(0, list(BASKET[bread])), (40, list(ON_PLATE[bread]))])
        a.keys(bread, "opacity", [(0, 0), (10, 255)])
        a.keys(bread, "scale", [(0, [0.8, 0.8]), (40, [1, 1])])

    def spread(anim_name, bread, length):
        a = d.anim(anim_name, length)
        tapped(a, h, "knife")
        over = add(ON_PLATE[bread], [70, 10])
        wiggle = [(30 + 15 * i, add(over, [-35 if i % 2 else 35, -8 + 4 * (i % 3)])) for i in range(6)]
        a.keys("knife", "position", [(0, list(KNIFE)), (24, over)] + wiggle + [(length - 30, over), (length, list(KNIFE))])
        a.keys(bread, "picture", [(0, "scene3/bread.png"), (70, "scene3/breadJam.png")], ease=None)

    hint(d.anim("bread1Indi", 60), h, "breadRect", BREAD_REST["breadRect"], peak=1.08)
    bread_in("bread1InPlate", "bread1")
    d.anim("knife1Come", 40).slide("knife", list(KNIFE_OUT), list(KNIFE), 40)
    hint(d.anim("knife1Ani", 60), h, "knife", KNIFE)
    spread("knifeW1", "bread1", 180)
    hint(d.anim("bread2Indi", 60), h, "breadRect", BREAD_REST["breadRect"], peak=1.08)
    bread_in("bread2InPlate", "bread2")
    hint(d.anim("knife2Ani", 60), h, "knife", KNIFE)
    spread("knifeW2", "bread2", 150)

    a = d.anim("breadZoomBack", 48)  # the close-up goes; the plate is on the table
    for name, rest in list(BREAD_REST.items()) + list(ON_PLATE.items()) + [("knife", KNIFE)]:
        a.slide(name, list(rest), add(rest, DOWN), 48, ease="in")
    for name in ("plateOnMainTable", "tableBread1", "tableBread2"):
        a.pop_in(name, 30, 0.5 if name.startswith("tableBread") else 1.0)

    def part_come_back(part, shows):
        d.anim(part + "Come", 48).slide(part, DOWN, [0, 0], 48)
        a = d.anim(part + "Back", 48)
        a.slide(part, [0, 0], DOWN, 48, ease="in")
        for name, scale in shows:
            a.pop_in(name, 30, scale)

    part_come_back("part2", [("eggPlate", 1.0), ("tableEgg", 0.55)])
    part_come_back("part3", [("juice", 1.0)])
    part_come_back("part4", [("milkGlass", 1.0)])
    d.anim("girlCome", 50).slide("girl", GIRL_OUT, GIRL_IN, 50, ease="inOut")

    def eat(n, target, food, base_scale):
        hint(d.anim("eating%dAni" % n, 60), h, target, TABLE[target], peak=1.08)
        a = d.anim("eating%dW" % n, 60)  # the bite goes to her mouth
        tapped(a, h, target)
        a.keys(food, "position", [(0, list(TABLE[food])), (36, MOUTH)])
        a.keys(food, "scale", [(0, [base_scale, base_scale]), (36, [base_scale * 0.5, base_scale * 0.5])])
        a.keys(food, "opacity", [(0, 255), (36, 255), (52, 0)])

    def drink(n, target, fill, length):
        hint(d.anim("eating%dAni" % n, 60), h, target, TABLE[target], peak=1.08)
        a = d.anim("eating%dW" % n, length)  # lift the glass to her mouth, tip it, put it back
        tapped(a, h, target)
        side = -1 if TABLE[target][0] < MOUTH[0] else 1
        lips = add(MOUTH, [side * 60, -40])
        a.keys(target, "position", [(0, list(TABLE[target])), (30, lips), (length - 30, lips), (length, list(TABLE[target]))])
        a.keys(target, "rotation", [(0, 0), (30, -40 * side), (length - 30, -40 * side), (length, 0)])
        a.keys(fill, "scale", [(0, [1, 1]), (30, [1, 1]), (length - 30, [1, 0.1])])

    eat(1, "plateOnMainTable", "tableBread1", 0.5)
    eat(2, "plateOnMainTable", "tableBread2", 0.5)
    drink(3, "juice", "juiceFill", 130)
    eat(4, "eggPlate", "tableEgg", 0.55)
    drink(5, "milkGlass", "milkFill", 150)
    d.write("scene3.csb")


if __name__ == "__main__":
    girl()
    curtain("scene3Curtain1.csb", mirror=False)
    curtain("scene3Curtain2.csb", mirror=True)
    part2()
    part3()
    part4()
    main()
    finish()
