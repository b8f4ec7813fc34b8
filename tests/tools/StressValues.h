#pragma once

#include <string>

// The values the crash test's writer stores, built so that a reader can tell a whole record
// from a torn one: record `recno` at generation `gen` holds TAG "r<recno>g<gen>", GEN <gen>
// and a memo whose length swings between empty and three 1 KiB blocks as `gen` grows, so
// memo rewrites go both longer and shorter.
namespace stress {

inline std::string tag(unsigned recno, unsigned gen) {
    return "r" + std::to_string(recno) + "g" + std::to_string(gen);
}

inline std::string memo(unsigned recno, unsigned gen) {
    const size_t length = (gen * 7919u + recno * 31u) % 3100u;
    const std::string unit = tag(recno, gen) + ";";
    std::string text;
    while (text.size() < length) text += unit;
    text.resize(length);
    return text;
}

}  // namespace stress
