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
KBPS = 64

# --- a child's pace --------------------------------------------------------------
# Read-aloud for children of four to seven: about 130 words a minute over a whole
# narration, a clear breath between sentences and a longer one where a page ends.
# The breaths are fixed; the voice's speed is what is found, narration by narration,
# so a long story and a set of cards of a few words each land on the same pace.
PACE_WPM = 131.0
SENTENCE_GAP = 1.0       # silence between sentences ...
EDGE = (0.05, 0.1)       # ... beside what the voice keeps of its own before and after one
PHRASE_GAP = 0.45        # added to the voice's own pause at a comma, colon or semicolon
PAGE_GAP = 1.3           # where a story's page (or its title) ends
LEAD, TAIL = 0.15, 0.2   # silence before the first word and after the last (a card has none)
SPEEDS = (0.6, 1.3)      # the voice's own speed (1: as it was trained) stays in this range

SENTENCE_END = re.compile(r'[.!?]"?$')
WORD = re.compile(r"[A-Za-z0-9]")


def said_words(text):
    """How many words the voice says for a text (a hyphen parts two)."""
    return len(re.findall(r"[A-Za-z0-9']+", L.prepare(text)))


def words_of(text):
    """The words of a text as the game shows them: runs between spaces that hold a
    letter or a digit. A timing file counts words this way."""
    return [w for w in text.split() if WORD.search(w)]


def _pieces(text):
    """The text as the voice is given it, word by word: (shown word or None, the
    tokens said for it). Each shown word is prepared on its own, so every token the
    voice reads belongs to one shown word; punctuation that preparation puts first
    ("(AS)" -> ", peace be upon him,") joins the word before."""
    out = []
    for w in text.split():
        said = L.prepare(w, text)
        lead = re.match(r"[,.;:!?]+", said)
        if lead and out:
            out[-1][1][-1] += lead.group(0)
            said = said[lead.end():].strip()
        toks = said.split()
        if toks:
            out.append([w if WORD.search(w) else None, toks])
        elif WORD.search(w):
            raise ValueError("the voice is given nothing for %r" % w)
    return out


def _sentences(text):
    """[(shown words with their tokens, the sentence as the voice is given it)]:
    a sentence ends after a token that ends in . ! or ? (a closing quotation mark
    stays with it) when more follows."""
    pieces = _pieces(text)
    out, cur = [], []
    for i, (shown, toks) in enumerate(pieces):
        cur.append((shown, toks))
        nxt = pieces[i + 1][1][0] if i + 1 < len(pieces) else ""
        if SENTENCE_END.search(toks[-1]) and re.match(r'["A-Za-z]', nxt):
            out.append(cur)
            cur = []
    if cur:
        out.append(cur)
    return [([(shown, toks) for shown, toks in s], " ".join(t for _, toks in s for t in toks)) for s in out]


def sentences(text):
    """The voice's text in sentences, as Festival is given them."""
    return [line for _, line in _sentences(text)]


SAY = r"""
(set! lumora_params hts_engine_params)
(define (lumora_say text wav speed)
  (set! hts_engine_params (append lumora_params (list (list "-r" speed))))
  (let ((u (utt.synth (eval (list 'Utterance 'Text text)))))
    (utt.save.wave u wav 'riff)
    (format t "UTT\n")
    (mapcar
     (lambda (tok)
       (if (not (item.parent tok))
           (begin
             (format t "TOK")
             (mapcar (lambda (w)
                       (if (item.relation w 'Word)
                           (format t " %f %f" (item.feat w "word_start") (item.feat w "word_end"))))
                     (item.daughters tok))
             (format t "\n"))))
     (utt.relation.items u 'Token))))
"""


def festival(lines, d, speeds):
    """Speaks each line at its speed to its own WAV in folder d, in one Festival run.
    Returns [(samples, rate, [[(start, end) of each word of a token], ...])]."""
    script = ["(%s)" % VOICE, L.scheme(), SAY]
    wavs = []
    for i, (line, speed) in enumerate(zip(lines, speeds)):
        wavs.append(os.path.join(d, "%d.wav" % i))
        quoted = line.replace("\\", "\\\\").replace('"', '\\"')
        script.append('(lumora_say "%s" "%s" %.4f)' % (quoted, wavs[-1], speed))
    path = os.path.join(d, "say.scm")
    with open(path, "w") as f:
        f.write("\n".join(script) + "\n")
    said = A.run(["festival", "-b", path]).split("UTT\n")[1:]
    if len(said) != len(lines):
        raise RuntimeError("Festival spoke %d of %d lines" % (len(said), len(lines)))
    out = []
    for w, block in zip(wavs, said):
        toks = []
        for row in block.splitlines():
            v = [float(t) for t in row.split()[1:]]
            # a word with no sound of its own (the 's of "baby's", said with "baby") has no time
            toks.append([(a, b) for a, b in zip(v[0::2], v[1::2]) if b > a])
        x, rate = A.read_wav(w)
        out.append((x, rate, toks))
    return out


class Spoken:
    """One English part as said: its samples and, for each shown word (index in the
    part's words_of), when it starts and ends in those samples."""

    def __init__(self, samples, rate, times, fixed):
        self.samples, self.rate, self.times = samples, rate, times
        self.fixed = fixed      # seconds of it that the pace set, not the voice's speed


def _breathe(x, rate, tokens, toks):
    """One sentence as said: the voice's own silence before and after it cut to a
    breath (EDGE), so the pause between sentences is the one the pace sets, and
    PHRASE_GAP more silence in the voice's pause after a comma, colon or semicolon.
    tokens: the token texts; toks: the (start, end) of each token's words.
    Returns the samples, a function from the voice's times to the result's, and
    the seconds of silence this set."""
    said = [span for tok in toks for span in tok]
    if not said:
        return x, lambda t: t, 0.0
    cut = max(0.0, said[0][0] - EDGE[0])
    breaks = []
    for j in range(len(tokens) - 1):
        later = [tok for tok in toks[j + 1:] if tok]
        if toks[j] and later and re.search(r"[,;:]['\"]?$", tokens[j]):
            end, start = toks[j][-1][1], later[0][0][0]
            if start > end:
                breaks.append((end + start) / 2)
    pieces, last = [], int(cut * rate)
    for t in breaks:
        pieces += [x[last:int(t * rate)], A.silence(PHRASE_GAP, rate)]
        last = int(t * rate)
    pieces.append(x[last:int((said[-1][1] + EDGE[1]) * rate)])
    return (np.concatenate(pieces), lambda t: t - cut + PHRASE_GAP * sum(1 for b in breaks if b < t),
            sum(EDGE) + PHRASE_GAP * len(breaks))


def _speak(texts, d, speeds):
    """Each text at its speed, its sentences SENTENCE_GAP apart."""
    said = [_sentences(t) for t in texts]
    lines = [line for s in said for _, line in s]
    line_speeds = [sp for s, sp in zip(said, speeds) for _ in s]
    waves = iter(festival(lines, d, line_speeds))
    out = []
    for text, s in zip(texts, said):
        pieces, times, at, rate, fixed = [], [], 0.0, RATE, 0.0
        for i, (shown, _) in enumerate(s):
            x, rate, toks = next(waves)
            tokens = [t for _, ts in shown for t in ts]
            if len(tokens) != len(toks):
                raise RuntimeError("Festival made %d tokens of %d in: %s" % (len(toks), len(tokens), s[i][1]))
            if i:
                pieces.append(A.silence(SENTENCE_GAP, rate))
                at += len(pieces[-1]) / rate
                fixed += SENTENCE_GAP
            x, moved, set_here = _breathe(x, rate, tokens, toks)
            fixed += set_here
            k = 0
            for word, ts in shown:
                spans = [span for tok in toks[k:k + len(ts)] for span in tok]
                k += len(ts)
                if word is None:
                    continue
                if not spans:
                    raise RuntimeError("Festival said nothing for %r" % word)
                times.append((at + moved(spans[0][0]), at + moved(spans[-1][1])))
            pieces.append(x)
            at += len(x) / rate
        if len(times) != len(words_of(text)):
            raise RuntimeError("%d word times for %d words of: %s" % (len(times), len(words_of(text)), text))
        out.append(Spoken(np.concatenate(pieces), rate, times, fixed))
    return out


def _english_seconds(parts, speech_seconds):
    """The length of the English of a file: its speech and every pause (the file's
    lead and tail included) that is not beside an Arabic part."""
    total, n = 0.0, len(parts)
    for i, p in enumerate(parts):
        if isinstance(p, (int, float)):
            beside_arabic = any(0 <= j < n and not isinstance(parts[j], (int, float)) and parts[j][0] != EN
                                for j in (i - 1, i + 1))
            total += 0 if beside_arabic else float(p)
    return total + speech_seconds


def pace(files, d, fastest=SPEEDS[1]):
    """The one way English is said in the game: each part in sentences SENTENCE_GAP
    apart, with a breath at every comma, at the voice speed that brings a
    narration's English to PACE_WPM. files: the parts of each of the narration's
    files (one, but for a set of cards: one narration heard card by card).
    fastest: the voice's highest speed for it. Festival speaks twice: once at its
    own speed to measure, once at the speed found. Returns, for each file, its
    English parts as said."""
    english = [p[1] for parts in files for p in parts if not isinstance(p, (int, float)) and p[0] == EN]
    if not english:
        return [[] for _ in files]
    # What the speed stretches: the speech, not the pauses and breaths the pace sets.
    said = sum(said_words(t) for t in english)
    first = _speak(english, d, [1.0] * len(english))
    fixed = sum(s.fixed for s in first)
    natural = sum(len(s.samples) / s.rate for s in first) - fixed
    wanted = said / PACE_WPM * 60.0 - sum(_english_seconds(parts, 0.0) for parts in files) - fixed
    speed = min(max(natural / max(wanted, 1e-3), SPEEDS[0]), fastest)
    spoken = iter(_speak(english, d, [speed] * len(english)))
    return [[next(spoken) for p in parts if not isinstance(p, (int, float)) and p[0] == EN] for parts in files]


def arabic(text, d):
    wav = os.path.join(d, "ar.wav")
    A.run(AR + ["-w", wav, text])
    return A.read_wav(wav)


def _assemble(parts, spoken, d):
    """One file of parts, its English as said (spoken, in order). Every part is
    brought to one loudness, so the Arabic is heard as well as the English. Returns
    the samples, for each English part the (start, end) seconds of its words, and
    the (start, end) of each Arabic part with the pauses on either side of it."""
    spoken = iter(spoken)
    pieces, times, spans, at = [], [], [], 0.0
    for p in parts:
        if isinstance(p, (int, float)):
            pieces.append(A.silence(p, RATE))
        elif p[0] == EN:
            s = next(spoken)
            x = s.samples if s.rate == RATE else A.sox(s.samples, s.rate, ["rate", "-v", str(RATE)])
            times.append([(at + a, at + b) for a, b in s.times])
            pieces.append(A.level(x, RATE))
        else:
            x, rate = arabic(p[1], d)
            if rate != RATE:
                x = A.sox(x, rate, ["rate", "-v", str(RATE)])
            pieces.append(A.level(x, RATE))
        spans.append((at, at + len(pieces[-1]) / RATE))
        at += len(pieces[-1]) / RATE
    skips = []
    for i, p in enumerate(parts):
        if not isinstance(p, (int, float)) and p[0] != EN:
            before = i - 1 if isinstance(parts[i - 1], (int, float)) else i
            after = i + 1 if i + 1 < len(parts) and isinstance(parts[i + 1], (int, float)) else i
            skips.append((spans[before][0], spans[after][1]))
    return np.concatenate(pieces), times, skips


def join(parts):
    """parts: list of (voice, text) or pause seconds, said as one narration between
    the file's LEAD and TAIL. Returns what _assemble does."""
    parts = [LEAD] + list(parts) + [TAIL]
    with tempfile.TemporaryDirectory() as d:
        return _assemble(parts, pace([parts], d)[0], d)


def write_timing(path, name, duration, times, skips):
    lines = ["# %s: when each word of its English is said, in seconds from the start of the file." % name,
             "# word PART INDEX START END: PART counts the English parts from 1 (a story's title, then",
             "# its pages), INDEX the part's words from 0 (runs between spaces with a letter or digit).",
             "# skip START END: said in Arabic. duration: the whole file.",
             "duration %.3f" % duration]
    lines += ["skip %.3f %.3f" % s for s in skips]
    for part, spans in enumerate(times, 1):
        lines += ["word %d %d %.3f %.3f" % (part, i, a, b) for i, (a, b) in enumerate(spans)]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def _write_sound(out, name, x, times, skips):
    A.encode_mp3(x, RATE, os.path.join(out, name), kbps=KBPS)
    if times:
        write_timing(os.path.join(out, jobs.timing_name(name)), name, len(x) / RATE, times, skips)


def write(out, name, parts):
    """Writes the narration NAME and, when it has English, its timing file beside it."""
    _write_sound(out, name, *join(parts))


# What each voice file says: (voice, text) parts and pauses in seconds.

def vocal_parts():
    return [(EN, C.LEVEL_VOCAL)]


def story_parts(n):
    title, pages = stories.load(jobs.STORY_HEADER)[n - 1]
    # the title is written in capitals; it is said as a sentence
    parts = [(EN, title.capitalize() + ".")]
    for page in pages:
        parts += [PAGE_GAP, (EN, page)]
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


def card_name(level, n):
    return "Level%d_Words_%d.mp3" % (level, n)


def card_parts(level, n):
    """A card says the words on its picture. An A to Z card's letter stands alone,
    a comma's breath before the rest ("A ... is for Allah"), as an alphabet is read
    to a child: the letter is what the card teaches."""
    words = CARD_WORDS[level][1](n)
    letter = re.match(r"([A-Z]) (is for .+)$", words)
    if level == 7 and not letter:
        raise ValueError("an A to Z card reads \"X is for ...\", not %r" % words)
    return [(EN, letter.group(1)), PHRASE_GAP, (EN, letter.group(2))] if letter else [(EN, words)]


def every_file():
    """(file name, parts) of every voice file."""
    out = [("levelScreenVocal.mp3", vocal_parts())]
    out += [("Story_%d.mp3" % n, story_parts(n)) for n in range(1, 5)]
    out += [("Duas_Sound_%d.mp3" % n, prayer_parts(n)) for n in range(1, len(C.PRAYERS) + 1)]
    out += [("AlphaBatSounds_%d.mp3" % n, letter_parts(n)) for n in range(1, len(C.LETTERS) + 1)]
    out += [("Level5_Pillar_%d.mp3" % n, pillar_parts(n)) for n in range(1, len(C.PILLARS) + 1)]
    for level, (cards, _) in sorted(CARD_WORDS.items()):
        out += [(card_name(level, n), card_parts(level, n)) for n in range(1, cards + 1)]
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


def card_words(out, level):
    """Every card of a set: the set is paced as one narration (one voice speed for
    all its cards), and a card's file holds its words alone. The game starts them
    as the card's sound fades and nothing follows them, so no silence of the file's
    own stands before or after the voice's breath (EDGE): what words a minute
    measure over the set is the pace of its words, not of margins around them.
    The voice is sped past its own speed only where a file's fixed silences leave
    its words too little time; with no margins, a card's never are."""
    files = [card_parts(level, n) for n in range(1, CARD_WORDS[level][0] + 1)]
    with tempfile.TemporaryDirectory() as d:
        for n, (parts, said) in enumerate(zip(files, pace(files, d, fastest=1.0)), 1):
            _write_sound(out, card_name(level, n), *_assemble(parts, said, d))
