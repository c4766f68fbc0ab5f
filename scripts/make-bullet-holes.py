#!/usr/bin/env python3
# Draws the bullet-hole pictures (assets/sprites/Weapons/BulletHole<N>.png): a dark, ragged pit with a
# scorched rim and a few short cracks, on a transparent ground. 32 x 32 pixels, shown at 240 pixels a
# unit (about 0.13 units across, a little wider than a bullet). Run it again after changing a look here.
import math, os, random

from pngfile import write_scanlines

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets', 'sprites', 'Weapons')
N = 32


def hole(seed):
    rnd = random.Random(seed)
    # A ragged outline: the radius wobbles with the angle.
    waves = [(rnd.uniform(0.4, 1.0), rnd.randint(3, 7), rnd.uniform(0, 6.28)) for _ in range(3)]
    cracks = [(rnd.uniform(0, 6.28), rnd.uniform(0.55, 0.95)) for _ in range(rnd.randint(3, 5))]
    out = []
    c = (N - 1) / 2
    for y in range(N):
        for x in range(N):
            dx, dy = (x - c) / c, (y - c) / c
            r, a = math.hypot(dx, dy), math.atan2(dy, dx)
            edge = 0.36 + sum(amp * 0.035 * math.sin(k * a + ph) for amp, k, ph in waves)
            rim = edge + 0.2
            colour, alpha = (0, 0, 0), 0.0
            if r < edge:  # the pit: near black, a little lighter towards its lip
                v = int(14 + 30 * (r / edge) ** 3)
                colour, alpha = (v, v, v + 2), 1.0
            elif r < rim:  # the scorched rim, fading out
                t = (r - edge) / (rim - edge)
                v = int(52 + 40 * t)
                colour, alpha = (v, v - 4, v - 8), 0.85 * (1 - t) ** 1.5
            for ca, length in cracks:  # short dark cracks out of the rim
                off = abs(math.sin(a - ca)) * r
                if math.cos(a - ca) > 0 and edge <= r < length and off < 0.035 * (1 - r / length) + 0.012:
                    colour, alpha = (30, 30, 32), max(alpha, 0.9 * (1 - (r - edge) / (length - edge)))
            out += [*colour, int(255 * max(0.0, min(1.0, alpha)))]
    return out

os.makedirs(OUT, exist_ok=True)
for i, seed in enumerate((11, 23, 37), start=1):
    rgba = hole(seed)
    write_scanlines(os.path.join(OUT, f'BulletHole{i}.png'), N, N, (rgba[y * N * 4:(y + 1) * N * 4] for y in range(N)))
