// A memo field's block number as stored in text (dBASE III, IV, FoxPro): digits between pad
// bytes, read in one pass when every record's pointer is checked at load.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/dbase/FieldCodec.h"

namespace {

struct PointerCase {
    std::string stored;  // the field's ten bytes, or fewer
    std::optional<std::uint32_t> block;
};

}  // namespace

TEST(MemoPointer, ReadsDigitsBetweenPadAndNothingElse) {
    dbase::DbfLayout layout;
    layout.level = dbase::Level::Dbase4;
    layout.fields = {{"SINOPSE", 'M', 10, 0}};
    layout.offsets = {1};
    const dbase::FieldCodec codec(layout, "Filme.DBF");
    using namespace std::string_literals;
    const PointerCase cases[] = {
        {"         1", 1},
        {"1         ", 1},
        {"   1234   ", 1234},
        {"\0\0  7\0\0\0\0\0"s, 7},
        {"          ", 0},  // no memo
        {""s, 0},
        {"      1 2 ", std::nullopt},  // a blank inside the number
        {"      12a ", std::nullopt},
        {"        -1", std::nullopt},
        {"      +  1", std::nullopt},
        {"4294967295", 0xFFFFFFFFu},
        {"4294967296", 0xFFFFFFFFu},  // past any block: read as the largest
        {"99999999999x", 0xFFFFFFFFu},
        {"0000000042", 42},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codec.storedMemoBlock(c.stored), c.block) << "\"" << c.stored << "\"";
        EXPECT_EQ(codec.memoBlock(c.stored), c.block.value_or(0)) << "\"" << c.stored << "\"";
    }
}
