"""Reads the text description of the sample catalogue (films.txt).

The file is a series of sections, each opened by a line in brackets:

  [tabelas]   "chave: valor" lines: `data` (AAAA-MM-DD, the tables' header date) and
              `atualizacao` (the text of the update stamp table's one record)
  [paises]    one country name a line, in the stored order
  [estilos]   one style name a line, in the stored order
  [filme]     one film: "chave: valor" lines, keys below; repeated once per film

Keys of a film: titulo, titulo1, origem, diretor, duracao, ano, estilo, estudio,
atores (up to six names separated by ";"; an empty place stays empty), midia (any of
"jpg", "wma", "wmv": the poster, soundtrack and trailer made for it) and sinopse. The synopsis
goes on over the indented lines that follow its key, joined by single blanks; an empty line
inside it starts a new paragraph (CR LF in the memo, as the Windows catalogue stored it).
Lines starting with "#" are comments everywhere.
"""

FILM_KEYS = (
    "titulo",
    "titulo1",
    "origem",
    "diretor",
    "duracao",
    "ano",
    "estilo",
    "estudio",
    "atores",
    "midia",
    "sinopse",
)
MEDIA_KINDS = ("jpg", "wma", "wmv")
ACTOR_PLACES = 6


class CatalogueTextError(ValueError):
    def __init__(self, line_number, message):
        super().__init__(f"films.txt, line {line_number}: {message}")


class Film:
    def __init__(self):
        self.values = {}
        self.actors = [""] * ACTOR_PLACES
        self.media = set()
        self.paragraphs = []

    @property
    def title(self):
        return self.values.get("titulo", "")

    @property
    def synopsis(self):
        return "\r\n".join(" ".join(p) for p in self.paragraphs if p)


class Catalogue:
    def __init__(self):
        self.settings = {}
        self.countries = []
        self.styles = []
        self.films = []


def read_catalogue(path):
    with open(path, encoding="utf-8") as source:
        return parse_catalogue(source.read().splitlines())


def parse_catalogue(lines):
    catalogue = Catalogue()
    section = None
    film = None
    in_synopsis = False
    for number, line in enumerate(lines, 1):
        if line.startswith("#"):
            continue
        if in_synopsis and (line[:1].isspace() or not line):
            _continue_synopsis(film, line)
            continue
        in_synopsis = False
        if not line.strip():
            continue
        if line.startswith("["):
            section = line.strip()
            if section == "[filme]":
                film = Film()
                catalogue.films.append(film)
            elif section not in ("[tabelas]", "[paises]", "[estilos]"):
                raise CatalogueTextError(number, f"unknown section {section}")
            continue
        if section == "[paises]":
            catalogue.countries.append(line.strip())
        elif section == "[estilos]":
            catalogue.styles.append(line.strip())
        elif section in ("[tabelas]", "[filme]"):
            key, value = _key_value(number, line)
            if section == "[tabelas]":
                catalogue.settings[key] = value
            else:
                in_synopsis = _set_film_value(number, film, key, value)
        else:
            raise CatalogueTextError(number, "text before the first section")
    for film in catalogue.films:
        film.paragraphs = _trim_paragraphs(film.paragraphs)
    return catalogue


def _key_value(number, line):
    key, colon, value = line.partition(":")
    if not colon:
        raise CatalogueTextError(number, f"expected 'key: value', got {line!r}")
    return key.strip().lower(), value.strip()


def _set_film_value(number, film, key, value):
    """Stores one key of a film; returns whether synopsis lines may follow."""
    if key not in FILM_KEYS:
        raise CatalogueTextError(number, f"unknown key {key!r}")
    if key == "atores":
        names = [n.strip() for n in value.split(";")]
        if len(names) > ACTOR_PLACES:
            raise CatalogueTextError(number, f"more than {ACTOR_PLACES} actors")
        film.actors = names + [""] * (ACTOR_PLACES - len(names))
    elif key == "midia":
        kinds = value.split()
        unknown = set(kinds) - set(MEDIA_KINDS)
        if unknown:
            raise CatalogueTextError(number, f"unknown media {sorted(unknown)}")
        film.media = set(kinds)
    elif key == "sinopse":
        film.paragraphs = [[value]] if value else [[]]
        return True
    else:
        film.values[key] = value
    return False


def _continue_synopsis(film, line):
    if line.strip():
        film.paragraphs[-1].append(line.strip())
    elif film.paragraphs[-1]:
        film.paragraphs.append([])


def _trim_paragraphs(paragraphs):
    return [p for p in paragraphs if p]
