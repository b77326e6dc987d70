"""Stand-alone pictures: far backgrounds, scenery, digits, markers, icons, HUD art.

Every picture is drawn procedurally with the raster helpers from fixed seeds, so
the output is byte-stable. Pictures used only by layouts go to "resui", the rest
to "res" (see content/README.md).
"""
import math
import random

from . import design as D
from .raster import Canvas, draw_text, mix, shade, text_width, ellipse_pts

W, H = 1280, 720
GROUND_Y = H - 160  # canvas row of the battle's ground line

INK = (28, 18, 14, 255)
GOLD = (240, 190, 60, 255)
RED = (190, 40, 30, 255)


def periodic_ridge(rng, base, amp, period=W, harmonics=(1, 2, 3, 5, 8), step=8, width=W):
    """Ridge line that repeats every `period` pixels, so far pictures tile seamlessly."""
    terms = [(k, rng.uniform(0, 2 * math.pi), amp * rng.uniform(0.4, 1.0) / (1 + 0.6 * i))
             for i, k in enumerate(harmonics)]
    pts = []
    for x in range(0, width + step, step):
        y = base
        for k, ph, a in terms:
            y += a * math.sin(2 * math.pi * k * x / period + ph)
        pts.append((x, y))
    return pts


def fill_below(cv, ridge, c, grad=None, bottom=H):
    pts = list(ridge) + [(ridge[-1][0], bottom), (ridge[0][0], bottom)]
    cv.polygon(pts, c, grad)


def sky(cv, top, bottom, y1=None):
    cv.polygon([(0, 0), (cv.w, 0), (cv.w, y1 or cv.h), (0, y1 or cv.h)], top, grad=(top, bottom, 0, y1 or cv.h))


def cloud(cv, x, y, s, c):
    for dx, dy, r in ((0, 0, 1.0), (-0.9, 0.25, 0.7), (0.95, 0.2, 0.75), (-0.4, -0.35, 0.7), (0.45, -0.3, 0.65)):
        cv.ellipse(x + dx * s, y + dy * s, r * s * 1.1, r * s * 0.7, c)


def wrap_x(x):
    return [x - W, x, x + W]


def ground_band(cv, rng, top_c, bot_c, edge_c, y=GROUND_Y - 12, stones=None):
    ridge = periodic_ridge(rng, y, 4, harmonics=(3, 7, 11), step=16)
    fill_below(cv, ridge, top_c, grad=(top_c, bot_c, y, H))
    cv.polyline(ridge, 4, edge_c)
    if stones:
        for _ in range(40):
            sx = rng.uniform(0, W)
            sy = rng.uniform(y + 20, H - 10)
            r = rng.uniform(4, 14)
            for xx in wrap_x(sx):
                cv.ellipse(xx, sy, r * 1.6, r * 0.6, stones)


# ---------------------------------------------------------------- far backgrounds
def bg_mountain(rng):
    cv = Canvas(W, H)
    sky(cv, (120, 170, 225), (250, 215, 175), GROUND_Y)
    cv.radial(980, 170, 120, (255, 250, 220, 255), (255, 230, 180, 0))
    cv.circle(980, 170, 46, (255, 245, 215))
    for i, (base, amp, col) in enumerate([(330, 70, (150, 160, 195)), (400, 60, (110, 125, 165)), (470, 50, (80, 92, 128))]):
        r = periodic_ridge(rng, base, amp, harmonics=(2, 3, 5, 9, 14))
        fill_below(cv, r, col, grad=(shade(col, 0.15), shade(col, -0.2), base - amp, GROUND_Y))
        if i == 0:  # snow caps
            for x, y in r[::6]:
                if y < base - amp * 0.45:
                    cv.polygon([(x - 18, y + 16), (x, y - 2), (x + 18, y + 16)], (240, 244, 252))
    for _ in range(6):
        x, y, s = rng.uniform(0, W), rng.uniform(60, 260), rng.uniform(22, 40)
        for xx in wrap_x(x):
            cloud(cv, xx, y, s, (255, 255, 255, 200))
    ground_band(cv, rng, (150, 128, 100), (90, 70, 52), (70, 52, 38), stones=(120, 100, 80))
    return cv


def bg_forest(rng):
    cv = Canvas(W, H)
    sky(cv, (150, 200, 170), (220, 235, 200), GROUND_Y)
    for layer, (col, n, hmin) in enumerate([((120, 165, 130), 18, 200), ((80, 130, 95), 14, 260), ((50, 95, 65), 10, 320)]):
        for i in range(n):
            x = (i + rng.uniform(0, 0.8)) * W / n
            top = rng.uniform(hmin - 60, hmin + 40)
            tw = 10 + layer * 6
            for xx in wrap_x(x):
                cv.rect(xx - tw / 2, top + 40, tw, GROUND_Y - top, shade(col, -0.35))
                for k in range(4):
                    cv.ellipse(xx + rng.uniform(-30, 30), top + k * 35, 70 - k * 6 + layer * 8, 45, shade(col, 0.05 * (2 - k)))
    for _ in range(30):  # light motes
        x, y = rng.uniform(0, W), rng.uniform(150, GROUND_Y - 20)
        cv.circle(x, y, 2.5, (255, 255, 200, 160))
    ground_band(cv, rng, (96, 140, 70), (50, 80, 40), (40, 70, 30), stones=(70, 110, 55))
    return cv


def bg_cave(rng):
    cv = Canvas(W, H)
    sky(cv, (30, 22, 40), (70, 55, 75), GROUND_Y)
    # back wall bulges
    for base, col in ((250, (60, 48, 70)), (380, (78, 62, 84))):
        r = periodic_ridge(rng, base, 50, harmonics=(3, 5, 8, 13))
        fill_below(cv, r, col, grad=(shade(col, 0.1), shade(col, -0.3), base - 50, GROUND_Y))
    # stalactites from the ceiling
    for i in range(22):
        x = (i + rng.uniform(0, 0.7)) * W / 22
        l = rng.uniform(60, 200)
        w = rng.uniform(18, 40)
        for xx in wrap_x(x):
            cv.polygon([(xx - w, -2), (xx + w, -2), (xx + 3, l), (xx - 3, l)], (42, 32, 50), grad=((35, 26, 42), (90, 72, 98), 0, l))
    for _ in range(9):  # glowing crystals
        x, y = rng.uniform(0, W), rng.uniform(300, GROUND_Y - 30)
        for xx in wrap_x(x):
            cv.radial(xx, y, 40, (120, 230, 255, 120), (80, 150, 255, 0))
            cv.polygon([(xx - 8, y + 14), (xx, y - 22), (xx + 8, y + 14)], (150, 235, 255))
    ground_band(cv, rng, (86, 72, 78), (40, 32, 38), (30, 24, 30), stones=(66, 56, 62))
    return cv


def bg_river(rng):
    cv = Canvas(W, H)
    sky(cv, (140, 195, 235), (225, 240, 245), 430)
    for _ in range(5):
        x, y, s = rng.uniform(0, W), rng.uniform(50, 200), rng.uniform(25, 45)
        for xx in wrap_x(x):
            cloud(cv, xx, y, s, (255, 255, 255, 220))
    r = periodic_ridge(rng, 360, 50, harmonics=(1, 3, 4, 7))
    fill_below(cv, r, (110, 150, 140), grad=((130, 170, 150), (80, 120, 110), 300, 430))
    # water
    cv.polygon([(0, 420), (W, 420), (W, GROUND_Y), (0, GROUND_Y)], (60, 130, 170), grad=((110, 180, 210), (40, 90, 140), 420, GROUND_Y))
    for i in range(60):
        x, y = rng.uniform(0, W), rng.uniform(428, GROUND_Y - 10)
        l = rng.uniform(20, 70)
        for xx in wrap_x(x):
            cv.rect(xx, y, l, 2, (200, 235, 250, 150))
    ground_band(cv, rng, (200, 180, 130), (140, 115, 80), (120, 95, 60), stones=(170, 150, 110))
    return cv


def pagoda(cv, x, base, s, col, roof):
    for k in range(3):
        w = (90 - k * 18) * s
        y = base - k * 60 * s
        cv.rect(x - w * 0.6, y - 45 * s, w * 1.2, 45 * s, col)
        cv.polygon([(x - w, y - 40 * s), (x + w, y - 40 * s), (x + w * 0.6, y - 62 * s), (x - w * 0.6, y - 62 * s)], roof)
        cv.polygon([(x - w - 8 * s, y - 38 * s), (x - w, y - 46 * s), (x - w + 10 * s, y - 40 * s)], roof)
        cv.polygon([(x + w + 8 * s, y - 38 * s), (x + w, y - 46 * s), (x + w - 10 * s, y - 40 * s)], roof)
    cv.rect(x - 3 * s, base - 230 * s, 6 * s, 50 * s, roof)
    cv.circle(x, base - 232 * s, 7 * s, GOLD)


def bg_palace(rng):
    cv = Canvas(W, H)
    sky(cv, (250, 200, 150), (255, 240, 210), GROUND_Y)
    cv.radial(300, 200, 220, (255, 255, 230, 200), (255, 230, 180, 0))
    for _ in range(8):
        x, y, s = rng.uniform(0, W), rng.uniform(50, 300), rng.uniform(25, 50)
        for xx in wrap_x(x):
            cloud(cv, xx, y, s, (255, 250, 240, 180))
    for i in range(4):
        x = 160 + i * 320 + rng.uniform(-40, 40)
        pagoda(cv, x, 470, 0.9 + rng.uniform(-0.1, 0.2), (200, 80, 60), (120, 40, 40))
    # cloud sea at the horizon
    for i in range(26):
        x = i * W / 26
        for xx in wrap_x(x):
            cv.ellipse(xx, 480 + rng.uniform(-10, 10), 60, 32, (255, 250, 245))
    ground_band(cv, rng, (236, 228, 220), (190, 170, 160), (210, 170, 90), stones=None)
    for i in range(16):  # jade tiles
        cv.rect(i * 80, GROUND_Y + 20, 76, 6, (210, 190, 120))
    return cv


def bg_fire(rng):
    cv = Canvas(W, H)
    sky(cv, (120, 30, 20), (250, 140, 60), GROUND_Y)
    for base, amp, col in ((380, 80, (90, 30, 25)), (450, 60, (60, 20, 18))):
        r = periodic_ridge(rng, base, amp, harmonics=(1, 2, 4, 7))
        fill_below(cv, r, col)
        for x, y in r[::9]:
            if y < base - amp * 0.5:
                cv.radial(x, y, 45, (255, 160, 40, 160), (255, 80, 0, 0))
                cv.polygon([(x - 10, y + 4), (x, y - 24), (x + 10, y + 4)], (255, 200, 80))
    for _ in range(50):  # embers
        x, y = rng.uniform(0, W), rng.uniform(40, GROUND_Y - 40)
        cv.circle(x, y, rng.uniform(1.5, 3.5), (255, rng.randint(150, 230), 60, 200))
    ground_band(cv, rng, (70, 40, 32), (30, 16, 14), (255, 120, 30), stones=(90, 50, 40))
    for i in range(12):  # lava cracks
        x = rng.uniform(0, W)
        y = rng.uniform(GROUND_Y + 20, H - 20)
        cv.polyline([(x, y), (x + 30, y + 8), (x + 60, y - 4), (x + 90, y + 6)], 3, (255, 140, 30))
    return cv


BG_PAINTERS = [bg_mountain, bg_forest, bg_cave, bg_river, bg_palace, bg_fire]


# ---------------------------------------------------------------- scenery
def ground_strip(c):
    """Ground band tile: its top row is the walking line."""
    rng = random.Random(600 + c)
    cols = [((150, 128, 100), (90, 70, 52)), ((96, 140, 70), (50, 80, 40)), ((86, 72, 78), (40, 32, 38)),
            ((200, 180, 130), (140, 115, 80)), ((236, 228, 220), (190, 170, 160)), ((70, 40, 32), (30, 16, 14))][c]
    w, h = D.GROUND_TILE
    cv = Canvas(w, h)
    cv.polygon([(0, 0), (w, 0), (w, h), (0, h)], cols[0], grad=(cols[0], cols[1], 0, h))
    for _ in range(14):
        cv.ellipse(rng.uniform(10, w - 10), rng.uniform(24, h - 6), rng.uniform(10, 24), rng.uniform(4, 8), shade(cols[0], -0.15))
    cv.rect(0, 0, w, 6, shade(cols[0], 0.25))
    cv.rect(0, 6, w, 2, shade(cols[0], -0.3))
    if c == 5:
        for _ in range(4):
            x, y = rng.uniform(20, w - 100), rng.uniform(30, h - 20)
            cv.polyline([(x, y), (x + 30, y + 8), (x + 60, y - 4), (x + 90, y + 6)], 3, (255, 140, 30))
    return cv


def deco_picture(name):
    rng = random.Random(sum(map(ord, name)))
    ss = 2
    if name == "d0_rock.png" or name == "d3_rock.png":
        cv = Canvas(180 * ss, 110 * ss)
        col = (130, 120, 110) if name.startswith("d0") else (100, 110, 115)
        cv.polygon([(10 * ss, 108 * ss), (30 * ss, 40 * ss), (80 * ss, 8 * ss), (140 * ss, 30 * ss), (172 * ss, 108 * ss)], col,
                   grad=(shade(col, 0.3), shade(col, -0.3), 8 * ss, 108 * ss))
        cv.polygon([(80 * ss, 8 * ss), (95 * ss, 60 * ss), (60 * ss, 108 * ss), (30 * ss, 40 * ss)], shade(col, 0.15))
    elif name == "d0_pine.png":
        cv = Canvas(200 * ss, 300 * ss)
        cv.polygon([(92 * ss, 300 * ss), (98 * ss, 60 * ss), (106 * ss, 60 * ss), (112 * ss, 300 * ss)], (90, 60, 40))
        for k in range(4):
            y = (60 + k * 55) * ss
            w = (40 + k * 16) * ss
            cv.ellipse(100 * ss + (k % 2 * 2 - 1) * 12 * ss, y, w, 24 * ss, (40 + k * 8, 90 + k * 6, 60))
    elif name == "d0_stele.png":
        cv = Canvas(90 * ss, 170 * ss)
        cv.rect(10 * ss, 150 * ss, 70 * ss, 20 * ss, (110, 100, 90))
        cv.polygon([(18 * ss, 150 * ss), (18 * ss, 20 * ss), (45 * ss, 4 * ss), (72 * ss, 20 * ss), (72 * ss, 150 * ss)], (150, 145, 135),
                   grad=((175, 170, 160), (120, 115, 105), 0, 150 * ss))
        for k in range(5):
            cv.rect(36 * ss, (34 + k * 22) * ss, 18 * ss, 10 * ss, (80, 70, 60))
    elif name == "d1_tree.png":
        cv = Canvas(260 * ss, 380 * ss)
        cv.polygon([(110 * ss, 380 * ss), (120 * ss, 120 * ss), (140 * ss, 120 * ss), (150 * ss, 380 * ss)], (100, 70, 45))
        for _ in range(9):
            cv.ellipse(rng.uniform(70, 190) * ss, rng.uniform(50, 170) * ss, rng.uniform(50, 70) * ss, rng.uniform(40, 55) * ss,
                       (rng.randint(40, 70), rng.randint(110, 150), rng.randint(50, 80)))
    elif name == "d1_bush.png":
        cv = Canvas(160 * ss, 90 * ss)
        for _ in range(7):
            cv.ellipse(rng.uniform(35, 125) * ss, rng.uniform(45, 65) * ss, rng.uniform(25, 40) * ss, rng.uniform(22, 30) * ss,
                       (rng.randint(50, 80), rng.randint(120, 160), rng.randint(50, 80)))
        for _ in range(5):
            cv.circle(rng.uniform(30, 130) * ss, rng.uniform(35, 70) * ss, 5 * ss, (240, 120, 150))
    elif name == "d1_mushroom.png":
        cv = Canvas(90 * ss, 90 * ss)
        cv.rect(38 * ss, 40 * ss, 14 * ss, 50 * ss, (240, 230, 210))
        cv.ellipse(45 * ss, 40 * ss, 42 * ss, 26 * ss, (210, 50, 50))
        cv.rect(0, 40 * ss, 90 * ss, 26 * ss, (0, 0, 0, 0))
        for dx in (-20, 0, 18):
            cv.circle((45 + dx) * ss, (28 + abs(dx) // 3) * ss, 5 * ss, (255, 245, 230))
    elif name == "d2_stalagmite.png":
        cv = Canvas(100 * ss, 200 * ss)
        cv.polygon([(8 * ss, 200 * ss), (46 * ss, 4 * ss), (56 * ss, 4 * ss), (92 * ss, 200 * ss)], (100, 85, 95),
                   grad=((140, 120, 130), (60, 50, 58), 0, 200 * ss))
    elif name == "d2_crystal.png":
        cv = Canvas(120 * ss, 140 * ss)
        cv.radial(60 * ss, 80 * ss, 60 * ss, (120, 230, 255, 140), (80, 150, 255, 0))
        for dx, h, w in ((-25, 80, 14), (0, 130, 20), (28, 95, 15)):
            x = (60 + dx) * ss
            cv.polygon([(x - w * ss, 140 * ss), (x - w * ss * 0.8, (140 - h * 0.8) * ss), (x, (140 - h) * ss),
                        (x + w * ss * 0.8, (140 - h * 0.8) * ss), (x + w * ss, 140 * ss)], (110, 200, 240),
                       grad=((210, 250, 255), (60, 130, 210), (140 - h) * ss, 140 * ss))
    elif name == "d2_bones.png":
        cv = Canvas(140 * ss, 60 * ss)
        cv.line(20 * ss, 50 * ss, 120 * ss, 40 * ss, 8 * ss, (230, 225, 205))
        for x, y in ((20, 50), (120, 40)):
            cv.circle(x * ss, (y - 5) * ss, 7 * ss, (230, 225, 205))
            cv.circle(x * ss, (y + 5) * ss, 7 * ss, (230, 225, 205))
        cv.ellipse(70 * ss, 22 * ss, 20 * ss, 18 * ss, (235, 230, 210))
        cv.circle(63 * ss, 20 * ss, 5 * ss, (40, 30, 30))
        cv.circle(77 * ss, 20 * ss, 5 * ss, (40, 30, 30))
    elif name == "d3_reeds.png":
        cv = Canvas(120 * ss, 200 * ss)
        for k in range(9):
            x = (15 + k * 11) * ss
            top = rng.uniform(20, 90) * ss
            cv.line(x, 200 * ss, x + rng.uniform(-10, 10) * ss, top, 3 * ss, (120, 150, 70))
            cv.ellipse(x, top, 4 * ss, 14 * ss, (140, 100, 60))
    elif name == "d3_boat.png":
        cv = Canvas(240 * ss, 140 * ss)
        cv.polygon([(10 * ss, 90 * ss), (230 * ss, 90 * ss), (200 * ss, 130 * ss), (40 * ss, 130 * ss)], (130, 80, 50))
        cv.rect(60 * ss, 60 * ss, 110 * ss, 32 * ss, (180, 140, 90))
        cv.polygon([(50 * ss, 62 * ss), (115 * ss, 30 * ss), (180 * ss, 62 * ss)], (90, 60, 40))
    elif name == "d4_pillar.png":
        cv = Canvas(90 * ss, 320 * ss)
        cv.rect(15 * ss, 20 * ss, 60 * ss, 290 * ss, (200, 50, 40))
        cv.rect(15 * ss, 20 * ss, 12 * ss, 290 * ss, (225, 90, 70))
        for y in (20, 300):
            cv.rect(5 * ss, (y - 6) * ss, 80 * ss, 18 * ss, GOLD)
        for k in range(5):
            cv.line(20 * ss, (60 + k * 50) * ss, 70 * ss, (80 + k * 50) * ss, 5 * ss, (240, 190, 60))
    elif name == "d4_cloud.png":
        cv = Canvas(220 * ss, 110 * ss)
        cloud(cv, 110 * ss, 60 * ss, 42 * ss, (255, 250, 245))
        cv.polyline([(60 * ss, 70 * ss), (90 * ss, 55 * ss), (110 * ss, 70 * ss), (90 * ss, 80 * ss)], 4 * ss, (230, 200, 150))
    elif name == "d4_incense.png":
        cv = Canvas(120 * ss, 160 * ss)
        cv.ellipse(60 * ss, 120 * ss, 45 * ss, 30 * ss, (180, 140, 60), grad=((230, 190, 90), (130, 90, 40), 90 * ss, 150 * ss))
        cv.rect(20 * ss, 140 * ss, 10 * ss, 20 * ss, (130, 90, 40))
        cv.rect(90 * ss, 140 * ss, 10 * ss, 20 * ss, (130, 90, 40))
        for dx in (-12, 0, 12):
            cv.line((60 + dx) * ss, 95 * ss, (60 + dx) * ss, 50 * ss, 3 * ss, (160, 60, 40))
            cv.circle((60 + dx) * ss, 50 * ss, 3 * ss, (255, 150, 50))
        cv.polyline([(60 * ss, 45 * ss), (66 * ss, 30 * ss), (56 * ss, 15 * ss), (64 * ss, 2 * ss)], 3 * ss, (220, 220, 230, 150))
    elif name == "d5_lavarock.png":
        cv = Canvas(170 * ss, 100 * ss)
        cv.polygon([(5 * ss, 98 * ss), (30 * ss, 30 * ss), (90 * ss, 8 * ss), (150 * ss, 40 * ss), (166 * ss, 98 * ss)], (60, 35, 30))
        cv.polyline([(40 * ss, 60 * ss), (80 * ss, 70 * ss), (110 * ss, 50 * ss), (140 * ss, 75 * ss)], 4 * ss, (255, 130, 30))
    elif name == "d5_deadtree.png":
        cv = Canvas(200 * ss, 280 * ss)
        cv.polygon([(90 * ss, 280 * ss), (96 * ss, 80 * ss), (106 * ss, 80 * ss), (112 * ss, 280 * ss)], (50, 30, 25))
        for a, l in ((-0.9, 90), (-0.4, 110), (0.5, 100), (1.0, 80)):
            x0, y0 = 100 * ss, (90 + abs(a) * 60) * ss
            cv.line(x0, y0, x0 + math.sin(a) * l * ss, y0 - math.cos(a) * l * ss, 7 * ss, (50, 30, 25))
    else:  # d5_brazier.png
        cv = Canvas(110 * ss, 150 * ss)
        cv.polygon([(20 * ss, 70 * ss), (90 * ss, 70 * ss), (75 * ss, 110 * ss), (35 * ss, 110 * ss)], (80, 70, 70))
        cv.rect(50 * ss, 110 * ss, 10 * ss, 40 * ss, (60, 50, 50))
        cv.rect(30 * ss, 140 * ss, 50 * ss, 10 * ss, (60, 50, 50))
        cv.radial(55 * ss, 50 * ss, 50 * ss, (255, 200, 80, 200), (255, 80, 0, 0))
        cv.polygon([(30 * ss, 72 * ss), (45 * ss, 20 * ss), (55 * ss, 40 * ss), (65 * ss, 5 * ss), (80 * ss, 72 * ss)], (255, 150, 40))
    out = cv.downsample(ss)
    return out.outline((30, 20, 20, 200), 1)


# ---------------------------------------------------------------- digits
def digit_atlas(chars, cw, ch, fill, edge, size=None, italic=0.15, width=None):
    cv = Canvas(cw * len(chars) * 2, ch * 2)
    size = size or ch * 2 * 0.78
    for i, c in enumerate(chars):
        x = i * cw * 2 + (cw * 2 - text_width(c, size, 0)) / 2 - size * italic * 0.3
        y = (ch * 2 - size) / 2
        draw_text(cv, c, x, y, size, edge, width=(width or size / 4.2) + 5, spacing=0, italic=italic)
        draw_text(cv, c, x, y, size, fill, width=(width or size / 4.2), spacing=0, italic=italic)
    return cv.downsample(2)


# ---------------------------------------------------------------- small pictures
def coin(size, c1, c2, mark=True):
    ss = 3
    cv = Canvas(size * ss, size * ss)
    r = size * ss / 2
    cv.circle(r, r, r - ss, c2)
    cv.circle(r, r, r * 0.82, c1, grad=(shade(c1, 0.4), shade(c1, -0.2), 0, size * ss))
    if mark:
        cv.rect(r - r * 0.22, r - r * 0.22, r * 0.44, r * 0.44, c2)
    return cv.downsample(ss)


def yuanbao_pic(w, h):
    ss = 3
    cv = Canvas(w * ss, h * ss)
    cx = w * ss / 2
    cv.ellipse(cx, h * ss * 0.42, w * ss * 0.22, h * ss * 0.3, (255, 220, 90), grad=((255, 240, 150), (220, 160, 30), 0, h * ss))
    cv.polygon([(ss * 2, h * ss * 0.45), (w * ss - ss * 2, h * ss * 0.45), (w * ss * 0.8, h * ss * 0.95), (w * ss * 0.2, h * ss * 0.95)],
               (240, 180, 40), grad=((255, 220, 90), (190, 120, 20), h * ss * 0.45, h * ss))
    cv.ellipse(ss * 4, h * ss * 0.42, ss * 5, h * ss * 0.12, (255, 230, 120))
    cv.ellipse(w * ss - ss * 4, h * ss * 0.42, ss * 5, h * ss * 0.12, (255, 230, 120))
    return cv.downsample(ss).outline((120, 70, 10), 1)


def label_badge(text, w, h, bg, fg, edge=INK, size=None):
    ss = 2
    cv = Canvas(w * ss, h * ss)
    rr = h * ss / 2
    cv.polygon(rounded_rect(0, 0, w * ss, h * ss, rr), edge)
    cv.polygon(rounded_rect(2 * ss, 2 * ss, w * ss - 4 * ss, h * ss - 4 * ss, rr - 2 * ss), bg, grad=(shade(bg, 0.3), shade(bg, -0.2), 0, h * ss))
    size = size or h * ss * 0.55
    tw = text_width(text, size)
    draw_text(cv, text, (w * ss - tw) / 2, (h * ss - size) / 2, size, fg)
    return cv.downsample(ss)


def rounded_rect(x, y, w, h, r, seg=6):
    r = min(r, w / 2, h / 2)
    pts = []
    for cx, cy, a0 in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)):
        for k in range(seg + 1):
            a = math.radians(a0 + 90 * k / seg)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def panel_pic(w, h, fill, edge, r=14, alpha=230, ss=2):
    cv = Canvas(w * ss, h * ss)
    cv.polygon(rounded_rect(0, 0, w * ss, h * ss, r * ss), edge)
    f = (fill[0], fill[1], fill[2], alpha)
    cv.polygon(rounded_rect(3 * ss, 3 * ss, w * ss - 6 * ss, h * ss - 6 * ss, (r - 3) * ss), f,
               grad=((*shade(fill, 0.15)[:3], alpha), (*shade(fill, -0.2)[:3], alpha), 0, h * ss))
    # corner knots
    for cx, cy in ((10, 10), (w - 10, 10), (10, h - 10), (w - 10, h - 10)):
        cv.circle(cx * ss, cy * ss, 4 * ss, GOLD)
    return cv.downsample(ss)


def round_button(d, base, symbol=None, pressed=False, disabled=False, text=None):
    ss = 2
    cv = Canvas(d * ss, d * ss)
    r = d * ss / 2
    if disabled:
        base = (120, 120, 120)
    if pressed:
        base = shade(base, -0.25)
    cv.circle(r, r, r - 1, (30, 20, 15, 230))
    cv.circle(r, r, r * 0.9, base, grad=(shade(base, 0.35), shade(base, -0.3), 0, d * ss))
    cv.ring(r, r, r * 0.9, r * 0.82, (250, 215, 120, 255) if not disabled else (180, 180, 180, 255))
    if symbol:
        symbol(cv, r, r, r * 0.55)
    if text:
        size = r * 0.7
        tw = text_width(text, size)
        draw_text(cv, text, r - tw / 2, r - size / 2, size, (255, 250, 230), width=size / 5)
    return cv.downsample(ss)


def sym_fist(cv, x, y, s):
    cv.polygon([(x - s, y + s * 0.6), (x - s * 0.2, y - s), (x + s * 0.3, y - s * 0.8), (x + s, y + s * 0.1), (x + s * 0.4, y + s)], (255, 245, 220))
    cv.line(x - s * 0.9, y + s * 0.9, x + s * 0.9, y - s * 0.9, s * 0.3, (120, 60, 20))


def sym_jump(cv, x, y, s):
    cv.polygon([(x, y - s), (x + s, y + s * 0.1), (x + s * 0.35, y + s * 0.1), (x + s * 0.35, y + s),
                (x - s * 0.35, y + s), (x - s * 0.35, y + s * 0.1), (x - s, y + s * 0.1)], (255, 245, 220))


def sym_swap(cv, x, y, s):
    cv.polygon([(x - s, y - s * 0.3), (x + s * 0.4, y - s * 0.3), (x + s * 0.4, y - s * 0.8), (x + s, y - s * 0.05), (x + s * 0.4, y + s * 0.2), (x + s * 0.4, y - s * 0.0), (x - s, y)], (255, 245, 220))
    cv.polygon([(x + s, y + s * 0.3), (x - s * 0.4, y + s * 0.3), (x - s * 0.4, y + s * 0.8), (x - s, y + s * 0.05), (x - s * 0.4, y - s * 0.2), (x - s * 0.4, y + s * 0.0), (x + s, y)], (255, 245, 220))


def sym_pause(cv, x, y, s):
    cv.rect(x - s * 0.6, y - s * 0.7, s * 0.4, s * 1.4, (255, 245, 220))
    cv.rect(x + s * 0.2, y - s * 0.7, s * 0.4, s * 1.4, (255, 245, 220))


def sym_arrow(direction):
    def f(cv, x, y, s):
        d = 1 if direction > 0 else -1
        cv.polygon([(x - s * 0.5 * d, y - s * 0.8), (x + s * 0.7 * d, y), (x - s * 0.5 * d, y + s * 0.8)], (255, 245, 220))
    return f


def sym_music(cv, x, y, s):
    cv.circle(x - s * 0.4, y + s * 0.5, s * 0.3, (255, 245, 220))
    cv.circle(x + s * 0.5, y + s * 0.35, s * 0.3, (255, 245, 220))
    cv.line(x - s * 0.15, y + s * 0.5, x - s * 0.15, y - s * 0.7, s * 0.16, (255, 245, 220))
    cv.line(x + s * 0.75, y + s * 0.35, x + s * 0.75, y - s * 0.85, s * 0.16, (255, 245, 220))
    cv.line(x - s * 0.15, y - s * 0.7, x + s * 0.75, y - s * 0.85, s * 0.25, (255, 245, 220))


def sym_cross(cv, x, y, s):
    cv.line(x - s * 0.6, y - s * 0.6, x + s * 0.6, y + s * 0.6, s * 0.3, (255, 245, 220))
    cv.line(x + s * 0.6, y - s * 0.6, x - s * 0.6, y + s * 0.6, s * 0.3, (255, 245, 220))


def rect_button(w, h, base, text, pressed=False, disabled=False):
    ss = 2
    cv = Canvas(w * ss, h * ss)
    if disabled:
        base = (125, 120, 115)
    if pressed:
        base = shade(base, -0.25)
    cv.polygon(rounded_rect(0, 0, w * ss, h * ss, h * ss * 0.35), (40, 25, 15))
    cv.polygon(rounded_rect(3 * ss, 3 * ss, w * ss - 6 * ss, h * ss - 6 * ss, h * ss * 0.3), base, grad=(shade(base, 0.35), shade(base, -0.25), 0, h * ss))
    cv.rect(10 * ss, 6 * ss, w * ss - 20 * ss, 3 * ss, (255, 255, 255, 80))
    if text:
        size = min(h * ss * 0.45, h * ss * 0.45 * (w * ss - 36 * ss) / max(1, text_width(text, h * ss * 0.45)))
        tw = text_width(text, size)
        draw_text(cv, text, (w * ss - tw) / 2, (h * ss - size) / 2, size, (60, 30, 10), width=size / 4.5 + 4)
        draw_text(cv, text, (w * ss - tw) / 2, (h * ss - size) / 2, size, (255, 248, 225), width=size / 4.5)
    return cv.downsample(ss)


def bar_pic(w, h, c, frame=False):
    ss = 2
    cv = Canvas(w * ss, h * ss)
    if frame:
        cv.polygon(rounded_rect(0, 0, w * ss, h * ss, h * ss / 2), (30, 20, 15, 220))
        cv.polygon(rounded_rect(2 * ss, 2 * ss, w * ss - 4 * ss, h * ss - 4 * ss, h * ss / 2 - 2 * ss), (70, 55, 45, 220))
    else:
        cv.polygon(rounded_rect(0, 0, w * ss, h * ss, h * ss / 2), c, grad=(shade(c, 0.45), shade(c, -0.25), 0, h * ss))
        cv.rect(h * ss / 2, 2 * ss, w * ss - h * ss, max(2, h * ss // 5), (255, 255, 255, 90))
    return cv.downsample(ss)


def grade_pic(letter, col):
    ss = 2
    s = 130
    cv = Canvas(s * ss, s * ss)
    c = s * ss / 2
    cv.circle(c, c, c - 2, (60, 20, 10, 240))
    cv.circle(c, c, c * 0.9, col, grad=(shade(col, 0.4), shade(col, -0.3), 0, s * ss))
    cv.ring(c, c, c * 0.86, c * 0.78, (255, 240, 200))
    size = s * ss * 0.55
    tw = text_width(letter, size)
    draw_text(cv, letter, c - tw / 2, c - size / 2, size, (60, 20, 10), width=size / 4 + 8, italic=0.12)
    draw_text(cv, letter, c - tw / 2, c - size / 2, size, (255, 250, 230), width=size / 4, italic=0.12)
    return cv.downsample(ss)


def frame_pic(grade, size=96):
    """Item quality frames, one colour per grade 0..4 (white, green, blue, purple, orange)."""
    cols = [(200, 200, 200), (80, 200, 90), (70, 140, 240), (180, 90, 230), (250, 150, 40)]
    col = cols[grade]
    ss = 2
    cv = Canvas(size * ss, size * ss)
    cv.polygon(rounded_rect(0, 0, size * ss, size * ss, 14 * ss), (30, 22, 18))
    cv.polygon(rounded_rect(3 * ss, 3 * ss, size * ss - 6 * ss, size * ss - 6 * ss, 12 * ss), col, grad=(shade(col, 0.4), shade(col, -0.3), 0, size * ss))
    cv.polygon(rounded_rect(8 * ss, 8 * ss, size * ss - 16 * ss, size * ss - 16 * ss, 9 * ss), (40, 32, 30, 235),
               grad=((70, 60, 55, 235), (25, 20, 18, 235), 0, size * ss))
    for k in range(grade + 1):
        cv.circle((size / 2 - grade * 6 + k * 12) * ss, (size - 6) * ss, 4 * ss, (255, 230, 120))
    return cv.downsample(ss)


def splash_logo():
    cv = Canvas(W, H)
    sky(cv, (40, 20, 30), (120, 40, 30))
    cv.radial(640, 330, 300, (255, 200, 100, 120), (255, 120, 40, 0))
    cloud(cv, 420, 420, 60, (255, 230, 200, 120))
    cloud(cv, 860, 400, 70, (255, 230, 200, 120))
    size = 60
    t = "JOURNEY WEST"
    draw_text(cv, t, 640 - text_width(t, size) / 2, 300, size, (255, 230, 150), width=9)
    t = "A PLACEHOLDER STUDIO"
    draw_text(cv, t, 640 - text_width(t, 24) / 2, 400, 24, (240, 200, 170), width=3)
    return cv


def splash_advice():
    """The first splash: the studio's play-time advice, shown for three seconds at launch."""
    cv = Canvas(W, H)
    sky(cv, (245, 238, 222), (225, 210, 185))
    cv.rect(240, 200, 800, 4, (150, 100, 60, 255))
    cv.rect(240, 516, 800, 4, (150, 100, 60, 255))
    lines = [("PLAY IN MODERATION", 44, (120, 40, 25)), ("REST YOUR EYES NOW AND THEN", 28, (90, 60, 40)),
             ("A GOOD JOURNEY TAKES ITS TIME", 28, (90, 60, 40))]
    y = 250
    for t, size, col in lines:
        draw_text(cv, t, 640 - text_width(t, size) / 2, y, size, col, width=max(3, size // 8))
        y += size + 50
    return cv


def pick_mark():
    """Hero-select pick mark: a gold disc with a tick."""
    ss = 2
    d = 64
    cv = Canvas(d * ss, d * ss)
    r = d * ss / 2
    cv.circle(r, r, r - 1, INK)
    cv.circle(r, r, r - 4 * ss, (235, 185, 60), grad=((255, 225, 120), (200, 140, 30), 0, d * ss))
    cv.polyline([(18 * ss, 33 * ss), (28 * ss, 44 * ss), (47 * ss, 21 * ss)], 9 * ss, INK)
    cv.polyline([(18 * ss, 33 * ss), (28 * ss, 44 * ss), (47 * ss, 21 * ss)], 5 * ss, (255, 255, 255))
    return cv.downsample(ss)


def interlude_line(k):
    lines = ["FIVE HUNDRED YEARS UNDER THE MOUNTAIN", "A MONK FROM THE EAST COMES TO SET HIM FREE", "THE JOURNEY TO THE WEST BEGINS"]
    t = lines[k]
    size = 30
    w = int(text_width(t, size)) + 20
    cv = Canvas(w, 50)
    draw_text(cv, t, 11, 11, size, (20, 10, 5, 200), width=5)
    draw_text(cv, t, 10, 10, size, (255, 235, 190), width=4)
    return cv


def shadow_pic():
    cv = Canvas(160, 48)
    for k in range(10):
        a = int(18 + k * 9)
        cv.ellipse(80, 24, 78 - k * 6, 22 - k * 1.8, (0, 0, 0, a))
    return cv


def radial_overlay():
    ss = 2
    d = 104
    cv = Canvas(d * ss, d * ss)
    cv.circle(d * ss / 2, d * ss / 2, d * ss / 2 - 2, (10, 10, 20, 170))
    return cv.downsample(ss)


def marker(text, col):
    return label_badge(text, 70, 30, col, (255, 255, 255))


def power_tip(col, arrow):
    ss = 2
    w, h = 300, 64
    cv = Canvas(w * ss, h * ss)
    cv.polygon(rounded_rect(0, 0, w * ss, h * ss, 30 * ss), (20, 10, 5, 200))
    cv.polygon(rounded_rect(4 * ss, 4 * ss, w * ss - 8 * ss, h * ss - 8 * ss, 26 * ss), (*col[:3], 200))
    x, y, s = 40 * ss, h * ss / 2, 18 * ss
    if arrow > 0:
        cv.polygon([(x - s, y + s * 0.4), (x, y - s), (x + s, y + s * 0.4)], (120, 255, 120))
    elif arrow < 0:
        cv.polygon([(x - s, y - s * 0.4), (x, y + s), (x + s, y - s * 0.4)], (255, 100, 100))
    else:
        cv.circle(x, y, s, (255, 220, 80))
    return cv.downsample(ss)


def thumb_pic(d, base, ring):
    ss = 2
    cv = Canvas(d * ss, d * ss)
    r = d * ss / 2
    if ring:
        cv.ring(r, r, r - 2, r - 8 * ss, (255, 240, 210, 170))
        cv.circle(r, r, r - 8 * ss, (40, 30, 25, 90))
    else:
        cv.circle(r, r, r - 2, base, grad=(shade(base, 0.4), shade(base, -0.3), 0, d * ss))
        cv.ring(r, r, r - 2, r - 5 * ss, (255, 240, 210, 255))
    return cv.downsample(ss)


# Pictures the layouts use (resui/uipic/...). Layout code refers to them by these names.
def ui_pictures():
    out = {}
    out["waipng/ui05.png"] = pick_mark()
    out["uipic/btn_attack.png"] = round_button(150, (200, 50, 35), sym_fist)
    out["uipic/btn_attack_p.png"] = round_button(150, (200, 50, 35), sym_fist, pressed=True)
    out["uipic/btn_jump.png"] = round_button(104, (60, 130, 200), sym_jump)
    out["uipic/btn_jump_p.png"] = round_button(104, (60, 130, 200), sym_jump, pressed=True)
    out["uipic/btn_skill.png"] = round_button(104, (90, 60, 40))
    out["uipic/btn_skill_p.png"] = round_button(104, (90, 60, 40), pressed=True)
    out["uipic/btn_swap.png"] = round_button(80, (150, 90, 200), sym_swap)
    out["uipic/btn_swap_p.png"] = round_button(80, (150, 90, 200), sym_swap, pressed=True)
    out["uipic/btn_pause.png"] = round_button(72, (110, 90, 70), sym_pause)
    out["uipic/btn_pause_p.png"] = round_button(72, (110, 90, 70), sym_pause, pressed=True)
    out["uipic/btn_music.png"] = round_button(80, (200, 140, 40), sym_music)
    out["uipic/btn_music_off.png"] = round_button(80, (200, 140, 40), sym_music, disabled=True)
    out["uipic/btn_close.png"] = round_button(70, (180, 50, 40), sym_cross)
    out["uipic/btn_close_p.png"] = round_button(70, (180, 50, 40), sym_cross, pressed=True)
    out["uipic/btn_left.png"] = round_button(80, (120, 100, 80), sym_arrow(-1))
    out["uipic/btn_right.png"] = round_button(80, (120, 100, 80), sym_arrow(1))
    out["uipic/btn_move.png"] = Canvas(130, 200, (255, 255, 255, 0))  # invisible touch halves of the joystick
    out["uipic/joy_base.png"] = thumb_pic(220, None, True)
    out["uipic/joy_thumb.png"] = thumb_pic(96, (220, 170, 80), False)
    for name, text, col in (("ok", "OK", (90, 170, 70)), ("revive", "REVIVE", (210, 80, 50)), ("giveup", "GIVE UP", (120, 110, 100)),
                            ("continue", "CONTINUE", (200, 140, 40)), ("quit", "QUIT", (150, 70, 50)), ("skip", "SKIP", (120, 100, 80)),
                            ("takeall", "TAKE ALL", (80, 150, 200)), ("back", "BACK", (150, 110, 70))):
        out["uipic/b_%s.png" % name] = rect_button(220, 76, col, text)
        out["uipic/b_%s_p.png" % name] = rect_button(220, 76, col, text, pressed=True)
        out["uipic/b_%s_d.png" % name] = rect_button(220, 76, col, text, disabled=True)
    out["uipic/panel_hero.png"] = panel_pic(420, 120, (60, 40, 30), (200, 150, 60), alpha=200)
    out["uipic/panel_boss.png"] = panel_pic(420, 96, (70, 25, 25), (210, 160, 60), alpha=210)
    out["uipic/panel_enemy.png"] = panel_pic(360, 84, (40, 40, 55), (160, 150, 120), alpha=200)
    out["uipic/panel_big.png"] = panel_pic(760, 500, (70, 45, 30), (220, 170, 70), alpha=235)
    out["uipic/panel_small.png"] = panel_pic(520, 300, (70, 45, 30), (220, 170, 70), alpha=235)
    out["uipic/panel_dialog.png"] = panel_pic(1000, 170, (245, 235, 210), (120, 80, 40), alpha=240)
    out["uipic/panel_row.png"] = panel_pic(600, 54, (95, 65, 40), (180, 140, 70), r=10, alpha=210)
    out["uipic/panel_wave.png"] = panel_pic(230, 54, (40, 30, 25), (200, 150, 60), r=10, alpha=190)
    out["uipic/panel_gold.png"] = panel_pic(200, 50, (40, 30, 25), (200, 150, 60), r=10, alpha=190)
    out["uipic/bar_frame_long.png"] = bar_pic(260, 22, None, frame=True)
    out["uipic/bar_hp.png"] = bar_pic(256, 18, (220, 50, 40))
    out["uipic/bar_exp.png"] = bar_pic(256, 10, (80, 170, 240))
    out["uipic/bar_boss.png"] = bar_pic(256, 18, (240, 120, 30))
    out["uipic/bar_enemy.png"] = bar_pic(200, 14, (210, 60, 60))
    out["uipic/bar_wave.png"] = bar_pic(180, 10, (240, 200, 60))
    out["uipic/bar_load.png"] = bar_pic(700, 26, (240, 180, 50))
    out["uipic/bar_load_frame.png"] = bar_pic(708, 34, None, frame=True)
    out["uipic/card_back.png"] = card_pic(False)
    out["uipic/card_face.png"] = card_pic(True)
    out["uipic/card_bonus.png"] = card_pic(False, bonus=True)
    out["uipic/box_coin.png"] = chest_pic((200, 150, 50))
    out["uipic/box_equip.png"] = chest_pic((150, 80, 200))
    out["uipic/box_yuanbao.png"] = chest_pic((220, 60, 50))
    out["uipic/box_open.png"] = chest_pic((120, 110, 100), opened=True)
    out["uipic/title_win.png"] = banner_word("VICTORY", (200, 40, 30))
    out["uipic/title_fail.png"] = banner_word("DEFEATED", (80, 70, 90))
    out["uipic/title_pause.png"] = banner_word("PAUSED", (120, 80, 40))
    out["uipic/title_cards.png"] = banner_word("REWARDS", (180, 120, 30))
    out["uipic/title_loading.png"] = banner_word("LOADING", (120, 60, 40))
    out["uipic/fengmian_title.png"] = title_picture()
    out["uipic/fengmian_sub.png"] = banner_word("TAP TO START", (170, 60, 40), w=420, h=80)
    out["uipic/fengmian_bg.png"] = bg_mountain(random.Random(77))
    out["uipic/row_icon_time.png"] = label_badge("TIME", 110, 40, (80, 120, 180), (255, 255, 255))
    out["uipic/row_icon_hp.png"] = label_badge("HP", 110, 40, (200, 60, 50), (255, 255, 255))
    out["uipic/row_icon_combo.png"] = label_badge("COMBO", 110, 40, (220, 150, 40), (255, 255, 255))
    out["uipic/row_icon_death.png"] = label_badge("FALLS", 110, 40, (100, 90, 90), (255, 255, 255))
    out["uipic/hard_ribbon.png"] = label_badge("HARD", 120, 44, (150, 40, 60), (255, 230, 200))
    out["uipic/bubble.png"] = panel_pic(700, 150, (250, 245, 230), (140, 100, 60), alpha=235)
    return out


def card_pic(face, bonus=False):
    ss = 2
    w, h = 150, 210
    cv = Canvas(w * ss, h * ss)
    cv.polygon(rounded_rect(0, 0, w * ss, h * ss, 14 * ss), (40, 25, 15))
    col = (245, 235, 210) if face else ((210, 160, 40) if bonus else (170, 45, 40))
    cv.polygon(rounded_rect(4 * ss, 4 * ss, w * ss - 8 * ss, h * ss - 8 * ss, 11 * ss), col, grad=(shade(col, 0.25), shade(col, -0.2), 0, h * ss))
    if not face:
        cv.ring(w * ss / 2, h * ss / 2, 44 * ss, 36 * ss, GOLD)
        for k in range(8):
            a = k * math.pi / 4
            cv.line(w * ss / 2, h * ss / 2, w * ss / 2 + math.cos(a) * 36 * ss, h * ss / 2 + math.sin(a) * 36 * ss, 4 * ss, GOLD)
        cv.circle(w * ss / 2, h * ss / 2, 10 * ss, (255, 240, 160))
    return cv.downsample(ss)


def chest_pic(col, opened=False):
    ss = 2
    w, h = 120, 100
    cv = Canvas(w * ss, h * ss)
    cv.rect(10 * ss, 40 * ss, 100 * ss, 56 * ss, (60, 35, 20))
    cv.rect(14 * ss, 44 * ss, 92 * ss, 48 * ss, col)
    if opened:
        cv.polygon([(10 * ss, 40 * ss), (110 * ss, 40 * ss), (100 * ss, 8 * ss), (20 * ss, 8 * ss)], shade(col, -0.3))
    else:
        cv.polygon(rounded_rect(8 * ss, 12 * ss, 104 * ss, 34 * ss, 14 * ss), (60, 35, 20))
        cv.polygon(rounded_rect(12 * ss, 16 * ss, 96 * ss, 28 * ss, 12 * ss), shade(col, 0.2))
    cv.rect(54 * ss, 36 * ss, 12 * ss, 20 * ss, GOLD)
    return cv.downsample(ss)


def banner_word(text, col, w=None, h=110):
    ss = 2
    size = h * ss * 0.5
    w = w or int(text_width(text, size) / ss + 120)
    cv = Canvas(w * ss, h * ss)
    cv.polygon([(0, 10 * ss), (w * ss, 10 * ss), (w * ss - 30 * ss, h * ss / 2), (w * ss, h * ss - 10 * ss), (0, h * ss - 10 * ss), (30 * ss, h * ss / 2)], (40, 20, 10))
    cv.polygon([(6 * ss, 15 * ss), (w * ss - 6 * ss, 15 * ss), (w * ss - 34 * ss, h * ss / 2), (w * ss - 6 * ss, h * ss - 15 * ss),
                (6 * ss, h * ss - 15 * ss), (34 * ss, h * ss / 2)], col, grad=(shade(col, 0.3), shade(col, -0.25), 0, h * ss))
    tw = text_width(text, size)
    draw_text(cv, text, (w * ss - tw) / 2, (h * ss - size) / 2, size, (50, 20, 10), width=size / 4.5 + 6)
    draw_text(cv, text, (w * ss - tw) / 2, (h * ss - size) / 2, size, (255, 240, 190), width=size / 4.5)
    return cv.downsample(ss)


# Brush strokes of the two characters of the title, on a 10 x 10 grid each.
_TITLE_STROKES = [
    # xi (west)
    [[(1, 1.2), (9, 1.2)], [(3.6, 1.2), (3.6, 5.2), (2.4, 6.2)], [(6.4, 1.2), (6.4, 5.2), (7.6, 6.2)],
     [(1.2, 3.2), (1.2, 9)], [(1.2, 3.2), (8.8, 3.2), (8.8, 9)], [(1.2, 8.8), (8.8, 8.8)]],
    # you (journey)
    [[(0.6, 1.6), (1.6, 2.4)], [(0.4, 4), (1.6, 4.8)], [(0.4, 8.8), (1.8, 6.4)],
     [(3.4, 0.6), (3.8, 1.6)], [(2.6, 2.4), (5, 2.4)], [(3.6, 2.4), (3.2, 6.5), (2.4, 9)], [(3.8, 4.2), (5, 4.2), (4.8, 8.6), (4.2, 8.2)],
     [(6.6, 0.6), (5.8, 3)], [(6.4, 2), (9.4, 2)], [(6.4, 4), (9, 4), (7.6, 5.2)], [(5.8, 6.2), (9.6, 6.2)], [(7.6, 5.2), (7.6, 9), (6.8, 8.6)]],
]


def title_picture():
    ss = 2
    w, h = 640, 300
    cv = Canvas(w * ss, h * ss)
    # cloud scroll behind the characters
    for x, y, s in ((160, 170, 60), (320, 150, 70), (480, 170, 60)):
        cloud(cv, x * ss, y * ss, s * ss, (255, 245, 220, 200))
    for gi, strokes in enumerate(_TITLE_STROKES):
        ox, oy, cell = (120 + gi * 210) * ss, 40 * ss, 20 * ss
        for layer, (c, wd) in enumerate((((60, 15, 10), 34), ((200, 40, 25), 24), ((250, 200, 80), 8))):
            for st in strokes:
                pts = [(ox + x * cell + (4 - layer * 2) * ss, oy + y * cell + (4 - layer * 2) * ss) for x, y in st]
                cv.polyline(pts, wd * ss, c)
    t = "JOURNEY TO THE WEST"
    size = 30 * ss
    draw_text(cv, t, (w * ss - text_width(t, size)) / 2, 258 * ss, size, (60, 20, 10), width=9 * ss)
    draw_text(cv, t, (w * ss - text_width(t, size)) / 2, 258 * ss, size, (255, 230, 150), width=5 * ss)
    return cv.downsample(ss)


def battle_pictures():
    """Pictures under "res" that the battle and the hub code name directly."""
    out = {}
    out["image/fcm_logo1.png"] = splash_advice()
    out["image/fcm_logo.png"] = splash_logo()
    out["image/gdyx.png"] = round_button(80, (60, 150, 90), None, text="+")
    for k in range(3):
        out["image/cgz-%d.png" % (k + 1)] = interlude_line(k)
    out["image/shadows.png"] = shadow_pic()
    out["image/num_exp.png"] = marker("EXP", (60, 130, 220))
    out["image/num_coin.png"] = marker("GOLD", (220, 160, 30))
    out["image/map_coin_1.png"] = coin(28, (230, 170, 60), (120, 70, 20))
    out["image/map_coin_2.png"] = coin(36, (240, 200, 80), (130, 80, 20))
    out["image/map_coin_3.png"] = coin(44, (255, 230, 110), (150, 90, 20))
    out["image/1skills.png"] = radial_overlay()
    out["image/add50.png"] = label_badge("+50%", 90, 36, (200, 50, 40), (255, 240, 200))
    for L, col in (("c", (120, 130, 140)), ("b", (70, 150, 90)), ("a", (60, 120, 220)), ("s", (230, 160, 30))):
        out["image/_score%s.png" % L] = grade_pic(L.upper(), col)
    out["image/pic0.png"] = power_tip((40, 120, 50), 1)
    out["image/pic1.png"] = power_tip((140, 40, 40), -1)
    out["image/pic2.png"] = power_tip((150, 110, 30), 0)
    out["image/word1.png"] = label_badge("WORN", 140, 46, (70, 110, 180), (255, 255, 255))
    out["image/word2.png"] = label_badge("UPGRADED", 200, 46, (60, 160, 80), (255, 255, 255))
    out["image/nosell.png"] = label_badge("CANNOT SELL", 240, 46, (160, 50, 40), (255, 255, 255))
    for g in range(5):
        out["image/ab-%d.png" % (36 + g)] = frame_pic(g)
    out["image/yuanbao.png"] = yuanbao_pic(48, 36)
    out["image/money.png"] = coin(40, (240, 200, 80), (130, 80, 20))
    task_syms = ["LV", "HIT", "UP", "SK", "G", "KO"]
    for k in range(6):
        out["image/task%d.png" % k] = label_badge(task_syms[k], 80, 80, [(200, 80, 50), (220, 150, 40), (80, 160, 90), (70, 130, 220), (230, 190, 60), (140, 60, 160)][k], (255, 255, 255))
    out["number/num_damage.png"] = digit_atlas("0123456789:", 22, 32, (255, 230, 90), (150, 30, 10))
    out["number/num_yellow.png"] = digit_atlas("0123456789", 14, 19, (255, 220, 60), (90, 50, 0), italic=0.0)
    out["number/num_blue.png"] = digit_atlas("0123456789", 14, 19, (120, 210, 255), (10, 40, 90), italic=0.0)
    out["image/picnum.png"] = digit_atlas("0123456789", 25, 30, (255, 250, 220), (110, 60, 10), italic=0.0)
    return out


# design.py decoration names -> the painter drawing it
_DECO_PAINTER = {
    "c0_rock.png": "d0_rock.png", "c0_pine.png": "d0_pine.png", "c0_stele.png": "d0_stele.png",
    "c1_tree.png": "d1_tree.png", "c1_bush.png": "d1_bush.png", "c1_stump.png": "stump",
    "c2_stalagmite.png": "d2_stalagmite.png", "c2_crystal.png": "d2_crystal.png", "c2_bones.png": "d2_bones.png",
    "c3_reed.png": "d3_reeds.png", "c3_boat.png": "d3_boat.png", "c3_pier.png": "pier",
    "c4_pillar.png": "d4_pillar.png", "c4_cloud.png": "d4_cloud.png", "c4_censer.png": "d4_incense.png",
    "c5_lava_rock.png": "d5_lavarock.png", "c5_dead_tree.png": "d5_deadtree.png", "c5_skull.png": "skull",
}


def extra_deco(kind):
    ss = 2
    if kind == "stump":
        cv = Canvas(140 * ss, 90 * ss)
        cv.rect(25 * ss, 30 * ss, 90 * ss, 60 * ss, (120, 80, 50))
        cv.ellipse(70 * ss, 30 * ss, 45 * ss, 14 * ss, (200, 160, 110))
        cv.ring(70 * ss, 30 * ss, 30 * ss, 26 * ss, (150, 110, 70))
        cv.polygon([(25 * ss, 90 * ss), (5 * ss, 90 * ss), (28 * ss, 70 * ss)], (110, 70, 45))
        cv.polygon([(115 * ss, 90 * ss), (135 * ss, 90 * ss), (112 * ss, 70 * ss)], (110, 70, 45))
    elif kind == "pier":
        cv = Canvas(260 * ss, 110 * ss)
        cv.rect(0, 20 * ss, 260 * ss, 16 * ss, (150, 105, 65))
        for k in range(6):
            cv.rect((10 + k * 46) * ss, 20 * ss, 12 * ss, 90 * ss, (110, 75, 45))
        for k in range(13):
            cv.rect(k * 20 * ss, 18 * ss, 2 * ss, 18 * ss, (100, 70, 40))
    else:  # skull
        cv = Canvas(110 * ss, 80 * ss)
        cv.ellipse(55 * ss, 36 * ss, 40 * ss, 32 * ss, (235, 228, 205))
        cv.rect(35 * ss, 55 * ss, 40 * ss, 22 * ss, (235, 228, 205))
        cv.circle(40 * ss, 36 * ss, 10 * ss, (60, 30, 25))
        cv.circle(70 * ss, 36 * ss, 10 * ss, (60, 30, 25))
        for k in range(4):
            cv.rect((40 + k * 9) * ss, 62 * ss, 3 * ss, 14 * ss, (120, 100, 90))
    return cv.downsample(ss).outline((30, 20, 20, 200), 1)


def grass_strip(c):
    rng = random.Random(700 + c)
    col = [(120, 150, 80), (70, 150, 60), (110, 90, 110), (120, 160, 90), (250, 245, 235), (120, 60, 40)][c]
    cv = Canvas(160 * 2, 40 * 2)
    for _ in range(26):
        x = rng.uniform(4, 156) * 2
        h = rng.uniform(14, 38) * 2
        lean = rng.uniform(-8, 8) * 2
        cv.polygon([(x - 5, 80), (x + lean, 80 - h), (x + 5, 80)], shade(col, rng.uniform(-0.25, 0.15)))
    if c == 4:
        cv = Canvas(320, 80)
        for k in range(6):
            cloud(cv, 30 + k * 52, 60, 22, (255, 252, 248, 230))
    return cv.downsample(2)


def generate(ctx):
    for c, painter in enumerate(BG_PAINTERS):
        ctx.write_bytes("res", "bg/" + D.FAR_PICTURES[c], painter(random.Random(100 + c)).png())
    for c in range(6):
        gname, fname = D.TILESETS[c]
        ctx.write_bytes("res", "tg1/" + gname, ground_strip(c).png())
        ctx.write_bytes("res", "tg1/" + fname, grass_strip(c).png())
        for name, w, h in D.DECOR_STATIC[c]:
            kind = _DECO_PAINTER.get(name, "skull")
            cv = deco_picture(kind) if kind.endswith(".png") else extra_deco(kind)
            ctx.write_bytes("res", "tg1/" + name, cv.resized(w, h).png())
    for rel, cv in sorted(battle_pictures().items()):
        ctx.write_bytes("res", rel, cv.png())
    ui = ui_pictures()
    for rel, cv in sorted(ui.items()):
        ctx.write_bytes("resui", rel, cv.png())
    write_ui_sheet(ctx, ui)
    # Character-based pictures (portraits, skill icons, boss icons, weapon skins) are
    # drawn by the character module from the same part designs as the armatures.
    from . import characters
    for root, rel, cv in characters.pictures():
        ctx.write_bytes(root, rel, cv.png())


# The loading scene puts one sheet of interface frames into the frame cache before
# every battle and the hub ("plist/uisound": picture + frame list, one page). It
# holds the battle's buttons, bars and markers under their bare file names, so a
# sprite can show one by frame name without a separate file load.
UI_SHEET = "plist/uisound"
UI_SHEET_FRAMES = (
    "btn_attack.png", "btn_attack_p.png", "btn_jump.png", "btn_jump_p.png", "btn_skill.png",
    "btn_skill_p.png", "btn_swap.png", "btn_swap_p.png", "btn_pause.png", "btn_pause_p.png",
    "btn_close.png", "btn_close_p.png", "btn_left.png", "btn_right.png", "joy_base.png", "joy_thumb.png",
    "bar_frame_long.png", "bar_hp.png", "bar_exp.png", "bar_boss.png", "bar_enemy.png", "bar_wave.png",
    "panel_wave.png", "panel_gold.png", "box_coin.png", "box_equip.png", "box_yuanbao.png", "box_open.png",
    "row_icon_time.png", "row_icon_hp.png", "row_icon_combo.png", "row_icon_death.png",
)


def write_ui_sheet(ctx, ui):
    from .armkit import pack, plist_xml
    pictures = {name: ui["uipic/" + name] for name in UI_SHEET_FRAMES}
    pages = pack(pictures)
    if len(pages) != 1:
        raise ValueError("%s: the frames need %d pages, the sheet has one" % (UI_SHEET, len(pages)))
    atlas, rects = pages[0]
    base = UI_SHEET.rsplit("/", 1)[-1]
    ctx.write_bytes("resui", UI_SHEET + ".png", atlas.png())
    ctx.write_text("resui", UI_SHEET + ".plist", plist_xml(rects, base + ".png", (atlas.w, atlas.h)))
