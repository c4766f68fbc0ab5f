#!/usr/bin/env python3
"""Writes the damage and heal numbers' digit sheet, assets/sprites/Fighters/Digits.png: the digits 0 to
9 in order, one 24x36 cell each, as bold rounded seven-segment strokes in white (the effects tint them)
with a dark outline, so a number reads at a glance over any arena. Drawn here, anti-aliased, so that
no image tool is needed. Run it again after changing the look: python3 scripts/make-digit-sheet.py"""
import os

from pngfile import write_png

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "sprites", "Fighters", "Digits.png")
CELL_W, CELL_H = 24, 36
STROKE = 2.6      # half the stroke's width
OUTLINE = 1.6     # the dark rim around the strokes
FILL = (255, 255, 255)
RIM = (40, 30, 30)

# The segments' end points inside a cell: a b c d e f g as on a seven-segment display.
LEFT, RIGHT, TOP, MIDDLE, BOTTOM = 6.0, 18.0, 6.0, 18.0, 30.0
SEGMENTS = {
    "a": ((LEFT, TOP), (RIGHT, TOP)),
    "b": ((RIGHT, TOP), (RIGHT, MIDDLE)),
    "c": ((RIGHT, MIDDLE), (RIGHT, BOTTOM)),
    "d": ((LEFT, BOTTOM), (RIGHT, BOTTOM)),
    "e": ((LEFT, MIDDLE), (LEFT, BOTTOM)),
    "f": ((LEFT, TOP), (LEFT, MIDDLE)),
    "g": ((LEFT, MIDDLE), (RIGHT, MIDDLE)),
}
DIGITS = ["abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg", "abcdfg"]


def segment_distance(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
    return ((px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2) ** 0.5


def coverage(distance, radius):
    return max(0.0, min(1.0, radius + 0.5 - distance))


def cell_pixel(digit, x, y):
    d = min(segment_distance(x + 0.5, y + 0.5, *SEGMENTS[s]) for s in DIGITS[digit])
    rim = coverage(d, STROKE + OUTLINE)
    fill = coverage(d, STROKE)
    colour = tuple(round(RIM[i] + (FILL[i] - RIM[i]) * fill) for i in range(3))
    return colour + (round(255 * rim),)


def main():
    rows = [[cell_pixel(x // CELL_W, x % CELL_W, y) for x in range(CELL_W * 10)] for y in range(CELL_H)]
    write_png(OUT, rows)


if __name__ == "__main__":
    main()
