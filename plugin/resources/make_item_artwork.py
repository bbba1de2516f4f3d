#!/usr/bin/env python3
"""Draws the item's header bitmaps (tabs, tools button, sort and category boxes) and chevrons (outputs committed)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import pixel_art  # noqa: E402

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "item")

KEY = (255, 0, 0)  # the colour key: transparent when drawn
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
LIGHT_TILE = (226, 232, 244)
BLUE_TILE = (52, 96, 186)
FRAME = (84, 112, 164)
PAGE = (250, 250, 250)
PAGE_TOP = (200, 40, 40)
DARK = (40, 60, 110)
GREY = (120, 120, 120)
BOARD = (170, 120, 60)
CLIP = (150, 150, 160)
TICK = (20, 140, 40)
ALERT = (230, 20, 20)
SKIN = (240, 200, 160)
SHIRT = (60, 110, 200)
SHIRT2 = (40, 150, 90)
GREEN = (30, 170, 40)
BOX = (198, 220, 246)
BOX_EDGE = (120, 160, 210)
WINDOW_BAR = (40, 80, 170)
CHEVRON = (0, 60, 123)


class Canvas(pixel_art.Canvas):
    """A canvas on the colour key, so what is not drawn is transparent."""

    def __init__(self, width, height):
        super().__init__(width, height, KEY)

    def round_corners(self):
        """Gives back the key colour to the corner pixels, so the tile reads as rounded."""
        w, h = self.width, self.height
        for x, y in ((0, 0), (1, 0), (0, 1), (w - 1, 0), (w - 2, 0), (w - 1, 1),
                     (0, h - 1), (1, h - 1), (0, h - 2), (w - 1, h - 1), (w - 2, h - 1), (w - 1, h - 2)):
            self.put(x, y, KEY)


def tile(width, height, colour):
    c = Canvas(width, height)
    c.fill(0, 0, width, height, colour)
    c.frame(0, 0, width, height, FRAME)
    c.round_corners()
    return c


def alert(c, x, y, tall):
    """A red exclamation mark with its top-left at (x, y)."""
    c.fill(x, y, x + 2, y + tall - 3, ALERT)
    c.fill(x, y + tall - 2, x + 2, y + tall, ALERT)


def calendar_page(c, x, y, w, h, grid):
    c.fill(x, y, x + w, y + h, PAGE)
    c.frame(x, y, x + w, y + h, grid)
    c.fill(x, y, x + w, y + 3, PAGE_TOP)
    for gy in range(y + 5, y + h - 1, 3):
        for gx in range(x + 2, x + w - 1, 3):
            c.put(gx, gy, grid)


def clipboard(c, x, y, w, h, tick):
    c.fill(x, y + 1, x + w, y + h, BOARD)
    c.fill(x + 2, y + 3, x + w - 2, y + h - 1, PAGE)
    c.fill(x + w // 2 - 2, y, x + w // 2 + 2, y + 3, CLIP)
    if tick:
        mid = x + w // 2
        for i in range(3):
            c.put(x + 3 + i, y + h - 6 + i, TICK)
        for i in range(5):
            c.put(mid - 1 + i, y + h - 5 - i, TICK)


def person(c, x, y, shirt):
    c.fill(x + 2, y, x + 6, y + 4, SKIN)
    c.fill(x, y + 5, x + 8, y + 11, shirt)


def card(c, x, y, w, h, ink):
    c.fill(x, y, x + w, y + h, PAGE)
    c.frame(x, y, x + w, y + h, ink)
    c.fill(x + 2, y + 2, x + 5, y + 6, ink)
    c.fill(x + 6, y + 3, x + w - 2, y + 4, ink)
    c.fill(x + 2, y + h - 4, x + w - 2, y + h - 3, ink)


def large_calendar(shown):
    c = tile(24, 20, BLUE_TILE if shown else LIGHT_TILE)
    calendar_page(c, 5, 3, 14, 14, DARK)
    return c


def large_tasks(shown, flagged):
    c = tile(24, 20, BLUE_TILE if shown else LIGHT_TILE)
    clipboard(c, 6, 2, 12, 16, tick=not flagged)
    if flagged:
        alert(c, 11, 6, 9)
    return c


def large_people(shown, flagged):
    c = tile(24, 20, BLUE_TILE if shown else LIGHT_TILE)
    person(c, 3, 4, SHIRT)
    person(c, 11, 5, SHIRT2)
    if flagged:
        alert(c, 20, 3, 12)
    return c


def small_calendar(dark):
    c = Canvas(15, 14)
    calendar_page(c, 1, 1, 13, 12, DARK if dark else GREY)
    if dark:
        c.fill(1, 1, 14, 4, DARK)
    return c


def small_clipboard(dark, flagged):
    c = Canvas(15, 14)
    clipboard(c, 2, 0, 11, 14, tick=not flagged)
    if dark:
        c.frame(2, 1, 13, 14, DARK)
    if flagged:
        alert(c, 7, 4, 8)
    return c


def small_card(dark, flagged):
    c = Canvas(15, 14)
    card(c, 1, 2, 13, 10, DARK if dark else GREY)
    if flagged:
        alert(c, 11, 3, 8)
    return c


def tools_button():
    c = Canvas(14, 14)
    for left, top in ((0, 0), (5, 5)):
        c.fill(left, top, left + 9, top + 9, WHITE)
        c.frame(left, top, left + 9, top + 9, FRAME)
        c.fill(left, top, left + 9, top + 2, WINDOW_BAR)
    return c


def triangle(pointing_down):
    c = Canvas(9, 14)
    for row in range(5):
        y = 5 + row if pointing_down else 9 - row
        c.fill(row, y, 9 - row, y + 1, GREEN)
    return c


def rounded_box(width):
    c = Canvas(width, 14)
    c.fill(0, 0, width, 14, BOX)
    c.frame(0, 0, width, 14, BOX_EDGE)
    c.round_corners()
    return c


def chevron(pointing_down):
    c = Canvas(13, 12)
    for row in range(6):
        y = 3 + row if pointing_down else 8 - row
        for x in (row, 12 - row):
            c.fill(x, y, x + 1, y + 2, CHEVRON)
    return c


def main():
    os.makedirs(HERE, exist_ok=True)
    pictures = {
        "special_events_large.bmp": large_people(False, False),        # 124
        "calendar_large.bmp": large_calendar(False),                     # 125
        "tasks_large.bmp": large_tasks(False, False),                    # 126
        "special_events_large_shown.bmp": large_people(True, False),    # 127
        "calendar_large_shown.bmp": large_calendar(True),                # 128
        "tasks_large_shown.bmp": large_tasks(True, False),               # 129
        "special_events_large_today.bmp": large_people(False, True),    # 132
        "tasks_large_today.bmp": large_tasks(False, True),               # 139
        "calendar_small.bmp": small_calendar(False),                     # 142
        "tasks_small.bmp": small_clipboard(False, False),                # 143
        "special_events_small.bmp": small_card(False, False),            # 144
        "special_events_small_shown.bmp": small_card(True, False),       # 145
        "calendar_small_shown.bmp": small_calendar(True),                # 146
        "tasks_small_shown.bmp": small_clipboard(True, False),           # 147
        "special_events_small_today.bmp": small_card(False, True),       # 149
        "tasks_small_today.bmp": small_clipboard(False, True),           # 150
        "sort_descending.bmp": triangle(True),                           # 160
        "sort_ascending.bmp": triangle(False),                           # 161
        "sort_key_box.bmp": rounded_box(51),                             # 163
        "category_box.bmp": rounded_box(43),                             # 167
        "tools_button.bmp": tools_button(),                              # 170
        "chevron_down.bmp": chevron(True),                               # 112
        "chevron_up.bmp": chevron(False),                                # 113
    }
    for name, canvas in pictures.items():
        pixel_art.write_bmp(os.path.join(HERE, name), canvas)


if __name__ == "__main__":
    main()
