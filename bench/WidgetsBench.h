#pragma once

#include <functional>

namespace bench {

// Runs `cleanup` once every benchmark has run, while the application object still lives, the
// last registered first. A window a benchmark keeps in a static for the whole run is destroyed
// this way: left to the exit handlers it would go after the application object, and crash.
void atEndOfRun(std::function<void()> cleanup);

// One T for the whole run, made at the first call and destroyed by atEndOfRun.
template <class T>
T& keptForTheRun() {
    static T* const kept = [] {
        T* made = new T;
        atEndOfRun([made] { delete made; });
        return made;
    }();
    return *kept;
}

}  // namespace bench
