#!/usr/bin/python3
"""The generator is deterministic and incremental, checked against a built folder:

1. a sample of jobs (text, Arabic, outlines, paths, particles, fonts, effects,
   both voices) rebuilt from nothing into a fresh folder gives the same bytes as the
   built files (so nothing depends on the time, and the built files are current);
2. in a copy of the built folder, removing or damaging some outputs rebuilds
   exactly the jobs that made them, with the same bytes, and a second run does
   nothing.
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
    for f in fails:
        print("FAIL " + f)
    print("%d passed, %d failed" % (passes, len(fails)))
    return 1 if fails else 0


if __name__ == "__main__":
    sys.exit(main())
