#!/usr/bin/env python3
"""Writes the metafiles of the grid tests that no program makes: bitmap
records whose headers name far more pixels than their bytes hold, frames
of many inches in a few bytes, run-length bitmaps of known pixels, and the
transparent PNG that LibreOffice's EMF and WMF of it are made from."""
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent


def words(*values):
    return struct.pack("<%dH" % len(values), *[v & 0xFFFF for v in values])


def wmf_record(function, params=b""):
    return struct.pack("<IH", 3 + len(params) // 2, function) + params


def wmf(records, frame=None, inch=1440, height=None):
    """A WMF of the records, placeable with a frame of frame x height
    (frame x frame) units at inch units an inch when a frame is given."""
    body = b"".join(records) + wmf_record(0)
    longest = max(struct.unpack_from("<I", r)[0] for r in records + [wmf_record(0)])
    head = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(body)) // 2, 4, longest, 0)
    if frame is None:
        return head + body
    place = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, frame, frame if height is None else height, inch, 0)
    check = 0
    for (w,) in struct.iter_unpack("<H", place):
        check ^= w
    return place + struct.pack("<H", check) + head + body


def info(width, height, bits, compression=0, used=0):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, 0, 0, 0, used, 0)


def stretch_dib(dib, dest_w, dest_h, src_w, src_h, x=0, y=0):
    # Raster operation SRCCOPY, DIB_RGB_COLORS, then the source and the
    # destination rectangles (height before width, y before x).
    params = struct.pack("<I", 0x00CC0020) + words(0, src_h, src_w, 0, 0, dest_h, dest_w, y, x)
    return wmf_record(0x0F43, params + dib)


def window(w, h):
    return [wmf_record(0x020B, words(0, 0)), wmf_record(0x020C, words(h, w))]


def emf(records, pixels, height=None):
    """An EMF whose header names a picture of pixels x height (pixels x
    pixels) pixels at 96 an inch."""
    height = pixels if height is None else height
    body = b"".join(records) + struct.pack("<IIIII", 14, 20, 0, 16, 20)
    head = struct.pack("<II4i4i", 1, 88, 0, 0, pixels - 1, height - 1, 0, 0, pixels * 2540 // 96, height * 2540 // 96)
    head += struct.pack("<IIIIHH", 0x464D4520, 0x10000, 88 + len(body), 2 + len(records), 4, 0)
    head += struct.pack("<7I", 0, 0, 0, 1024, 768, 271, 203)
    return head + body


def stretch_dibits(dib_info, bits, dest, src):
    """EMR_STRETCHDIBITS drawing the bitmap's src rectangle (x, y, w, h) onto dest."""
    x, y, w, h = dest
    sx, sy, sw, sh = src
    fixed = 80
    size = fixed + len(dib_info) + len(bits)
    pad = (-size) % 4
    rec = struct.pack("<II4i", 81, size + pad, x, y, x + w, y + h)
    rec += struct.pack("<6i", x, y, sx, sy, sw, sh)
    rec += struct.pack("<6I", fixed, len(dib_info), fixed + len(dib_info), len(bits), 0, 0x00CC0020)
    rec += struct.pack("<2i", w, h)
    return rec + dib_info + bits + b"\0" * pad


def png(width, height, pixel):
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def main():
    # A frame of 100 x 100 units at 1440 an inch (7 pixels) holding one
    # stretched bitmap that names Side x Side pixels of 8-bit run-length
    # code and holds only its end: two palette colours, two bytes of bits.
    for side in (8000, 20000):
        dib = info(side, side, 8, 1, 2) + bytes([0, 0, 255, 0, 255, 0, 0, 0]) + bytes([0, 1])
        (HERE / ("rle-%d.wmf" % side)).write_bytes(wmf(window(100, 100) + [stretch_dib(dib, 100, 100, side, side)], 100))
    dib_info = info(8000, 8000, 8, 1, 2) + bytes([0, 0, 255, 0, 255, 0, 0, 0])
    (HERE / "rle-8000.emf").write_bytes(emf([stretch_dibits(dib_info, bytes([0, 1]), (0, 0, 100, 100), (0, 0, 8000, 8000))], 100))
    # The frame of 59 x 59 inches (5,664 pixels a side) in 80 bytes.
    (HERE / "frame-59in.wmf").write_bytes(wmf(window(59, 59) + [wmf_record(0x041B, words(59, 59, 0, 0))], 59, 1))
    # A bitmap of 4 x 2 pixels in 8-bit run-length code, drawn over a
    # frame of 40 x 20 pixels (600 x 300 units at 1440 an inch): the bottom
    # row red, red, blue, blue as two runs; the top row a delta over its
    # first pixel (left clear), then green, green, green as an absolute run.
    palette = bytes([0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 0, 0])  # red, blue, green
    code = bytes([2, 0, 2, 1, 0, 0]) + bytes([0, 2, 1, 0, 0, 3, 2, 2, 2, 0, 0, 1])
    dib = info(4, 2, 8, 1, 3) + palette + code
    (HERE / "rle-known.wmf").write_bytes(wmf(window(600, 300) + [stretch_dib(dib, 600, 300, 4, 2)], 600, 1440, 300))
    emf_info = info(4, 2, 8, 1, 3) + palette
    (HERE / "rle-known.emf").write_bytes(emf([stretch_dibits(emf_info, code, (0, 0, 40, 20), (0, 0, 4, 2))], 40, 20))
    # A red box on the left, a bitmap record that cannot be read (its
    # header names 100 x 100 pixels of 24 bits, its bits are 12 bytes), a
    # blue box on the right.
    broken = info(100, 100, 24) + bytes(12)
    wmf_boxes = window(200, 100) + [
        wmf_record(0x02FC, words(0) + struct.pack("<I", 0x0000FF) + words(0)), wmf_record(0x012D, words(0)),
        wmf_record(0x041B, words(100, 90, 0, 10)),
        stretch_dib(broken, 200, 100, 100, 100),
        wmf_record(0x02FC, words(0) + struct.pack("<I", 0xFF0000) + words(0)), wmf_record(0x012D, words(1)),
        wmf_record(0x041B, words(100, 190, 0, 110)),
    ]
    (HERE / "unreadable-bitmap.wmf").write_bytes(wmf(wmf_boxes, 200, 1440, 100))
    dib_info = info(100, 100, 24)
    emf_boxes = [
        struct.pack("<IIIIII", 39, 24, 1, 0, 0x0000FF, 0), struct.pack("<III", 37, 12, 1),
        struct.pack("<II4i", 43, 24, 10, 0, 90, 100),
        stretch_dibits(dib_info, bytes(12), (0, 0, 200, 100), (0, 0, 100, 100)),
        struct.pack("<IIIIII", 39, 24, 2, 0, 0xFF0000, 0), struct.pack("<III", 37, 12, 2),
        struct.pack("<II4i", 43, 24, 110, 0, 190, 100),
    ]
    (HERE / "unreadable-bitmap.emf").write_bytes(emf(emf_boxes, 200, 100))
    # Half opaque red, half clear, a blue square in the middle: LibreOffice
    # writes its EMF and WMF with a mask bitmap beside the colours.
    (HERE / "alpha.png").write_bytes(png(40, 30, lambda x, y: (0, 0, 255, 255) if 15 <= x < 25 and 10 <= y < 20
                                           else (255, 0, 0, 255) if x < 20 else (0, 0, 0, 0)))


if __name__ == "__main__":
    main()
