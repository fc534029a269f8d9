#!/usr/bin/python3
"""The look of every screen: plays the demo tour headless and compares each
screenshot with its accepted small copy in tests/visual/accepted/.

    check_tour.py --binary BUILD/lumora --out DIR [--accept]

The copies are a quarter of the screen on each side, averaged down, so the set
stays small and llvmpipe's rounding of single pixels averages away. A shot
differs when more than a few of its small pixels move by more than a clear step;
then the new shot and a difference picture go into DIR for a person to look at.
--accept writes the current shots as the accepted copies instead (after a
deliberate change: tests/visual/accept).
"""

import argparse
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
ACCEPTED = os.path.join(HERE, "accepted")
TOUR = os.path.join(REPO, "examples", "tour.script")
SMALL = (192, 256)
STEP = 24           # a small pixel moved by more than this in some channel differs...
ALLOWED = 6         # ...and a shot may have this many such pixels
ACCEPT_COMMAND = "tests/visual/accept"


def small(path):
    with Image.open(path) as im:
        return im.convert("RGB").resize(SMALL, Image.BOX)


def play_tour(binary, folder):
    run = subprocess.run([binary, "--headless", "--script", TOUR, "--trace", os.path.join(folder, "trace.txt")],
                         cwd=folder, capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        sys.exit("the tour failed (exit %d):\n%s" % (run.returncode, run.stderr[-2000:]))
    return sorted(n for n in os.listdir(folder) if n.endswith(".png"))


def difference_picture(shot_path, old, new):
    """The new shot, faded, with the small pixels that moved in red."""
    with Image.open(shot_path) as im:
        base = np.asarray(im.convert("RGB"), np.float64)
    moved = (np.abs(old.astype(int) - new.astype(int)).max(axis=2) > STEP)
    k = base.shape[0] // SMALL[1]
    mask = np.kron(moved, np.ones((k, k), bool))[:base.shape[0], :base.shape[1]]
    out = base * 0.35 + 160
    out[mask] = (230, 30, 30)
    return Image.fromarray(out.clip(0, 255).astype(np.uint8))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", required=True)
    ap.add_argument("--out", required=True, help="where differing shots and their differences go")
    ap.add_argument("--accept", action="store_true")
    opts = ap.parse_args()

    with tempfile.TemporaryDirectory(prefix="lumora-tour-") as folder:
        shots = play_tour(os.path.abspath(opts.binary), folder)
        if not shots:
            sys.exit("the tour wrote no screenshots")
        if opts.accept:
            os.makedirs(ACCEPTED, exist_ok=True)
            for stale in set(os.listdir(ACCEPTED)) - set(shots):
                os.remove(os.path.join(ACCEPTED, stale))
            for name in shots:
                small(os.path.join(folder, name)).save(os.path.join(ACCEPTED, name), optimize=True)
            print("accepted %d shots into %s" % (len(shots), os.path.relpath(ACCEPTED, REPO)))
            return 0

        accepted = sorted(n for n in os.listdir(ACCEPTED) if n.endswith(".png")) if os.path.isdir(ACCEPTED) else []
        failures = ["%s: the tour no longer takes this shot" % n for n in sorted(set(accepted) - set(shots))]
        os.makedirs(opts.out, exist_ok=True)
        for old_shot in os.listdir(opts.out):       # what an earlier run left
            if old_shot.endswith(".png"):
                os.remove(os.path.join(opts.out, old_shot))
        for name in shots:
            path = os.path.join(folder, name)
            new = np.asarray(small(path))
            if name not in accepted:
                failures.append("%s: a new shot with no accepted copy" % name)
                continue
            with Image.open(os.path.join(ACCEPTED, name)) as im:
                old = np.asarray(im.convert("RGB"))
            moved = int((np.abs(old.astype(int) - new.astype(int)).max(axis=2) > STEP).sum())
            worst = int(np.abs(old.astype(int) - new.astype(int)).max())
            if moved > ALLOWED:
                stem = os.path.splitext(name)[0]
                with Image.open(path) as im:
                    im.save(os.path.join(opts.out, name))
                difference_picture(path, old, new).save(os.path.join(opts.out, stem + ".diff.png"))
                failures.append("%s: %d small pixels moved (by up to %d); see %s and %s"
                                % (name, moved, worst, os.path.join(opts.out, name),
                                   os.path.join(opts.out, stem + ".diff.png")))
        if failures:
            for f in failures:
                print("FAIL " + f)
            print("If the new look is meant, look at the shots, then accept them with: %s" % ACCEPT_COMMAND)
            return 1
        print("%d tour shots match their accepted copies" % len(shots))
        return 0


if __name__ == "__main__":
    sys.exit(main())
