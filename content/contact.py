#!/usr/bin/env python3
"""Renders the contact sheets under docs/contact/ from the same descriptions the
generator writes (heroes in every state, enemies, bosses, skill effects, layouts).

Usage: python3 content/contact.py [--out docs/contact]
"""
import argparse
import json
import os
import sys

CONTENT = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(CONTENT)
sys.path.insert(0, CONTENT)

from gen import armatures as A  # noqa: E402
from gen import layouts as L  # noqa: E402
from gen.armkit import render_pose  # noqa: E402
from gen.raster import Canvas, decode_png, draw_text  # noqa: E402

BG = (70, 78, 96, 255)


def label(cv, x, y, s, size=12):
    draw_text(cv, s, x, y, size, (240, 240, 230), width=1.6)


def sheet_states(arm, cols, cell, scale, title, frame_of=None):
    n = len(arm.movements)
    rows = (n + cols - 1) // cols
    cv = Canvas(cols * cell[0], rows * cell[1] + 30, BG)
    label(cv, 8, 8, title, 16)
    for i, mv in enumerate(arm.movements):
        x = (i % cols) * cell[0]
        y = (i // cols) * cell[1] + 30
        f = frame_of(mv) if frame_of else min(mv.duration - 1, mv.duration // 2)
        render_pose(arm, mv, f, cv, x + cell[0] * 0.4, y + cell[1] - 24, scale)
        label(cv, x + 4, y + cell[1] - 18, "%d %s" % (i, mv.name[:14]), 11)
    return cv


def gallery(arms, cell, scale, title, movement=0):
    cols = 5
    rows = (len(arms) + cols - 1) // cols
    cv = Canvas(cols * cell[0], rows * cell[1] + 30, BG)
    label(cv, 8, 8, title, 16)
    for i, (name, arm) in enumerate(arms):
        x = (i % cols) * cell[0]
        y = (i // cols) * cell[1] + 30
        render_pose(arm, arm.movements[movement], 0, cv, x + cell[0] * 0.45, y + cell[1] - 24, scale)
        label(cv, x + 4, y + cell[1] - 18, name, 12)
    return cv


def effects_sheet(actors):
    items = []
    for path, arm in actors:
        for mv in arm.movements:
            if mv.name[:2] in ("s1", "s2", "s3", "s4"):
                items.append((arm, mv))
    cols = 4
    cell = (420, 300)
    rows = (len(items) + cols - 1) // cols
    cv = Canvas(cols * cell[0], rows * cell[1] + 30, BG)
    label(cv, 8, 8, "SKILL EFFECTS (CASTER AT THE LEFT EDGE)", 16)
    for i, (arm, mv) in enumerate(items):
        x = (i % cols) * cell[0]
        y = (i // cols) * cell[1] + 30
        cv.rect(x + 2, y + cell[1] - 26, cell[0] - 4, 2, (200, 200, 200, 255))
        for f in (mv.duration * 0.3, mv.duration * 0.6):
            render_pose(arm, mv, int(f), cv, x + 20, y + cell[1] - 26, 0.42)
        label(cv, x + 4, y + cell[1] - 18, "%s %s" % (arm.name, mv.name), 11)
    return cv


def load_pic(path, cache={}):
    for root in ("resui", "res"):
        p = os.path.join(REPO, root, path)
        if os.path.exists(p):
            if p not in cache:
                cache[p] = decode_png(open(p, "rb").read())
            return cache[p]
    return None


def draw_node(cv, node, ox, oy, arms):
    """Draws a layout node whose parent's bottom-left corner is at (ox, oy) (y up, canvas H)."""
    if node.get("visible") is False:
        return
    kind = node["kind"]
    px, py = node.get("position", [0, 0])
    default_anchor = [0, 0] if kind in ("node", "panel", "scrollview", "listview") else [0.5, 0.5]
    ax, ay = node.get("anchor", default_anchor)
    pic = None
    if kind in ("image", "sprite"):
        pic = load_pic(node["picture"])
    elif kind == "button":
        pic = load_pic(node["normal"])
    elif kind == "loadingbar":
        pic = load_pic(node["picture"])
    elif kind == "panel" and node.get("backgroundPicture"):
        pic = load_pic(node["backgroundPicture"])
    size = node.get("size") or ([pic.w, pic.h] if pic else [0, 0])
    left = ox + px - ax * size[0]
    bottom = oy + py - ay * size[1]
    H = cv.h
    if kind == "panel" and node.get("backgroundColour"):
        c = node["backgroundColour"]
        cv.rect(left, H - bottom - size[1], size[0], size[1], (c[0], c[1], c[2], node.get("backgroundOpacity", 255)))
    if pic:
        cv.blit(pic, int(left + (size[0] - pic.w) / 2), int(H - bottom - size[1] + (size[1] - pic.h) / 2))
    if kind == "text" and node.get("text"):
        t = node["text"]
        if t.isascii():
            draw_text(cv, t, left - 4 * len(t), H - bottom - 8, 14, (255, 255, 240))
    if kind == "armature" and node["armature"] in arms:
        arm = arms[node["armature"]]
        idx = node.get("movementIndex", 0)
        if "movement" in node:
            idx = [m.name for m in arm.movements].index(node["movement"])
        mv = arm.movements[idx]
        render_pose(arm, mv, mv.duration // 2, cv, ox + px, H - (oy + py), 1.0)
    for c in sorted(node.get("children", []), key=lambda n: n.get("z", 0)):
        draw_node(cv, c, left, bottom, arms)


def layout_sheet(name, arms):
    lay = json.load(open(os.path.join(REPO, "resui", name), encoding="utf-8"))
    cv = Canvas(1280, 720, (40, 44, 56, 255))
    if name in ("uiwaibu.csb", "uiscreentx.csb", "uiduihua.csb", "uiduihua1.csb", "11uifail.csb", "02uistop.csb",
                "10uisuccess.csb", "z29quanbuhuoqu.csb"):
        bg = load_pic("bg/far0.png")
        if bg:
            cv.blit(bg, 0, 0)
    draw_node(cv, lay["root"], 0, 0, arms)
    label(cv, 10, 700, name, 14)
    return cv.scaled(0.5)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(REPO, "docs", "contact"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    actors = A.actor_armatures()
    by_name = {p.rsplit("/", 1)[-1]: a for p, a in actors}

    def save(name, cv):
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(cv.png())
        print("contact: " + name)
    for key in A.HERO_KEYS:
        arm = by_name[key]
        arm.movements = arm.movements[:30] + [m for m in arm.movements[30:]][:0]
        save("hero_%s.png" % key, sheet_states(arm, 10, (150, 230), 0.8, key.upper() + ": STATES 0-29 AT MID MOVEMENT"))
    enemies = [(n, a) for n, a in sorted(by_name.items()) if n.startswith("enemy")]
    save("enemies.png", gallery(enemies, (220, 260), 1.0, "ENEMIES (STAND)"))
    save("enemy_states.png", sheet_states(by_name["enemy-02"], 9, (150, 220), 0.9, "ENEMY-02: STATES 0-17"))
    bosses = [(n, a) for n, a in sorted(by_name.items()) if n.startswith("BOSS")]
    save("bosses.png", gallery(bosses, (300, 420), 0.95, "BOSSES (STAND)"))
    actors = A.actor_armatures()
    save("effects.png", effects_sheet([(p, a) for p, a in actors if p.startswith("hero") or p.startswith("boss")]))
    other = {a.name: a for _r, _p, a in A.other_armatures()}
    for name in sorted(L.LAYOUTS):
        save("layout_%s.png" % name.replace(".csb", ""), layout_sheet(name, other))


if __name__ == "__main__":
    main()
