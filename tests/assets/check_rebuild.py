#!/usr/bin/python3
"""The generator is deterministic and incremental, checked against a built folder:

1. a sample of jobs (text, Arabic, outlines, paths, particles, fonts, effects,
   both voices) rebuilt from nothing into a fresh folder gives the same bytes as the
   built files (so nothing depends on the time, and the built files are current);
2. in a copy of the built folder, removing or damaging some outputs rebuilds
   exactly the jobs that made them, with the same bytes, and a second run does
   nothing;
3. in a copy of the generator, editing a drawing module rebuilds the jobs of
   every module that imports it, directly or not, and no others.
"""

import argparse
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

SAMPLE = ["menus:MS_TitleIos.png", "reading:PA_Age3_title_9.png", "cards:Level4_Letters_28.png",
          "colouring:Color_Obj_4.png", "puzzles:Level9_Line_1.png", "particles", "fonts",
          "sounds:blub.mp3", "speech:AlphaBatSounds_1.mp3", "speech:Duas_Sound_8.mp3"]
REMOVE = ["exit_no.png", "pop_08.mp3"]      # exit_no.png is one of five files of its job
DAMAGE = ["Level4_Letters_3.png"]


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def run(generator, out, *extra):
    r = subprocess.run([sys.executable, generator, "--out", out, "--quiet"] + list(extra),
                       capture_output=True, text=True)
    m = re.search(r"(\d+) built, (\d+) up to date", r.stdout)
    if r.returncode != 0 or not m:
        raise SystemExit("FAIL generator run: %s%s" % (r.stdout, r.stderr))
    return int(m.group(1)), int(m.group(2))


# A module edited, and the jobs among the selection that it must rebuild: the
# outlines (colouring) use the paint window of puzzles.py.
EDITED = "puzzles"
SELECTION = ["puzzles:", "colouring:", "cards:"]
REBUILT = ("puzzles:", "colouring:")


def check_edited_module(opts, tmp):
    """The generator copied with the game's table and sources it reads, one module
    edited, and run on a copy of the built folder over a few modules' jobs."""
    passes, fails = 0, []
    src = os.path.normpath(os.path.join(os.path.dirname(opts.generator), "..", ".."))
    tree = os.path.join(tmp, "tree")
    shutil.copytree(os.path.join(src, "tools", "assetgen"), os.path.join(tree, "tools", "assetgen"),
                    ignore=shutil.ignore_patterns("__pycache__"))
    for folder in ("app", "menus", "activities"):
        shutil.copytree(os.path.join(src, folder), os.path.join(tree, folder))
    out = os.path.join(tmp, "edited")
    shutil.copytree(opts.assets, out)
    generator = os.path.join(tree, "tools", "assetgen", "assetgen.py")
    command = [sys.executable, generator, "--out", out, "--only", ",".join(SELECTION)]
    # First as it is, so that the folder is current for the copy's own keys.
    subprocess.run(command, capture_output=True, text=True)
    with open(os.path.join(tree, "tools", "assetgen", "gen", EDITED + ".py"), "a", encoding="utf-8") as f:
        f.write("\n# edited\n")
    r = subprocess.run(command, capture_output=True, text=True)
    built = set(re.findall(r"^assetgen: built (\S+)$", r.stdout, re.M))
    if r.returncode != 0:
        return 0, ["the edited generator failed: %s%s" % (r.stdout[-500:], r.stderr[-500:])]
    sys.path.insert(0, os.path.join(tree, "tools", "assetgen"))
    from gen import jobs  # the copy's job list: the names the run reports
    want = {j.name for j in jobs.all_jobs() if j.name.startswith(REBUILT)}
    if built != want:
        fails.append("editing %s.py rebuilt %d jobs, %s too many and %s missing; it must rebuild every job of %s"
                     % (EDITED, len(built), sorted(built - want)[:5], sorted(want - built)[:5], ", ".join(REBUILT)))
    else:
        passes += 1
    return passes, fails


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", required=True)
    ap.add_argument("--generator", required=True)
    opts = ap.parse_args()
    fails, passes = [], 0
    with tempfile.TemporaryDirectory() as tmp:
        fresh = os.path.join(tmp, "fresh")
        run(opts.generator, fresh, "--only", ",".join(SAMPLE))
        made = sorted(f for f in os.listdir(fresh) if not f.startswith("."))
        if len(made) < len(SAMPLE):
            fails.append("the sample built only %s" % made)
        for f in made:
            if digest(os.path.join(fresh, f)) == digest(os.path.join(opts.assets, f)):
                passes += 1
            else:
                fails.append("%s: rebuilt from scratch, its bytes differ from the built one" % f)

        copy = os.path.join(tmp, "copy")
        shutil.copytree(opts.assets, copy)
        for f in REMOVE:
            os.remove(os.path.join(copy, f))
        for f in DAMAGE:
            with open(os.path.join(copy, f), "r+b") as fh:
                fh.truncate(64)
        built, _ = run(opts.generator, copy)
        want = len(REMOVE) + len(DAMAGE)
        if built == want:
            passes += 1
        else:
            fails.append("after removing %d outputs of %d jobs, %d jobs were rebuilt" % (want, want, built))
        for f in REMOVE + DAMAGE + ["contact-sheet.png"]:
            if digest(os.path.join(copy, f)) == digest(os.path.join(opts.assets, f)):
                passes += 1
            else:
                fails.append("%s: rebuilt with other bytes" % f)
        built, _ = run(opts.generator, copy)
        if built == 0:
            passes += 1
        else:
            fails.append("a second run rebuilt %d jobs" % built)

        p, f = check_edited_module(opts, tmp)
        passes += p
        fails += f
    for f in fails:
        print("FAIL " + f)
    print("%d passed, %d failed" % (passes, len(fails)))
    return 1 if fails else 0


if __name__ == "__main__":
    sys.exit(main())
