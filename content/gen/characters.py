"""Characters: part pictures, the humanoid rig and the procedural movements of the
heroes, enemies and bosses, and the pictures derived from them (portraits, icons,
weapon skins).

Every character is one rig of bones (hip, torso, head, two arms, two legs, weapon
bones and extras) whose parts are drawn from a palette and a few style words. The
movements are written as poses (joint angles relative to the rest pose) keyed over
time, so walk cycles, swings and falls come from a handful of functions.
"""
import math

from . import design as D
from .armkit import Arm, rect_contour
from .raster import Canvas, shade, mix, draw_text, text_width

SS = 3
OUTLINE = (30, 18, 12, 255)


def finish(cv):
    return cv.downsample(SS).outline(OUTLINE, 1)


# ---------------------------------------------------------------- part painters
def paint_limb(L, w0, w1, col, end=None, endcol=None, stripe=None):
    """A limb hanging down from its joint: picture (w, L + extra), joint at the top."""
    extra = {"hand": w1 * 0.9, "boot": w1 * 0.6, "claw": w1, "hoof": w1 * 0.5, "fist": w1 * 1.3}.get(end, 0)
    w = int(max(w0, w1) + (w1 * 1.6 if end == "boot" else 0) + 8)
    h = int(L + extra + 8)
    cv = Canvas(w * SS, h * SS)
    cx = (max(w0, w1) / 2 + 4) * SS
    top = 4 * SS
    bot = (4 + L) * SS
    cv.polygon([(cx - w0 / 2 * SS, top), (cx + w0 / 2 * SS, top), (cx + w1 / 2 * SS, bot), (cx - w1 / 2 * SS, bot)], col,
               grad=(shade(col, 0.25), shade(col, -0.15), top, bot))
    cv.circle(cx, top, w0 / 2 * SS, col)
    cv.circle(cx, bot, w1 / 2 * SS, shade(col, -0.1))
    if stripe:
        cv.rect(cx - w1 / 2 * SS, bot - w1 * 0.4 * SS, w1 * SS, w1 * 0.35 * SS, stripe)
    ec = endcol or (240, 200, 160)
    if end == "hand":
        cv.circle(cx, bot + w1 * 0.35 * SS, w1 * 0.55 * SS, ec)
    elif end == "fist":
        cv.circle(cx, bot + w1 * 0.5 * SS, w1 * 0.8 * SS, ec)
    elif end == "claw":
        cv.circle(cx, bot + w1 * 0.3 * SS, w1 * 0.55 * SS, ec)
        for k in (-1, 0, 1):
            x = cx + k * w1 * 0.3 * SS
            cv.polygon([(x - 2 * SS, bot + w1 * 0.5 * SS), (x + 2 * SS, bot + w1 * 0.5 * SS), (x + 1 * SS, bot + w1 * 1.0 * SS)], (250, 250, 235))
    elif end == "boot":
        cv.polygon([(cx - w1 / 2 * SS, bot - w1 * 0.3 * SS), (cx + w1 / 2 * SS, bot - w1 * 0.3 * SS),
                    (cx + w1 * 1.5 * SS, bot + w1 * 0.35 * SS), (cx + w1 * 1.4 * SS, bot + w1 * 0.6 * SS),
                    (cx - w1 / 2 * SS, bot + w1 * 0.6 * SS)], ec)
    elif end == "hoof":
        cv.rect(cx - w1 / 2 * SS, bot, w1 * SS, w1 * 0.5 * SS, ec)
    return finish(cv)


def paint_torso(L, w_sh, w_hip, pal, style):
    w = int(max(w_sh, w_hip) + 16)
    h = int(L + 10)
    cv = Canvas(w * SS, h * SS)
    cx = w / 2 * SS
    top, bot = 5 * SS, (5 + L) * SS
    c1 = pal["cloth"]
    body = [(cx - w_sh / 2 * SS, top + 4 * SS), (cx - w_sh / 2 * SS + 6 * SS, top), (cx + w_sh / 2 * SS - 6 * SS, top),
            (cx + w_sh / 2 * SS, top + 4 * SS), (cx + w_hip / 2 * SS, bot), (cx - w_hip / 2 * SS, bot)]
    cv.polygon(body, c1, grad=(shade(c1, 0.25), shade(c1, -0.2), top, bot))
    c2 = pal.get("cloth2", shade(c1, -0.3))
    tr = pal.get("trim", (240, 200, 80))
    if style == "armor":
        for k in range(4):
            y = top + (10 + k * (L - 20) / 4) * SS
            cv.rect(cx - w_sh * 0.42 * SS, y, w_sh * 0.84 * SS, 3 * SS, shade(c1, -0.3))
        cv.circle(cx, top + L * 0.35 * SS, 8 * SS, tr)
    elif style == "robe":
        cv.polygon([(cx - 5 * SS, top), (cx + 5 * SS, top), (cx + 14 * SS, bot), (cx - 2 * SS, bot)], c2)
    elif style == "kasaya":
        cv.polygon([(cx - w_sh / 2 * SS + 4 * SS, top + 2 * SS), (cx + 2 * SS, top), (cx + w_hip / 2 * SS, bot - 2 * SS),
                    (cx - 2 * SS, bot)], c2)
        for k in range(3):
            y = top + (12 + k * 14) * SS
            cv.line(cx - 10 * SS + k * 6 * SS, y, cx + 10 * SS + k * 6 * SS, y + 10 * SS, 2 * SS, tr)
    elif style == "vest":
        cv.polygon([(cx - 4 * SS, top), (cx + 4 * SS, top), (cx, top + L * 0.55 * SS)], pal.get("skin", (240, 200, 160)))
    elif style == "fur":
        for k in range(6):
            y = top + (6 + k * L / 6) * SS
            cv.polygon([(cx - w_sh * 0.3 * SS, y), (cx - w_sh * 0.2 * SS, y + 6 * SS), (cx - w_sh * 0.1 * SS, y)], shade(c1, 0.2))
            cv.polygon([(cx + w_sh * 0.1 * SS, y), (cx + w_sh * 0.2 * SS, y + 6 * SS), (cx + w_sh * 0.3 * SS, y)], shade(c1, 0.2))
    elif style == "bones":
        for k in range(4):
            y = top + (8 + k * 9) * SS
            cv.line(cx - w_sh * 0.3 * SS, y, cx + w_sh * 0.3 * SS, y, 3 * SS, (240, 235, 220))
        cv.line(cx, top, cx, bot, 3 * SS, (240, 235, 220))
    elif style == "scales":
        for k in range(5):
            for j in range(3):
                cv.circle(cx + (j - 1) * 9 * SS + (k % 2) * 4 * SS, top + (8 + k * L / 6) * SS, 4 * SS, shade(c1, 0.2))
    elif style == "rock":
        for k in range(5):
            cv.polyline([(cx - w_sh * 0.4 * SS + k * 7 * SS, top + 6 * SS), (cx - w_sh * 0.3 * SS + k * 9 * SS, top + L * 0.5 * SS)], 2 * SS, shade(c1, -0.35))
    # belt
    cv.rect(cx - w_hip / 2 * SS, bot - 9 * SS, w_hip * SS, 6 * SS, pal.get("belt", tr))
    return finish(cv)


def paint_head(style, R, pal):
    s = int(R * 3.2)
    cv = Canvas(s * SS, s * SS)
    c = s / 2 * SS
    r = R * SS
    skin = pal.get("skin", (240, 200, 160))
    hair = pal.get("hair", (30, 20, 20))
    fur = pal.get("fur", skin)
    eye = pal.get("eye", (20, 15, 10))

    def eyes(ex=0.35, ey=-0.05, er=0.13, col=None, white=True):
        x = c + r * ex
        y = c + r * ey
        if white:
            cv.ellipse(x, y, r * er * 1.4, r * er * 1.6, (255, 255, 255))
        cv.circle(x + r * 0.04, y, r * er, col or eye)

    if style == "monkey":
        cv.circle(c, c, r, fur, grad=(shade(fur, 0.25), shade(fur, -0.2), c - r, c + r))
        cv.circle(c - r * 0.9, c, r * 0.32, fur)
        cv.circle(c - r * 0.9, c, r * 0.18, skin)
        cv.polygon([(c - r * 0.1, c - r * 0.45), (c + r * 0.95, c - r * 0.35), (c + r * 1.05, c + r * 0.35), (c + r * 0.5, c + r * 0.85),
                    (c - r * 0.1, c + r * 0.6)], skin)
        eyes(0.45, -0.1, 0.14, (200, 40, 20))
        cv.ellipse(c + r * 0.8, c + r * 0.4, r * 0.3, r * 0.12, shade(skin, -0.3))
        # golden circlet and a red headband
        cv.rect(c - r * 0.95, c - r * 0.62, r * 1.9, r * 0.22, (240, 190, 50))
        cv.circle(c + r * 0.2, c - r * 0.55, r * 0.12, (220, 40, 30))
        cv.polyline([(c - r * 0.9, c - r * 0.55), (c - r * 1.4, c - r * 0.2), (c - r * 1.45, c + r * 0.3)], r * 0.15, (210, 40, 30))
        cv.polyline([(c - r * 0.1, c - r * 0.8), (c - r * 0.5, c - r * 1.5)], r * 0.08, (230, 60, 40))
        cv.polyline([(c + r * 0.3, c - r * 0.8), (c + r * 0.5, c - r * 1.5)], r * 0.08, (230, 60, 40))
    elif style == "girl":
        cv.circle(c - r * 0.15, c - r * 0.05, r * 1.02, hair)
        cv.circle(c + r * 0.1, c + r * 0.1, r * 0.85, skin)
        cv.polygon([(c - r * 0.8, c - r * 0.6), (c + r * 0.9, c - r * 0.5), (c + r * 0.6, c - r * 0.1), (c - r * 0.2, c - r * 0.25)], hair)
        cv.circle(c - r * 0.7, c - r * 0.95, r * 0.42, hair)  # bun
        cv.polygon([(c - r * 0.1, c - r * 0.9), (c + r * 0.15, c - r * 1.55), (c + r * 0.2, c - r * 0.85)], (120, 230, 220))  # horn
        cv.polygon([(c - r * 0.5, c - r * 0.95), (c - r * 0.45, c - r * 1.5), (c - r * 0.2, c - r * 0.95)], (120, 230, 220))
        eyes(0.45, 0.05, 0.13, (30, 120, 130))
        cv.circle(c + r * 0.55, c + r * 0.45, r * 0.12, (240, 140, 140))
        cv.circle(c - r * 0.95, c - r * 0.3, r * 0.16, (240, 250, 255))
    elif style == "monk":
        cv.circle(c, c, r, skin, grad=(shade(skin, 0.2), shade(skin, -0.1), c - r, c + r))
        cv.circle(c - r * 0.85, c + r * 0.05, r * 0.25, skin)
        eyes(0.45, 0.0, 0.1, white=False)
        cv.line(c + r * 0.3, c - r * 0.2, c + r * 0.65, c - r * 0.22, r * 0.07, (60, 40, 30))
        cv.circle(c + r * 0.6, c + r * 0.5, r * 0.1, (200, 120, 100))
        # five-leaf crown
        for k in range(5):
            x = c - r * 0.8 + k * r * 0.4
            cv.polygon([(x - r * 0.22, c - r * 0.55), (x, c - r * 1.35), (x + r * 0.22, c - r * 0.55)], (230, 180, 40))
            cv.circle(x, c - r * 0.85, r * 0.08, (200, 40, 40))
        cv.rect(c - r * 0.95, c - r * 0.65, r * 1.9, r * 0.2, (200, 60, 40))
    elif style in ("imp", "flame"):
        cv.circle(c, c, r, skin, grad=(shade(skin, 0.25), shade(skin, -0.25), c - r, c + r))
        cv.polygon([(c - r * 0.9, c - r * 0.2), (c - r * 1.6, c - r * 0.7), (c - r * 0.6, c - r * 0.6)], skin)
        eyes(0.4, -0.1, 0.2, (255, 230, 0) if style == "imp" else (255, 255, 200))
        cv.polygon([(c + r * 0.2, c + r * 0.45), (c + r * 0.9, c + r * 0.35), (c + r * 0.6, c + r * 0.6)], (255, 255, 255))
        if style == "imp":
            cv.polygon([(c - r * 0.1, c - r * 0.8), (c + r * 0.2, c - r * 1.5), (c + r * 0.35, c - r * 0.75)], (250, 240, 210))
        else:
            for k in range(5):
                x = c - r * 0.8 + k * r * 0.4
                cv.polygon([(x - r * 0.3, c - r * 0.5), (x + r * 0.1, c - r * (1.4 + 0.3 * (k % 2))), (x + r * 0.3, c - r * 0.5)], (255, 200, 60))
    elif style in ("wolf", "bear", "bull"):
        cv.circle(c - r * 0.1, c, r, fur, grad=(shade(fur, 0.2), shade(fur, -0.25), c - r, c + r))
        snout = {"wolf": (1.35, 0.35), "bear": (1.1, 0.45), "bull": (1.15, 0.5)}[style]
        cv.ellipse(c + r * 0.6, c + r * 0.3, r * snout[0] * 0.55, r * snout[1], shade(fur, 0.15) if style != "bull" else (200, 150, 130))
        cv.circle(c + r * (0.6 + snout[0] * 0.5), c + r * 0.2, r * 0.14, (20, 15, 10))
        eyes(0.3, -0.25, 0.13, (255, 200, 0) if style == "wolf" else (200, 30, 20), white=False)
        if style == "wolf":
            cv.polygon([(c - r * 0.6, c - r * 0.6), (c - r * 0.3, c - r * 1.5), (c + r * 0.05, c - r * 0.75)], fur)
        elif style == "bear":
            cv.circle(c - r * 0.55, c - r * 0.8, r * 0.3, fur)
        else:
            cv.polyline([(c - r * 0.3, c - r * 0.7), (c - r * 0.9, c - r * 1.1), (c - r * 0.7, c - r * 1.6)], r * 0.25, (240, 230, 200))
            cv.polyline([(c + r * 0.1, c - r * 0.75), (c + r * 0.6, c - r * 1.2), (c + r * 0.5, c - r * 1.65)], r * 0.25, (240, 230, 200))
            cv.ring(c + r * 1.05, c + r * 0.55, r * 0.22, r * 0.13, (240, 200, 60))
    elif style == "snake":
        cv.ellipse(c, c, r * 1.1, r * 0.85, skin, grad=(shade(skin, 0.2), shade(skin, -0.2), c - r, c + r))
        cv.polygon([(c - r * 0.9, c - r * 0.6), (c - r * 1.3, c + r * 0.9), (c - r * 0.4, c + r * 0.4)], shade(skin, -0.2))
        eyes(0.45, -0.2, 0.14, (255, 220, 0))
        cv.polyline([(c + r * 1.0, c + r * 0.3), (c + r * 1.4, c + r * 0.35), (c + r * 1.55, c + r * 0.2)], r * 0.06, (220, 30, 40))
    elif style == "tree":
        for k in range(7):
            a = k * math.pi * 2 / 7
            cv.circle(c + math.cos(a) * r * 0.7, c + math.sin(a) * r * 0.7 - r * 0.2, r * 0.55, (60 + k * 8, 140 + k * 5, 60))
        cv.ellipse(c + r * 0.2, c + r * 0.2, r * 0.7, r * 0.6, (130, 90, 50))
        eyes(0.45, 0.1, 0.15, (255, 240, 120), white=False)
        cv.ellipse(c + r * 0.45, c + r * 0.55, r * 0.25, r * 0.1, (60, 30, 20))
    elif style == "bat":
        cv.circle(c, c, r * 0.9, skin, grad=(shade(skin, 0.2), shade(skin, -0.2), c - r, c + r))
        cv.polygon([(c - r * 0.7, c - r * 0.3), (c - r * 0.9, c - r * 1.5), (c - r * 0.1, c - r * 0.7)], skin)
        cv.polygon([(c + r * 0.1, c - r * 0.7), (c + r * 0.5, c - r * 1.5), (c + r * 0.7, c - r * 0.4)], skin)
        eyes(0.4, -0.05, 0.16, (255, 60, 60))
        cv.polygon([(c + r * 0.4, c + r * 0.5), (c + r * 0.5, c + r * 0.85), (c + r * 0.6, c + r * 0.5)], (255, 255, 255))
    elif style == "rock":
        cv.polygon([(c - r, c - r * 0.6), (c - r * 0.4, c - r), (c + r * 0.8, c - r * 0.8), (c + r, c + r * 0.2), (c + r * 0.6, c + r * 0.9),
                    (c - r * 0.8, c + r * 0.9)], skin, grad=(shade(skin, 0.25), shade(skin, -0.3), c - r, c + r))
        cv.rect(c + r * 0.1, c - r * 0.25, r * 0.6, r * 0.2, (255, 160, 40))
        cv.polyline([(c - r * 0.6, c - r * 0.5), (c - r * 0.2, c + r * 0.1), (c - r * 0.5, c + r * 0.6)], r * 0.08, shade(skin, -0.4))
    elif style in ("fish", "carp"):
        cv.ellipse(c, c, r * 1.15, r * 0.9, skin, grad=(shade(skin, 0.3), shade(skin, -0.2), c - r, c + r))
        cv.polygon([(c - r * 0.3, c - r * 0.8), (c, c - r * 1.5), (c + r * 0.5, c - r * 0.8)], pal.get("fin", (240, 120, 60)))
        eyes(0.45, -0.15, 0.2, (10, 10, 10))
        cv.ellipse(c + r * 1.0, c + r * 0.35, r * 0.2, r * 0.15, shade(skin, -0.4))
        for k in range(3):
            cv.polyline([(c - r * 0.5 + k * 0.15 * r, c - r * 0.2), (c - r * 0.3 + k * 0.15 * r, c + r * 0.4)], r * 0.06, shade(skin, -0.3))
        if style == "carp":
            cv.polyline([(c + r * 0.95, c + r * 0.4), (c + r * 1.4, c + r * 0.9)], r * 0.07, (240, 200, 60))
            for k in range(3):
                x = c - r * 0.5 + k * r * 0.45
                cv.polygon([(x - r * 0.2, c - r * 0.75), (x, c - r * 1.3), (x + r * 0.2, c - r * 0.75)], (250, 200, 40))
    elif style == "shrimp":
        cv.ellipse(c, c, r * 1.05, r * 0.85, skin, grad=(shade(skin, 0.3), shade(skin, -0.2), c - r, c + r))
        eyes(0.5, -0.45, 0.17, (10, 10, 10))
        cv.polyline([(c + r * 0.6, c - r * 0.5), (c + r * 1.1, c - r * 1.3), (c + r * 0.6, c - r * 1.55)], r * 0.06, shade(skin, -0.2))
        cv.polyline([(c + r * 0.4, c - r * 0.5), (c + r * 0.2, c - r * 1.5), (c - r * 0.5, c - r * 1.5)], r * 0.06, shade(skin, -0.2))
        for k in range(3):
            cv.line(c - r * 0.6 + k * 0.35 * r, c - r * 0.6, c - r * 0.6 + k * 0.35 * r, c + r * 0.6, r * 0.08, shade(skin, -0.25))
    elif style in ("helmet", "general"):
        cv.circle(c, c + r * 0.1, r * 0.85, skin)
        hc = pal.get("helmet", (230, 180, 50))
        cv.polygon([(c - r * 1.0, c), (c - r * 0.9, c - r * 0.7), (c, c - r * 1.1), (c + r * 0.9, c - r * 0.6), (c + r * 0.8, c - r * 0.1), (c - r * 0.6, c - r * 0.15)], hc,
                   grad=(shade(hc, 0.35), shade(hc, -0.2), c - r, c))
        cv.polyline([(c - r * 0.1, c - r * 1.05), (c - r * 0.6, c - r * 1.7), (c - r * 1.2, c - r * 1.5)], r * 0.22, (220, 40, 30))
        eyes(0.45, 0.05, 0.12, white=False)
        if style == "general":
            cv.polygon([(c + r * 0.0, c + r * 0.45), (c + r * 0.8, c + r * 0.4), (c + r * 0.5, c + r * 1.3), (c - r * 0.1, c + r * 1.0)], (40, 30, 30))
            cv.line(c + r * 0.25, c - r * 0.25, c + r * 0.7, c - r * 0.15, r * 0.12, (40, 30, 30))
    elif style == "skull":  # the white bone lady: pale face, long black hair, bone crown
        cv.circle(c - r * 0.2, c + r * 0.1, r * 1.05, hair)
        cv.polygon([(c - r * 1.1, c), (c - r * 0.6, c + r * 1.5), (c - r * 1.25, c + r * 1.5)], hair)
        cv.circle(c + r * 0.1, c + r * 0.1, r * 0.82, (245, 245, 250))
        eyes(0.45, 0.0, 0.13, (150, 40, 200))
        cv.polyline([(c + r * 0.4, c + r * 0.5), (c + r * 0.65, c + r * 0.52)], r * 0.08, (160, 20, 60))
        for k in range(4):
            x = c - r * 0.6 + k * r * 0.42
            cv.polygon([(x - r * 0.14, c - r * 0.6), (x, c - r * 1.25), (x + r * 0.14, c - r * 0.6)], (240, 235, 215))
    elif style == "demon":
        cv.circle(c, c, r, skin, grad=(shade(skin, 0.25), shade(skin, -0.25), c - r, c + r))
        cv.polyline([(c - r * 0.5, c - r * 0.7), (c - r * 0.7, c - r * 1.5)], r * 0.22, (240, 230, 200))
        cv.polyline([(c + r * 0.2, c - r * 0.8), (c + r * 0.3, c - r * 1.6)], r * 0.22, (240, 230, 200))
        eyes(0.45, -0.1, 0.16, (255, 240, 0))
        cv.polygon([(c + r * 0.1, c + r * 0.4), (c + r * 0.95, c + r * 0.35), (c + r * 0.7, c + r * 0.65)], (120, 20, 20))
        cv.polyline([(c - r * 0.2, c + r * 0.9), (c - r * 0.9, c + r * 1.3)], r * 0.2, hair)
    else:
        cv.circle(c, c, r, skin)
        eyes()
    return finish(cv)


def paint_weapon(kind, length, grade=0):
    """Weapon pictures, long axis vertical, centred (held at the middle for staffs,
    at the top end for blades: the rig places the bone accordingly)."""
    glow = [None, (120, 220, 255, 120), (120, 255, 140, 130), (200, 120, 255, 140), (255, 160, 40, 150)][grade]
    if kind in ("staff", "ironstaff", "ringstaff", "spear", "trident", "halberd", "glaive"):
        w = 40 if kind in ("ringstaff", "trident", "halberd", "glaive") else 22
    else:
        w = 34 if kind not in ("hammer", "axe") else 56
    h = length
    cv = Canvas(w * SS, h * SS)
    cx = w / 2 * SS
    if glow:
        cv.polygon([(cx - w * 0.45 * SS, 2 * SS), (cx + w * 0.45 * SS, 2 * SS), (cx + w * 0.45 * SS, (h - 2) * SS), (cx - w * 0.45 * SS, (h - 2) * SS)], glow)
    if kind in ("staff", "ironstaff"):
        core = (240, 190, 50) if kind == "staff" else (70, 70, 80)
        tint = [(240, 190, 50), (255, 220, 90), (250, 240, 150), (255, 200, 220), (255, 250, 200)][grade] if kind == "staff" else core
        cv.rect(cx - 4 * SS, 0, 8 * SS, h * SS, tint)
        cv.rect(cx - 2 * SS, 0, 2 * SS, h * SS, shade(tint, 0.4))
        end = (200, 40, 30) if kind == "staff" else (200, 80, 30)
        cv.rect(cx - 6 * SS, 0, 12 * SS, 18 * SS, end)
        cv.rect(cx - 6 * SS, (h - 18) * SS, 12 * SS, 18 * SS, end)
        if grade:
            for k in range(grade):
                cv.rect(cx - 6 * SS, (h / 2 - 20 + k * 12) * SS, 12 * SS, 4 * SS, (220, 40, 30))
    elif kind == "ringstaff":
        cv.rect(cx - 3 * SS, 30 * SS, 6 * SS, (h - 30) * SS, (150, 100, 50))
        rc = [(240, 190, 60), (255, 220, 120), (200, 250, 200), (230, 190, 255), (255, 240, 160)][grade]
        cv.ring(cx, 20 * SS, 17 * SS, 12 * SS, rc)
        for k in (-1, 1):
            cv.ring(cx + k * 14 * SS, 30 * SS, 6 * SS, 3.5 * SS, rc)
        cv.polygon([(cx - 4 * SS, 4 * SS), (cx, -2 * SS), (cx + 4 * SS, 4 * SS)], rc)
    elif kind in ("sword", "sabre", "dagger"):
        bc = [(220, 240, 250), (180, 240, 255), (190, 255, 210), (230, 200, 255), (255, 230, 170)][grade]
        bw = 10 if kind != "sabre" else 16
        grip = 22 if kind != "dagger" else 12
        cv.rect(cx - 3 * SS, 0, 6 * SS, grip * SS, (90, 50, 30))
        cv.rect(cx - 12 * SS, grip * SS, 24 * SS, 5 * SS, (230, 180, 50))
        cv.polygon([(cx - bw / 2 * SS, (grip + 5) * SS), (cx + bw / 2 * SS, (grip + 5) * SS), (cx + bw / 2 * SS, (h - 14) * SS),
                    (cx, (h - 1) * SS), (cx - bw / 2 * SS, (h - 14) * SS)], bc, grad=(shade(bc, 0.3), shade(bc, -0.15), grip * SS, h * SS))
        cv.line(cx, (grip + 8) * SS, cx, (h - 16) * SS, 1.5 * SS, shade(bc, -0.3))
        if kind == "sword":
            cv.polyline([(cx, 0), (cx - 8 * SS, -2 * SS)], 2 * SS, (0, 200, 190))
    elif kind in ("spear", "trident", "halberd", "glaive"):
        cv.rect(cx - 3 * SS, 0, 6 * SS, (h - 40) * SS, (120, 80, 45))
        tip = (220, 225, 235)
        y = (h - 42) * SS
        if kind == "spear":
            cv.polygon([(cx - 7 * SS, y), (cx + 7 * SS, y), (cx, h * SS)], tip)
            cv.circle(cx, y, 8 * SS, (200, 40, 30))
        elif kind == "trident":
            cv.rect(cx - 16 * SS, y, 32 * SS, 5 * SS, tip)
            for k in (-1, 0, 1):
                cv.polygon([(cx + k * 14 * SS - 4 * SS, y), (cx + k * 14 * SS + 4 * SS, y), (cx + k * 14 * SS, h * SS)], tip)
        else:
            cv.polygon([(cx - 5 * SS, y), (cx + 5 * SS, y), (cx, h * SS)], tip)
            cv.polygon([(cx, y + 4 * SS), (cx + 18 * SS, y - 6 * SS), (cx + 18 * SS, y + 26 * SS), (cx, y + 20 * SS)], tip)
    elif kind in ("hammer", "axe", "club"):
        cv.rect(cx - 4 * SS, 0, 8 * SS, h * SS, (110, 75, 45))
        if kind == "hammer":
            cv.rect(cx - 24 * SS, (h - 40) * SS, 48 * SS, 40 * SS, (200, 130, 60))
            cv.rect(cx - 24 * SS, (h - 30) * SS, 48 * SS, 6 * SS, (150, 90, 40))
        elif kind == "axe":
            cv.polygon([(cx, (h - 50) * SS), (cx + 26 * SS, (h - 62) * SS), (cx + 26 * SS, h * SS), (cx, (h - 16) * SS)], (210, 215, 225))
        else:
            cv.ellipse(cx, (h - 22) * SS, 14 * SS, 24 * SS, (140, 95, 55))
            for k in range(3):
                cv.circle(cx + (k - 1) * 8 * SS, (h - 20 - k * 6) * SS, 2.5 * SS, (230, 230, 220))
    elif kind == "whip":
        pts = [(cx + math.sin(k * 0.6) * 10 * SS, k * h / 10 * SS) for k in range(11)]
        cv.polyline(pts, 5 * SS, (240, 235, 215))
        for p in pts[::2]:
            cv.circle(p[0], p[1], 4 * SS, (250, 245, 230))
    elif kind == "fireball":
        cv = Canvas(44 * SS, 44 * SS)
        cv.radial(22 * SS, 22 * SS, 21 * SS, (255, 250, 200, 255), (255, 80, 0, 0))
        cv.circle(22 * SS, 22 * SS, 9 * SS, (255, 240, 160))
    elif kind == "shield":
        cv = Canvas(50 * SS, 64 * SS)
        cv.polygon([(4 * SS, 4 * SS), (46 * SS, 4 * SS), (46 * SS, 36 * SS), (25 * SS, 62 * SS), (4 * SS, 36 * SS)], (220, 170, 50),
                   grad=((250, 210, 90), (170, 120, 30), 0, 64 * SS))
        cv.circle(25 * SS, 28 * SS, 9 * SS, (200, 50, 40))
    elif kind == "claws":
        cv = Canvas(30 * SS, 40 * SS)
        for k in range(3):
            x = (6 + k * 9) * SS
            cv.polygon([(x - 3 * SS, 0), (x + 3 * SS, 0), (x + 1 * SS, 40 * SS)], (245, 245, 235))
    elif kind == "wing":
        cv = Canvas(110 * SS, 90 * SS)
        pts = [(100 * SS, 5 * SS), (5 * SS, 20 * SS), (20 * SS, 55 * SS), (40 * SS, 45 * SS), (55 * SS, 80 * SS), (75 * SS, 55 * SS), (100 * SS, 85 * SS)]
        cv.polygon(pts, (90, 50, 120), grad=((130, 80, 160), (60, 30, 80), 0, 90 * SS))
        for p in pts[1::2]:
            cv.line(100 * SS, 5 * SS, p[0], p[1], 2 * SS, (50, 25, 60))
    return finish(cv)


# ---------------------------------------------------------------- characters
HEROES = {
    "wukong": dict(head="monkey", torso="vest", weapon="staff", wlen=200, scale=1.0, height="hero",
                   pal=dict(skin=(250, 210, 160), fur=(220, 160, 60), cloth=(200, 40, 30), cloth2=(240, 190, 60),
                            trim=(250, 210, 70), belt=(250, 200, 60), leg=(240, 190, 60), arm=(220, 160, 60),
                            boot=(80, 50, 30), hand=(250, 210, 160)), tail=(220, 160, 60), cape=None),
    "longnv": dict(head="girl", torso="robe", weapon="sword", wlen=110, scale=0.97, height="hero",
                   pal=dict(skin=(255, 225, 205), hair=(30, 40, 60), cloth=(60, 190, 180), cloth2=(240, 250, 250),
                            trim=(250, 250, 255), belt=(240, 250, 255), leg=(240, 250, 250), arm=(240, 250, 250),
                            boot=(60, 150, 150), hand=(255, 225, 205)), tail=None, cape=(240, 252, 255)),
    "tangseng": dict(head="monk", torso="kasaya", weapon="ringstaff", wlen=210, scale=1.02, height="hero",
                     pal=dict(skin=(250, 215, 175), cloth=(240, 160, 40), cloth2=(200, 50, 40), trim=(250, 220, 90),
                              belt=(200, 50, 40), leg=(240, 160, 40), arm=(240, 160, 40), boot=(110, 70, 40),
                              hand=(250, 215, 175)), tail=None, cape=(200, 50, 40)),
}

ENEMY_STYLES = [
    dict(head="imp", torso="vest", weapon="spear", wlen=150, scale=0.75,
         pal=dict(skin=(90, 140, 230), cloth=(60, 70, 120), trim=(230, 200, 80), arm=(90, 140, 230), leg=(60, 70, 120), boot=(50, 40, 40), hand=(90, 140, 230))),
    dict(head="wolf", torso="fur", weapon="claws", wlen=40, scale=0.9,
         pal=dict(fur=(150, 150, 160), cloth=(120, 120, 130), trim=(90, 70, 60), arm=(150, 150, 160), leg=(110, 110, 120), boot=(80, 80, 90), hand=(150, 150, 160))),
    dict(head="snake", torso="scales", weapon="dagger", wlen=70, scale=0.9, dual=True,
         pal=dict(skin=(110, 190, 90), cloth=(70, 140, 70), trim=(230, 220, 90), arm=(110, 190, 90), leg=(70, 140, 70), boot=(50, 90, 50), hand=(110, 190, 90))),
    dict(head="tree", torso="rock", weapon="club", wlen=130, scale=1.25,
         pal=dict(skin=(140, 100, 60), cloth=(120, 85, 50), trim=(70, 130, 60), arm=(120, 85, 50), leg=(110, 75, 45), boot=(90, 60, 40), hand=(120, 85, 50))),
    dict(head="bat", torso="fur", weapon="claws", wlen=40, scale=0.72, wings=True,
         pal=dict(skin=(120, 80, 150), fur=(120, 80, 150), cloth=(90, 60, 120), trim=(200, 60, 60), arm=(100, 70, 130), leg=(90, 60, 120), boot=(60, 40, 80), hand=(120, 80, 150))),
    dict(head="rock", torso="rock", weapon=None, wlen=0, scale=1.35, fists=True,
         pal=dict(skin=(140, 140, 150), cloth=(120, 120, 130), trim=(255, 160, 40), arm=(130, 130, 140), leg=(110, 110, 120), boot=(90, 90, 100), hand=(150, 150, 160))),
    dict(head="fish", torso="scales", weapon="trident", wlen=170, scale=0.95,
         pal=dict(skin=(80, 190, 190), fin=(240, 120, 80), cloth=(50, 140, 150), trim=(240, 220, 120), arm=(80, 190, 190), leg=(50, 140, 150), boot=(40, 90, 100), hand=(80, 190, 190))),
    dict(head="shrimp", torso="armor", weapon="halberd", wlen=170, scale=0.95,
         pal=dict(skin=(240, 110, 80), cloth=(220, 90, 70), trim=(250, 220, 120), arm=(240, 110, 80), leg=(220, 90, 70), boot=(150, 60, 50), hand=(240, 110, 80))),
    dict(head="helmet", torso="armor", weapon="sword", wlen=100, scale=1.0, shield=True,
         pal=dict(skin=(250, 215, 180), helmet=(230, 180, 50), cloth=(230, 180, 60), cloth2=(200, 60, 40), trim=(250, 240, 200), arm=(200, 60, 40), leg=(230, 180, 60), boot=(120, 80, 40), hand=(250, 215, 180))),
    dict(head="flame", torso="vest", weapon="fireball", wlen=44, scale=0.85,
         pal=dict(skin=(250, 130, 40), cloth=(180, 50, 20), trim=(255, 220, 60), arm=(250, 130, 40), leg=(180, 50, 20), boot=(100, 30, 20), hand=(255, 180, 60))),
]

BOSS_STYLES = [
    dict(head="bear", torso="fur", weapon="spear", wlen=260, scale=1.8,
         pal=dict(fur=(50, 45, 50), cloth=(40, 38, 45), cloth2=(160, 40, 30), trim=(200, 50, 40), arm=(50, 45, 50), leg=(40, 38, 45), boot=(30, 25, 30), hand=(60, 55, 60))),
    dict(head="skull", torso="bones", weapon="whip", wlen=200, scale=1.6,
         pal=dict(skin=(245, 245, 250), hair=(25, 20, 35), cloth=(220, 215, 235), cloth2=(120, 60, 160), trim=(160, 80, 200), arm=(230, 225, 240), leg=(180, 170, 200), boot=(90, 60, 110), hand=(245, 245, 250))),
    dict(head="demon", torso="robe", weapon="sabre", wlen=150, scale=1.75,
         pal=dict(skin=(80, 110, 200), hair=(40, 30, 30), cloth=(230, 190, 50), cloth2=(180, 130, 30), trim=(200, 50, 40), arm=(230, 190, 50), leg=(200, 160, 40), boot=(80, 50, 30), hand=(80, 110, 200))),
    dict(head="carp", torso="scales", weapon="hammer", wlen=130, scale=1.75, dual=True,
         pal=dict(skin=(250, 190, 60), fin=(240, 90, 50), cloth=(230, 160, 40), trim=(200, 60, 40), arm=(250, 190, 60), leg=(220, 150, 40), boot=(160, 90, 30), hand=(250, 190, 60))),
    dict(head="general", torso="armor", weapon="axe", wlen=140, scale=2.0, dual=True,
         pal=dict(skin=(240, 190, 150), helmet=(240, 200, 70), cloth=(240, 200, 70), cloth2=(200, 60, 40), trim=(255, 250, 220), arm=(200, 60, 40), leg=(230, 190, 60), boot=(120, 80, 40), hand=(240, 190, 150))),
    dict(head="bull", torso="armor", weapon="ironstaff", wlen=280, scale=2.0,
         pal=dict(fur=(90, 50, 40), cloth=(60, 40, 40), cloth2=(200, 50, 30), trim=(255, 140, 40), arm=(90, 50, 40), leg=(60, 40, 40), boot=(40, 30, 30), hand=(90, 50, 40))),
]


class Rig:
    """Dimensions of the humanoid rig at a given scale (rest pose: arms and legs down)."""

    def __init__(self, s):
        self.s = s
        self.thigh = 46 * s
        self.shin = 46 * s
        self.hip = self.thigh + self.shin + 4 * s
        self.torso = 56 * s
        self.upper = 36 * s
        self.fore = 34 * s
        self.head = 24 * s
        self.sh = 44 * s
        self.waist = 36 * s
        self.height = self.hip + self.torso + self.head * 2


BODY_BONES = ["hip", "torso", "head", "armB", "foreB", "armF", "foreF", "legB", "shinB", "legF", "shinF",
              "weapon0", "weapon1", "weapon2", "tail", "cape", "wingB", "wingF"]


def build_character(name, style, kind):
    """Builds the rig and pictures of one character; returns (Arm, Rig, info)."""
    s = style["scale"]
    r = Rig(s)
    arm = Arm(name)
    pal = style["pal"]
    p = name + "_"
    skin_end = pal.get("hand", (240, 200, 160))
    torso = arm.picture(p + "torso.png", paint_torso(r.torso, r.sh, r.waist, pal, style["torso"]))
    head = arm.picture(p + "head.png", paint_head(style["head"], r.head, pal))
    end_arm = "fist" if style.get("fists") else ("claw" if style.get("weapon") == "claws" else "hand")
    upper = arm.picture(p + "upper.png", paint_limb(r.upper, 15 * s, 13 * s, pal["arm"]))
    fore = arm.picture(p + "fore.png", paint_limb(r.fore, 13 * s, 11 * s, pal["arm"], end_arm, skin_end, stripe=pal.get("trim")))
    thigh = arm.picture(p + "thigh.png", paint_limb(r.thigh, 19 * s, 16 * s, pal["leg"]))
    shin = arm.picture(p + "shin.png", paint_limb(r.shin, 16 * s, 13 * s, pal["leg"], "boot", pal.get("boot"), stripe=shade(pal["leg"], -0.3)))
    hy = r.hip
    arm.bone("hip", x=0, y=hy, z=5)
    arm.bone("torso", "hip", 0, 0, z=5, displays=[{"frame": torso, "y": rnd1(r.torso / 2)}])
    arm.bone("head", "torso", 2 * s, r.torso - 2 * s, z=8, displays=[{"frame": head, "y": rnd1(r.head * 0.85)}])
    arm.bone("armB", "torso", -4 * s, r.torso - 8 * s, z=2, displays=[{"frame": upper, "y": rnd1(-r.upper / 2)}])
    arm.bone("foreB", "armB", 0, -r.upper, z=2, displays=[{"frame": fore, "y": rnd1(-r.fore / 2 - 2 * s)}])
    arm.bone("armF", "torso", 4 * s, r.torso - 8 * s, z=10, displays=[{"frame": upper, "y": rnd1(-r.upper / 2)}])
    arm.bone("foreF", "armF", 0, -r.upper, z=11, displays=[{"frame": fore, "y": rnd1(-r.fore / 2 - 2 * s)}])
    arm.bone("legB", "hip", -6 * s, 0, z=3, displays=[{"frame": thigh, "y": rnd1(-r.thigh / 2)}])
    arm.bone("shinB", "legB", 0, -r.thigh, z=3, displays=[{"frame": shin, "y": rnd1(-r.shin / 2 - 3 * s)}])
    arm.bone("legF", "hip", 6 * s, 0, z=6, displays=[{"frame": thigh, "y": rnd1(-r.thigh / 2)}])
    arm.bone("shinF", "legF", 0, -r.thigh, z=6, displays=[{"frame": shin, "y": rnd1(-r.shin / 2 - 3 * s)}])
    # weapons: weapon0 in the front hand; weapon1 in the back hand (second blade or shield) or an
    # after-image of the swing; weapon2 a second after-image (heroes 0 and 2)
    wk = style.get("weapon")
    info = {"rig": r, "weapon": wk}
    hand_y = -r.fore - 4 * s
    if wk:
        wname = style.get("skin_frames", [p + "weapon.png"])[0]
        if kind == "hero":
            wname = style["skin_frames"][0]
        wpic = arm.picture(wname, paint_weapon(wk, int(style["wlen"] * (1 if kind != "hero" else 1))))
        held_mid = wk in ("staff", "ironstaff", "ringstaff", "spear", "trident", "halberd", "glaive")
        if wk in ("claws", "fireball"):
            wy, wrot = hand_y - 10 * s, 0
        elif held_mid:
            wy, wrot = hand_y, 75
        else:
            wy, wrot = hand_y - style["wlen"] * 0.42, 0
        info.update(wy=wy, wrot=wrot, held_mid=held_mid, wframe=wname)
        disp = [wname]
        arm.bone("weapon0", "foreF", 0, wy if not held_mid else hand_y, rotation=wrot, z=12, displays=disp)
        if style.get("dual") or kind == "hero" and name == "longnv":
            arm.bone("weapon1", "foreB", 0, wy if not held_mid else hand_y, rotation=wrot, z=1, displays=[wname])
        elif style.get("shield"):
            sh = arm.picture(p + "shield.png", paint_weapon("shield", 64))
            arm.bone("weapon1", "foreB", 6 * s, hand_y, z=12, displays=[sh])
        else:
            arm.bone("weapon1", "foreF", 0, wy if not held_mid else hand_y, rotation=wrot, z=4, displays=[wname], display=-1)
        if kind == "hero" and name != "longnv":
            arm.bone("weapon2", "foreF", 0, wy if not held_mid else hand_y, rotation=wrot, z=3, displays=[wname], display=-1)
    if style.get("tail"):
        tail = arm.picture(p + "tail.png", paint_limb(60 * s, 8 * s, 5 * s, style["tail"]))
        arm.bone("tail", "hip", -14 * s, 4 * s, rotation=50, z=1, displays=[{"frame": tail, "y": rnd1(-30 * s)}])
    if style.get("cape"):
        cape = arm.picture(p + "cape.png", paint_limb(70 * s, 22 * s, 34 * s, style["cape"]))
        arm.bone("cape", "torso", -8 * s, r.torso - 4 * s, rotation=12, z=1, displays=[{"frame": cape, "y": rnd1(-35 * s)}])
    if style.get("wings"):
        wing = arm.picture(p + "wing.png", paint_weapon("wing", 90))
        arm.bone("wingB", "torso", -6 * s, r.torso - 10 * s, rotation=-20, z=0, displays=[{"frame": wing, "x": rnd1(-40 * s), "y": rnd1(10 * s)}])
        arm.bone("wingF", "torso", -2 * s, r.torso - 10 * s, rotation=10, z=1, displays=[{"frame": wing, "x": rnd1(-40 * s), "y": rnd1(10 * s)}])
    # collision: the body box and the attack box (reach in front of the body)
    bw = 32 * s
    arm.bone("0body", None, 0, 0, contours=[rect_contour(-bw, 0, bw, r.height * 0.92)])
    reach = {"hero": 175, "enemy": 110, "boss": 150}[kind] * (s if kind != "hero" else 1)
    if kind == "enemy" and "view" in style:
        # an enemy attacks from as far as its reach (view + spread): its blow must get there
        reach = max(reach, style["view"] + style["viewfloat"])
    if kind == "hero" and wk == "sword":
        reach = 150
    arm.bone("attbox", None, 0, 0, contours=[rect_contour(0, 10 * s, reach, r.height * 0.95, "attack")])
    arm.event_bones()
    return arm, r, info


def rnd1(v):
    return round(v, 1)


# ---------------------------------------------------------------- poses
REST = {b: 0.0 for b in ("torso", "head", "armB", "foreB", "armF", "foreF", "legB", "shinB", "legF", "shinF", "w0", "tail", "cape", "wingB", "wingF")}

STAND = dict(torso=-4, head=4, armF=-25, foreF=-40, armB=20, foreB=-30, legF=-10, shinF=10, legB=12, shinB=6, w0=0)
GUARD = dict(torso=-10, head=10, armF=-55, foreF=-50, armB=-10, foreB=-60, legF=-25, shinF=25, legB=20, shinB=10, dy=-6)


def P(**kw):
    d = dict(STAND)
    d.update(kw)
    return d


class Poser:
    """Writes pose keys (angles relative to the rest pose) for the body bones."""

    def __init__(self, arm, rig, info):
        self.arm = arm
        self.rig = rig
        self.info = info
        self.base = {b["name"]: b for b in arm.bones}

    def key(self, mv, frame, pose, tween="sineInOut"):
        s = self.rig.s
        b = self.base
        mv.key("hip", frame, x=b["hip"]["x"] + pose.get("dx", 0) * s, y=b["hip"]["y"] + pose.get("dy", 0) * s,
               rotation=pose.get("hipr", 0), tween=tween)
        for name, k in (("torso", "torso"), ("head", "head"), ("armB", "armB"), ("foreB", "foreB"), ("armF", "armF"),
                        ("foreF", "foreF"), ("legB", "legB"), ("shinB", "shinB"), ("legF", "legF"), ("shinF", "shinF"),
                        ("tail", "tail"), ("cape", "cape"), ("wingB", "wingB"), ("wingF", "wingF")):
            if name in b:
                extra = {}
                if name == "tail":
                    extra_rot = pose.get("tail", 8 * math.sin(frame / 9.0))
                elif name == "cape":
                    extra_rot = pose.get("cape", 0)
                elif name in ("wingB", "wingF"):
                    extra_rot = pose.get("wing", 0) * (1 if name == "wingB" else 0.7)
                else:
                    extra_rot = pose.get(k, 0)
                mv.key(name, frame, rotation=b[name].get("rotation", 0) + extra_rot, tween=tween, **extra)
        if "weapon0" in b:
            mv.key("weapon0", frame, rotation=b["weapon0"].get("rotation", 0) + pose.get("w0", 0), tween=tween)
        for wn, op in (("weapon1", "ghost1"), ("weapon2", "ghost2")):
            if wn in b and b[wn].get("display", 0) == -1 and b[wn].get("parent") == "foreF":
                g = pose.get(op)
                if g is None:
                    mv.key(wn, frame, display=-1, rotation=b[wn].get("rotation", 0), tween=tween)
                else:
                    mv.key(wn, frame, display=0, rotation=b[wn].get("rotation", 0) + pose.get("w0", 0) + g, opacity=110 if wn == "weapon1" else 60, tween=tween)

    def keys(self, mv, seq, tween="sineInOut"):
        for f, pose in seq:
            self.key(mv, f, pose, tween)


def cycle(poser, mv, period, fn, n=8):
    for i in range(n + 1):
        t = i / float(n)
        poser.key(mv, t * period, fn(t * 2 * math.pi), tween="linear")


def walk_pose(a):
    return P(legF=-28 * math.sin(a), shinF=18 + 18 * math.sin(a + 1.2), legB=28 * math.sin(a), shinB=18 + 18 * math.sin(a + 1.2 + math.pi),
             armF=-25 + 22 * math.sin(a), armB=20 - 22 * math.sin(a), dy=-3 + 3 * abs(math.cos(a)), torso=-6)


def run_pose(a):
    return P(legF=-50 * math.sin(a) - 10, shinF=40 + 35 * math.sin(a + 1.3), legB=50 * math.sin(a) - 10, shinB=40 + 35 * math.sin(a + 1.3 + math.pi),
             armF=-50 + 35 * math.sin(a), foreF=-70, armB=40 - 35 * math.sin(a), foreB=-70, dy=-8 + 6 * abs(math.cos(a)), torso=-18, head=14, tail=20, cape=30)


def stand_pose(a):
    return P(dy=-1.5 + 1.5 * math.cos(a), armF=-25 + 3 * math.sin(a), armB=20 - 3 * math.sin(a), cape=4 * math.sin(a))


# attack chain: (windup pose, strike pose, follow pose, strike frame, duration, event text, dx)
def swing(up_arm, up_fore, down_arm, down_fore, w_up=0, w_down=0, torso_up=8, torso_dn=-18, lunge=0):
    wind = P(armF=up_arm, foreF=up_fore, w0=w_up, torso=torso_up, legF=-30, shinF=30, legB=25, shinB=10, dy=-8)
    hit = P(armF=down_arm, foreF=down_fore, w0=w_down, torso=torso_dn, legF=-40, shinF=40, legB=35, shinB=8, dy=-14, dx=lunge, ghost1=-25, ghost2=-50)
    foll = P(armF=down_arm + 15, foreF=down_fore + 10, w0=w_down, torso=torso_dn + 6, legF=-30, shinF=30, legB=25, shinB=8, dy=-10, dx=lunge)
    return wind, hit, foll


HERO_ATTACKS = [
    # windup, strike (arm, fore, weapon)                         duration, strike frame, attack text, dx
    (swing(-150, -20, -80, -10, 20, 40), 26, 10, "1,0", 30),
    (swing(-20, -60, -110, -30, -30, 90), 26, 10, "1,0", 30),
    (swing(-170, -10, -60, 0, 60, 120, lunge=10), 30, 12, "1.2,1", 40),
    (swing(40, -30, -100, 0, -90, 30), 28, 10, "1,0", 30),
    (swing(-160, -30, -40, -10, 180, 360, lunge=14), 32, 13, "1.3,4", 50),
    (swing(-180, 0, -70, 0, 0, 200, torso_up=14, torso_dn=-26, lunge=18), 40, 16, "1.8,7", 60),
]


def hero_movements(arm, rig, info, name):
    ps = Poser(arm, rig, info)
    snd_swing = "swing"
    # 0, 1 stand
    for nm in ("stand", "stand2"):
        mv = arm.movement(nm, 80, loop=True)
        cycle(ps, mv, 80, stand_pose, 4)
    mv = arm.movement("walk", 48, loop=True)
    cycle(ps, mv, 48, walk_pose)
    mv = arm.movement("run", 28, loop=True)
    cycle(ps, mv, 28, run_pose)
    # 4 run attack: a dash with a thrust
    mv = arm.movement("runattack", 34)
    ps.keys(mv, [(0, run_pose(0)), (8, P(armF=-160, foreF=-20, w0=40, torso=-20, legF=-50, shinF=50, legB=40, dy=-14)),
                 (14, P(armF=-80, foreF=0, w0=100, torso=-30, legF=-60, shinF=40, legB=50, dy=-16, dx=20, ghost1=-30, ghost2=-60)),
                 (34, P(armF=-60, foreF=-20, torso=-12, dy=-6))])
    mv.event("Layerx", 2, "120,16").event("Layerattack", 14, "1.2,7").event("sound", 10, "swing_heavy")
    # 5 run stop
    mv = arm.movement("runstop", 14)
    ps.keys(mv, [(0, run_pose(1.0)), (6, P(torso=14, legF=-40, shinF=10, legB=30, dy=-10, armF=20, armB=-30)), (14, STAND)])
    mv.event("Layerx", 0, "30,8")
    # 6..11 the attack chain
    for i, ((wind, hit, foll), dur, hf, text, dx) in enumerate(HERO_ATTACKS):
        mv = arm.movement("attack%d" % (i + 1), dur)
        ps.keys(mv, [(0, STAND), (hf - 5, wind), (hf, hit), (hf + 6, foll), (dur, STAND)])
        mv.event("Layerx", hf - 4, "%d,%d" % (dx, hf + 2)).event("Layerattack", hf, text).event("sound", hf - 3, snd_swing if i < 5 else "swing_heavy")
        if i == 2:
            mv.event("Layerattack", hf + 6, "0.6,0")
        if i == 5:
            mv.event("Layervibscreen", hf, "4")
    # 12 light stagger, 13 knock-down
    mv = arm.movement("hurt", 20)
    ps.keys(mv, [(0, STAND), (4, P(torso=20, head=-15, armF=10, armB=40, dx=-6)), (20, STAND)])
    mv.event("Layerx", 0, "-30,10")
    mv = arm.movement("knockdown", 48)
    lying = P(hipr=-80, dy=-rig.hip / rig.s + 14, torso=-10, head=-10, armF=-120, armB=-150, legF=-20, legB=-10, shinF=20, dx=-30)
    ps.keys(mv, [(0, STAND), (6, P(torso=30, head=-20, hipr=-20, dy=-10, armF=30)), (18, lying), (48, lying)])
    mv.event("Layerx", 0, "-90,20").event("sound", 16, "land")
    # 14 counter
    mv = arm.movement("counter", 24)
    ps.keys(mv, [(0, STAND), (6, GUARD), (18, GUARD), (24, STAND)])
    # 15 death
    mv = arm.movement("death", 70)
    ps.keys(mv, [(0, STAND), (10, P(torso=30, head=-30, hipr=-20, dy=-14)), (26, lying), (70, lying)])
    mv.event("Layerx", 0, "-60,24")
    # 16 getting up
    mv = arm.movement("getup", 34)
    kneel = P(dy=-36, torso=-30, legF=-80, shinF=100, legB=40, shinB=90, armF=-30, armB=30)
    ps.keys(mv, [(0, lying), (14, kneel), (34, STAND)])
    # 17 skill show: the cast pose
    mv = arm.movement("skillshow", 44)
    power = P(armF=-170, foreF=-10, w0=90, armB=-150, foreB=-20, torso=4, head=-10, legF=-25, shinF=20, legB=25, dy=-4)
    ps.keys(mv, [(0, STAND), (10, GUARD), (22, power), (44, power)])
    mv.event("sound", 6, "skill_wind")
    # 18..21 casting the four skills
    casts = [P(armF=-100, foreF=0, w0=110, torso=-20, legF=-40, shinF=40, legB=35, dy=-12, ghost1=-40),
             P(armF=-175, foreF=-5, w0=0, torso=6, armB=-170, foreB=0, dy=-2),
             P(armF=-90, foreF=-10, w0=200, torso=-25, legF=-50, shinF=50, legB=40, dy=-16, ghost1=-60, ghost2=-120),
             P(armF=-170, foreF=-10, w0=90, armB=-160, torso=0, dy=10, legF=-10, legB=10)]
    for i, cp in enumerate(casts):
        mv = arm.movement("cast%d" % (i + 1), 50)
        ps.keys(mv, [(0, power), (10, cp), (40, cp), (50, STAND)])
    # 22..26 the jump: up and down moves of the same size over the same frames
    crouch = P(dy=-18, torso=-14, legF=-50, shinF=70, legB=30, shinB=60, armF=20, armB=30)
    tuck = P(dy=10, torso=-8, legF=-70, shinF=90, legB=-30, shinB=100, armF=-80, foreF=-60, armB=-60, cape=40, tail=40)
    fall = P(dy=4, torso=-4, legF=-20, shinF=30, legB=10, shinB=40, armF=-120, foreF=-30, armB=-100, cape=-20)
    mv = arm.movement("jumpready", 8)
    ps.keys(mv, [(0, STAND), (8, crouch)], tween="quadOut")
    mv.event("sound", 4, "jump")
    mv = arm.movement("jumpup", 24)
    ps.keys(mv, [(0, crouch), (8, tuck), (24, tuck)], tween="quadOut")
    mv.event("Layery", 0, "220,16")
    mv = arm.movement("jumpdown", 24)
    ps.keys(mv, [(0, tuck), (14, fall), (24, fall)], tween="quadIn")
    mv.event("Layery", 0, "-220,16")
    mv = arm.movement("jumpattack", 44)
    ps.keys(mv, [(0, crouch), (8, P(dy=20, armF=-170, foreF=-20, w0=0, torso=-6, legF=-70, shinF=90, legB=-30, shinB=100)),
                 (14, P(dy=24, armF=-60, foreF=0, w0=240, torso=-30, legF=-60, shinF=80, legB=-20, shinB=90, ghost1=-40, ghost2=-90)),
                 (22, P(dy=10, armF=-40, foreF=0, w0=360, torso=-20, legF=-40, shinF=50, ghost1=-40)), (34, crouch), (44, STAND)])
    mv.event("Layery", 0, "110,11").event("Layery", 20, "-110,31").event("Layerx", 2, "60,24")
    mv.event("Layerattack", 14, "1,4").event("Layerattack", 22, "1.4,7").event("sound", 12, "swing")
    mv = arm.movement("land", 12)
    ps.keys(mv, [(0, fall), (4, crouch), (12, STAND)])
    mv.event("sound", 0, "land")
    # 27 hurt in the air
    mv = arm.movement("airhurt", 30)
    ps.keys(mv, [(0, fall), (6, P(torso=30, head=-20, hipr=-30, armF=30, armB=40, legF=-40, shinF=50)), (30, fall)])
    mv.event("Layerx", 0, "-40,12")
    # 28, 29 two extra animations: a victory pose and a taunt
    mv = arm.movement("victory", 60, loop=True)
    ps.keys(mv, [(0, STAND), (15, P(armF=-175, foreF=0, w0=0, torso=6, dy=-2)), (45, P(armF=-175, foreF=0, w0=360, torso=6, dy=-2)), (60, STAND)])
    mv = arm.movement("taunt", 50, loop=True)
    ps.keys(mv, [(0, STAND), (12, P(head=-20, torso=8, armB=-120, foreB=-90)), (25, P(head=10, torso=-4, armB=-110, foreB=-120)), (50, STAND)])
    return ps


ENEMY_ATTACKS = [
    (swing(-150, -20, -70, -10, 10, 40), 36, 16, "1,0"),
    (swing(-20, -60, -100, -20, -30, 90, lunge=10), 34, 14, "1,0"),
    (swing(-170, -10, -50, 0, 60, 160, lunge=16), 44, 20, "1.5,0"),
]


def enemy_movements(arm, rig, info, boss=False):
    ps = Poser(arm, rig, info)
    mv = arm.movement("stand", 80, loop=True)
    cycle(ps, mv, 80, stand_pose, 4)
    mv = arm.movement("wait", 60)
    ps.keys(mv, [(0, STAND), (20, P(head=-20, torso=6, armF=-10)), (40, P(head=15, torso=-6)), (60, STAND)])
    mv = arm.movement("run", 32, loop=True)
    cycle(ps, mv, 32, run_pose if not boss else walk_pose)
    if boss:
        return ps
    for i, ((wind, hit, foll), dur, hf, text) in enumerate(ENEMY_ATTACKS):
        mv = arm.movement("attack%d" % (i + 1), dur)
        ps.keys(mv, [(0, STAND), (hf - 8, wind), (hf, hit), (hf + 8, foll), (dur, STAND)])
        mv.event("Layerattack", hf, text).event("sound", hf - 4, "swing")
        if i == 2:
            mv.event("Layerx", hf - 6, "40,%d" % (hf + 1))
    enemy_hurt_movements(arm, rig, ps)
    return ps


def enemy_hurt_movements(arm, rig, ps):
    s = rig.s
    hurt1 = P(torso=22, head=-18, armF=20, armB=40, dx=-4)
    hurt2 = P(torso=-30, head=20, armF=-60, armB=-40, dx=-4, legF=-20, shinF=30)
    air = P(torso=30, head=-20, hipr=-25, armF=-20, armB=-60, legF=-50, shinF=60, legB=-20, shinB=50)
    lying = P(hipr=-82, dy=-rig.hip / s + 12, torso=-8, head=-10, armF=-120, armB=-150, legF=-20, legB=-10, shinF=20)
    kneel = P(dy=-34, torso=-30, legF=-80, shinF=100, legB=40, shinB=90, armF=-30, armB=30)
    mv = arm.movement("hurt", 22)                         # 6
    ps.keys(mv, [(0, STAND), (4, hurt1), (22, STAND)])
    mv.event("Layerx", 0, "-24,8")
    mv = arm.movement("hurt2", 22)                        # 7
    ps.keys(mv, [(0, STAND), (4, hurt2), (22, STAND)])
    mv.event("Layerx", 0, "-24,8")
    mv = arm.movement("hurtlift", 40)                     # 8: lifted, gravity pulls it back
    ps.keys(mv, [(0, STAND), (6, air), (40, air)])
    # a (nearly) zero move with gravity: the start speed becomes a * n / 2, an arc up and back
    mv.event("Layery", 0, "1,36").event("Layeradd", 1, "0.8").event("Layerx", 0, "-40,20")
    mv = arm.movement("getup", 30)                        # 9
    ps.keys(mv, [(0, kneel), (30, STAND)])
    mv = arm.movement("airhit", 18)                       # 10
    ps.keys(mv, [(0, air), (5, P(torso=40, head=-30, hipr=-40, armF=-30, armB=-70, legF=-60, shinF=70)), (18, air)])
    mv.event("Layery", 0, "40,8").event("Layerx", 0, "-20,8")
    mv = arm.movement("airup", 20)                        # 11
    ps.keys(mv, [(0, air), (20, P(torso=20, hipr=-60, head=-10, armF=-40, armB=-80, legF=-40, shinF=50))])
    mv.event("Layery", 0, "70,12")
    mv = arm.movement("airdown", 24, loop=True)           # 12: falls until it reaches the ground
    ps.keys(mv, [(0, P(torso=20, hipr=-60, head=-10, armF=-40, armB=-80, legF=-40, shinF=50)), (24, P(torso=30, hipr=-75, armF=-60, armB=-90, legF=-30, shinF=40))])
    mv.event("Layeradd", 0, "0.8")
    mv = arm.movement("knockdown", 24, loop=True)         # 13
    ps.keys(mv, [(0, P(torso=30, head=-20, hipr=-30, dy=-10)), (12, lying), (24, lying)])
    mv.event("Layeradd", 0, "1").event("Layerx", 0, "-50,12")
    mv = arm.movement("lie", 44)                          # 14
    ps.keys(mv, [(0, lying), (24, lying), (44, kneel)])
    mv.event("sound", 0, "land")
    mv = arm.movement("appear", 36)                       # 15
    ps.keys(mv, [(0, P(dy=-40, torso=-40, armF=-160, armB=-160, legF=-60, shinF=80, legB=40, shinB=80)), (18, GUARD), (36, STAND)])
    mv = arm.movement("die", 46)                          # 16
    ps.keys(mv, [(0, P(torso=30, head=-30, hipr=-20, dy=-10)), (16, lying), (46, lying)])
    mv.event("Layeradd", 0, "1").event("Layerx", 0, "-40,14")
    mv = arm.movement("airdie", 46)                       # 17
    ps.keys(mv, [(0, P(torso=30, hipr=-75, armF=-60, armB=-90, legF=-30, shinF=40)), (14, lying), (46, lying)])


def boss_movements(arm, rig, info, bid):
    ps = enemy_movements(arm, rig, info, boss=True)
    casts = [swing(-150, -20, -70, -10, 10, 60), swing(-175, -5, -175, -5, 0, 0, torso_up=0, torso_dn=6),
             swing(-170, -10, -50, 0, 60, 200, torso_up=14, torso_dn=-26, lunge=14)]
    for i, (wind, hit, foll) in enumerate(casts):
        dur = [44, 60, 80][i]
        hf = [18, 24, 34][i]
        mv = arm.movement("skill%d" % (i + 1), dur)
        ps.keys(mv, [(0, STAND), (hf - 10, wind), (hf, hit), (hf + 10, foll), (dur, STAND)])
        mv.event("sound", hf - 6, "boss_roar" if i == 2 else "swing_heavy")
        if i == 2:
            mv.event("Layervibscreen", hf, "6")
    mv = arm.movement("stunned", 60, loop=True)           # 6
    dazed = P(torso=20, head=-25, armF=20, armB=30, dy=-8)
    ps.keys(mv, [(0, dazed), (30, P(torso=14, head=20, armF=25, armB=25, dy=-10)), (60, dazed)])
    mv = arm.movement("appear", 60)                       # 7
    ps.keys(mv, [(0, P(dy=-40, torso=-40, armF=-160, armB=-160, legF=-60, shinF=80, legB=40, shinB=80)), (24, GUARD),
                 (40, P(armF=-175, armB=-170, head=-20, torso=10)), (60, STAND)])
    mv.event("sound", 24, "boss_roar").event("Layervibscreen", 30, "5")
    mv = arm.movement("die", 90)                          # 8
    lying = P(hipr=-82, dy=-rig.hip / rig.s + 12, torso=-8, head=-10, armF=-120, armB=-150, legF=-20, legB=-10, shinF=20)
    ps.keys(mv, [(0, P(torso=30, head=-30, dy=-10)), (20, P(dy=-40, torso=20, legF=-80, shinF=100, legB=40, shinB=90)), (50, lying), (90, lying)])
    mv.event("Layeradd", 0, "1").event("Layervibscreen", 50, "6").event("sound", 0, "boss_roar")
    return ps


# ---------------------------------------------------------------- public builders
def skin_names(hero):
    base = {"wukong": "WK-WEAPONS-001", "longnv": "LV-w", "tangseng": "TS-026"}[hero]
    return [base + ".png"] + ["%s-%d.png" % (base, g) for g in range(1, 5)]


def make_hero(name):
    style = dict(HEROES[name])
    style["skin_frames"] = skin_names(name)
    arm, rig, info = build_character(name, style, "hero")
    # the graded skins are frames of the hero's sheet too, so changing the weapon needs no file
    for g, fn in enumerate(skin_names(name)):
        if g:
            arm.picture(fn, paint_weapon(style["weapon"], style["wlen"], g))
    hero_movements(arm, rig, info, name)
    return arm, rig, info, style


def make_enemy(i):
    name = "enemy-0%d" % (i + 1)
    style = dict(ENEMY_STYLES[i % len(ENEMY_STYLES)])
    row = [e for e in D.ENEMIES if e["id"] == i]
    if row:
        style["view"], style["viewfloat"] = row[0]["view"], row[0]["viewfloat"]
    arm, rig, info = build_character(name, style, "enemy")
    enemy_movements(arm, rig, info)
    return arm, rig, info, style


def make_boss(t):
    name = "BOSS-%d" % (t + 1)
    style = BOSS_STYLES[t % len(BOSS_STYLES)]
    arm, rig, info = build_character(name, style, "boss")
    boss_movements(arm, rig, info, t)
    return arm, rig, info, style


def portrait(arm_style, name, size=120, kind="hero", bg=(60, 40, 30)):
    """A round portrait from the character's head picture."""
    rig = Rig(arm_style["scale"])
    head = paint_head(arm_style["head"], 40, arm_style["pal"])
    cv = Canvas(size * 2, size * 2)
    r = size
    cv.circle(r, r, r - 2, (40, 25, 15))
    cv.circle(r, r, r * 0.92, bg, grad=(shade(bg, 0.35), shade(bg, -0.2), 0, size * 2))
    big = head.scaled(size * 1.5 / head.w)
    cv.blit(big, r - big.w / 2, r - big.h / 2 + size * 0.12)
    cv.ring(r, r, r * 0.96, r * 0.88, (240, 190, 70))
    del rig
    return cv.downsample(2)


def pictures():
    """(root, path, Canvas) of the character-derived stand-alone pictures."""
    out = []
    hero_bg = {"wukong": (200, 60, 40), "longnv": (40, 150, 150), "tangseng": (220, 150, 40)}
    for h, (key, _id) in enumerate((("wukong", 0), ("longnv", 1), ("tangseng", 2))):
        st = HEROES[key]
        out.append(("res", "hero/UIhero%d.png" % (h + 1), portrait(st, key, 60, bg=hero_bg[key])))
        for g, fn in enumerate(skin_names(key)):
            out.append(("res", fn, paint_weapon(st["weapon"], st["wlen"], g)))
    for t in range(len(D.BOSSES)):
        out.append(("res", "bossicon/%d.png" % t, portrait(BOSS_STYLES[t % len(BOSS_STYLES)], "boss", 44, bg=(120, 30, 30))))
    for e in D.ENEMIES:
        out.append(("res", "bossicon/%d.png" % (6 + e["id"]), portrait(ENEMY_STYLES[e["id"] % len(ENEMY_STYLES)], "enemy", 36, bg=(50, 50, 70))))
    from . import effects
    out += effects.skill_icon_pictures()
    return out
