"""Music and sound effects under res/music/, synthesised here and encoded to OGG Vorbis.

Every waveform is computed in Python from fixed seeds (pentatonic melodies on plucked
strings, flutes and bells over drums), written as 16-bit mono WAV, given a little room
with sox (repeatable mode, no dither) and encoded with oggenc using a serial number
derived from the file name, so the same sources always give the same bytes.
"""
import array
import hashlib
import math
import os
import random
import shutil
import subprocess
import tempfile
import wave

from . import design

RATE = 22050
TWO_PI = 2 * math.pi


class Track:
    def __init__(self, seconds):
        self.n = int(seconds * RATE)
        self.buf = [0.0] * self.n

    def add(self, start, samples, gain=1.0):
        i0 = int(start * RATE)
        buf = self.buf
        n = self.n
        for k, v in enumerate(samples):
            i = i0 + k
            if i >= n:
                # Wrap the tail so the loop point is seamless.
                i -= n
            buf[i] += v * gain


def env_adsr(n, a=0.01, d=0.1, s=0.6, r=0.2):
    na, nd, nr = int(a * RATE), int(d * RATE), int(r * RATE)
    out = []
    for i in range(n):
        if i < na:
            e = i / max(na, 1)
        elif i < na + nd:
            e = 1 - (1 - s) * (i - na) / max(nd, 1)
        else:
            e = s
        if i > n - nr:
            e *= max(0.0, (n - i) / max(nr, 1))
        out.append(e)
    return out


def pluck(freq, dur, rng, bright=0.5):
    """Karplus-Strong string: guzheng / pipa like."""
    n = int(dur * RATE)
    period = max(2, int(RATE / freq))
    ring = [rng.uniform(-1, 1) for _ in range(period)]
    out = []
    idx = 0
    damp = 0.496 + 0.0035 * bright
    for _ in range(n):
        nxt = (idx + 1) % period
        v = ring[idx]
        ring[idx] = damp * (v + ring[nxt])
        out.append(v)
        idx = nxt
    return out


def tone(freq, dur, wave_kind="sine", vibrato=0.0, env=None, harmonics=None):
    n = int(dur * RATE)
    env = env or env_adsr(n)
    out = []
    ph = 0.0
    for i in range(n):
        f = freq * (1 + vibrato * math.sin(TWO_PI * 5.5 * i / RATE))
        ph += TWO_PI * f / RATE
        if harmonics:
            v = sum(a * math.sin(ph * (h + 1)) for h, a in enumerate(harmonics))
        elif wave_kind == "saw":
            v = 2 * ((ph / TWO_PI) % 1.0) - 1
        elif wave_kind == "square":
            v = 1.0 if math.sin(ph) >= 0 else -1.0
        elif wave_kind == "tri":
            x = (ph / TWO_PI) % 1.0
            v = 4 * abs(x - 0.5) - 1
        else:
            v = math.sin(ph)
        out.append(v * env[i])
    return out


def bell(freq, dur):
    """Inharmonic partials with exponential decay: temple bell / chime."""
    n = int(dur * RATE)
    partials = [(1.0, 1.0, 2.5), (2.76, 0.5, 4.0), (5.40, 0.3, 6.0), (8.93, 0.15, 9.0)]
    out = []
    for i in range(n):
        t = i / RATE
        out.append(sum(a * math.exp(-t * k) * math.sin(TWO_PI * freq * m * t) for m, a, k in partials))
    return out


def gong(dur, rng, freq=90.0):
    n = int(dur * RATE)
    out = []
    lp = 0.0
    for i in range(n):
        t = i / RATE
        lp += 0.05 * (rng.uniform(-1, 1) - lp)
        shimmer = math.sin(TWO_PI * freq * t) + 0.6 * math.sin(TWO_PI * freq * 1.48 * t + 0.3 * math.sin(TWO_PI * 3 * t))
        out.append((0.6 * shimmer + 0.8 * lp) * math.exp(-t * 1.6) * min(1.0, t * 200))
    return out


def drum(dur, rng, f0=120.0, f1=45.0, noise=0.3, decay=9.0):
    n = int(dur * RATE)
    out = []
    ph = 0.0
    for i in range(n):
        t = i / RATE
        f = f1 + (f0 - f1) * math.exp(-t * 30)
        ph += TWO_PI * f / RATE
        e = math.exp(-t * decay)
        out.append((math.sin(ph) + noise * rng.uniform(-1, 1) * math.exp(-t * 40)) * e)
    return out


def click(dur, rng, freq=1800.0):
    n = int(dur * RATE)
    return [math.sin(TWO_PI * freq * i / RATE) * math.exp(-i / RATE * 60) + 0.2 * rng.uniform(-1, 1) * math.exp(-i / RATE * 120)
            for i in range(n)]


def noise_sweep(dur, rng, f_start, f_end, decay=4.0, q=0.15):
    """Band-limited noise whose centre glides: whooshes, wind, fire."""
    n = int(dur * RATE)
    out = []
    lp1 = lp2 = 0.0
    for i in range(n):
        t = i / n
        fc = f_start * (f_end / f_start) ** t
        a = min(0.99, TWO_PI * fc / RATE)
        x = rng.uniform(-1, 1)
        lp1 += a * (x - lp1)
        lp2 += a * q * 4 * (lp1 - lp2)
        e = math.sin(math.pi * min(1.0, t * 1.2)) * math.exp(-t * decay * 0.3)
        out.append((lp1 - lp2) * e * 3)
    return out


# ---------------------------------------------------------------- music
PENTA = [0, 2, 4, 7, 9]          # gong mode
PENTA_MINOR = [0, 3, 5, 7, 10]   # yu-like, darker


def note_freq(root, scale, degree):
    octave, step = divmod(degree, len(scale))
    return root * 2 ** ((scale[step] + 12 * octave) / 12.0)


MUSIC = {
    # name: tempo, root Hz, scale, lead instrument, percussion style, bars (4 beats)
    "0kaichang": (84, 220.0, PENTA, "pluck", "gong", 6),
    "1ui": (76, 261.6, PENTA, "pluck", "soft", 5),
    "2senling": (100, 293.7, PENTA, "flute", "wood", 6),
    "3yewan": (68, 196.0, PENTA_MINOR, "flute", "soft", 4),
    "4dongku": (82, 174.6, PENTA_MINOR, "bell", "drip", 5),
    "5huoshan": (124, 220.0, PENTA_MINOR, "pluck", "war", 8),
    "6shanjian": (104, 329.6, PENTA, "pluck", "wood", 6),
    "7longgong": (88, 246.9, PENTA, "bell", "soft", 5),
    "8daoguan": (72, 233.1, PENTA, "bell", "temple", 4),
    "9boss": (144, 207.7, PENTA_MINOR, "saw", "war", 10),
}


def compose(name):
    tempo, root, scale, lead, perc, bars = MUSIC[name]
    seed = int(hashlib.sha256(name.encode()).hexdigest()[:8], 16)
    rng = random.Random(seed)
    beat = 60.0 / tempo
    total = bars * 4 * beat
    tr = Track(total)
    # A two-bar phrase, repeated with variation: a walk on the scale.
    phrase = []
    deg = 5
    for k in range(8):
        deg = max(2, min(11, deg + rng.choice([-2, -1, -1, 1, 1, 2, 0])))
        length = rng.choice([0.5, 1, 1, 1, 2]) if k % 4 != 3 else 2
        phrase.append((deg, length))
    t = 0.0
    rep = 0
    while t < total - 1e-6:
        for deg, length in phrase:
            if t >= total - 1e-6:
                break
            d = deg + (2 if rep % 2 and rng.random() < 0.3 else 0)
            f = note_freq(root, scale, d)
            dur = length * beat
            if lead == "pluck":
                tr.add(t, pluck(f, min(dur * 1.6, 1.8), rng, 0.6), 0.45)
            elif lead == "flute":
                tr.add(t, tone(f, dur * 0.95, vibrato=0.006, harmonics=[1, 0.25, 0.08],
                               env=env_adsr(int(dur * 0.95 * RATE), 0.06, 0.1, 0.8, 0.15)), 0.32)
            elif lead == "bell":
                tr.add(t, bell(f, min(2.0, dur * 2)), 0.3)
            else:
                tr.add(t, tone(f, dur * 0.9, "saw", env=env_adsr(int(dur * 0.9 * RATE), 0.005, 0.08, 0.5, 0.05)), 0.16)
            t += dur
        rep += 1
    # Bass: root and fifth on the bar.
    for b in range(bars):
        f = root / 2 if b % 2 == 0 else root / 2 * 2 ** (7 / 12)
        tr.add(b * 4 * beat, tone(f, 4 * beat * 0.98, "tri", env=env_adsr(int(4 * beat * 0.98 * RATE), 0.02, 0.3, 0.5, 0.3)), 0.22)
    # Percussion
    for b in range(bars):
        for q in range(8):
            at = (b * 4 + q * 0.5) * beat
            if perc == "war":
                if q in (0, 3, 4, 6):
                    tr.add(at, drum(0.3, rng, 140, 50, 0.35), 0.55)
                if q % 2 == 1:
                    tr.add(at, click(0.06, rng, 2400), 0.12)
            elif perc == "wood":
                if q in (0, 4):
                    tr.add(at, drum(0.25, rng, 110, 55, 0.2), 0.35)
                if q in (2, 3, 6):
                    tr.add(at, click(0.08, rng, 1400), 0.2)
            elif perc == "temple":
                if q == 0:
                    tr.add(at, click(0.1, rng, 900), 0.3)
                if q == 4 and b % 2 == 1:
                    tr.add(at, bell(root * 2, 1.5), 0.15)
            elif perc == "drip":
                if rng.random() < 0.18:
                    tr.add(at, tone(root * 4 * rng.choice([1, 1.5, 2]), 0.15, env=env_adsr(int(0.15 * RATE), 0.002, 0.05, 0.2, 0.1)), 0.12)
                if q == 0:
                    tr.add(at, drum(0.4, rng, 80, 40, 0.1, 5), 0.3)
            elif perc == "gong":
                if q == 0 and b % 3 == 0:
                    tr.add(at, gong(3.0, rng), 0.35)
                if q in (0, 4):
                    tr.add(at, drum(0.35, rng, 100, 45, 0.25, 7), 0.4)
            else:  # soft
                if q == 0:
                    tr.add(at, drum(0.3, rng, 90, 50, 0.1, 8), 0.25)
    if name == "9boss":
        for b in range(0, bars, 4):
            tr.add(b * 4 * beat, gong(2.5, rng, 70), 0.4)
    return tr


# ---------------------------------------------------------------- effects
def effect(name, rng):
    tr = None
    if name == "button":
        return click(0.09, rng, 1500)
    if name.startswith("hit"):
        k = int(name[3:])
        return [a + b for a, b in zip(drum(0.18, rng, 200 - 30 * k, 70, 0.9, 18), noise_sweep(0.18, rng, 3000, 600, 8))]
    if name == "win":
        tr = Track(1.6)
        for i, d in enumerate([0, 2, 4, 5, 7]):
            tr.add(i * 0.14, pluck(note_freq(392.0, PENTA, d), 1.0, rng, 0.8), 0.5)
        tr.add(0.7, bell(784.0, 0.9), 0.3)
        return tr.buf
    if name == "lose":
        tr = Track(1.6)
        for i, d in enumerate([6, 4, 3, 1, 0]):
            tr.add(i * 0.2, tone(note_freq(196.0, PENTA_MINOR, d), 0.35, "tri"), 0.45)
        return tr.buf
    if name == "txtankuang":
        tr = Track(1.0)
        for i, d in enumerate([0, 2, 4, 7]):
            tr.add(i * 0.08, bell(note_freq(523.3, PENTA, d), 0.7), 0.25)
        return tr.buf
    if name == "lianzhi":
        tr = Track(1.3)
        tr.add(0, noise_sweep(1.2, rng, 200, 2500, 2), 0.5)
        tr.add(0.6, bell(880.0, 0.7), 0.3)
        return tr.buf
    if name == "getgold":
        tr = Track(0.35)
        tr.add(0, bell(1318.5, 0.3), 0.35)
        tr.add(0.06, bell(1760.0, 0.28), 0.3)
        return tr.buf
    if name == "getitem":
        tr = Track(0.5)
        for i, d in enumerate([0, 4, 7]):
            tr.add(i * 0.04, pluck(note_freq(440.0, PENTA, d), 0.45, rng, 0.7), 0.35)
        return tr.buf
    if name == "swing":
        return noise_sweep(0.22, rng, 500, 3500, 6)
    if name == "swing_heavy":
        return noise_sweep(0.35, rng, 200, 1500, 4)
    if name == "jump":
        return [v * (1 + i / RATE * 4) for i, v in enumerate(noise_sweep(0.18, rng, 800, 2400, 5))]
    if name == "land":
        return drum(0.2, rng, 90, 40, 0.5, 14)
    if name == "skill_fire":
        return [a + 0.5 * b for a, b in zip(noise_sweep(0.9, rng, 300, 900, 1.5),
                                            drum(0.9, rng, 70, 35, 0.2, 3))]
    if name == "skill_ice":
        tr = Track(0.9)
        for i in range(6):
            tr.add(i * 0.07, bell(1500 + 230 * i, 0.5), 0.18)
        tr.add(0, noise_sweep(0.8, rng, 4000, 6000, 3), 0.3)
        return tr.buf
    if name == "skill_thunder":
        return [a + b for a, b in zip(noise_sweep(1.0, rng, 3000, 150, 2),
                                      drum(1.0, rng, 60, 30, 0.8, 2.5))]
    if name == "skill_wind":
        return noise_sweep(1.0, rng, 400, 1200, 1)
    if name == "boss_roar":
        n = int(0.9 * RATE)
        base = tone(80, 0.9, "saw", vibrato=0.03, env=env_adsr(n, 0.05, 0.2, 0.8, 0.3))
        return [b + 0.4 * c for b, c in zip(base, noise_sweep(0.9, rng, 300, 200, 2))]
    if name == "break":
        return [a + b for a, b in zip(noise_sweep(0.35, rng, 2500, 800, 6), click(0.35, rng, 700))]
    if name.startswith("die_"):
        kind = name[4:]
        pitch = {"wukong": 520, "longnv": 700, "tangseng": 400, "imp": 620, "beast": 260,
                 "spirit": 820, "wood": 180, "rock": 110, "water": 450, "soldier": 330,
                 "fire": 380}.get(kind, 150)
        dur = 0.6 if not kind.startswith("boss") else 1.4
        n = int(dur * RATE)
        out = []
        ph = 0.0
        for i in range(n):
            t = i / n
            f = pitch * (1.0 - 0.55 * t)
            ph += TWO_PI * f / RATE
            out.append((math.sin(ph) + 0.35 * math.sin(2 * ph)) * (1 - t) ** 1.5)
        if kind.startswith("boss"):
            g = gong(dur, rng, 60)
            out = [a + 0.6 * b for a, b in zip(out, g)]
        elif kind in ("rock", "wood"):
            out = [a + b for a, b in zip(out, drum(dur, rng, 100, 40, 0.8, 6))]
        return out
    raise KeyError(name)


def effect_names(tables=None):
    names = set(design.EVENT_SOUNDS)
    names.update(design.HERO_DIESOUNDS)
    names.update(e["diesound"] for e in design.ENEMIES)
    names.update(b["diesound"] for b in design.BOSSES)
    if tables:
        names.update(r["diesound"] for r in tables["PersonData.json"] if r.get("diesound"))
    return sorted(names)


# ---------------------------------------------------------------- output
def _write_wav(path, samples, peak=0.85):
    m = max(1e-9, max(abs(v) for v in samples))
    scale = peak * 32767 / m
    data = array.array("h", (int(max(-32767, min(32767, round(v * scale)))) for v in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def _serial(rel):
    return int(hashlib.sha256(rel.encode()).hexdigest()[:7], 16)


def _encode(ctx, rel, samples, tmp, room, quality):
    raw = os.path.join(tmp, "raw.wav")
    wet = os.path.join(tmp, "wet.wav")
    _write_wav(raw, samples)
    # -R repeatable, -D no dither: sox adds no randomness of its own.
    cmd = ["sox", "-R", "-D", "-q", raw, wet, "gain", "-6", "highpass", "30"]
    if room:
        cmd += ["reverb", str(room), "50", "60"]
    cmd += ["gain", "-n", "-1"]
    subprocess.run(cmd, check=True)
    out = os.path.join(ctx.res_dir, rel)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", str(_serial(rel)),
                    "--discard-comments", "-o", out, wet], check=True)
    ctx.register("res", rel)


def generate(ctx):
    for tool in ("sox", "oggenc"):
        if not shutil.which(tool):
            raise SystemExit("sounds: '%s' is missing (run scripts/setup.sh)" % tool)
    tables = ctx.shared.get("tables")
    tmp = tempfile.mkdtemp(prefix="jw-sounds-")
    try:
        for name in design.BGM_TRACKS:
            tr = compose(name)
            _encode(ctx, "music/bgsound/%s.ogg" % name, tr.buf, tmp, 35, 0)
        for name in design.UI_SOUNDS:
            rng = random.Random(_serial(name))
            _encode(ctx, "music/uisound/%s.ogg" % name, effect(name, rng), tmp, 0, 1)
        for name in effect_names(tables):
            rng = random.Random(_serial(name))
            _encode(ctx, "music/sound/%s.ogg" % name, effect(name, rng), tmp, 15, 1)
    finally:
        shutil.rmtree(tmp)
