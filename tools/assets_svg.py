"""Vector motifs: the maker's wordmark (filled outlines only, so that a plain
SVG parser draws it), and the title emblem shared by the title icon pictures,
its SVG version and the app icon."""

import numpy as np

# ---------------------------------------------------------------------------
# Outline builder. Outer contours run clockwise on screen (y down), counters
# anticlockwise, so the default non-zero fill rule gives holes where they
# belong and unions where pieces of one letter overlap.


class Outline:
    def __init__(self):
        self.parts = []

    @staticmethod
    def _f(v):
        s = "%.2f" % v
        s = s.rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s

    def _pt(self, x, y):
        return "%s %s" % (self._f(x), self._f(y))

    def move(self, x, y):
        self.parts.append("M" + self._pt(x, y))

    def line(self, x, y):
        self.parts.append("L" + self._pt(x, y))

    def close(self):
        self.parts.append("Z")

    def arc(self, cx, cy, rx, ry, t0, t1):
        """Elliptical arc from angle t0 to t1 (degrees, y down: increasing is
        clockwise on screen) as cubic Bezier pieces of at most 90 degrees.
        The current point must already be at the arc's start."""
        t0 = np.radians(t0)
        t1 = np.radians(t1)
        pieces = max(1, int(np.ceil(abs(t1 - t0) / (np.pi / 2) - 1e-9)))
        step = (t1 - t0) / pieces
        k = 4.0 / 3.0 * np.tan(step / 4.0)
        for i in range(pieces):
            a = t0 + i * step
            b = a + step
            p0 = np.array([cx + rx * np.cos(a), cy + ry * np.sin(a)])
            p1 = np.array([cx + rx * np.cos(b), cy + ry * np.sin(b)])
            c1 = p0 + k * np.array([-rx * np.sin(a), ry * np.cos(a)])
            c2 = p1 - k * np.array([-rx * np.sin(b), ry * np.cos(b)])
            self.parts.append("C" + " ".join(self._pt(*p) for p in (c1, c2, p1)))

    # shapes -----------------------------------------------------------------

    def rect(self, x0, y0, x1, y1):
        self.move(x0, y0)
        self.line(x1, y0)
        self.line(x1, y1)
        self.line(x0, y1)
        self.close()

    def ellipse(self, cx, cy, rx, ry, hole=False):
        t0, t1 = (0.0, -360.0) if hole else (0.0, 360.0)
        self.move(cx + rx, cy)
        self.arc(cx, cy, rx, ry, t0, t1)
        self.close()

    def ring(self, cx, cy, r_out, r_in):
        self.ellipse(cx, cy, r_out, r_out)
        self.ellipse(cx, cy, r_in, r_in, hole=True)

    def ring_sector(self, cx, cy, r_out, r_in, t0, t1):
        """Band between two radii from t0 to t1 (t1 > t0), square ends."""
        a0, a1 = np.radians(t0), np.radians(t1)
        self.move(cx + r_out * np.cos(a0), cy + r_out * np.sin(a0))
        self.arc(cx, cy, r_out, r_out, t0, t1)
        self.line(cx + r_in * np.cos(a1), cy + r_in * np.sin(a1))
        self.arc(cx, cy, r_in, r_in, t1, t0)
        self.close()

    def polygon(self, pts):
        self.move(*pts[0])
        for p in pts[1:]:
            self.line(*p)
        self.close()

    def d(self):
        return " ".join(self.parts)


# ---------------------------------------------------------------------------
# The wordmark: a three-half-wave mark and "Dorvane" in geometric monoline
# letters, on a 160 x 31 unit canvas.

LOGO_W = 160
LOGO_H = 31

STEM = 3.6          # stroke weight
BASE = 27.4         # baseline
XTOP = BASE - 16.0  # x-height
CTOP = BASE - 23.0  # cap height
OVER = 0.4          # overshoot of round letters
GAP = 2.5           # space between letters


def _round_r():
    return (BASE - XTOP) / 2.0 + OVER


def _letter_D(x):
    o = Outline()
    ry = (BASE - CTOP) / 2.0
    cy = CTOP + ry
    xc = x + 7.0
    rx = 10.0
    o.move(x, CTOP)
    o.line(xc, CTOP)
    o.arc(xc, cy, rx, ry, -90, 90)
    o.line(x, BASE)
    o.close()
    # counter, anticlockwise
    o.move(x + STEM, BASE - STEM)
    o.line(xc, BASE - STEM)
    o.arc(xc, cy, rx - STEM, ry - STEM, 90, -90)
    o.line(x + STEM, CTOP + STEM)
    o.close()
    return o, xc + rx


def _letter_o(x):
    o = Outline()
    r = _round_r()
    o.ring(x + r, BASE - (BASE - XTOP) / 2.0, r, r - STEM)
    return o, x + 2 * r


def _letter_r(x):
    o = Outline()
    o.rect(x, XTOP, x + STEM, BASE)
    rc = 6.3
    cx = x + STEM / 2 + rc
    cy = XTOP + STEM / 2 + rc
    o.ring_sector(cx, cy, rc + STEM / 2, rc - STEM / 2, 180, 305)
    right = cx + (rc + STEM / 2) * np.cos(np.radians(305))
    return o, right


def _letter_v(x):
    o = Outline()
    half = 7.6
    xm = x + half
    h = BASE - XTOP
    cos_t = h / np.hypot(h, half)
    wd = STEM / cos_t              # horizontal width of a slanted stroke
    hb = wd / 2.0                  # half the flat bottom
    # inner vertex: where the inner edges meet on the centre line
    s = (xm - x - wd) / (xm - hb - x)
    y_in = XTOP + s * h
    x1 = x + 2 * half
    o.polygon([(x, XTOP), (x + wd, XTOP), (xm, y_in), (x1 - wd, XTOP),
               (x1, XTOP), (xm + hb, BASE), (xm - hb, BASE)])
    return o, x1


def _letter_a(x):
    o = Outline()
    r = _round_r()
    cy = BASE - (BASE - XTOP) / 2.0
    o.ring(x + r, cy, r, r - STEM)
    o.rect(x + 2 * r - STEM, XTOP, x + 2 * r, BASE)
    return o, x + 2 * r


def _letter_n(x):
    o = Outline()
    rc = 5.7
    o.rect(x, XTOP, x + STEM, BASE)
    cx = x + STEM / 2 + rc
    cy = XTOP + STEM / 2 + rc
    o.ring_sector(cx, cy, rc + STEM / 2, rc - STEM / 2, 180, 360)
    o.rect(cx + rc - STEM / 2, cy, cx + rc + STEM / 2, BASE)
    return o, cx + rc + STEM / 2


def _letter_e(x):
    o = Outline()
    r = _round_r()
    cx = x + r
    cy = BASE - (BASE - XTOP) / 2.0
    o.ring_sector(cx, cy, r, r - STEM, 38, 360)
    o.rect(cx - r + STEM * 0.5, cy - STEM / 2, cx + r, cy + STEM / 2)
    return o, x + 2 * r


def _wave_mark(x):
    """Three alternating half rings: a bold wave of one and a half periods."""
    o = Outline()
    rc = 4.3
    cy = BASE - (BASE - XTOP) / 2.0
    cx = x + STEM / 2 + rc
    for i in range(3):
        if i % 2 == 0:
            o.ring_sector(cx, cy, rc + STEM / 2, rc - STEM / 2, 180, 360)
        else:
            o.ring_sector(cx, cy, rc + STEM / 2, rc - STEM / 2, 0, 180)
        cx += 2 * rc
    return o, cx - rc + STEM / 2


def _wordmark(x0):
    shapes = []
    mark, x = _wave_mark(x0)
    shapes.append(mark)
    x += 5.0
    for make in (_letter_D, _letter_o, _letter_r, _letter_v, _letter_a,
                 _letter_n, _letter_e):
        shape, right = make(x)
        shapes.append(shape)
        x = right + GAP
    return shapes, x - GAP


def logo_svg():
    _, right = _wordmark(0.0)
    shapes, _ = _wordmark((LOGO_W - right) / 2.0)  # centred on the canvas
    body = "\n".join('  <path fill="#000000" d="%s"/>' % s.d() for s in shapes)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" '
            'width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n'
            % (LOGO_W, LOGO_H, LOGO_W, LOGO_H, body))


# ---------------------------------------------------------------------------
# The title emblem: a loosely drawn double circle with a wave across it, as
# pencil polylines in a unit square.

def _smooth_wobble(rng, t, amount, harmonics=4):
    y = np.zeros_like(t)
    for k in range(1, harmonics + 1):
        y += rng.normal(0, amount / k) * np.sin(2 * np.pi * k * t + rng.uniform(0, 6.3))
    return y


def emblem_strokes(seed=77):
    """List of (points (N, 2) in the unit square, width, alpha, pressure)."""
    rng = np.random.default_rng(seed)
    strokes = []
    # two loops of the circle, not quite closed, overlapping at their ends
    for i in range(2):
        turn = 1.08 if i == 0 else 0.96
        start = rng.uniform(0, 2 * np.pi)
        t = np.linspace(0, 1, 220)
        ang = start + 2 * np.pi * turn * t
        rad = 0.40 + 0.012 * i + _smooth_wobble(rng, t, 0.006)
        cx = 0.5 + rng.normal(0, 0.004)
        cy = 0.5 + rng.normal(0, 0.004)
        pts = np.stack([cx + rad * np.cos(ang), cy + rad * np.sin(ang) * 0.98], 1)
        pressure = 0.55 + 0.45 * np.sin(np.pi * t) ** 0.4
        strokes.append((pts, 0.038 if i == 0 else 0.026, 1.0 if i == 0 else 0.7,
                        pressure))
    # the wave: one and a half periods, drawn twice
    for i in range(2):
        t = np.linspace(0, 1, 160)
        x = 0.19 + 0.62 * t
        amp = 0.15 - 0.01 * i
        y = 0.5 - amp * np.sin(2 * np.pi * 1.5 * t) * np.sin(np.pi * t) ** 0.35
        y += _smooth_wobble(rng, t, 0.004) + 0.008 * (i - 0.5)
        x += _smooth_wobble(rng, t, 0.003)
        pressure = 0.45 + 0.55 * np.sin(np.pi * t) ** 0.5
        strokes.append((np.stack([x, y], 1), 0.042 if i == 0 else 0.024,
                        1.0 if i == 0 else 0.6, pressure))
    return strokes


def emblem_svg(size=125, colour="#34343c"):
    parts = []
    for pts, width, alpha, _ in emblem_strokes():
        p = pts * size
        d = "M" + " L".join("%s %s" % (Outline._f(x), Outline._f(y)) for x, y in p[::2])
        parts.append('  <path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                     'stroke-opacity="%s" stroke-linecap="round" stroke-linejoin="round"/>'
                     % (d, colour, Outline._f(width * size), Outline._f(alpha)))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" '
            'width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n'
            % (size, size, size, size, "\n".join(parts)))
