#!/usr/bin/python3
"""Every asset the game loads is in the assets folder, not empty, and decodes.

The names come from two places: the string literals of the game's own sources
(app/, menus/, activities/), with printf-style names expanded over the numbers
the screens use, and a hand-written list of every file the screens name. A name
with a number format that no screen's row in app/ScreenTable.def gives a FAMILY
fails the test, so a new numbered family gets its range written down there.
"""

import argparse
import concurrent.futures
import os
import plistlib
import re
import subprocess
import sys

from PIL import Image, ImageFont

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "assetgen"))
from gen import screens  # noqa: E402  (the game's table of screens)

# Numbered families and the numbers the screens ask for, from each screen's row.
RANGES = screens.families()

# Every file the screens name, by screen.
NAMED = """
StartScreen_BG.png StartScreen_Timer%d.png Loading_loading.png Loading_dot_animation.png StartScreen_Icon.png
StartScreen_ProgressBack.png StartScreen_ProgressFront.png
MainScreen_Bg.png MS_TitleIos.png MS_Char.png MS_Tyre_1.png MS_Btn_%d.png MS_Frog_%d.png
activitySelected.plist toneDetectParticles.plist Brindlewick.mp3 playful_navigation_09.mp3 glossy_interface_01.mp3
LevelScreen_Bg_1.png LevelScreen_Bg_2.png Setting_2.png Setting_5.png LS_Next.png LS_Prev.png LS_Levels_%d.png
fireworksParticles.plist levelScreenVocal.mp3 blub.mp3 pop_13.mp3
btnback_1.png
Loading_Potrait_bachkground.png exit_title_3_2.png exit_yes.png exit_no.png exit_more.png
Level1_Bg.png Level1_Bg_1.png Station.ttf Story_%d.mp3
Level3_Bg.png Level3_Bg1.png PA_panel_%d.png PA_Age3_title_%d.png PA_Img_Age3_%d.png PA_Age3_Urdu_%d.png
PA_Age3_eng_%d.png PA_Age3_trans_%d.png English_Translate.png NextBtn.png pop_08.mp3 Duas_Sound_%d.mp3
Level4_Bg.png Level7_Bg.png Level10_Bg.png Level4_Title.png Level4_Next.png Level4_Prev.png
Level4_Letters_%d.png Level7_Learn_%d.png Level10_Learn_%d.png AlphaBatSounds_%d.mp3
Level7_Words_%d.mp3 Level10_Words_%d.mp3
Level5_Bg.png Level5_Bg_1.png Level5_Title.png Level5_Quotes.png Level5_Pillar_%d.png Level5_Pillar_%d.mp3
Level2_Bg.png Level2_panel.png Level2_AnsPanel.png square.png GOTHICB.TTF put.mp3 success_elegant_01.mp3
successStarsParticles.plist
Level6_Bg.png Img_Hint_1.png MoreHintBg_1.png MoreHintBtn_%d.png Heavitas.ttf tt0310m_.ttf
bg_music_crossword.mp3 tool_pick_up.mp3
Level8_Bg.png Level8_Bg1.png Level8_panel.png Level8_Btn_%d.png choose_color.png Level8_Colors_%d.png
Color_Obj_%d.png sliderProgress.png sliderProgress2.png dot.png ToolSelect.png Level8_Bru_%d.png
Level9_Bg.png Level9_Char_%d.png Level9_Line_%d.png
Level2_Hint.png Level2_HintNo_%d.png MoreHintBg.png MoreHintPop.png
""".split()

EXTENSIONS = (".png", ".mp3", ".plist", ".ttf", ".TTF")
NAME = re.compile(r"^[A-Za-z0-9_%.\-]+\.(?:png|mp3|plist|ttf|TTF)$")
PLIST_KEYS = ["maxParticles", "duration", "particleLifespan", "angle", "speed", "gravityx", "gravityy",
              "startParticleSize", "finishParticleSize", "startColorRed", "startColorAlpha", "finishColorAlpha",
              "emitterType", "blendFuncSource", "blendFuncDestination", "textureFileName"]


def expand(name, where, problems):
    if "%" not in name:
        return [name]
    if name not in RANGES:
        problems.append("%s: numbered name %s has no FAMILY in app/ScreenTable.def" % (where, name))
        return []
    return [name % n for n in RANGES[name]]


def string_literals(text):
    """(line, literal) for every ordinary string literal outside comments."""
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += text.count("\n", i, j)
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            end = n if end < 0 else end + len(m.group(1)) + 2
            line += text.count("\n", i, end)
            i = end
        elif c == "'":
            m = re.match(r"'(\\.|[^'\\])*'", text[i:])
            i += len(m.group(0)) if m else 1
        elif c == '"':
            m = re.match(r'"((?:\\.|[^"\\\n])*)"', text[i:])
            if not m:
                i += 1
                continue
            yield line, m.group(1)
            i += len(m.group(0))
        else:
            i += 1


def source_names(src):
    found = {}
    for top in ("app", "menus", "activities"):
        for dirpath, _, files in os.walk(os.path.join(src, top)):
            for f in sorted(files):
                if not f.endswith((".cpp", ".h", ".hpp", ".cc")):
                    continue
                path = os.path.join(dirpath, f)
                with open(path, encoding="utf-8", errors="replace") as fh:
                    text = fh.read()
                for lineno, lit in string_literals(text):
                    if NAME.match(lit):
                        found.setdefault(lit, "%s:%d" % (os.path.relpath(path, src), lineno))
    return found


def check_png(path):
    with Image.open(path) as im:
        if im.format != "PNG":
            return "not a PNG (%s)" % im.format
        im.load()
        if im.width < 1 or im.height < 1:
            return "empty picture"
    return None


def check_mp3(path):
    r = subprocess.run(["sox", "-t", "mp3", path, "-n", "stat"], capture_output=True, text=True)
    if r.returncode != 0:
        return "does not decode: " + r.stderr.strip()[:200]
    m = re.search(r"Length \(seconds\):\s*([0-9.]+)", r.stderr)
    if not m or float(m.group(1)) < 0.05:
        return "decodes to no sound"
    m = re.search(r"RMS\s+amplitude:\s*([0-9.]+)", r.stderr)
    if not m or float(m.group(1)) < 1e-3:
        return "decodes to silence"
    return None


def check_font(path):
    try:
        font = ImageFont.truetype(path, 30)
    except OSError as e:
        return "font does not open: %s" % e
    box = font.getbbox("Aa")
    if box[2] - box[0] <= 0:
        return "font draws nothing"
    return None


def check_plist(path, assets):
    try:
        with open(path, "rb") as f:
            d = plistlib.load(f)
    except Exception as e:  # any parse error is the finding
        return "plist does not parse: %s" % e
    missing = [k for k in PLIST_KEYS if k not in d]
    if missing:
        return "plist lacks " + ", ".join(missing)
    tex = os.path.join(assets, str(d["textureFileName"]))
    if not os.path.isfile(tex):
        return "texture %s is missing" % d["textureFileName"]
    problem = check_png(tex)
    return "texture %s: %s" % (d["textureFileName"], problem) if problem else None


def check(name, assets):
    path = os.path.join(assets, name)
    if not os.path.isfile(path):
        return "missing"
    if os.path.getsize(path) == 0:
        return "empty"
    try:
        if name.endswith(".png"):
            return check_png(path)
        if name.endswith(".mp3"):
            return check_mp3(path)
        if name.endswith((".ttf", ".TTF")):
            return check_font(path)
        if name.endswith(".plist"):
            return check_plist(path, assets)
    except Exception as e:  # an undecodable file must be named, whatever the error
        return "undecodable: %s" % e
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", required=True)
    ap.add_argument("--src", required=True)
    opts = ap.parse_args()

    problems = []
    wanted = {}
    for name in NAMED:
        for n in expand(name, "named list", problems):
            wanted.setdefault(n, "named list")
    for name, where in sorted(source_names(opts.src).items()):
        for n in expand(name, where, problems):
            wanted.setdefault(n, where)
    for extra in ("LICENSES", "contact-sheet.png"):
        wanted.setdefault(extra, "build output")

    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        results = dict(zip(sorted(wanted), pool.map(lambda n: check(n, opts.assets), sorted(wanted))))
    for name, problem in sorted(results.items()):
        if problem:
            problems.append("%s (wanted by %s): %s" % (name, wanted[name], problem))
    lic = os.path.join(opts.assets, "LICENSES")
    if os.path.isfile(lic):
        text = open(lic, encoding="utf-8").read()
        for font in ("Station.ttf", "GOTHICB.TTF", "Heavitas.ttf", "tt0310m_.ttf"):
            if font not in text:
                problems.append("LICENSES does not list %s" % font)

    for p in problems:
        print("FAIL " + p)
    ok = len(results) - sum(1 for p in results.values() if p)
    print("%d passed, %d failed" % (ok, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
