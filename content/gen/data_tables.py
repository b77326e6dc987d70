"""The nine design tables under res/data/.

Design in short (numbers tuned so that a player who only walks right, attacks and casts
skills, and wears what drops, clears every chapter on normal difficulty):
- Hero level L: HP = L*life_a + life_b, attack = (L-1)*att_a + att_b (+ equipment).
- Enemy level per level id n: 1 + round(1.15 n) (+1 for waves 2-3, +2 for waves 4-5).
- Enemy HP = k_hp*(L^2 + 50 L + 300), attack = k_att*(4.5 L + 24): a hero in its starting
  gear needs three to six blows per enemy from the first to the last chapter and survives
  twenty to fifty enemy blows.
- Experience per kill is set so that one run of a level gives about 1.3 hero levels at the
  level the curve expects; chapter 1 is twice as generous.
- Bosses: HP = k*(1.5 L^2 + 400 L + 1500), attack = 7 L + 50; their level is the stage's
  enemy level + 1: some 25 to 40 blows (less with skills) from a hero in starting gear.
"""
import math

from . import design

N_LEVELS = 36
PROLOGUE_DROP = 1000
PROLOGUE_SCENE = 100


def enemy_level(level):
    return 1 + int(round(1.15 * level))


def wave_levels(level):
    base = enemy_level(level)
    return [base, base, base + 1, base + 1, base + 2, base + 2]


def boss_level(level):
    return enemy_level(level) + 1


def exp_needed(hero_level):
    return 3 * hero_level * hero_level + 69 * hero_level + 160


# Expected kills per run of a level; maps.py builds the waves from the same numbers and
# stores the real count in ctx.shared["kills"].
def exp_per_kill(level, kills):
    expected_hero = enemy_level(level)
    generosity = 2.6 if level < 6 else 1.3
    return max(5, int(math.ceil(exp_needed(expected_hero) * generosity / max(kills, 1))))


# ---------------------------------------------------------------- Person
def person_rows():
    rows = []
    heroes = [
        # life_a, life_b, att_a, att_b, fangyu_a, fangyu_b, baoji_a, baoji_b
        (60, 560, 12, 46, 110, 60, 100, 60),
        (54, 500, 11, 44, 120, 60, 70, 60),
        (72, 640, 10, 40, 90, 60, 110, 60),
    ]
    for (hid, key, cname), h in zip(design.HEROES, heroes):
        rows.append(dict(leixing=0, id=hid, life_a=h[0], life_b=h[1], life_c=0, att_a=h[2],
                         att_b=h[3], fangyu_a=h[4], fangyu_b=h[5], baoji_a=h[6], baoji_b=h[7],
                         speed=0, view=0, viewfloat=0, chname=cname, imgname=hid,
                         diesound=design.HERO_DIESOUNDS[hid]))
    for e in design.ENEMIES:
        rows.append(dict(leixing=1, id=e["id"], life_a=round(1.0 * e["hp"], 3),
                         life_b=round(50 * e["hp"], 3), life_c=round(300 * e["hp"], 3),
                         att_a=round(4.5 * e["att"], 3), att_b=round(24 * e["att"], 3),
                         fangyu_a=0, fangyu_b=0, baoji_a=0, baoji_b=0, speed=e["speed"],
                         view=e["view"], viewfloat=e["viewfloat"], chname=e["name"],
                         imgname=6 + e["id"], diesound=e["diesound"]))
    for b in design.BOSSES:
        k = 1.0 + 0.05 * b["id"]
        rows.append(dict(leixing=2, id=b["id"], life_a=round(1.5 * k, 3), life_b=round(400 * k, 3),
                         life_c=round(1500 * k, 3), att_a=7, att_b=50, fangyu_a=0, fangyu_b=0,
                         baoji_a=0, baoji_b=0, speed=120, view=150, viewfloat=50,
                         chname=b["name"], imgname=b["id"], diesound=b["diesound"]))
    return rows


# ---------------------------------------------------------------- Equipment
HERO_FLAVOUR = {0: dict(att=1.1, baoji=1.0, naili=1.0, fangyu=1.0),
                1: dict(att=1.0, baoji=1.3, naili=0.9, fangyu=1.0),
                2: dict(att=0.9, baoji=0.9, naili=1.25, fangyu=1.15)}
TIER_MUL = [1.0, 1.8, 2.9, 4.4, 6.5]
GRADE_PREFIX = ["", "精良", "稀有", "史诗", "传说"]
WEAPON_NAMES = {0: ["如意金箍棒", "混铁棍", "通天棍", "齐天神棍", "定海神珍"],
                1: ["龙鳞刃", "碧水刀", "分波刃", "寒霜刃", "龙吟神刃"],
                2: ["锡杖", "九环锡杖", "禅心杖", "菩提杖", "金刚宝杖"]}
# Five blocks per hero in ids 30..104: (part, names by tier)
HERO_BLOCKS = {
    0: [(2, "紧箍", ["铜箍", "银箍", "金箍", "紫金箍", "凤翅紫金冠"]),
        (3, "战甲", ["虎皮裙", "锁子甲", "黄金甲", "紫金甲", "锁子黄金甲"]),
        (4, "护腕", ["皮护腕", "铁护腕", "金护腕", "火云护腕", "齐天护腕"]),
        (5, "战靴", ["草鞋", "皮靴", "云履", "步云靴", "藕丝步云履"]),
        (1, "灵珠", ["猴毛", "仙桃核", "火眼珠", "定风珠", "齐天灵珠"])],
    1: [(2, "发簪", ["木簪", "玉簪", "珊瑚簪", "龙角簪", "龙宫宝簪"]),
        (3, "衣裙", ["素纱裙", "鲛绡裙", "碧波裙", "霓裳", "龙宫霓裳"]),
        (4, "手镯", ["铜镯", "玉镯", "珍珠镯", "龙纹镯", "定海宝镯"]),
        (5, "绣鞋", ["布鞋", "绣花鞋", "踏浪鞋", "凌波鞋", "分水绣履"]),
        (1, "龙珠", ["贝壳", "明珠", "夜明珠", "避水珠", "如意龙珠"])],
    2: [(2, "僧帽", ["布帽", "毗卢帽", "五佛冠", "金顶冠", "锦襕佛冠"]),
        (3, "袈裟", ["粗布袈裟", "锦布袈裟", "紫绶袈裟", "金丝袈裟", "锦襕袈裟"]),
        (4, "念珠", ["木念珠", "檀香念珠", "菩提念珠", "舍利念珠", "金刚念珠"]),
        (5, "僧鞋", ["芒鞋", "布僧鞋", "罗汉鞋", "莲花鞋", "菩提鞋"]),
        (1, "宝钵", ["木钵", "铜钵", "紫金钵", "琉璃钵", "佛宝金钵"])],
}
AMULET_ELEMENT = [2, 3, 4, 5, 1]   # element of the part-1 item by tier (enemies are 1, bosses 2)
CLOAK_NAMES = ["麻布披风", "锦缎披风", "云纹披风", "霞光披风", "九天披风"]          # 15..19 part 6
RING_NAMES = ["铁戒", "铜戒", "银戒", "玉戒", "金戒", "琥珀戒", "玛瑙戒", "翡翠戒", "紫晶戒", "仙灵戒"]  # 20..29
RECIPES = [
    # id, name, part, pipei, base attributes, materials (goods id, count) x3
    (105, "乾坤圈", 7, 0, dict(att=90, baoji=40), [(0, 6), (4, 4), (6, 2)]),
    (106, "八卦紫绶衣", 3, 0, dict(naili=160, fangyu=90), [(1, 6), (5, 4), (7, 2)]),
    (107, "风火轮", 5, 0, dict(naili=80, baoji=60), [(3, 6), (0, 4), (6, 2)]),
    (108, "混天绫", 6, 0, dict(naili=120, fangyu=60, baoji=20), [(2, 6), (1, 4), (7, 2)]),
    (109, "照妖镜", 1, 0, dict(naili=60, quanneng=12, baoli=30, huifu=20, shuxing=3),
     [(4, 6), (5, 4), (7, 3)]),
    (110, "紫金葫芦", 7, 0, dict(att=120, naili=60), [(6, 5), (3, 4), (2, 4)]),
]
ATTR_KEYS = ["naili", "att", "fangyu", "baoji", "jianshe", "quanneng", "jingtong", "baoli", "huifu"]


def power(row):
    p = row["naili"] * 0.8 + row["att"] + row["fangyu"] + row["baoji"] * 1.5
    if row["bujian"] == 1:
        p += 10 * (row["jianshe"] + row["jingtong"] + row["baoli"] + row["huifu"] + row["quanneng"])
    return int(p)


def equip_row(eid, name, part, pipei, attrs, recipe=None, grade=0):
    row = dict(id=eid, gradelevel=grade, pipei=pipei, name=name, bujian=part, shuxing=0,
               a=0, a_num=0, b=0, b_num=0, c=0, c_num=0)
    for k in ATTR_KEYS:
        row[k] = 0
    for k, v in attrs.items():
        row[k] = int(round(v))
    if recipe:
        (row["a"], row["a_num"]), (row["b"], row["b_num"]), (row["c"], row["c_num"]) = recipe
    row["zhanli"] = power(row)
    row["shoujia"] = 2 * row["zhanli"]
    return row


def equip_tier(eid):
    """Tier 0..4 of an equipment id, following the id patterns of the pools."""
    if eid < 15:
        return eid // 3
    if eid < 20:
        return eid - 15
    if eid < 30:
        return (eid - 20) // 2
    if eid < 105:
        return (eid - 30) % 5
    return 4


def part_attrs(part, tier, flav):
    m = TIER_MUL[tier]
    if part == 0:
        return dict(att=22 * m * flav["att"], baoji=(4 + 4 * tier) * flav["baoji"])
    if part == 1:
        return dict(naili=12 * m * flav["naili"], quanneng=2 + 2 * tier, jianshe=3 + 3 * tier,
                    jingtong=2 + 2 * tier, baoli=3 + 3 * tier, huifu=2 + 2 * tier,
                    shuxing=AMULET_ELEMENT[tier])
    if part == 2:
        return dict(naili=14 * m * flav["naili"], fangyu=6 * m * flav["fangyu"])
    if part == 3:
        return dict(naili=24 * m * flav["naili"], fangyu=10 * m * flav["fangyu"])
    if part == 4:
        return dict(att=8 * m * flav["att"], baoji=5 * m * flav["baoji"])
    if part == 5:
        return dict(naili=12 * m * flav["naili"], baoji=4 * m * flav["baoji"])
    if part == 6:
        return dict(naili=16 * m, fangyu=8 * m)
    return dict(att=6 * m, baoji=4 * m, naili=6 * m)


def equip_rows():
    rows = []
    # 0..14 weapons: id h + 3k is tier k of hero h, except for tier 2 (below).
    # The weapon-picture lists of the heroes decide who owns the tier-2 weapons: 7 is
    # tangseng's, 8 (in no list) longnv's, and 6 (in wukong's and longnv's lists) fits anyone.
    owner = {6: 0, 7: 2, 8: 1}
    for eid in range(15):
        h, tier = owner.get(eid, eid % 3), eid // 3
        pipei = 0 if eid == 6 else h + 1
        name = "降妖宝杖" if eid == 6 else WEAPON_NAMES[h][tier]
        rows.append(equip_row(eid, name, 0, pipei, part_attrs(0, tier, HERO_FLAVOUR[h])))
    for i, name in enumerate(CLOAK_NAMES):
        rows.append(equip_row(15 + i, name, 6, 0, part_attrs(6, i, HERO_FLAVOUR[0])))
    for i, name in enumerate(RING_NAMES):
        rows.append(equip_row(20 + i, name, 7, 0, part_attrs(7, i // 2, HERO_FLAVOUR[0])))
    for h in range(3):
        for b, (part, _kind, names) in enumerate(HERO_BLOCKS[h]):
            base = 30 + 25 * h + 5 * b
            for t in range(5):
                attrs = part_attrs(part, t, HERO_FLAVOUR[h])
                rows.append(equip_row(base + t, names[t], part, h + 1, attrs))
    for eid, name, part, pipei, attrs, recipe in RECIPES:
        rows.append(equip_row(eid, name, part, pipei, attrs, recipe))
    rows.sort(key=lambda r: r["id"])
    return rows


# ---------------------------------------------------------------- Skills
SKILL_NAMES = {0: ["如意棒法", "烈焰斩", "天崩地裂", "七十二变"],
               1: ["龙鳞飞刃", "寒冰诀", "碧波涛", "神龙摆尾"],
               2: ["金刚杖", "佛光普照", "降魔真言", "紧箍神咒"]}
SKILL_BASE = [(60, 0.30, 1.5, 0.10), (100, 0.30, 2.0, 0.10), (160, 0.30, 2.8, 0.10),
              (260, 0.30, 4.0, 0.12)]


def skill_rows():
    rows = []
    for h in range(3):
        for i in range(4):
            a, a1, b2, b1 = SKILL_BASE[i]
            rows.append(dict(hero=h, id=i, a=a, a1=a1, b2=b2, b1=b1, miaoshu=SKILL_NAMES[h][i]))
    return rows


# ---------------------------------------------------------------- Goods
GOODS = [
    (0, "玄铁", "坚硬的玄铁，炼器的基础材料。", 0, 20),
    (1, "灵木", "千年灵木，蕴含草木精气。", 0, 20),
    (2, "寒冰晶", "通天河底的寒冰结晶。", 0, 30),
    (3, "火焰石", "火焰山上的炽热石头。", 0, 30),
    (4, "金沙", "流沙河中淘出的金沙。", 0, 40),
    (5, "玉髓", "温润的玉髓，可安神定气。", 0, 40),
    (6, "龙鳞", "龙宫遗落的龙鳞。", 0, 60),
    (7, "仙露", "瑶池仙露，极为珍贵。", 0, 80),
    (8, "残页", "一张看不清字迹的残页。", 0, 5),
]


def goods_rows():
    rows = []
    for gid, name, desc, part, price in GOODS:
        rows.append(dict(id=gid, name=name, shuoming=desc, bujian=part, shoujia=price,
                         diaoluo=1, num=1))
    for i, (eid, name, *_rest) in enumerate(RECIPES):
        rows.append(dict(id=9 + i, name=name + "图纸", shuoming="炼制%s的图纸。" % name, bujian=1,
                         shoujia=100, diaoluo=0, num=1))
    return rows


# ---------------------------------------------------------------- Boxes and drops
CHAPTER_TIERS = [[0, 1], [1], [1, 2], [2, 3], [3], [3, 4]]


def box_ids_for_tiers(tiers):
    return [eid for eid in range(105) if equip_tier(eid) in tiers]


def box_rows():
    rows = []
    for c in range(6):
        rows.append(dict(id=c, bianhao="|".join(str(i) for i in box_ids_for_tiers(CHAPTER_TIERS[c]))))
        boss_tiers = sorted({min(4, t + 1) for t in CHAPTER_TIERS[c]})
        rows.append(dict(id=10 + c, bianhao="|".join(str(i) for i in box_ids_for_tiers(boss_tiers))))
    rows.append(dict(id=100, bianhao="15|20|21"))
    rows.sort(key=lambda r: r["id"])
    return rows


def drop_rows():
    rows = []
    for n in range(N_LEVELS):
        c, j = divmod(n, 6)
        boss = j == 5
        rows.append(dict(id=n, lv1=0.10 if c == 0 else 0.07, lv2=round(0.25 + 0.04 * c, 2),
                         lv3=round(0.20 + 0.03 * c, 2), lv4=round(0.12 + 0.03 * c, 2),
                         lv5=round(0.05 + 0.02 * c, 2), xiangzi=(10 + c) if boss else c,
                         equipnum=3 if boss else 2, goods=0, goodspro=0.12,
                         total1yuanbao=20 + 10 * c + (20 if boss else 0),
                         total2id=6 * c + 5, total3money=300 + 150 * n, add=0, addlv=0))
    rows.append(dict(id=PROLOGUE_DROP, lv1=0.2, lv2=0.3, lv3=0.1, lv4=0.0, lv5=0.0, xiangzi=100,
                     equipnum=1, goods=0, goodspro=0.15, total1yuanbao=20, total2id=PROLOGUE_DROP,
                     total3money=500, add=0, addlv=0))
    return rows


def money_of_level(n):
    return 5 + 2 * n


def scene_rows(kills):
    rows = []
    for n in range(N_LEVELS):
        lv = wave_levels(n)
        row = dict(sceneid=n, exp=exp_per_kill(n, kills.get(n, 30)), money=money_of_level(n),
                   moneypro=0.5, attribute=1)
        for w in range(6):
            row["%dlv" % w] = lv[w]
        rows.append(row)
    row = dict(sceneid=PROLOGUE_SCENE, exp=40, money=5, moneypro=0.6, attribute=1)
    for w in range(6):
        row["%dlv" % w] = 1 + w // 2
    rows.append(row)
    return rows


# ---------------------------------------------------------------- Tasks
TASKS = [
    dict(id=0, name="西行之路", describe0="通关", describe1="", yuanbao=20, money=1000, startnum=3,
         lvnum=3, imgname=0),
    dict(id=1, name="连击高手", describe0="单场最高连击达到", describe1="次", yuanbao=10, money=500,
         startnum=20, lvnum=20, imgname=1),
    dict(id=2, name="神兵利器", describe0="将", describe1="件装备强化到10级", yuanbao=30, money=0,
         startnum=1, lvnum=1, imgname=2),
    dict(id=3, name="技艺精湛", describe0="将", describe1="个技能提升到10级", yuanbao=30, money=0,
         startnum=1, lvnum=1, imgname=3),
    dict(id=4, name="聚宝盆", describe0="累计拾取", describe1="金币", yuanbao=0, money=800,
         startnum=1000, lvnum=2000, imgname=4),
    dict(id=5, name="降妖除魔", describe0="累计击败", describe1="个妖怪", yuanbao=15, money=500,
         startnum=50, lvnum=100, imgname=5),
]


def task_rows():
    return [dict(t, nameid=t["id"], num=0) for t in TASKS]


def luck_rows():
    # Loaded by the game but looked up by nothing; one pool keeps the loader exercised.
    return [dict(id=0, lv1=0.5, lv2=0.3, lv3=0.15, lv4=0.05, bianhao="1|2|3|4|5")]


def build(kills):
    return {
        "PersonData.json": person_rows(),
        "EquipsData.json": equip_rows(),
        "SkillsData.json": skill_rows(),
        "GoodsData.json": goods_rows(),
        "BoxData.json": box_rows(),
        "EquipDownData.json": drop_rows(),
        "SceneData.json": scene_rows(kills),
        "luckData.json": luck_rows(),
        "TaskData.json": task_rows(),
    }


def generate(ctx):
    # Experience per kill depends on the maps' kill counts; maps.py plans the levels the
    # same way whether or not it has run yet, so plan them here.
    from . import maps
    kills = {n: maps.plan_level(n)["kills"] for n in range(N_LEVELS)}
    tables = build(kills)
    ctx.shared["tables"] = tables
    for name, rows in sorted(tables.items()):
        ctx.write_json("res", "data/" + name, rows)
