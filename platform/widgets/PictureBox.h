#pragma once

#include <QImage>
#include <QWidget>

namespace widgets {

// Shows one picture stretched to fill the whole box, without keeping its proportions.
// An empty box paints nothing, so its parent's background shows.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

    // The box's size in device pixels: what a picture needs to fill it without being enlarged,
    // the size to decode a large picture at.
    QSize pixelSize() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
};

}  // namespace widgets
