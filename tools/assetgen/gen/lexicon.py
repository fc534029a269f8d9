"""How the game says what it writes: the one pronunciation table for every English
line the voice reads (stories, pillars, the selection voice-over, the prayers'
English lines, the learning cards).

NAMES holds the words the voice's dictionary lacks or says wrong, the names of the
faith first, as Muslim families say them. Each is given in the voice's phones,
syllables apart by "|", the stressed syllable in capitals. A name is matched however
it is written (any case, straight or curly apostrophe, a possessive 's) before
anything else touches the text, so "KA'BAH" in a title is said as "Ka’bah" in a page.
"""

import re

# Said instead of what is written: not a pronunciation but other words.
SPOKEN_AS = [
    ("(AS)", ", peace be upon him,"),
    ("&", "and"),
]

# A letter said alone (a card's "A", before "is for Allah") is said by its name; the
# voice takes a lone "A" for the article.
LETTER_NAMES = {"A": "Ay"}
LONE_LETTER = re.compile(r"\s*[A-Z]\s*")

NAMES = [
    ("Allah", "ax l | L AA"),                # al-LAAH, never AL-uh
    ("Allahu", "ax l | L AA | hh uw"),
    ("Akbar", "AE K | b aa r"),
    ("Abdullah", "ae b | d uh l | L AA"),
    ("Abdul", "AE B | d uh l"),
    ("Muttalib", "m uh t | T AA | l ih b"),
    ("Aminah", "AA | m ih | n aa"),
    ("Muhammad", "m uh | HH AA M | m ax d"),
    ("Halimah", "hh ax | L IY | m aa"),
    ("Makkah", "M AE K | k aa"),
    ("Madinah", "m ax | D IY | n aa"),
    ("Umar", "UW | m aa r"),                 # OO-mar
    ("ibn", "IH B N"),
    ("al-Khattab", "ae l | k ax t | T AA B"),
    ("Nu'aym", "n uh | AY M"),
    ("Fatimah", "F AA | t ih | m aa"),
    ("Surah", "S UW | r aa"),
    ("Ta-Ha", "T AA | HH AA"),
    ("Qur'an", "k uh r | AA N"),            # qur-AAN
    ("Ibrahim", "ih b | r aa | HH IY M"),
    ("Hajar", "HH AA | jh aa r"),
    ("Isma'il", "ih s | m aa | IY L"),
    ("Safa", "S AA | f aa"),
    ("Marwah", "M AA R | w aa"),
    ("Zamzam", "Z AE M | z ae m"),
    ("Ka'bah", "K AA | b aa"),
    ("Hajj", "HH AE JH"),
    ("Jibril", "jh ih b | R IY L"),
    ("Hira", "HH IY | r aa"),
    ("Khadijah", "k ax | D IY | jh aa"),
    ("Ramadan", "r ae | m ax | D AA N"),
    ("Shahadah", "sh ax | HH AA | d aa"),
    ("Salah", "s ax | L AA"),
    ("Zakah", "z ax | K AA"),
    ("Sawm", "S AW M"),
    ("Fajr", "F AE | jh er"),
    ("Dhuhr", "DH UH R"),
    ("Asr", "AH | s er"),
    ("Maghrib", "M AH G | r ih b"),
    ("Isha", "ih | SH AA"),
    ("Assalamu", "ax s | s ax | L AA | m uw"),
    ("alaikum", "ax | L AY | k uw m"),
    # the learning cards
    ("Bismillah", "b ih s | m ih l | L AA"),
    ("Du'a", "d uh | AA"),
    ("Eid", "IY D"),
    ("Iftar", "ih f | T AA R"),
    ("Jannah", "JH AE N | n aa"),
    ("Laylat", "L AY | l ax t"),
    ("al-Qadr", "ax l | K AA | d er"),
    ("Masjid", "M AA S | jh ih d"),
    ("Nur", "N UW R"),
    ("Sadaqah", "S AA | d ax | k aa"),
    ("Tasbih", "t ae s | B IY"),
    ("Ummah", "UH M | m aa"),
    ("Wudu", "w uh | D UW"),
    ("Yawm", "Y AW M"),
    ("al-Jumu'ah", "ax l | JH UH | m uw | aa"),
    ("Salam", "s ax | L AA M"),
    ("Alhamdulillah", "ae l | hh ae m | d uh | l ih l | L AA"),
]

APOSTROPHES = "'\u2019\u2018"


def key(written):
    """The word the voice is given for a name: its letters, lower case."""
    return re.sub(r"[^a-z]", "", written.lower())


def syllables(phones):
    """"ax l | L AA" -> [(["ax", "l"], 0), (["l", "aa"], 1)]"""
    out = []
    for syl in phones.split("|"):
        ph = syl.split()
        out.append(([p.lower() for p in ph], 1 if ph[0].isupper() else 0))
    return out


def _pattern(written):
    parts = []
    for ch in written:
        if ch == "'":
            parts.append("[%s]?" % APOSTROPHES)
        elif ch == "-":
            parts.append(r"[-\s]?")
        else:
            parts.append(re.escape(ch))
    return re.compile(r"(?<![\w%s])%s(?:[%s](s))?(?![\w])" % (APOSTROPHES, "".join(parts), APOSTROPHES),
                      re.IGNORECASE)


_PATTERNS = [(_pattern(w), key(w)) for w, _ in sorted(NAMES, key=lambda n: -len(n[0]))]


def prepare(text, part=None):
    """The text as the voice is given it: names replaced by their table words, other
    words said as written, plain ASCII punctuation, one line. part: the whole part
    the text is one word of, where it is prepared word by word."""
    if LONE_LETTER.fullmatch(part if part is not None else text):
        text = LETTER_NAMES.get(text.strip(), text)
    for written, said in SPOKEN_AS:
        text = re.sub(re.escape(written), said, text, flags=re.IGNORECASE)
    for pattern, k in _PATTERNS:
        text = pattern.sub(lambda m, k=k: k + ("s" if m.group(1) else ""), text)
    for a, b in (("\u2019", "'"), ("\u2018", "'"), ("\u201c", '"'), ("\u201d", '"'), ("\u2014", ", "),
                 ("\u2013", ", ")):
        text = text.replace(a, b)
    text = re.sub(r"\s+", " ", text).strip()
    text = re.sub(r" ([,.;:!?])", r"\1", text)
    if not text.isascii():
        raise ValueError("the voice reads ASCII only: %r" % text)
    return text


def entries():
    """(word, syllables) for every table word and its possessive."""
    out = []
    for written, phones in NAMES:
        syl = syllables(phones)
        out.append((key(written), syl))
        last, stress = syl[-1]
        out.append((key(written) + "s", syl[:-1] + [(last + ["z"], stress)]))
    return out


def scheme():
    """Festival code that adds the table to the voice's lexicon."""
    lines = []
    for word, syl in entries():
        body = " ".join("((%s) %d)" % (" ".join(ph), s) for ph, s in syl)
        lines.append("(lex.add.entry '(\"%s\" nil (%s)))" % (word, body))
    return "\n".join(lines)
