"""The UI text table res/font/utf8strings.xml (a property-list dictionary)."""
from xml.sax.saxutils import escape

from . import design

FIXED = {
    "naili": "耐力", "gongji": "攻击", "fangyu": "防御", "baoji": "暴击", "jianshe": "溅射",
    "quanneng": "全能", "zhuanjing": "专精", "baoli": "暴力", "huifu": "恢复",
    "dengji": "等级", "ci": "次", "tongyong": "通用", "zhanli": "战力", "shengming": "生命",
    "shanghai": "伤害", "jnjc": "技能加成", "gjjc": "攻击加成", "zuigao": "已满级",
    "qianghua": "强化:", "shuliang": "数量", "huode": "获得", "yuanbao": "元宝", "jinqian": "金钱",
}

# Task 0 counts levels cleared; its target is shown as the name of that level. Targets rise
# by the task's "lvnum" without end, so names run well past the last level.
LEVEL_NAME_COUNT = 99


def level_name(n):
    """Name of the n-th level (1-based) as shown by the task page."""
    if n <= 36:
        c, j = divmod(n - 1, 6)
        return "%d-%d %s" % (c + 1, j + 1, design.CHAPTERS[c]["name"])
    return "第%d关" % n


def strings():
    table = dict(FIXED)
    for hid, key, cname in design.HEROES:
        table[key] = cname
    for b in design.BOSSES:
        table["bossname%d" % b["id"]] = b["name"]
    for n in range(1, LEVEL_NAME_COUNT + 1):
        table["level%d" % n] = level_name(n)
    return table


def plist(table):
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
           '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n',
           '<plist version="1.0">\n<dict>\n']
    for k in sorted(table):
        out.append("\t<key>%s</key>\n\t<string>%s</string>\n" % (escape(k), escape(table[k])))
    out.append("</dict>\n</plist>\n")
    return "".join(out)


def generate(ctx):
    table = strings()
    ctx.shared["strings"] = table
    ctx.write_text("res", "font/utf8strings.xml", plist(table))
