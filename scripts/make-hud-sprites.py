#!/usr/bin/env python3
"""Writes the head-up display's small sprites (round-win icons, the head marker) into
assets/sprites/HUD as PNGs, drawn here so that no image tool is needed.
Run it after changing a shape: python3 scripts/make-hud-sprites.py"""
import os

from pngfile import write_png

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "sprites", "HUD")
SIZE = 64


def disc(fill, ring, ring_width=6):
    c = (SIZE - 1) / 2
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
            if d > c:
                row.append((0, 0, 0, 0))
            elif d > c - ring_width:
                row.append(ring)
            else:
                row.append(fill)
        rows.append(row)
    return rows


def down_triangle(fill, edge):
    rows = []
    for y in range(SIZE):
        half = (SIZE - 1 - y) / 2
        row = []
        for x in range(SIZE):
            off = abs(x - (SIZE - 1) / 2)
            if off > half:
                row.append((0, 0, 0, 0))
            elif off > half - 5 or y < 5:
                row.append(edge)
            else:
                row.append(fill)
        rows.append(row)
    return rows


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "WinIcon.png"), disc((255, 205, 60, 255), (140, 90, 20, 255)))
    write_png(os.path.join(OUT, "NoWinIcon.png"), disc((60, 64, 76, 200), (150, 150, 160, 255)))
    write_png(os.path.join(OUT, "PremiumWinIcon.png"), disc((255, 120, 220, 255), (255, 220, 90, 255)))
    write_png(os.path.join(OUT, "PremiumNoWinIcon.png"), disc((70, 40, 80, 200), (255, 220, 90, 255)))
    write_png(os.path.join(OUT, "ThisMark.png"), down_triangle((255, 214, 60, 255), (120, 80, 10, 255)))
