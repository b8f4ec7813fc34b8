/*
 * Builds one sound three-record table and a list of ways to break it, each a function on raw bytes
 * paired with text the tool's complaint must contain. writeDamaged writes the sound files, reads
 * both into strings, lets the chosen damage edit them and writes the result back. Offsets and
 * expected numbers follow from the layout of threeRecords(), so a change to its fields or memos
 * means going through the list again.
 */
#include "tests/tools/TableDamages.h"

#include <cctype>
#include <filesystem>

namespace {

// Stores `v` low byte first over two existing bytes; the string must already reach `at` + 1.
void put16(std::string& b, size_t at, unsigned v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

}  // namespace

// Three records of a dBASE IV table with memo; record 3's memo is the last one in the .DBT.
TableFixture threeRecords() {
    TableFixture t(0x8B, 0x57, {{"NOME", 'C', 12}, {"NUM", 'N', 4}, {"TEXTO", 'M', 10}});
    t.addRecord({"um", "1", "primeiro memo"});
    t.addRecord({"dois", "2", ""});
    // 700 bytes of text and an 8-byte memo header make 708, which takes blocks 2 and 3 of the
    // .DBT; the cut memo and the pointer to block 3 rely on this.
    t.addRecord({"tres", "3", std::string(700, 'm')});
    return t;
}

const std::vector<Damage>& tableDamages() {
    static const std::vector<Damage> damages = {
        {"truncated record area",
         [](const TableFixture& t, std::string& dbf, std::string&) {
             // Record 3 starts at 129 + 2 * 27 = 183, so the file now ends at 188, five bytes into
             // it.
             dbf.resize(t.recordOffset(3) + 5);
         },
         "o cabeçalho conta 3 registros, mas o arquivo só tem 2 inteiros"},
        {"header count too large",
         [](const TableFixture&, std::string& dbf, std::string&) { dbf[4] = 9; },
         "o cabeçalho conta 9 registros, mas o arquivo só tem 3 inteiros"},
        {"memo pointer past the memo file",
         [](const TableFixture& t, std::string& dbf, std::string&) {
             dbf.replace(t.recordOffset(1) + t.fieldOffset(2), 10, "        99");
         },
         "registro 1, campo TEXTO: ponteiro de memo 99 além do fim do arquivo de memo"},
        {"memo cut short by the memo file's end",
         [](const TableFixture&, std::string&, std::string& dbt) { dbt.resize(dbt.size() - 512); },
         "registro 3, campo TEXTO: memo do bloco 2 cortado"},
        {"memo pointer into a block that starts no memo",
         [](const TableFixture& t, std::string& dbf, std::string&) {
             // Block 3 holds the rest of record 3's own memo, so the pointer stays inside the file
             // but lands on 'm' bytes instead of a memo header.
             dbf.replace(t.recordOffset(3) + t.fieldOffset(2), 10, "         3");
         },
         "registro 3, campo TEXTO: bloco de memo 3 sem cabeçalho"},
        {"unreadable memo pointer",
         [](const TableFixture& t, std::string& dbf, std::string&) {
             dbf.replace(t.recordOffset(2) + t.fieldOffset(2), 10, "     1 2  ");
         },
         "registro 2, campo TEXTO: ponteiro de memo ilegível"},
        {"memo next free block past the memo file's end",
         [](const TableFixture&, std::string&, std::string& dbt) {
             // Four equal bytes read as 1077952576 in either byte order.
             dbt.replace(0, 4, "\x40\x40\x40\x40");
         },
         "o próximo bloco livre (1077952576) do arquivo de memo"},
        {"missing memo file",
         [](const TableFixture&, std::string&, std::string& dbt) { dbt.clear(); },
         "arquivo de memo (.DBT) não encontrado"},
        {"record length not the sum of the fields",
         [](const TableFixture& t, std::string& dbf, std::string&) {
             put16(dbf, 10, t.recordLength() + 1);
         },
         "tamanho de registro (28) não confere com os campos (27)"},
        {"header length past the end of the file",
         [](const TableFixture&, std::string& dbf, std::string&) { put16(dbf, 8, 60000); },
         "o cabeçalho declara 60000 bytes e o arquivo tem"},
        {"fixed width type with another width",
         [](const TableFixture&, std::string& dbf, std::string&) {
             dbf[32 + 2 * 32 + 16] = 9;  // TEXTO, a memo pointer, is 10 wide
             dbf[32 + 16] = 13;          // and NOME grows by one: the record length still adds up
         },
         "campo TEXTO: tamanho 9 inválido para o tipo M"},
        {"unknown field type",
         [](const TableFixture&, std::string& dbf, std::string&) { dbf[32 + 32 + 11] = 'X'; },
         "campo NUM: tipo de campo desconhecido (X)"},
        {"descriptors without their end mark",
         [](const TableFixture& t, std::string& dbf, std::string&) {
             dbf[t.headerLength() - 1] = 'A';
         },
         "descritores de campos sem terminador"},
        {"too short for a header",
         [](const TableFixture&, std::string& dbf, std::string&) { dbf.resize(20); },
         "o cabeçalho está incompleto"},
    };
    return damages;
}

void writeDamaged(const TableFixture& fixture, const Damage& damage, const std::string& dbf) {
    fixture.write(dbf);
    const std::string dbt = std::filesystem::path(dbf).replace_extension(".dbt").string();
    std::string dbfBytes = readFileBytes(dbf);
    // The fixture needs a memo field: without one, write makes no .dbt and this read throws.
    std::string dbtBytes = readFileBytes(dbt);
    damage.apply(fixture, dbfBytes, dbtBytes);
    writeFileBytes(dbf, dbfBytes);
    // Removing the file, rather than leaving one of zero bytes, is what makes the missing memo
    // case.
    if (dbtBytes.empty())
        std::filesystem::remove(dbt);
    else
        writeFileBytes(dbt, dbtBytes);
}

std::string damageName(const Damage& damage) {
    // GoogleTest needs parameter names to be distinct, so two descriptions must differ in more
    // than punctuation.
    std::string name;
    for (char c : std::string(damage.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}
