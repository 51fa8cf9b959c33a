#!/usr/bin/env python3
"""Draws the placeholder art of a sprite sheet: reads the sheet description (our JSON
"plist": texture name and frame rectangles) and writes its texture as a PNG in which every
frame is a filled panel with a darker border, so a window drawn with it shows its layout.

    tools/placeholder_sheet.py res/image/share/SharedSource.plist
"""
import json
import struct
import sys
import zlib
from pathlib import Path


def colour_of(name):
    h = zlib.crc32(name.encode()) & 0xFFFFFF
    return (96 + (h & 0x7F), 96 + ((h >> 8) & 0x7F), 96 + ((h >> 16) & 0x7F))


def write_png(path, width, height, pixels):
    rows = b"".join(b"\0" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    path.write_bytes(png)


def main(sheet_path):
    sheet_path = Path(sheet_path)
    sheet = json.loads(sheet_path.read_text(encoding="utf-8"))
    frames = sheet["frames"]
    width = max(f["rect"][0] + f["rect"][2] for f in frames.values())
    height = max(f["rect"][1] + f["rect"][3] for f in frames.values())
    pixels = bytearray(width * height * 4)
    for name, f in frames.items():
        x0, y0, w, h = f["rect"]
        r, g, b = colour_of(name)
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                edge = x - x0 < 3 or y - y0 < 3 or x0 + w - 1 - x < 3 or y0 + h - 1 - y < 3
                i = (y * width + x) * 4
                pixels[i:i + 4] = bytes((r // 2, g // 2, b // 2, 255) if edge else (r, g, b, 230))
    write_png(sheet_path.with_name(sheet["texture"]), width, height, pixels)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
