/*
 * Runs a program as a child process and watches it from outside, through the X server and /proc.
 * waitForFirstTitle polls for a large visible window, then reads its pixels until the list's
 * colours appear. The pid from startProgram is what the waiting, memory and ending functions work
 * on.
 */
#include "bench/ProgramWindow.h"

#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

namespace bench {

pid_t startProgram(const char* folder, const char* program) {
    const pid_t child = fork();
    // The child changes folder before execl, so a relative program path is resolved from the
    // catalogue folder. _exit skips the exit handlers and stdio buffers copied from the parent.
    if (child == 0) {
        if (chdir(folder) != 0) _exit(126);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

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

bool firstTitleShown(Display* display, Window window) {
    // The 1000 x 600 minimum in findProgramWindow keeps this rectangle inside the window.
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
    // More than 4500 of the 9000 pixels must be exact maroon; yellow has a tolerance and needs
    // just one.
    const bool shown = yellow > 0 && maroon > image->width * image->height / 2;
    XDestroyImage(image);
    return shown;
}

Window waitForFirstTitle(Display* display, pid_t child, Clock::time_point& shownAt) {
    const auto start = Clock::now();
    Window window = 0;
    while (Clock::now() - start < std::chrono::seconds(30)) {
        // This also reaps a child that has ended, so its pid must not be used afterwards.
        if (waitpid(child, nullptr, WNOHANG) == child) return 0;
        if (!window) window = findProgramWindow(display);
        if (window && firstTitleShown(display, window)) {
            shownAt = Clock::now();
            return window;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return 0;
}

long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

void endProgram(pid_t child) {
    kill(child, SIGTERM);
    // Blocks until the child has really gone.
    waitpid(child, nullptr, 0);
}

}  // namespace bench
