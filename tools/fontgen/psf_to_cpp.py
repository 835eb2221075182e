#!/usr/bin/env python3
"""Writes src/host/common/vga_font_data.cpp: the 256 glyphs of code page 437,
8x16, taken from a PSF1 console font with a Unicode table.

Usage: psf_to_cpp.py [FONT.psf.gz] > src/host/common/vga_font_data.cpp

Each code of the page is mapped to its Unicode code point and the glyph the
font's table gives for that point is taken. Codes the font has no glyph for
are drawn here, in DRAWN_GLYPHS; the script stops if a code has neither.
"""
import gzip
import sys

DEFAULT_FONT = "/usr/share/consolefonts/Uni2-VGA16.psf.gz"
GLYPH_HEIGHT = 16

# The picture characters of codes 00h-1Fh and 7Fh: what the display shows for
# them in text mode (Python's cp437 codec maps them to control characters).
LOW_CODES = [
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
]
DEL_CODE = 0x2302


def code_point(code):
    if code < 0x20:
        return LOW_CODES[code]
    if code == 0x7F:
        return DEL_CODE
    return ord(bytes([code]).decode("cp437"))


def glyph(rows):
    """A glyph drawn as 16 strings of 8 characters, '#' for a set pixel."""
    assert len(rows) == GLYPH_HEIGHT and all(len(r) == 8 for r in rows)
    return bytes(int(r.replace("#", "1").replace(".", "0"), 2) for r in rows)


BLANK = bytes(GLYPH_HEIGHT)

# Glyphs the font lacks, drawn by hand in the style of its neighbours. Code 00h
# and FFh (no-break space) show nothing.
DRAWN_GLYPHS = {
    0x00: BLANK,
    0xFF: BLANK,
    0x01: glyph([  # white smiling face
        "........", "........", ".######.", "#......#", "#.#..#.#", "#......#",
        "#......#", "#.####.#", "#..##..#", "#......#", "#......#", ".######.",
        "........", "........", "........", "........"]),
    0x02: glyph([  # black smiling face
        "........", "........", ".######.", "########", "##.##.##", "########",
        "########", "##....##", "###..###", "########", "########", ".######.",
        "........", "........", "........", "........"]),
    0x03: glyph([  # heart
        "........", "........", "........", "........", ".##.##..", "#######.",
        "#######.", "#######.", "#######.", ".#####..", "..###...", "...#....",
        "........", "........", "........", "........"]),
    0x05: glyph([  # club
        "........", "........", "........", "...##...", "..####..", "..####..",
        "##.##.##", "########", "##.##.##", "...##...", "...##...", "..####..",
        "........", "........", "........", "........"]),
    0x06: glyph([  # spade
        "........", "........", "........", "...##...", "..####..", ".######.",
        "########", "########", ".######.", "...##...", "...##...", "..####..",
        "........", "........", "........", "........"]),
    0x08: glyph([  # inverse bullet
        "########", "########", "########", "########", "########", "########",
        "###..###", "##....##", "##....##", "###..###", "########", "########",
        "########", "########", "########", "########"]),
    0x09: glyph([  # white circle
        "........", "........", "........", "........", "........", "..####..",
        ".##..##.", ".#....#.", ".#....#.", ".##..##.", "..####..", "........",
        "........", "........", "........", "........"]),
    0x0A: glyph([  # inverse white circle
        "########", "########", "########", "########", "########", "##....##",
        "#..##..#", "#.####.#", "#.####.#", "#..##..#", "##....##", "########",
        "########", "########", "########", "########"]),
    0x0B: glyph([  # male sign
        "........", "........", "...####.", ".....##.", "....#.#.", "...#..#.",
        ".####...", "##..##..", "##..##..", "##..##..", "##..##..", ".####...",
        "........", "........", "........", "........"]),
    0x0C: glyph([  # female sign
        "........", "........", "..####..", ".##..##.", ".##..##.", ".##..##.",
        ".##..##.", "..####..", "...##...", ".######.", "...##...", "...##...",
        "........", "........", "........", "........"]),
    0x0D: glyph([  # eighth note
        "........", "........", "..######", "..##..##", "..######", "..##....",
        "..##....", "..##....", "..##....", ".###....", "####....", "###.....",
        "........", "........", "........", "........"]),
    0x0E: glyph([  # beamed eighth notes
        "........", "........", ".#######", ".##...##", ".#######", ".##...##",
        ".##...##", ".##...##", ".##...##", ".##..###", "###..###", "###..##.",
        "##......", "........", "........", "........"]),
    0x0F: glyph([  # sun
        "........", "........", "........", "...##...", "...##...", "##.##.##",
        "..####..", "###..###", "..####..", "##.##.##", "...##...", "...##...",
        "........", "........", "........", "........"]),
    0x10: glyph([  # right-pointing pointer
        "........", "#.......", "##......", "###.....", "####....", "#####...",
        "#######.", "#####...", "####....", "###.....", "##......", "#.......",
        "........", "........", "........", "........"]),
    0x11: glyph([  # left-pointing pointer
        "........", "......#.", ".....##.", "....###.", "...####.", "..#####.",
        "#######.", "..#####.", "...####.", "....###.", ".....##.", "......#.",
        "........", "........", "........", "........"]),
    0x12: glyph([  # up down arrow
        "........", "........", "...##...", "..####..", ".######.", "...##...",
        "...##...", "...##...", ".######.", "..####..", "...##...", "........",
        "........", "........", "........", "........"]),
    0x16: glyph([  # black rectangle
        "........", "........", "........", "........", "........", "........",
        "........", "........", "#######.", "#######.", "#######.", "#######.",
        "........", "........", "........", "........"]),
    0x17: glyph([  # up down arrow with base
        "........", "........", "...##...", "..####..", ".######.", "...##...",
        "...##...", "...##...", ".######.", "..####..", "...##...", ".######.",
        "........", "........", "........", "........"]),
    0x1C: glyph([  # right angle
        "........", "........", "........", "........", "........", "........",
        "##......", "##......", "##......", "#######.", "........", "........",
        "........", "........", "........", "........"]),
    0x1D: glyph([  # left right arrow
        "........", "........", "........", "........", "........", "..#..#..",
        ".##..##.", "########", ".##..##.", "..#..#..", "........", "........",
        "........", "........", "........", "........"]),
    0x7F: glyph([  # house
        "........", "........", "........", "........", "...#....", "..###...",
        ".##.##..", "##...##.", "##...##.", "##...##.", "#######.", "........",
        "........", "........", "........", "........"]),
    0xB2: glyph([  # dark shade: the light shade's pattern inverted
        "###.###.", "#.###.##", "###.###.", "#.###.##", "###.###.", "#.###.##",
        "###.###.", "#.###.##", "###.###.", "#.###.##", "###.###.", "#.###.##",
        "###.###.", "#.###.##", "###.###.", "#.###.##"]),
    0xDC: bytes([0x00] * 8 + [0xFF] * 8),  # lower half block
    0xDD: bytes([0xF0] * 16),  # left half block
    0xDE: bytes([0x0F] * 16),  # right half block
    0xDF: bytes([0xFF] * 8 + [0x00] * 8),  # upper half block
}


def read_psf1(data):
    if data[0:2] != b"\x36\x04":
        sys.exit("not a PSF1 font")
    mode, height = data[2], data[3]
    if height != GLYPH_HEIGHT:
        sys.exit(f"glyphs are {height} rows high, not {GLYPH_HEIGHT}")
    count = 512 if mode & 1 else 256
    if not mode & 2:
        sys.exit("the font has no Unicode table")
    glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
    table = {}
    pos = 4 + count * height
    for index in range(count):
        in_sequence = False
        while True:
            value = data[pos] | data[pos + 1] << 8
            pos += 2
            if value == 0xFFFF:
                break
            if value == 0xFFFE:
                in_sequence = True  # combining sequences follow; not needed here
            elif not in_sequence:
                table.setdefault(value, index)
    return glyphs, table


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_FONT
    with gzip.open(path, "rb") as f:
        glyphs, table = read_psf1(f.read())

    out = []
    missing = []
    for code in range(256):
        if code in DRAWN_GLYPHS:
            out.append(DRAWN_GLYPHS[code])
            continue
        index = table.get(code_point(code))
        if index is None:
            missing.append(code)
            out.append(BLANK)
        else:
            out.append(glyphs[index])
    if missing:
        sys.exit("no glyph for codes " + ", ".join(f"{c:02X}h" for c in missing)
                 + "; draw them in DRAWN_GLYPHS")

    w = sys.stdout.write
    w("// Generated by tools/fontgen/psf_to_cpp.py from console-setup's\n")
    w("// Uni2-VGA16 console font; do not edit, run the script again.\n")
    w("//\n")
    w("// console-setup: \"All console fonts are public domain by nature.\"\n")
    w("// The font's BDF source, u_vga16.bdf, carries this notice:\n")
    w("//\n")
    for line in U_VGA16_NOTICE.strip("\n").split("\n"):
        w(("//   " + line).rstrip() + "\n")
    w("\n#include \"host/common/vga_font.h\"\n\nnamespace host {\n\n")
    w("const std::array<std::uint8_t, 256 * kGlyphHeight> kVgaFont = {\n")
    for code, rows in enumerate(out):
        text = ", ".join(f"0x{b:02x}" for b in rows)
        w(f"    {text},  // {code:02X}h\n")
    w("};\n\n}  // namespace host\n")


U_VGA16_NOTICE = """
Copyright (c) 2000, 2001 by Dmitry Bolkhovityanov.  All Rights Reserved.

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is fur-
nished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in
all copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FIT-
NESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT.  IN NO EVENT SHALL THE
XFREE86 PROJECT BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER
IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CON-
NECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.

Except as contained in this notice, the name of Dmitry Bolkhovityanov
shall not be used in advertising or otherwise to promote the sale, use
or other dealings in this Software without prior written authorization
from the Dmitry Bolkhovityanov.
"""

if __name__ == "__main__":
    main()
