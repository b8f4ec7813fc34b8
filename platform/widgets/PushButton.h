#pragma once

#include <QPushButton>

namespace widgets {

// A push button that acts on a mouse click only when the press gave it the focus, as the old
// toolkit's buttons did: when the control being left refuses to let the focus go (a data edit
// holding a number it cannot convert takes it back and reports why), the click is dropped, so
// the refusal is the only thing that happens.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(const QString& text, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace widgets
