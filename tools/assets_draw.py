"""Drawing primitives for the generated pictures: periodic noise fields and
anti-aliased pencil strokes that can wrap around a tile's edges."""

import numpy as np


def periodic_noise(rng, h, w, size_y, size_x=None):
    """Gaussian-filtered white noise, periodic in both directions (so it tiles
    seamlessly), zero mean and unit standard deviation. size_* is the feature
    size in pixels (standard deviation of the smoothing kernel)."""
    if size_x is None:
        size_x = size_y
    white = rng.normal(size=(h, w))
    fy = np.fft.fftfreq(h)[:, None]
    fx = np.fft.rfftfreq(w)[None, :]
    gain = np.exp(-2.0 * np.pi ** 2 * ((fy * size_y) ** 2 + (fx * size_x) ** 2))
    field = np.fft.irfft2(np.fft.rfft2(white) * gain, s=(h, w))
    field -= field.mean()
    return field / (field.std() + 1e-12)


def fbm(rng, h, w, base_size, octaves=4, falloff=0.5):
    """Sum of periodic noise octaves, each half the feature size of the last."""
    total = np.zeros((h, w))
    amp = 1.0
    size = base_size
    for _ in range(octaves):
        total += amp * periodic_noise(rng, h, w, size)
        amp *= falloff
        size *= 0.5
    return total / total.std()


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def wobbly_line(rng, p0, p1, count, bow, jitter):
    """Points from p0 to p1, bowed sideways by `bow` (fraction of the length)
    and jittered by `jitter` pixels: a hand-drawn straight line."""
    p0 = np.asarray(p0, float)
    p1 = np.asarray(p1, float)
    t = np.linspace(0.0, 1.0, count)
    d = p1 - p0
    n = np.array([-d[1], d[0]])
    pts = p0[None, :] + t[:, None] * d[None, :]
    pts += (bow * np.sin(np.pi * t))[:, None] * n[None, :]
    if jitter > 0:
        wob = np.cumsum(rng.normal(0, jitter, size=count))
        wob -= np.linspace(wob[0], wob[-1], count)
        norm = n / (np.linalg.norm(n) + 1e-12)
        pts += wob[:, None] * norm[None, :] * 0.3
    return pts


class Canvas:
    """A single-colour ink layer: `ink` holds coverage in [0, 1]. Strokes
    composite with the over operator, so crossings darken like graphite."""

    def __init__(self, h, w, wrap=False):
        self.h = h
        self.w = w
        self.wrap = wrap
        self.ink = np.zeros((h, w))

    def stroke(self, pts, width, alpha=1.0, pressure=None, tooth=None):
        """Draws the polyline pts ((N, 2) of x, y in pixels) with the given
        width. pressure: per-point factor (N,), tooth: a (h, w) field in
        [0, 1] multiplied into the coverage (the paper grain)."""
        pts = np.asarray(pts, float)
        if pressure is None:
            pressure = np.ones(len(pts))
        r = 0.5 * width
        x0 = int(np.floor(pts[:, 0].min() - r - 1))
        x1 = int(np.ceil(pts[:, 0].max() + r + 1))
        y0 = int(np.floor(pts[:, 1].min() - r - 1))
        y1 = int(np.ceil(pts[:, 1].max() + r + 1))
        if not self.wrap:
            x0, y0 = max(x0, 0), max(y0, 0)
            x1, y1 = min(x1, self.w - 1), min(y1, self.h - 1)
            if x1 < x0 or y1 < y0:
                return
        cov = np.zeros((y1 - y0 + 1, x1 - x0 + 1))
        # short pieces keep the distance arrays small
        piece = 12
        for s in range(0, len(pts) - 1, piece):
            seg = pts[s:s + piece + 1]
            prs = pressure[s:s + piece + 1]
            px0 = max(int(np.floor(seg[:, 0].min() - r - 1)), x0)
            px1 = min(int(np.ceil(seg[:, 0].max() + r + 1)), x1)
            py0 = max(int(np.floor(seg[:, 1].min() - r - 1)), y0)
            py1 = min(int(np.ceil(seg[:, 1].max() + r + 1)), y1)
            if px1 < px0 or py1 < py0:
                continue
            gx, gy = np.meshgrid(np.arange(px0, px1 + 1) + 0.5,
                                 np.arange(py0, py1 + 1) + 0.5)
            a = seg[:-1]
            b = seg[1:]
            ab = b - a
            ll = np.maximum((ab ** 2).sum(1), 1e-12)
            # distance of every pixel centre to every segment of the piece
            t = ((gx[..., None] - a[:, 0]) * ab[:, 0]
                 + (gy[..., None] - a[:, 1]) * ab[:, 1]) / ll
            t = np.clip(t, 0.0, 1.0)
            dx = gx[..., None] - (a[:, 0] + t * ab[:, 0])
            dy = gy[..., None] - (a[:, 1] + t * ab[:, 1])
            d2 = dx * dx + dy * dy
            k = d2.argmin(-1)
            d = np.sqrt(np.take_along_axis(d2, k[..., None], -1)[..., 0])
            tk = np.take_along_axis(t, k[..., None], -1)[..., 0]
            p = prs[:-1][k] * (1 - tk) + prs[1:][k] * tk
            c = np.clip(r - d + 0.5, 0.0, 1.0) * p
            sub = cov[py0 - y0:py1 - y0 + 1, px0 - x0:px1 - x0 + 1]
            np.maximum(sub, c, out=sub)
        ys = np.arange(y0, y1 + 1)
        xs = np.arange(x0, x1 + 1)
        if self.wrap:
            ys %= self.h
            xs %= self.w
        idx = np.ix_(ys, xs)
        a = np.clip(cov * alpha, 0.0, 1.0)
        if tooth is not None:
            a = a * tooth[idx]
        self.ink[idx] = self.ink[idx] + a * (1.0 - self.ink[idx])


def downsample(img, factor):
    """Box-filter reduction by an integer factor (keeps tiles seamless)."""
    h, w = img.shape[:2]
    assert h % factor == 0 and w % factor == 0
    shape = (h // factor, factor, w // factor, factor) + img.shape[2:]
    return img.reshape(shape).mean(axis=(1, 3))


def to_u8(x):
    return np.clip(np.round(x), 0, 255).astype(np.uint8)
