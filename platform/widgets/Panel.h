#pragma once

#include <QWidget>

namespace widgets {

// A plain container with the old toolkit's bevels: an outer and an inner bevel, each none,
// raised or lowered, one pixel wide, drawn inside the panel's rectangle.
class Panel : public QWidget {
    Q_OBJECT
public:
    enum class Bevel { None, Raised, Lowered };

    explicit Panel(QWidget* parent = nullptr, Bevel outer = Bevel::Raised,
                   Bevel inner = Bevel::None);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Bevel m_outer;
    Bevel m_inner;
};

// A frame drawn as a lowered box, enclosing other controls without owning them.
class BevelFrame : public QWidget {
    Q_OBJECT
public:
    explicit BevelFrame(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace widgets
