#pragma once

#include <QColor>

// The named colours of the old Windows toolkit, as the window's design gives them.
namespace widgets::colours {

inline const QColor kMaroon{0x80, 0x00, 0x00};
inline const QColor kNavy{0x00, 0x00, 0x80};
inline const QColor kGreen{0x00, 0x80, 0x00};
inline const QColor kYellow{0xFF, 0xFF, 0x00};
inline const QColor kSilver{0xC0, 0xC0, 0xC0};
inline const QColor kGray{0x80, 0x80, 0x80};
inline const QColor kMoneyGreen{0xC0, 0xDC, 0xC0};

}  // namespace widgets::colours
