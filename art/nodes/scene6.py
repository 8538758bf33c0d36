#!/usr/bin/env python3
"""Writes the burger lunch's node file, assets/scenes/scene6.csb, from the layout below. The girl,
the curtains and the birds are breakfast's and the menu's files (scene3girl.csb,
scene3Curtain1.csb, scene3Curtain2.csb from art/nodes/scene3.py; bird1.csb, bird2.csb).

    art/nodes/scene6.py           # write it
    art/nodes/scene6.py --check   # fail if the committed file differs from what this makes

The burger is built on the plate from the bottom up, one layer for each ingredient dragged there:
patty ("burger" in dish "btn0"), cheese ("cheese" in "btn1"), pickles ("tomatoBottle" in "btn2"),
leaves ("corriander" in "btn3"), then, dragged whole from the tray, tomato ("tomatoBtn"),
mayonnaise ("mayoniseBtn", poured), fried egg ("pomoBtn"), onion rings ("onionBtn") and ketchup
("tomatoKetchap", poured); the top of the bun comes last ("upperBurger"). Then she eats it, drinks
her juice and wipes her mouth with a tissue.

Frame 0 is the rest pose (every tracked node keyed there with its own value); each animation keys
what it moves at its own start, so none inherits a pose from one that was cut short. The game sets
"handP"'s opacity itself, so no animation keys it; they show and hide the hand instead.
"""
from builder import Doc, finish, nested, node, sprite, window_birds, window_curtains, zone

# --- the layout (design points, origin bottom left) ---------------------------------------------

# The tray's four places, top to bottom: the dishes of the first four ingredients sit there, and
# later the homes of ingredients 4..7 (the game eases them back to exactly these).
TRAY_X = 54
TRAY_Y = [733.53, 639.48, 549.78, 455.82]
WHOLE_HOMES = {"tomatoBtn": (51.75, 733.53), "mayoniseBtn": (46.21, 639.48),
               "pomoBtn": (60.1, 549.78), "onionBtn": (57.06, 455.82)}
KETCHUP_HOME = (574.67, 190.58)
OFF_LEFT = -90   # where the tray's things wait before they come
KETCHUP_OUT = (740, 190.58)

# The dishes and the sprite each holds at its home in the dish's space (the game's homes).
DISHES = [
    ("btn0", "burger", "scene6/patty.png", (41.81, 42.86), [255, 214, 228]),
    ("btn1", "cheese", "scene6/cheese.png", (42.21, 45.42), [255, 244, 196]),
    ("btn2", "tomatoBottle", "scene6/pickles.png", (40.24, 43.11), [214, 244, 214]),
    ("btn3", "corriander", "scene6/leaves.png", (38.58, 43.84), [206, 232, 255]),
]
WHOLE = [("tomatoBtn", "scene6/tomato.png"), ("mayoniseBtn", "scene6/mayo.png"),
         ("pomoBtn", "scene6/egg.png"), ("onionBtn", "scene6/onion.png")]

GIRL = (320, 270)
MOUTH = (320, 532)
PLATE = (320, 194)
DROP = (320, 285)          # "rect": where every ingredient is dropped
DROP_SIZE = (260, 220)
BURGER = (320, 190)        # "eatingBurger": bottom centre of the burger on the plate
BURGER_SIZE = (240, 300)
GLASS = (118, 236)
GLASS_SCALE = 0.85
BOX = (505, 302)

# The burger's layers, bottom up, in "eatingBurger" space (x 0..240). stack0..stack8 go on with
# ingredients 0..8; the sauces are drawn on from the left, so they grow from their left end.
SAUCE_LEFT = 14
STACK = [
    ("bunBottom", "scene6/bunBottom.png", (120, 25), False),
    ("stack0", "scene6/layerPatty.png", (120, 62), False),
    ("stack1", "scene6/layerCheese.png", (120, 82), False),
    ("stack2", "scene6/layerPickles.png", (120, 106), False),
    ("stack3", "scene6/layerLeaves.png", (120, 120), False),
    ("stack4", "scene6/layerTomato.png", (120, 138), False),
    ("stack5", "scene6/layerMayo.png", (SAUCE_LEFT, 152), True),
    ("stack6", "scene6/layerEgg.png", (120, 164), False),
    ("stack7", "scene6/layerOnion.png", (120, 180), False),
    ("stack8", "scene6/layerKetchup.png", (SAUCE_LEFT, 192), True),
    ("bunTop", "scene6/bunTop.png", (120, 240), False),
]
SAUCE_WIDTH = 212


def at(p):
    return [p[0], p[1]]


def add(a, b):
    return [a[0] + b[0], a[1] + b[1]]


def in_root(stack_pos):
    """A point of the burger's space on the screen, while the burger rests on the plate."""
    return [BURGER[0] - BURGER_SIZE[0] / 2 + stack_pos[0], BURGER[1] + stack_pos[1]]


def layout():
    stack = []
    for name, picture, pos, sauce in STACK:
        extra = {"anchor": [0, 0.5], "scale": [0, 1]} if sauce else {}
        stack.append(sprite(name, picture, pos, visible=name == "bunBottom", **extra))
    dishes = [sprite(d, "scene6/dish.png", (OFF_LEFT, y), color=tint, children=[sprite(s, pic, home)])
              for (d, s, pic, home, tint), y in zip(DISHES, TRAY_Y)]
    whole = [sprite(n, pic, (OFF_LEFT, WHOLE_HOMES[n][1])) for n, pic in WHOLE]
    return Doc([
        sprite("sky", "scene3/sky.png", (320, 740)),
        *window_birds(),
        sprite("background", "scene6/bg.png", (320, 480)),
        *window_curtains(("scene3Curtain1.csb", "scene3Curtain2.csb"), (170, 890), (550, 890)),
        nested("girl", "scene3girl.csb", GIRL),
        sprite("table", "scene6/table.png", (320, 165)),
        sprite("plate", "scene6/plate.png", PLATE),
        sprite("glass", "scene3/glass.png", GLASS, scale=GLASS_SCALE, children=[
            sprite("juice", "scene3/glassFill.png", (50, 6), anchor=[0.5, 0], color=[255, 159, 28])]),
        sprite("box", "scene6/tissueBox.png", BOX),
        zone("rect", DROP, DROP_SIZE),
        node("eatingBurger", BURGER, size=list(BURGER_SIZE), anchor=[0.5, 0], children=stack),
        sprite("tomatoKetchap", "scene6/ketchup.png", KETCHUP_OUT),
        sprite("panel", "scene6/panel.png", (TRAY_X, 594)),
    ] + dishes + whole + [
        sprite("mayoPour", "scene6/mayo.png", (0, 0), rotation=180, visible=False),
        sprite("tissue", "scene6/tissue.png", BOX, visible=False),
        sprite("handP", "scene3/hand.png", (700, -200), anchor=[0.33, 0.96], visible=False),
    ])


# --- the animations -----------------------------------------------------------------------------

H = "handP"


def hand_off(c):
    c.key(H, "visible", 0, False)


def drag_hint(t, name, pulse, start):
    """Looped while an ingredient waits: it swells, and the hand takes it to the plate."""
    c = t.anim(name, 96)
    c.keys(pulse, "scale", [(0, [1, 1], "inOut"), (10, [1.12, 1.12], "inOut"), (20, [1, 1])])
    c.keys(H, "visible", [(0, True), (80, False)])
    c.keys(H, "position", [(0, add(start, [16, -22]), "out"), (12, at(start), "inOut"), (62, at(DROP), "inOut"),
                           (80, at(DROP))])
    c.keys(H, "scale", [(0, [1, 1]), (12, [0.85, 0.85]), (62, [0.85, 0.85]), (74, [1, 1])])


def tap_hint(t, name, target, aim, base=(1, 1)):
    """Looped while a tap waits: the target swells and the hand taps it."""
    c = t.anim(name, 60)
    big = [base[0] * 1.08, base[1] * 1.08]
    c.keys(target, "scale", [(0, list(base), "inOut"), (30, big, "inOut"), (60, list(base))])
    c.key(H, "visible", 0, True)
    c.keys(H, "position", [(0, add(aim, [30, -36]), "inOut"), (30, add(aim, [8, -10]), "inOut"),
                           (60, add(aim, [30, -36]))])
    c.keys(H, "scale", [(0, [1, 1]), (30, [0.9, 0.9]), (60, [1, 1])])


def layer_lands(t, name, layer):
    """A layer drops onto the burger and settles with a squash."""
    pos = dict((n, p) for n, _, p, _ in STACK)[layer]
    c = t.anim(name, 30)
    hand_off(c)
    c.keys(layer, "visible", [(0, True)])
    c.keys(layer, "position", [(0, add(pos, [0, 80]), "in"), (14, at(pos))])
    c.keys(layer, "scale", [(0, [1, 1]), (14, [1, 1], "out"), (18, [1.12, 0.8], "out"), (26, [1, 1])])


def sauce_pours(t, name, bottle, layer, start, pour, length, home=None):
    """A bottle turns over the burger and draws its sauce on from left to right in `pour` frames."""
    pos = dict((n, p) for n, _, p, _ in STACK)[layer]
    nozzle = 42 if bottle == "mayoPour" else 64  # centre to nozzle tip
    left = add(in_root(pos), [0, 14 + nozzle])
    right = add(left, [SAUCE_WIDTH, 0])
    c = t.anim(name, length)
    hand_off(c)
    c.keys(bottle, "visible", [(0, True)])
    c.keys(bottle, "opacity", [(0, 255)])
    lifted = add(right, [20, 60])
    path = [(0, at(start), "inOut"), (24, left), (30, left)]
    path += [(30 + pour * i // 8, add(left, [SAUCE_WIDTH * i / 8, 6 if i % 2 else 0]), None) for i in range(1, 8)]
    path += [(30 + pour, right, "inOut"), (60 + pour, lifted, "inOut" if home else None)]
    if home:
        path.append((length, at(home)))
    c.keys(bottle, "position", path, ease=None)
    c.keys(bottle, "rotation", [(0, 0 if home else 180, "inOut"), (24, 180), (30 + pour, 180, "inOut"),
                                (60 + pour, 360 if home else 180)])
    squeeze = [(30 + f, [1, 0.92] if (f // 15) % 2 else [1, 1]) for f in range(0, pour, 15)]
    c.keys(bottle, "scale", [(0, [1, 1])] + squeeze + [(30 + pour, [1, 1])], ease=None)
    c.keys(layer, "visible", [(0, True)])
    c.keys(layer, "scale", [(0, [0, 1]), (30, [0, 1]), (30 + pour, [1, 1])], ease=None)
    if not home:
        c.keys(bottle, "opacity", [(60 + pour, 255), (length - 10, 0)])
        c.keys(bottle, "visible", [(length, False)])


def animate(t):
    dishes = [d[0] for d in DISHES]

    c = t.anim("btn0Come", 44)
    for k, (d, y) in enumerate(zip(dishes, TRAY_Y)):
        c.keys(d, "position", [(0, [OFF_LEFT, y]), (4 * k, [OFF_LEFT, y], "out"), (28 + 4 * k, [TRAY_X, y])])

    for k, (d, s, _, home, _) in enumerate(DISHES):
        drag_hint(t, "btn%dAni" % k, d, [TRAY_X, TRAY_Y[k]])
        layer_lands(t, "w%d" % k, "stack%d" % k)

    c = t.anim("btn1Come", 56)  # the empty dishes go, the tray fills again
    for k, (d, y) in enumerate(zip(dishes, TRAY_Y)):
        c.keys(d, "position", [(0, [TRAY_X, y], "in"), (20, [OFF_LEFT, y])])
    for k, (n, _) in enumerate(WHOLE):
        home = WHOLE_HOMES[n]
        c.keys(n, "position", [(0, [OFF_LEFT, home[1]]), (20 + 4 * k, [OFF_LEFT, home[1]], "out"),
                               (40 + 4 * k, at(home))])

    for k, (n, _) in enumerate(WHOLE):
        drag_hint(t, "btn%dAni" % (4 + k), n, WHOLE_HOMES[n])
        if n == "mayoniseBtn":
            sauce_pours(t, "w5", "mayoPour", "stack5", add(in_root((SAUCE_LEFT, 152)), [0, 120]), 240, 340)
        else:
            layer_lands(t, "w%d" % (4 + k), "stack%d" % (4 + k))

    c = t.anim("tomatoCome", 40)
    c.keys("tomatoKetchap", "position", [(0, at(KETCHUP_OUT), "out"), (30, at(KETCHUP_HOME))])
    c.keys("tomatoKetchap", "rotation", [(0, 0), (30, 0, "inOut"), (34, -8, "inOut"), (40, 0)])
    drag_hint(t, "tomatoAni", "tomatoKetchap", KETCHUP_HOME)
    # The bottle was dropped over the plate; it turns over, draws the ketchup on slowly and goes home.
    sauce_pours(t, "tomatoW", "tomatoKetchap", "stack8", [320, 430], 360, 480, home=KETCHUP_HOME)

    c = t.anim("upperBurger", 40)  # the top of the bun
    hand_off(c)
    top = STACK[-1][2]
    c.keys("bunTop", "visible", [(0, True)])
    c.keys("bunTop", "position", [(0, add(top, [0, 200]), "in"), (18, at(top))])
    c.keys("bunTop", "scale", [(0, [1, 1]), (18, [1, 1], "out"), (24, [1.1, 0.85], "out"), (34, [1, 1])])

    # Lunch is served: the ketchup leaves the table and the burger gives a happy bounce. Played
    # looped until the burger's hint takes over a second later, so it holds still well before its
    # end: the loop never shows.
    c = t.anim("eatingCome", 90)
    c.keys("tomatoKetchap", "position", [(0, at(KETCHUP_HOME), "in"), (30, at(KETCHUP_OUT))])
    c.keys("eatingBurger", "scale", [(0, [1, 1], "inOut"), (14, [1.08, 1.08], "inOut"), (28, [1, 1])])

    tap_hint(t, "eating0Ani", "eatingBurger", in_root((120, 150)))

    c = t.anim("eating0W", 120)  # up to her mouth, three bites and it is gone
    hand_off(c)
    c.keys("eatingBurger", "scale", [(0, [1, 1], "inOut"), (24, [0.7, 0.7]), (40, [0.7, 0.7], "out"),
                                     (50, [0.55, 0.55]), (66, [0.55, 0.55], "out"), (76, [0.4, 0.4]),
                                     (92, [0.4, 0.4], "out"), (102, [0.25, 0.25])])

    def bottom(scale):  # the top of the burger just under her lips
        return [MOUTH[0], MOUTH[1] - 8 - scale * BURGER_SIZE[1]]
    c.keys("eatingBurger", "position", [(0, at(BURGER), "inOut"), (24, bottom(0.7)), (40, bottom(0.7), "out"),
                                        (50, bottom(0.55)), (66, bottom(0.55), "out"), (76, bottom(0.4)),
                                        (92, bottom(0.4), "out"), (102, bottom(0.25))])
    c.keys("eatingBurger", "opacity", [(0, 255), (100, 255), (116, 0)])

    tap_hint(t, "eating1Ani", "glass", GLASS, base=(GLASS_SCALE, GLASS_SCALE))

    c = t.anim("eating1W", 190)  # the juice to her lips, tipped, and back on the table
    hand_off(c)
    lips = add(MOUTH, [-62, -50])
    c.keys("glass", "scale", [(0, [GLASS_SCALE, GLASS_SCALE])])
    c.keys("glass", "position", [(0, at(GLASS), "inOut"), (30, lips), (150, lips, "inOut"), (186, at(GLASS))])
    c.keys("glass", "rotation", [(0, 0, "inOut"), (30, 40), (150, 40, "inOut"), (186, 0)])
    c.keys("juice", "scale", [(0, [1, 1]), (30, [1, 1]), (150, [1, 0.12])])

    tap_hint(t, "tissueAni", "box", BOX)

    c = t.anim("tissueW", 216)  # a tissue out of the box, a good wipe, and away
    hand_off(c)
    out = add(BOX, [0, 70])
    c.keys("tissue", "visible", [(0, True), (216, False)])
    c.keys("tissue", "opacity", [(0, 255), (196, 255), (212, 0)])
    c.keys("tissue", "scale", [(0, [0.4, 0.4], "out"), (20, [1, 1])])
    wipe = [(50 + 15 * i, add(MOUTH, [-22 if i % 2 else 22, -4])) for i in range(10)]
    c.keys("tissue", "position", [(0, add(BOX, [0, 20]), "out"), (20, out, "inOut"), (44, add(MOUTH, [0, -4]))] +
           wipe + [(200, add(MOUTH, [0, -4]))], ease="inOut")


if __name__ == "__main__":
    doc = layout()
    animate(doc)
    doc.write("scene6.csb")
    finish()
