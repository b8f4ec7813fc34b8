#!/usr/bin/python3
"""Rebuilds the sample catalogue (sample/) from its text description (films.txt).

    make_sample.py                 tables and media into sample/
    make_sample.py --tables-only   only the seven tables and the memo file
    make_sample.py --out DIR       into DIR instead of sample/
    make_sample.py --artwork       also the program's artwork (artwork/)

Before writing, the folder's previous tables (.DBF, .DBT) and media (.jpg, .wma, .wmv) are
removed, so a film taken out of films.txt leaves no file behind. Needs ImageMagick
(convert) and ffmpeg for the media; the tables need the standard library only.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

from catalogue_tables import write_tables  # noqa: E402
from catalogue_text import read_catalogue  # noqa: E402
import media  # noqa: E402

STARTUP_MUSIC = "Cantando na Chuva.wma"
BACKGROUND = "Tela1.jpg"
CATALOGUE_EXTENSIONS = (".dbf", ".dbt", ".jpg", ".wma", ".wmv")


def clear_catalogue(folder):
    for name in os.listdir(folder):
        if os.path.splitext(name)[1].lower() in CATALOGUE_EXTENSIONS:
            os.remove(os.path.join(folder, name))


def media_jobs(films):
    """The media files to make, one per file name: (file name, kind, film)."""
    jobs = {}
    for film in films:
        if "/" in film.title or not film.title:
            raise ValueError(f"title {film.title!r} cannot name a media file")
        for kind in sorted(film.media):
            jobs.setdefault(f"{film.title}.{kind}", (kind, film))
    return jobs


def write_media(films, folder):
    trailers = 0
    for name, (kind, film) in sorted(media_jobs(films).items()):
        path = os.path.join(folder, name)
        v = film.values
        if kind == "jpg":
            media.make_poster(
                path, film.title, v.get("ano", ""), v.get("diretor", ""), v.get("estilo", "")
            )
        elif kind == "wma" and name != STARTUP_MUSIC:
            media.make_tune(path, media.tune_for(film.title), beat_seconds=0.4)
        elif kind == "wmv":
            media.make_trailer(path, film.title, trailers)
            trailers += 1
    media.make_tune(os.path.join(folder, STARTUP_MUSIC), media.STARTUP_TUNE, beat_seconds=0.38)
    media.make_background(os.path.join(folder, BACKGROUND))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--description", default=os.path.join(HERE, "films.txt"))
    parser.add_argument("--out", default=os.path.join(ROOT, "sample"))
    parser.add_argument("--tables-only", action="store_true")
    parser.add_argument("--artwork", action="store_true")
    args = parser.parse_args()

    catalogue = read_catalogue(args.description)
    os.makedirs(args.out, exist_ok=True)
    if not args.tables_only:
        clear_catalogue(args.out)
        write_media(catalogue.films, args.out)
    write_tables(catalogue, args.out)
    if args.artwork:
        import artwork

        artwork.make_artwork(os.path.join(ROOT, "artwork"))
    print(f"{len(catalogue.films)} films written to {args.out}")


if __name__ == "__main__":
    main()
