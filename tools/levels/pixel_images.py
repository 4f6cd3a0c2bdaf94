#!/usr/bin/env python3
"""Writes the small pixel images of assets/levels/images/: pictures whose pixels the level builder
turns into objects laid out on the floor (a coin star, an arrow, a heart, a ring of blocks).
Standard library only (zlib + struct). Run from the repository root:
    python3 tools/levels/pixel_images.py
A transparent pixel places nothing; any other colour places one object of that colour."""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "levels", "images")

# One letter per pixel; '.' is transparent.
PALETTE = {
    "y": (255, 205, 40, 255),
    "r": (235, 70, 90, 255),
    "b": (70, 140, 255, 255),
    "w": (255, 255, 255, 255),
    "g": (90, 200, 110, 255),
}

PICTURES = {
    "star": [
        "...y...",
        "...y...",
        "yyyyyyy",
        ".yyyyy.",
        "..yyy..",
        ".yy.yy.",
        "y.....y",
    ],
    "arrow": [
        "..w..",
        ".www.",
        "wwwww",
        "..w..",
        "..w..",
        "..w..",
    ],
    "heart": [
        ".rr.rr.",
        "rrrrrrr",
        "rrrrrrr",
        ".rrrrr.",
        "..rrr..",
        "...r...",
    ],
    "ring": [
        ".bbbb.",
        "b....b",
        "b.gg.b",
        "b.gg.b",
        "b....b",
        ".bbbb.",
    ],
}


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(rows):
    height = len(rows)
    width = len(rows[0])
    raw = b""
    for row in rows:
        raw += b"\x00" + b"".join(bytes(PALETTE.get(c, (0, 0, 0, 0))) for c in row)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, rows in PICTURES.items():
        assert all(len(r) == len(rows[0]) for r in rows), name
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(png(rows))


if __name__ == "__main__":
    main()
