#pragma once

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPoint>
#include <QTest>

#include "catalogue/controls/DBLookupListBox.h"

namespace fixture {

// The centre of a row in sight of the title list, in its viewport's coordinates.
inline QPoint rowCentre(const catalogue::DBLookupListBox& list, int rowInSight) {
    return QPoint(list.viewport()->width() / 2,
                  rowInSight * list.rowHeight() + list.rowHeight() / 2);
}

// The colour at the right end of a row in sight (past any text).
inline QColor rowColour(catalogue::DBLookupListBox& list, int rowInSight) {
    const QImage image = list.viewport()->grab().toImage();
    return image.pixelColor(list.viewport()->width() - 6, rowCentre(list, rowInSight).y());
}

// Whether the left edge of a row in sight shows anything but the row's own fill: the focus
// outline (the row's text starts further in).
inline bool rowOutlined(catalogue::DBLookupListBox& list, int rowInSight) {
    const QImage image = list.viewport()->grab().toImage();
    const int top = rowInSight * list.rowHeight();
    const QColor fill = image.pixelColor(list.viewport()->width() - 6, top + list.rowHeight() / 2);
    for (int y = top; y < top + list.rowHeight(); ++y)
        if (image.pixelColor(0, y) != fill) return true;
    return false;
}

// Types each character as a key press carrying it (QTest's key clicks only carry Latin-1).
inline void typeText(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

}  // namespace fixture
