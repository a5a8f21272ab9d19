#!/usr/bin/env python3
"""Writes sample.png, the small picture that the example pages show: a
64 x 32 blue-to-green gradient with a white sun, as an RGB PNG written with
zlib only."""
import struct
import zlib

WIDTH, HEIGHT = 64, 32


def pixel(x, y):
    if (x - 46) ** 2 + (y - 11) ** 2 <= 36:
        return (255, 255, 255)
    return (40, 60 + 150 * y // HEIGHT, 200 - 120 * x // WIDTH)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


rows = b"".join(b"\0" + bytes(c for x in range(WIDTH) for c in pixel(x, y)) for y in range(HEIGHT))
png = (b"\x89PNG\r\n\x1a\n"
       + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(rows, 9))
       + chunk(b"IEND", b""))
with open("sample.png", "wb") as out:
    out.write(png)
