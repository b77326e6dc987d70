"""Names the art and the data/maps modules agree on (see content/README.md, "Art names").

The maps and data modules import this file, so that every enemy id, boss type,
decoration animation, static decoration picture, far background and sound that
a map or table names has its art.
"""

# Enemy ids 0..N-1 -> armature "enemy/enemy-0(id+1)/enemy-0(id+1)"; the Person row's
# "imgname" should be ENEMY_IMGNAME[id] (icon "bossicon/<imgname>.png").
ENEMIES = [
    # (id, key, Chinese name, look)
    (0, "xiaoyao", "小妖", "small green imp with a club"),
    (1, "langyao", "狼妖", "grey wolf demon with a sabre"),
    (2, "zhuyao", "猪妖", "big brown boar demon with a rake"),
    (3, "shiguai", "石怪", "large stone golem, fists"),
    (4, "shujing", "树精", "tree spirit with a branch"),
    (5, "sheyao", "蛇妖", "purple snake demon with a spear"),
    (6, "bianfu", "蝠妖", "dark bat demon with claws"),
    (7, "xiejiang", "蟹将", "red crab general with pincers"),
    (8, "yujing", "鱼精", "blue fish spirit with a trident"),
    (9, "tianbing", "天兵", "heavenly soldier with a halberd"),
    (10, "huoyao", "火妖", "fire imp with a torch"),
    (11, "kulou", "骷髅", "skeleton warrior with an axe"),
]
ENEMY_COUNT = len(ENEMIES)
ENEMY_IMGNAME = [str(6 + i) for i in range(ENEMY_COUNT)]


def enemy_arm_name(i):
    return "enemy-0%d" % (i + 1)


# Boss types 0..5 (one per chapter) -> "boss/BOSS-(t+1)/BOSS-(t+1)", icon "bossicon/<t>.png".
BOSSES = [
    (0, "huangfeng", "黄风怪", "yellow wind demon with a trident"),
    (1, "baigujing", "白骨精", "white bone lady with twin swords"),
    (2, "heixiong", "黑熊精", "black bear demon with a spear"),
    (3, "linggan", "灵感大王", "river fish king with a hammer"),
    (4, "jinjia", "金甲神将", "golden heavenly general with a glaive"),
    (5, "niumo", "牛魔王", "bull demon king with an iron staff"),
]
BOSS_COUNT = len(BOSSES)


def boss_arm_name(t):
    return "BOSS-%d" % (t + 1)


# Six chapter themes; far background of chapter c is "bg/" + FAR_BG[c] (value of "1bj").
CHAPTERS = ["mountain", "forest", "cave", "river", "palace", "fire"]
FAR_BG = ["bg%d.png" % c for c in range(6)]

# Decoration armatures "decoanim/<name>/<name>": (name, movement, breakable).
# Breakables also have the death movement movement + "a" and body boxes.
DECO_ANIMS = [
    ("jar", "jar", True),
    ("crate", "crate", True),
    ("banner", "banner", False),
    ("lantern", "lantern", False),
    ("flame", "flame", False),
]

# Static decoration pictures "tg1/<name>" per chapter (value of "3name"), and a ground
# strip per chapter usable as a tileset image: "tg1/ground<c>.png" (320 x 176, its top
# edge is the walking line when its lower-left corner sits at y = 0).
STATIC_DECOS = {
    0: ["d0_rock.png", "d0_pine.png", "d0_stele.png"],
    1: ["d1_tree.png", "d1_bush.png", "d1_mushroom.png"],
    2: ["d2_stalagmite.png", "d2_crystal.png", "d2_bones.png"],
    3: ["d3_reeds.png", "d3_boat.png", "d3_rock.png"],
    4: ["d4_pillar.png", "d4_cloud.png", "d4_incense.png"],
    5: ["d5_lavarock.png", "d5_deadtree.png", "d5_brazier.png"],
}
GROUND = ["ground%d.png" % c for c in range(6)]

# Sounds named by "sound" frame events: "music/sound/<name>.ogg" (content-data synthesises them).
EVENT_SOUNDS = {
    "swing": "a short whoosh",
    "heavy": "a heavy low whoosh",
    "jump": "a light hop",
    "land": "a soft thud",
    "skillfire": "roaring flames",
    "skillthunder": "a crash of thunder / falling pillar",
    "skillblade": "ringing blades",
    "skillice": "cracking ice",
    "skillwater": "a rushing wave",
    "skillbell": "a temple bell",
    "bossroar": "a deep roar",
    "breakjar": "pottery breaking",
    "breakwood": "wood splintering",
}

# Portrait movements of the dialogue armature ("uiduihua.csb" tag 100): the speaker
# name "1name" of a dialogue step must be one of these (first character = head id).
PORTRAITS = ["0wukong", "1longnv", "2tangseng", "3yao", "4guanyin", "5boss"]
