#!/usr/bin/env python3
"""Draws the search application's bitmaps and its icon (outputs committed under art/)."""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from pixel_art import Canvas, info_header, write_bmp as write_bmp_at  # noqa: E402

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "art")

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
RED = (255, 0, 0)
DARK_RED = (170, 0, 0)
GREEN = (40, 170, 40)
DARK_GREEN = (0, 100, 0)
BLUE = (0, 60, 123)
MID_BLUE = (84, 112, 164)
LIGHT_BLUE = (212, 222, 244)
LINE_BLUE = (120, 149, 202)
STRIP = (162, 181, 217)
BUTTON = (230, 236, 248)
GREY = (128, 128, 128)
LIGHT_GREY = (200, 200, 200)
PAPER = (250, 250, 240)
GOLD = (230, 180, 20)
BROWN = (150, 90, 30)
SKIN = (240, 200, 160)
LIST_BACK = (244, 244, 244)


PALETTE = {"k": BLACK, "w": WHITE, "r": RED, "R": DARK_RED, "g": GREEN, "G": DARK_GREEN, "b": BLUE,
           "m": MID_BLUE, "s": GREY, "l": LIGHT_GREY, "p": PAPER, "y": GOLD, "n": BROWN, "f": SKIN}


# The 16 colours of the classic 4-bit palette; the 256-colour images add a ramp of blues.
VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
         (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
         (0, 255, 255), (255, 255, 255)]


def palette_256():
    colours = list(VGA16)
    for r in range(0, 256, 51):
        for g in range(0, 256, 51):
            for b in range(0, 256, 51):
                colours.append((r, g, b))
    colours += [LIGHT_BLUE, LINE_BLUE, MID_BLUE, BLUE, GOLD, SKIN, PAPER, GREEN, DARK_GREEN]
    while len(colours) < 256:
        colours.append((0, 0, 0))
    return colours[:256]


def nearest(palette, colour):
    return min(range(len(palette)), key=lambda i: sum((a - b) ** 2 for a, b in zip(palette[i], colour)))


def write_bmp(name, canvas):
    write_bmp_at(os.path.join(HERE, name), canvas)


def icon_image(canvas, bits):
    """One icon directory image: header, palette, indexed XOR rows and the AND mask (None is transparent)."""
    palette = VGA16 if bits == 4 else palette_256()
    w, h = canvas.width, canvas.height
    stride = ((w * bits + 31) // 32) * 4
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray()
        indices = [0 if c is None else nearest(palette, c) for c in canvas.pixels[y]]
        if bits == 8:
            row += bytes(indices)
        else:
            for x in range(0, w, 2):
                row.append((indices[x] << 4) | (indices[x + 1] if x + 1 < w else 0))
        xor += row + b"\x00" * (stride - len(row))
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(0, w, 8):
            byte = 0
            for bit in range(8):
                if x + bit < w and canvas.pixels[y][x + bit] is None:
                    byte |= 0x80 >> bit
            row.append(byte)
        mask += row + b"\x00" * (mask_stride - len(row))
    colour_table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    header = info_header(w, h * 2, bits, len(xor) + len(mask), len(palette))
    return header + colour_table + bytes(xor) + bytes(mask)


def write_ico(name, images):
    """images: (canvas, bits) pairs."""
    datas = [(canvas, bits, icon_image(canvas, bits)) for canvas, bits in images]
    out = struct.pack("<HHH", 0, 1, len(datas))
    offset = 6 + 16 * len(datas)
    for canvas, bits, data in datas:
        colours = 16 if bits == 4 else 0
        out += struct.pack("<BBBBHHII", canvas.width, canvas.height, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
    for _, _, data in datas:
        out += data
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(out)


def magnifier(c, cx, cy, radius, handle):
    """A lens with a brown handle towards the lower right."""
    c.disc(cx, cy, radius, (220, 235, 255))
    c.ring(cx, cy, radius, BLUE, 1.6)
    d = radius * 0.72
    for t in range(handle):
        x, y = cx + d + t * 0.8, cy + d + t * 0.8
        c.put(round(x), round(y), BROWN)
        c.put(round(x) + 1, round(y), BROWN)
        c.put(round(x), round(y) + 1, BROWN)


def search_tab():
    c = Canvas(45, 28, LIGHT_BLUE)
    # A tab that opens downwards into the band: slanted sides, rounded top, open bottom.
    for y in range(2, 28):
        inset = max(0, 6 - y) if y < 6 else 0
        left, right = 3 + inset + (1 if y < 4 else 0), 43 - inset - (1 if y < 4 else 0)
        c.fill(left, y, right, y + 1, WHITE)
        c.put(left - 1, y, LINE_BLUE)
        c.put(right, y, LINE_BLUE)
    c.line(6, 1, 38, 1, LINE_BLUE)
    c.put(5, 2, LINE_BLUE)
    c.put(39, 2, LINE_BLUE)
    c.put(0, 27, LINE_BLUE)
    c.put(1, 27, LINE_BLUE)
    magnifier(c, 19, 12, 6, 8)
    return c


def button(framed, background=STRIP):
    """A 19 x 19 button face: framed (raised, light) when on, the bare background when off."""
    c = Canvas(19, 19, background)
    if framed:
        c.fill(1, 1, 18, 18, BUTTON)
        c.frame(0, 0, 19, 19, MID_BLUE)
        c.line(1, 1, 17, 1, WHITE)
        c.line(1, 1, 1, 17, WHITE)
    return c


def start_button():
    c = button(True)
    c.art(3, 4, [
        "......g.....",
        "......gg....",
        "......ggg...",
        "gggggggggg..",
        "ggggggggggg.",
        "gggggggggggG",
        "gggggggggggG",
        "ggggggggggG.",
        "GGGGGGgggG..",
        "......ggG...",
        "......gG....",
        "......G.....",
    ], PALETTE)
    return c


def clear_button():
    c = button(True)
    c.fill(4, 2, 14, 17, PAPER)
    c.frame(4, 2, 14, 17, GREY)
    for y in (5, 7, 9, 11, 13):
        c.line(6, y, 11, y, LIGHT_GREY)
    for i in range(9):
        for dx in (0, 1):
            c.put(7 + i + dx, 7 + i, RED)
            c.put(15 - i + dx, 7 + i, RED)
    return c


def gear_button():
    c = button(True)
    cx, cy = 9, 9
    for y in range(19):
        for x in range(19):
            d = math.hypot(x - cx, y - cy)
            angle = math.atan2(y - cy, x - cx)
            tooth = math.cos(angle * 8) > 0.2
            if d <= 4.5 or (d <= 7 and tooth):
                c.put(x, y, GREY if d > 2 else BUTTON)
            if 4.5 < d <= 5.5 and not tooth:
                c.put(x, y, GREY)
    c.ring(cx, cy, 2, (70, 70, 70), 1.2)
    return c


def calendar_page(c, left, top, width, height):
    c.fill(left, top, left + width, top + height, WHITE)
    c.frame(left, top, left + width, top + height, BLUE)
    c.fill(left, top, left + width, top + 3, RED)
    for y in range(top + 4, top + height - 1, 2):
        for x in range(left + 2, left + width - 1, 2):
            c.put(x, y, GREY)


def contact_card(c, left, top, width, height):
    c.fill(left, top, left + width, top + height, PAPER)
    c.frame(left, top, left + width, top + height, BROWN)
    head = left + width // 3
    c.disc(head, top + height // 2 - 1, max(1, height // 5), SKIN)
    c.fill(head - max(1, width // 6), top + height - 3, head + max(1, width // 6) + 1, top + height - 1, BLUE)
    for y in range(top + 2, top + height - 2, 2):
        c.line(left + width // 2 + 1, y, left + width - 3, y, GREY)


def clipboard(c, left, top, width, height):
    c.fill(left, top + 1, left + width, top + height, BROWN)
    c.fill(left + 1, top + 2, left + width - 1, top + height - 1, WHITE)
    c.fill(left + width // 2 - 2, top, left + width // 2 + 2, top + 2, GREY)
    # the tick
    mid_x, base_y = left + width // 2 - 1, top + height - 3
    c.line(left + 2, base_y - 2, mid_x, base_y, GREEN)
    c.line(mid_x, base_y, left + width - 2, top + 3, GREEN)
    c.line(left + 2, base_y - 3, mid_x, base_y - 1, GREEN)
    c.line(mid_x, base_y - 1, left + width - 2, top + 2, GREEN)


QUESTION = [
    ".bbb.",
    "b...b",
    "....b",
    "...b.",
    "..b..",
    "..b..",
    ".....",
    "..b..",
]
ANGLE_RIGHT = ["b...", ".b..", "..b.", "...b", "..b.", ".b..", "b..."]
ANGLE_LEFT = ["...b", "..b.", ".b..", "b...", ".b..", "..b.", "...b"]


def match_start(framed):
    c = button(framed)
    c.art(3, 6, ANGLE_RIGHT, PALETTE)
    c.art(10, 5, QUESTION, PALETTE)
    return c


def match_anywhere(framed):
    c = button(framed)
    c.art(2, 6, ANGLE_RIGHT, PALETTE)
    c.art(7, 5, QUESTION, PALETTE)
    c.art(13, 6, ANGLE_LEFT, PALETTE)
    return c


def toggle(framed, draw):
    c = button(framed)
    draw(c)
    if not framed:
        # off: the picture greyed out
        for y in range(19):
            for x in range(19):
                r, g, b = c.pixels[y][x]
                if (r, g, b) != STRIP:
                    v = (r + g + b) // 3
                    c.pixels[y][x] = ((v + STRIP[0]) // 2, (v + STRIP[1]) // 2, (v + STRIP[2]) // 2)
    return c


def chevron(down):
    c = Canvas(13, 12, RED)
    c.fill(1, 1, 12, 11, MID_BLUE)
    c.fill(0, 2, 13, 10, MID_BLUE)
    c.fill(2, 0, 11, 12, MID_BLUE)
    rows = ["b.........b", ".b.......b.", "..b.....b..", "...b...b...", "....b.b....", ".....b....."]
    for i, row in enumerate(rows):
        y = 3 + i if down else 8 - i
        for x, ch in enumerate(row):
            if ch == "b":
                c.put(1 + x, y, WHITE)
                c.put(1 + x, y + (-1 if down else 1), WHITE)
    return c


def busy(frame):
    c = Canvas(12, 12, (180, 180, 180))
    start = 0 if frame == 0 else 90
    c.ring(5.5, 5.5, 4.2, BLUE, 1.6, (start + 20) % 360, (start + 160) % 360)
    c.ring(5.5, 5.5, 4.2, BLUE, 1.6, (start + 200) % 360, (start + 340) % 360)
    # arrow heads at the end of each arc
    for base in (start + 160, start + 340):
        a = math.radians(base)
        x, y = 5.5 + 4.2 * math.cos(a), 5.5 + 4.2 * math.sin(a)
        c.disc(x, y, 1.3, BLUE)
    return c


def app_icon(size):
    c = Canvas(size, size, None)
    c.pixels = [[None] * size for _ in range(size)]
    s = size / 32
    contact = Canvas(size, size, None)
    c.fill(round(2 * s), round(4 * s), round(24 * s), round(26 * s), PAPER)
    c.frame(round(2 * s), round(4 * s), round(24 * s), round(26 * s), BROWN)
    for y in range(round(9 * s), round(23 * s), max(1, round(3 * s))):
        c.line(round(5 * s), y, round(20 * s), y, GREY)
    magnifier(c, 19 * s, 18 * s, 7 * s, max(3, round(10 * s)))
    del contact
    return c


def main():
    os.makedirs(HERE, exist_ok=True)
    write_bmp("search_tab.bmp", search_tab())
    write_bmp("start_search.bmp", start_button())
    write_bmp("clear_results.bmp", clear_button())
    write_bmp("options.bmp", gear_button())
    for framed, suffix in ((True, "on"), (False, "off")):
        write_bmp(f"calendar_{suffix}.bmp", toggle(framed, lambda c: calendar_page(c, 4, 4, 11, 11)))
        write_bmp(f"contacts_{suffix}.bmp", toggle(framed, lambda c: contact_card(c, 3, 5, 13, 9)))
        write_bmp(f"tasks_{suffix}.bmp", toggle(framed, lambda c: clipboard(c, 5, 3, 9, 13)))
        write_bmp(f"match_start_{suffix}.bmp", match_start(framed))
        write_bmp(f"match_anywhere_{suffix}.bmp", match_anywhere(framed))
    write_bmp("chevron_down.bmp", chevron(True))
    write_bmp("chevron_up.bmp", chevron(False))
    small = Canvas(12, 11, LIST_BACK)
    contact_card(small, 0, 1, 12, 9)
    write_bmp("row_contact.bmp", small)
    small = Canvas(11, 11, LIST_BACK)
    calendar_page(small, 0, 0, 11, 11)
    write_bmp("row_appointment.bmp", small)
    small = Canvas(11, 11, LIST_BACK)
    clipboard(small, 1, 0, 9, 11)
    write_bmp("row_task.bmp", small)
    write_bmp("busy_1.bmp", busy(0))
    write_bmp("busy_2.bmp", busy(1))
    write_ico("norvane.ico", [(app_icon(32), 4), (app_icon(32), 8), (app_icon(16), 4), (app_icon(16), 8)])


if __name__ == "__main__":
    main()
