#!/usr/bin/env python3
"""Draws the Vantorel logo and writes assets/logo.png (512x512 RGBA) and assets/app.ico
(16, 20, 24, 32, 40, 48, 64, 128 and 256 pixels, each a PNG-compressed 32-bit image).

The mark: a rounded tile in a sky-to-blue gradient with a soft top sheen, a white "V" whose
left stroke is translucent (the old, removed layer) and whose right stroke is solid (what
stays), and a four-point sparkle for "clean". Every size is drawn from the vector shapes at
its own resolution, not scaled down from the large image; below 32 pixels the sparkle is
left out because it would only blur.

Standard library only (zlib, struct, math); the output is deterministic.
Usage: tools/make-logo.py [output folder, default: assets beside this script's parent]
"""

import math
import os
import struct
import sys
import zlib

TOP_LEFT = (0x38, 0xBD, 0xF8)      # sky
BOTTOM_RIGHT = (0x1D, 0x4E, 0xD8)  # deep blue
WHITE = (255, 255, 255)

TILE_HALF = 0.47       # the tile spans 0.03..0.97 of the image
TILE_RADIUS = 0.22
STROKE = 0.068         # half the width of the V strokes
V_LEFT = ((0.285, 0.315), (0.465, 0.715))
V_RIGHT = ((0.465, 0.715), (0.650, 0.375))
SPARKLE_CENTRE = (0.765, 0.245)
SPARKLE_RADIUS = 0.105
ICON_SIZES = (16, 20, 24, 32, 40, 48, 64, 128, 256)


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def rounded_square_distance(u, v):
    """Signed distance (units of the image side) to the tile's edge; negative inside."""
    qx = abs(u - 0.5) - (TILE_HALF - TILE_RADIUS)
    qy = abs(v - 0.5) - (TILE_HALF - TILE_RADIUS)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    inside = min(max(qx, qy), 0.0)
    return outside + inside - TILE_RADIUS


def capsule_distance(u, v, a, b, radius):
    ax, ay = a
    bx, by = b
    px, py = u - ax, v - ay
    dx, dy = bx - ax, by - ay
    h = clamp((px * dx + py * dy) / (dx * dx + dy * dy))
    return math.hypot(px - dx * h, py - dy * h) - radius


def in_sparkle(u, v):
    """A four-point star: |x|^0.5 + |y|^0.5 <= r^0.5 around the centre."""
    x = abs(u - SPARKLE_CENTRE[0])
    y = abs(v - SPARKLE_CENTRE[1])
    return math.sqrt(x) + math.sqrt(y) <= math.sqrt(SPARKLE_RADIUS)


def coverage(distance, size):
    """Anti-aliased coverage of a pixel whose centre lies `distance` (image units) from an edge."""
    return clamp(0.5 - distance * size)


def over(dst, colour, alpha):
    """Straight-alpha source-over of `colour` at `alpha` onto dst = [r, g, b, a] (floats 0..1)."""
    if alpha <= 0:
        return
    r, g, b, a = dst
    out_a = alpha + a * (1 - alpha)
    for i, c in enumerate(colour):
        dst[i] = (c / 255 * alpha + dst[i] * a * (1 - alpha)) / out_a
    dst[3] = out_a


def render(size):
    """RGBA rows (bytes) of the logo at size x size pixels."""
    with_sparkle = size >= 32
    # Thin strokes vanish at the small sizes: keep them at least 2.2 pixels wide.
    stroke = max(STROKE, 1.1 / size)
    sparkle_box = (
        int((SPARKLE_CENTRE[0] - SPARKLE_RADIUS) * size) - 1,
        int((SPARKLE_CENTRE[0] + SPARKLE_RADIUS) * size) + 2,
        int((SPARKLE_CENTRE[1] - SPARKLE_RADIUS) * size) - 1,
        int((SPARKLE_CENTRE[1] + SPARKLE_RADIUS) * size) + 2,
    )
    samples = 5
    rows = []
    for y in range(size):
        row = bytearray()
        v = (y + 0.5) / size
        for x in range(size):
            u = (x + 0.5) / size
            pixel = [0.0, 0.0, 0.0, 0.0]
            tile = coverage(rounded_square_distance(u, v), size)
            if tile > 0:
                t = clamp(u * 0.45 + v * 0.55)
                colour = tuple(a + (b - a) * t for a, b in zip(TOP_LEFT, BOTTOM_RIGHT))
                over(pixel, colour, tile)
                # The sheen: a large soft circle above the tile, light on its upper part.
                sheen = coverage(math.hypot(u - 0.5, v + 0.62) - 1.0, size)
                over(pixel, WHITE, 0.10 * sheen * tile)
                over(pixel, WHITE, 0.72 * coverage(capsule_distance(u, v, *V_LEFT, stroke), size))
                over(pixel, WHITE, coverage(capsule_distance(u, v, *V_RIGHT, stroke), size))
                if with_sparkle and sparkle_box[0] <= x < sparkle_box[1] and sparkle_box[2] <= y < sparkle_box[3]:
                    hits = sum(
                        in_sparkle((x + (i + 0.5) / samples) / size, (y + (j + 0.5) / samples) / size)
                        for i in range(samples)
                        for j in range(samples)
                    )
                    over(pixel, WHITE, hits / (samples * samples))
            row += bytes(round(clamp(c) * 255) for c in pixel)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)  # filter type 0 on every row
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def ico(images):
    """images: list of (size, png bytes)."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b""
    data = b""
    for size, image in images:
        side = 0 if size >= 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset + len(data))
        data += image
    return header + entries + data


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(here), "assets")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "logo.png"), "wb") as f:
        f.write(png(512, render(512)))
    with open(os.path.join(out, "app.ico"), "wb") as f:
        f.write(ico([(size, png(size, render(size))) for size in ICON_SIZES]))


if __name__ == "__main__":
    main()
