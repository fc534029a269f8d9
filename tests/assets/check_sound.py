#!/usr/bin/python3
"""Every built sound, listened to by measurement: decoded, it lasts as long as its kind
should, never clips, the voices share one loudness (gated RMS) and the music lies at
least 12 dB under the quietest voice, so speech is never drowned. Prints the table.
"""

import argparse
import concurrent.futures
import math
import os
import re
import subprocess
import sys

import numpy as np

MUSIC = ["Brindlewick.mp3", "bg_music_crossword.mp3"]
GAP_DB = 12.0
# kind: (name pattern, shortest, longest in seconds)
KINDS = {
    "story": (r"Story_\d+\.mp3", 30, 240),
    "pillar": (r"Level5_Pillar_\d+\.mp3", 4, 30),
    "prayer": (r"Duas_Sound_\d+\.mp3", 3, 40),
    "letter": (r"AlphaBatSounds_\d+\.mp3", 0.4, 3),
    "voice-over": (r"levelScreenVocal\.mp3", 2, 12),
    "music": (r"Brindlewick\.mp3|bg_music_crossword\.mp3", 20, 300),
    "effect": (r".*\.mp3", 0.05, 3),
}
VOICES = {"story", "pillar", "prayer", "letter", "voice-over"}


def kind(name):
    return next(k for k, (pattern, _, _) in KINDS.items() if re.fullmatch(pattern, name))


def decode(path):
    r = subprocess.run(["sox", "-V1", path, "-t", "f32", "-c", "1", "-"], capture_output=True, check=True)
    rate = int(subprocess.run(["soxi", "-r", path], capture_output=True, text=True, check=True).stdout)
    return np.frombuffer(r.stdout, dtype="<f4").astype(np.float64), rate


def gated_rms_db(x, rate):
    """RMS over the 50 ms windows no more than 30 dB under the loudest one (pauses left out)."""
    win = int(rate * 0.05)
    n = len(x) // win
    e = (x[: n * win].reshape(n, win) ** 2).mean(axis=1)
    loud = e[e >= e.max() * 1e-3]
    return 10 * math.log10(loud.mean())


def measure(path):
    x, rate = decode(path)
    peak = float(np.abs(x).max())
    return {"seconds": len(x) / rate, "rms": gated_rms_db(x, rate),
            "peak": 20 * math.log10(max(peak, 1e-9)), "clipped": int((np.abs(x) >= 0.999).sum())}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", required=True)
    opts = ap.parse_args()
    names = sorted(f for f in os.listdir(opts.assets) if f.endswith(".mp3"))
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        m = dict(zip(names, pool.map(lambda n: measure(os.path.join(opts.assets, n)), names)))
    fails = []
    checks = 0
    print("%-28s %-10s %8s %8s %8s" % ("sound", "kind", "seconds", "RMS dB", "peak dB"))
    for n in names:
        k = kind(n)
        _, lo, hi = KINDS[k]
        print("%-28s %-10s %8.2f %8.1f %8.1f" % (n, k, m[n]["seconds"], m[n]["rms"], m[n]["peak"]))
        checks += 2
        if not lo <= m[n]["seconds"] <= hi:
            fails.append("%s lasts %.2f s; a %s lasts %g to %g s" % (n, m[n]["seconds"], k, lo, hi))
        if m[n]["clipped"] or m[n]["peak"] > -0.5:
            fails.append("%s clips: peak %.2f dB, %d samples at full scale" % (n, m[n]["peak"], m[n]["clipped"]))
    voices = [n for n in names if kind(n) in VOICES]
    louds = [m[n]["rms"] for n in voices]
    print("voices: %.1f to %.1f dB; music: %s" % (min(louds), max(louds),
                                                   ", ".join("%s %.1f dB" % (n, m[n]["rms"]) for n in MUSIC)))
    checks += 1
    if max(louds) - min(louds) > 3.0:
        fails.append("the voices are not levelled alike: %s at %.1f dB, %s at %.1f dB"
                     % (voices[louds.index(min(louds))], min(louds), voices[louds.index(max(louds))], max(louds)))
    for n in MUSIC:
        checks += 1
        if m[n]["rms"] > min(louds) - GAP_DB:
            fails.append("%s at %.1f dB is not %g dB under the quietest voice (%.1f dB)"
                         % (n, m[n]["rms"], GAP_DB, min(louds)))
    for f in fails:
        print("FAIL " + f)
    print("%d passed, %d failed" % (checks - len(fails), len(fails)))
    return 1 if fails else 0


if __name__ == "__main__":
    sys.exit(main())
