// Memos are read through a window of the memo file: memos that straddle the window's edge,
// memos longer than the window and memos read out of order all read whole, in every memo
// format.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "DbaseTestSupport.h"
#include "platform/dbase/Table.h"

namespace {

using dbtest::FieldSpec;

const std::vector<FieldSpec> kFields = {{"TITULO", 'C', 10}, {"SINOPSE", 'M', 10}};

struct MemoKind {
    const char* name;
    std::uint8_t version;
    const char* memoName;
};

// An empty table of `kind` with its empty memo file.
void makeTable(const MemoKind& kind, const std::string& dir) {
    dbtest::DbfImage image;
    image.version = kind.version;
    image.fields = kFields;
    dbtest::writeAll(dir + "/Filme.dbf", image.bytes());
    std::string memo;
    if (kind.version == 0x8B) {
        memo = dbtest::dbt4Image({}, 512, nullptr);
    } else if (kind.version == 0xF5) {
        memo.assign(512, '\0');
        memo[3] = 8;   // next free block, big-endian: right after the 512-byte header
        memo[7] = 64;  // block size
    } else {
        memo.assign(512, '\0');
        memo[0] = 1;
    }
    dbtest::writeAll(dir + "/" + kind.memoName, memo);
}

// A text of `length` letters that differs from every other one at every offset.
std::string memoText(std::size_t length, int seed) {
    std::string text(length, ' ');
    for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>('a' + (i * 7 + i / 26 + seed * 3) % 26);
    return text;
}

class MemoWindow : public ::testing::TestWithParam<MemoKind> {};

TEST_P(MemoWindow, MemosAcrossAndBeyondTheWindowReadWhole) {
    dbtest::TempDir dir;
    makeTable(GetParam(), dir.path());
    const std::string path = dir.file("Filme.dbf");
    // About 1 MiB of small memos, so that some straddle the window's edge, then one longer
    // than the window, then small ones again.
    std::vector<std::size_t> lengths;
    for (int i = 0; i < 90; ++i) lengths.push_back(11'000 + 997 * (i % 7));
    lengths.push_back(1'500'000);
    for (int i = 0; i < 5; ++i) lengths.push_back(3 + i);
    {
        auto table = dbase::Table::open(path);
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            dbase::Record r = table->blankRecord();
            std::string title = "F";
            title += std::to_string(i);
            r.values = {title, memoText(lengths[i], static_cast<int>(i))};
            table->append(r);
        }
    }
    // Another program's touch makes the engine read both files again.
    for (const std::string& name : {std::string("Filme.dbf"), std::string(GetParam().memoName)}) {
        const timespec times[2] = {{0, UTIME_OMIT}, {1'600'000'000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.file(name).c_str(), times, 0), 0);
    }
    auto table = dbase::Table::open(path);
    ASSERT_EQ(table->recordCount(), lengths.size());
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        ASSERT_EQ(table->readField(static_cast<dbase::RecNo>(i + 1), 1),
                  memoText(lengths[i], static_cast<int>(i)))
            << "memo " << i << " in stored order";
    }
    for (std::size_t i = lengths.size(); i-- > 0;) {
        ASSERT_EQ(table->readField(static_cast<dbase::RecNo>(i + 1), 1),
                  memoText(lengths[i], static_cast<int>(i)))
            << "memo " << i << " in reverse order";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MemoWindow,
                         ::testing::Values(MemoKind{"dBase3", 0x83, "Filme.dbt"},
                                           MemoKind{"dBase4", 0x8B, "Filme.dbt"},
                                           MemoKind{"FoxPro", 0xF5, "Filme.fpt"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
