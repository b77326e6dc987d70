"""Battle and hub scripts: res/script/sceneScript1000.json (prologue story and tutorial),
res/script/sceneScript<L>.json for the chapter bosses, res/script/uiScript.json (hub).

Every script is conditional on a script variable that the script itself moves on, because
any visible screen may scan for scripts and an unconditional one would start again and
again. Variables used: 5 = prologue progress (0..5), 0 = first-hub tutorial (4 -> 5; 4 also
makes the loading scene show the interlude pictures), 3 = story progress through the
chapters (0..12: each chapter's opening and its boss).
Script ids are unique across all files: 1 hub, 1000..1004 prologue, 2000 + level for the
chapter openings (levels 0, 6, ..., 30) and the bosses (levels 5, 11, ..., 35).
"""
from . import design

HUD = design.SCREEN_HUD


def _row(sid, step, scrtype, **kw):
    row = {"scriptid": sid, "step": step, "scrtype": scrtype, "uishow": kw.pop("uishow", 0),
           "judtype": -1, "0variable": -1, "0ifnum": -1, "0variable1": -1, "0whilenum": -1,
           "2uiname": "null", "2tag": -1, "2time": -1, "1place": -1, "1name": "",
           "1dialogue": ""}
    row.update(kw)
    return row


class Script:
    def __init__(self, sid, var, value):
        self.sid, self.var, self.value = sid, var, value
        self.rows = []

    def _add(self, scrtype, **kw):
        step = len(self.rows)
        if step == 0:
            kw.update({"judtype": 0, "0variable": self.var, "0ifnum": self.value})
        self.rows.append(_row(self.sid, step, scrtype, **kw))
        return self

    def say(self, speaker, line, place=1):
        return self._add(1, **{"1name": speaker, "1dialogue": line, "1place": place})

    def teach(self, screen, tag, line, hold=False):
        return self._add(2, uishow=1, **{"2uiname": screen, "2tag": tag, "2time": 1 if hold else 0,
                                         "1place": 0, "1dialogue": line})

    def cmd(self, command, value):
        return self._add(0, **{"0variable1": command, "0whilenum": value})


def prologue():
    s = []
    s.append(Script(1000, 5, 0)
             .say("wukong", "五百年了！五行山终于压不住俺老孙了！")
             .say("guanyin", "悟空，你若护送取经人西去，便可将功折罪。先活动活动筋骨吧。")
             .teach(HUD, 7, "按住向右键，向前方走去。", hold=True)
             .cmd(5, 1).cmd(2, 1))
    s.append(Script(1001, 5, 1)
             .say("tudi", "大圣留步！前面山坳里聚了一伙小妖！", place=0)
             .teach(HUD, 9, "点击攻击键挥棒，连续点击可以打出六段连招。")
             .cmd(5, 2).cmd(2, 1))
    s.append(Script(1002, 5, 2)
             .say("wukong", "又来一群？正好给俺老孙热热身！")
             .teach(HUD, 8, "点击跳跃键跳起，在空中按攻击键可以使出跳斩。")
             .cmd(5, 3).cmd(2, 1))
    s.append(Script(1003, 5, 3)
             .say("tudi", "大圣，技能威力巨大，用过之后稍等片刻便可再用。", place=0)
             .teach(HUD, 10, "点击技能键，释放如意棒法！")
             .teach(HUD, 13, "这是最强的一招，留着对付妖王吧。")
             .cmd(5, 4).cmd(2, 1))
    s.append(Script(1004, 5, 4)
             .say("heifeng", "哪里来的猴头，也敢闯我黑风山！")
             .say("wukong", "妖怪，吃俺老孙一棒！")
             .cmd(5, 5).cmd(0, 4).cmd(2, 1))
    return s


BOSS_LINES = {
    0: [("heifeng", "袈裟是我的了，谁也别想拿回去！"), ("wukong", "偷了东西还嘴硬，看棒！")],
    1: [("baigu", "唐僧肉吃了可以长生不老，嘻嘻……"), ("wukong", "白骨精，你骗不过俺的火眼金睛！")],
    2: [("huangpao", "宝象国的公主是我的夫人，你们休想带走！"), ("longnv", "作恶多端，今日便是你的死期。")],
    3: [("linggan", "通天河是我的地盘，童男童女快快献上！"), ("wukong", "原来是观音池里的金鱼，还不现形！")],
    4: [("juling", "奉玉帝旨意，捉拿妖猴！"), ("wukong", "手下败将，还敢再来？")],
    5: [("niumo", "你欺我妻儿，今日定要与你分个高下！"), ("tangseng", "悟空，借来芭蕉扇，火焰山方能过去。")],
}


INTRO_LINES = {
    0: [("guanyin", "悟空，两界山下便是西行的第一程，山中妖怪横行，护好你师父。"),
        ("wukong", "菩萨放心，有俺老孙在，什么妖怪也近不了师父的身！")],
    1: [("tangseng", "这白虎岭阴风阵阵，只怕有妖精作祟。"),
        ("wukong", "师父莫怕，俺老孙的火眼金睛看得清清楚楚。")],
    2: [("longnv", "洞中漆黑一片，大家小心脚下。"), ("wukong", "黑风洞里的妖怪，出来受死！")],
    3: [("tangseng", "通天河水宽八百里，不知如何渡过。"),
        ("longnv", "河底有妖气，我先去探一探。")],
    4: [("juling", "天宫重地，闲人止步！"), ("wukong", "俺老孙当年大闹天宫，你们还拦得住？")],
    5: [("tangseng", "火焰山八百里火焰，寸草不生，如何是好？"),
        ("wukong", "师父稍候，俺去向牛魔王借芭蕉扇！")],
}


# Variable 3 walks through the story: 2c before chapter c's first level, 2c + 1 after its
# opening dialogue, 2c + 2 after its boss has spoken. Levels unlock in order, so each
# script runs once on the first visit and never again on replays.
def intro_script(chapter):
    level = chapter * 6
    s = Script(2000 + level, 3, 2 * chapter)
    for speaker, line in INTRO_LINES[chapter]:
        s.say(speaker, line)
    s.cmd(3, 2 * chapter + 1).cmd(2, 1)
    return level, s


def boss_script(chapter):
    level = chapter * 6 + 5
    s = Script(2000 + level, 3, 2 * chapter + 1)
    for speaker, line in BOSS_LINES[chapter]:
        s.say(speaker, line)
    s.cmd(3, 2 * chapter + 2).cmd(2, 1)
    return level, s


def hub():
    return [Script(1, 0, 4)
            .say("guanyin", "悟空，取经之路漫长，妖魔遍地。整备好装备，再出发吧。")
            .cmd(0, 5).cmd(2, 1)
            .teach(design.SCREEN_HUB, 212, "点击这里选择关卡，开始西行之旅！")]


def rows_of(scripts):
    rows = []
    for s in scripts:
        rows.extend(s.rows)
    return rows


def all_files():
    files = {"sceneScript1000.json": rows_of(prologue()), "uiScript.json": rows_of(hub())}
    for c in range(6):
        for make in (intro_script, boss_script):
            level, s = make(c)
            files["sceneScript%d.json" % level] = rows_of([s])
    return files


def generate(ctx):
    files = all_files()
    ctx.shared["scripts"] = files
    for name, rows in sorted(files.items()):
        ctx.write_json("res", "script/" + name, rows)
