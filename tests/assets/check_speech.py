#!/usr/bin/python3
"""An independent ear on the English narrations: PocketSphinx (its US English
acoustic model) transcribes each one, and the word error rate against the text it
reads is printed as a table. A narration that the recogniser gets more than 0.35 of
wrong fails: a child would not follow it either.

The ear is the same for every file: a listener who knows the words the game says,
not which comes next. Its dictionary is the recogniser's own with the names of the
faith added as a Muslim family says them (FAITH_WORDS, written here, not taken from
the voice's table); its language model is one list of every word of the game's
English with how often the game says it (a model of word order, built from the
texts it hears, would all but recite each text back). A name missing from both
dictionaries fails until it is written below.
"""

import argparse
import collections
import concurrent.futures
import math
import os
import re
import subprocess
import sys
import tempfile

from tally import expect, summary

MODEL = "/usr/share/pocketsphinx/model/en-us"
BOUND = 0.35
# A card says one to six words: one misheard word would be a sixth to all of a
# rate of its own, so each set of cards is bound as one text.
CARD_SETS = ("Level7_Words_", "Level10_Words_")

# How the faith's words are said, in the recogniser's phones; a word the recogniser's
# dictionary has said otherwise (Allah as AL-uh, Eid as "ide") gets this as well.
FAITH_WORDS = {
    "alaikum": "AH L AY K UW M", "alhamdulillah": "AE L HH AE M D UH L IH L AA", "allah": "AH L AA",
    "allah's": "AH L AA Z", "allahu": "AH L AA HH UW", "aminah": "AA M IH N AA", "aminah's": "AA M IH N AA Z",
    "asr": "AH S ER", "assalamu": "AH S AH L AA M UW", "bismillah": "B IH S M IH L AA", "dhuhr": "DH UH R",
    "du'a": "D UH AA", "eid": "IY D", "fajr": "F AE JH ER", "hajar": "HH AA JH AA R",
    "halimah": "HH AH L IY M AA", "hira": "HH IY R AA", "iftar": "IH F T AA R", "isha": "IH SH AA",
    "isma'il": "IH S M AA IY L", "jannah": "JH AE N AA", "jibril": "JH IH B R IY L",
    "jumu'ah": "JH UH M UW AA", "ka'bah": "K AA B AA", "khadijah": "K AH D IY JH AA", "khattab": "K AH T AA B",
    "laylat": "L AY L AH T", "madinah": "M AH D IY N AA", "maghrib": "M AH G R IH B", "makkah": "M AE K AA",
    "marwah": "M AA R W AA", "masjid": "M AA S JH IH D", "muttalib": "M UH T AA L IH B",
    "nu'aym": "N UH AY M", "nur": "N UW R", "qadr": "K AA D ER", "qur'an": "K UH R AA N",
    "quran": "K UH R AA N", "sadaqah": "S AA D AH K AA", "safa": "S AA F AA", "sawm": "S AW M",
    "shahadah": "SH AH HH AA D AA", "surah": "S UW R AA", "tasbih": "T AE S B IY", "umar": "UW M AA R",
    "umar's": "UW M AA R Z", "ummah": "UH M AA", "wudu": "W UH D UW", "yawm": "Y AW M", "zakah": "Z AH K AA",
    "zamzam": "Z AE M Z AE M",
}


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


def spoken_texts(src):
    """Every English text the game says, once each."""
    sys.path.insert(0, os.path.join(src, "tools", "assetgen"))
    from gen import speech
    return [p[1] for _, parts in speech.every_file() for p in parts
            if not isinstance(p, (int, float)) and p[0] == speech.EN]


def write_ear(texts, d):
    """The ear's dictionary and language model in folder d, for the words of texts.
    Returns (dictionary, model, words in neither dictionary)."""
    counts = collections.Counter(w for t in texts for w in words(t))
    entries = collections.defaultdict(list)
    with open(os.path.join(MODEL, "cmudict-en-us.dict")) as f:
        lines = f.read().splitlines()
    for line in lines:
        head = line.split(None, 1)[0]
        entries[re.sub(r"\(\d+\)$", "", head)].append(line)
    for word, phones in sorted(FAITH_WORDS.items()):
        n = len(entries[word])
        lines.append("%s %s" % (word if not n else "%s(%d)" % (word, n + 1), phones))
        entries[word].append(lines[-1])
    dictionary = os.path.join(d, "ear.dict")
    with open(dictionary, "w") as f:
        f.write("\n".join(lines) + "\n")
    # One unigram list, in the ARPA form the recogniser reads: each word's share of
    # the game's words (and a sentence end's, one per text).
    total = sum(counts.values()) + len(texts)
    grams = ["-99.0000 <s>", "%.4f </s>" % math.log10(len(texts) / total)]
    grams += ["%.4f %s" % (math.log10(c / total), w) for w, c in sorted(counts.items())]
    model = os.path.join(d, "ear.lm")
    with open(model, "w") as f:
        f.write("\\data\\\nngram 1=%d\n\n\\1-grams:\n%s\n\n\\end\\\n" % (len(grams), "\n".join(grams)))
    return dictionary, model, sorted(w for w in counts if w not in entries)


def transcribe(mp3, ear):
    dictionary, model = ear
    with tempfile.TemporaryDirectory() as d:
        wav = os.path.join(d, "a.wav")
        subprocess.run(["sox", "-D", "-V1", mp3, "-r", "16000", "-c", "1", "-b", "16", "-e", "signed-integer", wav],
                       check=True)
        r = subprocess.run(["pocketsphinx_continuous", "-infile", wav, "-hmm", os.path.join(MODEL, "en-us"),
                            "-lm", model, "-dict", dictionary, "-logfn", "/dev/null"],
                           capture_output=True, text=True)
        if r.returncode != 0:
            raise RuntimeError("pocketsphinx failed on %s: %s" % (mp3, r.stderr[-300:]))
    return r.stdout.split()


def narrations(src):
    """(file, text read) for every narration that is English only."""
    sys.path.insert(0, os.path.join(src, "tools", "assetgen"))
    from gen import speech
    out = []
    for name, parts in speech.every_file():
        said = [p for p in parts if not isinstance(p, (int, float))]
        if said and all(voice == speech.EN for voice, _ in said):
            out.append((name, " ".join(text for _, text in said)))
    return out


def set_rate(pairs):
    """The word error rate of (reference, heard) pairs taken as one text."""
    return sum(wer(ref, hyp) * len(ref) for ref, hyp in pairs) / max(1, sum(len(ref) for ref, _ in pairs))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", required=True)
    ap.add_argument("--src", required=True)
    opts = ap.parse_args()
    items = narrations(opts.src)
    with tempfile.TemporaryDirectory() as d:
        dictionary, model, unknown = write_ear(spoken_texts(opts.src), d)
        expect(not unknown, "the ear knows no way to say %s: add them to FAITH_WORDS" % ", ".join(unknown))
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            heard = list(pool.map(lambda it: transcribe(os.path.join(opts.assets, it[0]), (dictionary, model)),
                                  items))
    print("%-24s %6s %6s  %s" % ("narration", "words", "WER", "bound"))
    for (name, text), hyp in zip(items, heard):
        rate = wer(words(text), hyp)
        card = name.startswith(CARD_SETS)
        print("%-24s %6d %6.2f  %-5s %s" % (name, len(words(text)), rate, "set" if card else BOUND,
                                           " ".join(hyp) if card else ""))
        expect(card or rate <= BOUND, "%s: word error rate %.2f is above %.2f; heard: %s"
               % (name, rate, BOUND, " ".join(hyp)))
    for card_set in CARD_SETS:
        cards = [(words(text), hyp) for (name, text), hyp in zip(items, heard) if name.startswith(card_set)]
        rate = set_rate(cards)
        print("%-24s %6d %6.2f  %s" % (card_set + "*", sum(len(ref) for ref, _ in cards), rate, BOUND))
        expect(rate <= BOUND, "%s*: word error rate %.2f over the set is above %.2f" % (card_set, rate, BOUND))
        # The ear hears the sound, not the text it is held against: the same cards
        # held against their neighbours' words, the set would fail.
        shifted = set_rate([(ref, hyp) for (ref, _), (_, hyp) in zip(cards, cards[1:] + cards[:1])])
        expect(shifted > BOUND, "%s*: heard against the next card's words the set scores %.2f: the ear is "
               "not listening" % (card_set, shifted))
    return summary()


if __name__ == "__main__":
    sys.exit(main())
