#!/usr/bin/env python3
"""Draws the example game folder and writes the example mission.

Run from anywhere; it writes next to itself:
  game/           ground textures (opaque 24-bit BMPs) and objects drawn over
                  a key colour, each with its mask NAME.MASK.BMP (white =
                  shape, black = background, a black border of at least
                  2 px); two trees live in the subfolder game/TREES.
  mission.vol     a small village by a lake: POLY figures with their POINT or
                  RADIO, EXTRAINFO and TILE lines, remarks in code page 1251,
                  CR LF line ends.

Standard library only; the output is the same on every run.
"""

import math
import os
import random
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
GAME = os.path.join(HERE, "game")

MAGENTA = (255, 0, 255)
CYAN = (0, 255, 255)
COS50 = math.cos(math.radians(50))


# --------------------------------------------------------------------------
# Pictures
# --------------------------------------------------------------------------

def clamp(v, lo=8, hi=247):
    """Drawing colours stay inside 8..247, so no drawn pixel can equal a key
    colour (each of those has channels at 0 or 255)."""
    return max(lo, min(hi, int(round(v))))


def rgb(c):
    return tuple(clamp(v) for v in c)


def shade(c, f):
    return rgb(tuple(v * f for v in c))


def mix(a, b, t):
    return rgb(tuple(a[i] + (b[i] - a[i]) * t for i in range(3)))


class Canvas:
    """A top-down picture of (r, g, b) tuples."""

    def __init__(self, w, h, colour):
        self.w, self.h = w, h
        self.key = colour
        self.px = [[colour] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = rgb(c)

    def get(self, x, y):
        return self.px[y % self.h][x % self.w]

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1 + 1)):
            for x in range(max(0, x0), min(self.w, x1 + 1)):
                self.px[y][x] = rgb(c)

    def polygon(self, pts, colour):
        """Fills a polygon, sampling pixel centres; colour may be a function
        of (x, y)."""
        ys = [p[1] for p in pts]
        n = len(pts)
        for y in range(max(0, int(math.floor(min(ys)))),
                       min(self.h, int(math.ceil(max(ys))) + 1)):
            cy = y + 0.5
            xs = []
            for i in range(n):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
                if (y0 <= cy < y1) or (y1 <= cy < y0):
                    xs.append(x0 + (cy - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(max(0, int(math.ceil(a - 0.5))),
                               min(self.w, int(math.floor(b - 0.5)) + 1)):
                    self.put(x, y, colour(x, y) if callable(colour) else colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        for y in range(max(0, int(cy - ry) - 1), min(self.h, int(cy + ry) + 2)):
            for x in range(max(0, int(cx - rx) - 1), min(self.w, int(cx + rx) + 2)):
                dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0:
                    self.put(x, y, colour(x, y) if callable(colour) else colour)

    def line(self, x0, y0, x1, y1, c):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            t = i / steps
            self.put(int(round(x0 + (x1 - x0) * t)), int(round(y0 + (y1 - y0) * t)), c)


def periodic_noise(rng, w, h, cell):
    """Smooth value noise in 0..1 that wraps around a w x h picture, so the
    picture tiles without seams; cell must divide w and h."""
    gx, gy = w // cell, h // cell
    lattice = [[rng.random() for _ in range(gx)] for _ in range(gy)]

    def smooth(t):
        return t * t * (3 - 2 * t)

    out = []
    for y in range(h):
        fy, iy = math.modf(y / cell)
        iy = int(iy)
        sy = smooth(fy)
        row = []
        for x in range(w):
            fx, ix = math.modf(x / cell)
            ix = int(ix)
            sx = smooth(fx)
            a = lattice[iy % gy][ix % gx]
            b = lattice[iy % gy][(ix + 1) % gx]
            c = lattice[(iy + 1) % gy][ix % gx]
            d = lattice[(iy + 1) % gy][(ix + 1) % gx]
            top = a + (b - a) * sx
            bottom = c + (d - c) * sx
            row.append(top + (bottom - top) * sy)
        out.append(row)
    return out


def noise_sum(rng, w, h, cells):
    layers = [periodic_noise(rng, w, h, c) for c in cells]
    weights = [1.0 / (i + 1) for i in range(len(cells))]
    total = sum(weights)
    return [[sum(l[y][x] * wt for l, wt in zip(layers, weights)) / total
             for x in range(w)] for y in range(h)]


# ---- ground textures (kind BMP): every one tiles without seams ----------

def draw_grass(rng):
    w = h = 64
    c = Canvas(w, h, (0, 0, 0))
    n = noise_sum(rng, w, h, [16, 8, 4])
    base, light = (58, 116, 44), (112, 160, 60)
    for y in range(h):
        for x in range(w):
            c.put(x, y, mix(base, light, n[y][x] * 1.3 - 0.15))
    for _ in range(150):  # blades of grass, wrapping around the edges
        x, y = rng.randrange(w), rng.randrange(h)
        tall = rng.randint(2, 4)
        col = shade(c.get(x, y), rng.choice([0.72, 0.8, 1.2, 1.3]))
        lean = rng.choice([-1, 0, 1])
        for k in range(tall):
            c.put((x + (lean if k == tall - 1 else 0)) % w, (y - k) % h, col)
    for _ in range(5):  # a few small flowers
        x, y = rng.randrange(w), rng.randrange(h)
        col = rng.choice([(236, 226, 90), (240, 240, 232), (214, 120, 200)])
        for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
            c.put((x + dx) % w, (y + dy) % h, col)
        c.put(x, y, (230, 180, 40))
    return c


def draw_sand(rng):
    w = h = 48
    c = Canvas(w, h, (0, 0, 0))
    n = noise_sum(rng, w, h, [12, 6])
    for y in range(h):
        for x in range(w):
            v = n[y][x]
            # soft ripples that wrap: one full wave across the picture
            v += 0.12 * math.sin(2 * math.pi * (2 * y / h + x / w))
            c.put(x, y, mix((204, 174, 118), (238, 216, 160), v))
    for _ in range(90):
        x, y = rng.randrange(w), rng.randrange(h)
        c.put(x, y, shade(c.get(x, y), rng.choice([0.78, 0.85, 1.1])))
    return c


def draw_road(rng):
    w, h = 64, 32
    c = Canvas(w, h, (0, 0, 0))
    n = noise_sum(rng, w, h, [8, 4])
    for y in range(h):
        for x in range(w):
            c.put(x, y, mix((78, 78, 84), (112, 112, 116), n[y][x]))
    for _ in range(120):
        x, y = rng.randrange(w), rng.randrange(h)
        c.put(x, y, shade(c.get(x, y), rng.choice([0.8, 1.2])))
    for x in range(w):  # kerbs
        for y in (0, 1, h - 2, h - 1):
            kerb = (176, 172, 164) if (x // 8) % 2 == 0 else (150, 146, 140)
            c.put(x, y, kerb)
        c.put(x, 2, (60, 60, 64))
        c.put(x, h - 3, (60, 60, 64))
    for x in range(w):  # dashed centre line, period 32
        if x % 32 < 20:
            for y in (h // 2 - 1, h // 2):
                c.put(x, y, (226, 196, 70))
    return c


def draw_water(rng):
    w, h = 64, 32
    c = Canvas(w, h, (0, 0, 0))
    n = noise_sum(rng, w, h, [16, 8])
    for y in range(h):
        for x in range(w):
            wave = math.sin(2 * math.pi * (x / 32 + y / 16 + 0.6 * n[y][x]))
            col = mix((34, 78, 150), (64, 124, 196), n[y][x])
            if wave > 0.93:
                col = mix(col, (200, 226, 244), 0.7)
            elif wave < -0.85:
                col = shade(col, 0.86)
            c.put(x, y, col)
    return c


def draw_bricks(rng):
    w, h = 64, 32
    c = Canvas(w, h, (0, 0, 0))
    n = noise_sum(rng, w, h, [8, 4])
    mortar = (188, 180, 166)
    tones = {}
    for y in range(h):
        row = y // 8
        for x in range(w):
            off = 8 if row % 2 else 0
            bx = (x + off) % w
            if y % 8 == 7 or bx % 16 == 15:
                c.put(x, y, shade(mortar, 0.9 + 0.2 * n[y][x]))
                continue
            key = (row, bx // 16)
            if key not in tones:
                tones[key] = rng.uniform(0.82, 1.12)
            col = shade((160, 70, 48), tones[key] * (0.9 + 0.2 * n[y][x]))
            if y % 8 == 0 or bx % 16 == 0:
                col = shade(col, 1.12)  # lit top and left edges
            elif y % 8 == 6:
                col = shade(col, 0.85)
            c.put(x, y, col)
    return c


def draw_paving(rng):
    w = h = 32
    c = Canvas(w, h, (96, 92, 84))
    for row in range(4):
        off = 4 if row % 2 else 0
        for col in range(4):
            x0, y0 = col * 8 + off, row * 8
            tone = rng.uniform(0.85, 1.1)
            base = shade((176, 168, 150), tone)
            for y in range(y0 + 1, y0 + 7):
                for x in range(x0 + 1, x0 + 8):
                    corner = (y in (y0 + 1, y0 + 6)) and (x in (x0 + 1, x0 + 7))
                    if corner:
                        continue
                    f = 1.0
                    if y == y0 + 1 or x == x0 + 1:
                        f = 1.12
                    elif y == y0 + 6 or x == x0 + 7:
                        f = 0.82
                    c.put(x % w, y, shade(base, f * rng.uniform(0.96, 1.04)))
    return c


# ---- objects (kind RLE): drawn over a key colour --------------------------

def draw_house(rng):
    """A cottage seen from the front and the right: plastered walls, a tiled
    gable roof, windows, a door and a chimney."""
    c = Canvas(76, 60, MAGENTA)
    ox, oy = 6, 56  # screen point of the front left foot

    def p(x, d, z):
        return (ox + x + 0.55 * d, oy - z - 0.45 * d)

    W, D, H, R = 46, 30, 24, 17
    wall, side = (224, 206, 168), (170, 150, 118)
    roof = (168, 62, 44)
    # right wall and its gable
    c.polygon([p(W, 0, 0), p(W, D, 0), p(W, D, H), p(W, 0, H)], side)
    c.polygon([p(W, 0, H), p(W, D, H), p(W, D / 2, H + R)], shade(side, 0.92))
    # front wall
    c.polygon([p(0, 0, 0), p(W, 0, 0), p(W, 0, H), p(0, 0, H)], wall)
    for x in range(0, W, 2):  # faint plaster texture
        for z in range(0, H, 3):
            if rng.random() < 0.25:
                sx, sy = p(x + 0.5, 0, z + 0.5)
                c.put(int(sx), int(sy), shade(wall, 0.93))
    # plinth
    c.polygon([p(0, 0, 0), p(W, 0, 0), p(W, 0, 3), p(0, 0, 3)], (128, 118, 104))
    c.polygon([p(W, 0, 0), p(W, D, 0), p(W, D, 3), p(W, 0, 3)], (100, 92, 82))
    # door and windows on the front
    c.polygon([p(20, 0, 0), p(28, 0, 0), p(28, 0, 14), p(20, 0, 14)], (104, 64, 36))
    c.polygon([p(21, 0, 1), p(27, 0, 1), p(27, 0, 13), p(21, 0, 13)], (130, 82, 46))
    sx, sy = p(26, 0, 7)
    c.put(int(sx), int(sy), (220, 190, 80))
    for wx in (5, 35):
        c.polygon([p(wx - 1, 0, 8), p(wx + 7, 0, 8), p(wx + 7, 0, 18), p(wx - 1, 0, 18)],
                  (246, 244, 236))
        c.polygon([p(wx, 0, 9), p(wx + 6, 0, 9), p(wx + 6, 0, 17), p(wx, 0, 17)],
                  (70, 110, 150))
        c.polygon([p(wx, 0, 14), p(wx + 3, 0, 17), p(wx, 0, 17)], (150, 190, 220))
        c.line(*p(wx + 3, 0, 9), *p(wx + 3, 0, 17), (246, 244, 236))
        c.line(*p(wx, 0, 13), *p(wx + 6, 0, 13), (246, 244, 236))
    # a small window in the side wall
    c.polygon([p(W, 10, 9), p(W, 19, 9), p(W, 19, 17), p(W, 10, 17)], (54, 86, 120))
    # roof: front slope with rows of tiles, overhanging a little
    e0, e1 = p(-2, -3, H - 1), p(W + 2, -3, H - 1)
    r0, r1 = p(-2, D / 2, H + R), p(W + 2, D / 2, H + R)
    c.polygon([e0, e1, r1, r0], roof)
    for k in range(1, 6):
        t = k / 6
        a = (e0[0] + (r0[0] - e0[0]) * t, e0[1] + (r0[1] - e0[1]) * t)
        b = (e1[0] + (r1[0] - e1[0]) * t, e1[1] + (r1[1] - e1[1]) * t)
        c.line(a[0], a[1], b[0], b[1], shade(roof, 0.72))
    for k in range(1, 12):
        t = k / 12
        a = (e0[0] + (e1[0] - e0[0]) * t, e0[1])
        b = (r0[0] + (r1[0] - r0[0]) * t, r0[1])
        for s in range(0, 6, 2):  # staggered joints between the rows
            u0, u1 = s / 6, (s + 1) / 6
            c.line(a[0] + (b[0] - a[0]) * u0, a[1] + (b[1] - a[1]) * u0,
                   a[0] + (b[0] - a[0]) * u1, a[1] + (b[1] - a[1]) * u1,
                   shade(roof, 0.82))
    c.line(*e0, *e1, shade(roof, 0.6))
    c.line(*r0, *r1, shade(roof, 1.25))
    # gable edge of the roof on the right
    c.line(*e1, *r1, shade(roof, 0.55))
    c.line(*p(W + 2, D / 2, H + R), *p(W + 2, D + 3, H - 1), shade(roof, 0.55))
    # chimney
    c.polygon([p(10, 8, H + 8), p(15, 8, H + 8), p(15, 8, H + R + 6), p(10, 8, H + R + 6)],
              (150, 74, 56))
    c.polygon([p(15, 8, H + 8), p(15, 12, H + 8), p(15, 12, H + R + 6), p(15, 8, H + R + 6)],
              (112, 54, 42))
    c.polygon([p(9, 8, H + R + 6), p(16, 8, H + R + 6), p(16, 8, H + R + 8),
               p(9, 8, H + R + 8)], (90, 88, 86))
    return c


def draw_tower(rng):
    """A round stone tower with a conical roof and a flag, over cyan."""
    c = Canvas(40, 88, CYAN)
    cx, r = 20.0, 13.5
    top, bottom = 34, 81
    stone = (162, 154, 140)
    for y in range(top, bottom + 5):
        for x in range(int(cx - r), int(cx + r) + 1):
            u = (x + 0.5 - cx) / r
            if abs(u) > 1:
                continue
            bulge = 4 * math.sqrt(max(0.0, 1 - u * u))
            if y > bottom + bulge:
                continue
            light = 0.62 + 0.5 * max(0.0, math.cos(math.asin(u) + 0.7))
            course = int((y - bulge * 0.5) // 5)
            joint = (y - int(bulge * 0.5)) % 5 == 0
            brick = int((math.asin(u) + (0.35 if course % 2 else 0)) / 0.35)
            col = shade(stone, light * (0.92 + 0.08 * ((brick * 7 + course * 3) % 5) / 4))
            if joint:
                col = shade(col, 0.78)
            c.put(x, y, col)
    # door and two window slits
    c.polygon([(16, 81), (24, 81), (24, 71), (20, 67), (16, 71)], (70, 48, 30))
    c.rect(19, 46, 21, 54, (40, 36, 40))
    c.rect(25, 58, 26, 63, (40, 36, 40))
    # conical roof
    apex = (20.0, 9.0)
    roof = (120, 58, 54)
    for y in range(9, 40):
        for x in range(2, 38):
            dx, dy = x + 0.5 - apex[0], y + 0.5 - apex[1]
            base_y = 34
            if dy < 0:
                continue
            t = dy / (base_y - apex[1])
            half = 17.5 * min(t, 1.0)
            rim = 3.0 * math.sqrt(max(0.0, 1 - (dx / 17.5) ** 2))
            if abs(dx) > half or (t > 1.0 and dy - (base_y - apex[1]) > rim):
                continue
            u = dx / max(half, 0.01)
            light = 0.7 + 0.45 * max(0.0, math.cos(math.asin(max(-1, min(1, u))) + 0.7))
            col = shade(roof, light)
            if int(dy) % 4 == 0 and t < 1.0:
                col = shade(col, 0.85)
            c.put(x, y, col)
    # flag pole and flag
    c.line(20, 3, 20, 9, (60, 54, 50))
    c.polygon([(21, 3), (29, 5), (21, 7)], (218, 178, 60))
    return c


def draw_pine(rng):
    c = Canvas(40, 64, MAGENTA)
    c.rect(18, 50, 21, 59, (102, 66, 40))
    c.rect(18, 50, 18, 59, (128, 86, 52))
    dark, lite = (30, 86, 50), (62, 128, 72)
    layers = [(52, 17.0, 20), (40, 14.0, 18), (29, 11.0, 16), (19, 7.5, 13)]
    for base, half, tall in layers:
        apex_y = base - tall

        def col(x, y, base=base, apex_y=apex_y):
            t = (x + 0.5 - 20) / 17
            f = 1.0 - 0.35 * t + (0.08 if (x + 2 * y) % 5 == 0 else 0)
            if y >= base - 2:
                f *= 0.8
            return mix(dark, lite, max(0.0, min(1.0, 0.5 - t * 0.9)) * f)

        c.polygon([(20, apex_y), (20 + half, base), (20 - half, base)], col)
        for k in range(3):  # hanging twig tips on the rim
            x = int(20 - half + 3 + k * (half - 3))
            c.put(x, base, shade(dark, 0.8))
    return c


def draw_oak(rng):
    c = Canvas(56, 56, MAGENTA)
    # trunk and two roots
    c.polygon([(24, 50), (32, 50), (30, 34), (26, 34)], (104, 72, 46))
    c.polygon([(21, 51), (25, 48), (27, 51)], (92, 62, 40))
    c.polygon([(30, 51), (33, 48), (36, 51)], (92, 62, 40))
    c.line(27, 49, 28, 36, (130, 92, 60))
    leaves = [(28, 22, 15), (17, 27, 10), (39, 27, 10), (22, 15, 9),
              (35, 15, 9), (28, 32, 9), (14, 19, 7), (42, 20, 7)]
    light_dir = (-0.6, -0.8)
    for cx, cy, r in leaves:
        def col(x, y, cx=cx, cy=cy, r=r):
            dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
            lit = -(dx * light_dir[0] + dy * light_dir[1])
            f = 0.75 + 0.35 * lit + rng.uniform(-0.08, 0.08)
            return shade((64, 120, 44), f)
        c.ellipse(cx, cy, r, r * 0.9, col)
    for _ in range(40):  # bright leaf specks on the lit side
        x, y = rng.randint(8, 40), rng.randint(6, 30)
        if c.get(x, y) != MAGENTA and x + y < 44:
            c.put(x, y, (132, 176, 80))
    return c


def draw_rock(rng):
    """An odd-sized picture (45 x 36): its rows carry padding in the file."""
    c = Canvas(45, 36, MAGENTA)
    outline = [(4, 31), (6, 19), (13, 9), (24, 5), (34, 8), (41, 18), (40, 29), (31, 33), (14, 33)]
    c.polygon(outline, (120, 116, 110))
    top = [(8, 19), (14, 11), (24, 7), (33, 10), (36, 17), (27, 20), (16, 21)]
    c.polygon(top, (176, 172, 164))
    right = [(36, 17), (41, 18), (40, 29), (31, 33), (27, 20)]
    c.polygon(right, (96, 92, 88))
    front = [(16, 21), (27, 20), (31, 33), (14, 33)]
    c.polygon(front, (140, 136, 128))
    for y in range(36):
        for x in range(45):
            if c.get(x, y) != MAGENTA and rng.random() < 0.18:
                c.put(x, y, shade(c.get(x, y), rng.choice([0.88, 1.08])))
    c.line(20, 23, 23, 29, (88, 84, 80))
    c.line(23, 29, 22, 32, (88, 84, 80))
    c.line(29, 11, 31, 15, (140, 136, 128))
    # a tuft of moss at the foot
    for x, y in ((6, 30), (7, 29), (8, 31), (9, 30), (35, 31), (36, 30)):
        c.put(x, y, (88, 128, 60))
    return c


def draw_fence(rng):
    """A fence panel; repeated side by side it makes a long fence."""
    c = Canvas(64, 32, MAGENTA)
    wood, dark = (160, 116, 70), (110, 76, 44)
    for y0 in (11, 21):  # rails behind the pickets
        c.rect(2, y0, 61, y0 + 2, dark)
        c.rect(2, y0, 61, y0, shade(wood, 0.95))
    for i, x0 in enumerate(range(5, 58, 8)):
        top = 4 if i % 2 else 6
        c.polygon([(x0, top + 2), (x0 + 2, top), (x0 + 4, top + 2), (x0 + 4, 29), (x0, 29)],
                  shade(wood, rng.uniform(0.92, 1.08)))
        c.rect(x0, top + 2, x0, 28, shade(wood, 1.2))
        c.rect(x0 + 3, top + 2, x0 + 3, 28, shade(wood, 0.75))
        c.put(x0 + 2, 13, (70, 60, 50))  # nail heads
        c.put(x0 + 2, 23, (70, 60, 50))
    return c


def draw_crate(rng):
    c = Canvas(32, 32, MAGENTA)
    wood = (182, 138, 84)
    front = [(3, 12), (22, 12), (22, 29), (3, 29)]
    topf = [(3, 12), (9, 5), (28, 5), (22, 12)]
    sidef = [(22, 12), (28, 5), (28, 22), (22, 29)]
    c.polygon(topf, shade(wood, 1.18))
    c.polygon(sidef, shade(wood, 0.72))
    c.polygon(front, wood)
    edge = shade(wood, 0.55)
    for a, b in ((front[0], front[1]), (front[1], front[2]), (front[2], front[3]),
                 (front[3], front[0]), (topf[0], topf[1]), (topf[1], topf[2]),
                 (topf[2], sidef[1]), (sidef[1], sidef[2]), (sidef[2], sidef[3])):
        c.line(a[0], a[1], b[0], b[1], edge)
    for y in (17, 23):  # planks
        c.line(4, y, 21, y, shade(wood, 0.82))
    c.line(4, 13, 21, 28, shade(wood, 0.65))  # brace
    c.line(5, 13, 21, 27, shade(wood, 1.1))
    for x, y in ((5, 14), (20, 14), (5, 27), (20, 27)):
        c.put(x, y, (70, 66, 62))  # nails
    return c


# --------------------------------------------------------------------------
# Files
# --------------------------------------------------------------------------

def bmp24(canvas_rows, w, h):
    """An uncompressed bottom-up 24-bit BMP from top-down rows of (r, g, b)."""
    pad = b"\0" * ((-(w * 3)) % 4)
    size_img = (w * 3 + len(pad)) * h
    header = struct.pack("<2sIHHI", b"BM", 54 + size_img, 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, size_img, 2835, 2835, 0, 0)
    body = b"".join(b"".join(bytes((p[2], p[1], p[0])) for p in row) + pad
                    for row in reversed(canvas_rows))
    return header + info + body


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def save_picture(canvas, disk_name):
    write(os.path.join(GAME, disk_name), bmp24(canvas.px, canvas.w, canvas.h))


def save_object(canvas, disk_picture, disk_mask):
    """Writes the picture and its mask; the mask is white wherever the
    picture is not the key colour."""
    for y in range(canvas.h):
        for x in range(canvas.w):
            near_edge = min(x, y, canvas.w - 1 - x, canvas.h - 1 - y) < 2
            assert not (near_edge and canvas.px[y][x] != canvas.key), (disk_picture, x, y)
    white, black = (255, 255, 255), (0, 0, 0)
    mask = [[black if p == canvas.key else white for p in row] for row in canvas.px]
    save_picture(canvas, disk_picture)
    write(os.path.join(GAME, disk_mask), bmp24(mask, canvas.w, canvas.h))


# Disk names are spelled in mixed letter case on purpose: the mission names
# them differently and the editor finds them without regard to case.
PICTURES = [
    # drawing, seed, disk picture, disk mask (None: an opaque picture)
    (draw_grass, 11, "Grass.bmp", None),
    (draw_sand, 12, "SAND.BMP", None),
    (draw_road, 13, "road.bmp", None),
    (draw_water, 14, "Water.BMP", None),
    (draw_bricks, 15, "BRICKS.BMP", None),
    (draw_paving, 16, "paving.BMP", None),
    (draw_house, 21, "HOUSE.BMP", "HOUSE.MASK.BMP"),
    (draw_tower, 22, "Tower.bmp", "Tower.mask.bmp"),
    (draw_pine, 23, "TREES/PINE.BMP", "TREES/PINE.MASK.BMP"),
    (draw_oak, 24, "TREES/oak.bmp", "TREES/oak.mask.bmp"),
    (draw_rock, 25, "rock.BMP", "rock.MASK.BMP"),
    (draw_fence, 26, "FENCE.BMP", "FENCE.MASK.BMP"),
    (draw_crate, 27, "Crate.BMP", "Crate.MASK.BMP"),
]


# --------------------------------------------------------------------------
# Mission
# --------------------------------------------------------------------------

def poly(name, anchor, z, h, corners, tiles, remark):
    """A POLY line and its geometry lines. The anchor and the corners are map
    pixels; the figure stores depth (map y / cos 50) as the editor's object
    code does."""
    x, y = anchor
    lines = ['POLY "%s",%d,%d,%d,%d,%d,%d %s'
             % (name, x, int(round(y / COS50)), z, h,
                len(corners) if isinstance(corners, list) else 0, tiles, remark)]
    if isinstance(corners, list):
        for dx, dy in corners:
            lines.append("POINT %d,%d" % (dx, int(round(dy / COS50))))
    else:
        lines.append("RADIO %d" % corners)
    lines.append("EXTRAINFO 0,0,0,0,0,0,0,0")
    return lines


def mission_lines():
    t = "\t"
    out = []
    out += [
        "; Деревня у озера: пример миссии для редактора",
        "; карта 704 x 600, травы, песок, дорога, озеро, дома, лес, башня",
        "",
    ]
    # Object value 0: the meadow under everything.
    out += ["; луг"]
    out += poly("GROUND1", (0, 0), 0, 0, [(0, 0), (704, 0), (704, 600), (0, 600)], 2, ";луг")
    out += [
        'TILE 0, 0, 352, 600, 0, 0, 0, "grass.BMP","   "',
        'TILE 352, 0, 352, 600, -20, 12, 0, "GRASS.BMP","X  "',
        "",
    ]
    # Object value 1: sand, the road, the paved path and the brick yard.
    out += ["; дорога, песок и мощёная дорожка"]
    out += poly("PATHS1", (0, 300), 0, 1, [(0, 0), (704, 0), (704, 32), (0, 32)], 6, ";paths")
    out += [
        t + 'TILE  432, 20, 256, 212, 0, 0, 0, "Sand.BMP","   "',
        t + 'TILE  296, 452, 176, 112, 10, -6, 0, "sand.BMP","XY "',
        t + 'TILE  0, 300, 704, 32, 24, 0, 0, "ROAD.BMP","   "',
        t + 'TILE  576, 332, $40, 76, 8, 8, 0, "PAVING.BMP","XY "',
        t + 'TILE  536, 408, 144, 104, 0, -10, -2, "Bricks.BMP","   "',
        t + 'TILE  88, 332, 32, 140, 0, 0, 0, "paving.BMP"," Y "',
    ]
    # Object value 2: water lies over the sand around it.
    out += ["", "; озеро и пруд"]
    # The lake's cylinder stands on the middle of its picture.
    out += poly("LAKE1", (560, 126), -6, 8, 100, 2, ";вода")
    out += [
        "TILE 456,44,208,164,16,-8,0,\"WATER.BMP\",\"   \"",
        "TILE 312,468,144,80,-40,5,3,\"water.BMP\",\" Y \"",
        "",
    ]
    # Object value 12: rocks on the shore.
    # The figure is the first boulder's foot; the other boulders share its object value.
    out += poly("ROCKS1", (442, 212), -2, 14, [(0, 0), (36, 0), (38, -12), (4, -14)], 4,
                ";камни на берегу")
    out += [
        'TILE 438, 180, 0, 0, 0, 0, 0, "ROCK.RLE","   "',
        'TILE 638, 24, 0, 0, 0, 0, 0, "rock.RLE","X  "',
        'TILE 600, 194, 0, 0, 0, 0, 4, "Rock.RLE","   "',
        'TILE 452, 520, 0, 0, 0, 0, 0, "ROCK.RLE","X  "',
        "",
    ]
    # Object value 30: a wood south of the road, drawn back to front.
    out += ["; лес к югу от дороги"]
    out += poly("WOOD1", (110, 470), 0, 30, 100, 8, ";лес и сад")
    out += [
        t + 'TILE 36, 136, 224, 0, 0, 0, 0, "TREES\\OAK.RLE","   "',
        t + 'TILE 150, 350, 0, 0, 0, 0, 0, "TREES\\PINE.RLE","   "',
        t + 'TILE 8, 364, 0, 0, 0, 0, 0, "trees\\Oak.RLE","   "',
        t + 'TILE 196, 392, 0, 0, 0, 0, 0, "TREES\\Pine.RLE","X  "',
        t + 'TILE 16, 440, 0, 0, 0, 0, 0, "TREES\\PINE.RLE","X  "',
        t + 'TILE 124, 440, 0, 0, 0, 0, 0, "TREES\\OAK.RLE","X  "',
        t + 'TILE 60, 496, 0, 0, 0, 0, 0, "Trees\\oak.RLE","   "',
        t + 'TILE 200, 510, 0, 0, 0, 0, 0, "TREES\\PINE.RLE","   "',
        "",
    ]
    # Object value 40: the houses and their yard.
    out += ["; дома у дороги, забор и ящики во дворе"]
    # The first house's walls: its picture's feet lie 6 pixels right of and 56 below its corner.
    out += poly("ДОМ1", (42, 294), 0, 40, [(0, 0), (46, 0), (62, -14), (16, -14)], 5,
                ";дом с красной крышей")
    out += [
        'TILE 24, 198, 256, 0, 0, 0, 0, "FENCE.RLE","   "',
        'TILE 280, 198, 128, 0, -32, 0, 0, "fence.RLE","X  "',
        'TILE 36, 238, 0, 0, 0, 0, 0, "house.RLE","   "',
        'TILE 168, 240, 0, 0, 0, 0, 5, "HOUSE.RLE","X  "',
        'TILE 280, 236, 64, 64, 0, 0, 0, "CRATE.RLE","   "',
        "",
    ]
    # Object value 90: the watch tower on its brick yard.
    out += ["; сторожевая башня; пустой тайл ждёт своей картинки"]
    out += poly("TOWER1", (608, 470), 4, 86, 14, 2, ";башня")
    out += [
        'TILEID 588, 392, 0, 0, 0, 0, 0, "TOWER.RLE","   "',
        'TILE 620, 440, 0, 0, 0, 0, 0, "-","   "',
    ]
    return out


def main():
    if os.path.isdir(GAME):  # a new run replaces the pictures of the last one
        for folder, _, files in os.walk(GAME):
            for name in files:
                if name.upper().endswith(".BMP"):
                    os.remove(os.path.join(folder, name))
    total = 0
    for draw, seed, disk_picture, disk_mask in PICTURES:
        canvas = draw(random.Random(seed))
        if disk_mask:
            save_object(canvas, disk_picture, disk_mask)
        else:
            save_picture(canvas, disk_picture)
    for folder, _, files in os.walk(GAME):
        total += sum(os.path.getsize(os.path.join(folder, f)) for f in files)
    lines = mission_lines()
    data = "".join(line + "\r\n" for line in lines).encode("cp1251")
    write(os.path.join(HERE, "mission.vol"), data)
    print("game: %d pictures, %d bytes; mission.vol: %d lines, %d bytes"
          % (len(PICTURES), total, len(lines), len(data)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
