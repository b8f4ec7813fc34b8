#pragma once

#include <QWidget>
#include <vector>

namespace widgets {

// One horizontal bar per row, drawn from the widget's left edge, each as long as its value in
// proportion to the largest value: the largest fills the widget's width. Rows stand at fixed
// places (a first top and a pitch), so the bars line up with rows of labels beside them.
// A value of zero or less (or not finite) draws no bar; a positive value always draws at least one
// pixel, so a small count is never mistaken for none. Bars are painted in the palette's WindowText.
class HorizontalBars : public QWidget {
    Q_OBJECT
public:
    // Where the rows stand, in the widget's coordinates: row r's bar spans
    // firstTop + r * pitch to that plus barHeight.
    struct RowGeometry {
        int firstTop = 0;
        int pitch = 16;
        int barHeight = 12;
    };

    explicit HorizontalBars(QWidget* parent = nullptr);

    void setRowGeometry(RowGeometry geometry);
    RowGeometry rowGeometry() const { return m_geometry; }

    // One value per row, top to bottom; repaints.
    void setValues(std::vector<double> values);
    const std::vector<double>& values() const { return m_values; }

    // The rectangle bar `row` is painted in; an empty rectangle when the row draws no bar or
    // does not exist.
    QRect barRect(int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RowGeometry m_geometry;
    std::vector<double> m_values;
};

}  // namespace widgets
