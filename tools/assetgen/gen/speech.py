"""Voices: espeak-ng reads the stories, prayers, letters and pillars; Arabic is
read by espeak-ng's Arabic voice from fully vowelled text."""

import os
import re
import tempfile

import numpy as np

from . import audio as A
from . import content as C
from . import jobs
from . import stories

EN = ["espeak-ng", "-v", "en-us+Annie", "-s", "138", "-p", "58", "-g", "3"]
AR = ["espeak-ng", "-v", "ar", "-s", "115", "-p", "55"]

# Spellings that make the English voice say the names as Muslim families do.
SAY = [
    ("Qur’an", "Kur-aan"), ("Qur'an", "Kur-aan"), ("QURAN", "Kur-aan"), ("Ka’bah", "Kaaba"), ("Ka'bah", "Kaaba"),
    ("KA'BAH", "Kaaba"), ("Isma’il", "Ismaeel"), ("Nu’aym", "Nuaym"), ("Jibril", "Jibreel"), ("Hira", "Heera"),
    ("Aminah", "Aameena"), ("Khadijah", "Khadeeja"), ("Ta-Ha", "Taa Haa"), ("Abdul-Muttalib", "Abdul Muttalib"),
    ("Halimah", "Haleema"), ("Fatimah", "Faatima"), ("Shahadah", "Shahaada"), ("Salah", "Salaah"),
    ("Zakah", "Zakaah"), ("Makkah", "Makka"), ("Madinah", "Madeena"), ("Hajar", "Haajar"), ("Marwah", "Marwa"),
    ("Allahu Akbar", "Allaahu Akbar"), ("(AS)", ", peace be upon him,"), ("&", "and"), ("’", "'"),
    ("Dhuhr", "Zuhr"), ("Isha", "Eesha"), ("Sawm", "Sowm"),
]


def say(text):
    for a, b in SAY:
        text = text.replace(a, b)
    return re.sub(r"\s+", " ", text.replace("\n", " ")).strip()


def speak(cmd, text):
    with tempfile.TemporaryDirectory() as d:
        wav = os.path.join(d, "s.wav")
        A.run(cmd + ["-w", wav, text])
        x, rate = A.read_wav(wav)
    return x, rate


def join(parts, rate):
    """parts: list of (cmd, text) or pause seconds."""
    pieces = []
    for p in parts:
        if isinstance(p, (int, float)):
            pieces.append(A.silence(p, rate))
        else:
            x, r = speak(*p)
            if r != rate:
                raise RuntimeError("espeak-ng rate %d, expected %d" % (r, rate))
            pieces.append(x)
    return np.concatenate(pieces)


RATE = 22050


def write(out, name, parts):
    x = join([0.15] + parts + [0.3], RATE)
    A.encode_mp3(x, RATE, os.path.join(out, name), kbps=64)


def level_vocal(out):
    write(out, "levelScreenVocal.mp3", [(EN, say(C.LEVEL_VOCAL))])


def story(out, n):
    title, pages = stories.load(jobs.STORY_HEADER)[n - 1]
    parts = [(EN, say(title.title()) + "."), 0.7]
    for i, page in enumerate(pages):
        if i:
            parts.append(0.8)
        parts.append((EN, say(page)))
    write(out, "Story_%d.mp3" % n, parts)


def prayer(out, n):
    title, arabic, translit, meaning, _, intro = C.PRAYERS[n - 1]
    write(out, "Duas_Sound_%d.mp3" % n,
          [(EN, say(intro) + ":"), 0.35, (AR, arabic), 0.5, (EN, "It means: " + say(meaning))])


def letter(out, n):
    _, _, spoken = C.LETTERS[n - 1]
    write(out, "AlphaBatSounds_%d.mp3" % n, [(AR, spoken)])


def pillar(out, n):
    write(out, "Level5_Pillar_%d.mp3" % n, [(EN, say(C.PILLARS[n - 1][3]))])
