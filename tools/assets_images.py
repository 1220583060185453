"""The editor's pictures: paper, graphite fill, pencil grain, the violet
background, the title emblem and the app icon. Every function returns a PIL
image of the exact size and mode the editor expects."""

import numpy as np
from PIL import Image

import assets_draw as dr
import assets_svg

GRAPHITE = np.array([52.0, 52.0, 58.0])
PAPER = np.array([240.0, 232.0, 215.0])


# ---------------------------------------------------------------------------
# Paper: warm, faintly mottled, with fibres; tileable.

def _paper_rgb(rng, size):
    s = size / 500.0
    h = w = size
    mottle = dr.fbm(rng, h, w, 40 * s, octaves=3)
    tooth = dr.periodic_noise(rng, h, w, 0.9 * s)
    grain = dr.periodic_noise(rng, h, w, 2.5 * s, 0.8 * s)
    lum = 2.6 * mottle + 2.2 * tooth + 1.0 * grain
    img = PAPER[None, None, :] + lum[..., None]
    # a faint warm/cool drift across the sheet
    warm = dr.periodic_noise(rng, h, w, 70 * s)
    img += warm[..., None] * np.array([1.2, 0.4, -1.0])[None, None, :]
    # fibres: short thin curls, some lighter, some darker than the sheet
    light = dr.Canvas(h, w, wrap=True)
    dark = dr.Canvas(h, w, wrap=True)
    for _ in range(int(340 * s * s) + 40):
        length = rng.uniform(12, 55) * s
        ang = rng.normal(0.0, 0.7) + (np.pi / 2 if rng.uniform() < 0.3 else 0.0)
        p0 = rng.uniform(0, size, 2)
        p1 = p0 + length * np.array([np.cos(ang), np.sin(ang)])
        pts = dr.wobbly_line(rng, p0, p1, 14, rng.normal(0, 0.12), 0.6 * s)
        width = rng.uniform(0.5, 1.1) * max(s, 0.6)
        fade = np.sin(np.linspace(0, np.pi, len(pts))) ** 0.7
        target = light if rng.uniform() < 0.55 else dark
        target.stroke(pts, width, alpha=rng.uniform(0.25, 0.6), pressure=fade)
    img += light.ink[..., None] * 9.0
    img -= dark.ink[..., None] * np.array([11.0, 12.0, 14.0])[None, None, :]
    return img


def paper_pair(seed=11):
    """(papper.png 250x250 RGBA, papper2x.png 500x500 RGB): the normal one is
    the double-density sheet reduced by two, so both tile the same way."""
    rng = np.random.default_rng(seed)
    big = _paper_rgb(rng, 500)
    small = dr.downsample(big, 2)
    rgba = np.concatenate([dr.to_u8(small), np.full((250, 250, 1), 255, np.uint8)], -1)
    return Image.fromarray(rgba, "RGBA"), Image.fromarray(dr.to_u8(big), "RGB")


# ---------------------------------------------------------------------------
# Graphite fill: diagonal hatching over grain, mid-to-dark grey; tileable.

def _fill_rgb(rng, size):
    s = size / 500.0
    h = w = size
    base = 128.0 + 6.0 * dr.fbm(rng, h, w, 30 * s, octaves=3)
    tooth_field = dr.periodic_noise(rng, h, w, 0.8 * s)
    tooth = np.clip(0.62 + 0.32 * tooth_field, 0.0, 1.0)
    ink = dr.Canvas(h, w, wrap=True)
    layers = [(0.72, 950, 0.55), (2.25, 420, 0.35)]  # angle, count, alpha
    for angle, count, alpha in layers:
        for _ in range(int(count * s * s) + 20):
            length = rng.uniform(35, 140) * s
            a = angle + rng.normal(0, 0.05)
            dd = np.array([np.cos(a), np.sin(a)])
            p0 = rng.uniform(0, size, 2)
            p1 = p0 + length * dd
            pts = dr.wobbly_line(rng, p0, p1, 18, rng.normal(0, 0.02), 0.5 * s)
            t = np.linspace(0, 1, len(pts))
            pressure = np.clip(np.sin(np.pi * t) ** 0.5 * rng.uniform(0.6, 1.0), 0, 1)
            ink.stroke(pts, rng.uniform(1.3, 2.6) * s, alpha=alpha,
                       pressure=pressure, tooth=tooth)
    shade = 44.0 + 8.0 * dr.periodic_noise(rng, h, w, 3 * s)
    lum = base * (1 - ink.ink) + shade * ink.ink
    lum += 3.0 * tooth_field
    img = lum[..., None] + np.array([0.0, 0.0, 3.0])[None, None, :]
    return img


def fill_pair(seed=23):
    rng = np.random.default_rng(seed)
    big = _fill_rgb(rng, 500)
    small = dr.downsample(big, 2)
    return (Image.fromarray(dr.to_u8(small), "RGB"),
            Image.fromarray(dr.to_u8(big), "RGB"))


# ---------------------------------------------------------------------------
# Pencil grain: a horizontal band of graphite whose alpha carries the paper
# tooth and the streaks of a pencil point. It is tiled along every stroke,
# so it wraps seamlessly left to right.

def _pencil(rng, w, h):
    s = h / 22.0
    y = (np.arange(h) + 0.5) / h
    # full in the middle, softening (not vanishing) toward both edges
    profile = 0.4 + 0.6 * dr.smoothstep(0.0, 0.3, 0.5 - np.abs(y - 0.5))
    streaks = dr.periodic_noise(rng, h, w, 0.6 * s, 30.0 * s)
    tooth = dr.periodic_noise(rng, h, w, 0.7 * s)
    clumps = dr.periodic_noise(rng, h, w, 2.0 * s, 3.0 * s)
    along = dr.periodic_noise(rng, 1, w, 1, 40.0 * s)[0]   # pressure drift
    a = 0.98 + 0.2 * streaks + 0.12 * tooth + 0.05 * clumps
    a = dr.smoothstep(0.35, 1.15, a)
    a *= profile[:, None]
    a *= (0.88 + 0.12 * np.tanh(along))[None, :]
    alpha = np.clip(a, 0.0, 1.0) * 255.0
    rgb = GRAPHITE[None, None, :] + 6.0 * tooth[..., None]
    out = np.concatenate([dr.to_u8(rgb), dr.to_u8(alpha)[..., None]], -1)
    return Image.fromarray(out, "RGBA")


def pencil_pair(seed=5):
    rng = np.random.default_rng(seed)
    return _pencil(rng, 300, 22), _pencil(rng, 600, 36)


# ---------------------------------------------------------------------------
# Violet background: a few broad, soft watercolour washes over a gentle
# gradient; partly transparent so the paper shows through. The editor always
# squeezes it into its 1000 x 320 window, so it is painted in that window's
# space (where the washes look round) and then stretched to the file's size.

def _wash(rng, h, w, cx, cy, rx, ry, rough, scale, octaves=3):
    """Signed field of an irregular blob: > 0 inside, in units of ~pixels."""
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    d = np.sqrt(((xx - cx) / rx) ** 2 + ((yy - cy) / ry) ** 2)
    noise = dr.fbm(rng, h, w, 150 * scale, octaves=octaves, falloff=0.45)
    return (1.0 - d + rough * noise) * min(rx, ry)


def lila(seed=31):
    rng = np.random.default_rng(seed)
    W, H = 2000, 1156          # the file
    w, h = 1000, 320           # the window it is shown in
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    u = xx / w
    v = yy / h
    light = np.array([230.0, 222.0, 242.0])
    deep = np.array([178.0, 158.0, 212.0])
    g = np.clip(0.42 * u + 0.38 * v + 0.06 * dr.periodic_noise(rng, h, w, 60.0), 0, 1)
    g = dr.smoothstep(0.0, 1.0, g)
    rgb = light[None, None, :] * (1 - g[..., None]) + deep[None, None, :] * g[..., None]
    # broad washes with softly pooled rims, fewest where the controls stand
    washes = [
        # centre x, y (window fractions), radius x, y (pixels), pigment, body
        (0.22, 1.05, 360, 130, np.array([146.0, 122.0, 204.0]), 0.15),   # blue violet, low left
        (0.66, 0.02, 330, 105, np.array([182.0, 132.0, 200.0]), 0.11),   # red violet, along the top
        (1.02, 0.80, 250, 190, np.array([118.0, 94.0, 182.0]), 0.14),    # deep violet, bottom right
        (0.50, 0.62, 280, 95, np.array([200.0, 178.0, 230.0]), 0.10),    # pale lilac, the middle
        (0.86, 0.30, 150, 80, np.array([160.0, 136.0, 212.0]), 0.09),
    ]
    for cx, cy, rx, ry, pigment, body in washes:
        f = _wash(rng, h, w, cx * w, cy * h, rx, ry, 0.24, 0.5)
        inside = dr.smoothstep(-3.0, 3.0, f)
        rim = np.exp(-np.maximum(f, 0) / 8.0) * inside
        # the pigment settles unevenly: slow flow marks and a fine granulation
        flow = dr.fbm(rng, h, w, 45.0, octaves=3)
        granulation = dr.periodic_noise(rng, h, w, 2.2)
        a = inside * (body * (1.0 + 0.3 * flow + 0.12 * granulation) + 0.07 * rim)
        a = np.clip(a, 0.0, 1.0)
        rgb = rgb * (1 - a[..., None]) + pigment[None, None, :] * a[..., None]
    # two small backruns: pale centres with a darker ring
    for cx, cy, r in ((0.40, 0.30, 38.0), (0.78, 0.62, 30.0)):
        f = _wash(rng, h, w, cx * w, cy * h, r, r * 0.85, 0.3, 0.2)
        inside = dr.smoothstep(-3.0, 3.0, f)
        ring = np.exp(-np.maximum(f, 0) / 5.0) * inside
        rgb = rgb + inside[..., None] * 4.0 - ring[..., None] * np.array([7.0, 8.0, 4.0])
    # a deeper frame and a clear glow where the title sits
    vignette = (np.abs(u - 0.5) * 2) ** 3 * 0.6 + (np.abs(v - 0.5) * 2) ** 3 * 0.4
    rgb -= (vignette * 26.0)[..., None] * np.array([1.0, 1.0, 0.55])
    glow = np.exp(-(((u - 0.03) / 0.14) ** 2 + ((v - 0.2) / 0.55) ** 2))
    rgb += (glow * 16.0)[..., None] * np.array([1.0, 1.0, 0.8])
    # the alpha lets the tiled paper show through, more in the pale regions
    lum = rgb.mean(-1)
    alpha = 0.74 + 0.18 * dr.smoothstep(222.0, 175.0, lum)
    alpha = np.clip(alpha, 0.0, 1.0)
    rgba = np.concatenate([rgb, alpha[..., None] * 255.0], -1)
    small = Image.fromarray(dr.to_u8(rgba), "RGBA")
    return small.resize((W, H), Image.BICUBIC)


# ---------------------------------------------------------------------------
# Title emblem and app icon

def _emblem_ink(size, seed=3):
    """Coverage of the emblem's pencil strokes at `size` pixels, drawn four
    times larger and reduced for smooth edges."""
    rng = np.random.default_rng(seed)
    ss = 4
    big = size * ss
    tooth_field = dr.periodic_noise(rng, big, big, ss * min(1.2, 0.9 * size / 250.0))
    tooth = np.clip(0.86 + 0.2 * tooth_field, 0.0, 1.0)
    canvas = dr.Canvas(big, big)
    for pts, width, alpha, pressure in assets_svg.emblem_strokes():
        canvas.stroke(pts * big, width * big, alpha=alpha, pressure=pressure,
                      tooth=tooth)
    return dr.downsample(canvas.ink, ss)


def title_icon(size):
    ink = _emblem_ink(size)
    rgb = np.broadcast_to(GRAPHITE, (size, size, 3))
    out = np.concatenate([dr.to_u8(rgb), dr.to_u8(ink * 255.0)[..., None]], -1)
    return Image.fromarray(out, "RGBA")


def app_icon(paper_tile, seed=41):
    """1024 x 1024 RGB: paper, a violet wash disc and the emblem."""
    rng = np.random.default_rng(seed)
    size = 1024
    tile = np.asarray(paper_tile.convert("RGB"), dtype=np.float64)
    reps = int(np.ceil(size / tile.shape[0]))
    rgb = np.tile(tile, (reps, reps, 1))[:size, :size]
    h = w = size // 2
    f = _wash(rng, h, w, w * 0.5, h * 0.5, w * 0.43, h * 0.41, 0.09, 0.5, octaves=2)
    inside = dr.smoothstep(-3.0, 3.0, f)
    rim = np.exp(-np.maximum(f, 0) / 14.0) * inside
    gran = dr.periodic_noise(rng, h, w, 6.0)
    a = inside * (0.5 + 0.04 * gran) + 0.22 * rim
    a = np.asarray(Image.fromarray(dr.to_u8(np.clip(a, 0, 1) * 255)).resize(
        (size, size), Image.BICUBIC), dtype=np.float64) / 255.0
    violet = np.array([158.0, 128.0, 206.0])
    rgb = rgb * (1 - a[..., None]) + violet[None, None, :] * a[..., None]
    ink = _emblem_ink(size)
    rgb = rgb * (1 - ink[..., None]) + GRAPHITE[None, None, :] * ink[..., None]
    return Image.fromarray(dr.to_u8(rgb), "RGB")
