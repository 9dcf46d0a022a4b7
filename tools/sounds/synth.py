"""Small signal kit for the game's sounds: damped modes, filtered noise,
instrument voices and a mono float track that sounds are mixed into.

Everything is deterministic: noise comes from a seeded generator, so a build
writes the same samples every time. Standard library only.
"""
import math
import random

SR = 44100
TWO_PI = 2.0 * math.pi


def n_samples(seconds):
    return max(0, int(round(seconds * SR)))


class Track:
    """A mono signal of floats in -1..1 that sounds are laid into."""

    def __init__(self, seconds=0.0):
        self.s = [0.0] * n_samples(seconds)

    def add(self, signal, at=0.0, gain=1.0):
        start = n_samples(at)
        end = start + len(signal)
        if end > len(self.s):
            self.s.extend([0.0] * (end - len(self.s)))
        buf = self.s
        for i, v in enumerate(signal):
            buf[start + i] += v * gain
        return self

    def fade_out(self, seconds):
        n = min(len(self.s), n_samples(seconds))
        for i in range(n):
            k = len(self.s) - n + i
            self.s[k] *= 0.5 * (1.0 + math.cos(math.pi * (i + 1) / n))
        return self

    def normalise(self, peak):
        top = max((abs(v) for v in self.s), default=0.0)
        if top > 0:
            g = peak / top
            self.s = [v * g for v in self.s]
        return self

    def trim_tail(self, floor=1e-4):
        """Drops the silent end (below `floor`), keeping 10 ms after the last sound."""
        last = 0
        for i in range(len(self.s) - 1, -1, -1):
            if abs(self.s[i]) > floor:
                last = i
                break
        self.s = self.s[: min(len(self.s), last + n_samples(0.01))]
        return self


def mode(freq, tau, amp=1.0, seconds=None, phase=0.0, glide=0.0, glide_tau=0.01, attack=0.0):
    """A damped sinusoid: what a struck body rings with at one of its modes.
    `glide` bends the pitch up by that fraction at the start, relaxing with
    `glide_tau` (a body that stiffens while it is pressed)."""
    seconds = seconds if seconds is not None else tau * 7.0
    n = n_samples(seconds)
    out = [0.0] * n
    ph = phase
    dec = math.exp(-1.0 / (tau * SR))
    gdec = math.exp(-1.0 / (glide_tau * SR)) if glide else 0.0
    g = glide
    env = amp
    na = n_samples(attack)
    for i in range(n):
        f = freq * (1.0 + g)
        ph += TWO_PI * f / SR
        a = env
        if i < na:
            a *= i / na
        out[i] = a * math.sin(ph)
        env *= dec
        g *= gdec
    return out


def modes(partials, seconds=None, glide=0.0, glide_tau=0.01, attack=0.0):
    """Sum of modes, each (freq, tau, amp)."""
    longest = seconds if seconds is not None else max(t for _, t, _ in partials) * 7.0
    out = [0.0] * n_samples(longest)
    for f, t, a in partials:
        m = mode(f, t, a, longest, glide=glide, glide_tau=glide_tau, attack=attack)
        for i, v in enumerate(m):
            out[i] += v
    return out


def noise(seconds, rng, tau=None, amp=1.0, attack=0.0):
    """White noise, optionally with an exponential decay of time constant `tau`."""
    n = n_samples(seconds)
    dec = math.exp(-1.0 / (tau * SR)) if tau else 1.0
    env = amp
    na = n_samples(attack)
    out = [0.0] * n
    for i in range(n):
        a = env * (i / na if i < na else 1.0)
        out[i] = a * (rng.random() * 2.0 - 1.0)
        env *= dec
    return out


def lowpass(signal, fc):
    """One-pole low-pass."""
    a = math.exp(-TWO_PI * fc / SR)
    y = 0.0
    out = [0.0] * len(signal)
    for i, x in enumerate(signal):
        y = (1.0 - a) * x + a * y
        out[i] = y
    return out


def highpass(signal, fc):
    lp = lowpass(signal, fc)
    return [x - l for x, l in zip(signal, lp)]


def bandpass(signal, f0, q, f1=None):
    """Resonant band-pass (constant peak gain); with `f1` the centre sweeps
    exponentially from f0 to f1 over the signal."""
    out = [0.0] * len(signal)
    x1 = x2 = y1 = y2 = 0.0
    n = len(signal)
    block = 32
    b0 = b2 = a1 = a2 = 0.0
    for i, x in enumerate(signal):
        if i % block == 0:
            f = f0 if f1 is None else f0 * (f1 / f0) ** (i / max(1, n - 1))
            w = TWO_PI * min(f, SR * 0.45) / SR
            alpha = math.sin(w) / (2.0 * q)
            a0 = 1.0 + alpha
            b0 = alpha / a0
            b2 = -alpha / a0
            a1 = -2.0 * math.cos(w) / a0
            a2 = (1.0 - alpha) / a0
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out[i] = y
    return out


def pulse(seconds, amp=1.0):
    """A half-sine force pulse: a soft body pressed and released once."""
    n = max(1, n_samples(seconds))
    return [amp * math.sin(math.pi * i / n) for i in range(n)]


def scale(signal, gain):
    return [v * gain for v in signal]


def note(name):
    """Frequency of a note name such as "A4", "C#5" or "Bb3"."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


# --- voices -----------------------------------------------------------------

def bell(freq, seconds=1.2, amp=1.0, bright=1.0):
    """A small struck bell: inharmonic partials, the high ones dying first."""
    parts = [(1.0, 1.0, 1.0), (2.0, 0.55, 0.6), (2.76, 0.4 * bright, 0.45),
             (5.40, 0.22 * bright, 0.25), (8.93, 0.1 * bright, 0.15)]
    partials = [(freq * r, seconds * 0.28 * t, amp * a) for r, a, t in parts if freq * r < SR * 0.45]
    return modes(partials, seconds, attack=0.0015)


def marimba(freq, seconds=0.6, amp=1.0):
    """A struck wooden bar: fundamental, the fourth-harmonic-ish overtone and a knock."""
    partials = [(freq, 0.22, amp), (freq * 3.93, 0.05, amp * 0.3), (freq * 9.2, 0.015, amp * 0.1)]
    partials = [s for s in partials if s[0] < SR * 0.45]
    return modes(partials, seconds, attack=0.002)


def brass(freq, seconds, amp=1.0, vibrato=0.0, bend=0.0, harmonics=12, brightness=0.6):
    """A soft brass-like tone: harmonics whose brightness swells with the attack.
    `bend` slides the pitch by that many semitones over the note."""
    n = n_samples(seconds)
    out = [0.0] * n
    att = n_samples(0.03)
    rel = n_samples(min(0.12, seconds * 0.4))
    ph = 0.0
    for i in range(n):
        t = i / SR
        f = freq * 2.0 ** ((bend * (i / max(1, n - 1)) + vibrato * math.sin(TWO_PI * 5.5 * t) * min(1.0, t * 3)) / 12)
        ph += TWO_PI * f / SR
        env = min(1.0, i / att) if att else 1.0
        if i > n - rel:
            env *= (n - i) / rel
        b = brightness * (0.35 + 0.65 * min(1.0, i / (att * 2 + 1)))
        v = 0.0
        h = 1
        while h <= harmonics and f * h < SR * 0.45:
            v += math.sin(ph * h) * (b ** (h - 1)) / h
            h += 1
        out[i] = amp * env * v
    return out


def square_soft(freq, seconds, amp=1.0, harmonics=7):
    """A muted buzzer tone: odd harmonics only, gently falling off."""
    n = n_samples(seconds)
    out = [0.0] * n
    att = n_samples(0.005)
    rel = n_samples(0.04)
    for i in range(n):
        env = min(1.0, i / att) * (min(1.0, (n - i) / rel))
        t = i / SR
        v = 0.0
        for k in range(1, harmonics * 2, 2):
            if freq * k < SR * 0.45:
                v += math.sin(TWO_PI * freq * k * t) / (k * k ** 0.3)
        out[i] = amp * env * v
    return out


def blip(f0, f1, seconds, amp=1.0, tau=None):
    """A sine that glides from f0 to f1 (a bubble-like pop)."""
    n = n_samples(seconds)
    out = [0.0] * n
    ph = 0.0
    tau = tau or seconds / 4
    att = n_samples(0.003)
    for i in range(n):
        x = i / max(1, n - 1)
        f = f0 * (f1 / f0) ** min(1.0, x * 3)
        ph += TWO_PI * f / SR
        env = min(1.0, i / att) * math.exp(-(i / SR) / tau)
        out[i] = amp * env * math.sin(ph)
    return out


def rng_for(name):
    """A generator of its own for each sound, so one recipe's change leaves the others as they are."""
    return random.Random(sum((i + 1) * ord(c) for i, c in enumerate(name)))
