// The trim of stored fields' pad, against the plain byte-by-byte rule, over every length the
// word-at-a-time steps treat differently.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/dbase/StoredPad.h"

namespace {

std::string_view trimmedByteByByte(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    return s.substr(0, n);
}

}  // namespace

TEST(StoredPad, TrimsTrailingBlanksAndNulsOnly) {
    std::mt19937 random(11);
    // Pad bytes and their near neighbours ('!' = ' ' + 1, 0x01, 0xA0 the no-break space,
    // 0x80 and 0xFF whose high bit the byte compares could mistake for a sign).
    const char bytes[] = {' ', '\0', '!', '\x01', '\xA0', '\x80', '\xFF', 'a'};
    for (std::size_t length = 0; length <= 70; ++length) {
        for (int round = 0; round < 200; ++round) {
            std::string s(length, ' ');
            // Mostly pad towards the end, as stored fields are.
            const std::size_t text = length == 0 ? 0 : random() % (length + 1);
            for (std::size_t i = 0; i < length; ++i)
                s[i] = i < text ? bytes[random() % 8] : bytes[random() % 2];
            const std::string_view got = dbase::trimStoredPad(s);
            ASSERT_EQ(got.data(), s.data());
            ASSERT_EQ(got.size(), trimmedByteByByte(s).size())
                << "length " << length << " round " << round;
        }
    }
}
