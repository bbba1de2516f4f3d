"""Pixel drawings for the committed artwork: a canvas of RGB tuples and its 24-bit BMP file."""
import math
import struct


class Canvas:
    """WIDTH x HEIGHT pixels of (r, g, b) (or None where an icon is transparent), drawn by half-open rectangles."""

    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.pixels = [[background] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, left, top, right, bottom, colour):
        """Fills [left, right) x [top, bottom)."""
        for y in range(top, bottom):
            for x in range(left, right):
                self.put(x, y, colour)

    def frame(self, left, top, right, bottom, colour):
        for x in range(left, right):
            self.put(x, top, colour)
            self.put(x, bottom - 1, colour)
        for y in range(top, bottom):
            self.put(left, y, colour)
            self.put(right - 1, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.put(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), colour)

    def ring(self, cx, cy, radius, colour, thickness=1.0, start=0, end=360):
        for y in range(self.height):
            for x in range(self.width):
                d = math.hypot(x - cx, y - cy)
                angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
                inside = start <= angle <= end if start <= end else (angle >= start or angle <= end)
                if abs(d - radius) <= thickness / 2 and inside:
                    self.put(x, y, colour)

    def disc(self, cx, cy, radius, colour):
        for y in range(self.height):
            for x in range(self.width):
                if math.hypot(x - cx, y - cy) <= radius:
                    self.put(x, y, colour)

    def art(self, left, top, rows, palette):
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch != ".":
                    self.put(left + x, top + y, palette[ch])


def rows_of(canvas):
    """24-bit DIB rows, bottom-up, each padded to 4 bytes."""
    out = bytearray()
    stride = ((canvas.width * 24 + 31) // 32) * 4
    for y in range(canvas.height - 1, -1, -1):
        row = bytearray()
        for r, g, b in canvas.pixels[y]:
            row += bytes((b, g, r))
        out += row + b"\x00" * (stride - len(row))
    return bytes(out)


def info_header(width, height, bits, image_size, colours=0):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 2835, 2835, colours, 0)


def write_bmp(path, canvas):
    pixels = rows_of(canvas)
    header = info_header(canvas.width, canvas.height, 24, len(pixels))
    offset = 14 + len(header)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + header + pixels)
