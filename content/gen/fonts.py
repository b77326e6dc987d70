"""The brush-style CJK font "maobi.TTF" and its licence.

The game opens the font by the bare name "maobi.TTF" through the resource search paths,
so it sits at the root of res/ (the UI text table lives in res/font/, a different thing).
Source: AR PL UKai (Debian package fonts-arphic-ukai), Arphic Public License; the licence
text goes beside the font.
"""
import os

FONT_SRC = "/usr/share/fonts/truetype/arphic/ukai.ttc"
LICENCE_SRC = "/usr/share/doc/fonts-arphic-ukai/copyright"
FONT_NAME = "maobi.TTF"
LICENCE_NAME = "maobi.TTF.copyright.txt"


def generate(ctx):
    for src in (FONT_SRC, LICENCE_SRC):
        if not os.path.exists(src):
            raise SystemExit("fonts: %s is missing (install fonts-arphic-ukai: scripts/setup.sh)" % src)
    with open(FONT_SRC, "rb") as f:
        ctx.write_bytes("res", FONT_NAME, f.read())
    with open(LICENCE_SRC, "rb") as f:
        text = f.read()
    header = (b"maobi.TTF is AR PL UKai (ukai.ttc from the Debian package fonts-arphic-ukai),\n"
              b"renamed for the game and otherwise unchanged. Its copyright and licence follow.\n\n")
    ctx.write_bytes("res", LICENCE_NAME, header + text)
