#!/usr/bin/env python3
"""Content check: the committed resources are what the generator makes, and they hold
together the way the game reads them.

  python3 content/check.py               everything
  python3 content/check.py --no-regen    skip the regeneration (quicker while editing)

Exits non-zero with one line per problem. Checks:
- regeneration into a temporary folder reproduces content/manifest.sha256, and the
  committed res/ and resui/ match the manifest byte for byte (no missing or extra files);
- the nine data tables: required ids, value ranges and every cross-reference between
  them (boxes, drops, recipes, goods, tasks) and to resources (sounds, icons, texts);
- every map: one hero start, an "all" object naming an existing far picture, full-height
  fields wider than 300 points, waves and bosses that name existing fields, enemy and boss
  ids with data rows and armatures, decorations with their pictures/armatures and a scale,
  tileset pictures, script triggers that name scripts of the level's script file;
- every script file: ids unique across files, steps without gaps, conditional scripts,
  valid commands, dialogue places and tutorial anchors;
- every map renders with Tiled's tmxrasterizer and comes back unchanged when Tiled saves
  it (content/check_maps.sh);
- with the engine's asset-inspect tool (when built): every map reads, the hero start
  stands on the ground line, the tile set pictures exist.
"""
import argparse
import hashlib
import json
import os
import plistlib
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

CONTENT = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(CONTENT)
TREE = REPO          # the tree whose res/ and resui/ are checked (--tree)
sys.path.insert(0, CONTENT)

from gen import design  # noqa: E402

ROOTS = ("res", "resui")
problems = []


def fail(msg):
    problems.append(msg)


def exists(rel):
    return any(os.path.isfile(os.path.join(TREE, r, rel)) for r in ROOTS)


def armature_exists(path):
    """An armature load path P needs P.ExportJson or P.csb and the image pair P0.png/P0.plist."""
    desc = exists(path + ".ExportJson") or exists(path + ".csb")
    pair = exists(path + "0.png") and exists(path + "0.plist")
    return desc and pair


# ---------------------------------------------------------------- manifest
def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            h.update(chunk)
    return h.hexdigest()


def read_manifest(path):
    entries = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("# "):
                continue
            digest, rel = line.split("  ", 1)
            entries[rel] = digest
    return entries


def check_committed(manifest):
    on_disk = set()
    for root in ROOTS:
        base = os.path.join(REPO, root)
        for dirpath, _dirs, files in os.walk(base):
            for name in files:
                rel = os.path.relpath(os.path.join(dirpath, name), REPO).replace(os.sep, "/")
                on_disk.add(rel)
    for rel in sorted(set(manifest) - on_disk):
        fail("manifest: %s is listed but missing from the tree" % rel)
    for rel in sorted(on_disk - set(manifest)):
        fail("manifest: %s is in the tree but not generated (stale file?)" % rel)
    for rel in sorted(on_disk & set(manifest)):
        if sha256(os.path.join(REPO, rel)) != manifest[rel]:
            fail("manifest: %s differs from the generated file (regenerate and commit)" % rel)


def check_regeneration(manifest):
    with tempfile.TemporaryDirectory(prefix="jw-content-") as tmp:
        r = subprocess.run([sys.executable, os.path.join(CONTENT, "generate.py"), "--out", tmp],
                           capture_output=True, text=True)
        if r.returncode != 0:
            fail("generate.py failed:\n" + r.stdout[-2000:] + r.stderr[-4000:])
            return
        fresh = read_manifest(os.path.join(tmp, "manifest.sha256"))
    for rel in sorted(set(fresh) | set(manifest)):
        if rel not in fresh:
            fail("regeneration: %s is in the manifest but no longer generated" % rel)
        elif rel not in manifest:
            fail("regeneration: %s is generated but not in the committed manifest" % rel)
        elif fresh[rel] != manifest[rel]:
            fail("regeneration: %s is not reproduced byte for byte" % rel)


# ---------------------------------------------------------------- data tables
INT_KEYS = {
    "PersonData.json": ["leixing", "id", "imgname"],
    "EquipsData.json": ["id", "gradelevel", "pipei", "bujian", "naili", "att", "fangyu", "baoji",
                        "shuxing", "jianshe", "quanneng", "jingtong", "baoli", "huifu", "a",
                        "a_num", "b", "b_num", "c", "c_num", "zhanli", "shoujia"],
    "SkillsData.json": ["hero", "id"],
    "GoodsData.json": ["id", "bujian", "shoujia", "diaoluo", "num"],
    "BoxData.json": ["id"],
    "EquipDownData.json": ["id", "xiangzi", "equipnum", "goods", "total1yuanbao", "total2id",
                           "total3money", "add", "addlv"],
    "SceneData.json": ["sceneid", "0lv", "1lv", "2lv", "3lv", "4lv", "5lv", "exp", "money",
                       "attribute"],
    "luckData.json": ["id"],
    "TaskData.json": ["id", "yuanbao", "money", "nameid", "num", "startnum", "lvnum", "imgname"],
}
NUM_KEYS = {
    "PersonData.json": ["life_a", "life_b", "life_c", "att_a", "att_b", "fangyu_a", "fangyu_b",
                        "baoji_a", "baoji_b", "speed", "view", "viewfloat"],
    "SkillsData.json": ["a", "a1", "b2", "b1"],
    "EquipDownData.json": ["lv1", "lv2", "lv3", "lv4", "lv5", "goodspro"],
    "SceneData.json": ["moneypro"],
    "luckData.json": ["lv1", "lv2", "lv3", "lv4"],
}
ID_LISTS = {"BoxData.json": ["bianhao"], "luckData.json": ["bianhao"]}


def id_list(text):
    # The game's reader: "a|b|c"; an empty text is {0}; empty inner pieces are not allowed.
    if not re.fullmatch(r"-?\d+(\|-?\d+)*", text):
        return None
    return [int(p) for p in text.split("|")]


def load_tables():
    tables = {}
    for name in sorted(INT_KEYS):
        path = os.path.join(TREE, "res", "data", name)
        try:
            with open(path, encoding="utf-8") as f:
                rows = json.load(f)
        except (OSError, ValueError) as e:
            fail("data/%s: cannot be read: %s" % (name, e))
            rows = []
        if not isinstance(rows, list):
            fail("data/%s: the root is not an array" % name)
            rows = []
        for i, row in enumerate(rows):
            if not isinstance(row, dict):
                fail("data/%s row %d: not an object" % (name, i))
                continue
            for k in INT_KEYS[name]:
                if k in row and (not isinstance(row[k], int) or isinstance(row[k], bool)):
                    fail("data/%s row %d: %s must be a JSON integer (got %r)" % (name, i, k, row[k]))
            for k in NUM_KEYS.get(name, []):
                if k in row and not isinstance(row[k], (int, float)):
                    fail("data/%s row %d: %s must be a number" % (name, i, k))
            for k in ID_LISTS.get(name, []):
                if k in row and id_list(row[k]) is None:
                    fail("data/%s row %d: %s %r is not an id list a|b|c" % (name, i, k, row[k]))
        tables[name] = [r for r in rows if isinstance(r, dict)]
    return tables


def by_id(rows, key="id"):
    return {r.get(key): r for r in rows}


def check_tables(t, strings):
    person = {(r.get("leixing"), r.get("id")): r for r in t["PersonData.json"]}
    for h in range(3):
        if (0, h) not in person:
            fail("PersonData: hero row (0, %d) missing" % h)
    for key, r in person.items():
        if key[0] not in (0, 1, 2):
            fail("PersonData: leixing %r is not 0, 1 or 2" % (key[0],))
        snd = r.get("diesound", "")
        if snd and not exists("music/sound/%s.ogg" % snd):
            fail("PersonData %s: diesound music/sound/%s.ogg missing" % (key, snd))
        if key[0] == 1:
            if not exists("bossicon/%d.png" % r.get("imgname", 0)):
                fail("PersonData enemy %d: icon bossicon/%d.png missing" % (key[1], r.get("imgname", 0)))
            if r.get("speed", 0) <= 0:
                fail("PersonData enemy %d: speed must be above 0" % key[1])
            if not r.get("chname"):
                fail("PersonData enemy %d: chname empty" % key[1])
    equips = by_id(t["EquipsData.json"])
    for i in range(111):
        if i not in equips:
            fail("EquipsData: id %d missing (0..110 must be contiguous)" % i)
    for eid, r in equips.items():
        if not 0 <= r.get("bujian", -1) <= 7:
            fail("EquipsData %s: bujian %r outside 0..7" % (eid, r.get("bujian")))
        if not 0 <= r.get("pipei", -1) <= 3:
            fail("EquipsData %s: pipei %r outside 0..3" % (eid, r.get("pipei")))
        if not 0 <= r.get("gradelevel", -1) <= 4:
            fail("EquipsData %s: gradelevel outside 0..4" % eid)
        if r.get("bujian") == 1 and not 0 <= r.get("shuxing", 0) <= 5:
            fail("EquipsData %s: element (shuxing) outside 0..5" % eid)
        if not r.get("name"):
            fail("EquipsData %s: name empty" % eid)
    first_eqs = {0: [0, 30, 35, 40, 45, 50], 1: [1, 55, 60, 65, 70, 75], 2: [2, 80, 85, 90, 95, 100]}
    for h, ids in first_eqs.items():
        parts = [equips[i]["bujian"] for i in ids if i in equips]
        if parts and parts[0] != 0:
            fail("EquipsData: starting weapon %d of hero %d is not part 0" % (ids[0], h))
        non7 = [p for p in parts if p != 7]
        if len(non7) != len(set(non7)):
            fail("EquipsData: starting equipment of hero %d shares parts %s" % (h, parts))
        for i in ids:
            if i in equips and equips[i]["pipei"] not in (0, h + 1):
                fail("EquipsData: starting item %d does not fit hero %d" % (i, h))
    goods = by_id(t["GoodsData.json"])
    for gid in list(range(8)) + list(range(9, 15)):
        if gid not in goods:
            fail("GoodsData: id %d missing" % gid)
    for eid in range(105, 111):
        r = equips.get(eid)
        if not r:
            continue
        for k in ("a", "b", "c"):
            g, n = r.get(k, 0), r.get(k + "_num", 0)
            if n <= 0:
                fail("EquipsData recipe %d: %s_num must be above 0" % (eid, k))
            if g not in goods:
                fail("EquipsData recipe %d: material %s = goods %d has no row" % (eid, k, g))
            elif not 0 <= g <= 7:
                fail("EquipsData recipe %d: material goods %d can never drop (only 0..7 drop)" % (eid, g))
            elif goods[g].get("shoujia", 0) <= 0:
                fail("EquipsData recipe %d: material goods %d has no price" % (eid, g))
    skills = {(r.get("hero"), r.get("id")): r for r in t["SkillsData.json"]}
    for h in range(3):
        for i in range(4):
            if (h, i) not in skills:
                fail("SkillsData: row hero %d id %d missing" % (h, i))
            elif not skills[(h, i)].get("miaoshu"):
                fail("SkillsData: hero %d skill %d has no name (miaoshu)" % (h, i))
            if not exists("kvoldui/%dskill%d.png" % (h + 1, i + 1)):
                fail("kvoldui/%dskill%d.png missing (HUD icon of hero %d skill %d)" % (h + 1, i + 1, h, i))
    boxes = by_id(t["BoxData.json"])
    for bid, r in boxes.items():
        for eid in id_list(r.get("bianhao", "")) or []:
            if eid not in equips:
                fail("BoxData %s: equipment %d has no row" % (bid, eid))
    drops = by_id(t["EquipDownData.json"])
    for lv in list(range(36)) + [1000]:
        if lv not in drops:
            fail("EquipDownData: row %d missing" % lv)
    for did, r in drops.items():
        if r.get("xiangzi") not in boxes:
            fail("EquipDownData %s: xiangzi %r names no box" % (did, r.get("xiangzi")))
        if r.get("total2id") not in drops:
            fail("EquipDownData %s: total2id %r names no drop row" % (did, r.get("total2id")))
        for k in ("lv1", "lv2", "lv3", "lv4", "lv5", "goodspro"):
            if not 0 <= r.get(k, 0) <= 1:
                fail("EquipDownData %s: %s outside 0..1" % (did, k))
    scenes = by_id(t["SceneData.json"], "sceneid")
    for lv in list(range(36)) + [100]:
        if lv not in scenes:
            fail("SceneData: row %d missing" % lv)
        else:
            for w in range(6):
                if scenes[lv].get("%dlv" % w, 0) < 1:
                    fail("SceneData %d: %dlv must be at least 1" % (lv, w))
    tasks = by_id(t["TaskData.json"])
    for i in range(len(tasks)):
        if i not in tasks:
            fail("TaskData: ids must run 0..%d without gaps (%d missing)" % (len(tasks) - 1, i))
    for i in range(6):
        if i not in tasks:
            fail("TaskData: task %d missing" % i)
    for tid, r in tasks.items():
        if not exists("image/task%d.png" % r.get("imgname", 0)):
            fail("TaskData %s: icon image/task%d.png missing" % (tid, r.get("imgname", 0)))
        if r.get("yuanbao", 0) <= 0 and r.get("money", 0) <= 0:
            fail("TaskData %s: no reward" % tid)
    if 0 in tasks:
        r = tasks[0]
        target = r.get("startnum", 0)
        for _ in range(12):
            if target > 0 and ("level%d" % target) not in strings:
                fail("utf8strings: task 0 target text level%d missing" % target)
            target += max(r.get("lvnum", 0), 1)
    return person


TEXT_KEYS = ["naili", "gongji", "fangyu", "baoji", "jianshe", "quanneng", "zhuanjing", "baoli",
             "huifu", "dengji", "wukong", "longnv", "tangseng", "ci", "tongyong", "zhanli",
             "shengming", "shanghai", "jnjc", "gjjc", "zuigao", "qianghua", "shuliang", "huode",
             "yuanbao", "jinqian"]


def load_strings():
    path = os.path.join(TREE, "res", "font", "utf8strings.xml")
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as e:
        fail("font/utf8strings.xml: %s" % e)
        return {}
    d = root.find("dict")
    if root.tag != "plist" or d is None:
        fail("font/utf8strings.xml: not a property-list dictionary")
        return {}
    items = list(d)
    table = {}
    for k, v in zip(items[0::2], items[1::2]):
        if k.tag != "key" or v.tag != "string":
            fail("font/utf8strings.xml: key/string pairs expected")
            break
        table[k.text or ""] = v.text or ""
    for k in TEXT_KEYS:
        if not table.get(k):
            fail("font/utf8strings.xml: key %s missing or empty" % k)
    return table


# ---------------------------------------------------------------- maps
def props_of(el):
    out = {}
    p = el.find("properties")
    if p is not None:
        for q in p.findall("property"):
            out[q.get("name")] = q.get("value", q.text or "")
    return out


def as_int(text):
    m = re.match(r"\s*[-+]?\d+", text or "")
    return int(m.group(0)) if m else 0


def as_num(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return 0.0


def script_ids_of(level):
    path = os.path.join(TREE, "res", "script", "sceneScript%d.json" % level)
    if not os.path.exists(path):
        return set()
    with open(path, encoding="utf-8") as f:
        return {r.get("scriptid") for r in json.load(f) if isinstance(r, dict)}


def check_map(rel, level, person, strings):
    where = "tg1/" + rel
    try:
        root = ET.parse(os.path.join(TREE, "res", "tg1", rel)).getroot()
    except (OSError, ET.ParseError) as e:
        fail("%s: %s" % (where, e))
        return
    if root.get("orientation") != "orthogonal":
        fail("%s: orientation must be orthogonal" % where)
    tw, th = as_int(root.get("tilewidth")), as_int(root.get("tileheight"))
    mw, mh = as_int(root.get("width")) * tw, as_int(root.get("height")) * th
    if mh != 720:
        fail("%s: map height is %d points, expected 720" % (where, mh))
    for ts in root.findall("tileset"):
        img = ts.find("image")
        if img is None or not exists("tg1/" + img.get("source", "")):
            fail("%s: tileset %s picture tg1/%s missing" % (where, ts.get("name"), img.get("source") if img is not None else "?"))
    for layer in root.findall("layer"):
        data = layer.find("data")
        if data is None or data.get("encoding") != "csv":
            fail("%s: tile layer %s is not CSV encoded" % (where, layer.get("name")))
    groups = {}
    for g in root.findall("objectgroup"):
        groups.setdefault(g.get("name"), []).extend(g.findall("object"))

    def box(o):
        x, y = as_num(o.get("x")), as_num(o.get("y"))
        w, h = as_num(o.get("width")), as_num(o.get("height"))
        return x, mh - y - h, w, h    # bottom-left, y up, as the game reads it

    scripts = script_ids_of(1000 if level < 0 else level)
    script_used = []

    def script_of(o, what):
        p = props_of(o)
        if "z1scriptid" in p or "z0scripttype" in p:
            if as_int(p.get("z0scripttype")) != 4:
                fail("%s: %s has a script id but z0scripttype is not 4" % (where, what))
            sid = as_int(p.get("z1scriptid", "-1"))
            if sid not in scripts:
                fail("%s: %s names script %d, not in its script file" % (where, what, sid))
            script_used.append(sid)

    heroes = groups.get("hero", [])
    if len(heroes) != 1:
        fail("%s: %d hero start objects, expected exactly one" % (where, len(heroes)))
    for o in heroes:
        x = box(o)[0]
        if not 0 <= x < mw:
            fail("%s: hero start outside the map" % where)
        script_of(o, "hero start")
    alls = groups.get("all", [])
    if len(alls) != 1:
        fail("%s: %d \"all\" objects, expected one" % (where, len(alls)))
    for o in alls:
        p = props_of(o)
        if not p.get("1bj") or not exists("bg/" + p["1bj"]):
            fail("%s: \"all\" 1bj %r names no picture under bg/" % (where, p.get("1bj")))
        if not 0 <= as_num(p.get("3moneyPro")) <= 1:
            fail("%s: 3moneyPro outside 0..1" % where)
    fields = {}
    for o in groups.get("field", []):
        x, y, w, h = box(o)
        order = as_int(props_of(o).get("0type"))
        if order in fields:
            fail("%s: two fields with order %d" % (where, order))
        fields[order] = (x, y, w, h)
        if w <= 300:
            fail("%s: field %d is %g wide; it must be wider than 300 points" % (where, order, w))
        if not (y <= 160 and y + h >= 160 + 300):
            fail("%s: field %d does not span the ground line and jump height" % (where, order))
        if x < 0 or x + w > mw:
            fail("%s: field %d leaves the map" % (where, order))
        script_of(o, "field %d" % order)
    if not fields:
        fail("%s: no field" % where)
    waves = {}
    for o in groups.get("enemy", []):
        p = props_of(o)
        f, w = as_int(p.get("0field")), as_int(p.get("1wave"))
        what = "wave %d of field %d" % (w, f)
        if f not in fields:
            fail("%s: %s names no field" % (where, what))
        total = 0
        for slot in ("2", "3", "4"):
            if slot + "id" not in p or slot + "num" not in p:
                fail("%s: %s lacks %sid/%snum (a missing id reads as enemy 0)" % (where, what, slot, slot))
                continue
            eid, num = as_int(p[slot + "id"]), as_int(p[slot + "num"])
            if num > 0:
                total += num
                if (1, eid) not in person:
                    fail("%s: %s uses enemy %d without a Person row" % (where, what, eid))
                arm = "enemy/enemy-0%d/enemy-0%d" % (eid + 1, eid + 1)
                if not armature_exists(arm):
                    fail("%s: %s uses enemy %d without armature %s" % (where, what, eid, arm))
            elif eid >= 0:
                fail("%s: %s kind %s has id %d but no enemies (write id -1)" % (where, what, slot, eid))
        if w > 5:
            fail("%s: %s has no enemy level in SceneData (waves 0..5)" % (where, what))
        waves[(f, w)] = waves.get((f, w), 0) + total
        script_of(o, what)
    for f in fields:
        if not any(n > 0 for (ff, _w), n in waves.items() if ff == f):
            fail("%s: field %d has no enemies" % (where, f))
    for o in groups.get("boss", []):
        p = props_of(o)
        t = as_int(p.get("0type"))
        what = "boss %d" % t
        if (2, t) not in person:
            fail("%s: %s without a Person row" % (where, what))
        arm = "boss/BOSS-%d/BOSS-%d" % (t + 1, t + 1)
        if not armature_exists(arm):
            fail("%s: %s without armature %s" % (where, what, arm))
        if not exists("bossicon/%d.png" % t):
            fail("%s: %s without icon bossicon/%d.png" % (where, what, t))
        if not strings.get("bossname%d" % t):
            fail("%s: %s without text bossname%d" % (where, what, t))
        key = (as_int(p.get("2field")), as_int(p.get("1wave")))
        if waves.get(key, 0) <= 0:
            fail("%s: %s is tied to wave %d of field %d, which has no enemies (the level could "
                 "never be won)" % (where, what, key[1], key[0]))
        if as_int(p.get("7lv")) < 1:
            fail("%s: %s level below 1" % (where, what))
        if as_num(p.get("8speed")) <= 0:
            fail("%s: %s speed must be above 0" % (where, what))
        for v in ("3view", "9view", "11view"):
            if as_num(p.get(v)) <= 0:
                fail("%s: %s %s must be above 0" % (where, what, v))
        script_of(o, what)
    for name, objs in groups.items():
        if not name.startswith("zs"):
            continue
        for o in objs:
            p = props_of(o)
            typ = as_int(p.get("0type"))
            what = "decoration in %s" % name
            if typ == 0:
                if not exists("tg1/" + p.get("3name", "")):
                    fail("%s: %s picture tg1/%s missing" % (where, what, p.get("3name")))
            elif typ in (1, 2):
                f = p.get("3filename", "")
                if not armature_exists("decoanim/%s/%s" % (f, f)):
                    fail("%s: %s armature decoanim/%s/%s missing" % (where, what, f, f))
                if not p.get("4listname"):
                    fail("%s: %s has no movement (4listname)" % (where, what))
                if as_num(p.get("6suofang")) <= 0:
                    fail("%s: %s has no scale (6suofang), it would be invisible" % (where, what))
                if typ == 2 and as_int(p.get("7hp")) <= 0:
                    fail("%s: %s breakable without hit points" % (where, what))
            else:
                fail("%s: %s type %d unknown" % (where, what, typ))
            if as_int(p.get("1layer")) not in (0, 1):
                fail("%s: %s is on layer %s, which nothing draws" % (where, what, p.get("1layer")))
    if len(script_used) != len(set(script_used)):
        fail("%s: one script id is triggered by two objects" % where)


def check_maps(person, strings):
    names = [design.level_file(n) for n in range(36)] + ["shiwan.tmx"]
    levels = list(range(36)) + [-1]
    for rel, level in zip(names, levels):
        if not os.path.exists(os.path.join(TREE, "res", "tg1", rel)):
            fail("tg1/%s missing" % rel)
            continue
        check_map(rel, level, person, strings)


# ---------------------------------------------------------------- scripts
def check_scripts():
    folder = os.path.join(TREE, "res", "script")
    owner = {}
    if not os.path.isdir(folder):
        fail("script/: missing")
        return
    for name in sorted(os.listdir(folder)):
        where = "script/" + name
        if not re.fullmatch(r"uiScript\.json|sceneScript\d+\.json", name):
            fail("%s: the game never loads this file name" % where)
        try:
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                rows = json.load(f)
        except (OSError, ValueError) as e:
            fail("%s: %s" % (where, e))
            continue
        if not isinstance(rows, list):
            fail("%s: root is not an array" % where)
            continue
        steps = {}
        for r in rows:
            sid = r.get("scriptid")
            if not isinstance(sid, int):
                fail("%s: a row without an integer scriptid" % where)
                continue
            if owner.setdefault(sid, name) != name:
                fail("%s: script id %d is also used in %s (ids must be unique)" % (where, sid, owner[sid]))
            steps.setdefault(sid, {})[r.get("step")] = r
        for sid, st in steps.items():
            what = "%s script %d" % (where, sid)
            if sorted(st) != list(range(len(st))):
                fail("%s: steps %s are not numbered 0..n-1 without gaps" % (what, sorted(st)))
                continue
            s0 = st[0]
            if s0.get("judtype") != 0:
                fail("%s: unconditional (judtype must be 0, or a screen scan restarts it)" % what)
            var = s0.get("0variable")
            if var not in (0, 1, 3, 5):
                fail("%s: condition on variable %r, which no command can change" % (what, var))
            changes = [r for r in st.values() if r.get("scrtype") == 0 and r.get("0variable1") == var]
            if not any(r.get("0whilenum") != s0.get("0ifnum") for r in changes):
                fail("%s: never changes its condition variable %s, it would run again" % (what, var))
            for n, r in st.items():
                t = r.get("scrtype")
                if t == 0:
                    if r.get("0variable1") not in range(8):
                        fail("%s step %d: command %r outside 0..7" % (what, n, r.get("0variable1")))
                elif t == 1:
                    if r.get("1place") not in (0, 1):
                        fail("%s step %d: dialogue place must be 0 or 1" % (what, n))
                    if r.get("1place") == 1 and r.get("1name") not in design.SPEAKERS:
                        fail("%s step %d: speaker %r has no portrait movement" % (what, n, r.get("1name")))
                    if not r.get("1dialogue"):
                        fail("%s step %d: empty dialogue" % (what, n))
                elif t == 2:
                    has_box = isinstance(r.get("1place"), int) and r["1place"] >= 0
                    has_btn = r.get("2uiname") not in (None, "", "null") and r.get("2tag", -1) >= 0
                    if not has_box and not has_btn:
                        fail("%s step %d: tutorial without text box or button cannot be closed" % (what, n))
                if not isinstance(r.get("2uiname"), str) or not r.get("2uiname"):
                    fail("%s step %d: 2uiname must be a screen name or \"null\"" % (what, n))


# ---------------------------------------------------------------- resources named by code
def check_fixed_resources():
    for name in design.BGM_TRACKS:
        if not exists("music/bgsound/%s.ogg" % name):
            fail("music/bgsound/%s.ogg missing" % name)
    for name in design.UI_SOUNDS:
        if not exists("music/uisound/%s.ogg" % name):
            fail("music/uisound/%s.ogg missing" % name)
    for name in design.EVENT_SOUNDS:
        if not exists("music/sound/%s.ogg" % name):
            fail("music/sound/%s.ogg missing" % name)
    if not exists("maobi.TTF"):
        fail("maobi.TTF missing")
    for name in design.FAR_PICTURES:
        if not exists("bg/" + name):
            fail("bg/%s missing" % name)
    for t in range(len(design.BOSSES)):
        if not exists("bossicon/%d.png" % t):
            fail("bossicon/%d.png missing" % t)
    if not exists("bossicon/6.png"):
        fail("bossicon/6.png missing (initial enemy icon)")


# What the loading scene loads on every visit, besides the map's own actors and
# decorations (check_map covers those): (path, kind) with kind 1 = picture + frame
# list, 3 = armature. A missing armature is skipped silently at run time, so only
# this check notices it.
BATTLE_LOADS = ([("arm/dajitxanimation/dajitxanimation", 3), ("arm/shuziAnimation/shuziAnimation", 3),
                 ("arm/shuziAnimation/hitshuziAnimation", 3), ("arm/screenanimation/screenanimation", 3),
                 ("arm/arrowAnimation/arrowAnimation", 3), ("arm/transfergateAnimation/transfergateAnimation", 3)] +
                [("arm/%dhskillword/%dhskillword" % (h + 1, h + 1), 3) for h in range(3)] +
                [("hero/%s/%s" % (n, n), 3) for n in ("wukong", "longnv", "tangseng")])
HUB_LOADS = [(p, 3) for p in ("cganimation/cganimation", "lianzhianmation/lianzhianmation", "temple/temple",
                                "uianmation/ZI/tx3", "uianmation/uianmation", "ui0/icon", "zdc3/zdc3")]
COMMON_LOADS = [("arm/d3ice/d3ice", 3), ("plist/uisound", 1), ("arm/iconAnimation/iconAnimation", 3),
                ("arm/goodsAnimation/goodsAnimation", 3), ("arm/TX/TX", 3)]


def find_file(rel):
    for r in ROOTS:
        full = os.path.join(TREE, r, rel)
        if os.path.isfile(full):
            return full
    return None


def png_size(full):
    with open(full, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def check_frame_sheet(path):
    """A kind-1 entry: path.png and path.plist, every frame inside the picture."""
    pic, lst = find_file(path + ".png"), find_file(path + ".plist")
    if not pic or not lst:
        fail("load list: %s needs %s.png and %s.plist" % (path, path, path))
        return
    size = png_size(pic)
    if not size:
        fail("load list: %s.png is not a PNG picture" % path)
        return
    try:
        with open(lst, "rb") as f:
            doc = plistlib.load(f)
        frames = doc["frames"]
        if not isinstance(frames, dict):
            raise TypeError("frames is not a dictionary")
    except Exception as e:  # any malformed list is one finding, not a crash of the check
        fail("load list: %s.plist unreadable (%s)" % (path, e))
        return
    if not frames:
        fail("load list: %s.plist has no frames" % path)
    tex = doc.get("metadata", {}).get("textureFileName")
    if tex is not None and tex != os.path.basename(path) + ".png":
        fail("load list: %s.plist names the picture %r, the loader hands it %s.png" % (path, tex, path))
    for name, fr in sorted(frames.items()):
        nums = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", str(fr.get("frame", "")))]
        if len(nums) != 4:
            fail("load list: %s.plist frame %s has no {{x,y},{w,h}}" % (path, name))
            continue
        x, y, w, h = nums
        if fr.get("rotated"):
            w, h = h, w
        if x < 0 or y < 0 or w <= 0 or h <= 0 or x + w > size[0] or y + h > size[1]:
            fail("load list: %s.plist frame %s lies outside the %dx%d picture" % (path, name, size[0], size[1]))


def check_load_lists():
    for path, kind in BATTLE_LOADS + HUB_LOADS + COMMON_LOADS:
        if kind == 1:
            check_frame_sheet(path)
        elif not armature_exists(path):
            fail("load list: armature %s missing (description or image pair 0)" % path)


def find_inspector(given):
    if given:
        return given
    if os.environ.get("JW_ASSET_INSPECT"):
        return os.environ["JW_ASSET_INSPECT"]
    import glob
    found = sorted(glob.glob(os.path.join(REPO, "build", "*", "asset-inspect")), key=os.path.getmtime)
    return found[-1] if found else None


def check_maps_with_engine(inspector):
    """Reads every map with the engine's own reader (asset-inspect) and checks that it sees
    what the game needs: the object layers, the hero on the ground line, the tile sets."""
    names = [design.level_file(n) for n in range(36)] + ["shiwan.tmx"]
    files = ["tg1/" + n for n in names]
    try:
        r = subprocess.run([inspector, "--json", "--root", os.path.join(TREE, "res")] + files,
                           capture_output=True, text=True)
    except OSError as e:
        fail("asset-inspect: cannot run %s: %s" % (inspector, e))
        return
    if r.returncode != 0:
        fail("asset-inspect: exit %d: %s" % (r.returncode, r.stderr.strip()[-2000:]))
    try:
        reports = json.loads(r.stdout)
    except ValueError:
        fail("asset-inspect: output is not JSON")
        return
    seen = {rep.get("file"): rep for rep in reports if isinstance(rep, dict)}
    for f in files:
        rep = seen.get(f)
        if rep is None or rep.get("type") != "tilemap":
            fail("asset-inspect: %s not read as a tile map" % f)
            continue
        groups = {g.get("name"): g.get("objects", []) for g in rep.get("objectGroups", [])}
        for name in ("hero", "field", "enemy", "all"):
            if name not in groups:
                fail("asset-inspect: %s has no object layer %s" % (f, name))
        heroes = groups.get("hero", [])
        if len(heroes) == 1 and abs(heroes[0].get("y", 0) - 160) > 0.01:
            fail("asset-inspect: %s hero start bottom at y %s, expected the ground line 160"
                 % (f, heroes[0].get("y")))
        for ts in rep.get("tileSets", []):
            if not exists(ts.get("image", "")):
                fail("asset-inspect: %s tile set picture %s missing" % (f, ts.get("image")))


def check_script_screens(inspector):
    """Tutorial steps point at a button of a named screen: the layout whose root carries that
    name must have a button with that tag (the hub layouts may not exist yet: noted)."""
    folder = os.path.join(TREE, "res", "script")
    wanted = {}
    for name in sorted(os.listdir(folder)):
        try:
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                rows = json.load(f)
        except (OSError, ValueError):
            continue
        for r in rows if isinstance(rows, list) else []:
            screen = r.get("2uiname")
            if r.get("scrtype") == 2 and screen not in (None, "", "null") and r.get("2tag", -1) >= 0:
                wanted.setdefault(screen, set()).add((r["2tag"], name, r.get("scriptid")))
    for screen, uses in sorted(wanted.items()):
        layout = None
        for root in ROOTS:
            if os.path.isfile(os.path.join(TREE, root, screen + ".csb")):
                layout = root + "/" + screen + ".csb"
        if layout is None:
            print("content check: note: layout %s.csb (screen \"%s\") not generated yet; tutorial "
                  "anchors on it unchecked" % (screen, screen))
            continue
        try:
            r = subprocess.run([inspector, "--json", "--search", os.path.join(TREE, "resui"), "--search",
                                os.path.join(TREE, "res"), os.path.join(TREE, layout)],
                               capture_output=True, text=True)
            rep = json.loads(r.stdout)[0]
        except (OSError, ValueError, IndexError) as e:
            fail("asset-inspect: cannot read %s: %s" % (layout, e))
            continue
        root = rep.get("root", {})
        if root.get("customProperty") != screen:
            fail("%s: root screen name is %r, scripts call it %r" % (layout, root.get("customProperty"), screen))
        kinds = {}
        stack = [root]
        while stack:
            n = stack.pop()
            kinds.setdefault(n.get("tag"), n.get("kind"))
            stack.extend(n.get("children", []))
        for tag, file, sid in sorted(uses):
            if kinds.get(tag) != "button":
                fail("script/%s script %s: tutorial points at tag %d of %s, which is %s" % (
                    file, sid, tag, layout, "not there" if tag not in kinds else "a " + str(kinds[tag])))


def run_rasterizer():
    maps = sorted(os.path.join(TREE, "res", "tg1", n) for n in os.listdir(os.path.join(TREE, "res", "tg1"))
                  if n.endswith(".tmx"))
    r = subprocess.run(["bash", os.path.join(CONTENT, "check_maps.sh")] + maps, capture_output=True, text=True)
    if r.returncode != 0:
        fail("tmxrasterizer:\n" + (r.stderr or r.stdout).strip())


def main(argv=None):
    ap = argparse.ArgumentParser(description="Checks the generated content.")
    ap.add_argument("--no-regen", action="store_true", help="skip the regeneration")
    ap.add_argument("--no-render", action="store_true", help="skip tmxrasterizer")
    ap.add_argument("--tree", help="check the res/ and resui/ of another folder (no manifest "
                    "and no regeneration checks); used by the check's own tests")
    ap.add_argument("--inspector", help="path of the asset-inspect tool (default: $JW_ASSET_INSPECT, "
                    "else the newest build/*/asset-inspect; skipped when there is none)")
    args = ap.parse_args(argv)
    global TREE
    problems.clear()
    TREE = os.path.abspath(args.tree) if args.tree else REPO

    manifest_path = os.path.join(CONTENT, "manifest.sha256")
    manifest = {}
    if args.tree:
        pass
    elif not os.path.exists(manifest_path):
        fail("content/manifest.sha256 missing: run python3 content/generate.py")
        manifest = {}
    else:
        manifest = read_manifest(manifest_path)
        check_committed(manifest)
    strings = load_strings()
    tables = load_tables()
    person = check_tables(tables, strings)
    check_maps(person, strings)
    check_scripts()
    check_fixed_resources()
    check_load_lists()
    if not args.no_render:
        run_rasterizer()
    inspector = find_inspector(args.inspector)
    if inspector:
        check_maps_with_engine(inspector)
        check_script_screens(inspector)
    else:
        print("content check: note: asset-inspect not built, the engine-side map reading is skipped")
    # Last: the slow part, which only reads the committed manifest.
    if not args.tree and manifest and not args.no_regen:
        check_regeneration(manifest)

    if problems:
        seen = set()
        unique = [p for p in problems if not (p in seen or seen.add(p))]
        problems[:] = unique
        for p in problems:
            print("content check: " + p)
        print("content check: %d problem(s)" % len(problems))
        return 1
    print("content check: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
