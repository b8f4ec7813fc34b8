// Writes the seeds of the engine's fuzz targets:
//   SEEDS/table/      for fuzz_table_read and fuzz_table_write: every .dbf of the folders
//                     given, with its memo file (as TableInput.h lays them out), and a few
//                     small tables of every memo form built here;
//   SEEDS/condition/  for fuzz_condition: conditions and statements over its table's fields.
//
//     fuzz_dbase_seeds SEEDS FOLDER...

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/ConditionTable.h"
#include "fuzz/TableInput.h"
#include "platform/dbase/DbfError.h"
#include "platform/dbase/DbfLayout.h"
#include "platform/dbase/Env.h"
#include "platform/dbase/MemoFile.h"
#include "tests/support/TableBuilder.h"

namespace {

namespace fs = std::filesystem;

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeSeed(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Seeds keep at most this many records: mutating a large table is slow, and its later records
// add nothing the first ones do not.
constexpr std::uint32_t kSeedRecords = 24;

// The table's bytes, cut after kSeedRecords records, and, when its level has a memo file and
// it is there, the memo file's.
std::string tableSeed(const std::string& path) {
    std::string seed = fileBytes(path);
    try {
        const auto file = dbase::Env::posix().open(path);
        const dbase::DbfLayout layout = dbase::DbfLayout::parse(*file);
        if (layout.headerCount > kSeedRecords) {
            seed.resize(layout.headerLength + std::size_t{kSeedRecords} * layout.recordLength);
            seed += '\x1A';
            for (int i = 0; i < 4; ++i) seed[4 + i] = static_cast<char>(kSeedRecords >> 8 * i);
        }
        if (layout.memoKind == dbase::MemoKind::None) return seed;
        if (const auto memo = dbase::MemoFile::find(layout.memoKind, path, dbase::Env::posix()))
            seed += std::string(fuzz::kMemoSeparator) + fileBytes(*memo);
    } catch (const dbase::DbfError&) {
        // A table the engine refuses is a seed as it is.
    }
    return seed;
}

// Small tables built byte by byte: quick to mutate, one per memo form and block size.
int writeBuiltSeeds(const fs::path& folder) {
    using testsupport::FieldSpec;
    const std::vector<FieldSpec> fields = {{"TITULO", 'C', 12},
                                           {"ANO", 'N', 4},
                                           {"VISTO", 'L', 1},
                                           {"DATA", 'D', 8},
                                           {"SINOPSE", 'M', 10}};
    struct Built {
        const char* name;
        std::uint8_t version;
        int blockSize;
    };
    const Built kinds[] = {{"built-dbase3", 0x83, 512},
                           {"built-dbase4-512", 0x8B, 512},
                           {"built-dbase4-64", 0x8B, 64},
                           {"built-dbase4-1024", 0x8B, 1024}};
    const fs::path scratch = folder / "built.tmp";
    int written = 0;
    for (const Built& kind : kinds) {
        testsupport::TableBuilder builder(kind.version, 0x57, fields);
        if (kind.version != 0x83) builder.setMemoBlockSize(kind.blockSize);
        builder.addRecord({"Ran", "1985", "T", "19850601", "Lear no Japão"});
        builder.addRecord({"Ikiru", "1952", "F", "", ""}, true);
        builder.addRecord({"Rashomon", "1950", "", "19500825", std::string(600, 'r')});
        builder.write(scratch.string() + ".dbf", scratch.string() + ".dbt");
        writeSeed(folder / kind.name, fileBytes(scratch.string() + ".dbf") +
                                          std::string(fuzz::kMemoSeparator) +
                                          fileBytes(scratch.string() + ".dbt"));
        ++written;
    }
    fs::remove(scratch.string() + ".dbf");
    fs::remove(scratch.string() + ".dbt");
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_dbase_seeds SEEDS FOLDER...\n");
        return 2;
    }
    const fs::path tables = fs::path(argv[1]) / "table";
    const fs::path conditions = fs::path(argv[1]) / "condition";
    fs::create_directories(tables);
    fs::create_directories(conditions);
    int written = writeBuiltSeeds(tables);
    for (int i = 2; i < argc; ++i) {
        for (const auto& entry : fs::directory_iterator(argv[i])) {
            std::string extension = entry.path().extension().string();
            for (char& c : extension) c = static_cast<char>(std::tolower(c));
            if (!entry.is_regular_file() || extension != ".dbf") continue;
            const std::string name =
                fs::path(argv[i]).filename().string() + "-" + entry.path().filename().string();
            writeSeed(tables / name, tableSeed(entry.path().string()));
            ++written;
        }
    }
    for (std::size_t i = 0; i < fuzz::kConditionSeeds.size(); ++i) {
        writeSeed(conditions / ("seed-" + std::to_string(i)), fuzz::kConditionSeeds[i]);
        ++written;
    }
    std::printf("%d seeds written to %s\n", written, argv[1]);
    return written > 0 ? 0 : 1;
}
