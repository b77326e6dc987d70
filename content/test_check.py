#!/usr/bin/env python3
"""Tests of the content check: each authoring trap it is meant to catch is planted in a
copy of the committed resources, and the check must name it; the untouched copy passes.

  python3 content/test_check.py [-v]
"""
import json
import os
import re
import shutil
import sys
import tempfile
import unittest

CONTENT = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(CONTENT)
sys.path.insert(0, CONTENT)

import check  # noqa: E402

# Folders the cases edit are copied; everything else is linked.
COPIED = {"res/data", "res/tg1", "res/script", "res/font", "resui/plist"}


def make_tree(dst):
    for root in ("res", "resui"):
        os.makedirs(os.path.join(dst, root))
        for name in os.listdir(os.path.join(REPO, root)):
            src = os.path.join(REPO, root, name)
            rel = root + "/" + name
            if rel in COPIED:
                shutil.copytree(src, os.path.join(dst, rel))
            else:
                os.symlink(src, os.path.join(dst, rel))


def edit_text(path, old, new, count=1):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if old not in text:
        raise AssertionError("fixture text not found in %s: %r" % (path, old))
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new, count))


def edit_re(path, pattern, repl):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    new, n = re.subn(pattern, repl, text, count=1, flags=re.S)
    if n != 1:
        raise AssertionError("pattern not found in %s: %r" % (path, pattern))
    with open(path, "w", encoding="utf-8") as f:
        f.write(new)


def edit_json(path, change):
    with open(path, encoding="utf-8") as f:
        rows = json.load(f)
    rows = change(rows)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(rows, f, ensure_ascii=False)


def run_check(tree, render=False):
    args = ["--tree", tree]
    if not render:
        args.append("--no-render")
    code = check.main(args)
    return code, list(check.problems)


class ContentCheckTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="jw-checktest-")
        make_tree(self.tmp)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def p(self, rel):
        return os.path.join(self.tmp, rel)

    def assertReported(self, fragment, render=False):
        code, problems = run_check(self.tmp, render)
        self.assertNotEqual(code, 0, "check passed although %r was planted" % fragment)
        self.assertTrue(any(fragment in p for p in problems),
                        "expected a problem containing %r, got:\n%s" % (fragment, "\n".join(problems[:20])))

    def test_untouched_resources_pass(self):
        code, problems = run_check(self.tmp, render=True)
        self.assertEqual((code, problems), (0, []))

    def test_map_traps(self):
        m05 = "res/tg1/05.tmx"
        cases = [
            ("boss tied to a wave without enemies", m05,
             lambda f: edit_re(f, r'(<objectgroup id="\d+" name="boss">.*?name="1wave" type="int" value=")1"', r'\g<1>7"'),
             "which has no enemies"),
            ("field too narrow to activate", m05,
             lambda f: edit_re(f, r'(name="field0" x="\d+" y="0" width=")\d+"', r'\g<1>300"'),
             "must be wider than 300"),
            ("wave without 3id (reads as enemy 0)", m05,
             lambda f: edit_re(f, r'\s*<property name="3id" type="int" value="-?\d+"/>', ""),
             "lacks 3id"),
            ("animated decoration without scale", m05,
             lambda f: edit_re(f, r'\s*<property name="6suofang" type="float" value="[^"]*"/>', ""),
             "no scale (6suofang)"),
            ("two hero starts", m05,
             lambda f: edit_re(f, r'(<objectgroup id="\d+" name="hero">\n)(  <object [^\n]*/>\n)',
                               r'\g<1>\g<2>\g<2>'),
             "expected exactly one"),
            ("far picture that does not exist", m05,
             lambda f: edit_re(f, r'name="1bj" value="[^"]*"', 'name="1bj" value="nothere.png"'),
             "names no picture under bg/"),
            ("enemy kind without data or armature", m05,
             lambda f: edit_re(f, r'name="2id" type="int" value="\d+"', 'name="2id" type="int" value="42"'),
             "uses enemy 42 without a Person row"),
            ("script trigger naming a missing script", m05,
             lambda f: edit_re(f, r'name="z1scriptid" type="int" value="\d+"', 'name="z1scriptid" type="int" value="777"'),
             "names script 777"),
            ("map Tiled cannot read", "res/tg1/00.tmx",
             lambda f: open(f, "a").write("<broken"),
             "tg1/00.tmx:"),
        ]
        for name, rel, plant, fragment in cases:
            with self.subTest(name):
                backup = os.path.join(self.tmp, "backup")
                shutil.copy(self.p(rel), backup)
                try:
                    plant(self.p(rel))
                    self.assertReported(fragment)
                finally:
                    shutil.move(backup, self.p(rel))

    def test_data_and_script_traps(self):
        def drop(rows, pred):
            return [r for r in rows if not pred(r)]

        def set_field(pred, key, value):
            def change(rows):
                for r in rows:
                    if pred(r):
                        r[key] = value
                return rows
            return change

        cases = [
            ("enemy row removed", "res/data/PersonData.json",
             lambda rows: drop(rows, lambda r: r["leixing"] == 1 and r["id"] == 0), "without a Person row"),
            ("equipment id gap", "res/data/EquipsData.json",
             lambda rows: drop(rows, lambda r: r["id"] == 57), "id 57 missing"),
            ("fractional integer", "res/data/EquipsData.json",
             set_field(lambda r: r["id"] == 3, "gradelevel", 2.0), "must be a JSON integer"),
            ("box naming unknown equipment", "res/data/BoxData.json",
             set_field(lambda r: r["id"] == 0, "bianhao", "1|999"), "equipment 999 has no row"),
            ("drop row pointing nowhere", "res/data/EquipDownData.json",
             set_field(lambda r: r["id"] == 3, "total2id", 77), "names no drop row"),
            ("recipe material that never drops", "res/data/EquipsData.json",
             set_field(lambda r: r["id"] == 105, "a", 11), "can never drop"),
            ("task ids with a gap", "res/data/TaskData.json",
             lambda rows: drop(rows, lambda r: r["id"] == 2), "without gaps"),
            ("script step gap", "res/script/sceneScript1000.json",
             lambda rows: drop(rows, lambda r: r["scriptid"] == 1000 and r["step"] == 1), "without gaps"),
            ("unconditional script", "res/script/sceneScript1000.json",
             set_field(lambda r: r["scriptid"] == 1001 and r["step"] == 0, "judtype", -1), "unconditional"),
            ("script that never moves its variable on", "res/script/sceneScript5.json",
             set_field(lambda r: r["scrtype"] == 0 and r["0variable1"] == 3, "0whilenum", 1), "run again"),
            ("dialogue box place 2", "res/script/uiScript.json",
             set_field(lambda r: r["step"] == 0, "1place", 2), "place must be 0 or 1"),
        ]
        for name, rel, change, fragment in cases:
            with self.subTest(name):
                backup = os.path.join(self.tmp, "backup")
                shutil.copy(self.p(rel), backup)
                try:
                    edit_json(self.p(rel), change)
                    self.assertReported(fragment)
                finally:
                    shutil.move(backup, self.p(rel))

    def test_load_list_traps(self):
        sheet = "resui/plist/uisound.plist"
        cases = [
            ("frame list of the interface sheet missing", lambda: os.remove(self.p(sheet)),
             "plist/uisound needs plist/uisound.png and plist/uisound.plist"),
            ("frame past the sheet's picture", lambda: edit_re(self.p(sheet), r"\{\{(\d+),(\d+)\},", r"{{\g<1>,4000},"),
             "lies outside the"),
            ("frame list that is no property list", lambda: open(self.p(sheet), "w").write("<plist><dict>"),
             "uisound.plist unreadable"),
            # The folder is a link into the repo: unlinking it hides every effect armature.
            ("effect armatures missing", lambda: os.unlink(self.p("res/arm")),
             "armature arm/TX/TX missing"),
        ]
        for name, plant, fragment in cases:
            with self.subTest(name):
                shutil.rmtree(self.tmp)
                os.makedirs(self.tmp)
                make_tree(self.tmp)
                plant()
                self.assertReported(fragment)

    @unittest.skipUnless(check.find_inspector(None), "asset-inspect not built")
    def test_tutorial_anchor_missing_from_the_hud(self):
        rel = "res/script/sceneScript1000.json"

        def change(rows):
            for r in rows:
                if r["scriptid"] == 1001 and r["scrtype"] == 2:
                    r["2tag"] = 4242
            return rows
        edit_json(self.p(rel), change)
        self.assertReported("tutorial points at tag 4242")

    def test_missing_texts(self):
        rel = "res/font/utf8strings.xml"
        edit_text(self.p(rel), "<key>level3</key>", "<key>levelX</key>")
        edit_text(self.p(rel), "<key>bossname2</key>", "<key>bossnameX</key>")
        code, problems = run_check(self.tmp)
        self.assertNotEqual(code, 0)
        text = "\n".join(problems)
        self.assertIn("task 0 target text level3 missing", text)
        self.assertIn("without text bossname2", text)


if __name__ == "__main__":
    unittest.main()
