"""Writes dBASE IV/5 tables (.DBF) and their dBASE IV memo files (.DBT) byte by byte.

Only what the sample catalogue needs: character (C), numeric (N) and memo (M) fields, live
records, no index. The layout is the one the old Windows engine left on disk:

  table header (32 bytes)
    0      version: 0x03 no memo, 0x8B with a dBASE IV .DBT (with a non-zero language
           driver both read as dBASE IV/5)
    1-3    date of the last update: year - 1900, month, day
    4-7    record count (little-endian, like every integer here)
    8-9    header length = offset of the first record
    10-11  record length, the deletion flag included
    29     language driver id: 0x57 Windows-1252 (DBWINUS0), 0x25 cp850 (DB850PT0)
  field descriptors, 32 bytes each: name (11 bytes, NUL padded), type, length (16),
  decimals (17); then 0x0D
  records: ' ' (live) and the fields side by side; 0x1A after the last record

  memo file (.DBT), in blocks of 1024 bytes
    block 0: next free block (0-3), the table's name (8-15), block size (20-21)
    each memo from its own block on: FF FF 08 00, a 4-byte length that counts those 8 bytes
    and the text, then the text over as many consecutive blocks as it needs
  a memo field holds its first block number as 10 ASCII digits, right-aligned; blanks when
  the record has no memo.

Everything is deterministic: the same rows and date give the same bytes.
"""

import struct

MEMO_BLOCK_SIZE = 1024

LDID_WINDOWS_1252 = 0x57
LDID_CP850_PORTUGUESE = 0x25
CODEC_OF_LDID = {LDID_WINDOWS_1252: "cp1252", LDID_CP850_PORTUGUESE: "cp850"}


class Field:
    """One column: a name as it goes on disk, a dBASE type letter, a width and decimals."""

    def __init__(self, name, kind, length, decimals=0):
        if len(name) > 10:
            raise ValueError(f"field name {name!r} longer than 10 characters")
        if kind not in "CNM":
            raise ValueError(f"field type {kind!r} not written by this tool")
        self.name = name
        self.kind = kind
        self.length = 10 if kind == "M" else length
        self.decimals = decimals

    def descriptor(self):
        return struct.pack(
            "<11sc4xBB14x",
            self.name.encode("ascii"),
            self.kind.encode("ascii"),
            self.length,
            self.decimals,
        )


def _character(field, value, codec):
    raw = (value or "").encode(codec)  # raises on a character the code page cannot hold
    if len(raw) > field.length:
        raise ValueError(f"{field.name}: {value!r} is wider than {field.length} bytes")
    return raw.ljust(field.length, b" ")


def _numeric(field, value):
    if value is None or value == "":
        return b" " * field.length
    text = f"{float(value):.{field.decimals}f}" if field.decimals else str(int(value))
    if len(text) > field.length:
        raise ValueError(f"{field.name}: {value!r} does not fit in N({field.length})")
    return text.rjust(field.length).encode("ascii")


class MemoFile:
    """Collects memo texts in order and lays them out in dBASE IV blocks."""

    def __init__(self, table_name, codec):
        self.table_name = table_name
        self.codec = codec
        self.blocks = bytearray(MEMO_BLOCK_SIZE)  # block 0 is the header
        self.next_block = 1

    def add(self, text):
        """Stores one memo and returns its first block number (None for an empty text)."""
        if not text:
            return None
        body = text.encode(self.codec)
        memo = b"\xff\xff\x08\x00" + struct.pack("<I", len(body) + 8) + body
        used = -(-len(memo) // MEMO_BLOCK_SIZE)
        first = self.next_block
        self.blocks += memo.ljust(used * MEMO_BLOCK_SIZE, b"\x00")
        self.next_block += used
        return first

    def bytes(self):
        data = bytearray(self.blocks)
        struct.pack_into("<I", data, 0, self.next_block)
        name = self.table_name.upper().encode("ascii")[:8]
        data[8:16] = name.ljust(8, b"\x00")
        # Bytes 18-19 are what dBASE IV itself leaves there; readers ignore them.
        data[18:20] = b"\x02\x01"
        struct.pack_into("<H", data, 20, MEMO_BLOCK_SIZE)
        return bytes(data)


def write_table(path, fields, rows, ldid, date, memo_path=None):
    """Writes a table of `fields` holding `rows` (one dict by field name each).

    `date` is the (year, month, day) of the header; `memo_path` must be given exactly when a
    field is a memo. Raises ValueError, before anything is written, on a value that does not
    fit its column or its code page.
    """
    codec = CODEC_OF_LDID[ldid]
    has_memo = any(f.kind == "M" for f in fields)
    if has_memo != (memo_path is not None):
        raise ValueError("a memo file goes with a memo field and only then")
    memo = MemoFile(_stem(path), codec) if has_memo else None

    records = bytearray()
    for row in rows:
        records += b" "
        for f in fields:
            value = row.get(f.name)
            if f.kind == "C":
                records += _character(f, value, codec)
            elif f.kind == "N":
                records += _numeric(f, value)
            else:
                block = memo.add(value)
                records += (b" " * 10) if block is None else str(block).rjust(10).encode()
    records += b"\x1a"

    record_length = 1 + sum(f.length for f in fields)
    header_length = 32 + 32 * len(fields) + 1
    year, month, day = date
    header = struct.pack(
        "<B3BIHH17xB2x",
        0x8B if has_memo else 0x03,
        year - 1900,
        month,
        day,
        len(rows),
        header_length,
        record_length,
        ldid,
    )
    # The production-index flag (byte 28) stays 0: no index goes with these tables.
    assert len(header) == 32
    table = header + b"".join(f.descriptor() for f in fields) + b"\x0d" + bytes(records)

    with open(path, "wb") as out:
        out.write(table)
    if memo is not None:
        with open(memo_path, "wb") as out:
            out.write(memo.bytes())


def _stem(path):
    name = str(path).replace("\\", "/").rsplit("/", 1)[-1]
    return name.rsplit(".", 1)[0]
