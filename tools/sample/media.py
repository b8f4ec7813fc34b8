"""Makes the sample's pictures, tunes and trailers with ImageMagick and ffmpeg.

Everything is drawn or synthesised here, from the film's facts only, and comes out the same
every run: colours and shapes are picked from a hash of the title and year, tunes from a
hash of the title, and ffmpeg is told to write bit-exact files without metadata.
"""

import hashlib
import math
import os
import struct
import subprocess
import tempfile
import wave

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
FONT_SERIF_ITALIC = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf"

POSTER_SIZE = (325, 457)
BACKGROUND_SIZE = (841, 689)
SAMPLE_RATE = 22050

# Two gradient colours for each style's posters; a style outside the list gets grey.
STYLE_COLOURS = {
    "Ação": ("#b3261e", "#1c0a06"),
    "Comédia": ("#f2b705", "#d9480f"),
    "Documentário": ("#5c6b73", "#1b263b"),
    "Drama": ("#6a040f", "#03071e"),
    "Esportes": ("#2b9348", "#00401a"),
    "Ficção": ("#3a0ca3", "#03001c"),
    "Guerra": ("#606c38", "#283618"),
    "Infantil": ("#4cc9f0", "#f72585"),
    "Musical": ("#ff8fab", "#590d22"),
    "Policial": ("#343a40", "#000000"),
    "Romance": ("#e5383b", "#660708"),
    "Séries": ("#0077b6", "#023e8a"),
    "Suspense": ("#14213d", "#000000"),
    "Terror": ("#370617", "#000000"),
    "Western": ("#dda15e", "#7f4f24"),
}
OTHER_COLOURS = ("#8d99ae", "#2b2d42")


def _hash(*parts):
    return hashlib.sha256("|".join(parts).encode("utf-8")).digest()


def _im_text(text):
    """Escapes a text for ImageMagick's caption: and -annotate, which expand '%' and '\\'."""
    text = text.replace("\\", "\\\\").replace("%", "%%")
    return "\\" + text if text.startswith("@") else text


def _run(command):
    subprocess.run(command, check=True, stdin=subprocess.DEVNULL)


def film_strip(width, top, height=28):
    """Draw primitives for a black film strip band with sprocket holes across the picture."""
    hole = height // 3
    draws = [f"fill black rectangle 0,{top} {width},{top + height}"]
    for x in range(6, width, 22):
        draws.append(f"fill #e9e4d8 roundrectangle {x},{top + 4} {x + 11},{top + 4 + hole} 2,2")
        bottom = top + height - 4 - hole
        draws.append(f"fill #e9e4d8 roundrectangle {x},{bottom} {x + 11},{bottom + hole} 2,2")
    return draws


def _poster_motif(digest, width, height):
    """A few shapes, chosen by the hash, that tell one poster from another."""
    kind = digest[0] % 4
    cx = 40 + digest[1] % (width - 80)
    cy = 230 + digest[2] % 120
    r = 50 + digest[3] % 60
    draws = []
    if kind == 0:  # a big sun or moon
        draws.append(f"fill rgba(255,240,200,0.55) circle {cx},{cy} {cx + r},{cy}")
    elif kind == 1:  # rays from one point
        for i in range(12):
            a = i * math.pi / 6 + digest[4] / 40
            x, y = cx + 400 * math.cos(a), cy + 400 * math.sin(a)
            b = a + math.pi / 24
            x2, y2 = cx + 400 * math.cos(b), cy + 400 * math.sin(b)
            draws.append(
                f"fill rgba(255,255,255,0.13) polygon {cx},{cy} {x:.0f},{y:.0f} {x2:.0f},{y2:.0f}"
            )
    elif kind == 2:  # a skyline
        x = 0
        i = 5
        while x < width:
            w = 20 + digest[i % 32] % 35
            h = 60 + digest[(i + 1) % 32] % 140
            base = height - 60
            draws.append(f"fill rgba(0,0,0,0.45) rectangle {x},{base - h} {x + w},{base}")
            x += w + 3
            i += 2
    else:  # rings
        for i in range(4):
            rr = r + 22 * i
            draws.append(
                f"fill none stroke rgba(255,255,255,0.30) stroke-width 6 "
                f"circle {cx},{cy} {cx + rr},{cy}"
            )
    return draws


def make_poster(path, title, year, director, style):
    """A 325 x 457 poster: gradient, a motif, film strips, the title, year and director."""
    width, height = POSTER_SIZE
    top, bottom = STYLE_COLOURS.get(style, OTHER_COLOURS)
    digest = _hash(title, year)
    draws = _poster_motif(digest, width, height)
    draws += film_strip(width, 6) + film_strip(width, height - 34)
    credit = f"{director}  ·  {year}" if year else director
    _run(
        ["convert", "-size", f"{width}x{height}", f"gradient:{top}-{bottom}"]
        + [arg for d in draws for arg in ("-draw", d)]
        + ["(", "-size", "285x190", "-background", "none", "-fill", "white"]
        + ["-stroke", "rgba(0,0,0,0.6)", "-strokewidth", "1", "-font", FONT_BOLD]
        + ["-gravity", "center", f"caption:{_im_text(title)}", ")"]
        + ["-gravity", "north", "-geometry", "+0+52", "-composite"]
        + ["-font", FONT_BOLD, "-pointsize", "15", "-fill", "#f1e6c8", "-stroke", "none"]
        + ["-gravity", "south", "-annotate", "+0+48", _im_text(credit)]
        + ["-strip", "-quality", "70", "-sampling-factor", "2x2", path]
    )


def make_background(path):
    """The content area's picture: a film reel, a strip of frames and "Filmoteca" lettering."""
    width, height = BACKGROUND_SIZE
    cx, cy, r = 230, 400, 170
    draws = [
        f"fill #1a1a1a stroke #c9a227 stroke-width 8 circle {cx},{cy} {cx + r},{cy}",
        f"fill #444 stroke none circle {cx},{cy} {cx + 28},{cy}",
        f"fill #0d0d0d circle {cx},{cy} {cx + 10},{cy}",
    ]
    for i in range(6):
        a = i * math.pi / 3
        hx, hy = cx + 100 * math.cos(a), cy + 100 * math.sin(a)
        draws.append(
            f"fill #5a0000 stroke #c9a227 stroke-width 3 "
            f"circle {hx:.0f},{hy:.0f} {hx + 42:.0f},{hy:.0f}"
        )
    draws.append(f"fill #c9a227 rectangle 0,{height - 30} {width},{height - 26}")
    # A strip unrolling from the reel to the right edge: drawn flat, then tilted.
    strip = [f"fill #e9e4d8 roundrectangle {x},{y} {x + 12},{y + 10} 2,2"
             for x in range(8, 520, 24) for y in (8, 92)]  # fmt: skip
    strip += [f"fill #f3e3b3 rectangle {x},26 {x + 70},84" for x in range(14, 520, 84)]
    _run(
        ["convert", "-size", f"{width}x{height}", "radial-gradient:#8a1111-#1c0202"]
        + [arg for d in draws for arg in ("-draw", d)]
        + ["(", "-size", "520x110", "xc:black"] + [arg for d in strip for arg in ("-draw", d)]
        + ["-background", "none", "-rotate", "-8", ")"]
        + ["-gravity", "northwest", "-geometry", "+345+380", "-composite"]
        + ["-font", FONT_SERIF_ITALIC, "-pointsize", "110", "-fill", "#f1c40f"]
        + ["-stroke", "#5a3d00", "-strokewidth", "3", "-gravity", "north"]
        + ["-annotate", "+40+60", "Filmoteca"]
        + ["-font", FONT_SERIF, "-pointsize", "30", "-fill", "#f3e3b3", "-stroke", "none"]
        + ["-annotate", "+150+200", "Qar  Filmes"]
        + ["-strip", "-quality", "80", "-sampling-factor", "2x2", path]
    )


# A tune is a list of (semitones from A4, beats); None is a rest.
STARTUP_TUNE = [
    (-9, 1), (-5, 1), (-2, 1), (0, 2), (-2, 1), (0, 1), (3, 2), (None, 1),
    (3, 1), (2, 1), (0, 1), (-2, 1), (-5, 2), (-2, 1), (-5, 1), (-9, 3), (None, 1),
    (-9, 1), (-5, 1), (-2, 1), (0, 2), (3, 1), (5, 1), (7, 2), (5, 1), (3, 1),
    (0, 1), (-2, 1), (0, 4),
]  # fmt: skip

PENTATONIC = [-9, -7, -5, -2, 0, 3, 5, 7]


def tune_for(title, notes=16):
    """A short melody picked from a pentatonic scale by the title's hash."""
    digest = _hash("tune", title)
    tune, step = [], 4
    for i in range(notes):
        step = max(0, min(len(PENTATONIC) - 1, step + digest[i] % 5 - 2))
        tune.append((PENTATONIC[step], 1 + (digest[i + 16] % 4 == 0)))
    tune[-1] = (PENTATONIC[step], 3)
    return tune


def _samples(tune, beat_seconds):
    """Sine notes with a short attack and a decay, a soft octave above for colour."""
    out = bytearray()
    for semitone, beats in tune:
        count = int(beats * beat_seconds * SAMPLE_RATE)
        freq = 440.0 * 2 ** (semitone / 12) if semitone is not None else 0.0
        for n in range(count):
            t = n / SAMPLE_RATE
            envelope = min(1.0, t / 0.02) * math.exp(-2.5 * t / (beats * beat_seconds))
            value = 0.0
            if freq:
                value = math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(4 * math.pi * freq * t)
            out += struct.pack("<h", int(9000 * envelope * value))
    return bytes(out)


def _encode_audio(wav_path, path):
    _run(
        ["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-i", wav_path]
        + ["-c:a", "wmav2", "-b:a", "32k", "-ac", "1", "-ar", str(SAMPLE_RATE)]
        + ["-fflags", "+bitexact", "-flags:a", "+bitexact", "-map_metadata", "-1", path]
    )


def make_tune(path, tune, beat_seconds):
    """Synthesises `tune` and writes it as a low-bitrate WMA file."""
    with tempfile.TemporaryDirectory() as work:
        wav_path = os.path.join(work, "tune.wav")
        with wave.open(wav_path, "wb") as wav:
            wav.setnchannels(1)
            wav.setsampwidth(2)
            wav.setframerate(SAMPLE_RATE)
            wav.writeframes(_samples(tune, beat_seconds))
        _encode_audio(wav_path, path)


# Moving pictures that wmv2 squeezes into a small file (a game of life does not: every cell
# that flips costs bits).
TRAILER_SOURCES = ("testsrc2=size=360x314:rate=15",
                   "mandelbrot=size=360x314:rate=15",
                   "testsrc=size=360x314:rate=15")  # fmt: skip


def make_trailer(path, title, index, seconds=6):
    """A 360 x 314 WMV trailer: a generated picture with the title over it, and a tone."""
    digest = _hash("trailer", title)
    source = TRAILER_SOURCES[index % len(TRAILER_SOURCES)]
    frequency = 220 + digest[0] % 220
    with tempfile.TemporaryDirectory() as work:
        text_path = os.path.join(work, "title.txt")
        with open(text_path, "w", encoding="utf-8") as text:
            text.write(title)
        drawtext = (
            f"drawtext=fontfile={FONT_BOLD}:textfile={text_path}:fontcolor=white:fontsize=24"
            ":x=(w-text_w)/2:y=h-60:box=1:boxcolor=black@0.6:boxborderw=6"
        )
        _run(
            ["ffmpeg", "-nostdin", "-loglevel", "error", "-y"]
            + ["-f", "lavfi", "-i", source]
            + ["-f", "lavfi", "-i", f"sine=frequency={frequency}:sample_rate={SAMPLE_RATE}"]
            + ["-t", str(seconds), "-vf", drawtext, "-c:v", "wmv2", "-b:v", "90k", "-g", "45"]
            + ["-c:a", "wmav2", "-b:a", "32k", "-ac", "1", "-threads", "1"]
            + ["-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact"]
            + ["-map_metadata", "-1", path]
        )
