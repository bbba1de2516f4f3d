#!/usr/bin/env python3
"""Draws the calendar, tasks and special events views' icons and counter glyphs (outputs committed)."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "views")

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
RED = (255, 0, 0)
GOLD = (230, 180, 20)
DARK_GOLD = (150, 110, 0)
BLUE = (0, 70, 220)
GREY = (128, 128, 128)
PAPER = (250, 250, 235)
BROWN = (150, 90, 30)


def rows_of(width, height, value_at):
    """24-bit DIB rows, bottom-up, each padded to 4 bytes."""
    out = bytearray()
    stride = ((width * 24 + 31) // 32) * 4
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = value_at(x, y)
            row += bytes((b, g, r))
        out += row + b"\x00" * (stride - len(row))
    return bytes(out)


def mask_of(width, height, transparent_at):
    out = bytearray()
    stride = ((width + 31) // 32) * 4
    for y in range(height - 1, -1, -1):
        row = bytearray()
        acc, n = 0, 0
        for x in range(width):
            acc = (acc << 1) | (1 if transparent_at(x, y) else 0)
            n += 1
            if n == 8:
                row.append(acc)
                acc, n = 0, 0
        if n:
            row.append(acc << (8 - n))
        out += row + b"\x00" * (stride - len(row))
    return bytes(out)


def info_header(width, height, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, image_size, 2835, 2835, 0, 0)


def picture(art):
    """art: rows of characters; returns (width, height, lookup(x, y) -> colour or None)."""
    width, height = len(art[0]), len(art)
    assert all(len(row) == width for row in art), art
    return width, height, lambda x, y: PALETTE[art[y][x]]


PALETTE = {
    ".": None, "k": BLACK, "w": WHITE, "r": RED, "g": GOLD, "d": DARK_GOLD, "b": BLUE,
    "s": GREY, "p": PAPER, "n": BROWN,
}


def write_ico(name, art):
    width, height, colour = picture(art)
    pixels = rows_of(width, height, lambda x, y: colour(x, y) or BLACK)
    mask = mask_of(width, height, lambda x, y: colour(x, y) is None)
    data = info_header(width, height * 2, len(pixels) + len(mask)) + pixels + mask
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width, height, 0, 0, 1, 24, len(data), 6 + 16)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(head + entry + data)


def write_bmp(name, art):
    width, height, colour = picture(art)
    pixels = rows_of(width, height, lambda x, y: colour(x, y) or WHITE)
    header = info_header(width, height, len(pixels))
    offset = 14 + len(header)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + header + pixels)


BELL = [  # 11 x 11: a reminder bell
    ".....d.....",
    "....ggg....",
    "...ggggg...",
    "..gggwggg..",
    "..ggwgggg..",
    "..ggggggg..",
    "..ggggggg..",
    ".ggggggggg.",
    "ddddddddddd",
    "....ddd....",
    ".....d.....",
]

KEY = [  # 11 x 11: a key, private item
    "...........",
    ".ggg.......",
    "g...g......",
    "g...gggggg.",
    "g...ggdgdg.",
    ".ggg...d.d.",
    "...........",
    "...........",
    "...........",
    "...........",
    "...........",
]

EXCLAMATION = [  # 5 x 12: high importance
    ".rrr.",
    "rrrrr",
    "rrrrr",
    ".rrr.",
    ".rrr.",
    ".rrr.",
    "..r..",
    "..r..",
    ".....",
    ".rrr.",
    ".rrr.",
    ".....",
]

ARROW_DOWN = [  # 9 x 12: low importance
    "...bbb...",
    "...bbb...",
    "...bbb...",
    "...bbb...",
    "...bbb...",
    "...bbb...",
    "bbbbbbbbb",
    ".bbbbbbb.",
    "..bbbbb..",
    "...bbb...",
    "....b....",
    ".........",
]

CALENDAR_PAGE = [  # 10 x 10: appointment counter glyph
    "wkwwwwwwkw",
    "kkkkkkkkkk",
    "kbbbbbbbbk",
    "kppppppppk",
    "kpspspsppk",
    "kpppprrrpk",
    "kpspsrrrpk",
    "kpppprrrpk",
    "kppppppppk",
    "kkkkkkkkkk",
]

CLIPBOARD = [  # 10 x 10: task counter glyph, a clipboard with a red tick
    "nnnkkkknnn",
    "nppkwwkppn",
    "nppppppprn",
    "npppppprrn",
    "npppppprpn",
    "nrppppprpn",
    "nrrpprrppn",
    "npprrrpppn",
    "nppprppppn",
    "nnnnnnnnnn",
]


def main():
    os.makedirs(HERE, exist_ok=True)
    write_ico("reminder.ico", BELL)
    write_ico("private.ico", KEY)
    write_ico("high_importance.ico", EXCLAMATION)
    write_ico("low_importance.ico", ARROW_DOWN)
    write_bmp("appointment_glyph.bmp", CALENDAR_PAGE)
    write_bmp("task_glyph.bmp", CLIPBOARD)


if __name__ == "__main__":
    main()
