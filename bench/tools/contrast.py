#!/usr/bin/env python3
"""Contrast ratios of the game's texts and board elements, measured from the pixels of the portrait
(540x960) screenshots that bench/tools/look_shots.sh makes: bench/tools/contrast.py SHOTS_DIR...

Each element is a box of the screenshot: the most common colour in it is taken as what is behind the
element, and the colour seen at least MIN_PIXELS times that differs most from it as the element.
"""
import collections
import struct
import sys
import zlib

MIN_PIXELS = 12

# (screenshot, element, box as x0, y0, x1, y1 in pixels of a 540x960 shot)
ELEMENTS = [
    ("menu_midgame.png", "counter figures", (85, 32, 170, 72)),
    ("menu_midgame.png", "reward figures", (318, 34, 434, 70)),
    ("menu_midgame.png", "best score on a tile", (56, 326, 128, 340)),
    ("menu_midgame.png", "memorizing time on a tile", (56, 349, 128, 361)),
    ("menu_midgame.png", "price of the next chapter", (60, 472, 128, 500)),
    ("menu_midgame.png", "\"Unlock\"", (40, 500, 120, 524)),
    ("menu_midgame.png", "emblem of a locked chapter", (160, 400, 252, 520)),
    ("menu_new.png", "price and \"Unlock\", banner shown", (160, 340, 252, 395)),
    ("level_memorise.png", "empty cell on the background", (20, 160, 60, 200)),
    ("level_memorise.png", "number on its cell", (165, 180, 250, 268)),
    ("level_memorise.png", "progress square on the background", (20, 80, 70, 108)),
    ("level_tap.png", "white square on the board", (150, 160, 270, 280)),
    ("level_won.png", "level title", (170, 220, 370, 268)),
    ("level_won.png", "memorizing time", (110, 280, 222, 306)),
    ("level_won.png", "column heading", (90, 328, 150, 354)),
    ("level_won.png", "row of a tap", (200, 386, 310, 412)),
    ("level_won.png", "\"Menu\" button", (70, 750, 240, 792)),
    ("level_won.png", "\"Play\" button", (300, 750, 470, 792)),
    ("chapter_complete.png", "chapter title", (60, 318, 480, 362)),
    ("chapter_complete.png", "level reached", (190, 450, 350, 490)),
    ("game_end.png", "end-of-game line", (100, 378, 440, 436)),
]


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    i, idat = 8, b""
    while i < len(data):
        n = struct.unpack(">I", data[i:i + 4])[0]
        kind, chunk = data[i + 4:i + 8], data[i + 8:i + 8 + n]
        i += 12 + n
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", chunk[:10])
        elif kind == b"IDAT":
            idat += chunk
    if depth != 8 or colour not in (2, 6):
        raise ValueError(f"{path}: only 8-bit RGB and RGBA are read")
    bpp = 4 if colour == 6 else 3
    raw, stride = zlib.decompress(idat), width * bpp
    rows, prev, p = [], bytearray(stride), 0
    for _ in range(height):
        f, line = raw[p], bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows


def luminance(rgb):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def measure(image, box):
    width, height, bpp, rows = image
    x0, y0, x1, y1 = box
    counts = collections.Counter()
    for y in range(max(0, y0), min(height, y1)):
        row = rows[y]
        for x in range(max(0, x0), min(width, x1)):
            counts[tuple(row[x * bpp:x * bpp + 3])] += 1
    back = counts.most_common(1)[0][0]
    seen = [c for c, n in counts.items() if n >= MIN_PIXELS and c != back] or [back]
    front = max(seen, key=lambda c: ratio(c, back))
    return back, front, ratio(front, back)


def main(folders):
    for folder in folders:
        print(f"{folder}:")
        images = {}
        for shot, element, box in ELEMENTS:
            if shot not in images:
                images[shot] = read_png(f"{folder}/{shot}")
            back, front, value = measure(images[shot], box)
            print(f"  {value:5.2f}:1  {element:36s} #{'%02x%02x%02x' % front} on #{'%02x%02x%02x' % back}  ({shot})")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
