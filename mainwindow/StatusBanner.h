#pragma once

#include <QPushButton>

namespace mainwindow {

// The status banner BitBtn1: a push button used as a banner. Its caption is drawn embossed
// grey while it is disabled and in maroon while it is enabled.
class StatusBanner : public QPushButton {
    Q_OBJECT
public:
    explicit StatusBanner(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace mainwindow
