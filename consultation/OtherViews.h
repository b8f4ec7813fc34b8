#pragma once

#include <QWidget>

namespace consultation {

// The frame's regions that a title choice and the consultation commands hide, so that only one
// view lies over the content area: the statistics panel, the entry panel and the status banner.
struct OtherViews {
    QWidget* Panel6 = nullptr;
    QWidget* Panel7 = nullptr;
    QWidget* BitBtn1 = nullptr;

    void hide() const {
        Panel6->hide();
        Panel7->hide();
        BitBtn1->hide();
    }
};

}  // namespace consultation
