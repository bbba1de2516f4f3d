#!/usr/bin/env python3
"""Writes the probe module's bitmaps and icons with known pixels (run once; the outputs are committed)."""
import os
import struct

RED = (255, 0, 0)
HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "artwork")


def corners(w, h):
    return {(0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)}


def row_bytes(width, bits):
    return ((width * bits + 31) // 32) * 4


def pack_rows(width, height, bits, value_at, top_down=False):
    """Pixel rows in DIB order; value_at gives an index (bits <= 8) or an (r, g, b) tuple."""
    out = bytearray()
    rows = range(height) if top_down else range(height - 1, -1, -1)
    for y in rows:
        row = bytearray()
        if bits in (24, 32):
            for x in range(width):
                r, g, b = value_at(x, y)
                row += bytes((b, g, r)) + (b"\x00" if bits == 32 else b"")
        else:
            acc, n = 0, 0
            for x in range(width):
                acc = (acc << bits) | value_at(x, y)
                n += bits
                if n == 8:
                    row.append(acc)
                    acc, n = 0, 0
            if n:
                row.append(acc << (8 - n))
        row += b"\x00" * (row_bytes(width, bits) - len(row))
        out += row
    return bytes(out)


def info_header(width, height, bits, colours_used, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 2835, 2835, colours_used, 0)


def palette_bytes(palette):
    return b"".join(bytes((b, g, r, 0)) for r, g, b in palette)


def write_bmp(name, width, height, bits, value_at, palette=(), colours_used=0, top_down=False):
    bits_data = pack_rows(width, height, bits, value_at, top_down)
    header = info_header(width, -height if top_down else height, bits, colours_used, len(bits_data))
    pal = palette_bytes(palette)
    offset = 14 + len(header) + len(pal)
    data = b"BM" + struct.pack("<IHHI", offset + len(bits_data), 0, 0, offset) + header + pal + bits_data
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def icon_image(width, height, bits, value_at, transparent_at, palette=()):
    colour = pack_rows(width, height, bits, value_at)
    mask = pack_rows(width, height, 1, lambda x, y: 1 if transparent_at(x, y) else 0)
    header = info_header(width, height * 2, bits, len(palette) if bits <= 8 else 0, len(colour) + len(mask))
    return header + palette_bytes(palette) + colour + mask


def write_ico(name, images):
    """images: (width, height, bits, palette size, image bytes)."""
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b"", b""
    for width, height, bits, colours, data in images:
        entries += struct.pack("<BBBBHHII", width, height, colours, 0, 1, bits, len(data), offset + len(blobs))
        blobs += data
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(head + entries + blobs)


def main():
    os.makedirs(HERE, exist_ok=True)

    # 24-bit, 15 x 14 (rows padded from 45 to 48 bytes), bottom-up.
    c = corners(15, 14)
    write_bmp("probe24.bmp", 15, 14, 24, lambda x, y: RED if (x, y) in c else (x * 17, y * 18, 0x40))

    # 8-bit, 10 x 10, five palette entries (biClrUsed 5); index 0 is the red key.
    pal8 = [RED, (0, 0, 0), (255, 255, 255), (0, 128, 0), (0, 0, 200)]
    c = corners(10, 10)
    write_bmp("probe8.bmp", 10, 10, 8, lambda x, y: 0 if (x, y) in c else (x + y) % 4 + 1, pal8, colours_used=5)

    # 4-bit, 9 x 7, full 16-colour palette (biClrUsed 0).
    pal4 = [RED] + [(i * 16, 255 - i * 16, i * 8) for i in range(1, 16)]
    c = corners(9, 7)
    write_bmp("probe4.bmp", 9, 7, 4, lambda x, y: 0 if (x, y) in c else (x + 2 * y) % 15 + 1, pal4)

    # 1-bit, 13 x 5: a checkerboard of red and white (every corner is red).
    write_bmp("probe1.bmp", 13, 5, 1, lambda x, y: (x + y) % 2, [RED, (255, 255, 255)], colours_used=2)

    # 32-bit, 6 x 4, top-down.
    c = corners(6, 4)
    write_bmp("probe32.bmp", 6, 4, 32, lambda x, y: RED if (x, y) in c else (x * 40, y * 60, 200), top_down=True)

    # Icon with two sizes: 16 x 16 blue with a transparent top-left triangle, 32 x 32 green with transparent bottom rows.
    small = icon_image(16, 16, 24, lambda x, y: (0, 128, 255), lambda x, y: x + y < 4)
    large = icon_image(32, 32, 24, lambda x, y: (0, 200, 0), lambda x, y: y >= 28)
    write_ico("probe.ico", [(16, 16, 24, 0, small), (32, 32, 24, 0, large)])

    # 11 x 11 4-bit icon (mask rows padded from 2 to 4 bytes); the right column is transparent.
    pal = [(0, 0, 0), RED, (0, 0, 255)] + [(0, 0, 0)] * 13
    odd = icon_image(11, 11, 4, lambda x, y: (x * y) % 3, lambda x, y: x == 10, pal)
    write_ico("odd.ico", [(11, 11, 4, 16, odd)])


if __name__ == "__main__":
    main()
