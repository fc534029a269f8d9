#!/usr/bin/python3
"""What the voices are given to say, checked word by word before anyone listens.

- English (Festival): every word of every English line is one the voice knows, from
  its own dictionary or from the game's pronunciation table, so a new name in a story
  fails here until its pronunciation is written down; every name of the table is said
  with the table's phones wherever it stands and however it is written; the titles,
  written in capitals, are said as in the table below; the letter of each A to Z
  card is said by its name, alone ("A ... is for Allah"), as in LETTERS below.
- Arabic (espeak-ng): each prayer and letter name becomes the phonemes of the table
  below, checked by reading them: a change of the text, the voice or its data that
  changes how a prayer is said fails here.
- The name of Allah is written one way on every picture: ٱللَّٰه.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

# Titles as the voice says them (the capitals and "(AS)" once turned "KA'BAH" into
# "Ka'Bah" and "(AS)" into "as").
TITLES = {
    "GREAT SADNESS AND JOY": "great sadness and joy",
    "TOUCHED BY THE TRUTH": "touched by the truth",
    "IBRAHIM (AS) & THE KA'BAH": "ibrahim peace be upon him and the kabah",
    "THE STORY OF THE QURAN": "the story of the quran",
}

# Each English letter by its name, as a child learns the alphabet, in the voice's phones.
LETTERS = {
    "A": "ey", "B": "b iy", "C": "s iy", "D": "d iy", "E": "iy", "F": "eh f", "G": "jh iy", "H": "ey ch",
    "I": "ay", "J": "jh ey", "K": "k ey", "L": "eh l", "M": "eh m", "N": "eh n", "O": "ow", "P": "p iy",
    "Q": "k y uw", "R": "aa r", "S": "eh s", "T": "t iy", "U": "y uw", "V": "v iy", "W": "d ah b ah l y uw",
    "X": "eh k s", "Y": "w ay", "Z": "z iy",
}

# Every spoken Arabic line: what the picture or card shows, and espeak-ng's phonemes
# for what the voice says (?: hamza, A: 'ayn, H: haa, X: khaa, Q: ghayn, q: qaaf,
# T/D: th/dh, S: sh, s[ dH t[ Z: the heavy letters, a. a backed (heavy) a, a doubled
# letter written twice or with ':', ' before the stressed vowel, | a breath).
ARABIC = [
    ("بِسْمِ ٱللَّٰهِ", "bism,ill'a:h"),
    ("الْحَمْدُ لِلَّٰهِ الَّذِي أَطْعَمَنَا وَسَقَانَا وَجَعَلَنَا مُسْلِمِينَ",
     "?alH'amdu lill'a:hillaDi: ?at[A'amana: wasaq'a.:na: wadZaA'alana: muslim'i:n"),
    ("بِاسْمِكَ ٱللَّٰهُمَّ أَمُوتُ وَأَحْيَا", "bismikall'a.:humma ?am'u:tu wa?'aHja:"),
    ("الْحَمْدُ لِلَّٰهِ الَّذِي أَحْيَانَا بَعْدَ مَا أَمَاتَنَا وَإِلَيْهِ النُّشُورُ",
     "?alH'amdu lill'a:hillaDi: ?aHj'a:na: b'aAda m'a: ?am'a:tana: wa?il'aihinnuS'u:R"),
    ("بِسْمِ ٱللَّٰهِ وَلَجْنَا، وَبِسْمِ ٱللَّٰهِ خَرَجْنَا، وَعَلَى ٱللَّٰهِ رَبِّنَا تَوَكَّلْنَا",
     "bism,ill'a:hi wal'adZna: | wabism,ill'a:hi Xa.R'adZna: | waAalall'a.:hi R'a.b:ina: tawak:'alna:"),
    ("بِسْمِ ٱللَّٰهِ، تَوَكَّلْتُ عَلَى ٱللَّٰهِ، وَلَا حَوْلَ وَلَا قُوَّةَ إِلَّا بِٱللَّٰهِ",
     "bism,ill'a:h | tawak:'altu Aalall'a.:h | wal'a: H'aula wal'a: q'u.wwata ?'illa: bill'a:h"),
    ("ٱللَّٰهُمَّ افْتَحْ لِي أَبْوَابَ رَحْمَتِكَ", "?all'a.:hummaft'aH l'i: ?abw'a:ba R'a.Hmatik"),
    ("رَبِّ زِدْنِي عِلْمًا", "R'a.b:i z'idni: A'ilma:"),
    ("سُبْحَانَ الَّذِي سَخَّرَ لَنَا هَٰذَا وَمَا كُنَّا لَهُ مُقْرِنِينَ وَإِنَّا إِلَى رَبِّنَا لَمُنْقَلِبُونَ",
     "subH'a:nallaDi: s'aXXa.Ra. lana: h'a:Da: wam'a: k'unna: lahu muqRin'i:n | "
     "wa?'inna: ?'ila: R'a.b:ina: lamunqa.lib'u:n"),
    ("جَزَاكَ ٱللَّٰهُ خَيْرًا", "dZaz'a:kall'a.:hu X'a.iRa:"),
    ("ا", "?'alif"), ("ب", "b'a:"), ("ت", "t'a:"), ("ث", "T'a:"), ("ج", "dZ'i:m"), ("ح", "H'a:"),
    ("خ", "X'a.:"), ("د", "d'a:l"), ("ذ", "D'a:l"), ("ر", "R'a.:"), ("ز", "z'a:i"), ("س", "s'i:n"),
    ("ش", "S'i:n"), ("ص", "s['a.:d"), ("ض", "dH'a.:d"), ("ط", "t['a.:"), ("ظ", "Z'a.:"), ("ع", "A'ain"),
    ("غ", "Q'a.in"), ("ف", "f'a:"), ("ق", "q'a.:f"), ("ك", "k'a:f"), ("ل", "l'a:m"), ("م", "m'i:m"),
    ("ن", "n'u:n"), ("و", "w'a:w"), ("ه", "h'a:"), ("لا", "l'a:m ?'alif"), ("ء", "h'amza"), ("ي", "j'a:"),
]

from tally import expect, summary  # noqa: E402


def festival_words(lines):
    """For each line, the words Festival makes of it: (word, known to the voice's own
    dictionary, [(phones, stress), ...])."""
    from gen import lexicon, speech
    script = ["(%s)" % speech.VOICE, lexicon.scheme(), """
(define (show line)
  (let ((u (eval (list 'Utterance 'Text line))))
    (Initialize u) (Text u) (Token_POS u) (Token u) (POS u) (Phrasify u) (Word u)
    (format t "LINE\\n")
    (mapcar
     (lambda (w)
       (let ((syls (item.daughters (item.relation w 'SylStructure))))
         (if syls
             (begin
               (format t "%s %s" (downcase (item.name w))
                       (if (lex.lookup_all (downcase (item.name w))) "known" "new"))
               (mapcar (lambda (syl)
                         (format t " |%s" (item.feat syl "stress"))
                         (mapcar (lambda (p) (format t " %s" (item.name p))) (item.daughters syl)))
                       syls)
               (format t "\\n")))))
     (utt.relation.items u 'Word))))
"""]
    for line in lines:
        script.append('(show "%s")' % line.replace("\\", "\\\\").replace('"', '\\"'))
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "words.scm")
        with open(path, "w") as f:
            f.write("\n".join(script) + "\n")
        out = subprocess.run(["festival", "-b", path], capture_output=True, text=True, check=True).stdout
    result = []
    for chunk in out.split("LINE\n")[1:]:
        words = []
        for row in chunk.splitlines():
            head, *syls = row.split(" |")
            word, known = head.split()
            words.append((word, known == "known", [(s.split()[1:], int(s.split()[0])) for s in syls]))
        result.append(words)
    return result


def english(src):
    from gen import lexicon, speech, stories
    lines = [(name, text) for name, parts in speech.every_file() for p in parts
             if not isinstance(p, (int, float)) and p[0] == speech.EN for text in [p[1]]]
    said = [" ".join(speech.sentences(text)) for _, text in lines]
    told_stories = stories.load(os.path.join(src, "activities", "reading", "StoryText.h"))
    titles = [title for title, _ in told_stories]
    title_lines = [" ".join(speech.sentences(speech.story_parts(n)[0][1])) for n in range(1, len(titles) + 1)]
    told = festival_words(said + title_lines)
    table = dict(lexicon.entries())
    for (name, text), words in zip(lines, told):
        expect(len(words) >= len(text.split()), "%s: Festival made %d words of %d" % (name, len(words),
                                                                                   len(text.split())))
        new = sorted({w for w, known, _ in words if not known and w not in table})
        expect(not new, "%s: the voice would guess how to say %s (add them to the table in lexicon.py)"
               % (name, ", ".join(new)))
        for w, _, syls in words:
            if w in table:
                want = [(list(p), s) for p, s in table[w]]
                expect(syls == want, "%s: %s is said %s, not as in the table %s" % (name, w, syls, want))
    for title, words in zip(titles, told[len(lines):]):
        heard = " ".join(w for w, _, _ in words)
        expect(heard == TITLES.get(title), "the title %s is said \"%s\", not \"%s\"" % (title, heard,
                                                                                     TITLES.get(title)))


def card_letters():
    """Each A to Z card says its letter alone, by the letter's name."""
    from gen import speech
    cards = [speech.card_parts(7, n) for n in range(1, speech.CARD_WORDS[7][0] + 1)]
    firsts = [parts[0][1] for parts in cards]
    expect(sorted(firsts) == sorted(LETTERS), "the A to Z cards begin with %s, not each letter once" % firsts)
    told = festival_words([" ".join(speech.sentences(letter)) for letter in firsts])
    for letter, parts, words in zip(firsts, cards, told):
        phones = " ".join(p for w in words for syl, _ in w[2] for p in syl)
        expect(len(parts) > 2 and not isinstance(parts[0], (int, float)) and isinstance(parts[1], (int, float)),
               "the card %s says its letter in one breath with its word: %s" % (letter, parts))
        expect(phones == LETTERS.get(letter), "the card %s says its letter [%s], not its name [%s]"
               % (letter, phones, LETTERS.get(letter)))


def espeak_phonemes(text):
    out = subprocess.run(["espeak-ng", "-v", "ar", "-x", "-q", text], capture_output=True, text=True, check=True)
    return " | ".join(line.strip() for line in out.stdout.splitlines() if line.strip())


def arabic():
    from gen import content as C
    spoken = [(p[1], said) for p, said in zip(C.PRAYERS, C.PRAYERS_SAID)] + [(l[0], l[2]) for l in C.LETTERS]
    expect(len(C.PRAYERS_SAID) == len(C.PRAYERS), "%d prayers, %d spoken forms" % (len(C.PRAYERS),
                                                                                  len(C.PRAYERS_SAID)))
    expect(len(spoken) == len(ARABIC), "%d spoken Arabic lines, %d in this test's table" % (len(spoken), len(ARABIC)))
    for (written, said), (checked_text, checked) in zip(spoken, ARABIC):
        expect(written == checked_text, "the written %s is not the one this test's table checked (%s)"
               % (written, checked_text))
        heard = espeak_phonemes(said)
        expect(heard == checked, "%s is said [%s], not [%s]" % (written, heard, checked))


NAME_OF_ALLAH = re.compile("[\u0627\u0671]?[\u064b-\u0652\u0670]*\u0644[\u064b-\u0652\u0670]*\u0644"
                           "[\u064b-\u0652\u0670]*\u0647")


def orthography(src):
    """Every written lam-lam-ha (the name of Allah) takes the one form of the pictures."""
    for module in ("content", "motifs"):
        text = open(os.path.join(src, "tools", "assetgen", "gen", module + ".py"), encoding="utf-8").read()
        for written in re.findall(r'"([^"\n]*[\u0600-\u06ff][^"\n]*)"', text):
            for m in NAME_OF_ALLAH.finditer(written):
                form = m.group(0)
                second_lam = form[form.rindex("\u0644"):]
                ok = (sorted(second_lam[1:-1]) == sorted("\u064e\u0651\u0670")
                      and not form.startswith("\u0627"))
                expect(ok, "%s.py writes the name of Allah as %s in %s, not as \u0671\u0644\u0644\u064e\u0651\u0670\u0647"
                       % (module, form, written))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--src", required=True)
    opts = ap.parse_args()
    sys.path.insert(0, os.path.join(opts.src, "tools", "assetgen"))
    english(opts.src)
    card_letters()
    arabic()
    orthography(opts.src)
    return summary()


if __name__ == "__main__":
    sys.exit(main())
