#pragma once

// The program under a benchmark's X display: started in its catalogue folder, its window
// found, its first title seen, its memory read. Shared by the real window's timers.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>

namespace bench {

using Clock = std::chrono::steady_clock;

// Starts `program` with the catalogue folder as its working directory; returns its pid.
pid_t startProgram(const char* folder, const char* program);
// A mapped top-level window at least as wide as the title list and the content area; 0 when
// there is none yet.
Window findProgramWindow(Display* display);
// True when the title list's first rows (below the menu bar, client 0..300 x 22..52) show
// yellow text on the list's maroon.
bool firstTitleShown(Display* display, Window window);
// Waits until `child`'s window shows its first title, at most 30 s; returns the window and
// sets `shownAt`, or returns 0 when the program ended or never showed one.
Window waitForFirstTitle(Display* display, pid_t child, Clock::time_point& shownAt);
// The program's resident memory in KiB, -1 when unknown.
long residentKiB(pid_t pid);
// Ends the program and reaps it.
void endProgram(pid_t child);

}  // namespace bench
