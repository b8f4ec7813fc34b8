#include "bench/BenchTables.h"

#include <cstdint>
#include <iterator>

#include "tests/support/TableBuilder.h"

namespace bench {
namespace {

const char* const kFirst[] = {"Ana",
                              "Bruno",
                              "Carla",
                              "Diego",
                              "Elisa",
                              "F\xE1tima",
                              "Gustavo",
                              "H\xE9lio",
                              "Iara",
                              "Jo\xE3o",
                              "Karina",
                              "Lu\xEDs",
                              "Marta",
                              "N\xED"
                              "colas",
                              "Ot\xE1vio",
                              "Paula",
                              "Quit\xE9ria",
                              "Rog\xE9rio",
                              "S\xF4nia",
                              "Tiago"};
const char* const kLast[] = {
    "Silva",    "Souza", "Ara\xFAjo", "Concei\xE7\xE3o", "Gon\xE7\x61lves", "Lima",    "Pereira",
    "Ferreira", "Alves", "Ribeiro",   "Carvalho",        "Gomes",           "Martins", "Rocha"};

}  // namespace

std::string name(int i) {
    constexpr int first = std::size(kFirst);
    constexpr int last = std::size(kLast);
    std::string n = kFirst[i % first];
    n.append(" ").append(kLast[(i / first) % last]);
    const int rest = i / (first * last);
    if (rest > 0) n.append(" ").append(std::to_string(rest));
    return n;
}

int actorOf(int film, int slot) {
    // A fixed scatter over the pool, so each actor plays in a few films in several slots.
    const std::uint64_t h = (static_cast<std::uint64_t>(film) * 6 + slot) * 2654435761u;
    return static_cast<int>((h >> 7) % kActorPool);
}

std::string writeFilmTable(const std::string& dir, int films) {
    testsupport::TableBuilder table(0x8B, 0x57,
                                    {{"numero", 'N', 5},
                                     {"TITULO", 'C', 40},
                                     {"ATOR1", 'C', 35},
                                     {"ATOR2", 'C', 35},
                                     {"ATOR3", 'C', 35},
                                     {"ATOR4", 'C', 35},
                                     {"ATOR5", 'C', 35},
                                     {"ATOR6", 'C', 35},
                                     {"DIRETOR", 'C', 35},
                                     {"ESTUDIO", 'C', 35},
                                     {"SINOPSE", 'M', 10}});
    table.setLastUpdate(126, 1, 1);
    table.setMemoBlockSize(1024);

    const std::string sentence =
        "Uma fam\xEDlia do interior atravessa o pa\xEDs em busca de um tesouro perdido, "
        "enfrentando tempestades, estradas sem fim e os pr\xF3prios segredos. ";
    std::string synopsis;
    while (synopsis.size() < 500) synopsis += sentence;
    synopsis.resize(500);
    for (int f = 0; f < films; ++f) {
        std::vector<std::string> values{std::to_string(f % 99999 + 1),  // N(5,0) holds 99999
                                        "Filme n\xFAmero " + std::to_string(f + 1)};
        for (int slot = 0; slot < 6; ++slot) values.push_back(name(actorOf(f, slot)));
        values.push_back(name(f % 3000 + 100'000));
        values.push_back(name(f % 800 + 200'000));
        values.push_back(synopsis);
        table.addRecord(values);
    }
    const std::string path = dir + "/Filme.DBF";
    table.write(path, dir + "/Filme.DBT");
    return path;
}

std::string writeNameList(const std::string& dir, const std::string& fileName,
                          const std::vector<std::string>& names) {
    testsupport::TableBuilder table(0x03, 0x57, {{"NOME", 'C', 35}});
    table.setLastUpdate(126, 1, 1);
    for (const auto& n : names) table.addRecord({n});
    const std::string path = dir + "/" + fileName;
    table.write(path);
    return path;
}

}  // namespace bench
