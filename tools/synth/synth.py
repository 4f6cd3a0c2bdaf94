#!/usr/bin/env python3
"""Springjab's sound synthesiser: writes every sound of the game as a 16-bit mono WAV.

Usage: python3 tools/synth/synth.py [OUTPUT_DIR]   (default: assets/audio beside this tool)

Python 3 standard library only. The output is the same on every run (fixed noise seeds), so
regenerating the files changes nothing unless this script changed.
"""

import math
import os
import random
import struct
import sys
import wave

EFFECT_RATE = 44100
MUSIC_RATE = 22050
TAU = 2 * math.pi


# --- Building blocks ----------------------------------------------------------------------------

def note(name):
    """Frequency of a note name such as 'C5', 'F#4' or 'Bb3' (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis, rest = semis + 1, rest[1:]
    elif rest.startswith("b"):
        semis, rest = semis - 1, rest[1:]
    return 440.0 * 2 ** ((semis + 12 * (int(rest) - 4)) / 12)


def poly_blep(t, dt):
    """Band-limited step correction, so square and pulse waves do not alias into a hiss."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1
    if t > 1 - dt:
        t = (t - 1) / dt
        return t * t + t + t + 1
    return 0.0


def pulse(phase, dt, duty):
    v = 1.0 if phase < duty else -1.0
    v += poly_blep(phase, dt)
    v -= poly_blep((phase - duty) % 1.0, dt)
    return v


def triangle(phase):
    return 4 * abs(phase - 0.5) - 1


def envelope(i, n, rate, attack, release):
    """Linear attack and a raised-cosine release: every note starts and ends at zero (no clicks)."""
    a = max(1, int(attack * rate))
    r = max(1, int(release * rate))
    if i < a:
        return i / a
    if i >= n - r:
        x = (n - i) / r
        return 0.5 - 0.5 * math.cos(math.pi * max(0.0, x))
    return 1.0


class Svf:
    """Chamberlin state-variable filter; cutoff may change every sample."""

    def __init__(self, rate, q=0.7):
        self.rate = rate
        self.damp = 1 / q
        self.low = self.band = 0.0

    def run(self, x, cutoff):
        f = 2 * math.sin(math.pi * min(cutoff, self.rate / 6) / self.rate)
        self.low += f * self.band
        high = x - self.low - self.damp * self.band
        self.band += f * high
        return self.low, self.band, high


def lowpass(samples, rate, cutoff, q=0.707):
    """Takes the fizz off bright waves: two biquad passes (24 dB/octave, zero at Nyquist)."""
    w = TAU * cutoff / rate
    alpha = math.sin(w) / (2 * q)
    cos_w = math.cos(w)
    a0 = 1 + alpha
    b0 = b2 = (1 - cos_w) / 2 / a0
    b1 = (1 - cos_w) / a0
    a1 = -2 * cos_w / a0
    a2 = (1 - alpha) / a0
    for _ in range(2):
        out, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
        for x in samples:
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, x, y1, y
            out.append(y)
        samples = out
    return samples


def dc_block(samples, r=0.995):
    out, prev_x, prev_y = [], 0.0, 0.0
    for x in samples:
        prev_y = x - prev_x + r * prev_y
        prev_x = x
        out.append(prev_y)
    return out


def fade_edges(samples, rate, seconds=0.004):
    n = min(len(samples) // 2, int(seconds * rate))
    for i in range(n):
        g = i / n
        samples[i] *= g
        samples[-1 - i] *= g
    return samples


def normalise(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def write_wav(path, samples, rate):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767)))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


# --- Effects ------------------------------------------------------------------------------------

def punch_whoosh(rate=EFFECT_RATE):
    """Air pushed by a fast glove: band-passed noise sweeping up and falling away."""
    rng = random.Random(11)
    n = int(0.30 * rate)
    band, dark = Svf(rate, q=2.0), Svf(rate, q=0.6)
    out = []
    for i in range(n):
        t = i / n
        sweep = 300 + 1500 * math.sin(math.pi * min(1.0, t * 1.25)) ** 2
        amp = math.sin(math.pi * min(1.0, t / 0.38) / 2) ** 2 * (1 - t) ** 1.6
        _, b, _ = band.run(rng.uniform(-1, 1), sweep)
        low, _, _ = dark.run(b, sweep * 1.6)
        out.append(amp * low)
    return fade_edges(normalise(dc_block(out), 0.70), rate)


def hit_thump(seed, start_hz, end_hz, decay, crack, length=0.32, rate=EFFECT_RATE):
    """A glove landing: a falling sine for the body, a short filtered noise crack on top."""
    rng = random.Random(seed)
    n = int(length * rate)
    lp = Svf(rate, q=0.8)
    phase, out = 0.0, []
    for i in range(n):
        t = i / rate
        freq = end_hz + (start_hz - end_hz) * math.exp(-t / 0.035)
        phase = (phase + freq / rate) % 1.0
        body = math.sin(TAU * phase) * math.exp(-t / decay)
        low, _, _ = lp.run(rng.uniform(-1, 1), 2800 * math.exp(-t / 0.05) + 400)
        snap = low * math.exp(-t / 0.012) * crack
        x = body + snap
        out.append(math.tanh(1.8 * x))
        if i < rate * 0.0015:  # a 1.5 ms ramp keeps the attack hard but click-free
            out[-1] *= i / (rate * 0.0015)
    return fade_edges(normalise(dc_block(out, 0.999), 0.90), rate, 0.01)


def coin_pickup(rate=EFFECT_RATE):
    """The classic two-note coin: a short B5 then a ringing E6, on a soft square."""
    out = []
    parts = [(note("B5"), 0.075, None), (note("E6"), 0.40, 0.11)]
    phase = 0.0
    for freq, length, ring in parts:
        n = int(length * rate)
        for i in range(n):
            t = i / rate
            dt = freq / rate
            phase = (phase + dt) % 1.0
            x = 0.7 * pulse(phase, dt, 0.5) + 0.3 * math.sin(TAU * 2 * phase)
            amp = 1.0 if ring is None else math.exp(-t / ring)
            out.append(x * amp * envelope(i, n, rate, 0.002, 0.004 if ring is None else 0.05))
    return fade_edges(normalise(dc_block(lowpass(out, rate, 7000)), 0.55), rate)


def render_notes(events, total, rate, voice):
    """Mixes (start, length, freq, gain) notes rendered by `voice(i, n, freq)` into one buffer."""
    out = [0.0] * int(total * rate)
    for start, length, freq, gain in events:
        begin, n = int(start * rate), int(length * rate)
        state = {"phase": 0.0}
        for i in range(min(n, len(out) - begin)):
            out[begin + i] += gain * voice(i, n, freq, state)
    return out


def lead_voice(rate, duty, vibrato_depth=0.004, vibrato_delay=0.12):
    def voice(i, n, freq, state):
        t = i / rate
        wobble = 1 + vibrato_depth * min(1.0, max(0.0, t - vibrato_delay) / 0.1) * math.sin(TAU * 5.5 * t)
        dt = freq * wobble / rate
        state["phase"] = (state["phase"] + dt) % 1.0
        return pulse(state["phase"], dt, duty) * envelope(i, n, rate, 0.004, 0.03)
    return voice


def bass_voice(rate):
    def voice(i, n, freq, state):
        state["phase"] = (state["phase"] + freq / rate) % 1.0
        return triangle(state["phase"]) * envelope(i, n, rate, 0.003, 0.03)
    return voice


def win_jingle(rate=EFFECT_RATE):
    """A bright rising arpeggio that lands on a held major chord."""
    s = 0.11
    melody = [("C5", 0, 1), ("E5", 1, 1), ("G5", 2, 1), ("C6", 3, 1.6),
              ("G5", 4.6, 0.7), ("C6", 5.3, 0.7)]
    events = [(at * s, length * s + 0.02, note(name), 0.30) for name, at, length in melody]
    chord_at, chord = 6.0 * s, 1.1
    events += [(chord_at, chord, note(name), 0.22) for name in ("C6", "E6", "G6")]
    lead = render_notes(events, chord_at + chord, rate, lead_voice(rate, 0.25))
    lead = lowpass(lead, rate, 5000)
    bass_events = [(0, 3 * s, note("C3"), 0.5), (3 * s, 3 * s, note("G3"), 0.5),
                   (chord_at, chord, note("C3"), 0.55)]
    bass = render_notes(bass_events, chord_at + chord, rate, bass_voice(rate))
    n = len(lead)
    tail = [math.exp(-max(0.0, i / rate - chord_at) / 0.32) for i in range(n)]
    mixed = [(a + b) * g for a, b, g in zip(lead, bass, tail)]
    return fade_edges(normalise(dc_block(mixed), 0.70), rate, 0.02)


def loss_sting(rate=EFFECT_RATE):
    """Three sagging 'wah' notes and a long wobbling fourth, each note opening and closing a filter."""
    names = ["G4", "F#4", "F4", "E4"]
    lengths = [0.28, 0.28, 0.28, 0.85]
    out, phase = [], 0.0
    lp = Svf(rate, q=2.2)
    for idx, (name, length) in enumerate(zip(names, lengths)):
        n = int(length * rate)
        last = idx == len(names) - 1
        for i in range(n):
            t = i / rate
            depth = 0.03 * min(1.0, t / 0.3) if last else 0.0
            freq = note(name) * (1 + depth * math.sin(TAU * 6 * t)) * (1 - (0.03 * t if last else 0))
            dt = freq / rate
            phase = (phase + dt) % 1.0
            x = pulse(phase, dt, 0.5) + 0.6 * triangle((phase * 0.5) % 1.0)
            wah = 300 + 1700 * math.sin(math.pi * min(1.0, t / (length * 0.8))) ** 1.5
            low, _, _ = lp.run(x, wah)
            out.append(low * envelope(i, n, rate, 0.01, 0.05 if not last else 0.35))
    return fade_edges(normalise(dc_block(out), 0.65), rate, 0.02)


def ui_click(rate=EFFECT_RATE):
    """A short, dry tick for buttons."""
    rng = random.Random(7)
    n = int(0.045 * rate)
    out = []
    prev = 0.0
    for i in range(n):
        t = i / rate
        tone = (math.sin(TAU * 1850 * t) + 0.35 * math.sin(TAU * 3700 * t)) * math.exp(-t / 0.007)
        x = rng.uniform(-1, 1)
        tick = (x - prev) * 0.5 * math.exp(-t / 0.0015)  # first difference = bright noise
        prev = x
        out.append((tone + tick) * min(1.0, i / (0.0006 * rate)))
    return fade_edges(normalise(out, 0.50), rate, 0.003)


# --- Music --------------------------------------------------------------------------------------

BPM = 150
STEP = 60 / BPM / 4  # one sixteenth
BARS = 8

CHORDS = ["C", "Am", "F", "G", "C", "Am", "F", "G"]
CHORD_TONES = {"C": ["C", "E", "G"], "Am": ["A", "C", "E"], "F": ["F", "A", "C"], "G": ["G", "B", "D"]}

# Per bar: (note or None for a rest, length in sixteenths); each bar sums to 16.
MELODY = [
    [("E5", 4), ("G5", 2), ("E5", 2), ("D5", 2), ("C5", 2), ("D5", 4)],
    [("E5", 4), ("C5", 4), ("A4", 6), (None, 2)],
    [("F5", 2), ("F5", 2), ("E5", 2), ("F5", 2), ("A5", 4), ("G5", 4)],
    [("G5", 4), ("D5", 4), ("B4", 4), ("D5", 4)],
    [("E5", 4), ("G5", 2), ("E5", 2), ("C6", 4), ("B5", 2), ("A5", 2)],
    [("A5", 4), ("E5", 4), ("C5", 4), ("E5", 4)],
    [("F5", 2), ("A5", 2), ("C6", 4), ("A5", 2), ("F5", 2), ("G5", 4)],
    [("G5", 6), ("F5", 2), ("E5", 2), ("D5", 2), ("B4", 4)],
]


def arpeggio(tones):
    """The chord stacked upward from its root in octave 4, topped by the root an octave up."""
    freqs = [note(tones[0] + "4")]
    for name in tones[1:]:
        f = note(name + "4")
        while f <= freqs[-1]:
            f *= 2
        freqs.append(f)
    return freqs + [freqs[0] * 2]


def drum_kick(rate):
    def voice(i, n, _freq, state):
        t = i / rate
        f = 45 + 85 * math.exp(-t / 0.03)
        state["phase"] = (state["phase"] + f / rate) % 1.0
        return math.sin(TAU * state["phase"]) * math.exp(-t / 0.11) * envelope(i, n, rate, 0.001, 0.01)
    return voice


def drum_noise(rate, seed, cutoff, body_hz, decay, body):
    rng = random.Random(seed)

    def voice(i, n, _freq, state):
        if i == 0:
            state["svf"] = Svf(rate, q=1.0)
        t = i / rate
        _, band, high = state["svf"].run(rng.uniform(-1, 1), cutoff)
        noise = band if body_hz else high
        tone = body * math.sin(TAU * body_hz * t) * math.exp(-t / 0.04) if body_hz else 0.0
        return (noise * math.exp(-t / decay) + tone) * envelope(i, n, rate, 0.001, 0.01)
    return voice


def music_loop(rate=MUSIC_RATE):
    """Eight bars of C-Am-F-G chiptune at 150 BPM (12.8 s) that loops without a seam."""
    total = BARS * 16 * STEP
    lead, arp, bass, kick, snare, hat = [], [], [], [], [], []
    for bar in range(BARS):
        at = bar * 16
        step = at
        for name, length in MELODY[bar]:
            if name:
                lead.append((step * STEP, length * STEP - 0.01, note(name), 0.24))
            step += length
        tones = CHORD_TONES[CHORDS[bar]]
        root = tones[0]
        for s in range(16):
            arp.append(((at + s) * STEP, STEP * 0.9, arpeggio(tones)[s % 4], 0.07))
        for e in range(8):
            octave = 2 if e % 2 == 0 else 3
            bass.append(((at + 2 * e) * STEP, 2 * STEP * 0.85, note(f"{root}{octave}"), 0.34))
        for s in (0, 8) + ((10,) if bar % 2 == 1 else ()):
            kick.append(((at + s) * STEP, 0.25, 0, 0.55))
        snare_steps = (4, 12) if bar != BARS - 1 else (4, 10, 12, 13, 14)
        for s in snare_steps:
            snare.append(((at + s) * STEP, 0.16, 0, 0.30 if s in (4, 12) else 0.18))
        for s in range(0, 16, 2):
            hat.append(((at + s) * STEP, 0.05, 0, 0.09 if s % 4 == 2 else 0.05))

    tracks = [
        lowpass(render_notes(lead, total, rate, lead_voice(rate, 0.5, vibrato_depth=0.005)),
                rate, 4500),
        lowpass(render_notes(arp, total, rate, lead_voice(rate, 0.125, vibrato_depth=0.0)),
                rate, 3000),
        render_notes(bass, total, rate, bass_voice(rate)),
        render_notes(kick, total, rate, drum_kick(rate)),
        render_notes(snare, total, rate, drum_noise(rate, 3, 1800, 190, 0.05, 0.5)),
        render_notes(hat, total, rate, drum_noise(rate, 5, 7000, 0, 0.012, 0.0)),
    ]
    mixed = [sum(values) for values in zip(*tracks)]
    # No sound rings past the end, so the end meets the start at silence-level and loops cleanly.
    return fade_edges(normalise(dc_block(mixed), 0.60), rate, 0.003)


# --- Main ---------------------------------------------------------------------------------------

SOUNDS = {
    "punch_whoosh": (punch_whoosh, EFFECT_RATE),
    "hit_thump_1": (lambda: hit_thump(21, 160, 48, 0.12, 0.55), EFFECT_RATE),
    "hit_thump_2": (lambda: hit_thump(22, 200, 62, 0.08, 0.85, length=0.26), EFFECT_RATE),
    "hit_thump_3": (lambda: hit_thump(23, 130, 40, 0.17, 0.40, length=0.40), EFFECT_RATE),
    "coin_pickup": (coin_pickup, EFFECT_RATE),
    "win_jingle": (win_jingle, EFFECT_RATE),
    "loss_sting": (loss_sting, EFFECT_RATE),
    "ui_click": (ui_click, EFFECT_RATE),
    "music_loop": (music_loop, MUSIC_RATE),
}


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = argv[1] if len(argv) > 1 else os.path.join(here, "..", "..", "assets", "audio")
    os.makedirs(out_dir, exist_ok=True)
    for name, (make, rate) in SOUNDS.items():
        samples = make()
        path = os.path.join(out_dir, name + ".wav")
        write_wav(path, samples, rate)
        print(f"{os.path.normpath(path)}: {len(samples) / rate:.2f} s, "
              f"{os.path.getsize(path)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
