#!/usr/bin/python3
"""An independent ear on the English narrations: PocketSphinx (US English model)
transcribes each one, and the word error rate against the text it reads is printed
as a table. A story or pillar narration that the recogniser gets more than 0.35 of
wrong fails: a child would not follow it either.

Names of the faith (Makkah, Ka'bah, ...) are not in the recogniser's dictionary and
count as errors however well they are said; the bound leaves room for them.
"""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

MODEL = "/usr/share/pocketsphinx/model/en-us"
BOUND = 0.35


def words(text):
    """Lower-case words as the recogniser writes them: no punctuation, hyphens split."""
    text = text.replace("\u2019", "'").replace("\u2018", "'").lower()
    text = re.sub(r"\(as\)", " peace be upon him ", text)
    text = text.replace("&", " and ")
    text = re.sub(r"[^a-z']+", " ", text)
    return [w.strip("'") for w in text.split() if w.strip("'")]


def wer(ref, hyp):
    """Word-level edit distance over the length of the reference."""
    prev = list(range(len(hyp) + 1))
    for i, r in enumerate(ref, 1):
        cur = [i] + [0] * len(hyp)
        for j, h in enumerate(hyp, 1):
            cur[j] = min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (r != h))
        prev = cur
    return prev[-1] / max(1, len(ref))


def transcribe(mp3):
    with tempfile.TemporaryDirectory() as d:
        wav = os.path.join(d, "a.wav")
        subprocess.run(["sox", "-D", "-V1", mp3, "-r", "16000", "-c", "1", "-b", "16", "-e", "signed-integer", wav],
                       check=True)
        r = subprocess.run(["pocketsphinx_continuous", "-infile", wav, "-hmm", os.path.join(MODEL, "en-us"),
                            "-lm", os.path.join(MODEL, "en-us.lm.bin"),
                            "-dict", os.path.join(MODEL, "cmudict-en-us.dict"), "-logfn", "/dev/null"],
                           capture_output=True, text=True)
        if r.returncode != 0:
            raise RuntimeError("pocketsphinx failed on %s: %s" % (mp3, r.stderr[-300:]))
    return r.stdout.split()


def narrations(src):
    """(file, text read, bounded) for every narration that is English only."""
    sys.path.insert(0, os.path.join(src, "tools", "assetgen"))
    from gen import speech
    out = []
    for name, parts in speech.every_file():
        said = [p for p in parts if not isinstance(p, (int, float))]
        if said and all(voice == speech.EN for voice, _ in said):
            bounded = name.startswith(("Story_", "Level5_Pillar_"))
            out.append((name, " ".join(text for _, text in said), bounded))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", required=True)
    ap.add_argument("--src", required=True)
    opts = ap.parse_args()
    items = narrations(opts.src)
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        heard = list(pool.map(lambda it: transcribe(os.path.join(opts.assets, it[0])), items))
    fails = []
    print("%-24s %6s %6s  %s" % ("narration", "words", "WER", "bound"))
    for (name, text, bounded), hyp in zip(items, heard):
        ref = words(text)
        rate = wer(ref, hyp)
        print("%-24s %6d %6.2f  %s" % (name, len(ref), rate, BOUND if bounded else "-"))
        if bounded and rate > BOUND:
            fails.append("%s: word error rate %.2f is above %.2f; heard: %s" % (name, rate, BOUND, " ".join(hyp)))
    # A card says two to six words, too few for a rate of its own: each set is
    # figured as one text.
    for card_set in ("Level7_Words_", "Level10_Words_"):
        pairs = [(words(text), hyp) for (name, text, _), hyp in zip(items, heard) if name.startswith(card_set)]
        if pairs:
            errors = sum(wer(ref, hyp) * len(ref) for ref, hyp in pairs)
            print("%-24s %6d %6.2f  %s" % (card_set + "*", sum(len(r) for r, _ in pairs),
                                           errors / sum(len(r) for r, _ in pairs), "-"))
    for f in fails:
        print("FAIL " + f)
    print("%d passed, %d failed" % (sum(1 for it in items if it[2]) - len(fails), len(fails)))
    return 1 if fails else 0


if __name__ == "__main__":
    sys.exit(main())
