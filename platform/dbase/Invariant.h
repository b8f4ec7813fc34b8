#pragma once

#include <cstdio>
#include <cstdlib>

// FILMOTECA_INVARIANT(condition): a condition that a header states as an invariant, checked
// where the state it speaks of has just changed. Builds made for testing define
// FILMOTECA_CHECK_INVARIANTS (see the root CMakeLists.txt); there a false condition ends the
// process at once with its place and text, so no test can pass over it. Elsewhere the
// condition is not even evaluated.
#ifdef FILMOTECA_CHECK_INVARIANTS
#define FILMOTECA_INVARIANT(condition) \
    ((condition) ? void(0) : ::dbase::invariantBroken(#condition, __FILE__, __LINE__))
#else
#define FILMOTECA_INVARIANT(condition) void(0)
#endif

namespace dbase {

[[noreturn]] inline void invariantBroken(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::abort();
}

}  // namespace dbase
