"""The PNG writer the asset scripts share: 8-bit RGBA pictures, no image library needed."""
import struct
import zlib


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def write_scanlines(path, width, height, scanlines):
    """Writes `height` rows of `width` RGBA pixels, each row given as 4 * width bytes."""
    raw = b"".join(b"\x00" + bytes(row) for row in scanlines)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b""))


def write_png(path, rows):
    """Writes a picture given as rows of (r, g, b, a) pixels, top row first."""
    write_scanlines(path, len(rows[0]), len(rows), (bytes(c for px in row for c in px) for row in rows))
