#!/usr/bin/env python3
"""Draws the six emote pictures of the match's emote panel and the bubble they show in
(assets/sprites/Emotes): a smile, a laugh, a sad face, an angry face, a heart and a star.
python3 scripts/make-emote-icons.py"""
import math
import os

from pngfile import write_png

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "sprites", "Emotes")
SIZE = 96
YELLOW = (255, 207, 64)
DARK = (60, 40, 30)
RED = (226, 62, 72)


def cover(d):
    """Coverage of a pixel from a signed distance (negative inside), one pixel of smoothing."""
    return max(0.0, min(1.0, 0.5 - d))


def blend(px, color, a):
    if a <= 0:
        return px
    r, g, b, pa = px
    out_a = a + pa / 255 * (1 - a)
    if out_a <= 0:
        return (0, 0, 0, 0)
    mix = lambda c, p: int((c * a + p * pa / 255 * (1 - a)) / out_a)
    return (mix(color[0], r), mix(color[1], g), mix(color[2], b), int(out_a * 255))


def picture(shapes):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            px = (0, 0, 0, 0)
            u, v = (x + 0.5) / SIZE * 2 - 1, 1 - (y + 0.5) / SIZE * 2  # -1..1, y up
            for dist, color in shapes:
                px = blend(px, color, cover(dist(u, v) * SIZE / 2))
            row.append(px)
        rows.append(row)
    return rows


def circle(cx, cy, r):
    return lambda u, v: math.hypot(u - cx, v - cy) - r


def ring_arc(cx, cy, r, width, lo, hi):
    """An arc of a ring between angles lo and hi (degrees, 0 to the right, counter-clockwise)."""
    def d(u, v):
        a = math.degrees(math.atan2(v - cy, u - cx))
        radial = abs(math.hypot(u - cx, v - cy) - r) - width / 2
        if lo <= a <= hi:
            return radial
        ends = [(cx + r * math.cos(math.radians(t)), cy + r * math.sin(math.radians(t))) for t in (lo, hi)]
        return min(math.hypot(u - ex, v - ey) for ex, ey in ends) - width / 2
    return d


def segment(x0, y0, x1, y1, width):
    def d(u, v):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(u - x0 - t * dx, v - y0 - t * dy) - width / 2
    return d


def face(extra):
    return [(circle(0, 0, 0.9), DARK), (circle(0, 0, 0.84), YELLOW)] + extra


def eyes(y=0.22, r=0.11):
    return [(circle(-0.3, y, r), DARK), (circle(0.3, y, r), DARK)]


def polygon(points):
    """Signed distance to a closed polygon (negative inside)."""
    def d(u, v):
        best, inside = 1e9, False
        for i in range(len(points)):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % len(points)]
            dx, dy = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy)))
            best = min(best, math.hypot(u - x0 - t * dx, v - y0 - t * dy))
            if (y0 > v) != (y1 > v) and u < x0 + (v - y0) * dx / dy:
                inside = not inside
        return -best if inside else best
    return d


star = polygon([(math.cos(math.radians(90 + 36 * i)) * (0.92 if i % 2 == 0 else 0.4),
                 math.sin(math.radians(90 + 36 * i)) * (0.92 if i % 2 == 0 else 0.4) - 0.05) for i in range(10)])


def heart(u, v):
    lobes = min(math.hypot(u - 0.34, v - 0.28) - 0.4, math.hypot(u + 0.34, v - 0.28) - 0.4)
    return min(lobes, HEART_TIP(u, v))


HEART_TIP = polygon([(-0.71, 0.16), (0.71, 0.16), (0, -0.8)])

EMOTES = {
    "Smile": face(eyes() + [(ring_arc(0, 0.05, 0.5, 0.12, -160, -20), DARK)]),
    "Laugh": face([(segment(-0.42, 0.25, -0.2, 0.32, 0.1), DARK), (segment(0.2, 0.32, 0.42, 0.25, 0.1), DARK),
                   (lambda u, v: max(math.hypot(u, v + 0.05) - 0.55, v + 0.05), DARK),
                   (lambda u, v: max(math.hypot(u, v + 0.05) - 0.42, v + 0.2, -(v + 0.05) - 0.6), RED)]),
    "Sad": face(eyes() + [(ring_arc(0, -0.62, 0.42, 0.12, 30, 150), DARK),
                          (circle(0.36, -0.05, 0.08), (90, 170, 255))]),
    "Angry": face(eyes(0.12, 0.1) + [(segment(-0.55, 0.42, -0.12, 0.22, 0.12), DARK),
                                     (segment(0.55, 0.42, 0.12, 0.22, 0.12), DARK),
                                     (segment(-0.3, -0.4, 0.3, -0.4, 0.12), DARK)]),
    "Heart": [(heart, RED)],
    "Star": [(star, YELLOW)],
}


def bubble():
    """The white speech bubble under an emote."""
    body = lambda u, v: math.hypot(u, (v - 0.1) * 1.1) - 0.85
    tail = segment(0.05, -0.6, -0.25, -0.95, 0.18)
    return [(lambda u, v: min(body(u, v), tail(u, v)) - 0.04, (40, 40, 50)),
            (lambda u, v: min(body(u, v), tail(u, v)), (255, 255, 255))]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, shapes in EMOTES.items():
        write_png(os.path.join(OUT, name + ".png"), picture(shapes))
    write_png(os.path.join(OUT, "Bubble.png"), picture(bubble()))


if __name__ == "__main__":
    main()
