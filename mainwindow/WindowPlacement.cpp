/*
 * Centres a window by halving the spare width and height, then adds the screen's own corner, which
 * need not be 0, 0.
 */
#include "mainwindow/WindowPlacement.h"

#include <algorithm>

namespace mainwindow {

QPoint centredPosition(const QRect& screen, QSize outer) {
    const int left = std::max(0, (screen.width() - outer.width()) / 2);
    const int top = std::max(0, (screen.height() - outer.height()) / 2);
    return screen.topLeft() + QPoint(left, top);
}

}  // namespace mainwindow
