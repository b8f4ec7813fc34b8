// Times the real window's answer to input on an X display (Xvfb in bench/window-input.sh):
// starts the program, waits for its first title, then plays a script of clicks and keys sent
// through XTest. A timed step measures from the moment its input is sent to the last screen
// update of the program's window (XDamage) before 150 ms of quiet; each is repeated and its
// median printed.
//
//     filmoteca_window_input_timer CATALOGUE-FOLDER PROGRAM STEP...
//
// Steps (coordinates are the window's own):
//     click X Y           a press and release of the left button there, not timed
//     key NAME            a key by its X keysym name (Page_Down, Return, a), not timed
//     wait MS
//     time N click X Y [X Y ...]    N timed clicks, going round the places given
//     time N key NAME [NAME ...]    N timed keys, going round the names given
//     time N type NAME...  N times a new search: every key but the last typed, the last timed
//     time N pick BX BY X Y [X Y ...]  N times: a click on a drop-down's button (BX BY, not
//                         timed), then a timed click on a row of its list, going round the rows
//     (a key NAME may be a chord: Alt_L+c)
//     rss                 prints the program's resident memory (MiB)
//     shot FILE           saves the window as a PPM picture (to check what a script did)
//
// Prints one line per timed step: "LABEL median_ms min_ms max_ms first_ms". The first run of a
// timed step is left out of the median, minimum and maximum (caches warm up) and printed apart:
// for a consultation it is the first of the run.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProgramWindow.h"

namespace {

using bench::Clock;

struct Target {
    Display* display;
    Window window;
    int damageEvent;
};

// Every screen update of the window until none has come for `quiet`; returns the time of the
// last (or `since` when there was none).
Clock::time_point lastUpdate(const Target& t, Clock::time_point since,
                             std::chrono::milliseconds quiet) {
    Clock::time_point last = since;
    for (;;) {
        while (XPending(t.display)) {
            XEvent event;
            XNextEvent(t.display, &event);
            if (event.type == t.damageEvent + XDamageNotify) last = Clock::now();
        }
        const auto deadline = std::max(last, since) + quiet;
        const auto now = Clock::now();
        if (now >= deadline) return last;
        pollfd fd{ConnectionNumber(t.display), POLLIN, 0};
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        poll(&fd, 1, static_cast<int>(wait.count()) + 1);
    }
}

void moveTo(const Target& t, int x, int y) {
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(t.display, t.window, DefaultRootWindow(t.display), x, y, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(t.display, -1, rootX, rootY, CurrentTime);
}

void click(const Target& t, int x, int y) {
    moveTo(t, x, y);
    XTestFakeButtonEvent(t.display, 1, True, CurrentTime);
    XTestFakeButtonEvent(t.display, 1, False, CurrentTime);
    XFlush(t.display);
}

// The key that types `sym`; a keysym the keyboard map lacks (the server's default map has no
// accented letters) is given a key that has none.
KeyCode keyFor(Display* display, KeySym sym) {
    if (const KeyCode code = XKeysymToKeycode(display, sym)) return code;
    int first = 0, last = 0, perKey = 0;
    XDisplayKeycodes(display, &first, &last);
    KeySym* map =
        XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perKey);
    KeyCode spare = 0;
    for (int code = last; code >= first && !spare; --code) {
        bool empty = true;
        for (int k = 0; k < perKey; ++k)
            empty = empty && map[(code - first) * perKey + k] == NoSymbol;
        if (empty) spare = static_cast<KeyCode>(code);
    }
    XFree(map);
    if (!spare) return 0;
    KeySym both[2] = {sym, sym};
    XChangeKeyboardMapping(display, spare, 2, both, 1);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the program reads the new map
    return spare;
}

// A key by its keysym name, or a chord of names joined by '+' (Alt_L+c): pressed in order,
// released in reverse.
bool key(const Target& t, const std::string& chord) {
    std::vector<KeyCode> codes;
    for (std::size_t from = 0; from <= chord.size();) {
        const std::size_t plus = chord.find('+', from + 1);
        const std::string name =
            chord.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
        const KeySym sym = XStringToKeysym(name.c_str());
        const KeyCode code = sym == NoSymbol ? 0 : keyFor(t.display, sym);
        if (!code) return false;
        codes.push_back(code);
        if (plus == std::string::npos) break;
        from = plus + 1;
    }
    for (KeyCode code : codes) XTestFakeKeyEvent(t.display, code, True, CurrentTime);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        XTestFakeKeyEvent(t.display, *code, False, CurrentTime);
    XFlush(t.display);
    return true;
}

// The window as it stands, as a binary PPM picture: to see that a script did what it says.
bool saveWindow(const Target& t, const std::string& path) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(t.display, t.window, &a)) return false;
    XImage* image = XGetImage(t.display, t.window, 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!image) return false;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out) {
        std::fprintf(out, "P6\n%d %d\n255\n", image->width, image->height);
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                              static_cast<unsigned char>(p >> 8),
                                              static_cast<unsigned char>(p)};
                std::fwrite(rgb, 1, 3, out);
            }
        std::fclose(out);
    }
    XDestroyImage(image);
    return out != nullptr;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int usage(const char* self) {
    std::fprintf(stderr, "usage: %s CATALOGUE-FOLDER PROGRAM STEP...\n", self);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage(argv[0]);
    Display* display = XOpenDisplay(nullptr);
    int damageEvent = 0, damageError = 0, xtest = 0, major = 0, minor = 0;
    if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError) ||
        !XTestQueryExtension(display, &xtest, &xtest, &major, &minor)) {
        std::fprintf(stderr, "no X display with DAMAGE and XTEST\n");
        return 1;
    }
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // a window that goes away

    const pid_t child = bench::startProgram(argv[1], argv[2]);
    Clock::time_point shownAt;
    const Window window = bench::waitForFirstTitle(display, child, shownAt);
    if (!window) {
        bench::endProgram(child);
        std::fprintf(stderr, "the title list never showed a title\n");
        return 1;
    }
    const Target t{display, window, damageEvent};
    XDamageCreate(display, window, XDamageReportRawRectangles);
    // The start-up's last paints first.
    lastUpdate(t, Clock::now(), std::chrono::milliseconds(500));

    int status = 0;
    const std::vector<std::string> args(argv + 3, argv + argc);
    for (std::size_t i = 0; i < args.size() && status == 0;) {
        const std::string& step = args[i++];
        auto next = [&]() -> std::string { return i < args.size() ? args[i++] : std::string(); };
        if (step == "click") {
            const int x = std::atoi(next().c_str()), y = std::atoi(next().c_str());
            click(t, x, y);
            lastUpdate(t, Clock::now(), std::chrono::milliseconds(300));
        } else if (step == "key") {
            if (!key(t, next())) status = 2;
            lastUpdate(t, Clock::now(), std::chrono::milliseconds(300));
        } else if (step == "wait") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(next().c_str())));
        } else if (step == "shot") {
            if (!saveWindow(t, next())) status = 1;
        } else if (step == "rss") {
            std::printf("rss %.1f MiB\n", static_cast<double>(bench::residentKiB(child)) / 1024);
        } else if (step == "time") {
            const int runs = std::atoi(next().c_str());
            const std::string kind = next();
            // The rest of the words up to the next step are the places or keys to go round.
            std::vector<std::string> operands;
            while (i < args.size() && args[i] != "click" && args[i] != "key" && args[i] != "wait" &&
                   args[i] != "time" && args[i] != "rss" && args[i] != "shot")
                operands.push_back(args[i++]);
            // A pick opens a drop-down by its button first (untimed), then picks a row.
            const bool pick = kind == "pick";
            const std::size_t first = pick ? 2 : 0;
            const std::size_t each = kind == "click" || pick ? 2 : 1;
            if (runs < 2 || operands.size() <= first || (operands.size() - first) % each) {
                status = usage(argv[0]);
                break;
            }
            std::vector<double> ms;
            double firstMs = 0;
            for (int run = 0; run < runs; ++run) {
                const std::size_t at =
                    first + (static_cast<std::size_t>(run) * each) % (operands.size() - first);
                if (pick) {
                    click(t, std::atoi(operands[0].c_str()), std::atoi(operands[1].c_str()));
                    lastUpdate(t, Clock::now(), std::chrono::milliseconds(300));
                }
                if (kind == "type") {
                    // A new search each run: the old text is forgotten after 2 s without a key.
                    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
                    for (std::size_t k = 0; k + 1 < operands.size(); ++k) {
                        key(t, operands[k]);
                        lastUpdate(t, Clock::now(), std::chrono::milliseconds(100));
                    }
                }
                const auto sent = Clock::now();
                if (kind == "click" || pick) {
                    click(t, std::atoi(operands[at].c_str()), std::atoi(operands[at + 1].c_str()));
                } else if (!key(t, kind == "type" ? operands.back() : operands[at])) {
                    status = 2;
                    break;
                }
                const auto last = lastUpdate(t, sent, std::chrono::milliseconds(150));
                const double took = std::chrono::duration<double, std::milli>(last - sent).count();
                if (run == 0)
                    firstMs = took;
                else
                    ms.push_back(took);
            }
            if (ms.empty()) break;
            std::string label = kind;
            for (const auto& o : operands) label += "_" + o;
            std::printf("%s %.1f %.1f %.1f %.1f\n", label.c_str(), median(ms),
                        *std::min_element(ms.begin(), ms.end()),
                        *std::max_element(ms.begin(), ms.end()), firstMs);
            std::fflush(stdout);
        } else {
            status = usage(argv[0]);
        }
    }
    bench::endProgram(child);
    XCloseDisplay(display);
    return status;
}
