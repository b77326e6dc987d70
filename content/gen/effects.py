"""Skill effects of heroes and bosses, and the pictures of effects and skill icons.

A skill effect is a movement named "s<k>..." of the caster's armature that animates
only its own effect bones (top-level bones that show nothing in the caster's other
movements). Its frame events blank the background, shake the screen and call the
attack tests; its bones carry the attack contours.
"""
import math

from .armkit import rect_contour
from .raster import Canvas, shade, draw_text, text_width

SS = 2


def fin(cv):
    return cv.downsample(SS)


# ---------------------------------------------------------------- effect pictures
def crescent(col, w=120, h=150):
    cv = Canvas(w * SS, h * SS)
    cv.radial(w * 0.4 * SS, h / 2 * SS, h * 0.5 * SS, (*col[:3], 120), (*col[:3], 0))
    outer = [(w * 0.2 * SS + math.cos(a) * w * 0.7 * SS, h / 2 * SS + math.sin(a) * h * 0.48 * SS) for a in [(-1.3 + 2.6 * k / 20) for k in range(21)]]
    inner = [(w * 0.05 * SS + math.cos(a) * w * 0.6 * SS, h / 2 * SS + math.sin(a) * h * 0.36 * SS) for a in [(1.25 - 2.5 * k / 20) for k in range(21)]]
    cv.polygon(outer + inner, (255, 255, 240), grad=((255, 255, 255), col, 0, h * SS))
    return fin(cv)


def pillar(col, w=70, h=420):
    cv = Canvas(w * SS, h * SS)
    cv.radial(w / 2 * SS, (h - 30) * SS, w * 0.5 * SS, (*col[:3], 160), (*col[:3], 0))
    cv.rect(w * 0.3 * SS, 0, w * 0.4 * SS, h * SS, col)
    cv.rect(w * 0.38 * SS, 0, w * 0.1 * SS, h * SS, shade(col, 0.5))
    cv.rect(w * 0.22 * SS, (h - 40) * SS, w * 0.56 * SS, 40 * SS, (200, 40, 30))
    cv.rect(w * 0.22 * SS, 0, w * 0.56 * SS, 40 * SS, (200, 40, 30))
    return fin(cv)


def beam(col, w=110, h=520):
    cv = Canvas(w * SS, h * SS)
    for k in range(6):
        f = 1 - k / 6.0
        cv.rect((w / 2 - w * 0.5 * f) * SS, 0, w * f * SS, h * SS, (*col[:3], 40))
    cv.rect((w / 2 - 8) * SS, 0, 16 * SS, h * SS, (255, 255, 240, 230))
    return fin(cv)


def flame(col, w=110, h=150):
    cv = Canvas(w * SS, h * SS)
    cv.radial(w / 2 * SS, h * 0.65 * SS, w * 0.55 * SS, (*col[:3], 200), (*col[:3], 0))
    for k, (cc, f) in enumerate((((200, 40, 10), 1.0), (col, 0.75), ((255, 240, 160), 0.45))):
        pts = []
        for i in range(17):
            a = math.pi * i / 16
            rr = w * 0.45 * f * SS
            x = w / 2 * SS - math.cos(a) * rr
            y = h * 0.8 * SS - math.sin(a) * rr * 0.3
            pts.append((x, y))
        tips = [(w * (0.5 - 0.4 * f) * SS, h * 0.8 * SS), (w * (0.5 - 0.2 * f) * SS, h * (0.8 - 0.55 * f) * SS), (w * 0.5 * SS, h * (0.8 - 0.9 * f) * SS),
                (w * (0.5 + 0.2 * f) * SS, h * (0.8 - 0.5 * f) * SS), (w * (0.5 + 0.4 * f) * SS, h * 0.8 * SS)]
        cv.polygon(pts[::-1] + tips[::-1], cc)
    return fin(cv)


def icespike(w=70, h=160):
    cv = Canvas(w * SS, h * SS)
    cv.polygon([(4 * SS, h * SS), (w * 0.35 * SS, h * 0.3 * SS), (w * 0.5 * SS, 0), (w * 0.65 * SS, h * 0.35 * SS), ((w - 4) * SS, h * SS)],
               (170, 230, 255), grad=((240, 252, 255), (80, 160, 230), 0, h * SS))
    cv.polygon([(w * 0.5 * SS, 0), (w * 0.58 * SS, h * SS), (w * 0.42 * SS, h * SS)], (255, 255, 255, 150))
    return fin(cv)


def wave(col, w=220, h=180):
    cv = Canvas(w * SS, h * SS)
    pts = [(0, h * SS)]
    for i in range(21):
        t = i / 20.0
        pts.append((t * w * SS, (h * 0.95 - math.sin(t * math.pi) * h * 0.8 - (t ** 3) * h * 0.2) * SS))
    pts += [(w * SS, h * SS)]
    cv.polygon(pts, col, grad=(shade(col, 0.5), shade(col, -0.3), 0, h * SS))
    for i in range(6):
        x = (w * 0.3 + i * 22) * SS
        cv.circle(x, (h * 0.25 + (i % 2) * 12) * SS, 7 * SS, (255, 255, 255, 200))
    return fin(cv)


def ring(col, d=90):
    cv = Canvas(d * SS, d * SS)
    r = d / 2 * SS
    cv.radial(r, r, r, (*col[:3], 110), (*col[:3], 0))
    cv.ring(r, r, r * 0.7, r * 0.5, col)
    cv.ring(r, r, r * 0.62, r * 0.56, (255, 255, 230))
    return fin(cv)


def lotus(col, w=150, h=110):
    cv = Canvas(w * SS, h * SS)
    cv.radial(w / 2 * SS, h * 0.7 * SS, w * 0.5 * SS, (255, 220, 120, 160), (255, 180, 60, 0))
    for k in range(7):
        a = math.pi * (0.1 + 0.8 * k / 6)
        x = w / 2 * SS - math.cos(a) * w * 0.3 * SS
        y = h * 0.75 * SS - math.sin(a) * h * 0.35 * SS
        cv.ellipse(x, y, w * 0.1 * SS, h * 0.3 * SS, col, rot=-(math.pi / 2 - a), grad=((255, 240, 250), col, 0, h * SS))
    return fin(cv)


def palm(col, w=300, h=340):
    cv = Canvas(w * SS, h * SS)
    cv.radial(w / 2 * SS, h / 2 * SS, w * 0.5 * SS, (*col[:3], 130), (*col[:3], 0))
    cv.ellipse(w / 2 * SS, h * 0.62 * SS, w * 0.3 * SS, h * 0.3 * SS, col, grad=(shade(col, 0.4), shade(col, -0.2), h * 0.3 * SS, h * SS))
    for k in range(4):
        x = (w * 0.3 + k * w * 0.13) * SS
        cv.ellipse(x, h * 0.3 * SS, w * 0.06 * SS, h * 0.2 * SS, col)
    cv.ellipse(w * 0.2 * SS, h * 0.55 * SS, w * 0.06 * SS, h * 0.15 * SS, col, rot=0.6)
    cv.circle(w / 2 * SS, h * 0.62 * SS, w * 0.08 * SS, (255, 250, 220))
    return fin(cv)


def tornado(col, w=150, h=260):
    cv = Canvas(w * SS, h * SS)
    for k in range(9):
        y = h * (0.1 + k * 0.1) * SS
        rw = w * (0.45 - k * 0.04) * SS
        cv.ellipse(w / 2 * SS + math.sin(k) * 8 * SS, y, rw, 12 * SS, (*col[:3], 150))
        cv.ellipse(w / 2 * SS + math.sin(k) * 8 * SS, y, rw * 0.8, 6 * SS, (255, 255, 255, 120))
    return fin(cv)


def spark(col, d=120, n=8):
    cv = Canvas(d * SS, d * SS)
    c = d / 2 * SS
    cv.radial(c, c, c, (*col[:3], 200), (*col[:3], 0))
    for k in range(n):
        a = 2 * math.pi * k / n
        L = c * (0.95 if k % 2 == 0 else 0.6)
        cv.polygon([(c + math.cos(a) * L, c + math.sin(a) * L), (c + math.cos(a + 0.2) * c * 0.2, c + math.sin(a + 0.2) * c * 0.2),
                    (c + math.cos(a - 0.2) * c * 0.2, c + math.sin(a - 0.2) * c * 0.2)], (255, 255, 230))
    cv.circle(c, c, c * 0.18, (255, 255, 255))
    return fin(cv)


def puff(col=(240, 240, 250), d=140):
    cv = Canvas(d * SS, d * SS)
    c = d / 2 * SS
    for k in range(8):
        a = 2 * math.pi * k / 8
        cv.circle(c + math.cos(a) * c * 0.5, c + math.sin(a) * c * 0.5, c * 0.35, (*col[:3], 170))
    cv.circle(c, c, c * 0.4, (*col[:3], 200))
    return fin(cv)


def rock(col=(120, 100, 90), d=70):
    cv = Canvas(d * SS, d * SS)
    c = d / 2 * SS
    pts = [(c + math.cos(2 * math.pi * k / 7) * c * (0.75 + 0.2 * (k % 2)), c + math.sin(2 * math.pi * k / 7) * c * (0.75 + 0.2 * ((k + 1) % 2))) for k in range(7)]
    cv.polygon(pts, col, grad=(shade(col, 0.3), shade(col, -0.3), 0, d * SS))
    return fin(cv)


# ---------------------------------------------------------------- effect movements
class FX:
    """Adds effect bones and their movement to an armature."""

    def __init__(self, arm, mname, duration, scale=1.0):
        self.arm = arm
        self.mv = arm.movement(mname, duration)
        self.s = scale
        self.n = 0
        self.tag = mname.split("_")[0]

    def bone(self, pic_name, pic, contour=True, z=20):
        name = "fx_%s_%d" % (self.tag, self.n)
        self.n += 1
        if pic_name not in self.arm.pictures:
            self.arm.picture(pic_name, pic)
        pw, ph = self.arm.pictures[pic_name].w, self.arm.pictures[pic_name].h
        cont = [rect_contour(-pw * 0.4, -ph * 0.4, pw * 0.4, ph * 0.4, "attack")] if contour else None
        self.arm.bone(name, None, 0, 0, z=z, displays=[pic_name], display=-1, contours=cont)
        return name

    def show(self, bone, f0, f1, path, rot=(0, 0), scale=(1, 1), fade_in=2, fade_out=6, tween="linear", hide_after=True):
        """Shows bone from f0 to f1 moving along path [(x, y), ...] (evenly spaced keys)."""
        mv = self.mv
        s = self.s
        if f0 > 0:
            mv.key(bone, 0, display=-1, x=path[0][0] * s, y=path[0][1] * s, tween="none")
        n = len(path) - 1
        for i, (x, y) in enumerate(path):
            f = f0 + (f1 - f0) * i / float(max(1, n))
            t = i / float(max(1, n))
            op = 255
            if f - f0 < fade_in:
                op = 120
            if f1 - f < fade_out and i == n:
                op = 0
            mv.key(bone, f, display=0, x=x * s, y=y * s, rotation=rot[0] + (rot[1] - rot[0]) * t,
                   scaleX=scale[0] + (scale[1] - scale[0]) * t, scaleY=scale[0] + (scale[1] - scale[0]) * t, opacity=op, tween=tween)
        if hide_after and f1 < mv.duration:
            mv.key(bone, f1 + 1, display=-1, tween="none")

    def ev(self, bone, frame, text):
        self.mv.event(bone, frame, text)
        return self


def fx_projectiles(arm, mname, pic_name, pic, n=3, y=110, x0=60, x1=760, travel=36, stagger=8, hit="1,0", spin=0, sound="swing",
                   scale=1.0, frozen=False, extra_hits=None, blank=False):
    dur = travel + stagger * (n - 1) + 10
    fx = FX(arm, mname, dur, scale)
    if blank:
        fx.ev("Layerblankscreen", 0, "1,%d" % (dur - 2))
    for k in range(n):
        b = fx.bone(pic_name, pic)
        f0 = k * stagger
        fx.show(b, f0, f0 + travel, [(x0, y + (k % 2) * 30 - 15), ((x0 + x1) / 2, y + (k % 2) * 30 - 15), (x1, y + (k % 2) * 30 - 15)],
                rot=(0, spin), scale=(0.8, 1.2))
    for f in range(6, travel + stagger * (n - 1), 6):  # only while a projectile flies
        fx.ev("Layerattack", f, hit)
    if extra_hits:
        for f, t in extra_hits:
            fx.ev("Layerattack", f, t)
    fx.ev("sound", 0, sound).ev("Layervibscreen", 8, "2")
    if frozen:
        fx.ev("LayerFrozen", 10, "1")
    return fx


def fx_fallers(arm, mname, pic_name, pic, xs=(150, 300, 450, 600), top=620, ground=None, fall=12, stagger=7, hold=14, hit="1.2,7",
               sound="skill_thunder", blank=True, scale=1.0, frozen=False, burst=None):
    ph = pic.h
    ground = ph / 2 if ground is None else ground
    dur = stagger * (len(xs) - 1) + fall + hold + 8
    fx = FX(arm, mname, dur, scale)
    if blank:
        fx.ev("Layerblankscreen", 0, "1,%d" % (dur - 2))
    for k, x in enumerate(xs):
        b = fx.bone(pic_name, pic)
        f0 = k * stagger
        fx.show(b, f0, f0 + fall, [(x, top + ph / 2), (x, ground)], tween="quadIn", fade_out=0, hide_after=False)
        fx.mv.key(b, f0 + fall + hold, display=0, x=x * scale, y=ground * scale, opacity=0)
        fx.mv.key(b, f0 + fall + hold + 1, display=-1, tween="none")
        fx.ev("Layerattack", f0 + fall, hit).ev("Layervibscreen", f0 + fall, "6")
        if burst:
            bb = fx.bone(burst[0], burst[1], contour=False, z=21)
            fx.show(bb, f0 + fall, f0 + fall + 10, [(x, 30), (x, 40)], scale=(0.6, 1.6), fade_out=10)
    fx.ev("sound", 0, sound)
    if frozen:
        fx.ev("LayerFrozen", stagger + fall, "1")
    return fx


def fx_wave(arm, mname, pic_name, pic, x0=60, x1=900, y=None, dur=60, copies=3, hit="0.8,4", final="2,7", sound="skill_fire", blank=True,
            vib=8, scale=1.0, frozen=False, grow=(0.7, 1.5)):
    fx = FX(arm, mname, dur, scale)
    y = pic.h / 2 if y is None else y
    if blank:
        fx.ev("Layerblankscreen", 0, "1,%d" % (dur - 2))
    for k in range(copies):
        b = fx.bone(pic_name, pic)
        f0 = k * 5
        fx.show(b, f0, dur - 6 + k, [(x0 + k * 40, y), ((x0 + x1) / 2, y + 10), (x1, y)], scale=grow)
    for f in range(6, dur - 10, 7):
        fx.ev("Layerattack", f, hit)
    fx.ev("Layerattack", dur - 10, final).ev("Layervibscreen", 4, str(vib)).ev("Layervibscreen", dur - 10, str(vib)).ev("sound", 0, sound)
    if frozen:
        fx.ev("LayerFrozen", dur - 10, "1")
    return fx


def fx_area(arm, mname, pic_name, pic, x=260, y=None, dur=70, hit="1,4", final="2.5,7", sound="skill_thunder", scale=1.0, drop=True):
    fx = FX(arm, mname, dur, scale)
    y = pic.h / 2 - 20 if y is None else y
    b = fx.bone(pic_name, pic)
    if drop:
        fx.show(b, 0, 24, [(x, y + 500), (x, y)], scale=(0.8, 1.1), tween="quadIn", fade_out=0, hide_after=False)
    else:
        fx.show(b, 0, 24, [(x, y), (x, y)], scale=(0.3, 1.1), fade_out=0, hide_after=False)
    fx.mv.key(b, dur - 14, display=0, x=x * scale, y=y * scale, scaleX=1.1, scaleY=1.1)
    fx.mv.key(b, dur - 2, display=0, x=x * scale, y=y * scale, scaleX=1.3, scaleY=1.3, opacity=0)
    fx.mv.key(b, dur - 1, display=-1, tween="none")
    fx.ev("Layerblankscreen", 0, "1,%d" % (dur - 4)).ev("sound", 0, sound)
    for f in (24, 32, 40):
        fx.ev("Layerattack", f, hit).ev("Layervibscreen", f, "8")
    fx.ev("Layerattack", 50, final).ev("Layervibscreen", 50, "12")
    return fx


HERO_FX_COLOURS = {"wukong": (250, 190, 50), "longnv": (90, 210, 230), "tangseng": (255, 215, 120)}


def hero_skills(arm, name):
    c = HERO_FX_COLOURS[name]
    if name == "wukong":
        fx_projectiles(arm, "s1_staffblades", "fx_wk_crescent.png", crescent(c), n=3, hit="1,0", sound="swing", blank=True)
        fx_fallers(arm, "s2_pillars", "fx_wk_pillar.png", pillar(c), burst=("fx_wk_burst.png", spark(c)), sound="skill_thunder")
        fx_projectiles(arm, "s3_whirlwind", "fx_wk_tornado.png", tornado((230, 220, 200)), n=2, y=130, x0=80, x1=560, travel=56, stagger=14,
                       hit="0.6,4", sound="skill_wind", blank=True)
        fx_wave(arm, "s4_firewave", "fx_wk_flame.png", flame((255, 140, 30), 150, 200), sound="skill_fire", copies=4)
    elif name == "longnv":
        fx_projectiles(arm, "s1_waterblades", "fx_ln_blade.png", crescent((120, 220, 255)), n=4, stagger=6, hit="1,0", sound="swing", blank=True)
        fx_fallers(arm, "s2_icespikes", "fx_ln_spike.png", icespike(), xs=(120, 220, 320, 420, 520), top=-80, ground=70, fall=6, stagger=5,
                   hit="1,4", sound="skill_ice", frozen=True)
        fx_wave(arm, "s3_dragonwave", "fx_ln_wave.png", wave((60, 170, 220)), sound="skill_wind", copies=3, vib=5)
        fx_fallers(arm, "s4_icestorm", "fx_ln_shard.png", icespike(60, 140), xs=(100, 210, 320, 430, 540, 650), stagger=5, sound="skill_ice",
                   frozen=True, hit="1.4,7", burst=("fx_ln_frost.png", spark((200, 240, 255))))
    else:
        fx_projectiles(arm, "s1_goldrings", "fx_ts_ring.png", ring(c), n=3, spin=720, hit="1,0", sound="skill_wind", blank=True)
        fx_fallers(arm, "s2_lightpillars", "fx_ts_beam.png", beam(c), xs=(160, 330, 500), fall=8, stagger=9, hold=20, sound="skill_thunder",
                   burst=("fx_ts_glow.png", spark((255, 240, 180))))
        fx_wave(arm, "s3_lotusfire", "fx_ts_lotus.png", lotus((250, 150, 190)), sound="skill_fire", copies=3, vib=5, grow=(0.6, 1.2))
        fx_area(arm, "s4_buddhapalm", "fx_ts_palm.png", palm((250, 200, 80)), sound="skill_thunder")


BOSS_FX = [
    # (colour, s1 kind, s2 kind, s3 kind)
    ((60, 60, 70), "wave", "fallers", "area"),
    ((170, 90, 220), "projectiles", "fallers", "wave"),
    ((240, 200, 60), "projectiles", "wave", "area"),
    ((80, 170, 230), "wave", "fallers", "area"),
    ((250, 220, 120), "projectiles", "fallers", "area"),
    ((255, 110, 30), "wave", "fallers", "area"),
]


def boss_skills(arm, t, scale):
    col, k1, k2, k3 = BOSS_FX[t % len(BOSS_FX)]
    p = "fx_b%d_" % t
    pics = {
        "projectiles": (p + "orb.png", ring(col, 100) if t != 2 else crescent(col)),
        "wave": (p + "wave.png", flame(col, 140, 170) if t in (0, 5) else wave(col)),
        "fallers": (p + "fall.png", rock(col, 80) if t in (0, 3) else icespike(60, 150) if t == 1 else pillar(col, 60, 360)),
        "area": (p + "area.png", palm(col, 260, 280) if t == 4 else spark(col, 260, 12)),
    }
    for i, kind in enumerate((k1, k2, k3)):
        mname = "s%d_%s" % (i + 1, kind)
        pn, pic = pics[kind]
        big = i == 2  # the third skill is the big one: it blanks the background whatever its shape
        if kind == "projectiles":
            fx_projectiles(arm, mname, pn, pic, n=2, x0=80, x1=600, travel=40, stagger=12, hit="1,0", sound="swing_heavy", blank=big)
        elif kind == "wave":
            fx_wave(arm, mname, pn, pic, x0=60, x1=560, dur=50, copies=2, hit="0.5,0", final="1,0", sound="skill_fire", blank=big, vib=4)
        elif kind == "fallers":
            fx_fallers(arm, mname, pn, pic, xs=(100, 260, 420), top=600, hit="1,0", sound="skill_thunder", blank=big)
        else:
            # the third skill is used from far away (the maps give it the longest view)
            fx_area(arm, mname, pn, pic, x=460, hit="0.8,0", final="1.5,0", sound="boss_roar", drop=False)


# ---------------------------------------------------------------- skill icons
SKILL_ICON_ART = {
    "wukong": [lambda: crescent((250, 190, 50), 70, 90), lambda: pillar((250, 190, 50), 40, 120), lambda: tornado((230, 220, 200), 70, 110),
               lambda: flame((255, 140, 30), 90, 110)],
    "longnv": [lambda: crescent((120, 220, 255), 70, 90), lambda: icespike(50, 110), lambda: wave((60, 170, 220), 110, 90),
               lambda: icespike(60, 110)],
    "tangseng": [lambda: ring((255, 215, 120), 90), lambda: beam((255, 215, 120), 60, 110), lambda: lotus((250, 150, 190), 100, 80),
                 lambda: palm((250, 200, 80), 90, 100)],
}


def skill_icon(art, col):
    d = 92
    cv = Canvas(d * SS, d * SS)
    r = d / 2 * SS
    cv.circle(r, r, r - 1, (30, 20, 15))
    cv.circle(r, r, r * 0.9, col, grad=(shade(col, 0.2), shade(col, -0.45), 0, d * SS))
    big = art.scaled(min(d * 0.8 * SS / art.w, d * 0.8 * SS / art.h))
    cv.blit(big, r - big.w / 2, r - big.h / 2)
    cv.ring(r, r, r * 0.92, r * 0.84, (245, 205, 110))
    return fin(cv)


def skill_icon_pictures():
    out = []
    cols = {"wukong": (150, 40, 30), "longnv": (30, 90, 120), "tangseng": (150, 90, 30)}
    for h, name in enumerate(("wukong", "longnv", "tangseng")):
        for i, art in enumerate(SKILL_ICON_ART[name]):
            out.append(("res", "kvoldui/%dskill%d.png" % (h + 1, i + 1), skill_icon(art(), cols[name])))
    return out


def word_picture(text, col, size=44, pad=16):
    w = int(text_width(text, size * SS) / SS) + pad * 2
    h = size + pad * 2
    cv = Canvas(w * SS, h * SS)
    draw_text(cv, text, pad * SS, pad * SS, size * SS, (40, 15, 5), width=size * SS / 4 + 7 * SS, italic=0.15)
    draw_text(cv, text, pad * SS, pad * SS, size * SS, col, width=size * SS / 4, italic=0.15)
    return fin(cv)
