#!/usr/bin/env python3
"""Draws the sample's terrain sheets and noise. The results are checked in; run it to change them.

A tile is painted as a function of its corner mask and of a place (a, b) in its cell. Every pattern
repeats from cell to cell, and the shape of a terrain is flat across a tile's edges, so tiles join.
"""

import math
import random
import struct
import zlib
from pathlib import Path

OUTPUT = Path(__file__).resolve().parents[1] / "content/package/Assets/Sample/Terrain/Art"

TILE_W, TILE_H, PADDING = 128, 74, 2
LATTICE = [[0, 0, 0, 1, 0], [0, 1, 1, 1, 0], [1, 0, 1, 1, 1], [0, 0, 1, 0, 0], [0, 0, 0, 1, 0]]
CORNERS = [(0, 0), (1, 0), (1, 1), (0, 1)]


def rgb(text):
    return tuple(channel / 255 for channel in bytes.fromhex(text))


GRASS, GRASS_LIP = rgb("9ccb6b"), rgb("7fb356")  # the first is the ground's GrassColor
SOIL, SOIL_DARK = rgb("b98f62"), rgb("8f6b48")
SAND, PEBBLE = rgb("c9b98f"), rgb("8f8d80")
ROAD, ROAD_RIM, COBBLE = rgb("e6d2a4"), rgb("c9ad7a"), rgb("f3e6c4")


def smoothstep(low, high, x):
    t = min(max((x - low) / (high - low), 0), 1)
    return t * t * (3 - 2 * t)


def lerp(a, b, t):
    return a + (b - a) * t


def mix(first, second, t):
    return tuple(lerp(a, b, t) for a, b in zip(first, second))


def value_noise(cells, seed):
    """Smooth values from 0 to 1 that repeat with the unit square."""
    chance = random.Random(seed)
    grid = [[chance.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        (i, u), (j, v) = divmod(x * cells, 1), divmod(y * cells, 1)
        rows = [grid[int(j + k) % cells] for k in (0, 1)]
        low, high = (lerp(r[int(i) % cells], r[int(i + 1) % cells], smoothstep(0, 1, u)) for r in rows)
        return lerp(low, high, smoothstep(0, 1, v))

    return at


def scattered_points(cells, seed):
    """The two nearest of some points that repeat with the unit square: distances and own chances."""
    chance = random.Random(seed)
    grid = [[(chance.uniform(0.15, 0.85), chance.uniform(0.15, 0.85), chance.random())
             for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        x, y = x * cells, y * cells
        near = []
        for j in range(math.floor(y) - 1, math.floor(y) + 2):
            for i in range(math.floor(x) - 1, math.floor(x) + 2):
                u, v, own = grid[j % cells][i % cells]
                near.append((math.hypot(i + u - x, j + v - y), own))
        return sorted(near)[:2]

    return at


WOBBLE, STRATA = value_noise(4, 1), value_noise(14, 2)
PEBBLES, COBBLES = scattered_points(7, 3), scattered_points(5, 4)


def coverage(mask, a, b):
    """From 0 outside the terrain to 1 within it."""
    bottom, right, top, left = (mask >> bit & 1 for bit in range(4))
    u, v = smoothstep(0.1, 0.9, a), smoothstep(0.1, 0.9, b)
    even = lerp(lerp(bottom, right, u), lerp(left, top, u), v)
    return even + (WOBBLE(a, b) - 0.5) * 0.5 * even * (1 - even)


def river_depth(cover):
    return 0.45 * smoothstep(0.28, 0.62, cover) + 0.55 * smoothstep(0.45, 1, cover)


def look_into_river(mask, a, b):
    """Follows the line of sight down to the ground, so that the far bank shows its wall."""
    def cover_at(depth):
        return coverage(mask, a + (depth - 0.3) * 0.09, b + (depth - 0.3) * 0.09)

    above, below = 0, 1
    for _ in range(9):
        depth = (above + below) / 2
        above, below = (depth, below) if river_depth(cover_at(depth)) > depth else (above, depth)
    return (above if above == 0 else below), cover_at(0)


def bank_and_bed(mask, a, b):
    depth, rim = look_into_river(mask, a, b)
    (distance, size), _ = PEBBLES(a, b)
    bed = mix(SAND, PEBBLE, smoothstep(0.04, -0.04, distance - (size - 0.35) * 0.55) * 0.8)
    wall = mix(SOIL_DARK, SOIL, smoothstep(0.05, 0.3, depth) * lerp(0.6, 1, STRATA(a, b)))
    color = mix(GRASS, GRASS_LIP, smoothstep(0.16, 0.32, rim))
    color = mix(color, wall, smoothstep(0.01, 0.06, depth))
    color = mix(color, bed, smoothstep(0.34, 0.48, depth))
    return color, rim


def river(mask, a, b):
    """It must cover the hole in the ground, which is the box around each water cell."""
    color, rim = bank_and_bed(mask, a, b)
    over_hole = any(mask >> bit & 1 and abs(a - u) + abs(b - v) < 1.06
                    for bit, (u, v) in enumerate(CORNERS))
    return (*color, 1 if over_hole else smoothstep(0.1, 0.16, rim))


def pond(mask, a, b):
    """The river without the grass around it, for the cursor, which lies over roads too."""
    color, rim = bank_and_bed(mask, a, b)
    return (*color, smoothstep(0.24, 0.3, rim))


def river_data(mask, a, b):
    depth, _ = look_into_river(mask, a, b)
    return 1 - depth, smoothstep(0, 0.02, depth), 1, smoothstep(0.2, 0.7, depth)


def road(mask, a, b):
    cover = coverage(mask, a, b)
    (distance, size), _ = COBBLES(a, b)
    radius = (size - 0.3) * 0.5 * smoothstep(0.55, 0.8, cover)
    color = mix(ROAD, COBBLE, smoothstep(0.015, -0.015, distance - radius))
    color = mix(ROAD_RIM, color, smoothstep(0.5, 0.53, cover))
    # A little beyond its diamond, where the next tile draws the same.
    inside = max(abs(a - 0.5), abs(b - 0.5)) < 0.52
    return (*color, smoothstep(0.42, 0.445, cover) * inside)


def save_png(name, width, height, pixel):
    """`pixel` counts its rows from the bottom."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = (b"\0" + bytes(round(255 * value) for x in range(width) for value in pixel(x, y))
            for y in reversed(range(height)))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    (OUTPUT / name).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                                chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def save_padded_sheet(name, paint, scale=1):
    cell_w, cell_h = TILE_W + 2 * PADDING, TILE_H + 2 * PADDING

    def pixel(x, y):
        (column, u), (row, v) = divmod((x + 0.5) / scale, cell_w), divmod((y + 0.5) / scale, cell_h)
        mask = sum(LATTICE[int(row) + j][int(column) + i] << bit for bit, (i, j) in enumerate(CORNERS))
        across, up = (u - PADDING) / TILE_W - 0.5, (v - PADDING) / TILE_H
        return paint(mask, up + across, up - across)

    save_png(name, 4 * cell_w * scale, 4 * cell_h * scale, pixel)


def save_tiling(name, side, paint):
    save_png(name, side, side, lambda x, y: paint(x / side, y / side))


def main():
    OUTPUT.mkdir(parents=True, exist_ok=True)
    save_padded_sheet("river.png", river)
    save_padded_sheet("pond.png", pond)
    save_padded_sheet("river_data.png", river_data)
    save_padded_sheet("road.png", road, scale=2)

    red, green, net = value_noise(8, 5), value_noise(8, 6), scattered_points(9, 7)
    save_tiling("flow_noise.png", 128, lambda x, y: (red(x, y), green(x + 0.06, y + 0.06), 0, 1))

    def caustic(x, y):
        (first, _), (second, _) = net(x + red(x, y) * 0.05, y + green(x, y) * 0.05)
        return (*[smoothstep(0.24, 0, second - first)] * 3, 1)

    save_tiling("caustics.png", 256, caustic)


if __name__ == "__main__":
    main()
