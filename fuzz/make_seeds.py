#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/<name>/seeds/.

The seeds are committed; run this again only to change them. Each is a small valid input (or a
near miss the reader must refuse) that reaches one path of its reader. PNG and JPEG seeds come from
ImageMagick's `convert`; the packed appended records come from fuzz/records/seed_game.cpp (see
fuzz/README.md), everything else is written here byte by byte.
"""
import os
import struct
import subprocess
import sys
import zipfile
import zlib

ROOT = os.path.dirname(os.path.abspath(__file__))


def put(name, path, data):
    folder = os.path.join(ROOT, name, "seeds")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, path), "wb") as f:
        f.write(data)


# ---- project files --------------------------------------------------------------------------

def zpac(entries, level=9):
    out = b"ZPAC" + struct.pack("<i", len(entries))
    for e in entries:
        packed = zlib.compress(e, level)
        out += struct.pack("<ii", len(e), len(packed)) + packed
    return out


def project_seeds():
    cells = bytearray(1200)
    for i in range(0, 1200, 12):  # a few objects with properties
        cells[i:i + 12] = struct.pack("<iii", (i // 12) % 29, i, -i)
    settings = bytearray(1298)
    settings[0:6] = b"Seeded"
    strings = bytearray(108000)
    strings[0:8] = struct.pack("<ii", 3, 4)
    strings[8:13] = b"hello"
    good = [b"60", b"50", bytes(cells), bytes(settings), bytes(strings)]
    put("project", "small.MVTC", zpac(good))
    put("project", "largest.MVTC", zpac([b"2048", b"2048", b"\x10" * 24, b"", b""]))
    put("project", "four_entries.MVTC", zpac(good[:4]))
    put("project", "six_entries.MVTC", zpac(good + [b"extra"]))
    put("project", "width_too_small.MVTC", zpac([b"49"] + good[1:]))
    put("project", "width_text_long.MVTC", zpac([b"0" * 40 + b"60"] + good[1:]))
    put("project", "settings_too_long.MVTC", zpac(good[:3] + [bytes(1299)] + good[4:]))
    put("project", "stored_level0.MVTC", zpac(good[:4] + [bytes(strings[:300])], level=0))


def level_seeds():
    """A 50 x 50 game level with an object of each kind near the start and every win condition
    on, and the same with a 2048-cell map."""
    side = 2050
    row = [4, 19, 0, 21, 0, 15, 0, 10, 7, 6, 5, 14, 16, 13, 8, 11, 27, 28, 20, 22]
    cells = {}
    for x in range(50):
        for y in range(50):
            if x in (0, 49) or y in (0, 49):
                cells[x * side + y] = (1, 0, 0)
    for i, obj in enumerate(row):
        values = {14: (3, 3), 8: (100, 100), 10: (150, 150), 11: (200, 200), 6: (30, 0),
                  7: (20, 0), 5: (50, 0)}.get(obj, (0, 0))
        cells[(i + 1) * side + 1] = (obj, *values)
    last = max(cells)
    data = bytearray(12 * (last + 1))
    for index, (obj, l1, l2) in cells.items():
        data[12 * index:12 * index + 12] = struct.pack("<iii", obj, l1, l2)
    settings = bytearray(1298)
    settings[0:4] = b"Fuzz"
    struct.pack_into("<iiiiii", settings, 658, 1, 0, 0, 1, 2, 30)  # cheats .. winLifeSeconds
    struct.pack_into("<ii", settings, 682, 1, 1)  # winTreasureCount, winReachEnd
    strings = bytearray(108000)
    strings[0:8] = struct.pack("<ii", 13, 1)
    strings[8:20] = b"Read me now."
    put("level", "every_object.MVTC", zpac([b"50", b"50", bytes(data), bytes(settings),
                                             bytes(strings)]))
    put("level", "wide.MVTC", zpac([b"2048", b"60", bytes(data), bytes(settings), b""]))


# ---- images ---------------------------------------------------------------------------------

def bmp(width, height, bpp, rows, palette=b"", compression=0, masks=b"", header=40):
    if header == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bpp)
    else:
        info = struct.pack("<IiiHHIIiiII", header, width, height, 1, bpp, compression,
                           len(rows), 2835, 2835, len(palette) // (3 if header == 12 else 4), 0)
        info += b"\0" * (header - 40)
    body = info + masks + palette
    offset = 14 + len(body)
    return b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + body + rows


def rows_of(width, height, bpp, fill):
    stride = ((width * bpp + 31) // 32) * 4
    return bytes((fill + y * 7 + x) & 255 for y in range(height) for x in range(stride))


def dib_icon(width, height, bpp, palette=b""):
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bpp, 0, 0, 0, 0,
                       len(palette) // 4, 0)
    colour = rows_of(width, height, bpp, 0x40)
    mask = rows_of(width, height, 1, 0x0F)
    return info + palette + colour + mask


def ico(images, kind=1):
    out = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    blobs = b""
    for width, height, bpp, data in images:
        out += struct.pack("<BBBBHHII", width & 255, height & 255, 0, 0, 1, bpp, len(data),
                           offset + len(blobs))
        blobs += data
    return out + blobs


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, colour, depth, raw, extra=b""):
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + extra +
            png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


def convert(args, fmt):
    try:
        # A fixed seed (plasma) and no metadata (dates) keep the output the same on every run.
        return subprocess.run(["convert", "-seed", "1"] + args + ["-strip", fmt + ":-"], check=True,
                              capture_output=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        sys.exit("convert failed (ImageMagick is needed for the PNG and JPEG seeds): %s" % e)


def image_seeds():
    grey4 = b"".join(struct.pack("<BBBB", i * 16, i * 16, i * 16, 0) for i in range(16))
    put("image", "bmp1.bmp", bmp(9, 3, 1, rows_of(9, 3, 1, 0x55), b"\0\0\0\0\xff\xff\xff\0"))
    put("image", "bmp4.bmp", bmp(5, 4, 4, rows_of(5, 4, 4, 0x12), grey4))
    put("image", "bmp8_topdown.bmp", bmp(3, -3, 8, rows_of(3, 3, 8, 1), grey4))
    put("image", "bmp16.bmp", bmp(4, 2, 16, rows_of(4, 2, 16, 9)))
    put("image", "bmp24.bmp", bmp(3, 2, 24, rows_of(3, 2, 24, 100)))
    put("image", "bmp32_alphamask.bmp",
        bmp(2, 2, 32, rows_of(2, 2, 32, 200), compression=6,
            masks=struct.pack("<IIII", 0xFF0000, 0xFF00, 0xFF, 0xFF000000)))
    put("image", "bmp_core.bmp", bmp(4, 2, 2, rows_of(4, 2, 2, 3),
                                     b"\0\0\0\x80\x80\x80\xff\xff\xff\x10\x20\x30", header=12))
    put("image", "bmp565.bmp",
        bmp(3, 3, 16, rows_of(3, 3, 16, 77), compression=3,
            masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F)))
    v5 = bytearray(bmp(3, 2, 32, rows_of(3, 2, 32, 5), compression=3, header=124))
    v5[14 + 40:14 + 56] = struct.pack("<IIII", 0xFF00, 0xFF0000, 0xFF000000, 0xFF)
    put("image", "bmp32_v5.bmp", bytes(v5))
    small_png = png(2, 2, 6, 8, b"\0" + b"\x10\x20\x30\x40" * 2 + b"\0" + b"\x50\x60\x70\x80" * 2)
    put("image", "icon32.ico", ico([(4, 4, 32, dib_icon(4, 4, 32))]))
    put("image", "icon_two.ico", ico([(4, 4, 4, dib_icon(4, 4, 4, grey4)), (2, 2, 32, small_png)]))
    put("image", "cursor.cur", ico([(3, 3, 8, dib_icon(3, 3, 8, grey4))], kind=2))
    put("image", "bare_icon.dib", dib_icon(2, 2, 24))
    put("image", "rgba.png", small_png)
    put("image", "palette_trns.png",
        png(3, 2, 3, 2, b"\0\x1b\0\x6c", png_chunk(b"PLTE", b"\xff\0\0\0\xff\0\0\0\xff\xff\xff\xff") +
            png_chunk(b"tRNS", b"\x80")))
    put("image", "grey16.png", png(2, 1, 0, 16, b"\0\x12\x34\xab\xcd"))
    put("image", "interlaced.png",
        convert(["-size", "9x7", "gradient:red-blue", "-interlace", "PNG"], "png"))
    put("image", "grey_alpha.png",
        convert(["-size", "5x3", "gradient:", "-alpha", "set", "-channel", "A", "-evaluate", "set",
                 "50%", "-colorspace", "Gray", "-define", "png:color-type=4"], "png"))
    put("image", "colour.jpg", convert(["-size", "16x8", "plasma:", "-quality", "70"], "jpeg"))
    put("image", "grey.jpg", convert(["-size", "8x8", "gradient:", "-colorspace", "Gray"], "jpeg"))
    put("image", "progressive.jpg",
        convert(["-size", "17x9", "gradient:green-yellow", "-interlace", "JPEG"], "jpeg"))
    put("image", "cmyk.jpg", convert(["-size", "8x8", "xc:orange", "-colorspace", "CMYK"], "jpeg"))


# ---- icons, resource sections, executables ---------------------------------------------------

def group(entries):
    out = struct.pack("<HHH", 0, 1, len(entries))
    for width, height, bpp, size, icon_id in entries:
        out += struct.pack("<BBBBHHIH", width, height, 0, 0, 1, bpp, size, icon_id)
    return out


def section(entries):
    out = b"MVRS" + struct.pack("<II", 1, len(entries))
    offset = 12 + 20 * len(entries)
    data = b""
    for kind, name, language, blob in entries:
        out += struct.pack("<IIIII", kind, name, language, offset + len(data), len(blob))
        data += blob + b"\0" * (-len(blob) % 4)
    return out + data


def elf(section_data=None):
    """A minimal little-endian ELF64 executable: header, one load segment, and (optionally) the
    section table with .shstrtab and .mvrsrc."""
    code = b"\x31\xff\xb8\x3c\x00\x00\x00\x0f\x05"  # exit(0)
    image = 64 + 56
    entry = 0x400000 + image
    segment = struct.pack("<IIQQQQQQ", 1, 5, 0, 0x400000, 0x400000, image + len(code),
                          image + len(code), 0x1000)
    body = segment + code
    if section_data is None:
        header = struct.pack("<16sHHIQQQIHHHHHH", b"\x7fELF\x02\x01\x01", 2, 62, 1, entry, 64, 0,
                             0, 64, 56, 1, 64, 0, 0)
        return header + body
    names = b"\0.shstrtab\0.mvrsrc\0"
    at = 64 + len(body)
    pad = -at % 4
    res_at = at + pad
    names_at = res_at + len(section_data)
    sh_at = names_at + len(names)
    sh_pad = -sh_at % 8
    sh_at += sh_pad
    shdrs = b"\0" * 64
    shdrs += struct.pack("<IIQQQQIIQQ", 1, 3, 0, 0, names_at, len(names), 0, 0, 1, 0)
    shdrs += struct.pack("<IIQQQQIIQQ", 11, 1, 0, 0, res_at, len(section_data), 0, 0, 4, 0)
    header = struct.pack("<16sHHIQQQIHHHHHH", b"\x7fELF\x02\x01\x01", 2, 62, 1, entry, 64, sh_at,
                         0, 64, 56, 1, 64, 3, 1)
    return (header + body + b"\0" * pad + section_data + names + b"\0" * sh_pad + shdrs)


def icon_seeds():
    small_png = png(2, 2, 6, 8, b"\0" + b"\x10\x20\x30\x40" * 2 + b"\0" + b"\x50\x60\x70\x80" * 2)
    dib = dib_icon(4, 4, 32)
    put("icon", "two_images.ico", ico([(4, 4, 32, dib), (2, 2, 32, small_png)]))
    put("icon", "big_entry.ico", ico([(0, 0, 32, small_png)]))
    put("icon", "empty.ico", ico([]))
    table = section([
        (14, 1, 0, group([(4, 4, 32, len(dib), 1), (2, 2, 32, len(small_png), 2)])),
        (3, 1, 0, dib), (3, 2, 0, small_png),
        (14, 1, 1033, group([(0, 0, 32, len(small_png), 7)])), (3, 7, 1033, small_png),
    ])
    put("icon", "section.mvrs", table)
    put("icon", "dangling_group.mvrs", section([(14, 1, 0, group([(4, 4, 32, 10, 9)]))]))
    put("icon", "group.bin", group([(16, 16, 8, 100, 1), (32, 32, 32, 400, 2)]))
    put("icon", "plain.elf", elf())
    put("icon", "resources.elf", elf(table))
    # The resource section marked as holding no bytes, its offset far past any file.
    nobits = bytearray(elf(table))
    nobits[-60:-56] = struct.pack("<I", 8)
    nobits[-40:-32] = struct.pack("<Q", 0xFFFFFFFFFFFFFFFF)
    put("icon", "nobits_resources.elf", bytes(nobits))


# ---- appended records -------------------------------------------------------------------------

def record(name, data, packed=0, unpacked=None):
    header = struct.pack("<i64siii", 1, name, len(data),
                         len(data) if unpacked is None else unpacked, packed)
    return header + data


def game(records, image=b"\x7fELF-image-bytes"):
    block = b"".join(records) + b"\0" * 80
    return image + block + struct.pack("<i", len(block))


def records_seeds():
    put("records", "stored.game", game([record(b"Map.MVTC", b"ZPAC" + b"\1" * 20),
                                        record(b"Logo.png", b"\x89PNG"),
                                        record(b"empty.txt", b"")]))
    put("records", "no_trailer.block", b"".join([record(b"R3IEngine.dll", b"abc")]) + b"\0" * 80)
    put("records", "only_terminator.game", game([]))


# ---- asset archives ----------------------------------------------------------------------------

def zip_bytes(entries, comment=b"", compression=zipfile.ZIP_STORED):
    import io
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", compression) as z:
        for name, data in entries:
            z.writestr(zipfile.ZipInfo(name, (2024, 1, 1, 0, 0, 0)), data)
        z.comment = comment
    return buffer.getvalue()


def zip_seeds():
    files = [("data/", b""), ("data/Blood.png", b"\x89PNG\r\n\x1a\n" + b"x" * 40),
             ("models/box.x", b"xof 0303txt 0032\n"), ("empty", b"")]
    put("zip", "stored.zip", zip_bytes(files))
    put("zip", "commented.zip", zip_bytes(files[1:2], comment=b"Morvellantic assets"))
    put("zip", "deflated.zip", zip_bytes(files[1:3], compression=zipfile.ZIP_DEFLATED))
    put("zip", "empty.zip", zip_bytes([]))


if __name__ == "__main__":
    project_seeds()
    level_seeds()
    image_seeds()
    icon_seeds()
    records_seeds()
    zip_seeds()
