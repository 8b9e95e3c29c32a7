#!/usr/bin/env python3
"""Draws the standalone window's 128 x 128 icon (the logo's knob on the window colour) as a PNG.
Pure Python so it needs nothing beyond the standard library: run it to remake resources/brasmote_icon.png."""
import math, struct, sys, zlib

SIZE, SS = 128, 4  # supersampled for smooth edges
BG = (0x1b, 0x1b, 0x1e)
BODY = (0x2a, 0x2a, 0x30)
RIM = (0x10, 0x10, 0x12)
GOLD = (0xe2, 0xb5, 0x52)
WHITE = (0xf2, 0xf2, 0xf4)

def colour_at(x, y):
    c = SIZE / 2
    dx, dy = x - c, y - c
    r = math.hypot(dx, dy)
    # rounded square background with 24 px corners
    qx, qy = max(abs(dx) - (c - 24), 0), max(abs(dy) - (c - 24), 0)
    if math.hypot(qx, qy) > 24:
        return None
    if r > 50:
        return BG
    if r > 46:
        return RIM
    angle = math.degrees(math.atan2(dx, -dy))  # 0 at the top, clockwise positive
    if 32 < r < 40 and -135 <= angle <= 60:
        return GOLD
    # pointer from the centre toward 60 degrees
    a = math.radians(60)
    ux, uy = math.sin(a), -math.cos(a)
    along = dx * ux + dy * uy
    across = abs(-dx * uy + dy * ux)
    if -4 < along < 38 and across < 3.5:
        return WHITE
    if r < 6:
        return WHITE
    return BODY

rows = []
for y in range(SIZE):
    row = bytearray([0])
    for x in range(SIZE):
        acc = [0, 0, 0, 0]
        for sy in range(SS):
            for sx in range(SS):
                col = colour_at(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS)
                if col is not None:
                    acc[0] += col[0]; acc[1] += col[1]; acc[2] += col[2]; acc[3] += 255
        n = SS * SS
        alpha = acc[3] // n
        covered = max(acc[3] // 255, 1)
        row += bytes([acc[0] // covered, acc[1] // covered, acc[2] // covered, alpha])
    rows.append(bytes(row))

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
open(sys.argv[1] if len(sys.argv) > 1 else "resources/brasmote_icon.png", "wb").write(png)
