"""Writes the seven tables of a catalogue from its text description.

Film table "Filme.DBF" with its memo "Filme.DBT" (dBASE IV/5, Windows-1252); the actor,
director and studio lists, the update stamp and the style list (dBASE IV/5, Windows-1252);
the country list in cp850, as catalogues kept with a DOS code page hold it.
"""

import datetime
import os

from dbase_writer import (
    LDID_CP850_PORTUGUESE,
    LDID_WINDOWS_1252,
    Field,
    write_table,
)

NAME_WIDTH = 35

FILM_FIELDS = [
    Field("numero", "N", 5),
    Field("fita", "N", 5),
    Field("TITULO", "C", 40),
    Field("TITULO1", "C", 40),
    Field("ORIGEM", "C", 25),
    Field("DIRETOR", "C", NAME_WIDTH),
    Field("DURACAO", "N", 3),
    Field("ANO", "N", 4),
    Field("ESTILO", "C", 15),
    Field("ESTUDIO", "C", NAME_WIDTH),
] + [Field(f"ATOR{i}", "C", NAME_WIDTH) for i in range(1, 7)] + [Field("SINOPSE", "M", 10)]

NAME_FIELDS = [Field("NOME", "C", NAME_WIDTH)]

TABLE_FILES = (
    "Filme.DBF",
    "Filme.DBT",
    "Atores.DBF",
    "Diretor.DBF",
    "Estudio.DBF",
    "Atua.dbf",
    "Pais.DBF",
    "Estilo.DBF",
)


def film_rows(films):
    """One record per film, numbered from 1 in the order of the description."""
    rows = []
    for number, film in enumerate(films, 1):
        v = film.values
        row = {
            "numero": number,
            "fita": number,
            "TITULO": film.title,
            "TITULO1": v.get("titulo1", ""),
            "ORIGEM": v.get("origem", ""),
            "DIRETOR": v.get("diretor", ""),
            "DURACAO": v.get("duracao", ""),
            "ANO": v.get("ano", ""),
            "ESTILO": v.get("estilo", ""),
            "ESTUDIO": v.get("estudio", ""),
            "SINOPSE": film.synopsis,
        }
        for i, actor in enumerate(film.actors, 1):
            row[f"ATOR{i}"] = actor
        rows.append(row)
    return rows


def name_lists(rows):
    """The actor, director and studio lists a rebuild makes from these films.

    Film by film, the values ATOR1..ATOR6, DIRETOR, ESTUDIO in that order; a value greater
    than a single blank that its list does not hold yet is appended to it.
    """
    lists = {"actors": [], "directors": [], "studios": []}
    seen = {key: set() for key in lists}
    for row in rows:
        targets = [(f"ATOR{i}", "actors") for i in range(1, 7)]
        targets += [("DIRETOR", "directors"), ("ESTUDIO", "studios")]
        for field, key in targets:
            name = row[field]
            if name.encode("cp1252") > b" " and name not in seen[key]:
                seen[key].add(name)
                lists[key].append(name)
    return lists


def write_tables(catalogue, folder):
    date = datetime.date.fromisoformat(catalogue.settings["data"])
    when = (date.year, date.month, date.day)
    rows = film_rows(catalogue.films)
    lists = name_lists(rows)

    def path(name):
        return os.path.join(folder, name)

    def names(values, field="NOME"):
        return [{field: v} for v in values]

    write_table(
        path("Filme.DBF"),
        FILM_FIELDS,
        rows,
        LDID_WINDOWS_1252,
        when,
        memo_path=path("Filme.DBT"),
    )
    for file, key in (
        ("Atores.DBF", "actors"),
        ("Diretor.DBF", "directors"),
        ("Estudio.DBF", "studios"),
    ):
        write_table(path(file), NAME_FIELDS, names(lists[key]), LDID_WINDOWS_1252, when)
    write_table(
        path("Atua.dbf"),
        [Field("data", "C", 60)],
        [{"data": catalogue.settings["atualizacao"]}],
        LDID_WINDOWS_1252,
        when,
    )
    write_table(
        path("Pais.DBF"),
        [Field("PAIS", "C", 25)],
        names(catalogue.countries, "PAIS"),
        LDID_CP850_PORTUGUESE,
        when,
    )
    write_table(
        path("Estilo.DBF"),
        [Field("ESTILO", "C", 15)],
        names(catalogue.styles, "ESTILO"),
        LDID_WINDOWS_1252,
        when,
    )
