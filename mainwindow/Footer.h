#pragma once

#include "platform/widgets/Panel.h"

class QLabel;

namespace mainwindow {

// The footer Panel9 under the title list: the maker's icon (cut to 28 rows), name, a navy rule
// and the postal address.
class Footer : public widgets::Panel {
    Q_OBJECT
public:
    explicit Footer(QWidget* parent);

    QLabel* Image4;
    QLabel* Label102;
    QWidget* Panel10;
    QLabel* Label103;
};

}  // namespace mainwindow
