"""Wavetables and the grain recording, written as RIFF/WAVE files whose sample
data always starts at byte 44 (the engine reads it there without parsing)."""

import struct

import numpy as np

RATE = 44100
TABLE_SIZE = 256
GRAIN_SAMPLES = 786432
GRAIN_GAIN = 8.0          # the engine's conversion: value / 32767 * 8
GRAIN_WINDOW = 180        # length of the voice's magnitude window
GRAIN_MEAN_TARGET = 0.56  # after conversion
GRAIN_PEAK_TARGET = 1.9   # highest 180-sample mean magnitude, after conversion
GRAIN_RATE = 600.0        # grains per second on average
GRAIN_SPREAD = 0.25       # log-normal spread of grain amplitudes
GRAIN_DENSITY_DRIFT = 0.3 # log-depth of the slow density drift
GRAIN_CRACKLE = 0.6       # relative amplitude of the crackle grains


# ---------------------------------------------------------------------------
# RIFF writing

def _chunk(tag, payload):
    data = tag + struct.pack("<I", len(payload)) + payload
    if len(payload) % 2:
        data += b"\0"  # RIFF pads odd chunks; the size field keeps the odd size
    return data


def _fixed(text, size):
    raw = text.encode("ascii")
    assert len(raw) <= size
    return raw + b"\0" * (size - len(raw))


def _head(samples):
    """RIFF/WAVE up to the end of the samples; the RIFF size is patched later."""
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
    data = samples.astype("<i2").tobytes()
    return (b"RIFF" + b"\0\0\0\0" + b"WAVE"
            + _chunk(b"fmt ", fmt) + _chunk(b"data", data))


def _finish(body):
    return body[:4] + struct.pack("<I", len(body) - 8) + body[8:]


def smpl_chunk(cycle_length):
    """Sampler chunk: unity pitch of one cycle and a loop over the whole table.
    196 payload bytes: 36 header + one 24-byte loop + 136 bytes sampler data."""
    freq = RATE / cycle_length
    midi = 69.0 + 12.0 * np.log2(freq / 440.0)
    note = int(np.floor(midi))
    fraction = int(round((midi - note) * 2 ** 32)) & 0xFFFFFFFF
    sampler_data = 136
    head = struct.pack("<9I", 0, 0, int(round(1e9 / RATE)), note, fraction,
                       0, 0, 1, sampler_data)
    loop = struct.pack("<6I", 0, 0, 0, cycle_length - 1, 0, 0)
    payload = head + loop + b"\0" * sampler_data
    assert len(payload) == 196
    return _chunk(b"smpl", payload)


def table_wav(samples):
    assert samples.shape == (TABLE_SIZE,)
    body = _finish(_head(samples) + smpl_chunk(TABLE_SIZE))
    assert len(body) == 760
    return body


def grain_wav(samples):
    assert samples.shape == (GRAIN_SAMPLES,)
    cue = _chunk(b"cue ", struct.pack("<I", 1)
                 + struct.pack("<II4sIII", 1, 0, b"data", 0, 0, 0))
    label = b"grain texture\0"
    adtl = b"adtl" + _chunk(b"labl", struct.pack("<I", 1) + label)
    lst = _chunk(b"LIST", adtl)
    bext_payload = (_fixed("Veln grain texture, synthesised grain cloud", 256)
                    + _fixed("Veln gen_assets", 32)
                    + _fixed("veln-grain-1", 32)
                    + _fixed("2024-01-01", 10) + _fixed("00:00:00", 8)
                    + struct.pack("<IIH", 0, 0, 1)
                    + b"\0" * 64            # UMID
                    + struct.pack("<5h", 0, 0, 0, 0, 0)
                    + b"\0" * 180           # reserved
                    + b"\0")                # empty coding history
    assert len(bext_payload) == 603
    bext = _chunk(b"bext", bext_payload)
    assert (len(cue), len(lst), len(bext)) == (36, 38, 612)
    body = _finish(_head(samples) + cue + lst + bext)
    assert len(body) == 1573594
    return body


# ---------------------------------------------------------------------------
# Wavetables: additive synthesis with a limited number of harmonics, so the
# tables stay band-limited when the oscillator reads them with interpolation.

MAX_HARMONIC = 32


def _sigma(k, top):
    """Lanczos factor: tames the Gibbs ripple of a series cut after `top`."""
    return np.sinc(k / (top + 1))


def _additive(amps, phases=None, taper=True):
    n = np.arange(TABLE_SIZE)
    x = np.zeros(TABLE_SIZE)
    top = max(amps)
    for k, a in amps.items():
        if a == 0:
            continue
        assert 1 <= k <= MAX_HARMONIC
        ph = 0.0 if phases is None else phases.get(k, 0.0)
        g = _sigma(k, top) if taper else 1.0
        x += a * g * np.sin(2 * np.pi * k * n / TABLE_SIZE + ph)
    return x


def _quantise(x):
    x = x - x.mean()
    x = x / np.abs(x).max() * 32767.0
    q = np.clip(np.round(x), -32767, 32767).astype(np.int16)
    return q


def _formant_amps(formants, tilt=1.0, count=MAX_HARMONIC):
    """Harmonic amplitudes under a spectral envelope of (harmonic, width, gain)
    resonances, over a gentle 1/k^tilt slope."""
    amps = {}
    for k in range(1, count + 1):
        env = 0.15
        for centre, width, gain in formants:
            env += gain * np.exp(-0.5 * ((k - centre) / width) ** 2)
        amps[k] = env / k ** tilt
    return amps


def wavetables():
    """Returns {name: int16[256]} for the two banks and the two spare tables."""
    H = range(1, MAX_HARMONIC + 1)
    sine = {1: 1.0}
    triangle = {k: (1.0 / k ** 2) * (-1) ** ((k - 1) // 2)
                for k in H if k % 2 == 1}
    soft_saw = {k: (1.0 / k) * np.exp(-k / 10.0) for k in H}
    square = {k: 1.0 / k for k in H if k % 2 == 1 and k <= 25}
    vocal_ah = _formant_amps([(4, 1.2, 1.0), (7, 1.5, 0.7), (15, 2.0, 0.25)],
                             tilt=0.6)
    bell = {1: 1.0, 2: 0.35, 5: 0.55, 9: 0.3, 13: 0.22, 19: 0.12}
    bell_phases = {2: 0.7, 5: 1.9, 9: 0.4, 13: 2.8, 19: 1.1}

    warm_sine = {1: 1.0, 2: 0.03}
    organ = {1: 1.0, 2: 0.75, 3: 0.55, 4: 0.45, 6: 0.32, 8: 0.28, 12: 0.1,
             16: 0.08}
    duty = 0.25
    pulse = {k: np.sin(np.pi * k * duty) / k for k in H}
    pulse_phases = {k: np.pi / 2 for k in H}     # cosine series: a true pulse
    hollow = {1: 1.0, 3: 0.75, 5: 0.5, 7: 0.14, 9: 0.5, 11: 0.12, 13: 0.17,
              15: 0.06, 17: 0.05}
    vocal_ee = _formant_amps([(2, 0.8, 1.0), (13, 2.0, 0.6), (18, 2.0, 0.3)],
                             tilt=0.7)
    buzzy = {k: (1.0 / k) * (1.0 + 3.0 * np.exp(-0.5 * ((k - 9) / 2.5) ** 2))
             for k in H}

    spare_saw = {k: 1.0 / k for k in range(1, 17)}
    octave = {1: 1.0, 2: 0.5, 4: 0.12}

    tables = {
        # "Wave A": from pure to bright and metallic
        "wtd1": _additive(sine, taper=False),
        "wtd2": _additive(triangle),
        "wtd3": _additive(soft_saw),
        "wtd4": _additive(square),
        "wtd5": _additive(vocal_ah),
        "wtd6": _additive(bell, bell_phases),
        # "Wave B": a warmer, reedier set
        "wtu1": _additive(warm_sine, taper=False),
        "wtu2": _additive(organ),
        "wtu3": _additive(pulse, pulse_phases),
        "wtu4": _additive(hollow),
        "wtu5": _additive(vocal_ee),
        "wtu6": _additive(buzzy),
        # spares
        "wt1": _additive(spare_saw),
        "wt2": _additive(octave),
    }
    return {name: _quantise(x) for name, x in tables.items()}


# ---------------------------------------------------------------------------
# Grain recording: a looping cloud of short windowed grains of band-passed
# noise, soft tones and crackle, under slowly drifting density and loudness.

def _periodic_curve(rng, n, cycles, count=6):
    """Smooth random curve, periodic over n samples, zero mean, unit std."""
    t = np.arange(n) / n
    y = np.zeros(n)
    for _ in range(count):
        c = rng.integers(1, cycles + 1)
        y += rng.normal() / c * np.sin(2 * np.pi * c * t + rng.uniform(0, 2 * np.pi))
    return (y - y.mean()) / y.std()


def _bandpassed_noise(rng, length, centre, width):
    size = 1 << int(np.ceil(np.log2(length)))
    spectrum = np.fft.rfft(rng.normal(size=size))
    f = np.fft.rfftfreq(size, 1.0 / RATE)
    lf = np.log2(np.maximum(f, 1.0) / centre)
    spectrum *= np.exp(-0.5 * (lf / width) ** 2)
    x = np.fft.irfft(spectrum, size)[:length]
    return x / (np.sqrt(np.mean(x * x)) + 1e-12)


def _window(rng, length, kind):
    t = np.linspace(0.0, 1.0, length, endpoint=False) + 0.5 / length
    if kind == "hann":
        return np.sin(np.pi * t) ** 2
    if kind == "perc":
        attack = max(2, length // 12)
        w = np.exp(-t * rng.uniform(4.0, 9.0))
        w[:attack] *= np.linspace(0.0, 1.0, attack)
        return w
    # tukey-like with soft shoulders
    edge = 0.25
    w = np.ones(length)
    a = t < edge
    b = t > 1 - edge
    w[a] = np.sin(0.5 * np.pi * t[a] / edge) ** 2
    w[b] = np.sin(0.5 * np.pi * (1 - t[b]) / edge) ** 2
    return w


def _grain_cloud(rng):
    n = GRAIN_SAMPLES
    out = np.zeros(n)
    density = np.exp(GRAIN_DENSITY_DRIFT * _periodic_curve(rng, n, 5))  # relative
    loud = _periodic_curve(rng, n, 7)
    colour = _periodic_curve(rng, n, 4)                  # drifts the noise band
    # inhomogeneous Poisson process by thinning
    peak = GRAIN_RATE * density.max()
    count = rng.poisson(peak * n / RATE)
    starts = np.sort(rng.integers(0, n, size=count))
    keep = rng.uniform(size=count) < GRAIN_RATE * density[starts] / peak
    starts = starts[keep]
    scale = np.array([220.0, 261.63, 293.66, 329.63, 392.0])  # pentatonic
    for s in starts:
        kind = rng.uniform()
        if kind < 0.62:        # band-passed noise
            length = int(RATE * rng.uniform(0.008, 0.07))
            centre = 900.0 * 2 ** (1.3 * colour[s] + rng.normal(0, 0.9))
            centre = float(np.clip(centre, 250.0, 9000.0))
            g = _bandpassed_noise(rng, length, centre, rng.uniform(0.15, 0.6))
            w = _window(rng, length, rng.choice(["hann", "tukey", "perc"]))
            amp = 0.55
        elif kind < 0.88:      # soft tone with a couple of harmonics
            length = int(RATE * rng.uniform(0.02, 0.12))
            f = scale[rng.integers(0, len(scale))] * 2 ** rng.integers(0, 3)
            f *= 2 ** (rng.normal(0, 0.01))
            t = np.arange(length) / RATE
            ph = rng.uniform(0, 2 * np.pi)
            g = (np.sin(2 * np.pi * f * t + ph)
                 + 0.3 * np.sin(4 * np.pi * f * t + 2 * ph)
                 + 0.1 * np.sin(6 * np.pi * f * t + 3 * ph)) / 0.75
            w = _window(rng, length, "hann")
            amp = 0.45
        else:                  # crackle
            length = int(RATE * rng.uniform(0.0006, 0.004))
            length = max(length, 8)
            g = _bandpassed_noise(rng, length, rng.uniform(2000.0, 8000.0), 0.8)
            w = _window(rng, length, "perc")
            amp = GRAIN_CRACKLE
        amp *= np.exp(rng.normal(0.0, GRAIN_SPREAD))
        grain = amp * g * w
        idx = (s + np.arange(length)) % n     # the recording loops
        np.add.at(out, idx, grain)
    return out, loud


def grain_stats(x):
    """Mean magnitude and the highest 180-sample running mean of the magnitude
    (circular, since the player loops), for converted samples x."""
    m = np.abs(x)
    c = np.concatenate([m, m[:GRAIN_WINDOW - 1]])
    cs = np.concatenate([[0.0], np.cumsum(c)])
    ma = (cs[GRAIN_WINDOW:] - cs[:-GRAIN_WINDOW]) / GRAIN_WINDOW
    return float(m.mean()), float(ma.max())


def grain_recording(seed=1903):
    """Returns int16[786432] whose converted magnitudes hit the two targets."""
    rng = np.random.default_rng(seed)
    cloud, loud = _grain_cloud(rng)
    conv = GRAIN_GAIN / 32767.0

    def shaped(depth):
        y = cloud * np.exp(depth * loud)
        mean, _ = grain_stats(y)
        return y * (GRAIN_MEAN_TARGET / conv / mean)

    def peak_mean(depth):
        y = shaped(depth)
        return grain_stats(y * conv)[1]

    # loudness depth sets how far the loud stretches stand out from the mean
    lo, hi = 0.0, 2.0
    if peak_mean(lo) > GRAIN_PEAK_TARGET:
        raise RuntimeError("grain cloud too peaky even without loudness drift")
    for _ in range(60):
        mid = 0.5 * (lo + hi)
        if peak_mean(mid) < GRAIN_PEAK_TARGET:
            lo = mid
        else:
            hi = mid
    y = shaped(lo)
    q = np.round(y)
    if np.abs(q).max() > 32767:
        raise RuntimeError("grain recording would clip: peak %d" % np.abs(q).max())
    return q.astype(np.int16)
