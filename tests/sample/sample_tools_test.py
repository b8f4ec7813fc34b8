#!/usr/bin/python3
"""The pieces behind tools/sample/make_sample.py: the description reader, the dBASE writer
and the name lists a rebuild would make."""

import os
import struct
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "sample"))

import dbfread  # noqa: E402

from catalogue_tables import name_lists  # noqa: E402
from catalogue_text import CatalogueTextError, parse_catalogue  # noqa: E402
from dbase_writer import LDID_CP850_PORTUGUESE, LDID_WINDOWS_1252, Field, write_table  # noqa: E402


def film_lines(*lines):
    return ["[filme]", "titulo: T", *lines]


class DescriptionTest(unittest.TestCase):
    def test_synopsis_lines_join_and_empty_lines_start_paragraphs(self):
        lines = film_lines(
            "sinopse: Primeira linha",
            "  segunda linha.",
            "",
            "  Outro parágrafo.",
            "",
            "[filme]",
            "titulo: U",
        )
        films = parse_catalogue(lines).films
        self.assertEqual(films[0].synopsis, "Primeira linha segunda linha.\r\nOutro parágrafo.")
        self.assertEqual([f.title for f in films], ["T", "U"])
        self.assertEqual(films[1].synopsis, "")

    def test_actor_places_keep_their_gaps(self):
        film = parse_catalogue(film_lines("atores: Ana; ; Maureen O'Hara")).films[0]
        self.assertEqual(film.actors, ["Ana", "", "Maureen O'Hara", "", "", ""])

    def test_mistakes_name_their_line(self):
        cases = [
            (film_lines("autor: X"), 3, "unknown key"),
            (film_lines("atores: " + "; ".join("abcdefg")), 3, "more than 6"),
            (film_lines("midia: jpg mp3"), 3, "unknown media"),
            (["[filmes]"], 1, "unknown section"),
            (["titulo: T"], 1, "before the first section"),
            (film_lines("sem dois pontos"), 3, "key: value"),
        ]
        for lines, line, words in cases:
            with self.subTest(lines=lines):
                with self.assertRaises(CatalogueTextError) as caught:
                    parse_catalogue(lines)
                self.assertIn(f"line {line}:", str(caught.exception))
                self.assertIn(words, str(caught.exception))


class TableWriterTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.addCleanup(self.work.cleanup)

    def path(self, name):
        return os.path.join(self.work.name, name)

    def test_values_read_back_through_dbfread_in_the_header_code_page(self):
        fields = [Field("NOME", "C", 12), Field("ANO", "N", 4), Field("fita", "N", 5)]
        rows = [{"NOME": "Japão", "ANO": 1954, "fita": 7}, {"NOME": "", "ANO": ""}]
        for ldid, codec in ((LDID_WINDOWS_1252, "cp1252"), (LDID_CP850_PORTUGUESE, "cp850")):
            with self.subTest(codec=codec):
                write_table(self.path("T.DBF"), fields, rows, ldid, (2004, 3, 2))
                table = dbfread.DBF(self.path("T.DBF"))
                self.assertEqual(table.encoding, codec)
                records = list(table)
                self.assertEqual(records[0], {"NOME": "Japão", "ANO": 1954, "fita": 7})
                self.assertEqual(records[1], {"NOME": "", "ANO": None, "fita": None})
                with open(self.path("T.DBF"), "rb") as f:
                    self.assertIn(b"1954    7", f.read())  # numbers right-aligned

    def test_a_value_that_does_not_fit_writes_nothing(self):
        cases = [
            ([Field("NOME", "C", 4)], {"NOME": "Hamlet"}, LDID_WINDOWS_1252),
            ([Field("ANO", "N", 4)], {"ANO": 19480}, LDID_WINDOWS_1252),
            ([Field("NOME", "C", 10)], {"NOME": "Łódź"}, LDID_CP850_PORTUGUESE),
            ([Field("NOME", "C", 10)], {"NOME": "€"}, LDID_CP850_PORTUGUESE),
        ]
        for fields, row, ldid in cases:
            with self.subTest(row=row):
                with self.assertRaises(ValueError):
                    write_table(self.path("X.DBF"), fields, [row], ldid, (2004, 3, 2))
                self.assertFalse(os.path.exists(self.path("X.DBF")))

    def test_memos_take_consecutive_blocks_and_count_their_header(self):
        # 1016 bytes of text fill one 1024-byte block with the 8-byte memo header;
        # one byte more needs a second block.
        texts = ["a" * 1016, "b" * 1017, "", "c"]
        fields = [Field("SINOPSE", "M", 10)]
        write_table(
            self.path("F.DBF"),
            fields,
            [{"SINOPSE": t} for t in texts],
            LDID_WINDOWS_1252,
            (2004, 3, 2),
            memo_path=self.path("F.DBT"),
        )
        with open(self.path("F.DBF"), "rb") as f:
            table = f.read()
        pointers = [table[66 + 11 * i :][:10] for i in range(4)]  # header 65, records of 11
        self.assertEqual(pointers, [b"         1", b"         2", b" " * 10, b"         4"])
        with open(self.path("F.DBT"), "rb") as f:
            dbt = f.read()
        self.assertEqual(struct.unpack_from("<I", dbt, 0)[0], 5)
        self.assertEqual(len(dbt), 5 * 1024)
        for block, text in ((1, texts[0]), (2, texts[1]), (4, texts[3])):
            marker, length = struct.unpack_from("<4sI", dbt, block * 1024)
            self.assertEqual(marker, b"\xff\xff\x08\x00")
            self.assertEqual(length, len(text) + 8)
            self.assertEqual(dbt[block * 1024 + 8 :][: len(text)], text.encode())


class NameListTest(unittest.TestCase):
    @staticmethod
    def film(actors, director="", studio=""):
        row = {f"ATOR{i}": "" for i in range(1, 7)}
        row.update({f"ATOR{i}": a for i, a in enumerate(actors, 1)})
        row.update({"DIRETOR": director, "ESTUDIO": studio})
        return row

    def test_lists_hold_each_name_greater_than_a_blank_once_in_first_seen_order(self):
        rows = [
            self.film(["Ana", "Ana", " ", "ANA"], "Zé", "Rede Globo"),
            self.film(["\tnada", "Bruno", "Ana"], "Ana", "Rede Globo"),
            self.film([], "Zé", "Warner Bros."),
        ]
        lists = name_lists(rows)
        self.assertEqual(lists["actors"], ["Ana", "ANA", "Bruno"])
        self.assertEqual(lists["directors"], ["Zé", "Ana"])
        self.assertEqual(lists["studios"], ["Rede Globo", "Warner Bros."])


if __name__ == "__main__":
    unittest.main(verbosity=1)
