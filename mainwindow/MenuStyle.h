#pragma once

#include <QProxyStyle>

namespace mainwindow {

// Draws menus as the window's design has them: a menu-bar entry with a picture shows the
// 16 x 16 picture at the left of its caption (Qt would show the picture instead of the
// caption), and sub-menu rows with a picture are 19 pixels high.
class MenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};

}  // namespace mainwindow
