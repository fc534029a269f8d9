#!/usr/bin/python3
"""The screen table (app/ScreenTable.def) and what is written from it agree:

1. the game, which reads the table through the C preprocessor, lists the same
   screens in the same order as the asset tools' reader (gen/screens.py);
2. the README's activity table has one row per activity, in button order, and
   its line on the other screens names the splash and the menus in order;
3. every screen class in menus/ and activities/ has a row (the settings panel and
   the exit popup are overlays, not screens);
4. the reader stops, naming the line, on each way a row can be written wrong;
5. a screen's own drawing module's JOBS table becomes one job a picture, its
   numbered files over the row's FAMILY, and a table written wrong stops it.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "assetgen"))
from gen import jobs, screens  # noqa: E402  (the game's table of screens, the asset jobs)
from tally import expect, summary  # noqa: E402

OVERLAYS = {"setting_penal", "ExitPopoupView"}

GOOD = 'LUMORA_SCREEN_ROW(Level1, Reading, "Stories", "book", "reading", FAMILY("Story_%d.mp3", 1, 4))\n'
# (what is wrong, the table's text, a word the message must contain)
MALFORMED = [
    ("no comma between fields", 'LUMORA_SCREEN_ROW(Level1, Reading "Stories", "book", "reading")\n', "comma"),
    ("a row left open", 'LUMORA_SCREEN_ROW(Level1, Reading, "Stories", "book", "reading"\n', "ends"),
    ("an unknown kind", 'LUMORA_SCREEN_ROW(Level1, Game, "Stories", "book", "reading")\n', "kind"),
    ("a label left unquoted", 'LUMORA_SCREEN_ROW(Level1, Reading, Stories, "book", "reading")\n', "quoted"),
    ("an activity without a label", 'LUMORA_SCREEN_ROW(Level1, Reading, "", "book", "reading")\n', "label"),
    ("a menu with a label", 'LUMORA_SCREEN_ROW(MainScreen, Menu, "Title", "book", "menus")\n', "label"),
    ("a class listed twice", GOOD + GOOD.replace("Story_", "Tale_"), "second row"),
    ("a class without its source", 'LUMORA_SCREEN_ROW(Level99, Puzzle, "X", "book", "puzzles")\n', "Level99.cpp"),
    ("the wrong folder for its kind", 'LUMORA_SCREEN_ROW(Level1, Puzzle, "Stories", "book", "reading")\n',
     "Level1.cpp"),
    ("an icon that is no motif", 'LUMORA_SCREEN_ROW(Level1, Reading, "Stories", "novel", "reading")\n', "motif"),
    ("no drawing module", 'LUMORA_SCREEN_ROW(Level1, Reading, "Stories", "book", "")\n', "module"),
    ("a drawing module that is not there", 'LUMORA_SCREEN_ROW(Level1, Reading, "Stories", "book", "nowhere")\n',
     "nowhere"),
    ("a family without a number", GOOD.replace("Story_%d.mp3", "Story.mp3"), "%d"),
    ("a family backwards", GOOD.replace("1, 4", "4, 1"), "range"),
    ("a family of an unknown count", GOOD.replace("1, 4", "1, kButtons"), "last number"),
    ("a family listed twice", GOOD.replace('4))', '4), FAMILY("Story_%d.mp3", 1, 2))'), "twice"),
    ("a block comment", "/* the stories */\n" + GOOD, "unexpected"),
    ("a preprocessor line", "#if 0\n" + GOOD + "#endif\n", "unexpected"),
    ("an escape in a label", GOOD.replace('"Stories"', '"Sto\\"ries"'), "unexpected"),
    ("something after the rows", GOOD + "LUMORA_SCREEN(Level2)\n", "expected"),
    ("no rows at all", "// nothing here\n", "no LUMORA_SCREEN_ROW"),
]

JOB_FAMILIES = {"Level11_Card_%d.png": range(1, 4), "Level11_Word_%d.png": range(1, 4),
                "Level11_Star_%d.png": range(1, 3)}
# (what is wrong, the module's JOBS line, a word the message must contain)
BAD_JOBS = [
    ("no JOBS table", "PICTURES = []", "JOBS"),
    ("a computed table", 'JOBS = [(f, ["Level11_Bg.png"]) for f in ("screen",)]', "plain list"),
    ("files not in a list", 'JOBS = [("screen", "Level11_Bg.png")]', "not (function, [files])"),
    ("no files", 'JOBS = [("screen", [])]', "not (function, [files])"),
    ("a family the row lacks", 'JOBS = [("card", ["Level11_Tile_%d.png"])]', "no FAMILY"),
    ("numbered and single files", 'JOBS = [("card", ["Level11_Card_%d.png", "Level11_Bg.png"])]', "mixes"),
    ("families of other numbers", 'JOBS = [("card", ["Level11_Card_%d.png", "Level11_Star_%d.png"])]',
     "different numbers"),
]


def check_own_jobs():
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "level11.py")
        with open(path, "w", encoding="utf-8") as f:
            f.write('from . import draw as D\n\nJOBS = [\n    ("screen", ["Level11_Bg.png", "Level11_Title.png"]),\n'
                    '    ("card", ["Level11_Card_%d.png", "Level11_Word_%d.png"]),\n]\n')
        got = [(j.name, j.outputs, j.module, j.func, j.args) for j in jobs.own_jobs("level11", JOB_FAMILIES, tmp)]
        want = [("level11:Level11_Bg.png", ["Level11_Bg.png", "Level11_Title.png"], "level11", "screen", ())]
        want += [("level11:Level11_Card_%d.png" % n, ["Level11_Card_%d.png" % n, "Level11_Word_%d.png" % n],
                  "level11", "card", (n,)) for n in (1, 2, 3)]
        expect(got == want, "JOBS read as %s, not %s" % (got, want))
        for what, line, word in BAD_JOBS:
            with open(path, "w", encoding="utf-8") as f:
                f.write(line + "\n")
            try:
                jobs.own_jobs("level11", JOB_FAMILIES, tmp)
                expect(False, "JOBS with %s: read without complaint" % what)
            except SystemExit as e:
                expect("level11.py" in str(e) and word in str(e),
                       "JOBS with %s: the message %r lacks the file or %r" % (what, str(e), word))


def game_screens(game):
    r = subprocess.run([game, "--headless", "--scene", "NoSuchScreen"], capture_output=True, text=True, timeout=60)
    m = re.search(r"unknown scene NoSuchScreen; the screens: (.*)$", r.stderr, re.M)
    if not m:
        return None
    return [s.strip() for s in m.group(1).split(",")]


def readme_activities(readme):
    rows, inside = [], False
    for line in readme.splitlines():
        if line.startswith("| activity button | `--scene` |"):
            inside = True
            continue
        if inside:
            if not line.startswith("|"):
                break
            m = re.match(r"^\|\s*(\d+)\s*\|\s*`(\w+)`\s*\|", line)
            if m:
                rows.append((int(m.group(1)), m.group(2)))
            elif not re.match(r"^\|[-| ]+\|$", line):
                rows.append((None, line))
    return rows


def factories(src):
    found = set()
    for top in ("menus", "activities"):
        for dirpath, _, files in os.walk(os.path.join(src, top)):
            for f in files:
                if f.endswith(".cpp"):
                    with open(os.path.join(dirpath, f), encoding="utf-8") as fh:
                        found.update(re.findall(r"^LUMORA_SCREEN_FACTORY\((\w+)\)", fh.read(), re.M))
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--src", required=True)
    ap.add_argument("--game", required=True)
    opts = ap.parse_args()

    table = screens.read()
    menus = [s.cls for s in table if s.kind not in screens.ACTIVITY_KINDS]
    activities = [s.cls for s in table if s.kind in screens.ACTIVITY_KINDS]

    listed = game_screens(opts.game)
    expect(listed == menus + activities, "the game lists %s, the asset tools read %s" % (listed, menus + activities))

    with open(os.path.join(opts.src, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    want = list(enumerate(activities, 1))
    got = readme_activities(readme)
    expect(got == want, "README.md's activity table has %s; the screen table %s" % (got, want))
    m = re.search(r"^The other screens: (.*?)\.$", readme, re.M | re.S)
    named = re.findall(r"`(\w+)`", m.group(1)) if m else []
    expect(named == menus, "README.md's line on the other screens names %s; the screen table %s" % (named, menus))

    unlisted = sorted(factories(opts.src) - OVERLAYS - set(menus + activities))
    expect(not unlisted, "screens with no row in app/ScreenTable.def: " + ", ".join(unlisted))

    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "ScreenTable.def")
        for what, text, word in MALFORMED:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            try:
                screens.read(path)
                expect(False, "%s: read without complaint" % what)
            except screens.TableError as e:
                expect(str(e).startswith(path + ":") and word in str(e),
                       "%s: the message %r names no line or lacks %r" % (what, str(e), word))
        with open(path, "w", encoding="utf-8") as f:
            f.write("// a comment\n\n" + GOOD)
        try:
            expect([s.families for s in screens.read(path)] == [{"Story_%d.mp3": range(1, 5)}],
                   "a good row read wrongly")
        except screens.TableError as e:
            expect(False, "a good row refused: %s" % e)

    check_own_jobs()
    return summary()


if __name__ == "__main__":
    sys.exit(main())
