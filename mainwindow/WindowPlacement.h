#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace mainwindow {

// The window's designed outer size at 96 dots per inch, and its client area.
inline constexpr QSize kDesignedOuterSize{1167, 743};
inline constexpr QSize kDesignedClientSize{1153, 689};

// Where a window of `outer` size goes when centred once on `screen`; a negative offset becomes 0
// (a 1024 x 768 screen puts the window at the left edge, 12 pixels from the top).
QPoint centredPosition(const QRect& screen, QSize outer = kDesignedOuterSize);

}  // namespace mainwindow
