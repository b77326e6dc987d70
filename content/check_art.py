#!/usr/bin/env python3
"""Checks the generated art against what the game plays and looks up.

Usage: python3 content/check_art.py [--root DIR] [--inspect PATH]

Armatures and layouts are read through the engine's `asset-inspect --json` when it
is built (so a file the engine rejects fails here too), else straight from the JSON.
Checked: hero, enemy and boss movements in state order with their events and
contours, the fixed-name effect/UI armatures, at most four image pairs each with at
least pair 0, every display frame present in the armature's frame lists, and every
battle layout's tags with their widget kinds (root children where the screen takes
them from the root). Exit status 1 on any failure.
"""
import argparse
import glob
import json
import os
import re
import subprocess
import sys

CONTENT = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(CONTENT)
sys.path.insert(0, CONTENT)

from gen import armatures as A  # noqa: E402
from gen import design as D  # noqa: E402
from gen import layouts as L  # noqa: E402

errors = []


def fail(msg):
    errors.append(msg)


def find_inspect(explicit):
    if explicit:
        return explicit
    env = os.environ.get("JW_ASSET_INSPECT") or os.environ.get("ASSET_INSPECT")
    if env:
        return env
    # the newest build that answers (another build may be linking its copy right now)
    cands = sorted(glob.glob(os.path.join(REPO, "build", "*", "asset-inspect")), key=os.path.getmtime, reverse=True)
    for c in cands:
        if os.access(c, os.X_OK):
            try:
                if subprocess.run([c, "--help"], capture_output=True, timeout=20).returncode in (0, 1, 2):
                    return c
            except (OSError, subprocess.SubprocessError):
                continue
    return None


class Reader:
    def __init__(self, root, inspect):
        self.root = root
        self.inspect = inspect
        self.search = [os.path.join(root, "res"), os.path.join(root, "resui")]

    def locate(self, rel):
        for s in self.search:
            p = os.path.join(s, rel)
            if os.path.exists(p):
                return p
        return None

    def armature(self, rel):
        """{'bones': [...], 'movements': [{'name','events':[{'bone','frame','text'}]}]} or None."""
        path = self.locate(rel + ".ExportJson")
        if not path:
            return None
        if self.inspect:
            r = subprocess.run([self.inspect, "--json", "--root", self.root, path], capture_output=True, text=True)
            if r.returncode != 0:
                fail("%s: asset-inspect rejects it: %s" % (rel, (r.stderr or r.stdout).strip()[:300]))
                return None
            return json.loads(r.stdout)[0]["armatures"][0]
        raw = json.load(open(path, encoding="utf-8"))["armatures"][0]
        mvs = []
        for m in raw.get("movements", []):
            evs = []
            for b in m.get("bones", []):
                for e in b.get("events", []):
                    evs.append({"bone": b["bone"], "frame": e["frame"], "text": e.get("text", "")})
            mvs.append({"name": m["name"], "frames": m["duration"], "loop": m.get("loop", False), "events": evs})
        bones = []
        for b in raw["bones"]:
            cs = []
            for c in b.get("contours", []):
                k = c.get("kind") or ("body" if b["name"].startswith("0") else "attack")
                cs.append({"kind": k, "points": c["points"]})
            bones.append({"name": b["name"], "contours": cs, "displays": b.get("displays", [])})
        return {"name": raw["name"], "bones": bones, "movements": mvs}

    def layout(self, rel):
        path = self.locate(rel)
        if not path:
            return None
        if self.inspect:
            r = subprocess.run([self.inspect, "--json", "--root", self.root, path], capture_output=True, text=True)
            if r.returncode != 0:
                fail("%s: asset-inspect rejects it: %s" % (rel, (r.stderr or r.stdout).strip()[:300]))
                return None
            return json.loads(r.stdout)[0]["root"]
        return json.load(open(path, encoding="utf-8"))["root"]


def events(mv, bone):
    return [e for e in mv["events"] if e["bone"] == bone]


def dy_sum(mv):
    return sum(int(e["text"].split(",")[0]) for e in events(mv, "Layery"))


def check_sounds(rd, rel, arm):
    for m in arm["movements"]:
        for e in events(m, "sound"):
            if e["text"] not in D.EVENT_SOUNDS:
                fail("%s: %s plays sound %r, not one of the design's event sounds" % (rel, m["name"], e["text"]))
            elif not rd.locate("music/sound/%s.ogg" % e["text"]):
                fail("%s: %s plays sound %s, but music/sound/%s.ogg is missing" % (rel, m["name"], e["text"], e["text"]))


def check_skill_hits(rd, rel, prefixes):
    """At every attack test of a skill effect some attack box of the effect must be shown
    (a skill actor's bones show nothing until the movement keys a display)."""
    path = rd.locate(rel + ".ExportJson")
    raw = json.load(open(path, encoding="utf-8"))["armatures"][0]
    attack_bones = {b["name"] for b in raw["bones"]
                    if any((c.get("kind") or ("body" if b["name"].startswith("0") else "attack")) == "attack"
                           for c in b.get("contours", []))}
    for m in raw.get("movements", []):
        if not m["name"].startswith(prefixes):
            continue
        tracks = {b["bone"]: sorted(b.get("frames", []), key=lambda k: k["frame"]) for b in m.get("bones", [])}
        hits = [e["frame"] for b in m.get("bones", []) if b["bone"] == "Layerattack" for e in b.get("events", [])]
        for f in hits:
            shown = False
            for bone in attack_bones & set(tracks):
                keys = [k for k in tracks[bone] if k["frame"] <= f and "display" in k]
                if keys and keys[-1]["display"] >= 0:
                    shown = True
                    break
            if not shown:
                fail("%s: %s tests an attack at frame %d with no attack box shown" % (rel, m["name"], f))


def check_pairs(rd, rel):
    n = 0
    for i in range(6):
        png, pl = rd.locate("%s%d.png" % (rel, i)), rd.locate("%s%d.plist" % (rel, i))
        if png and pl:
            n += 1
        elif i < 4 and (png or pl):
            fail("%s: image pair %d incomplete" % (rel, i))
    if n < 1 or n > 4 or not rd.locate(rel + "0.png"):
        fail("%s: %d image pairs (want 1..4, starting at 0)" % (rel, n))
    frames = set()
    for i in range(n):
        frames |= set(re.findall(r"<key>([^<]+\.png)</key>", open(rd.locate("%s%d.plist" % (rel, i)), encoding="utf-8").read()))
    return frames


def check_frames(rd, rel, arm, frames):
    for b in arm["bones"]:
        for d in b.get("displays", []):
            name = d.get("frame") if isinstance(d, dict) else d
            if name and name not in frames and not rd.locate(name):
                fail("%s: bone %s shows frame %s that no frame list holds" % (rel, b["name"], name))


def has_contour(arm, kind):
    return any(c["kind"] == kind for b in arm["bones"] for c in b.get("contours", []))


def check_actor(rd, rel, states, skill_count, kind):
    arm = rd.armature(rel)
    if arm is None:
        fail("%s: missing or unreadable" % rel)
        return
    if arm["name"] != rel.rsplit("/", 1)[-1]:
        fail("%s: armature named %s" % (rel, arm["name"]))
    frames = check_pairs(rd, rel)
    check_frames(rd, rel, arm, frames)
    check_sounds(rd, rel, arm)
    mvs = arm["movements"]
    names = [m["name"] for m in mvs]
    if names[:len(states)] != states:
        fail("%s: state movements %s, want %s" % (rel, names[:len(states)], states))
    for i, n in enumerate(names[:len(states)]):
        if re.match(r"s[1-4]", n):
            fail("%s: state movement %d is named like a skill effect (%s)" % (rel, i, n))
    if skill_count:
        check_skill_hits(rd, rel, tuple("s%d" % k for k in range(1, skill_count + 1)))
    for k in range(1, skill_count + 1):
        sk = [m for m in mvs[len(states):] if m["name"].startswith("s%d" % k)]
        if not sk:
            fail("%s: no skill-effect movement s%d" % (rel, k))
        for m in sk:
            if len(events(m, "Layerattack")) < 2:
                fail("%s: %s hits fewer than twice" % (rel, m["name"]))
    if not has_contour(arm, "body"):
        fail("%s: no body box" % rel)
    if not has_contour(arm, "attack"):
        fail("%s: no attack box" % rel)
    bones = {b["name"] for b in arm["bones"]}
    if kind == "hero":
        for i in [4] + list(range(6, 12)) + [25]:
            if not events(mvs[i], "Layerattack"):
                fail("%s: movement %d (%s) has no Layerattack" % (rel, i, names[i]))
        if dy_sum(mvs[23]) + dy_sum(mvs[24]) != 0 or dy_sum(mvs[23]) <= 0:
            fail("%s: the jump's rise and fall do not cancel" % rel)
        if dy_sum(mvs[25]) != 0:
            fail("%s: the jump attack does not come back to the ground" % rel)
        need = ["weapon0", "weapon1"] + (["weapon2"] if not rel.endswith("longnv") else [])
        for w in need:
            if w not in bones:
                fail("%s: no bone %s" % (rel, w))
        for m in mvs[len(states):]:
            if not events(m, "Layerblankscreen"):
                fail("%s: skill %s does not blank the background" % (rel, m["name"]))
            if not events(m, "Layervibscreen"):
                fail("%s: skill %s does not shake the screen" % (rel, m["name"]))
    elif kind == "enemy":
        for i in (3, 4, 5):
            if not events(mvs[i], "Layerattack"):
                fail("%s: attack %d has no Layerattack" % (rel, i))
        for i in (8, 12, 13, 16):
            adds = [float(e["text"]) for e in events(mvs[i], "Layeradd")]
            if not adds or max(adds) <= 0:
                fail("%s: fall movement %d (%s) has no positive Layeradd" % (rel, i, names[i]))
        for i in (10, 11):
            if dy_sum(mvs[i]) <= 0:
                fail("%s: movement %d (%s) does not rise" % (rel, i, names[i]))
    else:
        adds = [float(e["text"]) for e in events(mvs[8], "Layeradd")]
        if not adds or max(adds) <= 0:
            fail("%s: dying has no positive Layeradd" % rel)
        # A boss's big (third) skill blanks the background like the heroes' skills do.
        for m in mvs[len(states):]:
            if m["name"].startswith("s3") and not events(m, "Layerblankscreen"):
                fail("%s: skill %s does not blank the background" % (rel, m["name"]))


def check_named(rd, rel, want_names=None, count=None, one_shot=None):
    arm = rd.armature(rel)
    if arm is None:
        fail("%s: missing or unreadable" % rel)
        return
    if arm["name"] != rel.rsplit("/", 1)[-1]:
        fail("%s: armature named %s" % (rel, arm["name"]))
    frames = check_pairs(rd, rel)
    check_frames(rd, rel, arm, frames)
    check_sounds(rd, rel, arm)
    names = [m["name"] for m in arm["movements"]]
    if want_names:
        for n in want_names:
            if n not in names:
                fail("%s: no movement %s" % (rel, n))
    if count is not None and len(names) < count:
        fail("%s: %d movements, want %d" % (rel, len(names), count))
    for m in arm["movements"]:
        if one_shot and m["name"] in one_shot and m["loop"]:
            fail("%s: %s must not loop (listeners wait for its end)" % (rel, m["name"]))


def walk(node, parent_is_root, out):
    out.append((node.get("tag", -1), node.get("kind"), parent_is_root))
    for c in node.get("children", []):
        walk(c, False, out)


def layout_pictures(node, out):
    for k in ("picture", "normal", "pressed", "disabled", "backgroundPicture"):
        if node.get(k):
            out.append(node[k])
    if node.get("kind") == "armature" and node.get("file"):
        out.append(node["file"])
    for c in node.get("children", []):
        layout_pictures(c, out)


def check_layouts(rd):
    for name in sorted(L.REQUIRED):
        path = rd.locate(name)
        if path:
            pics = []
            layout_pictures(json.load(open(path, encoding="utf-8"))["root"], pics)
            for p in pics:
                if not rd.locate(p):
                    fail("%s: names %s, which does not exist" % (name, p))
    for name, want in sorted(L.REQUIRED.items()):
        root = rd.layout(name)
        if root is None:
            fail("%s: missing or unreadable" % name)
            continue
        found = []
        for c in root.get("children", []):
            walk(c, True, found)
        by_tag = {}
        for tag, kind, top in found:
            by_tag.setdefault(tag, []).append((kind, top))
        for tag, kind in sorted(want.items()):
            got = by_tag.get(tag)
            if not got:
                fail("%s: no widget with tag %d" % (name, tag))
            elif got[0][0] != kind:
                fail("%s: tag %d is a %s, want %s" % (name, tag, got[0][0], kind))
        for tag in L.ROOT_CHILDREN.get(name, []):
            if not any(top for _k, top in by_tag.get(tag, [])):
                fail("%s: tag %d must be a child of the root" % (name, tag))
        if not root.get("customProperty"):
            fail("%s: the root has no screen name" % name)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=REPO)
    ap.add_argument("--inspect", default=None)
    ap.add_argument("--no-inspect", action="store_true")
    args = ap.parse_args()
    rd = Reader(os.path.abspath(args.root), None if args.no_inspect else find_inspect(args.inspect))
    print("check_art: reading through %s" % (rd.inspect or "the JSON files"))
    for key in A.HERO_KEYS:
        check_actor(rd, "hero/%s/%s" % (key, key), A.HERO_STATES, 4, "hero")
    for e in D.ENEMIES:
        n = "enemy-0%d" % (e["id"] + 1)
        check_actor(rd, "enemy/%s/%s" % (n, n), A.ENEMY_STATES, 0, "enemy")
    for b in D.BOSSES:
        n = "BOSS-%d" % (b["id"] + 1)
        check_actor(rd, "boss/%s/%s" % (n, n), A.BOSS_STATES, 3, "boss")
    for h in range(3):
        n = "%dhskillword" % (h + 1)
        check_named(rd, "arm/%s/%s" % (n, n), [str(i) for i in range(16)], one_shot={str(i) for i in range(16)})
    dj = ["0appare", "1zhantx", "hit0", "hit1", "shanghai", "screentx0"]
    check_named(rd, "arm/dajitxanimation/dajitxanimation", dj, one_shot=set(dj))
    check_named(rd, "arm/screenanimation/screenanimation", ["screentx0"], one_shot={"screentx0"})
    zj = ["zhanji%d" % d for d in range(10)] + ["zhanji0%d" % d for d in range(10)]
    check_named(rd, "arm/shuziAnimation/shuziAnimation", zj, one_shot=set(zj))
    check_named(rd, "arm/shuziAnimation/hitshuziAnimation", ["hit%d" % d for d in range(10)])
    check_named(rd, "arm/arrowAnimation/arrowAnimation", ["0left", "1right"])
    check_named(rd, "arm/TX/TX", ["0levelup", "3renwuwancheng"], one_shot={"0levelup", "3renwuwancheng"})
    check_named(rd, "arm/transfergateAnimation/transfergateAnimation", count=2)
    check_named(rd, "arm/d3ice/d3ice", count=1, one_shot={"freeze"})
    check_named(rd, "arm/iconAnimation/iconAnimation", count=111)
    check_named(rd, "arm/goodsAnimation/goodsAnimation", count=15)
    check_named(rd, "arm/tishiAnimation/tishiAnimation", count=1)
    check_named(rd, "arm/fingerAnimation/fingerAnimation", ["Animation1", "Animation2", "Animation3"])
    check_named(rd, "uianmation/uianmation", ["ui-1", "ui-2", "ui-3", "ui-4", "ui-5", "JQ", "YB"])
    check_named(rd, "fengmianAnimation/fengmianAnimation", count=4, one_shot={"cloudin", "flash"})
    check_named(rd, "cganimation/cganimation", count=1)
    for path in ("lianzhianmation/lianzhianmation", "temple/temple", "uianmation/ZI/tx3", "ui0/icon", "zdc3/zdc3"):
        check_named(rd, path, count=1)
    check_named(rd, "duihuaAnimation/duihuaAnimation", list(D.SPEAKERS))
    for a in D.DECOR_ANIM:
        check_named(rd, "decoanim/%s/%s" % (a["name"], a["name"]), [a["movement"]])
    for b in D.DECOR_BREAK:
        check_named(rd, "decoanim/%s/%s" % (b["name"], b["name"]), [b["movement"], b["movement"] + "a"], one_shot={b["movement"] + "a"})
    check_layouts(rd)
    for e in errors:
        print("check_art: " + e)
    print("check_art: %s (%d problems)" % ("FAILED" if errors else "ok", len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
