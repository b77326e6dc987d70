"""Every armature of the game: heroes, enemies, bosses, effects, counters, captions,
icons, UI animations, decorations and the armatures that layouts embed.

Actor armatures list their movements in the state order the actors play them by;
`check_art.py` verifies that order and the events against the written files.
"""
import math

from . import design as D
from . import characters as C
from . import effects as E
from .armkit import Arm, rect_contour, write_arm
from .raster import Canvas, shade, draw_text, text_width

HERO_KEYS = ["wukong", "longnv", "tangseng"]

HERO_STATES = ["stand", "stand2", "walk", "run", "runattack", "runstop", "attack1", "attack2", "attack3", "attack4",
               "attack5", "attack6", "hurt", "knockdown", "counter", "death", "getup", "skillshow", "cast1", "cast2",
               "cast3", "cast4", "jumpready", "jumpup", "jumpdown", "jumpattack", "land", "airhurt", "victory", "taunt"]
ENEMY_STATES = ["stand", "wait", "run", "attack1", "attack2", "attack3", "hurt", "hurt2", "hurtlift", "getup", "airhit",
                "airup", "airdown", "knockdown", "lie", "appear", "die", "airdie"]
BOSS_STATES = ["stand", "wait", "run", "skill1", "skill2", "skill3", "stunned", "appear", "die"]


# ---------------------------------------------------------------- small helpers
def single(name, pics, movements, frame_rate=60):
    """An armature with one bone per picture; movements: [(name, duration, loop, fn(mv))]."""
    arm = Arm(name, frame_rate)
    for bname, (fname, cv, disp) in pics.items():
        arm.picture(fname, cv)
        arm.bone(bname, None, 0, 0, z=len(arm.bones), displays=[fname], display=disp)
    for mname, dur, loop, fn in movements:
        mv = arm.movement(mname, dur, loop)
        fn(mv)
    return arm


def pop(mv, bone, dur, x=0, y=0, s0=1.6, s1=1.0, hold=None, fade=True):
    hold = dur - 8 if hold is None else hold
    mv.key(bone, 0, display=0, x=x, y=y, scaleX=s0, scaleY=s0, opacity=80, tween="quadOut")
    mv.key(bone, 6, display=0, x=x, y=y, scaleX=s1, scaleY=s1, opacity=255)
    mv.key(bone, hold, display=0, x=x, y=y, scaleX=s1, scaleY=s1, opacity=255)
    mv.key(bone, dur, display=0, x=x, y=y + (10 if fade else 0), scaleX=s1, scaleY=s1, opacity=0 if fade else 255)


def digit_pic(ch, size, fill, edge):
    w = int(text_width(ch, size * 2, 0)) + 24
    cv = Canvas(w, int(size * 2) + 24)
    draw_text(cv, ch, 12, 12, size * 2, edge, width=size * 2 / 4 + 9, spacing=0, italic=0.15)
    draw_text(cv, ch, 12, 12, size * 2, fill, width=size * 2 / 4, spacing=0, italic=0.15)
    return cv.downsample(2)


# ---------------------------------------------------------------- effects and counters
def dajitx():
    arm = Arm("dajitxanimation")
    arm.picture("dj_puff.png", E.puff())
    arm.picture("dj_ring.png", E.ring((255, 240, 200), 160))
    arm.picture("dj_hit0.png", E.spark((255, 230, 120), 110, 8))
    arm.picture("dj_hit1.png", E.spark((255, 120, 80), 130, 6))
    chain_word = E.word_picture("COMBO", (255, 220, 80), 40)
    arm.picture("dj_chain.png", chain_word)
    arm.picture("dj_dmg.png", E.word_picture("DAMAGE", (255, 120, 90), 30))
    arm.picture("dj_flash.png", E.spark((255, 255, 255), 300, 12))
    arm.picture("dj_ribbon.png", ribbon_pic(420, 90))
    arm.picture("dj_ribbon_long.png", ribbon_pic(560, 90))
    for b, f in (("ribbon", "dj_ribbon.png"), ("ribbon_long", "dj_ribbon_long.png"), ("puff", "dj_puff.png"), ("ring", "dj_ring.png"), ("spark0", "dj_hit0.png"), ("spark1", "dj_hit1.png"),
                 ("chain", "dj_chain.png"), ("dmg", "dj_dmg.png"), ("flash", "dj_flash.png")):
        arm.bone(b, None, 0, 0, z=len(arm.bones), displays=[f], display=-1)
    mv = arm.movement("0appare", 30)
    mv.key("puff", 0, display=0, y=80, scaleX=0.3, scaleY=0.3, opacity=255, tween="quadOut")
    mv.key("puff", 30, display=0, y=100, scaleX=1.6, scaleY=1.4, opacity=0)
    mv.key("ring", 0, display=0, y=60, scaleX=0.2, scaleY=0.1, tween="quadOut")
    mv.key("ring", 20, display=0, y=60, scaleX=1.8, scaleY=0.6, opacity=0)
    # The layer centres the chain digits 180 points from the frame's left edge, which lands
    # them about 100 points right of this armature's origin (two or three digits reach back
    # to about +20), and puts the damage digits right of the middle; so both words end left
    # of the origin and the numbers follow them on a ribbon as wide as the frame.
    mv = arm.movement("1zhantx", 70)
    pop(mv, "ribbon", 70, 0, 0, 1.2, 1.0)
    pop(mv, "chain", 70, 10 - chain_word.w / 2, 0, 1.5, 1.0)
    for k in (0, 1):
        mv = arm.movement("hit%d" % k, 14)
        b = "spark%d" % k
        mv.key(b, 0, display=0, scaleX=0.4, scaleY=0.4, tween="quadOut")
        mv.key(b, 5, display=0, scaleX=1.1, scaleY=1.1)
        mv.key(b, 14, display=0, scaleX=1.3, scaleY=1.3, opacity=0)
    # The damage digits start further right the more there are (18 points per digit) and
    # end 54 points further right per digit; the long ribbon reaches past six of them.
    mv = arm.movement("shanghai", 70)
    pop(mv, "ribbon_long", 70, 60, 0, 1.2, 1.0)
    pop(mv, "dmg", 70, -110, 0, 1.4, 1.0)
    mv = arm.movement("screentx0", 20)
    mv.key("flash", 0, display=0, scaleX=1, scaleY=1, opacity=220)
    mv.key("flash", 20, display=0, scaleX=4, scaleY=3, opacity=0)
    return arm


def ribbon_pic(w, h):
    ss = 2
    cv = Canvas(w * ss, h * ss)
    cv.polygon([(0, h * 0.2 * ss), (w * ss, 0), (w * 0.96 * ss, h * ss), (w * 0.03 * ss, h * 0.85 * ss)], (20, 10, 5, 150))
    cv.rect(10 * ss, h * 0.2 * ss, (w - 20) * ss, 3 * ss, (240, 190, 70, 200))
    return cv.downsample(ss)


def screenanim():
    cv = Canvas(640, 360)
    cv.radial(320, 180, 360, (255, 255, 240, 200), (255, 255, 255, 0))
    return single("screenanimation", {"flash": ("sc_flash.png", cv, -1)},
                  [("screentx0", 18, False, lambda mv: (mv.key("flash", 0, display=0, scaleX=2.2, scaleY=2.2, opacity=230),
                                                         mv.key("flash", 18, display=0, scaleX=2.6, scaleY=2.6, opacity=0)))])


def shuzi():
    arm = Arm("shuziAnimation")
    for d in range(10):
        arm.picture("sz_big%d.png" % d, digit_pic(str(d), 50, (255, 230, 80), (150, 40, 10)))
        arm.picture("sz_red%d.png" % d, digit_pic(str(d), 50, (255, 120, 80), (110, 20, 10)))
    arm.bone("digit", None, 0, 0, displays=["sz_big%d.png" % d for d in range(10)] + ["sz_red%d.png" % d for d in range(10)], display=-1)
    for d in range(10):
        mv = arm.movement("zhanji%d" % d, 30)
        mv.key("digit", 0, display=d, scaleX=1.8, scaleY=1.8, tween="quadOut")
        mv.key("digit", 8, display=d, scaleX=1.0, scaleY=1.0)
        mv.key("digit", 30, display=d, scaleX=1.0, scaleY=1.0)
    for d in range(10):
        mv = arm.movement("zhanji0%d" % d, 30)
        mv.key("digit", 0, display=10 + d, scaleX=1.8, scaleY=1.8, tween="quadOut")
        mv.key("digit", 8, display=10 + d, scaleX=1.0, scaleY=1.0)
        mv.key("digit", 30, display=10 + d, scaleX=1.0, scaleY=1.0)
    return arm


def hitshuzi():
    arm = Arm("hitshuziAnimation")
    for d in range(10):
        arm.picture("hs_%d.png" % d, digit_pic(str(d), 32, (255, 250, 230), (180, 40, 20)))
    arm.bone("digit", None, 0, 0, displays=["hs_%d.png" % d for d in range(10)], display=-1)
    for d in range(10):
        mv = arm.movement("hit%d" % d, 24)
        mv.key("digit", 0, display=d, scaleX=1.5, scaleY=1.5, tween="quadOut")
        mv.key("digit", 6, display=d, scaleX=1.0, scaleY=1.0)
        mv.key("digit", 24, display=d, scaleX=1.0, scaleY=1.0)
    return arm


def arrow_anim():
    ss = 2
    cv = Canvas(90 * ss, 110 * ss)
    cv.polygon([(80 * ss, 55 * ss), (20 * ss, 5 * ss), (20 * ss, 30 * ss), (4 * ss, 30 * ss), (4 * ss, 80 * ss), (20 * ss, 80 * ss), (20 * ss, 105 * ss)],
               (255, 200, 40), grad=((255, 240, 120), (230, 120, 20), 0, 110 * ss))
    pic = cv.downsample(ss).outline((60, 30, 10), 2)
    arm = Arm("arrowAnimation")
    arm.picture("arrowAnimation_arrow.png", pic)
    arm.bone("arrow", None, 0, 0, displays=["arrowAnimation_arrow.png"], display=-1)
    for name, sx in (("0left", -1), ("1right", 1)):
        mv = arm.movement(name, 40, loop=True)
        mv.key("arrow", 0, display=0, x=0, scaleX=sx, scaleY=1, opacity=255, tween="sineInOut")
        mv.key("arrow", 20, display=0, x=20 * sx, scaleX=sx, scaleY=1, opacity=140, tween="sineInOut")
        mv.key("arrow", 40, display=0, x=0, scaleX=sx, scaleY=1, opacity=255)
    return arm


def tx_anim():
    arm = Arm("TX")
    arm.picture("tx_lvup.png", E.word_picture("LEVEL UP", (255, 230, 90), 40))
    arm.picture("tx_done.png", E.word_picture("TASK DONE", (120, 255, 140), 40))
    arm.picture("tx_glow.png", E.spark((255, 230, 120), 220, 12))
    arm.picture("tx_beam.png", E.beam((255, 230, 120), 120, 300))
    for b, f in (("beam", "tx_beam.png"), ("glow", "tx_glow.png"), ("word", "tx_lvup.png"), ("done", "tx_done.png")):
        arm.bone(b, None, 0, 0, z=len(arm.bones), displays=[f], display=-1)
    mv = arm.movement("0levelup", 70)
    mv.key("beam", 0, display=0, y=150, scaleX=0.2, scaleY=1, opacity=255)
    mv.key("beam", 20, display=0, y=150, scaleX=1.2, scaleY=1, opacity=200)
    mv.key("beam", 70, display=0, y=150, scaleX=0.1, scaleY=1, opacity=0)
    pop(mv, "word", 70, 0, 240, 1.8, 1.0)
    mv = arm.movement("1glow", 40)
    mv.key("glow", 0, display=0, scaleX=0.3, scaleY=0.3)
    mv.key("glow", 40, display=0, scaleX=1.5, scaleY=1.5, opacity=0)
    mv = arm.movement("2sparkle", 40)
    mv.key("glow", 0, display=0, rotation=0, scaleX=0.8, scaleY=0.8)
    mv.key("glow", 40, display=0, rotation=180, scaleX=0.8, scaleY=0.8, opacity=0)
    mv = arm.movement("3renwuwancheng", 60)
    mv.key("glow", 0, display=0, scaleX=0.2, scaleY=0.2)
    mv.key("glow", 30, display=0, scaleX=1.4, scaleY=1.4, opacity=0)
    pop(mv, "done", 60, 0, 0, 2.2, 1.0)
    return arm


def transfer_gate():
    ss = 2
    cv = Canvas(220 * ss, 300 * ss)
    cv.ellipse(110 * ss, 150 * ss, 100 * ss, 140 * ss, (120, 80, 220), grad=((180, 140, 255), (40, 20, 120), 0, 300 * ss))
    for k in range(5):
        cv.ring(110 * ss, 150 * ss, (90 - k * 16) * ss, (84 - k * 16) * ss, (220, 200, 255))
    gate = cv.downsample(ss)
    arm = Arm("transfergateAnimation")
    arm.picture("transfergate_gate.png", gate)
    arm.picture("transfergate_glow.png", E.spark((200, 170, 255), 260, 10))
    arm.bone("glow", None, 0, 150, z=0, displays=["transfergate_glow.png"], display=-1)
    arm.bone("gate", None, 0, 150, z=1, displays=["transfergate_gate.png"], display=-1)
    mv = arm.movement("appear", 40)
    mv.key("gate", 0, display=0, y=150, scaleX=0.1, scaleY=0.1, opacity=0, tween="quadOut")
    mv.key("gate", 40, display=0, y=150, scaleX=1, scaleY=1)
    mv.key("glow", 0, display=0, y=150, scaleX=0.2, scaleY=0.2)
    mv.key("glow", 40, display=0, y=150, scaleX=1, scaleY=1, opacity=180)
    mv = arm.movement("wait", 90, loop=True)
    mv.key("gate", 0, display=0, y=150, rotation=0, scaleX=1, scaleY=1)
    mv.key("gate", 45, display=0, y=150, rotation=0, scaleX=1.05, scaleY=0.97)
    mv.key("gate", 90, display=0, y=150, rotation=0, scaleX=1, scaleY=1)
    mv.key("glow", 0, display=0, y=150, rotation=0, opacity=180)
    mv.key("glow", 90, display=0, y=150, rotation=360, opacity=180)
    return arm


def ice():
    ss = 2
    cv = Canvas(160 * ss, 230 * ss)
    cv.polygon([(20 * ss, 228 * ss), (8 * ss, 120 * ss), (30 * ss, 30 * ss), (80 * ss, 4 * ss), (135 * ss, 25 * ss), (155 * ss, 130 * ss), (140 * ss, 228 * ss)],
               (170, 225, 255, 170), grad=((230, 250, 255, 200), (90, 160, 230, 160), 0, 230 * ss))
    for k in range(5):
        cv.line((30 + k * 25) * ss, (40 + k * 10) * ss, (45 + k * 25) * ss, (200 - k * 15) * ss, 3 * ss, (255, 255, 255, 140))
    block = cv.downsample(ss).outline((60, 120, 190), 1)
    arm = Arm("d3ice")
    arm.picture("d3ice_block.png", block)
    arm.picture("d3ice_shard.png", E.icespike(30, 60))
    arm.bone("block", None, 0, 115, displays=["d3ice_block.png"], display=-1)
    for k in range(4):
        arm.bone("shard%d" % k, None, 0, 60, displays=["d3ice_shard.png"], display=-1)
    mv = arm.movement("freeze", 150)
    mv.key("block", 0, display=0, y=115, scaleX=0.6, scaleY=0.2, opacity=120, tween="quadOut")
    mv.key("block", 10, display=0, y=115, scaleX=1, scaleY=1, opacity=255)
    mv.key("block", 130, display=0, y=115, scaleX=1, scaleY=1, opacity=255)
    mv.key("block", 140, display=0, y=115, scaleX=1.05, scaleY=1.05, opacity=0)
    for k in range(4):
        b = "shard%d" % k
        a = math.pi * (0.2 + 0.2 * k)
        mv.key(b, 0, display=-1, tween="none")
        mv.key(b, 134, display=0, x=0, y=100, rotation=k * 50)
        mv.key(b, 150, display=0, x=math.cos(a) * 120 * (1 if k % 2 else -1), y=100 + math.sin(a) * 90, rotation=k * 50 + 200, opacity=0)
    return arm


CAPTION_NAMES = {
    "wukong": ["STAFF BLADES", "GOLDEN PILLARS", "WHIRLWIND", "FIRE WAVE"],
    "longnv": ["WATER BLADES", "ICE SPIKES", "DRAGON WAVE", "ICE STORM"],
    "tangseng": ["GOLDEN RINGS", "HOLY PILLARS", "LOTUS FIRE", "BUDDHA PALM"],
}


def caption(h):
    key = HERO_KEYS[h]
    col = E.HERO_FX_COLOURS[key]
    arm = Arm("%dhskillword" % (h + 1))
    ss = 2
    stroke = Canvas(620 * ss, 90 * ss)
    stroke.polygon([(0, 50 * ss), (40 * ss, 20 * ss), (600 * ss, 10 * ss), (620 * ss, 40 * ss), (560 * ss, 80 * ss), (30 * ss, 78 * ss)],
                   (30, 15, 10, 210))
    stroke = stroke.downsample(ss)
    arm.picture("cap_stroke.png", stroke)
    arm.picture("cap_spark.png", E.spark(col, 140, 8))
    icon_art = [fn() for fn in E.SKILL_ICON_ART[key]]
    for i in range(4):
        arm.picture("cap_name%d.png" % i, E.word_picture(CAPTION_NAMES[key][i], (255, 240, 200), 48))
        arm.picture("cap_icon%d.png" % i, icon_art[i].scaled(1.4))
    arm.bone("stroke", None, 0, 0, z=0, displays=["cap_stroke.png"], display=-1)
    arm.bone("name", None, 0, 0, z=2, displays=["cap_name%d.png" % i for i in range(4)], display=-1)
    arm.bone("icon", None, 0, 0, z=1, displays=["cap_icon%d.png" % i for i in range(4)], display=-1)
    arm.bone("spark", None, 0, 0, z=3, displays=["cap_spark.png"], display=-1)
    for skill in range(4):
        for i in range(4):
            mv = arm.movement(str(4 * skill + i), 50)
            if i == 0:   # the brush stroke sweeps in
                mv.key("stroke", 0, display=0, x=-300, scaleX=0.2, scaleY=1, opacity=0, tween="quadOut")
                mv.key("stroke", 8, display=0, x=0, scaleX=1, scaleY=1, opacity=230)
                mv.key("stroke", 42, display=0, x=0, scaleX=1, scaleY=1, opacity=230)
                mv.key("stroke", 50, display=0, x=60, scaleX=1.1, scaleY=1, opacity=0)
            elif i == 1:  # the skill's name
                mv.key("name", 0, display=skill, x=200, scaleX=2, scaleY=2, opacity=0, tween="quadOut")
                mv.key("name", 8, display=skill, x=0, scaleX=1, scaleY=1, opacity=255)
                mv.key("name", 42, display=skill, x=0, scaleX=1, scaleY=1, opacity=255)
                mv.key("name", 50, display=skill, x=-40, scaleX=1, scaleY=1, opacity=0)
            elif i == 2:  # the skill's emblem
                mv.key("icon", 0, display=skill, scaleX=0.2, scaleY=0.2, opacity=0, tween="quadOut")
                mv.key("icon", 10, display=skill, scaleX=1.1, scaleY=1.1, opacity=255)
                mv.key("icon", 50, display=skill, scaleX=1, scaleY=1, opacity=0)
            else:         # a flash
                mv.key("spark", 0, display=0, scaleX=0.2, scaleY=0.2, rotation=0)
                mv.key("spark", 24, display=0, scaleX=2.4, scaleY=2.4, rotation=90, opacity=0)
    return arm


# ---------------------------------------------------------------- icons
def item_icon(part, tier, pipei, col_seed=0):
    ss = 2
    d = 80
    cv = Canvas(d * ss, d * ss)
    c = d / 2 * ss
    tint = [(200, 200, 200), (110, 210, 110), (100, 160, 255), (200, 120, 255), (255, 170, 60)][tier % 5]
    metal = shade(tint, 0.1)
    if part == 0:
        kind = {1: "staff", 2: "sword", 3: "ringstaff"}.get(pipei, "spear")
        w = C.paint_weapon(kind, 140 if kind != "sword" else 110, min(4, tier))
        w = w.scaled(d * 1.3 * ss / w.h)
        # lay the weapon diagonally by drawing it into a rotated canvas
        from .armkit import draw_affine, _mat
        draw_affine(cv, w, _mat(0, 0, 45, 1, 1), c, c)
    elif part == 1:
        cv.polyline([(c - 20 * ss, 12 * ss), (c, 30 * ss), (c + 20 * ss, 12 * ss)], 3 * ss, (200, 160, 80))
        cv.circle(c, 46 * ss, 20 * ss, metal, grad=(shade(metal, 0.4), shade(metal, -0.3), 26 * ss, 66 * ss))
        cv.ring(c, 46 * ss, 20 * ss, 14 * ss, (240, 200, 90))
    elif part == 2:
        cv.polygon([(c - 30 * ss, 56 * ss), (c - 28 * ss, 30 * ss), (c, 12 * ss), (c + 28 * ss, 30 * ss), (c + 30 * ss, 56 * ss)], metal,
                   grad=(shade(metal, 0.4), shade(metal, -0.3), 12 * ss, 56 * ss))
        cv.rect(c - 32 * ss, 52 * ss, 64 * ss, 10 * ss, shade(metal, -0.3))
        cv.polyline([(c, 14 * ss), (c - 6 * ss, 4 * ss)], 5 * ss, (220, 40, 30))
    elif part == 3:
        cv.polygon([(c - 30 * ss, 16 * ss), (c + 30 * ss, 16 * ss), (c + 26 * ss, 70 * ss), (c - 26 * ss, 70 * ss)], metal,
                   grad=(shade(metal, 0.4), shade(metal, -0.3), 16 * ss, 70 * ss))
        for k in range(4):
            cv.rect(c - 24 * ss, (26 + k * 11) * ss, 48 * ss, 3 * ss, shade(metal, -0.35))
    elif part == 4:
        cv.rect(c - 34 * ss, 32 * ss, 68 * ss, 16 * ss, (150, 90, 50))
        cv.rect(c - 10 * ss, 28 * ss, 20 * ss, 24 * ss, metal)
    elif part == 5:
        cv.polygon([(c - 14 * ss, 10 * ss), (c + 4 * ss, 10 * ss), (c + 6 * ss, 50 * ss), (c + 30 * ss, 58 * ss), (c + 30 * ss, 70 * ss), (c - 14 * ss, 70 * ss)],
                   metal, grad=(shade(metal, 0.3), shade(metal, -0.3), 10 * ss, 70 * ss))
    elif part == 6:
        cv.rect(c - 16 * ss, 14 * ss, 32 * ss, 52 * ss, metal)
        for k in range(3):
            cv.rect(c - 16 * ss, (22 + k * 14) * ss, 32 * ss, 4 * ss, (240, 200, 90))
    else:
        cv.ring(c, c + 4 * ss, 22 * ss, 15 * ss, (240, 200, 90))
        cv.circle(c, c - 18 * ss, 9 * ss, metal)
    return cv.downsample(ss).outline((30, 20, 15), 1)


def goods_icon(gid):
    ss = 2
    d = 80
    cv = Canvas(d * ss, d * ss)
    c = d / 2 * ss
    cols = [(70, 70, 90), (120, 160, 70), (150, 220, 255), (255, 110, 40), (240, 200, 70), (200, 240, 210), (80, 190, 180), (230, 240, 255), (200, 180, 140)]
    if gid <= 8:
        col = cols[gid]
        if gid in (0, 3):
            E_rock = E.rock(col, 60)
            cv.blit(E_rock.scaled(ss), c - 30 * ss, c - 30 * ss)
        elif gid == 1:
            cv.rect(c - 26 * ss, c - 8 * ss, 52 * ss, 16 * ss, col)
            cv.ellipse(c + 26 * ss, c, 5 * ss, 8 * ss, shade(col, 0.3))
        elif gid == 2:
            cv.blit(E.icespike(40, 64).scaled(ss), c - 20 * ss, c - 32 * ss)
        elif gid == 4:
            for k in range(9):
                cv.circle(c + (k % 3 - 1) * 14 * ss, c + (k // 3 - 1) * 10 * ss + 10 * ss, 7 * ss, shade(col, 0.1 * (k % 3)))
        elif gid == 5:
            cv.ellipse(c, c, 22 * ss, 28 * ss, col, grad=((240, 255, 245), (110, 190, 150), 12 * ss, 68 * ss))
        elif gid == 6:
            for k in range(3):
                cv.ellipse(c + (k - 1) * 14 * ss, c + (k % 2) * 8 * ss, 14 * ss, 18 * ss, shade(col, 0.1 * k))
        elif gid == 7:
            cv.polygon([(c - 12 * ss, 18 * ss), (c + 12 * ss, 18 * ss), (c + 20 * ss, 66 * ss), (c - 20 * ss, 66 * ss)], (250, 250, 255, 200))
            cv.ellipse(c, 52 * ss, 16 * ss, 12 * ss, (160, 220, 255))
        else:
            cv.rect(c - 22 * ss, c - 26 * ss, 44 * ss, 52 * ss, col)
            cv.polyline([(c - 14 * ss, c - 10 * ss), (c + 14 * ss, c - 10 * ss)], 2 * ss, (120, 100, 80))
    else:
        cv.rect(c - 30 * ss, c - 22 * ss, 60 * ss, 44 * ss, (240, 225, 190))
        cv.rect(c - 34 * ss, c - 26 * ss, 8 * ss, 52 * ss, (160, 60, 40))
        cv.rect(c + 26 * ss, c - 26 * ss, 8 * ss, 52 * ss, (160, 60, 40))
        cv.blit(item_icon(7 if gid % 2 else 1, 4, 0).scaled(ss * 0.5), c - 20 * ss, c - 20 * ss)
    return cv.downsample(ss).outline((30, 20, 15), 1)


def icon_armature():
    from . import data_tables as T
    rows = {r["id"]: r for r in T.equip_rows()}
    arm = Arm("iconAnimation")
    per = 56  # displays per bone stay under the format's limit of 64
    names = []
    for eid in range(111):
        r = rows.get(eid, {"bujian": 7, "pipei": 0})
        arm.picture("eq_%d.png" % eid, item_icon(r["bujian"], T.equip_tier(eid), r["pipei"]))
        names.append("eq_%d.png" % eid)
    nb = (len(names) + per - 1) // per
    for k in range(nb):
        arm.bone("icon%d" % k, None, 0, 0, displays=names[k * per:(k + 1) * per], display=-1)
    for eid in range(111):
        mv = arm.movement(str(eid), 2)
        for k in range(nb):
            mv.key("icon%d" % k, 0, display=eid % per if k == eid // per else -1)
    return arm


def goods_armature():
    arm = Arm("goodsAnimation")
    disp = []
    for gid in range(15):
        arm.picture("gd_%d.png" % gid, goods_icon(gid))
        disp.append("gd_%d.png" % gid)
    arm.bone("icon", None, 0, 0, displays=disp)
    for gid in range(15):
        mv = arm.movement(str(gid), 2)
        mv.key("icon", 0, display=gid)
    return arm


def uianmation():
    from .pictures import frame_pic, coin, yuanbao_pic
    arm = Arm("uianmation")
    for g in range(5):
        arm.picture("ui_frame%d.png" % g, frame_pic(g, 96))
    arm.picture("ui_gold.png", coin(64, (250, 205, 80), (140, 80, 20)))
    arm.picture("ui_yb.png", yuanbao_pic(80, 60))
    arm.picture("ui_shine.png", E.spark((255, 240, 170), 120, 8))
    arm.bone("shine", None, 0, 0, z=0, displays=["ui_shine.png"], display=-1)
    arm.bone("frame", None, 0, 0, z=1, displays=["ui_frame%d.png" % g for g in range(5)], display=-1)
    arm.bone("coin", None, 0, 0, z=2, displays=["ui_gold.png", "ui_yb.png"], display=-1)
    for g in range(5):
        mv = arm.movement("ui-%d" % (g + 1), 60, loop=True)
        mv.key("frame", 0, display=g, opacity=255)
        mv.key("frame", 60, display=g, opacity=255)
        if g >= 2:
            mv.key("shine", 0, display=0, rotation=0, opacity=120)
            mv.key("shine", 60, display=0, rotation=180, opacity=120)
    for name, d in (("JQ", 0), ("YB", 1)):
        mv = arm.movement(name, 60, loop=True)
        mv.key("coin", 0, display=d, scaleX=1, scaleY=1, tween="sineInOut")
        mv.key("coin", 30, display=d, scaleX=1.08, scaleY=1.08, tween="sineInOut")
        mv.key("coin", 60, display=d, scaleX=1, scaleY=1)
        mv.key("shine", 0, display=0, rotation=0, opacity=160)
        mv.key("shine", 60, display=0, rotation=120, opacity=160)
    return arm


def tishi():
    ss = 2
    cv = Canvas(40 * ss, 60 * ss)
    cv.circle(20 * ss, 30 * ss, 19 * ss, (220, 40, 30))
    cv.rect(16 * ss, 12 * ss, 8 * ss, 24 * ss, (255, 255, 255))
    cv.circle(20 * ss, 44 * ss, 4 * ss, (255, 255, 255))
    pic = cv.downsample(ss).outline((60, 10, 10), 1)
    return single("tishiAnimation", {"mark": ("tishi_mark.png", pic, 0)},
                  [("tishi", 40, True, lambda mv: (mv.key("mark", 0, display=0, y=0, tween="sineInOut"), mv.key("mark", 20, display=0, y=8, tween="sineInOut"),
                                                   mv.key("mark", 40, display=0, y=0)))])


def finger():
    ss = 2
    cv = Canvas(80 * ss, 110 * ss)
    skin = (255, 225, 200)
    cv.rect(30 * ss, 4 * ss, 18 * ss, 60 * ss, skin)
    cv.circle(39 * ss, 6 * ss, 9 * ss, skin)
    cv.polygon([(20 * ss, 50 * ss), (70 * ss, 50 * ss), (74 * ss, 100 * ss), (24 * ss, 106 * ss)], skin)
    cv.rect(20 * ss, 100 * ss, 56 * ss, 8 * ss, (80, 140, 220))
    pic = cv.downsample(ss).outline((60, 40, 30), 2)
    arm = Arm("fingerAnimation")
    arm.picture("fingerAnimation_finger.png", pic)
    arm.picture("fingerAnimation_ring.png", E.ring((255, 240, 150), 90))
    arm.bone("ring", None, 0, 0, z=0, displays=["fingerAnimation_ring.png"], display=-1)
    arm.bone("finger", None, 20, -60, z=1, displays=["fingerAnimation_finger.png"], display=0)
    mv = arm.movement("Animation1", 40, loop=True)
    mv.key("finger", 0, display=0, x=20, y=-60, tween="sineInOut")
    mv.key("finger", 14, display=0, x=10, y=-45, tween="sineInOut")
    mv.key("finger", 40, display=0, x=20, y=-60)
    mv.key("ring", 14, display=0, scaleX=0.3, scaleY=0.3)
    mv.key("ring", 40, display=0, scaleX=1.2, scaleY=1.2, opacity=0)
    for name, d in (("Animation2", 1), ("Animation3", -1)):
        mv = arm.movement(name, 60, loop=True)
        mv.key("finger", 0, display=0, x=10, y=-45, tween="sineInOut")
        mv.key("finger", 40, display=0, x=10 + 80 * d, y=-45, tween="sineInOut")
        mv.key("finger", 60, display=0, x=10, y=-45)
        mv.key("ring", 0, display=0, scaleX=0.8, scaleY=0.8, opacity=200)
        mv.key("ring", 60, display=0, scaleX=0.8, scaleY=0.8, opacity=200)
    return arm


# ---------------------------------------------------------------- decorations
def deco_anims():
    out = []
    ss = 2
    # banner on a pole
    pole = Canvas(12 * ss, 260 * ss)
    pole.rect(3 * ss, 0, 6 * ss, 260 * ss, (110, 70, 40))
    pole.circle(6 * ss, 6 * ss, 6 * ss, (240, 190, 60))
    flag = Canvas(70 * ss, 150 * ss)
    flag.polygon([(0, 0), (70 * ss, 0), (70 * ss, 150 * ss), (35 * ss, 130 * ss), (0, 150 * ss)], (200, 40, 30), grad=((230, 70, 50), (150, 20, 20), 0, 150 * ss))
    flag.ring(35 * ss, 55 * ss, 20 * ss, 15 * ss, (250, 210, 80))
    arm = Arm("banner")
    arm.picture("banner_pole.png", pole.downsample(ss).outline((30, 20, 10), 1))
    arm.picture("banner_flag.png", flag.downsample(ss).outline((30, 20, 10), 1))
    arm.bone("pole", None, 0, 130, z=0, displays=["banner_pole.png"])
    arm.bone("flag", "pole", 4, 120, z=1, displays=[{"frame": "banner_flag.png", "x": 36, "y": -75}])
    mv = arm.movement("wave", 80, loop=True)
    for f, r, sx in ((0, 0, 1.0), (20, 4, 0.9), (40, 0, 1.0), (60, -4, 0.92), (80, 0, 1.0)):
        mv.key("flag", f, rotation=r, scaleX=sx, tween="sineInOut")
    out.append(arm)
    # lantern on a post
    post = Canvas(60 * ss, 200 * ss)
    post.rect(24 * ss, 10 * ss, 10 * ss, 190 * ss, (90, 60, 40))
    post.rect(24 * ss, 10 * ss, 36 * ss, 8 * ss, (90, 60, 40))
    lan = Canvas(50 * ss, 70 * ss)
    lan.ellipse(25 * ss, 36 * ss, 23 * ss, 28 * ss, (230, 50, 30), grad=((255, 120, 60), (180, 30, 20), 0, 70 * ss))
    lan.rect(15 * ss, 4 * ss, 20 * ss, 6 * ss, (40, 30, 20))
    lan.rect(15 * ss, 62 * ss, 20 * ss, 6 * ss, (40, 30, 20))
    arm = Arm("lantern")
    arm.picture("lantern_post.png", post.downsample(ss).outline((30, 20, 10), 1))
    arm.picture("lantern_body.png", lan.downsample(ss).outline((40, 10, 5), 1))
    arm.picture("lantern_glow.png", E.spark((255, 200, 100), 120, 0))
    arm.bone("post", None, 0, 100, z=0, displays=["lantern_post.png"])
    arm.bone("glow", None, 26, 146, z=1, displays=["lantern_glow.png"])
    arm.bone("lamp", None, 26, 186, z=2, displays=[{"frame": "lantern_body.png", "y": -40}])
    mv = arm.movement("swing", 90, loop=True)
    for f, r in ((0, -8), (45, 8), (90, -8)):
        mv.key("lamp", f, rotation=r, tween="sineInOut")
    for f, o in ((0, 200), (30, 120), (60, 220), (90, 200)):
        mv.key("glow", f, opacity=o, tween="sineInOut")
    out.append(arm)
    # torch: a brazier with flames
    from .pictures import deco_picture
    br = deco_picture("d5_brazier.png")
    base = br.sub(0, br.h // 2, br.w, br.h - br.h // 2)
    arm = Arm("torch")
    arm.picture("torch_base.png", base)
    arm.picture("torch_flame.png", E.flame((255, 150, 40), 70, 90))
    arm.bone("base", None, 0, base.h / 2, z=0, displays=["torch_base.png"])
    arm.bone("flame", None, 0, base.h + 30, z=1, displays=["torch_flame.png"])
    mv = arm.movement("burn", 30, loop=True)
    for f, sx, sy in ((0, 1, 1), (10, 0.9, 1.15), (20, 1.08, 0.92), (30, 1, 1)):
        mv.key("flame", f, scaleX=sx, scaleY=sy, y=base.h + 30, tween="sineInOut")
    out.append(arm)
    # waterfall strip
    arm = Arm("waterfall")
    strip = Canvas(80 * ss, 240 * ss)
    strip.rect(0, 0, 80 * ss, 240 * ss, (90, 170, 220, 200))
    for k in range(8):
        strip.rect((8 + k * 9) * ss, 0, 3 * ss, 240 * ss, (220, 245, 255, 170))
    arm.picture("water_strip.png", strip.downsample(ss))
    arm.picture("water_foam.png", E.puff((240, 250, 255), 100))
    arm.bone("strip", None, 0, 120, z=0, displays=["water_strip.png"])
    arm.bone("foam", None, 0, 10, z=1, displays=["water_foam.png"])
    mv = arm.movement("flow", 40, loop=True)
    for f, o, sx in ((0, 255, 1.0), (20, 190, 1.04), (40, 255, 1.0)):
        mv.key("strip", f, y=120, opacity=o, scaleX=sx, tween="sineInOut")
        mv.key("foam", f, y=10, scaleX=sx + 0.1, scaleY=1, opacity=o, tween="sineInOut")
    out.append(arm)
    # breakables
    for name, painter in (("jar", jar_pics), ("crate", crate_pics)):
        whole, pieces = painter()
        arm = Arm(name)
        arm.picture(name + "_whole.png", whole)
        for k, pc in enumerate(pieces):
            arm.picture("%s_piece%d.png" % (name, k), pc)
        h = whole.h
        arm.bone("whole", None, 0, h / 2, z=1, displays=[name + "_whole.png"])
        for k in range(len(pieces)):
            arm.bone("piece%d" % k, None, 0, h / 2, z=2, displays=["%s_piece%d.png" % (name, k)], display=-1)
        arm.bone("0body", None, 0, 0, contours=[rect_contour(-whole.w / 2 + 4, 0, whole.w / 2 - 4, h - 4)])
        arm.event_bones()
        mv = arm.movement("idle", 60, loop=True)
        mv.key("whole", 0, display=0, y=h / 2, scaleY=1, tween="sineInOut")
        mv.key("whole", 30, display=0, y=h / 2, scaleY=1.0, tween="sineInOut")
        mv.key("whole", 60, display=0, y=h / 2, scaleY=1)
        mv = arm.movement("idlea", 40)
        mv.key("whole", 0, display=-1)
        for k in range(len(pieces)):
            a = math.pi * (0.15 + 0.7 * k / max(1, len(pieces) - 1))
            mv.key("piece%d" % k, 0, display=0, x=0, y=h / 2, rotation=0, tween="quadOut")
            mv.key("piece%d" % k, 30, display=0, x=math.cos(a) * 90, y=h / 2 + math.sin(a) * 50 - 30, rotation=(k * 97) % 360 - 180, opacity=255)
            mv.key("piece%d" % k, 40, display=0, x=math.cos(a) * 100, y=10, rotation=(k * 97) % 360 - 180, opacity=0)
        mv.event("sound", 0, "break")
        mv = arm.movement("hit", 12)
        mv.key("whole", 0, display=0, y=h / 2, rotation=0)
        mv.key("whole", 3, display=0, y=h / 2, rotation=6)
        mv.key("whole", 7, display=0, y=h / 2, rotation=-5)
        mv.key("whole", 12, display=0, y=h / 2, rotation=0)
        out.append(arm)
    return out


def jar_pics():
    ss = 3
    cv = Canvas(80 * ss, 96 * ss)
    cv.ellipse(40 * ss, 56 * ss, 36 * ss, 38 * ss, (170, 100, 60), grad=((210, 140, 90), (120, 70, 40), 18 * ss, 94 * ss))
    cv.rect(24 * ss, 6 * ss, 32 * ss, 18 * ss, (150, 90, 55))
    cv.rect(20 * ss, 4 * ss, 40 * ss, 6 * ss, (120, 70, 40))
    cv.rect(8 * ss, 50 * ss, 64 * ss, 14 * ss, (220, 60, 40))
    cv.rect(28 * ss, 44 * ss, 24 * ss, 26 * ss, (250, 220, 120))
    whole = cv.downsample(ss).outline((40, 20, 10), 1)
    pieces = [whole.sub(x, y, 40, 48) for x in (0, 40) for y in (0, 48)]
    return whole, pieces


def crate_pics():
    ss = 3
    cv = Canvas(90 * ss, 84 * ss)
    cv.rect(2 * ss, 2 * ss, 86 * ss, 80 * ss, (160, 110, 60))
    for k in range(4):
        cv.rect(2 * ss, (2 + k * 20) * ss, 86 * ss, 3 * ss, (110, 70, 40))
    cv.line(6 * ss, 6 * ss, 84 * ss, 78 * ss, 6 * ss, (120, 80, 45))
    cv.rect(2 * ss, 2 * ss, 8 * ss, 80 * ss, (120, 80, 45))
    cv.rect(80 * ss, 2 * ss, 8 * ss, 80 * ss, (120, 80, 45))
    whole = cv.downsample(ss).outline((40, 20, 10), 1)
    pieces = [whole.sub(x, y, 45, 42) for x in (0, 45) for y in (0, 42)]
    return whole, pieces


# ---------------------------------------------------------------- layout-embedded armatures
def title_anim():
    """"0fengmian.csb" tags 176 (movements 0 then 1) and 177 (movements 2 then 3)."""
    arm = Arm("fengmianAnimation")
    arm.picture("fm_cloud.png", _cloud_pic())
    arm.picture("fm_spark.png", E.spark((255, 230, 140), 180, 10))
    arm.picture("fm_monkey.png", C.portrait(C.HEROES["wukong"], "wukong", 90, bg=(200, 60, 40)))
    arm.bone("cloud", None, 0, 0, z=0, displays=["fm_cloud.png"], display=-1)
    arm.bone("hero", None, 0, 40, z=1, displays=["fm_monkey.png"], display=-1)
    arm.bone("spark", None, 0, 40, z=2, displays=["fm_spark.png"], display=-1)
    mv = arm.movement("cloudin", 50)               # 0: the cloud flies in (one-shot)
    mv.key("cloud", 0, display=0, x=-700, y=-60, scaleX=0.5, scaleY=0.5, tween="quadOut")
    mv.key("cloud", 50, display=0, x=0, y=0, scaleX=1, scaleY=1)
    mv.key("hero", 0, display=0, x=-700, y=-20, scaleX=0.5, scaleY=0.5, tween="quadOut")
    mv.key("hero", 50, display=0, x=0, y=40, scaleX=1, scaleY=1)
    mv = arm.movement("cloudloop", 120, loop=True)  # 1: it floats
    for f, y in ((0, 0), (60, 12), (120, 0)):
        mv.key("cloud", f, display=0, y=y, tween="sineInOut")
        mv.key("hero", f, display=0, y=40 + y, tween="sineInOut")
    mv = arm.movement("flash", 30)                 # 2: a flash (one-shot)
    mv.key("spark", 0, display=0, scaleX=0.2, scaleY=0.2, tween="quadOut")
    mv.key("spark", 30, display=0, scaleX=2.5, scaleY=2.5, opacity=0)
    mv = arm.movement("glow", 90, loop=True)       # 3: a slow glow
    mv.key("spark", 0, display=0, scaleX=1, scaleY=1, rotation=0, opacity=120)
    mv.key("spark", 90, display=0, scaleX=1, scaleY=1, rotation=120, opacity=120)
    return arm


def _cloud_pic():
    ss = 2
    cv = Canvas(320 * ss, 130 * ss)
    for dx, dy, r in ((0, 0, 1.0), (-0.9, 0.25, 0.7), (0.95, 0.2, 0.75), (-0.4, -0.35, 0.7), (0.45, -0.3, 0.65)):
        cv.ellipse(160 * ss + dx * 90 * ss, 70 * ss + dy * 60 * ss, r * 100 * ss, r * 60 * ss, (255, 250, 235))
    cv.polyline([(60 * ss, 90 * ss), (120 * ss, 70 * ss), (180 * ss, 92 * ss), (240 * ss, 74 * ss)], 5 * ss, (240, 200, 120))
    return cv.downsample(ss).outline((200, 150, 90), 1)


def cartoon_anim():
    """"12CG.csb" tag 169: the intro cartoon, one long one-shot movement in four scenes."""
    from .pictures import bg_mountain, bg_palace
    import random
    arm = Arm("cganimation")
    scenes = [bg_palace(random.Random(5)), bg_mountain(random.Random(6))]
    for k, sc in enumerate(scenes):
        arm.picture("cg_scene%d.png" % k, sc.scaled(0.5))
    arm.picture("cg_monkey.png", C.portrait(C.HEROES["wukong"], "wukong", 110, bg=(200, 60, 40)))
    arm.picture("cg_monk.png", C.portrait(C.HEROES["tangseng"], "tangseng", 110, bg=(220, 150, 40)))
    arm.picture("cg_seal.png", E.word_picture("500 YEARS", (255, 230, 150), 50))
    arm.picture("cg_free.png", E.word_picture("THE JOURNEY BEGINS", (255, 230, 150), 44))
    arm.picture("cg_spark.png", E.spark((255, 230, 140), 260, 12))
    for k in range(2):
        arm.bone("scene%d" % k, None, 0, 0, z=k, displays=["cg_scene%d.png" % k], display=-1)
    for b, f, z in (("monkey", "cg_monkey.png", 3), ("monk", "cg_monk.png", 3), ("spark", "cg_spark.png", 4), ("seal", "cg_seal.png", 5),
                    ("free", "cg_free.png", 5)):
        arm.bone(b, None, 0, 0, z=z, displays=[f], display=-1)
    mv = arm.movement("story", 480)
    mv.key("scene0", 0, display=0, scaleX=2, scaleY=2, opacity=0)
    mv.key("scene0", 30, display=0, scaleX=2, scaleY=2, opacity=255)
    mv.key("scene0", 220, display=0, scaleX=2.1, scaleY=2.1, opacity=255)
    mv.key("scene0", 240, display=-1, tween="none")
    mv.key("monkey", 30, display=0, x=-300, y=0, scaleX=1, scaleY=1, tween="quadOut")
    mv.key("monkey", 90, display=0, x=0, y=0, scaleX=1.2, scaleY=1.2)
    mv.key("monkey", 180, display=0, x=0, y=-500, scaleX=0.6, scaleY=0.6, tween="quadIn")
    mv.key("seal", 120, display=0, y=220, scaleX=2, scaleY=2, opacity=0, tween="quadOut")
    mv.key("seal", 140, display=0, y=220, scaleX=1, scaleY=1)
    mv.key("seal", 220, display=0, y=220, scaleX=1, scaleY=1, opacity=0)
    mv.key("scene1", 0, display=-1, tween="none")
    mv.key("scene1", 230, display=0, scaleX=2, scaleY=2, opacity=0)
    mv.key("scene1", 260, display=0, scaleX=2, scaleY=2, opacity=255)
    mv.key("scene1", 480, display=0, scaleX=2.1, scaleY=2.1, opacity=255)
    mv.key("monk", 0, display=-1, tween="none")
    mv.key("monk", 260, display=0, x=400, y=0, tween="quadOut")
    mv.key("monk", 330, display=0, x=150, y=0)
    mv.key("spark", 0, display=-1, tween="none")
    mv.key("spark", 340, display=0, x=-100, y=0, scaleX=0.2, scaleY=0.2, tween="quadOut")
    mv.key("spark", 380, display=0, x=-100, y=0, scaleX=2.5, scaleY=2.5, opacity=0)
    mv.key("monkey", 350, display=0, x=-500, y=0, scaleX=1, scaleY=1, tween="quadOut")
    mv.key("monkey", 400, display=0, x=-150, y=0, scaleX=1, scaleY=1)
    mv.key("free", 0, display=-1, tween="none")
    mv.key("free", 400, display=0, y=-250, scaleX=2, scaleY=2, opacity=0, tween="quadOut")
    mv.key("free", 420, display=0, y=-250, scaleX=1, scaleY=1)
    mv.key("free", 480, display=0, y=-250, scaleX=1, scaleY=1)
    return arm


PORTRAIT_STYLES = {
    "wukong": (C.HEROES["wukong"], (200, 60, 40)), "longnv": (C.HEROES["longnv"], (40, 150, 150)),
    "tangseng": (C.HEROES["tangseng"], (220, 150, 40)),
    "guanyin": (dict(head="girl", scale=1, pal=dict(skin=(255, 240, 230), hair=(250, 250, 255))), (240, 230, 200)),
    "tudi": (dict(head="monk", scale=1, pal=dict(skin=(240, 210, 180))), (140, 120, 90)),
}


def portrait_anim():
    """"uiduihua.csb" tag 100: one movement per speaker name."""
    arm = Arm("duihuaAnimation")
    boss_by_key = {b["key"]: b["id"] for b in D.BOSSES}
    disp = []
    for sp in D.SPEAKERS:
        if sp in PORTRAIT_STYLES:
            st, bg = PORTRAIT_STYLES[sp]
        elif sp in boss_by_key:
            st, bg = C.BOSS_STYLES[boss_by_key[sp] % len(C.BOSS_STYLES)], (120, 30, 30)
        else:
            st, bg = C.ENEMY_STYLES[0], (60, 60, 80)
        arm.picture("pt_%s.png" % sp, C.portrait(st, sp, 150, bg=bg))
        disp.append("pt_%s.png" % sp)
    arm.bone("face", None, 0, 0, displays=disp, display=-1)
    for i, sp in enumerate(D.SPEAKERS):
        mv = arm.movement(sp, 80, loop=True)
        mv.key("face", 0, display=i, y=0, scaleX=1, scaleY=1, tween="sineInOut")
        mv.key("face", 40, display=i, y=4, scaleX=1, scaleY=1.02, tween="sineInOut")
        mv.key("face", 80, display=i, y=0, scaleX=1, scaleY=1)
    return arm


# ---------------------------------------------------------------- hub preloads
# The loading scene preloads these five for the hub screens on every visit towards the hub;
# they are small looping pieces a hub layout can place (a missing one would only be skipped,
# with a warning per visit).
def _loop(mv, bone, dur, y=(0, 0), s=(1, 1), rot=(0, 0), op=(255, 255)):
    mid = dur // 2
    mv.key(bone, 0, display=0, y=y[0], scaleX=s[0], scaleY=s[0], rotation=rot[0], opacity=op[0], tween="sineInOut")
    mv.key(bone, mid, display=0, y=y[1], scaleX=s[1], scaleY=s[1], rotation=(rot[0] + rot[1]) / 2, opacity=op[1], tween="sineInOut")
    mv.key(bone, dur, display=0, y=y[0], scaleX=s[0], scaleY=s[0], rotation=rot[1], opacity=op[0])


def lianzhi_anim():
    """Refining furnace fire: "burn" loops, "flare" is a one-shot burst."""
    arm = single("lianzhianmation", {"glow": ("lz_glow.png", E.spark((255, 170, 60), 160, 10), 0),
                                      "fire": ("lz_fire.png", E.flame((255, 120, 30), 90, 120), 0)}, [])
    mv = arm.movement("burn", 40, True)
    _loop(mv, "glow", 40, s=(0.9, 1.05), op=(150, 220))
    _loop(mv, "fire", 40, y=(50, 56), s=(1, 1.08))
    mv = arm.movement("flare", 30)
    mv.key("glow", 0, display=0, scaleX=0.6, scaleY=0.6, tween="quadOut")
    mv.key("glow", 30, display=0, scaleX=1.8, scaleY=1.8, opacity=0)
    mv.key("fire", 0, display=0, y=50, scaleX=1, scaleY=1, tween="quadOut")
    mv.key("fire", 30, display=0, y=70, scaleX=1.4, scaleY=1.6, opacity=0)
    return arm


def temple_anim():
    """The hub's temple with a breathing halo behind it ("idle", looping)."""
    from .pictures import pagoda
    cv = Canvas(240, 260)
    pagoda(cv, 120, 258, 1.0, (170, 50, 35, 255), (60, 40, 35, 255))
    arm = single("temple", {"halo": ("tp_halo.png", E.ring((255, 220, 120), 200), 0),
                            "temple": ("tp_temple.png", cv.outline((30, 15, 10), 1), 0)}, [])
    mv = arm.movement("idle", 120, True)
    _loop(mv, "halo", 120, y=(170, 170), s=(0.95, 1.1), op=(120, 220))
    _loop(mv, "temple", 120, y=(130, 130))
    return arm


def tx3_anim():
    """A twinkle over a title word ("shine", looping)."""
    arm = single("tx3", {"star": ("tx3_star.png", E.spark((255, 250, 210), 90, 4), 0)}, [])
    mv = arm.movement("shine", 50, True)
    _loop(mv, "star", 50, s=(0.2, 1.0), rot=(0, 90), op=(0, 255))
    return arm


def ui_icon_anim():
    """A pulsing ring that marks a hub button ("pulse", looping)."""
    arm = single("icon", {"ring": ("ic_ring.png", E.ring((255, 210, 90), 110), 0)}, [])
    mv = arm.movement("pulse", 60, True)
    _loop(mv, "ring", 60, s=(0.9, 1.15), op=(255, 90))
    return arm


def zdc3_anim():
    """A slowly turning golden wheel behind the battle entry ("turn", looping)."""
    arm = single("zdc3", {"wheel": ("zdc_wheel.png", E.spark((250, 200, 80), 180, 12), 0)}, [])
    mv = arm.movement("turn", 240, True)
    mv.key("wheel", 0, display=0, rotation=0, opacity=200)
    mv.key("wheel", 240, display=0, rotation=360, opacity=200)
    return arm


HUB_ARMATURES = [("lianzhianmation/lianzhianmation", lianzhi_anim), ("temple/temple", temple_anim),
                 ("uianmation/ZI/tx3", tx3_anim), ("ui0/icon", ui_icon_anim), ("zdc3/zdc3", zdc3_anim)]


# ---------------------------------------------------------------- generate
def actor_armatures():
    """(path, Arm) of every battle actor armature (heroes, enemies, bosses)."""
    out = []
    for key in HERO_KEYS:
        arm, rig, info, style = C.make_hero(key)
        E.hero_skills(arm, key)
        out.append(("hero/%s/%s" % (key, key), arm))
    for e in D.ENEMIES:
        arm = C.make_enemy(e["id"])[0]
        out.append(("enemy/%s/%s" % (arm.name, arm.name), arm))
    for b in D.BOSSES:
        arm, rig, info, style = C.make_boss(b["id"])
        E.boss_skills(arm, b["id"], 1.0)
        out.append(("boss/%s/%s" % (arm.name, arm.name), arm))
    return out


def other_armatures():
    out = [("res", "arm/%dhskillword/%dhskillword" % (h + 1, h + 1), caption(h)) for h in range(3)]
    out += [("res", "arm/dajitxanimation/dajitxanimation", dajitx()),
            ("res", "arm/screenanimation/screenanimation", screenanim()),
            ("res", "arm/shuziAnimation/shuziAnimation", shuzi()),
            ("res", "arm/shuziAnimation/hitshuziAnimation", hitshuzi()),
            ("res", "arm/arrowAnimation/arrowAnimation", arrow_anim()),
            ("res", "arm/TX/TX", tx_anim()),
            ("res", "arm/transfergateAnimation/transfergateAnimation", transfer_gate()),
            ("res", "arm/d3ice/d3ice", ice()),
            ("res", "arm/iconAnimation/iconAnimation", icon_armature()),
            ("res", "arm/goodsAnimation/goodsAnimation", goods_armature()),
            ("res", "arm/tishiAnimation/tishiAnimation", tishi()),
            ("res", "arm/fingerAnimation/fingerAnimation", finger()),
            ("resui", "uianmation/uianmation", uianmation()),
            ("resui", "fengmianAnimation/fengmianAnimation", title_anim()),
            ("resui", "cganimation/cganimation", cartoon_anim()),
            ("resui", "duihuaAnimation/duihuaAnimation", portrait_anim())]
    out += [("resui", path, make()) for path, make in HUB_ARMATURES]
    for arm in deco_anims():
        out.append(("res", "decoanim/%s/%s" % (arm.name, arm.name), arm))
    return out


def generate(ctx):
    arms = {}
    for path, arm in actor_armatures():
        write_arm(ctx, "res", path, arm)
        arms[path] = arm
    for root, path, arm in other_armatures():
        write_arm(ctx, root, path, arm)
        arms[path] = arm
    ctx.shared["armatures"] = arms
