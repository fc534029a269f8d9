"""Sound helpers: WAV in and out, a small numpy synthesiser, loudness levelling and
MP3 encoding through lame with fixed settings (no tags, no timestamps)."""

import math
import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100
TARGET_RMS_DB = -18.0    # every voice and effect is levelled to this gated RMS ...
PEAK_DB = -2.0           # ... and kept under this peak
MUSIC_RMS_DB = -32.0     # music lies well under the voices, so speech is never drowned


def run(cmd):
    # A tool killed by a signal (the kernel reclaiming memory on a crowded
    # machine) is run once more: its output depends only on its input.
    for attempt in range(2):
        r = subprocess.run(cmd, capture_output=True, text=True)
        if r.returncode >= 0 or attempt:
            break
    if r.returncode != 0:
        raise RuntimeError("%s failed (exit %d): %s" % (cmd[0], r.returncode, (r.stderr or r.stdout).strip()[:400]))
    return r.stdout


def write_wav(path, x, rate=RATE):
    x = np.clip(np.asarray(x, np.float64), -1.0, 1.0)
    pcm = np.rint(x * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        n, ch, rate, width = w.getnframes(), w.getnchannels(), w.getframerate(), w.getsampwidth()
        data = np.frombuffer(w.readframes(n), dtype="<i2").astype(np.float64) / 32768.0
    if ch > 1:
        data = data.reshape(-1, ch).mean(axis=1)
    return data, rate


def sox(x, rate, effects):
    """Runs sox effects (e.g. ["reverb", "40"]) on a mono signal."""
    with tempfile.TemporaryDirectory() as d:
        a, b = os.path.join(d, "in.wav"), os.path.join(d, "out.wav")
        write_wav(a, x, rate)
        run(["sox", "-D", "-V1", a, b] + effects + ["channels", "1"])
        y, _ = read_wav(b)
    return y


def gated_rms(x, rate):
    win = max(1, int(rate * 0.05))
    n = len(x) // win
    if n == 0:
        return float(np.sqrt(np.mean(x ** 2)) + 1e-12)
    e = (x[: n * win].reshape(n, win) ** 2).mean(axis=1)
    gate = e.max() * 10 ** (-30 / 10.0)
    loud = e[e >= gate]
    return float(np.sqrt(loud.mean()) + 1e-12)


def level(x, rate, rms_db=TARGET_RMS_DB):
    """Brings a sound to a loudness with a soft limiter on the peaks."""
    x = np.asarray(x, np.float64)
    x = x - x.mean()
    x = x * (10 ** (rms_db / 20.0) / gated_rms(x, rate))
    peak = 10 ** (PEAK_DB / 20.0)
    t = 0.6 * peak
    m = np.abs(x)
    over = m > t
    y = x.copy()
    y[over] = np.sign(x[over]) * (t + (peak - t) * np.tanh((m[over] - t) / (peak - t)))
    return y


def encode_mp3(x, rate, path, kbps=96, rms_db=TARGET_RMS_DB):
    """Levels x and writes it as a mono CBR MP3."""
    y = level(x, rate, rms_db)
    with tempfile.TemporaryDirectory() as d:
        wav = os.path.join(d, "a.wav")
        write_wav(wav, y, rate)
        run(["lame", "--silent", "--noreplaygain", "-m", "m", "--cbr", "-b", str(kbps), "-q", "2", wav, path])


# --- synthesis -----------------------------------------------------------------------

def t_axis(dur, rate=RATE):
    return np.arange(int(dur * rate)) / float(rate)


def env_ad(n, rate, attack, decay):
    t = np.arange(n) / float(rate)
    return np.minimum(t / max(attack, 1e-4), 1.0) * np.exp(-np.maximum(t - attack, 0) / max(decay, 1e-4))


def sweep(f0, f1, dur, rate=RATE, curve=1.0):
    t = t_axis(dur, rate)
    f = f0 + (f1 - f0) * (t / dur) ** curve
    return np.sin(2 * np.pi * np.cumsum(f) / rate)


def bell(freq, dur, rate=RATE, decay=0.6, partials=((1, 1.0), (2.0, 0.45), (3.01, 0.2), (4.2, 0.1))):
    t = t_axis(dur, rate)
    x = sum(a * np.sin(2 * np.pi * freq * k * t) * np.exp(-t * k / decay) for k, a in partials)
    return x * np.minimum(t / 0.004, 1.0)


def pluck(freq, dur, rate=RATE, damping=0.996, seed=1):
    """Karplus-Strong string."""
    n = int(dur * rate)
    period = max(2, int(rate / freq))
    rng = np.random.RandomState(seed)
    buf = rng.uniform(-1, 1, period)
    out = np.zeros(n)
    for i in range(n):
        out[i] = buf[i % period]
        buf[i % period] = damping * 0.5 * (buf[i % period] + buf[(i + 1) % period])
    return out


def noise(dur, rate=RATE, seed=2):
    return np.random.RandomState(seed).uniform(-1, 1, int(dur * rate))


def onepole_lowpass(x, cutoff, rate=RATE):
    a = math.exp(-2 * math.pi * cutoff / rate)
    y = np.zeros_like(x)
    acc = 0.0
    for i, v in enumerate(x):
        acc = (1 - a) * v + a * acc
        y[i] = acc
    return y


def fft_band(x, lo, hi, rate=RATE):
    X = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1.0 / rate)
    X[(f < lo) | (f > hi)] = 0
    return np.fft.irfft(X, len(x))


def mix_at(dst, src, start, rate=RATE, gain=1.0):
    i = int(start * rate)
    j = min(len(dst), i + len(src))
    if j > i:
        dst[i:j] += gain * src[: j - i]
    return dst


def silence(dur, rate):
    return np.zeros(int(dur * rate))
