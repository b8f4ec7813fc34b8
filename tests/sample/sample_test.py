#!/usr/bin/python3
"""Checks the sample catalogue in sample/: its files, as other dBASE tools read them.

The tables are read with dbfread (code we did not write); the film table's memo file with
our own reader below, since dbfread 2.0.7 misreads dBASE IV memos with 1024-byte blocks.
Run by ctest; also runnable by hand: /usr/bin/python3 tests/sample/sample_test.py
"""

import os
import shutil
import struct
import sys
import tempfile
import unittest

import dbfread

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# FILMOTECA_SAMPLE points the checks at another copy of the catalogue.
SAMPLE = os.environ.get("FILMOTECA_SAMPLE", os.path.join(ROOT, "sample"))
TOOLS = os.path.join(ROOT, "tools", "sample")

FIFTEEN_STYLES = [
    "Ação", "Comédia", "Documentário", "Drama", "Esportes", "Ficção", "Guerra", "Infantil",
    "Musical", "Policial", "Romance", "Séries", "Suspense", "Terror", "Western",
]  # fmt: skip

FILM_LAYOUT = [
    ("numero", "N", 5), ("fita", "N", 5), ("TITULO", "C", 40), ("TITULO1", "C", 40),
    ("ORIGEM", "C", 25), ("DIRETOR", "C", 35), ("DURACAO", "N", 3), ("ANO", "N", 4),
    ("ESTILO", "C", 15), ("ESTUDIO", "C", 35),
] + [(f"ATOR{i}", "C", 35) for i in range(1, 7)] + [("SINOPSE", "M", 10)]  # fmt: skip

# File, version byte, language driver, fields (name, type, width).
TABLES = [
    ("Filme.DBF", 0x8B, 0x57, FILM_LAYOUT),
    ("Atores.DBF", 0x03, 0x57, [("NOME", "C", 35)]),
    ("Diretor.DBF", 0x03, 0x57, [("NOME", "C", 35)]),
    ("Estudio.DBF", 0x03, 0x57, [("NOME", "C", 35)]),
    ("Atua.dbf", 0x03, 0x57, [("data", "C", 60)]),
    ("Pais.DBF", 0x03, 0x25, [("PAIS", "C", 25)]),
    ("Estilo.DBF", 0x03, 0x57, [("ESTILO", "C", 15)]),
]

TABLE_FILES = {t[0] for t in TABLES} | {"Filme.DBT"}
FIXED_MEDIA = {"Tela1.jpg", "Cantando na Chuva.wma"}
ASF_HEADER_GUID = bytes.fromhex("3026b2758e66cf11a6d900aa0062ce6c")


def read_table(name):
    """The records of a table as dbfread decodes them, by the code page its header names.

    The film table is read without its memo file, which dbfread cannot read right.
    """
    path = os.path.join(SAMPLE, name)
    if name != "Filme.DBF":
        return list(dbfread.DBF(path, char_decode_errors="strict"))
    with tempfile.TemporaryDirectory() as work:
        shutil.copy(path, work)
        table = dbfread.DBF(
            os.path.join(work, name), char_decode_errors="strict", ignore_missing_memofile=True
        )
        return list(table)


def raw_header(name):
    with open(os.path.join(SAMPLE, name), "rb") as f:
        return f.read()


def memo_pointers(data):
    """The SINOPSE field of every record of the raw film table, as text."""
    header_length, record_length = struct.unpack_from("<HH", data, 8)
    count = struct.unpack_from("<I", data, 4)[0]
    offset = 1 + sum(width for _, _, width in FILM_LAYOUT[:-1])
    return [
        data[header_length + i * record_length + offset :][:10].decode("ascii")
        for i in range(count)
    ]


def read_memo(dbt, block, block_size):
    """One dBASE IV memo: FF FF 08 00, a length counting those 8 bytes, then the text."""
    start = block * block_size
    marker, length = struct.unpack_from("<4sI", dbt, start)
    if marker != b"\xff\xff\x08\x00":
        raise AssertionError(f"block {block}: no memo header")
    if start + length > len(dbt):
        raise AssertionError(f"block {block}: memo runs past the end of the file")
    return dbt[start + 8 : start + length], -(-length // block_size)


def jpeg_size(path):
    """Width and height from a JPEG's start-of-frame segment."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"\xff\xd8":
        raise AssertionError(f"{path} is not a JPEG file")
    i = 2
    while i < len(data):
        marker, length = data[i + 1], struct.unpack_from(">H", data, i + 2)[0]
        if marker in (0xC0, 0xC1, 0xC2):
            height, width = struct.unpack_from(">HH", data, i + 5)
            return width, height
        i += 2 + length
    raise AssertionError(f"{path}: no frame header")


class TableFilesTest(unittest.TestCase):
    """Header, descriptors and record area as the old Windows engine lays them out."""

    def test_every_table_has_its_level_code_page_and_fields(self):
        for name, version, ldid, fields in TABLES:
            with self.subTest(table=name):
                data = raw_header(name)
                self.assertEqual(data[0], version)
                self.assertEqual(data[29], ldid)
                self.assertEqual(data[28], 0, "no production index goes with the sample")
                table = dbfread.DBF(os.path.join(SAMPLE, name), load=False)
                found = [(f.name, f.type, f.length) for f in table.fields]
                self.assertEqual(found, fields)

    def test_lengths_terminators_and_counts_add_up(self):
        for name, _, _, fields in TABLES:
            with self.subTest(table=name):
                data = raw_header(name)
                count = struct.unpack_from("<I", data, 4)[0]
                header_length, record_length = struct.unpack_from("<HH", data, 8)
                self.assertEqual(header_length, 32 + 32 * len(fields) + 1)
                self.assertEqual(data[header_length - 1], 0x0D)
                self.assertEqual(record_length, 1 + sum(w for _, _, w in fields))
                self.assertEqual(len(data), header_length + count * record_length + 1)
                self.assertEqual(data[-1], 0x1A)
                self.assertEqual(count, len(read_table(name)))
                flags = {data[header_length + i * record_length] for i in range(count)}
                self.assertEqual(flags, {0x20}, "every record is live")
                self.assertEqual(tuple(data[1:4]), (104, 3, 2), "header date 2004-03-02")


class MemoFileTest(unittest.TestCase):
    """Filme.DBT: dBASE IV blocks of 1024 bytes, one memo a film, none overlapping."""

    @classmethod
    def setUpClass(cls):
        with open(os.path.join(SAMPLE, "Filme.DBT"), "rb") as f:
            cls.dbt = f.read()
        cls.pointers = memo_pointers(raw_header("Filme.DBF"))

    def test_header_names_the_block_size_and_next_free_block(self):
        next_free, = struct.unpack_from("<I", self.dbt, 0)
        block_size, = struct.unpack_from("<H", self.dbt, 20)
        self.assertEqual(block_size, 1024)
        self.assertEqual(next_free * 1024, len(self.dbt))
        self.assertEqual(self.dbt[8:16].rstrip(b"\x00").upper(), b"FILME")

    def test_every_synopsis_is_windows_1252_text_in_blocks_of_its_own(self):
        used = set()
        lengths = []
        for pointer in self.pointers:
            self.assertRegex(pointer, r"^ *[0-9]+$")
            block = int(pointer)
            text, blocks = read_memo(self.dbt, block, 1024)
            taken = set(range(block, block + blocks))
            self.assertFalse(used & taken, f"memo at block {block} overlaps another")
            used |= taken
            decoded = text.decode("cp1252")
            self.assertNotIn("\x1a", decoded)
            self.assertGreater(len(decoded), 100)
            lengths.append(len(text))
        self.assertTrue(any(n + 8 > 1024 for n in lengths), "one memo spans two blocks")

    def test_memo_text_keeps_accents_and_paragraph_breaks(self):
        texts = [read_memo(self.dbt, int(p), 1024)[0] for p in self.pointers]
        self.assertTrue(any("ç".encode("cp1252") in t for t in texts))
        self.assertTrue(any(b"\r\n" in t for t in texts))
        self.assertFalse(any(b"\n" in t.replace(b"\r\n", b"") for t in texts))


class CodePageTest(unittest.TestCase):
    def test_country_list_is_cp850_and_films_are_windows_1252(self):
        # dbfread picks the code page from the language driver byte of each file.
        countries = [r["PAIS"] for r in read_table("Pais.DBF")]
        self.assertIn("Japão", countries)
        self.assertIn("Suécia", countries)
        pais = raw_header("Pais.DBF")
        self.assertIn("Japão".encode("cp850"), pais)
        self.assertNotIn("Japão".encode("cp1252"), pais)
        filme = raw_header("Filme.DBF")
        self.assertIn("Japão".encode("cp1252"), filme)
        self.assertNotIn("Japão".encode("cp850"), filme)

    def test_every_film_country_is_in_the_country_list(self):
        countries = {r["PAIS"] for r in read_table("Pais.DBF")}
        origins = {r["ORIGEM"] for r in read_table("Filme.DBF")}
        self.assertLessEqual(origins, countries)


class CatalogueContentTest(unittest.TestCase):
    """The cases a user of the program meets in the sample."""

    @classmethod
    def setUpClass(cls):
        cls.films = read_table("Filme.DBF")

    def test_films_are_numbered_in_stored_order(self):
        self.assertGreaterEqual(len(self.films), 40)
        self.assertEqual([f["numero"] for f in self.films], list(range(1, len(self.films) + 1)))
        self.assertEqual([f["fita"] for f in self.films], [f["numero"] for f in self.films])

    def test_awkward_films_are_present(self):
        titles = [f["TITULO"] for f in self.films]
        self.assertTrue(any(titles.count(t) > 1 for t in titles), "two films share a title")
        names = [f[k] for f in self.films for k in ("DIRETOR", *[f"ATOR{i}" for i in range(1, 7)])]
        self.assertTrue(any("'" in n for n in names), "a name with an apostrophe")
        self.assertTrue(any(ord(c) > 127 for n in names for c in n), "accented names")
        actors = [[f[f"ATOR{i}"] for i in range(1, 7)] for f in self.films]
        self.assertTrue(any(a[0] and not any(a[3:]) for a in actors), "ATOR4..6 empty")
        self.assertTrue(any(a[0] and not any(a[1:]) for a in actors), "only ATOR1")
        third = {a[2] for a in actors if a[2]}
        self.assertTrue(any(a[0] in third for a in actors), "ATOR3 of one, ATOR1 of another")

    def test_styles(self):
        styles = [r["ESTILO"] for r in read_table("Estilo.DBF")]
        self.assertEqual(styles, FIFTEEN_STYLES)
        used = {f["ESTILO"] for f in self.films}
        self.assertGreaterEqual(len(used & set(FIFTEEN_STYLES)), 14)

    def test_name_lists_are_what_a_rebuild_makes(self):
        # Film by film, ATOR1..ATOR6, DIRETOR, ESTUDIO; each name greater than a blank,
        # stored once, in the order first met.
        expected = {"Atores.DBF": [], "Diretor.DBF": [], "Estudio.DBF": []}
        for film in self.films:
            values = [(film[f"ATOR{i}"], "Atores.DBF") for i in range(1, 7)]
            values += [(film["DIRETOR"], "Diretor.DBF"), (film["ESTUDIO"], "Estudio.DBF")]
            for name, table in values:
                if name.encode("cp1252") > b" " and name not in expected[table]:
                    expected[table].append(name)
        for table, names in expected.items():
            with self.subTest(table=table):
                stored = [r["NOME"] for r in read_table(table)]
                self.assertEqual(stored, names)
                self.assertEqual(len(set(stored)), len(stored))

    def test_update_stamp_has_one_record_with_an_old_stamp(self):
        stamps = [r["data"] for r in read_table("Atua.dbf")]
        self.assertEqual(len(stamps), 1)
        self.assertRegex(
            stamps[0], r"^Ultima Atualização feita em \d\d/\d\d/\d{4} às \d\d:\d\d:\d\d horas$"
        )


class MediaFilesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.titles = {f["TITULO"] for f in read_table("Filme.DBF")}
        cls.files = set(os.listdir(SAMPLE)) - TABLE_FILES - {"README.md"}

    def media(self, extension):
        return {n for n in self.files if n.endswith(extension)}

    def test_every_media_file_is_a_title_and_an_extension(self):
        for name in self.files - FIXED_MEDIA:
            with self.subTest(file=name):
                stem, dot, extension = name.rpartition(".")
                self.assertIn(extension, ("jpg", "wma", "wmv"))
                self.assertIn(stem, self.titles)
                self.assertTrue(os.path.isfile(os.path.join(SAMPLE, name)))

    def test_most_films_have_a_poster_some_a_soundtrack_a_few_a_trailer(self):
        self.assertLessEqual(FIXED_MEDIA, self.files)
        posters = len(self.media(".jpg") - FIXED_MEDIA)
        self.assertGreater(posters, len(self.titles) // 2)
        self.assertLess(posters, len(self.titles), "a few films have no poster")
        self.assertGreaterEqual(len(self.media(".wma") - FIXED_MEDIA), 5)
        self.assertGreaterEqual(len(self.media(".wmv")), 3)

    def test_pictures_have_their_box_sizes_and_stay_small(self):
        self.assertEqual(jpeg_size(os.path.join(SAMPLE, "Tela1.jpg")), (841, 689))
        for name in self.media(".jpg") - FIXED_MEDIA:
            with self.subTest(poster=name):
                path = os.path.join(SAMPLE, name)
                self.assertEqual(jpeg_size(path), (325, 457))
                self.assertLess(os.path.getsize(path), 40_000)

    def test_sound_and_video_are_small_asf_files(self):
        for name in self.media(".wma") | self.media(".wmv"):
            with self.subTest(file=name):
                path = os.path.join(SAMPLE, name)
                with open(path, "rb") as f:
                    self.assertEqual(f.read(16), ASF_HEADER_GUID)
                self.assertLess(os.path.getsize(path), 300_000)

    def test_whole_sample_stays_under_five_megabytes(self):
        total = sum(os.path.getsize(os.path.join(SAMPLE, n)) for n in os.listdir(SAMPLE))
        self.assertLess(total, 5_000_000)


class RebuildTest(unittest.TestCase):
    def test_tables_are_exactly_what_the_script_writes_from_the_description(self):
        sys.path.insert(0, TOOLS)
        from catalogue_tables import TABLE_FILES as written, write_tables
        from catalogue_text import read_catalogue

        catalogue = read_catalogue(os.path.join(TOOLS, "films.txt"))
        with tempfile.TemporaryDirectory() as work:
            write_tables(catalogue, work)
            self.assertEqual(set(written), TABLE_FILES)
            for name in written:
                with self.subTest(file=name):
                    with open(os.path.join(work, name), "rb") as new:
                        self.assertEqual(new.read(), raw_header(name), "run make_sample.py")


if __name__ == "__main__":
    unittest.main(verbosity=1)
