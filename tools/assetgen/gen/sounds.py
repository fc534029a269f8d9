"""Effects and music, synthesised: short tones for taps and drops, a chime for a
solved puzzle, and two gentle songs of voice-like tones over a frame drum (daf)."""

import math

import numpy as np

from . import audio as A

R = A.RATE


def _fade(x, out=0.02):
    n = int(out * R)
    if n and len(x) > n:
        x[-n:] *= np.linspace(1, 0, n)
    return x


def blub():
    x = A.sweep(260, 880, 0.11, curve=0.6) * A.env_ad(int(0.11 * R), R, 0.004, 0.05)
    y = A.sweep(420, 1100, 0.08, curve=0.6) * A.env_ad(int(0.08 * R), R, 0.003, 0.03)
    out = np.zeros(int(0.24 * R))
    A.mix_at(out, x, 0.0)
    A.mix_at(out, y, 0.07, gain=0.5)
    return _fade(out)


def pop_soft():
    x = A.sweep(900, 500, 0.07) * A.env_ad(int(0.07 * R), R, 0.002, 0.02)
    n = A.fft_band(A.noise(0.02, seed=3), 1500, 6000) * A.env_ad(int(0.02 * R), R, 0.001, 0.005)
    out = np.zeros(int(0.12 * R))
    A.mix_at(out, x, 0)
    A.mix_at(out, n, 0, gain=0.6)
    return _fade(out)


def pop_bright():
    x = A.sweep(700, 1500, 0.06, curve=0.5) * A.env_ad(int(0.06 * R), R, 0.002, 0.025)
    b = A.bell(1568, 0.25, decay=0.12)
    out = np.zeros(int(0.3 * R))
    A.mix_at(out, x, 0)
    A.mix_at(out, b, 0.03, gain=0.35)
    return _fade(out)


def put():
    thud = A.sweep(240, 90, 0.16) * A.env_ad(int(0.16 * R), R, 0.003, 0.05)
    tap = A.fft_band(A.noise(0.03, seed=4), 800, 3500) * A.env_ad(int(0.03 * R), R, 0.001, 0.008)
    out = np.zeros(int(0.22 * R))
    A.mix_at(out, thud, 0)
    A.mix_at(out, tap, 0, gain=0.5)
    return _fade(out)


def pick_up():
    a = A.sweep(520, 820, 0.07, curve=0.8) * A.env_ad(int(0.07 * R), R, 0.003, 0.04)
    b = A.sweep(780, 1240, 0.07, curve=0.8) * A.env_ad(int(0.07 * R), R, 0.003, 0.04)
    out = np.zeros(int(0.2 * R))
    A.mix_at(out, a, 0)
    A.mix_at(out, b, 0.06, gain=0.8)
    return _fade(out)


def glossy():
    out = np.zeros(int(0.9 * R))
    for i, f in enumerate((1046.5, 1318.5, 1568.0, 2093.0)):
        A.mix_at(out, A.bell(f, 0.7, decay=0.25), 0.05 * i, gain=0.6)
    return A.sox(out, R, ["reverb", "30", "50", "70"])[: int(1.1 * R)]


def playful():
    out = np.zeros(int(0.45 * R))
    A.mix_at(out, A.pluck(784, 0.3, damping=0.994, seed=5), 0)
    A.mix_at(out, A.pluck(1046.5, 0.3, damping=0.994, seed=6), 0.08)
    A.mix_at(out, A.bell(2093, 0.2, decay=0.08), 0.08, gain=0.2)
    return _fade(out, 0.05)


def success():
    out = np.zeros(int(2.2 * R))
    notes = (523.25, 659.25, 783.99, 1046.5, 1318.5)
    for i, f in enumerate(notes):
        A.mix_at(out, A.bell(f, 1.4, decay=0.5), 0.11 * i, gain=0.55)
    A.mix_at(out, A.bell(1046.5, 1.6, decay=0.7), 0.62, gain=0.5)
    A.mix_at(out, A.bell(1568.0, 1.6, decay=0.7), 0.62, gain=0.35)
    return A.sox(out, R, ["reverb", "45", "50", "80"])[: int(2.6 * R)]


RECIPES = {"blub": blub, "pop_soft": pop_soft, "pop_bright": pop_bright, "put": put, "pick_up": pick_up,
           "glossy": glossy, "playful": playful, "success": success}


def effect(out, name, recipe):
    import os
    A.encode_mp3(RECIPES[recipe](), R, os.path.join(out, name), kbps=96)


# --- music -----------------------------------------------------------------------------

def voice(freq, dur, vowel=(320, 800, 2400), vib=0.004):
    """A soft sung 'ooh': harmonics shaped by three formants, with a little vibrato."""
    t = A.t_axis(dur)
    f = freq * (1 + vib * np.sin(2 * np.pi * 5.2 * t) * np.minimum(t / 0.3, 1))
    phase = 2 * np.pi * np.cumsum(f) / R
    x = np.zeros_like(t)
    for k in range(1, 16):
        fk = freq * k
        if fk > 6000:
            break
        amp = sum(math.exp(-((fk - F) / (90 + F * 0.12)) ** 2) * g for F, g in zip(vowel, (1.0, 0.5, 0.12)))
        x += (amp + 0.02 / k) * np.sin(k * phase)
    n = len(t)
    env = np.minimum(t / 0.06, 1.0) * np.minimum((dur - t) / 0.12, 1.0).clip(0, 1)
    return x * env


def daf(kind, seed):
    if kind == "dum":
        x = A.sweep(110, 60, 0.35) * A.env_ad(int(0.35 * R), R, 0.002, 0.12)
        x += 0.25 * A.fft_band(A.noise(0.35, seed=seed), 60, 400) * A.env_ad(int(0.35 * R), R, 0.001, 0.05)
    else:
        x = A.fft_band(A.noise(0.12, seed=seed), 1800, 6500) * A.env_ad(int(0.12 * R), R, 0.001, 0.025)
        x += 0.3 * A.sweep(420, 300, 0.12) * A.env_ad(int(0.12 * R), R, 0.001, 0.03)
    return x


NOTE = {n: 440.0 * 2 ** ((i - 9) / 12.0) for i, n in enumerate("C C# D D# E F F# G G# A A# B".split())}


def hz(name):
    octave = int(name[-1])
    return NOTE[name[:-1]] * 2 ** (octave - 4)


def song(melody, beat, bars, drum, gain_voice=1.0, harmony=True, seed=7):
    """melody: list of (note or None, beats). Returns a seamless loop of `bars` bars."""
    length = bars * 4 * beat
    out = np.zeros(int(length * R))
    t = 0.0
    for note, beats in melody:
        dur = beats * beat
        if note:
            v = voice(hz(note), dur * 0.98)
            A.mix_at(out, v, t, gain=0.5 * gain_voice)
            if harmony:
                low = hz(note) / 2 ** (7 / 12.0) / 2
                A.mix_at(out, voice(low * 2, dur * 0.98, (300, 700, 2300)), t, gain=0.18 * gain_voice)
        t += dur
    k = 0
    for bar in range(bars):
        for step, kind in drum:
            A.mix_at(out, daf(kind, seed + k), bar * 4 * beat + step * beat, gain=0.55 if kind == "dum" else 0.3)
            k += 1
    # reverb on two copies back to back, then keep the second: the tail of the end
    # flows into the start, so the song loops without a seam
    twice = np.concatenate([out, out])
    wet = A.sox(twice, R, ["reverb", "35", "50", "60", "100", "10"])
    return wet[len(out): 2 * len(out)]


TITLE_MELODY = [
    ("D5", 1), ("F#5", 1), ("A5", 1.5), ("F#5", 0.5), ("G5", 1), ("F#5", 1), ("E5", 2),
    ("E5", 1), ("G5", 1), ("B5", 1.5), ("A5", 0.5), ("G5", 1), ("F#5", 1), ("D5", 2),
    ("D5", 1), ("F#5", 1), ("A5", 1), ("D6", 1), ("B5", 1), ("A5", 1), ("F#5", 2),
    ("G5", 1), ("F#5", 1), ("E5", 1), ("F#5", 1), ("D5", 3), (None, 1),
] * 2
TITLE_DRUM = [(0, "dum"), (1, "tek"), (1.5, "tek"), (2, "dum"), (3, "tek")]

SPELL_MELODY = [
    ("A4", 2), ("C#5", 1), ("E5", 1), ("D5", 2), ("C#5", 2), ("B4", 2), ("C#5", 1), ("A4", 1), ("B4", 4),
    ("C#5", 2), ("E5", 1), ("F#5", 1), ("E5", 2), ("C#5", 2), ("B4", 2), ("A4", 1), ("B4", 1), ("A4", 4),
] * 2
SPELL_DRUM = [(0, "dum"), (2, "tek"), (2.5, "dum"), (3, "tek")]


def title_music(out):
    import os
    x = song(TITLE_MELODY, 60 / 104.0, 16, TITLE_DRUM)
    n = int(0.8 * R)
    x[-n:] *= np.linspace(1, 0, n)
    A.encode_mp3(x, R, os.path.join(out, "Brindlewick.mp3"), kbps=128, rms_db=A.MUSIC_RMS_DB)


def spelling_music(out):
    import os
    x = song(SPELL_MELODY, 60 / 88.0, 16, SPELL_DRUM, gain_voice=0.8, seed=17)
    A.encode_mp3(x, R, os.path.join(out, "bg_music_crossword.mp3"), kbps=128, rms_db=A.MUSIC_RMS_DB)
