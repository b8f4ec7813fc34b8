// Times the real window's start-up on an X display (Xvfb in bench/window-startup.sh): from the
// moment the program is started to the moment its title list shows its first title (a yellow
// text on the list's maroon in its first rows), then, a second later, the program's resident
// memory.
//
//     filmoteca_window_timer CATALOGUE-FOLDER PROGRAM
//
// prints "startup_ms rss_MiB" and ends the program. The display is $DISPLAY; the window is the
// first top-level window of the program's size that gets mapped.

#include <X11/Xlib.h>

#include <cstdio>
#include <thread>

#include "bench/ProgramWindow.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CATALOGUE-FOLDER PROGRAM\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // a window that goes away

    const auto start = bench::Clock::now();
    const pid_t child = bench::startProgram(argv[1], argv[2]);
    bench::Clock::time_point shownAt;
    const Window window = bench::waitForFirstTitle(display, child, shownAt);
    double ms = -1;
    long rss = -1;
    if (window) {
        ms = std::chrono::duration<double, std::milli>(shownAt - start).count();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        rss = bench::residentKiB(child);
    }
    bench::endProgram(child);
    XCloseDisplay(display);
    if (ms < 0) {
        std::fprintf(stderr, "the title list never showed a title\n");
        return 1;
    }
    std::printf("%.1f %.1f\n", ms, static_cast<double>(rss) / 1024);
    return 0;
}
