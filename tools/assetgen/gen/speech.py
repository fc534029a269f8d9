"""Voices: Festival's HTS voice reads every English line, through the game's
pronunciation table (lexicon.py); espeak-ng's Arabic voice says the prayers and the
letter names from the spoken forms in content.py."""

import os
import re
import tempfile

import numpy as np

from . import audio as A
from . import content as C
from . import jobs
from . import lexicon as L
from . import stories

VOICE = "voice_cmu_us_slt_arctic_hts"
AR = ["espeak-ng", "-v", "ar", "-s", "115", "-p", "55"]
EN = "en"                # a part read by the English voice (Festival)
RATE = 32000             # Festival's own rate; the Arabic is brought up to it
SENTENCE_GAP = 0.3       # seconds between sentences, beyond the voice's own pause:
                         # time for a young listener, without slowing the words

SENTENCE_END = re.compile(r'(?<=[.!?])"?\s+(?=["A-Za-z])')


def sentences(text):
    """The voice's text in sentences (a closing quotation mark stays with its sentence)."""
    text = L.prepare(text)
    cuts = [m.end() if text[m.start()] == '"' else m.start() for m in SENTENCE_END.finditer(text)]
    out, start = [], 0
    for cut in cuts + [len(text)]:
        if text[start:cut].strip():
            out.append(text[start:cut].strip())
        start = cut
    return out


def festival(lines, d):
    """Speaks each line to its own WAV in folder d with one Festival run."""
    script = ["(%s)" % VOICE, L.scheme()]
    wavs = []
    for i, line in enumerate(lines):
        wavs.append(os.path.join(d, "%d.wav" % i))
        quoted = line.replace("\\", "\\\\").replace('"', '\\"')
        script.append('(utt.save.wave (utt.synth (Utterance Text "%s")) "%s" \'riff)' % (quoted, wavs[-1]))
    path = os.path.join(d, "say.scm")
    with open(path, "w") as f:
        f.write("\n".join(script) + "\n")
    A.run(["festival", "-b", path])
    return [A.read_wav(w) for w in wavs]


def english(texts, d):
    """Each text spoken by the English voice, all in one Festival run."""
    said = [sentences(t) for t in texts]
    waves = iter(festival([line for lines in said for line in lines], d))
    out = []
    for lines in said:
        pieces = []
        for i in range(len(lines)):
            x, rate = next(waves)
            pieces += [A.silence(SENTENCE_GAP, rate)] if i else []
            pieces.append(x)
        out.append((np.concatenate(pieces), rate))
    return out


def arabic(text, d):
    wav = os.path.join(d, "ar.wav")
    A.run(AR + ["-w", wav, text])
    return A.read_wav(wav)


def join(parts):
    """parts: list of (voice, text) or pause seconds. Every part is brought to one
    loudness, so the Arabic is heard as well as the English."""
    with tempfile.TemporaryDirectory() as d:
        spoken = iter(english([p[1] for p in parts if not isinstance(p, (int, float)) and p[0] == EN], d))
        pieces = []
        for p in parts:
            if isinstance(p, (int, float)):
                pieces.append(A.silence(p, RATE))
                continue
            x, rate = next(spoken) if p[0] == EN else arabic(p[1], d)
            if rate != RATE:
                x = A.sox(x, rate, ["rate", "-v", str(RATE)])
            pieces.append(A.level(x, RATE))
    return np.concatenate(pieces)


def write(out, name, parts):
    x = join([0.15] + parts + [0.3])
    A.encode_mp3(x, RATE, os.path.join(out, name), kbps=64)


# What each voice file says: (voice, text) parts and pauses in seconds.

def vocal_parts():
    return [(EN, C.LEVEL_VOCAL)]


def story_parts(n):
    title, pages = stories.load(jobs.STORY_HEADER)[n - 1]
    # the title is written in capitals; it is said as a sentence
    parts = [(EN, title.capitalize() + "."), 0.7]
    for i, page in enumerate(pages):
        if i:
            parts.append(0.8)
        parts.append((EN, page))
    return parts


def prayer_parts(n):
    meaning, intro = C.PRAYERS[n - 1][3], C.PRAYERS[n - 1][5]
    return [(EN, intro + ":"), 0.35, (AR, C.PRAYERS_SAID[n - 1]), 0.5, (EN, "It means: " + meaning)]


def letter_parts(n):
    return [(AR, C.LETTERS[n - 1][2])]


def pillar_parts(n):
    return [(EN, C.PILLARS[n - 1][3])]


# The two sets of learning cards, by screen: how many cards, and what card n says.
CARD_WORDS = {7: (len(C.ABC), C.abc_words), 10: (len(C.MANNERS), C.manners_words)}


def card_parts(level, n):
    return [(EN, CARD_WORDS[level][1](n))]


def every_file():
    """(file name, parts) of every voice file."""
    out = [("levelScreenVocal.mp3", vocal_parts())]
    out += [("Story_%d.mp3" % n, story_parts(n)) for n in range(1, 5)]
    out += [("Duas_Sound_%d.mp3" % n, prayer_parts(n)) for n in range(1, len(C.PRAYERS) + 1)]
    out += [("AlphaBatSounds_%d.mp3" % n, letter_parts(n)) for n in range(1, len(C.LETTERS) + 1)]
    out += [("Level5_Pillar_%d.mp3" % n, pillar_parts(n)) for n in range(1, len(C.PILLARS) + 1)]
    for level, (cards, _) in sorted(CARD_WORDS.items()):
        out += [("Level%d_Words_%d.mp3" % (level, n), card_parts(level, n)) for n in range(1, cards + 1)]
    return out


def level_vocal(out):
    write(out, "levelScreenVocal.mp3", vocal_parts())


def story(out, n):
    write(out, "Story_%d.mp3" % n, story_parts(n))


def prayer(out, n):
    write(out, "Duas_Sound_%d.mp3" % n, prayer_parts(n))


def letter(out, n):
    write(out, "AlphaBatSounds_%d.mp3" % n, letter_parts(n))


def pillar(out, n):
    write(out, "Level5_Pillar_%d.mp3" % n, pillar_parts(n))


def card_words(out, level, n):
    write(out, "Level%d_Words_%d.mp3" % (level, n), card_parts(level, n))
