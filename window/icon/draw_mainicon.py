#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws MAINICON.argb32, the program's 32 x 32 icon with 32 bits per pixel:
a parabola crossing the x axis at its two roots, on a green tile.

The file holds the bare pixels, row by row from the top, each a 32-bit
little-endian 0xAARRGGBB (Qt's QImage::Format_ARGB32), so that the program
shows it without an image decoder.

Run it again after a change: python3 draw_mainicon.py [--png PREVIEW.png]
writes MAINICON.argb32 beside itself, and a PNG of it to look at. Only the
standard library: every pixel is the average of 8 x 8 samples."""
import math
import os
import struct
import sys
import zlib

SIZE = 32
SAMPLES = 8

TILE = (192, 220, 192)      # the window's background colour
EDGE = (96, 128, 96)
AXIS = (40, 40, 40)
CURVE = (32, 64, 176)
ROOT = (200, 40, 40)

AXIS_Y = 12.5                # screen y grows downwards
ROOTS = (10.0, 22.0)         # where the parabola crosses the axis
DEPTH = 13.0                 # how far its vertex lies below the axis
HALF_WIDTH = (ROOTS[1] - ROOTS[0]) / 2
VERTEX_X = (ROOTS[0] + ROOTS[1]) / 2


def parabola(x):
    """Screen y of y = (x - left)(x - right), opening upwards: DEPTH below the axis at its vertex."""
    return AXIS_Y + DEPTH * (1 - ((x - VERTEX_X) / HALF_WIDTH) ** 2)


def distance_to_curve(x, y):
    """Vertical distance over the steepness: the distance to the curve, nearly."""
    slope = -2 * DEPTH * (x - VERTEX_X) / HALF_WIDTH ** 2
    return abs(parabola(x) - y) / math.hypot(1, slope)


def inside_tile(x, y, radius=5.0, inset=1.0):
    lo, hi = inset, SIZE - inset
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return math.hypot(x - cx, y - cy) <= radius and lo <= x <= hi and lo <= y <= hi


def sample(x, y):
    """The colour and opacity at one point, the topmost layer first."""
    if not inside_tile(x, y):
        return (0, 0, 0, 0)
    if any(math.hypot(x - r, y - AXIS_Y) <= 2.2 for r in ROOTS):
        return ROOT + (255,)
    if distance_to_curve(x, y) <= 1.25 and y >= 3.5:
        return CURVE + (255,)
    if abs(y - AXIS_Y) <= 0.7 and 3 <= x <= SIZE - 3:
        return AXIS + (255,)
    if not inside_tile(x, y, radius=4.0, inset=2.0):
        return EDGE + (255,)
    return TILE + (255,)


def pixel(px, py):
    total = [0, 0, 0, 0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            r, g, b, a = sample(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
            total = [total[0] + r * a, total[1] + g * a, total[2] + b * a, total[3] + a]
    alpha = total[3] / SAMPLES ** 2
    if alpha == 0:
        return (0, 0, 0, 0)
    return tuple(round(c / total[3]) for c in total[:3]) + (round(alpha),)


def png(rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8 bits per channel, RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def argb32(rows):
    return b"".join(bytes((b, g, r, a)) for row in rows for (r, g, b, a) in row)


if __name__ == "__main__":
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "MAINICON.argb32"), "wb") as out:
        out.write(argb32(rows))
    if sys.argv[1:2] == ["--png"]:
        with open(sys.argv[2], "wb") as out:
            out.write(png(rows))
