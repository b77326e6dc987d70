"""Layouts (".csb", our JSON layout format) of the first run and the battle.

Each layout keeps the widget tags and kinds the screens look up; placement is ours
(1280 x 720 design points, origin bottom-left). Pictures are the "uipic/..." files of
the pictures module; armatures embedded in a layout name their description file so
they load with it.
"""
from . import design as D

FONT = "maobi.TTF"
U = "uipic/"


def root(screen, children, size=(1280, 720), **kw):
    r = {"kind": "panel", "name": screen, "size": list(size), "customProperty": screen, "children": children}
    r.update(kw)
    return {"format": "layout", "version": 1, "root": r}


def node(tag, pos, children=None, **kw):
    n = {"kind": "node", "tag": tag, "position": list(pos)}
    if children:
        n["children"] = children
    n.update(kw)
    return n


def panel(tag, pos, size, children=None, picture=None, anchor=(0.5, 0.5), **kw):
    n = {"kind": "panel", "tag": tag, "position": list(pos), "size": list(size), "anchor": list(anchor)}
    if picture:
        n["backgroundPicture"] = U + picture
    if children:
        n["children"] = children
    n.update(kw)
    return n


def image(tag, pos, picture, **kw):
    n = {"kind": "image", "tag": tag, "position": list(pos), "picture": picture if "/" in picture else U + picture}
    n.update(kw)
    return n


def sprite(tag, pos, picture, **kw):
    n = {"kind": "sprite", "tag": tag, "position": list(pos), "picture": U + picture}
    n.update(kw)
    return n


def button(tag, pos, pic, pressed=None, disabled=None, title=None, **kw):
    n = {"kind": "button", "tag": tag, "position": list(pos), "normal": U + pic + ".png",
         "pressed": U + (pressed or pic + "_p") + ".png", "disabled": U + (disabled or pic + "_d") + ".png"}
    if title:
        n["title"] = {"text": title, "font": FONT, "size": 26, "colour": [255, 245, 220]}
    n.update(kw)
    return n


def text(tag, pos, value, size=22, colour=(255, 250, 235), outline=True, anchor=None, **kw):
    n = {"kind": "text", "tag": tag, "position": list(pos), "text": value, "font": FONT, "fontSize": size, "colour": list(colour)}
    if outline:
        n["outline"] = {"colour": [0, 0, 0], "width": 1}
    if anchor:
        n["anchor"] = list(anchor)
    n.update(kw)
    return n


def bar(tag, pos, picture, percent=100, **kw):
    n = {"kind": "loadingbar", "tag": tag, "position": list(pos), "picture": U + picture, "percent": percent, "direction": "left"}
    n.update(kw)
    return n


def arm(tag, pos, name, file, movement=None, index=None, **kw):
    n = {"kind": "armature", "tag": tag, "position": list(pos), "armature": name, "file": file}
    if movement is not None:
        n["movement"] = movement
    if index is not None:
        n["movementIndex"] = index
    n.update(kw)
    return n


# ---------------------------------------------------------------- boot, title, intro, loading
def fengmian():
    f = "fengmianAnimation/fengmianAnimation.ExportJson"
    return root("0fengmian", [
        image(-1, (640, 360), "fengmian_bg.png"),
        arm(176, (260, 250), "fengmianAnimation", f, index=1, visible=False),
        arm(177, (640, 470), "fengmianAnimation", f, index=3, visible=False, z=1),
        image(172, (640, 480), "fengmian_title.png", z=2),
        image(171, (640, 150), "fengmian_sub.png", z=2),
        button(188, (1200, 650), "btn_music", pressed="btn_music", disabled="btn_music_off", z=3),
    ])


def cg():
    return root("12CG", [
        panel(-1, (0, 0), (1280, 720), anchor=(0, 0), backgroundColour=[0, 0, 0]),
        arm(169, (640, 360), "cganimation", "cganimation/cganimation.ExportJson", index=0),
        button(314, (1150, 60), "b_skip", z=2),
    ])


def loading():
    return root("uiloadingScene", [
        image(-1, (640, 360), "fengmian_bg.png"),
        node(16, (0, 0), [image(-1, (640, 470), "title_loading.png"),
                          image(-1, (640, 90), "bar_load_frame.png")]),
        bar(25, (640, 90), "bar_load.png", 0, z=2),
        text(24, (640, 140), "0", 30, z=2),
    ])


def z44loading():
    return root("z44loadingScene", [
        node(99002, (0, 0), [image(-1, (640, 420), "title_loading.png"),
                             image(-1, (640, 330), "bar_load_frame.png"),
                             bar(99001, (640, 330), "bar_load.png", 0),
                             text(99000, (640, 380), "0", 30)]),
    ])


# ---------------------------------------------------------------- battle
def waibu():
    hero_panel = panel(16, (230, 650), (420, 120), picture="panel_hero.png", children=[
        image(359, (60, 60), "hero/UIhero1.png", z=3),
        image(-1, (270, 78), "bar_frame_long.png", z=1),
        bar(17, (270, 78), "bar_hp.png", 100, z=2),
        bar(18, (270, 50), "bar_exp.png", 0, z=2),
        text(68, (250, 24), "100", 20, anchor=(1, 0.5), z=4),
        text(69, (252, 24), "/100", 20, anchor=(0, 0.5), z=4),
        text(360, (395, 100), "Lv:1", 20, anchor=(1, 0.5), z=4),
        text(448, (140, 100), "", 22, anchor=(0, 0.5), z=4),
    ])
    boss_panel = panel(312, (965, 660), (420, 96), picture="panel_boss.png", children=[
        image(-1, (175, 38), "bar_frame_long.png", z=1),
        bar(313, (175, 38), "bar_boss.png", 100, z=2),
        text(314, (175, 38), "0/0", 18, z=3),
        text(316, (175, 74), "", 22, z=3),
    ])
    enemy_panel = panel(1063, (965, 560), (360, 84), picture="panel_enemy.png", children=[
        bar(1064, (150, 32), "bar_enemy.png", 100, z=2),
        text(1065, (150, 32), "0/0", 16, z=3),
        text(1067, (150, 62), "", 20, z=3),
    ])
    return root("uiwaibu", [
        image(-1, (170, 150), "joy_base.png"),
        sprite(139, (170, 150), "joy_thumb.png", z=2),
        # the movement buttons lie over the joystick's halves (tutorial anchors); they let the
        # touch through so the joystick still gets it
        button(6, (105, 150), "btn_move", pressed="btn_move", disabled="btn_move", z=1, swallowTouches=False),
        button(7, (235, 150), "btn_move", pressed="btn_move", disabled="btn_move", z=1, swallowTouches=False),
        button(8, (1000, 70), "btn_jump", disabled="btn_jump"),
        button(9, (1160, 120), "btn_attack", disabled="btn_attack"),
        button(10, (965, 195), "btn_skill", disabled="btn_skill"),
        button(11, (1020, 305), "btn_skill", disabled="btn_skill"),
        button(12, (1120, 300), "btn_skill", disabled="btn_skill"),
        button(13, (1222, 270), "btn_skill", disabled="btn_skill"),
        button(14, (470, 650), "btn_swap", disabled="btn_swap"),
        hero_panel,
        boss_panel,
        enemy_panel,
        button(362, (1230, 670), "btn_pause", disabled="btn_pause"),
        node(984, (620, 690), [image(-1, (0, 0), "panel_gold.png"), image(-1, (-70, 0), "image/money.png"),
                               text(187, (10, 0), "0", 22, colour=(255, 230, 120))]),
        node(10682, (620, 630), [image(-1, (0, 0), "panel_wave.png"), text(10680, (0, 10), "0/0", 20),
                                 bar(10681, (0, -12), "bar_wave.png", 0)]),
        node(10780, (620, 570), [image(-1, (0, 0), "panel_wave.png"), text(10781, (0, 0), "0", 22, colour=(255, 200, 120))], visible=False),
    ])


def screentx():
    return root("uiscreentx", [
        # The damage total stands further left than the chain: its digits grow to the right.
        # The skill caption (stroke, name, icon, spark: 620 points wide at full size) runs at
        # 0.8 scale left of the chain ribbon (which starts at x 750) and below the
        # HUD panels, the boss panel and the enemy panel under it, so nothing covers it.
        node(100, (960, 445)),
        node(101, (860, 385)),
        node(41600, (480, 470), scale=0.8),
        node(41601, (496, 474), z=2, scale=0.8),
        node(41602, (232, 470), z=1, scale=0.8),
        node(41603, (232, 470), z=3, scale=0.8),
    ])


def success():
    rows = []
    icons = ["row_icon_time.png", "row_icon_hp.png", "row_icon_combo.png", "row_icon_death.png"]
    for i in range(4):
        y = 480 - i * 62
        rows.append(image(736 + i, (300, y), icons[i], z=3))
        rows.append(image(203 + i, (570, y), "panel_row.png", z=2))
        rows.append(text(207 + i, (710, y), "0", 28, colour=(255, 235, 150), z=4))
    return root("10uisuccess", [
        panel(733, (640, 360), (760, 500), picture="panel_big.png"),
        image(734, (640, 640), "title_win.png", z=5),
    ] + rows + [
        # The grade ends at half size; a double S is two pictures side by side, about 130
        # points wide, which must stay inside the panel (its right edge is at 1020).
        node(735, (945, 420), z=5),
        node(202, (640, 232), [image(-1, (0, 0), "panel_wave.png"), text(743, (40, 0), "0", 24, colour=(255, 230, 120))], z=5),
        # The reward boxes stand inside the panel, above its lower edge (y 110).
        node(196, (430, 158), z=5), node(198, (640, 158), z=5), node(200, (850, 158), z=5),
        button(100, (430, 158), "box_coin", pressed="box_coin", disabled="box_open", z=6),
        button(101, (640, 158), "box_equip", pressed="box_equip", disabled="box_open", z=6),
        button(102, (850, 158), "box_yuanbao", pressed="box_yuanbao", disabled="box_open", z=6),
        node(742, (1100, 200), [image(-1, (0, 0), "uipic/hard_ribbon.png")], z=5),
        node(740, (180, 200), [image(-1, (0, 0), "uipic/hard_ribbon.png", flipX=True)], z=5),
        button(10, (1090, 80), "b_continue", z=7),
    ])


def cards():
    kids = [image(-1, (640, 650), "title_cards.png")]
    for i in range(5):
        kids.append(button(560004 + i, (260 + 190 * i, 400), "card_back", pressed="card_back", disabled="card_face",
                           children=[node(560010 + i, (75, 105))]))
    kids.append(button(560009, (640, 170), "card_bonus", pressed="card_bonus", disabled="card_face", children=[node(560015, (75, 105))]))
    kids += [button(560000, (1130, 70), "b_back"), button(560001, (900, 70), "b_takeall"),
             button(570005, (1230, 670), "btn_close", disabled="btn_close"), button(570004, (380, 70), "b_takeall", visible=False)]
    return root("z29quanbuhuoqu", [panel(-1, (0, 0), (1280, 720), anchor=(0, 0), backgroundColour=[0, 0, 0], backgroundOpacity=150)] + kids)


def fail():
    return root("11uifail", [
        panel(-1, (640, 360), (520, 300), picture="panel_small.png", children=[
            image(-1, (260, 300), "title_fail.png"),
            button(403, (140, 80), "b_revive"),
            button(404, (380, 80), "b_giveup"),
        ]),
    ])


def stop():
    return root("02uistop", [
        panel(-1, (640, 360), (520, 300), picture="panel_small.png", children=[
            image(-1, (260, 300), "title_pause.png"),
            button(615, (140, 90), "b_quit"),
            button(618, (380, 90), "b_continue"),
        ]),
    ])


def duihua():
    first = D.SPEAKERS[0]
    return root("uiduihua", [
        panel(99, (700, 105), (1000, 170), picture="panel_dialog.png", children=[
            text(103, (520, 85), "", 26, colour=(60, 30, 10), outline=False, area=[840, 130], hAlign="left", vAlign="center"),
        ]),
        arm(100, (120, 170), "duihuaAnimation", "duihuaAnimation/duihuaAnimation.ExportJson", movement=first, z=2),
    ])


def duihua1():
    return root("uiduihua1", [
        panel(98, (640, 380), (700, 150), picture="bubble.png", children=[
            text(103, (350, 75), "", 26, colour=(60, 30, 10), outline=False, area=[640, 120], hAlign="center", vAlign="center"),
        ]),
    ])


LAYOUTS = {
    "0fengmian.csb": fengmian, "12CG.csb": cg, "uiloadingScene.csb": loading, "z44loadingScene.csb": z44loading,
    "uiwaibu.csb": waibu, "uiscreentx.csb": screentx, "10uisuccess.csb": success, "z29quanbuhuoqu.csb": cards,
    "11uifail.csb": fail, "02uistop.csb": stop, "uiduihua.csb": duihua, "uiduihua1.csb": duihua1,
}

# Tags and widget kinds the screens look up (checked by content/check_art.py).
REQUIRED = {
    "0fengmian.csb": {172: "image", 171: "image", 176: "armature", 177: "armature", 188: "button"},
    "12CG.csb": {169: "armature", 314: "button"},
    "uiloadingScene.csb": {24: "text", 25: "loadingbar", 16: "node"},
    "z44loadingScene.csb": {99001: "loadingbar", 99000: "text"},
    "uiwaibu.csb": dict([(t, "button") for t in (6, 7, 8, 9, 10, 11, 12, 13, 14, 362)] +
                        [(16, "panel"), (17, "loadingbar"), (18, "loadingbar"), (68, "text"), (69, "text"), (359, "image"),
                         (360, "text"), (448, "text"), (139, "sprite"), (312, "panel"), (313, "loadingbar"), (314, "text"),
                         (316, "text"), (984, "node"), (187, "text"), (1063, "panel"), (1064, "loadingbar"), (1065, "text"),
                         (1067, "text"), (10680, "text"), (10681, "loadingbar"), (10780, "node"), (10781, "text")]),
    "uiscreentx.csb": {100: "node", 101: "node", 41600: "node", 41601: "node", 41602: "node", 41603: "node"},
    "10uisuccess.csb": dict([(734, "image"), (733, "panel"), (735, "node"), (100, "button"), (101, "button"), (102, "button"),
                             (196, "node"), (198, "node"), (200, "node"), (202, "node"), (743, "text"), (742, "node"),
                             (740, "node"), (10, "button")] + [(736 + i, "image") for i in range(4)] +
                            [(203 + i, "image") for i in range(4)] + [(207 + i, "text") for i in range(4)]),
    "z29quanbuhuoqu.csb": dict([(560004 + i, "button") for i in range(5)] + [(560010 + i, "node") for i in range(5)] +
                               [(560009, "button"), (560015, "node"), (560000, "button"), (570005, "button"),
                                (560001, "button"), (570004, "button")]),
    "11uifail.csb": {403: "button", 404: "button"},
    "02uistop.csb": {615: "button", 618: "button"},
    "uiduihua.csb": {100: "armature", 99: "panel", 103: "text"},
    "uiduihua1.csb": {103: "text"},
}
# Tags that must be direct children of the root (the screens take them from the root).
ROOT_CHILDREN = {
    "0fengmian.csb": [172, 171, 176, 177], "12CG.csb": [169], "uiloadingScene.csb": [24, 25, 16],
    "uiwaibu.csb": [6, 7, 8, 9, 10, 11, 12, 13, 16, 312, 362, 984, 1063],
    "10uisuccess.csb": [734, 733, 736, 737, 738, 739, 203, 204, 205, 206, 207, 208, 209, 210, 735, 100, 101, 102, 196, 198, 200, 202,
                        742, 740, 10],
}


def generate(ctx):
    for name, fn in sorted(LAYOUTS.items()):
        ctx.write_json("resui", name, fn())
