#!/usr/bin/env python3
"""Prints the difficulty curve the data tables and maps give, level by level.

For wukong, after the prologue, clearing every level once in order: his level from the
experience he earns, his attack, HP and damage reduction, and against the average enemy of
the level and its boss how many blows he needs and how many he survives. Two cases:
a "bot" that keeps its starting gear and never enhances, and a "player" who wears the
tier that drops and enhances it as gold allows (a rough assumption). Elements are counted
(starting amulet: element 2, x1.25 against enemies, x0.75 from them).

  python3 content/balance.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gen import data_tables as d, design, maps  # noqa: E402

EQ = {r["id"]: r for r in d.equip_rows()}
PER = {(r["leixing"], r["id"]): r for r in d.person_rows()}
SK = {(r["hero"], r["id"]): r for r in d.skill_rows()}
PROLOGUE = maps.plan_level(-1)["kills"] * [r for r in d.scene_rows({}) if r["sceneid"] == 100][0]["exp"]


def curve(hero, tier_of, enhance_of, label):
    print(label)
    print(" lv  hero  att    hp  red | enemy lv   hp blows survive | boss   hp blows survive")
    level, exp = 1, PROLOGUE
    while exp >= d.exp_needed(level):
        exp -= d.exp_needed(level)
        level += 1
    person = PER[(0, hero)]
    for n in range(36):
        c = n // 6
        tier, enh = tier_of(n), enhance_of(n)
        base = 30 + 25 * hero
        items = [EQ[hero + 3 * tier]] + [EQ[base + 5 * b + tier] for b in range(5)]

        def val(item, key):
            growth = {0: 0.2, 1: 0.0}.get(item["bujian"], 0.25)
            return item[key] * (1 + enh * growth)
        allround = 1 + sum(i["quanneng"] for i in items) / 100.0
        att = ((level - 1) * person["att_a"] + person["att_b"] + sum(val(i, "att") for i in items)) * allround
        hp = (level * person["life_a"] + person["life_b"] + 5 * sum(val(i, "naili") for i in items)) * allround
        dv = (10 + sum(val(i, "fangyu") for i in items)) * allround
        red = dv / (dv + person["fangyu_a"]) * person["fangyu_b"] / (person["fangyu_b"] + level)
        el = d.enemy_level(n) + 1
        kinds = [PER[(1, k)] for k in design.CHAPTERS[c]["enemies"]]
        ehp = sum(el * el * e["life_a"] + el * e["life_b"] + e["life_c"] for e in kinds) / len(kinds)
        eatt = sum(el * e["att_a"] + e["att_b"] for e in kinds) / len(kinds)
        line = "%3d %5d %4.0f %5.0f %.2f | %8d %5.0f %5.1f %7.0f" % (
            n, level, att, hp, red, el, ehp, ehp / (att * 1.25), hp / (eatt * 0.75 * (1 - red)))
        plan = maps.plan_level(n)
        if plan["bosses"]:
            b = plan["bosses"][0]
            row, bl = PER[(2, b["type"])], b["lv"]
            bhp = bl * bl * row["life_a"] + bl * row["life_b"] + row["life_c"]
            batt = bl * row["att_a"] + row["att_b"]
            line += " | %4d %5.0f %5.0f %7.0f" % (b["type"], bhp, bhp / att, hp / (batt * (1 - red)))
        print(line)
        exp += plan["kills"] * d.exp_per_kill(n, plan["kills"])
        while exp >= d.exp_needed(level):
            exp -= d.exp_needed(level)
            level += 1


if __name__ == "__main__":
    curve(0, lambda n: 0, lambda n: 0, "bot: starting gear, never enhanced")
    curve(0, lambda n: min(4, n // 8), lambda n: min(10, n // 4), "player: wears the drops, enhances")
