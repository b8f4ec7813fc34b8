/*
 * Sizes and paints menu entries that carry a picture, leaving those without one to the base style.
 * sizeFromContents reserves the room on the bar that drawControl later fills, so both must keep to
 * the same gaps and picture width.
 */
#include "mainwindow/MenuStyle.h"

#include <QPainter>
#include <QStyleOptionMenuItem>

namespace mainwindow {
namespace {

constexpr int kPicture = 16;
constexpr int kGap = 4;
constexpr int kPictureRowHeight = 19;

}  // namespace

void MenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuBarItem || !item || item->icon.isNull()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The base style paints the background and highlight; the picture and caption follow.
    QStyleOptionMenuItem background = *item;
    // Emptied in the copy only, so the base style draws no picture or caption of its own; the
    // untouched item still supplies both below.
    background.icon = QIcon();
    background.text.clear();
    QProxyStyle::drawControl(element, &background, painter, widget);

    const QRect rect = item->rect;
    // In a 20-pixel bar starting at y 0 the centre is 9, so the picture starts at 9 - 8 + 1 = 2
    // and leaves two rows free above and below.
    const QRect pictureRect(rect.left() + kGap, rect.center().y() - kPicture / 2 + 1, kPicture,
                            kPicture);
    item->icon.paint(painter, pictureRect);
    const QRect textRect = rect.adjusted(kGap + kPicture + kGap, 0, 0, 0);
    const bool selected = item->state & State_Selected;
    drawItemText(painter, textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic,
                 item->palette, item->state & State_Enabled, item->text,
                 selected ? QPalette::HighlightedText : QPalette::ButtonText);
}

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const {
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item || item->icon.isNull()) return result;
    if (type == CT_MenuBarItem) {
        QString caption = item->text;
        caption.remove(QLatin1Char('&'));
        const int textWidth = item->fontMetrics.horizontalAdvance(caption);
        // A caption 50 pixels wide gives 4 + 16 + 4 + 50 + 8 = 82; the first 24 match the
        // caption's offset in drawControl.
        result.setWidth(kGap + kPicture + kGap + textWidth + 2 * kGap);
        result.setHeight(std::max(result.height(), kPicture + 4));
    } else if (type == CT_MenuItem && item->menuItemType == QStyleOptionMenuItem::Normal) {
        result.setHeight(kPictureRowHeight);
    }
    return result;
}

}  // namespace mainwindow
