#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into fuzz/corpus/<target>/.

Every seed is made here (standard library only), small, and meant to reach one branch of the
reader: the fuzzing engine starts from them, and ctest replays them in every build. Run it again
after changing a target's input layout; the files it writes replace those of the same name.
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# --- mission texts -------------------------------------------------------------------------------

MISSIONS = {
    "village": (
        b"; a remark line\r\n"
        b'POLY "HOUSE12",120,340,10,40,4,2 ;!\r\n'
        b"POINT 1,2\r\n"
        b'TILE 100, 200, 0, 0, 0, 0, 0, "ROCK.RLE","X  "\r\n'
        b'TILEID 5, 6, 7, 8, 9, 10, 11, "A.BMP","   "\r\n'
        b'POLY "HOUSE12EXP1",120,340,10,40,4,2\r\n'
        b'TILE 1, 2, 3, 4, 5, 6, 7, "B.BMP","XY "\r\n'
    ),
    "fields": (
        b'POLY "A,B",1,2,3,4,5\n'
        b'TILE +5, 007, $10, x1F, 0X7fffffff, -2147483648, -$80000000, "N.RLE","-Y "\n'
        b'TILE 1, 2, 3, 4, 5, 6, 7, "A.RLE" ,"XY "\n'
        b'TILE 1,2,3,4,5,6,7,"NOEXT","X"\n'
        b'TILE 1,2,3,4,5,6,7,"A.B",""\n'
    ),
    "bad": (
        b'TILE 0,0,0,0,0,0,0,"BEFORE.BMP","   "\n'
        b'POLY "W",1,2,z,4\n'
        b'TILE 100 , 200, 0, 0, 0, 0, 0, "A.BMP","   "\n'
        b'POLY "NOQUOTE\n'
        b"TILE\n"
        b"\tTILE 1,2,3,4,5,6,7,\"T.BMP\",\"   \"\r\r\n"
    ),
    "line_ends": b"\r\n\r\n  \t\r\nPOLY \"Q\",0,0,0,0\rTILE 1,2,3,4,5,6,7,\"C.BMP\",\"X \"\n\x1aTILE after the end\n",
}
for name, text in MISSIONS.items():
    write("mission", name, text)
with open(os.path.join(HERE, "..", "examples", "mission.vol"), "rb") as f:
    write("mission", "example", f.read())

# --- integers ------------------------------------------------------------------------------------

INTEGERS = ["0", "7", "-1", "+5", "007", "  12", "2147483647", "-2147483648", "2147483648",
            "-2147483649", "$10", "$FFFFFFFF", "-$80000000", "$100000000", "x1f", "X7F", "0x10",
            "0XfF", "-0x1", "$", "0x", "-", "+", "", " ", "1 ", "\t1", "1e3", "$0000000000000001",
            "00000000000000000000042", "--1", "+-1", "0x-1", "12a", "$g"]
for i, text in enumerate(INTEGERS):
    write("integer", "%02d" % i, text.encode())

# --- settings files ------------------------------------------------------------------------------

NINE = [b"/games/vesk", b"/missions/", b"", b"", b"/objects/", b"", b"", b"", b"1"]
write("settings", "nine_lines", b"\r\n".join(NINE) + b"\r\n")
write("settings", "ten_lines", b"\r\n".join(NINE) + b"\r\n\r\n")
write("settings", "language_5", b"\n".join(NINE[:8] + [b"5"]) + b"\n")
write("settings", "language_text", b"\r".join(NINE[:8] + [b"en"]))
write("settings", "blanks_kept", b"\r\n".join([b"  /with blanks  "] + NINE[1:]))
write("settings", "hex_language", b"\n".join(NINE[:8] + [b"$1"]))
write("settings", "empty", b"")
write("settings", "negative_language", b"\n".join(NINE[:8] + [b"-5"]))

# --- BMP files -----------------------------------------------------------------------------------


def bmp(width, height, bits, pixels, palette=b"", compression=0, top_down=False, masks=b""):
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits,
                       compression, len(pixels), 2835, 2835, len(palette) // 4, 0)
    offset = 14 + len(info) + len(masks) + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + masks + palette + pixels


def rows(width, height, bytes_per_pixel, value):
    stride = (width * bytes_per_pixel + 3) // 4 * 4
    out = b""
    for y in range(height):
        row = bytes(value(x, y) % 256 for x in range(width * bytes_per_pixel))
        out += row + b"\0" * (stride - len(row))
    return out


GREY16 = b"".join(struct.pack("<BBBB", c * 16, c * 16, 255 - c * 16, 0) for c in range(16))
GREY256 = b"".join(struct.pack("<BBBB", c, 255 - c, c // 2, 0) for c in range(256))
PICTURES = {
    "rgb24": bmp(5, 4, 24, rows(5, 4, 3, lambda x, y: (x * 37 + y * 11) % 256)),
    "rgb24_top_down": bmp(3, 3, 24, rows(3, 3, 3, lambda x, y: (x + y * 3) * 20), top_down=True),
    "rgb32": bmp(4, 2, 32, rows(4, 2, 4, lambda x, y: x * 60 + y)),
    "bitfields16": bmp(4, 2, 16, rows(4, 2, 2, lambda x, y: x * 9 + y), compression=3,
                       masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F)),
    "pal8": bmp(6, 3, 8, rows(6, 3, 1, lambda x, y: x * 40 + y), GREY256),
    "pal4": bmp(7, 2, 4, rows(4, 2, 1, lambda x, y: x * 17 + y), GREY16),
    "pal1": bmp(9, 2, 1, rows(2, 2, 1, lambda x, y: 0xA5 ^ y), GREY16[:8]),
    # Run-length codes: runs, an absolute run, a line end, a delta and the end of the picture.
    "rle8": bmp(8, 4, 8, b"\x04\x10\x00\x04\x01\x02\x03\x04\x00\x00\x08\x20\x00\x02\x01\x01"
                          b"\x02\x30\x00\x01", GREY256, compression=1),
    "rle4": bmp(8, 3, 4, b"\x04\x12\x00\x04\x34\x56\x00\x00\x08\x9a\x00\x01", GREY16, compression=2),
    "rle4_early_end": bmp(8, 1024, 4, b"\x00\x01", GREY16, compression=2),
    "truncated": bmp(5, 4, 24, rows(5, 4, 3, lambda x, y: 9))[:-7],
    "no_pixels": bmp(0, 4, 24, b""),
    "core_header": struct.pack("<2sIHHI", b"BM", 26 + 12, 0, 0, 26)
    + struct.pack("<IHHHH", 12, 2, 2, 1, 24) + rows(2, 2, 3, lambda x, y: 200),
    "offset_past_end": bytearray(bmp(2, 2, 24, rows(2, 2, 3, lambda x, y: 1))),
}
PICTURES["offset_past_end"][10:14] = struct.pack("<I", 5000)
CONTROLS = [b"\x01\x00\x10\x00\x20\x30\x40", b"\x00\x01\x90\x00\x05\x09\x09", b"\x01\x01\x00\x00\x00\x40\x40"]
for i, (name, data) in enumerate(PICTURES.items()):
    write("bmp", name, CONTROLS[i % len(CONTROLS)] + bytes(data))

# --- package texts -------------------------------------------------------------------------------

PACKAGE_MISSION = (
    b'TILE 9,9,1,1,0,0,0,"LOOSE.BMP","   "\n'
    b'POLY "HOUSE12",100,200,5,30,0,2 ;x\n'
    b'TILE 10,20,4,4,0,0,0,"A.BMP","   "\n'
    b'POLY "HOUSE12a",100,200,-3,30,0,2\n'
    b'TILE 12,22,4,4,0,0,0,"B.RLE","   "\n'
    b'POLY "HOUSE12EXP1",100,200,5,30,0,0\n'
    b'POLY "WELL",10,20,0,8,0,1\n'
    b'POLY "WELL",10,20,0,8,0,1 ;old\n'
    b'POLY "77",10,20,4,8,0,1\n'
    b'POLY "BAD1",1,2\n'
)
# renumber flag, tile count, tiles..., POLY count, POLYs...
write("package", "renumbered", b"\x01\x02\x00\x01\x03\x00\x02\x04" + PACKAGE_MISSION)
write("package", "plain", b"\x00\x01\x01\x04\x00\x01\x02\x05" + PACKAGE_MISSION)
write("package", "bad_z", b"\x01\x00\x01\x08" + PACKAGE_MISSION)
write("package", "companion", b"\x01\x00\x02\x00\x00" + PACKAGE_MISSION)

# --- project files -------------------------------------------------------------------------------

write("project", "empty", b"2\r\n")
write("project", "two_objects",
      b"4\r\nhouse\r\n301\r\n120\r\n15\r\n/objects/\r\nwell\r\n0\r\n0\r\n0\r\n/objects/more/\r\n")
write("project", "promises_more", b"5\nhouse\n1\n2\n3\n/o/\n")
write("project", "count_below_two", b"1\r\n")
write("project", "count_not_a_number", b"many\r\n")
write("project", "utf8_names", "4\nдом\n1\n2\n3\n/карта/\nx\n$10\n-5\n7\n/\n".encode())

# --- package texts for the generation -------------------------------------------------------------

PACKAGE_TEXT = (
    b";100,50,5\r\n"
    b'TILE 110,60,4,4,0,0,0,"A.BMP","   "\r\n'
    b'POLY "HOUSE!",100,200,5,30,0,2 ;x\r\n'
    b"POINT 1,2\r\n"
    b'TILE 10,20,4,4,0,0,0,"B.RLE","X  "\r\n'
    b'POLY "HOUSE!EXP1",100,200,5,30,0,0\r\n'
    b'POLY "WELL",10,20,0,8,0,1;!\r\n'
)
# row count, then X, Y and altitude of each row as picks from a small list of cells.
write("generation", "two_objects", b"\x02\x02\x01\x03\x00\x00\x00" + PACKAGE_TEXT)
write("generation", "one_object", b"\x01\x05\x00\x02" + PACKAGE_TEXT)
write("generation", "bad_header", b"\x01\x00\x00\x00;1,two,3\r\nTILE 1,2\r\n")
write("generation", "bad_cell", b"\x01\x06\x00\x00" + PACKAGE_TEXT)
write("generation", "no_header", b"\x01\x00\x00\x00")

# --- BMP files read in place ---------------------------------------------------------------------

# Flag 0: the file size is the bytes' own; flag 1 and eight bytes: a larger claimed size.
for name in ("rgb24", "rgb24_top_down", "rgb32", "truncated", "pal8", "offset_past_end"):
    write("in_place_bmp", name, b"\x00" + bytes(PICTURES[name]))
write("in_place_bmp", "claims_more", b"\x01" + struct.pack(">Q", 1 << 40) + bytes(PICTURES["rgb32"]))
# Headers that claim 1.6 billion pixels square: the row size passes the 64-bit range.
BOMB = bytearray(bmp(1, 1, 32, b"\0\0\0\0"))[:54]
BOMB[18:26] = struct.pack("<ii", 1600000000, 1600000000)
write("in_place_bmp", "bomb_32", b"\x00" + bytes(BOMB))
write("in_place_bmp", "bomb_claimed", b"\x01" + b"\x7f" * 8 + bytes(BOMB))
BOMB[18:26] = struct.pack("<ii", 1600000000, -1600000000)
write("in_place_bmp", "bomb_top_down", b"\x00" + bytes(BOMB))

# --- Save mission's line replacement --------------------------------------------------------------

# tile pick, column pick, cell text pick, then the mission.
SAVE_MISSION = (
    b'POLY "A",1,2,3,4,5\r\n'
    b'TILE 438, 180, 0, 0, 0, 0, 0, "A.RLE","X  "\r\n'
    b"\tTILEID $40,  x1F,3,4, 5, 6, 7,  \"B.BMP\",\"XY \"  \r\n"
    b'TILE 1, 2, 3, 4, 5, 6, 7, "A.RLE" ,"XY "\n'
    b'TILE 1,2,3,4,5,6,7,"A.B",""\r'
    b'TILE 1,2,3,4,5,6,7,"NOEXT"\r\n\x1aTILE after the end\n'
)
for i, (tile, column, text) in enumerate([(0, 6, 5), (1, 2, 2), (1, 0, 1), (2, 7, 0), (2, 9, 1),
                                          (3, 8, 4), (4, 8, 3), (0, 3, 3)]):
    write("mission_save", "edit%d" % i, bytes([tile, column, text]) + SAVE_MISSION)
write("mission_save", "example", b"\x07\x04\x02" + open(os.path.join(HERE, "..", "examples",
                                                                     "mission.vol"), "rb").read())
for name, text in MISSIONS.items():
    write("mission_save", name, b"\x01\x06\x00" + text)
# Lone CRs, which the open drops from a line, stay in the file whichever field is edited: among the
# blanks, where they part two statements, inside a field.
LONE_CR = b'POLY "A",1,2,3,4,5\r\nTILE 1, 2, 3, 4, 5, 6, 7,\r "-D.BMP","   "\r\n'
write("mission_save", "lone_cr_x", b"\x00\x00\x02" + LONE_CR)
write("mission_save", "lone_cr_file", b"\x00\x07\x00" + LONE_CR)
write("mission_save", "lone_cr_parts", b"\x00\x00\x02" + b'POLY "A",1,2,3,4,5\n'
      b'TILE 1, 2, 3, 4, 5, 6, 7, "A.BMP","   "\rTILE 5, 6, 7, 8, 9, 1, 2, "B.BMP","   "\r\n')
# A line break pasted into a cell: the save refuses the row instead of writing it raw.
write("mission_save", "line_break_x", b"\x00\x00\x06" + LONE_CR)
write("mission_save", "line_break_mirror", b"\x00\x08\x07" + LONE_CR)
write("mission_save", "cr_in_field", b"\x00\x00\x01" + b'POLY "A",1,2,3,4,5\n\r TILE 1\r2, 2, 3, 4, 5, 6, 7, "A.BMP","   "\r\r')

# --- the renderer's entry point -------------------------------------------------------------------

write("renderer", "village", MISSIONS["village"])
write("renderer", "tiles", (
    b'POLY "A",1,2,3,4,5\r\n'
    b'TILE 0, 0, 0, 0, 0, 0, 0, "A.BMP","   "\r\n'
    b'TILE 20, 10, 30, 20, -3, 2, 0, "R.RLE","XY "\r\n'
    b'POLY "B",1,2,9,4,5\r\n'
    b'TILE 5, 5, 16, 16, 0, 0, 0, "a.bmp","X  "\r\n'))
write("renderer", "bad_picture", b'POLY "A",1,2,3,4,5\nTILE 0,0,0,0,0,0,0,"BAD.BMP","   "\n'
                                 b'TILE 3,3,4,4,0,0,0,"A.BMP","   "\n')
write("renderer", "nothing_to_draw", b'POLY "A",1,2,3,4,5\nTILE 0,0,0,0,0,0,0,"-","   "\n')
write("renderer", "not_a_number", b'POLY "A",1,2,3,4,5\nTILE 0,x,0,0,0,0,0,"A.BMP","   "\n')
write("renderer", "empty", b"")

# Tiles at the edges of the 32-bit range: the missions that once crashed the editor and overflowed
# the snapshot's size. The renderer refuses those too large for a BMP file, with their true size.
EDGE_MISSIONS = {
    "edge_right": b'POLY "A",0,0,0,0,\r\nTILE 2147483000,0,1000,10,0,0,0,"A.BMP","   "\r\n',
    "edge_smallest_x": b'POLY "A",0,0,0,0,\r\nTILE -2147483648,0,10,10,0,0,0,"A.BMP","   "\r\n',
    "edge_far_apart": (b'POLY "A",0,0,0,0,\r\nTILE -1200000000,0,10,10,0,0,0,"A.BMP","   "\r\n'
                       b'TILE 1000000000,0,10,10,0,0,0,"A.BMP","   "\r\n'),
    "edge_largest": (b'POLY "A",0,0,0,0,\r\n'
                     b'TILE 1500000000,1500000000,1500000000,1500000000,0,0,0,"A.BMP","   "\r\n'),
    "edge_whole_range": (b'POLY "A",0,0,0,0,\r\n'
                         b'TILE -2147483648,-2147483648,2147483647,2147483647,0,0,0,"R.RLE","XY "\r\n'
                         b'TILE 2147483647,2147483647,2147483647,2147483647,3,2,0,"A.BMP","   "\r\n'
                         b'TILE $7FFFFFF0,0,0,0,0,0,0,"a.BMP","X  "\r\n'),
    "edge_small_negative": b'POLY "A",0,0,0,0,\r\nTILE -5,-3,20,12,-2,1,0,"R.RLE"," Y "\r\n',
    # A tile that names no picture kind still has a control of its cells' size, which counts.
    "edge_no_picture_kind": (b'POLY "A",0,0,0,0,\r\n'
                             b'TILE 2147483647,2147483647,2147483647,2147483647,3,2,0,"A.BMP,,"   "\r\n'
                             b'TILE $7FFFFFF0,0,0,0,0,0,0,"a.BMP","X  "\r\n'),
}
for name, text in EDGE_MISSIONS.items():
    write("renderer", name, text)

# --- the map view ----------------------------------------------------------------------------------

for name, text in EDGE_MISSIONS.items():
    write("map_view", name, text)
write("map_view", "tiles", open(os.path.join(HERE, "corpus", "renderer", "tiles"), "rb").read())
write("map_view", "village", MISSIONS["village"])
write("map_view", "bad_picture", b'POLY "A",1,2,3,4,5\nTILE 3,3,4,4,0,0,0,"A.BMP","   "\n'
                                 b'TILE 0,0,0,0,0,0,0,"BAD.BMP","   "\n')
write("map_view", "empty", b"")
# Outlines at the ends of the 32-bit range, and ones reaching past it (which have none).
OUTLINE_MISSIONS = {
    "outline_far_right": (b'POLY "FAR",2147483000,0,0,0,2,0\r\nPOINT 0,10\r\nPOINT 647,10\r\n'
                          b'TILE 2147483000,0,1000,10,0,0,0,"A.BMP","   "\r\n'
                          b'POLY "PAST",2147483647,0,0,0,2,0\r\nPOINT 0,0\r\nPOINT 1,0\r\n'),
    "outline_whole_range": (b'POLY "WIDE",0,1000,-2147483648,2147483647,2,0\r\n'
                            b'POINT -2147483648,0\r\nPOINT 2147483647,0\r\n'
                            b'TILE 0,640,10,10,0,0,0,"A.BMP","   "\r\n'
                            b'POLY "LOW",-2147483648,-2147483648,2147483647,0,1,0\r\n'
                            b'POINT 0,2147483647\r\n'
                            b'POLY "HIGH",0,2147483647,0,2147483647,1,0\r\nPOINT 0,2147483647\r\n'),
    "outline_cylinders": (b'POLY "DISC",0,0,0,0,0,0\r\nRADIO 2147483647\r\n'
                          b'POLY "EDGE",-2147483648,0,0,0,0,0\r\nRADIO 1\r\n'
                          b'POLY "RING",1000000010,0,0,0,0,0\r\nRADIO 1000000000\r\n'
                          b'POLY "LIFT",5,-2147483648,2147483647,2147483647,0,0\r\nRADIO 0\r\n'
                          b'TILE 0,0,40,30,0,0,0,"A.BMP","   "\r\n'),
}
for name, text in OUTLINE_MISSIONS.items():
    write("map_view", name, text)

# --- the creation window's code writer ------------------------------------------------------------

# figure count, then per figure: kind, name, numbers, cylinder flag, points, items; then the sketch
# flag and place, the reference handle and the scale. Short inputs read zeros for the rest.
write("object_code", "none", b"\x00\x01")
write("object_code", "one_prism", b"\x01\x00\x00" + b"\x00" * 14 + b"\x00\x04" + b"\x00" * 16
      + b"\x01\x00" + b"\x00" * 8 + b"\x01" + b"\x00" * 8 + b"\x00")
write("object_code", "explosion", b"\x02\x01\x01" + b"\x01\x03" * 4 + b"\x01\x00\x02" + b"\x00" * 12
      + b"\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00" * 2 + b"\x01" + b"\x00" * 4 + b"\x01"
      + b"\x00" * 4 + b"\x01")
write("object_code", "edges", bytes([3] + [1, 0xff] * 60 + [1] * 30))
write("object_code", "big_scale", b"\x01\x00\x02" + b"\x00" * 40 + b"\x01\x00\x00\x01\x00\x00\x03")

# --- the recovery journal's reader --------------------------------------------------------------


def fnv64(data):
    value = 0xCBF29CE484222325
    for byte in data:
        value = ((value ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return value


def section(name, payload):
    return b"[%s] %d %016x\n" % (name, len(payload), fnv64(payload)) + payload + b"\n"


def sized(data):
    return b"%d:" % len(data) + data


JOURNAL_MISSION = (b"path " + sized(b"/games/m.vol") + b"\nsize 120\nmodified 1767225600000\n"
                   b"hash " + sized(b"00ff") + b"\ngame " + sized(b"/games") + b"\nheld 3\n"
                   b"changed 3\norder 3\nk 0 1\nt " + sized(b'TILE 9, 9, 0, 0, 0, 0, 0, "A.BMP","   "')
                   + b" " + b" ".join(sized(c) for c in [b"9", b"9", b"0", b"0", b"0", b"0", b"0",
                                                         b"A.BMP", b"   ", b"BMP", b"7"])
                   + b"\nk 2 1\nrows 1\nr 2 2 0 " + sized(b"77") + b" 7 " + sized(b"B.BMP") + b"\n")
JOURNAL = (b"VESKVOL RECOVERY JOURNAL\nversion 1\n"
           + section(b"editor", b"process 42\nwritten 1767225600000\n")
           + section(b"mission", JOURNAL_MISSION)
           + section(b"composition", b"VKCP\x00\x00\x00\x01")
           + section(b"figures", b"count 2\nfigure bytes")
           + b"end\n")
write("journal_reader", "whole", JOURNAL)
write("journal_reader", "cut_in_mission", JOURNAL[:JOURNAL.index(b"rows")])
write("journal_reader", "newer_version", JOURNAL.replace(b"version 1", b"version 7", 1))
write("journal_reader", "huge_length",
      b"VESKVOL RECOVERY JOURNAL\nversion 1\n[mission] 99999999999999999999 0\n")
