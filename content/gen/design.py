"""Design constants shared by every generator module (no generate() here).

The maps, data tables, texts and the art all read their names from this file, so a
name changes in one place. content-art: the picture and armature names you draw are
listed in ENEMIES, BOSSES, CHAPTERS, DECOR_*, FAR_PICTURES and TILESETS below.
"""

DESIGN_W, DESIGN_H = 1280, 720
GROUND_Y = 160
TILE = 40                       # map tile size in points (720 / 40 = 18 rows)
MAP_ROWS = DESIGN_H // TILE

HEROES = [
    # id, key (armature name / text key), Chinese name
    (0, "wukong", "孙悟空"),
    (1, "longnv", "小龙女"),
    (2, "tangseng", "唐僧"),
]

# Ordinary enemies: id -> armature "enemy/enemy-0<id+1>/enemy-0<id+1>", Person(1, id).
# hp/att/speed are multipliers on the common curve (data_tables.py); view = attack reach.
# icon = "bossicon/<icon>.png" (6 + id, so 0..5 stay the boss icons).
ENEMIES = [
    dict(id=0, key="xiaoyao", name="小妖", look="small blue imp, spear", hp=0.8, att=0.8,
         speed=150, view=150, viewfloat=30, diesound="die_imp"),
    dict(id=1, key="langyao", name="狼妖", look="grey wolf demon, claws, fast", hp=0.9, att=1.0,
         speed=220, view=130, viewfloat=20, diesound="die_beast"),
    dict(id=2, key="shejing", name="蛇精", look="green snake spirit, twin daggers", hp=0.9, att=1.1,
         speed=160, view=170, viewfloat=40, diesound="die_spirit"),
    dict(id=3, key="shujing", name="树精", look="large brown tree spirit, branch club, slow",
         hp=1.6, att=1.2, speed=90, view=180, viewfloat=30, diesound="die_wood"),
    dict(id=4, key="bianfu", name="蝙蝠精", look="purple bat demon, wings, small", hp=0.7, att=0.9,
         speed=200, view=140, viewfloat=40, diesound="die_spirit"),
    dict(id=5, key="shiyao", name="石妖", look="large grey rock golem, fists, slow", hp=1.9, att=1.3,
         speed=80, view=160, viewfloat=20, diesound="die_rock"),
    dict(id=6, key="yujing", name="鱼精", look="teal fish soldier, trident", hp=1.0, att=1.0,
         speed=150, view=190, viewfloat=30, diesound="die_water"),
    dict(id=7, key="xiabing", name="虾兵", look="red shrimp soldier, halberd", hp=1.1, att=1.1,
         speed=140, view=200, viewfloat=30, diesound="die_water"),
    dict(id=8, key="tianbing", name="天兵", look="gold-armoured heavenly soldier, sword and shield",
         hp=1.3, att=1.2, speed=160, view=160, viewfloat=30, diesound="die_soldier"),
    dict(id=9, key="huoyao", name="火妖", look="orange flame imp, fireball hands", hp=1.1, att=1.3,
         speed=170, view=220, viewfloat=40, diesound="die_fire"),
]

# Bosses: type -> armature "boss/BOSS-<type+1>/BOSS-<type+1>", Person(2, type),
# "bossicon/<type>.png", text "bossname<type>".
BOSSES = [
    dict(id=0, key="heifeng", name="黑风怪", look="black bear demon, black-tassel spear", chapter=0,
         diesound="die_boss0"),
    dict(id=1, key="baigu", name="白骨精", look="white bone lady, bone whip, ghost fire", chapter=1,
         diesound="die_boss1"),
    dict(id=2, key="huangpao", name="黄袍怪", look="yellow-robed demon, broad sabre", chapter=2,
         diesound="die_boss2"),
    dict(id=3, key="linggan", name="灵感大王", look="golden carp king, copper hammers", chapter=3,
         diesound="die_boss3"),
    dict(id=4, key="juling", name="巨灵神", look="giant heavenly general, twin axes", chapter=4,
         diesound="die_boss4"),
    dict(id=5, key="niumo", name="牛魔王", look="bull demon king, iron staff, flames", chapter=5,
         diesound="die_boss5"),
]

# Six chapters. far = "bg/<far>" (1280 x 720); enemies = the kinds met in that chapter.
CHAPTERS = [
    dict(id=0, key="shanjian", name="两界山", theme="mountain pass", far="far0.png",
         enemies=[0, 1, 4]),
    dict(id=1, key="senlin", name="白虎岭", theme="forest", far="far1.png", enemies=[0, 1, 2, 3]),
    dict(id=2, key="dongku", name="碗子山波月洞", theme="cave", far="far2.png", enemies=[4, 5, 2, 0]),
    dict(id=3, key="tianhe", name="通天河", theme="river", far="far3.png", enemies=[6, 7, 2, 1]),
    dict(id=4, key="tiangong", name="天宫", theme="heavenly palace", far="far4.png",
         enemies=[8, 4, 5, 7]),
    dict(id=5, key="huoyan", name="火焰山", theme="fire mountain", far="far5.png",
         enemies=[9, 5, 8, 1, 3]),
]
PROLOGUE_FAR = "far0.png"
FAR_PICTURES = [c["far"] for c in CHAPTERS]          # under res/bg/

# Tile-layer tilesets (each tile places the whole image, lower-left on the tile):
# "tg1/ground<c>.png" 320 x 160 — the ground band, top edge = ground line (y 160);
# "tg1/grass<c>.png" 160 x 40 — front tufts drawn in front of the actors.
GROUND_TILE = (320, 160)
FRONT_TILE = (160, 40)
TILESETS = {c["id"]: ("ground%d.png" % c["id"], "grass%d.png" % c["id"]) for c in CHAPTERS}

# Static decoration pictures "tg1/<name>" (type 0), per chapter: (name, width, height).
# Placed with their lower-left corner on the ground line unless noted.
DECOR_STATIC = {
    0: [("c0_rock.png", 220, 140), ("c0_pine.png", 200, 360), ("c0_stele.png", 120, 200)],
    1: [("c1_tree.png", 260, 420), ("c1_bush.png", 200, 110), ("c1_stump.png", 140, 90)],
    2: [("c2_stalagmite.png", 160, 260), ("c2_crystal.png", 120, 150), ("c2_bones.png", 180, 70)],
    3: [("c3_reed.png", 180, 200), ("c3_boat.png", 320, 120), ("c3_pier.png", 260, 110)],
    4: [("c4_pillar.png", 140, 440), ("c4_cloud.png", 300, 120), ("c4_censer.png", 140, 160)],
    5: [("c5_lava_rock.png", 240, 150), ("c5_dead_tree.png", 200, 320), ("c5_skull.png", 110, 80)],
}

# Animated and breakable decorations: armature "decoanim/<name>/<name>".
# Animated: one looping movement. Breakable: looping movement "<m>", one-shot death "<m>a",
# body-box bone(s) named "0..." so attacks find them. Origin at the foot (ground contact).
DECOR_ANIM = [
    dict(name="banner", movement="wave", looks="red banner on a pole, flutters"),
    dict(name="lantern", movement="swing", looks="paper lantern on a post, swings and glows"),
    dict(name="torch", movement="burn", looks="brazier with flames"),
    dict(name="waterfall", movement="flow", looks="small stream/water sparkle strip"),
]
DECOR_BREAK = [
    dict(name="jar", movement="idle", looks="clay wine jar; 'idlea' shatters"),
    dict(name="crate", movement="idle", looks="wooden crate; 'idlea' splinters"),
]
DECOR_ANIM_BY_CHAPTER = {0: ["banner", "torch"], 1: ["lantern", "banner"], 2: ["torch"],
                         3: ["waterfall", "lantern"], 4: ["lantern", "banner"], 5: ["torch"]}

# Music per level (file names fixed by the game's audio manager).
BGM_TRACKS = ["0kaichang", "1ui", "2senling", "3yewan", "4dongku", "5huoshan", "6shanjian",
              "7longgong", "8daoguan", "9boss"]
UI_SOUNDS = ["button", "hit0", "hit1", "hit2", "win", "lose", "txtankuang", "lianzhi", "getgold",
             "getitem"]

# Hero death sounds (Person rows) and the frame-event sounds the armatures may name
# ("sound" events, "music/sound/<name>.ogg"). content-art: use only these names.
HERO_DIESOUNDS = ["die_wukong", "die_longnv", "die_tangseng"]
EVENT_SOUNDS = ["swing", "swing_heavy", "jump", "land", "skill_fire", "skill_ice", "skill_thunder",
                "skill_wind", "boss_roar", "break"]

# Screen names (root custom-property text of each layout) that the scripts name.
SCREEN_HUD = "uiwaibu"
SCREEN_SUCCESS = "10uisuccess"
SCREEN_HUB = "uiScene"
# Speaker names of dialogues = movements of the portrait armature in "uiduihua.csb" (tag 100).
SPEAKERS = ["wukong", "longnv", "tangseng", "guanyin", "tudi", "heifeng", "baigu", "huangpao",
            "linggan", "juling", "niumo"]


def level_file(level):
    return "%d%d.tmx" % (level // 6, level % 6)
