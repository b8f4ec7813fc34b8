#!/usr/bin/python3
"""Draws the program's artwork (artwork/): icons, menu pictures, the trailer panel's picture and
the window icon at the sizes of the desktop's icon theme.

    artwork.py [DIR]     writes into DIR, artwork/ of the repository by default

The menu pictures are 64 x 64 24-bit BMPs on a solid background: the menu takes the colour of
a picture's bottom-left pixel as transparent, so every symbol keeps clear of that corner and
is drawn without anti-aliasing (no blend of the background colour survives around it). The
icons are 32 x 32 with the 16 colours of the standard VGA palette, written byte by byte as
4-bit ICO files. The theme icons (filmoteca-<size>.png) are the window icon's design drawn
afresh at each size, anti-aliased, with the details a size has room for; the 32 px one is the
window icon itself. Output is the same every run.
"""

import math
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

from media import FONT_BOLD, film_strip  # noqa: E402

# The 16 colours of the VGA palette, the usual palette of 16-colour Windows icons.
VGA_PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]  # fmt: skip

ICON_SIZE = 32


def _arc(cx, cy, rx, ry, start, end):
    """An open arc as a polyline (ImageMagick's own arc and ellipse primitives close it)."""
    points = []
    for degrees in range(start, end + 1, 5):
        a = math.radians(degrees)
        points.append(f"{cx + rx * math.cos(a):.0f},{cy + ry * math.sin(a):.0f}")
    # Round joins: with miter joins ImageMagick fills the inside of a dense polyline.
    return "stroke-linejoin round polyline " + " ".join(points)

# Each menu picture: file name, background colour, draw primitives.
MENU_PICTURES = [
    ("menu-consultas.bmp", "#008080", [
        "fill #e0f0ff stroke #000080 stroke-width 7 circle 26,26 26,10",
        "stroke #5a3000 stroke-width 10 line 38,38 55,55",
    ]),
    ("menu-completas.bmp", "#808000", [
        "fill black rectangle 16,4 47,59",
        *[f"fill white rectangle 19,{y} 23,{y + 4}" for y in range(7, 56, 8)],
        *[f"fill white rectangle 40,{y} 44,{y + 4}" for y in range(7, 56, 8)],
        "fill #80c0ff rectangle 26,8 37,22",
        "fill #ffd080 rectangle 26,25 37,39",
        "fill #ff8080 rectangle 26,42 37,56",
    ]),
    ("menu-atores.bmp", "#c0c0c0", [
        "fill #ffd700 stroke #800000 stroke-width 3 circle 32,18 32,6",
        "fill #800000 stroke none roundrectangle 14,32 50,60 12,12",
    ]),
    ("menu-diretores.bmp", "#008000", [
        "fill black rectangle 8,28 56,58",
        "fill white rectangle 12,32 52,36",
        "fill black polygon 8,24 52,8 55,17 11,33",
        "fill white polygon 16,21 23,19 22,29 15,31",
        "fill white polygon 30,16 37,13 36,24 29,26",
        "fill white polygon 44,11 51,9 50,19 43,21",
    ]),
    ("menu-estilos.bmp", "#000080", [
        "fill #ffd700 circle 22,26 22,8",
        "fill black circle 16,22 16,19",
        "fill black circle 28,22 28,19",
        "fill none stroke black stroke-width 3 " + _arc(22, 27, 8, 7, 20, 160),
        "fill #ff4040 stroke none circle 42,38 42,20",
        "fill black circle 36,34 36,31",
        "fill black circle 48,34 48,31",
        "fill none stroke black stroke-width 3 " + _arc(42, 50, 8, 6, 200, 340),
    ]),
    ("menu-estudios.bmp", "#800080", [
        "fill #202020 circle 20,16 20,6",
        "fill #202020 circle 40,16 40,6",
        "fill #c0c0c0 circle 20,16 20,12",
        "fill #c0c0c0 circle 40,16 40,12",
        "fill #202020 rectangle 8,26 46,50",
        "fill #202020 polygon 46,34 58,28 58,50 46,44",
        "fill #ff0000 circle 14,32 14,30",
    ]),
    ("menu-arquivos.bmp", "#004080", [
        "fill #c08000 polygon 6,16 24,16 28,22 58,22 58,54 6,54",
        "fill #ffd040 polygon 6,28 58,28 58,54 6,54",
        "fill white rectangle 14,18 50,26",
    ]),
    ("menu-atualizacao.bmp", "#800000", [
        "fill none stroke #40ff40 stroke-width 7 " + _arc(32, 32, 22, 22, 200, 330),
        "fill #40ff40 stroke none polygon 46,8 60,26 42,28",
        "fill none stroke #ffff40 stroke-width 7 " + _arc(32, 32, 22, 22, 20, 150),
        "fill #ffff40 stroke none polygon 18,56 4,38 22,36",
    ]),
    ("menu-estatisticas.bmp", "#ffffc0", [
        "fill #000080 rectangle 8,6 11,58",
        "fill #000080 rectangle 8,55 58,58",
        "fill #ff0000 rectangle 15,34 23,54",
        "fill #00a000 rectangle 27,18 35,54",
        "fill #0000ff rectangle 39,40 47,54",
        "fill #ff8000 rectangle 51,10 57,54",
    ]),
]  # fmt: skip

ICONS = [
    # The window icon: a yellow film reel over a strip of film.
    ("filmoteca.ico", [
        "fill #800000 rectangle 0,20 31,29",
        *[f"fill #ffffff rectangle {x},22 {x + 1},23" for x in range(1, 32, 4)],
        *[f"fill #ffffff rectangle {x},26 {x + 1},27" for x in range(1, 32, 4)],
        "fill #ffff00 circle 15,13 15,1",
        "fill #000000 circle 15,13 15,11",
        "fill #ffff00 circle 15,13 15,10",
        *[f"fill #800000 circle {x},{y} {x},{y + 3}"
          for x, y in ((15, 6), (9, 10), (21, 10), (11, 17), (19, 17))],
        "fill #000000 point 15,13",
    ]),
    # The footer icon: a clapperboard with a "Q"; its bottom rows fall outside the footer's box.
    ("footer.ico", [
        "fill #000000 rectangle 2,10 29,27",
        "fill #000000 polygon 2,8 28,1 29,5 3,12",
        "fill #ffffff polygon 7,7 11,6 12,10 8,11",
        "fill #ffffff polygon 15,5 19,4 20,8 16,9",
        "fill #ffffff polygon 23,3 27,2 28,6 24,7",
        "fill #ffff00 stroke #ffff00 stroke-width 0 font-size 15 text 10,25 'Q'",
    ]),
]  # fmt: skip


def _draw_args(draws):
    return [arg for d in draws for arg in ("-draw", d)]


def make_menu_picture(path, background, draws):
    subprocess.run(
        ["convert", "-size", "64x64", f"xc:{background}", "+antialias"]
        + _draw_args(draws)
        + ["-type", "TrueColor", f"BMP3:{path}"],
        check=True,
    )


def _icon_pixels(draws):
    """Renders the drawing on a transparent 32 x 32 canvas; returns rows of (r, g, b, a)."""
    raw = subprocess.run(
        ["convert", "-size", f"{ICON_SIZE}x{ICON_SIZE}", "xc:none", "+antialias"]
        + ["-font", FONT_BOLD]
        + _draw_args(draws)
        + ["-depth", "8", "rgba:-"],
        check=True,
        capture_output=True,
    ).stdout
    pixels = [tuple(raw[i : i + 4]) for i in range(0, len(raw), 4)]
    return [pixels[y * ICON_SIZE : (y + 1) * ICON_SIZE] for y in range(ICON_SIZE)]


def _nearest(rgb):
    return min(
        range(16),
        key=lambda i: sum((a - b) ** 2 for a, b in zip(rgb, VGA_PALETTE[i])),
    )


def icon_bytes(rows):
    """A 4-bit ICO holding one 32 x 32 image; pixels with alpha below half are transparent.

    Layout: ICONDIR, one ICONDIRENTRY, then a BITMAPINFOHEADER whose height counts the
    colour bitmap and the mask, the 16-entry palette (B, G, R, 0), the colour bitmap
    (4 bits a pixel, bottom row first) and the 1-bit transparency mask (1 = transparent).
    """
    size = ICON_SIZE
    colour, mask = bytearray(), bytearray()
    for row in reversed(rows):
        indexes = [0 if a < 128 else _nearest((r, g, b)) for r, g, b, a in row]
        colour += bytes((indexes[x] << 4) | indexes[x + 1] for x in range(0, size, 2))
        bits = 0
        for r, g, b, a in row:
            bits = (bits << 1) | (a < 128)
        mask += bits.to_bytes(size // 8, "big")
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in VGA_PALETTE)
    bitmaps = len(colour) + len(mask)
    info = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, bitmaps, 0, 0, 16, 0)
    image = info + palette + bytes(colour) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


# The sizes of the desktop's icon theme (hicolor) the program is installed with.
THEME_ICON_SIZES = (16, 32, 48, 64, 128, 256)


def theme_icon_draws(size):
    """The window icon's design as draw primitives for a size x size anti-aliased icon.

    The design lives on a 32-unit square in continuous coordinates (the 32 px icon's pixel i
    spans units i to i + 1): a maroon strip of film with two rows of sprocket holes, and over
    it a yellow reel with five round windows and a black hub. From 48 px on the shapes get
    outlines, the holes rounded corners and the hub its axle. Below 32 px a hole between two
    pixels turns into a pink stripe, so the holes sit on whole pixels, and the reel gets a dark
    outline to stand apart from the strip. Everything is computed for the size, never scaled
    from pixels.
    """
    s = size / 32
    small, detailed = size < 32, size >= 48

    def at(x, y):  # ImageMagick puts pixel centres on whole coordinates
        return f"{x * s - 0.5:.2f},{y * s - 0.5:.2f}"

    def box(x0, y0, x1, y1):  # a rectangle names its first and last pixel
        return f"{x0 * s:.2f},{y0 * s:.2f} {x1 * s - 1:.2f},{y1 * s - 1:.2f}"

    def circle(cx, cy, r, fill, outline=None, width=0.0):
        stroke = f"stroke {outline} stroke-width {width * s:.2f}" if outline else "stroke none"
        return f"fill {fill} {stroke} circle {at(cx, cy)} {at(cx + r, cy)}"

    draws = [f"fill #800000 stroke none rectangle {box(0, 20, 32, 30)}"]
    if detailed:  # the strip's edges, a shade darker
        for y in (20, 29.6):
            draws.append(f"fill #500000 stroke none rectangle {box(0, y, 32, y + 0.4)}")
    corner = f" {0.5 * s:.2f},{0.5 * s:.2f}" if detailed else ""
    shape = "roundrectangle" if detailed else "rectangle"
    hole = 1 / s if small else 2  # one pixel when small
    for x in range(0 if small else 1, 32, 4):
        for y in (22, 26):
            draws.append(
                f"fill #ffffff stroke none {shape} {box(x, y, x + hole, y + hole)}{corner}"
            )

    # The reel and its windows where the 32 px icon has them (pixel centres, so + 0.5).
    cx, cy = 15.5, 13.5
    if small:
        draws.append(circle(cx, cy, 12.5, "#ffff00", "#806000", 1.6))
    else:
        rim = ("#a07000", 0.5) if detailed else (None, 0.0)
        draws.append(circle(cx, cy, 12.5, "#ffff00", *rim))
    edge = ("#500000", 0.4) if detailed else (None, 0.0)
    for x, y in ((15, 6), (9, 10), (21, 10), (11, 17), (19, 17)):
        draws.append(circle(x + 0.5, y + 0.5, 2.6 if small else 3.4, "#800000", *edge))
    draws.append(circle(cx, cy, 1.4, "#000000"))
    if detailed:
        draws.append(circle(cx, cy, 0.6, "#c0c0c0"))
    return draws


def make_theme_icon(path, size):
    subprocess.run(
        ["convert", "-size", f"{size}x{size}", "xc:none"]
        + _draw_args(theme_icon_draws(size))
        + ["-strip", "-define", "png:exclude-chunks=date,time", f"PNG32:{path}"],
        check=True,
    )


def write_window_icon_png(path, rows):
    """The 32 px theme icon: the window icon's own pixels, transparent where its mask is."""
    raw = bytes(v for row in rows for r, g, b, a in row
                for v in ((r, g, b, 255) if a >= 128 else (0, 0, 0, 0)))
    subprocess.run(
        ["convert", "-size", f"{ICON_SIZE}x{ICON_SIZE}", "-depth", "8", "rgba:-"]
        + ["-strip", "-define", "png:exclude-chunks=date,time", f"PNG32:{path}"],
        input=raw,
        check=True,
    )


def make_trailer_panel(path):
    """The trailer panel's picture (361 x 233): a strip of film frames and a "play" button.

    The panel's caption is drawn in yellow over its lower part (from y 192), so that band
    stays dark.
    """
    width, height = 361, 233
    draws = film_strip(width, 0, 30) + film_strip(width, height - 18, 30)
    for x in (8, 128, 248):
        draws.append(f"fill #2a3b55 stroke #6d7b90 stroke-width 2 rectangle {x},40 {x + 104},180")
    draws += [
        "fill rgba(255,255,255,0.85) stroke #800000 stroke-width 5 circle 180,110 180,58",
        "fill #c00000 stroke none polygon 162,82 162,138 210,110",
    ]
    subprocess.run(
        ["convert", "-size", f"{width}x{height}", "gradient:#3a3a3a-#050505"]
        + _draw_args(draws)
        + ["-strip", "-quality", "80", "-sampling-factor", "2x2", path],
        check=True,
    )


def make_artwork(folder):
    os.makedirs(folder, exist_ok=True)
    for name, background, draws in MENU_PICTURES:
        make_menu_picture(os.path.join(folder, name), background, draws)
    for name, draws in ICONS:
        with open(os.path.join(folder, name), "wb") as out:
            out.write(icon_bytes(_icon_pixels(draws)))
    window_icon = dict(ICONS)["filmoteca.ico"]
    for size in THEME_ICON_SIZES:
        path = os.path.join(folder, f"filmoteca-{size}.png")
        if size == ICON_SIZE:
            write_window_icon_png(path, _icon_pixels(window_icon))
        else:
            make_theme_icon(path, size)
    make_trailer_panel(os.path.join(folder, "trailer.jpg"))


if __name__ == "__main__":
    make_artwork(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "artwork"))
