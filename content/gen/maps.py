"""Level maps res/tg1/00.tmx .. 55.tmx and res/tg1/shiwan.tmx, in Tiled's own XML style.

Conventions the game reads (kept here so the map files stay honest):
- tile 40 x 40, 18 rows = 720 points; the ground line is y = 160 from the bottom;
- object layers are dispatched by name: "hero", "field", "enemy", "boss", "all", and
  decoration layers whose name starts with "zs";
- for "hero"/"field"/"enemy"/"boss" the game uses the rectangle's bottom-left corner
  (y measured from the map bottom); for "zs" decorations it uses the rectangle's TOP edge
  as the base line of a picture, so a picture standing on the ground has its rectangle's
  top edge on the ground line and the rectangle hangs below it; an armature piece sits
  half its rectangle left of and below that corner (see ARM_BOX);
- every field is full height and at least 1280 wide (the activation zone starts 300 points
  inside a field); every wave activates as soon as it is the current one ("5activation" is
  the field width); bosses belong to wave 1 of the last field, which always has enemies;
- kinds a wave does not use are written as id -1 / num 0 (a missing id would read as 0).
"""
import random
from xml.sax.saxutils import quoteattr

from . import design

T = design.TILE
ROWS = design.MAP_ROWS
H = design.DESIGN_H
G = design.GROUND_Y

PROLOGUE = -1

# Rectangle of an animated or breakable piece. The piece is a node with its anchor in the
# middle of this rectangle and its armature at the rectangle's lower-left corner, i.e. half
# a rectangle left of and below the recorded point; the object is moved by that half so the
# armature's origin (its foot) lands on the planned spot and on the ground line.
ARM_BOX = 100


def _fields_count(c, j):
    n = [2, 2, 3, 3, 3, 3][j]
    if c >= 3 and j == 4:
        n = 4
    return n


def _waves_per_field(c, j):
    if c == 0:
        return 2
    return 2 if j < 2 else 3


def _wave_size(c, j, w):
    return 3 + (c + 1) // 2 + (1 if w >= 2 else 0) + (1 if j >= 4 else 0)


def _boss_of(level):
    """Boss type and level for a level id, or None."""
    from .data_tables import boss_level
    c, j = divmod(level, 6)
    if j == 5:
        return c, boss_level(level)
    if j == 3 and c >= 1:
        return c - 1, boss_level(level) - 1   # the previous chapter's boss comes back
    return None


def plan_level(level):
    """Pure description of one level; used by the maps and by the data tables."""
    from .data_tables import money_of_level, PROLOGUE_DROP
    rng = random.Random(7919 * (level + 2))
    if level == PROLOGUE:
        c, j = 0, 0
        far = design.PROLOGUE_FAR
    else:
        c, j = divmod(level, 6)
        far = design.CHAPTERS[c]["far"]
    kinds = design.CHAPTERS[c]["enemies"]
    plan = dict(level=level, chapter=c, far=far, fields=[], waves=[], bosses=[], statics=[],
                anims=[], breaks=[], scripts={})
    x = 1000
    gaps = []
    if level == PROLOGUE:
        field_specs = [(1280, [[(0, 2)], [(0, 3)]]), (1440, [[(0, 3)], [(0, 2), (1, 1)]])]
    else:
        field_specs = []
        nf = _fields_count(c, j)
        for f in range(nf):
            width = 1280 + 160 * rng.randrange(0, 3)
            waves = []
            for w in range(_waves_per_field(c, j)):
                size = _wave_size(c, j, w)
                # One signature kind per wave, sometimes mixed with a second one.
                main = kinds[rng.randrange(len(kinds))] if (f + w) else kinds[0]
                if size >= 4 and rng.random() < 0.6:
                    other = kinds[rng.randrange(len(kinds))]
                    if other == main:
                        waves.append([(main, size)])
                    else:
                        waves.append([(main, size - size // 3), (other, size // 3)])
                else:
                    waves.append([(main, size)])
            field_specs.append((width, waves))
    for f, (width, waves) in enumerate(field_specs):
        gap = 600 + 100 * rng.randrange(0, 4)
        if f == 0:
            gap = 0
        x += gap
        gaps.append((x - gap, x))
        plan["fields"].append(dict(order=f, x=x, width=width))
        for w, kinds_counts in enumerate(waves):
            plan["waves"].append(dict(field=f, wave=w, x=x + width // 2 - 100, width=200,
                                      kinds=kinds_counts, activation=width))
        x += width
    end = x + 640
    width_tiles = (end + T - 1) // T
    width_tiles += (-width_tiles) % 8          # whole ground tiles
    plan["width_tiles"] = width_tiles
    plan["width"] = width_tiles * T

    boss = (0, 2) if level == PROLOGUE else _boss_of(level)
    if boss:
        btype, blv = boss
        last = plan["fields"][-1]
        plan["bosses"].append(dict(type=btype, lv=blv, field=last["order"], wave=1,
                                   x=last["x"] + last["width"] - 320))

    # Scenery: statics behind the actors all along, animated pieces and breakables in the
    # walks between fields and at the field edges.
    statics = design.DECOR_STATIC[c]
    px = 120
    while px < plan["width"] - 300:
        name, w_, h_ = statics[rng.randrange(len(statics))]
        plan["statics"].append(dict(name=name, x=px, w=w_, h=h_, base=G + rng.choice([0, 6, 12]),
                                    flip=rng.randrange(2)))
        px += w_ + 180 + 40 * rng.randrange(0, 10)
    anim_names = design.DECOR_ANIM_BY_CHAPTER[c]
    spots = [f["x"] + 60 for f in plan["fields"]] + [f["x"] + f["width"] - 160 for f in plan["fields"]]
    for i, sx in enumerate(sorted(spots)):
        plan["anims"].append(dict(name=anim_names[i % len(anim_names)], x=sx, flip=i % 2,
                                  scale=1.0))
    break_spots = [600] + [g0 + (g1 - g0) // 2 for g0, g1 in gaps if g1 > g0]
    for f in plan["fields"]:
        break_spots.append(f["x"] + f["width"] // 3)
    for i, bx in enumerate(break_spots):
        kind = design.DECOR_BREAK[i % len(design.DECOR_BREAK)]
        hp = 40 if level == PROLOGUE else 60 + 40 * level
        plan["breaks"].append(dict(name=kind["name"], movement=kind["movement"], x=bx, hp=hp,
                                   money=money_of_level(max(level, 0)), goods=i % 8))

    if level == PROLOGUE:
        # Story and tutorial triggers (script ids in script/sceneScript1000.json).
        plan["scripts"] = {"hero": 1000, ("field", 0): 1001, ("wave", 0, 1): 1002,
                           ("field", 1): 1003, "boss": 1004}
    elif j == 0:
        plan["scripts"] = {"hero": 2000 + level}        # the chapter's opening dialogue
    elif j == 5:
        plan["scripts"] = {"boss": 2000 + level}        # the boss speaks when it appears
    plan["kills"] = sum(n for wv in plan["waves"] for _k, n in wv["kinds"])
    plan["money"] = money_of_level(max(level, 0))
    plan["drop_row"] = level if level >= 0 else PROLOGUE_DROP
    return plan


# ---------------------------------------------------------------- TMX writing
class _Props:
    def __init__(self):
        self.items = []

    def int(self, name, v):
        self.items.append((name, "int", str(int(v))))
        return self

    def float(self, name, v):
        self.items.append((name, "float", repr(float(v)) if float(v) != int(v) else str(int(v))))
        return self

    def str(self, name, v):
        self.items.append((name, None, v))
        return self

    def xml(self, indent):
        if not self.items:
            return ""
        out = [indent + "<properties>\n"]
        for name, typ, val in sorted(self.items, key=lambda t: t[0]):
            t = ' type="%s"' % typ if typ else ""
            out.append('%s <property name=%s%s value=%s/>\n' % (indent, quoteattr(name), t, quoteattr(val)))
        out.append(indent + "</properties>\n")
        return "".join(out)


def _script_props(p, script_id):
    if script_id is not None:
        p.int("z0scripttype", 4).int("z1scriptid", script_id)
    return p


def render_tmx(plan):
    c = plan["chapter"]
    wt = plan["width_tiles"]
    ground_img, grass_img = design.TILESETS[c]
    gw, gh = design.GROUND_TILE
    fw, fh = design.FRONT_TILE
    out = []
    layer_id = [0]
    obj_id = [0]

    def next_layer():
        layer_id[0] += 1
        return layer_id[0]

    def next_obj():
        obj_id[0] += 1
        return obj_id[0]

    body = []
    # Tile layers: the ground band (behind the actors) and front grass tufts.
    ground = [[0] * wt for _ in range(ROWS)]
    for col in range(0, wt, gw // T):
        ground[ROWS - 1][col] = 1
    grass = [[0] * wt for _ in range(ROWS)]
    rng = random.Random(31 * (plan["level"] + 5))
    col = 3
    while col < wt - fw // T:
        grass[ROWS - 4][col] = 2       # lower-left at 120 pt: tufts up to the ground line
        col += 6 + rng.randrange(0, 10)
    for name, grid in (("ground", ground), ("grass", grass)):
        lines = [",".join(str(v) for v in row) for row in grid]
        body.append(' <layer id="%d" name="%s" width="%d" height="%d">\n' % (next_layer(), name, wt, ROWS))
        body.append('  <data encoding="csv">\n' + ",\n".join(lines) + "\n</data>\n </layer>\n")

    def group(name, objects):
        body.append(' <objectgroup id="%d" name="%s">\n' % (next_layer(), name))
        for o in objects:
            oid = next_obj()
            attrs = 'id="%d"' % oid
            if o.get("name"):
                attrs += " name=%s" % quoteattr(o["name"])
            attrs += ' x="%d" y="%d" width="%d" height="%d"' % (o["x"], o["y"], o["w"], o["h"])
            props = o["props"].xml("   ")
            if props:
                body.append("  <object %s>\n%s  </object>\n" % (attrs, props))
            else:
                body.append("  <object %s/>\n" % attrs)
        body.append(" </objectgroup>\n")

    scripts = plan["scripts"]
    # Decorations first so they sit under the gameplay objects in Tiled's layer list.
    group("zsback", [dict(name=s["name"], x=s["x"], y=H - s["base"], w=s["w"], h=s["h"],
                          props=_Props().int("0type", 0).int("1layer", 0).int("2clearing", 0)
                          .str("3name", s["name"]).int("4fanxiang", s["flip"]))
                     for s in plan["statics"]])
    group("zsanim", [dict(name=a["name"], x=a["x"] + ARM_BOX // 2, y=H - G - ARM_BOX // 2, w=ARM_BOX, h=ARM_BOX,
                          props=_Props().int("0type", 1).int("1layer", 0).int("2clearing", 0)
                          .str("3filename", a["name"])
                          .str("4listname", _anim_movement(a["name"]))
                          .int("5fanxiang", a["flip"]).float("6suofang", a["scale"]))
                     for a in plan["anims"]])
    group("zsbreak", [dict(name=b["name"], x=b["x"] + ARM_BOX // 2, y=H - G - ARM_BOX // 2, w=ARM_BOX, h=ARM_BOX,
                           props=_Props().int("0type", 2).int("1layer", 0).int("2clearing", 1)
                           .str("3filename", b["name"]).str("4listname", b["movement"])
                           .int("5fanxiang", 0).float("6suofang", 1.0).int("7hp", b["hp"])
                           .int("8money", b["money"]).int("9goods", b["goods"]))
                      for b in plan["breaks"]])
    group("hero", [dict(name="start", x=240, y=H - G - 200, w=80, h=200,
                        props=_script_props(_Props(), scripts.get("hero")))])
    group("field", [dict(name="field%d" % f["order"], x=f["x"], y=0, w=f["width"], h=H,
                         props=_script_props(_Props().int("0type", f["order"]),
                                             scripts.get(("field", f["order"]))))
                    for f in plan["fields"]])
    waves = []
    for wv in plan["waves"]:
        p = _Props().int("0field", wv["field"]).int("1wave", wv["wave"])
        kinds = list(wv["kinds"]) + [(-1, 0)] * (3 - len(wv["kinds"]))
        for slot, (kid, num) in zip((2, 3, 4), kinds):
            p.int("%did" % slot, kid).int("%dnum" % slot, num)
        p.float("5activation", wv["activation"])
        _script_props(p, scripts.get(("wave", wv["field"], wv["wave"])))
        waves.append(dict(name="f%dw%d" % (wv["field"], wv["wave"]), x=wv["x"], y=H - G - 200,
                          w=wv["width"], h=200, props=p))
    group("enemy", waves)
    bosses = []
    for b in plan["bosses"]:
        p = (_Props().int("0type", b["type"]).int("1wave", b["wave"]).int("2field", b["field"])
             .float("3view", 150).float("4viewfloat", 60).float("5activation", 0)
             .int("6attribute", 2).int("7lv", b["lv"]).int("8speed", 130)
             .float("9view", 360).float("10viewfloat", 100).float("11view", 520)
             .float("12viewfloat", 120).float("13yunhp", _stun_allowance(b)))
        _script_props(p, scripts.get("boss"))
        bosses.append(dict(name=design.BOSSES[b["type"]]["key"], x=b["x"], y=H - G - 300, w=200,
                           h=300, props=p))
    if bosses:
        group("boss", bosses)
    from .data_tables import drop_rows
    drop = {r["id"]: r for r in drop_rows()}[plan["drop_row"]]
    group("all", [dict(name="settings", x=0, y=0, w=120, h=80,
                       props=_Props().float("0exp", 0).str("1bj", plan["far"])
                       .int("2money", plan["money"]).float("3moneyPro", 0.5)
                       .int("4equip", drop["xiangzi"]).float("5equipPro", drop["lv1"])
                       .int("6equipNum", drop["equipnum"]).int("7goods", 0)
                       .float("8goodsPro", drop["goodspro"]))])

    out.append('<?xml version="1.0" encoding="UTF-8"?>\n')
    out.append('<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
               'width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0" '
               'nextlayerid="%d" nextobjectid="%d">\n'
               % (wt, ROWS, T, T, layer_id[0] + 1, obj_id[0] + 1))
    for firstgid, name, img, (w, h), lay in ((1, "ground", ground_img, (gw, gh), 0),
                                              (2, "grass", grass_img, (fw, fh), 1)):
        out.append(' <tileset firstgid="%d" name="%s" tilewidth="%d" tileheight="%d" tilecount="1" columns="1">\n'
                   % (firstgid, name, w, h))
        out.append('  <image source="%s" width="%d" height="%d"/>\n' % (img, w, h))
        out.append('  <tile id="0">\n')
        out.append(_Props().int("0type", 0).int("1layer", lay).int("2clearing", 0).xml("   "))
        out.append('  </tile>\n </tileset>\n')
    out.extend(body)
    out.append("</map>\n")
    return "".join(out)


def _anim_movement(name):
    for a in design.DECOR_ANIM:
        if a["name"] == name:
            return a["movement"]
    raise KeyError(name)


def _stun_allowance(b):
    from .data_tables import person_rows
    row = [r for r in person_rows() if r["leixing"] == 2 and r["id"] == b["type"]][0]
    L = b["lv"]
    hp = L * L * row["life_a"] + L * row["life_b"] + row["life_c"]
    return int(hp * 0.15)


def all_levels():
    return list(range(36)) + [PROLOGUE]


def map_name(level):
    return "shiwan.tmx" if level == PROLOGUE else design.level_file(level)


def generate(ctx):
    plans = {}
    for level in all_levels():
        plan = plan_level(level)
        plans[level] = plan
        ctx.write_text("res", "tg1/" + map_name(level), render_tmx(plan))
    ctx.shared["plans"] = plans
