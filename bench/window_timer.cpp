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
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// A mapped top-level window at least as wide as the title list and the content area.
Window findProgramWindow(Display* display) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable &&
            a.width >= 1000 && a.height >= 600)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

// True when the title list's first rows (below the menu bar, client 0..300 x 22..52) show
// yellow text on the list's maroon.
bool firstTitleShown(Display* display, Window window) {
    XImage* image = XGetImage(display, window, 0, 22, 300, 30, AllPlanes, ZPixmap);
    if (!image) return false;
    int yellow = 0, maroon = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            yellow += r > 200 && g > 200 && b < 80;
            maroon += r == 128 && g == 0 && b == 0;
        }
    XDestroyImage(image);
    return yellow > 0 && maroon > image->width * image->height / 2;
}

}  // namespace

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

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(argv[1]) != 0) _exit(126);
        execl(argv[2], argv[2], static_cast<char*>(nullptr));
        _exit(127);
    }
    double ms = -1;
    Window window = 0;
    while (Clock::now() - start < std::chrono::seconds(30)) {
        if (waitpid(child, nullptr, WNOHANG) == child) break;
        if (!window) window = findProgramWindow(display);
        if (window && firstTitleShown(display, window)) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    long rss = -1;
    if (ms >= 0) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        rss = residentKiB(child);
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    if (ms < 0) {
        std::fprintf(stderr, "the title list never showed a title\n");
        return 1;
    }
    std::printf("%.1f %.1f\n", ms, static_cast<double>(rss) / 1024);
    return 0;
}
