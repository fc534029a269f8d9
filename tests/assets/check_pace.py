#!/usr/bin/python3
"""The pace of every English narration and the timing file beside it, measured on
the built sound:

- words a minute over the whole file (its Arabic, with the pauses beside it, left
  out) within 120 to 135, a young child's read-aloud pace; a set of learning cards
  is one narration heard card by card, so over all its files together;
- a card's words begin as soon as its file does and the file ends soon after them
  (what the game plays after the card's sound is the words, and nothing after);
- the silence a detector finds where one sentence ends and the next begins at least
  0.7 s, and where a story's page ends at least 1.2 s;
- the timing file gives every word of every page a time, in order, inside the
  file's duration, and on a sample of pages the silences the detector finds start
  and end within 0.15 s of where the file says a word ends and the next begins.

Prints the table of words a minute and pauses per file, and per set of cards (a
card's own rate, in brackets, is not bounded: see CARD_SETS).
"""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

import numpy as np

from check_speech import words
from tally import expect, summary

PACE = (120.0, 135.0)
# A card says one to six words with no breath between sentences: its own rate is
# the length of its words ("Smile", one long syllable, against "Tell the Truth", three
# quick ones), not a pace. The voice's pace is that of the set, heard card by card.
CARD_SETS = ("Level7_Words_", "Level10_Words_")
CARD_LEAD = 0.15         # at most this much silence before a card's first word (the closure
                         # of a first B, K or P is silent) ...
CARD_TAIL = 0.2          # ... and after its last
SENTENCE_PAUSE = 0.7
PAGE_PAUSE = 1.2
AGREEMENT = 0.15
WINDOW = 0.01            # the detector's step, seconds
QUIET_DB = 35.0          # a window this far under the file's speech loudness is silence
SHORTEST_GAP = 0.25      # shorter quiet runs may lie inside a word: the closure of a doubled
                         # stop (the kk of Makkah) lasts up to 0.2 s at this pace
# (file, English part) of the pages whose timings are held against the detector
SAMPLE = [("Story_1.mp3", 2), ("Story_2.mp3", 4), ("Story_3.mp3", 3), ("Story_4.mp3", 4),
          ("Level5_Pillar_2.mp3", 1), ("Duas_Sound_6.mp3", 2)]

SHOWN_WORD = re.compile(r"[A-Za-z0-9]")
ENDS_SENTENCE = re.compile("[.!?][\"\u201d]?$")


def shown_words(text):
    """The words as the screen shows them: runs between spaces with a letter or digit."""
    return [w for w in text.split() if SHOWN_WORD.search(w)]


def decode(path):
    r = subprocess.run(["sox", "-V1", path, "-t", "f32", "-c", "1", "-r", "16000", "-"], capture_output=True,
                       check=True)
    return np.frombuffer(r.stdout, dtype="<f4").astype(np.float64), 16000


def decoder_delay():
    """The lead-in sox's decoder keeps before the first sample of a file the voice
    build encoded (the encoder's delay, about 70 ms), which the game's decoder skips:
    measured on a click encoded the same way."""
    from gen import audio, speech
    x = np.zeros(speech.RATE)
    x[speech.RATE // 2:speech.RATE // 2 + 64] = 0.5
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "click.mp3")
        audio.encode_mp3(x, speech.RATE, path, kbps=speech.KBPS)
        y, rate = decode(path)
    return float(np.argmax(np.abs(y) > 0.05 * np.abs(y).max())) / rate - 0.5


def quiet_windows(x, rate):
    win = int(rate * WINDOW)
    n = len(x) // win
    e = 10 * np.log10(x[: n * win].reshape(n, win).var(axis=1) + 1e-12)   # any offset left out
    speech = e[e >= e.max() - 30]
    loud = 10 * np.log10(np.mean(10 ** (speech / 10)))
    return e < loud - QUIET_DB


def quiet_runs(quiet, delay=0.0):
    """(start, end) seconds of every run of quiet windows, in the file as the game plays it."""
    out, i, n = [], 0, len(quiet)
    while i < n:
        if quiet[i]:
            j = i
            while j < n and quiet[j]:
                j += 1
            out.append((i * WINDOW - delay, j * WINDOW - delay))
            i = j
        else:
            i += 1
    return out


def read_timing(path):
    t = {"duration": None, "skips": [], "words": {}}
    for line in open(path, encoding="utf-8"):
        f = line.split()
        if not f or f[0].startswith("#"):
            continue
        if f[0] == "duration":
            t["duration"] = float(f[1])
        elif f[0] == "skip":
            t["skips"].append((float(f[1]), float(f[2])))
        elif f[0] == "word":
            t["words"].setdefault(int(f[1]), []).append((int(f[2]), float(f[3]), float(f[4])))
    return t


def longest_quiet(runs, a, b):
    """The longest quiet run that overlaps [a, b] (a pause may start before the word
    is said to end, or end after the next one starts, by the detector's own reckoning)."""
    best = 0.0
    for s, e in runs:
        if e > a and s < b:
            best = max(best, e - s)
    return best


def narrations(src):
    sys.path.insert(0, os.path.join(src, "tools", "assetgen"))
    from gen import speech
    out = []
    for name, parts in speech.every_file():
        english = [p[1] for p in parts if not isinstance(p, (int, float)) and p[0] == speech.EN]
        if english:
            out.append((name, english))
    return out


def check_file(assets, name, english, delay):
    from gen import jobs
    row = {"name": name}
    timing_path = os.path.join(assets, jobs.timing_name(name))
    expect(os.path.isfile(timing_path), "%s has no timing file %s" % (name, jobs.timing_name(name)))
    if not os.path.isfile(timing_path):
        return row
    t = read_timing(timing_path)
    x, rate = decode(os.path.join(assets, name))
    seconds = len(x) / rate
    row["seconds"] = seconds
    expect(t["duration"] is not None and abs(t["duration"] - seconds) < 0.1,
           "%s: the timing file says it lasts %s s, the sound %.2f s" % (name, t["duration"], seconds))

    # every word has a time, in order, inside the file
    last = 0.0
    for part, text in enumerate(english, 1):
        want = shown_words(text)
        got = t["words"].get(part, [])
        expect([i for i, _, _ in got] == list(range(len(want))),
               "%s part %d: %d words have times, the text has %d" % (name, part, len(got), len(want)))
        for i, a, b in got:
            ok = last - 1e-6 <= a < b <= seconds + 1e-6
            expect(ok, "%s part %d word %d (%s): %.3f to %.3f is out of order or outside the file"
                   % (name, part, i, want[i] if i < len(want) else "?", a, b))
            last = b

    # words a minute over the English
    # as the game plays it: without the decoder's lead-in, which tells on a set of short files
    english_seconds = seconds - delay - sum(b - a for a, b in t["skips"])
    said = sum(len(words(text)) for text in english)
    row["wpm"] = said / english_seconds * 60
    row["said"], row["english_seconds"] = said, english_seconds
    row["bounded"] = not name.startswith(CARD_SETS)
    expect(not row["bounded"] or PACE[0] <= row["wpm"] <= PACE[1], "%s: %.0f words a minute, not %g to %g"
           % (name, row["wpm"], PACE[0], PACE[1]))

    # pauses where sentences and pages end
    quiet = quiet_windows(x, rate)
    runs = quiet_runs(quiet, delay)
    if not row["bounded"]:
        sound = np.flatnonzero(~quiet)
        lead = sound[0] * WINDOW - delay if len(sound) else seconds
        tail = seconds - ((sound[-1] + 1) * WINDOW - delay) if len(sound) else seconds
        expect(lead <= CARD_LEAD, "%s: %.2f s of silence before its words, not at most %g" % (name, lead, CARD_LEAD))
        expect(tail <= CARD_TAIL, "%s: %.2f s of silence after its words, not at most %g" % (name, tail, CARD_TAIL))
    sentence, page = [], []
    for part, text in enumerate(english, 1):
        shown = shown_words(text)
        times = t["words"].get(part, [])
        if len(times) != len(shown):
            continue
        for i in range(len(shown) - 1):
            if ENDS_SENTENCE.search(shown[i]):
                sentence.append(longest_quiet(runs, times[i][2] - AGREEMENT, times[i + 1][1] + AGREEMENT))
        nxt = t["words"].get(part + 1)
        if name.startswith("Story_") and part > 1 and nxt:
            page.append(longest_quiet(runs, times[-1][2] - AGREEMENT, nxt[0][1] + AGREEMENT))
    row["sentence"], row["page"] = sentence, page
    for i, p in enumerate(sentence):
        expect(p >= SENTENCE_PAUSE, "%s: sentence end %d has %.2f s of silence, not %g" % (name, i + 1, p,
                                                                                       SENTENCE_PAUSE))
    for i, p in enumerate(page):
        expect(p >= PAGE_PAUSE, "%s: the end of page %d has %.2f s of silence, not %g" % (name, i + 1, p,
                                                                                        PAGE_PAUSE))

    # the file's word boundaries where the detector hears them
    row["agreement"] = None
    for sample_name, part in SAMPLE:
        if sample_name != name or part not in t["words"]:
            continue
        times = t["words"][part]
        a, b = times[0][1], times[-1][2]
        ends = [e for _, _, e in times]
        starts = [s for _, s, _ in times]
        worst = 0.0
        for s, e in runs:
            if e - s < SHORTEST_GAP or not (a < s and e < b):
                continue
            worst = max(worst, min(abs(s - v) for v in ends), min(abs(e - v) for v in starts))
        # and every long break in the file is a silence the detector found
        for (_, _, e1), (_, s2, _) in zip(times, times[1:]):
            if s2 - e1 >= 0.3:
                worst = max(worst, AGREEMENT + 1 if longest_quiet(runs, e1, s2) < 0.2 else 0)
        row["agreement"] = worst
        expect(worst <= AGREEMENT, "%s part %d: a silence lies %.2f s from the word boundary the timing file "
               "gives, not within %g" % (name, part, worst, AGREEMENT))
    return row


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", required=True)
    ap.add_argument("--src", required=True)
    opts = ap.parse_args()
    items = narrations(opts.src)
    delay = decoder_delay()
    print("decoder lead-in: %.3f s" % delay)
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        rows = list(pool.map(lambda it: check_file(opts.assets, *it, delay), items))
    print("%-24s %8s %6s %22s %16s %10s" % ("narration", "seconds", "wpm", "sentence pauses min/med",
                                           "page pauses min", "agreement"))
    for r in rows:
        if "wpm" not in r:
            continue
        s, p = r["sentence"], r["page"]
        print("%-24s %8.2f %6s %22s %16s %10s" % (
            r["name"], r["seconds"], "%.1f" % r["wpm"] if r["bounded"] else "(%.0f)" % r["wpm"],
            "%.2f / %.2f" % (min(s), float(np.median(s))) if s else "-",
            "%.2f" % min(p) if p else "-",
            "%.3f s" % r["agreement"] if r["agreement"] is not None else "-"))
    for card_set in CARD_SETS:
        cards = [r for r in rows if r["name"].startswith(card_set) and "wpm" in r]
        expect(len(cards) > 0, "no narration of the set %s*" % card_set)
        if not cards:
            continue
        wpm = sum(r["said"] for r in cards) / sum(r["english_seconds"] for r in cards) * 60
        print("%-24s %8.2f %6.1f   (%d cards)" % (card_set + "*", sum(r["seconds"] for r in cards), wpm, len(cards)))
        expect(PACE[0] <= wpm <= PACE[1], "%s*: %.0f words a minute over the set, not %g to %g"
               % (card_set, wpm, PACE[0], PACE[1]))
    return summary()


if __name__ == "__main__":
    sys.exit(main())
